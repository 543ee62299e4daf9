// Painting: the drawing context handed down the tree, fills and strokes.
#include <algorithm>
#include <cmath>

#include "platform/gfx/Polygons.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

using namespace svg_internal;

namespace {

class TSvgPainter {
 public:
  TSvgPainter(TBitmap32& Bmp, bool UseOverride, TColor32 OverrideColor)
      : FBmp(Bmp), FUseOverride(UseOverride), FOverride(OverrideColor) {}

  void Node(const TSvgNode& N, const TSvgContext& Parent, int Depth);

 private:
  double Geo(const TSvgNode& N, const TSvgAttrList& Anim, std::u16string_view Name) const {
    const String* v = Anim.Count() ? Anim.Find(Name) : nullptr;
    if (!v) v = N.Attrs.Find(Name);
    return v ? ParseSvgNumber(*v) : 0;
  }
  bool HasGeo(const TSvgNode& N, const TSvgAttrList& Anim, std::u16string_view Name) const {
    return N.Attrs.Find(Name) || (Anim.Count() && Anim.Find(Name));
  }
  void BuildPixelPolygons(const TSvgMatrix& M);
  void Paint(const TSvgContext& Ctx, bool Closed);
  // Strokes FPolys with the given pen; with an outline matrix the pen works
  // in FPolys' own space and its outline is mapped by the matrix before it
  // is filled, otherwise FPolys are pixels.
  void Stroke(const TSvgContext& Ctx, TColor32 Color, bool Closed, double K, TFloat Width, TJoinStyle Join,
              TEndStyle End, const TSvgMatrix* Outline);
  void StrokePolys(const TArrayOfArrayOfFloatPoint& Polys, TColor32 Color, bool Closed, TFloat Width,
                   TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline);

