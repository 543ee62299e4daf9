#include "platform/gfx/Resamplers.h"

#include "platform/gfx/ResamplersFixed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yx {

TColor32 TCustomResampler::GetPixel(const TBitmap32& Src, int X, int Y) const {
  int w = Src.Width(), h = Src.Height();
  if (w == 0 || h == 0) return 0;
  if (X >= 0 && Y >= 0 && X < w && Y < h) return Src.Pixel(X, Y);
  switch (PixelAccessMode) {
    case pamWrap:
      X %= w; if (X < 0) X += w;
      Y %= h; if (Y < 0) Y += h;
      return Src.Pixel(X, Y);
    case pamTransparentEdge:
      return 0;
    default:
      return Src.Pixel(std::clamp(X, 0, w - 1), std::clamp(Y, 0, h - 1));
  }
}

void TCustomResampler::Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                                const TRect& SrcRect) const {
  TRect d;
  if (!IntersectRect(d, DstRect, DstClip)) return;
  float sx = float(SrcRect.Width()) / DstRect.Width(), sy = float(SrcRect.Height()) / DstRect.Height();
  std::vector<TColor32> row(size_t(d.Width()));
  for (int y = d.Top; y < d.Bottom; ++y) {
    float fy = SrcRect.Top + (y - DstRect.Top + 0.5f) * sy - 0.5f;
    for (int x = d.Left; x < d.Right; ++x) {
      float fx = SrcRect.Left + (x - DstRect.Left + 0.5f) * sx - 0.5f;
      row[size_t(x - d.Left)] = GetSampleFloat(Src, fx, fy);
    }
    CombineRow(Src, row.data(), Dst.PixelPtr(d.Left, y), d.Width());
  }
}

// --- nearest

TColor32 TNearestResampler::GetSampleFloat(const TBitmap32& Src, float X, float Y) const {
  return GetPixel(Src, int(std::floor(X + 0.5f)), int(std::floor(Y + 0.5f)));
}

void TNearestResampler::Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                                 const TRect& SrcRect) const {
  TRect d;
  if (!IntersectRect(d, DstRect, DstClip)) return;
  // Column map computed once: destination pixel centre -> source column,
  // in exact integer arithmetic.
  int64_t dw = DstRect.Width(), dh = DstRect.Height(), sw = SrcRect.Width(), sh = SrcRect.Height();
  // Skin drawing stretches many small pieces: keep the buffers between calls.
  thread_local std::vector<int> cols;
  thread_local std::vector<TColor32> row;
  cols.resize(size_t(d.Width()));
  row.resize(size_t(d.Width()));
  for (int x = d.Left; x < d.Right; ++x)
    cols[size_t(x - d.Left)] = SrcRect.Left + int(((2 * (x - DstRect.Left) + 1) * sw) / (2 * dw));
  bool inside = SrcRect.Left >= 0 && SrcRect.Top >= 0 && SrcRect.Right <= Src.Width() &&
                SrcRect.Bottom <= Src.Height();
  int lastSy = INT32_MIN;
  for (int y = d.Top; y < d.Bottom; ++y) {
    int syi = SrcRect.Top + int(((2 * (y - DstRect.Top) + 1) * sh) / (2 * dh));
    // Rows stretched from one source row are gathered once.
    if (syi != lastSy && inside) {
      const TColor32* s = Src.ScanLine(syi);
      for (size_t i = 0; i < cols.size(); ++i) row[i] = s[cols[i]];
    } else if (syi != lastSy) {
      for (size_t i = 0; i < cols.size(); ++i) row[i] = GetPixel(Src, cols[i], syi);
    }
    lastSy = syi;
    CombineRow(Src, row.data(), Dst.PixelPtr(d.Left, y), d.Width());
  }
}

std::unique_ptr<TCustomResampler> CreateResampler(const std::string& ClassName) {
  if (ClassName == "TNearestResampler") return std::make_unique<TNearestResampler>();
  if (ClassName == "TLinearResampler") return std::make_unique<TLinearResampler>();
  if (ClassName == "TDraftResampler") return std::make_unique<TDraftResampler>();
  if (ClassName == "TKernelResampler") return std::make_unique<TKernelResampler>();
  return nullptr;
}

}  // namespace yx

