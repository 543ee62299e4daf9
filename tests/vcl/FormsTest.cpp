// Controls, forms and the application on the headless desktop: alignment
// and anchors, inheritance of fonts and colours, mouse enter/leave, focus
// and Tab order, modal forms with default and cancel keys, exceptions,
// hints on the virtual clock, timers, streaming a form.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx {
namespace {

using Strings = std::vector<std::string>;
// Shared by every test: TTestBox and TTestShape append "Name:event" entries here, SetUp empties
// it, and tests clear it again just before the actions whose order they check.
std::vector<std::string> gLog;

// A focusable control that logs what it is told; Enter/Escape make it act
// as a default or cancel button of a modal form.
class TTestBox : public TCustomControl {
  YX_CLASS(TTestBox, TCustomControl)
 public:
  // Tab can reach the box because FTabStop is set. The 40x20 default size is replaced by the
  // rectangle passed to Add.
  explicit TTestBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    FWidth = 40;
    FHeight = 20;
  }
  // Registers FDefault and FCancel under the names Default and Cancel. AFormStreamsWithItsControls
  // relies on this when it finds FDefault still true after writing the form out and reading it
  // back.
  static void Publish(TPublisher<TTestBox>& P) {
    P.Property("Default", &TTestBox::FDefault);
    P.Property("Cancel", &TTestBox::FCancel);
  }
  // FDefault makes the box answer Enter and FCancel makes it answer Escape. Result is the modal
  // result it then gives its form.
  bool FDefault = false, FCancel = false;
  TModalResult Result = mrNone;
  // Logs mouse enter/leave and focus enter/exit, and turns dialog keys into a modal result. Every
  // message except a dialog key it answers continues to the inherited Dispatch, so normal handling
  // is kept.
  void Dispatch(TMessage& M) override {
    std::string n = Utf16ToUtf8(Name());
    switch (M.Msg) {
      // A nonzero LParam is read as the control the message concerns. In the mouse test, Outer
      // logs "enter from Shape" when the pointer moves onto its windowless child Shape.
      case CM_MOUSEENTER: gLog.push_back(n + ":enter" + (M.LParam ? " from " + Utf16ToUtf8(reinterpret_cast<TControl*>(M.LParam)->Name()) : "")); break;
      case CM_MOUSELEAVE: gLog.push_back(n + ":leave" + (M.LParam ? " from " + Utf16ToUtf8(reinterpret_cast<TControl*>(M.LParam)->Name()) : "")); break;
      case CM_ENTER: gLog.push_back(n + ":CM_ENTER"); break;
      case CM_EXIT: gLog.push_back(n + ":CM_EXIT"); break;
      case CM_DIALOGKEY:
        // Only Enter on a default box or Escape on a cancel box is taken. For example, Enter
        // reaching Ok (FDefault, Result mrOk) sets mrOk on its form, and Enter on a cancel-only
        // box goes on to inherited handling.
        if ((M.WParam == VK_RETURN && FDefault) || (M.WParam == VK_ESCAPE && FCancel)) {
          if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(Result);
          // Result 1 plus the early return marks the key as handled and skips the inherited
          // Dispatch.
          M.Result = 1;
          return;
        }
        break;
      default: break;
    }
    inherited::Dispatch(M);
  }

 protected:
  // Fills the whole client area with the box's own Color, so a colour inherited from the parent
  // shows in the paint.
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// A windowless control.
class TTestShape : public TGraphicControl {
  YX_CLASS(TTestShape, TGraphicControl)
 public:
  explicit TTestShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 30;
    FHeight = 30;
  }
  // Logs enter/leave without a source name, so the mouse test's "Shape:enter" and "Shape:leave"
  // entries match exactly.
  void Dispatch(TMessage& M) override {
    std::string n = Utf16ToUtf8(Name());
    if (M.Msg == CM_MOUSEENTER) gLog.push_back(n + ":enter");
    if (M.Msg == CM_MOUSELEAVE) gLog.push_back(n + ":leave");
    inherited::Dispatch(M);
  }

 protected:
  // The windowless-control test reads a screen pixel inside the shape and expects the colour
  // painted here.
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
};

// Counts its paints and can be told to fail them.
class TPaintProbe : public TCustomControl {
  YX_CLASS(TPaintProbe, TCustomControl)
 public:
  using TCustomControl::TCustomControl;
  // Fail makes Paint throw. Paints counts every call, failing ones included. HadDC records whether
  // the canvas had a handle while painting.
  bool Fail = false;
  int Paints = 0;
  bool HadDC = false;

 protected:
  void Paint() override {
    ++Paints;
    HadDC = Canvas()->HandleAllocated();
    // The throw comes after counting and recording, so a failed paint still shows up in Paints and
    // HadDC.
    if (Fail) throw Exception(u"paint failed");
  }
};

