// Anti-aliased lines (integer and fractional end points) and the fractional
// point. Drawing white with alpha A onto transparent black in blend mode
// leaves each pixel's alpha equal to the weight it received, so the tests
// read weights straight from the alpha channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "platform/gfx/Bitmap32.h"
#include "tests/support/Golden.h"

using namespace yx;

namespace {

uint32_t Weight(const TBitmap32& b, int x, int y) { return b.Pixel(x, y) >> 24; }

uint64_t TotalWeight(const TBitmap32& b) {
  uint64_t s = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) s += Weight(b, x, y);
  return s;
}

bool SameImage(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

struct Rng {
  uint32_t s;
  int Int(int lo, int hi) {
    s = s * 1664525u + 1013904223u;
    return lo + int((s >> 8) % uint32_t(hi - lo + 1));
  }
  // Multiples of 1/8 keep the test's own arithmetic exact.
  float Coord(int lo, int hi) { return float(Int(lo * 8, hi * 8)) / 8.0f; }
};

// Checks one step of an x-major line (or y-major with Swap): the column at
// `major` holds exactly the pixels floor(t) and floor(t)+1 around the exact
// position t, with weights adding up to A and the upper one within 1/2 of
// A * fraction.
void CheckColumn(const TBitmap32& b, int major, double t, uint32_t A, bool xMajor, const std::string& what) {
  int lo = int(std::floor(t));
  double frac = t - lo;
  auto w = [&](int minor) { return xMajor ? Weight(b, major, minor) : Weight(b, minor, major); };
  int extent = xMajor ? b.Height() : b.Width();
  uint32_t sum = 0;
  for (int m = 0; m < extent; ++m) {
    if (m == lo || m == lo + 1) continue;
    ASSERT_EQ(w(m), 0u) << what << ": stray weight at major " << major << " minor " << m;
  }
  sum = w(lo) + w(lo + 1);
  EXPECT_EQ(sum, A) << what << " at major " << major;
  EXPECT_LE(std::fabs(double(w(lo + 1)) - A * frac), 0.5 + 1e-6) << what << " at major " << major;
}

TEST(LineA, WeightsFollowTheExactPositionInEveryDirection) {
  Rng rng{5};
  for (int k = 0; k < 200; ++k) {
    int x1 = rng.Int(1, 30), y1 = rng.Int(1, 30), x2 = rng.Int(1, 30), y2 = rng.Int(1, 30);
    if (x1 == x2 && y1 == y2) continue;
    uint32_t A = k % 3 == 0 ? 255 : uint32_t(rng.Int(1, 254));
    bool L = k % 2 == 0;
    TBitmap32 b(32, 32);
    b.Clear(0);
    b.LineA(x1, y1, x2, y2, SetAlpha(clWhite32, uint8_t(A)), L);
    int dx = x2 - x1, dy = y2 - y1;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    int n = xMajor ? std::abs(dx) : std::abs(dy);
    std::string what = std::to_string(x1) + "," + std::to_string(y1) + " -> " + std::to_string(x2) + "," +
                       std::to_string(y2);
    for (int i = 0; i < n + (L ? 1 : 0); ++i) {
      int major = (xMajor ? x1 : y1) + i * ((xMajor ? dx : dy) > 0 ? 1 : -1);
      double t = (xMajor ? y1 : x1) + double(i) * (xMajor ? dy : dx) / n;
      CheckColumn(b, major, t, A, xMajor, what);
    }
    // Columns beyond the walk stay empty: total weight is A per step.
    EXPECT_EQ(TotalWeight(b), uint64_t(A) * uint64_t(n + (L ? 1 : 0))) << what;
  }
}

TEST(LineA, HandComputedWeights) {
  TBitmap32 b(8, 4);
  b.Clear(0);
  b.LineA(0, 0, 4, 1, clWhite32, true);
  // Position y = i/4: 0, .25, .5, .75, 1.
  const std::map<std::pair<int, int>, uint32_t> want = {
      {{0, 0}, 255}, {{1, 0}, 191}, {{1, 1}, 64}, {{2, 0}, 127},
      {{2, 1}, 128}, {{3, 0}, 64},  {{3, 1}, 191}, {{4, 1}, 255},
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      auto it = want.find({x, y});
      EXPECT_EQ(Weight(b, x, y), it == want.end() ? 0u : it->second) << x << "," << y;
    }
}

TEST(LineA, ReverseDirectionGivesTheSameImage) {
  Rng rng{11};
  for (int k = 0; k < 200; ++k) {
    int x1 = rng.Int(0, 23), y1 = rng.Int(0, 23), x2 = rng.Int(0, 23), y2 = rng.Int(0, 23);
    TColor32 c = Color32(uint8_t(rng.Int(0, 255)), 90, 200, uint8_t(rng.Int(1, 255)));
    TBitmap32 a(24, 24), r(24, 24);
    a.Clear(0xFF336699);
    r.Clear(0xFF336699);
    a.LineA(x1, y1, x2, y2, c, true);
    r.LineA(x2, y2, x1, y1, c, true);
    ASSERT_TRUE(SameImage(a, r)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

TEST(LineA, AxisAndDiagonalLinesAreSolid) {
  // No fractional positions: every pixel gets the whole colour, the same
  // as a blended aliased line.
  const int lines[][4] = {{1, 3, 9, 3}, {9, 3, 1, 3}, {4, 0, 4, 9}, {0, 0, 9, 9}, {9, 0, 0, 9}};
  for (auto& l : lines) {
    for (bool L : {false, true}) {
      TBitmap32 a(10, 10), t(10, 10);
      a.Clear(0xFF202020);
      t.Clear(0xFF202020);
      a.LineA(l[0], l[1], l[2], l[3], 0xC0F08040, L);
      t.LineT(l[0], l[1], l[2], l[3], 0xC0F08040, L);
      EXPECT_TRUE(SameImage(a, t)) << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
    }
  }
}

TEST(LineA, EndPointRules) {
  TBitmap32 b(10, 10);
  b.Clear(0);
  b.LineA(2, 2, 2, 2, clWhite32, false);
  EXPECT_EQ(TotalWeight(b), 0u);
  b.LineA(2, 2, 2, 2, 0x80FFFFFF, true);
  EXPECT_EQ(Weight(b, 2, 2), 0x80u);
  EXPECT_EQ(TotalWeight(b), 0x80u);
  b.Clear(0);
  b.LineA(1, 1, 8, 4, clWhite32, false);
  EXPECT_EQ(Weight(b, 1, 1), 255u);
  EXPECT_EQ(Weight(b, 8, 4), 0u);
  b.LineA(1, 1, 8, 4, clWhite32, true);
  EXPECT_EQ(Weight(b, 8, 4), 255u);
}

TEST(LineA, CombineModeApplies) {
  // Merge over a transparent background keeps the line's colour; blend
  // mixes it with the background's colour.
  TBitmap32 b(10, 3);
  b.Clear(0x00000000);
  b.SetCombineMode(cmMerge);
  b.LineA(0, 1, 9, 1, 0x80FF0000, true);
  EXPECT_EQ(b.Pixel(4, 1), 0x80FF0000u);
  b.Clear(0x00000000);
  b.SetCombineMode(cmBlend);
  b.LineA(0, 1, 9, 1, 0x80FF0000, true);
  EXPECT_EQ(b.Pixel(4, 1), BlendReg(0x80FF0000, 0));
}

// Draws with ClipRect covering the whole picture and with a smaller one:
// inside the smaller clip both must agree exactly, outside it nothing may
// change. Same picture size, so the arithmetic is identical.
template <class Draw>
void CheckClipped(Draw draw, uint32_t seed) {
  const TRect clips[] = {TRect(5, 7, 27, 25), TRect(10, 0, 11, 32), TRect(0, 31, 32, 32), TRect(3, 3, 29, 29)};
  Rng rng{seed};
  for (int k = 0; k < 300; ++k) {
    const TRect& clip = clips[k % 4];
    TBitmap32 full(32, 32), part(32, 32);
    full.Clear(0xFF405060);
    part.Clear(0xFF405060);
    part.SetClipRect(clip);
    bool L = k % 2 == 1;
    draw(full, part, rng, L);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        TColor32 want = PtInRect(clip, {x, y}) ? full.Pixel(x, y) : 0xFF405060u;
        ASSERT_EQ(part.Pixel(x, y), want) << "case " << k << " at " << x << "," << y;
      }
  }
}

TEST(LineAS, ClippingKeepsThePixelsOfTheUnclippedLine) {
  CheckClipped(
      [](TBitmap32& full, TBitmap32& part, Rng& rng, bool L) {
        int x1 = rng.Int(-40, 70), y1 = rng.Int(-40, 70), x2 = rng.Int(-40, 70), y2 = rng.Int(-40, 70);
        full.LineAS(x1, y1, x2, y2, 0xC0FFE0A0, L);
        part.LineAS(x1, y1, x2, y2, 0xC0FFE0A0, L);
      },
      21);
}

TEST(LineFS, ClippingKeepsThePixelsOfTheUnclippedLine) {
  CheckClipped(
      [](TBitmap32& full, TBitmap32& part, Rng& rng, bool L) {
        float x1 = rng.Coord(-40, 70), y1 = rng.Coord(-40, 70), x2 = rng.Coord(-40, 70), y2 = rng.Coord(-40, 70);
        full.LineFS(x1, y1, x2, y2, 0xC0FFE0A0, L);
        part.LineFS(x1, y1, x2, y2, 0xC0FFE0A0, L);
      },
      22);
}

TEST(LineF, WholePixelEndPointsMatchLineA) {
  Rng rng{3};
  for (int k = 0; k < 150; ++k) {
    int x1 = rng.Int(0, 19), y1 = rng.Int(0, 19), x2 = rng.Int(0, 19), y2 = rng.Int(0, 19);
    bool L = k % 2 == 0;
    TBitmap32 a(20, 20), f(20, 20);
    a.Clear(0xFF808080);
    f.Clear(0xFF808080);
    a.LineA(x1, y1, x2, y2, 0xA0102030, L);
    f.LineF(float(x1), float(y1), float(x2), float(y2), 0xA0102030, L);
    ASSERT_TRUE(SameImage(a, f)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

// Pixel centres sit at integer coordinates; a column belongs to the line
// when its centre lies from the start up to the end (the end only with L).
TEST(LineF, ColumnsAndWeightsOfFractionalLines) {
  struct Case {
    float X1, Y1, X2, Y2;
    bool L;
    int First, Last;  // columns (rows for steep lines) drawn
  };
  const Case cases[] = {
      {0.5f, 2.25f, 8.5f, 2.25f, false, 1, 8}, {0.5f, 2.25f, 8.5f, 2.25f, true, 1, 8},
      {0.5f, 2.25f, 8.0f, 2.25f, false, 1, 7}, {0.5f, 2.25f, 8.0f, 2.25f, true, 1, 8},
      {8.5f, 2.25f, 0.5f, 2.25f, false, 1, 8}, {8.0f, 2.25f, 0.5f, 2.25f, false, 1, 8},
      {8.0f, 2.25f, 0.25f, 2.25f, true, 1, 8}, {1.2f, 0.4f, 6.9f, 3.1f, false, 2, 6},
  };
  for (const Case& c : cases) {
    TBitmap32 b(12, 6);
    b.Clear(0);
    b.LineF(c.X1, c.Y1, c.X2, c.Y2, clWhite32, c.L);
    double slope = (double(c.Y2) - double(c.Y1)) / (double(c.X2) - double(c.X1));
    for (int x = 0; x < 12; ++x) {
      uint32_t col = 0;
      for (int y = 0; y < 6; ++y) col += Weight(b, x, y);
      if (x < c.First || x > c.Last) {
        EXPECT_EQ(col, 0u) << "column " << x << " of " << c.X1 << " -> " << c.X2;
        continue;
      }
      CheckColumn(b, x, c.Y1 + (x - double(c.X1)) * slope, 255, true, "fractional");
    }
  }
  // At y = 2.25 the pair shares 255 as 191 / 64.
  TBitmap32 b(12, 6);
  b.Clear(0);
  b.LineF(0.5f, 2.25f, 8.5f, 2.25f, clWhite32);
  EXPECT_EQ(Weight(b, 4, 2), 191u);
  EXPECT_EQ(Weight(b, 4, 3), 64u);
}

TEST(LineF, TotalIntensityIsAlphaPerStepAndLinesAreSymmetric) {
  Rng rng{17};
  for (int k = 0; k < 200; ++k) {
    float x1 = rng.Coord(2, 29), y1 = rng.Coord(2, 29), x2 = rng.Coord(2, 29), y2 = rng.Coord(2, 29);
    bool L = k % 2 == 0;
    uint32_t A = uint32_t(rng.Int(1, 255));
    TBitmap32 b(32, 32), r(32, 32);
    b.Clear(0);
    r.Clear(0);
    b.LineF(x1, y1, x2, y2, SetAlpha(clWhite32, uint8_t(A)), L);
    bool xMajor = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    float s = xMajor ? x1 : y1, e = xMajor ? x2 : y2;
    int steps = 0;
    for (int m = 0; m < 32; ++m) {
      bool in = s < e ? (m >= s && (m < e || (L && m == e))) : (m <= s && (m > e || (L && m == e)));
      steps += in ? 1 : 0;
    }
    if (x1 == x2 && y1 == y2) continue;  // the point case is tested on its own
    EXPECT_EQ(TotalWeight(b), uint64_t(A) * steps) << k;
    if (L) {
      r.LineF(x2, y2, x1, y1, SetAlpha(clWhite32, uint8_t(A)), true);
      // The reverse walk computes positions from the other end: allow the
      // last bit of a rounding to differ.
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          ASSERT_LE(std::abs(int(Weight(b, x, y)) - int(Weight(r, x, y))), 1) << k << " at " << x << "," << y;
    }
  }
}

TEST(LineF, ZeroLengthAndInvalidCoordinates) {
  TBitmap32 b(8, 8);
  b.Clear(0);
  b.LineF(3.5f, 3.0f, 3.5f, 3.0f, clWhite32, false);
  EXPECT_EQ(TotalWeight(b), 0u);
  b.LineF(3.5f, 3.0f, 3.5f, 3.0f, clWhite32, true);
  EXPECT_EQ(Weight(b, 3, 3), 128u);
  EXPECT_EQ(Weight(b, 4, 3), 127u);
  b.Clear(0);
  const float nan = std::nanf(""), inf = INFINITY;
  b.LineF(nan, 1, 5, 5, clWhite32, true);
  b.LineFS(1, 1, inf, 5, clWhite32, true);
  b.LineFS(-1e30f, 4.0f, 1e30f, 4.5f, clWhite32, true);  // huge but finite: crosses the picture
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Weight(b, x, 4) + Weight(b, x, 5), 255u) << x;
  EXPECT_EQ(TotalWeight(b), 8u * 255u);
}

TEST(SetPixelFS, SplitsTheAlphaBilinearly) {
  struct Case {
    float X, Y;
    uint32_t A;
    uint32_t TL, TR, BL, BR;  // weights at (x,y), (x+1,y), (x,y+1), (x+1,y+1)
  };
  const Case cases[] = {
      {3.0f, 2.0f, 255, 255, 0, 0, 0},   {3.5f, 2.0f, 255, 128, 127, 0, 0},
      {3.0f, 2.5f, 255, 128, 0, 127, 0}, {3.25f, 2.5f, 255, 96, 32, 95, 32},
      {3.5f, 2.5f, 200, 50, 50, 50, 50}, {3.75f, 2.125f, 128, 28, 84, 4, 12},
  };
  for (const Case& c : cases) {
    TBitmap32 b(8, 8);
    b.Clear(0);
    b.SetPixelFS(c.X, c.Y, SetAlpha(clWhite32, uint8_t(c.A)));
    int x = int(std::floor(c.X)), y = int(std::floor(c.Y));
    EXPECT_EQ(Weight(b, x, y), c.TL) << c.X << "," << c.Y;
    EXPECT_EQ(Weight(b, x + 1, y), c.TR) << c.X << "," << c.Y;
    EXPECT_EQ(Weight(b, x, y + 1), c.BL) << c.X << "," << c.Y;
    EXPECT_EQ(Weight(b, x + 1, y + 1), c.BR) << c.X << "," << c.Y;
    EXPECT_EQ(TotalWeight(b), uint64_t(c.A));
  }
  // Anywhere inside, the four shares add up to the alpha and stay within
  // one of the exact bilinear weights.
  Rng rng{8};
  for (int k = 0; k < 300; ++k) {
    float X = rng.Coord(1, 5), Y = rng.Coord(1, 5);
    uint32_t A = uint32_t(rng.Int(1, 255));
    TBitmap32 b(8, 8);
    b.Clear(0);
    b.SetPixelFS(X, Y, SetAlpha(clWhite32, uint8_t(A)));
    ASSERT_EQ(TotalWeight(b), uint64_t(A));
    double fx = X - std::floor(X), fy = Y - std::floor(Y);
    int x = int(std::floor(X)), y = int(std::floor(Y));
    EXPECT_LE(std::fabs(Weight(b, x, y) - A * (1 - fx) * (1 - fy)), 1.0);
    EXPECT_LE(std::fabs(Weight(b, x + 1, y + 1) - A * fx * fy), 1.0);
  }
}

TEST(SetPixelFS, ClippedAtTheClipRectAndBlended) {
  TBitmap32 b(8, 8);
  b.Clear(0);
  b.SetClipRect(TRect(2, 2, 6, 6));
  b.SetPixelFS(1.5f, 1.5f, clWhite32);  // only the lower-right share lands inside
  EXPECT_EQ(Weight(b, 2, 2), 63u);
  EXPECT_EQ(TotalWeight(b), 63u);
  b.SetPixelFS(-1e20f, 3.0f, clWhite32);
  b.SetPixelFS(3.0f, std::nanf(""), clWhite32);
  EXPECT_EQ(TotalWeight(b), 63u);
  // Blending follows the combine mode, like SetPixelTS.
  TBitmap32 c(4, 4);
  c.Clear(0xFF0000FF);
  c.SetPixelFS(1.0f, 1.0f, 0x80FF0000);
  EXPECT_EQ(c.Pixel(1, 1), BlendReg(0x80FF0000, 0xFF0000FF));
}

// A fan of fractional lines with a fractional centre, each colour blended
// over a light background: judged by eye once, then kept exact.
TEST(LineFS, FanGolden) {
  TBitmap32 b(64, 64);
  b.Clear(0xFFF4F4F0);
  const float cx = 31.5f, cy = 32.25f;
  for (int i = 0; i < 24; ++i) {
    double a = i * 2 * std::numbers::pi / 24;
    float r = 29.5f;
    TColor32 c = i % 3 == 0 ? 0xFF202040 : i % 3 == 1 ? 0xC0C02020 : 0x802080C0;
    b.LineFS(cx, cy, cx + r * float(std::cos(a)), cy + r * float(std::sin(a)), c, true);
  }
  EXPECT_GOLDEN(b, "gfx/Lines/fan");
}

}  // namespace
