// The message queue: priorities, timers, posted messages to destroyed
// windows, hooks on retrieval, threads, nested loops.
#include <gtest/gtest.h>

#include <thread>

#include "platform/rtl/SysUtils.h"

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

// WinQueue adds nothing to WinTest, so Make, Desk, Clear, Log, Rec and the Feed helpers all come
// from there.
class WinQueue : public WinTest {};

TEST_F(WinQueue, PrioritiesHoldWhenEverythingIsPendingAtOnce) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(h, SW_SHOWNA);
  Desk().ProcessPending();
  SetTimer(h, 7, 10, nullptr);
  // Let the timer become due without retrieving anything.
  MSG m;
  // Inside the batch nothing is delivered, so the paint, the two mouse button events, the two
  // posts and the timer are all pending together when the PeekMessage loop starts.
  Desk().BeginBatch();
  InvalidateRect(h, nullptr, FALSE);
  FeedMouseButton(TPointerButton::Left, true, TPoint(10, 10));
  FeedMouseButton(TPointerButton::Left, false, TPoint(10, 10));
  PostMessage(h, WM_USER, 1, 0);
  PostMessage(h, WM_USER, 2, 0);
  Clear();
  std::vector<UINT> order;
  // Step the clock by hand (nothing pumps inside a batch).
  uint64_t t0 = GetTickCount64();
  while (GetTickCount64() < t0 + 50) Desk().Wait(GetTickCount64() + 50);
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    // WM_SETCURSOR is left out so that the expected order covers only what was fed, posted,
    // invalidated or timed.
    if (m.message != WM_SETCURSOR) order.push_back(m.message);
    DispatchMessage(&m);
  }
  Desk().EndBatch();
  // Retrieval order is posted messages, then input, then WM_PAINT, then WM_TIMER, even though the
  // timer fell due well before the peek loop began.
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER}));
}

TEST_F(WinQueue, TimersCoalescePerWindowAndIdAndFireInOrder) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(h, 1, 10, nullptr);
  SetTimer(h, 2, 25, nullptr);
  Clear();
  // With periods 10 and 25 over 50 ms, timer 1 fires at 10, 20, 30, 40 and 50, and timer 2 fires
  // at 25 and 50, which gives the seven entries below.
  Desk().AdvanceTime(50);
  // Ties (both due at 50) go in creation order.
  EXPECT_EQ(Log({"TIMER"}), (Strings{"TIMER 1", "TIMER 1", "TIMER 2", "TIMER 1", "TIMER 1", "TIMER 1", "TIMER 2"}));
  // However late the queue is served, one WM_TIMER per timer.
  Clear();
  MSG m;
  Desk().BeginBatch();
  uint64_t t0 = GetTickCount64();
  // A 1000 ms wait with no retrieval lets many periods pass, yet each timer yields a single
  // WM_TIMER, so the count is two.
  Desk().Wait(t0 + 1000);
  int timers = 0;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
    if (m.message == WM_TIMER) ++timers;
  Desk().EndBatch();
  EXPECT_EQ(timers, 2);
  EXPECT_TRUE(KillTimer(h, 1));
  EXPECT_FALSE(KillTimer(h, 1));
  Clear();
  Desk().AdvanceTime(100);
  // With timer 1 killed, only timer 2 fires over 100 ms, at a 25 ms period: four times.
  EXPECT_EQ(Log({"TIMER"}), (Strings{"TIMER 2", "TIMER 2", "TIMER 2", "TIMER 2"}));
  // Setting an existing timer again restarts it.
  Desk().AdvanceTime(20);
  // Setting timer 2 again restarts its 25 ms count from now, so nothing comes after 24 ms and one
  // message comes at 25 ms.
  SetTimer(h, 2, 25, nullptr);
  Clear();
  Desk().AdvanceTime(24);
  EXPECT_TRUE(Log({"TIMER"}).empty());
  Desk().AdvanceTime(1);
  EXPECT_EQ(Log({"TIMER"}), Strings{"TIMER 2"});
  DestroyWindow(h);
  Desk().AdvanceTime(100);  // the window's timers went with it
}

