/*
 * Implements the skinned control bases and a plain double-buffered base. Both skinned bases add
 * themselves to the shared helper list when created outside the designer, and take themselves off
 * again when destroyed, but only if they were added. The paint-box base fills its buffer in
 * DoPaintBuffer with the background, then the background events, then DrawBody. Dispatch sends its
 * window messages to handlers that drop the buffer, start the resize-delay timer or post
 * SKM_REFRESHCONTROL to child windows. The layer base repaints its image bitmap's background only
 * when a flag set by size, move, transparency or refresh messages asks for it.
 */
#include "yxskin/controls/uYxSkinCtrls.h"

#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxMessages.h"

namespace yx {

namespace {

// Holds a bitmap's change notifications for a scope (also when drawing throws).
class TBitmapUpdate {
 public:
  // BeginUpdate and EndUpdate are always paired, one of each per scope, which is why copying is
  // deleted. The bitmap must outlive the scope.
  explicit TBitmapUpdate(TBitmap32* B) : FBitmap(B) { FBitmap->BeginUpdate(); }
  ~TBitmapUpdate() { FBitmap->EndUpdate(); }
  TBitmapUpdate(const TBitmapUpdate&) = delete;
  TBitmapUpdate& operator=(const TBitmapUpdate&) = delete;

 private:
  TBitmap32* FBitmap;
};

// Returns false in the designer; the caller keeps this result, so the destructor only removes
// controls that were added here.
bool RegisterSkinnedControl(TWinControl* C) {
  if (C->ComponentState().Contains(csDesigning)) return false;
  TYxWinControlHelperObj()->Items.Add(C);
  return true;
}

void UnregisterSkinnedControl(TWinControl* C) {
  // Removed whatever the designing state is now: the list must never keep a
  // dead control.
  TYxWinControlHelper* list = TYxWinControlHelperObj();
  // Remove is called again until it finds nothing, so a control that was added more than once is
  // taken out every time.
  while (list->Items.Remove(C) >= 0) {
  }
}

TColor32 OpaqueColor32(TColor C) { return Color32(C) | 0xFF000000u; }

}  // namespace

// ================================================================ TYxSkinCustomControl

TYxSkinCustomControl::TYxSkinCustomControl(TComponent* AOwner) : TCustomPaintBox32(AOwner) {
  // Matches the published default of clWhite for Color.
  FColor = clWhite;
  SetBufferOversize(0);
  FRegistered = RegisterSkinnedControl(this);
  // Outside the designer the style elements are turned off, so the control's own painting decides
  // its look.
  if (!Designing()) SetStyleElements(0);
}

TYxSkinCustomControl::~TYxSkinCustomControl() {
  if (FRegistered) UnregisterSkinnedControl(this);
}

void TYxSkinCustomControl::Publish(TPublisher<TYxSkinCustomControl>& P) {
  P.Property("Transparent", &TYxSkinCustomControl::Transparent, &TYxSkinCustomControl::SetTransparent).Default(true);
  P.Property("Color", &TControl::Color, &TControl::SetColor)
      .Default(clWhite)
      .Stored(&TControl::IsColorStored)
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("AutoInvalidate", &TYxSkinCustomControl::AutoInvalidate, &TYxSkinCustomControl::SetAutoInvalidate)
      .Default(false);
  P.Property("EraseBackground", &TYxSkinCustomControl::EraseBackground, &TYxSkinCustomControl::SetEraseBackground)
      .Default(false);
  P.Property("OnDPIChanged", &TYxSkinCustomControl::OnDPIChanged);
  P.Property("OnBackgroundChanging", &TYxSkinCustomControl::OnBackgroundChanging);
  P.Property("OnBackgroundChanged", &TYxSkinCustomControl::OnBackgroundChanged);
  P.Property("OnVisibleChanged", &TYxSkinCustomControl::OnVisibleChanged);
  P.Property("OnCanResize", &TControl::OnCanResize);
}

TBitmap32* TYxSkinCustomControl::GetBackgroundPicture() { return Buffer(); }

void TYxSkinCustomControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The control's drawing then leaves out the areas of child windows and overlapping sibling
  // windows.
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TYxSkinCustomControl::AdjustClientRect(TRect& Rect) const {
  inherited::AdjustClientRect(Rect);
  // Laying out the children changes what shows through: paint again.
  if (!Designing()) const_cast<TYxSkinCustomControl*>(this)->Invalidate();
}

void TYxSkinCustomControl::Resize() {
  TBitmap32* buf = Buffer();
  TBitmapUpdate upd(buf);
  inherited::Resize();
  // After a size change the buffer is filled with the plain colour until the next paint. The
  // update scope sends a single change notice for the resize and the fill together.
  buf->FillRectS(0, 0, Width(), Height(), OpaqueColor32(Color()));
}

bool TYxSkinCustomControl::InsideParent() const {
  TWinControl* p = Parent();
  if (!p) return true;
  // Only the right and bottom edges are compared with the parent's client size. Example: client
  // width 200, Left 150, Width 60 gives 210 > 200, so the control counts as outside.
  return p->ClientWidth() >= Left() + Width() && p->ClientHeight() >= Top() + Height();
}

void TYxSkinCustomControl::DoPaintBuffer() {
  TBitmap32* buf = Buffer();
  TBitmapUpdate upd(buf);
  bool handled = false;
  // Handled can only be set by OnBackgroundChanging here, through the overridable
  // DoOnBackgroundChanging.
  DoOnBackgroundChanging(buf, handled);
  // The background is skipped for a body that covers it only when neither background event is
  // assigned, because a handler would expect to see the real background.
  if (!handled && !OnBackgroundChanging && !OnBackgroundChanged && BodyHidesBackground()) handled = true;
  if (!handled) {
    // The rectangle is the control's place in the parent's coordinates, shifted by FXOffset and
    // FYOffset.
    if (FTransparent)
      DrawParentImage(this, buf,
                      TRect(Left() + FXOffset, Top() + FYOffset, Left() + Width() + FXOffset, Top() + Height() + FYOffset));
    else
      buf->FillRectS(0, 0, Width(), Height(), OpaqueColor32(Color()));
  }
  // Raised even when the background was skipped, and always before DrawBody, so handlers draw
  // below the body.
  DoOnBackgroundChanged(buf);
  DrawBody(buf);
}

void TYxSkinCustomControl::Paint() {
  inherited::Paint();
  // What lies outside the parent was captured from nothing: paint it anew
  // every time.
  if (!InsideParent()) FBufferValid = false;
}

// The base body draws nothing, so only the background shows.
void TYxSkinCustomControl::DrawBody(TBitmap32*) {}

TBitmap32* TYxSkinCustomControl::GetDoubleBuffer() { return nullptr; }

void TYxSkinCustomControl::DoOnBackgroundChanging(TBitmap32* Background, bool& Handled) {
  if (OnBackgroundChanging) OnBackgroundChanging(this, Background, Handled);
}

void TYxSkinCustomControl::DoOnBackgroundChanged(TBitmap32* Background) {
  if (OnBackgroundChanged) OnBackgroundChanged(this, Background);
}

void TYxSkinCustomControl::DoVisibleChanged() {
  // Never raised in the designer.
  if (Designing()) return;
  if (OnVisibleChanged) OnVisibleChanged(this);
}

void TYxSkinCustomControl::ScaleControlsForDpi(int) {}

void TYxSkinCustomControl::RefreshSubControl(bool All) {
  if (Designing() || All) return;
  // Only direct children are reached; each posted message makes a child repaint after the current
  // message is done.
  for (int i = 0; i < ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Controls(i));
    // A child without a window has nothing on screen to refresh.
    if (w && w->HandleAllocated()) PostMessage(w->GetHandleNoCreate(), SKM_REFRESHCONTROL, 0, 0);
  }
}

