// The layered picture border: strip geometry, the pixels each window shows,
// following the form, the closed-form rules, z-order, mouse handling and
// title-bar controls on an opaque border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinNCCtrlBase.h"
#include "yxskin/forms/uYxSkinReg.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxMessages.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx::test {
namespace {

// Name under which SetUp registers the 30 x 30 pattern picture with the resource manager.
constexpr const char16_t* kPattern = u"BorderTestPattern";
constexpr int kPatternW = 30, kPatternH = 30;
// The order in which tests index per-kind arrays such as strips[i].
constexpr TyxFormLayerBorderType kAllKinds[] = {mpflLeft, mpflTop, mpflRight, mpflBottom};

// For trace messages; "?" covers a value outside the four kinds.
const char* KindName(TyxFormLayerBorderType K) {
  switch (K) {
    case mpflLeft: return "left";
    case mpflTop: return "top";
    case mpflRight: return "right";
    case mpflBottom: return "bottom";
  }
  return "?";
}

// Prints all four edges, so a wrong rectangle shows which edge differs.
std::string RectText(const TRect& R) {
  char b[80];
  snprintf(b, sizeof b, "(%d, %d, %d, %d)", R.Left, R.Top, R.Right, R.Bottom);
  return b;
}

std::string Hex(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// Every pixel its own opaque colour: (x, y) -> $FF00yyxx.
TColor32 PatternPixel(int X, int Y) { return 0xFF000000u | uint32_t(Y) << 8 | uint32_t(X); }

// Uses GetHandleNoCreate so asking never creates a window; without one it returns a default TRect.
TRect WindowRect(TyxFormLayerWindow* W) {
  TRect r;
  if (W && W->HandleAllocated()) GetWindowRect(W->GetHandleNoCreate(), &r);
  return r;
}

// True only for a created and visible window; like WindowRect it never creates one.
bool Shown(TyxFormLayerWindow* W) {
  return W && W->HandleAllocated() && IsWindowVisible(W->GetHandleNoCreate());
}

// Top-level windows, topmost first.
std::vector<HWND> ZOrder() {
  std::vector<HWND> out;
  // GetTopWindow(0) starts at the topmost top-level window and GW_HWNDNEXT walks down, so lower
  // indices are higher on screen.
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// -1 when H is not a top-level window.
int ZIndex(HWND H) {
  std::vector<HWND> z = ZOrder();
  auto it = std::find(z.begin(), z.end(), H);
  return it == z.end() ? -1 : int(it - z.begin());
}

// Whether R of Big holds exactly the pixels of Small.
::testing::AssertionResult SamePixels(const TBitmap32& Small, const TBitmap32& Big, const TRect& R) {
  // The sizes are compared first, so the pixel loop never reads outside Small.
  if (Small.Width() != R.Width() || Small.Height() != R.Height())
    return ::testing::AssertionFailure() << "size " << Small.Width() << "x" << Small.Height() << " vs "
                                         << RectText(R);
  // Stops at the first difference and reports its position and both colours.
  for (int y = 0; y < R.Height(); ++y)
    for (int x = 0; x < R.Width(); ++x)
      if (Small.Pixel(x, y) != Big.Pixel(R.Left + x, R.Top + y))
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << "): " << Hex(Small.Pixel(x, y))
                                             << " vs " << Hex(Big.Pixel(R.Left + x, R.Top + y));
  return ::testing::AssertionSuccess();
}

// A title-bar control that fills its rectangle with one colour and counts
// what reaches it.
class TBorderTestCtrl : public TYxSkinNCCtrlBase {
  YX_CLASS(TBorderTestCtrl, TYxSkinNCCtrlBase)
 public:
  explicit TBorderTestCtrl(TComponent* AOwner) : TYxSkinNCCtrlBase(AOwner) {}
  TColor32 Color = 0xFF10C020;
  int Downs = 0, Ups = 0, Moves = 0;
  // Fills only after the base has painted and only when CanPaint allows it, so a control that may
  // not paint leaves the strip as rendered.
  void Paint(TBitmap32* Bitmap) override {
    TYxSkinNCCtrlBase::Paint(Bitmap);
    if (!CanPaint()) return;
    Bitmap->FillRectS(ClientRect(), Color);
  }
  // Each handler counts, then passes on, so the base's handling still runs.
  void LMouseDown() override {
    ++Downs;
    TYxSkinNCCtrlBase::LMouseDown();
  }
  void LMouseUp() override {
    ++Ups;
    TYxSkinNCCtrlBase::LMouseUp();
  }
  void NCMouseMove(const TPoint& P) override {
    ++Moves;
    TYxSkinNCCtrlBase::NCMouseMove(P);
  }
};

class FormBorder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resources are finalised and the DM set up again so each test starts with a fresh store
    // holding only what it adds.
    ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
    TBitmap32 p;
    p.SetSize(kPatternW, kPatternH);
    for (int y = 0; y < kPatternH; ++y)
      for (int x = 0; x < kPatternW; ++x) p.SetPixel(x, y, PatternPixel(x, y));
    // Registers the pattern under kPattern; the border looks pictures up by this name.
    TYxSkinResManagerObj()->AddRes(&p, kPattern, String());
  }
  void TearDown() override {
    ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
  }

  // A shown borderless form at (X, Y) of W x H (the first one made is the
  // application's main form).
  TForm* ShownForm(int X = 100, int Y = 100, int W = 200, int H = 150) {
    // NewForm then SetBounds places it exactly; ProcessPending lets it show and paint before a
    // border is made.
    TForm* f = NewForm(W, H);
    f->SetBounds(X, Y, W, H);
    f->Show();
    Headless().ProcessPending();
    return f;
  }
  TYxFormLayerBorder* NewBorder(TForm* F, bool Transparent = true, TYxStretchKind Kind = skAuto,
                                const String& Image = kPattern) {
    // Owned by F, so the border is freed with the form.
    auto* b = new TYxFormLayerBorder(F);
    b->SetTransparent(Transparent);
    b->SetStretchKind(Kind);
    b->SetImage(Image);
    // InitFrame comes after the properties so the first build uses them; it ties the border to F's
    // events.
    b->InitFrame(F);
    return b;
  }
  // The whole frame picture as the border renders it for a form of W x H.
  static std::unique_ptr<TBitmap32> Frame(TYxFormLayerBorder* B, int W, int H) {
    // Renders the expected frame: form size plus the margins, for 200 x 150 with the default 8s
    // that is 216 x 166; cleared to 0 so an unresolved picture gives a blank frame.
    auto out = std::make_unique<TBitmap32>();
    out->SetSize(W + B->Size()->Width(), H + B->Size()->Height());
    out->Clear(0);
    // An unknown name yields null, and the blank frame is returned.
    TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(B->Image(), true);
    if (!pic) return out;
    // The shared picture's draw mode is put back after rendering, so other users see it as before.
    TDrawMode old = pic->DrawMode();
    pic->SetDrawMode(dmOpaque);
    // skAuto stretches the picture over the frame; any other kind tiles it unscaled.
    if (B->StretchKind() == skAuto)
      StretchBitmap(pic, out.get(), true);
    else
      TileBitmap(pic, out.get());
    pic->SetDrawMode(old);
    return out;
  }
  static std::unique_ptr<TBitmap32> ScreenShot() {
    auto s = std::make_unique<TBitmap32>();
    Headless().CaptureScreen(*s);
    return s;
  }
};

// ==================================================================== geometry

struct TGeometryCase {
  // Names the case in test output and in the generated test name.
  const char* Name;
  bool Transparent;
  TYxStretchKind Kind;
  TRect Size;     // Left, Top, Right, Bottom
  TRect Inflate;  // Left, Top, Right, Bottom
  TRect Form;     // X, Y, W, H
  TRect Left, Top, Right, Bottom;  // screen rectangles; empty: no strip, window hidden
};

// Worked example, transparent stretched: the frame runs from 100 - 8 = 92 to 100 + 200 + 8 = 308
// across and 92 to 258 down; strips are margin plus inflation thick, 8 + 5 = 13, and transparent
// sides fit between top and bottom strips (105 to 245), while opaque sides span the full height.
// Tiled transparent strips use no inflation: 8 thick, sides 100 to 250. In "uneven margins" the -7
// counts as 7: the top strip is 10 + 7 = 17 high.
const TGeometryCase kGeometry[] = {
    {"transparent stretched", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, 150},
     {92, 105, 105, 245}, {92, 92, 308, 105}, {295, 105, 308, 245}, {92, 245, 308, 258}},
    {"opaque stretched", false, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, 150},
     {92, 92, 105, 258}, {92, 92, 308, 105}, {295, 92, 308, 258}, {92, 245, 308, 258}},
    {"transparent tiled uses no inflation", true, skTile, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, 150},
     {92, 100, 100, 250}, {92, 92, 308, 100}, {300, 100, 308, 250}, {92, 250, 308, 258}},
    {"opaque tiled keeps its inflation", false, skTile, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, 150},
     {92, 92, 105, 258}, {92, 92, 308, 105}, {295, 92, 308, 258}, {92, 245, 308, 258}},
    {"uneven margins and signs", true, skAuto, {4, 10, 6, 2}, {3, -7, 0, 2}, {50, 60, 100, 80},
     {46, 67, 53, 138}, {46, 50, 156, 67}, {150, 67, 156, 138}, {46, 138, 156, 142}},
    {"transparent form lower than its top and bottom strips", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5},
     {100, 100, 200, 10}, {}, {92, 92, 308, 105}, {}, {92, 105, 308, 118}},
    {"transparent form lower than the strips together", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5},
     {100, 100, 200, 6}, {}, {92, 92, 308, 105}, {}, {92, 101, 308, 114}},
    {"transparent form one row higher than the strips", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5},
     {100, 100, 200, 11}, {92, 105, 105, 106}, {92, 92, 308, 105}, {295, 105, 308, 106}, {92, 106, 308, 119}},
    {"opaque form of no height", false, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, 0},
     {92, 92, 105, 108}, {92, 92, 308, 105}, {295, 92, 308, 108}, {92, 95, 308, 108}},
    {"form of no width", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 0, 150},
     {92, 105, 105, 245}, {92, 92, 108, 105}, {95, 105, 108, 245}, {92, 245, 108, 258}},
    {"inflation wider than the frame", false, skAuto, {8, 8, 8, 8}, {40, 5, -5, -5}, {100, 100, 10, 150},
     {92, 92, 118, 258}, {92, 92, 118, 105}, {105, 92, 118, 258}, {92, 245, 118, 258}},
    {"negative top margin leaves no top strip", true, skAuto, {8, -20, 8, 8}, {5, 5, -5, -5},
     {100, 100, 200, 150}, {92, 120, 105, 245}, {}, {295, 120, 308, 245}, {92, 245, 308, 258}},
    {"frame of negative height", true, skAuto, {8, 8, 8, 8}, {5, 5, -5, -5}, {100, 100, 200, -20},
     {}, {}, {}, {}},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TGeometryCase& C, std::ostream* Os) { *Os << C.Name; }

