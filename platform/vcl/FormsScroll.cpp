// Scrolling controls: the scroll-bar objects, the automatic ranges and the
// scroll box.
#include <algorithm>
#include <utility>

#include "platform/vcl/Forms.h"
#include "platform/win/WinScroll.h"
#include "platform/win/Windows.h"

namespace yx {

// ---------------------------------------------------------------- TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

void TControlScrollBar::Publish(TPublisher<TControlScrollBar>& P) {
  P.Property("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  P.Property("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
  P.Property("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  P.Property("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
  P.Property("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  P.Property("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

// Plain fields are copied directly; the range goes through SetRange before SetPosition, so the
// copied position is clamped against the new range and scrolls the contents by the difference.
void TControlScrollBar::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TControlScrollBar*>(Source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    SetRange(s->FRange);
    SetPosition(s->FPosition);
    return;
  }
  inherited::Assign(Source);
}

// The page length used for clamping and paging: client width for the horizontal bar, client height
// for the vertical one.
int TControlScrollBar::ClientSize() const {
  return FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

// CalcAutoRange adds the margin to the computed range, so a change here recomputes both ranges.
void TControlScrollBar::SetMargin(int V) {
  if (V == FMargin) return;
  FMargin = V;
  FControl->CalcAutoRange();
}

void TControlScrollBar::SetPosition(int V) {
  // While loading, the range may not be known yet: keep the value.
  if (FControl->ComponentState().Contains(csReading)) {
    FPosition = std::max(V, 0);
    return;
  }
  // The highest position leaves the last page of content in view. With Range 500 and a client size
  // of 200, a request for 400 becomes 300. A range shorter than the client gives a maximum of 0.
  V = std::clamp(V, 0, std::max(FRange - ClientSize(), 0));
  if (V == FPosition) return;
  // delta is old minus new, so scrolling forward moves the child controls back: going from 0 to
  // 300 calls ScrollBy(-300, 0).
  const int delta = FPosition - V;
  FPosition = V;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  // The native bar is updated here only while UpdateScrollBars has it shown; otherwise the next
  // UpdateScrollBars call writes the position.
  if (FControl->HandleAllocated() && FShown)
    SetScrollPos(FControl->Handle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, FPosition, TRUE);
}

void TControlScrollBar::SetRange(int V) {
  // Negative ranges become 0. A change goes through UpdateScrollBars, which may hide the bar and
  // pull the position back.
  V = std::max(V, 0);
  if (V == FRange) return;
  FRange = V;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  // UpdateScrollBars reads Visible: a bar that is not visible is never needed, whatever its range.
  FControl->UpdateScrollBars();
}

void TControlScrollBar::ScrollMessage(int Code, int Pos) {
  // A page is the client size, at least 1 pixel. Every case goes through SetPosition, so line and
  // page steps past either end stop there, and SB_BOTTOM's FRange lands on the highest allowed
  // position.
  const int page = std::max(ClientSize(), 1);
  switch (Code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBTRACK:
      // Dragging moves the contents only with Tracking on; otherwise they move at
      // SB_THUMBPOSITION.
      if (FTracking) SetPosition(Pos);
      break;
    case SB_THUMBPOSITION: SetPosition(Pos); break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(FRange); break;
    default: break;
  }
}

// ---------------------------------------------------------------- TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::Publish(TPublisher<TScrollingWinControl>& P) {
  P.Property("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll).Default(true);
  P.Property("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
  P.Property("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
}

void TScrollingWinControl::SetAutoScroll(bool V) {
  if (V == FAutoScroll) return;
  FAutoScroll = V;
  if (V) {
    // Turning AutoScroll on measures the children at once.
    CalcAutoRange();
  } else {
    // Back to the top-left, bars gone.
    FHorzScrollBar->SetRange(0);
    FVertScrollBar->SetRange(0);
  }
}

void TScrollingWinControl::EnableAutoRange() {
  // Only the call that brings the count down to zero recalculates; with the count already at zero
  // nothing happens.
  if (FAutoRangeCount > 0 && --FAutoRangeCount == 0) CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange() {
  // While suspended, turned off or loading, the ranges stay as they are and only the native bars
  // are refreshed.
  if (!FAutoScroll || FAutoRangeCount > 0 || ComponentState().Contains(csLoading)) {
    UpdateScrollBars();
    return;
  }
  // Controls count by where they end in the contents (their position plus
  // what is scrolled); those aligned to the far edge add their size, and
  // those tied to both edges follow the client size and do not count.
  int h = 0, v = 0, hAlign = 0, vAlign = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden controls count only at design time.
    if (!c->Visible() && !ComponentState().Contains(csDesigning)) continue;
    const TAnchors a = c->Anchors();
    switch (c->Align()) {
      // Example: with the view scrolled 50 to the right, a child at Left 10 and Width 100 ends at
      // 160 in the contents.
      case alLeft: h = std::max(h, FHorzScrollBar->FPosition + c->Left() + c->Width()); break;
      // Right-aligned widths are summed rather than maxed, each taking its own strip at the edge.
      case alRight: hAlign += c->Width(); break;
      case alNone:
        if (a.Contains(akLeft) && !a.Contains(akRight))
          h = std::max(h, FHorzScrollBar->FPosition + c->Left() + c->Width());
        break;
      default: break;
    }
    switch (c->Align()) {
      case alTop: v = std::max(v, FVertScrollBar->FPosition + c->Top() + c->Height()); break;
      case alBottom: vAlign += c->Height(); break;
      case alNone:
        if (a.Contains(akTop) && !a.Contains(akBottom))
          v = std::max(v, FVertScrollBar->FPosition + c->Top() + c->Height());
        break;
      default: break;
    }
  }
  // Margin adds blank room after the furthest content. Both ranges are written without their
  // setters, so only the single UpdateScrollBars call below runs.
  const int hr = h + hAlign + FHorzScrollBar->FMargin, vr = v + vAlign + FVertScrollBar->FMargin;
  if (hr != FHorzScrollBar->FRange || vr != FVertScrollBar->FRange) {
    FHorzScrollBar->FRange = hr;
    FVertScrollBar->FRange = vr;
  }
  UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
  // FUpdatingScrollBars stops re-entry while the bars are applied, as showing or hiding a bar
  // changes the client area.
  if (!HandleAllocated() || FUpdatingScrollBars || ComponentState().Contains(csLoading)) return;
  FUpdatingScrollBars = true;
  HWND h = Handle();
  TControlScrollBar* hs = FHorzScrollBar.get();
  TControlScrollBar* vs = FVertScrollBar.get();
  // The client size without either bar, then each bar that is needed takes
  // its room from the other direction (twice: one bar can call the other).
  TRect cr;
  ::yx::GetClientRect(h, &cr);
  const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
  // w and ht are the client size with neither bar.
  const int w = cr.Width() + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int ht = cr.Height() + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  bool needH = false, needV = false;
  // Example with a 17-pixel bar, w 200, ht 100 and ranges 195 and 150: the first pass needs only
  // the vertical bar. The second pass takes that bar's width away, leaving 183, so it needs the
  // horizontal bar too.
  for (int pass = 0; pass < 2; ++pass) {
    const int cw = w - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int ch = ht - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    needH = hs->FVisible && hs->FRange > cw;
    needV = vs->FVisible && vs->FRange > ch;
  }
  auto apply = [&](TControlScrollBar* b, int Bar, bool Need, int Page) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    if (Need) {
      si.nMin = 0;
      si.nMax = b->FRange - 1;
      si.nPage = UINT(std::max(Page, 0));
      // The page is the client extent left after the other bar takes its room, so the thumb's
      // share of the bar is page over range.
      si.nPos = std::clamp(b->FPosition, 0, std::max(b->FRange - Page, 0));
    }
    // FShown tells SetPosition and Dispatch whether the native bar is live.
    b->FShown = Need;
    SetScrollInfo(h, Bar, &si, TRUE);
  };
  const int pageW = w - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int pageH = ht - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  apply(hs, SB_HORZ, needH, pageW);
  apply(vs, SB_VERT, needV, pageH);
  FUpdatingScrollBars = false;
  // A position beyond what the bar allows now scrolls back (a hidden bar
  // goes back to 0).
  const int hMax = needH ? std::max(hs->FRange - pageW, 0) : 0;
  const int vMax = needV ? std::max(vs->FRange - pageH, 0) : 0;
  // The difference goes to ScrollBy as a positive amount, moving the children forward by what the
  // position lost.
  if (hs->FPosition > hMax) {
    const int d = hs->FPosition - hMax;
    hs->FPosition = hMax;
    ScrollBy(d, 0);
  }
  if (vs->FPosition > vMax) {
    const int d = vs->FPosition - vMax;
    vs->FPosition = vMax;
    ScrollBy(0, d);
  }
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  // Every realignment of the children re-measures the ranges.
  CalcAutoRange();
}

void TScrollingWinControl::CreateWnd() {
  inherited::CreateWnd();
  // Positions read from a form file apply once the window exists.
  const int hp = std::exchange(FHorzScrollBar->FPosition, 0), vp = std::exchange(FVertScrollBar->FPosition, 0);
  CalcAutoRange();
  if (hp) FHorzScrollBar->SetPosition(hp);
  if (vp) FVertScrollBar->SetPosition(vp);
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !HandleAllocated()) return;
  // Where the control lies in this control's client area.
  TRect r = AControl->BoundsRect();
  // A control inside a nested parent has its bounds mapped through screen coordinates into this
  // control's client area.
  if (AControl->Parent() != this) {
    if (!AControl->Parent()) return;
    TPoint tl = ScreenToClient(AControl->Parent()->ClientToScreen(r.TopLeft()));
    r = TRect(tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height());
  }
  const int cw = ClientWidth(), ch = ClientHeight();
  // If Lo is below 0, the bar scrolls back so the start shows with Margin room before it. If Hi is
  // past Size, it scrolls forward by the overhang plus Margin, but never by more than Lo, so a
  // control larger than the client shows its start. Example: client 100, Lo 20, Hi 200 gives an
  // overhang of 100, capped at 20.
  auto bring = [](TControlScrollBar* B, int Lo, int Hi, int Size) {
    if (!B->IsScrollBarVisible()) return;
    if (Lo < 0)
      B->SetPosition(B->Position() + Lo - B->Margin());
    else if (Hi > Size)
      B->SetPosition(B->Position() + std::min(Hi - Size + B->Margin(), Lo));
  };
  bring(FHorzScrollBar.get(), r.Left, r.Right, cw);
  bring(FVertScrollBar.get(), r.Top, r.Bottom, ch);
}

void TScrollingWinControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      TControlScrollBar* b = M.Msg == WM_HSCROLL ? FHorzScrollBar.get() : FVertScrollBar.get();
      // Only the window's own bars (a scroll-bar control reports with its
      // handle in LParam).
      if (M.LParam == 0 && b->FShown) {
        int pos = HIWORD(M.WParam);
        if (LOWORD(M.WParam) == SB_THUMBTRACK || LOWORD(M.WParam) == SB_THUMBPOSITION) {
          // The 16-bit position may be cut: the bar knows the whole one.
          SCROLLINFO si;
          si.fMask = SIF_TRACKPOS;
          if (GetScrollInfo(Handle(), M.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si)) pos = si.nTrackPos;
        }
        b->ScrollMessage(LOWORD(M.WParam), pos);
        // A message handled here does not reach inherited processing.
        M.Result = 0;
        return;
      }
      break;
    }
    default: break;
  }
  inherited::Dispatch(M);
}

// ---------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // The box takes child controls and starts at 185 by 41.
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 185;
  FHeight = 41;
}

void TScrollBox::Publish(TPublisher<TScrollBox>& P) {
  P.Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
}

void TScrollBox::SetBorderStyle(TFormBorderStyle V) {
  // Any style other than bsNone is stored as bsSingle.
  if (V != bsNone) V = bsSingle;
  if (V == FBorderStyle) return;
  FBorderStyle = V;
  // The client edge is set only in CreateParams, so an existing window must be recreated to show
  // the change.
  if (HandleAllocated()) RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& P) {
  inherited::CreateParams(P);
  if (FBorderStyle == bsSingle) P.ExStyle |= WS_EX_CLIENTEDGE;
}

}  // namespace yx
