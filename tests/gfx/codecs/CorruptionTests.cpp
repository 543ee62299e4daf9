// Damaged input: every reader either loads or raises EInvalidGraphic, never
// crashes, hangs or allocates without bound, and a failed load keeps the
// target as it was. Runs under the sanitizers as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>

#include "platform/gfx/codecs/Bmp.h"
#include "platform/gfx/codecs/Gif.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

using Loader = std::function<void(TBitmap32&, TStream&)>;

// One test input: the intact file plus the loader that must accept it.
struct Sample {
  std::string Name;
  Bytes File;
  Loader Load;
};

// Reads through the PNG model object and converts it afterwards, so the model's own parsing path
// is damaged too.
void LoadPngImage(TBitmap32& B, TStream& S) {
  TPngImage Png;
  Png.LoadFromStream(S);
  PngToBitmap32(Png, B);
}

std::vector<Sample> Samples() {
  std::vector<Sample> Out;
  TBitmap32 Pic;
  FillPattern(Pic, 12, 10, true);

  TMemoryStream Png;
  SavePngToStream(Pic, Png);
  // The same PNG bytes are fed to two loaders, so each path sees identical damage.
  Out.push_back({"png_rgba", FromStream(Png), LoadPngFromStream});
  Out.push_back({"png_rgba_model", FromStream(Png), LoadPngImage});

  RawPng P;
  P.Width = 11;
  P.Height = 7;
  P.BitDepth = 4;
  P.ColorType = 3;
  P.Interlaced = true;
  for (int I = 0; I < 16; ++I) P.PaletteRGB.insert(P.PaletteRGB.end(), {uint8_t(I * 16), uint8_t(I * 3), 200});
  // Only the first 3 of the 16 palette entries get alpha.
  P.Trans = {0, 128, 255};
  // At 4 bits every nibble is a valid index into the 16-entry palette.
  for (size_t I = 0; I < P.RowBytes() * 7; ++I) P.Rows.push_back(uint8_t(I * 37));
  Out.push_back({"png_palette_interlaced", EncodeRawPng(P), LoadPngFromStream});
  Out.push_back({"png_palette_interlaced_model", EncodeRawPng(P), LoadPngImage});

  RawPng G;
  G.Width = 5;
  G.Height = 6;
  G.BitDepth = 16;
  G.ColorType = 0;
  G.HasKey = true;
  G.KeyGray = 0x1234;
  for (size_t I = 0; I < G.RowBytes() * 6; ++I) G.Rows.push_back(uint8_t(I * 11));
  Out.push_back({"png_grey16_key", EncodeRawPng(G), LoadPngFromStream});

  TMemoryStream Jpeg;
  SaveJpegToStream(Pic, Jpeg, 80);
  Out.push_back({"jpeg_baseline", FromStream(Jpeg), LoadJpegFromStream});
  Bytes Rgb;
  // A 16x16 RGB picture, 768 bytes, encoded progressively.
  for (int I = 0; I < 16 * 16; ++I) Rgb.insert(Rgb.end(), {uint8_t(I), uint8_t(I * 3), uint8_t(255 - I)});
  Out.push_back({"jpeg_progressive", EncodeRawJpeg(16, 16, 3, Rgb, 85, true), LoadJpegFromStream});
  Bytes Cmyk;
  for (int I = 0; I < 8 * 8; ++I) Cmyk.insert(Cmyk.end(), {uint8_t(I * 4), 20, 200, uint8_t(255 - I)});
  Out.push_back({"jpeg_cmyk", EncodeRawJpeg(8, 8, 4, Cmyk, 90), LoadJpegFromStream});

  TMemoryStream Bmp;
  SaveBmpToStream(Pic, Bmp);
  Out.push_back({"bmp32", FromStream(Bmp), LoadBmpFromStream});
  {
    // 8-bit bottom-up with a 4-entry palette, made by hand.
    Bytes B(54 + 16 + 8 * 3, 0);
    B[0] = 'B';
    B[1] = 'M';
    B[2] = uint8_t(B.size());
    B[10] = 54 + 16;
    B[14] = 40;
    B[18] = 7;
    B[22] = 3;
    B[26] = 1;
    B[28] = 8;
    // ClrUsed 4 matches the 16 palette bytes, 4 entries of 4 bytes.
    B[46] = 4;
    for (int I = 0; I < 16; ++I) B[54 + size_t(I)] = uint8_t(I * 16);
    // I % 4 keeps every index inside the 4-entry palette, padding bytes included.
    for (int I = 0; I < 24; ++I) B[70 + size_t(I)] = uint8_t(I % 4);
    Out.push_back({"bmp8", B, LoadBmpFromStream});
  }

  GifFrame F;
  F.Left = 1;
  F.Top = 1;
  F.Width = 5;
  F.Height = 4;
  // I % 7 stays below the 7 colours passed to EncodeGif.
  for (int I = 0; I < 20; ++I) F.Indices.push_back(uint8_t(I % 7));
  F.Transparent = 2;
  GifFrame F2 = F;
  F2.Left = 0;
  F2.Top = 0;
  // The first frame at (1,1) sized 5x4 exactly reaches the 7x6 screen's lower right corner.
  Out.push_back({"gif", EncodeGif(7, 6, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF, 0, 0x123456}, {F, F2}),
                 LoadGifFromStream});
  Out.push_back({"any_png", FromStream(Png), LoadBitmap32FromStream});
  return Out;
}

