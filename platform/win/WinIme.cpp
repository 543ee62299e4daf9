// Input contexts and compositions. An input method (a backend's, or a test
// through the headless desktop) feeds composition events; they are queued
// with the keys around them and turned into WM_IME_* messages for the window
// that has the focus when they are retrieved. The composition's strings
// live in the focused window's input context, where the window reads them
// with ImmGetCompositionString while it handles the message.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

// CookIme only queues its messages through this, to be delivered in order with the surrounding
// keys; CancelNow and CompleteNow instead send theirs at once.
void PushCookedInput(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, const TRawInput& R);

namespace {

// A zero handle, or one whose context was destroyed, gives null, so stale handles held by windows
// fall out the same way as missing ones.
TImeContext* Ctx(HIMC Imc) {
  if (!Imc) return nullptr;
  auto& m = Core().Ime.Contexts;
  auto it = m.find(Imc);
  return it == m.end() ? nullptr : &it->second;
}

// The context of a window, when it has one that is open.
TImeContext* OpenCtxOf(TWnd* W) {
  if (!W) return nullptr;
  TImeContext* x = Ctx(W->Imc);
  return x && x->Open ? x : nullptr;
}

// Ends the running composition without a result, telling its window
// synchronously (the application or the focus ended it).
void CancelNow(bool TellBackend) {
  TImeState& s = Core().Ime;
  if (!s.Composing) return;
  // Captured first because the state is cleared before the window is told.
  HWND owner = s.Owner;
  if (TImeContext* x = Ctx(s.OwnerImc)) {
    x->CompStr.clear();
    x->CursorPos = 0;
  }
  // Cleared before sending so that a handler calling back in, such as ImmNotifyIME, sees no
  // running composition and cannot end it twice.
  s.Composing = false;
  s.Owner = 0;
  s.OwnerImc = 0;
  if (TellBackend) WindowBackend().ImeReset();
  if (TWnd* w = Find(owner)) {
    // Hold keeps the window object alive across Send; a handler may still destroy the window, so
    // the second message checks Destroyed.
    PWnd hold = Hold(w);
    // Zero wParam and lParam carry no GCS flag, meaning the composition text is gone without a
    // result.
    Send(w, WM_IME_COMPOSITION, 0, 0);
    if (!w->Destroyed) Send(w, WM_IME_ENDCOMPOSITION, 0, 0);
  }
}

// The composition text becomes the result, told synchronously.
void CompleteNow() {
  TImeState& s = Core().Ime;
  if (!s.Composing) return;
  HWND owner = s.Owner;
  TImeContext* x = Ctx(s.OwnerImc);
  // Copied before CompStr is cleared; the context keeps it in ResultStr for the window to read
  // while handling the message.
  String result = x ? x->CompStr : String();
  if (x) {
    x->ResultStr = result;
    x->CompStr.clear();
    x->CursorPos = 0;
  }
  s.Composing = false;
  s.Owner = 0;
  s.OwnerImc = 0;
  WindowBackend().ImeReset();
  if (TWnd* w = Find(owner)) {
    PWnd hold = Hold(w);
    // An empty composition skips the result message but still ends the composition.
    if (!result.empty()) Send(w, WM_IME_COMPOSITION, WPARAM(result[0]), LPARAM(GCS_RESULTSTR));
    if (!w->Destroyed) Send(w, WM_IME_ENDCOMPOSITION, 0, 0);
  }
}

// Returns a byte count. With no buffer or a zero length it reports the size needed. Otherwise it
// copies whole UTF-16 units only and writes no terminator: 3 characters (6 bytes) into a 5-byte
// buffer copy 4 bytes and return 4.
LONG CopyString(const String& S, void* Buf, DWORD BufLen) {
  DWORD bytes = DWORD(S.size() * sizeof(char16_t));
  if (!Buf || BufLen == 0) return LONG(bytes);
  DWORD n = std::min<DWORD>(bytes, BufLen) & ~DWORD(1);
  if (n) std::memcpy(Buf, S.data(), n);
  return LONG(n);
}

}  // namespace

// Replaces the whole state and gives the default context the first handle from the counter.
void ResetIme() {
  TImeState& s = Core().Ime;
  s = TImeState();
  s.DefaultImc = s.NextImc++;
  s.Contexts[s.DefaultImc] = TImeContext();
}

