// Anti-aliased polygon filling: coverage against independent references,
// fill rules, clipping, hostile coordinates, blending and fillers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/gfx/Polygons.h"
#include "platform/gfx/Transforms.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

using test::AlphaCoverage;
using test::AlphaSum;
using test::MaxCoverageError;
using test::ReferenceCoverage;

// Opaque white makes each pixel's alpha equal its coverage, which is what AlphaCoverage and
// AlphaSum read.
constexpr TColor32 kWhite = 0xFFFFFFFF;

using test::TestBitmap;

TEST(PolygonFS, WholePixelSquareCoversExactlyItsPixels) {
  TestBitmap b(16, 16);
  // Edges on whole pixel boundaries: pixels 0 to 9 are fully covered and every other pixel stays
  // zero, so full must be 100 and other 0.
  PolygonFS(b, Rectangle(FloatRect(0, 0, 10, 10)), kWhite);
  int full = 0, other = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      TColor32 c = b.Pixel(x, y);
      if (x < 10 && y < 10) {
        EXPECT_EQ(c, kWhite) << x << "," << y;
        ++full;
      } else if (c != 0) {
        ++other;
      }
    }
  EXPECT_EQ(full, 100);
  EXPECT_EQ(other, 0);
}

// Rectangle with fractional edges, plus a label shown in the test name.
struct RectCase {
  TFloatRect R;
  const char* Name;
};

class FractionalRect : public ::testing::TestWithParam<RectCase> {};

// The rasteriser takes coordinates in 1/64 pixel, so an edge may move by up
// to 1/128 pixel (2/255 of a pixel's coverage), and its coverage is cut to
// 1/256 steps: pixels crossed by one edge are within 3/255 of the exact
// area. A pixel holding a corner has two edges, each moved: 5/255.
TEST_P(FractionalRect, EveryPixelMatchesTheExactArea) {
  const TFloatRect R = GetParam().R;
  TestBitmap b(24, 24);
  PolygonFS(b, Rectangle(R), kWhite);
  // True when either edge coordinate falls inside pixel p. A pixel counts as a corner pixel when
  // this holds on both axes. For the general case, pixel (2,3) has Left 2.3 and Top 3.7, so it is
  // a corner pixel with exact area 0.7 × 0.3 = 0.21 and tolerance 5/255.
  auto holds = [](float a, float b, int p) { return (a >= p && a < p + 1) || (b >= p && b < p + 1); };
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      bool corner = holds(R.Left, R.Right, x) && holds(R.Top, R.Bottom, y);
      double tol = (corner ? 5.0 : 3.0) / 255;
      ASSERT_NEAR(AlphaCoverage(b, x, y), test::RectPixelArea(R, x, y), tol) << "pixel " << x << "," << y;
    }
}

// The last case extends past the bitmap on three sides, so clipped pixels must still match the
// exact area.
INSTANTIATE_TEST_SUITE_P(Rects, FractionalRect,
                         ::testing::Values(RectCase{{2.3f, 3.7f, 17.6f, 9.25f}, "general"},
                                           RectCase{{0.5f, 0.5f, 1.5f, 1.5f}, "straddles four pixels"},
                                           RectCase{{4.1f, 4.1f, 4.9f, 4.9f}, "inside one pixel"},
                                           RectCase{{3, 2.5f, 20, 2.75f}, "thin sliver"},
                                           RectCase{{-3.4f, -1.2f, 5.5f, 30}, "crosses the edges"}));

TEST(PolygonFS, OrientationDoesNotMatter) {
  TArrayOfFloatPoint cw = test::Star({20, 20}, 17, 7, 7);
  // The same star with its vertices in reverse order. Both fill rules must give the same coverage
  // within 1.5/255.
  TArrayOfFloatPoint ccw(cw.rbegin(), cw.rend());
  for (TPolyFillMode mode : {pfAlternate, pfWinding}) {
    TestBitmap a(40, 40), c(40, 40);
    PolygonFS(a, cw, kWhite, mode);
    PolygonFS(c, ccw, kWhite, mode);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_NEAR(AlphaCoverage(a, x, y), AlphaCoverage(c, x, y), 1.5 / 255);
  }
}

