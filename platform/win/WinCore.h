#pragma once
// The window system's internal state, shared by its source files. Not part
// of the public interface (Windows.h, WinBackend.h).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/WinBackend.h"
#include "platform/win/Windows.h"

namespace yx::wincore {

struct TWndClassRec {
  String Name;
  ATOM Atom = 0;
  UINT Style = 0;
  WNDPROC Proc = nullptr;
  int ClsExtra = 0, WndExtra = 0;
  HINSTANCE Instance = 0;
  HICON Icon = 0;
  HCURSOR Cursor = 0;
  HBRUSH Background = nullptr;
  std::vector<uint8_t> Extra;
  bool System = false;  // built in (not unregistrable)
};

struct TWnd {
  HWND Handle = 0;
  std::shared_ptr<TWndClassRec> Class;
  WNDPROC Proc = nullptr;
  DWORD Style = 0, ExStyle = 0;
  TWnd* Parent = nullptr;  // the desktop for top-level windows
  HWND Owner = 0;
  std::vector<TWnd*> Children;  // z-order, topmost first
  TRect Rect;    // in the parent's client coordinates (screen for top-level windows)
  TRect Client;  // in window coordinates
  String Text;
  HMENU Id = 0;
  HINSTANCE Instance = 0;
  LONG_PTR UserData = 0;
  std::vector<uint8_t> Extra;
  std::vector<std::pair<String, HANDLE>> Props;
  bool MessageOnly = false;
  bool Created = false;     // WM_NCCREATE accepted
  bool Destroying = false;  // DestroyWindow under way
  bool Destroyed = false;   // gone; only kept alive by running calls

  // Placement.
  TRect NormalRect;  // restored rectangle (parent coordinates)
  TPoint MinPos{-1, -1}, MaxPos{-1, -1};
  bool RestoreToMaximized = false;
  bool HiddenByOwner = false;
  // Z-order: a decoration of its owner (a shadow, a border piece) that was
  // put directly below the owner and stays there (see ZOrderInsert).
  bool BelowOwner = false;

  // Window region (window coordinates), owned.
  std::unique_ptr<TRegion> Region;

  // Painting: the update region in window coordinates.
  TRegion Update;
  bool NeedErase = false, NeedNCPaint = false, InternalPaint = false;
  bool InPaint = false;

  // Top-level windows: the retained pixels of the whole window rectangle.
  std::unique_ptr<TBitmap32> Surface;
  std::vector<HDC> SurfaceDCs;  // window DCs handed out on it
  TRect SurfaceDirty;
  // Set while UpdateLayeredWindow moves and sizes the window: the surface
  // is about to be written whole, so a resize need not keep its pixels.
  bool SurfaceReplaced = false;

  // Layered windows.
  DWORD LwaFlags = 0;
  BYTE LwaAlpha = 255;
  COLORREF LwaKey = 0;
  bool Ulw = false;  // content comes from UpdateLayeredWindow (premultiplied)
  BYTE UlwAlpha = 255;
  DWORD UlwFlags = 0;
  COLORREF UlwKey = 0;
  // AnimateWindow's blend in progress: the constant alpha it applies.
  int AnimAlpha = -1;

  // The standard scroll bars: [SB_HORZ], [SB_VERT].
  struct TScrollBar {
    int Min = 0, Max = 0, Page = 0, Pos = 0, TrackPos = 0;
    UINT Disabled = 0;  // ESB_ flags
    bool Tracking = false;
    int Pressed = 0;  // the part held down (TScrollPart), 0 for none
  };
  TScrollBar Scroll[2];

  // The associated input context (0: none); the default one at creation.
  HIMC Imc = 0;

