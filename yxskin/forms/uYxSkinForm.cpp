/*
 * Skins a form through its hooked window procedure (NewWndProc). It draws its own frame, title bar
 * and background, and supplies its own non-client size, hit codes and window region. Title-bar
 * controls register through posted messages into FNCCtrlList, and non-client mouse moves and
 * clicks are routed to them. The skin drives an optional layered image border and an optional drop
 * shadow through moves, sizes, minimise, maximise, restore, show and hide; when a shadow is built,
 * the border is hidden. At first show the form is masked with alpha 0 and its own alpha saved, and
 * SKM_FORMSHOWN, posted after the show, paints it and puts that alpha back.
 */
#include "yxskin/forms/uYxSkinForm.h"

#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxMessages.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinFormShadow.h"

namespace yx {

// --- Options -------------------------------------------------------------------------

void TYxSkinFormOptions::Publish(TPublisher<TYxSkinFormOptions>& P) {
  using C = TYxSkinFormOptions;
  P.Property("MinimizeToTaskbar", &C::MinimizeToTaskbar, &C::SetMinimizeToTaskbar).Default(false);
  P.Property("HideInTaskbar", &C::HideInTaskbar, &C::SetHideInTaskbar).Default(false);
  P.Property("DragFullWindows", &C::DragFullWindows, &C::SetDragFullWindows).Default(wkSystem);
}

// Copies the three fields directly, without going through the setters; any other kind of source
// goes to the inherited Assign.
void TYxSkinFormOptions::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxSkinFormOptions*>(Source)) {
    FMinimizeToTaskbar = s->FMinimizeToTaskbar;
    FHideInTaskbar = s->FHideInTaskbar;
    FDragFullWindows = s->FDragFullWindows;
    return;
  }
  inherited::Assign(Source);
}

// --- Construction --------------------------------------------------------------------

TYxSkinForm::TYxSkinForm(TComponent* AOwner)
    : TYxHookWindowProc(AOwner),
      FOptions(std::make_unique<TYxSkinFormOptions>()),
      FColorBgBitmap(std::make_unique<TBitmap32>()),
      FColorBkGraphic(std::make_unique<TBitmap32>()),
      FPictureBgBitmap(std::make_unique<TBitmap32>()),
      FPictureBkGraphic(std::make_unique<TBitmap32>()),
      FNCBuf(std::make_unique<TBitmap32>()),
      FNCBorderBuf(std::make_unique<TBitmap32>()),
      FNCCtrlList(std::make_unique<TList>()) {
  // FOldFramWidth keeps the published frame width. FFramWidth is the width in force, which drops
  // to 0 while maximised or under an opaque border.
  FOldFramWidth = FFramWidth;
  // Kept so that the destructor can unregister by this pointer even after the owner no longer
  // reads as a form.
  FRegisteredForm = dynamic_cast<TForm*>(AOwner);
  if (FRegisteredForm) TYxFormSkinHelperObj()->Add(FRegisteredForm, this);
  // In design no main-window hook is installed, and NewWndProc passes every message straight on.
  if (Designing()) {
    FActive = false;
    return;
  }
  FActive = true;
  if (!FDestForm) return;
  // WMNCLButtonDblClk uses FOldHasMaximize to decide whether a title double-click may toggle
  // maximise. FOldWSMaximized makes WMGetMinMaxInfo use the work-area corner, with one row less,
  // until CMShowingChanged sees the form really maximised.
  FOldHasMaximize = FDestForm->BorderIcons().Contains(biMaximize);
  FOldWSMaximized = FDestForm->WindowState() == wsMaximized;
  FDestForm->SetAutoScroll(false);
  if (!AppIsHighDPIMode()) FDestForm->SetScaled(false);
  // The hook is keyed by this, which is what the destructor passes to UnhookMainWindow.
  Application()->HookMainWindow([this](TMessage& M) { return MainWindowHook(M); }, this);
  FMainHooked = true;
}

TYxSkinForm::~TYxSkinForm() {
  if (FMainHooked)
    if (TApplication* app = ExistingApplication()) app->UnhookMainWindow(this);
  // Not through Owner(): while the form itself is being destroyed it no
  // longer reads as a form.
  if (FRegisteredForm) TYxFormSkinHelperObj()->Remove(FRegisteredForm);
  // The controls outlive their entries: they belong to the form.
  for (int i = 0; i < FNCCtrlList->Count(); ++i)
    if (auto* c = static_cast<TYxSkinNCCtrlBase*>(FNCCtrlList->Items(i)); c->ParentObject() == this)
      c->SetParentObject(nullptr);
  FNCCtrlList->Clear();
  // ShowWithForm keeps this very list, not a copy, so the border must forget it before the list is
  // freed with the skin.
  if (FImageBorder && FImageBorder->NCCtrlList() == FNCCtrlList.get()) FImageBorder->ForgetNCCtrlList();
  if (FDestForm && FDestForm->HandleAllocated()) {
    HWND h = FDestForm->Handle();
    // Kills all three one-shot timers this skin may have pending on the form's window.
    for (UINT_PTR id : {YxTimerFramePaint, YxTimerBorderCheck, YxTimerShadow}) KillTimer(h, id);
  }
  FShadow.reset();
}

void TYxSkinForm::Publish(TPublisher<TYxSkinForm>& P) {
  using C = TYxSkinForm;
  // Defaults mark the published values the component writer may leave out of the stream.
  P.Property("FlatFrame", &C::FlatFrame, &C::SetFlatFrame).Default(false);
  P.Property("TitleHeight", &C::TitleHeight, &C::SetTitleHeight).Default(27);
  P.Property("TitlerColor", &C::TitlerColor, &C::SetTitlerColor).Default(TColor(0xFFC446));
  P.Property("Color", &C::Color, &C::SetColor).Default(TColor(0xF2ECE1));
  P.Property("Options", &C::Options);
  P.Property("RoundWindow", &C::RoundWindow, &C::SetRoundWindow).Default(true);
  P.Property("FramWidth", &C::FramWidth, &C::SetFramWidth).Default(2);
  P.Property("FrameColor", &C::FrameColor, &C::SetFrameColor).Default(TColor(0));
  P.Property("FillStyle", &C::FillStyle, &C::SetFillStyle).Default(mfsBlur);
  P.Property("HitTestWidth", &C::HitTestWidth, &C::SetHitTestWidth).Default(5);
  P.Property("EraseBackGround", &C::EraseBackGround, &C::SetEraseBackGround).Default(false);
  P.Property("GradientHeight", &C::GradientHeight, &C::SetGradientHeight).Default(168);
  P.Property("CustomPicture", &C::CustomPicture, &C::SetCustomPicture);
  P.Property("Style", &C::Style, &C::SetStyle).Default(ssColor);
  P.Property("ActiveGradient", &C::ActiveGradient, &C::SetActiveGradient).Default(true);
  P.Property("Changed", &C::Changed);
  P.Property("ImageBorder", &C::ImageBorder, &C::SetImageBorder);
  P.Property("DoubleFrame", &C::DoubleFrame, &C::SetDoubleFrame).Default(true);
  P.Property("KeepTitlerColor", &C::KeepTitlerColor, &C::SetKeepTitlerColor).Default(false);
  P.Property("KeepFrameColor", &C::KeepFrameColor, &C::SetKeepFrameColor).Default(false);
  P.Property("ShadowEnabled", &C::ShadowEnabled, &C::SetShadowEnabled).Default(false);
  P.Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(TColor(0));
  P.Property("ShadowSize", &C::ShadowSize, &C::SetShadowSize).Default(20);
  P.Property("ShadowAlpha", &C::ShadowAlpha, &C::SetShadowAlpha).Default(uint8_t(150));
}

