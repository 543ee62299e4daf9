// Pictures judged by eye: fill rules, joins, dashes, rounded rectangles,
// gradients and curves.
#include <gtest/gtest.h>

#include "platform/gfx/Gradients.h"
#include "platform/gfx/Paths.h"
#include "platform/gfx/Polygons.h"
#include "tests/gfx/vector/VectorTestUtil.h"
#include "tests/support/Golden.h"

namespace yx {
namespace {

using test::TestBitmap;

constexpr TColor32 kPaper = 0xFFF4F1EA;

TEST(VectorGolden, StarFillRules) {
  TArrayOfFloatPoint star = test::Pentagram({48, 50}, 44);
  TestBitmap nz(96, 96, kPaper), eo(96, 96, kPaper);
  // The star, colour and bitmap size are the same in both calls, so any difference between the two
  // goldens comes only from the fill rule.
  PolygonFS(nz, star, 0xFF2E5C8A, pfWinding);
  PolygonFS(eo, star, 0xFF2E5C8A, pfAlternate);
  EXPECT_GOLDEN(nz, "gfx/Polygons/star_nonzero");
  EXPECT_GOLDEN(eo, "gfx/Polygons/star_evenodd");
}

TEST(VectorGolden, StrokeJoinsAndCaps) {
  // One zigzag per row: miter (square caps), bevel (butt caps), round (round
  // caps); thin dark centre lines show where the points are.
  TestBitmap b(128, 128, kPaper);
  const struct {
    TJoinStyle Join;
    TEndStyle End;
  } rows[] = {{jsMiter, esSquare}, {jsBevel, esButt}, {jsRound, esRound}};
  for (int i = 0; i < 3; ++i) {
    // Rows start 42 pixels apart and each zigzag spans y to y + 24, so the rows cover 14–38, 56–80
    // and 98–122, all inside the 128-pixel bitmap.
    float y = 14 + 42.0f * i;
    TArrayOfFloatPoint zig{{14, y + 22}, {40, y}, {64, y + 22}, {90, y + 2}, {114, y + 24}};
    PolylineFS(b, zig, 0xC0C04020, false, 11, rows[i].Join, rows[i].End, 4);
    // The 1-pixel line is drawn after the wide stroke so that it lies on top of it; the other
    // order would hide it.
    PolylineFS(b, zig, 0xFF202020, false, 1);
  }
  EXPECT_GOLDEN(b, "gfx/Polygons/stroke_joins");
}

TEST(VectorGolden, DashedClosedShape) {
  TestBitmap b(96, 96, kPaper);
  TArrayOfFloatPoint hex = Circle({48, 48}, 38, 6);
  // Passing true also dashes the edge that closes the hexagon. The four-entry pattern repeats
  // every 14 + 5 + 3 + 5 = 27 units along the outline.
  TArrayOfArrayOfFloatPoint dashes = BuildDashedLine(hex, {14, 5, 3, 5}, 0, true);
  PolyPolylineFS(b, dashes, 0xFF7A2E8A, false, 4, jsMiter, esButt);
  // The pattern {0, 7} yields zero-length dashes every 7 units. These are visible only because the
  // next call strokes them with round caps, which turns each one into a dot.
  TArrayOfArrayOfFloatPoint dots = BuildDashedLine(Circle({48, 48}, 22, 64), {0, 7}, 0, true);
  PolyPolylineFS(b, dots, 0xFF2E8A5C, false, 4, jsRound, esRound);
  EXPECT_GOLDEN(b, "gfx/Polygons/dashed_closed");
}

TEST(VectorGolden, RoundRects) {
  TestBitmap b(96, 64, kPaper);
  PolygonFS(b, RoundRect(FloatRect(4, 4, 60, 40), 10), 0xFF3A7BD5);
  // The rectangle is inset by half a pixel and the radius shrunk by the same amount, so the
  // 1-pixel outline follows the edge of the fill above.
  PolylineFS(b, RoundRect(FloatRect(4.5f, 4.5f, 59.5f, 39.5f), 9.5f), 0xFF1B3F73, true, 1);
  // A radius of 13 is half of the 26-pixel width, so both short ends are full semicircles.
  PolygonFS(b, RoundRect(FloatRect(66, 6, 92, 58), 13), 0x80D53A3A);  // pill, translucent
  PolygonFS(b, RoundRect(FloatRect(8, 46, 56, 60), 3.5f), 0xFF3AD57B);
  EXPECT_GOLDEN(b, "gfx/Polygons/round_rect");
}

TEST(VectorGolden, GradientFilledPolygon) {
  TestBitmap b(96, 96, kPaper);
  TColor32Gradient g;
  g.AddColorStop(0.2f, 0xFFFFA3D8);
  g.AddColorStop(0.8f, 0xFF42A5F5);
  TLinearGradientPolygonFiller lin(&g);
  // With the lookup table off, each pixel's colour is computed directly from the gradient.
  lin.SetUseLookUpTable(false);
  lin.SetWrapMode(wmClamp);
  lin.SetPoints({8, 8}, {88, 88});
  PolygonFS(b, test::Star({48, 48}, 44, 20, 7), lin, pfAlternate);
  TColor32Gradient rg(0xFFFFFFFF, 0x00FFFFFF);
  TRadialGradientPolygonFiller rad(&rg);
  rad.SetCenter({48, 48});
  rad.SetRadius(18);
  rad.SetWrapMode(wmMirror);
  // The circle's radius of 18 matches the filler's radius, so the filled area only uses gradient
  // offsets from 0 to 1.
  PolygonFS(b, Circle({48, 48}, 18, 64), rad);
  EXPECT_GOLDEN(b, "gfx/Gradients/linear_radial");
}

TEST(VectorGolden, CanvasPathWithCurves) {
  TestBitmap b(96, 96, kPaper);
  TCanvas32 canvas(&b);
  auto* fill = canvas.Brushes().Add<TSolidBrush>();
  fill->SetFillColor(0xFFF5C542);
  fill->SetFillMode(pfWinding);
  auto* stroke = canvas.Brushes().Add<TStrokeBrush>();
  stroke->SetFillColor(0xFF6B3E1F);
  stroke->SetStrokeWidth(3);
  stroke->SetJoinStyle(jsRound);
  // A heart from two cubic curves and a smooth quadratic tail.
  canvas.BeginPath();
  canvas.MoveTo({48, 30});
  canvas.CurveTo({48, 12}, {14, 10}, {14, 36});
  canvas.CurveTo({14, 56}, {40, 66}, {48, 82});
  canvas.CurveTo({56, 66}, {82, 56}, {82, 36});
  canvas.CurveTo({82, 10}, {48, 12}, {48, 30});
  canvas.ClosePath();
  // This second subpath starts with its own MoveTo and is not closed before EndPath, unlike the
  // heart.
  canvas.MoveTo({60, 88});
  canvas.ConicTo({74, 70}, {88, 84});
  canvas.ConicTo({92, 92});
  canvas.EndPath();
  EXPECT_GOLDEN(b, "gfx/Paths/canvas_curves");
}

}  // namespace
}  // namespace yx
