// Skinned panels: defaults, the translucent, opaque, gradient and picture
// fills, the border lines, the room left to children, the bordered panel's
// frame states, and the callout panel's body and pointer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/TypInfo.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinCalloutPanel.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::TBackdrop;
using test::Over;

// Opens the protected drawing for the tests.
class TPanelProbe : public TYxSkinPanel {
  YX_CLASS(TPanelProbe, TYxSkinPanel)
 public:
  explicit TPanelProbe(TComponent* AOwner) : TYxSkinPanel(AOwner) {}
  using TYxSkinPanel::AdjustClientRect;
};

// Fixture for the plain, bordered and callout panel tests.
class Panels : public test::SkinControlTest {};

constexpr TColor32 kBack = 0xFF404040;  // the backdrop's TColor 0x404040
// The default BorderColor TColor 0xD9CBBA holds red 0xBA, green 0xCB and blue 0xD9. This is the
// same colour as a 32-bit pixel.
const TColor32 kOutline = Color32(0xBA, 0xCB, 0xD9);

TEST_F(Panels, Defaults) {
  TYxSkinPanel p(nullptr);
  EXPECT_EQ(p.Width(), 185);
  EXPECT_EQ(p.Height(), 114);
  EXPECT_EQ(p.ControlStyle, (TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks}));
  EXPECT_EQ(p.Alpha(), 192);
  EXPECT_EQ(p.BorderAlpha(), 255);
  EXPECT_EQ(p.BorderColor(), TColor(0xD9CBBA));
  EXPECT_EQ(p.Color(), clWhite);
  EXPECT_TRUE(p.DoubleBorder());
  // All four sides carry a border by default. The published default 15 in the next test is this
  // set.
  EXPECT_EQ(p.BorderSides(), (TSides{sdLeft, sdTop, sdRight, sdBottom}));
  EXPECT_EQ(p.BackgroundFillType(), ftNormal);
  EXPECT_EQ(p.GradientSize(), 60);
  EXPECT_EQ(p.GradientStartColor(), TColor(0xFFC446));
  EXPECT_EQ(p.GradientEndColor(), TColor(0xFDF8F3));
  EXPECT_EQ(p.GradientAlign(), TGradientAlign::gaCenter);
  EXPECT_EQ(p.GradientDirection(), gdVertical);
  EXPECT_FALSE(p.CaptionVisible());
  EXPECT_TRUE(p.Transparent());

  // The bordered panel starts fully unveiled (Alpha 0) with a 2-pixel frame. ExpectedFrame and the
  // child-room test rely on that width.
  TYxSkinBorderPanel b(nullptr);
  EXPECT_EQ(b.Alpha(), 0);
  EXPECT_EQ(b.NCSize(), 2);
  EXPECT_TRUE(b.CMMouse());
  EXPECT_TRUE(b.ActiveHotFrame());
  EXPECT_EQ(b.BorderEffectHot(), u"YxSkinBorderHot");
  EXPECT_EQ(b.BorderEffectNormal(), u"YxSkinBorderNormal");

  TYxSkinCalloutPanel c(nullptr);
  EXPECT_EQ(c.Width(), 120);
  EXPECT_EQ(c.Height(), 120);
  // The callout instance starts at Alpha 255, while its published default is 192. As a result, 255
  // is streamed.
  EXPECT_EQ(c.Alpha(), 255);
  EXPECT_FALSE(c.DoubleBorder());
  EXPECT_EQ(c.CalloutPosition(), cpTop);
  EXPECT_EQ(c.CalloutWidth(), 22);
  EXPECT_EQ(c.CalloutLength(), 11);
  EXPECT_EQ(c.CalloutOffset(), 0);
}

