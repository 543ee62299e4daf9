// Fixed-point separable tent resampling (the linear and draft resamplers).
//
// Numbers, per channel of a pixel (B, G, R, A in memory order):
//  - premultiplied source value P = c * a for colour and 255 * a for alpha,
//    at most 65025, stored as int16 P - 32768 so that pmaddwd can multiply
//    it by weights;
//  - weights q in 1/16384, non-negative, summing to exactly 16384 per
//    destination pixel and axis (transparent taps beyond the edge read an
//    all-zero column or row and keep their weight, like the reference);
//  - horizontal pass over each source row once: H = round(sum q*P / 16384),
//    back in the range of P and stored the same way;
//  - vertical pass per destination row: V = sum q*H, exact in 32 bits
//    (at most 65025 * 16384 < 2^31);
//  - V converted to float: alpha = round(Va / (255 * 16384)) and colour =
//    round(Vc * (255 / Va)), single precision, with one division per pixel;
//    or, for destination rows that read opaque pixels only (Va = 65025 *
//    16384), colour = round(Vc / (255 * 16384)) exactly in integers.
// The plain and the vector code perform the same integer arithmetic and the
// same float operations in the same order, so they agree bit for bit. The
// float rounding is (trunc(2x) + 1) >> 1, which is floor(x + 0.5) without
// an addition a compiler could fuse into a multiply-add in one of them.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gfx/ResamplersFixed.h"

#if defined(__x86_64__) || defined(__i386__)
#define YX_RESAMPLE_X86 1
#include <immintrin.h>
#endif

