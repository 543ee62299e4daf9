// The lightweight timers of both timer units on the headless desktop's
// virtual clock: start, stop, interval and event rules, one-shot timers,
// the shared hidden window and its counters, and the two units' separation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/foundation/uSimpleTimer.h"
#include "yxskin/foundation/uYxSimpleTimer.h"

namespace yx {
namespace {

// What a test needs of a timer unit.
struct YxUnit {
  using Timer = uYxSimpleTimer::TSimpleTimer;
  // Count is the number of live timers of the unit, Active the number of them currently running,
  // and Window the unit's shared hidden window, which reads as zero while no timer of the unit
  // exists.
  static int Count() { return uYxSimpleTimer::GetSimpleTimerCount(); }
  static int Active() { return uYxSimpleTimer::GetSimpleTimerActiveCount(); }
  static HWND Window() { return uYxSimpleTimer::GetSimpleTimerWindow(); }
};
// The same three queries for the other unit; the typed suite runs every test once with each
// adapter, so both units must meet identical rules.
struct PlainUnit {
  using Timer = uSimpleTimer::TSimpleTimer;
  static int Count() { return uSimpleTimer::GetSimpleTimerCount(); }
  static int Active() { return uSimpleTimer::GetSimpleTimerActiveCount(); }
  static HWND Window() { return uSimpleTimer::GetSimpleTimerWindow(); }
};

class SimpleTimerFixture : public ::testing::Test {
 protected:
  // Each test starts from a cleared application, window system and headless backend, which the
  // first typed test relies on when it asserts no timer and no window before creating one.
  void SetUp() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  // Repeating the reset after the test keeps any timer or window a failing test leaves behind from
  // reaching the next test.
  void TearDown() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  // Timers only fire while Advance moves the headless virtual clock, and Now reads that same
  // clock, so an interval of 100 advanced by 350 ms yields exactly three calls.
  static uint64_t Now() { return GetTickCount64(); }
  static void Advance(uint64_t Ms) { Headless().AdvanceTime(Ms); }
};

template <class Unit>
class SimpleTimer : public SimpleTimerFixture {
 protected:
  using Timer = typename Unit::Timer;
  // Records the virtual time of every notification, relative to T0.
  TNotifyEvent Recorder(std::vector<uint64_t>& Out, TObject** Sender = nullptr) {
    // Out is captured by reference, so the vector must outlive every firing of the timer; each
    // time is stored relative to T0, which a test sets just before starting the timer.
    return [this, &Out, Sender](TObject* S) {
      Out.push_back(Now() - T0);
      if (Sender) *Sender = S;
    };
  }
  uint64_t T0 = 0;
};

using Units = ::testing::Types<YxUnit, PlainUnit>;
class UnitNames {
 public:
  template <class T>
  static std::string GetName(int) {
    // Each typed instantiation is named after its unit, so a failure report shows which unit
    // broke.
    return std::is_same_v<T, YxUnit> ? "uYxSimpleTimer" : "uSimpleTimer";
  }
};
TYPED_TEST_SUITE(SimpleTimer, Units, UnitNames);

TYPED_TEST(SimpleTimer, CreateGivesADisabledOneSecondTimerAndTheSharedWindow) {
  using Timer = typename TestFixture::Timer;
  // The count and window must both be empty before the first timer exists, since creating that
  // timer is what makes the window.
  ASSERT_EQ(TypeParam::Count(), 0);
  EXPECT_EQ(TypeParam::Window(), HWND(0));
  auto t = std::make_unique<Timer>();
  EXPECT_EQ(t->Interval(), 1000u);
  EXPECT_FALSE(t->Enabled());
  EXPECT_FALSE(t->AutoDisable());
  EXPECT_EQ(t->Tag(), 0);
  EXPECT_FALSE(bool(t->OnTimer()));
  EXPECT_EQ(TypeParam::Count(), 1);
  EXPECT_EQ(TypeParam::Active(), 0);
  EXPECT_TRUE(IsWindow(TypeParam::Window()));
}

TYPED_TEST(SimpleTimer, FiresEveryIntervalWithItselfAsSenderUntilStopped) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  TObject* sender = nullptr;
  Timer t(100, this->Recorder(at, &sender));
  EXPECT_FALSE(t.Enabled());
  // The 500 ms that pass here must produce no call, because a timer made with an interval and an
  // event is still disabled.
  this->T0 = this->Now();
  this->Advance(500);
  EXPECT_TRUE(at.empty()) << "created disabled";
  // T0 is reset at Start, so the recorded times are plain period multiples: 350 ms at interval 100
  // gives 100, 200 and 300.
  this->T0 = this->Now();
  ASSERT_TRUE(t.Start());
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 1);
  this->Advance(350);
  EXPECT_EQ(at, (std::vector<uint64_t>{100, 200, 300}));
  EXPECT_EQ(sender, &t);
  // Stop(true) both halts the timer and clears Enabled, and the 500 ms afterwards add nothing to
  // the three recorded times.
  EXPECT_TRUE(t.Stop(true));
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
  this->Advance(500);
  EXPECT_EQ(at.size(), 3u);
  // Stopping what is not running reports failure and changes no counter.
  EXPECT_FALSE(t.Stop(true));
  EXPECT_EQ(TypeParam::Active(), 0);
}