class BorderGeometry : public FormBorder, public ::testing::WithParamInterface<TGeometryCase> {
 protected:
  TYxFormLayerBorder* Make(const TGeometryCase& C) {
    // The form is made at least 1 x 1 because some cases have no or negative size; the border
    // itself is then driven with the case's own numbers.
    TForm* f = ShownForm(C.Form.Left, C.Form.Top, std::max<int>(C.Form.Right, 1), std::max<int>(C.Form.Bottom, 1));
    TYxFormLayerBorder* b = NewBorder(f, C.Transparent, C.Kind);
    // The margins are set one by one through the setters, each of which marks the strips for
    // rebuilding.
    b->Size()->SetLeft(C.Size.Left);
    b->Size()->SetTop(C.Size.Top);
    b->Size()->SetRight(C.Size.Right);
    b->Size()->SetBottom(C.Size.Bottom);
    b->InflateSize()->SetLeft(C.Inflate.Left);
    b->InflateSize()->SetTop(C.Inflate.Top);
    b->InflateSize()->SetRight(C.Inflate.Right);
    b->InflateSize()->SetBottom(C.Inflate.Bottom);
    return b;
  }
  // Picks the expected screen rectangle of one kind from the case.
  static TRect Expected(const TGeometryCase& C, TyxFormLayerBorderType K) {
    switch (K) {
      case mpflLeft: return C.Left;
      case mpflTop: return C.Top;
      case mpflRight: return C.Right;
      case mpflBottom: return C.Bottom;
    }
    return {};
  }
  void Check(TYxFormLayerBorder* B, const TGeometryCase& C) {
    const int X = C.Form.Left, Y = C.Form.Top, W = C.Form.Right, H = C.Form.Bottom;
    for (TyxFormLayerBorderType k : kAllKinds) {
      SCOPED_TRACE(KindName(k));
      const TRect want = Expected(C, k);
      // StripRect only computes the rectangle; it places nothing.
      const TRect got = B->StripRect(k, X, Y, W, H);
      // An empty expected rectangle is compared as a default TRect.
      EXPECT_EQ(RectText(got), RectText(want.IsEmpty() ? TRect() : want));
      TBitmap32* strip = B->StripImage(k);
      TyxFormLayerWindow* w = B->BorderWindow(k);
      ASSERT_NE(w, nullptr);
      // No strip: no image, and the window, made all the same, stays hidden.
      if (want.IsEmpty()) {
        EXPECT_EQ(strip, nullptr);
        EXPECT_FALSE(Shown(w));
        continue;
      }
      ASSERT_NE(strip, nullptr);
      EXPECT_EQ(strip->Width(), want.Width());
      EXPECT_EQ(strip->Height(), want.Height());
      EXPECT_TRUE(Shown(w));
      // The window sits exactly on the computed rectangle.
      EXPECT_EQ(RectText(WindowRect(w)), RectText(want));
    }
  }
};

TEST_P(BorderGeometry, StripsAndWindowsAfterShow) {
  const TGeometryCase& c = GetParam();
  TYxFormLayerBorder* b = Make(c);
  b->Show(c.Form.Left, c.Form.Top, c.Form.Right, c.Form.Bottom);
  Check(b, c);
}

TEST_P(BorderGeometry, StripsAndWindowsAfterASizeChange) {
  // Shown bigger first: every strip and window exists, then the deferred
  // placement of the new size has to rebuild, move and hide.
  const TGeometryCase& c = GetParam();
  TYxFormLayerBorder* b = Make(c);
  // Shown 7 left, 9 up and 40 x 60 larger, a negative height clamped to 0 first, so every strip
  // the case needs exists before the size change.
  b->Show(c.Form.Left - 7, c.Form.Top - 9, c.Form.Right + 40, std::max<int>(c.Form.Bottom, 0) + 60);
  for (TyxFormLayerBorderType k : kAllKinds) {
    if (!Expected(c, k).IsEmpty()) {
      EXPECT_TRUE(Shown(b->BorderWindow(k))) << KindName(k);
    }
  }
  // SetBounds rebuilds for the new size and must move or hide each window.
  b->SetBounds(c.Form.Left, c.Form.Top, c.Form.Right, c.Form.Bottom);
  // BuiltWidth and BuiltHeight record the size the strips were built for.
  EXPECT_EQ(b->BuiltWidth(), c.Form.Right);
  EXPECT_EQ(b->BuiltHeight(), c.Form.Bottom);
  Check(b, c);
}

TEST_P(BorderGeometry, NoWindowOfNoSizeIsEverShown) {
  const TGeometryCase& c = GetParam();
  TYxFormLayerBorder* b = Make(c);
  b->Show(c.Form.Left, c.Form.Top, c.Form.Right, c.Form.Bottom);
  // Move, hide and show again; at no step may a window of zero width or height be shown.
  b->MoveWithForm(c.Form.Left + 3, c.Form.Top + 4);
  b->Hide();
  b->Show();
  for (TyxFormLayerBorderType k : kAllKinds) {
    TyxFormLayerWindow* w = b->BorderWindow(k);
    if (!Shown(w)) continue;
    TRect r = WindowRect(w);
    EXPECT_GT(r.Width(), 0) << KindName(k);
    EXPECT_GT(r.Height(), 0) << KindName(k);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderGeometry, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<TGeometryCase>& I) {
                           std::string n;
                           // Keeps only letters and digits, since gtest accepts no spaces in
                           // parameter names.
                           for (const char* p = I.param.Name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

// ==================================================================== pixels

struct TPixelCase {
  const char* Name;
  bool Transparent;
  TYxStretchKind Kind;
};

void PrintTo(const TPixelCase& C, std::ostream* Os) { *Os << C.Name; }

class BorderPixels : public FormBorder, public ::testing::WithParamInterface<TPixelCase> {};

TEST_P(BorderPixels, EachStripIsItsPartOfTheWholeFramePicture) {
  const TPixelCase& c = GetParam();
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, c.Transparent, c.Kind);
  // Shows with no title-bar control list.
  b->ShowWithForm(nullptr);
  const auto frame = Frame(b, 200, 150);
  for (TyxFormLayerBorderType k : kAllKinds) {
    SCOPED_TRACE(KindName(k));
    TRect r = b->StripRect(k, 100, 100, 200, 150);
    ASSERT_FALSE(r.IsEmpty());
    // From screen to frame coordinates: the frame starts at (92, 92).
    r = TRect(r.Left - 92, r.Top - 92, r.Right - 92, r.Bottom - 92);
    ASSERT_NE(b->StripImage(k), nullptr);
    // Each strip is its own rectangle cut from the whole frame picture.
    EXPECT_TRUE(SamePixels(*b->StripImage(k), *frame, r));
    // And the window shows the strip as it is.
    TBitmap32 shot;
    Headless().CaptureWindow(b->BorderWindow(k)->Handle(), shot);
    // Captured back, the window's pixels equal the strip.
    EXPECT_TRUE(SamePixels(*b->StripImage(k), shot, TRect(0, 0, shot.Width(), shot.Height())));
  }
}

TEST_P(BorderPixels, TheScreenAroundTheFormShowsTheFramePictureSeamlessly) {
  const TPixelCase& c = GetParam();
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, c.Transparent, c.Kind);
  b->ShowWithForm(nullptr);
  const auto frame = Frame(b, 200, 150);
  const auto screen = ScreenShot();
  TBitmap32 form;
  Headless().CaptureWindow(f->Handle(), form);
  int checked = 0;
  // Walks the whole frame, 216 x 166 pixels from (92, 92).
  for (int y = 92; y < 258; ++y)
    for (int x = 92; x < 308; ++x) {
      const bool onForm = x >= 100 && x < 300 && y >= 100 && y < 250;
      // The form stays above the part of the border that reaches into it.
      const TColor32 want = onForm ? form.Pixel(x - 100, y - 100) : frame->Pixel(x - 92, y - 92);
      ASSERT_EQ(Hex(screen->Pixel(x, y)), Hex(want)) << "at (" << x << ", " << y << ")";
      ++checked;
    }
  // Every pixel of the frame rectangle was checked: 216 * 166.
  EXPECT_EQ(checked, 216 * 166);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BorderPixels,
                         ::testing::Values(TPixelCase{"TransparentStretched", true, skAuto},
                                           TPixelCase{"TransparentTiled", true, skTile},
                                           TPixelCase{"OpaqueStretched", false, skAuto},
                                           TPixelCase{"OpaqueTiled", false, skTile}),
                         [](const ::testing::TestParamInfo<TPixelCase>& I) { return std::string(I.param.Name); });

TEST_F(FormBorder, TransparentSideStripsStartRightUnderTheTopStrip) {
  // Tiled, every pixel of the frame is known without rendering it again:
  // frame (x, y) = pattern (x mod 30, y mod 30).
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, true, skTile);
  // Top margin 11 and bottom 4 on a transparent tiled border, which uses no inflation: the top
  // strip is frame rows 0 to 10 and the sides begin at frame row 11.
  b->Size()->SetTop(11);
  b->Size()->SetBottom(4);
  b->ShowWithForm(nullptr);
  // Top strip rows 0..10, sides from row 11 to the bottom strip's first row.
  TBitmap32* left = b->StripImage(mpflLeft);
  TBitmap32* right = b->StripImage(mpflRight);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // The side strips are as high as the form, 150 rows, between the top and bottom strips.
  EXPECT_EQ(left->Height(), 150);
  // Frame width 200 + 8 + 8 = 216; the right strip's column 7 is frame column 215, pattern column
  // 215 mod 30 = 5.
  const int FW = 200 + 16;
  for (int y = 0; y < left->Height(); ++y) {
    ASSERT_EQ(Hex(left->Pixel(0, y)), Hex(PatternPixel(0, (y + 11) % kPatternH))) << y;
    ASSERT_EQ(Hex(right->Pixel(7, y)), Hex(PatternPixel((FW - 1) % kPatternW, (y + 11) % kPatternH))) << y;
  }
  // The left window spans the form's height at screen x 92 to 100.
  EXPECT_EQ(RectText(WindowRect(b->LeftBorder())), RectText(TRect(92, 100, 100, 250)));
}