void RegisterYxSkinFormClasses() {
  RegisterClass(TYxSkinForm::StaticClass());
  RegisterClass(TYxSkinFormOptions::StaticClass());
}

// --- Setters -------------------------------------------------------------------------

void TYxSkinForm::SetTitlerColor(TColor Value) {
  // The title colour is also the non-client background colour.
  if (Value == FTitlerColor) return;
  FTitlerColor = Value;
  FNCBkColor = Value;
}

void TYxSkinForm::SetRoundWindow(bool Value) {
  if (Value == FRoundWindow) return;
  FRoundWindow = Value;
  FRgnChanged = true;
}

void TYxSkinForm::SetFramWidth(int Value) {
  // The comparison uses FOldFramWidth, because FFramWidth may read 0 while maximised. Negative
  // values are ignored. A width of 0 also switches FFlatFrame on, and nothing here switches it
  // back off.
  if (Value == FOldFramWidth || Value < 0) return;
  FOldFramWidth = Value;
  FFramWidth = FormMaximized() ? 0 : Value;
  if (Value == 0) FFlatFrame = true;
  // The region is rebuilt at the next WM_NCPAINT or SKM_NCPAINT, where CreateNewRegion reads this
  // flag.
  FRgnChanged = true;
}

void TYxSkinForm::SetFillStyle(TYxFillStyle Value) {
  // Has no equality check, so setting the same style still marks the picture for a rebuild.
  FFillStyle = Value;
  MarkPictureDirty();
}

void TYxSkinForm::SetCustomPicture(const TYxResID& Value) {
  if (Value == FCustomPicture) return;
  FCustomPicture = Value;
  PictureChanged();
}

void TYxSkinForm::SetStyle(TYxSkinStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  MarkPictureDirty();
}

void TYxSkinForm::SetImageBorder(TYxFormLayerBorder* Value) {
  if (Value == FImageBorder) return;
  // Moves the free notification to the new border, so Notification can clear FImageBorder when
  // that border is freed.
  if (FImageBorder) FImageBorder->RemoveFreeNotification(this);
  FImageBorder = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // Shows the border now only for a visible form at run time without a shadow; otherwise
  // CMShowingChanged or SkmFormShown shows it later. InitFrame comes first because it records the
  // form and chains its OnClose and OnShow only once per border.
  if (Designing() || !FDestForm || !FDestForm->Visible() || FShadowEnabled) return;
  Value->InitFrame(FDestForm);
  Value->CheckFormAlpha(false);
  Value->ShowWithForm(FNCCtrlList.get());
}

void TYxSkinForm::SetShadowEnabled(bool Value) {
  if (Value == FShadowEnabled) return;
  FShadowEnabled = Value;
  UpdateFormShadow(true);
}

void TYxSkinForm::PictureChanged() {
  // The picture is loaded again at the next background rebuild.
  MarkPictureDirty();
}

void TYxSkinForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // A freed border must not be touched by later messages.
  if (AComponent == FImageBorder) FImageBorder = nullptr;
}

// --- Small helpers ---------------------------------------------------------------------

bool TYxSkinForm::Designing() const { return ComponentState().Contains(csDesigning); }

HWND TYxSkinForm::FormHandle() const {
  // Returns 0 rather than reading Handle(), so callers never force the form's window into being;
  // they treat 0 as nothing to do.
  return FDestForm && FDestForm->HandleAllocated() ? FDestForm->Handle() : 0;
}

int TYxSkinForm::ScaledTitleHeight() { return FDestForm ? GetDPIScaledPixels(FDestForm, FTitleHeight) : FTitleHeight; }

int TYxSkinForm::ScaledGradientHeight() {
  return FDestForm ? GetDPIScaledPixels(FDestForm, FGradientHeight) : FGradientHeight;
}

bool TYxSkinForm::FormMaximized() const {
  HWND h = FormHandle();
  // IsZoomed and IsIconic read the real window state, not WindowState.
  return h ? IsZoomed(h) != 0 : false;
}

bool TYxSkinForm::FormMinimized() const {
  HWND h = FormHandle();
  return h ? IsIconic(h) != 0 : false;
}

bool TYxSkinForm::OpaqueBorderOwnsFrame() const {
  // Only the picture style lets an opaque border stand in for the form's frame.
  return FStyle == ssPicture && FImageBorder && !FImageBorder->Transparent();
}

// An opaque layered border draws the frame of the picture style: the form
// itself then has a flat, square frame of no width and no sizing bands. The
// published values stay what the designer set.
bool TYxSkinForm::EffectiveFlatFrame() const { return FFlatFrame || OpaqueBorderOwnsFrame(); }
int TYxSkinForm::EffectiveHitTestWidth() const { return OpaqueBorderOwnsFrame() ? 0 : FHitTestWidth; }
bool TYxSkinForm::EffectiveRoundWindow() const { return FRoundWindow && !OpaqueBorderOwnsFrame(); }

int TYxSkinForm::FrameWidthInForce() const {
  // For example, FramWidth 2 gives 2 normally and 0 while maximised or under an opaque picture
  // border.
  if (FormMaximized() || OpaqueBorderOwnsFrame()) return 0;
  return FOldFramWidth;
}

bool TYxSkinForm::IsSizeable() const {
  TFormBorderStyle bs = FDestForm->BorderStyle();
  return bs == bsSizeable || bs == bsSizeToolWin;
}

