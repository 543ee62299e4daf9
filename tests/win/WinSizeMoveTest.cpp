// The move/size loop started from outside a press on the window itself (a
// system command sent or posted while the button is down), double clicks
// on the caption around the loop, and message pumps run by handlers inside
// the loop or inside a position change.
#include <gtest/gtest.h>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

class WinSizeMove : public WinTest {
 protected:
  // Retrieves and dispatches everything queued, as a handler calling the
  // application's message pump does.
  static void PumpAll() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
};

// A press on a window next to the form (its shadow) hands the drag to the
// form with a system command; the loop takes over with the button down and
// works the edge the command names.
TEST_F(WinSizeMove, CommandsFromAnotherWindowsPressDragTheNamedEdge) {
  struct Case {
    WPARAM Cmd;
    bool Post;
    TRect Expected;  // the form (100, 100, 400, 300) after the pointer went (+20, +15)
  };
  const Case cases[] = {
      {SC_SIZE + WMSZ_LEFT, true, TRect(120, 100, 400, 300)},
      {SC_SIZE + WMSZ_RIGHT, true, TRect(100, 100, 420, 300)},
      {SC_SIZE + WMSZ_TOP, true, TRect(100, 115, 400, 300)},
      {SC_SIZE + WMSZ_TOPLEFT, true, TRect(120, 115, 400, 300)},
      {SC_SIZE + WMSZ_TOPRIGHT, true, TRect(100, 115, 420, 300)},
      {SC_SIZE + WMSZ_BOTTOM, true, TRect(100, 100, 400, 315)},
      {SC_SIZE + WMSZ_BOTTOMLEFT, true, TRect(120, 100, 400, 315)},
      {SC_SIZE + WMSZ_BOTTOMRIGHT, true, TRect(100, 100, 420, 315)},
      {SC_MOVE | HTCAPTION, true, TRect(120, 115, 420, 315)},
      {0xF011, true, TRect(120, 115, 420, 315)},
      {SC_SIZE + WMSZ_BOTTOMLEFT, false, TRect(120, 100, 400, 315)},
      {SC_MOVE | HTCAPTION, false, TRect(120, 115, 420, 315)},
      // Not a direction: nothing happens.
      {SC_SIZE + 9, true, TRect(100, 100, 400, 300)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << k.Cmd << (k.Post ? " posted" : " sent"));
    HWND form = Make(WS_POPUP | WS_THICKFRAME, 100, 100, 300, 200);
    HWND shadow = Make(WS_POPUP, 90, 90, 320, 220, form, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    ShowWindow(form, SW_SHOW);
    ShowWindow(shadow, SW_SHOWNOACTIVATE);
    Desk().ProcessPending();
    Rec().Names = {{form, "f"}, {shadow, "s"}};
    Rec().Prefix = true;
    Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
      if (h == shadow && m == WM_LBUTTONDOWN) {
        ReleaseCapture();
        if (k.Post)
          PostMessage(form, WM_SYSCOMMAND, k.Cmd, 0);
        else
          SendMessage(form, WM_SYSCOMMAND, k.Cmd, 0);
      }
      return false;
    };
    Clear();
    Desk().Drag(TPoint(95, 95), TPoint(115, 110), 3);
    TRect r;
    GetWindowRect(form, &r);
    EXPECT_EQ(r, k.Expected);
    bool valid = k.Cmd != SC_SIZE + 9;
    Strings loop = Log({"f:ENTERSIZEMOVE", "f:EXITSIZEMOVE"});
    EXPECT_EQ(loop, valid ? (Strings{"f:ENTERSIZEMOVE", "f:EXITSIZEMOVE"}) : Strings());
    if ((k.Cmd & 0xFFF0) == SC_SIZE && valid) {
      Strings sizing = Log({"f:SIZING"});
      ASSERT_FALSE(sizing.empty());
      EXPECT_EQ(sizing.front(), "f:SIZING " + std::to_string(k.Cmd - SC_SIZE));
    }
    // The loop took the release; nobody else hears of it.
    if (valid) EXPECT_TRUE(Log({"s:LBUTTONUP", "f:LBUTTONUP"}).empty());
    EXPECT_EQ(GetCapture(), HWND(0));
    Rec().Handler = nullptr;
    DestroyWindow(shadow);
    DestroyWindow(form);
  }
}

// A loop started while the button is already up (the release came first)
// does nothing: there is nothing to drag.
TEST_F(WinSizeMove, ACommandAfterTheReleaseStartsNoLoop) {
  HWND form = Make(WS_POPUP, 100, 100, 300, 200);
  ShowWindow(form, SW_SHOW);
  Desk().Click(150, 150);
  Clear();
  PostMessage(form, WM_SYSCOMMAND, SC_SIZE + WMSZ_RIGHT, 0);
  Desk().ProcessPending();
  EXPECT_TRUE(Log({"ENTERSIZEMOVE"}).empty());
  EXPECT_EQ(GetCapture(), HWND(0));
}