TEST_F(FormBorder, StretchedAndTiledFramesDiffer) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false, skAuto);
  b->ShowWithForm(nullptr);
  TBitmap32 stretched;
  // A copy, since the next ShowWithForm replaces the strip.
  stretched.Assign(*b->StripImage(mpflTop));
  // Changing the kind marks a rebuild, which the next ShowWithForm carries out.
  b->SetStretchKind(skTile);
  b->ShowWithForm(nullptr);
  const TBitmap32* tiled = b->StripImage(mpflTop);
  ASSERT_EQ(tiled->Width(), stretched.Width());
  ASSERT_EQ(tiled->Height(), stretched.Height());
  int differing = 0;
  for (int y = 0; y < tiled->Height(); ++y)
    for (int x = 0; x < tiled->Width(); ++x) differing += tiled->Pixel(x, y) != stretched.Pixel(x, y);
  // More differing pixels than one row's width, so the two renderings really differ.
  EXPECT_GT(differing, tiled->Width());
  // Tiles repeat the picture unscaled: column 30 starts it again.
  EXPECT_EQ(Hex(tiled->Pixel(30, 2)), Hex(PatternPixel(0, 2)));
  // Column 91 is pattern column 91 mod 30 = 1, as on every tile.
  EXPECT_EQ(Hex(tiled->Pixel(31 + 60, 5)), Hex(PatternPixel(1, 5)));
}

TEST_F(FormBorder, DefaultPictureShowsWithItsAlpha) {
  TForm* f = ShownForm();
  // No image set: the border uses its default picture.
  auto* b = new TYxFormLayerBorder(f);
  b->InitFrame(f);
  TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(b->Image(), true);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->Width(), 60);
  EXPECT_EQ(pic->Height(), 134);
  b->ShowWithForm(nullptr);
  const auto frame = Frame(b, 200, 150);
  TBitmap32* top = b->StripImage(mpflTop);
  ASSERT_NE(top, nullptr);
  // Default margins and inflation make the top strip 216 x 13, frame rows 0 to 12.
  EXPECT_TRUE(SamePixels(*top, *frame, TRect(0, 0, 216, 13)));
  // The window holds it premultiplied; read back it matches within the
  // rounding of that round trip.
  TBitmap32 shot;
  Headless().CaptureWindow(b->TopBorder()->Handle(), shot);
  ASSERT_EQ(shot.Width(), top->Width());
  ASSERT_EQ(shot.Height(), top->Height());
  int translucent = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const TColor32 want = top->Pixel(x, y), got = shot.Pixel(x, y);
      const int a = int(want >> 24);
      // Alpha survives the round trip exactly.
      ASSERT_EQ(int(got >> 24), a) << x << "," << y;
      // At alpha 0 the colour does not survive premultiplying, so it is not compared.
      if (a == 0) continue;
      if (a < 255) ++translucent;
      // The tolerance allows for the rounding of premultiplying by a / 255 and dividing back,
      // which grows as alpha falls: alpha 51 allows 255 / 51 + 1 = 6, full alpha none.
      const int tol = a == 255 ? 0 : 255 / a + 1;
      for (int s = 0; s < 24; s += 8)
        ASSERT_LE(std::abs(int((want >> s) & 0xFF) - int((got >> s) & 0xFF)), tol) << x << "," << y;
    }
  EXPECT_GT(translucent, 0) << "the default frame is a soft glow";
}

TEST_F(FormBorder, AnImageThatCannotBeResolvedDrawsNothing) {
  // Neither name resolves to a picture, so both runs must leave the screen as it was.
  for (const String& image : {String(u"NoSuchBorderPicture"), String()}) {
    SCOPED_TRACE(Utf16ToUtf8(image));
    // Each run starts from a fresh desktop, so the second sees no windows of the first.
    ResetDesktop();
    TForm* f = ShownForm();
    // Taken before the border exists, to compare with after every call below.
    const auto before = ScreenShot();
    TYxFormLayerBorder* b = NewBorder(f, false, skAuto, image);
    b->ShowWithForm(nullptr);
    for (TyxFormLayerBorderType k : kAllKinds) {
      EXPECT_EQ(b->StripImage(k), nullptr);
      ASSERT_NE(b->BorderWindow(k), nullptr) << "the windows are made all the same";
      EXPECT_FALSE(Shown(b->BorderWindow(k)));
    }
    // Every entry point that could draw or place is called once; none may change a pixel.
    b->SetBounds(100, 100, 220, 170);
    b->MoveWithForm(110, 120);
    b->Hide();
    b->Show();
    b->Minimizing();
    b->Restoring();
    b->CheckFormAlpha(true);
    b->BorderWindow(mpflLeft)->Perform(SKM_NCPAINT, 0, 0);
    Headless().ProcessPending();
    const auto after = ScreenShot();
    int changed = 0;
    // The area checked covers the frame with some margin on every side.
    for (int y = 80; y < 270; ++y)
      for (int x = 80; x < 320; ++x) changed += before->Pixel(x, y) != after->Pixel(x, y);
    EXPECT_EQ(changed, 0);
  }
}

// ==================================================================== following the form

TEST_F(FormBorder, MoveWithFormMovesEveryWindowWithoutRebuilding) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, true);
  b->ShowWithForm(nullptr);
  // The strip pointers, to prove below that a move does not rebuild.
  TBitmap32* strips[4];
  for (int i = 0; i < 4; ++i) strips[i] = b->StripImage(kAllKinds[i]);
  f->SetBounds(340, 260, 200, 150);
  b->MoveWithForm(340, 260);
  for (int i = 0; i < 4; ++i) {
    TyxFormLayerBorderType k = kAllKinds[i];
    EXPECT_EQ(b->StripImage(k), strips[i]) << KindName(k);
    EXPECT_EQ(RectText(WindowRect(b->BorderWindow(k))), RectText(b->StripRect(k, 340, 260, 200, 150)))
        << KindName(k);
  }
  // Transparent left strip: (340 - 8, 260 + 5, 340 + 5, 260 + 150 - 5) = (332, 265, 345, 405).
  EXPECT_EQ(RectText(WindowRect(b->LeftBorder())), RectText(TRect(332, 265, 345, 405)));
}

