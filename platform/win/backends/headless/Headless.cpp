// The headless virtual desktop.
#include "platform/win/backends/headless/Headless.h"

#include <algorithm>
#include <chrono>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {

namespace {
// Both construction and Reset (through Defaults) start the virtual clock here, so every test
// begins at the same time.
constexpr uint64_t kStartTime = 100000;  // virtual time starts away from 0
}

THeadlessDesktop::THeadlessDesktop() { Defaults(); }

TMonitorDesc THeadlessDesktop::DefaultMonitor() {
  TMonitorDesc m;
  m.Bounds = TRect(0, 0, 1920, 1080);
  m.WorkArea = TRect(0, 0, 1920, 1040);
  m.Primary = true;
  return m;
}

// The core is asked to reread monitors only when this desktop is the installed backend; otherwise
// only the stored settings change.
void THeadlessDesktop::Reset() {
  Defaults();
  if (&WindowBackend() == this) wincore::RefreshMonitors();
}

void THeadlessDesktop::SetCompositing(bool On) {
  if (On == FCompositing) return;
  FCompositing = On;
  if (&WindowBackend() == this) FeedCompositionChange();
}

void THeadlessDesktop::Defaults() {
  FMonitors = {DefaultMonitor()};
  FCompositing = true;
  FImeTarget = TImeTarget();
  FImeResets = 0;
  FNow = kStartTime;
  FBatch = 0;
  FQuit = false;
  FQuitCode = 0;
  FPresents = 0;
  FCursor = 0;
  FGrab = 0;
  FOutlines.clear();
  FStarveTimeout = 0;
  OnIdle = nullptr;
}

// An empty list falls back to the one default monitor, so Monitors() never returns an empty list.
void THeadlessDesktop::SetMonitors(std::vector<TMonitorDesc> Monitors) {
  FMonitors = Monitors.empty() ? std::vector<TMonitorDesc>{DefaultMonitor()} : std::move(Monitors);
  if (&WindowBackend() == this) FeedDisplayChange();
}

uint64_t THeadlessDesktop::Now() { return FNow; }

// Order matters: a pending Wake is consumed first, then OnIdle may queue work, then a finite
// deadline moves the clock forward and returns at once (FNow 100000, deadline 100500 gives 100500;
// an earlier deadline never moves it back). Only without a deadline does it block for real, up to
// FStarveTimeout ms, and it returns false when nothing woke it.
bool THeadlessDesktop::Wait(uint64_t DeadlineMs) {
  {
    std::lock_guard<std::mutex> lock(FMx);
    if (FWoken) {
      FWoken = false;
      return true;
    }
  }
  if (OnIdle && OnIdle()) return true;
  if (DeadlineMs != UINT64_MAX) {
    // Waiting lets virtual time pass.
    FNow = std::max(FNow, DeadlineMs);
    return true;
  }
  if (FStarveTimeout > 0) {
    std::unique_lock<std::mutex> lock(FMx);
    if (FCv.wait_for(lock, std::chrono::milliseconds(FStarveTimeout), [&] { return FWoken; })) {
      FWoken = false;
      return true;
    }
  }
  return false;
}

// The flag is set under the mutex before notifying, so a Wait that has not reached its first check
// yet still sees it.
void THeadlessDesktop::Wake() {
  {
    std::lock_guard<std::mutex> lock(FMx);
    FWoken = true;
  }
  FCv.notify_all();
}

void THeadlessDesktop::DragOutlineChanged(const TRect& R) {
  if (!R.IsEmpty()) FOutlines.push_back(R);
}

