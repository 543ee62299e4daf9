// Window classes, creation and destruction orders, window data, hooks and
// subclassing, the window tree.
#include <gtest/gtest.h>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

class WinLifecycle : public WinTest {};

TEST_F(WinLifecycle, CreationSendsTheMessagesInThePlatformOrder) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
  ASSERT_TRUE(IsWindow(h));
  // Client size derives from the 300x200 window less a 4-pixel frame on each side and a 23-pixel
  // caption: 300-2*4=292 wide, 200-2*4-23=169 high. MOVE reports the client origin on screen:
  // 10+4=14, 20+4+23=47.
  EXPECT_EQ(Log(), (Strings{"GETMINMAXINFO", "NCCREATE", "NCCALCSIZE", "CREATE", "SIZE 0 292x169", "MOVE 14,47"}));
  TRect cr, wr;
  GetClientRect(h, &cr);
  GetWindowRect(h, &wr);
  EXPECT_EQ(cr, TRect(0, 0, 292, 169));  // 4-pixel sizing frame, 23-pixel caption
  EXPECT_EQ(wr, TRect(10, 20, 310, 220));
  // Make passed no WS_VISIBLE, so the new window stays hidden until shown.
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(WinLifecycle, ChildWindowsNotifyTheParentAndAreDestroyedWithIt) {
  HWND p = Make(WS_POPUP, 0, 0, 100, 100);
  HWND c = Make(WS_CHILD, 5, 5, 10, 10, p);
  HWND g = Make(WS_CHILD, 1, 1, 5, 5, c);
  ASSERT_TRUE(c && g);
  EXPECT_EQ(GetParent(g), c);
  EXPECT_TRUE(IsChild(p, g));
  // Names plus Prefix tag each log entry with its window, and Clear drops the creation messages,
  // so only the destruction sequence is compared.
  Rec().Names = {{p, "p"}, {c, "c"}, {g, "g"}};
  Rec().Prefix = true;
  Clear();
  DestroyWindow(p);
  // WM_DESTROY parents first, WM_NCDESTROY children first.
  EXPECT_EQ(Log({"p:DESTROY", "c:DESTROY", "g:DESTROY", "p:NCDESTROY", "c:NCDESTROY", "g:NCDESTROY"}),
            (Strings{"p:DESTROY", "c:DESTROY", "g:DESTROY", "g:NCDESTROY", "c:NCDESTROY", "p:NCDESTROY"}));
  // Destroying the parent also took the child and grandchild.
  EXPECT_FALSE(IsWindow(p) || IsWindow(c) || IsWindow(g));
  // Stale handles fail cleanly and are never handed out again.
  EXPECT_FALSE(DestroyWindow(p));
  // A destroyed handle's style reads as 0, not as the stale value.
  EXPECT_EQ(GetWindowLongPtr(c, GWL_STYLE), 0);
  HWND n = Make(WS_POPUP, 0, 0, 10, 10);
  // A new window gets a handle different from both destroyed ones.
  EXPECT_NE(n, p);
  EXPECT_NE(n, c);
}

TEST_F(WinLifecycle, CreateFailsWhenNcCreateOrCreateRefuse) {
  // Both refusal points run through the same checks, one per loop pass.
  for (UINT refuse : {WM_NCCREATE, WM_CREATE}) {
    SCOPED_TRACE(MsgName(refuse));
    // Returning true means the message is handled with r as its result, and false passes it on.
    // WM_NCCREATE refuses by returning FALSE, WM_CREATE by returning -1.
    Rec().Handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m != refuse) return false;
      r = refuse == WM_NCCREATE ? FALSE : -1;
      return true;
    };
    Clear();
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10), HWND(0));
    // Even a refused creation sends the destroy messages, and WM_NCDESTROY is the last of them.
    Strings log = Log({"DESTROY", "NCDESTROY"});
    EXPECT_EQ(log.back(), "NCDESTROY");
    // No half-built window of the class is left behind.
    EXPECT_EQ(FindWindow(u"YxRec", nullptr), HWND(0));
  }
  // WS_CHILD with parent 0 makes creation fail.
  EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, 0), HWND(0)) << "a child needs a parent";
  // An unregistered class name makes creation fail.
  EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10, 0, 0, u"NoSuchClass"), HWND(0));
}

