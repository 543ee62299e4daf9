#pragma once
// Forms, the application and the screen.
//
// A form is a top-level window: its border style and icons decide the window
// styles; Show/Hide/Close/ShowModal work as on the platform (ShowModal runs a
// nested message loop with the other windows disabled until ModalResult is
// set). The application owns the hidden application window, the main loop,
// exception handling at the dispatch boundary, idle processing, mouse
// enter/leave tracking and the hint timing.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

namespace yx {

class TMainMenu;
class TCanvas;

enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
YX_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
YX_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
YX_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
YX_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
enum TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
YX_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
                       mrNoToAll = 13, mrYesToAll = 14;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// ---------------------------------------------------------------- scrolling

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
YX_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")

class TScrollingWinControl;

// One scroll bar of a scrolling control: Range is the extent of the
// contents (with AutoScroll, what the controls cover), Position the amount
// scrolled; the window's standard bar shows while Range exceeds the client
// size and Visible allows it. Moving the position scrolls the controls.
class TControlScrollBar : public TPersistent {
  YX_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind);
  static void Publish(TPublisher<TControlScrollBar>& P);
  void Assign(TPersistent* Source) override;

  TScrollBarKind Kind() const { return FKind; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int V) { FIncrement = V; }
  int Margin() const { return FMargin; }
  void SetMargin(int V);
  // Kept within 0 .. Range - client size.
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Range() const { return FRange; }
  // Sets the range by hand (AutoScroll sets it from the controls).
  void SetRange(int V);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool V) { FTracking = V; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  // Whether the window shows the bar now.
  bool IsScrollBarVisible() const { return FShown; }
  // The position that counts while the bar is shown, else 0.
  int ScrollPos() const { return FShown ? FPosition : 0; }

 private:
  friend class TScrollingWinControl;
  int ClientSize() const;
  void ScrollMessage(int Code, int Pos);
  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  int FIncrement = 8;
  int FMargin = 0;
  int FPosition = 0;
  int FRange = 0;
  bool FTracking = false;
  bool FVisible = true;
  bool FShown = false;
};

// A windowed control whose contents can be larger than its client area:
// with AutoScroll the ranges follow the controls it holds (aligned to a far
// edge or anchored to both edges they do not count), and its standard
// scroll bars scroll them.
class TScrollingWinControl : public TWinControl {
  YX_CLASS(TScrollingWinControl, TWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  static void Publish(TPublisher<TScrollingWinControl>& P);

  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* V) { FHorzScrollBar->Assign(V); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* V) { FVertScrollBar->Assign(V); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool V);
  // Scrolls so that AControl (a control inside this one) is in view.
  void ScrollInView(TControl* AControl);
  void DisableAutoRange() { ++FAutoRangeCount; }
  void EnableAutoRange();
  void Dispatch(TMessage& Message) override;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateWnd() override;
  // With AutoScroll: the ranges from the controls, then the bars.
  void CalcAutoRange();
  // Shows, hides and sets the window's bars from the ranges and positions.
  void UpdateScrollBars();

 private:
  friend class TControlScrollBar;
  std::unique_ptr<TControlScrollBar> FHorzScrollBar, FVertScrollBar;
  bool FAutoScroll = true;
  int FAutoRangeCount = 0;
  bool FUpdatingScrollBars = false;
};

// A plain scrolling container (AutoScroll on, a sunken border).
class TScrollBox : public TScrollingWinControl {
  YX_CLASS(TScrollBox, TScrollingWinControl)
 public:
  explicit TScrollBox(TComponent* AOwner);
  static void Publish(TPublisher<TScrollBox>& P);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsNone or bsSingle.
  void SetBorderStyle(TFormBorderStyle V);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TFormBorderStyle FBorderStyle = bsSingle;
};

class TCustomForm : public TScrollingWinControl {
  YX_CLASS(TCustomForm, TScrollingWinControl)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  static void Publish(TPublisher<TCustomForm>& P);

