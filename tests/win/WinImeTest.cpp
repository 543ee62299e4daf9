// Input contexts and compositions: the messages an input method's events
// become, the strings a window reads while handling them, what the default
// handling makes of a result, and what a backend is told about where the
// composition goes.
#include <gtest/gtest.h>

#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

std::string Utf8(const String& S) {
  std::string out;
  for (char16_t c : S) {
    if (c < 0x80) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      out += buf;
    }
  }
  return out;
}

// Reads one composition string in two calls. The first call passes a null buffer and length 0 to
// get the size in bytes. A zero or negative answer (empty, or an error code) yields an empty
// string. Otherwise it allocates bytes/2 units and reads again, for example "nih" gives 6 bytes
// and 3 units.
String ReadString(HIMC Imc, DWORD Index) {
  LONG bytes = ImmGetCompositionString(Imc, Index, nullptr, 0);
  if (bytes <= 0) return String();
  String s(size_t(bytes) / 2, u'\0');
  LONG got = ImmGetCompositionString(Imc, Index, s.data(), DWORD(bytes));
  // The second call may copy fewer bytes or fail, so the string is trimmed to what was actually
  // copied, with a negative result clamped to zero.
  s.resize(size_t(std::max<LONG>(got, 0)) / 2);
  return s;
}

class WinIme : public WinTest {
 protected:
  // A focused top-level window; while it handles WM_IME_COMPOSITION it logs
  // what its context holds ("comp ... cursor=N" / "result ...").
  HWND MakeFocused(bool HandleResult) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    SetFocus(h);
    // Creation and focus changes are flushed before the handler is installed and the log is
    // cleared, so they never reach the IME log.
    Desk().ProcessPending();
    // The handler reads the context while WM_IME_COMPOSITION is being handled, as an application
    // would. It returns true, so that default handling is skipped, only when HandleResult is set
    // and lParam carries GCS_RESULTSTR (0x800). Composition updates (GCS_COMPSTR|GCS_CURSORPOS,
    // logged as 0x88) always fall through.
    Rec().Handler = [HandleResult](HWND W, UINT M, WPARAM, LPARAM L, LRESULT& R) {
      if (M != WM_IME_COMPOSITION) return false;
      HIMC imc = ImmGetContext(W);
      // A GCS_CURSORPOS query needs no buffer, because the cursor comes back as the return value
      // itself.
      if (DWORD(L) & GCS_COMPSTR)
        Rec().Log.push_back("comp " + Utf8(ReadString(imc, GCS_COMPSTR)) +
                            " cursor=" + std::to_string(ImmGetCompositionString(imc, GCS_CURSORPOS, nullptr, 0)));
      if (DWORD(L) & GCS_RESULTSTR) Rec().Log.push_back("result " + Utf8(ReadString(imc, GCS_RESULTSTR)));
      ImmReleaseContext(W, imc);
      R = 0;
      // Returning false for a result lets the default handling turn it into IME_CHAR and CHAR
      // messages, which DefaultHandlingTurnsTheResultIntoCharactersOneUnitEach relies on.
      return HandleResult && (DWORD(L) & GCS_RESULTSTR);
    };
    Clear();
    return h;
  }
  // Keeps the IME messages, the handler's own "comp" and "result" lines, and CHAR, in the order
  // they happened.
  Strings ImeLog() const {
    return Log({"IME_START", "IME_COMPOSITION", "IME_END", "IME_CHAR", "comp", "result", "CHAR"});
  }
};

// Each update arrives as IME_COMPOSITION 0x88, and the handler sees the new string and cursor
// during that message. The commit arrives as 0x800 and is followed by IME_END. The handler claims
// the result, so no IME_CHAR or CHAR follows.
TEST_F(WinIme, CompositionBecomesStartUpdatesResultAndEnd) {
  MakeFocused(true);
  Desk().ImeStart();
  Desk().ImeCompose(u"ni", 2);
  Desk().ImeCompose(u"nih", 1);
  Desk().ImeCommit(u"\u4F60\u597D");
  EXPECT_EQ(ImeLog(), (Strings{"IME_START", "IME_COMPOSITION 0x88", "comp ni cursor=2", "IME_COMPOSITION 0x88",
                               "comp nih cursor=1", "IME_COMPOSITION 0x800", "result \\u4F60\\u597D", "IME_END"}));
}