class VclForms : public ::testing::Test {
 protected:
  // Removes the application, the windows and the headless desktop state so each test starts empty.
  // The classes are registered so reading a form from text can create them by name.
  void SetUp() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
    gLog.clear();
    RegisterClasses({TTestBox::StaticClass(), TTestShape::StaticClass(), TPanel::StaticClass(),
                     TForm::StaticClass(), TTimer::StaticClass()});
  }
  void TearDown() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  THeadlessDesktop& Desk() { return Headless(); }
  // With bsNone the form's client area equals its 300x200 bounds at (100,100). Tests therefore
  // turn form coordinates into screen ones by adding 100, e.g. (20,20) in the form is the screen
  // point (120,120).
  TForm* MakeForm(int W = 300, int H = 200) {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(100, 100, W, H);
    return f;
  }
  // A control placed under a form is owned by that form, even inside a panel, so the form's
  // FindComponent finds it. Without a parent form, the parent owns it.
  template <class T>
  T* Add(TWinControl* Parent, const char16_t* Name, TRect R) {
    // Controls on a form are owned by the form.
    TComponent* owner = GetParentForm(Parent) ? static_cast<TComponent*>(GetParentForm(Parent)) : Parent;
    auto* c = new T(owner);
    c->SetName(Name);
    c->SetBoundsRect(R);
    c->SetParent(Parent);
    return c;
  }
};

TEST_F(VclForms, AlignmentCarvesTheClientAreaInOrder) {
  TForm* f = MakeForm(300, 200);
  struct Case {
    const char16_t* Name;
    TAlign Align;
    TRect Start, Expected;
  };
  // Panels are listed in creation order. Top takes rows 0..30 and Bottom 180..200. Left gets x
  // 0..40 between them and Right gets 300-50 = 250..300. Client fills what remains, 40..250 by
  // 30..180.
  const Case cases[] = {
      {u"Top", alTop, TRect(0, 0, 10, 30), TRect(0, 0, 300, 30)},
      {u"Bottom", alBottom, TRect(0, 0, 10, 20), TRect(0, 180, 300, 200)},
      {u"Left", alLeft, TRect(0, 0, 40, 10), TRect(0, 30, 40, 180)},
      {u"Right", alRight, TRect(0, 0, 50, 10), TRect(250, 30, 300, 180)},
      {u"Client", alClient, TRect(0, 0, 10, 10), TRect(40, 30, 250, 180)},
  };
  std::vector<TPanel*> panels;
  // With alignment held off, the five panels are placed together on EnableAlign.
  f->DisableAlign();
  for (auto& c : cases) {
    TPanel* p = Add<TPanel>(f, c.Name, c.Start);
    p->SetAlign(c.Align);
    panels.push_back(p);
  }
  f->EnableAlign();
  // The failure message names the panel whose bounds differ.
  for (size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->BoundsRect(), cases[i].Expected) << Utf16ToUtf8(cases[i].Name);
  // Margins shrink the aligned control inside its cell.
  panels[0]->SetAlignWithMargins(true);
  // The top panel keeps its 30 height inset 3 on each side. Its cell grows to 36 rows, so the
  // client panel now starts at 36.
  EXPECT_EQ(panels[0]->BoundsRect(), TRect(3, 3, 297, 33));
  EXPECT_EQ(panels[4]->BoundsRect(), TRect(40, 36, 250, 180));
  // Resizing the form realigns.
  f->SetBounds(100, 100, 400, 300);
  // At 400x300 the bottom panel moves to 280..300 and the right panel to 350..400, spanning the
  // rows between 36 and 280.
  EXPECT_EQ(panels[1]->BoundsRect(), TRect(0, 280, 400, 300));
  EXPECT_EQ(panels[3]->BoundsRect(), TRect(350, 36, 400, 280));
}

TEST_F(VclForms, AnchorsKeepDistancesAndConstraintsLimitSizes) {
  TForm* f = MakeForm(300, 200);
  TPanel* br = Add<TPanel>(f, u"BR", TRect(250, 150, 290, 190));
  br->SetAnchors(TAnchors{akRight, akBottom});
  TPanel* wide = Add<TPanel>(f, u"Wide", TRect(10, 10, 290, 40));
  wide->SetAnchors(TAnchors{akLeft, akTop, akRight});
  f->SetBounds(100, 100, 400, 260);
  // The form grew by 100 across and 60 down. A right/bottom anchored panel keeps its distances, so
  // 250..290 becomes 350..390 and 150..190 becomes 210..250.
  EXPECT_EQ(br->BoundsRect(), TRect(350, 210, 390, 250));
  // Anchored left and right, the panel stretches: its right edge moves from 290 to 390 while the
  // left stays at 10.
  EXPECT_EQ(wide->BoundsRect(), TRect(10, 10, 390, 40));
  // A new constraint clamps the current size at once, and later SetWidth calls are clamped too.
  // MinHeight grows the 30-high panel to 50.
  wide->Constraints()->SetMaxWidth(100);
  EXPECT_EQ(wide->Width(), 100);
  wide->SetWidth(500);
  EXPECT_EQ(wide->Width(), 100);
  wide->Constraints()->SetMinHeight(50);
  EXPECT_EQ(wide->Height(), 50);
}

