/*
 * Implements the skinned scroll bar. It keeps Min, Max, PageSize and Position, with Position held
 * in [Min, UpperBound()], and paints every part from skin pictures. CalcRects turns that state
 * into the part rectangles (FButtons, NewTrackArea) and the thumb's travel (Offset1, Offset2,
 * BOffset); DrawBody, TestActive, MouseDown and CalcValue all read that shared geometry. A press
 * picks a part, steps at once and arms the repeat timer, and WMTimer keeps stepping until MouseUp
 * or CMMouseLeave calls StopRepeat. While the form file loads, the range setters skip clamping and
 * Loaded does it once.
 */
#include "yxskin/input/uYxSkinScrollBar.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/rtl/Math.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

namespace {

// Saturates a 64-bit sum back into an int, e.g. INT_MAX + 1 stays INT_MAX, so the range arithmetic
// can add two ints without wrapping.
int ClampToInt(int64_t V) { return int(std::clamp<int64_t>(V, INT_MIN, INT_MAX)); }

// Round(V) for pixel values that must fit an int whatever the input.
int RoundPixels(double V) { return ClampToInt(Round(std::clamp(V, -1e9, 1e9))); }

}  // namespace

// ================================================================ construction

TYxSkinScrollBar::TYxSkinScrollBar(TComponent* AOwner)
    : TYxSkinCustomControl(AOwner),
      FScrollbar_bar_down(u"YxSkinScrollbar_bar_down"),
      FScrollbar_bar_highlight(u"YxSkinScrollbar_bar_highlight"),
      FScrollbar_bar_normal(u"YxSkinScrollbar_bar_normal"),
      FScrollbar_bkg(u"YxSkinScrollbar_bkg"),
      FScrollbar_arrowdown_normal(u"YxSkinScrollbar_arrowdown_normal"),
      FScrollbar_arrowup_normal(u"YxSkinScrollbar_arrowup_normal"),
      FScrollbar_horz_bkg(u"YxSkinScrollbar_horz_bkg"),
      FScrollbar_horzbar_down(u"YxSkinScrollbar_horzbar_down"),
      FScrollbar_horzbar_highlight(u"YxSkinScrollbar_horzbar_highlight"),
      FScrollbar_horzbar_normal(u"YxSkinScrollbar_horzbar_normal"),
      FScrollbar_arrowleft_normal(u"YxSkinScrollbar_arrowleft_normal"),
      FScrollbar_arrowright_normal(u"YxSkinScrollbar_arrowright_normal"),
      FScrollbar_arrowdown_down(u"YxSkinScrollbar_arrowdown_down"),
      FScrollbar_arrowdown_highlight(u"YxSkinScrollbar_arrowdown_highlight"),
      FScrollbar_arrowleft_down(u"YxSkinScrollbar_arrowleft_down"),
      FScrollbar_arrowleft_highlight(u"YxSkinScrollbar_arrowleft_highlight"),
      FScrollbar_arrowright_down(u"YxSkinScrollbar_arrowright_down"),
      FScrollbar_arrowright_highlight(u"YxSkinScrollbar_arrowright_highlight"),
      FScrollbar_arrowup_down(u"YxSkinScrollbar_arrowup_down"),
      FScrollbar_arrowup_highlight(u"YxSkinScrollbar_arrowup_highlight") {
  // A horizontal default size. Once a window exists, SetBounds and WMSize replace the 19 with the
  // skin's thickness.
  FColor = clWhite;
  FWidth = 200;
  FHeight = 19;
}

// Drops the free-notification link first, so the bound control cannot notify a destroyed bar.
// Timers are killed only when a window exists, and GetHandleNoCreate does not create one just for
// this.
TYxSkinScrollBar::~TYxSkinScrollBar() {
  if (FBindingWinControl) FBindingWinControl->RemoveFreeNotification(this);
  if (HandleAllocated()) {
    KillTimer(GetHandleNoCreate(), YX_SB_REPEAT_TIMER);
    KillTimer(GetHandleNoCreate(), YX_SB_REALIGN_TIMER);
  }
}