  TBitmap32& FBmp;
  bool FUseOverride;
  TColor32 FOverride;
  TSvgPathBuilder FPath;
  // Pixel polygons of the current element. Inner arrays are recycled through
  // FPool so that their storage survives from element to element.
  TArrayOfArrayOfFloatPoint FPolys;
  std::vector<TArrayOfFloatPoint> FPool;
};

inline TFloat ClampCoord(double V) {
  if (!(V == V)) return 0;
  if (V > kSvgMaxCoord) return TFloat(kSvgMaxCoord);
  if (V < -kSvgMaxCoord) return TFloat(-kSvgMaxCoord);
  return TFloat(V);
}

void TSvgPainter::BuildPixelPolygons(const TSvgMatrix& M) {
  for (auto& p : FPolys) FPool.push_back(std::move(p));
  FPolys.clear();
  const auto& pts = FPath.Points();
  const auto& ends = FPath.Ends();
  size_t s = 0;
  for (uint32_t e : ends) {
    TArrayOfFloatPoint poly;
    if (!FPool.empty()) {
      poly = std::move(FPool.back());
      FPool.pop_back();
    }
    poly.resize(e - s);
    for (size_t k = s; k < e; ++k) {
      double x = pts[k].X, y = pts[k].Y;
      poly[k - s] = TFloatPoint(ClampCoord(M.a * x + M.c * y + M.e), ClampCoord(M.b * x + M.d * y + M.f));
    }
    FPolys.push_back(std::move(poly));
    s = e;
  }
}

// True when the matrix maps circles to circles: a uniform scale with a
// rotation, perhaps mirrored. A round pen in pixels then draws exactly what
// the pen in user space would.
bool IsConformal(const TSvgMatrix& M) {
  const double tol = 1e-9 * (std::fabs(M.a) + std::fabs(M.b) + std::fabs(M.c) + std::fabs(M.d));
  return (std::fabs(M.a - M.d) <= tol && std::fabs(M.b + M.c) <= tol) ||
         (std::fabs(M.a + M.d) <= tol && std::fabs(M.b - M.c) <= tol);
}

// The largest factor by which the matrix stretches a length (its largest
// singular value); 0 or not finite when the matrix is unusable.
double MaxStretch(const TSvgMatrix& M) {
  double sum = M.a * M.a + M.b * M.b + M.c * M.c + M.d * M.d;
  double det = M.a * M.d - M.b * M.c;
  double disc = std::sqrt(std::max(sum * sum - 4 * det * det, 0.0));
  return std::sqrt((sum + disc) / 2);
}

void TSvgPainter::StrokePolys(const TArrayOfArrayOfFloatPoint& Polys, TColor32 Color, bool Closed, TFloat Width,
                              TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline) {
  if (!Outline) {
    PolyPolylineFS(FBmp, Polys, Color, Closed, Width, Join, End, 4.0f);
    return;
  }
  TArrayOfArrayOfFloatPoint outline = BuildPolyPolyline(Polys, Closed, Width, Join, End, 4.0f);
  const TSvgMatrix& m = *Outline;
  for (auto& contour : outline)
    for (TFloatPoint& p : contour) {
      double x = p.X, y = p.Y;
      p = TFloatPoint(ClampCoord(m.a * x + m.c * y + m.e), ClampCoord(m.b * x + m.d * y + m.f));
    }
  PolyPolygonFS(FBmp, outline, Color, pfWinding);
}

void TSvgPainter::Stroke(const TSvgContext& Ctx, TColor32 Color, bool Closed, double K, TFloat Width,
                         TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline) {
  if (TrimView(Ctx.DashArray).empty()) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  String dashText = ReplaceAll(Ctx.DashArray, u",", u" ");
  double nums[32];
  int count = ParseNumberList(dashText, nums, 31);
  if (count == 0) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  TArrayOfFloat dashes;
  dashes.reserve(size_t(count) * 2);
  double sum = 0;
  bool valid = true;
  for (int rep = 0; rep < (count % 2 ? 2 : 1); ++rep)
    for (int k = 0; k < count; ++k) {
      TFloat d = TFloat(nums[k] * K);
      if (!std::isfinite(d) || d < 0) valid = false;
      sum += d;
      dashes.push_back(d);
    }
  // A pattern that cannot be walked (negative, infinite or all-zero
  // lengths) strokes solid.
  if (!valid || !(sum > 0) || !std::isfinite(sum)) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  const TFloat offset = TFloat(Ctx.DashOffset * K);
  const double perPattern = double(dashes.size()) / 2;
  for (const auto& poly : FPolys) {
    double len = 0;
    for (size_t k = 1; k < poly.size(); ++k) len += std::hypot(poly[k].X - poly[k - 1].X, poly[k].Y - poly[k - 1].Y);
    if (Closed && poly.size() > 1)
      len += std::hypot(poly.front().X - poly.back().X, poly.front().Y - poly.back().Y);
    if (len / sum * perPattern + 1 > kSvgMaxDashesPerPolygon) {
      StrokePolys(TArrayOfArrayOfFloatPoint{poly}, Color, Closed, Width, Join, End, Outline);
      continue;
    }
    TArrayOfArrayOfFloatPoint parts = BuildDashedLine(poly, dashes, offset, Closed);
    for (const auto& part : parts)
      StrokePolys(TArrayOfArrayOfFloatPoint{part}, Color, false, Width, Join, End, Outline);
  }
}

void TSvgPainter::Paint(const TSvgContext& Ctx, bool Closed) {
  if (FPolys.empty()) return;
  if (Ctx.HasFill) {
    TColor32 c = ApplyOpacityToColor(FUseOverride ? FOverride : Ctx.FillColor, Ctx.FillOpacity * Ctx.Opacity);
    if (AlphaComponent(c) != 0) PolyPolygonFS(FBmp, FPolys, c, Ctx.EvenOdd ? pfAlternate : pfWinding);
  }
  if (Ctx.HasStroke) {
    TColor32 c =
        ApplyOpacityToColor(FUseOverride ? FOverride : Ctx.StrokeColor, Ctx.StrokeOpacity * Ctx.Opacity);
    if (AlphaComponent(c) == 0) return;
    const TSvgMatrix& m = Ctx.Matrix;
    double k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (k == 0 || !std::isfinite(k)) k = 1;
    double w = Ctx.StrokeWidth * k;
    if (!(w >= 0.2)) w = 0.2;
    if (w > kSvgMaxStrokeWidth) w = kSvgMaxStrokeWidth;
    TEndStyle end = Ctx.LineCap == 1 ? esRound : (Ctx.LineCap == 2 ? esSquare : esButt);
    TJoinStyle join = Ctx.LineJoin == 1 ? jsRound : (Ctx.LineJoin == 2 ? jsBevel : jsMiter);
    // Under a skew or a non-uniform scale the pen is a circle in user space
    // and an ellipse in pixels: the stroke is outlined in user space (widths,
    // dashes, joins, caps and the miter limit all measured there) and the
    // outline is transformed. The user space is first scaled by the largest
    // stretch of the matrix, which changes nothing of the geometry but lets
    // the stroker cut round joins and caps finely enough for the pixels
    // they end up covering.
    const double s = MaxStretch(m);
    const bool finite = std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d);
    if (finite && s > 0 && std::isfinite(s) && !IsConformal(m)) {
      BuildPixelPolygons(MatrixScale(s, s));
      const TSvgMatrix outline{m.a / s, m.b / s, m.c / s, m.d / s, m.e, m.f};
      Stroke(Ctx, c, Closed, s, TFloat(w / k * s), join, end, &outline);
      return;
    }
    Stroke(Ctx, c, Closed, k, TFloat(w), join, end, nullptr);
  }
}

