// Typed message views: decoding of WParam/LParam as the handlers read them
// (signed packed coordinates, signed wheel delta, flag words), setters that
// touch only their field, Result and pointer fields written through.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "platform/win/Messages.h"
#include "platform/win/WinConsts.h"

using namespace yx;

namespace {

// Layout the rest of the system relies on.
static_assert(offsetof(NCCALCSIZE_PARAMS, rgrc) == 0, "WM_NCCALCSIZE readers take LParam as the first rect");
// Standard layout keeps the field offsets fixed, so a pointer carried in LParam can be read as
// these structs.
static_assert(std::is_standard_layout_v<NCCALCSIZE_PARAMS> && std::is_standard_layout_v<WINDOWPOS>);
// WParam, LParam and Result are pointer-sized, so a pointer or handle stored in them keeps all its
// bits; the timer and pointer tests depend on this.
static_assert(sizeof(TMessage::WParam) == sizeof(void*) && sizeof(TMessage::LParam) == sizeof(void*));
static_assert(sizeof(TMessage::Result) == sizeof(void*));
static_assert(sizeof(WINDOWPOS::hwnd) == sizeof(void*) && sizeof(TMsg::hwnd) == sizeof(void*));
// As an aggregate, TMessage is brace-initialized in field order: message, WParam, LParam, Result.
static_assert(std::is_aggregate_v<TMessage>);

// Result starts at 0, so any nonzero Result seen later was written through a view.
TMessage Make(UINT msg, WPARAM wp, LPARAM lp) { return TMessage{msg, wp, lp, 0}; }

// LParam as the platform delivers it on 64-bit: the 32-bit value, sometimes
// sign-extended. Both forms must decode alike.
LPARAM SignExtended(uint32_t v) { return LPARAM(int32_t(v)); }

struct PointCase {
  LPARAM LParam;
  int X, Y;
};

TEST(ConstsMessageViews, PackedCoordinatesAreSigned16) {
  const PointCase cases[] = {
      {MAKELPARAM(10, 20), 10, 20},
      {MAKELPARAM(-5, -1), -5, -1},
      {MAKELPARAM(32767, -32768), 32767, -32768},
      {MAKELPARAM(-1920, 1079), -1920, 1079},  // monitor left of the primary
      {SignExtended(0xFFFEFFFBu), -5, -2},
      {LPARAM(0xFFFEFFFBu), -5, -2},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "LParam " << std::hex << c.LParam);
    // Every view that reads packed coordinates from LParam must decode them the same way. Keys
    // come from WParam and are kept unchanged.
    TMessage m = Make(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, c.LParam);
    TWMMouse mouse(m);
    EXPECT_EQ(mouse.XPos(), c.X);
    EXPECT_EQ(mouse.YPos(), c.Y);
    EXPECT_EQ(mouse.Pos(), TPoint(c.X, c.Y));
    EXPECT_EQ(mouse.Keys(), MK_LBUTTON | MK_SHIFT);
    TWMNCHitTest hit(m);
    EXPECT_EQ(hit.Pos(), TPoint(c.X, c.Y));
    TWMMove move(m);
    EXPECT_EQ(move.Pos(), TPoint(c.X, c.Y));
    TWMSysCommand sys(m);
    EXPECT_EQ(sys.XPos(), c.X);
    EXPECT_EQ(sys.YPos(), c.Y);
    // For non-client mouse messages, the hit-test code travels in WParam and the cursor point in
    // LParam.
    TMessage nc = Make(WM_NCLBUTTONDOWN, HTCAPTION, c.LParam);
    TWMNCHitMessage ncm(nc);
    EXPECT_EQ(ncm.HitTest(), HTCAPTION);
    EXPECT_EQ(ncm.XCursor(), c.X);
    EXPECT_EQ(ncm.YCursor(), c.Y);
  }
}

