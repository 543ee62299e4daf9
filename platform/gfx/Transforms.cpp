#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T) {
  Transform(Dst, Src, T, Dst.ClipRect());
}

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip) {
  if (Src.Empty() || Dst.Empty() || T.IsSingular()) return;
  if (Src.DrawMode() == dmBlend && Src.MasterAlpha() == 0) return;
  // The source area: SrcRect clipped to the picture (an empty SrcRect means all of it).
  TFloatRect sr = T.SrcRect;
  if (sr.IsEmpty()) sr = FloatRect(Src.BoundsRect());
  sr.Left = std::max(sr.Left, 0.0f);
  sr.Top = std::max(sr.Top, 0.0f);
  sr.Right = std::min(sr.Right, TFloat(Src.Width()));
  sr.Bottom = std::min(sr.Bottom, TFloat(Src.Height()));
  if (sr.IsEmpty()) return;
  const TCustomResampler& rs = *Src.Resampler();
  // A transparent edge lets the fade half a pixel beyond the area show.
  float grow = rs.PixelAccessMode == pamTransparentEdge ? 0.5f : 0.0f;
  float l = sr.Left - grow, t = sr.Top - grow, r = sr.Right + grow, b = sr.Bottom + grow;

  TFloatRect db = T.GetTransformedBounds(sr);
  TRect clip;
  if (!IntersectRect(clip, DstClip, Dst.BoundsRect())) return;
  TRect area(int(std::floor(db.Left - 1)), int(std::floor(db.Top - 1)), int(std::ceil(db.Right + 1)),
             int(std::ceil(db.Bottom + 1)));
  if (!std::isfinite(db.Left) || !std::isfinite(db.Right) || !std::isfinite(db.Top) || !std::isfinite(db.Bottom))
    return;
  TRect d;
  if (!IntersectRect(d, area, clip)) return;

  std::vector<TColor32> row(size_t(d.Width()));
  // The reverse mapping in double precision; sample points that land within
  // rounding noise of a pixel boundary are snapped onto it so that exact
  // scales and quarter turns pick the same pixels as a plain stretch.
  const TFloatMatrix& m = T.Matrix();
  double det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  double ia = m[1][1] / det, ib = -m[1][0] / det, ic = -m[0][1] / det, id = m[0][0] / det;
  double tx = m[2][0], ty = m[2][1];
  auto snap = [](double v) {
    double r = std::nearbyint(v);
    return std::fabs(v - r) < 1e-7 ? r : v;
  };
  for (int y = d.Top; y < d.Bottom; ++y) {
    int first = -1, last = -1;
    double py = y + 0.5 - ty;
    for (int x = d.Left; x < d.Right; ++x) {
      double px = x + 0.5 - tx;
      double ux = snap(ia * px + ib * py), uy = snap(ic * px + id * py);
      if (ux < l || ux >= r || uy < t || uy >= b) {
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
  Dst.Changed();
}

}  // namespace yx