// The defaults given here must match the constructor and the field initializers in the header, or
// the form file would store or skip the wrong values.
void TYxSkinScrollBar::Publish(TPublisher<TYxSkinScrollBar>& P) {
  using C = TYxSkinScrollBar;
  P.Property("Scrollbar_bar_down", &C::Scrollbar_bar_down, &C::SetScrollbar_bar_down)
      .Default(u"YxSkinScrollbar_bar_down");
  P.Property("Scrollbar_bar_highlight", &C::Scrollbar_bar_highlight, &C::SetScrollbar_bar_highlight)
      .Default(u"YxSkinScrollbar_bar_highlight");
  P.Property("Scrollbar_bar_normal", &C::Scrollbar_bar_normal, &C::SetScrollbar_bar_normal)
      .Default(u"YxSkinScrollbar_bar_normal");
  P.Property("Scrollbar_bkg", &C::Scrollbar_bkg, &C::SetScrollbar_bkg).Default(u"YxSkinScrollbar_bkg");
  P.Property("Scrollbar_arrowdown_normal", &C::Scrollbar_arrowdown_normal, &C::SetScrollbar_arrowdown_normal)
      .Default(u"YxSkinScrollbar_arrowdown_normal");
  P.Property("Scrollbar_arrowup_normal", &C::Scrollbar_arrowup_normal, &C::SetScrollbar_arrowup_normal)
      .Default(u"YxSkinScrollbar_arrowup_normal");
  P.Property("Scrollbar_horz_bkg", &C::Scrollbar_horz_bkg, &C::SetScrollbar_horz_bkg)
      .Default(u"YxSkinScrollbar_horz_bkg");
  P.Property("Scrollbar_horzbar_down", &C::Scrollbar_horzbar_down, &C::SetScrollbar_horzbar_down)
      .Default(u"YxSkinScrollbar_horzbar_down");
  P.Property("Scrollbar_horzbar_highlight", &C::Scrollbar_horzbar_highlight, &C::SetScrollbar_horzbar_highlight)
      .Default(u"YxSkinScrollbar_horzbar_highlight");
  P.Property("Scrollbar_horzbar_normal", &C::Scrollbar_horzbar_normal, &C::SetScrollbar_horzbar_normal)
      .Default(u"YxSkinScrollbar_horzbar_normal");
  P.Property("Scrollbar_arrowleft_normal", &C::Scrollbar_arrowleft_normal, &C::SetScrollbar_arrowleft_normal)
      .Default(u"YxSkinScrollbar_arrowleft_normal");
  P.Property("Scrollbar_arrowright_normal", &C::Scrollbar_arrowright_normal, &C::SetScrollbar_arrowright_normal)
      .Default(u"YxSkinScrollbar_arrowright_normal");
  P.Property("Scrollbar_arrowdown_down", &C::Scrollbar_arrowdown_down, &C::SetScrollbar_arrowdown_down)
      .Default(u"YxSkinScrollbar_arrowdown_down");
  P.Property("Scrollbar_arrowdown_highlight", &C::Scrollbar_arrowdown_highlight,
             &C::SetScrollbar_arrowdown_highlight)
      .Default(u"YxSkinScrollbar_arrowdown_highlight");
  P.Property("Scrollbar_arrowleft_down", &C::Scrollbar_arrowleft_down, &C::SetScrollbar_arrowleft_down)
      .Default(u"YxSkinScrollbar_arrowleft_down");
  P.Property("Scrollbar_arrowleft_highlight", &C::Scrollbar_arrowleft_highlight,
             &C::SetScrollbar_arrowleft_highlight)
      .Default(u"YxSkinScrollbar_arrowleft_highlight");
  P.Property("Scrollbar_arrowright_down", &C::Scrollbar_arrowright_down, &C::SetScrollbar_arrowright_down)
      .Default(u"YxSkinScrollbar_arrowright_down");
  P.Property("Scrollbar_arrowright_highlight", &C::Scrollbar_arrowright_highlight,
             &C::SetScrollbar_arrowright_highlight)
      .Default(u"YxSkinScrollbar_arrowright_highlight");
  P.Property("Scrollbar_arrowup_down", &C::Scrollbar_arrowup_down, &C::SetScrollbar_arrowup_down)
      .Default(u"YxSkinScrollbar_arrowup_down");
  P.Property("Scrollbar_arrowup_highlight", &C::Scrollbar_arrowup_highlight, &C::SetScrollbar_arrowup_highlight)
      .Default(u"YxSkinScrollbar_arrowup_highlight");
  P.Property("AutoHide", &C::AutoHide, &C::SetAutoHide).Default(false);
  P.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(false);
  P.Property("Kind", &C::Kind, &C::SetKind).Default(sbHorizontal);
  P.Property("PageSize", &C::PageSize, &C::SetPageSize).Default(0);
  P.Property("Min", &C::Min, &C::SetMin).Default(0);
  P.Property("Max", &C::Max, &C::SetMax).Default(100);
  P.Property("Position", &C::Position, &C::SetPosition).Default(0);
  P.Property("SmallChange", &C::SmallChange, &C::SetSmallChange).Default(1);
  P.Property("LargeChange", &C::LargeChange, &C::SetLargeChange).Default(1);
  P.Property("OnChange", &C::OnChange);
  P.Property("OnLastChange", &C::OnLastChange);
  P.Property("OnUpButtonClick", &C::OnUpButtonClick);
  P.Property("OnDownButtonClick", &C::OnDownButtonClick);
  P.Property("OnPageUp", &C::OnPageUp);
  P.Property("OnPageDown", &C::OnPageDown);
}

// ================================================================ properties

void TYxSkinScrollBar::SetResID(TYxResID& Field, const TYxResID& V) {
  // An equal id is ignored, so setting the same picture causes no repaint.
  if (Field == V) return;
  Field = V;
  Invalidate();
}

// An empty id gives nullptr without asking the resource manager; every caller treats nullptr as a
// missing picture and draws or sizes nothing for it.
TYxSkinImage* TYxSkinScrollBar::Picture(const TYxResID& ID) {
  if (ID.empty()) return nullptr;
  return TYxSkinResManagerObj()->GetImageByName(ID, true);
}

