// Geometry: the engine's path object, path data, basic shapes and the
// viewBox.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/rtl/Math.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

using namespace svg_internal;

// --- the lean path object -----------------------------------------------------

void TSvgPathBuilder::Clear() {
  FPoints.clear();
  FEnds.clear();
  FCurStart = 0;
  FCurX = FCurY = 0;
}

// A point equal to the one before it adds nothing to a fill and only costs
// the stroker a degenerate join, so it is dropped (ellipse and corner runs
// start on the point the path is already at).
void TSvgPathBuilder::Push(double X, double Y) {
  const TFloatPoint p{TFloat(X), TFloat(Y)};
  if (FPoints.size() > FCurStart && FPoints.back() == p) return;
  if (FPoints.size() < kSvgMaxPathPoints) FPoints.push_back(p);
}

void TSvgPathBuilder::Finish() {
  FEnds.push_back(uint32_t(FPoints.size()));
  FCurStart = FPoints.size();
}

void TSvgPathBuilder::StartIfEmpty() {
  if (FPoints.size() == FCurStart) Push(FCurX, FCurY);
}

void TSvgPathBuilder::MoveTo(double X, double Y) {
  if (FPoints.size() > FCurStart) Finish();
  Push(X, Y);
  FCurX = X;
  FCurY = Y;
}

void TSvgPathBuilder::LineTo(double X, double Y) {
  StartIfEmpty();
  Push(X, Y);
  FCurX = X;
  FCurY = Y;
}

// Uniform subdivision: a cubic's chord error over a step h is at most
// |B''|max h^2 / 8 with |B''| <= 6 max(|P0-2P1+P2|, |P1-2P2+P3|), so
// n = sqrt(0.75 L / tol) steps keep it within the tolerance. Evaluating at
// fixed steps is much cheaper than recursive subdivision and gives the same
// guarantee.
void TSvgPathBuilder::CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) {
  StartIfEmpty();
  const double x0 = FCurX, y0 = FCurY;
  FCurX = X;
  FCurY = Y;
  double ax = x0 - 2 * X1 + X2, ay = y0 - 2 * Y1 + Y2;
  double bx = X1 - 2 * X2 + X, by = Y1 - 2 * Y2 + Y;
  double L = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
  if (!std::isfinite(L) || !std::isfinite(x0) || !std::isfinite(y0)) {
    Push(X, Y);
    return;
  }
  double nf = std::ceil(std::sqrt(0.75 * L / kTolerance));
  int n = nf < 1 ? 1 : (nf > kMaxCurveSteps ? kMaxCurveSteps : int(nf));
  double h = 1.0 / n;
  for (int i = 1; i < n; ++i) {
    double t = i * h, u = 1 - t;
    double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    Push(b0 * x0 + b1 * X1 + b2 * X2 + b3 * X, b0 * y0 + b1 * Y1 + b2 * Y2 + b3 * Y);
  }
  Push(X, Y);
}

// A quadratic's second derivative is 2 |P0-2C+P2|: n = sqrt(L / (4 tol)).
void TSvgPathBuilder::ConicTo(double X1, double Y1, double X, double Y) {
  StartIfEmpty();
  const double x0 = FCurX, y0 = FCurY;
  FCurX = X;
  FCurY = Y;
  double ax = x0 - 2 * X1 + X, ay = y0 - 2 * Y1 + Y;
  double L = std::sqrt(ax * ax + ay * ay);
  if (!std::isfinite(L) || !std::isfinite(x0) || !std::isfinite(y0)) {
    Push(X, Y);
    return;
  }
  double nf = std::ceil(std::sqrt(L / (4 * kTolerance)));
  int n = nf < 1 ? 1 : (nf > kMaxCurveSteps ? kMaxCurveSteps : int(nf));
  double h = 1.0 / n;
  for (int i = 1; i < n; ++i) {
    double t = i * h, u = 1 - t;
    double b0 = u * u, b1 = 2 * u * t, b2 = t * t;
    Push(b0 * x0 + b1 * X1 + b2 * X, b0 * y0 + b1 * Y1 + b2 * Y);
  }
  Push(X, Y);
}

