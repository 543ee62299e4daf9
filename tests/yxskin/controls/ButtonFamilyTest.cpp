// The concrete buttons: the skinned button's stretched face, the tool
// button's icon and caption placement, the animate button's frame timing
// and play-back, the URL button's hot font, the colour button's fills,
// opacity, borders and focus frame, the corner button's corners and lines,
// and a few pictures of each judged by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Regions.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinColorButton.h"
#include "yxskin/controls/uYxSkinCornerButton.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::Over;
using test::TBackdrop;

// Sets the state flags the pointer and keys would set.
template <class Base>
class TFlagged : public Base {
 public:
  // Forwards the owner to the wrapped control's constructor.
  explicit TFlagged(TComponent* AOwner) : Base(AOwner) {}
  // Writes the protected state fields directly, instead of simulating pointer and key input.
  // this-> is needed because the fields belong to a dependent base class. Invalidate ensures the
  // next Flush repaints with the new look.
  void SetFlags(bool MouseIn, bool MouseDown, bool Down) {
    this->FMouseIn = MouseIn;
    this->FMouseDown = MouseDown;
    this->FDown = Down;
    this->Invalidate();
  }
};

// Concrete probes: TFlagged adds SetFlags, and the using-declaration brings in the owner
// constructor.
class TSkinButtonProbe : public TFlagged<TYxSkinButton> {
  YX_CLASS(TSkinButtonProbe, TYxSkinButton)
 public:
  using TFlagged::TFlagged;
};
class TToolButtonProbe : public TFlagged<TYxSkinToolButton> {
  YX_CLASS(TToolButtonProbe, TYxSkinToolButton)
 public:
  using TFlagged::TFlagged;
};
class TColorButtonProbe : public TFlagged<TYxSkinColorButton> {
  YX_CLASS(TColorButtonProbe, TYxSkinColorButton)
 public:
  using TFlagged::TFlagged;
};
class TCornerButtonProbe : public TFlagged<TYxSkinCornerButton> {
  YX_CLASS(TCornerButtonProbe, TYxSkinCornerButton)
 public:
  using TFlagged::TFlagged;
};

// Colour where the default Backdrop() shows through. Tests compare buffer pixels against it.
constexpr TColor32 kBack = 0xFF404040;
// Solid fills of the two 6x6 test icons, kept distinct from every face colour under test.
constexpr TColor32 kIcon = 0xFF20E0E0, kHotIcon = 0xFFE020E0;

// Frame i of an animation strip.
constexpr TColor32 AnimColour(int i) { return 0xFF000000u | TColor32(10 + i * 11) << 16 | TColor32(200 - i * 9); }

class ButtonFamily : public test::SkinControlTest {
 protected:
  // Registers four test resources in the shared resource manager before each test: two solid 6x6
  // icons and two animation strips.
  void SetUp() override {
    test::SkinControlTest::SetUp();
    TBitmap32 icon(6, 6);
    icon.Clear(kIcon);
    TYxSkinResManagerObj()->AddRes(&icon, u"TestIcon", u"");
    icon.Clear(kHotIcon);
    TYxSkinResManagerObj()->AddRes(&icon, u"TestHotIcon", u"");
    // Strips of 8 and 20 frames. Each frame is a solid 10x10 square of AnimColour(i) at columns i
    // * 10 to i * 10 + 9, so TestAnim8 is 80x10.
    for (int n : {8, 20}) {
      TBitmap32 strip(n * 10, 10);
      for (int i = 0; i < n; ++i) strip.FillRect(i * 10, 0, i * 10 + 10, 10, AnimColour(i));
      TYxSkinResManagerObj()->AddRes(&strip, n == 8 ? u"TestAnim8" : u"TestAnim20", u"");
    }
  }
  // Removes the four resources added in SetUp before the base fixture tears down.
  void TearDown() override {
    for (const char16_t* id : {u"TestIcon", u"TestHotIcon", u"TestAnim8", u"TestAnim20"})
      TYxSkinResManagerObj()->Delete(id);
    test::SkinControlTest::TearDown();
  }
  // Converts client coordinates to screen coordinates, which the Headless pointer calls expect.
  static TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }
};

// Bounds of pixels whose channels are all below Max (dark ink).
TRect DarkBounds(const TBitmap32& B, int Max = 0x80) {
  // Starts as an inverted rectangle, so the first dark pixel sets all four edges. If no pixel is
  // dark, Left stays above Right; tests check this with ASSERT_LT(Left, Right). Right and Bottom
  // are exclusive.
  TRect ink(1000, 1000, -1, -1);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const TColor32 c = B.Pixel(x, y);
      if (int(c & 0xFF) < Max && int((c >> 8) & 0xFF) < Max && int((c >> 16) & 0xFF) < Max) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
    }
  return ink;
}

// The most saturated-blue and the darkest pixels, to tell caption colours.
TColor32 Darkest(const TBitmap32& B) {
  // The sum starts at 1000, above the maximum of 765, so the first pixel always wins. Ties keep
  // the earliest pixel in row order, and alpha is ignored.
  TColor32 best = 0xFFFFFFFF;
  int sum = 1000;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const TColor32 c = B.Pixel(x, y);
      const int s = int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF);
      if (s < sum) sum = s, best = c;
    }
  return best;
}

// ---------------------------------------------------------------- construction

