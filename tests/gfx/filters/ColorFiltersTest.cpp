// Per-pixel colour operations checked by formula on tables of colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Filters.h"

using namespace yx;

namespace {

// Mixes opaque primaries, half and low alphas, a fully clear colour, and near-black and near-white
// values.
const TColor32 kColours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FF8040,
                             0x00123456, 0x01FEDCBA, 0xC0808080, 0x7F3F7FBF, 0xFF010203, 0x40FFFF00};
constexpr int kCount = int(sizeof(kColours) / sizeof(kColours[0]));

// A 4-row picture repeating the table, so whole-picture loops are covered.
void FillTable(TBitmap32& b) {
  // The picture is kCount wide and 4 high, and each row is the table shifted by one. TableAt
  // recomputes the same (x + y) % kCount colour for the checks.
  b.SetSize(kCount, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kCount; ++x) b.SetPixel(x, y, kColours[(x + y) % kCount]);
}

TColor32 TableAt(int x, int y) { return kColours[(x + y) % kCount]; }

void FillRandom(TBitmap32& b, int W, int H, uint32_t seed) {
  b.SetSize(W, H);
  for (int i = 0; i < W * H; ++i) {
    // A linear congruential step followed by an xor-shift, writing W*H raw pixels through Bits().
    seed = seed * 1664525u + 1013904223u;
    b.Bits()[i] = seed ^ (seed >> 13);
  }
}

TEST(ColorToGrayscale, UsesIntensityAndKeepsOrReplacesAlpha) {
  for (bool keep : {true, false}) {
    TBitmap32 src, dst;
    FillTable(src);
    ColorToGrayscale(dst, src, keep);
    ASSERT_EQ(dst.Width(), src.Width());
    ASSERT_EQ(dst.Height(), src.Height());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < kCount; ++x) {
        TColor32 c = TableAt(x, y);
        // Weights 61, 174 and 21 sum to 256, so >>8 yields 0..255; pure red 0xFFFF0000 gives
        // 255*61 >> 8 = 60.
        uint32_t g = uint32_t((RedComponent(c) * 61 + GreenComponent(c) * 174 + BlueComponent(c) * 21) >> 8);
        // keep carries the source alpha through; otherwise alpha is forced to 255.
        uint32_t a = keep ? (c >> 24) : 255;
        EXPECT_EQ(dst.Pixel(x, y), (a << 24) | (g << 16) | (g << 8) | g) << std::hex << c;
        EXPECT_EQ(src.Pixel(x, y), c) << "source untouched";
      }
  }
  // Fixed points: white stays white, black stays black.
  TBitmap32 b(2, 1);
  b.SetPixel(0, 0, 0xFFFFFFFF);
  b.SetPixel(1, 0, 0xFF000000);
  // Source and destination are the same bitmap here.
  ColorToGrayscale(b, b);
  EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFFFFu) << "the weights sum to 256";
  EXPECT_EQ(b.Pixel(1, 0), 0xFF000000u);
}

TEST(ColorToGrayscale, InPlaceEqualsIntoAnotherPicture) {
  TBitmap32 a, b, out;
  FillRandom(a, 13, 7, 3);
  b.Assign(a);
  // Results must be identical whether written into another bitmap or in place.
  ColorToGrayscale(out, a);
  ColorToGrayscale(b, b);
  ASSERT_EQ(out.Width(), 13);
  EXPECT_TRUE(std::equal(out.Bits(), out.Bits() + 13 * 7, b.Bits()));
  // A destination of another size takes the source's size.
  TBitmap32 small(2, 2);
  // The 2x2 destination is resized to the source's 13x7.
  ColorToGrayscale(small, a);
  EXPECT_EQ(small.Width(), 13);
  EXPECT_EQ(small.Height(), 7);
}