void TYxSkinForm::Default(TMessage& M) {
  // Messages are passed to the window procedure that was in place before the hook, when there is
  // one.
  if (FOldWindowProc) FOldWindowProc(M);
}

// --- Change notification ------------------------------------------------------------------

void TYxSkinForm::BeginChange() { ++FChangeCount; }

void TYxSkinForm::EndChange() {
  // Unbalanced EndChange calls are ignored. With Begin, Begin, End, End, DoChanged runs once, at
  // the second End.
  if (FChangeCount <= 0) return;
  if (--FChangeCount == 0) DoChanged();
}

void TYxSkinForm::Repaint() { DoChanged(); }
void TYxSkinForm::Invalidate() { DoChanged(); }

void TYxSkinForm::InvalidateNC() {
  if (FDestForm) FDestForm->Perform(SKM_NCPAINT, 0, 0);
}

void TYxSkinForm::RefreshSkin() {
  if (FDestForm) FDestForm->Perform(SKM_RESETBACKGROUND, 0, 0);
}

void TYxSkinForm::Restoring() { StartRestoring(); }

void TYxSkinForm::DoChanged() {
  // Skips in design, while a change batch is open, and on re-entry from its own repaint.
  if (Designing() || FChangeCount > 0 || FDoChanging) return;
  FDoChanging = true;
  // The Changed event fires after the repaint, and also when a step throws, because the scope
  // guard runs on both paths.
  TScopeExit done([this] {
    FDoChanging = false;
    if (Changed) Changed(this);
  });
  DrawNCRect();
  if (HWND h = FormHandle()) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE);
  // Every skinned control known to the global helper is repainted, not only the children of this
  // form.
  TList& all = TYxWinControlHelperObj()->Items;
  for (int i = 0; i < all.Count(); ++i) {
    auto* c = dynamic_cast<TYxSkinCustomControl*>(static_cast<TObject*>(all.Items(i)));
    if (!c) continue;
    c->InvalidateNC();
    c->Invalidate();
  }
}

// --- Title-bar controls ---------------------------------------------------------------------

void TYxSkinForm::SkmAddNCControl(TMessage& M) {
  // WParam carries the control pointer.
  auto* c = reinterpret_cast<TYxSkinNCCtrlBase*>(M.WParam);
  // The registration was posted: the control may have gone since.
  if (!c || !IsLiveNCControl(c)) return;
  // A repeated registration is not added twice, but it is still re-parented, re-hooked and
  // repainted.
  if (FNCCtrlList->IndexOf(c) < 0) FNCCtrlList->Add(c);
  c->SetParentObject(this);
  c->SetHooked(true);
  FDestForm->Perform(SKM_NCPAINT, 0, 0);
}

void TYxSkinForm::RemoveNCCtrl(TYxSkinNCCtrlBase* Ctrl) {
  // Removes only the first entry found, counting from the end, and also deletes the control. A
  // control that is not in the list is left alone.
  for (int i = FNCCtrlList->Count() - 1; i >= 0; --i) {
    if (FNCCtrlList->Items(i) != Ctrl) continue;
    FNCCtrlList->Delete(i);
    delete Ctrl;
    return;
  }
}

void TYxSkinForm::NCControlDestroyed(TYxSkinNCCtrlBase* Ctrl) {
  // Only drops the entry: the control is already being destroyed elsewhere.
  int i = FNCCtrlList->IndexOf(Ctrl);
  if (i >= 0) FNCCtrlList->Delete(i);
}

void TYxSkinForm::DoNCMOUSEMOVE(int X, int Y) {
  // A control may remove itself from its handler: walk a copy.
  std::vector<TYxSkinNCCtrlBase*> list;
  for (int i = 0; i < FNCCtrlList->Count(); ++i) list.push_back(static_cast<TYxSkinNCCtrlBase*>(FNCCtrlList->Items(i)));
  for (TYxSkinNCCtrlBase* c : list)
    if (FNCCtrlList->IndexOf(c) >= 0) c->NCMouseMove(TPoint(X, Y));
}

