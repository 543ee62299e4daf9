/*
 * Backs the recording fixture. Rec() holds the one recorder shared by every recording window and
 * by the fixture. CALLBACK_Record turns each message into a "NAME detail" string through MsgName
 * and Detail, appends it to the log if it is neither ignored nor from an unlisted window, and then
 * lets the test's Handler answer or falls through to DefWindowProc. SetUp resets the window system
 * and headless desktop, installs a fresh recorder and registers the two recording classes that
 * Make uses. Log and FlagsOf read the recorded strings back.
 */
#include "tests/win/WinTestUtil.h"

#include <algorithm>
#include <cstdio>

namespace yx::wintest {

// Known messages map to their short name, and any other value prints as hex with at least four
// digits. For example, a message 0x1234 missing from the table logs as "0x1234". The 16-byte
// buffer holds "0x" plus the eight digits a UINT can need.
std::string MsgName(UINT Msg) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "CREATE"}, {WM_NCCREATE, "NCCREATE"}, {WM_DESTROY, "DESTROY"}, {WM_NCDESTROY, "NCDESTROY"},
      {WM_MOVE, "MOVE"}, {WM_SIZE, "SIZE"}, {WM_ACTIVATE, "ACTIVATE"}, {WM_SETFOCUS, "SETFOCUS"},
      {WM_KILLFOCUS, "KILLFOCUS"}, {WM_ENABLE, "ENABLE"}, {WM_PAINT, "PAINT"}, {WM_CLOSE, "CLOSE"},
      {WM_ERASEBKGND, "ERASEBKGND"}, {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_ACTIVATEAPP, "ACTIVATEAPP"},
      {WM_SETCURSOR, "SETCURSOR"}, {WM_MOUSEACTIVATE, "MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"},
      {WM_NCCALCSIZE, "NCCALCSIZE"}, {WM_NCHITTEST, "NCHITTEST"}, {WM_NCPAINT, "NCPAINT"},
      {WM_NCACTIVATE, "NCACTIVATE"}, {WM_NCMOUSEMOVE, "NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "NCLBUTTONUP"}, {WM_NCLBUTTONDBLCLK, "NCLBUTTONDBLCLK"}, {WM_KEYDOWN, "KEYDOWN"},
      {WM_KEYUP, "KEYUP"}, {WM_CHAR, "CHAR"}, {WM_SYSKEYDOWN, "SYSKEYDOWN"}, {WM_SYSKEYUP, "SYSKEYUP"},
      {WM_SYSCHAR, "SYSCHAR"}, {WM_SYSCOMMAND, "SYSCOMMAND"}, {WM_TIMER, "TIMER"}, {WM_MOUSEMOVE, "MOUSEMOVE"},
      {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"}, {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "RBUTTONDOWN"}, {WM_RBUTTONUP, "RBUTTONUP"}, {WM_MOUSEWHEEL, "MOUSEWHEEL"},
      {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_MOVING, "MOVING"}, {WM_SIZING, "SIZING"},
      {WM_ENTERSIZEMOVE, "ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "EXITSIZEMOVE"}, {WM_MOUSELEAVE, "MOUSELEAVE"},
      {WM_MOUSEHOVER, "MOUSEHOVER"}, {WM_NCMOUSELEAVE, "NCMOUSELEAVE"}, {WM_CONTEXTMENU, "CONTEXTMENU"},
      {WM_USER, "USER"}, {WM_USER + 1, "USER1"}, {WM_USER + 2, "USER2"}, {WM_CANCELMODE, "CANCELMODE"},
      {WM_PARENTNOTIFY, "PARENTNOTIFY"}, {WM_STYLECHANGING, "STYLECHANGING"}, {WM_STYLECHANGED, "STYLECHANGED"},
      {WM_SETTEXT, "SETTEXT"}, {WM_GETTEXT, "GETTEXT"}, {WM_GETTEXTLENGTH, "GETTEXTLENGTH"},
      {WM_PRINT, "PRINT"}, {WM_PRINTCLIENT, "PRINTCLIENT"}, {WM_SETTINGCHANGE, "SETTINGCHANGE"},
      {WM_DISPLAYCHANGE, "DISPLAYCHANGE"}, {WM_NCRBUTTONDOWN, "NCRBUTTONDOWN"}, {WM_HSCROLL, "HSCROLL"},
      {WM_VSCROLL, "VSCROLL"}, {WM_IME_STARTCOMPOSITION, "IME_START"}, {WM_IME_COMPOSITION, "IME_COMPOSITION"},
      {WM_IME_ENDCOMPOSITION, "IME_END"}, {WM_IME_CHAR, "IME_CHAR"}};
  auto it = names.find(Msg);
  if (it != names.end()) return it->second;
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", Msg);
  return buf;
}

// This is a function-local static, so one recorder lives for the whole process across tests; SetUp
// and TearDown replace it wholesale rather than relying on its lifetime.
TRecorder& Rec() {
  static TRecorder r;
  return r;
}

namespace {
// Uppercase hex without padding, e.g. 0x14, which is the form FlagsOf parses back.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// Every non-empty detail starts with a space, and Log's prefix match depends on that to tell
// "ACTIVATE 1" from "ACTIVATEAPP 1".
std::string Detail(UINT Msg, WPARAM W, LPARAM L) {
  switch (Msg) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      // The WINDOWPOS form " flags=0x.. x,y,cxxcy" is what FlagsOf and the position checks search
      // for.
      auto* wp = reinterpret_cast<WINDOWPOS*>(L);
      return " flags=" + Hex(wp->flags) + " " + std::to_string(wp->x) + "," + std::to_string(wp->y) + "," +
             std::to_string(wp->cx) + "x" + std::to_string(wp->cy);
    }
    case WM_SIZE:
      // SIZE logs wParam, then the client width and height from the low and high words, e.g. "SIZE
      // 0 292x119".
      return " " + std::to_string(W) + " " + std::to_string(LOWORD(uintptr_t(L))) + "x" +
             std::to_string(HIWORD(uintptr_t(L)));
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a parked window logs "MOVE -32000,-32000"
    // rather than large unsigned values.
    case WM_MOVE: return " " + std::to_string(GET_X_LPARAM(L)) + "," + std::to_string(GET_Y_LPARAM(L));
    case WM_ACTIVATE:
    case WM_SHOWWINDOW:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_ENABLE:
    case WM_USER:
    case WM_USER + 1:
    case WM_USER + 2: return " " + std::to_string(W);
    case WM_SYSCOMMAND: return " " + Hex(uint32_t(W));
    case WM_IME_COMPOSITION: return " " + Hex(uint32_t(L));
    case WM_IME_CHAR:
    case WM_CHAR:
    case WM_SYSCHAR: {
      char16_t c = char16_t(W);
      // Printable ASCII is quoted, e.g. 'a'; any other unit is logged as its number.
      if (c >= 32 && c < 127) return std::string(" '") + char(c) + "'";
      return " " + std::to_string(W);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return " " + std::to_string(GET_X_LPARAM(L)) + "," + std::to_string(GET_Y_LPARAM(L));
    case WM_SETCURSOR:
    // The low word is cast to int16_t so negative hit-test codes log as negative numbers.
    case WM_MOUSEACTIVATE: return " hit=" + std::to_string(int16_t(LOWORD(uintptr_t(L))));
    case WM_SIZING: return " " + std::to_string(W);
    case WM_HSCROLL:
    case WM_VSCROLL: {
      static const char* const codes[] = {"LINEUP",   "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                          "THUMBTRACK", "TOP",    "BOTTOM", "ENDSCROLL"};
      const int code = LOWORD(W);
      // LOWORD limits the code to 0..65535; only 0..8 have names, and anything else logs "?".
      std::string out = " " + std::string(code >= 0 && code <= 8 ? codes[code] : "?");
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) out += " " + std::to_string(HIWORD(W));
      return out;
    }
    default: return "";
  }
}
}  // namespace