namespace yx {

// --- linear

// Weighted sum of up to 16 taps in float, each channel weighted by alpha so
// that transparent neighbours do not bleed their colour into the result.
namespace {
struct Acc {
  float a = 0, r = 0, g = 0, b = 0, w = 0;
  void Add(TColor32 c, float wt) {
    float ca = float(c >> 24) * wt;
    a += ca;
    r += float((c >> 16) & 0xFF) * ca;
    g += float((c >> 8) & 0xFF) * ca;
    b += float(c & 0xFF) * ca;
    w += wt;
  }
  TColor32 Get() const {
    if (w <= 0 || a <= 0) return 0;
    auto cl = [](float v) { return uint32_t(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v)); };
    return (cl(a / w) << 24) | (cl(r / a) << 16) | (cl(g / a) << 8) | cl(b / a);
  }
};
}  // namespace

TColor32 TLinearResampler::GetSampleFloat(const TBitmap32& Src, float X, float Y) const {
  if (PixelAccessMode == pamTransparentEdge &&
      (X < -0.5f || Y < -0.5f || X > Src.Width() - 0.5f || Y > Src.Height() - 0.5f))
    return 0;
  float fx = std::floor(X), fy = std::floor(Y);
  int x0 = int(fx), y0 = int(fy);
  float tx = X - fx, ty = Y - fy;
  Acc acc;
  acc.Add(GetPixel(Src, x0, y0), (1 - tx) * (1 - ty));
  acc.Add(GetPixel(Src, x0 + 1, y0), tx * (1 - ty));
  acc.Add(GetPixel(Src, x0, y0 + 1), (1 - tx) * ty);
  acc.Add(GetPixel(Src, x0 + 1, y0 + 1), tx * ty);
  return acc.Get();
}