TYPED_TEST(SimpleTimer, EnabledStartsAndStops) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(40, this->Recorder(at));
  this->T0 = this->Now();
  t.SetEnabled(true);
  this->Advance(100);
  t.SetEnabled(false);
  this->Advance(100);
  EXPECT_EQ(at, (std::vector<uint64_t>{40, 80}));
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
}

TYPED_TEST(SimpleTimer, IntervalZeroCannotStart) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(0, this->Recorder(at));
  // An interval of zero is refused by Start and by SetEnabled(true) alike, and Enabled stays
  // false.
  EXPECT_FALSE(t.Start());
  EXPECT_FALSE(t.Enabled());
  t.SetEnabled(true);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
  this->Advance(1000);
  EXPECT_TRUE(at.empty());
}

TYPED_TEST(SimpleTimer, IntervalZeroHaltsARunningTimerThatStillReadsEnabledAndANewIntervalResumes) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(50, this->Recorder(at));
  this->T0 = this->Now();
  ASSERT_TRUE(t.Start());
  this->Advance(120);  // fires at 50 and 100
  // Interval 0 halts the running timer and drops the active count, yet Enabled stays true, so a
  // later non-zero interval can resume it.
  t.SetInterval(0);
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 0u);
  EXPECT_EQ(TypeParam::Active(), 0);
  this->Advance(300);  // 420
  EXPECT_EQ(at, (std::vector<uint64_t>{50, 100}));
  // The new interval counts from 420, so within 70 ms it fires at 450 and 480.
  t.SetInterval(30);  // counts from now
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 1);
  this->Advance(70);
  EXPECT_EQ(at, (std::vector<uint64_t>{50, 100, 450, 480}));
}

TYPED_TEST(SimpleTimer, ANewIntervalRestartsTheRunningPeriodButNotAStoppedTimer) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(100, this->Recorder(at));
  this->T0 = this->Now();
  ASSERT_TRUE(t.Start());
  this->Advance(60);
  // The period restarts at 60, so with 25 the next calls come at 85 and 110 rather than at 100.
  t.SetInterval(25);  // next at 85, 110, ...
  EXPECT_EQ(TypeParam::Active(), 1) << "restarting does not count the timer twice";
  this->Advance(60);
  EXPECT_EQ(at, (std::vector<uint64_t>{85, 110}));
  // The same interval again changes nothing (no restart of the period).
  this->Advance(10);  // 130
  // Setting an unchanged interval keeps the period: the next call comes at 110 + 25 = 135, whereas
  // a restart at 130 would have moved it to 155.
  t.SetInterval(25);
  this->Advance(5);  // 135
  EXPECT_EQ(at.back(), 135u);
  t.Stop(true);
  // Changing the interval of a stopped timer does not start it, so the count stays at the three
  // calls made at 85, 110 and 135.
  t.SetInterval(10);
  EXPECT_FALSE(t.Enabled());
  this->Advance(100);
  EXPECT_EQ(at.size(), 3u);
}

TYPED_TEST(SimpleTimer, StartOnARunningTimerRestartsItsPeriod) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(100, this->Recorder(at));
  this->T0 = this->Now();
  ASSERT_TRUE(t.Start());
  this->Advance(70);
  // A second Start at 70 restarts the period without counting the timer twice, so the calls come
  // at 170 and 270 instead of 100 and 200.
  ASSERT_TRUE(t.Start());
  EXPECT_EQ(TypeParam::Active(), 1);
  this->Advance(200);
  EXPECT_EQ(at, (std::vector<uint64_t>{170, 270}));
}

TYPED_TEST(SimpleTimer, StopWithoutClearingKeepsEnabled) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(20, this->Recorder(at));
  ASSERT_TRUE(t.Start());
  // Stop(false) removes the timer from the active set but leaves Enabled true, and no call
  // follows.
  EXPECT_TRUE(t.Stop(false));
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
  this->Advance(100);
  EXPECT_TRUE(at.empty());
}

