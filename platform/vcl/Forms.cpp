// Forms, the application and the screen.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/text/Fonts.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image32.h"
#include "platform/vcl/Menus.h"

namespace yx {

namespace {

// Both are created lazily by Application() and Screen() and torn down by DoneApplication.
TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;

// --- hidden helper windows -----------------------------------------------------------

std::unordered_map<HWND, std::function<void(TMessage&)>>& UtilMethods() {
  // Heap-allocated and never freed, so the map stays usable for windows that are torn down during
  // static destruction.
  static auto* m = new std::unordered_map<HWND, std::function<void(TMessage&)>>();
  return *m;
}

// Looks up the method registered for the window. A window with no entry, for example one that gets
// messages inside CreateWindowEx before AllocateHWnd stores its method, goes to DefWindowProc.
LRESULT UtilWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto& m = UtilMethods();
  auto it = m.find(Wnd);
  if (it == m.end() || !it->second) return DefWindowProc(Wnd, Msg, WParam, LParam);
  TMessage msg{Msg, WParam, LParam, 0};
  auto method = it->second;  // the method may deallocate its window
  try {
    method(msg);
  } catch (...) {
    if (gApplication)
      gApplication->HandleException(nullptr, std::current_exception());
    else
      HandleDispatchException(std::current_exception());
  }
  // The result is 0 unless the method set it.
  return msg.Result;
}

void RegisterUtilClass() {
  WNDCLASS wc;
  // The class is registered once per process; a successful GetClassInfo means it is already there.
  if (GetClassInfo(0, u"TPUtilWindow", &wc)) return;
  wc = WNDCLASS();
  wc.lpfnWndProc = UtilWndProc;
  wc.lpszClassName = u"TPUtilWindow";
  RegisterClass(&wc);
}

}  // namespace

HWND AllocateHWnd(std::function<void(TMessage&)> Method) {
  RegisterUtilClass();
  // Parented to HWND_MESSAGE, so this is a message-only window that is never shown.
  HWND h = CreateWindowEx(0, u"TPUtilWindow", u"", 0, 0, 0, 0, 0, HWND(HWND_MESSAGE), 0, 0, nullptr);
  if (h) UtilMethods()[h] = std::move(Method);
  return h;
}

void DeallocateHWnd(HWND Wnd) {
  // The map entry is erased before destroying, so messages sent during DestroyWindow fall to
  // DefWindowProc instead of the method.
  UtilMethods().erase(Wnd);
  DestroyWindow(Wnd);
}

TApplication* Application() {
  // The first call creates the application with no owner.
  if (!gApplication) gApplication = new TApplication(nullptr);
  return gApplication;
}

// Unlike Application(), this never creates one and may return null.
TApplication* ExistingApplication() { return gApplication; }

TScreen* Screen() {
  if (!gScreen) gScreen = new TScreen(nullptr);
  return gScreen;
}

void DoneApplication() {
  TApplication* a = gApplication;
  gApplication = nullptr;
  if (a) {
    // Forms see a live application while they go.
    gApplication = a;
    // The application is marked as going before its owned forms are freed. gApplication stays set
    // through DestroyComponents so the form destructors still reach FormDestroyed.
    a->Destroying();
    a->DestroyComponents();
    // Cleared before delete, so messages reaching the application window procedure during the
    // destructor fall to DefWindowProc.
    gApplication = nullptr;
    delete a;
  }
  // The screen goes last, after the forms that remove themselves from it.
  delete gScreen;
  gScreen = nullptr;
}

// --- TCustomForm ------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // Forms start hidden at 320x240 and register with the screen, creating it if needed.
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FWidth = 320;
  FHeight = 240;
  FColor = clBtnFace;
  Screen()->AddForm(this);
}

// OnDestroy runs first, while the owned components still exist; an exception from it goes to the
// application handler rather than out of the destructor.
TCustomForm::~TCustomForm() {
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      Application()->HandleException(this, std::current_exception());
    }
  }
  // Owned components may still talk to the form while they go.
  Destroying();
  DestroyComponents();
  // The globals are tested directly rather than through Screen() and Application(), so a form
  // destroyed after DoneApplication does not create them again.
  if (gScreen) gScreen->RemoveForm(this);
  if (gApplication) gApplication->FormDestroyed(this);
  // The window goes last, after the owned components are destroyed.
  if (FHandle) DestroyHandle();
}