// Logging happens before the Handler runs, so a message that the Handler answers still appears in
// the log. An empty Names lets every window log; otherwise only the named windows do, and Prefix
// adds "name:" to their entries. A Handler returning true supplies the result and skips
// DefWindowProc.
LRESULT CALLBACK_Record(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TRecorder& r = Rec();
  bool ignored = std::find(r.Ignored.begin(), r.Ignored.end(), Msg) != r.Ignored.end();
  bool listed = r.Names.empty() || r.Names.count(Wnd);
  if (!ignored && listed) {
    std::string e = MsgName(Msg) + Detail(Msg, WParam, LParam);
    if (r.Prefix && r.Names.count(Wnd)) e = r.Names[Wnd] + ":" + e;
    r.Log.push_back(e);
  }
  LRESULT result = 0;
  if (r.Handler && r.Handler(Wnd, Msg, WParam, LParam, result)) return result;
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

void WinTest::SetUp() {
  ResetWindowSystem();
  Headless().Reset();
  ResetWindowSystem();
  // Assigning a default recorder drops any Handler, Names or log left over from a previous test.
  Rec() = TRecorder();
  // These messages arrive on every pointer move and text query, so they stay out of the log unless
  // a test clears Ignored.
  Rec().Ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_GETTEXT, WM_GETTEXTLENGTH};
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = CALLBACK_Record;
  wc.hCursor = IDC_ARROW;
  // The usual system-colour brush form, COLOR_WINDOW + 1, for background erasing.
  wc.hbrBackground = HBRUSH(uintptr_t(COLOR_WINDOW + 1));
  wc.lpszClassName = u"YxRec";
  ASSERT_NE(RegisterClass(&wc), 0);
  // The second class differs only in lacking CS_DBLCLKS, so windows of it get no double-click
  // messages.
  wc.style = 0;
  wc.lpszClassName = u"YxRecNoDbl";
  ASSERT_NE(RegisterClass(&wc), 0);
}

