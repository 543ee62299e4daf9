// The message queue: sending and posting, retrieval with the platform's
// priorities (sent, posted, input, quit, paint, timer), translation and
// dispatch, hooks, accessibility events and timers.
#include <algorithm>
#include <cstdio>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

namespace {

// Hooks of a type are not re-entered while one of them runs (as on the
// platform), so a hook that sends messages does not recurse into itself.
bool gInHook[WH_MAXHOOK + 2] = {};

bool ValidHookType(int Type) { return Type >= WH_MIN && Type <= WH_MAXHOOK; }

// Runs the hook at Index with its type marked busy, so HasHook reports no hook of that type and
// CallHooks cannot re-enter it. The flag is restored to its earlier value rather than cleared,
// because CallNextHookEx runs later hooks of the chain through here while the outer hook still
// holds the flag. The array is indexed at Type + 1 because WH_MIN is -1. An exception from the
// hook is reported and the result is 0.
LRESULT CallHookAt(size_t Index, int Code, WPARAM WParam, LPARAM LParam) {
  TCore& c = Core();
  // A copy, so the call stays valid if the hook unhooks itself or adds hooks, which erases or
  // inserts in the vector.
  THook h = c.Hooks[Index];
  bool& busy = gInHook[h.Type + 1];
  bool was = busy;
  busy = true;
  LRESULT r = 0;
  try {
    r = h.Proc(Code, WParam, LParam);
  } catch (...) {
    ReportException(std::current_exception());
  }
  busy = was;
  return r;
}

}  // namespace

// False while a hook of this type is running, which is what keeps hooks from re-entering.
bool HasHook(int Type) {
  if (!ValidHookType(Type) || gInHook[Type + 1]) return false;
  for (auto& h : Core().Hooks)
    if (h.Type == Type && !h.Removed) return true;
  return false;
}

// Calls only the first live hook of the type. Hooks are inserted at the front, so that is the
// newest one, and the others run only through CallNextHookEx. Returns 0 when there is none or the
// type is busy.
LRESULT CallHooks(int Type, int Code, WPARAM WParam, LPARAM LParam) {
  if (!HasHook(Type)) return 0;
  TCore& c = Core();
  for (size_t i = 0; i < c.Hooks.size(); ++i)
    if (c.Hooks[i].Type == Type && !c.Hooks[i].Removed) return CallHookAt(i, Code, WParam, LParam);
  return 0;
}

void NotifyWinEvent(DWORD Event, HWND Wnd) {
  TCore& c = Core();
  if (c.WinEvents.empty()) return;
  // The callbacks may add or remove hooks, so the loop walks a copy. Each entry is checked against
  // the live list first, so a hook removed by an earlier callback is skipped, and one added
  // meanwhile misses this event.
  std::vector<TWinEventHook> hooks = c.WinEvents;
  for (auto& h : hooks) {
    if (Event < h.Min || Event > h.Max) continue;
    bool live = std::any_of(c.WinEvents.begin(), c.WinEvents.end(),
                            [&](const TWinEventHook& x) { return x.Handle == h.Handle; });
    if (!live) continue;
    try {
      h.Proc(h.Handle, Event, Wnd, OBJID_WINDOW, CHILDID_SELF, GetCurrentThreadId(), GetTickCount());
    } catch (...) {
      ReportException(std::current_exception());
    }
  }
}

// Unlike PostMessage it neither checks the window nor wakes the backend. Broadcast uses it, and
// only on the UI thread, which sees the message on its next peek.
void PostRaw(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TCore& c = Core();
  TMsg m;
  m.hwnd = Wnd;
  m.message = Msg;
  m.wParam = WParam;
  m.lParam = LParam;
  m.time = GetTickCount();
  m.pt = c.QueueCursor;
  std::lock_guard<std::mutex> lock(c.Mx);
  c.Posted.push_back(m);
}

void KillWindowTimers(HWND Wnd) {
  auto& t = Core().Timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TTimer& x) { return x.Wnd == Wnd; }), t.end());
}