  bool IsTopLevel() const;
  bool Visible() const { return (Style & WS_VISIBLE) != 0; }
  bool Child() const { return (Style & WS_CHILD) != 0; }
};
using PWnd = std::shared_ptr<TWnd>;

struct TTimer {
  HWND Wnd = 0;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TIMERPROC Proc = nullptr;
  uint64_t Due = 0;
  uint64_t Seq = 0;  // creation order, for ties
};

struct THook {
  HHOOK Handle = 0;
  int Type = 0;
  HOOKPROC Proc = nullptr;
  bool Removed = false;
};

struct TWinEventHook {
  HWINEVENTHOOK Handle = 0;
  DWORD Min = 0, Max = 0;
  WINEVENTPROC Proc = nullptr;
  bool Removed = false;
};

enum class TRawKind : uint8_t { Move, Button, Wheel, Key, Text, Ime };
enum class TImeOp : uint8_t { Start, Compose, Result, Cancel };
struct TRawInput {
  TRawKind Kind = TRawKind::Move;
  TPoint Pt;
  TPointerButton Button = TPointerButton::Left;
  bool Down = false;
  int Delta = 0;
  bool Horizontal = false;
  int Vk = 0;
  char16_t Ch = 0;
  uint64_t Time = 0;
  // Input-method events.
  TImeOp Ime = TImeOp::Start;
  String Text;
};

// An input context: the composition and how it is shown.
struct TImeContext {
  bool Open = true;
  LOGFONT Font;
  bool FontSet = false;
  COMPOSITIONFORM Form;
  String CompStr, ResultStr;
  int CursorPos = 0;
};

struct TImeState {
  std::unordered_map<HIMC, TImeContext> Contexts;
  HIMC NextImc = 0x20;
  HIMC DefaultImc = 0;
  // The running composition (one at a time): the window it goes to and
  // the context it lives in.
  bool Composing = false;
  HWND Owner = 0;
  HIMC OwnerImc = 0;
};

// A SendMessage from another thread, waiting for the UI thread.
struct TCrossSend {
  HWND Wnd = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  bool Done = false;
};

struct TClipEntry {
  UINT Format = 0;
  HGLOBAL Data = 0;
};

struct TSettings {
  BOOL DragFullWindows = TRUE;
  BOOL SelectionFade = TRUE, MenuFade = TRUE, MenuAnimation = TRUE, ToolTipAnimation = TRUE,
       ToolTipFade = TRUE, ComboBoxAnimation = TRUE, ListBoxSmoothScrolling = TRUE, KeyboardCues = FALSE,
       FlatMenu = FALSE, ClientAreaAnimation = TRUE, UIEffects = TRUE, DropShadow = TRUE;
  UINT DoubleClickTime = 500;
  UINT CaretBlinkTime = 530;
  int DoubleClickW = 4, DoubleClickH = 4;
  int DragW = 4, DragH = 4;
  UINT HoverTime = 400;
  int HoverW = 4, HoverH = 4;
  UINT WheelLines = 3;
  UINT CaretWidth = 1;
  std::vector<TRect> WorkAreaOverride;  // per monitor index, empty: the backend's
};

struct TCore {
  std::unordered_map<HWND, PWnd> Windows;
  // The last window looked up (messages mostly go to the same window in a
  // row); cleared whenever a window leaves Windows.
  HWND LastFoundHandle = 0;
  PWnd LastFound;
  uintptr_t NextHandle = 0x10010;
  TWnd Desktop;      // parent of every top-level window
  TWnd MessageRoot;  // parent of message-only windows
  std::vector<std::shared_ptr<TWndClassRec>> Classes;
  ATOM NextAtom = 0xC001;
  std::unordered_map<String, UINT> RegisteredMessages;  // by upper-case name
  UINT NextRegisteredMessage = 0xC000;

  // Queue. Posted and CrossSends may be touched by other threads (under Mx).
  std::mutex Mx;
  std::condition_variable CrossDone;
  std::deque<TMsg> Posted;
  std::deque<TCrossSend*> CrossSends;
  std::atomic<int> CrossPending{0};  // CrossSends.size(), readable without the lock
  std::deque<TRawInput> Raw;    // UI thread
  std::deque<TMsg> Cooked;      // input messages ready for retrieval
  std::deque<char16_t> CookedChars;  // VK_PACKET characters, in Cooked order
  bool QuitPosted = false;
  int QuitCode = 0;
  std::thread::id UiThread;
  bool UiThreadSet = false;

  std::vector<TTimer> Timers;
  uint64_t TimerSeq = 0;
  UINT_PTR NextThreadTimer = 1;

  std::vector<THook> Hooks;  // newest first
  HHOOK NextHook = 0x100;
  std::vector<TWinEventHook> WinEvents;