int64_t TYxSkinScrollBar::UpperBound() const {
  // With a page, the last position leaves room for the whole page: Max 100 and PageSize 10 give
  // 91. It is computed in 64 bits, so Max near INT_MAX cannot overflow.
  return FPageSize != 0 ? int64_t(FMax) - FPageSize + 1 : int64_t(FMax);
}

void TYxSkinScrollBar::SetPosition(int V) {
  // Stored raw while loading: no clamping, no repaint and no OnChange.
  if (Loading()) {
    // The range may still be on its way from the form file: Loaded clamps.
    FPosition = V;
    return;
  }
  // Min wins over the upper bound: a page larger than the range must not
  // push the position below Min.
  int64_t v = V;
  // Upper clamp first, then Min, so Min wins: Min 0, Max 5, PageSize 10 gives an UpperBound of -4,
  // which the next line raises to 0.
  if (v > UpperBound()) v = UpperBound();
  if (v < FMin) v = FMin;
  // An unchanged value fires nothing, so a step at either end of the range produces no OnChange.
  if (v == FPosition) return;
  FPosition = ClampToInt(v);
  Invalidate();
  // OnChange runs after the new value is stored, so a handler already reads the new Position.
  DoChange();
}

// Saturates before the setter clamps: Position 2147483000 with Delta 1000 becomes INT_MAX, then
// UpperBound.
void TYxSkinScrollBar::StepBy(int64_t Delta) { SetPosition(ClampToInt(int64_t(FPosition) + Delta)); }

void TYxSkinScrollBar::SetMin(int V) {
  // Only raises Position to the new Min, silently and without OnChange. Min may exceed Max;
  // nothing here refuses that.
  FMin = V;
  if (!Loading() && FPosition < FMin) FPosition = FMin;
  Invalidate();
}

void TYxSkinScrollBar::SetMax(int V) {
  // Silent clamp as in SetMin: Position can move here without OnChange firing.
  FMax = V;
  if (!Loading()) {
    // The last position leaves room for the page: Max - PageSize + 1,
    // whatever Min is.
    if (FPosition > UpperBound()) FPosition = ClampToInt(UpperBound());
    if (FPosition < FMin) FPosition = FMin;
  }
  Invalidate();
}

// Position 95 with Max 100 accepts pages up to 6 (95 + 6 <= 101) and refuses 7. A refused value
// keeps the old page, and Position is never re-clamped after a page change.
void TYxSkinScrollBar::SetPageSize(int V) {
  // Stored while loading whatever Max is now: Max may come later in the
  // form file.
  if (V >= 0 && (Loading() || int64_t(FPosition) + V <= int64_t(FMax) + 1)) FPageSize = V;
  Invalidate();
}

void TYxSkinScrollBar::SetSmallChange(int V) {
  FSmallChange = V;
  Invalidate();
}

void TYxSkinScrollBar::SetLargeChange(int V) {
  FLargeChange = V;
  Invalidate();
}

// The swap check runs even when the kind is unchanged. A horizontal bar of 19x200 becomes 200x19,
// and SetBounds then applies the skin thickness if a window exists.
void TYxSkinScrollBar::SetKind(TScrollBarKind V) {
  if (V != FKind) {
    FKind = V;
    Invalidate();
  }
  // Kind is a property setter, so a kind that is unchanged still swaps a bar that lies across.
  if ((FKind == sbHorizontal && Width() < Height()) || (FKind == sbVertical && Height() < Width()))
    SetBounds(Left(), Top(), Height(), Width());
}

// Turning it off does not show the bar again; only SetRange's visibility check brings it back.
void TYxSkinScrollBar::SetAutoHide(bool V) {
  FAutoHide = V;
  if (V) Hide();
}

void TYxSkinScrollBar::SetCanFocused(bool V) {
  FCanFocused = V;
  // TabStop follows, so a bar that may not take the focus is also skipped by Tab.
  SetTabStop(V);
}

// Moves the free notification from the old control to the new one, so Notification can clear the
// pointer when the bound control is freed.
void TYxSkinScrollBar::SetBindingWinControl(TWinControl* V) {
  if (V == FBindingWinControl) return;
  if (FBindingWinControl) FBindingWinControl->RemoveFreeNotification(this);
  FBindingWinControl = V;
  if (V) V->FreeNotification(this);
}

void TYxSkinScrollBar::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Clearing it keeps the destructor and later rebinding from calling into a freed control.
  if (Operation == opRemove && AComponent == FBindingWinControl) FBindingWinControl = nullptr;
}

// The one clamp after loading, done silently as the range setters do it: it repaints but fires no
// OnChange.
void TYxSkinScrollBar::Loaded() {
  inherited::Loaded();
  // The range is complete now: bring the position into it (silently, as
  // the range setters do).
  if (FPosition > UpperBound()) FPosition = ClampToInt(UpperBound());
  if (FPosition < FMin) FPosition = FMin;
  Invalidate();
}

void TYxSkinScrollBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A bar with a window has the skin's thickness (see WMSize). Applied here
  // already, because a size set again from inside the WM_SIZE of a SetBounds
  // would be overwritten by that SetBounds when it returns.
  if (HandleAllocated() && !FRealigning) {
    // Skipped while FRealigning is set, so the realign timer's one-pixel dip in WMTimer gets
    // through unchanged.
    if (Horizontal())
      AHeight = GetRealSize();
    else
      AWidth = GetRealSize();
  }
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  Invalidate();
}

// ================================================================ hosting

void TYxSkinScrollBar::SetRange(int AMin, int AMax, int APosition, int APageSize) {
  // Ignored at design time, so a host cannot overwrite the values edited in the designer.
  if (Designing()) return;
  FMin = AMin;
  FMax = AMax;
  // A negative page means no page.
  FPageSize = std::max(APageSize, 0);
  // The new range is already stored, so UpperBound uses the new Max and page. Only an out-of-range
  // position can fire OnChange, and only if the clamped value differs from the old one.
  if (APosition < FMin)
    SetPosition(FMin);
  else if (APosition > UpperBound())
    SetPosition(ClampToInt(UpperBound()));
  else
    FPosition = APosition;
  // Acts only when visibility must change: shown while a page exists, hidden while PageSize is 0.
  if (FAutoHide && (FPageSize != 0) != Visible()) {
    SetVisible(FPageSize != 0);
    // The delayed dip in WMTimer makes an aligned parent lay out again after the show or hide; it
    // is needed only for aligned bars that have a window.
    if (Align() != alNone && HandleAllocated())
      SetTimer(GetHandleNoCreate(), YX_SB_REALIGN_TIMER, YX_SB_REALIGN_DELAY, nullptr);
  }
  Invalidate();
}

// Horizontal bars take the height of the horizontal track picture, vertical bars the width of the
// vertical one.
int TYxSkinScrollBar::GetRealSize() {
  if (Horizontal()) {
    TYxSkinImage* p = Picture(FScrollbar_horz_bkg);
    return p ? p->Height() : 0;
  }
  TYxSkinImage* p = Picture(FScrollbar_bkg);
  return p ? p->Width() : 0;
}

// ================================================================ layout

void TYxSkinScrollBar::CalcRects() {
  const int W = Width(), H = Height();
  // The thumb fraction without a page: Min 0, Max 100, Position 25 gives 0.25. Min == Max gives 0
  // instead of dividing by zero.
  double q = FMin == FMax ? 0.0 : double(int64_t(FPosition) - FMin) / double(int64_t(FMax) - FMin);
  // The shortest thumb, scaled for the control's DPI.
  const int m = GetDPIScaledPixels(this, YX_SB_MIN_THUMB);

  if (Horizontal()) {
    // Without the arrow picture, the arrow rectangles and NewTrackArea keep the values from the
    // previous call.
    if (TYxSkinImage* p = Picture(FScrollbar_arrowleft_normal)) {
      const int w = p->Width(), h = p->Height();
      FButtons[YX_SB_START_ARROW].R = TRect(0, 0, w, h);
      FButtons[YX_SB_END_ARROW].R = TRect(W - w, 0, W, H);
      NewTrackArea = TRect(w, 0, W - w, H);
    }
  } else if (TYxSkinImage* p = Picture(FScrollbar_arrowup_normal)) {
    const int h = p->Height();
    FButtons[YX_SB_START_ARROW].R = TRect(0, 0, W, h);
    FButtons[YX_SB_END_ARROW].R = TRect(0, H - h, W, H);
    NewTrackArea = TRect(0, h, W, H - h);
  }

  const int start = Horizontal() ? NewTrackArea.Left : NewTrackArea.Top;
  const int end = Horizontal() ? NewTrackArea.Right : NewTrackArea.Bottom;
  const int L = end - start;
  int t = m;
  // With a page, the thumb length is the page's share of the track. Track 158 px, Min 0, Max 99 (n
  // = 100), page 10 gives 16, raised to the shortest thumb (21 at 96 DPI). The fraction then uses
  // the last position e = 90, so Position 45 gives 0.5.
  if (FPageSize != 0) {
    const int64_t n = int64_t(FMax) - FMin + 1;
    t = n == 0 ? 0 : RoundPixels(double(L) * FPageSize / double(n));
    t = std::max(t, m);
    const int64_t e = int64_t(FMax) - FPageSize + 1;
    // When the page covers the whole range there is no travel: the horizontal thumb is pinned at
    // the end and the vertical one at the start.
    if (e > FMin)
      q = double(int64_t(FPosition) - FMin) / double(e - FMin);
    else
      q = Horizontal() ? 1.0 : 0.0;
  }
  // A thumb never reaches past the track: a page larger than the range (or
  // a bar too short for the shortest thumb) fills the track, no more.
  t = std::clamp(t, 0, std::max(L, 0));
  // Also covers a Position outside the range, such as one left above Max - PageSize + 1 by
  // SetPageSize.
  q = std::clamp(q, 0.0, 1.0);

  // Offset1 and Offset2 bound the thumb centre's travel, and BOffset is the centre's distance from
  // Offset1. With track 19..177, t 21 and q 0.5: Offset1 29, Offset2 167, BOffset 69, centre 98,
  // thumb 88..108. An odd t loses one pixel.
  Offset1 = t / 2 + start;
  Offset2 = end - t / 2;
  BOffset = RoundPixels(double(Offset2 - Offset1) * q);
  const int c = Offset1 + BOffset;
  if (Horizontal())
    FButtons[YX_SB_THUMB].R = TRect(c - t / 2, NewTrackArea.Top, c + t / 2, NewTrackArea.Bottom);
  else
    FButtons[YX_SB_THUMB].R = TRect(NewTrackArea.Left, c - t / 2, NewTrackArea.Right, c + t / 2);
}