TEST_F(ButtonFamily, Defaults) {
  TYxSkinButton b(nullptr);
  EXPECT_EQ(b.Width(), 75);
  EXPECT_EQ(b.Height(), 27);
  EXPECT_TRUE(b.CaptionVisible());
  EXPECT_TRUE(b.Pictures()->GetActive());
  EXPECT_EQ(b.Pictures()->GetImage(), u"YxSkinButton");
  // Five frames with the disabled look at index 3, matching the 5-frame YxSkinButton strip.
  EXPECT_EQ(b.Pictures()->GetCount(), 5);
  EXPECT_EQ(b.Pictures()->GetDisable(), 3);

  TYxSkinToolButton t(nullptr);
  EXPECT_EQ(t.Width(), 22);
  EXPECT_EQ(t.Height(), 22);
  EXPECT_FALSE(t.CaptionVisible());
  EXPECT_EQ(t.Pictures()->GetImage(), u"YxSkinFlatBtn");
  EXPECT_EQ(t.Pictures()->GetCount(), 3);
  EXPECT_TRUE(t.Image().empty());
  EXPECT_FALSE(t.Light()->GetActive());

  TYxSkinAnimateButton a(nullptr);
  EXPECT_EQ(a.Width(), 48);
  EXPECT_EQ(a.Height(), 48);
  // Speed 80 and a 1000 ms disabled timer hold before any strip is loaded.
  EXPECT_EQ(a.AnimateSpeed(), 80u);
  EXPECT_FALSE(a.Timer()->Enabled());
  EXPECT_EQ(a.Timer()->Interval(), 1000u);

  TYxURLButton u(nullptr);
  EXPECT_EQ(u.FontHot()->Color(), clBlue);
  EXPECT_EQ(u.Cursor(), crHandPoint);

  TYxSkinColorButton c(nullptr);
  EXPECT_EQ(c.Width(), 80);
  EXPECT_EQ(c.Height(), 30);
  EXPECT_TRUE(c.CaptionVisible());
  // TColor values are in $BBGGRR order, so this is the value that buffers show as 0xFFFF5438.
  EXPECT_EQ(c.NormalColor(), TColor(0x3854FF));
  EXPECT_EQ(c.HotColor(), TColor(0x4343E0));
  EXPECT_EQ(c.PressedColor(), TColor(0xDA9956));
  EXPECT_EQ(c.BorderColor(), TColor(0xDFCBBB));
  EXPECT_EQ(c.Font()->Color(), clWhite);
  EXPECT_EQ(c.HotFont()->Color(), clWhite);
  EXPECT_TRUE(c.SmoothRound());
  EXPECT_FALSE(c.RoundFrame());
  EXPECT_EQ(c.RoundSize(), 3);

  TYxSkinCornerButton k(nullptr);
  EXPECT_EQ(k.Corners(), (TYxCorners{TYxCorner::TopLeft, TYxCorner::TopRight, TYxCorner::BottomLeft,
                                     TYxCorner::BottomRight}));
  EXPECT_EQ(k.BorderSides(), (TSides{sdLeft, sdTop, sdRight, sdBottom}));
  EXPECT_EQ(k.NormalColor(), clWhite);
  EXPECT_EQ(k.HotColor(), TColor(0xCF9354));
  EXPECT_EQ(k.PressedColor(), TColor(0xFF7A0A));
  EXPECT_EQ(k.BorderColor(), TColor(0xFF7A0A));
  EXPECT_EQ(k.Font()->Color(), TColor(0xFF7A0A));
  EXPECT_EQ(k.HotFont()->Color(), clWhite);
  EXPECT_EQ(k.BorderWidth(), 1);
  EXPECT_EQ(k.RoundSize(), 10);
  EXPECT_EQ(k.PressedOffset(), 0);
  EXPECT_TRUE(k.RoundFrame());
}

TEST_F(ButtonFamily, PublishedPropertiesAndDefaults) {
  struct Case {
    TClass Class;
    const char* Name;
    bool Published;
    int64_t Default;  // -1: no default
  };
  // Defaults are the decimal forms of TColor values. 3691775 is $3854FF, the constructor's
  // NormalColor. 1710749 is $1A1A9D, which is not the constructor's $DA9956. Corner RoundSize
  // defaults to 3 while the constructor sets 10.
  const Case cases[] = {
      {TYxSkinButton::StaticClass(), "DropdownMenu", true, -1},
      {TYxSkinButton::StaticClass(), "LayerMode", true, 0},
      {TYxSkinButton::StaticClass(), "Streach", false, -1},
      {TYxSkinImageButton::StaticClass(), "Streach", true, 0},
      {TYxSkinToolButton::StaticClass(), "Light", true, -1},
      {TYxSkinAnimateButton::StaticClass(), "AnimateSpeed", true, 80},
      {TYxSkinAnimateButton::StaticClass(), "Pictures", false, -1},
      {TYxURLButton::StaticClass(), "FontHot", true, -1},
      {TYxSkinColorButton::StaticClass(), "NormalColor", true, 3691775},
      {TYxSkinColorButton::StaticClass(), "HotColor", true, 4408288},
      {TYxSkinColorButton::StaticClass(), "PressedColor", true, 1710749},
      {TYxSkinColorButton::StaticClass(), "BorderColor", true, 14666683},
      {TYxSkinColorButton::StaticClass(), "Alpha", true, 255},
      {TYxSkinColorButton::StaticClass(), "DropdownMenu", true, -1},
      {TYxSkinCornerButton::StaticClass(), "Corners", true, 15},
      {TYxSkinCornerButton::StaticClass(), "BorderWidth", true, 1},
      {TYxSkinCornerButton::StaticClass(), "RoundSize", true, 3},
      {TYxSkinCornerButton::StaticClass(), "DropdownMenu", false, -1},
  };
  for (const Case& k : cases) {
    // A null result means the property is not published.
    const TPropInfo* p = GetPropInfo(k.Class, k.Name);
    EXPECT_EQ(p != nullptr, k.Published) << k.Class->ClassName() << "." << k.Name;
    // The stored default is checked only when the property exists and the table gives one.
    if (p && k.Default >= 0) {
      EXPECT_TRUE(p->HasDefault) << k.Name;
      EXPECT_EQ(p->DefaultOrd, k.Default) << k.Name;
    }
  }
}

// ---------------------------------------------------------------- TYxSkinButton

TEST_F(ButtonFamily, SkinButtonStretchesTheFrameOfItsStateOverTheControl) {
  struct Case {
    bool MouseIn, MouseDown, Down, Enabled;
    int Frame;
  };
  // Pressed (MouseDown) and latched (Down) share frame 2, and disabled uses frame 3. A disabled
  // button under the pointer still gets the hot frame 1.
  const Case cases[] = {{false, false, false, true, 0}, {true, false, false, true, 1},
                        {false, true, false, true, 2},  {false, false, true, true, 2},
                        {false, false, false, false, 3}, {true, false, false, false, 1}};
  TBackdrop* back = Backdrop();
  auto* b = Add<TSkinButtonProbe>(back, TRect(10, 10, 110, 50));
  b->SetCaptionVisible(false);
  TYxBtnItemOffset off;
  off.SetX(5);
  off.SetY(5);
  b->SetImageOffset(&off);  // no effect on this face
  for (const Case& k : cases) {
    b->SetEnabled(k.Enabled);
    b->SetFlags(k.MouseIn, k.MouseDown, k.Down);
    // Flush repaints the control into its buffer so that pixels can be read.
    b->Flush();
    TYxSkinImage frame;
    ASSERT_TRUE(b->Pictures()->GetImageByIndex(k.Frame, &frame));
    // Each frame is 340 / 5 = 68 wide.
    EXPECT_EQ(frame.Width(), 68);
    EXPECT_EQ(frame.Height(), 27);
    // Expected face: the backdrop colour with the state frame stretched over the 100x40 control.
    // It must match the buffer pixel for pixel.
    TBitmap32 expected(100, 40);
    expected.Clear(kBack);
    StretchBitmap(&frame, &expected, false);
    EXPECT_TRUE(test::SamePixels(*b->Buffer(), expected)) << "frame " << k.Frame;
  }
}

