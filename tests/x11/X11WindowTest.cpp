// Top-level windows on the X server: position, pixels, shapes, layered
// windows, window-manager properties, geometry and focus from outside,
// monitors.
#include "tests/x11/X11TestUtil.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/backends/BackendSelect.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace yx::x11test {
namespace {

using X11Window = X11Test;

// Pixels that differ between two pictures of the same size (-1: sizes differ).
int Differences(const TBitmap32& A, const TBitmap32& B, TPoint* First = nullptr) {
  // Returns -1 before any pixel is read when width or height differ, so a caller that expects 0
  // also fails on a size mismatch. Only the low 24 bits are compared, so alpha is ignored:
  // 0xFF102030 and 0x00102030 count as equal.
  if (A.Width() != B.Width() || A.Height() != B.Height()) return -1;
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if ((A.Pixel(x, y) & 0xFFFFFF) != (B.Pixel(x, y) & 0xFFFFFF)) {
        // First is set only on the first difference, found row by row (y outer, x inner), so it
        // names the topmost and then leftmost differing pixel while n goes on counting all of
        // them.
        if (n++ == 0 && First) *First = TPoint(x, y);
      }
  return n;
}

// Gives the position of W on the root plus its size, with right and bottom exclusive: a 211x97
// window at (40,30) gives (40,30,251,127). Returns an empty TRect when the attributes cannot be
// read.
TRect XGeometry(Display* D, Window W) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(D, W, &a)) return TRect();
  int rx = 0, ry = 0;
  Window child;
  // Translating the window's origin to the root gives its absolute position even with a parent
  // between it and the root; child is not used.
  XTranslateCoordinates(D, W, DefaultRootWindow(D), 0, 0, &rx, &ry, &child);
  return TRect(rx, ry, rx + a.width, ry + a.height);
}

// The shape of a window as a region (window coordinates).
// Whether the shape of a window (window coordinates) is exactly Want.
bool ShapeIs(Display* D, Window W, int Kind, const TRegion& Want) {
  int count = 0, ordering = 0;
  // Kind selects ShapeBounding or ShapeInput; when there are no rectangles, count stays 0 and the
  // loop builds an empty region.
  XRectangle* r = XShapeGetRectangles(D, W, Kind, &count, &ordering);
  TRegion got;
  // Merging into a region makes the comparison depend only on the area covered, not on how the
  // server split it into rectangles.
  for (int i = 0; i < count; ++i) got.UnionWith(TRect(r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height));
  if (r) XFree(r);
  if (!got.Equals(Want)) {
    std::string s;
    for (const TRect& g : got.Rects())
      s += " (" + std::to_string(g.Left) + "," + std::to_string(g.Top) + "," + std::to_string(g.Right) + "," +
           std::to_string(g.Bottom) + ")";
    // On a mismatch the message lists the rectangles found as (left,top,right,bottom), or says
    // empty, so the failure shows what shape the server holds.
    ADD_FAILURE() << "shape " << Kind << " is" << (s.empty() ? " empty" : s);
  }
  // The result is also returned so callers can wrap it in EXPECT_TRUE or keep it in a bool for
  // later.
  return got.Equals(Want);
}

// For each style the window must sit on the server exactly at its core rectangle, and the pixels
// read back from the server must equal the picture Composed gives, the frame included in the
// captioned case.
TEST_F(X11Window, OpaqueWindowsShowTheirComposedPixelsAtTheirPlace) {
  // A plain pop-up and a window with the default frame (non-client area
  // drawn by the window system).
  struct TCase {
    DWORD Style;
    TRect R;
  } cases[] = {{WS_POPUP, TRect(40, 30, 40 + 211, 30 + 97)},
               {WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, TRect(300, 200, 300 + 260, 200 + 180)}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Style);
    HWND h = Make(c.Style, c.R.Left, c.R.Top, c.R.Width(), c.R.Height());
    ShowWindow(h, SW_SHOW);
    ASSERT_TRUE(WaitShown(h));
    // The outer geometry on the server is compared with the requested rectangle, so the frame of
    // the captioned case must lie inside that rectangle, not around it.
    EXPECT_EQ(XGeometry(Peer(), X11WindowOf(h)), c.R);
    TBitmap32 shown, expected;
    ReadBack(h, shown);
    Composed(h, expected);
    TPoint first;
    // The first differing pixel is printed to locate a mismatch; if the sizes differ, Differences
    // gives -1 and the check fails as well.
    EXPECT_EQ(Differences(shown, expected, &first), 0) << "first at " << first.X << "," << first.Y;
    // Not a uniform picture by accident: the client area shows the
    // pattern's first (red) band.
    TPoint co(0, 0);
    ClientToScreen(h, &co);
    // ClientToScreen gives the client origin on screen; subtracting the window's screen origin
    // turns it into a position in the read-back picture, and +2 steps just inside the client area.
    EXPECT_EQ(shown.Pixel(co.X - c.R.Left + 2, co.Y - c.R.Top + 2) & 0xFFFFFF, 0xFF0000u);
    DestroyWindow(h);
  }
}