TEST_F(FormBorder, SetBoundsRebuildsOnlyForANewSize) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  TBitmap32* top = b->StripImage(mpflTop);
  b->SetBounds(150, 120, 200, 150);
  EXPECT_EQ(b->StripImage(mpflTop), top) << "same size: only moved";
  // Opaque top strip: (150 - 8, 120 - 8, 150 + 200 + 8, 120 + 5).
  EXPECT_EQ(RectText(WindowRect(b->TopBorder())), RectText(TRect(142, 112, 358, 125)));
  // A new size rebuilds: the top strip grows to 260 + 16 = 276 wide.
  b->SetBounds(150, 120, 260, 90);
  EXPECT_EQ(b->BuiltWidth(), 260);
  EXPECT_EQ(b->BuiltHeight(), 90);
  EXPECT_EQ(b->StripImage(mpflTop)->Width(), 276);
  // Opaque right strip: x from 150 + 260 - 5 = 405 to 418, full frame height 112 to 218.
  EXPECT_EQ(RectText(WindowRect(b->RightBorder())), RectText(TRect(405, 112, 418, 218)));
  const auto frame = Frame(b, 260, 90);
  // The right strip is the frame's last 13 columns and all 90 + 16 = 106 rows.
  EXPECT_TRUE(SamePixels(*b->StripImage(mpflRight), *frame, TRect(276 - 13, 0, 276, 106)));
}

TEST_F(FormBorder, MinimizingHidesWithAlphaZeroAndRestoringShowsAgain) {
  TForm* f = ShownForm();
  const auto bare = ScreenShot();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const TPoint probe(95, 150);  // on the left strip, outside the form
  // Before minimising, the border changes the probe pixel.
  ASSERT_NE(ScreenShot()->Pixel(probe.X, probe.Y), bare->Pixel(probe.X, probe.Y));
  const TRect leftBefore = WindowRect(b->LeftBorder());

  b->Minimizing();
  EXPECT_TRUE(b->Minimized());
  EXPECT_TRUE(b->Hidden());
  EXPECT_FALSE(b->Visible());
  for (TyxFormLayerBorderType k : kAllKinds) {
    EXPECT_TRUE(b->BorderWindow(k)->IsHided()) << KindName(k);
    EXPECT_TRUE(Shown(b->BorderWindow(k))) << "kept shown by the system, with alpha 0";
  }
  EXPECT_EQ(ScreenShot()->Pixel(probe.X, probe.Y), bare->Pixel(probe.X, probe.Y));
  EXPECT_NE(WindowFromPoint(probe), b->LeftBorder()->Handle()) << "nothing there to click";
  // Nothing follows the form while it is down.
  b->MoveWithForm(300, 300);
  b->SetBounds(300, 300, 200, 150);
  // The window stays where it was before the minimise.
  EXPECT_EQ(RectText(WindowRect(b->LeftBorder())), RectText(leftBefore));

  b->Restoring();
  EXPECT_FALSE(b->Minimized());
  EXPECT_TRUE(b->Visible());
  EXPECT_FALSE(b->Hidden());
  EXPECT_NE(ScreenShot()->Pixel(probe.X, probe.Y), bare->Pixel(probe.X, probe.Y));
  // Restored, the left window receives the point again.
  EXPECT_EQ(WindowFromPoint(probe), b->LeftBorder()->Handle());
}

TEST_F(FormBorder, MinimizingAndRestoringOnlyActOnAChange) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  b->Restoring();  // not minimised: nothing
  EXPECT_TRUE(b->Visible());
  EXPECT_FALSE(b->Minimized());
  b->Hide();
  b->Restoring();  // hidden by request, not minimised: stays hidden
  EXPECT_TRUE(b->Hidden());
  EXPECT_TRUE(b->LeftBorder()->IsHided());
  b->Show();
  b->Minimizing();
  // A second Minimizing changes nothing; one Restoring undoes both, so the calls are not counted.
  b->Minimizing();
  b->Restoring();
  EXPECT_FALSE(b->LeftBorder()->IsHided());
}

TEST_F(FormBorder, HideAndShowByRequest) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const TRect before = WindowRect(b->TopBorder());
  b->Hide();
  EXPECT_TRUE(b->Hidden());
  for (TyxFormLayerBorderType k : kAllKinds) EXPECT_TRUE(b->BorderWindow(k)->IsHided());
  // While hidden, a move is ignored.
  b->MoveWithForm(10, 10);
  EXPECT_EQ(RectText(WindowRect(b->TopBorder())), RectText(before)) << "a hidden border does not follow";
  b->Show();
  EXPECT_FALSE(b->Hidden());
  for (TyxFormLayerBorderType k : kAllKinds) EXPECT_FALSE(b->BorderWindow(k)->IsHided());
  // A border down for a minimise stays down until Restoring.
  b->Minimizing();
  b->Show();
  // Show does not undo a minimise.
  EXPECT_TRUE(b->LeftBorder()->IsHided());
  EXPECT_FALSE(b->Hidden());
  b->Restoring();
  EXPECT_FALSE(b->LeftBorder()->IsHided());
}

TEST_F(FormBorder, AMaximisedFormHasNoBorderUntilRestored) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  // A maximised form is treated like a minimised one: SetBoundsWithForm takes the border down.
  ShowWindow(f->Handle(), SW_MAXIMIZE);
  b->SetBoundsWithForm();
  EXPECT_TRUE(b->Minimized());
  EXPECT_TRUE(b->TopBorder()->IsHided());
  ShowWindow(f->Handle(), SW_RESTORE);
  // After the restore the border follows the form's new bounds and rebuilds for its width of 220.
  f->SetBounds(130, 140, 220, 160);
  b->SetBoundsWithForm();
  EXPECT_FALSE(b->Minimized());
  EXPECT_FALSE(b->TopBorder()->IsHided());
  EXPECT_EQ(RectText(WindowRect(b->TopBorder())), RectText(b->StripRect(mpflTop, 130, 140, 220, 160)));
  EXPECT_EQ(b->BuiltWidth(), 220);
}

TEST_F(FormBorder, ReAlignFollowsTheWindowState) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  ShowWindow(f->Handle(), SW_MAXIMIZE);
  // ReAlign reads the form's window state, as SetBoundsWithForm does.
  b->ReAlign();
  EXPECT_TRUE(b->Minimized());
  ShowWindow(f->Handle(), SW_RESTORE);
  b->ReAlign();
  EXPECT_FALSE(b->Minimized());
  EXPECT_FALSE(b->LeftBorder()->IsHided());
  // Still minimised: the border stays down.
  ShowWindow(f->Handle(), SW_MINIMIZE);
  b->ReAlign();
  EXPECT_TRUE(b->Minimized());
  EXPECT_TRUE(b->LeftBorder()->IsHided());
}

TEST_F(FormBorder, NothingIsPlacedWhileTheFormIsMinimised) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const TRect before = WindowRect(b->RightBorder());
  ShowWindow(f->Handle(), SW_MINIMIZE);
  // SetBounds, MoveWithForm and SetBoundsWithForm all leave the windows alone while the form is
  // iconic.
  b->SetBounds(10, 10, 200, 150);
  b->MoveWithForm(20, 20);
  b->SetBoundsWithForm();
  EXPECT_EQ(RectText(WindowRect(b->RightBorder())), RectText(before));
  ShowWindow(f->Handle(), SW_RESTORE);
  b->MoveWithForm(20, 20);
  // Restored, the next move places the windows again.
  EXPECT_EQ(RectText(WindowRect(b->RightBorder())), RectText(b->StripRect(mpflRight, 20, 20, 200, 150)));
}

TEST_F(FormBorder, CheckFormAlphaRedrawsOnlyWhenAsked) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const TPoint probe(95, 150);
  const TColor32 shown = ScreenShot()->Pixel(probe.X, probe.Y);
  b->LeftBorder()->DrawSelf(1);  // alpha 0, as if faded out
  const TColor32 faded = ScreenShot()->Pixel(probe.X, probe.Y);
  ASSERT_NE(faded, shown);
  // false leaves the windows as they are.
  b->CheckFormAlpha(false);
  EXPECT_EQ(ScreenShot()->Pixel(probe.X, probe.Y), faded);
  // true redraws them, so the strip shows again.
  b->CheckFormAlpha(true);
  EXPECT_EQ(ScreenShot()->Pixel(probe.X, probe.Y), shown);
}

// ==================================================================== the form closed

class BorderClose : public FormBorder {
 protected:
  void SetUp() override {
    FormBorder::SetUp();
    Main = ShownForm(600, 500, 100, 80);  // so that closing the skinned form hides it
    Form = ShownForm();
  }
  // The form the borders are attached to in these tests.
  TForm* Main = nullptr;
  TForm* Form = nullptr;
  std::vector<std::string> Log;
};

TEST_F(BorderClose, ChainedHandlersRunAfterThePreviousOnes) {
  // Handlers set before NewBorder, whose InitFrame chains them.
  Form->OnClose = [this](TObject*, TCloseAction&) { Log.push_back("old close"); };
  Form->OnShow = [this](TObject*) { Log.push_back("old show"); };
  TYxFormLayerBorder* b = NewBorder(Form, false);
  b->ShowWithForm(nullptr);
  Form->Close();
  // The previous close handler ran, and the border's own part added nothing to the log.
  EXPECT_EQ(Log, std::vector<std::string>{"old close"});
  EXPECT_TRUE(b->FormClosed());
  EXPECT_TRUE(b->TopBorder()->IsHided()) << "the border goes with the form";
  // Showing the form again clears FormClosed and runs the previous OnShow.
  Form->Show();
  Headless().ProcessPending();
  EXPECT_EQ(Log, (std::vector<std::string>{"old close", "old show"}));
  EXPECT_FALSE(b->FormClosed());
}

