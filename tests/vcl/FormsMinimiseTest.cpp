// Minimising and restoring forms in both taskbar models: the WINDOWPOS flag
// patterns the forms and the application window see, the system commands,
// and the application window's hooks.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"

namespace yx {
namespace {

using Strings = std::vector<std::string>;
Strings gLog;

// The kind of a WINDOWPOS change, by the flag patterns windows tell
// minimising, hiding and restoring apart with.
std::string PosKind(UINT Flags) {
  constexpr UINT kMinimise = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS;  // $170
  constexpr UINT kHide = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;  // $97
  if (Flags == (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE)) return "=13";
  if ((Flags & kMinimise) == kMinimise) return "min";
  if ((Flags & kHide) == kHide) return "hide";
  if (Flags & SWP_HIDEWINDOW) return "hide-other";
  if (Flags & SWP_SHOWWINDOW) return "show";
  return "other";
}

std::string Describe(const std::string& Who, const TMessage& M) {
  if (M.Msg == WM_SYSCOMMAND) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", unsigned(M.WParam & 0xFFFF));
    return Who + ":SYSCOMMAND " + buf;
  }
  if (M.Msg == WM_WINDOWPOSCHANGING) return Who + ":CHANGING " + PosKind(reinterpret_cast<WINDOWPOS*>(M.LParam)->flags);
  return std::string();
}

// A form that logs its system commands and WINDOWPOS changes.
class TLogForm : public TForm {
  YX_CLASS(TLogForm, TForm)
 public:
  explicit TLogForm(TComponent* AOwner) : TForm(AOwner) {}
  std::string Tag = "f";
  void Dispatch(TMessage& M) override {
    std::string d = Describe(Tag, M);
    if (!d.empty()) gLog.push_back(d);
    inherited::Dispatch(M);
  }
};

enum class TAct { FormMinimizeButton, FormRestoreCommand, AppMinimize, AppRestore, AppWindowRestoreCommand };

struct TCase {
  const char* Name;
  bool OnTaskBar;
  std::vector<TAct> Before;  // brings the forms into the starting state
  TAct Act;
  Strings Expected;  // f: main form, s: secondary form, app: the application window's hook
  bool MainShownAfter, AppIconicAfter, MainIconicAfter;
};

void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class VclMinimise : public ::testing::TestWithParam<TCase> {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    gLog.clear();
  }
  void TearDown() override { test::ResetDesktop(); }