namespace yx::resampling {
namespace {

constexpr int WeightBits = 14;
constexpr int32_t One = 1 << WeightBits;
constexpr int32_t Bias = 32768;
// V of an opaque pixel's alpha lane, and the largest V of any lane.
constexpr int32_t FullV = 65025 * One;
// Below this alpha sum the reference calls the pixel empty (alpha <= 0.5/256).
constexpr int32_t ClearV = 8160;
static_assert(int64_t(FullV) < INT32_MAX, "the vertical sum must fit in 32 bits");
static_assert(int64_t(ClearV) * 256 * 2 == int64_t(255) * One, "threshold of 0.5/256 alpha");
// Twice alpha = 2 * V / (255 * 16384).
constexpr float AlphaScale2 = 2.0f / float(255 * One);
// V / (255 * 16384) rounded for V <= FullV: with y = (V + OpaqueRound) >> 14
// (at most 65152), y / 255 = (y * 32897) >> 23.
constexpr int32_t OpaqueRound = 255 * One / 2;
constexpr int32_t Div255Mul = 32897;
static_assert((int64_t(FullV) + OpaqueRound) / One * Div255Mul < INT32_MAX, "opaque rounding fits in 32 bits");

// Taps of one axis in the form the passes want: K taps per pixel (K even,
// at least 2; padding taps weigh 0), their indices, and the weights packed
// in pairs for pmaddwd: (q[2k] & 0xFFFF) | q[2k+1] << 16.
//
// Columns index a converted source row laid out as: one transparent column
// (0), the columns read (1 .. span), then K transparent columns. Taps beyond
// the picture's left edge read column 0, beyond its right edge span + 1.
// Where a pixel's taps read columns in increasing order within a window of
// K (almost always) they are stored as a run: Index[k] = Index[0] + k, with
// weight 0 on the columns between taps, which the vector code loads whole.
// RunAt is where a pixel's run starts in int16 units (4 * Index[0]);
// RunGroup[g] says whether pixels 4g .. 4g + 3 all have runs.
struct FixedAxis {
  int K = 2;
  std::vector<int32_t> Index;
  std::vector<int32_t> Pair;
  std::vector<int32_t> RunAt;
  std::vector<uint8_t> RunGroup;
  // Some tap with weight reads a transparent column.
  bool ReadsClear = false;
};

// Widest run worth loading whole: beyond it gathering the taps (a draft
// reduction's spread taps) reads less.
constexpr int MaxRunWindow = 8;

// Quantises the weights of Count pixels. The rounding follows the running
// sum of the weights so that every pixel's weights add up to exactly One
// and no weight moves by a whole unit. Columns: Span > = 0 is the number of
// source columns read, from Cmin; rows: Span < 0, indices are kept (-1 =
// the transparent row).
FixedAxis Quantise(const TTaps& t, int Count, int Cmin, int Span) {
  const bool columns = Span >= 0;
  FixedAxis a;
  size_t taps = 2;
  for (int i = 0; i < Count; ++i) taps = std::max(taps, size_t(t.Count[size_t(i)]));
  taps = (taps + 1) & ~size_t(1);
  // Each pixel's taps, padded to an even count with weightless copies of
  // its first tap.
  std::vector<int32_t> ti(size_t(Count) * taps), tq(size_t(Count) * taps);
  for (int i = 0; i < Count; ++i) {
    const int first = t.First[size_t(i)], n = t.Count[size_t(i)];
    double total = 0;
    for (int j = 0; j < n; ++j) total += double(t.Weight[size_t(first + j)]);
    double run = 0;
    int32_t prev = 0;
    bool seen = false;
    int32_t* idx = &ti[size_t(i) * taps];
    int32_t* q = &tq[size_t(i) * taps];
    for (size_t j = 0; j < taps; ++j) {
      if (int(j) < n) {
        run += double(t.Weight[size_t(first) + j]);
        int32_t cur = int(j) == n - 1 ? One : int32_t(std::lround(run / total * One));
        q[j] = cur - prev;
        prev = cur;
        const int src = t.Index[size_t(first) + j];
        if (!columns) idx[j] = src;
        else if (src >= 0) idx[j] = src - Cmin + 1;
        else idx[j] = seen ? Span + 1 : 0;
        seen = seen || src >= 0;
        if (columns && src < 0 && q[j] > 0) a.ReadsClear = true;
      } else {
        q[j] = 0;
        idx[j] = idx[0];
      }
    }
  }
  // Runs: the weighted taps' columns, equal neighbours merged (clamped taps
  // repeat the edge column), must increase; their window sets the width.
  std::vector<int32_t> start;
  std::vector<int32_t> window;
  size_t k = taps;
  if (columns) {
    start.assign(size_t(Count), -1);
    window.assign(size_t(Count), 0);
    int32_t widest = 0;
    for (int i = 0; i < Count; ++i) {
      const int32_t* idx = &ti[size_t(i) * taps];
      const int32_t* q = &tq[size_t(i) * taps];
      int32_t lo = -1, hi = -1;
      bool increasing = true;
      for (size_t j = 0; j < taps && increasing; ++j) {
        if (q[j] == 0) continue;
        if (lo < 0) lo = idx[j];
        else increasing = idx[j] >= hi;
        hi = idx[j];
      }
      if (!increasing || lo < 0) continue;
      start[size_t(i)] = lo;
      window[size_t(i)] = hi - lo + 1;
      widest = std::max(widest, window[size_t(i)]);
    }
    if (widest <= MaxRunWindow) k = std::max(k, size_t(widest + 1) & ~size_t(1));
  }
  a.K = int(k);
  a.Index.resize(size_t(Count) * k);
  a.Pair.resize(size_t(Count) * k / 2);
  if (columns) {
    a.RunAt.assign(size_t(Count), -1);
    a.RunGroup.assign(size_t(Count / 4), 0);
  }
  std::vector<int32_t> q(k);
  for (int i = 0; i < Count; ++i) {
    int32_t* idx = &a.Index[size_t(i) * k];
    const int32_t* rawIdx = &ti[size_t(i) * taps];
    const int32_t* rawQ = &tq[size_t(i) * taps];
    if (columns && start[size_t(i)] >= 0 && size_t(window[size_t(i)]) <= k) {
      std::fill(q.begin(), q.end(), 0);
      for (size_t j = 0; j < taps; ++j)
        if (rawQ[j] > 0) q[size_t(rawIdx[j] - start[size_t(i)])] += rawQ[j];
      for (size_t j = 0; j < k; ++j) idx[j] = start[size_t(i)] + int32_t(j);
      a.RunAt[size_t(i)] = 4 * start[size_t(i)];
    } else {
      for (size_t j = 0; j < k; ++j) {
        idx[j] = j < taps ? rawIdx[j] : rawIdx[0];
        q[j] = j < taps ? rawQ[j] : 0;
      }
    }
    for (size_t j = 0; j < k; j += 2)
      a.Pair[size_t(i) * k / 2 + j / 2] = int32_t(uint32_t(q[j]) | (uint32_t(q[j + 1]) << 16));
  }
  for (size_t g = 0; g < a.RunGroup.size(); ++g)
    a.RunGroup[g] = std::all_of(&a.RunAt[4 * g], &a.RunAt[4 * g] + 4, [](int32_t r) { return r >= 0; });
  return a;
}

inline int32_t PairLo(int32_t p) { return p & 0xFFFF; }
inline int32_t PairHi(int32_t p) { return int32_t(uint32_t(p) >> 16); }

// --- plain code

// Source pixels to premultiplied biased int16 (4 per pixel); true when all
// of them are opaque. Next (or null) is the row likely to be read next:
// fetching it starts along the way.
bool PremultiplyPlain(const TColor32* s, int Count, int16_t* p, const TColor32* next) {
  uint32_t all = 0xFFu;
  for (int i = 0; i < Count; ++i) {
    if (next && i % 16 == 0) __builtin_prefetch(next + i);
    const TColor32 c = s[i];
    const int32_t a = int32_t(c >> 24);
    all &= uint32_t(a);
    p[4 * i] = int16_t(int32_t(c & 0xFF) * a - Bias);
    p[4 * i + 1] = int16_t(int32_t((c >> 8) & 0xFF) * a - Bias);
    p[4 * i + 2] = int16_t(int32_t((c >> 16) & 0xFF) * a - Bias);
    p[4 * i + 3] = int16_t(255 * a - Bias);
  }
  return all == 0xFFu;
}

void HorizontalPixelPlain(const int16_t* p, const FixedAxis& ax, int x, int16_t* h) {
  const int32_t* idx = &ax.Index[size_t(x) * size_t(ax.K)];
  const int32_t* pw = &ax.Pair[size_t(x) * size_t(ax.K / 2)];
  int32_t sum[4] = {0, 0, 0, 0};
  for (int k = 0; k < ax.K; k += 2) {
    const int32_t w0 = PairLo(pw[k / 2]), w1 = PairHi(pw[k / 2]);
    const int16_t* a = p + 4 * idx[k];
    const int16_t* b = p + 4 * idx[k + 1];
    for (int c = 0; c < 4; ++c) sum[c] += w0 * (int32_t(a[c]) + Bias) + w1 * (int32_t(b[c]) + Bias);
  }
  for (int c = 0; c < 4; ++c) h[4 * x + c] = int16_t(((sum[c] + One / 2) >> WeightBits) - Bias);
}

void HorizontalPlain(const int16_t* p, const FixedAxis& ax, const int32_t*, int Count, int16_t* h) {
  for (int x = 0; x < Count; ++x) HorizontalPixelPlain(p, ax, x, h);
}

// Back from the premultiplied sums of one pixel.
inline TColor32 UnpremultiplyPlain(const int32_t* v) {
  const int32_t va = v[3];
  const float fa = float(va);
  const uint32_t alpha = uint32_t((int32_t(fa * AlphaScale2) + 1) >> 1);
  if (va <= ClearV) return alpha << 24;  // alpha is 0 here too
  const float r2 = 510.0f / fa;
  auto ch = [r2](int32_t c) { return uint32_t(std::min((int32_t(float(c) * r2) + 1) >> 1, int32_t(255))); };
  return (alpha << 24) | (ch(v[2]) << 16) | (ch(v[1]) << 8) | ch(v[0]);
}

// The exact vertical sums of pixel x's four channels over K rows.
inline void VerticalSumsPlain(const int16_t* const* rows, const int32_t* pairs, int K, int x, int32_t v[4]) {
  v[0] = v[1] = v[2] = v[3] = 0;
  for (int k = 0; k < K; k += 2) {
    const int32_t w0 = PairLo(pairs[k / 2]), w1 = PairHi(pairs[k / 2]);
    const int16_t* a = rows[k] + 4 * x;
    const int16_t* b = rows[k + 1] + 4 * x;
    for (int c = 0; c < 4; ++c) v[c] += w0 * (int32_t(a[c]) + Bias) + w1 * (int32_t(b[c]) + Bias);
  }
}

void VerticalPixelPlain(const int16_t* const* rows, const int32_t* pairs, int K, int x, TColor32* out) {
  int32_t v[4];
  VerticalSumsPlain(rows, pairs, K, x, v);
  out[x] = UnpremultiplyPlain(v);
}

void VerticalPlain(const int16_t* const* rows, const int32_t* pairs, int K, int Count, TColor32* out) {
  for (int x = 0; x < Count; ++x) VerticalPixelPlain(rows, pairs, K, x, out);
}

// A row of opaque pixels: every channel is V / (255 * 16384) rounded.
void VerticalOpaquePixelPlain(const int16_t* const* rows, const int32_t* pairs, int K, int x, TColor32* out) {
  int32_t v[4];
  VerticalSumsPlain(rows, pairs, K, x, v);
  TColor32 p = 0;
  for (int c = 0; c < 4; ++c) p |= uint32_t((((v[c] + OpaqueRound) >> WeightBits) * Div255Mul) >> 23) << (8 * c);
  out[x] = p;
}

void VerticalOpaquePlain(const int16_t* const* rows, const int32_t* pairs, int K, int Count, TColor32* out) {
  for (int x = 0; x < Count; ++x) VerticalOpaquePixelPlain(rows, pairs, K, x, out);
}

// --- AVX2

#if YX_RESAMPLE_X86

bool HasAVX2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) bool PremultiplyAVX2(const TColor32* s, int Count, int16_t* p, const TColor32* next) {
  const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
  const __m256i bias = _mm256_set1_epi16(int16_t(-32768));
  __m128i all = _mm_set1_epi32(-1);
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    if (next && i % 16 == 0) __builtin_prefetch(next + i);
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    all = _mm_and_si128(all, px);
    __m256i c = _mm256_cvtepu8_epi16(px);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
    // The alpha lane is multiplied by 255 instead of by itself.
    a = _mm256_blend_epi16(a, alphaLane, 0x88);
    // c * a <= 65025: the low 16 bits hold it whole; the bias flips the top bit.
    __m256i v = _mm256_xor_si256(_mm256_mullo_epi16(c, a), bias);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 4 * i), v);
  }
  const bool opaque = (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(all, 24), _mm_set1_epi32(0xFF))) == 0xFFFF);
  return PremultiplyPlain(s + i, Count - i, p + 4 * i, nullptr) && opaque;
}