TEST_F(BorderClose, WhileClosedOnlyHidingWorks) {
  TYxFormLayerBorder* b = NewBorder(Form, false);
  b->ShowWithForm(nullptr);
  const HWND top = b->TopBorder()->Handle();
  const TRect before = WindowRect(b->TopBorder());
  Form->Close();
  ASSERT_TRUE(b->FormClosed());
  // While closed, Show and ShowWithForm neither make windows nor place them.
  b->Show(10, 10, 300, 300);
  b->ShowWithForm(nullptr);
  EXPECT_EQ(b->TopBorder()->Handle(), top) << "no new windows";
  b->SetBounds(10, 10, 200, 150);
  b->MoveWithForm(10, 10);
  b->SetBoundsWithForm();
  EXPECT_EQ(RectText(WindowRect(b->TopBorder())), RectText(before));
  b->Show();
  EXPECT_TRUE(b->TopBorder()->IsHided());
  b->Minimizing();
  EXPECT_TRUE(b->Minimized());
  b->Restoring();
  EXPECT_TRUE(b->Minimized()) << "no restore while closed";
  Form->Show();
  Headless().ProcessPending();
  b->Restoring();
  EXPECT_FALSE(b->Minimized());
  // With the form back, ShowWithForm makes fresh windows.
  b->ShowWithForm(nullptr);
  EXPECT_NE(b->TopBorder()->Handle(), top);
  EXPECT_FALSE(b->TopBorder()->IsHided());
}

TEST_F(BorderClose, ACloseThatDoesNotHappenLeavesTheBorderAlone) {
  // caNone keeps the form; caMinimize turns the close into a minimise; neither counts as closed.
  for (TCloseAction action : {caNone, caMinimize}) {
    SCOPED_TRACE(int(action));
    Form->OnClose = [action](TObject*, TCloseAction& A) { A = action; };
    auto* b = NewBorder(Form, false);
    b->ShowWithForm(nullptr);
    Form->Close();
    Headless().ProcessPending();
    EXPECT_FALSE(b->FormClosed());
    // With caMinimize the border may be down for the minimise, so only caNone checks here.
    if (action == caNone) {
      EXPECT_FALSE(b->TopBorder()->IsHided());
    }
    // Restoring the form and the border puts everything back for both actions.
    ShowWindow(Form->Handle(), SW_RESTORE);
    b->Restoring();
    b->SetBoundsWithForm();
    EXPECT_FALSE(b->TopBorder()->IsHided());
    // Each pass gets its own border and drops its handler, so the next pass starts clean.
    delete b;
    Form->OnClose = nullptr;
  }
}

TEST_F(BorderClose, InitFrameHooksOnlyOnce) {
  int closes = 0;
  Form->OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
  TYxFormLayerBorder* b = NewBorder(Form, false);
  // Neither a second InitFrame with the same form nor one with another form hooks again or changes
  // the form.
  b->InitFrame(Form);
  b->InitFrame(Main);
  EXPECT_EQ(b->Form(), Form);
  Form->Close();
  // The close handler ran once, so it was not chained twice.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(b->FormClosed());
}

TEST_F(BorderClose, HandlersOutliveTheBorderHarmlessly) {
  int closes = 0, shows = 0;
  Form->OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
  Form->OnShow = [&shows](TObject*) { ++shows; };
  TYxFormLayerBorder* b = NewBorder(Form, false);
  b->ShowWithForm(nullptr);
  // Deleting the border leaves the form's own handlers running once each.
  delete b;
  Form->Close();
  Form->Show();
  Headless().ProcessPending();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(shows, 1);
}

TEST_F(BorderClose, AFormDestroyedBeforeItsBorder) {
  auto owner = std::make_unique<TComponent>(nullptr);
  // Owned by a separate component, so deleting the form does not delete the border.
  auto* b = new TYxFormLayerBorder(owner.get());
  b->SetTransparent(false);
  b->SetImage(kPattern);
  b->InitFrame(Form);
  b->ShowWithForm(nullptr);
  const HWND left = b->LeftBorder()->Handle();
  delete Form;
  Form = nullptr;
  // The border learned of the form's destruction: no form, no windows, the old window destroyed.
  EXPECT_EQ(b->Form(), nullptr);
  EXPECT_EQ(b->LeftBorder(), nullptr);
  EXPECT_FALSE(IsWindow(left));
  // Every call after that does nothing and makes no window.
  b->ShowWithForm(nullptr);
  b->SetBoundsWithForm();
  b->MoveWithForm(0, 0);
  b->ReAlign();
  b->Hide();
  b->Show();
  EXPECT_EQ(b->LeftBorder(), nullptr);
}

// ==================================================================== windows

TEST_F(FormBorder, ShowingAgainMakesNewWindows) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  std::vector<HWND> first;
  for (TyxFormLayerBorderType k : kAllKinds) first.push_back(b->BorderWindow(k)->Handle());
  // A second ShowWithForm destroys the four windows and creates new ones.
  b->ShowWithForm(nullptr);
  for (int i = 0; i < 4; ++i) {
    TyxFormLayerBorderType k = kAllKinds[i];
    EXPECT_NE(b->BorderWindow(k)->Handle(), first[size_t(i)]) << KindName(k);
    EXPECT_FALSE(IsWindow(first[size_t(i)])) << KindName(k);
    EXPECT_TRUE(Shown(b->BorderWindow(k)));
    // Each new window knows which side it is.
    EXPECT_EQ(b->BorderWindow(k)->BorderType(), k);
  }
}

TEST_F(FormBorder, FreeLayerWindowDropsTheWindowsAndMarksARebuild) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const HWND top = b->TopBorder()->Handle();
  b->FreeLayerWindow();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_EQ(b->TopBorder(), nullptr);
  // -1 marks the strips for rebuilding.
  EXPECT_EQ(b->BuiltWidth(), -1);
  // Neither call makes windows again, so nothing is shown until a new ShowWithForm.
  b->MoveWithForm(10, 10);  // nothing to move
  b->SetBoundsWithForm();
  EXPECT_EQ(b->TopBorder(), nullptr);
}

struct TStyleCase {
  const char* Name;
  bool Transparent;
  // Extended styles each window must have and must not have.
  DWORD Wanted, Unwanted;
};

void PrintTo(const TStyleCase& C, std::ostream* Os) { *Os << C.Name; }

class BorderStyles : public FormBorder, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(BorderStyles, WindowStylesOwnerAndClass) {
  const TStyleCase& c = GetParam();
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, c.Transparent);
  b->ShowWithForm(nullptr);
  for (TyxFormLayerBorderType k : kAllKinds) {
    SCOPED_TRACE(KindName(k));
    const HWND h = b->BorderWindow(k)->Handle();
    const DWORD ex = DWORD(GetWindowLongPtr(h, GWL_EXSTYLE));
    EXPECT_EQ(ex & c.Wanted, c.Wanted);
    EXPECT_EQ(ex & c.Unwanted, 0u);
    // A popup without caption or sizing frame.
    EXPECT_EQ(DWORD(GetWindowLongPtr(h, GWL_STYLE)) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), DWORD(WS_POPUP));
    EXPECT_EQ(GetClassLongPtr(h, GCL_STYLE) & (CS_OWNDC | CS_DBLCLKS), ULONG_PTR(CS_OWNDC | CS_DBLCLKS));
    EXPECT_EQ(GetWindow(h, GW_OWNER), HWND(0)) << "the main form's border has no owner";
    EXPECT_EQ(b->BorderWindow(k)->Drag(), true);
    EXPECT_FALSE(b->BorderWindow(k)->Visible()) << "shown by placement, not by Visible";
  }
}

// Both kinds are layered tool windows; the transparent one lets the mouse through, the opaque one
// never activates.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BorderStyles,
    ::testing::Values(TStyleCase{"Transparent", true, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW,
                                 WS_EX_NOACTIVATE | WS_EX_TOPMOST},
                      TStyleCase{"Opaque", false, WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                 WS_EX_TRANSPARENT | WS_EX_TOPMOST}),
    [](const ::testing::TestParamInfo<TStyleCase>& I) { return std::string(I.param.Name); });

TEST_F(FormBorder, ASecondaryFormsBorderIsNotOwnedByIt) {
  // A main form first, so the skinned form is a secondary one.
  ShownForm(600, 500, 100, 80);
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  for (TyxFormLayerBorderType k : kAllKinds)
    EXPECT_NE(GetWindow(b->BorderWindow(k)->Handle(), GW_OWNER), f->Handle()) << KindName(k);
}

