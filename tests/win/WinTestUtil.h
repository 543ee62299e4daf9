#pragma once
// A fixture for window-system tests: a clean window system on the headless
// desktop for each test, and a recording window class whose procedure logs
// the messages it sees (by name, with chosen details) before handing them to
// DefWindowProc.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx::wintest {

std::string MsgName(UINT Msg);

// What a recording window logs: "NAME" or "NAME detail" entries, and which
// messages are logged at all (the noisy ones are off by default).
struct TRecorder {
  std::vector<std::string> Log;
  std::vector<UINT> Ignored;
  // Per-window overrides: return true to answer the message with Result
  // instead of calling DefWindowProc.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> Handler;
  // Which windows log (empty: all) and prefix entries with a window name.
  std::map<HWND, std::string> Names;
  bool Prefix = false;
};

TRecorder& Rec();
LRESULT CALLBACK_Record(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A window of the recording class.
  HWND Make(DWORD Style, int X, int Y, int W, int H, HWND Parent = 0, DWORD ExStyle = 0,
            const char16_t* Cls = u"YxRec");
  // The log since the last Clear, only entries starting with one of Keep
  // (all when empty).
  std::vector<std::string> Log(const std::vector<std::string>& Keep = {}) const;
  void Clear() { Rec().Log.clear(); }
  THeadlessDesktop& Desk() { return Headless(); }
};

// The flags of the WINDOWPOS in an entry "WINDOWPOSCHANGING flags=0x..".
UINT FlagsOf(const std::string& Entry);

}  // namespace yx::wintest
