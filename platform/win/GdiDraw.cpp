// Device contexts: fills, raster operations, blits, alpha blending, pens and
// shapes. Every routine maps logical coordinates to the surface, clips to
// the DC's effective clip and writes whole pixels (see Gdi.h for the alpha
// rules).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/Polygons.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiDrawing.h"

namespace yx::gdi {

TDC* LiveDC(HDC DC) {
  if (!IsGdiObject(DC)) return nullptr;
  int t = static_cast<TGdiObject*>(DC)->ObjectType();
  return t == OBJ_DC || t == OBJ_MEMDC ? DC : nullptr;
}

// Fills T with the DC, its surface, a pointer to its effective clip and its logical-to-surface
// offset. Returns false without touching T when the handle is not a device context. T.Clip points
// into the DC, so T is only usable while that DC stays alive.
bool GetTarget(HDC DC, TTarget& T) {
  TDC* dc = LiveDC(DC);
  if (!dc) return false;
  T.DC = dc;
  T.S = dc->Surface();
  T.Clip = &dc->EffectiveClip();
  T.O = dc->LogicalToSurface();
  return true;
}

// Each coordinate is widened to 64 bits before the offset is added and then passed through Clamp,
// so an offset near the int limits cannot wrap. The rectangle is not reordered: an inverted input
// stays inverted and reads as empty.
TRect ToSurface(const TTarget& T, int L, int Tp, int R, int B) {
  return TRect(Clamp(int64_t(L) + T.O.X), Clamp(int64_t(Tp) + T.O.Y), Clamp(int64_t(R) + T.O.X),
               Clamp(int64_t(B) + T.O.Y));
}

TPoint ToSurface(const TTarget& T, TPoint P) {
  return TPoint(Clamp(int64_t(P.X) + T.O.X), Clamp(int64_t(P.Y) + T.O.Y));
}

// Converts the COLORREF and forces the alpha byte to FF. GDI colours carry no alpha, and every
// painted pixel must be opaque.
TColor32 Opaque(COLORREF C) { return Color32(TColor(C)) | 0xFF000000u; }

// There are three outcomes. A brush object gives its colour, or nullopt for the null brush. A
// small integer from 1 to 31 is a system colour: for example, 6 reads GetSysColor(5). Anything
// else fails. Hatch stays -1, meaning solid, unless a real, non-null brush supplies one.
bool ResolveBrush(HBRUSH B, std::optional<TColor32>& Color, int* Hatch) {
  if (Hatch) *Hatch = -1;
  if (IsGdiObject(B)) {
    if (B->ObjectType() != OBJ_BRUSH) return false;
    Color = B->IsNull() ? std::nullopt : std::optional<TColor32>(Opaque(B->Color()));
    if (Hatch && !B->IsNull()) *Hatch = B->Hatch();
    return true;
  }
  // (HBRUSH)(COLOR_xxx + 1) names a system colour.
  uintptr_t v = reinterpret_cast<uintptr_t>(B);
  if (v >= 1 && v <= 31) {
    Color = Opaque(COLORREF(GetSysColor(int(v - 1))));
    return true;
  }
  return false;
}

// A ROP2 code from 1 to 16, minus one, is a 4-bit truth table over pen P and destination D. Bit 3
// selects P&D, bit 2 P&~D, bit 1 ~P&D and bit 0 ~P&~D. For example, R2_NOT (6) gives 0101, which
// is ~D. Only R2_NOP keeps the destination's alpha; every other result is forced opaque.
TColor32 Mix(int Rop2, TColor32 P, TColor32 D) {
  uint32_t t = uint32_t(Rop2 - 1) & 0xF, r = 0;
  if (t == 0xA) return D;  // R2_NOP
  if (t & 8) r |= P & D;
  if (t & 4) r |= P & ~D;
  if (t & 2) r |= ~P & D;
  if (t & 1) r |= ~P & ~D;
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// The ROP3 code is an 8-entry truth table: bit i set means output 1 where P, S and D equal bits 2,
// 1 and 0 of i. For example, 0x88 sets bits 3 and 7, which gives S&D. Common codes take direct
// cases. SRCCOPY and 0xAA return a pixel untouched, alpha included; all others are forced opaque.
TColor32 Rop3(uint8_t Code, TColor32 P, TColor32 S, TColor32 D) {
  uint32_t r;
  switch (Code) {
    case 0xCC: return S;  // SRCCOPY keeps the source alpha
    case 0xAA: return D;
    case 0xF0: r = P; break;
    case 0x00: r = 0; break;
    case 0xFF: r = ~0u; break;
    case 0x55: r = ~D; break;
    case 0x5A: r = P ^ D; break;
    case 0x66: r = S ^ D; break;
    case 0x88: r = S & D; break;
    case 0xEE: r = S | D; break;
    case 0x33: r = ~S; break;
    default: {
      r = 0;
      for (int i = 0; i < 8; ++i)
        if (Code & (1 << i)) r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    }
  }
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// A code depends on S when some entry differs from the entry with S flipped. Shifting by 2 lines
// up bits 2, 3, 6 and 7 with bits 0, 1, 4 and 5. For example, 0xF0 gives (0x3C ^ 0xF0) & 0x33 = 0,
// so there is no source, while 0xCC gives 0x33. The pattern test compares bits 4-7 with bits 0-3
// in the same way.
bool RopUsesSource(uint8_t Code) { return ((Code >> 2) ^ Code) & 0x33; }
bool RopUsesPattern(uint8_t Code) { return ((Code >> 4) ^ Code) & 0x0F; }

void ErodeRegion(TRegion& R, int DX, int DY) {
  // Horizontal and vertical erosion each from the original, then both: a
  // pixel stays when DX pixels left and right and DY pixels up and down
  // belong to the region (a cross, so outlines are 8-connected and thin).
  auto erode = [](TRegion& X, int N, bool Horz) {
    // In each pass, src is a snapshot of the region, so both the -1 and the +1 shift come from the
    // same state. After k passes, a pixel survives only if every pixel within k steps along that
    // axis was present. N <= 0 leaves X unchanged, and an empty region stops the loop early.
    TRegion src, t;
    for (int k = 1; k <= N && !X.IsEmpty(); ++k) {
      src.Assign(X);
      for (int s : {-1, 1}) {
        t.Assign(src);
        t.Offset(Horz ? s : 0, Horz ? 0 : s);
        X.CombineWith(t, RGN_AND);
      }
    }
  };
  TRegion v;
  v.Assign(R);
  erode(R, DX, true);
  erode(v, DY, false);
  R.CombineWith(v, RGN_AND);
}

// Works on a clipped copy of Area, so the caller's region is never changed. Fn sees each
// destination pixel once and returns its replacement.
void ApplyToRegion(const TTarget& T, const TRegion& Area, const std::function<TColor32(TColor32)>& Fn) {
  TRegion r;
  r.Assign(Area);
  r.CombineWith(*T.Clip, RGN_AND);
  for (const TRect& q : r.Rects())
    for (int y = q.Top; y < q.Bottom; ++y) {
      TColor32* p = T.S->ScanLine(y);
      for (int x = q.Left; x < q.Right; ++x) p[x] = Fn(p[x]);
    }
}

// Writes C straight into the clipped spans, ignoring ROP2, with no per-pixel call.
void FillRegionColor(const TTarget& T, const TRegion& Area, TColor32 C) {
  TRegion r;
  r.Assign(Area);
  r.CombineWith(*T.Clip, RGN_AND);
  for (const TRect& q : r.Rects())
    for (int y = q.Top; y < q.Bottom; ++y) std::fill(T.S->ScanLine(y) + q.Left, T.S->ScanLine(y) + q.Right, C);
}

// R2_COPYPEN takes the fill fast path and R2_NOP leaves the surface alone. Every other mode reads
// each pixel and combines it with C through Mix.
void PaintRegion(const TTarget& T, const TRegion& Area, TColor32 C, int Rop2) {
  if (Rop2 == R2_COPYPEN) {
    FillRegionColor(T, Area, C);
    return;
  }
  if (Rop2 == R2_NOP) return;
  ApplyToRegion(T, Area, [&](TColor32 d) { return Mix(Rop2, C, d); });
}

// Coordinates are reduced to the 8x8 cell with &7, which also wraps negatives (-1 becomes 7). For
// example, HS_FDIAGONAL at (9, 1) becomes (1, 1), which is on the line. An unknown style counts
// every pixel as a line pixel, so it paints solid.
bool HatchBit(int Hatch, int X, int Y) {
  X &= 7;
  Y &= 7;
  switch (Hatch) {
    case HS_HORIZONTAL: return Y == 0;
    case HS_VERTICAL: return X == 0;
    case HS_FDIAGONAL: return X == Y;
    case HS_BDIAGONAL: return X == 7 - Y;
    case HS_CROSS: return X == 0 || Y == 0;
    case HS_DIAGCROSS: return X == Y || X == 7 - Y;
    default: return true;
  }
}

TPoint HatchOrigin(const TTarget& T) {
  // The pattern is anchored in device coordinates (the viewport does not
  // move it), shifted by the DC's brush origin.
  const TDC::TState& s = T.DC->State();
  // T.O minus the viewport offset is the device origin in surface coordinates; BrushOrg then moves
  // the pattern's cell (0, 0).
  return TPoint(T.O.X - s.Viewport.X + s.BrushOrg.X, T.O.Y - s.Viewport.Y + s.BrushOrg.Y);
}

// Hatch < 0 means a solid brush. For a hatch, line pixels take C. Gap pixels take the background
// colour only in OPAQUE mode; in transparent mode they are skipped. Both kinds go through Rop2.
void PaintBrushRegion(const TTarget& T, const TRegion& Area, TColor32 C, int Hatch, int Rop2) {
  if (Hatch < 0) {
    PaintRegion(T, Area, C, Rop2);
    return;
  }
  if (Rop2 == R2_NOP) return;
  const TDC::TState& s = T.DC->State();
  std::optional<TColor32> back;
  if (s.BkMode == OPAQUE) back = Opaque(s.BkColor);
  const TPoint o = HatchOrigin(T);
  TRegion r;
  r.Assign(Area);
  r.CombineWith(*T.Clip, RGN_AND);
  for (const TRect& q : r.Rects())
    for (int y = q.Top; y < q.Bottom; ++y) {
      TColor32* row = T.S->ScanLine(y);
      for (int x = q.Left; x < q.Right; ++x) {
        // Pattern coordinates are relative to the hatch origin, so the pixel at o uses cell (0,
        // 0).
        const bool line = HatchBit(Hatch, x - o.X, y - o.Y);
        if (!line && !back) continue;
        const TColor32 p = line ? C : *back;
        row[x] = Rop2 == R2_COPYPEN ? p : Mix(Rop2, p, row[x]);
      }
    }
}

}  // namespace yx::gdi

namespace yx {

using namespace gdi;

namespace {

// Calls Fn(row pointer at x0, x0, x1, y) for every clipped span of the
// surface rectangle R.
template <class F>
void ForSpans(const TTarget& T, TRect R, F&& Fn) {
  // Intersecting with the clip box first limits the rows visited. ForEachSpan then yields only the
  // x ranges inside the real clip shape, and an empty intersection returns before any row is
  // touched.
  const TRect& b = T.Clip->Box();
  R.Left = std::max(R.Left, b.Left);
  R.Top = std::max(R.Top, b.Top);
  R.Right = std::min(R.Right, b.Right);
  R.Bottom = std::min(R.Bottom, b.Bottom);
  if (R.IsEmpty()) return;
  for (int y = R.Top; y < R.Bottom; ++y)
    T.Clip->ForEachSpan(y, R.Left, R.Right, [&](int x0, int x1) { Fn(T.S->ScanLine(y), x0, x1, y); });
}

// Swaps edges so Left <= Right and Top <= Bottom, which lets shapes be given by any two opposite
// corners.
TRect Ordered(TRect R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
  return R;
}

// --- Pens ----------------------------------------------------------------------------

struct TPenDash {
  // Runs alternate on and off lengths, starting with on; Total is their sum, and Count is the
  // number of runs.
  const int* Runs = nullptr;
  int Count = 0, Total = 0;
  // A null Runs means a solid pen. Otherwise the position is taken modulo Total and the runs are
  // walked, where an even index is on. With dash {18, 6}, Pos 20 leaves 2 after the first run, so
  // it falls in run 1, which is off.
  bool On(int64_t Pos) const {
    if (!Runs) return true;
    int p = int(Pos % Total);
    for (int i = 0; i < Count; ++i) {
      if (p < Runs[i]) return (i & 1) == 0;
      p -= Runs[i];
    }
    return true;
  }
};

TPenDash DashOf(int Style) {
  // Each table sums to the Total given beside it: 18+6, 9+6+3+6 and 9+3+3+3+3+3 all give 24, and
  // 3+3 gives 6. Every other style returns the empty dash, which draws solid.
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6}, dashdotdot[] = {9, 3, 3, 3, 3, 3};
  switch (Style) {
    case PS_DASH: return {dash, 2, 24};
    case PS_DOT: return {dot, 2, 6};
    case PS_DASHDOT: return {dashdot, 4, 24};
    case PS_DASHDOTDOT: return {dashdotdot, 6, 24};
    default: return {};
  }
}

void PlotPen(const TTarget& T, int64_t X, int64_t Y, TColor32 C, int Rop2) {
  // Points that do not fit in int32, or that lie outside the clip, are dropped. An accepted pixel
  // is written directly or combined through Mix.
  if (X < INT32_MIN || X > INT32_MAX || Y < INT32_MIN || Y > INT32_MAX) return;
  if (!T.Clip->ContainsPoint(int32_t(X), int32_t(Y))) return;
  TColor32* p = T.S->PixelPtr(int(X), int(Y));
  *p = Rop2 == R2_COPYPEN ? C : Mix(Rop2, C, *p);
}

// One-pixel segment A -> B (surface coordinates), B excluded. Pos counts the
// pixels of the pattern along a polyline.
void ThinSegment(const TTarget& T, TPoint A, TPoint B, TColor32 C, int Rop2, const TPenDash& Dash, int64_t& Pos) {
  // Plots n = max(|dx|, |dy|) pixels, for steps 0 .. n-1, so B itself is left for the next
  // segment. A zero-length segment draws nothing and does not advance Pos.
  int64_t dx = int64_t(B.X) - A.X, dy = int64_t(B.Y) - A.Y;
  int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  int64_t n = std::max(adx, ady);
  if (n == 0) return;
  // Exact diagonals (adx == ady) step along x.
  bool xMajor = adx >= ady;
  int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  int64_t major0 = xMajor ? A.X : A.Y, minor0 = xMajor ? A.Y : A.X;
  int64_t amin = xMajor ? ady : adx;
  // Only steps whose major coordinate can be inside the clip box matter.
  const TRect& box = T.Clip->Box();
  // lo..hi is the inclusive range of major coordinates inside the clip box. i0..i1 are the steps
  // whose major coordinate major0 ± i falls within it, so off-screen steps cost nothing. Pos still
  // advances by the full n, so the dash phase stays correct.
  int64_t lo = xMajor ? box.Left : box.Top, hi = (xMajor ? box.Right : box.Bottom) - 1;
  int64_t i0, i1;
  if (sMajor > 0) {
    i0 = std::max<int64_t>(0, lo - major0);
    i1 = std::min<int64_t>(n - 1, hi - major0);
  } else {
    i0 = std::max<int64_t>(0, major0 - hi);
    i1 = std::min<int64_t>(n - 1, major0 - lo);
  }
  for (int64_t i = i0; i <= i1; ++i) {
    // The nearest pixel, exact halves toward the start.
    int64_t off = (2 * i * amin + n - 1) / (2 * n);
    int64_t ma = major0 + sMajor * i, mi = minor0 + sMinor * off;
    // The dash position continues across segments, so a polyline's pattern does not restart at
    // each vertex.
    if (Dash.On(Pos + i)) {
      if (xMajor)
        PlotPen(T, ma, mi, C, Rop2);
      else
        PlotPen(T, mi, ma, C, Rop2);
    }
  }
  Pos += n;
}

// A wide pen: the stroke outline rasterised at half coverage.
void WideStroke(const TTarget& T, const std::vector<TPoint>& Pts, bool Closed, int Width, TColor32 C, int Rop2) {
  // Fewer than two points draws nothing. The points' bounding box grows by Width+2 (wider than
  // half the stroke, so round caps fit), with +1 on the exclusive right and bottom edges, and is
  // then clipped to the clip box.
  if (Pts.size() < 2) return;
  const TRect& box = T.Clip->Box();
  int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (const TPoint& p : Pts) {
    l = std::min<int64_t>(l, p.X);
    t = std::min<int64_t>(t, p.Y);
    r = std::max<int64_t>(r, p.X);
    b = std::max<int64_t>(b, p.Y);
  }
  int64_t m = Width + 2;
  TRect area(int32_t(std::max<int64_t>(l - m, box.Left)), int32_t(std::max<int64_t>(t - m, box.Top)),
             int32_t(std::min<int64_t>(r + m + 1, box.Right)), int32_t(std::min<int64_t>(b + m + 1, box.Bottom)));
  if (area.IsEmpty()) return;
  TBitmap32 mask(area.Width(), area.Height());
  TArrayOfFloatPoint fp;
  fp.reserve(Pts.size());
  for (const TPoint& p : Pts)
    fp.emplace_back(TFloat(double(p.X) - area.Left + 0.5), TFloat(double(p.Y) - area.Top + 0.5));
  PolylineFS(mask, fp, clWhite32, Closed, TFloat(Width), jsRound, esRound);
  // Only mask pixels whose alpha is at least 128 are plotted, so every pixel is either fully drawn
  // or untouched.
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x)
      if ((mask.Pixel(x, y) >> 24) >= 128) PlotPen(T, int64_t(x) + area.Left, int64_t(y) + area.Top, C, Rop2);
}

// Draws the polyline with the DC's pen (surface coordinates).
void PenPolyline(const TTarget& T, const std::vector<TPoint>& Pts, bool Closed) {
  const TDC::TState& s = T.DC->State();
  // PS_NULL pens draw nothing. Pens wider than 1 go to WideStroke, which takes no dash, so dash
  // styles apply only to thin pens. Since each segment excludes its end, a shared vertex is drawn
  // once, and an open polyline's last point is not drawn.
  if (s.PenStyle == PS_NULL || Pts.size() < 2) return;
  TColor32 c = Opaque(s.PenColor);
  if (s.PenWidth > 1) {
    WideStroke(T, Pts, Closed, s.PenWidth, c, s.Rop2);
    return;
  }
  TPenDash dash = DashOf(s.PenStyle);
  int64_t pos = 0;
  for (size_t i = 0; i + 1 < Pts.size(); ++i) ThinSegment(T, Pts[i], Pts[i + 1], c, s.Rop2, dash, pos);
  if (Closed) ThinSegment(T, Pts.back(), Pts.front(), c, s.Rop2, dash, pos);
}

// Callers must check this after GetTarget succeeds, because it dereferences T.Clip.
bool Drawable(const TTarget& T) { return T.S && !T.Clip->IsEmpty(); }

// Fills Shape with the brush and its outer pen-width ring with the pen, both
// through ROP2. Shape holds the whole figure (pen included).
void FillAndOutline(const TTarget& T, TRegion& Shape, bool Outline) {
  // Shape is changed in place. Without an outline, the brush covers all of Shape. With one, Shape
  // is eroded by the pen width to get the interior, which takes the brush, and the remaining ring
  // takes the pen. For example, a 10x10 box with pen width 2 gets the brush on (2,2,8,8).
  const TDC::TState& s = T.DC->State();
  if (!Outline) {
    if (s.BrushColor) PaintBrushRegion(T, Shape, *s.BrushColor, s.BrushHatch, s.Rop2);
    return;
  }
  TRegion inner;
  inner.Assign(Shape);
  ErodeRegion(inner, s.PenWidth, s.PenWidth);
  if (s.BrushColor) PaintBrushRegion(T, inner, *s.BrushColor, s.BrushHatch, s.Rop2);
  Shape.CombineWith(inner, RGN_DIFF);
  PaintRegion(T, Shape, Opaque(s.PenColor), s.Rop2);
}

// Wraps the TRegion behind H in a unique_ptr, so it is deleted when the pointer goes out of scope.
std::unique_ptr<TRegion> Own(HRGN H) { return std::unique_ptr<TRegion>(RegionFromHandle(H)); }

// A region given in logical coordinates, moved to the surface.
std::unique_ptr<TRegion> SurfaceRegion(const TTarget& T, HRGN Rgn) {
  // Returns null when the handle names no region. The caller's region is copied before being
  // moved, so it stays in logical coordinates. If the offset reports ERROR, the copy is emptied
  // and nothing is painted.
  TRegion* src = RegionFromHandle(Rgn);
  if (!src) return nullptr;
  auto r = std::make_unique<TRegion>();
  r->Assign(*src);
  if (r->Offset(T.O.X, T.O.Y) == ERROR) r->Clear();
  return r;
}

// One blit sample source: the source DC's surface and the logical ->
// surface offset; a snapshot when it is the destination surface too.
struct TSource {
  // S points either at the source DC's surface or at Copy in this same object. Copy is filled when
  // source and destination share a surface, so an overlapping blit reads the pixels as they were
  // before the call.
  const TBitmap32* S = nullptr;
  TPoint O;
  TBitmap32 Copy;
};

bool GetSource(HDC Src, const TTarget& Dst, TSource& Out) {
  TDC* dc = LiveDC(Src);
  // Fails for a handle that is not a device context or for a DC with no surface.
  if (!dc || !dc->Surface()) return false;
  Out.O = dc->LogicalToSurface();
  if (dc->Surface() == Dst.S) {
    Out.Copy.Assign(*dc->Surface());
    Out.S = &Out.Copy;
  } else {
    Out.S = dc->Surface();
  }
  return true;
}

}  // namespace

// --- Fills ----------------------------------------------------------------------------

int FillRect(HDC DC, const TRect* R, HBRUSH Brush) {
  TTarget t;
  std::optional<TColor32> c;
  int hatch;
  // Invalid input returns 0. A null brush or an empty clip returns 1 without drawing. A hatched
  // brush is painted with R2_COPYPEN, ignoring the DC's ROP2; a solid brush fills the spans
  // directly.
  if (!R || !GetTarget(DC, t) || !ResolveBrush(Brush, c, &hatch)) return 0;
  if (!c || !Drawable(t)) return 1;
  if (hatch >= 0) {
    const TRect sr = ToSurface(t, R->Left, R->Top, R->Right, R->Bottom);
    if (!sr.IsEmpty()) PaintBrushRegion(t, TRegion(sr), *c, hatch, R2_COPYPEN);
    return 1;
  }
  TColor32 v = *c;
  ForSpans(t, ToSurface(t, R->Left, R->Top, R->Right, R->Bottom),
           [&](TColor32* row, int x0, int x1, int) { std::fill(row + x0, row + x1, v); });
  return 1;
}

int FrameRect(HDC DC, const TRect* R, HBRUSH Brush) {
  TTarget t;
  std::optional<TColor32> c;
  if (!R || !GetTarget(DC, t) || !ResolveBrush(Brush, c)) return 0;
  TRect s = ToSurface(t, R->Left, R->Top, R->Right, R->Bottom);
  if (!c || !Drawable(t) || s.IsEmpty()) return 1;
  // The ring is the rectangle minus the rectangle inset by 1. For example, (0,0,5,3) minus
  // (1,1,4,2) leaves 12 pixels. A rectangle 2 pixels wide or high has an empty inset and is filled
  // whole. A hatch is ignored.
  TRegion ring(s);
  ring.Subtract(TRect(s.Left + 1, s.Top + 1, s.Right - 1, s.Bottom - 1));
  FillRegionColor(t, ring, *c);
  return 1;
}

BOOL InvertRect(HDC DC, const TRect* R) {
  TTarget t;
  if (!R || !GetTarget(DC, t)) return FALSE;
  if (!Drawable(t)) return TRUE;
  ForSpans(t, ToSurface(t, R->Left, R->Top, R->Right, R->Bottom), [&](TColor32* row, int x0, int x1, int) {
    // XOR flips the RGB bits and alpha is forced opaque, so inverting twice restores the colour
    // but not a translucent alpha.
    for (int x = x0; x < x1; ++x) row[x] = (row[x] ^ 0x00FFFFFFu) | 0xFF000000u;
  });
  return TRUE;
}

BOOL DrawFocusRect(HDC DC, const TRect* R) {
  TTarget t;
  if (!R || !GetTarget(DC, t)) return FALSE;
  TRect s = ToSurface(t, R->Left, R->Top, R->Right, R->Bottom);
  if (!Drawable(t) || s.IsEmpty()) return TRUE;
  TRegion ring(s);
  ring.Subtract(TRect(s.Left + 1, s.Top + 1, s.Right - 1, s.Bottom - 1));
  ring.CombineWith(*t.Clip, RGN_AND);
  // The dots keep their place on the device whatever the viewport.
  TPoint dev = t.DC->DeviceOrigin();
  // Only pixels where (x - dev.X) + (y - dev.Y) is even are inverted, giving a checkerboard. A
  // second call on the same rectangle inverts the same pixels and so erases the first.
  for (const TRect& q : ring.Rects())
    for (int y = q.Top; y < q.Bottom; ++y) {
      TColor32* row = t.S->ScanLine(y);
      for (int x = q.Left; x < q.Right; ++x)
        if (((int64_t(x) - dev.X + int64_t(y) - dev.Y) & 1) == 0) row[x] = (row[x] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
  return TRUE;
}

BOOL PatBlt(HDC DC, int X, int Y, int W, int H, DWORD Rop) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  // Bits 16-23 of the DWORD raster operation hold the ROP3 truth table.
  uint8_t code = uint8_t(Rop >> 16);
  // A code that reads a source cannot be served without a source DC, so it fails.
  if (RopUsesSource(code)) return FALSE;
  std::optional<TColor32> p = t.DC->State().BrushColor;
  if (RopUsesPattern(code) && !p) return TRUE;  // the hollow brush paints nothing
  if (!Drawable(t)) return TRUE;
  // The extents are added in 64 bits and the rectangle is then reordered. For example, X=10 and
  // W=-4 cover x from 6 to 10.
  int64_t x0 = X, x1 = int64_t(X) + W, y0 = Y, y1 = int64_t(Y) + H;
  TRect r = Ordered(TRect(Clamp(x0 + t.O.X), Clamp(y0 + t.O.Y), Clamp(x1 + t.O.X), Clamp(y1 + t.O.Y)));
  TColor32 pc = p.value_or(0);
  const int hatch = t.DC->State().BrushHatch;
  if (hatch >= 0 && RopUsesPattern(code)) {
    // The gaps of a hatch take the background colour, or stay as they are
    // in transparent mode.
    const TDC::TState& s = t.DC->State();
    const bool opaque = s.BkMode == OPAQUE;
    const TColor32 bk = Opaque(s.BkColor);
    const TPoint o = HatchOrigin(t);
    ForSpans(t, r, [&](TColor32* row, int a, int b, int y) {
      for (int x = a; x < b; ++x) {
        const bool line = HatchBit(hatch, x - o.X, y - o.Y);
        // The source is passed as 0, since RopUsesSource ruled it out.
        if (line || opaque) row[x] = Rop3(code, line ? pc : bk, 0, row[x]);
      }
    });
    return TRUE;
  }
  ForSpans(t, r, [&](TColor32* row, int a, int b, int) {
    // 0xF0 (PATCOPY) copies the brush colour without a per-pixel combine.
    if (code == 0xF0) {
      std::fill(row + a, row + b, pc);
    } else {
      for (int x = a; x < b; ++x) row[x] = Rop3(code, pc, 0, row[x]);
    }
  });
  return TRUE;
}

// --- Blits ----------------------------------------------------------------------------

BOOL BitBlt(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, DWORD Rop) {
  uint8_t code = uint8_t(Rop >> 16);
  // Codes that ignore the source are handled by PatBlt, even when Src is invalid.
  if (!RopUsesSource(code)) return PatBlt(Dst, X, Y, W, H, Rop);
  TTarget t;
  if (!GetTarget(Dst, t) || W < 0 || H < 0) return FALSE;
  TSource src;
  if (!GetSource(Src, t, src)) return FALSE;
  std::optional<TColor32> p = t.DC->State().BrushColor;
  if (RopUsesPattern(code) && !p) return TRUE;
  if (!Drawable(t)) return TRUE;
  // Destination surface position d maps to source surface position d + shift.
  int64_t shiftX = int64_t(XSrc) + src.O.X - (int64_t(X) + t.O.X);
  int64_t shiftY = int64_t(YSrc) + src.O.Y - (int64_t(Y) + t.O.Y);
  // The right and bottom edges are capped at INT32_MAX before the int conversion, so X+W cannot
  // overflow.
  TRect r = ToSurface(t, X, Y, int(std::min<int64_t>(int64_t(X) + W, INT32_MAX)),
                      int(std::min<int64_t>(int64_t(Y) + H, INT32_MAX)));
  // Only where the source exists.
  r.Left = Clamp(std::max<int64_t>(r.Left, -shiftX));
  r.Top = Clamp(std::max<int64_t>(r.Top, -shiftY));
  r.Right = Clamp(std::min<int64_t>(r.Right, src.S->Width() - shiftX));
  r.Bottom = Clamp(std::min<int64_t>(r.Bottom, src.S->Height() - shiftY));
  TColor32 pc = p.value_or(0);
  ForSpans(t, r, [&](TColor32* row, int a, int b, int y) {
    // s is the source pixel for x = a, so s[x - a] belongs to x.
    const TColor32* s = src.S->ScanLine(int(y + shiftY)) + (a + shiftX);
    if (code == 0xCC) {
      std::copy(s, s + (b - a), row + a);
    } else {
      for (int x = a; x < b; ++x) row[x] = Rop3(code, pc, s[x - a], row[x]);
    }
  });
  return TRUE;
}

namespace {

// Maps destination index I (0 .. N-1) of a stretch to the nearest source
// index (0 .. M-1), mirrored when Flip.
inline int64_t NearestIndex(int64_t I, int64_t N, int64_t M, bool Flip) {
  // Maps the centre of destination pixel I, scaled by M/N, rounded down. For example, with N=4 and
  // M=2, I = 0, 1, 2, 3 give 0, 0, 1, 1. The result stays in 0..M-1, and Flip mirrors it.
  int64_t j = ((2 * I + 1) * M) / (2 * N);
  return Flip ? M - 1 - j : j;
}

// Interpolates all four bytes separately, alpha included, with rounding. An F between 0 and 1
// keeps each byte within 0..255.
TColor32 Lerp4(TColor32 A, TColor32 B, float F) {
  TColor32 r = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    float a = float((A >> sh) & 0xFF), b = float((B >> sh) & 0xFF);
    r |= TColor32(std::lround(a + (b - a) * F)) << sh;
  }
  return r;
}

struct TStretch {
  TRect DstR;          // ordered destination rectangle (surface)
  int64_t SrcL, SrcT;  // ordered source rectangle origin (surface of the source)
  int64_t SW, SH;      // source size (positive)
  // A flip is set when exactly one of the destination and source extents is negative.
  bool FlipX, FlipY;
};

bool MakeStretch(const TTarget& T, const TSource& S, int X, int Y, int W, int H, int XSrc, int YSrc, int WSrc,
                 int HSrc, TStretch& St) {
  // A zero extent gives false, which callers treat as nothing to draw. For example, W=-10 and
  // WSrc=5 give FlipX, a destination x range of dx0-10..dx0, and SW=5.
  if (W == 0 || H == 0 || WSrc == 0 || HSrc == 0) return false;
  int64_t dx0 = int64_t(X) + T.O.X, dx1 = dx0 + W, dy0 = int64_t(Y) + T.O.Y, dy1 = dy0 + H;
  int64_t sx0 = int64_t(XSrc) + S.O.X, sx1 = sx0 + WSrc, sy0 = int64_t(YSrc) + S.O.Y, sy1 = sy0 + HSrc;
  St.FlipX = (W < 0) != (WSrc < 0);
  St.FlipY = (H < 0) != (HSrc < 0);
  St.DstR = TRect(Clamp(std::min(dx0, dx1)), Clamp(std::min(dy0, dy1)), Clamp(std::max(dx0, dx1)),
                  Clamp(std::max(dy0, dy1)));
  St.SrcL = std::min(sx0, sx1);
  St.SrcT = std::min(sy0, sy1);
  St.SW = std::llabs(int64_t(WSrc));
  St.SH = std::llabs(int64_t(HSrc));
  return true;
}

}  // namespace

BOOL StretchBlt(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, DWORD Rop) {
  uint8_t code = uint8_t(Rop >> 16);
  if (!RopUsesSource(code)) return PatBlt(Dst, X, Y, W, H, Rop);
  // Equal positive sizes need no scaling, so BitBlt does the work.
  if (W == WSrc && H == HSrc && W > 0 && H > 0) return BitBlt(Dst, X, Y, W, H, Src, XSrc, YSrc, Rop);
  TTarget t;
  if (!GetTarget(Dst, t)) return FALSE;
  TSource src;
  if (!GetSource(Src, t, src)) return FALSE;
  std::optional<TColor32> p = t.DC->State().BrushColor;
  if (RopUsesPattern(code) && !p) return TRUE;
  TStretch st;
  if (!MakeStretch(t, src, X, Y, W, H, XSrc, YSrc, WSrc, HSrc, st) || !Drawable(t)) return TRUE;
  const int64_t dw = st.DstR.Width(), dh = st.DstR.Height();
  const int64_t sw = src.S->Width(), sh = src.S->Height();
  // HALFTONE selects bilinear sampling; every other mode uses the nearest pixel.
  const bool linear = t.DC->State().StretchMode == HALFTONE;
  TColor32 pc = p.value_or(0);
  // The part of the source rectangle that exists, in source-rectangle indices.
  int64_t vx0 = std::max<int64_t>(0, -st.SrcL), vx1 = std::min<int64_t>(st.SW, sw - st.SrcL);
  int64_t vy0 = std::max<int64_t>(0, -st.SrcT), vy1 = std::min<int64_t>(st.SH, sh - st.SrcT);
  if (vx0 >= vx1 || vy0 >= vy1) return TRUE;
  ForSpans(t, st.DstR, [&](TColor32* row, int a, int b, int y) {
    int64_t j = y - st.DstR.Top;
    int64_t sy = NearestIndex(j, dh, st.SH, st.FlipY);
    if (sy < vy0 || sy >= vy1) return;
    float fy = 0;
    int64_t sy2 = sy;
    if (linear) {
      // The sample position is the pixel centre in source units, minus 0.5, mirrored when flipped,
      // and held inside the valid rows. For example, SH=2, dh=4 and j=1 give c=0.25, so rows 0 and
      // 1 are mixed with fy=0.25.
      float c = (float(j) + 0.5f) * float(st.SH) / float(dh) - 0.5f;
      if (st.FlipY) c = float(st.SH - 1) - c;
      c = std::clamp(c, float(vy0), float(vy1 - 1));
      sy = int64_t(std::floor(c));
      sy2 = std::min<int64_t>(sy + 1, vy1 - 1);
      fy = c - float(sy);
    }
    const TColor32* r1 = src.S->ScanLine(int(st.SrcT + sy));
    const TColor32* r2 = src.S->ScanLine(int(st.SrcT + sy2));
    for (int x = a; x < b; ++x) {
      int64_t i = x - st.DstR.Left;
      int64_t sx = NearestIndex(i, dw, st.SW, st.FlipX);
      if (sx < vx0 || sx >= vx1) continue;
      TColor32 s;
      if (linear) {
        float c = (float(i) + 0.5f) * float(st.SW) / float(dw) - 0.5f;
        if (st.FlipX) c = float(st.SW - 1) - c;
        c = std::clamp(c, float(vx0), float(vx1 - 1));
        int64_t x1 = int64_t(std::floor(c)), x2 = std::min<int64_t>(x1 + 1, vx1 - 1);
        float fx = c - float(x1);
        TColor32 top = Lerp4(r1[st.SrcL + x1], r1[st.SrcL + x2], fx);
        TColor32 bot = Lerp4(r2[st.SrcL + x1], r2[st.SrcL + x2], fx);
        s = Lerp4(top, bot, fy);
      } else {
        s = r1[st.SrcL + sx];
      }
      // Each sample goes through Rop3, so SRCCOPY keeps the interpolated alpha.
      row[x] = Rop3(code, pc, s, row[x]);
    }
  });
  return TRUE;
}

namespace {
inline uint32_t Ch(TColor32 C, int Sh) { return (C >> Sh) & 0xFF; }
}  // namespace

BOOL AlphaBlend(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                BLENDFUNCTION Blend) {
  TTarget t;
  // Only AC_SRC_OVER is accepted, and negative extents fail, so no mirroring is possible. The
  // source rectangle must lie entirely on the source surface. Sampling is always nearest-pixel,
  // whatever the stretch mode.
  if (!GetTarget(Dst, t) || Blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (W < 0 || H < 0 || WSrc < 0 || HSrc < 0) return FALSE;
  TSource src;
  if (!GetSource(Src, t, src)) return FALSE;
  int64_t sx0 = int64_t(XSrc) + src.O.X, sy0 = int64_t(YSrc) + src.O.Y;
  if (sx0 < 0 || sy0 < 0 || sx0 + WSrc > src.S->Width() || sy0 + HSrc > src.S->Height()) return FALSE;
  TStretch st;
  if (!MakeStretch(t, src, X, Y, W, H, XSrc, YSrc, WSrc, HSrc, st) || !Drawable(t)) return TRUE;
  const uint32_t sca = Blend.SourceConstantAlpha;
  const bool perPixel = (Blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  const int64_t dw = st.DstR.Width(), dh = st.DstR.Height();
  ForSpans(t, st.DstR, [&](TColor32* row, int a, int b, int y) {
    const TColor32* srow = src.S->ScanLine(int(st.SrcT + NearestIndex(y - st.DstR.Top, dh, st.SH, false)));
    for (int x = a; x < b; ++x) {
      TColor32 s = srow[st.SrcL + NearestIndex(x - st.DstR.Left, dw, st.SW, false)];
      TColor32 d = row[x], r = 0;
      if (perPixel) {
        // With per-pixel alpha, the source counts as premultiplied. Each channel, alpha included,
        // becomes s*sca/255 + d*(255-sa)/255, where sa is the source alpha scaled by sca. The sum
        // is capped at 255.
        uint32_t sa = Div255(Ch(s, 24) * sca);
        for (int sh = 0; sh < 32; sh += 8) {
          uint32_t v = Div255(Ch(s, sh) * sca) + Div255(Ch(d, sh) * (255 - sa));
          r |= std::min<uint32_t>(v, 255) << sh;
        }
      } else {
        // With constant alpha only, each channel becomes (s*sca + d*(255-sca))/255. For example,
        // sca=128, s=200 and d=100 give about 150.
        for (int sh = 0; sh < 32; sh += 8) r |= Div255(Ch(s, sh) * sca + Ch(d, sh) * (255 - sca)) << sh;
      }
      row[x] = r;
    }
  });
  return TRUE;
}

// --- Pixels ------------------------------------------------------------------------------

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF C) {
  TTarget t;
  // Returns CLR_INVALID for a bad DC, an empty clip, or a point outside the clip. The colour is
  // written opaque with no ROP2, and the stored value is returned with its top byte cleared.
  if (!GetTarget(DC, t) || !Drawable(t)) return CLR_INVALID;
  TPoint p = ToSurface(t, TPoint(X, Y));
  if (!t.Clip->ContainsPoint(p)) return CLR_INVALID;
  TColor32 v = Opaque(C);
  t.S->SetPixel(p.X, p.Y, v);
  return COLORREF(WinColor(v)) & 0x00FFFFFFu;
}

COLORREF GetPixel(HDC DC, int X, int Y) {
  TTarget t;
  if (!GetTarget(DC, t) || !Drawable(t)) return CLR_INVALID;
  TPoint p = ToSurface(t, TPoint(X, Y));
  if (!t.Clip->ContainsPoint(p)) return CLR_INVALID;
  // The alpha is dropped from the result, so only the RGB comes back.
  return COLORREF(WinColor(t.S->Pixel(p.X, p.Y))) & 0x00FFFFFFu;
}

// --- Lines ----------------------------------------------------------------------------------

BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old) {
  TDC* dc = LiveDC(DC);
  if (!dc) return FALSE;
  // The position is kept in logical coordinates and is converted only when a line is drawn.
  if (Old) *Old = dc->State().CurrentPos;
  dc->State().CurrentPos = TPoint(X, Y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC DC, TPoint* P) {
  TDC* dc = LiveDC(DC);
  if (!dc || !P) return FALSE;
  *P = dc->State().CurrentPos;
  return TRUE;
}

BOOL LineTo(HDC DC, int X, int Y) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  TPoint from = t.DC->State().CurrentPos;
  // The current position moves even when nothing can be drawn. The end point is not plotted by a
  // thin pen, but a wide pen caps both ends.
  t.DC->State().CurrentPos = TPoint(X, Y);
  if (Drawable(t)) PenPolyline(t, {ToSurface(t, from), ToSurface(t, TPoint(X, Y))}, false);
  return TRUE;
}

BOOL Polyline(HDC DC, const TPoint* Points, int Count) {
  TTarget t;
  // Fewer than two points, or a null array, fails. The points are converted to the surface once
  // and drawn open.
  if (!GetTarget(DC, t) || !Points || Count < 2) return FALSE;
  if (!Drawable(t)) return TRUE;
  std::vector<TPoint> pts;
  pts.reserve(size_t(Count));
  for (int i = 0; i < Count; ++i) pts.push_back(ToSurface(t, Points[i]));
  PenPolyline(t, pts, false);
  return TRUE;
}

// --- Shapes ------------------------------------------------------------------------------------

BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  if (!Drawable(t)) return TRUE;
  TRect r = Ordered(ToSurface(t, Left, Top, Right, Bottom));
  const TDC::TState& s = t.DC->State();
  bool pen = s.PenStyle != PS_NULL;
  if (!pen) {
    // Without a pen, the brush stops one pixel short of the right and bottom edges.
    TRegion fill(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
    FillAndOutline(t, fill, false);
    return TRUE;
  }
  // A styled thin pen is drawn as a closed dashed line through the border pixels, after the brush
  // fills the box inset by one pixel on every side.
  if (s.PenWidth <= 1 && DashOf(s.PenStyle).Runs) {
    // A styled outline runs around the box as a closed line.
    TRegion inner(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
    FillAndOutline(t, inner, false);
    if (!r.IsEmpty())
      PenPolyline(t, {r.TopLeft(), TPoint(r.Right - 1, r.Top), TPoint(r.Right - 1, r.Bottom - 1),
                      TPoint(r.Left, r.Bottom - 1)}, true);
    return TRUE;
  }
  // Otherwise the pen takes a ring PenWidth deep inside r, and the brush fills what is left.
  TRegion shape(r);
  FillAndOutline(t, shape, true);
  return TRUE;
}

BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  if (!Drawable(t)) return TRUE;
  TRect r = Ordered(ToSurface(t, Left, Top, Right, Bottom));
  bool pen = t.DC->State().PenStyle != PS_NULL;
  int e = pen ? 1 : 0;
  // With a pen, the region grows by one pixel to the right and bottom. If the region cannot be
  // created, nothing is drawn but TRUE is still returned.
  auto shape = Own(CreateEllipticRgn(r.Left, r.Top, Clamp(int64_t(r.Right) + e), Clamp(int64_t(r.Bottom) + e)));
  if (shape) FillAndOutline(t, *shape, pen);
  return TRUE;
}

BOOL RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int W, int H) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  if (!Drawable(t)) return TRUE;
  TRect r = Ordered(ToSurface(t, Left, Top, Right, Bottom));
  bool pen = t.DC->State().PenStyle != PS_NULL;
  int e = pen ? 1 : 0;
  auto shape =
      Own(CreateRoundRectRgn(r.Left, r.Top, Clamp(int64_t(r.Right) + e), Clamp(int64_t(r.Bottom) + e), W, H));
  if (shape) FillAndOutline(t, *shape, pen);
  return TRUE;
}