// Loads Data into a bitmap holding a marker picture. Returns "" when the
// outcome is acceptable, else what went wrong.
std::string TryLoad(const Sample& S, const Bytes& Data) {
  // The marker pixel lets a failed load be checked for leaving the target untouched.
  TBitmap32 B(2, 2);
  B.SetPixel(1, 1, 0x12345678);
  TMemoryStream Str = ToStream(Data);
  try {
    S.Load(B, Str);
    return "";
  } catch (const EInvalidGraphic& E) {
    if (B.Width() != 2 || B.Height() != 2 || B.Pixel(1, 1) != 0x12345678) return "failed load changed the bitmap";
    const std::string Msg = E.what();
    // A raised error must say what failed, through the word "image" or "picture".
    if (Msg.find("image") == std::string::npos && Msg.find("picture") == std::string::npos)
      return "vague message: " + Msg;
    return "";
  } catch (const std::exception& E) {
    return std::string("unexpected exception: ") + E.what();
  }
}

TEST(CodecCorruption, SamplesAreValid) {
  for (const Sample& S : Samples()) {
    TBitmap32 B;
    TMemoryStream Str = ToStream(S.File);
    EXPECT_NO_THROW(S.Load(B, Str)) << S.Name;
    EXPECT_FALSE(B.Empty()) << S.Name;
  }
}

TEST(CodecCorruption, TruncatedFiles) {
  for (const Sample& S : Samples()) {
    const size_t N = S.File.size();
    // Gives about 150 cut lengths; a 3000-byte file is cut every 20 bytes, from 0 up to 2980.
    const size_t Step = std::max<size_t>(1, N / 150);
    int Raised = 0;
    for (size_t Len = 0; Len < N; Len += Step) {
      Bytes Cut(S.File.begin(), S.File.begin() + std::ptrdiff_t(Len));
      std::string Problem = TryLoad(S, Cut);
      EXPECT_EQ(Problem, "") << S.Name << " cut at " << Len;
      TBitmap32 B;
      // Each cut is loaded again into a fresh bitmap only to count how many are refused.
      TMemoryStream Str = ToStream(Cut);
      try {
        S.Load(B, Str);
      } catch (const EInvalidGraphic&) {
        ++Raised;
      }
    }
    // Most cuts lose pixel data, which must be reported.
    EXPECT_GT(Raised, int(N / Step) / 2) << S.Name;
  }
}

TEST(CodecCorruption, FlippedBytes) {
  // A fixed seed makes every run apply the same damage, so a failure can be reproduced.
  std::mt19937 Rng(20240611);
  for (const Sample& S : Samples()) {
    for (int K = 0; K < 300; ++K) {
      Bytes D = S.File;
      size_t At = Rng() % D.size();
      // XOR with 1 to 255 always changes the byte.
      uint8_t Xor = uint8_t(1 + Rng() % 255);
      D[At] ^= Xor;
      // The second write is a plain random byte, so it may leave that byte unchanged.
      if (K % 3 == 0) D[Rng() % D.size()] = uint8_t(Rng());  // sometimes a second hit
      std::string Problem = TryLoad(S, D);
      ASSERT_EQ(Problem, "") << S.Name << " byte " << At << " ^ " << int(Xor);
    }
  }
}

