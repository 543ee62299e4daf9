// Path data, shapes, the viewport and painting rules.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/Math.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

using Polys = TArrayOfArrayOfFloatPoint;

::testing::AssertionResult Near(const TFloatPoint& P, double X, double Y, double Tol = 1e-4) {
  if (std::fabs(P.X - X) <= Tol && std::fabs(P.Y - Y) <= Tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << P.X << ", " << P.Y << ") is not (" << X << ", " << Y << ")";
}

// Every polygon corner of A must match B's exactly (same reader, other path
// objects) - used for shapes whose points do not involve curves.
void ExpectSamePolys(const Polys& A, const Polys& B) {
  ASSERT_EQ(A.size(), B.size());
  for (size_t i = 0; i < A.size(); ++i) {
    ASSERT_EQ(A[i].size(), B[i].size()) << "polygon " << i;
    for (size_t k = 0; k < A[i].size(); ++k) EXPECT_TRUE(Near(A[i][k], B[i][k].X, B[i][k].Y)) << i << "/" << k;
  }
}

Polys Corners(std::initializer_list<std::initializer_list<std::pair<double, double>>> L) {
  Polys r;
  for (const auto& poly : L) {
    r.emplace_back();
    for (auto [x, y] : poly) r.back().push_back(TFloatPoint(TFloat(x), TFloat(y)));
  }
  return r;
}

TEST(SvgPathData, LineCommandsTable) {
  struct Case {
    const char16_t* D;
    Polys Expected;
  };
  const Case cases[] = {
      {u"M10 10 h5 v5 z l5 0", Corners({{{10, 10}, {15, 10}, {15, 15}}, {{10, 10}, {15, 10}}})},
      {u"M1 2 3 4 5 6", Corners({{{1, 2}, {3, 4}, {5, 6}}})},            // implicit lines after M
      {u"m1 2 3 4 5 6", Corners({{{1, 2}, {4, 6}, {9, 12}}})},           // relative implicit lines
      {u"M0 0L10 0 10 10", Corners({{{0, 0}, {10, 0}, {10, 10}}})},       // repeated L
      {u"M0,0 l1,1,1,1", Corners({{{0, 0}, {1, 1}, {2, 2}}})},
      {u"M0 0 H5 7 V3 1", Corners({{{0, 0}, {5, 0}, {7, 0}, {7, 3}, {7, 1}}})},
      {u"M1 1 h2 v2 h-2z", Corners({{{1, 1}, {3, 1}, {3, 3}, {1, 3}}})},
      {u"M0 0 L5", Corners({{{0, 0}}})},                                 // L needs both numbers
      {u"M0 0 L5 5 M7", Corners({{{0, 0}, {5, 5}}, {{7, 0}}})},            // M's missing y is 0
      {u"M0 0 L 1 1 # 2 2", Corners({{{0, 0}, {1, 1}, {2, 2}}})},        // junk is stepped over
      {u"M-1-2L.5.5", Corners({{{-1, -2}, {0.5, 0.5}}})},
      {u"M0 0 L10 0 L10 10 Z M20 20 L30 30", Corners({{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 30}}})},
      {u"M5 5 z L6 6", Corners({{{5, 5}}, {{5, 5}, {6, 6}}})},
      {u"M0 0 L1 1 X 2 2", Corners({{{0, 0}, {1, 1}}})},                 // unknown command: nothing
      {u"", Polys()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.D));
    ExpectSamePolys(FlattenSvgPathData(c.D), c.Expected);
    TSvgPathBuilder b;
    ParsePathData(b, c.D);
    b.ClosePath();
    ExpectSamePolys(b.Polygons(), c.Expected);
  }
}

// Distance from P to the cubic from P0 via C1, C2 to P3 (sampled densely).
double DistToCubic(TFloatPoint P, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                   double y3) {
  double best = 1e30;
  for (int i = 0; i <= 2000; ++i) {
    double t = i / 2000.0, u = 1 - t;
    double x = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
    double y = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
    best = std::min(best, std::hypot(P.X - x, P.Y - y));
  }
  return best;
}

