#pragma once
// The base classes of every skinned windowed control.
//
// TYxSkinCustomControl fixes the painting order of all skinned controls: the
// background (what the parent shows behind the control, or a plain colour),
// the two background events, then the control's own DrawBody, all into the
// paint box's buffer, which is then copied to the window. The finished
// buffer stays available as the control's background picture, so skinned
// children copy it behind themselves instead of repainting the parent.
//
// TYxSkinCustomLayerControl is the same idea on the image control (a bitmap
// with layers over it): its bitmap carries the background.
//
// TYxCustomControl is a minimal double-buffered base for applications.
#include <functional>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Image32.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

// Before the background is drawn into the buffer; setting Handled skips the
// parent capture (or colour fill).
using TYxBackgroundEvent = std::function<void(TObject* Sender, TBitmap32* Background, bool& Handled)>;
// After the background is drawn.
using TYxCustomDrawEvent = std::function<void(TObject* Sender, TBitmap32* ACanvas)>;

// The identifier of the timer that ends the resize delay, and its interval.
constexpr UINT_PTR YX_DELAYREFRESH_TIMER = 10000;
constexpr UINT YX_DELAYREFRESH_INTERVAL = 10;

class TYxSkinCustomControl : public TCustomPaintBox32, public IYxBackgroundPictureSource {
  YX_CLASS(TYxSkinCustomControl, TCustomPaintBox32)
 public:
  explicit TYxSkinCustomControl(TComponent* AOwner);
  ~TYxSkinCustomControl() override;
  static void Publish(TPublisher<TYxSkinCustomControl>& P);

  // The finished picture of the control (its buffer): what skinned children
  // show behind themselves.
  TBitmap32* GetBackgroundPicture() override;
  TBitmap32* BackgroundPicture() { return GetBackgroundPicture(); }

  bool Transparent() const { return FTransparent; }
  // Takes effect at the next repaint.
  void SetTransparent(bool V) { FTransparent = V; }
  // Color (published with the default clWhite) is the background when not
  // transparent and the fill after a resize.
  bool AutoInvalidate() const { return FAutoInvalidate; }
  void SetAutoInvalidate(bool V) { FAutoInvalidate = V; }
  bool EraseBackground() const { return FEraseBackground; }
  void SetEraseBackground(bool V) { FEraseBackground = V; }
  bool DelayRefresh() const { return FDelayRefresh; }
  void SetDelayRefresh(bool V) { FDelayRefresh = V; }
  bool RgnChanging() const { return FRgnChanging; }
  void SetRgnChanging(bool V) { FRgnChanging = V; }
  // True while a resize delay is running: subclasses skip costly drawing.
  bool StopDrawBody() const { return FStopDrawBody; }

  // Posts SKM_REFRESHCONTROL to every direct windowed child (All: nothing).
  void RefreshSubControl(bool All);
  // Repaints the non-client frame, when the control has one.
  void InvalidateNC();

  TYxBackgroundEvent OnBackgroundChanging;
  TYxCustomDrawEvent OnBackgroundChanged;
  TNotifyEvent OnVisibleChanged;
  // Published for applications; the library itself never raises it.
  TYxDPIChangedEvent OnDPIChanged;

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) const override;
  void Resize() override;
  void DoPaintBuffer() override;
  void Paint() override;

  virtual void DrawBody(TBitmap32* Bitmap32);
  // Whether DrawBody is going to replace every pixel of the buffer whatever
  // lies under it. The background (the parent's picture or the colour) is
  // then not drawn at all, unless a background event wants to see it.
  virtual bool BodyHidesBackground() { return false; }
  virtual TBitmap32* GetDoubleBuffer();
  virtual void DoOnBackgroundChanging(TBitmap32* Background, bool& Handled);
  virtual void DoOnBackgroundChanged(TBitmap32* Background);
  virtual void DoVisibleChanged();
  virtual void ScaleControlsForDpi(int NewPPI);

  bool Designing() const { return ComponentState().Contains(csDesigning); }
  // The buffer may be kept between paints only while the control lies wholly
  // inside its parent's client area.
  bool InsideParent() const;

  // Handlers.
  void SKMRefreshControl(TMessage& M);
  void WMTimer(TMessage& M);
  void WMSize(TMessage& M);
  void WMMove(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  void WMEraseBkgnd(TMessage& M);

  // Shift of the parent rectangle captured behind the control.
  int FXOffset = 0, FYOffset = 0;
  bool FStopDrawBody = false;

 private:
  bool FTransparent = true;
  bool FAutoInvalidate = false;
  bool FRgnChanging = false;
  bool FEraseBackground = false;
  bool FDelayRefresh = false;
  bool FRegistered = false;
};

class TYxSkinCustomLayerControl : public TCustomImage32 {
  YX_CLASS(TYxSkinCustomLayerControl, TCustomImage32)
 public:
  explicit TYxSkinCustomLayerControl(TComponent* AOwner);
  ~TYxSkinCustomLayerControl() override;
  static void Publish(TPublisher<TYxSkinCustomLayerControl>& P);

  bool Transparent() const { return FTransparent; }
  // Repaints at once when the value changes.
  void SetTransparent(bool V);
  // Whether painting refreshes the background in the image bitmap.
  bool HookPaintBufferProc() const { return FHookPaintBufferProc; }
  void SetHookPaintBufferProc(bool V) { FHookPaintBufferProc = V; }
  // True until the background in the bitmap has been redrawn.
  bool RedrawBackground() const { return FRedrawBackground; }

  void Dispatch(TMessage& Message) override;

 protected:
  void DoPaintBuffer() override;
  virtual void ScaleControlsForDpi(int NewPPI);
  virtual void DoDpiChangedProc(int NewPPI);
  bool Designing() const { return ComponentState().Contains(csDesigning); }

  bool FRedrawBackground = true;

 private:
  bool FTransparent = false;
  bool FHookPaintBufferProc = true;
  bool FRegistered = false;
};

class TYxCustomControl : public TCustomPaintBox32 {
  YX_CLASS(TYxCustomControl, TCustomPaintBox32)
 public:
  explicit TYxCustomControl(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
};

}  // namespace yx
