// TFlattenedPath (curve flattening, polygon bookkeeping) and TCanvas32
// (drawing a path with a collection of brushes).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Paths.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

using test::TestBitmap;

// Evaluates the cubic in Bernstein form, in double, as an exact reference for the flattener. At t
// = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the arch case gives (50, 75).
TFloatPoint Cubic(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, TFloatPoint p3, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {TFloat(a * p0.X + b * p1.X + c * p2.X + d * p3.X), TFloat(a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y)};
}

// Quadratic Bernstein form with weights u², 2ut and t². For (0,0), (50,100), (100,0) at t = 0.5 it
// gives (50, 50), the peak that the flattened polyline must come within tolerance of.
TFloatPoint Quadratic(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, double t) {
  double u = 1 - t;
  return {TFloat(u * u * p0.X + 2 * u * t * p1.X + t * t * p2.X), TFloat(u * u * p0.Y + 2 * u * t * p1.Y + t * t * p2.Y)};
}

// Largest distance from the exact curve to the flattened polyline, and from
// the polyline's vertices back to the curve.
template <class F>
double FlatteningError(const TArrayOfFloatPoint& poly, F curve) {
  // Samples 2001 evenly spaced parameters from t = 0 to t = 1 and keeps the largest distance from
  // a curve point to the polyline.
  double worst = 0;
  for (int i = 0; i <= 2000; ++i) worst = std::max(worst, test::PolylineDistance(curve(i / 2000.0), poly));
  return worst;
}

// Start point, two control points and end point of one cubic, with Name streamed into failure
// messages to identify the case.
struct CurveCase {
  TFloatPoint P0, C1, C2, P3;
  const char* Name;
};

class CubicFlattening : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CubicFlattening, StaysWithinTheTolerance) {
  const CurveCase& c = GetParam();
  TFlattenedPath path;
  path.MoveTo(c.P0);
  path.CurveTo(c.C1, c.C2, c.P3);
  path.EndPath();
  // A single MoveTo, CurveTo and EndPath must give exactly one polygon, and its first and last
  // vertices must be the exact end points rather than approximations of them.
  ASSERT_EQ(path.Path().size(), 1u);
  const TArrayOfFloatPoint& poly = path.Path()[0];
  ASSERT_GE(poly.size(), 2u);
  EXPECT_EQ(poly.front(), c.P0);
  EXPECT_EQ(poly.back(), c.P3);
  auto curve = [&](double t) { return Cubic(c.P0, c.C1, c.C2, c.P3, t); };
  // 0.25 is the default tolerance, as the ToleranceControlsTheDetail test checks.
  EXPECT_LE(FlatteningError(poly, curve), 0.25) << c.Name;
  // Not wastefully fine either: a curve of this size needs a few dozen points.
  EXPECT_LT(poly.size(), 200u) << c.Name;
  EXPECT_EQ(path.CurrentPoint(), c.P3);
  // The second control point is what a following smooth CurveTo reflects about the current point.
  EXPECT_EQ(path.LastControlPoint(), c.C2);
}

// The straight case has controls on its end points. In the collinear case x runs 0 → 100 (t =
// 0.25) → 0 (t = 0.75) → 100 along y = 0, so the curve doubles back on itself. The tiny case is
// smaller than a pixel but must still give at least two points.
INSTANTIATE_TEST_SUITE_P(
    Curves, CubicFlattening,
    ::testing::Values(CurveCase{{0, 0}, {0, 100}, {100, 100}, {100, 0}, "arch"},
                      CurveCase{{10, 10}, {200, 10}, {-100, 60}, {90, 60}, "s-bend"},
                      CurveCase{{0, 0}, {100, 100}, {0, 100}, {100, 0}, "loop"},
                      CurveCase{{5, 5}, {5, 5}, {80, 80}, {80, 80}, "straight"},
                      CurveCase{{0, 0}, {300, 0}, {-200, 0}, {100, 0}, "collinear overshoot"},
                      CurveCase{{0, 0}, {0.3f, 0.1f}, {0.6f, -0.1f}, {1, 0}, "tiny"}));

