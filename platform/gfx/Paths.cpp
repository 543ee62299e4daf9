/*
 * Flattens path commands into polygons and paints them with brushes. TFlattenedPath collects
 * points into the current polygon, halving curves until their control points lie within the
 * tolerance of the chord, and moves each finished polygon into Path() with its closed flag.
 * TCanvas32 hands the finished polygons to each visible brush of its collection, and brushes
 * report changes through the collection's OnChange.
 */
#include "platform/gfx/Paths.h"

#include <cmath>

namespace yx {

namespace {

struct TDPt {
  double x, y;
};

// Measures to the nearest point of segment ab by clamping the projection parameter to 0..1; a
// zero-length segment measures to a. For p (1,1), a (0,0), b (2,0) the result is 1.
double DistanceToSegment(TDPt p, TDPt a, TDPt b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Deep enough for curves spanning millions of pixels at the default
// tolerance, shallow enough that a single curve stays below 65536 segments.
constexpr int kMaxDepth = 16;

// Appends the cubic's points after P0, ending with P3. The curve lies in the
// hull of its control points, so once both inner control points are within
// the tolerance of the chord, so is the whole curve.
void FlattenCubic(TArrayOfFloatPoint& out, TDPt p0, TDPt p1, TDPt p2, TDPt p3, double tol, int depth) {
  if (depth >= kMaxDepth ||
      (DistanceToSegment(p1, p0, p3) <= tol && DistanceToSegment(p2, p0, p3) <= tol)) {
    // Only end points are appended, so P0 is never repeated and the halves' points come out in
    // curve order.
    out.push_back({TFloat(p3.x), TFloat(p3.y)});
    return;
  }
  // A de Casteljau split at t = 1/2: m is the curve point there, p0, p01, a, m control the first
  // half, and m, b, p23, p3 control the second.
  TDPt p01{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  TDPt p12{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  TDPt p23{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
  TDPt a{(p01.x + p12.x) / 2, (p01.y + p12.y) / 2};
  TDPt b{(p12.x + p23.x) / 2, (p12.y + p23.y) / 2};
  TDPt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  FlattenCubic(out, p0, p01, a, m, tol, depth + 1);
  FlattenCubic(out, m, b, p23, p3, tol, depth + 1);
}

inline bool Finite(const TFloatPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }
inline TDPt D(const TFloatPoint& p) { return {p.X, p.Y}; }

}  // namespace

// --- TFlattenedPath ---------------------------------------------------------

void TFlattenedPath::Clear() {
  FPath.clear();
  FClosed.clear();
  FPoints.clear();
  FCurrentPoint = FControlPoint = FStartPoint = TFloatPoint();
}

void TFlattenedPath::BeginPath() { Clear(); }

void TFlattenedPath::EndPath() {
  // An empty current polygon is not added, but a lone MoveTo leaves one point, which becomes a
  // one-point open polygon.
  if (!FPoints.empty()) FinishPolygon(false);
}

void TFlattenedPath::FinishPolygon(bool Closed) {
  FPath.push_back(std::move(FPoints));
  FClosed.push_back(Closed);
  // A moved-from vector is valid but unspecified, so clearing it gives a known empty polygon.
  FPoints.clear();
}

void TFlattenedPath::StartPolygonIfEmpty() {
  // After MoveTo this never fires. After ClosePath or a finished polygon, the next drawing command
  // starts from the current point.
  if (FPoints.empty()) {
    FPoints.push_back(FCurrentPoint);
    FStartPoint = FCurrentPoint;
  }
}

void TFlattenedPath::MoveTo(const TFloatPoint& P) {
  if (!FPoints.empty()) FinishPolygon(false);
  FPoints.push_back(P);
  FCurrentPoint = FControlPoint = FStartPoint = P;
}

void TFlattenedPath::LineTo(const TFloatPoint& P) {
  StartPolygonIfEmpty();
  FPoints.push_back(P);
  FCurrentPoint = FControlPoint = P;
}

void TFlattenedPath::HorizontalLineTo(TFloat X) { LineTo(FloatPoint(X, FCurrentPoint.Y)); }

void TFlattenedPath::VerticalLineTo(TFloat Y) { LineTo(FloatPoint(FCurrentPoint.X, Y)); }

void TFlattenedPath::CurveTo(const TFloatPoint& C1, const TFloatPoint& C2, const TFloatPoint& P) {
  StartPolygonIfEmpty();
  // With a NaN or infinite coordinate every distance test in FlattenCubic fails and it would
  // recurse to kMaxDepth, so such curves become a straight step to P.
  if (Finite(FCurrentPoint) && Finite(C1) && Finite(C2) && Finite(P))
    FlattenCubic(FPoints, D(FCurrentPoint), D(C1), D(C2), D(P), FTolerance, 0);
  else
    FPoints.push_back(P);
  FCurrentPoint = P;
  FControlPoint = C2;
}

void TFlattenedPath::CurveTo(const TFloatPoint& C2, const TFloatPoint& P) {
  // Reflects the last control point about the current point: current (10,0) and control (8,2) give
  // (12,-2). After a line or move, the control equals the current point, so c1 is the current
  // point itself.
  TFloatPoint c1 = FCurrentPoint * 2 - FControlPoint;
  CurveTo(c1, C2, P);
}

void TFlattenedPath::ConicTo(const TFloatPoint& C, const TFloatPoint& P) {
  StartPolygonIfEmpty();
  if (Finite(FCurrentPoint) && Finite(C) && Finite(P)) {
    // A quadratic is the cubic with control points 2/3 of the way to C.
    TDPt p0 = D(FCurrentPoint), c = D(C), p3 = D(P);
    // Degree elevation: the cubic with these control points traces exactly the quadratic.
    TDPt c1{p0.x + (c.x - p0.x) * 2 / 3, p0.y + (c.y - p0.y) * 2 / 3};
    TDPt c2{p3.x + (c.x - p3.x) * 2 / 3, p3.y + (c.y - p3.y) * 2 / 3};
    FlattenCubic(FPoints, p0, c1, c2, p3, FTolerance, 0);
  } else {
    FPoints.push_back(P);
  }
  FCurrentPoint = P;
  FControlPoint = C;
}

void TFlattenedPath::ConicTo(const TFloatPoint& P) {
  TFloatPoint c = FCurrentPoint * 2 - FControlPoint;
  ConicTo(c, P);
}

void TFlattenedPath::ClosePath() {
  if (FPoints.empty()) return;
  // The polygon's own first point is read before the move and becomes the current and control
  // point.
  TFloatPoint start = FPoints.front();
  FinishPolygon(true);
  FCurrentPoint = FControlPoint = FStartPoint = start;
}

// --- Brushes ----------------------------------------------------------------

void TCustomBrush::SetVisible(bool V) {
  // This setter and the others below notify only on a real change.
  if (FVisible != V) {
    FVisible = V;
    Changed();
  }
}

void TCustomBrush::Changed() {
  // A brush outside any collection notifies no one.
  if (FBrushes) FBrushes->Changed();
}

void TCustomBrush::PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, bool Closed,
                             const TAffineTransformation* Transformation) {
  PolyPolygonFS(Bitmap, TArrayOfArrayOfFloatPoint{Points}, std::vector<bool>{Closed}, Transformation);
}

void TSolidBrush::SetFillColor(TColor32 C) {
  if (FFillColor != C) {
    FFillColor = C;
    Changed();
  }
}

void TSolidBrush::SetFillMode(TPolyFillMode M) {
  if (FFillMode != M) {
    FFillMode = M;
    Changed();
  }
}

void TSolidBrush::SetFiller(TCustomPolygonFiller* F) {
  if (FFiller != F) {
    FFiller = F;
    Changed();
  }
}

void TSolidBrush::FillPolygons(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points,
                               const TAffineTransformation* Transformation) {
  if (FFiller) yx::PolyPolygonFS(Bitmap, Points, *FFiller, FFillMode, Transformation);
  else yx::PolyPolygonFS(Bitmap, Points, FFillColor, FFillMode, Transformation);
}

void TSolidBrush::PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points,
                                const std::vector<bool>& Closed, const TAffineTransformation* Transformation) {
  (void)Closed;  // a fill closes every polygon
  FillPolygons(Bitmap, Points, Transformation);
}

// The brush is in no collection yet, so this notifies no one. With the non-zero rule, overlapping
// outlines are filled instead of cancelling out as they would with alternate filling.
TStrokeBrush::TStrokeBrush() { SetFillMode(pfWinding); }

void TStrokeBrush::SetStrokeWidth(TFloat W) {
  if (FStrokeWidth != W) {
    FStrokeWidth = W;
    Changed();
  }
}

void TStrokeBrush::SetJoinStyle(TJoinStyle S) {
  if (FJoinStyle != S) {
    FJoinStyle = S;
    Changed();
  }
}

void TStrokeBrush::SetEndStyle(TEndStyle S) {
  if (FEndStyle != S) {
    FEndStyle = S;
    Changed();
  }
}

void TStrokeBrush::SetMiterLimit(TFloat L) {
  if (FMiterLimit != L) {
    FMiterLimit = L;
    Changed();
  }
}

void TStrokeBrush::PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points,
                                 const std::vector<bool>& Closed, const TAffineTransformation* Transformation) {
  TArrayOfArrayOfFloatPoint outlines;
  for (size_t i = 0; i < Points.size(); ++i) {
    // Each polygon is outlined on its own with its own closed flag, a missing flag counting as
    // closed. All outlines are then filled in one call.
    bool closed = i < Closed.size() ? bool(Closed[i]) : true;
    TArrayOfArrayOfFloatPoint o =
        BuildPolyPolyline(TArrayOfArrayOfFloatPoint{Points[i]}, closed, FStrokeWidth, FJoinStyle, FEndStyle,
                          FMiterLimit);
    for (auto& c : o) outlines.push_back(std::move(c));
  }
  FillPolygons(Bitmap, outlines, Transformation);
}

// --- TBrushCollection -------------------------------------------------------

TCustomBrush* TBrushCollection::Add(std::unique_ptr<TCustomBrush> Brush) {
  if (!Brush) return nullptr;
  // The back-pointer routes the brush's Changed to this collection. A null brush adds nothing and
  // returns nullptr.
  Brush->FBrushes = this;
  FItems.push_back(std::move(Brush));
  Changed();
  return FItems.back().get();
}

int TBrushCollection::IndexOf(const TCustomBrush* Brush) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Brush) return int(i);
  return -1;
}

