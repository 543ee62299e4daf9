// Input: raw events from the backend become window messages when a pump
// retrieves them (hit testing, WM_SETCURSOR, WM_MOUSEACTIVATE, activation,
// capture, double clicks, leave and hover tracking), the keyboard state and
// translation to characters, focus, capture, caret and cursor.
#include <algorithm>
#include <cstdlib>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

namespace {

// Key state in queue order: what the messages being cooked see.
BYTE gCookState[256] = {};
// Tick at which the caret's blink cycle restarts. CreateCaret, SetCaretPos and a ShowCaret that
// brings the hide count to zero reset it. CaretVisibleNow counts blink periods from it, so the
// caret is shown at once after each reset.
uint64_t gCaretPhaseStart = 0;

// Any value outside the five listed buttons falls back to VK_LBUTTON.
int ButtonVk(TPointerButton B) {
  switch (B) {
    case TPointerButton::Left: return VK_LBUTTON;
    case TPointerButton::Right: return VK_RBUTTON;
    case TPointerButton::Middle: return VK_MBUTTON;
    case TPointerButton::X1: return VK_XBUTTON1;
    case TPointerButton::X2: return VK_XBUTTON2;
  }
  return VK_LBUTTON;
}

// A state byte keeps 0x80 for down and bit 1 for the toggle. The toggle flips only on an
// up-to-down change, so auto-repeat downs leave it alone. Example: 0x00 down with Toggle flips to
// 0x01 and then becomes 0x81; a repeat down stays 0x81; the up gives 0x01. Keys outside 1..255 are
// ignored.
void SetKey(BYTE* State, int Vk, bool Down, bool Toggle) {
  if (Vk <= 0 || Vk > 255) return;
  BYTE& s = State[Vk];
  if (Down && Toggle && !(s & 0x80)) s ^= 1;
  s = BYTE((s & 1) | (Down ? 0x80 : 0));
}

// Left/right keys also drive the generic key.
void SetKeyWithGeneric(BYTE* State, int Vk, bool Down, bool Toggle) {
  SetKey(State, Vk, Down, Toggle);
  // A generic key event also sets the left key, without a toggle. A left or right key event
  // recomputes the generic key as down while either side is down. Example: LSHIFT down, RSHIFT
  // down, LSHIFT up leaves VK_SHIFT down, because RSHIFT still has 0x80.
  auto generic = [&](int G, int L, int R) {
    if (Vk == G) {
      SetKey(State, L, Down, false);
      return;
    }
    if (Vk == L || Vk == R) {
      bool any = (State[L] & 0x80) || (State[R] & 0x80);
      SetKey(State, G, any, Toggle);
    }
  };
  generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  generic(VK_MENU, VK_LMENU, VK_RMENU);
}

// Tests only the down bit, with no range check; callers pass key indices within 0..255.
bool Down(const BYTE* S, int Vk) { return S[Vk] & 0x80; }

// Builds the MK_* flags for a mouse message's wParam from the given table. Shift and control are
// read from the generic keys, which SetKeyWithGeneric keeps in step with the left and right keys.
WPARAM MouseKeys(const BYTE* S) {
  WPARAM k = 0;
  if (Down(S, VK_LBUTTON)) k |= MK_LBUTTON;
  if (Down(S, VK_RBUTTON)) k |= MK_RBUTTON;
  if (Down(S, VK_MBUTTON)) k |= MK_MBUTTON;
  if (Down(S, VK_XBUTTON1)) k |= MK_XBUTTON1;
  if (Down(S, VK_XBUTTON2)) k |= MK_XBUTTON2;
  if (Down(S, VK_SHIFT)) k |= MK_SHIFT;
  if (Down(S, VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// The message and its character go onto Cooked and CookedChars together, so the same index refers
// to both. Time and point are the raw event's, not the current ones.
void PushCooked(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, const TRawInput& R, char16_t Ch = 0) {
  TMsg m;
  m.hwnd = Wnd;
  m.message = Msg;
  m.wParam = W;
  m.lParam = L;
  m.time = DWORD(R.Time);
  m.pt = R.Pt;
  TCore& c = Core();
  c.Cooked.push_back(m);
  c.CookedChars.push_back(Ch);
}

// The messages of one button: down, up, double click (client); the NC ones
// are at fixed distances from them.
void ButtonMessages(TPointerButton B, UINT& DownMsg, UINT& UpMsg, UINT& DblMsg) {
  switch (B) {
    case TPointerButton::Left: DownMsg = WM_LBUTTONDOWN, UpMsg = WM_LBUTTONUP, DblMsg = WM_LBUTTONDBLCLK; break;
    case TPointerButton::Right: DownMsg = WM_RBUTTONDOWN, UpMsg = WM_RBUTTONUP, DblMsg = WM_RBUTTONDBLCLK; break;
    case TPointerButton::Middle: DownMsg = WM_MBUTTONDOWN, UpMsg = WM_MBUTTONUP, DblMsg = WM_MBUTTONDBLCLK; break;
    default: DownMsg = WM_XBUTTONDOWN, UpMsg = WM_XBUTTONUP, DblMsg = WM_XBUTTONDBLCLK; break;
  }
}

// Example: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
UINT ToNonClient(UINT Msg) { return Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

// Decides whether the pointer still counts as over the tracked part of W. The client part or the
// frame part is chosen by NonClient.
bool OverTracked(TWnd* W, bool NonClient, TPoint Pt, HWND MouseWnd, int MouseHit) {
  TCore& c = Core();
  if (c.Capture) {
    // No hit testing while captured: geometry decides.
    TRect r = NonClient ? ScreenRect(W) : ScreenClient(W);
    bool in = PtInRect(r, Pt);
    // For the frame, a point inside the client area does not count as over it.
    if (NonClient && in) in = !PtInRect(ScreenClient(W), Pt);
    return in;
  }
  // Without capture, the window and hit code found by the latest mouse cooking decide.
  if (MouseWnd != W->Handle) return false;
  return NonClient ? MouseHit != HTCLIENT : MouseHit == HTCLIENT;
}

// Records the latest hit window and code in MouseWnd and MouseHit; TrackMouseEvent and
// CheckMouseTracking read them later. It then checks the pending TrackMouseEvent request against
// the new position.
void UpdateTracking(TPoint Pt, HWND NewWnd, int NewHit, uint64_t Now) {
  TCore& c = Core();
  c.MouseWnd = NewWnd;
  c.MouseHit = NewHit;
  auto& t = c.Track;
  if (!t.Wnd) return;
  TWnd* w = Find(t.Wnd);
  // If the tracked window is gone, tracking is dropped without a leave message.
  if (!w) {
    t = {};
    return;
  }
  bool nc = t.Flags & TME_NONCLIENT;
  // Leaving ends leave and hover tracking together. Tracking is cleared before the leave message
  // is posted, and the message is posted only when TME_LEAVE was asked for.
  if ((t.Flags & (TME_LEAVE | TME_HOVER)) && !OverTracked(w, nc, Pt, NewWnd, NewHit)) {
    HWND h = t.Wnd;
    bool leave = t.Flags & TME_LEAVE;
    t = {};
    if (leave) PostRaw(h, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return;
  }
  if (t.Flags & TME_HOVER) {
    if (!PtInRect(t.HoverRect, Pt)) {
      // Moving on restarts the hover time around the new position.
      int hw = c.Settings.HoverW / 2, hh = c.Settings.HoverH / 2;
      // Example: HoverW 4 and HoverH 4 give hw = hh = 2, so the rectangle is X-2 to X+3 exclusive,
      // five pixels centred on the point. The due time is counted again from Now.
      t.HoverRect = TRect(Pt.X - hw, Pt.Y - hh, Pt.X + hw + 1, Pt.Y + hh + 1);
      t.HoverDue = Now + t.HoverTime;
    }
  }
}

// The window under a screen point and its hit code, as mouse input finds it.
bool TryHit(TWnd* W, TPoint Pt, HWND* Out, int* Hit, bool SendHitTest) {
  // Children first, front to back, inside the client area.
  if (PtInRect(ScreenClient(W), Pt)) {
    // The handles are copied before the loop, and each is looked up again, because the
    // WM_NCHITTEST sends below run window code that can change the child list.
    std::vector<HWND> kids;
    for (TWnd* k : W->Children) kids.push_back(k->Handle);
    for (HWND h : kids) {
      TWnd* k = Find(h);
      // Hidden and disabled children are skipped, so the point falls through to the windows behind
      // them or to the parent.
      if (!k || !k->Visible() || (k->Style & WS_DISABLED)) continue;
      TRect kr = ScreenRect(k);
      if (!PtInRect(kr, Pt)) continue;
      // The region is in the child's window coordinates, hence the offset by its screen rectangle.
      if (k->Region && !k->Region->ContainsPoint(Pt.X - kr.Left, Pt.Y - kr.Top)) continue;
      // The first child whose subtree gives a hit wins; a child answering HTTRANSPARENT lets later
      // siblings and then W itself be tried.
      if (TryHit(k, Pt, Out, Hit, SendHitTest)) return true;
    }
  }
  int hit;
  // A disabled window that is not a child answers HTERROR without being asked. Otherwise it gets
  // WM_NCHITTEST, or, when SendHitTest is false, DefHitTest works the code out without running
  // window code.
  if (!W->Child() && (W->Style & WS_DISABLED))
    hit = HTERROR;
  else if (SendHitTest)
    hit = int(Send(W, WM_NCHITTEST, 0, MAKELPARAM(Pt.X, Pt.Y)));
  else
    hit = DefHitTest(W, Pt);
  // Destroyed is checked after the send because the handler may destroy W. HTTRANSPARENT returns
  // false so the caller moves on.
  if (W->Destroyed || hit == HTTRANSPARENT) return false;
  *Out = W->Handle;
  *Hit = hit;
  return true;
}

// Layered pixels that let the mouse through: what composition leaves out.
bool ClickThrough(TWnd* T, TPoint Pt) {
  if (!(T->ExStyle & WS_EX_LAYERED)) return false;
  // A layered window that is also WS_EX_TRANSPARENT lets every click through.
  if (T->ExStyle & WS_EX_TRANSPARENT) return true;
  // The pixel is given relative to the window's top-left corner.
  return !LayeredPixelShown(T, Pt.X - T->Rect.Left, Pt.Y - T->Rect.Top);
}

// Walks top-level windows in Desktop.Children order, frontmost first; ComposeDesktop draws that
// list in reverse. Hidden, minimized and message-only windows, points outside the window region
// and click-through layered pixels are skipped. With no hit it returns 0 and HTNOWHERE; HitCode
// may be null.
HWND HitTestWindowEx(TPoint Pt, int* HitCode, bool SendHitTest) {
  TCore& c = Core();
  std::vector<HWND> tops;
  for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
  for (HWND h : tops) {
    TWnd* t = Find(h);
    if (!t || !t->Visible() || (t->Style & WS_MINIMIZE) || t->MessageOnly) continue;
    if (!PtInRect(t->Rect, Pt)) continue;
    if (t->Region && !t->Region->ContainsPoint(Pt.X - t->Rect.Left, Pt.Y - t->Rect.Top)) continue;
    if (ClickThrough(t, Pt)) continue;
    HWND out = 0;
    int hit = HTNOWHERE;
    if (TryHit(t, Pt, &out, &hit, SendHitTest)) {
      if (HitCode) *HitCode = hit;
      return out;
    }
  }
  if (HitCode) *HitCode = HTNOWHERE;
  return 0;
}

// Turns one move or button event into at most one cooked message. It updates the cook-order key
// state, picks the capture window or the hit-tested window, and updates leave and hover tracking.
// For an uncaptured pointer it then handles mouse activation and WM_SETCURSOR, then detects double
// clicks and queues a client or nonclient message.
void CookMouse(const TRawInput& R) {
  TCore& c = Core();
  UINT downMsg = 0, upMsg = 0, dblMsg = 0;
  bool isButton = R.Kind == TRawKind::Button;
  if (isButton) {
    ButtonMessages(R.Button, downMsg, upMsg, dblMsg);
    // The table is updated before MouseKeys runs, so a press includes its own button in wParam and
    // a release does not.
    SetKey(gCookState, ButtonVk(R.Button), R.Down, false);
  }
  UINT baseMsg = !isButton ? WM_MOUSEMOVE : (R.Down ? downMsg : upMsg);
  WPARAM xbtn = (R.Button == TPointerButton::X1) ? XBUTTON1 : (R.Button == TPointerButton::X2) ? XBUTTON2 : 0;
  WPARAM keys = MouseKeys(gCookState);
  // X button messages carry XBUTTON1 or XBUTTON2 in the high word. Example: an X2 press gives
  // MK_XBUTTON2 | XBUTTON2 << 16.
  if (isButton && baseMsg >= WM_XBUTTONDOWN) keys |= xbtn << 16;

  HWND target = 0;
  int hit = HTCLIENT;
  bool captured = false;
  // Capture sends every mouse message to the captured window as a client message, with no hit
  // test. A capture handle whose window no longer exists is cleared.
  if (c.Capture && Find(c.Capture)) {
    target = c.Capture;
    captured = true;
  } else {
    c.Capture = 0;
    target = HitTestWindowEx(R.Pt, &hit, true);
  }
  // Leave/hover tracking by where the mouse is now.
  UpdateTracking(R.Pt, captured ? HitTestWindowEx(R.Pt, nullptr, false) : target, hit, R.Time);
  TWnd* w = Find(target);
  if (!w) return;
  // hold lasts the whole function, so w can still be read after the sends below, each of which is
  // followed by a Destroyed check.
  PWnd hold = Hold(w);
  bool eat = false;
  if (!captured) {
    TWnd* top = TopLevelOf(w);
    // Only a press on a window whose top-level window is not active asks WM_MOUSEACTIVATE. wParam
    // is the top-level handle; lParam holds the hit code and the mouse message.
    if (isButton && R.Down && hit != HTERROR && c.Active != top->Handle) {
      LRESULT ma = Send(w, WM_MOUSEACTIVATE, WPARAM(top->Handle), MAKELPARAM(hit, baseMsg));
      if (w->Destroyed) return;
      // A return of 0 counts as activate. WS_EX_NOACTIVATE or a disabled top-level window stop
      // activation even when it is asked for. Eating drops the click, but WM_SETCURSOR is still
      // sent.
      bool activates = ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0;
      if (activates && !(top->ExStyle & WS_EX_NOACTIVATE) && !(top->Style & WS_DISABLED))
        ActivateWindow(top, WA_CLICKACTIVE, true);
      eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
      if (w->Destroyed) return;
    }
    Send(w, WM_SETCURSOR, WPARAM(w->Handle), MAKELPARAM(hit, baseMsg));
    // Eaten clicks and hits on HTERROR or HTNOWHERE stop here, after WM_SETCURSOR, with no mouse
    // message.
    if (w->Destroyed || eat || hit == HTERROR || hit == HTNOWHERE) return;
  }
  // Captured input is always delivered as client messages.
  bool nc = !captured && hit != HTCLIENT;
  UINT msg = baseMsg;
  if (isButton && R.Down) {
    auto& lc = c.LastClick;
    int btn = int(R.Button);
    bool near = std::abs(R.Pt.X - lc.Pt.X) <= c.Settings.DoubleClickW / 2 &&
                std::abs(R.Pt.Y - lc.Pt.Y) <= c.Settings.DoubleClickH / 2;
    // A double click needs the same window, button and area (client or frame), a point within half
    // the double-click size each way, and a time within DoubleClickTime. Example: DoubleClickW 4
    // allows |dx| up to 2. WasDouble makes the press after a double start a new pair.
    bool dbl = lc.Wnd == w->Handle && lc.Button == btn && !lc.WasDouble && lc.NonClient == nc && near &&
               R.Time - lc.Time <= c.Settings.DoubleClickTime;
    // Client areas get double clicks only with CS_DBLCLKS; otherwise the press is sent as a plain
    // down and recorded as a new first click.
    if (dbl && (nc || (w->Class && (w->Class->Style & CS_DBLCLKS)))) {
      msg = dblMsg;
      lc.WasDouble = true;
    } else {
      lc.Wnd = w->Handle;
      lc.Button = btn;
      lc.Time = R.Time;
      lc.Pt = R.Pt;
      lc.NonClient = nc;
      lc.WasDouble = false;
    }
  }
  // Nonclient messages carry the hit code in wParam and screen coordinates in lParam; client
  // messages carry MK flags and client coordinates.
  if (nc) {
    WPARAM wp = WPARAM(hit);
    if (msg >= WM_XBUTTONDOWN && msg <= WM_XBUTTONDBLCLK) wp |= xbtn << 16;
    PushCooked(w->Handle, ToNonClient(msg), wp, MAKELPARAM(R.Pt.X, R.Pt.Y), R);
  } else {
    TPoint co = ClientOrigin(w);
    // Example: screen point (300,200) with client origin (100,150) gives (200,50). Each coordinate
    // is packed into 16 bits.
    PushCooked(w->Handle, msg, keys, MAKELPARAM(R.Pt.X - co.X, R.Pt.Y - co.Y), R);
  }
}

// Wheel messages go to the focus window, else the active window, not to the window under the
// pointer. They are dropped when neither exists. wParam holds the MK flags in the low word and the
// delta in the high word; lParam is in screen coordinates.
void CookWheel(const TRawInput& R) {
  TCore& c = Core();
  HWND target = Find(c.Focus) ? c.Focus : (Find(c.Active) ? c.Active : 0);
  if (!target) return;
  WPARAM w = MAKEWPARAM(int(MouseKeys(gCookState)), R.Delta);
  PushCooked(target, R.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, w, MAKELPARAM(R.Pt.X, R.Pt.Y), R);
}

void CookKey(const TRawInput& R) {
  TCore& c = Core();
  // The previous state is read before the update so it can fill the previous-state bit of lParam.
  bool prev = Down(gCookState, R.Vk);
  bool toggle = R.Vk == VK_CAPITAL || R.Vk == VK_NUMLOCK || R.Vk == VK_SCROLL || true;
  // VK_PACKET carries a character and leaves the key state untouched.
  if (R.Vk != VK_PACKET) SetKeyWithGeneric(gCookState, R.Vk, R.Down, toggle);
  bool alt = Down(gCookState, VK_MENU), ctrl = Down(gCookState, VK_CONTROL);
  HWND focus = Find(c.Focus) ? c.Focus : 0;
  // Keys go to the focus window, else to the active window.
  HWND target = focus ? focus : (Find(c.Active) ? c.Active : 0);
  if (!target) return;
  // Alt without Ctrl, F10, Alt itself, or the lack of a focus window all make it a WM_SYSKEY*
  // message.
  bool sys = (alt && !ctrl) || R.Vk == VK_F10 || R.Vk == VK_MENU || R.Vk == VK_LMENU || R.Vk == VK_RMENU || !focus;
  UINT msg = R.Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  int vk = R.Vk;
  // Messages carry the generic modifier keys, as on the platform.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
  // The extended bit is set for the right Ctrl and Alt, the VK_PRIOR..VK_DOWN block (page, end,
  // home and arrows), Insert and Delete.
  bool extended = R.Vk == VK_RCONTROL || R.Vk == VK_RMENU || (R.Vk >= VK_PRIOR && R.Vk <= VK_DOWN) ||
                  R.Vk == VK_INSERT || R.Vk == VK_DELETE;
  // Bits: repeat count 1, bit 24 extended, bit 29 Alt held, bit 30 previous state, bit 31 release.
  // Example: releasing VK_RCONTROL gives 1 | 1<<24 | 1<<30 | 1<<31 = 0xC1000001.
  uint32_t lp = 1u | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) | (prev ? 1u << 30 : 0) | (R.Down ? 0 : 1u << 31);
  PushCooked(target, msg, WPARAM(vk), LPARAM(lp), R, R.Ch);
}

}  // namespace

// Cooks one queued raw event per call, in arrival order, and does nothing on an empty queue. An
// event with no target window produces no message. Text becomes WM_CHAR with lParam 1 directly;
// IME events go to CookIme with the focus window or 0.
void CookNextInput() {
  TCore& c = Core();
  if (c.Raw.empty()) return;
  TRawInput r = c.Raw.front();
  c.Raw.pop_front();
  switch (r.Kind) {
    case TRawKind::Move:
    case TRawKind::Button: CookMouse(r); break;
    case TRawKind::Wheel: CookWheel(r); break;
    case TRawKind::Key: CookKey(r); break;
    case TRawKind::Text: {
      HWND target = Find(c.Focus) ? c.Focus : (Find(c.Active) ? c.Active : 0);
      if (target) PushCooked(target, WM_CHAR, WPARAM(r.Ch), 1, r);
      break;
    }
    case TRawKind::Ime: CookIme(r, Find(c.Focus) ? c.Focus : 0); break;
  }
}

// Queues a message with no character alongside it.
void PushCookedInput(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, const TRawInput& R) { PushCooked(Wnd, Msg, W, L, R); }

// Updates KeyState, the table GetKeyState reads, as each message is retrieved. gCookState follows
// cooking order and AsyncKeys follows feed order. Cooked key messages carry generic modifiers, so
// a right-hand modifier is recorded here under the generic and left keys.
void UpdateKeyStateFor(const MSG& M) {
  TCore& c = Core();
  UINT m = M.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
    bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    int vk = int(M.wParam);
    if (vk != VK_PACKET) SetKeyWithGeneric(c.KeyState, vk, down, true);
    return;
  }
  auto btn = [&](int Vk, bool Dn) { SetKey(c.KeyState, Vk, Dn, false); };
  // Nonclient button messages are folded onto their client counterparts by the same fixed offset
  // ToNonClient uses. X button messages fall to the default case and leave the table unchanged.
  UINT cm = (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK) ? m - WM_NCMOUSEMOVE + WM_MOUSEMOVE : m;
  switch (cm) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: btn(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: btn(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: btn(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: btn(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: btn(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: btn(VK_MBUTTON, false); break;
    default: break;
  }
}

// Clears every reference to W in the input state so later lookups do not meet its handle. Losing
// capture is reported to the backend with 0; no WM_CAPTURECHANGED is sent. A caret W owns is reset
// entirely.
void ForgetWindowInput(TWnd* W) {
  TCore& c = Core();
  HWND h = W->Handle;
  if (c.Capture == h) {
    c.Capture = 0;
    WindowBackend().CaptureChanged(0);
  }
  if (c.Focus == h) c.Focus = 0;
  if (c.Active == h) c.Active = 0;
  if (c.Foreground == h) c.Foreground = 0;
  if (c.Track.Wnd == h) c.Track = {};
  if (c.MouseWnd == h) c.MouseWnd = 0;
  if (c.LastClick.Wnd == h) c.LastClick.Wnd = 0;
  if (c.Caret.Owner == h) c.Caret = {};
  ImeForgetWindow(W);
}

void CheckMouseTracking(uint64_t Now) {
  TCore& c = Core();
  auto& t = c.Track;
  // Hover fires once, when its due time has passed. The hover flag is cleared so it does not
  // repeat, and tracking stays only if a leave was also requested.
  if (!(t.Flags & TME_HOVER) || Now < t.HoverDue) return;
  TWnd* w = Find(t.Wnd);
  if (!w) {
    t = {};
    return;
  }
  t.Flags &= ~TME_HOVER;
  if (t.Flags & TME_NONCLIENT) {
    // The hover point is Cursor, the latest fed position. Nonclient hover carries the last hit
    // code; client hover carries MK flags and client coordinates.
    PostRaw(w->Handle, WM_NCMOUSEHOVER, WPARAM(c.MouseHit), MAKELPARAM(c.Cursor.X, c.Cursor.Y));
  } else {
    TPoint co = ClientOrigin(w);
    PostRaw(w->Handle, WM_MOUSEHOVER, MouseKeys(c.KeyState), MAKELPARAM(c.Cursor.X - co.X, c.Cursor.Y - co.Y));
  }
  if (!(t.Flags & TME_LEAVE)) t = {};
}

uint64_t NextHoverDue() {
  auto& t = Core().Track;
  // UINT64_MAX when no hover is pending, so it never wins a comparison for the earliest deadline.
  return (t.Flags & TME_HOVER) ? t.HoverDue : UINT64_MAX;
}

// Always sends WM_NCHITTEST.
HWND HitTestWindow(TPoint Screen, int* HitCode) { return HitTestWindowEx(Screen, HitCode, true); }

bool CaretVisibleNow() {
  TCore& c = Core();
  if (!c.Caret.Exists || c.Caret.HideCount > 0) return false;
  TWnd* w = Find(c.Caret.Owner);
  if (!w || !ReallyVisible(w)) return false;
  UINT blink = c.Settings.CaretBlinkTime;
  // A blink time of 0 or UINT(-1) keeps the caret shown steadily.
  if (blink == 0 || blink == UINT(-1)) return true;
  // Example: blink 500 shows the caret 0–499 ms after the phase start, hides it 500–999 ms, and
  // shows it again from 1000 ms.
  return ((GetTickCount64() - gCaretPhaseStart) / blink) % 2 == 0;
}

// Pos is in the owner's client coordinates. The rectangle is clipped to the client area and is
// empty when the owner is gone.
TRect CaretScreenRect() {
  TCore& c = Core();
  TWnd* w = Find(c.Caret.Owner);
  if (!w) return TRect();
  TPoint o = ClientOrigin(w);
  TRect r(o.X + c.Caret.Pos.X, o.Y + c.Caret.Pos.Y, o.X + c.Caret.Pos.X + c.Caret.W, o.Y + c.Caret.Pos.Y + c.Caret.H);
  TRect cl = ScreenClient(w);
  IntersectRect(r, r, cl);
  return r;
}

void ResetInputState() {
  TCore& c = Core();
  c.Capture = c.Focus = c.Active = c.Foreground = 0;
  c.AppActive = false;
  // All three key tables are cleared: retrieval order, feed order and cook order.
  std::fill(std::begin(c.KeyState), std::end(c.KeyState), BYTE(0));
  std::fill(std::begin(c.AsyncKeys), std::end(c.AsyncKeys), BYTE(0));
  std::fill(std::begin(gCookState), std::end(gCookState), BYTE(0));
  c.Cursor = c.QueueCursor = TPoint(960, 540);
  c.CursorShape = IDC_ARROW;
  c.LastClick = {};
  // No button index equals -1, so the first click after a reset cannot pair into a double click.
  c.LastClick.Button = -1;
  c.MouseWnd = 0;
  c.MouseHit = HTNOWHERE;
  c.Track = {};
  c.Caret = {};
  c.LastPacketChar = 0;
}

}  // namespace wincore

using namespace wincore;

// --- Feeding -------------------------------------------------------------------------------

namespace {
// Stamps an event with the time and queues it.
void PushRaw(TRawInput R) {
  // Events are stamped when fed, so message times and double-click timing reflect arrival, not
  // cooking.
  R.Time = GetTickCount64();
  Core().Raw.push_back(R);
}
}  // namespace

void FeedMouseMove(TPoint Pt) {
  NoteThread();
  TCore& c = Core();
  // Cursor changes at once, so GetCursorPos sees the move before its message is cooked.
  c.Cursor = Pt;
  TRawInput r;
  r.Kind = TRawKind::Move;
  r.Pt = Pt;
  PushRaw(r);
}

void FeedMouseButton(TPointerButton Button, bool IsDown, TPoint Pt) {
  NoteThread();
  TCore& c = Core();
  c.Cursor = Pt;
  // AsyncKeys changes at feed time, so GetAsyncKeyState sees the button before its message is
  // cooked.
  SetKey(c.AsyncKeys, ButtonVk(Button), IsDown, false);
  TRawInput r;
  r.Kind = TRawKind::Button;
  r.Pt = Pt;
  r.Button = Button;
  r.Down = IsDown;
  PushRaw(r);
}

void FeedMouseWheel(int Delta, bool Horizontal, TPoint Pt) {
  NoteThread();
  TCore& c = Core();
  c.Cursor = Pt;
  TRawInput r;
  r.Kind = TRawKind::Wheel;
  r.Pt = Pt;
  r.Delta = Delta;
  r.Horizontal = Horizontal;
  PushRaw(r);
}

void FeedKey(int Vk, bool IsDown, char16_t Ch) {
  NoteThread();
  TCore& c = Core();
  // Keys outside 1..254 are ignored before any state changes.
  if (Vk <= 0 || Vk > 254) return;
  if (Vk != VK_PACKET) SetKeyWithGeneric(c.AsyncKeys, Vk, IsDown, true);
  TRawInput r;
  r.Kind = TRawKind::Key;
  // Key events take the current cursor position as their point.
  r.Pt = c.Cursor;
  r.Vk = Vk;
  r.Down = IsDown;
  r.Ch = Ch;
  PushRaw(r);
}

void FeedText(const String& Text) {
  NoteThread();
  TCore& c = Core();
  // Each UTF-16 unit becomes its own event, so a surrogate pair gives two WM_CHAR messages. Empty
  // text queues nothing.
  for (char16_t ch : Text) {
    TRawInput r;
    r.Kind = TRawKind::Text;
    r.Pt = c.Cursor;
    r.Ch = ch;
    PushRaw(r);
  }
}

namespace {
void PushIme(TImeOp Op, const String& Text, int Cursor) {
  NoteThread();
  TRawInput r;
  r.Kind = TRawKind::Ime;
  r.Pt = Core().Cursor;
  r.Ime = Op;
  r.Text = Text;
  // The composition cursor travels in the Delta field.
  r.Delta = Cursor;
  PushRaw(r);
}
}  // namespace

void FeedImeStart() { PushIme(TImeOp::Start, String(), 0); }
void FeedImeComposition(const String& Text, int Cursor) { PushIme(TImeOp::Compose, Text, Cursor); }
void FeedImeResult(const String& Text) {
  // An empty result is not queued.
  if (!Text.empty()) PushIme(TImeOp::Result, Text, 0);
}
void FeedImeCancel() { PushIme(TImeOp::Cancel, String(), 0); }

void FeedDisplayChange() {
  // Monitors are refreshed first so handlers read the new layout. Handles are copied because the
  // synchronous sends may change the window list.
  RefreshMonitors();
  std::vector<HWND> tops;
  for (TWnd* t : Core().Desktop.Children) tops.push_back(t->Handle);
  for (HWND h : tops)
    if (TWnd* t = Find(h)) Send(t, WM_DISPLAYCHANGE, 32, 0);
}

void FeedCompositionChange() {
  // Handles are copied because the synchronous sends may change the window list.
  std::vector<HWND> tops;
  for (TWnd* t : Core().Desktop.Children) tops.push_back(t->Handle);
  for (HWND h : tops)
    if (TWnd* t = Find(h)) Send(t, WM_DWMCOMPOSITIONCHANGED, 0, 0);
}

// --- Translation --------------------------------------------------------------------------

namespace {
// One key's character without and with Shift, for a fixed layout.
struct TKeyChar {
  int Vk;
  char16_t Plain, Shifted;
};
const TKeyChar kKeyChars[] = {
    {'0', u'0', u')'}, {'1', u'1', u'!'}, {'2', u'2', u'@'}, {'3', u'3', u'#'}, {'4', u'4', u'$'},
    {'5', u'5', u'%'}, {'6', u'6', u'^'}, {'7', u'7', u'&'}, {'8', u'8', u'*'}, {'9', u'9', u'('},
    {VK_SPACE, u' ', u' '}, {VK_OEM_1, u';', u':'}, {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'}, {VK_OEM_3, u'`', u'~'},
    {VK_OEM_4, u'[', u'{'}, {VK_OEM_5, u'\\', u'|'}, {VK_OEM_6, u']', u'}'}, {VK_OEM_7, u'\'', u'"'},
    {VK_MULTIPLY, u'*', u'*'}, {VK_ADD, u'+', u'+'}, {VK_SUBTRACT, u'-', u'-'}, {VK_DECIMAL, u'.', u'.'},
    {VK_DIVIDE, u'/', u'/'},
};

char16_t VkToChar(int Vk, const BYTE* S) {
  // Caps Lock is read from its toggle bit; the modifiers are read from their down bits.
  bool shift = S[VK_SHIFT] & 0x80, caps = S[VK_CAPITAL] & 1, ctrl = S[VK_CONTROL] & 0x80, alt = S[VK_MENU] & 0x80;
  // Ctrl and Alt together give no character.
  if (ctrl && alt) return 0;
  if (Vk >= 'A' && Vk <= 'Z') {
    if (ctrl) return char16_t(Vk - 'A' + 1);
    // Ctrl with a letter gives a control code, e.g. Ctrl+C gives 'C' - 'A' + 1 = 3. Otherwise the
    // letter is upper case when exactly one of Shift and Caps Lock holds.
    return (shift != caps) ? char16_t(Vk) : char16_t(Vk - 'A' + 'a');
  }
  // Keypad digits are produced whatever the NumLock state; Ctrl suppresses them.
  if (Vk >= VK_NUMPAD0 && Vk <= VK_NUMPAD9) return ctrl ? 0 : char16_t(u'0' + (Vk - VK_NUMPAD0));
  switch (Vk) {
    case VK_BACK: return ctrl ? 127 : 8;
    case VK_TAB: return ctrl ? 0 : 9;
    case VK_RETURN: return ctrl ? 10 : 13;
    case VK_ESCAPE: return 27;
    default: break;
  }
  for (auto& k : kKeyChars)
    if (k.Vk == Vk) {
      // With Ctrl, table keys give nothing except Space. Caps Lock does not affect punctuation.
      if (ctrl) return Vk == VK_SPACE ? u' ' : 0;
      return shift ? k.Shifted : k.Plain;
    }
  return 0;
}
}  // namespace

BOOL TranslateMessage(const MSG* Msg) {
  if (!Msg) return FALSE;
  UINT m = Msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
  TCore& c = Core();
  // VK_PACKET uses LastPacketChar. Other keys are read against KeyState, the state as of retrieved
  // messages, so the modifiers match the message being translated.
  char16_t ch = int(Msg->wParam) == VK_PACKET ? c.LastPacketChar : VkToChar(int(Msg->wParam), c.KeyState);
  if (!ch) return FALSE;
  // The character is posted to the same window with the key's lParam. It returns TRUE only when
  // something was posted.
  PostRaw(Msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, WPARAM(ch), Msg->lParam);
  return TRUE;
}

SHORT VkKeyScan(char16_t Ch) {
  // The result holds the key in the low byte and 0x100 for Shift. Examples: 'a' gives 0x41, 'A'
  // gives 0x141, '!' gives 0x131. -1 means no key produces the character.
  if (Ch >= u'a' && Ch <= u'z') return SHORT(Ch - u'a' + 'A');
  if (Ch >= u'A' && Ch <= u'Z') return SHORT(0x100 | Ch);
  if (Ch == 8) return VK_BACK;
  if (Ch == 9) return VK_TAB;
  if (Ch == 13) return VK_RETURN;
  if (Ch == 27) return VK_ESCAPE;
  for (auto& k : kKeyChars) {
    // The keypad's characters belong to the keypad keys, not to a typed
    // character; the punctuation keys (VK_OEM_*) come after them in the table.
    if (k.Vk >= VK_NUMPAD0 && k.Vk <= VK_DIVIDE) continue;
    if (k.Plain == Ch) return SHORT(k.Vk);
    if (k.Shifted == Ch) return SHORT(0x100 | k.Vk);
  }
  return -1;
}

// --- State queries -----------------------------------------------------------------------------

SHORT GetKeyState(int VirtualKey) {
  if (VirtualKey < 0 || VirtualKey > 255) return 0;
  BYTE s = Core().KeyState[VirtualKey];
  // The high bit reports down and the low bit the toggle. Example: state 0x81 gives 0x8001, a
  // negative SHORT.
  return SHORT(((s & 0x80) ? 0x8000 : 0) | (s & 1));
}

SHORT GetAsyncKeyState(int VirtualKey) {
  if (VirtualKey < 0 || VirtualKey > 255) return 0;
  // Only the down bit is reported, with no toggle.
  return SHORT((Core().AsyncKeys[VirtualKey] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* State256) {
  if (!State256) return FALSE;
  // The caller's buffer must hold 256 bytes.
  std::copy(std::begin(Core().KeyState), std::end(Core().KeyState), State256);
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* Track) {
  if (!Track) return FALSE;
  TCore& c = Core();
  auto& t = c.Track;
  // A query reports the current request, with no flags when nothing is tracked.
  if (Track->dwFlags & TME_QUERY) {
    Track->dwFlags = t.Wnd ? t.Flags : 0;
    Track->hwndTrack = t.Wnd;
    Track->dwHoverTime = t.HoverTime;
    return TRUE;
  }
  TWnd* w = Find(Track->hwndTrack);
  if (!w) return FALSE;
  DWORD kinds = Track->dwFlags & (TME_LEAVE | TME_HOVER);
  // Cancelling removes only the listed kinds, and only when this window is the tracked one;
  // tracking ends once neither kind remains.
  if (Track->dwFlags & TME_CANCEL) {
    if (t.Wnd == w->Handle) {
      t.Flags &= ~kinds;
      if (!(t.Flags & (TME_LEAVE | TME_HOVER))) t = {};
    }
    return TRUE;
  }
  bool nc = Track->dwFlags & TME_NONCLIENT;
  // When the pointer is already off the window, the leave is posted at once and any tracking of
  // this window, hover included, is dropped.
  if (!OverTracked(w, nc, c.Cursor, c.MouseWnd, c.MouseHit)) {
    // Not over it now: the leave comes at once.
    if (kinds & TME_LEAVE) PostRaw(w->Handle, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    if (t.Wnd == w->Handle) t = {};
    return TRUE;
  }
  // A request for another window replaces the old one. For the same window the kinds are merged;
  // the nonclient choice comes from this call.
  if (t.Wnd != w->Handle) t = {};
  t.Wnd = w->Handle;
  t.Flags = (t.Flags & (TME_LEAVE | TME_HOVER)) | kinds | (nc ? TME_NONCLIENT : 0);
  if (kinds & TME_HOVER) {
    // HOVER_DEFAULT takes the system hover time. The hover rectangle is centred on the cursor as
    // in UpdateTracking.
    t.HoverTime = Track->dwHoverTime == HOVER_DEFAULT ? c.Settings.HoverTime : Track->dwHoverTime;
    t.HoverDue = GetTickCount64() + t.HoverTime;
    int hw = c.Settings.HoverW / 2, hh = c.Settings.HoverH / 2;
    t.HoverRect = TRect(c.Cursor.X - hw, c.Cursor.Y - hh, c.Cursor.X + hw + 1, c.Cursor.Y + hh + 1);
  }
  return TRUE;
}

// --- Capture, focus, enabling --------------------------------------------------------------------

HWND SetCapture(HWND Wnd) {
  TCore& c = Core();
  HWND old = c.Capture;
  // An unknown window or the current capture window changes nothing and returns the current
  // capture.
  if (!Find(Wnd) || old == Wnd) return old;
  c.Capture = Wnd;
  // The backend learns of the change before the old window gets WM_CAPTURECHANGED with the new
  // handle in lParam.
  WindowBackend().CaptureChanged(Wnd);
  if (TWnd* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, LPARAM(Wnd));
  return old;
}

BOOL ReleaseCapture() {
  TCore& c = Core();
  HWND old = c.Capture;
  // Succeeds even when nothing is captured.
  if (!old) return TRUE;
  c.Capture = 0;
  WindowBackend().CaptureChanged(0);
  if (TWnd* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  TCore& c = Core();
  return Find(c.Capture) ? c.Capture : 0;
}

HWND SetFocus(HWND Wnd) {
  NoteThread();
  TCore& c = Core();
  HWND old = Find(c.Focus) ? c.Focus : 0;
  // Passing 0 clears focus: the IME is told, and the old window gets WM_KILLFOCUS with wParam 0.
  if (Wnd == 0) {
    ImeFocusLeaving(old);
    c.Focus = 0;
    if (TWnd* o = Find(old)) Send(o, WM_KILLFOCUS, 0, 0);
    ImeNotifyTarget();
    return old;
  }
  TWnd* w = Find(Wnd);
  // Unknown and message-only windows return 0 and leave focus as it was.
  if (!w || w->MessageOnly) return 0;
  if (old == Wnd) return old;
  PWnd hold = Hold(w);
  TWnd* top = TopLevelOf(w);
  // Activating the top-level window can move focus through the activation handlers, so the old
  // focus is read again. If focus already reached Wnd, nothing more is sent.
  if (c.Active != top->Handle) {
    ActivateWindow(top, WA_ACTIVE, true);
    if (w->Destroyed) return 0;
    old = Find(c.Focus) ? c.Focus : 0;
    if (old == Wnd) return old;
  }
  if (TWnd* o = Find(old)) {
    ImeFocusLeaving(old);
    if (w->Destroyed) return 0;
    Send(o, WM_KILLFOCUS, WPARAM(Wnd), 0);
    if (w->Destroyed) return 0;
    if (Find(c.Focus) && c.Focus != old) return old;  // someone moved the focus meanwhile
  }
  // Focus is set before WM_SETFOCUS, so GetFocus inside the handler returns Wnd; wParam carries
  // the previous focus.
  c.Focus = Wnd;
  Send(w, WM_SETFOCUS, WPARAM(old), 0);
  ImeNotifyTarget();
  return old;
}

HWND GetFocus() {
  TCore& c = Core();
  return Find(c.Focus) ? c.Focus : 0;
}

BOOL EnableWindow(HWND Wnd, BOOL Enable) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  PWnd hold = Hold(w);
  BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
  // The return value is the previous disabled state, not success. A call that changes nothing
  // sends no messages.
  if (bool(Enable) == !wasDisabled) return wasDisabled;
  TCore& c = Core();
  if (!Enable) {
    // WM_CANCELMODE goes first. The style is then set, and focus and capture held by windows
    // IsDescendant places under w are dropped.
    Send(w, WM_CANCELMODE, 0, 0);
    if (w->Destroyed) return wasDisabled;
    w->Style |= WS_DISABLED;
    if (TWnd* f = Find(c.Focus); f && IsDescendant(w, f)) SetFocus(0);
    if (TWnd* k = Find(c.Capture); k && IsDescendant(w, k)) ReleaseCapture();
  } else {
    w->Style &= ~WS_DISABLED;
  }
  // WM_ENABLE comes last, after the style and the focus changes.
  Send(w, WM_ENABLE, Enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

HWND WindowFromPoint(TPoint Pt) {
  int hit;
  // The hit code is discarded; WM_NCHITTEST is still sent.
  return HitTestWindow(Pt, &hit);
}

// --- Cursor and caret ------------------------------------------------------------------------------

BOOL GetCursorPos(TPoint* P) {
  if (!P) return FALSE;
  *P = Core().Cursor;
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  // The move is queued like backend input, and the backend is asked to move its cursor.
  FeedMouseMove(TPoint(X, Y));
  WindowBackend().CursorMoved(TPoint(X, Y));
  return TRUE;
}

HCURSOR SetCursor(HCURSOR Cursor) {
  TCore& c = Core();
  HCURSOR old = c.CursorShape;
  // The backend is notified only when the shape actually changes.
  if (old != Cursor) {
    c.CursorShape = Cursor;
    WindowBackend().CursorChanged(Cursor);
  }
  return old;
}

HCURSOR GetCursor() { return Core().CursorShape; }
// The cursor handle is the id itself; the instance is ignored.
HCURSOR LoadCursor(HINSTANCE, int Id) { return HCURSOR(Id); }
UINT GetDoubleClickTime() { return Core().Settings.DoubleClickTime; }

BOOL SetDoubleClickTime(UINT Ms) {
  // Zero restores 500 ms.
  Core().Settings.DoubleClickTime = Ms ? Ms : 500;
  return TRUE;
}

BOOL CreateCaret(HWND Wnd, HBITMAP, int Width, int Height) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  TCore& c = Core();
  // Any existing caret is replaced, even another window's. The bitmap is ignored.
  c.Caret = {};
  c.Caret.Owner = Wnd;
  // A width of 0 or less takes the CaretWidth setting; a height of 0 or less takes SM_CYBORDER.
  c.Caret.W = Width > 0 ? Width : int(c.Settings.CaretWidth);
  c.Caret.H = Height > 0 ? Height : GetSystemMetrics(SM_CYBORDER);
  // The caret starts hidden, so one ShowCaret makes it visible.
  c.Caret.HideCount = 1;
  c.Caret.Exists = true;
  gCaretPhaseStart = GetTickCount64();
  return TRUE;
}

BOOL DestroyCaret() {
  TCore& c = Core();
  // The owner is not checked; FALSE only when no caret exists.
  if (!c.Caret.Exists) return FALSE;
  c.Caret = {};
  return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
  TCore& c = Core();
  if (!c.Caret.Exists) return FALSE;
  c.Caret.Pos = TPoint(X, Y);
  // Moving the caret restarts the blink phase, so it shows immediately at the new place.
  gCaretPhaseStart = GetTickCount64();
  return TRUE;
}

BOOL GetCaretPos(TPoint* P) {
  TCore& c = Core();
  if (!P || !c.Caret.Exists) return FALSE;
  *P = c.Caret.Pos;
  return TRUE;
}

BOOL ShowCaret(HWND Wnd) {
  TCore& c = Core();
  // A null Wnd matches any owner.
  if (!c.Caret.Exists || (Wnd && Wnd != c.Caret.Owner)) return FALSE;
  // The count never goes below zero, so extra shows do nothing. The blink phase restarts only on
  // reaching zero.
  if (c.Caret.HideCount > 0 && --c.Caret.HideCount == 0) gCaretPhaseStart = GetTickCount64();
  return TRUE;
}

BOOL HideCaret(HWND Wnd) {
  TCore& c = Core();
  if (!c.Caret.Exists || (Wnd && Wnd != c.Caret.Owner)) return FALSE;
  // Hides nest: two hides need two shows.
  ++c.Caret.HideCount;
  return TRUE;
}

UINT GetCaretBlinkTime() { return Core().Settings.CaretBlinkTime; }

BOOL SetCaretBlinkTime(UINT Ms) {
  // 0 is stored as is; CaretVisibleNow treats it as a steady caret.
  Core().Settings.CaretBlinkTime = Ms;
  return TRUE;
}

// Plays nothing and always succeeds.
BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace yx
