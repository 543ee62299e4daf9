// Windowless title-bar controls: registration with the form, the shared
// 100 ms hub, hover tracking and hints, the position rules, caption button
// states and groups, and the system buttons' pictures, places and commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/forms/uYxSkinNCButton.h"
#include "yxskin/forms/uYxSkinNCCtrlBase.h"
#include "yxskin/forms/uYxSkinReg.h"
#include "yxskin/foundation/uYxMessages.h"
#include "yxskin/resources/uYxSkinResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx::test {
namespace {

// A form that answers the title-bar messages the way a skinned form does:
// it lists registered controls, frees the ones taken off, counts frame
// repaints and records the window commands it is sent (without acting on
// them).
class THostForm : public TForm, public IYxNCCtrlHost {
  YX_CLASS(THostForm, TForm)
 public:
  explicit THostForm(TComponent* AOwner) : TForm(AOwner) {}
  // Controls in the order the host accepted them. Entries are added only by SKM_ADDNCCONTROL and
  // removed either by SKM_REMOVENCCONTROL or by NCControlDestroyed when a listed control is freed.
  std::vector<TYxSkinNCCtrlBase*> List;
  // Counts every SKM_NCPAINT that reaches this form, including the one sent after each accepted
  // registration, so tests compare differences rather than absolute values.
  int NCPaints = 0;
  // Incremented before any check, so it also counts registrations that are rejected. Tests use it
  // to see whether the hub asked again.
  int Registrations = 0;
  // Each WM_SYSCOMMAND wParam in arrival order. The message is swallowed here and never reaches
  // TForm::WndProc, so a close or maximise command has no effect on the window.
  std::vector<WPARAM> SysCommands;

  // std::erase removes every copy of the pointer and does nothing when the control was never
  // listed. This lets a control freed directly with delete disappear from List at once.
  void NCControlDestroyed(TYxSkinNCCtrlBase* Ctrl) override { std::erase(List, Ctrl); }

  // Compares pointers only and never dereferences them, so it can also be asked about a control
  // that is already gone.
  bool Lists(const TYxSkinNCCtrlBase* Ctrl) const { return std::ranges::find(List, Ctrl) != List.end(); }

 protected:
  // Handles the two registration messages, repaint requests and window commands itself. Every
  // other message goes to the normal form handling.
  void WndProc(TMessage& M) override {
    switch (M.Msg) {
      case SKM_ADDNCCONTROL: {
        ++Registrations;
        // The message is posted, so by the time it is handled the pointer may name a freed
        // control. It is checked with IsLiveNCControl before anything is done through it.
        auto* c = reinterpret_cast<TYxSkinNCCtrlBase*>(M.WParam);
        // Drops dead controls and repeats. In both cases Registrations has already been counted,
        // so a rejected message is still visible to the tests.
        if (!IsLiveNCControl(c) || Lists(c)) return;
        List.push_back(c);
        // Setting the parent and the hooked flag is what makes the control treat itself as
        // registered. Hooked() becoming true is the signal the hub and the tests wait for.
        c->SetParentObject(this);
        c->SetHooked(true);
        // Perform delivers the message synchronously to this same WndProc. Each accepted
        // registration therefore raises NCPaints by exactly one, which the first test checks.
        Perform(SKM_NCPAINT, 0, 0);
        return;
      }
      case SKM_REMOVENCCONTROL: {
        auto* c = reinterpret_cast<TYxSkinNCCtrlBase*>(M.WParam);
        // Walks from the end and handles only the first match. A control that is not listed is
        // left alone and stays alive, as the RemoveSelf test expects for a control the form never
        // took.
        for (int i = int(List.size()) - 1; i >= 0; --i)
          if (List[size_t(i)] == c) {
            // Unlisting comes before delete. When the destructor then reports back through
            // NCControlDestroyed, the erase finds nothing left to remove.
            List.erase(List.begin() + i);
            // The host owns a control it removes: after this message the caller's pointer is
            // dangling.
            delete c;
            break;
          }
        return;
      }
      case SKM_NCPAINT:
        ++NCPaints;
        return;
      case WM_SYSCOMMAND:
        SysCommands.push_back(M.WParam);
        return;
      default:
        TForm::WndProc(M);
    }
  }
};

// A host that is a separate component, as a form skin is.
class THostComponent : public TComponent, public IYxNCCtrlHost {
  YX_CLASS(THostComponent, TComponent)
 public:
  explicit THostComponent(TComponent* AOwner) : TComponent(AOwner) {}
  // Only grows. It keeps the address of each control reported destroyed, so tests can compare
  // those addresses after the controls are freed but must never dereference them.
  std::vector<TYxSkinNCCtrlBase*> Dropped;
  void NCControlDestroyed(TYxSkinNCCtrlBase* Ctrl) override { Dropped.push_back(Ctrl); }
};

// A plain control that reports its timer calls, pointer moves and end.
class TProbeCtrl : public TYxSkinNCCtrlBase {
  YX_CLASS(TProbeCtrl, TYxSkinNCCtrlBase)
 public:
  explicit TProbeCtrl(TComponent* AOwner) : TYxSkinNCCtrlBase(AOwner) {}
  ~TProbeCtrl() override {
    // Writing through a pointer the test owns lets a test learn of the deletion without touching
    // the freed control.
    if (Destroyed) *Destroyed = true;
  }
  std::string Label;
  // Called on each hub tick before the base class's timer work. If it throws, the base DoTimer is
  // skipped for this control and the exception leaves DoTimer.
  std::function<void(TProbeCtrl*)> OnTick;
  // Freed by this control's next tick (itself last, when set).
  std::vector<TProbeCtrl*> KillOnTick;
  bool KillSelfOnTick = false;
  int Moves = 0;
  bool* Destroyed = nullptr;
  // Order matters. Other controls are freed first, then this one, and the method returns right
  // after delete this so no member is read from freed memory.
  void DoTimer(TObject* Sender) override {
    for (TProbeCtrl* k : KillOnTick) delete k;
    if (KillSelfOnTick) {
      delete this;
      return;
    }
    if (OnTick) OnTick(this);
    TYxSkinNCCtrlBase::DoTimer(Sender);
  }

 protected:
  // Counts only the calls the base class makes. The hover table shows these come only while the
  // cursor is inside the rectangle.
  void MouseMove() override { ++Moves; }
};

// Exposes the protected bits the tests look at.
class TNCButtonProbe : public TYxSkinNCButton {
  YX_CLASS(TNCButtonProbe, TYxSkinNCButton)
 public:
  explicit TNCButtonProbe(TComponent* AOwner) : TYxSkinNCButton(AOwner) {}
  // Same test-owned flag as TProbeCtrl's, set in the destructor so RemoveSelf's delete can be
  // observed.
  bool* Destroyed = nullptr;
  ~TNCButtonProbe() override {
    if (Destroyed) *Destroyed = true;
  }
};

// Screen position of every host form. Because the forms are borderless, form point (X, Y) is at
// screen (100 + X, 100 + Y).
constexpr int kFormLeft = 100, kFormTop = 100;

class NCCtrl : public SkinControlTest {
 protected:
  void SetUp() override {
    // The data module is finalised and initialised again so each test starts from freshly
    // initialised resources. gHookedCursor is process-wide, so it is cleared as well.
    SkinControlTest::SetUp();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
    gHookedCursor = false;
  }
  void TearDown() override {
    // The desktop is reset before the hub check and FinalizeYxSkinNCCtrlBase runs after it. That
    // way the check sees what the test's own controls left behind, not what finalisation clears.
    ResetDesktop();
    // Every control went with its form, and the hub with the last control.
    EXPECT_EQ(NCTimerHub(), nullptr);
    FinalizeYxSkinNCCtrlBase();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    gHookedCursor = false;
    SkinControlTest::TearDown();
  }