TEST_F(X11Window, RepaintsOnlyWhatChanged) {
  HWND h = Make(WS_POPUP, 60, 60, 120, 80);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  // Another client paints over the window on the server; a change of a
  // small part of the window must redraw only that part.
  Window w = X11WindowOf(h);
  GC gc = XCreateGC(Peer(), w, 0, nullptr);
  XSetForeground(Peer(), gc, 0x123456);
  // Another client fills the whole window with 0x123456, so any pixel the backend redraws
  // afterwards can be told apart from one it left alone.
  XFillRectangle(Peer(), w, gc, 0, 0, 120, 80);
  XFreeGC(Peer(), gc);
  XSync(Peer(), False);
  SetPainter(
      h,
      [](HWND, HDC Dc, const TRect& C) {
        HBRUSH b = CreateSolidBrush(0x00FFFF);
        FillRect(Dc, &C, b);
        DeleteObject(b);
      },
      false);
  // The rectangle covers x 10..29 and y 20..34 (right and bottom exclusive): (15,25) lies inside
  // it, while (5,5) and (40,25) lie outside.
  TRect part(10, 20, 30, 35);
  InvalidateRect(h, &part, FALSE);
  Pump(60);
  X11Sync();
  TBitmap32 shown;
  ReadBack(h, shown);
  ASSERT_EQ(shown.Width(), 120);
  // A COLORREF is 0x00BBGGRR, so 0x00FFFF is red 255, green 255, blue 0; the server pixel is
  // 0xRRGGBB, hence 0xFFFF00.
  EXPECT_EQ(shown.Pixel(15, 25) & 0xFFFFFF, 0xFFFF00u);  // yellow (COLORREF 0x00FFFF)
  EXPECT_EQ(shown.Pixel(5, 5) & 0xFFFFFF, 0x123456u);    // untouched
  EXPECT_EQ(shown.Pixel(40, 25) & 0xFFFFFF, 0x123456u);
}

TEST_F(X11Window, WindowRegionsBecomeBoundingAndInputShapes) {
  HWND h = Make(WS_POPUP, 100, 100, 90, 70);
  SetWindowRgn(h, CreateEllipticRgn(0, 0, 90, 70), FALSE);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  TRegion want;
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  // The expected shape is the region the core reports, not a rebuilt ellipse, so the test does not
  // depend on how the ellipse is rasterised.
  GetWindowRgn(h, probe);
  want.Assign(*RegionFromHandle(probe));
  DeleteObject(probe);
  Window w = X11WindowOf(h);
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeBounding, want));
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeInput, want));
  // Removing the region restores the rectangle.
  SetWindowRgn(h, nullptr, TRUE);
  Pump(30);
  X11Sync();
  // Once the region is removed, the bounding shape must be the full 90x70 rectangle in window
  // coordinates.
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeBounding, TRegion(TRect(0, 0, 90, 70))));
}

