#pragma once
// Paths: TFlattenedPath turns moves, lines and Bézier curves into polygons;
// TCanvas32 is a path on a bitmap that, when a path ends, draws it with
// every visible brush of its collection (fills and strokes).
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"

namespace yx {

class TAffineTransformation;

// Builds polygons from path commands. Curves are flattened into line
// segments that stay within Tolerance (0.25 units by default) of the curve.
// The path keeps a current point and the last control point of a curve
// (used by the smooth curve forms, which reflect it).
class TFlattenedPath {
 public:
  static constexpr TFloat DefaultTolerance = 0.25f;

  TFlattenedPath() = default;
  virtual ~TFlattenedPath() = default;

  // Drops all polygons and resets the current point to (0, 0).
  virtual void Clear();
  // Starts a new path: the same as Clear.
  virtual void BeginPath();
  // Finishes the current polygon (open); it joins Path().
  virtual void EndPath();

  // Finishes the current polygon (open) when it has points, then starts a
  // new one at P.
  void MoveTo(const TFloatPoint& P);
  void MoveTo(TFloat X, TFloat Y) { MoveTo(FloatPoint(X, Y)); }
  // Drawing commands append to the current polygon; one that starts an empty
  // polygon first puts the current point into it.
  void LineTo(const TFloatPoint& P);
  void LineTo(TFloat X, TFloat Y) { LineTo(FloatPoint(X, Y)); }
  void HorizontalLineTo(TFloat X);
  void VerticalLineTo(TFloat Y);
  // Cubic Bézier from the current point through C1, C2 to P.
  void CurveTo(const TFloatPoint& C1, const TFloatPoint& C2, const TFloatPoint& P);
  // Smooth cubic: the first control point is the reflection of the last
  // control point about the current point.
  void CurveTo(const TFloatPoint& C2, const TFloatPoint& P);
  // Quadratic Bézier with control point C.
  void ConicTo(const TFloatPoint& C, const TFloatPoint& P);
  // Smooth quadratic: the control point is the reflection of the last one.
  void ConicTo(const TFloatPoint& P);
  // Finishes the current polygon as closed (its first point is not
  // repeated) when it has points; the current point returns to its start.
  void ClosePath();

  TFloatPoint CurrentPoint() const { return FCurrentPoint; }
  TFloatPoint LastControlPoint() const { return FControlPoint; }
  TFloat Tolerance() const { return FTolerance; }
  void SetTolerance(TFloat T) { FTolerance = T > 0 ? T : DefaultTolerance; }

  // The finished polygons, in order, and whether each was closed.
  const TArrayOfArrayOfFloatPoint& Path() const { return FPath; }
  const std::vector<bool>& ClosedFlags() const { return FClosed; }
  bool Closed(int Index) const { return FClosed[size_t(Index)]; }
  // The polygon being built.
  const TArrayOfFloatPoint& Points() const { return FPoints; }

 protected:
  void FinishPolygon(bool Closed);
  void StartPolygonIfEmpty();

 private:
  TArrayOfArrayOfFloatPoint FPath;
  std::vector<bool> FClosed;
  TArrayOfFloatPoint FPoints;
  TFloatPoint FCurrentPoint, FControlPoint, FStartPoint;
  TFloat FTolerance = DefaultTolerance;
};

class TBrushCollection;

// A way of painting a path. Brushes belong to a TBrushCollection.
class TCustomBrush {
 public:
  TCustomBrush() = default;
  virtual ~TCustomBrush() = default;
  TCustomBrush(const TCustomBrush&) = delete;
  TCustomBrush& operator=(const TCustomBrush&) = delete;

  virtual const char* ClassName() const { return "TCustomBrush"; }

  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TBrushCollection* Brushes() const { return FBrushes; }
  // Tells the collection (and its owner) that the brush changed.
  void Changed();

  // Paints the polygons; Closed[i] tells whether polygon i is closed
  // (missing entries count as closed).
  virtual void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points,
                             const std::vector<bool>& Closed, const TAffineTransformation* Transformation) = 0;
  // One polygon: calls PolyPolygonFS.
  virtual void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, bool Closed,
                         const TAffineTransformation* Transformation);

 private:
  friend class TBrushCollection;
  TBrushCollection* FBrushes = nullptr;
  bool FVisible = true;
};

