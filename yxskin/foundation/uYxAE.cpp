/*
 * Implements the easing curves as pure functions of progress, start and travel, maps each
 * TEasingType to one of them, samples curves into tables and runs one timed animation. Animating
 * stores the curve and the move, then arms either the cycle timer or a one-shot delay timer, whose
 * handler restarts the clock and hands over to the cycle timer. Each cycle turns elapsed
 * milliseconds into progress, reports the eased value through OnTick and re-arms until the end,
 * where FinishAnim reports OnFinish. FRun and the shared FAlive flag let a cycle notice that its
 * handler restarted, stopped or freed the animation.
 */
#include "yxskin/foundation/uYxAE.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"

namespace yx {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Overshoot of the back curves (about 10 % past the target).
constexpr long double kBackS = 1.70158L;
constexpr long double kBackInOutS = kBackS * 1.525L;
// Period of the elastic curves and the phase shift for full amplitude.
constexpr long double kElasticPeriod = 0.25L;
// Shifting by a quarter period makes the sine argument -pi/2 at t = 0, so the elastic curves meet
// their ends: elasticEaseIn at p = 1 gives b - c * 1 * (-1) = b + c.
constexpr long double kElasticShift = kElasticPeriod / 4;

long double Pow2(long double X) { return std::exp2(X); }

}  // namespace

// --- Curves -------------------------------------------------------------------------------

long double TYxAnimateEasing::backEaseIn(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  // Pulls back below the start before moving on: with firstNum 0 and diff 100, p = 0.5 gives 25 *
  // (2.70158 * 0.5 - 1.70158) ≈ -8.77, and p = 1 gives exactly 100.
  return c * p * p * ((kBackS + 1) * p - kBackS) + b;
}

long double TYxAnimateEasing::backEaseOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff, t = p - 1;
  // Mirror of backEaseIn with t = p - 1: it passes the target, e.g. about b + 1.046c at p = 0.8,
  // and settles at b + c when t is 0.
  return c * (t * t * ((kBackS + 1) * t + kBackS) + 1) + b;
}

long double TYxAnimateEasing::backEaseInOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff, q = 2 * p;
  // The first half is backEaseIn over half the travel and the second half backEaseOut over the
  // rest; both branches give b + c/2 at p = 0.5.
  if (q < 1) return c / 2 * (q * q * ((kBackInOutS + 1) * q - kBackInOutS)) + b;
  long double t = q - 2;
  return c / 2 * (t * t * ((kBackInOutS + 1) * t + kBackInOutS) + 2) + b;
}

long double TYxAnimateEasing::bounceEaseOut(long double p, int firstNum, int diff) {
  constexpr long double k = 7.5625L;
  long double b = firstNum, c = diff;
  // Four parabolic pieces split at 1/2.75, 2/2.75 and 2.5/2.75; the first reaches b + c at p =
  // 1/2.75 (7.5625 / 2.75² = 1), and each later piece is a smaller bounce dipping to 0.75, 0.9375
  // and 0.984375 of the travel.
  if (p < 1 / 2.75L) return c * (k * p * p) + b;
  if (p < 2 / 2.75L) {
    long double t = p - 1.5L / 2.75L;
    return c * (k * t * t + 0.75L) + b;
  }
  if (p < 2.5L / 2.75L) {
    long double t = p - 2.25L / 2.75L;
    return c * (k * t * t + 0.9375L) + b;
  }
  // Last bounce: at p = 1, t = 0.125/2.75 and 7.5625 * t² = 0.015625, so the result is exactly b +
  // c.
  long double t = p - 2.625L / 2.75L;
  return c * (k * t * t + 0.984375L) + b;
}

long double TYxAnimateEasing::bounceEaseIn(long double p, int firstNum, int diff) {
  // Time-reversed bounceEaseOut: p = 0 gives diff - diff + firstNum = firstNum, and p = 1 gives
  // diff + firstNum.
  return diff - bounceEaseOut(1 - p, 0, diff) + firstNum;
}

long double TYxAnimateEasing::circEaseIn(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  // Needs p within -1 .. 1, since std::sqrt of a negative argument yields NaN; p = 0.6 gives c *
  // (1 - 0.8) = 0.2c.
  return -c * (std::sqrt(1 - p * p) - 1) + b;
}

long double TYxAnimateEasing::circEaseOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff, t = p - 1;
  return c * std::sqrt(1 - t * t) + b;
}