namespace {

// Lets pending work run (posted registrations, paints, timers) but leaves
// mouse and keyboard input queued: a button handler that pumped input would
// handle the button's own release - or a whole second click - before the
// press it is handling.
void ProcessPendingExceptInput() {
  // The ranges leave the non-client mouse messages, WM_NCMOUSEMOVE through WM_NCXBUTTONDBLCLK, in
  // the queue, and likewise the keyboard range and the client mouse range. Every other message is
  // dispatched.
  static const struct {
    UINT Min, Max;
  } ranges[] = {{0, WM_NCMOUSEMOVE - 1},
                {WM_NCXBUTTONDBLCLK + 1, WM_KEYFIRST - 1},
                {WM_KEYLAST + 1, WM_MOUSEFIRST - 1},
                {WM_MOUSELAST + 1, 0xFFFFFFFF}};
  MSG msg;
  // Each round dispatches at most one message and then starts again from the lowest range. The cap
  // of 10000 keeps a steady stream of posted messages from holding the click handler for ever.
  for (int guard = 0; guard < 10000; ++guard) {
    bool any = false;
    for (const auto& r : ranges)
      if (PeekMessage(&msg, 0, r.Min, r.Max, PM_REMOVE)) {
        any = true;
        if (msg.message == WM_QUIT) {
          // WM_QUIT is posted again so that the outer message loop still sees it and ends.
          PostQuitMessage(int(msg.wParam));
          return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        break;
      }
    if (!any) return;
  }
}

}  // namespace

bool TYxSkinForm::DoNCLButton(bool Down) {
  // FIgnoreNCHit is set by the hit test for the sizing bands, so a press there goes straight to
  // default resizing.
  if (FIgnoreNCHit) return false;
  for (int i = 0; i < FNCCtrlList->Count(); ++i) {
    ProcessPendingExceptInput();
    // The pump may have removed controls, so the bound is checked again before indexing.
    if (i >= FNCCtrlList->Count()) break;
    auto* c = static_cast<TYxSkinNCCtrlBase*>(FNCCtrlList->Items(i));
    // The first visible, hovered and clickable control gets the press or release. Returning true
    // makes the caller skip the default handling, so no caption drag starts.
    if (!c->Visible() || !c->CursorEnter() || !c->Clickable()) continue;
    if (Down)
      c->LMouseDown();
    else
      c->LMouseUp();
    if (FDestForm) FDestForm->SetActiveControl(nullptr);
    return true;
  }
  return false;
}

// --- Message handling ------------------------------------------------------------------------

void TYxSkinForm::NewWndProc(TMessage& M) {
  if (!FDestForm || Designing()) {
    Default(M);
    return;
  }
  switch (M.Msg) {
    case WM_SIZE: WMSize(M); return;
    case WM_PAINT: WMPaint(M); return;
    case WM_ERASEBKGND:
      // Always reports the background as erased. Unless FEraseBackGround is set, the background is
      // only painted in WM_PAINT.
      M.Result = 1;
      if (FEraseBackGround) DrawERASEBKGND(reinterpret_cast<HDC>(M.WParam));
      return;
    case WM_SETCURSOR:
      // Over the form itself with gHookedCursor set, the message is reported handled, so the
      // default procedure does not reset the cursor.
      if (HWND(M.WParam) == FormHandle() && gHookedCursor) {
        M.Result = 1;
        return;
      }
      Default(M);
      return;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(M); return;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(M); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(M); return;
    case WM_NCCALCSIZE:
      if (!WMNCCalcSize(M)) Default(M);
      return;
    case WM_NCHITTEST:
      if (!WMNCHitTest(M)) Default(M);
      return;
    case WM_NCPAINT:
      if (!FActive) {
        Default(M);
        return;
      }
      // The region is rebuilt first when flagged, then the skin draws the frame; the system never
      // paints its own frame while the skin is active.
      CreateNewRegion();
      DrawNCRect();
      M.Result = 1;
      return;
    case WM_NCACTIVATE:
      if (!FActive) {
        Default(M);
        return;
      }
      // Handled without the default procedure, so the system draws no active or inactive caption
      // of its own.
      M.Result = 1;
      return;
    case WM_NCMOUSEMOVE:
      // The default runs first; then the hover state of the title-bar controls follows the point.
      Default(M);
      DoNCMOUSEMOVE(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
      return;
    case WM_NCLBUTTONDOWN: WMNCLButtonDown(M); return;
    case WM_NCLBUTTONUP:
      // The hover state follows the point of the release itself.
      if (FActive) DoNCMOUSEMOVE(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
      if (!FActive || !DoNCLButton(false)) Default(M);
      return;
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDblClk(M); return;
    case WM_SYSCOMMAND: WMSysCommand(M); return;
    case WM_TIMER: WMTimer(M); return;
    case WM_ENTERSIZEMOVE:
      // While this flag is set, UpdateFormShadow stretches the existing shadow rather than
      // rebuilding it on each size step.
      FInSizeMove = true;
      Default(M);
      return;
    case WM_EXITSIZEMOVE:
      FInSizeMove = false;
      Default(M);
      // After the drag or resize ends, the shadow is rebuilt for the final size. Stretched or
      // 9-block pictures are rebuilt and painted once, at that final size.
      UpdateFormShadow(true);
      if (FStyle == ssPicture && (FFillStyle == mfsStretch || FFillStyle == mfs9Block)) {
        MarkPictureDirty();
        if (HWND h = FormHandle()) {
          InvalidateRect(h, nullptr, FALSE);
          SendMessage(h, WM_NCPAINT, 0, 0);
        }
      }
      return;
    case SKM_NCPAINT:
      // Nothing is drawn while minimised. An opaque border's top window is also told to repaint,
      // since it carries the title-bar controls of its side.
      if (!FormMinimized() && FActive) {
        CreateNewRegion();
        DrawNCRect();
      }
      if (FImageBorder && !FImageBorder->Transparent())
        if (TForm* top = FImageBorder->TopBorder()) top->Perform(SKM_NCPAINT, M.WParam, M.LParam);
      return;
    case SKM_RESETBACKGROUND:
      if (FStyle == ssColor)
        ResetBkColor();
      else
        ResetBkGraphic();
      DoChanged();
      return;
    case SKM_ADDNCCONTROL: SkmAddNCControl(M); return;
    case SKM_REMOVENCCONTROL: {
      // Only controls still in the list are removed, and RemoveNCCtrl deletes them.
      auto* c = reinterpret_cast<TYxSkinNCCtrlBase*>(M.WParam);
      if (c && FNCCtrlList->IndexOf(c) >= 0) RemoveNCCtrl(c);
      return;
    }
    case SKM_FORMSHOWN: SkmFormShown(); return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // A lone Alt key is reported handled, so it does not reach the form's dialog-key handling.
      if (M.WParam == VK_MENU) {
        M.Result = 1;
        return;
      }
      Default(M);
      return;
    case CM_VISIBLECHANGED:
      Default(M);
      // The border is taken down while the form is invisible and brought back when it shows again.
      if (FImageBorder) {
        if (FDestForm->Visible())
          FImageBorder->Restoring();
        else
          FImageBorder->Minimizing();
      }
      return;
    case CM_SHOWINGCHANGED: CMShowingChanged(M); return;
    case WM_DWMCOMPOSITIONCHANGED:
      Default(M);
      UpdateFormShadow(true);
      return;
    default: Default(M); return;
  }
}

void TYxSkinForm::WMSize(TMessage& M) {
  // The default runs first so the form's new size is already known. The timer id is reused, so a
  // run of WM_SIZE messages gives one frame repaint 50 ms after the last of them.
  Default(M);
  FRgnChanged = true;
  if (HWND h = FormHandle()) SetTimer(h, YxTimerFramePaint, 50, nullptr);
  if (FImageBorder) FImageBorder->SetBoundsWithForm();
  // Stretched and 9-block backgrounds depend on the size, so they are repainted at once.
  if (FStyle == ssPicture && (FFillStyle == mfsStretch || FFillStyle == mfs9Block)) DoChanged();
}

void TYxSkinForm::WMPaint(TMessage& M) {
  HWND h = FormHandle();
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  PAINTSTRUCT ps{};
  bool begun = false;
  // A DC passed in WParam is painted as it is. Otherwise BeginPaint is called, and the scope guard
  // pairs it with EndPaint.
  if (!dc && h) {
    dc = BeginPaint(h, &ps);
    begun = true;
  }
  TScopeExit end([&] {
    if (begun) EndPaint(h, &ps);
  });
  if (dc) DrawClient(dc);
  M.Result = 1;
}

bool TYxSkinForm::WMNCCalcSize(TMessage& M) {
  if (!FActive || FDestForm->BorderStyle() == bsNone) return false;
  // A nonzero WParam means the first rectangle of NCCALCSIZE_PARAMS; zero means a plain RECT.
  TRect* r = M.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0] : reinterpret_cast<TRect*>(M.LParam);
  if (!r) return false;
  int f = FrameWidthInForce();
  FFramWidth = f;
  // For example, a 400 x 300 window at (0, 0) with frame 2 and title 27 gets the client rectangle
  // (2, 27)-(398, 298). The clamps below keep a tiny window from getting an inverted rectangle.
  r->Left += f;
  r->Top += ScaledTitleHeight();
  r->Right -= f;
  r->Bottom -= f;
  if (r->Right < r->Left) r->Right = r->Left;
  if (r->Bottom < r->Top) r->Bottom = r->Top;
  M.Result = 0;
  return true;
}

bool TYxSkinForm::WMNCHitTest(TMessage& M) {
  if (!FActive || FDestForm->BorderStyle() == bsNone) return false;
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  TRect wr;
  // The point is made relative to the window's top-left. A child form goes through its parent's
  // client coordinates; a top-level form uses its window rectangle.
  if (FDestForm->Parent()) {
    p = FDestForm->Parent()->ScreenToClient(p);
    p.X -= FDestForm->Left();
    p.Y -= FDestForm->Top();
  } else if (GetWindowRect(FormHandle(), &wr)) {
    p.X -= wr.Left;
    p.Y -= wr.Top;
  }
  int w = FDestForm->Width(), h = FDestForm->Height(), b = EffectiveHitTestWidth();
  auto in = [&](int l, int t, int r, int bt) { return p.X >= l && p.X < r && p.Y >= t && p.Y < bt; };
  LRESULT code = HTNOWHERE;
  bool found = false;
  // The bands do not overlap, and the first match wins. With w 400, h 300 and b 5: (2, 2) gives
  // HTTOPLEFT, (200, 2) gives HTTOP, and (398, 150) gives HTRIGHT.
  if (b > 0 && !FormMaximized() && IsSizeable()) {
    const struct {
      int L, T, R, B;
      LRESULT Code;
    } bands[] = {
        {0, 0, b, b, HTTOPLEFT},         {b, 0, w - b, b, HTTOP},          {w - b, 0, w, b, HTTOPRIGHT},
        {w - b, b, w, h - b, HTRIGHT},   {w - b, h - b, w, h, HTBOTTOMRIGHT}, {b, h - b, w - b, h, HTBOTTOM},
        {0, h - b, b, h, HTBOTTOMLEFT},  {0, b, b, h - b, HTLEFT},
    };
    for (const auto& band : bands)
      if (in(band.L, band.T, band.R, band.B)) {
        code = band.Code;
        found = true;
        break;
      }
  }
  if (!found) {
    // The caption spans the full width of the title height, frame columns included. With f 2 and t
    // 27: (200, 10) gives HTCAPTION, (200, 150) gives HTCLIENT, and (1, 150) gives HTNOWHERE.
    int t = ScaledTitleHeight(), f = FrameWidthInForce();
    if (in(0, 0, w, t))
      code = HTCAPTION;
    else if (in(f, t, w - f, h - f))
      code = HTCLIENT;
    else
      code = HTNOWHERE;
  }
  // HTLEFT through HTBOTTOMRIGHT are exactly the eight sizing codes.
  FIgnoreNCHit = code >= HTLEFT && code <= HTBOTTOMRIGHT;
  M.Result = code;
  return true;
}

void TYxSkinForm::WMGetMinMaxInfo(TMessage& M) {
  auto* mmi = reinterpret_cast<MINMAXINFO*>(M.LParam);
  HWND h = FormHandle();
  if (mmi && h && FActive && FDestForm->BorderStyle() != bsNone) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR mon = MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST);
    if (mon && GetMonitorInfo(mon, &mi)) {
      bool primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
      // The recorded maximise position is taken again whenever the form moves between the primary
      // monitor and another one.
      if (primary != FFormOldMonitorIsPrimary) {
        FFormOldMonitorIsPrimary = primary;
        FFixedMinMaxInfo = false;
      }
      if (!FFixedMinMaxInfo) {
        FFixedMinMaxInfo = true;
        // The offset is recorded as the negative of the recorded position, so in the branch below
        // the two always add up to 0. For example, a system position of (-8, -8) gives an offset
        // of (8, 8), and the result is just the work-area corner.
        FOldPtMaxPosition = mmi->ptMaxPosition;
        FMinMainInfoOffset_x = -mmi->ptMaxPosition.X;
        FMinMainInfoOffset_y = -mmi->ptMaxPosition.Y;
      }
      // The maximise position is relative to the monitor the window
      // maximises on: its work area's corner there keeps a taskbar on any
      // monitor uncovered.
      TPoint workOrigin(mi.rcWork.Left - mi.rcMonitor.Left, mi.rcWork.Top - mi.rcMonitor.Top);
      int ww = mi.rcWork.Width(), wh = mi.rcWork.Height();
      if (FOldWSMaximized) {
        mmi->ptMaxPosition = workOrigin;
        mmi->ptMaxSize = TPoint(ww, wh - 1);
      } else {
        mmi->ptMaxPosition = TPoint(FOldPtMaxPosition.X + FMinMainInfoOffset_x + workOrigin.X,
                                    FOldPtMaxPosition.Y + FMinMainInfoOffset_y + workOrigin.Y);
        mmi->ptMaxSize = TPoint(ww, wh);
      }
    }
    TSizeConstraints* c = FDestForm->Constraints();
    int minH = c->MinHeight();
    // With no constraints set, the minimum height is the title height plus 30 for a flat frame, or
    // plus 6 otherwise; for example 27 + 6 = 33. The minimum width is 120.
    if (minH == 0) minH = ScaledTitleHeight() + (FFlatFrame ? 30 : 6);
    int minW = c->MinWidth() ? c->MinWidth() : 120;
    mmi->ptMinTrackSize = TPoint(minW, minH);
    if (c->MaxWidth()) mmi->ptMaxTrackSize.X = c->MaxWidth();
    if (c->MaxHeight()) mmi->ptMaxTrackSize.Y = c->MaxHeight();
    M.Result = 0;
  }
  // The default procedure receives the adjusted structure.
  Default(M);
}

