#include "platform/gfx/VectorUtils.h"

#include "platform/gfx/VectorOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace yx {

namespace {

constexpr double kPi = std::numbers::pi;
// Largest number of vertices any generator emits for one circle or arc, so
// absurd radii cannot exhaust memory.
constexpr int kMaxSteps = 100000;
// Callers asking for a vertex count get it, up to a sane bound.
constexpr int kMaxExplicitSteps = 1 << 24;

struct DPt {
  double x = 0, y = 0;
};
inline DPt operator+(DPt a, DPt b) { return {a.x + b.x, a.y + b.y}; }
inline DPt operator-(DPt a, DPt b) { return {a.x - b.x, a.y - b.y}; }
inline DPt operator*(DPt a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(DPt a, DPt b) { return a.x * b.x + a.y * b.y; }
inline double Cross(DPt a, DPt b) { return a.x * b.y - a.y * b.x; }

inline bool Finite(const TFloatPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }
inline TFloatPoint ToFloat(DPt p) { return {TFloat(p.x), TFloat(p.y)}; }

// Finite points without consecutive repeats; for closed polygons also
// without a last point repeating the first.
void CleanPoints(const TArrayOfFloatPoint& Points, bool Closed, std::vector<DPt>& q) {
  q.clear();
  q.reserve(Points.size());
  for (const TFloatPoint& p : Points) {
    if (!Finite(p)) continue;
    DPt d{p.X, p.Y};
    if (!q.empty() && q.back().x == d.x && q.back().y == d.y) continue;
    q.push_back(d);
  }
  if (Closed) {
    while (q.size() > 1 && q.back().x == q.front().x && q.back().y == q.front().y) q.pop_back();
  }
}

std::vector<DPt> CleanPoints(const TArrayOfFloatPoint& Points, bool Closed) {
  std::vector<DPt> q;
  CleanPoints(Points, Closed, q);
  return q;
}

// Angle between successive vertices of a polygonal circle of radius r that
// keeps the polygon within 1/8 pixel of the circle.
double StepAngle(double r) {
  r = std::fabs(r);
  if (!(r > 0) || !std::isfinite(r)) return kPi / 2;
  double a = 2 * std::acos(r / (r + 0.125));
  return a > 2 * kPi / kMaxSteps ? a : 2 * kPi / kMaxSteps;
}

// How round joins and caps of one stroke are cut into vertices. The step
// angle depends only on the radius, so it is worked out once per stroke, and
// so are the vertices of a half turn (every cap). A join that turns by less
// than a step needs no vertices between its ends, and since most joins of a
// flattened curve turn that little, a cheap cosine test spares them the
// arc cosine.
struct TArcConfig {
  double Step = kPi / 2;
  // cos(0.999 Step): a turn whose cosine is above this is certainly less
  // than one step, even allowing for the rounding of acos.
  double CosNoVertex = 1;
  // Vertices of a half turn: the count and the rotation of one of them.
  int HalfTurnSteps = 0;
  double HalfTurnCos = 1, HalfTurnSin = 0;

  void Init(double r) {
    Step = StepAngle(r);
    CosNoVertex = std::cos(0.999 * Step);
    HalfTurnSteps = std::min(int(std::ceil(kPi / Step - 1e-9)), kMaxSteps);
    double delta = kPi / std::max(HalfTurnSteps, 1);
    HalfTurnCos = std::cos(delta);
    HalfTurnSin = std::sin(delta);
  }
};

// Appends the Steps - 1 points strictly between the ends of an arc of radius
// r about P that starts in unit direction U and turns by the angle whose
// cosine and sine are Cos and Sin at every step. The direction is rotated
// incrementally, which keeps trigonometry out of the per-vertex work.
void AppendArcSteps(std::vector<DPt>& out, DPt P, DPt U, int Steps, double Cos, double Sin, double r) {
  DPt v = U;
  for (int j = 1; j < Steps; ++j) {
    v = {v.x * Cos - v.y * Sin, v.x * Sin + v.y * Cos};
    out.push_back(P + v * r);
  }
}

// Appends the points strictly between the ends of an arc of radius r about
// P that starts in unit direction U, turns through Angle radians and heads
// first towards direction W.
void AppendArcInterior(std::vector<DPt>& out, DPt P, DPt U, DPt W, double Angle, double r, const TArcConfig& arc) {
  double sgn = Cross(U, W) >= 0 ? 1.0 : -1.0;
  int steps = int(std::ceil(Angle / arc.Step - 1e-9));
  if (steps > kMaxSteps) steps = kMaxSteps;
  if (steps < 2) return;
  double delta = sgn * Angle / steps;
  AppendArcSteps(out, P, U, steps, std::cos(delta), std::sin(delta), r);
}

// A half turn (a round cap) from U towards W.
void AppendHalfTurn(std::vector<DPt>& out, DPt P, DPt U, DPt W, double r, const TArcConfig& arc) {
  double sgn = Cross(U, W) >= 0 ? 1.0 : -1.0;
  AppendArcSteps(out, P, U, arc.HalfTurnSteps, arc.HalfTurnCos, sgn * arc.HalfTurnSin, r);
}

struct TJoinConfig {
  TJoinStyle Style;
  double MiterLimit;
  bool Grow;  // polygon offset rather than a stroke side
  TArcConfig Arc;
};

struct TSegments {
  std::vector<DPt> d, n;  // unit directions and normals (d.y, -d.x)
  std::vector<double> len;
};

void MakeSegments(const std::vector<DPt>& q, bool Closed, TSegments& s) {
  size_t count = Closed ? q.size() : q.size() - 1;
  s.d.resize(count);
  s.n.resize(count);
  s.len.resize(count);
  for (size_t k = 0; k < count; ++k) {
    DPt a = q[k], b = q[k + 1 < q.size() ? k + 1 : 0];
    DPt v = b - a;
    // The points come from floats, so the squares cannot overflow.
    double l = std::sqrt(v.x * v.x + v.y * v.y);
    s.len[k] = l;
    s.d[k] = l > 0 ? v * (1 / l) : DPt{1, 0};
    s.n[k] = {s.d[k].y, -s.d[k].x};
  }
}

// The offset points at vertex P between the incoming segment Prev and the
// outgoing segment Next of s, on side Sigma at distance hw. The segments are
// passed by index: handing over their directions and normals as values
// made every call store them to the stack and read them back in a wider
// form, a stall that cost more than the join itself.
void AppendJoin(std::vector<DPt>& out, const DPt& P, const TSegments& s, size_t Prev, size_t Next, double Sigma,
                double hw, const TJoinConfig& cfg) {
  const DPt dp = s.d[Prev], np = s.n[Prev], dn = s.d[Next], nn = s.n[Next];
  const double lp = s.len[Prev], ln = s.len[Next];
  DPt a = np * Sigma, b = nn * Sigma;
  double away = Dot(dn, a);    // < 0: the path turns away from this side
  double along = Dot(dp, dn);  // cosine of the turn
  const double eps = 1e-12;
  if (std::fabs(away) < eps && along > 0) {  // straight on
    out.push_back(P + a * hw);
    return;
  }
  bool outer;
  if (std::fabs(away) < eps) outer = cfg.Grow || Sigma > 0;  // turning right back
  else outer = away < 0;
  double c = std::clamp(Dot(a, b), -1.0, 1.0);
  DPt A = P + a * hw, B = P + b * hw;
  if (outer) {
    switch (cfg.Style) {
      case jsBevel:
        out.push_back(A);
        out.push_back(B);
        break;
      case jsMiter: {
        DPt ab = a + b;
        double m = std::hypot(ab.x, ab.y);
        if (m < 1e-9 || 2 / m > cfg.MiterLimit) {
          out.push_back(A);
          out.push_back(B);
        } else {
          out.push_back(P + ab * (hw / (1 + c)));
        }
        break;
      }
      case jsRound:
        out.push_back(A);
        if (c < cfg.Arc.CosNoVertex) AppendArcInterior(out, P, a, dp, std::acos(c), hw, cfg.Arc);
        out.push_back(B);
        break;
    }
    return;
  }
  // Inner side: the offset edges meet at X when neither edge is used up by
  // the corner; otherwise a stroke goes through the vertex itself, which keeps
  // the outline an exact sum of segment bodies and joins under non-zero
  // filling, and a grown polygon simply connects the two offset ends.
  if (1 + c > 1e-9) {
    double reach = hw * std::sqrt((1 - c) / (1 + c));
    double room = cfg.Grow ? std::min(lp, ln) : std::min(lp, ln) / 2;
    if (reach <= room) {
      out.push_back(P + (a + b) * (hw / (1 + c)));
      return;
    }
  }
  out.push_back(A);
  if (!cfg.Grow) out.push_back(P);
  out.push_back(B);
}

// One offset side of a polyline, in the polyline's direction.
void AppendSide(std::vector<DPt>& out, const std::vector<DPt>& q, bool Closed, const TSegments& s,
                double Sigma, double hw, const TJoinConfig& cfg) {
  size_t count = s.d.size();
  if (Closed) {
    for (size_t k = 0; k < q.size(); ++k) {
      size_t p = k == 0 ? count - 1 : k - 1;
      AppendJoin(out, q[k], s, p, k, Sigma, hw, cfg);
    }
    return;
  }
  out.push_back(q[0] + s.n[0] * (Sigma * hw));
  for (size_t k = 1; k < count; ++k)
    AppendJoin(out, q[k], s, k - 1, k, Sigma, hw, cfg);
  out.push_back(q[count] + s.n[count - 1] * (Sigma * hw));
}

TArrayOfFloatPoint ToFloats(const std::vector<DPt>& v) {
  TArrayOfFloatPoint r;
  r.reserve(v.size());
  for (DPt p : v) r.push_back(ToFloat(p));
  return r;
}

// A full circle with the vertex spacing of round joins and caps.
TArrayOfFloatPoint JoinCircle(DPt P, double r) {
  int steps = int(std::min(std::ceil(2 * kPi / StepAngle(r) - 1e-9), double(kMaxSteps)));
  return Circle(ToFloat(P), TFloat(r), std::max(steps, 3));
}

// A stroke of a single point: a dot for round caps, a square for square ones.
TArrayOfFloatPoint PointStroke(DPt P, double hw, TEndStyle EndStyle) {
  switch (EndStyle) {
    case esRound: return JoinCircle(P, hw);
    case esSquare:
      return {ToFloat({P.x - hw, P.y - hw}), ToFloat({P.x + hw, P.y - hw}), ToFloat({P.x + hw, P.y + hw}),
              ToFloat({P.x - hw, P.y + hw})};
    case esButt: break;
  }
  return {};
}

// Working storage of the stroker, kept per thread so that stroking many
// small paths does not allocate for every one.
struct TStrokeScratch {
  std::vector<DPt> Clean, Side, Other;
  TSegments Seg;
};

TStrokeScratch& StrokeScratch() {
  thread_local TStrokeScratch s;
  return s;
}

// Appends one contour (floats) to a flat outline.
void EmitContour(TFlatOutline& Out, const std::vector<DPt>& v) {
  if (v.empty()) return;
  for (DPt p : v) Out.Points.push_back(ToFloat(p));
  Out.Ends.push_back(uint32_t(Out.Points.size()));
}

void EmitContour(TFlatOutline& Out, const TArrayOfFloatPoint& v) {
  if (v.empty()) return;
  Out.Points.insert(Out.Points.end(), v.begin(), v.end());
  Out.Ends.push_back(uint32_t(Out.Points.size()));
}

// The outline of an open polyline of cleaned points q.
void OpenOutline(TFlatOutline& Out, TStrokeScratch& w, const std::vector<DPt>& q, double hw,
                 const TJoinConfig& cfg, TEndStyle EndStyle) {
  if (q.empty()) return;
  if (q.size() == 1) {
    EmitContour(Out, PointStroke(q[0], hw, EndStyle));
    return;
  }
  TSegments& s = w.Seg;
  MakeSegments(q, false, s);
  std::vector<DPt>& out = w.Side;
  out.clear();
  size_t last = s.d.size() - 1;
  // Start cap: from the -n side round the back of the first point to +n.
  DPt d0 = s.d[0], n0 = s.n[0];
  if (EndStyle == esSquare) {
    out.push_back(q[0] - n0 * hw - d0 * hw);
    out.push_back(q[0] + n0 * hw - d0 * hw);
  } else if (EndStyle == esRound) {
    AppendHalfTurn(out, q[0], n0 * -1, d0 * -1, hw, cfg.Arc);
  }
  AppendSide(out, q, false, s, 1, hw, cfg);
  DPt d1 = s.d[last], n1 = s.n[last];
  DPt pe = q.back();
  if (EndStyle == esSquare) {
    out.push_back(pe + n1 * hw + d1 * hw);
    out.push_back(pe - n1 * hw + d1 * hw);
  } else if (EndStyle == esRound) {
    AppendHalfTurn(out, pe, n1, d1, hw, cfg.Arc);
  }
  std::vector<DPt>& other = w.Other;
  other.clear();
  AppendSide(other, q, false, s, -1, hw, cfg);
  for (DPt p : out) Out.Points.push_back(ToFloat(p));
  for (auto it = other.rbegin(); it != other.rend(); ++it) Out.Points.push_back(ToFloat(*it));
  Out.Ends.push_back(uint32_t(Out.Points.size()));
}

// Checked stroke parameters; false when nothing is to be drawn.
bool StrokeConfig(TFloat StrokeWidth, TJoinStyle JoinStyle, TFloat MiterLimit, double& hw, TJoinConfig& cfg) {
  hw = double(StrokeWidth) / 2;
  if (!(hw > 0) || !std::isfinite(hw)) return false;
  cfg.Style = JoinStyle;
  cfg.MiterLimit = MiterLimit;
  cfg.Grow = false;
  cfg.Arc.Init(hw);
  return true;
}

inline TFixed ToFixed(double v) {
  v = std::nearbyint(v);
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<TFixed>::max();
  if (v <= -2147483648.0) return std::numeric_limits<TFixed>::min();
  return TFixed(v);
}

}  // namespace

// --- Measures ---------------------------------------------------------------

TFloatRect PolygonBounds(const TArrayOfFloatPoint& Points) {
  bool any = false;
  TFloatRect r;
  for (const TFloatPoint& p : Points) {
    if (std::isnan(p.X) || std::isnan(p.Y)) continue;
    if (!any) {
      r = {p.X, p.Y, p.X, p.Y};
      any = true;
    } else {
      r.Left = std::min(r.Left, p.X);
      r.Top = std::min(r.Top, p.Y);
      r.Right = std::max(r.Right, p.X);
      r.Bottom = std::max(r.Bottom, p.Y);
    }
  }
  return r;
}

TFloatRect PolyPolygonBounds(const TArrayOfArrayOfFloatPoint& Points) {
  bool any = false;
  TFloatRect r;
  for (const auto& poly : Points) {
    bool hasPoint = false;
    for (const TFloatPoint& p : poly)
      if (!std::isnan(p.X) && !std::isnan(p.Y)) { hasPoint = true; break; }
    if (!hasPoint) continue;
    TFloatRect b = PolygonBounds(poly);
    if (!any) {
      r = b;
      any = true;
    } else {
      r.Left = std::min(r.Left, b.Left);
      r.Top = std::min(r.Top, b.Top);
      r.Right = std::max(r.Right, b.Right);
      r.Bottom = std::max(r.Bottom, b.Bottom);
    }
  }
  return r;
}

double PolygonArea(const TArrayOfFloatPoint& Points) {
  size_t n = Points.size();
  if (n < 3) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const TFloatPoint& a = Points[i];
    const TFloatPoint& b = Points[(i + 1) % n];
    sum += double(a.X) * b.Y - double(b.X) * a.Y;
  }
  return sum / 2;
}

