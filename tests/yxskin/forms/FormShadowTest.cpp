// The drop shadow of a skinned form: its picture (checked against a plain
// step-by-step build on the graphics layer's blur), the nine-slice stretch,
// the window it lives in (class, owner, z-order, layered content) and the
// sizing it offers from the shadow's edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Filters.h"
#include "platform/win/WinBackend.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "yxskin/forms/uYxSkinFormShadow.h"

namespace yx {
namespace {

std::string Hex(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// --- a plain build, one step at a time on whole pictures -------------------------

struct TShadowSettings {
  TColor32 Color;
  int Size, OffsetX, OffsetY;
  uint8_t Alpha;
};

// Bitmaps are neither copied nor moved: helpers hand them out owned.
using PBitmap = std::unique_ptr<TBitmap32>;

PBitmap ReferenceShadow(const TBitmap32& Mask, int W, int H, const TShadowSettings& S) {
  const int E = std::abs(S.OffsetX) + std::abs(S.OffsetY) + 2 * std::max(S.Size, 0) + 2;
  PBitmap out = std::make_unique<TBitmap32>(W + 2 * E, H + 2 * E);
  TBitmap32& b = *out;
  const int mw = std::min(W, Mask.Width()), mh = std::min(H, Mask.Height());
  for (int row = 0; row < mh; ++row)
    for (int col = 0; col < mw; ++col) {
      const uint32_t a = Mask.Pixel(col, row) >> 24;
      if (a > 0) b.SetPixel(E + S.OffsetX + col, E + S.OffsetY + row, SetAlpha(S.Color, uint8_t(a)));
    }
  FastBlur(b, float(S.Size));
  for (int row = 0; row < mh; ++row)
    for (int col = 0; col < mw; ++col) {
      const uint32_t a = Mask.Pixel(col, row) >> 24;
      if (a == 0) continue;
      const TColor32 p = b.Pixel(E + col, E + row);
      b.SetPixel(E + col, E + row, SetAlpha(p, uint8_t((255 - a) * (p >> 24) / 255)));
    }
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor32 p = b.Pixel(x, y);
      const uint32_t g = uint32_t(S.Alpha) * (p >> 24) / 255;
      b.SetPixel(x, y, Color32(uint8_t(g * RedComponent(p) / 255), uint8_t(g * GreenComponent(p) / 255),
                               uint8_t(g * BlueComponent(p) / 255), uint8_t(g)));
    }
  return out;
}

// Alpha equal, colour channels within 1 (the reference blurs colour too and
// may round it a step off; the shadow keeps its colour exact).
::testing::AssertionResult SameShadow(const TBitmap32& Got, const TBitmap32& Want) {
  if (Got.Width() != Want.Width() || Got.Height() != Want.Height())
    return ::testing::AssertionFailure() << "size " << Got.Width() << "x" << Got.Height() << " vs "
                                         << Want.Width() << "x" << Want.Height();
  int bad = 0;
  std::string first;
  for (int y = 0; y < Got.Height(); ++y)
    for (int x = 0; x < Got.Width(); ++x) {
      const TColor32 g = Got.Pixel(x, y), w = Want.Pixel(x, y);
      bool ok = (g >> 24) == (w >> 24);
      for (int s = 0; s < 24 && ok; s += 8) ok = std::abs(int((g >> s) & 0xFF) - int((w >> s) & 0xFF)) <= 1;
      if (!ok && bad++ == 0)
        first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + Hex(g) + " vs " + Hex(w);
    }
  if (bad) return ::testing::AssertionFailure() << bad << " pixels differ, first " << first;
  return ::testing::AssertionSuccess();
}

PBitmap Copy(const TBitmap32& B) {
  PBitmap c = std::make_unique<TBitmap32>();
  c->Assign(B);
  return c;
}

bool SamePixels(const TBitmap32& A, const TBitmap32& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
  return true;
}

// Masks of W x H.
PBitmap SolidMask(int W, int H) {
  PBitmap m = std::make_unique<TBitmap32>(W, H);
  m->Clear(0xFF000000);
  return m;
}

PBitmap RoundMask(int W, int H, int Radius) {
  PBitmap m = std::make_unique<TBitmap32>();
  BuildRoundRectMask(*m, W, H, Radius);
  return m;
}

// --- an owner window that records what it is sent ---------------------------------

struct TOwnerLog {
  std::vector<WPARAM> SysCommands;
};
TOwnerLog gOwnerLog;

LRESULT OwnerProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_SYSCOMMAND) {
    // Recorded, not acted on: the sizing loop itself is the window system's.
    gOwnerLog.SysCommands.push_back(WParam);
    return 0;
  }
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

class FormShadow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    gOwnerLog = TOwnerLog();
    WNDCLASS wc;
    wc.lpfnWndProc = &OwnerProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = u"ShadowTestOwner";
    RegisterClass(&wc);
  }
  void TearDown() override { test::ResetDesktop(); }

  // A shown top-level form window at (L, T) of W x H.
  HWND MakeOwner(int L = 300, int T = 200, int W = 300, int H = 200) {
    HWND h = CreateWindowEx(0, u"ShadowTestOwner", u"", WS_POPUP, L, T, W, H, 0, 0, 0, nullptr);
    ShowWindow(h, SW_SHOW);
    return h;
  }
  // The form skin's settings.
  static void EngineDefaults(TYxFormShadow& S) {
    S.SetColor(0xFF000000);
    S.SetSize(20);
    S.SetAlpha(150);
  }
  // The shadow of Owner, built and shown at the owner's place.
  static void ShowFor(TYxFormShadow& S, HWND Owner, const TBitmap32& Mask) {
    TRect r;
    GetWindowRect(Owner, &r);
    S.Update(Owner, r.Left, r.Top, r.Width(), r.Height(), &Mask);
  }
  static void ShowFor(TYxFormShadow& S, HWND Owner, const PBitmap& Mask) { ShowFor(S, Owner, *Mask); }
  static TRect WinRect(HWND H) {
    TRect r;
    GetWindowRect(H, &r);
    return r;
  }
};