// UINT64_MAX when there are no timers, so comparisons with now never find one due. Timers of
// destroyed windows still count.
uint64_t NextTimerDue() {
  uint64_t due = UINT64_MAX;
  for (auto& t : Core().Timers) due = std::min(due, t.Due);
  return due;
}

namespace {

// Runs sends queued by other threads. Each request is popped under Mx, its Send runs without the
// lock so the procedure can post or send, then Result and Done are set under the lock.
// CrossPending mirrors the queue size, so the empty case needs no lock. A request that arrives
// after that check is served on the next pump, after its Wake.
void ServeCrossSends() {
  TCore& c = Core();
  // Most pumps find nothing here: no lock for that.
  if (c.CrossPending.load(std::memory_order_acquire) == 0) return;
  for (;;) {
    TCrossSend* s = nullptr;
    {
      std::lock_guard<std::mutex> lock(c.Mx);
      if (c.CrossSends.empty()) return;
      s = c.CrossSends.front();
      c.CrossSends.pop_front();
      c.CrossPending.fetch_sub(1, std::memory_order_release);
    }
    LRESULT r = 0;
    // A counter rather than a flag, so a served send nested inside another keeps InSendMessage
    // true until the outer one ends.
    ++c.InterThreadSendDepth;
    try {
      r = Send(Find(s->Wnd), s->Msg, s->WParam, s->LParam, false);
    } catch (...) {
      ReportException(std::current_exception());
    }
    --c.InterThreadSendDepth;
    {
      std::lock_guard<std::mutex> lock(c.Mx);
      // Done is written under Mx because the sender's wait predicate reads it under that lock. s
      // lives on the sender's stack and may be gone once Done is seen, so nothing touches it after
      // this block.
      s->Result = r;
      s->Done = true;
    }
    c.CrossDone.notify_all();
  }
}

// A filter of 0 matches everything, and -1 matches only messages with no window. Any other filter
// matches that window or, through IsChild, its descendants.
bool WindowMatches(HWND Filter, HWND H) {
  if (Filter == 0) return true;
  if (Filter == HWND(-1)) return H == 0;
  if (H == Filter) return true;
  return IsChild(Filter, H);
}

// Min and Max both 0 means no filter. When Min > Max, for example Min 0x200 and Max 0x100, 0x250
// and 0x50 pass but 0x150 does not.
bool InRange(UINT Msg, UINT Min, UINT Max) {
  if (Min == 0 && Max == 0) return true;
  if (Min > Max) return Msg >= Min || Msg <= Max;  // the platform's wrap-around filter
  return Msg >= Min && Msg <= Max;
}

bool IsMouseMsg(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}
bool IsKeyMsg(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The input hooks may discard a message; true when it survives.
bool PassInputHooks(const TMsg& m, bool Remove) {
  TCore& c = Core();
  if (IsMouseMsg(m.message) && HasHook(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mh;
    mh.pt = m.pt;
    mh.hwnd = m.hwnd;
    // Non-client mouse messages carry their hit-test code in wParam, and client ones get HTCLIENT.
    mh.wHitTestCode = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK ? UINT(m.wParam) : HTCLIENT;
    // A non-zero hook result discards the message. HC_NOREMOVE tells the hook it is only being
    // peeked.
    if (CallHooks(WH_MOUSE, Remove ? HC_ACTION : HC_NOREMOVE, m.message, LPARAM(&mh))) return false;
  }
  if (IsKeyMsg(m.message) && m.message != WM_CHAR && m.message != WM_SYSCHAR && HasHook(WH_KEYBOARD)) {
    if (CallHooks(WH_KEYBOARD, Remove ? HC_ACTION : HC_NOREMOVE, m.wParam, m.lParam)) return false;
  }
  (void)c;
  return true;
}

// Returns the first matching message in posting order, under Mx because other threads push to
// Posted. Messages of destroyed windows are erased even when only peeking, but those with no
// window are never dropped.
bool TakePosted(MSG* Out, HWND Filter, UINT Min, UINT Max, bool Remove) {
  TCore& c = Core();
  std::lock_guard<std::mutex> lock(c.Mx);
  for (auto it = c.Posted.begin(); it != c.Posted.end();) {
    if (it->hwnd && !Find(it->hwnd)) {  // its window is gone: dropped
      it = c.Posted.erase(it);
      continue;
    }
    if (WindowMatches(Filter, it->hwnd) && InRange(it->message, Min, Max)) {
      *Out = *it;
      if (Remove) {
        if (it == c.Posted.begin())
          c.Posted.pop_front();  // the usual case, and much cheaper
        else
          c.Posted.erase(it);
      }
      return true;
    }
    ++it;
  }
  return false;
}

// Cooked and CookedChars are parallel and must be erased at the same index together. When nothing
// cooked matches, one raw event is cooked and the scan restarts, until Raw is empty or the guard's
// 100000 rounds run out.
bool TakeInput(MSG* Out, HWND Filter, UINT Min, UINT Max, bool Remove) {
  TCore& c = Core();
  for (int guard = 0; guard < 100000; ++guard) {
    for (size_t i = 0; i < c.Cooked.size(); ++i) {
      TMsg m = c.Cooked[i];
      if (m.hwnd && !Find(m.hwnd)) {
        c.Cooked.erase(c.Cooked.begin() + ptrdiff_t(i));
        c.CookedChars.erase(c.CookedChars.begin() + ptrdiff_t(i));
        // Unsigned wrap: at i = 0 this gives SIZE_MAX, and the loop's ++i brings it back to 0.
        --i;
        continue;
      }
      if (!WindowMatches(Filter, m.hwnd) || !InRange(m.message, Min, Max)) continue;
      char16_t ch = c.CookedChars[i];
      bool keep = PassInputHooks(m, Remove);
      // A message a hook discarded leaves the queue even when only peeking.
      if (Remove || !keep) {
        c.Cooked.erase(c.Cooked.begin() + ptrdiff_t(i));
        c.CookedChars.erase(c.CookedChars.begin() + ptrdiff_t(i));
        // Key state changes only when the message leaves the queue, so peeking alone does not
        // alter it.
        UpdateKeyStateFor(m);
      }
      if (!keep) {
        --i;
        continue;
      }
      c.LastPacketChar = ch;
      // Only removal moves QueueCursor, the position stamped on messages posted afterwards.
      if (Remove) c.QueueCursor = m.pt;
      *Out = m;
      return true;
    }
    if (c.Raw.empty()) return false;
    CookNextInput();
  }
  return false;
}

// Picks the most overdue timer, with ties going to the earlier-created one by Seq. Timers of
// destroyed windows are skipped but kept. lParam carries the callback, which DispatchMessage calls
// directly.
bool TakeTimer(MSG* Out, HWND Filter, bool Remove) {
  TCore& c = Core();
  uint64_t now = GetTickCount64();
  TTimer* best = nullptr;
  for (auto& t : c.Timers) {
    if (t.Due > now || !WindowMatches(Filter, t.Wnd)) continue;
    if (t.Wnd && !Find(t.Wnd)) continue;
    if (!best || t.Due < best->Due || (t.Due == best->Due && t.Seq < best->Seq)) best = &t;
  }
  if (!best) return false;
  Out->hwnd = best->Wnd;
  Out->message = WM_TIMER;
  Out->wParam = best->Id;
  Out->lParam = LPARAM(best->Proc);
  Out->time = DWORD(now);
  Out->pt = c.Cursor;
  // One WM_TIMER per timer however late it is: the next one counts from now.
  if (Remove) best->Due = now + best->Elapse;
  return true;
}

}  // namespace

}  // namespace wincore

using namespace wincore;

// --- Sending and posting ---------------------------------------------------------------

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TCore& c = Core();
  // Handles are collected first because handlers may create or destroy top-level windows, and each
  // is looked up again by the recursive call. Broadcast always returns 0.
  if (Wnd == HWND(HWND_BROADCAST)) {
    std::vector<HWND> tops;
    for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
    for (HWND h : tops) SendMessage(h, Msg, WParam, LParam);
    return 0;
  }
  // Off the UI thread the request lives on this stack and the caller blocks until the UI thread
  // serves it from PeekMessage or WaitMessage.
  if (!OnUiThread()) {
    if (!Find(Wnd)) return 0;
    TCrossSend s;
    s.Wnd = Wnd;
    s.Msg = Msg;
    s.WParam = WParam;
    s.LParam = LParam;
    {
      std::unique_lock<std::mutex> lock(c.Mx);
      c.CrossSends.push_back(&s);
      c.CrossPending.fetch_add(1, std::memory_order_release);
      WindowBackend().Wake();
      // The wait releases Mx, which lets ServeCrossSends pop the request.
      c.CrossDone.wait(lock, [&] { return s.Done; });
    }
    return s.Result;
  }
  NoteThread();
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  return Send(w, Msg, WParam, LParam, false);
}

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TCore& c = Core();
  if (Wnd == HWND(HWND_BROADCAST)) {
    // Broadcast is refused off the UI thread.
    if (!OnUiThread()) return FALSE;
    for (TWnd* t : c.Desktop.Children) PostRaw(t->Handle, Msg, WParam, LParam);
    return TRUE;
  }
  // A null Wnd posts a message with no window.
  if (Wnd) {
    if (OnUiThread()) {
      if (!Find(Wnd)) return FALSE;
    } else if (c.Windows.find(Wnd) == c.Windows.end()) {
      // Checked again (and dropped) when retrieved if the window is gone.
      return FALSE;
    }
  }
  TMsg m;
  m.hwnd = Wnd;
  m.message = Msg;
  m.wParam = WParam;
  m.lParam = LParam;
  m.time = GetTickCount();
  m.pt = c.QueueCursor;
  {
    std::lock_guard<std::mutex> lock(c.Mx);
    c.Posted.push_back(m);
  }
  // The UI thread needs no wake, because it finds the message on its next peek.
  if (!OnUiThread()) WindowBackend().Wake();
  return TRUE;
}

