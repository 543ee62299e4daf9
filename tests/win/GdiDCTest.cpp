// Device contexts: origins, clipping, saved states, selection rules, stock
// objects and stale handles.
#include <gtest/gtest.h>

#include "platform/win/Gdi.h"
#include "tests/win/GdiTestUtil.h"

using namespace yx;
using namespace yx::test;

namespace {

// The surface colour is alpha-red-green-blue while COLORREF keeps red in its low byte, so every
// brush made from 0x0000FF below must appear on the surface as this value.
constexpr TColor32 kRed = 0xFFFF0000;  // COLORREF 0x0000FF

// One row of the origin table: the fill rectangle is in logical units and lands on the surface at
// Fill + Viewport + Device.
struct OriginCase {
  TPoint Device, Viewport;
  TRect Fill;      // logical
  TRect Expected;  // surface pixels written (before surface clipping)
};

TEST(GdiDC, FillRectMapsLogicalThroughViewportAndDeviceOrigin) {
  // Worked row three: logical (0,0,3,2) plus viewport (-2,3) gives device (-2,3,1,5), plus device
  // origin (4,1) gives surface (2,4,5,6). Row four reaches (-2,-2,18,18), of which the 12 x 10
  // surface keeps only the part that fits.
  const OriginCase cases[] = {
      {{0, 0}, {0, 0}, {2, 3, 6, 5}, {2, 3, 6, 5}},
      {{4, 1}, {0, 0}, {0, 0, 3, 2}, {4, 1, 7, 3}},
      {{4, 1}, {-2, 3}, {0, 0, 3, 2}, {2, 4, 5, 6}},
      {{-3, -3}, {1, 1}, {0, 0, 20, 20}, {-2, -2, 18, 18}},  // cut by the surface
      {{0, 0}, {0, 0}, {6, 5, 2, 3}, {0, 0, 0, 0}},           // inverted rectangle: nothing
  };
  for (const OriginCase& c : cases) {
    // Each case gets a fresh surface, so one fill cannot leak into the next comparison; every
    // pixel outside Expected must still be kBack.
    TSurfaceDC s(12, 10);
    s.DC->SetDeviceOrigin(c.Device);
    ASSERT_TRUE(SetViewportOrgEx(s.DC, c.Viewport.X, c.Viewport.Y, nullptr));
    HBRUSH b = CreateSolidBrush(0x0000FF);
    // FillRect reports 1 even for the inverted rectangle, which paints nothing.
    EXPECT_EQ(FillRect(s.DC, &c.Fill, b), 1);
    DeleteObject(b);
    EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) { return In(x, y, c.Expected) ? kRed : kBack; }))
        << "device " << c.Device.X << "," << c.Device.Y << " viewport " << c.Viewport.X << "," << c.Viewport.Y;
  }
}

TEST(GdiDC, ViewportOriginCalls) {
  TSurfaceDC s(4, 4);
  // old starts at (-1,-1), so the first check proves the call wrote the previous origin.
  TPoint old{-1, -1}, p;
  EXPECT_TRUE(SetViewportOrgEx(s.DC, 5, -2, &old));
  EXPECT_EQ(old, TPoint(0, 0));
  // The offset adds to the current origin, (5,-2) + (-1,7) = (4,5), and hands back the origin
  // before the change.
  EXPECT_TRUE(OffsetViewportOrgEx(s.DC, -1, 7, &old));
  EXPECT_EQ(old, TPoint(5, -2));
  EXPECT_TRUE(GetViewportOrgEx(s.DC, &p));
  EXPECT_EQ(p, TPoint(4, 5));
  // The getter refuses a null output pointer, while the setters in these tests accept one.
  EXPECT_FALSE(GetViewportOrgEx(s.DC, nullptr));
}

