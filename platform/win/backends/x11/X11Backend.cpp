// The X11 backend: one X window per top-level window, input from X into the
// window system's input path, monitors, cursors, the CLIPBOARD selection.
//
// The window system owns every behaviour; this file only mirrors its
// top-level windows onto X and feeds X input back. Two rules keep the two
// sides from echoing each other:
//   - geometry: XRect is what X has (or was last asked for). The core's
//     rectangle is sent to X only when it differs, and a ConfigureNotify from
//     the window manager is applied to the core only when it differs, after
//     XRect was updated, so the core's WindowChanged finds nothing to send;
//     ConfigureNotify events older than our last configure request are stale
//     and ignored;
//   - focus: SyncedActive is the core's active window X was last told about
//     (or told us about); only a difference is sent either way.
#include "platform/win/backends/x11/X11Backend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/win/WinCore.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "platform/win/backends/x11/X11Keys.h"

// Xlib last: its macros (None, True, Success...) must not reach our headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace yx {

namespace {

class TX11Backend;
TX11Backend* gX11 = nullptr;
// _NET_WM_ICON data (width, height, pixels), kept across installs.
std::vector<unsigned long> gIcon;
int gLastXError = 0;

int OnXError(Display*, XErrorEvent* E) {
  // Requests on windows another client destroyed, focus on a window that is
  // not viewable yet, stacking against a sibling a window manager
  // reparented: all harmless. Remember the code for the few places that ask.
  gLastXError = E->error_code;
  return 0;
}

int OnXIOError(Display*);
void OnXIOErrorExit(Display*, void*);

// How long the focus may be away from our windows before the application
// is deactivated (ms).
constexpr uint64_t kFocusLossDelay = 60;

constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                            FocusChangeMask | PropertyChangeMask;

struct TXWin {
  HWND Handle = 0;
  Window Win = 0;
  XIC Ic = nullptr;
  GC Gc = nullptr;
  bool Argb = false;
  bool Override = false;
  bool WantMapped = false;  // asked X to map it
  bool Mapped = false;      // X says it is mapped
  bool Iconified = false;   // minimised through the window manager
  // Minimised before it was ever shown (a form shown minimised, the
  // application window that stands for the application on the taskbar):
  // mapped as an icon only.
  bool IconOnly = false;
  TRect XRect;              // what X has, or was last asked for (screen)
  unsigned long ConfigureSerial = 0;
  // Geometry asked of X not yet reported back, oldest first, with when it
  // was asked: a window manager answers each request in turn, and an
  // answer to an older one must not move the window back.
  struct TAsked {
    TRect R;
    uint64_t Time;
  };
  std::deque<TAsked> Asked;
  HWND Owner = 0;
  bool StateAbove = false, StateSkip = false;
  bool Layered = false, ClickThrough = false;
  bool HasRegion = false;
  std::vector<TRect> RegionRects;
  XImage* Img = nullptr;
  XShmSegmentInfo Shm{};
  bool UsesShm = false;
  bool Composed = false;
  std::vector<uint8_t> Mask;  // layered windows: 1 where a pixel shows
  std::vector<XRectangle> MaskRects;
  bool MaskShaped = false;
  String Title;
  bool TitleSet = false;
};

struct TIncrSend {
  Window Requestor = 0;
  Atom Property = 0;
  Atom Type = 0;
  std::string Data;
  size_t Offset = 0;
  uint64_t LastActivity = 0;
  bool OwnWindow = false;
};

struct TPressedKey {
  int Vk = 0;
  char16_t Ch = 0;
};

uint64_t SteadyMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Surrogate pairs of a code point.
void AppendUtf16(String& S, char32_t C) {
  if (C >= 0x10000) {
    C -= 0x10000;
    S.push_back(char16_t(0xD800 + (C >> 10)));
    S.push_back(char16_t(0xDC00 + (C & 0x3FF)));
  } else {
    S.push_back(char16_t(C));
  }
}

class TX11Backend : public TWindowBackend {
 public:
  ~TX11Backend() override { Close(); }
  bool Open(const char* Name);
  void Close();
  void AdoptExistingWindows();

  const char* Name() const override { return "x11"; }
  std::vector<TMonitorDesc> Monitors() override;
  uint64_t Now() override { return SteadyMs(); }
  void WindowCreated(const TTopLevelInfo& I) override { Mirror(I); }
  void WindowChanged(const TTopLevelInfo& I) override { Mirror(I); }
  void ZOrderChanged(const std::vector<HWND>& Order) override;
  void WindowDestroyed(HWND H) override;
  void Present(HWND H, const TRect& Dirty) override;
  void CursorChanged(uintptr_t Id) override;
  void CursorMoved(TPoint Pt) override;
  void CaptureChanged(HWND H) override;
  void DragOutlineChanged(const TRect& R) override;
  bool Wait(uint64_t DeadlineMs) override;
  void Wake() override;
  void ClipboardChanged() override;
  bool Compositing() override { return FCompositor; }
  bool ForeignClipboardText(String& Out) override;

  bool Dead() const { return FDead; }
  void MarkDead() { FDead = true; }
  Display* Dpy() const { return FDpy; }
  Window XWindowOf(HWND H) const {
    auto it = FWins.find(H);
    return it == FWins.end() ? 0 : it->second->Win;
  }
  void SyncServer() {
    if (!FDead) XSync(FDpy, False);
  }
  bool Compositor() const { return FCompositor; }
  void ApplyIconToAll();

 private:
  // Windows.
  TXWin* Find(HWND H) {
    auto it = FWins.find(H);
    return it == FWins.end() ? nullptr : it->second.get();
  }
  TXWin* FindX(Window W) {
    auto it = FByX.find(W);
    return it == FByX.end() ? nullptr : it->second;
  }
  void Mirror(const TTopLevelInfo& I);
  void CreateXWindow(TXWin& X, const TTopLevelInfo& I);
  void DestroyXWindow(TXWin& X);
  void SetNetState(TXWin& X, Atom State, bool On);
  void SetInitialState(TXWin& X, int State);
  void UpdateTitle(TXWin& X);
  void ApplyIcon(TXWin& X);
  // Pixels.
  bool EnsureImage(TXWin& X);
  void FreeImage(TXWin& X);
  void ComposeRect(TXWin& X, TRect R);
  void ComposeAll(TXWin& X);
  void PutRect(TXWin& X, const TRect& R);
  void ApplyShapes(TXWin& X);
  void RebuildMaskRects(TXWin& X);
  // Events.
  bool ProcessEvents();
  void Handle(XEvent& E);
  void HandleExpose(const XExposeEvent& E, TXWin* X);
  void HandleMap(TXWin& X);
  void HandleUnmap(TXWin& X);
  void HandleMotion(XEvent& E);
  void HandleCrossing(const XCrossingEvent& E);
  void HandleButton(const XButtonEvent& E);
  void HandleFocus(const XFocusChangeEvent& F, TXWin* X);
  void HandleWmProtocol(const XEvent& E, TXWin& X);
  void HandleProperty(const XPropertyEvent& E);
  void HandleExtensionEvent(XEvent& E);
  void HandleKey(XKeyEvent& E, TXWin* X);
  void HandleConfigure(const XConfigureEvent& E, TXWin& X);
  void HandleSelectionRequest(const XSelectionRequestEvent& E);
  void HandleIncrProgress(const XPropertyEvent& E);
  void ReleasePressedKeys();
  void Sync();
  void RestackUnderWm(bool AskManaged);
  void RestackManaged();
  Window RootLevel(Window W);
  void HandleRootChildEvent(const XEvent& E);
  void SyncCaret();
  void SyncFocus();
  bool LostWait();
  void UpdateCompositor();
  void UpdateWmRunning();
  void ClearCoreClipboard();
  bool WaitForEvent(XEvent& Out, Bool (*Pred)(Display*, XEvent*, XPointer), void* Arg, int Ms);
  bool ReadProperty(Window W, Atom Prop, Atom& Type, std::string& Data);
  Cursor XCursorFor(uintptr_t Id);
  Atom A(const char* Name) { return XInternAtom(FDpy, Name, False); }
  // Opening the connection.
  void ChooseVisuals();
  void QueryExtensions();
  void InternAtoms();
  void WatchRootAndClipboard();
  void CreateOutlineGc();
  void OpenInputMethod();
  void NoteTime(Time T) {
    if (T != CurrentTime) FLastTime = T;
  }
  uint32_t Pack(uint32_t Argb) const {
    if (FNativeRgb) return Argb;
    uint32_t r = (Argb >> 16) & 0xFF, g = (Argb >> 8) & 0xFF, b = Argb & 0xFF;
    return (r << FShiftR) | (g << FShiftG) | (b << FShiftB) | (Argb & 0xFF000000u);
  }