TEST_F(Panels, PublishedDefaultsDecideWhatIsWritten) {
  struct Case {
    TClass Class;
    const char* Name;
    int64_t Default;
  };
  // The defaults are the ordinals of the values in Defaults. For example, 14273466 is 0xD9CBBA,
  // 16761926 is 0xFFC446, 16644339 is 0xFDF8F3 and 16777215 is clWhite.
  const Case cases[] = {
      {TYxSkinPanel::StaticClass(), "Alpha", 192},
      {TYxSkinPanel::StaticClass(), "BorderColor", 14273466},
      {TYxSkinPanel::StaticClass(), "GradientStartColor", 16761926},
      {TYxSkinPanel::StaticClass(), "GradientEndColor", 16644339},
      {TYxSkinPanel::StaticClass(), "GradientSize", 60},
      {TYxSkinPanel::StaticClass(), "BorderSides", 15},
      {TYxSkinPanel::StaticClass(), "Color", 16777215},
      {TYxSkinBorderPanel::StaticClass(), "ActiveHotFrame", 1},
      {TYxSkinCalloutPanel::StaticClass(), "CalloutWidth", 22},
      {TYxSkinCalloutPanel::StaticClass(), "CalloutLength", 11},
      {TYxSkinCalloutPanel::StaticClass(), "Alpha", 192},
  };
  for (const Case& k : cases) {
    const TPropInfo* p = GetPropInfo(k.Class, k.Name);
    ASSERT_NE(p, nullptr) << k.Name;
    // The ordinal is only meaningful when HasDefault is set, so both are checked.
    EXPECT_TRUE(p->HasDefault) << k.Name;
    EXPECT_EQ(p->DefaultOrd, k.Default) << k.Name;
  }
  // The bordered panel's pictures are always written (empty default).
  const TPropInfo* hot = GetPropInfo(TYxSkinBorderPanel::StaticClass(), "BorderEffectHot");
  ASSERT_NE(hot, nullptr);
  // An empty default string means any non-empty picture name is written.
  EXPECT_TRUE(hot->DefaultStr.empty());
}

// ---------------------------------------------------------------- fills and border

TEST_F(Panels, DefaultPanelVeilsItsParentWithAWhiteDoubleBorder) {
  TBackdrop* back = Backdrop();
  auto* p = Add<TYxSkinPanel>(back, TRect(10, 10, 110, 70));
  p->Flush();
  const TBitmap32& b = *p->Buffer();
  // The fill is white at alpha 192 over the backdrop colour.
  const TColor32 veil = Over(kBack, clWhite32, 192);
  EXPECT_TRUE(Near(b.Pixel(50, 30), veil));
  // Pixel (2, 2) lies just inside the two border lines and already shows the veil.
  EXPECT_TRUE(Near(b.Pixel(2, 2), veil));
  // Outer line in the border colour, white inner line, on all four sides.
  for (TPoint pt : {TPoint(0, 30), TPoint(50, 0), TPoint(99, 30), TPoint(50, 59)})
    EXPECT_TRUE(Near(b.Pixel(pt.X, pt.Y), kOutline)) << pt.X << "," << pt.Y;
  for (TPoint pt : {TPoint(1, 30), TPoint(50, 1), TPoint(98, 30), TPoint(50, 58)})
    EXPECT_TRUE(Near(b.Pixel(pt.X, pt.Y), clWhite32)) << pt.X << "," << pt.Y;
}

