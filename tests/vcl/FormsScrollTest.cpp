// Scrolling controls on the headless desktop: automatic ranges from the
// controls, the window's bars following them, scrolling the controls by
// position and by the bars themselves, scrolling a control into view, and
// the scroll box in a form file.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/WinScroll.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"

namespace yx {
namespace {

// A window-less control.
class TDot : public TGraphicControl {
  YX_CLASS(TDot, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
};

class VclScroll : public ::testing::Test {
 protected:
  int Cx = 0, Cy = 0;
  void SetUp() override {
    test::ResetDesktop();
    Cx = GetSystemMetrics(SM_CXVSCROLL);
    Cy = GetSystemMetrics(SM_CYHSCROLL);
  }
  void TearDown() override {
    test::ResetDesktop();
  }
  TForm* MakeForm(int W = 300, int H = 200) { return test::NewForm(W, H); }
  template <class T>
  T* Add(TWinControl* Parent, TRect R) {
    return test::AddControl<T>(Parent, R);
  }
  static DWORD Style(TWinControl* C) { return DWORD(GetWindowLong(C->Handle(), GWL_STYLE)); }
};

TEST_F(VclScroll, RangesFollowTheControlsAndTheBarsFollowTheRanges) {
  TForm* f = MakeForm();
  f->Show();
  auto* near = Add<TPanel>(f, TRect(10, 10, 110, 110));
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), 0u) << "everything fits";
  EXPECT_EQ(f->ClientWidth(), 300);

  // A control below the bottom edge needs the vertical bar only.
  auto* low = Add<TPanel>(f, TRect(10, 250, 110, 300));
  EXPECT_EQ(f->VertScrollBar()->Range(), 300);
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_VSCROLL));
  EXPECT_TRUE(f->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(f->ClientWidth(), 300 - Cx);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(f->Handle(), SB_VERT, &si));
  EXPECT_EQ(si.nMax, 299);
  EXPECT_EQ(si.nPage, 200u);

  // One reaching past the right edge brings the other bar.
  auto* wide = Add<TPanel>(f, TRect(200, 20, 320, 60));
  EXPECT_EQ(f->HorzScrollBar()->Range(), 320);
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(f->ClientHeight(), 200 - Cy);

  // Aligned to the far edge they add their size; tied to both edges they
  // follow the client area and do not count.
  auto* status = Add<TPanel>(f, TRect(0, 0, 50, 30));
  status->SetAlign(alBottom);
  EXPECT_EQ(f->VertScrollBar()->Range(), 330);
  auto* stretchy = new TPanel(f);
  stretchy->SetAnchors({akLeft, akTop, akRight});
  stretchy->SetBounds(0, 0, 900, 20);
  stretchy->SetParent(f);
  EXPECT_EQ(f->HorzScrollBar()->Range(), 320);

  // Taking the far controls away removes the bars.
  delete wide;
  delete low;
  delete status;
  delete stretchy;
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_EQ(f->ClientWidth(), 300);
  EXPECT_EQ(near->Top(), 10);
}

TEST_F(VclScroll, PositionScrollsWindowedAndWindowlessControls) {
  TForm* f = MakeForm();
  f->Show();
  auto* panel = Add<TPanel>(f, TRect(10, 400, 110, 450));  // windowed
  auto* box = Add<TDot>(f, TRect(20, 40, 60, 80));  // windowless
  ASSERT_EQ(f->VertScrollBar()->Range(), 450);
  struct {
    int Set, Want;
  } cases[] = {{100, 100}, {1000, 250}, {-20, 0}, {30, 30}};
  for (auto& c : cases) {
    f->VertScrollBar()->SetPosition(c.Set);
    SCOPED_TRACE("position " + std::to_string(c.Set));
    EXPECT_EQ(f->VertScrollBar()->Position(), c.Want) << "kept within 0 .. range - client height";
    EXPECT_EQ(panel->Top(), 400 - c.Want);
    EXPECT_EQ(box->Top(), 40 - c.Want);
    EXPECT_EQ(GetScrollPos(f->Handle(), SB_VERT), c.Want);
    EXPECT_EQ(f->VertScrollBar()->Range(), 450) << "scrolling does not change the range";
  }
  // The panel's window really moved.
  TRect r;
  GetWindowRect(panel->Handle(), &r);
  EXPECT_EQ(r.Top, 100 + 400 - 30);
}