TEST_F(VclForms, FontsAndColoursFollowTheParentUntilSetHere) {
  TForm* f = MakeForm();
  TPanel* p = Add<TPanel>(f, u"P", TRect(0, 0, 100, 100));
  TTestBox* b = Add<TTestBox>(p, u"B", TRect(0, 0, 20, 20));
  f->Font()->SetSize(14);
  EXPECT_EQ(p->Font()->Size(), 14);
  EXPECT_EQ(b->Font()->Size(), 14);
  EXPECT_TRUE(b->ParentFont());
  // Changing any font attribute clears ParentFont, so later size changes on the form no longer
  // reach b.
  b->Font()->SetName(u"Courier New");
  EXPECT_FALSE(b->ParentFont());
  f->Font()->SetSize(20);
  EXPECT_EQ(p->Font()->Size(), 20);
  EXPECT_EQ(b->Font()->Size(), 14) << "its own font now";
  // Setting ParentFont again takes the parent's current font, which now has size 20.
  b->SetParentFont(true);
  EXPECT_EQ(b->Font()->Size(), 20);
  b->SetParentColor(true);
  p->SetColor(clYellow);
  EXPECT_EQ(b->Color(), clYellow);
  // An own colour clears ParentColor, so the later lime on the panel does not reach b.
  b->SetColor(clRed);
  EXPECT_FALSE(b->ParentColor());
  p->SetColor(clLime);
  EXPECT_EQ(b->Color(), clRed);
}

TEST_F(VclForms, MouseEnterAndLeaveReachControlsAndTheirParents) {
  TForm* f = MakeForm(300, 200);
  f->SetName(u"F");
  TTestBox* outer = Add<TTestBox>(f, u"Outer", TRect(10, 10, 150, 150));
  outer->ControlStyle += csAcceptsControls;
  TTestShape* shape = Add<TTestShape>(outer, u"Shape", TRect(10, 10, 40, 40));
  TTestBox* other = Add<TTestBox>(f, u"Other", TRect(200, 10, 250, 60));
  (void)shape;
  (void)other;
  f->Show();
  Desk().ProcessPending();
  gLog.clear();
  // Outer covers screen 110..250 and Shape 120..150. (210,210) is therefore inside Outer but
  // outside Shape.
  Desk().MouseMove(100 + 10 + 100, 100 + 10 + 100);  // inside Outer only
  // (125,125) lies inside the windowless Shape, which is 30x30 at (10,10) in Outer.
  Desk().MouseMove(100 + 10 + 15, 100 + 10 + 15);    // onto the windowless Shape
  // Other covers screen x 300..350 and y 110..160.
  Desk().MouseMove(100 + 220, 100 + 30);             // onto Other
  // Moving onto Shape logs a plain leave of Outer before Shape enters, then Outer is told of Shape
  // entering. Moving to Other logs Shape's leave and Outer's leave from Shape before Other enters.
  EXPECT_EQ(gLog, (Strings{"Outer:enter", "Outer:leave", "Shape:enter", "Outer:enter from Shape", "Shape:leave",
                           "Outer:leave from Shape", "Other:enter"}));
  EXPECT_EQ(Application()->MouseControl(), other);
  // Leaving our windows altogether.
  gLog.clear();
  // A point outside every window makes only Other leave and leaves no mouse control.
  Desk().MouseMove(1500, 900);
  EXPECT_EQ(gLog, Strings{"Other:leave"});
  EXPECT_EQ(Application()->MouseControl(), nullptr);
}

TEST_F(VclForms, TabMovesFocusInTabOrderWithEnterAndExit) {
  TForm* f = MakeForm();
  TTestBox* a = Add<TTestBox>(f, u"A", TRect(0, 0, 40, 20));
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(0, 30, 40, 50));
  TTestBox* c = Add<TTestBox>(f, u"C", TRect(0, 60, 40, 80));
  // Tab order 0 moves C to the front, making the order C, A, B.
  c->SetTabOrder(0);  // C, A, B
  // B stays in the order but Tab skips it, so Tab from A wraps to C.
  b->SetTabStop(false);
  f->SetActiveControl(c);
  f->Show();
  Desk().ProcessPending();
  EXPECT_EQ(f->ActiveControl(), c);
  EXPECT_TRUE(c->Focused());
  gLog.clear();
  Desk().KeyPress(VK_TAB);
  EXPECT_EQ(f->ActiveControl(), a);
  Desk().KeyPress(VK_TAB);
  EXPECT_EQ(f->ActiveControl(), c) << "B has no tab stop";
  // Shift held across the Tab press moves backwards: from C, past the skipped B, to A.
  Desk().BeginBatch();
  FeedKey(VK_SHIFT, true);
  FeedKey(VK_TAB, true);
  FeedKey(VK_TAB, false);
  FeedKey(VK_SHIFT, false);
  Desk().EndBatch();
  EXPECT_EQ(f->ActiveControl(), a);
  // Each move logs the old control's exit before the new control's entry.
  EXPECT_EQ(gLog, (Strings{"C:CM_EXIT", "A:CM_ENTER", "A:CM_EXIT", "C:CM_ENTER", "C:CM_EXIT", "A:CM_ENTER"}));
  b->SetFocus();
  EXPECT_TRUE(b->Focused()) << "focus by code ignores tab stops";
}

