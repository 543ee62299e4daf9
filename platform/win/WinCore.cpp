// Window classes, window creation and destruction, window data, the window
// tree and its queries.
#include "platform/win/WinCore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/rtl/SysUtils.h"

namespace yx {
namespace wincore {

// Gives the two root pseudo-windows fixed handles. The desktop is visible, so a ReallyVisible walk
// can end at it with success. MessageRoot is flagged MessageOnly, so a visibility walk that
// reaches it fails at that step.
TCore::TCore() {
  Desktop.Handle = 0x10002;  // GetDesktopWindow
  Desktop.Style = WS_VISIBLE | WS_CLIPCHILDREN;
  MessageRoot.Handle = 0x10004;
  MessageRoot.MessageOnly = true;
}

// Every function in this file reaches its shared state through this one instance. Function-local
// static initialisation builds it on the first call, from whichever thread makes that call.
TCore& Core() {
  static TCore* core = new TCore();  // never destroyed: windows may outlive static destructors
  return *core;
}

// Records the first thread that registers a class or creates a window as the UI thread. Later
// calls from any thread leave that record unchanged.
void NoteThread() {
  TCore& c = Core();
  if (!c.UiThreadSet) {
    c.UiThread = std::this_thread::get_id();
    c.UiThreadSet = true;
  }
}

// Returns true on every thread until a UI thread has been recorded, so calls made before the first
// registration or creation are not rejected.
bool OnUiThread() {
  TCore& c = Core();
  return !c.UiThreadSet || c.UiThread == std::this_thread::get_id();
}

// Only direct children of the desktop count. Message-only windows hang under MessageRoot, so they
// are never top-level.
bool TWnd::IsTopLevel() const { return Parent == &Core().Desktop; }

// Keeps a one-entry cache, so repeated lookups of the same handle skip the map. A window flagged
// Destroyed yields null whether it is cached or still in the map. Handle 0 is never found.
// FindOrDesktop adds the desktop's handle.
TWnd* Find(HWND H) {
  if (H == 0) return nullptr;
  TCore& c = Core();
  if (H == c.LastFoundHandle) return c.LastFound->Destroyed ? nullptr : c.LastFound.get();
  auto it = c.Windows.find(H);
  if (it == c.Windows.end() || it->second->Destroyed) return nullptr;
  c.LastFoundHandle = H;
  c.LastFound = it->second;
  return it->second.get();
}

TWnd* FindOrDesktop(HWND H) {
  if (H == Core().Desktop.Handle) return &Core().Desktop;
  return Find(H);
}

// Returns the owning pointer for a raw window, so a caller can keep the object alive while a
// message destroys it and erases it from Windows. Unlike Find, it does not check Destroyed. It
// returns null for objects that are not in the map.
PWnd Hold(TWnd* W) {
  if (!W) return nullptr;
  TCore& c = Core();
  if (W->Handle == c.LastFoundHandle && c.LastFound.get() == W) return c.LastFound;
  auto it = c.Windows.find(W->Handle);
  return it == c.Windows.end() ? nullptr : it->second;
}

// Climbs parents until the next parent is the desktop, MessageRoot or null. A top-level window is
// returned as it is, and null gives null.
TWnd* TopLevelOf(TWnd* W) {
  TCore& c = Core();
  while (W && W->Parent && W->Parent != &c.Desktop && W->Parent != &c.MessageRoot) W = W->Parent;
  return W;
}

// Counts W itself as its own descendant, because the walk starts at W.
bool IsDescendant(TWnd* Ancestor, TWnd* W) {
  for (; W; W = W->Parent)
    if (W == Ancestor) return true;
  return false;
}

// Every window from W up to the desktop must be visible and not message-only. A chain that runs
// out at null before reaching the desktop gives false. The desktop itself gives true, because the
// loop does not run.
bool ReallyVisible(TWnd* W) {
  TCore& c = Core();
  for (; W && W != &c.Desktop; W = W->Parent) {
    if (!W->Visible() || W->MessageOnly) return false;
  }
  return W == &c.Desktop;
}

// Stops at the first window without the child style, so a popup's owner and the ancestors of a
// top-level window are not consulted. The break leaves W non-null, which gives true. Only a chain
// that runs off into null gives false.
bool ReallyEnabled(TWnd* W) {
  TCore& c = Core();
  for (; W && W != &c.Desktop && W != &c.MessageRoot; W = W->Parent) {
    if (W->Style & WS_DISABLED) return false;
    if (!W->Child()) break;
  }
  return W != nullptr;
}

// Sums each window's Rect offset and its parent's client offset up to, but not including, the
// top-level window. For example, a child at Left 10 in a top-level window whose Client.Left is 4
// gives X 14. A grandchild at Left 5 inside that child, whose Client.Left is 0, gives 5+0+10+4 =
// 19.
TPoint OriginInTop(TWnd* W) {
  TPoint p(0, 0);
  TCore& c = Core();
  while (W && W->Parent && W->Parent != &c.Desktop && W->Parent != &c.MessageRoot) {
    p.X += W->Rect.Left + W->Parent->Client.Left;
    p.Y += W->Rect.Top + W->Parent->Client.Top;
    W = W->Parent;
  }
  return p;
}

// A top-level window's Rect is in screen coordinates, and a child's Rect is relative to its
// parent's client area. For example, a top-level window at (100,50) and a child whose OriginInTop
// is (14,30) give a screen left of 114. For a top-level W the offset is (0,0), so its own Rect is
// returned.
TRect ScreenRect(TWnd* W) {
  TCore& c = Core();
  if (W == &c.Desktop) return VirtualScreenRect();
  TWnd* top = TopLevelOf(W);
  TPoint o = OriginInTop(W);
  int x = top->Rect.Left + o.X, y = top->Rect.Top + o.Y;
  return TRect(x, y, x + W->Rect.Width(), y + W->Rect.Height());
}

// Adds W's client offset within its window rect to the screen position of that rect.
TPoint ClientOrigin(TWnd* W) {
  TRect r = ScreenRect(W);
  if (W == &Core().Desktop) return r.TopLeft();
  return TPoint(r.Left + W->Client.Left, r.Top + W->Client.Top);
}

// The desktop's client area is the whole virtual screen. Any other window's client area is its
// client size placed at its screen client origin.
TRect ScreenClient(TWnd* W) {
  TPoint o = ClientOrigin(W);
  if (W == &Core().Desktop) return VirtualScreenRect();
  return TRect(o.X, o.Y, o.X + W->Client.Width(), o.Y + W->Client.Height());
}

// Returns the owner of W's top-level ancestor, or 0 when W is null.
HWND OwnerTop(TWnd* W) {
  TWnd* top = TopLevelOf(W);
  return top ? top->Owner : 0;
}

// Scans only top-level windows and matches direct ownership only, so windows owned by an owned
// window are not included.
std::vector<TWnd*> OwnedWindows(TWnd* W) {
  std::vector<TWnd*> out;
  for (TWnd* t : Core().Desktop.Children)
    if (t->Owner == W->Handle) out.push_back(t);
  return out;
}

// An installed handler gets the first chance. If there is no handler, or the handler itself
// throws, the exception is rethrown locally only to print its message to stderr.
void ReportException(std::exception_ptr E) {
  TCore& c = Core();
  if (c.ExceptionHandler) {
    try {
      c.ExceptionHandler(E);
      return;
    } catch (...) {
      // A handler that throws must not take the message loop down.
    }
  }
  try {
    std::rethrow_exception(E);
  } catch (const Exception& e) {
    std::fprintf(stderr, "Exception in a window procedure: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Exception in a window procedure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception in a window procedure\n");
  }
}

namespace {

// Names below 0x10000 are matched against atoms, and other names are matched with SameText. Both
// are linear scans that return the first hit. RegisterClass rejects duplicate names, so at most
// one class matches a name.
std::shared_ptr<TWndClassRec> FindClass(const char16_t* Name) {
  if (!Name) return nullptr;
  TCore& c = Core();
  // An atom passed as a name (MAKEINTATOM).
  if (uintptr_t(Name) < 0x10000) {
    for (auto& k : c.Classes)
      if (k->Atom == ATOM(uintptr_t(Name))) return k;
    return nullptr;
  }
  for (auto& k : c.Classes)
    if (SameText(k->Name, Name)) return k;
  return nullptr;
}

// The bound is checked in size_t so that Offset + Size cannot overflow int. A request out of range
// reads as 0, the same as a stored zero. For example, 40 extra bytes with offset 36 and size 8
// gives 44 > 40, so the result is 0.
uintptr_t ReadExtra(const std::vector<uint8_t>& Extra, int Offset, size_t Size) {
  if (Offset < 0 || size_t(Offset) + Size > Extra.size()) return 0;
  uintptr_t v = 0;
  std::memcpy(&v, Extra.data() + Offset, Size);
  return v;
}

// Uses the same bounds rule as ReadExtra. On failure it returns false and leaves the buffer
// unchanged.
bool WriteExtra(std::vector<uint8_t>& Extra, int Offset, size_t Size, uintptr_t V) {
  if (Offset < 0 || size_t(Offset) + Size > Extra.size()) return false;
  std::memcpy(Extra.data() + Offset, &V, Size);
  return true;
}

// Advances once for each top-level window placed with a default X. ResetWindowSystem sets it back
// to 0.
int DefaultCascade = 0;

// Removes W from its parent's Children. Clearing W->Parent is left to the caller.
void Unlink(TWnd* W) {
  if (!W->Parent) return;
  auto& v = W->Parent->Children;
  v.erase(std::remove(v.begin(), v.end(), W), v.end());
}

// WM_DESTROY to W, then its children, parents first.
void SendDestroy(TWnd* W) {
  // Holds W across the messages. Children are iterated from a copy because handlers may reshape
  // the tree. Each child is marked Destroying before the recursion, so a DestroyWindow call on it
  // during its WM_DESTROY returns FALSE.
  PWnd hold = Hold(W);
  Send(W, WM_DESTROY, 0, 0);
  NotifyWinEvent(EVENT_OBJECT_DESTROY, W->Handle);
  std::vector<TWnd*> kids = W->Children;
  for (TWnd* k : kids)
    if (!k->Destroyed && !k->Destroying) {
      k->Destroying = true;
      SendDestroy(k);
    }
}

// WM_NCDESTROY, children first; then the window is forgotten.
void FreeWindow(TWnd* W) {
  // Only children still parented by W are freed here. WM_NCDESTROY goes out while W is still
  // linked and findable. Only after that is W unlinked, marked Destroyed, and stripped of its
  // properties and surface, from which point Find returns null.
  PWnd hold = Hold(W);
  std::vector<TWnd*> kids = W->Children;
  for (TWnd* k : kids)
    if (!k->Destroyed && k->Parent == W) FreeWindow(k);
  KillWindowTimers(W->Handle);
  ForgetWindowInput(W);
  Send(W, WM_NCDESTROY, 0, 0);
  // Computed before the unlink, because IsTopLevel reads Parent, which is cleared two lines later.
  bool top = W->IsTopLevel();
  Unlink(W);
  W->Parent = nullptr;
  W->Children.clear();
  W->Destroyed = true;
  W->Props.clear();
  ReleaseSurface(W);
  TCore& c = Core();
  // Zeroes this handle in the window entries of every Defers list, so those entries cannot act on
  // the handle once it is erased.
  for (auto& d : c.Defers)
    for (auto& wp : d.second)
      if (wp.hwnd == W->Handle) wp.hwnd = 0;
  // Only windows whose parent was the desktop are reported to the backend here.
  if (top) WindowBackend().WindowDestroyed(W->Handle);
  // The cache is cleared, so Find cannot return this object after it leaves the map.
  if (c.LastFoundHandle == W->Handle) {
    c.LastFoundHandle = 0;
    c.LastFound.reset();
  }
  c.Windows.erase(W->Handle);  // 'hold' keeps the object until we return
}

}  // namespace

// Returns 0 without calling anything when W is null, destroyed or has no procedure. The hooks see
// flag 0 for system-originated messages and 1 otherwise. An exception from the procedure
// propagates to the caller when FromSystem is false. Otherwise it is reported and the result stays
// 0, which WH_CALLWNDPROCRET then receives.
LRESULT Send(TWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam, bool FromSystem) {
  if (!W || W->Destroyed || !W->Proc) return 0;
  PWnd hold = Hold(W);
  // WH_CALLWNDPROC sees every sent message before the window does.
  if (HasHook(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{LParam, WParam, Msg, W->Handle};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, FromSystem ? 0 : 1, LPARAM(&cwp));
  }
  LRESULT r = 0;
  try {
    r = W->Proc(W->Handle, Msg, WParam, LParam);
  } catch (...) {
    if (!FromSystem) throw;
    ReportException(std::current_exception());
  }
  if (HasHook(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{r, LParam, WParam, Msg, W->Handle};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, FromSystem ? 0 : 1, LPARAM(&ret));
  }
  return r;
}

}  // namespace wincore

using namespace wincore;

// --- Classes ------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* Class) {
  // Returns 0 when the name is missing or empty, when there is no procedure, or when the name is
  // already registered. Atoms are handed out in sequence from NextAtom.
  NoteThread();
  if (!Class || !Class->lpszClassName || !*Class->lpszClassName || !Class->lpfnWndProc) return 0;
  if (FindClass(Class->lpszClassName)) return 0;
  TCore& c = Core();
  auto k = std::make_shared<TWndClassRec>();
  k->Name = Class->lpszClassName;
  k->Atom = c.NextAtom++;
  k->Style = Class->style;
  k->Proc = Class->lpfnWndProc;
  // Both extra sizes are clamped to 0..40 bytes; for example, 64 becomes 40 and -4 becomes 0. The
  // class extra buffer is zero-filled at that size.
  k->ClsExtra = std::clamp(Class->cbClsExtra, 0, 40);
  k->WndExtra = std::clamp(Class->cbWndExtra, 0, 40);
  k->Extra.assign(size_t(k->ClsExtra), 0);
  k->Instance = Class->hInstance;
  k->Icon = Class->hIcon;
  k->Cursor = Class->hCursor;
  k->Background = Class->hbrBackground;
  c.Classes.push_back(k);
  return k->Atom;
}

