#pragma once
// The window system: window classes and windows, the message queue with the
// platform's priorities, timers, hooks, geometry and z-order, painting, the
// non-client model, layered windows, input, focus and activation, caret,
// cursor, clipboard, system metrics and monitors.
//
// One in-process core owns every behaviour; a backend (headless by default,
// see backends/headless/Headless.h; the interface is TWindowBackend in
// WinBackend.h) only shows pixels and feeds input. All functions are meant
// to be called from one thread, the UI thread (the first thread that uses
// the window system), except PostMessage, PostThreadMessage and SendMessage,
// which other threads may call: a send from another thread waits until the
// UI thread serves it inside one of its message pumps.
//
// Window handles are never reused while the process runs, so a stale handle
// fails cleanly (IsWindow false, functions return 0/FALSE).
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/gfx/Color32.h"
#include "platform/rtl/Types.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/Regions.h"
#include "platform/win/WinScroll.h"
#include "platform/win/WinConsts.h"
#include "platform/win/WinTypes.h"

namespace yx {

using HCURSOR = uintptr_t;  // a cursor id (IDC_*) or a value from CreateCursor
using HICON = uintptr_t;
using HINSTANCE = uintptr_t;
using HMENU = uintptr_t;
using HANDLE = uintptr_t;
using HGLOBAL = uintptr_t;
using HHOOK = uintptr_t;
using HWINEVENTHOOK = uintptr_t;
using HDWP = uintptr_t;
using HMONITOR = uintptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int Code, WPARAM, LPARAM);
using WINEVENTPROC = void (*)(HWINEVENTHOOK, DWORD Event, HWND, LONG IdObject, LONG IdChild,
                              DWORD EventThread, DWORD EventTime);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, TRect*, LPARAM);

constexpr int CW_USEDEFAULT = int(0x80000000);
constexpr int WH_MIN = -1, WH_MAXHOOK = 14;
constexpr UINT USER_TIMER_MINIMUM = 10, USER_TIMER_MAXIMUM = 0x7FFFFFFF;
// Flags the core adds to WM_WINDOWPOSCHANGED when the client area did not
// move or change size (DefWindowProc then sends no WM_MOVE / WM_SIZE).
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
constexpr UINT SWP_STATECHANGED = 0x8000;
constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
               GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
// System colour indices (GetSysColor, GetSysColorBrush, COLOR_xxx + 1 brushes).
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
              COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
              COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
              COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22,
              COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27,
              COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30;
// Where minimised windows are parked.
constexpr int MINIMIZED_PARK_X = -32000, MINIMIZED_PARK_Y = -32000;

// Raised by WaitMessage (and so GetMessage) when the backend can never
// deliver anything again: a headless desktop with no input queued and no
// timer scheduled. Nested loops of the window system end when they see it.
YX_DECLARE_EXCEPTION(EWaitStarved, Exception)

// --- Records ----------------------------------------------------------------

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = nullptr;  // also (HBRUSH)(COLOR_xxx + 1)
  const char16_t* lpszMenuName = nullptr;
  const char16_t* lpszClassName = nullptr;
};
using TWndClass = WNDCLASS;

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // TRUE: the background still needs erasing
  TRect rcPaint;        // client coordinates
  BOOL fRestore = FALSE, fIncUpdate = FALSE;
};
using TPaintStruct = PAINTSTRUCT;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  TPoint ptMinPosition;
  TPoint ptMaxPosition;
  TRect rcNormalPosition;
};
using TWindowPlacement = WINDOWPLACEMENT;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;  // TME_*
  HWND hwndTrack = 0;
  DWORD dwHoverTime = HOVER_DEFAULT;
};
using TTrackMouseEvent = TRACKMOUSEEVENT;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  TRect rcMonitor;
  TRect rcWork;
  DWORD dwFlags = 0;  // MONITORINFOF_PRIMARY
};
using TMonitorInfo = MONITORINFO;

// WH_CALLWNDPROCRET hook data.
struct CWPRETSTRUCT {
  LRESULT lResult = 0;
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = 0;
};

