#pragma once
// The skinned scroll bar.
//
// A windowed bar drawn entirely from skin pictures: a track, a thumb and two
// arrows, each with a normal, hot and pressed picture, in a horizontal and a
// vertical set. It tracks the thumb, repeats arrow and page steps while the
// button is held (one window timer) and steps with the wheel and the arrow
// keys when it may take the focus.
//
// Scrolling controls use it as their visible scroll bar: they copy their
// scroll state in with SetRange and move their content in OnChange. SetRange
// with a position that is already in range never fires OnChange, so host and
// bar cannot feed back into each other.
#include <cstdint>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

// One part of the bar: its rectangle in client coordinates, whether the
// mouse is over it and whether it is pressed.
struct TyxControlButton {
  TRect R;
  bool MouseIn = false;
  bool Down = false;
};

// Part numbers. -1 stands for no part.
constexpr int YX_SB_THUMB = 0;
constexpr int YX_SB_END_ARROW = 1;    // bottom arrow of a vertical bar, right arrow of a horizontal one
constexpr int YX_SB_START_ARROW = 2;  // top arrow, left arrow
constexpr int YX_SB_NONE = -1;

// What the repeat timer does on a tick.
constexpr int YX_SB_TM_NONE = 0;
constexpr int YX_SB_TM_START_ARROW = 1;
constexpr int YX_SB_TM_END_ARROW = 2;
constexpr int YX_SB_TM_PAGE_START = 3;
constexpr int YX_SB_TM_PAGE_END = 4;

// The window timers of the bar: the repeat timer (a short first delay, then
// the steady rate) and the one-shot timer that makes the parent realign
// after an automatic show or hide.
constexpr UINT_PTR YX_SB_REPEAT_TIMER = 1;
constexpr UINT_PTR YX_SB_REALIGN_TIMER = 2000;
constexpr UINT YX_SB_FIRST_DELAY = 11;
constexpr UINT YX_SB_REPEAT_INTERVAL = 50;
constexpr UINT YX_SB_REALIGN_DELAY = 50;
// The shortest thumb (96-DPI pixels).
constexpr int YX_SB_MIN_THUMB = 21;

