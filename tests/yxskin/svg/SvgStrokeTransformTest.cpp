// Strokes under transforms that are not a uniform scale with a rotation:
// the pen is round in user space, so in pixels a skewed line becomes a
// parallelogram and a circle scaled by (3, 1) gets a stroke three times as
// thick at its sides as at its top and bottom.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Files.h"
#include "tests/support/Golden.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

struct TRendered {
  TBitmap32 Bmp;
  int A(int X, int Y) const { return AlphaComponent(Bmp.Pixel(X, Y)); }
};

std::unique_ptr<TRendered> Render(std::u16string_view Svg, int W, int H) {
  auto r = std::make_unique<TRendered>();
  EXPECT_TRUE(RenderSvgToBitmap32(Svg, &r->Bmp, W, H, 0, false, 1));
  return r;
}

struct TProbe {
  int X, Y;
  int Alpha;  // expected coverage
  const char* Why;
};

void ExpectProbes(const TRendered& R, std::initializer_list<TProbe> Probes, int Tolerance) {
  for (const TProbe& p : Probes)
    EXPECT_NEAR(R.A(p.X, p.Y), p.Alpha, Tolerance) << "pixel (" << p.X << ", " << p.Y << "): " << p.Why;
}

// The line x = 0, y = 10..90 moved to x = 140 and skewed by -45 degrees runs
// from (130, 10) to (50, 90); stroked 40 wide with butt caps, it covers the
// parallelogram between x = 120 - y and x = 160 - y for y in 10..90, whose
// top and bottom are horizontal. A round pen in pixels would instead draw
// the rectangle 40 wide around the diagonal with caps square to it.
const char16_t* kSkewedLine =
    u"<svg viewBox='0 0 200 100'><line x1='0' y1='10' x2='0' y2='90' stroke='#000' stroke-width='40' "
    u"transform='skewX(-45) translate(140)'/></svg>";

TEST(SvgStrokeTransform, SkewedLineIsAParallelogram) {
  auto r = Render(kSkewedLine, 200, 100);
  // Each probe's pixel square lies wholly inside or wholly outside both
  // shapes, so the coverage is exact.
  ExpectProbes(*r,
               {
                   {90, 50, 255, "middle of the line"},
                   {145, 12, 255, "top-right corner of the parallelogram, behind the rectangle's start cap"},
                   {35, 88, 255, "bottom-left corner of the parallelogram, past the rectangle's end cap"},
                   {102, 62, 0, "17 px off the diagonal: inside the rectangle, right of the parallelogram"},
                   {78, 38, 0, "17 px off the diagonal on the other side"},
                   {140, 22, 0, "corner of the rectangle's start cap, outside the parallelogram"},
                   {100, 9, 0, "above the horizontal top edge"},
                   {40, 90, 0, "below the horizontal bottom edge"},
               },
               0);
  // The top edge is horizontal: along row 10 (where the slanted sides run
  // from x = 110 to 109 and from 150 to 149) every pixel from x = 110 to 148
  // is covered, and row 9 is empty.
  for (int x = 110; x < 149; ++x) {
    EXPECT_EQ(r->A(x, 10), 255) << x;
    EXPECT_EQ(r->A(x, 9), 0) << x;
  }
}

TEST(SvgStrokeTransform, NonUniformScaleThickensTheSides) {
  // A circle of radius 15 at (20, 20) scaled by (3, 1): an ellipse about
  // (60, 20) with radii 45 and 15. The stroke, 2 user units wide, is 6 px
  // thick where the ellipse is vertical and 2 px where it is horizontal.
  auto r = Render(u"<svg viewBox='0 0 120 40'><circle cx='20' cy='20' r='15' fill='none' stroke='#000' "
                  u"stroke-width='2' transform='scale(3 1)'/></svg>",
                  120, 40);
  ExpectProbes(*r,
               {
                   {13, 19, 255, "left side, 2 px inside the outer edge at x = 12"},
                   {16, 19, 255, "left side, 2 px inside the inner edge at x = 18"},
                   {104, 20, 255, "right side"},
                   {19, 19, 0, "left side, inside the ring"},
                   {60, 4, 255, "top, first of the two covered rows"},
                   {60, 5, 255, "top, second row"},
                   {60, 3, 0, "top, above the stroke"},
                   {60, 6, 0, "top, below the stroke"},
                   {60, 34, 255, "bottom"},
                   {60, 36, 0, "bottom, below the stroke"},
               },
               3);
  // The outer edge at the far left passes within 0.1 px of x = 12.
  EXPECT_GT(r->A(12, 19), 200);
}

