// PNG reading and writing between files and TBitmap32.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/codecs/Png.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

// Pixel comparison with the first difference reported.
::testing::AssertionResult SamePixels(const TBitmap32& A, const std::vector<TColor32>& Expected, int W, int H) {
  // The size check comes first, so the loop below only indexes pixels the bitmap actually has.
  if (A.Width() != W || A.Height() != H)
    return ::testing::AssertionFailure() << "size " << A.Width() << "x" << A.Height() << ", expected " << W << "x"
                                         << H;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (A.Pixel(X, Y) != Expected[size_t(Y * W + X)]) {
        char Buf[128];
        // %08X prints both values as eight hex digits, alpha first. A message of at most 128 bytes
        // holds the coordinates and the two colours.
        std::snprintf(Buf, sizeof Buf, "pixel (%d,%d) is %08X, expected %08X", X, Y, A.Pixel(X, Y),
                      Expected[size_t(Y * W + X)]);
        // Only the first differing pixel is reported; the scan stops there.
        return ::testing::AssertionFailure() << Buf;
      }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameBitmaps(const TBitmap32& A, const TBitmap32& B) {
  // Copies B's Width*Height pixels into a flat row-major vector (the count is computed in size_t),
  // so B serves as the expected grid for SamePixels.
  std::vector<TColor32> E(B.Bits(), B.Bits() + size_t(B.Width()) * size_t(B.Height()));
  return SamePixels(A, E, B.Width(), B.Height());
}

// ---------------------------------------------------------------- round trips

struct SaveCase {
  // Compression level handed straight to SavePngToStream.
  int Level;
  bool Interlaced;
  // Bitmap size; 1x1 and 13x17 with interlacing leave some Adam7 passes short or empty.
  int W, H;
};

class PngRoundTrip : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PngRoundTrip, KeepsEveryChannelExactly) {
  const SaveCase C = GetParam();
  TBitmap32 Src;
  FillPattern(Src, C.W, C.H, true);
  TMemoryStream S;
  SavePngToStream(Src, S, C.Level, C.Interlaced);
  // More than 8 bytes means the stream holds more than the PNG signature.
  ASSERT_GT(S.Size(), 8);
  // The file is plain 8-bit RGBA with the requested interlacing.
  const uint8_t* M = S.Memory();
  // The 8-byte signature plus IHDR's 4-byte length and 4-byte type put the IHDR data at offset 16.
  // Within that data, bit depth is at +8, colour type at +9 and interlace method at +12.
  EXPECT_EQ(M[16 + 8], 8);                       // bit depth
  EXPECT_EQ(M[16 + 9], 6);                       // colour type
  EXPECT_EQ(M[16 + 12], C.Interlaced ? 1 : 0);   // interlace method
  // Saving leaves the stream positioned at its end, so it is rewound before reading.
  S.SetPosition(0);
  TBitmap32 Dst;
  LoadPngFromStream(Dst, S);
  EXPECT_TRUE(SameBitmaps(Dst, Src));
  EXPECT_EQ(S.Position(), S.Size()) << "the reader stops after IEND";
}

// Covers the stored level 0, the mid and top levels, Adam7 on several sizes, and a 300-pixel-wide
// row.
INSTANTIATE_TEST_SUITE_P(Levels, PngRoundTrip,
                         ::testing::Values(SaveCase{0, false, 7, 5}, SaveCase{6, false, 7, 5},
                                           SaveCase{9, false, 7, 5}, SaveCase{6, true, 7, 5},
                                           SaveCase{9, true, 1, 1}, SaveCase{6, true, 13, 17},
                                           SaveCase{1, false, 300, 2}));