TEST_F(X11Window, ClicksPassThroughTransparentLayeredWindows) {
  // The colour expected below assumes composition over black, which holds only while no compositor
  // runs.
  ASSERT_FALSE(X11CompositorRunning());
  HWND below = Make(WS_POPUP, 200, 200, 100, 100);
  ShowWindow(below, SW_SHOW);
  HWND over = Make(WS_POPUP, 200, 200, 100, 100, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
  SetLayeredWindowAttributes(over, 0, 128, LWA_ALPHA);
  SetPainter(over, [](HWND, HDC Dc, const TRect& C) {
    HBRUSH b = CreateSolidBrush(RGB(200, 100, 50));
    FillRect(Dc, &C, b);
    DeleteObject(b);
  });
  ShowWindow(over, SW_SHOWNA);
  ASSERT_TRUE(WaitShown(below));
  ASSERT_TRUE(WaitShown(over));
  Window w = X11WindowOf(over);
  // An empty input shape means the server sends no pointer events to the window, so clicks reach
  // the window beneath.
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeInput, TRegion()));
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeBounding, TRegion(TRect(0, 0, 100, 100))));
  // Without a compositor the half-transparent window shows composed over
  // black.
  TBitmap32 shown;
  ReadBack(over, shown);
  ASSERT_EQ(shown.Width(), 100);
  TColor32 p = shown.Pixel(50, 50);
  // RGB(200,100,50) at alpha 128 over black: 200*128/255 is about 100, 100*128/255 about 50 and
  // 50*128/255 about 25. The tolerance of 2 covers rounding.
  EXPECT_NEAR(int((p >> 16) & 0xFF), 100, 2);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 50, 2);
  EXPECT_NEAR(int(p & 0xFF), 25, 2);
  // (250,240) lies inside both windows at (200,200); relative to below it is (50,40), which the
  // lParam of the logged press must carry.
  Click(250, 240);
  // Waiting for the button-up makes sure the whole click has arrived before the counts are
  // checked.
  ASSERT_TRUE(PumpUntil([&] { return !Find(below, WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(Find(over, WM_LBUTTONDOWN).size(), 0u);
  auto down = Find(below, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].L), 50);
  EXPECT_EQ(GET_Y_LPARAM(down[0].L), 40);
}

TEST_F(X11Window, PerPixelAlphaIsCutAtZeroAndLetsClicksThroughThere) {
  HWND below = Make(WS_POPUP, 400, 100, 80, 60);
  ShowWindow(below, SW_SHOW);
  HWND over = Make(WS_POPUP, 400, 100, 80, 60, WS_EX_LAYERED | WS_EX_TOPMOST);
  ShowWindow(over, SW_SHOWNA);
  Pump(20);
  // Opaque red with a fully transparent hole on the right half.
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateBitmap32(80, 60, &bits);
  auto* px = static_cast<TColor32*>(bits);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) px[y * 80 + x] = x < 40 ? 0xFFFF0000u : 0x00000000u;
  SelectObject(mem, bmp);
  TPoint zero(0, 0);
  TSize sz(80, 60);
  // AC_SRC_ALPHA with a constant alpha of 255 leaves coverage to the per-pixel alpha alone.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(over, nullptr, nullptr, &sz, mem, &zero, 0, &bf, ULW_ALPHA));
  DeleteDC(mem);
  DeleteObject(bmp);
  ASSERT_TRUE(WaitShown(over));
  ASSERT_TRUE(WaitShown(below));
  Window w = X11WindowOf(over);
  // Pixels with alpha 0 are cut away, so both the bounding and the input shape must be the left 40
  // columns.
  TRegion left(TRect(0, 0, 40, 60));
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeBounding, left));
  EXPECT_TRUE(ShapeIs(Peer(), w, ShapeInput, left));
  TBitmap32 shown;
  ReadBack(over, shown);
  ASSERT_EQ(shown.Width(), 80);
  EXPECT_EQ(shown.Pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.Pixel(30, 50) & 0xFFFFFF, 0xFF0000u);
  // Relative to the window at (400,100) this is (60,30), in the transparent half; the later click
  // at (410,130) is (10,30), on the red half.
  Click(460, 130);  // in the hole
  ASSERT_TRUE(PumpUntil([&] { return !Find(below, WM_LBUTTONUP).empty(); }));
  EXPECT_TRUE(Find(over, WM_LBUTTONDOWN).empty());
  // Clearing the log keeps messages from the first click out of the checks on the second.
  MsgLog().clear();
  Click(410, 130);  // on the red half
  ASSERT_TRUE(PumpUntil([&] { return !Find(over, WM_LBUTTONUP).empty(); }));
  EXPECT_TRUE(Find(below, WM_LBUTTONDOWN).empty());
}

