// PNG files to and from skin pictures, the PNG cutting and resizing
// operations, picture drawing helpers and the small file helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "yxskin/foundation/uGR32_PNG.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxSkinPng.h"

namespace yx {
namespace {

::testing::AssertionResult Near(TColor32 Actual, TColor32 Expected, int Tol = 1) {
  // Each of the four 8-bit channels is compared on its own, taking shifts 0, 8, 16 and 24. One
  // channel that is off by more than Tol fails the whole colour. For example, 0xFF101012 against
  // 0xFF101010 passes with Tol 1 only if the low byte differs by at most 1; here it differs by 2,
  // so it fails.
  for (int shift = 0; shift < 32; shift += 8) {
    int a = int((Actual >> shift) & 0xFF), e = int((Expected >> shift) & 0xFF);
    if (std::abs(a - e) > Tol)
      return ::testing::AssertionFailure() << std::hex << "actual $" << Actual << " expected $" << Expected;
  }
  return ::testing::AssertionSuccess();
}

// Straight-alpha "over" onto an opaque background.
TColor32 Over(TColor32 F, TColor32 B) {
  // The foreground's top byte is its alpha. Each colour channel is mixed as (F*a + B*(255-a) +
  // 127) / 255, rounded to nearest, and the result is always fully opaque. For example, a
  // foreground channel 0xFF at alpha 0x80 over 0 gives (255*128 + 127) / 255 = 128.
  const unsigned a = F >> 24;
  auto ch = [&](int s) { return ((((F >> s) & 0xFF) * a + ((B >> s) & 0xFF) * (255 - a)) + 127) / 255; };
  return 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A PNG in the given colour type whose pixel (x, y) is recognisable.
// RGB types: red = x, green = y; grey: x * 16 + y; palette: index by
// position.
TPngImage MakePng(uint8_t Type, uint8_t Depth, int W, int H) {
  // Each scanline triple is written blue, green, red: the third byte (red) is x and the middle
  // byte (green) is y. That is why the colour keys below are written RGB(x, y, 0x55).
  TPngImage P;
  P.CreateBlank(Type, Depth, W, H);
  for (int y = 0; y < H; ++y) {
    uint8_t* R = P.Scanline(y);
    uint8_t* A = P.AlphaScanline(y);
    for (int x = 0; x < W; ++x) {
      switch (Type) {
        case COLOR_RGB:
        case COLOR_RGBALPHA:
          R[3 * x] = 0x55;
          R[3 * x + 1] = uint8_t(y);
          R[3 * x + 2] = uint8_t(x);
          break;
        case COLOR_GRAYSCALEALPHA:
          R[x] = uint8_t(x * 16 + y);
          break;
        case COLOR_GRAYSCALE:
        case COLOR_PALETTE: {
          const int Bits = Depth;
          // Grey and palette pixels get the value (x + y) kept to Depth bits. For example, at
          // depth 2, x = 3 and y = 2 give 5 & 3 = 1.
          const unsigned V = unsigned(x + y) & ((1u << Bits) - 1);
          if (Bits == 8) {
            R[x] = uint8_t(V);
          } else {
            // Packed pixels fill each byte from the high bits down. At depth 4, x = 0 gets Shift 4
            // (the high nibble) and x = 1 gets Shift 0 in the same byte. Values are ORed in, so
            // neighbours that share a byte build it up together.
            const int Bit = x * Bits, Shift = 8 - Bits - (Bit & 7);
            R[Bit >> 3] = uint8_t(R[Bit >> 3] | (V << Shift));
          }
          break;
        }
      }
      // Only colour types with an alpha plane get a non-null A. Alpha falls by 10 per column: the
      // widths used here (at most 13) go down to 135, so every column stays distinct and above
      // zero.
      if (A) A[x] = uint8_t(255 - 10 * x);
    }
  }
  return P;
}

// The picture is serialised into memory so loaders can be fed the exact encoded bytes.
std::vector<uint8_t> Encode(const TPngImage& P) {
  TMemoryStream S;
  P.SaveToStream(S);
  return S.Data();
}

// The position is rewound to 0 so a reader starts at the PNG signature rather than at the end of
// what was just written.
TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) {
  TMemoryStream S;
  S.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  S.SetPosition(0);
  return S;
}

// Every pixel of a decoded bitmap as the PNG object model sees it.
::testing::AssertionResult SameAsPng(const TBitmap32& B, const TPngImage& P) {
  // Every pixel must match exactly, with no tolerance. The PNG object's own PixelColor32 is the
  // reference, not MakePng's intent.
  if (B.Width() != P.Width() || B.Height() != P.Height())
    return ::testing::AssertionFailure() << "size " << B.Width() << "x" << B.Height();
  for (int y = 0; y < P.Height(); ++y)
    for (int x = 0; x < P.Width(); ++x)
      if (B.Pixel(x, y) != P.PixelColor32(x, y))
        return ::testing::AssertionFailure() << "at " << x << "," << y << std::hex << " $" << B.Pixel(x, y)
                                             << " vs $" << P.PixelColor32(x, y);
  return ::testing::AssertionSuccess();
}

// All scratch files share a "yxslice_" prefix in the temp directory, and each test deletes what it
// writes.
String TempName(const std::string& Name) { return GetTempPath() + Utf8ToUtf16("yxslice_" + Name); }

// --- loading -------------------------------------------------------------------------

TEST(PngHelpersLoad, TransparencyOfEveryColourTypeBecomesAlpha) {
  // Alpha is the answer the loader's flag is expected to give for that picture: whether any
  // transparency was found.
  struct Case {
    const char* Name;
    TPngImage Png;
    bool Alpha;
  };
  std::vector<Case> Cases;
  Cases.push_back({"rgb", MakePng(COLOR_RGB, 8, 6, 4), false});
  {
    TPngImage P = MakePng(COLOR_RGB, 8, 6, 4);
    // The key matches exactly one pixel, so exactly one pixel should turn transparent.
    P.SetTransparentColor(RGB(2, 1, 0x55));  // the colour of pixel (2, 1)
    Cases.push_back({"rgb key", P, true});
  }
  Cases.push_back({"rgba", MakePng(COLOR_RGBALPHA, 8, 6, 4), true});
  Cases.push_back({"grey+alpha", MakePng(COLOR_GRAYSCALEALPHA, 8, 6, 4), true});
  Cases.push_back({"grey 8", MakePng(COLOR_GRAYSCALE, 8, 6, 4), false});
  {
    TPngImage P = MakePng(COLOR_GRAYSCALE, 2, 7, 3);
    // 0x55 is one third of 255, i.e. grey level 1 at 2-bit depth. Every pixel with (x + y) & 3 ==
    // 1 matches it.
    P.SetTransparentColor(RGB(0x55, 0x55, 0x55));  // grey level 1 of 3
    Cases.push_back({"grey 2-bit key", P, true});
  }
  {
    // The optimiser's palette: partial alpha per entry.
    TPngImage P = MakePng(COLOR_PALETTE, 4, 9, 5);
    std::vector<TPngPaletteEntry> Pal;
    // There are 16 entries for a 4-bit picture, but alpha is given for only the first five. The
    // remaining entries stay opaque, as the exact-values test further down checks.
    for (int i = 0; i < 16; ++i) Pal.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), 0x40});
    P.SetPalette(Pal);
    P.SetPaletteAlpha({0, 40, 128, 255, 200});
    // Alphas such as 40 and 128 are neither 0 nor 255, so the mode must be partial rather than a
    // single-key mode.
    ASSERT_EQ(P.TransparencyMode(), ptmPartial);
    Cases.push_back({"palette partial", P, true});
  }
  {
    TPngImage P = MakePng(COLOR_PALETTE, 8, 5, 5);
    // All entries share one colour and only index 2 is transparent. Transparency must therefore
    // follow the index, not be matched by colour. Indices here run 0..8 (x + y on a 5 x 5), inside
    // the 16-entry palette.
    std::vector<TPngPaletteEntry> Pal(16, {10, 20, 30});  // every entry the same colour
    P.SetPalette(Pal);
    P.SetPaletteAlpha({255, 255, 0});  // only entry 2 transparent
    Cases.push_back({"palette bit, shared colour", P, true});
  }
  Cases.push_back({"rgba 16", MakePng(COLOR_RGBALPHA, 16, 4, 3), true});
  for (Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::vector<uint8_t> Bytes = Encode(C.Png);
    // Ref decodes the same bytes with the PNG object. The loader is then checked against that
    // decoding, including for 16-bit samples.
    TPngImage Ref;
    {
      TMemoryStream S = StreamOf(Bytes);
      Ref.LoadFromStream(S);
    }
    TBitmap32 B;
    // Used starts as the opposite of the expected answer, so the check proves the loader writes
    // the flag in both directions.
    bool Used = !C.Alpha;
    TMemoryStream S = StreamOf(Bytes);
    LoadPNGintoBitmap32(&B, S, Used);
    EXPECT_EQ(Used, C.Alpha);
    EXPECT_TRUE(SameAsPng(B, Ref));
    // A fresh TBitmap32 is expected to be dmOpaque. The flag overload must not touch the draw mode
    // even when alpha was found.
    EXPECT_EQ(B.DrawMode(), dmOpaque) << "the flag overload leaves the draw mode";

    TBitmap32 B2;
    // B2 starts with the opposite draw mode, so the two-argument overload has to set dmBlend for
    // transparent pictures and dmOpaque otherwise.
    B2.SetDrawMode(C.Alpha ? dmOpaque : dmBlend);
    TMemoryStream S2 = StreamOf(Bytes);
    LoadPNGintoBitmap32(&B2, S2);
    EXPECT_EQ(B2.DrawMode(), C.Alpha ? dmBlend : dmOpaque);
    EXPECT_TRUE(SameAsPng(B2, Ref));
  }
}

