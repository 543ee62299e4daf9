/*
 * Test scaffolding for the X11 backend. TXvfb starts an Xvfb server whose display number comes
 * back through a pipe; SharedServer starts it once and stops it at exit. SetUpTestSuite installs
 * the backend on that server and opens the peer connection that the input and readback helpers
 * use, then SetUp skips or fails when either is missing. Test windows log selected messages into
 * one process-wide log and paint with a per-window painter or a default pattern. PumpUntil drives
 * the message loop between the test's checks, and TChildProgram runs helper programs against a
 * display.
 */
#include "tests/x11/X11TestUtil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace yx::x11test {

// --- Xvfb ------------------------------------------------------------------------------------

bool TXvfb::Start(int Width, int Height) {
  // Stopping first means a second Start never leaves an earlier server running, and clearing
  // FError makes Error() describe only this attempt.
  Stop();
  FError.clear();
  int fds[2];
  if (pipe(fds) != 0) {
    FError = "pipe failed";
    return false;
  }
  // With the default size this gives "1280x1024x24".
  std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
  // The write end is inherited across exec, and this number tells Xvfb through -displayfd which
  // descriptor to write its display number to.
  std::string fdArg = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid < 0) {
    FError = "fork failed";
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The server must not outlive a test program that crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The child drops the read end so that only the parent reads.
    close(fds[0]);
    // Server output goes to /dev/null so it does not mix with the test output.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec failed; _exit skips the atexit handlers that the fork inherited.
    _exit(127);
  }
  // With the parent's write end closed, read returns 0 if Xvfb exits without writing, which ends
  // the loop below.
  close(fds[1]);
  FPid = pid;
  // Xvfb writes the display number once it listens.
  std::string num;
  // A single 15-second deadline, recomputed on each pass, so partial reads do not extend the wait.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (num.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) break;
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    num.append(buf, size_t(n));
  }
  close(fds[0]);
  // No newline means a timeout, end of file or a poll error; Stop then ends the child.
  if (num.find('\n') == std::string::npos) {
    FError = "Xvfb did not start (is the xvfb package installed?)";
    Stop();
    return false;
  }
  // A reply of "1\n" gives ":1".
  FDisplay = ":" + num.substr(0, num.find('\n'));
  // It accepts connections now; make sure of it.
  for (int i = 0; i < 100; ++i) {
    if (::Display* d = XOpenDisplay(FDisplay.c_str())) {
      XCloseDisplay(d);
      return true;
    }
    usleep(50000);
  }
  FError = "Xvfb on " + FDisplay + " accepts no connection";
  Stop();
  return false;
}

namespace {
// Polls about 2 seconds (200 times 10 ms) for the process to exit, then SIGKILLs it and waits
// blocking, so the child is never left as a zombie.
void Reap(pid_t Pid) {
  for (int i = 0; i < 200; ++i) {
    int st;
    if (waitpid(Pid, &st, WNOHANG) == Pid) return;
    usleep(10000);
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}
}  // namespace

// FPid is reset so a second Stop or Kill does nothing.
void TXvfb::Stop() {
  if (FPid <= 0) return;
  kill(FPid, SIGTERM);
  Reap(FPid);
  FPid = -1;
}

// Same as Stop but with SIGKILL, so the server cannot tell its clients goodbye.
void TXvfb::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  Reap(FPid);
  FPid = -1;
}

TXvfb& SharedServer() {
  // The object is never deleted, so no destructor runs at exit; the handler registered below stops
  // the server instead.
  static TXvfb* s = [] {
    auto* x = new TXvfb();
    // A failed start is not checked here: callers see an empty Display() and Error() says why.
    x->Start();
    // Stopped politely at exit, so that it removes its lock and socket.
    std::atexit([] { SharedServer().Stop(); });
    return x;
  }();
  return *s;
}

// --- The test window class ----------------------------------------------------------------------