  void Show();
  void Hide();
  void Close();
  virtual bool CloseQuery();
  // Runs a nested loop until ModalResult is set; returns it.
  virtual int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult V) { FModalResult = V; }
  // Frees the form after the messages already queued for it.
  void Release();
  bool Active() const { return FActive; }
  bool Modal() const { return FModal; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // CM_CANCELMODE (LParam: Sender) to the active control of an active form.
  void SendCancelMode(TControl* Sender);
  // Called when a window of ours got the focus.
  bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons V);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState V);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle V);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition V) { FPosition = V; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool V) { FKeyPreview = V; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool V);
  BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(BYTE V);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool V);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor V);
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* V) { FMenu = V; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool V) { FScaled = V; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int V) { FPixelsPerInch = V; }
  TCanvas* Canvas();

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Key preview entry points (the focused control's handlers call them).
  bool DoKeyDown(TMessage& M) { return TWinControl::DoKeyDown(M); }
  bool DoKeyUp(TMessage& M) { return TWinControl::DoKeyUp(M); }
  bool DoKeyPress(TMessage& M) { return TWinControl::DoKeyPress(M); }

  void Dispatch(TMessage& Message) override;
  // Components read inside a form belong to the form.
  TComponent* GetChildOwner() override { return this; }
  // Writes the components it owns that are not controls (menus, timers,
  // action lists), then its controls.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool CanFocus() override { return true; }
  bool Showing() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void UpdateShowing() override;
  virtual void DoShow() { if (OnShow) OnShow(this); }
  virtual void DoHide() { if (OnHide) OnHide(this); }
  virtual void DoClose(TCloseAction& Action) { if (OnClose) OnClose(this, Action); }
  virtual void Activate() { if (OnActivate) OnActivate(this); }
  virtual void Deactivate() { if (OnDeactivate) OnDeactivate(this); }
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void ApplyLayered();
  void PlaceByPosition();
  void SetWindowFocus();

  void WMActivate(TMessage& M);
  void WMClose(TMessage& M);
  void WMDestroy(TMessage& M);
  void WMSysCommand(TMessage& M);
  void CMDialogKey(TMessage& M);
  void CMShowingChanged(TMessage& M);
  void CMRelease(TMessage& M);
  void CMActivate(TMessage& M);
  void CMDeactivate(TMessage& M);

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDefaultPosOnly;
  bool FKeyPreview = false;
  bool FAlphaBlend = false;
  BYTE FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = 0;
  TMainMenu* FMenu = nullptr;
  bool FScaled = true;
  int FPixelsPerInch = 96;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FCreated = false;
  std::unique_ptr<TCanvas> FCanvas;
};