TEST(PngHelpersLoad, PaletteAlphaAndColourKeyArriveExactly) {
  // A width of 4 on one row gives indices x + y = 0, 1, 2, 3, one per palette entry.
  TPngImage P = MakePng(COLOR_PALETTE, 4, 4, 1);  // indices 0, 1, 2, 3
  P.SetPalette({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}});
  P.SetPaletteAlpha({0, 40, 128});
  TMemoryStream S = StreamOf(Encode(P));
  TBitmap32 B;
  LoadPNGintoBitmap32(&B, S);
  // Alphas arrive straight, not premultiplied: alpha 0 keeps full red, 40 becomes the top byte
  // 0x28, and 128 becomes 0x80.
  EXPECT_EQ(B.Pixel(0, 0), 0x00FF0000u) << "transparent pixels keep their colour";
  EXPECT_EQ(B.Pixel(1, 0), 0x2800FF00u);
  EXPECT_EQ(B.Pixel(2, 0), 0x800000FFu);
  EXPECT_EQ(B.Pixel(3, 0), 0xFF090909u) << "entries past the chunk are opaque";

  TPngImage K = MakePng(COLOR_RGB, 8, 4, 4);
  // The key RGB(1, 2, 0x55) is the colour of pixel (1, 2) only. Exactly that pixel must come back
  // with alpha 0.
  K.SetTransparentColor(RGB(1, 2, 0x55));
  TMemoryStream S2 = StreamOf(Encode(K));
  bool Used = false;
  LoadPNGintoBitmap32(&B, S2, Used);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(AlphaComponent(B.Pixel(x, y)), (x == 1 && y == 2) ? 0u : 255u);
}

TEST(PngHelpersLoad, DamagedDataRaisesAndLeavesThePictureAlone) {
  // The damaged inputs are half a file, 20 bytes (the signature plus a cut header), non-PNG text
  // and nothing at all.
  const std::vector<uint8_t> Good = Encode(MakePng(COLOR_RGBALPHA, 8, 20, 20));
  std::vector<std::vector<uint8_t>> Bad = {
      std::vector<uint8_t>(Good.begin(), Good.begin() + long(Good.size() / 2)),
      std::vector<uint8_t>(Good.begin(), Good.begin() + 20),
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
      {},
  };
  for (const auto& Bytes : Bad) {
    TBitmap32 B(3, 2);
    B.Clear(clRed32);
    B.SetDrawMode(dmBlend);
    // Used starts true and the picture starts as a red 3 x 2 in dmBlend. A failed load must leave
    // the flag, size, pixels and draw mode exactly as they were.
    bool Used = true;
    {
      TMemoryStream S = StreamOf(Bytes);
      EXPECT_THROW(LoadPNGintoBitmap32(&B, S, Used), EInvalidGraphic) << Bytes.size() << " bytes";
    }
    {
      TMemoryStream S = StreamOf(Bytes);
      EXPECT_THROW(LoadPNGintoBitmap32(&B, S), EInvalidGraphic);
    }
    EXPECT_TRUE(Used);
    EXPECT_EQ(B.Width(), 3);
    EXPECT_EQ(B.Pixel(2, 1), clRed32);
    EXPECT_EQ(B.DrawMode(), dmBlend);
  }
}

