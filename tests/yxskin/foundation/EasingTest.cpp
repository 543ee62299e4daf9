// Easing curves at fixed points (reference values worked out independently
// in double precision), sampled easing tables, and the timer-driven easing
// animation on the headless desktop's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/foundation/uYxAE.h"

namespace yx {
namespace {

using AE = TYxAnimateEasing;

// --- Curves -------------------------------------------------------------------------------

const long double kPoints[] = {0, 0.2L, 0.3L, 0.5L, 0.7L, 0.9L, 1};
// Each reference row holds one value per point, so this count sizes CurveCase::Values and bounds
// every loop over the points.
constexpr size_t kPointCount = std::size(kPoints);

struct CurveCase {
  TEasingType Type;
  long double Values[kPointCount];  // start 10, distance 100
};

// Rows must stay in enumeration order; the first test checks that row k has type k and uses k to
// look up the type's name.
const CurveCase kCurves[] = {
    {etBackEaseIn, {10, 5.354944, 1.980046, 1.23025, 19.286774, 69.117202, 110}},
    {etbackEaseOut, {10, 80.580224, 100.713226, 118.76975, 118.019954, 111.431422, 110}},
    {etBackEaseInOut, {10, 0.7444344, 2.1166516, 60, 117.8833484, 113.7518552, 110}},
    {etBounceEaseIn, {10, 16, 16.9375, 33.4375, 41.9375, 102.4375, 110}},
    {etBounceEaseOut, {10, 40.25, 78.0625, 86.5625, 103.0625, 108.8125, 110}},
    {etCircEaseIn, {10, 12.0204102887, 14.6060798583, 23.3974596216, 38.5857157146, 66.4110105646, 110}},
    {etCircEaseOut, {10, 70, 81.4142842854, 96.6025403784, 105.393920142, 109.498743711, 110}},
    {etCircEaseInOut, {10, 14.1742430504, 20, 60, 100, 108.989794856, 110}},
    {etCubicEaseIn, {10, 10.8, 12.7, 22.5, 44.3, 82.9, 110}},
    {etCubicEaseOut, {10, 58.8, 75.7, 97.5, 107.3, 109.9, 110}},
    {etCubicEaseInOut, {10, 13.2, 20.8, 60, 99.2, 109.6, 110}},
    {etElasticEaseIn, {10, 10.1207097634, 10.2414195269, 13.125, 13.8627124297, -30.4508497187, 110}},
    {etElasticEaseOut, {10, 102.274575141, 106.13728757, 106.875, 109.758580473, 110.158011132, 110}},
    // The in-curve is shifted down by 0.1 % of the distance and so ends
    // just short of the target.
    {etExpoEaseIn, {10, 10.290625, 10.68125, 13.025, 22.4, 59.9, 109.9}},
    {etExpoEaseOut, {10, 85.075, 97.5875, 106.971875, 109.31796875, 109.904492187, 110}},
    {etExpoEaseInOut, {10, 10.73125, 13.075, 60.025, 106.9234375, 109.854589844, 110}},
    {etQuadEaseIn, {10, 14, 19, 35, 59, 91, 110}},
    {etQuadEaseOut, {10, 46, 61, 85, 101, 109, 110}},
    {etQuadEaseInOut, {10, 18, 28, 60, 92, 108, 110}},
    {etQuartEaseIn, {10, 10.16, 10.81, 16.25, 34.01, 75.61, 110}},
    {etQuartEaseOut, {10, 69.04, 85.99, 103.75, 109.19, 109.99, 110}},
    {etQuartEaseInOut, {10, 11.28, 16.48, 60, 103.52, 109.92, 110}},
    {etQuintEaseIn, {10, 10.032, 10.243, 13.125, 26.807, 69.049, 110}},
    {etQuintEaseOut, {10, 77.232, 93.193, 106.875, 109.757, 109.999, 110}},
    {etQuintEaseInOut, {10, 10.512, 13.888, 60, 106.112, 109.984, 110}},
    {etSineEaseIn, {10, 14.8943483705, 20.8993475812, 39.2893218813, 64.600950026, 94.356553496, 110}},
    {etSineEaseOut, {10, 40.9016994375, 55.399049974, 80.7106781187, 99.1006524188, 108.76883406, 110}},
    {etSineEaseInOut, {10, 19.5491502813, 30.6107373854, 60, 89.3892626146, 107.552825815, 110}},
};

// Each curve is called with start 10 and distance 100 at every point and must match its row within
// 1e-8; a failure names the type and the progress p.
TEST(Easing, EveryCurveMatchesItsReferenceValues) {
  ASSERT_EQ(std::size(kCurves), 28u);
  for (size_t k = 0; k < std::size(kCurves); ++k) {
    const CurveCase& c = kCurves[k];
    // Holding this lets k stand for the type, both for the name lookup below and for the fallback
    // tests, which take 28 as the first value past the table.
    ASSERT_EQ(size_t(c.Type), k) << "table in enumeration order";
    TEasingFunction f = AE::GetEasingFunc(c.Type);
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < kPointCount; ++i)
      EXPECT_NEAR(double(f(kPoints[i], 10, 100)), double(c.Values[i]), 1e-8)
          << YxEnumType(static_cast<TEasingType*>(nullptr)).Names[k] << " at p = " << double(kPoints[i]);
  }
}

// Compares every pair of the 28 entries, 378 comparisons, then pins three of them to their named
// members.
TEST(Easing, EachTypeHasItsOwnCurve) {
  // Two types sharing one function would pass the table only by accident
  // of equal values; make sure the 28 functions are distinct.
  for (size_t a = 0; a < std::size(kCurves); ++a)
    for (size_t b = a + 1; b < std::size(kCurves); ++b)
      EXPECT_NE(AE::GetEasingFunc(kCurves[a].Type), AE::GetEasingFunc(kCurves[b].Type)) << a << " vs " << b;
  EXPECT_EQ(AE::GetEasingFunc(etBackEaseIn), &AE::backEaseIn);
  EXPECT_EQ(AE::GetEasingFunc(etbackEaseOut), &AE::backEaseOut);
  EXPECT_EQ(AE::GetEasingFunc(etSineEaseInOut), &AE::sineEaseInOut);
}

// With 28 types the valid values are 0 to 27, so 28 is the first out of range and 200 is far out;
// both must fall back to the same function.
TEST(Easing, AValueOutsideTheEnumerationGivesQuartInOut) {
  EXPECT_EQ(AE::GetEasingFunc(static_cast<TEasingType>(28)), &AE::quartEaseInOut);
  EXPECT_EQ(AE::GetEasingFunc(static_cast<TEasingType>(200)), &AE::quartEaseInOut);
}

// Start 7 and distance 55 end at 62; start -3 and distance 40 end at 37.
TEST(Easing, ExactEnds) {
  // Exact, not near: the special cases return the ends themselves.
  EXPECT_EQ(AE::expoEaseIn(0, 7, 55), 7.0L);
  EXPECT_EQ(AE::expoEaseOut(1, 7, 55), 62.0L);
  EXPECT_EQ(AE::expoEaseInOut(0, 7, 55), 7.0L);
  EXPECT_EQ(AE::expoEaseInOut(1, 7, 55), 62.0L);
  EXPECT_EQ(AE::elasticEaseIn(0, -3, 40), -3.0L);
  EXPECT_EQ(AE::elasticEaseIn(1, -3, 40), 37.0L);
  EXPECT_EQ(AE::elasticEaseOut(0, -3, 40), -3.0L);
  EXPECT_EQ(AE::elasticEaseOut(1, -3, 40), 37.0L);
  EXPECT_EQ(AE::bounceEaseOut(1, 0, 100), 100.0L);
  EXPECT_EQ(AE::bounceEaseIn(0, 0, 100), 0.0L);
}

TEST(Easing, NegativeDistancesMirrorTheCurve) {
  for (const CurveCase& c : kCurves) {
    TEasingFunction f = AE::GetEasingFunc(c.Type);
    for (long double p : kPoints) {
      long double up = f(p, 10, 100) - 10;
      long double down = f(p, 10, -100) - 10;
      EXPECT_NEAR(double(down), double(-up), 1e-9);
    }
  }
}

// Scans p in steps of 0.001; minValue starts at 1e9 so the first sample always replaces it.
TEST(Easing, BackInDipsBelowTheStartWithItsMinimumNearFourTenths) {
  long double minValue = 1e9L, minAt = -1;
  for (int i = 0; i <= 1000; ++i) {
    long double p = i / 1000.0L;
    long double v = AE::backEaseIn(p, 0, 100);
    if (v < minValue) {
      minValue = v;
      minAt = p;
    }
  }
  // Derivative zero at p = 2s / (3(s + 1)) with s = 1.70158.
  EXPECT_NEAR(double(minAt), 2 * 1.70158 / (3 * 2.70158), 0.001);
  // c p^2((s + 1)p - s) at p ≈ 0.4199 with c = 100 gives about -10.0004.
  EXPECT_NEAR(double(minValue), -10.0004, 0.0005);
}

// Compares the value at 0.5 with the value 1e-12 below it; a step between the halves would show as
// a gap larger than 1e-3.
TEST(Easing, InOutCurvesAreContinuousAtTheMiddle) {
  // (The exponential in-out curve is not: its halves are offset to meet
  // the ends and step by 0.075 % of the distance in the middle.)
  const TEasingType inOut[] = {etBackEaseInOut,  etCircEaseInOut,  etCubicEaseInOut, etQuadEaseInOut,
                               etQuartEaseInOut, etQuintEaseInOut, etSineEaseInOut};
  for (TEasingType t : inOut) {
    TEasingFunction f = AE::GetEasingFunc(t);
    long double below = f(0.5L - 1e-12L, 0, 100), at = f(0.5L, 0, 100);
    EXPECT_NEAR(double(below), double(at), 1e-3) << int(t);  // circ is steep there
  }
}

// --- Sampling -------------------------------------------------------------------------------

TEST(Easing, GenerateValuesStopsOneStepShortOfTheEnd) {
  // Samples start 0 and the given distance at p = i / n for i from 0 to n - 1, so p = 1 is never
  // reached: 100 over 4 quad-in steps gives p = 0, 0.25, 0.5, 0.75 and so 0, 6.25, 25, 56.25.
  EXPECT_EQ(AE::GenerateValues(100, 4, etQuadEaseIn), (TResultArray{0, 6.25L, 25, 56.25L}));
  TResultArray lin = AE::GenerateValues(-60, 3, etQuadEaseOut);
  ASSERT_EQ(lin.size(), 3u);
  EXPECT_NEAR(double(lin[0]), 0, 1e-12);
  EXPECT_NEAR(double(lin[1]), -60 * (5.0 / 9), 1e-9);  // -c p (p - 2) at p = 1/3
  EXPECT_NEAR(double(lin[2]), -60 * (8.0 / 9), 1e-9);
  // One step samples only p = 0, which is the start, 0.
  TResultArray one = AE::GenerateValues(255, 1, etExpoEaseOut);
  EXPECT_EQ(one, TResultArray{0});
}

TEST(Easing, GenerateValuesSamplesTheCurveItIsGiven) {
  // Exact equality: each sample must be computed just as a direct call at i / 15 would compute it.
  TResultArray circ = AE::GenerateValues(100, 15, etCircEaseOut);
  ASSERT_EQ(circ.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(circ[size_t(i)], AE::circEaseOut(i / 15.0L, 0, 100)) << i;
  // An unknown type samples quartEaseInOut.
  TResultArray fallback = AE::GenerateValues(100, 8, static_cast<TEasingType>(99));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fallback[size_t(i)], AE::quartEaseInOut(i / 8.0L, 0, 100)) << i;
}

// Zero and negative step counts return without touching the out parameter.
TEST(Easing, GenerateValuesWithNoStepsLeavesTheResultAsItWas) {
  TResultArray r{1, 2, 3};
  AE::GenerateValues(100, 0, etQuadEaseIn, r);
  EXPECT_EQ(r, (TResultArray{1, 2, 3}));
  AE::GenerateValues(100, -5, etQuadEaseIn, r);
  EXPECT_EQ(r, (TResultArray{1, 2, 3}));
  // With steps it is replaced whole, not appended to.
  AE::GenerateValues(100, 2, etQuadEaseIn, r);
  EXPECT_EQ(r, (TResultArray{0, 25}));
  EXPECT_TRUE(AE::GenerateValues(100, 0, etQuadEaseIn).empty());
}

// --- Animation ------------------------------------------------------------------------------

class EasingAnimation : public ::testing::Test {
 protected:
  // Application, window system and headless backend are reset before the animation is made, so
  // every test starts on a fresh virtual clock with no timers left over.
  void SetUp() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
    Anim = std::make_unique<TYxAnimateEasing>();
  }
  void TearDown() override {
    // The animation is freed before the resets, so it does not outlive the application and window
    // system it was created under.
    Anim.reset();
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  // On the headless backend this tick count follows the virtual clock that Advance moves, so
  // recorded times are exact.
  static uint64_t Now() { return GetTickCount64(); }
  static void Advance(uint64_t Ms) { Headless().AdvanceTime(Ms); }
  // Records (time since T0, value) of every tick and the time of every finish.
  TAnimateTickEvent TickRecorder() {
    // Captures this, so Anim and T0 are read when the event fires, which lets a test reset T0
    // between moves.
    return [this](TObject* Sender, long double Value) {
      EXPECT_EQ(Sender, Anim.get());
      Ticks.emplace_back(Now() - T0, Value);
    };
  }
  TANotifyEvent FinishRecorder() {
    return [this](TObject* Sender) {
      EXPECT_EQ(Sender, Anim.get());
      Finishes.push_back(Now() - T0);
    };
  }
  // Times must match exactly; values only within 1e-9, since they come from long double
  // arithmetic.
  void ExpectTicks(const std::vector<std::pair<uint64_t, long double>>& Expected) {
    ASSERT_EQ(Ticks.size(), Expected.size());
    for (size_t i = 0; i < Expected.size(); ++i) {
      EXPECT_EQ(Ticks[i].first, Expected[i].first) << "tick " << i;
      EXPECT_NEAR(double(Ticks[i].second), double(Expected[i].second), 1e-9) << "tick " << i;
    }
  }
  std::unique_ptr<TYxAnimateEasing> Anim;
  uint64_t T0 = 0;
  std::vector<std::pair<uint64_t, long double>> Ticks;
  std::vector<uint64_t> Finishes;
};

// The event overload leaves the cycle at 10 ms, so ticks fall at 10, 20, …, 100 and the finish
// comes with the last tick.
TEST_F(EasingAnimation, TicksEveryCycleWithTheEasedValueAndFinishesAtTheEnd) {
  T0 = Now();
  Anim->Animating(20, 100, 100, etQuadEaseIn, TickRecorder(), FinishRecorder());
  EXPECT_TRUE(Anim->IsAnimating());
  // At 95 ms the ticks at 10 to 90 have fired, nine of them, and the move is not over yet.
  Advance(95);
  EXPECT_EQ(Ticks.size(), 9u);
  EXPECT_TRUE(Finishes.empty());
  Advance(200);
  std::vector<std::pair<uint64_t, long double>> expected;
  for (int i = 1; i <= 10; ++i) expected.emplace_back(10 * i, 20 + i * i);  // 20 + 100 (i/10)^2
  ExpectTicks(expected);
  EXPECT_EQ(Finishes, std::vector<uint64_t>{100});
  EXPECT_FALSE(Anim->IsAnimating());
}

TEST_F(EasingAnimation, CycleTimeAndStartDelay) {
  T0 = Now();
  Anim->SetOnTick(TickRecorder());
  Anim->SetOnFinish(FinishRecorder());
  // 60 ms of cubic-out from 0 to -60, a cycle of 20 ms, starting 50 ms late.
  Anim->Animating(0, -60, 60, etCubicEaseOut, 20, 50);
  // The delay ends at 50 and the first 20 ms cycle at 70, so nothing has fired by 69 ms.
  Advance(69);
  EXPECT_TRUE(Ticks.empty()) << "the clock starts when the delay ends";
  EXPECT_TRUE(Anim->IsAnimating());
  Advance(100);
  auto cubicOut = [](long double p) { return AE::cubicEaseOut(p, 0, -60); };
  // Ticks at 70, 90 and 110 are 20, 40 and 60 ms into the 60 ms move, so p = 1/3, 2/3 and then
  // exactly the end, -60.
  ExpectTicks({{70, cubicOut(1 / 3.0L)}, {90, cubicOut(2 / 3.0L)}, {110, -60}});
  EXPECT_EQ(Finishes, std::vector<uint64_t>{110});
}

TEST_F(EasingAnimation, ALateLastCycleReportsTheEndValueNotBeyondIt) {
  T0 = Now();
  // 25 ms with 10 ms cycles: the third cycle comes at 30 ms.
  Anim->Animating(0, 100, 25, etQuadEaseIn, TickRecorder(), FinishRecorder());
  Advance(100);
  // Quad-in of 100 at p = 0.4 and 0.8 gives 16 and 64; at 30 ms p would be 1.2, yet the tick
  // reports 100.
  ExpectTicks({{10, 16}, {20, 64}, {30, 100}});
  EXPECT_EQ(Finishes, std::vector<uint64_t>{30});
}

TEST_F(EasingAnimation, OverloadsWithoutEventsKeepTheEventsSet) {
  Anim->SetOnTick(TickRecorder());
  Anim->SetOnFinish(FinishRecorder());
  T0 = Now();
  Anim->Animating(0, 10, 30, etQuadEaseOut);  // 10 ms cycles
  Advance(50);
  ExpectTicks({{10, AE::quadEaseOut(1 / 3.0L, 0, 10)}, {20, AE::quadEaseOut(2 / 3.0L, 0, 10)}, {30, 10}});
  EXPECT_EQ(Finishes.size(), 1u);
  Ticks.clear();
  T0 = Now();
  Anim->Animating(5, 10, 60, etQuadEaseIn, 30);
  Advance(100);
  // 60 ms with 30 ms cycles: at 30 ms p = 0.5, 5 + 10 * 0.25 = 7.5; at 60 ms the end, 15.
  ExpectTicks({{30, 5 + 2.5L}, {60, 15}});
  EXPECT_EQ(Finishes.size(), 2u);
  // The full form replaces them, here by nothing.
  Anim->Animating(0, 10, 30, etQuadEaseOut, 10, -1, nullptr, nullptr);
  // With both events cleared the third move runs to its end unseen, adding no ticks or finishes.
  Advance(100);
  EXPECT_EQ(Ticks.size(), 2u);
  EXPECT_EQ(Finishes.size(), 2u);
  EXPECT_FALSE(Anim->IsAnimating());
}

TEST_F(EasingAnimation, StopAnimatingEndsAtOnceAndFinishesOnlyARunningAnimation) {
  T0 = Now();
  Anim->Animating(0, 100, 100, etSineEaseIn, TickRecorder(), FinishRecorder());
  // By 35 ms ticks at 10, 20 and 30 have fired; the stop then reports its finish at once, at 35.
  Advance(35);
  Anim->StopAnimating();
  EXPECT_FALSE(Anim->IsAnimating());
  EXPECT_EQ(Finishes, std::vector<uint64_t>{35});
  Advance(200);
  EXPECT_EQ(Ticks.size(), 3u);
  Anim->StopAnimating();
  EXPECT_EQ(Finishes.size(), 1u) << "nothing to finish";
  // Stopping during the start delay also ends it.
  Anim->Animating(0, 100, 100, etSineEaseIn, 10, 500);
  Advance(100);
  Anim->StopAnimating();
  EXPECT_EQ(Finishes.size(), 2u);
  Advance(1000);
  EXPECT_EQ(Ticks.size(), 3u);
}

TEST_F(EasingAnimation, AnimatingAgainRestartsWithTheNewMove) {
  Anim->SetOnTick(TickRecorder());
  Anim->SetOnFinish(FinishRecorder());
  T0 = Now();
  Anim->Animating(0, 100, 100, etQuadEaseIn);
  // Quad-in of 100 at p = 0.1 and 0.2 gives the ticks 1 and 4.
  Advance(25);  // ticks at 10, 20
  Anim->Animating(50, -50, 20, etQuadEaseIn, 10, -1);
  Advance(100);
  // The new move's cycles count from the restart at 25: at 35 p = 0.5, 50 - 50 * 0.25 = 37.5; at
  // 45 the end, 0.
  ExpectTicks({{10, 1}, {20, 4}, {35, 50 - 12.5L}, {45, 0}});
  EXPECT_EQ(Finishes, std::vector<uint64_t>{45}) << "the interrupted move does not finish";
}

TEST_F(EasingAnimation, AZeroLengthEndsAtTheFirstCycle) {
  T0 = Now();
  // With zero length the first tick at 10 ms already reports the end, 3 + 7 = 10.
  Anim->Animating(3, 7, 0, etBounceEaseOut, TickRecorder(), FinishRecorder());
  Advance(100);
  ExpectTicks({{10, 10}});
  EXPECT_EQ(Finishes, std::vector<uint64_t>{10});
}

TEST_F(EasingAnimation, AZeroCycleStillTicks) {
  T0 = Now();
  // The events are set after the call, and the ticks still reach them, since they have not fired
  // yet.
  Anim->Animating(0, 100, 30, etQuadEaseIn, 0, 0);
  Anim->SetOnTick(TickRecorder());
  Anim->SetOnFinish(FinishRecorder());
  Advance(100);
  // The window timers' minimum period is 10 ms.
  ExpectTicks({{10, AE::quadEaseIn(1 / 3.0L, 0, 100)}, {20, AE::quadEaseIn(2 / 3.0L, 0, 100)}, {30, 100}});
  EXPECT_EQ(Finishes.size(), 1u);
}

TEST_F(EasingAnimation, ATickHandlerMayStopRestartOrFreeTheAnimation) {
  // Stop from the tick: no further cycle, one finish.
  T0 = Now();
  Anim->Animating(
      0, 100, 100, etQuadEaseIn, [&](TObject*, long double) { Anim->StopAnimating(); }, FinishRecorder());
  Advance(200);
  EXPECT_EQ(Finishes, std::vector<uint64_t>{10});
  // Restart from the tick: the new move runs its own course.
  int restarts = 0;
  Finishes.clear();
  T0 = Now();
  Anim->Animating(
      0, 100, 100, etQuadEaseIn,
      [&](TObject*, long double) {
        // Only the first call restarts; the shorter form keeps this same handler, which then also
        // sees the new move's ticks at 20 and 30 ms.
        if (restarts++ == 0) Anim->Animating(0, 100, 20, etQuadEaseIn, 10);
      },
      FinishRecorder());
  Advance(200);
  EXPECT_EQ(restarts, 3);  // the first tick, then 2 cycles of the 20 ms move
  EXPECT_EQ(Finishes, std::vector<uint64_t>{30});
  // Free from the tick.
  int ticks = 0;
  Anim->Animating(
      0, 100, 100, etQuadEaseIn,
      [&](TObject*, long double) {
        ++ticks;
        // The animation is freed from within its own tick; the test requires no further tick and
        // Anim left null.
        Anim.reset();
      },
      nullptr);
  Advance(200);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(Anim, nullptr);
}

TEST_F(EasingAnimation, AFinishHandlerMayFreeTheAnimation) {
  int finishes = 0;
  // A 20 ms move with no tick handler; the finish handler frees the animation and must run exactly
  // once.
  Anim->Animating(0, 100, 20, etSineEaseOut, nullptr, [&](TObject*) {
    ++finishes;
    Anim.reset();
  });
  Advance(100);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(Anim, nullptr);
}

}  // namespace
}  // namespace yx
