#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define YX_TRANSFORM_X86 1
#endif

#include "platform/gfx/Resamplers.h"

namespace yx {

TAffineTransformation::TAffineTransformation() { Clear(); }

void TAffineTransformation::Clear() {
  std::memset(FMatrix, 0, sizeof FMatrix);
  FMatrix[0][0] = FMatrix[1][1] = FMatrix[2][2] = 1;
}

void TAffineTransformation::SetMatrix(const TFloatMatrix& M) { std::memcpy(FMatrix, M, sizeof FMatrix); }

void TAffineTransformation::Multiply(const TFloatMatrix& M) {
  // Column-vector form: p' = A p with A[row][col] = FMatrix[col][row].
  // Applying M after FMatrix gives A' = Ma * A.
  TFloatMatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += M[k][j] * FMatrix[i][k];
      r[i][j] = s;
    }
  std::memcpy(FMatrix, r, sizeof r);
}

void TAffineTransformation::Translate(double Dx, double Dy) {
  TFloatMatrix m = {{1, 0, 0}, {0, 1, 0}, {Dx, Dy, 1}};
  Multiply(m);
}

void TAffineTransformation::Scale(double Sx, double Sy) {
  TFloatMatrix m = {{Sx, 0, 0}, {0, Sy, 0}, {0, 0, 1}};
  Multiply(m);
}

void TAffineTransformation::Rotate(double Alpha) { Rotate(0, 0, Alpha); }

void TAffineTransformation::Rotate(double Cx, double Cy, double Alpha) {
  if (Cx != 0 || Cy != 0) Translate(-Cx, -Cy);
  double a = Alpha * M_PI / 180, s = std::sin(a), c = std::cos(a);
  TFloatMatrix m = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  Multiply(m);
  if (Cx != 0 || Cy != 0) Translate(Cx, Cy);
}

void TAffineTransformation::Skew(double Fx, double Fy) {
  TFloatMatrix m = {{1, Fy, 0}, {Fx, 1, 0}, {0, 0, 1}};
  Multiply(m);
}

TFloatPoint TAffineTransformation::Transform(const TFloatPoint& P) const {
  return {TFloat(FMatrix[0][0] * P.X + FMatrix[1][0] * P.Y + FMatrix[2][0]),
          TFloat(FMatrix[0][1] * P.X + FMatrix[1][1] * P.Y + FMatrix[2][1])};
}

bool TAffineTransformation::IsSingular() const {
  double det = FMatrix[0][0] * FMatrix[1][1] - FMatrix[1][0] * FMatrix[0][1];
  return std::fabs(det) < 1e-12 || !std::isfinite(det);
}

TFloatPoint TAffineTransformation::ReverseTransform(const TFloatPoint& P) const {
  double a = FMatrix[0][0], b = FMatrix[1][0], c = FMatrix[0][1], d = FMatrix[1][1];
  double det = a * d - b * c;
  if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return P;
  double x = P.X - FMatrix[2][0], y = P.Y - FMatrix[2][1];
  return {TFloat((d * x - b * y) / det), TFloat((-c * x + a * y) / det)};
}

TFloatRect TAffineTransformation::GetTransformedBounds() const { return GetTransformedBounds(SrcRect); }

TFloatRect TAffineTransformation::GetTransformedBounds(const TFloatRect& R) const {
  TFloatPoint p[4] = {Transform({R.Left, R.Top}), Transform({R.Right, R.Top}), Transform({R.Right, R.Bottom}),
                      Transform({R.Left, R.Bottom})};
  TFloatRect b{p[0].X, p[0].Y, p[0].X, p[0].Y};
  for (auto& q : p) {
    b.Left = std::min(b.Left, q.X);
    b.Top = std::min(b.Top, q.Y);
    b.Right = std::max(b.Right, q.X);
    b.Bottom = std::max(b.Bottom, q.Y);
  }
  return b;
}