long double TYxAnimateEasing::circEaseInOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff, q = 2 * p;
  if (q < 1) return -c / 2 * (std::sqrt(1 - q * q) - 1) + b;
  long double t = q - 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

long double TYxAnimateEasing::cubicEaseIn(long double p, int firstNum, int diff) { return diff * p * p * p + firstNum; }

long double TYxAnimateEasing::cubicEaseOut(long double p, int firstNum, int diff) {
  long double t = p - 1;
  return diff * (t * t * t + 1) + firstNum;
}

long double TYxAnimateEasing::cubicEaseInOut(long double p, int firstNum, int diff) {
  long double c = diff, q = 2 * p;
  if (q < 1) return c / 2 * q * q * q + firstNum;
  long double t = q - 2;
  return c / 2 * (t * t * t + 2) + firstNum;
}

long double TYxAnimateEasing::elasticEaseIn(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  if (p == 0) return b;
  if (p == 1) return b + c;
  long double t = p - 1;
  // Oscillates around b with amplitude c * 2^(10(p-1)), growing from about c/1024 at p = 0 to c
  // near the end.
  return b - c * Pow2(10 * t) * std::sin((t - kElasticShift) * 2 * kPi / kElasticPeriod);
}

long double TYxAnimateEasing::elasticEaseOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  if (p == 0) return b;
  if (p == 1) return b + c;
  // Oscillates around b + c with an amplitude that shrinks from c; at p = 0 the sine is -1, so the
  // formula itself starts at b.
  return b + c + c * Pow2(-10 * p) * std::sin((p - kElasticShift) * 2 * kPi / kElasticPeriod);
}

// The exponential curves are shifted (and scaled) by 0.1 % so that they
// meet their ends; the exact ends are returned at p = 0 and p = 1.
long double TYxAnimateEasing::expoEaseIn(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  if (p == 0) return b;
  // With firstNum 0 and diff 1000, p = 0.5 gives 1000 * 2^-5 - 1 = 30.25.
  return c * Pow2(10 * (p - 1)) + b - c * 0.001L;
}

long double TYxAnimateEasing::expoEaseOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  if (p == 1) return b + c;
  // Approaches b + c as 2^(-10p) vanishes; diff 1000 at p = 0.5 gives 1001 * (1 - 1/32) ≈ 969.72.
  return c * 1.001L * (1 - Pow2(-10 * p)) + b;
}

long double TYxAnimateEasing::expoEaseInOut(long double p, int firstNum, int diff) {
  long double b = firstNum, c = diff;
  if (p == 0) return b;
  if (p == 1) return b + c;
  long double q = 2 * p;
  if (q < 1) return c / 2 * Pow2(10 * (q - 1)) + b - c * 0.0005L;
  return c / 2 * 1.0005L * (2 - Pow2(-10 * (q - 1))) + b;
}

long double TYxAnimateEasing::quadEaseIn(long double p, int firstNum, int diff) { return diff * p * p + firstNum; }

long double TYxAnimateEasing::quadEaseOut(long double p, int firstNum, int diff) {
  long double c = diff;
  return -c * p * (p - 2) + firstNum;
}

long double TYxAnimateEasing::quadEaseInOut(long double p, int firstNum, int diff) {
  long double c = diff, q = 2 * p;
  if (q < 1) return c / 2 * q * q + firstNum;
  // Second half for q in 1 .. 2: q = 1 gives -c/2 * (0 - 1) = c/2, and q = 2 gives -c/2 * (-1 - 1)
  // = c.
  return -c / 2 * ((q - 1) * (q - 3) - 1) + firstNum;
}

long double TYxAnimateEasing::quartEaseIn(long double p, int firstNum, int diff) {
  return diff * p * p * p * p + firstNum;
}

long double TYxAnimateEasing::quartEaseOut(long double p, int firstNum, int diff) {
  long double t = p - 1;
  long double c = diff;
  return -c * (t * t * t * t - 1) + firstNum;
}

long double TYxAnimateEasing::quartEaseInOut(long double p, int firstNum, int diff) {
  long double c = diff, q = 2 * p;
  if (q < 1) return c / 2 * q * q * q * q + firstNum;
  long double t = q - 2;
  return -c / 2 * (t * t * t * t - 2) + firstNum;
}

long double TYxAnimateEasing::quintEaseIn(long double p, int firstNum, int diff) {
  return diff * p * p * p * p * p + firstNum;
}

