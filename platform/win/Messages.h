#pragma once
// Message records: TMessage, the raw message a window procedure or a
// control's message handler receives, and typed views that decode it.
//
// How the views work. A view is a thin wrapper built over a TMessage&:
//     void TMyForm::WMNCHitTest(TMessage& Message) {
//       TWMNCHitTest Msg(Message);
//       if (InCaption(Msg.Pos())) Msg.Result = HTCAPTION;
//     }
// - Every field of the message is read through an accessor named after the
//   class library's record field (Msg.XPos(), Msg.SizeType(), Msg.CharCode()),
//   decoded from WParam/LParam exactly as that record overlays them: packed
//   coordinates are signed 16-bit, flags and sizes unsigned 16-bit.
// - Result is a reference to the message's Result, so `Msg.Result = 1` answers
//   the message as the handler's code reads.
// - Fields a handler may rewrite before passing the message on have a setter
//   (SetCharCode, SetPos); a setter changes only the bits of that field.
// - Pointer fields (WINDOWPOS, NCCALCSIZE_PARAMS, MINMAXINFO, the dragged
//   RECT) return the pointer carried in LParam, so writes through it reach
//   the sender.
// Views hold references: build one on the stack over a message that outlives
// it, never store it.
//
// Device contexts are HDC; window handles are HWND (an integer handle).
#include <cstdint>

#include "platform/rtl/Types.h"
#include "platform/win/Gdi.h"
#include "platform/win/WinTypes.h"

namespace yx {

// ---------------------------------------------------------------------------
// Raw message
// ---------------------------------------------------------------------------
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  constexpr WORD WParamLo() const { return LOWORD(WParam); }
  constexpr WORD WParamHi() const { return HIWORD(WParam); }
  constexpr WORD LParamLo() const { return LOWORD(uintptr_t(LParam)); }
  constexpr WORD LParamHi() const { return HIWORD(uintptr_t(LParam)); }
  constexpr WORD ResultLo() const { return LOWORD(uintptr_t(Result)); }
  constexpr WORD ResultHi() const { return HIWORD(uintptr_t(Result)); }
};

// ---------------------------------------------------------------------------
// Records carried by messages. Handles are integer values (see above).
// ---------------------------------------------------------------------------

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED (LParam), SetWindowPos state.
struct WINDOWPOS {
  HWND hwnd = 0;             // the window being moved
  HWND hwndInsertAfter = 0;  // window or HWND_* value it goes behind
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;            // SWP_*
};

// WM_NCCALCSIZE with WParam TRUE: rgrc[0] comes in as the new window
// rectangle and goes out as the new client rectangle; rgrc[1] and rgrc[2]
// are the old window and client rectangles. With WParam FALSE the LParam
// points to a single TRect, which is why rgrc[0] must stay first.
struct NCCALCSIZE_PARAMS {
  TRect rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

// WM_GETMINMAXINFO (LParam).
struct MINMAXINFO {
  TPoint ptReserved;
  TPoint ptMaxSize;
  TPoint ptMaxPosition;
  TPoint ptMinTrackSize;
  TPoint ptMaxTrackSize;
};

// WM_NCCREATE / WM_CREATE (LParam): the CreateWindowEx arguments.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  uintptr_t hInstance = 0;
  uintptr_t hMenu = 0;  // child windows: the control id
  HWND hwndParent = 0;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  const char16_t* lpszName = nullptr;
  const char16_t* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// A queued message as GetMessage/PeekMessage return it.
struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;  // tick count when posted
  TPoint pt;       // cursor position (screen) when posted
};