void TCustomForm::Publish(TPublisher<TCustomForm>& P) {
  P.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  P.Property("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
  P.Property("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue).Default(255);
  P.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  P.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
  P.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
  P.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  P.Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  P.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDefaultPosOnly);
  P.Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
  P.Property("TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor).Default(false);
  P.Property("TransparentColorValue", &TCustomForm::TransparentColorValue, &TCustomForm::SetTransparentColorValue)
      .Default(0);
  P.Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false);
  P.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
  P.Property("OnActivate", &TCustomForm::OnActivate);
  P.Property("OnClose", &TCustomForm::OnClose);
  P.Property("OnCloseQuery", &TCustomForm::OnCloseQuery);
  P.Property("OnCreate", &TCustomForm::OnCreate);
  P.Property("OnDeactivate", &TCustomForm::OnDeactivate);
  P.Property("OnDestroy", &TCustomForm::OnDestroy);
  P.Property("OnHide", &TCustomForm::OnHide);
  P.Property("OnPaint", &TCustomForm::OnPaint);
  P.Property("OnShow", &TCustomForm::OnShow);
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Owned components without a parent (non-visual ones) are listed only when this form is the root
  // being streamed; the inherited call then adds the visual children.
  if (Root == this || Root == nullptr) {
    for (int i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (!c->HasParent()) Proc(c);
    }
  }
  inherited::GetChildren(Proc, Root ? Root : this);
}

void TCustomForm::CreateParams(TCreateParams& P) {
  inherited::CreateParams(P);
  // The style is assigned, not combined, so whatever the base class set is replaced.
  P.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  P.ExStyle = 0;
  switch (FBorderStyle) {
    case bsNone: P.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: P.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: P.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      P.Style |= WS_POPUP | WS_CAPTION;
      P.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) P.Style |= WS_SYSMENU;
    // Minimise and maximise boxes apply only to bsSingle and bsSizeable; a bsDialog form with
    // biMinimize gets the system menu alone.
    if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
      if (FBorderIcons.Contains(biMinimize)) P.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) P.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) P.ExStyle |= WS_EX_TOOLWINDOW;
  if (FFormStyle == fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
  if (!FEnabled) P.Style |= WS_DISABLED;
  TApplication* app = Application();
  // Owner window: an explicit parent window first; otherwise the application window when the main
  // form is not on the taskbar; otherwise the main form if it has a handle. The main form itself,
  // or any form while the main form has no handle, gets none.
  if (FParentWindow)
    P.WndParent = FParentWindow;
  else if (!app->MainFormOnTaskBar())
    P.WndParent = app->Handle();
  else if (app->MainForm() && app->MainForm() != this && app->MainForm()->HandleAllocated())
    P.WndParent = app->MainForm()->GetHandleNoCreate();
  else
    P.WndParent = 0;
  P.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  // Layering belongs to the window handle, so it is set again each time the window is created.
  ApplyLayered();
}

void TCustomForm::ApplyLayered() {
  // Without a handle the setters only store the values, and CreateWnd applies them later.
  if (!FHandle) return;
  DWORD ex = DWORD(GetWindowLongPtr(FHandle, GWL_EXSTYLE));
  // For example, AlphaBlend on with value 128 and TransparentColor off sets WS_EX_LAYERED with
  // LWA_ALPHA only, so the colour key passed is not used.
  bool layered = FAlphaBlend || FTransparentColor;
  if (layered) {
    SetWindowLongPtr(FHandle, GWL_EXSTYLE, LONG_PTR(ex | WS_EX_LAYERED));
    DWORD flags = (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(FHandle, COLORREF(ColorToRGB(FTransparentColorValue)), FAlphaBlendValue, flags);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongPtr(FHandle, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_LAYERED));
  }
}

