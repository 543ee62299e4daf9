#pragma once
// Reference coverage for the vector tests, computed independently of the
// rasteriser: the picture is cut into many thin horizontal strips (midpoint
// rule in y) and the inside of each strip's centre line is measured exactly
// in x, so a straight edge gives an exact answer and only pixels holding a
// vertex or a horizontal edge carry a small error (about 1/(2 * Rows)).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/VectorUtils.h"

namespace yx::test {

// A bitmap cleared to a colour on creation.
class TestBitmap : public TBitmap32 {
 public:
  TestBitmap(int W, int H, TColor32 Fill = 0) : TBitmap32(W, H) { Clear(Fill); }
};

struct TCoverageMap {
  int Width = 0, Height = 0;
  std::vector<double> Values;  // 0..1 per pixel
  double At(int x, int y) const { return Values[size_t(y) * size_t(Width) + size_t(x)]; }
  double Sum() const {
    double s = 0;
    for (double v : Values) s += v;
    return s;
  }
};

inline TCoverageMap ReferenceCoverage(int W, int H, const TArrayOfArrayOfFloatPoint& Polys, bool EvenOdd,
                                      int Rows = 64) {
  TCoverageMap m{W, H, std::vector<double>(size_t(W) * size_t(H), 0.0)};
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (int sy = 0; sy < H * Rows; ++sy) {
    double y = (sy + 0.5) / Rows;
    xs.clear();
    for (const auto& poly : Polys) {
      size_t n = poly.size();
      for (size_t i = 0; i < n; ++i) {
        double ax = poly[i].X, ay = poly[i].Y;
        double bx = poly[(i + 1) % n].X, by = poly[(i + 1) % n].Y;
        if ((ay <= y && y < by) || (by <= y && y < ay)) {
          double x = ax + (y - ay) * (bx - ax) / (by - ay);
          xs.push_back({x, ay < by ? 1 : -1});
        }
      }
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    int py = sy / Rows;
    for (size_t i = 0; i < xs.size(); ++i) {
      winding += xs[i].dir;
      bool inside = EvenOdd ? (winding % 2 != 0) : (winding != 0);
      if (!inside || i + 1 >= xs.size()) continue;
      double x0 = std::max(xs[i].x, 0.0), x1 = std::min(xs[i + 1].x, double(W));
      for (int px = int(std::floor(x0)); px < W && px < x1; ++px) {
        double overlap = std::min(x1, px + 1.0) - std::max(x0, double(px));
        if (overlap > 0) m.Values[size_t(py) * size_t(W) + size_t(px)] += overlap / Rows;
      }
    }
  }
  return m;
}

// Coverage of a fill drawn in opaque white on a transparent black bitmap:
// the alpha channel is the coverage.
inline double AlphaCoverage(const TBitmap32& B, int x, int y) { return (B.Pixel(x, y) >> 24) / 255.0; }

inline double AlphaSum(const TBitmap32& B) {
  double s = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) s += AlphaCoverage(B, x, y);
  return s;
}

// Largest difference between the bitmap's alpha coverage and the reference.
inline double MaxCoverageError(const TBitmap32& B, const TCoverageMap& Ref, TPoint* Where = nullptr) {
  double worst = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      double d = std::fabs(AlphaCoverage(B, x, y) - Ref.At(x, y));
      if (d > worst) {
        worst = d;
        if (Where) *Where = {x, y};
      }
    }
  return worst;
}

// Exact area of the axis-aligned rectangle R inside pixel (x, y).
inline double RectPixelArea(const TFloatRect& R, int x, int y) {
  double w = std::min<double>(R.Right, x + 1) - std::max<double>(R.Left, x);
  double h = std::min<double>(R.Bottom, y + 1) - std::max<double>(R.Top, y);
  return w > 0 && h > 0 ? w * h : 0;
}

inline TArrayOfFloatPoint Star(TFloatPoint C, double Outer, double Inner, int Points) {
  TArrayOfFloatPoint r;
  for (int i = 0; i < 2 * Points; ++i) {
    double a = -std::numbers::pi / 2 + std::numbers::pi * i / Points;
    double rad = i % 2 == 0 ? Outer : Inner;
    r.push_back({TFloat(C.X + rad * std::cos(a)), TFloat(C.Y + rad * std::sin(a))});
  }
  return r;
}

// The classic self-intersecting pentagram: every second vertex of a regular
// pentagon, so the centre is wound twice.
inline TArrayOfFloatPoint Pentagram(TFloatPoint C, double R) {
  TArrayOfFloatPoint r;
  for (int i = 0; i < 5; ++i) {
    double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * (2 * i) / 5;
    r.push_back({TFloat(C.X + R * std::cos(a)), TFloat(C.Y + R * std::sin(a))});
  }
  return r;
}

// Distance from P to the segment A-B.
inline double SegmentDistance(TFloatPoint P, TFloatPoint A, TFloatPoint B) {
  double dx = double(B.X) - A.X, dy = double(B.Y) - A.Y;
  double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((double(P.X) - A.X) * dx + (double(P.Y) - A.Y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(P.X - (A.X + dx * t), P.Y - (A.Y + dy * t));
}

inline double PolylineDistance(TFloatPoint P, const TArrayOfFloatPoint& L, bool Closed = false) {
  double best = HUGE_VAL;
  if (L.size() == 1) return std::hypot(double(P.X) - L[0].X, double(P.Y) - L[0].Y);
  for (size_t i = 0; i + 1 < L.size(); ++i) best = std::min(best, SegmentDistance(P, L[i], L[i + 1]));
  if (Closed && L.size() > 2) best = std::min(best, SegmentDistance(P, L.back(), L.front()));
  return best;
}

// Point-sampled coverage of "within Radius of the polyline" (round joins and
// caps): Samples x Samples points per pixel.
inline TCoverageMap DistanceCoverage(int W, int H, const TArrayOfFloatPoint& L, double Radius, bool Closed,
                                     int Samples = 8) {
  TCoverageMap m{W, H, std::vector<double>(size_t(W) * size_t(H), 0.0)};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int in = 0;
      for (int j = 0; j < Samples; ++j)
        for (int i = 0; i < Samples; ++i) {
          TFloatPoint p{TFloat(x + (i + 0.5) / Samples), TFloat(y + (j + 0.5) / Samples)};
          if (PolylineDistance(p, L, Closed) <= Radius) ++in;
        }
      m.Values[size_t(y) * size_t(W) + size_t(x)] = double(in) / (Samples * Samples);
    }
  return m;
}

}  // namespace yx::test
