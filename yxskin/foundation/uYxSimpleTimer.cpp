#include "yxskin/foundation/uYxSimpleTimer.h"

#include <unordered_set>

#include "platform/vcl/Forms.h"

namespace yx {
namespace detail {

// The hidden window of one timer unit and its counters. Timer messages
// carry the timer's address; it is looked up among the unit's live timers
// before use, so a message can never reach a freed timer.
class TSimpleTimerHandler {
 public:
  explicit TSimpleTimerHandler(TSimpleTimerUnit& Unit) : FUnit(Unit) { AllocateWindow(); }
  ~TSimpleTimerHandler() {
    if (FWindowHandle) DeallocateHWnd(FWindowHandle);
  }
  TSimpleTimerHandler(const TSimpleTimerHandler&) = delete;
  TSimpleTimerHandler& operator=(const TSimpleTimerHandler&) = delete;

  // The window, made again if the window system was reset under us.
  HWND Window() {
    if (!FWindowHandle || !IsWindow(FWindowHandle)) {
      // Platform timers went with the old window.
      FWindowHandle = 0;
      ActiveCount = 0;
      AllocateWindow();
    }
    return FWindowHandle;
  }

  int RefCount = 0;
  int ActiveCount = 0;
  HWND FWindowHandle = 0;
  std::unordered_set<TSimpleTimerBase*> Timers;

 private:
  void AllocateWindow() {
    // The procedure reaches the handler through the unit, not through a
    // captured pointer: a notification may free the last timer and with it
    // this handler.
    TSimpleTimerUnit* unit = &FUnit;
    FWindowHandle = AllocateHWnd([unit](TMessage& M) { WndProc(*unit, M); });
  }
  static void WndProc(TSimpleTimerUnit& Unit, TMessage& M);
  TSimpleTimerUnit& FUnit;
};

void TSimpleTimerHandler::WndProc(TSimpleTimerUnit& Unit, TMessage& M) {
  TSimpleTimerHandler* h = Unit.Handler;
  if (M.Msg != WM_TIMER || !h) {
    M.Result = DefWindowProc(h ? h->FWindowHandle : 0, M.Msg, M.WParam, M.LParam);
    return;
  }
  M.Result = 0;
  auto* timer = reinterpret_cast<TSimpleTimerBase*>(M.WParam);
  if (!h->Timers.count(timer)) return;
  if (timer->FAutoDisable) timer->Stop(true);
  if (timer->FOnTimer) {
    // A copy: the handler may free the timer (and its event) while it runs.
    TNotifyEvent ev = timer->FOnTimer;
    ev(timer);
  }
}

TSimpleTimerUnit::~TSimpleTimerUnit() {
  delete Handler;
  Handler = nullptr;
}

TSimpleTimerBase::TSimpleTimerBase(TSimpleTimerUnit& Unit, uint32_t AInterval, TNotifyEvent AOnTimer) : FUnit(Unit) {
  FId = reinterpret_cast<UINT_PTR>(this);
  FAutoDisable = false;
  FEnabled = false;
  FInterval = AInterval;
  SetOnTimer(std::move(AOnTimer));
  if (!FUnit.Handler) FUnit.Handler = new TSimpleTimerHandler(FUnit);
  ++FUnit.Handler->RefCount;
  FUnit.Handler->Timers.insert(this);
}

TSimpleTimerBase::~TSimpleTimerBase() {
  if (FEnabled) Stop(true);
  TSimpleTimerHandler* h = FUnit.Handler;
  if (!h) return;  // the unit was already finalised
  h->Timers.erase(this);
  if (h->RefCount > 0) --h->RefCount;
  if (h->RefCount == 0) {
    FUnit.Handler = nullptr;
    delete h;
  }
}

bool TSimpleTimerBase::Start() {
  if (FInterval == 0) return false;
  if (FEnabled) Stop(true);
  TSimpleTimerHandler* h = FUnit.Handler;
  if (!h) return false;
  HWND w = h->Window();
  if (!w || SetTimer(w, FId, FInterval, nullptr) == 0) return false;
  FEnabled = true;
  ++h->ActiveCount;
  return true;
}

bool TSimpleTimerBase::Stop(bool ClearEnabled) {
  if (ClearEnabled) FEnabled = false;
  TSimpleTimerHandler* h = FUnit.Handler;
  if (!h || !h->FWindowHandle) return false;
  bool ok = KillTimer(h->FWindowHandle, FId) != 0;
  if (ok && h->ActiveCount > 0) --h->ActiveCount;
  return ok;
}

void TSimpleTimerBase::SetEnabled(bool Value) {
  if (Value)
    Start();
  else
    Stop(true);
}

void TSimpleTimerBase::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  if (!FEnabled) return;
  if (Value != 0)
    Start();
  else
    Stop(false);
}

void TSimpleTimerBase::SetOnTimer(TNotifyEvent Event) {
  bool had = bool(FOnTimer);
  FOnTimer = std::move(Event);
  if (!FEnabled) return;
  if (!FOnTimer)
    Stop(false);
  else if (!had && FInterval != 0)
    // Halted for want of an event: an enabled timer must fire again once
    // it has one. Swapping one event for another keeps the period going.
    Start();
}

int SimpleTimerCount(const TSimpleTimerUnit& Unit) { return Unit.Handler ? Unit.Handler->RefCount : 0; }
int SimpleTimerActiveCount(const TSimpleTimerUnit& Unit) { return Unit.Handler ? Unit.Handler->ActiveCount : 0; }
HWND SimpleTimerWindow(const TSimpleTimerUnit& Unit) { return Unit.Handler ? Unit.Handler->FWindowHandle : 0; }

}  // namespace detail

namespace uYxSimpleTimer {

namespace {
detail::TSimpleTimerUnit gUnit;
}

TSimpleTimer::TSimpleTimer() : inherited(gUnit, 1000, nullptr) {}

TSimpleTimer::TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer)
    : inherited(gUnit, AInterval, std::move(AOnTimer)) {
  FTag = 0;
}

int GetSimpleTimerCount() { return detail::SimpleTimerCount(gUnit); }
int GetSimpleTimerActiveCount() { return detail::SimpleTimerActiveCount(gUnit); }
HWND GetSimpleTimerWindow() { return detail::SimpleTimerWindow(gUnit); }

}  // namespace uYxSimpleTimer
}  // namespace yx
