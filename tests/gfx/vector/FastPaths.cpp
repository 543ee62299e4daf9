// The fast paths of filling and stroking against plain ways of getting the
// same result: round joins and caps against vertices placed by trigonometry,
// direct stroking against filling the public outline, clipped fills of shapes
// that cross many raster cells against the unclipped fill, and the per-thread
// working storage under nesting and threads.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/gfx/Polygons.h"
#include "platform/gfx/Transforms.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

using test::TestBitmap;

constexpr double kPi = std::numbers::pi;

// Angle between round-join vertices for a half width r: the polygon stays
// within 1/8 pixel of the circle.
double JoinStep(double r) { return 2 * std::acos(r / (r + 0.125)); }

double Dist(TFloatPoint a, double x, double y) { return std::hypot(double(a.X) - x, double(a.Y) - y); }

int CountAtDistance(const TArrayOfFloatPoint& pts, double cx, double cy, double r) {
  int n = 0;
  for (TFloatPoint p : pts)
    if (std::fabs(Dist(p, cx, cy) - r) < 1e-4) ++n;
  return n;
}

bool HasPointNear(const TArrayOfFloatPoint& pts, double x, double y) {
  for (TFloatPoint p : pts)
    if (Dist(p, x, y) < 1e-4) return true;
  return false;
}

struct JoinCase {
  double Width, TurnDeg;
};

class RoundJoinVertices : public ::testing::TestWithParam<JoinCase> {};

// The outer side of a round join runs from one offset end to the other in
// equal steps, each no larger than the 1/8-pixel step, with every vertex on
// the circle: compare with vertices placed by cos/sin of each angle.
TEST_P(RoundJoinVertices, EvenlySpacedOnTheCircle) {
  const JoinCase c = GetParam();
  for (double sign : {1.0, -1.0}) {
    const double turn = sign * c.TurnDeg * kPi / 180;
    const double px = 100, py = 100, len = 60, hw = c.Width / 2;
    TArrayOfFloatPoint line{{TFloat(px - len), TFloat(py)},
                            {TFloat(px), TFloat(py)},
                            {TFloat(px + len * std::cos(turn)), TFloat(py + len * std::sin(turn))}};
    TArrayOfFloatPoint o = BuildPolyline(line, TFloat(c.Width), jsRound, esButt);
    double theta = c.TurnDeg * kPi / 180;
    int steps = int(std::ceil(theta / JoinStep(hw) - 1e-9));
    ASSERT_GE(steps, 1);
    // The outer side is the one the path turns away from: for a turn to
    // positive angles (clockwise on screen) the +normal side (dy, -dx), up
    // here; the arc turns from the incoming normal to the outgoing one.
    const double a0 = sign > 0 ? -kPi / 2 : kPi / 2;
    // Both offset ends of the join and the steps - 1 vertices between them
    // are the only outline points on that arc.
    int onArc = 0;
    for (TFloatPoint p : o) {
      if (std::fabs(Dist(p, px, py) - hw) > 1e-4) continue;
      double rel = sign * (std::atan2(double(p.Y) - py, double(p.X) - px) - a0);
      rel = std::remainder(rel, 2 * kPi);
      if (rel > -1e-5 && rel < theta + 1e-5) ++onArc;
    }
    EXPECT_EQ(onArc, steps + 1) << "turn " << c.TurnDeg << " sign " << sign;
    for (int j = 0; j <= steps; ++j) {
      double a = a0 + sign * theta * j / steps;
      EXPECT_TRUE(HasPointNear(o, px + hw * std::cos(a), py + hw * std::sin(a)))
          << "turn " << c.TurnDeg << " sign " << sign << " vertex " << j << " of " << steps;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RoundJoinVertices,
                         ::testing::Values(JoinCase{1, 10}, JoinCase{4, 10}, JoinCase{4, 45}, JoinCase{4, 90},
                                           JoinCase{4, 135}, JoinCase{4, 179}, JoinCase{9, 30}, JoinCase{9, 100},
                                           JoinCase{40, 5}, JoinCase{40, 90}, JoinCase{40, 170},
                                           JoinCase{300, 120}));

TEST(RoundCaps, HalfCirclesOfEvenSteps) {
  for (double width : {0.5, 2.0, 4.0, 7.0, 25.0, 120.0}) {
    const double hw = width / 2;
    const double x0 = 50, y0 = 40, x1 = 130, y1 = 40;
    TArrayOfFloatPoint o = BuildPolyline({{TFloat(x0), TFloat(y0)}, {TFloat(x1), TFloat(y1)}}, TFloat(width),
                                         jsMiter, esRound);
    int steps = int(std::ceil(kPi / JoinStep(hw) - 1e-9));
    // Each cap: the two side corners and the steps - 1 vertices between.
    EXPECT_EQ(CountAtDistance(o, x0, y0, hw), steps + 1) << width;
    EXPECT_EQ(CountAtDistance(o, x1, y1, hw), steps + 1) << width;
    for (int j = 0; j <= steps; ++j) {
      // Start cap from the -normal side (below) round the back to above;
      // end cap from above round the front to below.
      double a = kPi / 2 + kPi * j / steps;
      EXPECT_TRUE(HasPointNear(o, x0 + hw * std::cos(a), y0 + hw * std::sin(a))) << width << " start " << j;
      double b = -kPi / 2 + kPi * j / steps;
      EXPECT_TRUE(HasPointNear(o, x1 + hw * std::cos(b), y1 + hw * std::sin(b))) << width << " end " << j;
    }
  }
}

TArrayOfFloatPoint Wave(int n, double x0, double y0, double w, double h, double f) {
  TArrayOfFloatPoint p;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    p.push_back({TFloat(x0 + t * w), TFloat(y0 + h * std::sin(t * f))});
  }
  return p;
}

void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b, const char* what) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << what << " at " << x << "," << y;
}

