// Geometry helpers: growing polygons, rounded rectangles, dashes, circles,
// arcs, rotation and fixed-point conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

constexpr double kPi = std::numbers::pi;

bool Near(TFloatPoint a, TFloatPoint b, double eps = 1e-4) {
  return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps;
}

double PolylineLength(const TArrayOfFloatPoint& p) {
  double l = 0;
  for (size_t i = 1; i < p.size(); ++i) l += std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y);
  return l;
}

// --- Grow -------------------------------------------------------------------

TEST(Grow, SquaresGrowOutwardWhicheverWayTheyRun) {
  TArrayOfFloatPoint cw = Rectangle(FloatRect(10, 10, 20, 20));  // clockwise on screen
  TArrayOfFloatPoint ccw(cw.rbegin(), cw.rend());
  ASSERT_GT(PolygonArea(cw), 0);
  ASSERT_LT(PolygonArea(ccw), 0);
  struct Case {
    TFloat Delta;
    TFloatRect Bounds;
    double Area;
  } cases[] = {{2, {8, 8, 22, 22}, 196}, {-2, {12, 12, 18, 18}, 36}, {0.5f, {9.5f, 9.5f, 20.5f, 20.5f}, 121}};
  for (const auto& poly : {cw, ccw})
    for (const Case& c : cases) {
      TArrayOfFloatPoint g = Grow(poly, c.Delta, jsMiter);
      EXPECT_EQ(PolygonBounds(g), c.Bounds) << c.Delta;
      EXPECT_NEAR(std::fabs(PolygonArea(g)), c.Area, 1e-3) << c.Delta;
      // The grown polygon keeps the original's direction.
      EXPECT_GT(PolygonArea(g) * PolygonArea(poly), 0);
    }
}

TEST(Grow, JoinStylesAtConvexCorners) {
  TArrayOfFloatPoint sq = Rectangle(FloatRect(0, 0, 10, 10));
  const double d = 3;
  TArrayOfFloatPoint bevel = Grow(sq, TFloat(d), jsBevel);
  EXPECT_NEAR(PolygonArea(bevel), 100 + 4 * 10 * d + 4 * d * d / 2, 1e-3);
  TArrayOfFloatPoint round = Grow(sq, TFloat(d), jsRound);
  double exact = 100 + 4 * 10 * d + kPi * d * d;
  EXPECT_LT(PolygonArea(round), exact);
  EXPECT_GT(PolygonArea(round), exact - 4 * 0.125 * d * kPi / 2);
  // Every point is exactly d away from the square.
  for (auto p : round) EXPECT_NEAR(test::PolylineDistance(p, sq, true), d, 1e-4);
  EXPECT_EQ(PolygonBounds(round), FloatRect(-3, -3, 13, 13));
}

TEST(Grow, ConcaveCornerMeetsAtTheOffsetIntersection) {
  // An L shape: growing puts the inner corner at (d, d) off the notch corner.
  TArrayOfFloatPoint l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  TArrayOfFloatPoint g = Grow(l, 2, jsRound);
  bool found = false;
  for (auto p : g) found |= Near(p, {12, 12});
  EXPECT_TRUE(found);
  for (auto p : g) EXPECT_GE(test::PolylineDistance(p, l, true), 2 - 1e-4);
}

