#pragma once
// A private desktop for X11 tests: its own Xvfb with a window manager
// (openbox) managing windows, the X11 backend installed on it, and a
// compositing manager (xcompmgr) started on demand. The suite skips when
// openbox or the server cannot start. Tests drive real input through a
// second connection ("a hand") while this one pumps the window system.
#include "tests/x11/X11TestUtil.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// After the window system's headers: the X headers define words such as None.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace yx::x11test {

// The window of X's root that holds W (W itself, or the frame a window
// manager put it in).
inline Window RootLevel(Display* D, Window W) {
  for (;;) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(D, W, &root, &parent, &kids, &n)) return 0;
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return W;
    W = parent;
  }
}

// The viewable children of the root, bottom first.
inline std::vector<Window> Stacking(Display* D) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  XQueryTree(D, DefaultRootWindow(D), &root, &parent, &kids, &n);
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(D, kids[i], &a) && a.map_state == IsViewable) out.push_back(kids[i]);
  }
  if (kids) XFree(kids);
  return out;
}

inline TRect XGeometry(Display* D, Window W) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(D, W, &a)) return TRect();
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(D, W, DefaultRootWindow(D), 0, 0, &rx, &ry, &child);
  return TRect(rx, ry, rx + a.width, ry + a.height);
}

class X11WmDesktop : public X11Test {
 public:
  static void SetUpTestSuite() {
    gSkip.clear();
    if (!HaveProgram("openbox")) {
      gSkip = "openbox is not installed";
      return;
    }
    gServer = std::make_unique<TXvfb>();
    if (!gServer->Start(1280, 1024)) {
      gSkip = "no X server: " + gServer->Error();
      return;
    }
    gOwnPeer = XOpenDisplay(gServer->Display().c_str());
    gWm = std::make_unique<TChildProgram>();
    if (!gOwnPeer || !gWm->Start({"openbox", "--sm-disable"}, gServer->Display())) {
      gSkip = "openbox did not start";
      return;
    }
    // The window manager is there once it announces itself.
    Atom check = XInternAtom(gOwnPeer, "_NET_SUPPORTING_WM_CHECK", False);
    bool up = false;
    for (int i = 0; i < 400 && !up && gWm->Running(); ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* p = nullptr;
      if (XGetWindowProperty(gOwnPeer, DefaultRootWindow(gOwnPeer), check, 0, 1, False, AnyPropertyType, &type,
                             &format, &count, &after, &p) == Success &&
          count == 1)
        up = true;
      if (p) XFree(p);
      if (!up) usleep(25000);
    }
    // It manages windows once a window mapped now comes back viewable in a
    // frame of its. (A map asked for while it is still starting may get
    // lost: ask again now and then.)
    if (up) {
      up = false;
      Window probe = XCreateSimpleWindow(gOwnPeer, DefaultRootWindow(gOwnPeer), 0, 0, 10, 10, 0, 0, 0);
      for (int i = 0; i < 400 && !up; ++i) {
        if (i % 10 == 0) {
          XMapWindow(gOwnPeer, probe);
          XSync(gOwnPeer, False);
        }
        XWindowAttributes a{};
        up = XGetWindowAttributes(gOwnPeer, probe, &a) && a.map_state == IsViewable &&
             RootLevel(gOwnPeer, probe) != probe;
        if (!up) usleep(25000);
      }
      XDestroyWindow(gOwnPeer, probe);
      XSync(gOwnPeer, False);
    }
    if (!up) {
      gSkip = "openbox did not take over the display";
      return;
    }
    if (!InstallX11Backend(gServer->Display().c_str())) {
      gSkip = "the X11 backend did not install";
      return;
    }
    gSavedPeer = gPeer;
    gPeer = gOwnPeer;
    RegisterTestClass();
  }

  static void TearDownTestSuite() {
    // The other suites share another server: they install it again.
    RemoveX11Backend();
    if (gSavedPeer) gPeer = gSavedPeer;
    gSavedPeer = nullptr;
    gCompositor.reset();
    gWm.reset();
    if (gOwnPeer) XCloseDisplay(gOwnPeer);
    gOwnPeer = nullptr;
    gServer.reset();
  }

  void SetUp() override {
    if (!gSkip.empty()) GTEST_SKIP() << gSkip;
    ASSERT_TRUE(X11BackendInstalled());
    MsgLog().clear();
    MoveTo(1270, 1010);
    Pump(20);
    MsgLog().clear();
  }

  void TearDown() override {
    if (!gSkip.empty()) return;
    X11Test::TearDown();
    StopCompositor();
  }

 protected:
  TRect CoreRect(HWND H) {
    TRect r;
    GetWindowRect(H, &r);
    return r;
  }
  // The core and the X server agree that H is at R.
  bool At(HWND H, const TRect& R, int Ms = 3000) {
    return PumpUntil([&] { return CoreRect(H) == R && XGeometry(Peer(), X11WindowOf(H)) == R; }, Ms);
  }
  // Press at From, move to To in steps, release. The move/size loop runs
  // inside the window system from the press to the release, so the hand on
  // the mouse is another thread (and connection); this one pumps until the
  // loop ended.
  // StepUs: the pause between steps (0: as fast as the hand can go).
  void Drag(TPoint From, TPoint To, int Steps = 4, int StepUs = 20000) {
    MoveTo(From.X, From.Y);
    Pump(30);
    size_t loops = Find(0, WM_EXITSIZEMOVE).size();
    std::string display = gServer->Display();
    std::thread hand([=] {
      Display* d = XOpenDisplay(display.c_str());
      if (!d) return;
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XSync(d, False);
      for (int i = 1; i <= Steps; ++i) {
        usleep(useconds_t(StepUs));
        XTestFakeMotionEvent(d, -1, From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps,
                             CurrentTime);
        XSync(d, False);
      }
      usleep(20000);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XSync(d, False);
      XCloseDisplay(d);
    });
    PumpUntil([&] { return Find(0, WM_EXITSIZEMOVE).size() > loops; });
    hand.join();
    Pump(30);
  }
  long WmState(Window W) {
    std::vector<long> v = Longs(W, "WM_STATE");
    return v.empty() ? -1 : v[0];
  }
  void SendToRoot(Window W, const char* Type, std::vector<long> Data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = W;
    e.xclient.message_type = XInternAtom(Peer(), Type, False);
    e.xclient.format = 32;
    for (size_t i = 0; i < Data.size() && i < 5; ++i) e.xclient.data.l[i] = Data[i];
    XSendEvent(Peer(), DefaultRootWindow(Peer()), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(Peer(), False);
  }
  bool StartCompositor() {
    if (!HaveProgram("xcompmgr")) return false;
    gCompositor = std::make_unique<TChildProgram>();
    return gCompositor->Start({"xcompmgr"}, gServer->Display());
  }
  void StopCompositor() {
    if (!gCompositor) return;
    gCompositor.reset();
    PumpUntil([] { return !X11CompositorRunning(); });
  }

  inline static std::string gSkip;
  inline static std::unique_ptr<TXvfb> gServer;
  inline static std::unique_ptr<TChildProgram> gWm, gCompositor;
  inline static Display* gOwnPeer = nullptr;
  inline static Display* gSavedPeer = nullptr;
};


}  // namespace yx::x11test
