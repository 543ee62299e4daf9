// Minimising and restoring forms in both taskbar models: the WINDOWPOS flag
// patterns the forms and the application window see, the system commands,
// and the application window's hooks.
#include <gtest/gtest.h>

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