TEST(PngHelpersLoad, FromFiles) {
  const String Name = TempName("load.png");
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 5, 3);
  P.SaveToFile(Name);
  TBitmap32 B;
  bool Used = false;
  // The file-name overloads behave like the stream ones: the flag reports alpha, and the flag-less
  // form sets dmBlend.
  LoadPNGintoBitmap32(&B, Name, Used);
  EXPECT_TRUE(Used);
  EXPECT_TRUE(SameAsPng(B, P));
  TBitmap32 C;
  LoadPNGintoBitmap32(&C, Name);
  EXPECT_EQ(C.DrawMode(), dmBlend);
  DeleteFile(Name);
  // A missing file raises EFOpenError rather than EInvalidGraphic, and C keeps the 5-pixel width
  // from the earlier load.
  EXPECT_THROW(LoadPNGintoBitmap32(&C, Name), EFOpenError);
  EXPECT_EQ(C.Width(), 5) << "unchanged after a failed load";
}

// --- saving -------------------------------------------------------------------------

TEST(PngHelpersSave, TransparentKeepsAlphaOpaqueDropsIt) {
  TBitmap32 B(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) B.SetPixel(x, y, Color32(uint8_t(x * 40), uint8_t(y * 60), 7, uint8_t(x * 50)));
  const String Name = TempName("save.png");
  for (bool Transparent : {true, false}) {
    for (TInterlaceMethod IM : {imNone, imAdam7}) {
      ASSERT_TRUE(SaveBitmap32ToPNG(&B, Transparent, clBlack32, Name, 9, IM));
      TPngImage P;
      P.LoadFromFile(Name);
      EXPECT_EQ(P.Header().ColorType, Transparent ? COLOR_RGBALPHA : COLOR_RGB);
      EXPECT_EQ(P.InterlaceMethod(), IM);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
          const TColor32 C = B.Pixel(x, y);
          // A transparent save round-trips each pixel exactly, colour under zero alpha included.
          // An opaque save gives RGB with the same colour bytes and alpha forced to 0xFF, so the
          // clBlack32 argument does not mix in here.
          EXPECT_EQ(P.PixelColor32(x, y), Transparent ? C : (C | 0xFF000000u)) << x << "," << y;
        }
    }
  }
  DeleteFile(Name);
  TBitmap32 Empty;
  // An empty bitmap, a null bitmap and an unwritable path all answer false instead of throwing.
  EXPECT_FALSE(SaveBitmap32ToPNG(&Empty, true, 0, Name));
  EXPECT_FALSE(SaveBitmap32ToPNG(nullptr, true, 0, Name));
  EXPECT_FALSE(SaveBitmap32ToPNG(&B, true, 0, u"/nonexistent-dir/x/y.png")) << "failures answer false";
}

TEST(PngHelpersSave, IntoAPngObject) {
  TBitmap32 B(3, 2);
  B.Clear(0x80102030);
  TPngImage* P = nullptr;
  // With a null pointer the function allocates the PNG itself. The caller owns it and deletes it
  // at the end. The default compression level is 9.
  ASSERT_TRUE(SaveBitmap32ToPNG(&B, P));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(P->CompressionLevel(), 9);
  EXPECT_EQ(P->PixelColor32(2, 1), 0x80102030u);
  TPngImage* Same = P;
  B.Clear(0xFF0000FF);
  ASSERT_TRUE(SaveBitmap32ToPNG(&B, P));
  // When the pointer is already set, the same object is reused and overwritten with the new
  // pixels.
  EXPECT_EQ(P, Same) << "an existing object is filled in place";
  EXPECT_EQ(P->PixelColor32(0, 0), 0xFF0000FFu);
  delete P;
}

// --- cutting -----------------------------------------------------------------------------

TEST(PngHelpersCut, CropChecksTheRectangle) {
  TPngImage P = MakePng(COLOR_RGB, 8, 25, 16);
  TPngImage* D = nullptr;
  try {
    // The arguments are left, top, width, height. Here 10 + 20 = 30 runs past the width of 25, so
    // it raises "Invalid position/size" and D stays null.
    CropPNG(&P, 10, 0, 20, 16, D);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), u"Invalid position/size");
  }
  EXPECT_EQ(D, nullptr);
  // Each rectangle fails one rule: negative left, negative top, width 26 > 25, 10 + 7 = 17 rows >
  // 16, and a negative width.
  const TRect Bad[] = {{-1, 0, 3, 3}, {0, -1, 3, 3}, {0, 0, 26, 1}, {0, 10, 1, 7}, {5, 5, -1, 2}};
  for (const TRect& R : Bad) EXPECT_THROW(CropPNG(&P, R.Left, R.Top, R.Right, R.Bottom, D), EInvalidGraphic);
  // An offset right at the far corner with zero size is accepted and yields an allocated but empty
  // picture.
  CropPNG(&P, 25, 16, 0, 0, D);
  ASSERT_NE(D, nullptr);
  EXPECT_TRUE(D->Empty()) << "a part without pixels";
  delete D;
}

TEST(PngHelpersCut, CropEveryLayout) {
  struct Case {
    uint8_t Type, Depth;
  };
  const Case Cases[] = {{COLOR_RGB, 8},     {COLOR_RGBALPHA, 8}, {COLOR_GRAYSCALEALPHA, 8}, {COLOR_GRAYSCALE, 1},
                        {COLOR_GRAYSCALE, 4}, {COLOR_PALETTE, 2},  {COLOR_PALETTE, 4},        {COLOR_RGBALPHA, 16}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(C.Type) << " depth " << int(C.Depth));
    TPngImage P = MakePng(C.Type, C.Depth, 13, 7);
    if (C.Type == COLOR_PALETTE) {
      std::vector<TPngPaletteEntry> Pal;
      for (int i = 0; i < (1 << C.Depth); ++i) Pal.push_back({uint8_t(i * 50), 3, uint8_t(200 - i * 10)});
      P.SetPalette(Pal);
      P.SetPaletteAlpha({10, 255, 90});
    }
    // A pre-allocated D is filled in place. Colour type and bit depth carry over, even for 1, 2
    // and 4-bit packing where offset 3 is not byte-aligned.
    TPngImage* D = new TPngImage();
    TPngImage* Keep = D;
    CropPNG(&P, 3, 2, 7, 4, D);
    ASSERT_EQ(D, Keep);
    EXPECT_EQ(D->Header().ColorType, C.Type);
    EXPECT_EQ(D->Header().BitDepth, C.Depth);
    ASSERT_EQ(D->Width(), 7);
    ASSERT_EQ(D->Height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(D->PixelColor32(x, y), P.PixelColor32(x + 3, y + 2)) << x << "," << y;
    delete D;
  }
}

