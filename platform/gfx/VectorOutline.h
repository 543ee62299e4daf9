#pragma once
// Stroke outlines built straight into one flat buffer. The polygon filler
// strokes through this, which spares it an array per contour (and the
// copies between them) on every stroke; BuildPolyPolyline gives the same
// contours as separate arrays.
#include <cstdint>
#include <vector>

#include "platform/gfx/VectorUtils.h"

namespace yx {

struct TFlatOutline {
  std::vector<TFloatPoint> Points;
  // One past the last point of each contour, in order.
  std::vector<uint32_t> Ends;
  void Clear() {
    Points.clear();
    Ends.clear();
  }
};

// Appends the contours BuildPolyPolyline would return, in the same order
// and with the same points.
void AppendPolyPolylineOutline(TFlatOutline& Out, const TArrayOfArrayOfFloatPoint& Points, bool Closed,
                               TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit);

}  // namespace yx
