// The PNG object model: header, rows, alpha grid, palette and transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/codecs/Png.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

// Encodes the raw description into PNG bytes and parses them through TPngImage itself, not through
// the bitmap loader.
TPngImage LoadRaw(const RawPng& P) {
  TMemoryStream S = ToStream(EncodeRawPng(P));
  TPngImage Png;
  Png.LoadFromStream(S);
  return Png;
}

TEST(PngImage, RgbRowsAreBgrTriplesWithoutAlphaGrid) {
  RawPng P;
  P.Width = 2;
  P.Height = 2;
  P.ColorType = 2;
  // Colour type 2 is RGB at the default depth of 8: two rows of two R,G,B pixels.
  P.Rows = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  TPngImage Png = LoadRaw(P);
  EXPECT_EQ(Png.Width(), 2);
  EXPECT_EQ(Png.Height(), 2);
  EXPECT_FALSE(Png.Empty());
  EXPECT_EQ(Png.Header().ColorType, COLOR_RGB);
  EXPECT_EQ(Png.Header().BitDepth, 8);
  EXPECT_EQ(Png.RowBytes(), 6);
  EXPECT_EQ(Png.BitsPerPixel(), 24);
  const uint8_t* R0 = Png.Scanline(0);
  const uint8_t* R1 = Png.Scanline(1);
  // Rows are kept in B,G,R order: pixel (10, 20, 30) becomes 30, 20, 10.
  EXPECT_EQ(std::vector<uint8_t>(R0, R0 + 6), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
  EXPECT_EQ(std::vector<uint8_t>(R1, R1 + 6), (std::vector<uint8_t>{90, 80, 70, 120, 110, 100}));
  // RGB has no alpha channel, so there is no alpha grid and no transparency.
  EXPECT_EQ(Png.AlphaScanline(0), nullptr);
  EXPECT_EQ(Png.TransparencyMode(), ptmNone);
}

TEST(PngImage, RgbaKeepsAlphaInSeparateGrid) {
  RawPng P;
  P.Width = 3;
  P.Height = 1;
  P.ColorType = 6;
  // R,G,B,A pixels with alpha 0, 128 and 255, one of each.
  P.Rows = {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255};
  TPngImage Png = LoadRaw(P);
  EXPECT_EQ(Png.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(Png.RowBytes(), 9);
  const uint8_t* R = Png.Scanline(0);
  // The colour row holds B,G,R only, 9 bytes for 3 pixels; the alpha goes to its own grid.
  EXPECT_EQ(std::vector<uint8_t>(R, R + 9), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
  ASSERT_NE(Png.AlphaScanline(0), nullptr);
  const uint8_t* A = Png.AlphaScanline(0);
  EXPECT_EQ(std::vector<uint8_t>(A, A + 3), (std::vector<uint8_t>{0, 128, 255}));
  EXPECT_EQ(Png.TransparencyMode(), ptmPartial);
  // PixelColor32 packs alpha in the top byte over R, G, B, so the clear pixel still reports its
  // colour 1, 2, 3.
  EXPECT_EQ(Png.PixelColor32(0, 0), 0x00010203u) << "colour of a clear pixel is kept";
}

TEST(PngImage, SixteenBitStoresHighBytes) {
  RawPng P;
  P.Width = 2;
  P.Height = 1;
  P.BitDepth = 16;
  P.ColorType = 4;
  // Grey+alpha at 16 bits: each pixel is grey high, grey low, alpha high, alpha low.
  P.Rows = {0xAB, 0xCD, 0x12, 0x34, 0x01, 0xFF, 0xFE, 0x00};
  TPngImage Png = LoadRaw(P);
  EXPECT_EQ(Png.Header().BitDepth, 16);
  // Only the high byte of each 16-bit sample is kept, so a row holds one byte per pixel.
  EXPECT_EQ(Png.RowBytes(), 2);
  EXPECT_EQ(Png.Scanline(0)[0], 0xAB);
  EXPECT_EQ(Png.Scanline(0)[1], 0x01);
  EXPECT_EQ(Png.AlphaScanline(0)[0], 0x12);
  EXPECT_EQ(Png.AlphaScanline(0)[1], 0xFE);
}

// One palette case: the tRNS alpha values, the mode they must give and the expected
// TransparentColor.
struct PaletteModeCase {
  std::vector<uint8_t> Trans;
  TPNGTransparencyMode Mode;
  TColor Transparent;
};

class PngPaletteTransparency : public ::testing::TestWithParam<PaletteModeCase> {};

TEST_P(PngPaletteTransparency, ModeAndTransparentColor) {
  RawPng P;
  P.Width = 4;
  P.Height = 1;
  P.BitDepth = 4;
  P.ColorType = 3;
  P.PaletteRGB = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
  P.Trans = GetParam().Trans;
  // Four 4-bit indices packed two per byte: 0, 1, 2, 3.
  P.Rows = {0x01, 0x23};
  TPngImage Png = LoadRaw(P);
  EXPECT_EQ(Png.TransparencyMode(), GetParam().Mode);
  EXPECT_EQ(Png.TransparentColor(), GetParam().Transparent);
  EXPECT_EQ(Png.AlphaScanline(0), nullptr) << "palette pictures have no alpha grid";
  EXPECT_EQ(Png.RowBytes(), 2);
  // Palette rows stay packed, so index 0 and index 1 share the first byte.
  EXPECT_EQ(Png.Scanline(0)[0], 0x01);
}

// The mode is ptmNone when tRNS is absent or all 255, ptmBit when each entry is 0 or 255 with at
// least one 0, and ptmPartial otherwise; TransparentColor is the first entry with alpha 0 (red in
// {0, 0}), or 0 when there is none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngPaletteTransparency,
    ::testing::Values(PaletteModeCase{{}, ptmNone, 0},
                      PaletteModeCase{{255, 255, 255, 255}, ptmNone, 0},
                      PaletteModeCase{{255, 0}, ptmBit, RGB(0, 255, 0)},
                      PaletteModeCase{{255, 255, 255, 0}, ptmBit, RGB(9, 8, 7)},
                      PaletteModeCase{{0, 0}, ptmBit, RGB(255, 0, 0)},
                      PaletteModeCase{{255, 128}, ptmPartial, 0},
                      PaletteModeCase{{0, 128}, ptmPartial, RGB(255, 0, 0)}));

TEST(PngImage, ColourKeyGivesBitTransparency) {
  RawPng G;
  G.Width = 4;
  G.Height = 1;
  G.BitDepth = 2;
  G.ColorType = 0;
  G.HasKey = true;
  G.KeyGray = 2;
  // 0x1B is 00 01 10 11 in binary: 2-bit samples 0, 1, 2, 3.
  G.Rows = {0x1B};  // 0, 1, 2, 3
  TPngImage Png = LoadRaw(G);
  EXPECT_EQ(Png.TransparencyMode(), ptmBit);
  EXPECT_TRUE(Png.HasColorKey());
  // The 2-bit key 2 is scaled by 85 to 8 bits: 2 * 85 = 170.
  EXPECT_EQ(Png.TransparentColor(), RGB(170, 170, 170));
  EXPECT_EQ(Png.PixelColor32(2, 0), 0x00AAAAAAu);
  // Sample 3 scales to 255 and does not match the key, so it is opaque white.
  EXPECT_EQ(Png.PixelColor32(3, 0), 0xFFFFFFFFu);

  RawPng C;
  C.Width = 1;
  C.Height = 1;
  C.ColorType = 2;
  C.HasKey = true;
  C.KeyR = 1;
  C.KeyG = 2;
  C.KeyB = 3;
  C.Rows = {1, 2, 3};
  TPngImage Rgb = LoadRaw(C);
  EXPECT_EQ(Rgb.TransparencyMode(), ptmBit);
  EXPECT_EQ(Rgb.TransparentColor(), RGB(1, 2, 3));
  EXPECT_EQ(Rgb.PixelColor32(0, 0), 0x00010203u);
}

// RowBytes is ceil(W * bits per pixel / 8), with 16-bit samples counted as one byte each.
struct BlankCase {
  uint8_t ColorType, BitDepth;
  int W;
  int RowBytes;
  bool HasAlpha;
};

class PngCreateBlank : public ::testing::TestWithParam<BlankCase> {};

TEST_P(PngCreateBlank, HeaderRowsAndAlpha) {
  const BlankCase C = GetParam();
  TPngImage Png;
  Png.CreateBlank(C.ColorType, C.BitDepth, C.W, 3);
  EXPECT_EQ(Png.Header().ColorType, C.ColorType);
  EXPECT_EQ(Png.Header().BitDepth, C.BitDepth);
  EXPECT_EQ(Png.Width(), C.W);
  EXPECT_EQ(Png.Height(), 3);
  EXPECT_EQ(Png.RowBytes(), C.RowBytes);
  EXPECT_EQ(Png.AlphaScanline(2) != nullptr, C.HasAlpha);
  for (int Y = 0; Y < 3; ++Y) {
    for (int I = 0; I < C.RowBytes; ++I) EXPECT_EQ(Png.Scanline(Y)[I], 0);
    if (C.HasAlpha) {
      for (int X = 0; X < C.W; ++X) EXPECT_EQ(Png.AlphaScanline(Y)[X], 0);
    }
  }
  // A blank palette picture gets 2^depth entries running from black to white.
  if (C.ColorType == COLOR_PALETTE) {
    ASSERT_EQ(Png.Palette().size(), size_t(1) << C.BitDepth);
    EXPECT_EQ(Png.Palette().front(), (TPngPaletteEntry{0, 0, 0}));
    EXPECT_EQ(Png.Palette().back(), (TPngPaletteEntry{255, 255, 255}));
  }
  // A blank picture can be written and read back.
  TMemoryStream S;
  Png.SaveToStream(S);
  S.SetPosition(0);
  TPngImage Back;
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.Header().ColorType, C.ColorType);
  EXPECT_EQ(Back.Header().BitDepth, C.BitDepth);
  EXPECT_EQ(Back.Width(), C.W);
}

// Worked examples: 1-bit grey, 10 wide, gives 10 bits, so 2 bytes; 2-bit, 10 wide, gives 20 bits,
// so 3; 16-bit grey, 5 wide, gives 5; only types 4 and 6 get an alpha grid.
INSTANTIATE_TEST_SUITE_P(Combinations, PngCreateBlank,
                         ::testing::Values(BlankCase{0, 1, 10, 2, false}, BlankCase{0, 2, 10, 3, false},
                                           BlankCase{0, 4, 3, 2, false}, BlankCase{0, 8, 5, 5, false},
                                           BlankCase{0, 16, 5, 5, false}, BlankCase{2, 8, 4, 12, false},
                                           BlankCase{2, 16, 4, 12, false}, BlankCase{3, 1, 9, 2, false},
                                           BlankCase{3, 8, 4, 4, false}, BlankCase{4, 8, 4, 4, true},
                                           BlankCase{4, 16, 4, 4, true}, BlankCase{6, 8, 4, 12, true},
                                           BlankCase{6, 16, 4, 12, true}));

TEST(PngImage, CreateBlankRejectsInvalidCombinations) {
  struct Bad {
    uint8_t Type, Depth;
    int W, H;
  };
  // These are refused: colour types 1 and 7, depths that do not suit their type, a zero width, a
  // negative height, and widths or areas this large.
  for (Bad B : {Bad{1, 8, 2, 2}, Bad{0, 3, 2, 2}, Bad{2, 4, 2, 2}, Bad{3, 16, 2, 2}, Bad{4, 4, 2, 2},
                Bad{6, 1, 2, 2}, Bad{7, 8, 2, 2}, Bad{6, 8, 0, 2}, Bad{6, 8, 2, -1}, Bad{0, 1, 40000, 1},
                Bad{0, 1, 20000, 20000}}) {
    TPngImage Png;
    Png.CreateBlank(COLOR_RGB, 8, 1, 1);
    EXPECT_THROW(Png.CreateBlank(B.Type, B.Depth, B.W, B.H), EInvalidGraphic)
        << int(B.Type) << "/" << int(B.Depth) << " " << B.W << "x" << B.H;
    EXPECT_EQ(Png.Width(), 1) << "a refused CreateBlank keeps the picture";
  }
}

TEST(PngImage, CreateAlphaFromGreyWithKey) {
  RawPng G;
  G.Width = 4;
  G.Height = 1;
  G.BitDepth = 2;
  G.ColorType = 0;
  G.HasKey = true;
  G.KeyGray = 1;
  G.Rows = {0x1B};  // 0, 1, 2, 3
  TPngImage Png = LoadRaw(G);
  Png.CreateAlpha();
  EXPECT_EQ(Png.Header().ColorType, COLOR_GRAYSCALEALPHA);
  EXPECT_EQ(Png.Header().BitDepth, 8) << "grey with alpha has no depth below 8";
  EXPECT_EQ(Png.RowBytes(), 4);
  // The 2-bit samples are widened to 8 bits by multiplying by 85, because grey with alpha needs a
  // depth of at least 8.
  EXPECT_EQ(std::vector<uint8_t>(Png.Scanline(0), Png.Scanline(0) + 4), (std::vector<uint8_t>{0, 85, 170, 255}));
  ASSERT_NE(Png.AlphaScanline(0), nullptr);
  // Only sample 1 matches the key, so only it gets alpha 0; the key is then dropped in favour of
  // the alpha grid.
  EXPECT_EQ(std::vector<uint8_t>(Png.AlphaScanline(0), Png.AlphaScanline(0) + 4),
            (std::vector<uint8_t>{255, 0, 255, 255}));
  EXPECT_FALSE(Png.HasColorKey());
  EXPECT_EQ(Png.TransparencyMode(), ptmPartial);
}

TEST(PngImage, CreateAlphaFromRgbAndPalette) {
  RawPng C;
  C.Width = 2;
  C.Height = 1;
  C.ColorType = 2;
  C.HasKey = true;
  C.KeyR = 4;
  C.KeyG = 5;
  C.KeyB = 6;
  // The second pixel, 4, 5, 6, matches the key, so it gets alpha 0 and the first gets 255.
  C.Rows = {1, 2, 3, 4, 5, 6};
  TPngImage Rgb = LoadRaw(C);
  Rgb.CreateAlpha();
  EXPECT_EQ(Rgb.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(std::vector<uint8_t>(Rgb.Scanline(0), Rgb.Scanline(0) + 6), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(Rgb.AlphaScanline(0)[0], 255);
  EXPECT_EQ(Rgb.AlphaScanline(0)[1], 0);

  RawPng P;
  P.Width = 3;
  P.Height = 1;
  P.BitDepth = 2;
  P.ColorType = 3;
  P.PaletteRGB = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  P.Trans = {255, 100};
  // 0x18 is 00 01 10 00 in binary: indices 0, 1, 2, with the last two bits as padding.
  P.Rows = {0x18};  // 0, 1, 2
  TPngImage Pal = LoadRaw(P);
  Pal.CreateAlpha();
  EXPECT_EQ(Pal.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(Pal.Header().BitDepth, 8);
  // Palette pixels are expanded into RGBA samples and the palette is cleared; an index past the
  // tRNS list (here 2) becomes opaque.
  EXPECT_TRUE(Pal.Palette().empty());
  EXPECT_EQ(Pal.PixelColor32(0, 0), Color32(10, 20, 30, 255));
  EXPECT_EQ(Pal.PixelColor32(1, 0), Color32(40, 50, 60, 100));
  EXPECT_EQ(Pal.PixelColor32(2, 0), Color32(70, 80, 90, 255));

  // Pictures that already have alpha are left alone.
  TPngImage Before = Pal;
  Pal.CreateAlpha();
  EXPECT_EQ(Pal.PixelColor32(1, 0), Before.PixelColor32(1, 0));
  EXPECT_EQ(Pal.Header().ColorType, COLOR_RGBALPHA);
}

TEST(PngImage, RemoveTransparency) {
  RawPng P;
  P.Width = 2;
  P.Height = 1;
  P.ColorType = 6;
  // Alpha 0 and 7 are dropped; the colours become opaque as they are.
  P.Rows = {1, 2, 3, 0, 4, 5, 6, 7};
  TPngImage Png = LoadRaw(P);
  Png.RemoveTransparency();
  EXPECT_EQ(Png.Header().ColorType, COLOR_RGB);
  EXPECT_EQ(Png.AlphaScanline(0), nullptr);
  EXPECT_EQ(Png.TransparencyMode(), ptmNone);
  EXPECT_EQ(Png.PixelColor32(0, 0), 0xFF010203u);
  EXPECT_EQ(Png.PixelColor32(1, 0), 0xFF040506u);

  RawPng G;
  G.Width = 2;
  G.Height = 1;
  G.BitDepth = 16;
  G.ColorType = 4;
  // 16-bit grey+alpha: pixel 1 has grey 0x4000 and alpha 0x1000, so its high grey byte 0x40
  // remains.
  G.Rows = {0x80, 0, 0, 0, 0x40, 0, 0x10, 0};
  TPngImage Ga = LoadRaw(G);
  Ga.RemoveTransparency();
  EXPECT_EQ(Ga.Header().ColorType, COLOR_GRAYSCALE);
  EXPECT_EQ(Ga.Header().BitDepth, 16);
  EXPECT_EQ(Ga.PixelColor32(1, 0), 0xFF404040u);

  RawPng K;
  K.Width = 1;
  K.Height = 1;
  K.ColorType = 3;
  K.PaletteRGB = {1, 2, 3};
  K.Trans = {0};
  K.Rows = {0};
  TPngImage Pal = LoadRaw(K);
  ASSERT_EQ(Pal.TransparencyMode(), ptmBit);
  Pal.RemoveTransparency();
  EXPECT_EQ(Pal.TransparencyMode(), ptmNone);
  EXPECT_EQ(Pal.PixelColor32(0, 0), 0xFF010203u);
  // Written without the transparency chunk.
  TMemoryStream S;
  Pal.SaveToStream(S);
  Bytes F = FromStream(S);
  // std::begin("tRNS") + 4 leaves out the terminating NUL, so this searches for the bare chunk
  // type.
  EXPECT_EQ(std::search(F.begin(), F.end(), std::begin("tRNS"), std::begin("tRNS") + 4), F.end());
}

TEST(PngImage, SetTransparentColor) {
  TPngImage Rgb;
  Rgb.CreateBlank(COLOR_RGB, 8, 2, 1);
  // Rows are B,G,R, so byte 3 is the blue of pixel 1.
  Rgb.Scanline(0)[3] = 0x30;  // pixel 1 = B 0x30
  Rgb.SetTransparentColor(RGB(0, 0, 0x30));
  EXPECT_EQ(Rgb.TransparencyMode(), ptmBit);
  EXPECT_EQ(Rgb.TransparentColor(), RGB(0, 0, 0x30));
  EXPECT_EQ(AlphaComponent(Rgb.PixelColor32(1, 0)), 0);
  EXPECT_EQ(AlphaComponent(Rgb.PixelColor32(0, 0)), 255);

  TPngImage Grey;
  Grey.CreateBlank(COLOR_GRAYSCALE, 4, 2, 1);
  // A grey picture keys on the red component: 0xFF is stored as the 4-bit value 15 and reported
  // back as 255 grey.
  Grey.SetTransparentColor(RGB(0xFF, 0, 0));  // grey takes the red component
  EXPECT_EQ(Grey.TransparentColor(), RGB(255, 255, 255));
  // The high nibble of byte 0 is pixel 0 at 4 bits, so 0xF0 sets it to 15, the key; pixel 1 stays
  // 0 and is opaque.
  Grey.Scanline(0)[0] = 0xF0;  // pixel 0 = 15
  EXPECT_EQ(AlphaComponent(Grey.PixelColor32(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(Grey.PixelColor32(1, 0)), 255);

  TPngImage Pal;
  Pal.CreateBlank(COLOR_PALETTE, 2, 2, 1);  // grey ramp 0, 85, 170, 255
  Pal.SetTransparentColor(RGB(170, 170, 170));
  // The colour matches palette entry 2, so the alpha list runs up to that entry, with 0 on it.
  EXPECT_EQ(Pal.PaletteAlpha(), (std::vector<uint8_t>{255, 255, 0}));
  EXPECT_EQ(Pal.TransparencyMode(), ptmBit);
  EXPECT_EQ(Pal.TransparentColor(), RGB(170, 170, 170));
  Pal.SetTransparentColor(RGB(1, 2, 3));  // no such entry: unchanged
  EXPECT_EQ(Pal.PaletteAlpha(), (std::vector<uint8_t>{255, 255, 0}));

  // Written and read back, the key survives.
  TMemoryStream S;
  Rgb.SaveToStream(S);
  S.SetPosition(0);
  TPngImage Back;
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.TransparentColor(), RGB(0, 0, 0x30));
  TBitmap32 B;
  S.SetPosition(0);
  LoadPngFromStream(B, S);
  // The loaded bitmap keeps the key's colour in the clear pixel, with alpha 0 in the top byte.
  EXPECT_EQ(B.Pixel(1, 0), 0x00000030u);
}

TEST(PngImage, BitmapConversionRoundTrip) {
  TBitmap32 Src;
  FillPattern(Src, 6, 4, true);
  TPngImage Png;
  Png.SetCompressionLevel(3);
  // Conversion keeps options set beforehand on the target, such as the compression level, while
  // replacing the header and rows.
  Bitmap32ToPng(Src, Png);
  EXPECT_EQ(Png.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(Png.Header().BitDepth, 8);
  EXPECT_EQ(Png.CompressionLevel(), 3) << "writing options survive the conversion";
  // The row is B,G,R, so byte 0 is blue and byte 2 is red of pixel 0.
  EXPECT_EQ(Png.Scanline(1)[0], BlueComponent(Src.Pixel(0, 1)));
  EXPECT_EQ(Png.Scanline(1)[2], RedComponent(Src.Pixel(0, 1)));
  EXPECT_EQ(Png.AlphaScanline(1)[0], AlphaComponent(Src.Pixel(0, 1)));
  TBitmap32 Dst;
  Png.AssignTo(Dst);
  ASSERT_EQ(Dst.Width(), 6);
  ASSERT_EQ(Dst.Height(), 4);
  EXPECT_EQ(0, std::memcmp(Dst.Bits(), Src.Bits(), 6 * 4 * 4));

  TPngImage Other;
  Other.AssignFromBitmap32(Src);
  TMemoryStream S;
  Other.SaveToStream(S);
  S.SetPosition(0);
  TBitmap32 Loaded;
  LoadPngFromStream(Loaded, S);
  EXPECT_EQ(0, std::memcmp(Loaded.Bits(), Src.Bits(), 6 * 4 * 4));

  TBitmap32 Empty;
  // An empty bitmap empties the picture and an empty picture empties the bitmap, but an empty
  // picture cannot be saved.
  Bitmap32ToPng(Empty, Png);
  EXPECT_TRUE(Png.Empty());
  PngToBitmap32(Png, Dst);
  EXPECT_TRUE(Dst.Empty());
  TMemoryStream E;
  EXPECT_THROW(Png.SaveToStream(E), EInvalidGraphic);
}

TEST(PngImage, AssignMakesAnIndependentCopy) {
  TPngImage A;
  A.CreateBlank(COLOR_RGBALPHA, 8, 2, 2);
  A.Scanline(0)[0] = 7;
  A.AlphaScanline(0)[0] = 9;
  TPngImage B;
  B.Assign(A);
  // Changing A after Assign must not reach B: rows and alpha are not shared.
  A.Scanline(0)[0] = 1;
  A.AlphaScanline(0)[0] = 1;
  EXPECT_EQ(B.Scanline(0)[0], 7);
  EXPECT_EQ(B.AlphaScanline(0)[0], 9);
  EXPECT_EQ(B.Width(), 2);
}

TEST(PngImage, InterlaceAndCompressionOptionsApplyToWriting) {
  TPngImage Png;
  Png.CreateBlank(COLOR_RGB, 8, 5, 5);
  Png.SetInterlaceMethod(imAdam7);
  Png.SetCompressionLevel(12);
  // Levels above 9 are clamped to 9.
  EXPECT_EQ(Png.CompressionLevel(), 9);
  TMemoryStream S;
  Png.SaveToStream(S);
  // The 8-byte signature plus the IHDR length and type make 16; the interlace byte sits 12 bytes
  // into IHDR, after width, height, depth, colour type, compression and filter.
  EXPECT_EQ(S.Memory()[16 + 12], 1) << "IHDR interlace method";
  S.SetPosition(0);
  TPngImage Back;
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.InterlaceMethod(), imAdam7);
}

TEST(PngImage, FailedLoadKeepsThePicture) {
  TPngImage Png;
  Png.CreateBlank(COLOR_GRAYSCALE, 8, 3, 3);
  Png.Scanline(1)[1] = 42;
  TMemoryStream S = ToStream({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Nine bytes without the PNG signature are refused, and the 3x3 picture with its pixel keeps its
  // state.
  EXPECT_THROW(Png.LoadFromStream(S), EInvalidGraphic);
  EXPECT_EQ(Png.Width(), 3);
  EXPECT_EQ(Png.Scanline(1)[1], 42);
  // A missing file raises EFOpenError, not EInvalidGraphic.
  EXPECT_THROW(Png.LoadFromFile(u"/nonexistent/dir/x.png"), EFOpenError);
}

TEST(PngImage, FileRoundTrip) {
  TPngImage Png;
  Png.CreateBlank(COLOR_PALETTE, 8, 4, 2);
  // SetPalette replaces the 256-entry blank palette with two entries, and alpha 7 on entry 1 is
  // neither 0 nor 255, giving ptmPartial.
  Png.SetPalette({{1, 2, 3}, {4, 5, 6}});
  Png.SetPaletteAlpha({255, 7});
  // At 8 bits one byte is one index, so byte 3 of row 1 is pixel (3, 1), set to entry 1.
  Png.Scanline(1)[3] = 1;
  const std::string Path = TempPath("pal.png");
  Png.SaveToFile(Utf8ToUtf16(Path));
  TPngImage Back;
  Back.LoadFromFile(Utf8ToUtf16(Path));
  EXPECT_EQ(Back.Palette().size(), 2u);
  EXPECT_EQ(Back.PixelColor32(3, 1), Color32(4, 5, 6, 7));
  EXPECT_EQ(Back.PixelColor32(0, 0), Color32(1, 2, 3, 255));
  EXPECT_EQ(Back.TransparencyMode(), ptmPartial);
  std::remove(Path.c_str());
}

}  // namespace
}  // namespace yx::test