TEST(SvgPathData, SmoothCurvesReflectTheSharedControlPoint) {
  // The second curve's first control point is (10, -10).
  for (bool fast : {false, true}) {
    Polys p;
    std::u16string_view d = u"M0,0 C0,10 10,10 10,0 S20,-10 20,0";
    if (fast) {
      TSvgPathBuilder b;
      ParsePathData(b, d);
      b.ClosePath();
      p = b.Polygons();
    } else {
      p = FlattenSvgPathData(d);
    }
    ASSERT_EQ(p.size(), 1u);
    bool sawSecond = false;
    for (const auto& pt : p[0]) {
      if (pt.X <= 10) {
        EXPECT_LE(DistToCubic(pt, 0, 0, 0, 10, 10, 10, 10, 0), 0.26);
      } else {
        sawSecond = true;
        EXPECT_LE(DistToCubic(pt, 10, 0, 10, -10, 20, -10, 20, 0), 0.26) << pt.X << "," << pt.Y;
      }
    }
    EXPECT_TRUE(sawSecond);
    EXPECT_TRUE(Near(p[0].back(), 20, 0));
  }
}

TEST(SvgPathData, CurveFlagIsSharedBetweenCubicAndQuadratic) {
  // T after C reflects the C's second control point: control (10, -10);
  // the quadratic's middle point is (10+... ) - compare against explicit Q.
  auto a = FlattenSvgPathData(u"M0 0 C0 10 10 10 10 0 T20 0");
  auto b = FlattenSvgPathData(u"M0 0 C0 10 10 10 10 0 Q10 -10 20 0");
  ExpectSamePolys(a, b);
  // S after Q reflects the Q's control point.
  auto c = FlattenSvgPathData(u"M0 0 Q5 10 10 0 S20 -10 20 0");
  auto d = FlattenSvgPathData(u"M0 0 Q5 10 10 0 C15 -10 20 -10 20 0");
  ExpectSamePolys(c, d);
  // After a line the flag is off: the control point is the current point.
  auto e = FlattenSvgPathData(u"M0 0 L10 0 T20 10");
  auto f = FlattenSvgPathData(u"M0 0 L10 0 Q10 0 20 10");
  ExpectSamePolys(e, f);
  // Relative curves add the current point.
  ExpectSamePolys(FlattenSvgPathData(u"M5 5 c0 10 10 10 10 0 s10 -10 10 0"),
                  FlattenSvgPathData(u"M5 5 C5 15 15 15 15 5 S25 -5 25 5"));
  ExpectSamePolys(FlattenSvgPathData(u"M5 5 q5 10 10 0 t10 0"), FlattenSvgPathData(u"M5 5 Q10 15 15 5 T25 5"));
}

TEST(SvgPathData, ArcFlagsReadAsSingleCharacters) {
  // The compact form and the separated form read the same.
  ExpectSamePolys(FlattenSvgPathData(u"M4 4a2 2 0 012-2"), FlattenSvgPathData(u"M4 4 a 2 2 0 0 1 2 -2"));
  ExpectSamePolys(FlattenSvgPathData(u"M4 4a2 2 0 1 1 2-2"), FlattenSvgPathData(u"M4,4 A2,2,0,1,1,6,2"));
  ExpectSamePolys(FlattenSvgPathData(u"M4 4a2 2 0 11.5.5"), FlattenSvgPathData(u"M4 4 a2 2 0 1 1 .5 .5"));
  // Flags written as other numbers still read as numbers (not 0 = true).
  ExpectSamePolys(FlattenSvgPathData(u"M4 4 A2 2 0 2 -1 6 2"), FlattenSvgPathData(u"M4 4 A2 2 0 1 1 6 2"));
  // A quarter circle from (4, 4) to (6, 2) with sweep: centre (4, 2), all
  // points at distance 2 from it, ending exactly at the end point.
  auto p = FlattenSvgPathData(u"M4 4a2 2 0 012-2");
  ASSERT_EQ(p.size(), 1u);
  ASSERT_GE(p[0].size(), 3u);
  for (const auto& pt : p[0]) EXPECT_NEAR(std::hypot(pt.X - 6, pt.Y - 4), 2, 1e-4);
  EXPECT_TRUE(Near(p[0].back(), 6, 2));
  // Implicit repetition of arcs.
  auto q = FlattenSvgPathData(u"M0 0 a1 1 0 0 0 2 0 1 1 0 0 0 2 0");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(Near(q[0].back(), 4, 0));
}