// --- settings and geometry -----------------------------------------------------------

TEST_F(FormShadow, StartsWithItsDefaultsAndNoWindow) {
  TYxFormShadow s;
  EXPECT_EQ(s.Color(), 0xFF000000u);
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(s.OffsetX(), 0);
  EXPECT_EQ(s.OffsetY(), 2);
  EXPECT_EQ(s.Alpha(), 110);
  EXPECT_TRUE(s.Resizable());
  EXPECT_EQ(s.Handle(), HWND(0));
  EXPECT_EQ(s.LastW(), -1);
  EXPECT_EQ(s.LastH(), -1);
  EXPECT_EQ(s.Ext(), 20);  // 0 + 2 + 2 * 8 + 2
  EXPECT_TRUE(s.Bitmap().Empty());
  EXPECT_EQ(s.Bitmap().DrawMode(), dmBlend);
}

TEST_F(FormShadow, WindowReachesTheMarginBeyondTheFormOnEverySide) {
  struct TCase {
    int Size, OffsetX, OffsetY, Ext;
  } cases[] = {
      {20, 0, 2, 44},   // the form skin's defaults: 88 pixels wider and higher
      {8, 0, 2, 20},
      {0, 0, 0, 2},
      {5, -3, 4, 19},   // offsets count by their size
      {-6, 1, 1, 4},    // a negative blur radius counts as none
  };
  HWND owner = MakeOwner(300, 200, 300, 200);
  for (const TCase& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.Size) + " offsets " + std::to_string(c.OffsetX) + "," +
                 std::to_string(c.OffsetY));
    TYxFormShadow s;
    s.SetSize(c.Size);
    s.SetOffsetX(c.OffsetX);
    s.SetOffsetY(c.OffsetY);
    ShowFor(s, owner, SolidMask(300, 200));
    ASSERT_NE(s.Handle(), HWND(0));
    EXPECT_EQ(s.Ext(), c.Ext);
    EXPECT_EQ(WinRect(s.Handle()), TRect(300 - c.Ext, 200 - c.Ext, 600 + c.Ext, 400 + c.Ext));
    EXPECT_EQ(s.Bitmap().Width(), 300 + 2 * c.Ext);
    EXPECT_EQ(s.Bitmap().Height(), 200 + 2 * c.Ext);
    EXPECT_EQ(s.LastW(), 300);
    EXPECT_EQ(s.LastH(), 200);
    EXPECT_EQ(s.FormW(), 300);
    EXPECT_EQ(s.FormH(), 200);
    EXPECT_TRUE(IsWindowVisible(s.Handle()));
  }
}

TEST_F(FormShadow, MarginIsTakenWhenThePictureIsBuilt) {
  HWND owner = MakeOwner(300, 200, 300, 200);
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(300, 200));
  ASSERT_EQ(s.Ext(), 44);
  // New settings wait for the next build: moving keeps the picture's margin.
  s.SetSize(4);
  s.Reposition(310, 220);
  EXPECT_EQ(s.Ext(), 44);
  EXPECT_EQ(WinRect(s.Handle()), TRect(266, 176, 266 + 388, 176 + 288));
  ShowFor(s, owner, SolidMask(300, 200));
  EXPECT_EQ(s.Ext(), 12);
  EXPECT_EQ(WinRect(s.Handle()), TRect(288, 188, 612, 412));
}

// --- the window --------------------------------------------------------------------------

TEST_F(FormShadow, WindowIsALayeredToolWindowOwnedByTheForm) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  ShowFor(s, owner, SolidMask(300, 200));
  HWND h = s.Handle();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(GetClassNameStr(h), String(u"TYxSkinFormShadowWnd"));
  EXPECT_EQ(GetProp(h, u"YxSkinShadowSelf"), HANDLE(&s));
  EXPECT_EQ(DWORD(GetWindowLongPtr(h, GWL_EXSTYLE)) & 0x8080080u, 0x8080080u);
  EXPECT_EQ(DWORD(GetWindowLongPtr(h, GWL_STYLE)) & WS_POPUP, WS_POPUP);
  EXPECT_EQ(GetWindow(h, GW_OWNER), owner);
  // Showing it never takes the activation from the form.
  EXPECT_NE(GetActiveWindow(), h);
}

TEST_F(FormShadow, ShadowsShareOneWindowClass) {
  HWND a = MakeOwner(100, 100), b = MakeOwner(500, 500);
  TYxFormShadow sa, sb;
  ShowFor(sa, a, SolidMask(300, 200));
  ShowFor(sb, b, SolidMask(300, 200));
  ASSERT_NE(sa.Handle(), HWND(0));
  ASSERT_NE(sb.Handle(), HWND(0));
  EXPECT_NE(sa.Handle(), sb.Handle());
  EXPECT_EQ(GetProp(sb.Handle(), u"YxSkinShadowSelf"), HANDLE(&sb));
  WNDCLASS wc;
  EXPECT_TRUE(GetClassInfo(0, u"TYxSkinFormShadowWnd", &wc));
}

TEST_F(FormShadow, DestroyingTheObjectDestroysItsWindowButNotTheClass) {
  HWND owner = MakeOwner();
  HWND h = 0;
  {
    TYxFormShadow s;
    ShowFor(s, owner, SolidMask(300, 200));
    h = s.Handle();
    ASSERT_TRUE(IsWindow(h));
  }
  EXPECT_FALSE(IsWindow(h));
  WNDCLASS wc;
  EXPECT_TRUE(GetClassInfo(0, u"TYxSkinFormShadowWnd", &wc));
  TYxFormShadow again;
  ShowFor(again, owner, SolidMask(300, 200));
  EXPECT_TRUE(IsWindow(again.Handle()));
}

