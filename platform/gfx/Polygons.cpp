#include "platform/gfx/Polygons.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/Transforms.h"

namespace yx {

namespace {

// Coverage comes from FreeType's anti-aliasing outline rasteriser, which
// computes the exact area of the outline in every pixel. It is driven in
// "direct" mode: it hands back runs of equal coverage per row, which are
// blended here. Outlines are handed over in 26.6 fixed point with y growing
// downwards, exactly as the bitmap's rows run (the fill rules do not depend
// on orientation).
//
// The rasteriser has limits this code works around:
//  - an outline holds at most 32767 points (the counts are 16-bit);
//  - span x positions are 16-bit, coordinates must stay moderate;
//  - it works in bands with a small fixed memory pool, re-reading the whole
//    outline for every band, and gives up when one row holds more edge cells
//    than the pool.
// So the bitmap is rendered in square cells of a fixed grid, refined like a
// quadtree: a cell is clipped from its parent's geometry (one pixel outside
// the cell, in pixels that are not rendered; clipping keeps the winding
// number of every point inside, so both fill rules stay exact) and split in
// four while it is large and still holds more than a few points. Small
// cells keep the rasteriser's bands cheap and its pool from overflowing,
// far-away geometry is dropped early, and since the grid does not move, a
// pixel gets the same coverage whatever clip rectangle is in force. A cell
// whose outline still has too many points is halved until it fits. Spans
// are collected first and blended only after a successful pass, so a failed
// pass leaves nothing behind.

struct TDPoint {
  double x, y;
};
using TContour = std::vector<TDPoint>;

constexpr size_t kMaxOutlinePoints = 30000;
constexpr int kTopCellSize = 1024;
constexpr int kLeafCellSize = 64;
constexpr size_t kFewPoints = 16;
// Infinite coordinates are pulled in to this far-away but finite value so
// that the clipping arithmetic stays finite.
constexpr double kFar = 1e30;

class TFreeTypeLibrary {
 public:
  TFreeTypeLibrary() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFreeTypeLibrary() {
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  TFreeTypeLibrary(const TFreeTypeLibrary&) = delete;
  TFreeTypeLibrary& operator=(const TFreeTypeLibrary&) = delete;
  FT_Library Get() const { return FLibrary; }

 private:
  FT_Library FLibrary = nullptr;
};

// A FreeType library handle is not safe to share between threads; each
// thread that fills polygons gets its own, created on first use.
FT_Library RasterLibrary() {
  thread_local TFreeTypeLibrary lib;
  return lib.Get();
}

struct TCoverageSpan {
  int X, Y, Length;
  uint8_t Coverage;
};

struct TRenderTarget {
  TBitmap32* Bitmap;
  TColor32 Color;
  TCustomPolygonFiller* Filler;
  bool EvenOdd;
  std::vector<TCoverageSpan> Spans;
  std::vector<TColor32> Row;
  std::vector<FT_Vector> FTPoints;
  std::vector<char> FTTags;
  std::vector<short> FTContours;
};

void CollectSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* t = static_cast<TRenderTarget*>(user);
  for (int i = 0; i < count; ++i)
    t->Spans.push_back({spans[i].x, y, spans[i].len, spans[i].coverage});
}

// Sutherland-Hodgman against one side of an axis-aligned box. Axis 0 clips
// x, axis 1 clips y; Keep(v) tells whether a coordinate is inside.
template <int Axis, bool Upper>
void ClipSide(const TContour& in, TContour& out, double bound) {
  out.clear();
  size_t n = in.size();
  if (n == 0) return;
  auto coord = [](const TDPoint& p) { return Axis == 0 ? p.x : p.y; };
  auto inside = [&](const TDPoint& p) { return Upper ? coord(p) <= bound : coord(p) >= bound; };
  TDPoint prev = in[n - 1];
  bool prevIn = inside(prev);
  for (size_t i = 0; i < n; ++i) {
    const TDPoint& cur = in[i];
    bool curIn = inside(cur);
    if (curIn != prevIn) {
      double t = (bound - coord(prev)) / (coord(cur) - coord(prev));
      TDPoint x;
      if (Axis == 0) x = {bound, prev.y + (cur.y - prev.y) * t};
      else x = {prev.x + (cur.x - prev.x) * t, bound};
      out.push_back(x);
    }
    if (curIn) out.push_back(cur);
    prev = cur;
    prevIn = curIn;
  }
}

// Clips a closed contour to the box [l, r] x [t, b].
void ClipContour(const TContour& in, TContour& out, double l, double t, double r, double b) {
  double minX = in[0].x, maxX = minX, minY = in[0].y, maxY = minY;
  for (const TDPoint& p : in) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (minX >= l && maxX <= r && minY >= t && maxY <= b) {
    out = in;
    return;
  }
  TContour tmp;
  ClipSide<0, false>(in, tmp, l);
  ClipSide<0, true>(tmp, out, r);
  ClipSide<1, false>(out, tmp, t);
  ClipSide<1, true>(tmp, out, b);
}

void BlendSpans(TRenderTarget& t) {
  TBitmap32& bmp = *t.Bitmap;
  TCombineMode mode = bmp.CombineMode();
  for (const TCoverageSpan& s : t.Spans) {
    if (s.Coverage == 0 || s.Length <= 0) continue;
    TColor32* dst = bmp.PixelPtr(s.X, s.Y);
    if (t.Filler) {
      if (t.Row.size() < size_t(s.Length)) t.Row.resize(size_t(s.Length));
      t.Filler->FillLine(t.Row.data(), s.X, s.Y, s.Length);
      if (mode == cmMerge) {
        if (s.Coverage == 255) MergeLine(t.Row.data(), dst, s.Length);
        else MergeLineEx(t.Row.data(), dst, s.Length, s.Coverage);
      } else {
        if (s.Coverage == 255) BlendLine(t.Row.data(), dst, s.Length);
        else BlendLineEx(t.Row.data(), dst, s.Length, s.Coverage);
      }
    } else {
      uint32_t a = Div255((t.Color >> 24) * s.Coverage);
      if (a == 0) continue;
      TColor32 c = SetAlpha(t.Color, uint8_t(a));
      // Most edge spans are a single pixel: skip the span machinery for them.
      if (s.Length == 1) *dst = mode == cmMerge ? MergeReg(c, *dst) : BlendReg(c, *dst);
      else BlendLineColor(c, dst, s.Length, mode);
    }
  }
}

// Renders the pixels of Rect (right and bottom exclusive), which lies inside
// the grid cell Cell; the geometry is clipped to Cell.
void RenderCell(TRenderTarget& target, const std::vector<TContour>& contours, const TRect& cell, const TRect& rect) {
  if (rect.IsEmpty()) return;
  double l = double(cell.Left) - 1, t = double(cell.Top) - 1;
  double r = double(cell.Right) + 1, b = double(cell.Bottom) + 1;
  std::vector<TContour> clipped;
  clipped.reserve(contours.size());
  size_t total = 0;
  TContour c;
  for (const TContour& in : contours) {
    ClipContour(in, c, l, t, r, b);
    if (c.size() >= 3) {
      total += c.size();
      clipped.push_back(std::move(c));
      c = TContour();
    }
  }
  if (clipped.empty()) return;

  if (cell.Width() > kLeafCellSize && cell.Height() > kLeafCellSize && total > kFewPoints) {
    int mx = cell.Left + cell.Width() / 2, my = cell.Top + cell.Height() / 2;
    const TRect quads[4] = {TRect(cell.Left, cell.Top, mx, my), TRect(mx, cell.Top, cell.Right, my),
                            TRect(cell.Left, my, mx, cell.Bottom), TRect(mx, my, cell.Right, cell.Bottom)};
    for (const TRect& q : quads) {
      TRect r;
      if (IntersectRect(r, q, rect)) RenderCell(target, clipped, q, r);
    }
    return;
  }

  bool canSplit = cell.Width() > 1 || cell.Height() > 1;
  auto split = [&]() {
    TRect h1 = cell, h2 = cell;
    if (cell.Width() >= cell.Height()) h1.Right = h2.Left = cell.Left + cell.Width() / 2;
    else h1.Bottom = h2.Top = cell.Top + cell.Height() / 2;
    TRect r1, r2;
    if (IntersectRect(r1, h1, rect)) RenderCell(target, clipped, h1, r1);
    if (IntersectRect(r2, h2, rect)) RenderCell(target, clipped, h2, r2);
  };
  if (total > kMaxOutlinePoints && canSplit) {
    split();
    return;
  }

  // 26.6 outline relative to the cell's corner.
  target.FTPoints.clear();
  target.FTContours.clear();
  for (const TContour& cc : clipped) {
    size_t start = target.FTPoints.size();
    for (const TDPoint& p : cc) {
      FT_Vector v{FT_Pos(std::floor((p.x - cell.Left) * 64 + 0.5)),
                  FT_Pos(std::floor((p.y - cell.Top) * 64 + 0.5))};
      if (target.FTPoints.size() > start && target.FTPoints.back().x == v.x && target.FTPoints.back().y == v.y)
        continue;
      target.FTPoints.push_back(v);
    }
    size_t count = target.FTPoints.size() - start;
    if (count < 3) {
      target.FTPoints.resize(start);
      continue;
    }
    if (target.FTPoints.size() > kMaxOutlinePoints) break;
    target.FTContours.push_back(short(target.FTPoints.size() - 1));
  }
  if (target.FTPoints.size() > kMaxOutlinePoints) {
    if (canSplit) split();
    return;  // a single pixel holding that many distinct points: give up
  }
  if (target.FTContours.empty()) return;
  target.FTTags.assign(target.FTPoints.size(), char(FT_CURVE_TAG_ON));

  FT_Outline outline{};
  outline.n_contours = short(target.FTContours.size());
  outline.n_points = short(target.FTPoints.size());
  outline.points = target.FTPoints.data();
  outline.tags = target.FTTags.data();
  outline.contours = target.FTContours.data();
  outline.flags = target.EvenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;

  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = CollectSpans;
  params.user = &target;
  params.clip_box.xMin = rect.Left - cell.Left;
  params.clip_box.yMin = rect.Top - cell.Top;
  params.clip_box.xMax = rect.Right - cell.Left;
  params.clip_box.yMax = rect.Bottom - cell.Top;

  FT_Library lib = RasterLibrary();
  if (!lib) return;
  target.Spans.clear();
  FT_Error err = FT_Outline_Render(lib, &outline, &params);
  if (err != 0) {
    target.Spans.clear();
    if (canSplit) split();
    return;
  }
  for (TCoverageSpan& s : target.Spans) {
    s.X += cell.Left;
    s.Y += cell.Top;
    // The clip box keeps spans inside; guard against anything stray anyway.
    if (s.Y < rect.Top || s.Y >= rect.Bottom || s.X < rect.Left) s.Length = 0;
    else if (s.X + s.Length > rect.Right) s.Length = rect.Right - s.X;
  }
  BlendSpans(target);
  target.Spans.clear();
}

void FillPolyPolygon(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                     TCustomPolygonFiller* Filler, TPolyFillMode FillMode,
                     const TAffineTransformation* Transformation) {
  if (Bitmap.Empty() || Bitmap.ClipRect().IsEmpty()) return;
  if (!Filler && (Color >> 24) == 0) return;

  std::vector<TContour> contours;
  contours.reserve(Points.size());
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const TArrayOfFloatPoint& poly : Points) {
    TContour c;
    c.reserve(poly.size());
    for (TFloatPoint p : poly) {
      if (Transformation) p = Transformation->Transform(p);
      if (std::isnan(p.X) || std::isnan(p.Y)) continue;
      TDPoint d{std::clamp(double(p.X), -kFar, kFar), std::clamp(double(p.Y), -kFar, kFar)};
      minX = std::min(minX, d.x);
      maxX = std::max(maxX, d.x);
      minY = std::min(minY, d.y);
      maxY = std::max(maxY, d.y);
      c.push_back(d);
    }
    if (c.size() >= 3) contours.push_back(std::move(c));
  }
  if (contours.empty()) return;

