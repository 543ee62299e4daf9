// The skinned scroll bar: setters and their clamping, the layout of arrows,
// track and thumb, hit areas, thumb dragging, arrow and page repeat on the
// virtual clock, wheel and keys, SetRange and a host that mirrors its scroll
// state through it, the painted pixels against the skin's pictures, form
// files, and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"
#include "tests/vcl/StreamTestClasses.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/input/uYxSkinScrollBar.h"
#include "yxskin/resources/uYxSkinResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Hex32;
using test::TBackdrop;

// Formats a rectangle as "(Left,Top,Right,Bottom)" so the layout tests compare strings, and a
// mismatch prints all four coordinates of both sides in one readable line.
std::string Str(const TRect& R) {
  std::ostringstream s;
  s << "(" << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom << ")";
  return s.str();
}

// Opens the layout and the per-part state for tests.
class TProbe : public TYxSkinScrollBar {
  YX_CLASS(TProbe, TYxSkinScrollBar)
 public:
  explicit TProbe(TComponent* AOwner) : TYxSkinScrollBar(AOwner) {}
  using TYxSkinScrollBar::CalcRects;
  using TYxSkinScrollBar::CalcValue;
  using TYxSkinScrollBar::TestActive;
  // The parts' rectangles live in Buttons, indexed by the part constants; the Expected helper
  // further down walks indexes 0 to 2 as thumb, end arrow and start arrow, so that order is relied
  // on here.
  TRect Thumb() const { return Buttons(YX_SB_THUMB).R; }
  TRect EndArrow() const { return Buttons(YX_SB_END_ARROW).R; }
  TRect StartArrow() const { return Buttons(YX_SB_START_ARROW).R; }
};

// The backdrop colour; kBack32 below is the same grey as an opaque 32-bit pixel, and the two must
// be changed together or every pixel comparison fails on the background.
constexpr TColor kBackColor = TColor(0x404040);
constexpr TColor32 kBack32 = 0xFF404040;

class ScrollBar : public test::SkinControlTest {
 protected:
  void SetUp() override {
    // The base fixture's SetUp runs first so the skin check below sees the shared state it
    // prepares.
    test::SkinControlTest::SetUp();
    // Another test may have left the manager without the built-in skin.
    if (!TYxSkinResManagerObj()->GetImageByName(u"YxSkinScrollbar_bkg", false)) {
      FinalizeYxSkinResManager();
      FinalizeYxSkinResDM();
      InitializeYxSkinResDM();
    }
  }
  // Tests dereference the result at once, so the id must name a picture of the current skin.
  static TYxSkinImage* Pic(const char16_t* Id) { return TYxSkinResManagerObj()->GetImageByName(Id, true); }

  // A bar of the kind at R on a solid backdrop of a shown form.
  TProbe* Shown(TScrollBarKind Kind, TRect R, TBackdrop** Back = nullptr) {
    // Each call builds a new backdrop and form; the caller deletes the form through GetParentForm
    // when a test makes several bars in a loop.
    TBackdrop* b = Backdrop(kBackColor);
    auto* bar = Add<TProbe>(b, R);
    bar->SetKind(Kind);
    // The form is shown and pending work drained before returning, so the mouse helpers below can
    // reach the bar at its screen position.
    GetParentForm(b)->Show();
    Headless().ProcessPending();
    if (Back) *Back = b;
    return bar;
  }
  // A horizontal bar 200 wide at (20, 20) of the backdrop.
  TProbe* Horz(TBackdrop** Back = nullptr) { return Shown(sbHorizontal, TRect(20, 20, 220, 39), Back); }
  // A vertical bar 150 tall at (20, 20).
  TProbe* Vert(TBackdrop** Back = nullptr) { return Shown(sbVertical, TRect(20, 20, 39, 170), Back); }

  // The headless driver takes screen coordinates, so client points of the bar are converted
  // through ClientToScreen first.
  static TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }
  static void Move(TControl* C, int X, int Y) {
    const TPoint p = At(C, X, Y);
    Headless().MouseMove(p.X, p.Y);
  }
  static void Down(TControl* C, int X, int Y, TPointerButton B = TPointerButton::Left) {
    // The pointer is moved onto the point before the press, so the bar has already marked the part
    // under it as hot when the button goes down.
    const TPoint p = At(C, X, Y);
    Headless().MouseMove(p.X, p.Y);
    Headless().MouseDown(B, p.X, p.Y);
  }
  static void Up(TControl* C, int X, int Y, TPointerButton B = TPointerButton::Left) {
    // Only the release is sent, with no move first, so any hover state stays as the last Move or
    // Down left it.
    const TPoint p = At(C, X, Y);
    Headless().MouseUp(B, p.X, p.Y);
  }
};

// ================================================================ defaults and properties

TEST_F(ScrollBar, ConstructorDefaults) {
  // An unparented bar on the stack; the 19-pixel height is the constructor's, while shown bars
  // take the skin's thickness instead.
  TYxSkinScrollBar b(nullptr);
  EXPECT_EQ(b.Width(), 200);
  EXPECT_EQ(b.Height(), 19);
  EXPECT_EQ(b.Color(), clWhite);
  EXPECT_EQ(b.Kind(), sbHorizontal);
  EXPECT_EQ(b.Min(), 0);
  EXPECT_EQ(b.Max(), 100);
  EXPECT_EQ(b.Position(), 0);
  EXPECT_EQ(b.PageSize(), 0);
  EXPECT_EQ(b.SmallChange(), 1);
  EXPECT_EQ(b.LargeChange(), 1);
  EXPECT_FALSE(b.AutoHide());
  EXPECT_FALSE(b.CanFocused());
  EXPECT_FALSE(b.TabStop());
  EXPECT_EQ(b.GetActiveButton(), YX_SB_NONE);
  EXPECT_EQ(b.GetCaptureButton(), YX_SB_NONE);
  EXPECT_EQ(b.GetTimerMode(), YX_SB_TM_NONE);
  EXPECT_FALSE(b.GetWaitMode());
  EXPECT_EQ(b.BindingWinControl(), nullptr);
}

TEST_F(ScrollBar, PublishedPropertiesAndTheirDefaults) {
  // Each row pairs a published ordinal property with the default stored in its type information;
  // Kind's enum default is compared as its ordinal.
  struct Case {
    const char* Name;
    int64_t Default;
  };
  const Case ordinals[] = {{"AutoHide", 0}, {"CanFocused", 0}, {"Kind", sbHorizontal}, {"PageSize", 0}, {"Min", 0},
                           {"Max", 100},    {"Position", 0},   {"SmallChange", 1},     {"LargeChange", 1}};
  for (const Case& k : ordinals) {
    const TPropInfo* p = GetPropInfo(TYxSkinScrollBar::StaticClass(), k.Name);
    ASSERT_NE(p, nullptr) << k.Name;
    // A declared default is what lets the form writer leave a property out of the text, which the
    // form-file test checks for a picture property.
    EXPECT_TRUE(p->HasDefault) << k.Name;
    EXPECT_EQ(p->DefaultOrd, k.Default) << k.Name;
  }
  // Twenty picture properties; each is published as "Scrollbar_" plus the name, and its default id
  // is "YxSkin" plus that property name, for example YxSkinScrollbar_bkg.
  const char* pictures[] = {"bar_down",          "bar_highlight",       "bar_normal",           "bkg",
                            "arrowdown_normal",  "arrowup_normal",      "horz_bkg",             "horzbar_down",
                            "horzbar_highlight", "horzbar_normal",      "arrowleft_normal",     "arrowright_normal",
                            "arrowdown_down",    "arrowdown_highlight", "arrowleft_down",       "arrowleft_highlight",
                            "arrowright_down",   "arrowright_highlight", "arrowup_down",        "arrowup_highlight"};
  TYxSkinScrollBar b(nullptr);
  for (const char* name : pictures) {
    const std::string prop = std::string("Scrollbar_") + name;
    const TPropInfo* p = GetPropInfo(TYxSkinScrollBar::StaticClass(), prop);
    ASSERT_NE(p, nullptr) << prop;
    const String id = u"YxSkin" + Utf8ToUtf16(prop);
    EXPECT_EQ(p->DefaultStr, id) << prop;
    // The getter on a fresh bar must agree with the declared default, so a constructor that set
    // another id would fail here.
    EXPECT_EQ(GetStrProp(&b, prop), id) << prop;
    // Every default names a picture of the built-in skin.
    EXPECT_NE(TYxSkinResManagerObj()->GetImageByName(id, true), nullptr) << prop;
  }
  // Events and inherited properties are checked only for being published, not for their defaults.
  for (const char* ev : {"OnChange", "OnLastChange", "OnUpButtonClick", "OnDownButtonClick", "OnPageUp", "OnPageDown",
                         "Enabled", "Align", "Anchors", "Visible", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                         "OnMouseMove", "OnMouseUp", "OnResize"})
    EXPECT_NE(GetPropInfo(TYxSkinScrollBar::StaticClass(), ev), nullptr) << ev;
}

TEST_F(ScrollBar, PositionSetterClampsAndFiresOnlyOnChange) {
  // Min, Max and Page go to SetRange, Start is the position it sets up, Set is the value passed to
  // SetPosition and Expected is the result.
  struct Case {
    int Min, Max, Page, Start, Set, Expected;
  };
  // With a page the highest position is Max - Page + 1, e.g. 100 - 10 + 1 = 91 and 80 - 5 + 1 =
  // 76; without one it is Max itself, which keeps the INT_MAX row from overflowing; when the page
  // leaves a bound under Min, as 10 - 20 + 1 = -9, the position is Min.
  const Case cases[] = {
      {0, 100, 0, 10, 10, 10},      // same value: nothing
      {0, 100, 0, 10, 55, 55},      {0, 100, 0, 10, -5, 0},     {0, 100, 0, 10, 101, 100},
      {0, 100, 10, 10, 95, 91},     // the last position leaves room for the page
      {0, 100, 10, 10, 91, 91},     {20, 80, 0, 30, 5, 20},     {20, 80, 5, 30, 200, 76},
      {0, 10, 20, 0, 5, 0},         // a page larger than the range: Min wins
      {0, 100, 0, 0, INT_MIN, 0},   {0, INT_MAX, 0, 0, INT_MAX, INT_MAX},
  };
  for (const Case& k : cases) {
    TYxSkinScrollBar b(nullptr);
    b.SetRange(k.Min, k.Max, k.Start, k.Page);
    // SetRange must place the start position exactly, or the change count below would measure the
    // wrong step.
    ASSERT_EQ(b.Position(), k.Start);
    int changes = 0;
    // The handler is attached only after SetRange, so only the SetPosition call is counted, and
    // the sender must be the bar itself.
    b.OnChange = [&](TObject* S) {
      EXPECT_EQ(S, &b);
      ++changes;
    };
    b.SetPosition(k.Set);
    SCOPED_TRACE(testing::Message() << k.Min << ".." << k.Max << " page " << k.Page << " set " << k.Set);
    EXPECT_EQ(b.Position(), k.Expected);
    // OnChange fires once exactly when the clamped result differs from the old position, including
    // when a far-off value such as 101 is clamped to a new position.
    EXPECT_EQ(changes, k.Expected != k.Start ? 1 : 0);
  }
}