namespace {

using Taps = resampling::TTaps;

// Builds the taps of a separable filter K with support Radius (in source
// pixels when enlarging, in destination pixels when reducing, so that a
// reduction averages its whole footprint). MaxTaps > 0 thins the taps out
// evenly (the draft quality). Only the destination pixels [Begin, End) get
// taps (entry i - Begin for pixel i).
template <class K>
Taps BuildTaps(int DstLen, int Begin, int End, int SrcFirst, int SrcLen, int Limit, TPixelAccessMode Mode,
               float Radius, K Kernel, int MaxTaps = 0) {
  Taps t;
  t.First.resize(size_t(End - Begin));
  t.Count.resize(size_t(End - Begin));
  double scale = double(SrcLen) / DstLen;
  double stretch = scale > 1 ? scale : 1;
  double support = Radius * stretch;
  // Taps clamp to the source rectangle inside the picture, so a stretched
  // slice never samples its neighbours; beyond the picture the access mode rules.
  int lo = std::max(SrcFirst, 0), hi = std::min(SrcFirst + SrcLen, Limit) - 1;
  for (int i = Begin; i < End; ++i) {
    double centre = SrcFirst + (i + 0.5) * scale;
    int j0 = int(std::floor(centre - support)), j1 = int(std::ceil(centre + support));
    int n = j1 - j0 + 1;
    // Thinning spreads its taps over the pixels whose centres lie inside the
    // support (j0 and j1 may lie outside and weigh nothing). An enlargement
    // has at most two such pixels, so only reductions are thinned.
    int t0 = j0, m = n;
    if (MaxTaps > 0) {
      t0 = int(std::floor(centre - support - 0.5)) + 1;
      m = int(std::ceil(centre + support - 0.5)) - t0;
    }
    bool thin = MaxTaps > 0 && m > MaxTaps;
    int taps = thin ? MaxTaps : n;
    double spacing = double(m) / taps;
    t.First[size_t(i - Begin)] = int(t.Index.size());
    float sum = 0;
    for (int k = 0; k < taps; ++k) {
      // Thinned taps sit in the middle of equal parts of the support.
      int j = thin ? t0 + int((k + 0.5) * spacing) : j0 + k;
      float w = Kernel(float((j + 0.5 - centre) / stretch));
      if (w == 0) continue;
      int idx = j;
      if (j < lo || j > hi) {
        bool outsidePicture = j < 0 || j >= Limit;
        if (outsidePicture && Mode == pamTransparentEdge) idx = -1;
        else if (outsidePicture && Mode == pamWrap) idx = ((j % Limit) + Limit) % Limit;
        else idx = std::clamp(j, lo, hi);
      }
      t.Index.push_back(idx);
      t.Weight.push_back(w);
      sum += w;
    }
    if (sum == 0) {
      // No tap carries weight (possible with thinned or odd kernels): take
      // the nearest pixel.
      t.Index.push_back(std::clamp(int(std::floor(centre)), lo, hi));
      t.Weight.push_back(1);
      sum = 1;
    }
    n = int(t.Index.size()) - t.First[size_t(i - Begin)];
    if (sum != 0)
      for (int k = 0; k < n; ++k) t.Weight[size_t(t.First[size_t(i - Begin)] + k)] /= sum;
    t.Count[size_t(i - Begin)] = n;
  }
  return t;
}

#if defined(__SSE2__)
using Px4 = __m128;  // b, g, r (premultiplied by alpha) and alpha
inline Px4 HorizontalTaps(const float* acc, int cmin, const int* idx, const float* wt, int n) {
  __m128 sum = _mm_setzero_ps();
  for (int k = 0; k < n; ++k) {
    if (idx[k] < 0) continue;
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(acc + size_t(idx[k] - cmin) * 4), _mm_set1_ps(wt[k])));
  }
  return sum;
}
// Back to a non-premultiplied pixel, channels rounded to nearest and clamped.
inline TColor32 Unpremultiply(Px4 v) {
  float al = _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
  if (al <= 0.5f / 256) return 0;
  __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_set1_ps(al));
  // Colour channels divided by alpha; the alpha lane keeps its value.
  __m128 scale = _mm_setr_ps(1, 1, 1, 0);
  __m128 m = _mm_add_ps(_mm_mul_ps(inv, scale), _mm_setr_ps(0, 0, 0, 1));
  __m128 c = _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, m), _mm_setzero_ps()), _mm_set1_ps(255.0f));
  __m128i i = _mm_cvttps_epi32(_mm_add_ps(c, _mm_set1_ps(0.5f)));
  i = _mm_packs_epi32(i, i);
  i = _mm_packus_epi16(i, i);
  return TColor32(_mm_cvtsi128_si32(i));
}
#else
struct Px4 { float v[4]; };
inline Px4 HorizontalTaps(const float* acc, int cmin, const int* idx, const float* wt, int n) {
  Px4 s{{0, 0, 0, 0}};
  for (int k = 0; k < n; ++k) {
    if (idx[k] < 0) continue;
    const float* a = acc + size_t(idx[k] - cmin) * 4;
    for (int c = 0; c < 4; ++c) s.v[c] += a[c] * wt[k];
  }
  return s;
}
inline TColor32 Unpremultiply(Px4 p) {
  float al = p.v[3];
  if (al <= 0.5f / 256) return 0;
  auto cl = [](float v) { return uint32_t(v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5f)); };
  float inv = 1.0f / al;
  return (cl(al) << 24) | (cl(p.v[2] * inv) << 16) | (cl(p.v[1] * inv) << 8) | cl(p.v[0] * inv);
}
#endif

