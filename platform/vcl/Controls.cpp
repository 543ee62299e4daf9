// Controls: the message path, geometry and alignment, notifications, mouse
// and keyboard handling, windows created on demand, painting of windowless
// children.
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"

namespace yx {

namespace {

// Allocated once and never deleted, so lookups from window messages still work after static
// objects have been destroyed. Entries are added when a window is bound to its control and erased
// on WM_NCDESTROY or when the control destroys the window.
std::unordered_map<HWND, TWinControl*>& HandleMap() {
  static auto* m = new std::unordered_map<HWND, TWinControl*>();
  return *m;
}

// The control whose window is being created: its first messages arrive
// before CreateWindowEx returns.
TWinControl* gCreationControl = nullptr;
// The windowless control that holds the mouse through its parent's window. It is null when a
// windowed control, or nothing, holds the capture; GetCaptureControl then falls back to the window
// that has it.
TControl* gCaptureControl = nullptr;

// The drag under way: its source, object, and the pending start.
struct TDragState_ {
  // The control whose BeginDrag set up this state; any non-null value blocks a second BeginDrag
  // until EndDrag or the destructor resets the whole struct.
  TControl* Source = nullptr;
  // Owned here, whether OnStartDrag supplied it or BeginDrag made a TDragControlObject.
  std::unique_ptr<TDragObject> Object;
  bool Started = false;  // false: waiting for the threshold
  // Screen point of the press; distances to the threshold are measured from here.
  TPoint Start;
  // Pixels the pointer may move on either axis before the drag starts; the comparison is strict,
  // so moving exactly this far is not enough.
  int Threshold = 0;
  // Control last found under the pointer. It is compared on every move to decide between
  // enter/leave and move notifications.
  TControl* Target = nullptr;
  // What Target answered at its last DragOver. It is reset to false whenever the target changes,
  // so acceptance never carries over from one control to another.
  bool Accepted = false;
} gDrag;

// Window procedure of every class that CreateWnd registers. A handle found in the map goes
// straight to its control. An unknown handle is bound to gCreationControl on its first message,
// which can arrive before CreateWindowEx returns. The global is cleared at once so that only one
// window is ever bound per creation. The answer is the Result that the control's MainWndProc
// leaves in the message.
LRESULT ControlWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto& map = HandleMap();
  auto it = map.find(Wnd);
  TWinControl* c = nullptr;
  if (it != map.end()) {
    c = it->second;
  } else if (gCreationControl) {
    c = gCreationControl;
    gCreationControl = nullptr;
    map[Wnd] = c;
    c->AttachHandle(Wnd);
  }
  // Windows with no control, such as a window whose entry WM_NCDESTROY already erased, get plain
  // default processing.
  if (!c) return DefWindowProc(Wnd, Msg, WParam, LParam);
  TMessage m{Msg, WParam, LParam, 0};
  c->MainWndProc(m);
  return m.Result;
}

// A canvas on a control: the control's DC, or for a windowless control its
// parent's DC moved and clipped to the control.
class TControlCanvas : public TCanvas {
 public:
  // The DC is not fetched here. CreateHandle gets it the first time the canvas needs a handle.
  explicit TControlCanvas(TControl* C) : FControl(C) {}
  ~TControlCanvas() override { FreeHandle(); }
  // Detaches the canvas before releasing the DC, so the canvas never keeps a DC that has already
  // gone back to the system.
  void FreeHandle() {
    if (!FDC) return;
    SetHandle(nullptr);
    ReleaseDC(FWnd, FDC);
    FDC = nullptr;
    FWnd = 0;
  }

 protected:
  // A windowed control draws on its own window's DC. A windowless one uses its parent's DC with
  // the origin moved to its corner and clipping set to its size. For example, a control at (10,20)
  // sized 50x30 has its point (0,0) drawn at (10,20) in the parent, and nothing beyond (50,30)
  // shows. Without a parent window, or if GetDC fails, the canvas gets no handle.
  void CreateHandle() override {
    if (!FControl) return;
    TWinControl* w = FControl->IsWindowed() ? static_cast<TWinControl*>(FControl) : FControl->Parent();
    if (!w) return;
    FWnd = w->Handle();
    FDC = GetDC(FWnd);
    if (!FDC) return;
    if (!FControl->IsWindowed()) {
      SetViewportOrgEx(FDC, FControl->Left(), FControl->Top(), nullptr);
      IntersectClipRect(FDC, 0, 0, FControl->Width(), FControl->Height());
    }
    SetHandle(FDC);
  }

 private:
  TControl* FControl;
  HDC FDC = nullptr;
  HWND FWnd = 0;
};

// The client side of an action for a control.
class TControlActionLink : public TActionLink {
 public:
  // Each property stays linked only while the control's value still equals the action's. A caption
  // or other value set directly on the control therefore stops following later changes of the
  // action. The checks run before the setter applies the new value, so they compare against the
  // action's old value.
  explicit TControlActionLink(TControl* C) : TActionLink(C), FClient(C) {}
  bool IsCaptionLinked() override {
    return TActionLink::IsCaptionLinked() && CustomAction() && FClient->Caption() == CustomAction()->Caption();
  }
  bool IsEnabledLinked() override {
    return TActionLink::IsEnabledLinked() && CustomAction() && FClient->Enabled() == CustomAction()->Enabled();
  }
  bool IsHintLinked() override {
    return TActionLink::IsHintLinked() && CustomAction() && FClient->Hint() == CustomAction()->Hint();
  }
  bool IsVisibleLinked() override {
    return TActionLink::IsVisibleLinked() && CustomAction() && FClient->Visible() == CustomAction()->Visible();
  }
  void SetCaption(const String& V) override {
    if (IsCaptionLinked()) FClient->SetCaption(V);
  }
  void SetEnabled(bool V) override {
    if (IsEnabledLinked()) FClient->SetEnabled(V);
  }
  void SetHint(const String& V) override {
    if (IsHintLinked()) FClient->SetHint(V);
  }
  void SetVisible(bool V) override {
    if (IsVisibleLinked()) FClient->SetVisible(V);
  }

 private:
  TControl* FClient;
};

}  // namespace

// Null while a drag is only pending, that is, before the pointer has passed the threshold or the
// drag was started immediately.
TDragObject* DragObject() { return gDrag.Started ? gDrag.Object.get() : nullptr; }

// Lends the caller's DC to the canvas for one Paint call. The scope exit detaches and unlocks even
// when Paint throws, so the canvas never keeps a DC that the caller is about to release or end.
void PaintOnCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint) {
  Canvas->Lock();
  Canvas->SetHandle(DC);
  TScopeExit release([&] {
    Canvas->SetHandle(nullptr);
    Canvas->Unlock();
  });
  Paint();
}

// The canvas fetches its DC lazily, as TControlCanvas::CreateHandle describes.
std::unique_ptr<TCanvas> MakeControlCanvas(TControl* Control) { return std::make_unique<TControlCanvas>(Control); }

// False for a drag that is still waiting for its threshold.
bool TControl::Dragging() const { return gDrag.Source == this && gDrag.Started; }

// Accept starts true only when a handler is assigned, so a control without OnDragOver always
// refuses. The handler may change that answer either way.
void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = bool(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

namespace {

// The control under a screen point that the drag may talk to.
TControl* DragTargetAt(TPoint P) { return FindDragTarget(P, false); }

// Moves the drag to screen point P and notifies controls in their own client coordinates. When the
// control under P changes, the old target gets dsDragLeave (its answer is ignored) and the new one
// dsDragEnter; otherwise the same target gets dsDragMove. Handlers receive the dragged control
// when the object is a TDragControlObject, and the object itself otherwise. The cursor shows the
// source's DragCursor only while the current target accepts.
void DragTo(TPoint P) {
  TDragObject* obj = gDrag.Object.get();
  obj->DragPos = P;
  TControl* target = DragTargetAt(P);
  TObject* source = obj;
  if (auto* co = dynamic_cast<TDragControlObject*>(obj)) source = co->Control;
  if (target != gDrag.Target) {
    if (gDrag.Target) {
      bool dummy = false;
      TPoint lp = gDrag.Target->ScreenToClient(P);
      gDrag.Target->DragOver(source, lp.X, lp.Y, dsDragLeave, dummy);
    }
    gDrag.Target = target;
    gDrag.Accepted = false;
    if (target) {
      TPoint lp = target->ScreenToClient(P);
      target->DragOver(source, lp.X, lp.Y, dsDragEnter, gDrag.Accepted);
    }
  } else if (target) {
    TPoint lp = target->ScreenToClient(P);
    target->DragOver(source, lp.X, lp.Y, dsDragMove, gDrag.Accepted);
  }
  // The drag object names a target only while that target accepts; EndDrag relies on the same rule
  // to decide whether to drop.
  obj->DragTarget = gDrag.Accepted ? target : nullptr;
  TCursor cur = gDrag.Accepted ? gDrag.Source->DragCursor() : crNoDrop;
  ::yx::SetCursor(Screen()->Cursors(cur));
}

}  // namespace

// Only one drag can exist; a call while any control's drag is pending or running does nothing. The
// mouse is captured, so every later move and the release reach this control's WndProc, which
// checks the threshold and ends the drag. Unless Immediate is set, the drag stays pending and
// DragObject stays null.
void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (gDrag.Source) return;
  gDrag = TDragState_();
  gDrag.Source = this;
  TDragObject* obj = nullptr;
  // OnStartDrag may supply its own drag object; ownership passes to gDrag either way.
  if (OnStartDrag) OnStartDrag(this, obj);
  gDrag.Object.reset(obj ? obj : new TDragControlObject(this));
  // From where the pointer was for the message being handled (the press).
  DWORD mp = GetMessagePos();
  // GetMessagePos packs x and y into 16 bits each. The GET_*_LPARAM macros sign-extend them, so
  // positions left of or above the primary monitor stay negative.
  gDrag.Start = TPoint(GET_X_LPARAM(LPARAM(mp)), GET_Y_LPARAM(LPARAM(mp)));
  // A negative Threshold selects the system drag width; zero makes any movement start the drag.
  gDrag.Threshold = Threshold < 0 ? GetSystemMetrics(SM_CXDRAG) : Threshold;
  SetMouseCapture(true);
  if (Immediate) {
    gDrag.Started = true;
    DragTo(gDrag.Start);
  }
}