TEST_F(X11Window, WindowManagerPropertiesFollowStyles) {
  HWND main = Make(WS_OVERLAPPED | WS_CAPTION, 50, 50, 200, 150);
  HWND owned = Make(WS_OVERLAPPED | WS_CAPTION, 80, 80, 100, 80, 0, main);
  HWND menu = Make(WS_POPUP, 90, 90, 60, 40, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, main);
  HWND tool = Make(WS_OVERLAPPED | WS_CAPTION, 300, 50, 100, 80, WS_EX_TOOLWINDOW);
  HWND top = Make(WS_POPUP | WS_CAPTION, 300, 200, 100, 80, WS_EX_TOPMOST);
  for (HWND h : {main, owned, menu, tool, top}) ShowWindow(h, SW_SHOWNA);
  for (HWND h : {main, owned, menu, tool, top}) ASSERT_TRUE(WaitShown(h));
  auto attrs = [&](HWND h) {
    XWindowAttributes a{};
    XGetWindowAttributes(Peer(), X11WindowOf(h), &a);
    return a;
  };
  EXPECT_FALSE(attrs(main).override_redirect);
  EXPECT_FALSE(attrs(owned).override_redirect);
  // Of the windows checked, only the topmost tool-window pop-up owned by main is expected to set
  // override_redirect; the owned window and the topmost captioned window stay managed.
  EXPECT_TRUE(attrs(menu).override_redirect);
  EXPECT_FALSE(attrs(top).override_redirect);
  // No decorations anywhere: the skin draws frames.
  auto motif = Longs(X11WindowOf(main), "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  // In the Motif hints, item 0 holds flags, where the bit of value 2 says the decorations field is
  // set; item 2 is that field, and 0 means no decorations.
  EXPECT_EQ(motif[0] & 2, 2);
  EXPECT_EQ(motif[2], 0);
  Window transient = 0;
  // Ownership shows up as WM_TRANSIENT_FOR naming the owner's X window.
  ASSERT_TRUE(XGetTransientForHint(Peer(), X11WindowOf(owned), &transient));
  EXPECT_EQ(transient, X11WindowOf(main));
  auto has = [&](HWND h, const char* state) {
    Atom a = XInternAtom(Peer(), state, False);
    // Longs returns the 32-bit items of _NET_WM_STATE as longs, so each one is compared as an
    // Atom.
    for (long v : Longs(X11WindowOf(h), "_NET_WM_STATE"))
      if (Atom(v) == a) return true;
    return false;
  };
  // Tool windows and owned windows both stay off the taskbar; main, which is unowned and not a
  // tool window, stays on it.
  EXPECT_TRUE(has(tool, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(has(owned, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_FALSE(has(main, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(has(top, "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(has(main, "_NET_WM_STATE_ABOVE"));
}

TEST_F(X11Window, TitlesAndTheApplicationIcon) {
  HWND h = Make(WS_OVERLAPPED | WS_CAPTION, 50, 50, 200, 100);
  ShowWindow(h, SW_SHOWNA);
  // The title mixes non-ASCII Latin letters with CJK characters, so both two-byte and three-byte
  // UTF-8 sequences are tested.
  SetWindowText(h, u"Gr\u00FC\u00DFe \u4E2D\u6587");
  TBitmap32 icon(2, 2);
  icon.SetPixel(0, 0, 0xFF102030u);
  icon.SetPixel(1, 0, 0x80FFFFFFu);
  icon.SetPixel(0, 1, 0x00000000u);
  icon.SetPixel(1, 1, 0xFFABCDEFu);
  SetX11ApplicationIcon(icon);
  ASSERT_TRUE(WaitShown(h));
  std::string name;
  unsigned long type = 0;
  ASSERT_TRUE(Property(X11WindowOf(h), "_NET_WM_NAME", name, &type));
  // The expected bytes are the UTF-8 form of the title; the literal is split so the hex escape
  // \x9F does not swallow the following 'e'.
  EXPECT_EQ(name, "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(type, XInternAtom(Peer(), "UTF8_STRING", False));
  // 32-bit items: Xlib hands them over in longs.
  std::vector<uint32_t> want = {2, 2, 0xFF102030u, 0x80FFFFFFu, 0, 0xFFABCDEFu}, got;
  // The cast to uint32_t keeps only the 32 bits each item carries, whatever the upper half of the
  // long holds.
  for (long v : Longs(X11WindowOf(h), "_NET_WM_ICON")) got.push_back(uint32_t(v));
  EXPECT_EQ(got, want);
  // An empty bitmap must remove the property entirely, not leave an icon of size zero.
  SetX11ApplicationIcon(TBitmap32());
  X11Sync();
  EXPECT_TRUE(Longs(X11WindowOf(h), "_NET_WM_ICON").empty());
}

TEST_F(X11Window, ShowHideMinimiseAndRestoreMapAndUnmap) {
  HWND h = Make(WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX, 70, 70, 150, 100);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  auto state = [&] {
    XWindowAttributes a{};
    XGetWindowAttributes(Peer(), X11WindowOf(h), &a);
    return a.map_state;
  };
  ShowWindow(h, SW_MINIMIZE);
  // Minimising must unmap the X window; PumpUntil keeps the core running while it polls the
  // server.
  ASSERT_TRUE(PumpUntil([&] { return state() == IsUnmapped; }));
  ShowWindow(h, SW_RESTORE);
  ASSERT_TRUE(PumpUntil([&] { return state() == IsViewable; }));
  // Restored where it was, not where minimised windows are parked.
  EXPECT_EQ(XGeometry(Peer(), X11WindowOf(h)), TRect(70, 70, 220, 170));
  ShowWindow(h, SW_HIDE);
  ASSERT_TRUE(PumpUntil([&] { return state() == IsUnmapped; }));
}

TEST_F(X11Window, GeometryFollowsTheCoreAndTheWindowManagerWithoutEcho) {
  HWND h = Make(WS_POPUP, 100, 100, 200, 120);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  Window w = X11WindowOf(h);
  SetWindowPos(h, 0, 150, 130, 220, 140, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(30);
  X11Sync();
  // 220x140 at (150,130) gives right 370 and bottom 270.
  EXPECT_EQ(XGeometry(Peer(), w), TRect(150, 130, 370, 270));
  // Somebody else (a window manager) moves and resizes it: the core takes
  // that as the truth, and the pixels follow the new size.
  MsgLog().clear();
  // The peer connection makes the change, so the backend learns of it only through the server.
  XMoveResizeWindow(Peer(), w, 300, 250, 180, 90);
  XSync(Peer(), False);
  ASSERT_TRUE(PumpUntil([&] {
    TRect r;
    GetWindowRect(h, &r);
    return r == TRect(300, 250, 480, 340);
  }));
  EXPECT_FALSE(Find(h, WM_MOVE).empty());
  EXPECT_FALSE(Find(h, WM_SIZE).empty());
  Pump(50);
  X11Sync();
  // After more pumping, the server must still show the outside geometry, proving the core did not
  // push its earlier rectangle back.
  EXPECT_EQ(XGeometry(Peer(), w), TRect(300, 250, 480, 340));
  TBitmap32 shown, expected;
  ReadBack(h, shown);
  Composed(h, expected);
  // The read-back must match the composed picture at the new size of 180x90.
  EXPECT_EQ(Differences(shown, expected), 0);
}

TEST_F(X11Window, FocusFromOutsideBecomesActivation) {
  HWND a = Make(WS_POPUP, 50, 50, 100, 100);
  HWND b = Make(WS_POPUP, 200, 50, 100, 100);
  ShowWindow(b, SW_SHOW);
  ShowWindow(a, SW_SHOW);
  ASSERT_TRUE(WaitShown(a));
  ASSERT_TRUE(WaitShown(b));
  // a was shown last, so it is expected to be the active window.
  ASSERT_EQ(GetActiveWindow(), a);
  // The core's activation reached X.
  ASSERT_TRUE(PumpUntil([&] {
    Window f;
    int rev;
    XGetInputFocus(Peer(), &f, &rev);
    return f == X11WindowOf(a);
  }));
  MsgLog().clear();
  // The peer moves focus to b's X window; the core must turn that into activating b.
  XSetInputFocus(Peer(), X11WindowOf(b), RevertToParent, CurrentTime);
  XSync(Peer(), False);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == b; }));
  auto deact = Find(a, WM_ACTIVATE);
  ASSERT_FALSE(deact.empty());
  // The low word of wParam in a's first WM_ACTIVATE must report that a lost activation.
  EXPECT_EQ(LOWORD(deact[0].W), WA_INACTIVE);
  // Focus to another program: nothing of ours is active any more.
  Window other = XCreateSimpleWindow(Peer(), DefaultRootWindow(Peer()), 600, 600, 50, 50, 0, 0, 0);
  XMapWindow(Peer(), other);
  XSync(Peer(), False);
  Pump(30);
  MsgLog().clear();
  XSetInputFocus(Peer(), other, RevertToParent, CurrentTime);
  XSync(Peer(), False);
  // With focus outside, no window of ours is active, and b receives WM_ACTIVATEAPP with wParam
  // FALSE.
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == 0; }));
  auto app = Find(b, WM_ACTIVATEAPP);
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app[0].W, WPARAM(FALSE));
  XDestroyWindow(Peer(), other);
  XSync(Peer(), False);
}

TEST_F(X11Window, MonitorsAndTheWorkArea) {
  MONITORINFO mi;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(TPoint(10, 10), MONITOR_DEFAULTTOPRIMARY), &mi));
  // The expected rectangles assume the shared server's 1280x1024 screen.
  EXPECT_EQ(mi.rcMonitor, TRect(0, 0, 1280, 1024));
  EXPECT_EQ(mi.rcWork, TRect(0, 0, 1280, 1024));  // no window manager: no work area
  // A window manager announces a work area (one desktop).
  long area[4] = {0, 24, 1280, 960};
  Window root = DefaultRootWindow(Peer());
  Atom wa = XInternAtom(Peer(), "_NET_WORKAREA", False);
  // Format-32 data is passed to Xlib as longs, hence the long array of four items.
  XChangeProperty(Peer(), root, wa, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
  XSync(Peer(), False);
  bool seen = PumpUntil([&] {
    MONITORINFO m;
    GetMonitorInfo(MonitorFromPoint(TPoint(10, 10), MONITOR_DEFAULTTOPRIMARY), &m);
    return m.rcWork == TRect(0, 24, 1280, 984);
  });
  // The property is removed before the result is checked, so a failed wait cannot leave the work
  // area on the shared root for later tests.
  XDeleteProperty(Peer(), root, wa);
  XSync(Peer(), False);
  EXPECT_TRUE(seen);
  // Once the property is gone, the work area must fall back to the whole monitor.
  EXPECT_TRUE(PumpUntil([&] {
    MONITORINFO m;
    GetMonitorInfo(MonitorFromPoint(TPoint(10, 10), MONITOR_DEFAULTTOPRIMARY), &m);
    return m.rcWork == TRect(0, 0, 1280, 1024);
  }));
}

TEST_F(X11Window, StackingFollowsTheCore) {
  HWND a = Make(WS_POPUP, 100, 100, 100, 100);
  HWND b = Make(WS_POPUP, 150, 150, 100, 100);
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  ASSERT_TRUE(WaitShown(a));
  ASSERT_TRUE(WaitShown(b));
  auto order = [&] {
    // Index in the root's children, bottom first.
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    // XQueryTree lists the root's children from bottom to top, so a higher index means higher in
    // the stack; a window not found keeps -1.
    XQueryTree(Peer(), DefaultRootWindow(Peer()), &root, &parent, &kids, &n);
    int ia = -1, ib = -1;
    for (unsigned i = 0; i < n; ++i) {
      if (kids[i] == X11WindowOf(a)) ia = int(i);
      if (kids[i] == X11WindowOf(b)) ib = int(i);
    }
    if (kids) XFree(kids);
    // When the indices are equal, for example both -1, this reports 'a'.
    return ia < ib ? 'b' : 'a';  // the one on top
  };
  // b was shown last, so it is on top.
  EXPECT_EQ(order(), 'b');
  SetWindowPos(a, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump(30);
  X11Sync();
  EXPECT_EQ(order(), 'a');
  // What the screen shows where the two overlap is a's.
  XImage* img = XGetImage(Peer(), DefaultRootWindow(Peer()), 160, 160, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(img, nullptr);
  unsigned long px = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  TBitmap32 ea, eb;
  Composed(a, ea);
  Composed(b, eb);
  // In a's picture the point is (60,60) and in b's it is (10,10); the two colours must differ for
  // the screen pixel to tell which window is on top.
  ASSERT_NE(ea.Pixel(60, 60) & 0xFFFFFF, eb.Pixel(10, 10) & 0xFFFFFF);
  EXPECT_EQ(px, ea.Pixel(60, 60) & 0xFFFFFF);
}

// Without a window manager every window is ours to stack: a shadow put
// right after its form sits directly below it on the server as in the core,
// also after the form is raised over another window.
TEST_F(X11Window, AShadowSitsDirectlyBelowItsFormAsInTheCore) {
  HWND other = Make(WS_POPUP, 150, 150, 100, 100);
  HWND form = Make(WS_POPUP, 100, 100, 100, 100);
  ShowWindow(other, SW_SHOW);
  ShowWindow(form, SW_SHOW);
  HWND shadow = Make(WS_POPUP, 90, 90, 120, 120, WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW, form);
  SetLayeredWindowAttributes(shadow, 0, 255, LWA_ALPHA);
  // Passing form as the insert-after window places the shadow directly below form in the core's
  // order.
  SetWindowPos(shadow, form, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  for (HWND h : {other, form, shadow}) ASSERT_TRUE(WaitShown(h));
  // Our windows among the root's children, top first.
  auto xorder = [&] {
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(Peer(), DefaultRootWindow(Peer()), &root, &parent, &kids, &n);
    std::vector<HWND> out;
    // Walking from the last child down gives top-first order, the same order as the core walk
    // below.
    for (unsigned i = n; i-- > 0;)
      for (HWND h : {other, form, shadow})
        if (kids[i] == X11WindowOf(h)) out.push_back(h);
    if (kids) XFree(kids);
    return out;
  };
  auto core = [&] {
    std::vector<HWND> out;
    // GW_CHILD of the desktop gives the topmost top-level window, and GW_HWNDNEXT steps to the
    // next one down.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
      if (h == other || h == form || h == shadow) out.push_back(h);
    return out;
  };
  EXPECT_EQ(core(), (std::vector<HWND>{form, shadow, other}));
  EXPECT_TRUE(PumpUntil([&] { return xorder() == core(); }));
  // other is raised without activation; on the server the shadow must still sit directly below
  // form.
  SetWindowPos(other, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return xorder() == (std::vector<HWND>{other, form, shadow}); }));
  // Activating form brings it back on top, and the shadow must follow it.
  SetActiveWindow(form);
  EXPECT_TRUE(PumpUntil([&] { return xorder() == (std::vector<HWND>{form, shadow, other}); }));
}

}  // namespace
}  // namespace yx::x11test

namespace yx::x11test {
namespace {

// The tests here install the backend themselves; TearDown clears the environment variables they
// set and reinstalls the backend on the shared server if none is installed, so later tests find
// it.
class X11Install : public X11Test {
 protected:
  void TearDown() override {
    // The base teardown runs first, while the backend the test installed is still in place.
    X11Test::TearDown();
    unsetenv("YX_X11_NO_SHM");
    unsetenv("YX_BACKEND");
    // Back to the backend the other tests share.
    if (!X11BackendInstalled()) InstallX11Backend(SharedServer().Display().c_str());
  }
};

TEST_F(X11Install, PixelsAreTheSameWithoutSharedMemory) {
  // The variable is set before the backend is installed again, so the new installation runs
  // without shared memory.
  setenv("YX_X11_NO_SHM", "1", 1);
  ASSERT_TRUE(InstallX11Backend(SharedServer().Display().c_str()));
  HWND h = Make(WS_POPUP, 30, 40, 150, 90);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  TBitmap32 shown, expected;
  ReadBack(h, shown);
  Composed(h, expected);
  EXPECT_EQ(Differences(shown, expected), 0);
  TRect part(5, 5, 25, 15);
  SetPainter(
      h,
      [](HWND, HDC Dc, const TRect& C) {
        HBRUSH b = CreateSolidBrush(0x00FF00);
        FillRect(Dc, &C, b);
        DeleteObject(b);
      },
      false);
  InvalidateRect(h, &part, FALSE);
  Pump(40);
  X11Sync();
  ReadBack(h, shown);
  Composed(h, expected);
  EXPECT_EQ(Differences(shown, expected), 0);
  // COLORREF 0x00FF00 is pure green, which reads 0x00FF00 in the server's 0xRRGGBB order too.
  EXPECT_EQ(shown.Pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(X11Install, TheEnvironmentChoosesTheBackend) {
  setenv("YX_BACKEND", "headless", 1);
  // With YX_BACKEND set to headless, the default installation reports false and the headless
  // backend is active.
  EXPECT_FALSE(InstallDefaultWindowBackend());
  EXPECT_STREQ(WindowBackend().Name(), "headless");
  EXPECT_FALSE(X11BackendInstalled());
  setenv("YX_BACKEND", "x11", 1);
  // DISPLAY is saved and restored around the install, so the process environment is left as it was
  // found.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", SharedServer().Display().c_str(), 1);
  bool x11 = InstallDefaultWindowBackend();
  if (saved.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_TRUE(x11);
  EXPECT_STREQ(WindowBackend().Name(), "x11");
  // Without a choice, DISPLAY decides.
  unsetenv("YX_BACKEND");
  unsetenv("DISPLAY");
  // With neither YX_BACKEND nor DISPLAY set, the default falls back to headless.
  EXPECT_FALSE(InstallDefaultWindowBackend());
  EXPECT_STREQ(WindowBackend().Name(), "headless");
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(X11Window, LayeredWindowsUseAnArgbVisualUnderACompositor) {
  // The peer plays compositing manager by owning the selection.
  Atom cm = XInternAtom(Peer(), ("_NET_WM_CM_S" + std::to_string(DefaultScreen(Peer()))).c_str(), False);
  Window owner = XCreateSimpleWindow(Peer(), DefaultRootWindow(Peer()), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(Peer(), cm, owner, CurrentTime);
  XSync(Peer(), False);
  HWND h = Make(WS_POPUP, 500, 300, 40, 20, WS_EX_LAYERED | WS_EX_TOPMOST);
  ShowWindow(h, SW_SHOWNA);
  Pump(20);
  // Results go into variables and are asserted only after the owner window is destroyed, so a
  // failed assertion cannot leave the fake compositor in place for later tests.
  bool running = PumpUntil([] { return X11CompositorRunning(); });
  // Half-transparent blue on the left, nothing on the right.
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateBitmap32(40, 20, &bits);
  auto* px = static_cast<TColor32*>(bits);
  // i % 40 is the column: columns 0..19 get 0x80000080 (alpha 0x80, blue 0x80, already
  // premultiplied), and columns 20..39 get 0.
  for (int i = 0; i < 40 * 20; ++i) px[i] = (i % 40) < 20 ? 0x80000080u : 0;
  SelectObject(mem, bmp);
  TPoint zero(0, 0);
  TSize sz(40, 20);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(h, nullptr, nullptr, &sz, mem, &zero, 0, &bf, ULW_ALPHA);
  DeleteDC(mem);
  DeleteObject(bmp);
  bool shown = WaitShown(h);
  XWindowAttributes a{};
  XGetWindowAttributes(Peer(), X11WindowOf(h), &a);
  XImage* img = XGetImage(Peer(), X11WindowOf(h), 0, 0, 40, 20, AllPlanes, ZPixmap);
  // The fallback values 0 and 1 differ from the expected ones, so a missing image fails both pixel
  // checks.
  unsigned long left = img ? XGetPixel(img, 5, 5) : 0, right = img ? XGetPixel(img, 30, 5) : 1;
  if (img) XDestroyImage(img);
  Window w = X11WindowOf(h);
  // Under a compositor the bounding shape stays the full rectangle and alpha is carried by the
  // pixels; only the input shape is cut to the visible left half.
  bool fullBounding = ShapeIs(Peer(), w, ShapeBounding, TRegion(TRect(0, 0, 40, 20)));
  bool inputLeft = ShapeIs(Peer(), w, ShapeInput, TRegion(TRect(0, 0, 20, 20)));
  // The compositor goes away: back to shapes.
  XDestroyWindow(Peer(), owner);
  XSync(Peer(), False);
  bool stopped = PumpUntil([] { return !X11CompositorRunning(); });
  ASSERT_TRUE(running);
  EXPECT_TRUE(shown);
  // Depth 32 is the ARGB visual.
  EXPECT_EQ(a.depth, 32);
  // Premultiplied pixels, alpha included.
  EXPECT_EQ(left, 0x80000080ul);
  EXPECT_EQ(right, 0ul);
  EXPECT_TRUE(fullBounding);
  EXPECT_TRUE(inputLeft);
  EXPECT_TRUE(stopped);
  Pump(30);
  X11Sync();
  XGetWindowAttributes(Peer(), X11WindowOf(h), &a);
  // With the compositor gone, the window returns to depth 24 and transparency is again done by the
  // bounding shape, cut to the left 20 columns.
  EXPECT_EQ(a.depth, 24);
  EXPECT_TRUE(ShapeIs(Peer(), X11WindowOf(h), ShapeBounding, TRegion(TRect(0, 0, 20, 20))));
}

}  // namespace
}  // namespace yx::x11test
