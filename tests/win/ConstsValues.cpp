// The window system's numbers. The library compares and sends them by value,
// so the values it states explicitly are pinned here, and so are the
// relationships its code leans on (reflected notifications, message ranges,
// command masks, hit-test to sizing-edge mapping).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win/WinConsts.h"
// The constants share namespace yx with the GDI and region headers: this
// file including them all keeps the names from colliding.
#include "platform/win/Gdi.h"
#include "platform/win/GdiDrawing.h"
#include "platform/win/Regions.h"

using namespace yx;

namespace {

// --- Values the library writes out as numbers -------------------------------

// Control messages.
static_assert(CM_BASE == 0xB000);
// Each control message below is CM_BASE plus a small offset; the consecutive-table test further
// down checks the whole run, and these lines pin the members the library states explicitly.
static_assert(CM_DIALOGKEY == 0xB005);
static_assert(CM_DIALOGCHAR == 0xB006);
static_assert(CM_FOCUSCHANGED == 0xB007);
static_assert(CM_VISIBLECHANGED == 0xB00B);
static_assert(CM_ENABLEDCHANGED == 0xB00C);
static_assert(CM_FONTCHANGED == 0xB00E);
static_assert(CM_TEXTCHANGED == 0xB012);
static_assert(CM_MOUSEENTER == 0xB013);
static_assert(CM_MOUSELEAVE == 0xB014);
static_assert(CM_SHOWINGCHANGED == 0xB019);
// CM_INVALIDATE at offset 0x34 is also index 52 in the consecutive table below, so both checks
// must agree on it.
static_assert(CM_INVALIDATE == 0xB034);

// Private message ranges: the skin's own messages are WM_USER + 2001 ...
// ($0BD1..$0BDB) and its menu messages $CB59..$CB5B lie in the range that
// RegisterWindowMessage hands out.
static_assert(WM_USER == 0x0400);
// WM_USER is 0x400, so offsets 2001 and 2011 land on 0x0BD1 and 0x0BDB: 1024 + 2001 = 3025 =
// 0x0BD1, an eleven-message block far below WM_APP.
static_assert(WM_USER + 2001 == 0x0BD1 && WM_USER + 2011 == 0x0BDB);
// Registered messages run from MAXINTATOM up to 0xFFFF; checking both ends of the menu block keeps
// all three messages inside that range.
static_assert(0xCB59 >= MAXINTATOM && 0xCB5B <= 0xFFFF);
// Three orderings at once: application messages start at 0x8000, below CM_BASE at 0xB000, and the
// reflected block's base stays under MAXINTATOM, below registered-message territory.
static_assert(WM_APP == 0x8000 && WM_APP < CM_BASE && CN_BASE < MAXINTATOM);
static_assert(WM_PRINTCLIENT == 0x0318);

// Hit-test codes.
static_assert(HTTRANSPARENT == -1 && HTNOWHERE == 0 && HTCLIENT == 1 && HTCAPTION == 2);
// The eight sizing codes run 10 to 17 with no gap, which the subtract-nine mapping further down
// depends on.
static_assert(HTLEFT == 10 && HTRIGHT == 11 && HTTOP == 12 && HTTOPLEFT == 13);
static_assert(HTTOPRIGHT == 14 && HTBOTTOM == 15 && HTBOTTOMLEFT == 16 && HTBOTTOMRIGHT == 17);
static_assert(HTOBJECT == 19);

// System commands, including the move/size variants the skin posts.
static_assert(SC_SIZE == 0xF000 && SC_MOVE == 0xF010 && SC_MINIMIZE == 0xF020);
static_assert(SC_MAXIMIZE == 0xF030 && SC_CLOSE == 0xF060 && SC_RESTORE == 0xF120);
// SC_SIZE plus the bottom-right edge (8) gives 0xF008; 61448 is the same value in decimal, so
// either spelling names this variant.
static_assert(SC_SIZE + WMSZ_BOTTOMRIGHT == 0xF008 && 0xF008 == 61448);
// Adding HTCAPTION (2) to SC_MOVE gives 0xF012, the move command with the caption hit-test code in
// its low bits.
static_assert(SC_MOVE + HTCAPTION == 0xF012);
// The WMSZ edges are 1 to 8 in the same order as the hit-test sizing codes 10 to 17.
static_assert(WMSZ_LEFT == 1 && WMSZ_RIGHT == 2 && WMSZ_TOP == 3 && WMSZ_TOPLEFT == 4);
static_assert(WMSZ_TOPRIGHT == 5 && WMSZ_BOTTOM == 6 && WMSZ_BOTTOMLEFT == 7 && WMSZ_BOTTOMRIGHT == 8);

// Styles.
static_assert(WS_POPUP == 0x80000000 && WS_CLIPCHILDREN == 0x02000000 && WS_MAXIMIZE == 0x01000000);
static_assert((WS_POPUP | WS_CLIPCHILDREN) == 0x82000000);
static_assert(WS_BORDER == 0x00800000 && WS_DLGFRAME == 0x00400000 && WS_SYSMENU == 0x80000);
// 0x00CF0000 is the caption 0x00C00000 plus the system menu 0x00080000 plus 0x00070000 for the
// remaining frame and box bits, so a change to any part shows here.
static_assert(WS_CAPTION == 0x00C00000 && WS_OVERLAPPEDWINDOW == 0x00CF0000);
// Popup window is WS_POPUP | WS_BORDER | WS_SYSMENU: 0x80000000 + 0x00800000 + 0x00080000 =
// 0x80880000.
static_assert(WS_POPUPWINDOW == 0x80880000);
static_assert(WS_EX_TOPMOST == 0x8 && WS_EX_TRANSPARENT == 0x20 && WS_EX_TOOLWINDOW == 0x80);
static_assert(WS_EX_APPWINDOW == 0x40000 && WS_EX_LAYERED == 0x80000 && WS_EX_NOACTIVATE == 0x8000000);
// 0x8000000 | 0x80000 | 0x80 = 0x8080080; the next line is the same combination without the
// no-activate bit.
static_assert((WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW) == 0x8080080);
static_assert((WS_EX_LAYERED | WS_EX_TOOLWINDOW) == 0x80080);
static_assert(CS_VREDRAW == 1 && CS_HREDRAW == 2 && CS_DBLCLKS == 8 && CS_OWNDC == 0x20);
static_assert(CS_SAVEBITS == 0x800 && CS_DROPSHADOW == 0x20000);

// SetWindowPos flags, through the masks the skin tests.
static_assert(SWP_NOSIZE == 1 && SWP_NOMOVE == 2 && SWP_NOZORDER == 4 && SWP_NOACTIVATE == 0x10);
static_assert(SWP_FRAMECHANGED == 0x20 && SWP_SHOWWINDOW == 0x40 && SWP_HIDEWINDOW == 0x80);
static_assert(SWP_NOCOPYBITS == 0x100 && SWP_NOOWNERZORDER == 0x200);
// The bits are distinct, so OR equals the sum: 0x10 + 0x20 + 0x40 + 0x100 = 0x170.
static_assert((SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS) == 0x170);
// 1 + 2 + 4 + 0x10 + 0x80 = 0x97: hide while keeping size, position, Z order and activation
// unchanged.
static_assert((SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW) == 0x97);
static_assert((SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE) == 0x13);
// The insert-after values are small integers, two of them negative, so they are checked as signed
// numbers.
static_assert(HWND_TOP == 0 && HWND_BOTTOM == 1 && HWND_TOPMOST == -1 && HWND_NOTOPMOST == -2);

// Message parameters and results.
static_assert(MA_NOACTIVATE == 3 && SIZE_MINIMIZED == 1 && SW_PARENTCLOSING == 1);
// DLGC bits combine by OR: 1 | 128 = 129 for a control that wants both arrows and characters.
static_assert(DLGC_WANTARROWS == 1 && DLGC_WANTCHARS == 128 && (DLGC_WANTARROWS | DLGC_WANTCHARS) == 129);
static_assert(EN_HSCROLL == 0x0601 && EN_VSCROLL == 0x0602);
static_assert(BN_CLICKED == 0 && BN_DOUBLECLICKED == 5 && BM_SETCHECK == 0x00F1);
static_assert(EVENT_OBJECT_CREATE == 0x8000 && EVENT_OBJECT_DESTROY == 0x8001);
static_assert(WINEVENT_OUTOFCONTEXT == 0);
static_assert(CF_HDROP == 15 && CF_UNICODETEXT == 13 && CF_TEXT == 1);
static_assert((NIF_MESSAGE | NIF_ICON) == 0x3 && NIF_TIP == 0x4 && NIF_INFO == 0x10);
static_assert(NIIF_NONE == 0 && NIIF_USER == 4 && NOTIFYICON_VERSION == 3);
// NIN_SELECT is 0x400, the same number as WM_USER, and the other tray notifications follow it at
// the bottom of the user range.
static_assert(NIN_SELECT == 0x400 && NIN_KEYSELECT == 0x401 && NIN_BALLOONUSERCLICK == 0x405);
// 0x17 is 0x1 | 0x2 | 0x4 | 0x10; the 0x8 bit is not part of it.
static_assert(SIF_ALL == 0x17);
// ULW_ALPHA and LWA_ALPHA share the value 2 though they go to different calls, so each is pinned
// on its own.
static_assert(ULW_ALPHA == 2 && LWA_ALPHA == 2 && LWA_COLORKEY == 1);

// Virtual keys the library names or writes as numbers.
static_assert(VK_BACK == 8 && VK_TAB == 9 && VK_RETURN == 13 && VK_MENU == 18 && VK_ESCAPE == 27);
static_assert(VK_SPACE == 32 && VK_PRIOR == 33 && VK_NEXT == 34 && VK_END == 35 && VK_HOME == 36);
static_assert(VK_LEFT == 37 && VK_UP == 38 && VK_RIGHT == 39 && VK_DOWN == 40 && VK_DELETE == 46);
// Letter keys equal their upper-case ASCII codes: 'C' is 67, 'V' 86, 'X' 88.
static_assert(VK_C == 67 && VK_V == 86 && VK_X == 88);
static_assert(VK_SHIFT == 0x10 && VK_CONTROL == 0x11 && VK_LBUTTON == 1);

// Queue masks.
static_assert(QS_INPUT == 0x0407 && QS_ALLINPUT == 0x04FF);
// Each PM_QS_ value is a QS_ mask shifted up 16 bits: QS_INPUT 0x0407 becomes 0x04070000.
static_assert(PM_QS_INPUT == 0x04070000 && PM_QS_POSTMESSAGE == 0x00980000);
static_assert(PM_QS_PAINT == 0x00200000 && PM_QS_SENDMESSAGE == 0x00400000);

// --- Relationships ------------------------------------------------------------

// A reflected notification is CN_BASE + the original message.
static_assert(CN_BASE == 0xBC00);
// Adding a fixed base keeps the original message recoverable: CN_COMMAND - CN_BASE is WM_COMMAND
// again.
static_assert(CN_COMMAND == CN_BASE + WM_COMMAND && CN_NOTIFY == CN_BASE + WM_NOTIFY);
static_assert(CN_CTLCOLORMSGBOX == CN_BASE + WM_CTLCOLORMSGBOX);
static_assert(CN_CTLCOLOREDIT == CN_BASE + WM_CTLCOLOREDIT);
static_assert(CN_CTLCOLORSTATIC == CN_BASE + WM_CTLCOLORSTATIC);
static_assert(CN_KEYDOWN == CN_BASE + WM_KEYDOWN && CN_CHAR == CN_BASE + WM_CHAR);
static_assert(CN_DRAWITEM == CN_BASE + WM_DRAWITEM && CN_MEASUREITEM == CN_BASE + WM_MEASUREITEM);
static_assert(CN_HSCROLL == CN_BASE + WM_HSCROLL && CN_VSCROLL == CN_BASE + WM_VSCROLL);
// Controls handle the colour notifications as one range, message box first
// and static last.
static_assert(WM_CTLCOLORMSGBOX + 1 == WM_CTLCOLOREDIT && WM_CTLCOLOREDIT + 1 == WM_CTLCOLORLISTBOX);
static_assert(WM_CTLCOLORLISTBOX + 1 == WM_CTLCOLORBTN && WM_CTLCOLORBTN + 1 == WM_CTLCOLORDLG);
static_assert(WM_CTLCOLORDLG + 1 == WM_CTLCOLORSCROLLBAR && WM_CTLCOLORSCROLLBAR + 1 == WM_CTLCOLORSTATIC);

// A sizing hit-test code maps to its sizing edge by subtracting 9, which is
// how the default window procedure turns a border click into SC_SIZE + edge.
static_assert(HTLEFT - 9 == WMSZ_LEFT && HTRIGHT - 9 == WMSZ_RIGHT && HTTOP - 9 == WMSZ_TOP);
static_assert(HTTOPLEFT - 9 == WMSZ_TOPLEFT && HTTOPRIGHT - 9 == WMSZ_TOPRIGHT);
static_assert(HTBOTTOM - 9 == WMSZ_BOTTOM && HTBOTTOMLEFT - 9 == WMSZ_BOTTOMLEFT);
static_assert(HTBOTTOMRIGHT - 9 == WMSZ_BOTTOMRIGHT);
// The range markers bound exactly the eight codes that take part in the mapping.
static_assert(HTSIZEFIRST == HTLEFT && HTSIZELAST == HTBOTTOMRIGHT);

// Non-client mouse messages mirror the client ones at a fixed offset.
static_assert(WM_LBUTTONDOWN - WM_MOUSEMOVE == WM_NCLBUTTONDOWN - WM_NCMOUSEMOVE);
static_assert(WM_RBUTTONDBLCLK - WM_MOUSEMOVE == WM_NCRBUTTONDBLCLK - WM_NCMOUSEMOVE);
static_assert(WM_MBUTTONUP - WM_MOUSEMOVE == WM_NCMBUTTONUP - WM_NCMOUSEMOVE);
static_assert(WM_XBUTTONDOWN - WM_MOUSEMOVE == WM_NCXBUTTONDOWN - WM_NCMOUSEMOVE);

// Every style combination is made of its parts.
static_assert(WS_CAPTION == (WS_BORDER | WS_DLGFRAME));
// 0x300 is window edge 0x100 plus client edge 0x200; 0x188 is window edge 0x100 plus tool window
// 0x80 plus topmost 0x8.
static_assert(WS_EX_OVERLAPPEDWINDOW == 0x300 && WS_EX_PALETTEWINDOW == 0x188);

// --- Tables checked at run time ---------------------------------------------

struct Named {
  // The stringised identifier, so a failing entry reports which constant it was.
  const char* Name;
  // long long holds every value the tables use, negative ones and full 32-bit words such as
  // 0x80000000 alike, without wrapping.
  long long Value;
};
// Pairs a constant's spelling with its value, widened before it enters a table.
#define YX_N(x) Named{#x, static_cast<long long>(x)}

// The system commands: every command code has its low four bits clear (the
// system uses them), so `WParam & 0xFFF0` recovers the command from any
// variant; SC_SEPARATOR is the one non-command entry.
TEST(ConstsSysCommand, CommandsHaveLowBitsClearAndAreDistinct) {
  // SC_SEPARATOR is left out of this list because its low bits are not clear.
  const std::vector<Named> cmds = {
      YX_N(SC_SIZE),       YX_N(SC_MOVE),         YX_N(SC_MINIMIZE),   YX_N(SC_MAXIMIZE),
      YX_N(SC_NEXTWINDOW), YX_N(SC_PREVWINDOW),   YX_N(SC_CLOSE),      YX_N(SC_VSCROLL),
      YX_N(SC_HSCROLL),    YX_N(SC_MOUSEMENU),    YX_N(SC_KEYMENU),    YX_N(SC_ARRANGE),
      YX_N(SC_RESTORE),    YX_N(SC_TASKLIST),     YX_N(SC_SCREENSAVE), YX_N(SC_HOTKEY),
      YX_N(SC_DEFAULT),    YX_N(SC_MONITORPOWER), YX_N(SC_CONTEXTHELP)};
  std::set<long long> seen;
  for (const Named& c : cmds) {
    SCOPED_TRACE(c.Name);
    // A clear low nibble is what lets & 0xFFF0 strip an edge or hit-test variant and leave the
    // command.
    EXPECT_EQ(c.Value & 0xF, 0);
    // 0xF000 (SC_SIZE) is the lowest command.
    EXPECT_GE(c.Value, 0xF000);
    // set::insert returns false on a repeat, catching two commands typed with the same value.
    EXPECT_TRUE(seen.insert(c.Value).second) << "duplicate value";
  }
  // The variants the skin posts reduce to their command.
  for (UINT edge = WMSZ_LEFT; edge <= WMSZ_BOTTOMRIGHT; ++edge) EXPECT_EQ((SC_SIZE + edge) & 0xFFF0, SC_SIZE);
  // 0xF011 is SC_MOVE plus 1; the mask drops the 1.
  EXPECT_EQ(0xF011u & 0xFFF0, SC_MOVE);
  EXPECT_EQ((SC_MOVE + HTCAPTION) & 0xFFF0, SC_MOVE);
  // The separator has low bits set, so masking would not give it back; it is not a command in this
  // sense.
  EXPECT_NE(SC_SEPARATOR & 0xF, 0u);
}

// The control messages are numbered consecutively from CM_BASE; a gap or a
// repeat in this table means a value was mistyped.
TEST(ConstsControlMessages, ConsecutiveFromBase) {
  const std::vector<Named> cm = {
      YX_N(CM_ACTIVATE),          YX_N(CM_DEACTIVATE),        YX_N(CM_GOTFOCUS),
      YX_N(CM_LOSTFOCUS),         YX_N(CM_CANCELMODE),        YX_N(CM_DIALOGKEY),
      YX_N(CM_DIALOGCHAR),        YX_N(CM_FOCUSCHANGED),      YX_N(CM_PARENTFONTCHANGED),
      YX_N(CM_PARENTCOLORCHANGED), YX_N(CM_HITTEST),          YX_N(CM_VISIBLECHANGED),
      YX_N(CM_ENABLEDCHANGED),    YX_N(CM_COLORCHANGED),      YX_N(CM_FONTCHANGED),
      YX_N(CM_CURSORCHANGED),     YX_N(CM_CTL3DCHANGED),      YX_N(CM_PARENTCTL3DCHANGED),
      YX_N(CM_TEXTCHANGED),       YX_N(CM_MOUSEENTER),        YX_N(CM_MOUSELEAVE),
      YX_N(CM_MENUCHANGED),       YX_N(CM_APPKEYDOWN),        YX_N(CM_APPSYSCOMMAND),
      YX_N(CM_BUTTONPRESSED),     YX_N(CM_SHOWINGCHANGED),    YX_N(CM_ENTER),
      YX_N(CM_EXIT),              YX_N(CM_DESIGNHITTEST),     YX_N(CM_ICONCHANGED),
      YX_N(CM_WANTSPECIALKEY),    YX_N(CM_INVOKEHELP),        YX_N(CM_WINDOWHOOK),
      YX_N(CM_RELEASE),           YX_N(CM_SHOWHINTCHANGED),   YX_N(CM_PARENTSHOWHINTCHANGED),
      YX_N(CM_SYSCOLORCHANGE),    YX_N(CM_WININICHANGE),      YX_N(CM_FONTCHANGE),
      YX_N(CM_TIMECHANGE),        YX_N(CM_TABSTOPCHANGED),    YX_N(CM_UIACTIVATE),
      YX_N(CM_UIDEACTIVATE),      YX_N(CM_DOCWINDOWACTIVATE), YX_N(CM_CONTROLLISTCHANGE),
      YX_N(CM_GETDATALINK),       YX_N(CM_CHILDKEY),          YX_N(CM_DRAG),
      YX_N(CM_HINTSHOW),          YX_N(CM_DIALOGHANDLE),      YX_N(CM_ISTOOLCONTROL),
      YX_N(CM_RECREATEWND),       YX_N(CM_INVALIDATE),        YX_N(CM_SYSFONTCHANGED),
      YX_N(CM_CONTROLCHANGE),     YX_N(CM_CHANGED),           YX_N(CM_DOCKCLIENT),
      YX_N(CM_UNDOCKCLIENT),      YX_N(CM_FLOAT),             YX_N(CM_BORDERCHANGED),
      YX_N(CM_BIDIMODECHANGED),   YX_N(CM_PARENTBIDIMODECHANGED), YX_N(CM_ALLCHILDRENFLIPPED),
      YX_N(CM_ACTIONUPDATE),      YX_N(CM_ACTIONEXECUTE),     YX_N(CM_HINTSHOWPAUSE),
      YX_N(CM_DOCKNOTIFICATION),  YX_N(CM_MOUSEWHEEL),        YX_N(CM_ISSHORTCUT)};
  // Position i must hold CM_BASE + i: CM_DIALOGKEY at index 5 is 0xB005 and CM_INVALIDATE at index
  // 52 is 0xB034, matching the asserts above; a skipped or repeated value shifts and fails every
  // later entry.
  for (size_t i = 0; i < cm.size(); ++i) {
    SCOPED_TRACE(cm[i].Name);
    EXPECT_EQ(cm[i].Value, static_cast<long long>(CM_BASE + i));
  }
}

// Window message ids must be distinct, apart from the platform's own aliases
// and range markers, which must equal what they alias.
TEST(ConstsWindowMessages, IdsAreDistinct) {
  // WM_SETTINGCHANGE and the FIRST/LAST markers are kept out of this table because they share
  // values with entries in it; they are compared after the loop.
  const std::vector<Named> wm = {
      YX_N(WM_NULL), YX_N(WM_CREATE), YX_N(WM_DESTROY), YX_N(WM_MOVE), YX_N(WM_SIZE),
      YX_N(WM_ACTIVATE), YX_N(WM_SETFOCUS), YX_N(WM_KILLFOCUS), YX_N(WM_ENABLE),
      YX_N(WM_SETREDRAW), YX_N(WM_SETTEXT), YX_N(WM_GETTEXT), YX_N(WM_GETTEXTLENGTH),
      YX_N(WM_PAINT), YX_N(WM_CLOSE), YX_N(WM_QUERYENDSESSION), YX_N(WM_QUIT),
      YX_N(WM_QUERYOPEN), YX_N(WM_ERASEBKGND), YX_N(WM_SYSCOLORCHANGE), YX_N(WM_ENDSESSION),
      YX_N(WM_SHOWWINDOW), YX_N(WM_WININICHANGE), YX_N(WM_DEVMODECHANGE), YX_N(WM_ACTIVATEAPP),
      YX_N(WM_FONTCHANGE), YX_N(WM_TIMECHANGE), YX_N(WM_CANCELMODE), YX_N(WM_SETCURSOR),
      YX_N(WM_MOUSEACTIVATE), YX_N(WM_CHILDACTIVATE), YX_N(WM_QUEUESYNC),
      YX_N(WM_GETMINMAXINFO), YX_N(WM_PAINTICON), YX_N(WM_ICONERASEBKGND),
      YX_N(WM_NEXTDLGCTL), YX_N(WM_SPOOLERSTATUS), YX_N(WM_DRAWITEM), YX_N(WM_MEASUREITEM),
      YX_N(WM_DELETEITEM), YX_N(WM_VKEYTOITEM), YX_N(WM_CHARTOITEM), YX_N(WM_SETFONT),
      YX_N(WM_GETFONT), YX_N(WM_SETHOTKEY), YX_N(WM_GETHOTKEY), YX_N(WM_QUERYDRAGICON),
      YX_N(WM_COMPAREITEM), YX_N(WM_GETOBJECT), YX_N(WM_COMPACTING),
      YX_N(WM_WINDOWPOSCHANGING), YX_N(WM_WINDOWPOSCHANGED), YX_N(WM_COPYDATA),
      YX_N(WM_CANCELJOURNAL), YX_N(WM_NOTIFY), YX_N(WM_INPUTLANGCHANGEREQUEST),
      YX_N(WM_INPUTLANGCHANGE), YX_N(WM_TCARD), YX_N(WM_HELP), YX_N(WM_USERCHANGED),
      YX_N(WM_NOTIFYFORMAT), YX_N(WM_CONTEXTMENU), YX_N(WM_STYLECHANGING),
      YX_N(WM_STYLECHANGED), YX_N(WM_DISPLAYCHANGE), YX_N(WM_GETICON), YX_N(WM_SETICON),
      YX_N(WM_NCCREATE), YX_N(WM_NCDESTROY), YX_N(WM_NCCALCSIZE), YX_N(WM_NCHITTEST),
      YX_N(WM_NCPAINT), YX_N(WM_NCACTIVATE), YX_N(WM_GETDLGCODE), YX_N(WM_SYNCPAINT),
      YX_N(WM_NCMOUSEMOVE), YX_N(WM_NCLBUTTONDOWN), YX_N(WM_NCLBUTTONUP),
      YX_N(WM_NCLBUTTONDBLCLK), YX_N(WM_NCRBUTTONDOWN), YX_N(WM_NCRBUTTONUP),
      YX_N(WM_NCRBUTTONDBLCLK), YX_N(WM_NCMBUTTONDOWN), YX_N(WM_NCMBUTTONUP),
      YX_N(WM_NCMBUTTONDBLCLK), YX_N(WM_NCXBUTTONDOWN), YX_N(WM_NCXBUTTONUP),
      YX_N(WM_NCXBUTTONDBLCLK), YX_N(WM_INPUT), YX_N(WM_KEYDOWN), YX_N(WM_KEYUP),
      YX_N(WM_CHAR), YX_N(WM_DEADCHAR), YX_N(WM_SYSKEYDOWN), YX_N(WM_SYSKEYUP),
      YX_N(WM_SYSCHAR), YX_N(WM_SYSDEADCHAR), YX_N(WM_UNICHAR),
      YX_N(WM_IME_STARTCOMPOSITION), YX_N(WM_IME_ENDCOMPOSITION), YX_N(WM_IME_COMPOSITION),
      YX_N(WM_INITDIALOG), YX_N(WM_COMMAND), YX_N(WM_SYSCOMMAND), YX_N(WM_TIMER),
      YX_N(WM_HSCROLL), YX_N(WM_VSCROLL), YX_N(WM_INITMENU), YX_N(WM_INITMENUPOPUP),
      YX_N(WM_MENUSELECT), YX_N(WM_MENUCHAR), YX_N(WM_ENTERIDLE), YX_N(WM_MENURBUTTONUP),
      YX_N(WM_MENUDRAG), YX_N(WM_MENUGETOBJECT), YX_N(WM_UNINITMENUPOPUP),
      YX_N(WM_MENUCOMMAND), YX_N(WM_CHANGEUISTATE), YX_N(WM_UPDATEUISTATE),
      YX_N(WM_QUERYUISTATE), YX_N(WM_CTLCOLORMSGBOX), YX_N(WM_CTLCOLOREDIT),
      YX_N(WM_CTLCOLORLISTBOX), YX_N(WM_CTLCOLORBTN), YX_N(WM_CTLCOLORDLG),
      YX_N(WM_CTLCOLORSCROLLBAR), YX_N(WM_CTLCOLORSTATIC), YX_N(WM_MOUSEMOVE),
      YX_N(WM_LBUTTONDOWN), YX_N(WM_LBUTTONUP), YX_N(WM_LBUTTONDBLCLK),
      YX_N(WM_RBUTTONDOWN), YX_N(WM_RBUTTONUP), YX_N(WM_RBUTTONDBLCLK),
      YX_N(WM_MBUTTONDOWN), YX_N(WM_MBUTTONUP), YX_N(WM_MBUTTONDBLCLK), YX_N(WM_MOUSEWHEEL),
      YX_N(WM_XBUTTONDOWN), YX_N(WM_XBUTTONUP), YX_N(WM_XBUTTONDBLCLK), YX_N(WM_MOUSEHWHEEL),
      YX_N(WM_PARENTNOTIFY), YX_N(WM_ENTERMENULOOP), YX_N(WM_EXITMENULOOP),
      YX_N(WM_NEXTMENU), YX_N(WM_SIZING), YX_N(WM_CAPTURECHANGED), YX_N(WM_MOVING),
      YX_N(WM_POWERBROADCAST), YX_N(WM_DEVICECHANGE), YX_N(WM_MDICREATE),
      YX_N(WM_MDIDESTROY), YX_N(WM_MDIACTIVATE), YX_N(WM_MDIRESTORE), YX_N(WM_MDINEXT),
      YX_N(WM_MDIMAXIMIZE), YX_N(WM_MDITILE), YX_N(WM_MDICASCADE), YX_N(WM_MDIICONARRANGE),
      YX_N(WM_MDIGETACTIVE), YX_N(WM_MDISETMENU), YX_N(WM_ENTERSIZEMOVE),
      YX_N(WM_EXITSIZEMOVE), YX_N(WM_DROPFILES), YX_N(WM_MDIREFRESHMENU),
      YX_N(WM_IME_SETCONTEXT), YX_N(WM_IME_NOTIFY), YX_N(WM_IME_CONTROL),
      YX_N(WM_IME_COMPOSITIONFULL), YX_N(WM_IME_SELECT), YX_N(WM_IME_CHAR),
      YX_N(WM_IME_REQUEST), YX_N(WM_IME_KEYDOWN), YX_N(WM_IME_KEYUP), YX_N(WM_NCMOUSEHOVER),
      YX_N(WM_MOUSEHOVER), YX_N(WM_NCMOUSELEAVE), YX_N(WM_MOUSELEAVE), YX_N(WM_DPICHANGED),
      YX_N(WM_CUT), YX_N(WM_COPY), YX_N(WM_PASTE), YX_N(WM_CLEAR), YX_N(WM_UNDO),
      YX_N(WM_RENDERFORMAT), YX_N(WM_RENDERALLFORMATS), YX_N(WM_DESTROYCLIPBOARD),
      YX_N(WM_DRAWCLIPBOARD), YX_N(WM_CHANGECBCHAIN), YX_N(WM_QUERYNEWPALETTE),
      YX_N(WM_PALETTEISCHANGING), YX_N(WM_PALETTECHANGED), YX_N(WM_HOTKEY), YX_N(WM_PRINT),
      YX_N(WM_PRINTCLIENT), YX_N(WM_APPCOMMAND), YX_N(WM_THEMECHANGED),
      YX_N(WM_CLIPBOARDUPDATE), YX_N(WM_USER), YX_N(WM_APP)};
  // Keyed by value so a collision can name the constant that took the value first.
  std::map<long long, std::string> byValue;
  for (const Named& m : wm) {
    SCOPED_TRACE(m.Name);
    // Ids must fit 16 bits: 0 through 0xFFFF.
    EXPECT_GE(m.Value, 0);
    EXPECT_LE(m.Value, 0xFFFF);
    // On a duplicate key emplace leaves the map unchanged and returns the existing entry, whose
    // name goes into the failure message.
    auto [it, inserted] = byValue.emplace(m.Value, m.Name);
    EXPECT_TRUE(inserted) << "same value as " << it->second;
  }
  // Each alias must equal the entry it stands for.
  EXPECT_EQ(WM_SETTINGCHANGE, WM_WININICHANGE);
  EXPECT_EQ(WM_KEYFIRST, WM_KEYDOWN);
  EXPECT_EQ(WM_MOUSEFIRST, WM_MOUSEMOVE);
  EXPECT_EQ(WM_IME_KEYLAST, WM_IME_COMPOSITION);
}

// PeekMessage filters input by these ranges: they must hold exactly the
// client mouse messages and the key/character messages.
TEST(ConstsWindowMessages, FilterRanges) {
  // Both ranges are inclusive at each end, as PeekMessage's minimum and maximum filter are.
  auto inMouse = [](UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; };
  auto inKey = [](UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; };
  // Every client mouse message, both wheels included, must be inside the mouse range and outside
  // the key range.
  for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                 WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK,
                 WM_MOUSEWHEEL, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, WM_MOUSEHWHEEL}) {
    EXPECT_TRUE(inMouse(m)) << std::hex << m;
    EXPECT_FALSE(inKey(m)) << std::hex << m;
  }
  // WM_UNICHAR is listed so that WM_KEYLAST has to reach it.
  for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_DEADCHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR,
                 WM_SYSDEADCHAR, WM_UNICHAR}) {
    EXPECT_TRUE(inKey(m)) << std::hex << m;
    EXPECT_FALSE(inMouse(m)) << std::hex << m;
  }
  // Neighbours that must stay outside.
  for (UINT m : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCXBUTTONDBLCLK, WM_PARENTNOTIFY,
                 WM_MOUSEHOVER, WM_MOUSELEAVE, WM_IME_STARTCOMPOSITION, WM_INITDIALOG,
                 WM_INPUT, WM_IME_KEYDOWN, WM_IME_CHAR}) {
    EXPECT_FALSE(inMouse(m)) << std::hex << m;
    EXPECT_FALSE(inKey(m)) << std::hex << m;
  }
}

