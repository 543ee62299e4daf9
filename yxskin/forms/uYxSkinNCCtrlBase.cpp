#include "yxskin/forms/uYxSkinNCCtrlBase.h"

#include "platform/rtl/Scope.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxMessages.h"

namespace yx {

bool gHookedCursor = false;

namespace {

// Deliberately not a smart pointer: freeing the hub's timer window from a
// static destructor would outlive the window system.
TNCTimerHub* gHub = nullptr;

constexpr UINT kHubInterval = 100;

}  // namespace

// ================================================================ TNCCtrlPos

TNCCtrlPos::TNCCtrlPos(TForm* AForm) : FForm(AForm) {}

void TNCCtrlPos::Publish(TPublisher<TNCCtrlPos>& P) {
  P.Property("Align", &TNCCtrlPos::Align, &TNCCtrlPos::SetAlign);
  P.Property("XValue", &TNCCtrlPos::XValue, &TNCCtrlPos::SetXValue);
  P.Property("YValue", &TNCCtrlPos::YValue, &TNCCtrlPos::SetYValue);
  P.Property("UseDefault", &TNCCtrlPos::UseDefault, &TNCCtrlPos::SetUseDefault);
}

void TNCCtrlPos::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TNCCtrlPos*>(Source);
  if (!s) {
    inherited::Assign(Source);
    return;
  }
  if (s == this) return;
  const bool changed = FAlign != s->FAlign || FXValue != s->FXValue || FYValue != s->FYValue;
  {
    // The members are set one by one; whoever listens hears of it once.
    TScopeRestore<bool> lock(FLocked, true);
    FAlign = s->FAlign;
    FXValue = s->FXValue;
    FYValue = s->FYValue;
    FUseDefault = s->FUseDefault;
    FWidth = s->FWidth;
    FHeight = s->FHeight;
  }
  if (changed) DoChanged();
}

void TNCCtrlPos::SetAlign(TNCCtrlAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  DoChanged();
}

void TNCCtrlPos::SetXValue(int Value) {
  if (Value == FXValue) return;
  FXValue = Value;
  DoChanged();
}

void TNCCtrlPos::SetYValue(int Value) {
  if (Value == FYValue) return;
  FYValue = Value;
  DoChanged();
}

int TNCCtrlPos::GetX() {
  const int x = GetDPIScaledPixels(FForm, FXValue);
  if (FAlign == caLeft) return x;
  return (FForm ? FForm->Width() : 0) - x;
}

int TNCCtrlPos::GetY() { return GetDPIScaledPixels(FForm, FYValue); }

int TNCCtrlPos::DisplayWidth() { return GetDPIScaledPixels(FForm, GetWidth()); }

int TNCCtrlPos::DisplayHeight() { return GetDPIScaledPixels(FForm, GetHeight()); }

void TNCCtrlPos::DoChanged() {
  if (!FLocked && OnChanged) OnChanged(this);
}

// ================================================================ TNCTimerHub

TNCTimerHub::TNCTimerHub() : FTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetInterval(kHubInterval);
  FTimer->SetOnTimer([this](TObject*) { Tick(); });
}

TNCTimerHub::~TNCTimerHub() { FTimer->SetOnTimer(nullptr); }

void TNCTimerHub::Add(TYxSkinNCCtrlBase* Ctrl) {
  if (!Ctrl || Contains(Ctrl)) return;
  FList.Add(Ctrl);
  FTimer->SetEnabled(true);
}

void TNCTimerHub::Remove(TYxSkinNCCtrlBase* Ctrl) {
  FList.Remove(Ctrl);
  if (FList.Count() == 0) FTimer->SetEnabled(false);
}

void TNCTimerHub::Tick() {
  // A control's work may pump messages; the timer must not walk the list
  // again from inside itself.
  if (FTicking) return;
  TScopeRestore<bool> ticking(FTicking, true);
  // Last first, and controls may vanish on the way (a control that takes
  // itself off its form is freed at once).
  for (int i = FList.Count() - 1; i >= 0; --i) {
    if (i >= FList.Count()) continue;
    auto* c = static_cast<TYxSkinNCCtrlBase*>(FList.Items(i));
    try {
      c->DoTimer(FTimer.get());
    } catch (...) {
      // One faulty control must not stop the hover tracking of the others.
    }
  }
}

TNCTimerHub* NCTimerHub() { return gHub; }

bool IsLiveNCControl(const void* P) { return P && gHub && gHub->Contains(P); }

void FinalizeYxSkinNCCtrlBase() {
  delete gHub;
  gHub = nullptr;
}

// ================================================================ TYxSkinNCCtrlBase