TEST_F(FormBorder, TheBorderSitsRightBelowTheForm) {
  // Shown first, so it lies below the skinned form.
  TForm* other = ShownForm(150, 150, 300, 300);
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  const int form = ZIndex(f->Handle());
  ASSERT_GE(form, 0);
  std::vector<int> below;
  for (TyxFormLayerBorderType k : kAllKinds) below.push_back(ZIndex(b->BorderWindow(k)->Handle()));
  std::sort(below.begin(), below.end());
  // The four border windows take the four places right below the form, above the other form.
  EXPECT_EQ(below, (std::vector<int>{form + 1, form + 2, form + 3, form + 4}));
  EXPECT_GT(ZIndex(other->Handle()), form + 4);
  // And still after a move.
  b->MoveWithForm(120, 110);
  for (TyxFormLayerBorderType k : kAllKinds) {
    const int z = ZIndex(b->BorderWindow(k)->Handle());
    EXPECT_GT(z, ZIndex(f->Handle())) << KindName(k);
    EXPECT_LT(z, ZIndex(other->Handle())) << KindName(k);
  }
}

TEST_F(FormBorder, AStayOnTopFormGetsStayOnTopWindows) {
  ShownForm(900, 700, 50, 50);  // the main form, owner of the others
  TForm* f = NewForm(200, 150);
  // fsStayOnTop is set before Show.
  f->SetFormStyle(fsStayOnTop);
  f->SetBounds(100, 100, 200, 150);
  f->Show();
  // Created later but not topmost, so it stays below the topmost windows.
  TForm* plain = ShownForm(50, 50, 400, 400);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  for (TyxFormLayerBorderType k : kAllKinds) {
    SCOPED_TRACE(KindName(k));
    TyxFormLayerWindow* w = b->BorderWindow(k);
    EXPECT_EQ(w->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(GetWindowLongPtr(w->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Below its form but above the plain form.
    EXPECT_GT(ZIndex(w->Handle()), ZIndex(f->Handle()));
    EXPECT_LT(ZIndex(w->Handle()), ZIndex(plain->Handle()));
  }
}

TEST_F(FormBorder, ATopmostFormKeepsItsBorderTopmostBelowIt) {
  ShownForm(900, 700, 50, 50);  // the main form, owner of the others
  TForm* f = ShownForm();
  TForm* plain = ShownForm(50, 50, 400, 400);
  // Topmost set directly on the window, not through FormStyle.
  SetWindowPos(f->Handle(), HWND(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  // Checked after showing, after a move and after a resize, each of which places the windows
  // again.
  auto check = [&] {
    EXPECT_TRUE(GetWindowLongPtr(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    for (TyxFormLayerBorderType k : kAllKinds) {
      SCOPED_TRACE(KindName(k));
      const HWND h = b->BorderWindow(k)->Handle();
      EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
      EXPECT_GT(ZIndex(h), ZIndex(f->Handle()));
      EXPECT_LT(ZIndex(h), ZIndex(plain->Handle()));
    }
  };
  check();
  b->MoveWithForm(130, 120);
  check();
  b->SetBounds(130, 120, 250, 150);
  check();
  EXPECT_EQ(RectText(WindowRect(b->RightBorder())), RectText(b->StripRect(mpflRight, 130, 120, 250, 150)));
}

// ==================================================================== the mouse

TEST_F(FormBorder, EveryPointIsAnObjectAndNeverActivates) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  for (TyxFormLayerBorderType k : kAllKinds) {
    const HWND h = b->BorderWindow(k)->Handle();
    TRect r = WindowRect(b->BorderWindow(k));
    // Any point reports HTOBJECT, and a click does not activate the window.
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(r.Left + 1, r.Top + 1)), LRESULT(HTOBJECT));
    EXPECT_EQ(SendMessage(h, WM_MOUSEACTIVATE, WPARAM(h), MAKELPARAM(HTOBJECT, WM_LBUTTONDOWN)),
              LRESULT(MA_NOACTIVATE));
  }
}

struct TMouseCase {
  const char* Name;
  bool Transparent;
  bool Drag;
  // The expected outcome: whether dragging the left strip moves the form.
  bool FormMoves;
};

void PrintTo(const TMouseCase& C, std::ostream* Os) { *Os << C.Name; }

class BorderMouse : public FormBorder, public ::testing::WithParamInterface<TMouseCase> {
 protected:
  // Records the form's system commands and, as the form skin does, lets
  // the border follow the form's moves.
  void Watch(TForm* F, TYxFormLayerBorder* B) {
    TWndMethod old = F->WindowProc;
    // old is captured by value, so the wrapped procedure keeps running after WindowProc is
    // replaced; commands are logged before it runs, and the border is moved after the form's
    // position has changed.
    F->WindowProc = [this, F, B, old](TMessage& M) {
      if (M.Msg == WM_SYSCOMMAND) Commands.push_back(M.WParam);
      old(M);
      if (M.Msg == WM_WINDOWPOSCHANGED) B->MoveWithForm(F->Left(), F->Top());
    };
  }
  std::vector<WPARAM> Commands;
};

TEST_P(BorderMouse, DraggingTheBorder) {
  const TMouseCase& c = GetParam();
  ShownForm(900, 700, 50, 50);  // the main form, and something to activate
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, c.Transparent);
  b->SetDragEnabled(c.Drag);
  b->ShowWithForm(nullptr);
  Watch(f, b);
  SetActiveWindow(f->Handle());
  // From the left strip outside the form, 40 right and 25 down: a moving form ends at (140, 125).
  Headless().Drag(TPoint(95, 150), TPoint(135, 175));
  Headless().ProcessPending();
  if (c.FormMoves) {
    EXPECT_EQ(f->Left(), 140);
    EXPECT_EQ(f->Top(), 125);
    // The drag reached the form as system command 0xF011.
    EXPECT_NE(std::find(Commands.begin(), Commands.end(), WPARAM(0xF011)), Commands.end());
    EXPECT_EQ(RectText(WindowRect(b->LeftBorder())), RectText(b->StripRect(mpflLeft, 140, 125, 200, 150)));
  } else {
    EXPECT_EQ(f->Left(), 100);
    EXPECT_EQ(f->Top(), 100);
    EXPECT_TRUE(Commands.empty());
  }
  EXPECT_EQ(GetActiveWindow(), f->Handle()) << "the border never takes the activation";
}

// Only an opaque border with drag enabled moves the form; a transparent one passes the press to
// whatever lies under it.
INSTANTIATE_TEST_SUITE_P(Cases, BorderMouse,
                         ::testing::Values(TMouseCase{"OpaqueDrags", false, true, true},
                                           TMouseCase{"OpaqueWithoutDrag", false, false, false},
                                           TMouseCase{"TransparentLetsTheMouseThrough", true, true, false}),
                         [](const ::testing::TestParamInfo<TMouseCase>& I) { return std::string(I.param.Name); });

TEST_F(FormBorder, TheMouseFindsOnlyAnOpaqueBorder) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    // Fresh desktop each pass, so the first pass's windows cannot be hit.
    ResetDesktop();
    TForm* f = ShownForm();
    TYxFormLayerBorder* b = NewBorder(f, transparent);
    b->ShowWithForm(nullptr);
    // (95, 150) lies on the left strip outside the form.
    const HWND hit = WindowFromPoint(TPoint(95, 150));
    if (transparent) {
      EXPECT_NE(hit, b->LeftBorder()->Handle());
    } else {
      EXPECT_EQ(hit, b->LeftBorder()->Handle());
    }
    // Where the border reaches into the form, the form is on top.
    EXPECT_EQ(WindowFromPoint(TPoint(102, 150)), f->Handle());
  }
}

TEST_F(FormBorder, DragEnabledReachesExistingWindows) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  // The setting reaches windows that exist and those the next ShowWithForm makes.
  b->SetDragEnabled(false);
  for (TyxFormLayerBorderType k : kAllKinds) EXPECT_FALSE(b->BorderWindow(k)->Drag());
  b->ShowWithForm(nullptr);
  for (TyxFormLayerBorderType k : kAllKinds) EXPECT_FALSE(b->BorderWindow(k)->Drag());
}

TEST_F(FormBorder, SystemCommandsOnTheBorder) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(nullptr);
  std::vector<WPARAM> got;
  TWndMethod old = f->WindowProc;
  f->WindowProc = [&got, old](TMessage& M) {
    if (M.Msg == WM_SYSCOMMAND) got.push_back(M.WParam);
    old(M);
  };
  const HWND top = b->TopBorder()->Handle();
  // Close, minimise and maximise sent to the border are dropped: the form sees none, and the
  // border window neither closes, minimises nor maximises.
  SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(got.empty()) << "dropped";
  EXPECT_TRUE(IsWindow(top));
  EXPECT_FALSE(IsIconic(top));
  EXPECT_FALSE(IsZoomed(top));
  // 0xF012 is passed on to the form.
  SendMessage(top, WM_SYSCOMMAND, 0xF012, 0);
  EXPECT_EQ(got, std::vector<WPARAM>{0xF012}) << "a caption drag goes to the form";
}

// ==================================================================== title-bar controls