// ImeCompose with no ImeStart still produces IME_START first. A cursor of 7 on the two-unit "ab"
// is reported as 2. A cancel sends IME_COMPOSITION with lParam 0 and then IME_END.
TEST_F(WinIme, AnUpdateWithoutAStartStartsTheCompositionAndTheCursorIsClamped) {
  MakeFocused(true);
  Desk().ImeCompose(u"ab", 7);
  Desk().ImeCancel();
  EXPECT_EQ(ImeLog(), (Strings{"IME_START", "IME_COMPOSITION 0x88", "comp ab cursor=2", "IME_COMPOSITION 0x0",
                               "IME_END"}));
  // A cancelled composition leaves nothing to read.
  EXPECT_EQ(ImmGetCompositionString(ImmGetContext(GetFocus()), GCS_COMPSTR, nullptr, 0), 0);
}

// "A" plus U+1F600 is three UTF-16 units: 'A', 0xD83D (55357) and 0xDE00 (56832). Default handling
// emits an IME_CHAR and then a CHAR for each unit, so the pair is never combined into one message.
TEST_F(WinIme, DefaultHandlingTurnsTheResultIntoCharactersOneUnitEach) {
  MakeFocused(false);
  Desk().ImeStart();
  Desk().ImeCompose(u"x", 1);
  Desk().ImeCommit(u"A\U0001F600");
  EXPECT_EQ(ImeLog(), (Strings{"IME_START", "IME_COMPOSITION 0x88", "comp x cursor=1", "IME_COMPOSITION 0x800",
                               "result A\\uD83D\\uDE00", "IME_CHAR 'A'", "CHAR 'A'", "IME_CHAR 55357",
                               "CHAR 55357", "IME_CHAR 56832", "CHAR 56832", "IME_END"}));
}

// A commit with no composition open produces no IME messages at all, only one CHAR per unit.
TEST_F(WinIme, ResultWithoutACompositionIsTypedAsCharacters) {
  MakeFocused(true);
  Desk().ImeCommit(u"ok");
  EXPECT_EQ(ImeLog(), (Strings{"CHAR 'o'", "CHAR 'k'"}));
}