TEST(ConstsMessageViews, SetPosRoundTripsAndShiftsHitTest) {
  TMessage m = Make(WM_NCHITTEST, 0, MAKELPARAM(100, 50));
  TWMNCHitTest hit(m);
  // A handler shifting the point into another window's coordinates.
  hit.SetPos(hit.XPos() - 150, hit.YPos() - 80);
  EXPECT_EQ(hit.Pos(), TPoint(-50, -30));
  EXPECT_EQ(GET_X_LPARAM(m.LParam), -50);
  EXPECT_EQ(GET_Y_LPARAM(m.LParam), -30);
  // The extremes of the signed 16-bit range must survive a write and a read.
  hit.SetPos(TPoint(-32768, 32767));
  EXPECT_EQ(hit.Pos(), TPoint(-32768, 32767));
}

TEST(ConstsMessageViews, ResultIsWrittenThroughTheView) {
  TMessage m = Make(WM_NCHITTEST, 0, MAKELPARAM(1, 1));
  {
    // The view refers to the message, so Result written inside this block is still in m after the
    // view is gone.
    TWMNCHitTest hit(m);
    hit.Result = HTTRANSPARENT;
  }
  EXPECT_EQ(m.Result, HTTRANSPARENT);
  // Two views over one message share its Result.
  TWMNCHitTest a(m);
  TWMView b(m);
  a.Result = HTBOTTOMRIGHT;
  EXPECT_EQ(b.Result, HTBOTTOMRIGHT);
  b.Result = MA_NOACTIVATE;
  EXPECT_EQ(a.Result, MA_NOACTIVATE);
  EXPECT_EQ(m.Result, MA_NOACTIVATE);
  EXPECT_EQ(a.Msg(), WM_NCHITTEST);
}

struct WheelCase {
  int Delta;
  UINT Keys;
};

// WParam's high word is the delta as a signed 16-bit value and its low word holds the keys. The
// -32768 and -1 cases check the sign, 32767 the largest positive delta.
TEST(ConstsMessageViews, WheelDeltaIsSignedHighWord) {
  const WheelCase cases[] = {{WHEEL_DELTA, 0},
                             {-WHEEL_DELTA, MK_CONTROL},
                             {-3 * WHEEL_DELTA, MK_SHIFT | MK_LBUTTON},
                             {32767, 0},
                             {-32768, MK_MBUTTON},
                             {-1, 0}};
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.Delta);
    TMessage m = Make(WM_MOUSEWHEEL, MAKEWPARAM(int(c.Keys), c.Delta), MAKELPARAM(-300, 200));
    TWMMouseWheel w(m);
    EXPECT_EQ(w.WheelDelta(), c.Delta);
    EXPECT_EQ(w.Keys(), c.Keys);
    EXPECT_EQ(w.Pos(), TPoint(-300, 200));
  }
}

// Width and height are unsigned words: 40000 has to come back as 40000, not as a negative number.
TEST(ConstsMessageViews, SizeIsUnsignedWords) {
  TMessage m = Make(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 40000));
  TWMSize s(m);
  EXPECT_EQ(s.SizeType(), SIZE_MAXIMIZED);
  EXPECT_EQ(s.Width(), 1920);
  EXPECT_EQ(s.Height(), 40000);
  TMessage z = Make(WM_SIZE, SIZE_MINIMIZED, 0);
  TWMSize zs(z);
  EXPECT_EQ(zs.SizeType(), SIZE_MINIMIZED);
  EXPECT_EQ(zs.Width(), 0);
  EXPECT_EQ(zs.Height(), 0);
}