TEST(FlattenedPath, ToleranceControlsTheDetail) {
  // Flattens the same arch at a given tolerance and returns its vertex count. A smaller tolerance
  // must give strictly more points.
  auto count = [](TFloat tol) {
    TFlattenedPath p;
    p.SetTolerance(tol);
    p.MoveTo({0, 0});
    p.CurveTo({0, 200}, {200, 200}, {200, 0});
    p.EndPath();
    return p.Path()[0].size();
  };
  EXPECT_GT(count(0.05f), count(0.25f));
  EXPECT_GT(count(0.25f), count(2));
  TFlattenedPath p;
  EXPECT_EQ(p.Tolerance(), 0.25f);
}

TEST(FlattenedPath, QuadraticCurves) {
  TFlattenedPath path;
  path.MoveTo({0, 0});
  path.ConicTo({50, 100}, {100, 0});
  path.EndPath();
  const auto& poly = path.Path()[0];
  EXPECT_LE(FlatteningError(poly, [](double t) { return Quadratic({0, 0}, {50, 100}, {100, 0}, t); }), 0.25);
  EXPECT_EQ(poly.back(), FloatPoint(100, 0));
  EXPECT_EQ(path.LastControlPoint(), FloatPoint(50, 100));
}

// Three-argument CurveTo is the smooth form: the missing first control is the previous second
// control (10,10) reflected about the current point (10,0), giving (2·10−10, 2·0−10) = (10,−10).
TEST(FlattenedPath, SmoothCurvesReflectTheLastControlPoint) {
  // M0,0 C0,10 10,10 10,0 S20,-10 20,0: the second curve starts with (10,-10).
  TFlattenedPath a, b;
  a.MoveTo({0, 0});
  a.CurveTo({0, 10}, {10, 10}, {10, 0});
  a.CurveTo({20, -10}, {20, 0});
  a.EndPath();
  b.MoveTo({0, 0});
  b.CurveTo({0, 10}, {10, 10}, {10, 0});
  b.CurveTo({10, -10}, {20, -10}, {20, 0});
  b.EndPath();
  EXPECT_EQ(a.Path(), b.Path());
  // Smooth quadratic after a quadratic; after a line it uses the current point.
  TFlattenedPath q, r;
  q.MoveTo({0, 0});
  q.ConicTo({10, 20}, {20, 0});
  // Reflects the last quadratic control (10,20) about the current point (20,0), giving (30,−20) as
  // in r.
  q.ConicTo({40, 0});
  q.LineTo({50, 0});
  // The preceding LineTo leaves no quadratic control to reflect, so the control becomes the
  // current point (50,0), as r spells out.
  q.ConicTo({60, 10});
  q.EndPath();
  r.MoveTo({0, 0});
  r.ConicTo({10, 20}, {20, 0});
  r.ConicTo({30, -20}, {40, 0});
  r.LineTo({50, 0});
  r.ConicTo({50, 0}, {60, 10});
  r.EndPath();
  EXPECT_EQ(q.Path(), r.Path());
}

TEST(FlattenedPath, PolygonsAndClosedFlags) {
  // M10 10 h5 v5 z l5 0: the closed triangle, then an open polygon that
  // starts again at the subpath start (10, 10).
  TFlattenedPath p;
  p.MoveTo({10, 10});
  p.HorizontalLineTo(15);
  p.VerticalLineTo(15);
  p.ClosePath();
  EXPECT_EQ(p.CurrentPoint(), FloatPoint(10, 10));
  // ClosePath moved the current point back to (10,10), so this LineTo opens a new polygon that
  // starts there.
  p.LineTo({15, 10});
  p.MoveTo({0, 0});  // finishes the open polygon
  p.LineTo({1, 1});
  p.EndPath();
  ASSERT_EQ(p.Path().size(), 3u);
  EXPECT_EQ(p.Path()[0], (TArrayOfFloatPoint{{10, 10}, {15, 10}, {15, 15}}));  // first point not repeated
  EXPECT_EQ(p.Path()[1], (TArrayOfFloatPoint{{10, 10}, {15, 10}}));
  EXPECT_EQ(p.Path()[2], (TArrayOfFloatPoint{{0, 0}, {1, 1}}));
  // There is one flag per polygon, in the same order as Path().
  EXPECT_EQ(p.ClosedFlags(), (std::vector<bool>{true, false, false}));
  // ClosePath with nothing pending and a lone MoveTo.
  TFlattenedPath q;
  // ClosePath with nothing pending adds no polygon: the final count is two, not three.
  q.ClosePath();
  q.MoveTo({3, 3});
  // A second MoveTo ends the single-point polygon at (3,3) and keeps it.
  q.MoveTo({4, 4});
  q.ClosePath();
  ASSERT_EQ(q.Path().size(), 2u);
  EXPECT_EQ(q.Path()[0], (TArrayOfFloatPoint{{3, 3}}));
  EXPECT_TRUE(q.Closed(1));
  // Clear drops every polygon and also resets the current point to the origin.
  q.Clear();
  EXPECT_TRUE(q.Path().empty());
  EXPECT_EQ(q.CurrentPoint(), FloatPoint(0, 0));
}

