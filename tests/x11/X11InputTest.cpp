// X input injected with XTEST reaches windows as the window system's
// messages: pointer, buttons, wheels, keys and text, capture, the move loop.
#include "tests/x11/X11TestUtil.h"

#include <unistd.h>

#include <thread>

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace yx::x11test {
namespace {

// Fixture for the input tests: each test gets a shown, active window that holds the X focus, and a
// message log that starts empty.
class X11InputF : public X11Test {
 protected:
  // Makes a 200x150 window at (100,100), shows it and waits until it is mapped, active and has the
  // X input focus. With WS_POPUP there is no frame, so screen points are client points offset by
  // 100 (screen 150,130 is client 50,30). The log is cleared last, so Find sees only messages
  // caused by the test.
  HWND Shown(DWORD Style = WS_POPUP) {
    HWND h = Make(Style, 100, 100, 200, 150);
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(WaitShown(h));
    EXPECT_EQ(GetActiveWindow(), h);
    // X focus follows the core's activation.
    EXPECT_TRUE(PumpUntil([&] {
      Window f;
      int rev;
      XGetInputFocus(Peer(), &f, &rev);
      return f == X11WindowOf(h);
    }));
    MsgLog().clear();
    return h;
  }
  // Joins the wParams of the window's WM_CHAR messages in log order as UTF-16 code units.
  std::u16string Chars(HWND H) {
    std::u16string s;
    for (auto& m : Find(H, WM_CHAR)) s.push_back(char16_t(m.W));
    return s;
  }
};

TEST_F(X11InputF, PointerMotionAndButtonsInClientCoordinates) {
  HWND h = Shown();
  MoveTo(150, 130);
  ASSERT_TRUE(PumpUntil([&] { return !Find(h, WM_MOUSEMOVE).empty(); }));
  auto mv = Find(h, WM_MOUSEMOVE).back();
  EXPECT_EQ(GET_X_LPARAM(mv.L), 50);
  EXPECT_EQ(GET_Y_LPARAM(mv.L), 30);
  TPoint p;
  GetCursorPos(&p);
  EXPECT_EQ(p, TPoint(150, 130));
  struct TCase {
    unsigned Button;
    UINT Down, Up;
  } cases[] = {{1, WM_LBUTTONDOWN, WM_LBUTTONUP}, {3, WM_RBUTTONDOWN, WM_RBUTTONUP}, {2, WM_MBUTTONDOWN, WM_MBUTTONUP}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Button);
    MsgLog().clear();
    // The x position moves with the button number, so each press lands on its own column. For
    // example, button 3 presses at screen 163, which is client 63.
    Click(160 + int(c.Button), 140, c.Button);
    ASSERT_TRUE(PumpUntil([&] { return !Find(h, c.Up).empty(); }));
    auto d = Find(h, c.Down);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(d[0].L), 60 + int(c.Button));
    EXPECT_EQ(GET_Y_LPARAM(d[0].L), 40);
  }
}

TEST_F(X11InputF, WheelButtonsBecomeWheelMessages) {
  HWND h = Shown();
  MoveTo(180, 180);
  struct TCase {
    unsigned Button;
    UINT Msg;
    int Delta;
  } cases[] = {{4, WM_MOUSEWHEEL, 120}, {5, WM_MOUSEWHEEL, -120}, {6, WM_MOUSEHWHEEL, -120}, {7, WM_MOUSEHWHEEL, 120}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Button);
    MsgLog().clear();
    // Wheel buttons need no position of their own, because the pointer stays at (180,180) from the
    // MoveTo above. Buttons 4 and 5 scroll vertically, and 6 and 7 scroll horizontally.
    Button(c.Button, true);
    Button(c.Button, false);
    ASSERT_TRUE(PumpUntil([&] { return !Find(h, c.Msg).empty(); }));
    auto w = Find(h, c.Msg);
    ASSERT_EQ(w.size(), 1u);  // the release adds nothing
    // The signed delta sits in the high word. The short cast restores the sign: -120 is stored as
    // 0xFF88.
    EXPECT_EQ(short(HIWORD(w[0].W)), c.Delta);
    EXPECT_EQ(GET_X_LPARAM(w[0].L), 180);  // wheel positions are screen coordinates
    EXPECT_EQ(GET_Y_LPARAM(w[0].L), 180);
  }
}