std::vector<TMsgRec>& MsgLog() {
  // One log for all windows, cleared by SetUp and TearDown so each test sees only its own
  // messages.
  static std::vector<TMsgRec> log;
  return log;
}

// Wnd 0 matches any window; matches keep the order in which they were logged.
std::vector<TMsgRec> Find(HWND Wnd, UINT Msg) {
  std::vector<TMsgRec> out;
  for (auto& m : MsgLog())
    if ((!Wnd || m.Wnd == Wnd) && m.Msg == Msg) out.push_back(m);
  return out;
}

namespace {
// Painters are keyed by handle and cleared between tests, so a handle value reused by a later
// window does not inherit a painter.
std::map<HWND, TPainter>& Painters() {
  static std::map<HWND, TPainter> p;
  return p;
}

// Listed messages are logged before default handling, so the log keeps the order of dispatch.
LRESULT TestProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  switch (Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_MOVE:
    case WM_SIZE:
    case WM_CAPTURECHANGED:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_SYSCOMMAND:
    case WM_USER:
    case WM_DISPLAYCHANGE:
    case WM_MOUSELEAVE:
    case WM_NCLBUTTONDOWN: MsgLog().push_back({Wnd, Msg, W, L}); break;
    default: break;
  }
  // WM_PAINT is handled here and returns 0 without reaching DefWindowProc.
  if (Msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Wnd, &ps);
    TRect cr;
    GetClientRect(Wnd, &cr);
    auto it = Painters().find(Wnd);
    if (it != Painters().end())
      it->second(Wnd, dc, cr);
    else
      DefaultPattern(Wnd, dc, cr);
    EndPaint(Wnd, &ps);
    return 0;
  }
  return DefWindowProc(Wnd, Msg, W, L);
}
}  // namespace

// Replaces any earlier painter; the erase flag makes the next paint start from the background.
void SetPainter(HWND Wnd, TPainter P, bool Invalidate) {
  Painters()[Wnd] = std::move(P);
  if (Invalidate) InvalidateRect(Wnd, nullptr, TRUE);
}

// The width is split into n+1 columns, bands in the first n: a 100-pixel width gives bw 16, bands
// over x 0..80 in the top half, a checkerboard of 8-pixel squares below them, and text from x 82.
// std::max keeps bw at 1 when the width is below 6.
void DefaultPattern(HWND, HDC Dc, const TRect& C) {
  const COLORREF bands[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x808080};
  int n = int(sizeof bands / sizeof bands[0]);
  int bw = std::max(1, C.Width() / (n + 1));
  for (int i = 0; i < n; ++i) {
    HBRUSH b = CreateSolidBrush(bands[i]);
    TRect r(i * bw, 0, (i + 1) * bw, C.Height() / 2);
    FillRect(Dc, &r, b);
    DeleteObject(b);
  }
  HBRUSH dark = CreateSolidBrush(0x202020), light = CreateSolidBrush(0xE0E0E0);
  for (int y = C.Height() / 2; y < C.Height(); y += 8)
    for (int x = 0; x < n * bw; x += 8) {
      TRect r(x, y, x + 8, y + 8);
      // The parity of the square's column plus row alternates the two brushes.
      FillRect(Dc, &r, ((x / 8 + y / 8) % 2) ? dark : light);
    }
  DeleteObject(dark);
  DeleteObject(light);
  SetBkMode(Dc, TRANSPARENT);
  SetTextColor(Dc, 0x000000);
  // 6 is the length of the text.
  TextOutW(Dc, n * bw + 2, 4, u"Yx 123", 6);
}

// --- Helper programs -------------------------------------------------------------------

bool TChildProgram::Start(const std::vector<std::string>& Argv, const std::string& Display) {
  Stop();
  // An empty argument list returns false without forking.
  if (Argv.empty()) return false;
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The helper gets SIGTERM if the test program dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // DISPLAY is set only in the child, so the test program's environment is unchanged.
    setenv("DISPLAY", Display.c_str(), 1);
    std::vector<char*> args;
    for (auto& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execvp searches PATH for args[0].
    execvp(args[0], args.data());
    _exit(127);
  }
  // True once forked, even if exec then fails; such a child exits with 127 and Running() turns
  // false.
  FPid = pid;
  return true;
}

