// Blurs: conservation, exactness on uniform pictures, premultiplied edges,
// identity at radius 0, the variance the radius promises, and a
// differential test of the running-sum passes against a direct O(R) box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Filters.h"

using namespace yx;

namespace {

struct Rng {
  uint32_t s;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  int Int(int lo, int hi) { return lo + int((Next() >> 8) % uint32_t(hi - lo + 1)); }
};

void FillRandom(TBitmap32& b, uint32_t seed, bool someTransparent = true) {
  Rng r{seed};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      uint32_t c = r.Next() ^ (r.Next() >> 7);
      uint32_t a;
      switch (r.Int(0, 5)) {
        case 0: a = someTransparent ? 0 : 255; break;
        case 1: case 2: a = 255; break;
        default: a = (c >> 24) | 1;
      }
      b.SetPixel(x, y, (c & 0x00FFFFFFu) | (a << 24));
    }
}

bool SameImage(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  return std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits());
}

// --- the reference: the same arithmetic written the slow, obvious way.
// Premultiplied lanes c*a and a*255; each pass takes the rounded mean of
// the 2r+1 neighbours (edge pixels repeated); all passes across, then all
// passes down; back to straight colour by rounding 255*P/A and A/255.
struct Lanes {
  int W, H;
  std::vector<int64_t> v;  // W*H*4
  int64_t& at(int x, int y, int c) { return v[(size_t(y) * W + x) * 4 + c]; }
};

void ReferenceBlur(TBitmap32& b, const std::vector<int>& radii) {
  bool any = false;
  for (int r : radii) any = any || r > 0;
  if (!any || b.Empty()) return;
  const int W = b.Width(), H = b.Height();
  Lanes cur{W, H, std::vector<int64_t>(size_t(W) * H * 4)};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TColor32 p = b.Pixel(x, y);
      int64_t a = p >> 24;
      cur.at(x, y, 0) = (p & 0xFF) * a;
      cur.at(x, y, 1) = ((p >> 8) & 0xFF) * a;
      cur.at(x, y, 2) = ((p >> 16) & 0xFF) * a;
      cur.at(x, y, 3) = a * 255;
    }
  for (int pass = 0; pass < 2; ++pass) {
    for (int r : radii) {
      if (r <= 0) continue;
      Lanes nxt = cur;
      const int64_t n = 2 * r + 1;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          for (int c = 0; c < 4; ++c) {
            int64_t s = 0;
            for (int k = -r; k <= r; ++k) {
              if (pass == 0) s += cur.at(std::clamp(x + k, 0, W - 1), y, c);
              else s += cur.at(x, std::clamp(y + k, 0, H - 1), c);
            }
            nxt.at(x, y, c) = (2 * s + n) / (2 * n);  // round half up; n is odd so no halves
          }
      cur = std::move(nxt);
    }
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int64_t al = cur.at(x, y, 3);
      TColor32 old = b.Pixel(x, y);
      if (al == 0) {
        b.SetPixel(x, y, old & 0x00FFFFFF);
        continue;
      }
      auto ch = [&](int c) { return std::min<int64_t>(255, (2 * 255 * cur.at(x, y, c) + al) / (2 * al)); };
      int64_t a = (2 * al + 255) / 510;
      b.SetPixel(x, y, TColor32((a << 24) | (ch(2) << 16) | (ch(1) << 8) | ch(0)));
    }
}

TEST(Blur, RunningSumsMatchTheDirectBoxExactly) {
  struct Case {
    int W, H;
    std::vector<int> Radii;
  };
  const Case cases[] = {
      {17, 11, {1}},       {17, 11, {3, 3}},      {9, 23, {2, 0, 5}},   {1, 12, {2}},
      {12, 1, {4}},        {1, 1, {3}},           {6, 5, {9, 9, 9}},   {31, 19, {4, 4, 5}},
      {40, 3, {1, 2, 3, 4}}, {3, 40, {20}},
      // The largest windows (the division by multiply must stay exact).
      {5, 4, {5000}},      {3, 2, {MaxBoxRadius}},
  };
  for (const Case& c : cases) {
    TBitmap32 fast(c.W, c.H), ref(c.W, c.H);
    FillRandom(fast, uint32_t(c.W * 131 + c.H));
    ref.Assign(fast);
    BoxBlurPasses(fast, c.Radii.data(), int(c.Radii.size()));
    ReferenceBlur(ref, c.Radii);
    EXPECT_TRUE(SameImage(fast, ref)) << c.W << "x" << c.H << " first radius " << c.Radii[0];
  }
}