TEST_F(ButtonFamily, SkinButtonCaptionMovesDownRightWhenPressedAndGreysWhenDisabled) {
  TBackdrop* back = Backdrop(clWhite);
  auto* b = Add<TSkinButtonProbe>(back, TRect(10, 10, 110, 50));
  // The picture is switched off, so only caption ink shows on the white backdrop.
  b->Pictures()->SetActive(false);
  b->SetCaption(u"Push");
  b->Font()->SetColor(TColor(0));
  b->SetPressedOffset(3);
  b->Flush();
  const TRect normal = DarkBounds(*b->Buffer());
  ASSERT_LT(normal.Left, normal.Right);
  b->SetFlags(false, true, false);
  b->Flush();
  const TRect pressed = DarkBounds(*b->Buffer());
  // The caption moves by exactly the pressed offset, both right and down.
  EXPECT_EQ(pressed.Left - normal.Left, 3);
  EXPECT_EQ(pressed.Top - normal.Top, 3);
  b->SetFlags(false, false, false);
  b->SetEnabled(false);
  b->Flush();
  EXPECT_TRUE(Near(Darkest(*b->Buffer()), 0xFFB2B2B2, 10)) << Hex32(Darkest(*b->Buffer()));
  // Uses a higher threshold of 0xC0 so that the grey disabled ink still counts as ink.
  const int smallHeight = DarkBounds(*b->Buffer(), 0xC0).Height();
  // Hot comes first, even while disabled: the hot font, greyed.
  b->HotFont()->SetHeight(-22);
  b->SetFlags(true, false, false);
  b->Flush();
  // The larger hot font (height -22) makes the ink more than 4 pixels taller, which shows that the
  // hot font is used.
  EXPECT_GT(DarkBounds(*b->Buffer(), 0xC0).Height(), smallHeight + 4);
  EXPECT_TRUE(Near(Darkest(*b->Buffer()), 0xFFB2B2B2, 10)) << Hex32(Darkest(*b->Buffer()));
}

TEST_F(ButtonFamily, SkinButtonCaptionLeavesTheArrowArea) {
  TBackdrop* back = Backdrop(clWhite);
  auto* b = Add<TSkinButtonProbe>(back, TRect(10, 10, 110, 37));
  b->Pictures()->SetActive(false);
  b->SetCaption(u"Menu");
  b->Font()->SetColor(TColor(0));
  b->Flush();
  const TRect plain = DarkBounds(*b->Buffer(), 0x60);
  TPopupMenu menu(nullptr);
  b->SetDropdownMenu(&menu);
  b->Flush();
  // Centred in 100 - 17 pixels instead of 100: 8 or 9 pixels further left.
  TBitmap32 left(83, 27);
  // Copies only the left 83 columns, so the arrow drawn in the right 17 columns does not count as
  // caption ink.
  left.Draw(0, 0, TRect(0, 0, 83, 27), *b->Buffer());
  const TRect withMenu = DarkBounds(left, 0x60);
  EXPECT_NEAR(plain.Left - withMenu.Left, 8.5, 1);
  // Unhooks the menu before the local TPopupMenu goes out of scope.
  b->SetDropdownMenu(nullptr);
}

// ---------------------------------------------------------------- TYxSkinToolButton

TEST_F(ButtonFamily, ToolButtonIconMovesRightWhenPressed) {
  TBackdrop* back = Backdrop();
  auto* t = Add<TToolButtonProbe>(back, TRect(10, 10, 42, 42));
  t->Pictures()->SetActive(false);
  t->SetImage(u"TestIcon");
  TYxBtnItemOffset off;
  off.SetX(4);
  off.SetY(6);
  // The 6x6 icon then covers columns 4 to 9 and rows 6 to 11.
  t->SetImageOffset(&off);
  t->Flush();
  EXPECT_EQ(t->Buffer()->Pixel(4, 6), kIcon);
  EXPECT_EQ(t->Buffer()->Pixel(3, 6), kBack);
  t->SetFlags(false, true, false);
  t->Flush();
  // Pressed shifts the icon one pixel right but not down: it covers columns 5 to 10 and still rows
  // 6 to 11.
  EXPECT_EQ(t->Buffer()->Pixel(4, 6), kBack) << "moved right";
  EXPECT_EQ(t->Buffer()->Pixel(5, 6), kIcon);
  EXPECT_EQ(t->Buffer()->Pixel(5, 11), kIcon) << "not down";
  EXPECT_EQ(t->Buffer()->Pixel(5, 12), kBack);
  t->SetPressedOffset(0);
  t->Invalidate();
  t->Flush();
  EXPECT_EQ(t->Buffer()->Pixel(4, 6), kIcon) << "no move without an offset";
  // An unknown image id draws nothing and raises no failure.
  t->SetImage(u"NoSuchIcon");
  t->Flush();
  EXPECT_EQ(t->Buffer()->Pixel(4, 6), kBack);
}

TEST_F(ButtonFamily, ToolButtonFaceHasNoDisabledFrame) {
  TBackdrop* back = Backdrop();
  auto* t = Add<TToolButtonProbe>(back, TRect(10, 10, 40, 40));
  t->Flush();
  TBitmap32 normal;
  normal.Assign(*t->Buffer());
  t->SetEnabled(false);
  t->Flush();
  // Disabling leaves the face exactly as it was enabled, because the strip has no disabled frame.
  EXPECT_TRUE(test::SamePixels(*t->Buffer(), normal));
  t->SetFlags(true, false, false);
  t->Flush();
  EXPECT_FALSE(test::SamePixels(*t->Buffer(), normal)) << "hot frame";
}

TEST_F(ButtonFamily, ToolButtonCaptionCentredOrWrittenAtItsOffset) {
  TBackdrop* back = Backdrop(clWhite);
  auto* t = Add<TToolButtonProbe>(back, TRect(10, 10, 110, 50));
  t->Pictures()->SetActive(false);
  t->SetCaption(u"Tool");
  t->SetCaptionVisible(true);
  t->Font()->SetColor(TColor(0));
  t->Flush();
  const TRect centred = DarkBounds(*t->Buffer());
  ASSERT_LT(centred.Left, centred.Right);
  // Left + Right near 100 puts the ink's centre at column 50 of the 100-wide control. Top + Bottom
  // near 40 centres it vertically.
  EXPECT_NEAR(centred.Left + centred.Right, 100, 3);
  EXPECT_NEAR(centred.Top + centred.Bottom, 40, 4);
  TYxBtnItemOffset off;
  off.SetX(3);
  off.SetY(2);
  // The caption's top-left moves near (3, 2) and its width is unchanged.
  t->SetCaptionOffset(&off);
  t->Flush();
  const TRect placed = DarkBounds(*t->Buffer());
  EXPECT_GE(placed.Left, 3);
  EXPECT_LE(placed.Left, 5);
  EXPECT_GE(placed.Top, 2);
  EXPECT_LT(placed.Bottom, 20);
  EXPECT_EQ(placed.Width(), centred.Width());
  // Disabled keeps the font colour.
  t->SetEnabled(false);
  t->Flush();
  EXPECT_TRUE(Near(Darkest(*t->Buffer()), 0xFF000000, 30));
}

