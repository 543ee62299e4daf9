// The X11 backend under a window manager (openbox) and a compositing
// manager (xcompmgr) on a private Xvfb: a form drawing its own frame is
// moved and sized by our own loops, maximises into the window manager's
// work area, minimises to an icon and comes back when the window manager
// restores it; its shadow follows it and stays right below it; layered
// windows switch between an ARGB visual and a shape as the compositing
// manager comes and goes, and show blended on the screen.
#include "tests/x11/X11WmDesktop.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace yx::x11test {
namespace {

constexpr int kTitle = 24, kFrame = 3, kBand = 5;
constexpr DWORD kShadowEx = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;

// Shadows that follow their forms, as a skin places them.
std::map<HWND, HWND>& Shadows() {
  static std::map<HWND, HWND> m;
  return m;
}

// A form with a frame of its own: a title band and thin borders that it
// hit-tests and paints itself, the maximised size the work area of its
// monitor.
LRESULT SkinnedProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  switch (Msg) {
    case WM_SYSCOMMAND:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_MOVE: MsgLog().push_back({Wnd, Msg, W, L}); break;
    default: break;
  }
  switch (Msg) {
    case WM_NCCALCSIZE: {
      TRect* r = W ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(L)->rgrc[0] : reinterpret_cast<TRect*>(L);
      if (GetWindowLongPtr(Wnd, GWL_STYLE) & WS_MINIMIZE) return DefWindowProc(Wnd, Msg, W, L);
      *r = TRect(r->Left + kFrame, r->Top + kTitle, std::max(r->Left + kFrame, r->Right - kFrame),
                 std::max(r->Top + kTitle, r->Bottom - kFrame));
      return 0;
    }
    case WM_NCHITTEST: {
      TRect wr;
      GetWindowRect(Wnd, &wr);
      int x = GET_X_LPARAM(L) - wr.Left, y = GET_Y_LPARAM(L) - wr.Top, w = wr.Width(), h = wr.Height();
      if (x < 0 || y < 0 || x >= w || y >= h) return HTNOWHERE;
      bool l = x < kBand, r = x >= w - kBand, t = y < kBand, b = y >= h - kBand;
      if (t && l) return HTTOPLEFT;
      if (t && r) return HTTOPRIGHT;
      if (b && l) return HTBOTTOMLEFT;
      if (b && r) return HTBOTTOMRIGHT;
      if (l) return HTLEFT;
      if (r) return HTRIGHT;
      if (t) return HTTOP;
      if (b) return HTBOTTOM;
      return y < kTitle ? HTCAPTION : HTCLIENT;
    }
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(Wnd);
      TRect wr;
      GetWindowRect(Wnd, &wr);
      TRect all(0, 0, wr.Width(), wr.Height()), title(0, 0, wr.Width(), kTitle);
      HBRUSH frame = CreateSolidBrush(0x404040), bar = CreateSolidBrush(0xC08040);
      FillRect(dc, &all, frame);
      FillRect(dc, &title, bar);
      DeleteObject(frame);
      DeleteObject(bar);
      ReleaseDC(Wnd, dc);
      return 0;
    }
    case WM_NCACTIVATE: return TRUE;
    case WM_GETMINMAXINFO: {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(L);
      MONITORINFO mi;
      GetMonitorInfo(MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST), &mi);
      mmi->ptMaxPosition = TPoint(mi.rcWork.Left - mi.rcMonitor.Left, mi.rcWork.Top - mi.rcMonitor.Top);
      mmi->ptMaxSize = TPoint(mi.rcWork.Width(), mi.rcWork.Height());
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = DefWindowProc(Wnd, Msg, W, L);
      auto it = Shadows().find(Wnd);
      if (it != Shadows().end() && IsWindowVisible(Wnd) && !IsIconic(Wnd)) {
        TRect wr;
        GetWindowRect(Wnd, &wr);
        SetWindowPos(it->second, Wnd, wr.Left - 10, wr.Top - 10, wr.Width() + 20, wr.Height() + 20, SWP_NOACTIVATE);
      }
      return r;
    }
    default: return DefWindowProc(Wnd, Msg, W, L);
  }
}

// A shadow that hands a press on it to its form: the form's size loop
// takes over from its left edge with the button still down.
LRESULT ShadowProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  if (Msg == WM_LBUTTONDOWN) {
    ReleaseCapture();
    PostMessage(GetWindow(Wnd, GW_OWNER), WM_SYSCOMMAND, SC_SIZE + WMSZ_LEFT, 0);
    return 0;
  }
  return DefWindowProc(Wnd, Msg, W, L);
}

