#pragma once
// Easing curves, sampled easing tables and a timer-driven easing animation.
//
// Every curve takes the progress p (0 .. 1) of a move that starts at
// firstNum and travels diff, and gives the eased position, in extended
// precision. The animation samples its curve on a window timer each cycle
// and reports the value through OnTick, then OnFinish at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

class TTimer;

enum class TEasingType : uint8_t {
  etBackEaseIn,
  etbackEaseOut,
  etBackEaseInOut,
  etBounceEaseIn,
  etBounceEaseOut,
  etCircEaseIn,
  etCircEaseOut,
  etCircEaseInOut,
  etCubicEaseIn,
  etCubicEaseOut,
  etCubicEaseInOut,
  etElasticEaseIn,
  etElasticEaseOut,
  etExpoEaseIn,
  etExpoEaseOut,
  etExpoEaseInOut,
  etQuadEaseIn,
  etQuadEaseOut,
  etQuadEaseInOut,
  etQuartEaseIn,
  etQuartEaseOut,
  etQuartEaseInOut,
  etQuintEaseIn,
  etQuintEaseOut,
  etQuintEaseInOut,
  etSineEaseIn,
  etSineEaseOut,
  etSineEaseInOut,
};
using enum TEasingType;
YX_ENUM_NAMES(TEasingType, "etBackEaseIn", "etbackEaseOut", "etBackEaseInOut", "etBounceEaseIn", "etBounceEaseOut",
              "etCircEaseIn", "etCircEaseOut", "etCircEaseInOut", "etCubicEaseIn", "etCubicEaseOut", "etCubicEaseInOut",
              "etElasticEaseIn", "etElasticEaseOut", "etExpoEaseIn", "etExpoEaseOut", "etExpoEaseInOut", "etQuadEaseIn",
              "etQuadEaseOut", "etQuadEaseInOut", "etQuartEaseIn", "etQuartEaseOut", "etQuartEaseInOut",
              "etQuintEaseIn", "etQuintEaseOut", "etQuintEaseInOut", "etSineEaseIn", "etSineEaseOut", "etSineEaseInOut")

// The eased value for progress p of a move from firstNum over diff.
using TEasingFunction = long double (*)(long double p, int firstNum, int diff);
using TAnimateTickEvent = std::function<void(TObject* Sender, long double Value)>;
using TANotifyEvent = std::function<void(TObject* Sender)>;
using TResultArray = std::vector<long double>;

class TYxAnimateEasing : public TObject {
  YX_CLASS(TYxAnimateEasing, TObject)
 public:
  TYxAnimateEasing();
  ~TYxAnimateEasing() override;
  TYxAnimateEasing(const TYxAnimateEasing&) = delete;
  TYxAnimateEasing& operator=(const TYxAnimateEasing&) = delete;

  // Starts (or restarts) a move from StartPos over Different taking
  // AnimLength ms. Every CycleTime ms OnTick receives the eased value; when
  // AnimLength ms have passed it receives the end value and OnFinish
  // follows. StartDelay -1 (or any value below 1) starts at once, otherwise
  // the clock starts StartDelay ms later. The overloads with events store
  // them; the others keep the events already set.
  void Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime, int StartDelay,
                 TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent);
  void Animating(int StartPos, int Different, int AnimLength, TEasingType Easing);
  void Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, TAnimateTickEvent OnTickEvent,
                 TANotifyEvent OnFinishEvent);
  void Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime);
  void Animating(int StartPos, int Different, int AnimLength, TEasingType Easing, int CycleTime, int StartDelay);
  // Halts the animation; a running or waiting one reports OnFinish.
  void StopAnimating();
  // Running, or waiting for its start delay.
  bool IsAnimating() const { return FActive; }

  const TAnimateTickEvent& OnTick() const { return FOnTick; }
  void SetOnTick(TAnimateTickEvent Value);
  const TANotifyEvent& OnFinish() const { return FOnFinish; }
  void SetOnFinish(TANotifyEvent Value);

  // The curve of an easing type; a value outside the enumeration gives
  // quartEaseInOut.
  static TEasingFunction GetEasingFunc(TEasingType Easing);
  // StepCount samples f(i / StepCount, 0, Different), i = 0 .. StepCount-1:
  // from the start, stopping one step short of the end. With StepCount 0
  // (or below) Result is left as it was.
  static void GenerateValues(int Different, int StepCount, TEasingType Easing, TResultArray& Result);
  static TResultArray GenerateValues(int Different, int StepCount, TEasingType Easing);

  static long double backEaseIn(long double p, int firstNum, int diff);
  static long double backEaseOut(long double p, int firstNum, int diff);
  static long double backEaseInOut(long double p, int firstNum, int diff);
  static long double bounceEaseIn(long double p, int firstNum, int diff);
  static long double bounceEaseOut(long double p, int firstNum, int diff);
  static long double circEaseIn(long double p, int firstNum, int diff);
  static long double circEaseOut(long double p, int firstNum, int diff);
  static long double circEaseInOut(long double p, int firstNum, int diff);
  static long double cubicEaseIn(long double p, int firstNum, int diff);
  static long double cubicEaseOut(long double p, int firstNum, int diff);
  static long double cubicEaseInOut(long double p, int firstNum, int diff);
  static long double elasticEaseIn(long double p, int firstNum, int diff);
  static long double elasticEaseOut(long double p, int firstNum, int diff);
  static long double expoEaseIn(long double p, int firstNum, int diff);
  static long double expoEaseOut(long double p, int firstNum, int diff);
  static long double expoEaseInOut(long double p, int firstNum, int diff);
  static long double quadEaseIn(long double p, int firstNum, int diff);
  static long double quadEaseOut(long double p, int firstNum, int diff);
  static long double quadEaseInOut(long double p, int firstNum, int diff);
  static long double quartEaseIn(long double p, int firstNum, int diff);
  static long double quartEaseOut(long double p, int firstNum, int diff);
  static long double quartEaseInOut(long double p, int firstNum, int diff);
  static long double quintEaseIn(long double p, int firstNum, int diff);
  static long double quintEaseOut(long double p, int firstNum, int diff);
  static long double quintEaseInOut(long double p, int firstNum, int diff);
  static long double sineEaseIn(long double p, int firstNum, int diff);
  static long double sineEaseOut(long double p, int firstNum, int diff);
  static long double sineEaseInOut(long double p, int firstNum, int diff);

 private:
  void FTimerTimer(TObject* Sender);
  void FDelayTimerTimer(TObject* Sender);
  void FinishAnim();

  int FStartPos = 0;
  int FAnimLength = 0;
  int FDifferent = 0;
  // Tick count (ms) at which the move started.
  uint64_t FStartTime = 0;
  TEasingFunction FEasingFunc = nullptr;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TTimer> FDelayTimer;
  TAnimateTickEvent FOnTick;
  TANotifyEvent FOnFinish;
  bool FActive = false;
  // Changes with every start and stop, so that a cycle whose OnTick
  // restarted or stopped the animation leaves the new state alone.
  uint32_t FRun = 0;
  // Cleared by the destructor: an event handler may free the object.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace yx