TYxSkinNCCtrlBase::TYxSkinNCCtrlBase(TComponent* AOwner)
    : TComponent(AOwner),
      FHintWindow(std::make_unique<THintWindow>(nullptr)),
      FPos(std::make_unique<TNCCtrlPos>(nullptr)) {
  FPos->SetWidth(25);
  FPos->SetHeight(25);
  FPos->OnChanged = [this](TObject* Sender) { DoPosChanged(Sender); };
  SetForm(dynamic_cast<TForm*>(AOwner));
  if (!gHub) gHub = new TNCTimerHub;
  gHub->Add(this);
  if (!IsDesigning()) PostRegistration();
}

TYxSkinNCCtrlBase::~TYxSkinNCCtrlBase() {
  DetachFromHost();
  if (gHub) {
    gHub->Remove(this);
    // Inside a tick the hub is still walking its list (and running on its
    // own timer's stack): it stays, idle, for the next control.
    if (gHub->Count() == 0 && !gHub->Ticking()) FinalizeYxSkinNCCtrlBase();
  }
  FPos->OnChanged = nullptr;
  if (FForm) FForm->RemoveFreeNotification(this);
  if (FSourceForm) FSourceForm->RemoveFreeNotification(this);
}

void TYxSkinNCCtrlBase::Publish(TPublisher<TYxSkinNCCtrlBase>& P) {
  using C = TYxSkinNCCtrlBase;
  P.Property("PutSide", &C::PutSide, &C::SetPutSide).Default(skdTop);
  P.Property("Pos", &C::Pos, &C::SetPos);
  P.Property("OnLMouseDown", &C::OnLMouseDown);
  P.Property("OnLMouseUp", &C::OnLMouseUp);
  P.Property("OnMouseEnter", &C::OnMouseEnter);
  P.Property("OnMouseLeave", &C::OnMouseLeave);
  P.Property("OnDPIChanged", &C::OnDPIChanged);
  P.Property("Hint", &C::Hint, &C::SetHint);
  P.Property("Visible", &C::Visible, &C::SetVisible).Default(true);
}

void TYxSkinNCCtrlBase::DetachFromHost() {
  TObject* host = FParentObject;
  if (!host) return;
  SetParentObject(nullptr);
  if (auto* h = dynamic_cast<IYxNCCtrlHost*>(host)) h->NCControlDestroyed(this);
}

void TYxSkinNCCtrlBase::SetParentObject(TObject* Value) {
  if (Value == FParentObject) return;
  if (auto* old = dynamic_cast<TComponent*>(FParentObject)) old->RemoveFreeNotification(this);
  FParentObject = Value;
  if (auto* now = dynamic_cast<TComponent*>(Value)) now->FreeNotification(this);
}

void TYxSkinNCCtrlBase::SetForm(TForm* Value) {
  if (Value != FForm) {
    // The owner form notifies its components anyway; other windows (a
    // border window that adopts the control) are watched.
    if (FForm && FForm != FSourceForm) FForm->RemoveFreeNotification(this);
    FForm = Value;
    if (FForm) FForm->FreeNotification(this);
  }
  FPos->SetForm(Value);
}

void TYxSkinNCCtrlBase::SetSourceForm(TForm* Value) {
  if (Value == FSourceForm) return;
  if (FSourceForm && FSourceForm != FForm) FSourceForm->RemoveFreeNotification(this);
  FSourceForm = Value;
  if (FSourceForm) FSourceForm->FreeNotification(this);
}

void TYxSkinNCCtrlBase::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // Compare addresses only: the component is half torn down already.
  if (static_cast<TObject*>(AComponent) == FParentObject) FParentObject = nullptr;
  if (static_cast<TComponent*>(FSourceForm) == AComponent) {
    FSourceForm = nullptr;
    if (static_cast<TComponent*>(FForm) == AComponent) {
      FForm = nullptr;
      FPos->SetForm(nullptr);
    }
  } else if (static_cast<TComponent*>(FForm) == AComponent) {
    // The window that adopted the control is gone: back to the skinned form.
    FForm = FSourceForm;
    FSourceForm = nullptr;
    FPos->SetForm(FForm);
  }
}

void TYxSkinNCCtrlBase::SetPos(TNCCtrlPos* Value) {
  if (Value && Value != FPos.get()) FPos->Assign(Value);
}

void TYxSkinNCCtrlBase::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

void TYxSkinNCCtrlBase::DoPosChanged(TObject*) { FOldPos = TPoint(FPos->XValue(), FPos->YValue()); }