TEST_F(ButtonFamily, ToolButtonGlowSurroundsTheCaption) {
  TBackdrop* back = Backdrop(TColor(0x202020));
  auto* t = Add<TToolButtonProbe>(back, TRect(10, 10, 110, 50));
  t->Pictures()->SetActive(false);
  t->SetCaption(u"Glow");
  t->SetCaptionVisible(true);
  t->Font()->SetColor(TColor(0x000000));
  t->Flush();
  TBitmap32 plain;
  plain.Assign(*t->Buffer());
  // TColor $00FFFF has full red and green and no blue.
  t->Light()->SetColor(TColor(0x00FFFF));
  t->Light()->SetBlurRadius(2);
  t->Light()->SetActive(true);
  t->Flush();
  int brighter = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if ((t->Buffer()->Pixel(x, y) & 0xFF00) > (plain.Pixel(x, y) & 0xFF00) + 0x1000) ++brighter;
  EXPECT_GT(brighter, 20);
}

// ---------------------------------------------------------------- TYxSkinAnimateButton

TEST_F(ButtonFamily, AnimateIntervalIsSpeedOverFramesAtLeastFive) {
  struct Case {
    const char16_t* Strip;
    int Count;
    uint32_t Speed;
    uint32_t Interval;
  };
  // Interval is speed / count, floored at 5: 80 / 8 = 10, 80 / 20 = 4 becomes 5, 160 / 8 = 20, and
  // 20 / 20 = 1 becomes 5. A count of 4 on the 8-frame strip gives 80 / 4 = 20.
  const Case cases[] = {{u"TestAnim8", 8, 80, 10}, {u"TestAnim20", 20, 80, 5}, {u"TestAnim8", 8, 160, 20},
                        {u"TestAnim20", 20, 20, 5}, {u"TestAnim8", 4, 80, 20}};
  for (const Case& k : cases) {
    TYxSkinAnimateButton a(nullptr);
    a.SetAnimateSpeed(k.Speed);
    a.Animate()->SetPicture(k.Strip);
    a.Animate()->SetCount(k.Count);
    // FrameCount follows Count even when the strip holds more frames.
    EXPECT_EQ(a.FrameCount(), k.Count);
    EXPECT_EQ(a.Timer()->Interval(), k.Interval) << k.Count << " frames at " << k.Speed;
  }
}

TEST_F(ButtonFamily, AnimateFramesRebuildAndSurviveAnUnknownStrip) {
  TYxSkinAnimateButton a(nullptr);
  a.Animate()->SetPicture(u"TestAnim8");
  a.Animate()->SetCount(8);
  ASSERT_EQ(a.FrameCount(), 8);
  a.Animate()->SetPicture(u"NoSuchStrip");
  EXPECT_EQ(a.FrameCount(), 8) << "an unknown strip keeps the frames";
  // The interval stays at 80 / 8 from the kept frames.
  EXPECT_EQ(a.Timer()->Interval(), 10u);
  a.Animate()->SetCount(0);
  EXPECT_EQ(a.FrameCount(), 0);
  // SetAnimate copies through the setters and reloads.
  TYxAnimatePicture other;
  other.SetPicture(u"TestAnim20");
  other.SetCount(20);
  a.SetAnimate(&other);
  EXPECT_EQ(a.FrameCount(), 20);
  EXPECT_EQ(a.Timer()->Interval(), 5u);
  // The change event fires for an equal count too.
  int changes = 0;
  other.SetOnChanged([&](TObject*) { ++changes; });
  other.SetCount(20);
  other.SetPicture(u"TestAnim20");
  // Only one of the two equal-value assignments notifies. Setting the same picture again stays
  // silent.
  EXPECT_EQ(changes, 1);
}

TEST_F(ButtonFamily, AnimatePlaysForwardOnEnterAndBackOnLeave) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  auto* a = Add<TYxSkinAnimateButton>(back, TRect(10, 10, 58, 58));
  a->Animate()->SetPicture(u"TestAnim8");
  a->Animate()->SetCount(8);
  f->Show();
  // Lets the newly shown form finish its pending work before drawing.
  Headless().ProcessPending();
  a->Flush();
  EXPECT_EQ(a->Buffer()->Pixel(5, 5), AnimColour(0));
  // Pixel (15, 5) lies outside the 10x10 frame and shows the backdrop, so the frame is not scaled
  // to 48x48.
  EXPECT_EQ(a->Buffer()->Pixel(15, 5), kBack) << "frames are drawn unscaled";
  const TPoint in = At(a, 20, 20);
  Headless().MouseMove(in.X, in.Y);
  EXPECT_TRUE(a->Timer()->Enabled());
  std::vector<int> shown;
  for (int t = 0; t < 5; ++t) {
    // Each 10 ms step matches one tick of the 80 / 8 interval.
    Headless().AdvanceTime(10);
    shown.push_back(a->CurrentFrameIndex());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(a->Buffer()->Pixel(5, 5), AnimColour(4));
  // Leaving half-way plays back from the current frame to frame 0.
  Headless().MouseMove(At(a, 300, 200).X, At(a, 300, 200).Y);
  EXPECT_TRUE(a->Timer()->Enabled());
  shown.clear();
  for (int t = 0; t < 8; ++t) {
    Headless().AdvanceTime(10);
    shown.push_back(a->CurrentFrameIndex());
  }
  // The animation reaches frame 0 after six ticks, holds it, and stops the timer.
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0, 0, 0}));
  EXPECT_FALSE(a->Timer()->Enabled());
  EXPECT_EQ(a->Buffer()->Pixel(5, 5), AnimColour(0));
  // Entering again runs to the last frame and holds it.
  Headless().MouseMove(in.X, in.Y);
  // 200 ms covers many more than the seven 10 ms steps needed to reach frame 7.
  Headless().AdvanceTime(200);
  EXPECT_EQ(a->CurrentFrameIndex(), 7);
  EXPECT_FALSE(a->Timer()->Enabled());
  EXPECT_EQ(a->Buffer()->Pixel(5, 5), AnimColour(7));
  // Held down (latched, so not the hot look): the first frame, one pixel
  // right and down.
  Headless().MouseDown(TPointerButton::Left, in.X, in.Y);
  a->Flush();
  // The one-pixel shift leaves (0, 0) showing the backdrop.
  EXPECT_EQ(a->Buffer()->Pixel(0, 0), kBack);
  EXPECT_EQ(a->Buffer()->Pixel(1, 1), AnimColour(0));
  // Releases the button so the pointer state is not left pressed.
  Headless().MouseUp(TPointerButton::Left, in.X, in.Y);
}

// ---------------------------------------------------------------- TYxURLButton