TEST_F(ScrollBar, RangeSettersMoveThePositionSilently) {
  TYxSkinScrollBar b(nullptr);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.SetPosition(40);
  // The SetPosition above fired OnChange; the count is reset so only the range setters are
  // measured.
  changes = 0;
  b.SetMin(50);
  EXPECT_EQ(b.Min(), 50);
  EXPECT_EQ(b.Position(), 50);
  b.SetMin(10);
  EXPECT_EQ(b.Position(), 50) << "lowering Min leaves the position";
  b.SetMax(30);
  EXPECT_EQ(b.Max(), 30);
  EXPECT_EQ(b.Position(), 30);
  b.SetMax(5);
  // Max 5 under Min 10: the position is first held to Max and then raised to Min, so the lower
  // bound wins.
  EXPECT_EQ(b.Position(), 10) << "below Min after lowering Max: Min";
  // None of the four range setters fires OnChange, even where the position moved.
  EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBar, MaxSetterWithAPageKeepsTheLastPositionAtMaxMinusPagePlusOne) {
  // With Min 50 the last position of Max 145 and page 10 is 136 (not 86,
  // which a bound computed from Max - Min would give).
  struct Case {
    int Min, Max, Page, Pos, NewMax, Expected;
  };
  // Worked: 0..100, page 10, position 91, new Max 50 gives 50 - 10 + 1 = 41; Min 50 with new Max
  // 55 gives 46, below Min, so 50; with no page the bound is the new Max, 60.
  const Case cases[] = {
      {50, 150, 10, 141, 145, 136}, {50, 150, 10, 100, 145, 100}, {0, 100, 10, 91, 50, 41},
      {0, 100, 10, 40, 50, 40},     {50, 150, 10, 60, 55, 50},    {0, 100, 0, 80, 60, 60},
  };
  for (const Case& k : cases) {
    TYxSkinScrollBar b(nullptr);
    b.SetRange(k.Min, k.Max, k.Pos, k.Page);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetMax(k.NewMax);
    EXPECT_EQ(b.Position(), k.Expected) << k.Min << " " << k.Max << " " << k.Page << " " << k.Pos << " " << k.NewMax;
    EXPECT_EQ(changes, 0);
  }
}

TEST_F(ScrollBar, PageSizeSetterTakesOnlyAPageThatFitsBetweenPositionAndMax) {
  struct Case {
    int Min, Max, Pos, Page, Expected;
  };
  // A page is taken when Position + Page is at most Max + 1: at position 50, 51 gives 101 and is
  // taken while 52 gives 102 and is refused, leaving PageSize 0; with Min 50, Max 150 and position
  // 100, 52 reaches 152 and is refused.
  const Case cases[] = {
      {0, 100, 0, 101, 101},   // Position + page = Max + 1: fits
      {0, 100, 0, 102, 0},     {0, 100, 50, 51, 51}, {0, 100, 50, 52, 0},
      {50, 150, 100, 40, 40},  // counted from Position, whatever Min is
      {50, 150, 100, 52, 0},   {0, 100, 0, -5, 0},   // negative: refused
  };
  for (const Case& k : cases) {
    TYxSkinScrollBar b(nullptr);
    b.SetRange(k.Min, k.Max, k.Pos, 0);
    b.SetPageSize(k.Page);
    EXPECT_EQ(b.PageSize(), k.Expected) << k.Min << " " << k.Max << " " << k.Pos << " " << k.Page;
    // A refused or accepted page never moves the position.
    EXPECT_EQ(b.Position(), k.Pos);
  }
}

TEST_F(ScrollBar, SettersRepaintOnlyWhenAPictureIdChanges) {
  TProbe* b = Horz();
  // Flush paints into the buffer, so BufferValid reports whether the setter under test invalidated
  // it.
  b->Flush();
  ASSERT_TRUE(b->BufferValid());
  // Setting the id the property already holds leaves the buffer valid: the setter compares before
  // repainting.
  b->SetScrollbar_horz_bkg(u"YxSkinScrollbar_horz_bkg");
  EXPECT_TRUE(b->BufferValid());
  b->SetScrollbar_horzbar_normal(u"YxSkinScrollbar_horzbar_highlight");
  EXPECT_FALSE(b->BufferValid());
  b->Flush();
  // SmallChange and LargeChange setters also invalidate the buffer, so each is flushed anew before
  // its check.
  b->SetSmallChange(3);
  EXPECT_EQ(b->SmallChange(), 3);
  EXPECT_FALSE(b->BufferValid());
  b->Flush();
  b->SetLargeChange(7);
  EXPECT_EQ(b->LargeChange(), 7);
  EXPECT_FALSE(b->BufferValid());
}

TEST_F(ScrollBar, CanFocusedSetsTabStopAndAutoHideHidesAtOnce) {
  TYxSkinScrollBar b(nullptr);
  // CanFocused is mirrored into TabStop in both directions.
  b.SetCanFocused(true);
  EXPECT_TRUE(b.TabStop());
  b.SetCanFocused(false);
  EXPECT_FALSE(b.TabStop());
  ASSERT_TRUE(b.Visible());
  b.SetAutoHide(false);
  EXPECT_TRUE(b.Visible());
  // A fresh bar has no page, so turning AutoHide on hides it at once;
  // AutoHideShowsTheBarExactlyWhileThereIsAPage covers it coming back.
  b.SetAutoHide(true);
  EXPECT_FALSE(b.Visible());
}

TEST_F(ScrollBar, KindSwapsWidthAndHeightWhenTheBarLiesAcross) {
  struct Case {
    TScrollBarKind From, To;
    int W, H, ExpW, ExpH;
  };
  // A bar counts as lying across when its long side disagrees with the new kind: 200 x 19 turned
  // vertical becomes 19 x 200, while 19 x 200 is already upright and kept; the last row shows
  // SetKind swaps even when the kind does not change.
  const Case cases[] = {
      {sbHorizontal, sbVertical, 200, 19, 19, 200}, {sbHorizontal, sbVertical, 19, 200, 19, 200},
      {sbVertical, sbHorizontal, 19, 200, 200, 19}, {sbVertical, sbHorizontal, 200, 19, 200, 19},
      {sbHorizontal, sbHorizontal, 10, 50, 50, 10},  // the same kind still turns a bar lying across
  };
  for (const Case& k : cases) {
    TYxSkinScrollBar b(nullptr);
    b.SetKind(k.From);
    b.SetBounds(0, 0, k.W, k.H);
    b.SetKind(k.To);
    EXPECT_EQ(b.Kind(), k.To);
    EXPECT_EQ(b.Width(), k.ExpW);
    EXPECT_EQ(b.Height(), k.ExpH);
  }
}

TEST_F(ScrollBar, TheSkinDecidesTheThickness) {
  TProbe* h = Horz();
  // GetRealSize is the height of the horizontal track picture, or the width of the vertical one,
  // and the bar's thickness follows it, 10 in the default skin.
  EXPECT_EQ(h->GetRealSize(), Pic(u"YxSkinScrollbar_horz_bkg")->Height());
  EXPECT_EQ(h->Height(), 10);
  EXPECT_EQ(h->Width(), 200);
  // The thickness cannot be set directly: a height of 30 comes back as 10.
  h->SetHeight(30);
  EXPECT_EQ(h->Height(), 10);
  TProbe* v = Vert();
  EXPECT_EQ(v->GetRealSize(), Pic(u"YxSkinScrollbar_bkg")->Width());
  EXPECT_EQ(v->Width(), 10);
  EXPECT_EQ(v->Height(), 150);
  // Turned: the new kind's picture decides the other side.
  h->SetKind(sbVertical);
  EXPECT_EQ(h->Width(), 10);
  EXPECT_EQ(h->Height(), 200);
  // Without the picture the bar has no thickness.
  v->SetScrollbar_bkg(u"NoSuchScrollTrack");
  EXPECT_EQ(v->GetRealSize(), 0);
  v->SetWidth(12);
  EXPECT_EQ(v->Width(), 0);
}

// ================================================================ layout