void TBrushCollection::Delete(int Index) {
  // Out-of-range indices are ignored; erasing destroys the owned brush.
  if (Index < 0 || Index >= Count()) return;
  FItems.erase(FItems.begin() + Index);
  Changed();
}

// A brush not in the collection gives -1, which Delete ignores.
void TBrushCollection::Remove(TCustomBrush* Brush) { Delete(IndexOf(Brush)); }

void TBrushCollection::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

void TBrushCollection::Changed() {
  if (OnChange) OnChange(this);
}

// --- TCanvas32 --------------------------------------------------------------

void TCanvas32::EndPath() {
  TFlattenedPath::EndPath();
  // The base finishes the open polygon first so it is drawn too. Clear afterwards empties the path
  // and resets the current point to (0, 0).
  DrawPath(Path(), ClosedFlags());
  Clear();
}

void TCanvas32::Polygon(const TArrayOfFloatPoint& Points) {
  DrawPath(TArrayOfArrayOfFloatPoint{Points}, std::vector<bool>{true});
}

void TCanvas32::PolyPolygon(const TArrayOfArrayOfFloatPoint& Points) {
  DrawPath(Points, std::vector<bool>(Points.size(), true));
}

void TCanvas32::DrawPath(const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed) {
  // Without a bitmap or polygons nothing is drawn.
  if (!FBitmap || Points.empty()) return;
  for (int i = 0; i < FBrushes.Count(); ++i) {
    TCustomBrush* b = FBrushes.Items(i);
    // Brushes draw in collection order, so later ones paint over earlier ones.
    if (b->Visible()) b->PolyPolygonFS(*FBitmap, Points, Closed, FTransformation);
  }
}

}  // namespace yx
