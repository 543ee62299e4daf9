// The hot blending loops. SSE2 is part of every x86-64 CPU, so the vector
// path needs no run-time check there; other machines use the scalar code.
// Both compute exactly the same correctly rounded result.
#include "platform/gfx/Blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace yx {

#if defined(__SSE2__)
namespace {

// Blends two pixels held as 16-bit lanes: (f*a + b*(255-a) + 128) / 255,
// correctly rounded, with f's alpha lane already set to 255.
inline __m128i Blend16(__m128i f, __m128i b, __m128i a) {
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(f, a), _mm_mullo_epi16(b, _mm_sub_epi16(c255, a)));
  t = _mm_add_epi16(t, c128);
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Broadcasts the alpha lane (lane 3 of each pixel) across the pixel's lanes.
inline __m128i AlphaLanes(__m128i p16) {
  p16 = _mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i Div255Lanes(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels: F over B with per-pixel alpha taken from F (scaled by M
// when Scaled is set).
template <bool Scaled>
inline __m128i Blend4(__m128i f, __m128i b, __m128i m16) {
  const __m128i zero = _mm_setzero_si128(), amask = _mm_set1_epi32(int(0xFF000000u));
  __m128i fo = _mm_or_si128(f, amask);
  __m128i flo = _mm_unpacklo_epi8(f, zero), fhi = _mm_unpackhi_epi8(f, zero);
  __m128i alo = AlphaLanes(flo), ahi = AlphaLanes(fhi);
  if constexpr (Scaled) {
    alo = Div255Lanes(_mm_mullo_epi16(alo, m16));
    ahi = Div255Lanes(_mm_mullo_epi16(ahi, m16));
  }
  __m128i rlo = Blend16(_mm_unpacklo_epi8(fo, zero), _mm_unpacklo_epi8(b, zero), alo);
  __m128i rhi = Blend16(_mm_unpackhi_epi8(fo, zero), _mm_unpackhi_epi8(b, zero), ahi);
  return _mm_packus_epi16(rlo, rhi);
}

}  // namespace

static void BlendLine_SSE2(const TColor32* Src, TColor32* Dst, int Count) {
  const __m128i amask = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    __m128i fa = _mm_and_si128(f, amask);
    // Whole groups of opaque or transparent pixels are common in pictures.
    int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(fa, amask));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), f);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(fa, zero)) == 0xFFFF) continue;
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), Blend4<false>(f, b, zero));
  }
  for (; i < Count; ++i) Dst[i] = BlendReg(Src[i], Dst[i]);
}

static void BlendLineEx_SSE2(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  const __m128i m16 = _mm_set1_epi16(short(M)), amask = _mm_set1_epi32(int(0xFF000000u)),
                zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(f, amask), zero)) == 0xFFFF) continue;
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), Blend4<true>(f, b, m16));
  }
  for (; i < Count; ++i) Dst[i] = BlendRegEx(Src[i], Dst[i], M);
}

// The same loops eight pixels at a time where the CPU has AVX2. The 256-bit
// unpack and pack instructions work per 128-bit half, so the lane order
// matches the SSE2 version exactly.
namespace {

__attribute__((target("avx2"))) inline __m256i Blend16x(__m256i f, __m256i b, __m256i a) {
  const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(f, a), _mm256_mullo_epi16(b, _mm256_sub_epi16(c255, a)));
  t = _mm256_add_epi16(t, c128);
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i AlphaLanesx(__m256i p16) {
  p16 = _mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_shufflehi_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
}

template <bool Scaled>
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i f, __m256i b, __m256i m16) {
  const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(int(0xFF000000u));
  __m256i fo = _mm256_or_si256(f, amask);
  __m256i alo = AlphaLanesx(_mm256_unpacklo_epi8(f, zero)), ahi = AlphaLanesx(_mm256_unpackhi_epi8(f, zero));
  if constexpr (Scaled) {
    const __m256i c128 = _mm256_set1_epi16(128);
    alo = _mm256_add_epi16(_mm256_mullo_epi16(alo, m16), c128);
    alo = _mm256_srli_epi16(_mm256_add_epi16(alo, _mm256_srli_epi16(alo, 8)), 8);
    ahi = _mm256_add_epi16(_mm256_mullo_epi16(ahi, m16), c128);
    ahi = _mm256_srli_epi16(_mm256_add_epi16(ahi, _mm256_srli_epi16(ahi, 8)), 8);
  }
  __m256i rlo = Blend16x(_mm256_unpacklo_epi8(fo, zero), _mm256_unpacklo_epi8(b, zero), alo);
  __m256i rhi = Blend16x(_mm256_unpackhi_epi8(fo, zero), _mm256_unpackhi_epi8(b, zero), ahi);
  return _mm256_packus_epi16(rlo, rhi);
}

