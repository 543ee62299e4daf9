#pragma once
// The headless virtual desktop: the default backend, for tests and CI.
//
// Monitors are configured by the test (default: one 1920 x 1080 monitor with
// a work area above a 40-pixel taskbar strip). Time is virtual: it moves
// only when a test advances it or when a message loop waits for a deadline
// (a nested loop that waits 500 ms lets 500 ms pass). Input injected at
// screen coordinates goes through the window system exactly like real input;
// each injection is followed by processing everything pending unless a
// batch is open (BeginBatch/EndBatch), which lets a test queue a press, moves
// and a release that a nested loop (the move/size loop) then consumes.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/WinBackend.h"
#include "platform/win/Windows.h"

namespace yx {

class THeadlessDesktop : public TWindowBackend {
 public:
  THeadlessDesktop();
  const char* Name() const override { return "headless"; }
  std::vector<TMonitorDesc> Monitors() override { return FMonitors; }
  uint64_t Now() override;
  bool Wait(uint64_t DeadlineMs) override;
  void Wake() override;
  void Present(HWND, const TRect&) override { ++FPresents; }
  void CursorChanged(uintptr_t Cursor) override { FCursor = Cursor; }
  void CaptureChanged(HWND Wnd) override { FGrab = Wnd; }
  void DragOutlineChanged(const TRect& R) override;
  bool Compositing() override { return FCompositing; }
  // Composition on by default; switching it tells every top-level window.
  void SetCompositing(bool On);

  // --- Configuration -------------------------------------------------------
  // Resets monitors, clock and counters to the defaults (the window system
  // itself is reset by ResetWindowSystem).
  void Reset();
  void SetMonitors(std::vector<TMonitorDesc> Monitors);
  static TMonitorDesc DefaultMonitor();
  // How long (real milliseconds) a loop with nothing to do waits for
  // another thread to post before giving up; 0 by default.
  void SetStarveTimeout(int Ms) { FStarveTimeout = Ms; }
  // Called when a loop would wait with nothing scheduled; return true
  // after queuing something (input, a posted message).
  std::function<bool()> OnIdle;

  // --- Time ------------------------------------------------------------------
  // Processes everything, then lets Ms pass, firing due timers in order and
  // processing what they cause.
  void AdvanceTime(uint64_t Ms);
  // Retrieves and dispatches every pending message without letting time
  // pass. Returns false when WM_QUIT was retrieved (see QuitCode).
  bool ProcessPending();
  bool QuitReceived() const { return FQuit; }
  int QuitCode() const { return FQuitCode; }
  void ClearQuit() { FQuit = false; }

  // --- Input (screen coordinates) ----------------------------------------------
  void BeginBatch() { ++FBatch; }
  void EndBatch();
  void MouseMove(int X, int Y);
  void MouseDown(TPointerButton Button, int X, int Y);
  void MouseUp(TPointerButton Button, int X, int Y);
  void Click(int X, int Y, TPointerButton Button = TPointerButton::Left);
  void DoubleClick(int X, int Y);
  // Press at From, move in Steps steps to To, release: queued as one batch.
  void Drag(TPoint From, TPoint To, int Steps = 4);
  void Wheel(int Delta, int X, int Y, bool Horizontal = false);
  void KeyDown(int Vk);
  void KeyUp(int Vk);
  void KeyPress(int Vk);  // down and up
  // Shift+key presses for characters of the keyboard layout, packets for
  // the rest.
  void TypeText(const String& Text);

  // --- Input method ------------------------------------------------------------------
  // A composition as an input method feeds it, queued with the keys around
  // it (see FeedImeStart...): start, the text being composed with the caret
  // inside it (-1: at its end), the committed text, a cancel.
  void ImeStart();
  void ImeCompose(const String& Text, int Cursor = -1);
  void ImeCommit(const String& Text);
  void ImeCancel();
  // What the window system last told the input method, and how often it
  // asked it to drop its composition.
  const TImeTarget& ImeTarget() const { return FImeTarget; }
  int ImeResetCount() const { return FImeResets; }
  void ImeTargetChanged(const TImeTarget& T) override { FImeTarget = T; }
  void ImeReset() override { ++FImeResets; }

  // --- Screens -------------------------------------------------------------------
  // Every monitor's area composed (the virtual screen rectangle).
  void CaptureScreen(TBitmap32& Out);
  // A window as it is shown: its rectangle, pixels outside its region
  // transparent, layered content with straight alpha.
  void CaptureWindow(HWND Wnd, TBitmap32& Out);

  // --- What the backend was told ------------------------------------------------------
  int PresentCount() const { return FPresents; }
  uintptr_t ShownCursor() const { return FCursor; }
  HWND PointerGrab() const { return FGrab; }
  const std::vector<TRect>& OutlineHistory() const { return FOutlines; }

 private:
  void Defaults();
  void AfterInput();
  std::vector<TMonitorDesc> FMonitors;
  uint64_t FNow = 0;
  int FBatch = 0;
  bool FQuit = false;
  int FQuitCode = 0;
  int FPresents = 0;
  uintptr_t FCursor = 0;
  HWND FGrab = 0;
  std::vector<TRect> FOutlines;
  int FStarveTimeout = 0;
  bool FCompositing = true;
  TImeTarget FImeTarget;
  int FImeResets = 0;
  std::mutex FMx;
  std::condition_variable FCv;
  bool FWoken = false;
};

// The headless desktop (the default backend; installed unless another was).
THeadlessDesktop& Headless();

}  // namespace yx
