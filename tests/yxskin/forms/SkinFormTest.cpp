// The form skin on the headless desktop: frame geometry, hit testing,
// maximise/minimise/restore with the masking of the flicker, the region,
// title-bar controls, the shadow and border windows following the form,
// and what the frame and background look like.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Regions.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/Golden.h"
#include "tests/support/HeadlessForms.h"
#include "yxskin/foundation/uYxMessages.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinFormShadow.h"
#include "yxskin/forms/uYxSkinNCButton.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::NewForm;
using test::ResetDesktop;

// The default desktop: one 1920 x 1080 monitor, work area above a 40-pixel
// taskbar strip.
const TRect Work(0, 0, 1920, 1040);

// Fixture for the skinned-form tests: each test works on the form and skin of the most recent
// `Make` (or ones it builds itself), on a desktop that is reset before and after the test.
class SkinFormTest : public ::testing::Test {
 protected:
  // Resetting first puts every test on the default desktop and work area that `Work` and the
  // expected rectangles assume, whatever an earlier test left behind.
  void SetUp() override { ResetDesktop(); }
  void TearDown() override { ResetDesktop(); }

  // A skinned form of 400 x 300 at (100, 100), shown and settled.
  TYxSkinForm* Make(TFormBorderStyle Border = bsSizeable, bool Show = true) {
    // `Form` and `Skin` are overwritten without freeing. The tests that build a second form call
    // `ResetDesktop` first, so the old form does not stay on the desktop.
    Form = NewForm(400, 300, Border);
    // The skin is created with the form as its owner, so `ComponentCount` counts it and it goes
    // away with the form.
    Skin = new TYxSkinForm(Form);
    // Pass `Show = false` to check what happens during the show itself, as the masking test does.
    if (Show) {
      Form->Show();
      Settle();
    }
    return Skin;
  }
  // 200 ms of headless time lets posted messages and timers run: the end of the show sequence, the
  // 50 ms frame and shadow timers, and delayed registrations.
  void Settle() { Headless().AdvanceTime(200); }
  HWND H() { return Form->Handle(); }
  TRect WindowRect() {
    TRect r;
    GetWindowRect(H(), &r);
    return r;
  }
  // `WM_NCHITTEST` takes screen coordinates. The form starts at (100, 100), so (100, 100) is its
  // top-left pixel.
  LRESULT Hit(int X, int Y) { return SendMessage(H(), WM_NCHITTEST, 0, MAKELPARAM(X, Y)); }
  std::unique_ptr<TBitmap32> Capture() {
    auto b = std::make_unique<TBitmap32>();
    // The capture is the whole window, non-client part included, so pixel (0, 0) is the outer
    // corner of the frame.
    Headless().CaptureWindow(H(), *b);
    return b;
  }

  TForm* Form = nullptr;
  TYxSkinForm* Skin = nullptr;
};

TEST_F(SkinFormTest, NonClientAreaIsTitleAndFrame) {
  Make();
  TRect cr;
  GetClientRect(H(), &cr);
  // The frame is 2 wide on each side: 400 - 4 = 396. The 27-pixel title bar includes the top
  // frame, so only the bottom frame is added to the height: 300 - 27 - 2 = 271.
  EXPECT_EQ(cr.Width(), 400 - 2 * 2);
  EXPECT_EQ(cr.Height(), 300 - 27 - 2);
  TPoint origin(0, 0);
  ClientToScreen(H(), &origin);
  // The client origin is the form's (100, 100) plus the 2-pixel left frame and the 27-pixel title:
  // (102, 127).
  EXPECT_EQ(origin, TPoint(102, 127));

  // A form without a border keeps the window system's (empty) frame.
  ResetDesktop();
  Make(bsNone);
  GetClientRect(H(), &cr);
  EXPECT_EQ(cr, TRect(0, 0, 400, 300));
}

