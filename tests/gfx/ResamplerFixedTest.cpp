// The fixed-point linear and draft resampling against the floating-point
// reference, and its vector code against its plain code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/ResamplersFixed.h"

using namespace yx;
using namespace yx::resampling;

namespace {

int Ch(TColor32 c, int k) { return int((c >> (8 * k)) & 0xFF); }

// Where the picture goes: DstRect on a DstW x DstH bitmap, clipped to Clip
// (which is first cut to the bitmap, as a draw does).
struct Geometry {
  const char* Name;
  int SrcW, SrcH;
  TRect SrcRect;
  int DstW, DstH;
  TRect DstRect, Clip;
};

const Geometry kGeometries[] = {
    {"enlarge 2x", 31, 17, {0, 0, 31, 17}, 62, 34, {0, 0, 62, 34}, {0, 0, 62, 34}},
    {"enlarge odd", 13, 7, {0, 0, 13, 7}, 50, 29, {0, 0, 50, 29}, {0, 0, 50, 29}},
    {"enlarge a lot", 3, 2, {0, 0, 3, 2}, 41, 37, {0, 0, 41, 37}, {0, 0, 41, 37}},
    {"reduce mildly", 53, 41, {0, 0, 53, 41}, 40, 33, {0, 0, 40, 33}, {0, 0, 40, 33}},
    {"reduce", 97, 61, {0, 0, 97, 61}, 23, 17, {0, 0, 23, 17}, {0, 0, 23, 17}},
    {"reduce a lot", 301, 43, {0, 0, 301, 43}, 9, 3, {0, 0, 9, 3}, {0, 0, 9, 3}},
    {"wider and lower", 40, 60, {0, 0, 40, 60}, 97, 11, {0, 0, 97, 11}, {0, 0, 97, 11}},
    {"same size", 20, 10, {0, 0, 20, 10}, 20, 10, {0, 0, 20, 10}, {0, 0, 20, 10}},
    {"1x1 source", 1, 1, {0, 0, 1, 1}, 9, 5, {0, 0, 9, 5}, {0, 0, 9, 5}},
    {"1-pixel column", 1, 9, {0, 0, 1, 9}, 17, 20, {0, 0, 17, 20}, {0, 0, 17, 20}},
    {"1x1 destination", 40, 30, {0, 0, 40, 30}, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
    {"1-pixel destination row", 40, 30, {0, 0, 40, 30}, 33, 1, {0, 0, 33, 1}, {0, 0, 33, 1}},
    {"source part", 40, 30, {5, 3, 22, 17}, 50, 40, {0, 0, 50, 40}, {0, 0, 50, 40}},
    {"source part reduced", 60, 50, {7, 9, 52, 47}, 21, 13, {0, 0, 21, 13}, {0, 0, 21, 13}},
    {"source part over the edges", 24, 18, {-4, -3, 20, 22}, 45, 40, {0, 0, 45, 40}, {0, 0, 45, 40}},
    {"clip inside", 19, 13, {0, 0, 19, 13}, 50, 30, {-10, -5, 70, 40}, {3, 4, 41, 27}},
    {"clip one column", 19, 13, {0, 0, 19, 13}, 50, 30, {2, 1, 47, 29}, {20, 0, 21, 30}},
    {"off the bitmap", 16, 12, {0, 0, 16, 12}, 50, 30, {20, 10, 90, 60}, {0, 0, 50, 30}},
    {"off the top left", 33, 21, {0, 0, 33, 21}, 40, 30, {-25, -7, 30, 20}, {0, 0, 40, 30}},
    {"clip over the edge", 27, 14, {0, 0, 27, 14}, 50, 30, {4, -6, 47, 33}, {-5, 10, 30, 45}},
};

// How the source's pixels are made: alpha from a mix of the values that
// matter (clear, opaque, half, almost clear, anything); "blocks" are flat
// 3 x 2 cells, so that some results are exactly a cell's colour.
enum class Picture { Noise, Opaque, Blocks };

void Paint(TBitmap32& b, Picture kind, uint32_t seed) {
  std::mt19937 rng(seed);
  const TColor32 cells[] = {0xFF3366CC, 0x80FF0000, 0x00000000, 0xFF00FF00, 0x4000FF00, 0x01FFFFFF, 0xFFFFFFFF};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      TColor32 c = rng();
      switch (kind) {
        case Picture::Opaque: c |= 0xFF000000u; break;
        case Picture::Blocks: c = cells[size_t((x / 3) * 7 + (y / 2) * 3) % std::size(cells)]; break;
        case Picture::Noise:
          switch (rng() % 7) {
            case 0: c |= 0xFF000000u; break;
            case 1: c &= 0x00FFFFFFu; break;
            case 2: c = (c & 0x00FFFFFFu) | 0x80000000u; break;
            case 3: c = (c & 0x00FFFFFFu) | 0x01000000u; break;
            default: break;
          }
          break;
      }
      b.SetPixel(x, y, c);
    }
}

// Draw settings of the source, with the largest channel differences
// allowed against the reference (see MatchesTheFloatingPointReference).
struct Setting {
  const char* Name;
  TDrawMode Mode;
  TCombineMode Combine;
  uint8_t Master;
  int Colour;  // colour channels of pixels visible in both results; -1: not compared
  int Shown;   // colour channels scaled by alpha, all pixels
};

const Setting kSettings[] = {
    {"opaque", dmOpaque, cmBlend, 255, 1, 1},         {"colour key", dmTransparent, cmBlend, 255, 1, 1},
    {"blend", dmBlend, cmBlend, 255, 2, 2},           {"blend at 90", dmBlend, cmBlend, 90, 2, 2},
    {"merge", dmBlend, cmMerge, 255, -1, 2},          {"merge at 160", dmBlend, cmMerge, 160, -1, 2},
};

const std::pair<const char*, TPixelAccessMode> kAccess[] = {
    {"unsafe", pamUnsafe}, {"safe", pamSafe}, {"wrap", pamWrap}, {"transparent edge", pamTransparentEdge}};

const std::pair<const char*, int> kQualities[] = {{"linear", 0}, {"draft", 3}};

// Largest channel differences between two results.
struct Diff {
  int Alpha = 0;   // alpha channel
  int Colour = 0;  // colour channels where both pixels have some alpha
  int Shown = 0;   // colour channels premultiplied by alpha (0..255), all pixels
};

Diff Compare(const TBitmap32& a, const TBitmap32& b) {
  Diff d;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      const int pa = Ch(p, 3), qa = Ch(q, 3);
      d.Alpha = std::max(d.Alpha, std::abs(pa - qa));
      for (int k = 0; k < 3; ++k) {
        // The colour of a fully transparent pixel is of no account.
        if (pa > 0 && qa > 0) d.Colour = std::max(d.Colour, std::abs(Ch(p, k) - Ch(q, k)));
        d.Shown = std::max(d.Shown, std::abs((Ch(p, k) * pa + 127) / 255 - (Ch(q, k) * qa + 127) / 255));
      }
    }
  return d;
}