// Virtual keys: letters and digits are their ASCII codes, and the numbered
// families are consecutive (code steps through them by offset).
TEST(ConstsVirtualKeys, FamiliesAreConsecutive) {
  const int letters[] = {VK_A, VK_B, VK_C, VK_D, VK_E, VK_F, VK_G, VK_H, VK_I, VK_J, VK_K, VK_L, VK_M,
                         VK_N, VK_O, VK_P, VK_Q, VK_R, VK_S, VK_T, VK_U, VK_V, VK_W, VK_X, VK_Y, VK_Z};
  // 'A' + i: VK_A is 65 and VK_Z is 90.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(letters[i], 'A' + i) << i;
  const int digits[] = {VK_0, VK_1, VK_2, VK_3, VK_4, VK_5, VK_6, VK_7, VK_8, VK_9};
  // Digit keys start at 0x30, the ASCII code of '0'.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(digits[i], 0x30 + i) << i;
  const int pad[] = {VK_NUMPAD0, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4,
                     VK_NUMPAD5, VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9};
  // Keypad digits run from 0x60, so VK_NUMPAD9 is 0x69.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pad[i], 0x60 + i) << i;
  const int fkeys[] = {VK_F1,  VK_F2,  VK_F3,  VK_F4,  VK_F5,  VK_F6,  VK_F7,  VK_F8,
                       VK_F9,  VK_F10, VK_F11, VK_F12, VK_F13, VK_F14, VK_F15, VK_F16,
                       VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F23, VK_F24};
  // Function keys from 0x70, so F24 is 0x87.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(fkeys[i], 0x70 + i) << "F" << i + 1;
  // Keypad operators follow the digits; the side-specific modifiers pair up
  // with their generic key in the order shift, control, alt.
  EXPECT_EQ(VK_MULTIPLY, VK_NUMPAD9 + 1);
  EXPECT_EQ(VK_DIVIDE, VK_MULTIPLY + 5);
  EXPECT_EQ(VK_LSHIFT, 0xA0);
  // Left and right variants alternate from 0xA0, so left control is two past left shift and left
  // alt four past, with right alt right after it.
  EXPECT_EQ(VK_LCONTROL, VK_LSHIFT + 2);
  EXPECT_EQ(VK_LMENU, VK_LSHIFT + 4);
  EXPECT_EQ(VK_RMENU, VK_LMENU + 1);
}

