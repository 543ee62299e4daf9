/*
 * A skinned push button. Its look comes from picture strips: the main face, optional layers, and a
 * drop-down arrow that is shown only while a popup menu is attached. Mouse, keyboard and focus
 * messages update a small set of flags (FMouseIn, FMouseDown, FDown, FActive, and the two
 * arrow-area flags), and DrawBody reads those flags to pick a frame on each paint. Buttons that
 * share a parent and a GroupIndex release one another when one goes down. Two timers make holding
 * the button repeat OnCycleDownClick: the first waits once, then starts the second, which repeats.
 */
#include "yxskin/controls/uYxCustomButton.h"

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/text/TextLayout.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

namespace {

// Button timers: the delay before repeating, then the repeat period.
constexpr uint32_t kRepeatDelay = 300, kRepeatPeriod = 10;
// Caption colour of a disabled button.
constexpr TColor kDisabledCaption = TColor(0xB2B2B2);

// The client point of a mouse message.
TPoint MessagePoint(const TMessage& M) {
  // Each half of LParam is read as signed 16 bits, so a point left of or above the client area, as
  // seen during capture, comes out negative instead of near 65535.
  return TPoint(int16_t(LOWORD(uint32_t(M.LParam))), int16_t(HIWORD(uint32_t(M.LParam))));
}

}  // namespace

// Measures with the DC of a 1x1 throwaway bitmap's canvas, with the font's handle selected into
// it, so the button's own window is not needed.
int CaptionTextHeight(const TFontData& Font, const String& Text) {
  TBitmap32 probe(1, 1);
  TBitmap32Canvas canvas(&probe);
  canvas.Font()->SetFontData(Font);
  HDC dc = canvas.Handle();
  SelectObject(dc, canvas.Font()->Handle());
  return CalcTextHeightW(dc, Text);
}

// ================================================================ TYxBtnItemOffset

void TYxBtnItemOffset::Publish(TPublisher<TYxBtnItemOffset>& P) {
  P.Property("X", &TYxBtnItemOffset::X, &TYxBtnItemOffset::SetX).Default(0);
  P.Property("Y", &TYxBtnItemOffset::Y, &TYxBtnItemOffset::SetY).Default(0);
}

// Copies the fields directly, so the owner is not invalidated; the callers redraw after assigning.
void TYxBtnItemOffset::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxBtnItemOffset*>(Source)) {
    FX = s->FX;
    FY = s->FY;
    return;
  }
  inherited::Assign(Source);
}

// Redraws the owning button only when the value actually changes; an offset with no owner just
// stores it.
void TYxBtnItemOffset::SetX(int V) {
  if (V == FX) return;
  FX = V;
  if (FOwner) FOwner->Invalidate();
}

void TYxBtnItemOffset::SetY(int V) {
  if (V == FY) return;
  FY = V;
  if (FOwner) FOwner->Invalidate();
}

// ================================================================ TYxSkinCustomButton

TYxSkinCustomButton::TYxSkinCustomButton(TComponent* AOwner)
    : TYxSkinCustomControl(AOwner),
      FHotFont(std::make_unique<TFont>()),
      FPictures(std::make_unique<TPngPictures>()),
      FDropdownMenuPictures(std::make_unique<TPngPictures>()),
      FImageOffset(std::make_unique<TYxBtnItemOffset>(this)),
      FCaptionOffset(std::make_unique<TYxBtnItemOffset>(this)),
      FDropdownMenuOffset(std::make_unique<TYxBtnItemOffset>(this)),
      FLayers(std::make_unique<TPngPictures>()),
      FLayersOffset(std::make_unique<TYxBtnItemOffset>(this)) {
  ControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
  // Four frames in the arrow strip; per the skin layout they are normal, hot, pressed and
  // disabled.
  FDropdownMenuPictures->SetImage(u"YxSkinDropdownMenu");
  FDropdownMenuPictures->SetCount(4);
  // With (-4,-4), OpenDropdownMenu pops the menu up 4 pixels left of the button's left edge and 4
  // pixels above its bottom.
  FDropdownMenuOffset->SetX(-4);
  FDropdownMenuOffset->SetY(-4);
  // FActiveCycleDown fires once after kRepeatDelay (300). It then hands over to FTimer, which
  // fires every kRepeatPeriod (10) while the button is held.
  FTimer = std::make_unique<uYxSimpleTimer::TSimpleTimer>(kRepeatPeriod, [this](TObject* S) { DoOnTimer(S); });
  FActiveCycleDown = std::make_unique<uYxSimpleTimer::TSimpleTimer>(
      kRepeatDelay, [this](TObject* S) { DoOnActiveCycleDownTimer(S); });
  FPictures->SetPicturesChanged([this](TObject* S) { PictureChanged(S); });
  FLayers->SetPicturesChanged([this](TObject* S) { PictureChanged(S); });
  FTabStop = true;
  SetAutoInvalidate(true);
  FWidth = 75;
  FHeight = 25;
}

