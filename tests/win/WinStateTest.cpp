// Showing, activation, minimising, maximising and restoring, z-order, the
// WINDOWPOS flag patterns, placement and deferred positioning.
#include <gtest/gtest.h>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;
// The minimise tests mask a WINDOWPOSCHANGING's flags and compare the result with the whole mask,
// so a show that sets only some of these bits does not count as the minimise pattern.
constexpr UINT kMinimiseMask = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS;  // $170
// All five bits must be set in a hide's WINDOWPOSCHANGING; the masked comparison ignores any
// further bits.
constexpr UINT kHideMask = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;  // $97

// Adds nothing to WinTest; it only gives these tests their own suite name.
class WinState : public WinTest {};

TEST_F(WinState, FirstShowPaintsFrameAndBackgroundThenActivatesBeforeChanged) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  Clear();
  // ShowWindow returns whether the window was visible before, and a window made without WS_VISIBLE
  // starts hidden.
  EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  // PAINT is in the filter but missing from the nine expected entries, because the synchronous
  // part of the show sends no WM_PAINT; a stray one would fail the size check.
  Strings log = Log({"SHOWWINDOW", "WINDOWPOSCHANGING", "WINDOWPOSCHANGED", "NCPAINT", "ERASEBKGND", "ACTIVATEAPP",
                     "NCACTIVATE", "ACTIVATE", "SETFOCUS", "PAINT"});
  ASSERT_EQ(log.size(), 9u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "SHOWWINDOW 1");
  // With position 0, rfind only matches at the start, so this checks the entry's name whatever
  // flags and rectangle follow it.
  EXPECT_EQ(log[1].rfind("WINDOWPOSCHANGING", 0), 0u);
  EXPECT_NE(FlagsOf(log[1]) & kMinimiseMask, kMinimiseMask) << "an ordinary show must not look like minimising";
  // From the third entry on, the order is exact: frame and background paint, then activation and
  // focus, and only after those WINDOWPOSCHANGED with the 100,100,300x200 rectangle.
  EXPECT_EQ(Strings(log.begin() + 2, log.end()),
            (Strings{"NCPAINT", "ERASEBKGND", "ACTIVATEAPP 1", "NCACTIVATE 1", "ACTIVATE 1", "SETFOCUS",
                     "WINDOWPOSCHANGED flags=0x1843 100,100,300x200"}));
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  // WM_PAINT comes from the queue, later.
  Clear();
  // ProcessPending delivers the queued WM_PAINT once; a second pass finds nothing because that
  // paint validated the window.
  Desk().ProcessPending();
  EXPECT_EQ(Log({"PAINT"}), Strings{"PAINT"});
  Clear();
  Desk().ProcessPending();
  EXPECT_TRUE(Log({"PAINT"}).empty()) << "painted once, validated";
}

TEST_F(WinState, ShowWindowCommandsAndTheirFlagPatterns) {
  // One ShowWindow command and what it must leave behind: whether the window became active, and
  // whether it ended minimised or maximised.
  struct Case {
    int Cmd;
    bool Activates;
    bool Minimised, Maximised;
  };
  const Case cases[] = {
      {SW_SHOW, true, false, false},        {SW_SHOWNA, false, false, false},
      {SW_SHOWNOACTIVATE, false, false, false}, {SW_MAXIMIZE, true, false, true},
      {SW_SHOWMINNOACTIVE, false, true, false}, {SW_MINIMIZE, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Cmd);
    // A shown, active window exists before each command, so a command that does not activate
    // leaves that window active and GetActiveWindow tells the cases apart.
    HWND other = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    ShowWindow(other, SW_SHOW);
    HWND h = Make(WS_OVERLAPPEDWINDOW, 50, 50, 300, 200);
    Clear();
    ShowWindow(h, k.Cmd);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow() == h, k.Activates);
    EXPECT_EQ(bool(IsIconic(h)), k.Minimised);
    EXPECT_EQ(bool(IsZoomed(h)), k.Maximised);
    Strings ch = Log({"WINDOWPOSCHANGING"});
    ASSERT_FALSE(ch.empty());
    // Only the first WINDOWPOSCHANGING is checked. It must have every minimise bit exactly for the
    // minimising commands, SW_SHOWMINNOACTIVE and SW_MINIMIZE.
    bool minimisePattern = (FlagsOf(ch.front()) & kMinimiseMask) == kMinimiseMask;
    EXPECT_EQ(minimisePattern, k.Minimised) << ch.front();
    // Both windows are destroyed in each round, so every case starts from a fresh pair.
    DestroyWindow(h);
    DestroyWindow(other);
  }
}