// Fills all polygons together (open ones as if closed) with FillColor, or
// with Filler when one is set (not owned).
class TSolidBrush : public TCustomBrush {
 public:
  const char* ClassName() const override { return "TSolidBrush"; }

  TColor32 FillColor() const { return FFillColor; }
  void SetFillColor(TColor32 C);
  TPolyFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TPolyFillMode M);
  TCustomPolygonFiller* Filler() const { return FFiller; }
  void SetFiller(TCustomPolygonFiller* F);

  void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed,
                     const TAffineTransformation* Transformation) override;

 protected:
  // Fills the given polygons as they are.
  void FillPolygons(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points,
                    const TAffineTransformation* Transformation);

 private:
  TColor32 FFillColor = clBlack32;
  TPolyFillMode FFillMode = pfAlternate;
  TCustomPolygonFiller* FFiller = nullptr;
};

// Strokes every polygon (closed ones with a joined closing segment, open ones
// with end caps) and fills the outlines, with the non-zero rule by default.
class TStrokeBrush : public TSolidBrush {
 public:
  TStrokeBrush();
  const char* ClassName() const override { return "TStrokeBrush"; }

  TFloat StrokeWidth() const { return FStrokeWidth; }
  void SetStrokeWidth(TFloat W);
  TJoinStyle JoinStyle() const { return FJoinStyle; }
  void SetJoinStyle(TJoinStyle S);
  TEndStyle EndStyle() const { return FEndStyle; }
  void SetEndStyle(TEndStyle S);
  TFloat MiterLimit() const { return FMiterLimit; }
  void SetMiterLimit(TFloat L);

  void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed,
                     const TAffineTransformation* Transformation) override;

 private:
  TFloat FStrokeWidth = 1;
  TJoinStyle FJoinStyle = jsMiter;
  TEndStyle FEndStyle = esButt;
  TFloat FMiterLimit = DEFAULT_MITER_LIMIT;
};

// An ordered, owning list of brushes.
class TBrushCollection {
 public:
  TBrushCollection() = default;
  TBrushCollection(const TBrushCollection&) = delete;
  TBrushCollection& operator=(const TBrushCollection&) = delete;

  template <class T>
  T* Add() {
    static_assert(std::is_base_of_v<TCustomBrush, T>);
    return static_cast<T*>(Add(std::make_unique<T>()));
  }
  TCustomBrush* Add(std::unique_ptr<TCustomBrush> Brush);
  int Count() const { return int(FItems.size()); }
  TCustomBrush* Items(int Index) const { return FItems[size_t(Index)].get(); }
  int IndexOf(const TCustomBrush* Brush) const;
  void Delete(int Index);
  // Deletes the brush when it is in the collection.
  void Remove(TCustomBrush* Brush);
  void Clear();

  // Fires when a brush is added, deleted or changed.
  std::function<void(TBrushCollection*)> OnChange;
  void Changed();

 private:
  std::vector<std::unique_ptr<TCustomBrush>> FItems;
};

// A path canvas on a bitmap (not owned). EndPath finishes the current
// polygon and draws every collected polygon with each visible brush, in
// collection order, then starts an empty path.
class TCanvas32 : public TFlattenedPath {
 public:
  explicit TCanvas32(TBitmap32* Bitmap) : FBitmap(Bitmap) {}

  TBitmap32* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap32* B) { FBitmap = B; }
  TBrushCollection& Brushes() { return FBrushes; }
  const TBrushCollection& Brushes() const { return FBrushes; }
  // Applied to every point when drawing (not owned; nullptr for none).
  const TAffineTransformation* Transformation() const { return FTransformation; }
  void SetTransformation(const TAffineTransformation* T) { FTransformation = T; }

  void EndPath() override;
  // Draws polygons with the brushes directly.
  void Polygon(const TArrayOfFloatPoint& Points);
  void PolyPolygon(const TArrayOfArrayOfFloatPoint& Points);

 protected:
  void DrawPath(const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed);

 private:
  TBitmap32* FBitmap;
  TBrushCollection FBrushes;
  const TAffineTransformation* FTransformation = nullptr;
};

}  // namespace yx