TEST(SvgPathData, ArcSegmentsAndDegenerateRadii) {
  TFlattenedPath path;
  path.MoveTo(TFloatPoint(0, 0));
  AppendArc(path, 0, 0, 0, 5, 0, false, true, 10, 10);  // rx = 0: a straight line
  path.ClosePath();
  ExpectSamePolys(path.Path(), Corners({{{0, 0}, {10, 10}}}));

  // A half circle: 180 degrees in 10-degree steps.
  TFlattenedPath half;
  half.MoveTo(TFloatPoint(0, 0));
  AppendArc(half, 0, 0, 5, 5, 0, false, true, 10, 0);
  half.ClosePath();
  ASSERT_EQ(half.Path()[0].size(), 19u);
  for (const auto& pt : half.Path()[0]) EXPECT_NEAR(std::hypot(pt.X - 5, pt.Y), 5, 1e-4);
  // Sweep on, from left to right: the arc passes above (y < 0) in y-down space.
  EXPECT_LT(half.Path()[0][9].Y, -4.9);

  // Radii too small are scaled up to reach the end point.
  TFlattenedPath small;
  small.MoveTo(TFloatPoint(0, 0));
  AppendArc(small, 0, 0, 1, 1, 0, false, false, 10, 0);
  small.ClosePath();
  for (const auto& pt : small.Path()[0]) EXPECT_NEAR(std::hypot(pt.X - 5, pt.Y), 5, 1e-4);
  EXPECT_GT(small.Path()[0][9].Y, 4.9);
  // Short arcs still get at least two segments.
  TFlattenedPath tiny;
  tiny.MoveTo(TFloatPoint(0, 0));
  AppendArc(tiny, 0, 0, 100, 100, 0, false, true, 1, 0);
  tiny.ClosePath();
  EXPECT_EQ(tiny.Path()[0].size(), 3u);
}

TEST(SvgShapes, EllipseHas36Segments) {
  TFlattenedPath p;
  AppendEllipse(p, 10, 20, 5, 3);
  ASSERT_EQ(p.Path().size(), 1u);
  const auto& poly = p.Path()[0];
  // The move, then 37 points of the run (t = 0 .. 1).
  ASSERT_EQ(poly.size(), 38u);
  EXPECT_TRUE(Near(poly[0], 15, 20));
  EXPECT_TRUE(Near(poly[1], 15, 20));
  EXPECT_TRUE(Near(poly[10], 10 + 5 * std::cos(Pi() / 2), 20 + 3 * std::sin(Pi() / 2)));
  EXPECT_TRUE(Near(poly[37], 15, 20));
}

TEST(SvgShapes, RoundRectRules) {
  TFlattenedPath plain;
  AppendRoundRect(plain, 1, 2, 10, 5, 0, 0);
  ExpectSamePolys(plain.Path(), Corners({{{1, 2}, {11, 2}, {11, 7}, {1, 7}}}));

  struct Case {
    double Rx, Ry, W, H, ExpRx, ExpRy;
  };
  const Case cases[] = {
      {5, 0, 40, 40, 5, 5},     // a missing radius takes the other's
      {0, 4, 40, 40, 4, 4},
      {50, 0, 20, 10, 10, 5},   // limited to half the sides
      {3, 2, 40, 40, 3, 2},
  };
  for (const auto& c : cases) {
    TFlattenedPath p;
    AppendRoundRect(p, 0, 0, c.W, c.H, c.Rx, c.Ry);
    ASSERT_EQ(p.Path().size(), 1u);
    const auto& poly = p.Path()[0];
    // Move, line, 37-point quarter, line, quarter, line, quarter, line, quarter.
    ASSERT_EQ(poly.size(), 2u + 4 * 37 + 3);
    EXPECT_TRUE(Near(poly[0], c.ExpRx, 0)) << c.Rx << " " << c.Ry;
    EXPECT_TRUE(Near(poly[1], c.W - c.ExpRx, 0));
    EXPECT_TRUE(Near(poly[38], c.W, c.ExpRy));  // end of the top-right quarter
  }
}