void TSvgPathBuilder::ClosePath() {
  if (FPoints.size() == FCurStart) return;
  TFloatPoint start = FPoints[FCurStart];
  Finish();
  FCurX = start.X;
  FCurY = start.Y;
}

TArrayOfArrayOfFloatPoint TSvgPathBuilder::Polygons() const {
  TArrayOfArrayOfFloatPoint r(FEnds.size());
  size_t s = 0;
  for (size_t i = 0; i < FEnds.size(); ++i) {
    r[i].assign(FPoints.begin() + ptrdiff_t(s), FPoints.begin() + ptrdiff_t(FEnds[i]));
    s = FEnds[i];
  }
  return r;
}

namespace {

// TFlattenedPath seen through the interface the readers below use.
struct TFlattenedPathAdapter {
  TFlattenedPath& P;
  static TFloatPoint F(double X, double Y) { return TFloatPoint(TFloat(X), TFloat(Y)); }
  void MoveTo(double X, double Y) { P.MoveTo(F(X, Y)); }
  void LineTo(double X, double Y) { P.LineTo(F(X, Y)); }
  void CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) {
    P.CurveTo(F(X1, Y1), F(X2, Y2), F(X, Y));
  }
  void ConicTo(double X1, double Y1, double X, double Y) { P.ConicTo(F(X1, Y1), F(X, Y)); }
  void ClosePath() { P.ClosePath(); }
  // Finished polygons are only ever appended while a reader runs, so their
  // points are counted once each (summing them on every call would make
  // long path data with many subpaths quadratic).
  bool Full() const {
    const TArrayOfArrayOfFloatPoint& done = P.Path();
    for (; FCountedPolygons < done.size(); ++FCountedPolygons) FFinishedPoints += done[FCountedPolygons].size();
    return FFinishedPoints + P.Points().size() >= kSvgMaxPathPoints;
  }
  mutable size_t FCountedPolygons = 0;
  mutable size_t FFinishedPoints = 0;
};

struct TBuilderAdapter {
  TSvgPathBuilder& P;
  void MoveTo(double X, double Y) { P.MoveTo(X, Y); }
  void LineTo(double X, double Y) { P.LineTo(X, Y); }
  void CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) { P.CurveTo(X1, Y1, X2, Y2, X, Y); }
  void ConicTo(double X1, double Y1, double X, double Y) { P.ConicTo(X1, Y1, X, Y); }
  void ClosePath() { P.ClosePath(); }
  bool Full() const { return P.PointCount() >= kSvgMaxPathPoints; }
};