// Only the source ends its own drag. Everything needed is copied and gDrag is reset before any
// handler runs, so handlers see no drag in progress and may start a new one. `keep` holds the drag
// object alive until return, because `source` may point at the control it refers to. A drag that
// never started only releases the capture and restores the cursor, with no events.
void TControl::EndDrag(bool Drop) {
  if (gDrag.Source != this) return;
  bool started = gDrag.Started;
  // A target that did not accept at the last move is treated as no target, so the drop becomes a
  // leave notification.
  TControl* target = gDrag.Accepted ? gDrag.Target : nullptr;
  TPoint p = gDrag.Object ? gDrag.Object->DragPos : TPoint();
  TObject* source = this;
  if (auto* co = dynamic_cast<TDragControlObject*>(gDrag.Object.get())) source = co->Control;
  std::unique_ptr<TDragObject> keep = std::move(gDrag.Object);
  TControl* lastTarget = gDrag.Target;
  gDrag = TDragState_();
  if (MouseCapture()) SetMouseCapture(false);
  ::yx::SetCursor(Screen()->Cursors(crDefault));
  if (!started) return;
  TPoint lp;
  // On a drop an accepting target gets DragDrop. On a cancel, or a drop nobody accepted, the last
  // target gets dsDragLeave instead.
  if (Drop && target) {
    lp = target->ScreenToClient(p);
    target->DragDrop(source, lp.X, lp.Y);
  } else if (lastTarget) {
    bool dummy = false;
    lp = lastTarget->ScreenToClient(p);
    lastTarget->DragOver(source, lp.X, lp.Y, dsDragLeave, dummy);
  }
  // OnEndDrag gets the target and its client coordinates only for a real drop; otherwise it gets
  // null and (0,0).
  if (OnEndDrag) {
    TPoint ep = Drop && target ? lp : TPoint(0, 0);
    OnEndDrag(this, Drop ? target : nullptr, ep.X, ep.Y);
  }
}

// Returns null when the capture belongs to a window without a control, or to no window at all.
TControl* GetCaptureControl() {
  if (gCaptureControl) return gCaptureControl;
  return FindControl(GetCapture());
}

// A windowless control captures through its parent's window and is remembered in gCaptureControl,
// so that the parent routes mouse messages to it. A windowless control without a parent gets no
// capture, and the global stays null. Passing null releases any capture.
void SetCaptureControl(TControl* Control) {
  gCaptureControl = nullptr;
  if (!Control) {
    ReleaseCapture();
    return;
  }
  if (Control->IsWindowed()) {
    SetCapture(static_cast<TWinControl*>(Control)->Handle());
    return;
  }
  if (TWinControl* p = Control->Parent()) {
    SetCapture(p->Handle());
    gCaptureControl = Control;
  }
}

TWinControl* FindControl(HWND Handle) { return TWinControl::FindControl(Handle); }

// Only handles bound by ControlWndProc or CreateWindowHandle are found; foreign windows give null.
TWinControl* TWinControl::FindControl(HWND Handle) {
  auto& map = HandleMap();
  auto it = map.find(Handle);
  return it == map.end() ? nullptr : it->second;
}

// Walks from the control itself up the parent chain. With TopForm false it stops at the nearest
// form; with TopForm true it keeps going and returns the outermost form found.
TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  TControl* c = Control;
  TCustomForm* found = nullptr;
  while (c) {
    if (auto* f = dynamic_cast<TCustomForm*>(c)) {
      found = f;
      if (!TopForm) return f;
    }
    c = c->Parent();
  }
  return found;
}

// Looks at the window under the point and then at most one level of its children: a child that
// ControlAtPos reports at the point wins, otherwise the windowed control itself is returned.
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
  HWND h = WindowFromPoint(ScreenPos);
  TWinControl* w = FindControl(h);
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(ScreenPos), AllowDisabled);
  return c ? c : w;
}

// --- TMargins / TSizeConstraints -----------------------------------------------------

void TMargins::Publish(TPublisher<TMargins>& P) {
  P.Property("Left", &TMargins::Left, &TMargins::SetLeft).Default(3);
  P.Property("Top", &TMargins::Top, &TMargins::SetTop).Default(3);
  P.Property("Right", &TMargins::Right, &TMargins::SetRight).Default(3);
  P.Property("Bottom", &TMargins::Bottom, &TMargins::SetBottom).Default(3);
}

// Copying goes through SetBounds, so OnChange fires once, and not at all when the four values
// already match.
void TMargins::Assign(TPersistent* Source) {
  if (auto* m = dynamic_cast<TMargins*>(Source)) {
    SetBounds(m->FLeft, m->FTop, m->FRight, m->FBottom);
    return;
  }
  inherited::Assign(Source);
}

// Sets all four sides with one notification instead of four.
void TMargins::SetBounds(int L, int T, int R, int B) {
  if (L == FLeft && T == FTop && R == FRight && B == FBottom) return;
  FLeft = L, FTop = T, FRight = R, FBottom = B;
  if (OnChange) OnChange(this);
}

// Shared body of the single-side setters; Field refers to one of the four sides.
void TMargins::Set(int& Field, int V) {
  if (Field == V) return;
  Field = V;
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Publish(TPublisher<TSizeConstraints>& P) {
  P.Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  P.Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  P.Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  P.Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

// Unlike TMargins::Assign, OnChange fires even when the copied values equal the current ones, so
// the owner's bounds are always re-checked.
void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* c = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinWidth = c->FMinWidth, FMinHeight = c->FMinHeight, FMaxWidth = c->FMaxWidth, FMaxHeight = c->FMaxHeight;
    if (OnChange) OnChange(this);
    return;
  }
  inherited::Assign(Source);
}

// Negative limits are ignored without notice. Zero is kept and means no limit, as DoConstraints
// reads it.
void TSizeConstraints::Set(int& Field, int V) {
  if (V < 0 || Field == V) return;
  Field = V;
  if (OnChange) OnChange(this);
}

// --- TControl --------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Perform and MainWndProc call WindowProc rather than WndProc directly, so replacing it hooks
  // every message the control receives.
  WindowProc = [this](TMessage& M) { WndProc(M); };
  // Defaults: the mouse is captured on a left press, Click and DblClick fire, and double clicks
  // are accepted.
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FMargins = std::make_unique<TMargins>(this);
  // Margins affect layout only when the control aligns with margins.
  FMargins->OnChange = [this](TObject*) {
    if (FAlignWithMargins) RequestAlign();
  };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  // Reapplying the current bounds lets SetBounds clamp the size to the new limits at once.
  FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

// Clears every global that could still point at this control, so no later capture or drag message
// reaches a destroyed object.
TControl::~TControl() {
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (gDrag.Source == this) gDrag = TDragState_();
  if (gDrag.Target == this) gDrag.Target = nullptr;
  // Never makes an application just to tell it.
  if (TApplication* app = ExistingApplication()) app->ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::Publish(TPublisher<TControl>& P) {
  P.Property("Left", &TControl::Left, &TControl::SetLeft);
  P.Property("Top", &TControl::Top, &TControl::SetTop);
  P.Property("Width", &TControl::Width, &TControl::SetWidth);
  P.Property("Height", &TControl::Height, &TControl::SetHeight);
  P.Property("Action", &TControl::Action, &TControl::SetAction);
  P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  P.Property("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins).Default(false);
  P.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
  P.Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false);
  P.Property("Caption", &TControl::GetText, &TControl::SetText);
  P.Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow).Stored(&TControl::IsColorStored)
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Constraints", &TControl::Constraints);
  P.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  P.Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag);
  P.Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
  P.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  P.Property("Font", &TControl::Font).Stored(&TControl::IsFontStored);
  P.Property("Hint", &TControl::Hint, &TControl::SetHint);
  P.Property("Margins", &TControl::Margins);
  P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
  P.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  P.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  P.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  P.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
  P.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  P.Property("OnClick", &TControl::OnClick);
  P.Property("OnDblClick", &TControl::OnDblClick);
  P.Property("OnMouseDown", &TControl::OnMouseDown);
  P.Property("OnMouseMove", &TControl::OnMouseMove);
  P.Property("OnMouseUp", &TControl::OnMouseUp);
  P.Property("OnMouseEnter", &TControl::OnMouseEnter);
  P.Property("OnMouseLeave", &TControl::OnMouseLeave);
  P.Property("OnResize", &TControl::OnResize);
  P.Property("OnContextPopup", &TControl::OnContextPopup);
  P.Property("OnDragDrop", &TControl::OnDragDrop);
  P.Property("OnDragOver", &TControl::OnDragOver);
  P.Property("OnStartDrag", &TControl::OnStartDrag);
  P.Property("OnEndDrag", &TControl::OnEndDrag);
}

// Delivers a message synchronously through WindowProc without going through the window system, so
// it works for windowless controls and for controls without a window; the handler's Result is
// returned.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

// Messages are filtered in order. First, a drag this control started claims mouse moves, the left
// release, Escape and cancel mode. Then mouse messages update the application's hover tracking,
// the capture and the click flag. Everything goes to Dispatch last.
void TControl::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  if (gDrag.Source == this) {
    // A drag in progress owns the mouse and the Escape key.
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONUP) {
      TPoint p = ClientToScreen(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
      // Distances are in screen coordinates. With Start (100,100) and threshold 4, a move to
      // (104,100) keeps waiting and a move to (105,100) starts the drag.
      if (!gDrag.Started && (std::abs(p.X - gDrag.Start.X) > gDrag.Threshold ||
                             std::abs(p.Y - gDrag.Start.Y) > gDrag.Threshold)) {
        gDrag.Started = true;
      }
      if (gDrag.Started) DragTo(p);
      if (m == WM_LBUTTONUP) {
        EndDrag(true);
        // The release is consumed below, so WMLButtonUp never clears the press flag; it is cleared
        // here unless a handler has already begun a new drag.
        if (!gDrag.Source && ControlStyle.Contains(csClickEvents)) ControlState -= csClicked;
      }
      // Once started, moves belong to the drag alone. Before that, moves still reach MouseMove,
      // while the release always ends here.
      if (gDrag.Started || m == WM_LBUTTONUP) return;
    } else if ((m == WM_KEYDOWN && Message.WParam == VK_ESCAPE) || m == WM_CANCELMODE) {
      EndDrag(false);
      return;
    }
  }
  // The capture on a left press makes the release arrive even outside the control. csClicked marks
  // that this control saw the press, which WMLButtonUp needs before it calls Click.
  if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) && m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL) {
    // The application notices which control the mouse is over.
    if (TApplication* app = Application()) app->NoteMouseMessage(this, Message);
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) {
      if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (ControlStyle.Contains(csClickEvents)) ControlState += csClicked;
    } else if (m == WM_LBUTTONUP) {
      if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    }
  }
  Dispatch(Message);
}