// A smooth gradient with constant blue compresses well, so the level 9 output should be far
// smaller than the level 0 output.
TEST(Png, HigherCompressionLevelIsNotLarger) {
  TBitmap32 Src(64, 64);
  for (int Y = 0; Y < 64; ++Y)
    for (int X = 0; X < 64; ++X) Src.SetPixel(X, Y, Color32(uint8_t(X * 4), uint8_t(Y * 4), 0x40));
  TMemoryStream S0, S9;
  SavePngToStream(Src, S0, 0);
  SavePngToStream(Src, S9, 9);
  // 64*64*4 = 16384 bytes is the raw pixel data alone; the level 0 file must be larger than that.
  EXPECT_GT(S0.Size(), 64 * 64 * 4) << "level 0 stores the rows uncompressed";
  // Level 9 must come in under a quarter of the level 0 size.
  EXPECT_LT(S9.Size(), S0.Size() / 4);
  // Out of range levels are clamped rather than refused.
  TMemoryStream SNeg, SBig;
  SavePngToStream(Src, SNeg, -5);
  SavePngToStream(Src, SBig, 42);
  // Only sizes are compared: -5 must behave like 0 and 42 like 9.
  EXPECT_EQ(SNeg.Size(), S0.Size());
  EXPECT_EQ(SBig.Size(), S9.Size());
}

TEST(Png, SaveEmptyBitmapRaises) {
  TBitmap32 Empty;
  TMemoryStream S;
  // A bitmap with no pixels cannot be saved; the call throws instead of writing a file.
  EXPECT_THROW(SavePngToStream(Empty, S), EInvalidGraphic);
}

TEST(Png, FileRoundTripAndErrorsNameTheFile) {
  TBitmap32 Src;
  FillPattern(Src, 5, 4, true);
  const std::string Path = TempPath("pic.png");
  // TempPath yields a UTF-8 path, and the file functions take the UTF-16 String form.
  const String Name = Utf8ToUtf16(Path);
  SavePngToFile(Src, Name);
  TBitmap32 Dst;
  LoadPngFromFile(Dst, Name);
  EXPECT_TRUE(SameBitmaps(Dst, Src));

  // A damaged file: the message names it and says why.
  {
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    ASSERT_NE(F, nullptr);
    // A valid PNG signature followed by text that cannot parse as a chunk, so reading fails after
    // the signature check.
    std::fputs("\x89PNG\r\n\x1a\nthis is no chunk", F);
    std::fclose(F);
  }
  try {
    LoadPngFromFile(Dst, Name);
    FAIL() << "a damaged file must raise";
  } catch (const EInvalidGraphic& E) {
    // The error text must contain the full path and the word PNG.
    EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
    EXPECT_NE(std::string(E.what()).find("PNG"), std::string::npos) << E.what();
  }
  // Dst still holds the picture loaded from the good file earlier in the test.
  EXPECT_TRUE(SameBitmaps(Dst, Src)) << "a failed load leaves the bitmap as it was";
  std::filesystem::remove(Path);
  // With the file removed, opening fails with EFOpenError instead of a decode error.
  EXPECT_THROW(LoadPngFromFile(Dst, Name), EFOpenError);
}

TEST(Png, NotAPngRaisesAndKeepsBitmap) {
  TBitmap32 Dst;
  FillPattern(Dst, 3, 2, false);
  TBitmap32 Before;
  FillPattern(Before, 3, 2, false);
  // An empty input, a GIF signature, and the first four bytes of a PNG signature; none is a
  // complete PNG.
  const std::vector<Bytes> Inputs = {{}, {'G', 'I', 'F', '8', '9', 'a'}, {0x89, 'P', 'N', 'G'}};
  for (const Bytes& In : Inputs) {
    TMemoryStream S = ToStream(In);
    try {
      LoadPngFromStream(Dst, S);
      ADD_FAILURE() << "input of " << In.size() << " bytes loaded";
    } catch (const EInvalidGraphic& E) {
      // rfind with position 0 returning 0 means the message starts with this prefix.
      EXPECT_EQ(std::string(E.what()).rfind("Cannot load PNG image: ", 0), 0u) << E.what();
    }
    // Before was built with the same FillPattern arguments as Dst, so this checks Dst was
    // untouched.
    EXPECT_TRUE(SameBitmaps(Dst, Before));
  }
}

// The PNG sits between 3 leading bytes and a 4-byte tail.
TEST(Png, ReadsFromTheStreamPositionAndStopsAfterIend) {
  TBitmap32 Src;
  FillPattern(Src, 4, 3, true);
  TMemoryStream Png;
  SavePngToStream(Src, Png);
  Bytes Data = {1, 2, 3};
  Bytes P = FromStream(Png);
  Data.insert(Data.end(), P.begin(), P.end());
  Data.insert(Data.end(), {'t', 'a', 'i', 'l'});
  TMemoryStream S = ToStream(Data);
  // Reading starts at offset 3, where the PNG signature begins.
  S.SetPosition(3);
  TBitmap32 Dst;
  LoadPngFromStream(Dst, S);
  EXPECT_TRUE(SameBitmaps(Dst, Src));
  // The reader must end right after IEND at 3 + P.size(), leaving the tail unread.
  EXPECT_EQ(S.Position(), int64_t(3 + P.size()));
}