  Display* FDpy = nullptr;
  int FScreen = 0;
  Window FRoot = 0;
  Visual* FVisual = nullptr;
  int FDepth = 24;
  Visual* FArgbVisual = nullptr;
  Colormap FArgbColormap = 0;
  bool FNativeRgb = true;
  int FShiftR = 16, FShiftG = 8, FShiftB = 0;
  bool FHaveShm = false, FHaveShape = false;
  bool FHaveRandr = false, FHaveFixes = false;
  int FRandrEvent = 0, FFixesEvent = 0;
  bool FShmBusy = false;
  int FWakeFd = -1;
  bool FDead = false, FQuitSent = false;
  bool FActivity = false;
  bool FCompositor = false, FWmRunning = false;
  // The core's stacking of the visible top-level windows (topmost first),
  // and whether the pop-ups that bypass the window manager need placing
  // again among its frames.
  std::vector<HWND> FOrder;
  bool FRestackPending = false;
  // The managed windows in the core's order when they were last looked
  // at, and whether the core restacked since.
  std::vector<HWND> FManagedOrder;
  bool FManagedRestackPending = false;
  XIM FIm = nullptr;
  std::unordered_map<HWND, std::unique_ptr<TXWin>> FWins;
  std::unordered_map<Window, TXWin*> FByX;
  std::map<unsigned, Cursor> FCursors;
  uintptr_t FCursorId = IDC_ARROW;
  HWND FGrab = 0;
  Time FLastTime = CurrentTime;
  HWND FSyncedActive = 0;
  bool FFocusEvent = false;
  HWND FFocusTarget = 0;
  // The focus left our windows at this time (0: it did not); acted on
  // only if it does not come back at once (see ProcessEvents).
  uint64_t FFocusLostAt = 0;
  // The window the focus came to while input read before it was still
  // queued: activated once that input is through (see ProcessEvents). A
  // press read after the focus change overtakes it (FFocusOvertaken): the
  // press activates its own window.
  HWND FFocusLater = 0;
  bool FFocusOvertaken = false;
  std::map<unsigned, TPressedKey> FPressed;
  TRect FOutline;
  GC FOutlineGc = nullptr;
  HWND FCaretTop = 0;
  TRect FCaretRect;
  uint64_t FCaretSeen = 0;
  // Clipboard.
  Window FClipWin = 0;
  bool FClipGuard = false;
  size_t FIncrChunk = 0;
  std::vector<TIncrSend> FIncr;
  struct {
    Atom Clipboard, Targets, Timestamp, Incr, Utf8, Text, TextPlainUtf8, TextPlain, Selection;
    Atom WmProtocols, WmDelete, NetPing, WmState, MotifHints;
    Atom NetState, NetStateAbove, NetStateSkipTaskbar, NetStateSkipPager;
    Atom NetName, NetIcon, NetPid, NetType, NetTypeNormal, NetTypeDialog, NetTypePopupMenu;
    Atom NetWorkarea, NetCurrentDesktop, NetSupportingWmCheck, NetActiveWindow, NetCm, NetRestackWindow;
  } FAtoms{};
};

int OnXIOError(Display* D) {
  if (gX11 && gX11->Dpy() == D) gX11->MarkDead();
  return 0;
}

void OnXIOErrorExit(Display*, void* Self) {
  // Returning (instead of the default exit) leaves the connection marked
  // broken: Xlib calls then do nothing, and we stop making them.
  static_cast<TX11Backend*>(Self)->MarkDead();
}

// --- Connection --------------------------------------------------------------------------

bool TX11Backend::Open(const char* Name) {
  FDpy = XOpenDisplay(Name);
  if (!FDpy) return false;
  gX11 = this;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  XSetIOErrorExitHandler(FDpy, OnXIOErrorExit, this);
  FScreen = DefaultScreen(FDpy);
  FRoot = RootWindow(FDpy, FScreen);
  ChooseVisuals();
  QueryExtensions();
  InternAtoms();
  WatchRootAndClipboard();
  CreateOutlineGc();
  OpenInputMethod();
  FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  UpdateWmRunning();
  UpdateCompositor();
  XSync(FDpy, False);
  return !FDead;
}

// The default visual (and how its pixels are packed), and a 32-bit one
// for layered windows where the server has it.
void TX11Backend::ChooseVisuals() {
  FVisual = DefaultVisual(FDpy, FScreen);
  FDepth = DefaultDepth(FDpy, FScreen);
  if (FVisual->red_mask != 0xFF0000 || FVisual->green_mask != 0xFF00 || FVisual->blue_mask != 0xFF) {
    FNativeRgb = false;
    FShiftR = __builtin_ctzl(FVisual->red_mask | 1ul << 31);
    FShiftG = __builtin_ctzl(FVisual->green_mask | 1ul << 31);
    FShiftB = __builtin_ctzl(FVisual->blue_mask | 1ul << 31);
  }
  XVisualInfo vi;
  if (XMatchVisualInfo(FDpy, FScreen, 32, TrueColor, &vi) && vi.red_mask == 0xFF0000 && vi.green_mask == 0xFF00 &&
      vi.blue_mask == 0xFF) {
    FArgbVisual = vi.visual;
    FArgbColormap = XCreateColormap(FDpy, FRoot, FArgbVisual, AllocNone);
  }
}

void TX11Backend::QueryExtensions() {
  const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  FHaveShm = XShmQueryExtension(FDpy) && (ImageByteOrder(FDpy) == LSBFirst) == littleEndian &&
             !std::getenv("YX_X11_NO_SHM");
  int ev = 0, er = 0;
  FHaveShape = XShapeQueryExtension(FDpy, &ev, &er);
  FHaveRandr = XRRQueryExtension(FDpy, &FRandrEvent, &er);
  FHaveFixes = XFixesQueryExtension(FDpy, &FFixesEvent, &er);
  int xkbOp = 0, xkbEv = 0, xkbErr = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(FDpy, &xkbOp, &xkbEv, &xkbErr, &major, &minor)) XkbSetDetectableAutoRepeat(FDpy, True, nullptr);
}

void TX11Backend::InternAtoms() {
  auto& a = FAtoms;
  a.Clipboard = A("CLIPBOARD");
  a.Targets = A("TARGETS");
  a.Timestamp = A("TIMESTAMP");
  a.Incr = A("INCR");
  a.Utf8 = A("UTF8_STRING");
  a.Text = A("TEXT");
  a.TextPlainUtf8 = A("text/plain;charset=utf-8");
  a.TextPlain = A("text/plain");
  a.Selection = A("YX_SELECTION");
  a.WmProtocols = A("WM_PROTOCOLS");
  a.WmDelete = A("WM_DELETE_WINDOW");
  a.NetPing = A("_NET_WM_PING");
  a.WmState = A("WM_STATE");
  a.MotifHints = A("_MOTIF_WM_HINTS");
  a.NetState = A("_NET_WM_STATE");
  a.NetStateAbove = A("_NET_WM_STATE_ABOVE");
  a.NetStateSkipTaskbar = A("_NET_WM_STATE_SKIP_TASKBAR");
  a.NetStateSkipPager = A("_NET_WM_STATE_SKIP_PAGER");
  a.NetName = A("_NET_WM_NAME");
  a.NetIcon = A("_NET_WM_ICON");
  a.NetPid = A("_NET_WM_PID");
  a.NetType = A("_NET_WM_WINDOW_TYPE");
  a.NetTypeNormal = A("_NET_WM_WINDOW_TYPE_NORMAL");
  a.NetTypeDialog = A("_NET_WM_WINDOW_TYPE_DIALOG");
  a.NetTypePopupMenu = A("_NET_WM_WINDOW_TYPE_POPUP_MENU");
  a.NetWorkarea = A("_NET_WORKAREA");
  a.NetCurrentDesktop = A("_NET_CURRENT_DESKTOP");
  a.NetSupportingWmCheck = A("_NET_SUPPORTING_WM_CHECK");
  a.NetActiveWindow = A("_NET_ACTIVE_WINDOW");
  a.NetRestackWindow = A("_NET_RESTACK_WINDOW");
  a.NetCm = A(("_NET_WM_CM_S" + std::to_string(FScreen)).c_str());
}

// The root tells of work-area and window-manager changes; RandR of
// monitors; XFixes of new owners of the clipboard and the compositor
// selection.
void TX11Backend::WatchRootAndClipboard() {
  // Substructure: the window manager restacking its frames, which the
  // pop-ups that bypass it (shadows, borders) must follow.
  XSelectInput(FDpy, FRoot, PropertyChangeMask | SubstructureNotifyMask);
  if (FHaveRandr) XRRSelectInput(FDpy, FRoot, RRScreenChangeNotifyMask);
  FClipWin = XCreateSimpleWindow(FDpy, FRoot, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(FDpy, FClipWin, PropertyChangeMask);
  if (FHaveFixes) {
    XFixesSelectSelectionInput(FDpy, FClipWin, FAtoms.Clipboard, XFixesSetSelectionOwnerNotifyMask);
    XFixesSelectSelectionInput(FDpy, FClipWin, FAtoms.NetCm,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  }
  long maxReq = XExtendedMaxRequestSize(FDpy);
  if (maxReq == 0) maxReq = XMaxRequestSize(FDpy);
  // INCR above a quarter megabyte, like most toolkits, whatever the server
  // would take in one request.
  FIncrChunk = size_t(std::min<long>(maxReq * 4 - 1024, 256 * 1024));
}

// XOR-drawn outline of the move/size loop without full-window dragging.
void TX11Backend::CreateOutlineGc() {
  XGCValues gv;
  gv.function = GXxor;
  gv.foreground = 0xFFFFFF;
  gv.subwindow_mode = IncludeInferiors;
  FOutlineGc = XCreateGC(FDpy, FRoot, GCFunction | GCForeground | GCSubwindowMode, &gv);
}

// An input method (composed characters, CJK input). It lives in the
// locale it was opened in; a program still in the "C" locale gets the
// user's UTF-8 one for it, and its own locale back afterwards.
void TX11Backend::OpenInputMethod() {
  std::string saved = std::setlocale(LC_CTYPE, nullptr) ? std::setlocale(LC_CTYPE, nullptr) : "C";
  bool cLocale = saved == "C" || saved == "POSIX";
  if (cLocale && (!std::setlocale(LC_CTYPE, "") || std::string(std::setlocale(LC_CTYPE, nullptr)) == "C"))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    FIm = XOpenIM(FDpy, nullptr, nullptr, nullptr);
    if (!FIm) {
      XSetLocaleModifiers("@im=none");
      FIm = XOpenIM(FDpy, nullptr, nullptr, nullptr);
    }
  }
  if (cLocale) std::setlocale(LC_CTYPE, saved.c_str());
}

void TX11Backend::Close() {
  if (FDpy && !FDead) {
    for (auto& w : FWins) {
      FreeImage(*w.second);
      if (w.second->Ic) XDestroyIC(w.second->Ic);
      if (w.second->Gc) XFreeGC(FDpy, w.second->Gc);
      if (w.second->Win) XDestroyWindow(FDpy, w.second->Win);
    }
    for (auto& c : FCursors) XFreeCursor(FDpy, c.second);
    if (FOutlineGc) XFreeGC(FDpy, FOutlineGc);
    if (FIm) XCloseIM(FIm);
    if (FClipWin) XDestroyWindow(FDpy, FClipWin);
    if (FArgbColormap) XFreeColormap(FDpy, FArgbColormap);
    XCloseDisplay(FDpy);
  } else if (FDpy) {
    // The connection is gone: free only our own memory (shared memory
    // segments were marked for removal when attached).
    for (auto& w : FWins) {
      TXWin& x = *w.second;
      if (x.Img) {
        if (x.UsesShm) {
          shmdt(x.Shm.shmaddr);
          x.Img->data = nullptr;
        }
        XDestroyImage(x.Img);
        x.Img = nullptr;
      }
    }
  }
  FWins.clear();
  FByX.clear();
  FDpy = nullptr;
  if (FWakeFd >= 0) close(FWakeFd);
  FWakeFd = -1;
  if (gX11 == this) gX11 = nullptr;
}

void TX11Backend::AdoptExistingWindows() {
  std::vector<HWND> tops;
  for (wincore::TWnd* t : wincore::Core().Desktop.Children) tops.push_back(t->Handle);
  // Bottom first, so that stacking ends as the core has it.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (wincore::TWnd* t = wincore::Find(*it); t && !t->MessageOnly) Mirror(wincore::TopInfo(t));
  wincore::RestackTopLevels();
}

void TX11Backend::UpdateWmRunning() {
  Atom type;
  std::string data;
  FWmRunning = false;
  if (ReadProperty(FRoot, FAtoms.NetSupportingWmCheck, type, data) && data.size() >= sizeof(long)) {
    long w = 0;
    std::memcpy(&w, data.data(), sizeof w);
    FWmRunning = w != 0;
  }
}

void TX11Backend::UpdateCompositor() {
  bool was = FCompositor;
  FCompositor = FArgbVisual && XGetSelectionOwner(FDpy, FAtoms.NetCm) != 0;
  if (was == FCompositor) return;
  // Layered windows change their visual: make them again.
  for (auto& w : FWins)
    if (w.second->Layered)
      if (wincore::TWnd* t = wincore::Find(w.first)) Mirror(wincore::TopInfo(t));
  FeedCompositionChange();
}

bool TX11Backend::ReadProperty(Window W, Atom Prop, Atom& Type, std::string& Data) {
  Data.clear();
  Type = 0;
  long offset = 0;
  for (;;) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* p = nullptr;
    if (XGetWindowProperty(FDpy, W, Prop, offset, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after,
                           &p) != Success)
      return false;
    if (type == 0) {
      if (p) XFree(p);
      return false;
    }
    Type = type;
    // Format 32 data comes as longs on the client side.
    size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    Data.append(reinterpret_cast<const char*>(p), n * unit);
    XFree(p);
    if (after == 0) return true;
    offset += long(n * size_t(format) / 32);
  }
}