TYPED_TEST(SimpleTimer, AutoDisableFiresOnceAndDisablesBeforeTheEvent) {
  using Timer = typename TestFixture::Timer;
  int calls = 0;
  // This flag starts true so that the assertion below proves the event itself saw the timer
  // already disabled.
  bool enabledInEvent = true;
  Timer t;
  t.SetInterval(30);
  t.SetAutoDisable(true);
  t.SetOnTimer([&](TObject*) {
    ++calls;
    enabledInEvent = t.Enabled();
  });
  ASSERT_TRUE(t.Start());
  // Over 200 ms at interval 30, an auto-disabling timer is called once and then counts as
  // inactive.
  this->Advance(200);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(enabledInEvent);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
  // A one-shot can be fired again.
  ASSERT_TRUE(t.Start());
  this->Advance(30);
  EXPECT_EQ(calls, 2);
}

TYPED_TEST(SimpleTimer, ClearingTheEventHaltsAnEnabledTimerAndANewEventResumesIt) {
  using Timer = typename TestFixture::Timer;
  std::vector<uint64_t> at;
  Timer t(50, this->Recorder(at));
  this->T0 = this->Now();
  ASSERT_TRUE(t.Start());
  this->Advance(60);
  // Clearing the event halts the timer while Enabled stays true; setting a new event at 160
  // resumes it, counting from then, so it next fires at 210.
  t.SetOnTimer(nullptr);
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(TypeParam::Active(), 0);
  this->Advance(100);  // 160
  EXPECT_EQ(at, std::vector<uint64_t>{50});
  t.SetOnTimer(this->Recorder(at));
  EXPECT_EQ(TypeParam::Active(), 1);
  this->Advance(50);
  EXPECT_EQ(at, (std::vector<uint64_t>{50, 210}));
  // Swapping one event for another keeps the period.
  this->Advance(20);  // 230
  std::vector<uint64_t> other;
  // Swapping the event at 230 does not restart the period: the next call still comes at 260, and
  // it goes to the new recorder only.
  t.SetOnTimer(this->Recorder(other));
  this->Advance(40);  // 270
  EXPECT_EQ(other, std::vector<uint64_t>{260});
  EXPECT_EQ(at.size(), 2u);
}

TYPED_TEST(SimpleTimer, TagIsStored) {
  using Timer = typename TestFixture::Timer;
  // A null event is accepted at construction.
  Timer t(10, nullptr);
  EXPECT_EQ(t.Tag(), 0);
  t.SetTag(-7);
  EXPECT_EQ(t.Tag(), -7);
}

TYPED_TEST(SimpleTimer, CountersFollowTimersAndTheWindowLivesWithTheLastOne) {
  using Timer = typename TestFixture::Timer;
  auto a = std::make_unique<Timer>(10, [](TObject*) {});
  auto b = std::make_unique<Timer>(20, [](TObject*) {});
  auto c = std::make_unique<Timer>();
  // The window handle is taken while timers exist so that the later asserts can prove the same
  // window serves all of them and is destroyed with the last timer.
  HWND w = TypeParam::Window();
  EXPECT_EQ(TypeParam::Count(), 3);
  ASSERT_TRUE(a->Start());
  ASSERT_TRUE(b->Start());
  EXPECT_EQ(TypeParam::Active(), 2);
  // Starting needs no event (it only has nothing to call).
  ASSERT_TRUE(c->Start());
  EXPECT_EQ(TypeParam::Active(), 3);
  // Destroying a running timer stops it.
  a.reset();
  EXPECT_EQ(TypeParam::Count(), 2);
  EXPECT_EQ(TypeParam::Active(), 2);
  EXPECT_EQ(TypeParam::Window(), w) << "one window for all timers of the unit";
  b.reset();
  EXPECT_EQ(TypeParam::Active(), 1);
  // Timer c runs at the default interval of 1000, so 2500 ms makes it fire twice with no event;
  // this must not fail.
  this->Advance(2500);  // fires with nothing to call
  c.reset();
  EXPECT_EQ(TypeParam::Active(), 0);
  EXPECT_EQ(TypeParam::Count(), 0);
  EXPECT_EQ(TypeParam::Window(), HWND(0));
  EXPECT_FALSE(IsWindow(w));
  // A new timer makes a new window.
  Timer d(10, [](TObject*) {});
  EXPECT_EQ(TypeParam::Count(), 1);
  EXPECT_TRUE(IsWindow(TypeParam::Window()));
}