// Separable resampling in premultiplied floating point: a vertical pass
// into one row of accumulators, then a horizontal pass per pixel.
template <class K>
void SeparableResample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                       const TRect& SrcRect, TPixelAccessMode Mode, float Radius, K Kernel, int MaxTaps = 0) {
  TRect d;
  if (!IntersectRect(d, DstRect, DstClip)) return;
  Taps tx = BuildTaps(DstRect.Width(), 0, DstRect.Width(), SrcRect.Left, SrcRect.Width(), Src.Width(), Mode, Radius,
                      Kernel, MaxTaps);
  Taps ty = BuildTaps(DstRect.Height(), 0, DstRect.Height(), SrcRect.Top, SrcRect.Height(), Src.Height(), Mode,
                      Radius, Kernel, MaxTaps);
  // Columns the visible part needs.
  int cmin = Src.Width(), cmax = -1;
  for (int x = d.Left; x < d.Right; ++x) {
    size_t i = size_t(x - DstRect.Left);
    for (int k = 0; k < tx.Count[i]; ++k) {
      int c = tx.Index[size_t(tx.First[i] + k)];
      if (c < 0) continue;
      cmin = std::min(cmin, c);
      cmax = std::max(cmax, c);
    }
  }
  if (cmax < cmin) { cmin = 0; cmax = 0; }
  int span = cmax - cmin + 1;
  std::vector<float> acc(size_t(span) * 4);
  std::vector<TColor32> row(size_t(d.Width()));
  // Source rows converted to premultiplied floats once each; consecutive
  // destination rows share most of their source rows, so a small ring of
  // converted rows keyed by row index serves them.
  int ring = 1;
  for (int y = d.Top; y < d.Bottom; ++y) ring = std::max(ring, ty.Count[size_t(y - DstRect.Top)]);
  ring += 1;
  std::vector<float> cache(size_t(ring) * size_t(span) * 4);
  std::vector<int> cachedRow(size_t(ring), -1);
  auto converted = [&](int sy) -> const float* {
    size_t slot = size_t(sy) % size_t(ring);
    float* dstRow = &cache[slot * size_t(span) * 4];
    if (cachedRow[slot] != sy) {
      const TColor32* s = Src.ScanLine(sy) + cmin;
      for (int c = 0; c < span; ++c) {
        TColor32 p = s[c];
        float al = float(p >> 24);
        dstRow[4 * c] = float(p & 0xFF) * al;
        dstRow[4 * c + 1] = float((p >> 8) & 0xFF) * al;
        dstRow[4 * c + 2] = float((p >> 16) & 0xFF) * al;
        dstRow[4 * c + 3] = al;
      }
      cachedRow[slot] = sy;
    }
    return dstRow;
  };
  const size_t n4 = size_t(span) * 4;
  for (int y = d.Top; y < d.Bottom; ++y) {
    size_t iy = size_t(y - DstRect.Top);
    bool first = true;
    for (int k = 0; k < ty.Count[iy]; ++k) {
      int sy = ty.Index[size_t(ty.First[iy] + k)];
      if (sy < 0) continue;
      float w = ty.Weight[size_t(ty.First[iy] + k)];
      const float* src = converted(sy);
      float* a = acc.data();
      if (first) {
        for (size_t i = 0; i < n4; ++i) a[i] = src[i] * w;
        first = false;
      } else {
        for (size_t i = 0; i < n4; ++i) a[i] += src[i] * w;
      }
    }
    if (first) std::fill(acc.begin(), acc.end(), 0.0f);
    for (int x = d.Left; x < d.Right; ++x) {
      size_t ix = size_t(x - DstRect.Left);
      const int* idx = &tx.Index[size_t(tx.First[ix])];
      const float* wt = &tx.Weight[size_t(tx.First[ix])];
      row[size_t(x - d.Left)] = Unpremultiply(HorizontalTaps(acc.data(), cmin, idx, wt, tx.Count[ix]));
    }
    CombineRow(Src, row.data(), Dst.PixelPtr(d.Left, y), d.Width());
  }
}

float Tent(float x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}

}  // namespace

namespace resampling {

TTaps TentTaps(int DstLen, int Begin, int End, int SrcFirst, int SrcLen, int Limit, TPixelAccessMode Mode,
               int MaxTaps) {
  return BuildTaps(DstLen, Begin, End, SrcFirst, SrcLen, Limit, Mode, 1.0f, Tent, MaxTaps);
}

void TentResampleFloat(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                       const TRect& SrcRect, TPixelAccessMode Mode, int MaxTaps) {
  SeparableResample(Dst, DstRect, DstClip, Src, SrcRect, Mode, 1.0f, Tent, MaxTaps);
}

}  // namespace resampling