TEST(PngHelpersCut, ColourKeyTravelsWithThePieces) {
  TPngImage P = MakePng(COLOR_RGB, 8, 6, 6);
  P.SetTransparentColor(RGB(4, 4, 0x55));
  TPngArray Pieces;
  // Two pieces of 3 columns each: source column 4 lands in piece 1 at x = 1. The key must still
  // make exactly that pixel transparent there.
  SplitePng(&P, 2, Pieces);
  ASSERT_EQ(Pieces.size(), 2u);
  EXPECT_EQ(AlphaComponent(Pieces[1]->PixelColor32(1, 4)), 0u);
  EXPECT_EQ(AlphaComponent(Pieces[1]->PixelColor32(0, 4)), 255u);
  FreeDynPng(Pieces);
}

TEST(PngHelpersCut, CopyPngOverloads) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 10, 6);
  TPngImage D;
  D.CreateBlank(COLOR_RGB, 8, 4, 1);
  // The three-argument form takes its width from D's current width (4), copies every source row
  // and adopts the source colour type.
  CopyPng(&P, &D, 5);
  ASSERT_EQ(D.Width(), 4);
  ASSERT_EQ(D.Height(), 6);
  EXPECT_EQ(D.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(D.PixelColor32(0, 5), P.PixelColor32(5, 5));
  // The four-argument form takes everything from column 7 and row 2 to the far edges: 10 - 7 = 3
  // columns and 6 - 2 = 4 rows. D(2, 3) is therefore P(9, 5).
  CopyPng(&P, &D, 7, 2);
  ASSERT_EQ(D.Width(), 3);
  ASSERT_EQ(D.Height(), 4);
  EXPECT_EQ(D.PixelColor32(2, 3), P.PixelColor32(9, 5));
  EXPECT_THROW(CopyPng(&P, &D, 8), EInvalidGraphic) << "3 columns from 8 run past 10";
  // A null destination is accepted and does nothing.
  CopyPng(&P, nullptr, 0);
}

TEST(PngHelpersCut, SplitsAndBlocks) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 10, 10);
  {
    TPngArray Pieces;
    // Each piece is 10 div 3 = 3 columns wide and piece i starts at column 3 * i.
    SplitePng(&P, 3, Pieces);
    ASSERT_EQ(Pieces.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Pieces[size_t(i)]->Width(), 3);
      EXPECT_EQ(Pieces[size_t(i)]->Height(), 10);
      EXPECT_EQ(Pieces[size_t(i)]->PixelColor32(0, 9), P.PixelColor32(3 * i, 9));
    }
    SplitePng(&P, 2, Pieces);  // the first three are freed
    EXPECT_EQ(Pieces.size(), 2u);
    TPngImage Empty;
    // Splitting an empty picture leaves the reused array empty.
    SplitePng(&Empty, 2, Pieces);
    EXPECT_TRUE(Pieces.empty());
  }
  struct Case {
    int Cap, W0, W1, W2;
  };
  // A cap of 2 makes 2-pixel ends with a 6-pixel middle. Caps of 0, 3 and -1 all give thirds 3 | 3
  // | 4, the last piece taking the remainder. The third piece always starts at W0 + W1.
  for (Case C : {Case{0, 3, 3, 4}, Case{2, 2, 6, 2}, Case{3, 3, 3, 4}, Case{-1, 3, 3, 4}}) {
    TPngArray3Block B{};
    SplitePngTo3horzBlock(&P, C.Cap, B);
    EXPECT_EQ(B[0]->Width(), C.W0) << C.Cap;
    EXPECT_EQ(B[1]->Width(), C.W1) << C.Cap;
    EXPECT_EQ(B[2]->Width(), C.W2) << C.Cap;
    EXPECT_EQ(B[2]->PixelColor32(0, 0), P.PixelColor32(C.W0 + C.W1, 0));
    FreeArray3BlockPng(B);
  }
  {
    TPngArray3Block B{};
    SplitePngTo3vertBlock(&P, B);
    // Vertical thirds of 10 rows are 3, 3 and 4. Block 2 starts at row 6, so its row 3 is source
    // row 9.
    EXPECT_EQ(B[0]->Height(), 3);
    EXPECT_EQ(B[1]->Height(), 3);
    EXPECT_EQ(B[2]->Height(), 4);
    EXPECT_EQ(B[2]->PixelColor32(9, 3), P.PixelColor32(9, 9));
    FreeArray3BlockPng(B);
  }
  {
    TPngArray9Block B{};
    SplitePngTo9Block(&P, B);
    // The 9-block is indexed [row][column]. Each piece uses the same 3, 3, 4 sizes and starts 0,
    // 3, 6 on both axes.
    const int Size[3] = {3, 3, 4}, Start[3] = {0, 3, 6};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        TPngImage* Q = B[size_t(r)][size_t(c)];
        EXPECT_EQ(Q->Width(), Size[c]);
        EXPECT_EQ(Q->Height(), Size[r]);
        EXPECT_EQ(Q->PixelColor32(0, 0), P.PixelColor32(Start[c], Start[r])) << "row first: " << r << "," << c;
      }
    FreeArray9BlockPng(B);
  }
}

// --- resizing --------------------------------------------------------------------------