TEST(Blur, VectorPathMatchesTheScalarPath) {
  // Odd widths leave a tail of lanes after the last full vector.
  const int sizes[][2] = {{1, 1}, {2, 9}, {3, 3}, {33, 17}, {64, 5}, {101, 40}};
  const std::vector<int> radiiSets[] = {{1}, {2, 7}, {4, 4, 5}, {60}};
  uint32_t seed = 100;
  for (auto& sz : sizes)
    for (const auto& radii : radiiSets) {
      TBitmap32 v(sz[0], sz[1]), s(sz[0], sz[1]);
      FillRandom(v, ++seed);
      s.Assign(v);
      BoxBlurPasses(v, radii.data(), int(radii.size()));
      BoxBlurPasses_Scalar(s, radii.data(), int(radii.size()));
      EXPECT_TRUE(SameImage(v, s)) << sz[0] << "x" << sz[1] << " radius " << radii[0];
    }
}

TEST(Blur, PublicBlursAreTheDocumentedPasses) {
  // Each public blur equals the reference with the radii it documents.
  for (float radius : {0.7f, 2.0f, 3.3f, 7.0f, 12.5f}) {
    int g[3];
    GaussianBoxRadii(radius, g);
    TBitmap32 fast(29, 21), ref(29, 21);
    FillRandom(fast, 77);
    ref.Assign(fast);
    GaussianBlur(fast, radius);
    ReferenceBlur(ref, {g[0], g[1], g[2]});
    EXPECT_TRUE(SameImage(fast, ref)) << "Gaussian " << radius;

    FillRandom(fast, 78);
    ref.Assign(fast);
    FastBlur(fast, radius);
    int f = FastBlurRadius(radius);
    ReferenceBlur(ref, {f, f});
    EXPECT_TRUE(SameImage(fast, ref)) << "Fast " << radius;
  }
  for (int passes : {1, 2, 3}) {
    TBitmap32 fast(25, 18), ref(25, 18);
    FillRandom(fast, 79);
    ref.Assign(fast);
    BoxBlur(fast, 3, passes);
    ReferenceBlur(ref, std::vector<int>(size_t(passes), 3));
    EXPECT_TRUE(SameImage(fast, ref)) << "Box passes " << passes;
  }
}

TEST(Blur, RadiusZeroIsTheIdentity) {
  TBitmap32 b(23, 17), orig(23, 17);
  FillRandom(b, 5);
  orig.Assign(b);
  BoxBlur(b, 0);
  BoxBlur(b, 3, 0);
  BoxBlur(b, -2);
  GaussianBlur(b, 0);
  GaussianBlur(b, -4);
  GaussianBlur(b, std::nanf(""));
  FastBlur(b, 0);
  FastBlur(b, 0.3f);
  EXPECT_TRUE(SameImage(b, orig));
  // Tiny radii choose boxes of one pixel: still the identity, exactly.
  int g[3];
  for (float r : {0.5f, 1.0f, 1.15f}) {
    GaussianBoxRadii(r, g);
    EXPECT_EQ(g[0] + g[1] + g[2], 0) << r;
  }
  GaussianBoxRadii(1.2f, g);
  EXPECT_EQ(g[0] + g[1] + g[2], 1) << "the first real blur";
  GaussianBlur(b, 1.0f);
  EXPECT_TRUE(SameImage(b, orig));
}

TEST(Blur, UniformPicturesStayExactlyTheSame) {
  const TColor32 colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF7F3A01, 0x80FF8040, 0x01FFFFFF,
                              0x0100FF00, 0x00FF0000, 0xFE123456, 0x7FABCDEF};
  for (TColor32 c : colours) {
    TBitmap32 b(19, 13);
    b.Clear(c);
    GaussianBlur(b, 9);
    BoxBlur(b, 4, 3);
    FastBlur(b, 30);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 19; ++x) ASSERT_EQ(b.Pixel(x, y), c) << std::hex << c;
  }
}

