// General lines and the fractional point of TBitmap32.
//
// Every line is walked along its major axis (x when |dx| >= |dy|, else y),
// one pixel (aliased) or one pair of pixels (anti-aliased) per major step.
// The pixels are defined by the end points alone, in absolute terms, so a
// clipped line shows exactly the pixels the unclipped line has inside the
// clip rectangle: clipping only chooses the range of major steps, it never
// restarts the walk at the clip edge.
//
// Even the variants without S stay inside the bitmap: the clip they use is
// the bitmap's bounds instead of ClipRect. That costs one range computation
// per line and turns a caller's off-by-one into a missing pixel rather than
// a write past the pixel buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/Bitmap32.h"

namespace yx {

namespace {

using i128 = __int128;

i128 FloorDiv(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
i128 CeilDiv(i128 a, i128 b) { return -FloorDiv(-a, b); }

// The line from (X1,Y1) to (X2,Y2) in major/minor terms, with the part of
// the walk (step indices First..Last) that lies inside the clip along the
// major axis.
struct TLineWalk {
  bool XMajor = true;
  int64_t M1 = 0, m1 = 0;   // start, major and minor coordinate
  int64_t aM = 0, am = 0;   // absolute major and minor extents
  int sM = 1, sm = 1;       // step directions
  int64_t Mmin = 0, Mmax = 0, mmin = 0, mmax = 0;  // clip, inclusive
  i128 First = 0, Last = -1;
};

// Sets up the walk of a non-degenerate line. Steps 0..aM are the pixels from
// the start to the end point; the end point (step aM) belongs to the walk
// only when L is true.
void SetupWalk(TLineWalk& w, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, bool L, const TRect& Clip) {
  int64_t dx = X2 - X1, dy = Y2 - Y1;
  w.XMajor = std::llabs(dx) >= std::llabs(dy);
  int64_t dM = w.XMajor ? dx : dy, dm = w.XMajor ? dy : dx;
  w.M1 = w.XMajor ? X1 : Y1;
  w.m1 = w.XMajor ? Y1 : X1;
  w.sM = dM > 0 ? 1 : -1;
  w.sm = dm >= 0 ? 1 : -1;
  w.aM = std::llabs(dM);
  w.am = std::llabs(dm);
  if (w.XMajor) {
    w.Mmin = Clip.Left; w.Mmax = int64_t(Clip.Right) - 1;
    w.mmin = Clip.Top; w.mmax = int64_t(Clip.Bottom) - 1;
  } else {
    w.Mmin = Clip.Top; w.Mmax = int64_t(Clip.Bottom) - 1;
    w.mmin = Clip.Left; w.mmax = int64_t(Clip.Right) - 1;
  }
  i128 lo = 0, hi = L ? w.aM : w.aM - 1;
  if (w.sM > 0) {
    lo = std::max<i128>(lo, w.Mmin - w.M1);
    hi = std::min<i128>(hi, w.Mmax - w.M1);
  } else {
    lo = std::max<i128>(lo, w.M1 - w.Mmax);
    hi = std::min<i128>(hi, w.M1 - w.Mmin);
  }
  w.First = lo;
  w.Last = hi;
}

// Bresenham: after i major steps the minor coordinate has moved by
// r(i) = round(i * am / aM). Exact halves go to the smaller minor
// coordinate, so a line and its reverse cover the same pixels.
template <class Plot>
void WalkAliased(int X1, int Y1, int X2, int Y2, bool L, const TRect& Clip, Plot&& plot) {
  if (Clip.IsEmpty()) return;
  if (X1 == X2 && Y1 == Y2) {
    if (L && PtInRect(Clip, {X1, Y1})) plot(X1, Y1);
    return;
  }
  TLineWalk w;
  SetupWalk(w, X1, Y1, X2, Y2, L, Clip);
  // r(i) = floor((2*i*am + c) / (2*aM)); c decides the ties.
  const int64_t twoM = 2 * w.aM, twom = 2 * w.am;
  const int64_t c = w.sm > 0 ? w.aM - 1 : w.aM;
  // Keep the minor coordinate inside the clip as well: r(i) in [a, b].
  int64_t a = w.sm > 0 ? w.mmin - w.m1 : w.m1 - w.mmax;
  int64_t b = w.sm > 0 ? w.mmax - w.m1 : w.m1 - w.mmin;
  if (b < 0) return;
  i128 lo = w.First, hi = w.Last;
  if (w.am == 0) {
    if (a > 0) return;
  } else {
    if (a > 0) lo = std::max<i128>(lo, CeilDiv(i128(twoM) * a - c, twom));
    hi = std::min<i128>(hi, CeilDiv(i128(twoM) * (b + 1) - c, twom) - 1);
  }
  if (lo > hi) return;
  i128 num = i128(twom) * lo + c;
  int64_t e = int64_t(num % twoM);
  int64_t m = w.m1 + w.sm * int64_t(num / twoM);
  int64_t M = w.M1 + w.sM * int64_t(lo);
  for (int64_t i = int64_t(lo), n = int64_t(hi); i <= n; ++i) {
    if (w.XMajor) plot(int(M), int(m));
    else plot(int(m), int(M));
    M += w.sM;
    e += twom;
    if (e >= twoM) {
      e -= twoM;
      m += w.sm;
    }
  }
}

// Wu: at every major step the exact minor coordinate lies between two
// pixels, which share the colour's alpha in proportion to the distance.
// The weights are computed in absolute terms (the upper pixel of the pair
// gets round(alpha * fraction), the lower one the rest), so the walk in
// either direction gives the same pixels, and every step spends exactly the
// colour's alpha.
template <class Plot>
void WalkAntialiased(int X1, int Y1, int X2, int Y2, bool L, const TRect& Clip, uint32_t Alpha,
                     Plot&& plot) {
  if (Clip.IsEmpty() || Alpha == 0) return;
  if (X1 == X2 && Y1 == Y2) {
    if (L && PtInRect(Clip, {X1, Y1})) plot(X1, Y1, Alpha);
    return;
  }
  TLineWalk w;
  SetupWalk(w, X1, Y1, X2, Y2, L, Clip);
  if (w.First > w.Last) return;
  // Minor offset after i steps: i*am/aM = q + rem/aM.
  i128 num = i128(w.am) * w.First;
  int64_t q = int64_t(num / w.aM), rem = int64_t(num % w.aM);
  int64_t M = w.M1 + w.sM * int64_t(w.First);
  for (int64_t i = int64_t(w.First), n = int64_t(w.Last); i <= n; ++i) {
    int64_t low, frac;  // lower pixel of the pair and the fraction (of aM) above it
    if (w.sm > 0) {
      low = w.m1 + q;
      frac = rem;
    } else if (rem == 0) {
      low = w.m1 - q;
      frac = 0;
    } else {
      low = w.m1 - q - 1;
      frac = w.aM - rem;
    }
    uint32_t hiW = uint32_t((2 * int64_t(Alpha) * frac + w.aM) / (2 * w.aM));
    uint32_t loW = Alpha - hiW;
    if (loW && low >= w.mmin && low <= w.mmax) {
      if (w.XMajor) plot(int(M), int(low), loW);
      else plot(int(low), int(M), loW);
    }
    if (hiW && low + 1 >= w.mmin && low + 1 <= w.mmax) {
      if (w.XMajor) plot(int(M), int(low + 1), hiW);
      else plot(int(low + 1), int(M), hiW);
    }
    M += w.sM;
    rem += w.am;
    if (rem >= w.aM) {
      rem -= w.aM;
      ++q;
    }
  }
}

// Anti-aliased line with fractional end points. Pixel centres sit at
// integer coordinates (pixel (x, y) covers x-0.5 .. x+0.5). The line gets
// one step for every pixel column (row, for steep lines) whose centre lies
// on it: from the start up to, but not including, the end; the end is
// included when L is true. At each step the two pixels around the line's
// exact position share the colour's alpha.
template <class Plot>
void WalkFloat(double X1, double Y1, double X2, double Y2, bool L, const TRect& Clip, uint32_t Alpha,
               Plot&& plot) {
  double dx = X2 - X1, dy = Y2 - Y1;
  bool xMajor = std::fabs(dx) >= std::fabs(dy);
  double M1 = xMajor ? X1 : Y1, M2 = xMajor ? X2 : Y2;
  double m1 = xMajor ? Y1 : X1;
  double dM = M2 - M1, dm = xMajor ? dy : dx;
  double slope = dm / dM;
  int64_t Mmin = xMajor ? Clip.Left : Clip.Top, Mmax = int64_t(xMajor ? Clip.Right : Clip.Bottom) - 1;
  int64_t mmin = xMajor ? Clip.Top : Clip.Left, mmax = int64_t(xMajor ? Clip.Bottom : Clip.Right) - 1;
  // The range of columns, in absolute coordinates, clamped to the clip
  // before any conversion to integers so huge coordinates stay harmless.
  double lo, hi;
  if (dM > 0) {
    lo = std::ceil(M1);
    hi = L ? std::floor(M2) : std::ceil(M2) - 1;
  } else {
    lo = L ? std::ceil(M2) : std::floor(M2) + 1;
    hi = std::floor(M1);
  }
  lo = std::max(lo, double(Mmin));
  hi = std::min(hi, double(Mmax));
  if (!(lo <= hi)) return;
  for (int64_t M = int64_t(lo), n = int64_t(hi); M <= n; ++M) {
    double m = m1 + (double(M) - M1) * slope;
    double fl = std::floor(m);
    if (fl > double(mmax) || fl + 1 < double(mmin)) continue;
    int64_t low = int64_t(fl);
    uint32_t hiW = uint32_t(std::lround((m - fl) * Alpha));
    if (hiW > Alpha) hiW = Alpha;
    uint32_t loW = Alpha - hiW;
    if (loW && low >= mmin && low <= mmax) {
      if (xMajor) plot(int(M), int(low), loW);
      else plot(int(low), int(M), loW);
    }
    if (hiW && low + 1 >= mmin && low + 1 <= mmax) {
      if (xMajor) plot(int(M), int(low + 1), hiW);
      else plot(int(low + 1), int(M), hiW);
    }
  }
}

// The colour's alpha is split over the (up to) four pixels around (X, Y)
// by bilinear weights, pixel centres at integer coordinates. The split is
// done in two integer stages (rows, then columns within each row) so the
// four shares always add up to the colour's alpha exactly.
void PointF(TBitmap32& B, const TRect& Clip, float X, float Y, TColor32 C) {
  if (!std::isfinite(X) || !std::isfinite(Y)) return;
  uint32_t a = C >> 24;
  if (a == 0 || Clip.IsEmpty()) return;
  double fx = std::floor(double(X)), fy = std::floor(double(Y));
  // Quick reject (also keeps the integer conversions below in range).
  if (fx + 1 < Clip.Left || fx >= Clip.Right || fy + 1 < Clip.Top || fy >= Clip.Bottom) return;
  double tx = double(X) - fx, ty = double(Y) - fy;
  int x = int(fx), y = int(fy);
  uint32_t top = uint32_t(std::lround(a * (1 - ty)));
  uint32_t bottom = a - top;
  uint32_t tl = uint32_t(std::lround(top * (1 - tx))), tr = top - tl;
  uint32_t bl = uint32_t(std::lround(bottom * (1 - tx))), br = bottom - bl;
  auto put = [&](int px, int py, uint32_t w) {
    if (w && PtInRect(Clip, {px, py})) B.SetPixelT(px, py, SetAlpha(C, uint8_t(w)));
  };
  put(x, y, tl);
  put(x + 1, y, tr);
  put(x, y + 1, bl);
  put(x + 1, y + 1, br);
}

bool IsIntegral(float v) {
  return std::isfinite(v) && v == std::nearbyint(v) && std::fabs(v) < 2.0e9f;
}

}  // namespace

// --- aliased lines

void TBitmap32::Line(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  WalkAliased(X1, Y1, X2, Y2, L, BoundsRect(), [&](int x, int y) { SetPixel(x, y, Value); });
}

void TBitmap32::LineS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  WalkAliased(X1, Y1, X2, Y2, L, FClipRect, [&](int x, int y) { SetPixel(x, y, Value); });
}

void TBitmap32::LineT(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  if ((Value >> 24) == 0) return;
  WalkAliased(X1, Y1, X2, Y2, L, BoundsRect(), [&](int x, int y) { SetPixelT(x, y, Value); });
}

void TBitmap32::LineTS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  if ((Value >> 24) == 0) return;
  WalkAliased(X1, Y1, X2, Y2, L, FClipRect, [&](int x, int y) { SetPixelT(x, y, Value); });
}