  const TRect& clip = Bitmap.ClipRect();
  TRect area;
  area.Left = int(std::clamp(std::floor(minX), double(clip.Left), double(clip.Right)));
  area.Right = int(std::clamp(std::ceil(maxX), double(clip.Left), double(clip.Right)));
  area.Top = int(std::clamp(std::floor(minY), double(clip.Top), double(clip.Bottom)));
  area.Bottom = int(std::clamp(std::ceil(maxY), double(clip.Top), double(clip.Bottom)));
  if (area.IsEmpty()) return;

  TRenderTarget target{&Bitmap, Color, Filler, FillMode == pfAlternate, {}, {}, {}, {}, {}};
  if (Filler) Filler->BeginRendering();
  // The area lies inside the bitmap, so its coordinates are not negative.
  for (int ty = area.Top / kTopCellSize * kTopCellSize; ty < area.Bottom; ty += kTopCellSize)
    for (int tx = area.Left / kTopCellSize * kTopCellSize; tx < area.Right; tx += kTopCellSize) {
      TRect cell(tx, ty, tx + kTopCellSize, ty + kTopCellSize), rect;
      if (IntersectRect(rect, cell, area)) RenderCell(target, contours, cell, rect);
    }
  if (Filler) Filler->EndRendering();
  Bitmap.Changed();
}

}  // namespace

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, TPolyFillMode FillMode,
               const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, TArrayOfArrayOfFloatPoint{Points}, Color, nullptr, FillMode, Transformation);
}

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
               TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, TArrayOfArrayOfFloatPoint{Points}, 0, &Filler, FillMode, Transformation);
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, Points, Color, nullptr, FillMode, Transformation);
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                   TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, Points, 0, &Filler, FillMode, Transformation);
}