  void Do(TAct A) {
    TApplication* app = Application();
    switch (A) {
      case TAct::FormMinimizeButton: SendMessage(FMain->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
      case TAct::FormRestoreCommand: SendMessage(FMain->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); break;
      case TAct::AppMinimize: app->Minimize(); break;
      case TAct::AppRestore: app->Restore(); break;
      case TAct::AppWindowRestoreCommand: SendMessage(app->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); break;
    }
    Headless().ProcessPending();
  }

  TLogForm* FMain = nullptr;
  TLogForm* FSecond = nullptr;
};

TEST_P(VclMinimise, FlagPatternsAndCommands) {
  const TCase& k = GetParam();
  TApplication* app = Application();
  app->SetMainFormOnTaskBar(k.OnTaskBar);
  app->CreateForm(FMain);
  FMain->SetBounds(100, 100, 300, 200);
  app->CreateForm(FSecond);
  FSecond->Tag = "s";
  FSecond->SetBounds(450, 100, 200, 150);
  FMain->Show();
  FSecond->Show();
  Headless().ProcessPending();
  app->HookMainWindow(
      [](TMessage& M) {
        std::string d = Describe("app", M);
        if (!d.empty()) gLog.push_back(d);
        return false;
      },
      this);
  for (TAct a : k.Before) Do(a);
  gLog.clear();
  Do(k.Act);
  // Activation may restack windows on the way ("other" changes): the
  // sequence is judged on everything else.
  Strings got;
  for (auto& e : gLog)
    if (e.find("CHANGING other") == std::string::npos) got.push_back(e);
  EXPECT_EQ(got, k.Expected);
  HWND main = FMain->Handle();
  EXPECT_EQ(bool(IsWindowVisible(main)), k.MainShownAfter);
  EXPECT_EQ(bool(IsIconic(main)), k.MainIconicAfter);
  EXPECT_EQ(bool(IsIconic(app->Handle())), k.AppIconicAfter);
  // The class library's idea of the form does not change with it.
  EXPECT_TRUE(FMain->Visible());
  app->UnhookMainWindow(this);
}

using A = TAct;
const TCase kCases[] = {
    // The main form on the taskbar: it minimises itself; the other form is
    // owned by it and hides with it.
    {"OnTaskBarMinimiseButton", true, {}, A::FormMinimizeButton,
     {"f:SYSCOMMAND F020", "f:CHANGING min", "s:CHANGING hide"}, true, false, true},
    {"OnTaskBarRestoreCommand", true, {A::FormMinimizeButton}, A::FormRestoreCommand,
     {"f:SYSCOMMAND F120", "f:CHANGING show", "s:CHANGING show"}, true, false, false},
    {"OnTaskBarApplicationMinimize", true, {}, A::AppMinimize,
     {"f:SYSCOMMAND F020", "f:CHANGING min", "s:CHANGING hide"}, true, false, true},
    {"OnTaskBarApplicationRestore", true, {A::AppMinimize}, A::AppRestore,
     {"f:SYSCOMMAND F120", "f:CHANGING show", "s:CHANGING show"}, true, false, false},
    // The application window on the taskbar: the main form's minimise button
    // minimises the application; the main form hides with $97 first, then
    // the application window minimises and the forms it owns hide.
    {"AppWindowMinimiseButton", false, {}, A::FormMinimizeButton,
     {"f:SYSCOMMAND F020", "app:SYSCOMMAND F020", "f:CHANGING hide", "app:CHANGING min", "s:CHANGING hide"}, false,
     true, false},
    {"AppWindowApplicationMinimize", false, {}, A::AppMinimize,
     {"f:CHANGING hide", "app:CHANGING min", "s:CHANGING hide"}, false, true, false},
    // A taskbar click restores the application window: its hook sees the
    // command, then exactly $13, then the restore; the forms come back.
    {"AppWindowRestoreCommand", false, {A::FormMinimizeButton}, A::AppWindowRestoreCommand,
     {"app:SYSCOMMAND F120", "app:CHANGING =13", "app:CHANGING show", "s:CHANGING show", "f:CHANGING show"}, true,
     false, false},
    {"AppWindowApplicationRestore", false, {A::AppMinimize}, A::AppRestore,
     {"app:CHANGING =13", "app:CHANGING show", "s:CHANGING show", "f:CHANGING show"}, true, false, false},
    // Twice is once.
    {"AppWindowMinimiseTwice", false, {A::AppMinimize}, A::AppMinimize, {}, false, true, false},
    {"AppWindowRestoreWhenNotMinimised", false, {}, A::AppRestore, {}, true, false, false},
    {"OnTaskBarRestoreWhenNotMinimised", true, {}, A::AppRestore, {}, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Models, VclMinimise, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& I) { return std::string(I.param.Name); });

}  // namespace
}  // namespace yx

namespace yx {
namespace {

// A form whose WM_WINDOWPOSCHANGING runs the application's message pump, as
// a skin does when it notices the form minimising.
class TPumpingForm : public TForm {
  YX_CLASS(TPumpingForm, TForm)
 public:
  explicit TPumpingForm(TComponent* AOwner) : TForm(AOwner) {}
  int Pumps = 0;
  std::function<void()> OnQueued;
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_WINDOWPOSCHANGING) {
      ++Pumps;
      Application()->ProcessMessages();
    }
    if (M.Msg == WM_USER && OnQueued) OnQueued();
    inherited::Dispatch(M);
  }
};