// The desktop with two window classes of its own: forms drawing their own
// frame and shadows following them.
class X11Desktop : public X11WmDesktop {
 public:
  static void SetUpTestSuite() {
    X11WmDesktop::SetUpTestSuite();
    if (!gSkip.empty()) return;
    WNDCLASS wc;
    wc.lpfnWndProc = SkinnedProc;
    wc.hbrBackground = CreateSolidBrush(0xE0E0E0);
    wc.lpszClassName = u"YxX11Skinned";
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    RegisterClass(&wc);
    wc.lpfnWndProc = ShadowProc;
    wc.hbrBackground = CreateSolidBrush(0x202020);
    wc.lpszClassName = u"YxX11Shadow";
    RegisterClass(&wc);
  }
  void SetUp() override {
    Shadows().clear();
    X11WmDesktop::SetUp();
  }
  void TearDown() override {
    Shadows().clear();
    X11WmDesktop::TearDown();
  }

 protected:
  HWND MakeForm(int X, int Y, int W, int H) {
    return CreateWindowEx(0, u"YxX11Skinned", u"skinned",
                          WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, X,
                          Y, W, H, 0, 0, 0, nullptr);
  }
};

TEST_F(X11Desktop, AFormWithItsOwnFrameIsUndecoratedAndMovedAndSizedByOurLoops) {
  HWND h = MakeForm(100, 100, 400, 300);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  Window w = X11WindowOf(h);
  ASSERT_TRUE(At(h, TRect(100, 100, 500, 400)));
  // No decoration: the window manager's frame is the window itself.
  EXPECT_EQ(XGeometry(Peer(), RootLevel(Peer(), w)), TRect(100, 100, 500, 400));
  std::vector<long> extents = Longs(w, "_NET_FRAME_EXTENTS");
  EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0}));

  // The title dragged (quickly: our requests overtake the window manager's
  // answers): our move loop moves it, the window manager follows.
  MsgLog().clear();
  Drag(TPoint(200, 110), TPoint(260, 150), 12, 0);
  EXPECT_TRUE(At(h, TRect(160, 140, 560, 440))) << "at " << CoreRect(h).Left << "," << CoreRect(h).Top;
  EXPECT_EQ(Find(h, WM_ENTERSIZEMOVE).size(), 1u);
  EXPECT_EQ(Find(h, WM_EXITSIZEMOVE).size(), 1u);
  auto cmds = Find(h, WM_SYSCOMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds[0].W, WPARAM(SC_MOVE | HTCAPTION));
  // The window manager's answers to our moves do not drag it back to where
  // it was a step before.
  int lastX = 0;
  for (auto& m : Find(h, WM_MOVE)) {
    EXPECT_GE(GET_X_LPARAM(m.L), lastX);
    lastX = GET_X_LPARAM(m.L);
  }

  // The right sizing band, then the bottom-left corner.
  MsgLog().clear();
  Drag(TPoint(558, 300), TPoint(598, 310));
  EXPECT_TRUE(At(h, TRect(160, 140, 600, 440)));
  Pump(30);
  Drag(TPoint(161, 438), TPoint(141, 468));
  EXPECT_TRUE(At(h, TRect(140, 140, 600, 470)));
  auto sizes = Find(h, WM_SYSCOMMAND);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].W, WPARAM(SC_SIZE + WMSZ_RIGHT));
  EXPECT_EQ(sizes[1].W, WPARAM(SC_SIZE + WMSZ_BOTTOMLEFT));
  // The pixels are the core's at the new size.
  TBitmap32 shown, expected;
  ReadBack(h, shown);
  Composed(h, expected);
  ASSERT_EQ(shown.Width(), 460);
  EXPECT_EQ(shown.Pixel(10, 5) & 0xFFFFFF, expected.Pixel(10, 5) & 0xFFFFFF);
  EXPECT_EQ(shown.Pixel(200, 200) & 0xFFFFFF, expected.Pixel(200, 200) & 0xFFFFFF);
}

