#include <gtest/gtest.h>

#include <random>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"

using namespace yx;

namespace {
void FillRandom(TBitmap32& b, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < b.Width() * b.Height(); ++i) b.Bits()[i] = rng() | 0xFF000000u;
}
void ExpectPoint(TFloatPoint p, float x, float y) {
  EXPECT_NEAR(p.X, x, 1e-4);
  EXPECT_NEAR(p.Y, y, 1e-4);
}
}  // namespace

TEST(AffineTransformation, OperationsApplyInOrder) {
  TAffineTransformation t;
  ExpectPoint(t.Transform({3, 4}), 3, 4);
  t.Translate(1, 0);
  t.Scale(2, 3);
  ExpectPoint(t.Transform({0, 0}), 2, 0);  // translated first, then scaled
  ExpectPoint(t.Transform({1, 1}), 4, 3);
  ExpectPoint(t.ReverseTransform({4, 3}), 1, 1);
  t.Clear();
  t.Rotate(90);  // anticlockwise on screen: +x turns to -y
  ExpectPoint(t.Transform({1, 0}), 0, -1);
  ExpectPoint(t.Transform({0, 1}), 1, 0);
  t.Clear();
  t.Rotate(10, 10, 180);
  ExpectPoint(t.Transform({12, 10}), 8, 10);
  t.Clear();
  t.Skew(1, 0);
  ExpectPoint(t.Transform({0, 2}), 2, 2);
}

TEST(AffineTransformation, TransformedBounds) {
  TAffineTransformation t;
  t.SrcRect = FloatRect(0, 0, 10, 5);
  t.Rotate(90);
  TFloatRect b = t.GetTransformedBounds();
  EXPECT_NEAR(b.Left, 0, 1e-4);
  EXPECT_NEAR(b.Top, -10, 1e-4);
  EXPECT_NEAR(b.Right, 5, 1e-4);
  EXPECT_NEAR(b.Bottom, 0, 1e-4);
  t.Clear();
  t.Scale(0.5, 2);
  b = t.GetTransformedBounds();
  EXPECT_EQ(b, FloatRect(0, 0, 5, 10));
}

TEST(Transform, IdentityTranslationAndScaleMatchPlainDraws) {
  TBitmap32 src(6, 4);
  FillRandom(src, 1);
  TAffineTransformation t;
  t.SrcRect = FloatRect(src.BoundsRect());
  TBitmap32 a(10, 10), b(10, 10);
  t.Translate(3, 2);
  Transform(a, src, t);
  b.Draw(3, 2, src);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Bits()[i], b.Bits()[i]) << i;
  t.Clear();
  t.Scale(1.5, 2);
  a.Clear(0);
  b.Clear(0);
  Transform(a, src, t);
  b.Draw(Rect(0, 0, 9, 8), src.BoundsRect(), src);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Bits()[i], b.Bits()[i]) << i;
}

TEST(Transform, QuarterTurnMovesPixelsExactly) {
  TBitmap32 src(4, 4), dst(4, 4);
  FillRandom(src, 2);
  TAffineTransformation t;
  t.SrcRect = FloatRect(src.BoundsRect());
  t.Rotate(2, 2, 90);
  Transform(dst, src, t);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) ASSERT_EQ(dst.Pixel(i, j), src.Pixel(3 - j, i)) << i << "," << j;
}

TEST(Transform, TouchesOnlyTheMappedAreaAndHonoursDrawMode) {
  TBitmap32 src(4, 4), dst(12, 12);
  src.Clear(0x80FFFFFF);
  src.SetDrawMode(dmBlend);
  dst.Clear(0xFF000000);
  TAffineTransformation t;
  t.SrcRect = FloatRect(1, 1, 3, 3);  // only the middle 2x2 of the source
  t.Translate(4, 4);
  Transform(dst, src, t);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool in = x >= 5 && x < 7 && y >= 5 && y < 7;
      ASSERT_EQ(dst.Pixel(x, y), in ? BlendReg(0x80FFFFFF, 0xFF000000) : 0xFF000000u) << x << "," << y;
    }
  // A singular matrix draws nothing.
  t.Clear();
  t.Scale(0, 1);
  dst.Clear(0);
  Transform(dst, src, t);
  for (int i = 0; i < 144; ++i) ASSERT_EQ(dst.Bits()[i], 0u);
}

TEST(Transform, TransparentEdgeSoftensTheBorder) {
  TBitmap32 src(8, 8), dst(20, 20);
  src.Clear(0xFFFFFFFF);
  src.SetResampler(std::make_unique<TLinearResampler>());
  src.Resampler()->PixelAccessMode = pamTransparentEdge;
  TAffineTransformation t;
  t.SrcRect = FloatRect(src.BoundsRect());
  t.Scale(2, 2);
  Transform(dst, src, t);
  EXPECT_EQ(dst.Pixel(8, 8), 0xFFFFFFFFu);
  int edge = AlphaComponent(dst.Pixel(0, 8));
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(dst.Pixel(17, 8), 0u);
}