TYPED_TEST(SimpleTimer, TimersOfOneUnitFireInDueOrder) {
  using Timer = typename TestFixture::Timer;
  std::vector<int> order;
  // Trace over 100 ms: a is due at 30, 60 and 90, b at 50 and 100, which interleave into 30, 50,
  // 30, 30, 50.
  Timer a(30, [&](TObject*) { order.push_back(30); });
  Timer b(50, [&](TObject*) { order.push_back(50); });
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  this->Advance(100);
  EXPECT_EQ(order, (std::vector<int>{30, 50, 30, 30, 50}));
}

TYPED_TEST(SimpleTimer, AOneShotMayFreeItselfAndTheSharedWindowInItsEvent) {
  using Timer = typename TestFixture::Timer;
  // The timer is heap-allocated because its own event deletes it through Sender; a call count of
  // one shows the freed timer is not fired again, and removing the last timer also removes the
  // window.
  Timer* t = new Timer(20, nullptr);
  int calls = 0;
  t->SetAutoDisable(true);
  t->SetOnTimer([&](TObject* Sender) {
    ++calls;
    delete static_cast<Timer*>(Sender);
  });
  ASSERT_TRUE(t->Start());
  this->Advance(100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TypeParam::Count(), 0);
  EXPECT_EQ(TypeParam::Window(), HWND(0));
}

TYPED_TEST(SimpleTimer, AnEventMayFreeAnotherRunningTimer) {
  using Timer = typename TestFixture::Timer;
  auto victim = std::make_unique<Timer>(20, nullptr);
  int victimCalls = 0;
  victim->SetOnTimer([&](TObject*) { ++victimCalls; });
  // Both timers are due at 20, and the killer, started first, destroys the victim by resetting the
  // unique_ptr; the victim is never called, and only the killer remains counted and active.
  Timer killer(20, [&](TObject*) { victim.reset(); });
  // The killer was started first, so at 20 ms it fires before the victim.
  ASSERT_TRUE(killer.Start());
  ASSERT_TRUE(victim->Start());
  this->Advance(100);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(TypeParam::Count(), 1);
  EXPECT_EQ(TypeParam::Active(), 1);
}

// --- The two units apart ------------------------------------------------------------------

TEST_F(SimpleTimerFixture, TheTwoUnitsKeepTheirOwnWindowsAndCounters) {
  // The timer of one unit must not create a window for the other unit or change its counters.
  uYxSimpleTimer::TSimpleTimer a(10, [](TObject*) {});
  EXPECT_EQ(uYxSimpleTimer::GetSimpleTimerCount(), 1);
  EXPECT_EQ(uSimpleTimer::GetSimpleTimerCount(), 0);
  EXPECT_EQ(uSimpleTimer::GetSimpleTimerWindow(), HWND(0));
  {
    uSimpleTimer::TSimpleTimer b(10, [](TObject*) {});
    uSimpleTimer::TSimpleTimer c;
    ASSERT_TRUE(b.Start());
    EXPECT_EQ(uSimpleTimer::GetSimpleTimerCount(), 2);
    EXPECT_EQ(uSimpleTimer::GetSimpleTimerActiveCount(), 1);
    EXPECT_EQ(uYxSimpleTimer::GetSimpleTimerActiveCount(), 0);
    EXPECT_NE(uSimpleTimer::GetSimpleTimerWindow(), uYxSimpleTimer::GetSimpleTimerWindow());
  }
  // Leaving the block destroys b and c, which removes the plain unit's window while the other
  // unit's timer and window remain.
  EXPECT_EQ(uSimpleTimer::GetSimpleTimerCount(), 0);
  EXPECT_EQ(uSimpleTimer::GetSimpleTimerWindow(), HWND(0));
  EXPECT_EQ(uYxSimpleTimer::GetSimpleTimerCount(), 1);
  EXPECT_TRUE(IsWindow(uYxSimpleTimer::GetSimpleTimerWindow()));
}

TEST_F(SimpleTimerFixture, TheTimerIdIsTheObjectsAddress) {
  uSimpleTimer::TSimpleTimer t;
  // The identifier is the object's address cast to UINT_PTR, so any two live timers have different
  // identifiers.
  EXPECT_EQ(t.TimerId(), reinterpret_cast<UINT_PTR>(&t));
}

TEST_F(SimpleTimerFixture, TheSharedWindowAnswersOtherMessagesByDefault) {
  uYxSimpleTimer::TSimpleTimer t(10, [](TObject*) {});
  HWND w = uYxSimpleTimer::GetSimpleTimerWindow();
  // A stray WM_TIMER with an unknown identifier reaches no timer.
  EXPECT_EQ(SendMessage(w, WM_TIMER, 12345, 0), 0);
  EXPECT_EQ(SendMessage(w, WM_USER + 5, 1, 2), 0);
}

}  // namespace
}  // namespace yx
