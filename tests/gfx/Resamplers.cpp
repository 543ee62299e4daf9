/*
 * Tests each stock resampler through TBitmap32::Draw and through direct sampling calls. The checks
 * cover flat pictures staying flat at any scale, nearest replication, linear interpolation and
 * averaging, transparent neighbours lending no colour, stretched slices reading nothing outside
 * themselves, clipping that leaves sample positions unmoved, access modes beyond the edge, and
 * kernel weights summing to one. kResamplers lets most tests loop over every resampler kind, and
 * FillRandom gives repeatable opaque noise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/gfx/Resamplers.h"

using namespace yx;

namespace {

using Factory = std::function<std::unique_ptr<TCustomResampler>()>;

// Factories rather than instances: SetResampler takes ownership of a unique_ptr, so each use needs
// a fresh resampler.
const std::pair<const char*, Factory> kResamplers[] = {
    {"nearest", [] { return std::make_unique<TNearestResampler>(); }},
    {"linear", [] { return std::make_unique<TLinearResampler>(); }},
    {"draft", [] { return std::make_unique<TDraftResampler>(); }},
    {"kernel", [] { return std::make_unique<TKernelResampler>(); }},
};

void FillRandom(TBitmap32& b, uint32_t seed) {
  std::mt19937 rng(seed);
  // ORing in 0xFF000000 makes every pixel opaque, so alpha never enters the comparisons, and the
  // fixed seed makes the picture the same on every run.
  for (int i = 0; i < b.Width() * b.Height(); ++i) b.Bits()[i] = rng() | 0xFF000000u;
}

}  // namespace

TEST(Resamplers, ConstantPictureStaysConstantAtAnyScale) {
  for (auto& [name, make] : kResamplers) {
    TBitmap32 src(7, 5), dst(40, 40);
    src.Clear(0xC0336699);
    src.SetResampler(make());
    // A 7x5 source goes to 40x40 (enlarge), to 3x2 (reduce), and to 3x37 and 21x4 (reduce one
    // axis, enlarge the other). Only the pixels inside r are checked.
    for (TRect r : {Rect(0, 0, 40, 40), Rect(3, 1, 6, 38), Rect(0, 0, 3, 2), Rect(5, 5, 26, 9)}) {
      dst.Clear(0);
      dst.Draw(r, src.BoundsRect(), src);
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) ASSERT_EQ(dst.Pixel(x, y), 0xC0336699u) << name << " " << x << "," << y;
    }
  }
}

TEST(Resamplers, NearestIntegerScalingReplicatesPixels) {
  TBitmap32 src(3, 2), dst(9, 4);
  FillRandom(src, 1);
  // src has no resampler set, so this relies on the bitmap's own default sampling. 3x2 to 9x4 is a
  // factor of 3 across and 2 down, so destination (x, y) must equal source (x/3, y/2).
  dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(dst.Pixel(x, y), src.Pixel(x / 3, y / 2));
}

TEST(Resamplers, LinearEnlargementInterpolatesBetweenCentres) {
  TBitmap32 src(2, 1), dst(4, 1);
  src.SetPixel(0, 0, 0xFF000000);
  src.SetPixel(1, 0, 0xFFFFFFFF);
  src.SetResampler(std::make_unique<TLinearResampler>());
  dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
  // Destination centres fall at source x = (i + 0.5) / 2 - 0.5, that is -0.25, 0.25, 0.75 and
  // 1.25. The outer two clamp to the edge pixels (0 and 255), and the inner two are 0.25 * 255 ≈
  // 64 and 0.75 * 255 ≈ 191.
  const int expect[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(int(BlueComponent(dst.Pixel(x, 0))), expect[x]) << x;
}

TEST(Resamplers, LinearReductionAveragesTheFootprint) {
  // Alternating black and white columns reduce to even grey, not to one of
  // them. (The outermost pixels lean towards the clamped edge column.)
  TBitmap32 src(64, 1), dst(8, 1);
  for (int x = 0; x < 64; ++x) src.SetPixel(x, 0, x % 2 ? 0xFFFFFFFF : 0xFF000000);
  src.SetResampler(std::make_unique<TLinearResampler>());
  dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
  // Each destination pixel covers 8 source columns, 4 black and 4 white, so the mean is about 128.
  // The tolerance of 12 leaves room for uneven tent weights across the footprint.
  for (int x = 1; x < 7; ++x) EXPECT_NEAR(int(GreenComponent(dst.Pixel(x, 0))), 128, 12) << x;
}

TEST(Resamplers, TransparentNeighboursDoNotBleedColour) {
  TBitmap32 src(2, 1), dst(8, 1);
  src.SetPixel(0, 0, 0xFFFF0000);
  src.SetPixel(1, 0, 0x0000FF00);  // invisible green
  for (auto& [name, make] : kResamplers) {
    src.SetResampler(make());
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    for (int x = 0; x < 8; ++x) {
      TColor32 p = dst.Pixel(x, 0);
      // Pixels with alpha of 8 or less are left unchecked; only visibly coloured results must keep
      // pure red.
      if (AlphaComponent(p) > 8) {
        EXPECT_EQ(p & 0x00FFFFFF, 0x00FF0000u) << name << " " << x;
      }
    }
  }
}

TEST(Resamplers, StretchedSliceNeverSamplesItsNeighbours) {
  // A 3x3 grid of coloured cells; stretching the centre cell must give only its colour.
  TBitmap32 src(9, 9), dst(50, 30);
  // The cell holding x and y in 3..5 is the centre one; every other cell is magenta.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) src.SetPixel(x, y, (x / 3 == 1 && y / 3 == 1) ? 0xFF123456 : 0xFFFF00FF);
  for (auto& [name, make] : kResamplers) {
    src.SetResampler(make());
    dst.Draw(dst.BoundsRect(), Rect(3, 3, 6, 6), src);
    // Every one of the 50x30 destination pixels must be the centre colour, so no resampler may
    // read outside the source rect (3,3,6,6), not even at its edges.
    for (int i = 0; i < 50 * 30; ++i) ASSERT_EQ(dst.Bits()[i], 0xFF123456u) << name << " " << i;
  }
}

TEST(Resamplers, ClippingDoesNotShiftSamples) {
  TBitmap32 src(13, 7);
  FillRandom(src, 2);
  for (auto& [name, make] : kResamplers) {
    src.SetResampler(make());
    for (TRect r : {Rect(-7, -3, 30, 20), Rect(2, 1, 9, 5), Rect(-20, 4, 11, 40)}) {
      // full is the unclipped picture at r's size placed at the origin. clipped draws the same
      // picture into r with a clip rect, so each pixel inside both must equal full at (x - r.Left,
      // y - r.Top).
      TBitmap32 full(r.Width(), r.Height()), clipped(16, 16);
      full.Draw(full.BoundsRect(), src.BoundsRect(), src);
      clipped.SetClipRect(Rect(1, 2, 15, 13));
      clipped.Draw(r, src.BoundsRect(), src);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          bool inside = PtInRect(Rect(1, 2, 15, 13), {x, y}) && PtInRect(r, {x, y});
          // Pixels outside the clip or outside r must keep the zero of a new bitmap.
          TColor32 expect = inside ? full.Pixel(x - r.Left, y - r.Top) : 0;
          ASSERT_EQ(clipped.Pixel(x, y), expect) << name << " " << x << "," << y;
        }
    }
  }
}

TEST(Resamplers, PixelAccessModesBeyondTheEdge) {
  TBitmap32 src(2, 2);
  src.SetPixel(0, 0, 0xFF000001);
  src.SetPixel(1, 0, 0xFF000002);
  src.SetPixel(0, 1, 0xFF000003);
  src.SetPixel(1, 1, 0xFF000004);
  TNearestResampler r;
  // pamSafe clamps each coordinate: (-5,0) reads (0,0) and (9,9) reads (1,1).
  r.PixelAccessMode = pamSafe;
  EXPECT_EQ(r.GetPixel(src, -5, 0), 0xFF000001u);
  EXPECT_EQ(r.GetPixel(src, 9, 9), 0xFF000004u);
  // pamWrap takes each coordinate modulo the size: -1 wraps to column 1, and (2,3) wraps to (0,1).
  r.PixelAccessMode = pamWrap;
  EXPECT_EQ(r.GetPixel(src, -1, 0), 0xFF000002u);
  EXPECT_EQ(r.GetPixel(src, 2, 3), 0xFF000003u);
  // pamTransparentEdge returns 0 outside the bitmap and the stored pixel inside it.
  r.PixelAccessMode = pamTransparentEdge;
  EXPECT_EQ(r.GetPixel(src, -1, 0), 0u);
  EXPECT_EQ(r.GetPixel(src, 1, 1), 0xFF000004u);
  TLinearResampler lin;
  lin.PixelAccessMode = pamTransparentEdge;
  // Half a pixel outside the edge the picture has faded to half.
  EXPECT_NEAR(int(AlphaComponent(lin.GetSampleFloat(src, -0.5f, 0))), 128, 1);
  // Further out, the test expects the whole sample, colour included, to be exactly 0.
  EXPECT_EQ(lin.GetSampleFloat(src, -0.75f, 0), 0u);
}

TEST(Resamplers, KernelsAreNormalisedAtCentre) {
  TKernelResampler k;
  for (TKernelKind kind : {TKernelKind::Box, TKernelKind::Linear, TKernelKind::Cosine, TKernelKind::Spline,
                           TKernelKind::Mitchell, TKernelKind::Lanczos}) {
    k.Kernel = kind;
    // The weights at integer offsets sum to one: a flat picture stays flat.
    float sum = 0;
    // Kernel values are sampled at a quarter-pixel phase and unit spacing, as one output pixel's
    // taps would be; the test expects their sum to be 1 within 0.05.
    for (int i = -4; i <= 4; ++i) sum += k.KernelValue(float(i) + 0.25f);
    EXPECT_NEAR(sum, 1.0f, 0.05f) << int(kind);
    // Just past KernelWidth the value must be exactly zero, so the width bounds each kernel's
    // support.
    EXPECT_EQ(k.KernelValue(k.KernelWidth() + 0.01f), 0.0f);
  }
}