// One pixel's taps gathered one by one (taps that are no run).
template <int K>
__attribute__((target("avx2"))) inline __m128i HorizontalGather(const int16_t* p, const int32_t* idx,
                                                                const int32_t* pw, int n) {
  const int taps = K > 0 ? K : n;
  __m128i acc = _mm_set1_epi32(One / 2);
  for (int j = 0; j < taps; j += 2) {
    __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4 * idx[j]));
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4 * idx[j + 1]));
    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(pw[j / 2])));
  }
  // acc = sum q*P - 2^29 + 8192; shifting by 14 floors and leaves H - 32768.
  return _mm_srai_epi32(acc, WeightBits);
}

// Two pixels' runs (x in the low lane, x + 1 in the high one): each pair of
// taps is one 16-byte load of two neighbouring columns.
template <int K>
__attribute__((target("avx2"))) inline __m256i HorizontalRun2(const int16_t* p0, const int16_t* p1,
                                                              const int32_t* wide, int k) {
  const int taps = K > 0 ? K : k;
  // Interleaves the two columns' lanes: b0 b1 g0 g1 r0 r1 a0 a1.
  const __m256i mix = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10, 11,
                                       4, 5, 12, 13, 6, 7, 14, 15);
  __m256i acc = _mm256_set1_epi32(One / 2);
  for (int j = 0; j < taps; j += 2) {
    __m256i a = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 4 * j))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 4 * j)), 1);
    a = _mm256_shuffle_epi8(a, mix);
    acc = _mm256_add_epi32(acc, _mm256_madd_epi16(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide + 4 * j))));
  }
  return _mm256_srai_epi32(acc, WeightBits);
}

