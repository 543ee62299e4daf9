// Message dialogs (answered by the test hook and by keys on a real modal
// form) and the paint box of the graphics pack.
#include <gtest/gtest.h>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image32.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx {
namespace {

class VclDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
  void TearDown() override {
    // The hook is cleared here because the hooks installed in these tests capture test locals by
    // reference.
    SetDialogAnswerHook(nullptr);
    DoneApplication();
    ResetWindowSystem();
    Headless().Reset();
  }
};

TEST_F(VclDialogs, TheAnswerHookSeesTextCaptionAndButtonResults) {
  String seenText, seenCaption;
  std::vector<int> seenResults;
  SetDialogAnswerHook([&](const String& T, const String& C, const std::vector<int>& R) {
    seenText = T;
    seenCaption = C;
    seenResults = R;
    // Returning the last result means mbYesNoCancel yields mrCancel and MB_OK yields IDOK.
    return R.back();
  });
  EXPECT_EQ(MessageDlg(u"Save changes?", mtConfirmation, mbYesNoCancel), mrCancel);
  EXPECT_EQ(seenText, u"Save changes?");
  // The caption comes from the dialog type: mtConfirmation gives "Confirm".
  EXPECT_EQ(seenCaption, u"Confirm");
  EXPECT_EQ(seenResults, (std::vector<int>{mrYes, mrNo, mrCancel}));
  struct Case {
    UINT Flags;
    std::vector<int> Results;
  };
  const Case cases[] = {{MB_OK, {IDOK}},
                        {MB_OKCANCEL, {IDOK, IDCANCEL}},
                        {MB_YESNO, {IDYES, IDNO}},
                        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
                        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
                        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}}};
  for (auto& k : cases) {
    // ApplicationMessageBox goes through the same hook, which sees the caller's title and the
    // button results for each flag set.
    ApplicationMessageBox(u"x", u"Title", k.Flags);
    EXPECT_EQ(seenResults, k.Results) << k.Flags;
    EXPECT_EQ(seenCaption, u"Title");
  }
}

TEST_F(VclDialogs, ARealDialogAnswersEnterWithItsDefaultAndEscapeWithCancel) {
  struct Case {
    UINT Flags;
    int Key;
    int Expected;
  };
  const Case cases[] = {{MB_YESNO, VK_RETURN, IDYES},
                        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
                        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                        {MB_YESNO, VK_ESCAPE, IDNO}};
  for (auto& k : cases) {
    bool fed = false;
    // On the first idle pass the callback feeds one key down and one key up, then returns false on
    // every later pass. This answers the modal box exactly once.
    Headless().OnIdle = [&] {
      if (fed) return false;
      fed = true;
      FeedKey(k.Key, true);
      FeedKey(k.Key, false);
      return true;
    };
    EXPECT_EQ(ApplicationMessageBox(u"Proceed with the operation?", u"Question", k.Flags), k.Expected)
        << k.Flags << " " << k.Key;
    // The idle callback captures loop locals, so it is removed before they go away.
    Headless().OnIdle = nullptr;
  }
}

TEST_F(VclDialogs, PaintBoxRepaintsItsBufferOnlyWhenInvalidated) {
  auto* form = new TForm(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 100, 100);
  auto* box = new TPaintBox32(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 50, 40);
  int paints = 0;
  box->OnPaintBuffer = [&](TObject*) {
    ++paints;
    box->Buffer()->Clear(0xFF2080C0u);
  };
  form->Show();
  Headless().ProcessPending();
  // The first show paints the buffer once, and the buffer is as wide as the box (50).
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(box->Buffer()->Width(), 50);
  TBitmap32 screen;
  Headless().CaptureScreen(screen);
  // Screen point (20,20) lies inside the box at (10,10)-(60,50) on a form placed at the origin.
  EXPECT_EQ(screen.Pixel(20, 20), 0xFF2080C0u);
  // Repainting the window alone copies the buffer again without repainting it.
  InvalidateRect(box->Handle(), nullptr, FALSE);
  Headless().ProcessPending();
  EXPECT_EQ(paints, 1);
  box->Invalidate();
  Headless().ProcessPending();
  EXPECT_EQ(paints, 2);
  // The oversize adds 5 pixels on each side, so the width goes from 50 to 60, and a 70-wide box
  // later gets 80.
  box->SetBufferOversize(5);
  EXPECT_EQ(box->Buffer()->Width(), 60);
  box->SetBounds(10, 10, 70, 40);
  Headless().ProcessPending();
  EXPECT_EQ(box->Buffer()->Width(), 80);
  delete form;
}

}  // namespace
}  // namespace yx