template <class P>
void ArcT(P& Path, double X1, double Y1, double Rx, double Ry, double RotationDeg, bool LargeArc, bool Sweep,
          double X2, double Y2) {
  if (Rx == 0 || Ry == 0) {
    Path.LineTo(X2, Y2);
    return;
  }
  const double phi = RotationDeg * Pi() / 180;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  double dx = (X1 - X2) / 2, dy = (Y1 - Y2) / 2;
  double x1p = cphi * dx + sphi * dy;
  double y1p = -sphi * dx + cphi * dy;
  double rx = std::fabs(Rx), ry = std::fabs(Ry);
  double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double rx2 = rx * rx, ry2 = ry * ry;
  double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
  if (num < 0) num = 0;
  double coef = std::sqrt(num / (rx2 * y1p * y1p + ry2 * x1p * x1p + 1e-12));
  if (LargeArc == Sweep) coef = -coef;
  double cxp = coef * (rx * y1p / ry);
  double cyp = coef * (-ry * x1p / rx);
  double cx = cphi * cxp - sphi * cyp + (X1 + X2) / 2;
  double cy = sphi * cxp + cphi * cyp + (Y1 + Y2) / 2;
  double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
  double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
  double ulen = std::max(std::sqrt(ux * ux + uy * uy), 1e-12);
  double vlen = std::max(std::sqrt(vx * vx + vy * vy), 1e-12);
  double theta1 = std::acos(std::clamp(ux / ulen, -1.0, 1.0));
  if (uy < 0) theta1 = -theta1;
  double dtheta = std::acos(std::clamp((ux * vx + uy * vy) / (ulen * vlen), -1.0, 1.0));
  if (ux * vy - uy * vx < 0) dtheta = -dtheta;
  if (!Sweep && dtheta > 0) dtheta -= 2 * Pi();
  else if (Sweep && dtheta < 0) dtheta += 2 * Pi();
  if (!std::isfinite(dtheta) || !std::isfinite(theta1)) {
    Path.LineTo(X2, Y2);
    return;
  }
  double segs = std::ceil(std::fabs(dtheta) / (Pi() / 18));
  int n = std::max(2, int(std::min(segs, 64.0)));
  for (int i = 1; i <= n; ++i) {
    double t = theta1 + dtheta * i / n;
    double ct = std::cos(t), st = std::sin(t);
    Path.LineTo(rx * ct * cphi - ry * st * sphi + cx, rx * ct * sphi + ry * st * cphi + cy);
  }
}

// The runs of 37 directions at t = 0, 1/36, ..., 1 of the angle ranges the
// shapes use: a whole turn for ellipses and the quarter turns of the four
// rounded corners (y grows downwards, so -pi/2 .. 0 is the top right one). They are worked out once, with the same arithmetic a run did for
// every shape before, so a circle costs no trigonometry and its points are
// unchanged to the last bit.
enum TUnitRunKind { urTurn, urTopRight, urBottomRight, urBottomLeft, urTopLeft, urCount };

struct TUnitRun {
  double Cos[37], Sin[37];
};

const TUnitRun& UnitRun(TUnitRunKind Kind) {
  static const std::array<TUnitRun, urCount> runs = [] {
    const double pi = Pi();
    const double ranges[urCount][2] = {{0, 2 * pi}, {-pi / 2, 0}, {0, pi / 2}, {pi / 2, pi}, {pi, 3 * pi / 2}};
    std::array<TUnitRun, urCount> r{};
    for (int k = 0; k < urCount; ++k) {
      const double a0 = ranges[k][0], a1 = ranges[k][1];
      for (int i = 0; i <= 36; ++i) {
        double a = a0 + (a1 - a0) * i / 36;
        r[size_t(k)].Cos[i] = std::cos(a);
        r[size_t(k)].Sin[i] = std::sin(a);
      }
    }
    return r;
  }();
  return runs[size_t(Kind)];
}

template <class P>
void ArcRun(P& Path, double Cx, double Cy, double Rx, double Ry, TUnitRunKind Kind) {
  const TUnitRun& u = UnitRun(Kind);
  for (int i = 0; i <= 36; ++i) Path.LineTo(Cx + Rx * u.Cos[i], Cy + Ry * u.Sin[i]);
}

template <class P>
void EllipseT(P& Path, double Cx, double Cy, double Rx, double Ry) {
  Path.MoveTo(Cx + Rx, Cy);
  ArcRun(Path, Cx, Cy, Rx, Ry, urTurn);
  Path.ClosePath();
}