  // A borderless host form at (100, 100), its window made but not shown.
  THostForm* Host(int W = 400, int H = 300, bool MakeWindow = true) {
    THostForm* f = nullptr;
    // The application creates and owns the form, so the tests never delete host forms themselves
    // and the desktop reset disposes of them.
    Application()->CreateForm(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(kFormLeft, kFormTop, W, H);
    // Passing MakeWindow = false lets a test watch registration wait until the window handle
    // exists.
    if (MakeWindow) f->HandleNeeded();
    return f;
  }
  // A control of class T on F, registered.
  template <class T>
  T* Hooked(THostForm* F) {
    // The form owns the control. The posted registration is delivered by ProcessPending, and the
    // non-fatal EXPECT lets the rest of the test run even if it fails.
    auto* c = new T(F);
    Headless().ProcessPending();
    EXPECT_TRUE(c->Hooked());
    return c;
  }
  static void Cursor(int X, int Y) {
    // Processing pending messages after moving the cursor lets anything queued by the move run
    // before the test inspects state.
    SetCursorPos(X, Y);
    Headless().ProcessPending();
  }
  // A W x H strip of Count frames, frame i filled with Colors[i].
  static void AddStrip(const String& Id, int FrameW, int H, const std::vector<TColor32>& Colors) {
    // For example, FrameW 20 with three colours gives a 60 x 10 bitmap, with frame i covering x
    // from 20 * i up to 20 * i + 20. The bitmap is then added to the resource manager under Id.
    TBitmap32 b(FrameW * int(Colors.size()), H);
    for (size_t i = 0; i < Colors.size(); ++i) b.FillRect(int(i) * FrameW, 0, int(i + 1) * FrameW, H, Colors[i]);
    TYxSkinResManagerObj()->AddRes(&b, Id, u"");
  }
};

// ---------------------------------------------------------------- registration

TEST_F(NCCtrl, RegistersWithItsFormByAPostedMessage) {
  THostForm* f = Host();
  auto* c = new TProbeCtrl(f);
  // The owner becomes the control's form and its position's reference form at once, during
  // construction, before any message is handled.
  EXPECT_EQ(c->Form(), f);
  EXPECT_EQ(c->Pos()->Form(), f);
  // Posted, not sent: nothing happened yet.
  EXPECT_FALSE(c->Hooked());
  EXPECT_TRUE(f->List.empty());
  Headless().ProcessPending();
  EXPECT_TRUE(c->Hooked());
  EXPECT_EQ(f->List, std::vector<TYxSkinNCCtrlBase*>{c});
  EXPECT_EQ(c->ParentObject(), static_cast<TObject*>(f));
  EXPECT_EQ(f->NCPaints, 1);
  // Once taken, the hub does not ask again.
  Headless().AdvanceTime(1000);
  EXPECT_EQ(f->Registrations, 1);
}

TEST_F(NCCtrl, HubRetriesRegistrationUntilTheFormWindowExists) {
  THostForm* f = Host(400, 300, false);
  auto* c = new TProbeCtrl(f);
  ASSERT_FALSE(f->HandleAllocated());
  Headless().ProcessPending();
  EXPECT_FALSE(c->Hooked());
  // A tick without a window asks nobody (and does not make the window).
  Headless().AdvanceTime(100);
  EXPECT_FALSE(c->Hooked());
  EXPECT_FALSE(f->HandleAllocated());
  f->HandleNeeded();
  // After the handle exists nothing happens until the next tick boundary. 100 + 99 ms is short of
  // it, and the extra 1 ms reaches 200 ms, where the second tick registers the control.
  Headless().AdvanceTime(99);
  EXPECT_FALSE(c->Hooked());
  Headless().AdvanceTime(1);
  EXPECT_TRUE(c->Hooked());
  EXPECT_EQ(f->List.size(), 1u);
  Headless().AdvanceTime(500);
  EXPECT_EQ(f->Registrations, 1);
}

TEST_F(NCCtrl, ARegistrationArrivingAfterTheControlDiedIsRecognised) {
  THostForm* f = Host();
  auto* c = new TProbeCtrl(f);
  EXPECT_TRUE(IsLiveNCControl(c));
  // The control is deleted while its registration is still queued, so the form receives a message
  // naming a freed control.
  delete c;
  EXPECT_FALSE(IsLiveNCControl(c));
  Headless().ProcessPending();
  // The message still arrived and was counted, but the liveness check kept the dead pointer out of
  // List.
  EXPECT_EQ(f->Registrations, 1);
  EXPECT_TRUE(f->List.empty());
}

TEST_F(NCCtrl, NoRegistrationAndNoHoverWorkAtDesignTime) {
  THostForm* f = Host();
  f->SetDesigning(true);
  auto* c = new TProbeCtrl(f);
  ASSERT_TRUE(c->ComponentState().Contains(csDesigning));
  // Three ticks pass with no registration attempt, because a designing control never asks.
  Headless().AdvanceTime(300);
  EXPECT_EQ(f->Registrations, 0);
  Cursor(kFormLeft + 5, kFormTop + 5);
  c->NCMouseMove(TPoint());
  EXPECT_FALSE(c->CursorEnter());
  // At design time Invalidate reaches the form with no repaint request either.
  c->Invalidate();
  EXPECT_EQ(f->NCPaints, 0);
  // The form is switched back to runtime so teardown frees it the ordinary way.
  f->SetDesigning(false);
}

// ---------------------------------------------------------------- the hub

TEST_F(NCCtrl, HubLivesFromTheFirstControlToTheLast) {
  EXPECT_EQ(NCTimerHub(), nullptr);
  THostForm* f = Host();
  auto* a = new TProbeCtrl(f);
  // A single hub is shared by every control. It is created by the first constructor and handed out
  // again to later ones.
  TNCTimerHub* hub = NCTimerHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->Timer()->Interval(), 100u);
  EXPECT_TRUE(hub->Timer()->Enabled());
  auto* b = new TProbeCtrl(f);
  EXPECT_EQ(NCTimerHub(), hub);
  // Count is the number of live controls the hub serves.
  EXPECT_EQ(hub->Count(), 2);
  delete a;
  EXPECT_EQ(hub->Count(), 1);
  // Deleting the last control outside a tick frees the hub itself; compare the in-tick case below.
  delete b;
  EXPECT_EQ(NCTimerHub(), nullptr);
}

TEST_F(NCCtrl, HubTicksEvery100MsLastControlFirstAndSurvivesAThrowingControl) {
  THostForm* f = Host();
  std::vector<std::string> log;
  TProbeCtrl* ctrls[3];
  const char* names[3] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    ctrls[i] = new TProbeCtrl(f);
    ctrls[i]->Label = names[i];
    ctrls[i]->OnTick = [&log](TProbeCtrl* Self) { log.push_back(Self->Label); };
  }
  // The last one fails first in every walk; the others still get their turn.
  ctrls[2]->OnTick = [&log](TProbeCtrl*) {
    log.push_back("c!");
    throw std::runtime_error("broken control");
  };
  // Registration is delivered first; the hub would tick whether or not the controls are hooked.
  Headless().ProcessPending();
  // Nothing runs before the first 100 ms boundary.
  Headless().AdvanceTime(99);
  EXPECT_TRUE(log.empty());
  Headless().AdvanceTime(1);
  // Controls are walked newest first: c, then b, then a. The exception thrown by c's callback is
  // caught per control, so b and a still get their turn.
  EXPECT_EQ(log, (std::vector<std::string>{"c!", "b", "a"}));
  log.clear();
  Headless().AdvanceTime(300);
  // 300 ms is three more ticks of three entries each, so the throwing control does not stop later
  // walks either.
  EXPECT_EQ(log.size(), 9u);
}

TEST_F(NCCtrl, ControlsFreedInsideATickLeaveAnIdleHubThatTheNextControlReuses) {
  THostForm* f = Host();
  auto* a = new TProbeCtrl(f);
  auto* b = new TProbeCtrl(f);
  auto* c = new TProbeCtrl(f);
  bool aGone = false, bGone = false, cGone = false;
  a->Destroyed = &aGone;
  b->Destroyed = &bGone;
  c->Destroyed = &cGone;
  int ticksOfA = 0;
  a->OnTick = [&](TProbeCtrl*) { ++ticksOfA; };
  // c runs first and takes everybody (itself last) away.
  c->KillOnTick = {a, b};
  c->KillSelfOnTick = true;
  Headless().AdvanceTime(100);
  EXPECT_TRUE(aGone && bGone && cGone);
  // a was freed earlier in the same walk, and the hub skipped it rather than calling into it.
  EXPECT_EQ(ticksOfA, 0);
  TNCTimerHub* hub = NCTimerHub();
  ASSERT_NE(hub, nullptr);
  // Emptied during a tick, the hub is kept alive with its timer stopped instead of being freed.
  EXPECT_EQ(hub->Count(), 0);
  EXPECT_FALSE(hub->Timer()->Enabled());
  auto* d = new TProbeCtrl(f);
  EXPECT_EQ(NCTimerHub(), hub);
  // The next control reuses the idle hub and restarts its timer.
  EXPECT_TRUE(hub->Timer()->Enabled());
  int ticksOfD = 0;
  d->OnTick = [&](TProbeCtrl*) { ++ticksOfD; };
  Headless().AdvanceTime(200);
  // 200 ms gives two ticks.
  EXPECT_EQ(ticksOfD, 2);
  delete d;
  EXPECT_EQ(NCTimerHub(), nullptr);
}

// ---------------------------------------------------------------- hover

