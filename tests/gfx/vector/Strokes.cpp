// Thick lines: outline construction, caps, joins, miter limit and the
// filled result compared with the exact "within half the width" shape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/Polygons.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

using test::AlphaCoverage;
using test::AlphaSum;
using test::TestBitmap;

constexpr TColor32 kWhite = 0xFFFFFFFF;

bool Near(TFloatPoint a, TFloatPoint b, double eps = 1e-4) {
  return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps;
}

bool HasPoint(const TArrayOfFloatPoint& pts, TFloatPoint p, double eps = 1e-3) {
  for (auto q : pts)
    if (Near(q, p, eps)) return true;
  return false;
}

TEST(BuildPolyline, TwoPointButtLineIsItsRectangle) {
  // Start on the +normal side (dy, -dx): for a line running right, above it.
  TArrayOfFloatPoint o = BuildPolyline({{2, 5}, {12, 5}}, 4, jsMiter, esButt);
  ASSERT_EQ(o.size(), 4u);
  EXPECT_TRUE(Near(o[0], {2, 3}));
  EXPECT_TRUE(Near(o[1], {12, 3}));
  EXPECT_TRUE(Near(o[2], {12, 7}));
  EXPECT_TRUE(Near(o[3], {2, 7}));
  // The first two points lie on one long edge, at the start and at the end,
  // whatever the direction.
  TArrayOfFloatPoint d = BuildPolyline({{10, 10}, {13, 14}}, 2, jsMiter, esButt);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NEAR(std::hypot(d[0].X - 10, d[0].Y - 10), 1, 1e-5);
  EXPECT_NEAR(std::hypot(d[1].X - 13, d[1].Y - 14), 1, 1e-5);
  EXPECT_NEAR((d[1].X - d[0].X) * 4 - (d[1].Y - d[0].Y) * 3, 0, 1e-4);  // parallel to the line
}

TEST(BuildPolyline, CapsExtendTheLine) {
  struct Case {
    TEndStyle End;
    float MinX, MaxX;
  } cases[] = {{esButt, 10, 20}, {esSquare, 8, 22}, {esRound, 8, 22}};
  for (const Case& c : cases) {
    TFloatRect b = PolygonBounds(BuildPolyline({{10, 10}, {20, 10}}, 4, jsMiter, c.End));
    // Round caps are polygons with vertices on the circle, within 1/8 pixel of it.
    double tol = c.End == esRound ? 0.125 : 1e-4;
    EXPECT_NEAR(b.Left, c.MinX, tol) << int(c.End);
    EXPECT_NEAR(b.Right, c.MaxX, tol) << int(c.End);
    EXPECT_NEAR(b.Top, 8, 1e-4);
    EXPECT_NEAR(b.Bottom, 12, 1e-4);
  }
  // Round caps stay on the circle around each end point.
  TArrayOfFloatPoint r = BuildPolyline({{10, 10}, {20, 10}}, 4, jsMiter, esRound);
  EXPECT_GT(r.size(), 10u);
  for (auto p : r) {
    if (p.X < 10) {
      EXPECT_NEAR(std::hypot(p.X - 10, p.Y - 10), 2, 1e-4);
    } else if (p.X > 20) {
      EXPECT_NEAR(std::hypot(p.X - 20, p.Y - 10), 2, 1e-4);
    }
  }
}

TEST(BuildPolyline, DegenerateInput) {
  EXPECT_TRUE(BuildPolyline({{1, 1}, {5, 5}}, 0).empty());
  EXPECT_TRUE(BuildPolyline({{1, 1}, {5, 5}}, -2).empty());
  EXPECT_TRUE(BuildPolyline({{1, 1}, {5, 5}}, std::nanf("")).empty());
  EXPECT_TRUE(BuildPolyline({}, 3).empty());
  EXPECT_TRUE(BuildPolyline({{4, 4}}, 3, jsMiter, esButt).empty());
  // A lone point (or repeats of it) is a dot with round caps, a square with square caps.
  TFloatRect dot = PolygonBounds(BuildPolyline({{4, 4}, {4, 4}}, 3, jsMiter, esRound));
  EXPECT_NEAR(dot.Left, 2.5, 0.125);
  EXPECT_NEAR(dot.Right, 5.5, 0.125);
  EXPECT_NEAR(dot.Top, 2.5, 0.125);
  TArrayOfFloatPoint sq = BuildPolyline({{4, 4}}, 3, jsMiter, esSquare);
  EXPECT_NEAR(std::fabs(PolygonArea(sq)), 9, 1e-4);
}

