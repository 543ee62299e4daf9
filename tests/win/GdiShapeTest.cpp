// Device contexts: pens, lines, shapes and region painting, exact pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/win/Gdi.h"
#include "tests/support/Golden.h"
#include "tests/win/GdiTestUtil.h"

using namespace yx;
using namespace yx::test;

namespace {

// Surface ARGB forms of the pen and brush colours; the shapes themselves use COLORREF 0xFF0000 and
// 0x00FF00.
constexpr TColor32 kPen = 0xFF0000FF;    // COLORREF 0xFF0000 (blue)
constexpr TColor32 kBrush = 0xFF00FF00;  // COLORREF 0x00FF00 (green)

// The pixels a one-pixel line from A to B covers: one per major step, the
// minor coordinate rounded to nearest, halves toward A, B excluded.
std::set<std::pair<int, int>> LinePixels(TPoint A, TPoint B) {
  std::set<std::pair<int, int>> s;
  // There are n = max(|dx|,|dy|) major steps; a zero-length line gives n = 0 and an empty set.
  int dx = B.X - A.X, dy = B.Y - A.Y, n = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < n; ++i) {
    // Worked example from (1,2) to (10,5): n = 9; at i = 1, fy = 2.33 rounds to 2, and at i = 2,
    // fy = 2.67 rounds to 3.
    double fx = A.X + double(dx * i) / n, fy = A.Y + double(dy * i) / n;
    // Round halves toward the start point.
    auto rnd = [](double v, int dir) { return dir >= 0 ? int(std::ceil(v - 0.5)) : int(std::floor(v + 0.5)); };
    // With a positive direction, ceil(v - 0.5) maps 2.5 to 2; with a negative one, floor(v + 0.5)
    // maps 2.5 to 3. Both round toward A.
    s.insert({rnd(fx, dx), rnd(fy, dy)});
  }
  return s;
}

// Collects every pixel of exactly colour C, so the result can be compared with LinePixels as sets.
std::set<std::pair<int, int>> PixelsOf(const TBitmap32& B, TColor32 C) {
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (B.Pixel(x, y) == C) s.insert({x, y});
  return s;
}

TEST(GdiShape, OnePixelLines) {
  const TPoint ends[][2] = {
      {{1, 1}, {9, 1}}, {{9, 1}, {1, 1}}, {{2, 0}, {2, 7}}, {{0, 0}, {7, 7}}, {{7, 0}, {0, 7}},
      {{1, 2}, {10, 5}}, {{10, 5}, {1, 2}}, {{3, 9}, {5, 0}}, {{0, 3}, {11, 4}}, {{4, 4}, {4, 4}},
  };
  for (auto& e : ends) {
    TSurfaceDC s(12, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFF0000);
    SelectObject(s.DC, pen);
    TPoint old;
    EXPECT_TRUE(MoveToEx(s.DC, e[0].X, e[0].Y, &old));
    EXPECT_TRUE(LineTo(s.DC, e[1].X, e[1].Y));
    TPoint cur;
    GetCurrentPositionEx(s.DC, &cur);
    // LineTo leaves the current position at the end point, where the next segment would start.
    EXPECT_EQ(cur, e[1]);
    auto want = LinePixels(e[0], e[1]);
    EXPECT_EQ(PixelsOf(s.Surface, kPen), want) << e[0].X << "," << e[0].Y << " -> " << e[1].X << "," << e[1].Y;
    // One pixel per major step; the (4,4) to (4,4) entry expects none.
    EXPECT_EQ(int(want.size()), std::max(std::abs(e[1].X - e[0].X), std::abs(e[1].Y - e[0].Y)));
    // The DC is deleted before the pen, so the pen is no longer selected when it is freed.
    DeleteDC(s.DC);
    s.DC = nullptr;
    DeleteObject(pen);
  }
}

TEST(GdiShape, LinesAreClippedWithoutShifting) {
  TSurfaceDC a(12, 10), b(12, 10);
  // The same line goes into an unclipped DC and a clipped one. Inside columns 3..7 the clipped one
  // must match the other, so clipping removes pixels without moving the line.
  IntersectClipRect(b.DC, 3, 0, 8, 10);
  for (HDC dc : {a.DC, b.DC}) {
    MoveToEx(dc, -20, -3, nullptr);
    LineTo(dc, 30, 12);
  }
  EXPECT_TRUE(PixelsAre(b.Surface, [&](int x, int y) { return x >= 3 && x < 8 ? a.Surface.Pixel(x, y) : kBack; }));
  // Guards against the comparison passing only because no pixel landed in the band.
  EXPECT_GT(CountColor(b.Surface, clBlack32), 2);
}