// --- Monitors ------------------------------------------------------------------------------

std::vector<TMonitorDesc> TX11Backend::Monitors() {
  std::vector<TMonitorDesc> out;
  if (FDead || !FDpy) {
    TMonitorDesc m;
    m.Bounds = m.WorkArea = TRect(0, 0, 1920, 1080);
    m.Primary = true;
    return {m};
  }
  if (FHaveRandr) {
    int n = 0;
    if (XRRMonitorInfo* mons = XRRGetMonitors(FDpy, FRoot, True, &n)) {
      for (int i = 0; i < n; ++i) {
        TMonitorDesc m;
        m.Bounds = TRect(mons[i].x, mons[i].y, mons[i].x + mons[i].width, mons[i].y + mons[i].height);
        m.Primary = mons[i].primary;
        if (!m.Bounds.IsEmpty()) out.push_back(m);
      }
      XRRFreeMonitors(mons);
    }
  }
  if (out.empty()) {
    TMonitorDesc m;
    m.Bounds = TRect(0, 0, DisplayWidth(FDpy, FScreen), DisplayHeight(FDpy, FScreen));
    out.push_back(m);
  }
  if (std::none_of(out.begin(), out.end(), [](const TMonitorDesc& m) { return m.Primary; })) out[0].Primary = true;
  // The window manager's work area (of the current desktop) where it says
  // one; the whole monitor otherwise.
  TRect work;
  Atom type;
  std::string data;
  if (ReadProperty(FRoot, FAtoms.NetWorkarea, type, data) && data.size() >= 4 * sizeof(long)) {
    size_t desk = 0;
    std::string cur;
    if (ReadProperty(FRoot, FAtoms.NetCurrentDesktop, type, cur) && cur.size() >= sizeof(long)) {
      long d = 0;
      std::memcpy(&d, cur.data(), sizeof d);
      desk = size_t(std::max(0L, d));
    }
    if ((desk + 1) * 4 * sizeof(long) > data.size()) desk = 0;
    long v[4];
    std::memcpy(v, data.data() + desk * 4 * sizeof(long), sizeof v);
    work = TRect(int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3]));
  }
  for (auto& m : out) {
    TRect i;
    m.WorkArea = (!work.IsEmpty() && IntersectRect(i, m.Bounds, work)) ? i : m.Bounds;
  }
  return out;
}

// --- Windows -------------------------------------------------------------------------------

void TX11Backend::Mirror(const TTopLevelInfo& I) {
  if (FDead || !I.Handle) return;
  wincore::TWnd* w = wincore::Find(I.Handle);
  if (!w || w->MessageOnly) return;
  auto& slot = FWins[I.Handle];
  if (!slot) {
    slot = std::make_unique<TXWin>();
    slot->Handle = I.Handle;
  }
  TXWin& x = *slot;
  DWORD style = w->Style, ex = w->ExStyle;
  // Menus, drop-downs and tips: pop-ups without a caption that belong to
  // something (an owner, the tool or topmost band) bypass the window manager.
  bool override = I.Popup && (style & WS_CAPTION) != WS_CAPTION && !(ex & WS_EX_APPWINDOW) &&
                  (I.Owner || (ex & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE)));
  bool argb = I.Layered && FCompositor;
  // A window that went translucent once keeps its 32-bit visual while the
  // compositing manager runs: forms turn their alpha on and off around
  // showing and minimising, and making the X window again each time would
  // flash and hand it to the window manager anew. Opaque pixels go out with
  // full alpha. Without a compositing manager it goes back to a shape.
  if (x.Win && x.Argb && !argb && FCompositor) argb = true;
  if (x.Win && (x.Override != override || x.Argb != argb)) DestroyXWindow(x);
  bool fresh = !x.Win;
  if (fresh) {
    x.Override = override;
    x.Argb = argb;
    CreateXWindow(x, I);
  }
  if (!x.Win) return;

  if (x.Owner != I.Owner || fresh) {
    x.Owner = I.Owner;
    TXWin* o = Find(wincore::OwnerTop(w));
    if (o && o->Win)
      XSetTransientForHint(FDpy, x.Win, o->Win);
    else if (!fresh)
      XDeleteProperty(FDpy, x.Win, XA_WM_TRANSIENT_FOR);
  }
  bool skip = !(ex & WS_EX_APPWINDOW) && ((ex & WS_EX_TOOLWINDOW) || I.Owner);
  if (skip != x.StateSkip) {
    SetNetState(x, FAtoms.NetStateSkipTaskbar, skip);
    SetNetState(x, FAtoms.NetStateSkipPager, skip);
    x.StateSkip = skip;
  }
  if (I.TopMost != x.StateAbove) {
    SetNetState(x, FAtoms.NetStateAbove, I.TopMost);
    x.StateAbove = I.TopMost;
  }

  bool minimized = style & WS_MINIMIZE;
  if (!minimized && !I.Bounds.IsEmpty()) {
    TRect b = I.Bounds;
    if (b != x.XRect) {
      x.ConfigureSerial = NextRequest(FDpy);
      x.Asked.push_back({b, Now()});
      if (x.Asked.size() > 64) x.Asked.pop_front();
      XMoveResizeWindow(FDpy, x.Win, b.Left, b.Top, unsigned(b.Width()), unsigned(b.Height()));
      x.XRect = b;
    }
  }
  // The image follows the core's size; a new size needs all pixels.
  if (x.Img && (x.Img->width != std::max(1, I.Bounds.Width()) || x.Img->height != std::max(1, I.Bounds.Height())) &&
      !minimized)
    x.Composed = false;

  bool clickThrough = I.Layered && (ex & WS_EX_TRANSPARENT);
  std::vector<TRect> rgn = I.Region ? I.Region->Rects() : std::vector<TRect>();
  bool shapes = fresh || x.HasRegion != (I.Region != nullptr) || x.RegionRects != rgn || x.Layered != I.Layered ||
                x.ClickThrough != clickThrough;
  if (x.Layered != I.Layered) x.Composed = false;
  x.HasRegion = I.Region != nullptr;
  x.RegionRects = std::move(rgn);
  x.Layered = I.Layered;
  x.ClickThrough = clickThrough;
  if (!x.Composed && (style & WS_VISIBLE) && !minimized) ComposeAll(x);
  if (shapes) ApplyShapes(x);
  UpdateTitle(x);

  bool want = (style & WS_VISIBLE) && !minimized && !I.Bounds.IsEmpty();
  // (Not for a window the window manager already holds as an icon: a later
  // change of a minimised window - its alpha, its region - must not map it
  // again, which would read as the window manager restoring it.)
  bool iconOnly =
      !want && !x.WantMapped && !x.Iconified && minimized && (style & WS_VISIBLE) && FWmRunning && !x.Override;
  if (want && !x.WantMapped) {
    if (!x.Composed) ComposeAll(x);
    if (x.IconOnly) SetInitialState(x, NormalState);
    x.Iconified = x.IconOnly = false;
    XMapWindow(FDpy, x.Win);
  } else if (iconOnly && !x.IconOnly) {
    // The window manager shows it as an icon (on its taskbar) from which it
    // can be restored.
    SetInitialState(x, IconicState);
    x.IconOnly = x.Iconified = true;
    XMapWindow(FDpy, x.Win);
  } else if (!want && !iconOnly && x.IconOnly) {
    // Restored, but with nothing to show (the application window): the
    // icon goes.
    x.IconOnly = x.Iconified = false;
    XWithdrawWindow(FDpy, x.Win, FScreen);
    SetInitialState(x, NormalState);
  } else if (!want && x.WantMapped) {
    if (minimized && (style & WS_VISIBLE) && FWmRunning && !x.Override) {
      x.Iconified = true;
      XIconifyWindow(FDpy, x.Win, FScreen);
    } else if (x.Override || !FWmRunning) {
      XUnmapWindow(FDpy, x.Win);
    } else {
      XWithdrawWindow(FDpy, x.Win, FScreen);
    }
  }
  x.WantMapped = want;
}