TEST_F(Panels, FillOpacityAndCustomDraw) {
  struct Case {
    uint8_t Alpha;
    bool Designing;
    int CustomDraws;
  };
  // Each case gives an alpha, whether the form is designing, and how many OnCustomDraw calls are
  // expected. Alpha 255 at run time and any designing case skip the handler; 192 and 0 at run time
  // call it once.
  const Case cases[] = {{192, false, 1}, {255, false, 0}, {0, false, 1}, {192, true, 0}};
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    if (k.Designing) GetParentForm(back)->SetDesigning(true);
    auto* p = Add<TYxSkinPanel>(back, TRect(10, 10, 110, 70));
    p->SetAlpha(k.Alpha);
    // TColor holds blue in its high byte, so 0x0000FF is red. Its 32-bit form is 0xFFFF0000.
    p->SetColor(TColor(0x0000FF));  // red
    int draws = 0;
    // The handler must receive the panel and the very buffer being painted.
    p->OnCustomDraw = [&](TObject* S, TBitmap32* B) {
      EXPECT_EQ(S, p);
      EXPECT_EQ(B, p->Buffer());
      ++draws;
    };
    p->Flush();
    EXPECT_EQ(draws, k.CustomDraws) << int(k.Alpha) << "/" << k.Designing;
    // Alpha 0 leaves the backdrop. Alpha 255, or any designing case, gives opaque red. Anything
    // else blends red over the backdrop at that alpha.
    const TColor32 expect = k.Alpha == 0                     ? kBack
                            : (k.Alpha == 255 || k.Designing) ? 0xFFFF0000u
                                                              : Over(kBack, 0xFFFF0000u, k.Alpha);
    EXPECT_TRUE(Near(p->Buffer()->Pixel(50, 30), expect)) << int(k.Alpha) << "/" << k.Designing;
    delete GetParentForm(back);
  }
}

TEST_F(Panels, BorderSidesAndDoubleBorder) {
  struct Case {
    TSides Sides;
    bool Double;
  };
  const Case cases[] = {{TSides{sdLeft, sdTop, sdRight, sdBottom}, true},
                        {TSides{sdLeft, sdTop, sdRight, sdBottom}, false},
                        {TSides{sdRight}, true},
                        {TSides{sdTop, sdBottom}, false},
                        {TSides{}, true}};
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    auto* p = Add<TYxSkinPanel>(back, TRect(10, 10, 110, 70));
    // Alpha 0 removes the fill, so only border lines differ from the backdrop.
    p->SetAlpha(0);
    p->SetBorderSides(k.Sides);
    p->SetDoubleBorder(k.Double);
    p->Flush();
    const TBitmap32& b = *p->Buffer();
    const struct {
      TSide Side;
      TPoint Outer, Inner;
    } probes[] = {{sdLeft, {0, 30}, {1, 30}},
                  {sdTop, {50, 0}, {50, 1}},
                  {sdRight, {99, 30}, {98, 30}},
                  {sdBottom, {50, 59}, {50, 58}}};
    for (const auto& pr : probes) {
      const bool on = k.Sides.Contains(pr.Side);
      EXPECT_TRUE(Near(b.Pixel(pr.Outer.X, pr.Outer.Y), on ? kOutline : kBack)) << int(pr.Side);
      // The white inner line appears only on a bordered side with DoubleBorder on.
      EXPECT_TRUE(Near(b.Pixel(pr.Inner.X, pr.Inner.Y), on && k.Double ? clWhite32 : kBack)) << int(pr.Side);
    }
    EXPECT_EQ(b.Pixel(50, 30), kBack);
    // The children's room follows the border.
    auto* child = Add<TYxSkinPanel>(p, TRect(0, 0, 10, 10));
    child->SetAlign(alClient);
    const int w = k.Double ? 2 : 1;
    const TRect expect(k.Sides.Contains(sdLeft) ? w : 0, k.Sides.Contains(sdTop) ? w : 0,
                       100 - (k.Sides.Contains(sdRight) ? w : 0), 60 - (k.Sides.Contains(sdBottom) ? w : 0));
    EXPECT_EQ(child->BoundsRect(), expect);
    delete GetParentForm(back);
  }
}

TEST_F(Panels, DesignedBorderIsAThinMarkerLine) {
  TBackdrop* back = Backdrop(clBlack);
  GetParentForm(back)->SetDesigning(true);
  auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 40, 30));
  p->SetTransparent(false);
  p->SetColor(clBlack);
  p->SetAlpha(0);
  p->Flush();
  // $B017B4BB over black, one line per side, no inner line.
  const TColor32 mark = Over(0xFF000000, 0xFF17B4BB, 0xB0);
  EXPECT_TRUE(Near(p->Buffer()->Pixel(0, 15), mark));
  EXPECT_TRUE(Near(p->Buffer()->Pixel(20, 29), mark));
  // At design time pixel 1 is the black fill, so the marker line is one pixel wide with no inner
  // line.
  EXPECT_EQ(p->Buffer()->Pixel(1, 15), 0xFF000000u);
}