// The draft resampler reads at most three source pixels per axis.
constexpr int DraftMaxTaps = 3;

void TLinearResampler::Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                                const TRect& SrcRect) const {
  resampling::TentResampleFixed(Dst, DstRect, DstClip, Src, SrcRect, PixelAccessMode, 0);
}

void TDraftResampler::Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                               const TRect& SrcRect) const {
  resampling::TentResampleFixed(Dst, DstRect, DstClip, Src, SrcRect, PixelAccessMode, DraftMaxTaps);
}

// --- kernels

float TKernelResampler::KernelWidth() const {
  switch (Kernel) {
    case TKernelKind::Box: return 0.5f;
    case TKernelKind::Linear: case TKernelKind::Cosine: return 1.0f;
    case TKernelKind::Spline: case TKernelKind::Mitchell: return 2.0f;
    case TKernelKind::Lanczos: return 3.0f;
  }
  return 1.0f;
}

float TKernelResampler::KernelValue(float x) const {
  x = std::fabs(x);
  switch (Kernel) {
    case TKernelKind::Box: return x <= 0.5f ? 1.0f : 0.0f;
    case TKernelKind::Linear: return x < 1 ? 1 - x : 0;
    case TKernelKind::Cosine: return x < 1 ? float((std::cos(x * M_PI) + 1) / 2) : 0;
    case TKernelKind::Spline:
      if (x < 1) return (3 * x * x * x - 6 * x * x + 4) / 6;
      if (x < 2) { float t = 2 - x; return t * t * t / 6; }
      return 0;
    case TKernelKind::Mitchell: {
      const float B = 1.0f / 3, C = 1.0f / 3;
      if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
      if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
      return 0;
    }
    case TKernelKind::Lanczos: {
      if (x == 0) return 1;
      if (x >= 3) return 0;
      double px = M_PI * x;
      return float(3 * std::sin(px) * std::sin(px / 3) / (px * px));
    }
  }
  return 0;
}

TColor32 TKernelResampler::GetSampleFloat(const TBitmap32& Src, float X, float Y) const {
  if (PixelAccessMode == pamTransparentEdge &&
      (X < -0.5f || Y < -0.5f || X > Src.Width() - 0.5f || Y > Src.Height() - 0.5f))
    return 0;
  float r = KernelWidth();
  int x0 = int(std::ceil(X - r)), x1 = int(std::floor(X + r));
  int y0 = int(std::ceil(Y - r)), y1 = int(std::floor(Y + r));
  // Negative lobes are summed in premultiplied space and clamped at the end.
  float a = 0, rr = 0, g = 0, b = 0, wsum = 0;
  for (int y = y0; y <= y1; ++y) {
    float wy = KernelValue(float(y) - Y);
    if (wy == 0) continue;
    for (int x = x0; x <= x1; ++x) {
      float w = wy * KernelValue(float(x) - X);
      if (w == 0) continue;
      TColor32 c = GetPixel(Src, x, y);
      float ca = float(c >> 24) * w;
      a += ca;
      rr += float((c >> 16) & 0xFF) * ca;
      g += float((c >> 8) & 0xFF) * ca;
      b += float(c & 0xFF) * ca;
      wsum += w;
    }
  }
  if (wsum <= 0 || a <= 0) return 0;
  auto cl = [](float v) { return uint32_t(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v)); };
  return (cl(a / wsum) << 24) | (cl(rr / a) << 16) | (cl(g / a) << 8) | cl(b / a);
}

void TKernelResampler::Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                                const TRect& SrcRect) const {
  SeparableResample(Dst, DstRect, DstClip, Src, SrcRect, PixelAccessMode, KernelWidth(),
                    [this](float x) { return KernelValue(x); });
}

}  // namespace yx
