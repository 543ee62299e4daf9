#pragma once
// Regions: sets of whole pixels kept as y-x bands of rectangles. The window
// system clips painting, composition and hit testing with them, and skins
// cut window corners with rounded-rectangle regions, so the pixel rules of
// every constructor below are part of the interface.
//
// Representation. A region is a list of non-overlapping rectangles grouped
// in bands: all rectangles of a band share Top and Bottom, bands are sorted
// by Top and never overlap, the rectangles of a band are sorted by Left and
// never touch (touching ones are one rectangle), and two bands that touch
// vertically never have the same x-spans (they are one band). That form is
// unique, so two regions cover the same pixels exactly when their lists are
// equal, and the list size measures the region's complexity.
//
// Coordinates are clamped to +-RGN_COORD_LIMIT (far beyond any screen), so
// that widths, heights and offsets never overflow.
//
// Pixel rules.
// - Rectangle (l, t, r, b): the pixels [l, r) x [t, b); l > r or t > b are
//   swapped first; an empty rectangle gives an empty region.
// - Rounded rectangle (l, t, r, b, w, h) and ellipse (l, t, r, b): as on the
//   platform, these shapes leave out the right column and bottom row of their
//   box: after ordering the corners, the pixels lie in [l, r - 1) x [t, b - 1).
//   That is why callers shape a W x H window with (0, 0, W + 1, H + 1). In
//   that pixel box, each corner is a quarter of the ellipse of width w and
//   height h (|w|, |h| clamped to the box) inscribed in the corner's w x h
//   square, and a pixel of a corner square belongs to the region when its
//   centre lies inside or on that ellipse. The same count of pixels is cut on
//   the left and the right of a row, and row i from the top is cut like row i
//   from the bottom, so the shapes are exactly symmetric. w or h below 2
//   gives the plain rectangle of the pixel box. An ellipse is the rounded
//   rectangle whose corners take the whole box.
// - Polygons: a pixel belongs to the region when its centre is inside the
//   outline by the fill mode (ALTERNATE: an odd number of crossings to its
//   left, WINDING: a non-zero winding number). Rows are sampled on their
//   centre lines, an edge counting for the rows whose centre line lies in
//   [its top, its bottom). A centre lying exactly on a left edge is inside
//   and on a right edge outside, so a polygon that traces (l, t, r, b)
//   covers [l, r) x [t, b), like the rectangle, and touching polygons never
//   share a pixel. The price of that tie rule: an outline mirrored left-right
//   gives a mirrored pixel set only where no centre falls exactly on a
//   slanted edge (a diamond with integer corners leans one pixel left).
//
// Curved and slanted shapes cost one band per pixel row of their curved part;
// a shape needing more than RGN_MAX_SCAN_ROWS such rows fails (NULL, as when
// the platform runs out of region memory) instead of allocating without end.
//
// Handles. HRGN is the region's address; every function checks it against
// the live drawing objects, so a null, freed or foreign handle gives ERROR
// (or FALSE) and changes nothing.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/win/GdiObject.h"
#include "platform/win/WinTypes.h"

namespace yx {

// Region types returned by CombineRgn, OffsetRgn, GetRgnBox...
constexpr int ERROR = 0, RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
// CombineRgn modes.
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
// Polygon fill modes.
constexpr int ALTERNATE = 1, WINDING = 2;

constexpr int32_t RGN_COORD_LIMIT = (1 << 27) - 1;
constexpr int64_t RGN_MAX_SCAN_ROWS = int64_t(1) << 20;

class TRegion : public TGdiObject {
 public:
  using inherited = TGdiObject;

  TRegion() = default;
  explicit TRegion(const TRect& R);  // the rectangle rule above
  int ObjectType() const override { return OBJ_REGION; }

  // The canonical rectangle list (see above).
  const std::vector<TRect>& Rects() const { return FRects; }
  bool IsEmpty() const { return FRects.empty(); }
  // Bounding box; (0, 0, 0, 0) when empty.
  const TRect& Box() const { return FBox; }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Type() const;

  bool ContainsPoint(int32_t X, int32_t Y) const;
  bool ContainsPoint(TPoint P) const { return ContainsPoint(P.X, P.Y); }
  // True when some pixel of R (normalised) is in the region.
  bool IntersectsRect(const TRect& R) const;
  bool Equals(const TRegion& Other) const { return FRects == Other.FRects; }