void TYxSkinForm::WMWindowPosChanging(TMessage& M) {
  auto* wp = reinterpret_cast<WINDOWPOS*>(M.LParam);
  if (wp) {
    UINT fl = wp->flags;
    TApplication* app = Application();
    bool isMain = app->MainForm() == FDestForm;
    const UINT minimiseNew = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS;
    const UINT minimiseOld = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
    // A minimise is recognised from the flag set of the move: either all the new-style flags
    // together, or, for the main form only, a hide that changes nothing else.
    if ((fl & minimiseNew) == minimiseNew || ((fl & minimiseOld) == minimiseOld && isMain)) {
      if (FDestForm->Visible()) StartMinimizing();
    } else if (!isMain && FImageBorder) {
      if (fl & SWP_HIDEWINDOW)
        FImageBorder->Minimizing();
      else if ((fl & SWP_SHOWWINDOW) && !FormMinimized())
        FImageBorder->Restoring();
    }
    // Moves the border to the position the form is about to take, so the two travel together.
    if (FImageBorder && !(fl & (SWP_NOMOVE | SWP_HIDEWINDOW)) && !FormMaximized() && !FormMinimized())
      FImageBorder->MoveWithForm(wp->x, wp->y);
  }
  Default(M);
}

void TYxSkinForm::WMWindowPosChanged(TMessage& M) {
  if (FormMaximized()) {
    FFramWidth = 0;
    if (FImageBorder) FImageBorder->Minimizing();
  } else if (FormMinimized()) {
    if (FImageBorder) FImageBorder->Minimizing();
  } else {
    // Maximised or minimised, the border goes down. Otherwise the frame width in force is restored
    // and the border follows the window's actual position.
    FFramWidth = FrameWidthInForce();
    TRect wr;
    if (FImageBorder && GetWindowRect(FormHandle(), &wr)) FImageBorder->MoveWithForm(wr.Left, wr.Top);
  }
  Default(M);
  // Not final, so rebuilds of the shadow during a quick run of moves are throttled.
  UpdateFormShadow(false);
}