// The first press on the caption runs the move loop; released without
// moving, the loop ends at once and the second press is a double click.
// A press that dragged the window is not half of one.
TEST_F(WinSizeMove, CaptionDoubleClicksSurviveTheMoveLoopUnlessItDragged) {
  struct Case {
    const char* Name;
    std::vector<TPoint> FirstPath;  // the pointer while the first press is down
    TPoint Second;                  // where the second press is
    bool Double;
  };
  const Case cases[] = {
      {"still", {}, TPoint(200, 110), true},
      {"one pixel, second press where the first was", {TPoint(201, 110)}, TPoint(200, 110), false},
      {"two pixels", {TPoint(202, 110)}, TPoint(202, 110), false},
      {"away and back", {TPoint(240, 130), TPoint(200, 110)}, TPoint(200, 110), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // No maximise box: the double click is only reported.
    HWND h = Make(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 300, 200);
    ShowWindow(h, SW_SHOW);
    Desk().ProcessPending();
    Desk().AdvanceTime(1000);
    Clear();
    Desk().BeginBatch();
    FeedMouseMove(TPoint(200, 110));
    FeedMouseButton(TPointerButton::Left, true, TPoint(200, 110));
    TPoint last(200, 110);
    for (TPoint p : k.FirstPath) {
      FeedMouseMove(p);
      last = p;
    }
    FeedMouseButton(TPointerButton::Left, false, last);
    FeedMouseMove(k.Second);
    FeedMouseButton(TPointerButton::Left, true, k.Second);
    FeedMouseButton(TPointerButton::Left, false, k.Second);
    Desk().EndBatch();
    Strings presses = Log({"NCLBUTTONDOWN", "NCLBUTTONDBLCLK"});
    ASSERT_EQ(presses.size(), 2u) << ::testing::PrintToString(presses);
    EXPECT_EQ(presses[0], "NCLBUTTONDOWN 2");
    EXPECT_EQ(presses[1], k.Double ? "NCLBUTTONDBLCLK 2" : "NCLBUTTONDOWN 2");
    EXPECT_EQ(Log({"ENTERSIZEMOVE"}).size(), k.Double ? 1u : 2u) << "a plain press runs a loop of its own";
    DestroyWindow(h);
  }
}

// A handler that pumps messages on WM_WINDOWPOSCHANGING inside the loop
// takes the release itself: the loop still ends there.
TEST_F(WinSizeMove, APumpInsideTheLoopThatTakesTheReleaseEndsTheDrag) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  int pumps = 0;
  Rec().Handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (w == h && m == WM_WINDOWPOSCHANGING) {
      ++pumps;
      PumpAll();
    }
    return false;
  };
  Clear();
  Desk().Drag(TPoint(200, 110), TPoint(260, 150), 2);
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(Log({"ENTERSIZEMOVE", "EXITSIZEMOVE"}), (Strings{"ENTERSIZEMOVE", "EXITSIZEMOVE"}));
  EXPECT_EQ(GetCapture(), HWND(0));
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(160, 140, 460, 340));
}

// Pumping messages inside WM_WINDOWPOSCHANGING: what the pump runs may
// move, restack, paint or even destroy the window; the outer change still
// completes (or gives up cleanly when the window is gone).
TEST_F(WinSizeMove, PumpingInsidePositionChangingIsSafe) {
  enum TPending { Nothing, MoveElsewhere, Minimise, Destroy };
  struct Case {
    const char* Name;
    TPending Pending;
    bool Minimising;  // the outer change is SW_MINIMIZE rather than a move
  };
  const Case cases[] = {
      {"move, nothing queued", Nothing, false},
      {"move, another move queued", MoveElsewhere, false},
      {"move, the window destroyed by what is queued", Destroy, false},
      {"minimise, a move queued", MoveElsewhere, true},
      {"minimise, another minimise queued", Minimise, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    HWND owned = Make(WS_POPUP, 120, 120, 40, 40, h);
    ShowWindow(h, SW_SHOW);
    ShowWindow(owned, SW_SHOWNA);
    Desk().ProcessPending();
    InvalidateRect(h, nullptr, TRUE);
    int depth = 0, maxDepth = 0;
    Rec().Handler = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT&) {
      if (w == h && m == WM_WINDOWPOSCHANGING) {
        maxDepth = std::max(maxDepth, ++depth);
        PumpAll();
        --depth;
      }
      if (w == h && m == WM_USER) {
        if (k.Pending == MoveElsewhere) SetWindowPos(h, 0, 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (k.Pending == Minimise) ShowWindow(h, SW_MINIMIZE);
        if (k.Pending == Destroy) DestroyWindow(h);
      }
      return false;
    };
    PostMessage(h, WM_USER, 0, 0);
    Clear();
    BOOL ok;
    if (k.Minimising)
      ok = SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0) == 0;
    else
      ok = SetWindowPos(h, 0, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(maxDepth, 1);
    EXPECT_EQ(Log({"USER"}).size(), 1u) << "the pump ran what was queued";
    if (k.Pending == Destroy) {
      EXPECT_FALSE(ok);
      EXPECT_FALSE(IsWindow(h));
      Rec().Handler = nullptr;
      DestroyWindow(owned);
      continue;
    }
    EXPECT_TRUE(ok);
    TRect r;
    GetWindowRect(h, &r);
    if (k.Minimising) {
      EXPECT_TRUE(IsIconic(h));
      EXPECT_FALSE(IsWindowVisible(owned)) << "the owned window hid with its owner";
      WINDOWPLACEMENT wp;
      GetWindowPlacement(h, &wp);
      // The queued move ran while the window was already minimised: it
      // moved the minimised window, not the place it comes back to.
      EXPECT_EQ(wp.rcNormalPosition, TRect(100, 100, 400, 300));
      EXPECT_EQ(Log({"SIZE"}).back(), "SIZE 1 0x0");
    } else {
      // The outer change is the last word.
      EXPECT_EQ(r, TRect(200, 150, 500, 350));
      EXPECT_EQ(Log({"MOVE"}).back(), "MOVE 204,177");
    }
    Rec().Handler = nullptr;
    DestroyWindow(h);
  }
}

}  // namespace
}  // namespace yx::wintest