void TX11Backend::CreateXWindow(TXWin& X, const TTopLevelInfo& I) {
  wincore::TWnd* w = wincore::Find(I.Handle);
  XSetWindowAttributes a{};
  unsigned long mask = CWEventMask | CWOverrideRedirect | CWBitGravity;
  a.event_mask = kEventMask;
  a.override_redirect = X.Override ? True : False;
  a.bit_gravity = NorthWestGravity;
  Visual* visual = FVisual;
  int depth = FDepth;
  if (X.Argb) {
    visual = FArgbVisual;
    depth = 32;
    a.colormap = FArgbColormap;
    a.border_pixel = 0;
    a.background_pixel = 0;
    mask |= CWColormap | CWBorderPixel | CWBackPixel;
  } else {
    a.background_pixmap = 0;  // None: no flash of a background colour
    mask |= CWBackPixmap;
  }
  TRect b = (w && (w->Style & WS_MINIMIZE)) ? w->NormalRect : I.Bounds;
  int wd = std::max(1, b.Width()), ht = std::max(1, b.Height());
  X.Win = XCreateWindow(FDpy, FRoot, b.Left, b.Top, unsigned(wd), unsigned(ht), 0, depth, InputOutput, visual, mask,
                        &a);
  X.XRect = TRect(b.Left, b.Top, b.Left + wd, b.Top + ht);
  X.ConfigureSerial = NextRequest(FDpy);
  FByX[X.Win] = &X;
  X.Gc = XCreateGC(FDpy, X.Win, 0, nullptr);
  X.Mapped = X.WantMapped = X.Iconified = X.IconOnly = false;
  X.Composed = false;
  X.StateAbove = X.StateSkip = false;
  X.TitleSet = false;
  X.MaskShaped = false;

  // No decorations: the skin draws the frame.
  long motif[5] = {2 /* decorations */, 0, 0, 0, 0};
  XChangeProperty(FDpy, X.Win, FAtoms.MotifHints, FAtoms.MotifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  Atom protocols[2] = {FAtoms.WmDelete, FAtoms.NetPing};
  XSetWMProtocols(FDpy, X.Win, protocols, 2);
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = (w && (w->ExStyle & WS_EX_NOACTIVATE)) ? False : True;
  hints->initial_state = NormalState;
  XSetWMHints(FDpy, X.Win, hints);
  XFree(hints);
  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition | USSize | PPosition | PSize;
  size->x = b.Left;
  size->y = b.Top;
  size->width = wd;
  size->height = ht;
  XSetWMNormalHints(FDpy, X.Win, size);
  XFree(size);
  XClassHint* cls = XAllocClassHint();
  const char* prog = program_invocation_short_name;
  cls->res_name = const_cast<char*>(prog && *prog ? prog : "yxskin");
  cls->res_class = const_cast<char*>("YxSkin");
  XSetClassHint(FDpy, X.Win, cls);
  XFree(cls);
  long pid = long(getpid());
  XChangeProperty(FDpy, X.Win, FAtoms.NetPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                  1);
  Atom type = X.Override ? FAtoms.NetTypePopupMenu : I.Owner ? FAtoms.NetTypeDialog : FAtoms.NetTypeNormal;
  XChangeProperty(FDpy, X.Win, FAtoms.NetType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type),
                  1);
  XDefineCursor(FDpy, X.Win, XCursorFor(FCursorId));
  ApplyIcon(X);

  if (FIm) {
    X.Ic = XCreateIC(FIm, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, X.Win, XNFocusWindow,
                     X.Win, nullptr);
    if (X.Ic) {
      unsigned long filter = 0;
      if (!XGetICValues(X.Ic, XNFilterEvents, &filter, nullptr) && filter)
        XSelectInput(FDpy, X.Win, kEventMask | long(filter));
    }
  }
}

void TX11Backend::DestroyXWindow(TXWin& X) {
  if (!X.Win) return;
  if (FGrab == X.Handle) {
    XUngrabPointer(FDpy, CurrentTime);
    FGrab = 0;
  }
  FreeImage(X);
  if (X.Ic) XDestroyIC(X.Ic);
  X.Ic = nullptr;
  if (X.Gc) XFreeGC(FDpy, X.Gc);
  X.Gc = nullptr;
  FByX.erase(X.Win);
  XDestroyWindow(FDpy, X.Win);
  X.Win = 0;
  X.Mapped = X.WantMapped = X.IconOnly = false;
  X.Composed = false;
}

void TX11Backend::WindowDestroyed(HWND H) {
  auto it = FWins.find(H);
  if (it == FWins.end()) return;
  if (!FDead) DestroyXWindow(*it->second);
  if (FCaretTop == H) FCaretTop = 0;
  if (FSyncedActive == H) FSyncedActive = 0;
  if (FFocusLater == H) FFocusLater = 0;
  FWins.erase(it);
}

void TX11Backend::SetNetState(TXWin& X, Atom State, bool On) {
  if (X.Mapped && FWmRunning && !X.Override) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = X.Win;
    e.xclient.message_type = FAtoms.NetState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = On ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = long(State);
    e.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    return;
  }
  // Not managed yet: the window manager reads the property when it maps it.
  Atom type;
  std::string data;
  std::vector<Atom> states;
  if (ReadProperty(X.Win, FAtoms.NetState, type, data))
    for (size_t i = 0; i + sizeof(long) <= data.size(); i += sizeof(long)) {
      long v;
      std::memcpy(&v, data.data() + i, sizeof v);
      if (Atom(v) != State) states.push_back(Atom(v));
    }
  if (On) states.push_back(State);
  XChangeProperty(FDpy, X.Win, FAtoms.NetState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), int(states.size()));
}

void TX11Backend::SetInitialState(TXWin& X, int State) {
  XWMHints* hints = XGetWMHints(FDpy, X.Win);
  if (!hints) hints = XAllocWMHints();
  if (!hints) return;
  hints->flags |= StateHint;
  hints->initial_state = State;
  XSetWMHints(FDpy, X.Win, hints);
  XFree(hints);
}

void TX11Backend::UpdateTitle(TXWin& X) {
  wincore::TWnd* w = wincore::Find(X.Handle);
  if (!w || (X.TitleSet && w->Text == X.Title)) return;
  X.Title = w->Text;
  X.TitleSet = true;
  std::string u = Utf16ToUtf8(X.Title);
  auto* p = reinterpret_cast<const unsigned char*>(u.c_str());
  XChangeProperty(FDpy, X.Win, FAtoms.NetName, FAtoms.Utf8, 8, PropModeReplace, p, int(u.size()));
  XChangeProperty(FDpy, X.Win, XA_WM_NAME, FAtoms.Utf8, 8, PropModeReplace, p, int(u.size()));
}

void TX11Backend::ApplyIconToAll() {
  if (FDead) return;
  for (auto& w : FWins)
    if (w.second->Win) ApplyIcon(*w.second);
}

void TX11Backend::ApplyIcon(TXWin& X) {
  if (gIcon.empty())
    XDeleteProperty(FDpy, X.Win, FAtoms.NetIcon);
  else
    XChangeProperty(FDpy, X.Win, FAtoms.NetIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(gIcon.data()), int(gIcon.size()));
}

void TX11Backend::ZOrderChanged(const std::vector<HWND>& Order) {
  if (FDead) return;
  FOrder = Order;
  if (FWmRunning) {
    RestackUnderWm(true);
    return;
  }
  std::vector<Window> stack;
  for (HWND h : Order)
    if (TXWin* x = Find(h); x && x->Win && x->WantMapped) stack.push_back(x->Win);
  if (stack.size() > 1) XRestackWindows(FDpy, stack.data(), int(stack.size()));
  else if (stack.size() == 1) XRaiseWindow(FDpy, stack[0]);
}

// The child of the root that holds W: W itself, or the frame a window
// manager put it in.
Window TX11Backend::RootLevel(Window W) {
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(FDpy, W, &root, &parent, &kids, &n)) return 0;
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return W;
    W = parent;
  }
  return 0;
}

// Under a window manager the windows it manages are stacked by it; the
// pop-ups that bypass it are ours to place: each goes directly below the
// nearest window above it in the core's order (a shadow below its form's
// frame), or to the top. When the core restacked (AskManaged), the managed
// windows are looked at too, once the change is complete (Sync).
void TX11Backend::RestackUnderWm(bool AskManaged) {
  FRestackPending = false;
  if (AskManaged) FManagedRestackPending = true;
  Window above = 0;
  for (HWND h : FOrder) {
    TXWin* x = Find(h);
    if (!x || !x->Win || !x->WantMapped) continue;
    if (x->Override) {
      if (above) {
        XWindowChanges c{};
        c.sibling = above;
        c.stack_mode = Below;
        XConfigureWindow(FDpy, x->Win, CWSibling | CWStackMode, &c);
      } else {
        XRaiseWindow(FDpy, x->Win);
      }
      above = x->Win;
    } else if (x->Mapped) {
      if (Window r = RootLevel(x->Win)) above = r;
    }
  }
}

// The managed windows out of the core's order are asked to go below the
// one above them (_NET_RESTACK_WINDOW). Not when the change was an
// activation: the window manager raises the window it activates itself (on
// the click, or when asked to activate it), and a request of ours reaching
// it late would undo what the user did since.
void TX11Backend::RestackManaged() {
  FManagedRestackPending = false;
  std::vector<HWND> managed;
  for (HWND h : FOrder)
    if (TXWin* x = Find(h); x && x->Win && x->WantMapped && x->Mapped && !x->Override) managed.push_back(h);
  std::vector<HWND> prev = FManagedOrder;
  FManagedOrder = managed;
  if (!managed.empty() && managed.front() == GetActiveWindow()) {
    prev.erase(std::remove(prev.begin(), prev.end(), managed.front()), prev.end());
    prev.insert(prev.begin(), managed.front());
    if (prev == managed) return;
  }
  // Where the root's children are now, bottom first.
  std::unordered_map<Window, size_t> level;
  {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(FDpy, FRoot, &root, &parent, &kids, &n))
      for (unsigned i = 0; i < n; ++i) level[kids[i]] = i;
    if (kids) XFree(kids);
  }
  TXWin* aboveManaged = nullptr;
  Window aboveFrame = 0;
  for (HWND h : managed) {
    TXWin* x = Find(h);
    Window r = RootLevel(x->Win);
    if (!r) continue;
    if (aboveManaged && level.count(r) && level.count(aboveFrame) && level[r] > level[aboveFrame]) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = x->Win;
      e.xclient.message_type = FAtoms.NetRestackWindow;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 2;  // as a pager does: the stacking is asked for on purpose
      e.xclient.data.l[1] = long(aboveManaged->Win);
      e.xclient.data.l[2] = Below;
      XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    aboveManaged = x;
    aboveFrame = r;
  }
}