TEST_F(Panels, GradientBands) {
  // These are the default gradient start and end colours as 32-bit pixels.
  const TColor32 s = Color32(0x46, 0xC4, 0xFF), e = Color32(0xF3, 0xF8, 0xFD);
  struct Case {
    TGradientDirection Dir;
    TGradientAlign Align;
    int Size;
    int StartAt, EndNear;  // positions along the axis
    std::vector<int> Unfilled;
  };
  const Case cases[] = {
      // 100 long: centre 50, bands 60 long (the upper one clipped at 0).
      {gdVertical, TGradientAlign::gaCenter, 60, 50, -1, {}},
      {gdVertical, TGradientAlign::gaCenter, 20, 50, -1, {0, 29, 70, 99}},
      {gdHorizontal, TGradientAlign::gaCenter, 20, 50, -1, {0, 29, 70, 99}},
      {gdHorizontal, TGradientAlign::gaLeft, 50, 0, 49, {50, 99}},
      {gdHorizontal, TGradientAlign::gaRight, 50, 99, 50, {0, 49}},
      {gdVertical, TGradientAlign::gaLeft, 30, 0, 29, {30, 99}},
      {gdVertical, TGradientAlign::gaRight, 30, 99, 70, {0, 69}},
  };
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 100, 100));
    p->SetBorderSides(TSides{});
    p->SetAlpha(255);
    p->SetBackgroundFillType(ftGradient);
    p->SetGradientDirection(k.Dir);
    p->SetGradientAlign(k.Align);
    p->SetGradientSize(k.Size);
    p->Flush();
    const TBitmap32& b = *p->Buffer();
    // Pixels are sampled at row or column 37, along the gradient's axis.
    auto at = [&](int Pos) { return k.Dir == gdVertical ? b.Pixel(37, Pos) : b.Pixel(Pos, 37); };
    EXPECT_TRUE(Near(at(k.StartAt), s)) << int(k.Dir) << "/" << int(k.Align) << "/" << k.Size;
    if (k.EndNear >= 0) {
      // The far end of a band approaches the end colour within a tolerance of 12.
      EXPECT_TRUE(Near(at(k.EndNear), e, 12)) << int(k.Align);
    }
    for (int u : k.Unfilled) EXPECT_EQ(at(u), kBack) << "position " << u << " of " << int(k.Align);
    // Centred bands fall off symmetrically from the middle.
    if (k.Align == TGradientAlign::gaCenter) {
      // Positions 40 and 59 lie at about the same distance from the middle, so they match.
      // Position 40 differs from 50, which shows the band varies and is not flat.
      EXPECT_TRUE(Near(at(40), at(59), 3)) << k.Size;
      EXPECT_NE(at(40), at(50));
    }
    delete GetParentForm(back);
  }
}

TEST_F(Panels, GradientUsesTheAlpha) {
  TBackdrop* back = Backdrop();
  auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 100, 100));
  p->SetBorderSides(TSides{});
  p->SetBackgroundFillType(ftGradient);
  p->Flush();
  // With the default 192 alpha, pixel (20, 50) sits on the centre row, where the band holds the
  // start colour. It appears veiled over the backdrop.
  EXPECT_TRUE(Near(p->Buffer()->Pixel(20, 50), Over(kBack, Color32(0x46, 0xC4, 0xFF), 192), 2));
}