TEST_F(WinState, MinimiseRestoreSequenceHidesAndReshowsOwnedWindows) {
  HWND form = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  HWND owned = Make(WS_POPUP, 120, 120, 50, 50, form);
  ShowWindow(form, SW_SHOW);
  ShowWindow(owned, SW_SHOWNA);
  // Naming both windows limits the log to them, and Prefix puts "f:" or "o:" on each entry so the
  // filter can tell the form's messages from the owned window's.
  Rec().Names = {{form, "f"}, {owned, "o"}};
  Rec().Prefix = true;
  Clear();
  SendMessage(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Strings log = Log({"f:WINDOWPOSCHANGING", "f:WINDOWPOSCHANGED", "f:MOVE", "f:SIZE", "f:NCACTIVATE", "f:ACTIVATE",
                     "o:SHOWWINDOW", "o:WINDOWPOSCHANGING"});
  ASSERT_EQ(log.size(), 8u) << ::testing::PrintToString(log);
  EXPECT_EQ((FlagsOf(log[0]) & kMinimiseMask), kMinimiseMask) << log[0];
  // The minimised form is parked at -32000,-32000 and gets SIZE_MINIMIZED (1) with a 0x0 client.
  // It then loses activation, and only after that is its owned popup hidden.
  EXPECT_EQ(log[2], "f:MOVE -32000,-32000");
  EXPECT_EQ(log[3], "f:SIZE 1 0x0");
  EXPECT_EQ(log[4], "f:NCACTIVATE 0");
  EXPECT_EQ(log[5], "f:ACTIVATE 65536") << "WA_INACTIVE with the minimised flag";
  EXPECT_EQ(log[6], "o:SHOWWINDOW 0");
  EXPECT_TRUE(FlagsOf(log[7]) & SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(owned));
  EXPECT_TRUE(IsIconic(form));
  WINDOWPLACEMENT wp;
  GetWindowPlacement(form, &wp);
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMINIMIZED));
  // The normal position keeps the 300x200 window made at 100,100, i.e. 100,100,400,300, while the
  // window is minimised.
  EXPECT_EQ(wp.rcNormalPosition, TRect(100, 100, 400, 300));

  Clear();
  SendMessage(form, WM_SYSCOMMAND, SC_RESTORE, 0);
  log = Log({"f:WINDOWPOSCHANGING", "f:NCCALCSIZE", "f:WINDOWPOSCHANGED", "f:SIZE", "f:ACTIVATE", "o:SHOWWINDOW"});
  // ASSERT_GE allows further entries; only the first two and the last are fixed: a
  // WINDOWPOSCHANGING without the minimise pattern, a fresh NCCALCSIZE, and finally the owned
  // popup shown again.
  ASSERT_GE(log.size(), 6u) << ::testing::PrintToString(log);
  EXPECT_NE(FlagsOf(log[0]) & kMinimiseMask, kMinimiseMask);
  EXPECT_EQ(log[1], "f:NCCALCSIZE");
  EXPECT_EQ(log.back(), "o:SHOWWINDOW 1");
  EXPECT_TRUE(IsWindowVisible(owned));
  TRect r;
  GetWindowRect(form, &r);
  EXPECT_EQ(r, TRect(100, 100, 400, 300));
  EXPECT_EQ(GetActiveWindow(), form);
}