TEST_F(ScrollBar, LayoutOfArrowsTrackAndThumb) {
  // The default skin: arrows 9 x 10 (horizontal) and 10 x 9 (vertical), a
  // shortest thumb of 21 pixels.
  ASSERT_EQ(Pic(u"YxSkinScrollbar_arrowleft_normal")->Width(), 9);
  ASSERT_EQ(Pic(u"YxSkinScrollbar_arrowleft_normal")->Height(), 10);
  ASSERT_EQ(Pic(u"YxSkinScrollbar_arrowup_normal")->Height(), 9);
  // Offset1 and Offset2 are the first and last positions of the thumb's centre on the bar, and
  // BOffset is the thumb's start measured from the track's start, as the rows bear out.
  struct Case {
    const char* Name;
    TScrollBarKind Kind;
    int W, H, Min, Max, Page, Pos;
    TRect Start, End, Track, Thumb;
    int O1, O2, B;
  };
  // Worked, "wide bar": the track is 391 - 9 = 382 pixels, the thumb 382 * 100 / 1000 = 38.2, so
  // 38; the last position is 999 - 100 + 1 = 900, and position 450 is half of it, so the thumb
  // starts at half of 382 - 38 = 344, 172 pixels in, and its centre runs from 9 + 19 = 28 to 391 -
  // 19 = 372; in "half page", 91 pixels become 90.
  const Case cases[] = {
      {"no page, first", sbHorizontal, 200, 10, 0, 100, 0, 0, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(9, 0, 29, 10), 19, 181, 0},
      {"no page, last", sbHorizontal, 200, 10, 0, 100, 0, 100, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(171, 0, 191, 10), 19, 181, 162},
      {"no page, middle", sbHorizontal, 200, 10, 0, 100, 0, 50, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(90, 0, 110, 10), 19, 181, 81},
      {"no page, a third", sbHorizontal, 200, 10, 0, 100, 0, 33, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(62, 0, 82, 10), 19, 181, 53},
      {"Min 50", sbHorizontal, 200, 10, 50, 150, 0, 100, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(90, 0, 110, 10), 19, 181, 81},
      {"small page: shortest thumb", sbHorizontal, 200, 10, 0, 100, 10, 0, TRect(0, 0, 9, 10),
       TRect(191, 0, 200, 10), TRect(9, 0, 191, 10), TRect(9, 0, 29, 10), 19, 181, 0},
      {"half page", sbHorizontal, 200, 10, 0, 100, 50, 25, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(54, 0, 144, 10), 54, 146, 45},
      {"half page, last", sbHorizontal, 200, 10, 0, 100, 50, 51, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(101, 0, 191, 10), 54, 146, 92},
      {"odd thumb is one shorter", sbHorizontal, 200, 10, 0, 99, 27, 0, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(9, 0, 57, 10), 33, 167, 0},
      {"wide bar", sbHorizontal, 400, 10, 0, 999, 100, 450, TRect(0, 0, 9, 10), TRect(391, 0, 400, 10),
       TRect(9, 0, 391, 10), TRect(181, 0, 219, 10), 28, 372, 172},
      {"page beyond the range fills the track", sbHorizontal, 200, 10, 0, 10, 20, 0, TRect(0, 0, 9, 10),
       TRect(191, 0, 200, 10), TRect(9, 0, 191, 10), TRect(9, 0, 191, 10), 100, 100, 0},
      {"Min = Max", sbHorizontal, 200, 10, 5, 5, 0, 5, TRect(0, 0, 9, 10), TRect(191, 0, 200, 10),
       TRect(9, 0, 191, 10), TRect(9, 0, 29, 10), 19, 181, 0},
      {"short bar", sbHorizontal, 30, 10, 0, 100, 0, 0, TRect(0, 0, 9, 10), TRect(21, 0, 30, 10), TRect(9, 0, 21, 10),
       TRect(9, 0, 21, 10), 15, 15, 0},
      {"vertical, first", sbVertical, 10, 150, 0, 100, 0, 0, TRect(0, 0, 10, 9), TRect(0, 141, 10, 150),
       TRect(0, 9, 10, 141), TRect(0, 9, 10, 29), 19, 131, 0},
      {"vertical, last", sbVertical, 10, 150, 0, 100, 0, 100, TRect(0, 0, 10, 9), TRect(0, 141, 10, 150),
       TRect(0, 9, 10, 141), TRect(0, 121, 10, 141), 19, 131, 112},
      {"vertical, page", sbVertical, 10, 300, 0, 299, 30, 135, TRect(0, 0, 10, 9), TRect(0, 291, 10, 300),
       TRect(0, 9, 10, 291), TRect(0, 136, 10, 164), 23, 277, 127},
      {"vertical, page beyond the range", sbVertical, 10, 150, 0, 10, 20, 0, TRect(0, 0, 10, 9),
       TRect(0, 141, 10, 150), TRect(0, 9, 10, 141), TRect(0, 9, 10, 141), 75, 75, 0},
      {"vertical, short", sbVertical, 10, 20, 0, 100, 0, 60, TRect(0, 0, 10, 9), TRect(0, 11, 10, 20),
       TRect(0, 9, 10, 11), TRect(0, 9, 10, 11), 10, 10, 0},
  };
  // SetKind comes before SetBounds so the given bounds are not swapped, and the range is set last
  // so the position is clamped against it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TProbe b(nullptr);
    b.SetKind(k.Kind);
    b.SetBounds(0, 0, k.W, k.H);
    b.SetRange(k.Min, k.Max, k.Pos, k.Page);
    ASSERT_EQ(b.Position(), k.Pos);
    // The layout is computed on request through the opened CalcRects, and the rectangles are read
    // afterwards.
    b.CalcRects();
    EXPECT_EQ(Str(b.StartArrow()), Str(k.Start));
    EXPECT_EQ(Str(b.EndArrow()), Str(k.End));
    EXPECT_EQ(Str(b.TrackArea()), Str(k.Track));
    EXPECT_EQ(Str(b.Thumb()), Str(k.Thumb));
    EXPECT_EQ(b.GetOffset1(), k.O1);
    EXPECT_EQ(b.GetOffset2(), k.O2);
    EXPECT_EQ(b.GetBOffset(), k.B);
  }
}

TEST_F(ScrollBar, WithoutAPageTheThumbIsTwentyPixelsWhateverTheRange) {
  for (int max : {1, 10, 100, 1000, 1000000}) {
    for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
      TProbe b(nullptr);
      b.SetKind(kind);
      // A 300-pixel length leaves 282 pixels of track, so the 20-pixel thumb is the same in every
      // row and for both kinds.
      b.SetBounds(0, 0, kind == sbHorizontal ? 300 : 10, kind == sbHorizontal ? 10 : 300);
      // Position a third of the way, to show the thumb length depends neither on the range nor on
      // where the thumb sits.
      b.SetRange(0, max, max / 3, 0);
      b.CalcRects();
      EXPECT_EQ(kind == sbHorizontal ? b.Thumb().Width() : b.Thumb().Height(), 20) << max;
    }
  }
}

TEST_F(ScrollBar, AMissingArrowPictureLeavesThePreviousRectangles) {
  TProbe b(nullptr);
  b.SetBounds(0, 0, 200, 10);
  // The first layout, with the default arrow pictures, fixes the rectangles kept for comparison.
  b.CalcRects();
  const TRect start = b.StartArrow(), end = b.EndArrow(), track = b.TrackArea();
  // The start-arrow picture is now missing, so the later CalcRects leaves arrows and track as they
  // were for the 200-pixel bar.
  b.SetScrollbar_arrowleft_normal(u"NoSuchArrow");
  b.SetBounds(0, 0, 300, 10);
  b.SetPosition(100);
  b.CalcRects();
  EXPECT_EQ(Str(b.StartArrow()), Str(start));
  EXPECT_EQ(Str(b.EndArrow()), Str(end));
  EXPECT_EQ(Str(b.TrackArea()), Str(track));
  // Position 100 of 0..100 puts the thumb at the end of the old track, 191 - 20 = 171, although
  // the bar is now 300 wide.
  EXPECT_EQ(Str(b.Thumb()), "(171,0,191,10)") << "the thumb still follows the position in the old track";
}

TEST_F(ScrollBar, HitAreasFollowTheParts) {
  struct Case {
    TScrollBarKind Kind;
    int X, Y, Part;
  };
  // Horizontal 200 x 10 at position 50 (thumb 90..110); vertical 10 x 150
  // at position 0 (thumb 9..29).
  const Case cases[] = {
      {sbHorizontal, 0, 5, YX_SB_START_ARROW},  {sbHorizontal, 8, 9, YX_SB_START_ARROW},
      {sbHorizontal, 9, 5, YX_SB_NONE},         {sbHorizontal, 89, 5, YX_SB_NONE},
      {sbHorizontal, 90, 0, YX_SB_THUMB},       {sbHorizontal, 109, 9, YX_SB_THUMB},
      {sbHorizontal, 110, 5, YX_SB_NONE},       {sbHorizontal, 190, 5, YX_SB_NONE},
      {sbHorizontal, 191, 5, YX_SB_END_ARROW},  {sbHorizontal, 199, 0, YX_SB_END_ARROW},
      {sbHorizontal, 200, 5, YX_SB_NONE},       {sbHorizontal, 100, 10, YX_SB_NONE},
      {sbVertical, 5, 0, YX_SB_START_ARROW},    {sbVertical, 5, 8, YX_SB_START_ARROW},
      {sbVertical, 5, 9, YX_SB_THUMB},          {sbVertical, 0, 28, YX_SB_THUMB},
      {sbVertical, 5, 29, YX_SB_NONE},          {sbVertical, 9, 140, YX_SB_NONE},
      {sbVertical, 5, 141, YX_SB_END_ARROW},    {sbVertical, 5, 149, YX_SB_END_ARROW},
      {sbVertical, 10, 5, YX_SB_NONE},          {sbVertical, -1, 5, YX_SB_NONE},
  };
  for (const Case& k : cases) {
    TProbe b(nullptr);
    b.SetKind(k.Kind);
    if (k.Kind == sbHorizontal) {
      b.SetBounds(0, 0, 200, 10);
      b.SetPosition(50);
    } else {
      b.SetBounds(0, 0, 10, 150);
    }
    // TestActive is the hit test under the pointer; it updates the active part and the MouseIn
    // flags without any mouse message.
    b.TestActive(k.X, k.Y);
    EXPECT_EQ(b.GetActiveButton(), k.Part) << k.Kind << " " << k.X << "," << k.Y;
    // Only the part hit has MouseIn, so the flags of the three parts stay consistent with
    // GetActiveButton.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.Buttons(i).MouseIn, i == k.Part) << i;
  }
}

TEST_F(ScrollBar, CalcValueTurnsAThumbDisplacementIntoAPosition) {
  struct Case {
    int Page, D, Expected;
  };
  // 200 x 10, range 0..100 at position 0: the thumb's centre runs over 162
  // pixels with or without a (small) page.
  const Case cases[] = {
      {0, 0, 0},    {0, 81, 50},   {0, 162, 100}, {0, 500, 100}, {0, -40, 0}, {0, 1, 1},   {0, 40, 25},
      {10, 0, 0},   {10, 81, 46},  // 45.5 rounds to the even 46
      {10, 162, 91}, {10, 1000, 91}, {10, -1, 0},
  };
  for (const Case& k : cases) {
    TProbe b(nullptr);
    b.SetBounds(0, 0, 200, 10);
    b.SetRange(0, 100, 0, k.Page);
    b.CalcRects();
    // CalcValue is called with the bar at position 0, so the result is the position itself rather
    // than a change.
    EXPECT_EQ(b.CalcValue(k.D), k.Expected) << k.Page << " " << k.D;
  }
}

// ================================================================ thumb dragging

