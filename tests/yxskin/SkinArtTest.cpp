// The default skin's artwork: the set of pictures the controls look up, the
// pixel format they are stored in, and the properties the controls' drawing
// relies on (distinct state frames in the documented order, stretchable
// bands that do not smear).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/skinart/SkinArt.h"

namespace yx {
namespace {

// How a control stretches the picture (what must stay uniform).
enum class Str { None, Thirds, ThirdsAcross, Vert3, Horz3, Caps6 };

// One row of the expected layout. W and H are the whole strip's size. Frames is the number of
// equal state frames it is cut into, laid side by side unless Vertical stacks them top to bottom.
// Opaque picks opaque drawing over blended drawing. Stretch says which bands must stay uniform.
struct Expected {
  const char* Id;
  int W, H;
  bool Opaque;
  int Frames;
  bool Vertical;
  Str Stretch;
};

// Storage order, sizes and strip layouts of the default skin.
const std::vector<Expected>& Table() {
  // Function-local static, so the table is built once. Its order must match the order that
  // DrawDefaultSkinPictures and SkinArtLayouts return, because the first two tests compare the
  // three lists by index.
  static const std::vector<Expected> t = {
      {"YxSkinCheckBox", 68, 17, false, 4, false, Str::None},
      {"YxSkinButton", 340, 27, false, 5, false, Str::Thirds},
      {"YxSkinRadiobtn", 68, 17, false, 4, false, Str::None},
      {"YxSkinDropdownMenu", 60, 32, false, 4, false, Str::None},
      {"YxSkinFlatBtn", 66, 22, false, 3, false, Str::Thirds},
      {"YxSkinMsgIcon_Error", 40, 40, false, 1, false, Str::None},
      {"YxSkinMsgIcon_Warn", 40, 40, false, 1, false, Str::None},
      {"YxSkinMsgIcon_Info", 40, 40, false, 1, false, Str::None},
      {"YxSkinMsgIcon_OK", 40, 40, false, 1, false, Str::None},
      {"YxSkinMsgIcon_Question", 40, 40, false, 1, false, Str::None},
      {"YxSkinBorderHot", 35, 35, true, 1, false, Str::Thirds},
      {"YxSkinBorderNormal", 35, 35, true, 1, false, Str::Thirds},
      {"YxSkinBtn_close", 117, 19, false, 3, false, Str::None},
      {"YxSkinBtn_max", 84, 19, false, 3, false, Str::None},
      {"YxSkinBtn_mini", 84, 19, false, 3, false, Str::None},
      {"YxSkinBtn_restore", 84, 19, false, 3, false, Str::None},
      {"YxSkinTips_close", 54, 18, false, 3, false, Str::None},
      {"YxSkinSlider_dragBackground", 12, 21, false, 1, false, Str::None},
      {"YxSkinPreview_bkg", 60, 134, false, 1, false, Str::Thirds},
      {"YxSkinSlider_Aio_light_bkg", 60, 134, false, 1, false, Str::Thirds},
      {"YxSkinPasswordchar", 6, 6, false, 1, false, Str::None},
      {"YxSkinKeyboard", 20, 20, false, 1, false, Str::None},
      {"YxSkinDrop_arrow_hot", 23, 24, false, 1, false, Str::None},
      {"YxSkinDrop_arrow_normal", 23, 24, false, 1, false, Str::None},
      {"YxSkinExpand_1", 17, 17, false, 1, false, Str::None},
      {"YxSkinExpand_2", 17, 17, false, 1, false, Str::None},
      {"YxSkinCancel_18_Normal", 18, 18, false, 1, false, Str::None},
      {"YxSkinCancel_18_Hot", 18, 18, false, 1, false, Str::None},
      {"YxSkinMenu_bk", 182, 59, false, 1, false, Str::Thirds},
      {"YxSkinMenu_hilight", 22, 22, false, 1, false, Str::Thirds},
      {"YxSkinMenu_sub_arrow", 21, 11, false, 3, false, Str::None},
      {"YxSkinMenu_icon_check", 60, 20, false, 3, false, Str::None},
      {"YxSkinMenu_icon_radio", 60, 20, false, 3, false, Str::None},
      {"YxSkinTabDown", 10, 35, true, 1, false, Str::Thirds},
      {"YxSkinTabHover", 10, 35, false, 1, false, Str::Thirds},
      {"YxSkinTab_button_normal", 10, 25, false, 1, false, Str::Thirds},
      {"YxSkinTab_button_hot", 10, 25, false, 1, false, Str::Thirds},
      {"YxSkinTab_button_down", 10, 25, false, 1, false, Str::Thirds},
      {"YxSkinBar_base", 102, 13, false, 1, false, Str::ThirdsAcross},
      {"YxSkinBar_cur", 102, 13, false, 1, false, Str::Caps6},
      {"YxSkinScrollbar_bar_down", 10, 42, false, 1, false, Str::Vert3},
      {"YxSkinScrollbar_bar_highlight", 10, 42, false, 1, false, Str::Vert3},
      {"YxSkinScrollbar_bar_normal", 10, 42, false, 1, false, Str::Vert3},
      {"YxSkinScrollbar_bkg", 10, 62, false, 1, false, Str::Vert3},
      {"YxSkinScrollbar_arrowdown_normal", 10, 9, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowup_normal", 10, 9, false, 1, false, Str::None},
      {"YxSkinScrollbar_horz_bkg", 34, 10, false, 1, false, Str::Horz3},
      {"YxSkinScrollbar_horzbar_down", 34, 10, false, 1, false, Str::Horz3},
      {"YxSkinScrollbar_horzbar_highlight", 34, 10, false, 1, false, Str::Horz3},
      {"YxSkinScrollbar_horzbar_normal", 34, 10, false, 1, false, Str::Horz3},
      {"YxSkinScrollbar_arrowleft_normal", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowright_normal", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowdown_down", 10, 9, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowdown_highlight", 10, 9, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowleft_down", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowleft_highlight", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowright_down", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowright_highlight", 9, 10, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowup_down", 10, 9, false, 1, false, Str::None},
      {"YxSkinScrollbar_arrowup_highlight", 10, 9, false, 1, false, Str::None},
      {"YxSkinDrag_flag", 8, 8, false, 1, false, Str::None},
      {"YxSkinSwitch_on", 102, 17, false, 3, false, Str::None},
      {"YxSkinSwitch_off", 102, 17, false, 3, false, Str::None},
      {"YxSkinMini_close_btn", 24, 12, false, 2, false, Str::None},
      {"YxSkinColor_tabs", 360, 40, false, 3, false, Str::Thirds},
      {"YxSkinBrower_back", 120, 29, false, 4, false, Str::None},
      {"YxSkinBrower_front", 120, 29, false, 4, false, Str::None},
      {"YxSkinBrower_up", 29, 120, false, 4, true, Str::None},
      {"YxSkinBrower_down", 29, 120, false, 4, true, Str::None},
      {"YxSkinSearch_icon", 16, 14, false, 1, false, Str::None},
      {"YxSkinCalendar_18_N", 25, 16, false, 1, false, Str::None},
      {"YxSkinCalendar_18_H", 25, 16, false, 1, false, Str::None},
      {"YxSkinSpin_normal_up", 23, 12, false, 1, false, Str::None},
      {"YxSkinSpin_highlight_up", 23, 12, false, 1, false, Str::None},
      {"YxSkinSpin_pushed_up", 23, 12, false, 1, false, Str::None},
      {"YxSkinSpin_normal_down", 23, 12, false, 1, false, Str::None},
      {"YxSkinSpin_highlight_down", 23, 12, false, 1, false, Str::None},
      {"YxSkinSpin_pushed_down", 23, 12, false, 1, false, Str::None},
      {"YxSkinToolbtn", 87, 29, false, 3, false, Str::Thirds},
      {"YxSkinCheckedCheckbox_18", 15, 15, false, 1, false, Str::None},
      {"YxSkinCheckedCheckbox_h_18", 15, 15, false, 1, false, Str::None},
      {"YxSkinUncheckedCheckbox_18", 15, 15, false, 1, false, Str::None},
      {"YxSkinUncheckedCheckbox_h_18", 15, 15, false, 1, false, Str::None},
      {"YxSkinSlides", 160, 69, false, 4, false, Str::None},
  };
  return t;
}

// Copies each UTF-16 code unit of the identifier into a char. This is enough to compare it with
// the plain ASCII ids in Table().
std::string Narrow(const String& S) { return std::string(S.begin(), S.end()); }

// The pictures are drawn once for the whole suite (drawing is the slow part).
const std::vector<TSkinArtPicture>& Pics() {
  // Built on the first call and shared by every test that follows. DrawingTwiceGivesTheSamePixels
  // draws a second set to compare against this one.
  static const std::vector<TSkinArtPicture> p = DrawDefaultSkinPictures();
  return p;
}

// Linear search by identifier. A missing id records a non-fatal failure and returns the first
// picture, so the calling test goes on and can report more.
const TSkinArtPicture& Pic(const std::string& Id) {
  for (const auto& p : Pics())
    if (Narrow(p.ResID) == Id) return p;
  ADD_FAILURE() << "no picture " << Id;
  return Pics().front();
}

// The same lookup over Table(). An unknown id falls back to the first row without recording a
// failure, so callers must pass listed ids.
const Expected& Exp(const std::string& Id) {
  for (const auto& e : Table())
    if (Id == e.Id) return e;
  return Table().front();
}

// Frame I of a strip as a pixel vector (row by row), with its size.
struct FramePx {
  // Size of one frame and its pixels, copied out of the strip.
  int W = 0, H = 0;
  std::vector<TColor32> Px;
  // Row-major index with no bounds check, so X must be below W and Y below H.
  TColor32 At(int X, int Y) const { return Px[size_t(Y) * size_t(W) + size_t(X)]; }
};

FramePx FrameOf(const TSkinArtPicture& P, int Count, bool Vertical, int I) {
  FramePx f;
  f.W = Vertical ? P.Bitmap.Width() : P.Bitmap.Width() / Count;
  f.H = Vertical ? P.Bitmap.Height() / Count : P.Bitmap.Height();
  for (int y = 0; y < f.H; ++y)
    for (int x = 0; x < f.W; ++x)
      f.Px.push_back(P.Bitmap.Pixel(Vertical ? x : I * f.W + x, Vertical ? I * f.H + y : y));
  return f;
}

// Takes the frame count and direction from Table(), so Id must be listed there.
FramePx FrameOf(const std::string& Id, int I) {
  const Expected& e = Exp(Id);
  return FrameOf(Pic(Id), e.Frames, e.Vertical, I);
}

// These helpers assume TColor32 holds alpha in the top byte, then red, green and blue.
int A(TColor32 C) { return int(C >> 24); }
int R(TColor32 C) { return int((C >> 16) & 0xFF); }
int G(TColor32 C) { return int((C >> 8) & 0xFF); }
int B(TColor32 C) { return int(C & 0xFF); }

// Darkest visible pixel of a frame (brightness 0..765), ignoring faint ones.
int Darkest(const FramePx& F) {
  // Starts at the brightest possible sum (3 x 255). A frame with no pixel of alpha 128 or more
  // therefore reports 765.
  int d = 765;
  for (TColor32 c : F.Px)
    if (A(c) >= 128) d = std::min(d, R(c) + G(c) + B(c));
  return d;
}

TEST(SkinArt, PicturesInStorageOrderWithExactSizes) {
  const auto& pics = Pics();
  // ASSERT ends the test on a count mismatch before the indexed loop, so Table()[i] never runs
  // past the end.
  ASSERT_EQ(pics.size(), Table().size());
  // Pins the count as well, so the table and the drawing cannot grow or shrink together unnoticed.
  ASSERT_EQ(pics.size(), 84u);
  std::set<std::string> seen;
  for (size_t i = 0; i < pics.size(); ++i) {
    const Expected& e = Table()[i];
    SCOPED_TRACE(e.Id);
    EXPECT_EQ(Narrow(pics[i].ResID), e.Id) << "at index " << i;
    EXPECT_EQ(pics[i].Bitmap.Width(), e.W);
    EXPECT_EQ(pics[i].Bitmap.Height(), e.H);
    EXPECT_EQ(pics[i].Opaque, e.Opaque);
    // The Opaque flag and the bitmap's draw mode must agree: opaque for opaque pictures, blended
    // for all others.
    EXPECT_EQ(pics[i].Bitmap.DrawMode(), e.Opaque ? dmOpaque : dmBlend);
    // std::set::insert reports false in .second when the identifier was already present.
    EXPECT_TRUE(seen.insert(Narrow(pics[i].ResID)).second) << "duplicate identifier";
  }
}

TEST(SkinArt, LayoutTableDescribesEveryPicture) {
  // The layout table is a separate description of the same pictures. It must list them in Table()
  // order with the same sizes, opacity and strip geometry.
  const auto& layouts = SkinArtLayouts();
  ASSERT_EQ(layouts.size(), Pics().size());
  for (size_t i = 0; i < layouts.size(); ++i) {
    const Expected& e = Table()[i];
    SCOPED_TRACE(e.Id);
    EXPECT_EQ(Narrow(layouts[i].ResID), e.Id);
    EXPECT_EQ(layouts[i].Width, e.W);
    EXPECT_EQ(layouts[i].Height, e.H);
    EXPECT_EQ(layouts[i].Opaque, e.Opaque);
    EXPECT_EQ(layouts[i].Frames, e.Frames);
    EXPECT_EQ(layouts[i].Vertical, e.Vertical);
  }
}

TEST(SkinArt, OpaquePicturesAreOpaqueEverywhere) {
  int opaque = 0;
  for (const auto& p : Pics()) {
    if (!p.Opaque) continue;
    ++opaque;
    // ASSERT ends the whole test at the first pixel that is not fully opaque, rather than
    // reporting every pixel.
    for (int y = 0; y < p.Bitmap.Height(); ++y)
      for (int x = 0; x < p.Bitmap.Width(); ++x)
        ASSERT_EQ(A(p.Bitmap.Pixel(x, y)), 255) << Narrow(p.ResID) << " at " << x << "," << y;
  }
  // Exactly three rows of Table() are marked opaque: the two edit borders and YxSkinTabDown.
  EXPECT_EQ(opaque, 3);
}

TEST(SkinArt, BlendPicturesUseStraightAlphaWithCleanTransparency) {
  for (const auto& p : Pics()) {
    if (p.Opaque) continue;
    SCOPED_TRACE(Narrow(p.ResID));
    int clear = 0, solid = 0;
    for (int y = 0; y < p.Bitmap.Height(); ++y)
      for (int x = 0; x < p.Bitmap.Width(); ++x) {
        TColor32 c = p.Bitmap.Pixel(x, y);
        // A fully transparent pixel must be exactly zero, with no colour left in its RGB bytes.
        if (A(c) == 0) {
          ASSERT_EQ(c, 0u) << "transparent pixel with colour at " << x << "," << y;
        }
        // clear counts pixels that are not fully opaque, and solid counts pixels that are not
        // fully transparent.
        clear += A(c) < 255;
        solid += A(c) > 0;
      }
    // A blended picture really uses its alpha, and is not empty.
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
  }
}

TEST(SkinArt, StateFramesOfEveryStripDiffer) {
  int strips = 0;
  for (const auto& e : Table()) {
    // A single-frame picture has no states to tell apart.
    if (e.Frames < 2) continue;
    ++strips;
    SCOPED_TRACE(e.Id);
    std::vector<FramePx> frames;
    // All frames are cut first so that every pair can be compared. All frames of one strip have
    // the same size, so their pixel indexes line up.
    for (int i = 0; i < e.Frames; ++i) frames.push_back(FrameOf(Pic(e.Id), e.Frames, e.Vertical, i));
    // Each unordered pair is compared once; a 4-frame strip gives 6 comparisons.
    for (int i = 0; i < e.Frames; ++i)
      for (int j = i + 1; j < e.Frames; ++j) {
        int differing = 0;
        for (size_t k = 0; k < frames[size_t(i)].Px.size(); ++k)
          differing += frames[size_t(i)].Px[k] != frames[size_t(j)].Px[k];
        // More than a stray pixel: the states must be told apart at a glance.
        EXPECT_GT(differing, 4) << "frames " << i << " and " << j;
      }
  }
  // 23 rows of Table() have two or more frames. Counting them catches a table edit that silently
  // drops strips from this check.
  EXPECT_EQ(strips, 23);
}

// Bands that a stretch repeats or enlarges must not change along the
// stretch, or they smear: the middle third (nine-slice), the middle third
// of the three-part stretches, the part between 6-pixel caps.
TEST(SkinArt, StretchedBandsAreUniformAlongTheStretch) {
  for (const auto& e : Table()) {
    if (e.Stretch == Str::None) continue;
    SCOPED_TRACE(e.Id);
    for (int f = 0; f < e.Frames; ++f) {
      FramePx F = FrameOf(Pic(e.Id), e.Frames, e.Vertical, f);
      // Zero bounds in one direction leave that direction unchecked, because the loops below start
      // at x0 + 1 or y0 + 1 and stop before x1 or y1.
      int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // columns uniform along x; rows uniform along y
      switch (e.Stretch) {
        // Nine-slice middle third in both directions. A 68x27 YxSkinButton frame gives x0 = 22, x1
        // = 44, y0 = 9 and y1 = 18.
        case Str::Thirds: x0 = F.W / 3, x1 = 2 * (F.W / 3), y0 = F.H / 3, y1 = 2 * (F.H / 3); break;
        // Only the horizontal middle third is checked. For YxSkinBar_base, 102 wide, that is
        // columns 34 to 67.
        case Str::ThirdsAcross: x0 = F.W / 3, x1 = 2 * (F.W / 3); break;
        // Only the vertical middle third is checked. A 10x42 scrollbar thumb gives rows 14 to 27.
        case Str::Vert3: y0 = F.H / 3, y1 = 2 * (F.H / 3); break;
        // For a 34-wide strip this gives (35) / 3 = 11, so x0 = 11 and x1 = 22.
        case Str::Horz3: x0 = (F.W + 1) / 3, x1 = 2 * ((F.W + 1) / 3); break;
        // The part between 6-pixel caps. At 102 wide, columns 6 to 95 must all equal column 6.
        case Str::Caps6: x0 = 6, x1 = F.W - 6; break;
        case Str::None: break;
      }
      // In every row, each column after x0 up to x1 - 1 must equal column x0.
      for (int y = 0; y < F.H; ++y)
        for (int x = x0 + 1; x < x1; ++x)
          ASSERT_EQ(F.At(x, y), F.At(x0, y)) << "frame " << f << " row " << y << " varies at column " << x;
      // In every column, each row after y0 up to y1 - 1 must equal row y0.
      for (int x = 0; x < F.W; ++x)
        for (int y = y0 + 1; y < y1; ++y)
          ASSERT_EQ(F.At(x, y), F.At(x, y0)) << "frame " << f << " column " << x << " varies at row " << y;
    }
  }
}

TEST(SkinArt, DrawingTwiceGivesTheSamePixels) {
  std::vector<TSkinArtPicture> again = DrawDefaultSkinPictures();
  ASSERT_EQ(again.size(), Pics().size());
  for (size_t i = 0; i < again.size(); ++i) {
    const TBitmap32& a = Pics()[i].Bitmap;
    const TBitmap32& b = again[i].Bitmap;
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    // Compares the raw bits of the whole buffer, every channel of every pixel. Drawing must
    // therefore give identical results on each call.
    EXPECT_TRUE(std::equal(a.Bits(), a.Bits() + a.Width() * a.Height(), b.Bits())) << Narrow(again[i].ResID);
  }
}

// --- Frame order: the states sit where the controls look for them ------------

bool Accent(TColor32 C) { return A(C) >= 200 && B(C) >= 200 && R(C) <= 130; }

// Pixel (3, 8) of a frame lies inside the box, next to its border.
TEST(SkinArt, CheckAndRadioFramesFollowTheirOrder) {
  // Check box: unchecked, unchecked hot, checked, checked hot. A checked
  // box is filled with the accent next to its border.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Accent(FrameOf("YxSkinCheckBox", i).At(3, 8)), i >= 2) << "check box frame " << i;
  // Radio: unchecked, checked, checked hot, unchecked hot.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Accent(FrameOf("YxSkinRadiobtn", i).At(3, 8)), i == 1 || i == 2) << "radio frame " << i;
  // Hot frames differ from their plain twins in the same check state.
  EXPECT_NE(FrameOf("YxSkinCheckBox", 0).Px, FrameOf("YxSkinCheckBox", 1).Px);
  // The radio's unhot unchecked twin is frame 3, following the order described above.
  EXPECT_NE(FrameOf("YxSkinRadiobtn", 0).Px, FrameOf("YxSkinRadiobtn", 3).Px);
  // In-edit check boxes: the checked ones are filled, the others are not.
  EXPECT_TRUE(Accent(Pic("YxSkinCheckedCheckbox_18").Bitmap.Pixel(2, 10)));
  EXPECT_TRUE(Accent(Pic("YxSkinCheckedCheckbox_h_18").Bitmap.Pixel(2, 10)));
  EXPECT_FALSE(Accent(Pic("YxSkinUncheckedCheckbox_18").Bitmap.Pixel(2, 10)));
  EXPECT_FALSE(Accent(Pic("YxSkinUncheckedCheckbox_h_18").Bitmap.Pixel(2, 10)));
}

TEST(SkinArt, SwitchKnobSitsOnTheStateSide) {
  // The knob is white: right half for "on", left half for "off".
  auto white = [](TColor32 c) { return A(c) == 255 && R(c) > 235 && G(c) > 235 && B(c) > 235; };
  // Each switch strip is 102 wide with 3 frames, so each frame is 34 wide. The sampled columns 5,
  // 7, 26 and 29 all fall inside one frame.
  for (int i = 0; i < 3; ++i) {
    FramePx on = FrameOf("YxSkinSwitch_on", i), off = FrameOf("YxSkinSwitch_off", i);
    EXPECT_TRUE(white(on.At(26, 8))) << "on frame " << i;
    EXPECT_FALSE(white(on.At(5, 8))) << "on frame " << i;
    EXPECT_TRUE(white(off.At(7, 8))) << "off frame " << i;
    EXPECT_FALSE(white(off.At(29, 8))) << "off frame " << i;
  }
}

TEST(SkinArt, DisabledNavigationFramesSitWhereTheToolbarTakesThem) {
  // back and up: normal 0 ... disabled 3; front and down: disabled 0 ...
  // normal 3. A disabled button has no dark ink.
  struct Case { const char* Id; int Normal, Disabled; };
  for (const Case& c : {Case{"YxSkinBrower_back", 0, 3}, Case{"YxSkinBrower_up", 0, 3},
                        Case{"YxSkinBrower_front", 3, 0}, Case{"YxSkinBrower_down", 3, 0}}) {
    SCOPED_TRACE(c.Id);
    // Darkest sums R + G + B. A gap of more than 150 means the disabled frame's darkest ink is
    // clearly lighter than the normal frame's.
    EXPECT_GT(Darkest(FrameOf(c.Id, c.Disabled)), Darkest(FrameOf(c.Id, c.Normal)) + 150);
    // Horizontal strips give 120 / 4 = 30 by 29 frames. Vertical ones give 29 by 120 / 4 = 30.
    FramePx f = FrameOf(c.Id, 0);
    EXPECT_EQ(f.W, 30 - (Exp(c.Id).Vertical ? 1 : 0));
    EXPECT_EQ(f.H, 29 + (Exp(c.Id).Vertical ? 1 : 0));
  }
}

TEST(SkinArt, CaptionCloseTurnsRedUnderThePointer) {
  FramePx normal = FrameOf("YxSkinBtn_close", 0), hot = FrameOf("YxSkinBtn_close", 1),
          pressed = FrameOf("YxSkinBtn_close", 2);
  // Frame 0 is transparent at this spot. Frame 1 is strong opaque red there, and frame 2 is red
  // but less bright than frame 1.
  EXPECT_EQ(A(normal.At(3, 9)), 0);
  EXPECT_TRUE(R(hot.At(3, 9)) > 200 && G(hot.At(3, 9)) < 60 && A(hot.At(3, 9)) == 255);
  EXPECT_TRUE(R(pressed.At(3, 9)) > 150 && R(pressed.At(3, 9)) < R(hot.At(3, 9)));
  // The other caption buttons are not red when hot.
  for (const char* id : {"YxSkinBtn_max", "YxSkinBtn_mini", "YxSkinBtn_restore"}) {
    // The same spot in the hot frame of each other caption button must not meet the red test used
    // for close.
    TColor32 c = FrameOf(id, 1).At(3, 9);
    EXPECT_FALSE(R(c) > 200 && G(c) < 60 && A(c) > 128) << id;
  }
}

TEST(SkinArt, MessageIconsCarryTheirColours) {
  // Four icons are sampled at (8, 20). The warning icon is sampled at (12, 31) instead.
  TColor32 err = Pic("YxSkinMsgIcon_Error").Bitmap.Pixel(8, 20);
  TColor32 ok = Pic("YxSkinMsgIcon_OK").Bitmap.Pixel(8, 20);
  TColor32 info = Pic("YxSkinMsgIcon_Info").Bitmap.Pixel(8, 20);
  TColor32 quest = Pic("YxSkinMsgIcon_Question").Bitmap.Pixel(8, 20);
  TColor32 warn = Pic("YxSkinMsgIcon_Warn").Bitmap.Pixel(12, 31);
  EXPECT_TRUE(R(err) > G(err) + 100 && R(err) > B(err) + 100);
  EXPECT_TRUE(G(ok) > R(ok) + 60 && G(ok) > B(ok) + 40);
  EXPECT_TRUE(B(info) > R(info) + 100);
  EXPECT_TRUE(B(quest) > R(quest) + 100);
  EXPECT_TRUE(R(warn) > 230 && G(warn) > 130 && B(warn) < 80);
  for (TColor32 c : {err, ok, info, quest, warn}) EXPECT_EQ(A(c), 255);
  // Each carries a white glyph in its middle and is transparent at its corners.
  for (const char* id : {"YxSkinMsgIcon_Error", "YxSkinMsgIcon_Warn", "YxSkinMsgIcon_Info", "YxSkinMsgIcon_OK",
                         "YxSkinMsgIcon_Question"}) {
    const TBitmap32& b = Pic(id).Bitmap;
    int white = 0;
    // Counts near-white, fully opaque pixels in the central 20x20 square of the 40x40 icon.
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) {
        TColor32 c = b.Pixel(x, y);
        white += A(c) == 255 && R(c) > 240 && G(c) > 240 && B(c) > 240;
      }
    EXPECT_GT(white, 25) << id;
    // Both top corners must be exactly zero, that is transparent with no colour. Column 39 is the
    // last column.
    EXPECT_EQ(b.Pixel(0, 0), 0u) << id;
    EXPECT_EQ(b.Pixel(39, 0), 0u) << id;
  }
}

TEST(SkinArt, ExpandBoxesShowPlusWhileCollapsedAndMinusWhileExpanded) {
  const TBitmap32& plus = Pic("YxSkinExpand_1").Bitmap;
  const TBitmap32& minus = Pic("YxSkinExpand_2").Bitmap;
  auto dark = [](TColor32 c) { return A(c) == 255 && R(c) + G(c) + B(c) < 300; };
  // The centre (8, 8) of both 17x17 boxes is dark, since both signs cross there.
  EXPECT_TRUE(dark(plus.Pixel(8, 8)) && dark(minus.Pixel(8, 8)));
  EXPECT_TRUE(dark(plus.Pixel(8, 6)));   // the vertical stroke
  EXPECT_FALSE(dark(minus.Pixel(8, 6)));
}

TEST(SkinArt, EditFramesKeepAWhiteFieldInside) {
  // The edit stretches the frame over its whole client area, so the
  // inside is the field the text is written on.
  for (const char* id : {"YxSkinBorderNormal", "YxSkinBorderHot"}) {
    const TBitmap32& b = Pic(id).Bitmap;
    // Covers columns and rows 2 to 32, so only the outer two pixels on each side of the 35x35
    // frame may differ from opaque white.
    for (int y = 2; y < 33; ++y)
      for (int x = 2; x < 33; ++x) ASSERT_EQ(b.Pixel(x, y), 0xFFFFFFFFu) << id << " at " << x << "," << y;
    // The middle of the top edge is border ink, not field.
    EXPECT_NE(b.Pixel(17, 0), 0xFFFFFFFFu) << id;
  }
  // The hot frame is drawn in the accent.
  EXPECT_TRUE(Accent(Pic("YxSkinBorderHot").Bitmap.Pixel(17, 0)));
  // The normal frame's border must fail the accent test that the hot frame passes.
  EXPECT_FALSE(Accent(Pic("YxSkinBorderNormal").Bitmap.Pixel(17, 0)));
}

}  // namespace
}  // namespace yx