// --- anti-aliased lines, integer end points

void TBitmap32::LineA(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  WalkAntialiased(X1, Y1, X2, Y2, L, BoundsRect(), Value >> 24, [&](int x, int y, uint32_t a) {
    SetPixelT(x, y, SetAlpha(Value, uint8_t(a)));
  });
}

void TBitmap32::LineAS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  WalkAntialiased(X1, Y1, X2, Y2, L, FClipRect, Value >> 24, [&](int x, int y, uint32_t a) {
    SetPixelT(x, y, SetAlpha(Value, uint8_t(a)));
  });
}

// --- anti-aliased lines, fractional end points

void TBitmap32::LineF(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L) {
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) return;
  // Whole-pixel end points take the exact integer walk (the same pixels as
  // LineA, without floating-point noise at exact halves).
  if (IsIntegral(X1) && IsIntegral(Y1) && IsIntegral(X2) && IsIntegral(Y2)) {
    LineA(int(X1), int(Y1), int(X2), int(Y2), Value, L);
    return;
  }
  if (X1 == X2 && Y1 == Y2) {
    if (L) PointF(*this, BoundsRect(), X1, Y1, Value);
    return;
  }
  WalkFloat(X1, Y1, X2, Y2, L, BoundsRect(), Value >> 24, [&](int x, int y, uint32_t a) {
    SetPixelT(x, y, SetAlpha(Value, uint8_t(a)));
  });
}

void TBitmap32::LineFS(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L) {
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) return;
  if (IsIntegral(X1) && IsIntegral(Y1) && IsIntegral(X2) && IsIntegral(Y2)) {
    LineAS(int(X1), int(Y1), int(X2), int(Y2), Value, L);
    return;
  }
  if (X1 == X2 && Y1 == Y2) {
    if (L) PointF(*this, FClipRect, X1, Y1, Value);
    return;
  }
  WalkFloat(X1, Y1, X2, Y2, L, FClipRect, Value >> 24, [&](int x, int y, uint32_t a) {
    SetPixelT(x, y, SetAlpha(Value, uint8_t(a)));
  });
}

// --- the fractional point

void TBitmap32::SetPixelFS(float X, float Y, TColor32 C) { PointF(*this, FClipRect, X, Y, C); }

}  // namespace yx