TEST_F(NCCtrl, MouseTrackingFollowsTheCursorOverTheRectangle) {
  THostForm* f = Host();
  auto* c = Hooked<TProbeCtrl>(f);
  // The default size is 25 x 25, so the control covers (10, 5, 35, 30) of the window.
  c->Pos()->SetXValue(10);
  c->Pos()->SetYValue(5);
  // Rectangle (10, 5, 35, 30) of the window; right and bottom edges excluded.
  int enters = 0, leaves = 0;
  c->OnMouseEnter = [&](TObject* S) {
    EXPECT_EQ(S, c);
    ++enters;
  };
  c->OnMouseLeave = [&](TObject*) { ++leaves; };
  struct Step {
    int X, Y;  // relative to the form
    bool Inside;
    int Enters, Leaves, Moves;
  };
  // In the table, (35, 29) and (34, 30) fall outside because the right and bottom edges are
  // excluded. (20, 20) is given twice: Moves grows on each call while enters stays at 2, because
  // an enter is raised only on the outside-to-inside transition.
  const Step steps[] = {
      {9, 5, false, 0, 0, 0},   {10, 5, true, 1, 0, 1},   {34, 29, true, 1, 0, 2}, {35, 29, false, 1, 1, 2},
      {34, 30, false, 1, 1, 2}, {20, 20, true, 2, 1, 3},  {20, 20, true, 2, 1, 4}, {-5, 20, false, 2, 2, 4},
      {200, 200, false, 2, 2, 4},
  };
  const int paintsBefore = f->NCPaints;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.X) + "," + std::to_string(s.Y));
    // kFormLeft and kFormTop turn form-relative points into screen points.
    Cursor(kFormLeft + s.X, kFormTop + s.Y);
    // The point handed in does not matter: the control reads the cursor.
    c->NCMouseMove(TPoint(-1000, -1000));
    EXPECT_EQ(c->CursorEnter(), s.Inside);
    EXPECT_EQ(enters, s.Enters);
    EXPECT_EQ(leaves, s.Leaves);
    EXPECT_EQ(c->Moves, s.Moves);
  }
  // Every enter and leave asked for a frame repaint.
  EXPECT_EQ(f->NCPaints - paintsBefore, 4);
}

TEST_F(NCCtrl, ClientRectOffsetMovesTheHitRectangle) {
  THostForm* f = Host();
  auto* c = Hooked<TProbeCtrl>(f);
  c->Pos()->SetXValue(10);
  c->Pos()->SetYValue(5);
  // The offset is added to the position: 10 + 100 and 5 + 50 give the left and top, and the 25 x
  // 25 size gives the right and bottom.
  c->SetClientRectOffset(TPoint(100, 50));
  EXPECT_EQ(c->ClientRect(), TRect(110, 55, 135, 80));
  // (20, 10) was inside the unshifted rectangle but is outside the shifted one.
  Cursor(kFormLeft + 20, kFormTop + 10);
  c->NCMouseMove(TPoint());
  EXPECT_FALSE(c->CursorEnter());
  Cursor(kFormLeft + 120, kFormTop + 60);
  c->NCMouseMove(TPoint());
  EXPECT_TRUE(c->CursorEnter());
}

TEST_F(NCCtrl, RightAlignedControlOnAChildFormMeasuresInThatForm) {
  TForm* outer = NewForm(600, 400);
  outer->Show();
  THostForm* inner = Host(300, 200, false);
  // The inner form's place (50, 40) is in the outer form's client coordinates, not on screen.
  inner->SetParent(outer);
  inner->SetBounds(50, 40, 300, 200);
  auto* c = new TProbeCtrl(inner);
  // For a right-aligned control, X = form width − XValue, so 300 − 30 = 270, measured against the
  // inner form's width rather than the screen or the outer form.
  c->Pos()->SetAlign(caRight);
  c->Pos()->SetXValue(30);
  c->Pos()->SetYValue(0);
  // (270, 0, 295, 25) of the inner form, whose place is in its parent's
  // client coordinates.
  const TPoint origin = outer->ClientToScreen(TPoint(50, 40));
  struct Step {
    int X, Y;
    bool Inside;
  };
  // The four steps probe the left edge (269 out, 270 in) and the right edge (294 in, 295 out) of
  // the rectangle from 270 to 295.
  for (const Step& s : {Step{270, 24, true}, Step{269, 24, false}, Step{294, 0, true}, Step{295, 0, false}}) {
    SCOPED_TRACE(std::to_string(s.X) + "," + std::to_string(s.Y));
    Cursor(origin.X + s.X, origin.Y + s.Y);
    c->NCMouseMove(TPoint());
    EXPECT_EQ(c->CursorEnter(), s.Inside);
  }
}

TEST_F(NCCtrl, HubClearsHoverWhenTheCursorLeavesTheWindow) {
  THostForm* f = Host();
  f->Show();
  auto* c = Hooked<TProbeCtrl>(f);
  int leaves = 0;
  c->OnMouseLeave = [&](TObject*) { ++leaves; };
  Cursor(kFormLeft + 5, kFormTop + 5);
  c->NCMouseMove(TPoint());
  ASSERT_TRUE(c->CursorEnter());
  // Still over the window (though off the control): the hub leaves it to
  // the form's mouse routing.
  Cursor(kFormLeft + 200, kFormTop + 100);
  // The tick at 100 ms sees the cursor still over the window and leaves hover alone.
  Headless().AdvanceTime(100);
  EXPECT_TRUE(c->CursorEnter());
  EXPECT_EQ(leaves, 0);
  // Off the window: no non-client move will come, the hub notices.
  Cursor(kFormLeft - 20, kFormTop + 5);
  // 199 ms in total: no tick yet, so the control still believes it is hovered.
  Headless().AdvanceTime(99);
  EXPECT_TRUE(c->CursorEnter());
  // The tick at 200 ms finds the cursor outside the window, clears hover and raises one leave.
  Headless().AdvanceTime(1);
  EXPECT_FALSE(c->CursorEnter());
  EXPECT_EQ(leaves, 1);
  // Three further ticks raise no second leave, because hover is already clear.
  Headless().AdvanceTime(300);
  EXPECT_EQ(leaves, 1);
}

TEST_F(NCCtrl, AnInvisibleControlTracksTheCursorSilently) {
  THostForm* f = Host();
  auto* c = Hooked<TProbeCtrl>(f);
  // Hidden controls still update CursorEnter, but raise no events, show no hint and ask for no
  // repaints.
  c->SetVisible(false);
  c->SetHint(u"Hidden");
  int events = 0;
  c->OnMouseEnter = [&](TObject*) { ++events; };
  c->OnMouseLeave = [&](TObject*) { ++events; };
  const int paints = f->NCPaints;
  Cursor(kFormLeft + 5, kFormTop + 5);
  c->NCMouseMove(TPoint());
  EXPECT_TRUE(c->CursorEnter());
  EXPECT_FALSE(c->HintWindow()->IsHintShown());
  Cursor(kFormLeft + 50, kFormTop + 50);
  c->NCMouseMove(TPoint());
  EXPECT_FALSE(c->CursorEnter());
  EXPECT_EQ(events, 0);
  EXPECT_EQ(f->NCPaints, paints);
}

TEST_F(NCCtrl, HintShowsBesideTheCursorOnEnterAndHidesOnLeave) {
  THostForm* f = Host();
  f->Show();
  auto* c = Hooked<TProbeCtrl>(f);
  c->SetHint(u"Close the window");
  const int cx = kFormLeft + 12, cy = kFormTop + 8;
  Cursor(cx, cy);
  c->NCMouseMove(TPoint());
  THintWindow* hint = c->HintWindow();
  ASSERT_TRUE(hint->IsHintShown());
  ASSERT_TRUE(hint->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Caption(), u"Close the window");
  TCanvas* canvas = hint->Canvas();
  // The hint's font is copied to the canvas first so the measured text size matches what the hint
  // draws.
  canvas->Font()->Assign(hint->Font());
  const int w = canvas->TextWidth(u"Close the window"), h = canvas->TextHeight(u"Close the window");
  ASSERT_GT(w, 0);
  // The hint sits 16 px right of and below the cursor, with its width being the text width + 8 and
  // its height the text height + 2. For example, w = 100 and h = 14 give (cx + 16, cy + 16, cx +
  // 124, cy + 32).
  EXPECT_EQ(hint->BoundsRect(), TRect(cx + 16, cy + 16, cx + 16 + w + 8, cy + h + 18));
  Cursor(cx + 100, cy);
  // Moving 100 px right leaves the 25 px wide control, so the leave hides the hint window.
  c->NCMouseMove(TPoint());
  EXPECT_FALSE(hint->IsHintShown());
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
}

TEST_F(NCCtrl, NoHintWithoutText) {
  THostForm* f = Host();
  f->Show();
  auto* c = Hooked<TProbeCtrl>(f);
  Cursor(kFormLeft + 5, kFormTop + 5);
  c->NCMouseMove(TPoint());
  ASSERT_TRUE(c->CursorEnter());
  // An empty hint never opens the hint window, even while hovered.
  EXPECT_FALSE(c->HintWindow()->IsHintShown());
}

// ---------------------------------------------------------------- position