int gThreadTimerCalls = 0;
UINT_PTR gThreadTimerId = 0;
// The procedure counts its calls and kills its own timer on the third, so the count stops at three
// however far the clock runs.
void ThreadTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  ++gThreadTimerCalls;
  if (gThreadTimerCalls == 3) KillTimer(0, Id);
}

TEST_F(WinQueue, ThreadTimersCallTheirProcedure) {
  gThreadTimerCalls = 0;
  gThreadTimerId = SetTimer(0, 0, 100, ThreadTimer);
  ASSERT_NE(gThreadTimerId, 0u);
  EXPECT_NE(SetTimer(0, 0, 100, ThreadTimer), gThreadTimerId) << "each gets its own id";
  // The second timer's id is taken as the first id plus one; killing it leaves only the first
  // timer's calls to count.
  KillTimer(0, gThreadTimerId + 1);
  Desk().AdvanceTime(1000);
  EXPECT_EQ(gThreadTimerCalls, 3);
  EXPECT_EQ(SetTimer(0, 5, 100, nullptr), 0u) << "a thread timer needs a procedure";
}

TEST_F(WinQueue, MessagesPostedToADestroyedWindowAreDropped) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10), b = Make(WS_POPUP, 0, 0, 10, 10);
  PostMessage(a, WM_USER, 1, 0);
  PostMessage(b, WM_USER, 2, 0);
  DestroyWindow(a);
  EXPECT_FALSE(PostMessage(a, WM_USER, 3, 0));
  Clear();
  // Only b's message arrives, because the message queued for a went with a.
  Desk().ProcessPending();
  EXPECT_EQ(Log({"USER"}), Strings{"USER 2"});
}

TEST_F(WinQueue, FiltersAndNoRemoveLeaveOtherMessagesQueued) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10), b = Make(WS_POPUP, 0, 0, 10, 10);
  PostMessage(a, WM_USER, 1, 0);
  PostMessage(b, WM_USER + 1, 2, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 3, 0);
  MSG m;
  // PM_NOREMOVE with b as the filter shows b's message and leaves it queued.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  // The range filter picks the thread message (hwnd 0), although it was posted after both window
  // messages.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(m.hwnd, HWND(0));
  // HWND(-1) asks only for thread messages, and none remain.
  ASSERT_TRUE(PeekMessage(&m, HWND(-1), 0, 0, PM_REMOVE) == FALSE);
  // The unfiltered peeks return the remaining messages in post order, a's before b's.
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(WinQueue, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  // The quit is posted first, yet it comes out after the posted message, and GetMessage returns
  // FALSE for it with the exit code in wParam.
  PostQuitMessage(3);
  PostMessage(h, WM_USER, 1, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WinQueue, AWaitWithNothingScheduledRaisesInsteadOfHanging) {
  MSG m;
  // With no timer or input scheduled, the wait raises EWaitStarved instead of blocking forever.
  EXPECT_THROW(GetMessage(&m, 0, 0, 0), EWaitStarved);
  // A timer gives the wait something to wait for: virtual time passes.
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(h, 9, 5000, nullptr);
  uint64_t before = GetTickCount64();
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  // The virtual clock jumps by exactly the timer's period.
  EXPECT_EQ(GetTickCount64() - before, 5000u);
}

LRESULT gGetMsgHookChanged = 0;
LRESULT GetMsgHook(int Code, WPARAM W, LPARAM L) {
  auto* m = reinterpret_cast<MSG*>(L);
  // Only messages being removed are rewritten; the "USER 99" log line checks that the change
  // reaches the window procedure.
  if (m->message == WM_USER && W == PM_REMOVE) {
    m->wParam = 99;
    ++gGetMsgHookChanged;
  }
  return CallNextHookEx(0, Code, W, L);
}
// A nonzero result discards the event, so right-button presses and the Q key never reach the
// window.
LRESULT MouseHook(int, WPARAM W, LPARAM) { return W == WM_RBUTTONDOWN ? 1 : 0; }
LRESULT KeyboardHook(int, WPARAM W, LPARAM) { return W == 'Q' ? 1 : 0; }

TEST_F(WinQueue, RetrievalHooksChangeOrDiscardMessages) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(h, SW_SHOW);
  HHOOK g = SetWindowsHookEx(WH_GETMESSAGE, GetMsgHook, 0, GetCurrentThreadId());
  HHOOK mh = SetWindowsHookEx(WH_MOUSE, MouseHook, 0, GetCurrentThreadId());
  HHOOK kh = SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, 0, GetCurrentThreadId());
  PostMessage(h, WM_USER, 1, 0);
  Clear();
  Desk().ProcessPending();
  EXPECT_EQ(Log({"USER"}), Strings{"USER 99"});
  Desk().Click(10, 10, TPointerButton::Right);
  Desk().KeyPress('Q');
  Desk().KeyPress('W');
  EXPECT_TRUE(Log({"RBUTTONDOWN"}).empty());
  // The right button's release and W (87) pass; both the KEYDOWN and KEYUP of Q were dropped.
  EXPECT_EQ(Log({"RBUTTONUP", "KEYDOWN", "KEYUP"}), (Strings{"RBUTTONUP 10,10", "KEYDOWN 87", "KEYUP 87"}));
  UnhookWindowsHookEx(g);
  UnhookWindowsHookEx(mh);
  UnhookWindowsHookEx(kh);
}

