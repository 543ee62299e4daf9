// Aliased lines: end-point rules, octants, the tie rule, clipping that does
// not move pixels, and blended variants checked by formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap32.h"

using namespace yx;

namespace {

constexpr TColor32 kBg = 0xFF102030;
constexpr TColor32 kInk = 0xFFE0C0A0;

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Drawn(const TBitmap32& b, TColor32 bg = kBg) {
  PixelSet s;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != bg) s.insert({x, y});
  return s;
}

// The pixels a line should have, straight from the rule: one pixel per
// step along the longer axis; on the other axis the nearest integer to the
// exact position, exact halves going to the smaller coordinate.
std::vector<std::pair<int, int>> ReferenceLine(int X1, int Y1, int X2, int Y2, bool L) {
  std::vector<std::pair<int, int>> out;
  long long dx = X2 - X1, dy = Y2 - Y1;
  if (dx == 0 && dy == 0) {
    if (L) out.push_back({X1, Y1});
    return out;
  }
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
  for (long long i = 0; i < n + (L ? 1 : 0); ++i) {
    // Exact position on the minor axis: minor1 + i * dMinor / n.
    long long m1 = xMajor ? Y1 : X1, dm = xMajor ? dy : dx;
    long long num = m1 * n + i * dm;  // position * n
    long long k = num >= 0 ? num / n : -((-num + n - 1) / n);  // floor
    long long rem2 = 2 * (num - k * n);                        // 2 * fraction * n
    long long minor = rem2 > n ? k + 1 : k;                    // halves go down
    long long major = (xMajor ? X1 : Y1) + i * ((xMajor ? dx : dy) > 0 ? 1 : -1);
    if (xMajor) out.push_back({int(major), int(minor)});
    else out.push_back({int(minor), int(major)});
  }
  return out;
}

struct LineCase {
  int X1, Y1, X2, Y2;
  const char* Name;
};

// All eight octants and the axis and diagonal directions, from the middle
// of a 41 x 41 picture.
const LineCase kDirections[] = {
    {20, 20, 27, 23, "octant ENE"}, {20, 20, 23, 27, "octant SSE"}, {20, 20, 13, 23, "octant WSW"},
    {20, 20, 17, 27, "octant SSW"}, {20, 20, 27, 13, "octant ENE up"}, {20, 20, 23, 13, "octant NNE"},
    {20, 20, 13, 17, "octant WNW"}, {20, 20, 17, 13, "octant NNW"},  {20, 20, 30, 20, "east"},
    {20, 20, 10, 20, "west"},       {20, 20, 20, 31, "south"},       {20, 20, 20, 9, "north"},
    {20, 20, 28, 28, "diagonal SE"}, {20, 20, 12, 12, "diagonal NW"}, {20, 20, 29, 21, "shallow"},
    {20, 20, 21, 1, "steep long"},
};

TEST(Line, EndPointsAndPixelsInEveryDirection) {
  for (const LineCase& c : kDirections) {
    for (bool L : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (L ? " L" : " no L"));
      TBitmap32 b(41, 41);
      b.Clear(kBg);
      b.Line(c.X1, c.Y1, c.X2, c.Y2, kInk, L);
      auto ref = ReferenceLine(c.X1, c.Y1, c.X2, c.Y2, L);
      PixelSet want(ref.begin(), ref.end());
      EXPECT_EQ(Drawn(b), want);
      int steps = std::max(std::abs(c.X2 - c.X1), std::abs(c.Y2 - c.Y1));
      EXPECT_EQ(int(want.size()), steps + (L ? 1 : 0));
      EXPECT_EQ(b.Pixel(c.X1, c.Y1), kInk) << "start point always drawn";
      EXPECT_EQ(b.Pixel(c.X2, c.Y2), L ? kInk : kBg) << "end point only with L";
    }
  }
}