TEST(GdiDC, ClippingCombinesSystemClipAndApplicationClip) {
  TSurfaceDC s(16, 12);
  // Device (0,0) now sits at surface (2,1); the system clip and GetClipRgn work in device units,
  // while the clip box and the visibility checks work in logical units.
  s.DC->SetDeviceOrigin({2, 1});
  // System clip (device coordinates): the left 10 x 8 of the device.
  TRegion sys(TRect(0, 0, 10, 8));
  s.DC->SetSystemClip(&sys);
  SetViewportOrgEx(s.DC, 1, 1, nullptr);
  // Logical (0,0,8,6) -> device (1,1,9,7); a hole at logical (2,2,4,4) -> device (3,3,5,5).
  EXPECT_EQ(IntersectClipRect(s.DC, 0, 0, 8, 6), SIMPLEREGION);
  // Cutting a hole out of a rectangle leaves a clip that is no longer one rectangle, hence
  // COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(s.DC, 2, 2, 4, 4), COMPLEXREGION);
  TRect all(-10, -10, 50, 50);
  // The oversized fill shows the combined clip: only pixels inside the system clip and the
  // intersected rectangle, and outside the hole, get painted.
  FillRect(s.DC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Surface = device + (2,1).
  auto inside = [](int x, int y) {
    int dx = x - 2, dy = y - 1;
    return In(dx, dy, TRect(0, 0, 10, 8)) && In(dx, dy, TRect(1, 1, 9, 7)) && !In(dx, dy, TRect(3, 3, 5, 5));
  };
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) { return inside(x, y) ? clWhite32 : kBack; }));
  TRect box;
  EXPECT_EQ(GetClipBox(s.DC, &box), COMPLEXREGION);
  // Device (1,1,9,7) minus the viewport (1,1); the hole does not shrink the bounding box.
  EXPECT_EQ(box, TRect(0, 0, 8, 6));  // logical
  EXPECT_TRUE(PtVisible(s.DC, 0, 0));
  EXPECT_FALSE(PtVisible(s.DC, 2, 2));
  TRect hole(2, 2, 4, 4), part(3, 3, 5, 5);
  EXPECT_FALSE(RectVisible(s.DC, &hole));
  // Logical (3,3,5,5) is device (4,4,6,6), which overlaps the hole only in part, so some of it is
  // visible.
  EXPECT_TRUE(RectVisible(s.DC, &part));
  // The application clip is in device coordinates.
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  // 1 means an application clip exists and was copied into r; the 0 after removal means there is
  // none.
  EXPECT_EQ(GetClipRgn(s.DC, r), 1);
  HRGN want = CreateRectRgn(1, 1, 9, 7);
  HRGN holeR = CreateRectRgn(3, 3, 5, 5);
  CombineRgn(want, want, holeR, RGN_DIFF);
  EXPECT_TRUE(EqualRgn(r, want));
  // Removing it leaves the system clip.
  EXPECT_EQ(SelectClipRgn(s.DC, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(s.DC, r), 0);
  EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
  // Only the system clip (0,0,10,8) remains; it is in device units and is shifted back by the
  // viewport (1,1) into logical units.
  EXPECT_EQ(box, TRect(-1, -1, 9, 7));
  for (HRGN h : {r, want, holeR}) DeleteObject(h);
}