TEST_F(VclForms, ShowModalReturnsTheResultOfTheDefaultOrCancelKey) {
  TForm* main = MakeForm();
  main->Show();
  struct Case {
    int Key;
    TModalResult Expected;
  };
  for (Case k : {Case{VK_RETURN, mrOk}, Case{VK_ESCAPE, mrCancel}}) {
    TForm* dlg = MakeForm(200, 100);
    TTestBox* ok = Add<TTestBox>(dlg, u"Ok", TRect(10, 10, 60, 30));
    ok->FDefault = true;
    ok->Result = mrOk;
    TTestBox* cancel = Add<TTestBox>(dlg, u"Cancel", TRect(70, 10, 120, 30));
    cancel->FCancel = true;
    cancel->Result = mrCancel;
    bool ownerDisabledMeanwhile = false;
    bool fed = false;
    // The modal loop runs this when idle. On the first call it records whether the main form is
    // disabled and feeds the key down and up. fed keeps later calls from feeding it again.
    Desk().OnIdle = [&] {
      if (fed) return false;
      fed = true;
      ownerDisabledMeanwhile = !IsWindowEnabled(main->Handle());
      FeedKey(k.Key, true);
      FeedKey(k.Key, false);
      return true;
    };
    // Enter reaches Ok and returns mrOk, and Escape reaches Cancel and returns mrCancel.
    // Afterwards the main form is enabled again and the dialog is hidden.
    EXPECT_EQ(dlg->ShowModal(), k.Expected);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dlg->Visible());
    // The hook captures this iteration's locals by reference, so it is cleared before they go and
    // before the dialog is deleted.
    Desk().OnIdle = nullptr;
    delete dlg;
  }
  // With nothing to answer it, a headless modal form is cancelled instead of hanging.
  TForm* lonely = MakeForm();
  // No idle hook feeds a key here, yet ShowModal still returns, with mrCancel.
  EXPECT_EQ(lonely->ShowModal(), mrCancel);
}

TEST_F(VclForms, AModalLoopLeftByAnExceptionGivesTheOtherWindowsBack) {
  TForm* main = MakeForm();
  main->Show();
  struct Case {
    const char* Name;
    bool CloseQueryThrows;
    bool ModalWhileHiding;  // a normal end hides first; a failure stops being modal first
  };
  for (Case k : {Case{"closed", false, true}, Case{"failed", true, false}}) {
    SCOPED_TRACE(k.Name);
    TForm* dlg = MakeForm(200, 100);
    TTestBox* cancel = Add<TTestBox>(dlg, u"Cancel", TRect(70, 10, 120, 30));
    cancel->FCancel = true;
    cancel->Result = mrCancel;
    // In the failing case the close question throws when Escape tries to end the loop.
    dlg->OnCloseQuery = [&](TObject*, bool&) {
      if (k.CloseQueryThrows) throw Exception(u"cannot close");
    };
    std::vector<bool> modalWhileHiding;
    // Records Modal() each time the dialog hides. Exactly one entry is expected, so the dialog
    // hides once in either case.
    dlg->OnHide = [&](TObject*) { modalWhileHiding.push_back(dlg->Modal()); };
    bool fed = false;
    Desk().OnIdle = [&] {
      if (fed) return false;
      fed = true;
      FeedKey(VK_ESCAPE, true);
      FeedKey(VK_ESCAPE, false);
      return true;
    };
    // The exception leaves ShowModal. The checks below confirm the main form is enabled again and
    // the dialog is neither visible nor modal.
    if (k.CloseQueryThrows)
      EXPECT_THROW(dlg->ShowModal(), Exception);
    else
      EXPECT_EQ(dlg->ShowModal(), mrCancel);
    Desk().OnIdle = nullptr;
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dlg->Visible());
    EXPECT_FALSE(dlg->Modal());
    EXPECT_EQ(modalWhileHiding, std::vector<bool>{k.ModalWhileHiding});
    dlg->OnHide = nullptr;
    delete dlg;
  }
}