void WinTest::TearDown() {
  // Handlers capture the test's locals: drop them before windows die.
  Rec() = TRecorder();
  // Only after the recorder is emptied are the windows torn down, and then the desktop.
  ResetWindowSystem();
  Headless().Reset();
}

// Parent is the parent for WS_CHILD styles and the owner for popups; 0 makes a top-level window
// with no owner.
HWND WinTest::Make(DWORD Style, int X, int Y, int W, int H, HWND Parent, DWORD ExStyle, const char16_t* Cls) {
  return CreateWindowEx(ExStyle, Cls, u"T", Style, X, Y, W, H, Parent, 0, 0, nullptr);
}

// An entry is kept when it starts with a Keep string that is followed by the end of the entry or a
// space. So "ACTIVATE" keeps "ACTIVATE 1" but neither "ACTIVATEAPP 1" nor "NCACTIVATE 1", and
// "a:ACTIVATE" keeps only window a's entries. The recorded order is preserved, and the break adds
// each entry at most once.
std::vector<std::string> WinTest::Log(const std::vector<std::string>& Keep) const {
  std::vector<std::string> out;
  for (auto& e : Rec().Log) {
    if (Keep.empty()) {
      out.push_back(e);
      continue;
    }
    for (auto& k : Keep)
      if (e.compare(0, k.size(), k) == 0 && (e.size() == k.size() || e[k.size()] == ' ')) {
        out.push_back(e);
        break;
      }
  }
  return out;
}

// Parsing skips the 8 characters of "flags=0x" and stops at the following space, so
// "WINDOWPOSCHANGED flags=0x14 10,10,300x150" gives 0x14. An entry without flags gives 0.
UINT FlagsOf(const std::string& Entry) {
  auto p = Entry.find("flags=0x");
  if (p == std::string::npos) return 0;
  return UINT(std::stoul(Entry.substr(p + 8), nullptr, 16));
}

}  // namespace yx::wintest
