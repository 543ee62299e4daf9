#pragma once
// The base of every skinned push button.
//
// The button draws a frame of a state-picture strip as its face (normal,
// hot, pressed, disabled), an optional overlay strip over it, an optional
// drop-down arrow, and its caption in a separate font while hot. It latches
// (Down) alone or in a group of siblings, answers Enter and Escape as a
// form's default or cancel button, clicks on its caption's accelerator and
// can repeat an event while held. The subclasses decide what to publish and
// which pictures to load.
#include <cstdint>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxSimpleTimer.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

// A shift of one part of a button (picture, caption, overlay, menu).
class TYxBtnItemOffset : public TPersistent {
  YX_CLASS(TYxBtnItemOffset, TPersistent)
 public:
  explicit TYxBtnItemOffset(TWinControl* AOwner = nullptr) : FOwner(AOwner) {}
  static void Publish(TPublisher<TYxBtnItemOffset>& P);
  // Copies X and Y of another offset.
  void Assign(TPersistent* Source) override;

  int X() const { return FX; }
  void SetX(int V);
  int Y() const { return FY; }
  void SetY(int V);
  TWinControl* Owner() const { return FOwner; }

 private:
  TWinControl* FOwner;
  int FX = 0, FY = 0;
};

// DrawText flags of a button caption: centred both ways on one line.
constexpr uint32_t YX_BUTTON_CAPTION_FLAGS = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK;
// Outline of a button on the designer's form ($AARRGGBB).
constexpr TColor32 YX_BUTTON_DESIGN_OUTLINE = 0xB017B4BB;
// How long an accelerator stays blocked after a click, in milliseconds.
constexpr uint64_t YX_BUTTON_ACCEL_GUARD = 100;

// Height of Text's explicit lines in Font (nothing wraps).
int CaptionTextHeight(const TFontData& Font, const String& Text);