TEST_F(NCCtrl, PositionTable) {
  THostForm* f = Host(400, 300);
  struct Row {
    TNCCtrlAlign Align;
    int XValue, YValue;
    int X, Y;
  };
  // For caLeft, X = XValue. For caRight, X = form width − XValue, so 400 − 40 = 360, 400 − 0 = 400
  // (just outside the right edge) and 400 − 400 = 0. In both cases Y = YValue.
  const Row rows[] = {
      {caLeft, 10, 5, 10, 5},     {caLeft, 0, 0, 0, 0},       {caLeft, -3, -1, -3, -1},
      {caRight, 40, -1, 360, -1}, {caRight, 0, 2, 400, 2},    {caRight, 400, 0, 0, 0},
  };
  // The control is never hooked; its position is worked out from its form alone.
  auto* c = new TProbeCtrl(f);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(int(r.Align)) + " " + std::to_string(r.XValue));
    c->Pos()->SetAlign(r.Align);
    c->Pos()->SetXValue(r.XValue);
    c->Pos()->SetYValue(r.YValue);
    EXPECT_EQ(c->Pos()->X(), r.X);
    EXPECT_EQ(c->Pos()->Y(), r.Y);
    // The rectangle is always 25 x 25 here, because no width or height has been set yet.
    EXPECT_EQ(c->ClientRect(), TRect(r.X, r.Y, r.X + 25, r.Y + 25));
  }
  // Width and height are pixels, shown unscaled while high-DPI mode is off.
  c->Pos()->SetWidth(30);
  c->Pos()->SetHeight(12);
  EXPECT_EQ(c->Pos()->DisplayWidth(), 30);
  EXPECT_EQ(c->Pos()->DisplayHeight(), 12);
  // A right-aligned control follows the form's width.
  c->Pos()->SetAlign(caRight);
  c->Pos()->SetXValue(40);
  // X is computed from the form's current width when it is read: 500 − 40 = 460, with no
  // notification needed.
  f->SetBounds(kFormLeft, kFormTop, 500, 300);
  EXPECT_EQ(c->Pos()->X(), 460);
}

TEST_F(NCCtrl, PositionReportsChangesOnceAndOnlyWhenUnlocked) {
  // The position stands alone here, with no control or form behind it.
  TNCCtrlPos pos;
  int changes = 0;
  pos.OnChanged = [&](TObject* S) {
    EXPECT_EQ(S, &pos);
    ++changes;
  };
  pos.SetXValue(5);
  pos.SetXValue(5);
  pos.SetYValue(3);
  pos.SetAlign(caRight);
  pos.SetAlign(caRight);
  // Five calls produce three notifications: XValue 5, YValue 3 and Align caRight. The repeated
  // XValue and Align calls change nothing and raise nothing.
  EXPECT_EQ(changes, 3);
  // Size and the default flag are stored quietly.
  pos.SetWidth(9);
  pos.SetHeight(9);
  pos.SetUseDefault(true);
  EXPECT_EQ(changes, 3);
  pos.Lock();
  pos.SetXValue(7);
  pos.SetAlign(caLeft);
  // While locked, values are still stored but OnChanged is not raised.
  EXPECT_EQ(changes, 3);
  pos.UnLock();
  EXPECT_EQ(pos.XValue(), 7);
  EXPECT_EQ(pos.Align(), caLeft);

  TNCCtrlPos other;
  other.SetAlign(caRight);
  other.SetXValue(68);
  other.SetYValue(-1);
  other.SetWidth(28);
  other.SetHeight(19);
  other.SetUseDefault(false);
  pos.Assign(&other);
  // The count moves from 3 to 4 across UnLock and this Assign together, so the three fields that
  // changed are reported once between them. Width, height and UseDefault are copied as well.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(pos.Align(), caRight);
  EXPECT_EQ(pos.XValue(), 68);
  EXPECT_EQ(pos.YValue(), -1);
  EXPECT_EQ(pos.Width(), 28);
  EXPECT_EQ(pos.Height(), 19);
  EXPECT_FALSE(pos.UseDefault());
  EXPECT_FALSE(pos.Locked());
  // Copying equal values raises nothing.
  pos.Assign(&other);  // equal already
  EXPECT_EQ(changes, 4);
}

TEST_F(NCCtrl, SetPosCopiesIntoTheControlsOwnPosition) {
  THostForm* f = Host();
  auto* a = new TProbeCtrl(f);
  auto* b = new TProbeCtrl(f);
  a->Pos()->SetXValue(33);
  a->Pos()->SetYValue(4);
  b->SetPos(a->Pos());
  // SetPos copies the values into b's own position object rather than sharing a's object.
  EXPECT_NE(b->Pos(), a->Pos());
  EXPECT_EQ(b->Pos()->XValue(), 33);
  a->Pos()->SetXValue(1);
  EXPECT_EQ(b->Pos()->XValue(), 33);
  // The copy counts as the position set from outside: painting keeps it.
  TBitmap32 bmp(400, 40);
  b->Paint(&bmp);
  EXPECT_EQ(b->Pos()->XValue(), 33);
  EXPECT_EQ(b->Pos()->YValue(), 4);
}

TEST_F(NCCtrl, MaximisedFormShiftsControlsOnePixelTowardsTheCornerAndBack) {
  THostForm* f = Host(400, 300);
  f->Show();
  auto* left = Hooked<TProbeCtrl>(f);
  left->Pos()->SetXValue(10);
  left->Pos()->SetYValue(5);
  auto* right = Hooked<TProbeCtrl>(f);
  right->Pos()->SetAlign(caRight);
  right->Pos()->SetXValue(40);
  right->Pos()->SetYValue(-1);
  int changes = 0;
  right->Pos()->OnChanged = [&](TObject*) { ++changes; };
  // The bitmap is wide enough for a maximised form's width.
  TBitmap32 bmp(2000, 40);
  left->Paint(&bmp);
  right->Paint(&bmp);
  EXPECT_EQ(left->Pos()->X(), 10);
  EXPECT_EQ(left->Pos()->Y(), 5);
  EXPECT_EQ(right->Pos()->X(), 360);

  // Maximising happens asynchronously; ProcessPending lets the form reach wsMaximized.
  ShowWindow(f->Handle(), SW_MAXIMIZE);
  Headless().ProcessPending();
  ASSERT_EQ(f->WindowState(), wsMaximized);
  const int w = f->Width();
  left->Paint(&bmp);
  right->Paint(&bmp);
  // Painting while maximised moves each control 1 px toward its corner. For the left control,
  // XValue 10 becomes 9 and Y 5 becomes 4. For the right control, X w − 40 becomes w − 39 and Y −1
  // becomes −2.
  EXPECT_EQ(left->Pos()->XValue(), 9);
  EXPECT_EQ(left->Pos()->X(), 9);
  EXPECT_EQ(left->Pos()->Y(), 4);
  EXPECT_EQ(right->Pos()->X(), w - 39);
  EXPECT_EQ(right->Pos()->Y(), -2);
  // Painting twice does not walk further.
  right->Paint(&bmp);
  EXPECT_EQ(right->Pos()->X(), w - 39);

  ShowWindow(f->Handle(), SW_RESTORE);
  Headless().ProcessPending();
  ASSERT_EQ(f->WindowState(), wsNormal);
  // After a restore, the next paint moves both controls back to their stored values.
  left->Paint(&bmp);
  right->Paint(&bmp);
  EXPECT_EQ(left->Pos()->X(), 10);
  EXPECT_EQ(left->Pos()->Y(), 5);
  EXPECT_EQ(right->Pos()->X(), 360);
  EXPECT_EQ(right->Pos()->Y(), -1);
  // The shifts are the control's own business: nobody was told.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(right->Pos()->Locked());
}

// ---------------------------------------------------------------- lifetime

TEST_F(NCCtrl, AControlFreedByTheApplicationLeavesItsHostsListAtOnce) {
  THostForm* f = Host();
  // A button and a plain control, both registered, show that removal does not depend on the
  // control's class.
  auto* a = Hooked<TNCButtonProbe>(f);
  auto* b = Hooked<TProbeCtrl>(f);
  ASSERT_EQ(f->List.size(), 2u);
  // A plain delete, with no message, removes the control from the list through NCControlDestroyed
  // before the next line runs.
  delete a;
  EXPECT_EQ(f->List, std::vector<TYxSkinNCCtrlBase*>{b});
  delete b;
  EXPECT_TRUE(f->List.empty());
}

TEST_F(NCCtrl, AHostComponentThatGoesFirstIsForgotten) {
  THostForm* f = Host();
  auto* c = new TProbeCtrl(f);
  auto* host = new THostComponent(f);
  c->SetParentObject(host);
  EXPECT_EQ(c->ParentObject(), static_cast<TObject*>(host));
  // The owning form frees the host component while the control still points at it.
  delete host;
  // The host's destruction clears the control's parent link, so the later delete does not report
  // to a freed object.
  EXPECT_EQ(c->ParentObject(), nullptr);
  delete c;  // must not reach the freed host

  auto* d = new TProbeCtrl(f);
  // With no owner, keeper outlives d. d's destructor reports to it, and the test frees keeper
  // itself.
  auto* keeper = new THostComponent(nullptr);  // owned elsewhere
  d->SetParentObject(keeper);
  delete d;
  EXPECT_EQ(keeper->Dropped, std::vector<TYxSkinNCCtrlBase*>{d});
  delete keeper;
}