// Refuses system classes and any class still used by a window that is not destroyed. The instance
// argument is ignored.
BOOL UnregisterClass(const char16_t* ClassName, HINSTANCE) {
  auto k = FindClass(ClassName);
  if (!k || k->System) return FALSE;
  TCore& c = Core();
  for (auto& w : c.Windows)
    if (!w.second->Destroyed && w.second->Class == k) return FALSE;  // still in use
  c.Classes.erase(std::remove(c.Classes.begin(), c.Classes.end(), k), c.Classes.end());
  return TRUE;
}

// lpszClassName points into the class record's own string. lpszMenuName is always null, because
// RegisterClass keeps no menu name.
BOOL GetClassInfo(HINSTANCE, const char16_t* ClassName, WNDCLASS* Out) {
  auto k = FindClass(ClassName);
  if (!k || !Out) return FALSE;
  Out->style = k->Style;
  Out->lpfnWndProc = k->Proc;
  Out->cbClsExtra = k->ClsExtra;
  Out->cbWndExtra = k->WndExtra;
  Out->hInstance = k->Instance;
  Out->hIcon = k->Icon;
  Out->hCursor = k->Cursor;
  Out->hbrBackground = k->Background;
  Out->lpszMenuName = nullptr;
  Out->lpszClassName = k->Name.c_str();
  return TRUE;
}

