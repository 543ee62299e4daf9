// Input routing: hit testing, double clicks, capture, click-through, the
// move/size loop, keyboard and translation, focus, tracking, clipboard.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/SysUtils.h"
#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

class WinInput : public WinTest {};

// A second press becomes LBUTTONDBLCLK only for the YxRec class, with no gap and at the same
// point. A 600 ms gap, a 3-pixel shift, or the YxRecNoDbl class each leave it as a plain
// LBUTTONDOWN.
TEST_F(WinInput, DoubleClicksFollowClassStyleTimeAndDistance) {
  struct Case {
    const char16_t* Cls;
    uint64_t Gap;
    int Dx;
    Strings Expected;
  };
  const Case cases[] = {
      {u"YxRec", 0, 0, {"LBUTTONDOWN 10,10", "LBUTTONUP 10,10", "LBUTTONDBLCLK 10,10", "LBUTTONUP 10,10"}},
      {u"YxRec", 600, 0, {"LBUTTONDOWN 10,10", "LBUTTONUP 10,10", "LBUTTONDOWN 10,10", "LBUTTONUP 10,10"}},
      {u"YxRec", 0, 3, {"LBUTTONDOWN 10,10", "LBUTTONUP 10,10", "LBUTTONDOWN 13,10", "LBUTTONUP 13,10"}},
      {u"YxRecNoDbl", 0, 0, {"LBUTTONDOWN 10,10", "LBUTTONUP 10,10", "LBUTTONDOWN 10,10", "LBUTTONUP 10,10"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.Expected));
    HWND h = Make(WS_POPUP, 0, 0, 100, 100, 0, 0, k.Cls);
    ShowWindow(h, SW_SHOW);
    // Advancing a full second keeps the first click from pairing with any earlier click.
    Desk().AdvanceTime(1000);
    Clear();
    Desk().Click(10, 10);
    Desk().AdvanceTime(k.Gap);
    Desk().Click(10 + k.Dx, 10);
    EXPECT_EQ(Log({"LBUTTONDOWN", "LBUTTONUP", "LBUTTONDBLCLK"}), k.Expected);
    DestroyWindow(h);
  }
}

// The caption hit code is 2. The third click starts a new pair instead of making a second double
// click, and caption double clicks arrive even for YxRecNoDbl.
TEST_F(WinInput, ThirdClickStartsANewPairAndCaptionDoubleClicksAlwaysCount) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, u"YxRecNoDbl");
  ShowWindow(h, SW_SHOW);
  Desk().AdvanceTime(1000);
  // Claiming NCLBUTTONDOWN keeps default handling from starting the move loop on the caption.
  Rec().Handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_NCLBUTTONDOWN; };  // no move loop
  Clear();
  Desk().Click(100, 10);
  Desk().Click(100, 10);
  Desk().Click(100, 10);
  EXPECT_EQ(Log({"NCLBUTTONDOWN", "NCLBUTTONDBLCLK"}),
            (Strings{"NCLBUTTONDOWN 2", "NCLBUTTONDBLCLK 2", "NCLBUTTONDOWN 2"}));
}

TEST_F(WinInput, DoubleClickOnTheCaptionMaximisesAndRestores) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Desk().AdvanceTime(1000);
  // A double click on the caption at y=110 maximises the window. Once maximised, its caption is at
  // the top of the screen, so y=10 restores it to its original rectangle.
  Desk().DoubleClick(200, 110);
  EXPECT_TRUE(IsZoomed(h));
  // The pause stops the second double click from counting as a third click of the first.
  Desk().AdvanceTime(1000);
  Desk().DoubleClick(200, 10);
  EXPECT_FALSE(IsZoomed(h));
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(100, 100, 400, 300));
}

