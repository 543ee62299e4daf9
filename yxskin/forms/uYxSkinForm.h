#pragma once
// The form skin: dropped on a form, it takes over the form's window
// procedure and gives the form its own frame. It reserves a title bar and a
// frame, answers the hit tests for them (sizing bands included), paints them
// and the client background (a colour gradient or a picture), keeps a
// rounded window region, hosts the windowless title-bar controls and routes
// the non-client mouse input to them, and drives the optional layered
// picture border and soft shadow windows so that they follow the form.
// Showing, minimising and restoring hide their flicker by making the form
// fully transparent for a moment.
//
// None of the property setters repaints: call Repaint, InvalidateNC,
// RefreshSkin or EndChange after changing them.
#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Messages.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/foundation/uYxStdCtrl.h"
#include "yxskin/forms/uYxSkinNCCtrlBase.h"

namespace yx {

class TBitmap32;
class TYxFormLayerBorder;
class TYxFormShadow;

enum class TDragFullWindowsKind : uint8_t { wkSystem, wkActive, wkDisable };
using enum TDragFullWindowsKind;
YX_ENUM_NAMES(TDragFullWindowsKind, "wkSystem", "wkActive", "wkDisable")

class TYxSkinFormOptions : public TPersistent {
  YX_CLASS(TYxSkinFormOptions, TPersistent)
 public:
  TYxSkinFormOptions() = default;
  static void Publish(TPublisher<TYxSkinFormOptions>& P);
  void Assign(TPersistent* Source) override;

  // A secondary form gets its own taskbar button (applied when shown).
  bool MinimizeToTaskbar() const { return FMinimizeToTaskbar; }
  void SetMinimizeToTaskbar(bool Value) { FMinimizeToTaskbar = Value; }
  // The form gets no taskbar button (applied when shown).
  bool HideInTaskbar() const { return FHideInTaskbar; }
  void SetHideInTaskbar(bool Value) { FHideInTaskbar = Value; }
  // Window contents while the user drags or sizes the form.
  TDragFullWindowsKind DragFullWindows() const { return FDragFullWindows; }
  void SetDragFullWindows(TDragFullWindowsKind Value) { FDragFullWindows = Value; }

 private:
  bool FMinimizeToTaskbar = false;
  bool FHideInTaskbar = false;
  TDragFullWindowsKind FDragFullWindows = wkSystem;
};

// The form's own alpha state, saved while the skin masks the form.
struct TYxAlphaBlend {
  bool Enabled = false;
  uint8_t Value = 255;
};

// Bits of FormState.
constexpr uint32_t YxFormMinimizing = 0x100;
constexpr uint32_t YxFormRestoring = 0x200;

// Window timers of a skinned form's own window.
constexpr UINT_PTR YxTimerFramePaint = 3332;
constexpr UINT_PTR YxTimerBorderCheck = 3335;
constexpr UINT_PTR YxTimerShadow = 3336;

class TYxSkinForm : public TYxHookWindowProc, public IYxSkinFormBackground, public IYxNCCtrlHost {
  YX_CLASS(TYxSkinForm, TYxHookWindowProc)
 public:
  explicit TYxSkinForm(TComponent* AOwner);
  ~TYxSkinForm() override;
  static void Publish(TPublisher<TYxSkinForm>& P);

  void NewWndProc(TMessage& Message) override;

  // --- Change notification -------------------------------------------------------
  void BeginChange();
  // Runs the change notification when the outermost change ends.
  void EndChange();
  // Repaint and Invalidate run the change notification: the frame is
  // repainted, the form invalidated, and every skinned control of the
  // application repaints.
  void Repaint();
  void Invalidate();
  // Repaints the frame (SKM_NCPAINT).
  void InvalidateNC();
  // Rebuilds the background of the current style and repaints.
  void RefreshSkin();
  // Prepares a restore (the form's alpha comes back, the border shows).
  void Restoring();