TEST_F(Panels, BackgroundPicture) {
  TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(u"YxSkinSearch_icon", true);
  ASSERT_NE(pic, nullptr);
  // Find an opaque pixel of the picture to follow.
  TPoint opaque(-1, -1);
  // The search scans rows until the first fully opaque pixel (alpha byte 0xFF). The break leaves
  // the inner loop, and the outer condition then ends the search.
  for (int y = 0; y < pic->Height() && opaque.X < 0; ++y)
    for (int x = 0; x < pic->Width(); ++x)
      if ((pic->Pixel(x, y) >> 24) == 0xFF) {
        opaque = TPoint(x, y);
        break;
      }
  ASSERT_GE(opaque.X, 0);
  // At both alpha 0 and alpha 255, the opaque picture pixel must land at offset (20, 10)
  // unchanged.
  for (uint8_t alpha : {uint8_t(0), uint8_t(255)}) {
    TBackdrop* back = Backdrop();
    auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 100, 80));
    p->SetAlpha(alpha);
    p->SetBackgroundImage(u"YxSkinSearch_icon");
    p->SetBackgroundOffsetX(20);
    p->SetBackgroundOffsetY(10);
    p->Flush();
    EXPECT_EQ(Hex32(p->Buffer()->Pixel(20 + opaque.X, 10 + opaque.Y)), Hex32(pic->Pixel(opaque.X, opaque.Y)))
        << "the picture shows whatever the veil, alpha " << int(alpha);
    delete GetParentForm(back);
  }
  // A stretched picture covers the whole panel.
  TBackdrop* back = Backdrop();
  auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 100, 80));
  p->SetAlpha(0);
  p->SetBorderSides(TSides{});
  p->SetBackgroundImage(u"YxSkinPreview_bkg");
  p->SetBackgroundFillType(ftStretch);
  p->Flush();
  TBitmap32 expect(100, 80);
  expect.Clear(kBack);
  // The expected image is the same picture stretched with ftStretch over a backdrop-coloured
  // bitmap. Alpha 0 and no borders leave nothing else.
  DrawImage(TYxSkinResManagerObj()->GetImageByName(u"YxSkinPreview_bkg", true), &expect, ftStretch);
  EXPECT_TRUE(test::SamePixels(*p->Buffer(), expect));
  // An unknown picture draws nothing.
  p->SetBackgroundImage(u"NoSuchPicture");
  p->Flush();
  EXPECT_EQ(p->Buffer()->Pixel(50, 40), kBack);
}

TEST_F(Panels, SettersRepaintOnlyOnChange) {
  TBackdrop* back = Backdrop();
  auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 100, 80));
  struct Step {
    const char* Name;
    std::function<void()> Same, Other;
    bool Repaints;
  };
  // Each step first sets the current value, which must not invalidate, then a different one. Every
  // change repaints except BackgroundOffsetX.
  const Step steps[] = {
      {"Alpha", [&] { p->SetAlpha(192); }, [&] { p->SetAlpha(10); }, true},
      {"BorderColor", [&] { p->SetBorderColor(TColor(0xD9CBBA)); }, [&] { p->SetBorderColor(clRed); }, true},
      {"GradientSize", [&] { p->SetGradientSize(60); }, [&] { p->SetGradientSize(10); }, true},
      {"CaptionVisible", [&] { p->SetCaptionVisible(false); }, [&] { p->SetCaptionVisible(true); }, true},
      {"BorderAlpha", [&] { p->SetBorderAlpha(255); }, [&] { p->SetBorderAlpha(3); }, true},
      {"BackgroundOffsetX", [&] { p->SetBackgroundOffsetX(0); }, [&] { p->SetBackgroundOffsetX(9); }, false},
  };
  for (const Step& s : steps) {
    // Flushing before each step makes BufferValid reflect only that step's setters.
    p->Flush();
    s.Same();
    EXPECT_TRUE(p->BufferValid()) << s.Name;
    s.Other();
    EXPECT_EQ(!p->BufferValid(), s.Repaints) << s.Name;
  }
}