TEST_F(VclScroll, TheWindowsBarsScrollTheControls) {
  TForm* f = MakeForm();
  f->Show();
  auto* panel = Add<TPanel>(f, TRect(10, 400, 110, 450));
  const int x = 100 + f->ClientWidth() + Cx / 2;
  // The down arrow: one increment.
  Headless().BeginBatch();
  Headless().MouseDown(TPointerButton::Left, x, 100 + 200 - Cx / 2);
  Headless().MouseUp(TPointerButton::Left, x, 100 + 200 - Cx / 2);
  Headless().EndBatch();
  EXPECT_EQ(f->VertScrollBar()->Position(), 8);
  EXPECT_EQ(panel->Top(), 392);
  // Below the thumb: one page (the client height).
  Headless().BeginBatch();
  Headless().MouseDown(TPointerButton::Left, x, 100 + 200 - Cx - 3);
  Headless().MouseUp(TPointerButton::Left, x, 100 + 200 - Cx - 3);
  Headless().EndBatch();
  EXPECT_EQ(f->VertScrollBar()->Position(), 208);
  EXPECT_EQ(panel->Top(), 400 - 208);
  // The thumb moves the contents when let go, or while moving with Tracking.
  SCROLLINFO si;
  si.fMask = SIF_POS;
  GetScrollInfo(f->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, 208);
}

TEST_F(VclScroll, AutoScrollOffAndRangesByHand) {
  TForm* f = MakeForm();
  f->SetAutoScroll(false);
  f->Show();
  Add<TPanel>(f, TRect(10, 400, 110, 450));
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), 0u);
  f->HorzScrollBar()->SetRange(1000);
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL));
  f->HorzScrollBar()->SetVisible(false);
  EXPECT_EQ(Style(f) & (WS_HSCROLL | WS_VSCROLL), 0u) << "an invisible bar stays hidden";
}

TEST_F(VclScroll, ScrollInViewBringsAControlIntoTheClientArea) {
  TForm* f = MakeForm();
  f->Show();
  auto* far = Add<TPanel>(f, TRect(10, 500, 110, 540));
  f->ScrollInView(far);
  EXPECT_GE(far->Top(), 0);
  EXPECT_LE(far->Top() + far->Height(), f->ClientHeight());
  EXPECT_EQ(far->Top() + far->Height(), f->ClientHeight()) << "just enough to show it";
  auto* top = Add<TPanel>(f, TRect(10, -30, 110, 0));  // above, at the current scroll
  f->ScrollInView(top);
  EXPECT_EQ(top->Top(), 0);
}

// A control that takes the focus.
class TFocusBox : public TCustomControl {
  YX_CLASS(TFocusBox, TCustomControl)
 public:
  explicit TFocusBox(TComponent* AOwner) : TCustomControl(AOwner) { FTabStop = true; }
};

TEST_F(VclScroll, TheFocusedControlIsScrolledIntoView) {
  TForm* f = MakeForm();
  f->Show();
  auto* top = Add<TFocusBox>(f, TRect(10, 10, 60, 30));
  auto* box = Add<TScrollBox>(f, TRect(100, 20, 250, 120));
  auto* deep = Add<TFocusBox>(box, TRect(10, 300, 60, 320));  // far down inside the box
  auto* low = Add<TFocusBox>(f, TRect(10, 500, 60, 520));     // far down on the form
  low->SetFocus();
  EXPECT_EQ(f->VertScrollBar()->Position(), 520 - f->ClientHeight());
  EXPECT_EQ(low->Top() + low->Height(), f->ClientHeight());
  top->SetFocus();
  EXPECT_EQ(top->Top(), 0) << "scrolled back just enough to show it";
  EXPECT_EQ(f->VertScrollBar()->Position(), 10);
  deep->SetFocus();
  EXPECT_GT(box->VertScrollBar()->Position(), 0) << "the box scrolls its own control into view";
  EXPECT_GE(deep->Top(), 0);
  EXPECT_LE(deep->Top() + deep->Height(), box->ClientHeight());
  // AutoScroll off: the bars go, and the focus moves without scrolling.
  f->SetAutoScroll(false);
  EXPECT_EQ(f->VertScrollBar()->Position(), 0);
  const int lowTop = low->Top();
  low->SetFocus();
  EXPECT_EQ(f->VertScrollBar()->Position(), 0);
  EXPECT_EQ(low->Top(), lowTop);
}

TEST_F(VclScroll, AScrollBoxInAFormFile) {
  RegisterClasses({TForm::StaticClass(), TPanel::StaticClass(), TScrollBox::StaticClass()});
  const char* text =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  BorderStyle = bsNone\n"
      "  object Box1: TScrollBox\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 200\n"
      "    Height = 150\n"
      "    HorzScrollBar.Increment = 20\n"
      "    VertScrollBar.Tracking = True\n"
      "    object Panel1: TPanel\n"
      "      Left = 10\n"
      "      Top = 300\n"
      "      Width = 100\n"
      "      Height = 40\n"
      "    end\n"
      "  end\n"
      "end\n";
  TForm* f = nullptr;
  Application()->CreateForm(f);
  ReadComponentFromText(text, f);
  f->Show();
  auto* box = static_cast<TScrollBox*>(f->FindComponent(u"Box1"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->HorzScrollBar()->Increment(), 20);
  EXPECT_TRUE(box->VertScrollBar()->Tracking());
  EXPECT_EQ(box->VertScrollBar()->Range(), 340);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_TRUE(GetWindowLong(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

}  // namespace
}  // namespace yx