TYxSkinCustomButton::~TYxSkinCustomButton() {
  // The timers and strips must not call back into a half-destroyed button.
  FTimer->SetEnabled(false);
  FActiveCycleDown->SetEnabled(false);
  FPictures->SetPicturesChanged(nullptr);
  FLayers->SetPicturesChanged(nullptr);
  // Without this, the menu would later notify a destroyed button when the menu is freed.
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
}

void TYxSkinCustomButton::Publish(TPublisher<TYxSkinCustomButton>& P) {
  using C = TYxSkinCustomButton;
  P.Property("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false);
  P.Property("IgnoreMouse", &C::IgnoreMouse, &C::SetIgnoreMouse).Default(false);
  P.Property("CycleDownClick", &C::CycleDownClick, &C::SetCycleDownClick).Default(false);
  P.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
  P.Property("Down", &C::Down, &C::SetDown).NoDefault();
  P.Property("HotFont", &C::HotFont);
  P.Property("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
  P.Property("DropdownMenuOffset", &C::DropdownMenuOffset);
  P.Property("PressedOffset", &C::PressedOffset, &C::SetPressedOffset).Default(1);
  P.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
  P.Property("Default", &C::Default, &C::SetDefault).Default(false);
  P.Property("Cancel", &C::Cancel, &C::SetCancel).Default(false);
  P.Property("ModalResult", &C::ModalResult, &C::SetModalResult).Default(0);
  P.Property("ShowFocusFrame", &C::ShowFocusFrame, &C::SetShowFocusFrame).Default(false);
  P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
  P.Property("OnCustomPaint", &C::OnCustomPaint);
  P.Property("OnCycleDownClick", &C::OnCycleDownClick);
}

// ---- setters

void TYxSkinCustomButton::SetDown(bool V) {
  // The early return also ends the chain: siblings are released with SetDown(false), which never
  // turns others off again.
  if (V == FDown) return;
  FDown = V;
  if (V) TurnSiblingsOff();
  Invalidate();
}

void TYxSkinCustomButton::TurnSiblingsOff() {
  // GroupIndex 0 counts as a group too. Pressing any button down releases every other sibling
  // button under the same parent that has the same index.
  TWinControl* p = Parent();
  if (!p) return;
  for (int i = 0; i < p->ControlCount(); ++i) {
    auto* b = dynamic_cast<TYxSkinCustomButton*>(p->Controls(i));
    if (b && b != this && b->GroupIndex() == FGroupIndex) b->SetDown(false);
  }
}

void TYxSkinCustomButton::SetDefault(bool V) {
  FDefault = V;
  // Before the handle exists only the flag is stored; CreateWnd later copies it into FActive.
  if (!HandleAllocated() || !FCanFocused) return;
  // Every button of the form decides again which one answers Enter.
  if (TCustomForm* f = GetParentForm(this)) f->Perform(CM_FOCUSCHANGED, 0, LPARAM(f->ActiveControl()));
}

void TYxSkinCustomButton::SetDropdownMenu(TPopupMenu* V) {
  if (V == FDropdownMenu) return;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = V;
  // Registers for a free notification, so that Notification clears the pointer when the menu is
  // destroyed.
  if (V) V->FreeNotification(this);
  ResetDropdownMenuRect();
  Invalidate();
}

void TYxSkinCustomButton::ResetDropdownMenuRect() {
  // Without a menu there is no arrow, and no area that swallows presses.
  if (!FDropdownMenu) {
    FDropdownMenuRect = TRect();
    return;
  }
  TRect r = ClientRect();
  // The arrow area is the full-height right strip, one frame wide plus 2 pixels. With a 15-wide
  // frame on a 75-wide button, Left is 75 - 15 - 2 = 58.
  r.Left = r.Right - FDropdownMenuPictures->GetSingleWidth() - 2;
  FDropdownMenuRect = r;
}

void TYxSkinCustomButton::SetGroupIndex(int V) {
  FGroupIndex = V;
  Invalidate();
}

void TYxSkinCustomButton::SetCaptionVisible(bool V) {
  FCaptionVisible = V;
  Invalidate();
}

void TYxSkinCustomButton::SetLayerMode(bool V) {
  if (V == FLayerMode) return;
  FLayerMode = V;
  Invalidate();
}

void TYxSkinCustomButton::SetShowFocusFrame(bool V) {
  if (V == FShowFocusFrame) return;
  FShowFocusFrame = V;
  Invalidate();
}

void TYxSkinCustomButton::SetStreach(bool V) {
  if (V == FStreach) return;
  FStreach = V;
  Invalidate();
}

void TYxSkinCustomButton::SetCaptionOffset(TYxBtnItemOffset* V) {
  if (!V) return;
  FCaptionOffset->Assign(V);
  Invalidate();
}

void TYxSkinCustomButton::SetImageOffset(TYxBtnItemOffset* V) {
  if (!V) return;
  FImageOffset->Assign(V);
  Invalidate();
}

void TYxSkinCustomButton::SetLayersOffset(TYxBtnItemOffset* V) {
  // Identical offsets are skipped, so no redraw happens.
  if (!V || (V->X() == FLayersOffset->X() && V->Y() == FLayersOffset->Y())) return;
  FLayersOffset->Assign(V);
  Invalidate();
}

void TYxSkinCustomButton::SetDropdownMenuOffset(TYxBtnItemOffset* V) {
  // This offset only affects where the menu pops up, so no redraw is needed.
  if (V) FDropdownMenuOffset->Assign(V);
}

void TYxSkinCustomButton::SetPictures(TPngPictures* V) {
  if (V) FPictures->Assign(V);
}

void TYxSkinCustomButton::SetLayers(TPngPictures* V) {
  if (V) FLayers->Assign(V);
}

void TYxSkinCustomButton::SetHotFont(TFont* V) {
  if (V) FHotFont->Assign(V);
}

void TYxSkinCustomButton::PictureChanged(TObject*) { Invalidate(); }

// ---- life cycle

void TYxSkinCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDropdownMenu) {
    FDropdownMenu = nullptr;
    ResetDropdownMenuRect();
    Invalidate();
  }
}