int CalculateCircleSteps(TFloat Radius) {
  double r = std::fabs(double(Radius));
  if (!std::isfinite(r)) return 0;
  double v = kPi / std::acos(r / (r + 0.125));
  if (!(v < kMaxSteps)) return kMaxSteps;
  return int(v);
}

// --- Shapes -----------------------------------------------------------------

TArrayOfFloatPoint Circle(const TFloatPoint& P, TFloat Radius, int Steps) {
  return Ellipse(P, FloatPoint(Radius, Radius), Steps);
}

TArrayOfFloatPoint Ellipse(const TFloatPoint& P, const TFloatPoint& R, int Steps) {
  if (!Finite(P) || !Finite(R)) return {};
  if (Steps <= 0) Steps = CalculateCircleSteps(std::max(std::fabs(R.X), std::fabs(R.Y)));
  if (Steps <= 0) return {};
  Steps = std::min(Steps, kMaxExplicitSteps);
  TArrayOfFloatPoint r(static_cast<size_t>(Steps));
  for (int i = 0; i < Steps; ++i) {
    double a = 2 * kPi * i / Steps;
    r[size_t(i)] = {TFloat(P.X + R.X * std::cos(a)), TFloat(P.Y + R.Y * std::sin(a))};
  }
  return r;
}