// WH_MOUSE hook data.
struct MOUSEHOOKSTRUCT {
  TPoint pt;
  HWND hwnd = 0;
  UINT wHitTestCode = 0;
  ULONG_PTR dwExtraInfo = 0;
};

// WM_STYLECHANGING / WM_STYLECHANGED (LParam).
struct STYLESTRUCT {
  DWORD styleOld = 0;
  DWORD styleNew = 0;
};

// CF_HDROP data: this header, then the file names (UTF-16 when fWide), each
// null-terminated, and one more null.
struct DROPFILES {
  DWORD pFiles = sizeof(DROPFILES);  // offset of the file list
  TPoint pt;
  BOOL fNC = FALSE;
  BOOL fWide = TRUE;
};

// --- Window classes ---------------------------------------------------------

// Returns the class atom, or 0 when the name is taken or invalid.
ATOM RegisterClass(const WNDCLASS* Class);
inline ATOM RegisterClassW(const WNDCLASS* Class) { return RegisterClass(Class); }
BOOL UnregisterClass(const char16_t* ClassName, HINSTANCE Instance);
BOOL GetClassInfo(HINSTANCE Instance, const char16_t* ClassName, WNDCLASS* Out);
// GCL_STYLE, GCLP_HBRBACKGROUND, GCLP_HCURSOR, GCLP_HICON, GCLP_WNDPROC,
// GCL_CBWNDEXTRA, GCL_CBCLSEXTRA, GCW_ATOM and offsets >= 0 into the class
// extra bytes. Class-wide: every window of the class sees the change.
ULONG_PTR GetClassLongPtr(HWND Wnd, int Index);
ULONG_PTR SetClassLongPtr(HWND Wnd, int Index, LONG_PTR Value);
inline DWORD GetClassLong(HWND Wnd, int Index) { return DWORD(GetClassLongPtr(Wnd, Index)); }
inline DWORD SetClassLong(HWND Wnd, int Index, LONG Value) { return DWORD(SetClassLongPtr(Wnd, Index, Value)); }
// Copies at most MaxCount - 1 characters and a null; returns the length copied.
int GetClassName(HWND Wnd, char16_t* Buffer, int MaxCount);
String GetClassNameStr(HWND Wnd);

// --- Windows ----------------------------------------------------------------

// Parent HWND_MESSAGE makes a message-only window (never shown, not
// enumerated). Menu is the control id of a child window.
HWND CreateWindowEx(DWORD ExStyle, const char16_t* ClassName, const char16_t* WindowName, DWORD Style,
                    int X, int Y, int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance,
                    void* Param);
inline HWND CreateWindow(const char16_t* ClassName, const char16_t* WindowName, DWORD Style, int X, int Y,
                         int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param) {
  return CreateWindowEx(0, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu, Instance, Param);
}
BOOL DestroyWindow(HWND Wnd);
BOOL IsWindow(HWND Wnd);
BOOL IsWindowVisible(HWND Wnd);  // the window and all its ancestors visible
BOOL IsWindowEnabled(HWND Wnd);
BOOL IsIconic(HWND Wnd);
BOOL IsZoomed(HWND Wnd);
BOOL IsChild(HWND Parent, HWND Wnd);
// GWL_STYLE, GWL_EXSTYLE, GWLP_WNDPROC, GWLP_USERDATA, GWLP_ID,
// GWLP_HINSTANCE, GWLP_HWNDPARENT (the owner of a top-level window) and
// offsets >= 0 into the window extra bytes.
LONG_PTR GetWindowLongPtr(HWND Wnd, int Index);
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value);
inline LONG GetWindowLong(HWND Wnd, int Index) { return LONG(GetWindowLongPtr(Wnd, Index)); }
inline LONG SetWindowLong(HWND Wnd, int Index, LONG Value) { return LONG(SetWindowLongPtr(Wnd, Index, Value)); }
BOOL SetProp(HWND Wnd, const char16_t* Name, HANDLE Data);
HANDLE GetProp(HWND Wnd, const char16_t* Name);
HANDLE RemoveProp(HWND Wnd, const char16_t* Name);
// WM_SETTEXT / WM_GETTEXT through the window procedure.
BOOL SetWindowText(HWND Wnd, const char16_t* Text);
int GetWindowText(HWND Wnd, char16_t* Buffer, int MaxCount);
int GetWindowTextLength(HWND Wnd);
String GetWindowTextStr(HWND Wnd);