// Maps each message to its handler. Anything not listed goes to DefaultHandler;
// TWinControl::Dispatch handles more messages first and falls back here.
void TControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(M); break;
    case WM_LBUTTONUP: WMLButtonUp(M); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(M); break;
    case WM_RBUTTONDOWN: WMRButtonDown(M); break;
    case WM_RBUTTONUP: WMRButtonUp(M); break;
    case WM_MBUTTONDOWN: WMMButtonDown(M); break;
    case WM_MBUTTONUP: WMMButtonUp(M); break;
    case WM_MOUSEMOVE: WMMouseMove(M); break;
    case WM_MOUSEWHEEL: WMMouseWheel(M); break;
    case WM_CONTEXTMENU: WMContextMenu(M); break;
    case WM_SETTEXT: WMSetText(M); break;
    case WM_GETTEXT: WMGetText(M); break;
    case WM_GETTEXTLENGTH: WMGetTextLength(M); break;
    case CM_MOUSEENTER: CMMouseEnter(M); break;
    case CM_MOUSELEAVE: CMMouseLeave(M); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(M); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(M); break;
    case CM_FONTCHANGED: CMFontChanged(M); break;
    case CM_COLORCHANGED: CMColorChanged(M); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(M); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(M); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(M); break;
    case CM_TEXTCHANGED: CMTextChanged(M); break;
    case CM_HITTEST: CMHitTest(M); break;
    default: DefaultHandler(M); break;
  }
}

// A windowless control has no default processing, so unhandled messages keep Result 0.
void TControl::DefaultHandler(TMessage& M) { (void)M; }

// ---- geometry

void TControl::DoConstraints(int& W, int& H) {
  // ConstrainedResize can adjust the four limits before they are applied. A zero limit is skipped.
  // Minimums are applied after maximums, so the minimum wins when they conflict: with min width
  // 100, max 50 and a request of 200, the width becomes 50 and then 100.
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && W > maxW) W = maxW;
  if (maxH > 0 && H > maxH) H = maxH;
  if (minW > 0 && W < minW) W = minW;
  if (minH > 0 && H < minH) H = minH;
}

// OnCanResize may change the proposed size or set the flag to false to veto it.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}

bool TControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth;
  (void)NewHeight;
  return true;
}

void TControl::ApplySizeRules(int& AWidth, int& AHeight) {
  // While loading, streamed sizes are kept as read, without constraints or OnCanResize.
  if (!ComponentState().Contains(csLoading)) {
    DoConstraints(AWidth, AHeight);
    // CanResize is asked only about a real change of size. A veto restores the current size, so
    // only a move may go through.
    if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
      AWidth = FWidth;
      AHeight = FHeight;
    }
  }
  // Whatever the rules and handlers produce, sizes never go below zero.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
}

// The steps run in this order: size rules, an early exit when nothing changed, repainting of the
// parent, new anchor distances, realignment through the parent, OnResize, and WM_WINDOWPOSCHANGED.
// TWinControl overrides it, because a window reports its own moves and sizes.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ApplySizeRules(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  TRect old = BoundsRect();
  bool sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft, FTop = ATop, FWidth = AWidth, FHeight = AHeight;
  // BoundsRect is taken before and after the fields change, in the parent's client coordinates, so
  // both the vacated area and the new one are repainted.
  if (FParent && !IsWindowed() && FVisible && FParent->HandleAllocated()) {
    // Windowless: the parent repaints where it was and where it is.
    InvalidateRect(FParent->GetHandleNoCreate(), &old, TRUE);
    Invalidate();
  }
  // The distances to the parent's right and bottom edges are recorded from the new position, so a
  // later realign keeps them.
  UpdateAnchorRules();
  if (FParent && FAlign != alNone) FParent->AlignControl(this);
  // Windowless controls get OnResize here; windowed ones get it from WMSize or their own
  // SetBounds.
  if (sized && !IsWindowed()) Resize();
  // Sent with LParam 0; TWinControl::WMWindowPosChanged checks for a null WINDOWPOS.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

TRect TControl::GetClientRect() const { return TRect(0, 0, FWidth, FHeight); }

// Keeps the non-client part unchanged: with width 120 and client width 100, a request for 150 sets
// the width to 170.
void TControl::SetClientWidth(int V) { SetWidth(FWidth - ClientWidth() + V); }
void TControl::SetClientHeight(int V) { SetHeight(FHeight - ClientHeight() + V); }

// For a windowless control, the Left and Top values up the parent chain are added until a windowed
// parent reports its window's client origin on screen. Without any parent, the control's own
// position is taken as the screen position.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return TPoint(FLeft, FTop);
  TPoint p = FParent->ClientOrigin();
  return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint(P.X - o.X, P.Y - o.Y);
}

// The conversion goes through screen coordinates, so AParent need not be the direct parent. With
// no parent at all, the screen point itself is returned.
TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) const {
  if (!AParent) AParent = FParent;
  TPoint s = ClientToScreen(P);
  return AParent ? AParent->ScreenToClient(s) : s;
}

// Moving to another parent always removes from the old one first. InsertControl and RemoveControl
// set FParent, so this method never writes it. Only direct self-parenting is refused.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// The parent is set before the inherited reader applies the streamed properties, so they are set
// on a control that already has its parent.
void TControl::ReadState(TReader& Reader) {
  if (auto* p = dynamic_cast<TWinControl*>(Reader.Parent())) SetParent(p);
  inherited::ReadState(Reader);
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

// Records the distances from the right and bottom edges of the parent's client area, and that
// area's size. With a parent 400 wide and a control at Left 10 with Width 100, the stored X
// distance is 290.
void TControl::UpdateAnchorRules() {
  if (!FParent) return;
  TRect pc = FParent->ClientRect();
  FAnchorRules = TPoint(pc.Width() - (FLeft + FWidth), pc.Height() - (FTop + FHeight));
  FOriginalParentSize = TSize(pc.Width(), pc.Height());
}

// ---- state

void TControl::SetVisible(bool V) {
  // VisibleChanging runs while the old value is still in place, so it can inspect or refuse the
  // change before anything else happens.
  if (V == FVisible) return;
  VisibleChanging();
  FVisible = V;
  Perform(CM_VISIBLECHANGED, V, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign V) {
  if (V == FAlign) return;
  TAlign old = FAlign;
  FAlign = V;
  // Each alignment brings its own anchors. Returning to alNone resets them to left and top only
  // when leaving another alignment, so anchors chosen while already alNone are kept.
  if (V == alTop || V == alBottom)
    FAnchors = TAnchors{akLeft, akTop, akRight} + (V == alBottom ? TAnchors{akBottom} : TAnchors{});
  else if (V == alLeft || V == alRight)
    FAnchors = TAnchors{akLeft, akTop, akBottom} + (V == alRight ? TAnchors{akRight} : TAnchors{});
  else if (V == alClient)
    FAnchors = TAnchors{akLeft, akTop, akRight, akBottom};
  else if (old != alNone)
    FAnchors = TAnchors{akLeft, akTop};
  RequestAlign();
}

// The distances are taken from the current position, so anchors set later keep the control where
// it is now.
void TControl::SetAnchors(TAnchors V) {
  FAnchors = V;
  UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool V) {
  if (V == FAlignWithMargins) return;
  FAlignWithMargins = V;
  RequestAlign();
}

void TControl::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  if (V) AdjustSize();
}

// During loading this waits, because the streamed size must not be overwritten. The base
// CanAutoSize proposes the current size, so SetBounds only changes anything when a derived class
// computes a different one.
void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading)) return;
  int w = FWidth, h = FHeight;
  if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

String TControl::GetText() const {
  // Text is read through messages so that handlers and windows can supply it. Perform is not
  // const, hence the casts.
  int n = int(const_cast<TControl*>(this)->Perform(WM_GETTEXTLENGTH, 0, 0));
  if (n <= 0) return String();
  // One extra character leaves room for the terminator that WMGetText writes.
  String s(size_t(n) + 1, u'\0');
  int got = int(const_cast<TControl*>(this)->Perform(WM_GETTEXT, WPARAM(n + 1), LPARAM(s.data())));
  // Trims the buffer to what the handler reports, kept within 0..n even if a handler returns more
  // or a negative value.
  s.resize(size_t(std::clamp(got, 0, n)));
  return s;
}

