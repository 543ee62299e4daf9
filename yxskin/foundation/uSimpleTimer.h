#pragma once
// The second unit with the lightweight timer: the same timer with its own
// hidden window and counters, plus a read-only TimerId.
#include <cstdint>

#include "yxskin/foundation/uYxSimpleTimer.h"

namespace yx::uSimpleTimer {

class TSimpleTimer : public detail::TSimpleTimerBase {
  YX_CLASS(TSimpleTimer, detail::TSimpleTimerBase)
 public:
  // Interval 1000 ms, no event, disabled.
  TSimpleTimer();
  // Disabled, with the given interval and event.
  TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer);
  // The platform timer's identifier: the object's address.
  UINT_PTR TimerId() const { return FId; }
  void SetTag(int Value);
};

int GetSimpleTimerCount();
int GetSimpleTimerActiveCount();
// The unit's shared hidden window, or 0 while no timer of the unit exists.
HWND GetSimpleTimerWindow();

}  // namespace yx::uSimpleTimer