void TYxSkinNCCtrlBase::PostRegistration() {
  TForm* target = SkinnedForm();
  // Without a window there is nobody to tell yet; the hub asks again.
  if (!target || !target->HandleAllocated() || target->ComponentState().Contains(csDestroying)) return;
  PostMessage(target->Handle(), SKM_ADDNCCONTROL, WPARAM(this), 0);
}

void TYxSkinNCCtrlBase::RemoveSelf() {
  if (IsDestroying()) return;
  TForm* target = SkinnedForm();
  if (!target || !target->HandleAllocated()) return;
  SendMessage(target->Handle(), SKM_REMOVENCCONTROL, WPARAM(this), 0);
}

void TYxSkinNCCtrlBase::Invalidate() {
  if (IsDesigning() || !FForm || !FForm->HandleAllocated()) return;
  if (FForm->ComponentState().Contains(csDestroying)) return;
  FForm->Perform(SKM_NCPAINT, 0, 0);
}

void TYxSkinNCCtrlBase::DoTimer(TObject*) {
  if (IsDesigning()) return;
  try {
    TPoint cursor;
    if (!GetCursorPos(&cursor)) return;
    if (!FHooked) PostRegistration();
    if (FMouseEnter) {
      const bool overOwnWindow = FForm && FForm->HandleAllocated() && WindowFromPoint(cursor) == FForm->Handle();
      if (!overOwnWindow) {
        FMouseEnter = false;
        MouseLeave();
      }
    }
  } catch (...) {
    // Hover bookkeeping is best effort; the next tick tries again.
  }
}

void TYxSkinNCCtrlBase::NCMouseMove(const TPoint&) {
  if (IsDesigning()) return;
  try {
    if (!FForm) return;
    // The argument may be any point: the cursor is what counts.
    TPoint p;
    if (!GetCursorPos(&p)) return;
    if (TWinControl* parent = FForm->Parent()) p = parent->ScreenToClient(p);
    p.X -= FForm->Left();
    p.Y -= FForm->Top();
    const bool inside = PtInRect(GetRect(), p);
    if (inside) MouseMove();
    if (inside != FMouseEnter) {
      FMouseEnter = inside;
      if (inside)
        MouseEnter();
      else
        MouseLeave();
    }
  } catch (...) {
    // A failing control must not break the form's mouse routing.
  }
}

void TYxSkinNCCtrlBase::MouseEnter() {
  if (!FVisible) return;
  Invalidate();
  if (!FHint.empty()) {
    TPoint c;
    GetCursorPos(&c);
    TCanvas* canvas = FHintWindow->Canvas();
    canvas->Font()->Assign(FHintWindow->Font());
    const int w = canvas->TextWidth(FHint), h = canvas->TextHeight(FHint);
    FHintWindow->ActivateHint(TRect(c.X + 16, c.Y + 16, c.X + 16 + w + 8, c.Y + h + 18), FHint);
  }
  if (OnMouseEnter) OnMouseEnter(this);
}

void TYxSkinNCCtrlBase::MouseLeave() {
  if (!FVisible) return;
  Invalidate();
  FHintWindow->ReleaseHandle();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TYxSkinNCCtrlBase::LMouseDown() {
  Invalidate();
  if (OnLMouseDown) OnLMouseDown(this);
}

void TYxSkinNCCtrlBase::LMouseUp() {
  Invalidate();
  if (OnLMouseUp) OnLMouseUp(this);
}

int TYxSkinNCCtrlBase::GetWidth() { return FPos->Width(); }

int TYxSkinNCCtrlBase::GetHeight() { return FPos->Height(); }

TRect TYxSkinNCCtrlBase::GetRect() {
  const int x = FPos->X(), y = FPos->Y();
  TRect r(x, y, x + GetWidth(), y + GetHeight());
  OffsetRect(r, FClientRectOffset.X, FClientRectOffset.Y);
  return r;
}

void TYxSkinNCCtrlBase::Paint(TBitmap32*) {
  if (!CanPaint()) return;
  // A maximised window loses its frame: the controls move one pixel towards
  // the corner and come back when it is restored. The moves are ours, not
  // the application's, so they are not recorded as the position.
  const bool wasLocked = FPos->Locked();
  FPos->Lock();
  struct TUnlock {
    TNCCtrlPos* Pos;
    bool Keep;
    ~TUnlock() {
      if (!Keep) Pos->UnLock();
    }
  } unlock{FPos.get(), wasLocked};
  if (FForm->WindowState() == wsMaximized) {
    FPos->SetXValue(FOldPos.X - 1);
    FPos->SetYValue(FOldPos.Y - 1);
  } else {
    FPos->SetXValue(FOldPos.X);
    FPos->SetYValue(FOldPos.Y);
  }
}

}  // namespace yx
