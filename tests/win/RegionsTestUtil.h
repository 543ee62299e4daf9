#pragma once
// Helpers of the region tests: pixel grids as the independent reference,
// ASCII pictures of regions, and a structural check of the canonical form
// written apart from the library's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/Regions.h"

namespace yx::test {

// Owns a region handle for the length of a test.
struct RgnDeleter {
  void operator()(TRegion* R) const { DeleteObject(R); }
};
using RgnPtr = std::unique_ptr<TRegion, RgnDeleter>;

// A set of pixels inside a fixed window.
struct PixelGrid {
  TRect Area;
  std::vector<uint8_t> Bits;

  explicit PixelGrid(TRect A) : Area(A), Bits(size_t(A.Width()) * size_t(A.Height()), 0) {}
  bool Holds(int X, int Y) const { return PtInRect(Area, Point(X, Y)); }
  bool Get(int X, int Y) const {
    return Holds(X, Y) && Bits[size_t(Y - Area.Top) * size_t(Area.Width()) + size_t(X - Area.Left)] != 0;
  }
  void Set(int X, int Y, bool V = true) {
    Bits[size_t(Y - Area.Top) * size_t(Area.Width()) + size_t(X - Area.Left)] = V ? 1 : 0;
  }
  int Count() const {
    int n = 0;
    for (uint8_t b : Bits) n += b;
    return n;
  }
  friend bool operator==(const PixelGrid&, const PixelGrid&) = default;
};

// Paints the region's rectangles into a grid; pixels outside the grid's
// window are reported through Outside.
inline PixelGrid Rasterize(const TRegion& R, TRect Area, int* Outside = nullptr) {
  PixelGrid g(Area);
  int outside = 0;
  for (const TRect& r : R.Rects())
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        if (g.Holds(x, y)) g.Set(x, y);
        else ++outside;
      }
  if (Outside) *Outside = outside;
  return g;
}

inline std::string Ascii(const PixelGrid& G) {
  std::string s;
  for (int y = G.Area.Top; y < G.Area.Bottom; ++y) {
    for (int x = G.Area.Left; x < G.Area.Right; ++x) s += G.Get(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

inline std::string Ascii(const TRegion& R, TRect Area) { return Ascii(Rasterize(R, Area)); }

// The same rules as TRegion::IsCanonical, checked the slow way: rebuild the
// expected list band by band from the pixels and compare.
inline ::testing::AssertionResult CanonicalFormOf(const TRegion& R, TRect Area) {
  int outside = 0;
  PixelGrid g = Rasterize(R, Area, &outside);
  if (outside) return ::testing::AssertionFailure() << outside << " pixels outside the test window";
  // Rows as span lists, then runs of equal rows as bands.
  std::vector<TRect> expected;
  std::vector<std::pair<int, int>> prev;
  int prevBottom = INT32_MIN;
  size_t prevStart = 0;
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    std::vector<std::pair<int, int>> spans;
    for (int x = Area.Left; x < Area.Right;) {
      if (!g.Get(x, y)) { ++x; continue; }
      int x0 = x;
      while (x < Area.Right && g.Get(x, y)) ++x;
      spans.push_back({x0, x});
    }
    if (spans.empty()) continue;
    if (prevBottom == y && spans == prev) {
      for (size_t i = prevStart; i < expected.size(); ++i) expected[i].Bottom = y + 1;
    } else {
      prevStart = expected.size();
      for (auto [a, b] : spans) expected.push_back(Rect(a, y, b, y + 1));
    }
    prev = spans;
    prevBottom = y + 1;
  }
  if (expected != R.Rects()) {
    std::ostringstream os;
    os << "rectangle list is not the canonical one: got " << R.Rects().size() << " rects, expected "
       << expected.size() << "\n";
    for (const TRect& r : R.Rects()) os << " (" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
    return ::testing::AssertionFailure() << os.str();
  }
  if (!TRegion::IsCanonical(R.Rects())) return ::testing::AssertionFailure() << "IsCanonical disagrees";
  return ::testing::AssertionSuccess();
}

// Doubled-coordinate point-in-polygon test of a pixel centre, written from
// the textbook crossing rule rather than from the region's scanline code:
// an edge counts when the centre's row lies in [ymin, ymax) of the edge and
// the centre is on or right of the edge.
inline bool CentreInPolygons(int X, int Y, const std::vector<std::vector<TPoint>>& Polys, int Mode) {
  const int64_t cx = 2 * int64_t(X) + 1, cy = 2 * int64_t(Y) + 1;
  int crossings = 0, winding = 0;
  for (const auto& poly : Polys) {
    const size_t n = poly.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      int64_t x0 = 2 * int64_t(poly[i].X), y0 = 2 * int64_t(poly[i].Y);
      int64_t x1 = 2 * int64_t(poly[(i + 1) % n].X), y1 = 2 * int64_t(poly[(i + 1) % n].Y);
      int dir = 1;
      if (y0 == y1) continue;
      if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
      }
      if (cy < y0 || cy >= y1) continue;
      // Sign of the cross product: >= 0 means the centre is on or right of
      // the edge (which runs downwards after the swap).
      const int64_t cross = (x1 - x0) * (cy - y0) - (cx - x0) * (y1 - y0);
      if (cross <= 0) {
        ++crossings;
        winding += dir;
      }
    }
  }
  return Mode == ALTERNATE ? (crossings & 1) != 0 : winding != 0;
}

}  // namespace yx::test
