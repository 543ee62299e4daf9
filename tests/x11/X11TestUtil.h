#pragma once
// Tests of the X11 backend run against a private Xvfb server that the test
// program starts on a free display number. The window system is driven as
// an application drives it; a second X connection (Peer) looks at the
// result as another program or the user would: it reads pixels back, reads
// properties and shapes, and injects input with XTEST.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xlib.h>

namespace yx::x11test {

// An Xvfb process.
class TXvfb {
 public:
  ~TXvfb() { Stop(); }
  // Starts "Xvfb -displayfd ... -screen 0 WxHx24 -nolisten tcp" and waits
  // until it accepts connections. False (Error() says why) when it cannot.
  bool Start(int Width = 1280, int Height = 1024);
  void Stop();   // SIGTERM and wait
  void Kill();   // SIGKILL and wait: the server vanishes without a word
  const std::string& Display() const { return FDisplay; }
  const std::string& Error() const { return FError; }
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
  std::string FDisplay, FError;
};

// The server every test of the program shares (started on first use).
TXvfb& SharedServer();

// A message one of the test windows received.
struct TMsgRec {
  HWND Wnd;
  UINT Msg;
  WPARAM W;
  LPARAM L;
};
std::vector<TMsgRec>& MsgLog();
// Messages of the log for Wnd (0: any window) with message Msg.
std::vector<TMsgRec> Find(HWND Wnd, UINT Msg);

// How a test window paints its client area (default: a pattern of colour
// bands, a checkerboard and some text).
using TPainter = std::function<void(HWND, HDC, const TRect& Client)>;
// Repaints the whole window unless Invalidate is false.
void SetPainter(HWND Wnd, TPainter P, bool Invalidate = true);
void DefaultPattern(HWND, HDC Dc, const TRect& Client);

class X11Test : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A test window (class "YxX11Test", logging its messages).
  HWND Make(DWORD Style, int X, int Y, int W, int H, DWORD ExStyle = 0, HWND Owner = 0);
  // Dispatches messages (and shows what changed) until Pred holds or Ms
  // passed; returns Pred().
  bool PumpUntil(const std::function<bool()>& Pred, int Ms = 3000);
  void Pump(int Ms);
  // Until the X window of Wnd is viewable and its pixels are on the server.
  bool WaitShown(HWND Wnd);
  // The window's pixels as the server shows them (alpha forced to 255).
  void ReadBack(HWND Wnd, TBitmap32& Out);
  // The window composed as the headless desktop does it (over black).
  void Composed(HWND Wnd, TBitmap32& Out);
  // Input through XTEST (screen coordinates).
  void MoveTo(int X, int Y);
  void Button(unsigned B, bool Down);
  void Click(int X, int Y, unsigned B = 1);
  void Key(unsigned long Keysym, bool Down);
  void Tap(unsigned long Keysym);
  // A property of an X window, raw (format-32 items as longs).
  bool Property(unsigned long Win, const char* Name, std::string& Data, unsigned long* Type = nullptr);
  std::vector<long> Longs(unsigned long Win, const char* Name);

  static Display* Peer() { return gPeer; }
  static bool Ready() { return gPeer != nullptr; }
  void PumpFor(int Ms) { Pump(Ms); }
  // The class of the test windows (registered once).
  static void RegisterTestClass();

 protected:
  // The connection the helpers use to look and to inject input; a fixture
  // on a server of its own swaps it.
  static Display* gPeer;
};

// A helper program (a window manager, a compositing manager) on Display,
// ended with SIGTERM when the object goes. Started() is false when it could
// not be run at all.
class TChildProgram {
 public:
  TChildProgram() = default;
  TChildProgram(const TChildProgram&) = delete;
  TChildProgram& operator=(const TChildProgram&) = delete;
  ~TChildProgram() { Stop(); }
  bool Start(const std::vector<std::string>& Argv, const std::string& Display);
  void Stop();
  bool Running();
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
};

// Whether a program is on the PATH.
bool HaveProgram(const char* Name);

}  // namespace yx::x11test
