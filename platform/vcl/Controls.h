#pragma once
// Controls: TControl (windowless or windowed), TWinControl (owns a window of
// the window system, created lazily), TGraphicControl and TCustomControl.
//
// Message path, as on the platform: the window's raw procedure (subclassable
// with SetWindowLongPtr) -> MainWndProc (exceptions go to the application)
// -> WindowProc (a replaceable TWndMethod, the default being WndProc) ->
// WndProc -> Dispatch (one switch per class calling its handlers; unknown
// messages go to inherited::Dispatch) -> DefaultHandler -> DefWindowProc.
// Perform starts at WindowProc.
//
// Windowless children are painted by their parent (PaintControls) and get
// their mouse messages from it (the control under the pointer, or the one
// holding the mouse capture).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"

namespace yx {

class TControl;
class TWinControl;
class TCustomForm;
class TFont;
class TCanvas;
class TPopupMenu;
class TBasicAction;
class TBasicActionLink;

YX_DECLARE_EXCEPTION(EInvalidOperation, Exception)

using TWndMethod = std::function<void(TMessage&)>;

enum TDragMode : uint8_t { dmManual, dmAutomatic };
YX_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")
// What a windowed control asks of the input method while it has the focus.
enum TImeMode : uint8_t {
  imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel,
  imHanguel
};
YX_ENUM_NAMES(TImeMode, "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
              "imKata", "imChinese", "imSHanguel", "imHanguel")
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
enum TDragMessage : uint8_t { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

// What is being dragged: the source control and where the pointer is.
class TDragObject : public TObject {
  YX_CLASS(TDragObject, TObject)
 public:
  TDragObject() = default;
  TPoint DragPos;        // screen
  TControl* DragTarget = nullptr;
  bool Dropped = false;
  bool Cancelling = false;
};

class TDragControlObject : public TDragObject {
  YX_CLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* AControl = nullptr) : Control(AControl) {}
  TControl* Control;
};

using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
YX_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
YX_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem : uint8_t {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
  csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint, csPaintCopy
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem : uint8_t {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopyState, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating,
  csAligning, csGlassPaint, csPrintClient
};
using TControlState = TSet<TControlStateItem>;


using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Margins of a control aligned with margins (3 pixels on every side by default).
class TMargins : public TPersistent {
  YX_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(TControl* AControl = nullptr) : FControl(AControl) {}
  static void Publish(TPublisher<TMargins>& P);
  void Assign(TPersistent* Source) override;
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int V) { Set(FLeft, V); }
  void SetTop(int V) { Set(FTop, V); }
  void SetRight(int V) { Set(FRight, V); }
  void SetBottom(int V) { Set(FBottom, V); }
  void SetBounds(int L, int T, int R, int B);
  TNotifyEvent OnChange;

 private:
  void Set(int& Field, int V);
  TControl* FControl;
  int FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

// Minimum and maximum sizes (0: no limit).
class TSizeConstraints : public TPersistent {
  YX_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* AControl = nullptr) : FControl(AControl) {}
  static void Publish(TPublisher<TSizeConstraints>& P);
  void Assign(TPersistent* Source) override;
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int V) { Set(FMinWidth, V); }
  void SetMinHeight(int V) { Set(FMinHeight, V); }
  void SetMaxWidth(int V) { Set(FMaxWidth, V); }
  void SetMaxHeight(int V) { Set(FMaxHeight, V); }
  TNotifyEvent OnChange;

 private:
  void Set(int& Field, int V);
  TControl* FControl;
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

class TControl : public TComponent {
  YX_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  static void Publish(TPublisher<TControl>& P);