std::string FirstMismatch(const TBitmap32& a, const TBitmap32& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        std::ostringstream s;
        s << "at " << x << "," << y << std::hex << ": " << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
        return s.str();
      }
  return "none";
}

// One geometry's source picture and the destination's starting pixels.
struct Scene {
  const Geometry& G;
  TBitmap32 Src, Background;
  TRect Clip;
  Scene(const Geometry& g, Picture kind, uint32_t seed) : G(g), Src(g.SrcW, g.SrcH), Background(g.DstW, g.DstH) {
    Paint(Src, kind, seed);
    Paint(Background, Picture::Noise, seed + 1000);
    IntersectRect(Clip, g.Clip, Background.BoundsRect());
  }
  void Use(const Setting& s) {
    Src.SetDrawMode(s.Mode);
    Src.SetCombineMode(s.Combine);
    Src.SetMasterAlpha(s.Master);
    // A colour the blocks picture has flat areas of.
    Src.SetOuterColor(0xFF00FF00);
  }
  void Reset(TBitmap32& dst) const {
    dst.SetSize(G.DstW, G.DstH);
    std::copy(Background.Bits(), Background.Bits() + size_t(G.DstW) * size_t(G.DstH), dst.Bits());
  }
  void Float(TBitmap32& dst, TPixelAccessMode access, int maxTaps) const {
    Reset(dst);
    TentResampleFloat(dst, G.DstRect, Clip, Src, G.SrcRect, access, maxTaps);
  }
  void Fixed(TBitmap32& dst, TPixelAccessMode access, int maxTaps, TResampleIsa isa) const {
    Reset(dst);
    TentResampleFixed(dst, G.DstRect, Clip, Src, G.SrcRect, access, maxTaps, isa);
  }
};

}  // namespace