// Events of the root's children: the window manager mapping or restacking
// a frame moves the pop-ups that belong with it.
void TX11Backend::HandleRootChildEvent(const XEvent& E) {
  if (!FWmRunning) return;
  Window w = E.type == ConfigureNotify ? E.xconfigure.window : E.type == MapNotify ? E.xmap.window : 0;
  if (!w) return;
  // Our own pop-ups moving are our doing.
  if (TXWin* x = FindX(w); x && x->Override) return;
  // Only pop-ups of ours that are shown need placing.
  for (auto& k : FWins)
    if (k.second->Override && k.second->WantMapped) {
      FRestackPending = true;
      return;
    }
}

// --- Pixels --------------------------------------------------------------------------------

bool TX11Backend::EnsureImage(TXWin& X) {
  TRect r;
  if (!GetWindowRect(X.Handle, &r)) return false;
  int w = std::max(1, r.Width()), h = std::max(1, r.Height());
  if (X.Img && X.Img->width == w && X.Img->height == h) return true;
  FreeImage(X);
  Visual* visual = X.Argb ? FArgbVisual : FVisual;
  int depth = X.Argb ? 32 : FDepth;
  if (FHaveShm) {
    XImage* img = XShmCreateImage(FDpy, visual, unsigned(depth), ZPixmap, nullptr, &X.Shm, unsigned(w), unsigned(h));
    if (img && img->bits_per_pixel == 32) {
      X.Shm.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
      if (X.Shm.shmid >= 0) {
        X.Shm.shmaddr = img->data = static_cast<char*>(shmat(X.Shm.shmid, nullptr, 0));
        X.Shm.readOnly = False;
        if (X.Shm.shmaddr != reinterpret_cast<char*>(-1)) {
          gLastXError = 0;
          XShmAttach(FDpy, &X.Shm);
          XSync(FDpy, False);
          shmctl(X.Shm.shmid, IPC_RMID, nullptr);
          if (gLastXError == 0) {
            X.Img = img;
            X.UsesShm = true;
          } else {
            // A server that cannot reach our memory (another machine).
            shmdt(X.Shm.shmaddr);
            FHaveShm = false;
          }
        } else {
          shmctl(X.Shm.shmid, IPC_RMID, nullptr);
        }
      }
    }
    if (!X.Img && img) {
      img->data = nullptr;
      XDestroyImage(img);
    }
  }
  if (!X.Img) {
    char* data = static_cast<char*>(std::calloc(size_t(w) * size_t(h), 4));
    if (!data) return false;
    X.Img = XCreateImage(FDpy, visual, unsigned(depth), ZPixmap, 0, data, unsigned(w), unsigned(h), 32, w * 4);
    if (!X.Img) {
      std::free(data);
      return false;
    }
    X.Img->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    X.UsesShm = false;
    if (X.Img->bits_per_pixel != 32) {
      XDestroyImage(X.Img);
      X.Img = nullptr;
      return false;
    }
  }
  X.Mask.assign(size_t(w) * size_t(h), 0);
  X.Composed = false;
  return true;
}

void TX11Backend::FreeImage(TXWin& X) {
  if (!X.Img) return;
  if (X.UsesShm) {
    XShmDetach(FDpy, &X.Shm);
    XSync(FDpy, False);
    FShmBusy = false;
    shmdt(X.Shm.shmaddr);
    X.Img->data = nullptr;
  }
  XDestroyImage(X.Img);
  X.Img = nullptr;
  X.UsesShm = false;
}

void TX11Backend::ComposeAll(TXWin& X) {
  if (!EnsureImage(X)) return;
  X.Composed = true;
  ComposeRect(X, TRect(0, 0, X.Img->width, X.Img->height));
}

void TX11Backend::ComposeRect(TXWin& X, TRect R) {
  if (!X.Img) return;
  TRect all(0, 0, X.Img->width, X.Img->height);
  if (!IntersectRect(R, R, all)) return;
  TRect wr;
  if (!GetWindowRect(X.Handle, &wr)) return;
  // The server may still be reading the shared pixels of an earlier put.
  if (FShmBusy) {
    XSync(FDpy, False);
    FShmBusy = false;
  }
  int w = R.Width(), h = R.Height();
  TPoint origin(wr.Left + R.Left, wr.Top + R.Top);
  bool maskChanged = false;
  if (!X.Layered) {
    TBitmap32 a(w, h);
    a.Clear(0xFF000000u);
    ComposeWindowPixels(X.Handle, a, origin);
    for (int y = 0; y < h; ++y) {
      auto* dst = reinterpret_cast<uint32_t*>(X.Img->data + size_t(R.Top + y) * size_t(X.Img->bytes_per_line)) + R.Left;
      const TColor32* src = a.ScanLine(y);
      for (int i = 0; i < w; ++i) dst[i] = Pack(src[i] | 0xFF000000u);
    }
  } else {
    // Composed once over transparent black and once over transparent
    // white: pixels left untouched are not shown; where both are drawn the
    // difference is what shows through, which gives the alpha, and the
    // picture over black is the premultiplied colour.
    TBitmap32 a(w, h), b(w, h);
    a.Clear(0x00000000u);
    b.Clear(0x00FFFFFFu);
    ComposeWindowPixels(X.Handle, a, origin);
    ComposeWindowPixels(X.Handle, b, origin);
    for (int y = 0; y < h; ++y) {
      auto* dst = reinterpret_cast<uint32_t*>(X.Img->data + size_t(R.Top + y) * size_t(X.Img->bytes_per_line)) + R.Left;
      uint8_t* mask = X.Mask.data() + size_t(R.Top + y) * size_t(X.Img->width) + R.Left;
      const TColor32* pa = a.ScanLine(y);
      const TColor32* pb = b.ScanLine(y);
      for (int i = 0; i < w; ++i) {
        uint32_t ca = pa[i], cb = pb[i];
        uint32_t out = 0;
        uint8_t shown = 0;
        if (ca >> 24) {
          int dr = int((cb >> 16) & 0xFF) - int((ca >> 16) & 0xFF);
          int dg = int((cb >> 8) & 0xFF) - int((ca >> 8) & 0xFF);
          int db = int(cb & 0xFF) - int(ca & 0xFF);
          int alpha = std::clamp(255 - (dr + dg + db + 1) / 3, 0, 255);
          if (alpha > 0) {
            shown = 1;
            if (X.Argb) {
              auto cl = [&](uint32_t c) { return std::min<uint32_t>(c, uint32_t(alpha)); };
              out = (uint32_t(alpha) << 24) | (cl((ca >> 16) & 0xFF) << 16) | (cl((ca >> 8) & 0xFF) << 8) |
                    cl(ca & 0xFF);
            } else {
              out = 0xFF000000u | (ca & 0xFFFFFFu);
            }
          }
        }
        dst[i] = Pack(out);
        if (mask[i] != shown) {
          mask[i] = shown;
          maskChanged = true;
        }
      }
    }
  }
  // The caret is drawn inverted over the window's pixels.
  if (FCaretTop == X.Handle) {
    TRect c;
    if (IntersectRect(c, FCaretRect, R))
      for (int y = c.Top; y < c.Bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(X.Img->data + size_t(y) * size_t(X.Img->bytes_per_line));
        for (int x = c.Left; x < c.Right; ++x) row[x] ^= 0x00FFFFFFu;
      }
  }
  if (maskChanged) {
    RebuildMaskRects(X);
    ApplyShapes(X);
  }
  PutRect(X, R);
}

void TX11Backend::PutRect(TXWin& X, const TRect& R) {
  if (!X.Img || !X.Win || R.IsEmpty()) return;
  if (X.UsesShm) {
    XShmPutImage(FDpy, X.Win, X.Gc, X.Img, R.Left, R.Top, R.Left, R.Top, unsigned(R.Width()), unsigned(R.Height()),
                 False);
    FShmBusy = true;
  } else {
    XPutImage(FDpy, X.Win, X.Gc, X.Img, R.Left, R.Top, R.Left, R.Top, unsigned(R.Width()), unsigned(R.Height()));
  }
}

void TX11Backend::RebuildMaskRects(TXWin& X) {
  X.MaskRects.clear();
  if (!X.Img) return;
  int w = X.Img->width, h = X.Img->height;
  // Runs of each row; a row with the same runs as the one above extends
  // its rectangles.
  std::vector<std::pair<int, int>> prev, cur;
  std::vector<size_t> prevIdx;
  for (int y = 0; y < h; ++y) {
    cur.clear();
    const uint8_t* m = X.Mask.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w;) {
      if (!m[x]) {
        ++x;
        continue;
      }
      int s = x;
      while (x < w && m[x]) ++x;
      cur.emplace_back(s, x);
    }
    if (y > 0 && cur == prev && !cur.empty()) {
      for (size_t i : prevIdx) X.MaskRects[i].height = static_cast<unsigned short>(X.MaskRects[i].height + 1);
      continue;
    }
    prevIdx.clear();
    for (auto& r : cur) {
      prevIdx.push_back(X.MaskRects.size());
      X.MaskRects.push_back(XRectangle{short(r.first), short(y), static_cast<unsigned short>(r.second - r.first), 1});
    }
    prev = cur;
  }
}

void TX11Backend::ApplyShapes(TXWin& X) {
  if (!FHaveShape || !X.Win) return;
  auto toX = [](const std::vector<TRect>& In) {
    std::vector<XRectangle> out;
    out.reserve(In.size());
    for (const TRect& r : In) {
      TRect c = r;
      c.Left = std::clamp(c.Left, -32768, 32767);
      c.Top = std::clamp(c.Top, -32768, 32767);
      c.Right = std::clamp(c.Right, c.Left, c.Left + 65535);
      c.Bottom = std::clamp(c.Bottom, c.Top, c.Top + 65535);
      out.push_back(XRectangle{short(c.Left), short(c.Top), static_cast<unsigned short>(c.Width()),
                               static_cast<unsigned short>(c.Height())});
    }
    return out;
  };
  auto set = [&](int Kind, const std::vector<XRectangle>* Rects) {
    if (!Rects)
      XShapeCombineMask(FDpy, X.Win, Kind, 0, 0, 0, ShapeSet);
    else
      XShapeCombineRectangles(FDpy, X.Win, Kind, 0, 0, const_cast<XRectangle*>(Rects->data()), int(Rects->size()),
                              ShapeSet, Unsorted);
  };
  std::vector<XRectangle> region = toX(X.RegionRects);
  const std::vector<XRectangle>* regionOrAll = X.HasRegion ? &region : nullptr;
  // Layered pixels already leave out what the region cuts.
  if (X.Layered && !X.Argb)
    set(ShapeBounding, &X.MaskRects);
  else
    set(ShapeBounding, regionOrAll);
  static const std::vector<XRectangle> kNothing;
  if (X.ClickThrough)
    set(ShapeInput, &kNothing);
  else if (X.Layered)
    set(ShapeInput, &X.MaskRects);
  else
    set(ShapeInput, regionOrAll);
}

