#include "platform/gfx/Polygons.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/Transforms.h"
#include "platform/gfx/VectorOutline.h"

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

// Contours stored one after another: Ends holds one past the last point of
// each. The bounding box lets a cell that holds the whole geometry use it as
// it is instead of clipping a copy.
struct TGeometry {
  std::vector<TDPoint> Pts;
  std::vector<uint32_t> Ends;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  void Clear() {
    Pts.clear();
    Ends.clear();
    MinX = MinY = HUGE_VAL;
    MaxX = MaxY = -HUGE_VAL;
  }
  bool Empty() const { return Ends.empty(); }
  // Closes the contour of the points added since the last one, or drops
  // them when they are too few to enclose anything.
  void EndContour(size_t Start) {
    if (Pts.size() - Start < 3) {
      Pts.resize(Start);
      return;
    }
    for (size_t i = Start; i < Pts.size(); ++i) {
      MinX = std::min(MinX, Pts[i].x);
      MaxX = std::max(MaxX, Pts[i].x);
      MinY = std::min(MinY, Pts[i].y);
      MaxY = std::max(MaxY, Pts[i].y);
    }
    Ends.push_back(uint32_t(Pts.size()));
  }
  // The same for a contour whose bounding box is already known.
  void EndContour(size_t Start, double CMinX, double CMinY, double CMaxX, double CMaxY) {
    if (Pts.size() - Start < 3) {
      Pts.resize(Start);
      return;
    }
    MinX = std::min(MinX, CMinX);
    MaxX = std::max(MaxX, CMaxX);
    MinY = std::min(MinY, CMinY);
    MaxY = std::max(MaxY, CMaxY);
    Ends.push_back(uint32_t(Pts.size()));
  }
};

constexpr size_t kMaxOutlinePoints = 30000;
constexpr int kTopCellSize = 1024;
constexpr int kLeafCellSize = 64;
constexpr size_t kFewPoints = 16;
// Every split halves a cell side at least once, so the recursion is never
// deeper than this.
constexpr int kMaxDepth = 2 * 11 + 2;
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

// Everything one fill works in. It is kept per thread and reused, so that
// drawing many small shapes does not allocate for every one.
struct TRasterScratch {
  TGeometry Input;
  TGeometry Levels[kMaxDepth + 1];  // clipped geometry per recursion depth
  std::vector<TDPoint> ClipA, ClipB;
  std::vector<TCoverageSpan> Spans;
  std::vector<TColor32> Row;
  std::vector<FT_Vector> FTPoints;
  std::vector<char> FTTags;
  std::vector<short> FTContours;
  std::vector<FT_Vector> SlabPoints;
  std::vector<short> SlabContours;
  TFlatOutline Outline;
  bool Busy = false;
};

// Hands out the thread's scratch, or a fresh one when a filler callback
// draws polygons itself while the outer fill is still using it.
class TScratchLease {
 public:
  TScratchLease() {
    thread_local TRasterScratch shared;
    if (!shared.Busy) {
      FScratch = &shared;
    } else {
      FOwned = std::make_unique<TRasterScratch>();
      FScratch = FOwned.get();
    }
    FScratch->Busy = true;
  }
  ~TScratchLease() { FScratch->Busy = false; }
  TScratchLease(const TScratchLease&) = delete;
  TScratchLease& operator=(const TScratchLease&) = delete;
  TRasterScratch& operator*() const { return *FScratch; }

 private:
  TRasterScratch* FScratch = nullptr;
  std::unique_ptr<TRasterScratch> FOwned;
};

struct TRenderTarget {
  TBitmap32* Bitmap;
  TColor32 Color;
  TCustomPolygonFiller* Filler;
  bool EvenOdd;
  TRasterScratch* S;
  // The cell being rendered (span positions are relative to its corner)
  // and the pixels wanted from it.
  int CellLeft = 0, CellTop = 0;
  TRect Rect;
  // Spans are blended as the rasteriser hands them over instead of being
  // collected first (see RenderCell).
  bool Direct = false;
};