HWND gHookCreateWindow = 0;
// Starts at 99, so reading 0 afterwards shows the hook really recorded WM_CREATE's WParam.
WPARAM gHookCreateWParam = 99;
std::vector<UINT> gHookSeen;
HHOOK gHook = 0;
// Records every message that passes the hook, keeps the window and WParam of WM_CREATE, then hands
// on through CallNextHookEx.
LRESULT HookProc(int Code, WPARAM W, LPARAM L) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(L);
  gHookSeen.push_back(cwp->message);
  if (cwp->message == WM_CREATE) {
    gHookCreateWindow = cwp->hwnd;
    gHookCreateWParam = W;
  }
  return CallNextHookEx(gHook, Code, W, L);
}

TEST_F(WinLifecycle, CallWndProcHookSeesSentMessagesBeforeTheWindow) {
  gHookSeen.clear();
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, HookProc, 0, GetCurrentThreadId());
  ASSERT_NE(gHook, 0u);
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(gHookCreateWindow, h);
  EXPECT_EQ(gHookCreateWParam, 0u) << "messages the system sends carry WParam 0";
  gHookSeen.clear();
  SendMessage(h, WM_USER, 7, 0);
  EXPECT_EQ(gHookSeen, std::vector<UINT>{WM_USER});
  PostMessage(h, WM_USER + 1, 0, 0);
  // The posted message is dispatched here, after the hook had its chance to see it.
  Desk().ProcessPending();
  EXPECT_EQ(gHookSeen, std::vector<UINT>{WM_USER}) << "posted messages do not pass the hook";
  EXPECT_TRUE(UnhookWindowsHookEx(gHook));
  // A second unhook of the same handle fails.
  EXPECT_FALSE(UnhookWindowsHookEx(gHook));
  SendMessage(h, WM_USER, 7, 0);
  // After unhooking, a send adds nothing to the one entry from the first SendMessage.
  EXPECT_EQ(gHookSeen.size(), 1u);
}

WNDPROC gOldProc = nullptr;
std::vector<std::string> gChain;
// Logs WM_USER as "A" and always forwards to the procedure it replaced.
LRESULT SubclassA(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) gChain.push_back("A");
  return CallWindowProc(gOldProc, h, m, w, l);
}
WNDPROC gOldProcB = nullptr;
// Logs WM_USER as "B"; with WParam 42 it returns at once, so neither SubclassA nor the class
// procedure sees the message.
LRESULT SubclassB(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    gChain.push_back("B");
    if (w == 42) return 42;  // swallowed
  }
  return CallWindowProc(gOldProcB, h, m, w, l);
}

TEST_F(WinLifecycle, SubclassChainsRunNewestFirstAndCanSwallow) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  gChain.clear();
  // SetWindowLongPtr returns the procedure it replaced, here the class procedure CALLBACK_Record.
  gOldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, LONG_PTR(SubclassA)));
  EXPECT_EQ(gOldProc, CALLBACK_Record);
  // B replaces A, so B runs first and forwards to A.
  gOldProcB = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, LONG_PTR(SubclassB)));
  EXPECT_EQ(gOldProcB, SubclassA);
  Clear();
  SendMessage(h, WM_USER, 1, 0);
  EXPECT_EQ(gChain, (Strings{"B", "A"}));
  // The class procedure's log shows the message once, with its WParam 1.
  EXPECT_EQ(Log({"USER"}), Strings{"USER 1"});
  EXPECT_EQ(SendMessage(h, WM_USER, 42, 0), 42);
  EXPECT_EQ(Log({"USER"}), Strings{"USER 1"}) << "B swallowed the second one";
  // Restoring in reverse order leaves the class procedure.
  SetWindowLongPtr(h, GWLP_WNDPROC, LONG_PTR(gOldProcB));
  SetWindowLongPtr(h, GWLP_WNDPROC, LONG_PTR(gOldProc));
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), LONG_PTR(CALLBACK_Record));
}