TEST_F(VclForms, AFailedPaintReleasesTheCanvas) {
  TForm* f = MakeForm();
  auto* p = Add<TPaintProbe>(f, u"Probe", TRect(10, 10, 60, 40));
  std::vector<std::string> seen;
  // Paint exceptions arrive here rather than escaping UpdateWindow; each message is collected.
  Application()->OnException = [&](TObject*, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& x) {
      seen.push_back(x.what());
    }
  };
  p->Fail = true;
  f->Show();
  // The paint runs here, and with Fail set every attempt throws.
  UpdateWindow(p->Handle());
  ASSERT_GE(p->Paints, 1);
  EXPECT_TRUE(p->HadDC);
  // One "paint failed" is expected for each paint attempt.
  EXPECT_EQ(seen, Strings(size_t(p->Paints), "paint failed"));
  // After the failure the canvas holds no DC and no lock.
  EXPECT_FALSE(p->Canvas()->HandleAllocated()) << "the paint's DC is not kept";
  EXPECT_EQ(p->Canvas()->LockCount(), 0);
  std::atomic<bool> locked{false};
  // A TryLock from another thread succeeds only if the failed paint left the canvas unlocked.
  std::thread other([&] {
    locked = p->Canvas()->TryLock();
    if (locked) p->Canvas()->Unlock();
  });
  other.join();
  EXPECT_TRUE(locked.load()) << "another thread can draw on it";
  // The failed paint was ended: the window paints again when asked.
  p->Fail = false;
  const int before = p->Paints;
  // Invalidating and updating gives exactly one more paint and no new exception, so the failed
  // paint was ended.
  InvalidateRect(p->Handle(), nullptr, FALSE);
  UpdateWindow(p->Handle());
  EXPECT_EQ(p->Paints, before + 1);
  EXPECT_EQ(seen.size(), size_t(before));
}

TEST_F(VclForms, AnAlignmentThatFailsDoesNotStopLaterAlignments) {
  TForm* f = MakeForm(300, 200);
  TPanel* host = Add<TPanel>(f, u"Host", TRect(0, 0, 200, 100));
  TTestShape* top = Add<TTestShape>(host, u"Top", TRect(0, 50, 30, 80));
  bool refuse = true;
  top->OnResize = [&](TObject*) {
    if (refuse) throw Exception(u"resize refused");
  };
  // OnResize throws while the control is aligned, and the exception leaves SetAlign.
  EXPECT_THROW(top->SetAlign(alTop), Exception);
  // The host must not stay marked as aligning after the throw.
  EXPECT_FALSE(host->ControlState.Contains(csAligning));
  TRect placed = top->BoundsRect();  // placed before its OnResize refused
  // The control already spans the host's client width, less its left offset on both sides.
  EXPECT_EQ(placed.Width(), host->ClientWidth() - 2 * placed.Left);
  refuse = false;
  // Widening the host by 50 and realigning moves the right edge by 50, so alignment works again
  // after the failure.
  host->SetBounds(0, 0, 250, 100);
  host->Realign();
  EXPECT_EQ(top->BoundsRect(), TRect(placed.Left, placed.Top, placed.Right + 50, placed.Bottom));
}

TEST_F(VclForms, ExceptionsInEventsReachOnException) {
  TForm* f = MakeForm();
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(10, 10, 60, 40));
  b->OnClick = [](TObject*) { throw Exception(u"clicked wrong"); };
  std::vector<std::string> seen;
  TObject* sender = nullptr;
  Application()->OnException = [&](TObject* s, std::exception_ptr e) {
    sender = s;
    try {
      std::rethrow_exception(e);
    } catch (const Exception& x) {
      seen.push_back(x.what());
    }
  };
  f->Show();
  // (120,120) on screen is (20,20) in the form, inside B, whose OnClick throws; OnException
  // receives B as sender.
  Desk().Click(100 + 20, 100 + 20);
  EXPECT_EQ(seen, Strings{"clicked wrong"});
  EXPECT_EQ(sender, b);
}

TEST_F(VclForms, HintShowsAfterHintPauseAndHidesAfterHintHidePause) {
  TForm* f = MakeForm();
  f->SetShowHint(true);
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(10, 10, 60, 40));
  // The text before the bar is what the hint window shows, while Application()->Hint() holds the
  // text after it.
  b->SetHint(u"Short|Longer help");
  std::vector<std::string> shown;
  Application()->OnShowHintWindow = [&](const String& Text, TControl*, TRect) { shown.push_back(Utf16ToUtf8(Text)); };
  f->Show();
  Desk().ProcessPending();
  Desk().MouseMove(100 + 20, 100 + 20);
  EXPECT_EQ(Application()->Hint(), u"Longer help");
  // One tick short of HintPause nothing is shown; the last tick shows "Short".
  Desk().AdvanceTime(Application()->HintPause() - 1);
  EXPECT_TRUE(shown.empty());
  Desk().AdvanceTime(1);
  EXPECT_EQ(shown, Strings{"Short"});
  EXPECT_TRUE(Application()->HintShowing());
  Desk().AdvanceTime(Application()->HintHidePause());
  // Hiding is reported through the same callback with empty text.
  EXPECT_EQ(shown, (Strings{"Short", ""}));
  EXPECT_FALSE(Application()->HintShowing());
}