TEST_F(FormShadow, SitsDirectlyBelowItsFormInZOrder) {
  HWND other = MakeOwner(50, 50, 100, 100);
  HWND owner = MakeOwner();
  HWND top = MakeOwner(900, 600, 100, 100);
  TYxFormShadow s;
  ShowFor(s, owner, SolidMask(300, 200));
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), s.Handle());
  EXPECT_EQ(GetWindow(s.Handle(), GW_HWNDPREV), owner);
  // Still there after moving with the form and after a re-show.
  s.Reposition(320, 210);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), s.Handle());
  s.Hide();
  s.ShowBelow(owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), s.Handle());
  // The windows around keep their places: the last shown above the form,
  // the first one below the shadow.
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(s.Handle(), GW_HWNDNEXT), other);
}

TEST_F(FormShadow, FollowsANewOwner) {
  HWND a = MakeOwner(100, 100), b = MakeOwner(500, 400);
  TYxFormShadow s;
  ShowFor(s, a, SolidMask(300, 200));
  HWND h = s.Handle();
  ShowFor(s, b, SolidMask(300, 200));
  EXPECT_EQ(s.Handle(), h);
  EXPECT_EQ(s.Owner(), b);
  EXPECT_EQ(GetWindow(h, GW_OWNER), b);
}

TEST_F(FormShadow, PrebuildPreparesWithoutShowingAndShowAtShows) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  PBitmap mask = SolidMask(300, 200);
  s.Prebuild(owner, 300, 200, mask.get());
  ASSERT_TRUE(IsWindow(s.Handle()));
  EXPECT_FALSE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(s.Bitmap().Width(), 388);
  EXPECT_EQ(s.LastW(), 300);
  s.ShowAt(300, 200);
  EXPECT_TRUE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(WinRect(s.Handle()), TRect(256, 156, 644, 444));
}

TEST_F(FormShadow, RepositionMovesWithoutShowingOrSizing) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(300, 200));
  s.Hide();
  EXPECT_FALSE(IsWindowVisible(s.Handle()));
  s.Reposition(400, 250);
  EXPECT_FALSE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(WinRect(s.Handle()), TRect(356, 206, 744, 494));
  s.ShowBelow(owner);
  EXPECT_TRUE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(WinRect(s.Handle()), TRect(356, 206, 744, 494));  // shown where it was
  s.Reposition(10, 20);
  EXPECT_TRUE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(WinRect(s.Handle()), TRect(-34, -24, 354, 264));
}

TEST_F(FormShadow, LayeredContentIsThePicture) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  s.SetColor(0xFF2050A0);
  ShowFor(s, owner, SolidMask(300, 200));
  const TBitmap32* surface = WindowSurface(s.Handle());
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(SamePixels(*surface, s.Bitmap()));

  // The desktop shows it with straight alpha: the picture's alpha, the
  // shadow colour wherever there is enough alpha to carry it, nothing under
  // the form.
  TBitmap32 shot;
  Headless().CaptureWindow(s.Handle(), shot);
  ASSERT_EQ(shot.Width(), 388);
  ASSERT_EQ(shot.Height(), 288);
  int carried = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const TColor32 p = shot.Pixel(x, y);
      ASSERT_EQ(p >> 24, s.Bitmap().Pixel(x, y) >> 24) << x << "," << y;
      if ((p >> 24) >= 64) {
        ++carried;
        EXPECT_NEAR(RedComponent(p), 0x20, 3);
        EXPECT_NEAR(GreenComponent(p), 0x50, 3);
        EXPECT_NEAR(BlueComponent(p), 0xA0, 3);
      }
    }
  EXPECT_GT(carried, 1000);
  EXPECT_EQ(shot.Pixel(44 + 150, 44 + 100), 0u);

  // On the screen it darkens what lies beside the form; hidden, it does not.
  TBitmap32 withShadow, without;
  Headless().CaptureScreen(withShadow);
  s.Hide();
  Headless().CaptureScreen(without);
  const int x = 300 + 150, y = 200 + 200 + 6;  // just below the form's bottom edge
  EXPECT_NE(withShadow.Pixel(x, y), without.Pixel(x, y));
  EXPECT_EQ(withShadow.Pixel(x, 200 + 100), without.Pixel(x, 200 + 100));  // the form itself
}

// --- the picture --------------------------------------------------------------------------

TEST_F(FormShadow, PictureMatchesAStepByStepBuild) {
  const int W = 70, H = 46;
  std::mt19937 rng(7);
  struct TMask {
    const char* Name;
    PBitmap Bits;
  };
  std::vector<TMask> masks;
  masks.push_back({"solid", SolidMask(W, H)});
  masks.push_back({"round 4", RoundMask(W, H, 4)});
  masks.push_back({"round 15", RoundMask(W, H, 15)});
  {
    // A frame around a hole: nothing opaque in the middle.
    PBitmap m = SolidMask(W, H);
    m->FillRect(10, 8, W - 10, H - 8, 0);
    masks.push_back({"ring", std::move(m)});
  }
  {
    // Opaque over the left three quarters only, translucent beyond.
    PBitmap m = SolidMask(W, H);
    m->FillRect(W * 3 / 4, 0, W, H, 0x80000000);
    masks.push_back({"off-centre", std::move(m)});
  }
  {
    // Opaque with a notch in the top edge, a translucent pixel in the middle
    // row and a translucent row below the middle.
    PBitmap m = SolidMask(W, H);
    m->FillRect(30, 0, 40, 9, 0);
    m->SetPixel(3, H / 2, 0x40000000);
    m->FillRect(0, H / 2 + 9, W, H / 2 + 10, 0xC0000000);
    masks.push_back({"notched", std::move(m)});
  }
  {
    PBitmap m = std::make_unique<TBitmap32>(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) m->SetPixel(x, y, TColor32(rng() & 0xFF) << 24 | (rng() & 0xFFFFFF));
    m->FillRect(20, 15, 50, 30, 0xFF000000);
    masks.push_back({"noise", std::move(m)});
  }
  masks.push_back({"smaller than the form", RoundMask(W - 9, H - 5, 6)});
  masks.push_back({"larger than the form", SolidMask(W + 13, H + 8)});

  const TShadowSettings settings[] = {
      {0xFF000000, 20, 0, 2, 150},  // the form skin's
      {0xFF000000, 8, 0, 2, 110},   // the object's own
      {0xFF3366CC, 0, 0, 0, 255},   // no blur
      {0x40FF8000, 1, 3, -4, 200},  // the colour's alpha plays no part
      {0xFFFFFFFF, 5, -7, 0, 255},
      {0xFF102030, 37, 2, 5, 255},  // blur wider than the form
  };
  for (const TShadowSettings& st : settings) {
    for (const TMask& m : masks) {
      SCOPED_TRACE(std::string(m.Name) + ", size " + std::to_string(st.Size) + ", colour " + Hex(st.Color));
      TYxFormShadow s;
      s.SetColor(st.Color);
      s.SetSize(st.Size);
      s.SetOffsetX(st.OffsetX);
      s.SetOffsetY(st.OffsetY);
      s.SetAlpha(st.Alpha);
      s.BuildFrom(m.Bits.get(), W, H);
      EXPECT_TRUE(SameShadow(s.Bitmap(), *ReferenceShadow(*m.Bits, W, H, st)));
    }
  }
}