class TYxSkinScrollBar : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinScrollBar, TYxSkinCustomControl)
 public:
  explicit TYxSkinScrollBar(TComponent* AOwner);
  ~TYxSkinScrollBar() override;
  static void Publish(TPublisher<TYxSkinScrollBar>& P);

  // ---- pictures (vertical set, then horizontal set, then the arrows' states)
  const TYxResID& Scrollbar_bar_down() const { return FScrollbar_bar_down; }
  void SetScrollbar_bar_down(const TYxResID& V) { SetResID(FScrollbar_bar_down, V); }
  const TYxResID& Scrollbar_bar_highlight() const { return FScrollbar_bar_highlight; }
  void SetScrollbar_bar_highlight(const TYxResID& V) { SetResID(FScrollbar_bar_highlight, V); }
  const TYxResID& Scrollbar_bar_normal() const { return FScrollbar_bar_normal; }
  void SetScrollbar_bar_normal(const TYxResID& V) { SetResID(FScrollbar_bar_normal, V); }
  // Its width is a vertical bar's thickness.
  const TYxResID& Scrollbar_bkg() const { return FScrollbar_bkg; }
  void SetScrollbar_bkg(const TYxResID& V) { SetResID(FScrollbar_bkg, V); }
  const TYxResID& Scrollbar_arrowdown_normal() const { return FScrollbar_arrowdown_normal; }
  void SetScrollbar_arrowdown_normal(const TYxResID& V) { SetResID(FScrollbar_arrowdown_normal, V); }
  // Its height is a vertical arrow's length.
  const TYxResID& Scrollbar_arrowup_normal() const { return FScrollbar_arrowup_normal; }
  void SetScrollbar_arrowup_normal(const TYxResID& V) { SetResID(FScrollbar_arrowup_normal, V); }
  // Its height is a horizontal bar's thickness.
  const TYxResID& Scrollbar_horz_bkg() const { return FScrollbar_horz_bkg; }
  void SetScrollbar_horz_bkg(const TYxResID& V) { SetResID(FScrollbar_horz_bkg, V); }
  const TYxResID& Scrollbar_horzbar_down() const { return FScrollbar_horzbar_down; }
  void SetScrollbar_horzbar_down(const TYxResID& V) { SetResID(FScrollbar_horzbar_down, V); }
  const TYxResID& Scrollbar_horzbar_highlight() const { return FScrollbar_horzbar_highlight; }
  void SetScrollbar_horzbar_highlight(const TYxResID& V) { SetResID(FScrollbar_horzbar_highlight, V); }
  const TYxResID& Scrollbar_horzbar_normal() const { return FScrollbar_horzbar_normal; }
  void SetScrollbar_horzbar_normal(const TYxResID& V) { SetResID(FScrollbar_horzbar_normal, V); }
  // Its size is a horizontal arrow's size.
  const TYxResID& Scrollbar_arrowleft_normal() const { return FScrollbar_arrowleft_normal; }
  void SetScrollbar_arrowleft_normal(const TYxResID& V) { SetResID(FScrollbar_arrowleft_normal, V); }
  const TYxResID& Scrollbar_arrowright_normal() const { return FScrollbar_arrowright_normal; }
  void SetScrollbar_arrowright_normal(const TYxResID& V) { SetResID(FScrollbar_arrowright_normal, V); }
  const TYxResID& Scrollbar_arrowdown_down() const { return FScrollbar_arrowdown_down; }
  void SetScrollbar_arrowdown_down(const TYxResID& V) { SetResID(FScrollbar_arrowdown_down, V); }
  const TYxResID& Scrollbar_arrowdown_highlight() const { return FScrollbar_arrowdown_highlight; }
  void SetScrollbar_arrowdown_highlight(const TYxResID& V) { SetResID(FScrollbar_arrowdown_highlight, V); }
  const TYxResID& Scrollbar_arrowleft_down() const { return FScrollbar_arrowleft_down; }
  void SetScrollbar_arrowleft_down(const TYxResID& V) { SetResID(FScrollbar_arrowleft_down, V); }
  const TYxResID& Scrollbar_arrowleft_highlight() const { return FScrollbar_arrowleft_highlight; }
  void SetScrollbar_arrowleft_highlight(const TYxResID& V) { SetResID(FScrollbar_arrowleft_highlight, V); }
  const TYxResID& Scrollbar_arrowright_down() const { return FScrollbar_arrowright_down; }
  void SetScrollbar_arrowright_down(const TYxResID& V) { SetResID(FScrollbar_arrowright_down, V); }
  const TYxResID& Scrollbar_arrowright_highlight() const { return FScrollbar_arrowright_highlight; }
  void SetScrollbar_arrowright_highlight(const TYxResID& V) { SetResID(FScrollbar_arrowright_highlight, V); }
  const TYxResID& Scrollbar_arrowup_down() const { return FScrollbar_arrowup_down; }
  void SetScrollbar_arrowup_down(const TYxResID& V) { SetResID(FScrollbar_arrowup_down, V); }
  const TYxResID& Scrollbar_arrowup_highlight() const { return FScrollbar_arrowup_highlight; }
  void SetScrollbar_arrowup_highlight(const TYxResID& V) { SetResID(FScrollbar_arrowup_highlight, V); }

  // ---- behaviour
  // The bar hides itself while its page size is 0 (see SetRange); turning
  // it on hides the bar at once.
  bool AutoHide() const { return FAutoHide; }
  void SetAutoHide(bool V);
  // The bar takes the keyboard focus (arrow keys and wheel then step it);
  // TabStop follows.
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool V);
  // Swaps width and height when the bar lies across its new direction.
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind V);
  // 0: no page, the thumb has a fixed length. A page that does not fit
  // between Position and Max (or a negative one) is refused.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int V);
  int Min() const { return FMin; }
  void SetMin(int V);
  int Max() const { return FMax; }
  void SetMax(int V);
  // Clamped into [Min, Max - PageSize + 1] (into [Min, Max] without a
  // page); a change fires OnChange.
  int Position() const { return FPosition; }
  void SetPosition(int V);
  // Arrow, key and wheel step.
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int V);
  // Page step.
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int V);

  // Position changed through the Position setter.
  TNotifyEvent OnChange;
  // The left button went up after pressing the thumb.
  TNotifyEvent OnLastChange;
  // The end arrow was pressed or repeats; replaces the default step.
  TNotifyEvent OnUpButtonClick;
  // The start arrow was pressed or repeats; replaces the default step.
  TNotifyEvent OnDownButtonClick;
  // After a page step towards the start.
  TNotifyEvent OnPageUp;
  // After a page step towards the end.
  TNotifyEvent OnPageDown;

  // ---- for hosts
  // The control that drives the bar; stored for it, never consulted (and
  // cleared when that control goes away).
  TWinControl* BindingWinControl() const { return FBindingWinControl; }
  void SetBindingWinControl(TWinControl* V);
  // Mirrors a host's scroll state. A position inside the range is stored
  // without OnChange; one outside goes through the Position setter. With
  // AutoHide the bar shows exactly while APageSize is not 0. Nothing at
  // design time.
  void SetRange(int AMin, int AMax, int APosition, int APageSize);
  // The thickness the skin gives the bar (0 without the track picture).
  int GetRealSize();

  // ---- state, for hosts and tests
  const TyxControlButton& Buttons(int Index) const { return FButtons[Index]; }
  const TRect& TrackArea() const { return NewTrackArea; }
  int GetOffset1() const { return Offset1; }
  int GetOffset2() const { return Offset2; }
  int GetBOffset() const { return BOffset; }
  int GetTimerMode() const { return TimerMode; }
  bool GetWaitMode() const { return WaitMode; }
  int GetActiveButton() const { return ActiveButton; }
  int GetCaptureButton() const { return CaptureButton; }
  bool ThumbDragging() const { return FDown; }
  bool MouseInClientRect() const { return FMouseInClientRect; }
  bool LeftButtonHeld() const { return MouseD; }

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Places the arrows, the track and the thumb for the current state.
  void CalcRects();
  // Finds the part under (X, Y) and moves the hot look.
  void TestActive(int X, int Y);
  // The position for a thumb displacement of D pixels.
  int CalcValue(int D);
  void ButtonEnter(int Index);
  void ButtonLeave(int Index);
  void ButtonDown(int Index, int X, int Y);
  void ButtonUp(int Index);

  virtual void DoChange();
  virtual void DoLastChange();
  virtual void DoUpButtonClick();
  virtual void DoDownButtonClick();
  virtual void DoPageUp();
  virtual void DoPageDown();

  // Handlers.
  void WMTimer(TMessage& M);
  void WMMouseWheel(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMSize(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMWantSpecialKey(TMessage& M);

  TyxControlButton FButtons[3];
  int Offset1 = 0, Offset2 = 0, BOffset = 0;
  TRect NewTrackArea;
  bool FDown = false;
  bool FMouseInClientRect = false;
  int OMPos = 0, OldBOffset = 0;
  int MX = 0, MY = 0;
  bool MouseD = false;
  bool WaitMode = false;
  bool FClicksDisabled = false;
  int TimerMode = YX_SB_TM_NONE;
  int ActiveButton = YX_SB_NONE;
  int OldActiveButton = YX_SB_NONE;
  int CaptureButton = YX_SB_NONE;

 private:
  void SetResID(TYxResID& Field, const TYxResID& V);
  TYxSkinImage* Picture(const TYxResID& ID);
  bool Horizontal() const { return FKind == sbHorizontal; }
  // The upper bound of Position for the current range and page.
  int64_t UpperBound() const;
  // Position moved by Delta through the setter, saturating at the integer range.
  void StepBy(int64_t Delta);
  void StartRepeat(UINT Interval);
  // Kills the repeat timer and forgets what it did.
  void StopRepeat();
  // The bar shows the focused look: it has the focus and may take it.
  bool FocusedLook();
  bool Loading() const { return ComponentState().Contains(csLoading); }

  TYxResID FScrollbar_bar_down, FScrollbar_bar_highlight, FScrollbar_bar_normal, FScrollbar_bkg;
  TYxResID FScrollbar_arrowdown_normal, FScrollbar_arrowup_normal, FScrollbar_horz_bkg;
  TYxResID FScrollbar_horzbar_down, FScrollbar_horzbar_highlight, FScrollbar_horzbar_normal;
  TYxResID FScrollbar_arrowleft_normal, FScrollbar_arrowright_normal;
  TYxResID FScrollbar_arrowdown_down, FScrollbar_arrowdown_highlight;
  TYxResID FScrollbar_arrowleft_down, FScrollbar_arrowleft_highlight;
  TYxResID FScrollbar_arrowright_down, FScrollbar_arrowright_highlight;
  TYxResID FScrollbar_arrowup_down, FScrollbar_arrowup_highlight;
  bool FAutoHide = false;
  bool FCanFocused = false;
  TScrollBarKind FKind = sbHorizontal;
  int FPageSize = 0;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  TWinControl* FBindingWinControl = nullptr;
  // Set while the realign timer changes the height on purpose.
  bool FRealigning = false;
};

// Makes the scroll bar known to the form-file reader.
void RegisterYxSkinScrollBarClasses();

}  // namespace yx
