// Z-order of a window's decorations: a layered tool pop-up owned by a
// window and inserted directly after it sits below its owner (where a
// shadow or a border drawn around it belongs) and stays there when the
// owner is raised; every other owned window stays above its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

constexpr DWORD kShadowEx = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;  // $8080080
constexpr UINT kPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

class WinOwnedZOrder : public WinTest {
 protected:
  // Top-level windows from the top, by GW_HWNDNEXT.
  static std::vector<HWND> Order() {
    std::vector<HWND> v;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
    return v;
  }
  HWND Shadow(HWND Owner, DWORD Ex = kShadowEx) {
    HWND s = Make(WS_POPUP, 90, 90, 320, 220, Owner, Ex);
    SetWindowPos(s, Owner, 0, 0, 0, 0, kPlace | SWP_SHOWWINDOW);
    return s;
  }
};

TEST_F(WinOwnedZOrder, DecorationsInsertedAfterTheirOwnerStayDirectlyBelowIt) {
  struct Case {
    const char* Name;
    // Acts on the form f, its shadow s, another window o and a dialog d
    // owned by f; returns the expected order from the top.
    std::function<std::vector<HWND>(HWND f, HWND s, HWND o, HWND d)> Act;
  };
  const Case cases[] = {
      {"as placed", [](HWND f, HWND s, HWND o, HWND d) { return std::vector<HWND>{d, f, s, o}; }},
      {"the other window raised",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(o, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{o, d, f, s};
       }},
      {"then the form raised",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(o, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         SetWindowPos(f, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the form activated after the other one",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetActiveWindow(o);
         SetActiveWindow(f);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the form raised without its owned windows",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(o, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         SetWindowPos(f, HWND(HWND_TOP), 0, 0, 0, 0, kPlace | SWP_NOOWNERZORDER);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the form sent to the bottom",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(f, HWND(HWND_BOTTOM), 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{d, o, f, s};
       }},
      {"the shadow raised on purpose",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(s, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{s, d, f, o};
       }},
      {"the shadow raised, then put back after the form",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(s, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         SetWindowPos(s, f, 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the shadow moved without a z-order change",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(s, HWND(HWND_TOP), 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         SetWindowPos(f, HWND(HWND_TOP), 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the form minimised and restored",
       [](HWND f, HWND s, HWND o, HWND d) {
         ShowWindow(f, SW_MINIMIZE);
         EXPECT_FALSE(IsWindowVisible(s));
         ShowWindow(f, SW_RESTORE);
         EXPECT_TRUE(IsWindowVisible(s));
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the form made topmost",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(f, HWND(HWND_TOPMOST), 0, 0, 0, 0, kPlace);
         EXPECT_TRUE(GetWindowLongPtr(s, GWL_EXSTYLE) & WS_EX_TOPMOST);
         return std::vector<HWND>{d, f, s, o};
       }},
      {"the dialog asked to go below the form stays above",
       [](HWND f, HWND s, HWND o, HWND d) {
         SetWindowPos(d, f, 0, 0, 0, 0, kPlace);
         return std::vector<HWND>{d, f, s, o};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    HWND o = Make(WS_OVERLAPPEDWINDOW, 600, 100, 300, 200);
    HWND f = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowWindow(o, SW_SHOW);
    ShowWindow(f, SW_SHOW);
    HWND s = Shadow(f);
    HWND d = Make(WS_POPUP | WS_CAPTION, 150, 150, 100, 80, f);
    ShowWindow(d, SW_SHOWNA);
    std::vector<HWND> want = k.Act(f, s, o, d);
    EXPECT_EQ(Order(), want);
    auto at = std::find(want.begin(), want.end(), f);
    bool below = at + 1 != want.end() && at[1] == s;
    EXPECT_EQ(GetWindow(f, GW_HWNDNEXT) == s, below) << "directly below";
    for (HWND h : {d, s, f, o}) DestroyWindow(h);
  }
}

// Several decorations of one owner: each inserted after the owner goes
// right below it, above the ones placed before; all of them follow the
// owner as a group.
TEST_F(WinOwnedZOrder, SeveralDecorationsKeepTheirOrderBelowTheOwner) {
  HWND o = Make(WS_OVERLAPPEDWINDOW, 600, 100, 300, 200);
  HWND f = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(o, SW_SHOW);
  ShowWindow(f, SW_SHOW);
  // A transparent border's pieces: layered, click-through, no NOACTIVATE.
  DWORD border = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;
  HWND pieces[4];
  for (HWND& p : pieces) p = Make(WS_POPUP, 90, 90, 10, 10, f, border);
  HDWP dwp = BeginDeferWindowPos(4);
  for (HWND p : pieces) dwp = DeferWindowPos(dwp, p, f, 0, 0, 0, 0, kPlace | SWP_SHOWWINDOW);
  EndDeferWindowPos(dwp);
  std::vector<HWND> want{f, pieces[3], pieces[2], pieces[1], pieces[0], o};
  EXPECT_EQ(Order(), want);
  SetActiveWindow(o);
  EXPECT_EQ(Order(), (std::vector<HWND>{o, f, pieces[3], pieces[2], pieces[1], pieces[0]}));
  SetActiveWindow(f);
  EXPECT_EQ(Order(), want);
}

// Only layered tool pop-ups are decorations; another owned window asked to
// go after its owner stays above it, as owned windows do.
TEST_F(WinOwnedZOrder, OnlyLayeredToolPopupsSitBelowTheirOwner) {
  struct Case {
    DWORD Style, Ex;
    bool Below;
  };
  const Case cases[] = {
      {WS_POPUP, kShadowEx, true},
      {WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, true},
      {WS_POPUP, WS_EX_LAYERED | WS_EX_NOACTIVATE, false},
      {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false},
      {WS_OVERLAPPED | WS_CAPTION, kShadowEx, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << k.Style << " " << k.Ex);
    HWND f = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowWindow(f, SW_SHOW);
    HWND s = Make(k.Style, 90, 90, 320, 220, f, k.Ex);
    SetWindowPos(s, f, 0, 0, 0, 0, kPlace | SWP_SHOWWINDOW);
    EXPECT_EQ(GetWindow(f, GW_HWNDNEXT) == s, k.Below);
    EXPECT_EQ(GetWindow(f, GW_HWNDPREV) == s, !k.Below);
    DestroyWindow(s);
    DestroyWindow(f);
  }
}

LRESULT CALLBACK_Red(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

// What the desktop shows and where the mouse goes follow that order: the
// form over its shadow, the shadow's margin around it.
TEST_F(WinOwnedZOrder, TheDesktopShowsTheFormOverItsShadow) {
  WNDCLASS wc;
  wc.lpfnWndProc = CALLBACK_Red;
  wc.hbrBackground = CreateSolidBrush(0x0000FF);
  wc.lpszClassName = u"YxRedShadow";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND f = Make(WS_POPUP, 100, 100, 300, 200);
  ShowWindow(f, SW_SHOW);
  HWND s = CreateWindowEx(kShadowEx, u"YxRedShadow", u"", WS_POPUP, 90, 90, 320, 220, f, 0, 0, nullptr);
  SetLayeredWindowAttributes(s, 0, 255, LWA_ALPHA);
  SetWindowPos(s, f, 0, 0, 0, 0, kPlace | SWP_SHOWWINDOW);
  SetActiveWindow(f);
  Desk().ProcessPending();
  TBitmap32 screen;
  Desk().CaptureScreen(screen);
  TColor32 formColour = screen.Pixel(250, 200), shadowColour = screen.Pixel(95, 200);
  EXPECT_EQ(shadowColour & 0xFFFFFF, 0xFF0000u) << "the shadow's margin";
  EXPECT_NE(formColour & 0xFFFFFF, 0xFF0000u) << "the form covers its shadow";
  EXPECT_EQ(WindowFromPoint(TPoint(250, 200)), f);
  EXPECT_EQ(WindowFromPoint(TPoint(95, 200)), s);
  DestroyWindow(s);
  DestroyWindow(f);
  DeleteObject(wc.hbrBackground);
}

}  // namespace
}  // namespace yx::wintest