TEST(Grow, CollapsedPolygonsGrowIntoRoundShapes) {
  // A square shrunk by half its side is one point: grown back it is a circle.
  TArrayOfFloatPoint dot = Rectangle(FloatRect(10, 10, 10, 10));
  TArrayOfFloatPoint circle = Grow(dot, 10, jsRound);
  ASSERT_GE(circle.size(), size_t(CalculateCircleSteps(10)));
  for (auto p : circle) EXPECT_NEAR(std::hypot(p.X - 10, p.Y - 10), 10, 1e-4);
  // A rectangle shrunk to a line grows into a stadium (pill).
  TArrayOfFloatPoint bar = Rectangle(FloatRect(10, 10, 30, 10));
  TArrayOfFloatPoint pill = Grow(bar, 5, jsRound);
  EXPECT_EQ(PolygonBounds(pill), FloatRect(5, 5, 35, 15));
  EXPECT_LT(std::fabs(PolygonArea(pill)), 20 * 10 + kPi * 25);
  EXPECT_GT(std::fabs(PolygonArea(pill)), 20 * 10 + kPi * 25 - 2 * kPi * 5 * 0.125);
  // Nothing to shrink.
  EXPECT_TRUE(Grow(dot, -1).empty());
  EXPECT_TRUE(Grow(bar, -1).empty());
  EXPECT_TRUE(Grow({}, 3).empty());
}

TEST(RoundRect, IsTheRectangleWithRoundCorners) {
  TFloatRect r(4, 6, 60, 40);
  const float radius = 8;
  TArrayOfFloatPoint rr = RoundRect(r, radius);
  EXPECT_EQ(PolygonBounds(rr), r);
  // The corners are polygons within 1/8 pixel of the true arcs.
  double exact = r.Width() * r.Height() - (4 - kPi) * radius * radius;
  EXPECT_LT(std::fabs(PolygonArea(rr)), exact);
  EXPECT_GT(std::fabs(PolygonArea(rr)), exact - 2 * kPi * radius * 0.125);
  // Points are on the straight sides or on the corner circles.
  for (auto p : rr) {
    bool onSide = std::fabs(p.X - r.Left) < 1e-4 || std::fabs(p.X - r.Right) < 1e-4 ||
                  std::fabs(p.Y - r.Top) < 1e-4 || std::fabs(p.Y - r.Bottom) < 1e-4;
    float cx = p.X < (r.Left + r.Right) / 2 ? r.Left + radius : r.Right - radius;
    float cy = p.Y < (r.Top + r.Bottom) / 2 ? r.Top + radius : r.Bottom - radius;
    bool onArc = std::fabs(std::hypot(p.X - cx, p.Y - cy) - radius) < 1e-3;
    EXPECT_TRUE(onSide || onArc) << p.X << "," << p.Y;
  }
  // Filled, the corner pixel is empty and the middle of an edge full.
  test::TestBitmap b(64, 48);
  PolygonFS(b, rr, clWhite32);
  EXPECT_EQ(b.Pixel(4, 6), 0u);
  EXPECT_EQ(b.Pixel(30, 6), clWhite32);
  EXPECT_EQ(b.Pixel(4, 20), clWhite32);
  // The radius is limited to half the smaller side: a full pill.
  TArrayOfFloatPoint pill = RoundRect(FloatRect(0, 0, 40, 10), 50);
  EXPECT_EQ(PolygonBounds(pill), FloatRect(0, 0, 40, 10));
  EXPECT_LT(std::fabs(PolygonArea(pill)), 30 * 10 + kPi * 25);
  EXPECT_GT(std::fabs(PolygonArea(pill)), 30 * 10 + kPi * 25 - 2 * kPi * 5 * 0.125);
  EXPECT_EQ(RoundRect(r, 0), Rectangle(r));
  EXPECT_TRUE(RoundRect(FloatRect(5, 5, 5, 9), 2).empty());
}

// --- Dashes -----------------------------------------------------------------

using Dashes = TArrayOfArrayOfFloatPoint;

void ExpectDashes(const Dashes& got, const Dashes& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << "dash " << i;
    for (size_t j = 0; j < want[i].size(); ++j)
      EXPECT_TRUE(Near(got[i][j], want[i][j])) << "dash " << i << " point " << j << ": " << got[i][j].X << ","
                                               << got[i][j].Y;
  }
}