TEST(SvgShapes, RoundPointsAreTheDirectTrigonometryToTheLastBit) {
  // Circles and rounded corners take their directions from tables worked
  // out once; every point must still be exactly what evaluating the angle
  // t = a0 + (a1 - a0) i / 36 with cos and sin gives, so that pictures do
  // not change by a single bit.
  const double pi = Pi();
  auto run = [](TArrayOfFloatPoint& Out, double Cx, double Cy, double Rx, double Ry, double A0, double A1) {
    for (int i = 0; i <= 36; ++i) {
      double a = A0 + (A1 - A0) * i / 36;
      Out.push_back(TFloatPoint(TFloat(Cx + Rx * std::cos(a)), TFloat(Cy + Ry * std::sin(a))));
    }
  };
  auto expectExact = [](const TArrayOfFloatPoint& Got, const TArrayOfFloatPoint& Want) {
    ASSERT_EQ(Got.size(), Want.size());
    for (size_t k = 0; k < Got.size(); ++k) {
      EXPECT_EQ(Got[k].X, Want[k].X) << k;
      EXPECT_EQ(Got[k].Y, Want[k].Y) << k;
    }
  };
  // An ellipse: its start, then the run (whose first point repeats the
  // start; the engine's own path object drops that repeat).
  TArrayOfFloatPoint ellipse{TFloatPoint(TFloat(10.25 + 7.5), TFloat(-3.5))};
  run(ellipse, 10.25, -3.5, 7.5, 2.75, 0, 2 * pi);
  TFlattenedPath fp;
  AppendEllipse(fp, 10.25, -3.5, 7.5, 2.75);
  ASSERT_EQ(fp.Path().size(), 1u);
  expectExact(fp.Path()[0], ellipse);
  TSvgPathBuilder b;
  svg_internal::AppendEllipse(b, 10.25, -3.5, 7.5, 2.75);
  ASSERT_EQ(b.Polygons().size(), 1u);
  expectExact(b.Polygons()[0], TArrayOfFloatPoint(ellipse.begin() + 1, ellipse.end()));
  // The rounded rectangle: the move and a line, then a quarter per corner
  // with a line before each of the other three.
  const double x = 1.5, y = 2.25, w = 20, h = 9, rx = 3.25, ry = 2.5;
  TArrayOfFloatPoint rect{TFloatPoint(TFloat(x + rx), TFloat(y)), TFloatPoint(TFloat(x + w - rx), TFloat(y))};
  run(rect, x + w - rx, y + ry, rx, ry, -pi / 2, 0);
  rect.push_back(TFloatPoint(TFloat(x + w), TFloat(y + h - ry)));
  run(rect, x + w - rx, y + h - ry, rx, ry, 0, pi / 2);
  rect.push_back(TFloatPoint(TFloat(x + rx), TFloat(y + h)));
  run(rect, x + rx, y + h - ry, rx, ry, pi / 2, pi);
  rect.push_back(TFloatPoint(TFloat(x), TFloat(y + ry)));
  run(rect, x + rx, y + ry, rx, ry, pi, 3 * pi / 2);
  TFlattenedPath rp;
  AppendRoundRect(rp, x, y, w, h, rx, ry);
  ASSERT_EQ(rp.Path().size(), 1u);
  expectExact(rp.Path()[0], rect);
  // The engine's own path object drops each quarter's first point, which
  // repeats the end of the line before it.
  TArrayOfFloatPoint noRepeats;
  for (const TFloatPoint& p : rect)
    if (noRepeats.empty() || !(noRepeats.back() == p)) noRepeats.push_back(p);
  TSvgPathBuilder rb;
  svg_internal::AppendRoundRect(rb, x, y, w, h, rx, ry);
  ASSERT_EQ(rb.Polygons().size(), 1u);
  expectExact(rb.Polygons()[0], noRepeats);
}

TEST(SvgShapes, PolylinePairs) {
  TFlattenedPath open;
  AppendPolyline(open, u"1,2 3,4 5", false);  // a trailing odd number is dropped
  ExpectSamePolys(open.Path(), Polys());      // not finished yet: open polyline stays current
  open.ClosePath();
  ExpectSamePolys(open.Path(), Corners({{{1, 2}, {3, 4}}}));
  TFlattenedPath none;
  AppendPolyline(none, u"x", true);
  EXPECT_TRUE(none.Path().empty());
  TFlattenedPath one;
  AppendPolyline(one, u"7 8", true);
  ExpectSamePolys(one.Path(), Corners({{{7, 8}}}));
}