TEST_F(NCCtrl, AControlAdoptedByAnotherWindowFallsBackWhenThatWindowGoes) {
  THostForm* f = Host();
  auto* c = new TProbeCtrl(f);
  TForm* border = NewForm(420, 20);
  // The source form is the skinned form; SetForm makes the border window the one the control
  // paints and measures on.
  c->SetSourceForm(f);
  c->SetForm(border);
  EXPECT_EQ(c->Pos()->Form(), border);
  EXPECT_EQ(c->SkinnedForm(), f);
  // When the adopting window goes, the control falls back to the source form and clears the source
  // link.
  delete border;
  EXPECT_EQ(c->Form(), f);
  EXPECT_EQ(c->Pos()->Form(), f);
  EXPECT_EQ(c->SourceForm(), nullptr);
}

TEST_F(NCCtrl, RemoveSelfHandsTheControlToItsFormToBeFreed) {
  THostForm* f = Host();
  bool gone = false;
  auto* c = Hooked<TNCButtonProbe>(f);
  c->Destroyed = &gone;
  // The removal message is sent, not posted, so the form has already deleted the control when
  // RemoveSelf returns.
  c->RemoveSelf();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(f->List.empty());

  // A control the form never took stays alive.
  bool gone2 = false;
  auto* d = new TNCButtonProbe(f);
  d->Destroyed = &gone2;
  // d's registration is still queued, so the form does not list it and its removal handler deletes
  // nothing.
  d->RemoveSelf();
  EXPECT_FALSE(gone2);
  delete d;
}

// ---------------------------------------------------------------- caption buttons

struct ClickRow {
  const char* Name;
  bool AllowAllUp;
  int GroupIndex;
  // Set in code before the first click.
  bool Down;        // before the clicks
  bool DownAfter[2];  // after the first and the second click
  TNCButtonState StateAfter[2];
};

// Lets gtest print a row by its name in failure messages.
void PrintTo(const ClickRow& R, std::ostream* Os) { *Os << R.Name; }

class NCButtonClicks : public NCCtrl, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(NCButtonClicks, DownFollowsAllowAllUpAndGroupIndex) {
  const ClickRow& r = GetParam();
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->SetAllowAllUp(r.AllowAllUp);
  b->SetGroupIndex(r.GroupIndex);
  b->SetDown(r.Down);
  int clicks = 0, ups = 0;
  b->OnClick = [&](TObject* S) {
    EXPECT_EQ(S, b);
    ++clicks;
  };
  b->OnLMouseUp = [&](TObject*) { ++ups; };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // A mouse-down always shows bsPressed, whatever the row's settings.
    b->LMouseDown();
    EXPECT_EQ(b->State(), bsPressed);
    b->LMouseUp();
    // Each click raises both OnClick and OnLMouseUp. What stays down depends on AllowAllUp and
    // GroupIndex.
    EXPECT_EQ(b->Down(), r.DownAfter[i]);
    EXPECT_EQ(b->State(), r.StateAfter[i]);
    EXPECT_EQ(clicks, i + 1);
    EXPECT_EQ(ups, i + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NCButtonClicks,
    ::testing::Values(ClickRow{"PlainNeverStaysDown", false, 0, false, {false, false}, {bsHot, bsHot}},
                      ClickRow{"PlainKeepsADownSetInCode", false, 0, true, {true, true}, {bsHot, bsHot}},
                      ClickRow{"AllowAllUpToggles", true, 0, false, {true, false}, {bsPressed, bsNormal}},
                      ClickRow{"AllowAllUpInAGroupToggles", true, 3, true, {false, true}, {bsNormal, bsPressed}},
                      ClickRow{"GroupStaysDown", false, 2, false, {true, true}, {bsPressed, bsPressed}},
                      ClickRow{"NegativeGroupIsNoGroup", false, -1, false, {false, false}, {bsHot, bsHot}}),
    [](const ::testing::TestParamInfo<ClickRow>& I) { return std::string(I.param.Name); });

TEST_F(NCCtrl, DisabledOrHiddenButtonsOnlyReportTheMouse) {
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->SetAllowAllUp(true);
  int clicks = 0, downs = 0, ups = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  b->OnLMouseDown = [&](TObject*) { ++downs; };
  b->OnLMouseUp = [&](TObject*) { ++ups; };
  // Disabled, the button still raises OnLMouseDown and OnLMouseUp, but it does not press, does not
  // go down and does not click.
  b->SetEnabled(false);
  b->LMouseDown();
  EXPECT_EQ(b->State(), bsNormal);
  b->LMouseUp();
  EXPECT_FALSE(b->Down());
  // A direct Click on a disabled button raises nothing either.
  b->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);

  b->SetEnabled(true);
  // Hidden, the button reports its ups (2 in total now) but still never goes down or clicks.
  b->SetVisible(false);
  b->LMouseDown();
  b->LMouseUp();
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 2);
}

TEST_F(NCCtrl, DownReleasesTheOtherButtonsOfTheGroupOnTheSameForm) {
  THostForm* f = Host();
  THostForm* g = Host();
  auto* a = Hooked<TYxSkinNCButton>(f);
  auto* b = Hooked<TYxSkinNCButton>(f);
  auto* other = Hooked<TYxSkinNCButton>(f);
  auto* elsewhere = Hooked<TYxSkinNCButton>(g);
  // a, b and elsewhere share index 1, but elsewhere lives on another form. other is in group 2.
  for (auto* x : {a, b, elsewhere}) x->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  elsewhere->SetDown(true);
  a->LMouseUp();
  EXPECT_TRUE(a->Down());
  // b going down releases a on the same form, which returns to bsNormal. The button in group 2 and
  // the group-1 button on the other form keep their Down.
  b->LMouseUp();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), bsNormal);
  EXPECT_TRUE(other->Down());
  EXPECT_TRUE(elsewhere->Down());
  // In code, too.
  a->SetDown(true);
  EXPECT_FALSE(b->Down());
}

TEST_F(NCCtrl, AllowAllUpAtIndexZeroReleasesEveryOtherDownButtonOfIndexZero) {
  THostForm* f = Host();
  auto* a = Hooked<TYxSkinNCButton>(f);
  auto* b = Hooked<TYxSkinNCButton>(f);
  auto* c = Hooked<TYxSkinNCButton>(f);
  // This control sits in the same form's list but is not a button, so the group walk passes over
  // it.
  auto* probe = Hooked<TProbeCtrl>(f);  // not a button: untouched
  (void)probe;
  b->SetDown(true);
  c->SetDown(true);
  // At index 0 as well, a button going down releases another down button of index 0 on the same
  // form.
  EXPECT_FALSE(b->Down());  // c's going down released b
  b->SetDown(true);
  a->SetAllowAllUp(true);
  // a's click with AllowAllUp puts it down and releases both b and c.
  a->LMouseUp();
  EXPECT_TRUE(a->Down());
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(c->Down());
}

TEST_F(NCCtrl, AButtonNotYetRegisteredHasNoSiblings) {
  THostForm* f = Host();
  auto* a = Hooked<TYxSkinNCButton>(f);
  a->SetGroupIndex(1);
  a->SetDown(true);
  // Until its registration is handled, b is not in the form's list, so neither button can find the
  // other.
  auto* b = new TYxSkinNCButton(f);  // its registration is still queued
  b->SetGroupIndex(1);
  b->SetDown(true);
  EXPECT_TRUE(a->Down());
  EXPECT_TRUE(b->Down());
}