// The parent of a child window, the owner of a top-level window.
HWND GetParent(HWND Wnd);
// Changes the parent of a window (0: becomes top-level); returns the old
// parent or 0.
HWND SetParent(HWND Wnd, HWND NewParent);
HWND GetWindow(HWND Wnd, UINT Cmd);  // GW_*
HWND GetAncestor(HWND Wnd, UINT Flags);  // GA_PARENT, GA_ROOT, GA_ROOTOWNER
HWND GetTopWindow(HWND Wnd);  // 0: the topmost top-level window
HWND GetDesktopWindow();
HWND FindWindow(const char16_t* ClassName, const char16_t* WindowName);
HWND FindWindowEx(HWND Parent, HWND ChildAfter, const char16_t* ClassName, const char16_t* WindowName);
BOOL EnumWindows(WNDENUMPROC Proc, LPARAM Param);
BOOL EnumChildWindows(HWND Parent, WNDENUMPROC Proc, LPARAM Param);
// std::function forms of the enumerations (return false to stop).
void EnumWindowsFn(const std::function<bool(HWND)>& Fn);
void EnumChildWindowsFn(HWND Parent, const std::function<bool(HWND)>& Fn);
// The deepest visible enabled window at a screen point, as the mouse would
// find it (regions, click-through layered pixels and HTTRANSPARENT honoured).
HWND WindowFromPoint(TPoint Pt);
// A child of Parent containing the client point (or Parent, or 0).
HWND ChildWindowFromPoint(HWND Parent, TPoint Pt);
HWND ChildWindowFromPointEx(HWND Parent, TPoint Pt, UINT Flags);  // CWP_*
HWND RealChildWindowFromPoint(HWND Parent, TPoint Pt);
DWORD GetWindowThreadProcessId(HWND Wnd, DWORD* ProcessId);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// $C000..$FFFF, the same number for the same name (case-insensitive); the
// range $CB59..$CB5B is never handed out.
UINT RegisterWindowMessage(const char16_t* Name);

// --- Messages -----------------------------------------------------------------

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
BOOL PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM WParam, LPARAM LParam);
void PostQuitMessage(int ExitCode);
// Returns 0 for WM_QUIT, 1 otherwise (never -1: waiting is the backend's).
BOOL GetMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax);
BOOL PeekMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg);
BOOL TranslateMessage(const MSG* Msg);
LRESULT DispatchMessage(const MSG* Msg);
// Blocks until something can be retrieved: input, a posted message, a due
// timer, a paint. Never blocks when something already can.
BOOL WaitMessage();
DWORD GetQueueStatus(UINT Flags);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// Where an exception escaping a window procedure goes (it never crosses the
// message loop). The default prints it to standard error.
using TDispatchExceptionHandler = std::function<void(std::exception_ptr)>;
void SetDispatchExceptionHandler(TDispatchExceptionHandler Handler);
// Hands the current exception to that handler (for code that catches itself).
void HandleDispatchException(std::exception_ptr E);

// --- Hooks ----------------------------------------------------------------------
// WH_CALLWNDPROC (LParam: CWPSTRUCT*; WParam nonzero when an application
// SendMessage sent it, 0 for messages the window system sends itself),
// WH_CALLWNDPROCRET, WH_GETMESSAGE (WParam PM_REMOVE/PM_NOREMOVE, LParam
// MSG*, may change it), WH_MOUSE (WParam the mouse message, LParam
// MOUSEHOOKSTRUCT*; nonzero discards the message), WH_KEYBOARD (WParam the
// virtual key, LParam the keystroke flags; nonzero discards). Newest first.
HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc, HINSTANCE Module, DWORD ThreadId);
BOOL UnhookWindowsHookEx(HHOOK Hook);
LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam);
// EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY, EVENT_OBJECT_SHOW,
// EVENT_OBJECT_HIDE, EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MOVESIZESTART/END
// (idObject OBJID_WINDOW), called synchronously after the event.
HWINEVENTHOOK SetWinEventHook(DWORD EventMin, DWORD EventMax, HINSTANCE Module, WINEVENTPROC Proc,
                              DWORD ProcessId, DWORD ThreadId, DWORD Flags);
