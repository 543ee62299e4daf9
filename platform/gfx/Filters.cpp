#include "platform/gfx/Filters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yx {

namespace {

// --- blur engine
//
// The working picture holds four 16-bit lanes per pixel in memory order
// B, G, R, A: colour * alpha for the colours and alpha * 255 for alpha, so
// all four lanes share the scale 0..65025 and an opaque picture keeps its
// full precision. Each box pass replaces every lane by the correctly rounded
// mean of its window (2r+1 is odd, so there are no exact halves).
//
// Order of work, which fixes the rounding (a reference must follow it):
// all passes across each row (the row stays in cache), then all passes
// down. Passes down work on whole rows: one running sum per lane of the
// row, updated by adding the row entering the window and subtracting the
// one leaving it, which touches memory strictly in order.

constexpr int kLanes = 4;

// Rounded division by the window n through a multiply: with n odd and
// n <= 32767, sums x below n * 65536 and shift = 32 + floor(log2 n),
// floor(x * ceil(2^shift / n) / 2^shift) == floor(x / n) and the
// multiplier fits 32 bits, which keeps the vector form to 32x32->64 bit
// multiplies.
struct TWindowDiv {
  uint32_t Mul = 0, Half = 0;
  int Shift = 0;
  explicit TWindowDiv(uint32_t n) {
    int fl = 31 - __builtin_clz(n);
    Shift = 32 + fl;
    Mul = uint32_t(((uint64_t(1) << Shift) + n - 1) / n);
    Half = n / 2;
  }
  uint16_t operator()(uint32_t sum) const { return uint16_t((uint64_t(sum + Half) * Mul) >> Shift); }
};

#if defined(__SSE2__)
// Four 32-bit sums divided at once; the quotients stay in the low halves
// of the 64-bit lanes before being packed back to 32-bit lanes.
inline __m128i DivideLanes(__m128i sums, const TWindowDiv& d) {
  const __m128i half = _mm_set1_epi32(int(d.Half));
  const __m128i mul = _mm_set1_epi32(int(d.Mul));
  const __m128i shift = _mm_cvtsi32_si128(d.Shift);
  __m128i v = _mm_add_epi32(sums, half);
  __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, mul), shift);
  __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), mul), shift);
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}
// Packs eight unsigned 32-bit values (each <= 65535) to 16 bits with the
// signed pack of SSE2, shifted into its range and back.
inline __m128i PackU32(__m128i lo, __m128i hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  __m128i p = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
  return _mm_xor_si128(p, _mm_set1_epi16(int16_t(0x8000)));
}
#endif

// One box pass across a row of W pixels (src and dst distinct).
template <bool Simd>
void BoxRow(const uint16_t* src, uint16_t* dst, int W, int r) {
  if (r <= 0) {
    std::copy(src, src + size_t(W) * kLanes, dst);
    return;
  }
  const TWindowDiv div(uint32_t(2 * r + 1));
  const int last = W - 1;
  uint32_t s[kLanes];
  int inside = std::min(r, last);
  for (int c = 0; c < kLanes; ++c) {
    uint32_t v = uint32_t(r + 1) * src[c];
    for (int k = 1; k <= inside; ++k) v += src[k * kLanes + c];
    v += uint32_t(r - inside) * src[last * kLanes + c];
    s[c] = v;
  }
#if defined(__SSE2__)
  if constexpr (Simd) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    for (int x = 0; x < W; ++x) {
      const uint16_t* add = src + std::min(x + r + 1, last) * kLanes;
      const uint16_t* sub = src + std::max(x - r, 0) * kLanes;
      __m128i q = DivideLanes(sum, div);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x * kLanes), PackU32(q, q));
      __m128i a = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(add)), zero);
      __m128i b = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sub)), zero);
      sum = _mm_sub_epi32(_mm_add_epi32(sum, a), b);
    }
    return;
  }
#endif
  for (int x = 0; x < W; ++x) {
    const uint16_t* add = src + std::min(x + r + 1, last) * kLanes;
    const uint16_t* sub = src + std::max(x - r, 0) * kLanes;
    uint16_t* d = dst + x * kLanes;
    for (int c = 0; c < kLanes; ++c) {
      d[c] = div(s[c]);
      s[c] += uint32_t(add[c]) - uint32_t(sub[c]);
    }
  }
}

