/*
 * Ties the shared lightweight timer base to a file-local unit, so these timers keep their own
 * hidden window, count and active count, apart from any other unit built on the same base.
 */
#include "yxskin/foundation/uSimpleTimer.h"

namespace yx::uSimpleTimer {

namespace {
// This unit's own window and counters, apart from uYxSimpleTimer's.
detail::TSimpleTimerUnit gUnit;
}  // namespace

TSimpleTimer::TSimpleTimer() : inherited(gUnit, 1000, nullptr) {}

TSimpleTimer::TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer)
    : inherited(gUnit, AInterval, std::move(AOnTimer)) {
  SetTag(0);
}

void TSimpleTimer::SetTag(int Value) { FTag = Value; }

int GetSimpleTimerCount() { return detail::SimpleTimerCount(gUnit); }
int GetSimpleTimerActiveCount() { return detail::SimpleTimerActiveCount(gUnit); }
HWND GetSimpleTimerWindow() { return detail::SimpleTimerWindow(gUnit); }

}  // namespace yx::uSimpleTimer