// ---------------------------------------------------------------- every colour type and depth

// Sample grid [y][x][channel] at full precision, and the file rows built
// from it; the expected ARGB pixels are derived from the grid independently.
struct SampleGrid {
  int W = 0, H = 0, Channels = 0, Depth = 0;
  // Samples are kept at full precision, W*H*Channels entries in all.
  std::vector<uint16_t> V;
  // For W = 9 and 3 channels, sample (2,1,1) is at ((1*9+2)*3)+1 = 34.
  uint16_t& At(int X, int Y, int C) { return V[size_t((Y * W + X) * Channels + C)]; }
  uint16_t At(int X, int Y, int C) const { return V[size_t((Y * W + X) * Channels + C)]; }
};

Bytes PackRows(const SampleGrid& G, size_t RowBytes) {
  // Rows are zero-filled so sub-byte samples can be OR-ed in, and any unused low bits at a row's
  // end stay 0.
  Bytes Rows(RowBytes * size_t(G.H), 0);
  for (int Y = 0; Y < G.H; ++Y) {
    uint8_t* R = Rows.data() + size_t(Y) * RowBytes;
    // Bit restarts at 0 for each row, so every row begins on a byte boundary.
    size_t Bit = 0;
    for (int X = 0; X < G.W; ++X)
      for (int C = 0; C < G.Channels; ++C) {
        uint16_t V = G.At(X, Y, C);
        if (G.Depth == 16) {
          // 16-bit samples are written big-endian, high byte first.
          R[Bit / 8] = uint8_t(V >> 8);
          R[Bit / 8 + 1] = uint8_t(V);
        } else if (G.Depth == 8) {
          R[Bit / 8] = uint8_t(V);
        } else {
          // Sub-byte samples are packed from the most significant bit; at depth 2, the sample at
          // bit 0 shifts left by 6 and the one at bit 2 by 4.
          R[Bit / 8] |= uint8_t(V << (8 - G.Depth - Bit % 8));
        }
        Bit += size_t(G.Depth);
      }
  }
  return Rows;
}

uint8_t To8(uint16_t V, int Depth) {
  // 16-bit samples keep only their high byte.
  if (Depth == 16) return uint8_t(V >> 8);
  if (Depth == 8) return uint8_t(V);
  // Scales a sub-8-bit sample to 0..255; at depth 2, value 2 becomes 2*255/3 = 170, and at depth
  // 1, value 1 becomes 255.
  return uint8_t(V * 255 / ((1 << Depth) - 1));
}

struct TypeCase {
  int ColorType, Depth;
  bool Interlaced;
  bool Trns;  // colour key for 0/2, per-entry alpha for 3
};

std::string TypeCaseName(const ::testing::TestParamInfo<TypeCase>& I) {
  // Builds names such as type3_depth4_interlaced_trns.
  return "type" + std::to_string(I.param.ColorType) + "_depth" + std::to_string(I.param.Depth) +
         (I.param.Interlaced ? "_interlaced" : "") + (I.param.Trns ? "_trns" : "");
}

struct BuiltPng {
  // The encoded file bytes that the tests load.
  Bytes File;
  std::vector<TColor32> Expected;  // exact per-sample transparency
  int W = 0, H = 0;
  SampleGrid Grid;
  // The RawPng the file was encoded from; its key and palette feed the expected colours.
  RawPng Raw;
};

