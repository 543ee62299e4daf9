/*
 * Tests TAffineTransformation and the Transform drawing functions. On the matrix side it checks
 * that operations compose in call order, that ReverseTransform inverts Transform, and the
 * transformed bounds. On the drawing side it checks agreement with plain draws, exact quarter
 * turns, that only the mapped area is touched, draw modes, singular matrices and soft transparent
 * edges. The central checks compare Transform and Transform_Scalar pixel for pixel against
 * Transform_PerPixel over scale cases, samplers, access modes, draw modes and clips, then on long
 * rows, rotations, skews and custom samplers. Seeded fillers keep every picture repeatable.
 */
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
  // The tolerance absorbs float rounding from the trigonometry behind Rotate.
  EXPECT_NEAR(p.X, x, 1e-4);
  EXPECT_NEAR(p.Y, y, 1e-4);
}
}  // namespace

TEST(AffineTransformation, OperationsApplyInOrder) {
  TAffineTransformation t;
  ExpectPoint(t.Transform({3, 4}), 3, 4);
  t.Translate(1, 0);
  t.Scale(2, 3);
  // Worked through: (0,0) translates to (1,0), then scales to (2,0); (1,1) goes to (2,1), then to
  // (4,3).
  ExpectPoint(t.Transform({0, 0}), 2, 0);  // translated first, then scaled
  ExpectPoint(t.Transform({1, 1}), 4, 3);
  ExpectPoint(t.ReverseTransform({4, 3}), 1, 1);
  t.Clear();
  t.Rotate(90);  // anticlockwise on screen: +x turns to -y
  ExpectPoint(t.Transform({1, 0}), 0, -1);
  ExpectPoint(t.Transform({0, 1}), 1, 0);
  t.Clear();
  t.Rotate(10, 10, 180);
  // A half turn about (10,10) takes a point 2 right of the centre to 2 left of it: (12,10) becomes
  // (8,10).
  ExpectPoint(t.Transform({12, 10}), 8, 10);
  t.Clear();
  t.Skew(1, 0);
  // Skew(1,0) adds y to x, so (0,2) becomes (2,2).
  ExpectPoint(t.Transform({0, 2}), 2, 2);
}

TEST(AffineTransformation, TransformedBounds) {
  TAffineTransformation t;
  t.SrcRect = FloatRect(0, 0, 10, 5);
  t.Rotate(90);
  // Under the quarter turn, (10,0) maps to (0,-10) and (0,5) maps to (5,0), so the 10x5 source
  // bounds become (0,-10,5,0).
  TFloatRect b = t.GetTransformedBounds();
  EXPECT_NEAR(b.Left, 0, 1e-4);
  EXPECT_NEAR(b.Top, -10, 1e-4);
  EXPECT_NEAR(b.Right, 5, 1e-4);
  EXPECT_NEAR(b.Bottom, 0, 1e-4);
  t.Clear();
  t.Scale(0.5, 2);
  // Clear keeps SrcRect, so the same 10x5 area scaled by 0.5 and 2 gives 5x10.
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
  // A whole-pixel translation must equal Draw at (3,2) exactly.
  Transform(a, src, t);
  b.Draw(3, 2, src);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Bits()[i], b.Bits()[i]) << i;
  t.Clear();
  t.Scale(1.5, 2);
  a.Clear(0);
  b.Clear(0);
  Transform(a, src, t);
  // Scaling by 1.5 and 2 maps the 6x4 source onto 9x8, the same stretch as this Draw.
  b.Draw(Rect(0, 0, 9, 8), src.BoundsRect(), src);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Bits()[i], b.Bits()[i]) << i;
}

TEST(Transform, QuarterTurnMovesPixelsExactly) {
  TBitmap32 src(4, 4), dst(4, 4);
  FillRandom(src, 2);
  TAffineTransformation t;
  t.SrcRect = FloatRect(src.BoundsRect());
  // The turn is about (2,2), the centre of the 4x4 picture, so every pixel lands on a whole pixel
  // with no resampling.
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
  // Source coordinates keep their place: source pixels 1..2 plus the offset of 4 land on
  // destination pixels 5..6.
  t.SrcRect = FloatRect(1, 1, 3, 3);  // only the middle 2x2 of the source
  t.Translate(4, 4);
  Transform(dst, src, t);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool in = x >= 5 && x < 7 && y >= 5 && y < 7;
      // Only that 2x2 area gets half-transparent white blended over black; every other pixel stays
      // opaque black.
      ASSERT_EQ(dst.Pixel(x, y), in ? BlendReg(0x80FFFFFF, 0xFF000000) : 0xFF000000u) << x << "," << y;
    }
  // A singular matrix draws nothing.
  t.Clear();
  // A zero x scale makes the matrix singular, and dst must stay all zero.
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
  // (8,8) lies well inside the 16x16 mapped area, so it is pure opaque white.
  EXPECT_EQ(dst.Pixel(8, 8), 0xFFFFFFFFu);
  int edge = AlphaComponent(dst.Pixel(0, 8));
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  // (17,8) is outside the mapped area and keeps the zero of a new bitmap.
  EXPECT_EQ(dst.Pixel(17, 8), 0u);
}