TEST(GdiDC, SelectClipRgnCopiesAndModesCombine) {
  TSurfaceDC s(10, 10);
  HRGN a = CreateRectRgn(0, 0, 6, 6);
  EXPECT_EQ(SelectClipRgn(s.DC, a), SIMPLEREGION);
  // The DC keeps a copy: changing or deleting the region changes nothing.
  SetRectRgn(a, 0, 0, 1, 1);
  DeleteObject(a);
  TRect box;
  EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(0, 0, 6, 6));
  HRGN b = CreateRectRgn(4, 4, 8, 8);
  // The union of (0,0,6,6) and (4,4,8,8) is not a single rectangle, so the type is complex and the
  // box is (0,0,8,8).
  EXPECT_EQ(ExtSelectClipRgn(s.DC, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(GetClipBox(s.DC, &box), COMPLEXREGION);
  EXPECT_EQ(box, TRect(0, 0, 8, 8));
  // ANDing that union with b gives b itself, (4,4,8,8), a single rectangle.
  EXPECT_EQ(ExtSelectClipRgn(s.DC, b, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(4, 4, 8, 8));
  // b minus b is empty. The later fill into box, still (4,4,8,8) from the last GetClipBox, must
  // then paint nothing even though FillRect reports 1.
  EXPECT_EQ(ExtSelectClipRgn(s.DC, b, RGN_DIFF), NULLREGION);
  EXPECT_EQ(FillRect(s.DC, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(CountColor(s.Surface, clWhite32), 0);
  // An unknown mode and a null region with RGN_AND are refused, as is the deleted region below.
  EXPECT_EQ(ExtSelectClipRgn(s.DC, b, 99), ERROR);
  EXPECT_EQ(ExtSelectClipRgn(s.DC, nullptr, RGN_AND), ERROR);
  HRGN stale = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(stale);
  EXPECT_EQ(SelectClipRgn(s.DC, stale), ERROR);
  // Selecting a region through SelectObject sets the clip too.
  EXPECT_EQ(reinterpret_cast<intptr_t>(SelectObject(s.DC, b)), SIMPLEREGION);
  // The offset moves the clip (4,4,8,8) by (-4,-4) to (0,0,4,4).
  EXPECT_EQ(OffsetClipRgn(s.DC, -4, -4), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(0, 0, 4, 4));
  DeleteObject(b);
}

TEST(GdiDC, SaveAndRestoreStates) {
  TSurfaceDC s(10, 10);
  HBRUSH red = CreateSolidBrush(0x0000FF);
  HPEN pen = CreatePen(PS_SOLID, 1, 0x00FF00);
  // These defaults are recorded before any save; RestoreDC(1) must bring them back.
  HGDIOBJ stockBrush = GetCurrentObject(s.DC, OBJ_BRUSH);
  EXPECT_EQ(stockBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), GetStockObject(BLACK_PEN));

  // SaveDC returns the new depth of the save stack, which starts at 1 on a fresh DC.
  int l1 = SaveDC(s.DC);
  EXPECT_EQ(l1, 1);
  SelectObject(s.DC, red);
  SetTextColor(s.DC, 0x123456);
  SetViewportOrgEx(s.DC, 3, 3, nullptr);
  IntersectClipRect(s.DC, 0, 0, 2, 2);
  int l2 = SaveDC(s.DC);
  EXPECT_EQ(l2, 2);
  SelectObject(s.DC, pen);
  SetBkMode(s.DC, TRANSPARENT);
  SetROP2(s.DC, R2_XORPEN);
  int l3 = SaveDC(s.DC);
  EXPECT_EQ(l3, 3);
  // This change comes after save 3. RestoreDC(-1) pops only that save, so the viewport returns to
  // (3,3) and the XOR ROP, set before save 3, stays.
  SetViewportOrgEx(s.DC, 0, 0, nullptr);

  // -1: the latest save.
  EXPECT_TRUE(RestoreDC(s.DC, -1));
  TPoint vp;
  GetViewportOrgEx(s.DC, &vp);
  EXPECT_EQ(vp, TPoint(3, 3));
  EXPECT_EQ(GetROP2(s.DC), R2_XORPEN);
  // A level restores that state and drops everything above.
  EXPECT_TRUE(RestoreDC(s.DC, 1));
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_BRUSH), stockBrush);
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), GetStockObject(BLACK_PEN));
  // Text colour 0 and OPAQUE are the fresh-DC values, which shows that the settings made after
  // level 1 are gone.
  EXPECT_EQ(GetTextColor(s.DC), 0u);
  EXPECT_EQ(GetBkMode(s.DC), OPAQUE);
  EXPECT_EQ(GetROP2(s.DC), R2_COPYPEN);
  TRect box;
  EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
  // The level-1 state had no application clip, so the box is the whole 10 x 10 surface.
  EXPECT_EQ(box, TRect(0, 0, 10, 10));
  EXPECT_FALSE(RestoreDC(s.DC, 1));  // consumed
  EXPECT_FALSE(RestoreDC(s.DC, -1));
  // 0 names no save, even when the stack is empty.
  EXPECT_FALSE(RestoreDC(s.DC, 0));
  // With the stack emptied, numbering restarts at 1, so level 2 and the relative -2 name saves
  // that do not exist.
  EXPECT_EQ(SaveDC(s.DC), 1);
  EXPECT_FALSE(RestoreDC(s.DC, 2));
  EXPECT_FALSE(RestoreDC(s.DC, -2));
  EXPECT_TRUE(RestoreDC(s.DC, -1));
  DeleteObject(red);
  DeleteObject(pen);
}