void TX11Backend::Present(HWND H, const TRect& Dirty) {
  if (FDead) return;
  TXWin* x = Find(H);
  if (!x || !x->Win) return;
  TRect wr;
  if (!GetWindowRect(H, &wr) || (GetWindowLongPtr(H, GWL_STYLE) & WS_MINIMIZE)) return;
  if (!x->Composed || !x->Img || x->Img->width != std::max(1, wr.Width()) ||
      x->Img->height != std::max(1, wr.Height()))
    ComposeAll(*x);
  else
    ComposeRect(*x, Dirty);
}

// --- Cursor, capture, outline ----------------------------------------------------------------

Cursor TX11Backend::XCursorFor(uintptr_t Id) {
  unsigned shape = x11::CursorFontShape(Id);
  auto it = FCursors.find(shape);
  if (it != FCursors.end()) return it->second;
  Cursor c = XCreateFontCursor(FDpy, shape);
  FCursors[shape] = c;
  return c;
}

void TX11Backend::CursorChanged(uintptr_t Id) {
  if (FDead || Id == FCursorId) return;
  FCursorId = Id;
  Cursor c = XCursorFor(Id);
  for (auto& w : FWins)
    if (w.second->Win) XDefineCursor(FDpy, w.second->Win, c);
  if (FGrab) XChangeActivePointerGrab(FDpy, ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                                EnterWindowMask | LeaveWindowMask,
                                      c, CurrentTime);
}

void TX11Backend::CursorMoved(TPoint Pt) {
  if (FDead) return;
  XWarpPointer(FDpy, 0, FRoot, 0, 0, 0, 0, Pt.X, Pt.Y);
}

void TX11Backend::CaptureChanged(HWND H) {
  if (FDead) return;
  if (!H) {
    if (FGrab) XUngrabPointer(FDpy, CurrentTime);
    FGrab = 0;
    return;
  }
  HWND top = GetAncestor(H, GA_ROOT);
  TXWin* x = Find(top ? top : H);
  if (!x || !x->Win || !x->Mapped) return;
  // Owner events: our other windows still see the pointer as usual; the
  // rest of the screen reports to the captured window.
  int r = XGrabPointer(FDpy, x->Win, True,
                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                       GrabModeAsync, GrabModeAsync, 0, XCursorFor(FCursorId), CurrentTime);
  FGrab = r == GrabSuccess ? top : 0;
}

void TX11Backend::DragOutlineChanged(const TRect& R) {
  if (FDead) return;
  // An inverted frame drawn on the root over every window; drawing it again
  // removes it.
  auto frame = [&](const TRect& O) {
    if (O.IsEmpty()) return;
    const int t = 2;
    XRectangle r[4] = {
        {short(O.Left), short(O.Top), static_cast<unsigned short>(O.Width()), t},
        {short(O.Left), short(O.Bottom - t), static_cast<unsigned short>(O.Width()), t},
        {short(O.Left), short(O.Top + t), t, static_cast<unsigned short>(std::max(0, O.Height() - 2 * t))},
        {short(O.Right - t), short(O.Top + t), t, static_cast<unsigned short>(std::max(0, O.Height() - 2 * t))},
    };
    XFillRectangles(FDpy, FRoot, FOutlineGc, r, 4);
  };
  frame(FOutline);
  FOutline = R;
  frame(FOutline);
  XFlush(FDpy);
}

// --- Waiting and events ------------------------------------------------------------------------

void TX11Backend::Wake() {
  if (FWakeFd < 0) return;
  uint64_t one = 1;
  ssize_t n = write(FWakeFd, &one, sizeof one);
  (void)n;
}

bool TX11Backend::LostWait() {
  if (!FQuitSent) {
    FQuitSent = true;
    std::fprintf(stderr, "yx: the X server connection was lost; the application ends\n");
    PostQuitMessage(0);
    return true;
  }
  return false;
}

bool TX11Backend::Wait(uint64_t DeadlineMs) {
  if (FDead) return LostWait();
  FActivity = false;
  bool any = ProcessEvents();
  if (FDead) return LostWait();
  Sync();
  if (FDead) return LostWait();
  if (any || FActivity) return true;
  uint64_t now = Now();
  if (DeadlineMs != UINT64_MAX && DeadlineMs <= now) return true;
  // A loss of focus is acted on after a moment; a focus change waiting for
  // queued input, as soon as that is through.
  if (FFocusLostAt) DeadlineMs = std::min(DeadlineMs, FFocusLostAt + kFocusLossDelay);
  if (FFocusLater) DeadlineMs = std::min(DeadlineMs, now + 5);
  // The caret blinks while we sleep.
  if (FCaretTop || (wincore::Core().Caret.Exists && wincore::Core().Caret.HideCount == 0)) {
    UINT blink = GetCaretBlinkTime();
    if (blink && blink != UINT(-1)) {
      uint64_t next = FCaretSeen + blink;
      if (next <= now + 5) next = now + 20;
      DeadlineMs = std::min(DeadlineMs, next);
    }
  }
  int timeout = -1;
  if (DeadlineMs != UINT64_MAX) timeout = int(std::min<uint64_t>(DeadlineMs - now, 1u << 30));
  // What Xlib already read sits in its queue, where poll cannot see it.
  if (XEventsQueued(FDpy, QueuedAfterFlush) > 0) {
    ProcessEvents();
    return FDead ? LostWait() : true;
  }
  if (FDead) return LostWait();
  pollfd fds[2] = {{ConnectionNumber(FDpy), POLLIN, 0}, {FWakeFd, POLLIN, 0}};
  int r = poll(fds, 2, timeout);
  if (r > 0 && (fds[1].revents & POLLIN)) {
    uint64_t v;
    ssize_t n = read(FWakeFd, &v, sizeof v);
    (void)n;
  }
  if (r > 0 && fds[0].revents) ProcessEvents();
  return FDead ? LostWait() : true;
}

bool TX11Backend::ProcessEvents() {
  bool any = false;
  while (!FDead && XPending(FDpy) > 0) {
    XEvent e;
    XNextEvent(FDpy, &e);
    any = true;
    if (XFilterEvent(&e, 0)) continue;
    Handle(e);
  }
  if (FDead) return any;
  if (FFocusEvent) {
    FFocusEvent = false;
    HWND target = FFocusTarget;
    if (target) {
      FFocusLostAt = 0;
      FSyncedActive = target;
      // Clicks read before the focus change (the window manager focuses a
      // window on the press it then passes on) activate windows when their
      // turn comes; the focus change must not overtake them, or the last
      // click's window would not end up active.
      if (!FFocusOvertaken) FFocusLater = target;
      FActivity = true;
    } else if (!FFocusLostAt) {
      // A window manager moving the focus from one of our windows to
      // another may pass it through its own windows: the focus coming
      // to ours follows in a moment, and the application should not see
      // itself deactivated and activated again in between.
      FFocusLostAt = Now();
    }
  }
  if (FFocusLater && wincore::Core().Raw.empty() && wincore::Core().Cooked.empty()) {
    HWND target = FFocusLater;
    FFocusLater = 0;
    if (target != GetActiveWindow() && wincore::Find(target)) FeedActivation(target);
  }
  if (FFocusLostAt && Now() >= FFocusLostAt + kFocusLossDelay) {
    FFocusLater = 0;
    FFocusLostAt = 0;
    FSyncedActive = 0;
    if (GetActiveWindow()) FeedActivation(0);
    FActivity = true;
  }
  return any;
}

void TX11Backend::Handle(XEvent& E) {
  if (E.xany.window == FRoot && (E.type == ConfigureNotify || E.type == MapNotify)) {
    HandleRootChildEvent(E);
    return;
  }
  TXWin* x = FindX(E.xany.window);
  switch (E.type) {
    case Expose: HandleExpose(E.xexpose, x); break;
    case ConfigureNotify:
      if (x && E.xconfigure.window == x->Win) HandleConfigure(E.xconfigure, *x);
      break;
    case MapNotify:
      if (x && E.xmap.window == x->Win) HandleMap(*x);
      break;
    case UnmapNotify:
      if (x && E.xunmap.window == x->Win) HandleUnmap(*x);
      break;
    case MotionNotify: HandleMotion(E); break;
    case EnterNotify:
    case LeaveNotify: HandleCrossing(E.xcrossing); break;
    case ButtonPress:
    case ButtonRelease: HandleButton(E.xbutton); break;
    case KeyPress:
    case KeyRelease:
      NoteTime(E.xkey.time);
      HandleKey(E.xkey, x);
      break;
    case FocusIn:
    case FocusOut: HandleFocus(E.xfocus, x); break;
    case ClientMessage:
      if (x && E.xclient.message_type == FAtoms.WmProtocols) HandleWmProtocol(E, *x);
      break;
    case PropertyNotify: HandleProperty(E.xproperty); break;
    case SelectionRequest: HandleSelectionRequest(E.xselectionrequest); break;
    case SelectionClear:
      if (E.xselectionclear.window == FClipWin && E.xselectionclear.selection == FAtoms.Clipboard)
        ClearCoreClipboard();
      break;
    case MappingNotify: XRefreshKeyboardMapping(&E.xmapping); break;
    default: HandleExtensionEvent(E); break;
  }
}

void TX11Backend::HandleExpose(const XExposeEvent& E, TXWin* X) {
  if (X && X->Img && X->Composed)
    PutRect(*X, TRect(E.x, E.y, E.x + E.width, E.y + E.height));
  else if (X && E.count == 0 && !(GetWindowLongPtr(X->Handle, GWL_STYLE) & WS_MINIMIZE))
    ComposeAll(*X);
}