// Named indices read fields of the class record. Any other non-negative index reads the class
// extra bytes at that offset, and an out-of-range offset reads as 0.
ULONG_PTR GetClassLongPtr(HWND Wnd, int Index) {
  TWnd* w = Find(Wnd);
  if (!w || !w->Class) return 0;
  TWndClassRec& k = *w->Class;
  switch (Index) {
    case GCL_STYLE: return k.Style;
    case GCLP_HBRBACKGROUND: return ULONG_PTR(k.Background);
    case GCLP_HCURSOR: return k.Cursor;
    case GCLP_HICON: return k.Icon;
    case GCLP_WNDPROC: return ULONG_PTR(k.Proc);
    case GCL_CBWNDEXTRA: return ULONG_PTR(k.WndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(k.ClsExtra);
    case GCLP_HMODULE: return k.Instance;
    case GCW_ATOM: return k.Atom;
    default: return Index >= 0 ? ReadExtra(k.Extra, Index, sizeof(ULONG_PTR)) : 0;
  }
}

// The old value is read before the switch, so it is the previous setting. The change applies to
// every window sharing the record. A new GCLP_WNDPROC does not affect existing windows, because
// each window copied Proc when it was allocated. Indices with no case here, such as the sizes and
// the atom, fall to the extra-byte write.
ULONG_PTR SetClassLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
  TWnd* w = Find(Wnd);
  if (!w || !w->Class) return 0;
  TWndClassRec& k = *w->Class;
  ULONG_PTR old = GetClassLongPtr(Wnd, Index);
  switch (Index) {
    case GCL_STYLE: k.Style = UINT(Value); break;
    case GCLP_HBRBACKGROUND: k.Background = HBRUSH(Value); break;
    case GCLP_HCURSOR: k.Cursor = HCURSOR(Value); break;
    case GCLP_HICON: k.Icon = HICON(Value); break;
    case GCLP_WNDPROC: k.Proc = WNDPROC(Value); break;
    case GCLP_HMODULE: k.Instance = HINSTANCE(Value); break;
    default:
      if (Index < 0 || !WriteExtra(k.Extra, Index, sizeof(ULONG_PTR), ULONG_PTR(Value))) return 0;
  }
  return old;
}

// Truncates to MaxCount-1 characters and always writes a terminator. For example, a 6-character
// name with MaxCount 4 copies 3 characters and returns 3.
int GetClassName(HWND Wnd, char16_t* Buffer, int MaxCount) {
  TWnd* w = Find(Wnd);
  if (!w || !w->Class || !Buffer || MaxCount <= 0) return 0;
  int n = std::min<int>(int(w->Class->Name.size()), MaxCount - 1);
  std::copy_n(w->Class->Name.data(), n, Buffer);
  Buffer[n] = 0;
  return n;
}

String GetClassNameStr(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w && w->Class ? w->Class->Name : String();
}

// --- Creation and destruction -------------------------------------------------------