TEST_F(VclForms, CloseAsksAndActsAndTheMainFormEndsTheApplication) {
  TForm* main = MakeForm();
  TForm* other = MakeForm();
  other->Show();
  bool allow = false;
  // A refusing close question leaves the form visible.
  other->OnCloseQuery = [&](TObject*, bool& Can) { Can = allow; };
  other->Close();
  EXPECT_TRUE(other->Visible());
  allow = true;
  // With caFree the form is released by a posted message. Once it is processed, only main remains,
  // so FormCount is 1.
  other->OnClose = [](TObject*, TCloseAction& A) { A = caFree; };
  other->Close();
  Desk().ProcessPending();  // the release is posted
  EXPECT_EQ(Screen()->FormCount(), 1);
  main->Show();
  // Closing the main form ends the application only after the queued quit message is processed.
  main->Close();
  EXPECT_FALSE(Application()->Terminated()) << "the quit message is still queued";
  Application()->ProcessMessages();
  EXPECT_TRUE(Application()->Terminated());
}

TEST_F(VclForms, TimersFireOnTheVirtualClock) {
  TForm* f = MakeForm();
  auto* t = new TTimer(f);
  int ticks = 0;
  t->SetInterval(100);
  t->SetOnTimer([&](TObject*) { ++ticks; });
  // With a 100 ms interval, 350 ms of virtual time gives ticks at 100, 200 and 300, which is 3.
  Desk().AdvanceTime(350);
  EXPECT_EQ(ticks, 3);
  // A disabled timer does not tick, however much time passes.
  t->SetEnabled(false);
  Desk().AdvanceTime(500);
  EXPECT_EQ(ticks, 3);
}

TEST_F(VclForms, AFormStreamsWithItsControls) {
  TForm* f = MakeForm(300, 200);
  f->SetName(u"Form1");
  TPanel* p = Add<TPanel>(f, u"Panel1", TRect(10, 10, 110, 60));
  p->SetAlign(alTop);
  p->SetCaption(u"Hello");
  TTestBox* b = Add<TTestBox>(p, u"Box1", TRect(5, 5, 35, 25));
  b->FDefault = true;
  std::string text = WriteComponentToText(f);
  const std::string& t = text;
  EXPECT_NE(t.find("object Form1: TForm"), std::string::npos) << t;
  EXPECT_NE(t.find("  object Panel1: TPanel"), std::string::npos) << t;
  // The two extra spaces of indentation per level show Box1 nested in Panel1, which is nested in
  // Form1.
  EXPECT_NE(t.find("    object Box1: TTestBox"), std::string::npos) << t;
  EXPECT_NE(t.find("Align = alTop"), std::string::npos) << t;
  // Read it back into a new form: the controls come back with their parents.
  TForm* g = nullptr;
  Application()->CreateForm(g);
  delete f;
  ReadComponentFromText(text, g);
  auto* p2 = dynamic_cast<TPanel*>(g->FindComponent(u"Panel1"));
  auto* b2 = dynamic_cast<TTestBox*>(g->FindComponent(u"Box1"));
  ASSERT_TRUE(p2 && b2);
  EXPECT_EQ(p2->Parent(), g);
  EXPECT_EQ(b2->Parent(), p2);
  EXPECT_EQ(p2->Caption(), u"Hello");
  EXPECT_TRUE(b2->FDefault);
  // Alignment is applied after loading, so the top-aligned panel spans the new form's client
  // width.
  EXPECT_EQ(p2->Width(), g->ClientWidth()) << "aligned after loading";
}

TEST_F(VclForms, WindowlessControlsGetClicksAndPaintThroughTheirParent) {
  TForm* f = MakeForm(200, 100);
  f->SetColor(clWhite);
  TTestShape* s = Add<TTestShape>(f, u"S", TRect(50, 20, 80, 50));
  int clicks = 0;
  s->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Desk().ProcessPending();
  // (160,130) is (60,30) in the form, inside S at 50..80 by 20..50, so the form passes the click
  // to S.
  Desk().Click(100 + 60, 100 + 30);
  EXPECT_EQ(clicks, 1);
  // (10,10) in the form is outside S, and the click count stays 1.
  Desk().Click(100 + 10, 100 + 10);
  EXPECT_EQ(clicks, 1);
  TBitmap32 screen;
  Desk().CaptureScreen(screen);
  // The pixel inside S comes from S's Paint, drawn through its parent, and the pixel outside comes
  // from the form's white.
  EXPECT_EQ(screen.Pixel(100 + 60, 100 + 30), 0xFFFF0000u);
  EXPECT_EQ(screen.Pixel(100 + 10, 100 + 10), 0xFFFFFFFFu);
}