TArrayOfFloatPoint Rectangle(const TFloatRect& R) {
  return {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
}

TArrayOfFloatPoint Line(const TFloatPoint& P1, const TFloatPoint& P2) { return {P1, P2}; }

TArrayOfFloatPoint RoundRect(const TFloatRect& R, TFloat Radius) {
  TFloat w = R.Width(), h = R.Height();
  if (!(w > 0) || !(h > 0)) return {};
  if (!(Radius > 0)) return Rectangle(R);
  TFloat r = std::min({Radius, w / 2, h / 2});
  TFloatRect inner(R.Left + r, R.Top + r, R.Right - r, R.Bottom - r);
  return Grow(Rectangle(inner), r, jsRound, true, DEFAULT_MITER_LIMIT);
}

TArrayOfFixedPoint GetArcPoints(const TFloatRect& R, TFloat StartAngle, TFloat EndAngle) {
  double cx = (double(R.Left) + R.Right) / 2, cy = (double(R.Top) + R.Bottom) / 2;
  double rx = (double(R.Right) - R.Left) / 2, ry = (double(R.Bottom) - R.Top) / 2;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry) ||
      !std::isfinite(StartAngle) || !std::isfinite(EndAngle))
    return {};
  double sweep = std::fmod(double(EndAngle) - StartAngle, 360.0);
  if (sweep < 0) sweep += 360;
  if (sweep == 0) sweep = 360;
  double sweepRad = sweep * kPi / 180;
  double step = StepAngle(std::max(std::fabs(rx), std::fabs(ry)));
  int n = std::max(1, int(std::min(std::ceil(sweepRad / step - 1e-9), double(kMaxSteps))));
  TArrayOfFixedPoint r(size_t(n) + 1);
  for (int j = 0; j <= n; ++j) {
    double a = (StartAngle + sweep * j / n) * kPi / 180;
    r[size_t(j)] = {ToFixed((cx + rx * std::cos(a)) * FixedOne), ToFixed((cy - ry * std::sin(a)) * FixedOne)};
  }
  return r;
}