TEST(PolygonFS, StarMatchesReferenceCoverage) {
  TArrayOfFloatPoint star = test::Star({32.3f, 31.7f}, 29.5, 12.2, 9);
  TestBitmap b(64, 64);
  PolygonFS(b, star, kWhite, pfWinding);
  // Reference coverage under the non-zero rule (false). MaxCoverageError writes the worst pixel
  // into at for the failure message.
  auto ref = ReferenceCoverage(64, 64, {star}, false);
  TPoint at;
  double err = MaxCoverageError(b, ref, &at);
  EXPECT_LT(err, 4.0 / 255) << "at " << at.X << "," << at.Y;
  // Total ink must match the absolute signed area within 0.2%.
  EXPECT_NEAR(AlphaSum(b), std::fabs(PolygonArea(star)), 0.002 * std::fabs(PolygonArea(star)));
}

TEST(PolygonFS, CircleAreaMatchesPiRSquared) {
  const double r = 21.3;
  TestBitmap b(50, 50);
  // A 512-gon whose total ink is checked against πr² within 0.5%.
  PolygonFS(b, Circle({25.2f, 24.6f}, TFloat(r), 512), kWhite);
  EXPECT_NEAR(AlphaSum(b), std::numbers::pi * r * r, 0.005 * std::numbers::pi * r * r);
  // Nothing outside the circle's bounding square.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      if (x < 3 || x > 46 || y < 3 || y > 45) {
        EXPECT_EQ(b.Pixel(x, y), 0u) << x << "," << y;
      }
}

TEST(PolygonFS, PentagramFillRules) {
  TArrayOfFloatPoint star = test::Pentagram({32, 32}, 30);
  TestBitmap eo(64, 64), nz(64, 64);
  PolygonFS(eo, star, kWhite, pfAlternate);
  PolygonFS(nz, star, kWhite, pfWinding);
  // The pentagon in the middle is wound twice: a hole under even-odd.
  EXPECT_EQ(eo.Pixel(32, 32), 0u);
  EXPECT_EQ(eo.Pixel(30, 35), 0u);
  EXPECT_EQ(nz.Pixel(32, 32), kWhite);
  EXPECT_EQ(nz.Pixel(30, 35), kWhite);
  // A tip is wound once: filled under both rules.
  EXPECT_EQ(eo.Pixel(32, 6), kWhite);
  EXPECT_EQ(nz.Pixel(32, 6), kWhite);
  // Coverage is accumulated per pixel as winding times area and the rule is
  // applied to the sum, which is exact wherever a pixel sees at most two
  // neighbouring winding numbers. Only pixels at the five points where the
  // edges cross (windings 0, 1 and 2 meet) may differ from the reference.
  TArrayOfFloatPoint crossings = test::Pentagram({32, 32}, 30 * 0.381966);  // inner pentagon radius
  // Mirrors each vertex through the centre (32,32), because the inner pentagon is rotated relative
  // to the outer points.
  for (auto& p : crossings) p = {64 - p.X, 64 - p.Y};                      // its vertices point down
  for (const bool evenOdd : {true, false}) {
    const TBitmap32& b = evenOdd ? eo : nz;
    auto ref = ReferenceCoverage(64, 64, {star}, evenOdd);
    int checked = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        bool nearCrossing = false;
        // Skips pixels whose centre lies within 1.5 pixels of a crossing, where the per-pixel sum
        // of winding times area can differ from the reference.
        for (auto p : crossings) nearCrossing |= std::hypot(x + 0.5 - p.X, y + 0.5 - p.Y) < 1.5;
        if (nearCrossing) continue;
        ++checked;
        ASSERT_NEAR(AlphaCoverage(b, x, y), ref.At(x, y), 4.0 / 255) << x << "," << y << " even-odd " << evenOdd;
      }
    // At most 59 pixels across the five crossings may be skipped.
    EXPECT_GT(checked, 64 * 64 - 60);
  }
}