// A finished child is reaped here and FPid reset, so Stop never signals a process id that may have
// been reused.
bool TChildProgram::Running() {
  if (FPid <= 0) return false;
  int st;
  if (waitpid(FPid, &st, WNOHANG) == FPid) {
    FPid = -1;
    return false;
  }
  return true;
}

void TChildProgram::Stop() {
  if (FPid <= 0) return;
  kill(FPid, SIGTERM);
  Reap(FPid);
  FPid = -1;
}

// Empty PATH entries are skipped. For "/usr/bin:/bin" it checks /usr/bin/Name, then /bin/Name,
// after which start is past the end.
bool HaveProgram(const char* Name) {
  const char* path = std::getenv("PATH");
  // With PATH unset, a fixed list is searched.
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + Name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// --- Fixture ----------------------------------------------------------------------------------------

Display* X11Test::gPeer = nullptr;

// Failures return silently; SetUp turns them into a skip or a failed assertion. The backend is
// installed once per process.
void X11Test::SetUpTestSuite() {
  TXvfb& s = SharedServer();
  if (s.Display().empty()) return;
  if (!X11BackendInstalled() && !InstallX11Backend(s.Display().c_str())) return;
  // Static, so the peer connection is opened once and shared by every suite that uses this
  // fixture.
  static Display* shared = XOpenDisplay(s.Display().c_str());
  gPeer = shared;
  RegisterTestClass();
}

void X11Test::RegisterTestClass() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASS wc;
    wc.lpfnWndProc = TestProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"YxX11Test";
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    RegisterClass(&wc);
  }
}

void X11Test::TearDownTestSuite() {}

// Tests skip rather than fail when no server could be started.
void X11Test::SetUp() {
  if (SharedServer().Display().empty()) GTEST_SKIP() << "no X server for the X11 backend: " << SharedServer().Error();
  ASSERT_TRUE(X11BackendInstalled()) << "the X11 backend did not install on " << SharedServer().Display();
  ASSERT_NE(gPeer, nullptr);
  MsgLog().clear();
  Painters().clear();
  // The pointer starts away from where the tests put windows.
  MoveTo(1270, 1010);
  // Events caused by the move are pumped and then dropped from the log.
  Pump(20);
  MsgLog().clear();
}

void X11Test::TearDown() {
  // Nothing to undo when SetUp stopped before the peer existed.
  if (!Ready()) return;
  if (GetCapture()) ReleaseCapture();
  // Windows go; the class and the backend stay for the next test.
  std::vector<HWND> tops;
  // Handles are collected first so that nothing is destroyed while enumeration runs.
  EnumWindowsFn([&](HWND h) {
    tops.push_back(h);
    return true;
  });
  for (HWND h : tops) DestroyWindow(h);
  // Lets the messages caused by destruction run before the log is cleared.
  Pump(10);
  Painters().clear();
  MsgLog().clear();
}

HWND X11Test::Make(DWORD Style, int X, int Y, int W, int H, DWORD ExStyle, HWND Owner) {
  return CreateWindowEx(ExStyle, u"YxX11Test", u"test", Style, X, Y, W, H, Owner, 0, 0, nullptr);
}

// Each pass drains the queue, flushes pending presents, then checks Pred. The wait is capped at 10
// ms so predicates that look through the peer connection are rechecked. At the deadline Pred is
// checked once more, so a condition met at the last moment counts.
bool X11Test::PumpUntil(const std::function<bool()>& Pred, int Ms) {
  uint64_t end = GetTickCount64() + uint64_t(Ms);
  for (;;) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    wincore::FlushPresents();
    if (Pred()) return true;
    uint64_t now = GetTickCount64();
    if (now >= end) return Pred();
    WindowBackend().Wait(std::min(end, now + 10));
  }
}