TEST_F(Panels, CaptionIsCentred) {
  TBackdrop* back = Backdrop(clWhite);
  auto* p = Add<TYxSkinPanel>(back, TRect(0, 0, 120, 60));
  p->SetBorderSides(TSides{});
  p->SetAlpha(0);
  p->Font()->SetName(u"Test Sans");
  p->Font()->SetHeight(-14);
  p->Font()->SetColor(clBlack);
  p->SetCaption(u"Mid");
  p->Flush();
  // The caption is hidden by default, so the centre stays white.
  EXPECT_EQ(p->Buffer()->Pixel(60, 30), clWhite32) << "no caption unless visible";
  p->SetCaptionVisible(true);
  p->Flush();
  // Ink bounds of the dark pixels, centred within a pixel or two.
  TRect ink(1000, 1000, -1, -1);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if ((p->Buffer()->Pixel(x, y) & 0xFF) < 128) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
  ASSERT_LT(ink.Left, ink.Right);
  // Centring means the ink's exclusive bounds sum to about the width, 120, and the height, 60.
  EXPECT_NEAR(ink.Left + ink.Right, 120, 4);
  EXPECT_NEAR(ink.Top + ink.Bottom, 60, 6);
}

// ---------------------------------------------------------------- bordered panel

// The frame expected: Picture stretched over a copy of Inside, outer two
// pixels only.
void ExpectedFrame(const TBitmap32& Inside, const TYxResID& Picture, TBitmap32& out) {
  // The copy gets the picture stretched over it. Only its outer two pixels, the frame width, are
  // taken into the result; the inside stays as given.
  TBitmap32 copy;
  copy.Assign(Inside);
  StretchBitmap(TYxSkinResManagerObj()->GetImageByName(Picture, true), &copy, false);
  out.Assign(Inside);
  const int W = out.Width(), H = out.Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x < 2 || y < 2 || x >= W - 2 || y >= H - 2) out.SetPixel(x, y, copy.Pixel(x, y));
}

TEST_F(Panels, BorderPanelFrameFollowsPointerFocusAndSetting) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  auto* b = Add<TYxSkinBorderPanel>(back, TRect(20, 20, 100, 60));
  // The form is shown and pending work processed, so the panel has painted its normal frame before
  // the first check.
  f->Show();
  Headless().ProcessPending();
  TBitmap32 plain(80, 40);
  plain.Clear(kBack);
  TBitmap32 normal, hot;
  ExpectedFrame(plain, u"YxSkinBorderNormal", normal);
  ExpectedFrame(plain, u"YxSkinBorderHot", hot);
  // The two frames must differ; otherwise the hot and normal checks below would prove nothing.
  ASSERT_FALSE(test::SamePixels(normal, hot));
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), normal));

  // The pointer enters and leaves.
  Headless().MouseMove(100 + 60, 100 + 40);
  EXPECT_TRUE(b->OverControl());
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), hot));
  Headless().MouseMove(100 + 300, 100 + 200);
  EXPECT_FALSE(b->OverControl());
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), normal));

  // Without CMMouse only a hosted control's focus report changes it.
  b->SetCMMouse(false);
  Headless().MouseMove(100 + 60, 100 + 40);
  Headless().MouseMove(100 + 300, 100 + 200);
  EXPECT_FALSE(b->OverControl());
  b->UpdateFrame(false, true);
  EXPECT_TRUE(b->InControl());
  // The repaint after UpdateFrame is deferred until pending work is processed.
  Headless().ProcessPending();
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), hot));
  // ActiveHotFrame off keeps the normal frame.
  b->SetActiveHotFrame(false);
  Headless().ProcessPending();
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), normal));
  b->SetActiveHotFrame(true);
  // Clearing InControl restores the normal frame.
  b->UpdateFrame(false, false);
  Headless().ProcessPending();
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), normal));
}

TEST_F(Panels, BorderPanelChildrenStayInsideTheFrame) {
  for (int nc : {2, 5}) {
    TBackdrop* back = Backdrop();
    auto* b = Add<TYxSkinBorderPanel>(back, TRect(0, 0, 80, 40));
    b->SetNCSize(nc);
    auto* child = Add<TYxSkinPanel>(b, TRect(0, 0, 10, 10));
    child->SetAlign(alClient);
    // The alClient child is inset by the frame width on every side. For example, NCSize 5 gives
    // (5, 5, 75, 35).
    EXPECT_EQ(child->BoundsRect(), TRect(nc, nc, 80 - nc, 40 - nc));
    delete GetParentForm(back);
  }
}