// The thread id is ignored, and the message is posted with no window.
BOOL PostThreadMessage(DWORD, UINT Msg, WPARAM WParam, LPARAM LParam) { return PostMessage(0, Msg, WParam, LParam); }

// A flag rather than a queue entry, so repeated calls leave one WM_QUIT carrying the last code.
void PostQuitMessage(int ExitCode) {
  TCore& c = Core();
  c.QuitPosted = true;
  c.QuitCode = ExitCode;
}

// --- Retrieval ---------------------------------------------------------------------------

BOOL PeekMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg) {
  NoteThread();
  TCore& c = Core();
  if (!Msg) return FALSE;
  // Cross-thread sends run first on every peek. After that the order is posted, input, posted
  // again, quit, paint, timer. The high word of RemoveMsg holds QS_ flags, and 0 means all kinds.
  ServeCrossSends();
  CheckMouseTracking(GetTickCount64());
  bool remove = RemoveMsg & PM_REMOVE;
  UINT qs = RemoveMsg >> 16;
  MSG m;
  bool found = false;
  if (!qs || (qs & (QS_POSTMESSAGE >> 0))) found = TakePosted(&m, Wnd, FilterMin, FilterMax, remove);
  if (!found && (!qs || (qs & QS_INPUT))) {
    found = TakeInput(&m, Wnd, FilterMin, FilterMax, remove);
    // Reading input can post (a leave notification): those come next.
    if (!found && (!qs || (qs & QS_POSTMESSAGE))) found = TakePosted(&m, Wnd, FilterMin, FilterMax, remove);
  }
  // WM_QUIT is returned only for a filter of 0 or -1.
  if (!found && c.QuitPosted && (Wnd == 0 || Wnd == HWND(-1)) && InRange(WM_QUIT, FilterMin, FilterMax)) {
    m = MSG();
    m.message = WM_QUIT;
    m.wParam = WPARAM(c.QuitCode);
    m.time = GetTickCount();
    m.pt = c.Cursor;
    if (remove) c.QuitPosted = false;
    found = true;
  }
  if (!found && (!qs || (qs & QS_PAINT)) && InRange(WM_PAINT, FilterMin, FilterMax)) {
    if (TWnd* w = FindWindowToPaint(Wnd)) {
      m = MSG();
      m.hwnd = w->Handle;
      m.message = WM_PAINT;
      m.time = GetTickCount();
      m.pt = c.Cursor;
      found = true;  // stays until the window is validated
    }
  }
  if (!found && (!qs || (qs & QS_TIMER)) && InRange(WM_TIMER, FilterMin, FilterMax))
    found = TakeTimer(&m, Wnd, remove);
  if (!found) return FALSE;
  // The hook gets the address of m, so any change it makes is what the caller receives.
  if (HasHook(WH_GETMESSAGE)) CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, LPARAM(&m));
  // Only removal updates what GetMessageTime and GetMessagePos report.
  if (remove) {
    c.LastMsgTime = m.time;
    c.LastMsgPos = m.pt;
  }
  *Msg = m;
  return TRUE;
}