// Big-endian and little-endian writers for header fields.
void SetBE32(Bytes& B, size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I) B[At + size_t(I)] = uint8_t(V >> (24 - 8 * I));
}
void SetBE16(Bytes& B, size_t At, uint32_t V) {
  B[At] = uint8_t(V >> 8);
  B[At + 1] = uint8_t(V);
}
void SetLE(Bytes& B, size_t At, uint32_t V, int N) {
  for (int I = 0; I < N; ++I) B[At + size_t(I)] = uint8_t(V >> (8 * I));
}

struct Dims {
  uint32_t W, H;
};

void ExpectRaises(const Sample& S, const Bytes& D, const std::string& What) {
  TBitmap32 B(2, 2);
  TMemoryStream Str = ToStream(D);
  try {
    S.Load(B, Str);
    ADD_FAILURE() << S.Name << " " << What << " loaded as " << B.Width() << "x" << B.Height();
  } catch (const EInvalidGraphic&) {
    // The refused load must leave the 2x2 target in place.
    EXPECT_EQ(B.Width(), 2);
  } catch (const std::exception& E) {
    ADD_FAILURE() << S.Name << " " << What << ": " << E.what();
  }
}

// Sizes beyond the limits, and sizes within them that the little file
// cannot possibly fill (which must be refused before allocating).
TEST(CodecCorruption, HugeDimensionsAreRefused) {
  for (const Sample& S : Samples()) {
    // The last case gives a zero width; 16384x16384 and 20000x20000 fit a 32-bit size field yet
    // need hundreds of millions of pixels.
    std::vector<Dims> Cases = {{100000, 10}, {10, 40000}, {20000, 20000}, {16384, 16384}, {0, 10}};
    for (Dims C : Cases) {
      Bytes D = S.File;
      const std::string What = std::to_string(C.W) + "x" + std::to_string(C.H);
      if (S.Name.rfind("png", 0) == 0 || S.Name == "any_png") {
        // The IHDR width and height sit at 16 and 20, after the 8-byte signature and the chunk
        // length and type; the chunk CRC is rebuilt so only the size is wrong.
        SetBE32(D, 16, C.W);
        SetBE32(D, 20, C.H);
        FixPngChunkCrc(D, 8);
      } else if (S.Name.rfind("jpeg", 0) == 0) {
        if (C.W > 65535 || C.H > 65535) continue;  // not expressible
        size_t Sof = 0;
        // Finds the first SOF0, SOF1 or SOF2 marker after the 2-byte start marker; the height
        // follows at +5 and the width at +7, after the marker, the length and the precision byte.
        for (size_t I = 2; I + 9 < D.size(); ++I)
          if (D[I] == 0xFF && (D[I + 1] == 0xC0 || D[I + 1] == 0xC1 || D[I + 1] == 0xC2)) {
            Sof = I;
            break;
          }
        ASSERT_NE(Sof, 0u) << S.Name;
        SetBE16(D, Sof + 5, C.H);
        SetBE16(D, Sof + 7, C.W);
      } else if (S.Name.rfind("bmp", 0) == 0) {
        SetLE(D, 18, C.W, 4);
        // The height is stored negated, so the test also covers top-down files.
        SetLE(D, 22, C.H == 0 ? 0 : uint32_t(-int32_t(C.H)), 4);  // top-down too
        // The damaged bytes are written but not loaded: a 0xn BMP is a valid empty picture.
        if (C.W == 0 || C.H == 0) continue;  // 0 x n is an empty picture, not an error
      } else if (S.Name == "gif") {
        if (C.W > 65535 || C.H > 65535) continue;
        // Only the GIF logical screen size changes; the frames keep their own rectangles.
        SetLE(D, 6, C.W, 2);
        SetLE(D, 8, C.H, 2);
      }
      ExpectRaises(S, D, What);
    }
  }
}

TEST(CodecCorruption, BmpExtremeHeights) {
  // File stays empty because ExpectRaises uses only Name and Load.
  Sample S{"bmp", {}, LoadBmpFromStream};
  TBitmap32 Pic;
  FillPattern(Pic, 3, 3, false);
  TMemoryStream M;
  SaveBmpToStream(Pic, M);
  // INT_MIN cannot be negated in 32 bits, INT_MAX is bottom-up, and 0x80000001 is -INT_MAX, a
  // top-down height of INT_MAX.
  for (uint32_t H : {uint32_t(INT_MIN), uint32_t(INT_MAX), 0x80000001u}) {
    Bytes D = FromStream(M);
    SetLE(D, 22, H, 4);
    ExpectRaises(S, D, "height " + std::to_string(int32_t(H)));
  }
}

}  // namespace
}  // namespace yx::test