void TYxSkinCustomControl::InvalidateNC() {
  if (!HandleAllocated()) return;
  // Sent only when the client size differs from the window size, that is when there is a
  // non-client frame. SendMessage repaints it before returning.
  if (ClientWidth() != Width() || ClientHeight() != Height()) SendMessage(GetHandleNoCreate(), WM_NCPAINT, 0, 0);
}

void TYxSkinCustomControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case SKM_REFRESHCONTROL: SKMRefreshControl(M); break;
    case WM_TIMER: WMTimer(M); break;
    case WM_SIZE: WMSize(M); break;
    case WM_MOVE: WMMove(M); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(M); break;
    case WM_ERASEBKGND: WMEraseBkgnd(M); break;
    // Both messages repaint the control after the inherited handling, because caption and enabled
    // state show in the body.
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(M);
      Invalidate();
      break;
    case CM_VISIBLECHANGED:
      inherited::Dispatch(M);
      DoVisibleChanged();
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxSkinCustomControl::SKMRefreshControl(TMessage&) {
  if (Designing()) return;
  Invalidate();
  InvalidateNC();
}

void TYxSkinCustomControl::WMTimer(TMessage& M) {
  // Other timers go to the inherited handler; only the resize-delay timer is handled here.
  if (UINT_PTR(M.WParam) != YX_DELAYREFRESH_TIMER) {
    inherited::Dispatch(M);
    return;
  }
  // The timer is killed so it fires once; then the body is drawn again in full.
  if (HandleAllocated()) KillTimer(GetHandleNoCreate(), YX_DELAYREFRESH_TIMER);
  FStopDrawBody = false;
  Invalidate();
}

void TYxSkinCustomControl::WMSize(TMessage& M) {
  // Each WM_SIZE restarts the timer, so the body stays stopped until one interval after the last
  // size message. Example: sizes at 0, 5 and 8 ms with a 10 ms interval end the delay at about 18
  // ms.
  if (FDelayRefresh && !Designing() && HandleAllocated()) {
    FStopDrawBody = true;
    KillTimer(GetHandleNoCreate(), YX_DELAYREFRESH_TIMER);
    SetTimer(GetHandleNoCreate(), YX_DELAYREFRESH_TIMER, YX_DELAYREFRESH_INTERVAL, nullptr);
  }
  inherited::Dispatch(M);
}