namespace {
// Ignores window and message filters, and pending raw input counts even if cooking yields nothing.
bool CanRetrieve() {
  TCore& c = Core();
  {
    std::lock_guard<std::mutex> lock(c.Mx);
    if (!c.Posted.empty() || !c.CrossSends.empty()) return true;
  }
  if (!c.Raw.empty() || !c.Cooked.empty() || c.QuitPosted) return true;
  if (FindWindowToPaint(0)) return true;
  return NextTimerDue() <= GetTickCount64();
}
}  // namespace

BOOL WaitMessage() {
  NoteThread();
  for (;;) {
    ServeCrossSends();
    if (CanRetrieve()) return TRUE;
    // Before sleeping it flushes presents and sleeps only until the next timer or hover deadline.
    // A false Wait means nothing can ever arrive, so it throws rather than block forever.
    FlushPresents();
    uint64_t deadline = std::min(NextTimerDue(), NextHoverDue());
    if (!WindowBackend().Wait(deadline)) {
      throw EWaitStarved(
          u"The message loop waits for input, but the headless desktop has nothing queued or scheduled");
    }
    // Mouse tracking may post leave or hover notifications after waking.
    CheckMouseTracking(GetTickCount64());
  }
}

BOOL GetMessage(MSG* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax) {
  for (;;) {
    // WM_QUIT is removed and gives FALSE, and every other message gives TRUE.
    if (PeekMessage(Msg, Wnd, FilterMin, FilterMax, PM_REMOVE)) return Msg->message != WM_QUIT;
    WaitMessage();
  }
}