TEST_F(X11Desktop, MaximisingFillsTheWorkAreaTheWindowManagerReports) {
  // A panel along the bottom reserves 40 pixels.
  Window dock = XCreateSimpleWindow(Peer(), DefaultRootWindow(Peer()), 0, 984, 1280, 40, 0, 0, 0x303030);
  Atom dockType = XInternAtom(Peer(), "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(Peer(), dock, XInternAtom(Peer(), "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dockType), 1);
  long strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1279};
  XChangeProperty(Peer(), dock, XInternAtom(Peer(), "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
  XChangeProperty(Peer(), dock, XInternAtom(Peer(), "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), 4);
  XMapWindow(Peer(), dock);
  XSync(Peer(), False);
  auto work = [] {
    MONITORINFO mi;
    GetMonitorInfo(MonitorFromPoint(TPoint(10, 10), MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcWork;
  };
  bool seen = PumpUntil([&] { return work() == TRect(0, 0, 1280, 984); });
  EXPECT_TRUE(seen) << "work area " << work().Right << "x" << work().Bottom;

  HWND h = MakeForm(200, 150, 400, 300);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_TRUE(At(h, TRect(0, 0, 1280, 984)));
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(At(h, TRect(200, 150, 600, 450)));

  XDestroyWindow(Peer(), dock);
  XSync(Peer(), False);
  EXPECT_TRUE(PumpUntil([&] { return work() == TRect(0, 0, 1280, 1024); }));
}

TEST_F(X11Desktop, MinimisingIconifiesAndTheWindowManagerRestores) {
  HWND h = MakeForm(150, 120, 300, 200);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  Window w = X11WindowOf(h);
  auto mapState = [&] {
    XWindowAttributes a{};
    XGetWindowAttributes(Peer(), w, &a);
    return a.map_state;
  };
  struct Case {
    const char* Name;
    std::function<void()> Restore;
  };
  const Case cases[] = {
      {"activated by a taskbar", [&] { SendToRoot(w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0}); }},
      {"mapped by a taskbar",
       [&] {
         XMapWindow(Peer(), w);
         XSync(Peer(), False);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(h));
    ASSERT_TRUE(PumpUntil([&] { return WmState(w) == IconicState && mapState() == IsUnmapped; }))
        << "WM_STATE " << WmState(w);
    MsgLog().clear();
    k.Restore();
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(h) && mapState() == IsViewable; }));
    auto cmds = Find(h, WM_SYSCOMMAND);
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds[0].W & 0xFFF0, WPARAM(SC_RESTORE));
    EXPECT_FALSE(GetWindowLongPtr(h, GWL_STYLE) & WS_MINIMIZE);
    EXPECT_TRUE(At(h, TRect(150, 120, 450, 320)));
    EXPECT_EQ(WmState(w), NormalState);
  }
  // The window manager minimising it on its own (a taskbar click, a key)
  // minimises it in the core too.
  MsgLog().clear();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(Peer(), "WM_CHANGE_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = IconicState;
  XSendEvent(Peer(), DefaultRootWindow(Peer()), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(Peer(), False);
  EXPECT_TRUE(PumpUntil([&] { return bool(IsIconic(h)); }));
  auto cmds = Find(h, WM_SYSCOMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds[0].W & 0xFFF0, WPARAM(SC_MINIMIZE));
}

TEST_F(X11Desktop, AShadowFollowsItsFormAndStaysDirectlyBelowIt) {
  HWND other = MakeForm(500, 300, 300, 200);
  ShowWindow(other, SW_SHOW);
  ASSERT_TRUE(WaitShown(other));
  HWND h = MakeForm(100, 100, 300, 200);
  HWND s = CreateWindowEx(kShadowEx, u"YxX11Test", u"", WS_POPUP, 90, 90, 320, 220, h, 0, 0, nullptr);
  // A dark rim, transparent where the form covers it.
  SetPainter(s, [](HWND, HDC Dc, const TRect& C) {
    HBRUSH b = CreateSolidBrush(0x202020);
    FillRect(Dc, &C, b);
    DeleteObject(b);
  });
  SetLayeredWindowAttributes(s, 0, 255, LWA_ALPHA);
  Shadows()[h] = s;
  ShowWindow(h, SW_SHOW);
  SetWindowPos(s, h, 90, 90, 320, 220, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ASSERT_TRUE(WaitShown(h));
  ASSERT_TRUE(WaitShown(s));
  Window fw = RootLevel(Peer(), X11WindowOf(h)), sw = RootLevel(Peer(), X11WindowOf(s)),
         ow = RootLevel(Peer(), X11WindowOf(other));
  auto directlyBelow = [&] {
    std::vector<Window> st = Stacking(Peer());
    auto f = std::find(st.begin(), st.end(), fw);
    return f != st.begin() && f != st.end() && f[-1] == sw;
  };
  auto above = [&](Window A, Window B) {
    std::vector<Window> st = Stacking(Peer());
    return std::find(st.begin(), st.end(), A) > std::find(st.begin(), st.end(), B);
  };
  EXPECT_TRUE(PumpUntil(directlyBelow));
  EXPECT_EQ(GetWindow(h, GW_HWNDNEXT), s);

  // The title dragged: the shadow moves with the form.
  Drag(TPoint(200, 110), TPoint(240, 140));
  EXPECT_TRUE(At(h, TRect(140, 130, 440, 330)));
  EXPECT_TRUE(At(s, TRect(130, 120, 450, 340)));
  EXPECT_TRUE(PumpUntil(directlyBelow));

  // The other form activated and raised, then this one again right away
  // (the window manager raises what is clicked; nothing of ours may undo
  // that late): the shadow goes with its form each time.
  MsgLog().clear();
  Click(700, 310);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other && above(ow, fw) && above(ow, sw); }));
  EXPECT_TRUE(PumpUntil(directlyBelow));
  Click(300, 135);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == h && above(fw, ow); }))
      << "active " << (GetActiveWindow() == h ? "form" : GetActiveWindow() == other ? "other" : "?") << " form "
      << (above(fw, ow) ? "above" : "below") << " the other";
  // On failure: the stacking (bottom first), the focus and the activations.
  EXPECT_TRUE(PumpUntil([&] { return directlyBelow() && above(sw, ow); })) << [&] {
    std::string out;
    for (Window w : Stacking(Peer()))
      out += w == fw ? " F" : w == sw ? " S" : w == ow ? " O" : " x";
    Window f;
    int rev;
    XGetInputFocus(Peer(), &f, &rev);
    out += f == X11WindowOf(h) ? " focus F" : f == X11WindowOf(other) ? " focus O" : " focus ?";
    for (auto& m : MsgLog())
      if (m.Msg == WM_ACTIVATE) out += std::string(m.Wnd == h ? " F" : " O") + (LOWORD(m.W) ? "+" : "-");
    return out;
  }();
  // Each click activated its form once: no focus going back and forth
  // between the window manager and us.
  std::string activations;
  for (auto& m : MsgLog())
    if (m.Msg == WM_ACTIVATE) activations += std::string(m.Wnd == h ? " F" : " O") + (LOWORD(m.W) ? "+" : "-");
  EXPECT_EQ(activations, " F- O+ O- F+");
}