  // ---- the message path
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  // ---- geometry
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return GetClientRect().Width(); }
  int ClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int V);
  void SetClientHeight(int V);
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr) const;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return true; }
  // A control read from a form file joins the parent it is read inside.
  void ReadState(TReader& Reader) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  // ---- state
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  virtual bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign V);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors V);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool V);
  TMargins* Margins() const { return FMargins.get(); }
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool V);

  // Caption and Text are the same string (WM_SETTEXT / WM_GETTEXT).
  String GetText() const;
  void SetText(const String& V);
  String Caption() const { return GetText(); }
  void SetCaption(const String& V) { SetText(V); }

  TFont* Font() const;
  void SetFont(TFont* V);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool V);
  TColor Color() const { return FColor; }
  void SetColor(TColor V);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V);
  const String& Hint() const { return FHint; }
  void SetHint(const String& V) { FHint = V; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool V);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* V);
  // An action the control follows (Caption, Enabled, Hint, Visible) and
  // runs when clicked.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* V);
  TBasicActionLink* ActionLink() const { return FActionLink.get(); }

  TControlStyle ControlStyle;
  TControlState ControlState;
  // Stored rules of Color and Font: not written while taken from the parent.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }

  bool MouseCapture() const;
  void SetMouseCapture(bool V);
  // Visible and all parents visible (and handle shown for windowed controls).
  virtual bool Showing() const;

  // ---- painting
  virtual void Invalidate();
  void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();
  void BringToFront();
  void SendToBack();
  void SetZOrder(bool TopMost);

  // ---- events
  TNotifyEvent OnClick, OnDblClick, OnResize, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TCanResizeEvent OnCanResize;
  TContextPopupEvent OnContextPopup;

  virtual void Click();
  virtual void DblClick();

  // ---- dragging
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode V) { FDragMode = V; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor V) { FDragCursor = V; }
  // Starts dragging this control at once, or after the pointer moved
  // Threshold pixels (-1: the system's drag distance).
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Tells the active control of every form this control is on that Sender
  // is taking over (CM_CANCELMODE with Sender): drop-downs and other modes
  // close.
  void SendCancelMode(TControl* Sender);
  // Whether a press on Sender, being handled now, has already sent it (the
  // focus move the press causes then does not send it again).
  static bool CancelModeSentFor(TControl* Sender);
  // Ends the drag: drops on the target that accepts it, or cancels.
  void EndDrag(bool Drop);
  bool Dragging() const;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  // Asks whether Source may be dropped here at (X, Y) (client coordinates).
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);

  // Sends a CM_* notification to every child (windowed controls) — see
  // TWinControl::Broadcast.
  virtual bool IsWindowed() const { return false; }

 protected:
  friend class TWinControl;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  virtual void Resize();
  virtual void ConstrainedResize(int& MinW, int& MinH, int& MaxW, int& MaxH) { (void)MinW; (void)MinH; (void)MaxW; (void)MaxH; }
  void DoConstraints(int& W, int& H);
  // Constraints and OnCanResize applied to a size asked for.
  void ApplySizeRules(int& AWidth, int& AHeight);
  virtual void AdjustSize();
  virtual void RequestAlign();
  virtual void VisibleChanging() {}
  virtual void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
  virtual void FontChanged();
  virtual String GetTextBuf() const { return FText; }
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void UpdateAnchorRules();

  // Handlers.
  void WMLButtonDown(TMessage& M);
  void WMLButtonUp(TMessage& M);
  void WMLButtonDblClk(TMessage& M);
  void WMRButtonDown(TMessage& M);
  void WMRButtonUp(TMessage& M);
  void WMMButtonDown(TMessage& M);
  void WMMButtonUp(TMessage& M);
  void WMMouseMove(TMessage& M);
  void WMMouseWheel(TMessage& M);
  void WMContextMenu(TMessage& M);
  void WMSetText(TMessage& M);
  void WMGetText(TMessage& M);
  void WMGetTextLength(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMColorChanged(TMessage& M);
  void CMParentFontChanged(TMessage& M);
  void CMParentColorChanged(TMessage& M);
  void CMParentShowHintChanged(TMessage& M);
  void CMTextChanged(TMessage& M);
  void CMHitTest(TMessage& M);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  bool FAlignWithMargins = false;
  bool FAutoSize = false;
  String FText;
  mutable std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<TMargins> FMargins;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TBasicActionLink> FActionLink;
  // Takes the action's values; with CheckDefaults only where the control
  // still has its defaults.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  // Anchor rules: distances to the parent's right and bottom edges, taken
  // when the control is placed and kept while the parent changes size.
  TPoint FAnchorRules;
  TSize FOriginalParentSize;
  bool FMouseInClient = false;

 private:
  void DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Extra);
  void DoMouseUp(TMessage& M, TMouseButton Button);
};

using TControlClass = TClass;

struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  String WinClassName;
};

class TWinControl : public TControl {
  YX_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  static void Publish(TPublisher<TWinControl>& P);