// The scale-and-translate path must draw exactly what mapping every pixel
// through the matrix draws: for each sampler, access mode, draw mode and a
// spread of scales, offsets, source areas and clips.
namespace {

void FillTranslucent(TBitmap32& b, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < b.Width() * b.Height(); ++i) {
    uint32_t c = rng();
    // Plenty of fully transparent and fully opaque pixels among the rest.
    switch (rng() % 4) {
      case 0: c &= 0x00FFFFFFu; break;
      case 1: c |= 0xFF000000u; break;
      default: break;
    }
    b.Bits()[i] = c;
  }
}

struct TScaleCase {
  const char* Name;
  int SrcW, SrcH;
  double Sx, Sy, Dx, Dy;
  TFloatRect SrcRect;  // empty: all of the source
};

// The cases include negative scales (flips), fractional offsets, a source area reaching past the
// bitmap, and a scale above 32 where one source pixel spans many destination pixels.
const TScaleCase kScaleCases[] = {
    {"identity", 9, 7, 1, 1, 0, 0, {}},
    {"whole offset", 9, 7, 1, 1, 3, -2, {}},
    {"fractional offset", 9, 7, 1, 1, 2.25, 1.75, {}},
    {"enlarge 2x", 7, 5, 2, 2, 0, 0, {}},
    {"enlarge uneven", 7, 5, 3.7, 2.3, 1.5, -0.5, {}},
    {"cover scale", 6, 13, 32.2, 32.2, -3, -40, {}},
    {"reduce", 40, 30, 0.37, 0.55, 0.5, 0.25, {}},
    {"mixed", 20, 9, 0.6, 2.5, -1.25, 2, {}},
    {"flip across", 11, 8, -1.5, 1, 20, 0, {}},
    {"flip both", 11, 8, -2, -0.75, 25, 9, {}},
    {"part of the source", 16, 16, 1.8, 1.3, -2, 1, TFloatRect(3.5f, 2, 12, 13.25f)},
    {"source area beyond", 8, 8, 2, 2, 1, 1, TFloatRect(-3, 2, 20, 6)},
    {"hanging off the edges", 12, 10, 3, 3, -9, -7, {}},
};

std::unique_ptr<TCustomResampler> MakeSampler(int Kind, TPixelAccessMode Mode) {
  std::unique_ptr<TCustomResampler> r;
  // Kind 0 is nearest, 1 is linear and any other value is draft.
  if (Kind == 0) r = std::make_unique<TNearestResampler>();
  else if (Kind == 1) r = std::make_unique<TLinearResampler>();
  else r = std::make_unique<TDraftResampler>();
  r->PixelAccessMode = Mode;
  return r;
}

void ExpectSameBitmaps(const TBitmap32& A, const TBitmap32& B, const std::string& What) {
  // Sizes are checked first so the pixel loop stays inside both bitmaps.
  ASSERT_EQ(A.Width(), B.Width());
  ASSERT_EQ(A.Height(), B.Height());
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      ASSERT_EQ(A.Pixel(x, y), B.Pixel(x, y)) << What << " at " << x << "," << y;
}

}  // namespace

TEST(Transform, ScaleAndTranslatePathMatchesPerPixelMapping) {
  const TPixelAccessMode modes[] = {pamUnsafe, pamSafe, pamWrap, pamTransparentEdge};
  struct TDraw {
    const char* Name;
    TDrawMode Mode;
    TCombineMode Combine;
    uint8_t Master;
  } draws[] = {{"opaque", dmOpaque, cmBlend, 255},       {"blend", dmBlend, cmBlend, 255},
               {"blend master", dmBlend, cmBlend, 141},  {"merge", dmBlend, cmMerge, 200},
               {"colour key", dmTransparent, cmBlend, 255}};
  uint32_t seed = 10;
  for (const auto& c : kScaleCases)
    for (int kind = 0; kind < 3; ++kind)
      for (TPixelAccessMode mode : modes)
        for (const auto& dm : draws)
          for (bool clipped : {false, true}) {
            // A fresh seed for each combination varies the picture while keeping runs repeatable.
            ++seed;
            TBitmap32 src(c.SrcW, c.SrcH);
            FillTranslucent(src, seed);
            src.SetDrawMode(dm.Mode);
            src.SetCombineMode(dm.Combine);
            src.SetMasterAlpha(dm.Master);
            // Keying on pixel (1,1) guarantees that the colour-key mode has pixels to skip; every
            // case's source is at least 6x5.
            src.SetOuterColor(src.Pixel(1, 1));  // the key occurs in the picture
            src.SetResampler(MakeSampler(kind, mode));
            TAffineTransformation t;
            t.SrcRect = c.SrcRect;
            t.Scale(c.Sx, c.Sy);
            // Scale first, then translate, so Dx and Dy are offsets in destination pixels.
            t.Translate(c.Dx, c.Dy);
            TBitmap32 want(29, 23), quick(29, 23), plain(29, 23);
            FillTranslucent(want, seed * 7);
            quick.Assign(want);
            // All three results start from the same noisy background, so differences in blending
            // and merging show up.
            plain.Assign(want);
            const TRect clip = clipped ? TRect(3, 2, 21, 17) : want.BoundsRect();
            // Transform_PerPixel is the reference that both Transform and Transform_Scalar must
            // match exactly.
            Transform_PerPixel(want, src, t, clip);
            Transform(quick, src, t, clip);
            Transform_Scalar(plain, src, t, clip);
            const std::string what = std::string(c.Name) + ", sampler " + std::to_string(kind) + ", mode " +
                                     std::to_string(int(mode)) + ", " + dm.Name + (clipped ? ", clipped" : "");
            ExpectSameBitmaps(quick, want, what);
            ExpectSameBitmaps(plain, want, what + " (scalar)");
          }
}