// A press on the shadow posts the form a size command: the form's loop
// takes the pointer over (from the shadow's grab) and sizes its left edge.
TEST_F(X11Desktop, APressOnTheShadowSizesTheForm) {
  HWND h = MakeForm(200, 200, 300, 200);
  HWND s = CreateWindowEx(kShadowEx, u"YxX11Shadow", u"", WS_POPUP, 190, 190, 320, 220, h, 0, 0, nullptr);
  SetLayeredWindowAttributes(s, 0, 255, LWA_ALPHA);
  Shadows()[h] = s;
  ShowWindow(h, SW_SHOW);
  SetWindowPos(s, h, 190, 190, 320, 220, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ASSERT_TRUE(WaitShown(h));
  ASSERT_TRUE(WaitShown(s));
  MsgLog().clear();
  Drag(TPoint(195, 300), TPoint(155, 310));
  EXPECT_TRUE(At(h, TRect(160, 200, 500, 400)));
  EXPECT_TRUE(At(s, TRect(150, 190, 510, 410)));
  auto cmds = Find(h, WM_SYSCOMMAND);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].W, WPARAM(SC_SIZE + WMSZ_LEFT));
  EXPECT_EQ(GetCapture(), HWND(0));
}

// A form masks itself with alpha 0 while it shows or minimises and then
// unmasks: under a compositing manager its X window changes visual twice;
// it stays where it is, shown and active, and is drawn again.
TEST_F(X11Desktop, AFormMaskedWithAlphaStaysPutUnderACompositor) {
  if (!HaveProgram("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  ASSERT_TRUE(StartCompositor());
  ASSERT_TRUE(PumpUntil([] { return X11CompositorRunning(); }, 10000));
  HWND h = MakeForm(200, 150, 300, 200);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  ASSERT_TRUE(At(h, TRect(200, 150, 500, 350)));
  auto depth = [&] {
    XWindowAttributes a{};
    return X11WindowOf(h) && XGetWindowAttributes(Peer(), X11WindowOf(h), &a) ? a.depth : 0;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SetWindowLongPtr(h, GWL_EXSTYLE, GetWindowLongPtr(h, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(h, 0, 0, LWA_ALPHA);
    EXPECT_TRUE(PumpUntil([&] { return depth() == 32; }));
    EXPECT_TRUE(WaitShown(h));
    unsigned long translucent = X11WindowOf(h);
    SetLayeredWindowAttributes(h, 0, 255, LWA_ALPHA);
    SetWindowLongPtr(h, GWL_EXSTYLE, GetWindowLongPtr(h, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    Pump(100);
    // Opaque again, it keeps its 32-bit window while the compositing manager
    // runs: no new X window for every mask and unmask.
    EXPECT_EQ(X11WindowOf(h), translucent);
    EXPECT_EQ(depth(), 32);
    EXPECT_TRUE(WaitShown(h));
    EXPECT_TRUE(At(h, TRect(200, 150, 500, 350)));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_FALSE(IsIconic(h));
    TBitmap32 shown, expected;
    ReadBack(h, shown);
    Composed(h, expected);
    ASSERT_EQ(shown.Width(), 300);
    EXPECT_EQ(shown.Pixel(150, 100) & 0xFFFFFF, expected.Pixel(150, 100) & 0xFFFFFF);
    EXPECT_EQ(shown.Pixel(20, 5) & 0xFFFFFF, expected.Pixel(20, 5) & 0xFFFFFF);
  }
}

// A window minimised before it was ever shown is an icon the window
// manager can restore from: a form shown minimised, and a zero-size window
// standing for the application on the taskbar (which restores by showing
// its form and itself withdrawing from the taskbar).
TEST_F(X11Desktop, AWindowMinimisedBeforeItWasShownIsAnIcon) {
  HWND form = MakeForm(200, 200, 300, 200);
  ShowWindow(form, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(IsIconic(form));
  Window fw = X11WindowOf(form);
  ASSERT_NE(fw, 0ul);
  EXPECT_TRUE(PumpUntil([&] { return WmState(fw) == IconicState; })) << WmState(fw);
  // Restored by the application: shown where it belongs.
  ShowWindow(form, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return WmState(fw) == NormalState; }));
  EXPECT_TRUE(At(form, TRect(200, 200, 500, 400)));
  ShowWindow(form, SW_HIDE);

  HWND app = Make(WS_POPUP | WS_CAPTION, 0, 0, 0, 0);
  ShowWindow(app, SW_MINIMIZE);
  Window aw = X11WindowOf(app);
  ASSERT_NE(aw, 0ul);
  EXPECT_TRUE(PumpUntil([&] { return WmState(aw) == IconicState; })) << WmState(aw);
  // Restored from the taskbar.
  MsgLog().clear();
  SendToRoot(aw, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(app); }));
  auto cmds = Find(app, WM_SYSCOMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds[0].W & 0xFFF0, WPARAM(SC_RESTORE));
  // Nothing to show: it leaves the taskbar.
  EXPECT_TRUE(PumpUntil([&] {
    XWindowAttributes a{};
    XGetWindowAttributes(Peer(), aw, &a);
    return a.map_state == IsUnmapped && WmState(aw) != IconicState;
  })) << WmState(aw);
  // And minimised again, an icon again.
  ShowWindow(app, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return WmState(aw) == IconicState; })) << WmState(aw);
}

// Raising a form without activating it: the window manager is asked to
// restack it, and its shadow comes along.
TEST_F(X11Desktop, RaisingAFormWithoutActivationRestacksItUnderTheWindowManager) {
  HWND a = MakeForm(100, 100, 300, 200);
  HWND s = CreateWindowEx(kShadowEx, u"YxX11Shadow", u"", WS_POPUP, 90, 90, 320, 220, a, 0, 0, nullptr);
  SetLayeredWindowAttributes(s, 0, 255, LWA_ALPHA);
  Shadows()[a] = s;
  ShowWindow(a, SW_SHOW);
  SetWindowPos(s, a, 90, 90, 320, 220, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  HWND b = MakeForm(250, 200, 300, 200);
  ShowWindow(b, SW_SHOW);
  for (HWND h : {a, s, b}) ASSERT_TRUE(WaitShown(h));
  ASSERT_EQ(GetActiveWindow(), b);
  auto levels = [&] {
    std::vector<Window> st = Stacking(Peer());
    auto at = [&](HWND h) { return std::find(st.begin(), st.end(), RootLevel(Peer(), X11WindowOf(h))) - st.begin(); };
    return std::vector<long>{long(at(a)), long(at(s)), long(at(b))};
  };
  // b on top, then a with its shadow right below it.
  EXPECT_TRUE(PumpUntil([&] {
    auto l = levels();
    return l[2] > l[0] && l[1] == l[0] - 1;
  }));
  SetWindowPos(a, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(PumpUntil([&] {
    auto l = levels();
    return l[0] > l[2] && l[1] == l[0] - 1;
  })) << ::testing::PrintToString(levels());
}

// A layered window whose pixels are half-transparent red, over an opaque
// green window.
HWND HalfRedOverGreen(X11Test& T) {
  HWND green = T.Make(WS_POPUP, 300, 300, 200, 100);
  SetPainter(green, [](HWND, HDC Dc, const TRect& C) {
    HBRUSH b = CreateSolidBrush(0x00FF00);
    FillRect(Dc, &C, b);
    DeleteObject(b);
  });
  ShowWindow(green, SW_SHOWNA);
  HWND h = T.Make(WS_POPUP, 320, 320, 60, 40, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateBitmap32(60, 40, &bits);
  auto* px = static_cast<TColor32*>(bits);
  // Premultiplied: half-transparent red on the left, nothing on the right.
  for (int i = 0; i < 60 * 40; ++i) px[i] = (i % 60) < 40 ? 0x80800000u : 0u;
  SelectObject(mem, bmp);
  TPoint zero(0, 0);
  TSize sz(60, 40);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(h, nullptr, nullptr, &sz, mem, &zero, 0, &bf, ULW_ALPHA);
  DeleteDC(mem);
  DeleteObject(bmp);
  ShowWindow(h, SW_SHOWNA);
  return h;
}

uint32_t RootPixel(Display* D, int X, int Y) {
  XImage* img = XGetImage(D, DefaultRootWindow(D), X, Y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFFu;
  uint32_t p = uint32_t(XGetPixel(img, 0, 0) & 0xFFFFFF);
  XDestroyImage(img);
  return p;
}

bool Near(uint32_t A, uint32_t B, int Tol) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((A >> s) & 0xFF) - int((B >> s) & 0xFF)) > Tol) return false;
  return true;
}

TEST_F(X11Desktop, LayeredWindowsFollowTheCompositingManager) {
  if (!HaveProgram("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  ASSERT_FALSE(X11CompositorRunning());
  HWND h = HalfRedOverGreen(*this);
  ASSERT_TRUE(WaitShown(h));
  auto depth = [&] {
    XWindowAttributes a{};
    XGetWindowAttributes(Peer(), X11WindowOf(h), &a);
    return a.depth;
  };
  auto boundingIs = [&](const TRect& R) {
    int count = 0, ordering = 0;
    XRectangle* r = XShapeGetRectangles(Peer(), X11WindowOf(h), ShapeBounding, &count, &ordering);
    TRegion got;
    for (int i = 0; i < count; ++i) got.UnionWith(TRect(r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height));
    if (r) XFree(r);
    return got.Equals(TRegion(R));
  };
  // No compositing manager: a plain visual, cut to the shown pixels.
  EXPECT_EQ(depth(), 24);
  EXPECT_TRUE(boundingIs(TRect(0, 0, 40, 40)));

  ASSERT_TRUE(StartCompositor());
  ASSERT_TRUE(PumpUntil([] { return X11CompositorRunning(); }, 10000)) << "xcompmgr took no selection";
  ASSERT_TRUE(PumpUntil([&] { return depth() == 32 && X11WindowOf(h) != 0; }));
  ASSERT_TRUE(WaitShown(h));
  EXPECT_TRUE(boundingIs(TRect(0, 0, 60, 40))) << "the alpha decides, not a shape";
  // The screen shows red blended half over green where the window is
  // half-transparent, and green where it is clear.
  uint32_t blended = 0, clear = 0;
  bool shows = PumpUntil(
      [&] {
        X11Sync();
        blended = RootPixel(Peer(), 330, 330);
        clear = RootPixel(Peer(), 370, 330);
        return Near(blended, 0x807F00, 3) && clear == 0x00FF00;
      },
      5000);
  EXPECT_TRUE(shows) << std::hex << "blended " << blended << " clear " << clear;

  // The compositing manager goes: back to a shape.
  gCompositor.reset();
  ASSERT_TRUE(PumpUntil([] { return !X11CompositorRunning(); }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return depth() == 24; }));
  ASSERT_TRUE(WaitShown(h));
  EXPECT_TRUE(boundingIs(TRect(0, 0, 40, 40)));
}

}  // namespace
}  // namespace yx::x11test