TEST(ConstsMessageViews, KeyViewDecodesAndSwallows) {
  // Key up of Alt+F4 style data: repeat 1, scan 0x3E, previous state down,
  // transition up, context (Alt) set.
  const WPARAM wp = (WPARAM(0xABCD) << 16) | WPARAM(VK_F4);
  // The high word of this LParam is where KeyFlags reads the flags and the scan code checked
  // below.
  TMessage m = Make(WM_SYSKEYUP, wp, SignExtended(0xE03E0001u));
  TWMKey k(m);
  EXPECT_EQ(k.CharCode(), VK_F4);
  EXPECT_EQ(k.RepeatCount(), 1);
  // KeyData is the whole 32-bit LParam as a signed value.
  EXPECT_EQ(k.KeyData(), LONG(int32_t(0xE03E0001u)));
  EXPECT_NE(k.KeyFlags() & KF_UP, 0u);
  EXPECT_NE(k.KeyFlags() & KF_REPEAT, 0u);
  EXPECT_NE(k.KeyFlags() & KF_ALTDOWN, 0u);
  EXPECT_EQ(k.KeyFlags() & KF_EXTENDED, 0u);
  EXPECT_EQ(k.KeyFlags() & 0xFF, 0x3Eu);  // scan code
  // Swallowing the key clears only the character code.
  k.SetCharCode(0);
  EXPECT_EQ(k.CharCode(), 0);
  // The high word 0xABCD survives, so SetCharCode writes only WParam's low word.
  EXPECT_EQ(m.WParam, WPARAM(0xABCD) << 16);
  k.SetCharCode(VK_RETURN);
  EXPECT_EQ(m.WParam, (WPARAM(0xABCD) << 16) | WPARAM(VK_RETURN));
  // Characters are full UTF-16 code units.
  TMessage c = Make(WM_CHAR, 0x4E2D, 1);
  TWMChar ch(c);
  EXPECT_EQ(ch.CharCode(), 0x4E2D);
}

TEST(ConstsMessageViews, ActivateSetCursorMouseActivate) {
  // WParam's low word is the activation state and its nonzero high word means minimized; LParam is
  // the other window.
  TMessage a = Make(WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), LPARAM(0x5678));
  TWMActivate act(a);
  EXPECT_EQ(act.Active(), WA_CLICKACTIVE);
  EXPECT_TRUE(act.Minimized());
  EXPECT_EQ(act.ActiveWindow(), uintptr_t(0x5678));
  TMessage a2 = Make(WM_ACTIVATE, WA_INACTIVE, 0);
  TWMActivate act2(a2);
  EXPECT_EQ(act2.Active(), WA_INACTIVE);
  EXPECT_FALSE(act2.Minimized());
  EXPECT_EQ(act2.ActiveWindow(), uintptr_t(0));

  // WParam carries the window under the cursor. LParam's low word is the hit-test code and its
  // high word is the mouse message.
  TMessage sc = Make(WM_SETCURSOR, WPARAM(0x1234), MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
  TWMSetCursor cur(sc);
  EXPECT_EQ(cur.CursorWnd(), uintptr_t(0x1234));
  EXPECT_EQ(cur.HitTest(), HTERROR);
  EXPECT_EQ(cur.MouseMsg(), WM_LBUTTONDOWN);
  TMessage sc2 = Make(WM_SETCURSOR, 0, MAKELPARAM(HTBOTTOMRIGHT, WM_MOUSEMOVE));
  EXPECT_EQ(TWMSetCursor(sc2).HitTest(), HTBOTTOMRIGHT);

  TMessage ma = Make(WM_MOUSEACTIVATE, WPARAM(0x99), MAKELPARAM(HTTRANSPARENT, WM_RBUTTONDOWN));
  TWMMouseActivate mact(ma);
  EXPECT_EQ(mact.TopLevel(), uintptr_t(0x99));
  EXPECT_EQ(mact.HitTestCode(), HTTRANSPARENT);
  EXPECT_EQ(mact.MouseMsg(), WM_RBUTTONDOWN);
  mact.Result = MA_NOACTIVATE;
  // Result is written through the view, and MA_NOACTIVATE is stored as 3.
  EXPECT_EQ(ma.Result, 3);
}

TEST(ConstsMessageViews, SysCommandMasksLowBits) {
  struct Case {
    WPARAM WParam;
    UINT Command;
  };
  // Command clears the low four bits and CmdType keeps them: 0xF012 and 0xF011 both give SC_MOVE
  // (0xF010), and SC_SIZE plus a sizing edge gives SC_SIZE.
  const Case cases[] = {{0xF012, SC_MOVE},
                        {0xF011, SC_MOVE},
                        {SC_SIZE + WMSZ_BOTTOMRIGHT, SC_SIZE},
                        {SC_SIZE + WMSZ_LEFT, SC_SIZE},
                        {SC_MINIMIZE, SC_MINIMIZE},
                        {SC_RESTORE | 0x2, SC_RESTORE},
                        {SC_KEYMENU, SC_KEYMENU}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.WParam);
    TMessage m = Make(WM_SYSCOMMAND, c.WParam, MAKELPARAM(-10, 20));
    TWMSysCommand s(m);
    EXPECT_EQ(s.CmdType(), UINT(c.WParam));
    EXPECT_EQ(s.Command(), c.Command);
  }
  TMessage k = Make(WM_SYSCOMMAND, SC_KEYMENU, 'f');
  // For SC_KEYMENU, LParam holds the menu key's character.
  EXPECT_EQ(TWMSysCommand(k).Key(), 'f');
}