template <int K>
__attribute__((target("avx2"))) void HorizontalAVX2K(const int16_t* p, const FixedAxis& ax, const int32_t* wide,
                                                     int Count, int16_t* h) {
  const int k = ax.K;
  const int32_t* idx = ax.Index.data();
  const int32_t* pw = ax.Pair.data();
  const int32_t* at = ax.RunAt.data();
  const uint8_t* group = ax.RunGroup.data();
  int x = 0;
  for (; x + 4 <= Count; x += 4) {
    if (group[x / 4]) {
      // wide holds, per two pixels and pair of taps, each pixel's pair four times.
      const __m256i r01 = HorizontalRun2<K>(p + at[x], p + at[x + 1], wide + size_t(x) * size_t(k) * 2, k);
      const __m256i r23 = HorizontalRun2<K>(p + at[x + 2], p + at[x + 3], wide + size_t(x + 2) * size_t(k) * 2, k);
      // [x, x+2 | x+1, x+3] after the pack; the permute puts them in order.
      const __m256i v = _mm256_permute4x64_epi64(_mm256_packs_epi32(r01, r23), _MM_SHUFFLE(3, 1, 2, 0));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4 * x), v);
    } else {
      for (int j = x; j < x + 4; j += 2) {
        const __m128i r0 = HorizontalGather<K>(p, idx + size_t(j) * size_t(k), pw + size_t(j) * size_t(k / 2), k);
        const __m128i r1 =
            HorizontalGather<K>(p, idx + size_t(j + 1) * size_t(k), pw + size_t(j + 1) * size_t(k / 2), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4 * j), _mm_packs_epi32(r0, r1));
      }
    }
  }
  for (; x < Count; ++x) HorizontalPixelPlain(p, ax, x, h);
}