TEST(PolyPolygonFS, HoleAndOverlapFollowTheRule) {
  TArrayOfFloatPoint outer = Rectangle(FloatRect(2, 2, 30, 30));
  TArrayOfFloatPoint sameDir = Rectangle(FloatRect(10, 10, 20, 20));
  TArrayOfFloatPoint reversed(sameDir.rbegin(), sameDir.rend());
  // Inner drawn in the same direction as outer winds the centre twice: a hole under even-odd,
  // filled under non-zero. Reversed, the windings cancel to 0, so the centre is a hole under both
  // rules.
  struct Case {
    TArrayOfFloatPoint Inner;
    TPolyFillMode Mode;
    bool CentreFilled;
  } cases[] = {{sameDir, pfAlternate, false},
               {sameDir, pfWinding, true},
               {reversed, pfAlternate, false},
               {reversed, pfWinding, false}};
  for (const Case& c : cases) {
    TestBitmap b(32, 32);
    PolyPolygonFS(b, {outer, c.Inner}, kWhite, c.Mode);
    EXPECT_EQ(b.Pixel(15, 15), c.CentreFilled ? kWhite : 0u) << int(c.Mode);
    // Pixel (5,5) lies only in the outer rectangle and pixel (0,0) outside both.
    EXPECT_EQ(b.Pixel(5, 5), kWhite);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
  }
}

TEST(PolygonFS, DegenerateInputDrawsNothing) {
  // Empty input, a single point, two points, three collinear points and four repeats of one point
  // all enclose no area.
  const TArrayOfFloatPoint cases[] = {
      {},
      {{5, 5}},
      {{1, 1}, {20, 20}},
      {{1, 1}, {10, 10}, {20, 20}},  // collinear: no area
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
  };
  for (const auto& pts : cases) {
    // A non-zero background shows that nothing, not even a zero-coverage write, changes a pixel.
    TestBitmap b(24, 24, 0xFF102030);
    PolygonFS(b, pts, kWhite);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(b.Pixel(x, y), 0xFF102030u) << pts.size();
  }
}

TEST(PolygonFS, TransparentColourLeavesBitmapAlone) {
  TestBitmap b(8, 8, 0x40123456);
  // The colour's alpha is zero, so even a half-transparent background must stay unchanged.
  PolygonFS(b, Rectangle(FloatRect(0, 0, 8, 8)), 0x00FFFFFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(b.Pixel(x, y), 0x40123456u);
}

TEST(PolygonFS, ClippedToClipRectExactly) {
  TArrayOfFloatPoint star = test::Star({20, 20}, 19, 8, 6);
  TestBitmap full(40, 40), clipped(40, 40);
  PolygonFS(full, star, kWhite);
  // The clip rectangle is half-open, covering columns 7 to 25 and rows 12 to 30. Pixels inside it
  // must be identical to the unclipped draw, so clipping must not change any coverage.
  clipped.SetClipRect(TRect(7, 12, 26, 31));
  PolygonFS(clipped, star, kWhite);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inside = x >= 7 && x < 26 && y >= 12 && y < 31;
      ASSERT_EQ(clipped.Pixel(x, y), inside ? full.Pixel(x, y) : 0u) << x << "," << y;
    }
}

TEST(PolygonFS, OutsideTheBitmapDrawsNothing) {
  TestBitmap b(10, 10);
  // Each rectangle only touches the bitmap along an edge (x = −1..., x = 10, y = 10) and covers no
  // area inside it.
  PolygonFS(b, Rectangle(FloatRect(-20, -20, -1, 30)), kWhite);
  PolygonFS(b, Rectangle(FloatRect(10, 0, 30, 10)), kWhite);
  PolygonFS(b, Rectangle(FloatRect(0, 10.0f, 10, 11)), kWhite);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(b.Pixel(x, y), 0u);
}

TEST(PolygonFS, HugeCoordinatesKeepEdgesExact) {
  // A triangle far larger than the bitmap whose long edge is the diagonal
  // y = x through the bitmap: below it full, on it half, above it empty.
  const float far = 1e7f;
  // Vertices at ±1e7 with the long edge on y = x. Rows with y > x are inside, and pixels on the
  // diagonal are half covered.
  TArrayOfFloatPoint tri{{-far, -far}, {far, far}, {-far, far}};
  TestBitmap b(32, 32);
  PolygonFS(b, tri, kWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double expect = y > x ? 1.0 : (y == x ? 0.5 : 0.0);
      ASSERT_NEAR(AlphaCoverage(b, x, y), expect, 2.0 / 255) << x << "," << y;
    }
}

TEST(PolygonFS, InfiniteAndEnormousCoordinatesFillEverything) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinite coordinates and ±3e38, near the float maximum, must still cover the whole bitmap
  // rather than failing or drawing nothing.
  const TArrayOfFloatPoint cases[] = {
      {{-inf, -inf}, {inf, -inf}, {inf, inf}, {-inf, inf}},
      {{-3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, 3e38f}, {-3e38f, 3e38f}},
  };
  for (const auto& pts : cases) {
    TestBitmap b(20, 12);
    PolygonFS(b, pts, kWhite);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(b.Pixel(x, y), kWhite);
  }
}