namespace {

// What the general and the quick path share: the destination pixels that may
// be touched, the source area and the reverse mapping.
struct TSetup {
  TRect D;                       // destination area to scan
  double L, Tp, R, B;            // the source area, grown by the edge fade
  double Ia, Ib, Ic, Id, Tx, Ty;  // destination -> source
};

bool Prepare(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip,
             TSetup& S) {
  if (Src.Empty() || Dst.Empty() || T.IsSingular()) return false;
  if (Src.DrawMode() == dmBlend && Src.MasterAlpha() == 0) return false;
  // The source area: SrcRect clipped to the picture (an empty SrcRect means all of it).
  TFloatRect sr = T.SrcRect;
  if (sr.IsEmpty()) sr = FloatRect(Src.BoundsRect());
  sr.Left = std::max(sr.Left, 0.0f);
  sr.Top = std::max(sr.Top, 0.0f);
  sr.Right = std::min(sr.Right, TFloat(Src.Width()));
  sr.Bottom = std::min(sr.Bottom, TFloat(Src.Height()));
  if (sr.IsEmpty()) return false;
  const TCustomResampler& rs = *Src.Resampler();
  // A transparent edge lets the fade half a pixel beyond the area show.
  float grow = rs.PixelAccessMode == pamTransparentEdge ? 0.5f : 0.0f;
  S.L = sr.Left - grow;
  S.Tp = sr.Top - grow;
  S.R = sr.Right + grow;
  S.B = sr.Bottom + grow;

  TFloatRect db = T.GetTransformedBounds(sr);
  TRect clip;
  if (!IntersectRect(clip, DstClip, Dst.BoundsRect())) return false;
  TRect area(int(std::floor(db.Left - 1)), int(std::floor(db.Top - 1)), int(std::ceil(db.Right + 1)),
             int(std::ceil(db.Bottom + 1)));
  if (!std::isfinite(db.Left) || !std::isfinite(db.Right) || !std::isfinite(db.Top) || !std::isfinite(db.Bottom))
    return false;
  if (!IntersectRect(S.D, area, clip)) return false;
  const TFloatMatrix& m = T.Matrix();
  double det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  S.Ia = m[1][1] / det;
  S.Ib = -m[1][0] / det;
  S.Ic = -m[0][1] / det;
  S.Id = m[0][0] / det;
  S.Tx = m[2][0];
  S.Ty = m[2][1];
  return true;
}

// Sample points that land within rounding noise of a pixel boundary are
// snapped onto it so that exact scales and quarter turns pick the same
// pixels as a plain stretch.
inline double Snap(double v) {
  double r = std::nearbyint(v);
  return std::fabs(v - r) < 1e-7 ? r : v;
}

void PerPixel(TBitmap32& Dst, const TBitmap32& Src, const TSetup& S) {
  const TCustomResampler& rs = *Src.Resampler();
  const TRect& d = S.D;
  std::vector<TColor32> row(size_t(d.Width()));
  for (int y = d.Top; y < d.Bottom; ++y) {
    int first = -1, last = -1;
    double py = y + 0.5 - S.Ty;
    for (int x = d.Left; x < d.Right; ++x) {
      double px = x + 0.5 - S.Tx;
      double ux = Snap(S.Ia * px + S.Ib * py), uy = Snap(S.Ic * px + S.Id * py);
      if (ux < S.L || ux >= S.R || uy < S.Tp || uy >= S.B) {
        if (first >= 0 && last < 0) last = x;
        continue;
      }
      if (last >= 0) break;  // the inside of a convex area is one interval
      if (first < 0) first = x;
      row[size_t(x - d.Left)] = rs.GetSampleFloat(Src, float(ux - 0.5), float(uy - 0.5));
    }
    if (first < 0) continue;
    if (last < 0) last = d.Right;
    CombineRow(Src, row.data() + (first - d.Left), Dst.PixelPtr(first, y), last - first);
  }
}

// --- scale and translate
//
// Without rotation or skew the source column of a destination pixel depends
// only on its column and the source row only on its row: both are worked
// out once per column and once per row with the very expressions the
// general path evaluates per pixel (the other axis's term there is a zero),
// so every sample reads the same source pixels with the same weights.

enum class TSampler { None, Nearest, Linear };

TSampler SamplerOf(const TCustomResampler& R) {
  // Only these exact classes: a subclass may sample differently.
  const std::type_info& t = typeid(R);
  if (t == typeid(TNearestResampler)) return TSampler::Nearest;
  if (t == typeid(TLinearResampler) || t == typeid(TDraftResampler)) return TSampler::Linear;
  return TSampler::None;
}

bool ScalesOnly(const TAffineTransformation& T) { return T.Matrix()[1][0] == 0 && T.Matrix()[0][1] == 0; }

// The index GetPixel reads for coordinate V along an axis of Len pixels;
// -1 for the transparent outside.
inline int AxisIndex(int V, int Len, TPixelAccessMode Mode) {
  if (V >= 0 && V < Len) return V;
  switch (Mode) {
    case pamWrap:
      V %= Len;
      return V < 0 ? V + Len : V;
    case pamTransparentEdge: return -1;
    default: return std::clamp(V, 0, Len - 1);
  }
}

// One axis: the source coordinate of each destination pixel's centre and
// whether it lies inside the source area.
struct TAxis {
  std::vector<float> At;  // the sample coordinate handed to the sampler
  std::vector<uint8_t> In;
};

void BuildAxis(TAxis& A, int First, int Last, double Origin, double Factor, double Lo, double Hi) {
  const size_t n = size_t(Last - First);
  A.At.resize(n);
  A.In.resize(n);
  for (int i = First; i < Last; ++i) {
    double u = Snap(Factor * (i + 0.5 - Origin));
    bool in = !(u < Lo || u >= Hi);
    A.In[size_t(i - First)] = in;
    A.At[size_t(i - First)] = in ? float(u - 0.5) : 0.0f;
  }
}

// The columns a row draws: the first run of inside columns (the general
// path stops at the first outside column after it).
void InsideRun(const TAxis& A, int First, int& From, int& To) {
  const size_t n = A.In.size();
  size_t i = 0;
  while (i < n && !A.In[i]) ++i;
  size_t j = i;
  while (j < n && A.In[j]) ++j;
  From = First + int(i);
  To = First + int(j);
}

// Nearest: the pixel whose area holds the sample point.
inline int NearestIndex(float At, int Len, TPixelAccessMode Mode) {
  return AxisIndex(int(std::floor(At + 0.5f)), Len, Mode);
}

// Linear: the two pixels around the sample point and the weight of the
// second; Out when the transparent edge's fade is left behind.
struct TLinearTap {
  int I0, I1;
  float T, OneMinusT;
  bool Out;
};

inline TLinearTap LinearTap(float At, int Len, TPixelAccessMode Mode) {
  TLinearTap t;
  t.Out = Mode == pamTransparentEdge && (At < -0.5f || At > Len - 0.5f);
  float f = std::floor(At);
  int i0 = int(f);
  t.T = At - f;
  t.OneMinusT = 1 - t.T;
  t.I0 = AxisIndex(i0, Len, Mode);
  t.I1 = AxisIndex(i0 + 1, Len, Mode);
  if (t.Out) t.I0 = t.I1 = -1;
  return t;
}

// The linear sampler's rounding of a channel: clamped, then half away from
// zero (as lround; the difference to the truncated value is exact).
inline uint32_t LinearChannel(float v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  uint32_t t = uint32_t(v);
  return t + (v - float(t) >= 0.5f ? 1u : 0u);
}

// One pixel of the linear sampler from its four taps, summed in the
// sampler's order with its alpha weighting.
inline TColor32 LinearPixel(TColor32 C00, TColor32 C10, TColor32 C01, TColor32 C11, float Tx, float OmTx, float Ty,
                            float OmTy) {
  float a = 0, r = 0, g = 0, b = 0, w = 0;
  auto add = [&](TColor32 c, float wt) {
    float ca = float(c >> 24) * wt;
    a += ca;
    r += float((c >> 16) & 0xFF) * ca;
    g += float((c >> 8) & 0xFF) * ca;
    b += float(c & 0xFF) * ca;
    w += wt;
  };
  add(C00, OmTx * OmTy);
  add(C10, Tx * OmTy);
  add(C01, OmTx * Ty);
  add(C11, Tx * Ty);
  if (w <= 0 || a <= 0) return 0;
  return (LinearChannel(a / w) << 24) | (LinearChannel(r / a) << 16) | (LinearChannel(g / a) << 8) |
         LinearChannel(b / a);
}

// A row of linear samples: the four taps of each column already gathered,
// the column weights per column, the row weights for the whole row.
struct TLinearRow {
  const TColor32 *C00, *C10, *C01, *C11;
  const float *Tx, *OmTx;
  float Ty, OmTy;
};

void LinearRowScalar(const TLinearRow& R, TColor32* Out, int Begin, int End) {
  for (int i = Begin; i < End; ++i)
    Out[i] = LinearPixel(R.C00[i], R.C10[i], R.C01[i], R.C11[i], R.Tx[i], R.OmTx[i], R.Ty, R.OmTy);
}

#ifdef YX_TRANSFORM_X86
#define YX_AVX2 __attribute__((target("avx2")))

// The linear sampler's rounding of eight channel values.
YX_AVX2 inline __m256i LinearChannel8(__m256 v) {
  const __m256 zero = _mm256_setzero_ps();
  __m256i t = _mm256_cvttps_epi32(v);
  const __m256 frac = _mm256_sub_ps(v, _mm256_cvtepi32_ps(t));
  t = _mm256_sub_epi32(t, _mm256_castps_si256(_mm256_cmp_ps(frac, _mm256_set1_ps(0.5f), _CMP_GE_OQ)));
  t = _mm256_andnot_si256(_mm256_castps_si256(_mm256_cmp_ps(v, zero, _CMP_LE_OQ)), t);
  const __m256 high = _mm256_cmp_ps(v, _mm256_set1_ps(255.0f), _CMP_GE_OQ);
  return _mm256_blendv_epi8(t, _mm256_set1_epi32(0xFF), _mm256_castps_si256(high));
}

struct TSums8 {
  __m256 A, R, G, B, W;
};

YX_AVX2 inline void AddTap8(TSums8& S, __m256i C, __m256 Wt) {
  const __m256i ff = _mm256_set1_epi32(0xFF);
  const __m256 ca = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(C, 24)), Wt);
  S.A = _mm256_add_ps(S.A, ca);
  S.R = _mm256_add_ps(S.R, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(C, 16), ff)), ca));
  S.G = _mm256_add_ps(S.G, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(C, 8), ff)), ca));
  S.B = _mm256_add_ps(S.B, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(C, ff)), ca));
  S.W = _mm256_add_ps(S.W, Wt);
}