TEST(FlattenedPath, NonFiniteCurvesDoNotExplode) {
  TFlattenedPath p;
  p.MoveTo({0, 0});
  // A NaN control point and a control near ±1e30 must neither make the point count blow up nor
  // move the exact end point.
  p.CurveTo({std::nanf(""), 1}, {2, 2}, {3, 3});
  p.ConicTo({1e30f, -1e30f}, {5, 5});
  p.EndPath();
  ASSERT_EQ(p.Path().size(), 1u);
  EXPECT_LT(p.Path()[0].size(), 70000u);
  EXPECT_EQ(p.Path()[0].back(), FloatPoint(5, 5));
}

// --- TCanvas32 --------------------------------------------------------------

TEST(Canvas32, FillsThenStrokesWithEveryVisibleBrush) {
  TestBitmap b(40, 40);
  TCanvas32 canvas(&b);
  // Brushes draw in the order they were added, so the stroke is painted over the fill.
  auto* fill = canvas.Brushes().Add<TSolidBrush>();
  fill->SetFillColor(0xFFFF0000);
  auto* stroke = canvas.Brushes().Add<TStrokeBrush>();
  stroke->SetFillColor(0xFF0000FF);
  stroke->SetStrokeWidth(4);
  // The two brush types have different default fill rules.
  EXPECT_EQ(stroke->FillMode(), pfWinding);
  EXPECT_EQ(fill->FillMode(), pfAlternate);
  EXPECT_EQ(canvas.Brushes().Count(), 2);

  canvas.BeginPath();
  canvas.MoveTo({10, 10});
  canvas.LineTo({30, 10});
  canvas.LineTo({30, 30});
  canvas.LineTo({10, 30});
  canvas.ClosePath();
  // Path commands only collect geometry. Brushes run on EndPath.
  EXPECT_EQ(b.Pixel(20, 20), 0u);  // nothing drawn before the path ends
  canvas.EndPath();
  EXPECT_EQ(b.Pixel(20, 20), 0xFFFF0000u);  // fill
  EXPECT_EQ(b.Pixel(20, 10), 0xFF0000FFu);  // stroke on top of the fill's edge
  // The stroke is 4 wide and centred on x = 10, so it covers x 8 to 12. Pixel 9 is stroke and
  // pixel 7 is outside it.
  EXPECT_EQ(b.Pixel(9, 20), 0xFF0000FFu);   // closing side stroked too
  EXPECT_EQ(b.Pixel(7, 20), 0u);
  EXPECT_TRUE(canvas.Path().empty());  // ready for the next path
}

TEST(Canvas32, OpenPolygonsAreFilledClosedButStrokedOpen) {
  TestBitmap b(40, 40);
  TCanvas32 canvas(&b);
  canvas.Brushes().Add<TSolidBrush>()->SetFillColor(0xFF00FF00);
  auto* stroke = canvas.Brushes().Add<TStrokeBrush>();
  stroke->SetFillColor(0xFF0000FF);
  stroke->SetStrokeWidth(2);
  // There is no ClosePath here, so the polygon is handed to brushes as open.
  canvas.MoveTo({10, 10});
  canvas.LineTo({30, 10});
  canvas.LineTo({30, 30});
  canvas.LineTo({10, 30});
  canvas.EndPath();
  EXPECT_EQ(b.Pixel(20, 20), 0xFF00FF00u);
  // The 2-wide stroke on x = 30 spans 29 to 31.
  EXPECT_EQ(b.Pixel(30, 20), 0xFF0000FFu);
  // The closing left side is not stroked: left of it stays empty and the
  // pixel just inside shows the fill.
  EXPECT_EQ(b.Pixel(9, 20), 0u);
  EXPECT_EQ(b.Pixel(10, 20), 0xFF00FF00u);
}