TEST(Invert, InvertsColourKeepsAlphaAndIsAnInvolution) {
  TBitmap32 src, dst;
  FillTable(src);
  Invert(dst, src);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kCount; ++x) {
      TColor32 c = TableAt(x, y);
      TColor32 want = Color32(uint8_t(255 - RedComponent(c)), uint8_t(255 - GreenComponent(c)),
                              uint8_t(255 - BlueComponent(c)), AlphaComponent(c));
      EXPECT_EQ(dst.Pixel(x, y), want);
    }
  // Inverting the colour of the inverted picture in place restores the source exactly, alpha
  // included.
  InvertRGB(dst, dst);
  EXPECT_TRUE(std::equal(dst.Bits(), dst.Bits() + kCount * 4, src.Bits()));
}

TEST(ScaleAlpha, ScalesAlphaByTheFormula) {
  for (int s : {0, 1, 64, 128, 200, 254, 255}) {
    TBitmap32 b;
    FillTable(b);
    ScaleAlpha(b, uint8_t(s));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < kCount; ++x) {
        TColor32 c = TableAt(x, y);
        // Alpha becomes alpha*s/255 rounded, with the colour bits untouched; alpha 128 at s = 128
        // gives 64.25, so 64.
        uint32_t a = uint32_t(std::lround((c >> 24) * s / 255.0));
        EXPECT_EQ(b.Pixel(x, y), (c & 0x00FFFFFFu) | (a << 24)) << std::hex << c << std::dec << " * " << s;
      }
  }
}

TEST(SetAlphaChannel, ReplacesAlphaOnly) {
  for (int a : {0, 77, 255}) {
    TBitmap32 b;
    FillTable(b);
    // FillAlpha sets every alpha byte to a and leaves the colour bits unchanged.
    FillAlpha(b, uint8_t(a));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < kCount; ++x)
        EXPECT_EQ(b.Pixel(x, y), (TableAt(x, y) & 0x00FFFFFFu) | (uint32_t(a) << 24));
  }
}

TEST(ApplyColorMatrix, IdentityIsExactlyTheIdentity) {
  TBitmap32 b, orig;
  FillRandom(b, 37, 11, 9);
  orig.Assign(b);
  float M[5][5];
  ColorMatrixIdentity(M);
  // Random pixels with all alpha values must come back bit-exact through the identity matrix.
  ApplyColorMatrix(b, M);
  EXPECT_TRUE(std::equal(b.Bits(), b.Bits() + 37 * 11, orig.Bits()));
}

// out[j] = sum_i in[i] * M[i][j] + M[4][j] on 0..1, clamped, rounded.
TColor32 MatrixFormula(TColor32 c, const float M[5][5]) {
  double in[4] = {RedComponent(c) / 255.0, GreenComponent(c) / 255.0, BlueComponent(c) / 255.0,
                  AlphaComponent(c) / 255.0};
  uint32_t out[4];
  for (int j = 0; j < 4; ++j) {
    double v = M[4][j];
    for (int i = 0; i < 4; ++i) v += in[i] * M[i][j];
    // Each result is clamped to 0..1, then scaled and rounded to a byte.
    out[j] = uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  }
  // The result is packed as ARGB to match the bitmap's pixel layout.
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

TEST(ApplyColorMatrix, MatchesTheRowVectorFormula) {
  float swapRB[5][5], offset[5][5], mix[5][5], grey[5][5], fade[5][5];
  ColorMatrixIdentity(swapRB);
  swapRB[0][0] = swapRB[2][2] = 0;
  swapRB[0][2] = swapRB[2][0] = 1;  // red in -> blue out, blue in -> red out
  ColorMatrixIdentity(offset);
  offset[4][0] = 0.5f;    // red + 0.5 (clamps)
  offset[4][3] = -0.25f;  // alpha - 0.25 (clamps at 0)
  const float mixRows[5][5] = {{0.3f, 0.2f, 0.1f, 0, 0},
                               {0.5f, 0.6f, 0.2f, 0, 0},
                               {0.2f, 0.2f, 0.7f, 0, 0},
                               {0, 0, 0, 0.9f, 0},
                               {0.02f, -0.03f, 0, 0.05f, 1}};
  // The constant rows are copied into the writable mix matrix.
  std::copy(&mixRows[0][0], &mixRows[0][0] + 25, &mix[0][0]);
  ColorMatrixGrayscale(grey);
  // Scales alpha by 0.5 and leaves the colour channels as they are.
  ColorMatrixScale(fade, 1, 1, 1, 0.5f);
  // Pointers to rows of five floats, so each matrix passes as M.
  const float (*mats[])[5] = {swapRB, offset, mix, grey, fade};
  for (auto M : mats) {
    TBitmap32 b;
    FillTable(b);
    ApplyColorMatrix(b, M);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < kCount; ++x) {
        TColor32 want = MatrixFormula(TableAt(x, y), M), got = b.Pixel(x, y);
        // Checks each byte, at shifts 0, 8, 16 and 24, for a difference of at most 1 from the
        // formula.
        for (int s = 0; s < 32; s += 8)
          EXPECT_LE(std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)), 1)
              << std::hex << TableAt(x, y) << " got " << got << " want " << want;
      }
  }
  // Channel swap is exact.
  TBitmap32 b(1, 1);
  b.SetPixel(0, 0, 0x80102030);
  ApplyColorMatrix(b, swapRB);
  // Red 0x10 and blue 0x30 trade places; alpha and green are kept.
  EXPECT_EQ(b.Pixel(0, 0), 0x80302010u);
  // The grey matrix agrees with ColorToGrayscale within rounding.
  TBitmap32 g1, g2;
  FillRandom(g1, 16, 16, 4);
  ColorToGrayscale(g2, g1);
  ApplyColorMatrix(g1, grey);
  // 16*16 = 256 pixels; only the blue byte is compared.
  for (int i = 0; i < 256; ++i)
    EXPECT_LE(std::abs(int(g1.Bits()[i] & 0xFF) - int(g2.Bits()[i] & 0xFF)), 1) << i;
}