template <class P>
void RoundRectT(P& Path, double X, double Y, double W, double H, double Rx, double Ry) {
  if (Rx <= 0 && Ry <= 0) {
    Path.MoveTo(X, Y);
    Path.LineTo(X + W, Y);
    Path.LineTo(X + W, Y + H);
    Path.LineTo(X, Y + H);
    Path.ClosePath();
    return;
  }
  if (Rx <= 0) Rx = Ry;
  if (Ry <= 0) Ry = Rx;
  Rx = std::min(Rx, W / 2);
  Ry = std::min(Ry, H / 2);
  Path.MoveTo(X + Rx, Y);
  Path.LineTo(X + W - Rx, Y);
  ArcRun(Path, X + W - Rx, Y + Ry, Rx, Ry, urTopRight);
  Path.LineTo(X + W, Y + H - Ry);
  ArcRun(Path, X + W - Rx, Y + H - Ry, Rx, Ry, urBottomRight);
  Path.LineTo(X + Rx, Y + H);
  ArcRun(Path, X + Rx, Y + H - Ry, Rx, Ry, urBottomLeft);
  Path.LineTo(X, Y + Ry);
  ArcRun(Path, X + Rx, Y + Ry, Rx, Ry, urTopLeft);
  Path.ClosePath();
}

template <class P>
void PolylineT(P& Path, std::u16string_view Points, bool Closed) {
  size_t pos = 0;
  double x, y;
  bool any = false;
  while (ScanNumber(Points, pos, x) && ScanNumber(Points, pos, y)) {
    if (!any) Path.MoveTo(x, y);
    else Path.LineTo(x, y);
    any = true;
    if ((pos & 63) == 0 && Path.Full()) break;
  }
  if (Closed && any) Path.ClosePath();
}

// An arc flag: a single "0" or "1" as the SVG grammar has it, so that
// "a2 2 0 012-2" reads flags 0 and 1 and then the number 2. Anything else
// reads as a number (true when not 0), as do flags followed by separators.
bool ReadArcFlag(std::u16string_view S, size_t& Pos, bool& Flag) {
  size_t p = Pos;
  while (p < S.size() && IsNumSep(S[p])) ++p;
  if (p < S.size() && (S[p] == u'0' || S[p] == u'1')) {
    Flag = S[p] == u'1';
    Pos = p + 1;
    return true;
  }
  double v;
  bool ok = ScanNumber(S, Pos, v);
  Flag = v != 0;
  return ok;
}

// Path data, read command by command. Each command reads as many groups of
// numbers as follow it (implicit repeats); a group whose first number is
// missing ends the command, later numbers of a group read as 0 when
// missing. Relative commands add the current point to their coordinates.
// Junk that is neither a command nor a number is stepped over one
// character at a time.
template <class P>
class TPathDataReader {
 public:
  TPathDataReader(P& Path, std::u16string_view S) : FPath(Path), FS(S) {}

  void Run() {
    const size_t n = FS.size();
    char16_t cmd = 0;
    size_t i = 0;
    while (i < n) {
      while (i < n && IsNumSep(FS[i])) ++i;
      if (i >= n || FPath.Full()) break;
      const size_t stepStart = i;
      if (IsLetter(FS[i])) cmd = FS[i++];
      FPos = i;
      Command(cmd);
      i = FPos;
      if (i == stepStart) ++i;
    }
  }

 private:
  void Command(char16_t Cmd) {
    const bool rel = Cmd >= u'a' && Cmd <= u'z';
    switch (Cmd) {
      case u'M': case u'm': MoveTo(rel); break;
      case u'L': case u'l': LineTo(rel); break;
      case u'H': case u'h': HorizontalTo(rel); break;
      case u'V': case u'v': VerticalTo(rel); break;
      case u'C': case u'c': CubicTo(rel); break;
      case u'S': case u's': SmoothCubicTo(rel); break;
      case u'Q': case u'q': QuadTo(rel); break;
      case u'T': case u't': SmoothQuadTo(rel); break;
      case u'A': case u'a': ArcTo(rel); break;
      case u'Z': case u'z': Close(); break;
      default: break;  // before the first command, or an unknown letter
    }
  }