TEST_F(VclForms, ControlsFollowTheirActionAndRunItWhenClicked) {
  TForm* f = MakeForm();
  auto* list = new TActionList(f);
  auto* act = new TAction(f);
  act->SetActionList(list);
  act->SetCaption(u"&Save");
  act->SetHint(u"Save the file");
  int runs = 0;
  act->SetOnExecute([&](TObject*) { ++runs; });
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(10, 10, 60, 40));
  // Linking the action copies its caption and hint to b, and b's Enabled follows the action's.
  b->SetAction(act);
  EXPECT_EQ(b->Caption(), u"&Save");
  EXPECT_EQ(b->Hint(), u"Save the file");
  act->SetEnabled(false);
  EXPECT_FALSE(b->Enabled());
  act->SetEnabled(true);
  f->Show();
  Desk().Click(100 + 20, 100 + 20);
  EXPECT_EQ(runs, 1);
  act->SetCaption(u"Save &As");
  EXPECT_EQ(b->Caption(), u"Save &As");
  // A caption of its own stops following.
  b->SetCaption(u"Mine");
  act->SetCaption(u"Other");
  EXPECT_EQ(b->Caption(), u"Mine");
  // Deleting the action clears b's link to it.
  delete act;
  EXPECT_EQ(b->Action(), nullptr) << "the link goes with the action";
}

TEST_F(VclForms, TheDefaultHintWindowIsATopmostPopupThatNeverActivates) {
  TForm* f = MakeForm();
  f->SetShowHint(true);
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(10, 10, 60, 40));
  b->SetHint(u"A hint");
  f->Show();
  Desk().ProcessPending();
  Desk().MouseMove(100 + 20, 100 + 20);
  // The full HintPause elapses, so the default hint window is shown.
  Desk().AdvanceTime(Application()->HintPause());
  THintWindow* hw = Application()->HintWindow();
  ASSERT_NE(hw, nullptr);
  EXPECT_TRUE(hw->IsHintShown());
  HWND h = hw->Handle();
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The active window is still the form after the hint appears.
  EXPECT_EQ(GetActiveWindow(), f->Handle()) << "showing the hint did not take the activation";
  TRect r;
  GetWindowRect(h, &r);
  // The hint's top is 20 below the pointer's y, which is 120 on screen.
  EXPECT_EQ(r.Top, 100 + 20 + 20) << "below the pointer";
  EXPECT_EQ(hw->Caption(), u"A hint");
  Desk().Click(100 + 20, 100 + 20);  // a press hides it
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(VclForms, ChildNotificationsComeBackToTheChildAsReflectedMessages) {
  TForm* f = MakeForm();
  TTestBox* b = Add<TTestBox>(f, u"B", TRect(10, 10, 60, 40));
  std::vector<UINT> seen;
  // The old window procedure is kept and chained, and it is put back at the end so b no longer
  // calls a lambda with stale captures.
  TWndMethod old = b->WindowProc;
  b->WindowProc = [&](TMessage& M) {
    if (M.Msg >= CN_BASE) seen.push_back(M.Msg);
    old(M);
  };
  f->HandleNeeded();
  // The form passes a WM_COMMAND carrying the child's handle back to the child as CN_COMMAND. A
  // WM_NOTIFY whose hwndFrom is the child becomes CN_NOTIFY.
  SendMessage(f->Handle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(b->Handle()));
  NMHDR hdr;
  hdr.hwndFrom = b->Handle();
  SendMessage(f->Handle(), WM_NOTIFY, 1, LPARAM(&hdr));
  EXPECT_EQ(seen, (std::vector<UINT>{CN_COMMAND, CN_NOTIFY}));
  b->WindowProc = old;
}

