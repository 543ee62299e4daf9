#pragma once
// Lightweight repeating timers that are not components and need no owner.
// All timers of a unit share one hidden message window; the window's
// WM_TIMER messages are dispatched to the timer objects, whose addresses
// are the timer identifiers.
//
// Two units offer the class: uYxSimpleTimer (this one) and uSimpleTimer.
// Each keeps its own hidden window and counters, so the class is reached
// qualified: uYxSimpleTimer::TSimpleTimer, uSimpleTimer::TSimpleTimer. The
// shared machinery lives here in detail::.
#include <cstdint>

#include "platform/rtl/Object.h"
#include "platform/win/Windows.h"

namespace yx {

namespace detail {

class TSimpleTimerHandler;

// The state one timer unit keeps: its handler (the hidden window and the
// counters) while at least one of its timers exists.
struct TSimpleTimerUnit {
  TSimpleTimerHandler* Handler = nullptr;
  ~TSimpleTimerUnit();  // unit finalisation: a surviving handler goes
};

class TSimpleTimerBase : public TObject {
  YX_CLASS(TSimpleTimerBase, TObject)
 public:
  ~TSimpleTimerBase() override;
  TSimpleTimerBase(const TSimpleTimerBase&) = delete;
  TSimpleTimerBase& operator=(const TSimpleTimerBase&) = delete;

  // False when Interval is 0 or the platform refuses the timer. A running
  // timer is restarted (its period counts from now).
  bool Start();
  // Kills the platform timer; with ClearEnabled the timer also reads as
  // disabled. Returns whether a platform timer was running.
  bool Stop(bool ClearEnabled);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  // While enabled: a non-zero value restarts the timer; 0 halts the
  // notifications but Enabled keeps reading True, so that a later non-zero
  // interval resumes them.
  void SetInterval(uint32_t Value);
  // One-shot: the timer disables itself before each notification.
  bool AutoDisable() const { return FAutoDisable; }
  void SetAutoDisable(bool Value) { FAutoDisable = Value; }
  int Tag() const { return FTag; }
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Clearing the event of an enabled timer halts the platform timer while
  // Enabled keeps reading True; giving it an event again resumes it.
  void SetOnTimer(TNotifyEvent Event);

 protected:
  TSimpleTimerBase(TSimpleTimerUnit& Unit, uint32_t AInterval, TNotifyEvent AOnTimer);
  // Pointer-sized: the identifier is the object's address.
  UINT_PTR FId = 0;
  bool FEnabled = false;
  uint32_t FInterval = 1000;
  bool FAutoDisable = false;
  int FTag = 0;
  TNotifyEvent FOnTimer;

 private:
  friend class TSimpleTimerHandler;
  TSimpleTimerUnit& FUnit;
};

// Number of existing / running timers of a unit (0 without a handler).
int SimpleTimerCount(const TSimpleTimerUnit& Unit);
int SimpleTimerActiveCount(const TSimpleTimerUnit& Unit);
// The unit's hidden window, 0 without a handler (for tests and diagnostics).
HWND SimpleTimerWindow(const TSimpleTimerUnit& Unit);

}  // namespace detail

namespace uYxSimpleTimer {

class TSimpleTimer : public detail::TSimpleTimerBase {
  YX_CLASS(TSimpleTimer, detail::TSimpleTimerBase)
 public:
  // Interval 1000 ms, no event, disabled.
  TSimpleTimer();
  // Disabled, with the given interval and event.
  TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer);
  void SetTag(int Value) { FTag = Value; }
};

int GetSimpleTimerCount();
int GetSimpleTimerActiveCount();
// The unit's shared hidden window, or 0 while no timer of the unit exists.
HWND GetSimpleTimerWindow();

}  // namespace uYxSimpleTimer

}  // namespace yx