TEST_F(WinState, MaximiseUsesMinMaxInfoRelativeToTheMonitor) {
  TMonitorDesc second;
  second.Bounds = TRect(1920, 0, 1920 + 1280, 1024);
  second.WorkArea = TRect(1920, 0, 1920 + 1280, 1000);
  // The second monitor lies to the right of the default one, and its work area is 24 pixels
  // shorter than its bounds.
  Desk().SetMonitors({THeadlessDesktop::DefaultMonitor(), second});
  // Default pre-fill: the work area plus the frame on every side.
  HWND a = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(a, SW_MAXIMIZE);
  TRect r;
  GetWindowRect(a, &r);
  // The frame is 4 pixels, so -4,-4 to 1924,1044 is a 0,0 to 1920,1040 work area grown by 4 on
  // each side.
  EXPECT_EQ(r, TRect(-4, -4, 1924, 1044));
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_TRUE(GetWindowLongPtr(a, GWL_STYLE) & WS_MAXIMIZE);
  // A window that writes (0, 0) and a size: positions are relative to the
  // monitor it maximises on.
  HWND b = Make(WS_POPUP, 2000, 100, 300, 200);
  // The handler edits the MINMAXINFO in place and returns false, so the message still goes on to
  // DefWindowProc.
  Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (h == b && m == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      mmi->ptMaxPosition = TPoint(0, 0);
      mmi->ptMaxSize = TPoint(1280, 999);
    }
    return false;
  };
  ShowWindow(b, SW_MAXIMIZE);
  GetWindowRect(b, &r);
  // ptMaxPosition 0,0 counts from the monitor that b maximises on, which starts at 1920,0, so with
  // the 1280x999 size the result is 1920,0 to 3200,999.
  EXPECT_EQ(r, TRect(1920, 0, 3200, 999));
  // Height + 1 on a maximised window keeps it maximised.
  SetWindowPos(b, 0, 0, 0, 1280, 1000, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(IsZoomed(b));
  GetWindowRect(b, &r);
  EXPECT_EQ(r.Height(), 1000);
  ShowWindow(b, SW_RESTORE);
  GetWindowRect(b, &r);
  // Restoring returns b to the rectangle it was made with, 300x200 at 2000,100, which lies on the
  // second monitor.
  EXPECT_EQ(r, TRect(2000, 100, 2300, 300));
  EXPECT_EQ(MonitorFromWindow(b, MONITOR_DEFAULTTONULL), HMONITOR(2));
}

TEST_F(WinState, RestoringFromMinimisedReturnsToMaximised) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_MAXIMIZE);
  ShowWindow(h, SW_MINIMIZE);
  WINDOWPLACEMENT wp;
  GetWindowPlacement(h, &wp);
  // Minimising a maximised window records WPF_RESTORETOMAXIMIZED, so the first restore goes back
  // to maximised and only the second returns to the normal rectangle.
  EXPECT_TRUE(wp.flags & WPF_RESTORETOMAXIMIZED);
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(100, 100, 400, 300));
}

TEST_F(WinState, HidingUsesTheHideFlagsAndActivatesTheNextWindow) {
  HWND a = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  HWND b = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  // The window shown last becomes active, so b starts active and a is next in line.
  EXPECT_EQ(GetActiveWindow(), b);
  Rec().Names = {{a, "a"}, {b, "b"}};
  Rec().Prefix = true;
  Clear();
  ShowWindow(b, SW_HIDE);
  Strings ch = Log({"b:WINDOWPOSCHANGING"});
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_EQ(FlagsOf(ch[0]) & kHideMask, kHideMask);
  EXPECT_EQ(GetActiveWindow(), a);
  // b is told that it lost activation before a is told that it gained it.
  EXPECT_EQ(Log({"b:ACTIVATE", "a:ACTIVATE"}), (Strings{"b:ACTIVATE 0", "a:ACTIVATE 1"}));
  // Once both windows are hidden nothing is left to activate, so the active and focus windows
  // become 0 and the application is told it is no longer active.
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), HWND(0));
  EXPECT_EQ(GetFocus(), HWND(0));
  EXPECT_EQ(Log({"a:ACTIVATEAPP"}).back(), "a:ACTIVATEAPP 0");
}