BOOL Polygon(HDC DC, const TPoint* Points, int Count) {
  TTarget t;
  if (!GetTarget(DC, t) || !Points || Count < 2) return FALSE;
  if (!Drawable(t)) return TRUE;
  std::vector<TPoint> pts;
  pts.reserve(size_t(Count));
  for (int i = 0; i < Count; ++i) pts.push_back(ToSurface(t, Points[i]));
  const TDC::TState& s = t.DC->State();
  if (s.BrushColor) {
    // The brush fills the polygon region under the DC's fill mode. The outline is then drawn on
    // top and is not subtracted from the fill.
    auto fill = Own(CreatePolygonRgn(pts.data(), Count, s.PolyFillMode));
    if (fill) PaintBrushRegion(t, *fill, *s.BrushColor, s.BrushHatch, s.Rop2);
  }
  PenPolyline(t, pts, true);
  return TRUE;
}

// --- Regions ------------------------------------------------------------------------------------

BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush) {
  TTarget t;
  std::optional<TColor32> c;
  int hatch;
  if (!GetTarget(DC, t) || !ResolveBrush(Brush, c, &hatch)) return FALSE;
  auto r = SurfaceRegion(t, Rgn);
  if (!r) return FALSE;
  // The hatch is honoured and R2_COPYPEN is used, whatever the DC's ROP2.
  if (c && Drawable(t)) PaintBrushRegion(t, *r, *c, hatch, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC DC, HRGN Rgn) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  auto r = SurfaceRegion(t, Rgn);
  if (!r) return FALSE;
  const TDC::TState& s = t.DC->State();
  // Uses the DC's current brush and ROP2, unlike FillRgn.
  if (s.BrushColor && Drawable(t)) PaintBrushRegion(t, *r, *s.BrushColor, s.BrushHatch, s.Rop2);
  return TRUE;
}