TEST(BuildDashedLine, PatternOnAStraightLine) {
  TArrayOfFloatPoint line{{0, 0}, {20, 0}};
  ExpectDashes(BuildDashedLine(line, {4, 2}), {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{12, 0}, {16, 0}},
                                               {{18, 0}, {20, 0}}});
  // Four entries: dash, gap, dash, gap of different lengths.
  ExpectDashes(BuildDashedLine(line, {5, 1, 2, 3}), {{{0, 0}, {5, 0}}, {{6, 0}, {8, 0}}, {{11, 0}, {16, 0}},
                                                     {{17, 0}, {19, 0}}});
  // An odd list is used twice over: 3 on, 3 off.
  ExpectDashes(BuildDashedLine(line, {3}), {{{0, 0}, {3, 0}}, {{6, 0}, {9, 0}}, {{12, 0}, {15, 0}},
                                            {{18, 0}, {20, 0}}});
}

TEST(BuildDashedLine, DashesContinueRoundVertices) {
  TArrayOfFloatPoint line{{0, 0}, {5, 0}, {5, 10}};
  ExpectDashes(BuildDashedLine(line, {8, 2}), {{{0, 0}, {5, 0}, {5, 3}}, {{5, 5}, {5, 10}}});
  // A dash ending exactly on a vertex and the next one starting on it.
  ExpectDashes(BuildDashedLine({{0, 0}, {4, 0}, {4, 6}}, {4, 2}), {{{0, 0}, {4, 0}}, {{4, 2}, {4, 6}}});
}

TEST(BuildDashedLine, OffsetShiftsThePattern) {
  TArrayOfFloatPoint line{{0, 0}, {14, 0}};
  ExpectDashes(BuildDashedLine(line, {4, 2}, 3), {{{0, 0}, {1, 0}}, {{3, 0}, {7, 0}}, {{9, 0}, {13, 0}}});
  // Negative offsets wrap: -1 is the same as 5 (in the last unit of the gap).
  ExpectDashes(BuildDashedLine(line, {4, 2}, -1), {{{1, 0}, {5, 0}}, {{7, 0}, {11, 0}}, {{13, 0}, {14, 0}}});
  ExpectDashes(BuildDashedLine(line, {4, 2}, 5), BuildDashedLine(line, {4, 2}, -1));
  // Whole periods change nothing.
  ExpectDashes(BuildDashedLine(line, {4, 2}, 12), BuildDashedLine(line, {4, 2}));
}

TEST(BuildDashedLine, ClosedIncludesTheClosingSegment) {
  TArrayOfFloatPoint sq = Rectangle(FloatRect(0, 0, 10, 10));
  ExpectDashes(BuildDashedLine(sq, {15, 5}, 0, true),
               {{{0, 0}, {10, 0}, {10, 5}}, {{10, 10}, {0, 10}, {0, 5}}});
  ExpectDashes(BuildDashedLine(sq, {15, 5}, 0, false), {{{0, 0}, {10, 0}, {10, 5}}, {{10, 10}, {0, 10}}});
  // Total length of the dashes: 3/4 of the 40-unit perimeter.
  double on = 0;
  for (auto& d : BuildDashedLine(sq, {3, 1}, 0.5f, true)) on += PolylineLength(d);
  EXPECT_NEAR(on, 30, 1e-3);
}

TEST(BuildDashedLine, InvalidPatternsGiveTheWholeLine) {
  TArrayOfFloatPoint line{{0, 0}, {5, 0}, {5, 5}};
  const TArrayOfFloat patterns[] = {{}, {0, 0}, {0}, {-1, 3}, {std::nanf(""), 2}, {1e-9f, 1e-9f}};
  for (const auto& pat : patterns) {
    ExpectDashes(BuildDashedLine(line, pat), {line});
    ExpectDashes(BuildDashedLine(line, pat, 0, true), {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}});
  }
  EXPECT_TRUE(BuildDashedLine({}, {2, 2}).empty());
}