TEST(GdiDC, RestoredClipClipsDrawing) {
  TSurfaceDC s(8, 8);
  SaveDC(s.DC);
  IntersectClipRect(s.DC, 0, 0, 2, 2);
  RestoreDC(s.DC, -1);
  TRect all(0, 0, 8, 8);
  FillRect(s.DC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // All 64 pixels turn black, so the intersected clip did not outlive the restore.
  EXPECT_EQ(CountColor(s.Surface, clBlack32), 64);
}

TEST(GdiDC, MemoryDCsAndBitmapSelection) {
  // With no source DC the memory DC starts with a one-pixel-wide default bitmap. The mem2 and mem3
  // selections below show that each memory DC reports this same default handle.
  HDC mem = CreateCompatibleDC(nullptr);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GetObjectType(mem), OBJ_MEMDC);
  HGDIOBJ def = GetCurrentObject(mem, OBJ_BITMAP);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(BitmapSurface(static_cast<HBITMAP>(def))->Width(), 1);

  void* bits = nullptr;
  // bits receives the pixel memory of the 5 x 4 bitmap, the same buffer the bitmap's surface
  // exposes.
  HBITMAP bmp = CreateBitmap32(5, 4, &bits);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bits, BitmapSurface(bmp)->Bits());
  EXPECT_EQ(SelectObject(mem, bmp), def);
  TRect r(1, 1, 3, 2);
  FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The drawing is in the bitmap's memory, top-down rows.
  auto* px = static_cast<TColor32*>(bits);
  // Rows are 5 pixels wide, so (x,y) is at index y*5+x and the fill (1,1,3,2) covers indices 6 and
  // 7; px[0] shows that a new bitmap starts zeroed.
  EXPECT_EQ(px[1 * 5 + 1], clWhite32);
  EXPECT_EQ(px[1 * 5 + 2], clWhite32);
  EXPECT_EQ(px[0], 0u);
  // GetPixel returns a COLORREF with no alpha; x = 5 is past the last column, 4, so it reads as
  // invalid.
  EXPECT_EQ(GetPixel(mem, 2, 1), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(mem, 5, 0), CLR_INVALID);

  // One DC at a time; never into a window/surface DC.
  HDC mem2 = CreateCompatibleDC(mem);
  // bmp is still selected into mem, so a second DC cannot take it.
  EXPECT_EQ(SelectObject(mem2, bmp), nullptr);
  TSurfaceDC s(2, 2);
  EXPECT_EQ(SelectObject(s.DC, bmp), nullptr);
  // Selected out, it may go elsewhere.
  EXPECT_EQ(SelectObject(mem, def), bmp);
  // mem2's previous bitmap is the shared default handle.
  EXPECT_EQ(SelectObject(mem2, bmp), def);
  // Deleting the DC releases the bitmap.
  EXPECT_TRUE(DeleteDC(mem2));
  // Deleting mem2 released bmp, so mem can select it again and gets the default back.
  EXPECT_EQ(SelectObject(mem, bmp), def);

  // A DC whose bitmap was deleted draws nothing and reads nothing.
  EXPECT_TRUE(DeleteObject(bmp));
  // Deleting the selected bitmap succeeded and left the DC with no current bitmap; drawing still
  // reports success but has nowhere to land.
  EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), nullptr);
  EXPECT_EQ(FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(GetPixel(mem, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(mem, 0, 0, 0), CLR_INVALID);
  TRect box;
  EXPECT_EQ(GetClipBox(mem, &box), NULLREGION);
  // It can take a new bitmap.
  HBITMAP b2 = CreateCompatibleBitmap(mem, 3, 3);
  ASSERT_NE(b2, nullptr);
  // SelectObject still hands back the default handle here, although GetCurrentObject reported
  // none.
  EXPECT_EQ(SelectObject(mem, b2), def);
  EXPECT_NE(SetPixel(mem, 2, 2, 0x0000FF), CLR_INVALID);
  // COLORREF 0x0000FF is stored in the bitmap as kRed.
  EXPECT_EQ(BitmapSurface(b2)->Pixel(2, 2), kRed);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(BitmapSurface(b2)->Pixel(2, 2), kRed);  // the bitmap outlives the DC
  HDC mem3 = CreateCompatibleDC(nullptr);
  // A bitmap freed by its DC's deletion can be selected into a new memory DC.
  EXPECT_EQ(SelectObject(mem3, b2), def);
  DeleteDC(mem3);
  DeleteObject(b2);
}

TEST(GdiDC, BitmapSizes) {
  // The last two rows overflow the pixel count, (1<<30) squared and INT32_MAX times 2, and must
  // fail.
  struct Case { int W, H; bool Ok; } cases[] = {
      {1, 1, true}, {7, 3, true}, {0, 5, false}, {5, 0, false}, {-3, 4, false}, {4, -3, false},
      {1 << 30, 1 << 30, false}, {INT32_MAX, 2, false},
  };
  for (const Case& c : cases) {
    // bits starts non-null, so the failure branch can prove that CreateBitmap32 cleared it.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP b = CreateBitmap32(c.W, c.H, &bits);
    EXPECT_EQ(b != nullptr, c.Ok) << c.W << "x" << c.H;
    if (b) {
      EXPECT_EQ(BitmapSurface(b)->Width(), c.W);
      // A successful bitmap starts zeroed.
      EXPECT_EQ(BitmapSurface(b)->Pixel(0, 0), 0u);
      DeleteObject(b);
    } else {
      EXPECT_EQ(bits, nullptr);
    }
  }
}

TEST(GdiDC, SelectObjectReturnsPreviousOfItsKind) {
  TSurfaceDC s(2, 2);
  // Colours 1 and 2 are COLORREFs whose red byte is 1 and 2.
  HBRUSH b1 = CreateSolidBrush(1), b2 = CreateSolidBrush(2);
  HPEN p1 = CreatePen(PS_DOT, 1, 3);
  TFontData fd;
  fd.Height = -20;
  HFONT f1 = CreateFontIndirect(&fd);
  // Each SelectObject swaps only the slot of its own object kind; the first object of each kind
  // returns that kind's stock default.
  EXPECT_EQ(SelectObject(s.DC, b1), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(s.DC, p1), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(s.DC, b2), b1);
  EXPECT_EQ(SelectObject(s.DC, f1), GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_BRUSH), b2);
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), p1);
  EXPECT_EQ(GetCurrentObject(s.DC, OBJ_FONT), f1);
  // The font's data is copied into the DC state, so the negative height can be read there.
  EXPECT_EQ(s.DC->State().FontData.Height, -20);
  // Deleting a selected brush leaves the DC drawing with its colour, never a
  // dangling object; stale handles are not selectable.
  DeleteObject(b2);
  TRect r(0, 0, 1, 1);
  EXPECT_EQ(PatBlt(s.DC, 0, 0, 1, 1, PATCOPY), TRUE);
  // After deletion the DC still paints with b2's colour, red 2 on the ARGB surface.
  EXPECT_EQ(s.Surface.Pixel(0, 0), 0xFF020000u);  // COLORREF 2 = red 2
  EXPECT_EQ(SelectObject(s.DC, b2), nullptr);
  // A deleted handle and null are both refused with nullptr.
  EXPECT_EQ(SelectObject(s.DC, nullptr), nullptr);
  (void)r;
  // Deletion succeeds for all three, including p1 and f1, which are still selected.
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(b1), static_cast<HGDIOBJ>(p1), static_cast<HGDIOBJ>(f1)})
    EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiDC, StockObjectsAreNeverFreed) {
  // ids and types run in parallel: types[i] is the object type of stock entry ids[i].
  const int ids[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                     WHITE_PEN,   BLACK_PEN,    NULL_PEN,   SYSTEM_FONT,  DEFAULT_GUI_FONT, ANSI_FIXED_FONT};
  const int types[] = {OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH,
                       OBJ_PEN,   OBJ_PEN,   OBJ_PEN,   OBJ_FONT,  OBJ_FONT,  OBJ_FONT};
  for (size_t i = 0; i < std::size(ids); ++i) {
    HGDIOBJ h = GetStockObject(ids[i]);
    ASSERT_NE(h, nullptr) << ids[i];
    EXPECT_EQ(GetObjectType(h), types[i]);
    // DeleteObject reports success on a stock object but leaves it alive, and GetStockObject keeps
    // returning the same handle.
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_TRUE(IsGdiObject(h)) << ids[i];
    EXPECT_EQ(GetStockObject(ids[i]), h);
  }
  // Ids outside the stock set give null.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(1000), nullptr);
  // A system colour brush carries the colour GetSysColor reports and, like stock objects, survives
  // DeleteObject; index 31 gives no brush.
  HBRUSH sys = GetSysColorBrush(5);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->Color(), COLORREF(GetSysColor(5)));
  EXPECT_TRUE(DeleteObject(sys));
  EXPECT_TRUE(IsGdiObject(sys));
  EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