TEST_F(WinInput, CaptionDragRunsTheMoveLoopWithItsMessages) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  SetTimer(h, 3332, 50, nullptr);
  Clear();
  // Two steps of (30,20) move the window from 100,100 to 130,120 and then to 160,140. MOVE reports
  // the client origin, which sits 4 pixels right and 27 down (134,147). SC_MOVE+HTCAPTION is
  // 0xF012. The button release is consumed by the loop, which is why no NCLBUTTONUP or LBUTTONUP
  // appears.
  Desk().Drag(TPoint(200, 110), TPoint(260, 150), 2);
  Strings log = Log({"NCLBUTTONDOWN", "SYSCOMMAND", "ENTERSIZEMOVE", "GETMINMAXINFO", "MOVING", "WINDOWPOSCHANGING",
                     "WINDOWPOSCHANGED", "MOVE", "CAPTURECHANGED", "EXITSIZEMOVE", "NCLBUTTONUP", "LBUTTONUP"});
  EXPECT_EQ(log, (Strings{"NCLBUTTONDOWN 2", "SYSCOMMAND 0xF012", "ENTERSIZEMOVE", "GETMINMAXINFO", "MOVING",
                          "WINDOWPOSCHANGING flags=0x15 130,120,300x200",
                          "WINDOWPOSCHANGED flags=0x815 130,120,300x200", "MOVE 134,147", "MOVING",
                          "WINDOWPOSCHANGING flags=0x15 160,140,300x200",
                          "WINDOWPOSCHANGED flags=0x815 160,140,300x200", "MOVE 164,167", "CAPTURECHANGED",
                          "EXITSIZEMOVE"}));
  EXPECT_EQ(GetCapture(), HWND(0));
  // Timers keep firing inside the loop while it waits for the pointer; a
  // test feeds the release when it has seen enough.
  Clear();
  // Called while the loop waits for the pointer. Until three TIMER messages are logged it returns
  // false; then it feeds the release and returns true.
  Desk().OnIdle = [&] {
    if (Log({"TIMER"}).size() < 3) return false;
    FeedMouseButton(TPointerButton::Left, false, TPoint(250, 150));
    return true;
  };
  // The move and the press are queued together, so the press starts the loop within EndBatch.
  Desk().BeginBatch();
  FeedMouseMove(TPoint(250, 150));
  FeedMouseButton(TPointerButton::Left, true, TPoint(250, 150));
  Desk().EndBatch();
  EXPECT_EQ(Log({"ENTERSIZEMOVE", "TIMER", "EXITSIZEMOVE"}),
            (Strings{"ENTERSIZEMOVE", "TIMER 3332", "TIMER 3332", "TIMER 3332", "EXITSIZEMOVE"}));
  // Without a timer, a loop waiting for input that never comes ends.
  KillTimer(h, 3332);
  Desk().OnIdle = nullptr;
  Desk().AdvanceTime(1000);  // not a double click
  Clear();
  Desk().BeginBatch();
  FeedMouseButton(TPointerButton::Left, true, TPoint(250, 150));
  Desk().EndBatch();
  EXPECT_EQ(Log({"ENTERSIZEMOVE", "EXITSIZEMOVE"}), (Strings{"ENTERSIZEMOVE", "EXITSIZEMOVE"}));
  // Releases the button that was left down, so the pointer state is not left pressed.
  FeedMouseButton(TPointerButton::Left, false, TPoint(250, 150));
  Desk().ProcessPending();
}

TEST_F(WinInput, OutlineDraggingMovesOnceAtTheEnd) {
  // Turning off full-window dragging makes each step send MOVING and record an outline, but the
  // window itself moves only once, to the final 160,140.
  SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  Clear();
  Desk().Drag(TPoint(200, 110), TPoint(260, 150), 3);
  EXPECT_EQ(Log({"MOVING"}).size(), 3u);
  EXPECT_EQ(Log({"WINDOWPOSCHANGED"}), Strings{"WINDOWPOSCHANGED flags=0x815 160,140,300x200"});
  EXPECT_EQ(Desk().OutlineHistory().size(), 3u);
  EXPECT_EQ(Desk().OutlineHistory().back(), TRect(160, 140, 460, 340));
}

TEST_F(WinInput, BorderDragSizesWithinTheTrackingLimits) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  Clear();
  // The right border, then far to the left: clamped at the minimum width.
  Desk().Drag(TPoint(398, 200), TPoint(448, 230), 1);
  Strings log = Log({"SYSCOMMAND", "SIZING", "NCCALCSIZE", "SIZE"});
  EXPECT_EQ(log, (Strings{"SYSCOMMAND 0xF002", "SIZING 2", "NCCALCSIZE", "SIZE 0 342x169"}));
  Desk().Drag(TPoint(448, 200), TPoint(0, 200), 1);
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(100, 100, 100 + GetSystemMetrics(SM_CXMINTRACK), 300));
  // The bottom-left corner moves two edges.
  Desk().Drag(TPoint(101, 298), TPoint(91, 318), 1);
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(90, 100, 100 + GetSystemMetrics(SM_CXMINTRACK), 320));
}