// WM_NOTIFY header (LParam).
struct NMHDR {
  HWND hwndFrom = 0;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// WH_CALLWNDPROC hook data (LParam of the hook procedure).
struct CWPSTRUCT {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = 0;
};

// The class library's names of the same records.
using MSG = TMsg;
using TWindowPos = WINDOWPOS;
using PWindowPos = WINDOWPOS*;
using TNCCalcSizeParams = NCCALCSIZE_PARAMS;
using PNCCalcSizeParams = NCCALCSIZE_PARAMS*;
using TMinMaxInfo = MINMAXINFO;
using PMinMaxInfo = MINMAXINFO*;
using TCreateStruct = CREATESTRUCT;
using PCreateStruct = CREATESTRUCT*;
using TNMHdr = NMHDR;
using PNMHdr = NMHDR*;
using TCWPStruct = CWPSTRUCT;

// ---------------------------------------------------------------------------
// Typed views
// ---------------------------------------------------------------------------

// Common part of every view: the message and its Result.
struct TWMView {
  TMessage& M;
  LRESULT& Result;
  explicit TWMView(TMessage& m) : M(m), Result(m.Result) {}
  UINT Msg() const { return M.Msg; }
};

namespace msgdetail {
constexpr int SmallLo(uintptr_t v) { return int16_t(LOWORD(v)); }
constexpr int SmallHi(uintptr_t v) { return int16_t(HIWORD(v)); }
}  // namespace msgdetail

// A view whose LParam packs a point as two signed 16-bit values (client or
// screen coordinates, depending on the message).
struct TWMPosView : TWMView {
  using TWMView::TWMView;
  int XPos() const { return GET_X_LPARAM(M.LParam); }
  int YPos() const { return GET_Y_LPARAM(M.LParam); }
  TPoint Pos() const { return {XPos(), YPos()}; }
  void SetPos(int x, int y) { M.LParam = MAKELPARAM(x, y); }
  void SetPos(TPoint p) { SetPos(p.X, p.Y); }
};

// WM_SIZE: SIZE_* type, new client width and height.
struct TWMSize : TWMView {
  using TWMView::TWMView;
  UINT SizeType() const { return UINT(M.WParam); }
  int Width() const { return M.LParamLo(); }
  int Height() const { return M.LParamHi(); }
};

// WM_MOVE: new client-area origin (screen for top-level windows, parent
// client for children).
struct TWMMove : TWMPosView {
  using TWMPosView::TWMPosView;
};

// WM_MOUSEMOVE, WM_*BUTTON*: MK_* key state and client coordinates.
struct TWMMouse : TWMPosView {
  using TWMPosView::TWMPosView;
  UINT Keys() const { return UINT(M.WParam); }
};
using TWMMouseMove = TWMMouse;
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;

// WM_NCHITTEST: screen coordinates; Result is the HT* code.
struct TWMNCHitTest : TWMPosView {
  using TWMPosView::TWMPosView;
};

// WM_NCMOUSEMOVE, WM_NC*BUTTON*: hit-test code and screen coordinates.
struct TWMNCHitMessage : TWMView {
  using TWMView::TWMView;
  int HitTest() const { return int(intptr_t(M.WParam)); }
  int XCursor() const { return GET_X_LPARAM(M.LParam); }
  int YCursor() const { return GET_Y_LPARAM(M.LParam); }
  TPoint Pos() const { return {XCursor(), YCursor()}; }
};
using TWMNCMouseMove = TWMNCHitMessage;
using TWMNCLButtonDown = TWMNCHitMessage;
using TWMNCLButtonUp = TWMNCHitMessage;
using TWMNCLButtonDblClk = TWMNCHitMessage;

// WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP, WM_CHAR, WM_SYSCHAR: the key or character
// in the low word of WParam, the repeat count, scan code and KF_* flags in
// KeyData. Handlers swallow a key by setting CharCode to 0.
struct TWMKey : TWMView {
  using TWMView::TWMView;
  WORD CharCode() const { return M.WParamLo(); }
  void SetCharCode(WORD c) { M.WParam = (M.WParam & ~WPARAM(0xFFFF)) | c; }
  LONG KeyData() const { return LONG(uint32_t(uintptr_t(M.LParam))); }
  int RepeatCount() const { return M.LParamLo(); }
  // KF_* bits of the high word.
  UINT KeyFlags() const { return M.LParamHi(); }
};
using TWMChar = TWMKey;
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysChar = TWMKey;

// WM_TIMER: the timer id, and the callback (0 for window timers).
struct TWMTimer : TWMView {
  using TWMView::TWMView;
  UINT_PTR TimerID() const { return UINT_PTR(M.WParam); }
  LPARAM TimerProc() const { return M.LParam; }
};

// WM_ACTIVATE: WA_* state, whether the window is minimised, and the window
// losing or gaining activation (0 when none or of another thread).
struct TWMActivate : TWMView {
  using TWMView::TWMView;
  UINT Active() const { return M.WParamLo(); }
  bool Minimized() const { return M.WParamHi() != 0; }
  uintptr_t ActiveWindow() const { return uintptr_t(M.LParam); }
};

// WM_SETCURSOR: window under the cursor, hit-test code (signed, so that
// HTERROR is -2) and the mouse message that triggered it. Result TRUE stops
// further processing.
struct TWMSetCursor : TWMView {
  using TWMView::TWMView;
  uintptr_t CursorWnd() const { return uintptr_t(M.WParam); }
  int HitTest() const { return msgdetail::SmallLo(uintptr_t(M.LParam)); }
  UINT MouseMsg() const { return M.LParamHi(); }
};

// WM_MOUSEACTIVATE: top-level window of the clicked one, hit-test code and
// mouse message; Result is an MA_* code.
struct TWMMouseActivate : TWMView {
  using TWMView::TWMView;
  uintptr_t TopLevel() const { return uintptr_t(M.WParam); }
  int HitTestCode() const { return msgdetail::SmallLo(uintptr_t(M.LParam)); }
  UINT MouseMsg() const { return M.LParamHi(); }
};

// WM_SYSCOMMAND: SC_* command (low four bits used by the system: compare
// Command(), which masks them off) and the screen position for mouse-chosen
// commands.
struct TWMSysCommand : TWMView {
  using TWMView::TWMView;
  UINT CmdType() const { return UINT(M.WParam); }
  UINT Command() const { return UINT(M.WParam) & 0xFFF0; }
  int XPos() const { return GET_X_LPARAM(M.LParam); }
  int YPos() const { return GET_Y_LPARAM(M.LParam); }
  // SC_KEYMENU: the character typed with Alt.
  WORD Key() const { return M.LParamLo(); }
};

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct TWMWindowPosMsg : TWMView {
  using TWMView::TWMView;
  WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(M.LParam); }
};
using TWMWindowPosChanging = TWMWindowPosMsg;
using TWMWindowPosChanged = TWMWindowPosMsg;