TEST_F(WinLifecycle, WindowDataPropertiesAndText) {
  // Called directly, not through Make, so the window gets a caption.
  HWND h = CreateWindowEx(0, u"YxRec", u"Caption", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(GetWindowTextStr(h), u"Caption");
  EXPECT_TRUE(SetWindowText(h, u"New"));
  EXPECT_EQ(GetWindowTextStr(h), u"New");
  char16_t small[3];
  // A 3-unit buffer holds two characters and the terminator; the count excludes the terminator.
  EXPECT_EQ(GetWindowText(h, small, 3), 2);
  EXPECT_EQ(String(small), u"Ne");
  EXPECT_EQ(GetClassNameStr(h), u"YxRec");
  char16_t cls[4];
  // "YxRec" in a 4-unit buffer yields 3 characters.
  EXPECT_EQ(GetClassName(h, cls, 4), 3) << "a short buffer truncates the class name";
  EXPECT_TRUE(SetProp(h, u"YxSkinShadowSelf", 1234));
  EXPECT_EQ(GetProp(h, u"yxskinshadowself"), 1234u) << "property names ignore case";
  EXPECT_EQ(RemoveProp(h, u"YxSkinShadowSelf"), 1234u);
  EXPECT_EQ(GetProp(h, u"YxSkinShadowSelf"), 0u);
  SetWindowLongPtr(h, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 77);
  Clear();
  SetWindowLongPtr(h, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  // Setting the extended style brings the changing/changed notification pair.
  EXPECT_EQ(Log(), (Strings{"STYLECHANGING", "STYLECHANGED"}));
  EXPECT_EQ(GetWindowLongPtr(h, GWL_EXSTYLE), LONG_PTR(WS_EX_TOOLWINDOW));
  // Visibility is not changed through the style.
  SetWindowLongPtr(h, GWL_STYLE, LONG_PTR(int32_t(WS_POPUP | WS_VISIBLE)));
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(WinLifecycle, ClassDataIsSharedByEveryWindowOfTheClass) {
  HWND a = Make(WS_POPUP, 0, 0, 10, 10), b = Make(WS_POPUP, 0, 0, 10, 10);
  // COLORREF 0x0000FF is red.
  HBRUSH red = CreateSolidBrush(0x0000FF);
  // Class data is stored once per class, so a change through window a shows through window b.
  SetClassLongPtr(a, GCLP_HBRBACKGROUND, LONG_PTR(red));
  EXPECT_EQ(GetClassLongPtr(b, GCLP_HBRBACKGROUND), ULONG_PTR(red));
  // Clears only CS_DBLCLKS and keeps the other class style bits.
  SetClassLongPtr(a, GCL_STYLE, LONG_PTR(GetClassLongPtr(a, GCL_STYLE) & ~CS_DBLCLKS));
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(0, u"YxRec", &wc));
  EXPECT_EQ(wc.style & CS_DBLCLKS, 0u);
  EXPECT_EQ(wc.hbrBackground, red);
  EXPECT_FALSE(UnregisterClass(u"YxRec", 0)) << "still in use";
  WNDCLASS dup;
  dup.lpfnWndProc = CALLBACK_Record;
  dup.lpszClassName = u"yxrec";
  // "yxrec" collides with the registered "YxRec", so registration returns 0.
  EXPECT_EQ(RegisterClass(&dup), 0) << "class names ignore case";
  DeleteObject(red);
}

TEST_F(WinLifecycle, RegisteredMessagesSkipTheFixedMenuNotifications) {
  UINT first = RegisterWindowMessage(u"TaskbarCreated");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(u"taskbarcreated"), first);
  std::vector<UINT> ids;
  // 0xCB70-0xC000 = 2928 registrations, enough to pass the 0xCB59..0xCB5B range from below.
  for (int i = 0; i < 0xCB70 - 0xC000; ++i)
    ids.push_back(RegisterWindowMessage(Utf8ToUtf16("msg" + std::to_string(i)).c_str()));
  for (UINT id : ids) EXPECT_TRUE(id < 0xCB59 || id > 0xCB5B) << std::hex << id;
  // After sorting, equal ids would be neighbours, so adjacent_find finding nothing proves they are
  // unique.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "numbers are unique";
}

TEST_F(WinLifecycle, TreeQueriesAndEnumeration) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  HWND owned = Make(WS_POPUP, 0, 0, 50, 50, owner);
  HWND kid1 = Make(WS_CHILD, 0, 0, 10, 10, owner);
  HWND kid2 = Make(WS_CHILD, 0, 0, 10, 10, owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner) << "GetParent of a popup is its owner";
  EXPECT_EQ(GetAncestor(kid1, GA_ROOT), owner);
  // GA_ROOTOWNER follows the owner chain, not only the parent chain.
  EXPECT_EQ(GetAncestor(owned, GA_ROOTOWNER), owner);
  EXPECT_EQ(GetAncestor(owner, GA_PARENT), GetDesktopWindow());
  // Children are listed from the top of the z-order, and each new child goes on top.
  EXPECT_EQ(GetWindow(owner, GW_CHILD), kid2) << "the newest child is on top";
  EXPECT_EQ(GetWindow(kid2, GW_HWNDNEXT), kid1);
  EXPECT_EQ(GetWindow(kid1, GW_HWNDPREV), kid2);
  std::vector<HWND> kids;
  EnumChildWindowsFn(owner, [&](HWND h) {
    kids.push_back(h);
    return true;
  });
  EXPECT_EQ(kids, (std::vector<HWND>{kid2, kid1}));
  int tops = 0;
  // The callback stops enumeration only after 100 windows. Only owner and owned are top-level, so
  // it runs twice.
  EnumWindowsFn([&](HWND) { return ++tops < 100; });
  EXPECT_EQ(tops, 2);
  EXPECT_EQ(FindWindowEx(owner, 0, u"YxRec", nullptr), kid2);
  // Passing kid2 as the start continues the search after it in z-order.
  EXPECT_EQ(FindWindowEx(owner, kid2, u"YxRec", nullptr), kid1);
  // A window with HWND_MESSAGE as parent is not part of the desktop tree.
  HWND msgOnly = CreateWindowEx(0, u"YxRec", u"M", 0, 0, 0, 0, 0, HWND(HWND_MESSAGE), 0, 0, nullptr);
  ASSERT_TRUE(msgOnly);
  EXPECT_EQ(FindWindow(u"YxRec", u"M"), HWND(0)) << "message-only windows are not found";
  EXPECT_EQ(FindWindowEx(HWND(HWND_MESSAGE), 0, u"YxRec", u"M"), msgOnly);
  // ShowWindow returns the earlier visibility, FALSE; a message-only window never becomes visible.
  EXPECT_FALSE(ShowWindow(msgOnly, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(msgOnly));
}

TEST_F(WinLifecycle, DestroyingAnOwnerDestroysOwnedWindowsFirst) {
  HWND owner = Make(WS_POPUP, 0, 0, 100, 100);
  HWND owned = Make(WS_POPUP, 0, 0, 50, 50, owner);
  Rec().Names = {{owner, "owner"}, {owned, "owned"}};
  Rec().Prefix = true;
  Clear();
  DestroyWindow(owner);
  // The owned window gets WM_DESTROY before its owner.
  EXPECT_EQ(Log({"owner:DESTROY", "owned:DESTROY"}), (Strings{"owned:DESTROY", "owner:DESTROY"}));
  EXPECT_FALSE(IsWindow(owned));
}

std::vector<std::pair<DWORD, HWND>> gEvents;
// Records each event with its window, in the order reported.
void EventProc(HWINEVENTHOOK, DWORD Event, HWND Wnd, LONG, LONG, DWORD, DWORD) { gEvents.emplace_back(Event, Wnd); }

TEST_F(WinLifecycle, WinEventsReportCreateShowHideDestroy) {
  gEvents.clear();
  // The range EVENT_OBJECT_CREATE..EVENT_OBJECT_HIDE covers all four events checked below. Zero
  // process and thread ids ask for events from everywhere.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE, 0, EventProc, 0, 0, 0);
  ASSERT_NE(hook, 0u);
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  ShowWindow(h, SW_SHOWNA);
  ShowWindow(h, SW_HIDE);
  DestroyWindow(h);
  EXPECT_EQ(gEvents, (std::vector<std::pair<DWORD, HWND>>{{EVENT_OBJECT_CREATE, h},
                                                          {EVENT_OBJECT_SHOW, h},
                                                          {EVENT_OBJECT_HIDE, h},
                                                          {EVENT_OBJECT_DESTROY, h}}));
  EXPECT_TRUE(UnhookWinEvent(hook));
}

TEST_F(WinLifecycle, ExceptionsInWindowProceduresStopAtTheDispatchBoundary) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  // Throws only for WM_USER; every other message goes on to the class procedure.
  Rec().Handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) -> bool {
    if (m == WM_USER) throw Exception(u"boom");
    return false;
  };
  std::vector<std::string> caught;
  // The handler gets the exception as exception_ptr and rethrows it to read the message.
  SetDispatchExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& x) {
      caught.push_back(x.what());
    }
  });
  PostMessage(h, WM_USER, 0, 0);
  // A second message queued behind the throwing one shows whether dispatch continues.
  PostMessage(h, WM_USER + 1, 0, 0);
  Clear();
  Desk().ProcessPending();
  EXPECT_EQ(caught, Strings{"boom"});
  EXPECT_EQ(Log({"USER1"}), Strings{"USER1 0"}) << "the loop went on";
  // A direct SendMessage lets the caller see the exception.
  EXPECT_THROW(SendMessage(h, WM_USER, 0, 0), Exception);
}

}  // namespace
}  // namespace yx::wintest