class VclPumpInPosChange : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetDesktop(); }
  void TearDown() override { test::ResetDesktop(); }
};

TEST_F(VclPumpInPosChange, ThePositionChangeCompletesAndTheFormKnowsWhereItIs) {
  enum TAct { Move, Resize, MinimiseCommand, ApplicationMinimizeOld, Maximise };
  struct Case {
    const char* Name;
    TAct Act;
    bool QueuedMove;  // a message queued before moves the form elsewhere
  };
  const Case cases[] = {
      {"move", Move, false},
      {"move with a move queued", Move, true},
      {"resize with a move queued", Resize, true},
      {"minimise command", MinimiseCommand, false},
      {"minimise command with a move queued", MinimiseCommand, true},
      {"application minimise, old taskbar model", ApplicationMinimizeOld, true},
      {"maximise with a move queued", Maximise, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    test::ResetDesktop();
    TApplication* app = Application();
    app->SetMainFormOnTaskBar(k.Act != ApplicationMinimizeOld);
    TPumpingForm* f = nullptr;
    app->CreateForm(f);
    f->SetBorderStyle(bsSizeable);
    f->SetBounds(100, 100, 300, 200);
    f->Show();
    Headless().ProcessPending();
    bool ran = false;
    f->OnQueued = [&] {
      ran = true;
      if (k.QueuedMove) f->SetBounds(600, 500, f->Width(), f->Height());
    };
    PostMessage(f->Handle(), WM_USER, 0, 0);
    f->Pumps = 0;
    switch (k.Act) {
      case Move: f->SetBounds(200, 150, 300, 200); break;
      case Resize: f->SetBounds(100, 100, 350, 260); break;
      case MinimiseCommand: SendMessage(f->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
      case ApplicationMinimizeOld: app->Minimize(); break;
      case Maximise: f->SetWindowState(wsMaximized); break;
    }
    Headless().ProcessPending();
    EXPECT_GT(f->Pumps, 0);
    EXPECT_TRUE(ran);
    HWND h = f->Handle();
    TRect r;
    GetWindowRect(h, &r);
    switch (k.Act) {
      case Move: EXPECT_EQ(r, TRect(200, 150, 500, 350)); break;
      case Resize: EXPECT_EQ(r, TRect(100, 100, 450, 360)); break;
      case MinimiseCommand: EXPECT_TRUE(IsIconic(h)); break;
      case ApplicationMinimizeOld:
        EXPECT_FALSE(IsWindowVisible(h));
        EXPECT_TRUE(IsIconic(app->Handle()));
        break;
      case Maximise: EXPECT_TRUE(IsZoomed(h)); break;
    }
    if (k.Act != MinimiseCommand) {
      // The class library's bounds are the window's.
      EXPECT_EQ(TRect(f->Left(), f->Top(), f->Left() + f->Width(), f->Top() + f->Height()), r);
    }
  }
}

// A form used as a helper window (a border piece around another form):
// shown and placed only with the window functions while the class library
// keeps it invisible. Nothing the class library does later may hide it.
class THelperForm : public TForm {
  YX_CLASS(THelperForm, TForm)
 public:
  explicit THelperForm(TComponent* AOwner) : TForm(AOwner) {}

 protected:
  void CreateParams(TCreateParams& P) override {
    inherited::CreateParams(P);
    P.Style = WS_POPUP;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  }
};

class VclRawShown : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetDesktop(); }
  void TearDown() override { test::ResetDesktop(); }
};