void TYxSkinCustomButton::CreateWnd() {
  inherited::CreateWnd();
  // FActive starts as FDefault, so the default button answers Enter before any focus change has
  // been seen.
  FActive = FDefault;
}

void TYxSkinCustomButton::Resize() {
  inherited::Resize();
  // The arrow keeps to the right edge also while the window does not exist.
  ResetDropdownMenuRect();
}

void TYxSkinCustomButton::ScaleControlsForDpi(int NewPPI) {
  inherited::ScaleControlsForDpi(NewPPI);
  ResetDropdownMenuRect();
}

// ---- clicks and timers

void TYxSkinCustomButton::Click() {
  // The click time and FClicked feed the accelerator guard in CMDialogChar.
  FLastClick = GetTickCount64();
  FClicked = true;
  if (FCanFocused) {
    TCustomForm* f = GetParentForm(this);
    // The modal result is set before the OnClick handler runs, and only for focusable buttons on a
    // modal form.
    if (f && f->Modal()) f->SetModalResult(FModalResult);
  }
  inherited::Click();
}

void TYxSkinCustomButton::DoOnActiveCycleDownTimer(TObject*) {
  // The one-shot delay turns itself off and starts the repeating timer.
  FActiveCycleDown->SetEnabled(false);
  FTimer->SetEnabled(true);
}

void TYxSkinCustomButton::DoOnTimer(TObject*) {
  if (FCycleDownClick && OnCycleDownClick) OnCycleDownClick(this);
}

void TYxSkinCustomButton::OpenDropdownMenu() {
  if (!FDropdownMenu) return;
  FPressedInDropdownMenuRect = true;
  Invalidate();
  // The point is the button's bottom-left corner in its parent's coordinates, plus the offset,
  // converted to screen coordinates.
  TPoint pt(Left() + FDropdownMenuOffset->X(), Top() + Height() + FDropdownMenuOffset->Y());
  if (TWinControl* p = Parent()) pt = p->ClientToScreen(pt);
  FDropdownMenu->Popup(pt.X, pt.Y);
  SetDown(false);
}

