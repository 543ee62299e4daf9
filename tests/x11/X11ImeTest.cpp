// The input method on a real X server. The private server has no input
// method server, so what is checked is what holds without one: the spot the
// input method is asked to use follows the focused window's composition
// form, typed text still arrives as characters (with and without an input
// context, and with no input method at all), and nothing breaks when the
// application ends a composition that the input method never started.
#include "tests/x11/X11TestUtil.h"

#include <cstdlib>

#include <X11/keysym.h>

namespace yx::x11test {
namespace {

class X11ImeF : public X11Test {
 protected:
  HWND Shown() {
    HWND h = Make(WS_POPUP, 100, 100, 240, 160);
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(WaitShown(h));
    EXPECT_TRUE(PumpUntil([&] {
      Window f;
      int rev;
      XGetInputFocus(Peer(), &f, &rev);
      return f == X11WindowOf(h);
    }));
    MsgLog().clear();
    return h;
  }
  std::u16string Chars(HWND H) {
    std::u16string s;
    for (auto& m : Find(H, WM_CHAR)) s.push_back(char16_t(m.W));
    return s;
  }
  // Types "ab" and waits for both characters.
  std::u16string TypeAb(HWND H) {
    Tap(XK_a);
    Tap(XK_b);
    PumpUntil([&] { return Chars(H).size() >= 2; });
    return Chars(H);
  }
  bool SpotTakenByContext() const {
    return (X11ImeStyle() & (XIMPreeditCallbacks | XIMPreeditPosition)) != 0;
  }
};

TEST_F(X11ImeF, SpotFollowsTheCompositionWindowOfTheFocusedWindow) {
  HWND h = Shown();
  HWND child = CreateWindowEx(0, u"YxX11Test", u"", WS_CHILD | WS_VISIBLE, 12, 20, 150, 30, h, 0, 0, nullptr);
  ASSERT_NE(child, 0u);
  LOGFONT f;
  f.lfHeight = -14;
  struct Case {
    HWND Focus;
    DWORD Style;
    TPoint Pos;
    TPoint Spot;  // in the X window: the baseline under the composition's top-left
  };
  const Case cases[] = {
      {h, CFS_POINT, TPoint(30, 40), TPoint(30, 54)},
      {h, CFS_RECT, TPoint(5, 6), TPoint(5, 20)},
      {child, CFS_RECT, TPoint(5, 6), TPoint(17, 40)},
      {child, CFS_POINT, TPoint(100, 0), TPoint(112, 34)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.Pos.X) + "," + std::to_string(k.Pos.Y));
    SetFocus(k.Focus);
    HIMC imc = ImmGetContext(k.Focus);
    ASSERT_NE(imc, 0u);
    ImmSetCompositionFont(imc, &f);
    COMPOSITIONFORM cf;
    cf.dwStyle = k.Style;
    cf.ptCurrentPos = k.Pos;
    cf.rcArea = TRect(0, 0, 150, 30);
    ImmSetCompositionWindow(imc, &cf);
    ImmReleaseContext(k.Focus, imc);
    X11Sync();
    TPoint spot;
    bool held = X11ImeSpot(h, spot);
    EXPECT_EQ(held, SpotTakenByContext());
    EXPECT_EQ(spot, k.Spot);
  }
  RecordProperty("XimStyle", std::to_string(X11ImeStyle()));
}

TEST_F(X11ImeF, TypedTextArrivesAsCharactersWithOrWithoutAnInputContext) {
  HWND h = Shown();
  EXPECT_EQ(TypeAb(h), u"ab");
  // Without an input context the keys go past the input method.
  HIMC imc = ImmAssociateContext(h, 0);
  ASSERT_NE(imc, 0u);
  MsgLog().clear();
  EXPECT_EQ(TypeAb(h), u"ab");
  ImmAssociateContext(h, imc);
  MsgLog().clear();
  EXPECT_EQ(TypeAb(h), u"ab");
  // No composition was started by plain typing.
  EXPECT_TRUE(Find(h, WM_IME_STARTCOMPOSITION).empty());
  EXPECT_TRUE(Find(h, WM_IME_COMPOSITION).empty());
  // Ending a composition that is not there changes nothing.
  EXPECT_FALSE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
  MsgLog().clear();
  EXPECT_EQ(TypeAb(h), u"ab");
}

TEST_F(X11ImeF, CompositionFedByTheCoreReachesTheWindowOnX) {
  // The path an on-the-spot input method's callbacks take, on the real
  // backend's loop.
  HWND h = Shown();
  FeedImeStart();
  FeedImeComposition(u"ni", 2);
  FeedImeResult(u"\u4F60");
  ASSERT_TRUE(PumpUntil([&] { return !Find(h, WM_IME_ENDCOMPOSITION).empty(); }));
  ASSERT_EQ(Find(h, WM_IME_STARTCOMPOSITION).size(), 1u);
  auto comp = Find(h, WM_IME_COMPOSITION);
  ASSERT_EQ(comp.size(), 2u);
  EXPECT_EQ(DWORD(comp[0].L), GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(DWORD(comp[1].L), GCS_RESULTSTR);
  // The test window leaves the result to the default handling.
  EXPECT_EQ(Chars(h), u"\u4F60");
}

class X11NoImeF : public X11ImeF {
 protected:
  void SetUp() override {
    X11ImeF::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setenv("YX_X11_NO_XIM", "1", 1);
    ASSERT_TRUE(InstallX11Backend(SharedServer().Display().c_str()));
  }
  void TearDown() override {
    X11ImeF::TearDown();
    unsetenv("YX_X11_NO_XIM");
    // Back to the backend the other tests share.
    InstallX11Backend(SharedServer().Display().c_str());
  }
};

TEST_F(X11NoImeF, WithoutAnInputMethodKeysStillTypeAndSpotsAreOnlyAskedFor) {
  EXPECT_EQ(X11ImeStyle(), 0u);
  HWND h = Shown();
  HIMC imc = ImmGetContext(h);
  LOGFONT f;
  f.lfHeight = 20;
  EXPECT_TRUE(ImmSetCompositionFont(imc, &f));
  COMPOSITIONFORM cf;
  cf.dwStyle = CFS_POINT;
  cf.ptCurrentPos = TPoint(7, 9);
  EXPECT_TRUE(ImmSetCompositionWindow(imc, &cf));
  TPoint spot;
  EXPECT_FALSE(X11ImeSpot(h, spot));
  EXPECT_EQ(spot, TPoint(7, 29));
  EXPECT_EQ(TypeAb(h), u"ab");
  ImmAssociateContext(h, 0);
  MsgLog().clear();
  EXPECT_EQ(TypeAb(h), u"ab");
}

}  // namespace
}  // namespace yx::x11test