TEST(BuildPolyline, MiterLimitTurnsLongMitersIntoBevels) {
  // A V whose arms meet at the angle A: the miter reaches 1/sin(A/2) half
  // widths beyond the vertex. With limit 4 that is kept for A = 30 degrees
  // (3.86) and cut for A = 20 degrees (5.76).
  const double hw = 2;
  for (double angleDeg : {30.0, 20.0}) {
    double half = angleDeg / 2 * std::numbers::pi / 180;
    TFloatPoint v{50, 50};
    TFloatPoint a{TFloat(v.X - 30 * std::sin(half)), TFloat(v.Y - 30 * std::cos(half))};
    TFloatPoint b{TFloat(v.X + 30 * std::sin(half)), TFloat(v.Y - 30 * std::cos(half))};
    double reach = hw / std::sin(half);
    TFloatPoint tip{v.X, TFloat(v.Y + reach)};
    TArrayOfFloatPoint miter = BuildPolyline({a, v, b}, TFloat(2 * hw), jsMiter, esButt, 4);
    TArrayOfFloatPoint bevel = BuildPolyline({a, v, b}, TFloat(2 * hw), jsBevel, esButt, 4);
    bool kept = 1 / std::sin(half) <= 4;
    EXPECT_EQ(HasPoint(miter, tip), kept) << angleDeg;
    EXPECT_FALSE(HasPoint(bevel, tip));
    EXPECT_NEAR(PolygonBounds(miter).Bottom, kept ? tip.Y : v.Y + hw * std::sin(half), 1e-3) << angleDeg;
    // A larger limit keeps the sharper miter too.
    EXPECT_TRUE(HasPoint(BuildPolyline({a, v, b}, TFloat(2 * hw), jsMiter, esButt, 6), tip));
  }
}

TEST(PolylineFS, HorizontalOnePixelLineFillsExactlyItsPixels) {
  TestBitmap b(12, 12);
  PolylineFS(b, {{2, 5.5f}, {8, 5.5f}}, kWhite, false, 1, jsMiter, esButt);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(b.Pixel(x, y), (y == 5 && x >= 2 && x < 8) ? kWhite : 0u) << x << "," << y;
}

TEST(PolylineFS, CapExtentsInPixels) {
  struct Case {
    TEndStyle End;
    int FirstFull, LastFull;  // fully covered columns on the centre row
    bool EdgeColumnsPartial;  // columns just outside are partly covered
  } cases[] = {{esButt, 10, 19, false}, {esSquare, 8, 21, false}, {esRound, 9, 20, true}};
  for (const Case& c : cases) {
    TestBitmap b(30, 20);
    PolylineFS(b, {{10, 10}, {20, 10}}, kWhite, false, 4, jsMiter, c.End);
    for (int x = 0; x < 30; ++x) {
      double cov = AlphaCoverage(b, x, 10);
      if (x >= c.FirstFull && x <= c.LastFull) EXPECT_EQ(cov, 1.0) << int(c.End) << " x=" << x;
      else if (c.EdgeColumnsPartial && (x == c.FirstFull - 1 || x == c.LastFull + 1))
        EXPECT_TRUE(cov > 0.3 && cov < 1) << int(c.End) << " x=" << x << " " << cov;
      else EXPECT_EQ(cov, 0.0) << int(c.End) << " x=" << x;
    }
  }
}

TEST(PolylineFS, RoundJoinsAndCapsMatchTheDistanceShape) {
  // The stroke with round joins and caps is the set of points within half
  // the width of the polyline, here with sharp turns both ways.
  const TArrayOfFloatPoint line{{6, 8}, {40, 10}, {12, 30}, {44, 44}, {47, 26}, {30, 52}};
  const double w = 7;
  TestBitmap b(56, 60);
  PolylineFS(b, line, kWhite, false, TFloat(w), jsRound, esRound);
  auto ref = test::DistanceCoverage(56, 60, line, w / 2, false);
  double worst = 0, sumRef = ref.Sum();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 56; ++x) worst = std::max(worst, std::fabs(AlphaCoverage(b, x, y) - ref.At(x, y)));
  // Polygonal arcs stay within 1/8 pixel of the circle; sampling adds 1/16.
  EXPECT_LT(worst, 0.3);
  EXPECT_NEAR(AlphaSum(b), sumRef, 0.01 * sumRef);
}

TEST(PolylineFS, ClosedStrokeHasNoGapAtTheStart) {
  TArrayOfFloatPoint sq = Rectangle(FloatRect(8, 8, 28, 24));
  TArrayOfFloatPoint rotated{sq[2], sq[3], sq[0], sq[1]};
  for (TJoinStyle join : {jsMiter, jsBevel, jsRound}) {
    TestBitmap a(36, 32), c(36, 32);
    PolylineFS(a, sq, kWhite, true, 4, join);
    PolylineFS(c, rotated, kWhite, true, 4, join);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 36; ++x) ASSERT_EQ(a.Pixel(x, y), c.Pixel(x, y)) << int(join) << " " << x << "," << y;
    // The band around the first corner is solid; inside the frame is empty.
    EXPECT_EQ(a.Pixel(8, 8), kWhite);
    EXPECT_EQ(a.Pixel(9, 6), kWhite);
    EXPECT_EQ(a.Pixel(6, 9), kWhite);
    EXPECT_EQ(a.Pixel(18, 16), 0u);
    // The outer corner pixel: square for miter, cut off by a bevel, partly
    // inside a round join's quarter circle.
    double corner = AlphaCoverage(a, 6, 6);
    if (join == jsMiter) EXPECT_EQ(corner, 1.0);
    else if (join == jsBevel) EXPECT_EQ(corner, 0.0);
    else EXPECT_TRUE(corner > 0.05 && corner < 0.6) << corner;
  }
  // Miter-joined closed frame: exactly the ring between two rectangles.
  TestBitmap m(36, 32);
  PolylineFS(m, sq, kWhite, true, 4, jsMiter);
  EXPECT_NEAR(AlphaSum(m), 24 * 20 - 16 * 12, 0.5);
}