  // Input state.
  HWND Capture = 0, Focus = 0, Active = 0, Foreground = 0;
  bool AppActive = false;
  BYTE KeyState[256] = {};
  BYTE AsyncKeys[256] = {};
  TPoint Cursor{960, 540};       // where the pointer is now
  TPoint QueueCursor{960, 540};  // where it was for the input last retrieved
  HCURSOR CursorShape = IDC_ARROW;
  int CursorShowCount = 0;
  // The last press, for double clicks.
  struct {
    HWND Wnd = 0;
    int Button = -1;
    uint64_t Time = 0;
    TPoint Pt;
    bool NonClient = false;
    bool WasDouble = false;
  } LastClick;
  // Where the mouse was last seen (for leave/hover tracking).
  HWND MouseWnd = 0;
  int MouseHit = HTNOWHERE;
  struct {
    HWND Wnd = 0;
    DWORD Flags = 0;  // TME_LEAVE | TME_HOVER | TME_NONCLIENT
    UINT HoverTime = 400;
    uint64_t HoverDue = 0;
    TRect HoverRect;  // screen
  } Track;
  struct {
    HWND Owner = 0;
    int W = 0, H = 0;
    TPoint Pos;
    int HideCount = 1;  // shown when 0
    bool Exists = false;
  } Caret;
  // The packet character of the key message last retrieved.
  char16_t LastPacketChar = 0;
  DWORD LastMsgTime = 0;
  TPoint LastMsgPos;
  int InterThreadSendDepth = 0;
  TDispatchExceptionHandler ExceptionHandler;
  TRect DragOutline;  // screen; empty: none
  int ModalLoops = 0;

  // Clipboard and global memory.
  HWND ClipOpenBy = 0;
  bool ClipOpen = false;
  HWND ClipOwner = 0;
  std::vector<TClipEntry> Clip;
  std::vector<std::pair<String, UINT>> ClipFormats;
  UINT NextClipFormat = 0xC000;
  std::unordered_map<HGLOBAL, std::vector<uint8_t>> Globals;
  HGLOBAL NextGlobal = 0x4000;

  std::unordered_map<HDWP, std::vector<WINDOWPOS>> Defers;
  HDWP NextDefer = 0x200;

  TSettings Settings;
  std::vector<TMonitorDesc> Monitors;

  TImeState Ime;