TEST(ConstsMessageViews, PointerFieldsReachTheSender) {
  // WM_WINDOWPOSCHANGING: a handler enlarging the header by 25 pixels.
  WINDOWPOS wp{0x10, uintptr_t(HWND_TOPMOST), 5, -7, 100, 40, SWP_NOZORDER | SWP_NOACTIVATE};
  TMessage m = Make(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  TWMWindowPosMsg v(m);
  ASSERT_EQ(v.WindowPos(), &wp);
  EXPECT_EQ(v.WindowPos()->hwndInsertAfter, uintptr_t(intptr_t(-1)));
  // The view hands back the sender's own struct, so these changes land in wp and are not made on a
  // copy.
  v.WindowPos()->cx += 25;
  v.WindowPos()->flags |= SWP_NOSIZE;
  EXPECT_EQ(wp.cx, 125);
  EXPECT_EQ(wp.flags, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);

  // WM_NCCALCSIZE in both forms: the first rectangle is what gets shrunk.
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = TRect(0, 0, 300, 200);
  p.lppos = &wp;
  // With WParam TRUE, LParam points to the full parameter struct.
  TMessage c1 = Make(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  TWMNCCalcSize cs(c1);
  EXPECT_TRUE(cs.CalcValidRects());
  EXPECT_EQ(cs.CalcSize_Params()->lppos, &wp);
  *cs.FirstRect() = TRect(4, 30, 296, 196);
  EXPECT_EQ(p.rgrc[0], TRect(4, 30, 296, 196));
  TRect single(10, 10, 50, 50);
  // With WParam FALSE, LParam points to a single rectangle only.
  TMessage c2 = Make(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&single));
  TWMNCCalcSize cs2(c2);
  EXPECT_FALSE(cs2.CalcValidRects());
  cs2.FirstRect()->Top += 20;
  EXPECT_EQ(single, TRect(10, 30, 50, 50));

  // WM_GETMINMAXINFO: maximised position and tracking limits.
  MINMAXINFO mmi{};
  TMessage g = Make(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  TWMGetMinMaxInfo gv(g);
  gv.MinMaxInfo()->ptMaxPosition = TPoint(-8, -8);
  gv.MinMaxInfo()->ptMinTrackSize = TPoint(200, 120);
  EXPECT_EQ(mmi.ptMaxPosition, TPoint(-8, -8));
  EXPECT_EQ(mmi.ptMinTrackSize, TPoint(200, 120));

  // WM_MOVING / WM_SIZING: the dragged rectangle clamped in place.
  TRect drag(-50, 10, 150, 110);
  // The edge comes from WParam. DragRect points to the caller's rectangle, which is clamped in
  // place.
  TMessage mv = Make(WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&drag));
  TWMSizing sz(mv);
  EXPECT_EQ(sz.Edge(), WMSZ_TOPLEFT);
  if (sz.DragRect()->Left < 0) sz.DragRect()->Left = 0;
  EXPECT_EQ(drag, TRect(0, 10, 150, 110));
}

TEST(ConstsMessageViews, CommandNotifyScrollTimer) {
  // The item ID is WParam's low word, the notification code its high word, and the control handle
  // is LParam.
  TMessage c = Make(WM_COMMAND, MAKEWPARAM(1001, int(EN_VSCROLL)), LPARAM(0xBEEF));
  TWMCommand cmd(c);
  EXPECT_EQ(cmd.ItemID(), 1001);
  EXPECT_EQ(cmd.NotifyCode(), EN_VSCROLL);
  EXPECT_EQ(cmd.Ctl(), uintptr_t(0xBEEF));
  TMessage menu = Make(WM_COMMAND, MAKEWPARAM(65535, 0), 0);
  // 65535 comes back unsigned, not as -1.
  EXPECT_EQ(TWMCommand(menu).ItemID(), 65535);
  EXPECT_EQ(TWMCommand(menu).NotifyCode(), 0);

  // The fields are hwndFrom, idFrom and code. The negative code is stored as UINT and read back as
  // -551 through an int cast.
  NMHDR hdr{0x42, 7, UINT(-551)};
  TMessage n = Make(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&hdr));
  TWMNotify nv(n);
  EXPECT_EQ(nv.IDCtrl(), 7);
  ASSERT_EQ(nv.NMHdr(), &hdr);
  EXPECT_EQ(int(nv.NMHdr()->code), -551);
  nv.Result = 1;  // e.g. refuse a selection change
  EXPECT_EQ(n.Result, 1);

  // The scroll code is the low word and the position the high word. A zero LParam means no
  // scroll-bar control.
  TMessage s = Make(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300), 0);
  TWMScroll sv(s);
  EXPECT_EQ(sv.ScrollCode(), SB_THUMBPOSITION);
  EXPECT_EQ(sv.Pos(), 300);
  EXPECT_EQ(sv.ScrollBar(), uintptr_t(0));

  // Timer ids are pointer-sized: an object address used as an id survives.
  int anchor = 0;
  // The id is the full pointer-sized address, so a truncated WParam would lose its upper bits on
  // 64-bit.
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(&anchor);
  TMessage t = Make(WM_TIMER, id, 0);
  EXPECT_EQ(TWMTimer(t).TimerID(), id);
  EXPECT_EQ(TWMTimer(t).TimerProc(), 0);
}

