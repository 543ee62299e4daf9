// Focus moves tell the control losing the focus to drop its modes
// (CM_CANCELMODE with the control taking over), and windowed controls ask
// the input method for what their ImeMode says while they have the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx {
namespace {

using Strings = std::vector<std::string>;
// TImeBox::Dispatch appends to this log. SetUp clears it, and Setup clears it again once A holds
// the focus, so each check sees only the messages its own step causes.
std::vector<std::string> gLog;

// A focusable control that logs CM_CANCELMODE (with the sender's name) and
// focus arriving, and takes the focus when clicked.
class TImeBox : public TCustomControl {
  YX_CLASS(TImeBox, TCustomControl)
 public:
  explicit TImeBox(TComponent* AOwner) : TCustomControl(AOwner) { FTabStop = true; }
  static void Publish(TPublisher<TImeBox>&) {}
  void Dispatch(TMessage& M) override {
    std::string n = Utf16ToUtf8(Name());
    if (M.Msg == CM_CANCELMODE) {
      // LParam carries the control taking over the focus, and a null sender is logged as "-".
      // Focused() is read as the message arrives, so a "(focused)" entry shows the control was
      // told before the focus left it.
      auto* sender = reinterpret_cast<TControl*>(M.LParam);
      gLog.push_back(n + ":CANCELMODE " + (sender ? Utf16ToUtf8(sender->Name()) : "-") +
                     (Focused() ? " (focused)" : ""));
    } else if (M.Msg == WM_SETFOCUS) {
      gLog.push_back(n + ":SETFOCUS");
    }
    // The message is logged before the inherited handling, so log order follows arrival order, and
    // every message still reaches the base class.
    inherited::Dispatch(M);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    // The box takes the focus before the inherited mouse handling runs, which is what lets the
    // "click" case move the focus onto B.
    if (CanFocus()) SetFocus();
    inherited::MouseDown(Button, Shift, X, Y);
  }
};

class VclControlsIme : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any application and desktop state left over from an earlier test is dropped before this one
    // starts, so each test begins with no forms and no pending messages.
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
    gLog.clear();
    // Registering both classes lets text streaming rebuild TImeBox and TForm objects by class name
    // when a form is read back.
    RegisterClasses({TImeBox::StaticClass(), TForm::StaticClass()});
  }
  void TearDown() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  THeadlessDesktop& Desk() { return Headless(); }
  TForm* MakeForm() {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(100, 100, 300, 200);
    return f;
  }
  TImeBox* Add(TWinControl* Parent, const char16_t* Name, TRect R) {
    // The owner is the parent's form, so the form's FindComponent finds the box by name and
    // deleting the form frees the box.
    auto* c = new TImeBox(GetParentForm(Parent));
    c->SetName(Name);
    c->SetBoundsRect(R);
    c->SetParent(Parent);
    return c;
  }
  // A shown form with boxes A and B, A focused.
  TForm* Setup(TImeBox*& A, TImeBox*& B) {
    TForm* f = MakeForm();
    A = Add(f, u"A", TRect(0, 0, 60, 20));
    B = Add(f, u"B", TRect(0, 40, 60, 60));
    f->SetActiveControl(A);
    f->Show();
    // Pending desktop work must run first so the form is really shown and A really holds the focus
    // when it is checked.
    Desk().ProcessPending();
    EXPECT_TRUE(A->Focused());
    gLog.clear();
    return f;
  }
};