// Blends a span of a solid colour with a coverage above zero into Dst.
inline void BlendSolidSpan(TColor32* Dst, TColor32 Color, TCombineMode Mode, int Length, uint32_t Coverage) {
  const uint32_t alpha = Color >> 24;
  const uint32_t a = alpha == 255 ? Coverage : Div255(alpha * Coverage);
  if (a == 0) return;
  const TColor32 c = SetAlpha(Color, uint8_t(a));
  // An opaque pixel replaces what is there in either combine mode.
  if (a == 255) {
    std::fill_n(Dst, Length, c);
  } else if (Length == 1) {
    // Most edge spans are a single pixel: skip the span machinery for them.
    // Merging onto a transparent pixel gives the colour itself.
    if (Mode != cmMerge) *Dst = BlendReg(c, *Dst);
    else *Dst = (*Dst >> 24) == 0 ? c : MergeReg(c, *Dst);
  } else {
    BlendLineColor(c, Dst, Length, Mode);
  }
}

// Takes the spans of one row into bitmap coordinates. The clip box keeps
// them inside the wanted pixels; anything stray is cut off anyway.
void CollectSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* t = static_cast<TRenderTarget*>(user);
  y += t->CellTop;
  if (y < t->Rect.Top || y >= t->Rect.Bottom) return;
  const int left = t->Rect.Left, right = t->Rect.Right, dx = t->CellLeft;
  if (t->Direct) {
    TColor32* row = t->Bitmap->ScanLine(y);
    const TColor32 color = t->Color;
    const TCombineMode mode = t->Bitmap->CombineMode();
    for (int i = 0; i < count; ++i) {
      if (spans[i].coverage == 0) continue;
      int x = spans[i].x + dx, len = spans[i].len;
      if (x < left) continue;
      if (x + len > right) len = right - x;
      if (len > 0) BlendSolidSpan(row + x, color, mode, len, spans[i].coverage);
    }
    return;
  }
  auto& out = t->S->Spans;
  for (int i = 0; i < count; ++i) {
    if (spans[i].coverage == 0) continue;
    int x = spans[i].x + dx, len = spans[i].len;
    if (x < left) continue;
    if (x + len > right) len = right - x;
    if (len > 0) out.push_back({x, y, len, spans[i].coverage});
  }
}