TEST(GdiShape, StyledPensKeepTheirPatternAlongAPolyline) {
  struct Case { int Style; std::vector<int> Runs; } cases[] = {
      {PS_DOT, {3, 3}}, {PS_DASH, {18, 6}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};
  for (const Case& c : cases) {
    TSurfaceDC s(60, 4);
    HPEN pen = CreatePen(c.Style, 1, 0xFF0000);
    SelectObject(s.DC, pen);
    // Two segments along row 1: the pattern runs on across the joint.
    TPoint pts[] = {{0, 1}, {25, 1}, {58, 1}};
    EXPECT_TRUE(Polyline(s.DC, pts, 3));
    int total = 0;
    for (int r : c.Runs) total += r;
    for (int x = 0; x < 60; ++x) {
      // This finds the run that holds x. In the dash-dot period at x = 12, p = 12 gets past the
      // 9-pixel run and leaves p = 3 in run 1, an off run.
      int p = x % total, k = 0;
      while (p >= c.Runs[size_t(k)]) p -= c.Runs[size_t(k++)];
      // x = 58 is the end point, which the polyline does not draw; the pattern phase is not reset
      // at the x = 25 joint.
      bool on = x < 58 && k % 2 == 0;
      EXPECT_EQ(s.Surface.Pixel(x, 1), on ? kPen : kBack) << "style " << c.Style << " x " << x;
    }
    DeleteDC(s.DC);
    s.DC = nullptr;
    DeleteObject(pen);
  }
  // Wide styled pens draw solid.
  HPEN wide = CreatePen(PS_DOT, 3, 0);
  // A styled pen wider than one pixel is stored as solid.
  EXPECT_EQ(wide->Style(), PS_SOLID);
  DeleteObject(wide);
}

TEST(GdiShape, XorPenTwiceRestores) {
  TSurfaceDC s(10, 10);
  // Every pixel gets a different colour, so XOR is checked against varied bits.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) s.Surface.SetPixel(x, y, Color32(uint8_t(x * 20), uint8_t(y * 20), 77));
  TBitmap32 before;
  before.Assign(s.Surface);
  HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
  SelectObject(s.DC, pen);
  // SetROP2 returns the previous mode, the default copy pen.
  EXPECT_EQ(SetROP2(s.DC, R2_XORPEN), R2_COPYPEN);
  TPoint pts[] = {{1, 1}, {8, 3}, {2, 8}};
  Polyline(s.DC, pts, 3);
  // A white pen under XOR flips all colour bits and keeps the alpha.
  EXPECT_EQ(s.Surface.Pixel(1, 1), (before.Pixel(1, 1) ^ 0xFFFFFF));
  Polyline(s.DC, pts, 3);
  // The second pass restores everything because each segment leaves out its end point, so the
  // joint at (8,3) is drawn once per pass, not twice.
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) { return before.Pixel(x, y); }));
  DeleteDC(s.DC);
  s.DC = nullptr;
  DeleteObject(pen);
}

TEST(GdiShape, Rop2Table) {
  // Worked XOR: 0F^33 = 3C, 0F^55 = 5A and F0^CC = 3C give 0xFF3C5A3C; the alpha stays FF in every
  // row.
  const TColor32 P = 0xFF0F0FF0, D = 0xFF3355CC;
  struct Case { int Rop; TColor32 Want; } cases[] = {
      {R2_BLACK, 0xFF000000}, {R2_WHITE, 0xFFFFFFFF}, {R2_COPYPEN, P}, {R2_NOTCOPYPEN, 0xFFF0F00F},
      {R2_NOT, 0xFFCCAA33},   {R2_XORPEN, 0xFF3C5A3C}, {R2_MASKPEN, 0xFF0305C0}, {R2_MERGEPEN, 0xFF3F5FFC},
      {R2_NOP, D},            {R2_NOTXORPEN, 0xFFC3A5C3}, {R2_MASKPENNOT, 0xFF0C0A30}, {R2_MERGENOTPEN, 0xFFF3F5CF},
  };
  for (const Case& c : cases) {
    TSurfaceDC s(3, 1, D);
    HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(WinColor(P)));
    SelectObject(s.DC, pen);
    SetROP2(s.DC, c.Rop);
    MoveToEx(s.DC, 0, 0, nullptr);
    // The line from x 0 to 2 draws x 0 and 1, so x 2 must keep D.
    LineTo(s.DC, 2, 0);
    EXPECT_EQ(s.Surface.Pixel(0, 0), c.Want) << c.Rop;
    EXPECT_EQ(s.Surface.Pixel(2, 0), D);
    DeleteDC(s.DC);
    s.DC = nullptr;
    DeleteObject(pen);
  }
}