TEST_F(ButtonFamily, URLButtonTurnsToItsHotFontUnderThePointer) {
  TBackdrop* back = Backdrop(clWhite);
  TCustomForm* f = GetParentForm(back);
  auto* u = Add<TYxURLButton>(back, TRect(10, 10, 90, 30));
  u->Font()->SetColor(TColor(0x000000));
  u->SetCaption(u"Visit us");
  f->Show();
  Headless().ProcessPending();
  EXPECT_GT(u->Width(), 20) << "sized to its caption";
  u->Flush();
  EXPECT_TRUE(Near(Darkest(*u->Buffer()), 0xFF000000, 40)) << Hex32(Darkest(*u->Buffer()));
  const TPoint in = At(u, 5, 5);
  Headless().MouseMove(in.X, in.Y);
  EXPECT_TRUE(u->MouseIn());
  u->Flush();
  // The hot font is clBlue, which buffers show as 0xFF0000FF.
  EXPECT_TRUE(Near(Darkest(*u->Buffer()), 0xFF0000FF, 40)) << Hex32(Darkest(*u->Buffer()));
  Headless().MouseMove(At(u, 300, 200).X, At(u, 300, 200).Y);
  EXPECT_FALSE(u->MouseIn());
  u->Flush();
  EXPECT_TRUE(Near(Darkest(*u->Buffer()), 0xFF000000, 40));
  // Clicking raises OnClick and takes the focus when it can.
  int clicks = 0;
  u->OnClick = [&](TObject*) { ++clicks; };
  Headless().Click(in.X, in.Y);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFamily, URLButtonAlignsItsCaption) {
  struct Case {
    TAlignment H;
    TVerticalAlignment V;
    uint32_t Flags;
  };
  // Top-left gives no flags. The other alignments add DT_SINGLELINE, because DrawText honours
  // DT_VCENTER and DT_BOTTOM only for single-line text.
  const Case cases[] = {{taLeftJustify, taAlignTop, 0},
                        {taRightJustify, taAlignBottom, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
                        {taCenter, taVerticalCenter, DT_CENTER | DT_VCENTER | DT_SINGLELINE}};
  TBackdrop* back = Backdrop(clWhite);
  auto* u = Add<TYxURLButton>(back, TRect(10, 10, 130, 60));
  // AutoSize is off so the control keeps its 120x50 size and the caption has room to move.
  u->SetAutoSize(false);
  u->SetBoundsRect(TRect(10, 10, 130, 60));
  u->Font()->SetColor(TColor(0));
  u->SetCaption(u"Link");
  for (const Case& k : cases) {
    u->SetAlignmentHorizontal(k.H);
    u->SetAlignmentVertical(k.V);
    EXPECT_EQ(u->URLTextFlags(), k.Flags);
    u->Flush();
    const TRect ink = DarkBounds(*u->Buffer());
    ASSERT_LT(ink.Left, ink.Right);
    switch (k.H) {
      case taLeftJustify: EXPECT_LE(ink.Left, 2); break;
      case taRightJustify: EXPECT_GE(ink.Right, 117); break;
      // Left + Right near 120 puts the ink's centre at column 60 of the 120-wide control.
      case taCenter: EXPECT_NEAR(ink.Left + ink.Right, 120, 3); break;
    }
    switch (k.V) {
      case taAlignTop: EXPECT_LE(ink.Top, 5); break;
      case taAlignBottom: EXPECT_GE(ink.Bottom, 45); break;
      case taVerticalCenter: EXPECT_NEAR(ink.Top + ink.Bottom, 50, 5); break;
    }
  }
}

// ---------------------------------------------------------------- colour button

TEST_F(ButtonFamily, ColourButtonFaceColourPerLook) {
  struct Case {
    bool MouseIn, MouseDown, Down, AllowAllUp, Enabled;
    TColor32 Face;
    int Shift;
  };
  // Faces are sampled at (40, 20). Each $BBGGRR value appears as 0xFFRRGGBB. Shift is the icon's
  // offset in pressed looks. The 6x6 icon spans Shift to 5 + Shift, and the diagonal pixel after
  // it shows the face.
  const Case cases[] = {
      {false, false, false, false, true, 0xFFFF5438, 0},   // normal $3854FF
      {true, false, false, false, true, 0xFFE04343, 0},    // hot $4343E0
      {false, true, false, false, true, 0xFF5699DA, 1},    // pressed $DA9956
      {true, false, true, false, true, 0xFF5699DA, 1},     // latched under the pointer
      {true, true, false, true, true, 0xFFE04343, 1},      // held with AllowAllUp: hot colour, pressed shifts
      {false, false, false, false, false, 0xFFD3D3D3, 0},  // disabled
      {true, true, true, false, false, 0xFFD3D3D3, 1},     // disabled whatever else
  };
  TBackdrop* back = Backdrop();
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaptionVisible(false);
  c->SetImage(u"TestIcon");
  for (const Case& k : cases) {
    c->SetAllowAllUp(k.AllowAllUp);
    c->SetEnabled(k.Enabled);
    c->SetFlags(k.MouseIn, k.MouseDown, k.Down);
    c->Flush();
    const TBitmap32& b = *c->Buffer();
    SCOPED_TRACE(testing::Message() << k.MouseIn << k.MouseDown << k.Down << k.AllowAllUp << k.Enabled);
    EXPECT_EQ(b.Pixel(40, 20), k.Face) << Hex32(b.Pixel(40, 20));
    EXPECT_EQ(b.Pixel(k.Shift, k.Shift), kIcon);
    EXPECT_EQ(b.Pixel(5 + k.Shift, 5 + k.Shift), kIcon);
    EXPECT_EQ(b.Pixel(6 + k.Shift, 6 + k.Shift), k.Face);
  }
}

TEST_F(ButtonFamily, ColourButtonHotImageInHotAndPressedLooks) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetImage(u"TestIcon");
  c->SetHotImage(u"TestHotIcon");
  // With no pressed offset, the icon stays over (2, 2) in every look.
  c->SetPressedOffset(0);
  struct Case {
    bool MouseIn, MouseDown;
    TColor32 Icon;
  };
  for (const Case& k : {Case{false, false, kIcon}, Case{true, false, kHotIcon}, Case{false, true, kHotIcon}}) {
    c->SetFlags(k.MouseIn, k.MouseDown, false);
    c->Flush();
    EXPECT_EQ(c->Buffer()->Pixel(2, 2), k.Icon);
  }
}

TEST_F(ButtonFamily, ColourButtonAlphaShowsTheBackgroundButNotThroughTheBorder) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaptionVisible(false);
  c->SetAlpha(128);
  c->SetBorderSides(TSides{sdLeft, sdBottom});
  c->Flush();
  const TBitmap32& b = *c->Buffer();
  // The face blended at alpha 128 over the backdrop, allowing an error of 2.
  EXPECT_TRUE(Near(b.Pixel(40, 15), Over(kBack, 0xFFFF5438, 128), 2)) << Hex32(b.Pixel(40, 15));
  const TColor32 border = 0xFFBBCBDF;  // $DFCBBB opaque
  // Column 0 and row 29 are the left and bottom edges of the 80x30 control. They are drawn in the
  // opaque border colour even though the face has alpha 128.
  EXPECT_EQ(b.Pixel(0, 15), border);
  EXPECT_EQ(b.Pixel(40, 29), border);
  EXPECT_EQ(b.Pixel(79, 29), border);
  EXPECT_NE(b.Pixel(79, 15), border) << "right side not chosen";
  EXPECT_NE(b.Pixel(40, 0), border) << "top side not chosen";
  // Round frames draw no border lines.
  c->SetRoundFrame(true);
  c->Flush();
  EXPECT_NE(b.Pixel(0, 15), border);
}