TEST_F(X11InputF, KeysBecomeKeyAndCharacterMessages) {
  HWND h = Shown();
  Tap(XK_a);
  Tap(XK_slash);
  // Shift is held over two taps, so 1 types '!' and b types 'B'. Shift still gets only one
  // WM_KEYDOWN in the expected list.
  Key(XK_Shift_L, true);
  Tap(XK_1);
  Tap(XK_b);
  Key(XK_Shift_L, false);
  Tap(XK_Return);
  Tap(XK_Left);
  ASSERT_TRUE(PumpUntil([&] {
    auto up = Find(h, WM_KEYUP);
    return !up.empty() && up.back().W == WPARAM(VK_LEFT);
  }));
  // Return produces '\r'. Shift and Left produce key messages but no characters.
  EXPECT_EQ(Chars(h), u"a/!B\r");
  std::vector<WPARAM> downs;
  for (auto& m : Find(h, WM_KEYDOWN)) downs.push_back(m.W);
  // Letter keys report upper-case virtual keys ('A' for a) whatever the shift state. The slash key
  // is VK_OEM_2.
  std::vector<WPARAM> want = {'A', VK_OEM_2, VK_SHIFT, '1', 'B', VK_RETURN, VK_LEFT};
  EXPECT_EQ(downs, want);
  // Every key went up again.
  EXPECT_EQ(Find(h, WM_KEYUP).size(), want.size());
  // The high bit of GetKeyState is set while a key is down. Here it must be clear after the Shift
  // release.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(X11InputF, ControlChordsAreTranslatedByTheWindowSystem) {
  HWND h = Shown();
  Key(XK_Control_L, true);
  Tap(XK_c);
  Key(XK_Control_L, false);
  ASSERT_TRUE(PumpUntil([&] { return Find(h, WM_KEYUP).size() >= 2; }));
  // Control with c gives character 3 rather than 'c' or nothing.
  EXPECT_EQ(Chars(h), std::u16string(1, char16_t(3)));
}

TEST_F(X11InputF, CharactersOutsideTheUsLayoutArriveAsText) {
  HWND h = Shown();
  // Two spare keys of the server's keymap get characters no US key types.
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(Peer(), &minCode, &maxCode);
  KeySym e = XK_eacute, han = 0x1004E2D;  // U+4E2D
  // The two highest keycodes are taken as the spare keys. Their old level-0 keysyms are saved, so
  // the mapping can be put back afterwards.
  KeyCode k1 = KeyCode(maxCode - 1), k2 = KeyCode(maxCode - 2);
  KeySym old1 = XkbKeycodeToKeysym(Peer(), k1, 0, 0), old2 = XkbKeycodeToKeysym(Peer(), k2, 0, 0);
  XChangeKeyboardMapping(Peer(), k1, 1, &e, 1);
  XChangeKeyboardMapping(Peer(), k2, 1, &han, 1);
  XSync(Peer(), False);
  // The pause lets the backend receive the mapping change before the keys are pressed. Without it
  // the old keysyms could be used.
  Pump(100);  // the backend hears of the new mapping
  for (KeyCode k : {k1, k2}) {
    XTestFakeKeyEvent(Peer(), k, True, CurrentTime);
    XTestFakeKeyEvent(Peer(), k, False, CurrentTime);
  }
  XSync(Peer(), False);
  bool got = PumpUntil([&] { return Chars(h).size() >= 2; });
  // The old mapping is restored before any assertion can end the test. The shared server's keymap
  // then stays intact even when the characters never arrived.
  XChangeKeyboardMapping(Peer(), k1, 1, &old1, 1);
  XChangeKeyboardMapping(Peer(), k2, 1, &old2, 1);
  XSync(Peer(), False);
  ASSERT_TRUE(got) << "characters: " << Chars(h).size();
  EXPECT_EQ(Chars(h), u"\u00E9\u4E2D");
  // Each came with a key press of its own (VK_PACKET), and went up again.
  EXPECT_EQ(Find(h, WM_KEYDOWN).size(), 2u);
  EXPECT_EQ(Find(h, WM_KEYUP).size(), 2u);
}

TEST_F(X11InputF, CaptureGrabsThePointer) {
  HWND h = Shown();
  SetCapture(h);
  Pump(30);
  // Another client cannot grab the pointer now.
  int r = XGrabPointer(Peer(), DefaultRootWindow(Peer()), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                       CurrentTime);
  // While the backend holds the grab for the capture, another client's XGrabPointer fails with
  // AlreadyGrabbed.
  EXPECT_EQ(r, AlreadyGrabbed);
  // If the grab unexpectedly succeeded, it is released so it cannot block the rest of this test or
  // later tests.
  if (r == GrabSuccess) XUngrabPointer(Peer(), CurrentTime);
  // Motion far outside still reaches the captured window.
  MoveTo(700, 600);
  ASSERT_TRUE(PumpUntil([&] { return !Find(h, WM_MOUSEMOVE).empty(); }));
  auto mv = Find(h, WM_MOUSEMOVE).back();
  // Captured motion is still in client coordinates, even far outside the window: 700-100=600 and
  // 600-100=500.
  EXPECT_EQ(GET_X_LPARAM(mv.L), 600);
  EXPECT_EQ(GET_Y_LPARAM(mv.L), 500);
  ReleaseCapture();
  Pump(30);
  r = XGrabPointer(Peer(), DefaultRootWindow(Peer()), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                   CurrentTime);
  EXPECT_EQ(r, GrabSuccess);
  XUngrabPointer(Peer(), CurrentTime);
  XSync(Peer(), False);
}

