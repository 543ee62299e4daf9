// The SVG animation control on the headless desktop with its virtual
// clock: the timer, the playback position at exact times, looping against
// stopping at the duration, speed, rewinding, frame rate, the source and
// tint it resolves, and the frames it paints.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"
#include "yxskin/svg/uYxSkinSvgAnimate.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;

// A 10 x 10 black block sliding right over a 40 x 10 view: x = 15 t for
// 0 <= t <= 2 s, then frozen at 30. Played once, so the document's own
// time shows the end position after 2 s.
const char16_t* const kSlide =
    u"<svg viewBox='0 0 40 10'><rect width='10' height='10' fill='#000'>"
    u"<animate attributeName='x' values='0;30' dur='2s' fill='freeze'/></rect></svg>";
// A spinner that repeats by itself: one full turn per second.
const char16_t* const kSpin =
    u"<svg viewBox='0 0 24 24'><g><rect x='10' y='1' width='4' height='7' fill='#000'/>"
    u"<animateTransform attributeName='transform' type='rotate' from='0 12 12' to='360 12 12' dur='1s' "
    u"repeatCount='indefinite'/></g></svg>";
const char16_t* const kStatic = u"<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='#000'/></svg>";
// Animated, but without any duration: the time grows for ever.
const char16_t* const kEndless =
    u"<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='#000'><set attributeName='x' to='1'/></rect></svg>";

constexpr TColor32 kWhite = 0xFFFFFFFF;

class SvgAnimateControl : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
  }
  void TearDown() override {
    test::ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
  }
  TForm* MakeForm(int W = 120, int H = 60) {
    Application()->CreateForm(Form);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, W, H);
    Form->SetColor(clWhite);
    return Form;
  }
  // An animation on a shown white form; FPS 50 makes the timer tick every
  // 20 ms, so that ticks land on whole tenths of a second.
  TYxSkinSvgAnimate* AddAnim(const String& Svg, TRect R = TRect(0, 0, 40, 10)) {
    if (!Form) MakeForm();
    auto* a = new TYxSkinSvgAnimate(Form);
    a->SetBoundsRect(R);
    a->SetParent(Form);
    a->SetFPS(50);
    a->GetSvg()->SetSource(Svg);
    Form->Show();
    Headless().ProcessPending();
    return a;
  }
  // The form as shown, after everything pending was painted (kept until
  // the test ends).
  TBitmap32& Shot() {
    Headless().ProcessPending();
    TBitmap32& b = FShots.emplace_back();
    Headless().CaptureWindow(Form->Handle(), b);
    return b;
  }
  std::list<TBitmap32> FShots;
  // Where the sliding block's left edge is in a 40 x 10 shot: the first
  // column whose middle pixel is mostly dark.
  static int BlockLeft(const TBitmap32& B) {
    for (int x = 0; x < 40; ++x)
      if ((B.Pixel(x, 5) & 0xFF) < 128) return x;
    return -1;
  }
  TForm* Form = nullptr;
};

// ---------------------------------------------------------------- defaults and state

TEST_F(SvgAnimateControl, Defaults) {
  TYxSkinSvgAnimate a(nullptr);
  EXPECT_EQ(a.Width(), 64);
  EXPECT_EQ(a.Height(), 64);
  EXPECT_FALSE(a.GetActive());
  EXPECT_EQ(a.GetFPS(), 60);
  EXPECT_EQ(a.Timer()->Interval(), 16u);
  EXPECT_TRUE(a.GetLoop());
  EXPECT_FLOAT_EQ(a.GetSpeed(), 1.0f);
  EXPECT_TRUE(a.GetStretch());
  EXPECT_TRUE(a.GetCenter());
  EXPECT_TRUE(a.GetTransparent());
  EXPECT_EQ(a.GetOpacity(), 255);
  EXPECT_EQ(a.GetSvgColor(), clNone);
  EXPECT_EQ(a.GetCurrentTime(), 0);
  EXPECT_FALSE(a.IsAnimated());
  EXPECT_EQ(a.Duration(), 0);
  EXPECT_EQ(a.Document(), nullptr);
  EXPECT_FALSE(a.TimerRunning());
}