class BorderControls : public FormBorder {
 protected:
  TBorderTestCtrl* AddCtrl(TForm* F, TSideKind Side, int X, int Y, int W = 8, int H = 10,
                           TNCCtrlAlign Align = caLeft) {
    // Owned by F and added to List, which the tests hand to ShowWithForm.
    auto* c = new TBorderTestCtrl(F);
    c->SetPutSide(Side);
    c->Pos()->SetAlign(Align);
    c->Pos()->SetXValue(X);
    c->Pos()->SetYValue(Y);
    c->Pos()->SetWidth(W);
    c->Pos()->SetHeight(H);
    List.Add(c);
    return c;
  }
  // Captures the window and returns one pixel, in window coordinates.
  static TColor32 At(TyxFormLayerWindow* W, int X, int Y) {
    TBitmap32 shot;
    Headless().CaptureWindow(W->Handle(), shot);
    return shot.Pixel(X, Y);
  }
  TList List;
};

TEST_F(BorderControls, AControlOnTheLeftSideIsPaintedAndClickedThere) {
  TForm* f = ShownForm();
  // A control on the left side, 8 x 10 at (2, 40).
  TBorderTestCtrl* c = AddCtrl(f, skdLeft, 2, 40);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  EXPECT_EQ(b->NCCtrlList(), &List);
  // Adopted by the left window; SourceForm remembers the form it came from.
  EXPECT_EQ(c->Form(), b->LeftBorder());
  EXPECT_EQ(c->SourceForm(), f);
  // (5, 45) is inside the control, (5, 60) below it.
  EXPECT_EQ(Hex(At(b->LeftBorder(), 5, 45)), Hex(c->Color));
  EXPECT_NE(Hex(At(b->LeftBorder(), 5, 60)), Hex(c->Color));
  // The other three windows show none of its colour.
  for (TyxFormLayerBorderType k : {mpflTop, mpflRight, mpflBottom}) {
    TBitmap32 shot;
    Headless().CaptureWindow(b->BorderWindow(k)->Handle(), shot);
    int hits = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) hits += shot.Pixel(x, y) == c->Color;
    EXPECT_EQ(hits, 0) << KindName(k);
  }
  // The left window is at (92, 92): the control at (94..102, 132..142).
  std::vector<WPARAM> commands;
  TWndMethod old = f->WindowProc;
  f->WindowProc = [&commands, old](TMessage& M) {
    if (M.Msg == WM_SYSCOMMAND) commands.push_back(M.WParam);
    old(M);
  };
  // A click inside the control reaches it and starts no drag.
  Headless().Click(96, 136);
  EXPECT_TRUE(c->CursorEnter());
  EXPECT_EQ(c->Downs, 1);
  EXPECT_EQ(c->Ups, 1);
  EXPECT_TRUE(commands.empty()) << "the control took the click: no drag";
  EXPECT_EQ(f->Left(), 100);
  // Beside it the border drags again.
  Headless().Click(96, 200);
  EXPECT_EQ(c->Downs, 1);
  EXPECT_EQ(commands, std::vector<WPARAM>{0xF011});
}

TEST_F(BorderControls, EveryControlHearsTheMouseMoving) {
  TForm* f = ShownForm();
  TBorderTestCtrl* left = AddCtrl(f, skdLeft, 2, 40);
  TBorderTestCtrl* top = AddCtrl(f, skdTop, 30, 2);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  // Far from both controls, each still gets the move, and neither is entered.
  Headless().MouseMove(96, 180);
  EXPECT_GE(left->Moves, 1);
  EXPECT_GE(top->Moves, 1);
  EXPECT_FALSE(left->CursorEnter());
  // Over the left control only that one is entered.
  Headless().MouseMove(96, 136);
  EXPECT_TRUE(left->CursorEnter());
  EXPECT_FALSE(top->CursorEnter());
}

TEST_F(BorderControls, ARightAlignedControlMovesInByTheMarginsOnce) {
  TForm* f = ShownForm();
  TBorderTestCtrl* c = AddCtrl(f, skdTop, 40, 2, 10, 6, caRight);
  TYxFormLayerBorder* b = NewBorder(f, false);
  // Margins 6 and 10 make the frame 16 wider than the form: a right-aligned control's X moves from
  // 40 to 24.
  b->Size()->SetLeft(6);
  b->Size()->SetRight(10);
  b->ShowWithForm(&List);
  EXPECT_EQ(c->Form(), b->TopBorder());
  EXPECT_EQ(c->Pos()->XValue(), 40 - 16);
  // The top window is 216 wide: the control starts at 216 - 24.
  EXPECT_EQ(b->TopBorder()->Width(), 216);
  // Counted from the right edge, the control starts at 216 - 24 = 192; pixel 193 lies inside.
  EXPECT_EQ(Hex(At(b->TopBorder(), 216 - 24 + 1, 3)), Hex(c->Color));
  // New windows adopt it again without moving it further.
  b->ShowWithForm(&List);
  EXPECT_EQ(c->Form(), b->TopBorder());
  EXPECT_EQ(c->Pos()->XValue(), 40 - 16);
  EXPECT_EQ(c->SourceForm(), f);
  // Without the border it is the form's control again, where it was.
  delete b;
  EXPECT_EQ(c->Form(), f);
  EXPECT_EQ(c->SourceForm(), nullptr);
  EXPECT_EQ(c->Pos()->XValue(), 40);
}

TEST_F(BorderControls, AControlChangingSidesIsAdoptedOnlyOnce) {
  TForm* f = ShownForm();
  TBorderTestCtrl* c = AddCtrl(f, skdTop, 30, 2, 10, 6, caRight);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  ASSERT_EQ(c->Form(), b->TopBorder());
  // A new side; CheckFormAlpha(true) makes the border adopt it anew.
  c->SetPutSide(skdBottom);
  b->CheckFormAlpha(true);
  EXPECT_EQ(c->Form(), b->BottomBorder());
  EXPECT_EQ(c->SourceForm(), f);
  // Default margins 8 + 8: X becomes 30 - 16 = 14, moved in once.
  EXPECT_EQ(c->Pos()->XValue(), 30 - 16);
  // Freeing the windows gives the control back with its X restored.
  b->FreeLayerWindow();
  EXPECT_EQ(c->Form(), f);
  EXPECT_EQ(c->Pos()->XValue(), 30);
}

TEST_F(BorderControls, AControlRemovedFromTheFormIsGoneFromTheBorder) {
  TForm* f = ShownForm();
  TBorderTestCtrl* c = AddCtrl(f, skdLeft, 2, 40);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  ASSERT_EQ(Hex(At(b->LeftBorder(), 5, 45)), Hex(c->Color));
  List.Remove(c);  // the form skin's list: the border holds the same list
  // Repainted from the list, now without the control.
  b->LeftBorder()->Perform(SKM_NCPAINT, 0, 0);
  EXPECT_NE(Hex(At(b->LeftBorder(), 5, 45)), Hex(c->Color));
  std::vector<WPARAM> commands;
  TWndMethod old = f->WindowProc;
  f->WindowProc = [&commands, old](TMessage& M) {
    if (M.Msg == WM_SYSCOMMAND) commands.push_back(M.WParam);
    old(M);
  };
  // The click at its old place drags instead.
  Headless().Click(96, 136);
  EXPECT_EQ(c->Downs, 0);
  EXPECT_EQ(commands, std::vector<WPARAM>{0xF011});
  delete c;
  b->CheckFormAlpha(true);  // nothing left that points at it
}

TEST_F(BorderControls, HiddenControlsAndTransparentBordersTakeNothing) {
  TForm* f = ShownForm();
  TBorderTestCtrl* hidden = AddCtrl(f, skdLeft, 2, 40);
  // A hidden control is neither painted nor clicked.
  hidden->SetVisible(false);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  EXPECT_NE(Hex(At(b->LeftBorder(), 5, 45)), Hex(hidden->Color));
  Headless().Click(96, 136);
  EXPECT_EQ(hidden->Downs, 0);
  delete b;

  TBorderTestCtrl* c = AddCtrl(f, skdLeft, 2, 40);
  // A transparent border does not adopt controls.
  TYxFormLayerBorder* t = NewBorder(f, true);
  t->ShowWithForm(&List);
  EXPECT_EQ(c->Form(), f) << "a transparent border carries no controls";
  EXPECT_EQ(c->SourceForm(), nullptr);
  // The transparent left window starts 13 rows lower, at y 105, so screen row 137 is window row
  // 32.
  EXPECT_NE(Hex(At(t->LeftBorder(), 5, 45 - 13)), Hex(c->Color));
}

TEST_F(BorderControls, ForgettingTheListGivesTheControlsBack) {
  TForm* f = ShownForm();
  TBorderTestCtrl* c = AddCtrl(f, skdLeft, 2, 40);
  TYxFormLayerBorder* b = NewBorder(f, false);
  b->ShowWithForm(&List);
  ASSERT_EQ(c->Form(), b->LeftBorder());
  // Forgetting the list drops it and gives every control back to the form; the next paint leaves
  // them out.
  b->ForgetNCCtrlList();
  EXPECT_EQ(b->NCCtrlList(), nullptr);
  EXPECT_EQ(c->Form(), f);
  EXPECT_NE(Hex(At(b->LeftBorder(), 5, 45)), Hex(c->Color));
}

// ==================================================================== properties