long double TYxAnimateEasing::quintEaseOut(long double p, int firstNum, int diff) {
  long double t = p - 1;
  return diff * (t * t * t * t * t + 1) + firstNum;
}

long double TYxAnimateEasing::quintEaseInOut(long double p, int firstNum, int diff) {
  long double c = diff, q = 2 * p;
  if (q < 1) return c / 2 * q * q * q * q * q + firstNum;
  long double t = q - 2;
  return c / 2 * (t * t * t * t * t + 2) + firstNum;
}

long double TYxAnimateEasing::sineEaseIn(long double p, int firstNum, int diff) {
  long double c = diff;
  return -c * std::cos(p * kPi / 2) + c + firstNum;
}

long double TYxAnimateEasing::sineEaseOut(long double p, int firstNum, int diff) {
  return diff * std::sin(p * kPi / 2) + firstNum;
}

long double TYxAnimateEasing::sineEaseInOut(long double p, int firstNum, int diff) {
  long double c = diff;
  return -c / 2 * (std::cos(kPi * p) - 1) + firstNum;
}

// --- Tables ---------------------------------------------------------------------------------

TEasingFunction TYxAnimateEasing::GetEasingFunc(TEasingType Easing) {
  // Lists all 28 enumerators, so only a value cast from outside the enumeration reaches the
  // default below.
  switch (Easing) {
    case etBackEaseIn: return &backEaseIn;
    case etbackEaseOut: return &backEaseOut;
    case etBackEaseInOut: return &backEaseInOut;
    case etBounceEaseIn: return &bounceEaseIn;
    case etBounceEaseOut: return &bounceEaseOut;
    case etCircEaseIn: return &circEaseIn;
    case etCircEaseOut: return &circEaseOut;
    case etCircEaseInOut: return &circEaseInOut;
    case etCubicEaseIn: return &cubicEaseIn;
    case etCubicEaseOut: return &cubicEaseOut;
    case etCubicEaseInOut: return &cubicEaseInOut;
    case etElasticEaseIn: return &elasticEaseIn;
    case etElasticEaseOut: return &elasticEaseOut;
    case etExpoEaseIn: return &expoEaseIn;
    case etExpoEaseOut: return &expoEaseOut;
    case etExpoEaseInOut: return &expoEaseInOut;
    case etQuadEaseIn: return &quadEaseIn;
    case etQuadEaseOut: return &quadEaseOut;
    case etQuadEaseInOut: return &quadEaseInOut;
    case etQuartEaseIn: return &quartEaseIn;
    case etQuartEaseOut: return &quartEaseOut;
    case etQuartEaseInOut: return &quartEaseInOut;
    case etQuintEaseIn: return &quintEaseIn;
    case etQuintEaseOut: return &quintEaseOut;
    case etQuintEaseInOut: return &quintEaseInOut;
    case etSineEaseIn: return &sineEaseIn;
    case etSineEaseOut: return &sineEaseOut;
    case etSineEaseInOut: return &sineEaseInOut;
  }
  return &quartEaseInOut;
}

void TYxAnimateEasing::GenerateValues(int Different, int StepCount, TEasingType Easing, TResultArray& Result) {
  if (StepCount <= 0) return;
  TEasingFunction f = GetEasingFunc(Easing);
  Result.assign(size_t(StepCount), 0.0L);
  // Samples start from 0, not from a start position: Different 100, StepCount 4 and etQuadEaseIn
  // give 0, 6.25, 25 and 56.25; the end value 100 is never sampled.
  for (int i = 0; i < StepCount; ++i) Result[size_t(i)] = f(static_cast<long double>(i) / StepCount, 0, Different);
}

TResultArray TYxAnimateEasing::GenerateValues(int Different, int StepCount, TEasingType Easing) {
  TResultArray r;
  GenerateValues(Different, StepCount, Easing, r);
  return r;
}

// --- Animation ------------------------------------------------------------------------------

TYxAnimateEasing::TYxAnimateEasing()
    : FTimer(std::make_unique<TTimer>(nullptr)), FDelayTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(10);
  FTimer->SetOnTimer([this](TObject* Sender) { FTimerTimer(Sender); });
  FDelayTimer->SetEnabled(false);
  FDelayTimer->SetOnTimer([this](TObject* Sender) { FDelayTimerTimer(Sender); });
}

// FTimerTimer holds its own copy of the shared flag, so it can still read false after a handler
// deleted the object.
TYxAnimateEasing::~TYxAnimateEasing() { *FAlive = false; }