TEST(SvgPathData, BuilderMatchesFlattenedPathWithinTolerance) {
  // The renderer's path object and the class-library path object agree on
  // corners and stay within the flattening tolerance of each other's curves.
  const char16_t* data[] = {
      u"M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z",
      u"M20.84 4.61a5.5 5.5 0 0 0-7.78 0L12 5.67l-1.06-1.06a5.5 5.5 0 0 0-7.78 7.78l1.06 1.06L12 21.23l7.78-7.78 "
      u"1.06-1.06a5.5 5.5 0 0 0 0-7.78z",
      u"M3 3 C 30 3, 30 40, 3 40 S -30 80 3 90 Q 50 100 60 60 T 90 10",
  };
  for (auto d : data) {
    auto ref = FlattenSvgPathData(d);
    TSvgPathBuilder b;
    ParsePathData(b, d);
    b.ClosePath();
    auto mine = b.Polygons();
    ASSERT_EQ(ref.size(), mine.size());
    for (size_t i = 0; i < ref.size(); ++i) {
      EXPECT_TRUE(Near(mine[i].front(), ref[i].front().X, ref[i].front().Y));
      EXPECT_TRUE(Near(mine[i].back(), ref[i].back().X, ref[i].back().Y));
      // Every point of ours lies within 0.5 of the reference polyline.
      for (const auto& p : mine[i]) {
        double best = 1e30;
        for (size_t k = 0; k + 1 < ref[i].size(); ++k) {
          TFloatPoint a = ref[i][k], c = ref[i][k + 1];
          double dx = c.X - a.X, dy = c.Y - a.Y, l2 = dx * dx + dy * dy;
          double t = l2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2, 0.0, 1.0) : 0;
          best = std::min(best, std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy));
        }
        EXPECT_LE(best, 0.5);
      }
    }
  }
}

// --- painting -------------------------------------------------------------------

struct TRendered {
  TBitmap32 Bmp;
  bool Ok = false;
  TColor32 At(int X, int Y) const { return Bmp.Pixel(X, Y); }
  int A(int X, int Y) const { return AlphaComponent(Bmp.Pixel(X, Y)); }
};

std::unique_ptr<TRendered> Render(std::u16string_view Svg, int W, int H, TColor32 Override = 0,
                                  bool UseOverride = false, float Opacity = 1, TCombineMode Mode = cmBlend) {
  auto r = std::make_unique<TRendered>();
  r->Bmp.SetCombineMode(Mode);
  r->Ok = RenderSvgToBitmap32(Svg, &r->Bmp, W, H, Override, UseOverride, Opacity);
  return r;
}

TEST(SvgViewport, FitsAndCentres) {
  // width 48, height 24 without viewBox at 96 x 96: s = 2, rows 24..71.
  auto a = Render(u"<svg width='48' height='24'><rect width='48' height='24' fill='red'/></svg>", 96, 96);
  ASSERT_TRUE(a->Ok);
  for (int x : {0, 50, 95}) {
    EXPECT_EQ(a->A(x, 23), 0);
    EXPECT_EQ(a->At(x, 24), 0xFFFF0000u);
    EXPECT_EQ(a->At(x, 71), 0xFFFF0000u);
    EXPECT_EQ(a->A(x, 72), 0);
  }
  // viewBox 0 0 24 24 at 48 x 32: s = 32/24, 8-pixel margins left and right.
  auto b = Render(u"<svg viewBox='0 0 24 24'><rect width='24' height='24'/></svg>", 48, 32);
  ASSERT_TRUE(b->Ok);
  for (int y : {0, 16, 31}) {
    EXPECT_EQ(b->A(7, y), 0);
    EXPECT_EQ(b->At(8, y), 0xFF000000u);
    EXPECT_EQ(b->At(39, y), 0xFF000000u);
    EXPECT_EQ(b->A(40, y), 0);
  }
  // A viewBox with three numbers is ignored; width and height are used.
  auto c = Render(u"<svg viewBox='0 0 100' width='10px' height='20'><rect width='10' height='10'/></svg>", 20, 20);
  EXPECT_EQ(c->A(5, 0), 255);   // x: margin (20 - 10) / 2 = 5
  EXPECT_EQ(c->A(4, 0), 0);
  EXPECT_EQ(c->A(10, 10), 0);   // only the top half is the rect
  // viewBox offsets move the picture; no size at all fills the target.
  auto d = Render(u"<svg viewBox='10 10 10 10'><rect x='10' y='10' width='5' height='10'/></svg>", 20, 20);
  EXPECT_EQ(d->A(9, 5), 255);
  EXPECT_EQ(d->A(10, 5), 0);
  auto e = Render(u"<svg><rect width='4' height='4'/></svg>", 8, 8);
  EXPECT_EQ(e->A(3, 3), 255);
  EXPECT_EQ(e->A(4, 4), 0);
}