TEST_F(ScrollBar, DraggingTheThumb) {
  struct Case {
    const char* Name;
    int Page, Start, PressAt, MoveTo, Expected;
  };
  // The displacement is measured from the press point, not from the thumb's centre: pressing at
  // 105 on the thumb 90..110 and moving to 145 gives 40 pixels, 40 * 100 / 162 = 24.7, so 25 more
  // than 50, i.e. 75.
  const Case cases[] = {
      {"to the middle", 0, 0, 19, 100, 50},
      {"past the end", 0, 0, 19, 400, 100},
      {"back past the start", 0, 50, 100, -60, 0},
      {"from inside the thumb", 0, 50, 105, 145, 75},
      {"with a page, middle", 10, 0, 19, 100, 46},
      {"with a page, past the end", 10, 0, 19, 1000, 91},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TProbe* b = Horz();
    b->SetRange(0, 100, k.Start, k.Page);
    int changes = 0, last = 0;
    // Two counters: OnChange for every new position, OnLastChange for the end of the drag.
    b->OnChange = [&](TObject*) { ++changes; };
    b->OnLastChange = [&](TObject*) {
      ++last;
      EXPECT_EQ(b->Position(), k.Expected) << "the last change comes after the position";
    };
    // Pressing the thumb starts a drag, captures the thumb and shows it pressed, all checked
    // before any move.
    Down(b, k.PressAt, 5);
    EXPECT_TRUE(b->ThumbDragging());
    EXPECT_EQ(b->GetCaptureButton(), YX_SB_THUMB);
    EXPECT_TRUE(b->Buttons(YX_SB_THUMB).Down);
    // Off the bar across it too: the drag keeps tracking.
    Move(b, k.MoveTo, 40);
    EXPECT_EQ(b->Position(), k.Expected);
    Up(b, k.MoveTo, 40);
    EXPECT_FALSE(b->ThumbDragging());
    EXPECT_FALSE(b->Buttons(YX_SB_THUMB).Down);
    EXPECT_EQ(b->GetCaptureButton(), YX_SB_NONE);
    EXPECT_EQ(last, 1);
    // Each drag here makes a single move, so OnChange fires at most once, and not at all when the
    // clamped result is the start.
    EXPECT_EQ(changes, k.Expected != k.Start ? 1 : 0);
    // Deleting the form frees the backdrop and the bar, so the next case starts on a fresh one.
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, DraggingAVerticalThumbStepByStep) {
  TProbe* b = Vert();
  std::vector<int> seen;
  b->OnChange = [&](TObject*) { seen.push_back(b->Position()); };
  // y 19 is the thumb's centre at position 0, so each move's displacement is y - 19.
  Down(b, 5, 19);
  // Displacements 11, 26, 56, 112 and 181 over 112 pixels give 9.8, 23.2, 50, 100 and a clamped
  // 100; the last equals the one before, so it raises no OnChange.
  for (int y : {30, 45, 75, 131, 200}) Move(b, 5, y);
  Up(b, 5, 200);
  // The centre runs from 19 to 131 (112 pixels): d / 112 of the range.
  EXPECT_EQ(seen, (std::vector<int>{10, 23, 50, 100}));
}

TEST_F(ScrollBar, PressingTheThumbWithoutMovingStillEndsWithOnLastChange) {
  TProbe* b = Horz();
  int changes = 0, last = 0;
  b->OnChange = [&](TObject*) { ++changes; };
  b->OnLastChange = [&](TObject*) { ++last; };
  // x 20 lies on the thumb (9..29) at position 0.
  Down(b, 20, 5);
  Up(b, 20, 5);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(last, 1);
  // Arrows and the track never fire it.
  Down(b, 195, 5);
  Up(b, 195, 5);
  Down(b, 150, 5);
  Up(b, 150, 5);
  EXPECT_EQ(last, 1);
}

TEST_F(ScrollBar, OtherButtonsNeitherStartNorEndADrag) {
  TProbe* b = Horz();
  int downs = 0;
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  int last = 0;
  b->OnLastChange = [&](TObject*) { ++last; };
  // A right-click on the track: the mouse-down event once, nothing else.
  Down(b, 150, 5, TPointerButton::Right);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(b->LeftButtonHeld());
  EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_NONE);
  Up(b, 150, 5, TPointerButton::Right);
  // Half a second with nothing held proves no repeat was left running.
  Headless().AdvanceTime(500);
  EXPECT_EQ(b->Position(), 0);
  // Right button pressed and released during a thumb drag: the drag goes on.
  Down(b, 19, 5);
  // Press at the thumb's centre 19 and move to 60: 41 pixels, 41 * 100 / 162 = 25.3, so 25, before
  // the right button comes and goes.
  Move(b, 60, 5);
  Down(b, 60, 5, TPointerButton::Right);
  Up(b, 60, 5, TPointerButton::Right);
  EXPECT_TRUE(b->ThumbDragging());
  EXPECT_EQ(last, 0);
  Move(b, 100, 5);
  // The drag continued after the right button: 100 - 19 = 81 pixels give 50.
  EXPECT_EQ(b->Position(), 50);
  Up(b, 100, 5);
  EXPECT_FALSE(b->ThumbDragging());
  EXPECT_EQ(last, 1);
}

// ================================================================ arrow and page repeat

TEST_F(ScrollBar, ArrowRepeatWaitsElevenMillisecondsThenStepsEveryFifty) {
  struct Case {
    bool EndArrow;
    uint64_t Held;
    int Steps;
  };
  // One step at the press; the 11 ms tick only switches to the steady rate.
  const Case cases[] = {{true, 0, 1},    {true, 11, 1},   {true, 60, 1},   {true, 61, 2},  {true, 110, 2},
                        {true, 111, 3},  {true, 511, 11}, {false, 0, 1},   {false, 61, 2}, {false, 1011, 21}};
  for (const Case& k : cases) {
    TProbe* b = Horz();
    // The start-arrow cases begin at the top of the range, so stepping down is never clamped
    // within 1011 ms.
    b->SetRange(0, 1000, k.EndArrow ? 0 : 1000, 0);
    b->SetSmallChange(2);
    // x 195 lies on the end arrow (191..200) and x 4 on the start arrow (0..9).
    const int x = k.EndArrow ? 195 : 4;
    Down(b, x, 5);
    EXPECT_EQ(b->GetTimerMode(), k.EndArrow ? YX_SB_TM_END_ARROW : YX_SB_TM_START_ARROW);
    EXPECT_EQ(b->GetCaptureButton(), k.EndArrow ? YX_SB_END_ARROW : YX_SB_START_ARROW);
    Headless().AdvanceTime(k.Held);
    const int moved = k.EndArrow ? b->Position() : 1000 - b->Position();
    EXPECT_EQ(moved, 2 * k.Steps) << k.EndArrow << " held " << k.Held;
    Up(b, x, 5);
    EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_NONE);
    EXPECT_EQ(b->GetCaptureButton(), YX_SB_NONE);
    const int after = b->Position();
    // After the release the timer is gone: 300 ms more bring no step.
    Headless().AdvanceTime(300);
    EXPECT_EQ(b->Position(), after) << "released: no more steps";
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, ArrowEventsReplaceTheDefaultStep) {
  TProbe* b = Horz();
  b->SetPosition(50);
  int ups = 0, downs = 0;
  b->OnUpButtonClick = [&](TObject*) { ++ups; };
  b->OnDownButtonClick = [&](TObject*) { ++downs; };
  Down(b, 195, 5);
  // 111 ms means three steps (at 0, 61 and 111), so three events.
  Headless().AdvanceTime(111);
  Up(b, 195, 5);
  EXPECT_EQ(ups, 3) << "the end arrow raises the up event";
  EXPECT_EQ(downs, 0);
  Down(b, 4, 5);
  Headless().AdvanceTime(61);
  Up(b, 4, 5);
  EXPECT_EQ(downs, 2);
  // With handlers assigned, the bar raises the events instead of stepping, so the position stays
  // at 50.
  EXPECT_EQ(b->Position(), 50);
}

TEST_F(ScrollBar, ARepeatPausesWhileThePressedArrowIsNotUnderTheMouse) {
  TProbe* b = Horz();
  Down(b, 195, 5);
  // Default SmallChange 1: steps at the press and at 61 ms give position 2.
  Headless().AdvanceTime(61);
  ASSERT_EQ(b->Position(), 2);
  Move(b, 150, 5);
  EXPECT_FALSE(b->Buttons(YX_SB_END_ARROW).MouseIn);
  EXPECT_TRUE(b->Buttons(YX_SB_END_ARROW).Down);
  EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_END_ARROW) << "paused, not ended";
  // While the mouse is off the held arrow no step is taken, however long it waits.
  Headless().AdvanceTime(500);
  EXPECT_EQ(b->Position(), 2);
  // Over the thumb while the arrow is held: no other part lights up.
  Move(b, 20, 5);
  EXPECT_EQ(b->GetActiveButton(), YX_SB_NONE);
  EXPECT_FALSE(b->Buttons(YX_SB_THUMB).MouseIn);
  Move(b, 195, 5);
  EXPECT_TRUE(b->Buttons(YX_SB_END_ARROW).MouseIn);
  // The 50 ms interval counts from the return, not from the last step, so nothing is made up for
  // the paused time and the next step comes at exactly 50 ms.
  Headless().AdvanceTime(49);
  EXPECT_EQ(b->Position(), 2);
  Headless().AdvanceTime(1);
  EXPECT_EQ(b->Position(), 3) << "back on the arrow: the steady rate at once";
  Up(b, 195, 5);
  EXPECT_TRUE(b->Buttons(YX_SB_END_ARROW).MouseIn) << "released over the arrow: still hot";
  EXPECT_FALSE(b->Buttons(YX_SB_END_ARROW).Down);
}