void TSvgPainter::Node(const TSvgNode& N, const TSvgContext& Parent, int Depth) {
  if (Depth > kSvgMaxDepth + 8) return;
  TSvgContext ctx = Parent;
  TSvgAttrList anim;
  TSvgMatrix animMatrix;
  bool hasAnimMatrix = false;
  bool hasAnimChild = false;
  for (const auto& c : N.Children)
    if (IsAnimationTag(c->Tag)) {
      hasAnimChild = true;
      break;
    }
  if (hasAnimChild) EvaluateAnimations(N, anim, animMatrix, hasAnimMatrix, ctx.Time);
  if (const String* t = N.Attrs.Find(u"transform")) ctx.Matrix = MatrixMultiply(ctx.Matrix, ParseTransform(*t));
  if (hasAnimMatrix) ctx.Matrix = MatrixMultiply(ctx.Matrix, animMatrix);
  ApplyNodeStyle(N, anim, ctx);

  const String& tag = N.Tag;
  if (tag == u"g" || tag == u"svg" || tag == u"a") {
    for (const auto& c : N.Children) Node(*c, ctx, Depth + 1);
    return;
  }
  FPath.Clear();
  bool closed = false;
  if (tag == u"path") {
    const String* d = anim.Count() ? anim.Find(u"d") : nullptr;
    if (!d) d = N.Attrs.Find(u"d");
    if (d) {
      ParsePathData(FPath, *d);
      closed = d->find_first_of(u"zZ") != String::npos;
    }
  } else if (tag == u"rect") {
    closed = true;
    double w = Geo(N, anim, u"width"), h = Geo(N, anim, u"height");
    if (w > 0 && h > 0) {
      double rx = HasGeo(N, anim, u"rx") ? Geo(N, anim, u"rx") : 0;
      double ry = HasGeo(N, anim, u"ry") ? Geo(N, anim, u"ry") : 0;
      AppendRoundRect(FPath, Geo(N, anim, u"x"), Geo(N, anim, u"y"), w, h, rx, ry);
    }
  } else if (tag == u"circle") {
    closed = true;
    double r = Geo(N, anim, u"r");
    if (r > 0) AppendEllipse(FPath, Geo(N, anim, u"cx"), Geo(N, anim, u"cy"), r, r);
  } else if (tag == u"ellipse") {
    closed = true;
    double rx = Geo(N, anim, u"rx"), ry = Geo(N, anim, u"ry");
    if (rx > 0 && ry > 0) AppendEllipse(FPath, Geo(N, anim, u"cx"), Geo(N, anim, u"cy"), rx, ry);
  } else if (tag == u"polygon" || tag == u"polyline") {
    closed = tag == u"polygon";
    const String* p = anim.Count() ? anim.Find(u"points") : nullptr;
    if (!p) p = N.Attrs.Find(u"points");
    if (p) AppendPolyline(FPath, *p, closed);
  } else if (tag == u"line") {
    FPath.MoveTo(Geo(N, anim, u"x1"), Geo(N, anim, u"y1"));
    FPath.LineTo(Geo(N, anim, u"x2"), Geo(N, anim, u"y2"));
  } else {
    return;
  }
  FPath.ClosePath();
  if (FPath.Ends().empty()) return;
  if (!ctx.HasFill && !ctx.HasStroke) return;
  BuildPixelPolygons(ctx.Matrix);
  Paint(ctx, closed);
}

}  // namespace

void RenderSvgNode(TBitmap32& Bmp, const TSvgNode& Node, const TSvgContext& ParentCtx, bool UseOverride,
                   TColor32 OverrideColor) {
  TSvgPainter painter(Bmp, UseOverride, OverrideColor);
  painter.Node(Node, ParentCtx, 0);
}

void RenderSvgRoot(const TSvgNode& Root, TBitmap32& Bmp, int W, int H, float Opacity, bool UseOverride,
                   TColor32 OverrideColor, double Time) {
  if (W < 1) W = 1;
  if (H < 1) H = 1;
  // SetSize leaves every pixel 0 (transparent black) even when the size is
  // unchanged, so no separate clear is needed: on a large target a second
  // pass over the pixels costs as much as drawing a simple picture.
  Bmp.SetSize(W, H);
  Bmp.SetDrawMode(dmBlend);
  double minX, minY, vw, vh;
  if (!ReadViewBox(Root, minX, minY, vw, vh) || vw <= 0 || vh <= 0) {
    minX = minY = 0;
    vw = ParseSvgLength(Root.Attr(u"width"));
    vh = ParseSvgLength(Root.Attr(u"height"));
    if (!(vw > 0)) vw = W;
    if (!(vh > 0)) vh = H;
  }
  double s = std::min(W / vw, H / vh);
  TSvgContext ctx;
  ctx.Matrix = MatrixMultiply(MatrixMultiply(MatrixTranslate((W - s * vw) / 2, (H - s * vh) / 2), MatrixScale(s, s)),
                              MatrixTranslate(-minX, -minY));
  ctx.Opacity = Opacity;
  ctx.Time = Time;
  RenderSvgNode(Bmp, Root, ctx, UseOverride, OverrideColor);
}

}  // namespace yx