TEST_F(FormShadow, SmallFormsAndWideBlursMatchTheStepByStepBuild) {
  // Forms down to one pixel, and forms tall and narrow, where the part of
  // the picture over the form is small against the blur.
  const struct {
    int W, H, Size;
  } cases[] = {{1, 1, 8}, {3, 2, 20}, {12, 5, 20}, {9, 120, 30}, {150, 4, 3}, {40, 40, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " size " + std::to_string(c.Size));
    const TShadowSettings st{0xFF000000, c.Size, 0, 2, 150};
    for (int radius : {0, 4}) {
      PBitmap mask = RoundMask(c.W, c.H, radius);
      TYxFormShadow s;
      s.SetSize(c.Size);
      s.SetAlpha(150);
      s.BuildFrom(mask.get(), c.W, c.H);
      EXPECT_TRUE(SameShadow(s.Bitmap(), *ReferenceShadow(*mask, c.W, c.H, st)));
    }
  }
}

TEST_F(FormShadow, AreaUnderAnOpaqueFormIsTransparent) {
  TYxFormShadow s;
  EngineDefaults(s);
  PBitmap mask = SolidMask(120, 80);
  s.BuildFrom(mask.get(), 120, 80);
  const int E = s.Ext();
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(s.Bitmap().Pixel(E + x, E + y), 0u) << x << "," << y;
  // And the shadow is there around it, strongest below (the offset).
  const uint32_t above = s.Bitmap().Pixel(E + 60, E - 3) >> 24, below = s.Bitmap().Pixel(E + 60, E + 82) >> 24;
  EXPECT_GT(above, 0u);
  EXPECT_GT(below, above);
  // Far out at the picture's edge nothing is left.
  EXPECT_EQ(s.Bitmap().Pixel(0, 0), 0u);
  EXPECT_EQ(s.Bitmap().Pixel(s.Bitmap().Width() - 1, s.Bitmap().Height() / 2), 0u);
}

TEST_F(FormShadow, TranslucentEdgesOfTheFormAreCutOutInProportion) {
  TYxFormShadow s;
  EngineDefaults(s);
  s.SetAlpha(255);
  PBitmap round = RoundMask(120, 80, 8), solid = SolidMask(120, 80);
  s.BuildFrom(round.get(), 120, 80);
  PBitmap rounded = Copy(s.Bitmap());
  const int E = s.Ext();
  // The corner pixel is outside the form's shape: the shadow shows there.
  EXPECT_EQ(round->Pixel(0, 0) >> 24, 0u);
  EXPECT_GT(rounded->Pixel(E, E) >> 24, 0u);
  // Pixels the form covers in part keep the uncovered part of the shadow.
  int partial = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t m = round->Pixel(x, y) >> 24;
      if (m == 0 || m == 255) continue;
      const uint32_t a = rounded->Pixel(E + x, E + y) >> 24;
      if (m < 200) {
        EXPECT_GT(a, 0u) << x << "," << y;
        ++partial;
      }
      // Never more than the pixel's uncovered share of a fully opaque shadow.
      EXPECT_LE(a, (255 - m) + 1) << x << "," << y;
    }
  EXPECT_GT(partial, 0);
  // A square form leaves nothing at its corner.
  s.BuildFrom(solid.get(), 120, 80);
  EXPECT_EQ(s.Bitmap().Pixel(E, E), 0u);
}

TEST_F(FormShadow, PictureIsPremultipliedInTheShadowColour) {
  const TColor32 colours[] = {0xFF000000, 0xFF3366CC, 0xFFFFFFFF, 0xFF01FE80};
  for (TColor32 c : colours) {
    SCOPED_TRACE(Hex(c));
    TYxFormShadow s;
    EngineDefaults(s);
    s.SetColor(c);
    PBitmap mask = RoundMask(90, 60, 4);
    s.BuildFrom(mask.get(), 90, 60);
    int seen = 0;
    for (int y = 0; y < s.Bitmap().Height(); ++y)
      for (int x = 0; x < s.Bitmap().Width(); ++x) {
        const TColor32 p = s.Bitmap().Pixel(x, y);
        const uint32_t g = p >> 24;
        ASSERT_LE(RedComponent(p), g);
        ASSERT_LE(GreenComponent(p), g);
        ASSERT_LE(BlueComponent(p), g);
        ASSERT_EQ(RedComponent(p), g * RedComponent(c) / 255) << x << "," << y;
        ASSERT_EQ(GreenComponent(p), g * GreenComponent(c) / 255) << x << "," << y;
        ASSERT_EQ(BlueComponent(p), g * BlueComponent(c) / 255) << x << "," << y;
        if (g > 0) ++seen;
      }
    EXPECT_GT(seen, 0);
  }
}