TEST_F(WinInput, SysCommandPostedWhileTheButtonIsDownStartsTheLoop) {
  HWND form = Make(WS_POPUP, 100, 100, 300, 200);
  HWND shadow = Make(WS_POPUP, 90, 90, 320, 220, form, WS_EX_NOACTIVATE);
  ShowWindow(form, SW_SHOW);
  ShowWindow(shadow, SW_SHOWNOACTIVATE);
  // Places the shadow below the form. (405,200) then lies outside the form but inside the shadow,
  // so the press reaches the shadow.
  SetWindowPos(shadow, form, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The shadow releases capture and posts a right-edge size command to the form. Because the
  // button is still down when that command is retrieved, the loop follows the 20-pixel move,
  // taking the right edge from 400 to 420.
  Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (h == shadow && m == WM_LBUTTONDOWN) {
      ReleaseCapture();
      PostMessage(form, WM_SYSCOMMAND, SC_SIZE + WMSZ_RIGHT, 0);
    }
    return false;
  };
  Desk().BeginBatch();
  FeedMouseMove(TPoint(405, 200));
  FeedMouseButton(TPointerButton::Left, true, TPoint(405, 200));
  FeedMouseMove(TPoint(425, 200));
  FeedMouseButton(TPointerButton::Left, false, TPoint(425, 200));
  Desk().EndBatch();
  TRect r;
  GetWindowRect(form, &r);
  EXPECT_EQ(r, TRect(100, 100, 420, 300));
}

TEST_F(WinInput, CaptureRoutesEverythingToTheCapturingWindow) {
  HWND a = Make(WS_POPUP, 0, 0, 100, 100), b = Make(WS_POPUP, 200, 0, 100, 100);
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  Rec().Names = {{a, "a"}, {b, "b"}};
  Rec().Prefix = true;
  // SetCapture returns the previous capture, which here is none.
  EXPECT_EQ(SetCapture(a), HWND(0));
  Clear();
  // While a holds capture, the click over b goes to a, in a's client coordinates. The backend's
  // pointer grab follows.
  Desk().MouseMove(250, 50);
  Desk().Click(250, 50);
  EXPECT_EQ(Log({"a:MOUSEMOVE", "a:LBUTTONDOWN", "a:LBUTTONUP", "b:LBUTTONDOWN"}),
            (Strings{"a:LBUTTONDOWN 250,50", "a:LBUTTONUP 250,50"}));
  EXPECT_EQ(Desk().PointerGrab(), a);
  Clear();
  SetCapture(b);
  EXPECT_EQ(Log({"a:CAPTURECHANGED"}), Strings{"a:CAPTURECHANGED"});
  ReleaseCapture();
  EXPECT_EQ(Log({"b:CAPTURECHANGED"}), Strings{"b:CAPTURECHANGED"});
  EXPECT_EQ(Desk().PointerGrab(), HWND(0));
}