TEST(PngHelpersResize, NineThirdsRepeated) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 9, 9);
  // Thirds of 9 are 3. Corners are copied, and edges and centre repeat the middle third using
  // source index 3 + dest mod 3, counted from the picture's origin. For example, dest x 10 reads 3
  // + 1 = 4. The right edge starts at 20 - 3 = 17, so x 19 reads 8, and the bottom starts at 14 -
  // 3 = 11.
  std::unique_ptr<TPngImage> D(ResizePng(&P, 20, 14));
  ASSERT_EQ(D->Width(), 20);
  ASSERT_EQ(D->Height(), 14);
  EXPECT_EQ(D->Header().ColorType, COLOR_RGBALPHA);
  struct Probe {
    int X, Y, SX, SY;
  };
  const Probe Probes[] = {
      {0, 0, 0, 0},    {19, 13, 8, 8},  {2, 2, 2, 2},   // corners
      {4, 0, 4, 0},    {10, 1, 4, 1},                  // top edge, column (x mod 3)
      {0, 5, 0, 5},    {2, 7, 2, 4},                   // left edge, row (y mod 3)
      {10, 7, 4, 4},   {5, 5, 5, 5},                   // centre
      {19, 6, 8, 3},   {17, 4, 6, 4},                  // right edge from x = 17
      {5, 12, 5, 7},   {9, 11, 3, 6},                  // bottom edge from y = 11
      {17, 0, 6, 0},   {0, 11, 0, 6},                  // the other corners
  };
  for (const Probe& Q : Probes)
    EXPECT_EQ(D->PixelColor32(Q.X, Q.Y), P.PixelColor32(Q.SX, Q.SY)) << Q.X << "," << Q.Y;
  // At the same size, 3 + x mod 3 equals x for x in 3..5, so the result is the source unchanged.
  std::unique_ptr<TPngImage> Same(ResizePng(&P, 9, 9));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(Same->PixelColor32(x, y), P.PixelColor32(x, y));
  // A zero width gives an empty picture, and a null source gives null.
  std::unique_ptr<TPngImage> Zero(ResizePng(&P, 0, 5));
  EXPECT_TRUE(Zero->Empty());
  EXPECT_EQ(ResizePng(nullptr, 4, 4), nullptr);
}

TEST(PngHelpersResize, ShrinkingCutsPiecesAtTheEdges) {
  // 4 x 4 from 9 x 9: the right and bottom pieces start at 1 and overwrite
  // the left and top ones.
  TPngImage P = MakePng(COLOR_RGB, 8, 9, 9);
  // The right piece is placed at 4 - 3 = 1 and covers columns 1..3 with source 6..8; the bottom
  // does the same for rows. That is why D(1, 1) is P(6, 6).
  std::unique_ptr<TPngImage> D(ResizePng(&P, 4, 4));
  EXPECT_EQ(D->PixelColor32(0, 0), P.PixelColor32(0, 0));
  EXPECT_EQ(D->PixelColor32(1, 1), P.PixelColor32(6, 6));
  EXPECT_EQ(D->PixelColor32(3, 3), P.PixelColor32(8, 8));
  EXPECT_EQ(D->PixelColor32(0, 3), P.PixelColor32(0, 8));
}

TEST(PngHelpersResize, CustomCutsOrThirds) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 10, 8);
  // Left 2 and Right 7 cut the columns into 0..1, 2..6 and 7..9. Top 1 and Bottom 6 cut the rows
  // into 0, 1..5 and 6..7. In the 16 x 12 result the right piece starts at 13 and the bottom at
  // 10.
  std::unique_ptr<TPngImage> D(ResizePng(&P, 16, 12, TRect(2, 0, 7, 0), TRect(0, 1, 0, 6)));
  // Columns 2 | 5 | 3, rows 1 | 5 | 2.
  EXPECT_EQ(D->PixelColor32(1, 0), P.PixelColor32(1, 0));
  EXPECT_EQ(D->PixelColor32(15, 11), P.PixelColor32(9, 7));
  EXPECT_EQ(D->PixelColor32(13, 11), P.PixelColor32(7, 7));
  // The centre (columns 2..6, rows 1..5) repeats every 5 pixels from the
  // picture's origin.
  EXPECT_EQ(D->PixelColor32(3, 3), P.PixelColor32(2 + 3, 1 + 3));
  // The centre column reads 2 + dest mod 5: dest 3 gives 5 and dest 8 gives 5 too, so both probes
  // read P(5, 4).
  EXPECT_EQ(D->PixelColor32(8, 3), P.PixelColor32(2 + 3, 1 + 3));
  // Even at the same size the picture is assembled: corners in place, the
  // centre repeated from the origin (so shifted against the source).
  std::unique_ptr<TPngImage> S(ResizePng(&P, 10, 8, TRect(2, 0, 7, 0), TRect(0, 1, 0, 6)));
  EXPECT_EQ(S->PixelColor32(0, 0), P.PixelColor32(0, 0));
  EXPECT_EQ(S->PixelColor32(9, 7), P.PixelColor32(9, 7));
  // The centre at dest (2, 1) reads 2 + 2 mod 5 = 4 and 1 + 1 mod 5 = 2, i.e. P(4, 2), not P(2,
  // 1).
  EXPECT_EQ(S->PixelColor32(2, 1), P.PixelColor32(2 + 2, 1 + 1));
  // Cuts beyond the picture or out of order fall back to thirds.
  std::unique_ptr<TPngImage> T(ResizePng(&P, 16, 12));
  // Right 11 lies beyond the 10 columns, Left -1 is negative, and 6 > 3 is out of order. Each must
  // give a result identical to the plain thirds resize.
  for (TRect R1 : {TRect(2, 0, 11, 0), TRect(-1, 0, 5, 0), TRect(6, 0, 3, 0)}) {
    std::unique_ptr<TPngImage> F(ResizePng(&P, 16, 12, R1, TRect(0, 1, 0, 6)));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(F->PixelColor32(x, y), T->PixelColor32(x, y)) << R1.Left;
  }
}

TEST(PngHelpersResize, ThreePartHorizontalAndVertical) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 9, 9);
  {
    // Cap 0 means thirds. Height stays 9, and the right third starts at 20 - 3 = 17.
    std::unique_ptr<TPngImage> D(ResizeHorzPng(&P, 20, 0));
    ASSERT_EQ(D->Width(), 20);
    ASSERT_EQ(D->Height(), 9);
    for (int x = 0; x < 20; ++x) {
      const int sx = x < 3 ? x : x >= 17 ? 6 + (x - 17) : 3 + x % 3;
      EXPECT_EQ(D->PixelColor32(x, 4), P.PixelColor32(sx, 4)) << x;
    }
  }
  {
    std::unique_ptr<TPngImage> D(ResizeHorzPng(&P, 12, 2));  // pieces 2 | 5 | 2
    EXPECT_EQ(D->PixelColor32(1, 0), P.PixelColor32(1, 0));
    // The middle reads 2 + x mod 5, so x 7 reads 4. The right piece starts at 12 - 2 = 10, so x 11
    // reads 8.
    EXPECT_EQ(D->PixelColor32(7, 0), P.PixelColor32(2 + 7 % 5, 0));
    EXPECT_EQ(D->PixelColor32(11, 0), P.PixelColor32(8, 0));
  }
  {
    // A width of 2, below the first piece's 3, keeps just the first two source columns.
    std::unique_ptr<TPngImage> D(ResizeHorzPng(&P, 2, 0));  // not wider than the first piece
    ASSERT_EQ(D->Width(), 2);
    EXPECT_EQ(D->PixelColor32(1, 8), P.PixelColor32(1, 8));
  }
  std::unique_ptr<TPngImage> Z(ResizeHorzPng(&P, 0, 0));
  EXPECT_TRUE(Z->Empty());
  {
    // Vertical thirds follow the same rule: the bottom third starts at 16 - 3 = 13 and the middle
    // reads 3 + y mod 3.
    std::unique_ptr<TPngImage> D(ResizeVertPng(&P, 16));
    ASSERT_EQ(D->Height(), 16);
    for (int y = 0; y < 16; ++y) {
      const int sy = y < 3 ? y : y >= 13 ? 6 + (y - 13) : 3 + y % 3;
      EXPECT_EQ(D->PixelColor32(5, y), P.PixelColor32(5, sy)) << y;
    }
  }
}