TEST_F(SvgAnimateControl, FpsTable) {
  struct Case {
    int Fps;
    int ExpFps;
    UINT ExpInterval;
  };
  // Applied one after another to the same control.
  const Case cases[] = {{30, 30, 33}, {0, 30, 33}, {-5, 30, 33}, {7, 7, 142},
                        {1000, 1000, 1}, {5000, 5000, 1}, {60, 60, 16}, {1, 1, 1000}};
  TYxSkinSvgAnimate a(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fps);
    a.SetFPS(c.Fps);
    EXPECT_EQ(a.GetFPS(), c.ExpFps);
    EXPECT_EQ(a.Timer()->Interval(), c.ExpInterval);
  }
}

TEST_F(SvgAnimateControl, DocumentAndDurationFollowTheSource) {
  TYxSkinSvgAnimate a(nullptr);
  a.GetSvg()->SetSource(kSlide);
  const TYxSvgDocument* d1 = a.Document();
  ASSERT_NE(d1, nullptr);
  EXPECT_TRUE(a.IsAnimated());
  EXPECT_DOUBLE_EQ(a.Duration(), 2);
  // Settings that do not change the source keep the prepared document.
  a.SetSvgColor(clRed);
  a.GetSvg()->SetOverrideColor(0xFF00FF00);
  EXPECT_EQ(a.Document(), d1);
  a.GetSvg()->SetSource(kStatic);
  ASSERT_NE(a.Document(), nullptr);
  EXPECT_FALSE(a.IsAnimated());
  EXPECT_EQ(a.Duration(), 0);
  a.GetSvg()->SetSource(u"no element here");
  ASSERT_NE(a.Document(), nullptr);
  EXPECT_FALSE(a.Document()->IsValid());
  EXPECT_FALSE(a.IsAnimated());
  EXPECT_EQ(a.Duration(), 0);
  a.GetSvg()->SetSource(u"  ");
  EXPECT_EQ(a.Document(), nullptr);
}

TEST_F(SvgAnimateControl, SourceAndOverrideResolutionTable) {
  TYxSkinResManager* m = TYxSkinResManagerObj();
  m->AddSvgRes(kSpin, u"Spinner", String());
  TYxSkinSvgImageList* list = m->GetSvgImageList();
  list->GetImages()->GetItem(list->FindByResID(u"Spinner"))->GetSVGData()->SetOverrideColor(0xFF0000FF);
  m->AddSvgRes(u"", u"Blank", String());
  struct Case {
    const char16_t* ResID;
    const char16_t* Own;
    TColor32 OwnOverride;
    TColor Tint;
    const char16_t* ExpSource;
    TColor32 ExpOverride;
  };
  const Case cases[] = {
      {u"", kSlide, 0, clNone, kSlide, 0},
      {u"", kSlide, 0x80FF0000, clNone, kSlide, 0x80FF0000},
      {u"", kSlide, 0x80FF0000, clLime, kSlide, 0xFF00FF00},
      {u"", kSlide, 0, clDefault, kSlide, 0},
      // From the list: its source; the own override beats the item's, the
      // tint beats both.
      {u"spinner", kSlide, 0, clNone, kSpin, 0xFF0000FF},
      {u"Spinner", u"", 0xFFFF0000, clNone, kSpin, 0xFFFF0000},
      {u"Spinner", u"", 0xFFFF0000, TColor(0x563412), kSpin, 0xFF123456},
      // Nothing usable under the identifier: the own brush.
      {u"Blank", kSlide, 0, clNone, kSlide, 0},
      {u"Unknown", kSlide, 0, clNone, kSlide, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.ResID));
    TYxSkinSvgAnimate a(nullptr);
    a.GetSvg()->SetSource(c.Own);
    a.GetSvg()->SetOverrideColor(c.OwnOverride);
    a.SetYxResID(c.ResID);
    a.SetSvgColor(c.Tint);
    ASSERT_NE(a.Document(), nullptr);
    EXPECT_EQ(a.ActiveOverride(), c.ExpOverride) << Hex32(a.ActiveOverride());
    EXPECT_DOUBLE_EQ(a.Duration(), String(c.ExpSource) == kSpin ? 1.0 : 2.0);
  }
}

// ---------------------------------------------------------------- the clock