TEST_F(WinInput, ClickThroughLayeredPixelsTransparentWindowsAndHitCodes) {
  HWND below = Make(WS_POPUP, 0, 0, 200, 200);
  ShowWindow(below, SW_SHOW);
  // A layered window with a transparent left half.
  HWND layered = Make(WS_POPUP, 0, 0, 200, 200, 0, WS_EX_LAYERED);
  ShowWindow(layered, SW_SHOWNA);
  TBitmap32 pic(200, 200);
  // Only the right half is filled with an opaque colour. Hit testing at x=50 passes through to
  // below, and x=150 hits the layered window.
  pic.FillRect(100, 0, 200, 200, 0xFF00FF00u);
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateBitmap32(200, 200, &bits);
  // 32-bit pixels: 200*200*4 bytes. The blend uses per-pixel alpha with a constant alpha of 255.
  std::memcpy(bits, pic.Bits(), 200 * 200 * 4);
  SelectObject(mem, bmp);
  TPoint src(0, 0);
  TSize size(200, 200);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, &size, mem, &src, 0, &bf, ULW_ALPHA));
  EXPECT_EQ(WindowFromPoint(TPoint(50, 50)), below);
  EXPECT_EQ(WindowFromPoint(TPoint(150, 50)), layered);
  // WS_EX_TRANSPARENT makes even the opaque half click through.
  SetWindowLongPtr(layered, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  EXPECT_EQ(WindowFromPoint(TPoint(150, 50)), below);
  SetWindowLongPtr(layered, GWL_EXSTYLE, 0);
  // HTTRANSPARENT passes the mouse to the window below.
  Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (h == layered && m == WM_NCHITTEST) {
      r = HTTRANSPARENT;
      return true;
    }
    return false;
  };
  EXPECT_EQ(WindowFromPoint(TPoint(150, 50)), below);
  // A window region excludes the points outside it.
  Rec().Handler = nullptr;
  SetWindowRgn(layered, CreateRectRgn(0, 0, 10, 10), TRUE);
  EXPECT_EQ(WindowFromPoint(TPoint(150, 50)), below);
  EXPECT_EQ(WindowFromPoint(TPoint(5, 5)), layered);
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST_F(WinInput, KeyboardMessagesTranslationAndKeyState) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(h, SW_SHOW);
  Clear();
  // 'a' is VK 65 with CHAR 'a'. '!' needs Shift (16) around '1' (49), and the keys are released in
  // reverse order.
  Desk().TypeText(u"a!");
  EXPECT_EQ(Log({"KEYDOWN", "CHAR", "KEYUP"}), (Strings{"KEYDOWN 65", "CHAR 'a'", "KEYUP 65", "KEYDOWN 16",
                                                       "KEYDOWN 49", "CHAR '!'", "KEYUP 49", "KEYUP 16"}));
  Clear();
  Desk().TypeText(u"中");
  EXPECT_EQ(Log({"CHAR"}), Strings{"CHAR 20013"}) << "characters without a key come as packets";
  Desk().KeyDown(VK_CONTROL);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  Clear();
  // With Ctrl held, 'C' yields control character 3.
  Desk().KeyPress('C');
  EXPECT_EQ(Log({"CHAR"}), Strings{"CHAR 3"}) << "Ctrl+C is the control character";
  Desk().KeyUp(VK_CONTROL);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  Desk().KeyPress(VK_CAPITAL);
  // The low bit of the Caps Lock state is the toggle; it turns 'B' into an uppercase CHAR, and the
  // second press turns it off again.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "toggled";
  Clear();
  Desk().KeyPress('B');
  EXPECT_EQ(Log({"CHAR"}), Strings{"CHAR 'B'"});
  Desk().KeyPress(VK_CAPITAL);
  // Alt makes system keys; Alt+F4 closes the window.
  Clear();
  Desk().BeginBatch();
  FeedKey(VK_MENU, true);
  FeedKey('X', true);
  FeedKey('X', false);
  FeedKey(VK_F4, true);
  FeedKey(VK_F4, false);
  FeedKey(VK_MENU, false);
  Desk().EndBatch();
  // With Alt down, every key arrives as SYSKEYDOWN and X gives SYSCHAR 'x'. F4 (115) becomes
  // SC_CLOSE (0xF060), then CLOSE, which destroys the window.
  EXPECT_EQ(Log({"SYSKEYDOWN", "SYSCHAR", "SYSCOMMAND", "CLOSE"}),
            (Strings{"SYSKEYDOWN 18", "SYSKEYDOWN 88", "SYSCHAR 'x'", "SYSKEYDOWN 115", "SYSCOMMAND 0xF060", "CLOSE"}));
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(WinInput, FocusMovesWithKillAndSetAndFollowsActivation) {
  HWND top = Make(WS_POPUP, 0, 0, 200, 200);
  HWND e1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
  HWND e2 = Make(WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, top);
  ShowWindow(top, SW_SHOW);
  Rec().Names = {{top, "t"}, {e1, "e1"}, {e2, "e2"}};
  Rec().Prefix = true;
  Clear();
  // SetFocus returns the previous focus; top already had the focus from being shown. Each change
  // sends KILLFOCUS to the old window before SETFOCUS to the new one.
  EXPECT_EQ(SetFocus(e1), top);
  EXPECT_EQ(SetFocus(e2), e1);
  EXPECT_EQ(Log({"t:KILLFOCUS", "e1:SETFOCUS", "e1:KILLFOCUS", "e2:SETFOCUS"}),
            (Strings{"t:KILLFOCUS", "e1:SETFOCUS", "e1:KILLFOCUS", "e2:SETFOCUS"}));
  // Disabling the focused window takes the focus away.
  EnableWindow(e2, FALSE);
  EXPECT_EQ(GetFocus(), HWND(0));
  // Keys go to the focus window, or the active window as system keys.
  Clear();
  // With no focus, the key goes to the active window top as SYSKEYDOWN.
  Desk().KeyPress('A');
  EXPECT_EQ(Log({"t:SYSKEYDOWN", "t:KEYDOWN"}), Strings{"t:SYSKEYDOWN 65"});
  SetFocus(e1);
  DestroyWindow(e1);
  EXPECT_EQ(GetFocus(), HWND(0));
}