// --- drawing --------------------------------------------------------------------------------

TEST(PngHelpersDraw, ExtendPictureRepeatsEdgesOverTheEarlierContent) {
  // 30 x 30: a half-transparent blue frame 10 pixels wide round an opaque
  // red centre.
  TPngImage P;
  // Frame pixels are blue with alpha 0x80 and centre pixels are opaque red. Green carries x
  // everywhere, so the green of any result shows which source column landed there.
  P.CreateBlank(COLOR_RGBALPHA, 8, 30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool Centre = x >= 10 && x < 20 && y >= 10 && y < 20;
      uint8_t* R = P.Scanline(y);
      R[3 * x] = Centre ? 0 : 0xFF;
      R[3 * x + 1] = uint8_t(x);
      R[3 * x + 2] = Centre ? 0xFF : 0;
      P.AlphaScanline(y)[x] = Centre ? 0xFF : 0x80;
    }
  TBitmap Bmp(100, 40);
  // Green shows through the half-transparent frame, so a blend over green can be told apart from a
  // blend over red.
  Bmp.Bitmap32().Clear(0xFF00FF00);
  ExtendPicture(&P, &Bmp);
  const TBitmap32& B = Bmp.Bitmap32();
  const TColor32 Green = 0xFF00FF00;
  // The centre is red everywhere the sides do not reach.
  const TColor32 Mid = B.Pixel(50, 20);
  // The mask drops green. Green between 10 and 19 proves the pixel came from the centre's source
  // columns.
  EXPECT_EQ(Mid & 0xFFFF00FFu, Color32(0xFF, 0, 0));
  EXPECT_GE(GreenComponent(Mid), 10u);
  EXPECT_LT(GreenComponent(Mid), 20u);
  // Edges blend over green, not over the red centre; the top edge repeats
  // every 10 columns, ten times across.
  for (int x : {10, 45, 85})
    EXPECT_TRUE(Near(B.Pixel(x, 3), Over(Color32(0, uint8_t(10 + x % 10), 0xFF, 0x80), Green), 2)) << x;
  // The left edge repeats four times down; its rows come from rows 10..19.
  for (int y : {0, 15, 39}) EXPECT_TRUE(Near(B.Pixel(3, y), Over(Color32(0, 3, 0xFF, 0x80), Green), 2)) << y;
  // Bottom-right corner.
  EXPECT_TRUE(Near(B.Pixel(99, 39), Over(Color32(0, 29, 0xFF, 0x80), Green), 2));
  // Same size: one blended draw.
  TBitmap Same(30, 30);
  Same.Bitmap32().Clear(Green);
  ExtendPicture(&P, &Same);
  // Pixel (0, 0) is frame over green with green 0. The centre is opaque, so (15, 15) is exact.
  EXPECT_TRUE(Near(Same.Bitmap32().Pixel(0, 0), Over(Color32(0, 0, 0xFF, 0x80), Green), 2));
  EXPECT_EQ(Same.Bitmap32().Pixel(15, 15), Color32(0xFF, 15, 0));
  // A null picture does nothing.
  ExtendPicture(nullptr, &Same);
}

TEST(PngHelpersDraw, ExtendPictureOfATinyPng) {
  // 2 x 2: the thirds have no first or middle rows and columns; only the
  // pieces with pixels are drawn and nothing loops.
  TPngImage P = MakePng(COLOR_RGB, 8, 2, 2);
  // The far corner of the 7 x 5 result must still come from the last source pixel, (1, 1).
  TBitmap Bmp(7, 5);
  Bmp.Bitmap32().Clear(clWhite32);
  ExtendPicture(&P, &Bmp);
  EXPECT_EQ(Bmp.Bitmap32().Pixel(6, 4), P.PixelColor32(1, 1));
}

TEST(PngHelpersDraw, DrawPngBlendsAtAPosition) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 4, 3);
  TBitmap32 B(8, 8);
  B.Clear(clWhite32);
  // The picture covers columns 3..6 and rows 2..4. Column 2 stays white, and (6, 4) blends P(3,
  // 2).
  DrawPng(&P, 3, 2, &B);
  EXPECT_EQ(B.Pixel(2, 2), clWhite32);
  EXPECT_TRUE(Near(B.Pixel(3, 2), Over(P.PixelColor32(0, 0), clWhite32), 2));
  EXPECT_TRUE(Near(B.Pixel(6, 4), Over(P.PixelColor32(3, 2), clWhite32), 2));
  TBitmap32 C(4, 4);
  C.Clear(clWhite32);
  DrawPng(&P, -2, -1, &C);
  // At offset (-2, -1) the destination origin shows source pixel (2, 1).
  EXPECT_TRUE(Near(C.Pixel(0, 0), Over(P.PixelColor32(2, 1), clWhite32))) << "clipped at negative offsets";
  TPngImage Empty;
  // An empty or null PNG draws nothing and raises nothing.
  DrawPng(&Empty, 0, 0, &C);
  DrawPng(nullptr, 0, 0, &C);
}