// The inverse of CalcRects. With a page, D is the drag distance since the press and OldBOffset is
// added here. Without one, MouseMove has already added OldBOffset, and the Offset1/Offset2 left by
// the last CalcRects are used.
int TYxSkinScrollBar::CalcValue(int D) {
  const TRect& thumb = FButtons[YX_SB_THUMB].R;
  const int start = Horizontal() ? NewTrackArea.Left : NewTrackArea.Top;
  const int end = Horizontal() ? NewTrackArea.Right : NewTrackArea.Bottom;
  double f;
  int64_t span;
  if (FPageSize != 0) {
    const int len = Horizontal() ? thumb.Width() : thumb.Height();
    Offset1 = len / 2 + start;
    Offset2 = end - len / 2;
    // Travel 138, OldBOffset 69, D +23 gives f = 92/138. With span 90 the result is Min + 60. A
    // track with no travel gives f = 0, which is Min.
    f = Offset2 - Offset1 > 0 ? double(int64_t(D) + OldBOffset) / double(Offset2 - Offset1) : 0.0;
    span = int64_t(FMax) - FMin - FPageSize + 1;
  } else {
    f = Offset2 - Offset1 > 0 ? double(D) / double(Offset2 - Offset1) : 0.0;
    span = int64_t(FMax) - FMin;
  }
  f = std::clamp(f, 0.0, 1.0);
  // Clamping f keeps a drag beyond either end at Min or at the last position.
  return ClampToInt(Round(double(span) * f) + FMin);
}

// ================================================================ painting

bool TYxSkinScrollBar::FocusedLook() { return FCanFocused && HandleAllocated() && Focused(); }

// Draws parts only when all four of the arrow and track pictures exist; otherwise only the
// inherited body is drawn.
void TYxSkinScrollBar::DrawBody(TBitmap32* B) {
  inherited::DrawBody(B);
  if (Width() <= 0 || Height() <= 0) return;
  TYxSkinImage* A = Picture(FScrollbar_arrowleft_highlight);
  TYxSkinImage* Bp = Picture(FScrollbar_arrowup_highlight);
  TYxSkinImage* C = Picture(FScrollbar_horz_bkg);
  TYxSkinImage* D = Picture(FScrollbar_bkg);
  if (!A || !Bp || !C || !D) return;
  // Recomputed before every paint, so the rectangles always match the current position and size.
  CalcRects();

  if (Horizontal()) {
    // The track fills the space between the two arrows and is never shrunk below its own picture's
    // length; the resized copy belongs to the unique_ptr.
    const int a = Width() - 2 * A->Width();
    if (a > 0) {
      std::unique_ptr<TYxSkinImage> track(ResizeHorzImg(C, std::max(a, C->Width()), 0));
      if (track) track->DrawTo(*B, A->Width(), 0);
    }
  } else {
    const int b = Height() - 2 * Bp->Height();
    if (b > 0) {
      std::unique_ptr<TYxSkinImage> track(ResizeVertImg(D, std::max(b, D->Height())));
      if (track) track->DrawTo(*B, 0, Bp->Height());
    }
  }

  const bool focused = FocusedLook();
  const bool h = Horizontal();
  struct TLooks {
    const TYxResID *Down, *Hot, *Normal, *Idle;
  };
  // Indexed by part number: 0 thumb, 1 end arrow, 2 start arrow. The arrows have no idle look, so
  // they are not drawn while the mouse is outside the bar and they are neither hot nor pressed.
  const TLooks looks[3] = {
      h ? TLooks{&FScrollbar_horzbar_down, &FScrollbar_horzbar_highlight, &FScrollbar_horzbar_normal,
                 &FScrollbar_horzbar_normal}
        : TLooks{&FScrollbar_bar_down, &FScrollbar_bar_highlight, &FScrollbar_bar_normal, &FScrollbar_bar_normal},
      h ? TLooks{&FScrollbar_arrowright_down, &FScrollbar_arrowright_highlight, &FScrollbar_arrowright_normal, nullptr}
        : TLooks{&FScrollbar_arrowdown_down, &FScrollbar_arrowdown_highlight, &FScrollbar_arrowdown_normal, nullptr},
      h ? TLooks{&FScrollbar_arrowleft_down, &FScrollbar_arrowleft_highlight, &FScrollbar_arrowleft_normal, nullptr}
        : TLooks{&FScrollbar_arrowup_down, &FScrollbar_arrowup_highlight, &FScrollbar_arrowup_normal, nullptr},
  };
  for (int i = 0; i < 3; ++i) {
    // A disabled bar draws no thumb; Dispatch repaints when the enabled state changes.
    if (i == YX_SB_THUMB && !Enabled()) continue;
    const TyxControlButton& part = FButtons[i];
    const TYxResID* id;
    // Pressed or focused shows the down look, so a focused bar shows all three parts pressed. Hot
    // comes next, then normal while the mouse is inside the bar.
    if (part.Down || focused)
      id = looks[i].Down;
    else if (part.MouseIn)
      id = looks[i].Hot;
    else if (FMouseInClientRect)
      id = looks[i].Normal;
    else
      id = looks[i].Idle;
    if (!id) continue;
    TYxSkinImage* pic = Picture(*id);
    const int len = h ? part.R.Width() : part.R.Height();
    // A missing picture or a part with no length is skipped, not drawn at zero size.
    if (!pic || len <= 0) continue;
    std::unique_ptr<TYxSkinImage> face(h ? ResizeHorzImg(pic, len, 0) : ResizeVertImg(pic, len));
    if (face) face->DrawTo(*B, part.R.Left, part.R.Top);
  }
}