TEST(Blur, OpaqueSourceSpreadsWithItsEnergyConserved) {
  struct Case {
    int Kind;  // 0 box, 1 gaussian, 2 fast
    float Radius;
    int Block;  // side of the white square in the middle
  };
  const Case cases[] = {{0, 2, 1}, {0, 5, 3}, {1, 4, 1}, {1, 10, 5}, {2, 6, 3}, {2, 12, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " radius " + std::to_string(c.Radius));
    const int N = 71, C = 35, h = c.Block / 2;
    TBitmap32 b(N, N);
    b.Clear(0);
    b.FillRect(C - h, C - h, C + h + 1, C + h + 1, 0xFFFFFFFF);
    int reach;
    if (c.Kind == 0) {
      BoxBlur(b, int(c.Radius));
      reach = int(c.Radius);
    } else if (c.Kind == 1) {
      GaussianBlur(b, c.Radius);
      int g[3];
      GaussianBoxRadii(c.Radius, g);
      reach = g[0] + g[1] + g[2];
    } else {
      FastBlur(b, c.Radius);
      reach = 2 * FastBlurRadius(c.Radius);
    }
    double total = 0;
    uint32_t peak = b.Pixel(C, C) >> 24;
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        TColor32 p = b.Pixel(x, y);
        uint32_t a = p >> 24;
        total += a;
        ASSERT_LE(a, peak) << "the middle stays the brightest";
        bool inReach = std::abs(x - C) <= h + reach && std::abs(y - C) <= h + reach;
        if (!inReach) {
          ASSERT_EQ(p, 0u) << "nothing beyond the blur's reach at " << x << "," << y;
        }
        if (a) {
          // Premultiplied averaging: wherever some alpha arrives, the colour
          // is the square's white, not darkened by the black around it.
          ASSERT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << x << "," << y;
        }
        // Symmetric in both axes.
        ASSERT_EQ(p, b.Pixel(N - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(p, b.Pixel(x, N - 1 - y)) << x << "," << y;
      }
    // The final alpha of each pixel within reach is rounded by at most 1/2;
    // the lanes' own roundings are 255 times finer.
    const int support = (c.Block + 2 * reach) * (c.Block + 2 * reach);
    const double energy = 255.0 * c.Block * c.Block;
    EXPECT_NEAR(total, energy, 0.5 * support);
    EXPECT_NEAR(total, energy, energy * 0.05);
  }
}

// Second moment of a blurred impulse, in pixels squared. A one-row picture
// blurs across only (down, the single row repeats itself).
double ImpulseVariance(void (*blur)(TBitmap32&, float), float radius) {
  const int N = 241, C = 120;
  TBitmap32 b(N, 1);
  b.Clear(0);
  b.SetPixel(C, 0, 0xFFFFFFFF);
  blur(b, radius);
  double s = 0, m2 = 0;
  for (int x = 0; x < N; ++x) {
    double a = b.Pixel(x, 0) >> 24;
    s += a;
    m2 += a * (x - C) * (x - C);
  }
  return m2 / s;
}

// A box of radius r has variance r (r + 1) / 3; passes add up.
double BoxVariance(const int* radii, int n) {
  double v = 0;
  for (int i = 0; i < n; ++i) v += radii[i] * (radii[i] + 1) / 3.0;
  return v;
}

TEST(Blur, StandardDeviationIsHalfTheRadius) {
  for (float R : {4.0f, 8.0f, 13.0f, 16.0f, 30.0f, 100.0f}) {
    SCOPED_TRACE("radius " + std::to_string(R));
    const double want = (R / 2) * (R / 2);
    int g[3];
    GaussianBoxRadii(R, g);
    // Whole-pixel boxes cannot hit every variance: allow 10 % and about
    // half a step of one box.
    EXPECT_NEAR(BoxVariance(g, 3), want, want * 0.1 + 1);
    EXPECT_LE(std::max({g[0], g[1], g[2]}) - std::min({g[0], g[1], g[2]}), 1) << "boxes of nearly equal size";
    // FastBlur's radius is the whole radius whose variance comes closest.
    int f = FastBlurRadius(R);
    int fr[2] = {f, f};
    for (int alt : {f - 1, f + 1}) {
      if (alt < 1) continue;
      int ar[2] = {alt, alt};
      EXPECT_LE(std::fabs(BoxVariance(fr, 2) - want), std::fabs(BoxVariance(ar, 2) - want)) << alt;
    }
    // The blurred impulse really spreads that much (8-bit rounding of the
    // tails costs a little).
    if (R <= 30) {
      EXPECT_NEAR(ImpulseVariance(GaussianBlur, R), BoxVariance(g, 3), BoxVariance(g, 3) * 0.1 + 0.5);
      EXPECT_NEAR(ImpulseVariance(FastBlur, R), BoxVariance(fr, 2), BoxVariance(fr, 2) * 0.1 + 0.5);
    }
  }
  // sigma 10: three boxes of widths 19, 21, 21 (variance 103.3) and 19, 19,
  // 21 (96.7) miss by the same amount; the wider set wins the tie.
  int g[3];
  GaussianBoxRadii(20, g);
  EXPECT_EQ(g[0], 9);
  EXPECT_EQ(g[1], 10);
  EXPECT_EQ(g[2], 10);
  // sigma 1: a 3-pixel box twice (variance 4/3) rather than once (2/3).
  GaussianBoxRadii(2, g);
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[1], 1);
  EXPECT_EQ(g[2], 1);
  EXPECT_EQ(FastBlurRadius(1.0f), 1);
  EXPECT_EQ(FastBlurRadius(0.49f), 0);
}

