/*
 * Implements a timer that fires through WM_TIMER on a hidden message window, and a panel that
 * paints a fill, up to two bevels and a caption. TTimer keeps one system timer (id 1) on its
 * window and re-arms it through UpdateTimer whenever Enabled, Interval or OnTimer change or
 * loading ends; it runs only when all of them allow it and the component is neither loading nor
 * designing. The panel's bevel setters re-lay the children because AdjustClientRect shrinks the
 * client area by the bevel widths, and Paint draws the bevels outer first, stepping inward.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace yx {

// --- TTimer ---------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // The lambda captures this, so the window has to be deallocated before the timer goes, which the
  // destructor does. WM_TIMER goes to Timer and every other message to the default window
  // procedure.
  FWindow = AllocateHWnd([this](TMessage& M) {
    if (M.Msg == WM_TIMER) {
      Timer();
      M.Result = 0;
    } else {
      M.Result = DefWindowProc(FWindow, M.Msg, M.WParam, M.LParam);
    }
  });
}

TTimer::~TTimer() {
  // Cleared before teardown so that Timer() does nothing if a timer message reaches it while the
  // object is being destroyed.
  FEnabled = false;
  if (FWindow) {
    KillTimer(FWindow, 1);
    DeallocateHWnd(FWindow);
  }
}

void TTimer::Publish(TPublisher<TTimer>& P) {
  P.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  P.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  P.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

void TTimer::UpdateTimer() {
  if (!FWindow) return;
  // Killing first means a change of interval restarts the count, and any failed condition below
  // leaves no timer running.
  KillTimer(FWindow, 1);
  // For example, Interval 0 or a missing OnTimer handler leaves the timer stopped even while
  // Enabled is true.
  if (FInterval != 0 && FEnabled && FOnTimer && !ComponentState().Contains(csLoading) &&
      !ComponentState().Contains(csDesigning))
    SetTimer(FWindow, 1, FInterval, nullptr);
}

void TTimer::SetEnabled(bool V) {
  // Setting the same value returns early, so setting Enabled to true again does not restart the
  // count.
  if (V == FEnabled) return;
  FEnabled = V;
  UpdateTimer();
}

void TTimer::SetInterval(UINT V) {
  if (V == FInterval) return;
  FInterval = V;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent V) {
  // There is no equality check here, so every assignment of a handler restarts the count.
  FOnTimer = std::move(V);
  UpdateTimer();
}

void TTimer::Loaded() {
  // Properties set while loading leave the timer stopped; this call, made after the base Loaded,
  // re-evaluates them.
  inherited::Loaded();
  UpdateTimer();
}

void TTimer::Timer() {
  // Checked again on each tick because a timer message may already be queued when the timer is
  // disabled.
  if (FEnabled && FOnTimer) FOnTimer(this);
}

// --- TCustomPanel ------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Panels accept child controls and start at 185x41 in the button-face colour.
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                               csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 41;
  FColor = clBtnFace;
}

void TCustomPanel::Publish(TPublisher<TCustomPanel>& P) {
  P.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
  P.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
  P.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
  P.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
  P.Property("ParentBackground", &TCustomPanel::ParentBackground, &TCustomPanel::SetParentBackground).Default(true);
  P.Property("ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption).Default(true);
}

void TCustomPanel::SetBevelOuter(TBevelCut V) {
  FBevelOuter = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut V) {
  FBevelInner = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(int V) {
  FBevelWidth = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetAlignment(TAlignment V) {
  FAlignment = V;
  Invalidate();
}
void TCustomPanel::SetShowCaption(bool V) {
  FShowCaption = V;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
  // Each bevel that is not bvNone takes FBevelWidth pixels on every side. For example, a raised
  // outer and a lowered inner bevel of width 2 give b = 4, so a 185x41 client area becomes 177x33
  // for the children.
  int b = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  Rect.Left += b;
  Rect.Top += b;
  Rect.Right -= b;
  Rect.Bottom -= b;
}

void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  auto bevel = [&](TBevelCut Cut) {
    // bvSpace draws nothing here but still reserves its width in AdjustClientRect, which leaves a
    // blank band.
    if (Cut == bvNone || Cut == bvSpace) return;
    // A raised cut is light at the top and left and dark at the bottom and right; a lowered cut
    // swaps the two colours.
    TColor tl = Cut == bvRaised ? clBtnHighlight : clBtnShadow, br = Cut == bvRaised ? clBtnShadow : clBtnHighlight;
    for (int i = 0; i < FBevelWidth; ++i) {
      c->Pen()->SetColor(tl);
      c->MoveTo(r.Left, r.Bottom - 1);
      c->LineTo(r.Left, r.Top);
      c->LineTo(r.Right - 1, r.Top);
      c->Pen()->SetColor(br);
      c->LineTo(r.Right - 1, r.Bottom - 1);
      // LineTo stops short of its end point, so ending at Left - 1 is what fills the bottom-left
      // pixel.
      c->LineTo(r.Left - 1, r.Bottom - 1);
      // Each ring moves r one pixel inward, so the inner bevel starts inside the outer one and the
      // caption is laid out in what is left.
      r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
  };
  c->Brush()->SetColor(FColor);
  // The fill covers the whole client rect before any bevel lines are drawn over it.
  c->FillRect(r);
  bevel(FBevelOuter);
  bevel(FBevelInner);
  if (FShowCaption && !FText.empty()) {
    c->Font()->Assign(Font());
    // A clear brush draws the text over the fill without a background box of its own.
    c->Brush()->SetStyle(bsClear);
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS |
               (FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT);
    TRect tr = r;
    c->DrawText(FText, tr, fmt);
  }
}

}  // namespace yx