void TYxSkinForm::WMNCLButtonDown(TMessage& M) {
  WPARAM hit = M.WParam;
  // For a caption or sizing press, the system-wide full-window-drag setting is changed for the
  // modal loop the default procedure runs; the scope guard puts the saved value back afterwards.
  bool override = FOptions->DragFullWindows() != wkSystem &&
                  (hit == HTCAPTION || (hit >= WPARAM(HTLEFT) && hit <= WPARAM(HTBOTTOMRIGHT)));
  BOOL oldFull = TRUE;
  if (override) {
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &oldFull, 0);
    SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FOptions->DragFullWindows() == wkActive ? 1 : 0, nullptr, 0);
  }
  TScopeExit restore([&] {
    if (override) SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, UINT(oldFull), nullptr, 0);
  });
  // The hover state follows the point of the press itself (input may come
  // without a move to where the button went down).
  if (FActive) DoNCMOUSEMOVE(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  // The default runs only when no title-bar control took the press. Once it returns, after a drag,
  // the border is moved to the final window rectangle.
  if (!FActive || !DoNCLButton(true)) Default(M);
  if (FImageBorder && FDestForm) {
    TRect wr;
    if (GetWindowRect(FormHandle(), &wr)) FImageBorder->MoveWithForm(wr.Left, wr.Top);
  }
}