TEST(AdjustHSL, ShiftsByTheByteScaleFormula) {
  struct Case {
    int H, S, L;
  };
  const Case cases[] = {{40, 0, 0}, {-300, 0, 0}, {0, -60, 0}, {0, 80, 10}, {0, 0, 300}, {128, -255, -20}};
  for (const Case& c : cases) {
    TBitmap32 b;
    FillTable(b);
    AdjustHSL(b, c.H, c.S, c.L);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < kCount; ++x) {
        TColor32 in = TableAt(x, y);
        TColor32 want = in;
        // Pixels with alpha 0 are expected unchanged.
        if (in >> 24) {
          uint8_t h, s, l;
          RGBtoHSL(in, h, s, l);
          // Hue wraps modulo 256 even for negative deltas: h = 10 with -300 gives -290 % 256 =
          // -34, plus 256 gives 222. Saturation and lightness are clamped to 0..255.
          want = HSLtoRGB(((h + c.H) % 256 + 256) % 256, std::clamp(s + c.S, 0, 255), std::clamp(l + c.L, 0, 255),
                          int(in >> 24));
        }
        EXPECT_EQ(b.Pixel(x, y), want) << std::hex << in << std::dec << " by " << c.H << "," << c.S << "," << c.L;
      }
  }
  // Zero deltas leave the picture alone (no round trip through HSL).
  TBitmap32 b, orig;
  FillRandom(b, 9, 9, 12);
  orig.Assign(b);
  AdjustHSL(b, 0, 0, 0);
  EXPECT_TRUE(std::equal(b.Bits(), b.Bits() + 81, orig.Bits()));
  // Full lightness gives white, with alpha kept.
  b.Clear(0x80336699);
  // Lightness clamps at 255, which gives white.
  AdjustHSL(b, 0, 0, 255);
  EXPECT_EQ(b.Pixel(3, 3), 0x80FFFFFFu);
}

TEST(ColorFilters, EmptyPicturesAreLeftAlone) {
  TBitmap32 e, d;
  float M[5][5];
  ColorMatrixIdentity(M);
  // Converting from an empty source must leave the empty destination empty.
  ColorToGrayscale(d, e);
  Invert(d, e);
  ScaleAlpha(e, 3);
  SetAlphaChannel(e, 3);
  ApplyColorMatrix(e, M);
  AdjustHSL(e, 10, 10, 10);
  EXPECT_TRUE(e.Empty());
  EXPECT_TRUE(d.Empty());
}

}  // namespace