TEST(PngHelpersDraw, FillTypes) {
  TPngImage P = MakePng(COLOR_RGB, 8, 6, 6);
  {
    TBitmap32 B(10, 8);
    B.Clear(clRed32);
    // Centring 6 x 6 in 10 x 8 gives offset ((10-6)/2, (8-6)/2) = (2, 1). Pixel (1, 1) stays red.
    DrawPng(&P, &B, ftCenter);
    EXPECT_EQ(B.Pixel(2, 1), P.PixelColor32(0, 0));
    EXPECT_EQ(B.Pixel(1, 1), clRed32);
  }
  {
    TBitmap32 B(13, 7);
    // Tiling repeats every 6 pixels: 12 mod 6 = 0 and 6 mod 6 = 0, so (12, 6) is P(0, 0).
    DrawPng(&P, &B, ftTile);
    EXPECT_EQ(B.Pixel(12, 6), P.PixelColor32(0, 0));
  }
  {
    TBitmap32 B(20, 6);
    // Stretching 6 to 20 columns keeps both edge columns: dest column 19 shows source column 5.
    DrawPng(&P, &B, ftAutoStretch);
    EXPECT_EQ(B.Pixel(0, 5), P.PixelColor32(0, 5));
    EXPECT_EQ(B.Pixel(19, 0), P.PixelColor32(5, 0));
  }
  {
    // Uniform scaling by the width ratio resizes the bitmap.
    TBitmap32 B(12, 5);
    // The width ratio 12 / 6 = 2 is applied to both axes, so the bitmap becomes 12 x 12 instead of
    // keeping height 5.
    DrawPng(&P, &B, ftStretch);
    EXPECT_EQ(B.Width(), 12);
    EXPECT_EQ(B.Height(), 12);
  }
  {
    TBitmap32 B(3, 3);
    B.Clear(clRed32);
    // ftGradient draws nothing here. ftNormal copies at the origin, so (1, 1) is P(1, 1).
    DrawPng(&P, &B, ftGradient);
    EXPECT_EQ(B.Pixel(1, 1), clRed32);
    DrawPng(&P, &B, ftNormal);
    EXPECT_EQ(B.Pixel(1, 1), P.PixelColor32(1, 1));
  }
}

TEST(PngHelpersDraw, Png2BitmapSlicesByThirdsPerAxis) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 9, 9);
  {
    // Same width: no horizontal slicing, every column where it was.
    TBitmap32 B(9, 20);
    // Only the height is sliced. The bottom third starts at 20 - 3 = 17, so row 19 reads row 8.
    Png2Bitmap(&P, &B, false);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(B.Pixel(x, 19), P.PixelColor32(x, 8)) << x;
    EXPECT_EQ(B.Pixel(4, 0), P.PixelColor32(4, 0));
  }
  {
    // Blend: pixels combine over what the bitmap holds.
    TBitmap32 B(20, 20);
    B.Clear(clWhite32);
    // In the 20 x 20 result the far corner comes from P(8, 8), blended over white.
    Png2Bitmap(&P, &B, true);
    EXPECT_TRUE(Near(B.Pixel(19, 19), Over(P.PixelColor32(8, 8), clWhite32), 2));
  }
  {
    // Same size: a plain (blended) copy.
    TBitmap32 B(9, 9);
    B.Clear(clWhite32);
    Png2Bitmap(&P, &B, true);
    EXPECT_TRUE(Near(B.Pixel(8, 0), Over(P.PixelColor32(8, 0), clWhite32), 2));
  }
}

TEST(PngHelpersDraw, DrawPictureByGraphicKind) {
  TBitmap32 B(6, 6);
  B.Clear(clWhite32);
  TPicture Pic;
  // A picture without a graphic leaves the bitmap untouched.
  DrawPicture(&Pic, 0, 0, &B);  // no graphic: nothing
  EXPECT_EQ(B.Pixel(0, 0), clWhite32);
  TPngGraphic G;
  G.Image() = MakePng(COLOR_RGBALPHA, 8, 3, 3);
  Pic.SetGraphic(&G);
  // A PNG graphic drawn at (1, 1) blends, so B(2, 2) is P(1, 1) over white.
  DrawPicture(&Pic, 1, 1, &B);
  EXPECT_TRUE(Near(B.Pixel(2, 2), Over(G.Image().PixelColor32(1, 1), clWhite32), 2));
  TBitmap Bmp(2, 2);
  Bmp.Bitmap32().Clear(0xFF123456);
  Pic.SetGraphic(&Bmp);
  // A bitmap graphic at (4, 4) is copied as is, so B(5, 5) is its opaque pixel.
  DrawPicture(&Pic, 4, 4, &B);
  EXPECT_EQ(B.Pixel(5, 5), 0xFF123456u);
}

TEST(PngHelpersDraw, PngsToBitmaps) {
  TPngImage A = MakePng(COLOR_RGBALPHA, 8, 3, 2), R = MakePng(COLOR_RGB, 8, 2, 2);
  TPngArray List = {&A, nullptr, &R};
  TDynYxSkinImage Out;
  // Output keeps the input's indices: a null entry stays null, and each other entry converts pixel
  // for pixel.
  Pngs2Bmps(List, Out);
  ASSERT_EQ(Out.size(), 3u);
  EXPECT_TRUE(SameAsPng(*Out[0], A));
  EXPECT_EQ(Out[1], nullptr);
  EXPECT_TRUE(SameAsPng(*Out[2], R));
  FreeDynImg(Out);
  TPngArray9Block Grid{};
  Grid[0][0] = &A;
  Grid[2][1] = &R;
  TImgArray9Block Bmps{};
  // With the flag set, the draw mode follows the source: dmBlend for the RGBA picture, dmOpaque
  // for the RGB one. Unset grid cells stay null.
  Pngs2Bmps(Grid, Bmps, true);
  EXPECT_EQ(Bmps[0][0]->DrawMode(), dmBlend);
  EXPECT_EQ(Bmps[2][1]->DrawMode(), dmOpaque);
  EXPECT_EQ(Bmps[1][1], nullptr);
  EXPECT_TRUE(SameAsPng(*Bmps[0][0], A));
  FreeArray9BlockImg(Bmps);
}

// --- conversions --------------------------------------------------------------------