  bool Number(double& V) { return ScanNumber(FS, FPos, V); }
  // The first number of a group, then Count - 1 more (0 when missing).
  bool Group(double* V, int Count) {
    if (!Number(V[0])) return false;
    for (int k = 1; k < Count; ++k)
      if (!Number(V[k])) V[k] = 0;
    return true;
  }
  // A coordinate pair; the cursor stays after the x of a pair without y.
  bool Pair(double& X, double& Y) {
    size_t save = FPos;
    if (!Number(X)) {
      FPos = save;
      return false;
    }
    return Number(Y);
  }
  void Relative(bool Rel, double* V, int Pairs) {
    if (Rel)
      for (int k = 0; k < 2 * Pairs; k += 2) V[k] += FCx, V[k + 1] += FCy;
  }
  // Ends a segment at (X, Y); Curve tells whether it was a Bezier curve whose
  // last control point (Qx, Qy) a smooth curve after it reflects.
  void Arrive(double X, double Y, bool Curve) {
    FCx = X;
    FCy = Y;
    FCurve = Curve;
  }

  // M: the first pair starts a subpath (a missing number is 0), further
  // pairs are lines.
  void MoveTo(bool Rel) {
    double x = 0, y = 0;
    size_t save = FPos;
    if (!Number(x)) FPos = save, x = 0;
    save = FPos;
    if (!Number(y)) FPos = save, y = 0;
    if (Rel) x += FCx, y += FCy;
    FSx = x;
    FSy = y;
    FPath.MoveTo(x, y);
    Arrive(x, y, false);
    while (Pair(x, y)) {
      if (Rel) x += FCx, y += FCy;
      FPath.LineTo(x, y);
      Arrive(x, y, false);
    }
  }

  void LineTo(bool Rel) {
    double x, y;
    while (Pair(x, y)) {
      if (Rel) x += FCx, y += FCy;
      FPath.LineTo(x, y);
      Arrive(x, y, false);
    }
  }

  void HorizontalTo(bool Rel) {
    double x;
    while (Number(x)) {
      if (Rel) x += FCx;
      FPath.LineTo(x, FCy);
      Arrive(x, FCy, false);
    }
  }

  void VerticalTo(bool Rel) {
    double y;
    while (Number(y)) {
      if (Rel) y += FCy;
      FPath.LineTo(FCx, y);
      Arrive(FCx, y, false);
    }
  }

  void CubicTo(bool Rel) {
    double v[6];
    while (Group(v, 6)) {
      Relative(Rel, v, 3);
      FPath.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
      FQx = v[2];
      FQy = v[3];
      Arrive(v[4], v[5], true);
      if (FPath.Full()) break;
    }
  }

  // The first control point is the previous curve's last one reflected
  // about the current point, or the current point after anything else.
  void SmoothCubicTo(bool Rel) {
    double v[4];
    while (Group(v, 4)) {
      Relative(Rel, v, 2);
      double x1 = FCurve ? 2 * FCx - FQx : FCx, y1 = FCurve ? 2 * FCy - FQy : FCy;
      FPath.CurveTo(x1, y1, v[0], v[1], v[2], v[3]);
      FQx = v[0];
      FQy = v[1];
      Arrive(v[2], v[3], true);
      if (FPath.Full()) break;
    }
  }

  void QuadTo(bool Rel) {
    double v[4];
    while (Group(v, 4)) {
      Relative(Rel, v, 2);
      FPath.ConicTo(v[0], v[1], v[2], v[3]);
      FQx = v[0];
      FQy = v[1];
      Arrive(v[2], v[3], true);
      if (FPath.Full()) break;
    }
  }

  void SmoothQuadTo(bool Rel) {
    double v[2];
    while (Group(v, 2)) {
      Relative(Rel, v, 1);
      double x1 = FCurve ? 2 * FCx - FQx : FCx, y1 = FCurve ? 2 * FCy - FQy : FCy;
      FPath.ConicTo(x1, y1, v[0], v[1]);
      FQx = x1;
      FQy = y1;
      Arrive(v[0], v[1], true);
      if (FPath.Full()) break;
    }
  }

