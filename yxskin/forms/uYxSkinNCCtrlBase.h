#pragma once
// Windowless controls of a skinned form's title bar (caption buttons,
// labels, images, menu items). They have no window: the form skin keeps them
// in its list, lets them paint into the title-bar buffer and routes the
// non-client mouse input to them. With an opaque layered border a control
// may live on one of the border windows instead (PutSide).
//
// A control registers with its form by posting SKM_ADDNCCONTROL (the form's
// window may not exist yet; a shared 100 ms timer retries until the form has
// taken it). The same timer notices when the cursor has left the window the
// control paints on.
#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TBitmap32;
class TForm;
class THintWindow;
class TTimer;
class TYxSkinNCCtrlBase;

enum class TNCCtrlAlign : uint8_t { caLeft, caRight };
using enum TNCCtrlAlign;
YX_ENUM_NAMES(TNCCtrlAlign, "caLeft", "caRight")

enum class TSideKind : uint8_t { skdTop, skdBottom, skdLeft, skdRight };
using enum TSideKind;
YX_ENUM_NAMES(TSideKind, "skdTop", "skdBottom", "skdLeft", "skdRight")

// The window a title-bar control is registered with (the form skin). It is
// told when a control goes away by any path, so that no list keeps a
// dangling entry.
class IYxNCCtrlHost {
 public:
  virtual ~IYxNCCtrlHost() = default;
  virtual void NCControlDestroyed(TYxSkinNCCtrlBase* Ctrl) = 0;
};

// Where a control sits: X from the left or the right edge of the window it
// measures against, Y from the top, both at 96 DPI; Width and Height in
// pixels.
class TNCCtrlPos : public TPersistent {
  YX_CLASS(TNCCtrlPos, TPersistent)
 public:
  explicit TNCCtrlPos(TForm* AForm = nullptr);
  static void Publish(TPublisher<TNCCtrlPos>& P);
  // Copies Align, XValue, YValue, UseDefault, Width and Height (one change
  // notification at most).
  void Assign(TPersistent* Source) override;

  TNCCtrlAlign Align() const { return FAlign; }
  void SetAlign(TNCCtrlAlign Value);
  int XValue() const { return FXValue; }
  void SetXValue(int Value);
  int YValue() const { return FYValue; }
  void SetYValue(int Value);
  bool UseDefault() const { return FUseDefault; }
  void SetUseDefault(bool Value) { FUseDefault = Value; }

  // caLeft: scaled XValue; caRight: the window's width less scaled XValue.
  virtual int GetX();
  // Scaled YValue.
  virtual int GetY();
  int X() { return GetX(); }
  int Y() { return GetY(); }
  virtual int GetWidth() { return FWidth; }
  virtual int GetHeight() { return FHeight; }
  int Width() { return GetWidth(); }
  int Height() { return GetHeight(); }
  void SetWidth(int Value) { FWidth = Value; }
  void SetHeight(int Value) { FHeight = Value; }
  int DisplayWidth();
  int DisplayHeight();

  // The window the position measures against.
  TForm* Form() const { return FForm; }
  void SetForm(TForm* Value) { FForm = Value; }

  // While locked no change is reported.
  void Lock() { FLocked = true; }
  void UnLock() { FLocked = false; }
  bool Locked() const { return FLocked; }
  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  int FWidth = 0;
  int FYValue = 0;
  int FHeight = 0;
  int FXValue = 0;
  TNCCtrlAlign FAlign = caLeft;
  TForm* FForm = nullptr;
  bool FUseDefault = false;
  bool FLocked = false;
};

class TYxSkinNCCtrlBase : public TComponent {
  YX_CLASS(TYxSkinNCCtrlBase, TComponent)
 public:
  // AOwner is the form the control belongs to.
  explicit TYxSkinNCCtrlBase(TComponent* AOwner);
  ~TYxSkinNCCtrlBase() override;
  static void Publish(TPublisher<TYxSkinNCCtrlBase>& P);

  // Takes the control off its form at run time: the form removes it from
  // its list and frees it.
  void RemoveSelf();
  // Asks the window the control paints on to repaint its frame.
  void Invalidate();

  // --- Called by the form skin and the layered border ---------------------------
  virtual void DoTimer(TObject* Sender);
  virtual void LMouseDown();
  virtual void LMouseUp();
  // Any non-client mouse move over the window the control paints on; the
  // control reads the cursor itself.
  virtual void NCMouseMove(const TPoint& CursorPos);
  // Draws the control at (Pos.X, Pos.Y) of Bitmap (the title-bar buffer or
  // a border strip).
  virtual void Paint(TBitmap32* Bitmap);
  virtual void DPIChanged() {}
  // Decorations (labels, images) do not stop a double-click on the title
  // bar from maximising, and take clicks only when Clickable says so.
  virtual bool IsDecoration() const { return false; }
  virtual bool Clickable() const { return true; }