// ================================================================ parts

void TYxSkinScrollBar::TestActive(int X, int Y) {
  // The rectangles follow the position at once, not at the next paint.
  CalcRects();
  // The first hit wins, in the order thumb, end arrow, start arrow.
  OldActiveButton = ActiveButton;
  ActiveButton = YX_SB_NONE;
  for (int i = 0; i < 3; ++i)
    if (PtInRect(FButtons[i].R, TPoint(X, Y))) {
      ActiveButton = i;
      break;
    }
  // While one part is held no other part lights up.
  if (CaptureButton != YX_SB_NONE && ActiveButton != YX_SB_NONE && ActiveButton != CaptureButton)
    ActiveButton = YX_SB_NONE;
  // Enter and leave fire only when the hot part changes, so moving within one part causes no
  // repaint.
  if (ActiveButton == OldActiveButton) return;
  if (OldActiveButton != YX_SB_NONE) ButtonLeave(OldActiveButton);
  if (ActiveButton != YX_SB_NONE) ButtonEnter(ActiveButton);
}

void TYxSkinScrollBar::ButtonEnter(int Index) {
  FButtons[Index].MouseIn = true;
  Invalidate();
  // A held arrow repeats again once the mouse is back on it.
  if (Index != YX_SB_THUMB && FButtons[Index].Down) StartRepeat(YX_SB_REPEAT_INTERVAL);
}

void TYxSkinScrollBar::ButtonLeave(int Index) {
  FButtons[Index].MouseIn = false;
  Invalidate();
  // Paused, not ended: TimerMode stays for the return of the mouse.
  if (Index != YX_SB_THUMB && FButtons[Index].Down && HandleAllocated())
    KillTimer(GetHandleNoCreate(), YX_SB_REPEAT_TIMER);
}

// Both the thumb and the arrows mark the part pressed. The thumb records the press coordinate and
// its offset for CalcValue. An arrow steps once at once and then arms the repeat timer with the
// short first delay.
void TYxSkinScrollBar::ButtonDown(int Index, int X, int Y) {
  FButtons[Index].Down = true;
  Invalidate();
  switch (Index) {
    case YX_SB_THUMB:
      OMPos = Horizontal() ? X : Y;
      OldBOffset = BOffset;
      FDown = true;
      Invalidate();
      break;
    case YX_SB_END_ARROW:
      DoUpButtonClick();
      TimerMode = YX_SB_TM_END_ARROW;
      StartRepeat(YX_SB_FIRST_DELAY);
      break;
    case YX_SB_START_ARROW:
      DoDownButtonClick();
      TimerMode = YX_SB_TM_START_ARROW;
      StartRepeat(YX_SB_FIRST_DELAY);
      break;
    default: break;
  }
}

// The hot state is cleared only when the mouse is no longer over the released part.
void TYxSkinScrollBar::ButtonUp(int Index) {
  FButtons[Index].Down = false;
  if (Index != ActiveButton) FButtons[Index].MouseIn = false;
  Invalidate();
  if (Index == YX_SB_THUMB)
    FDown = false;
  else
    StopRepeat();
}

void TYxSkinScrollBar::StartRepeat(UINT Interval) {
  if (HandleAllocated()) SetTimer(GetHandleNoCreate(), YX_SB_REPEAT_TIMER, Interval, nullptr);
}

void TYxSkinScrollBar::StopRepeat() {
  if (HandleAllocated()) KillTimer(GetHandleNoCreate(), YX_SB_REPEAT_TIMER);
  // Resetting the mode makes any tick that is still queued fall into WMTimer's default branch.
  TimerMode = YX_SB_TM_NONE;
}

// ================================================================ events

void TYxSkinScrollBar::DoChange() {
  if (OnChange) OnChange(this);
}

void TYxSkinScrollBar::DoLastChange() {
  if (OnLastChange) OnLastChange(this);
}

// An assigned handler replaces the step: Position then moves only if the handler moves it.
void TYxSkinScrollBar::DoUpButtonClick() {
  if (OnUpButtonClick)
    OnUpButtonClick(this);
  else
    StepBy(FSmallChange);
}