TEST(PolygonFS, NaNPointsAreDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TArrayOfFloatPoint clean = test::Star({16, 16}, 14, 6, 5);
  TArrayOfFloatPoint dirty = clean;
  // NaN vertices are inserted among the real ones. With them dropped, the output must match the
  // clean star pixel for pixel.
  dirty.insert(dirty.begin() + 3, {nan, 4});
  dirty.insert(dirty.begin() + 6, {7, nan});
  dirty.push_back({nan, nan});
  TestBitmap a(32, 32), b(32, 32);
  PolygonFS(a, clean, kWhite);
  PolygonFS(b, dirty, kWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));
  // Only NaN: nothing at all.
  TestBitmap c(8, 8);
  // When every vertex has a NaN, no polygon is left to draw.
  PolygonFS(c, {{nan, nan}, {nan, 1}, {2, nan}}, kWhite);
  EXPECT_EQ(AlphaSum(c), 0);
}

TEST(PolygonFS, PartialAlphaBlendsOverBackgroundByFormula) {
  const TColor32 bg = 0xFF2050C0, color = 0x80E01040;
  const TArrayOfFloatPoint tri{{1.2f, 1.7f}, {14.6f, 3.1f}, {6.3f, 13.8f}};
  TestBitmap cov(16, 16);
  PolygonFS(cov, tri, kWhite);
  TestBitmap b(16, 16, bg);
  PolygonFS(b, tri, color);
  int partial = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The white render's alpha is this pixel's coverage c. The expected colour scales the
      // colour's alpha 0x80 by c/255 and blends that over bg with BlendReg.
      uint32_t c = cov.Pixel(x, y) >> 24;
      if (c > 0 && c < 255) ++partial;
      TColor32 expect = BlendReg(SetAlpha(color, uint8_t(Div255(0x80 * c))), bg);
      ASSERT_EQ(b.Pixel(x, y), expect) << x << "," << y << " coverage " << c;
    }
  EXPECT_GT(partial, 10);
  // A fully covered pixel by hand: 0x80 of E0 over 20 is (224*128 + 32*127) / 255.
  ASSERT_EQ(cov.Pixel(6, 6), kWhite);
  // Red is 0xE0 (224) over the background's 0x20 (32) at alpha 128, with 255 − 128 = 127 for the
  // background. (28672 + 4064 + 127) / 255 = 128.
  EXPECT_EQ(RedComponent(b.Pixel(6, 6)), (224 * 128 + 32 * 127 + 127) / 255);
}

TEST(PolygonFS, MergeModeOverTransparentKeepsTheColour) {
  TestBitmap cov(12, 12);
  PolygonFS(cov, Rectangle(FloatRect(2, 2, 9.5f, 9)), kWhite);
  TestBitmap b(12, 12, 0);
  // Merge mode over a fully transparent background keeps the colour channels and only scales alpha
  // by coverage.
  b.SetCombineMode(cmMerge);
  PolygonFS(b, Rectangle(FloatRect(2, 2, 9.5f, 9)), 0xC0336699);
  EXPECT_EQ(b.Pixel(4, 4), 0xC0336699u);
  TColor32 edge = b.Pixel(9, 4);  // half covered
  uint32_t c = cov.Pixel(9, 4) >> 24;
  // The right edge at 9.5 covers half of column 9, so coverage is about 128 and the alpha is
  // Div255(192 × c), about 96.
  EXPECT_NEAR(c, 128, 1);
  EXPECT_EQ(edge & 0x00FFFFFFu, 0x336699u);
  EXPECT_EQ(edge >> 24, Div255(0xC0 * c));
  // Blend mode darkens instead: the background's black comes through.
  TestBitmap d(12, 12, 0);
  // The default combine mode blends over the black transparent background, so the colour channels
  // change.
  PolygonFS(d, Rectangle(FloatRect(2, 2, 9.5f, 9)), 0xC0336699);
  EXPECT_NE(d.Pixel(4, 4) & 0x00FFFFFFu, 0x336699u);
}

