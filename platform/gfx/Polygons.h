#pragma once
// Anti-aliased polygon filling and stroking into a TBitmap32.
//
// Pixel (x, y) covers the square [x, x+1) x [y, y+1); its coverage is the
// exact area of the polygon inside that square (0..255), under the even-odd
// (pfAlternate) or non-zero (pfWinding) rule. Every polygon is closed
// implicitly. The colour (its alpha scaled by the coverage) is combined with
// the bitmap's CombineMode; drawing stops at the bitmap's ClipRect.
// NaN points are dropped, far-away and infinite coordinates are clipped, and
// empty or degenerate polygons draw nothing.
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/VectorUtils.h"

namespace yx {

class TAffineTransformation;

// Supplies the colours of a fill row by row; the polygon code then blends
// them with the coverage. BeginRendering/EndRendering bracket one fill.
class TCustomPolygonFiller {
 public:
  virtual ~TCustomPolygonFiller() = default;
  virtual void BeginRendering() {}
  // Writes the fill colours of pixels (DstX .. DstX + Length - 1, DstY).
  virtual void FillLine(TColor32* Dst, int DstX, int DstY, int Length) = 0;
  virtual void EndRendering() {}
};

// --- Filling ----------------------------------------------------------------

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color,
               TPolyFillMode FillMode = pfAlternate, const TAffineTransformation* Transformation = nullptr);
void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
               TPolyFillMode FillMode = pfAlternate, const TAffineTransformation* Transformation = nullptr);
// All polygons together under one fill rule (holes, overlaps).
void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode = pfAlternate, const TAffineTransformation* Transformation = nullptr);
void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                   TPolyFillMode FillMode = pfAlternate, const TAffineTransformation* Transformation = nullptr);

// --- Stroking ---------------------------------------------------------------
// The outline (BuildPolyPolyline) is filled with the non-zero rule, so parts
// of the stroke that overlap never cancel. A transformation applies to the
// outline, so it scales the stroke width too.

void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, bool Closed = false,
                TFloat StrokeWidth = 1, TJoinStyle JoinStyle = jsMiter, TEndStyle EndStyle = esButt,
                TFloat MiterLimit = DEFAULT_MITER_LIMIT, const TAffineTransformation* Transformation = nullptr);
void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                bool Closed = false, TFloat StrokeWidth = 1, TJoinStyle JoinStyle = jsMiter,
                TEndStyle EndStyle = esButt, TFloat MiterLimit = DEFAULT_MITER_LIMIT,
                const TAffineTransformation* Transformation = nullptr);
void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                    bool Closed = false, TFloat StrokeWidth = 1, TJoinStyle JoinStyle = jsMiter,
                    TEndStyle EndStyle = esButt, TFloat MiterLimit = DEFAULT_MITER_LIMIT,
                    const TAffineTransformation* Transformation = nullptr);
void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                    bool Closed = false, TFloat StrokeWidth = 1, TJoinStyle JoinStyle = jsMiter,
                    TEndStyle EndStyle = esButt, TFloat MiterLimit = DEFAULT_MITER_LIMIT,
                    const TAffineTransformation* Transformation = nullptr);

// Fills the polygon with FillColor, then outlines it with a one-pixel
// closed stroke in EdgeColor (skipped when EdgeColor is fully transparent).
void SimpleFill(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 EdgeColor, TColor32 FillColor,
                TPolyFillMode FillMode = pfWinding);

}  // namespace yx