// Long rows exercise the 8-pixel rows and their tails; a source with many
// equal neighbours and one with none.
TEST(Transform, LinearRowsMatchPerPixelMappingOnLongRows) {
  for (int w : {1, 7, 8, 9, 61}) {
    TBitmap32 src(w, 5);
    FillTranslucent(src, uint32_t(w));
    for (int x = 0; x < w; x += 3) src.SetPixel(x, 2, 0xFF336699u);
    src.SetDrawMode(dmBlend);
    src.SetResampler(MakeSampler(1, pamTransparentEdge));
    TAffineTransformation t;
    // Scaling by 203/w stretches every width to about 203 pixels in the 211-wide destination, so
    // every case gives long rows.
    t.Scale(203.0 / w, 3.1);
    t.Translate(-0.3, 0.6);
    TBitmap32 want(211, 19), quick(211, 19), plain(211, 19);
    FillTranslucent(want, 99);
    quick.Assign(want);
    plain.Assign(want);
    Transform_PerPixel(want, src, t, want.BoundsRect());
    Transform(quick, src, t);
    Transform_Scalar(plain, src, t, plain.BoundsRect());
    ExpectSameBitmaps(quick, want, "width " + std::to_string(w));
    ExpectSameBitmaps(plain, want, "width " + std::to_string(w) + " (scalar)");
  }
}

// Rotations and skews, subclassed samplers and kernel samplers keep to the
// per-pixel mapping.
TEST(Transform, OtherTransformationsAndSamplersMapEveryPixel) {
  struct TOwnNearest : TNearestResampler {
    // Inverting the colour channels while keeping alpha makes this sampler's output visibly
    // different from plain nearest.
    TColor32 GetSampleFloat(const TBitmap32& Src, float X, float Y) const override {
      return TNearestResampler::GetSampleFloat(Src, X, Y) ^ 0x00FFFFFFu;
    }
  };
  TBitmap32 src(10, 8);
  FillTranslucent(src, 5);
  src.SetDrawMode(dmBlend);
  auto run = [&](const TAffineTransformation& t, const std::string& what) {
    TBitmap32 want(24, 24), got(24, 24);
    want.Clear(0xFF202020u);
    got.Clear(0xFF202020u);
    Transform_PerPixel(want, src, t, want.BoundsRect());
    Transform(got, src, t);
    ExpectSameBitmaps(got, want, what);
  };
  TAffineTransformation t;
  // Rotation and skew give matrices with off-diagonal terms, unlike the scale-and-translate cases
  // above.
  t.Rotate(5, 4, 30);
  t.Translate(6, 6);
  src.SetResampler(MakeSampler(1, pamSafe));
  run(t, "rotated");
  t.Clear();
  t.Skew(0.3, 0);
  t.Scale(2, 2);
  run(t, "skewed");
  t.Clear();
  t.Scale(2.2, 1.7);
  src.SetResampler(std::make_unique<TKernelResampler>());
  run(t, "kernel");
  src.SetResampler(std::make_unique<TOwnNearest>());
  run(t, "own sampler");
  // The subclass's own sampling shows: it is not replaced by the quick path.
  src.SetDrawMode(dmOpaque);
  TBitmap32 plainNearest(24, 24);
  src.SetResampler(std::make_unique<TNearestResampler>());
  plainNearest.Clear(0xFF202020u);
  Transform(plainNearest, src, t);
  TBitmap32 own(24, 24);
  own.Clear(0xFF202020u);
  src.SetResampler(std::make_unique<TOwnNearest>());
  Transform(own, src, t);
  // (5,5) lies inside the 22x13.6 scaled picture, so both draws cover it, and the inverted colour
  // must differ.
  EXPECT_NE(own.Pixel(5, 5), plainNearest.Pixel(5, 5));
}