TEST_F(WinInput, MouseLeaveAndHoverTracking) {
  HWND a = Make(WS_POPUP, 0, 0, 100, 100), b = Make(WS_POPUP, 200, 0, 100, 100);
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  Desk().MouseMove(50, 50);
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE | TME_HOVER;
  t.hwndTrack = a;
  t.dwHoverTime = 100;
  ASSERT_TRUE(TrackMouseEvent(&t));
  Rec().Names = {{a, "a"}};
  Clear();
  // The hover fires only once the full 100 ms have passed: nothing at 99, then once at 100.
  Desk().AdvanceTime(99);
  EXPECT_TRUE(Log({"MOUSEHOVER"}).empty());
  Desk().AdvanceTime(1);
  EXPECT_EQ(Log({"MOUSEHOVER"}), Strings{"MOUSEHOVER"});
  Desk().MouseMove(60, 50);
  EXPECT_TRUE(Log({"MOUSELEAVE"}).empty());
  Desk().MouseMove(250, 50);
  EXPECT_EQ(Log({"MOUSELEAVE"}), Strings{"MOUSELEAVE"});
  // The log is not cleared here, so the count of 1 is the earlier leave; re-entering and leaving
  // again adds nothing, because tracking ended with that leave.
  Desk().MouseMove(50, 50);
  Desk().MouseMove(250, 50);
  EXPECT_EQ(Log({"MOUSELEAVE"}).size(), 1u) << "tracking ends with the leave";
  // Leaving onto the bare desktop (no window gets the move) still reports.
  Desk().MouseMove(50, 50);
  TrackMouseEvent(&t);
  Clear();
  Desk().MouseMove(1500, 900);
  EXPECT_EQ(Log({"MOUSELEAVE"}), Strings{"MOUSELEAVE"});
  // Tracking a window the mouse is not over leaves at once.
  Clear();
  // The pointer is still at (1500,900), outside a, so the leave arrives once pending messages are
  // processed.
  TrackMouseEvent(&t);
  Desk().ProcessPending();
  EXPECT_EQ(Log({"MOUSELEAVE"}), Strings{"MOUSELEAVE"});
}

TEST_F(WinInput, WheelGoesToTheFocusWindowAndBubblesToParents) {
  HWND top = Make(WS_POPUP, 0, 0, 200, 200);
  HWND kid = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
  ShowWindow(top, SW_SHOW);
  SetFocus(kid);
  Rec().Names = {{top, "t"}, {kid, "k"}};
  Rec().Prefix = true;
  Clear();
  // (150,150) is over top but outside kid. The wheel still goes to the focus kid first and then on
  // to top.
  Desk().Wheel(-120, 150, 150);
  EXPECT_EQ(Log({"k:MOUSEWHEEL", "t:MOUSEWHEEL"}), (Strings{"k:MOUSEWHEEL", "t:MOUSEWHEEL"}));
}

TEST_F(WinInput, CursorComesFromTheHitCode) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Rec().Ignored.clear();
  // Points on the left border, top border, top-left corner, top-right corner, client area and
  // caption of the window at (100,100)-(400,300). The backend shows the same cursor that GetCursor
  // returns.
  const std::pair<TPoint, uintptr_t> cases[] = {
      {TPoint(101, 200), IDC_SIZEWE}, {TPoint(250, 101), IDC_SIZENS}, {TPoint(101, 101), IDC_SIZENWSE},
      {TPoint(398, 101), IDC_SIZENESW}, {TPoint(200, 200), IDC_ARROW}, {TPoint(200, 110), IDC_ARROW}};
  for (auto& c : cases) {
    Desk().MouseMove(c.first.X, c.first.Y);
    EXPECT_EQ(GetCursor(), c.second) << c.first.X << "," << c.first.Y;
    EXPECT_EQ(Desk().ShownCursor(), c.second);
  }
}