TEST_F(VclForms, DragAndDropAsksTargetsAndDropsOnTheOneThatAccepts) {
  TForm* f = MakeForm(300, 200);
  TTestBox* src = Add<TTestBox>(f, u"Src", TRect(10, 10, 60, 40));
  TTestBox* no = Add<TTestBox>(f, u"No", TRect(100, 10, 150, 40));
  TTestBox* yes = Add<TTestBox>(f, u"Yes", TRect(200, 10, 250, 40));
  // With dmAutomatic, pressing on Src and moving starts a drag without any code calling BeginDrag.
  src->SetDragMode(dmAutomatic);
  std::vector<std::string> events;
  no->OnDragOver = [&](TObject*, TObject*, int, int, TDragState S, bool& Accept) {
    events.push_back("No:over" + std::to_string(int(S)));
    Accept = false;
  };
  yes->OnDragOver = [&](TObject*, TObject* Source, int X, int Y, TDragState S, bool& Accept) {
    events.push_back("Yes:over" + std::to_string(int(S)) + " " + std::to_string(X) + "," + std::to_string(Y));
    Accept = Source == src;
  };
  yes->OnDragDrop = [&](TObject*, TObject* Source, int X, int Y) {
    events.push_back(std::string("Yes:drop ") + (Source == src ? "src " : "? ") + std::to_string(X) + "," +
                     std::to_string(Y));
  };
  src->OnEndDrag = [&](TObject*, TObject* Target, int, int) {
    events.push_back(std::string("end ") + (Target == yes ? "Yes" : Target ? "?" : "none"));
  };
  f->Show();
  Desk().ProcessPending();
  // Press on the source, move over the refusing box, then the accepting one, release.
  Desk().BeginBatch();
  FeedMouseMove(TPoint(100 + 20, 100 + 20));
  FeedMouseButton(TPointerButton::Left, true, TPoint(100 + 20, 100 + 20));
  FeedMouseMove(TPoint(100 + 120, 100 + 20));
  FeedMouseMove(TPoint(100 + 220, 100 + 20));
  FeedMouseButton(TPointerButton::Left, false, TPoint(100 + 225, 100 + 25));
  Desk().EndBatch();
  // The numbers after "over" are TDragState values. Yes sits at (200,10) in the form, so screen
  // (320,120) is (20,10) in Yes and the release at (325,125) is (25,15). Src's OnEndDrag gets Yes
  // as target.
  EXPECT_EQ(events, (Strings{"No:over0", "No:over1", "Yes:over0 20,10", "Yes:over2 25,15", "Yes:drop src 25,15",
                             "end Yes"}));
  EXPECT_FALSE(src->Dragging());
  EXPECT_EQ(DragObject(), nullptr);
  // Escape cancels a drag: nothing is dropped.
  events.clear();
  Desk().AdvanceTime(1000);
  Desk().BeginBatch();
  FeedMouseMove(TPoint(100 + 20, 100 + 20));
  FeedMouseButton(TPointerButton::Left, true, TPoint(100 + 20, 100 + 20));
  FeedMouseMove(TPoint(100 + 220, 100 + 20));
  Desk().EndBatch();
  EXPECT_TRUE(src->Dragging());
  // Escape sent to Src during the drag ends it without a drop, and OnEndDrag gets no target.
  src->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(src->Dragging());
  EXPECT_EQ(events.back(), "end none");
  // The button is released so the desktop has no button held down once the test ends.
  Desk().MouseUp(TPointerButton::Left, 100 + 220, 100 + 20);
}

TEST_F(VclForms, MenuItemPicturesAreStoredOnlyWhenThereIsOne) {
  Application()->Initialize();
  TForm* f = MakeForm();
  f->SetName(u"Form1");
  auto* menu = new TMainMenu(f);
  menu->SetName(u"MainMenu1");
  auto* plain = new TMenuItem(f);
  plain->SetName(u"Plain1");
  plain->SetCaption(u"Plain");
  menu->Items()->Add(plain);
  auto* pic = new TMenuItem(f);
  pic->SetName(u"Pic1");
  pic->SetCaption(u"Picture");
  // Only Pic1 has a picture, with size 4x3.
  pic->Bitmap()->SetSize(4, 3);
  menu->Items()->Add(pic);
  std::string text = WriteComponentToText(f);
  size_t at = text.find("object Pic1: TMenuItem");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find("Bitmap.Data", at), std::string::npos) << text;
  // No Bitmap.Data may appear in the text before Pic1's object, which is where the plain item is
  // written.
  EXPECT_EQ(text.substr(0, at).find("Bitmap.Data"), std::string::npos) << "the plain item stores none";
  TForm* g = nullptr;
  Application()->CreateForm(g);
  delete f;
  ReadComponentFromText(text, g);
  auto* pic2 = dynamic_cast<TMenuItem*>(g->FindComponent(u"Pic1"));
  ASSERT_NE(pic2, nullptr);
  EXPECT_EQ(pic2->Bitmap()->Width(), 4);
  EXPECT_EQ(pic2->Bitmap()->Height(), 3);
}

// Asking a child for its window before its parent has one makes the parent's
// window, which makes the child's: the child must not make a second one.
TEST_F(VclForms, AChildAskedFirstGetsOneWindow) {
  TForm* f = MakeForm();
  auto* box = Add<TTestBox>(f, u"Box", TRect(10, 10, 60, 40));
  // The form has no window yet, so asking for the box's handle must create the form's window
  // first.
  EXPECT_FALSE(f->HandleAllocated());
  HWND h = box->Handle();
  ASSERT_NE(h, HWND(0));
  EXPECT_TRUE(f->HandleAllocated());
  EXPECT_EQ(GetParent(h), f->Handle());
  int children = 0;
  // Counts the form's child windows; exactly one means the box's window was made once.
  for (HWND c = GetWindow(f->Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
  EXPECT_EQ(children, 1);
  delete f;  // destroying the form must not meet a stray window
}

}  // namespace
}  // namespace yx