void TControl::SetText(const String& V) {
  // Setting the same text sends nothing, so CM_TEXTCHANGED fires only on real changes.
  if (V == GetText()) return;
  Perform(WM_SETTEXT, 0, LPARAM(V.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

TFont* TControl::Font() const {
  // Created on first use; any later change to the font reaches FontChanged through OnChange.
  if (!FFont) {
    FFont = std::make_unique<TFont>();
    FFont->OnChange = [this](TObject*) { const_cast<TControl*>(this)->FontChanged(); };
  }
  return FFont.get();
}

void TControl::SetFont(TFont* V) { Font()->Assign(V); }

void TControl::FontChanged() {
  // Any change to the font, including one made directly by user code, stops the control following
  // its parent's font. CMParentFontChanged turns the flag back on after its own Assign.
  FParentFont = false;
  if (AutoSize()) AdjustSize();
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool V) {
  if (V == FParentFont) return;
  // Switching back on copies the parent's font at once; switching off keeps the current font as
  // the control's own.
  FParentFont = V;
  if (FParent && V) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor V) {
  if (V == FColor) return;
  FColor = V;
  // An explicit colour stops the control following its parent's colour.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool V) {
  if (V == FParentColor) return;
  FParentColor = V;
  if (FParent && V) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool V) {
  // There is no equality check: any assignment also stops following the parent's setting.
  FShowHint = V;
  FParentShowHint = false;
}

void TControl::SetParentShowHint(bool V) {
  if (V == FParentShowHint) return;
  FParentShowHint = V;
  if (FParent && V) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor V) {
  if (V == FCursor) return;
  FCursor = V;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* V) {
  // FreeNotification makes Notification clear this pointer when the menu is destroyed.
  FPopupMenu = V;
  if (V) V->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FPopupMenu == AComponent)
    FPopupMenu = nullptr;
  // Dropping the link when its action is destroyed keeps Action() from returning a dead object.
  if (Operation == TOperation::opRemove && FActionLink && FActionLink->Action() == AComponent) FActionLink.reset();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool V) {
  // Goes through SetCaptureControl, which picks the window to capture and records windowless
  // holders.
  if (V == MouseCapture()) return;
  SetCaptureControl(V ? this : nullptr);
}

// Visible all the way up the parent chain; TWinControl overrides this with the window's own
// visibility.
bool TControl::Showing() const { return FVisible && (!FParent || FParent->Showing()); }

void TControl::Loaded() {
  inherited::Loaded();
  if (FParent) {
    // Values for the parent's font and colour are applied only after loading, when all of the
    // parent's own properties have been read.
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
  }
  // Anchor distances come from the loaded bounds, and alignment runs once at the end instead of
  // after each property.
  UpdateAnchorRules();
  RequestAlign();
}

// ---- painting

void TControl::Invalidate() {
  // Repaints the control's area in the parent's window, erasing first unless the control is
  // opaque. Nothing happens without a parent window or while the control is hidden.
  if (!FParent || !FVisible || !FParent->HandleAllocated()) return;
  TRect r = BoundsRect();
  InvalidateRect(FParent->GetHandleNoCreate(), &r, !ControlStyle.Contains(csOpaque));
}

// A windowless control paints as part of its parent, so it waits on the parent's pending paint.
void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// FControls is also the painting and hit-test order. PaintControls paints from the front of the
// vector, so later entries cover earlier ones, and ControlAtPos searches from the back. The last
// entry is therefore the topmost.
void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  auto& v = FParent->FControls;
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end()) return;
  v.erase(it);
  if (TopMost)
    v.push_back(this);
  else
    v.insert(v.begin(), this);
  // A windowed control with a window is also moved in the window system's order, without moving,
  // sizing or activating it.
  if (IsWindowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    SetWindowPos(static_cast<TWinControl*>(this)->GetHandleNoCreate(), TopMost ? HWND(HWND_TOP) : HWND(HWND_BOTTOM), 0, 0,
                 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
  // The parent realigns because AlignControls takes controls of each kind in their FControls order
  // before sorting them by position.
  FParent->Realign();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

// ---- mouse

void TControl::Click() {
  // A handler of its own wins; otherwise the action runs.
  if (OnClick)
    OnClick(this);
  else if (FActionLink && !ComponentState().Contains(csDesigning))
    FActionLink->Execute(this);
}

// Null when no action is linked.
TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Null unlinks. A link is made on first use, and its OnChange copies the action's properties on
// every later change. During loading CheckDefaults is true, so values streamed into the control
// survive.
void TControl::SetAction(TBasicAction* V) {
  if (!V) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) {
    auto link = std::make_unique<TControlActionLink>(this);
    link->OnChange = [this](TObject* Sender) { ActionChange(Sender, false); };
    FActionLink = std::move(link);
  }
  FActionLink->SetAction(V);
  ActionChange(V, ComponentState().Contains(csLoading));
  V->FreeNotification(this);
}

// With CheckDefaults false, the caption, enabled state, hint and visibility are all copied. With
// it true, each is copied only where the control still has its default: an empty caption, enabled,
// an empty hint, visible. A control loaded with Caption "OK" therefore keeps it.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || GetText().empty()) SetCaption(a->Caption());
  if (!CheckDefaults || FEnabled) SetEnabled(a->Enabled());
  if (!CheckDefaults || FHint.empty()) SetHint(a->Hint());
  if (!CheckDefaults || FVisible) SetVisible(a->Visible());
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// The wheel is handled only when OnMouseWheel sets the flag; otherwise WMMouseWheel passes it on
// to the parent.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

// csNoStdEvents silences OnMouseDown. The shift state comes from the button and key flags in
// WParam, plus Extra, which carries ssDouble for double clicks.
void TControl::DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Extra) {
  if (ControlStyle.Contains(csNoStdEvents)) return;
  TShiftState s = KeysToShiftState(M.WParam) + Extra;
  MouseDown(Button, s, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TControl::DoMouseUp(TMessage& M, TMouseButton Button) {
  if (ControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

// Every form in the parent chain is told, not only the nearest one.
void TControl::SendCancelMode(TControl* Sender) {
  for (TControl* c = this; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) f->SendCancelMode(Sender);
}

namespace {
// The control whose mouse press already sent CM_CANCELMODE: the focus move
// the press causes does not send it again.
TControl* gCancelModeSentFor = nullptr;
}  // namespace

// True only while the left-press handler of Sender is running.
bool TControl::CancelModeSentFor(TControl* Sender) { return Sender && Sender == gCancelModeSentFor; }

// Cancel mode goes to the forms before anything else. Then this control is marked as the sender
// for the rest of the handler. The guard restores the previous mark on any exit, including an
// exception, so nested presses keep their own marks.
void TControl::WMLButtonDown(TMessage& M) {
  SendCancelMode(this);
  struct TRestore {
    TControl* Old;
    ~TRestore() { gCancelModeSentFor = Old; }
  } restore{gCancelModeSentFor};
  gCancelModeSentFor = this;
  // Automatic drag mode starts a pending drag and skips OnMouseDown. The drag begins only once the
  // pointer passes the threshold.
  if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
    BeginDrag(false);
    return;
  }
  DoMouseDown(M, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& M) {
  // OnMouseDown sees ssDouble. DblClick additionally needs both click and double-click styles.
  DoMouseDown(M, mbLeft, TShiftState{ssDouble});
  if (ControlStyle.Contains(csClickEvents) && ControlStyle.Contains(csDoubleClicks)) DblClick();
}

// Click fires only after a press this control saw and a release inside its client area; dragging
// off before releasing cancels it. Click runs before OnMouseUp, and the flag is cleared either
// way.
void TControl::WMLButtonUp(TMessage& M) {
  bool clicked = ControlState.Contains(csClicked);
  ControlState -= csClicked;
  if (clicked && ControlStyle.Contains(csClickEvents)) {
    TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    if (PtInRect(ClientRect(), p)) Click();
  }
  DoMouseUp(M, mbLeft);
}

void TControl::WMRButtonDown(TMessage& M) { DoMouseDown(M, mbRight, {}); }
void TControl::WMRButtonUp(TMessage& M) {
  DoMouseUp(M, mbRight);
  // The window system sends WM_CONTEXTMENU only to windows, so a windowless control asks for its
  // own menu with the release point converted to screen coordinates.
  if (!IsWindowed()) {
    // Windowless controls ask for their context menu themselves.
    TPoint p = ClientToScreen(TPoint(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)));
    Perform(WM_CONTEXTMENU, 0, MAKELPARAM(p.X, p.Y));
  }
}
void TControl::WMMButtonDown(TMessage& M) { DoMouseDown(M, mbMiddle, {}); }
void TControl::WMMButtonUp(TMessage& M) { DoMouseUp(M, mbMiddle); }

void TControl::WMMouseMove(TMessage& M) {
  if (ControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(M.WParam), GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TControl::WMMouseWheel(TMessage& M) {
  // For WM_MOUSEWHEEL the position in LParam is already in screen coordinates.
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  // The high word of WParam holds the signed wheel delta, for example +120 or -120 for one notch;
  // the low word holds the key flags.
  if (DoMouseWheel(KeysToShiftState(LOWORD(M.WParam)), int16_t(HIWORD(M.WParam)), p)) {
    M.Result = 1;
    return;
  }
  // An unhandled wheel message bubbles up the parent chain until some control handles it or the
  // top is reached.
  if (FParent) M.Result = FParent->Perform(WM_MOUSEWHEEL, M.WParam, M.LParam);
}

void TControl::WMContextMenu(TMessage& M) {
  // LParam carries screen coordinates. OnContextPopup gets client coordinates, while the popup
  // menu is placed at the screen point.
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, ScreenToClient(p), handled);
  if (handled) {
    M.Result = 1;
    return;
  }
  // The menu learns which control it was opened from before it is shown.
  if (FPopupMenu && FPopupMenu->AutoPopup()) {
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
    M.Result = 1;
    return;
  }
  DefaultHandler(M);
}

// ---- text

void TControl::WMSetText(TMessage& M) {
  // The text is kept in FText. A null pointer clears it, and Result 1 reports success.
  auto* t = reinterpret_cast<const char16_t*>(M.LParam);
  FText = t ? t : u"";
  M.Result = 1;
}

// WParam is the buffer size including the terminator, so at most WParam-1 characters are copied.
// With FText "Hello" and WParam 3, the buffer gets "He" and Result is 2. A missing buffer or zero
// size copies nothing and leaves Result 0.
void TControl::WMGetText(TMessage& M) {
  auto* buf = reinterpret_cast<char16_t*>(M.LParam);
  if (!buf || M.WParam == 0) return;
  size_t n = std::min(FText.size(), size_t(M.WParam) - 1);
  std::copy_n(FText.data(), n, buf);
  buf[n] = 0;
  M.Result = LRESULT(n);
}

// The length excludes the terminator.
void TControl::WMGetTextLength(TMessage& M) { M.Result = LRESULT(FText.size()); }

// ---- notifications

void TControl::CMMouseEnter(TMessage& M) {
  // A child's enter reaches the parent with the child in LParam.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, M.LParam ? M.LParam : LPARAM(this));
  // Parents receive the notification with the originating child in LParam, and do not run
  // OnMouseEnter for it. Only the control that received LParam 0 fires its own handler.
  if (M.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& M) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, M.LParam ? M.LParam : LPARAM(this));
  if (M.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// Invalidate does nothing once FVisible is false, so the area is repainted directly; this way
// hiding also clears what the control drew. Windowed controls are left to TWinControl.
void TControl::CMVisibleChanged(TMessage&) {
  if (!IsWindowed() && FParent && FParent->HandleAllocated()) {
    TRect r = BoundsRect();
    InvalidateRect(FParent->GetHandleNoCreate(), &r, TRUE);
  }
}
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// WParam nonzero means LParam carries the font to copy; otherwise the parent's font is used.
// Nothing happens unless the control follows its parent.
void TControl::CMParentFontChanged(TMessage& M) {
  if (!FParentFont || !FParent) return;
  // The broadcasts from TWinControl send WParam 0, so children read the parent's font themselves.
  TFont* src = M.WParam ? reinterpret_cast<TFont*>(M.LParam) : FParent->Font();
  Font()->Assign(src);
  FParentFont = true;  // Assign fired FontChanged, which cleared it
}

// The colour is copied only when it differs, so CM_COLORCHANGED and its repaint happen only on
// real changes. FParentColor stays set because FColor is written directly rather than through
// SetColor.
void TControl::CMParentColorChanged(TMessage& M) {
  if (!FParentColor || !FParent) return;
  TColor c = M.WParam ? TColor(M.LParam) : FParent->Color();
  if (c != FColor) {
    FColor = c;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }

// The whole rectangle counts as a hit. ControlAtPos skips any control that answers 0.
void TControl::CMHitTest(TMessage& M) { M.Result = HTCLIENT; }

// --- TWinControl ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Each SetParent(nullptr) runs RemoveControl, which erases the child from FControls and destroys
// its window, so the loop ends. Children are detached, not deleted.
TWinControl::~TWinControl() {
  // Children this control does not own leave it; owned ones go with the owner.
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  // Children no longer have windows under this one by now, so only this window is destroyed.
  if (FHandle) DestroyHandle();
}

void TWinControl::Publish(TPublisher<TWinControl>& P) {
  P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  P.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
  P.Property("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false);
  P.Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Default(true);
  P.Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
  P.Property("ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered)
      .Default(true);
  P.Property("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName).Default(String());
  P.Property("OnEnter", &TWinControl::OnEnter);
  P.Property("OnExit", &TWinControl::OnExit);
  P.Property("OnKeyDown", &TWinControl::OnKeyDown);
  P.Property("OnKeyPress", &TWinControl::OnKeyPress);
  P.Property("OnKeyUp", &TWinControl::OnKeyUp);
}

// Creates the window, and those of its visible windowed children, on first request. CreateWnd
// throws when there is no parent window or creation fails.
HWND TWinControl::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

// A control that has a parent, or an unchanged value, only stores it. A top-level control moves
// its existing window to the new parent window, or loses its window when the value is cleared.
// UpdateControlState may then create and show a window.
void TWinControl::SetParentWindow(HWND V) {
  if (FParent || V == FParentWindow) {
    FParentWindow = V;
    return;
  }
  FParentWindow = V;
  if (FHandle) {
    if (V)
      ::yx::SetParent(FHandle, V);
    else
      DestroyHandle();
  }
  UpdateControlState();
}

void TWinControl::CreateParams(TCreateParams& P) {
  // The window is created with the text already stored in the control.
  P.Caption = FText;
  P.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle.Contains(csAcceptsControls)) P.Style |= WS_CLIPCHILDREN;
  if (!FEnabled) P.Style |= WS_DISABLED;
  P.X = FLeft;
  P.Y = FTop;
  P.Width = FWidth;
  P.Height = FHeight;
  // Asking for the parent's Handle creates the parent's window first if needed.
  P.WndParent = FParent ? FParent->Handle() : FParentWindow;
  P.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // This procedure is what CreateWnd stores as the default for unhandled messages. The registered
  // class itself always gets ControlWndProc.
  P.WindowClass.lpfnWndProc = DefWindowProc;
  P.WindowClass.hCursor = LoadCursor(0, IDC_ARROW);
  P.WindowClass.hbrBackground = nullptr;
  // The class name comes from the C++ class name, so every control of one class shares a single
  // registered window class.
  P.WinClassName = Utf8ToUtf16(ClassName());
}

// Windowed children get their windows only when visible; hidden ones get them later through
// UpdateControlState.
void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (!FHandle) return;
  // Children's windows follow.
  for (TControl* c : FControls)
    if (c->IsWindowed() && c->Visible()) static_cast<TWinControl*>(c)->HandleNeeded();
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  // A child window needs a parent window; a control with neither a parent nor FParentWindow set
  // throws here.
  if ((p.Style & WS_CHILD) && !p.WndParent) {
    if (FParent) p.WndParent = FParent->Handle();
    if (!p.WndParent) throw EInvalidOperation(Format(u"Control '{}' has no parent window", {Name()}));
  }
  // Asking for the parent's window (above, or in CreateParams) makes the
  // parent's children's windows, this one's included: never make a second.
  if (FHandle) return;
  // Remembers where unhandled messages go, since ControlWndProc replaces the class's own
  // procedure.
  FDefWndProc = p.WindowClass.lpfnWndProc ? p.WindowClass.lpfnWndProc : DefWindowProc;
  WNDCLASS existing;
  // A class is registered the first time its name is used; later controls of the same class reuse
  // it.
  if (!GetClassInfo(0, p.WinClassName.c_str(), &existing)) {
    WNDCLASS wc = p.WindowClass;
    wc.lpfnWndProc = ControlWndProc;
    wc.lpszClassName = p.WinClassName.c_str();
    RegisterClass(&wc);
  }
  CreateWindowHandle(p);
  if (!FHandle) throw EOutOfResources(Format(u"Error creating window of class {}", {p.WinClassName}));
  // Shows the new window if the control and its parents should be showing.
  UpdateShowing();
}

void TWinControl::CreateWindowHandle(const TCreateParams& P) {
  // The global lets ControlWndProc bind the messages that arrive during CreateWindowEx. It is
  // cleared afterwards in case no message arrived or creation failed.
  gCreationControl = this;
  HWND h = CreateWindowEx(P.ExStyle, P.WinClassName.c_str(), P.Caption.c_str(), P.Style, P.X, P.Y, P.Width, P.Height,
                          P.WndParent, 0, 0, P.Param);
  gCreationControl = nullptr;
  if (h) {
    FHandle = h;
    HandleMap()[h] = this;
  }
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Child windows are destroyed first, depth first, before this control's own window.
  for (TControl* c : FControls)
    if (c->IsWindowed()) static_cast<TWinControl*>(c)->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The caption lives in the window while it exists.
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  // The flag makes WMMove ignore the moves that destruction produces, and keeps UpdateShowing from
  // showing the window again.
  ControlState += csDestroyingHandle;
  HWND h = FHandle;
  DestroyWindow(h);
  // WM_NCDESTROY has usually erased the entry already, through WMNCDestroy; the saved handle
  // covers it either way, since FHandle may already be zero.
  HandleMap().erase(h);
  FHandle = 0;
  FShowing = false;
  ControlState -= csDestroyingHandle;
}

// Only a control that has a window is recreated. UpdateControlState creates a new one if the
// control is still placed and visible.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  ControlState += csRecreating;
  DestroyHandle();
  ControlState -= csRecreating;
  UpdateControlState();
}

// The last message a window receives; afterwards the control has no window and is no longer found
// by handle.
void TWinControl::WMNCDestroy(TMessage& M) {
  DefaultHandler(M);
  HandleMap().erase(FHandle);
  FHandle = 0;
  FShowing = false;
}

// Exceptions never propagate into the window system. They go to the application if one exists, and
// to the fallback handler otherwise.
void TWinControl::MainWndProc(TMessage& Message) {
  try {
    if (WindowProc)
      WindowProc(Message);
    else
      WndProc(Message);
  } catch (...) {
    if (TApplication* app = Application())
      app->HandleException(this, std::current_exception());
    else
      HandleDispatchException(std::current_exception());
  }
}

// Mouse messages first go to a windowless child under the pointer or holding the capture. Only
// messages no child took reach this control's own mouse handling.
void TWinControl::WndProc(TMessage& Message) {
  UINT m = Message.Msg;
  if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) && m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL) {
    if (IsControlMouseMsg(Message)) return;  // a windowless child took it
    // The leave tracking ends after each WM_MOUSELEAVE, so it is requested again on every move.
    if (m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT t;
      t.dwFlags = TME_LEAVE;
      t.hwndTrack = FHandle;
      if (FHandle) TrackMouseEvent(&t);
    }
  }
  inherited::WndProc(Message);
}

// A windowless child holding the capture gets every mouse message. With no capture, or the capture
// held by this window, the windowless child under the point gets it. A capture held elsewhere
// leaves the message here. The point is moved into the child's coordinates: a press at (50,40)
// over a child at (30,30) arrives as (20,10).
bool TWinControl::IsControlMouseMsg(TMessage& M) {
  TControl* target = nullptr;
  TControl* cap = GetCaptureControl();
  if (cap && cap != this && cap->Parent() == this) {
    target = cap;
  } else if (!cap || cap == this) {
    TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    target = ControlAtPos(p, false);
  }
  if (!target || target->IsWindowed()) return false;
  // Coordinates relative to the windowless child.
  TMessage cm = M;
  cm.LParam = MAKELPARAM(GET_X_LPARAM(M.LParam) - target->Left(), GET_Y_LPARAM(M.LParam) - target->Top());
  cm.Result = 0;
  // Passing through the child's WindowProc runs its drag, capture and click logic just as for a
  // windowed control.
  target->WindowProc(cm);
  M.Result = cm.Result;
  return true;
}

void TWinControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: WMPaint(M); break;
    case WM_ERASEBKGND: WMEraseBkgnd(M); break;
    case WM_SIZE: WMSize(M); break;
    case WM_MOVE: WMMove(M); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(M); break;
    case WM_SETFOCUS: WMSetFocus(M); break;
    case WM_KILLFOCUS: WMKillFocus(M); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(M); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(M); break;
    case WM_CHAR: WMChar(M); break;
    case WM_SYSCHAR:
      // Alt+letter accelerators: the form and its controls first.
      if (TCustomForm* f = GetParentForm(this); f && f->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0) {
        M.Result = 0;
        break;
      }
      DefaultHandler(M);
      break;
    case WM_SETCURSOR: WMSetCursor(M); break;
    case WM_MOUSELEAVE: WMMouseLeave(M); break;
    case WM_NCDESTROY: WMNCDestroy(M); break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX: {
      // Notifications of child windows go back to the child's control as CN_*.
      HWND child = M.Msg == WM_NOTIFY ? (M.LParam ? reinterpret_cast<NMHDR*>(M.LParam)->hwndFrom : 0) : HWND(M.LParam);
      // WM_NOTIFY names the child in its NMHDR; the other messages carry the child's window in
      // LParam. The matching control gets the same message offset by CN_BASE, and its answer
      // becomes this message's result.
      TWinControl* c = child ? FindControl(child) : nullptr;
      if (c && c != this) {
        M.Result = c->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
        break;
      }
      // Messages from windows without a control, or from this control itself, get ordinary
      // processing.
      inherited::Dispatch(M);
      break;
    }
    case CM_SHOWINGCHANGED: CMShowingChanged(M); break;
    case CM_VISIBLECHANGED: CMVisibleChangedW(M); break;
    case CM_ENABLEDCHANGED: CMEnabledChangedW(M); break;
    case CM_COLORCHANGED: CMColorChangedW(M); break;
    case CM_FONTCHANGED: CMFontChangedW(M); break;
    case CM_ENTER: CMEnter(M); break;
    case CM_EXIT: CMExit(M); break;
    case CM_INVALIDATE: CMInvalidate(M); break;
    case CM_TEXTCHANGED: CMTextChangedW(M); break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
      // Dialog keys, accelerators and focus changes reach every control of
      // the window tree (default and cancel buttons, accelerator owners).
      Broadcast(M);
      break;
    // FText is updated first. The window's default procedure then gets the same text, so the
    // visible caption matches, and its answer becomes the result.
    case WM_SETTEXT:
      inherited::Dispatch(M);
      if (FHandle) M.Result = CallWindowProc(FDefWndProc, FHandle, WM_SETTEXT, 0, LPARAM(FText.c_str()));
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TWinControl::DefaultHandler(TMessage& M) {
  // Without a window there is no default processing, and Result stays as the handler left it.
  if (!FHandle) return;
  // What the window system answers for us (the text lives in the control).
  if (M.Msg == WM_GETTEXT || M.Msg == WM_GETTEXTLENGTH) return;
  // Falls back to DefWindowProc when no default procedure was recorded.
  M.Result = CallWindowProc(FDefWndProc ? FDefWndProc : DefWindowProc, FHandle, M.Msg, M.WParam, M.LParam);
}

// ---- children

void TWinControl::InsertControl(TControl* AControl) {
  // New children go to the end of FControls, which makes them topmost.
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (AControl->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(AControl);
    // A windowed child without a tab order gets the next position. One that already has an order
    // keeps that number but is still added at the end of the list.
    if (w->FTabOrder < 0) w->FTabOrder = int(FTabList.size());
    FTabList.push_back(w);
  }
  // Children that follow the parent pick up its font and colour as soon as they are inserted.
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  AControl->UpdateAnchorRules();
  // A windowed child gets its window now if it is placed and visible; a windowless one simply
  // repaints its area.
  if (AControl->IsWindowed()) static_cast<TWinControl*>(AControl)->UpdateControlState();
  else AControl->Invalidate();
  AlignControl(AControl);
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), TRUE);
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Listeners learn of the removal while the child is still in the list and still has this parent.
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), FALSE);
  if (AControl->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(AControl);
    // The child loses its window but lives on, and may be inserted elsewhere.
    w->DestroyHandle();
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    // Renumbers the remaining tab orders to 0..n-1, and the removed child gets -1.
    for (size_t i = 0; i < FTabList.size(); ++i) FTabList[i]->FTabOrder = int(i);
    w->FTabOrder = -1;
  } else {
    AControl->Invalidate();
  }
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  AControl->FParent = nullptr;
  Realign();
}

// Counts the control itself as contained.
bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
  // Children are searched from the end of FControls, so the topmost one under Pos wins. Pos is in
  // this control's client coordinates.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    // Windowed children are left out unless asked for, since they get their own mouse messages
    // from the window system.
    if (c->IsWindowed() && !AllowWinControls) continue;
    if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
    if (!PtInRect(c->BoundsRect(), Pos)) continue;
    TPoint local(Pos.X - c->Left(), Pos.Y - c->Top());
    // The child gets a point in its own coordinates and may answer 0 to let the click fall through
    // to the controls below it.
    if (c->Perform(CM_HITTEST, 0, MAKELPARAM(local.X, local.Y)) == 0) continue;
    return c;
  }
  return nullptr;
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
  // Searches direct children only, and compares names with SameText.
  for (TControl* c : FControls)
    if (SameText(c->Name(), ControlName)) return c;
  return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only children whose owner is Root are reported, so components owned elsewhere are not written
  // with this one.
  for (TControl* c : FControls)
    if (c->Owner() == Root) Proc(c);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
  auto* c = dynamic_cast<TControl*>(Child);
  if (!c || c->Parent() != this) return;
  auto it = std::find(FControls.begin(), FControls.end(), c);
  // The child is taken out first, so Order is a position in the remaining list, clamped to the
  // ends: with three other children, 99 puts it last and -5 puts it first.
  FControls.erase(it);
  Order = std::clamp(Order, 0, int(FControls.size()));
  FControls.insert(FControls.begin() + Order, c);
}