void RotatePoints(TArrayOfFixedPoint& Points, const TFixedPoint& Origin, double Radians) {
  if (!std::isfinite(Radians)) return;
  double c = std::cos(Radians), s = std::sin(Radians);
  for (TFixedPoint& p : Points) {
    double dx = double(p.X) - Origin.X, dy = double(p.Y) - Origin.Y;
    p.X = ToFixed(double(Origin.X) + std::nearbyint(dx * c + dy * s));
    p.Y = ToFixed(double(Origin.Y) + std::nearbyint(dy * c - dx * s));
  }
}

TArrayOfFloatPoint FloatPoints(const TArrayOfFixedPoint& Points) {
  TArrayOfFloatPoint r;
  r.reserve(Points.size());
  for (const TFixedPoint& p : Points) r.push_back({TFloat(double(p.X) / FixedOne), TFloat(double(p.Y) / FixedOne)});
  return r;
}

TArrayOfArrayOfFloatPoint FloatPoints(const TArrayOfArrayOfFixedPoint& Points) {
  TArrayOfArrayOfFloatPoint r;
  r.reserve(Points.size());
  for (const auto& p : Points) r.push_back(FloatPoints(p));
  return r;
}

TArrayOfFixedPoint FixedPoints(const TArrayOfFloatPoint& Points) {
  TArrayOfFixedPoint r;
  r.reserve(Points.size());
  for (const TFloatPoint& p : Points) r.push_back({ToFixed(double(p.X) * FixedOne), ToFixed(double(p.Y) * FixedOne)});
  return r;
}