TEST_F(WinState, ZOrderKeepsOwnedWindowsAboveOwnersAndTheTopmostBand) {
  HWND owner = Make(WS_POPUP, 0, 0, 100, 100);
  HWND owned = Make(WS_POPUP, 0, 0, 50, 50, owner);
  HWND other = Make(WS_POPUP, 0, 0, 50, 50);
  HWND top = Make(WS_POPUP, 0, 0, 50, 50, 0, WS_EX_TOPMOST);
  for (HWND h : {owner, owned, other, top}) ShowWindow(h, SW_SHOWNA);
  // Collects the top-level windows in the order EnumWindowsFn visits them, front first; returning
  // true keeps the walk going.
  auto order = [] {
    std::vector<HWND> v;
    EnumWindowsFn([&](HWND h) {
      v.push_back(h);
      return true;
    });
    return v;
  };
  EXPECT_EQ(order().front(), top) << "the topmost band stays above";
  // Raising the owner brings its owned window along, directly above it, and both stay below the
  // topmost window.
  SetWindowPos(owner, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{top, owned, owner, other})) << "the owned window came along";
  // Asking for the owned window below its owner still leaves it above.
  SetWindowPos(owned, owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{top, owned, owner, other}));
  // HWND_TOPMOST sets WS_EX_TOPMOST on other and puts it at the front of the topmost band, ahead
  // of top.
  SetWindowPos(other, HWND(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLongPtr(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(order().front(), other);
  // HWND_NOTOPMOST moves other out of the band to the front of the ordinary windows: below top,
  // above the owner pair.
  SetWindowPos(other, HWND(HWND_NOTOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{top, other, owned, owner}));
  EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), owned) << "the window above the owner";
}

TEST_F(WinState, WindowPosChangedCarriesTheActualPositionForZOrderOnlyChanges) {
  HWND a = Make(WS_POPUP, 30, 40, 100, 100);
  HWND b = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(a, SW_SHOWNA);
  ShowWindow(b, SW_SHOWNA);
  Clear();
  Rec().Names = {{a, "a"}};
  // The call passes zeros with SWP_NOMOVE | SWP_NOSIZE, yet WINDOWPOSCHANGED must report the real
  // 30,40,100x100.
  SetWindowPos(a, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Strings changed = Log({"WINDOWPOSCHANGED"});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_NE(changed[0].find(" 30,40,100x100"), std::string::npos) << changed[0];
  EXPECT_TRUE(Log({"MOVE", "SIZE"}).empty()) << "the client area did not move";
  // The window procedure may change the position in WM_WINDOWPOSCHANGING.
  Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT&) {
    // The x written here replaces the requested 10, while y stays at 10.
    if (h == a && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->x = 77;
    return false;
  };
  Clear();
  SetWindowPos(a, 0, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TRect r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.Left, 77);
  // A WS_POPUP has no frame, so its client origin equals its window origin and WM_MOVE reports
  // 77,10.
  EXPECT_EQ(Log({"MOVE"}), Strings{"MOVE 77,10"});
}

TEST_F(WinState, SizeChangesRecalculateTheClientAreaAndSendMoveAndSize) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  Clear();
  MoveWindow(h, 10, 10, 300, 150, TRUE);
  // The numbers fix the frame: a client at 14,37 of 292x119 inside 10,10,300x150 leaves 4 pixels
  // at the left, right and bottom and 27 at the top (37 - 10).
  EXPECT_EQ(Log({"WINDOWPOSCHANGING", "NCCALCSIZE", "WINDOWPOSCHANGED", "MOVE", "SIZE"}),
            (Strings{"WINDOWPOSCHANGING flags=0x14 10,10,300x150", "NCCALCSIZE",
                     "WINDOWPOSCHANGED flags=0x14 10,10,300x150", "MOVE 14,37", "SIZE 0 292x119"}));
  // A frame change alone recalculates without a size change.
  Rec().Handler = [](HWND, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
    // With wParam nonzero, rgrc[0] holds the proposed window rect; raising only its top by 10 and
    // returning 0 makes that rect the client rect.
    if (m != WM_NCCALCSIZE || !w) return false;
    auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
    p->rgrc[0].Top += 10;  // a caption of 10 pixels, no frame
    r = 0;
    return true;
  };
  Clear();
  SetWindowPos(h, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // For the window at 10,10,300x150 the client becomes 10,20 with 300x140. MOVE and SIZE follow
  // because the client changed although the window rect did not.
  EXPECT_EQ(Log({"NCCALCSIZE", "MOVE", "SIZE"}), (Strings{"NCCALCSIZE", "MOVE 10,20", "SIZE 0 300x140"}));
  TRect cr;
  GetClientRect(h, &cr);
  EXPECT_EQ(cr, TRect(0, 0, 300, 140));
  TPoint p(0, 0);
  ClientToScreen(h, &p);
  EXPECT_EQ(p, TPoint(10, 20));
}

TEST_F(WinState, DeferredPositionsApplyTogetherAndLaterEntriesWin) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10), b = Make(WS_POPUP, 0, 0, 10, 10);
  HDWP d = BeginDeferWindowPos(2);
  d = DeferWindowPos(d, a, 0, 5, 5, 20, 20, SWP_NOZORDER);
  d = DeferWindowPos(d, b, 0, 7, 7, 30, 30, SWP_NOZORDER);
  // A later entry for a replaces its first one, so a ends at 6,6 and not at 5,5.
  d = DeferWindowPos(d, a, 0, 6, 6, 20, 20, SWP_NOZORDER);
  TRect r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.Left, 0) << "nothing moves before EndDeferWindowPos";
  EXPECT_TRUE(EndDeferWindowPos(d));
  GetWindowRect(a, &r);
  EXPECT_EQ(r, TRect(6, 6, 26, 26));
  GetWindowRect(b, &r);
  EXPECT_EQ(r, TRect(7, 7, 37, 37));
  // EndDeferWindowPos uses up the handle, so ending it a second time fails.
  EXPECT_FALSE(EndDeferWindowPos(d));
}