TEST_F(FormShadow, AlphaScalesTheWholeShadow) {
  PBitmap mask = SolidMask(80, 50);
  TYxFormShadow full, half, none;
  for (TYxFormShadow* s : {&full, &half, &none}) EngineDefaults(*s);
  full.SetAlpha(255);
  half.SetAlpha(128);
  none.SetAlpha(0);
  full.BuildFrom(mask.get(), 80, 50);
  half.BuildFrom(mask.get(), 80, 50);
  none.BuildFrom(mask.get(), 80, 50);
  uint32_t peak = 0;
  for (int y = 0; y < full.Bitmap().Height(); ++y)
    for (int x = 0; x < full.Bitmap().Width(); ++x) {
      const uint32_t f = full.Bitmap().Pixel(x, y) >> 24, h = half.Bitmap().Pixel(x, y) >> 24;
      ASSERT_EQ(h, 128 * f / 255);
      ASSERT_EQ(none.Bitmap().Pixel(x, y), 0u);
      peak = std::max(peak, f);
    }
  EXPECT_GT(peak, 100u);
}

TEST_F(FormShadow, MissingOrEmptyMaskLeavesThePictureAsItWas) {
  TYxFormShadow s;
  EngineDefaults(s);
  PBitmap mask = RoundMask(100, 70, 4);
  s.BuildFrom(mask.get(), 100, 70);
  const PBitmap before = Copy(s.Bitmap());
  TBitmap32 empty;
  s.BuildFrom(nullptr, 140, 90);
  s.BuildFrom(&empty, 140, 90);
  s.BuildFrom(mask.get(), 0, 70);
  s.BuildFrom(mask.get(), 100, -1);
  EXPECT_TRUE(SamePixels(s.Bitmap(), *before));
  EXPECT_EQ(s.LastW(), 100);
  EXPECT_EQ(s.LastH(), 70);
  // Nothing built yet: nothing to show.
  TYxFormShadow fresh;
  fresh.BuildFrom(nullptr, 100, 70);
  EXPECT_TRUE(fresh.Bitmap().Empty());
  EXPECT_EQ(fresh.LastW(), -1);
}

TEST_F(FormShadow, RebuildingTheSameSizeReusesThePicture) {
  TYxFormShadow s;
  EngineDefaults(s);
  PBitmap a = RoundMask(200, 120, 4), b = SolidMask(200, 120);
  s.BuildFrom(a.get(), 200, 120);
  const TColor32* bits = s.Bitmap().Bits();
  const PBitmap first = Copy(s.Bitmap());
  for (int i = 0; i < 6; ++i) {
    s.BuildFrom(i % 2 ? a.get() : b.get(), 200, 120);
    EXPECT_EQ(s.Bitmap().Bits(), bits);
  }
  // The last build (of a) gives exactly what the first one gave.
  EXPECT_TRUE(SamePixels(s.Bitmap(), *first));
  // Smaller and back: the same picture again.
  PBitmap small = SolidMask(50, 40);
  s.BuildFrom(small.get(), 50, 40);
  s.BuildFrom(a.get(), 200, 120);
  EXPECT_TRUE(SamePixels(s.Bitmap(), *first));
}

TEST_F(FormShadow, TooLargeAPictureLeavesTheLastOne) {
  TYxFormShadow s;
  PBitmap mask = SolidMask(40, 30);
  s.BuildFrom(mask.get(), 40, 30);
  const PBitmap before = Copy(s.Bitmap());
  s.SetSize(1 << 28);
  s.BuildFrom(mask.get(), 40, 30);
  EXPECT_TRUE(SamePixels(s.Bitmap(), *before));
  EXPECT_EQ(s.Ext(), 20);
}

// --- the mask --------------------------------------------------------------------------------

TEST_F(FormShadow, RoundRectMaskIsAnAntiAliasedRoundedRectangle) {
  TBitmap32 m;
  m.SetSize(3, 3);
  m.Clear(0xFFFFFFFF);
  BuildRoundRectMask(m, 40, 30, 4);
  ASSERT_EQ(m.Width(), 40);
  ASSERT_EQ(m.Height(), 30);
  // Inside and along the straight edges: opaque black.
  for (TPoint p : {TPoint(20, 15), TPoint(20, 0), TPoint(0, 15), TPoint(39, 15), TPoint(20, 29), TPoint(4, 0)})
    EXPECT_EQ(m.Pixel(p.X, p.Y), 0xFF000000u) << p.X << "," << p.Y;
  // The corner pixels beyond the arc are transparent; the arc is anti-aliased.
  for (TPoint p : {TPoint(0, 0), TPoint(39, 0), TPoint(0, 29), TPoint(39, 29)})
    EXPECT_EQ(m.Pixel(p.X, p.Y), 0u) << p.X << "," << p.Y;
  const uint32_t arc = m.Pixel(1, 1) >> 24;
  EXPECT_GT(arc, 0u);
  EXPECT_LT(arc, 255u);
  EXPECT_EQ(m.Pixel(1, 1) & 0xFFFFFF, 0u);
  // Symmetric about both middle lines.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_NEAR(int(m.Pixel(x, y) >> 24), int(m.Pixel(39 - x, y) >> 24), 1) << x << "," << y;
      ASSERT_NEAR(int(m.Pixel(x, y) >> 24), int(m.Pixel(x, 29 - y) >> 24), 1) << x << "," << y;
    }
}

TEST_F(FormShadow, RoundRectMaskEdgeCases) {
  TBitmap32 m;
  BuildRoundRectMask(m, 20, 10, 0);  // no rounding: every pixel opaque
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(m.Pixel(x, y), 0xFF000000u);
  // A radius beyond half the shorter side rounds no further than that.
  TBitmap32 huge, half;
  BuildRoundRectMask(huge, 20, 10, 50);
  BuildRoundRectMask(half, 20, 10, 5);
  EXPECT_TRUE(SamePixels(huge, half));
  EXPECT_EQ(huge.Pixel(10, 5), 0xFF000000u);
  EXPECT_EQ(huge.Pixel(0, 0), 0u);
  // Nothing to draw.
  BuildRoundRectMask(m, 0, 10, 4);
  EXPECT_TRUE(m.Empty());
  BuildRoundRectMask(m, 10, -2, 4);
  EXPECT_TRUE(m.Empty());
}

// --- stretching while the form is sized -------------------------------------------------------------