// Divides the running sums of one row into d and moves the window down:
// s += add - sub. n lanes.
template <bool Simd>
void ColumnStep(uint32_t* s, uint16_t* d, const uint16_t* add, const uint16_t* sub, size_t n,
                const TWindowDiv& div) {
  size_t j = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; Simd && j + 8 <= n; j += 8) {
    __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
    __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), PackU32(DivideLanes(s0, div), DivideLanes(s1, div)));
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + j));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + j));
    s0 = _mm_sub_epi32(_mm_add_epi32(s0, _mm_unpacklo_epi16(a, zero)), _mm_unpacklo_epi16(b, zero));
    s1 = _mm_sub_epi32(_mm_add_epi32(s1, _mm_unpackhi_epi16(a, zero)), _mm_unpackhi_epi16(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s + j), s0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s + j + 4), s1);
  }
#endif
  for (; j < n; ++j) {
    uint32_t v = s[j];
    d[j] = div(v);
    s[j] = v + add[j] - sub[j];
  }
}

void ToPremultiplied(const TColor32* p, uint16_t* out, int Count) {
  for (int i = 0; i < Count; ++i) {
    uint32_t c = p[i], a = c >> 24;
    out[0] = uint16_t((c & 0xFF) * a);
    out[1] = uint16_t(((c >> 8) & 0xFF) * a);
    out[2] = uint16_t(((c >> 16) & 0xFF) * a);
    out[3] = uint16_t(a * 255);
    out += kLanes;
  }
}

// Exact division by the blurred alpha lane: for x < 256 * al,
// floor(x / al) == (x * ceil(2^40 / al)) >> 40 (x * al < 2^40 keeps the
// multiplier's excess below one step). One table serves every call.
const uint64_t* AlphaReciprocals() {
  static const std::unique_ptr<uint64_t[]> table = [] {
    std::unique_ptr<uint64_t[]> t(new uint64_t[65026]);
    t[0] = 0;
    for (uint64_t al = 1; al <= 65025; ++al) t[al] = ((uint64_t(1) << 40) + al - 1) / al;
    return t;
  }();
  return table.get();
}