TEST(ConstsMessageViews, PaintEraseNcActivateShowFocus) {
  // A DC travels in WParam both ways: WM_PAINT with a supplied DC, and
  // WM_ERASEBKGND. Only the pointer value is looked at, never the object.
  TMessage p0 = Make(WM_PAINT, 0, 0);
  EXPECT_EQ(TWMPaint(p0).DC(), nullptr);
  // The buffer only supplies a distinct address; the views compare the handle value and never use
  // it as a DC.
  alignas(16) static unsigned char fakeDC[16];
  HDC dc = reinterpret_cast<HDC>(fakeDC);
  TMessage p = Make(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(TWMPaint(p).DC(), dc);
  TMessage e = Make(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 1);
  TWMEraseBkgnd ev(e);
  EXPECT_EQ(ev.DC(), dc);
  ev.Result = 1;
  EXPECT_EQ(e.Result, 1);
  // Active reads WParam only: the -1 in LParam does not affect it.
  TMessage na = Make(WM_NCACTIVATE, FALSE, -1);
  EXPECT_FALSE(TWMNCActivate(na).Active());
  TMessage na2 = Make(WM_NCACTIVATE, TRUE, 0);
  EXPECT_TRUE(TWMNCActivate(na2).Active());
  TMessage sw = Make(WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
  TWMShowWindow swv(sw);
  EXPECT_FALSE(swv.Show());
  EXPECT_EQ(swv.Status(), SW_PARENTCLOSING);
  TMessage f = Make(WM_KILLFOCUS, WPARAM(0x77), 0);
  EXPECT_EQ(TWMKillFocus(f).FocusedWnd(), uintptr_t(0x77));
}

TEST(ConstsMessageViews, RawMessageWordAccessors) {
  // LParam is sign-extended, so its upper 32 bits are all ones. The word accessors must still give
  // unsigned words from the low 32 bits only: 0xFFFF and 0x8001.
  TMessage m = Make(WM_USER, MAKEWPARAM(0x1234, 0xFEDC), SignExtended(0x8001FFFFu));
  // ResultLo and ResultHi split Result the same way: 0x00050006 gives 6 and 5.
  m.Result = LRESULT(0x00050006);
  EXPECT_EQ(m.WParamLo(), 0x1234);
  EXPECT_EQ(m.WParamHi(), 0xFEDC);
  EXPECT_EQ(m.LParamLo(), 0xFFFF);
  EXPECT_EQ(m.LParamHi(), 0x8001);
  EXPECT_EQ(m.ResultLo(), 6);
  EXPECT_EQ(m.ResultHi(), 5);
}

}  // namespace