TEST_F(WinInput, ClipboardTextAndDroppedFiles) {
  EXPECT_TRUE(SetClipboardText(u"héllo"));
  String t;
  EXPECT_TRUE(GetClipboardText(t));
  EXPECT_EQ(t, u"héllo");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  // The 8-bit form is UTF-8, so é becomes the bytes C3 A9.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "8-bit text is synthesised";
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0)) << "only one opener at a time";
  auto* a = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(a, "h\xC3\xA9llo");
  // Emptying removes the text, so after the drop data is set only CF_HDROP is available.
  EmptyClipboard();
  HGLOBAL drop = MakeDropFiles({u"/tmp/a.png", u"/tmp/b c.svg"}, TPoint(3, 4));
  SetClipboardData(CF_HDROP, drop);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE d = GetClipboardData(CF_HDROP);
  // Index 0xFFFFFFFF asks for the file count. A real index returns the name's length without its
  // terminator: 12 for "/tmp/b c.svg". A 5-unit buffer keeps 4 characters plus the terminator.
  EXPECT_EQ(DragQueryFile(d, 0xFFFFFFFF, nullptr, 0), 2u);
  char16_t buf[64];
  EXPECT_EQ(DragQueryFile(d, 1, buf, 64), 12u);
  EXPECT_EQ(String(buf), u"/tmp/b c.svg");
  EXPECT_EQ(DragQueryFile(d, 0, buf, 5), 4u) << "truncated to the buffer";
  TPoint p;
  DragQueryPoint(d, &p);
  EXPECT_EQ(p, TPoint(3, 4));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
  // A damaged block does not crash the reader.
  HGLOBAL bad = GlobalAlloc(GHND, 6);
  EXPECT_EQ(DragQueryFile(bad, 0xFFFFFFFF, nullptr, 0), 0u);
  GlobalFree(bad);
}

TEST_F(WinInput, CaretBlinksOnTheVirtualClock) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(h, SW_SHOW);
  // A caret 2 wide and 12 tall at (10,10). Each blink interval of virtual time toggles it. Once
  // hidden, it stays off.
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 12));
  SetCaretPos(10, 10);
  TBitmap32 before, on, off;
  Desk().CaptureScreen(before);
  ShowCaret(h);
  Desk().CaptureScreen(on);
  EXPECT_NE(on.Pixel(10, 10), before.Pixel(10, 10)) << "the caret inverts the pixels under it";
  Desk().AdvanceTime(GetCaretBlinkTime());
  Desk().CaptureScreen(off);
  EXPECT_EQ(off.Pixel(10, 10), before.Pixel(10, 10));
  HideCaret(h);
  Desk().AdvanceTime(GetCaretBlinkTime());
  Desk().CaptureScreen(off);
  EXPECT_EQ(off.Pixel(10, 10), before.Pixel(10, 10));
  EXPECT_TRUE(DestroyCaret());
}

}  // namespace
}  // namespace yx::wintest

namespace yx {
namespace {

// Typed characters map back to the key (and Shift) that makes them; the
// punctuation keys live after the keypad in the key table.
TEST(KeyTranslation, VkKeyScanFindsEveryUsLayoutCharacter) {
  // The low byte of the expected value is the virtual key, 0x100 marks Shift, and -1 means no key
  // on the layout makes the character. For example, '%' is Shift+'5'.
  struct TCase {
    char16_t Ch;
    SHORT Expected;
  } cases[] = {
      {u'a', 'A'}, {u'Q', 0x100 | 'Q'}, {u'5', '5'}, {u'%', 0x100 | '5'}, {u';', VK_OEM_1},
      {u':', 0x100 | VK_OEM_1}, {u'=', VK_OEM_PLUS}, {u',', VK_OEM_COMMA}, {u'<', 0x100 | VK_OEM_COMMA},
      {u'-', VK_OEM_MINUS}, {u'.', VK_OEM_PERIOD}, {u'/', VK_OEM_2}, {u'?', 0x100 | VK_OEM_2},
      {u'`', VK_OEM_3}, {u'[', VK_OEM_4}, {u'\\', VK_OEM_5}, {u']', VK_OEM_6}, {u'\'', VK_OEM_7},
      {u'"', 0x100 | VK_OEM_7}, {u'*', 0x100 | '8'}, {u'+', 0x100 | VK_OEM_PLUS}, {u' ', VK_SPACE},
      {u'\r', VK_RETURN}, {u'\u00E9', -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(VkKeyScan(c.Ch), c.Expected) << char(c.Ch);
}

}  // namespace
}  // namespace yx