void TYxSkinScrollBar::DoDownButtonClick() {
  if (OnDownButtonClick)
    OnDownButtonClick(this);
  else
    StepBy(-int64_t(FSmallChange));
}

// Page events fire after the page step and add no step of their own.
void TYxSkinScrollBar::DoPageUp() {
  if (OnPageUp) OnPageUp(this);
}

void TYxSkinScrollBar::DoPageDown() {
  if (OnPageDown) OnPageDown(this);
}

// ================================================================ mouse and keys

void TYxSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Other buttons only reach the inherited handler and change none of the bar's state.
  if (Button != mbLeft) return;
  MouseD = true;
  MX = X;
  MY = Y;
  // Recomputed so the hit test uses the current geometry. WaitMode makes the first timer tick only
  // switch to the steady rate.
  CalcRects();
  TimerMode = YX_SB_TM_NONE;
  WaitMode = true;
  const TPoint pt(X, Y);
  for (int i = 0; i < 3; ++i)
    if (PtInRect(FButtons[i].R, pt)) {
      CaptureButton = i;
      ButtonDown(i, X, Y);
      return;
    }
  // A press outside every part and outside the track is ignored.
  if (!PtInRect(NewTrackArea, pt)) return;
  const TRect& thumb = FButtons[YX_SB_THUMB].R;
  // A press before the thumb steps towards Min and fires OnPageUp; a press after it steps towards
  // Max and fires OnPageDown.
  if ((Horizontal() ? X : Y) < (Horizontal() ? thumb.Left : thumb.Top)) {
    StepBy(-int64_t(FLargeChange));
    TimerMode = YX_SB_TM_PAGE_START;
    StartRepeat(YX_SB_FIRST_DELAY);
    DoPageUp();
  } else {
    StepBy(FLargeChange);
    TimerMode = YX_SB_TM_PAGE_END;
    StartRepeat(YX_SB_FIRST_DELAY);
    DoPageDown();
  }
}

void TYxSkinScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  MX = X;
  MY = Y;
  // Updates the hot part and keeps MX/MY current for the page repeat in WMTimer.
  TestActive(X, Y);
  if (FDown) {
    const int d = (Horizontal() ? X : Y) - OMPos;
    // d may be negative or past the track; CalcValue clamps it, and the setter fires OnChange only
    // on a real change.
    SetPosition(FPageSize != 0 ? CalcValue(d) : CalcValue(ClampToInt(int64_t(d) + OldBOffset)));
  }
  inherited::MouseMove(Shift, X, Y);
}

void TYxSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // Only the left button's release ends what its press began.
  if (Button != mbLeft) return;
  MouseD = false;
  // Page repeats stop here; an arrow's repeat stops through ButtonUp.
  if (TimerMode >= YX_SB_TM_PAGE_START) StopRepeat();
  const int captured = CaptureButton;
  if (captured != YX_SB_NONE) ButtonUp(captured);
  // OnLastChange follows every thumb press, whether or not the thumb moved.
  if (captured == YX_SB_THUMB) DoLastChange();
  CaptureButton = YX_SB_NONE;
}

void TYxSkinScrollBar::KeyDown(WORD& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Keys step the bar only when it may take the focus. Left and up step towards Min; right and
  // down step towards Max.
  if (!FCanFocused) return;
  switch (Key) {
    case VK_LEFT:
    case VK_UP: StepBy(-int64_t(FSmallChange)); break;
    case VK_RIGHT:
    case VK_DOWN: StepBy(FSmallChange); break;
    default: break;
  }
}

// ================================================================ messages

void TYxSkinScrollBar::WndProc(TMessage& M) {
  if (FCanFocused && !Designing()) {
    // For a focusable bar, a left press first takes the focus. FClicksDisabled drops any
    // CN_COMMAND that arrives during SetFocus.
    if ((M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK) && HandleAllocated() && !Focused()) {
      FClicksDisabled = true;
      ::yx::SetFocus(GetHandleNoCreate());
      FClicksDisabled = false;
      // A bar that could not take the focus ignores the press.
      if (!Focused()) return;
    } else if (M.Msg == CN_COMMAND && FClicksDisabled) {
      return;
    }
  }
  inherited::WndProc(M);
}

void TYxSkinScrollBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_TIMER: WMTimer(M); break;
    case WM_MOUSEWHEEL: WMMouseWheel(M); break;
    case WM_SETFOCUS: WMSetFocus(M); break;
    case WM_KILLFOCUS: WMKillFocus(M); break;
    case WM_SIZE: WMSize(M); break;
    case CM_MOUSEENTER: CMMouseEnter(M); break;
    case CM_MOUSELEAVE: CMMouseLeave(M); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(M); break;
    // Repaints because a disabled bar hides its thumb.
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(M);
      Invalidate();
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxSkinScrollBar::WMTimer(TMessage& M) {
  // The inherited handler runs first, for every timer id.
  inherited::Dispatch(M);
  const UINT_PTR id = UINT_PTR(M.WParam);
  if (id == YX_SB_REALIGN_TIMER) {
    // One-shot: the realign timer is killed before the dip, so it fires once per show or hide.
    if (HandleAllocated()) KillTimer(GetHandleNoCreate(), YX_SB_REALIGN_TIMER);
    // A size change makes the parent lay out its aligned children again;
    // the thickness rule must not undo the dip.
    const int h = Height();
    // FRealigning keeps SetBounds and WMSize from forcing the skin thickness back in the middle of
    // the dip.
    FRealigning = true;
    SetHeight(h - 1);
    SetHeight(h);
    FRealigning = false;
    return;
  }
  if (id != YX_SB_REPEAT_TIMER) return;
  // The first tick after the press only re-arms the timer at the steady rate, so the first
  // repeated step comes about 11 + 50 ms after the press.
  if (WaitMode) {
    WaitMode = false;
    StartRepeat(YX_SB_REPEAT_INTERVAL);
    return;
  }
  switch (TimerMode) {
    case YX_SB_TM_START_ARROW: DoDownButtonClick(); break;
    case YX_SB_TM_END_ARROW: DoUpButtonClick(); break;
    // The page repeat keeps going only while the last mouse point is still before the thumb. Once
    // the thumb reaches the pointer, the repeat ends. TestActive refreshes the rectangles first.
    case YX_SB_TM_PAGE_START: {
      TestActive(MX, MY);
      const TRect& thumb = FButtons[YX_SB_THUMB].R;
      if (Horizontal() ? MX < thumb.Left : MY < thumb.Top) {
        StepBy(-int64_t(FLargeChange));
        DoPageUp();
      } else {
        StopRepeat();
      }
      break;
    }
    case YX_SB_TM_PAGE_END: {
      TestActive(MX, MY);
      const TRect& thumb = FButtons[YX_SB_THUMB].R;
      // The mirror case: the repeat keeps going only while the mouse point lies beyond the thumb's
      // far edge.
      if (Horizontal() ? MX > thumb.Right : MY > thumb.Bottom) {
        StepBy(FLargeChange);
        DoPageDown();
      } else {
        StopRepeat();
      }
      break;
    }
    default:
      // Nothing to repeat: a stray tick.
      StopRepeat();
      break;
  }
}

void TYxSkinScrollBar::WMMouseWheel(TMessage& M) {
  // Not passed on: a host that forwards the wheel to its bar must not get
  // it back.
  M.Result = 0;
  // Only a focusable bar that has the focus reacts to the wheel; otherwise Result stays 0.
  if (!FCanFocused || !HandleAllocated() || !Focused()) return;
  const int delta = int16_t(HIWORD(uint32_t(M.WParam)));
  // A positive delta (wheel turned away from the user) steps towards Min; zero or negative steps
  // towards Max.
  if (delta <= 0)
    StepBy(FSmallChange);
  else
    StepBy(-int64_t(FSmallChange));
  M.Result = 1;
}

void TYxSkinScrollBar::WMSetFocus(TMessage& M) {
  inherited::Dispatch(M);
  // Repaints so the focused look appears or goes away with the focus.
  if (FCanFocused) Invalidate();
}

void TYxSkinScrollBar::WMKillFocus(TMessage& M) {
  inherited::Dispatch(M);
  if (FCanFocused) Invalidate();
}

void TYxSkinScrollBar::WMSize(TMessage& M) {
  inherited::Dispatch(M);
  // Skipped during the realign dip, so the one-pixel change survives until WMTimer restores it.
  if (FRealigning) return;
  // The skin decides the thickness.
  if (Horizontal())
    SetHeight(GetRealSize());
  else
    SetWidth(GetRealSize());
}

void TYxSkinScrollBar::CMMouseEnter(TMessage& M) {
  inherited::Dispatch(M);
  // Only messages with LParam 0 change the bar, and never at design time.
  if (M.LParam != 0 || Designing()) return;
  FMouseInClientRect = true;
  Invalidate();
}

void TYxSkinScrollBar::CMMouseLeave(TMessage& M) {
  inherited::Dispatch(M);
  if (M.LParam != 0 || Designing()) return;
  FMouseInClientRect = false;
  // The hot part is forgotten only when nothing is held, so a captured part or a dragged thumb
  // keeps its look.
  if (ActiveButton != YX_SB_NONE && CaptureButton == YX_SB_NONE && !FDown) {
    FButtons[ActiveButton].MouseIn = false;
    ActiveButton = YX_SB_NONE;
  }
  // Leaving the bar ends a page repeat, in either direction.
  if (MouseD && TimerMode >= YX_SB_TM_PAGE_START) StopRepeat();
  Invalidate();
}

void TYxSkinScrollBar::CMWantSpecialKey(TMessage& M) {
  inherited::Dispatch(M);
  // Claims VK_LEFT through VK_DOWN for a focusable bar, so KeyDown receives the four arrow keys
  // instead of dialog navigation.
  if (FCanFocused && M.WParam >= VK_LEFT && M.WParam <= VK_DOWN) M.Result = 1;
}

// Makes the class known by name, so form files that name it can create it.
void RegisterYxSkinScrollBarClasses() { RegisterClasses({TYxSkinScrollBar::StaticClass()}); }

}  // namespace yx