bool TYxSkinCustomButton::CursorOverButton() {
  if (!HandleAllocated()) return false;
  TPoint p;
  GetCursorPos(&p);
  // True only when the topmost window under the cursor is this button's own handle; an overlapping
  // window gives false.
  return WindowFromPoint(p) == GetHandleNoCreate();
}

// ---- messages

void TYxSkinCustomButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(M); break;
    case WM_LBUTTONUP: WMLButtonUp(M); break;
    case WM_MOUSEMOVE: WMMouseMove(M); break;
    case CM_MOUSEENTER: CMMouseEnter(M); break;
    case CM_MOUSELEAVE: CMMouseLeave(M); break;
    case CM_FONTCHANGED:
      inherited::Dispatch(M);
      Invalidate();
      break;
    case WM_SIZE:
      inherited::Dispatch(M);
      // The arrow area follows the new client size.
      ResetDropdownMenuRect();
      break;
    case CM_DIALOGCHAR: CMDialogChar(M); break;
    case CM_DIALOGKEY: CMDialogKey(M); break;
    case CM_FOCUSCHANGED: CMFocusChanged(M); break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxSkinCustomButton::WMLButtonDown(TMessage& M) {
  inherited::Dispatch(M);
  if (FIgnoreMouse) return;
  const TPoint pt = MessagePoint(M);
  // FMouseInDropdownMenuRect comes from WMMouseMove. The point test below also catches a press in
  // the arrow area that came before any move.
  if (FMouseInDropdownMenuRect) {
    OpenDropdownMenu();
    return;
  }
  if (FDropdownMenu && PtInRect(FDropdownMenuRect, pt)) return;
  // With no OnClick handler, a press anywhere on a button with a menu opens the menu.
  if (!OnClick && FDropdownMenu) OpenDropdownMenu();
  FActiveCycleDown->SetEnabled(true);
  FMouseDown = true;
  // A button that is already down, or has AllowAllUp set, is not pressed down here.
  if (!FDown && !FAllowAllUp) {
    FMouseIn = true;
    SetDown(true);
  }
  Invalidate();
}

void TYxSkinCustomButton::WMLButtonUp(TMessage& M) {
  inherited::Dispatch(M);
  if (FIgnoreMouse) return;
  // Releasing the mouse stops both the delay timer and the repeat timer.
  FTimer->SetEnabled(false);
  FActiveCycleDown->SetEnabled(false);
  FMouseDown = false;
  const bool wasDown = FDown;
  FMouseIn = CursorOverButton();
  // Group 0: a release over the button lifts it and clicks if it was down or has no menu; a
  // release elsewhere only clears FDown. In a group, a release over the button toggles it
  // (AllowAllUp) or keeps it down, then clicks.
  if (FGroupIndex == 0) {
    if (FMouseIn) {
      SetDown(false);
      if (wasDown || !FDropdownMenu) Click();
    } else {
      FDown = false;
    }
  } else if (FMouseIn) {
    if (FAllowAllUp)
      SetDown(!FDown);
    else
      SetDown(true);
    Click();
  }
  if (HandleAllocated() && Visible()) Invalidate();
  if (FDropdownMenu) {
    FPressedInDropdownMenuRect = false;
    Invalidate();
  }
}

void TYxSkinCustomButton::WMMouseMove(TMessage& M) {
  inherited::Dispatch(M);
  if (!FDropdownMenu || FIgnoreMouse) return;
  const bool in = PtInRect(FDropdownMenuRect, MessagePoint(M));
  // Redraws only when the pointer crosses the arrow area's edge.
  if (in == FMouseInDropdownMenuRect) return;
  FMouseInDropdownMenuRect = in;
  Invalidate();
}

void TYxSkinCustomButton::CMMouseEnter(TMessage& M) {
  inherited::Dispatch(M);
  // Only a message whose LParam is 0 changes the hot state, and never while designing or ignoring
  // the mouse.
  if (M.LParam != 0 || FIgnoreMouse || Designing()) return;
  FMouseIn = true;
  Invalidate();
}

void TYxSkinCustomButton::CMMouseLeave(TMessage& M) {
  inherited::Dispatch(M);
  if (M.LParam != 0 || FIgnoreMouse || Designing()) return;
  // Leaving the button also drops the press and both arrow-area states.
  FMouseDown = false;
  FMouseIn = false;
  FMouseInDropdownMenuRect = false;
  FPressedInDropdownMenuRect = false;
  Invalidate();
}

