// Standard scroll bars: range, page and position rules, showing and hiding
// with the client area following, and operating them with the mouse (arrow
// repeat on the virtual clock, page clicks, thumb drags).
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinScroll.h"
#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

class WinScroll : public WinTest {
 protected:
  HWND W = 0;
  int Cx = 0;
  void SetUp() override {
    WinTest::SetUp();
    Cx = GetSystemMetrics(SM_CXVSCROLL);
    W = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
  }
  void SetVert(int Min, int Max, int Page, int Pos) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = Min;
    si.nMax = Max;
    si.nPage = UINT(Page);
    si.nPos = Pos;
    SetScrollInfo(W, SB_VERT, &si, TRUE);
  }
  int ClientWidth() {
    TRect r;
    GetClientRect(W, &r);
    return r.Width();
  }
  // Screen point at window coordinates (X, Y).
  TPoint At(int X, int Y) { return TPoint(100 + X, 100 + Y); }
};

TEST_F(WinScroll, RangePageAndPositionRules) {
  EXPECT_EQ(ClientWidth(), 200);
  Clear();
  SetVert(0, 99, 25, 10);
  EXPECT_TRUE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL) << "a range that can scroll shows the bar";
  EXPECT_EQ(ClientWidth(), 200 - Cx);
  EXPECT_EQ(Log({"SIZE"}), std::vector<std::string>{"SIZE 0 " + std::to_string(200 - Cx) + "x150"});

  struct {
    int Pos, Want;
  } positions[] = {{90, 75}, {-5, 0}, {75, 75}, {40, 40}};
  for (auto& c : positions) {
    SetScrollPos(W, SB_VERT, c.Pos, FALSE);
    EXPECT_EQ(GetScrollPos(W, SB_VERT), c.Want) << "position " << c.Pos << " with a page of 25 in 0..99";
  }
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(W, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 25u);
  EXPECT_EQ(si.nPos, 40);
  EXPECT_EQ(si.nTrackPos, 40);

  // A page larger than the range leaves nothing to scroll: the bar goes.
  SetVert(0, 99, 500, 40);
  ASSERT_TRUE(GetScrollInfo(W, SB_VERT, &si));
  EXPECT_EQ(si.nPage, 100u);
  EXPECT_EQ(si.nPos, 0);
  EXPECT_FALSE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(ClientWidth(), 200);

  // Unless the caller wants it kept (disabled).
  SetVert(0, 99, 10, 0);
  si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
  si.nMin = si.nMax = 0;
  SetScrollInfo(W, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL);
  // SetScrollRange with an empty range hides it.
  EXPECT_TRUE(SetScrollRange(W, SB_VERT, 5, 5, TRUE));
  EXPECT_FALSE(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL);

  EXPECT_EQ(SetScrollInfo(W, SB_CTL, &si, TRUE), 0) << "a window has no control bar";
  EXPECT_FALSE(GetScrollInfo(HWND(uintptr_t(0xBAD)), SB_VERT, &si));
  EXPECT_TRUE(ShowScrollBar(W, SB_BOTH, TRUE));
  EXPECT_EQ(GetWindowLong(W, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), LONG(WS_HSCROLL | WS_VSCROLL));
}

TEST_F(WinScroll, HoldingAnArrowRepeatsAfterADelay) {
  SetVert(0, 99, 10, 0);
  std::vector<uint64_t> times;
  Rec().Handler = [&](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Msg == WM_VSCROLL && LOWORD(WParam) == SB_LINEDOWN) {
      times.push_back(GetTickCount64());
      if (times.size() == 5) {
        // Let go: queued for the tracking loop, which is waiting for it.
        Desk().BeginBatch();
        Desk().MouseUp(TPointerButton::Left, 100 + 200 - Cx / 2, 100 + 150 - Cx / 2);
      }
    }
    return false;
  };
  Clear();
  const TPoint down = At(200 - Cx / 2, 150 - Cx / 2);
  Desk().BeginBatch();
  Desk().MouseDown(TPointerButton::Left, down.X, down.Y);
  Desk().EndBatch();
  Desk().EndBatch();
  ASSERT_EQ(times.size(), 5u);
  const uint64_t t0 = times[0];
  EXPECT_EQ(times, (std::vector<uint64_t>{t0, t0 + 350, t0 + 400, t0 + 450, t0 + 500}));
  EXPECT_EQ(Log({"VSCROLL"}).back(), "VSCROLL ENDSCROLL");
}

TEST_F(WinScroll, ClickingTheTrackPagesAndDraggingTheThumbTracks) {
  SetVert(0, 99, 10, 0);
  const int track = 150 - 2 * Cx;
  const int thumb = std::max(track * 10 / 100, std::max(Cx / 2, 8));
  const int x = 200 - Cx / 2;
  // Below the thumb: one page down, then the end.
  Clear();
  Desk().BeginBatch();
  Desk().MouseDown(TPointerButton::Left, At(x, 150 - Cx - 5).X, At(x, 150 - Cx - 5).Y);
  Desk().MouseUp(TPointerButton::Left, At(x, 150 - Cx - 5).X, At(x, 150 - Cx - 5).Y);
  Desk().EndBatch();
  EXPECT_EQ(Log({"VSCROLL"}), (std::vector<std::string>{"VSCROLL PAGEDOWN", "VSCROLL ENDSCROLL"}));

  // The thumb taken at its middle and moved 30 pixels down.
  Clear();
  const TPoint from = At(x, Cx + thumb / 2), to = At(x, Cx + thumb / 2 + 30);
  Desk().Drag(from, to, 3);
  const int room = track - thumb, span = 99 - 9;
  auto posAt = [&](int Dy) { return (Dy * span + room / 2) / room; };
  EXPECT_EQ(Log({"VSCROLL"}),
            (std::vector<std::string>{"VSCROLL THUMBTRACK " + std::to_string(posAt(10)),
                                      "VSCROLL THUMBTRACK " + std::to_string(posAt(20)),
                                      "VSCROLL THUMBTRACK " + std::to_string(posAt(30)),
                                      "VSCROLL THUMBPOSITION " + std::to_string(posAt(30)), "VSCROLL ENDSCROLL"}));
  // The bar reports but does not move itself: the window decides.
  EXPECT_EQ(GetScrollPos(W, SB_VERT), 0);
}

TEST_F(WinScroll, BarsAreDrawnWithTheThumbWhereThePositionSays) {
  SetVert(0, 99, 10, 45);
  TBitmap32 shot;
  Desk().CaptureWindow(W, shot);
  const int track = 150 - 2 * Cx;
  const int thumb = std::max(track * 10 / 100, std::max(Cx / 2, 8));
  const int thumbTop = Cx + (track - thumb) * 45 / 90;
  const int x = 200 - Cx / 2;
  const TColor32 face = Color32(TColor(GetSysColor(COLOR_BTNFACE))) | 0xFF000000u;
  const TColor32 trackColor = Color32(TColor(GetSysColor(COLOR_SCROLLBAR))) | 0xFF000000u;
  EXPECT_EQ(shot.Pixel(x - 2, thumbTop + thumb / 2), face) << "inside the thumb";
  EXPECT_EQ(shot.Pixel(x, thumbTop - 3), trackColor) << "the track above it";
  EXPECT_EQ(shot.Pixel(x, thumbTop + thumb + 3), trackColor) << "the track below it";
  EXPECT_NE(shot.Pixel(x, Cx / 2), trackColor) << "the up arrow";
}

}  // namespace
}  // namespace yx::wintest
