// Colour gradients, gradient polygon fillers and SimpleGradientFill.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Gradients.h"
#include "tests/gfx/vector/VectorTestUtil.h"

namespace yx {
namespace {

using test::TestBitmap;

int ChannelDiff(TColor32 a, TColor32 b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

TEST(Color32Gradient, StopsInterpolateAndClamp) {
  TColor32Gradient g(0xFF000000, 0xFFFFFFFF);
  struct Case {
    TFloat Offset;
    TColor32 Expect;
  } cases[] = {{0, 0xFF000000}, {1, 0xFFFFFFFF}, {0.5f, 0xFF808080}, {0.25f, 0xFF404040},
               {-3, 0xFF000000}, {7, 0xFFFFFFFF}};
  for (const Case& c : cases) EXPECT_EQ(g.GetColorAt(c.Offset), c.Expect) << c.Offset;
  // Alpha is interpolated like the other channels, not premultiplied.
  TColor32Gradient a(0x00FF0000, 0xFF0000FF);
  EXPECT_EQ(a.GetColorAt(0.5f), 0x80800080u);  // 127.5 rounds up in every channel
}

TEST(Color32Gradient, StopsAreKeptSorted) {
  TColor32Gradient g;
  EXPECT_EQ(g.GetColorAt(0.5f), 0u);
  g.AddColorStop(0.8f, 0xFF0000FF);
  g.AddColorStop(0.2f, 0xFFFF0000);
  g.AddColorStop(0.5f, 0xFF00FF00);
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.Stop(0).Offset, 0.2f);
  EXPECT_EQ(g.Stop(2).Offset, 0.8f);
  EXPECT_EQ(g.StartColor(), 0xFFFF0000u);
  EXPECT_EQ(g.EndColor(), 0xFF0000FFu);
  EXPECT_EQ(g.GetColorAt(0), 0xFFFF0000u);    // before the first stop
  EXPECT_EQ(g.GetColorAt(0.2f), 0xFFFF0000u);
  EXPECT_LE(ChannelDiff(g.GetColorAt(0.35f), 0xFF808000u), 1);  // half way red -> green
  EXPECT_EQ(g.GetColorAt(0.5f), 0xFF00FF00u);
  EXPECT_LE(ChannelDiff(g.GetColorAt(0.65f), 0xFF008080u), 1);
  EXPECT_EQ(g.GetColorAt(1), 0xFF0000FFu);    // after the last stop
  // Two stops at one offset make a hard edge: the later one wins from there.
  g.AddColorStop(0.5f, 0xFFFFFFFF);
  EXPECT_EQ(g.GetColorAt(0.5f), 0xFFFFFFFFu);
  EXPECT_EQ(g.GetColorAt(0.4999f) & 0xFF00, 0xFF00u);
  // The end-colour setters change the stops at 0 and 1 or add them.
  TColor32Gradient h(0xFF000000, 0xFFFFFFFF);
  h.SetStartColor(0xFF102030);
  h.SetEndColor(0xFF405060);
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.GetColorAt(0), 0xFF102030u);
  g.SetStartColor(0xFF123456);
  EXPECT_EQ(g.Count(), 5);
  EXPECT_EQ(g.Stop(0).Offset, 0);
}

TEST(Color32Gradient, LookUpTableRunsFromStartToEnd) {
  TColor32Gradient g(0xFF000000, 0xFF0000FF);
  TColor32 lut[256];
  g.FillColorLookUpTable(lut, 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[i], 0xFF000000u | uint32_t(i)) << i;
}

TEST(WrapGradientOffset, Modes) {
  struct Case {
    TFloat T;
    TWrapMode Mode;
    TFloat Expect;
  } cases[] = {{-0.5f, wmClamp, 0},   {0.3f, wmClamp, 0.3f},   {1.7f, wmClamp, 1},
               {1.25f, wmRepeat, 0.25f}, {-0.25f, wmRepeat, 0.75f}, {3, wmRepeat, 0},
               {1.25f, wmMirror, 0.75f}, {-0.25f, wmMirror, 0.25f}, {2.5f, wmMirror, 0.5f},
               {1, wmMirror, 1},          {std::nanf(""), wmRepeat, 0}};
  for (const Case& c : cases) EXPECT_NEAR(WrapGradientOffset(c.T, c.Mode), c.Expect, 1e-6) << c.T << " " << int(c.Mode);
}

TEST(LinearGradientFiller, ColoursAlongTheAxisWithWrapModes) {
  TColor32Gradient g(0xFF000000, 0xFFFFFFFF);
  TLinearGradientPolygonFiller f(&g);
  f.SetUseLookUpTable(false);
  f.SetStartPoint({10, 0});
  f.SetEndPoint({60, 0});
  TColor32 row[80];
  struct Case {
    TWrapMode Mode;
    int X;
    int Level;  // grey level at pixel X (centre X + 0.5)
  } cases[] = {{wmClamp, 0, 0},      {wmClamp, 10, 3},   {wmClamp, 34, 125}, {wmClamp, 59, 252},
               {wmClamp, 75, 255},   {wmRepeat, 70, 54}, {wmRepeat, 9, 252}, {wmMirror, 70, 201},
               {wmMirror, 9, 3}};
  for (const Case& c : cases) {
    f.SetWrapMode(c.Mode);
    f.FillLine(row, 0, 7, 80);
    double t = (c.X + 0.5 - 10) / 50;
    EXPECT_EQ(int(BlueComponent(row[c.X])), c.Level) << int(c.Mode) << " x=" << c.X << " t=" << t;
    EXPECT_EQ(row[c.X] >> 24, 0xFFu);
  }
  // The same along a diagonal axis: colour depends only on the projection.
  f.SetWrapMode(wmClamp);
  f.SetPoints({0, 0}, {30, 40});
  TColor32 a, b;
  f.FillLine(&a, 29, 9, 1);   // centre (29.5, 9.5)
  f.FillLine(&b, 13, 21, 1);  // centre (13.5, 21.5): same dot product with (30, 40)
  EXPECT_EQ(a, b);
}

TEST(LinearGradientFiller, LookUpTableChangesNothingVisible) {
  TColor32Gradient g;
  g.AddColorStop(0.2f, 0xFFFF00A0);
  g.AddColorStop(0.8f, 0x8020C040);
  TLinearGradientPolygonFiller exact(&g), lut(&g);
  exact.SetUseLookUpTable(false);
  lut.SetUseLookUpTable(true);
  for (auto* f : {&exact, &lut}) f->SetPoints({3, 5}, {97, 41});
  TColor32 r1[100], r2[100];
  lut.BeginRendering();
  for (int y = 0; y < 50; y += 7) {
    exact.FillLine(r1, 0, y, 100);
    lut.FillLine(r2, 0, y, 100);
    for (int x = 0; x < 100; ++x) ASSERT_LE(ChannelDiff(r1[x], r2[x]), 1) << x << "," << y;
  }
  lut.EndRendering();
}

TEST(LinearGradientFiller, FillsAPolygon) {
  // The needle set-up: clamped stops at 0.2 and 0.8 along the polygon's edge.
  TColor32Gradient g;
  g.AddColorStop(0.2f, 0xFFFF0000);
  g.AddColorStop(0.8f, 0xFF0000FF);
  TLinearGradientPolygonFiller f(&g);
  f.SetUseLookUpTable(false);
  f.SetWrapMode(wmClamp);
  f.SetPoints({0, 0}, {100, 0});
  TestBitmap b(100, 10);
  PolygonFS(b, Rectangle(FloatRect(0, 2, 100, 8)), f, pfAlternate);
  EXPECT_EQ(b.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(b.Pixel(95, 5), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(49, 5), g.GetColorAt(0.495f));
  EXPECT_EQ(b.Pixel(50, 0), 0u);
}

TEST(RadialGradientFiller, DistanceFromTheCentre) {
  TColor32Gradient g(0xFFFFFFFF, 0xFF000000);
  TRadialGradientPolygonFiller f(&g);
  f.SetUseLookUpTable(false);
  f.SetCenter({20.5f, 20.5f});
  f.SetRadius(10);
  TColor32 row[41];
  f.FillLine(row, 0, 20, 41);
  EXPECT_EQ(row[20], 0xFFFFFFFFu);
  EXPECT_EQ(row[25], g.GetColorAt(0.5f));
  EXPECT_EQ(row[15], g.GetColorAt(0.5f));
  EXPECT_EQ(row[30], 0xFF000000u);
  EXPECT_EQ(row[40], 0xFF000000u);
  f.SetWrapMode(wmRepeat);
  f.FillLine(row, 0, 20, 41);
  EXPECT_EQ(row[35], g.GetColorAt(0.5f));
  // Elliptic radii scale the axes separately.
  f.SetWrapMode(wmClamp);
  f.SetEllipseBounds(FloatRect(0.5f, 10.5f, 40.5f, 30.5f));  // radii 20 and 10
  TColor32 p;
  f.FillLine(&p, 30, 20, 1);  // 10 right of the centre: half way
  EXPECT_EQ(p, g.GetColorAt(0.5f));
  f.FillLine(&p, 20, 25, 1);  // 5 below: also half way
  EXPECT_EQ(p, g.GetColorAt(0.5f));
}

TEST(GradientFiller, WithoutAGradientPaintsNothingVisible) {
  TLinearGradientPolygonFiller f;
  TestBitmap b(10, 10, 0xFF336699);
  PolygonFS(b, Rectangle(FloatRect(0, 0, 10, 10)), f);
  EXPECT_EQ(b.Pixel(5, 5), 0xFF336699u);
}

TEST(SimpleGradientFill, HorizontalAndVerticalBands) {
  TestBitmap b(20, 10, 0xFF777777);
  SimpleGradientFill(b, TRect(2, 1, 12, 4), 0xFF000000, 0x80FF0000, SimpleGradientHorizontal);
  EXPECT_EQ(b.Pixel(2, 1), 0xFF000000u);
  EXPECT_EQ(b.Pixel(11, 3), 0x80FF0000u);  // copied, not blended
  EXPECT_EQ(b.Pixel(5, 2), 0xD5550000u);   // 3/9 of the way
  EXPECT_EQ(b.Pixel(12, 2), 0xFF777777u);
  EXPECT_EQ(b.Pixel(5, 4), 0xFF777777u);
  EXPECT_EQ(b.Pixel(1, 2), 0xFF777777u);
  TestBitmap v(6, 12, 0);
  SimpleGradientFill(v, TRect(0, 0, 6, 11), 0xFF0000FF, 0xFF00FF00, SimpleGradientVertical);
  EXPECT_EQ(v.Pixel(3, 0), 0xFF0000FFu);
  EXPECT_EQ(v.Pixel(0, 10), 0xFF00FF00u);
  EXPECT_EQ(v.Pixel(5, 5), 0xFF008080u);
  EXPECT_EQ(v.Pixel(5, 11), 0u);
}

TEST(SimpleGradientFill, ComputedOverTheWholeRectThenClipped) {
  TestBitmap b(10, 4, 0);
  b.SetClipRect(TRect(0, 0, 10, 2));
  // A band reaching outside on both sides: the visible ends lie between the colours.
  SimpleGradientFill(b, TRect(-10, -1, 21, 3), 0xFF000000, 0xFF0000FF, SimpleGradientHorizontal);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF000000u | 85u);   // 10/30 of the way
  EXPECT_EQ(b.Pixel(8, 1), 0xFF000000u | 153u);  // 18/30
  EXPECT_EQ(b.Pixel(5, 2), 0u);  // outside the clip rectangle
  // One-pixel band: the start colour.
  SimpleGradientFill(b, TRect(4, 0, 5, 2), 0xFF112233, 0xFF445566, SimpleGradientHorizontal);
  EXPECT_EQ(b.Pixel(4, 1), 0xFF112233u);
  // Empty or absent rectangles change nothing.
  SimpleGradientFill(b, TRect(6, 0, 6, 2), 0xFFFFFFFF, 0xFFFFFFFF, SimpleGradientHorizontal);
  SimpleGradientFill(b, TRect(20, 0, 30, 2), 0xFFFFFFFF, 0xFFFFFFFF, SimpleGradientVertical);
  EXPECT_NE(b.Pixel(6, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace yx