void HorizontalAVX2(const int16_t* p, const FixedAxis& ax, const int32_t* wide, int Count, int16_t* h) {
  switch (ax.K) {
    case 2: HorizontalAVX2K<2>(p, ax, wide, Count, h); break;
    case 4: HorizontalAVX2K<4>(p, ax, wide, Count, h); break;
    case 6: HorizontalAVX2K<6>(p, ax, wide, Count, h); break;
    case 8: HorizontalAVX2K<8>(p, ax, wide, Count, h); break;
    default: HorizontalAVX2K<0>(p, ax, wide, Count, h); break;
  }
}

// The vertical sums of eight pixels: acc[0] holds pixels 0 and 2, acc[1]
// 1 and 3, acc[2] 4 and 6, acc[3] 5 and 7.
template <int K>
__attribute__((target("avx2"))) inline void VerticalSums8(const int16_t* const* rows, const int32_t* pairs, int n,
                                                          int x, __m256i acc[4], int32_t extra = 0) {
  const int taps = K > 0 ? K : n;
  const __m256i start = _mm256_set1_epi32(Bias * One + extra);
  acc[0] = acc[1] = acc[2] = acc[3] = start;
  for (int k = 0; k < taps; k += 2) {
    const int16_t* a = rows[k] + 4 * x;
    const int16_t* b = rows[k + 1] + 4 * x;
    const __m256i w = _mm256_set1_epi32(pairs[k / 2]);
    const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 16));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 16));
    acc[0] = _mm256_add_epi32(acc[0], _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), w));
    acc[1] = _mm256_add_epi32(acc[1], _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), w));
    acc[2] = _mm256_add_epi32(acc[2], _mm256_madd_epi16(_mm256_unpacklo_epi16(a1, b1), w));
    acc[3] = _mm256_add_epi32(acc[3], _mm256_madd_epi16(_mm256_unpackhi_epi16(a1, b1), w));
  }
}

// Two pixels' sums times their (doubled) multipliers, truncated.
__attribute__((target("avx2"))) inline __m256i Scale2(__m256 f, __m256 m) {
  return _mm256_cvttps_epi32(_mm256_mul_ps(f, m));
}

// Eight pixels' doubled channel values halved with rounding up ((m + 1) >> 1,
// an average with 0) and put back in order.
__attribute__((target("avx2"))) inline __m256i Pack8(__m256i c0, __m256i c1, __m256i c2, __m256i c3) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i h01 = _mm256_avg_epu16(_mm256_packs_epi32(c0, c1), zero);
  const __m256i h23 = _mm256_avg_epu16(_mm256_packs_epi32(c2, c3), zero);
  // The saturating pack clamps to 255 like the plain code's min.
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(h01, h23), _MM_SHUFFLE(3, 1, 2, 0));
}