void TYxSkinCustomButton::CMDialogChar(TMessage& M) {
  if (IsAccel(Word(M.WParam), Caption()) && CanFocus() && FCanFocused) {
    const uint64_t now = GetTickCount64();
    // A repeat within YX_BUTTON_ACCEL_GUARD ticks of the last click is swallowed, unless
    // CycleDownClick is set. The subtraction is unsigned 64-bit on GetTickCount64 values.
    if (FCycleDownClick || !FClicked || now - FLastClick > YX_BUTTON_ACCEL_GUARD) Click();
    M.Result = 1;
    return;
  }
  inherited::Dispatch(M);
}

void TYxSkinCustomButton::CMDialogKey(TMessage& M) {
  const WORD key = WORD(M.WParam);
  // Enter acts on the active button. Escape acts on a focusable Cancel button only while Shift is
  // up, since GetKeyState is negative when the key is held.
  const bool enter = key == VK_RETURN && FActive && Enabled();
  const bool esc = key == VK_ESCAPE && FCancel && FCanFocused && GetKeyState(VK_SHIFT) >= 0 && CanFocus();
  if (enter || esc) {
    Click();
    M.Result = 1;
    return;
  }
  inherited::Dispatch(M);
}

void TYxSkinCustomButton::CMFocusChanged(TMessage& M) {
  auto* sender = reinterpret_cast<TWinControl*>(M.LParam);
  auto* button = dynamic_cast<TYxSkinCustomButton*>(sender);
  // When focus moves to a button, that button alone becomes active; when it moves to anything
  // else, the default button is active.
  FActive = button ? button == this : FDefault;
  if (FDefault && FCanFocused) {
    if (button && button != this) {
      // The default button loses its hot look when another button takes focus while the cursor is
      // over the default button.
      if (CursorOverButton()) {
        FMouseIn = false;
        Invalidate();
      }
    } else if (!button && !CursorOverButton()) {
      Invalidate();
    }
  }
  inherited::Dispatch(M);
}

void TYxSkinCustomButton::KeyDown(WORD& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // The flag is recorded only if the key was not zeroed along the way.
  if (Key) FKeyDownReached = true;
}

void TYxSkinCustomButton::KeyUp(WORD& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  if (Key) FKeyUpReached = true;
}

void TYxSkinCustomButton::WndProc(TMessage& M) {
  // Whether a key reached the button's own key handling; kept per message
  // so that messages sent meanwhile do not disturb it.
  const bool key = M.Msg == WM_KEYDOWN || M.Msg == WM_KEYUP;
  // The outer flags are saved and restored around nested key messages, so each key message reads
  // only its own result.
  const bool outerDown = FKeyDownReached, outerUp = FKeyUpReached;
  if (key) FKeyDownReached = FKeyUpReached = false;
  inherited::WndProc(M);
  const bool reachedDown = FKeyDownReached, reachedUp = FKeyUpReached;
  if (key) {
    FKeyDownReached = outerDown;
    FKeyUpReached = outerUp;
  }
  if (!FCanFocused) return;
  switch (M.Msg) {
    case WM_KEYDOWN:
      // A key the form took as a dialog key (Enter on the default button)
      // has already been answered.
      if (!reachedDown) break;
      // Space presses the button down and, on its key-up below, releases it and clicks; Return
      // clicks at once.
      if (M.WParam == VK_SPACE)
        SetDown(true);
      else if (M.WParam == VK_RETURN)
        Click();
      break;
    case WM_KEYUP:
      if (reachedUp && M.WParam == VK_SPACE) {
        SetDown(false);
        Click();
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A mouse press or double-click focuses the button unless it is ignoring the mouse or being
      // designed.
      if (!FIgnoreMouse && !Designing() && !Focused() && CanFocus()) SetFocus();
      break;
    default: break;
  }
}

void TYxSkinCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (FIgnoreMouse) return;
  // Grouped buttons go down on the press itself; SetDown then releases the rest of the group.
  if (FGroupIndex > 0 && !FDown && !FAllowAllUp) SetDown(true);  // turns the group's others off
}

// ---- drawing

void TYxSkinCustomButton::DrawDesignOutline(TBitmap32* B) {
  if (Designing()) B->FrameRectTS(0, 0, B->Width(), B->Height(), YX_BUTTON_DESIGN_OUTLINE);
}