class TYxSkinCustomButton : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinCustomButton, TYxSkinCustomControl)
 public:
  explicit TYxSkinCustomButton(TComponent* AOwner);
  ~TYxSkinCustomButton() override;
  static void Publish(TPublisher<TYxSkinCustomButton>& P);

  // ---- published by this class
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool V) { FAllowAllUp = V; }
  // Mouse input changes no state (no hot look, no press, no menu).
  bool IgnoreMouse() const { return FIgnoreMouse; }
  void SetIgnoreMouse(bool V) { FIgnoreMouse = V; }
  bool CycleDownClick() const { return FCycleDownClick; }
  void SetCycleDownClick(bool V) { FCycleDownClick = V; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V) { FWordWrap = V; }
  bool Down() const { return FDown; }
  void SetDown(bool V);
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* V);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int V);
  TYxBtnItemOffset* DropdownMenuOffset() const { return FDropdownMenuOffset.get(); }
  void SetDropdownMenuOffset(TYxBtnItemOffset* V);
  int PressedOffset() const { return FPressedOffset; }
  void SetPressedOffset(int V) { FPressedOffset = V; }
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool V) { FCanFocused = V; }
  bool Default() const { return FDefault; }
  void SetDefault(bool V);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool V) { FCancel = V; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult V) { FModalResult = V; }
  bool ShowFocusFrame() const { return FShowFocusFrame; }
  void SetShowFocusFrame(bool V);
  TCustomPaintEvent OnCustomPaint;
  TNotifyEvent OnCycleDownClick;

  // ---- for subclasses to publish
  TPngPictures* Pictures() const { return FPictures.get(); }
  void SetPictures(TPngPictures* V);
  TPngPictures* Layers() const { return FLayers.get(); }
  void SetLayers(TPngPictures* V);
  bool LayerMode() const { return FLayerMode; }
  void SetLayerMode(bool V);
  TYxBtnItemOffset* LayersOffset() const { return FLayersOffset.get(); }
  void SetLayersOffset(TYxBtnItemOffset* V);
  TYxBtnItemOffset* ImageOffset() const { return FImageOffset.get(); }
  void SetImageOffset(TYxBtnItemOffset* V);
  TYxBtnItemOffset* CaptionOffset() const { return FCaptionOffset.get(); }
  void SetCaptionOffset(TYxBtnItemOffset* V);
  bool CaptionVisible() const { return FCaptionVisible; }
  void SetCaptionVisible(bool V);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* V);
  bool Streach() const { return FStreach; }
  void SetStreach(bool V);

  // ---- state, for subclasses, owners and tests
  TPngPictures* DropdownMenuPictures() const { return FDropdownMenuPictures.get(); }
  // The arrow's area in client coordinates (empty without a menu).
  TRect DropdownMenuRect() const { return FDropdownMenuRect; }
  void ResetDropdownMenuRect();
  bool MouseIn() const { return FMouseIn; }
  bool MouseDown() const { return FMouseDown; }
  bool MouseInDropdownMenuRect() const { return FMouseInDropdownMenuRect; }
  bool PressedInDropdownMenuRect() const { return FPressedInDropdownMenuRect; }
  // Whether Enter clicks this button now.
  bool ActiveDefault() const { return FActive; }
  // Tick (GetTickCount64) of the last click.
  uint64_t LastClick() const { return FLastClick; }
  // The hot and pressed looks as the drawing sees them.
  bool HotLook() const { return FMouseIn && !FDown; }
  bool PressedLook() const { return FMouseDown || FDown; }
  uYxSimpleTimer::TSimpleTimer* RepeatTimer() const { return FTimer.get(); }
  uYxSimpleTimer::TSimpleTimer* RepeatDelayTimer() const { return FActiveCycleDown.get(); }

  void Click() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void DrawBody(TBitmap32* Bitmap32) override;
  void ScaleControlsForDpi(int NewPPI) override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;

  virtual void TurnSiblingsOff();
  virtual void DrawDropdownMenu(TBitmap32* Bitmap32);
  virtual void DrawLayers(TBitmap32* Bitmap32);
  virtual void DrawFocusFrame(TBitmap32* Bitmap32);

  void PictureChanged(TObject* Sender);
  void DoOnTimer(TObject* Sender);
  void DoOnActiveCycleDownTimer(TObject* Sender);
  // Shows the drop-down menu under the button (returns when it closes).
  void OpenDropdownMenu();
  // Whether the window under the cursor is this button's.
  bool CursorOverButton();
  // The caption in Font into R with the button's flags; WordWrap places
  // its explicit lines as one block.
  void DrawCaptionText(TBitmap32* B, TRect R, const TFontData& Font, bool WordWrap);
  // The one-pixel marker outline of a designed button.
  void DrawDesignOutline(TBitmap32* B);

  // Handlers.
  void WMLButtonDown(TMessage& M);
  void WMLButtonUp(TMessage& M);
  void WMMouseMove(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMDialogChar(TMessage& M);
  void CMDialogKey(TMessage& M);
  void CMFocusChanged(TMessage& M);

  bool FCaptionVisible = false;
  std::unique_ptr<TFont> FHotFont;
  std::unique_ptr<TPngPictures> FPictures;
  std::unique_ptr<TPngPictures> FDropdownMenuPictures;
  int FGroupIndex = 0;
  bool FLayerMode = false;
  TPopupMenu* FDropdownMenu = nullptr;
  TRect FDropdownMenuRect;
  bool FMouseInDropdownMenuRect = false;
  bool FPressedInDropdownMenuRect = false;
  bool FStopDraw = false;
  std::unique_ptr<TYxBtnItemOffset> FImageOffset, FCaptionOffset;
  int FPressedOffset = 1;
  TModalResult FModalResult = mrNone;
  bool FCancel = false, FDefault = false;
  bool FCanFocused = true;
  bool FActive = false;
  bool FWordWrap = false;
  std::unique_ptr<TYxBtnItemOffset> FDropdownMenuOffset;
  std::unique_ptr<uYxSimpleTimer::TSimpleTimer> FTimer;
  std::unique_ptr<uYxSimpleTimer::TSimpleTimer> FActiveCycleDown;
  bool FCycleDownClick = false;
  bool FIgnoreMouse = false;
  std::unique_ptr<TPngPictures> FLayers;
  std::unique_ptr<TYxBtnItemOffset> FLayersOffset;
  bool FAllowAllUp = false;
  bool FStreach = false;
  bool FShowFocusFrame = false;
  uint64_t FLastClick = 0;
  // Whether FLastClick holds a click at all: the clock may start near 0.
  bool FClicked = false;
  bool FSkipNextClick = false;
  bool FMouseIn = false;
  bool FMouseDown = false;
  bool FDown = false;
  bool FClicksDisabled = false, FIsFocused = false, FPictureChanged = false, FFromWMPaint = false;

 private:
  // Set when a key press reached the button's own key handling (and was not
  // taken as a dialog key by the form on the way).
  bool FKeyDownReached = false, FKeyUpReached = false;
};

}  // namespace yx