void TCustomForm::SetAlphaBlend(bool V) {
  FAlphaBlend = V;
  ApplyLayered();
}
void TCustomForm::SetAlphaBlendValue(BYTE V) {
  FAlphaBlendValue = V;
  ApplyLayered();
}
void TCustomForm::SetTransparentColor(bool V) {
  FTransparentColor = V;
  ApplyLayered();
}
void TCustomForm::SetTransparentColorValue(TColor V) {
  FTransparentColorValue = V;
  ApplyLayered();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle V) {
  if (V == FBorderStyle) return;
  FBorderStyle = V;
  // Border style and icons are creation styles, so the window is rebuilt to apply them.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons V) {
  if (V == FBorderIcons) return;
  FBorderIcons = V;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle V) {
  if (V == FFormStyle) return;
  FFormStyle = V;
  // Stay-on-top changes in place through the z-order; CreateParams sets WS_EX_TOPMOST for handles
  // created later.
  if (FHandle)
    SetWindowPos(FHandle, V == fsStayOnTop ? HWND(HWND_TOPMOST) : HWND(HWND_NOTOPMOST), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const {
  // With a handle, the live window state wins over FWindowState, which is not updated when the
  // user minimises or maximises.
  if (FHandle) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState V) {
  FWindowState = V;
  // While the window is hidden the state is only stored; CMShowingChanged picks the show command
  // from it.
  if (FHandle && IsWindowVisible(FHandle))
    ShowWindow(FHandle, V == wsMinimized ? SW_MINIMIZE : V == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Reflects the real window, not FVisible.
bool TCustomForm::Showing() const { return FHandle && IsWindowVisible(FHandle); }

void TCustomForm::Loaded() {
  inherited::Loaded();
  // A streamed ActiveControl that is not inside this form is dropped rather than kept.
  if (FActiveControl && !ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::UpdateShowing() {
  // csDestroyingHandle keeps a form whose handle is being destroyed from being shown again.
  bool show = FVisible && !ControlState.Contains(csDestroyingHandle);
  if (show && !FHandle) {
    // Returns right after creating the handle; FShowing is not changed on this path.
    CreateHandle();
    return;
  }
  if (!FHandle || show == FShowing) return;
  FShowing = show;
  // Windowed children update their showing state before the form handles CM_SHOWINGCHANGED.
  for (TControl* k : FControls)
    if (k->IsWindowed()) static_cast<TWinControl*>(k)->UpdateShowing();
  Perform(CM_SHOWINGCHANGED, 0, 0);
}

// Example: a work area of 0,0,1920,1040 and a 320x240 form at poScreenCenter gives left 800 and
// top 400.
void TCustomForm::PlaceByPosition() {
  TRect work = Screen()->WorkAreaRect();
  int l = FLeft, t = FTop;
  TCustomForm* ref = nullptr;
  if (FPosition == poMainFormCenter) ref = Application()->MainForm();
  if (FPosition == poOwnerFormCenter) ref = dynamic_cast<TCustomForm*>(Owner());
  // A form cannot centre on itself; it falls back to centring in the work area.
  if (ref == this) ref = nullptr;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      l = work.Left + (work.Width() - FWidth) / 2;
      t = work.Top + (work.Height() - FHeight) / 2;
      break;
    case poMainFormCenter:
    case poOwnerFormCenter:
      if (ref) {
        l = ref->Left() + (ref->Width() - FWidth) / 2;
        t = ref->Top() + (ref->Height() - FHeight) / 2;
      } else {
        l = work.Left + (work.Width() - FWidth) / 2;
        t = work.Top + (work.Height() - FHeight) / 2;
      }
      break;
    // Every other Position keeps the left and top already set.
    default: return;
  }
  SetBounds(l, t, FWidth, FHeight);
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (!FHandle) return;
  if (FShowing) {
    DoShow();
    // Placement by Position happens only on the first show, so later shows keep where the form was
    // moved.
    if (!FCreated) {
      FCreated = true;
      PlaceByPosition();
    }
    // A window shown without activation stays so.
    if (IsWindowVisible(FHandle)) return;
    int cmd = FWindowState == wsMaximized ? SW_SHOWMAXIMIZED : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                                                           : SW_SHOWNORMAL;
    ShowWindow(FHandle, cmd);
  } else {
    DoHide();
    // DoHide runs even if the window is already hidden.
    if (IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_HIDE);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  // Besides showing, brings the window to the front and restores it if minimised.
  if (FHandle) {
    if (IsIconic(FHandle)) ShowWindow(FHandle, SW_RESTORE);
    SetWindowPos(FHandle, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

void TCustomForm::Hide() { SetVisible(false); }

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TCustomForm::Close() {
  // While modal, Close only sets the result; the ShowModal loop then asks CloseQuery and OnClose.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  // The main form defaults to caFree and other forms to caHide; OnClose through DoClose may change
  // it.
  if (Application()->MainForm() == this) action = caFree;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the run through Terminate. It is hidden unless the action is
  // caFree, and it is not released here in either case.
  if (Application()->MainForm() == this) {
    Application()->Terminate();
    if (action != caFree) Hide();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

int TCustomForm::ShowModal() {
  // A form that is already visible, disabled or modal cannot be shown modally.
  if (FVisible || !FEnabled || FModal) throw EInvalidOperation(u"Cannot make a visible window modal");
  // A window holding the mouse capture is told to cancel its mode first.
  if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FModal = true;
  FModalResult = mrNone;
  // Every other window of ours waits.
  std::vector<HWND> disabled;
  // Disables each visible, enabled window the enumeration yields other than this form's handle;
  // the list remembers them so exactly those are enabled again.
  EnumWindowsFn([&](HWND h) {
    if (IsWindowVisible(h) && IsWindowEnabled(h) && h != FHandle) {
      disabled.push_back(h);
      EnableWindow(h, FALSE);
    }
    return true;
  });
  TApplication* app = Application();
  // A failure gives the other windows back and hides the form too, but
  // stops being modal before it hides (a normal end hides first).
  TScopeExit restoreOnThrow([&] {
    for (HWND h : disabled) EnableWindow(h, TRUE);
    FModal = false;
    Hide();
  });
  try {
    Show();
    // Runs one message at a time. Termination forces mrCancel, and any result then has to pass
    // CloseQuery and OnClose, either of which can reset it to mrNone and keep the loop going.
    while (FModalResult == mrNone) {
      app->HandleMessage();
      if (app->Terminated()) FModalResult = mrCancel;
      if (FModalResult != mrNone) {
        // Closing asks the form as Close does.
        if (!CloseQuery()) {
          FModalResult = mrNone;
          continue;
        }
        TCloseAction action = caHide;
        DoClose(action);
        // For example, a button setting mrOk while OnClose answers caNone leaves the form open
        // with mrNone.
        if (action == caNone) FModalResult = mrNone;
      }
    }
  } catch (const EWaitStarved&) {
    // Nothing can arrive any more (a headless desktop): the dialog is cancelled.
    if (FModalResult == mrNone) FModalResult = mrCancel;
  }
  // On the normal path the guard is dismissed so the cleanup below runs only once.
  restoreOnThrow.Dismiss();
  for (HWND h : disabled) EnableWindow(h, TRUE);
  Hide();
  FModal = false;
  // Typically a button's result such as mrOk, or mrCancel from Close, termination or a starved
  // wait.
  return FModalResult;
}

void TCustomForm::Release() {
  // With a handle, deletion is put off through a posted CM_RELEASE so the message being handled
  // finishes first; without one the form is deleted at once.
  if (FHandle)
    PostMessage(FHandle, CM_RELEASE, 0, 0);
  else
    delete this;
}

// After this nothing may touch the form's members.
void TCustomForm::CMRelease(TMessage&) { delete this; }

TCanvas* TCustomForm::Canvas() {
  // The canvas is created on first use.
  if (!FCanvas) FCanvas = MakeControlCanvas(this);
  return FCanvas.get();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC) {
  PaintOnCanvas(Canvas(), DC, [this] { Paint(); });
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  // The control must be inside this form and must not be the form itself.
  if (Control && (!ContainsControl(Control) || Control == this))
    throw EInvalidOperation(u"Invalid active control");
  // Unless TControl::CancelModeSentFor says otherwise, the current active control is sent
  // CM_CANCELMODE with the new control as sender.
  if (!ComponentState().Contains(csLoading) && !TControl::CancelModeSentFor(Control)) SendCancelMode(Control);
  FActiveControl = Control;
  // Focus moves only when the form is active and not loading; otherwise the control is only
  // recorded.
  if (Control && FActive && !ComponentState().Contains(csLoading)) FocusControl(Control);
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, LPARAM(Sender));
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = FActive;
  // The control about to lose the focus drops whatever mode it is in.
  if (Control != FActiveControl && !TControl::CancelModeSentFor(Control)) SendCancelMode(Control);
  FActiveControl = Control;
  if (FHandle && IsWindowVisible(FHandle) && Control && Control->CanFocus()) {
    // The form is activated only if it was not active already.
    if (!wasActive && GetActiveWindow() != FHandle) SetActiveWindow(FHandle);
    ::yx::SetFocus(Control->Handle());
  }
}

void TCustomForm::SetWindowFocus() {
  if (!FHandle || IsIconic(FHandle)) return;
  HWND target = FHandle;
  // Falls back to the form's own handle when the active control cannot take the focus.
  if (FActiveControl && FActiveControl->CanFocus()) target = FActiveControl->Handle();
  if (GetFocus() != target) ::yx::SetFocus(target);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  // Focusing the same control again sends nothing.
  if (Control == FFocusedControl) return true;
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  // Focusing the form itself leaves FActiveControl as it was.
  if (Control != this) FActiveControl = Control;
  // CM_EXIT up from the old control to the common ancestor, CM_ENTER down
  // to the new one.
  std::vector<TWinControl*> oldChain, newChain;
  for (TWinControl* c = old; c && c != this; c = c->Parent()) oldChain.push_back(c);
  for (TWinControl* c = Control; c && c != this; c = c->Parent()) newChain.push_back(c);
  // Common ancestors are trimmed. For example, moving from edit A in panel P to edit B in P gives
  // the chains [A,P] and [B,P]; P is popped from both, A gets CM_EXIT and B gets CM_ENTER.
  while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
    oldChain.pop_back();
    newChain.pop_back();
  }
  for (TWinControl* c : oldChain) c->Perform(CM_EXIT, 0, 0);
  // Walked in reverse so outer containers are entered before inner ones.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  // Scrolling containers with AutoScroll bring the control that took the
  // focus into view, innermost first.
  if (Control && Control != this)
    for (TWinControl* p = Control->Parent(); p; p = p->Parent())
      if (auto* s = dynamic_cast<TScrollingWinControl*>(p); s && s->AutoScroll()) s->ScrollInView(Control);
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  // When the control is being removed, a focused control inside it hands the focus record to the
  // removed control's parent.
  if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
  // Cleared through SetActiveControl so that cancel mode still goes out.
  if (Control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

void TCustomForm::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_ACTIVATE: WMActivate(M); break;
    case WM_CLOSE: WMClose(M); break;
    case WM_DESTROY: WMDestroy(M); break;
    case CM_DIALOGKEY: CMDialogKey(M); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(M); break;
    case CM_RELEASE: CMRelease(M); break;
    case CM_ACTIVATE: CMActivate(M); break;
    case CM_DEACTIVATE: CMDeactivate(M); break;
    case WM_SYSCOMMAND: WMSysCommand(M); break;
    case WM_SETFOCUS:
      // Focus on the form itself goes on to its active control.
      DefaultHandler(M);
      // Otherwise the form records itself as the focused control.
      if (FActiveControl && FActiveControl->CanFocus() && FActiveControl != this)
        ::yx::SetFocus(FActiveControl->Handle());
      else
        SetFocusedControl(this);
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TCustomForm::WMActivate(TMessage& M) {
  // Only WA_INACTIVE in the low word counts as inactive; both kinds of activation count as active.
  bool active = LOWORD(M.WParam) != WA_INACTIVE;
  // Repeated activation messages are ignored.
  if (active == FActive) return;
  FActive = active;
  if (active) {
    // The focus is placed before OnActivate runs through CM_ACTIVATE.
    SetWindowFocus();
    Perform(CM_ACTIVATE, 0, 0);
  } else {
    Perform(CM_DEACTIVATE, 0, 0);
  }
}

void TCustomForm::WMSysCommand(TMessage& M) {
  // With the application window on the taskbar, minimising the main form
  // minimises the application: the application window hears of it (and
  // whoever hooks it), and it hides the forms.
  TApplication* app = Application();
  // The mask drops the low four bits of the command before comparing, and the forwarded result
  // becomes this message's result.
  if ((M.WParam & 0xFFF0) == SC_MINIMIZE && app->MainForm() == this && !app->MainFormOnTaskBar()) {
    M.Result = SendMessage(app->Handle(), WM_SYSCOMMAND, M.WParam, M.LParam);
    return;
  }
  DefaultHandler(M);
}

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

// WM_CLOSE does not destroy the window here; Close decides what happens.
void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMDestroy(TMessage& M) {
  // Cleared so focus logic no longer treats a destroyed window as active.
  FActive = false;
  DefaultHandler(M);
}

void TCustomForm::CMDialogKey(TMessage& M) {
  WORD key = WORD(M.WParam);
  // GetKeyState is negative while the key is down.
  bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  if (!alt && !ctrl) {
    switch (key) {
      case VK_TAB:
        // Tab moves forward unless Shift is down.
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        M.Result = 1;
        return;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl) {
          // Arrows move among the active control's siblings, forward for Right and Down, back for
          // Left and Up; the key is consumed even if no next control is found.
          TWinControl* p = FActiveControl->Parent() ? FActiveControl->Parent() : this;
          if (TWinControl* n = p->FindNextControl(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false, true))
            n->SetFocus();
          M.Result = 1;
        }
        // Without an active control the arrow is neither consumed nor passed on.
        return;
      default: break;
    }
  }
  // Enter, Escape and accelerators: the controls decide (default and
  // cancel buttons answer them).
  inherited::Dispatch(M);
}

void TDataModule::Publish(TPublisher<TDataModule>& P) {
  P.Property("OldCreateOrder", &TDataModule::OldCreateOrder).NoDefault();
  P.Property("OnCreate", &TDataModule::OnCreate);
  P.Property("OnDestroy", &TDataModule::OnDestroy);
}

void TDataModule::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Each design value is streamed as an integer under its name and written only when nonzero. V is
  // captured by reference, so the reader and writer work on the member itself.
  auto def = [Filer](const char* Name, int& V) {
    Filer->DefineProperty(
        Name, [&V](TReader& R) { V = R.ReadInteger(); }, [&V](TWriter& W) { W.WriteInteger(V); }, V != 0);
  };
  def("Height", DesignSize.Y);
  def("HorizontalOffset", DesignOffset.X);
  def("VerticalOffset", DesignOffset.Y);
  def("Width", DesignSize.X);
  def("PixelsPerInch", DesignPPI);
}

// --- TApplication ---------------------------------------------------------------------

// --- THintWindow -------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  // Hints use the info colours and the screen's hint font.
  FColor = clInfoBk;
  FVisible = false;
  Font()->Assign(Screen()->HintFont());
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& P) {
  inherited::CreateParams(P);
  P.Style = WS_POPUP | WS_BORDER;
  // WS_EX_NOACTIVATE keeps the hint from taking the focus when shown.
  P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  P.WndParent = 0;
  P.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect r(0, 0, MaxWidth, 0);
  // DT_CALCRECT only measures: it sets the right and bottom of r for the text wrapped to MaxWidth.
  c->DrawText(AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Room for the border and a margin.
  return TRect(0, 0, r.Right + 8, r.Bottom + 4);
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  // Keep it on the monitor.
  TRect work = Screen()->WorkAreaRect();
  // Each shift moves the whole rect and keeps its size. For example, with the work area's right at
  // 1920 a rect from 1850 to 2000 moves left by 80 to 1770..1920. The left and top checks come
  // last, so a hint larger than the work area lines up on its left and top edges.
  if (Rect.Right > work.Right) OffsetRect(Rect, work.Right - Rect.Right, 0);
  if (Rect.Bottom > work.Bottom) OffsetRect(Rect, 0, work.Bottom - Rect.Bottom);
  if (Rect.Left < work.Left) OffsetRect(Rect, work.Left - Rect.Left, 0);
  if (Rect.Top < work.Top) OffsetRect(Rect, 0, work.Top - Rect.Top);
  SetBoundsRect(Rect);
  // Shown topmost at the rect without activation.
  SetWindowPos(Handle(), HWND(HWND_TOPMOST), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FShown = true;
  Invalidate();
}

// Only hides the window; the handle remains for the next hint.
void THintWindow::ReleaseHandle() {
  FShown = false;
  if (HandleAllocated()) ShowWindow(GetHandleNoCreate(), SW_HIDE);
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(r);
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  // Text is inset 3 pixels across and 1 down, inside the 8x4 extra that CalcHintRect adds.
  TRect t(r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1);
  c->DrawText(FText, t, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// --- TApplication -------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  FTitle = u"Application";
  FHintWindowClass = THintWindow::StaticClass();
}

void TApplication::SetHintWindowClass(TClass V) {
  CancelHint();
  FHintWindow.reset();
  // A null class, or one not derived from THintWindow, falls back to THintWindow; the old window
  // is dropped so the next hint builds one of the new class.
  FHintWindowClass = V && V->InheritsFrom(THintWindow::StaticClass()) ? V : THintWindow::StaticClass();
}

TApplication::~TApplication() {
  // Hint timers are thread timers with no window.
  if (FHintTimer) KillTimer(0, FHintTimer);
  FHintWindow.reset();
  if (FHandle) {
    HWND h = FHandle;
    FHandle = 0;
    DestroyWindow(h);
  }
}

void TApplication::Initialize() {
  // Runs only once per application.
  if (FInitialized) return;
  FInitialized = true;
  // Form files create these by name.
  RegisterMenuClasses();
  RegisterActionClasses();
  RegisterClasses({TForm::StaticClass(), TDataModule::StaticClass(), TTimer::StaticClass(),
                   TPanel::StaticClass(), TPaintBox32::StaticClass(), TScrollBox::StaticClass()});
}

LRESULT TApplication::CALLBACK_AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TApplication* app = gApplication;
  if (app) {
    TMessage m{Msg, WParam, LParam, 0};
    // Hooks are tried newest first, and the first that returns true ends handling with its Result.
    auto hooks = app->FWindowHooks;  // a hook may unhook itself
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
      if (it->second && it->second(m)) return m.Result;
    if (Msg == WM_SYSCOMMAND) {
      switch (WParam & 0xFFF0) {
        // Minimise and restore on the application window go to Minimize and Restore instead of
        // default handling.
        case SC_MINIMIZE: app->Minimize(); return 0;
        case SC_RESTORE: app->Restore(); return 0;
        default: break;
      }
    }
    if (Msg == WM_CLOSE) {
      // Closing the application window closes the main form instead, and the window itself stays.
      if (app->FMainForm) app->FMainForm->Close();
      return 0;
    }
  }
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

HWND TApplication::Handle() {
  if (!FHandle) {
    WNDCLASS wc;
    // The class is registered only once.
    if (!GetClassInfo(0, u"TApplication", &wc)) {
      wc = WNDCLASS();
      wc.lpfnWndProc = CALLBACK_AppWndProc;
      wc.lpszClassName = u"TApplication";
      RegisterClass(&wc);
    }
    // Created hidden with zero size and no parent, with FTitle as its text.
    FHandle = CreateWindowEx(0, u"TApplication", FTitle.c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, 0, 0, 0,
                             nullptr);
  }
  return FHandle;
}

// Duplicate Ids are allowed; hooking twice with one Id needs two unhooks.
void TApplication::HookMainWindow(const TWindowHook& Hook, const void* Id) { FWindowHooks.emplace_back(Id, Hook); }

void TApplication::UnhookMainWindow(const void* Id) {
  // Only the first hook with a matching Id is removed.
  for (auto it = FWindowHooks.begin(); it != FWindowHooks.end(); ++it)
    if (it->first == Id) {
      FWindowHooks.erase(it);
      return;
    }
}

void TApplication::Minimize() {
  if (FMainFormOnTaskBar) {
    // The main form minimises as if its minimise button was pressed, so
    // that what hooks its window hears the command.
    if (FMainForm && FMainForm->HandleAllocated() && !IsIconic(FMainForm->GetHandleNoCreate()))
      SendMessage(FMainForm->GetHandleNoCreate(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else {
    // The application window minimises; the main form hides first, the
    // other forms (owned by the application window) go with it.
    if (IsIconic(Handle())) return;
    // SWP_HIDEWINDOW hides the main form's window without changing its Visible property, which
    // Restore tests to show it again.
    if (FMainForm && FMainForm->HandleAllocated() && IsWindowVisible(FMainForm->GetHandleNoCreate()))
      SetWindowPos(FMainForm->GetHandleNoCreate(), 0, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ShowWindow(Handle(), SW_MINIMIZE);
  }
  // In taskbar mode this runs even if the main form was already minimised; the other path returns
  // early in that case.
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  if (FMainFormOnTaskBar) {
    if (FMainForm && FMainForm->HandleAllocated() && IsIconic(FMainForm->GetHandleNoCreate()))
      SendMessage(FMainForm->GetHandleNoCreate(), WM_SYSCOMMAND, SC_RESTORE, 0);
  } else {
    if (!IsIconic(Handle())) return;
    // Brought to the top without moving, sizing or activating: the pattern
    // that tells hooks of the application window a restore is starting.
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    // Out of the minimised state; the forms it hid come back with it.
    ShowWindow(Handle(), SW_RESTORE);
    if (FMainForm && FMainForm->HandleAllocated() && FMainForm->Visible())
      ShowWindow(FMainForm->GetHandleNoCreate(), SW_SHOW);
  }
  // As with Minimize, taskbar mode fires OnRestore even when nothing was restored.
  if (OnRestore) OnRestore(this);
}

void TApplication::FormCreated(TComponent* Form) {
  // The application takes ownership unless it already owns the form.
  if (Form->Owner() != this) InsertComponent(Form);
  if (auto* f = dynamic_cast<TCustomForm*>(Form)) {
    // The first form created becomes the main form.
    if (!FMainForm) FMainForm = f;
    if (f->OnCreate) f->OnCreate(f);
  } else if (auto* d = dynamic_cast<TDataModule*>(Form)) {
    if (d->OnCreate) d->OnCreate(d);
  }
}

void TApplication::CreateFormOfClass(TClass Class, TComponent** Reference) {
  // Constructed with the application as owner, so FormCreated does not insert it again.
  TObject* o = Class && Class->Construct ? Class->Construct(this) : nullptr;
  auto* c = dynamic_cast<TComponent*>(o);
  if (!c) {
    // An object that is not a component is deleted before the error.
    delete o;
    throw EInvalidOperation(Format(u"Cannot create a form of class {}", {Utf8ToUtf16(Class ? Class->Name : "?")}));
  }
  if (Reference) *Reference = c;
  FormCreated(c);
}

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (FMainForm == Form) FMainForm = nullptr;
  ControlDestroyed(Form);
}

void TApplication::Run() {
  // The main form is shown if still hidden.
  if (FMainForm && FMainForm->Visible() == false) FMainForm->Show();
  try {
    while (!FTerminated) HandleMessage();
  } catch (const EWaitStarved&) {
    // Nothing can arrive any more: the run ends.
  }
}

void TApplication::Terminate() {
  // Only posts WM_QUIT; FTerminated is set when ProcessMessage takes it, so calls made before that
  // each post again.
  if (FTerminated) return;
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(&Msg, 0, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT ends the run and is not dispatched.
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) {
    try {
      OnMessage(Msg, handled);
    } catch (...) {
      HandleException(this, std::current_exception());
    }
  }
  // IsHintMsg returns false in every case, so after it may cancel the hint each message not
  // handled by OnMessage is dispatched.
  if (!handled && !IsHintMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
  return true;
}

bool TApplication::IsHintMsg(const MSG& Msg) {
  UINT m = Msg.message;
  // Keys, button presses and activation cancel a hint that is showing.
  if (FHintShowing && ((m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN ||
                       m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN || m == WM_ACTIVATE))
    CancelHint();
  return false;
}

void TApplication::ProcessMessages() {
  MSG m;
  // Drains the queue without idling or waiting.
  while (ProcessMessage(m)) {
  }
}

void TApplication::Idle(const MSG&) {
  bool done = true;
  if (OnIdle) {
    try {
      OnIdle(this, done);
    } catch (...) {
      HandleException(this, std::current_exception());
    }
  }
  // OnIdle and the action update have separate handlers so one failing does not skip the other.
  try {
    UpdateActionsOnIdle();
  } catch (...) {
    HandleException(this, std::current_exception());
  }
}

void TApplication::HandleMessage() {
  MSG m;
  // Idle runs only when the queue is empty, then WaitMessage blocks until the next message.
  if (!ProcessMessage(m)) {
    Idle(m);
    WaitMessage();
  }
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr E) {
  // If OnException throws, that new exception is shown instead of the original.
  if (OnException) {
    try {
      OnException(Sender, E);
      return;
    } catch (...) {
      E = std::current_exception();
    }
  }
  ShowException(E);
}

void TApplication::ShowException(std::exception_ptr E) {
  try {
    std::rethrow_exception(E);
  } catch (const std::exception& e) {
    // Exceptions are reported only on stderr.
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception\n");
  }
}

String TApplication::ExeName() const {
  char buf[4096];
  // One byte is kept for the terminator; a longer path comes back cut to the buffer size.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return String();
  buf[n] = 0;
  return Utf8ToUtf16(buf);
}

void TApplication::SetHint(const String& V) {
  // OnHint fires only when the text changes.
  if (V == FHint) return;
  FHint = V;
  if (OnHint) OnHint(this);
}

// ---- mouse control and hints

namespace {
bool EffectiveShowHint(TControl* C) {
  for (TControl* c = C; c; c = c->Parent()) {
    // Climbs while controls inherit ShowHint; the first one that does not, or the top one,
    // decides. For example, a button inheriting from a form with ShowHint off gets false.
    if (!c->ParentShowHint() || !c->Parent()) return c->ShowHint();
  }
  return false;
}

String ShortHint(const String& H) {
  size_t bar = H.find(u'|');
  // For "Save|Saves the file" the short hint is "Save" and the long hint "Saves the file"; without
  // a bar both are the whole text.
  return bar == String::npos ? H : H.substr(0, bar);
}
String LongHint(const String& H) {
  size_t bar = H.find(u'|');
  return bar == String::npos ? H : H.substr(bar + 1);
}
}  // namespace

void TApplication::NoteMouseMessage(TControl* Control, TMessage& M) {
  if (M.Msg == WM_MOUSEMOVE) {
    UpdateMouseControl(Control);
  } else if (M.Msg == WM_LBUTTONDOWN || M.Msg == WM_RBUTTONDOWN || M.Msg == WM_MBUTTONDOWN) {
    CancelHint();
  }
}

void TApplication::NoteMouseLeftWindow(TWinControl* Control) {
  if (!FMouseControl) return;
  // Acts only when the mouse leaves the mouse control's own window or its parent's.
  if (FMouseControl != Control && FMouseControl->Parent() != Control) return;
  TPoint p;
  GetCursorPos(&p);
  // Finds which control is under the cursor now.
  TControl* now = FindDragTarget(p, true);
  if (now == FMouseControl) return;
  UpdateMouseControl(now);
}

void TApplication::ControlDestroyed(TControl* Control) {
  if (FMouseControl == Control) FMouseControl = nullptr;
  if (FHintControl == Control) CancelHint();
}

void TApplication::UpdateMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* old = FMouseControl;
  FMouseControl = Control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // FMouseControl is checked again because the CM_MOUSELEAVE handler may have changed it.
  if (Control && FMouseControl == Control) Control->Perform(CM_MOUSEENTER, 0, 0);
  // Hints follow the control under the mouse.
  if (FHintShowing || FHintTimer) CancelHint();
  // A pending hint is timed by FHintPause, at least 1 ms; kind 1 means a show is pending.
  if (Control && FShowHint && EffectiveShowHint(Control) && !Control->Hint().empty()) {
    SetHint(LongHint(Control->Hint()));
    FHintControl = Control;
    FHintTimerKind = 1;
    FHintTimer = SetTimer(0, 0, UINT(std::max(FHintPause, 1)), CALLBACK_HintTimer);
  } else if (Control) {
    // A control without a showable hint still sets the application hint to its long hint, which
    // may be empty.
    SetHint(LongHint(Control->Hint()));
  }
}

// The timer arguments are ignored; only the application's timer kind matters.
void TApplication::CALLBACK_HintTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (gApplication) gApplication->HintTimerExpired();
}

void TApplication::HintTimerExpired() {
  if (FHintTimer) KillTimer(0, FHintTimer);
  FHintTimer = 0;
  // Kind 1 shows the hint at the cursor; any other kind, such as the hide timer's 2, cancels it.
  if (FHintTimerKind == 1) {
    TPoint p;
    GetCursorPos(&p);
    ActivateHint(p);
  } else {
    CancelHint();
  }
}

void TApplication::ActivateHint(TPoint CursorPos) {
  TControl* c = FHintControl ? FHintControl : FMouseControl;
  // Prefers the control the pending hint was for, otherwise the control under the mouse.
  if (!c || c->Hint().empty()) return;
  FHintControl = c;
  // Let the control have its say first.
  if (c->Perform(CM_HINTSHOW, 0, 0) != 0) return;
  String text = ShortHint(c->Hint());
  FHintShowing = true;
  if (OnShowHintWindow) {
    // A rough rect for the handler: 8 plus 7 pixels per character wide, 20 tall, 20 below the
    // cursor. For example, 10 characters at (100,100) give 100,120,178,140.
    TRect r(CursorPos.X, CursorPos.Y + 20, CursorPos.X + 8 + 7 * int(text.size()), CursorPos.Y + 40);
    OnShowHintWindow(text, c, r);
  } else {
    if (!FHintWindow) {
      TObject* o = FHintWindowClass && FHintWindowClass->Construct ? FHintWindowClass->Construct(nullptr) : nullptr;
      auto* hw = dynamic_cast<THintWindow*>(o);
      if (!hw) {
        delete o;
        hw = new THintWindow(nullptr);
      }
      FHintWindow.reset(hw);
    }
    // Wraps the text at a third of the screen width.
    TRect r = FHintWindow->CalcHintRect(Screen()->Width() / 3, text, nullptr);
    // Below the pointer, clear of the cursor.
    OffsetRect(r, CursorPos.X, CursorPos.Y + 20);
    FHintWindow->ActivateHint(r, text);
  }
  FHintTimerKind = 2;
  // The hide timer, at least 1 ms, cancels the hint when it fires.
  FHintTimer = SetTimer(0, 0, UINT(std::max(FHintHidePause, 1)), CALLBACK_HintTimer);
}

void TApplication::CancelHint() {
  if (FHintTimer) KillTimer(0, FHintTimer);
  FHintTimer = 0;
  FHintTimerKind = 0;
  if (FHintShowing) {
    FHintShowing = false;
    if (OnShowHintWindow)
      OnShowHintWindow(String(), FHintControl, TRect());
    else if (FHintWindow)
      FHintWindow->ReleaseHandle();
  }
  FHintControl = nullptr;
}

// --- TScreen ----------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

void TScreen::AddForm(TCustomForm* F) { FForms.push_back(F); }

// Removes every occurrence of the form.
void TScreen::RemoveForm(TCustomForm* F) { FForms.erase(std::remove(FForms.begin(), FForms.end(), F), FForms.end()); }

TCustomForm* TScreen::ActiveForm() const {
  HWND a = GetActiveWindow();
  for (TCustomForm* f : FForms)
    if (f->HandleAllocated() && f->GetHandleNoCreate() == a) return f;
  return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* f = ActiveForm();
  return f ? f->ActiveControl() : nullptr;
}

TRect TScreen::WorkAreaRect() const {
  TRect r;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TRect TScreen::MonitorBounds(int Index) const {
  MONITORINFO mi;
  // Passes Index + 1 as the monitor handle, so index 0 asks for handle 1; a failed lookup gives an
  // empty rect.
  if (!GetMonitorInfo(HMONITOR(Index + 1), &mi)) return TRect();
  return mi.rcMonitor;
}

void TScreen::SetCursor(TCursor V) {
  if (V == FCursor) return;
  FCursor = V;
  ::yx::SetCursor(Cursors(V));
}

HCURSOR TScreen::Cursors(TCursor Index) const {
  // Custom entries take precedence over the built-in mapping.
  for (auto& p : FCursorMap)
    if (p.first == Index) return p.second;
  switch (Index) {
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS:
    case crVSplit: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE:
    case crHSplit: return IDC_SIZEWE;
    case crUpArrow: return IDC_UPARROW;
    case crHourGlass:
    case crSQLWait: return IDC_WAIT;
    case crNo:
    case crNoDrop: return IDC_NO;
    case crAppStart: return IDC_APPSTARTING;
    case crHelp: return IDC_HELP;
    case crHandPoint: return IDC_HAND;
    case crSizeAll: return IDC_SIZEALL;
    case crCross: return IDC_CROSS;
    // Any other index gives the arrow.
    default: return IDC_ARROW;
  }
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
  for (auto& p : FCursorMap)
    if (p.first == Index) {
      p.second = Handle;
      return;
    }
  // A new index is appended; an existing one has its handle replaced.
  FCursorMap.emplace_back(Index, Handle);
}

namespace {
std::unique_ptr<TFont>& MakeFont(std::unique_ptr<TFont>& F, const char16_t* Name, int Size) {
  // Built on first use with the given name and size; later calls return the same font.
  if (!F) {
    F = std::make_unique<TFont>();
    F->SetName(Name);
    F->SetSize(Size);
  }
  return F;
}
}  // namespace

TFont* TScreen::HintFont() const { return MakeFont(FHintFont, u"Tahoma", 8).get(); }
TFont* TScreen::MenuFont() const { return MakeFont(FMenuFont, u"Segoe UI", 9).get(); }
TFont* TScreen::IconFont() const { return MakeFont(FIconFont, u"Segoe UI", 9).get(); }

const std::vector<String>& TScreen::Fonts() const {
  // Enumerated once and cached; an empty result is enumerated again on the next call.
  if (FFonts.empty()) FFonts = ListFontFamilies();
  return FFonts;
}

}  // namespace yx
