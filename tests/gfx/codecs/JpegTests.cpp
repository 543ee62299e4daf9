// JPEG reading and writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/codecs/Jpeg.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

// Largest channel difference and mean absolute difference of the colours.
struct ColourError {
  int Max = 0;
  double Mean = 0;
};

// Walks A's size, so B must be at least as large; shifts 0, 8 and 16 pick the blue, green and red
// bytes and skip alpha in the top byte.
ColourError Compare(const TBitmap32& A, const TBitmap32& B) {
  ColourError E;
  long Sum = 0;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X) {
      TColor32 P = A.Pixel(X, Y), Q = B.Pixel(X, Y);
      for (int S : {0, 8, 16}) {
        int D = std::abs(int((P >> S) & 0xFF) - int((Q >> S) & 0xFF));
        E.Max = std::max(E.Max, D);
        Sum += D;
      }
    }
  // The mean is taken over three channels per pixel, e.g. 48 x 32 pixels give 4608 differences.
  E.Mean = double(Sum) / (3.0 * A.Width() * A.Height());
  return E;
}

// A smooth picture: JPEG's natural material.
void FillSmooth(TBitmap32& B, int W, int H, uint8_t Alpha) {
  // Divides by W - 1 and H - 1, so W and H must both be at least 2; red and green run from 0 to
  // 255 across the picture.
  B.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      B.SetPixel(X, Y, Color32(uint8_t(X * 255 / (W - 1)), uint8_t(Y * 255 / (H - 1)), uint8_t(128 + (X - Y) / 2),
                               Alpha));
}

// Upper bounds that the round trip at Quality must stay under: the largest channel difference and
// the mean difference.
struct QualityCase {
  int Quality;
  int MaxError;
  double MeanError;
};

class JpegRoundTrip : public ::testing::TestWithParam<QualityCase> {};

TEST_P(JpegRoundTrip, ColoursWithinToleranceAlphaOpaque) {
  TBitmap32 Src;
  // Alpha 0 on purpose: writing ignores it and reading makes every pixel opaque.
  FillSmooth(Src, 48, 32, 0);
  TMemoryStream S;
  SaveJpegToStream(Src, S, GetParam().Quality);
  // More than two bytes must be written so that the first two can be read as the FF D8
  // start-of-image marker.
  ASSERT_GT(S.Size(), 2);
  EXPECT_EQ(S.Memory()[0], 0xFF);
  EXPECT_EQ(S.Memory()[1], 0xD8);
  S.SetPosition(0);
  TBitmap32 Dst;
  LoadJpegFromStream(Dst, S);
  ASSERT_EQ(Dst.Width(), 48);
  ASSERT_EQ(Dst.Height(), 32);
  ColourError E = Compare(Dst, Src);
  EXPECT_LE(E.Max, GetParam().MaxError);
  EXPECT_LE(E.Mean, GetParam().MeanError);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 48; ++X) ASSERT_EQ(AlphaComponent(Dst.Pixel(X, Y)), 255) << X << "," << Y;
  // After decoding, the stream sits at its end, with nothing left unread past the end marker.
  EXPECT_EQ(S.Position(), S.Size()) << "reading stops after the end marker";
}

// The tolerances widen as quality drops, from 6 at quality 100 to 40 at quality 50.
INSTANTIATE_TEST_SUITE_P(Qualities, JpegRoundTrip,
                         ::testing::Values(QualityCase{100, 6, 1.0}, QualityCase{90, 16, 2.5},
                                           QualityCase{50, 40, 5.0}));

TEST(Jpeg, LowerQualityGivesSmallerFile) {
  TBitmap32 Src;
  FillPattern(Src, 40, 40, false);
  TMemoryStream Q95, Q20, Clamped;
  SaveJpegToStream(Src, Q95, 95);
  SaveJpegToStream(Src, Q20, 20);
  SaveJpegToStream(Src, Clamped, 500);
  EXPECT_LT(Q20.Size(), Q95.Size());
  TMemoryStream Q100;
  SaveJpegToStream(Src, Q100, 100);
  // A quality of 500 gives exactly the size of quality 100.
  EXPECT_EQ(Clamped.Size(), Q100.Size()) << "quality is clamped to 100";
}