TEST_F(FormShadow, StretchKeepsTheCornersAndStretchesTheEdges) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, RoundMask(300, 200, 4));
  const PBitmap keep = Copy(s.Bitmap());
  const TBitmap32& built = *keep;
  const int E = s.Ext(), BW = built.Width(), BH = built.Height();
  // Larger and smaller stretches before leave nothing behind (the smaller
  // one's edges lie where the middle is now).
  s.StretchTo(280, 190, 600, 400);
  s.StretchTo(280, 190, 300, 200);
  s.StretchTo(280, 190, 420, 260);
  EXPECT_EQ(WinRect(s.Handle()), TRect(280 - E, 190 - E, 280 + 420 + E, 190 + 260 + E));
  const TBitmap32* shown = WindowSurface(s.Handle());
  ASSERT_NE(shown, nullptr);
  const int W = shown->Width(), H = shown->Height();
  ASSERT_EQ(W, 420 + 2 * E);
  ASSERT_EQ(H, 260 + 2 * E);
  // The four corners as built.
  for (int y = 0; y < E; ++y)
    for (int x = 0; x < E; ++x) {
      ASSERT_EQ(shown->Pixel(x, y), built.Pixel(x, y));
      ASSERT_EQ(shown->Pixel(W - E + x, y), built.Pixel(BW - E + x, y));
      ASSERT_EQ(shown->Pixel(x, H - E + y), built.Pixel(x, BH - E + y));
      ASSERT_EQ(shown->Pixel(W - E + x, H - E + y), built.Pixel(BW - E + x, BH - E + y));
    }
  // Edges: across the edge the profile is the built one (the middle of an
  // edge is the same all along it).
  for (int d = 0; d < E; ++d) {
    ASSERT_EQ(shown->Pixel(W / 2, d), built.Pixel(BW / 2, d));
    ASSERT_EQ(shown->Pixel(W / 2, H - E + d), built.Pixel(BW / 2, BH - E + d));
    ASSERT_EQ(shown->Pixel(d, H / 2), built.Pixel(d, BH / 2));
    ASSERT_EQ(shown->Pixel(W - E + d, H / 2), built.Pixel(BW - E + d, BH / 2));
  }
  // Nothing under the form.
  for (int y = E; y < H - E; y += 7)
    for (int x = E; x < W - E; x += 7) ASSERT_EQ(shown->Pixel(x, y), 0u);
  // The built picture and the size it was built for stay; what is shown
  // now is the stretched size.
  EXPECT_TRUE(SamePixels(s.Bitmap(), built));
  EXPECT_EQ(s.LastW(), 300);
  EXPECT_EQ(s.LastH(), 200);
  EXPECT_EQ(s.FormW(), 420);
  EXPECT_EQ(s.FormH(), 260);
  EXPECT_EQ(s.Bitmap().DrawMode(), dmOpaque);
}

TEST_F(FormShadow, StretchShrinksTheEdgesToo) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(300, 200));
  const PBitmap keep = Copy(s.Bitmap());
  const TBitmap32& built = *keep;
  const int E = s.Ext(), BW = built.Width(), BH = built.Height();
  s.StretchTo(300, 200, 120, 100);  // still more than twice the margin
  const TBitmap32* shown = WindowSurface(s.Handle());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->Width(), 120 + 2 * E);
  for (int y = 0; y < E; ++y)
    for (int x = 0; x < E; ++x)
      ASSERT_EQ(shown->Pixel(shown->Width() - E + x, shown->Height() - E + y),
                built.Pixel(BW - E + x, BH - E + y));
}

TEST_F(FormShadow, StretchBelowTwiceTheMarginScalesTheWholePicture) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(300, 200));
  const PBitmap built = Copy(s.Bitmap());
  const int E = s.Ext();
  const struct {
    int W, H;
  } sizes[] = {{60, 50}, {300, 80}, {88, 400}};  // 2E = 88: one side too small is enough
  for (const auto& sz : sizes) {
    SCOPED_TRACE(std::to_string(sz.W) + "x" + std::to_string(sz.H));
    s.StretchTo(300, 200, sz.W, sz.H);
    const TBitmap32* shown = WindowSurface(s.Handle());
    ASSERT_NE(shown, nullptr);
    PBitmap src = Copy(*built);
    TBitmap32 want(sz.W + 2 * E, sz.H + 2 * E);
    src->SetDrawMode(dmOpaque);
    want.Draw(want.BoundsRect(), src->BoundsRect(), *src);
    EXPECT_TRUE(SamePixels(*shown, want));
    EXPECT_TRUE(SamePixels(s.Bitmap(), *built));
  }
}

TEST_F(FormShadow, StretchOfASmallBuildScalesTheWholePicture) {
  HWND owner = MakeOwner(300, 200, 60, 40);
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(60, 40));
  const PBitmap built = Copy(s.Bitmap());
  const int E = s.Ext();
  s.StretchTo(300, 200, 400, 300);
  PBitmap src = Copy(*built);
  TBitmap32 want(400 + 2 * E, 300 + 2 * E);
  src->SetDrawMode(dmOpaque);
  want.Draw(want.BoundsRect(), src->BoundsRect(), *src);
  ASSERT_NE(WindowSurface(s.Handle()), nullptr);
  EXPECT_TRUE(SamePixels(*WindowSurface(s.Handle()), want));
}

// The stretched picture of a form size made from nothing: nine slices of
// the built picture around a clear middle, or the whole picture scaled when
// either the form or the built picture is within twice the margin.
PBitmap StretchedFromScratch(const TBitmap32& Built, int E, int FormW, int FormH) {
  const int W = FormW + 2 * E, H = FormH + 2 * E, BW = Built.Width(), BH = Built.Height();
  PBitmap src = Copy(Built);
  src->SetDrawMode(dmOpaque);
  PBitmap want = std::make_unique<TBitmap32>(W, H);
  TBitmap32& t = *want;
  if (2 * E < FormW && 2 * E < FormH && 2 * E < BW - 2 * E && 2 * E < BH - 2 * E) {
    t.Draw(0, 0, TRect(0, 0, E, E), *src);
    t.Draw(W - E, 0, TRect(BW - E, 0, BW, E), *src);
    t.Draw(0, H - E, TRect(0, BH - E, E, BH), *src);
    t.Draw(W - E, H - E, TRect(BW - E, BH - E, BW, BH), *src);
    t.Draw(TRect(E, 0, W - E, E), TRect(E, 0, BW - E, E), *src);
    t.Draw(TRect(E, H - E, W - E, H), TRect(E, BH - E, BW - E, BH), *src);
    t.Draw(TRect(0, E, E, H - E), TRect(0, E, E, BH - E), *src);
    t.Draw(TRect(W - E, E, W, H - E), TRect(BW - E, E, BW, BH - E), *src);
  } else {
    t.Draw(t.BoundsRect(), src->BoundsRect(), *src);
  }
  return want;
}