TEST_F(SkinFormTest, FrameWidthSetterRules) {
  Make();
  // A negative width is not taken. The width stays 2, and the frame stays not flat.
  Skin->SetFramWidth(-3);
  EXPECT_EQ(Skin->FramWidth(), 2);
  EXPECT_FALSE(Skin->FlatFrame());
  // Zero is taken as is, and it also turns the flat frame on.
  Skin->SetFramWidth(0);
  EXPECT_EQ(Skin->FramWidth(), 0);
  EXPECT_TRUE(Skin->FlatFrame());
  Skin->SetFramWidth(4);
  // The new width only reaches the client area once the non-client size is asked for again, which
  // `SWP_FRAMECHANGED` forces. With 4 on each side the client is 400 - 8 wide.
  SetWindowPos(H(), 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TRect cr;
  GetClientRect(H(), &cr);
  EXPECT_EQ(cr.Width(), 400 - 8);
}

// The table walks each band's inner and outer pixel. Corners take 5 x 5 pixels (100..104,
// 495..499), the edges take the 5-pixel strip between them, the title runs to y = 126, and y = 127
// is the client.
TEST_F(SkinFormTest, HitTestTable) {
  Make();
  // The form covers (100, 100)-(500, 400); bands 5 wide, title 27 high.
  const struct {
    int X, Y;
    LRESULT Code;
  } cases[] = {
      {100, 100, HTTOPLEFT},    {104, 104, HTTOPLEFT},     {105, 100, HTTOP},      {494, 104, HTTOP},
      {495, 100, HTTOPRIGHT},   {499, 104, HTTOPRIGHT},    {499, 105, HTRIGHT},    {495, 394, HTRIGHT},
      {499, 399, HTBOTTOMRIGHT}, {495, 395, HTBOTTOMRIGHT}, {300, 399, HTBOTTOM},  {300, 395, HTBOTTOM},
      {100, 399, HTBOTTOMLEFT}, {104, 395, HTBOTTOMLEFT},  {100, 200, HTLEFT},     {104, 300, HTLEFT},
      {300, 105, HTCAPTION},    {300, 126, HTCAPTION},     {300, 127, HTCLIENT},   {105, 394, HTCLIENT},
  };
  // The coordinates are streamed into the failure message so a failing row can be told apart.
  for (const auto& c : cases) EXPECT_EQ(Hit(c.X, c.Y), c.Code) << c.X << "," << c.Y;

  // No sizing bands on a fixed-size form: its frame answers "nowhere".
  ResetDesktop();
  Make(bsSingle);
  // The left edge and bottom edge of a fixed-size form give no resize code, but the top-left
  // corner still counts as title.
  EXPECT_EQ(Hit(100, 200), HTNOWHERE);
  EXPECT_EQ(Hit(100, 100), HTCAPTION);
  EXPECT_EQ(Hit(300, 399), HTNOWHERE);
  EXPECT_EQ(Hit(300, 300), HTCLIENT);
}

// When maximised, the frame in force drops to 0 while the real and published widths stay 2. The
// client becomes the full work area less the title: 1040 - 27 = 1013 high.
TEST_F(SkinFormTest, MaximisedFormHasNoBandsAndNoFrame) {
  Make();
  SendMessage(H(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Settle();
  EXPECT_TRUE(IsZoomed(H()));
  EXPECT_EQ(WindowRect(), Work);
  EXPECT_EQ(Skin->FrameWidthInForce(), 0);
  EXPECT_EQ(Skin->RealFrameWidth(), 2);
  EXPECT_EQ(Skin->FramWidth(), 2) << "the published width keeps what the designer set";
  TRect cr;
  GetClientRect(H(), &cr);
  EXPECT_EQ(cr, TRect(0, 0, 1920, 1040 - 27));
  // With no bands, the screen corner (0, 0) is title and the right screen edge is client.
  EXPECT_EQ(Hit(0, 0), HTCAPTION);
  EXPECT_EQ(Hit(1919, 500), HTCLIENT);

  // Restoring brings the frame back at once, not at the next size change.
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_FALSE(IsZoomed(H()));
  EXPECT_EQ(WindowRect(), TRect(100, 100, 500, 400));
  GetClientRect(H(), &cr);
  // 396 x 271 is the framed client from the first test, which shows the 2-pixel frame came back
  // right after the restore.
  EXPECT_EQ(cr, TRect(0, 0, 396, 271));
  EXPECT_EQ(Hit(100, 100), HTTOPLEFT);
}

// `ptMaxTrackSize` is preset because the second call checks that a `MaxHeight` constraint
// overrides it.
TEST_F(SkinFormTest, MinimumTrackSize) {
  Make();
  MINMAXINFO mmi{};
  mmi.ptMaxTrackSize = TPoint(5000, 5000);
  SendMessage(H(), WM_GETMINMAXINFO, 0, LPARAM(&mmi));
  // The plain minimum is 120 wide and 27 + 6 high.
  EXPECT_EQ(mmi.ptMinTrackSize, TPoint(120, 27 + 6));
  EXPECT_EQ(mmi.ptMaxSize, TPoint(Work.Width(), Work.Height()));
  Skin->SetFlatFrame(true);
  Form->Constraints()->SetMinWidth(200);
  Form->Constraints()->SetMaxHeight(700);
  SendMessage(H(), WM_GETMINMAXINFO, 0, LPARAM(&mmi));
  // With a flat frame and constraints, the width minimum comes from `MinWidth` (200) and the
  // height minimum becomes 27 + 30.
  EXPECT_EQ(mmi.ptMinTrackSize, TPoint(200, 27 + 30));
  EXPECT_EQ(mmi.ptMaxTrackSize.Y, 700);
}

TEST_F(SkinFormTest, TitleDoubleClickMaximisesAndRestores) {
  Make();
  // (300, 110) lies in the restored title strip, y 100..126.
  SendMessage(H(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(300, 110));
  Settle();
  EXPECT_TRUE(IsZoomed(H()));
  // Once maximised the form is at the top of the screen, so its title is y 0..26 and y = 10 is
  // inside it.
  SendMessage(H(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(300, 10));
  Settle();
  EXPECT_FALSE(IsZoomed(H()));
  // Below the title bar nothing happens.
  SendMessage(H(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(300, 200));
  Settle();
  EXPECT_FALSE(IsZoomed(H()));

  // Without the maximise icon at creation a double-click does nothing.
  ResetDesktop();
  Form = NewForm(400, 300, bsSizeable);
  // Border icons are set before the skin is created. The behaviour depends on the icons at
  // creation, as the comment above says.
  Form->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
  Skin = new TYxSkinForm(Form);
  Form->Show();
  Settle();
  SendMessage(H(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(300, 110));
  Settle();
  EXPECT_FALSE(IsZoomed(H()));
}

TEST_F(SkinFormTest, RealDoubleClickOnTheTitleMaximises) {
  Make();
  Headless().DoubleClick(300, 110);
  Settle();
  EXPECT_TRUE(IsZoomed(H()));
}

TEST_F(SkinFormTest, DraggingTheTitleMovesAndBandsResize) {
  Make();
  // The press at (300, 110) is title, so dragging by (50, 40) moves the 400 x 300 form to (150,
  // 140)-(550, 440) without resizing it.
  Headless().Drag(TPoint(300, 110), TPoint(350, 150));
  Settle();
  EXPECT_EQ(WindowRect(), TRect(150, 140, 550, 440));
  // The corner pixel itself is outside the rounded region: press just
  // inside it.
  EXPECT_EQ(Hit(547, 437), HTBOTTOMRIGHT);
  // Moving the bottom-right corner by (51, 61) sizes the form to 451 x 361, ending at (601, 501).
  Headless().Drag(TPoint(547, 437), TPoint(598, 498));
  Settle();
  EXPECT_EQ(WindowRect(), TRect(150, 140, 601, 501));
}

TEST_F(SkinFormTest, ShowMasksTheFormUntilItHasPainted) {
  Make(bsSizeable, false);
  Form->Show();
  // Shown, but not yet through the posted end of the show sequence.
  EXPECT_TRUE(Form->AlphaBlend());
  EXPECT_EQ(Form->AlphaBlendValue(), 0);
  Settle();
  EXPECT_FALSE(Form->AlphaBlend());
  EXPECT_EQ(Form->AlphaBlendValue(), 255);

  // A form with its own translucency gets it back.
  Form->Hide();
  Form->SetAlphaBlend(true);
  Form->SetAlphaBlendValue(200);
  Form->Show();
  EXPECT_EQ(Form->AlphaBlendValue(), 0);
  Settle();
  EXPECT_TRUE(Form->AlphaBlend());
  EXPECT_EQ(Form->AlphaBlendValue(), 200);
}

// Minimising masks the form (alpha 0) and sets the minimising flag. Restoring clears that flag,
// sets the restoring flag, unmasks and puts the original rectangle back.
TEST_F(SkinFormTest, MinimiseMasksAndRestoreUnmasks) {
  Make();
  SendMessage(H(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle();
  EXPECT_TRUE(IsIconic(H()));
  EXPECT_TRUE(Skin->FormState() & YxFormMinimizing);
  EXPECT_EQ(Form->AlphaBlendValue(), 0);
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_FALSE(IsIconic(H()));
  EXPECT_TRUE(Skin->FormState() & YxFormRestoring);
  EXPECT_FALSE(Skin->FormState() & YxFormMinimizing);
  EXPECT_EQ(Form->AlphaBlendValue(), 255);
  EXPECT_EQ(WindowRect(), TRect(100, 100, 500, 400));
}

TEST_F(SkinFormTest, FormCreatedMaximisedGrowsToTheWorkAreaAfterShowing) {
  Form = NewForm(400, 300, bsSizeable);
  // The maximised state is set before the skin and before showing. The window only has to cover
  // the work area once settled.
  Form->SetWindowState(wsMaximized);
  Skin = new TYxSkinForm(Form);
  Form->Show();
  Settle();
  EXPECT_TRUE(IsZoomed(H()));
  EXPECT_EQ(WindowRect(), Work);
}

TEST_F(SkinFormTest, WindowRegion) {
  Make();
  // A region starting empty is needed for `GetWindowRgn` to copy into.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(H(), rgn), ERROR);
  // Rounded corners, a full edge.
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  EXPECT_FALSE(PtInRegion(rgn, 399, 299));
  EXPECT_TRUE(PtInRegion(rgn, 200, 0));
  EXPECT_TRUE(PtInRegion(rgn, 0, 150));

  // A one-pixel frame keeps the bottom corners square.
  Skin->SetFramWidth(1);
  // `WM_SIZE` with the client size and then `WM_NCPAINT` rebuild the region for the new width
  // without a real resize.
  SendMessage(H(), WM_SIZE, 0, MAKELPARAM(396, 271));
  SendMessage(H(), WM_NCPAINT, 1, 0);
  ASSERT_NE(GetWindowRgn(H(), rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  // With a 1-pixel frame the top-left corner stays cut, but the bottom-left pixel is inside.
  EXPECT_TRUE(PtInRegion(rgn, 0, 299));

  // No rounding: the whole rectangle.
  Skin->SetRoundWindow(false);
  SendMessage(H(), WM_NCPAINT, 1, 0);
  ASSERT_NE(GetWindowRgn(H(), rgn), ERROR);
  EXPECT_TRUE(PtInRegion(rgn, 0, 0));
  DeleteObject(rgn);
}

// Begin/End calls nest: `Changed` fires only when the outermost `EndChange` closes, once, however
// many repaints were asked for in between. Outside any pair, `Invalidate` fires it at once.
TEST_F(SkinFormTest, ChangeNotificationNestsAndFires) {
  Make();
  int fired = 0;
  Skin->Changed = [&](TObject* S) {
    EXPECT_EQ(S, Skin);
    ++fired;
  };
  Skin->BeginChange();
  Skin->BeginChange();
  Skin->Repaint();
  EXPECT_EQ(fired, 0);
  Skin->EndChange();
  EXPECT_EQ(fired, 0);
  Skin->EndChange();
  EXPECT_EQ(fired, 1);
  Skin->Invalidate();
  EXPECT_EQ(fired, 2);
}

TEST_F(SkinFormTest, TitleBarControlsRegisterAndLeave) {
  Make();
  auto* close = new TYxSkinSystemButton(Form);
  auto* mini = new TYxSkinSystemButton(Form);
  mini->SetKind(bkMinimize);
  Settle();
  // Settling lets the buttons register with the skin. Registration order is creation order, so the
  // close button (the default kind) is item 0.
  ASSERT_EQ(Skin->NCCtrlList()->Count(), 2);
  EXPECT_EQ(Skin->NCCtrlList()->Items(0), close);
  EXPECT_TRUE(close->Hooked());
  EXPECT_EQ(close->ParentObject(), Skin);

  // Freed by the application: gone from the list at once.
  delete mini;
  EXPECT_EQ(Skin->NCCtrlList()->Count(), 1);
  // Taken off by the form: removed and freed.
  SendMessage(H(), SKM_REMOVENCCONTROL, WPARAM(close), 0);
  EXPECT_EQ(Skin->NCCtrlList()->Count(), 0);
  // `SKM_REMOVENCCONTROL` also frees the button, so the form owns nothing but the skin. The close
  // button and the deleted minimise button are both gone.
  EXPECT_EQ(Form->ComponentCount(), 1) << "only the skin is left";

  // A registration posted by a control that is gone by the time it arrives.
  auto* gone = new TYxSkinSystemButton(Form);
  delete gone;
  Settle();
  EXPECT_EQ(Skin->NCCtrlList()->Count(), 0);
}

TEST_F(SkinFormTest, CaptionButtonsWorkThroughTheTitleBar) {
  Make();
  auto* close = new TYxSkinSystemButton(Form);
  auto* max = new TYxSkinSystemButton(Form);
  max->SetKind(bkMaximize);
  auto* mini = new TYxSkinSystemButton(Form);
  mini->SetKind(bkMinimize);
  Settle();
  // Right-aligned: close at 400 - 40, maximise at 400 - 68, minimise at
  // 400 - 96, one pixel above the top (YValue -1).
  EXPECT_EQ(close->ClientRect().Left, 360);
  EXPECT_EQ(max->ClientRect().Left, 332);
  EXPECT_EQ(mini->ClientRect().Left, 304);

  // A double-click over a caption button does not maximise.
  Headless().MouseMove(100 + 340, 100 + 5);
  EXPECT_TRUE(max->CursorEnter());
  SendMessage(H(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(100 + 340, 100 + 5));
  Settle();
  EXPECT_FALSE(IsZoomed(H()));

  Headless().Click(100 + 340, 100 + 5);
  Settle();
  EXPECT_TRUE(IsZoomed(H()));
  // Maximised: the button sits one pixel further right and up, and now
  // restores.
  Headless().Click(1920 - 68 + 5, 3);
  Settle();
  EXPECT_FALSE(IsZoomed(H()));

  // Form x 309 is inside the minimise button at 304.
  Headless().Click(100 + 304 + 5, 100 + 5);
  Settle();
  EXPECT_TRUE(IsIconic(H()));
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();

  bool closed = false;
  Form->OnClose = [&](TObject*, TCloseAction& A) {
    closed = true;
    // `caHide` keeps the form object alive, so the rest of the test and `TearDown` can still use
    // it.
    A = caHide;
  };
  Headless().Click(100 + 360 + 5, 100 + 5);
  Settle();
  EXPECT_TRUE(closed);
}

TEST_F(SkinFormTest, QueuedClicksOnTheTitleKeepTheirOrder) {
  Make();
  auto* max = new TYxSkinSystemButton(Form);
  max->SetKind(bkMaximize);
  Settle();
  std::vector<std::string> events;
  max->OnLMouseDown = [&](TObject*) { events.push_back("down"); };
  max->OnLMouseUp = [&](TObject*) { events.push_back("up"); };
  // Press and release arrive together: the press is handled first.
  Headless().MouseMove(100 + 340, 100 + 5);
  // In a batch the press and release are queued together before either is handled. The handlers
  // must still see the press first, and the click still maximises.
  Headless().BeginBatch();
  Headless().MouseDown(TPointerButton::Left, 100 + 340, 100 + 5);
  Headless().MouseUp(TPointerButton::Left, 100 + 340, 100 + 5);
  Headless().EndBatch();
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(IsZoomed(H()));

  // A double-click on the title queued at once still maximises (restores).
  Headless().BeginBatch();
  // Two press/release pairs at (300, 10) form a double-click on the maximised title, which
  // restores the form.
  for (int i = 0; i < 2; ++i) {
    Headless().MouseDown(TPointerButton::Left, 300, 10);
    Headless().MouseUp(TPointerButton::Left, 300, 10);
  }
  Headless().EndBatch();
  Settle();
  EXPECT_FALSE(IsZoomed(H()));
}

TEST_F(SkinFormTest, ShadowFollowsTheForm) {
  Make();
  Skin->SetShadowEnabled(true);
  Settle();
  ASSERT_TRUE(Skin->Shadow());
  HWND sh = Skin->Shadow()->Handle();
  ASSERT_TRUE(sh);
  auto shadowRect = [&] {
    TRect r;
    GetWindowRect(sh, &r);
    return r;
  };
  EXPECT_TRUE(IsWindowVisible(sh));
  // The shadow window extends 44 pixels beyond the form on every side: (56, 56)-(544, 444) around
  // (100, 100)-(500, 400).
  EXPECT_EQ(shadowRect(), TRect(100 - 44, 100 - 44, 500 + 44, 400 + 44));
  // The next window in z-order must be the shadow, so it is drawn directly under the form and
  // above everything else.
  EXPECT_EQ(GetWindow(H(), GW_HWNDNEXT), sh) << "the shadow lies directly below the form";

  SetWindowPos(H(), 0, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(shadowRect(), TRect(300 - 44, 200 - 44, 700 + 44, 500 + 44));

  SetWindowPos(H(), 0, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(shadowRect(), TRect(300 - 44, 200 - 44, 900 + 44, 700 + 44));
  // `LastW` records the form width the shadow was last built for.
  EXPECT_EQ(Skin->Shadow()->LastW(), 600);

  SendMessage(H(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Settle();
  // The shadow is hidden while the form is maximised or minimised, and each restore shows it
  // again. Its rectangle after the last restore matches the one before.
  EXPECT_FALSE(IsWindowVisible(sh));
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_TRUE(IsWindowVisible(sh));
  SendMessage(H(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle();
  EXPECT_FALSE(IsWindowVisible(sh));
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_TRUE(IsWindowVisible(sh));
  EXPECT_EQ(shadowRect(), TRect(300 - 44, 200 - 44, 900 + 44, 700 + 44));

  Skin->SetShadowEnabled(false);
  // Turning the shadow off hides it at once, without a settle.
  EXPECT_FALSE(IsWindowVisible(sh));
}

TEST_F(SkinFormTest, ShadowOnlyWhileTheDesktopComposes) {
  Make();
  Skin->SetShadowEnabled(true);
  Settle();
  HWND sh = Skin->Shadow()->Handle();
  ASSERT_TRUE(IsWindowVisible(sh));
  // Without desktop composition the shadow is hidden. The move while it is off does not show it,
  // and when composition returns it reappears at the moved position with the same 44 margin.
  Headless().SetCompositing(false);
  Settle();
  EXPECT_FALSE(IsWindowVisible(sh));
  // Moving the form meanwhile does not bring it back.
  SetWindowPos(H(), 0, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_FALSE(IsWindowVisible(sh));
  Headless().SetCompositing(true);
  Settle();
  EXPECT_TRUE(IsWindowVisible(sh));
  TRect r;
  GetWindowRect(sh, &r);
  EXPECT_EQ(r.TopLeft(), TPoint(200 - 44, 200 - 44));
}

TEST_F(SkinFormTest, ShadowRebuildsAreThrottledDuringRapidResizes) {
  Make();
  Skin->SetShadowEnabled(true);
  Settle();
  // Two size changes within 50 ms: the second is left to the timer.
  SetWindowPos(H(), 0, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Skin->Shadow()->LastW(), 420);
  SetWindowPos(H(), 0, 0, 0, 440, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Skin->Shadow()->LastW(), 420);
  Headless().AdvanceTime(60);
  EXPECT_EQ(Skin->Shadow()->LastW(), 440);
}

TEST_F(SkinFormTest, BorderFollowsAndGivesWayToTheShadow) {
  Make();
  auto* border = new TYxFormLayerBorder(Form);
  Skin->SetImageBorder(border);
  Settle();
  ASSERT_TRUE(border->TopBorder());
  HWND top = border->TopBorder()->Handle();
  auto topRect = [&] {
    TRect r;
    GetWindowRect(top, &r);
    return r;
  };
  EXPECT_TRUE(IsWindowVisible(top));
  // The top border window sits 8 pixels up and left of the form, and keeps that offset after a
  // move and after a maximise/restore.
  EXPECT_EQ(topRect().TopLeft(), TPoint(100 - 8, 100 - 8));
  SetWindowPos(H(), 0, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(topRect().TopLeft(), TPoint(200 - 8, 150 - 8));
  SendMessage(H(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Settle();
  // While the form is maximised the border reports `Minimized`.
  EXPECT_TRUE(border->Minimized());
  SendMessage(H(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_FALSE(border->Minimized());
  EXPECT_EQ(topRect().TopLeft(), TPoint(200 - 8, 150 - 8));

  Skin->SetShadowEnabled(true);
  Settle();
  EXPECT_TRUE(border->Hidden()) << "the border and the shadow are never shown together";
}

// A windowless child that paints itself red.
class TRedSpot : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    // `TColor` is stored as 0x00BBGGRR, so 0x0000FF is red. The capture returns it in ARGB as
    // 0xFFFF0000.
    Canvas()->Brush()->SetColor(TColor(0x0000FF));
    TRect r(0, 0, Width(), Height());
    Canvas()->FillRect(r);
  }
};

TEST_F(SkinFormTest, GraphicChildrenPaintOverTheBackground) {
  Make();
  auto* spot = new TRedSpot(Form);
  spot->SetBounds(50, 60, 20, 10);
  spot->SetParent(Form);
  Form->Invalidate();
  Settle();
  auto shot = Capture();
  // Client (50, 60) is window (52, 87).
  EXPECT_EQ(shot->Pixel(52 + 5, 87 + 5), 0xFFFF0000);
  // Beside it the background (the gradient at that row).
  EXPECT_EQ(shot->Pixel(52 + 25, 87 + 5), shot->Pixel(300, 87 + 5));
  EXPECT_NE(shot->Pixel(52 + 25, 87 + 5), 0xFFFF0000u);
}

TEST_F(SkinFormTest, EraseBackgroundPaintsOnlyWhenAsked) {
  Make();
  TBitmap32 target(50, 50);
  target.Clear(0xFF000000);
  // A device context on a 50 x 50 bitmap shows whether the erase drew anything.
  HDC dc = CreateSurfaceDC(&target);
  // By default the erase is reported as done (1) but the black target is left untouched.
  EXPECT_EQ(SendMessage(H(), WM_ERASEBKGND, WPARAM(dc), 0), 1);
  EXPECT_EQ(target.Pixel(10, 10), 0xFF000000) << "swallowed, nothing painted";
  Skin->SetEraseBackGround(true);
  SendMessage(H(), WM_ERASEBKGND, WPARAM(dc), 0);
  EXPECT_NE(target.Pixel(10, 10), 0xFF000000);
  DeleteDC(dc);
}

// The frame repaint after a size change waits on a timer: no `WM_NCPAINT` by 40 ms, at least one
// by 60 ms, and no more after that.
TEST_F(SkinFormTest, FrameRepaintFollowsASizeChangeAfter50ms) {
  Make();
  int ncPaints = 0;
  auto old = Form->WindowProc;
  // The hook captures the previous `WindowProc` by value and chains to it, so the form's handling
  // still runs. The original is put back at the end.
  Form->WindowProc = [&, old](TMessage& M) {
    if (M.Msg == WM_NCPAINT) ++ncPaints;
    old(M);
  };
  SendMessage(H(), WM_SIZE, 0, MAKELPARAM(396, 271));
  ncPaints = 0;
  Headless().AdvanceTime(40);
  EXPECT_EQ(ncPaints, 0);
  Headless().AdvanceTime(20);
  int after = ncPaints;
  EXPECT_GE(after, 1);
  Headless().AdvanceTime(200);
  EXPECT_EQ(ncPaints, after) << "the timer fires once";
  Form->WindowProc = old;
}

TEST_F(SkinFormTest, DragFullWindowsIsSetForTheLoopAndPutBack) {
  Make();
  BOOL before = TRUE;
  SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &before, 0);
  // The option is set to the opposite of the system setting, so a change during the move loop can
  // be seen.
  Skin->Options()->SetDragFullWindows(before ? wkDisable : wkActive);
  BOOL during = before;
  auto old = Form->WindowProc;
  Form->WindowProc = [&, old](TMessage& M) {
    // The setting is read on `WM_ENTERSIZEMOVE`, before the chained handler runs.
    if (M.Msg == WM_ENTERSIZEMOVE) SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &during, 0);
    old(M);
  };
  Headless().Drag(TPoint(300, 110), TPoint(320, 130));
  Settle();
  Form->WindowProc = old;
  EXPECT_NE(bool(during), bool(before));
  BOOL after = !before;
  SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &after, 0);
  // `after` starts as the opposite of `before`, so the check only passes if the setting was really
  // read back and restored.
  EXPECT_EQ(bool(after), bool(before));
}

TEST_F(SkinFormTest, HookedCursorKeepsTheControlsCursor) {
  Make();
  // `gHookedCursor` is global, so the test clears it again before finishing.
  gHookedCursor = true;
  EXPECT_EQ(SendMessage(H(), WM_SETCURSOR, WPARAM(H()), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)), 1);
  gHookedCursor = false;
}

// An opaque layer border with the picture style puts the skin's own frame, bands and rounding out
// of force. The designer's settings (flat frame, 5-pixel hit width, round window, width 2) stay as
// they are, and the colour style brings the frame back.
TEST_F(SkinFormTest, OpaqueBorderDrawsThePictureStylesFrame) {
  Make();
  Skin->SetStyle(ssPicture);
  Skin->SetCustomPicture(u"YxSkinSlider_Aio_light_bkg");
  auto* border = new TYxFormLayerBorder(Form);
  border->SetTransparent(false);
  Skin->SetImageBorder(border);
  Skin->RefreshSkin();
  // A zero size with `WM_NCPAINT` forces the region and non-client part to be rebuilt under the
  // new style.
  SendMessage(H(), WM_SIZE, 0, 0);
  SendMessage(H(), WM_NCPAINT, 1, 0);
  Settle();
  // No frame of its own, no sizing bands, a square region...
  EXPECT_EQ(Skin->FrameWidthInForce(), 0);
  EXPECT_EQ(Hit(100, 200), HTCLIENT);
  EXPECT_NE(Hit(100, 100), HTTOPLEFT);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(H(), rgn);
  EXPECT_TRUE(PtInRegion(rgn, 0, 0));
  DeleteObject(rgn);
  // ...while what the designer set stays as it was.
  EXPECT_FALSE(Skin->FlatFrame());
  EXPECT_EQ(Skin->HitTestWidth(), 5);
  EXPECT_TRUE(Skin->RoundWindow());
  EXPECT_EQ(Skin->FramWidth(), 2);
  // Back to the colour style: the frame and bands return.
  Skin->SetStyle(ssColor);
  EXPECT_EQ(Skin->FrameWidthInForce(), 2);
  EXPECT_EQ(Hit(100, 100), HTTOPLEFT);
}

TEST_F(SkinFormTest, TaskbarOptionsApplyWhenShown) {
  // Another form is shown first, so the skinned form under test is not the application's first
  // form.
  TForm* main = NewForm(200, 150, bsSizeable);
  main->Show();
  Form = NewForm(400, 300, bsSizeable);
  Skin = new TYxSkinForm(Form);
  Skin->Options()->SetMinimizeToTaskbar(true);
  Form->Show();
  Settle();
  // With minimise-to-taskbar the form gets its own taskbar button (`WS_EX_APPWINDOW`) and loses
  // `WS_SYSMENU`.
  EXPECT_TRUE(GetWindowLong(H(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_FALSE(GetWindowLong(H(), GWL_STYLE) & WS_SYSMENU);
  Form->Hide();
  Skin->Options()->SetMinimizeToTaskbar(false);
  Skin->Options()->SetHideInTaskbar(true);
  // The changed options take effect on the next `Show`. With hide-in-taskbar the form becomes a
  // tool window without the app-window style.
  Form->Show();
  Settle();
  LONG ex = GetWindowLong(H(), GWL_EXSTYLE);
  EXPECT_FALSE(ex & WS_EX_APPWINDOW);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
}

TEST_F(SkinFormTest, OldTaskbarModelMinimisesTheApplicationAndRestores) {
  // With `MainFormOnTaskBar` off, minimising goes through the application.
  // `Application()->Restore()` must still clear the mask and set the restoring flag.
  Application()->SetMainFormOnTaskBar(false);
  Make();
  ASSERT_EQ(Application()->MainForm(), Form);
  SendMessage(H(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle();
  EXPECT_TRUE(Skin->FormState() & YxFormMinimizing);
  EXPECT_EQ(Form->AlphaBlendValue(), 0);
  Application()->Restore();
  Settle();
  EXPECT_TRUE(Skin->FormState() & YxFormRestoring);
  EXPECT_TRUE(IsWindowVisible(H()));
  EXPECT_EQ(Form->AlphaBlendValue(), 255);
}

TEST_F(SkinFormTest, RegistryEntryGoesWithTheForm) {
  Make();
  TForm* f = Form;
  ASSERT_GE(TYxFormSkinHelperObj()->IndexOf(f), 0);
  ASSERT_TRUE(TYxFormSkinHelperObj()->Get(f));
  EXPECT_EQ(TYxFormSkinHelperObj()->Get(f)->YxSkinObj, Skin);
  // Deleting the form must remove its helper entry at once: the stale pointer is only used as a
  // lookup key.
  delete f;
  EXPECT_EQ(TYxFormSkinHelperObj()->IndexOf(f), -1);
}

// --- What it looks like ------------------------------------------------------------

TEST_F(SkinFormTest, ColourStyleFramePixels) {
  // The default colour style is checked pixel by pixel on the 400-pixel-wide capture.
  Make();
  auto shotp = Capture();
  TBitmap32& shot = *shotp;
  ASSERT_EQ(shot.Width(), 400);
  // The title's top row: the outer line (black at half opacity) over the
  // first gradient colour, the title colour.
  TColor32 title = Color32(TColor(0xFFC446));
  TColor32 top = shot.Pixel(200, 0);
  // Black at half opacity over the title colour halves each channel, so the tolerance of 2 covers
  // rounding.
  EXPECT_NEAR(RedComponent(top), RedComponent(title) / 2, 2);
  EXPECT_NEAR(BlueComponent(top), BlueComponent(title) / 2, 2);
  // Deep in the client the plain client colour.
  EXPECT_EQ(shot.Pixel(200, 290) | 0xFF000000, Color32(TColor(0xF2ECE1)));
  // Outside the rounded corner: not the window.
  EXPECT_EQ(AlphaComponent(shot.Pixel(0, 0)), 0);
}

TEST_F(SkinFormTest, GoldenColourStyleActiveAndMaximised) {
  Make();
  auto* close = new TYxSkinSystemButton(Form);
  auto* max = new TYxSkinSystemButton(Form);
  max->SetKind(bkMaximize);
  auto* mini = new TYxSkinSystemButton(Form);
  mini->SetKind(bkMinimize);
  (void)close;
  (void)mini;
  Settle();
  // The pointer over the maximise button gives the golden its hot state.
  Headless().MouseMove(100 + 340, 100 + 5);
  Settle();
  EXPECT_GOLDEN(*Capture(), "yxskin/forms/colour_style_hot_maximise");
  // The form is first resized to 300 x 200, and the golden covers only the top-right 400 x 120 of
  // the maximised 1920-wide capture, where the buttons sit.
  Form->SetBounds(0, 0, 300, 200);
  SendMessage(H(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Settle();
  auto shot = Capture();
  TBitmap32 corner(400, 120);
  corner.Draw(0, 0, TRect(1920 - 400, 0, 1920, 120), *shot);
  EXPECT_GOLDEN(corner, "yxskin/forms/colour_style_maximised_corner");
}

// An opaque backdrop added to the skin: a soft diagonal gradient with a
// light grid, so that stretching and offsets show.
void AddBackdrop() {
  // The resource manager outlives `ResetDesktop`, so the backdrop is added only once per run.
  if (TYxSkinResManagerObj()->IndexOfRes(u"FormTestBackdrop") >= 0) return;
  TBitmap32 pic(160, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      // Red runs from 60 to 179 across the width and green from 110 to 209 down the height, with
      // blue fixed at 200.
      uint8_t r = uint8_t(60 + x * 120 / 160), g = uint8_t(110 + y * 100 / 120), b = 200;
      // Every 20th row and column is a light line, so offsets and scaling show in the pixels.
      if (x % 20 == 0 || y % 20 == 0) r = g = b = 235;
      pic.SetPixel(x, y, Color32(r, g, b));
    }
  TYxSkinResManagerObj()->AddRes(&pic, u"FormTestBackdrop", u"form test backdrop");
}

TEST_F(SkinFormTest, PictureStyleFills) {
  AddBackdrop();
  Make();
  Skin->SetStyle(ssPicture);
  Skin->SetCustomPicture(u"FormTestBackdrop");
  const struct {
    TYxFillStyle Fill;
    int W, H;
    TColor32 Around;
  } cases[] = {
      {mfsBlur, 410, 310, 0},  // the picture's average colour: checked below
      {mfsTile, 410, 310, 0xFFFFFFFF},
      {mfsStretch, 410, 310, 0xFFFFFFFF},
      {mfs9Block, 400, 300, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Fill));
    Skin->SetFillStyle(c.Fill);
    Skin->RefreshSkin();
    TBitmap32* bg = Skin->BackgroundPicture();
    EXPECT_EQ(bg->Width(), c.W);
    EXPECT_EQ(bg->Height(), c.H);
    if (c.Around) EXPECT_EQ(Skin->PictureBgColor(), c.Around);
  }
  // Blur: outside the picture the average colour, which the faded edge of
  // the picture meets.
  Skin->SetFillStyle(mfsBlur);
  Skin->RefreshSkin();
  TBitmap32* bg = Skin->BackgroundPicture();
  EXPECT_EQ(bg->Pixel(300, 250), Skin->PictureBgColor());
  // Pixel (159, 60) is on the right edge of the 160-wide picture. The blur fades it to within 3
  // per channel of the average colour.
  TColor32 edge = bg->Pixel(159, 60), avg = Skin->PictureBgColor();
  EXPECT_NEAR(RedComponent(edge), RedComponent(avg), 3);
  EXPECT_NEAR(GreenComponent(edge), GreenComponent(avg), 3);
  EXPECT_NEAR(BlueComponent(edge), BlueComponent(avg), 3);
  // The picture covers the whole window: the client shows the part under it.
  Settle();
  auto shot = Capture();
  // Window (10, 40) is inside the client, and it must show the background pixel with the same
  // coordinates.
  EXPECT_EQ(shot->Pixel(10, 40), bg->Pixel(10, 40));

  // A translucent picture blends over white instead of leaving holes.
  Skin->SetCustomPicture(u"YxSkinSlider_Aio_light_bkg");
  Skin->SetFillStyle(mfsTile);
  Skin->RefreshSkin();
  bg = Skin->BackgroundPicture();
  for (int y = 0; y < bg->Height(); y += 7)
    for (int x = 0; x < bg->Width(); x += 7) ASSERT_EQ(AlphaComponent(bg->Pixel(x, y)), 255) << x << "," << y;
}

TEST_F(SkinFormTest, GoldenPictureStyleWithShadowOnTheScreen) {
  AddBackdrop();
  Form = NewForm(300, 200, bsSizeable);
  Skin = new TYxSkinForm(Form);
  Skin->SetStyle(ssPicture);
  Skin->SetFillStyle(mfsStretch);
  Skin->SetCustomPicture(u"FormTestBackdrop");
  Skin->SetShadowEnabled(true);
  Form->Show();
  Settle();
  TBitmap32 screen;
  Headless().CaptureScreen(screen);
  // The cut-out adds 60 pixels on each side of the 300 x 200 form at (100, 100), so the 44-pixel
  // shadow fits inside it.
  TBitmap32 part(300 + 2 * 60, 200 + 2 * 60);
  part.Draw(0, 0, TRect(100 - 60, 100 - 60, 400 + 60, 300 + 60), screen);
  EXPECT_GOLDEN(part, "yxskin/forms/picture_style_with_shadow");
}

TEST_F(SkinFormTest, GoldenBorderAroundAnInactiveForm) {
  Form = NewForm(300, 200, bsSizeable);
  Skin = new TYxSkinForm(Form);
  auto* border = new TYxFormLayerBorder(Form);
  Skin->SetImageBorder(border);
  Form->Show();
  Settle();
  // Another window takes the activation.
  TForm* other = NewForm(100, 100, bsSizeable);
  // The second form is placed far from the first, so it neither covers the captured area nor
  // shares its screen space.
  other->SetBounds(1500, 800, 100, 100);
  other->Show();
  Settle();
  EXPECT_FALSE(Form->Active());
  TBitmap32 screen;
  Headless().CaptureScreen(screen);
  // The 20-pixel margin takes in the border windows around the inactive form.
  TBitmap32 part(300 + 40, 200 + 40);
  part.Draw(0, 0, TRect(100 - 20, 100 - 20, 400 + 20, 300 + 20), screen);
  EXPECT_GOLDEN(part, "yxskin/forms/border_inactive");
}

}  // namespace
}  // namespace yx