namespace yx {
namespace {

TEST_F(VclDialogs, ImageControlPlacesItsBitmapAndPaintsLayersInOrder) {
  auto* form = new TForm(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 200);
  auto* img = new TImage32(form);
  img->SetParent(form);
  img->SetBounds(0, 0, 100, 80);
  img->SetColor(clWhite);
  img->Bitmap()->SetSize(20, 10);
  img->Bitmap()->Clear(0xFF0000FFu);
  struct Case {
    TBitmapAlign Align;
    TScaleMode Mode;
    TRect Expected;
  };
  // baCenter with smNormal gives (100-20)/2=40 and (80-10)/2=35. smResize keeps the 2:1 shape,
  // giving 100x50 centred at (80-50)/2=15.
  const Case cases[] = {{baTopLeft, smNormal, TRect(0, 0, 20, 10)},
                        {baCenter, smNormal, TRect(40, 35, 60, 45)},
                        {baTopLeft, smStretch, TRect(0, 0, 100, 80)},
                        {baCenter, smResize, TRect(0, 15, 100, 65)}};
  for (auto& k : cases) {
    img->SetBitmapAlign(k.Align);
    img->SetScaleMode(k.Mode);
    EXPECT_EQ(img->GetBitmapRect(), k.Expected) << int(k.Align) << "/" << int(k.Mode);
  }
  img->SetBitmapAlign(baTopLeft);
  img->SetScaleMode(smNormal);
  // Two layers: the later one paints over the earlier one.
  auto* under = img->Layers()->Add<TBitmapLayer>();
  under->Bitmap()->SetSize(10, 10);
  under->Bitmap()->Clear(0xFF00FF00u);
  under->SetLocation(TFloatRect(30, 30, 50, 50));  // stretched to 20 x 20
  auto* over = img->Layers()->Add<TPositionedLayer>();
  over->SetLocation(TFloatRect(40, 40, 60, 60));
  // Only the upper layer is given LOB_MOUSE_EVENTS, so hit testing and clicks see it alone.
  over->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
  over->OnPaint = [&](TObject*, TBitmap32* B) { B->FillRectS(40, 40, 60, 60, 0xFFFF0000u); };
  int layerClicks = 0;
  over->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++layerClicks; };
  form->Show();
  Headless().ProcessPending();
  TBitmap32 s;
  Headless().CaptureScreen(s);
  EXPECT_EQ(s.Pixel(5, 5), 0xFF0000FFu) << "the bitmap";
  EXPECT_EQ(s.Pixel(35, 35), 0xFF00FF00u) << "the bitmap layer";
  EXPECT_EQ(s.Pixel(45, 45), 0xFFFF0000u) << "the upper layer over it";
  // (90,70) lies outside the 20x10 bitmap and both layers, so the control's white shows.
  EXPECT_EQ(s.Pixel(90, 70), 0xFFFFFFFFu) << "the control's colour";
  EXPECT_EQ(img->Layers()->FindLayerAtPos(45, 45), over);
  EXPECT_EQ(img->Layers()->FindLayerAtPos(35, 35), nullptr) << "no mouse events on the lower one";
  Headless().Click(45, 45);
  EXPECT_EQ(layerClicks, 1);
  under->SetVisible(false);
  Headless().ProcessPending();
  Headless().CaptureScreen(s);
  EXPECT_EQ(s.Pixel(35, 35), 0xFFFFFFFFu);
  delete over;
  // Deleting a layer removes it from the collection, leaving only the bitmap layer.
  EXPECT_EQ(img->Layers()->Count(), 1);
  delete form;
}

}  // namespace
}  // namespace yx

namespace yx {
namespace {

TEST_F(VclDialogs, DestroyingAControlAfterTheApplicationEndsMakesNoNewOne) {
  auto* form = new TForm(nullptr);
  // The panel has no owner, only a parent, so it is freed on its own after DoneApplication.
  auto* panel = new TPanel(nullptr);
  panel->SetParent(form);
  DoneApplication();
  EXPECT_EQ(ExistingApplication(), nullptr);
  delete panel;
  EXPECT_EQ(ExistingApplication(), nullptr) << "a late control must not bring an application back";
  delete form;
}

}  // namespace
}  // namespace yx