DWORD GetQueueStatus(UINT Flags) {
  TCore& c = Core();
  DWORD s = 0;
  {
    std::lock_guard<std::mutex> lock(c.Mx);
    if (!c.Posted.empty()) s |= QS_POSTMESSAGE;
    if (!c.CrossSends.empty()) s |= QS_SENDMESSAGE;
  }
  // A cooked key message sets QS_KEY, and any other cooked one sets QS_MOUSEBUTTON. A raw Move
  // sets QS_MOUSEMOVE, Key or Text sets QS_KEY, and the rest set QS_MOUSEBUTTON.
  for (auto& m : c.Cooked) s |= IsKeyMsg(m.message) ? QS_KEY : QS_MOUSEBUTTON;
  for (auto& r : c.Raw) s |= r.Kind == TRawKind::Move ? QS_MOUSEMOVE : r.Kind == TRawKind::Key || r.Kind == TRawKind::Text ? QS_KEY : QS_MOUSEBUTTON;
  if (FindWindowToPaint(0)) s |= QS_PAINT;
  if (NextTimerDue() <= GetTickCount64()) s |= QS_TIMER;
  s &= Flags;
  // Both words carry the same masked bits.
  return (s << 16) | s;
}

// True only while a send from another thread is being served.
BOOL InSendMessage() { return Core().InterThreadSendDepth > 0; }
DWORD GetMessageTime() { return Core().LastMsgTime; }
DWORD GetMessagePos() {
  TPoint p = Core().LastMsgPos;
  // Each coordinate becomes 16 bits, so a negative X keeps its low word.
  return DWORD(MAKELPARAM(p.X, p.Y));
}