BuiltPng BuildTypeCase(const TypeCase& C) {
  BuiltPng B;
  B.W = 9;
  B.H = 5;
  RawPng& P = B.Raw;
  P.Width = B.W;
  P.Height = B.H;
  P.BitDepth = C.Depth;
  P.ColorType = C.ColorType;
  P.Interlaced = C.Interlaced;
  SampleGrid& G = B.Grid;
  G.W = B.W;
  G.H = B.H;
  G.Depth = C.Depth;
  // PNG colour types 0 (gray) and 3 (palette index) use one channel, 2 (RGB) three, 4 (gray+alpha)
  // two, and 6 (RGBA) four.
  G.Channels = C.ColorType == 0 || C.ColorType == 3 ? 1 : C.ColorType == 2 ? 3 : C.ColorType == 4 ? 2 : 4;
  G.V.resize(size_t(G.W * G.H * G.Channels));
  // The palette has 2^Depth entries, so every index the depth can hold names an entry; depth 4
  // gives 16.
  const int Npal = C.ColorType == 3 ? (1 << C.Depth) : 0;
  // MaxV is the largest sample value at this depth.
  const uint32_t MaxV = C.Depth == 16 ? 0xFFFF : (1u << C.Depth) - 1;
  for (int Y = 0; Y < G.H; ++Y)
    for (int X = 0; X < G.W; ++X)
      for (int Ch = 0; Ch < G.Channels; ++Ch) {
        // Deterministic mixing of position and channel, giving varied but repeatable samples.
        uint32_t H = uint32_t(X * 2654435761u) ^ uint32_t(Y * 40503u) ^ uint32_t(Ch * 9176u + 77u);
        H = (H ^ (H >> 13)) * 0x5bd1e995u;
        H ^= H >> 15;
        // Reducing modulo the palette size or MaxV+1 keeps every sample in range for its depth.
        G.At(X, Y, Ch) = uint16_t(C.ColorType == 3 ? H % uint32_t(Npal) : H % (MaxV + 1));
      }
  if (C.ColorType == 3) {
    for (int I = 0; I < Npal; ++I) {
      P.PaletteRGB.push_back(uint8_t(I * 7 + 3));
      P.PaletteRGB.push_back(uint8_t(255 - I * 3));
      P.PaletteRGB.push_back(uint8_t(I * 13));
    }
    if (C.Trns) {
      // Fewer alpha entries than palette entries: the rest are opaque.
      int N = Npal > 2 ? Npal - 1 : Npal;
      // Entry 0 is fully clear, entry 1 is 128, and later entries get I*51 in a byte; for I = 2
      // that is 102.
      for (int I = 0; I < N; ++I) P.Trans.push_back(uint8_t(I == 0 ? 0 : I == 1 ? 128 : (I * 51) & 0xFF));
      // Make sure the clear and the half-transparent entries are used.
      G.At(2, 1, 0) = 0;
      G.At(6, 3, 0) = 1;
    }
  } else if (C.Trns) {
    P.HasKey = true;
    // The key copies pixel (2,1)'s samples, so at least that pixel matches it.
    if (C.ColorType == 0) P.KeyGray = G.At(2, 1, 0);
    else {
      P.KeyR = G.At(2, 1, 0);
      P.KeyG = G.At(2, 1, 1);
      P.KeyB = G.At(2, 1, 2);
    }
    // A second keyed pixel.
    for (int Ch = 0; Ch < G.Channels; ++Ch) G.At(6, 3, Ch) = G.At(2, 1, Ch);
  }
  // Rows are packed to the size RawPng computes for this width and depth before EncodeRawPng
  // writes the file.
  P.Rows = PackRows(G, P.RowBytes());
  B.File = EncodeRawPng(P);

  // The expected colours come from the grid and RawPng alone, without the decoder.
  for (int Y = 0; Y < G.H; ++Y)
    for (int X = 0; X < G.W; ++X) {
      TColor32 E = 0;
      auto S = [&](int Ch) { return To8(G.At(X, Y, Ch), C.Depth); };
      switch (C.ColorType) {
        case 0: {
          // The key is compared at full sample precision, not after scaling to 8 bits.
          bool Key = P.HasKey && G.At(X, Y, 0) == P.KeyGray;
          E = Color32(S(0), S(0), S(0), Key ? 0 : 255);
          break;
        }
        case 2: {
          bool Key = P.HasKey && G.At(X, Y, 0) == P.KeyR && G.At(X, Y, 1) == P.KeyG && G.At(X, Y, 2) == P.KeyB;
          E = Color32(S(0), S(1), S(2), Key ? 0 : 255);
          break;
        }
        case 3: {
          int I = G.At(X, Y, 0);
          // Indexes with no tRNS entry are opaque.
          uint8_t A = size_t(I) < P.Trans.size() ? P.Trans[size_t(I)] : 255;
          E = Color32(P.PaletteRGB[size_t(3 * I)], P.PaletteRGB[size_t(3 * I + 1)], P.PaletteRGB[size_t(3 * I + 2)], A);
          break;
        }
        case 4: E = Color32(S(0), S(0), S(0), S(1)); break;
        case 6: E = Color32(S(0), S(1), S(2), S(3)); break;
      }
      B.Expected.push_back(E);
    }
  return B;
}

class PngColorTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PngColorTypes, LoadsAsStoredWithTransparencyAsAlpha) {
  BuiltPng B = BuildTypeCase(GetParam());
  TMemoryStream S = ToStream(B.File);
  TBitmap32 Bmp;
  LoadPngFromStream(Bmp, S);
  EXPECT_TRUE(SamePixels(Bmp, B.Expected, B.W, B.H));
  if (GetParam().Trns) {
    int Clear = 0;
    // Counts fully clear pixels, to confirm the case really produced transparency.
    for (TColor32 C : B.Expected) Clear += AlphaComponent(C) == 0;
    EXPECT_GE(Clear, 1) << "the case must exercise transparency";
  }
}

// TPngImage keeps the file's own colour type, depth and interlace, and PngToBitmap32 must then
// convert exactly as LoadPngFromStream does.
TEST_P(PngColorTypes, PngImageModelGivesTheSamePixels) {
  BuiltPng B = BuildTypeCase(GetParam());
  TMemoryStream S = ToStream(B.File);
  TPngImage Png;
  Png.LoadFromStream(S);
  EXPECT_EQ(Png.Header().ColorType, GetParam().ColorType);
  EXPECT_EQ(Png.Header().BitDepth, GetParam().Depth);
  EXPECT_EQ(Png.Header().InterlaceMethod, GetParam().Interlaced ? imAdam7 : imNone);
  TBitmap32 Bmp;
  PngToBitmap32(Png, Bmp);
  EXPECT_TRUE(SamePixels(Bmp, B.Expected, B.W, B.H));
}

// Loads, saves and reloads through TPngImage, then compares stored scanlines byte by byte over
// RowBytes and, where present, alpha scanlines over Width bytes.
TEST_P(PngColorTypes, PngImageSavesAndReloadsUnchanged) {
  BuiltPng B = BuildTypeCase(GetParam());
  TMemoryStream S = ToStream(B.File);
  TPngImage Png;
  Png.LoadFromStream(S);
  TMemoryStream Out;
  Png.SaveToStream(Out);
  Out.SetPosition(0);
  TPngImage Again;
  Again.LoadFromStream(Out);
  EXPECT_EQ(Again.Header().ColorType, Png.Header().ColorType);
  EXPECT_EQ(Again.Header().BitDepth, Png.Header().BitDepth);
  EXPECT_EQ(Again.Header().InterlaceMethod, Png.Header().InterlaceMethod);
  ASSERT_EQ(Again.RowBytes(), Png.RowBytes());
  for (int Y = 0; Y < Png.Height(); ++Y) {
    EXPECT_EQ(0, std::memcmp(Again.Scanline(Y), Png.Scanline(Y), size_t(Png.RowBytes()))) << "row " << Y;
    if (Png.AlphaScanline(Y)) {
      // If the first image has an alpha scanline, the reloaded one must too.
      ASSERT_NE(Again.AlphaScanline(Y), nullptr);
      EXPECT_EQ(0, std::memcmp(Again.AlphaScanline(Y), Png.AlphaScanline(Y), size_t(Png.Width())));
    }
  }
  // Palette, its alphas, the transparency mode and the key colour must all survive the round trip.
  EXPECT_EQ(Again.Palette(), Png.Palette());
  EXPECT_EQ(Again.PaletteAlpha(), Png.PaletteAlpha());
  EXPECT_EQ(Again.TransparencyMode(), Png.TransparencyMode());
  EXPECT_EQ(Again.TransparentColor(), Png.TransparentColor());
}