TEST_F(ButtonFamily, ColourButtonSmoothRoundCornersAreAntiAliased) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaptionVisible(false);
  c->SetRoundFrame(true);
  c->SetRoundSize(8);
  c->Flush();
  const TBitmap32& b = *c->Buffer();
  const TColor32 face = 0xFFFF5438;
  // Pixels outside the arc show the backdrop. The middle of the top edge is face, since a round
  // frame draws no border line.
  EXPECT_EQ(b.Pixel(0, 0), kBack);
  EXPECT_EQ(b.Pixel(79, 29), kBack);
  EXPECT_EQ(b.Pixel(40, 15), face);
  EXPECT_EQ(b.Pixel(40, 0), face);
  // A pixel on the arc is a mix of both.
  const TColor32 arc = b.Pixel(1, 3);
  EXPECT_NE(arc, kBack);
  EXPECT_NE(arc, face);
}

TEST_F(ButtonFamily, ColourButtonRegionOnlyForRoundUnsmoothedFrames) {
  struct Case {
    bool Round, Smooth;
    bool HasRegion;
  };
  for (const Case& k : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    TBackdrop* back = Backdrop();
    auto* c = Add<TYxSkinColorButton>(back, TRect(10, 10, 90, 40));
    c->SetRoundFrame(k.Round);
    c->SetSmoothRound(k.Smooth);
    c->SetRoundSize(10);
    HWND h = c->Handle();
    // An empty region to receive a copy of the window region. GetWindowRgn returns ERROR when the
    // window has none.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(h, rgn);
    EXPECT_EQ(kind != ERROR && kind != NULLREGION, k.HasRegion) << k.Round << k.Smooth;
    if (k.HasRegion) {
      EXPECT_FALSE(PtInRegion(rgn, 0, 0)) << "corner cut";
      EXPECT_TRUE(PtInRegion(rgn, 40, 15));
      EXPECT_TRUE(PtInRegion(rgn, 40, 0));
    }
    // Frees the GDI region. The form is deleted for each case because every case builds a new
    // backdrop.
    DeleteObject(rgn);
    delete GetParentForm(back);
  }
}

TEST_F(ButtonFamily, ColourButtonDisabledCaptionIsGrey) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaption(u"Grey");
  // A black face makes the white caption pixels easy to count. Once disabled, the face turns light
  // grey, so the darkest pixel is the greyed caption.
  c->SetNormalColor(TColor(0x000000));
  c->Flush();
  int white = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) white += c->Buffer()->Pixel(x, y) == clWhite32;
  EXPECT_GT(white, 5) << "white caption";
  c->SetEnabled(false);
  c->Flush();
  TColor32 darkest = Darkest(*c->Buffer());
  EXPECT_TRUE(Near(darkest, 0xFF8C8C8C, 10)) << Hex32(darkest);
}

TEST_F(ButtonFamily, ColourButtonFocusFrameOnlyWhenAskedAndFocused) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  auto* c = Add<TColorButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaptionVisible(false);
  f->Show();
  Headless().ProcessPending();
  const TColor32 face = 0xFFFF5438;
  // Repaints and counts the pixels in row 1, columns 2 to 77, that differ from the face colour.
  auto row1Changed = [&] {
    c->Flush();
    int n = 0;
    for (int x = 2; x < 78; ++x) n += c->Buffer()->Pixel(x, 1) != face;
    return n;
  };
  c->SetFocus();
  EXPECT_EQ(row1Changed(), 0) << "ShowFocusFrame off";
  c->SetShowFocusFrame(true);
  const int dotted = row1Changed();
  EXPECT_GT(dotted, 30);
  // The dotted line covers about half of the 76 columns checked.
  EXPECT_LT(dotted, 46) << "every other pixel";
  EXPECT_EQ(c->Buffer()->Pixel(40, 0), face) << "one pixel inside the edge";
  // Moving the focus to the backdrop must remove the frame again.
  back->SetFocus();
  Headless().ProcessPending();
  EXPECT_EQ(row1Changed(), 0);
}

// ---------------------------------------------------------------- corner button

TEST_F(ButtonFamily, CornerButtonLines) {
  const TColor32 border = 0xFF0A7AFF;  // $FF7A0A
  const TColor32 white = 0xFFFFFFFF;
  struct Probe {
    int X, Y;
    TColor32 Colour;  // 0: the background (a cut corner)
  };
  struct Case {
    const char* Name;
    TYxCorners Corners;
    TSides Sides;
    int Round;
    std::vector<Probe> Probes;
  };
  const TYxCorners all{TYxCorner::TopLeft, TYxCorner::TopRight, TYxCorner::BottomLeft, TYxCorner::BottomRight};
  const TSides four{sdLeft, sdTop, sdRight, sdBottom};
  // The control is 80x30, so (79, 29) is the bottom-right pixel. With only the top-left corner
  // rounded, the other corners stay square in border colour. With only the top and right sides,
  // the left column and bottom row show the white face.
  const Case cases[] = {
      {"rounded", all, four, 10,
       {{0, 0, 0}, {79, 29, 0}, {40, 0, border}, {0, 15, border}, {79, 15, border}, {40, 29, border},
        {40, 15, white}}},
      {"top-left only", TYxCorners{TYxCorner::TopLeft}, four, 10,
       {{0, 0, 0}, {79, 0, border}, {79, 5, border}, {72, 0, border}, {0, 29, border}, {5, 29, border},
        {79, 29, border}, {75, 5, white}, {40, 15, white}}},
      {"square", all, four, 0,
       {{0, 0, border}, {79, 0, border}, {0, 29, border}, {79, 29, border}, {1, 1, white}, {40, 15, white}}},
      {"no border", all, TSides{}, 10,
       {{0, 0, 0}, {40, 0, white}, {0, 15, white}, {79, 15, white}, {40, 29, white}}},
      {"top and right", TYxCorners{TYxCorner::TopRight}, TSides{sdTop, sdRight}, 10,
       {{79, 0, 0}, {40, 0, border}, {79, 15, border}, {0, 15, white}, {40, 29, white}, {1, 0, border},
        {79, 28, border}}},
  };
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    auto* c = Add<TCornerButtonProbe>(back, TRect(10, 10, 90, 40));
    c->SetCaptionVisible(false);
    c->SetCorners(k.Corners);
    c->SetBorderSides(k.Sides);
    c->SetRoundSize(k.Round);
    c->Flush();
    for (const Probe& p : k.Probes) {
      // A Colour of 0 stands for the backdrop colour kBack.
      const TColor32 want = p.Colour ? p.Colour : kBack;
      EXPECT_EQ(c->Buffer()->Pixel(p.X, p.Y), want)
          << k.Name << " at " << p.X << "," << p.Y << ": " << Hex32(c->Buffer()->Pixel(p.X, p.Y));
    }
    delete GetParentForm(back);
  }
}