// WM_NCCALCSIZE. FirstRect() is rgrc[0] with WParam TRUE and the only
// rectangle with WParam FALSE: in both cases the rectangle to shrink to the
// client area.
struct TWMNCCalcSize : TWMView {
  using TWMView::TWMView;
  bool CalcValidRects() const { return M.WParam != 0; }
  NCCALCSIZE_PARAMS* CalcSize_Params() const { return reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam); }
  TRect* FirstRect() const { return reinterpret_cast<TRect*>(M.LParam); }
};

// WM_GETMINMAXINFO.
struct TWMGetMinMaxInfo : TWMView {
  using TWMView::TWMView;
  MINMAXINFO* MinMaxInfo() const { return reinterpret_cast<MINMAXINFO*>(M.LParam); }
};

// WM_MOVING / WM_SIZING: the WMSZ_* edge (sizing only) and the dragged
// window rectangle, which a handler may change.
struct TWMMoving : TWMView {
  using TWMView::TWMView;
  UINT Edge() const { return UINT(M.WParam); }
  TRect* DragRect() const { return reinterpret_cast<TRect*>(M.LParam); }
};
using TWMSizing = TWMMoving;

// WM_ERASEBKGND: the DC to erase; Result non-zero means "erased".
struct TWMEraseBkgnd : TWMView {
  using TWMView::TWMView;
  HDC DC() const { return reinterpret_cast<HDC>(M.WParam); }
};

// WM_PAINT: 0 normally; a DC when a control is asked to paint into it.
struct TWMPaint : TWMView {
  using TWMView::TWMView;
  HDC DC() const { return reinterpret_cast<HDC>(M.WParam); }
};

// WM_NCACTIVATE: whether the caption is drawn active; Result TRUE lets the
// change proceed.
struct TWMNCActivate : TWMView {
  using TWMView::TWMView;
  bool Active() const { return M.WParam != 0; }
};

// WM_SHOWWINDOW: shown or hidden, and SW_PARENTCLOSING etc. (0 when caused
// by ShowWindow).
struct TWMShowWindow : TWMView {
  using TWMView::TWMView;
  bool Show() const { return M.WParam != 0; }
  int Status() const { return int(M.LParam); }
};

// WM_SETFOCUS / WM_KILLFOCUS: the window losing / receiving the focus.
struct TWMSetFocus : TWMView {
  using TWMView::TWMView;
  uintptr_t FocusedWnd() const { return uintptr_t(M.WParam); }
};
using TWMKillFocus = TWMSetFocus;

// WM_MOUSEWHEEL / WM_MOUSEHWHEEL: MK_* keys, signed delta (multiples of
// WHEEL_DELTA; negative towards the user / to the left), screen position.
struct TWMMouseWheel : TWMPosView {
  using TWMPosView::TWMPosView;
  UINT Keys() const { return M.WParamLo(); }
  int WheelDelta() const { return msgdetail::SmallHi(M.WParam); }
};

// WM_HSCROLL / WM_VSCROLL: SB_* request, position (SB_THUMBPOSITION and
// SB_THUMBTRACK) and the scroll-bar control (0 for a window's own bar).
struct TWMScroll : TWMView {
  using TWMView::TWMView;
  int ScrollCode() const { return msgdetail::SmallLo(M.WParam); }
  int Pos() const { return msgdetail::SmallHi(M.WParam); }
  uintptr_t ScrollBar() const { return uintptr_t(M.LParam); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

// WM_COMMAND: menu item or control id, notification code (0 for menus, 1
// for accelerators, BN_*/EN_*/... for controls) and the control.
struct TWMCommand : TWMView {
  using TWMView::TWMView;
  WORD ItemID() const { return M.WParamLo(); }
  WORD NotifyCode() const { return M.WParamHi(); }
  uintptr_t Ctl() const { return uintptr_t(M.LParam); }
};

// WM_NOTIFY: the sender's id and the notification header.
struct TWMNotify : TWMView {
  using TWMView::TWMView;
  int IDCtrl() const { return int(intptr_t(M.WParam)); }
  NMHDR* NMHdr() const { return reinterpret_cast<NMHDR*>(M.LParam); }
};

}  // namespace yx