// A drag that grows and shrinks the form in every direction, passes sizes
// too small for nine slices, and is interrupted by builds (one with another
// blur, so another margin): every picture shown is, pixel for pixel, the one
// made from nothing for its size.
TEST_F(FormShadow, EveryStretchOfADragMatchesOneMadeFromScratch) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, RoundMask(300, 200, 4));
  const struct {
    int W, H;
    int Rebuild;  // > 0: build the shadow for this size first, with this blur
  } steps[] = {
      {310, 205, 0}, {330, 215, 0}, {600, 410, 0}, {590, 420, 0}, {560, 88, 0},  {520, 300, 0},
      {320, 190, 0}, {250, 240, 0},
      {251, 260, 0}, {100, 70, 0},  {60, 50, 0},   {400, 60, 0},  {420, 300, 0}, {419, 299, 0},
      {500, 330, 9}, {520, 340, 0}, {700, 200, 0}, {300, 500, 0}, {300, 500, 0}, {640, 480, 0},
      {640, 480, 30}, {380, 280, 0}, {1200, 800, 0}, {390, 285, 0},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(std::to_string(st.W) + "x" + std::to_string(st.H));
    if (st.Rebuild > 0) {
      s.SetSize(st.Rebuild);
      PBitmap mask = RoundMask(st.W, st.H, 4);
      s.Update(owner, 300, 200, st.W, st.H, mask.get());
    }
    PBitmap built = Copy(s.Bitmap());
    s.StretchTo(300, 200, st.W, st.H);
    const TBitmap32* shown = WindowSurface(s.Handle());
    ASSERT_NE(shown, nullptr);
    PBitmap want = StretchedFromScratch(*built, s.Ext(), st.W, st.H);
    ASSERT_EQ(shown->Width(), want->Width());
    ASSERT_EQ(shown->Height(), want->Height());
    for (int y = 0; y < want->Height(); ++y)
      for (int x = 0; x < want->Width(); ++x)
        ASSERT_EQ(shown->Pixel(x, y), want->Pixel(x, y)) << x << "," << y;
  }
}

TEST_F(FormShadow, StretchWithoutAPictureOrSizeDoesNothing) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  TBitmap32 empty;
  s.Prebuild(owner, 300, 200, &empty);  // a window, but no picture
  ASSERT_TRUE(IsWindow(s.Handle()));
  s.StretchTo(300, 200, 400, 300);
  EXPECT_FALSE(IsWindowVisible(s.Handle()));
  EXPECT_EQ(s.FormW(), -1);
  ShowFor(s, owner, SolidMask(300, 200));
  const TRect r = WinRect(s.Handle());
  s.StretchTo(300, 200, 0, 300);
  s.StretchTo(300, 200, 400, -5);
  EXPECT_EQ(WinRect(s.Handle()), r);
  EXPECT_EQ(s.FormW(), 300);
}

// --- sizing from the shadow -----------------------------------------------------------------------

TEST_F(FormShadow, HitDirTellsTheSizingEdge) {
  TYxFormShadow s;
  EXPECT_EQ(s.HitDir(0, 0), 0);  // no form yet
  EngineDefaults(s);
  PBitmap mask = SolidMask(300, 200);
  s.BuildFrom(mask.get(), 300, 200);  // E = 44: the form spans 44..343 x 44..243
  const struct {
    int X, Y, Dir;
  } cases[] = {
      {0, 0, 4},     {43, 43, 4},   {44, 43, 3},   {343, 43, 3},  {344, 43, 5},  {387, 0, 5},
      {43, 44, 1},   {0, 150, 1},   {344, 44, 2},  {387, 150, 2}, {43, 243, 1},  {43, 244, 7},
      {0, 287, 7},   {200, 244, 6}, {343, 287, 6}, {344, 244, 8}, {387, 287, 8}, {44, 44, 0},
      {343, 243, 0}, {200, 100, 0}, {-5, 100, 1},  {200, -5, 3},  {500, 500, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(s.HitDir(c.X, c.Y), c.Dir) << c.X << "," << c.Y;
}

TEST_F(FormShadow, HitTestLetsTheMouseThroughUnlessResizable) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  ShowFor(s, owner, SolidMask(300, 200));
  HWND h = s.Handle();
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(290, 250)), LRESULT(HTCLIENT));
  s.SetResizable(false);
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(290, 250)), LRESULT(HTTRANSPARENT));
  // A window whose object is gone answers as not resizable.
  s.SetResizable(true);
  RemoveProp(h, u"YxSkinShadowSelf");
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(290, 250)), LRESULT(HTTRANSPARENT));
  SetProp(h, u"YxSkinShadowSelf", HANDLE(&s));
}