  // --- Published ------------------------------------------------------------------
  // No frame lines; rounded corners at the bottom too.
  bool FlatFrame() const { return FFlatFrame; }
  void SetFlatFrame(bool Value) { FFlatFrame = Value; }
  // Height of the title bar at 96 DPI.
  int TitleHeight() const { return FTitleHeight; }
  void SetTitleHeight(int Value) { FTitleHeight = Value; }
  // Title colour of the colour style; also sets NCBkColor.
  TColor TitlerColor() const { return FTitlerColor; }
  void SetTitlerColor(TColor Value);
  // Client colour of the colour style.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TYxSkinFormOptions* Options() const { return FOptions.get(); }
  void SetOptions(TYxSkinFormOptions* Value) { FOptions->Assign(Value); }
  bool RoundWindow() const { return FRoundWindow; }
  void SetRoundWindow(bool Value);
  // The configured frame width (negative values are ignored, 0 makes the
  // frame flat). Not DPI-scaled. The width in force is FrameWidthInForce.
  int FramWidth() const { return FOldFramWidth; }
  void SetFramWidth(int Value);
  // Colour of the outer frame line when KeepFrameColor.
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value) { FFrameColor = Value; }
  TYxFillStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TYxFillStyle Value);
  // Width of the sizing bands; not DPI-scaled.
  int HitTestWidth() const { return FHitTestWidth; }
  void SetHitTestWidth(int Value) { FHitTestWidth = Value; }
  // WM_ERASEBKGND paints the background (otherwise it is only swallowed).
  bool EraseBackGround() const { return FEraseBackGround; }
  void SetEraseBackGround(bool Value) { FEraseBackGround = Value; }
  // Height at 96 DPI of the title-to-client gradient of the colour style.
  int GradientHeight() const { return FGradientHeight; }
  void SetGradientHeight(int Value) { FGradientHeight = Value; }
  // Background picture of the picture style.
  const TYxResID& CustomPicture() const { return FCustomPicture; }
  void SetCustomPicture(const TYxResID& Value);
  TYxSkinStyle Style() const { return FStyle; }
  void SetStyle(TYxSkinStyle Value);
  bool ActiveGradient() const { return FActiveGradient; }
  void SetActiveGradient(bool Value) { FActiveGradient = Value; }
  TYxFormLayerBorder* ImageBorder() const { return FImageBorder; }
  void SetImageBorder(TYxFormLayerBorder* Value);
  bool DoubleFrame() const { return FDoubleFrame; }
  void SetDoubleFrame(bool Value) { FDoubleFrame = Value; }
  bool KeepTitlerColor() const { return FKeepTitlerColor; }
  void SetKeepTitlerColor(bool Value) { FKeepTitlerColor = Value; }
  bool KeepFrameColor() const { return FKeepFrameColor; }
  void SetKeepFrameColor(bool Value) { FKeepFrameColor = Value; }
  bool ShadowEnabled() const { return FShadowEnabled; }
  void SetShadowEnabled(bool Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { FShadowColor = Value; }
  int ShadowSize() const { return FShadowSize; }
  void SetShadowSize(int Value) { FShadowSize = Value; }
  uint8_t ShadowAlpha() const { return FShadowAlpha; }
  void SetShadowAlpha(uint8_t Value) { FShadowAlpha = Value; }
  // Fired at the end of every completed change notification.
  TNotifyEvent Changed;

  // --- Public ---------------------------------------------------------------------
  // The skin handles the non-client messages (False at design time).
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  // Masks minimise and restore by making the form transparent.
  bool BlockUIFlash() const { return FBlockUIFlash; }
  void SetBlockUIFlash(bool Value) { FBlockUIFlash = Value; }
  // Effective colours (after the skin's hue/saturation/brightness).
  TColor ClientBkColor() const { return FClientBkColor; }
  TColor NCBkColor() const { return FNCBkColor; }
  TColor32 PictureBgColor() const { return FPictureBgColor; }
  TBitmap32* BackgroundPicture() { return GetBackgroundPicture(); }
  // The title-bar controls, in the order they were added.
  TList* NCCtrlList() const { return FNCCtrlList.get(); }
  int RealFrameWidth() const { return FOldFramWidth; }
  // The frame width in force: 0 while maximised or while an opaque layered
  // border draws the frame of the picture style.
  int FrameWidthInForce() const;
  uint32_t FormState() const { return FFormState; }
  TYxFormShadow* Shadow() const { return FShadow.get(); }

  // --- Painting (the frame and background half) -------------------------------------
  void DrawNCRect();
  void DrawNCBoderSide(TBitmap32* Bitmap, TNCBoderSideKind Kind);
  void DrawClient(HDC DC);
  void DrawERASEBKGND(HDC DC);
  void PaintGraphicChildren(HDC DC);
  void ResetBkColor();
  void ResetBkGraphic();

  // IYxSkinFormBackground
  TBitmap32* GetBackgroundPicture() override;
  int GetSkinFrameWidth() override { return FrameWidthInForce(); }
  int GetSkinTitleHeight() override { return FTitleHeight; }
  TYxSkinStyle GetSkinStyle() override { return FStyle; }
  // IYxNCCtrlHost
  void NCControlDestroyed(TYxSkinNCCtrlBase* Ctrl) override;

  // The shadow's rebuild decision (AFinal: no throttling).
  void UpdateFormShadow(bool AFinal);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // CustomPicture changed: the picture is loaded again at the next rebuild.
  virtual void PictureChanged();
  void DoChanged();
  void StartMinimizing();
  void StartRestoring();
  void CreateNewRegion();
  bool DoNCLButton(bool Down);
  void DoNCMOUSEMOVE(int X, int Y);
  void RemoveNCCtrl(TYxSkinNCCtrlBase* Ctrl);
  bool MainWindowHook(TMessage& Message);

 private:
  // Message handlers.
  void Default(TMessage& M);
  void WMSize(TMessage& M);
  void WMPaint(TMessage& M);
  void WMGetMinMaxInfo(TMessage& M);
  void WMWindowPosChanging(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  bool WMNCCalcSize(TMessage& M);
  bool WMNCHitTest(TMessage& M);
  void WMNCLButtonDown(TMessage& M);
  void WMNCLButtonDblClk(TMessage& M);
  void WMSysCommand(TMessage& M);
  void WMTimer(TMessage& M);
  void CMShowingChanged(TMessage& M);
  void SkmFormShown();
  void SkmAddNCControl(TMessage& M);
  void RestoreAfterMinimise();

  bool Designing() const;
  bool HasForm() const { return FDestForm != nullptr; }
  HWND FormHandle() const;
  int ScaledTitleHeight();
  int ScaledGradientHeight();
  bool FormMaximized() const;
  bool FormMinimized() const;
  bool OpaqueBorderOwnsFrame() const;
  bool EffectiveFlatFrame() const;
  int EffectiveHitTestWidth() const;
  bool EffectiveRoundWindow() const;
  bool IsSizeable() const;
  void SaveAlpha();
  void Mask();
  void PutBackAlpha();
  void MarkPictureDirty() { FStretchBuiltW = FStretchBuiltH = -1; }
  void BuildPictureBackground(bool Smooth, int OX, int OY);
  void BuildShadowMask(TBitmap32& Mask, int W, int H);

  // Published state.
  bool FFlatFrame = false;
  int FTitleHeight = 27;
  TColor FTitlerColor = 0xFFC446;
  TColor FColor = 0xF2ECE1;
  std::unique_ptr<TYxSkinFormOptions> FOptions;
  bool FRoundWindow = true;
  TColor FFrameColor = 0;
  TYxFillStyle FFillStyle = mfsBlur;
  int FHitTestWidth = 5;
  bool FEraseBackGround = false;
  int FGradientHeight = 168;
  TYxResID FCustomPicture;
  TYxSkinStyle FStyle = ssColor;
  bool FActiveGradient = true;
  TYxFormLayerBorder* FImageBorder = nullptr;
  bool FDoubleFrame = true;
  bool FKeepTitlerColor = false;
  bool FKeepFrameColor = false;
  bool FShadowEnabled = false;
  TColor FShadowColor = 0;
  int FShadowSize = 20;
  uint8_t FShadowAlpha = 150;

  // Internal state.
  bool FActive = false;
  bool FBlockUIFlash = true;
  // biMaximize was among the form's border icons when the skin was made.
  bool FOldHasMaximize = false;
  int FOldFramWidth = 2;
  int FFramWidth = 2;
  TColor FClientBkColor = 0xF2ECE1;
  TColor FNCBkColor = 0xFFC446;
  std::unique_ptr<TBitmap32> FColorBgBitmap, FColorBkGraphic, FPictureBgBitmap, FPictureBkGraphic, FNCBuf,
      FNCBorderBuf;
  TColor32 FPictureBgColor = 0xFFFFFFFF;
  int FStretchBuiltW = -1, FStretchBuiltH = -1;
  bool FRgnChanging = false;
  int FChangeCount = 0;
  uint32_t FFormState = 0;
  std::unique_ptr<TList> FNCCtrlList;
  TYxAlphaBlend FOldAlphaBlend;
  bool FDoChanging = false;
  bool FIgnoreNCHit = false;
  bool FFixedStartFlash = false;
  bool FWasHidden = false;
  bool FMasking = false;
  // The form was created maximised and has not been shown yet.
  bool FOldWSMaximized = false;
  bool FRgnChanged = true;
  int FMinMainInfoOffset_x = 0, FMinMainInfoOffset_y = 0;
  bool FFixedMinMaxInfo = false;
  bool FFormOldMonitorIsPrimary = true;
  TPoint FOldPtMaxPosition;
  HBRUSH FBgDefBrush = nullptr;
  std::unique_ptr<TYxFormShadow> FShadow;
  int FShadowLastW = -1, FShadowLastH = -1;
  uint32_t FShadowLastBuild = 0;
  bool FInSizeMove = false;
  bool FMainHooked = false;
  // The form the skin is registered for.
  TForm* FRegisteredForm = nullptr;
};

void RegisterYxSkinFormClasses();

}  // namespace yx