TEST_F(WinState, ChildCoordinatesMapThroughParentsClientAreas) {
  HWND top = Make(WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 80, top);
  HWND grand = Make(WS_CHILD | WS_VISIBLE, 5, 6, 10, 10, child);
  TRect r;
  GetWindowRect(grand, &r);
  // top client at (104, 77); child client at +1 border.
  EXPECT_EQ(r, TRect(104 + 10 + 1 + 5, 77 + 20 + 1 + 6, 104 + 10 + 1 + 5 + 10, 77 + 20 + 1 + 6 + 10));
  TPoint pts[2] = {TPoint(0, 0), TPoint(3, 4)};
  // The mapping subtracts top's client origin from grand's: 120 - 104 and 104 - 77 turn the point
  // 0,0 into 16,27.
  MapWindowPoints(grand, top, pts, 2);
  EXPECT_EQ(pts[0], TPoint(16, 27));
  EXPECT_EQ(pts[1], TPoint(19, 31));
  TPoint s(200, 200);
  ScreenToClient(child, &s);
  // The child's client origin is 115,98 on screen, so 200,200 becomes 85,102.
  EXPECT_EQ(s, TPoint(200 - 115, 200 - 98));
  // Points are in top's client coordinates: 12,22 falls in the child at 10,20; 1,1 is in top's
  // client but in no child; -1,1 is outside the client, which gives 0.
  EXPECT_EQ(ChildWindowFromPoint(top, TPoint(12, 22)), child);
  EXPECT_EQ(ChildWindowFromPoint(top, TPoint(1, 1)), top);
  EXPECT_EQ(ChildWindowFromPoint(top, TPoint(-1, 1)), HWND(0));
}