// Back to straight colour: alpha := round(A / 255), colour := round(255 *
// P / A), both from the blurred lanes. Where the blurred alpha is 0 there is
// no colour to recover; the pixel keeps its own colour with alpha 0, so a
// uniform picture stays exactly as it was even when it is transparent.
void FromPremultiplied(const uint16_t* in, TColor32* p, int Count, const uint64_t* recip) {
  for (int i = 0; i < Count; ++i, in += kLanes) {
    uint32_t al = in[3];
    if (al == 0) {
      p[i] &= 0x00FFFFFFu;
      continue;
    }
    uint32_t a = Div255(al), b, g, r;
    if (al == 65025) {
      b = Div255(in[0]);
      g = Div255(in[1]);
      r = Div255(in[2]);
    } else {
      // Colour lanes never exceed the alpha lane (c * a <= 255 * a for
      // every pixel averaged), so the quotients stay within 0..255.
      const uint64_t m = recip[al];
      const uint32_t half = al / 2;
      b = uint32_t(((255u * in[0] + half) * m) >> 40);
      g = uint32_t(((255u * in[1] + half) * m) >> 40);
      r = uint32_t(((255u * in[2] + half) * m) >> 40);
    }
    p[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// The passes down run as a pipeline that streams rows: each pass keeps a
// ring of the last 2r+2 rows of its input and a running sum per lane, and
// pulls input rows from the pass before it (the first pass from the rows
// across, computed straight from the picture). Only those rings are held,
// never a second picture, and the output row y is written into the picture
// after every row it depends on has been read from it, so the blur runs in
// place.
template <bool Simd>
class TBlurPipeline {
 public:
  TBlurPipeline(TBitmap32& Bmp, const std::vector<int>& Radii)
      : FBmp(Bmp), FW(Bmp.Width()), FH(Bmp.Height()), FLanes(size_t(FW) * kLanes), FRadii(Radii),
        FRow0(FLanes), FRow1(FLanes) {
    for (int r : Radii) {
      TStage s{r, TWindowDiv(uint32_t(2 * r + 1)), std::min(2 * r + 2, FH), {}, {}, 0, 0};
      s.Ring.resize(size_t(s.Cap) * FLanes);
      s.Sums.resize(FLanes);
      FStages.push_back(std::move(s));
    }
  }

  void Run() {
    const uint64_t* recip = AlphaReciprocals();
    std::vector<uint16_t> out(FLanes);
    for (int y = 0; y < FH; ++y) {
      Next(FStages.size() - 1, out.data());
      FromPremultiplied(out.data(), FBmp.ScanLine(y), FW, recip);
    }
  }

 private:
  struct TStage {
    int R;
    TWindowDiv Div;
    int Cap;                     // ring rows
    std::vector<uint16_t> Ring;  // input row i lives in slot i % Cap
    std::vector<uint32_t> Sums;
    int Fetched;                 // input rows pulled so far
    int Y;                       // next output row
  };

  uint16_t* Slot(TStage& s, int i) { return s.Ring.data() + size_t(i % s.Cap) * FLanes; }

  // The next row across (premultiplied, all passes across) into dst.
  void SourceRow(uint16_t* dst) {
    ToPremultiplied(FBmp.ScanLine(FSrcNext++), FRow0.data(), FW);
    uint16_t *cur = FRow0.data(), *nxt = FRow1.data();
    for (size_t k = 0; k + 1 < FRadii.size(); ++k) {
      BoxRow<Simd>(cur, nxt, FW, FRadii[k]);
      std::swap(cur, nxt);
    }
    BoxRow<Simd>(cur, dst, FW, FRadii.back());
  }

  // Pulls stage k's input rows up to index upto (inclusive).
  void Ensure(size_t k, int upto) {
    TStage& s = FStages[k];
    while (s.Fetched <= upto) {
      uint16_t* dst = Slot(s, s.Fetched);
      if (k == 0) SourceRow(dst);
      else Next(k - 1, dst);
      ++s.Fetched;
    }
  }

  // Stage k's next output row into dst.
  void Next(size_t k, uint16_t* dst) {
    TStage& s = FStages[k];
    const int last = FH - 1;
    if (s.Y == 0) {
      const int inside = std::min(s.R, last);
      Ensure(k, inside);
      const uint32_t kFirst = uint32_t(s.R + 1), kLast = uint32_t(s.R - inside);
      const uint16_t* first = Slot(s, 0);
      const uint16_t* lastRow = Slot(s, inside);  // row H-1 whenever kLast > 0
      uint32_t* sum = s.Sums.data();
      for (size_t j = 0; j < FLanes; ++j) sum[j] = kFirst * first[j] + kLast * lastRow[j];
      for (int i = 1; i <= inside; ++i) {
        const uint16_t* row = Slot(s, i);
        for (size_t j = 0; j < FLanes; ++j) sum[j] += row[j];
      }
    }
    const int y = s.Y++;
    const int addRow = std::min(y + s.R + 1, last);
    Ensure(k, addRow);
    ColumnStep<Simd>(s.Sums.data(), dst, Slot(s, addRow), Slot(s, std::max(y - s.R, 0)), FLanes, s.Div);
  }

  TBitmap32& FBmp;
  const int FW, FH;
  const size_t FLanes;
  const std::vector<int>& FRadii;
  std::vector<uint16_t> FRow0, FRow1;
  std::vector<TStage> FStages;
  int FSrcNext = 0;
};

template <bool Simd>
void BoxBlurPassesImpl(TBitmap32& Bmp, const int* Radii, int Count) {
  if (Bmp.Empty() || !Radii || Count <= 0) return;
  std::vector<int> radii;
  for (int i = 0; i < Count; ++i)
    if (Radii[i] > 0) radii.push_back(std::min(Radii[i], MaxBoxRadius));  // r = 0 is the identity
  if (radii.empty()) return;
  TBlurPipeline<Simd>(Bmp, radii).Run();
  Bmp.Changed();
}

}  // namespace

void BoxBlurPasses(TBitmap32& Bmp, const int* Radii, int Count) { BoxBlurPassesImpl<true>(Bmp, Radii, Count); }
void BoxBlurPasses_Scalar(TBitmap32& Bmp, const int* Radii, int Count) {
  BoxBlurPassesImpl<false>(Bmp, Radii, Count);
}

void BoxBlur(TBitmap32& Bmp, int Radius, int Passes) {
  if (Radius <= 0 || Passes <= 0) return;
  std::vector<int> radii(size_t(std::min(Passes, 64)), Radius);
  BoxBlurPasses(Bmp, radii.data(), int(radii.size()));
}

// Three boxes whose summed variance approximates sigma^2 = (Radius/2)^2:
// widths wl (the odd width just below the ideal equal width) for the first
// m passes and wl + 2 for the rest, with m giving the variance closest to
// sigma^2. A box of width w has variance (w^2 - 1) / 12. On a tie the wider
// boxes win: more passes of width > 1 make a smoother, more Gaussian kernel.
void GaussianBoxRadii(float Radius, int Radii[3]) {
  Radii[0] = Radii[1] = Radii[2] = 0;
  if (!(Radius > 0) || !std::isfinite(Radius)) return;
  const double sigma = std::min(double(Radius), 4.0 * MaxBoxRadius) / 2;
  const double want = sigma * sigma;
  int wl = int(std::floor(std::sqrt(4 * want + 1)));  // ideal width for three equal boxes
  if (wl % 2 == 0) --wl;
  if (wl < 1) wl = 1;
  const int wu = wl + 2;
  int m = 0;
  double best = -1;
  for (int k = 0; k <= 3; ++k) {
    double var = (k * (double(wl) * wl - 1) + (3 - k) * (double(wu) * wu - 1)) / 12;
    double err = std::fabs(var - want);
    if (best < 0 || err < best - 1e-9 * (1 + want)) {
      best = err;
      m = k;
    }
  }
  for (int i = 0; i < 3; ++i) Radii[i] = std::min(((i < m ? wl : wu) - 1) / 2, MaxBoxRadius);
}

void GaussianBlur(TBitmap32& Bmp, float Radius) {
  int radii[3];
  GaussianBoxRadii(Radius, radii);
  // Passes of radius 0 are the identity and are skipped.
  BoxBlurPasses(Bmp, radii, 3);
}

// Two passes of a box of radius r have variance 2 r (r + 1) / 3; matching
// (Radius / 2)^2 gives r (r + 1) = 3 Radius^2 / 8.
int FastBlurRadius(float Radius) {
  if (!(Radius >= 0.5f) || !std::isfinite(Radius)) return 0;
  double R = std::min(double(Radius), 2.0 * MaxBoxRadius);
  double want = R * R / 4;
  int est = int((std::sqrt(1 + 1.5 * R * R) - 1) / 2);
  // The whole radius whose variance comes closest.
  int best = std::max(est, 1);
  for (int r = std::max(est - 1, 1); r <= est + 2; ++r)
    if (std::fabs(2.0 * r * (r + 1) / 3 - want) < std::fabs(2.0 * best * (best + 1) / 3 - want)) best = r;
  return std::min(best, MaxBoxRadius);
}

void FastBlur(TBitmap32& Bmp, float Radius) { BoxBlur(Bmp, FastBlurRadius(Radius), 2); }

// --- colour operations

namespace {

// Dst takes Src's size unless it is Src; returns false for an empty source.
bool PrepareDst(TBitmap32& Dst, const TBitmap32& Src) {
  if (&Dst == &Src) return !Src.Empty();
  if (Dst.Width() != Src.Width() || Dst.Height() != Src.Height()) Dst.SetSize(Src.Width(), Src.Height());
  return !Src.Empty();
}

size_t PixelCount(const TBitmap32& B) { return size_t(B.Width()) * size_t(B.Height()); }

}  // namespace

void ColorToGrayscale(TBitmap32& Dst, const TBitmap32& Src, bool PreserveAlpha) {
  if (!PrepareDst(Dst, Src)) return;
  const TColor32* s = Src.Bits();
  TColor32* d = Dst.Bits();
  const size_t n = PixelCount(Src);
  for (size_t i = 0; i < n; ++i) {
    TColor32 c = s[i];
    d[i] = Gray32(uint8_t(Intensity(c)), PreserveAlpha ? AlphaComponent(c) : 0xFF);
  }
  Dst.Changed();
}

void Invert(TBitmap32& Dst, const TBitmap32& Src) {
  if (!PrepareDst(Dst, Src)) return;
  const TColor32* s = Src.Bits();
  TColor32* d = Dst.Bits();
  const size_t n = PixelCount(Src);
  for (size_t i = 0; i < n; ++i) d[i] = s[i] ^ 0x00FFFFFFu;
  Dst.Changed();
}

void ScaleAlpha(TBitmap32& Bmp, uint8_t Alpha) {
  if (Bmp.Empty() || Alpha == 255) return;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (Div255((p[i] >> 24) * Alpha) << 24);
  Bmp.Changed();
}

void SetAlphaChannel(TBitmap32& Bmp, uint8_t Alpha) {
  if (Bmp.Empty()) return;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  const TColor32 a = TColor32(Alpha) << 24;
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
  Bmp.Changed();
}

void ColorMatrixIdentity(float M[5][5]) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) M[i][j] = i == j ? 1.0f : 0.0f;
}