// The largest channel differences allowed against the floating-point
// reference:
//  - the resampled pixels themselves (dmOpaque; the colour key copies them
//    too): 1 in every channel. Both round the same weighted sums; the fixed
//    point ones come from weights within 1/16384 of the reference's and from
//    premultiplied values rounded once to 1/65025 of the range. Only the
//    colour of a pixel whose alpha rounds to 0 is not compared: nothing
//    shows it, and for it both are ratios of sums near zero.
//  - blended results: 2. The destination moves towards the resampled pixel
//    by its alpha, so a difference of 1 in alpha and 1 in colour may add up.
//  - merged results: alpha 1 and premultiplied colour 2 as for blending;
//    the stored colour of a merge is divided by the result's alpha, which
//    magnifies the same differences where that alpha is small.
TEST(ResamplerFixed, MatchesTheFloatingPointReference) {
  for (const Geometry& g : kGeometries)
    for (Picture kind : {Picture::Noise, Picture::Opaque, Picture::Blocks})
      for (const Setting& setting : kSettings)
        for (auto& [accessName, access] : kAccess)
          for (auto& [quality, maxTaps] : kQualities) {
            Scene scene(g, kind, 7);
            scene.Use(setting);
            TBitmap32 ref, fixed;
            scene.Float(ref, access, maxTaps);
            scene.Fixed(fixed, access, maxTaps, TResampleIsa::Plain);
            const Diff diff = Compare(ref, fixed);
            std::ostringstream what;
            what << g.Name << " / picture " << int(kind) << " / " << setting.Name << " / " << accessName << " / "
                 << quality << ", first difference " << FirstMismatch(ref, fixed);
            EXPECT_LE(diff.Alpha, 1) << what.str();
            if (setting.Colour >= 0) {
              EXPECT_LE(diff.Colour, setting.Colour) << what.str();
            }
            EXPECT_LE(diff.Shown, setting.Shown) << what.str();
          }
}

// The vector code gives exactly the plain code's pixels, tails and all.
TEST(ResamplerFixed, VectorCodeMatchesPlainCodeBitForBit) {
  if (!ResampleIsaSupported(TResampleIsa::AVX2)) GTEST_SKIP() << "this CPU has no AVX2";
  const Geometry larger[] = {
      {"large enlargement", 203, 151, {0, 0, 203, 151}, 517, 301, {0, 0, 517, 301}, {0, 0, 517, 301}},
      {"large reduction", 517, 301, {0, 0, 517, 301}, 203, 97, {0, 0, 203, 97}, {0, 0, 203, 97}},
  };
  auto check = [](const Geometry& g) {
    for (Picture kind : {Picture::Noise, Picture::Opaque, Picture::Blocks})
      for (auto& [accessName, access] : kAccess)
        for (auto& [quality, maxTaps] : kQualities)
          // Written straight into the destination, and blended into it.
          for (const Setting* setting : {&kSettings[0], &kSettings[2]}) {
            Scene scene(g, kind, 11);
            scene.Use(*setting);
            TBitmap32 plain, vec;
            scene.Fixed(plain, access, maxTaps, TResampleIsa::Plain);
            scene.Fixed(vec, access, maxTaps, TResampleIsa::AVX2);
            ASSERT_EQ(FirstMismatch(plain, vec), "none") << g.Name << " / picture " << int(kind) << " / "
                                                         << accessName << " / " << quality << " / " << setting->Name;
          }
  };
  for (const Geometry& g : kGeometries) check(g);
  for (const Geometry& g : larger) check(g);
}