__attribute__((target("avx2"))) inline __m256i Unpremultiply8(const __m256i acc[4]) {
  const __m256 f0 = _mm256_cvtepi32_ps(acc[0]), f1 = _mm256_cvtepi32_ps(acc[1]);
  const __m256 f2 = _mm256_cvtepi32_ps(acc[2]), f3 = _mm256_cvtepi32_ps(acc[3]);
  // The eight alpha sums in one register: [a0 a1 a4 a5 | a2 a3 a6 a7].
  const __m256 t01 = _mm256_shuffle_ps(f0, f1, _MM_SHUFFLE(3, 3, 3, 3));
  const __m256 t23 = _mm256_shuffle_ps(f2, f3, _MM_SHUFFLE(3, 3, 3, 3));
  const __m256 al = _mm256_shuffle_ps(t01, t23, _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 as = _mm256_set1_ps(AlphaScale2);
  if (_mm256_movemask_ps(_mm256_cmp_ps(al, _mm256_set1_ps(float(FullV)), _CMP_EQ_OQ)) == 0xFF) {
    // All opaque: 510 / FullV is what the division would give.
    const __m256 m = _mm256_blend_ps(_mm256_set1_ps(510.0f / float(FullV)), as, 0x88);
    return Pack8(Scale2(f0, m), Scale2(f1, m), Scale2(f2, m), Scale2(f3, m));
  }
  const __m256 seen = _mm256_cmp_ps(al, _mm256_set1_ps(float(ClearV)), _CMP_GT_OQ);
  if (_mm256_movemask_ps(seen) == 0) return _mm256_setzero_si256();
  const __m256 r = _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(510.0f), _mm256_max_ps(al, _mm256_set1_ps(1.0f))), seen);
  // Each pixel's multiplier on its colour lanes, the alpha scale on its
  // alpha lane: lo = [r0 A r1 A | r2 A r3 A], hi = [r4 A r5 A | r6 A r7 A].
  const __m256 lo = _mm256_unpacklo_ps(r, as), hi = _mm256_unpackhi_ps(r, as);
  return Pack8(Scale2(f0, _mm256_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 0, 0))),
               Scale2(f1, _mm256_shuffle_ps(lo, lo, _MM_SHUFFLE(3, 2, 2, 2))),
               Scale2(f2, _mm256_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 0, 0))),
               Scale2(f3, _mm256_shuffle_ps(hi, hi, _MM_SHUFFLE(3, 2, 2, 2))));
}

template <int KK>
__attribute__((target("avx2"))) void VerticalAVX2K(const int16_t* const* rows, const int32_t* pairs, int K, int Count,
                                                   TColor32* out) {
  int x = 0;
  __m256i acc[4];
  for (; x + 8 <= Count; x += 8) {
    VerticalSums8<KK>(rows, pairs, K, x, acc);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Unpremultiply8(acc));
  }
  for (; x < Count; ++x) VerticalPixelPlain(rows, pairs, K, x, out);
}

// Rows whose every weighted pixel is opaque: the sums start with the
// rounding term, and the division by 255 * 16384 is a shift and a high
// multiplication on 16-bit lanes.
template <int KK>
__attribute__((target("avx2"))) void VerticalOpaqueAVX2K(const int16_t* const* rows, const int32_t* pairs, int K,
                                                         int Count, TColor32* out) {
  int x = 0;
  __m256i acc[4];
  const __m256i div255 = _mm256_set1_epi16(int16_t(Div255Mul));
  for (; x + 8 <= Count; x += 8) {
    VerticalSums8<KK>(rows, pairs, K, x, acc, OpaqueRound);
    // y <= 65152 fits unsigned 16 bits: [0 1 | 2 3] and [4 5 | 6 7].
    const __m256i y01 = _mm256_packus_epi32(_mm256_srli_epi32(acc[0], WeightBits), _mm256_srli_epi32(acc[1], WeightBits));
    const __m256i y23 = _mm256_packus_epi32(_mm256_srli_epi32(acc[2], WeightBits), _mm256_srli_epi32(acc[3], WeightBits));
    const __m256i c01 = _mm256_srli_epi16(_mm256_mulhi_epu16(y01, div255), 7);
    const __m256i c23 = _mm256_srli_epi16(_mm256_mulhi_epu16(y23, div255), 7);
    const __m256i v = _mm256_permute4x64_epi64(_mm256_packus_epi16(c01, c23), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), v);
  }
  for (; x < Count; ++x) VerticalOpaquePixelPlain(rows, pairs, K, x, out);
}

void VerticalAVX2(const int16_t* const* rows, const int32_t* pairs, int K, int Count, TColor32* out) {
  switch (K) {
    case 2: VerticalAVX2K<2>(rows, pairs, K, Count, out); break;
    case 4: VerticalAVX2K<4>(rows, pairs, K, Count, out); break;
    default: VerticalAVX2K<0>(rows, pairs, K, Count, out); break;
  }
}