template <bool Scaled>
__attribute__((target("avx2"))) void BlendLine_AVX2(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  const __m256i amask = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
  const __m256i m16 = _mm256_set1_epi16(short(M));
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
    __m256i fa = _mm256_and_si256(f, amask);
    if (!Scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(fa, amask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), f);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(fa, zero)) == -1) continue;
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), Blend8<Scaled>(f, b, m16));
  }
  for (; i < Count; ++i) Dst[i] = Scaled ? BlendRegEx(Src[i], Dst[i], M) : BlendReg(Src[i], Dst[i]);
}

bool HasAVX2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

bool BlendUsesAVX2() { return HasAVX2(); }

void BlendLine(const TColor32* Src, TColor32* Dst, int Count) {
  if (HasAVX2()) BlendLine_AVX2<false>(Src, Dst, Count, 255);
  else BlendLine_SSE2(Src, Dst, Count);
}

void BlendLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  if (M >= 255) { BlendLine(Src, Dst, Count); return; }
  if (M == 0) return;
  if (HasAVX2()) BlendLine_AVX2<true>(Src, Dst, Count, M);
  else BlendLineEx_SSE2(Src, Dst, Count, M);
}

void BlendLine_SSE2Only(const TColor32* Src, TColor32* Dst, int Count) { BlendLine_SSE2(Src, Dst, Count); }
void BlendLineEx_SSE2Only(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  if (M >= 255) BlendLine_SSE2(Src, Dst, Count);
  else if (M > 0) BlendLineEx_SSE2(Src, Dst, Count, M);
}

namespace {

// A constant colour over Count pixels at the colour's own alpha Ca (1..254),
// four pixels per step.
void BlendSolid_SSE2(TColor32 Color, uint32_t Ca, TColor32* Dst, int Count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i fo16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(Color | 0xFF000000u)), zero);
  const __m128i a16 = _mm_set1_epi16(short(Ca));
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    __m128i lo = Blend16(fo16, _mm_unpacklo_epi8(b, zero), a16);
    __m128i hi = Blend16(fo16, _mm_unpackhi_epi8(b, zero), a16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < Count; ++i) Dst[i] = BlendReg(Color, Dst[i]);
}

// The same eight pixels at a time.
__attribute__((target("avx2"))) void BlendSolid_AVX2(TColor32 Color, uint32_t Ca, TColor32* Dst, int Count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i fo16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(Color | 0xFF000000u)), zero);
  const __m256i a16 = _mm256_set1_epi16(short(Ca));
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
    __m256i lo = Blend16x(fo16, _mm256_unpacklo_epi8(b, zero), a16);
    __m256i hi = Blend16x(fo16, _mm256_unpackhi_epi8(b, zero), a16);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), _mm256_packus_epi16(lo, hi));
  }
  if (i < Count) BlendSolid_SSE2(Color, Ca, Dst + i, Count - i);
}

// Four pixels of a colour (alpha lanes of Fo16 at 255) at alpha Ca16 scaled
// by the four coverage bytes C4.
inline __m128i BlendCoverage4(__m128i Fo16, __m128i Ca16, uint32_t C4, __m128i B) {
  const __m128i zero = _mm_setzero_si128();
  // Coverage bytes widened and repeated over the four lanes of their pixel.
  __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(C4)), zero);
  __m128i c2 = _mm_unpacklo_epi16(c16, c16);
  __m128i alo = Div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi32(c2, c2), Ca16));
  __m128i ahi = Div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi32(c2, c2), Ca16));
  __m128i lo = Blend16(Fo16, _mm_unpacklo_epi8(B, zero), alo);
  __m128i hi = Blend16(Fo16, _mm_unpackhi_epi8(B, zero), ahi);
  return _mm_packus_epi16(lo, hi);
}