void TYxSkinCustomButton::DrawCaptionText(TBitmap32* B, TRect R, const TFontData& Font, bool WordWrap) {
  const String text = Caption();
  if (text.empty()) return;
  B->Font() = Font;
  uint32_t flags = YX_BUTTON_CAPTION_FLAGS;
  if (WordWrap) {
    flags &= ~uint32_t(DT_SINGLELINE);
    // The lines are placed as one block, centred by their own height.
    const int h = CaptionTextHeight(Font, text);
    // Top is recomputed from the height alone: with Bottom 25 and a 14-high block, Top becomes (25
    // - 14) / 2 = 5.
    R.Top = (R.Bottom - R.Top - h) / 2;
  }
  B->Textout(R, flags, text);
}

void TYxSkinCustomButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  const TRect C = ClientRect();
  const bool hot = HotLook(), pressed = PressedLook();
  // The frame chosen depends on the hot, enabled and pressed states together.
  const TYxLookFrame look = ChooseLookFrame(hot, Enabled(), pressed);
  TYxSkinImage frame;
  const bool haveFrame = FPictures->GetLookImage(look, &frame);
  const int shift = look == lfPressed ? FPressedOffset : 0;
  if (haveFrame) {
    // Streach stretches the frame over the whole client area. Otherwise the frame is drawn at its
    // own size at ImageOffset, and only pressing moves it, by PressedOffset to the right.
    if (FStreach)
      frame.DrawTo(*B, C);
    else
      frame.DrawTo(*B, C.Left + FImageOffset->X() + shift, C.Top + FImageOffset->Y());
  }
  if (FLayerMode) DrawLayers(B);
  if (FDropdownMenu) DrawDropdownMenu(B);
  if (FCaptionVisible) {
    // The hot font is used while the button is hot, and a disabled button overrides its colour.
    TFontData font = (hot ? FHotFont.get() : Font())->FontData();
    if (!Enabled()) font.Color = kDisabledCaption;
    TRect r(C.Left + FCaptionOffset->X(), C.Top + FCaptionOffset->Y(), C.Right, C.Bottom);
    // The caption moves one pixel further than the picture, so a press
    // shows even with no offset.
    if (look == lfPressed) {
      // With PressedOffset 1, the caption moves 2 pixels right and its box grows 1 pixel down.
      r.Left += shift + 1;
      r.Bottom += shift;
    }
    DrawCaptionText(B, r, font, FWordWrap);
  }
  DrawDesignOutline(B);
  DrawFocusFrame(B);
  // Called last, so custom painting lies over the picture, caption and outline.
  if (OnCustomPaint) OnCustomPaint(this, B);
}

void TYxSkinCustomButton::DrawLayers(TBitmap32* B) {
  const TYxLookFrame look = ChooseLookFrame(HotLook(), Enabled(), PressedLook());
  const int shift = look == lfPressed ? FPressedOffset : 0;
  TYxSkinImage frame;
  // Layers are placed from the bitmap origin, not the client rectangle, and a press shifts them on
  // both axes.
  if (FLayers->GetLookImage(look, &frame)) frame.DrawTo(*B, FLayersOffset->X() + shift, FLayersOffset->Y() + shift);
}

void TYxSkinCustomButton::DrawDropdownMenu(TBitmap32* B) {
  if (!FDropdownMenu) return;
  TYxSkinImage frame;
  bool have;
  // The pressed state wins over hot, and hot wins over normal. The disabled frame is never chosen
  // here.
  if (FPressedInDropdownMenuRect)
    have = FDropdownMenuPictures->GetPressedImage(&frame);
  else if (FMouseInDropdownMenuRect)
    have = FDropdownMenuPictures->GetHotImage(&frame);
  else
    have = FDropdownMenuPictures->GetNormalImage(&frame);
  if (!have) return;
  // A band of Height() - 4 rows is cut from the middle of the 32-row frame and centred vertically:
  // on a 25-high button, 21 rows are drawn at y = 2.
  std::unique_ptr<TYxSkinImage> band(SpliteImgCenterPart(&frame, Height() - 4, frame.Width()));
  if (!band) return;
  band->DrawTo(*B, FDropdownMenuRect.Left, (Height() - band->Height()) / 2);
}

void TYxSkinCustomButton::DrawFocusFrame(TBitmap32*) {}

}  // namespace yx