TEST_F(SvgAnimateControl, PlaysAtExactVirtualTimes) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->Play();
  EXPECT_TRUE(a->GetActive());
  EXPECT_TRUE(a->TimerRunning());
  struct Step {
    int AdvanceMs;
    double Time;
  };
  // Loop is on: 2.5 s shows 0.5 s again.
  const Step steps[] = {{100, 0.1}, {400, 0.5}, {1000, 1.5}, {400, 1.9}, {100, 0.0}, {500, 0.5}, {2000, 0.5}};
  for (const Step& s : steps) {
    Headless().AdvanceTime(uint64_t(s.AdvanceMs));
    EXPECT_NEAR(a->GetCurrentTime(), s.Time, 1e-9) << "after +" << s.AdvanceMs;
  }
  EXPECT_TRUE(a->GetActive());
}

TEST_F(SvgAnimateControl, LoopingShowsTheSameFrameOneDurationLater) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->Play();
  Headless().AdvanceTime(500);
  TBitmap32& at05 = Shot();
  EXPECT_EQ(BlockLeft(at05), 8) << "x = 7.5 covers half of column 7";
  Headless().AdvanceTime(1000);
  TBitmap32& at15 = Shot();
  EXPECT_EQ(BlockLeft(at15), 23);
  Headless().AdvanceTime(1000);
  TBitmap32& at25 = Shot();
  EXPECT_EQ(test::ComparePixels(at25, at05).Count, 0) << "2.5 s looks like 0.5 s";
  EXPECT_NE(test::ComparePixels(at15, at05).Count, 0);
}

TEST_F(SvgAnimateControl, WithoutLoopItStopsAtTheEndOnce) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->SetLoop(false);
  int completes = 0;
  TObject* sender = nullptr;
  a->OnComplete = [&](TObject* S) {
    ++completes;
    sender = S;
  };
  a->Play();
  Headless().AdvanceTime(1900);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(a->GetActive());
  Headless().AdvanceTime(600);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(sender, a);
  EXPECT_FALSE(a->GetActive());
  EXPECT_FALSE(a->TimerRunning());
  EXPECT_DOUBLE_EQ(a->GetCurrentTime(), 2.0);
  // The last frame stays: the block at its frozen end, x = 30.
  TBitmap32& s = Shot();
  EXPECT_EQ(BlockLeft(s), 30);
  EXPECT_EQ(s.Pixel(5, 5), kWhite);
  Headless().AdvanceTime(3000);
  EXPECT_EQ(completes, 1);
  EXPECT_DOUBLE_EQ(a->GetCurrentTime(), 2.0);
  // Playing again after the end starts from the beginning.
  a->Play();
  Headless().AdvanceTime(500);
  EXPECT_NEAR(a->GetCurrentTime(), 0.5, 1e-9);
  EXPECT_TRUE(a->GetActive());
  EXPECT_EQ(completes, 1);
}

TEST_F(SvgAnimateControl, StopKeepsThePositionAndPlayGoesOnFromIt) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->Play();
  Headless().AdvanceTime(700);
  a->Stop();
  EXPECT_FALSE(a->TimerRunning());
  Headless().AdvanceTime(5000);
  EXPECT_NEAR(a->GetCurrentTime(), 0.7, 1e-9);
  a->Play();
  Headless().AdvanceTime(300);
  EXPECT_NEAR(a->GetCurrentTime(), 1.0, 1e-9);
}

TEST_F(SvgAnimateControl, SpeedScalesTimeWithoutJumps) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->SetLoop(false);
  bool done = false;
  a->OnComplete = [&](TObject*) { done = true; };
  a->SetSpeed(2);
  a->Play();
  Headless().AdvanceTime(500);
  EXPECT_NEAR(a->GetCurrentTime(), 1.0, 1e-9);
  Headless().AdvanceTime(500);
  EXPECT_TRUE(done) << "2 s of document in 1 s";
  // Changing the speed while playing keeps the position, also between
  // timer ticks.
  a->Rewind();
  a->SetSpeed(1);
  a->Play();
  Headless().AdvanceTime(400);
  EXPECT_NEAR(a->GetCurrentTime(), 0.4, 1e-9);
  Headless().AdvanceTime(10);  // no tick in between: the stored position is still 0.4
  a->SetSpeed(0.5f);
  EXPECT_NEAR(a->GetCurrentTime(), 0.41, 1e-9);
  Headless().AdvanceTime(190);
  EXPECT_NEAR(a->GetCurrentTime(), 0.41 + 0.095, 1e-9);
  // Zero and negative speeds are ignored.
  a->SetSpeed(0);
  a->SetSpeed(-1);
  EXPECT_FLOAT_EQ(a->GetSpeed(), 0.5f);
}