TEST_F(Panels, DesignedBorderPanelIgnoresFrameUpdates) {
  TBackdrop* back = Backdrop();
  GetParentForm(back)->SetDesigning(true);
  auto* b = Add<TYxSkinBorderPanel>(back, TRect(0, 0, 80, 40));
  // At design time UpdateFrame leaves both flags false.
  b->UpdateFrame(true, true);
  b->UpdateFrame(false, true);
  EXPECT_FALSE(b->OverControl());
  EXPECT_FALSE(b->InControl());
}

TEST_F(Panels, OpaqueBorderPanelVeilsInsideTheFrame) {
  TBackdrop* back = Backdrop();
  auto* b = Add<TYxSkinBorderPanel>(back, TRect(0, 0, 80, 40));
  // When not transparent, the red fill at alpha 128 covers the inside. The frame picture is then
  // stretched over the outer two pixels.
  b->SetTransparent(false);
  b->SetColor(clRed);
  b->SetAlpha(128);
  b->Flush();
  EXPECT_TRUE(Near(b->Buffer()->Pixel(40, 20), Over(kBack, 0xFFFF0000u, 128)));
  TBitmap32 inside(80, 40);
  inside.Clear(kBack);
  // The fill covers only the inside of the 2-pixel frame: 2 to 78 across and 2 to 38 down.
  inside.FillRectTS(2, 2, 78, 38, SetAlpha(0xFFFF0000u, 128));
  TBitmap32 expect;
  ExpectedFrame(inside, u"YxSkinBorderNormal", expect);
  EXPECT_TRUE(test::SamePixels(*b->Buffer(), expect));
}

// ---------------------------------------------------------------- callout panel

TEST_F(Panels, CalloutBottomPointerAndBody) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TYxSkinCalloutPanel>(back, TRect(0, 0, 120, 120));
  c->SetCalloutPosition(cpBottom);
  c->SetColor(clWhite);
  c->Flush();
  TPoint a, s, e;
  c->GetTriangle(a, s, e);
  // The apex is centred on the bottom edge. The base lies CalloutLength (11) above it, at y 108,
  // and spans CalloutWidth (22), from 49 to 71. The body ends at 109.
  EXPECT_EQ(a, TPoint(60, 119));
  EXPECT_EQ(s, TPoint(49, 108));
  EXPECT_EQ(e, TPoint(71, 108));
  EXPECT_EQ(c->BodyRect(), TRect(0, 0, 120, 109));
  const TBitmap32& b = *c->Buffer();
  EXPECT_EQ(b.Pixel(60, 50), clWhite32);       // body
  EXPECT_EQ(b.Pixel(60, 112), clWhite32);      // inside the pointer
  EXPECT_EQ(b.Pixel(20, 115), kBack);          // beside the pointer: the parent
  EXPECT_TRUE(Near(b.Pixel(20, 108), kOutline));  // the body's lower edge
  EXPECT_TRUE(Near(b.Pixel(0, 50), kOutline));
  EXPECT_TRUE(Near(b.Pixel(60, 0), kOutline));
  // The body's lower edge is not drawn across the pointer's base, so the pointer joins the body.
  EXPECT_EQ(b.Pixel(60, 108), clWhite32) << "the base of the pointer stays open";
}