// Every depth PNG allows for each colour type is listed; tRNS cases appear only for types 0, 2 and
// 3, since 4 and 6 carry alpha channels.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, PngColorTypes,
    ::testing::Values(TypeCase{0, 1, false, false}, TypeCase{0, 2, false, false}, TypeCase{0, 4, false, false},
                      TypeCase{0, 8, false, false}, TypeCase{0, 16, false, false}, TypeCase{0, 1, true, true},
                      TypeCase{0, 2, false, true}, TypeCase{0, 4, true, true}, TypeCase{0, 8, false, true},
                      TypeCase{0, 16, true, true}, TypeCase{2, 8, false, false}, TypeCase{2, 16, false, false},
                      TypeCase{2, 8, true, true}, TypeCase{2, 16, false, true}, TypeCase{3, 1, false, false},
                      TypeCase{3, 2, true, false}, TypeCase{3, 4, false, false}, TypeCase{3, 8, false, false},
                      TypeCase{3, 1, false, true}, TypeCase{3, 2, false, true}, TypeCase{3, 4, true, true},
                      TypeCase{3, 8, false, true}, TypeCase{4, 8, false, false}, TypeCase{4, 16, true, false},
                      TypeCase{6, 8, false, false}, TypeCase{6, 16, false, false}, TypeCase{6, 8, true, false},
                      TypeCase{6, 16, true, false}),
    TypeCaseName);

TEST(Png, SixteenBitColourKeyMatchesAllSixteenBits) {
  // Two pixels share the key's high bytes; only the one equal in all 16 bits
  // is transparent.
  RawPng P;
  P.Width = 3;
  P.Height = 1;
  P.BitDepth = 16;
  P.ColorType = 2;
  P.HasKey = true;
  P.KeyR = 0x1234;
  P.KeyG = 0x5678;
  P.KeyB = 0x9ABC;
  // Each pixel is six bytes, with R, G and B as big-endian 16-bit values.
  P.Rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,   // the key
            0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC,   // low byte of red differs
            0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00};
  TMemoryStream S = ToStream(EncodeRawPng(P));
  TBitmap32 B;
  LoadPngFromStream(B, S);
  // Only the first pixel equals the key in all 48 bits and gets alpha 0. The second shares the
  // key's high bytes, so it shows the same 8-bit colour but stays opaque.
  EXPECT_TRUE(SamePixels(B, {0x0012569A, 0xFF12569A, 0xFFFF0080}, 3, 1));
}

TEST(Png, GammaChunkDoesNotChangePixels) {
  for (double Gamma : {0.45455, 1.0, 2.2}) {
    RawPng P;
    P.Width = 4;
    P.Height = 1;
    P.ColorType = 2;
    P.Gamma = Gamma;
    // Four pixels of three bytes each.
    P.Rows = {0, 0, 0, 64, 64, 64, 128, 129, 130, 255, 200, 10};
    TMemoryStream S = ToStream(EncodeRawPng(P));
    TBitmap32 B;
    LoadPngFromStream(B, S);
    // Each expected pixel is its input bytes with alpha FF, whatever the gamma value.
    EXPECT_TRUE(SamePixels(B, {0xFF000000, 0xFF404040, 0xFF808182, 0xFFFFC80A}, 4, 1)) << "gamma " << Gamma;
  }
}

TEST(Png, PaletteIndexBeyondPaletteDoesNotCrash) {
  // Index 3 in a palette of 2 entries: a damaged file; any colour will do,
  // but it must load without reading outside the palette.
  RawPng P;
  P.Width = 4;
  P.Height = 1;
  P.BitDepth = 2;
  P.ColorType = 3;
  // Two palette entries: red, then green.
  P.PaletteRGB = {255, 0, 0, 0, 255, 0};
  P.Rows = {0x1B};  // 0, 1, 2, 3
  TMemoryStream S = ToStream(EncodeRawPng(P));
  TBitmap32 B;
  try {
    LoadPngFromStream(B, S);
    ASSERT_EQ(B.Width(), 4);
    // The indexes inside the palette must still give their entries if the load succeeds.
    EXPECT_EQ(B.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(B.Pixel(1, 0), 0xFF00FF00u);
  } catch (const EInvalidGraphic&) {
    // Refusing the file is as good.
  }
  TPngImage Png;
  S.SetPosition(0);
  // TPngImage must accept the file even if the bitmap loader refused it.
  Png.LoadFromStream(S);
  EXPECT_EQ(Png.PixelColor32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Png.PixelColor32(3, 0), 0xFF000000u) << "entries beyond the palette read as black";
}

}  // namespace
}  // namespace yx::test