LRESULT DispatchMessage(const MSG* Msg) {
  if (!Msg) return 0;
  TCore& c = Core();
  // A non-zero lParam on WM_TIMER is the callback set by TakeTimer. It runs only if a timer with
  // that window, id and callback still exists, so a timer killed after being fetched does nothing.
  if (Msg->message == WM_TIMER && Msg->lParam) {
    // A timer with a callback: only while it still exists.
    bool live = std::any_of(c.Timers.begin(), c.Timers.end(), [&](const TTimer& t) {
      return t.Wnd == Msg->hwnd && t.Id == Msg->wParam && LPARAM(t.Proc) == Msg->lParam;
    });
    if (!live) return 0;
    try {
      TIMERPROC(Msg->lParam)(Msg->hwnd, WM_TIMER, Msg->wParam, GetTickCount());
    } catch (...) {
      ReportException(std::current_exception());
    }
    return 0;
  }
  TWnd* w = Find(Msg->hwnd);
  if (!w || !w->Proc) return 0;
  // The hold is taken because w is read again after the procedure, which may destroy the window.
  PWnd hold = Hold(w);
  LRESULT r = 0;
  try {
    r = w->Proc(w->Handle, Msg->message, Msg->wParam, Msg->lParam);
  } catch (...) {
    ReportException(std::current_exception());
  }
  // A window procedure that ignores WM_PAINT would get it forever.
  if (Msg->message == WM_PAINT && !w->Destroyed && FindWindowToPaint(w->Handle) == w) ValidateCore(w, nullptr, false);
  return r;
}

LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Proc ? Proc(Wnd, Msg, WParam, LParam) : 0;
}

// --- Hooks ----------------------------------------------------------------------------------

HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc, HINSTANCE, DWORD) {
  // Handles come from NextHook, which SetWinEventHook shares. The module and thread arguments are
  // ignored.
  if (!Proc || !ValidHookType(IdHook)) return 0;
  TCore& c = Core();
  THook h;
  h.Handle = c.NextHook++;
  h.Type = IdHook;
  h.Proc = Proc;
  // Inserted at the front, so the newest hook is called first.
  c.Hooks.insert(c.Hooks.begin(), h);
  return h.Handle;
}

BOOL UnhookWindowsHookEx(HHOOK Hook) {
  auto& v = Core().Hooks;
  auto it = std::find_if(v.begin(), v.end(), [&](const THook& h) { return h.Handle == Hook; });
  if (it == v.end()) return FALSE;
  // Erased at once. A running hook that unhooks itself finishes on CallHookAt's copy, but its
  // CallNextHookEx then finds nothing and returns 0.
  v.erase(it);
  return TRUE;
}

// Calls the next live hook of the same type after Hook through CallHookAt directly, skipping
// HasHook's busy check. That is how the chain continues while the type is marked busy. At the
// chain's end, or for an unknown handle, it returns 0.
LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam) {
  TCore& c = Core();
  auto it = std::find_if(c.Hooks.begin(), c.Hooks.end(), [&](const THook& h) { return h.Handle == Hook; });
  if (it == c.Hooks.end()) return 0;
  int type = it->Type;
  for (++it; it != c.Hooks.end(); ++it)
    if (it->Type == type && !it->Removed) return CallHookAt(size_t(it - c.Hooks.begin()), Code, WParam, LParam);
  return 0;
}