TEST(BuildDashedLine, ZeroLengthDashesAreDots) {
  auto d = BuildDashedLine({{0, 4}, {10, 4}}, {0, 5});
  ExpectDashes(d, {{{0, 4}, {0, 4}}, {{5, 4}, {5, 4}}, {{10, 4}, {10, 4}}});
  // Stroked with round caps they are round dots.
  test::TestBitmap b(16, 8);
  PolyPolylineFS(b, d, clWhite32, false, 3, jsMiter, esRound);
  EXPECT_GT(test::AlphaCoverage(b, 5, 4), 0.9);
  EXPECT_EQ(test::AlphaCoverage(b, 2, 4), 0.0);
}

// --- Shapes -----------------------------------------------------------------

TEST(Circle, AutomaticStepCount) {
  struct Case {
    float R;
    int Steps;
  } cases[] = {{0, 2}, {1, 6}, {5, 14}, {20, 28}, {100, 62}};
  for (const Case& c : cases) {
    int expect = int(kPi / std::acos(c.R / (c.R + 0.125)));
    EXPECT_EQ(CalculateCircleSteps(c.R), expect) << c.R;
    EXPECT_EQ(CalculateCircleSteps(-c.R), expect) << c.R;
    EXPECT_EQ(expect, c.Steps) << c.R;
    EXPECT_EQ(int(Circle({0, 0}, c.R).size()), expect) << c.R;
  }
}

TEST(Circle, VerticesOnTheCircleStartingAtAngleZero) {
  TArrayOfFloatPoint c = Circle({10, 20}, 5, 8);
  ASSERT_EQ(c.size(), 8u);
  for (size_t i = 0; i < c.size(); ++i) {
    double a = 2 * kPi * double(i) / 8;
    EXPECT_TRUE(Near(c[i], {TFloat(10 + 5 * std::cos(a)), TFloat(20 + 5 * std::sin(a))})) << i;
  }
  EXPECT_TRUE(Near(c[2], {10, 25}));  // clockwise on screen: the second quarter points down
  TArrayOfFloatPoint e = Ellipse({0, 0}, {8, 3}, 4);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_TRUE(Near(e[0], {8, 0}));
  EXPECT_TRUE(Near(e[1], {0, 3}));
  EXPECT_TRUE(Near(e[2], {-8, 0}));
  EXPECT_EQ(Ellipse({0, 0}, {8, 3}).size(), size_t(CalculateCircleSteps(8)));
  EXPECT_TRUE(Circle({0, 0}, std::nanf("")).empty());
}

TEST(Shapes, RectangleLineAndBounds) {
  EXPECT_EQ(Rectangle(FloatRect(1, 2, 3, 4)), (TArrayOfFloatPoint{{1, 2}, {3, 2}, {3, 4}, {1, 4}}));
  EXPECT_EQ(Line({1, 2}, {5, 6}), (TArrayOfFloatPoint{{1, 2}, {5, 6}}));
  EXPECT_EQ(PolygonBounds({{3, -1}, {std::nanf(""), 100}, {-2, 7}}), FloatRect(-2, -1, 3, 7));
  EXPECT_EQ(PolygonBounds({}), TFloatRect());
  EXPECT_EQ(PolyPolygonBounds({{{1, 1}}, {}, {{5, -3}, {2, 2}}}), FloatRect(1, -3, 5, 2));
}

// --- Arcs and rotation ------------------------------------------------------