// Test filler that writes one fixed colour into each span and records the bounding box of every
// span it is given. Begins and Ends count the calls that bracket a fill.
class ConstantFiller : public TCustomPolygonFiller {
 public:
  explicit ConstantFiller(TColor32 C) : FColor(C) {}
  void BeginRendering() override { ++Begins; }
  void EndRendering() override { ++Ends; }
  // A span covers Length pixels from DstX on row DstY, so MaxX and MaxY are exclusive bounds.
  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override {
    for (int i = 0; i < Length; ++i) Dst[i] = FColor;
    MinX = std::min(MinX, DstX);
    MaxX = std::max(MaxX, DstX + Length);
    MinY = std::min(MinY, DstY);
    MaxY = std::max(MaxY, DstY + 1);
  }
  int Begins = 0, Ends = 0;
  // Sentinels at ±2^30, so the first span sets all four bounds.
  int MinX = 1 << 30, MaxX = -(1 << 30), MinY = 1 << 30, MaxY = -(1 << 30);

 private:
  TColor32 FColor;
};

TEST(PolygonFS, FillerMatchesSolidColourAndStaysInside) {
  const TColor32 bg = 0xFF404040, color = 0xA0F08020;
  TArrayOfFloatPoint star = test::Star({20, 18}, 17, 7, 5);
  for (TCombineMode mode : {cmBlend, cmMerge}) {
    TestBitmap a(40, 40, bg), b(40, 40, bg);
    a.SetCombineMode(mode);
    b.SetCombineMode(mode);
    b.SetClipRect(TRect(0, 0, 40, 30));
    a.SetClipRect(TRect(0, 0, 40, 30));
    ConstantFiller f(color);
    PolygonFS(a, star, color);
    // Drawing with the filler must equal drawing with the solid colour, pixel for pixel under both
    // combine modes. This means coverage and combining are applied to the filler's output in the
    // same way as to a plain colour.
    PolygonFS(b, star, f);
    EXPECT_EQ(f.Begins, 1);
    EXPECT_EQ(f.Ends, 1);
    EXPECT_GE(f.MinX, 0);
    EXPECT_LE(f.MaxX, 40);
    EXPECT_GE(f.MinY, 0);
    // Spans never leave the 40 × 30 clip rectangle, and the whole fill is bracketed by exactly one
    // Begin and one End.
    EXPECT_LE(f.MaxY, 30);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
}

TEST(PolygonFS, TransformationMovesThePolygon) {
  TArrayOfFloatPoint tri{{2.5f, 1.25f}, {12.75f, 4}, {5, 11.5f}};
  TArrayOfFloatPoint moved;
  for (auto p : tri) moved.push_back({p.X * 2 + 3, p.Y * 2 + 1});
  TAffineTransformation t;
  // Scale and then Translate map each point to p·2 + (3,1), which is how moved was built. The
  // transformed and pre-moved triangles must render identically.
  t.Scale(2, 2);
  t.Translate(3, 1);
  TestBitmap a(32, 32), b(32, 32);
  PolygonFS(a, tri, kWhite, pfAlternate, &t);
  PolygonFS(b, moved, kWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));
  EXPECT_GT(AlphaSum(a), 100);
}

TEST(PolygonFS, HundredsOfThousandsOfPoints) {
  // A circle with 150000 vertices: too many for one rasteriser pass.
  const double r = 28;
  // 150000 vertices must match a 1024-gon within 3/255 per pixel, and πr² within 0.2% overall.
  TArrayOfFloatPoint dense = Circle({32, 32}, TFloat(r), 150000);
  ASSERT_EQ(dense.size(), 150000u);
  TestBitmap b(64, 64), ref(64, 64);
  PolygonFS(b, dense, kWhite);
  PolygonFS(ref, Circle({32, 32}, TFloat(r), 1024), kWhite);
  EXPECT_NEAR(AlphaSum(b), std::numbers::pi * r * r, 0.002 * std::numbers::pi * r * r);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_NEAR(AlphaCoverage(b, x, y), AlphaCoverage(ref, x, y), 3.0 / 255);
}