TEST_F(ScrollBar, PageRepeatStopsWhenTheThumbReachesTheMouse) {
  struct Case {
    bool TowardsEnd;
    int Start, MouseX;
    uint64_t Held;
    int Position, Pages;
  };
  // 200 wide, no page, LargeChange 10. Towards the end with the mouse at
  // 150: steps at the press, then at 61, 111, ... 361 ms; at 80 the thumb
  // (139..159) covers the mouse. Towards the start with the mouse at 40
  // from 100: 90 at the press, then down to 10.
  const Case cases[] = {
      {true, 0, 150, 0, 10, 1},    {true, 0, 150, 60, 10, 1},    {true, 0, 150, 61, 20, 2},
      {true, 0, 150, 361, 80, 8},  {true, 0, 150, 2000, 80, 8},  {false, 100, 40, 0, 90, 1},
      {false, 100, 40, 111, 70, 3}, {false, 100, 40, 411, 10, 9}, {false, 100, 40, 2000, 10, 9},
  };
  for (const Case& k : cases) {
    TProbe* b = Horz();
    b->SetRange(0, 100, k.Start, 0);
    b->SetLargeChange(10);
    int up = 0, down = 0;
    b->OnPageUp = [&](TObject*) { ++up; };
    b->OnPageDown = [&](TObject*) { ++down; };
    // A press on the track pages but captures no part, unlike the arrows.
    Down(b, k.MouseX, 5);
    EXPECT_EQ(b->GetCaptureButton(), YX_SB_NONE);
    Headless().AdvanceTime(k.Held);
    SCOPED_TRACE(testing::Message() << k.TowardsEnd << " held " << k.Held);
    EXPECT_EQ(b->Position(), k.Position);
    EXPECT_EQ(k.TowardsEnd ? down : up, k.Pages);
    EXPECT_EQ(k.TowardsEnd ? up : down, 0);
    // Only the 2000 ms rows check the timer: by then the thumb has reached the mouse in both
    // directions.
    if (k.Held >= 2000) {
      EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_NONE) << "stopped by itself";
    }
    Up(b, k.MouseX, 5);
    EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_NONE);
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, PageRepeatFollowsTheMouseAlongTheTrack) {
  TProbe* b = Horz();
  b->SetLargeChange(10);
  // Steps at the press, 61 and 111 ms with LargeChange 10 give 30.
  Down(b, 150, 5);
  Headless().AdvanceTime(111);
  ASSERT_EQ(b->Position(), 30);
  // Moving towards the thumb brings the stop nearer.
  // At 40 the thumb (74..94) covers 90.
  Move(b, 90, 5);
  Headless().AdvanceTime(1000);
  EXPECT_EQ(b->Position(), 40);
  Up(b, 90, 5);
}