TEST(SvgPaint, StrokeWidthScalesWithMatrixAndHasMinimum) {
  // A horizontal line along y = 10.5 in a 1:1 viewport: the coverage of
  // row 10 is the stroke width.
  struct Case {
    const char16_t* Svg;
    int Alpha;
  };
  const Case cases[] = {
      {u"<svg viewBox='0 0 40 20'><line x1='0' y1='10.5' x2='40' y2='10.5' stroke='#000' stroke-width='0.1'/></svg>", 51},
      {u"<svg viewBox='0 0 40 20'><line x1='0' y1='10.5' x2='40' y2='10.5' stroke='#000' stroke-width='0'/></svg>", 51},
      {u"<svg viewBox='0 0 40 20'><line x1='0' y1='10.5' x2='40' y2='10.5' stroke='#000' stroke-width='0.5'/></svg>", 128},
      // Scaled down by 4 in both directions: 0.5 * 4 = 2 units is 0.5 px.
      {u"<svg viewBox='0 0 160 80'><line x1='0' y1='42' x2='160' y2='42' stroke='#000' stroke-width='2'/></svg>", 128},
      // A transform scale of 0.25 on a width of 0.5: 0.125 px becomes 0.2.
      {u"<svg viewBox='0 0 40 20'><g transform='translate(0 10.5) scale(0.25)'><line x2='160' stroke='#000' "
       u"stroke-width='0.5'/></g></svg>", 51},
  };
  for (const auto& c : cases) {
    auto r = Render(c.Svg, 40, 20);
    ASSERT_TRUE(r->Ok);
    // The rasteriser works in 1/64 pixel steps: a 0.2-pixel stroke covers
    // 12 or 13 of them.
    EXPECT_NEAR(r->A(20, 10), c.Alpha, 5) << Utf16ToUtf8(c.Svg);
    EXPECT_EQ(r->A(20, 9), 0);
    EXPECT_EQ(r->A(20, 11), 0);
  }
}

TEST(SvgPaint, DashListsRepeatOddCountsAndRestartPerPolygon) {
  // 5,3,2 is used as 5 3 2 5 3 2: on 0-5, off 5-8, on 8-10, off 10-15,
  // on 15-18, off 18-20, then again.
  auto r = Render(
      u"<svg viewBox='0 0 40 20'><path d='M0 5.5H40' stroke='#000' stroke-dasharray='5,3,2'/></svg>", 40, 20);
  const int on[] = {0, 4, 8, 9, 15, 17, 20, 24, 28, 29};
  const int off[] = {5, 7, 10, 14, 18, 19, 25, 27, 30, 34};
  for (int x : on) EXPECT_EQ(r->A(x, 5), 255) << x;
  for (int x : off) EXPECT_EQ(r->A(x, 5), 0) << x;

  // Two polygons: the first is 35 long; the pattern restarts for the second.
  auto s = Render(u"<svg viewBox='0 0 40 20'><path d='M0 5.5H35M0 15.5H40' stroke='#000' "
                  u"stroke-dasharray='10'/></svg>",
                  40, 20);
  for (int y : {5, 15}) {
    EXPECT_EQ(s->A(2, y), 255) << y;
    EXPECT_EQ(s->A(12, y), 0) << y;
    EXPECT_EQ(s->A(22, y), 255) << y;
  }
  // The dash offset shifts the pattern back (offset 5: off first).
  auto t = Render(u"<svg viewBox='0 0 40 20'><path d='M0 5.5H40' stroke='#000' stroke-dasharray='10' "
                  u"stroke-dashoffset='5'/></svg>",
                  40, 20);
  EXPECT_EQ(t->A(2, 5), 255);
  EXPECT_EQ(t->A(7, 5), 0);
  EXPECT_EQ(t->A(17, 5), 255);
  // Dash lengths scale with the matrix.
  auto u = Render(u"<svg viewBox='0 0 20 10'><path d='M0 2.75H20' stroke='#000' stroke-width='0.5' "
                  u"stroke-dasharray='5'/></svg>",
                  40, 20);
  EXPECT_EQ(u->A(2, 5), 255);
  EXPECT_EQ(u->A(12, 5), 0);
  EXPECT_EQ(u->A(22, 5), 255);
}

TEST(SvgPaint, UnusableDashListsStrokeSolid) {
  for (const char16_t* dash : {u"0 0", u"-1 2", u"x", u"1e999 1"}) {
    String svg = String(u"<svg viewBox='0 0 40 20'><path d='M0 5.5H40' stroke='#000' stroke-dasharray='") + dash +
                 u"'/></svg>";
    auto r = Render(svg, 40, 20);
    ASSERT_TRUE(r->Ok);
    for (int x : {1, 7, 13, 20, 33}) EXPECT_EQ(r->A(x, 5), 255) << Utf16ToUtf8(dash) << " x=" << x;
  }
}