// Stroking hands the outline to the filler without building the public
// arrays; the pixels must be those of filling BuildPolyPolyline's outline.
TEST(PolyPolylineFS, SameAsFillingTheOutline) {
  struct Case {
    TArrayOfArrayOfFloatPoint Lines;
    bool Closed;
    TFloat Width;
    TJoinStyle Join;
    TEndStyle End;
    bool Transformed;
  };
  const Case cases[] = {
      {{Wave(40, 5, 40, 110, 25, 9)}, false, 3, jsRound, esRound, false},
      {{Wave(12, 10, 30, 100, 20, 4), Wave(7, 20, 60, 80, 10, 7)}, false, 6, jsMiter, esSquare, false},
      {{test::Star({60, 50}, 40, 15, 7)}, true, 2.5f, jsBevel, esButt, false},
      {{test::Star({60, 50}, 40, 15, 5)}, true, 9, jsRound, esButt, true},
      {{{{20, 20}}, {{50, 50}, {50, 50}}}, false, 7, jsRound, esRound, false},  // dots
      {{Wave(200, 0, 50, 120, 45, 30)}, false, 1, jsMiter, esButt, true},
  };
  TAffineTransformation t;
  t.Rotate(60, 50, 17);
  t.Scale(0.9, 1.1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    for (TCombineMode mode : {cmBlend, cmMerge}) {
      TestBitmap a(120, 100, 0x80204060), b(120, 100, 0x80204060);
      a.SetCombineMode(mode);
      b.SetCombineMode(mode);
      const TAffineTransformation* tr = c.Transformed ? &t : nullptr;
      PolyPolylineFS(a, c.Lines, 0xC0F0A030, c.Closed, c.Width, c.Join, c.End, 4, tr);
      PolyPolygonFS(b, BuildPolyPolyline(c.Lines, c.Closed, c.Width, c.Join, c.End, 4), 0xC0F0A030, pfWinding, tr);
      SCOPED_TRACE(i);
      ExpectSamePixels(a, b, "stroke");
      EXPECT_GT(test::AlphaSum(a), test::AlphaSum(TestBitmap(120, 100, 0x80204060)));
    }
  }
}

// Shapes larger than the raster's cells, drawn under many clip rectangles:
// every pixel inside the clip is the one the unclipped fill gives.
TEST(PolygonFS, ClipRectangleDoesNotChangeAnyPixelAcrossCells) {
  const int W = 1100, H = 140;
  TArrayOfArrayOfFloatPoint shape{Wave(300, 3, 70, 1090, 60, 40), Wave(5, 1090, 10, -1080, 4, 1)};
  TestBitmap full(W, H);
  PolyPolygonFS(full, shape, 0xFFFFFFFF, pfAlternate);
  TestBitmap stroke(W, H);
  PolyPolylineFS(stroke, shape, 0xFFFFFFFF, false, 3.5f, jsRound, esRound);
  const TRect clips[] = {{0, 0, W, H},       {1, 1, W - 1, H - 1}, {63, 5, 65, 139},   {1000, 0, 1050, H},
                         {1023, 60, 1025, 80}, {130, 33, 700, 97},   {0, 64, W, 65},     {511, 0, 513, H}};
  for (const TRect& r : clips) {
    TestBitmap a(W, H), b(W, H);
    a.SetClipRect(r);
    b.SetClipRect(r);
    PolyPolygonFS(a, shape, 0xFFFFFFFF, pfAlternate);
    PolyPolylineFS(b, shape, 0xFFFFFFFF, false, 3.5f, jsRound, esRound);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        ASSERT_EQ(a.Pixel(x, y), inside ? full.Pixel(x, y) : 0u) << "fill " << x << "," << y;
        ASSERT_EQ(b.Pixel(x, y), inside ? stroke.Pixel(x, y) : 0u) << "stroke " << x << "," << y;
      }
  }
  EXPECT_GT(test::AlphaSum(full), 1000);
  EXPECT_GT(test::AlphaSum(stroke), 1000);
}