BOOL UnhookWinEvent(HWINEVENTHOOK Hook);

// --- Timers ---------------------------------------------------------------------
// With a window: the id is the caller's (setting it again restarts it).
// Without: a new id is returned and Proc (required) is called. Elapse is
// clamped to at least USER_TIMER_MINIMUM (10 ms).
UINT_PTR SetTimer(HWND Wnd, UINT_PTR Id, UINT Elapse, TIMERPROC Proc);
BOOL KillTimer(HWND Wnd, UINT_PTR Id);

// --- Geometry, z-order and state ----------------------------------------------

BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint);
BOOL ShowWindow(HWND Wnd, int Cmd);  // returns whether it was visible before
HDWP BeginDeferWindowPos(int NumWindows);
HDWP DeferWindowPos(HDWP Info, HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
BOOL EndDeferWindowPos(HDWP Info);
BOOL GetWindowRect(HWND Wnd, TRect* R);  // screen coordinates
BOOL GetClientRect(HWND Wnd, TRect* R);  // (0, 0, width, height)
BOOL ClientToScreen(HWND Wnd, TPoint* P);
BOOL ScreenToClient(HWND Wnd, TPoint* P);
// Returns the offset (LOWORD x, HIWORD y, as signed 16-bit values).
int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count);
BOOL AdjustWindowRectEx(TRect* R, DWORD Style, BOOL Menu, DWORD ExStyle);
BOOL BringWindowToTop(HWND Wnd);
BOOL SetForegroundWindow(HWND Wnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND Wnd);
HWND GetActiveWindow();
BOOL GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT* P);
BOOL SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT* P);
// AW_BLEND with AW_HIDE or AW_ACTIVATE: a nested pump for Time ms changing
// the constant alpha; other AW_ kinds show or hide at once.
BOOL AnimateWindow(HWND Wnd, DWORD Time, DWORD Flags);

// --- Painting ------------------------------------------------------------------

BOOL InvalidateRect(HWND Wnd, const TRect* R, BOOL Erase);  // R in client coordinates; null: all
BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase);
BOOL ValidateRect(HWND Wnd, const TRect* R);
BOOL ValidateRgn(HWND Wnd, HRGN Rgn);
BOOL RedrawWindow(HWND Wnd, const TRect* Update, HRGN UpdateRgn, UINT Flags);
BOOL UpdateWindow(HWND Wnd);
BOOL GetUpdateRect(HWND Wnd, TRect* R, BOOL Erase);
int GetUpdateRgn(HWND Wnd, HRGN Rgn, BOOL Erase);
HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint);
BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint);
// The client area (clipped as the style says); 0: the whole screen. A DC
// keeps the visible region it was made with: get a new one after the window
// moved or changed size. A DC held past its window's end draws nothing.
HDC GetDC(HWND Wnd);
// The whole window, non-client area included, clipped by the window region.
HDC GetWindowDC(HWND Wnd);
HDC GetDCEx(HWND Wnd, HRGN Clip, DWORD Flags);  // DCX_WINDOW, DCX_CLIPCHILDREN, DCX_INTERSECTRGN...
int ReleaseDC(HWND Wnd, HDC DC);
// Takes ownership of Rgn (window coordinates; null removes the region).
int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw);
int GetWindowRgn(HWND Wnd, HRGN Rgn);  // copies into Rgn
// Moves the client pixels by (DX, DY) and invalidates what was uncovered.
BOOL ScrollWindow(HWND Wnd, int DX, int DY, const TRect* Rect, const TRect* Clip);

// --- Layered windows ----------------------------------------------------------

BOOL SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags);
BOOL GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags);
// The picture in Src (premultiplied alpha, as the platform defines it) at
// SrcPos becomes the window's content; Dst and Size, when given, move and
// resize the window. ULW_ALPHA with Blend->SourceConstantAlpha, ULW_COLORKEY
// with Key, ULW_OPAQUE.
BOOL UpdateLayeredWindow(HWND Wnd, HDC Screen, const TPoint* Dst, const TSize* Size, HDC Src,
                         const TPoint* SrcPos, COLORREF Key, const BLENDFUNCTION* Blend, DWORD Flags);