TEST_F(SvgAnimateControl, RewindRestartsAtOnce) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->Play();
  Headless().AdvanceTime(1300);
  a->Rewind();
  EXPECT_EQ(a->GetCurrentTime(), 0);
  EXPECT_EQ(BlockLeft(Shot()), 0);
  Headless().AdvanceTime(200);
  EXPECT_NEAR(a->GetCurrentTime(), 0.2, 1e-9);
  EXPECT_TRUE(a->GetActive());
}

TEST_F(SvgAnimateControl, TimerRunsOnlyForAnimatedDocumentsAtRunTime) {
  struct Case {
    const char16_t* Svg;
    bool Designing;
    bool Runs;
  };
  const Case cases[] = {
      {kSlide, false, true},   {kSpin, false, true}, {kEndless, false, true}, {kStatic, false, false},
      {u"garbage", false, false}, {u"", false, false}, {kSlide, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Svg) + (c.Designing ? " designing" : ""));
    TYxSkinSvgAnimate a(nullptr);
    if (c.Designing) a.SetDesigning(true);
    a.GetSvg()->SetSource(c.Svg);
    a.SetActive(true);
    EXPECT_TRUE(a.GetActive()) << "Active reads back whatever the document";
    EXPECT_EQ(a.TimerRunning(), c.Runs);
  }
}

TEST_F(SvgAnimateControl, SourceChangesWhilePlaying) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->Play();
  Headless().AdvanceTime(600);
  // A new document starts at time 0 and keeps playing.
  a->GetSvg()->SetSource(kSpin);
  EXPECT_EQ(a->GetCurrentTime(), 0);
  EXPECT_TRUE(a->TimerRunning());
  Headless().AdvanceTime(1300);
  EXPECT_NEAR(a->GetCurrentTime(), 0.3, 1e-9);
  // A static one stops the timer but stays active.
  a->GetSvg()->SetSource(kStatic);
  EXPECT_FALSE(a->TimerRunning());
  EXPECT_TRUE(a->GetActive());
  // Back to an animated one: the timer comes back.
  a->GetSvg()->SetSource(kSlide);
  EXPECT_TRUE(a->TimerRunning());
  // The source gone: the timer goes off, and a stray tick is harmless.
  a->GetSvg()->SetSource(String());
  EXPECT_FALSE(a->TimerRunning());
  a->TimerTick();
  EXPECT_FALSE(a->TimerRunning());
}

TEST_F(SvgAnimateControl, ADocumentWithoutDurationPlaysForEver) {
  TYxSkinSvgAnimate* a = AddAnim(kEndless);
  ASSERT_TRUE(a->IsAnimated());
  EXPECT_EQ(a->Duration(), 0);
  a->SetLoop(false);
  a->Play();
  Headless().AdvanceTime(7000);
  EXPECT_NEAR(a->GetCurrentTime(), 7.0, 1e-9);
  EXPECT_TRUE(a->GetActive());
}

TEST_F(SvgAnimateControl, CurrentTimeCanBeSetAndPlaybackContinuesFromIt) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  a->SetCurrentTime(1.5);
  EXPECT_EQ(BlockLeft(Shot()), 23);
  a->Play();
  Headless().AdvanceTime(200);
  EXPECT_NEAR(a->GetCurrentTime(), 1.7, 1e-9);
  a->SetCurrentTime(0.25);
  Headless().AdvanceTime(100);
  EXPECT_NEAR(a->GetCurrentTime(), 0.35, 1e-9);
  // Several durations ahead: looping folds the position back in one step.
  a->SetCurrentTime(6.5);
  Headless().AdvanceTime(20);
  EXPECT_NEAR(a->GetCurrentTime(), 0.52, 1e-9);
}

// ---------------------------------------------------------------- painting