void TWinControl::Broadcast(TMessage& Message) {
  // Iterates over a copy, so handlers may add or remove children.
  std::vector<TControl*> kids = FControls;
  for (TControl* c : kids) {
    c->WindowProc(Message);
    // The message object is shared, so the first nonzero Result stops the broadcast and reaches
    // the caller.
    if (Message.Result != 0) return;
  }
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) { inherited::Notification(AComponent, Operation); }

// ---- geometry and alignment

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Rules are applied as for windowless controls. With a window, SetWindowPos produces
  // WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE, whose handlers update the fields, realign and
  // call OnResize. When the fields match afterwards everything is done. Otherwise, and always
  // without a window, the requested bounds are stored here and the same follow-up runs.
  ApplySizeRules(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  if (FHandle) {
    // The window tells us where it ended up (WM_WINDOWPOSCHANGED).
    SetWindowPos(FHandle, 0, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (FLeft == ALeft && FTop == ATop && FWidth == AWidth && FHeight == AHeight) return;
  }
  bool sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft, FTop = ATop, FWidth = AWidth, FHeight = AHeight;
  UpdateAnchorRules();
  if (FParent && FAlign != alNone) FParent->AlignControl(this);
  // Children realign inside the new size before OnResize runs.
  if (sized) {
    Realign();
    Resize();
  }
}

void TWinControl::WMWindowPosChanged(TMessage& M) {
  // The window's default processing produces WM_MOVE and WM_SIZE from this message, which update
  // the bounds.
  DefaultHandler(M);  // WM_MOVE / WM_SIZE
  // Shown with the window functions while the class library keeps it
  // invisible (a helper form placed by hand): its controls show with it.
  auto* wp = reinterpret_cast<const WINDOWPOS*>(M.LParam);
  // TControl::SetBounds also sends this message with LParam 0, so the WINDOWPOS pointer is checked
  // before use.
  if (wp && (wp->flags & SWP_SHOWWINDOW) && !FShowing && FHandle && IsWindowVisible(FHandle))
    for (TControl* k : std::vector<TControl*>(FControls))
      if (k->IsWindowed()) static_cast<TWinControl*>(k)->UpdateShowing();
}

void TWinControl::WMMove(TMessage& M) {
  // The screen rectangle is converted into the parent's client coordinates, or kept in screen
  // coordinates for a top-level window.
  if (FHandle && !ControlState.Contains(csDestroyingHandle)) {
    TRect r;
    GetWindowRect(FHandle, &r);
    TPoint p = r.TopLeft();
    if (FParent) p = FParent->ScreenToClient(p);
    FLeft = p.X;
    FTop = p.Y;
  }
  (void)M;
}

// The size is taken from the outer window rectangle, not from the WM_SIZE parameters.
void TWinControl::WMSize(TMessage& M) {
  if (FHandle) {
    TRect r;
    GetWindowRect(FHandle, &r);
    bool sized = r.Width() != FWidth || r.Height() != FHeight;
    FWidth = r.Width();
    FHeight = r.Height();
    // A minimized window neither realigns nor calls OnResize. Maximizing and restoring call
    // OnResize even when the size did not change.
    if (!(GetWindowLongPtr(FHandle, GWL_STYLE) & WS_MINIMIZE)) {
      Realign();
      if (sized || M.WParam == SIZE_MAXIMIZED || M.WParam == SIZE_RESTORED) Resize();
    }
  }
  DefaultHandler(M);
}

TRect TWinControl::GetClientRect() const {
  // With a window this is the window's client area, without borders. Without one it is the full
  // size.
  if (FHandle) {
    TRect r;
    ::yx::GetClientRect(FHandle, &r);
    return r;
  }
  return TControl::GetClientRect();
}

TPoint TWinControl::ClientOrigin() const {
  // Reads the window's client origin on screen, so borders and title bars are included.
  if (FHandle) {
    TPoint p(0, 0);
    ::yx::ClientToScreen(FHandle, &p);
    return p;
  }
  return TControl::ClientOrigin();
}

void TWinControl::AlignControl(TControl* AControl) {
  // Alignment is put off while it is disabled, during loading, and while it is already running,
  // which happens when a child's SetBounds asks again. The flag records the request, and
  // EnableAlign or Loaded realigns later.
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || ControlState.Contains(csAligning)) {
    ControlState += csAlignmentNeeded;
    return;
  }
  TRect r = ClientRect();
  // AdjustClientRect may shrink the area that aligned children share.
  AdjustClientRect(r);
  {
    // The scope exit clears csAligning even when a child's SetBounds throws.
    ControlState += csAligning;
    TScopeExit aligned([&] { ControlState -= csAligning; });
    AlignControls(AControl, r);
  }
  ControlState -= csAlignmentNeeded;
}