// A colour over Count pixels at its alpha Ca (1..255) scaled by the coverage
// values, four pixels per step, then a pair and a single pixel. Glyph rows
// are short and mostly empty or fully covered at their edges, so whole groups
// of either are settled without arithmetic.
void BlendCoverage_SSE2(TColor32 Color, uint32_t Ca, const uint8_t* Coverage, TColor32* Dst, int Count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i fo16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(Color | 0xFF000000u)), zero);
  const __m128i ca16 = _mm_set1_epi16(short(Ca));
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    uint32_t c4;
    std::memcpy(&c4, Coverage + i, 4);
    if (c4 == 0) continue;
    if (c4 == 0xFFFFFFFFu && Ca == 255) {
      Dst[i] = Dst[i + 1] = Dst[i + 2] = Dst[i + 3] = Color;
      continue;
    }
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), BlendCoverage4(fo16, ca16, c4, b));
  }
  // The rest a pair and a single pixel at a time.
  for (; i + 2 <= Count; i += 2) {
    uint32_t c0 = Coverage[i], c1 = Coverage[i + 1];
    if ((c0 | c1) == 0) continue;
    if (c0 == 255 && c1 == 255 && Ca == 255) {
      Dst[i] = Dst[i + 1] = Color;
      continue;
    }
    __m128i cov = _mm_set_epi16(short(c1), short(c1), short(c1), short(c1), short(c0), short(c0), short(c0),
                                short(c0));
    __m128i a16 = Div255Lanes(_mm_mullo_epi16(cov, ca16));
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Dst + i));
    __m128i r = Blend16(fo16, _mm_unpacklo_epi8(b, zero), a16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Dst + i), _mm_packus_epi16(r, zero));
  }
  if (i < Count) {
    uint32_t m = Coverage[i];
    if (m) Dst[i] = BlendReg((Color & 0x00FFFFFFu) | (Div255(Ca * m) << 24), Dst[i]);
  }
}

void BlendColorSpanVector(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, bool Wide) {
  const uint32_t ca = Color >> 24;
  if (ca == 0 || Count <= 0) return;
  if (Coverage) {
    BlendCoverage_SSE2(Color, ca, Coverage, Dst, Count);
  } else if (ca == 255) {
    for (int i = 0; i < Count; ++i) Dst[i] = Color;
  } else if (Wide) {
    BlendSolid_AVX2(Color, ca, Dst, Count);
  } else {
    BlendSolid_SSE2(Color, ca, Dst, Count);
  }
}

}  // namespace

void BlendColorSpan(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, TCombineMode Mode) {
  if (Mode == cmMerge) { BlendColorSpan_Scalar(Color, Coverage, Dst, Count, Mode); return; }
  BlendColorSpanVector(Color, Coverage, Dst, Count, HasAVX2());
}

void BlendColorSpan_SSE2Only(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, TCombineMode Mode) {
  if (Mode == cmMerge) { BlendColorSpan_Scalar(Color, Coverage, Dst, Count, Mode); return; }
  BlendColorSpanVector(Color, Coverage, Dst, Count, false);
}

#else

bool BlendUsesAVX2() { return false; }
void BlendLine_SSE2Only(const TColor32* Src, TColor32* Dst, int Count) { BlendLine_Scalar(Src, Dst, Count); }
void BlendLineEx_SSE2Only(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  BlendLineEx_Scalar(Src, Dst, Count, M);
}
void BlendLine(const TColor32* Src, TColor32* Dst, int Count) { BlendLine_Scalar(Src, Dst, Count); }
void BlendLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  BlendLineEx_Scalar(Src, Dst, Count, M);
}
void BlendColorSpan(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, TCombineMode Mode) {
  BlendColorSpan_Scalar(Color, Coverage, Dst, Count, Mode);
}
void BlendColorSpan_SSE2Only(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, TCombineMode Mode) {
  BlendColorSpan_Scalar(Color, Coverage, Dst, Count, Mode);
}

#endif

}  // namespace yx