class TForm : public TCustomForm {
  YX_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

class TDataModule : public TComponent {
  YX_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
  static void Publish(TPublisher<TDataModule>& P);
  // The designer's size, offsets and resolution, streamed as "Height",
  // "HorizontalOffset", "VerticalOffset", "Width" and "PixelsPerInch".
  void DefineProperties(TFiler* Filer) override;
  TNotifyEvent OnCreate, OnDestroy;
  bool OldCreateOrder = false;
  TPoint DesignSize{0, 0};
  TPoint DesignOffset{0, 0};
  int DesignPPI = 0;
};

// The window that shows hints: a borderless top-most popup that never
// activates. Applications may replace the class (HintWindowClass).
class THintWindow : public TCustomControl {
  YX_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* AOwner);
  // Shows Hint in Rect (screen coordinates).
  virtual void ActivateHint(TRect Rect, const String& AHint);
  // The rectangle (at 0, 0) the hint needs, wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
  // Hides the window.
  virtual void ReleaseHandle();
  bool IsHintShown() const { return FShown; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  bool FShown = false;
};

using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, std::exception_ptr E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
// Returns true when it handled the message (it then is not dispatched).
using TWindowHook = std::function<bool(TMessage& Message)>;

class TApplication : public TComponent {
  YX_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Creates a form (or any component) owned by the application; the first
  // form created becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    FormCreated(Reference);
  }
  void CreateFormOfClass(TClass Class, TComponent** Reference);
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();
  void HandleMessage();
  TCustomForm* MainForm() const { return FMainForm; }
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool V) { FMainFormOnTaskBar = V; }
  // The hidden application window.
  HWND Handle();
  void Minimize();
  void Restore();
  void HookMainWindow(const TWindowHook& Hook, const void* Id);
  void UnhookMainWindow(const void* Id);

  void HandleException(TObject* Sender, std::exception_ptr E);
  void ShowException(std::exception_ptr E);
  String ExeName() const;
  String Title() const { return FTitle; }
  void SetTitle(const String& V) { FTitle = V; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& V);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V) { FShowHint = V; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int V) { FHintPause = V; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int V) { FHintHidePause = V; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int V) { FHintShortPause = V; }
  void CancelHint();
  // Called when the control under the mouse wants its hint now.
  void ActivateHint(TPoint CursorPos);
  // The control whose hint shows (nullptr: none).
  TControl* HintControl() const { return FHintControl; }
  bool HintShowing() const { return FHintShowing; }
  // The class of the hint window (THintWindow or a descendant).
  TClass HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(TClass V);
  THintWindow* HintWindow() const { return FHintWindow.get(); }
  // When set, hints go here instead of a hint window: called with the
  // text, the control and the screen rectangle wanted; an empty text hides
  // it (tests use it).
  std::function<void(const String& Hint, TControl* Control, TRect Rect)> OnShowHintWindow;
  // The platform's message box (MB_* flags, ID* results); see Dialogs.h.
  int MessageBox(const String& Text, const String& Caption, UINT Flags);

  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint, OnActivate, OnDeactivate, OnMinimize, OnRestore;

  // The control under the mouse (windowless ones included).
  TControl* MouseControl() const { return FMouseControl; }

  // Used by the controls.
  void NoteMouseMessage(TControl* Control, TMessage& M);
  void NoteMouseLeftWindow(TWinControl* Control);
  void ControlDestroyed(TControl* Control);
  void FormCreated(TComponent* Form);
  void FormDestroyed(TCustomForm* Form);
  // Runs one message; false when none was there.
  bool ProcessMessage(MSG& Msg);
  void Idle(const MSG& Msg);
  bool IsHintMsg(const MSG& Msg);

 private:
  void UpdateMouseControl(TControl* Control);
  void HintTimerExpired();
  static LRESULT CALLBACK_AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  static void CALLBACK_HintTimer(HWND Wnd, UINT Msg, UINT_PTR Id, DWORD Time);

  HWND FHandle = 0;
  TCustomForm* FMainForm = nullptr;
  bool FMainFormOnTaskBar = true;
  bool FTerminated = false;
  bool FInitialized = false;
  String FTitle;
  String FHint;
  bool FShowHint = true;
  int FHintPause = 500, FHintHidePause = 2500, FHintShortPause = 0;
  TControl* FMouseControl = nullptr;
  TControl* FHintControl = nullptr;
  bool FHintShowing = false;
  UINT_PTR FHintTimer = 0;
  int FHintTimerKind = 0;  // 1: show after HintPause, 2: hide after HintHidePause
  std::vector<std::pair<const void*, TWindowHook>> FWindowHooks;
  TClass FHintWindowClass = nullptr;
  std::unique_ptr<THintWindow> FHintWindow;
};

class TScreen : public TComponent {
  YX_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;
  int FormCount() const { return int(FForms.size()); }
  TCustomForm* Forms(int Index) const { return FForms[size_t(Index)]; }
  TCustomForm* ActiveForm() const;
  TWinControl* ActiveControl() const;
  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  TRect WorkAreaRect() const;
  int MonitorCount() const { return GetSystemMetrics(SM_CMONITORS); }
  TRect MonitorBounds(int Index) const;
  HMONITOR MonitorFromWindow(HWND Wnd) const { return ::yx::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST); }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  // The window system's cursor for a cursor id (crDefault: the arrow).
  HCURSOR Cursors(TCursor Index) const;
  void SetCursors(TCursor Index, HCURSOR Handle);
  int PixelsPerInch() const { return 96; }
  TFont* HintFont() const;
  TFont* MenuFont() const;
  TFont* IconFont() const;
  const std::vector<String>& Fonts() const;

  void AddForm(TCustomForm* F);
  void RemoveForm(TCustomForm* F);

 private:
  std::vector<TCustomForm*> FForms;
  TCursor FCursor = crDefault;
  std::vector<std::pair<TCursor, HCURSOR>> FCursorMap;
  mutable std::unique_ptr<TFont> FHintFont, FMenuFont, FIconFont;
  mutable std::vector<String> FFonts;
};

// The process's application and screen objects (made on first use).
TApplication* Application();
// The application if it exists (never makes one: for destructors).
TApplication* ExistingApplication();
TScreen* Screen();
// Destroys both (and every form they own); tests call it between cases.
void DoneApplication();

// A window with a method procedure, for timers and other hidden helpers.
HWND AllocateHWnd(std::function<void(TMessage&)> Method);
void DeallocateHWnd(HWND Wnd);

}  // namespace yx