// The resamplers themselves go through the fixed-point path, with their own
// pixel access mode and the draw's clipping.
TEST(ResamplerFixed, LinearAndDraftResamplersUseIt) {
  using Factory = std::unique_ptr<TCustomResampler> (*)();
  const std::pair<Factory, int> resamplers[] = {
      {[]() -> std::unique_ptr<TCustomResampler> { return std::make_unique<TLinearResampler>(); }, 0},
      {[]() -> std::unique_ptr<TCustomResampler> { return std::make_unique<TDraftResampler>(); }, 3},
  };
  const TRect dstRect(-3, 2, 47, 39), srcRect(1, 1, 20, 15), clip(2, 0, 44, 35);
  for (auto& [make, maxTaps] : resamplers)
    for (auto& [accessName, access] : kAccess) {
      TBitmap32 src(23, 17), viaDraw(50, 40), direct(50, 40);
      Paint(src, Picture::Noise, 5);
      Paint(viaDraw, Picture::Opaque, 6);
      Paint(direct, Picture::Opaque, 6);
      src.SetDrawMode(dmBlend);
      auto r = make();
      r->PixelAccessMode = access;
      src.SetResampler(std::move(r));
      viaDraw.SetClipRect(clip);
      viaDraw.Draw(dstRect, srcRect, src);
      TentResampleFixed(direct, dstRect, clip, src, srcRect, access, maxTaps);
      EXPECT_EQ(FirstMismatch(viaDraw, direct), "none") << src.ResamplerClassName() << " / " << accessName;
    }
}

namespace {

// How many source pixels each destination pixel of a one-row (or one-column)
// stretch reads: one white source pixel at a time on black, and every
// destination pixel that changes has read it.
std::vector<int> PixelsRead(std::unique_ptr<TCustomResampler> r, int srcLen, int dstLen, bool vertical) {
  TBitmap32 src(vertical ? 1 : srcLen, vertical ? srcLen : 1), dst(vertical ? 1 : dstLen, vertical ? dstLen : 1);
  src.SetResampler(std::move(r));
  std::vector<int> reads(size_t(dstLen), 0);
  for (int j = 0; j < srcLen; ++j) {
    src.Clear(0xFF000000);
    src.SetPixel(vertical ? 0 : j, vertical ? j : 0, 0xFFFFFFFF);
    dst.Clear(0xFF000000);
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    for (int i = 0; i < dstLen; ++i)
      if (dst.Bits()[i] != 0xFF000000u) ++reads[size_t(i)];
  }
  return reads;
}

}  // namespace

TEST(ResamplerFixed, DraftReductionReadsAtMostThreePixelsPerAxis) {
  for (bool vertical : {false, true})
    for (auto [srcLen, dstLen] : {std::pair{60, 6}, {37, 5}, {300, 7}, {10, 4}}) {
      auto reads = PixelsRead(std::make_unique<TDraftResampler>(), srcLen, dstLen, vertical);
      for (int i = 0; i < dstLen; ++i) {
        EXPECT_LE(reads[size_t(i)], 3) << srcLen << " -> " << dstLen << " pixel " << i << " vertical " << vertical;
        // It still mixes: more than the one pixel the nearest one would take.
        EXPECT_GE(reads[size_t(i)], 2) << srcLen << " -> " << dstLen << " pixel " << i << " vertical " << vertical;
      }
    }
}