TEST(SvgPaint, ClosedFlagBelongsToTheWholeElement) {
  // The diagonal from (30, 30) back to (2, 2) is stroked only when the
  // data holds a "z" somewhere.
  auto open = Render(u"<svg viewBox='0 0 48 48'><path d='M2 2 L30 2 L30 30 M40 40 L44 44' fill='none' "
                     u"stroke='#000' stroke-width='2'/></svg>",
                     48, 48);
  auto closed = Render(u"<svg viewBox='0 0 48 48'><path d='M2 2 L30 2 L30 30 M40 40 L44 44 z' fill='none' "
                       u"stroke='#000' stroke-width='2'/></svg>",
                       48, 48);
  EXPECT_EQ(open->A(16, 16), 0);
  EXPECT_GT(closed->A(16, 16), 200);
  EXPECT_GT(open->A(16, 2), 200);
  // A polyline never gets a closing segment; a polygon does.
  auto pl = Render(u"<svg viewBox='0 0 48 48'><polyline points='2 2 30 2 30 30' fill='none' stroke='#000' "
                   u"stroke-width='2'/></svg>",
                   48, 48);
  auto pg = Render(u"<svg viewBox='0 0 48 48'><polygon points='2 2 30 2 30 30' fill='none' stroke='#000' "
                   u"stroke-width='2'/></svg>",
                   48, 48);
  EXPECT_EQ(pl->A(16, 16), 0);
  EXPECT_GT(pg->A(16, 16), 200);
}

TEST(SvgPaint, FillRules) {
  const char16_t* d = u"M2 2H30V30H2Z M10 10H22V22H10Z";
  auto nz = Render(String(u"<svg viewBox='0 0 32 32'><path d='") + d + u"'/></svg>", 32, 32);
  auto eo = Render(String(u"<svg viewBox='0 0 32 32'><path fill-rule='evenodd' d='") + d + u"'/></svg>", 32, 32);
  EXPECT_EQ(nz->A(16, 16), 255);
  EXPECT_EQ(eo->A(16, 16), 0);
  EXPECT_EQ(eo->A(5, 5), 255);
}