void TWinControl::RequestAlign() { inherited::RequestAlign(); }

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::EnableAlign() {
  // Realigns only when the last matching enable brings the level back to zero and a request was
  // put off meanwhile.
  if (FAlignLevel > 0 && --FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  (void)AControl;
  // Anchors first: controls that keep distances to the right/bottom edges.
  TRect pc = ClientRect();
  // First pass: anchored, unaligned children. With a parent that was 400 wide and an X distance of
  // 290, a child at Left 10, Width 100, anchored left and right, becomes 200 wide when the parent
  // grows to 500. Anchored right only, it moves to Left 110 instead.
  for (TControl* c : FControls) {
    if (!c->Visible() || c->Align() != alNone) continue;
    TAnchors a = c->Anchors();
    // Children whose distances were never recorded are skipped.
    if (c->FOriginalParentSize.cx == 0 && c->FOriginalParentSize.cy == 0) continue;
    int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft))
        w = pc.Width() - c->FAnchorRules.X - l;
      else
        l = pc.Width() - c->FAnchorRules.X - w;
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop))
        h = pc.Height() - c->FAnchorRules.Y - t;
      else
        t = pc.Height() - c->FAnchorRules.Y - h;
    }
    if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) {
      // SetBounds would record the distances again, so the earlier values are saved and put back.
      TPoint rules = c->FAnchorRules;
      TSize orig = c->FOriginalParentSize;
      c->SetBounds(l, t, w, h);
      c->FAnchorRules = rules;  // the rules stay those of the design
      c->FOriginalParentSize = orig;
    }
  }
  // Then the aligned ones, in the platform's order; within one kind in
  // their present position order.
  const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  // Second pass: each kind takes its strip from what the earlier kinds left. Every alClient
  // control gets the whole remainder.
  for (TAlign kind : order) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Visible() && c->Align() == kind) list.push_back(c);
    // The stable sort keeps FControls order for ties. Top controls stack from the highest down,
    // and bottom ones from the lowest bottom edge up; left and right work the same way.
    std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
      switch (kind) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    for (TControl* c : list) {
      int ml = 0, mt = 0, mr = 0, mb = 0;
      if (c->AlignWithMargins()) {
        ml = c->Margins()->Left(), mt = c->Margins()->Top(), mr = c->Margins()->Right(), mb = c->Margins()->Bottom();
      }
      // The cell includes the margins: a control 30 high with margins of 3 takes a strip 36 high.
      int w = c->Width() + ml + mr, h = c->Height() + mt + mb;
      TRect cell;
      switch (kind) {
        case alTop:
          // For example, with Rect (0,0,400,300), that control's cell is (0,0,400,36). It is
          // placed at (3,3) with size 394x30, and the remaining area starts at Top 36.
          cell = TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + h);
          Rect.Top += h;
          break;
        case alBottom:
          cell = TRect(Rect.Left, Rect.Bottom - h, Rect.Right, Rect.Bottom);
          Rect.Bottom -= h;
          break;
        case alLeft:
          cell = TRect(Rect.Left, Rect.Top, Rect.Left + w, Rect.Bottom);
          Rect.Left += w;
          break;
        case alRight:
          cell = TRect(Rect.Right - w, Rect.Top, Rect.Right, Rect.Bottom);
          Rect.Right -= w;
          break;
        default: cell = Rect; break;
      }
      c->SetBounds(cell.Left + ml, cell.Top + mt, std::max(0, cell.Width() - ml - mr),
                   std::max(0, cell.Height() - mt - mb));
      // A constrained control may end up smaller than its cell; the rest
      // of the area shrinks only by what it took.
      if (kind == alTop) Rect.Top = cell.Top + c->Height() + mt + mb;
      if (kind == alBottom) Rect.Bottom = cell.Bottom - c->Height() - mt - mb;
      if (kind == alLeft) Rect.Left = cell.Left + c->Width() + ml + mr;
      if (kind == alRight) Rect.Right = cell.Right - c->Width() - ml - mr;
    }
  }
}