TEST(ResamplerFixed, LinearReductionReadsTheWholeFootprint) {
  for (bool vertical : {false, true})
    for (auto [srcLen, dstLen] : {std::pair{60, 6}, {37, 5}, {300, 7}}) {
      auto reads = PixelsRead(std::make_unique<TLinearResampler>(), srcLen, dstLen, vertical);
      for (int i = 0; i < dstLen; ++i)
        EXPECT_GE(reads[size_t(i)], srcLen / dstLen) << srcLen << " -> " << dstLen << " pixel " << i;
    }
}

// A custom combine may itself stretch a picture while a row is being
// combined: the buffers the outer stretch still uses must stay its own.
TEST(ResamplerFixed, ACustomCombineMayStretchAnotherPicture) {
  TBitmap32 inner(5, 4), innerOut(13, 9), innerExpected(13, 9);
  Paint(inner, Picture::Noise, 3);
  inner.SetResampler(std::make_unique<TLinearResampler>());
  innerExpected.Draw(innerExpected.BoundsRect(), inner.BoundsRect(), inner);
  TBitmap32 src(17, 11);
  Paint(src, Picture::Noise, 4);
  src.SetResampler(std::make_unique<TLinearResampler>());
  src.SetDrawMode(dmCustom);
  auto stretch = [&](bool nested) {
    TBitmap32 dst(40, 30);
    src.OnPixelCombine = [&](TColor32 F, TColor32& B, uint32_t) {
      if (nested) {
        innerOut.Clear(0);
        innerOut.Draw(innerOut.BoundsRect(), inner.BoundsRect(), inner);
      }
      B = F;
    };
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    return std::vector<TColor32>(dst.Bits(), dst.Bits() + 40 * 30);
  };
  EXPECT_EQ(stretch(true), stretch(false));
  EXPECT_TRUE(std::equal(innerOut.Bits(), innerOut.Bits() + 13 * 9, innerExpected.Bits()));
}

// Only a reduction is thinned out: enlarging (and mild reductions, whose
// footprint holds at most three pixels) the draft resampler gives exactly
// the linear one's pixels.
TEST(ResamplerFixed, DraftEnlargesLikeLinear) {
  const std::pair<TSize, TSize> sizes[] = {
      {{7, 5}, {23, 16}}, {{10, 10}, {13, 29}}, {{3, 3}, {4, 4}}, {{12, 9}, {11, 8}}, {{1, 6}, {5, 7}}};
  for (auto [from, to] : sizes) {
    TBitmap32 src(from.cx, from.cy), linear(to.cx, to.cy), draft(to.cx, to.cy);
    Paint(src, Picture::Noise, 9);
    src.SetResampler(std::make_unique<TLinearResampler>());
    linear.Draw(linear.BoundsRect(), src.BoundsRect(), src);
    src.SetResampler(std::make_unique<TDraftResampler>());
    draft.Draw(draft.BoundsRect(), src.BoundsRect(), src);
    EXPECT_EQ(FirstMismatch(linear, draft), "none") << from.cx << "x" << from.cy << " -> " << to.cx << "x" << to.cy;
  }
}

// A thinned reduction spreads its taps evenly about the destination pixel's
// centre: a ramp repeated every destination pixel (an odd number of source
// pixels, so that one sits at the centre) reduces to the ramp's middle value.
TEST(ResamplerFixed, DraftReductionIsCentred) {
  for (int factor : {3, 5, 7}) {
    const int len = 9 * factor;
    TBitmap32 src(len, 1), dst(9, 1);
    for (int x = 0; x < len; ++x) {
      const uint8_t v = uint8_t(100 + (x % factor) * 10);
      src.SetPixel(x, 0, Color32(v, v, v));
    }
    src.SetResampler(std::make_unique<TDraftResampler>());
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    const int middle = 100 + (factor - 1) * 5;
    for (int x = 1; x < 8; ++x) EXPECT_NEAR(int(GreenComponent(dst.Pixel(x, 0))), middle, 1) << factor << " " << x;
  }
}