  bool IsWindowed() const override { return true; }
  // Creates the window when needed.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { Handle(); }
  void DestroyHandle();
  void RecreateWnd();
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND V);
  HWND GetHandleNoCreate() const { return FHandle; }

  // Children in z-order (bottom first): windowless and windowed alike.
  int ControlCount() const { return int(FControls.size()); }
  TControl* Controls(int Index) const { return FControls[size_t(Index)]; }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
  TControl* FindChildControl(const String& ControlName) const;

  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void ScrollBy(int DeltaX, int DeltaY);

  // Focus.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool V) { FTabStop = V; }
  int TabOrder() const;
  void SetTabOrder(int V);
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  virtual bool CanFocus();
  virtual void SetFocus();
  virtual bool Focused();

  // Input method while focused: imDisable detaches the window's input
  // context, imClose closes it, imOpen and the language modes open it,
  // imDontCare leaves it alone. ImeName names the input method wanted
  // (kept and streamed; the platform has one input method per desktop).
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode V);
  const String& ImeName() const { return FImeName; }
  void SetImeName(const String& V) { FImeName = V; }

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool V) { FDoubleBuffered = V; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool V) { FCtl3D = V; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool V) { FParentCtl3D = V; }
  // Stored for form files that set it; buffering here does not depend on it.
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool V) { FParentDoubleBuffered = V; }
  int StyleElements() const { return FStyleElements; }
  void SetStyleElements(int V) { FStyleElements = V; }  // accepted and ignored: there are no platform styles

  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter, OnExit;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override;
  void Invalidate() override;
  void Update() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  // Paints windowless children into DC (client coordinates), those from
  // First on (bottom to top); null First: all.
  void PaintControls(HDC DC, TControl* First);
  // Sends Message to every child.
  void Broadcast(TMessage& Message);
  // The raw window procedure's entry: exceptions go to the application.
  void MainWndProc(TMessage& Message);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  TComponent* GetChildParent() override { return this; }
  // Finds the control that owns a window.
  static TWinControl* FindControl(HWND Handle);
  // Used by the window procedure while the window is being created: its
  // first messages arrive before CreateWindowEx returns.
  void AttachHandle(HWND Wnd) { FHandle = Wnd; }

 protected:
  friend class TControl;
  friend class TCustomForm;
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void CreateHandle();
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect) const { (void)Rect; }
  void AlignControl(TControl* AControl);
  void RequestAlign() override;
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TMessage& M);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  bool DoKeyDown(TMessage& M);
  bool DoKeyUp(TMessage& M);
  bool DoKeyPress(TMessage& M);
  virtual void UpdateShowing();
  void UpdateControlState();
  virtual void DoEnter() { if (OnEnter) OnEnter(this); }
  virtual void DoExit() { if (OnExit) OnExit(this); }
  void Loaded() override;
  bool IsControlMouseMsg(TMessage& M);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Handlers.
  void WMPaint(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMSize(TMessage& M);
  void WMMove(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMKeyDown(TMessage& M);
  void WMKeyUp(TMessage& M);
  void WMChar(TMessage& M);
  void WMSetCursor(TMessage& M);
  void WMMouseLeave(TMessage& M);
  void WMNCDestroy(TMessage& M);
  void CMShowingChanged(TMessage& M);
  void CMVisibleChangedW(TMessage& M);
  void CMEnabledChangedW(TMessage& M);
  void CMColorChangedW(TMessage& M);
  void CMFontChangedW(TMessage& M);
  void CMEnter(TMessage& M);
  void CMExit(TMessage& M);
  void CMInvalidate(TMessage& M);
  void CMTextChangedW(TMessage& M);

  HWND FHandle = 0;
  HWND FParentWindow = 0;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;  // bottom first
  int FAlignLevel = 0;
  bool FTabStop = false;
  int FTabOrder = -1;
  bool FShowing = false;
  bool FDoubleBuffered = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FParentDoubleBuffered = true;
  int FStyleElements = 7;
  std::vector<TWinControl*> FTabList;
  TImeMode FImeMode = imDontCare;
  String FImeName;
  HIMC FSavedImc = 0;  // the context detached for imDisable

  // Applies the input-method mode to the window (focus arriving) or undoes
  // it (focus leaving).
  void SetIme();
  void ResetIme();
};

// A windowless control painted by its parent.
class TGraphicControl : public TControl {
  YX_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas();
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void Paint() {}
  void WMPaint(TMessage& M);
  std::unique_ptr<TCanvas> FCanvas;
};

// A windowed control with a canvas and a Paint method.
class TCustomControl : public TWinControl {
  YX_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas();

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;
  std::unique_ptr<TCanvas> FCanvas;
};

// The control whose window is under the point, or its windowless child
// there (nullptr: none of ours).
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);
TWinControl* FindControl(HWND Handle);
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// Draws with Canvas on DC for the time of Paint (the canvas is locked).
void PaintOnCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint);
// A canvas on a control's window (a windowless one's parent, moved and
// clipped to it), made on first use.
std::unique_ptr<TCanvas> MakeControlCanvas(TControl* Control);

// The drag under way (nullptr: none).
TDragObject* DragObject();
// The control that holds the mouse capture (windowless controls included).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

}  // namespace yx