// Returns true when the queue is empty or after the guard's million messages. The quit flag and
// code stay set until ClearQuit.
bool THeadlessDesktop::ProcessPending() {
  // A window that keeps posting to itself must not hang a test.
  for (int guard = 0; guard < 1000000; ++guard) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return true;
    if (m.message == WM_QUIT) {
      FQuit = true;
      FQuitCode = int(m.wParam);
      return false;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return true;
}

// Timers and hover checks fire in due order. With FNow 100000, Ms 250 and a timer due at 100100,
// the clock stops at 100100 and dispatches. If something is still due then, it dispatches once
// more and steps one millisecond past it. The loop ends when the next due time lies beyond 100250,
// where the clock finally lands.
void THeadlessDesktop::AdvanceTime(uint64_t Ms) {
  uint64_t target = FNow + Ms;
  ProcessPending();
  for (;;) {
    uint64_t due = std::min(wincore::NextTimerDue(), wincore::NextHoverDue());
    if (due > target) break;
    FNow = std::max(FNow, due);
    ProcessPending();
    // A timer that is due but cannot fire (its window is gone) must not
    // stop the clock.
    if (std::min(wincore::NextTimerDue(), wincore::NextHoverDue()) <= FNow) {
      ProcessPending();
      if (std::min(wincore::NextTimerDue(), wincore::NextHoverDue()) <= FNow) {
        ++FNow;
        if (FNow > target) break;
      }
    }
  }
  FNow = std::max(FNow, target);
  ProcessPending();
}

// While a batch is open, injected input stays queued.
void THeadlessDesktop::AfterInput() {
  if (FBatch == 0) ProcessPending();
}

// Batches nest: only closing the outermost one dispatches, and an EndBatch with no batch open does
// nothing.
void THeadlessDesktop::EndBatch() {
  if (FBatch > 0 && --FBatch == 0) ProcessPending();
}

void THeadlessDesktop::MouseMove(int X, int Y) {
  FeedMouseMove(TPoint(X, Y));
  AfterInput();
}

void THeadlessDesktop::MouseDown(TPointerButton Button, int X, int Y) {
  FeedMouseButton(Button, true, TPoint(X, Y));
  AfterInput();
}

void THeadlessDesktop::MouseUp(TPointerButton Button, int X, int Y) {
  FeedMouseButton(Button, false, TPoint(X, Y));
  AfterInput();
}

// Batched so the move, press and release are all queued before any of them is dispatched.
void THeadlessDesktop::Click(int X, int Y, TPointerButton Button) {
  BeginBatch();
  FeedMouseMove(TPoint(X, Y));
  FeedMouseButton(Button, true, TPoint(X, Y));
  FeedMouseButton(Button, false, TPoint(X, Y));
  EndBatch();
}

void THeadlessDesktop::DoubleClick(int X, int Y) {
  BeginBatch();
  FeedMouseMove(TPoint(X, Y));
  for (int i = 0; i < 2; ++i) {
    FeedMouseButton(TPointerButton::Left, true, TPoint(X, Y));
    FeedMouseButton(TPointerButton::Left, false, TPoint(X, Y));
  }
  EndBatch();
}

// Integer steps end exactly on To. From (0,0) to (10,0) in 4 steps moves through x = 2, 5, 7, 10.
void THeadlessDesktop::Drag(TPoint From, TPoint To, int Steps) {
  Steps = std::max(Steps, 1);
  BeginBatch();
  FeedMouseMove(From);
  FeedMouseButton(TPointerButton::Left, true, From);
  for (int i = 1; i <= Steps; ++i)
    FeedMouseMove(TPoint(From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps));
  FeedMouseButton(TPointerButton::Left, false, To);
  EndBatch();
}

void THeadlessDesktop::Wheel(int Delta, int X, int Y, bool Horizontal) {
  FeedMouseWheel(Delta, Horizontal, TPoint(X, Y));
  AfterInput();
}

void THeadlessDesktop::KeyDown(int Vk) {
  FeedKey(Vk, true);
  AfterInput();
}

void THeadlessDesktop::KeyUp(int Vk) {
  FeedKey(Vk, false);
  AfterInput();
}

void THeadlessDesktop::KeyPress(int Vk) {
  BeginBatch();
  FeedKey(Vk, true);
  FeedKey(Vk, false);
  EndBatch();
}

void THeadlessDesktop::TypeText(const String& Text) {
  BeginBatch();
  for (char16_t ch : Text) {
    // Only printable ASCII, CR, tab and backspace are looked up. Bit 0x100 of the result asks for
    // Shift and the low byte is the virtual key; -1 or any other character goes as a packet
    // carrying the character.
    SHORT scan = (ch >= 32 && ch < 127) || ch == 13 || ch == 9 || ch == 8 ? VkKeyScan(ch) : SHORT(-1);
    if (scan != -1) {
      bool shift = scan & 0x100;
      int vk = scan & 0xFF;
      if (shift) FeedKey(VK_SHIFT, true);
      FeedKey(vk, true);
      FeedKey(vk, false);
      if (shift) FeedKey(VK_SHIFT, false);
    } else {
      FeedKey(VK_PACKET, true, ch);
      FeedKey(VK_PACKET, false, ch);
    }
  }
  EndBatch();
}

void THeadlessDesktop::ImeStart() {
  FeedImeStart();
  AfterInput();
}

void THeadlessDesktop::ImeCompose(const String& Text, int Cursor) {
  // A negative caret position means the end of the text.
  FeedImeComposition(Text, Cursor < 0 ? int(Text.size()) : Cursor);
  AfterInput();
}

void THeadlessDesktop::ImeCommit(const String& Text) {
  FeedImeResult(Text);
  AfterInput();
}

void THeadlessDesktop::ImeCancel() {
  FeedImeCancel();
  AfterInput();
}

// Composing with the virtual screen's top-left as origin maps a monitor at negative coordinates to
// pixel 0.
void THeadlessDesktop::CaptureScreen(TBitmap32& Out) {
  TRect v = VirtualScreenRect();
  Out.SetSize(v.Width(), v.Height());
  ComposeDesktop(Out, v.TopLeft());
}

void THeadlessDesktop::CaptureWindow(HWND Wnd, TBitmap32& out) {
  // Cleared first, so an unknown window or a top level without a surface yields an empty bitmap.
  out.SetSize(0, 0);
  wincore::TWnd* w = wincore::Find(Wnd);
  if (!w) return;
  wincore::TWnd* top = wincore::TopLevelOf(w);
  if (!top || !top->Surface) return;
  const TBitmap32& s = *top->Surface;
  TPoint o = wincore::OriginInTop(w);
  out.SetSize(w->Rect.Width(), w->Rect.Height());
  TRegion vis;
  // A top level shows its whole rectangle cut by its region; a child shows what the core reports
  // as visible.
  if (w == top) {
    vis.SetRect(TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
    if (w->Region) vis.CombineWith(*w->Region, RGN_AND);
  } else {
    wincore::VisibleRegion(w, false, false, vis);
  }
  // Only a layered top level with Ulw set holds premultiplied pixels; all others are made opaque.
  bool premul = w == top && (top->ExStyle & WS_EX_LAYERED) && top->Ulw;
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      int sx = x + o.X, sy = y + o.Y;
      if (!vis.ContainsPoint(x, y) || sx < 0 || sy < 0 || sx >= s.Width() || sy >= s.Height()) continue;
      TColor32 p = s.Pixel(sx, sy);
      if (!premul) {
        p |= 0xFF000000u;
      } else {
        uint32_t a = p >> 24;
        if (a == 0) {
          p = 0;
        } else if (a < 255) {
          // Un-premultiplies with rounding: alpha 128 and channel 64 give (16320 + 64) / 128 =
          // 128, clamped to 255.
          auto un = [&](uint32_t ch) { return std::min<uint32_t>(255, (ch * 255 + a / 2) / a); };
          p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
      }
      out.SetPixel(x, y, p);
    }
}

THeadlessDesktop& Headless() {
  // Created on first use and never deleted, so it stays valid during program exit.
  static THeadlessDesktop* desk = new THeadlessDesktop();
  return *desk;
}

TWindowBackend& DefaultHeadlessBackend() { return Headless(); }

}  // namespace yx