void ColorMatrixGrayscale(float M[5][5], float Amount) {
  ColorMatrixIdentity(M);
  const float w[3] = {61 / 256.0f, 174 / 256.0f, 21 / 256.0f};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = (1 - Amount) * (i == j ? 1.0f : 0.0f) + Amount * w[i];
}

void ColorMatrixScale(float M[5][5], float R, float G, float B, float A) {
  ColorMatrixIdentity(M);
  M[0][0] = R;
  M[1][1] = G;
  M[2][2] = B;
  M[3][3] = A;
}

// Works on the 0..255 scale directly (in * M + 255 * offset), so an entry
// of exactly 1 or 0 reproduces a byte exactly.
void ApplyColorMatrix(TBitmap32& Bmp, const float M[5][5]) {
  if (Bmp.Empty() || !M) return;
  // Per input channel and byte value, the contribution to each output:
  // a table keeps the per-pixel work to additions.
  static_assert(sizeof(float) == 4);
  std::vector<float> lut(4 * 256 * 4);
  for (int i = 0; i < 4; ++i)
    for (int v = 0; v < 256; ++v)
      for (int j = 0; j < 4; ++j) lut[(i * 256 + v) * 4 + j] = float(v) * M[i][j];
  float offs[4];
  for (int j = 0; j < 4; ++j) offs[j] = 255.0f * M[4][j];
  auto toByte = [](float v) -> uint32_t {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 255) return 255;
    return uint32_t(v + 0.5f);
  };
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  TColor32 lastIn = 0, lastOut = 0;
  bool have = false;
  for (size_t k = 0; k < n; ++k) {
    TColor32 c = p[k];
    if (have && c == lastIn) {
      p[k] = lastOut;
      continue;
    }
    const uint32_t in[4] = {RedComponent(c), GreenComponent(c), BlueComponent(c), AlphaComponent(c)};
    float o[4] = {offs[0], offs[1], offs[2], offs[3]};
    for (int i = 0; i < 4; ++i) {
      const float* row = &lut[(i * 256 + in[i]) * 4];
      for (int j = 0; j < 4; ++j) o[j] += row[j];
    }
    TColor32 out = (toByte(o[3]) << 24) | (toByte(o[0]) << 16) | (toByte(o[1]) << 8) | toByte(o[2]);
    lastIn = c;
    lastOut = out;
    have = true;
    p[k] = out;
  }
  Bmp.Changed();
}

void AdjustHSL(TBitmap32& Bmp, int DeltaHue, int DeltaSat, int DeltaLight) {
  if (Bmp.Empty() || (DeltaHue == 0 && DeltaSat == 0 && DeltaLight == 0)) return;
  auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  const int dh = ((DeltaHue % 256) + 256) % 256;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  TColor32 lastIn = 0, lastOut = 0;
  bool have = false;
  for (size_t k = 0; k < n; ++k) {
    TColor32 c = p[k];
    if ((c >> 24) == 0) continue;
    if (have && c == lastIn) {
      p[k] = lastOut;
      continue;
    }
    uint8_t h, s, l;
    RGBtoHSL(c, h, s, l);
    TColor32 out = HSLtoRGB((h + dh) % 256, clamp(s + DeltaSat), clamp(l + DeltaLight), int(c >> 24));
    lastIn = c;
    lastOut = out;
    have = true;
    p[k] = out;
  }
  Bmp.Changed();
}

}  // namespace yx