void CookIme(const TRawInput& R, HWND Target) {
  TCore& c = Core();
  TImeState& s = c.Ime;
  TWnd* w = Find(Target);
  // A composition still open elsewhere (the focus moved under it without
  // the core seeing it) ends there first.
  if (s.Composing && s.Owner != Target) CancelNow(false);
  TImeContext* x = OpenCtxOf(w);
  switch (R.Ime) {
    case TImeOp::Start:
    case TImeOp::Compose: {
      // Without an open context the window gets no composition at all.
      if (!x) return;
      if (!s.Composing) {
        s.Composing = true;
        s.Owner = Target;
        s.OwnerImc = w->Imc;
        x->CompStr.clear();
        x->ResultStr.clear();
        x->CursorPos = 0;
        PushCookedInput(Target, WM_IME_STARTCOMPOSITION, 0, 0, R);
      }
      if (R.Ime == TImeOp::Compose) {
        x->CompStr = R.Text;
        // Keeps the cursor inside the text: Delta 9 on a 4-character text gives 4, and -1 gives 0.
        x->CursorPos = std::clamp(R.Delta, 0, int(R.Text.size()));
        WPARAM last = R.Text.empty() ? 0 : WPARAM(R.Text.back());
        PushCookedInput(Target, WM_IME_COMPOSITION, last, LPARAM(GCS_COMPSTR | GCS_CURSORPOS), R);
      }
      return;
    }
    case TImeOp::Result: {
      // With no composition or no open context, the result becomes one WM_CHAR per UTF-16 unit,
      // each with a repeat count of 1.
      if (!s.Composing || !x) {
        // Nothing is being composed: the text is typed.
        if (!w) return;
        for (char16_t ch : R.Text) PushCookedInput(Target, WM_CHAR, WPARAM(ch), 1, R);
        return;
      }
      // The state ends here, when the input is cooked, not when the queued messages are retrieved.
      x->ResultStr = R.Text;
      x->CompStr.clear();
      x->CursorPos = 0;
      s.Composing = false;
      s.Owner = 0;
      s.OwnerImc = 0;
      PushCookedInput(Target, WM_IME_COMPOSITION, WPARAM(R.Text[0]), LPARAM(GCS_RESULTSTR), R);
      PushCookedInput(Target, WM_IME_ENDCOMPOSITION, 0, 0, R);
      return;
    }
    case TImeOp::Cancel: {
      // A cancel with no composition, or for a window without an open context, queues nothing.
      if (!s.Composing || !x) return;
      x->CompStr.clear();
      x->CursorPos = 0;
      s.Composing = false;
      s.Owner = 0;
      s.OwnerImc = 0;
      PushCookedInput(Target, WM_IME_COMPOSITION, 0, 0, R);
      PushCookedInput(Target, WM_IME_ENDCOMPOSITION, 0, 0, R);
      return;
    }
  }
}

void ImeFocusLeaving(HWND Old) {
  TImeState& s = Core().Ime;
  // true: the focus change did not come from the backend, so it is told to drop its composition.
  if (s.Composing && s.Owner == Old) CancelNow(true);
}

void ImeForgetWindow(TWnd* W) {
  TImeState& s = Core().Ime;
  // The window is going away, so nothing is sent to it; only the state is cleared and the backend
  // reset.
  if (s.Composing && s.Owner == W->Handle) {
    if (TImeContext* x = Ctx(s.OwnerImc)) x->CompStr.clear();
    s.Composing = false;
    s.Owner = 0;
    s.OwnerImc = 0;
    WindowBackend().ImeReset();
  }
}

void ImeNotifyTarget() { WindowBackend().ImeTargetChanged(CurrentImeTarget()); }

namespace {
// Only changes that concern the focused window reach the backend.
void NotifyIfFocusUses(HIMC Imc) {
  TWnd* f = Find(Core().Focus);
  if (f && f->Imc == Imc) ImeNotifyTarget();
}
}  // namespace

}  // namespace wincore

using namespace wincore;

// The spot comes from an explicit composition form, else from the caret when the focused window
// owns it, else the client origin. Points are shifted into the top-level window's coordinates:
// client origin (110,140) on screen, top-level at (100,100), caret (5,2) gives a spot of (15,42).
TImeTarget CurrentImeTarget() {
  TCore& c = Core();
  TImeTarget t;
  TWnd* f = Find(c.Focus);
  if (!f) return t;
  t.Focus = f->Handle;
  TWnd* top = TopLevelOf(f);
  t.Top = top->Handle;
  TImeContext* x = OpenCtxOf(f);
  t.Enabled = x != nullptr;
  // Client coordinates of the focused window -> its top-level window's.
  TPoint co = ClientOrigin(f);
  TRect tr = ScreenRect(top);
  TPoint d(co.X - tr.Left, co.Y - tr.Top);
  TPoint spot;
  TRect area;
  int line = 0;
  bool caretHere = c.Caret.Exists && c.Caret.Owner == f->Handle;
  if (x && x->Form.dwStyle != CFS_DEFAULT) {
    spot = x->Form.ptCurrentPos;
    if (x->Form.dwStyle & CFS_RECT) area = x->Form.rcArea;
  } else if (caretHere) {
    spot = c.Caret.Pos;
  }
  // lfHeight may be negative, so its magnitude is the line height; without a font the caret height
  // is used.
  if (x && x->FontSet && x->Font.lfHeight != 0) line = std::abs(x->Font.lfHeight);
  else if (caretHere) line = c.Caret.H;
  t.Spot = TPoint(spot.X + d.X, spot.Y + d.Y);
  // An empty area is left at its default rather than shifted.
  if (!area.IsEmpty()) t.Area = TRect(area.Left + d.X, area.Top + d.Y, area.Right + d.X, area.Bottom + d.Y);
  t.LineHeight = line;
  return t;
}