TEST_F(WinIme, CompositionStringsAreCountedInBytes) {
  HWND h = MakeFocused(true);
  // "a" plus U+1F600 plus "b" is four UTF-16 units, which is 8 bytes, with the cursor set to 3.
  Desk().ImeCompose(u"a\U0001F600b", 3);
  HIMC imc = ImmGetContext(h);
  ASSERT_NE(imc, 0u);
  struct Case {
    DWORD Index;
    DWORD BufLen;  // 0: ask for the size
    LONG Expected;
  };
  const Case cases[] = {
      {GCS_COMPSTR, 0, 8},     // four UTF-16 units
      {GCS_COMPSTR, 64, 8},    // copies all of it
      {GCS_COMPSTR, 4, 4},     // only what fits
      {GCS_COMPSTR, 5, 4},     // never half a unit
      {GCS_RESULTSTR, 0, 0},   // no result yet
      {GCS_CURSORPOS, 0, 3},   // in characters
      {GCS_COMPATTR, 0, IMM_ERROR_GENERAL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.Index) + "/" + std::to_string(k.BufLen));
    // The buffer is zeroed and holds 64 bytes, the largest BufLen in the table, so a short copy
    // never overruns and its extent can be checked.
    char16_t buf[32] = {};
    EXPECT_EQ(ImmGetCompositionString(imc, k.Index, k.BufLen ? buf : nullptr, k.BufLen), k.Expected);
    // With at least 4 bytes the copy starts at the beginning of the string: 'a', then the high
    // surrogate. A 4-byte limit splits the pair between units.
    if (k.Index == GCS_COMPSTR && k.BufLen >= 4) {
      EXPECT_EQ(buf[0], u'a');
      EXPECT_EQ(buf[1], 0xD83D);
    }
  }
  // A null handle and an unknown handle both report IMM_ERROR_GENERAL, not 0.
  EXPECT_EQ(ImmGetCompositionString(0, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_EQ(ImmGetCompositionString(0x7777, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
}

// Covers both ways a window loses composition: a detached (null) context and a closed one. In
// either case input-method events turn into plain characters, and the backend's target is marked
// disabled.
TEST_F(WinIme, WindowWithoutAnOpenContextGetsNoComposition) {
  struct Case {
    const char* Name;
    bool Detach;  // null context, else a closed one
  };
  for (const Case k : {Case{"detached", true}, Case{"closed", false}}) {
    SCOPED_TRACE(k.Name);
    // Each pass makes and later destroys its own window, so the focus and the log start fresh.
    HWND h = MakeFocused(true);
    HIMC imc = ImmGetContext(h);
    ASSERT_NE(imc, 0u);
    if (k.Detach) {
      EXPECT_EQ(ImmAssociateContext(h, 0), imc);
      EXPECT_EQ(ImmGetContext(h), 0u);
    } else {
      EXPECT_TRUE(ImmSetOpenStatus(imc, FALSE));
      EXPECT_FALSE(ImmGetOpenStatus(imc));
    }
    // The backend target is disabled at once, before any input-method event arrives.
    EXPECT_FALSE(Desk().ImeTarget().Enabled);
    Desk().ImeStart();
    Desk().ImeCompose(u"zh", 2);
    Desk().ImeCommit(u"\u4E2D");
    // Start and compose produce nothing; only the committed U+4E2D (20013) arrives, as a plain
    // CHAR.
    EXPECT_EQ(ImeLog(), (Strings{"CHAR 20013"}));
    // Attached / opened again, it composes.
    if (k.Detach)
      EXPECT_EQ(ImmAssociateContext(h, imc), 0u);
    else
      ImmSetOpenStatus(imc, TRUE);
    // Associating the context again returns the previous context, which is none (0). Either way,
    // the target becomes enabled again.
    EXPECT_TRUE(Desk().ImeTarget().Enabled);
    Clear();
    Desk().ImeCompose(u"a", 1);
    EXPECT_EQ(ImeLog(), (Strings{"IME_START", "IME_COMPOSITION 0x88", "comp a cursor=1"}));
    // Ends the composition left open so that the next pass begins without one.
    Desk().ImeCancel();
    DestroyWindow(h);
  }
}

// Covers four ways an application ends an open composition. Only CPS_COMPLETE delivers "pin" as a
// result; cancelling, closing the context and detaching it all send IME_COMPOSITION 0x0 and
// IME_END. Each way also counts exactly one input-method reset.
TEST_F(WinIme, ApplicationEndsTheComposition) {
  struct Case {
    const char* Name;
    std::function<void(HWND, HIMC)> End;
    Strings Expected;
  };
  const Case cases[] = {
      {"complete", [](HWND, HIMC i) { EXPECT_TRUE(ImmNotifyIME(i, NI_COMPOSITIONSTR, CPS_COMPLETE, 0)); },
       {"IME_COMPOSITION 0x800", "result pin", "IME_END"}},
      {"cancel", [](HWND, HIMC i) { EXPECT_TRUE(ImmNotifyIME(i, NI_COMPOSITIONSTR, CPS_CANCEL, 0)); },
       {"IME_COMPOSITION 0x0", "IME_END"}},
      {"close", [](HWND, HIMC i) { ImmSetOpenStatus(i, FALSE); }, {"IME_COMPOSITION 0x0", "IME_END"}},
      {"detach", [](HWND h, HIMC) { ImmAssociateContext(h, 0); }, {"IME_COMPOSITION 0x0", "IME_END"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    HWND h = MakeFocused(true);
    HIMC imc = ImmGetContext(h);
    // Reopens the context first, because the "close" pass leaves it closed and new windows share
    // it.
    ImmSetOpenStatus(imc, TRUE);
    Desk().ImeCompose(u"pin", 3);
    // The count is read before End runs, so the +1 check below counts only the end itself.
    int resets = Desk().ImeResetCount();
    Clear();
    k.End(h, imc);
    EXPECT_EQ(ImeLog(), k.Expected);
    EXPECT_EQ(Desk().ImeResetCount(), resets + 1);  // the input method drops its own
    // Nothing is being composed any more.
    EXPECT_FALSE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    Clear();
    // A later commit is typed as plain characters, which shows that no composition state lingers.
    Desk().ImeCommit(u"z");
    EXPECT_EQ(ImeLog(), (Strings{"CHAR 'z'"}));
    // Restores the association and the open status, because the next window gets this same
    // context.
    ImmAssociateContext(h, imc);
    ImmSetOpenStatus(imc, TRUE);
    DestroyWindow(h);
  }
}

// ImmNotifyIME fails with no composition open, with NI_OPENCANDIDATE, with CPS_CONVERT, and with a
// null context. CPS_CANCEL succeeds once ImeCompose has implicitly started a composition.
TEST_F(WinIme, NotifyWithoutACompositionOrWithOtherActionsFails) {
  HWND h = MakeFocused(true);
  HIMC imc = ImmGetContext(h);
  EXPECT_FALSE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  Desk().ImeCompose(u"a", 1);
  EXPECT_FALSE(ImmNotifyIME(imc, NI_OPENCANDIDATE, 0, 0));
  EXPECT_FALSE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  EXPECT_FALSE(ImmNotifyIME(0, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
  EXPECT_TRUE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
}

TEST_F(WinIme, FocusMovingAwayCancelsTheCompositionBeforeKillFocus) {
  HWND a = MakeFocused(true);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, a);
  Rec().Names = {{a, "a"}, {b, "b"}};
  Rec().Prefix = true;
  Desk().ImeCompose(u"ma", 2);
  Clear();
  SetFocus(b);
  // The composition on a is cancelled (0x0, then IME_END) before a gets KILLFOCUS and b gets
  // SETFOCUS.
  EXPECT_EQ(Log({"a:IME_COMPOSITION", "a:IME_END", "a:KILLFOCUS", "b:SETFOCUS"}), (Strings{"a:IME_COMPOSITION 0x0", "a:IME_END", "a:KILLFOCUS", "b:SETFOCUS"}));
  // The input method's later commit is typed into the new focus.
  Clear();
  Desk().ImeCommit(u"m");
  // The commit goes to b as a plain character; neither window gets IME_START.
  EXPECT_EQ(Log({"a:CHAR", "b:CHAR", "a:IME_START", "b:IME_START"}), (Strings{"b:CHAR 'm'"}));
}

// Inside a batch, events are only queued. They are retrieved at EndBatch, after the focus has
// already moved to b, so IME_START and both updates go to b and a gets nothing.
TEST_F(WinIme, EventsGoToTheWindowFocusedWhenTheyAreRetrieved) {
  HWND a = MakeFocused(true);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, a);
  Rec().Names = {{a, "a"}, {b, "b"}};
  Rec().Prefix = true;
  Desk().BeginBatch();
  Desk().ImeCompose(u"x", 1);
  SetFocus(b);
  Desk().ImeCompose(u"xy", 2);
  Desk().EndBatch();
  EXPECT_EQ(Log({"a:IME_START", "b:IME_START", "a:IME_COMPOSITION", "b:IME_COMPOSITION"}), (Strings{"b:IME_START", "b:IME_COMPOSITION 0x88", "b:IME_COMPOSITION 0x88"}));
}

TEST_F(WinIme, DestroyingTheComposingWindowEndsTheComposition) {
  HWND a = MakeFocused(true);
  Desk().ImeCompose(u"x", 1);
  int resets = Desk().ImeResetCount();
  // Destroying the window that was composing counts one reset, and the next focused window's
  // commit arrives as a plain CHAR.
  DestroyWindow(a);
  EXPECT_EQ(Desk().ImeResetCount(), resets + 1);
  MakeFocused(true);
  Desk().ImeCommit(u"q");
  EXPECT_EQ(ImeLog(), (Strings{"CHAR 'q'"}));
}

// ImmCreateContext gives a context distinct from the default one. Associating returns the previous
// context, and an unknown handle is refused with 0, leaving the association unchanged. A
// composition fills only the window's current context.
TEST_F(WinIme, ContextsCanBeCreatedAssociatedAndDestroyed) {
  HWND h = MakeFocused(true);
  HIMC def = ImmGetContext(h);
  HIMC mine = ImmCreateContext();
  ASSERT_NE(mine, 0u);
  EXPECT_NE(mine, def);
  EXPECT_EQ(ImmAssociateContext(h, mine), def);
  EXPECT_EQ(ImmGetContext(h), mine);
  EXPECT_EQ(ImmAssociateContext(h, 0x7777), 0u);  // unknown context: refused
  EXPECT_EQ(ImmGetContext(h), mine);
  Desk().ImeCompose(u"k", 1);
  EXPECT_EQ(ReadString(mine, GCS_COMPSTR), u"k");
  EXPECT_EQ(ReadString(def, GCS_COMPSTR), u"");
  // Destroying the associated context leaves the window with none. The default context cannot be
  // destroyed, and a second destroy of the same context fails.
  EXPECT_TRUE(ImmDestroyContext(mine));
  EXPECT_EQ(ImmGetContext(h), 0u);  // the window is left with none
  EXPECT_FALSE(ImmDestroyContext(def));  // the default one stays
  EXPECT_FALSE(ImmDestroyContext(mine));
  // A new window starts with the default context.
  HWND k = Make(WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(ImmGetContext(k), def);
}

TEST_F(WinIme, CompositionFontAndWindowAreKeptAndToldToTheBackend) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 30, 200, 40, top);
  SetFocus(child);
  HIMC imc = ImmGetContext(child);
  LOGFONT f;
  // No composition font has been set yet, so the get fails and leaves f unread.
  EXPECT_FALSE(ImmGetCompositionFont(imc, &f));  // none set yet
  f.lfHeight = -14;
  f.lfFaceName[0] = u'T';
  EXPECT_TRUE(ImmSetCompositionFont(imc, &f));
  LOGFONT g;
  EXPECT_TRUE(ImmGetCompositionFont(imc, &g));
  EXPECT_EQ(g.lfHeight, -14);
  EXPECT_EQ(g.lfFaceName[0], u'T');

  struct Case {
    const char* Name;
    DWORD Style;
    TPoint Pos;
    TRect Area;
    TPoint Spot;       // expected, in the top-level window
    TRect SpotArea;    // expected
  };
  // Positions are given in client coordinates of the child, which sits at (20,30) in the top-level
  // window. The target reports them in top-level coordinates: point (5,6) becomes (25,36); rect
  // position (40,2) becomes (60,32) and area (0,2,200,38) becomes (20,32,220,68); forced (1,1)
  // becomes (21,31).
  const Case cases[] = {
      {"point", CFS_POINT, TPoint(5, 6), TRect(), TPoint(25, 36), TRect()},
      {"rect", CFS_RECT, TPoint(40, 2), TRect(0, 2, 200, 38), TPoint(60, 32), TRect(20, 32, 220, 68)},
      {"forced", CFS_FORCE_POSITION, TPoint(1, 1), TRect(), TPoint(21, 31), TRect()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    COMPOSITIONFORM cf;
    cf.dwStyle = k.Style;
    cf.ptCurrentPos = k.Pos;
    cf.rcArea = k.Area;
    EXPECT_TRUE(ImmSetCompositionWindow(imc, &cf));
    COMPOSITIONFORM back;
    EXPECT_TRUE(ImmGetCompositionWindow(imc, &back));
    EXPECT_EQ(back.dwStyle, k.Style);
    EXPECT_EQ(back.ptCurrentPos, k.Pos);
    // The target is read right after each set, which shows the backend is updated by
    // ImmSetCompositionWindow itself.
    const TImeTarget& t = Desk().ImeTarget();
    EXPECT_EQ(t.Focus, child);
    EXPECT_EQ(t.Top, top);
    EXPECT_TRUE(t.Enabled);
    EXPECT_EQ(t.Spot, k.Spot);
    EXPECT_EQ(t.Area, k.SpotArea);
    // The line height is the magnitude of the font's lfHeight of -14.
    EXPECT_EQ(t.LineHeight, 14);
  }
  // The default style follows the caret.
  COMPOSITIONFORM def;
  ImmSetCompositionWindow(imc, &def);
  // The caret at (7,8) in the child maps to (27,38) in the top-level window. Moving the focus away
  // and back yields that spot.
  CreateCaret(child, 0, 1, 18);
  SetCaretPos(7, 8);
  SetFocus(top);
  SetFocus(child);
  EXPECT_EQ(Desk().ImeTarget().Spot, TPoint(27, 38));
  // Moving the focus away tells the backend too.
  SetFocus(0);
  EXPECT_EQ(Desk().ImeTarget().Focus, 0u);
  EXPECT_FALSE(Desk().ImeTarget().Enabled);
}

// Font, composition-window and open-status calls all return FALSE for a null and an unknown
// context. ImmGetContext and ImmAssociateContext return 0 for an unknown window.
TEST_F(WinIme, ContextFunctionsRejectNullAndUnknownContexts) {
  LOGFONT f;
  COMPOSITIONFORM cf;
  for (HIMC bad : {HIMC(0), HIMC(0x7777)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ImmSetCompositionFont(bad, &f));
    EXPECT_FALSE(ImmGetCompositionFont(bad, &f));
    EXPECT_FALSE(ImmSetCompositionWindow(bad, &cf));
    EXPECT_FALSE(ImmGetCompositionWindow(bad, &cf));
    EXPECT_FALSE(ImmGetOpenStatus(bad));
    EXPECT_FALSE(ImmSetOpenStatus(bad, TRUE));
  }
  EXPECT_EQ(ImmGetContext(0x12345), 0u);
  EXPECT_EQ(ImmAssociateContext(0x12345, 0), 0u);
}

}  // namespace
}  // namespace yx::wintest