TEST(SvgPaint, OpacityPerElementAndOverride) {
  struct Case {
    const char16_t* Svg;
    TColor32 Override;
    bool Use;
    float Opacity;
    TColor32 Expected;
  };
  const Case cases[] = {
      {u"<svg viewBox='0 0 4 4'><g opacity='0.5'><rect width='4' height='4' fill='red' opacity='0.5'/></g></svg>",
       0, false, 1, 0x40FF0000},
      {u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='red' fill-opacity='0.5'/></svg>", 0x8000FF00,
       true, 1, 0x4000FF00},  // round(128 * 0.5)
      {u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='red'/></svg>", 0x800000FF, false, 1, 0xFFFF0000},
      {u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='red'/></svg>", 0, false, 0.5f, 0x80FF0000},
      // Opacity applies to the fill and the stroke separately, not to the group.
      {u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='#00f' stroke='#00f' stroke-width='8' "
       u"opacity='0.5'/></svg>",
       0, false, 1, 0xBF0000FF},
  };
  for (const auto& c : cases) {
    // Merge mode keeps the colour channels of a single translucent layer,
    // so alpha and colour can be checked separately.
    auto r = Render(c.Svg, 4, 4, c.Override, c.Use, c.Opacity, cmMerge);
    ASSERT_TRUE(r->Ok);
    TColor32 got = r->At(2, 2);
    EXPECT_NEAR(int(AlphaComponent(got)), int(AlphaComponent(c.Expected)), 1) << Utf16ToUtf8(c.Svg);
    EXPECT_EQ(got & 0xFFFFFF, c.Expected & 0xFFFFFF) << Utf16ToUtf8(c.Svg);
  }
}

TEST(SvgPaint, KeepsTheBitmapsCombineMode) {
  // Blend mode (the default) blends colour channels against the cleared
  // transparent black, as the class library does.
  const char16_t* svg = u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='red' opacity='0.5'/></svg>";
  auto blend = Render(svg, 4, 4);
  EXPECT_EQ(blend->Bmp.CombineMode(), cmBlend);
  EXPECT_EQ(blend->At(1, 1), 0x80800000u);
  auto merge = Render(svg, 4, 4, 0, false, 1, cmMerge);
  EXPECT_EQ(merge->Bmp.CombineMode(), cmMerge);
  EXPECT_EQ(merge->At(1, 1), 0x80FF0000u);
  EXPECT_EQ(merge->Bmp.DrawMode(), dmBlend);
}

TEST(SvgPaint, ElementsThatDrawNothing) {
  const char16_t* svgs[] = {
      u"<svg viewBox='0 0 8 8'><defs><rect width='8' height='8'/></defs></svg>",
      u"<svg viewBox='0 0 8 8'><symbol><rect width='8' height='8'/></symbol></svg>",
      u"<svg viewBox='0 0 8 8'><rect width='8' height='0'/></svg>",
      u"<svg viewBox='0 0 8 8'><rect width='-8' height='8'/></svg>",
      u"<svg viewBox='0 0 8 8'><circle r='0'/></svg>",
      u"<svg viewBox='0 0 8 8'><ellipse rx='4' ry='-1' cx='4' cy='4'/></svg>",
      u"<svg viewBox='0 0 8 8'><rect width='8' height='8' fill='none'/></svg>",
      u"<svg viewBox='0 0 8 8'><text>hi</text><foo><rect width='8' height='8'/></foo></svg>",
      u"<svg viewBox='0 0 8 8'><rect width='8' height='8' fill='#000' fill-opacity='0'/></svg>",
  };
  for (auto s : svgs) {
    auto r = Render(s, 8, 8);
    ASSERT_TRUE(r->Ok);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(r->At(x, y), 0u) << Utf16ToUtf8(s);
  }
}

TEST(SvgPaint, NestedSvgAndAnchorsAreGroupsWithTransforms) {
  auto r = Render(u"<svg viewBox='0 0 16 16'><svg x='100' viewBox='0 0 1 1'><a transform='translate(8 0)'>"
                  u"<rect width='4' height='4' fill='lime'/></a></svg></svg>",
                  16, 16);
  EXPECT_EQ(r->At(9, 1), 0xFF00FF00u);
  EXPECT_EQ(r->A(1, 1), 0);
}

TEST(SvgPaint, HostileInputNeitherCrashesNorHangs) {
  const char16_t* svgs[] = {
      u"<svg viewBox='0 0 1e999 1e999'><rect width='1e999' height='1e999'/></svg>",
      u"<svg viewBox='0 0 1e-320 1e-320'><circle r='1e300'/></svg>",
      u"<svg viewBox='0 0 24 24'><path d='M0 0 C1e308 1e308 -1e308 1e308 1e308 -1e308' stroke='#000' "
      u"stroke-width='1e308' stroke-linecap='round'/></svg>",
      u"<svg viewBox='0 0 24 24'><g transform='scale(1e999)'><rect width='1' height='1' stroke='#000'/></g></svg>",
      u"<svg viewBox='0 0 24 24'><g transform='scale(0)'><rect width='1' height='1' stroke='#000'/></g></svg>",
      u"<svg viewBox='0 0 24 24'><path d='M0 0 L1e12 1e12 L0 24' stroke='#000' stroke-dasharray='0.001'/></svg>",
      u"<svg viewBox='0 0 24 24'><path d='M0 0 A1e-300 1e300 1e300 1 1 NaN 24' stroke='#000'/></svg>",
      u"<svg viewBox='0 0 24 24'><circle cx='12' cy='12' r='10' stroke='#000' stroke-width='1e7' "
      u"stroke-linejoin='round' stroke-dasharray='1e-30'/></svg>",
  };
  for (auto s : svgs) {
    auto r = Render(s, 24, 24);
    EXPECT_TRUE(r->Ok) << Utf16ToUtf8(s);
  }
  // Enormous dash lists: only 32 numbers are read.
  String many = u"<svg viewBox='0 0 24 24'><path d='M0 1H24' stroke='#000' stroke-dasharray='";
  for (int i = 0; i < 100000; ++i) many += u"1 ";
  many += u"'/></svg>";
  EXPECT_TRUE(Render(many, 24, 24)->Ok);
  // A path with a huge number of commands is cut at the point limit.
  String big = u"<svg viewBox='0 0 24 24'><path d='M0 0";
  for (int i = 0; i < 200000; ++i) big += u"Q1e9 1e9 0 0";
  big += u"'/></svg>";
  EXPECT_TRUE(Render(big, 24, 24)->Ok);
}

}  // namespace
}  // namespace yx