  TCore();
};

TCore& Core();
// The UI thread is the first thread that calls into the core.
void NoteThread();
bool OnUiThread();

// Handles -> windows; null for stale handles and for the desktop.
TWnd* Find(HWND H);
// The desktop handle resolves to the desktop here.
TWnd* FindOrDesktop(HWND H);
PWnd Hold(TWnd* W);

// Tree helpers.
TWnd* TopLevelOf(TWnd* W);
bool IsDescendant(TWnd* Ancestor, TWnd* W);  // W inside Ancestor (or equal)
bool ReallyVisible(TWnd* W);                 // W and every ancestor visible
bool ReallyEnabled(TWnd* W);
// The origin of W's window rectangle in its top-level window's coordinates.
TPoint OriginInTop(TWnd* W);
// W's window rectangle / client rectangle in screen coordinates.
TRect ScreenRect(TWnd* W);
TRect ScreenClient(TWnd* W);
// The client origin in screen coordinates.
TPoint ClientOrigin(TWnd* W);
HWND OwnerTop(TWnd* W);
// Visible owned top-level windows of W (direct only).
std::vector<TWnd*> OwnedWindows(TWnd* W);

// Calls the window procedure chain of W (no hooks): the current WNDPROC.
// FromSystem: the core sends it itself (hooks see WParam 0).
LRESULT Send(TWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam, bool FromSystem = true);
// Posts without any checks (UI thread).
void PostRaw(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
void NotifyWinEvent(DWORD Event, HWND Wnd);
// Calls the newest hook of Type (exceptions reported, not thrown).
LRESULT CallHooks(int Type, int Code, WPARAM WParam, LPARAM LParam);
bool HasHook(int Type);
void ReportException(std::exception_ptr E);

// Geometry and state (WinPos.cpp).
BOOL SetWindowPosCore(TWnd* W, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
void ActivateWindow(TWnd* W, int How /* WA_ACTIVE, WA_CLICKACTIVE */, bool BringToTop);
void ActivateNextAfterHide(TWnd* Hidden);
// The frame thicknesses and caption height DefWindowProc assumes.
TRect DefaultNonClient(DWORD Style, DWORD ExStyle);  // Left/Top/Right/Bottom insets
// The system's values for WM_GETMINMAXINFO: the maximised size and place
// (relative to the monitor) fill the work area of Target, by default the
// monitor of the window's placement (see PlacementMonitor).
void FillMinMaxInfo(TWnd* W, MINMAXINFO& Info, const TMonitorDesc* Target = nullptr);
// The monitor a window is on, a minimised one by where it is restored to.
TMonitorDesc PlacementMonitor(TWnd* W);
TMonitorDesc MonitorOfRect(const TRect& R);
void RestackTopLevels();  // tells the backend
void ZOrderInsert(TWnd* W, HWND InsertAfter);
TTopLevelInfo TopInfo(TWnd* W);
void NotifyTopChanged(TWnd* W);

// Painting (WinPaint.cpp).
// The region of W's window rectangle where drawing shows (window
// coordinates): its own region, ancestors' client areas and regions,
// siblings above when clipping siblings, children when ClipChildren.
void VisibleRegion(TWnd* W, bool ClientOnly, bool ClipChildren, TRegion& Out);
void InvalidateCore(TWnd* W, const TRegion* Rgn /* window coords, null: all */, UINT Flags);
void ValidateCore(TWnd* W, const TRegion* Rgn /* window coords, null: all */, bool Children);
TWnd* FindWindowToPaint(HWND Filter);
void PaintNow(TWnd* W, bool Children, bool EraseOnly);
void EnsureSurface(TWnd* Top);
// Frees the surface; DCs still held on it are detached.
void ReleaseSurface(TWnd* Top);
void MarkDirty(TWnd* W, const TRect& WindowRect);
// Whether a pixel of a top-level window (window coordinates) shows on the
// screen by the composition rules (alpha 0 and the colour key do not): the
// mouse passes through pixels that do not.
bool LayeredPixelShown(TWnd* Top, int X, int Y);  // window coords of W
void FlushPresents();
void WindowSizeChanged(TWnd* W, const TRect& OldRect, const TRect& OldClient, UINT Flags);

// Input (WinInput.cpp).
void CookNextInput();
void UpdateKeyStateFor(const MSG& Msg);
void ForgetWindowInput(TWnd* W);  // focus, capture, tracking of a dying window
void CheckMouseTracking(uint64_t Now);
uint64_t NextHoverDue();
HWND HitTestWindow(TPoint Screen, int* HitCode);
bool CaretVisibleNow();
TRect CaretScreenRect();

// Input methods (WinIme.cpp).
void ResetIme();
void CookIme(const TRawInput& R, HWND Target);
// The focus moves from Old (the composition there is cancelled) or a
// window's context or composition form changed: tells the backend.
void ImeFocusLeaving(HWND Old);
void ImeNotifyTarget();
void ImeForgetWindow(TWnd* W);

// Default window procedure helpers (WinDefProc.cpp).
void RunSizeMoveLoop(TWnd* W, WPARAM Command);
// The next message of a mouse-tracking loop while H holds the capture
// (waiting for one when none is queued). False when the loop must end: the
// capture went elsewhere, W is destroyed, or WM_QUIT arrived (posted again
// for the loop outside).
bool NextTrackingMessage(TWnd* W, HWND H, MSG& M);
// The standard scroll bars in the non-client area: drawn into a window DC,
// and operated from WM_NCLBUTTONDOWN with HTHSCROLL / HTVSCROLL.
void PaintScrollBars(TWnd* W, HDC DC);
void TrackScrollBar(TWnd* W, int Hit, TPoint Screen);
int DefHitTest(TWnd* W, TPoint Screen);

// Runs messages until Deadline (GetTickCount64 time) has passed; returns
// false when WM_QUIT arrived (it is posted again) or nothing can arrive.
bool PumpUntil(uint64_t Deadline);
// Retrieves and dispatches one message if there is one.
bool PumpOne(bool* Quit);

// Timers.
void KillWindowTimers(HWND Wnd);
uint64_t NextTimerDue();

// Monitors.
void RefreshMonitors();

// Resets every piece of state (ResetWindowSystem).
void ResetInputState();

}  // namespace yx::wincore