  // The control's rectangle in the coordinates of the window it paints on,
  // moved by ClientRectOffset.
  TRect ClientRect() { return GetRect(); }
  const TPoint& ClientRectOffset() const { return FClientRectOffset; }
  void SetClientRectOffset(const TPoint& Value) { FClientRectOffset = Value; }

  TNCCtrlPos* Pos() const { return FPos.get(); }
  // Copies the members of Value; the control keeps its own position object.
  void SetPos(TNCCtrlPos* Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TSideKind PutSide() const { return FPutSide; }
  void SetPutSide(TSideKind Value) { FPutSide = Value; }
  intptr_t Data() const { return FData; }
  void SetData(intptr_t Value) { FData = Value; }

  bool CursorEnter() const { return FMouseEnter; }
  bool Hooked() const { return FHooked; }
  void SetHooked(bool Value) { FHooked = Value; }
  // The form skin that registered the control (an IYxNCCtrlHost). A host
  // that is a component is watched: its destruction clears the reference.
  TObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TObject* Value);

  // The window the control paints on and measures against: the form, or a
  // layered border window that adopted it.
  TForm* Form() const { return FForm; }
  void SetForm(TForm* Value);
  // The skinned form, kept when a border window adopted the control. When
  // the adopting window goes away the control falls back to this form.
  TForm* SourceForm() const { return FSourceForm; }
  void SetSourceForm(TForm* Value);
  // The skinned form whatever window the control paints on.
  TForm* SkinnedForm() const { return FSourceForm ? FSourceForm : FForm; }

  THintWindow* HintWindow() const { return FHintWindow.get(); }

  TNotifyEvent OnLMouseDown;
  TNotifyEvent OnLMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TYxDPIChangedEvent OnDPIChanged;

 protected:
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove() {}
  virtual int GetWidth();
  virtual int GetHeight();
  virtual TRect GetRect();
  void DoPosChanged(TObject* Sender);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  // Paint has something to draw on: a window, and the control is not going
  // away.
  bool CanPaint() const { return FForm && !IsDestroying(); }
  // Posts the registration to the skinned form when its window exists.
  void PostRegistration();
  // Tells the host that the control goes away and forgets it. Descendants
  // call it first in their destructors so the host never sees a half-torn
  // control; calling it again does nothing.
  void DetachFromHost();

  std::unique_ptr<THintWindow> FHintWindow;
  std::unique_ptr<TNCCtrlPos> FPos;
  String FHint;
  TPoint FClientRectOffset;
  bool FVisible = true;
  TObject* FParentObject = nullptr;
  intptr_t FData = 0;
  TPoint FOldPos;
  TSideKind FPutSide = skdTop;
  bool FHooked = false;
  bool FMouseEnter = false;
  TForm* FForm = nullptr;
  TForm* FSourceForm = nullptr;
};

// Set while a title-bar control shows its own cursor: the form skin then
// keeps the system from resetting it.
extern bool gHookedCursor;

// The one 100 ms timer that drives every live title-bar control.
class TNCTimerHub {
 public:
  TNCTimerHub();
  ~TNCTimerHub();
  TNCTimerHub(const TNCTimerHub&) = delete;
  TNCTimerHub& operator=(const TNCTimerHub&) = delete;
  void Add(TYxSkinNCCtrlBase* Ctrl);
  void Remove(TYxSkinNCCtrlBase* Ctrl);
  int Count() const { return FList.Count(); }
  TYxSkinNCCtrlBase* Items(int Index) const { return static_cast<TYxSkinNCCtrlBase*>(FList.Items(Index)); }
  bool Contains(const void* Ctrl) const { return FList.IndexOf(const_cast<void*>(Ctrl)) >= 0; }
  // True while Tick walks the list.
  bool Ticking() const { return FTicking; }
  // One tick: every control's DoTimer, last first; one control's failure
  // does not stop the others.
  void Tick();
  TTimer* Timer() const { return FTimer.get(); }

 private:
  std::unique_ptr<TTimer> FTimer;
  TList FList;
  bool FTicking = false;
};

// The hub while any title-bar control lives (nullptr otherwise). When the
// last control goes away inside a tick, the idle hub is kept with its timer
// stopped until the next control arrives or FinalizeYxSkinNCCtrlBase runs.
TNCTimerHub* NCTimerHub();
// Whether P is a title-bar control that is still alive: the registration
// message carries a pointer that may have died before the message arrived.
bool IsLiveNCControl(const void* P);
// Frees the hub (at library shut-down).
void FinalizeYxSkinNCCtrlBase();

}  // namespace yx