TEST_F(NCCtrl, SettersRepaintOnlyOnChange) {
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  struct Step {
    const char* Name;
    std::function<void()> Do;
    int Paints;
  };
  // Each step's paint count is the number of repaint requests that setter sends. Values equal to
  // the current one send none. Group index and cursor never repaint. The fonts and caption offset
  // repaint when one of their properties changes.
  const std::vector<Step> steps = {
      {"Down", [&] { b->SetDown(true); }, 1},
      {"Down again", [&] { b->SetDown(true); }, 0},
      {"Up", [&] { b->SetDown(false); }, 1},
      {"Enabled same", [&] { b->SetEnabled(true); }, 0},
      {"Disabled", [&] { b->SetEnabled(false); }, 1},
      {"Caption", [&] { b->SetCaption(u"Go"); }, 1},
      {"Caption same", [&] { b->SetCaption(u"Go"); }, 0},
      {"Hidden", [&] { b->SetVisible(false); }, 1},
      {"Hidden again", [&] { b->SetVisible(false); }, 0},
      {"Font colour", [&] { b->Font()->SetColor(clRed); }, 1},
      {"Hot font size", [&] { b->HotFont()->SetSize(14); }, 1},
      {"Caption offset", [&] { b->CaptionOffset()->SetX(3); }, 1},
      {"Group index", [&] { b->SetGroupIndex(4); }, 0},
      {"Cursor", [&] { b->SetCursor(crHandPoint); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    const int before = f->NCPaints;
    s.Do();
    EXPECT_EQ(f->NCPaints - before, s.Paints);
  }
}

TEST_F(NCCtrl, HoverSetsHotOrPressedAndTheButtonsCursor) {
  THostForm* f = Host();
  f->Show();
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->SetCursor(crHandPoint);
  // The two cursors are compared by handle, so they must differ for the checks to mean anything.
  const HCURSOR hand = Screen()->Cursors(crHandPoint), arrow = Screen()->Cursors(crDefault);
  ASSERT_NE(hand, arrow);
  Cursor(kFormLeft + 5, kFormTop + 5);
  // Entering puts the button in bsHot, sets the hand cursor and marks gHookedCursor.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsHot);
  EXPECT_TRUE(gHookedCursor);
  EXPECT_EQ(GetCursor(), hand);
  // Something reset the cursor: the next move over the button puts it back.
  ::yx::SetCursor(arrow);
  Cursor(kFormLeft + 6, kFormTop + 5);
  // While hovered, every move sets the button's cursor again, so an outside change does not last.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_TRUE(gHookedCursor);
  Cursor(kFormLeft + 100, kFormTop + 5);
  // Leaving gives the cursor back to the arrow and clears the global flag.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsNormal);
  EXPECT_FALSE(gHookedCursor);
  EXPECT_EQ(GetCursor(), arrow);

  // A down button shows pressed under the pointer and after it.
  b->SetGroupIndex(1);
  b->SetDown(true);
  Cursor(kFormLeft + 5, kFormTop + 5);
  // While down, the button shows bsPressed whether the pointer is over it or not, instead of
  // bsHot.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsPressed);
  Cursor(kFormLeft + 100, kFormTop + 5);
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsPressed);
}

TEST_F(NCCtrl, DefaultCursorButtonsLeaveTheCursorAlone) {
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  Cursor(kFormLeft + 5, kFormTop + 5);
  const HCURSOR before = GetCursor();
  // With crDefault, hover still makes the button hot but it never touches the cursor or the flag.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsHot);
  EXPECT_FALSE(gHookedCursor);
  EXPECT_EQ(GetCursor(), before);
}

TEST_F(NCCtrl, ADisabledButtonKeepsItsStateButReleasesTheCursor) {
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->SetCursor(crHandPoint);
  Cursor(kFormLeft + 5, kFormTop + 5);
  b->NCMouseMove(TPoint());
  ASSERT_TRUE(gHookedCursor);
  b->SetEnabled(false);
  Cursor(kFormLeft + 100, kFormTop + 5);
  // After being disabled, leaving does not change the state, which stays bsHot, but the hooked
  // cursor is still released.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsHot);
  EXPECT_FALSE(gHookedCursor);
  // Disabled, it neither turns hot nor takes the cursor.
  b->SetState(bsNormal);
  Cursor(kFormLeft + 5, kFormTop + 5);
  // A disabled button entered from bsNormal stays normal and does not take the cursor.
  b->NCMouseMove(TPoint());
  EXPECT_EQ(b->State(), bsNormal);
  EXPECT_FALSE(gHookedCursor);
}

TEST_F(NCCtrl, AButtonFreedUnderThePointerGivesTheCursorBack) {
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->SetCursor(crHandPoint);
  Cursor(kFormLeft + 5, kFormTop + 5);
  b->NCMouseMove(TPoint());
  ASSERT_TRUE(gHookedCursor);
  // Freeing the hovered button clears gHookedCursor in its destructor.
  delete b;
  EXPECT_FALSE(gHookedCursor);
}

TEST_F(NCCtrl, PictureChangeSizesTheButtonToOneFrame) {
  AddStrip(u"NCTestStrip", 20, 10, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  THostForm* f = Host();
  auto* b = Hooked<TYxSkinNCButton>(f);
  // Before a picture is chosen, the width is the 25 px default.
  EXPECT_EQ(b->Pos()->Width(), 25);  // nothing assigned yet
  EXPECT_TRUE(b->Picture()->GetActive());
  struct Row {
    const char16_t* Image;
    int Count;
    bool MultiLine;
    int W, H;
  };
  // A picture's width divided by its frame count gives the button size. The 60 x 10 strip gives 20
  // x 10 with three frames and 30 x 10 with two. In multi-line mode the frames are stacked, so two
  // frames give 60 x (10 / 2) = 60 x 5. A name that is not found gives 0 x 0.
  const Row rows[] = {
      {u"YxSkinBtn_close", 3, false, 39, 19}, {u"YxSkinBtn_mini", 3, false, 28, 19},
      {u"NCTestStrip", 3, false, 20, 10},     {u"NCTestStrip", 2, false, 30, 10},
      {u"NCTestStrip", 2, true, 60, 5},       {u"NoSuchPicture", 3, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.Image) + " " + std::to_string(r.Count));
    const int paints = f->NCPaints;
    // Mode and count are set before the image, so the size is worked out from the finished
    // descriptor.
    b->Picture()->SetMultiLineMode(r.MultiLine);
    b->Picture()->SetCount(r.Count);
    b->Picture()->SetImage(r.Image);
    EXPECT_EQ(b->Pos()->Width(), r.W);
    EXPECT_EQ(b->Pos()->Height(), r.H);
    // Each picture change asks the form for a repaint.
    EXPECT_GT(f->NCPaints, paints);
  }
  // Assigning another descriptor copies it.
  TPngPictures other;
  other.SetImage(u"YxSkinBtn_close");
  other.SetCount(3);
  // SetPicture copies the descriptor, including its sizing effect; b keeps its own picture object.
  b->SetPicture(&other);
  EXPECT_NE(b->Picture(), &other);
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_close");
  EXPECT_EQ(b->Pos()->Width(), 39);
}

TEST_F(NCCtrl, FrameOfTheStateIsDrawnAtThePosition) {
  const TColor32 normal = 0xFFFF0000, hot = 0xFF00FF00, pressed = 0xFF0000FF;
  AddStrip(u"NCTestStrip", 20, 10, {normal, hot, pressed});
  THostForm* f = Host(200, 100);
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->Picture()->SetImage(u"NCTestStrip");
  // Disabled buttons draw frame 2, the same frame as bsPressed.
  b->Picture()->SetDisable(2);
  b->Pos()->SetXValue(30);
  b->Pos()->SetYValue(4);
  struct Row {
    const char* Name;
    TNCButtonState State;
    bool Enabled;
    TColor32 Expected;
  };
  // The state's value is its frame index: normal 0, hot 1, pressed 2. A disabled button uses the
  // SetDisable frame whatever its state.
  const Row rows[] = {{"normal", bsNormal, true, normal},
                      {"hot", bsHot, true, hot},
                      {"pressed", bsPressed, true, pressed},
                      {"disabled", bsHot, false, pressed}};
  const TColor32 back = 0xFF202020;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    b->SetState(r.State);
    b->SetEnabled(r.Enabled);
    TBitmap32 bmp(200, 30);
    bmp.Clear(back);
    b->Paint(&bmp);
    // A 20 x 10 frame at (30, 4) covers x 30 to 49 and y 4 to 13. Two opposite corners are checked
    // inside, and one pixel just beyond each of the four edges is checked to still show the
    // background.
    EXPECT_EQ(bmp.Pixel(30, 4), r.Expected);
    EXPECT_EQ(bmp.Pixel(49, 13), r.Expected);
    EXPECT_EQ(bmp.Pixel(29, 4), back);
    EXPECT_EQ(bmp.Pixel(50, 4), back);
    EXPECT_EQ(bmp.Pixel(30, 3), back);
    EXPECT_EQ(bmp.Pixel(30, 14), back);
  }
  // An inactive picture draws nothing.
  b->Picture()->SetActive(false);
  TBitmap32 bmp(200, 30);
  bmp.Clear(back);
  b->Paint(&bmp);
  // (35, 8) lies inside where the frame would be.
  EXPECT_EQ(bmp.Pixel(35, 8), back);
}