TEST_F(ScrollBar, LeavingTheBarStopsAPageRepeatInEitherDirection) {
  for (bool towardsEnd : {true, false}) {
    TProbe* b = Horz();
    b->SetRange(0, 100, towardsEnd ? 0 : 100, 0);
    b->SetLargeChange(10);
    const int x = towardsEnd ? 150 : 40;
    Down(b, x, 5);
    // Two pages, at the press and at 61 ms, so 20 going up from 0 or 80 going down from 100.
    Headless().AdvanceTime(61);
    const int at = b->Position();
    ASSERT_EQ(at, towardsEnd ? 20 : 80);
    // The leave message is sent directly rather than by moving the pointer, so the button stays
    // held and only the leave ends the repeat.
    b->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(b->MouseInClientRect());
    EXPECT_EQ(b->GetTimerMode(), YX_SB_TM_NONE) << towardsEnd;
    Headless().AdvanceTime(500);
    EXPECT_EQ(b->Position(), at) << towardsEnd;
    Up(b, x, 5);
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, LeavingTheBarClearsTheHotPartUnlessOneIsHeld) {
  TProbe* b = Horz();
  // x 20 is on the thumb at position 0, so moving there makes it hot.
  Move(b, 20, 5);
  EXPECT_TRUE(b->MouseInClientRect());
  EXPECT_EQ(b->GetActiveButton(), YX_SB_THUMB);
  EXPECT_TRUE(b->Buttons(YX_SB_THUMB).MouseIn);
  // y 60 is below the 10-pixel bar.
  Move(b, 20, 60);
  EXPECT_FALSE(b->MouseInClientRect());
  EXPECT_EQ(b->GetActiveButton(), YX_SB_NONE);
  EXPECT_FALSE(b->Buttons(YX_SB_THUMB).MouseIn);
  // While the thumb is dragged, a leave keeps it hot.
  Move(b, 20, 5);
  Down(b, 20, 5);
  // The drag keeps the thumb captured, so a leave during it must not clear the hot part.
  b->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(b->Buttons(YX_SB_THUMB).MouseIn);
  EXPECT_EQ(b->GetActiveButton(), YX_SB_THUMB);
  Up(b, 20, 5);
  // A child's leave (LParam names it) is not the bar's own.
  b->Perform(CM_MOUSEENTER, 0, 0);
  b->Perform(CM_MOUSELEAVE, 0, LPARAM(b));
  EXPECT_TRUE(b->MouseInClientRect());
}

// ================================================================ wheel and keys

TEST_F(ScrollBar, KeysAndWheelStepOnlyAFocusableBarWithTheFocus) {
  TProbe* b = Horz();
  b->SetRange(0, 100, 50, 0);
  b->SetSmallChange(5);
  // Not focusable: the wheel and the arrow keys leave the bar alone.
  b->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  WORD key = VK_RIGHT;
  b->Perform(WM_KEYDOWN, key, 0);
  EXPECT_EQ(b->Position(), 50);
  // CM_WANTSPECIALKEY answers 0 while the bar cannot take the focus, so the arrow keys are left to
  // the form.
  EXPECT_EQ(b->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 0);

  b->SetCanFocused(true);
  // VK_LEFT through VK_DOWN are the four arrow keys, consecutive codes in Windows; all four are
  // claimed once the bar is focusable, Tab is not.
  for (int vk = VK_LEFT; vk <= VK_DOWN; ++vk) EXPECT_EQ(b->Perform(CM_WANTSPECIALKEY, vk, 0), 1) << vk;
  EXPECT_EQ(b->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
  // Focusable but without the focus: no wheel.
  b->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(b->Position(), 50);

  b->SetFocus();
  Headless().ProcessPending();
  ASSERT_TRUE(b->Focused());
  struct Case {
    int Vk, Delta;
  };
  // Right and Down step towards the end by SmallChange, Left and Up towards the start; Home and
  // Page Down do nothing, so the position ends back at 50.
  const Case keys[] = {{VK_RIGHT, 5}, {VK_DOWN, 5}, {VK_LEFT, -5}, {VK_UP, -5}, {VK_HOME, 0}, {VK_NEXT, 0}};
  for (const Case& k : keys) {
    const int before = b->Position();
    Headless().KeyPress(k.Vk);
    EXPECT_EQ(b->Position() - before, k.Delta) << k.Vk;
  }
  const TPoint p = At(b, 100, 5);
  const struct {
    int Delta, Step;
  } wheel[] = {{-120, 5}, {-1, 5}, {120, -5}, {240, -5}};
  for (const auto& w : wheel) {
    const int before = b->Position();
    Headless().Wheel(w.Delta, p.X, p.Y);
    EXPECT_EQ(b->Position() - before, w.Step) << w.Delta;
  }
  // A zero delta counts as a step towards the end.
  const int before = b->Position();
  // A handled wheel message returns 1; with no delta at all the bar still steps, 50 to 55.
  EXPECT_EQ(b->Perform(WM_MOUSEWHEEL, 0, 0), 1);
  EXPECT_EQ(b->Position(), before + 5);
}

TEST_F(ScrollBar, KeyDownEventComesFirstAndCanSwallowTheKey) {
  TProbe* b = Horz();
  b->SetCanFocused(true);
  b->SetFocus();
  Headless().ProcessPending();
  std::vector<int> seen;
  // The handler records the position before the bar acts, and clearing Key to 0 cancels the step.
  b->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    seen.push_back(b->Position());
    if (Key == VK_LEFT) Key = 0;
  };
  b->SetPosition(10);
  Headless().KeyPress(VK_RIGHT);
  Headless().KeyPress(VK_LEFT);
  // Right is seen at 10 and then moves to 11; Left is seen at 11 and swallowed, so 11 stays.
  EXPECT_EQ(seen, (std::vector<int>{10, 11}));
  EXPECT_EQ(b->Position(), 11);
}

TEST_F(ScrollBar, AClickGivesAFocusableBarTheFocusAndStillActs) {
  TBackdrop* back = nullptr;
  TProbe* b = Horz(&back);
  // A second, focusable bar below holds the focus, so the tests can see whether a click takes it
  // away.
  auto* other = Add<TProbe>(back, TRect(20, 100, 220, 110));
  other->SetCanFocused(true);
  other->SetFocus();
  Headless().ProcessPending();
  ASSERT_TRUE(other->Focused());
  b->SetLargeChange(10);
  // Not focusable: the click leaves the focus where it is.
  Headless().Click(At(b, 150, 5).X, At(b, 150, 5).Y);
  EXPECT_TRUE(other->Focused());
  EXPECT_EQ(b->Position(), 10);
  b->SetCanFocused(true);
  // Focusable now: the click moves the focus to the bar and still pages, 10 to 20.
  Headless().Click(At(b, 150, 5).X, At(b, 150, 5).Y);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(b->Position(), 20);
}

TEST_F(ScrollBar, APressIsIgnoredWhenTheFocusDoesNotStayOnTheBar) {
  // A bar that hands the focus on as soon as it gets it.
  class TRestless : public TProbe {
   public:
    explicit TRestless(TComponent* O) : TProbe(O) {}
    TWinControl* Next = nullptr;
    // WM_SETFOCUS is handled first and the focus passed on afterwards, so the bar briefly has it
    // and loses it within the same press.
    void Dispatch(TMessage& M) override {
      TProbe::Dispatch(M);
      if (M.Msg == WM_SETFOCUS && Next) Next->SetFocus();
    }
  };
  TBackdrop* back = Backdrop(kBackColor);
  auto* b = Add<TRestless>(back, TRect(20, 20, 220, 30));
  auto* other = Add<TProbe>(back, TRect(20, 100, 220, 110));
  other->SetCanFocused(true);
  b->SetCanFocused(true);
  b->SetLargeChange(10);
  b->Next = other;
  int downs = 0;
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  GetParentForm(back)->Show();
  Headless().ProcessPending();
  // The bar got the focus from the click but could not keep it, so the press does nothing: no
  // mouse-down event, no page, no held button.
  Headless().Click(At(b, 150, 5).X, At(b, 150, 5).Y);
  EXPECT_TRUE(other->Focused());
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(b->Position(), 0);
  EXPECT_FALSE(b->LeftButtonHeld());
  // Once it keeps the focus, presses act again.
  b->Next = nullptr;
  Headless().Click(At(b, 150, 5).X, At(b, 150, 5).Y);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(b->Position(), 10);
}

TEST_F(ScrollBar, CommandNotificationsAreDroppedOnlyWhileAClickMovesTheFocus) {
  // A bar whose focus change sends it a command notification.
  class TNoisy : public TProbe {
   public:
    explicit TNoisy(TComponent* O) : TProbe(O) {}
    int Commands = 0;
    void Dispatch(TMessage& M) override {
      // Commands is raised at the top of Dispatch, so it counts only notifications that reach
      // Dispatch.
      if (M.Msg == CN_COMMAND) ++Commands;
      // The notification is sent from inside focus handling, which is the case the bar drops.
      if (M.Msg == WM_SETFOCUS) Perform(CN_COMMAND, 0, 0);
      TProbe::Dispatch(M);
    }
  };
  TBackdrop* back = Backdrop(kBackColor);
  auto* b = Add<TNoisy>(back, TRect(20, 20, 220, 30));
  b->SetCanFocused(true);
  GetParentForm(back)->Show();
  Headless().ProcessPending();
  Headless().Click(At(b, 150, 5).X, At(b, 150, 5).Y);
  ASSERT_TRUE(b->Focused());
  // The command sent while the click moved the focus never reached Dispatch.
  EXPECT_EQ(b->Commands, 0);
  // Outside a focus change a command is delivered normally.
  b->Perform(CN_COMMAND, 0, 0);
  EXPECT_EQ(b->Commands, 1);
}

// ================================================================ SetRange and hosting

TEST_F(ScrollBar, SetRangeFiresOnChangeOnlyWhenItHadToClamp) {
  struct Case {
    int Old;
    int Min, Max, Pos, Page;
    int Expected, Changes;
  };
  // OnChange fires only when the requested position had to be clamped and the result differs from
  // the old one: from 50, 200 becomes 91 and fires; from 91, 200 becomes 91 and does not; from 0,
  // an unclamped 50 moves the position silently.
  const Case cases[] = {
      {0, 0, 100, 50, 10, 50, 0},   {70, 0, 100, 50, 10, 50, 0},  {50, 0, 100, 200, 10, 91, 1},
      {91, 0, 100, 200, 10, 91, 0}, {50, 0, 100, -5, 10, 0, 1},   {0, 0, 100, -5, 10, 0, 0},
      {50, 0, 100, 150, 0, 100, 1}, {50, 0, 100, 100, 0, 100, 0}, {50, 0, 0, 0, 0, 0, 0},
      {50, 20, 60, 10, 0, 20, 1},   {5, 0, 10, 3, 20, 0, 1},      // page beyond the range: Min
  };
  for (const Case& k : cases) {
    TYxSkinScrollBar b(nullptr);
    // SetPosition before the handler is attached, so setting the old position is not counted.
    b.SetPosition(k.Old);
    int changes = 0, seen = -1;
    b.OnChange = [&](TObject*) {
      ++changes;
      // The position is read inside the handler, so the check below proves the new range and
      // position are already stored when it runs.
      seen = b.Position();
    };
    b.SetRange(k.Min, k.Max, k.Pos, k.Page);
    SCOPED_TRACE(testing::Message() << "from " << k.Old << ": " << k.Min << " " << k.Max << " " << k.Pos << " "
                                    << k.Page);
    EXPECT_EQ(b.Min(), k.Min);
    EXPECT_EQ(b.Max(), k.Max);
    EXPECT_EQ(b.PageSize(), k.Page);
    EXPECT_EQ(b.Position(), k.Expected);
    EXPECT_EQ(changes, k.Changes);
    if (k.Changes) {
      EXPECT_EQ(seen, k.Expected) << "the range is in place when OnChange runs";
    }
  }
}

TEST_F(ScrollBar, SetRangeStoresAPageThatDoesNotFitAndNoNegativeOne) {
  TYxSkinScrollBar b(nullptr);
  // Unlike SetPageSize, SetRange keeps a page larger than the range, 50 over 0..10.
  b.SetRange(0, 10, 0, 50);
  EXPECT_EQ(b.PageSize(), 50);
  // A negative page is stored as 0 and the position 40 is kept.
  b.SetRange(0, 100, 40, -7);
  EXPECT_EQ(b.PageSize(), 0);
  EXPECT_EQ(b.Position(), 40);
}

TEST_F(ScrollBar, SetRangeDoesNothingAtDesignTime) {
  TYxSkinScrollBar b(nullptr);
  // In design mode SetRange leaves all of Max, Position and PageSize at their defaults.
  b.SetDesigning(true);
  b.SetRange(0, 10, 5, 2);
  EXPECT_EQ(b.Max(), 100);
  EXPECT_EQ(b.Position(), 0);
  EXPECT_EQ(b.PageSize(), 0);
}

TEST_F(ScrollBar, AutoHideShowsTheBarExactlyWhileThereIsAPage) {
  TProbe* b = Horz();
  b->SetAutoHide(true);
  EXPECT_FALSE(b->Visible());
  // With AutoHide the bar shows exactly while SetRange sets a page above 0.
  b->SetRange(0, 100, 0, 10);
  EXPECT_TRUE(b->Visible());
  b->SetRange(0, 100, 0, 20);
  EXPECT_TRUE(b->Visible());
  b->SetRange(0, 0, 0, 0);
  EXPECT_FALSE(b->Visible());
  b->SetAutoHide(false);
  b->SetRange(0, 100, 0, 10);
  // Once AutoHide is off, SetRange leaves visibility alone, so the bar hidden earlier stays
  // hidden.
  EXPECT_FALSE(b->Visible()) << "without AutoHide the bar leaves its visibility alone";
}

TEST_F(ScrollBar, AnAlignedBarMakesItsParentRealignFiftyMillisecondsAfterShowingOrHiding) {
  TBackdrop* back = nullptr;
  TProbe* b = Horz(&back);
  b->SetAlign(alBottom);
  b->SetAutoHide(true);
  // Pending layout from aligning and hiding is drained so the resize count starts clean.
  Headless().ProcessPending();
  int resizes = 0;
  b->OnResize = [&](TObject*) { ++resizes; };
  b->SetRange(0, 100, 0, 10);
  ASSERT_TRUE(b->Visible());
  Headless().ProcessPending();
  const int height = b->Height();
  const int shown = resizes;
  // Nothing happens during the first 49 ms; the realign falls due at 50.
  Headless().AdvanceTime(49);
  EXPECT_EQ(resizes, shown);
  Headless().AdvanceTime(1);
  EXPECT_GT(resizes, shown) << "the bar's height dips and comes back";
  EXPECT_EQ(b->Height(), height);
  // After the realign the bar sits at the bottom of the backdrop again, at its old height.
  EXPECT_EQ(b->Top(), back->ClientHeight() - height);
  const int once = resizes;
  Headless().AdvanceTime(500);
  EXPECT_EQ(resizes, once) << "a one-shot timer";
  // Without Align nothing is scheduled.
  b->SetAlign(alNone);
  // Hiding and showing again without Align must schedule no realign.
  b->SetRange(0, 0, 0, 0);
  b->SetRange(0, 100, 0, 10);
  const int plain = resizes;
  Headless().AdvanceTime(500);
  EXPECT_EQ(resizes, plain);
}

// A host that scrolls a list of rows and mirrors its state into its bar.
class TRowHost : public TYxSkinCustomControl {
 public:
  explicit TRowHost(TComponent* AOwner) : TYxSkinCustomControl(AOwner) {}
  // Attach resets the bar to 0..0 at position 0, binds it to the host and routes its OnChange into
  // ScrollTo, then mirrors the host's state with UpdateBar.
  void Attach(TYxSkinScrollBar* B, bool Suppress) {
    Bar = B;
    FSuppress = Suppress;
    Bar->SetMin(0);
    Bar->SetMax(0);
    Bar->SetPosition(0);
    Bar->SetBindingWinControl(this);
    Bar->OnChange = [this](TObject*) {
      ++BarChanges;
      // FInBar marks a ScrollTo that comes from the bar, so a suppressing host skips mirroring
      // back into it.
      FInBar = true;
      ScrollTo(Bar->Position());
      FInBar = false;
    };
    UpdateBar();
  }
  void SetRows(int Rows) {
    FRows = Rows;
    // The top is clamped before UpdateBar, so SetRange receives a position that fits and fires no
    // OnChange.
    FTop = std::clamp(FTop, 0, std::max(0, FRows - FVisible));
    UpdateBar();
  }
  // Shrinks the rows without fixing the top first (some hosts do).
  void DropRowsLazily(int Rows) {
    // The stale top goes to SetRange, which clamps it and raises OnChange, and that drives
    // ScrollTo.
    FRows = Rows;
    UpdateBar();
  }
  void ScrollTo(int Top) {
    // The top runs from 0 to Rows - Visible, e.g. 0..90 for 100 rows, matching the bar's last
    // position 99 - 10 + 1 = 90.
    FTop = std::clamp(Top, 0, std::max(0, FRows - FVisible));
    ++Moves;
    // A non-suppressing host feeds the position back; SetRange then sees a value that fits and
    // stays silent, so no loop arises.
    if (!(FSuppress && FInBar)) UpdateBar();
  }
  void UpdateBar() {
    ++Updates;
    // When every row fits, the range collapses to 0..0 with no page; otherwise Max is the last row
    // and the page is the visible rows.
    if (FRows <= FVisible)
      Bar->SetRange(0, 0, 0, 0);
    else
      Bar->SetRange(0, FRows - 1, FTop, FVisible);
    // The bar is enabled only while there is something to scroll.
    Bar->SetEnabled(FRows > FVisible);
  }
  int TopRow() const { return FTop; }
  TYxSkinScrollBar* Bar = nullptr;
  int BarChanges = 0, Moves = 0, Updates = 0;

 private:
  int FRows = 0, FVisible = 10, FTop = 0;
  bool FSuppress = false, FInBar = false;
};

TEST_F(ScrollBar, AHostMirrorsItsScrollStateWithoutFeedback) {
  // Both kinds of host must show the same counts, whether or not they mirror back from OnChange.
  for (bool suppress : {true, false}) {
    SCOPED_TRACE(suppress ? "host suppresses its update" : "host mirrors back from OnChange");
    TBackdrop* back = Backdrop(kBackColor);
    auto* host = Add<TRowHost>(back, TRect(10, 10, 210, 160));
    auto* bar = Add<TProbe>(host, TRect(190, 0, 200, 150));
    bar->SetKind(sbVertical);
    bar->SetCanFocused(true);
    host->Attach(bar, suppress);
    GetParentForm(back)->Show();
    Headless().ProcessPending();
    EXPECT_EQ(bar->BindingWinControl(), host);
    // The host starts with no rows, so UpdateBar has disabled the bar.
    EXPECT_FALSE(bar->Enabled());

    host->SetRows(100);
    EXPECT_TRUE(bar->Enabled());
    EXPECT_EQ(bar->Max(), 99);
    EXPECT_EQ(bar->PageSize(), 10);
    host->ScrollTo(30);
    host->ScrollTo(90);
    EXPECT_EQ(bar->Position(), 90);
    EXPECT_EQ(host->BarChanges, 0) << "the host's own scrolling comes back as no change";

    // The bar drives the host: each step moves the host once.
    bar->SetFocus();
    Headless().ProcessPending();
    host->Moves = 0;
    // Each Up key steps by the default SmallChange of 1, so 90 becomes 88 in two OnChange calls,
    // each moving the host once.
    Headless().KeyPress(VK_UP);
    Headless().KeyPress(VK_UP);
    EXPECT_EQ(host->TopRow(), 88);
    EXPECT_EQ(host->BarChanges, 2);
    EXPECT_EQ(host->Moves, 2);
    EXPECT_EQ(bar->Position(), 88);
    // The bar is 150 tall, so y 145 lies on the end arrow (141..150); one click steps 88 to 89.
    Down(bar, 5, 145);  // the bottom arrow
    Up(bar, 5, 145);
    EXPECT_EQ(host->TopRow(), 89);
    EXPECT_EQ(host->BarChanges, 3);

    // A clamped range comes back once, and the host follows.
    host->DropRowsLazily(50);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(host->TopRow(), 40);
    EXPECT_EQ(host->BarChanges, 4);
    // Everything fits: the bar rests at 0 and is disabled.
    host->SetRows(5);
    EXPECT_EQ(host->TopRow(), 0);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_EQ(host->BarChanges, 4) << "a host that clamps itself first gets nothing back";
    delete GetParentForm(back);
  }
}

TEST_F(ScrollBar, TheBindingControlIsForgottenWhenItGoes) {
  TYxSkinScrollBar b(nullptr);
  auto* host = new TRowHost(nullptr);
  b.SetBindingWinControl(host);
  EXPECT_EQ(b.BindingWinControl(), host);
  // Destroying the bound control resets the bar's binding to null.
  delete host;
  EXPECT_EQ(b.BindingWinControl(), nullptr);
}

// ================================================================ pixels

// What a bar of size W x H should show over the backdrop, built from the
// skin's pictures: the track, then the parts given (nullptr: not drawn).
std::unique_ptr<TBitmap32> Expected(TProbe* B, const char16_t* Thumb, const char16_t* End, const char16_t* Start) {
  // Starts from the backdrop colour, so areas the bar leaves unpainted match the backdrop.
  auto out = std::make_unique<TBitmap32>(B->Width(), B->Height());
  TBitmap32& e = *out;
  e.Clear(kBack32);
  const bool h = B->Kind() == sbHorizontal;
  // Each id given here must name a picture, since the result is used at once.
  auto pic = [](const char16_t* Id) { return TYxSkinResManagerObj()->GetImageByName(Id, true); };
  if (h) {
    TYxSkinImage* a = pic(u"YxSkinScrollbar_arrowleft_highlight");
    TYxSkinImage* c = pic(u"YxSkinScrollbar_horz_bkg");
    // The track is stretched to the bar's length minus both arrows, never shorter than the picture
    // itself, and drawn just after the start arrow; the arrow size is taken from the highlight
    // picture.
    std::unique_ptr<TYxSkinImage> t(ResizeHorzImg(c, std::max(B->Width() - 2 * a->Width(), c->Width()), 0));
    t->DrawTo(e, a->Width(), 0);
  } else {
    TYxSkinImage* a = pic(u"YxSkinScrollbar_arrowup_highlight");
    TYxSkinImage* d = pic(u"YxSkinScrollbar_bkg");
    std::unique_ptr<TYxSkinImage> t(ResizeVertImg(d, std::max(B->Height() - 2 * a->Height(), d->Height())));
    t->DrawTo(e, 0, a->Height());
  }
  const char16_t* ids[3] = {Thumb, End, Start};
  // Parts are drawn at their laid-out rectangles in Buttons index order, each stretched to fit; a
  // null id leaves that part undrawn.
  for (int i = 0; i < 3; ++i) {
    if (!ids[i]) continue;
    const TRect r = B->Buttons(i).R;
    std::unique_ptr<TYxSkinImage> f(h ? ResizeHorzImg(pic(ids[i]), r.Width(), 0)
                                      : ResizeVertImg(pic(ids[i]), r.Height()));
    f->DrawTo(e, r.Left, r.Top);
  }
  return out;
}

::testing::AssertionResult SamePixels(const TBitmap32& A, const TBitmap32& B, const TRect& R) {
  // Stops at the first differing pixel of R and reports its position and both values in hex.
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y))
        return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << Hex32(A.Pixel(x, y)) << " vs "
                                             << Hex32(B.Pixel(x, y));
  return ::testing::AssertionSuccess();
}