TArrayOfArrayOfFixedPoint FixedPoints(const TArrayOfArrayOfFloatPoint& Points) {
  TArrayOfArrayOfFixedPoint r;
  r.reserve(Points.size());
  for (const auto& p : Points) r.push_back(FixedPoints(p));
  return r;
}

// --- Outlines ---------------------------------------------------------------

void AppendPolyPolylineOutline(TFlatOutline& Out, const TArrayOfArrayOfFloatPoint& Points, bool Closed,
                               TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit) {
  double hw;
  TJoinConfig cfg;
  if (!StrokeConfig(StrokeWidth, JoinStyle, MiterLimit, hw, cfg)) return;
  TStrokeScratch& w = StrokeScratch();
  for (const auto& poly : Points) {
    std::vector<DPt>& q = w.Clean;
    CleanPoints(poly, Closed, q);
    if (Closed && q.size() >= 2) {
      MakeSegments(q, true, w.Seg);
      w.Side.clear();
      w.Other.clear();
      AppendSide(w.Side, q, true, w.Seg, 1, hw, cfg);
      AppendSide(w.Other, q, true, w.Seg, -1, hw, cfg);
      std::reverse(w.Other.begin(), w.Other.end());
      EmitContour(Out, w.Side);
      EmitContour(Out, w.Other);
    } else {
      OpenOutline(Out, w, q, hw, cfg, EndStyle);
    }
  }
}