void X11Test::Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

// Viewability is checked through the peer, as another client sees it. The extra pump and X11Sync
// get the painted pixels onto the server, and the result is the predicate's, not affected by them.
bool X11Test::WaitShown(HWND Wnd) {
  bool ok = PumpUntil([&] {
    Window w = X11WindowOf(Wnd);
    if (!w) return false;
    XWindowAttributes a;
    return XGetWindowAttributes(gPeer, w, &a) && a.map_state == IsViewable;
  });
  Pump(30);
  X11Sync();
  return ok;
}

// On any failure Out is left empty (0 by 0). Pixels keep their low 24 bits with alpha set to 0xFF,
// matching the 24-bit screen the server was started with.
void X11Test::ReadBack(HWND Wnd, TBitmap32& Out) {
  Out.SetSize(0, 0);
  Window w = X11WindowOf(Wnd);
  XWindowAttributes a;
  if (!w || !XGetWindowAttributes(gPeer, w, &a)) return;
  XImage* img = XGetImage(gPeer, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!img) return;
  Out.SetSize(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) Out.SetPixel(x, y, TColor32(XGetPixel(img, x, y) & 0xFFFFFF) | 0xFF000000u);
  XDestroyImage(img);
}

// The bitmap has the window rectangle's size, is cleared to opaque black and composed with the
// window's top-left as origin.
void X11Test::Composed(HWND Wnd, TBitmap32& Out) {
  TRect r;
  GetWindowRect(Wnd, &r);
  Out.SetSize(r.Width(), r.Height());
  Out.Clear(0xFF000000u);
  ComposeWindowPixels(Wnd, Out, r.TopLeft());
}

void X11Test::MoveTo(int X, int Y) {
  // Screen -1 is the current screen; XSync returns only after the server has handled the event.
  XTestFakeMotionEvent(gPeer, -1, X, Y, CurrentTime);
  XSync(gPeer, False);
}

void X11Test::Button(unsigned B, bool Down) {
  XTestFakeButtonEvent(gPeer, B, Down ? True : False, CurrentTime);
  XSync(gPeer, False);
}

void X11Test::Click(int X, int Y, unsigned B) {
  MoveTo(X, Y);
  Button(B, true);
  Button(B, false);
}

// The keysym goes through the server's keymap to a key code, so what the backend sees depends on
// that mapping.
void X11Test::Key(unsigned long Keysym, bool Down) {
  KeyCode code = XKeysymToKeycode(gPeer, Keysym);
  XTestFakeKeyEvent(gPeer, code, Down ? True : False, CurrentTime);
  XSync(gPeer, False);
}

void X11Test::Tap(unsigned long Keysym) {
  Key(Keysym, true);
  Key(Keysym, false);
}

bool X11Test::Property(unsigned long Win, const char* Name, std::string& Data, unsigned long* TypeOut) {
  Data.clear();
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* p = nullptr;
  // Asks for up to 1<<24 units from offset 0; a type of 0 (None) means the property does not
  // exist.
  if (XGetWindowProperty(gPeer, Win, XInternAtom(gPeer, Name, False), 0, 1 << 24, False, AnyPropertyType, &type,
                         &format, &n, &after, &p) != Success ||
      type == 0) {
    if (p) XFree(p);
    return false;
  }
  // Xlib returns format-32 items as longs in memory, so 4 items take 32 bytes where long has 8
  // bytes.
  size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  Data.assign(reinterpret_cast<const char*>(p), n * unit);
  XFree(p);
  if (TypeOut) *TypeOut = type;
  return true;
}

std::vector<long> X11Test::Longs(unsigned long Win, const char* Name) {
  std::string d;
  std::vector<long> out;
  if (!Property(Win, Name, d)) return out;
  // Only whole longs are copied; a remainder of bytes is dropped.
  out.resize(d.size() / sizeof(long));
  std::memcpy(out.data(), d.data(), out.size() * sizeof(long));
  return out;
}

}  // namespace yx::x11test