TEST_F(NCCtrl, ACaptionWiderThanThePictureWidensTheHitRectangle) {
  AddStrip(u"NCTestStrip", 12, 8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  THostForm* f = Host(300, 100);
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->Picture()->SetImage(u"NCTestStrip");
  b->Pos()->SetXValue(20);
  b->Pos()->SetYValue(2);
  b->Font()->SetName(u"Test Sans");
  b->Font()->SetSize(10);
  b->Font()->SetColor(clBlack);
  b->HotFont()->Assign(b->Font());
  b->HotFont()->SetSize(14);
  b->CaptionOffset()->SetX(2);
  b->CaptionOffset()->SetY(1);
  const String caption = u"Maximise";
  b->SetCaption(caption);
  // Before any paint the width is still the 12 px picture width; the caption's size is applied
  // while painting.
  ASSERT_EQ(b->Pos()->Width(), 12);

  TBitmap32 measure(1, 1);
  measure.Font() = b->Font()->FontData();
  const TSize text = measure.TextExtent(caption);
  ASSERT_GT(text.cx, 12);
  TBitmap32 bmp(300, 40);
  bmp.Clear(0xFFFFFFFF);
  b->Paint(&bmp);
  // Painting widens the button to the caption's width and makes it as tall as the larger of the
  // picture height 8 and the text height.
  EXPECT_EQ(b->Pos()->Width(), text.cx);
  EXPECT_EQ(b->Pos()->Height(), std::max(8, text.cy));
  EXPECT_EQ(b->ClientRect(), TRect(20, 2, 20 + text.cx, 2 + std::max(8, text.cy)));
  // The text's ink starts at the offset and stays inside its extent.
  bool ink = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) {
      const TColor32 p = bmp.Pixel(x, y);
      // Pixels inside the 12 x 8 picture at (20, 2) are skipped, so only caption ink is checked.
      const bool picture = x >= 20 && x < 32 && y >= 2 && y < 10;
      if (picture || p == 0xFFFFFFFF) continue;
      ink = true;
      // The ink starts at the position plus the offset: 20 + 2 = 22 across and 2 + 1 = 3 down.
      EXPECT_GE(x, 22);
      EXPECT_LT(x, 22 + text.cx);
      EXPECT_GE(y, 3);
      EXPECT_LT(y, 3 + text.cy);
    }
  EXPECT_TRUE(ink);
  // The pointer over the far end of the caption is over the button.
  Cursor(kFormLeft + 20 + text.cx - 1, kFormTop + 3);
  b->NCMouseMove(TPoint());
  EXPECT_TRUE(b->CursorEnter());

  // Hot captions are written in the hot font.
  TBitmap32 hotMeasure(1, 1);
  hotMeasure.Font() = b->HotFont()->FontData();
  const TSize hotText = hotMeasure.TextExtent(caption);
  ASSERT_GT(hotText.cx, text.cx);
  b->SetState(bsHot);
  // Painting in bsHot measures the caption in the 14-point hot font, so the width grows to that
  // extent.
  b->Paint(&bmp);
  EXPECT_EQ(b->Pos()->Width(), hotText.cx);
}

TEST_F(NCCtrl, AnUnresolvablePictureGivesAZeroSizedButtonThatStillShowsItsCaption) {
  THostForm* f = Host(300, 100);
  auto* b = Hooked<TYxSkinNCButton>(f);
  b->Picture()->SetImage(u"NoSuchPicture");
  // With no picture found, the size is 0 x 0, so the rectangle collapses onto the origin.
  EXPECT_EQ(b->ClientRect(), TRect(0, 0, 0, 0));
  b->Font()->SetName(u"Test Sans");
  b->Font()->SetColor(clBlack);
  b->SetCaption(u"Help");
  TBitmap32 bmp(300, 40);
  bmp.Clear(0xFFFFFFFF);
  // Painting still draws the caption and grows the size to fit it, even with no picture.
  b->Paint(&bmp);
  EXPECT_GT(b->Pos()->Width(), 0);
  EXPECT_GT(b->Pos()->Height(), 0);
  bool ink = false;
  for (int y = 0; y < 40 && !ink; ++y)
    for (int x = 0; x < 300 && !ink; ++x) ink = bmp.Pixel(x, y) != 0xFFFFFFFF;
  EXPECT_TRUE(ink);
}

// ---------------------------------------------------------------- system buttons

TEST_F(NCCtrl, SystemButtonsPlaceThemselvesEdgeToEdge) {
  THostForm* f = Host(400, 300);
  struct Row {
    TSystemButtonKind Kind;
    const char16_t* Image;
    int XValue, W, H;
  };
  // Each XValue is the previous one plus the next button's width, counted from the right edge.
  // Close at 40 with width 39 covers 360 to 399. Maximise at 40 + 28 = 68 covers 332 to 360.
  // Minimise at 68 + 28 = 96 covers 304 to 332.
  const Row rows[] = {{bkClose, u"YxSkinBtn_close", 40, 39, 19},
                      {bkMaximize, u"YxSkinBtn_max", 68, 28, 19},
                      {bkMinimize, u"YxSkinBtn_mini", 96, 28, 19}};
  std::vector<TYxSkinSystemButton*> buttons;
  for (const Row& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.Image));
    auto* b = new TYxSkinSystemButton(f);
    // A new system button starts as a close button.
    EXPECT_EQ(b->Kind(), bkClose);
    b->SetKind(r.Kind);
    EXPECT_EQ(b->Picture()->GetImage(), r.Image);
    EXPECT_EQ(b->Pos()->Align(), caRight);
    EXPECT_TRUE(b->Pos()->UseDefault());
    EXPECT_EQ(b->Pos()->XValue(), r.XValue);
    EXPECT_EQ(b->Pos()->YValue(), -1);
    EXPECT_EQ(b->Pos()->Width(), r.W);
    EXPECT_EQ(b->Pos()->Height(), r.H);
    EXPECT_EQ(b->Pos()->X(), 400 - r.XValue);
    buttons.push_back(b);
  }
  // Minimise, maximise, close, side by side.
  EXPECT_EQ(buttons[2]->ClientRect().Right, buttons[1]->ClientRect().Left);
  EXPECT_EQ(buttons[1]->ClientRect().Right, buttons[0]->ClientRect().Left);
  // 400 − 40 + 39 = 399, so the close button stops 1 px short of the right edge.
  EXPECT_EQ(buttons[0]->ClientRect().Right, 399);
  EXPECT_EQ(buttons[0]->CloseImage(), u"YxSkinBtn_close");
  EXPECT_EQ(buttons[0]->MinimizeImage(), u"YxSkinBtn_mini");
  EXPECT_EQ(buttons[0]->MaximizeImage(), u"YxSkinBtn_max");
  EXPECT_EQ(buttons[0]->RestoresizeImage(), u"YxSkinBtn_restore");
}

TEST_F(NCCtrl, WithoutUseDefaultTheKindOnlyChangesThePicture) {
  THostForm* f = Host();
  auto* b = new TYxSkinSystemButton(f);
  // With UseDefault off, the kind no longer sets the position.
  b->Pos()->SetUseDefault(false);
  b->Pos()->SetAlign(caLeft);
  b->Pos()->SetXValue(7);
  b->Pos()->SetYValue(3);
  b->SetKind(bkMinimize);
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_mini");
  EXPECT_EQ(b->Pos()->XValue(), 7);
  EXPECT_EQ(b->Pos()->YValue(), 3);
  EXPECT_EQ(b->Pos()->Align(), caLeft);
}

TEST_F(NCCtrl, ChangingTheKindsImageIdentifierShowsAndSizesIt) {
  AddStrip(u"NCTestClose", 30, 12, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  THostForm* f = Host();
  auto* b = new TYxSkinSystemButton(f);
  const int paints = f->NCPaints;
  // The button is a close button, so changing the close identifier swaps its picture and sizes it
  // to one 30 x 12 frame.
  b->SetCloseImage(u"NCTestClose");
  EXPECT_EQ(b->Picture()->GetImage(), u"NCTestClose");
  EXPECT_EQ(b->Pos()->Width(), 30);
  EXPECT_EQ(b->Pos()->Height(), 12);
  EXPECT_GT(f->NCPaints, paints);
  // Another kind's identifier changes nothing visible.
  b->SetMinimizeImage(u"NCTestClose");
  EXPECT_EQ(b->Picture()->GetImage(), u"NCTestClose");
  // Because the minimise identifier was set to the same strip above, a minimise button now shows
  // that strip too.
  b->SetKind(bkMinimize);
  EXPECT_EQ(b->Picture()->GetImage(), u"NCTestClose");
  b->SetKind(bkMaximize);
  // Maximise still uses its default identifier and size.
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_max");
  EXPECT_EQ(b->Pos()->Width(), 28);
}

TEST_F(NCCtrl, MaximiseButtonShowsTheRestorePictureWhileTheFormIsMaximised) {
  THostForm* f = Host();
  f->Show();
  auto* b = Hooked<TYxSkinSystemButton>(f);
  b->SetKind(bkMaximize);
  TBitmap32 bmp(2000, 30);
  // Painting is where the maximise button checks the window state.
  b->Paint(&bmp);
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_max");
  ShowWindow(f->Handle(), SW_MAXIMIZE);
  Headless().ProcessPending();
  // The check reads the window style, which is what the button's picture choice is compared
  // against.
  ASSERT_NE(GetWindowLong(f->Handle(), GWL_STYLE) & WS_MAXIMIZE, 0);
  const int paints = f->NCPaints;
  b->Paint(&bmp);
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_restore");
  // Swapping the picture while painting asks for no repaint.
  EXPECT_EQ(f->NCPaints, paints);
  ShowWindow(f->Handle(), SW_RESTORE);
  Headless().ProcessPending();
  b->Paint(&bmp);
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_max");
  // Other kinds keep their picture.
  b->SetKind(bkClose);
  ShowWindow(f->Handle(), SW_MAXIMIZE);
  Headless().ProcessPending();
  b->Paint(&bmp);
  // Only the maximise kind switches pictures with the window state.
  EXPECT_EQ(b->Picture()->GetImage(), u"YxSkinBtn_close");
}

TEST_F(NCCtrl, SystemButtonsSendTheirWindowCommand) {
  THostForm* f = Host();
  f->Show();
  struct Row {
    TSystemButtonKind Kind;
    bool Maximised;
    WPARAM Command;
  };
  // The maximise button sends SC_MAXIMIZE normally and SC_RESTORE while the window is maximised.
  // The close command does not depend on the state.
  const Row rows[] = {{bkClose, false, SC_CLOSE},
                      {bkMinimize, false, SC_MINIMIZE},
                      {bkMaximize, false, SC_MAXIMIZE},
                      {bkMaximize, true, SC_RESTORE},
                      {bkClose, true, SC_CLOSE}};
  auto* b = Hooked<TYxSkinSystemButton>(f);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(int(r.Kind)) + (r.Maximised ? " maximised" : ""));
    // The window state is set before the kind, so each row starts from a known state.
    ShowWindow(f->Handle(), r.Maximised ? SW_MAXIMIZE : SW_RESTORE);
    Headless().ProcessPending();
    b->SetKind(r.Kind);
    f->SysCommands.clear();
    b->LMouseDown();
    b->LMouseUp();
    // Exactly one command per click. The form records it without acting, so the window never
    // closes.
    EXPECT_EQ(f->SysCommands, std::vector<WPARAM>{r.Command});
  }
  // Each of the five clicks also raised OnClick.
  EXPECT_EQ(clicks, 5);
  // Disabled: no command.
  b->SetEnabled(false);
  f->SysCommands.clear();
  // A disabled button sends nothing when released.
  b->LMouseUp();
  EXPECT_TRUE(f->SysCommands.empty());
}