namespace {

TArrayOfArrayOfFloatPoint SplitOutline(const TFlatOutline& o) {
  TArrayOfArrayOfFloatPoint r;
  r.reserve(o.Ends.size());
  uint32_t s = 0;
  for (uint32_t e : o.Ends) {
    r.emplace_back(o.Points.begin() + s, o.Points.begin() + e);
    s = e;
  }
  return r;
}

}  // namespace

TArrayOfFloatPoint BuildPolyline(const TArrayOfFloatPoint& Points, TFloat StrokeWidth, TJoinStyle JoinStyle,
                                 TEndStyle EndStyle, TFloat MiterLimit) {
  TFlatOutline o;
  double hw;
  TJoinConfig cfg;
  if (!StrokeConfig(StrokeWidth, JoinStyle, MiterLimit, hw, cfg)) return {};
  TStrokeScratch& w = StrokeScratch();
  CleanPoints(Points, false, w.Clean);
  OpenOutline(o, w, w.Clean, hw, cfg, EndStyle);
  return std::move(o.Points);
}

TArrayOfArrayOfFloatPoint BuildPolyPolyline(const TArrayOfArrayOfFloatPoint& Points, bool Closed,
                                            TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle,
                                            TFloat MiterLimit) {
  TFlatOutline o;
  AppendPolyPolylineOutline(o, Points, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit);
  return SplitOutline(o);
}