TEST_F(SvgAnimateControl, FramesMatchTheDocumentRenderedAtThatTime) {
  // Every painted frame equals the document rendered at the position, over
  // the form's white.
  TYxSkinSvgAnimate* a = AddAnim(kSpin, TRect(0, 0, 24, 24));
  a->Play();
  TYxSvgDocument doc(kSpin);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    Headless().AdvanceTime(140);
    TBitmap32& s = Shot();
    TBitmap32 frame, expect;
    frame.SetCombineMode(cmMerge);
    ASSERT_TRUE(doc.RenderAt(&frame, 24, 24, a->GetCurrentTime(), 0, false, 1));
    expect.SetSize(24, 24);
    expect.Clear(kWhite);
    frame.SetDrawMode(dmBlend);
    frame.DrawTo(expect, 0, 0);
    TBitmap32 got;
    got.SetSize(24, 24);
    got.Draw(0, 0, TRect(0, 0, 24, 24), s);
    EXPECT_EQ(test::ComparePixels(got, expect, 1).Count, 0) << test::DescribeDiff(test::ComparePixels(got, expect, 1));
  }
}

TEST_F(SvgAnimateControl, TintOpacityAndPlacementInPixels) {
  MakeForm(120, 60);
  // Tinted red, not stretched: the 40 x 10 document at its own size, centred
  // in 60 x 30.
  TYxSkinSvgAnimate* a = AddAnim(kSlide, TRect(0, 0, 60, 30));
  a->SetSvgColor(clRed);
  a->SetStretch(false);
  EXPECT_EQ(a->GetDestRect(), TRect(10, 10, 50, 20));
  TBitmap32& s = Shot();
  EXPECT_EQ(s.Pixel(15, 15), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(9, 15), kWhite);
  EXPECT_EQ(s.Pixel(25, 15), kWhite);
  EXPECT_EQ(s.Pixel(15, 9), kWhite);
  // Top-left corner.
  a->SetCenter(false);
  EXPECT_EQ(a->GetDestRect(), TRect(0, 0, 40, 10));
  TBitmap32& s2 = Shot();
  EXPECT_EQ(s2.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(s2.Pixel(15, 15), kWhite);
  // Half opaque over white.
  a->SetOpacity(128);
  TBitmap32& s3 = Shot();
  EXPECT_TRUE(Near(s3.Pixel(5, 5), test::Over(kWhite, 0xFFFF0000, 128), 1)) << Hex32(s3.Pixel(5, 5));
  // Opaque control colour around the picture.
  a->SetTransparent(false);
  a->SetColor(clBlue);
  TBitmap32& s4 = Shot();
  EXPECT_EQ(s4.Pixel(50, 25), 0xFF0000FFu);
  EXPECT_EQ(s4.Pixel(70, 25), kWhite) << "outside the control";
  // Stretched into 60 x 30: fitted uniformly to 60 x 15 in the middle.
  a->SetStretch(true);
  a->SetOpacity(255);
  EXPECT_EQ(a->GetDestRect(), TRect(0, 0, 60, 30));
  TBitmap32& s5 = Shot();
  EXPECT_EQ(s5.Pixel(7, 15), 0xFFFF0000u);
  EXPECT_EQ(s5.Pixel(7, 6), 0xFF0000FFu);
  EXPECT_EQ(s5.Pixel(20, 15), 0xFF0000FFu);
}

TEST_F(SvgAnimateControl, TheTimerRepaintsTheControl) {
  TYxSkinSvgAnimate* a = AddAnim(kSlide);
  TBitmap32& first = Shot();
  EXPECT_EQ(BlockLeft(first), 0);
  a->Play();
  Headless().AdvanceTime(1000);
  // Nothing else asked for a paint: the ticks did.
  TBitmap32 later;
  Headless().CaptureWindow(Form->Handle(), later);
  EXPECT_EQ(BlockLeft(later), 15);
}

TEST_F(SvgAnimateControl, AutoSizeTakesTheDocumentSize) {
  TYxSkinSvgAnimate a(nullptr);
  a.SetBounds(3, 4, 50, 50);
  a.SetAutoSize(true);
  EXPECT_EQ(a.Width(), 50) << "nothing to size by";
  a.GetSvg()->SetSource(kSlide);
  EXPECT_EQ(a.BoundsRect(), TRect(3, 4, 43, 14));
  a.GetSvg()->SetSource(u"<svg width='17.5' height='30'><set attributeName='x' to='1'/></svg>");
  EXPECT_EQ(a.BoundsRect(), TRect(3, 4, 21, 34));
  // No readable size: left alone.
  a.GetSvg()->SetSource(u"<svg><rect width='5' height='5'/></svg>");
  EXPECT_EQ(a.BoundsRect(), TRect(3, 4, 21, 34));
}

TEST_F(SvgAnimateControl, DesignerFrameAndNoPlayback) {
  MakeForm(60, 40);
  auto* a = new TYxSkinSvgAnimate(Form);
  a->SetBounds(5, 5, 30, 20);
  a->SetParent(Form);
  a->SetDesigning(true);
  Form->Show();
  TBitmap32& s = Shot();
  int grey = 0;
  for (int x = 5; x < 35; ++x) grey += s.Pixel(x, 5) == 0xFF808080u;
  EXPECT_GT(grey, 5);
  EXPECT_LT(grey, 30);
  a->GetSvg()->SetSource(kSpin);
  a->SetActive(true);
  EXPECT_FALSE(a->TimerRunning());
  TBitmap32& s2 = Shot();
  EXPECT_NE(s2.Pixel(6, 5), 0xFF808080u);
}

// ---------------------------------------------------------------- goldens

TEST_F(SvgAnimateControl, GoldenSpinnerFrames) {
  const String spinner =
      u"<svg viewBox='0 0 24 24'><circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-opacity='0.2' "
      u"stroke-width='3'/><g><path d='M12 3a9 9 0 0 1 9 9' fill='none' stroke='#000' stroke-width='3' "
      u"stroke-linecap='round'/><animateTransform attributeName='transform' type='rotate' from='0 12 12' "
      u"to='360 12 12' dur='1s' repeatCount='indefinite'/></g></svg>";
  MakeForm(4 * 36, 36);
  TYxSkinSvgAnimate* anims[4];
  for (int i = 0; i < 4; ++i) {
    anims[i] = AddAnim(spinner, TRect(i * 36 + 2, 2, i * 36 + 34, 34));
    anims[i]->SetSvgColor(TColor(0xC06020));
    anims[i]->SetCurrentTime(i * 0.125);
  }
  EXPECT_GOLDEN(Shot(), "yxskin/TYxSkinSvgAnimate/spinner_frames");
}

TEST_F(SvgAnimateControl, GoldenTranslucentDotsOverChecker) {
  // Eight dots whose opacity runs round the circle, at their own 24 x 24
  // size in the middle of each control, translucent over a skinned
  // checkerboard parent.
  String dots = u"<svg width='24' height='24'>";
  const int xs[] = {12, 17, 19, 17, 12, 7, 5, 7}, ys[] = {5, 7, 12, 17, 19, 17, 12, 7};
  for (int i = 0; i < 8; ++i)
    dots += u"<circle cx='" + IntToStr(xs[i]) + u"' cy='" + IntToStr(ys[i]) +
            u"' r='2' fill='#000'><animate attributeName='opacity' values='1;0.15;0.15' keyTimes='0;0.5;1' "
            u"dur='0.8s' begin='" + FloatToSvgStr(-0.8 + 0.1 * i) + u"s' repeatCount='indefinite'/></circle>";
  dots += u"</svg>";
  MakeForm(3 * 40, 40);
  auto* back = new test::TBackdrop(Form);
  back->SetBoundsRect(TRect(0, 0, 120, 40));
  back->Checker = true;
  back->SetParent(Form);
  for (int i = 0; i < 3; ++i) {
    auto* a = new TYxSkinSvgAnimate(Form);
    a->SetBounds(i * 40 + 2, 2, 36, 36);
    a->SetParent(back);
    a->GetSvg()->SetSource(dots);
    a->SetStretch(false);
    a->SetOpacity(170);
    a->SetSvgColor(i == 2 ? TColor(0x2040C0) : clNone);
    a->SetCurrentTime(0.05 + 0.3 * i);  // between key times
  }
  Form->Show();
  EXPECT_GOLDEN(Shot(), "yxskin/TYxSkinSvgAnimate/translucent_dots_checker");
}

}  // namespace
}  // namespace yx