// The window system moves the child windows that exist, together with the pixels. Other children
// only have their stored positions shifted.
void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (FHandle) ScrollWindow(FHandle, DeltaX, DeltaY, nullptr, nullptr);
  for (TControl* c : FControls) {
    // The window system moved the child windows that exist; the others only
    // have their bounds.
    if (c->IsWindowed() && FHandle && static_cast<TWinControl*>(c)->HandleAllocated()) continue;
    c->FLeft += DeltaX;
    c->FTop += DeltaY;
  }
  // Child windows report where they actually ended up, in this control's client coordinates.
  if (FHandle)
    for (TControl* c : FControls)
      if (c->IsWindowed() && static_cast<TWinControl*>(c)->HandleAllocated()) {
        TRect r;
        GetWindowRect(static_cast<TWinControl*>(c)->GetHandleNoCreate(), &r);
        TPoint p = ScreenToClient(r.TopLeft());
        c->FLeft = p.X;
        c->FTop = p.Y;
      }
  // The whole window repaints, because the scrolled area and the windowless children drawn in it
  // have changed.
  Invalidate();
}

// ---- showing

bool TWinControl::Showing() const {
  // Depends only on the window's visibility; a control without a window never counts as showing.
  if (FHandle) return IsWindowVisible(FHandle);
  return false;
}

void TWinControl::UpdateControlState() {
  // Windows exist only for controls that are placed somewhere.
  TWinControl* c = this;
  while (c->FParent) c = c->FParent;
  // Windows are made only when the top of the chain is a form or has a parent window set.
  if (c->FParentWindow == 0 && !dynamic_cast<TCustomForm*>(c)) return;
  // A hidden control without a window needs nothing; a hidden one with a window still goes on so
  // that it gets hidden.
  if (!FVisible && !FHandle) return;
  // A child waits until its parent has a window; CreateHandle of the parent brings it along.
  if (FParent && !FParent->HandleAllocated()) return;
  UpdateShowing();
}