TEST(GdiShape, WidePenCoversABandAroundTheLine) {
  TSurfaceDC s(20, 12);
  HPEN pen = CreatePen(PS_SOLID, 3, 0xFF0000);
  SelectObject(s.DC, pen);
  MoveToEx(s.DC, 4, 5, nullptr);
  LineTo(s.DC, 15, 5);
  // Rows 4..6 along the line; round ends reach 1.5 pixels past each end.
  for (int x = 4; x <= 15; ++x)
    for (int y = 4; y <= 6; ++y) EXPECT_EQ(s.Surface.Pixel(x, y), kPen) << x << "," << y;
  // Bottom is exclusive, so 7 means rows 4..6 only.
  EXPECT_EQ(BoundsNot(s.Surface, kBack).Top, 4);
  EXPECT_EQ(BoundsNot(s.Surface, kBack).Bottom, 7);
  // Right up to 17 and Left from 3 let the round ends, at most 1.5 pixels past x 4 and x 15, add
  // at most one pixel on each side.
  EXPECT_LE(BoundsNot(s.Surface, kBack).Right, 17);
  EXPECT_GE(BoundsNot(s.Surface, kBack).Left, 3);
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    TColor32 p = s.Surface.Pixel(x, y);
    // A blended pixel maps to 1, which differs from its real value and fails the check.
    return p == kPen || p == kBack ? p : TColor32(1);  // nothing blended: no anti-aliasing
  }));
  DeleteDC(s.DC);
  s.DC = nullptr;
  DeleteObject(pen);
}

// A surface DC with a blue pen of the given width and style and a green brush selected; the
// destructor deletes the DC before the objects it holds.
struct ShapeDC : TSurfaceDC {
  HPEN Pen;
  HBRUSH Brush;
  ShapeDC(int W, int H, int PenWidth = 1, int PenStyle = PS_SOLID) : TSurfaceDC(W, H) {
    Pen = CreatePen(PenStyle, PenWidth, 0xFF0000);
    Brush = CreateSolidBrush(0x00FF00);
    SelectObject(DC, Pen);
    SelectObject(DC, Brush);
  }
  ~ShapeDC() {
    DeleteDC(DC);
    DC = nullptr;
    DeleteObject(Pen);
    DeleteObject(Brush);
  }
};

TEST(GdiShape, RectanglePixelRules) {
  struct Case { int PenWidth; bool NullPen; } cases[] = {{1, false}, {2, false}, {1, true}};
  for (const Case& c : cases) {
    ShapeDC s(12, 10, c.PenWidth);
    if (c.NullPen) SelectObject(s.DC, GetStockObject(NULL_PEN));
    SetViewportOrgEx(s.DC, 1, 1, nullptr);
    // The corners (8,6,1,1) are reordered to (1,1,8,6), and viewport (1,1) puts the figure at
    // surface (2,2,9,7).
    EXPECT_TRUE(Rectangle(s.DC, 8, 6, 1, 1));  // corners in any order
    TRect box(2, 2, 9, 7);                     // surface
    int w = c.PenWidth;
    EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
      // Without a pen the fill stops one pixel short on the right and bottom, at (2,2,8,6).
      if (c.NullPen) return In(x, y, TRect(2, 2, 8, 6)) ? kBrush : kBack;
      if (!In(x, y, box)) return kBack;
      // The pen frame is w pixels thick inside the box, and the brush fills the rest.
      return In(x, y, TRect(box.Left + w, box.Top + w, box.Right - w, box.Bottom - w)) ? kBrush : kPen;
    })) << c.PenWidth << " " << c.NullPen;
  }
  // Hollow brush: only the frame.
  ShapeDC s(8, 8);
  SelectObject(s.DC, GetStockObject(HOLLOW_BRUSH));
  Rectangle(s.DC, 1, 1, 6, 5);
  // Rectangle (1,1,6,5) covers 5 x 4 pixels: top and bottom rows of 5, plus 2 pixels on each side
  // between them, 14 in all.
  EXPECT_EQ(CountColor(s.Surface, kPen), 5 * 2 + 2 * 2);
  EXPECT_EQ(CountColor(s.Surface, kBrush), 0);
}