TEST(Canvas32, InvisibleAndDeletedBrushesDoNotDraw) {
  TestBitmap b(20, 20);
  TCanvas32 canvas(&b);
  int changes = 0;
  canvas.Brushes().OnChange = [&](TBrushCollection*) { ++changes; };
  auto* red = canvas.Brushes().Add<TSolidBrush>();
  red->SetFillColor(0xFFFF0000);
  auto* blue = canvas.Brushes().Add<TSolidBrush>();
  blue->SetFillColor(0xFF0000FF);
  // The two Add calls and the two SetFillColor calls raise four notifications in total.
  EXPECT_EQ(changes, 4);
  blue->SetVisible(false);
  canvas.Polygon(Rectangle(FloatRect(2, 2, 10, 10)));
  EXPECT_EQ(b.Pixel(5, 5), 0xFFFF0000u);
  // Deleting index 0 shifts the blue brush down to index 0.
  canvas.Brushes().Delete(0);
  EXPECT_EQ(canvas.Brushes().Count(), 1);
  EXPECT_EQ(canvas.Brushes().IndexOf(blue), 0);
  blue->SetVisible(true);
  canvas.Polygon(Rectangle(FloatRect(12, 12, 18, 18)));
  EXPECT_EQ(b.Pixel(15, 15), 0xFF0000FFu);
  canvas.Brushes().Remove(blue);
  EXPECT_EQ(canvas.Brushes().Count(), 0);
  // Add with a unique_ptr returns the added brush, and ClassName names its concrete type.
  canvas.Brushes().Add(std::make_unique<TStrokeBrush>());
  EXPECT_STREQ(canvas.Brushes().Items(0)->ClassName(), "TStrokeBrush");
  canvas.Brushes().Clear();
  EXPECT_EQ(canvas.Brushes().Count(), 0);
}

// A brush that paints nothing, like a pen without a stroke.
class NullBrush : public TSolidBrush {
 public:
  // Records what the canvas passes instead of painting, so the test can inspect the path and
  // closed flags a brush receives.
  void PolyPolygonFS(TBitmap32&, const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed,
                     const TAffineTransformation*) override {
    Calls++;
    LastCount = Points.size();
    LastClosed = Closed;
  }
  int Calls = 0;
  size_t LastCount = 0;
  std::vector<bool> LastClosed;
};

TEST(Canvas32, BrushesReceiveThePathWithClosedFlags) {
  TestBitmap b(20, 20);
  TCanvas32 canvas(&b);
  // Add returns the base pointer to the brush just added, and that brush is a NullBrush.
  auto* brush = static_cast<NullBrush*>(canvas.Brushes().Add(std::make_unique<NullBrush>()));
  canvas.MoveTo({1, 1});
  canvas.LineTo({5, 1});
  canvas.LineTo({5, 5});
  canvas.ClosePath();
  canvas.MoveTo({8, 8});
  canvas.LineTo({9, 12});
  canvas.EndPath();
  // EndPath hands a brush both polygons in one call, with their closed flags aligned.
  EXPECT_EQ(brush->Calls, 1);
  EXPECT_EQ(brush->LastCount, 2u);
  EXPECT_EQ(brush->LastClosed, (std::vector<bool>{true, false}));
  EXPECT_EQ(test::AlphaSum(b), 0);
  // With no polygons collected, EndPath does not call the brushes at all.
  canvas.EndPath();  // an empty path draws nothing
  EXPECT_EQ(brush->Calls, 1);
}

TEST(Canvas32, StrokeBrushSettings) {
  TestBitmap a(40, 20), c(40, 20);
  for (TBitmap32* bmp : {static_cast<TBitmap32*>(&a), static_cast<TBitmap32*>(&c)}) {
    TCanvas32 canvas(bmp);
    auto* s = canvas.Brushes().Add<TStrokeBrush>();
    s->SetFillColor(clWhite32);
    s->SetStrokeWidth(6);
    // Only bitmap c gets square ends. These add half the width (3) past each end, so the line
    // spans x 7 to 33: 26 × 6 of ink against 20 × 6 for butt ends.
    if (bmp == &c) s->SetEndStyle(esSquare);
    canvas.MoveTo({10, 10});
    canvas.LineTo({30, 10});
    canvas.EndPath();
  }
  EXPECT_EQ(a.Pixel(8, 10), 0u);
  EXPECT_EQ(c.Pixel(8, 10), clWhite32);
  EXPECT_NEAR(test::AlphaSum(a), 20 * 6, 0.5);
  EXPECT_NEAR(test::AlphaSum(c), 26 * 6, 0.5);
}

}  // namespace
}  // namespace yx