void VerticalOpaqueAVX2(const int16_t* const* rows, const int32_t* pairs, int K, int Count, TColor32* out) {
  switch (K) {
    case 2: VerticalOpaqueAVX2K<2>(rows, pairs, K, Count, out); break;
    case 4: VerticalOpaqueAVX2K<4>(rows, pairs, K, Count, out); break;
    default: VerticalOpaqueAVX2K<0>(rows, pairs, K, Count, out); break;
  }
}

#else
bool HasAVX2() { return false; }
#endif

struct Kernels {
  bool (*Premultiply)(const TColor32*, int, int16_t*, const TColor32*);
  void (*Horizontal)(const int16_t*, const FixedAxis&, const int32_t*, int, int16_t*);
  void (*Vertical)(const int16_t* const*, const int32_t*, int, int, TColor32*);
  void (*VerticalOpaque)(const int16_t* const*, const int32_t*, int, int, TColor32*);
  bool Wide;  // Horizontal wants the widened weights
};

Kernels PickKernels(TResampleIsa Isa) {
#if YX_RESAMPLE_X86
  if ((Isa == TResampleIsa::Auto || Isa == TResampleIsa::AVX2) && HasAVX2())
    return {PremultiplyAVX2, HorizontalAVX2, VerticalAVX2, VerticalOpaqueAVX2, true};
#endif
  (void)Isa;
  return {PremultiplyPlain, HorizontalPlain, VerticalPlain, VerticalOpaquePlain, false};
}

// Each pixel's weight pairs four times over, two pixels side by side: per
// two pixels x, x + 1 and pair j, eight values [x's j x4, (x+1)'s j x4].
void Widen(const FixedAxis& ax, int Count, std::vector<int32_t>& wide) {
  const size_t pairs = size_t(ax.K / 2);
  wide.resize(size_t(Count) * pairs * 4);
  for (int x = 0; x + 1 < Count; x += 2)
    for (size_t j = 0; j < pairs; ++j)
      for (int h = 0; h < 2; ++h) {
        const int32_t v = ax.Pair[size_t(x + h) * pairs + j];
        int32_t* o = &wide[(size_t(x) * pairs + j * 2 + size_t(h)) * 4];
        o[0] = o[1] = o[2] = o[3] = v;
      }
}

// Buffers kept between calls on a thread: skins stretch many small pieces.
// A call made while they are in use (a custom combine that draws) gets its own.
struct Scratch {
  std::vector<int16_t> P, H, Zero;
  std::vector<int32_t> Wide;
  std::vector<TColor32> Out;
  std::vector<int> Slot, SlotRow, SlotStamp;
  std::vector<uint8_t> SlotOpaque;
  std::vector<const int16_t*> Rows;
  bool Busy = false;
};

}  // namespace

bool ResampleIsaSupported(TResampleIsa Isa) {
  switch (Isa) {
    case TResampleIsa::Auto:
    case TResampleIsa::Plain: return true;
    case TResampleIsa::AVX2: return HasAVX2();
  }
  return false;
}