TEST(GdiShape, DottedRectangleOutline) {
  ShapeDC s(12, 10, 1, PS_DOT);
  // The outline covers x 1..10 and y 1..8, 32 pixels in all.
  Rectangle(s.DC, 1, 1, 11, 9);
  // Clockwise from the top-left corner, 3 on 3 off.
  std::vector<TPoint> path;
  // Each corner appears once, at the start of the side that follows it, so the 3-on, 3-off pattern
  // runs on around the corners.
  for (int x = 1; x < 10; ++x) path.push_back({x, 1});
  for (int y = 1; y < 8; ++y) path.push_back({10, y});
  for (int x = 10; x > 1; --x) path.push_back({x, 8});
  for (int y = 8; y > 1; --y) path.push_back({1, y});
  for (size_t i = 0; i < path.size(); ++i)
    EXPECT_EQ(s.Surface.Pixel(path[i].X, path[i].Y), (i % 6) < 3 ? kPen : kBack) << i;
  // The inside, x 2..9 and y 2..7, is 8 x 6 = 48 pixels.
  EXPECT_EQ(CountColor(s.Surface, kBrush), 8 * 6);
}

TEST(GdiShape, EllipseAndRoundRectFollowTheRegionRules) {
  struct Case { bool Round; int W, H; } cases[] = {{false, 0, 0}, {true, 6, 4}, {true, 12, 12}};
  for (const Case& c : cases) {
    for (bool nullPen : {false, true}) {
      ShapeDC s(16, 14);
      if (nullPen) SelectObject(s.DC, GetStockObject(NULL_PEN));
      if (c.Round)
        RoundRect(s.DC, 2, 1, 14, 12, c.W, c.H);
      else
        Ellipse(s.DC, 2, 1, 14, 12);
      // The shape: a region with the right/bottom rule; with a pen it spans the whole box.
      int e = nullPen ? 0 : 1;
      // With a pen the figure reaches the full box, so the reference region is built one pixel
      // larger on the right and bottom.
      HRGN shape = c.Round ? CreateRoundRectRgn(2, 1, 14 + e, 12 + e, c.W, c.H) : CreateEllipticRgn(2, 1, 14 + e, 12 + e);
      EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
        if (!PtInRegion(shape, x, y)) return kBack;
        if (nullPen) return kBrush;
        // The outline: shape pixels with a 4-neighbour outside.
        bool edge = !PtInRegion(shape, x - 1, y) || !PtInRegion(shape, x + 1, y) || !PtInRegion(shape, x, y - 1) ||
                    !PtInRegion(shape, x, y + 1);
        return edge ? kPen : kBrush;
      })) << c.Round << " " << nullPen;
      TRect box;
      GetRgnBox(shape, &box);
      // A region's box ends one pixel before the right and bottom edges it was given.
      EXPECT_EQ(box, nullPen ? TRect(2, 1, 13, 11) : TRect(2, 1, 14, 12));
      DeleteObject(shape);
    }
  }
}

TEST(GdiShape, PolygonFillThenOutline) {
  for (int mode : {ALTERNATE, WINDING}) {
    ShapeDC s(14, 12);
    SetPolyFillMode(s.DC, mode);
    // A self-overlapping star-like outline: the modes differ in the middle.
    TPoint pts[] = {{1, 1}, {12, 1}, {12, 10}, {4, 10}, {4, 4}, {9, 4}, {9, 7}, {1, 7}};
    // At (6,5) a ray to the right crosses the edges at x 9 and 12, both running downward.
    // ALTERNATE counts two crossings and leaves the point out; WINDING counts 2 and fills it.
    EXPECT_TRUE(Polygon(s.DC, pts, 8));
    // The reference fill uses the same mode, and the outline drawn over it takes priority.
    HRGN fill = CreatePolygonRgn(pts, 8, mode);
    std::set<std::pair<int, int>> outline;
    for (int i = 0; i < 8; ++i)
      for (auto p : LinePixels(pts[i], pts[(i + 1) % 8])) outline.insert(p);
    EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
      if (outline.count({x, y})) return kPen;
      return PtInRegion(fill, x, y) ? kBrush : kBack;
    })) << mode;
    DeleteObject(fill);
  }
  TSurfaceDC s(4, 4);
  TPoint one[] = {{1, 1}};
  // A single point and a null point array are both refused.
  EXPECT_FALSE(Polygon(s.DC, one, 1));
  EXPECT_FALSE(Polygon(s.DC, nullptr, 3));
}