TEST_F(FormShadow, PressOnTheShadowEdgeAsksTheFormToSize) {
  HWND owner = MakeOwner(300, 200, 300, 200);
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, RoundMask(300, 200, 4));
  // Points on the desktop a few pixels outside the form, where the shadow
  // shows and so takes the mouse.
  const struct {
    int X, Y;
    WPARAM Dir;
  } cases[] = {
      {296, 300, WMSZ_LEFT},        {605, 300, WMSZ_RIGHT},        {450, 196, WMSZ_TOP},
      {450, 406, WMSZ_BOTTOM},      {297, 197, WMSZ_TOPLEFT},      {603, 197, WMSZ_TOPRIGHT},
      {297, 404, WMSZ_BOTTOMLEFT},  {603, 404, WMSZ_BOTTOMRIGHT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    ASSERT_EQ(WindowFromPoint(TPoint(c.X, c.Y)), s.Handle());
    gOwnerLog.SysCommands.clear();
    Headless().Click(c.X, c.Y);
    ASSERT_EQ(gOwnerLog.SysCommands.size(), 1u);
    EXPECT_EQ(gOwnerLog.SysCommands[0], SC_SIZE + c.Dir);
  }
  // The form itself is above the shadow: a press there is the form's.
  gOwnerLog.SysCommands.clear();
  Headless().Click(450, 300);
  EXPECT_TRUE(gOwnerLog.SysCommands.empty());
}

TEST_F(FormShadow, PressOverTheFormOrWhenNotResizableStartsNothing) {
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, SolidMask(300, 200));
  HWND h = s.Handle();
  auto press = [&](int X, int Y) {
    gOwnerLog.SysCommands.clear();
    EXPECT_EQ(SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y)), 0);
    Headless().ProcessPending();
    return gOwnerLog.SysCommands;
  };
  EXPECT_TRUE(press(200, 100).empty());  // direction 0: over the form
  // Coordinates are signed: left of the window is the left edge.
  EXPECT_EQ(press(-3, 100), std::vector<WPARAM>{SC_SIZE + WMSZ_LEFT});
  EXPECT_EQ(press(100, -2), std::vector<WPARAM>{SC_SIZE + WMSZ_TOP});
  // The press gives up any capture so the sizing loop can take the mouse.
  SetCapture(h);
  EXPECT_EQ(press(380, 150), std::vector<WPARAM>{SC_SIZE + WMSZ_RIGHT});
  EXPECT_EQ(GetCapture(), HWND(0));
  s.SetResizable(false);
  EXPECT_TRUE(press(380, 150).empty());
}

TEST_F(FormShadow, CursorShowsTheSizingDirection) {
  HWND owner = MakeOwner(300, 200, 300, 200);
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, owner, RoundMask(300, 200, 4));
  const struct {
    int X, Y, Cursor;
  } cases[] = {
      {296, 300, IDC_SIZEWE},   {605, 300, IDC_SIZEWE},   {450, 196, IDC_SIZENS},   {450, 406, IDC_SIZENS},
      {297, 197, IDC_SIZENWSE}, {603, 404, IDC_SIZENWSE}, {603, 197, IDC_SIZENESW}, {297, 404, IDC_SIZENESW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    Headless().MouseMove(c.X, c.Y);
    EXPECT_EQ(Headless().ShownCursor(), uintptr_t(c.Cursor));
  }
  // Over the form (a point the shadow window covers but the form hides):
  // no sizing cursor from the shadow.
  SetCursor(LoadCursor(0, IDC_ARROW));
  SetCursorPos(450, 300);
  SendMessage(s.Handle(), WM_SETCURSOR, WPARAM(s.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), HCURSOR(IDC_ARROW));
  // Not resizable: the shadow lets the mouse through to the desktop below.
  s.SetResizable(false);
  EXPECT_NE(WindowFromPoint(TPoint(296, 300)), s.Handle());
  SetCursorPos(296, 300);
  SendMessage(s.Handle(), WM_SETCURSOR, WPARAM(s.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), HCURSOR(IDC_ARROW));
}

// --- failures ----------------------------------------------------------------------------------------

TEST_F(FormShadow, WithoutAWindowEveryOperationIsHarmless) {
  TYxFormShadow s;
  s.Flush(10, 10);
  s.ShowAt(10, 10);
  s.Reposition(10, 10);
  s.StretchTo(10, 10, 100, 100);
  s.Hide();
  s.ShowBelow(0);
  EXPECT_EQ(s.Handle(), HWND(0));
  // A picture but no window.
  PBitmap mask = SolidMask(100, 60);
  s.BuildFrom(mask.get(), 100, 60);
  s.Flush(10, 10);
  s.StretchTo(10, 10, 200, 100);
  EXPECT_EQ(s.Handle(), HWND(0));
  EXPECT_EQ(s.FormW(), 100);
}

LRESULT RefusingProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) return FALSE;
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

TEST_F(FormShadow, FailedWindowCreationLeavesOperationsHarmless) {
  // The class name is taken by a class whose windows refuse to be created.
  WNDCLASS wc;
  wc.lpfnWndProc = &RefusingProc;
  wc.lpszClassName = u"TYxSkinFormShadowWnd";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  PBitmap mask = SolidMask(300, 200);
  s.Update(owner, 300, 200, 300, 200, mask.get());
  EXPECT_EQ(s.Handle(), HWND(0));
  EXPECT_EQ(s.Bitmap().Width(), 388);  // the picture is still built
  s.ShowAt(300, 200);
  s.Reposition(310, 200);
  s.StretchTo(300, 200, 400, 300);
  s.ShowBelow(owner);
  s.Hide();
  EXPECT_EQ(s.Handle(), HWND(0));
  EXPECT_EQ(FindWindow(u"TYxSkinFormShadowWnd", nullptr), HWND(0));
}

TEST_F(FormShadow, WindowGoneWithItsOwnerIsMadeAgainWhenNeeded) {
  HWND first = MakeOwner();
  TYxFormShadow s;
  EngineDefaults(s);
  ShowFor(s, first, SolidMask(300, 200));
  HWND old = s.Handle();
  DestroyWindow(first);  // owned windows go with their owner
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(s.Handle(), HWND(0));
  s.Reposition(10, 10);
  s.Hide();
  s.ShowAt(10, 10);
  HWND second = MakeOwner(100, 100);
  ShowFor(s, second, SolidMask(300, 200));
  EXPECT_TRUE(IsWindow(s.Handle()));
  EXPECT_NE(s.Handle(), old);
  EXPECT_EQ(GetWindow(s.Handle(), GW_OWNER), second);
  EXPECT_TRUE(IsWindowVisible(s.Handle()));
}

}  // namespace
}  // namespace yx