TEST_F(Panels, CalloutGeometryPerSide) {
  struct Case {
    TYxCalloutPosition Pos;
    int Offset;
    TPoint Apex, Start, End;
    TRect Body, ChildRoom;
  };
  // 120 x 90, length 11, width 22, single border of 1 pixel.
  const Case cases[] = {
      {cpTop, 0, {60, 0}, {49, 11}, {71, 11}, {0, 11, 120, 90}, {1, 12, 119, 89}},
      {cpLeft, 0, {0, 45}, {11, 34}, {11, 56}, {11, 0, 120, 90}, {12, 1, 119, 89}},
      {cpBottom, 30, {41, 89}, {30, 78}, {52, 78}, {0, 0, 120, 79}, {1, 1, 119, 78}},
      {cpRight, 10, {119, 21}, {108, 10}, {108, 32}, {0, 0, 109, 90}, {1, 1, 108, 89}},
  };
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    auto* c = Add<TYxSkinCalloutPanel>(back, TRect(0, 0, 120, 90));
    c->SetCalloutPosition(k.Pos);
    c->SetCalloutOffset(k.Offset);
    TPoint a, s, e;
    c->GetTriangle(a, s, e);
    EXPECT_EQ(a, k.Apex) << int(k.Pos);
    EXPECT_EQ(s, k.Start) << int(k.Pos);
    EXPECT_EQ(e, k.End) << int(k.Pos);
    EXPECT_EQ(c->BodyRect(), k.Body) << int(k.Pos);
    auto* child = Add<TYxSkinPanel>(c, TRect(0, 0, 5, 5));
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), k.ChildRoom) << int(k.Pos);
    // The pointer's inside is the fill colour.
    c->Flush();
    // The triangle's centroid is sure to lie inside the pointer.
    const TPoint mid((a.X + s.X + e.X) / 3, (a.Y + s.Y + e.Y) / 3);
    EXPECT_EQ(c->Buffer()->Pixel(mid.X, mid.Y), clWhite32) << int(k.Pos);
    delete GetParentForm(back);
  }
}

// Unlike a plain panel, which skips OnCustomDraw at alpha 255, the callout still calls it once.
TEST_F(Panels, CalloutRaisesCustomDrawWhateverItsAlpha) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TYxSkinCalloutPanel>(back, TRect(0, 0, 120, 120));
  int draws = 0;
  c->OnCustomDraw = [&](TObject*, TBitmap32*) { ++draws; };
  c->Flush();
  EXPECT_EQ(c->Alpha(), 255);
  EXPECT_EQ(draws, 1);
}

// ---------------------------------------------------------------- pictures

TEST_F(Panels, Goldens) {
  struct Shot {
    const char* Path;
    std::function<TYxSkinCustomControl*(TBackdrop*)> Make;
  };
  const Shot shots[] = {
      {"yxskin/TYxSkinPanel/default",
       [&](TBackdrop* b) { return Add<TYxSkinPanel>(b, TRect(8, 8, 88, 56)); }},
      {"yxskin/TYxSkinPanel/gradient",
       [&](TBackdrop* b) {
         auto* p = Add<TYxSkinPanel>(b, TRect(8, 8, 88, 56));
         p->SetBackgroundFillType(ftGradient);
         return p;
       }},
      {"yxskin/TYxSkinBorderPanel/hot",
       [&](TBackdrop* b) {
         auto* p = Add<TYxSkinBorderPanel>(b, TRect(8, 8, 88, 56));
         // CMMouse off plus InControl forces the hot frame without any pointer movement.
         p->SetCMMouse(false);
         p->UpdateFrame(false, true);
         return p;
       }},
      {"yxskin/TYxSkinCalloutPanel/left",
       [&](TBackdrop* b) {
         auto* p = Add<TYxSkinCalloutPanel>(b, TRect(8, 8, 88, 56));
         p->SetCalloutPosition(cpLeft);
         p->SetBorderColor(TColor(0xB08A5C));
         return p;
       }},
  };
  for (const Shot& s : shots) {
    TBackdrop* back = Backdrop(clWhite, true, 96, 64);
    TYxSkinCustomControl* c = s.Make(back);
    c->Flush();
    TBitmap32 shot(96, 64);
    shot.Assign(*back->Buffer());
    // The control's buffer is composed over the backdrop's buffer at the control's position, the
    // same way as for the label shots.
    shot.Draw(c->Left(), c->Top(), *c->Buffer());
    EXPECT_GOLDEN(shot, s.Path);
    delete GetParentForm(back);
  }
}

}  // namespace
}  // namespace yx