void TX11Backend::HandleMap(TXWin& X) {
  X.Mapped = true;
  if (X.Iconified && IsIconic(X.Handle)) {
    // The window manager restored it (from a taskbar).
    X.Iconified = false;
    PostMessage(X.Handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    FActivity = true;
  }
  if (FGrab == X.Handle) CaptureChanged(GetCapture());
}

void TX11Backend::HandleUnmap(TXWin& X) {
  X.Mapped = false;
  if (!X.WantMapped || X.Override || !FWmRunning) return;
  // Not our doing: the window manager minimised it.
  Atom type;
  std::string data;
  long state = 0;
  if (ReadProperty(X.Win, FAtoms.WmState, type, data) && data.size() >= sizeof(long))
    std::memcpy(&state, data.data(), sizeof state);
  if (state == IconicState) {
    X.Iconified = true;
    PostMessage(X.Handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    FActivity = true;
  }
}

void TX11Backend::HandleMotion(XEvent& E) {
  NoteTime(E.xmotion.time);
  // Only the newest of a run of motions matters (a run: nothing else
  // between them, so that presses and releases keep their places).
  while (XEventsQueued(FDpy, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(FDpy, &next);
    if (next.type != MotionNotify || next.xmotion.window != E.xmotion.window) break;
    XNextEvent(FDpy, &E);
  }
  FeedMouseMove(TPoint(E.xmotion.x_root, E.xmotion.y_root));
  FActivity = true;
}

void TX11Backend::HandleCrossing(const XCrossingEvent& E) {
  NoteTime(E.time);
  if (E.mode == NotifyNormal && E.detail != NotifyInferior) {
    FeedMouseMove(TPoint(E.x_root, E.y_root));
    FActivity = true;
  }
}

void TX11Backend::HandleButton(const XButtonEvent& E) {
  NoteTime(E.time);
  bool down = E.type == ButtonPress;
  // A press after a focus change: the window it activates is the newer word
  // (the window manager follows the same press).
  if (down && (FFocusEvent || FFocusLater)) {
    FFocusOvertaken = true;
    FFocusLater = 0;
  }
  TPoint pt(E.x_root, E.y_root);
  FActivity = true;
  // Buttons 4 to 7 are wheel turns (vertical, then horizontal): only the
  // press counts.
  switch (E.button) {
    case Button1: FeedMouseButton(TPointerButton::Left, down, pt); break;
    case Button2: FeedMouseButton(TPointerButton::Middle, down, pt); break;
    case Button3: FeedMouseButton(TPointerButton::Right, down, pt); break;
    case Button4:
      if (down) FeedMouseWheel(WHEEL_DELTA, false, pt);
      break;
    case Button5:
      if (down) FeedMouseWheel(-WHEEL_DELTA, false, pt);
      break;
    case 6:
      if (down) FeedMouseWheel(-WHEEL_DELTA, true, pt);
      break;
    case 7:
      if (down) FeedMouseWheel(WHEEL_DELTA, true, pt);
      break;
    case 8: FeedMouseButton(TPointerButton::X1, down, pt); break;
    case 9: FeedMouseButton(TPointerButton::X2, down, pt); break;
    default: break;
  }
}

void TX11Backend::HandleFocus(const XFocusChangeEvent& F, TXWin* X) {
  if (!X || F.mode == NotifyGrab || F.mode == NotifyUngrab) return;
  if (F.detail == NotifyPointer || F.detail == NotifyPointerRoot || F.detail == NotifyDetailNone ||
      F.detail == NotifyInferior)
    return;
  // Acted on once the events at hand are read (ProcessEvents), so that a
  // focus moving between two of our windows does not deactivate in between.
  FFocusEvent = true;
  FFocusOvertaken = false;
  if (F.type == FocusIn) {
    FFocusTarget = X->Handle;
    if (X->Ic) XSetICFocus(X->Ic);
  } else {
    if (FFocusTarget == X->Handle) FFocusTarget = 0;
    if (X->Ic) XUnsetICFocus(X->Ic);
    ReleasePressedKeys();
  }
}

void TX11Backend::HandleWmProtocol(const XEvent& E, TXWin& X) {
  Atom p = Atom(E.xclient.data.l[0]);
  if (p == FAtoms.WmDelete) {
    PostMessage(X.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    FActivity = true;
  } else if (p == FAtoms.NetPing) {
    XEvent r = E;
    r.xclient.window = FRoot;
    XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &r);
  }
}

void TX11Backend::HandleProperty(const XPropertyEvent& E) {
  NoteTime(E.time);
  if (E.window == FRoot) {
    if (E.atom == FAtoms.NetWorkarea) {
      FeedDisplayChange();
      FActivity = true;
    } else if (E.atom == FAtoms.NetSupportingWmCheck) {
      UpdateWmRunning();
    }
  } else if (E.state == PropertyDelete) {
    HandleIncrProgress(E);
  }
}

// XFixes (new owners of the clipboard and of the compositor selection) and
// RandR (monitors) have event numbers of their own.
void TX11Backend::HandleExtensionEvent(XEvent& E) {
  if (FHaveFixes && E.type == FFixesEvent + XFixesSelectionNotify) {
    auto& s = reinterpret_cast<XFixesSelectionNotifyEvent&>(E);
    if (s.selection == FAtoms.NetCm)
      UpdateCompositor();
    else if (s.selection == FAtoms.Clipboard && s.owner != FClipWin)
      ClearCoreClipboard();
  } else if (FHaveRandr && E.type == FRandrEvent + RRScreenChangeNotify) {
    XRRUpdateConfiguration(&E);
    FeedDisplayChange();
    FActivity = true;
  }
}

void TX11Backend::HandleConfigure(const XConfigureEvent& E, TXWin& X) {
  // Our own requests come back; only the window manager's word counts, and
  // only when it is newer than what we last asked for.
  if (X.Override || E.serial < X.ConfigureSerial) return;
  int rx = E.x, ry = E.y;
  if (!E.send_event) {
    Window child;
    if (!XTranslateCoordinates(FDpy, X.Win, FRoot, 0, 0, &rx, &ry, &child)) return;
  }
  TRect nr(rx, ry, rx + E.width, ry + E.height);
  // A window manager answers our requests one by one, possibly after we
  // asked again: an answer that is what we asked for is ours (it and the
  // requests before it are done); an unanswered request older than a
  // second is not waited for any more.
  uint64_t now = Now();
  while (!X.Asked.empty() && now - X.Asked.front().Time > 1000) X.Asked.pop_front();
  for (size_t i = 0; i < X.Asked.size(); ++i)
    if (X.Asked[i].R == nr) {
      X.Asked.erase(X.Asked.begin(), X.Asked.begin() + ptrdiff_t(i) + 1);
      return;
    }
  // Something else: the window manager's own placement (of the oldest
  // request, or of its own accord).
  if (!X.Asked.empty()) X.Asked.pop_front();
  if (nr == X.XRect) return;
  X.XRect = nr;
  wincore::TWnd* w = wincore::Find(X.Handle);
  if (!w || !(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return;
  if (w->Rect == nr) return;
  SetWindowPos(X.Handle, 0, nr.Left, nr.Top, nr.Width(), nr.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  FActivity = true;
}

void TX11Backend::HandleKey(XKeyEvent& E, TXWin* X) {
  FActivity = true;
  unsigned code = E.keycode;
  if (E.type == KeyRelease) {
    auto it = FPressed.find(code);
    if (it == FPressed.end()) return;
    FeedKey(it->second.Vk, false, it->second.Ch);
    FPressed.erase(it);
    return;
  }
  String text;
  KeySym sym = 0;
  char buf[64];
  if (X && X->Ic) {
    Status st = 0;
    std::string s;
    int n = Xutf8LookupString(X->Ic, &E, buf, sizeof buf - 1, &sym, &st);
    if (st == XBufferOverflow) {
      s.resize(size_t(n) + 1);
      n = Xutf8LookupString(X->Ic, &E, s.data(), int(s.size()) - 1, &sym, &st);
      s.resize(size_t(std::max(n, 0)));
    } else {
      s.assign(buf, size_t(std::max(n, 0)));
    }
    if (st == XLookupChars || st == XLookupBoth) text = Utf8ToUtf16(s);
    if (st != XLookupKeySym && st != XLookupBoth) sym = 0;
  } else {
    XLookupString(&E, buf, sizeof buf - 1, &sym, nullptr);
    if (char32_t c = x11::KeysymToChar(sym)) AppendUtf16(text, c);
  }
  int vk = 0;
  if (code) {
    // The key's code comes from its plain level (Shift+1 is still the '1'
    // key); keypad keys take Num Lock into account.
    int group = XkbGroupForCoreState(E.state);
    KeySym plain = XkbKeycodeToKeysym(FDpy, KeyCode(code), group, 0);
    if (!plain) plain = XkbKeycodeToKeysym(FDpy, KeyCode(code), 0, 0);
    vk = x11::VkFromKeysym(x11::IsKeypadKeysym(plain) && sym ? sym : plain);
    if (!vk && sym) vk = x11::VkFromKeysym(sym);
  }
  bool shift = E.state & ShiftMask, caps = E.state & LockMask, ctrl = E.state & ControlMask, alt = E.state & Mod1Mask;
  switch (x11::RouteKeyPress(vk, text, shift, caps, ctrl, alt)) {
    case x11::TKeyRoute::Key:
      FeedKey(vk, true);
      if (code) FPressed[code] = TPressedKey{vk, 0};
      break;
    case x11::TKeyRoute::Packet:
      FeedKey(VK_PACKET, true, text[0]);
      if (code) FPressed[code] = TPressedKey{VK_PACKET, text[0]};
      break;
    case x11::TKeyRoute::Text: FeedText(text); break;
    case x11::TKeyRoute::Nothing: break;
  }
}

void TX11Backend::ReleasePressedKeys() {
  for (auto& k : FPressed) FeedKey(k.second.Vk, false, k.second.Ch);
  FPressed.clear();
}

// --- Syncing at idle time ---------------------------------------------------------------------

void TX11Backend::Sync() {
  for (auto& w : FWins)
    if (w.second->Win) UpdateTitle(*w.second);
  if (FRestackPending) RestackUnderWm(false);
  if (FManagedRestackPending) RestackManaged();
  SyncFocus();
  SyncCaret();
  // INCR transfers whose requestor went quiet.
  uint64_t now = Now();
  FIncr.erase(std::remove_if(FIncr.begin(), FIncr.end(),
                             [&](const TIncrSend& t) { return now - t.LastActivity > 5000; }),
              FIncr.end());
  XFlush(FDpy);
}

void TX11Backend::SyncFocus() {
  // Input still queued may activate another window yet, and a focus change
  // read from X waits for it: tell X once things have settled.
  if (FFocusLater || !wincore::Core().Raw.empty() || !wincore::Core().Cooked.empty()) return;
  HWND active = GetActiveWindow();
  if (active == FSyncedActive || !active) return;
  TXWin* x = Find(active);
  if (!x || !x->Win || !x->Mapped) return;  // again once X has mapped it
  FSyncedActive = active;
  if (FWmRunning && !x->Override) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x->Win;
    e.xclient.message_type = FAtoms.NetActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = long(FLastTime);
    XSendEvent(FDpy, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XSetInputFocus(FDpy, x->Win, RevertToParent, CurrentTime);
  }
}

void TX11Backend::SyncCaret() {
  HWND top = 0;
  TRect r;
  if (wincore::CaretVisibleNow()) {
    wincore::TWnd* w = wincore::Find(wincore::Core().Caret.Owner);
    wincore::TWnd* t = w ? wincore::TopLevelOf(w) : nullptr;
    if (t && t->IsTopLevel()) {
      TRect s = wincore::CaretScreenRect();
      r = TRect(s.Left - t->Rect.Left, s.Top - t->Rect.Top, s.Right - t->Rect.Left, s.Bottom - t->Rect.Top);
      if (!r.IsEmpty()) top = t->Handle;
    }
  }
  if (top == FCaretTop && (!top || r == FCaretRect)) return;
  FCaretSeen = Now();
  HWND oldTop = FCaretTop;
  TRect oldRect = FCaretRect;
  FCaretTop = top;
  FCaretRect = top ? r : TRect();
  if (TXWin* o = Find(oldTop); o && o->Composed) ComposeRect(*o, oldRect);
  if (TXWin* n = Find(top); n && n->Composed) ComposeRect(*n, FCaretRect);
}

// --- Clipboard -------------------------------------------------------------------------------

void TX11Backend::ClipboardChanged() {
  if (FDead || FClipGuard) return;
  XSetSelectionOwner(FDpy, FAtoms.Clipboard, FClipWin, FLastTime);
  XFlush(FDpy);
}

void TX11Backend::ClearCoreClipboard() {
  // Another program owns the clipboard now: the core's copy (ours, or
  // foreign text it cached) is out of date.
  if (!OpenClipboard(0)) return;
  FClipGuard = true;
  EmptyClipboard();
  FClipGuard = false;
  CloseClipboard();
}

void TX11Backend::HandleSelectionRequest(const XSelectionRequestEvent& E) {
  NoteTime(E.time);
  XEvent reply{};
  XSelectionEvent& r = reply.xselection;
  r.type = SelectionNotify;
  r.display = FDpy;
  r.requestor = E.requestor;
  r.selection = E.selection;
  r.target = E.target;
  r.time = E.time;
  r.property = 0;
  Atom prop = E.property ? E.property : E.target;  // obsolete requestors name no property
  auto& a = FAtoms;
  if (E.selection == a.Clipboard && E.owner == FClipWin) {
    if (E.target == a.Targets) {
      Atom t[] = {a.Targets, a.Timestamp, a.Utf8, a.TextPlainUtf8, a.Text, XA_STRING, a.TextPlain};
      XChangeProperty(FDpy, E.requestor, prop, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(t),
                      int(sizeof t / sizeof t[0]));
      r.property = prop;
    } else if (E.target == a.Timestamp) {
      long t = long(FLastTime);
      XChangeProperty(FDpy, E.requestor, prop, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t),
                      1);
      r.property = prop;
    } else if (E.target == a.Utf8 || E.target == a.TextPlainUtf8 || E.target == a.Text || E.target == XA_STRING ||
               E.target == a.TextPlain) {
      String text;
      if (GetClipboardText(text)) {
        std::string data;
        Atom type = E.target;
        if (E.target == XA_STRING || E.target == a.TextPlain) {
          for (char16_t c : text) data.push_back(c < 256 ? char(c) : '?');
        } else {
          data = Utf16ToUtf8(text);
          if (E.target == a.Text) type = a.Utf8;
        }
        if (data.size() > FIncrChunk) {
          // Too big for one property: hand it over in pieces, each after
          // the requestor deleted the last.
          TIncrSend t;
          t.Requestor = E.requestor;
          t.Property = prop;
          t.Type = type;
          t.Data = std::move(data);
          t.LastActivity = Now();
          t.OwnWindow = FindX(E.requestor) || E.requestor == FClipWin;
          if (!t.OwnWindow) XSelectInput(FDpy, E.requestor, PropertyChangeMask);
          long size = long(t.Data.size());
          XChangeProperty(FDpy, E.requestor, prop, a.Incr, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(&size), 1);
          FIncr.push_back(std::move(t));
        } else {
          XChangeProperty(FDpy, E.requestor, prop, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        }
        r.property = prop;
      }
    }
  }
  XSendEvent(FDpy, E.requestor, False, 0, &reply);
  XFlush(FDpy);
}

void TX11Backend::HandleIncrProgress(const XPropertyEvent& E) {
  for (auto it = FIncr.begin(); it != FIncr.end(); ++it) {
    if (it->Requestor != E.window || it->Property != E.atom) continue;
    size_t n = std::min(FIncrChunk, it->Data.size() - it->Offset);
    XChangeProperty(FDpy, it->Requestor, it->Property, it->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->Data.data() + it->Offset), int(n));
    it->Offset += n;
    it->LastActivity = Now();
    if (n == 0) {
      // The empty piece ends the transfer.
      if (!it->OwnWindow) XSelectInput(FDpy, it->Requestor, NoEventMask);
      FIncr.erase(it);
    }
    XFlush(FDpy);
    return;
  }
}

namespace {
struct TSelWait {
  Window Win;
  Atom Prop;
};
Bool IsSelectionNotify(Display*, XEvent* E, XPointer Arg) {
  auto* w = reinterpret_cast<TSelWait*>(Arg);
  return E->type == SelectionNotify && E->xselection.requestor == w->Win;
}
Bool IsNewValue(Display*, XEvent* E, XPointer Arg) {
  auto* w = reinterpret_cast<TSelWait*>(Arg);
  return E->type == PropertyNotify && E->xproperty.window == w->Win && E->xproperty.atom == w->Prop &&
         E->xproperty.state == PropertyNewValue;
}
}  // namespace

bool TX11Backend::WaitForEvent(XEvent& Out, Bool (*Pred)(Display*, XEvent*, XPointer), void* Arg, int Ms) {
  uint64_t end = Now() + uint64_t(Ms);
  for (;;) {
    if (XCheckIfEvent(FDpy, &Out, Pred, reinterpret_cast<XPointer>(Arg))) return true;
    if (FDead) return false;
    uint64_t now = Now();
    if (now >= end) return false;
    pollfd p{ConnectionNumber(FDpy), POLLIN, 0};
    poll(&p, 1, int(end - now));
  }
}

bool TX11Backend::ForeignClipboardText(String& Out) {
  if (FDead) return false;
  Window owner = XGetSelectionOwner(FDpy, FAtoms.Clipboard);
  if (!owner || owner == FClipWin) return false;
  TSelWait w{FClipWin, FAtoms.Selection};
  for (Atom target : {FAtoms.Utf8, Atom(XA_STRING)}) {
    XDeleteProperty(FDpy, FClipWin, FAtoms.Selection);
    XConvertSelection(FDpy, FAtoms.Clipboard, target, FAtoms.Selection, FClipWin, FLastTime);
    XEvent e;
    if (!WaitForEvent(e, IsSelectionNotify, &w, 1000)) return false;
    if (e.xselection.property == 0) continue;  // refused: try the next form
    Atom type;
    std::string data;
    if (!ReadProperty(FClipWin, FAtoms.Selection, type, data)) return false;
    // The owner setting the property told us too; that news is old now (and
    // would pass for the first INCR piece).
    XEvent stale;
    while (XCheckIfEvent(FDpy, &stale, IsNewValue, reinterpret_cast<XPointer>(&w))) {
    }
    if (type == FAtoms.Incr) {
      // Pieces follow, each announced by a new value; an empty one ends it.
      data.clear();
      XDeleteProperty(FDpy, FClipWin, FAtoms.Selection);
      XFlush(FDpy);
      for (;;) {
        if (!WaitForEvent(e, IsNewValue, &w, 2000)) return false;
        std::string piece;
        Atom t;
        if (!ReadProperty(FClipWin, FAtoms.Selection, t, piece)) piece.clear();
        XDeleteProperty(FDpy, FClipWin, FAtoms.Selection);
        XFlush(FDpy);
        if (piece.empty()) break;
        data += piece;
      }
    } else {
      XDeleteProperty(FDpy, FClipWin, FAtoms.Selection);
    }
    if (target == XA_STRING) {
      Out.clear();
      for (unsigned char c : data) Out.push_back(char16_t(c));
    } else {
      Out = Utf8ToUtf16(data);
    }
    return true;
  }
  return false;
}

}  // namespace

// --- Public functions ------------------------------------------------------------------------

bool InstallX11Backend(const char* Display) {
  RemoveX11Backend();
  auto b = std::make_unique<TX11Backend>();
  if (!b->Open(Display)) return false;
  TX11Backend* raw = b.release();
  InstallWindowBackend(raw);
  raw->AdoptExistingWindows();
  return true;
}

void RemoveX11Backend() {
  TX11Backend* b = gX11;
  if (!b) return;
  bool installed = &WindowBackend() == b;
  // The windows go on headless (whose monitors the core reads again).
  if (installed) InstallWindowBackend(nullptr);
  delete b;
}

bool X11BackendInstalled() { return gX11 && &WindowBackend() == gX11; }
bool X11ServerLost() { return gX11 && gX11->Dead(); }
unsigned long X11WindowOf(HWND Wnd) { return gX11 ? gX11->XWindowOf(Wnd) : 0; }
void X11Sync() {
  if (gX11) gX11->SyncServer();
}
bool X11CompositorRunning() { return gX11 && gX11->Compositor(); }
void SetX11ApplicationIcon(const TBitmap32& Icon) {
  gIcon.clear();
  if (Icon.Width() > 0 && Icon.Height() > 0) {
    gIcon.push_back(static_cast<unsigned long>(Icon.Width()));
    gIcon.push_back(static_cast<unsigned long>(Icon.Height()));
    for (int y = 0; y < Icon.Height(); ++y)
      for (int x = 0; x < Icon.Width(); ++x) gIcon.push_back(Icon.Pixel(x, y));
  }
  if (gX11) gX11->ApplyIconToAll();
}

}  // namespace yx