TEST(Line, ZeroLengthDrawsOnlyWithLastPoint) {
  TBitmap32 b(8, 8);
  b.Clear(kBg);
  b.Line(3, 4, 3, 4, kInk, false);
  b.LineS(3, 4, 3, 4, kInk, false);
  b.LineT(3, 4, 3, 4, kInk, false);
  b.LineTS(3, 4, 3, 4, kInk, false);
  EXPECT_TRUE(Drawn(b).empty());
  b.Line(3, 4, 3, 4, kInk, true);
  EXPECT_EQ(Drawn(b), (PixelSet{{3, 4}}));
  b.Clear(kBg);
  b.LineS(5, 1, 5, 1, kInk, true);
  EXPECT_EQ(Drawn(b), (PixelSet{{5, 1}}));
}

// Exact halves go to the smaller minor coordinate, whichever way the line
// is drawn, so a line and its reverse cover the same pixels.
TEST(Line, TiesAndReverseDirection) {
  struct Tie {
    int X1, Y1, X2, Y2;
    PixelSet Want;
  };
  const Tie ties[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {1, 1, 7, 4, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}},
  };
  for (const Tie& t : ties) {
    TBitmap32 a(10, 10), r(10, 10);
    a.Clear(kBg);
    r.Clear(kBg);
    a.Line(t.X1, t.Y1, t.X2, t.Y2, kInk, true);
    r.Line(t.X2, t.Y2, t.X1, t.Y1, kInk, true);
    EXPECT_EQ(Drawn(a), t.Want) << t.X1 << "," << t.Y1 << " -> " << t.X2 << "," << t.Y2;
    EXPECT_EQ(Drawn(r), t.Want) << "reversed";
  }
  // Random lines: forward and reverse agree everywhere.
  uint32_t seed = 7;
  auto rnd = [&](int n) { seed = seed * 1103515245u + 12345u; return int((seed >> 8) % uint32_t(n)); };
  for (int k = 0; k < 300; ++k) {
    int x1 = rnd(30), y1 = rnd(30), x2 = rnd(30), y2 = rnd(30);
    TBitmap32 a(30, 30), r(30, 30);
    a.Clear(kBg);
    r.Clear(kBg);
    a.Line(x1, y1, x2, y2, kInk, true);
    r.Line(x2, y2, x1, y1, kInk, true);
    ASSERT_EQ(Drawn(a), Drawn(r)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

// Draws each line unclipped into a large picture and clipped into a small
// one whose origin sits at (Off, Off) of the large one; inside the clip the
// two must agree pixel for pixel, outside it the small one is untouched.
void CheckClipping(bool Blended) {
  constexpr int Off = 40, Small = 32;
  const TRect clips[] = {TRect(0, 0, Small, Small), TRect(5, 7, 27, 25), TRect(10, 10, 11, 30),
                         TRect(0, 31, 32, 32)};
  uint32_t seed = 99;
  auto rnd = [&](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
  };
  const TColor32 ink = Blended ? 0x80E0C0A0 : kInk;
  for (int k = 0; k < 400; ++k) {
    int x1 = rnd(-30, 62), y1 = rnd(-30, 62), x2 = rnd(-30, 62), y2 = rnd(-30, 62);
    bool L = rnd(0, 1) == 1;
    const TRect& clip = clips[k % 4];
    TBitmap32 big(Small + 2 * Off, Small + 2 * Off), small(Small, Small);
    big.Clear(kBg);
    small.Clear(kBg);
    small.SetClipRect(clip);
    if (Blended) {
      big.LineT(x1 + Off, y1 + Off, x2 + Off, y2 + Off, ink, L);
      small.LineTS(x1, y1, x2, y2, ink, L);
    } else {
      big.Line(x1 + Off, y1 + Off, x2 + Off, y2 + Off, ink, L);
      small.LineS(x1, y1, x2, y2, ink, L);
    }
    for (int y = 0; y < Small; ++y)
      for (int x = 0; x < Small; ++x) {
        TColor32 want = PtInRect(clip, {x, y}) ? big.Pixel(x + Off, y + Off) : kBg;
        ASSERT_EQ(small.Pixel(x, y), want)
            << "line " << x1 << "," << y1 << " -> " << x2 << "," << y2 << " L=" << L << " at " << x << ","
            << y << " clip " << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom;
      }
  }
}

TEST(LineS, ClippingKeepsThePixelsOfTheUnclippedLine) { CheckClipping(false); }
TEST(LineTS, ClippingKeepsThePixelsOfTheUnclippedLine) { CheckClipping(true); }

TEST(LineS, HugeCoordinatesClipExactly) {
  // A nearly horizontal line spanning the whole int range: inside the
  // picture its row follows from the exact formula.
  TBitmap32 b(16, 16);
  b.Clear(kBg);
  b.LineS(INT_MIN + 1, 3, INT_MAX, 9, kInk, true);
  // y = 3 + (x - x1) * 6 / (x2 - x1); near x = 0 the line is at 3 + 6 * (2^31 - 1)/(2^32 - 2) = 6.
  PixelSet got = Drawn(b);
  ASSERT_EQ(got.size(), 16u);
  for (auto [x, y] : got) EXPECT_EQ(y, 6) << x;
  // Steep, far outside, missing the picture: nothing drawn and no crash.
  b.Clear(kBg);
  b.LineS(-1000000000, INT_MIN, -999999990, INT_MAX, kInk, true);
  b.LineS(INT_MIN, INT_MIN, INT_MAX, INT_MIN, kInk, true);
  EXPECT_TRUE(Drawn(b).empty());
  // Corner to corner of the int range passes through the picture diagonally.
  b.LineS(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk, true);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.Pixel(i, i), kInk) << i;
  EXPECT_EQ(Drawn(b).size(), 16u);
}

TEST(Line, UnclippedVariantsStillStayInsideThePicture) {
  // Callers promise coordinates inside the picture; a slip must not write
  // outside the pixel buffer (ASan watches), it just loses those pixels.
  TBitmap32 b(10, 10);
  b.Clear(kBg);
  b.Line(-5, -5, 14, 14, kInk, true);
  b.LineT(12, -3, -3, 12, 0x80FFFFFF, true);
  PixelSet got = Drawn(b);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(got.count({i, i})) << i;
  EXPECT_TRUE(got.count({9, 0}));
}

TEST(LineT, BlendsEveryPixelByTheFormula) {
  struct Case {
    TColor32 Bg, Ink;
    TCombineMode Mode;
  };
  const Case cases[] = {
      {0xFF204060, 0x80FF8000, cmBlend},
      {0x00000000, 0x80FF8000, cmBlend},
      {0x40204060, 0xC00080FF, cmMerge},
      {0xFF204060, 0xFF123456, cmMerge},
      {0xFF204060, 0x00FFFFFF, cmBlend},
  };
  for (const Case& c : cases) {
    TBitmap32 b(12, 12);
    b.Clear(c.Bg);
    b.SetCombineMode(c.Mode);
    b.LineT(1, 2, 10, 6, c.Ink, true);
    b.LineTS(2, 11, 9, 0, c.Ink, false);
    auto p1 = ReferenceLine(1, 2, 10, 6, true), p2 = ReferenceLine(2, 11, 9, 0, false);
    std::set<std::pair<int, int>> s1(p1.begin(), p1.end());
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        TColor32 want = c.Bg;
        if (s1.count({x, y})) want = CombineReg(c.Ink, want, c.Mode);
        if (std::find(p2.begin(), p2.end(), std::make_pair(x, y)) != p2.end())
          want = CombineReg(c.Ink, want, c.Mode);
        ASSERT_EQ(b.Pixel(x, y), want) << std::hex << c.Bg << " " << c.Ink << std::dec << " at " << x << ","
                                       << y;
      }
  }
}

TEST(Line, OpaqueLineWritesTheColourAsIs) {
  // Line and LineS copy the value, alpha included, without blending.
  TBitmap32 b(6, 6);
  b.Clear(kBg);
  b.Line(0, 0, 5, 0, 0x40FF0000, true);
  b.LineS(0, 5, 5, 5, 0x00000000, true);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(b.Pixel(x, 0), 0x40FF0000u);
    EXPECT_EQ(b.Pixel(x, 5), 0x00000000u);
  }
}

}  // namespace