  // rx ry rotation large-arc-flag sweep-flag x y
  void ArcTo(bool Rel) {
    double r[3], end[2];
    while (Group(r, 3)) {
      bool large = false, sweep = false;
      ReadArcFlag(FS, FPos, large);
      ReadArcFlag(FS, FPos, sweep);
      for (double& e : end)
        if (!Number(e)) e = 0;
      Relative(Rel, end, 1);
      ArcT(FPath, FCx, FCy, r[0], r[1], r[2], large, sweep, end[0], end[1]);
      Arrive(end[0], end[1], false);
      if (FPath.Full()) break;
    }
  }

  void Close() {
    FPath.ClosePath();
    Arrive(FSx, FSy, false);
  }

  P& FPath;
  std::u16string_view FS;
  size_t FPos = 0;
  double FCx = 0, FCy = 0;  // current point
  double FSx = 0, FSy = 0;  // start of the subpath
  double FQx = 0, FQy = 0;  // last control point of the previous curve
  bool FCurve = false;      // the previous segment was a Bezier curve
};

template <class P>
void PathDataT(P& Path, std::u16string_view S) {
  TPathDataReader<P>(Path, S).Run();
}

}  // namespace

void ParsePathData(TFlattenedPath& Path, std::u16string_view Data) {
  TFlattenedPathAdapter a{Path};
  PathDataT(a, Data);
}

void ParsePathData(TSvgPathBuilder& Path, std::u16string_view Data) {
  TBuilderAdapter a{Path};
  PathDataT(a, Data);
}

void AppendArc(TFlattenedPath& Path, double X1, double Y1, double Rx, double Ry, double RotationDeg,
               bool LargeArc, bool Sweep, double X2, double Y2) {
  TFlattenedPathAdapter a{Path};
  ArcT(a, X1, Y1, Rx, Ry, RotationDeg, LargeArc, Sweep, X2, Y2);
}

void AppendEllipse(TFlattenedPath& Path, double Cx, double Cy, double Rx, double Ry) {
  TFlattenedPathAdapter a{Path};
  EllipseT(a, Cx, Cy, Rx, Ry);
}

void AppendRoundRect(TFlattenedPath& Path, double X, double Y, double W, double H, double Rx, double Ry) {
  TFlattenedPathAdapter a{Path};
  RoundRectT(a, X, Y, W, H, Rx, Ry);
}

void AppendPolyline(TFlattenedPath& Path, std::u16string_view Points, bool Closed) {
  TFlattenedPathAdapter a{Path};
  PolylineT(a, Points, Closed);
}

namespace svg_internal {

void AppendEllipse(TSvgPathBuilder& Path, double Cx, double Cy, double Rx, double Ry) {
  TBuilderAdapter a{Path};
  EllipseT(a, Cx, Cy, Rx, Ry);
}

void AppendRoundRect(TSvgPathBuilder& Path, double X, double Y, double W, double H, double Rx, double Ry) {
  TBuilderAdapter a{Path};
  RoundRectT(a, X, Y, W, H, Rx, Ry);
}

void AppendPolyline(TSvgPathBuilder& Path, std::u16string_view Points, bool Closed) {
  TBuilderAdapter a{Path};
  PolylineT(a, Points, Closed);
}

}  // namespace svg_internal

TArrayOfArrayOfFloatPoint FlattenSvgPathData(std::u16string_view Data) {
  if (TrimView(Data).empty()) return {};
  TFlattenedPath path;
  ParsePathData(path, Data);
  path.ClosePath();
  return path.Path();
}

bool ReadViewBox(const TSvgNode& Node, double& MinX, double& MinY, double& Width, double& Height) {
  MinX = MinY = Width = Height = 0;
  const String* t = Node.Attrs.Find(u"viewBox");
  if (!t) return false;
  double v[4] = {0, 0, 0, 0};
  int k = ParseNumberList(*t, v, 3);
  if (k < 4) return false;
  MinX = v[0];
  MinY = v[1];
  Width = v[2];
  Height = v[3];
  return true;
}

}  // namespace yx