void TentResampleFixed(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                       const TRect& SrcRect, TPixelAccessMode Mode, int MaxTaps, TResampleIsa Isa) {
  if (Dst.Empty() || Src.Empty() || DstRect.IsEmpty() || SrcRect.IsEmpty()) return;
  TRect clip, d, inside;
  if (!IntersectRect(clip, DstClip, Dst.BoundsRect()) || !IntersectRect(d, DstRect, clip)) return;
  // A source rectangle wholly off the picture has nothing to sample.
  if (!IntersectRect(inside, SrcRect, Src.BoundsRect())) return;
  const Kernels kern = PickKernels(Isa);
  const int w = d.Width(), h = d.Height();

  const TTaps tx = TentTaps(DstRect.Width(), d.Left - DstRect.Left, d.Right - DstRect.Left, SrcRect.Left,
                            SrcRect.Width(), Src.Width(), Mode, MaxTaps);
  const TTaps ty = TentTaps(DstRect.Height(), d.Top - DstRect.Top, d.Bottom - DstRect.Top, SrcRect.Top,
                            SrcRect.Height(), Src.Height(), Mode, MaxTaps);
  // Source columns and rows the visible part reads.
  int cmin = INT_MAX, cmax = -1, rmin = INT_MAX, rmax = -1;
  for (int c : tx.Index)
    if (c >= 0) { cmin = std::min(cmin, c); cmax = std::max(cmax, c); }
  for (int r : ty.Index)
    if (r >= 0) { rmin = std::min(rmin, r); rmax = std::max(rmax, r); }
  if (cmax < 0) { cmin = 0; cmax = -1; }
  if (rmax < 0) { rmin = 0; rmax = -1; }
  const int span = cmax - cmin + 1;
  const FixedAxis ax = Quantise(tx, w, cmin, span);
  const FixedAxis ay = Quantise(ty, h, 0, -1);

  thread_local Scratch shared;
  Scratch own;
  Scratch& s = shared.Busy ? own : shared;
  s.Busy = true;
  struct Release {
    Scratch& S;
    ~Release() { S.Busy = false; }
  } release{s};

  if (kern.Wide) Widen(ax, w, s.Wide);
  const size_t rowLen = size_t(w) * 4;
  // Converted source row: transparent column, span columns, K transparent columns.
  s.P.assign(size_t(span + 1 + ax.K) * 4, int16_t(-Bias));
  s.Zero.assign(rowLen, int16_t(-Bias));
  // Rows of horizontal results: enough that one destination row's rows all
  // fit, plus room to keep the next row's while the window slides.
  const int slots = ay.K + 2;
  s.H.resize(size_t(slots) * rowLen);
  s.SlotRow.assign(size_t(slots), -1);
  s.SlotStamp.assign(size_t(slots), -1);
  s.SlotOpaque.assign(size_t(slots), 0);
  s.Slot.assign(size_t(rmax - rmin + 1), -1);
  s.Rows.resize(size_t(ay.K));
  const bool direct = Src.DrawMode() == dmOpaque;
  if (!direct) s.Out.resize(size_t(w));
  int next = 0;

  for (int y = 0; y < h; ++y) {
    const int32_t* idx = &ay.Index[size_t(y) * size_t(ay.K)];
    const int32_t* pairs = &ay.Pair[size_t(y) * size_t(ay.K / 2)];
    // Rows already there are marked first so that none of them is reused
    // for another row of the same destination row.
    for (int k = 0; k < ay.K; ++k)
      if (idx[k] >= 0 && s.Slot[size_t(idx[k] - rmin)] >= 0) s.SlotStamp[size_t(s.Slot[size_t(idx[k] - rmin)])] = y;
    bool opaque = true;
    for (int k = 0; k < ay.K; ++k) {
      const int r = idx[k];
      const bool weighted = (k % 2 ? PairHi(pairs[k / 2]) : PairLo(pairs[k / 2])) != 0;
      if (r < 0) {
        s.Rows[size_t(k)] = s.Zero.data();
        opaque = opaque && !weighted;
        continue;
      }
      int& slot = s.Slot[size_t(r - rmin)];
      if (slot < 0) {
        // The oldest slot that this destination row does not read.
        while (s.SlotStamp[size_t(next)] == y) next = (next + 1) % slots;
        slot = next;
        next = (next + 1) % slots;
        if (s.SlotRow[size_t(slot)] >= 0) s.Slot[size_t(s.SlotRow[size_t(slot)] - rmin)] = -1;
        s.SlotRow[size_t(slot)] = r;
        s.SlotStamp[size_t(slot)] = y;
        // Rows are mostly read in order.
        const TColor32* nextRow = r < rmax ? Src.ScanLine(r + 1) + cmin : nullptr;
        const bool rowOpaque = kern.Premultiply(Src.ScanLine(r) + cmin, span, s.P.data() + 4, nextRow);
        s.SlotOpaque[size_t(slot)] = rowOpaque && !ax.ReadsClear;
        kern.Horizontal(s.P.data(), ax, s.Wide.data(), w, &s.H[size_t(slot) * rowLen]);
      }
      s.Rows[size_t(k)] = &s.H[size_t(slot) * rowLen];
      opaque = opaque && (s.SlotOpaque[size_t(slot)] || !weighted);
    }
    TColor32* out = direct ? Dst.PixelPtr(d.Left, d.Top + y) : s.Out.data();
    (opaque ? kern.VerticalOpaque : kern.Vertical)(s.Rows.data(), pairs, ay.K, w, out);
    if (!direct) CombineRow(Src, out, Dst.PixelPtr(d.Left, d.Top + y), w);
  }
}

}  // namespace yx::resampling