void TYxSkinForm::WMNCLButtonDblClk(TMessage& M) {
  for (int i = 0; i < FNCCtrlList->Count(); ++i) {
    auto* c = static_cast<TYxSkinNCCtrlBase*>(FNCCtrlList->Items(i));
    // A hovered, visible, non-decoration control takes the double click. The default procedure is
    // never called for this message.
    if (c->Visible() && c->CursorEnter() && !c->IsDecoration()) return;
  }
  TFormBorderStyle bs = FDestForm->BorderStyle();
  if (!FOldHasMaximize || (bs != bsSizeable && bs != bsSingle)) return;
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  TRect wr;
  HWND h = FormHandle();
  if (!h || !GetWindowRect(h, &wr)) return;
  p.X -= wr.Left;
  p.Y -= wr.Top;
  // Only a point inside the title height, measured from the window's top, toggles the state.
  if (p.X < 0 || p.Y < 0 || p.X >= FDestForm->Width() || p.Y >= ScaledTitleHeight()) return;
  SendMessage(h, WM_SYSCOMMAND, (GetWindowLong(h, GWL_STYLE) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void TYxSkinForm::WMSysCommand(TMessage& M) {
  // The low four bits of a system command are reserved by the system, so they are masked off
  // before comparing.
  switch (UINT(M.WParam & 0xFFF0)) {
    case SC_MINIMIZE:
      Default(M);
      StartMinimizing();
      return;
    case SC_MAXIMIZE:
      // Set before the default so the frame is already 0 while the maximise runs; ReAlign then
      // takes the border down for the maximised form.
      FFramWidth = 0;
      Default(M);
      if (FImageBorder) FImageBorder->ReAlign();
      return;
    case SC_RESTORE:
      Default(M);
      RestoreAfterMinimise();
      return;
    default: Default(M); return;
  }
}

void TYxSkinForm::RestoreAfterMinimise() {
  // The frame comes back only when there is a published width and the form is no longer minimised.
  if (FOldFramWidth != 0 && !FormMinimized()) FFramWidth = FrameWidthInForce();
  if (FBlockUIFlash && (FFormState & YxFormMinimizing)) {
    // A saved alpha of 0 becomes 255, so that putting the saved alpha back cannot leave the form
    // invisible. The form is masked, and the posted SKM_FORMSHOWN repaints it and puts the saved
    // alpha back when FFixedStartFlash is set.
    if (FOldAlphaBlend.Value == 0) FOldAlphaBlend.Value = 255;
    FDestForm->SetAlphaBlend(true);
    FDestForm->SetAlphaBlendValue(0);
    if (HWND h = FormHandle()) PostMessage(h, SKM_FORMSHOWN, 0, 0);
  }
  StartRestoring();
  if (FImageBorder) {
    // ReAlign brings the border back unless the form is maximised; then the border is placed at
    // the form's position.
    FImageBorder->ReAlign();
    FImageBorder->MoveWithForm(FDestForm->Left(), FDestForm->Top());
  }
}

void TYxSkinForm::WMTimer(TMessage& M) {
  HWND h = FormHandle();
  switch (M.WParam) {
    case YxTimerFramePaint:
      // Every timer here is one-shot and is killed at its first tick.
      KillTimer(h, M.WParam);
      SendMessage(h, WM_NCPAINT, 0, 0);
      return;
    case YxTimerShadow:
      KillTimer(h, M.WParam);
      UpdateFormShadow(true);
      return;
    case YxTimerBorderCheck:
      KillTimer(h, M.WParam);
      // Started 500 ms after a show: a form that came up minimised gets its border taken down.
      if (FImageBorder && FormMinimized()) FImageBorder->Minimizing();
      return;
    default: Default(M); return;
  }
}

// --- Showing, minimising, restoring -----------------------------------------------------------

void TYxSkinForm::SaveAlpha() {
  // SaveAlpha, Mask and PutBackAlpha work as a set: the form's own alpha is kept, the form is made
  // fully transparent, and the kept alpha is put back later.
  FOldAlphaBlend.Enabled = FDestForm->AlphaBlend();
  FOldAlphaBlend.Value = FDestForm->AlphaBlendValue();
}

void TYxSkinForm::Mask() {
  FDestForm->SetAlphaBlend(true);
  FDestForm->SetAlphaBlendValue(0);
}

void TYxSkinForm::PutBackAlpha() {
  FDestForm->SetAlphaBlend(FOldAlphaBlend.Enabled);
  FDestForm->SetAlphaBlendValue(FOldAlphaBlend.Value);
}

void TYxSkinForm::CMShowingChanged(TMessage& M) {
  if (!FDestForm->Visible()) {
    // FWasHidden makes the next show mask the form again.
    FWasHidden = true;
    Default(M);
    if (FImageBorder) FImageBorder->Hide();
    return;
  }
  TApplication* app = Application();
  HWND h = FormHandle();
  if (h) {
    LONG ex = GetWindowLong(h, GWL_EXSTYLE);
    // A non-main form with MinimizeToTaskbar gets its own taskbar button and no parent window.
    // HideInTaskbar turns the form into a tool window without that button.
    if (FOptions->MinimizeToTaskbar() && app->MainForm() && app->MainForm() != FDestForm) {
      SetWindowLong(h, GWL_EXSTYLE, ex | WS_EX_APPWINDOW);
      FDestForm->SetParentWindow(0);
    }
    if (FOptions->HideInTaskbar() && app->MainForm()) {
      ex = GetWindowLong(h, GWL_EXSTYLE);
      SetWindowLong(h, GWL_EXSTYLE, (ex & ~LONG(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    }
    LONG st = GetWindowLong(h, GWL_STYLE);
    if (st & WS_SYSMENU) SetWindowLong(h, GWL_STYLE, st & ~LONG(WS_SYSMENU));
  }
  // With a shadow enabled, the border is not shown here.
  if (FImageBorder && !FShadowEnabled) {
    FImageBorder->InitFrame(FDestForm);
    FImageBorder->Show();
  }
  // Backgrounds are rebuilt before the window actually shows.
  if (FStyle == ssColor)
    ResetBkColor();
  else
    ResetBkGraphic();
  // The form is masked at its first show and after every hide, so it appears only once
  // SKM_FORMSHOWN has painted it.
  if (!FFixedStartFlash || FWasHidden) {
    FFixedStartFlash = true;
    FWasHidden = false;
    SaveAlpha();
    Mask();
    FMasking = true;
    if (FImageBorder && h) SetTimer(h, YxTimerBorderCheck, 500, nullptr);
  }
  Default(M);
  // Posted after the default show, so it runs after the paints already queued.
  if (FDestForm->Visible() && (h = FormHandle())) PostMessage(h, SKM_FORMSHOWN, 0, 0);
  // Once the form designed as maximised really is maximised, WMGetMinMaxInfo goes back to its
  // normal path.
  if (FOldWSMaximized && FDestForm->WindowState() == wsMaximized) {
    FOldWSMaximized = false;
    FFramWidth = 0;
  }
}

void TYxSkinForm::SkmFormShown() {
  HWND h = FormHandle();
  if (!h) return;
  // Pending paints are done while the form is still masked.
  UpdateWindow(h);
  if (FImageBorder && !FShadowEnabled) {
    FImageBorder->CheckFormAlpha(false);
    FImageBorder->ShowWithForm(FNCCtrlList.get());
  }
  if (FFixedStartFlash) {
    // The form is painted once at full alpha before its own alpha is put back.
    FDestForm->SetAlphaBlendValue(255);
    UpdateWindow(h);
    PutBackAlpha();
    FMasking = false;
  }
  UpdateFormShadow(true);
  // A maximised form is made one pixel taller, so a resize, and with it WMSize, runs.
  if (FormMaximized()) FDestForm->SetHeight(FDestForm->Height() + 1);
}

void TYxSkinForm::StartMinimizing() {
  // Pending messages are processed before the state changes.
  Application()->ProcessMessages();
  bool already = (FFormState & YxFormMinimizing) != 0;
  FFormState = (FFormState & ~uint32_t(0x300)) | YxFormMinimizing;
  // A second notice of the same minimise must not save the mask as the
  // form's own alpha.
  if (FBlockUIFlash && !FMasking && !already) {
    SaveAlpha();
    Mask();
  }
  // The border goes down for every minimise notice, repeated ones included.
  if (FImageBorder) FImageBorder->Minimizing();
}

void TYxSkinForm::StartRestoring() {
  // Repeated restore notices return here while the restoring flag is set.
  if (FFormState & YxFormRestoring) return;
  Application()->ProcessMessages();
  FFormState = (FFormState & ~uint32_t(YxFormMinimizing)) | YxFormRestoring;
  if (FBlockUIFlash && !FMasking) {
    // As in RestoreAfterMinimise, a saved alpha of 0 is raised to 255; the alpha is put back only
    // when no show masking is in progress.
    if (FOldAlphaBlend.Value == 0) FOldAlphaBlend.Value = 255;
    PutBackAlpha();
  }
  // Focus is moved only to a form whose window exists, is visible and enabled, and that can take
  // focus.
  if (FDestForm->CanFocus() && FDestForm->HandleAllocated() && IsWindowVisible(FDestForm->Handle()) &&
      IsWindowEnabled(FDestForm->Handle()))
    SetFocus(FDestForm->Handle());
  if (FImageBorder) FImageBorder->Restoring();
}

bool TYxSkinForm::MainWindowHook(TMessage& M) {
  if (!FDestForm) return false;
  // Returning false lets the application go on handling the message. A flag set of exactly
  // no-size, no-move and no-activate on the application window is taken as a restore.
  if (M.Msg == WM_WINDOWPOSCHANGING) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(M.LParam);
    if (wp && wp->flags == (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE)) StartRestoring();
    return false;
  }
  if (M.Msg != WM_SYSCOMMAND || !FActive) return false;
  TApplication* app = Application();
  // Only handled when the application window, not the main form, owns the taskbar button.
  if (app->MainFormOnTaskBar()) return false;
  switch (UINT(M.WParam & 0xFFF0)) {
    case SC_MINIMIZE:
      if (!IsIconic(app->Handle()) && app->MainForm() && app->MainForm()->Visible()) {
        app->Minimize();
        StartMinimizing();
      }
      return false;
    case SC_RESTORE:
      if (!app->MainForm()) return false;
      app->Restore();
      StartRestoring();
      if (FImageBorder) {
        FImageBorder->ReAlign();
        FImageBorder->MoveWithForm(FDestForm->Left(), FDestForm->Top());
      }
      // Returning true stops the application's own restore handling, since the restore has already
      // been done here.
      return true;
    default: return false;
  }
}

// --- Window region ------------------------------------------------------------------------------

void TYxSkinForm::CreateNewRegion() {
  // Runs only when flagged, and never re-entrantly. Alignment is disabled meanwhile, so the
  // messages that SetWindowRgn causes do not lay the children out again.
  if (Designing() || FRgnChanging || !FRgnChanged) return;
  HWND h = FormHandle();
  if (!h) return;
  FRgnChanging = true;
  FDestForm->DisableAlign();
  TScopeExit done([this] {
    FDestForm->EnableAlign();
    FRgnChanging = false;
  });
  FRgnChanged = false;
  int w = FDestForm->Width(), ht = FDestForm->Height();
  HRGN rgn;
  if (!EffectiveRoundWindow() || FormMaximized()) {
    // The region reaches one pixel beyond the window on the right and bottom. For example, a 400 x
    // 300 window gives (0, 0)-(401, 301).
    rgn = CreateRectRgn(0, 0, w + 1, ht + 1);
  } else if (FrameWidthInForce() > 1 || EffectiveFlatFrame()) {
    rgn = CreateRoundRectRgn(0, 0, w + 1, ht + 1, 4, 4);
  } else {
    // A thin, non-flat frame keeps square bottom corners: the last 10 rows, (0, 290)-(401, 301)
    // for 400 x 300, are added to the rounded region.
    rgn = CreateRoundRectRgn(0, 0, w + 1, ht + 1, 4, 4);
    HRGN bottom = CreateRectRgn(0, ht - 10, w + 1, ht + 1);
    CombineRgn(rgn, rgn, bottom, RGN_OR);
    DeleteObject(bottom);
  }
  // After SetWindowRgn the system owns the region, so it is not deleted here.
  SetWindowRgn(h, rgn, TRUE);
  LONG st = GetWindowLong(h, GWL_STYLE);
  // Only the bare border bits go: a window with a whole caption keeps it,
  // so the window system still treats it as a captioned top-level window.
  if ((st & WS_CAPTION) != WS_CAPTION && (st & (WS_BORDER | WS_DLGFRAME)))
    SetWindowLong(h, GWL_STYLE, st & ~LONG(WS_BORDER | WS_DLGFRAME));
}

// --- Shadow -----------------------------------------------------------------------------------

void TYxSkinForm::BuildShadowMask(TBitmap32& Mask, int W, int H) {
  if (FRoundWindow) {
    // The mask's shape follows the published RoundWindow, with the same corner size as the window
    // region; a square mask is filled fully opaque.
    BuildRoundRectMask(Mask, W, H, 4);
  } else {
    Mask.SetSize(W, H);
    Mask.Clear(0xFF000000);
  }
}

void TYxSkinForm::UpdateFormShadow(bool AFinal) {
  if (Designing()) return;
  // Without composition a translucent shadow would show as a dark block.
  BOOL composed = TRUE;
  DwmIsCompositionEnabled(&composed);
  // Without composition enabled, or with the shadow switched off, or while the form is hidden,
  // minimised or maximised, the shadow is hidden.
  if (!FShadowEnabled || !composed) {
    if (FShadow) FShadow->Hide();
    return;
  }
  HWND h = FormHandle();
  if (!h || !IsWindowVisible(h) || IsIconic(h) || IsZoomed(h)) {
    if (FShadow) FShadow->Hide();
    return;
  }
  TRect wr;
  if (!GetWindowRect(h, &wr)) return;
  int w = wr.Width(), ht = wr.Height();
  if (w <= 0 || ht <= 0) return;
  // When a shadow is built the image border is hidden, because the two are not shown together.
  if (FImageBorder) FImageBorder->Hide();
  if (!FShadow) FShadow = std::make_unique<TYxFormShadow>();
  bool sizeChanged = w != FShadowLastW || ht != FShadowLastH;
  // During a drag or resize, a size change only stretches the existing shadow; the real rebuild
  // comes at WM_EXITSIZEMOVE.
  if (FInSizeMove && sizeChanged) {
    FShadow->StretchTo(wr.Left, wr.Top, w, ht);
    return;
  }
  auto copySettings = [&] {
    FShadow->SetColor(Color32(FShadowColor) | 0xFF000000);
    FShadow->SetSize(FShadowSize);
    FShadow->SetAlpha(FShadowAlpha);
  };
  // While the form is masked, the shadow is built for a new size but not shown; with an unchanged
  // size nothing is done.
  if (FDestForm->AlphaBlend() && FDestForm->AlphaBlendValue() == 0) {
    if (!sizeChanged) return;
    FShadowLastW = w;
    FShadowLastH = ht;
    FShadowLastBuild = uint32_t(GetTickCount64());
    copySettings();
    TBitmap32 mask;
    BuildShadowMask(mask, w, ht);
    FShadow->Prebuild(h, w, ht, &mask);
    return;
  }
  // Same size: an existing, visible shadow is only moved; otherwise it is shown at the form.
  if (!sizeChanged) {
    if (FShadow->Handle() && IsWindowVisible(FShadow->Handle()))
      FShadow->Reposition(wr.Left, wr.Top);
    else
      FShadow->ShowAt(wr.Left, wr.Top);
    return;
  }
  uint32_t now = uint32_t(GetTickCount64());
  // A non-final rebuild within 50 ms of the last one is put off to a 60 ms timer, whose tick calls
  // the final path. For example, a build at 1000 and a change at 1030 sets the timer, and the
  // rebuild runs at about 1090.
  if (!AFinal && FShadowLastBuild != 0 && now - FShadowLastBuild < 50) {
    SetTimer(h, YxTimerShadow, 60, nullptr);
    return;
  }
  // A final rebuild cancels any rebuild still pending on the timer.
  KillTimer(h, YxTimerShadow);
  FShadowLastW = w;
  FShadowLastH = ht;
  FShadowLastBuild = now;
  copySettings();
  TBitmap32 mask;
  BuildShadowMask(mask, w, ht);
  FShadow->Update(h, wr.Left, wr.Top, w, ht, &mask);
}

}  // namespace yx