TEST_F(NCCtrl, AnAdoptedSystemButtonCommandsTheSkinnedForm) {
  THostForm* f = Host();
  THostForm* border = Host(420, 12);
  auto* b = Hooked<TYxSkinSystemButton>(f);
  b->SetKind(bkMinimize);
  b->SetSourceForm(f);
  b->SetForm(border);
  // Commands go to the skinned form, not to the window the button is drawn on.
  b->LMouseUp();
  EXPECT_EQ(f->SysCommands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_TRUE(border->SysCommands.empty());
  // It measures against the window it paints on.
  EXPECT_EQ(b->Pos()->X(), 420 - 96);
  // Repaint requests go to that window too.
  const int paints = border->NCPaints;
  b->Invalidate();
  EXPECT_EQ(border->NCPaints, paints + 1);
  // Taking itself off goes to the skinned form, which frees it.
  b->RemoveSelf();
  EXPECT_TRUE(f->List.empty());
}

TEST_F(NCCtrl, SystemButtonFrameLandsAtItsPosition) {
  TYxSkinImage* strip = TYxSkinResManagerObj()->GetImageByName(u"YxSkinBtn_close", false);
  ASSERT_NE(strip, nullptr);
  // 117 = 3 x 39, so the strip holds three 39 x 19 frames, one per state.
  ASSERT_EQ(strip->Width(), 117);
  ASSERT_EQ(strip->Height(), 19);
  THostForm* f = Host(400, 300);
  auto* b = Hooked<TYxSkinSystemButton>(f);
  b->Pos()->SetYValue(3);  // fully inside the bitmap
  // Close defaults: 400 − 40 = 360.
  const int x = b->Pos()->X(), y = b->Pos()->Y();
  ASSERT_EQ(x, 360);
  for (TNCButtonState state : {bsNormal, bsHot, bsPressed}) {
    SCOPED_TRACE(int(state));
    b->SetState(state);
    const int index = int(state);
    // The expected picture: the state's frame cut from the skin's strip by
    // hand, drawn the way the strip says.
    TBitmap32 frame(39, 19);
    for (int yy = 0; yy < 19; ++yy)
      for (int xx = 0; xx < 39; ++xx) frame.SetPixel(xx, yy, strip->Pixel(index * 39 + xx, yy));
    // The cut frame uses the strip's draw mode, so any blending matches what Paint does.
    frame.SetDrawMode(strip->DrawMode());
    const TColor32 back = 0xFF3A6EA5;
    TBitmap32 expected(400, 27), actual(400, 27);
    expected.Clear(back);
    actual.Clear(back);
    frame.DrawTo(expected, x, y);
    b->Paint(&actual);
    int differ = 0, changed = 0;
    for (int yy = 0; yy < 27; ++yy)
      for (int xx = 0; xx < 400; ++xx) {
        // Counts every pixel where Paint differs from the hand-drawn frame. Any pixel that is not
        // background must also lie inside the frame rectangle.
        if (actual.Pixel(xx, yy) != expected.Pixel(xx, yy)) ++differ;
        if (actual.Pixel(xx, yy) != back) {
          ++changed;
          EXPECT_TRUE(xx >= x && xx < x + 39 && yy >= y && yy < y + 19) << xx << "," << yy;
        }
      }
    EXPECT_EQ(differ, 0);
    // At least one pixel must change, so an empty paint cannot pass.
    EXPECT_GT(changed, 0);
  }
}

// ---------------------------------------------------------------- streaming

TEST_F(NCCtrl, TitleBarControlsReadFromAFormFile) {
  // Registration makes the class names known to GetClass, which reading the form file needs.
  RegisterYxSkinClasses();
  EXPECT_NE(GetClass("TYxSkinNCButton"), nullptr);
  EXPECT_NE(GetClass("TYxSkinSystemButton"), nullptr);
  const char* text =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 400\n"
      "  Height = 300\n"
      "  BorderStyle = bsNone\n"
      "  object Min1: TYxSkinSystemButton\n"
      "    Kind = bkMinimize\n"
      "  end\n"
      "  object Help1: TYxSkinNCButton\n"
      "    Pos.Align = caRight\n"
      "    Pos.XValue = 130\n"
      "    Pos.YValue = 2\n"
      "    Pos.UseDefault = False\n"
      "    Hint = 'Help'\n"
      "    Visible = False\n"
      "    PutSide = skdBottom\n"
      "    Caption = '?'\n"
      "    CaptionOffset.X = 4\n"
      "    GroupIndex = 2\n"
      "    AllowAllUp = True\n"
      "    Tag = 7\n"
      "  end\n"
      "end\n";
  TForm* f = nullptr;
  Application()->CreateForm(f);
  ReadComponentFromText(text, f);
  auto* min = dynamic_cast<TYxSkinSystemButton*>(f->FindComponent(u"Min1"));
  ASSERT_NE(min, nullptr);
  EXPECT_EQ(min->Kind(), bkMinimize);
  // Only Kind is in the file; the XValue and the picture come from the kind's defaults.
  EXPECT_EQ(min->Pos()->XValue(), 96);
  EXPECT_EQ(min->Picture()->GetImage(), u"YxSkinBtn_mini");
  auto* help = dynamic_cast<TYxSkinNCButton*>(f->FindComponent(u"Help1"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Pos()->Align(), caRight);
  // With UseDefault False, the streamed position is kept as read.
  EXPECT_EQ(help->Pos()->XValue(), 130);
  EXPECT_EQ(help->Pos()->YValue(), 2);
  EXPECT_EQ(help->Hint(), u"Help");
  EXPECT_FALSE(help->Visible());
  EXPECT_EQ(help->PutSide(), skdBottom);
  EXPECT_EQ(help->Caption(), u"?");
  EXPECT_EQ(help->CaptionOffset()->GetX(), 4);
  EXPECT_EQ(help->GroupIndex(), 2);
  EXPECT_TRUE(help->AllowAllUp());
  EXPECT_EQ(help->Tag(), 7);
  // Components read into the form get that form as their reference form.
  EXPECT_EQ(help->Form(), f);

  // Written back, the defaults stay out and the settings come back.
  const std::string written = WriteComponentToText(help);
  EXPECT_NE(written.find("Caption = '?'"), std::string::npos) << written;
  // Values left at their defaults are not written back, so Enabled and CloseImage are missing from
  // the output.
  EXPECT_EQ(written.find("Enabled"), std::string::npos) << written;
  const std::string sys = WriteComponentToText(min);
  EXPECT_NE(sys.find("Kind = bkMinimize"), std::string::npos) << sys;
  EXPECT_EQ(sys.find("CloseImage"), std::string::npos) << sys;
  // The system button publishes no caption.
  EXPECT_FALSE(IsPublishedProp(min, "Caption"));
  EXPECT_TRUE(IsPublishedProp(help, "HotFont"));
}

}  // namespace
}  // namespace yx::test
