/*
 * Implements the title-bar buttons: a picture button whose state picks a frame from its strip,
 * with an optional caption drawn over it, speed-button style Down toggling and group exclusion,
 * and a system button whose kind chooses its picture, its default place and the window command it
 * sends. The base's mouse handlers set FState here and then repaint through the form; LMouseUp
 * settles Down before Click fires. The shared gHookedCursor flag marks that a button has put up
 * its own cursor, so leaving and destruction put the default back. Picture change events give the
 * hit rectangle the size of one frame.
 */
#include "yxskin/forms/uYxSkinNCButton.h"

#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"

namespace yx {

namespace {

// Does nothing when there is no screen object.
void ShowOwnCursor(TCursor Cursor) {
  if (TScreen* s = Screen()) ::yx::SetCursor(s->Cursors(Cursor));
}

// A null form or one without a window counts as not maximised; only the WS_MAXIMIZE style bit
// decides.
bool WindowIsMaximized(TForm* Form) {
  return Form && Form->HandleAllocated() && (GetWindowLong(Form->Handle(), GWL_STYLE) & WS_MAXIMIZE) != 0;
}

}  // namespace

// ================================================================ TYxSkinCustomNCButton

TYxSkinCustomNCButton::TYxSkinCustomNCButton(TComponent* AOwner)
    : TYxSkinNCCtrlBase(AOwner),
      FPicture(std::make_unique<TPngPictures>()),
      FFont(std::make_unique<TFont>()),
      FHotFont(std::make_unique<TFont>()),
      FCaptionOffset(std::make_unique<TYxOffset>()) {
  // Quietly: an empty picture keeps the base's initial size.
  FPicture->Lock();
  FPicture->SetActive(true);
  FPicture->SetPicturesChanged([this](TObject* Sender) { DoPictureChanged(Sender); });
  FPicture->UnLock();
  // These changes only repaint; the size taken from the caption is updated by the next Paint.
  FFont->OnChange = [this](TObject*) { Invalidate(); };
  FHotFont->OnChange = [this](TObject*) { Invalidate(); };
  FCaptionOffset->OnChanged = [this](TObject*) { Invalidate(); };
}

TYxSkinCustomNCButton::~TYxSkinCustomNCButton() {
  // The host may look at its other buttons while it drops this one.
  DetachFromHost();
  // The owned objects are freed after this body runs, so their handlers are cleared first to keep
  // them from calling back into a half-destroyed button.
  FPicture->SetPicturesChanged(nullptr);
  FFont->OnChange = nullptr;
  FHotFont->OnChange = nullptr;
  FCaptionOffset->OnChanged = nullptr;
  // A button freed under the pointer must not leave the form believing a
  // control still owns the cursor.
  if (FMouseEnter && FCursor != crDefault) gHookedCursor = false;
}

void TYxSkinCustomNCButton::Publish(TPublisher<TYxSkinCustomNCButton>& P) {
  using C = TYxSkinCustomNCButton;
  P.Property("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false);
  P.Property("Picture", &C::Picture, &C::SetPicture);
  P.Property("Cursor", &C::Cursor, &C::SetCursor).Default(crDefault);
  P.Property("Down", &C::Down, &C::SetDown).Default(false);
  P.Property("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
  P.Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  P.Property("OnClick", &C::OnClick);
}

void TYxSkinCustomNCButton::SetPicture(TPngPictures* Value) {
  // Copies the contents; null or the button's own descriptor changes nothing.
  if (Value && Value != FPicture.get()) FPicture->Assign(Value);
}

void TYxSkinCustomNCButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  // Releasing goes straight to bsNormal, even with the pointer over the button; it turns hot again
  // on the next enter.
  if (Value) {
    FState = bsPressed;
    // FDown is already set, and a sibling's SetDown(false) takes the other branch, so releasing
    // siblings never recurses back here.
    TurnSiblingsOff();
  } else {
    FState = bsNormal;
  }
  Invalidate();
}

void TYxSkinCustomNCButton::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Invalidate();
}

void TYxSkinCustomNCButton::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

void TYxSkinCustomNCButton::SetCaptionOffset(TYxOffset* Value) {
  if (Value && Value != FCaptionOffset.get()) FCaptionOffset->Assign(Value);
}

void TYxSkinCustomNCButton::SetFont(TFont* Value) {
  if (Value && Value != FFont.get()) FFont->Assign(Value);
}

void TYxSkinCustomNCButton::SetHotFont(TFont* Value) {
  if (Value && Value != FHotFont.get()) FHotFont->Assign(Value);
}

void TYxSkinCustomNCButton::TurnSiblingsOff() {
  // The buttons registered with the same form skin are exactly the live
  // controls that name it as their parent object.
  if (!FParentObject) return;
  TNCTimerHub* hub = NCTimerHub();
  if (!hub) return;
  // The count is checked again at every step, so controls that leave the hub during the walk are
  // skipped instead of being read past the end.
  for (int i = hub->Count() - 1; i >= 0; --i) {
    if (i >= hub->Count()) continue;
    auto* b = dynamic_cast<TYxSkinCustomNCButton*>(hub->Items(i));
    // Group index 0 is matched like any other, so when one button with index 0 is set Down, the
    // others with index 0 on the same form are released.
    if (b && b != this && b->FParentObject == FParentObject && b->FGroupIndex == FGroupIndex) b->SetDown(false);
  }
}

void TYxSkinCustomNCButton::MouseEnter() {
  if (FVisible && FEnabled) {
    // A Down button keeps its pressed look while hot.
    FState = FDown ? bsPressed : bsHot;
    if (FCursor != crDefault) {
      ShowOwnCursor(FCursor);
      gHookedCursor = true;
    }
  }
  inherited::MouseEnter();
}

void TYxSkinCustomNCButton::MouseLeave() {
  if (FVisible) {
    // A disabled button keeps whatever state it had.
    if (FEnabled) FState = FDown ? bsPressed : bsNormal;
    // Also when the button was disabled under the pointer: otherwise the
    // form would keep the button's cursor everywhere.
    if (gHookedCursor) {
      gHookedCursor = false;
      ShowOwnCursor(crDefault);
    }
  }
  inherited::MouseLeave();
}

void TYxSkinCustomNCButton::MouseMove() {
  if (!FVisible || !FEnabled || FCursor == crDefault) return;
  TScreen* s = Screen();
  if (!s) return;
  const HCURSOR wanted = s->Cursors(FCursor);
  // The cursor is set only when it differs from the one already shown.
  if (GetCursor() == wanted) return;
  gHookedCursor = false;
  ::yx::SetCursor(wanted);
  gHookedCursor = true;
}

void TYxSkinCustomNCButton::LMouseDown() {
  if (FEnabled) FState = bsPressed;
  inherited::LMouseDown();
}

void TYxSkinCustomNCButton::LMouseUp() {
  if (!FEnabled || !FVisible) {
    inherited::LMouseUp();
    return;
  }
  // The three cases: AllowAllUp toggles Down; a group index <= 0 makes a plain push button that
  // returns to hot; a positive group index latches Down and releases its siblings.
  if (FAllowAllUp)
    SetDown(!FDown);
  else if (FGroupIndex <= 0)
    FState = bsHot;
  else
    SetDown(true);
  inherited::LMouseUp();
  // Click runs after the base's OnLMouseUp, so that handler already sees the new Down.
  Click();
}

void TYxSkinCustomNCButton::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

void TYxSkinCustomNCButton::DoPictureChanged(TObject*) {
  const TSize strip = FPicture->GetSourceSize();
  // An empty strip gives a 0 x 0 size, which leaves no hit area unless a caption widens it in
  // Paint.
  if (strip.cx > 0 && strip.cy > 0) {
    FPos->SetWidth(FPicture->GetSingleWidth());
    FPos->SetHeight(FPicture->GetSingleHeight());
  } else {
    FPos->SetWidth(0);
    FPos->SetHeight(0);
  }
  Invalidate();
}

void TYxSkinCustomNCButton::Paint(TBitmap32* Bitmap) {
  inherited::Paint(Bitmap);
  if (!CanPaint() || !Bitmap) return;
  const int x = FPos->X(), y = FPos->Y();
  if (FPicture->GetActive()) {
    TYxSkinImage frame;
    bool got = false;
    // Disabled takes precedence over hot and pressed.
    if (!FEnabled)
      got = FPicture->GetDisableImage(&frame);
    else if (FState == bsHot)
      got = FPicture->GetHotImage(&frame);
    else if (FState == bsPressed)
      got = FPicture->GetPressedImage(&frame);
    else
      got = FPicture->GetNormalImage(&frame);
    // The frame carries the strip's draw mode (the skin's frames blend).
    if (got) frame.DrawTo(*Bitmap, x, y);
  }
  if (!FCaption.empty()) {
    // The hot font is used while hot and also while pressed.
    Bitmap->Font() = (FState == bsNormal ? FFont : FHotFont)->FontData();
    const TSize text = Bitmap->TextExtent(FCaption);
    // A caption wider or taller than the picture widens the hit rectangle.
    FPos->SetWidth(std::max(FPos->Width(), text.cx));
    FPos->SetHeight(std::max(FPos->Height(), text.cy));
    Bitmap->Textout(x + FCaptionOffset->GetX(), y + FCaptionOffset->GetY(), FCaption);
  }
}

// ================================================================ TYxSkinNCButton

void TYxSkinNCButton::Publish(TPublisher<TYxSkinNCButton>& P) {
  using C = TYxSkinCustomNCButton;
  P.Property("Caption", &C::Caption, &C::SetCaption);
  P.Property("CaptionOffset", &C::CaptionOffset, &C::SetCaptionOffset);
  P.Property("Font", &C::Font, &C::SetFont);
  P.Property("HotFont", &C::HotFont, &C::SetHotFont);
}

// ================================================================ TYxSkinSystemButton

namespace {
constexpr char16_t kCloseImage[] = u"YxSkinBtn_close";
constexpr char16_t kMinimizeImage[] = u"YxSkinBtn_mini";
constexpr char16_t kMaximizeImage[] = u"YxSkinBtn_max";
constexpr char16_t kRestoreImage[] = u"YxSkinBtn_restore";
}  // namespace

TYxSkinSystemButton::TYxSkinSystemButton(TComponent* AOwner)
    : TYxSkinCustomNCButton(AOwner),
      FCloseImage(kCloseImage),
      FMinimizeImage(kMinimizeImage),
      FMaximizeImage(kMaximizeImage),
      FRestoresizeImage(kRestoreImage) {
  // A new system button is a close button 40 units from the right edge, with Y -1.
  FPicture->SetImage(FCloseImage);
  FPos->SetAlign(caRight);
  FPos->SetXValue(40);
  FPos->SetYValue(-1);
  FPos->SetUseDefault(true);
}

void TYxSkinSystemButton::Publish(TPublisher<TYxSkinSystemButton>& P) {
  using C = TYxSkinSystemButton;
  P.Property("Kind", &C::Kind, &C::SetKind).Default(bkClose);
  P.Property("CloseImage", &C::CloseImage, &C::SetCloseImage).Default(String(kCloseImage));
  P.Property("MinimizeImage", &C::MinimizeImage, &C::SetMinimizeImage).Default(String(kMinimizeImage));
  P.Property("MaximizeImage", &C::MaximizeImage, &C::SetMaximizeImage).Default(String(kMaximizeImage));
  P.Property("RestoresizeImage", &C::RestoresizeImage, &C::SetRestoresizeImage).Default(String(kRestoreImage));
}

void TYxSkinSystemButton::SetKind(TSystemButtonKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  ResetDestImage();
}

void TYxSkinSystemButton::SetImageId(TYxResID& Field, const TYxResID& Value) {
  if (Value == Field) return;
  Field = Value;
  DoPictureChanged(FPicture.get());
}

void TYxSkinSystemButton::SetCloseImage(const TYxResID& Value) { SetImageId(FCloseImage, Value); }
void TYxSkinSystemButton::SetMinimizeImage(const TYxResID& Value) { SetImageId(FMinimizeImage, Value); }
void TYxSkinSystemButton::SetMaximizeImage(const TYxResID& Value) { SetImageId(FMaximizeImage, Value); }
void TYxSkinSystemButton::SetRestoresizeImage(const TYxResID& Value) { SetImageId(FRestoresizeImage, Value); }

void TYxSkinSystemButton::DoPictureChanged(TObject* Sender) {
  inherited::DoPictureChanged(Sender);
  ResetDestImage();
}

void TYxSkinSystemButton::ResetDestImage() {
  const TYxResID* image = &FCloseImage;
  // Default places are 28 units apart from the right edge: close 40, maximise 68, minimise 96.
  // GetX subtracts the scaled value from the form width because the alignment is not caLeft.
  int x = 40;
  switch (FKind) {
    case bkClose: break;
    case bkMaximize:
      image = &FMaximizeImage;
      x = 68;
      break;
    case bkMinimize:
      image = &FMinimizeImage;
      x = 96;
      break;
  }
  // Setting the picture comes back here through its change event, with the
  // same identifier, which then changes nothing.
  FPicture->SetImage(*image);
  // A position the application set itself (UseDefault off) is kept.
  if (!FPos->UseDefault()) return;
  FPos->SetXValue(x);
  FPos->SetYValue(-1);
}

void TYxSkinSystemButton::Paint(TBitmap32* Bitmap) {
  if (FKind == bkMaximize && CanPaint()) {
    // Same size either way: no resizing, no repaint request from inside a
    // paint.
    FPicture->Lock();
    // While the form is maximised, the maximise button shows the restore picture.
    FPicture->SetImage(WindowIsMaximized(FForm) ? FRestoresizeImage : FMaximizeImage);
    FPicture->UnLock();
  }
  inherited::Paint(Bitmap);
}

void TYxSkinSystemButton::LMouseUp() {
  // The base's OnLMouseUp and Click have already run before the command is sent.
  inherited::LMouseUp();
  if (!FEnabled) return;
  TForm* target = SkinnedForm();
  if (!target || !target->HandleAllocated()) return;
  const HWND wnd = target->Handle();
  WPARAM command = SC_CLOSE;
  switch (FKind) {
    case bkClose: command = SC_CLOSE; break;
    case bkMinimize: command = SC_MINIMIZE; break;
    // The same button restores a maximised form and maximises any other, judged by the window
    // style at the moment of the click.
    case bkMaximize: command = WindowIsMaximized(target) ? SC_RESTORE : SC_MAXIMIZE; break;
  }
  // SendMessage handles the command synchronously, before this method returns.
  SendMessage(wnd, WM_SYSCOMMAND, command, 0);
}

void RegisterYxSkinNCButtonClasses() {
  // TNCCtrlPos is registered too, because it is the class of every control's published Pos
  // property.
  RegisterClasses({TYxSkinNCButton::StaticClass(), TYxSkinSystemButton::StaticClass(), TNCCtrlPos::StaticClass()});
}

}  // namespace yx