TEST(Jpeg, GreyscaleLoadsAsGrey) {
  const int W = 16, H = 8;
  Bytes Px(W * H);
  // One grey byte per pixel: each row ramps by 16 per column, from 0 to 240.
  for (int I = 0; I < W * H; ++I) Px[size_t(I)] = uint8_t((I % W) * 16);
  TMemoryStream S = ToStream(EncodeRawJpeg(W, H, 1, Px, 100));
  TBitmap32 B;
  LoadJpegFromStream(B, S);
  ASSERT_EQ(B.Width(), W);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      TColor32 C = B.Pixel(X, Y);
      EXPECT_EQ(RedComponent(C), GreenComponent(C));
      EXPECT_EQ(RedComponent(C), BlueComponent(C));
      // A tolerance of 4 covers JPEG rounding on the smooth ramp.
      EXPECT_NEAR(RedComponent(C), X * 16, 4);
      EXPECT_EQ(AlphaComponent(C), 255);
    }
}

TEST(Jpeg, AdobeCmykIsInvertedInk) {
  // Four solid 8x8 blocks. Adobe files store 255 - ink: these are the inks
  // (C, M, Y, K) of red, green, 50% grey (by K) and white.
  struct Ink {
    uint8_t C, M, Y, K;
    TColor32 Expected;
  };
  // Grey uses K = 128 alone, so 255 * (255 - 128) / 255 = 127, hence 0x7F in each channel.
  const Ink Inks[4] = {{0, 255, 255, 0, 0xFFFF0000},
                       {255, 0, 255, 0, 0xFF00FF00},
                       {0, 0, 0, 128, 0xFF7F7F7F},
                       {0, 0, 0, 0, 0xFFFFFFFF}};
  const int W = 32, H = 8;
  Bytes Px(W * H * 4);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const Ink& I = Inks[X / 8];
      uint8_t* P = Px.data() + (Y * W + X) * 4;
      // The encoder is fed 255 - ink, the inverted form the comment above describes.
      P[0] = uint8_t(255 - I.C);
      P[1] = uint8_t(255 - I.M);
      P[2] = uint8_t(255 - I.Y);
      P[3] = uint8_t(255 - I.K);
    }
  Bytes File = EncodeRawJpeg(W, H, 4, Px, 100);
  const Bytes Adobe = {'A', 'd', 'o', 'b', 'e'};
  // Without the Adobe marker the inverted values would not be read as Adobe CMYK, and the test
  // would check something else.
  ASSERT_NE(std::search(File.begin(), File.end(), Adobe.begin(), Adobe.end()), File.end())
      << "the test file must carry the Adobe marker";
  TMemoryStream S = ToStream(File);
  TBitmap32 B;
  LoadJpegFromStream(B, S);
  ASSERT_EQ(B.Width(), W);
  for (int K = 0; K < 4; ++K) {
    // Sampling at the block centre, column K*8+4 and row 4, keeps away from the edges where
    // neighbouring blocks blend.
    TColor32 C = B.Pixel(K * 8 + 4, 4);
    TColor32 E = Inks[K].Expected;
    EXPECT_EQ(AlphaComponent(C), 255);
    EXPECT_NEAR(RedComponent(C), RedComponent(E), 3) << "block " << K;
    EXPECT_NEAR(GreenComponent(C), GreenComponent(E), 3) << "block " << K;
    EXPECT_NEAR(BlueComponent(C), BlueComponent(E), 3) << "block " << K;
  }
}