TEST(SvgStrokeTransform, DashesAndWidthFollowTheUserSpace) {
  // A horizontal line 40 units long, scaled by (3, 1): dashes of 5 units are
  // 15 px long, and the stroke is 2 px high (the scale does not touch y).
  auto r = Render(u"<svg viewBox='0 0 120 20'><path d='M0 10H40' stroke='#000' stroke-width='2' "
                  u"stroke-dasharray='5' transform='scale(3 1)'/></svg>",
                  120, 20);
  for (int x : {1, 7, 14, 31, 44, 61, 74, 91, 104})
    for (int y : {9, 10}) EXPECT_EQ(r->A(x, y), 255) << x << ", " << y;
  for (int x : {16, 22, 29, 46, 59, 76, 89, 106, 119}) EXPECT_EQ(r->A(x, 10), 0) << x;
  for (int x : {1, 31, 61}) {
    EXPECT_EQ(r->A(x, 8), 0) << x;
    EXPECT_EQ(r->A(x, 11), 0) << x;
  }
}

TEST(SvgStrokeTransform, MiterLimitIsJudgedInUserSpace) {
  // A right-angled peak, stroked 20 wide: in user space its miter is 1.41
  // times the half width, within the limit of 4, so it keeps its point,
  // 14.1 units above the apex. Squeezed by scale(0.2, 1) the peak in pixels
  // is only 22.6 degrees wide, whose miter (5.1) a pen in pixels would cut
  // off with a bevel about 4.4 px above the apex. The apex lands on pixel
  // x = 20.5, y = 50, so the point's tip is at y = 35.9 above column 20.
  auto r = Render(u"<svg viewBox='0 0 40 100'><path d='M0 100 L50 50 L100 100' fill='none' stroke='#000' "
                  u"stroke-width='20' stroke-linejoin='miter' transform='translate(10.5 0) scale(0.2 1)'/></svg>",
                  40, 100);
  ExpectProbes(*r,
               {
                   {20, 40, 255, "inside the miter point, 10 px above the apex"},
                   {20, 42, 255, "inside the miter point"},
                   {20, 44, 255, "inside the miter point, above where a bevel would end"},
                   {20, 34, 0, "above the tip of the point"},
                   {20, 70, 0, "under the peak, below the stroke's inner corner at y = 64.1"},
               },
               0);
}

TEST(SvgStrokeTransform, ExtremeAndSingularMatricesStayHarmless) {
  // Stretches far beyond the pixel limits, near-infinite skews and matrices
  // that flatten everything onto a line: the user-space stroke must neither
  // hang nor crash, with dashes and round joins asking for the most work.
  const char* transforms[] = {"scale(1e300 1)",      "scale(1 1e-300)",  "skewX(89.9999999)", "scale(1 0)",
                              "matrix(1 1 1 1 0 0)", "scale(1e7 1e-7)", "skewY(-90)",        "scale(-3 1)"};
  for (const char* t : transforms) {
    String svg = u"<svg viewBox='0 0 24 24'><g transform='" + Utf8ToUtf16(t) +
                 u"'><path d='M2 2L20 5L4 20z M5 5a6 6 0 1 0 8 8' fill='none' stroke='#000' stroke-width='3' "
                 u"stroke-linejoin='round' stroke-linecap='round' stroke-dasharray='0.5 0.25'/></g></svg>";
    TBitmap32 b;
    EXPECT_TRUE(RenderSvgToBitmap32(svg, &b, 24, 24, 0, false, 1)) << t;
  }
  // A mirror is a uniform scale too: the stroke of a line flipped by
  // scale(-1 1) covers the same pixels as the line drawn where the flip
  // puts it.
  auto flipped = Render(u"<svg viewBox='0 0 40 20'><line x1='-35' y1='10' x2='-5' y2='10' stroke='#000' "
                        u"stroke-width='4' stroke-linecap='round' transform='scale(-1 1)'/></svg>",
                        40, 20);
  auto plain = Render(u"<svg viewBox='0 0 40 20'><line x1='5' y1='10' x2='35' y2='10' stroke='#000' "
                      u"stroke-width='4' stroke-linecap='round'/></svg>",
                      40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(flipped->A(x, y), plain->A(x, y)) << x << ", " << y;
}

TEST(SvgStrokeTransform, Golden) {
  // A skewed wide line, a circle scaled into an ellipse, and a dashed zigzag
  // with round joins and caps under skewY: dashes, caps and joins are all
  // sheared with the line.
  auto r = Render(u"<svg viewBox='0 0 160 120'>"
                  u"<line x1='0' y1='10' x2='0' y2='50' stroke='#c00' stroke-width='16' "
                  u"transform='skewX(-45) translate(60)'/>"
                  u"<circle cx='40' cy='90' r='8' fill='none' stroke='#06c' stroke-width='2' "
                  u"transform='scale(3 1)'/>"
                  u"<polyline points='10 60 30 85 50 60 70 85' fill='none' stroke='#080' stroke-width='4' "
                  u"stroke-linejoin='round' stroke-linecap='round' stroke-dasharray='12 6' "
                  u"transform='skewY(20)'/></svg>",
                  160, 120);
  EXPECT_GOLDEN(r->Bmp, "yxskin/SvgRender/skewed_strokes");
}

}  // namespace
}  // namespace yx