  // The rectangles of the band holding row Y (empty when no pixel of row Y
  // is in the region); they all have Top <= Y < Bottom. O(log n).
  std::span<const TRect> BandAt(int32_t Y) const;

  // Calls F(Left, Right) for each run [Left, Right) of row Y, left to right.
  template <class F>
  void ForEachSpan(int32_t Y, F&& Fn) const {
    for (const TRect& r : BandAt(Y)) Fn(r.Left, r.Right);
  }
  // The same, clipped to the columns [X0, X1): what a compositor needs to
  // copy one row of pixels through the region.
  template <class F>
  void ForEachSpan(int32_t Y, int32_t X0, int32_t X1, F&& Fn) const {
    if (X0 >= X1) return;
    std::span<const TRect> band = BandAt(Y);
    auto it = std::upper_bound(band.begin(), band.end(), X0,
                               [](int32_t x, const TRect& r) { return x < r.Right; });
    for (; it != band.end() && it->Left < X1; ++it) Fn(std::max(it->Left, X0), std::min(it->Right, X1));
  }
  // Calls F(Top, Bottom, span of rectangles) for every band, top to bottom.
  template <class F>
  void ForEachBand(F&& Fn) const {
    size_t i = 0;
    while (i < FRects.size()) {
      size_t j = i + 1;
      while (j < FRects.size() && FRects[j].Top == FRects[i].Top) ++j;
      Fn(FRects[i].Top, FRects[i].Bottom, std::span<const TRect>(FRects.data() + i, j - i));
      i = j;
    }
  }

  // Editing in place; each returns the new Type().
  int Clear();
  int SetRect(const TRect& R);
  int Assign(const TRegion& Src);
  // RGN_AND / RGN_OR / RGN_XOR / RGN_DIFF with Other (which may be *this),
  // RGN_COPY copies it. ERROR (region unchanged) for an unknown mode.
  int CombineWith(const TRegion& Other, int Mode);
  int IntersectWith(const TRect& R);
  int UnionWith(const TRect& R);
  int Subtract(const TRect& R);
  // Moves the region; ERROR (unchanged) when it would leave the coordinate
  // range.
  int Offset(int32_t DX, int32_t DY);

  // Builds the region from rectangles already in canonical order (as Rects()
  // hands them out). Returns false, leaving the region empty, when they are
  // not canonical.
  bool SetCanonicalRects(std::vector<TRect> Rects);
  // True when the list obeys every rule of the canonical form.
  static bool IsCanonical(const std::vector<TRect>& Rects);

 private:
  void Adopt(std::vector<TRect>&& Rects);
  std::vector<TRect> FRects;
  TRect FBox;
};

using HRGN = TRegion*;

// The region behind a handle, or nullptr for anything that is not a live
// region.
TRegion* RegionFromHandle(HRGN H);

HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
HRGN CreateRectRgnIndirect(const TRect& R);
HRGN CreateEllipticRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
HRGN CreateEllipticRgnIndirect(const TRect& R);
// W, H: width and height of the ellipse that rounds the corners.
HRGN CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t W, int32_t H);
// Null Points with a positive Count, a negative Count or an unknown mode
// fail; fewer than three points give an empty region.
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int Mode);
// Counts[i] points per polygon, all filled together under Mode (each polygon
// is closed on its own).
HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int Mode);

// Dst := Src1 <Mode> Src2 (Src2 is not used by RGN_COPY). Dst may be either
// source. Returns the type of Dst, or ERROR (Dst unchanged) for an invalid
// handle or mode.
int CombineRgn(HRGN Dst, HRGN Src1, HRGN Src2, int Mode);
int OffsetRgn(HRGN H, int32_t DX, int32_t DY);
BOOL PtInRegion(HRGN H, int32_t X, int32_t Y);
BOOL RectInRegion(HRGN H, const TRect* R);
BOOL EqualRgn(HRGN A, HRGN B);
// Bounding box into *R ((0, 0, 0, 0) when empty); returns the region type.
int GetRgnBox(HRGN H, TRect* R);
BOOL SetRectRgn(HRGN H, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

}  // namespace yx
