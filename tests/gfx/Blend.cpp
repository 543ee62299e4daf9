/*
 * Tests of the pixel-blending routines. Div255 is checked exhaustively, BlendReg and MergeReg
 * against real-number formulas to within half a unit, and the fixed results of alpha 0 and 255.
 * The dispatching line and span routines and their SSE2-only variants must match the scalar
 * versions bit for bit over many lengths, offsets, master alphas and coverage patterns. Inputs
 * come from seeded mt19937 generators, so every failure can be reproduced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/gfx/Blend.h"

using namespace yx;

namespace {

// The byte at shift s: 0 blue, 8 green, 16 red, 24 alpha.
int Ch(TColor32 c, int s) { return int((c >> s) & 0xFF); }

// The exact blend in real numbers, per channel.
void ExactBlend(TColor32 F, TColor32 B, double out[4]) {
  // Straight-alpha blend with result alpha 255a + Ba(1 - a). For F 0x80FF0000 over B 0x0000FF00: a
  // = 128/255, red 255a = 128, green 255(1 - a) = 127, alpha 128, giving the 0x80807F00 tested
  // below.
  double a = Ch(F, 24) / 255.0;
  for (int k = 0; k < 3; ++k) out[k] = Ch(F, k * 8) * a + Ch(B, k * 8) * (1 - a);
  out[3] = 255 * a + Ch(B, 24) * (1 - a);
}

void ExactMerge(TColor32 F, TColor32 B, double out[4]) {
  // The "over" operator on unpremultiplied colours: the result alpha is fa + ba(1 - fa), and the
  // colours are weighted by their visible share and divided by it. A result alpha of 0 gives
  // colour 0.
  double fa = Ch(F, 24) / 255.0, ba = Ch(B, 24) / 255.0;
  double ra = fa + ba * (1 - fa);
  for (int k = 0; k < 3; ++k)
    out[k] = ra == 0 ? 0 : (Ch(F, k * 8) * fa + Ch(B, k * 8) * ba * (1 - fa)) / ra;
  out[3] = ra * 255;
}

std::vector<TColor32> RandomPixels(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TColor32> v(n);
  for (auto& p : v) {
    p = rng();
    // Plenty of the alpha values that take special paths.
    switch (rng() % 6) {
      case 0: p |= 0xFF000000u; break;
      case 1: p &= 0x00FFFFFFu; break;
      default: break;
    }
  }
  return v;
}

}  // namespace

TEST(Blend, Div255IsCorrectlyRoundedOverItsWholeRange) {
  // floor(x / 255 + 0.5) rounds to nearest; 255 * 255 is the largest product of two bytes.
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(Div255(x), uint32_t(std::floor(x / 255.0 + 0.5))) << x;
}

TEST(Blend, BlendRegIsWithinHalfOfExact) {
  auto px = RandomPixels(20000, 1);
  auto bg = RandomPixels(20000, 2);
  for (size_t i = 0; i < px.size(); ++i) {
    double e[4];
    ExactBlend(px[i], bg[i], e);
    TColor32 r = BlendReg(px[i], bg[i]);
    // Each channel must be the integer nearest to the exact value; the epsilon absorbs
    // floating-point error.
    for (int k = 0; k < 4; ++k) ASSERT_LE(std::fabs(Ch(r, k * 8) - e[k]), 0.5 + 1e-9) << std::hex << px[i] << " " << bg[i];
  }
}

TEST(Blend, MergeRegIsWithinHalfOfExactAndKeepsTransparentBackground) {
  auto px = RandomPixels(20000, 3);
  auto bg = RandomPixels(20000, 4);
  for (size_t i = 0; i < px.size(); ++i) {
    double e[4];
    ExactMerge(px[i], bg[i], e);
    TColor32 r = MergeReg(px[i], bg[i]);
    // The colour of a fully transparent result is of no account.
    for (int k = e[3] == 0 ? 3 : 0; k < 4; ++k) ASSERT_LE(std::fabs(Ch(r, k * 8) - e[k]), 0.5 + 1e-6) << std::hex << px[i] << " " << bg[i];
  }
  // Half-transparent red merged onto fully transparent green stays pure red;
  // blend mode instead mixes in the invisible green.
  EXPECT_EQ(MergeReg(0x80FF0000, 0x0000FF00), 0x80FF0000u);
  EXPECT_EQ(BlendReg(0x80FF0000, 0x0000FF00), 0x80807F00u);
}

TEST(Blend, SpecialAlphas) {
  EXPECT_EQ(BlendReg(0x00123456, 0x80ABCDEF), 0x80ABCDEFu);  // invisible source keeps destination
  EXPECT_EQ(BlendReg(0xFF123456, 0x80ABCDEF), 0xFF123456u);  // opaque source replaces it
  EXPECT_EQ(BlendRegEx(0xFF123456, 0x80ABCDEF, 0), 0x80ABCDEFu);
  EXPECT_EQ(BlendRegEx(0xFF123456, 0x80ABCDEF, 255), 0xFF123456u);
  // Weight 128 of white over transparent black: 255 * 128 / 255 = 128, so all four channels are
  // 0x80.
  EXPECT_EQ(CombineColors(0xFFFFFFFF, 0x00000000, 128), 0x80808080u);
}

TEST(Blend, VectorSpansMatchScalarExactly) {
  // Odd lengths and offsets exercise the tails of the vector loops.
  for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 64, 1001}) {
    auto src = RandomPixels(size_t(n) + 3, 10 + n);
    auto dst = RandomPixels(size_t(n) + 3, 20 + n);
    for (int off : {0, 1, 3}) {
      if (off + n > int(src.size())) continue;
      // Each routine starts from its own copy of dst.
      auto a = dst, b = dst;
      BlendLine(src.data() + off, a.data() + off, n);
      BlendLine_Scalar(src.data() + off, b.data() + off, n);
      ASSERT_EQ(a, b) << "BlendLine n=" << n << (BlendUsesAVX2() ? " (AVX2)" : "");
      a = dst;
      BlendLine_SSE2Only(src.data() + off, a.data() + off, n);
      ASSERT_EQ(a, b) << "BlendLine SSE2 n=" << n;
      for (uint32_t m : {0u, 1u, 77u, 128u, 254u, 255u}) {
        a = dst, b = dst;
        BlendLineEx(src.data() + off, a.data() + off, n, m);
        BlendLineEx_Scalar(src.data() + off, b.data() + off, n, m);
        ASSERT_EQ(a, b) << "BlendLineEx n=" << n << " m=" << m;
        a = dst;
        BlendLineEx_SSE2Only(src.data() + off, a.data() + off, n, m);
        ASSERT_EQ(a, b) << "BlendLineEx SSE2 n=" << n << " m=" << m;
      }
      std::mt19937 rng(n);
      std::vector<uint8_t> cov(size_t(n) + 3);
      // About 1/3 of the coverage values are 255, 2/9 are 0 and 4/9 are random.
      for (auto& c : cov) c = uint8_t(rng() % 3 == 0 ? 255 : rng() % 3 == 0 ? 0 : rng());
      // Opaque, half, fully transparent and the smallest non-zero alpha; each with and without a
      // coverage array.
      for (TColor32 color : {0xFF336699u, 0x80336699u, 0x00336699u, 0x01FFFFFFu}) {
        for (const uint8_t* cv : std::initializer_list<const uint8_t*>{nullptr, cov.data() + off}) {
          a = dst, b = dst;
          BlendColorSpan(color, cv, a.data() + off, n, cmBlend);
          BlendColorSpan_Scalar(color, cv, b.data() + off, n, cmBlend);
          ASSERT_EQ(a, b) << "BlendColorSpan n=" << n << " color=" << std::hex << color;
          a = dst;
          BlendColorSpan_SSE2Only(color, cv, a.data() + off, n, cmBlend);
          ASSERT_EQ(a, b) << "BlendColorSpan SSE2 n=" << n << " color=" << std::hex << color;
        }
      }
    }
  }
}

TEST(Blend, ColorSpanScalesAlphaByCoverage) {
  TColor32 d[3] = {0xFF000000, 0xFF000000, 0xFF000000};
  const uint8_t cov[3] = {0, 128, 255};
  // Coverage 128 on opaque white over black gives 0x80 per colour channel; 0 leaves the pixel
  // unchanged.
  BlendColorSpan(0xFFFFFFFF, cov, d, 3);
  EXPECT_EQ(d[0], 0xFF000000u);
  EXPECT_EQ(d[1], 0xFF808080u);
  EXPECT_EQ(d[2], 0xFFFFFFFFu);
}

// Glyph coverage comes in runs: empty margins, solid strokes and a few
// partial pixels between them. Runs of every length and alignment take the
// vector loops' shortcuts for whole groups; the results stay the scalar ones.
TEST(Blend, ColorSpanRunsOfEmptyAndFullCoverageMatchScalar) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    // Lengths 0..39 filled with runs of 1..9 that are all 0, all 255 or random.
    const int n = int(rng() % 40);
    std::vector<uint8_t> cov(static_cast<size_t>(n), uint8_t{0});
    for (int i = 0; i < n;) {
      const int run = 1 + int(rng() % 9);
      const uint32_t kind = rng() % 3;
      for (int k = 0; k < run && i < n; ++k, ++i) cov[size_t(i)] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng());
    }
    const auto dst = RandomPixels(size_t(n), 100 + trial);
    for (TColor32 color : {0xFF000000u, 0xFFFFFFFFu, 0xC0804020u, 0x01FFFFFFu}) {
      auto a = dst, b = dst, c = dst;
      BlendColorSpan(color, cov.data(), a.data(), n, cmBlend);
      BlendColorSpan_SSE2Only(color, cov.data(), b.data(), n, cmBlend);
      BlendColorSpan_Scalar(color, cov.data(), c.data(), n, cmBlend);
      ASSERT_EQ(a, c) << "trial " << trial << " color " << std::hex << color;
      ASSERT_EQ(b, c) << "trial " << trial << " color " << std::hex << color;
    }
  }
}

// A translucent fill over a whole row: every length around the vector
// widths, every alpha, against the scalar blend.
TEST(Blend, SolidColorSpanMatchesScalarForEveryAlpha) {
  for (int n : {1, 3, 4, 7, 8, 9, 15, 16, 17, 1280}) {
    const auto dst = RandomPixels(size_t(n), 300 + n);
    for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
      // Every alpha in the top byte over a fixed colour, with no coverage array, against the
      // scalar span.
      const TColor32 color = (alpha << 24) | 0x5A3C96u;
      auto a = dst, b = dst, c = dst;
      BlendLineColor(color, a.data(), n);
      BlendColorSpan_SSE2Only(color, nullptr, b.data(), n);
      BlendColorSpan_Scalar(color, nullptr, c.data(), n, cmBlend);
      ASSERT_EQ(a, c) << "n=" << n << " alpha=" << alpha << (BlendUsesAVX2() ? " (AVX2)" : "");
      ASSERT_EQ(b, c) << "n=" << n << " alpha=" << alpha;
    }
  }
}