TEST(PngHelpersConvert, BitmapsToPngs) {
  TBitmap B32(3, 2);
  B32.Bitmap32().Clear(0x40A0B0C0);
  std::unique_ptr<TPngImage> P(ConvertBmpToPng(&B32));
  EXPECT_EQ(P->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(P->Header().BitDepth, 8);
  // The 32-bit bitmap's top byte 0x40 becomes the PNG alpha unchanged.
  EXPECT_EQ(P->PixelColor32(2, 1), 0x40A0B0C0u) << "the fourth byte is the alpha, whatever AlphaFormat says";

  TBitmap B24(3, 2);
  B24.SetPixelFormat(pf24bit);
  B24.Bitmap32().Clear(0xFF102030);
  B24.Bitmap32().SetPixel(1, 1, 0xFFFF00FF);
  P.reset(ConvertBmpToPng(&B24));
  // A 24-bit bitmap with no transparency set gives an RGB PNG with no transparency.
  EXPECT_EQ(P->Header().ColorType, COLOR_RGB);
  EXPECT_EQ(P->TransparencyMode(), ptmNone);
  B24.SetTransparentColor(clFuchsia);
  B24.SetTransparent(true);
  P.reset(ConvertBmpToPng(&B24));
  // Fuchsia has equal red and blue, so 0xFFFF00FF is fuchsia in either byte order. Only that pixel
  // turns transparent.
  EXPECT_EQ(AlphaComponent(P->PixelColor32(1, 1)), 0u) << "the transparent colour becomes the key";
  EXPECT_EQ(P->PixelColor32(0, 0), 0xFF102030u);
  EXPECT_EQ(ConvertBmpToPng(nullptr), nullptr);
}

TEST(PngHelpersConvert, ImageListPictures) {
  TBitmap32 Img(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Img.SetPixel(x, y, x == 0 ? 0u : Color32(uint8_t(60 * x), 20, 30));
  for (TColorDepth Depth : {cd32Bit, cd24Bit}) {
    TImageList List(nullptr, 4, 4);
    List.SetColorDepth(Depth);
    List.AddBitmap32(Img);
    // The test expects both 32-bit and 24-bit lists to give a 4-wide picture whose column 0 has
    // alpha 0.
    std::unique_ptr<TPngImage> P(GetPngFromImageList(&List, 0));
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->Width(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const TColor32 C = P->PixelColor32(x, y);
        if (x == 0)
          EXPECT_EQ(AlphaComponent(C), 0u) << "transparent image pixels stay transparent";
        else
          EXPECT_EQ(C, Img.Pixel(x, y)) << int(Depth) << " " << x << "," << y;
      }
  }
  EXPECT_EQ(GetPngFromImageList(nullptr, 0), nullptr);
}

TEST(PngHelpersConvert, DrawingLayerImages) {
  TPngImage P = MakePng(COLOR_RGBALPHA, 8, 5, 4);
  // The pixels must match the PNG exactly, and an empty PNG gives null.
  std::unique_ptr<TBitmap32> G(PngToGPImage(&P));
  ASSERT_NE(G, nullptr);
  EXPECT_TRUE(SameAsPng(*G, P));
  TBitmap B(3, 3);
  B.Bitmap32().Clear(0xFF336699);
  std::unique_ptr<TBitmap32> H(BitToGPImage(&B));
  ASSERT_NE(H, nullptr);
  EXPECT_EQ(H->Pixel(2, 2), 0xFF336699u);
  TPngImage Empty;
  EXPECT_EQ(PngToGPImage(&Empty), nullptr);
}

TEST(PngHelpersFiles, JpegResizeNamesTheOutputAfterTheSource) {
  TBitmap32 Src(100, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) Src.SetPixel(x, y, x < 50 ? 0xFF2040C0 : 0xFFE0A010);
  const String Name = TempName("photo.jpg");
  SaveJpegToFile(Src, Name);
  String Out = u"unchanged";
  // Output is the source name with "40x40.jpg" appended. Filling 40 x 40 from 100 x 80 scales by
  // 40 / 80, giving 50 x 40, and trims 5 columns per side.
  ResizeJpgImage(Name, 40, 40, Out);
  EXPECT_EQ(Out, Name + u"40x40.jpg");
  TBitmap32 R;
  LoadJpegFromFile(R, Out);
  EXPECT_EQ(R.Width(), 40);
  EXPECT_EQ(R.Height(), 40);
  // Covered and centred: 80 rows scale to 40, 100 columns to 50, 5 cut per side.
  EXPECT_TRUE(Near(R.Pixel(5, 20), 0xFF2040C0, 12));
  EXPECT_TRUE(Near(R.Pixel(35, 20), 0xFFE0A010, 12));
  DeleteFile(Out);
  DeleteFile(Name);
  String Keep = u"keep";
  // For a missing source the output name stays as it was.
  ResizeJpgImage(TempName("missing.jpg"), 10, 10, Keep);
  EXPECT_EQ(Keep, u"keep");
}

TEST(PngHelpersFiles, Bitmap32ToJpeg) {
  TBitmap32 B(8, 8);
  B.Clear(0x00808080);  // alpha is dropped, colours stay
  TJPEGImage J;
  Bmp32ToJpg(&B, &J);
  EXPECT_EQ(J.Width(), 8);
  // The decoded JPEG is opaque 0x808080 within JPEG loss.
  EXPECT_TRUE(Near(J.Bitmap32().Pixel(4, 4), 0xFF808080, 3));
  const String Name = TempName("b32.jpg");
  Bmp32ToJpg(&B, Name);
  // The file overload writes a non-empty JPEG.
  EXPECT_GT(FileSize(Name), 0);
  DeleteFile(Name);
}

TEST(PngHelpersFiles, TextFilesAndWindows) {
  const String Name = TempName("text.txt");
  // Non-ASCII text must round-trip through UTF-8 exactly.
  WriteUTF8File(u"Skin \u76AE\u80A4\nline 2", Name);
  EXPECT_EQ(ReadUTF8File(Name), u"Skin \u76AE\u80A4\nline 2");
  DeleteFile(Name);
  try {
    ReadUTF8File(Name);
    FAIL() << "no error";
  } catch (const Exception& E) {
    // A missing file raises an Exception whose message ends with the full file name.
    EXPECT_EQ(E.Message(), u"File does not exist: " + Name);
  }
  // A null window handle answers false.
  EXPECT_FALSE(IsHungAppWindowNT(0));
}

TEST(PngHelpersComponent, SkinPngIsAPlainComponent) {
  TComponent Owner(nullptr);
  // The component is created with an owner. The checks cover the owner link, the runtime class
  // name and inheritance from TComponent.
  auto* P = new TYxSkinPng(&Owner);
  EXPECT_EQ(P->Owner(), &Owner);
  EXPECT_STREQ(P->ClassName(), "TYxSkinPng");
  EXPECT_TRUE(P->ClassType()->InheritsFrom(TComponent::StaticClass()));
}

}  // namespace
}  // namespace yx