namespace {

// A creation request, its defaults filled in step by step.
struct TCreateRequest {
  DWORD ExStyle = 0, Style = 0;
  const char16_t* WindowName = nullptr;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HMENU Menu = 0;
  HINSTANCE Instance = 0;
  void* Param = nullptr;
  TWnd* Parent = nullptr;  // the desktop for a top-level window
  // Holds the top-level ancestor of the window named as owner, or 0.
  HWND Owner = 0;
  bool MessageOnly = false;
  // True exactly when the parent is the desktop. Placement, z-order insertion, surfaces and
  // backend notices depend on it.
  bool Top = false;
  // WS_VISIBLE, WS_MAXIMIZE and WS_MINIMIZE are not styles the window is
  // created with: it is shown in that state once it exists.
  DWORD WantShow = 0;
};

// Finds the parent (or the owner) the request names. A child needs a
// parent; an owner must exist.
bool ResolveParent(TCreateRequest& R, HWND Parent) {
  // A parent of HWND_MESSAGE strips WS_CHILD and WS_VISIBLE. A child fails when its parent is
  // unknown or is the desktop. For a non-child, Parent names an owner, which is normalised to the
  // owner's top-level ancestor. Parent 0 gives an unowned top-level window.
  TCore& c = Core();
  R.Parent = &c.Desktop;
  R.MessageOnly = Parent == HWND(HWND_MESSAGE);
  if (R.MessageOnly) {
    R.Parent = &c.MessageRoot;
    R.Style &= ~(WS_CHILD | WS_VISIBLE);
  } else if (R.Style & WS_CHILD) {
    R.Parent = FindOrDesktop(Parent);
    if (!R.Parent || R.Parent == &c.Desktop) return false;
  } else if (Parent) {
    TWnd* o = Find(Parent);
    if (!o) return false;
    R.Owner = TopLevelOf(o)->Handle;
  }
  R.Top = R.Parent == &c.Desktop;
  return true;
}

// CW_USEDEFAULT: top-level windows cascade at 640 x 480, children start
// empty at the origin.
void ApplyDefaultPlacement(TCreateRequest& R) {
  // A default X sets both X and Y, ignoring the Y passed in, and a default width sets both sizes.
  // The cascade gives 26, 52, and so on up to 208 on the eighth window, then back to 26 on the
  // ninth. Negative sizes end up as 0.
  if (R.Top) {
    if (R.X == CW_USEDEFAULT) {
      R.X = R.Y = 26 + 26 * (DefaultCascade++ % 8);
    }
    if (R.Width == CW_USEDEFAULT) {
      R.Width = 640;
      R.Height = 480;
    }
    if (!(R.Style & WS_POPUP)) R.Style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows
  } else {
    if (R.X == CW_USEDEFAULT) R.X = R.Y = 0;
    if (R.Width == CW_USEDEFAULT) R.Width = R.Height = 0;
  }
  R.Width = std::max(R.Width, 0);
  R.Height = std::max(R.Height, 0);
}

// The window object with a handle, in the window list and in its parent's
// z-order (top-level windows with their surface), before any message.
PWnd AllocateWindow(TCreateRequest& R, const std::shared_ptr<TWndClassRec>& Class) {
  // Handles step by 2 from NextHandle. The window enters the map before any message is sent, so
  // Find works inside WM_NCCREATE. A top-level window goes to the top of the z-order, and a child
  // goes to the front of its parent's Children, which is the topmost position for GetTopWindow.
  TCore& c = Core();
  auto pw = std::make_shared<TWnd>();
  TWnd* w = pw.get();
  w->Handle = c.NextHandle;
  c.NextHandle += 2;
  w->Class = Class;
  w->Proc = Class->Proc;
  // All windows share the default input context, which is created on first need.
  if (!c.Ime.DefaultImc) ResetIme();
  w->Imc = c.Ime.DefaultImc;
  R.WantShow = R.Style & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  // The show bits live only in WantShow. ShowCreatedWindow applies them later, so the window is
  // hidden and restored while its creation messages run.
  w->Style = R.Style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  w->ExStyle = R.ExStyle;
  w->Parent = R.Parent;
  w->Owner = R.Owner;
  w->MessageOnly = R.MessageOnly;
  w->Rect = TRect(R.X, R.Y, R.X + R.Width, R.Y + R.Height);
  w->NormalRect = w->Rect;
  w->Client = TRect(0, 0, R.Width, R.Height);
  w->Id = R.Menu;
  w->Instance = R.Instance;
  w->Extra.assign(size_t(Class->WndExtra), 0);
  c.Windows[w->Handle] = pw;
  if (R.Top)
    ZOrderInsert(w, HWND(HWND_TOP));
  else
    R.Parent->Children.insert(R.Parent->Children.begin(), w);
  if (R.Top) EnsureSurface(w);
  return pw;
}

// R.Style still carries WS_VISIBLE, WS_MAXIMIZE and WS_MINIMIZE, so the procedure sees the
// requested style even though the window does not have those bits yet. hwndParent is HWND_MESSAGE
// for message-only windows, the owner for top-level windows, and the parent for children.
CREATESTRUCT MakeCreateStruct(const TCreateRequest& R, const TWndClassRec& Class) {
  CREATESTRUCT cs;
  cs.lpCreateParams = R.Param;
  cs.hInstance = R.Instance;
  cs.hMenu = R.Menu;
  cs.hwndParent = R.MessageOnly ? HWND(HWND_MESSAGE) : (R.Top ? R.Owner : R.Parent->Handle);
  cs.cx = R.Width;
  cs.cy = R.Height;
  cs.x = R.X;
  cs.y = R.Y;
  cs.style = LONG(R.Style);
  cs.lpszName = R.WindowName;
  cs.lpszClass = Class.Name.c_str();
  cs.dwExStyle = R.ExStyle;
  return cs;
}

// WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE. False when
// the window refused to be created or is gone: a refusal of WM_NCCREATE
// frees it without WM_DESTROY, one of WM_CREATE destroys it.
bool SendCreationMessages(TWnd* W, const TCreateRequest& R, CREATESTRUCT& CS) {
  if (R.Top && !R.MessageOnly) {
    MINMAXINFO mmi;
    FillMinMaxInfo(W, mmi);
    Send(W, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    if (W->Destroyed) return false;
  }
  // A zero result frees the window through FreeWindow, so WM_DESTROY is skipped but WM_NCDESTROY
  // is still sent. Destroying is set first, so a DestroyWindow call that re-enters is refused.
  if (!Send(W, WM_NCCREATE, 0, LPARAM(&CS)) || W->Destroyed) {
    if (!W->Destroyed) {
      W->Destroying = true;
      FreeWindow(W);
    }
    return false;
  }
  // Set once WM_NCCREATE succeeds. DestroyWindow sends WM_PARENTNOTIFY only to a parent that has
  // this flag set.
  W->Created = true;
  TRect rc = W->Rect;
  Send(W, WM_NCCALCSIZE, FALSE, LPARAM(&rc));
  if (W->Destroyed) return false;
  // The procedure returns rc in the same coordinates as Rect, and the client area is stored
  // relative to the window rect. For example, Rect (100,50,740,530) and a returned rc of
  // (104,80,736,526) give a Client of (4,30,636,476). The next two lines stop an inverted rect.
  W->Client = TRect(rc.Left - W->Rect.Left, rc.Top - W->Rect.Top, rc.Right - W->Rect.Left, rc.Bottom - W->Rect.Top);
  W->Client.Right = std::max(W->Client.Right, W->Client.Left);
  W->Client.Bottom = std::max(W->Client.Bottom, W->Client.Top);
  // A result of -1 goes through the full DestroyWindow, so WM_DESTROY is sent, unlike a refusal of
  // WM_NCCREATE.
  if (Send(W, WM_CREATE, 0, LPARAM(&CS)) == -1 || W->Destroyed) {
    if (!W->Destroyed) DestroyWindow(W->Handle);
    return false;
  }
  return true;
}

// Tells the accessibility hooks, the backend, the window itself (its size
// and place, unless it is about to be minimised or maximised) and its
// parent that it exists. False when one of them destroyed it.
bool AnnounceWindow(TWnd* W, const TCreateRequest& R) {
  NotifyWinEvent(EVENT_OBJECT_CREATE, W->Handle);
  if (R.Top && !R.MessageOnly) WindowBackend().WindowCreated(TopInfo(W));
  if (!(R.WantShow & (WS_MAXIMIZE | WS_MINIMIZE))) {
    Send(W, WM_SIZE, SIZE_RESTORED, MAKELPARAM(W->Client.Width(), W->Client.Height()));
    // A top-level window reports its screen client origin. A child reports its client origin in
    // its parent's client coordinates, which is Rect plus its own Client offset.
    TPoint co = R.Top ? ClientOrigin(W) : TPoint(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top);
    Send(W, WM_MOVE, 0, MAKELPARAM(co.X, co.Y));
    if (W->Destroyed) return false;
  }
  if (!R.Top && !R.MessageOnly && !(R.ExStyle & WS_EX_NOPARENTNOTIFY)) {
    // The low word of wParam is WM_CREATE and the high word is the child's id.
    Send(R.Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(R.Menu)), LPARAM(W->Handle));
    if (W->Destroyed) return false;
  }
  return true;
}

// Minimise takes priority over maximise. Each state uses its visible variant only when WS_VISIBLE
// was also requested.
void ShowCreatedWindow(TWnd* W, DWORD WantShow) {
  if (WantShow & WS_MINIMIZE)
    ShowWindow(W->Handle, (WantShow & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
  else if (WantShow & WS_MAXIMIZE)
    ShowWindow(W->Handle, (WantShow & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  else if (WantShow & WS_VISIBLE)
    ShowWindow(W->Handle, SW_SHOW);
}

}  // namespace

// Returns 0 when the class is unknown, the parent or owner is invalid, or any creation message
// refuses or destroys the window. The parent is resolved before placement because the defaults
// depend on Top.
HWND CreateWindowEx(DWORD ExStyle, const char16_t* ClassName, const char16_t* WindowName, DWORD Style, int X,
                    int Y, int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param) {
  NoteThread();
  auto k = FindClass(ClassName);
  if (!k) return 0;
  TCreateRequest r;
  r.ExStyle = ExStyle;
  r.Style = Style;
  r.WindowName = WindowName;
  r.X = X;
  r.Y = Y;
  r.Width = Width;
  r.Height = Height;
  r.Menu = Menu;
  r.Instance = Instance;
  r.Param = Param;
  if (!ResolveParent(r, Parent)) return 0;
  ApplyDefaultPlacement(r);
  // Kept alive here even when a message destroys it, so that W->Destroyed
  // can still be read.
  PWnd pw = AllocateWindow(r, k);
  TWnd* w = pw.get();
  CREATESTRUCT cs = MakeCreateStruct(r, *k);
  if (!SendCreationMessages(w, r, cs)) return 0;
  if (!AnnounceWindow(w, r)) return 0;
  ShowCreatedWindow(w, r.WantShow);
  return w->Destroyed ? 0 : w->Handle;
}

// Marking Destroying first makes re-entrant calls return FALSE. Any of the steps below can destroy
// w through a message. After a step that can do so, the code checks Destroyed and returns TRUE.
BOOL DestroyWindow(HWND Wnd) {
  TWnd* w = Find(Wnd);
  if (!w || w->Destroying) return FALSE;
  PWnd hold = Hold(w);
  w->Destroying = true;
  TCore& c = Core();
  if (w->Child() && !(w->ExStyle & WS_EX_NOPARENTNOTIFY) && w->Parent && w->Parent->Created)
    Send(w->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w->Id)), LPARAM(w->Handle));
  // Hide first, so that activation and painting move elsewhere.
  if (w->Visible() && !w->MessageOnly)
    SetWindowPosCore(w, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (w->Destroyed) return TRUE;
  // Owned windows go before their owner.
  if (w->IsTopLevel()) {
    // Handles are collected first, because each DestroyWindow changes Desktop.Children.
    std::vector<HWND> owned;
    for (TWnd* t : c.Desktop.Children)
      if (t->Owner == w->Handle) owned.push_back(t->Handle);
    for (HWND o : owned) DestroyWindow(o);
    // The first line tries to hand activation to another window. If w is still active afterwards,
    // activation and foreground are cleared.
    if (c.Active == w->Handle) ActivateNextAfterHide(w);
    if (c.Active == w->Handle) {
      c.Active = 0;
      if (c.Foreground == w->Handle) c.Foreground = 0;
    }
  }
  // The focus does not stay in a dying window.
  if (TWnd* f = Find(c.Focus); f && IsDescendant(w, f)) SetFocus(0);
  if (w->Destroyed) return TRUE;
  // Sends WM_DESTROY down the tree first, then frees bottom-up through FreeWindow, unless a
  // handler already freed w.
  SendDestroy(w);
  if (!w->Destroyed) FreeWindow(w);
  return TRUE;
}

BOOL IsWindow(HWND Wnd) { return Find(Wnd) != nullptr; }

// Requires the whole chain up to the desktop to be visible.
BOOL IsWindowVisible(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w && ReallyVisible(w);
}

// Reads only this window's own style, unlike ReallyEnabled, which also checks its ancestors.
BOOL IsWindowEnabled(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w && !(w->Style & WS_DISABLED);
}

// The style bit is set only by showing the window in that state, never at creation.
BOOL IsIconic(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w && (w->Style & WS_MAXIMIZE);
}

// Walks only through windows with the child style, so owned popups and top-level windows never
// count as children. A window is not its own child.
BOOL IsChild(HWND Parent, HWND Wnd) {
  TWnd* p = Find(Parent);
  TWnd* w = Find(Wnd);
  if (!p || !w || p == w) return FALSE;
  for (TWnd* x = w; x && x->Child(); x = x->Parent)
    if (x->Parent == p) return TRUE;
  return FALSE;
}

LONG_PTR GetWindowLongPtr(HWND Wnd, int Index) {
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  switch (Index) {
    // Style values pass through int32_t, so a style with 0x80000000 set comes back negative where
    // LONG_PTR is wider.
    case GWL_STYLE: return LONG_PTR(int32_t(w->Style));
    case GWL_EXSTYLE: return LONG_PTR(int32_t(w->ExStyle));
    case GWLP_WNDPROC: return LONG_PTR(w->Proc);
    case GWLP_USERDATA: return w->UserData;
    case GWLP_ID: return LONG_PTR(w->Id);
    case GWLP_HINSTANCE: return LONG_PTR(w->Instance);
    // Reports the owner for a top-level window and the parent otherwise.
    case GWLP_HWNDPARENT: return LONG_PTR(w->IsTopLevel() ? w->Owner : (w->Parent ? w->Parent->Handle : 0));
    default: return Index >= 0 ? LONG_PTR(ReadExtra(w->Extra, Index, sizeof(LONG_PTR))) : 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  PWnd hold = Hold(w);
  // The previous value is read first, because it is the return value for every index.
  LONG_PTR old = GetWindowLongPtr(Wnd, Index);
  switch (Index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // The procedure may edit ss.styleNew during WM_STYLECHANGING, and the edited value is what
      // gets applied.
      STYLESTRUCT ss{DWORD(old), DWORD(Value)};
      Send(w, WM_STYLECHANGING, WPARAM(Index), LPARAM(&ss));
      if (w->Destroyed) return old;
      if (Index == GWL_STYLE) {
        // Visibility and state bits are the window system's; callers change
        // them through ShowWindow.
        const DWORD kept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
        // For example, if the window is visible and the new value lacks WS_VISIBLE, the window
        // stays visible. The bits in kept always keep their current values.
        DWORD v = (ss.styleNew & ~kept) | (w->Style & kept);
        w->Style = v;
      } else {
        bool wasLayered = w->ExStyle & WS_EX_LAYERED;
        w->ExStyle = ss.styleNew;
        bool layered = w->ExStyle & WS_EX_LAYERED;
        // Switching WS_EX_LAYERED either way resets the layered attributes to opaque. Leaving
        // layered mode also repaints the window and all its children.
        if (wasLayered != layered) {
          w->Ulw = false;
          w->LwaFlags = 0;
          w->LwaAlpha = 255;
          if (!layered) InvalidateCore(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
          NotifyTopChanged(w);
        }
        if (w->IsTopLevel() && ((DWORD(old) ^ w->ExStyle) & WS_EX_TOPMOST)) RestackTopLevels();
      }
      // Reports the value actually stored, after the kept bits are restored.
      STYLESTRUCT done{DWORD(old), Index == GWL_STYLE ? w->Style : w->ExStyle};
      Send(w, WM_STYLECHANGED, WPARAM(Index), LPARAM(&done));
      break;
    }
    case GWLP_WNDPROC: w->Proc = WNDPROC(Value); break;
    case GWLP_USERDATA: w->UserData = Value; break;
    case GWLP_ID: w->Id = HMENU(Value); break;
    case GWLP_HINSTANCE: w->Instance = HINSTANCE(Value); break;
    // Only a top-level window's owner can change here. The owner is normalised to its top-level
    // ancestor, and owning itself becomes 0. For a child the call changes nothing but still
    // returns the old value.
    case GWLP_HWNDPARENT:
      if (w->IsTopLevel()) {
        TWnd* o = Find(HWND(Value));
        w->Owner = o ? TopLevelOf(o)->Handle : 0;
        if (w->Owner == w->Handle) w->Owner = 0;
        RestackTopLevels();
      }
      break;
    default:
      // A failed extra-byte write returns 0 instead of the old value.
      if (Index < 0 || !WriteExtra(w->Extra, Index, sizeof(LONG_PTR), ULONG_PTR(Value))) return 0;
  }
  return old;
}

// Replaces the data of an existing name that matches by SameText, and otherwise appends a new
// entry. FreeWindow drops every property.
BOOL SetProp(HWND Wnd, const char16_t* Name, HANDLE Data) {
  TWnd* w = Find(Wnd);
  if (!w || !Name) return FALSE;
  for (auto& p : w->Props)
    if (SameText(p.first, Name)) {
      p.second = Data;
      return TRUE;
    }
  w->Props.emplace_back(Name, Data);
  return TRUE;
}

HANDLE GetProp(HWND Wnd, const char16_t* Name) {
  TWnd* w = Find(Wnd);
  if (!w || !Name) return 0;
  for (auto& p : w->Props)
    if (SameText(p.first, Name)) return p.second;
  return 0;
}

HANDLE RemoveProp(HWND Wnd, const char16_t* Name) {
  TWnd* w = Find(Wnd);
  if (!w || !Name) return 0;
  for (auto it = w->Props.begin(); it != w->Props.end(); ++it)
    if (SameText(it->first, Name)) {
      HANDLE v = it->second;
      w->Props.erase(it);
      return v;
    }
  return 0;
}

// Uses FromSystem false, so an exception from the procedure reaches the caller. A null text is
// sent as an empty string.
BOOL SetWindowText(HWND Wnd, const char16_t* Text) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  return Send(w, WM_SETTEXT, 0, LPARAM(Text ? Text : u""), false) != 0;
}

int GetWindowTextLength(HWND Wnd) {
  TWnd* w = Find(Wnd);
  return w ? int(Send(w, WM_GETTEXTLENGTH, 0, 0, false)) : 0;
}

int GetWindowText(HWND Wnd, char16_t* Buffer, int MaxCount) {
  TWnd* w = Find(Wnd);
  if (!w || !Buffer || MaxCount <= 0) return 0;
  // Terminates the buffer in advance, so it holds an empty string even when the procedure writes
  // nothing.
  Buffer[0] = 0;
  return int(Send(w, WM_GETTEXT, WPARAM(MaxCount), LPARAM(Buffer), false));
}

// Allocates room for the terminator and clamps the reported count. For example, if the length is 5
// and the procedure returns 7, the result has 5 characters.
String GetWindowTextStr(HWND Wnd) {
  int n = GetWindowTextLength(Wnd);
  if (n <= 0) return String();
  String s(size_t(n) + 1, u'\0');
  int got = GetWindowText(Wnd, s.data(), n + 1);
  s.resize(size_t(std::clamp(got, 0, n)));
  return s;
}

// --- Tree ---------------------------------------------------------------------

HWND GetParent(HWND Wnd) {
  // Returns the parent for a child and the owner otherwise. Message-only windows lose WS_CHILD at
  // creation, so they report their owner.
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  if (w->Child()) return w->Parent ? w->Parent->Handle : 0;
  return w->Owner;
}

// NewParent 0 means the desktop. The call is refused when the new parent is the window itself or
// lies inside it. A visible window is hidden during the move and reshown without activation.
// Moving to the desktop gives the window a surface and a backend record, and leaving the desktop
// releases both. The previous parent's handle is returned.
HWND SetParent(HWND Wnd, HWND NewParent) {
  TWnd* w = Find(Wnd);
  TCore& c = Core();
  if (!w) return 0;
  TWnd* np = NewParent ? FindOrDesktop(NewParent) : &c.Desktop;
  if (!np || IsDescendant(w, np)) return 0;
  TWnd* old = w->Parent;
  HWND oldHandle = old == &c.Desktop ? c.Desktop.Handle : (old ? old->Handle : 0);
  bool wasVisible = w->Visible();
  if (wasVisible) ShowWindow(Wnd, SW_HIDE);
  Unlink(w);
  w->Parent = np;
  if (np == &c.Desktop) {
    w->Style &= ~WS_CHILD;
    ZOrderInsert(w, HWND(HWND_TOP));
    EnsureSurface(w);
    WindowBackend().WindowCreated(TopInfo(w));
  } else {
    if (old == &c.Desktop) {
      ReleaseSurface(w);
      WindowBackend().WindowDestroyed(w->Handle);
    }
    np->Children.insert(np->Children.begin(), w);
  }
  if (wasVisible) ShowWindow(Wnd, SW_SHOWNA);
  return oldHandle;
}

HWND GetDesktopWindow() { return Core().Desktop.Handle; }

// The front of Children is the topmost window, so it is returned.
HWND GetTopWindow(HWND Wnd) {
  TWnd* w = Wnd ? FindOrDesktop(Wnd) : &Core().Desktop;
  if (!w || w->Children.empty()) return 0;
  return w->Children.front()->Handle;
}

// GW_ENABLEDPOPUP returns the first visible, enabled top-level window owned by Wnd, in z-order.
// The sibling commands read the parent's Children list, so the desktop, which has no parent, gives
// 0.
HWND GetWindow(HWND Wnd, UINT Cmd) {
  TWnd* w = FindOrDesktop(Wnd);
  if (!w) return 0;
  if (Cmd == GW_CHILD) return w->Children.empty() ? 0 : w->Children.front()->Handle;
  if (Cmd == GW_OWNER) return w == &Core().Desktop ? 0 : w->Owner;
  if (Cmd == GW_ENABLEDPOPUP) {
    for (TWnd* t : Core().Desktop.Children)
      if (t->Owner == w->Handle && t->Visible() && !(t->Style & WS_DISABLED)) return t->Handle;
    return 0;
  }
  if (!w->Parent) return 0;
  auto& sib = w->Parent->Children;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return 0;
  switch (Cmd) {
    case GW_HWNDFIRST: return sib.front()->Handle;
    case GW_HWNDLAST: return sib.back()->Handle;
    case GW_HWNDNEXT: return (it + 1) == sib.end() ? 0 : (*(it + 1))->Handle;
    case GW_HWNDPREV: return it == sib.begin() ? 0 : (*(it - 1))->Handle;
    default: return 0;
  }
}

HWND GetAncestor(HWND Wnd, UINT Flags) {
  TWnd* w = Find(Wnd);
  TCore& c = Core();
  if (!w) return 0;
  switch (Flags) {
    // A message-only window reports no parent. A top-level window reports the desktop.
    case GA_PARENT: return w->Parent == &c.MessageRoot ? 0 : (w->Parent ? w->Parent->Handle : 0);
    case GA_ROOT: return TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
      // Follows the owner chain from the root and stops early at an owner that no longer exists.
      TWnd* t = TopLevelOf(w);
      while (t->Owner) {
        TWnd* o = Find(t->Owner);
        if (!o) break;
        t = o;
      }
      return t->Handle;
    }
    default: return 0;
  }
}

namespace {
// An atom-sized pointer is matched by atom and any other pointer by SameText on the class name.
// The window text must equal WindowName exactly. A null argument matches any window.
bool Matches(TWnd* w, const char16_t* ClassName, const char16_t* WindowName) {
  if (ClassName) {
    if (uintptr_t(ClassName) < 0x10000) {
      if (!w->Class || w->Class->Atom != ATOM(uintptr_t(ClassName))) return false;
    } else if (!w->Class || !SameText(w->Class->Name, ClassName)) {
      return false;
    }
  }
  if (WindowName && w->Text != WindowName) return false;
  return true;
}
}  // namespace

HWND FindWindow(const char16_t* ClassName, const char16_t* WindowName) {
  return FindWindowEx(0, 0, ClassName, WindowName);
}

// Searches only direct children, starting after ChildAfter. If ChildAfter is not among them,
// nothing is ever tested and the result is 0. HWND_MESSAGE searches the message-only windows.
HWND FindWindowEx(HWND Parent, HWND ChildAfter, const char16_t* ClassName, const char16_t* WindowName) {
  TCore& c = Core();
  TWnd* p = Parent == HWND(HWND_MESSAGE) ? &c.MessageRoot : (Parent ? FindOrDesktop(Parent) : &c.Desktop);
  if (!p) return 0;
  bool started = ChildAfter == 0;
  for (TWnd* k : p->Children) {
    if (!started) {
      started = k->Handle == ChildAfter;
      continue;
    }
    if (Matches(k, ClassName, WindowName)) return k->Handle;
  }
  return 0;
}

// Takes a snapshot of the top-level handles, so windows created by the callback are not visited
// and windows it destroys are skipped.
void EnumWindowsFn(const std::function<bool(HWND)>& Fn) {
  std::vector<HWND> list;
  for (TWnd* t : Core().Desktop.Children) list.push_back(t->Handle);
  for (HWND h : list)
    if (IsWindow(h) && !Fn(h)) return;
}

BOOL EnumWindows(WNDENUMPROC Proc, LPARAM Param) {
  if (!Proc) return FALSE;
  bool all = true;
  // The flag holds the last callback result, so the function returns false when a callback stopped
  // the walk.
  EnumWindowsFn([&](HWND h) { return all = Proc(h, Param) != 0; });
  return all;
}

namespace {
// Visits depth-first, each window before its children. The window is looked up again after the
// callback, because the callback may have destroyed it.
bool EnumChildren(TWnd* p, const std::function<bool(HWND)>& Fn) {
  std::vector<HWND> list;
  for (TWnd* k : p->Children) list.push_back(k->Handle);
  for (HWND h : list) {
    TWnd* k = Find(h);
    if (!k) continue;
    if (!Fn(h)) return false;
    k = Find(h);
    if (k && !EnumChildren(k, Fn)) return false;
  }
  return true;
}
}  // namespace

void EnumChildWindowsFn(HWND Parent, const std::function<bool(HWND)>& Fn) {
  TWnd* p = Parent ? FindOrDesktop(Parent) : &Core().Desktop;
  if (p) EnumChildren(p, Fn);
}

BOOL EnumChildWindows(HWND Parent, WNDENUMPROC Proc, LPARAM Param) {
  if (!Proc) return FALSE;
  bool all = true;
  EnumChildWindowsFn(Parent, [&](HWND h) { return all = Proc(h, Param) != 0; });
  return all;
}

// Pt is in the parent's client coordinates, and a point outside that area returns 0. Children are
// tested in z-order from the top. The region test uses window-relative coordinates; for example, a
// child Rect (10,10,50,30) and Pt (15,12) query the region at (5,2). When no child is hit, Parent
// itself is returned.
HWND ChildWindowFromPointEx(HWND Parent, TPoint Pt, UINT Flags) {
  TWnd* p = FindOrDesktop(Parent);
  if (!p) return 0;
  if (p != &Core().Desktop) {
    TRect cr(0, 0, p->Client.Width(), p->Client.Height());
    if (!PtInRect(cr, Pt)) return 0;
  }
  for (TWnd* k : p->Children) {
    if ((Flags & CWP_SKIPINVISIBLE) && !k->Visible()) continue;
    if ((Flags & CWP_SKIPDISABLED) && (k->Style & WS_DISABLED)) continue;
    if ((Flags & CWP_SKIPTRANSPARENT) && (k->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (!PtInRect(k->Rect, Pt)) continue;
    if (k->Region && !k->Region->ContainsPoint(Pt.X - k->Rect.Left, Pt.Y - k->Rect.Top)) continue;
    return k->Handle;
  }
  return Parent;
}

HWND ChildWindowFromPoint(HWND Parent, TPoint Pt) { return ChildWindowFromPointEx(Parent, Pt, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND Parent, TPoint Pt) {
  return ChildWindowFromPointEx(Parent, Pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

DWORD GetCurrentThreadId() {
  // Ids are numbered 1, 2, and so on, in the order threads first call this function. Each thread
  // then keeps its own id.
  static thread_local DWORD id = [] {
    static std::atomic<DWORD> next{1};
    return next++;
  }();
  return id;
}

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

DWORD GetWindowThreadProcessId(HWND Wnd, DWORD* ProcessId) {
  // An unknown window returns 0 and leaves ProcessId unwritten.
  if (!Find(Wnd)) return 0;
  if (ProcessId) *ProcessId = GetCurrentProcessId();
  // Windows belong to the UI thread, whose id is the first one handed out
  // there; report the caller's id when it is the UI thread.
  static DWORD ui = 0;
  if (OnUiThread()) ui = GetCurrentThreadId();
  return ui ? ui : 1;
}

// The name is uppercased, so names differing only in case map to one id. Ids count up from
// NextRegisteredMessage.
UINT RegisterWindowMessage(const char16_t* Name) {
  if (!Name || !*Name) return 0;
  TCore& c = Core();
  String key = UpperCase(String(Name));
  auto it = c.RegisteredMessages.find(key);
  if (it != c.RegisteredMessages.end()) return it->second;
  UINT id = c.NextRegisteredMessage++;
  // $CB59..$CB5B are fixed numbers of the title-bar menu's notifications.
  if (id >= 0xCB59 && id <= 0xCB5B) {
    id = 0xCB5C;
    c.NextRegisteredMessage = 0xCB5D;
  }
  // An id past 0xFFFF is neither stored nor returned, and the call gives 0.
  if (id > 0xFFFF) return 0;
  c.RegisteredMessages.emplace(std::move(key), id);
  return id;
}

// ResetWindowSystem clears the installed handler.
void SetDispatchExceptionHandler(TDispatchExceptionHandler Handler) { Core().ExceptionHandler = std::move(Handler); }

void HandleDispatchException(std::exception_ptr E) { ReportException(E); }

void ResetWindowSystem() {
  TCore& c = Core();
  // Destroy top-level windows (owned ones go with their owners), then
  // message-only windows.
  for (int guard = 0; guard < 4; ++guard) {
    std::vector<HWND> all;
    for (TWnd* t : c.Desktop.Children) all.push_back(t->Handle);
    for (TWnd* t : c.MessageRoot.Children) all.push_back(t->Handle);
    if (all.empty()) break;
    for (HWND h : all) DestroyWindow(h);
  }
  c.LastFoundHandle = 0;
  c.LastFound.reset();
  c.Windows.clear();
  c.Desktop.Children.clear();
  c.MessageRoot.Children.clear();
  // System classes survive the reset, and every other class is removed.
  c.Classes.erase(std::remove_if(c.Classes.begin(), c.Classes.end(), [](auto& k) { return !k->System; }),
                  c.Classes.end());
  c.RegisteredMessages.clear();
  c.NextRegisteredMessage = 0xC000;
  {
    // Only the posted queue is cleared under the mutex. The other queues below are cleared without
    // it.
    std::lock_guard<std::mutex> lock(c.Mx);
    c.Posted.clear();
  }
  c.Raw.clear();
  c.Cooked.clear();
  c.CookedChars.clear();
  c.QuitPosted = false;
  c.QuitCode = 0;
  c.Timers.clear();
  c.Hooks.clear();
  c.WinEvents.clear();
  c.ExceptionHandler = nullptr;
  c.DragOutline = TRect();
  c.ModalLoops = 0;
  // Clipboard data is freed before the entries are dropped.
  for (auto& g : c.Clip) GlobalFree(g.Data);
  c.Clip.clear();
  c.ClipOpen = false;
  c.ClipOpenBy = 0;
  c.ClipOwner = 0;
  c.Globals.clear();
  c.Defers.clear();
  c.Settings = TSettings();
  DefaultCascade = 0;
  ResetInputState();
  ResetIme();
  RefreshMonitors();
}

}  // namespace yx