TEST_F(ButtonFamily, CornerButtonBorderWidthAndHotLook) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TCornerButtonProbe>(back, TRect(10, 10, 90, 40));
  c->SetCaptionVisible(false);
  c->SetBorderWidth(3);
  c->Flush();
  const TColor32 border = 0xFF0A7AFF;
  // With width 3, columns 0 to 2 and rows 0 to 2 are border, and column 3 is the white face.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c->Buffer()->Pixel(i, 15), border) << i;
    EXPECT_EQ(c->Buffer()->Pixel(40, i), border) << i;
  }
  EXPECT_EQ(c->Buffer()->Pixel(3, 15), 0xFFFFFFFFu);
  c->SetFlags(true, false, false);
  c->Flush();
  // The hot face $CF9354 appears as 0xFF5493CF.
  EXPECT_EQ(c->Buffer()->Pixel(40, 15), 0xFF5493CFu) << "hot $CF9354";
  c->SetBorderWidth(0);
  c->SetBorderSides(TSides{});
  c->Flush();
  // With no sides and width 0, the edge pixel itself is hot face.
  EXPECT_EQ(c->Buffer()->Pixel(0, 15), 0xFF5493CFu) << "no lines at all";
}

// ---------------------------------------------------------------- streaming

TEST_F(ButtonFamily, AFormWithButtonsStreamsBack) {
  // Registers the classes so that ReadComponentFromText can create them from their class names.
  RegisterYxSkinButtonClasses();
  RegisterYxSkinColorButtonClasses();
  RegisterYxSkinCornerButtonClasses();
  TForm* f = MakeForm(300, 200);
  f->SetName(u"Form1");
  auto* b = Add<TYxSkinButton>(f, TRect(10, 10, 85, 37));
  b->SetName(u"B1");
  b->SetCaption(u"&Go");
  b->SetGroupIndex(2);
  b->SetDown(true);
  b->SetModalResult(mrOk);
  b->SetDefault(true);
  b->Pictures()->SetImage(u"YxSkinToolbtn");
  b->Pictures()->SetCount(3);
  b->LayersOffset()->SetX(3);
  b->DropdownMenuOffset()->SetY(6);
  auto* t = Add<TYxSkinToolButton>(f, TRect(90, 10, 112, 32));
  t->SetName(u"T1");
  t->SetImage(u"YxSkinSearch_icon");
  t->Light()->SetActive(true);
  auto* a = Add<TYxSkinAnimateButton>(f, TRect(120, 10, 168, 58));
  a->SetName(u"A1");
  a->Animate()->SetPicture(u"TestAnim8");
  a->Animate()->SetCount(8);
  a->SetAnimateSpeed(160);
  auto* u = Add<TYxURLButton>(f, TRect(10, 60, 80, 80));
  u->SetName(u"U1");
  u->FontHot()->SetColor(clRed);
  auto* c = Add<TYxSkinColorButton>(f, TRect(10, 90, 90, 120));
  c->SetName(u"C1");
  c->SetAlpha(128);
  c->SetBorderSides(TSides{sdLeft});
  c->SetPressedColor(TColor(0x1A1A9D));  // the published default: not written
  auto* k = Add<TYxSkinCornerButton>(f, TRect(100, 90, 180, 120));
  k->SetName(u"K1");
  k->SetCorners(TYxCorners{TYxCorner::TopLeft});
  k->SetBorderWidth(2);

  const std::string text = WriteComponentToText(f);
  for (const char* piece : {"object B1: TYxSkinButton", "GroupIndex = 2", "Down = True", "ModalResult = 1",
                            "Default = True", "Pictures.Image = 'YxSkinToolbtn'", "LayersOffset.X = 3",
                            "DropdownMenuOffset.Y = 6", "object T1: TYxSkinToolButton",
                            "Image = 'YxSkinSearch_icon'", "Light.Active = True", "object A1: TYxSkinAnimateButton",
                            "Animate.Picture = 'TestAnim8'", "Animate.Count = 8", "AnimateSpeed = 160",
                            "object U1: TYxURLButton", "FontHot.Color = clRed", "object C1: TYxSkinColorButton",
                            "Alpha = 128", "BorderSides = [sdLeft]", "object K1: TYxSkinCornerButton",
                            "BorderWidth = 2", "Corners = [TopLeft]"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  // A value equal to the published default is left out of the text.
  EXPECT_EQ(text.find("PressedColor = 1710749"), std::string::npos);

  TForm* g = nullptr;
  Application()->CreateForm(g);
  delete f;
  ReadComponentFromText(text, g);
  auto* b2 = dynamic_cast<TYxSkinButton*>(g->FindComponent(u"B1"));
  auto* t2 = dynamic_cast<TYxSkinToolButton*>(g->FindComponent(u"T1"));
  auto* a2 = dynamic_cast<TYxSkinAnimateButton*>(g->FindComponent(u"A1"));
  auto* u2 = dynamic_cast<TYxURLButton*>(g->FindComponent(u"U1"));
  auto* c2 = dynamic_cast<TYxSkinColorButton*>(g->FindComponent(u"C1"));
  auto* k2 = dynamic_cast<TYxSkinCornerButton*>(g->FindComponent(u"K1"));
  ASSERT_TRUE(b2 && t2 && a2 && u2 && c2 && k2) << text;
  EXPECT_EQ(b2->Caption(), u"&Go");
  EXPECT_EQ(b2->GroupIndex(), 2);
  EXPECT_TRUE(b2->Down());
  EXPECT_EQ(b2->ModalResult(), mrOk);
  EXPECT_TRUE(b2->Default());
  EXPECT_EQ(b2->Pictures()->GetImage(), u"YxSkinToolbtn");
  EXPECT_EQ(b2->Pictures()->GetCount(), 3);
  EXPECT_EQ(b2->LayersOffset()->X(), 3);
  // X was never set, so it reads back its constructor value while Y carries the streamed 6.
  EXPECT_EQ(b2->DropdownMenuOffset()->X(), -4);
  EXPECT_EQ(b2->DropdownMenuOffset()->Y(), 6);
  EXPECT_EQ(t2->Image(), u"YxSkinSearch_icon");
  EXPECT_TRUE(t2->Light()->GetActive());
  EXPECT_EQ(a2->AnimateSpeed(), 160u);
  EXPECT_EQ(a2->FrameCount(), 8);
  // 160 / 8 = 20 after the strip and count are reloaded.
  EXPECT_EQ(a2->Timer()->Interval(), 20u);
  EXPECT_EQ(u2->FontHot()->Color(), clRed);
  EXPECT_EQ(c2->Alpha(), 128);
  EXPECT_EQ(c2->BorderSides(), TSides{sdLeft});
  // The constructor's pressed colour differs from the published default.
  EXPECT_EQ(c2->PressedColor(), TColor(0xDA9956));
  EXPECT_EQ(k2->Corners(), TYxCorners{TYxCorner::TopLeft});
  EXPECT_EQ(k2->BorderWidth(), 2);
  EXPECT_EQ(k2->NormalColor(), clWhite);
  // RoundSize comes back as the constructor's 10, not the published default 3.
  EXPECT_EQ(k2->RoundSize(), 10);
}

// ---------------------------------------------------------------- designing

TEST_F(ButtonFamily, DesignedButtonsCarryAMarkerOutlineAndIgnoreThePointer) {
  using TMake = std::function<TYxSkinCustomButton*(TBackdrop*)>;
  struct Case {
    const char* Name;
    TMake Make;
  };
  const TRect r(10, 10, 90, 40);
  const Case cases[] = {
      {"skin", [this, r](TBackdrop* b) { return Add<TYxSkinButton>(b, r); }},
      {"image", [this, r](TBackdrop* b) { return Add<TYxSkinImageButton>(b, r); }},
      {"tool", [this, r](TBackdrop* b) { return Add<TYxSkinToolButton>(b, r); }},
      {"animate", [this, r](TBackdrop* b) { return Add<TYxSkinAnimateButton>(b, r); }},
      {"colour", [this, r](TBackdrop* b) { return Add<TYxSkinColorButton>(b, r); }},
      {"corner", [this, r](TBackdrop* b) { return Add<TYxSkinCornerButton>(b, r); }},
  };
  // Each kind is drawn once on a live form and once on a designing form, on a black backdrop, and
  // the two buffers are compared.
  for (const Case& k : cases) {
    TBitmap32 plain;
    for (bool designing : {false, true}) {
      TBackdrop* back = Backdrop(clBlack);
      // The designing flag is set on the form before the control is added to it.
      GetParentForm(back)->SetDesigning(designing);
      TYxSkinCustomButton* b = k.Make(back);
      b->SetCaption(u"");
      b->Flush();
      if (!designing) {
        plain.Assign(*b->Buffer());
      } else {
        // The four edge midpoints must show the marker colour 0xFF17B4BB blended at 0xB0 over the
        // live pixel.
        for (TPoint p : {TPoint(0, 15), TPoint(40, 0), TPoint(79, 15), TPoint(40, 29)})
          EXPECT_TRUE(Near(b->Buffer()->Pixel(p.X, p.Y), Over(plain.Pixel(p.X, p.Y), 0xFF17B4BB, 0xB0), 2))
              << k.Name << " at " << p.X << "," << p.Y;
        EXPECT_EQ(b->Buffer()->Pixel(40, 15), plain.Pixel(40, 15)) << k.Name << ": only the edge";
        // Pointer entry is ignored while designing.
        b->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_FALSE(b->MouseIn()) << k.Name;
      }
      delete GetParentForm(back);
    }
  }
}

// ---------------------------------------------------------------- pictures

TEST_F(ButtonFamily, Goldens) {
  struct Shot {
    const char* Path;
    int W, H;
    std::function<TYxSkinCustomControl*(TBackdrop*)> Make;
  };
  const Shot shots[] = {
      {"yxskin/TYxSkinButton/normal", 91, 43,
       [&](TBackdrop* b) {
         auto* x = Add<TSkinButtonProbe>(b, TRect(8, 8, 83, 35));
         x->SetCaption(u"Button");
         return x;
       }},
      {"yxskin/TYxSkinButton/hot", 91, 43,
       [&](TBackdrop* b) {
         auto* x = Add<TSkinButtonProbe>(b, TRect(8, 8, 83, 35));
         x->SetCaption(u"Button");
         x->SetFlags(true, false, false);
         return x;
       }},
      {"yxskin/TYxSkinButton/pressed_menu", 111, 43,
       [&](TBackdrop* b) {
         auto* x = Add<TSkinButtonProbe>(b, TRect(8, 8, 103, 35));
         x->SetCaption(u"Menu");
         // The form owns the popup menu, so deleting the form frees it.
         x->SetDropdownMenu(new TPopupMenu(GetParentForm(b)));
         x->SetFlags(false, true, false);
         return x;
       }},
      {"yxskin/TYxSkinButton/disabled", 91, 43,
       [&](TBackdrop* b) {
         auto* x = Add<TSkinButtonProbe>(b, TRect(8, 8, 83, 35));
         x->SetCaption(u"Button");
         x->SetEnabled(false);
         return x;
       }},
      {"yxskin/TYxSkinToolButton/hot_icon", 60, 40,
       [&](TBackdrop* b) {
         auto* x = Add<TToolButtonProbe>(b, TRect(8, 8, 52, 32));
         x->SetImage(u"YxSkinSearch_icon");
         TYxBtnItemOffset off;
         off.SetX(4);
         off.SetY(4);
         x->SetImageOffset(&off);
         x->SetFlags(true, false, false);
         return x;
       }},
      {"yxskin/TYxSkinColorButton/round_alpha", 96, 46,
       [&](TBackdrop* b) {
         auto* x = Add<TColorButtonProbe>(b, TRect(8, 8, 88, 38));
         x->SetCaption(u"Colour");
         x->SetRoundFrame(true);
         x->SetRoundSize(6);
         x->SetAlpha(160);
         return x;
       }},
      {"yxskin/TYxSkinColorButton/square_borders_hot", 96, 46,
       [&](TBackdrop* b) {
         auto* x = Add<TColorButtonProbe>(b, TRect(8, 8, 88, 38));
         x->SetCaption(u"Hot");
         x->SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
         x->SetBorderColor(TColor(0x202020));
         x->SetFlags(true, false, false);
         return x;
       }},
      {"yxskin/TYxSkinCornerButton/default", 96, 46,
       [&](TBackdrop* b) {
         auto* x = Add<TCornerButtonProbe>(b, TRect(8, 8, 88, 38));
         x->SetCaption(u"Corner");
         return x;
       }},
      {"yxskin/TYxSkinCornerButton/top_left_thick", 96, 46,
       [&](TBackdrop* b) {
         auto* x = Add<TCornerButtonProbe>(b, TRect(8, 8, 88, 38));
         x->SetCaption(u"Corner");
         x->SetCorners(TYxCorners{TYxCorner::TopLeft, TYxCorner::BottomRight});
         x->SetBorderWidth(2);
         return x;
       }},
      {"yxskin/TYxURLButton/hot", 80, 30,
       [&](TBackdrop* b) {
         auto* x = Add<TYxURLButton>(b, TRect(8, 8, 70, 24));
         x->SetCaption(u"Web link");
         // Entering through the message gives the URL button its hot look.
         x->Perform(CM_MOUSEENTER, 0, 0);
         return x;
       }},
  };
  for (const Shot& s : shots) {
    TBackdrop* back = Backdrop(clWhite, true, s.W, s.H);
    TYxSkinCustomControl* c = s.Make(back);
    c->Flush();
    TBitmap32 shot(s.W, s.H);
    // Combines the backdrop and the control's buffer, drawn at the control's position, into one
    // image. EXPECT_GOLDEN compares it with the stored picture at Path.
    shot.Assign(*back->Buffer());
    shot.Draw(c->Left(), c->Top(), *c->Buffer());
    EXPECT_GOLDEN(shot, s.Path);
    delete GetParentForm(back);
  }
}

}  // namespace
}  // namespace yx
