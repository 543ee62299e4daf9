// WM_GETMINMAXINFO and maximising on several monitors: the system's values
// describe the monitor the window maximises on, and what a window procedure
// writes is what SW_MAXIMIZE does.
#include <gtest/gtest.h>

#include <optional>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

// The primary monitor with its taskbar strip at the bottom, a second one to
// its right with the strip on its left edge, a third below the first with
// the strip at its top.
std::vector<TMonitorDesc> ThreeMonitors() {
  TMonitorDesc primary = THeadlessDesktop::DefaultMonitor();  // 1920 x 1080, work area above 40 px
  TMonitorDesc right;
  right.Bounds = TRect(1920, 0, 3200, 1024);
  right.WorkArea = TRect(1960, 0, 3200, 1024);
  TMonitorDesc below;
  below.Bounds = TRect(0, 1080, 1600, 1980);
  below.WorkArea = TRect(0, 1110, 1600, 1980);
  return {primary, right, below};
}

class WinMaximise : public WinTest {};

TEST_F(WinMaximise, MinMaxInfoDescribesTheTargetMonitorAndHandlersAreHonoured) {
  enum TBefore { Normal, Minimised, MaximisedThenMinimised };
  struct Case {
    const char* Name;
    DWORD Style;
    TRect Start;
    TBefore Before;
    int Monitor;  // index into ThreeMonitors()
    // What the handler writes (none: the system's values stay).
    std::optional<TPoint> Position, Size;
    TRect Expected;
  };
  const int b = GetSystemMetrics(SM_CXSIZEFRAME);
  const Case cases[] = {
      {"popup on the primary", WS_POPUP, TRect(100, 100, 400, 300), Normal, 0, {}, {}, TRect(0, 0, 1920, 1040)},
      {"framed on the primary", WS_OVERLAPPEDWINDOW, TRect(100, 100, 400, 300), Normal, 0, {}, {},
       TRect(-b, -b, 1920 + b, 1040 + b)},
      {"popup on the right", WS_POPUP, TRect(2000, 100, 2300, 300), Normal, 1, {}, {}, TRect(1960, 0, 3200, 1024)},
      {"framed on the right", WS_OVERLAPPEDWINDOW, TRect(2000, 100, 2300, 300), Normal, 1, {}, {},
       TRect(1960 - b, -b, 3200 + b, 1024 + b)},
      {"popup below", WS_POPUP, TRect(100, 1200, 400, 1400), Normal, 2, {}, {}, TRect(0, 1110, 1600, 1980)},
      {"mostly on the right", WS_POPUP, TRect(1800, 100, 2300, 300), Normal, 1, {}, {}, TRect(1960, 0, 3200, 1024)},
      {"mostly on the primary", WS_POPUP, TRect(1700, 100, 2000, 300), Normal, 0, {}, {}, TRect(0, 0, 1920, 1040)},
      {"minimised on the right", WS_POPUP, TRect(2000, 100, 2300, 300), Minimised, 1, {}, {},
       TRect(1960, 0, 3200, 1024)},
      {"minimised below", WS_OVERLAPPEDWINDOW, TRect(100, 1200, 400, 1400), Minimised, 2, {}, {},
       TRect(-b, 1110 - b, 1600 + b, 1980 + b)},
      {"restored to maximised on the right", WS_POPUP, TRect(2000, 100, 2300, 300), MaximisedThenMinimised, 1, {}, {},
       TRect(1960, 0, 3200, 1024)},
      // A handler's values: the position relative to the target monitor.
      {"handler on the primary", WS_POPUP, TRect(100, 100, 400, 300), Normal, 0, TPoint(0, 0), TPoint(1920, 1039),
       TRect(0, 0, 1920, 1039)},
      {"handler on the right", WS_POPUP, TRect(2000, 100, 2300, 300), Normal, 1, TPoint(10, 20), TPoint(500, 400),
       TRect(1930, 20, 2430, 420)},
      {"handler below, minimised first", WS_POPUP, TRect(100, 1200, 400, 1400), Minimised, 2, TPoint(0, 30),
       TPoint(1600, 869), TRect(0, 1110, 1600, 1979)},
      {"handler on the right, restored to maximised", WS_POPUP, TRect(2000, 100, 2300, 300), MaximisedThenMinimised,
       1, TPoint(40, 0), TPoint(1240, 1023), TRect(1960, 0, 3200, 1023)},
  };
  Desk().SetMonitors(ThreeMonitors());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    HWND h = Make(k.Style, k.Start.Left, k.Start.Top, k.Start.Width(), k.Start.Height());
    ShowWindow(h, SW_SHOW);
    if (k.Before == MaximisedThenMinimised) ShowWindow(h, SW_MAXIMIZE);
    if (k.Before != Normal) ShowWindow(h, SW_MINIMIZE);
    ASSERT_EQ(bool(IsIconic(h)), k.Before != Normal);
    std::vector<MINMAXINFO> seen;
    Rec().Handler = [&](HWND w, UINT m, WPARAM, LPARAM l, LRESULT&) {
      if (w != h || m != WM_GETMINMAXINFO) return false;
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      seen.push_back(*mmi);
      if (k.Position) mmi->ptMaxPosition = *k.Position;
      if (k.Size) mmi->ptMaxSize = *k.Size;
      return false;
    };
    ShowWindow(h, k.Before == MaximisedThenMinimised ? SW_RESTORE : SW_MAXIMIZE);
    Rec().Handler = nullptr;
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_FALSE(IsIconic(h));
    TRect r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r, k.Expected);
    // The system's values were those of the target monitor.
    ASSERT_EQ(seen.size(), 1u);
    const TMonitorDesc mon = ThreeMonitors()[size_t(k.Monitor)];
    int fb = (k.Style & WS_THICKFRAME) ? b : 0;
    EXPECT_EQ(seen[0].ptMaxSize, TPoint(mon.WorkArea.Width() + 2 * fb, mon.WorkArea.Height() + 2 * fb));
    EXPECT_EQ(seen[0].ptMaxPosition,
              TPoint(mon.WorkArea.Left - mon.Bounds.Left - fb, mon.WorkArea.Top - mon.Bounds.Top - fb));
    EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONULL), HMONITOR(k.Monitor + 1));
    // Back to where it was.
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r, k.Start);
    DestroyWindow(h);
  }
}

// The tracking limits cap the maximised size; the move/size loop asks the
// same question about the window's own monitor.
TEST_F(WinMaximise, TrackingLimitsCapTheMaximisedSizeAndTheSizeLoopAsksTheSameMonitor) {
  Desk().SetMonitors(ThreeMonitors());
  HWND h = Make(WS_POPUP | WS_THICKFRAME, 2000, 100, 300, 200);
  ShowWindow(h, SW_SHOW);
  std::vector<MINMAXINFO> seen;
  Rec().Handler = [&](HWND w, UINT m, WPARAM, LPARAM l, LRESULT&) {
    if (w != h || m != WM_GETMINMAXINFO) return false;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    seen.push_back(*mmi);
    mmi->ptMaxTrackSize = TPoint(800, 600);
    return false;
  };
  Desk().Drag(TPoint(2297, 200), TPoint(2317, 200), 1);
  ASSERT_EQ(seen.size(), 1u);
  const int b = GetSystemMetrics(SM_CXSIZEFRAME);
  EXPECT_EQ(seen[0].ptMaxSize, TPoint(1240 + 2 * b, 1024 + 2 * b));
  ShowWindow(h, SW_MAXIMIZE);
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, TRect(1960 - b, -b, 1960 - b + 800, -b + 600));
}

}  // namespace
}  // namespace yx::wintest