TEST(GdiShape, RegionPainting) {
  TSurfaceDC s(14, 12);
  // Viewport (1,0) makes surface x = logical x + 1, which inR undoes.
  SetViewportOrgEx(s.DC, 1, 0, nullptr);
  HRGN r = CreateRectRgn(1, 1, 8, 7);
  HRGN r2 = CreateRectRgn(5, 5, 12, 11);
  CombineRgn(r, r, r2, RGN_OR);
  HBRUSH red = CreateSolidBrush(0x0000FF);
  EXPECT_TRUE(FillRgn(s.DC, r, red));
  auto inR = [&](int x, int y) { return PtInRegion(r, x - 1, y) != 0; };  // logical = surface - (1, 0)
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) { return inR(x, y) ? TColor32(0xFFFF0000) : kBack; }));
  // Frame 2 wide, 1 high.
  s.Surface.Clear(kBack);
  EXPECT_TRUE(FrameRgn(s.DC, r, red, 2, 1));
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    if (!inR(x, y)) return kBack;
    // Frame 2 wide and 1 high: a region pixel stays unpainted only when the 2 pixels on each side
    // and the pixels above and below are all in the region.
    bool inner = inR(x - 1, y) && inR(x - 2, y) && inR(x + 1, y) && inR(x + 2, y) && inR(x, y - 1) && inR(x, y + 1);
    return inner ? kBack : TColor32(0xFFFF0000);
  }));
  // PaintRgn uses the selected brush through ROP2; InvertRgn inverts.
  s.Surface.Clear(kBack);
  SelectObject(s.DC, red);
  SetROP2(s.DC, R2_XORPEN);
  EXPECT_TRUE(PaintRgn(s.DC, r));
  // Brush COLORREF 0x0000FF is 0x00FF0000 on the surface, so XOR flips only the red channel.
  EXPECT_EQ(s.Surface.Pixel(2, 1), (kBack ^ 0x00FF0000) | 0xFF000000);
  EXPECT_TRUE(InvertRgn(s.DC, r));
  // Inverting flips all three channels of the red-flipped value: 0x00FF0000 ^ 0x00FFFFFF leaves
  // 0x0000FFFF against kBack.
  EXPECT_EQ(s.Surface.Pixel(2, 1), (kBack ^ 0x0000FFFF) | 0xFF000000);
  EXPECT_EQ(s.Surface.Pixel(0, 0), kBack);
  HRGN stale = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(stale);
  // A deleted region and a negative frame width are refused.
  EXPECT_FALSE(FillRgn(s.DC, stale, red));
  EXPECT_FALSE(PaintRgn(s.DC, stale));
  EXPECT_FALSE(FrameRgn(s.DC, r, red, -1, 1));
  DeleteObject(r);
  DeleteObject(r2);
  DeleteObject(red);
}

// Draws several figures with mixed pens and brushes plus a focus rectangle, then compares the
// whole surface with the golden image named at the end, so any change in how these calls rasterise
// shows up.
TEST(GdiShape, ShapesGolden) {
  TSurfaceDC s(96, 64, clWhite32);
  HBRUSH b1 = CreateSolidBrush(RGB(255, 200, 0)), b2 = CreateSolidBrush(RGB(80, 160, 255));
  HPEN p1 = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), p3 = CreatePen(PS_SOLID, 3, RGB(200, 0, 0)),
       pd = CreatePen(PS_DOT, 1, RGB(0, 120, 0));
  SelectObject(s.DC, b1);
  SelectObject(s.DC, p1);
  Rectangle(s.DC, 4, 4, 28, 24);
  Ellipse(s.DC, 34, 4, 62, 28);
  SelectObject(s.DC, b2);
  SelectObject(s.DC, p3);
  RoundRect(s.DC, 66, 4, 92, 28, 10, 10);
  SelectObject(s.DC, pd);
  TPoint tri[] = {{6, 58}, {20, 34}, {34, 58}};
  Polygon(s.DC, tri, 3);
  SelectObject(s.DC, p3);
  MoveToEx(s.DC, 42, 36, nullptr);
  LineTo(s.DC, 90, 58);
  SelectObject(s.DC, p1);
  MoveToEx(s.DC, 42, 58, nullptr);
  LineTo(s.DC, 90, 36);
  TRect focus(40, 32, 93, 62);
  DrawFocusRect(s.DC, &focus);
  EXPECT_GOLDEN(s.Surface, "win/Gdi/shapes");
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(b1), static_cast<HGDIOBJ>(b2), static_cast<HGDIOBJ>(p1),
                    static_cast<HGDIOBJ>(p3), static_cast<HGDIOBJ>(pd)})
    DeleteObject(h);
}

}  // namespace