TEST_F(WinState, ClickingAnInactiveWindowActivatesBeforeTheButtonMessage) {
  HWND a = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
  HWND b = Make(WS_OVERLAPPEDWINDOW, 400, 0, 300, 300);
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  Desk().ProcessPending();
  Rec().Names = {{a, "a"}, {b, "b"}};
  Rec().Prefix = true;
  // Clearing Ignored brings back NCHITTEST and SETCURSOR, so the whole click sequence can be
  // checked.
  Rec().Ignored.clear();
  Clear();
  // The click at 100,100 lands in a, whose client starts at 4,27, so the button messages carry
  // 96,73. ACTIVATE 2 is WA_CLICKACTIVE.
  Desk().Click(100, 100);
  Strings log = Log({"a:NCHITTEST", "a:MOUSEACTIVATE", "a:WINDOWPOSCHANGING", "a:WINDOWPOSCHANGED", "b:NCACTIVATE",
                     "b:ACTIVATE", "a:NCACTIVATE", "a:ACTIVATE", "b:KILLFOCUS", "a:SETFOCUS", "a:SETCURSOR",
                     "a:LBUTTONDOWN", "a:LBUTTONUP"});
  // The click moves the mouse there first.
  EXPECT_EQ(log, (Strings{"a:NCHITTEST", "a:SETCURSOR hit=1", "a:NCHITTEST", "a:MOUSEACTIVATE hit=1", "a:WINDOWPOSCHANGING flags=0x13 0,0,300x300",
                          "a:WINDOWPOSCHANGED flags=0x1813 0,0,300x300", "b:NCACTIVATE 0", "b:ACTIVATE 0",
                          "a:NCACTIVATE 1", "a:ACTIVATE 2", "b:KILLFOCUS", "a:SETFOCUS", "a:SETCURSOR hit=1",
                          "a:LBUTTONDOWN 96,73", "a:NCHITTEST", "a:SETCURSOR hit=1", "a:LBUTTONUP 96,73"}));
}

TEST_F(WinState, NoActivateWindowsAndMaNoActivateKeepTheActiveWindow) {
  HWND form = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
  ShowWindow(form, SW_SHOW);
  HWND border = Make(WS_POPUP, 400, 0, 100, 100, 0, WS_EX_NOACTIVATE);
  HWND plain = Make(WS_POPUP, 600, 0, 100, 100);
  ShowWindow(border, SW_SHOWNOACTIVATE);
  ShowWindow(plain, SW_SHOWNOACTIVATE);
  // Only plain answers WM_MOUSEACTIVATE with MA_NOACTIVATE; border relies on its WS_EX_NOACTIVATE
  // style instead.
  Rec().Handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (h == plain && m == WM_MOUSEACTIVATE) {
      r = MA_NOACTIVATE;
      return true;
    }
    return false;
  };
  // 450,50 falls in border (400,0 to 500,100), and form must stay active.
  Desk().Click(450, 50);
  EXPECT_EQ(GetActiveWindow(), form);
  Clear();
  Desk().Click(650, 50);
  EXPECT_EQ(GetActiveWindow(), form);
  // plain is a frameless popup at 600,0, so 650,50 on screen is 50,50 in its client.
  EXPECT_EQ(Log({"LBUTTONDOWN"}), Strings{"LBUTTONDOWN 50,50"}) << "MA_NOACTIVATE still delivers the click";
}

TEST_F(WinState, DisabledOwnerHandsTheClickToItsEnabledPopup) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
  HWND dialog = Make(WS_POPUP | WS_CAPTION, 400, 0, 200, 200, owner);
  ShowWindow(owner, SW_SHOW);
  ShowWindow(dialog, SW_SHOW);
  EnableWindow(owner, FALSE);
  SetActiveWindow(owner);
  EXPECT_EQ(GetActiveWindow(), dialog) << "a disabled window cannot be activated";
  Clear();
  // Only the owner logs, so an empty log means the disabled owner got no button messages from the
  // click.
  Rec().Names = {{owner, "o"}};
  Desk().Click(100, 100);
  EXPECT_TRUE(Log({"LBUTTONDOWN", "LBUTTONUP"}).empty());
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(EnableWindow(owner, TRUE)) << "it was disabled";
  EXPECT_FALSE(EnableWindow(owner, TRUE)) << "it was enabled";
}

}  // namespace
}  // namespace yx::wintest