void TYxSkinCustomControl::WMMove(TMessage& M) {
  inherited::Dispatch(M);
  // With AutoInvalidate, a move repaints the control and posts a refresh to its windowed children,
  // since what shows through them has changed.
  if (FAutoInvalidate) {
    Invalidate();
    RefreshSubControl(false);
  }
}

void TYxSkinCustomControl::WMWindowPosChanged(TMessage& M) {
  // During destruction and in the designer the buffer is left as it is.
  if (!Designing() && !ComponentState().Contains(csDestroying)) {
    ResizeBuffer();
    FBufferValid = false;
  }
  inherited::Dispatch(M);
}

void TYxSkinCustomControl::WMEraseBkgnd(TMessage& M) {
  // LParam 1 marks a request to draw the control into a foreign context.
  if (FEraseBackground && M.WParam && M.LParam == 1) {
    HDC dc = reinterpret_cast<HDC>(M.WParam);
    TBitmap32* buf = Buffer();
    HDC mem = CreateSurfaceDC(buf);
    // Copies the whole buffer to the target context at its origin; the memory DC from
    // CreateSurfaceDC is deleted right after.
    BitBlt(dc, 0, 0, buf->Width(), buf->Height(), mem, 0, 0, SRCCOPY);
    DeleteDC(mem);
  }
  // Always reports the background as erased, whether or not anything was copied.
  M.Result = 1;
}

// ================================================================ TYxSkinCustomLayerControl

TYxSkinCustomLayerControl::TYxSkinCustomLayerControl(TComponent* AOwner) : TCustomImage32(AOwner) {
  // Registers with the same rules as the paint-box base; FRegistered decides the removal in the
  // destructor.
  FRegistered = RegisterSkinnedControl(this);
  if (!Designing()) SetStyleElements(0);
}

TYxSkinCustomLayerControl::~TYxSkinCustomLayerControl() {
  if (FRegistered) UnregisterSkinnedControl(this);
}

void TYxSkinCustomLayerControl::Publish(TPublisher<TYxSkinCustomLayerControl>& P) {
  P.Property("Transparent", &TYxSkinCustomLayerControl::Transparent, &TYxSkinCustomLayerControl::SetTransparent)
      .Default(false);
}

void TYxSkinCustomLayerControl::SetTransparent(bool V) {
  if (V == FTransparent) return;
  FTransparent = V;
  // Setting the flag makes the next paint rebuild the background in the bitmap.
  FRedrawBackground = true;
  Invalidate();
}

void TYxSkinCustomLayerControl::DoPaintBuffer() {
  inherited::DoPaintBuffer();
  // The first inherited paint always runs. The background is rebuilt only when the hook is on, a
  // redraw is pending, the control is not being designed and both dimensions are positive.
  if (!FHookPaintBufferProc || !FRedrawBackground || Designing() || Width() <= 0 || Height() <= 0) return;
  // Cleared before drawing, so one request rebuilds the background only once.
  FRedrawBackground = false;
  TBitmap32* bmp = Bitmap();
  {
    // The bitmap's own change notice would only invalidate the buffer that
    // is being painted; the buffer is painted again below instead.
    TBitmapUpdate upd(bmp);
    // The bitmap is resized to the control, so its background always covers the whole control.
    bmp->SetSize(Width(), Height());
    if (FTransparent)
      DrawParentImage(this, bmp, TRect(Left(), Top(), Left() + Width(), Top() + Height()));
    else
      bmp->FillRectS(0, 0, Width(), Height(), OpaqueColor32(Color()));
  }
  // Bitmap and layers again, now over the new background.
  inherited::DoPaintBuffer();
}

void TYxSkinCustomLayerControl::ScaleControlsForDpi(int) {}

void TYxSkinCustomLayerControl::DoDpiChangedProc(int) {}

void TYxSkinCustomLayerControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case SKM_REFRESHCONTROL:
      // Ignored in the designer, without calling the inherited handler.
      if (Designing()) break;
      FRedrawBackground = true;
      Invalidate();
      break;
    case WM_SIZE:
    case WM_MOVE:
      // Set before the inherited handling, so a paint started from there already rebuilds the
      // background.
      FRedrawBackground = true;
      inherited::Dispatch(M);
      // A moved window keeps its pixels: what shows through must be painted
      // again now, not at some later invalidation.
      if (FTransparent && !Designing()) Invalidate();
      break;
    default: inherited::Dispatch(M); break;
  }
}

// ================================================================ TYxCustomControl

TYxCustomControl::TYxCustomControl(TComponent* AOwner) : TCustomPaintBox32(AOwner) {
  // Outside the designer style elements are turned off as in the skinned bases, but this base does
  // not join the helper list.
  SetDoubleBuffered(true);
  if (!ComponentState().Contains(csDesigning)) SetStyleElements(0);
}

void TYxCustomControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TYxCustomControl::Dispatch(TMessage& M) {
  // The refresh message only repaints the control and is not passed on to the inherited handler.
  if (M.Msg == SKM_REFRESHCONTROL) {
    Invalidate();
    return;
  }
  inherited::Dispatch(M);
}

}  // namespace yx