HWINEVENTHOOK SetWinEventHook(DWORD EventMin, DWORD EventMax, HINSTANCE, WINEVENTPROC Proc, DWORD, DWORD, DWORD) {
  // A reversed event range is refused. The process, thread and flags are ignored.
  if (!Proc || EventMin > EventMax) return 0;
  TCore& c = Core();
  TWinEventHook h;
  h.Handle = c.NextHook++;
  h.Min = EventMin;
  h.Max = EventMax;
  h.Proc = Proc;
  c.WinEvents.push_back(h);
  return h.Handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK Hook) {
  auto& v = Core().WinEvents;
  auto it = std::find_if(v.begin(), v.end(), [&](const TWinEventHook& h) { return h.Handle == Hook; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  return TRUE;
}

// --- Timers ----------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND Wnd, UINT_PTR Id, UINT Elapse, TIMERPROC Proc) {
  NoteThread();
  TCore& c = Core();
  // A window timer needs an existing window, and a thread timer needs a callback.
  if (Wnd && !Find(Wnd)) return 0;
  if (!Wnd && !Proc) return 0;
  Elapse = std::clamp<UINT>(Elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  uint64_t due = GetTickCount64() + Elapse;
  // A timer with the same window and non-zero key is reset in place, taking the new interval,
  // callback and due time while keeping its Seq. So there is at most one timer per window and id.
  for (auto& t : c.Timers)
    if (t.Wnd == Wnd && t.Id == Id && (Wnd || Id)) {
      t.Elapse = Elapse;
      t.Proc = Proc;
      t.Due = due;
      // A window timer with id 0 reports 1.
      return Wnd ? (Id ? Id : 1) : Id;
    }
  TTimer t;
  t.Wnd = Wnd;
  // A thread timer gets a fresh id from NextThreadTimer unless it matched an existing one above,
  // and an id already used by a thread timer is skipped.
  if (!Wnd) {
    // Thread timers get ids of their own, never 0.
    do {
      Id = c.NextThreadTimer++;
    } while (std::any_of(c.Timers.begin(), c.Timers.end(), [&](const TTimer& x) { return !x.Wnd && x.Id == Id; }));
  }
  t.Id = Id;
  t.Elapse = Elapse;
  t.Proc = Proc;
  t.Due = due;
  t.Seq = c.TimerSeq++;
  c.Timers.push_back(t);
  return Wnd ? (Id ? Id : 1) : Id;
}

BOOL KillTimer(HWND Wnd, UINT_PTR Id) {
  auto& v = Core().Timers;
  // One erase is enough, since SetTimer keeps keys unique.
  auto it = std::find_if(v.begin(), v.end(), [&](const TTimer& t) { return t.Wnd == Wnd && t.Id == Id; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  return TRUE;
}

}  // namespace yx

namespace yx::wincore {

// Dispatches one message and returns false when none is queued. WM_QUIT is re-posted so an
// enclosing GetMessage loop still sees it.
bool PumpOne(bool* Quit) {
  MSG m;
  if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return false;
  if (m.message == WM_QUIT) {
    if (Quit) *Quit = true;
    PostQuitMessage(int(m.wParam));  // for the loop outside
    return true;
  }
  TranslateMessage(&m);
  DispatchMessage(&m);
  return true;
}

// Drains the queue, then sleeps until the deadline or the next timer or hover. For example, with
// Deadline 5000 and a timer due at 4200, it wakes at 4200. Returns true once the deadline passes,
// and false on WM_QUIT or when nothing can arrive. The deadline is checked only after the queue is
// drained.
bool PumpUntil(uint64_t Deadline) {
  for (;;) {
    bool quit = false;
    while (PumpOne(&quit))
      if (quit) return false;
    uint64_t now = GetTickCount64();
    if (now >= Deadline) return true;
    FlushPresents();
    uint64_t wake = std::min({Deadline, NextTimerDue(), NextHoverDue()});
    if (!WindowBackend().Wait(wake)) return false;
  }
}

}  // namespace yx::wincore