TEST(Jpeg, ProgressiveFilesLoad) {
  TBitmap32 Src;
  FillSmooth(Src, 24, 20, 255);
  Bytes Rgb;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 24; ++X) {
      TColor32 C = Src.Pixel(X, Y);
      // Packs each pixel as R, G, B bytes for the three-component raw encoder.
      Rgb.insert(Rgb.end(), {RedComponent(C), GreenComponent(C), BlueComponent(C)});
    }
  TMemoryStream S = ToStream(EncodeRawJpeg(24, 20, 3, Rgb, 95, true));
  TBitmap32 B;
  LoadJpegFromStream(B, S);
  ASSERT_EQ(B.Width(), 24);
  EXPECT_LE(Compare(B, Src).Max, 12);
}

TEST(Jpeg, TruncatedFileRaisesButMissingEndMarkerLoads) {
  TBitmap32 Src;
  FillSmooth(Src, 32, 32, 255);
  TMemoryStream S;
  SaveJpegToStream(Src, S, 90);
  Bytes File = FromStream(S);
  ASSERT_EQ(File[File.size() - 2], 0xFF);
  ASSERT_EQ(File[File.size() - 1], 0xD9);

  // Dropping only the trailing FF D9 end marker still loads, with a colour error no larger than at
  // quality 90.
  Bytes NoEoi(File.begin(), File.end() - 2);
  TMemoryStream A = ToStream(NoEoi);
  TBitmap32 B;
  LoadJpegFromStream(B, A);
  EXPECT_EQ(B.Width(), 32);
  EXPECT_LE(Compare(B, Src).Max, 16);

  TBitmap32 Keep;
  FillPattern(Keep, 2, 2, true);
  const TColor32 Marker = Keep.Pixel(1, 1);
  // Every cut ends inside the data or the headers; a cut at 2 leaves only the start-of-image
  // marker.
  for (size_t Cut : {File.size() / 2, File.size() * 3 / 4, size_t(20), size_t(2)}) {
    TMemoryStream T = ToStream(Bytes(File.begin(), File.begin() + std::ptrdiff_t(Cut)));
    try {
      LoadJpegFromStream(Keep, T);
      ADD_FAILURE() << "cut at " << Cut << " loaded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(std::string(E.what()).find("JPEG"), std::string::npos) << E.what();
    }
    // A failed load must leave the 2x2 target unchanged, both in size and in pixels.
    EXPECT_EQ(Keep.Width(), 2);
    EXPECT_EQ(Keep.Pixel(1, 1), Marker);
  }
}

TEST(Jpeg, GarbageAndEmptyInputRaise) {
  for (const Bytes& In : {Bytes{}, Bytes{0xFF, 0xD8}, Bytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'},
                          Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0xFF, 0xD9}}) {
    TMemoryStream S = ToStream(In);
    TBitmap32 B;
    EXPECT_THROW(LoadJpegFromStream(B, S), EInvalidGraphic) << In.size() << " bytes";
  }
}

TEST(Jpeg, SaveEmptyRaisesAndFilesNameThemselves) {
  TBitmap32 Empty;
  TMemoryStream S;
  // A default-constructed bitmap has no pixels, and saving it must raise.
  EXPECT_THROW(SaveJpegToStream(Empty, S), EInvalidGraphic);

  TBitmap32 Src;
  FillSmooth(Src, 16, 16, 255);
  const std::string Path = TempPath("photo.jpg");
  SaveJpegToFile(Src, Utf8ToUtf16(Path));
  TBitmap32 B;
  LoadJpegFromFile(B, Utf8ToUtf16(Path));
  EXPECT_EQ(B.Width(), 16);
  EXPECT_LE(Compare(B, Src).Max, 16);
  // Cutting the file to 40 bytes leaves only part of the headers.
  std::filesystem::resize_file(Path, 40);
  try {
    LoadJpegFromFile(B, Utf8ToUtf16(Path));
    FAIL() << "a truncated file must raise";
  } catch (const EInvalidGraphic& E) {
    // File errors include the path in their message.
    EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
  }
  std::filesystem::remove(Path);
}

}  // namespace
}  // namespace yx::test