TArrayOfFloatPoint Grow(const TArrayOfFloatPoint& Points, TFloat Delta, TJoinStyle JoinStyle, bool Closed,
                        TFloat MiterLimit) {
  if (!std::isfinite(Delta)) return {};
  std::vector<DPt> q = CleanPoints(Points, Closed);
  if (q.empty()) return {};
  if (Delta == 0) return ToFloats(q);
  double hw = std::fabs(double(Delta));
  TJoinConfig cfg{JoinStyle, MiterLimit, true, {}};
  cfg.Arc.Init(hw);
  std::vector<DPt> out;
  TSegments s;
  if (!Closed) {
    if (q.size() < 2) return {};
    MakeSegments(q, false, s);
    AppendSide(out, q, false, s, Delta > 0 ? 1 : -1, hw, cfg);
    return ToFloats(out);
  }
  if (q.size() == 1) {
    if (Delta < 0) return {};
    if (JoinStyle == jsRound) return JoinCircle(q[0], hw);
    return PointStroke(q[0], hw, esSquare);
  }
  double area = 0;
  for (size_t i = 0; i < q.size(); ++i) area += Cross(q[i], q[(i + 1) % q.size()]);
  area /= 2;
  if (Delta < 0) {
    // A polygon without area has no inside to shrink into.
    TFloatRect b = PolygonBounds(ToFloats(q));
    double extent = std::max(double(b.Width()), double(b.Height()));
    if (std::fabs(area) <= 1e-9 * extent * extent) return {};
  }
  double sigma = (area >= 0 ? 1.0 : -1.0) * (Delta > 0 ? 1.0 : -1.0);
  MakeSegments(q, true, s);
  out.reserve(q.size() * 4);
  AppendSide(out, q, true, s, sigma, hw, cfg);
  return ToFloats(out);
}

TArrayOfArrayOfFloatPoint BuildDashedLine(const TArrayOfFloatPoint& Points, const TArrayOfFloat& DashArray,
                                          TFloat DashOffset, bool Closed) {
  TArrayOfArrayOfFloatPoint result;
  TArrayOfFloatPoint line;
  line.reserve(Points.size() + 1);
  for (const TFloatPoint& p : Points)
    if (Finite(p)) line.push_back(p);
  if (line.empty()) return result;
  if (Closed && line.size() > 1) line.push_back(line.front());

  double length = 0;
  for (size_t i = 1; i < line.size(); ++i)
    length += std::hypot(double(line[i].X) - line[i - 1].X, double(line[i].Y) - line[i - 1].Y);

  std::vector<double> dash(DashArray.begin(), DashArray.end());
  if (dash.size() % 2 == 1) dash.insert(dash.end(), DashArray.begin(), DashArray.end());
  double total = 0;
  bool valid = !dash.empty();
  for (double d : dash) {
    if (!std::isfinite(d) || d < 0) valid = false;
    else total += d;
  }
  if (!valid || !(total > 0) || !std::isfinite(length) || length / total > 1e6) {
    result.push_back(std::move(line));
    return result;
  }
  if (line.size() < 2) return result;

  // Where the pattern stands at the start of the line.
  double pos = std::isfinite(DashOffset) ? std::fmod(double(DashOffset), total) : 0;
  if (pos < 0) pos += total;
  size_t idx = 0;
  // Entries are half-open; a zero-length dash exactly at the start still
  // counts (it is a dot).
  for (size_t guard = 0; guard < dash.size() && pos >= dash[idx] && !(pos == 0 && dash[idx] == 0); ++guard) {
    pos -= dash[idx];
    idx = (idx + 1) % dash.size();
  }
  pos = std::min(pos, dash[idx]);
  double rem = dash[idx] - pos;  // length left in the current entry
  bool on = idx % 2 == 0;

  TArrayOfFloatPoint piece;
  if (on) piece.push_back(line[0]);
  for (size_t i = 1; i < line.size(); ++i) {
    const TFloatPoint a = line[i - 1], b = line[i];
    double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double segLen = std::hypot(dx, dy);
    double t = 0;
    while (segLen - t >= rem) {
      t += rem;
      TFloatPoint q = t >= segLen ? b : TFloatPoint(TFloat(a.X + dx * t / segLen), TFloat(a.Y + dy * t / segLen));
      if (on) {
        piece.push_back(q);
        result.push_back(std::move(piece));
        piece.clear();
      } else {
        piece.push_back(q);
      }
      on = !on;
      idx = (idx + 1) % dash.size();
      rem = dash[idx];
    }
    rem -= segLen - t;
    if (on && (piece.empty() || !(piece.back() == b))) piece.push_back(b);
  }
  if (on && piece.size() > 1) result.push_back(std::move(piece));
  return result;
}

}  // namespace yx