TEST_F(FormBorder, Defaults) {
  // A border without owner or form.
  TYxFormLayerBorder b(nullptr);
  EXPECT_TRUE(b.DragEnabled());
  EXPECT_EQ(b.StretchKind(), skAuto);
  EXPECT_EQ(b.Image(), u"YxSkinSlider_Aio_light_bkg");
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(RectText(TRect(b.Size()->Left(), b.Size()->Top(), b.Size()->Right(), b.Size()->Bottom())),
            RectText(TRect(8, 8, 8, 8)));
  EXPECT_EQ(b.Size()->Width(), 16);
  EXPECT_EQ(b.Size()->Height(), 16);
  const TYxBorderSize* i = b.InflateSize();
  EXPECT_EQ(RectText(TRect(i->Left(), i->Top(), i->Right(), i->Bottom())), RectText(TRect(5, 5, -5, -5)));
  // EffectiveInflate holds the magnitudes of the inflation: (5, 5, -5, -5) becomes (5, 5, 5, 5).
  EXPECT_EQ(RectText(b.EffectiveInflate()), RectText(TRect(5, 5, 5, 5)));
  EXPECT_EQ(b.NCCtrlList(), nullptr);
  EXPECT_FALSE(b.Visible());
  // -1: nothing built yet.
  EXPECT_EQ(b.BuiltWidth(), -1);
  for (TyxFormLayerBorderType k : kAllKinds) EXPECT_EQ(b.BorderWindow(k), nullptr);
  // Nothing to drive yet: no form.
  b.Show(0, 0, 100, 100);
  b.ShowWithForm(nullptr);
  b.SetBoundsWithForm();
  EXPECT_FALSE(b.Visible());
}

TEST_F(FormBorder, ATransparentTiledBorderKeepsItsPublishedInflateSize) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, true, skTile);
  b->ShowWithForm(nullptr);
  const TYxBorderSize* i = b->InflateSize();
  EXPECT_EQ(RectText(TRect(i->Left(), i->Top(), i->Right(), i->Bottom())), RectText(TRect(5, 5, -5, -5)));
  // Transparent tiled uses no inflation, yet the stored values stay as set.
  EXPECT_EQ(RectText(b->EffectiveInflate()), RectText(TRect(0, 0, 0, 0)));
  // Opaque again, the designer's values are back in force.
  b->SetTransparent(false);
  b->ShowWithForm(nullptr);
  // Opaque again, the top strip is 8 + 5 = 13 high.
  EXPECT_EQ(b->StripImage(mpflTop)->Height(), 13);
}

TEST_F(FormBorder, EverySetterMarksTheStripsForRebuilding) {
  // Each entry changes one property of a freshly shown border; each must set BuiltWidth to -1.
  const std::vector<std::pair<const char*, std::function<void(TYxFormLayerBorder*)>>> changes = {
      {"Image", [](TYxFormLayerBorder* B) { B->SetImage(u"YxSkinSlider_Aio_light_bkg"); }},
      {"StretchKind", [](TYxFormLayerBorder* B) { B->SetStretchKind(skTile); }},
      {"Transparent", [](TYxFormLayerBorder* B) { B->SetTransparent(false); }},
      {"Size", [](TYxFormLayerBorder* B) {
         // Left, top, right and bottom, the order the Assign test below reads back.
         TYxBorderSize s(1, 2, 3, 4);
         B->SetSize(&s);
       }},
      {"InflateSize", [](TYxFormLayerBorder* B) {
         TYxBorderSize s(1, 2, 3, 4);
         B->SetInflateSize(&s);
       }},
      {"Size.Left", [](TYxFormLayerBorder* B) { B->Size()->SetLeft(3); }},
      {"Size.Bottom", [](TYxFormLayerBorder* B) { B->Size()->SetBottom(30); }},
      {"InflateSize.Top", [](TYxFormLayerBorder* B) { B->InflateSize()->SetTop(-2); }},
      {"InflateSize.Right", [](TYxFormLayerBorder* B) { B->InflateSize()->SetRight(9); }},
  };
  TForm* f = ShownForm();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    auto* b = NewBorder(f, true);
    b->ShowWithForm(nullptr);
    ASSERT_EQ(b->BuiltWidth(), 200);
    change(b);
    EXPECT_EQ(b->BuiltWidth(), -1);
    // The next follow-up rebuilds for the same form size.
    b->SetBoundsWithForm();
    EXPECT_EQ(b->BuiltWidth(), 200);
    const TRect r = b->StripRect(mpflTop, 100, 100, 200, 150);
    ASSERT_NE(b->StripImage(mpflTop), nullptr);
    // The rebuilt strip and window match the computed rectangle.
    EXPECT_EQ(b->StripImage(mpflTop)->Width(), r.Width());
    EXPECT_EQ(b->StripImage(mpflTop)->Height(), r.Height());
    EXPECT_EQ(RectText(WindowRect(b->TopBorder())), RectText(r));
    delete b;
  }
  // The same picture again is no change.
  auto* b = NewBorder(f, true);
  b->ShowWithForm(nullptr);
  b->SetImage(kPattern);
  EXPECT_EQ(b->BuiltWidth(), 200);
}

TEST_F(FormBorder, SwitchingToOpaqueWhileShownGivesWindowsOfTheOtherKind) {
  TForm* f = ShownForm();
  TYxFormLayerBorder* b = NewBorder(f, true);
  b->ShowWithForm(nullptr);
  // SetTransparent marks a rebuild; SetBoundsWithForm makes windows of the opaque kind.
  b->SetTransparent(false);
  b->SetBoundsWithForm();
  for (TyxFormLayerBorderType k : kAllKinds) {
    TyxFormLayerWindow* w = b->BorderWindow(k);
    EXPECT_FALSE(w->Transparent()) << KindName(k);
    EXPECT_FALSE(GetWindowLongPtr(w->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) << KindName(k);
    EXPECT_TRUE(Shown(w)) << KindName(k);
  }
  // Opaque geometry: the left strip spans the full frame height, 92 to 258.
  EXPECT_EQ(RectText(WindowRect(b->LeftBorder())), RectText(TRect(92, 92, 105, 258)));
}

TEST_F(FormBorder, SizeObjectsCopyMembersAndRefuseOtherObjects) {
  TYxBorderSize a(1, 2, 3, 4), b;
  int changes = 0;
  b.OnChange = [&changes](TObject*) { ++changes; };
  // Assign copies all four members and reports one change.
  b.Assign(&a);
  EXPECT_EQ(RectText(TRect(b.Left(), b.Top(), b.Right(), b.Bottom())), RectText(TRect(1, 2, 3, 4)));
  EXPECT_EQ(changes, 1);
  b.Assign(&a);
  EXPECT_EQ(changes, 1) << "no change, no report";
  b.SetTop(2);
  EXPECT_EQ(changes, 1);
  b.SetTop(7);
  EXPECT_EQ(changes, 2);
  TYxFormLayerBorder border(nullptr);
  // Assigning from an object that is no size raises EConvertError.
  EXPECT_THROW(b.Assign(&border), EConvertError);
}

TEST_F(FormBorder, ReadFromAFormFile) {
  // Registering the classes lets the reader create TYxFormLayerBorder by name.
  RegisterYxSkinClasses();
  const char* text =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  BorderStyle = bsNone\n"
      "  object Border1: TYxFormLayerBorder\n"
      "    DragEnabled = False\n"
      "    StretchKind = skTile\n"
      "    Image = 'BorderTestPattern'\n"
      "    Size.Left = 12\n"
      "    Size.Bottom = 3\n"
      "    Transparent = False\n"
      "    InflateSize.Top = -2\n"
      "  end\n"
      "end\n";
  TForm* f = nullptr;
  // The application creates the form, which the text then fills.
  Application()->CreateForm(f);
  ReadComponentFromText(text, f);
  auto* b = dynamic_cast<TYxFormLayerBorder*>(f->FindComponent(u"Border1"));
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->DragEnabled());
  EXPECT_EQ(b->StretchKind(), skTile);
  EXPECT_EQ(b->Image(), kPattern);
  EXPECT_FALSE(b->Transparent());
  // Size.Left and Size.Bottom came from the text; the rest kept their default 8.
  EXPECT_EQ(RectText(TRect(b->Size()->Left(), b->Size()->Top(), b->Size()->Right(), b->Size()->Bottom())),
            RectText(TRect(12, 8, 8, 3)));
  const TYxBorderSize* i = b->InflateSize();
  // Only InflateSize.Top was read; the others kept their defaults.
  EXPECT_EQ(RectText(TRect(i->Left(), i->Top(), i->Right(), i->Bottom())), RectText(TRect(5, -2, -5, -5)));
  // And written back, read into a fresh border, the same values.
  const std::string written = WriteComponentToText(b);
  auto copy = std::make_unique<TYxFormLayerBorder>(nullptr);
  ReadComponentFromText(written, copy.get());
  EXPECT_FALSE(copy->DragEnabled());
  EXPECT_EQ(copy->StretchKind(), skTile);
  EXPECT_EQ(copy->Size()->Left(), 12);
  EXPECT_EQ(copy->Size()->Bottom(), 3);
  EXPECT_EQ(copy->InflateSize()->Top(), -2);
  EXPECT_EQ(copy->InflateSize()->Right(), -5);
  EXPECT_FALSE(copy->Transparent());
}

}  // namespace
}  // namespace yx::test