TEST(GetArcPoints, AnticlockwiseOnScreenFromStartToEnd) {
  TFloatRect r(0, 0, 100, 60);  // centre (50, 30), radii 50, 30
  auto at = [&](double deg) {
    double a = deg * kPi / 180;
    return TFloatPoint{TFloat(50 + 50 * std::cos(a)), TFloat(30 - 30 * std::sin(a))};
  };
  struct Case {
    float Start, End, Sweep;
  } cases[] = {{0, 90, 90}, {0, 359, 359}, {300, 30, 90}, {-0.12f, 4, 4.12f}, {45, 45, 360}, {90, 0, 270}};
  for (const Case& c : cases) {
    TArrayOfFloatPoint p = FloatPoints(GetArcPoints(r, c.Start, c.End));
    ASSERT_GE(p.size(), 2u);
    EXPECT_TRUE(Near(p.front(), at(c.Start), 1e-3)) << c.Start << " " << c.End;
    EXPECT_TRUE(Near(p.back(), at(c.Start + c.Sweep), 1e-3)) << c.Start << " " << c.End;
    // Every point lies on the ellipse, at angles increasing from Start.
    double prev = -1;
    for (size_t i = 0; i < p.size(); ++i) {
      double nx = (p[i].X - 50) / 50.0, ny = (30 - p[i].Y) / 30.0;
      EXPECT_NEAR(nx * nx + ny * ny, 1, 1e-3);
      // Angle travelled from the start, in [-0.01, 359.99).
      double ang = std::fmod(std::atan2(ny, nx) * 180 / kPi - c.Start + 720.01, 360.0) - 0.01;
      if (i + 1 == p.size() && c.Sweep == 360) ang += 360;
      EXPECT_GT(ang, prev) << c.Start << " " << c.End << " point " << i;
      EXPECT_LE(ang, c.Sweep + 0.01);
      prev = ang;
    }
  }
  // Quarter arc from 0 goes up on screen (y decreases): the 45 degree point.
  TArrayOfFloatPoint q = FloatPoints(GetArcPoints(FloatRect(-10, -10, 10, 10), 0, 90));
  EXPECT_TRUE(Near(q.back(), {0, -10}, 1e-3));
}

TEST(RotatePoints, FollowsTheFormulaWithRounding) {
  TArrayOfFixedPoint pts{{10 * FixedOne, 0}, {0, 5 * FixedOne}, {123456, -654321}, {-7, 13}};
  TArrayOfFixedPoint orig = pts;
  TFixedPoint o{3 * FixedOne + 17, -2 * FixedOne};
  const double th = 0.7;
  RotatePoints(pts, o, th);
  for (size_t i = 0; i < pts.size(); ++i) {
    double dx = orig[i].X - o.X, dy = orig[i].Y - o.Y;
    EXPECT_EQ(pts[i].X, o.X + TFixed(std::nearbyint(dx * std::cos(th) + dy * std::sin(th)))) << i;
    EXPECT_EQ(pts[i].Y, o.Y + TFixed(std::nearbyint(dy * std::cos(th) - dx * std::sin(th)))) << i;
  }
  // A quarter turn anticlockwise on screen: +x goes to -y (up).
  TArrayOfFixedPoint q{{FixedOne, 0}};
  RotatePoints(q, {0, 0}, kPi / 2);
  EXPECT_EQ(q[0].X, 0);
  EXPECT_EQ(q[0].Y, -FixedOne);
}

TEST(FixedPoints, ConversionsRoundAndSaturate) {
  TArrayOfFloatPoint f{{1.5f, -2.25f}, {0.00001f, -0.00001f}, {1e9f, -1e9f}, {std::nanf(""), 3}};
  TArrayOfFixedPoint x = FixedPoints(f);
  EXPECT_EQ(x[0].X, 98304);
  EXPECT_EQ(x[0].Y, -147456);
  EXPECT_EQ(x[1].X, 1);  // 0.655 of a unit rounds up
  EXPECT_EQ(x[1].Y, -1);
  EXPECT_EQ(x[2].X, std::numeric_limits<TFixed>::max());
  EXPECT_EQ(x[2].Y, std::numeric_limits<TFixed>::min());
  EXPECT_EQ(x[3].X, 0);
  TArrayOfFloatPoint back = FloatPoints(TArrayOfFixedPoint{{98304, -147456}, {1, 0}});
  EXPECT_EQ(back[0], FloatPoint(1.5f, -2.25f));
  EXPECT_EQ(back[1].X, 1.0f / 65536);
}

}  // namespace
}  // namespace yx