TEST(PolygonFS, RowsWithThousandsOfEdgeCellsStillRender) {
  // A comb whose teeth all cross the same rows: far more edge cells per row
  // than the rasteriser holds in one band.
  const int W = 1600, H = 24, teeth = 3000;
  // Each tooth rises from y = 2 to y = 20 over 1600/3000/2 ≈ 0.27 pixel and falls back over the
  // same width, so every pixel column on rows 2 to 19 is crossed by about four edges.
  TArrayOfFloatPoint comb{{0, 22}};
  for (int i = 0; i < teeth; ++i) {
    double x0 = double(W) * i / teeth;
    comb.push_back({TFloat(x0), 2});
    comb.push_back({TFloat(x0 + double(W) / teeth / 2), 20});
  }
  comb.push_back({TFloat(W), 2});
  comb.push_back({TFloat(W), 22});
  TestBitmap b(W, H);
  PolygonFS(b, comb, kWhite);
  // Even-odd reference. The rows are compared by their sums, since per-pixel differences are not
  // tested here.
  auto ref = ReferenceCoverage(W, H, {comb}, true, 16);
  for (int y = 0; y < H; ++y) {
    double got = 0, want = 0;
    for (int x = 0; x < W; ++x) {
      got += AlphaCoverage(b, x, y);
      want += ref.At(x, y);
    }
    EXPECT_NEAR(got, want, 0.01 * W + 1) << "row " << y;
  }
  EXPECT_NEAR(AlphaSum(b), std::fabs(PolygonArea(comb)), 0.01 * std::fabs(PolygonArea(comb)));
}

TEST(PolygonFS, BitmapWiderThanSixteenBitSpans) {
  TestBitmap b(40000, 2);
  PolygonFS(b, Rectangle(FloatRect(100, 0, 39990.5f, 2)), kWhite);
  EXPECT_EQ(b.Pixel(99, 1), 0u);
  EXPECT_EQ(b.Pixel(100, 1), kWhite);
  // Column 33000 lies beyond 32767, the largest signed 16-bit value.
  EXPECT_EQ(b.Pixel(33000, 0), kWhite);
  EXPECT_EQ(b.Pixel(39989, 1), kWhite);
  // The right edge at 39990.5 covers half of column 39990.
  EXPECT_NEAR(AlphaCoverage(b, 39990, 1), 0.5, 1.0 / 255);
  EXPECT_EQ(b.Pixel(39991, 0), 0u);
}

TEST(PolygonFS, ChangeNotificationFires) {
  TestBitmap b(8, 8);
  int changes = 0;
  b.OnChange = [&](TBitmap32*) { ++changes; };
  PolygonFS(b, Rectangle(FloatRect(1, 1, 5, 5)), kWhite);
  // One PolygonFS call raises exactly one change notification.
  EXPECT_EQ(changes, 1);
}

TEST(SimpleFill, FillsAndOutlines) {
  TArrayOfFloatPoint sq = Rectangle(FloatRect(4, 4, 14, 14));
  TestBitmap b(20, 20, clWhite32);
  // The edge colour is the third argument and the fill colour the fourth.
  SimpleFill(b, sq, 0xFFFF0000, 0xFF0000FF);
  EXPECT_EQ(b.Pixel(9, 9), 0xFF0000FFu);
  // The edge stroke is one pixel centred on the outline: pixel 3 is half
  // red over white, pixel 4 half red over the blue fill.
  EXPECT_NEAR(GreenComponent(b.Pixel(3, 9)), 127, 2);
  EXPECT_EQ(RedComponent(b.Pixel(3, 9)), 0xFF);
  EXPECT_NEAR(RedComponent(b.Pixel(4, 9)), 128, 2);
  EXPECT_NEAR(BlueComponent(b.Pixel(4, 9)), 127, 2);
  // Pixel 2 lies outside both the half-pixel stroke and the fill.
  EXPECT_EQ(b.Pixel(2, 9), clWhite32);
  // A transparent edge colour draws no edge.
  TestBitmap c(20, 20, clWhite32);
  SimpleFill(c, sq, 0x00FF0000, 0xFF0000FF);
  EXPECT_EQ(c.Pixel(3, 9), clWhite32);
  EXPECT_EQ(c.Pixel(4, 9), 0xFF0000FFu);
}

TEST(SimpleFill, DefaultRuleIsNonZero) {
  TArrayOfFloatPoint star = test::Pentagram({16, 16}, 15);
  TestBitmap b(32, 32);
  // Edge colour 0 has zero alpha, so only the fill is drawn. The pentagram's doubly wound centre
  // is filled, so the default rule is non-zero.
  SimpleFill(b, star, 0, kWhite);
  EXPECT_EQ(b.Pixel(16, 16), kWhite);
}

}  // namespace
}  // namespace yx