TEST(PolylineFS, OpenStrokeLeavesTheClosingSegmentOut) {
  TArrayOfFloatPoint sq = Rectangle(FloatRect(8, 8, 28, 24));
  TestBitmap open(36, 32), closed(36, 32);
  PolylineFS(open, sq, kWhite, false, 2);
  PolylineFS(closed, sq, kWhite, true, 2);
  EXPECT_EQ(open.Pixel(7, 16), 0u);  // left side (last point back to the first)
  EXPECT_EQ(closed.Pixel(7, 16), kWhite);
  EXPECT_EQ(open.Pixel(18, 7), kWhite);
}

// Where a stroke overlaps itself the pixels along its border can come out
// stronger than the exact area (the rasteriser sums winding times area per
// pixel), but the overlap is never a hole.
TEST(PolyPolylineFS, OverlappingStrokesDoNotCancel) {
  // Two crossing strokes in one call and a stroke crossing itself: non-zero
  // filling keeps the crossings solid.
  TestBitmap b(40, 40);
  PolyPolylineFS(b, {{{5, 20}, {35, 20}}, {{20, 5}, {20, 35}}}, kWhite, false, 6);
  EXPECT_EQ(b.Pixel(20, 20), kWhite);
  EXPECT_EQ(b.Pixel(19, 21), kWhite);
  TestBitmap c(40, 40);
  PolylineFS(c, {{5, 5}, {35, 35}, {35, 5}, {5, 35}}, kWhite, false, 6, jsRound);
  EXPECT_EQ(c.Pixel(20, 20), kWhite);
  EXPECT_EQ(c.Pixel(34, 20), kWhite);
  // Turning right back along itself.
  TestBitmap d(40, 40);
  PolylineFS(d, {{5, 20}, {30, 20}, {10, 20}}, kWhite, false, 4, jsRound);
  for (int x = 5; x < 30; ++x) {
    EXPECT_EQ(d.Pixel(x, 19), kWhite) << x;
    EXPECT_EQ(d.Pixel(x, 20), kWhite) << x;
  }
  EXPECT_EQ(d.Pixel(20, 16), 0u);
}

TEST(PolyPolylineFS, ClosedGivesTwoContours) {
  auto outlines = BuildPolyPolyline({Rectangle(FloatRect(0, 0, 10, 10))}, true, 2, jsMiter);
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(PolygonBounds(outlines[0]), FloatRect(-1, -1, 11, 11));
  EXPECT_EQ(PolygonBounds(outlines[1]), FloatRect(1, 1, 9, 9));
  // Opposite orientations: the frame is wound once, the hole not at all.
  EXPECT_LT(PolygonArea(outlines[0]) * PolygonArea(outlines[1]), 0);
  EXPECT_EQ(BuildPolyPolyline({Rectangle(FloatRect(0, 0, 10, 10))}, false, 2).size(), 1u);
  EXPECT_TRUE(BuildPolyPolyline({Rectangle(FloatRect(0, 0, 10, 10))}, true, 0).empty());
}

TEST(PolylineFS, ZeroWidthAndTransparentDrawNothing) {
  TestBitmap b(20, 20);
  PolylineFS(b, {{2, 2}, {18, 18}}, kWhite, false, 0);
  PolylineFS(b, {{2, 2}, {18, 18}}, kWhite, false, -3);
  PolylineFS(b, {{2, 2}, {18, 18}}, 0x00FFFFFF, false, 4);
  EXPECT_EQ(AlphaSum(b), 0);
}

TEST(PolylineFS, ThinDiagonalHasTheRightInk) {
  // Area of a butt stroke is length x width, whatever the direction.
  for (double deg : {0.0, 17.0, 45.0, 72.5, 90.0}) {
    double a = deg * std::numbers::pi / 180;
    TFloatPoint p0{20, 20}, p1{TFloat(20 + 15 * std::cos(a)), TFloat(20 + 15 * std::sin(a))};
    TestBitmap b(40, 40);
    PolylineFS(b, {p0, p1}, kWhite, false, 1.5f);
    EXPECT_NEAR(AlphaSum(b), 15 * 1.5, 0.1) << deg;
  }
}

}  // namespace
}  // namespace yx