// Converts straight alpha to premultiplied in place (for UpdateLayeredWindow).
void PremultiplyBitmap(TBitmap32& Bitmap);

// --- Input, focus and activation --------------------------------------------------

HWND SetCapture(HWND Wnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND Wnd);
HWND GetFocus();
BOOL EnableWindow(HWND Wnd, BOOL Enable);  // returns TRUE when it was disabled
SHORT GetKeyState(int VirtualKey);
SHORT GetAsyncKeyState(int VirtualKey);
BOOL GetKeyboardState(BYTE* State256);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* Track);
BOOL GetCursorPos(TPoint* P);
BOOL SetCursorPos(int X, int Y);
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
HCURSOR LoadCursor(HINSTANCE Instance, int Id);  // standard ids: returns the id
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT Ms);
BOOL CreateCaret(HWND Wnd, HBITMAP Bitmap, int Width, int Height);
BOOL DestroyCaret();
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(TPoint* P);
BOOL ShowCaret(HWND Wnd);
BOOL HideCaret(HWND Wnd);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT Ms);
BOOL MessageBeep(UINT Type);
// Key and character helpers of the US layout the core translates with.
SHORT VkKeyScan(char16_t Ch);  // LOBYTE vk, HIBYTE shift state (1 shift, 2 ctrl)

// --- Input method ---------------------------------------------------------------
// Every window starts associated with the thread's default input context; a
// window associated with none (ImmAssociateContext(Wnd, 0)) gets no
// composition: text an input method commits reaches it as WM_CHAR. While a
// composition runs, the focused window gets WM_IME_STARTCOMPOSITION, then
// WM_IME_COMPOSITION for each change (GCS_COMPSTR | GCS_CURSORPOS) and for
// the committed text (GCS_RESULTSTR), and WM_IME_ENDCOMPOSITION. Moving the
// focus away from it, closing the context or detaching it cancels it.
using HIMC = uintptr_t;
using LCID = DWORD;
using LANGID = WORD;

struct LOGFONT {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0, lfClipPrecision = 0,
       lfQuality = 0, lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};
using LOGFONTW = LOGFONT;
using TLogFont = LOGFONT;

// Where the composition (and the input method's candidate list) is shown,
// in client coordinates of the focused window: CFS_POINT at ptCurrentPos,
// CFS_RECT at ptCurrentPos inside rcArea; CFS_DEFAULT follows the caret.
struct COMPOSITIONFORM {
  DWORD dwStyle = CFS_DEFAULT;
  TPoint ptCurrentPos;
  TRect rcArea;
};
using TCompositionForm = COMPOSITIONFORM;

HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC Imc);
// The context associated with Wnd (0: none). Release it with ImmReleaseContext.
HIMC ImmGetContext(HWND Wnd);
BOOL ImmReleaseContext(HWND Wnd, HIMC Imc);
// Associates Imc (0: none) with Wnd; returns the previous context.
HIMC ImmAssociateContext(HWND Wnd, HIMC Imc);
BOOL ImmSetCompositionFont(HIMC Imc, const LOGFONT* Font);
BOOL ImmGetCompositionFont(HIMC Imc, LOGFONT* Font);
BOOL ImmSetCompositionWindow(HIMC Imc, const COMPOSITIONFORM* Form);
BOOL ImmGetCompositionWindow(HIMC Imc, COMPOSITIONFORM* Form);
// GCS_COMPSTR / GCS_RESULTSTR: the UTF-16 string, counted in bytes (the
// size needed when Buf is null or BufLen 0; otherwise what was copied, no
// terminating null). GCS_CURSORPOS: the cursor position in the composition,
// in characters. IMM_ERROR_GENERAL for an unknown context or index.
LONG ImmGetCompositionString(HIMC Imc, DWORD Index, void* Buf, DWORD BufLen);
// NI_COMPOSITIONSTR with CPS_COMPLETE (the composition becomes the result)
// or CPS_CANCEL; FALSE when nothing is being composed in Imc.
BOOL ImmNotifyIME(HIMC Imc, DWORD Action, DWORD Index, DWORD Value);
BOOL ImmGetOpenStatus(HIMC Imc);
BOOL ImmSetOpenStatus(HIMC Imc, BOOL Open);