// Sutherland-Hodgman against one side of an axis-aligned box. Axis 0 clips
// x, axis 1 clips y; Upper tells whether the bound is an upper one.
template <int Axis, bool Upper>
void ClipSide(const TDPoint* in, size_t n, std::vector<TDPoint>& out, double bound) {
  out.clear();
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

// Clips the closed contour in[0..n) to the box [l, r] x [t, b] and appends
// the result to Out as a contour of its own.
void ClipContour(const TDPoint* in, size_t n, TGeometry& Out, TRasterScratch& S, double l, double t, double r,
                 double b) {
  double minX = in[0].x, maxX = minX, minY = in[0].y, maxY = minY;
  for (size_t i = 0; i < n; ++i) {
    minX = std::min(minX, in[i].x);
    maxX = std::max(maxX, in[i].x);
    minY = std::min(minY, in[i].y);
    maxY = std::max(maxY, in[i].y);
  }
  size_t start = Out.Pts.size();
  if (minX >= l && maxX <= r && minY >= t && maxY <= b) {
    Out.Pts.insert(Out.Pts.end(), in, in + n);
  } else {
    ClipSide<0, false>(in, n, S.ClipA, l);
    ClipSide<0, true>(S.ClipA.data(), S.ClipA.size(), S.ClipB, r);
    ClipSide<1, false>(S.ClipB.data(), S.ClipB.size(), S.ClipA, t);
    ClipSide<1, true>(S.ClipA.data(), S.ClipA.size(), S.ClipB, b);
    Out.Pts.insert(Out.Pts.end(), S.ClipB.begin(), S.ClipB.end());
  }
  Out.EndContour(start);
}

void BlendSpans(TRenderTarget& t) {
  TBitmap32& bmp = *t.Bitmap;
  TCombineMode mode = bmp.CombineMode();
  std::vector<TColor32>& row = t.S->Row;
  // Spans come with a coverage and a length above zero.
  for (const TCoverageSpan& s : t.S->Spans) {
    TColor32* dst = bmp.PixelPtr(s.X, s.Y);
    if (t.Filler) {
      if (row.size() < size_t(s.Length)) row.resize(size_t(s.Length));
      t.Filler->FillLine(row.data(), s.X, s.Y, s.Length);
      if (mode == cmMerge) {
        if (s.Coverage == 255) MergeLine(row.data(), dst, s.Length);
        else MergeLineEx(row.data(), dst, s.Length, s.Coverage);
      } else {
        if (s.Coverage == 255) BlendLine(row.data(), dst, s.Length);
        else BlendLineEx(row.data(), dst, s.Length, s.Coverage);
      }
    } else {
      BlendSolidSpan(dst, t.Color, mode, s.Length, s.Coverage);
    }
  }
}

// FreeType keeps the cells of each row in a sorted list, so a row crossed
// by many edges costs time quadratic in their number. Such outlines are
// rendered in vertical slabs, each from an outline that keeps only what
// matters to it: the rasteriser adds every cell left of its clip box into
// one cell whose coverage is never drawn and of which only the winding
// (the sum of the edges' vertical extents per row) carries on, and drops
// every cell right of it. So a run of vertices that all lie left of the slab
// can be replaced by its first and last vertex (the vertical extents add up
// to the same in every row, exactly), and so can a run that lies right of it
// (it adds nothing either way). The slab's pixels come out exactly as from
// the whole outline.
constexpr FT_Pos kSlabWidth = 16;

// Whether the outline crosses its rows with so many cells that slabs pay.
bool DenseRows(const std::vector<FT_Vector>& Pts, const std::vector<short>& Ends, FT_Pos Rows) {
  if (Rows <= 0) return false;
  // Every edge touches about |dx| + |dy| cells.
  int64_t cells = 0;
  size_t s = 0;
  for (short e : Ends) {
    size_t end = size_t(e) + 1;
    for (size_t i = s; i < end; ++i) {
      const FT_Vector& a = Pts[i];
      const FT_Vector& b = Pts[i + 1 < end ? i + 1 : s];
      cells += std::abs(b.x - a.x) + std::abs(b.y - a.y);
    }
    s = end;
  }
  return cells / 64 > int64_t(Rows) * 24;
}

// The outline for the slab of pixel columns [X0, X1): runs of vertices on
// one side of it lose their inner vertices.
void SlabOutline(TRasterScratch& S, FT_Pos X0, FT_Pos X1) {
  auto side = [&](const FT_Vector& p) {
    FT_Pos ex = p.x >> 6;  // the pixel column, as the rasteriser takes it
    return ex < X0 ? -1 : (ex >= X1 ? 1 : 0);
  };
  S.SlabPoints.clear();
  S.SlabContours.clear();
  size_t s = 0;
  for (short e : S.FTContours) {
    size_t end = size_t(e) + 1, n = end - s;
    int prev = side(S.FTPoints[end - 1]), cur = side(S.FTPoints[s]);
    size_t start = S.SlabPoints.size();
    for (size_t i = 0; i < n; ++i) {
      int next = side(S.FTPoints[s + (i + 1 < n ? i + 1 : 0)]);
      if (cur == 0 || prev != cur || next != cur) S.SlabPoints.push_back(S.FTPoints[s + i]);
      prev = cur;
      cur = next;
    }
    if (S.SlabPoints.size() - start >= 3) S.SlabContours.push_back(short(S.SlabPoints.size() - 1));
    else S.SlabPoints.resize(start);  // wholly on one side: adds nothing to the slab
    s = end;
  }
}

// Runs the rasteriser over one outline (points relative to the cell's
// corner), collecting the spans inside Clip. False when it failed.
bool RenderOutline(FT_Library Lib, TRenderTarget& Target, std::vector<FT_Vector>& Pts, std::vector<short>& Ends,
                   const FT_BBox& Clip) {
  if (Ends.empty()) return true;
  TRasterScratch& S = *Target.S;
  if (S.FTTags.size() < Pts.size()) S.FTTags.resize(Pts.size(), char(FT_CURVE_TAG_ON));
  FT_Outline outline{};
  outline.n_contours = short(Ends.size());
  outline.n_points = short(Pts.size());
  outline.points = Pts.data();
  outline.tags = S.FTTags.data();
  outline.contours = Ends.data();
  outline.flags = Target.EvenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;

  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = CollectSpans;
  params.user = &Target;
  params.clip_box = Clip;
  return FT_Outline_Render(Lib, &outline, &params) == 0;
}

// floor(v + 0.5) for the moderate values of a cell's own coordinates.
inline FT_Pos Round26_6(double v) {
  v = v * 64 + 0.5;
  FT_Pos i = FT_Pos(v);
  return double(i) > v ? i - 1 : i;
}

// Renders the pixels of Rect (right and bottom exclusive), which lies inside
// the grid cell Cell; the geometry is clipped to Cell.
void RenderCell(TRenderTarget& target, const TGeometry& in, const TRect& cell, const TRect& rect, int depth) {
  if (rect.IsEmpty()) return;
  TRasterScratch& S = *target.S;
  double l = double(cell.Left) - 1, t = double(cell.Top) - 1;
  double r = double(cell.Right) + 1, b = double(cell.Bottom) + 1;
  // Geometry that lies inside the cell's clip box is used as it is: clipping
  // would only copy it.
  const TGeometry* g = &in;
  if (!(in.MinX >= l && in.MaxX <= r && in.MinY >= t && in.MaxY <= b)) {
    if (depth >= kMaxDepth) return;  // cannot happen: cells halve on the way down
    TGeometry& c = S.Levels[depth];
    c.Clear();
    uint32_t s = 0;
    for (uint32_t e : in.Ends) {
      ClipContour(in.Pts.data() + s, e - s, c, S, l, t, r, b);
      s = e;
    }
    g = &c;
  }
  if (g->Empty()) return;
  const size_t total = g->Pts.size();

  if (cell.Width() > kLeafCellSize && cell.Height() > kLeafCellSize && total > kFewPoints) {
    int mx = cell.Left + cell.Width() / 2, my = cell.Top + cell.Height() / 2;
    const TRect quads[4] = {TRect(cell.Left, cell.Top, mx, my), TRect(mx, cell.Top, cell.Right, my),
                            TRect(cell.Left, my, mx, cell.Bottom), TRect(mx, my, cell.Right, cell.Bottom)};
    for (const TRect& q : quads) {
      TRect qr;
      if (IntersectRect(qr, q, rect)) RenderCell(target, *g, q, qr, depth + 1);
    }
    return;
  }

  bool canSplit = cell.Width() > 1 || cell.Height() > 1;
  auto split = [&]() {
    TRect h1 = cell, h2 = cell;
    if (cell.Width() >= cell.Height()) h1.Right = h2.Left = cell.Left + cell.Width() / 2;
    else h1.Bottom = h2.Top = cell.Top + cell.Height() / 2;
    TRect r1, r2;
    if (IntersectRect(r1, h1, rect)) RenderCell(target, *g, h1, r1, depth + 1);
    if (IntersectRect(r2, h2, rect)) RenderCell(target, *g, h2, r2, depth + 1);
  };
  if (total > kMaxOutlinePoints && canSplit) {
    split();
    return;
  }

  // 26.6 outline relative to the cell's corner.
  std::vector<FT_Vector>& pts = S.FTPoints;
  std::vector<short>& ends = S.FTContours;
  pts.clear();
  ends.clear();
  const double ox = cell.Left, oy = cell.Top;
  uint32_t cs = 0;
  for (uint32_t ce : g->Ends) {
    size_t start = pts.size();
    for (uint32_t i = cs; i < ce; ++i) {
      const TDPoint& p = g->Pts[i];
      FT_Vector v{Round26_6(p.x - ox), Round26_6(p.y - oy)};
      if (pts.size() > start && pts.back().x == v.x && pts.back().y == v.y) continue;
      pts.push_back(v);
    }
    cs = ce;
    size_t count = pts.size() - start;
    if (count < 3) {
      pts.resize(start);
      continue;
    }
    if (pts.size() > kMaxOutlinePoints) break;
    ends.push_back(short(pts.size() - 1));
  }
  if (pts.size() > kMaxOutlinePoints) {
    if (canSplit) split();
    return;  // a single pixel holding that many distinct points: give up
  }
  if (ends.empty()) return;

  FT_Library lib = RasterLibrary();
  if (!lib) return;
  S.Spans.clear();
  target.CellLeft = cell.Left;
  target.CellTop = cell.Top;
  target.Rect = rect;
  const FT_BBox clip{rect.Left - cell.Left, rect.Top - cell.Top, rect.Right - cell.Left, rect.Bottom - cell.Top};
  // The rasteriser fails only when a single row holds more cells than its
  // store, and a row of at most kLeafCellSize pixels has at most one cell
  // more than that (cells left of the clip box merge into one), while even
  // the smallest store FreeType can be built with holds over 80. Then spans
  // of a solid colour are blended at once, sparing a buffer and a second
  // pass; a filler is only ever called after a pass succeeded, as it may
  // draw polygons itself.
  target.Direct = !target.Filler && clip.xMax - clip.xMin <= kLeafCellSize;
  bool ok;
  if (clip.xMax - clip.xMin > 2 * kSlabWidth && DenseRows(pts, ends, clip.yMax - clip.yMin)) {
    ok = true;
    for (FT_Pos x = clip.xMin; ok && x < clip.xMax; x += kSlabWidth) {
      const FT_Pos x1 = std::min<FT_Pos>(x + kSlabWidth, clip.xMax);
      SlabOutline(S, x, x1);
      ok = RenderOutline(lib, target, S.SlabPoints, S.SlabContours, {x, clip.yMin, x1, clip.yMax});
    }
  } else {
    ok = RenderOutline(lib, target, pts, ends, clip);
  }
  if (!ok) {
    S.Spans.clear();
    // Spans already blended cannot be taken back: rendering again would
    // draw them twice.
    if (canSplit && !target.Direct) split();
    return;
  }
  BlendSpans(target);
  S.Spans.clear();
}

// Appends one input contour: transformed, NaN points dropped, infinities
// pulled in.
void AddContour(TGeometry& G, const TFloatPoint* P, size_t N, const TAffineTransformation* Transformation) {
  size_t start = G.Pts.size();
  G.Pts.resize(start + N);
  TDPoint* out = G.Pts.data() + start;
  // The bounding box is gathered on the way: every stroke and fill passes
  // through here, and a second pass over the points showed in profiles.
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (size_t i = 0; i < N; ++i) {
    TFloatPoint p = P[i];
    if (Transformation) p = Transformation->Transform(p);
    if (std::isnan(p.X) || std::isnan(p.Y)) continue;
    const TDPoint d{std::clamp(double(p.X), -kFar, kFar), std::clamp(double(p.Y), -kFar, kFar)};
    minX = std::min(minX, d.x);
    maxX = std::max(maxX, d.x);
    minY = std::min(minY, d.y);
    maxY = std::max(maxY, d.y);
    *out++ = d;
  }
  G.Pts.resize(size_t(out - G.Pts.data()));
  G.EndContour(start, minX, minY, maxX, maxY);
}

// Fills the geometry already loaded into S.Input.
void FillGeometry(TRasterScratch& S, TBitmap32& Bitmap, TColor32 Color, TCustomPolygonFiller* Filler,
                  TPolyFillMode FillMode) {
  const TGeometry& g = S.Input;
  if (g.Empty()) return;
  const TRect& clip = Bitmap.ClipRect();
  TRect area;
  area.Left = int(std::clamp(std::floor(g.MinX), double(clip.Left), double(clip.Right)));
  area.Right = int(std::clamp(std::ceil(g.MaxX), double(clip.Left), double(clip.Right)));
  area.Top = int(std::clamp(std::floor(g.MinY), double(clip.Top), double(clip.Bottom)));
  area.Bottom = int(std::clamp(std::ceil(g.MaxY), double(clip.Top), double(clip.Bottom)));
  if (area.IsEmpty()) return;

  TRenderTarget target{&Bitmap, Color, Filler, FillMode == pfAlternate, &S, 0, 0, TRect()};
  if (Filler) Filler->BeginRendering();
  // The area lies inside the bitmap, so its coordinates are not negative.
  for (int ty = area.Top / kTopCellSize * kTopCellSize; ty < area.Bottom; ty += kTopCellSize)
    for (int tx = area.Left / kTopCellSize * kTopCellSize; tx < area.Right; tx += kTopCellSize) {
      TRect cell(tx, ty, tx + kTopCellSize, ty + kTopCellSize), rect;
      if (IntersectRect(rect, cell, area)) RenderCell(target, g, cell, rect, 0);
    }
  if (Filler) Filler->EndRendering();
  Bitmap.Changed();
}

bool NothingToDraw(const TBitmap32& Bitmap, TColor32 Color, const TCustomPolygonFiller* Filler) {
  return Bitmap.Empty() || Bitmap.ClipRect().IsEmpty() || (!Filler && (Color >> 24) == 0);
}

void FillPolyPolygon(TBitmap32& Bitmap, const TArrayOfFloatPoint* Polys, size_t Count, TColor32 Color,
                     TCustomPolygonFiller* Filler, TPolyFillMode FillMode,
                     const TAffineTransformation* Transformation) {
  if (NothingToDraw(Bitmap, Color, Filler)) return;
  TScratchLease lease;
  TRasterScratch& S = *lease;
  S.Input.Clear();
  for (size_t i = 0; i < Count; ++i) AddContour(S.Input, Polys[i].data(), Polys[i].size(), Transformation);
  FillGeometry(S, Bitmap, Color, Filler, FillMode);
}

// Strokes by filling the outline with the non-zero rule; the outline goes
// straight from the stroker into the fill's own buffers.
void StrokePolyPolyline(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                        TCustomPolygonFiller* Filler, bool Closed, TFloat StrokeWidth, TJoinStyle JoinStyle,
                        TEndStyle EndStyle, TFloat MiterLimit, const TAffineTransformation* Transformation) {
  if (NothingToDraw(Bitmap, Color, Filler)) return;
  TScratchLease lease;
  TRasterScratch& S = *lease;
  S.Outline.Clear();
  AppendPolyPolylineOutline(S.Outline, Points, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit);
  S.Input.Clear();
  uint32_t s = 0;
  for (uint32_t e : S.Outline.Ends) {
    AddContour(S.Input, S.Outline.Points.data() + s, e - s, Transformation);
    s = e;
  }
  FillGeometry(S, Bitmap, Color, Filler, pfWinding);
}

}  // namespace

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, TPolyFillMode FillMode,
               const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, &Points, 1, Color, nullptr, FillMode, Transformation);
}

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
               TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, &Points, 1, 0, &Filler, FillMode, Transformation);
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, Points.data(), Points.size(), Color, nullptr, FillMode, Transformation);
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                   TPolyFillMode FillMode, const TAffineTransformation* Transformation) {
  FillPolyPolygon(Bitmap, Points.data(), Points.size(), 0, &Filler, FillMode, Transformation);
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
  StrokePolyPolyline(Bitmap, Points, Color, nullptr, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit,
                     Transformation);
}

void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TCustomPolygonFiller& Filler,
                    bool Closed, TFloat StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, TFloat MiterLimit,
                    const TAffineTransformation* Transformation) {
  StrokePolyPolyline(Bitmap, Points, 0, &Filler, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit,
                     Transformation);
}

void SimpleFill(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 EdgeColor, TColor32 FillColor,
                TPolyFillMode FillMode) {
  PolygonFS(Bitmap, Points, FillColor, FillMode);
  if ((EdgeColor >> 24) != 0) PolylineFS(Bitmap, Points, EdgeColor, true, 1, jsMiter, esButt);
}

}  // namespace yx