// A comb of thin teeth: every row crosses dozens of edges, which the
// rasteriser renders in slabs. Clip rectangles move the slab boundaries, so
// the pixels must match the unclipped fill exactly, and the coverage must
// match the independent reference.
TEST(PolygonFS, DenseRowsRenderExactlyUnderAnyClip) {
  const int W = 150, H = 50;
  TArrayOfFloatPoint comb{{2.3f, 45.5f}};
  for (int i = 0; i < 48; ++i) {
    comb.push_back({TFloat(3 + i * 3.05), TFloat(2.25 + (i % 5) * 0.5)});
    comb.push_back({TFloat(4.4 + i * 3.05), TFloat(40.6 - (i % 3) * 0.7)});
  }
  comb.push_back({147.5f, 45.5f});
  for (TPolyFillMode mode : {pfAlternate, pfWinding}) {
    TestBitmap full(W, H);
    PolygonFS(full, comb, 0xFFFFFFFF, mode);
    EXPECT_LT(test::MaxCoverageError(full, test::ReferenceCoverage(W, H, {comb}, mode == pfAlternate)), 0.03);
    const TRect clips[] = {{1, 0, W, H}, {17, 3, 90, 47}, {40, 10, 41, 30}, {5, 0, 149, 50}, {33, 20, 150, 21}};
    for (const TRect& r : clips) {
      TestBitmap c(W, H);
      c.SetClipRect(r);
      PolygonFS(c, comb, 0xFFFFFFFF, mode);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
          ASSERT_EQ(c.Pixel(x, y), inside ? full.Pixel(x, y) : 0u) << x << "," << y;
        }
    }
  }
}

// A filler that itself draws polygons while the outer fill is running.
class NestingFiller : public TCustomPolygonFiller {
 public:
  explicit NestingFiller(TBitmap32& Other) : FOther(Other) {}
  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override {
    PolygonFS(FOther, test::Star({16, 16}, 14, 6, 5), 0xFF3080F0, pfWinding);
    for (int i = 0; i < Length; ++i) Dst[i] = 0xFF000000u | uint32_t((DstX + i) * 5) << 8 | uint32_t(DstY * 3);
    ++Calls;
  }
  int Calls = 0;

 private:
  TBitmap32& FOther;
};

class PlainFiller : public TCustomPolygonFiller {
 public:
  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override {
    for (int i = 0; i < Length; ++i) Dst[i] = 0xFF000000u | uint32_t((DstX + i) * 5) << 8 | uint32_t(DstY * 3);
  }
};

TEST(PolygonFS, FillerMayDrawPolygonsItself) {
  TArrayOfFloatPoint outer = test::Star({40, 30}, 28, 11, 6);
  TestBitmap inner(32, 32), nested(80, 60), plain(80, 60), innerDirect(32, 32);
  NestingFiller nf(inner);
  PlainFiller pf;
  PolygonFS(nested, outer, nf, pfAlternate);
  PolygonFS(plain, outer, pf, pfAlternate);
  ExpectSamePixels(nested, plain, "outer fill");
  ASSERT_GT(nf.Calls, 0);
  // The inner star was drawn once per row span, as often as drawing it
  // directly that many times.
  for (int i = 0; i < nf.Calls; ++i) PolygonFS(innerDirect, test::Star({16, 16}, 14, 6, 5), 0xFF3080F0, pfWinding);
  ExpectSamePixels(inner, innerDirect, "inner fill");
}

TEST(PolylineFS, ThreadsDrawIndependently) {
  auto draw = [](int k, TBitmap32& b) {
    PolylineFS(b, Wave(30 + k * 7, 2, 40, 90, 10 + k * 3, 5 + k), 0xE0FFFFFF, k % 2 == 1, TFloat(1 + k),
               TJoinStyle(k % 3), TEndStyle(k % 3));
    PolygonFS(b, test::Star({50, 40}, 30 - k, 10, 5 + k), 0x80FF0000, k % 2 ? pfWinding : pfAlternate);
  };
  constexpr int kThreads = 4;
  std::deque<TestBitmap> expected, actual;  // bitmaps do not move
  for (int k = 0; k < kThreads; ++k) {
    expected.emplace_back(100, 80);
    actual.emplace_back(100, 80);
    draw(k, expected.back());
  }
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k)
    threads.emplace_back([&, k] {
      for (int rep = 0; rep < 20; ++rep) {
        actual[size_t(k)].Clear(0);
        draw(k, actual[size_t(k)]);
      }
    });
  for (auto& t : threads) t.join();
  for (int k = 0; k < kThreads; ++k) ExpectSamePixels(actual[size_t(k)], expected[size_t(k)], "thread");
}

}  // namespace
}  // namespace yx