// --- Locale ---------------------------------------------------------------------
// From the environment (LC_ALL, LC_MESSAGES, LANG), read once; see
// platform/rtl/Locale.h for the table and for re-reading it. The language ids
// are the locale ids' low words.
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultUILanguage();

// --- Clipboard ------------------------------------------------------------------

BOOL OpenClipboard(HWND Owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of Data (a GlobalAlloc block). CF_UNICODETEXT: UTF-16,
// null-terminated; CF_TEXT: 8-bit; CF_HDROP: DROPFILES.
HANDLE SetClipboardData(UINT Format, HANDLE Data);
HANDLE GetClipboardData(UINT Format);  // owned by the clipboard
BOOL IsClipboardFormatAvailable(UINT Format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT Format);
UINT RegisterClipboardFormat(const char16_t* Name);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Shortcuts used by the class library and tests.
bool SetClipboardText(const String& Text);
bool GetClipboardText(String& Text);
// Global memory blocks (what clipboard data is made of).
HGLOBAL GlobalAlloc(UINT Flags, size_t Bytes);
void* GlobalLock(HGLOBAL Mem);
BOOL GlobalUnlock(HGLOBAL Mem);
HGLOBAL GlobalFree(HGLOBAL Mem);  // 0 on success
size_t GlobalSize(HGLOBAL Mem);
// CF_HDROP helpers: a DROPFILES block for the names; DragQueryFile with
// Index $FFFFFFFF returns the count, otherwise the length of name Index
// (copied when Buffer is given).
HGLOBAL MakeDropFiles(const std::vector<String>& Files, TPoint Pt);
UINT DragQueryFile(HANDLE Drop, UINT Index, char16_t* Buffer, UINT Size);
BOOL DragQueryPoint(HANDLE Drop, TPoint* Pt);

// --- System -------------------------------------------------------------------------

int GetSystemMetrics(int Index);
// SPI_GETWORKAREA (TRect*), SPI_GET/SETDRAGFULLWINDOWS (Param / BOOL*),
// SPI_GET/SETSELECTIONFADE, SPI_GET/SETMENUFADE, SPI_GET/SETMENUANIMATION,
// SPI_GET/SETTOOLTIPANIMATION, SPI_GET/SETTOOLTIPFADE,
// SPI_GET/SETCOMBOBOXANIMATION, SPI_GET/SETLISTBOXSMOOTHSCROLLING (Data as
// BOOL*, or PVOID Data for the SET forms), SPI_GETWHEELSCROLLLINES,
// SPI_GETMOUSEHOVERTIME/WIDTH/HEIGHT, SPI_GETKEYBOARDCUES, SPI_GETFLATMENU,
// SPI_GETHIGHCONTRAST (returns FALSE), SPI_GETNONCLIENTMETRICS... Values are
// per process; SPIF_SENDCHANGE sends WM_SETTINGCHANGE to the top-level windows.
BOOL SystemParametersInfo(UINT Action, UINT Param, void* Data, UINT WinIni);
// Whether translucent windows are composed with what lies below them (on X11:
// a compositing manager runs). Top-level windows get WM_DWMCOMPOSITIONCHANGED
// when that changes. Returns FALSE only for a null Enabled.
BOOL DwmIsCompositionEnabled(BOOL* Enabled);
HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags);
HMONITOR MonitorFromPoint(TPoint Pt, DWORD Flags);
HMONITOR MonitorFromRect(const TRect* R, DWORD Flags);
BOOL GetMonitorInfo(HMONITOR Monitor, MONITORINFO* Info);
BOOL EnumDisplayMonitors(HDC DC, const TRect* Clip, MONITORENUMPROC Proc, LPARAM Data);

// Destroys every window, timer, hook, class and queued message and restores
// the default settings; the backend stays. Tests call it between cases.
void ResetWindowSystem();

}  // namespace yx