TEST_F(VclControlsIme, TheControlLosingTheFocusGetsCancelModeFirst) {
  struct Case {
    const char* Name;
    std::function<void(TForm*, TImeBox*, TImeBox*)> Move;
  };
  // Each entry moves the focus from A to B in a different way. The click at (110,150) is the form
  // origin (100,100) plus (10,50), which falls inside B's rectangle (0,40)-(60,60).
  const Case cases[] = {
      {"SetFocus", [](TForm*, TImeBox*, TImeBox* b) { b->SetFocus(); }},
      {"ActiveControl", [](TForm* f, TImeBox*, TImeBox* b) { f->SetActiveControl(b); }},
      {"Tab", [](TForm*, TImeBox*, TImeBox*) { Headless().KeyPress(VK_TAB); }},
      {"click", [](TForm*, TImeBox*, TImeBox*) { Headless().Click(110, 150); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TImeBox *a, *b;
    TForm* f = Setup(a, b);
    k.Move(f, a, b);
    Desk().ProcessPending();
    EXPECT_TRUE(b->Focused());
    // There must be exactly two entries: A's cancel mode naming B while A still has the focus,
    // then B's focus arriving. B itself gets no cancel mode.
    EXPECT_EQ(gLog, (Strings{"A:CANCELMODE B (focused)", "B:SETFOCUS"}));
    // Each case builds its own form, and deleting the form frees A and B with it.
    delete f;
  }
}

TEST_F(VclControlsIme, NoCancelModeWithoutAFocusMoveOrAnActiveForm) {
  TImeBox *a, *b;
  TForm* f = Setup(a, b);
  // The focus is already on A, so neither this call nor the next is a focus move.
  a->SetFocus();  // already there
  f->SetActiveControl(a);
  EXPECT_EQ(gLog, Strings{});
  // A click on the focused control still tells it (the class library's
  // mouse-down rule), with itself as the sender.
  Desk().Click(110, 110);
  // The click at (110,110) lands at (10,10) inside A's rectangle (0,0)-(60,20).
  EXPECT_EQ(gLog, (Strings{"A:CANCELMODE A (focused)"}));
  // An inactive form's active control is not told.
  TForm* other = MakeForm();
  // The second form is placed at x=600, clear of the first. Showing it makes it the active form,
  // which the next assertion checks.
  other->SetBounds(600, 100, 100, 100);
  other->Show();
  Desk().ProcessPending();
  ASSERT_FALSE(f->Active());
  // Messages caused by activating the other form are discarded, so only the SetActiveControl call
  // is judged.
  gLog.clear();
  f->SetActiveControl(b);
  EXPECT_EQ(gLog, Strings{});
}

TEST_F(VclControlsIme, ImeModeSetsTheContextWhileFocused) {
  struct Case {
    TImeMode Mode;
    bool HasContext;  // while focused
    int Open;         // open status while focused: 1 / 0, -1 untouched
  };
  const Case cases[] = {
      {imDontCare, true, -1}, {imDisable, false, -1}, {imClose, true, 0},    {imOpen, true, 1},
      {imChinese, true, 1},   {imHira, true, 1},      {imSHanguel, true, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.Mode));
    TImeBox *a, *b;
    TForm* f = Setup(a, b);
    // The context B has while unfocused is kept so it can be compared with the one B gets back
    // after losing the focus.
    HIMC def = ImmGetContext(b->Handle());
    ASSERT_NE(def, 0u);
    // Each mode runs once with the context open and once closed. This separates modes that set the
    // open status from modes that leave it as it was.
    for (BOOL start : {TRUE, FALSE}) {
      SCOPED_TRACE(start);
      ImmSetOpenStatus(def, start);
      b->SetImeMode(k.Mode);
      b->SetFocus();
      HIMC now = ImmGetContext(b->Handle());
      EXPECT_EQ(now != 0, k.HasContext);
      // For example, imClose starting from TRUE expects FALSE, while imDontCare starting from
      // FALSE keeps FALSE.
      if (k.HasContext) EXPECT_EQ(ImmGetOpenStatus(now), k.Open < 0 ? start : BOOL(k.Open));
      EXPECT_EQ(Desk().ImeTarget().Focus, b->Handle());
      // The desktop's IME target is enabled only when a context exists and it ends up open.
      // imDisable is therefore never enabled, and imDontCare follows the starting status.
      EXPECT_EQ(Desk().ImeTarget().Enabled, k.HasContext && (k.Open < 0 ? start : k.Open) != 0);
      // Leaving gives a detached context back.
      a->SetFocus();
      EXPECT_EQ(ImmGetContext(b->Handle()), def);
    }
    delete f;
  }
}

TEST_F(VclControlsIme, DisabledControlGetsNoCompositionButTypedText) {
  TImeBox *a, *b;
  TForm* f = Setup(a, b);
  std::vector<std::string> got;
  // The old WindowProc is captured by value, so the chain continues after logging. Only
  // composition starts and characters are recorded.
  b->WindowProc = [b, &got, old = b->WindowProc](TMessage& M) {
    if (M.Msg == WM_IME_STARTCOMPOSITION) got.push_back("start");
    if (M.Msg == WM_CHAR) got.push_back("char " + std::to_string(M.WParam));
    old(M);
  };
  b->SetImeMode(imDisable);
  b->SetFocus();
  Desk().ImeCompose(u"ni", 2);
  Desk().ImeCommit(u"\u4F60");
  // 20320 is the decimal value of U+4F60. With imDisable the composition never starts, but the
  // committed text still arrives as WM_CHAR.
  EXPECT_EQ(got, (Strings{"char 20320"}));
  // Back to imDontCare while focused: the context comes back at once.
  b->SetImeMode(imDontCare);
  // Changing the mode while B is focused returns the context at once, without a focus move.
  EXPECT_NE(ImmGetContext(b->Handle()), 0u);
  got.clear();
  Desk().ImeCompose(u"ni", 2);
  EXPECT_EQ(got, (Strings{"start"}));
  (void)f;
}

TEST_F(VclControlsIme, CommittedTextReachesKeyPressThroughTheDefaultHandling) {
  TImeBox *a, *b;
  // Setup leaves A focused, so the IME input goes to A and its OnKeyPress.
  Setup(a, b);
  String typed;
  a->OnKeyPress = [&typed](TObject*, char16_t& Key) { typed += Key; };
  Desk().ImeStart();
  Desk().ImeCompose(u"zhongwen", 8);
  EXPECT_EQ(typed, u"");  // nothing typed while composing
  Desk().ImeCommit(u"\u4E2D\u6587");
  EXPECT_EQ(typed, u"\u4E2D\u6587");
}

TEST_F(VclControlsIme, ImeModeAndNameArePublishedAndStreamed) {
  TForm* f = MakeForm();
  f->SetName(u"Form1");
  TImeBox* a = Add(f, u"A", TRect(0, 0, 60, 20));
  TImeBox* b = Add(f, u"B", TRect(0, 40, 60, 60));
  EXPECT_EQ(a->ImeMode(), imDontCare);
  EXPECT_EQ(a->ImeName(), u"");
  b->SetImeMode(imClose);
  b->SetImeName(u"Pinyin");
  std::string text = WriteComponentToText(f);
  EXPECT_NE(text.find("ImeMode = imClose"), std::string::npos) << text;
  EXPECT_NE(text.find("ImeName = 'Pinyin'"), std::string::npos) << text;
  // Defaults are not written.
  EXPECT_EQ(text.find("ImeMode = imDontCare"), std::string::npos) << text;
  // The span from A's header to B's header holds only A's properties, since A was added to the
  // form before B.
  size_t boxA = text.find("object A: TImeBox");
  size_t boxB = text.find("object B: TImeBox");
  ASSERT_NE(boxA, std::string::npos);
  ASSERT_NE(boxB, std::string::npos);
  EXPECT_EQ(text.substr(boxA, boxB - boxA).find("ImeMode"), std::string::npos) << text;
  EXPECT_EQ(text.substr(boxA, boxB - boxA).find("ImeName"), std::string::npos) << text;

  TForm* g = nullptr;
  Application()->CreateForm(g);
  // The source form is deleted before reading, so whatever FindComponent finds afterwards can only
  // have come from the text read into g.
  delete f;
  ReadComponentFromText(text, g);
  auto* b2 = dynamic_cast<TImeBox*>(g->FindComponent(u"B"));
  auto* a2 = dynamic_cast<TImeBox*>(g->FindComponent(u"A"));
  ASSERT_TRUE(a2 && b2);
  EXPECT_EQ(b2->ImeMode(), imClose);
  EXPECT_EQ(b2->ImeName(), u"Pinyin");
  EXPECT_EQ(a2->ImeMode(), imDontCare);
  // Through the property registry by name, as the designer sets them.
  SetEnumProp(a2, "ImeMode", "imDisable");
  EXPECT_EQ(a2->ImeMode(), imDisable);
}

}  // namespace
}  // namespace yx