TEST_F(X11InputF, DraggingTheCaptionMovesTheWindow) {
  HWND h = Shown(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
  TRect before;
  GetWindowRect(h, &before);
  // The grip is 40 pixels in from the left edge and two pixels below the caption's middle.
  TPoint grip(before.Left + 40, before.Top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
  MoveTo(grip.X, grip.Y);
  Pump(20);
  // The move loop runs inside the window system from the press to the
  // release, so the hand on the mouse is another thread (and connection).
  std::thread hand([grip] {
    Display* d = XOpenDisplay(SharedServer().Display().c_str());
    if (!d) return;
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    // Five steps of (20,10) add up to (100,50), which is the move checked below.
    for (int i = 1; i <= 5; ++i) {
      usleep(30000);
      XTestFakeMotionEvent(d, -1, grip.X + 20 * i, grip.Y + 10 * i, CurrentTime);
      XSync(d, False);
    }
    usleep(30000);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
  });
  // The press starts the move loop inside this pump. PumpUntil returns only after the release ends
  // the loop, and the thread is joined only then.
  bool ended = PumpUntil([&] { return !Find(h, WM_EXITSIZEMOVE).empty(); });
  hand.join();
  ASSERT_TRUE(ended);
  EXPECT_FALSE(Find(h, WM_ENTERSIZEMOVE).empty());
  TRect after;
  GetWindowRect(h, &after);
  EXPECT_EQ(after.Left - before.Left, 100);
  EXPECT_EQ(after.Top - before.Top, 50);
  Pump(30);
  X11Sync();
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(Peer(), X11WindowOf(h), &a));
  // The X window must have been moved to the core's new rectangle, not only the core's own record.
  EXPECT_EQ(a.x, after.Left);
  EXPECT_EQ(a.y, after.Top);
}

}  // namespace
}  // namespace yx::x11test

namespace yx::x11test {
namespace {

// The cursor image the server shows at a point, as (width, height, hot
// spot, pixels).
std::vector<unsigned long> CursorAt(X11Test& T, int X, int Y) {
  T.MoveTo(X, Y);
  // Pumping lets the backend set the cursor for the window under the pointer. X11Sync makes sure
  // the server has applied it before the image is read.
  T.PumpFor(60);
  X11Sync();
  std::vector<unsigned long> out;
  // If XFixes returns no image, the result stays empty. The test's EXPECT_FALSE(want.empty())
  // catches that case.
  if (XFixesCursorImage* c = XFixesGetCursorImage(T.Peer())) {
    out = {c->width, c->height, c->xhot, c->yhot};
    // width*height is computed in size_t, and the pixel data is copied before the image is freed.
    out.insert(out.end(), c->pixels, c->pixels + size_t(c->width) * c->height);
    XFree(c);
  }
  return out;
}

TEST_F(X11InputF, TheCoreCursorIsShownOverItsWindows) {
  HWND h = Shown();
  // A window of another program shows the font glyphs to compare with.
  Display* d = Peer();
  Window ref = XCreateSimpleWindow(d, DefaultRootWindow(d), 600, 100, 60, 60, 0, 0, 0);
  XMapWindow(d, ref);
  XSync(d, False);
  struct TCase {
    int Id;
    unsigned Glyph;
  } cases[] = {{IDC_IBEAM, XC_xterm}, {IDC_HAND, XC_hand2}, {IDC_ARROW, XC_left_ptr}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Id);
    Cursor glyph = XCreateFontCursor(d, c.Glyph);
    XDefineCursor(d, ref, glyph);
    // The reference image is read over the other client's window, which shows the X font glyph.
    auto want = CursorAt(*this, 630, 130);
    SetClassLongPtr(h, GCLP_HCURSOR, LONG_PTR(c.Id));
    // The class cursor was set just before this read, so the image shown over the core window must
    // equal the font glyph exactly, hot spot included.
    auto got = CursorAt(*this, 150 + c.Id % 7, 150);
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(got == want);
    XFreeCursor(d, glyph);
  }
  XDestroyWindow(d, ref);
  XSync(d, False);
}

TEST_F(X11InputF, LeavingTheWindowEndsMouseTracking) {
  HWND h = Shown();
  MoveTo(150, 150);
  ASSERT_TRUE(PumpUntil([&] { return !Find(h, WM_MOUSEMOVE).empty(); }));
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = h;
  // TME_LEAVE asks for one WM_MOUSELEAVE when the pointer leaves the window. It is requested only
  // after a WM_MOUSEMOVE proves the pointer is inside.
  ASSERT_TRUE(TrackMouseEvent(&t));
  MsgLog().clear();
  // The point (700,700) is outside the window's 100..300 by 100..250 rectangle.
  MoveTo(700, 700);  // the empty desktop
  bool left = PumpUntil([&] {
    for (auto& m : MsgLog())
      if (m.Wnd == h && m.Msg == WM_MOUSELEAVE) return true;
    return false;
  });
  EXPECT_TRUE(left);
}

}  // namespace
}  // namespace yx::x11test