TEST(GdiDC, OwnerAndObjectTypes) {
  // An arbitrary window value; the test only checks that the DC hands it back.
  const HWND window = 0x1234;
  TBitmap32 surface(3, 3);
  HDC dc = CreateSurfaceDC(&surface, window);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(WindowFromDC(dc), window);
  HDC mem = CreateCompatibleDC(dc);
  // A memory DC has no window, even when it is created from a window DC.
  EXPECT_EQ(WindowFromDC(mem), HWND(0));
  DeleteDC(mem);
  EXPECT_TRUE(DeleteDC(dc));
  // After deletion the handle is stale: WindowFromDC gives 0 and a second DeleteDC fails.
  EXPECT_EQ(WindowFromDC(dc), HWND(0));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiDC, StaleAndForeignHandlesFailCleanly) {
  TBitmap32 surface(4, 4);
  surface.Clear(kBack);
  HDC dc = CreateSurfaceDC(&surface);
  DeleteDC(dc);
  HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  // The cast passes a live region where a DC is expected, so each call must check the object's
  // kind, not only whether it is alive.
  HDC notDC = reinterpret_cast<HDC>(rgn);  // a live object of another kind
  TRect r(0, 0, 4, 4);
  TPoint pt;
  TSize sz;
  TTextMetric tm;
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The three bad inputs are a deleted DC, a live object of another kind and null; every call must
  // return its own failure value.
  for (HDC h : {dc, notDC, static_cast<HDC>(nullptr)}) {
    EXPECT_EQ(FillRect(h, &r, white), 0);
    EXPECT_EQ(FrameRect(h, &r, white), 0);
    EXPECT_FALSE(PatBlt(h, 0, 0, 4, 4, WHITENESS));
    EXPECT_FALSE(BitBlt(h, 0, 0, 4, 4, h, 0, 0, SRCCOPY));
    EXPECT_FALSE(LineTo(h, 3, 3));
    EXPECT_FALSE(Rectangle(h, 0, 0, 4, 4));
    EXPECT_FALSE(Ellipse(h, 0, 0, 4, 4));
    EXPECT_EQ(GetPixel(h, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(h, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(SaveDC(h), 0);
    EXPECT_FALSE(RestoreDC(h, -1));
    EXPECT_EQ(IntersectClipRect(h, 0, 0, 1, 1), ERROR);
    EXPECT_EQ(GetClipBox(h, &r), ERROR);
    EXPECT_FALSE(SetViewportOrgEx(h, 1, 1, &pt));
    EXPECT_EQ(SetTextColor(h, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(h, OPAQUE), 0);
    EXPECT_EQ(SelectObject(h, white), nullptr);
    EXPECT_EQ(GetCurrentObject(h, OBJ_BRUSH), nullptr);
    EXPECT_FALSE(TextOutW(h, 0, 0, u"x", 1));
    EXPECT_FALSE(GetTextExtentPoint32W(h, u"x", 1, &sz));
    EXPECT_FALSE(GetTextMetricsW(h, &tm));
    EXPECT_EQ(DrawTextW(h, u"x", 1, &r, 0), 0);
    // For null, the deleted dc is passed instead, because CreateCompatibleDC(nullptr) is valid and
    // would succeed.
    EXPECT_EQ(CreateCompatibleDC(h ? h : dc), nullptr);
    EXPECT_FALSE(DeleteDC(h));
  }
  // No failed call may have written to the surface, and DeleteDC on the region's handle must not
  // have freed the region.
  EXPECT_TRUE(PixelsAre(surface, [](int, int) { return kBack; }));
  EXPECT_TRUE(IsGdiObject(rgn));
  DeleteObject(rgn);
  // Bad attribute values are refused and leave the old ones.
  TSurfaceDC s(2, 2);
  EXPECT_EQ(SetBkMode(s.DC, 7), 0);
  EXPECT_EQ(GetBkMode(s.DC), OPAQUE);
  // 0 and 17 are both outside the accepted ROP2 codes, so each call returns 0 and R2_COPYPEN
  // stays.
  EXPECT_EQ(SetROP2(s.DC, 0), 0);
  EXPECT_EQ(SetROP2(s.DC, 17), 0);
  EXPECT_EQ(SetStretchBltMode(s.DC, 9), 0);
  EXPECT_EQ(SetPolyFillMode(s.DC, 3), 0);
  EXPECT_EQ(GetROP2(s.DC), R2_COPYPEN);
}

TEST(GdiDC, SurfaceDCWithoutSurfaceDrawsNothing) {
  // A surface DC may start without a surface: drawing reports success but writes nothing, and the
  // clip is empty.
  HDC dc = CreateSurfaceDC(nullptr);
  TRect r(0, 0, 5, 5), box;
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  TBitmap32 b(3, 3);
  // Once the bitmap is attached, the 5 x 5 fill is clipped to the 3 x 3 bitmap, giving 9 white
  // pixels.
  dc->SetSurface(&b);
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(CountColor(b, clWhite32), 9);
  // The clip follows the surface's size.
  b.SetSize(4, 2);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(0, 0, 4, 2));
  DeleteDC(dc);
}

}  // namespace