std::unique_ptr<TBitmap32> Painted(TProbe* B) {
  // Invalidate before Flush forces a full repaint, so the buffer reflects the current state even
  // if nothing else marked it dirty.
  B->Invalidate();
  B->Flush();
  const TBitmap32& buf = *B->Buffer();
  auto out = std::make_unique<TBitmap32>(B->Width(), B->Height());
  // The bar's area is copied out, so later repaints of the buffer cannot change what is compared.
  for (int y = 0; y < out->Height(); ++y)
    for (int x = 0; x < out->Width(); ++x) out->SetPixel(x, y, buf.Pixel(x, y));
  return out;
}

TEST_F(ScrollBar, PaintedLooksAgainstTheSkinPictures) {
  struct Case {
    const char* Name;
    TScrollBarKind Kind;
    // Set up the state on the shown bar.
    std::function<void(TProbe*)> Set;
    const char16_t *Thumb, *End, *Start;
  };
  const Case cases[] = {
      {"idle: thumb only", sbHorizontal, [](TProbe*) {}, u"YxSkinScrollbar_horzbar_normal", nullptr, nullptr},
      {"mouse in the bar", sbHorizontal, [](TProbe* b) { Move(b, 150, 5); }, u"YxSkinScrollbar_horzbar_normal",
       u"YxSkinScrollbar_arrowright_normal", u"YxSkinScrollbar_arrowleft_normal"},
      {"hot thumb", sbHorizontal, [](TProbe* b) { Move(b, 20, 5); }, u"YxSkinScrollbar_horzbar_highlight",
       u"YxSkinScrollbar_arrowright_normal", u"YxSkinScrollbar_arrowleft_normal"},
      {"hot end arrow", sbHorizontal, [](TProbe* b) { Move(b, 195, 5); }, u"YxSkinScrollbar_horzbar_normal",
       u"YxSkinScrollbar_arrowright_highlight", u"YxSkinScrollbar_arrowleft_normal"},
      {"pressed thumb", sbHorizontal, [](TProbe* b) { Down(b, 20, 5); }, u"YxSkinScrollbar_horzbar_down",
       u"YxSkinScrollbar_arrowright_normal", u"YxSkinScrollbar_arrowleft_normal"},
      {"pressed start arrow", sbHorizontal,
       [](TProbe* b) {
         b->SetPosition(50);
         Down(b, 4, 5);
       },
       u"YxSkinScrollbar_horzbar_normal", u"YxSkinScrollbar_arrowright_normal", u"YxSkinScrollbar_arrowleft_down"},
      {"focused", sbHorizontal,
       [](TProbe* b) {
         b->SetCanFocused(true);
         b->SetFocus();
         Headless().ProcessPending();
       },
       u"YxSkinScrollbar_horzbar_down", u"YxSkinScrollbar_arrowright_down", u"YxSkinScrollbar_arrowleft_down"},
      {"focused but not focusable", sbHorizontal,
       [](TProbe* b) {
         b->SetCanFocused(true);
         b->SetFocus();
         Headless().ProcessPending();
         b->SetCanFocused(false);
       },
       u"YxSkinScrollbar_horzbar_normal", nullptr, nullptr},
      {"disabled: no thumb", sbHorizontal, [](TProbe* b) { b->SetEnabled(false); }, nullptr, nullptr, nullptr},
      {"vertical idle", sbVertical, [](TProbe* b) { b->SetPosition(40); }, u"YxSkinScrollbar_bar_normal", nullptr,
       nullptr},
      {"vertical hot end arrow", sbVertical, [](TProbe* b) { Move(b, 5, 145); }, u"YxSkinScrollbar_bar_normal",
       u"YxSkinScrollbar_arrowdown_highlight", u"YxSkinScrollbar_arrowup_normal"},
      {"vertical pressed thumb, with a page", sbVertical,
       [](TProbe* b) {
         // The track is 132 pixels, the thumb 52 (52.8 rounded down, even); position 50 of a last
         // position 60 puts it 67 pixels in, at 76..128, so y 90 presses it.
         b->SetRange(0, 99, 50, 40);
         Down(b, 5, 90);
       },
       u"YxSkinScrollbar_bar_down", u"YxSkinScrollbar_arrowdown_normal", u"YxSkinScrollbar_arrowup_normal"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TProbe* b = k.Kind == sbHorizontal ? Horz() : Vert();
    k.Set(b);
    const auto got = Painted(b);
    const auto want = Expected(b, k.Thumb, k.End, k.Start);
    EXPECT_TRUE(SamePixels(*got, *want, TRect(0, 0, b->Width(), b->Height())));
    // Ends any press a case started before its form is deleted.
    Up(b, 5, 5);
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, ArrowsAndTrackShowTheirPicturesUnstretched) {
  // Independent of the stretching helpers: arrows are drawn at their own
  // size over the backdrop, and the middle of the track repeats the middle
  // column of the track picture.
  TProbe* b = Horz();
  Move(b, 150, 5);
  const auto painted = Painted(b);
  const TBitmap32& got = *painted;
  struct Arrow {
    const char16_t* Id;
    int X;
  };
  // Arrows are 9 x 10, at 0 and at 191 on the 200-pixel bar.
  const Arrow arrows[] = {{u"YxSkinScrollbar_arrowleft_normal", 0}, {u"YxSkinScrollbar_arrowright_normal", 191}};
  for (const Arrow& a : arrows) {
    TBitmap32 want(9, 10);
    // Each arrow is drawn over the backdrop colour, so transparent pixels in the picture are
    // compared against the grey.
    want.Clear(kBack32);
    Pic(a.Id)->DrawTo(want, 0, 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 9; ++x) EXPECT_EQ(Hex32(got.Pixel(a.X + x, y)), Hex32(want.Pixel(x, y))) << x << "," << y;
  }
  TYxSkinImage* track = Pic(u"YxSkinScrollbar_horz_bkg");
  TBitmap32 column(1, track->Height());
  column.Clear(kBack32);
  // Drawing the track picture shifted left by half its width leaves only its middle column in the
  // 1-pixel bitmap.
  track->DrawTo(column, -track->Width() / 2, 0);
  for (int x : {60, 100, 150})
    for (int y = 0; y < 10; ++y) EXPECT_EQ(Hex32(got.Pixel(x, y)), Hex32(column.Pixel(0, y))) << x << "," << y;
  // Over the thumb the track does not show.
  EXPECT_NE(Hex32(got.Pixel(19, 5)), Hex32(column.Pixel(0, 5)));
}

TEST_F(ScrollBar, MissingPicturesDrawLessButNeverFail) {
  struct Case {
    const char* Name;
    std::function<void(TProbe*)> Set;
    bool OnlyBackground;
    bool Thumb;
  };
  // The first three rows leave only the backdrop even on a horizontal bar; an empty thumb id
  // leaves the track without a thumb.
  const Case cases[] = {
      {"no hot left arrow", [](TProbe* b) { b->SetScrollbar_arrowleft_highlight(u"Missing"); }, true, false},
      {"no hot up arrow", [](TProbe* b) { b->SetScrollbar_arrowup_highlight(u"Missing"); }, true, false},
      {"no vertical track", [](TProbe* b) { b->SetScrollbar_bkg(u"Missing"); }, true, false},
      {"no thumb picture", [](TProbe* b) { b->SetScrollbar_horzbar_normal(u""); }, false, false},
      {"everything there", [](TProbe*) {}, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TProbe* b = Horz();
    k.Set(b);
    const auto got = Painted(b);
    TBitmap32 plain(b->Width(), b->Height());
    plain.Clear(kBack32);
    // SamePixels succeeds exactly when the bar drew nothing over the backdrop, which must match
    // OnlyBackground.
    EXPECT_EQ(SamePixels(*got, plain, TRect(0, 0, b->Width(), b->Height())), k.OnlyBackground);
    if (!k.OnlyBackground) {
      const auto want = Expected(b, k.Thumb ? u"YxSkinScrollbar_horzbar_normal" : nullptr, nullptr, nullptr);
      EXPECT_TRUE(SamePixels(*got, *want, TRect(0, 0, b->Width(), b->Height())));
    }
    delete GetParentForm(b);
  }
}

// ================================================================ form files

constexpr const char* kBarForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object Bar1: TYxSkinScrollBar
    Left = 10
    Top = 10
    Width = 10
    Height = 150
    Kind = sbVertical
    PageSize = 200
    Max = 1000
    Position = 700
    SmallChange = 20
    LargeChange = 100
    CanFocused = True
    Scrollbar_bar_normal = 'MyThumb'
  end
  object Bar2: TYxSkinScrollBar
    Left = 30
    Top = 10
    Width = 200
    Height = 10
    PageSize = 200
    Min = 100
    Max = 1000
    Position = 950
  end
end
)";

TEST_F(ScrollBar, AFormFileKeepsAPageThatArrivesBeforeItsRange) {
  // The class must be registered before the reader can create a TYxSkinScrollBar from its name in
  // the text.
  RegisterYxSkinScrollBarClasses();
  TForm* f = nullptr;
  Application()->CreateForm(f);
  ReadComponentFromText(kBarForm, f);
  auto* b1 = dynamic_cast<TYxSkinScrollBar*>(f->FindComponent(u"Bar1"));
  auto* b2 = dynamic_cast<TYxSkinScrollBar*>(f->FindComponent(u"Bar2"));
  ASSERT_TRUE(b1 && b2);
  EXPECT_EQ(b1->Kind(), sbVertical);
  // PageSize 200 comes before Max in the text, while Max is still 100; a page checked against that
  // range would be refused, yet it is kept.
  EXPECT_EQ(b1->PageSize(), 200);
  EXPECT_EQ(b1->Max(), 1000);
  EXPECT_EQ(b1->Position(), 700);
  EXPECT_EQ(b1->SmallChange(), 20);
  EXPECT_EQ(b1->LargeChange(), 100);
  EXPECT_TRUE(b1->CanFocused());
  EXPECT_TRUE(b1->TabStop());
  EXPECT_EQ(b1->Scrollbar_bar_normal(), u"MyThumb");
  EXPECT_EQ(b1->Scrollbar_bar_down(), u"YxSkinScrollbar_bar_down");
  EXPECT_EQ(b1->Width(), 10);
  EXPECT_EQ(b1->Height(), 150);
  // A stored position beyond the range is brought into it once the range
  // is complete.
  EXPECT_EQ(b2->PageSize(), 200);
  EXPECT_EQ(b2->Min(), 100);
  // Bar2's last position is 1000 - 200 + 1 = 801, so the stored 950 is clamped after loading.
  EXPECT_EQ(b2->Position(), 801);

  // Written, through the binary form and back, read into a new form.
  const std::string text = WriteComponentToText(f);
  for (const char* piece : {"object Bar1: TYxSkinScrollBar", "Kind = sbVertical", "PageSize = 200", "Max = 1000",
                            "Position = 700", "Scrollbar_bar_normal = 'MyThumb'", "CanFocused = True"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  EXPECT_EQ(text.find("Scrollbar_bar_down"), std::string::npos) << "defaults are not written";
  // Written in this order, a reread file again meets the page before its range.
  EXPECT_LT(text.find("PageSize = 200"), text.find("Max = 1000")) << "the page comes first in the file";
  // Text to binary and back must rebuild the same text, so the reread form is written out
  // identically below.
  const std::string again = FormBinaryToText(FormTextToBinary(text));
  delete f;
  TForm* g = nullptr;
  Application()->CreateForm(g);
  ReadComponentFromText(again, g);
  auto* c1 = dynamic_cast<TYxSkinScrollBar*>(g->FindComponent(u"Bar1"));
  auto* c2 = dynamic_cast<TYxSkinScrollBar*>(g->FindComponent(u"Bar2"));
  ASSERT_TRUE(c1 && c2);
  EXPECT_EQ(c1->PageSize(), 200);
  EXPECT_EQ(c1->Max(), 1000);
  EXPECT_EQ(c1->Position(), 700);
  EXPECT_EQ(c2->Position(), 801);
  EXPECT_EQ(WriteComponentToText(g), text);
}

TEST_F(ScrollBar, AFormFileWithANegativePageKeepsNoPage) {
  RegisterYxSkinScrollBarClasses();
  TForm* f = nullptr;
  Application()->CreateForm(f);
  ReadComponentFromText(R"(object Form1: TForm
  object Bar1: TYxSkinScrollBar
    PageSize = -4
    Position = 150
  end
end
)",
                        f);
  auto* b = dynamic_cast<TYxSkinScrollBar*>(f->FindComponent(u"Bar1"));
  ASSERT_NE(b, nullptr);
  // The negative page becomes 0, and the position 150 is held to the default Max 100.
  EXPECT_EQ(b->PageSize(), 0);
  EXPECT_EQ(b->Position(), 100);
}

// ================================================================ bad input

TEST_F(ScrollBar, BadInputGivesAClearResultAndNoCrash) {
  struct Case {
    const char* Name;
    int W, H, Min, Max, Pos, Page;
    int Position, PageSize;
  };
  const Case cases[] = {
      {"Min above Max", 200, 10, 100, 0, 50, 0, 100, 0},
      {"Min above Max with a page", 200, 10, 100, 0, 50, 10, 100, 10},
      {"negative page", 200, 10, 0, 100, 50, -10, 50, 0},
      {"zero size", 0, 0, 0, 100, 50, 10, 50, 10},
      {"negative size", -20, -5, 0, 100, 50, 0, 50, 0},
      {"whole integer range", 200, 10, INT_MIN, INT_MAX, 0, INT_MAX, 0, INT_MAX},
      {"huge page over a tiny range", 200, 10, 0, 1, 0, INT_MAX, 0, INT_MAX},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TProbe* b = Horz();
    b->SetRange(k.Min, k.Max, k.Pos, k.Page);
    // The size is set after the range, so the layout below meets both the odd range and the odd
    // size together.
    b->SetBounds(b->Left(), b->Top(), k.W, k.H);
    EXPECT_EQ(b->Position(), k.Position);
    EXPECT_EQ(b->PageSize(), k.PageSize);
    b->CalcRects();
    const TRect t = b->Thumb();
    const TRect track = b->TrackArea();
    // The thumb stays inside the track (or is empty).
    if (!t.IsEmpty()) {
      EXPECT_GE(t.Left, track.Left);
      EXPECT_LE(t.Right, track.Right);
    }
    // Painting, hit testing and CalcValue are run only to show they finish; their results are not
    // checked.
    Painted(b);
    for (int x : {-5, 0, 4, 50, 150, 195}) b->TestActive(x, 5);
    b->CalcValue(1000);
    b->CalcValue(-1000);
    delete GetParentForm(b);
  }
}

TEST_F(ScrollBar, StepsSaturateInsteadOfOverflowing) {
  TYxSkinScrollBar b(nullptr);
  // INT_MAX - 1 plus a SmallChange of INT_MAX would overflow an int; the step must end at Max
  // instead.
  b.SetRange(INT_MIN, INT_MAX, INT_MAX - 1, 0);
  b.SetSmallChange(INT_MAX);
  b.SetLargeChange(INT_MAX);
  auto* host = Backdrop(kBackColor);
  b.SetBounds(10, 10, 200, 10);
  // The stack bar is parented to the shown form so the mouse helpers can reach it.
  b.SetParent(host);
  GetParentForm(host)->Show();
  Headless().ProcessPending();
  // x 195 is on the end arrow, x 4 on the start arrow, each giving one step.
  Down(&b, 195, 5);
  Up(&b, 195, 5);
  EXPECT_EQ(b.Position(), INT_MAX);
  b.SetPosition(INT_MIN + 1);
  Down(&b, 4, 5);
  Up(&b, 4, 5);
  // From INT_MIN + 1 a step of INT_MAX down ends at Min, INT_MIN.
  EXPECT_EQ(b.Position(), INT_MIN);
  // Unparenting before b leaves scope takes it out of the backdrop's children before the stack
  // object is destroyed.
  b.SetParent(nullptr);
}

}  // namespace
}  // namespace yx