// Mouse key-state bits, KF_* flags, tracking and owner-draw flags are bit
// masks: each a single distinct bit within its group.
TEST(ConstsFlags, SingleDistinctBitsPerGroup) {
  // One inner list per flag family; flags need only be distinct within their own family, so
  // different lists may reuse a bit.
  const std::vector<std::vector<Named>> groups = {
      {YX_N(MK_LBUTTON), YX_N(MK_RBUTTON), YX_N(MK_SHIFT), YX_N(MK_CONTROL), YX_N(MK_MBUTTON),
       YX_N(MK_XBUTTON1), YX_N(MK_XBUTTON2)},
      {YX_N(KF_EXTENDED), YX_N(KF_DLGMODE), YX_N(KF_MENUMODE), YX_N(KF_ALTDOWN), YX_N(KF_REPEAT),
       YX_N(KF_UP)},
      {YX_N(TME_HOVER), YX_N(TME_LEAVE), YX_N(TME_NONCLIENT), YX_N(TME_QUERY), YX_N(TME_CANCEL)},
      {YX_N(SWP_NOSIZE), YX_N(SWP_NOMOVE), YX_N(SWP_NOZORDER), YX_N(SWP_NOREDRAW),
       YX_N(SWP_NOACTIVATE), YX_N(SWP_FRAMECHANGED), YX_N(SWP_SHOWWINDOW), YX_N(SWP_HIDEWINDOW),
       YX_N(SWP_NOCOPYBITS), YX_N(SWP_NOOWNERZORDER), YX_N(SWP_NOSENDCHANGING),
       YX_N(SWP_DEFERERASE), YX_N(SWP_ASYNCWINDOWPOS)},
      {YX_N(RDW_INVALIDATE), YX_N(RDW_INTERNALPAINT), YX_N(RDW_ERASE), YX_N(RDW_VALIDATE),
       YX_N(RDW_NOINTERNALPAINT), YX_N(RDW_NOERASE), YX_N(RDW_NOCHILDREN), YX_N(RDW_ALLCHILDREN),
       YX_N(RDW_UPDATENOW), YX_N(RDW_ERASENOW), YX_N(RDW_FRAME), YX_N(RDW_NOFRAME)},
      {YX_N(DCX_WINDOW), YX_N(DCX_CACHE), YX_N(DCX_NORESETATTRS), YX_N(DCX_CLIPCHILDREN),
       YX_N(DCX_CLIPSIBLINGS), YX_N(DCX_PARENTCLIP), YX_N(DCX_EXCLUDERGN), YX_N(DCX_INTERSECTRGN),
       YX_N(DCX_EXCLUDEUPDATE), YX_N(DCX_INTERSECTUPDATE), YX_N(DCX_LOCKWINDOWUPDATE),
       YX_N(DCX_VALIDATE)},
      {YX_N(WS_POPUP), YX_N(WS_CHILD), YX_N(WS_MINIMIZE), YX_N(WS_VISIBLE), YX_N(WS_DISABLED),
       YX_N(WS_CLIPSIBLINGS), YX_N(WS_CLIPCHILDREN), YX_N(WS_MAXIMIZE), YX_N(WS_BORDER),
       YX_N(WS_DLGFRAME), YX_N(WS_VSCROLL), YX_N(WS_HSCROLL), YX_N(WS_SYSMENU),
       YX_N(WS_THICKFRAME), YX_N(WS_MINIMIZEBOX), YX_N(WS_MAXIMIZEBOX)},
      {YX_N(WS_EX_DLGMODALFRAME), YX_N(WS_EX_NOPARENTNOTIFY), YX_N(WS_EX_TOPMOST),
       YX_N(WS_EX_ACCEPTFILES), YX_N(WS_EX_TRANSPARENT), YX_N(WS_EX_MDICHILD),
       YX_N(WS_EX_TOOLWINDOW), YX_N(WS_EX_WINDOWEDGE), YX_N(WS_EX_CLIENTEDGE),
       YX_N(WS_EX_CONTEXTHELP), YX_N(WS_EX_RIGHT), YX_N(WS_EX_RTLREADING),
       YX_N(WS_EX_LEFTSCROLLBAR), YX_N(WS_EX_CONTROLPARENT), YX_N(WS_EX_STATICEDGE),
       YX_N(WS_EX_APPWINDOW), YX_N(WS_EX_LAYERED), YX_N(WS_EX_NOINHERITLAYOUT),
       YX_N(WS_EX_NOREDIRECTIONBITMAP), YX_N(WS_EX_LAYOUTRTL), YX_N(WS_EX_COMPOSITED),
       YX_N(WS_EX_NOACTIVATE)},
      {YX_N(CS_VREDRAW), YX_N(CS_HREDRAW), YX_N(CS_DBLCLKS), YX_N(CS_OWNDC), YX_N(CS_CLASSDC),
       YX_N(CS_PARENTDC), YX_N(CS_NOCLOSE), YX_N(CS_SAVEBITS), YX_N(CS_BYTEALIGNCLIENT),
       YX_N(CS_BYTEALIGNWINDOW), YX_N(CS_GLOBALCLASS), YX_N(CS_IME), YX_N(CS_DROPSHADOW)},
      {YX_N(AW_HOR_POSITIVE), YX_N(AW_HOR_NEGATIVE), YX_N(AW_VER_POSITIVE), YX_N(AW_VER_NEGATIVE),
       YX_N(AW_CENTER), YX_N(AW_HIDE), YX_N(AW_ACTIVATE), YX_N(AW_SLIDE), YX_N(AW_BLEND)},
      {YX_N(ODS_SELECTED), YX_N(ODS_GRAYED), YX_N(ODS_DISABLED), YX_N(ODS_CHECKED), YX_N(ODS_FOCUS),
       YX_N(ODS_DEFAULT), YX_N(ODS_HOTLIGHT), YX_N(ODS_INACTIVE), YX_N(ODS_NOACCEL),
       YX_N(ODS_NOFOCUSRECT), YX_N(ODS_COMBOBOXEDIT)},
  };
  for (const auto& group : groups) {
    // The bits of the group seen so far; 64 bits leave room for every 32-bit flag.
    unsigned long long seen = 0;
    for (const Named& f : group) {
      SCOPED_TRACE(f.Name);
      // Unsigned, so the bit tests work on top-bit values such as WS_POPUP 0x80000000.
      const auto v = static_cast<unsigned long long>(f.Value);
      EXPECT_NE(v, 0u);
      // v & (v - 1) clears the lowest set bit, so it is zero only for a single bit: 0x20 & 0x1F =
      // 0 passes, 0x30 & 0x2F = 0x20 fails.
      EXPECT_EQ(v & (v - 1), 0u) << "not a single bit";
      // Any overlap with the OR of earlier flags means two names in the group share a bit.
      EXPECT_EQ(seen & v, 0u) << "bit shared with another flag of the group";
      seen |= v;
    }
  }
}

#undef YX_N

}  // namespace