HIMC ImmCreateContext() {
  NoteThread();
  TImeState& s = Core().Ime;
  // Creates the default context first when the state was never set up.
  if (!s.DefaultImc) ResetIme();
  HIMC h = s.NextImc++;
  s.Contexts[h] = TImeContext();
  return h;
}

BOOL ImmDestroyContext(HIMC Imc) {
  TCore& c = Core();
  TImeState& s = c.Ime;
  // The default context cannot be destroyed.
  if (!Ctx(Imc) || Imc == s.DefaultImc) return FALSE;
  if (s.Composing && s.OwnerImc == Imc) CancelNow(true);
  s.Contexts.erase(Imc);
  for (auto& [h, w] : c.Windows)
    if (w->Imc == Imc) w->Imc = 0;
  NotifyIfFocusUses(0);
  return TRUE;
}

HIMC ImmGetContext(HWND Wnd) {
  TWnd* w = Find(Wnd);
  if (!w || !Ctx(w->Imc)) return 0;
  return w->Imc;
}

// Nothing is held per call, so release only checks its arguments.
BOOL ImmReleaseContext(HWND Wnd, HIMC Imc) { return Find(Wnd) && Imc ? TRUE : FALSE; }

HIMC ImmAssociateContext(HWND Wnd, HIMC Imc) {
  TCore& c = Core();
  TWnd* w = Find(Wnd);
  // A zero Imc is accepted and detaches the window from any context.
  if (!w || (Imc && !Ctx(Imc))) return 0;
  HIMC old = Ctx(w->Imc) ? w->Imc : 0;
  if (old == Imc) return old;
  if (c.Ime.Composing && c.Ime.Owner == Wnd) {
    PWnd hold = Hold(w);
    CancelNow(true);
    // A handler may have destroyed the window during the cancel messages; it is then left
    // untouched.
    if (w->Destroyed) return old;
  }
  w->Imc = Imc;
  if (c.Focus == Wnd) ImeNotifyTarget();
  return old;
}

BOOL ImmSetCompositionFont(HIMC Imc, const LOGFONT* Font) {
  TImeContext* x = Ctx(Imc);
  if (!x || !Font) return FALSE;
  x->Font = *Font;
  x->FontSet = true;
  NotifyIfFocusUses(Imc);
  return TRUE;
}

BOOL ImmGetCompositionFont(HIMC Imc, LOGFONT* Font) {
  TImeContext* x = Ctx(Imc);
  // Fails until a font has been set on the context.
  if (!x || !Font || !x->FontSet) return FALSE;
  *Font = x->Font;
  return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC Imc, const COMPOSITIONFORM* Form) {
  TImeContext* x = Ctx(Imc);
  if (!x || !Form) return FALSE;
  x->Form = *Form;
  NotifyIfFocusUses(Imc);
  return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC Imc, COMPOSITIONFORM* Form) {
  TImeContext* x = Ctx(Imc);
  if (!x || !Form) return FALSE;
  *Form = x->Form;
  return TRUE;
}

LONG ImmGetCompositionString(HIMC Imc, DWORD Index, void* Buf, DWORD BufLen) {
  TImeContext* x = Ctx(Imc);
  if (!x) return IMM_ERROR_GENERAL;
  switch (Index) {
    case GCS_COMPSTR: return CopyString(x->CompStr, Buf, BufLen);
    case GCS_RESULTSTR: return CopyString(x->ResultStr, Buf, BufLen);
    // The cursor position is returned as a value in characters, not copied.
    case GCS_CURSORPOS: return LONG(x->CursorPos);
    default: return IMM_ERROR_GENERAL;
  }
}

BOOL ImmNotifyIME(HIMC Imc, DWORD Action, DWORD Index, DWORD) {
  TImeState& s = Core().Ime;
  if (!Ctx(Imc) || Action != NI_COMPOSITIONSTR) return FALSE;
  // Only the context of the running composition can cancel or complete it.
  if (!s.Composing || s.OwnerImc != Imc) return FALSE;
  switch (Index) {
    case CPS_CANCEL: CancelNow(true); return TRUE;
    case CPS_COMPLETE: CompleteNow(); return TRUE;
    default: return FALSE;
  }
}

BOOL ImmGetOpenStatus(HIMC Imc) {
  TImeContext* x = Ctx(Imc);
  return x && x->Open ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC Imc, BOOL Open) {
  TImeContext* x = Ctx(Imc);
  if (!x) return FALSE;
  bool open = Open != FALSE;
  // An unchanged status succeeds without cancelling or notifying.
  if (x->Open == open) return TRUE;
  TImeState& s = Core().Ime;
  if (!open && s.Composing && s.OwnerImc == Imc) CancelNow(true);
  // Looked up again because CancelNow sends messages, and a handler may have destroyed the context
  // meanwhile.
  if (TImeContext* y = Ctx(Imc)) y->Open = open;
  NotifyIfFocusUses(Imc);
  return TRUE;
}

}  // namespace yx