BOOL InvertRgn(HDC DC, HRGN Rgn) {
  TTarget t;
  if (!GetTarget(DC, t)) return FALSE;
  auto r = SurfaceRegion(t, Rgn);
  if (!r) return FALSE;
  if (Drawable(t)) ApplyToRegion(t, *r, [](TColor32 d) { return (d ^ 0x00FFFFFFu) | 0xFF000000u; });
  return TRUE;
}

BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, int W, int H) {
  TTarget t;
  std::optional<TColor32> c;
  // Negative frame sizes fail. A null brush returns TRUE after the region check, without drawing.
  if (!GetTarget(DC, t) || !ResolveBrush(Brush, c) || W < 0 || H < 0) return FALSE;
  auto r = SurfaceRegion(t, Rgn);
  if (!r) return FALSE;
  if (!c || !Drawable(t)) return TRUE;
  TRegion inner;
  inner.Assign(*r);
  // The widths are capped at 65536, which bounds the number of erosion passes. The frame is the
  // region minus its erosion, so W=0 and H=0 leave the region whole and the frame empty. The frame
  // is painted solid; a hatch is ignored.
  ErodeRegion(inner, std::min(W, 1 << 16), std::min(H, 1 << 16));
  r->CombineWith(inner, RGN_DIFF);
  FillRegionColor(t, *r, *c);
  return TRUE;
}

}  // namespace yx