void TWinControl::UpdateShowing() {
  // The control shows when it is visible and its parent is showing, or when the parent has a
  // window and is visible or actually on screen. It never shows while its window is being
  // destroyed.
  bool show = FVisible &&
              (!FParent || FParent->FShowing ||
               (FParent->HandleAllocated() && (FParent->FVisible || IsWindowVisible(FParent->FHandle)))) &&
              !ControlState.Contains(csDestroyingHandle);
  // Creating the window reaches UpdateShowing again through CreateWnd, so there is nothing left to
  // do here.
  if (show && !FHandle) {
    CreateHandle();
    return;  // CreateWnd ran UpdateShowing
  }
  if (!FHandle) return;
  if (show == FShowing) return;
  FShowing = show;
  // Hiding keeps the window; CMShowingChanged only shows or hides it.
  Perform(CM_SHOWINGCHANGED, 0, 0);
  // Windowed children follow, since each depends on its parent's FShowing.
  for (TControl* k : FControls)
    if (k->IsWindowed()) static_cast<TWinControl*>(k)->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  if (!FHandle) return;
  // Shows or hides without moving, sizing, changing order or activating.
  SetWindowPos(FHandle, 0, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChangedW(TMessage& M) {
  // The base handler only repaints for windowless controls.
  inherited::Dispatch(M);
  UpdateControlState();
}

void TWinControl::CMEnabledChangedW(TMessage& M) {
  // Disabling moves the focus away first if the form's active control is this one or lies inside
  // it.
  if (!FEnabled && FParent) {
    if (TCustomForm* f = GetParentForm(this))
      if (ContainsControl(f->ActiveControl())) f->DefocusControl(this, false);
  }
  if (FHandle) EnableWindow(FHandle, FEnabled ? TRUE : FALSE);
  inherited::Dispatch(M);
}

void TWinControl::CMColorChangedW(TMessage& M) {
  inherited::Dispatch(M);
  // Children that follow this control's colour re-read it. Their handlers leave Result at 0, so
  // the broadcast reaches all of them.
  TMessage b{CM_PARENTCOLORCHANGED, 0, 0, 0};
  Broadcast(b);
}

void TWinControl::CMFontChangedW(TMessage& M) {
  inherited::Dispatch(M);
  TMessage b{CM_PARENTFONTCHANGED, 0, 0, 0};
  Broadcast(b);
}

void TWinControl::CMTextChangedW(TMessage& M) { inherited::Dispatch(M); }

void TWinControl::CMInvalidate(TMessage&) {
  // Repaints the whole window, erasing first unless the control is opaque.
  if (FHandle) InvalidateRect(FHandle, nullptr, !ControlStyle.Contains(csOpaque));
}

// Unlike windowless controls, a windowed control repaints its own window rather than an area of
// its parent's.
void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Loaded() {
  // Realigns once after all children are loaded, then creates windows if the control is placed.
  inherited::Loaded();
  Realign();
  UpdateControlState();
}

// ---- painting

void TWinControl::WMEraseBkgnd(TMessage& M) {
  // Fill with the control's colour unless it paints all of itself.
  if (ControlStyle.Contains(csOpaque) || !M.WParam) {
    M.Result = 1;
    return;
  }
  // Fills the client area with the control's colour; ColorToRGB turns system colours into real
  // ones. Result 1 tells the window system that the background was erased, so it does not erase it
  // again.
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  HBRUSH br = CreateSolidBrush(COLORREF(ColorToRGB(FColor)));
  TRect r = ClientRect();
  FillRect(dc, &r, br);
  DeleteObject(br);
  M.Result = 1;
}

void TWinControl::WMPaint(TMessage& M) { PaintHandler(M); }

void TWinControl::PaintHandler(TMessage& M) {
  // A DC in WParam comes from the caller, who keeps ownership of it. Without one, BeginPaint
  // supplies the DC, and it is ended on every exit.
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  PAINTSTRUCT ps;
  const bool own = !dc;
  if (own) dc = BeginPaint(FHandle, &ps);
  // A paint that throws still ends: otherwise the window would stay in its
  // paint, keep the DC and never repaint again.
  TScopeExit endPaint([&] {
    if (own) EndPaint(FHandle, &ps);
  });
  if (dc) {
    // Opaque windowless children are cut out of the clip region so the window does not draw under
    // them. The saved state is restored before the children paint, so they get the full clip
    // region back.
    int saved = SaveDC(dc);
    // The window's own painting leaves out the windowless children that
    // paint themselves completely.
    for (TControl* c : FControls)
      if (!c->IsWindowed() && c->Visible() && c->ControlStyle.Contains(csOpaque)) {
        TRect r = c->BoundsRect();
        ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
      }
    PaintWindow(dc);
    RestoreDC(dc, saved);
    // Windowless children paint after the window, so they appear on top of it.
    PaintControls(dc, nullptr);
  }
}

void TWinControl::PaintWindow(HDC DC) {
  // The window's default procedure paints with the given DC in WParam; TCustomControl replaces
  // this with its own Paint.
  TMessage m{WM_PAINT, WPARAM(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  // First lets painting start at a given child and skip those below it. If First is not among the
  // children, nothing is painted.
  bool started = First == nullptr;
  for (TControl* c : FControls) {
    if (!started) {
      started = c == First;
      if (!started) continue;
    }
    if (c->IsWindowed() || !c->Visible()) continue;
    TRect r = c->BoundsRect();
    // Children outside the area being painted are skipped.
    if (!RectVisible(DC, &r)) continue;
    int saved = SaveDC(DC);
    TPoint old;
    // Each child paints at its own (0,0) and cannot draw outside its bounds; the saved state is
    // restored afterwards.
    OffsetViewportOrgEx(DC, r.Left, r.Top, &old);
    IntersectClipRect(DC, 0, 0, r.Width(), r.Height());
    c->Perform(WM_PAINT, WPARAM(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::WMSetCursor(TMessage& M) {
  // Only the client area of this control's own window is handled here; everything else goes to the
  // default processing.
  if (LOWORD(uintptr_t(M.LParam)) == HTCLIENT && HWND(M.WParam) == FHandle) {
    TCursor cur = FCursor;
    TPoint p;
    GetCursorPos(&p);
    // A windowless child under the pointer sets the cursor. A cursor set on the screen overrides
    // both. crDefault leaves it to the window class.
    if (TControl* c = ControlAtPos(ScreenToClient(p), false)) cur = c->Cursor();
    if (Screen()->Cursor() != crDefault) cur = Screen()->Cursor();
    if (cur != crDefault) {
      ::yx::SetCursor(Screen() ? Screen()->Cursors(cur) : HCURSOR(IDC_ARROW));
      M.Result = 1;
      return;
    }
  }
  DefaultHandler(M);
}

void TWinControl::WMMouseLeave(TMessage& M) {
  // Tells the application the pointer left this window; WndProc asks for this message on every
  // move.
  if (TApplication* app = Application()) app->NoteMouseLeftWindow(this);
  DefaultHandler(M);
}

// ---- focus and keys

int TWinControl::TabOrder() const { return FTabOrder; }

// Without a parent the value is only stored. With one, the control moves within the parent's tab
// list and the whole list is renumbered. For example, [A,B,C] with C set to 0 becomes [C,A,B] with
// orders 0, 1, 2. Values past the ends are clamped.
void TWinControl::SetTabOrder(int V) {
  if (!FParent) {
    FTabOrder = V;
    return;
  }
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  V = std::clamp(V, 0, int(list.size()));
  list.insert(list.begin() + V, this);
  for (size_t i = 0; i < list.size(); ++i) list[i]->FTabOrder = int(i);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  // Depth first: each control comes before its own windowed descendants.
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  // Walks the flattened list in a circle, starting after CurControl, for at most one full round.
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = int(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[size_t(i)] == CurControl) start = i;
  // When CurControl is not in the list, the first step lands on the first entry going forward, or
  // the last going back; with three entries going forward, start 2 leads to 0.
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
    TWinControl* c = list[size_t(i)];
    // Arriving back at the current control means nothing else qualifies.
    if (c == CurControl) break;
    if (CheckTabStop && !c->TabStop()) continue;
    // Arrow navigation stays among the siblings of the current control.
    if (CheckParent && CurControl && c->Parent() != CurControl->Parent()) continue;
    // Returns the first control that passes the checks and can take the focus.
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Tab moves go through the whole list, not only the current control's siblings.
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, false)) c->SetFocus();
}

bool TWinControl::CanFocus() {
  // A control can take the focus only inside a form, with every control from itself up to the form
  // visible and enabled.
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  // With a form, the focus goes through it so that it can track its active control. Otherwise the
  // window gets the focus directly, created on demand if there is a parent window.
  TCustomForm* f = GetParentForm(this);
  if (f)
    f->FocusControl(this);
  else if (FParentWindow || FHandle)
    ::yx::SetFocus(Handle());
}

// False when the control has no window.
bool TWinControl::Focused() { return FHandle && ::yx::GetFocus() == FHandle; }

void TWinControl::WMSetFocus(TMessage& M) {
  // The IME mode is applied before default processing, and the form then records the focused
  // control.
  SetIme();
  DefaultHandler(M);
  if (TCustomForm* f = GetParentForm(this)) f->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& M) {
  DefaultHandler(M);
  ResetIme();
}

void TWinControl::SetImeMode(TImeMode V) {
  if (V == FImeMode) return;
  // A focused control switches mode at once; otherwise the new mode is applied at the next
  // WM_SETFOCUS.
  bool focused = FHandle && ::yx::GetFocus() == FHandle;
  if (focused) ResetIme();
  FImeMode = V;
  if (focused) SetIme();
}

void TWinControl::SetIme() {
  if (!FHandle || ComponentState().Contains(csDesigning)) return;
  // imDisable detaches the window's input context and saves it for ResetIme. imDontCare leaves the
  // context as it is. imClose closes it, and any other mode opens it.
  if (FImeMode == imDisable) {
    HIMC cur = ImmGetContext(FHandle);
    if (cur) {
      FSavedImc = cur;
      ImmReleaseContext(FHandle, cur);
      ImmAssociateContext(FHandle, 0);
    }
    return;
  }
  if (FImeMode == imDontCare) return;
  HIMC imc = ImmGetContext(FHandle);
  if (!imc) return;
  ImmSetOpenStatus(imc, FImeMode == imClose ? FALSE : TRUE);
  ImmReleaseContext(FHandle, imc);
}

void TWinControl::ResetIme() {
  // Only a context detached by SetIme is given back.
  if (!FSavedImc) return;
  HIMC saved = FSavedImc;
  FSavedImc = 0;
  // Only give the context back when it is still the one taken away (the
  // application may have attached another meanwhile).
  if (FHandle && !ImmGetContext(FHandle)) ImmAssociateContext(FHandle, saved);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char16_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// The form sees the key first when KeyPreview is set, and a key it consumes goes no further.
// Otherwise OnKeyDown may change the key; the changed key is written back for the default
// processing, and setting it to 0 consumes it.
bool TWinControl::DoKeyDown(TMessage& M) {
  TCustomForm* f = GetParentForm(this);
  WORD key = WORD(M.WParam);
  TShiftState shift = KeyDataToShiftState(M.LParam);
  // Comparing with this keeps a form from previewing its own keys in an endless loop.
  if (f && f != this && f->KeyPreview() && f->DoKeyDown(M)) return true;
  // Read again because the form's handler may have changed WParam.
  key = WORD(M.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyDown(key, shift);
    M.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

// Works as DoKeyDown does, for released keys.
bool TWinControl::DoKeyUp(TMessage& M) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && f->DoKeyUp(M)) return true;
  WORD key = WORD(M.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyUp(key, KeyDataToShiftState(M.LParam));
    M.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& M) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && f->DoKeyPress(M)) return true;
  // Works as DoKeyDown does for characters: OnKeyPress may replace the character, and setting it
  // to 0 consumes it.
  char16_t ch = char16_t(M.WParam);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyPress(ch);
    M.WParam = ch;
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::WMKeyDown(TMessage& M) {
  // Dialog keys go to the form unless the control wants them.
  WORD key = WORD(M.WParam);
  // Tab, Enter, Escape, Cancel, the arrows, Alt and every system key are dialog keys candidates.
  bool special = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_CANCEL ||
                 (key >= VK_LEFT && key <= VK_DOWN) || (key == VK_MENU) || M.Msg == WM_SYSKEYDOWN;
  if (special) {
    // WM_GETDLGCODE and CM_WANTSPECIALKEY let the control claim such a key for itself.
    LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
    bool wants = (key == VK_TAB && (code & DLGC_WANTTAB)) ||
                 ((key >= VK_LEFT && key <= VK_DOWN) && (code & DLGC_WANTARROWS)) ||
                 (code & DLGC_WANTALLKEYS) || Perform(CM_WANTSPECIALKEY, key, M.LParam) != 0;
    if (!wants) {
      TCustomForm* f = GetParentForm(this);
      // Without a form the control gets CM_DIALOGKEY itself. A form broadcasts it to its controls,
      // and a nonzero answer means the key was used.
      TControl* target = f ? static_cast<TControl*>(f) : this;
      if (target->Perform(CM_DIALOGKEY, key, M.LParam) != 0) return;
    }
  }
  // Keys that no dialog handling took go through the key events and then to the window.
  if (DoKeyDown(M)) return;
  DefaultHandler(M);
}

void TWinControl::WMKeyUp(TMessage& M) {
  if (DoKeyUp(M)) return;
  DefaultHandler(M);
}

void TWinControl::WMChar(TMessage& M) {
  if (DoKeyPress(M)) return;
  DefaultHandler(M);
}

// --- TGraphicControl / TCustomControl ------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

// Created on first use; outside painting it draws on the parent's DC, moved and clipped to this
// control.
TCanvas* TGraphicControl::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(this);
  return FCanvas.get();
}

void TGraphicControl::Dispatch(TMessage& M) {
  if (M.Msg == WM_PAINT) {
    WMPaint(M);
    return;
  }
  inherited::Dispatch(M);
}

void TGraphicControl::WMPaint(TMessage& M) {
  // Paints only with a DC supplied by the parent; PaintControls has already moved it and clipped
  // it to this control.
  if (!M.WParam) return;
  PaintOnCanvas(Canvas(), reinterpret_cast<HDC>(M.WParam), [this] { Paint(); });
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

// Created on first use; outside painting it draws on this control's own window.
TCanvas* TCustomControl::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(this);
  return FCanvas.get();
}

// Paint draws on the DC from PaintHandler, where opaque windowless children are already cut out.
void TCustomControl::PaintWindow(HDC DC) {
  PaintOnCanvas(Canvas(), DC, [this] { Paint(); });
}

}  // namespace yx