YX_AVX2 inline __m256i Load8(const TColor32* P) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P)); }

// Eight pixels at a time: the same single-precision operations in the same
// order (and no fused multiply-add), lane by lane, so the results are
// identical to the scalar row.
YX_AVX2 void LinearRowAVX2(const TLinearRow& R, TColor32* Out, int Begin, int End) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 ty = _mm256_set1_ps(R.Ty), omty = _mm256_set1_ps(R.OmTy);
  int i = Begin;
  for (; i + 8 <= End; i += 8) {
    const __m256 tx = _mm256_loadu_ps(R.Tx + i), omtx = _mm256_loadu_ps(R.OmTx + i);
    TSums8 s{zero, zero, zero, zero, zero};
    AddTap8(s, Load8(R.C00 + i), _mm256_mul_ps(omtx, omty));
    AddTap8(s, Load8(R.C10 + i), _mm256_mul_ps(tx, omty));
    AddTap8(s, Load8(R.C01 + i), _mm256_mul_ps(omtx, ty));
    AddTap8(s, Load8(R.C11 + i), _mm256_mul_ps(tx, ty));
    const __m256 none = _mm256_or_ps(_mm256_cmp_ps(s.W, zero, _CMP_LE_OQ), _mm256_cmp_ps(s.A, zero, _CMP_LE_OQ));
    // Lanes without alpha divide by zero here; they are cleared below.
    __m256i px = _mm256_slli_epi32(LinearChannel8(_mm256_div_ps(s.A, s.W)), 24);
    px = _mm256_or_si256(px, _mm256_slli_epi32(LinearChannel8(_mm256_div_ps(s.R, s.A)), 16));
    px = _mm256_or_si256(px, _mm256_slli_epi32(LinearChannel8(_mm256_div_ps(s.G, s.A)), 8));
    px = _mm256_or_si256(px, LinearChannel8(_mm256_div_ps(s.B, s.A)));
    px = _mm256_andnot_si256(_mm256_castps_si256(none), px);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + i), px);
  }
  LinearRowScalar(R, Out, i, End);
}