TEST_F(WinQueue, OtherThreadsPostAndSendThroughTheUiThread) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  // WM_USER + 2 is answered with twice its wParam, so the worker's send of 21 returns 42.
  Rec().Handler = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_USER + 2) return false;
    r = LRESULT(w * 2);
    return true;
  };
  Desk().SetStarveTimeout(5000);
  LRESULT sent = 0;
  std::thread worker([&] {
    PostMessage(h, WM_USER, 5, 0);
    // The worker blocks here until this thread's GetMessage loop handles the send, so the loop has
    // to run before join.
    sent = SendMessage(h, WM_USER + 2, 21, 0);
    PostMessage(h, WM_USER + 1, 6, 0);
  });
  // Serve until the worker's last post arrived.
  Clear();
  // The loop stops at 100 retrievals at most, or sooner once USER1, the worker's last post, is
  // logged.
  for (int i = 0; i < 100 && Log({"USER1"}).empty(); ++i) {
    MSG m;
    if (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  }
  worker.join();
  EXPECT_EQ(sent, 42);
  // The two posts keep the worker's order; the sent message logs as USER2 and is filtered out.
  EXPECT_EQ(Log({"USER", "USER1"}), (Strings{"USER 5", "USER1 6"}));
}

TEST_F(WinQueue, NestedLoopsKeepTimersAndPostedMessagesFlowing) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(h, SW_SHOWNA);
  SetTimer(h, 4, 50, nullptr);
  PostMessage(h, WM_USER, 1, 0);
  Clear();
  uint64_t t0 = GetTickCount64();
  // AnimateWindow pumps for 200 virtual ms, dispatching the posted message and timer 4 at 50 ms
  // periods: 200 / 50 gives four WM_TIMER.
  EXPECT_TRUE(AnimateWindow(h, 200, AW_HIDE | AW_BLEND));
  EXPECT_EQ(GetTickCount64() - t0, 200u) << "the blend ran for its time on the virtual clock";
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(Log({"USER"}), Strings{"USER 1"});
  EXPECT_EQ(Log({"TIMER"}).size(), 4u);
}

}  // namespace
}  // namespace yx::wintest