TEST(Blur, TransparentBorderDoesNotDarkenTheColour) {
  TBitmap32 b(20, 16);
  b.Clear(0x00000000);
  b.FillRect(6, 5, 14, 11, 0xFFFFFFFF);
  TBitmap32 g;
  g.Assign(b);
  BoxBlur(b, 3, 2);
  GaussianBlur(g, 6);
  int partial = 0;
  for (const TBitmap32* p : {&b, &g})
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        TColor32 c = p->Pixel(x, y);
        if (c >> 24) {
          ASSERT_EQ(c & 0x00FFFFFFu, 0x00FFFFFFu) << x << "," << y;
        }
        if ((c >> 24) > 0 && (c >> 24) < 255) ++partial;
      }
  EXPECT_GT(partial, 50);
  // A coloured edge against transparency keeps its hue as well.
  TBitmap32 c(10, 1);
  c.Clear(0);
  c.FillRect(0, 0, 5, 1, 0xC0306090);
  BoxBlur(c, 2);
  for (int x = 0; x < 8; ++x)
    if (c.Pixel(x, 0) >> 24) {
      EXPECT_EQ(c.Pixel(x, 0) & 0x00FFFFFFu, 0x306090u) << x;
    }
}

TEST(Blur, LargeRadiusOnASmallPictureAverages) {
  // A radius far beyond the picture: every pixel tends to a weighted
  // average of the whole picture, dominated by the repeated edges.
  TBitmap32 b(4, 4);
  b.Clear(0xFF000000);
  b.FillRect(0, 0, 2, 4, 0xFFFFFFFF);
  BoxBlur(b, 1000);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      int v = b.Pixel(x, y) & 0xFF;
      EXPECT_NEAR(v, 128, 2) << x << "," << y;
      EXPECT_EQ(b.Pixel(x, y) >> 24, 255u);
    }
  BoxBlur(b, 1 << 30);  // clamped to the largest box; no overflow
  EXPECT_NEAR(int(b.Pixel(0, 0) & 0xFF), 128, 2);
}

TEST(Blur, ChangedFiresAndEmptyPicturesAreIgnored) {
  TBitmap32 e;
  BoxBlur(e, 3);
  GaussianBlur(e, 3);
  FastBlur(e, 3);
  EXPECT_TRUE(e.Empty());
  TBitmap32 b(5, 5);
  int changes = 0;
  b.OnChange = [&](TBitmap32*) { ++changes; };
  GaussianBlur(b, 4);
  EXPECT_EQ(changes, 1);
}

}  // namespace