TEST_F(VclRawShown, AFormShownByTheWindowFunctionsStaysShown) {
  struct Case {
    const char* Name;
    std::function<void(TForm* Main, THelperForm* H)> Then;
  };
  const Case cases[] = {
      {"nothing", [](TForm*, THelperForm*) {}},
      {"a new size", [](TForm*, THelperForm* H) { H->SetBounds(H->Left(), H->Top(), 260, 40); }},
      {"a new place", [](TForm*, THelperForm* H) { H->SetBounds(10, 20, H->Width(), H->Height()); }},
      {"a size change from the window",
       [](TForm*, THelperForm* H) {
         SetWindowPos(H->Handle(), 0, 0, 0, 90, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"alignment", [](TForm*, THelperForm* H) { H->Realign(); }},
      {"alpha blending on and off",
       [](TForm*, THelperForm* H) {
         H->SetAlphaBlend(true);
         H->SetAlphaBlendValue(0);
         H->SetAlphaBlend(false);
       }},
      {"a caption", [](TForm*, THelperForm* H) { H->SetCaption(u"border"); }},
      {"stay on top", [](TForm*, THelperForm* H) { H->SetFormStyle(fsStayOnTop); }},
      {"disabled and enabled",
       [](TForm*, THelperForm* H) {
         H->SetEnabled(false);
         H->SetEnabled(true);
       }},
      {"Visible := False again", [](TForm*, THelperForm* H) { H->SetVisible(false); }},
      {"repainted", [](TForm*, THelperForm* H) { H->Repaint(); }},
      {"a control put on it",
       [](TForm*, THelperForm* H) {
         auto* p = test::AddControl<TCustomControl>(H, TRect(2, 2, 20, 20));
         EXPECT_TRUE(IsWindowVisible(p->Handle())) << "its controls show as on any shown form";
       }},
      {"a control put on it before it was shown", nullptr},
      {"the main form hidden and shown",
       [](TForm* M, THelperForm*) {
         M->Hide();
         M->Show();
       }},
      {"the main form activated", [](TForm* M, THelperForm*) { SetActiveWindow(M->Handle()); }},
      {"messages processed", [](TForm*, THelperForm*) { Application()->ProcessMessages(); }},
  };
  for (bool byShowWindow : {false, true})
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.Name) + (byShowWindow ? ", shown by ShowWindow" : ", shown by SetWindowPos"));
      test::ResetDesktop();
      TForm* main = test::NewForm(300, 200, bsSizeable);
      main->Show();
      auto* helper = new THelperForm(main);
      helper->SetBounds(90, 90, 320, 10);
      TCustomControl* early = k.Then ? nullptr : test::AddControl<TCustomControl>(helper, TRect(2, 2, 8, 8));
      HWND h = helper->Handle();
      ASSERT_FALSE(IsWindowVisible(h));
      if (byShowWindow) {
        ShowWindow(h, SW_SHOWNOACTIVATE);
      } else {
        SetWindowPos(h, main->Handle(), 90, 90, 320, 10, SWP_SHOWWINDOW | SWP_NOACTIVATE);
      }
      Headless().ProcessPending();
      ASSERT_TRUE(IsWindowVisible(h));
      if (k.Then) k.Then(main, helper);
      if (early) EXPECT_TRUE(IsWindowVisible(early->Handle())) << "its controls show with it";
      Headless().ProcessPending();
      EXPECT_TRUE(IsWindowVisible(h));
      EXPECT_FALSE(helper->Visible()) << "the class library was not told";
      EXPECT_EQ(GetActiveWindow(), main->Handle()) << "showing it did not activate it";
    }
}

// Visible := True after a non-activating show keeps the window where it
// is and does not activate it; Visible := False hides it.
TEST_F(VclRawShown, VisibleAfterANonActivatingShow) {
  TForm* main = test::NewForm(300, 200, bsSizeable);
  main->Show();
  auto* helper = new THelperForm(main);
  helper->SetBounds(500, 90, 100, 50);
  ShowWindow(helper->Handle(), SW_SHOWNOACTIVATE);
  std::vector<UINT> seen;
  helper->SetVisible(true);
  Headless().ProcessPending();
  EXPECT_TRUE(IsWindowVisible(helper->Handle()));
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  helper->SetVisible(false);
  Headless().ProcessPending();
  EXPECT_FALSE(IsWindowVisible(helper->Handle()));
}

}  // namespace
}  // namespace yx