void TYxAnimateEasing::Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime,
                                 int StartDelay, TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent) {
  FOnTick = std::move(OnTickEvent);
  FOnFinish = std::move(OnFinishEvent);
  Animating(StartPos, Different, AnimLength, Easing, CycleTime, StartDelay);
}

void TYxAnimateEasing::Animating(int StartPos, int Different, int AnimLength, TEasingType Easing) {
  Animating(StartPos, Different, AnimLength, Easing, 10, -1);
}

void TYxAnimateEasing::Animating(int StartPos, int Different, int AnimLength, TEasingType Easing,
                                 TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent) {
  Animating(StartPos, Different, AnimLength, Easing, 10, -1, std::move(OnTickEvent), std::move(OnFinishEvent));
}

void TYxAnimateEasing::Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime) {
  Animating(StartPos, Different, AnimLength, Easing, CycleTime, -1);
}

void TYxAnimateEasing::Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime,
                                 int StartDelay) {
  FEasingFunc = GetEasingFunc(Easing);
  FStartPos = StartPos;
  FDifferent = Different;
  FAnimLength = AnimLength;
  FStartTime = GetTickCount64();
  // The new run number makes a cycle still inside its OnTick return without re-arming or
  // finishing; a restart never reports OnFinish for the run it replaces.
  ++FRun;
  FActive = true;
  FTimer->SetEnabled(false);
  FDelayTimer->SetEnabled(false);
  // A timer with period 0 would never fire: such a cycle means "as often
  // as possible", which the window timers clamp to their minimum.
  FTimer->SetInterval(UINT(std::max(CycleTime, 1)));
  if (StartDelay < 1) {
    FTimer->SetEnabled(true);
  } else {
    // FDelayTimerTimer resets FStartTime when the delay ends, so the delay is not counted in
    // AnimLength.
    FDelayTimer->SetInterval(UINT(StartDelay));
    FDelayTimer->SetEnabled(true);
  }
}

void TYxAnimateEasing::FDelayTimerTimer(TObject*) {
  FDelayTimer->SetEnabled(false);
  FStartTime = GetTickCount64();
  FTimer->SetEnabled(true);
}

void TYxAnimateEasing::FTimerTimer(TObject*) {
  // Stopped during the cycle and re-armed only at its end, so a slow OnTick never stacks cycles
  // and the next one comes CycleTime after this one.
  FTimer->SetEnabled(false);
  uint64_t e = GetTickCount64() - FStartTime;
  // A late cycle must not carry the value past the end of the curve; a
  // length below 1 ms ends at the first cycle.
  bool more = FAnimLength > 0 && e < uint64_t(FAnimLength);
  // With AnimLength 200, elapsed 50 gives p = 0.25; elapsed 230 gives more false and p = 1, so the
  // exact end value is reported and FinishAnim follows.
  long double p = more ? static_cast<long double>(e) / FAnimLength : 1.0L;
  long double value = FEasingFunc(p, FStartPos, FDifferent);
  // Copied before OnTick: the local shared_ptr keeps the flag readable even if the handler frees
  // this object, and run holds this cycle's number.
  std::shared_ptr<bool> alive = FAlive;
  uint32_t run = FRun;
  if (FOnTick) {
    TAnimateTickEvent ev = FOnTick;  // the handler may replace the event
    ev(this, value);
  }
  // The handler may have freed, stopped or restarted the animation.
  if (!*alive || run != FRun) return;
  if (more)
    FTimer->SetEnabled(true);
  else
    FinishAnim();
}

void TYxAnimateEasing::StopAnimating() {
  FTimer->SetEnabled(false);
  FDelayTimer->SetEnabled(false);
  // Only an active run reports OnFinish, so a second StopAnimating, or one after the natural end,
  // reports nothing.
  if (FActive) FinishAnim();
}

void TYxAnimateEasing::FinishAnim() {
  // State changes before OnFinish runs, so the handler may start a new animation, which sets
  // FActive again, without this call undoing it.
  FActive = false;
  ++FRun;
  if (FOnFinish) {
    TANotifyEvent ev = FOnFinish;
    ev(this);
  }
}

void TYxAnimateEasing::SetOnTick(TAnimateTickEvent Value) { FOnTick = std::move(Value); }

void TYxAnimateEasing::SetOnFinish(TANotifyEvent Value) { FOnFinish = std::move(Value); }

}  // namespace yx