bool HasAVX2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
bool HasAVX2() { return false; }
#endif

using TLinearRowFn = void (*)(const TLinearRow&, TColor32*, int, int);

// The quick path; false when it does not apply (the caller then maps every
// pixel).
bool ScaledOnly(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TSetup& S,
                bool Vector) {
  const TCustomResampler& rs = *Src.Resampler();
  const TSampler kind = SamplerOf(rs);
  // A picture drawn onto itself would read rows it has already changed.
  if (kind == TSampler::None || !ScalesOnly(T) || &Dst == &Src) return false;
  const TRect& d = S.D;
  const TPixelAccessMode mode = rs.PixelAccessMode;
  const int sw = Src.Width(), sh = Src.Height();
  thread_local TAxis cols, rows;
  BuildAxis(cols, d.Left, d.Right, S.Tx, S.Ia, S.L, S.R);
  BuildAxis(rows, d.Top, d.Bottom, S.Ty, S.Id, S.Tp, S.B);
  int x0, x1;
  InsideRun(cols, d.Left, x0, x1);
  const int n = x1 - x0;
  if (n > 0) {
    const size_t c0 = size_t(x0 - d.Left);  // first drawn column in the axis tables
    // An opaque copy needs no row of its own: the samples go straight in.
    const bool direct = Src.DrawMode() == dmOpaque;
    thread_local std::vector<TColor32> line;
    line.resize(size_t(n));
    if (kind == TSampler::Nearest) {
      thread_local std::vector<int> at;
      at.resize(size_t(n));
      for (int i = 0; i < n; ++i) at[size_t(i)] = NearestIndex(cols.At[c0 + size_t(i)], sw, mode);
      int built = INT32_MIN;  // the source row the line holds
      const TColor32* prev = nullptr;
      for (int y = d.Top; y < d.Bottom; ++y) {
        const size_t r = size_t(y - d.Top);
        if (!rows.In[r]) continue;
        const int sy = NearestIndex(rows.At[r], sh, mode);
        TColor32* out = direct ? Dst.PixelPtr(x0, y) : line.data();
        if (sy != built || !prev) {
          if (sy < 0) {
            std::fill(out, out + n, 0u);
          } else {
            const TColor32* s = Src.ScanLine(sy);
            for (int i = 0; i < n; ++i) out[i] = at[size_t(i)] < 0 ? 0u : s[at[size_t(i)]];
          }
          built = sy;
        } else if (direct) {
          std::memcpy(out, prev, size_t(n) * sizeof(TColor32));
        }
        if (direct)
          prev = out;
        else {
          prev = line.data();
          CombineRow(Src, line.data(), Dst.PixelPtr(x0, y), n);
        }
      }
    } else {
      thread_local std::vector<TColor32> c00, c10, c01, c11;
      thread_local std::vector<float> tx, omtx;
      thread_local std::vector<int> i0, i1;
      for (auto* v : {&c00, &c10, &c01, &c11}) v->resize(size_t(n));
      tx.resize(size_t(n));
      omtx.resize(size_t(n));
      i0.resize(size_t(n));
      i1.resize(size_t(n));
      for (int i = 0; i < n; ++i) {
        const TLinearTap t = LinearTap(cols.At[c0 + size_t(i)], sw, mode);
        i0[size_t(i)] = t.I0;
        i1[size_t(i)] = t.I1;
        tx[size_t(i)] = t.T;
        omtx[size_t(i)] = t.OneMinusT;
      }
      const TLinearRowFn rowFn =
#ifdef YX_TRANSFORM_X86
          Vector && HasAVX2() ? LinearRowAVX2 :
#endif
                              LinearRowScalar;
      (void)Vector;
      // The taps of a pair of source rows, gathered once for all the
      // destination rows between them.
      int have0 = INT32_MIN, have1 = INT32_MIN;
      auto gather = [&](int sy, std::vector<TColor32>& a, std::vector<TColor32>& b) {
        if (sy < 0) {
          std::fill(a.begin(), a.end(), 0u);
          std::fill(b.begin(), b.end(), 0u);
          return;
        }
        const TColor32* s = Src.ScanLine(sy);
        for (int i = 0; i < n; ++i) {
          a[size_t(i)] = i0[size_t(i)] < 0 ? 0u : s[i0[size_t(i)]];
          b[size_t(i)] = i1[size_t(i)] < 0 ? 0u : s[i1[size_t(i)]];
        }
      };
      for (int y = d.Top; y < d.Bottom; ++y) {
        const size_t r = size_t(y - d.Top);
        if (!rows.In[r]) continue;
        const TLinearTap t = LinearTap(rows.At[r], sh, mode);
        if (t.I0 != have0) {
          if (t.I0 == have1 && t.I0 >= 0) {
            c00.swap(c01);
            c10.swap(c11);
          } else {
            gather(t.I0, c00, c10);
          }
          have0 = t.I0;
          have1 = INT32_MIN;
        }
        if (t.I1 != have1) {
          gather(t.I1, c01, c11);
          have1 = t.I1;
        }
        const TLinearRow lr{c00.data(), c10.data(), c01.data(), c11.data(), tx.data(), omtx.data(), t.T,
                            t.OneMinusT};
        if (direct) {
          rowFn(lr, Dst.PixelPtr(x0, y), 0, n);
        } else {
          rowFn(lr, line.data(), 0, n);
          CombineRow(Src, line.data(), Dst.PixelPtr(x0, y), n);
        }
      }
    }
  }
  Dst.Changed();
  return true;
}

}  // namespace

bool TransformUsesAVX2() { return HasAVX2(); }

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T) {
  Transform(Dst, Src, T, Dst.ClipRect());
}

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip) {
  TSetup s;
  if (!Prepare(Dst, Src, T, DstClip, s)) return;
  if (ScaledOnly(Dst, Src, T, s, true)) return;
  PerPixel(Dst, Src, s);
  Dst.Changed();
}

void Transform_Scalar(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip) {
  TSetup s;
  if (!Prepare(Dst, Src, T, DstClip, s)) return;
  if (ScaledOnly(Dst, Src, T, s, false)) return;
  PerPixel(Dst, Src, s);
  Dst.Changed();
}

void Transform_PerPixel(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip) {
  TSetup s;
  if (!Prepare(Dst, Src, T, DstClip, s)) return;
  PerPixel(Dst, Src, s);
  Dst.Changed();
}

}  // namespace yx