void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, bool Closed,
                TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit,
                const TAffineTransformation* Transformation) {
  PolyPolylineFS(Bitmap, TArrayOfArrayOfFloatPoint{Points}, Color, Closed, StrokeWidth, JoinStyle, EndStyle,
                 MiterLimit, Transformation);
}

void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler, bool Closed,
                TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit,
                const TAffineTransformation* Transformation) {
  PolyPolylineFS(Bitmap, TArrayOfArrayOfFloatPoint{Points}, Filler, Closed, StrokeWidth, JoinStyle, EndStyle,
                 MiterLimit, Transformation);
}

void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color, bool Closed,
                    TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit,
                    const TAffineTransformation* Transformation) {
  if ((Color >> 24) == 0) return;
  FillPolyPolygon(Bitmap, BuildPolyPolyline(Points, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit), Color,
                  nullptr, pfWinding, Transformation);
}

void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                    bool Closed, TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit,
                    const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, BuildPolyPolyline(Points, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit), 0,
                  &Filler, pfWinding, Transformation);
}

void SimpleFill(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 EdgeColor, TColor32 FillColor,
                TPolyFillMode FillMode) {
  PolygonFS(Bitmap, Points, FillColor, FillMode);
  if ((EdgeColor >> 24) != 0) PolylineFS(Bitmap, Points, EdgeColor, true, 1, jsMiter, esButt);
}

}  // namespace yx
