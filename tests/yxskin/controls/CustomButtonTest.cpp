// The skinned push button's base: which frame shows in which state and how
// far the pressed look moves, latching and groups, dialog keys and
// accelerators, auto-repeat on the virtual clock, and the drop-down menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/TypInfo.h"
#include "platform/win/WinBackend.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxCustomButton.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::TBackdrop;

// Opens the state flags for look tests (what the pointer and keys set).
class TButtonProbe : public TYxSkinImageButton {
  YX_CLASS(TButtonProbe, TYxSkinImageButton)
 public:
  explicit TButtonProbe(TComponent* AOwner) : TYxSkinImageButton(AOwner) {}
  // Writes the three protected state fields directly so a test can set any mix of pointer-in, held
  // and latched without pointer or key events. The Invalidate makes the next Flush redraw the
  // buffer from these flags.
  void SetFlags(bool MouseIn, bool MouseDown, bool Down) {
    FMouseIn = MouseIn;
    FMouseDown = MouseDown;
    FDown = Down;
    Invalidate();
  }
  // Sets the drop-down arrow's hover and pressed flags the same direct way.
  // ArrowFrameFollowsPointerAndPress uses it to step the arrow through its normal, hot and pressed
  // looks.
  void MoveInArrow(bool In, bool Pressed) {
    FMouseInDropdownMenuRect = In;
    FPressedInDropdownMenuRect = Pressed;
    Invalidate();
  }
};

// A popup menu that records where it was asked to open instead of running
// a menu loop.
class TRecordingMenu : public TPopupMenu {
  YX_CLASS(TRecordingMenu, TPopupMenu)
 public:
  explicit TRecordingMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
  // One entry per Popup call, holding the point exactly as passed. Tests check how many times the
  // menu opened and where the first call opened it.
  std::vector<TPoint> Calls;
  // Optional hook run from inside Popup. It lets a test read the button's state while the menu
  // counts as open.
  std::function<void()> WhileOpen;
  // Records the point and runs the hook without calling the base Popup, so no menu loop runs and
  // the test carries on at once.
  void Popup(int X, int Y) override {
    Calls.push_back(TPoint(X, Y));
    if (WhileOpen) WhileOpen();
  }
};

// A focusable plain control (not a button).
class TPlainBox : public TCustomControl {
  YX_CLASS(TPlainBox, TCustomControl)
 public:
  // TabStop is set so the box can take the focus. The dialog tests use it as a focus target that
  // is not a button, so Enter and Escape must reach the default and cancel buttons.
  explicit TPlainBox(TComponent* AOwner) : TCustomControl(AOwner) { FTabStop = true; }
};

// The tests expect every pixel outside the face to read this value when Backdrop() is called with
// no colour.
constexpr TColor32 kBack = 0xFF404040;
// Frames of the test strip: normal, hot, pressed, disabled.
constexpr TColor32 kFrame[4] = {0xFFE03030, 0xFF30C040, 0xFF3050E0, 0xFFE0D020};
// Resource name under which SetUp registers the strip and TearDown deletes it, so Pictures can
// find the strip by name.
const TYxResID kStrip = u"TestButtonFaces";

class CustomButton : public test::SkinControlTest {
 protected:
  // The base SetUp runs first. The strip is 40x10 with four 10x10 frames side by side, and frame i
  // fills x from 10*i to 10*i+10. Frame indices therefore match kFrame indices.
  void SetUp() override {
    test::SkinControlTest::SetUp();
    TBitmap32 strip(40, 10);
    // For example, i = 2 fills the columns 20..29 with kFrame[2].
    for (int i = 0; i < 4; ++i) strip.FillRect(i * 10, 0, i * 10 + 10, 10, kFrame[i]);
    TYxSkinResManagerObj()->AddRes(&strip, kStrip, u"");
  }
  // The resource is deleted before the base teardown, so each test registers its own strip.
  void TearDown() override {
    TYxSkinResManagerObj()->Delete(kStrip);
    test::SkinControlTest::TearDown();
  }
  // A probe with the test strip (unscaled frames) on a backdrop.
  TButtonProbe* Probe(TBackdrop* Back, TRect R = TRect(10, 10, 50, 30)) {
    // With the default R the probe's client area is 40x20, twice as wide as one frame. Pixels
    // right of and below the face therefore show the backdrop.
    auto* b = Add<TButtonProbe>(Back, R);
    TPngPictures* p = b->Pictures();
    // Count 4 splits the 40-pixel strip into 10-pixel frames, and Normal, Hot, Pressed and Disable
    // then name frames 0..3.
    p->SetImage(kStrip);
    p->SetCount(4);
    p->SetNormal(0);
    p->SetHot(1);
    p->SetPressed(2);
    p->SetDisable(3);
    // Needed for any face to draw: ALookImageComesOnlyFromAnActiveStrip shows that an inactive
    // strip yields no look image.
    p->SetActive(true);
    return b;
  }
  // A shown form with buttons, and where a control's point is on screen.
  static TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }
};

// Bounds of the pixels darker than the background (caption ink).
TRect InkBounds(const TBitmap32& B, TColor32 Ignore) {
  // Starts inverted so the first matching pixel sets all four edges. If nothing matches, Left
  // stays above Right, which callers check with ASSERT_LT before comparing. Right and Bottom are
  // exclusive (x + 1, y + 1).
  TRect ink(1000, 1000, -1, -1);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const TColor32 c = B.Pixel(x, y);
      // A pixel counts as ink when it is not Ignore and both of its two lowest bytes are below
      // 0x80.
      if (c != Ignore && (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
    }
  return ink;
}

// ---------------------------------------------------------------- construction

TEST_F(CustomButton, Defaults) {
  TYxSkinImageButton b(nullptr);
  // The style set must match exactly, so an added or dropped flag fails here.
  EXPECT_EQ(b.ControlStyle, (TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector}));
  EXPECT_EQ(b.Width(), 75);
  EXPECT_EQ(b.Height(), 25);
  EXPECT_TRUE(b.TabStop());
  EXPECT_TRUE(b.AutoInvalidate());
  EXPECT_TRUE(b.Transparent());
  EXPECT_FALSE(b.Pictures()->GetActive());
  EXPECT_TRUE(b.Pictures()->GetImage().empty());
  EXPECT_EQ(b.DropdownMenuPictures()->GetImage(), u"YxSkinDropdownMenu");
  EXPECT_EQ(b.DropdownMenuPictures()->GetCount(), 4);
  // This offset places the drop-down menu: PressWithoutOnClickOpensTheMenuBelowTheButton expects
  // the menu at Left - 4 and Top + Height - 4.
  EXPECT_EQ(b.DropdownMenuOffset()->X(), -4);
  EXPECT_EQ(b.DropdownMenuOffset()->Y(), -4);
  EXPECT_EQ(b.PressedOffset(), 1);
  EXPECT_TRUE(b.CanFocused());
  EXPECT_FALSE(b.CaptionVisible());
  EXPECT_EQ(b.ModalResult(), mrNone);
  // A 300 ms delay and then a 10 ms interval: AutoRepeatStartsAfter300MsThenEvery10Ms expects the
  // first repeat at 310 ms.
  EXPECT_EQ(b.RepeatTimer()->Interval(), 10u);
  EXPECT_EQ(b.RepeatDelayTimer()->Interval(), 300u);
  EXPECT_FALSE(b.RepeatTimer()->Enabled());
  EXPECT_FALSE(b.RepeatDelayTimer()->Enabled());
  EXPECT_TRUE(b.DropdownMenuRect().IsEmpty());
}

// Reads each property's stored default through the class's type info. Booleans are stored as 0 or
// 1, and Down is published without a default.
TEST_F(CustomButton, PublishedDefaults) {
  struct Case {
    const char* Name;
    bool HasDefault;
    int64_t Default;
  };
  const Case cases[] = {
      {"AllowAllUp", true, 0}, {"GroupIndex", true, 0}, {"PressedOffset", true, 1}, {"CanFocused", true, 1},
      {"ModalResult", true, 0}, {"Down", false, 0},     {"TabStop", true, 1},
  };
  for (const Case& k : cases) {
    // A missing property stops only this iteration's checks via ASSERT_NE. The name is streamed so
    // the failing entry is shown.
    const TPropInfo* p = GetPropInfo(TYxSkinImageButton::StaticClass(), k.Name);
    ASSERT_NE(p, nullptr) << k.Name;
    EXPECT_EQ(p->HasDefault, k.HasDefault) << k.Name;
    if (k.HasDefault) {
      EXPECT_EQ(p->DefaultOrd, k.Default) << k.Name;
    }
  }
  // For these object-valued properties only their presence as published properties is checked, not
  // a default.
  for (const char* sub : {"Pictures", "Layers", "DropdownMenuOffset", "HotFont", "ImageOffset"})
    EXPECT_NE(GetPropInfo(TYxSkinImageButton::StaticClass(), sub), nullptr) << sub;
}

// Flush leaves the buffer valid. Setting a coordinate to its present value keeps it valid, while a
// real change invalidates the owning button.
TEST_F(CustomButton, ItemOffsetCopiesAndRepaintsItsOwnerOnChange) {
  TBackdrop* back = Backdrop();
  TButtonProbe* b = Probe(back);
  b->Flush();
  ASSERT_TRUE(b->BufferValid());
  b->ImageOffset()->SetX(0);
  EXPECT_TRUE(b->BufferValid()) << "an equal value changes nothing";
  b->ImageOffset()->SetY(3);
  EXPECT_FALSE(b->BufferValid());
  TYxBtnItemOffset other;
  other.SetX(7);
  other.SetY(-2);
  // The setter takes another offset object and copies its values into the button's own object.
  b->SetCaptionOffset(&other);
  EXPECT_EQ(b->CaptionOffset()->X(), 7);
  EXPECT_EQ(b->CaptionOffset()->Y(), -2);
  // The button keeps its own object, so changing or destroying `other` later does not touch the
  // caption offset.
  EXPECT_NE(b->CaptionOffset(), &other);
}

// ---------------------------------------------------------------- look

TEST_F(CustomButton, LookSelectionHotBeforeDisabledBeforePressed) {
  // Frame is the kFrame index expected at the face centre. Shift is the expected horizontal move
  // of the face in pixels, which is PressedOffset (1) when pressed.
  struct Case {
    bool MouseIn, MouseDown, Down, Enabled;
    int Frame;
    int Shift;
  };
  // Per these rows, a latched Down with the pointer in shows pressed. MouseIn with MouseDown but
  // no Down shows hot. Disabled wins over pressed, but hot wins over disabled.
  const Case cases[] = {
      {false, false, false, true, 0, 0},  // normal
      {true, false, false, true, 1, 0},   // hot
      {true, false, false, false, 1, 0},  // hot even while disabled
      {false, false, false, false, 3, 0}, // disabled
      {false, true, false, false, 3, 0},  // disabled before pressed
      {false, true, false, true, 2, 1},   // held
      {false, false, true, true, 2, 1},   // latched
      {true, false, true, true, 2, 1},    // latched under the pointer: pressed, not hot
      {true, true, false, true, 1, 0},    // held with the pointer in but not latched: hot
  };
  TBackdrop* back = Backdrop();
  TButtonProbe* b = Probe(back);
  // One probe is reused: SetEnabled, then SetFlags (which invalidates), then Flush redraws the
  // buffer for each row.
  for (const Case& k : cases) {
    b->SetEnabled(k.Enabled);
    b->SetFlags(k.MouseIn, k.MouseDown, k.Down);
    b->Flush();
    const TBitmap32& buf = *b->Buffer();
    SCOPED_TRACE(testing::Message() << k.MouseIn << k.MouseDown << k.Down << k.Enabled);
    // (5,5) lies inside the face whether or not it is shifted.
    EXPECT_EQ(buf.Pixel(5, 5), kFrame[k.Frame]) << Hex32(buf.Pixel(5, 5));
    // The face moves right by PressedOffset when pressed, never down.
    EXPECT_EQ(buf.Pixel(k.Shift, 0), kFrame[k.Frame]);
    if (k.Shift) {
      EXPECT_EQ(buf.Pixel(0, 5), kBack);
    }
    // The face's bottom-right pixel is at (9 + Shift, 9). For example, when pressed it is at (10,
    // 9).
    EXPECT_EQ(buf.Pixel(9 + k.Shift, 9), kFrame[k.Frame]);
    // One column past the face is always the backdrop.
    EXPECT_EQ(buf.Pixel(10 + k.Shift, 5), kBack);
    // Row 10 is the backdrop in every row of the table, so the face never moves down.
    EXPECT_EQ(buf.Pixel(5, 10), kBack);
  }
}

// With no face drawn, only the caption moves. PressedOffset 4 makes the move large enough to
// measure.
TEST_F(CustomButton, InactiveStripDrawsNoFaceButStillShiftsTheCaption) {
  TBackdrop* back = Backdrop(clWhite);
  TButtonProbe* b = Probe(back, TRect(10, 10, 90, 40));
  b->Pictures()->SetActive(false);
  b->SetCaption(u"Go");
  b->SetCaptionVisible(true);
  b->SetPressedOffset(4);
  b->SetFlags(false, false, false);
  b->Flush();
  EXPECT_EQ(b->Buffer()->Pixel(5, 5), clWhite32) << "no face";
  // Ignore is 0 here, so the colour test alone picks the caption pixels out of the white backdrop.
  const TRect normal = InkBounds(*b->Buffer(), 0);
  ASSERT_LT(normal.Left, normal.Right);
  b->SetFlags(false, true, false);
  b->Flush();
  const TRect pressed = InkBounds(*b->Buffer(), 0);
  // The caption area's left edge moves by PressedOffset + 1 and its bottom
  // by PressedOffset: a centred caption moves by half of each.
  EXPECT_NEAR(pressed.Left - normal.Left, 2.5, 0.6);
  EXPECT_NEAR(pressed.Top - normal.Top, 2, 1);
  // The caption is moved, not rescaled, so its ink width is unchanged.
  EXPECT_EQ(pressed.Width(), normal.Width());
}

TEST_F(CustomButton, WithNoPressedOffsetThePressedCaptionAreaStillGrowsOnePixelRight) {
  // The caption area's left edge moves by PressedOffset + 1: with offset 0 a
  // centred caption moves by half a pixel, which shows as one pixel at one
  // of two widths that differ by one.
  TBackdrop* back = Backdrop(clWhite);
  int moved = 0;
  // A probe is built for each width at the same place. Its left shift is 0 or 1, and the two
  // shifts are summed.
  for (int w : {80, 81}) {
    TButtonProbe* b = Probe(back, TRect(10, 10, 10 + w, 40));
    b->Pictures()->SetActive(false);
    b->SetCaption(u"Go");
    b->SetCaptionVisible(true);
    b->SetPressedOffset(0);
    b->SetFlags(false, false, false);
    b->Flush();
    const TRect normal = InkBounds(*b->Buffer(), 0);
    ASSERT_LT(normal.Left, normal.Right);
    b->SetFlags(false, true, false);
    b->Flush();
    const TRect pressed = InkBounds(*b->Buffer(), 0);
    // With offset 0 the caption area's bottom does not change, so the ink's top stays put.
    EXPECT_EQ(pressed.Top, normal.Top) << "no offset: nothing moves down";
    EXPECT_GE(pressed.Left - normal.Left, 0);
    moved += pressed.Left - normal.Left;
    // The probe is removed before the next width, so two probes do not stack at the same rect on
    // the backdrop.
    delete b;
  }
  // Half a pixel rounds one way at one width and the other way at the other, so exactly one of the
  // two widths shows the move.
  EXPECT_EQ(moved, 1);
}

// ChooseLookFrame is the bare precedence rule without a control: Hot beats everything, then not
// Enabled gives lfDisable, then Pressed.
TEST(LookFrame, HotWinsThenDisabledThenPressed) {
  struct Case {
    bool Hot, Enabled, Pressed;
    TYxLookFrame Want;
  };
  const Case cases[] = {
      {false, true, false, lfNormal},  {true, true, false, lfHot},     {true, false, true, lfHot},
      {false, false, false, lfDisable}, {false, false, true, lfDisable}, {false, true, true, lfPressed},
      {true, true, true, lfHot},
  };
  for (const Case& k : cases)
    EXPECT_EQ(ChooseLookFrame(k.Hot, k.Enabled, k.Pressed), k.Want) << k.Hot << k.Enabled << k.Pressed;
}

// GetLookImage maps a look to the frame index set for it and copies that frame out of the named
// strip. It fails while the pictures are inactive.
TEST_F(CustomButton, ALookImageComesOnlyFromAnActiveStrip) {
  TPngPictures p;
  p.SetImage(kStrip);
  p.SetCount(4);
  p.SetNormal(0);
  p.SetHot(1);
  p.SetPressed(2);
  p.SetDisable(3);
  TYxSkinImage img;
  // The strip is set up but not active yet, so no image comes back.
  EXPECT_FALSE(p.GetLookImage(lfHot, &img));
  p.SetActive(true);
  const TYxLookFrame looks[] = {lfNormal, lfHot, lfPressed, lfDisable};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.GetLookImage(looks[i], &img));
    EXPECT_EQ(img.Pixel(5, 5), kFrame[i]) << i;
  }
  p.SetDisable(7);  // a frame the strip does not have
  // Index 7 is past Count 4, so the lookup fails instead of reading another frame.
  EXPECT_FALSE(p.GetLookImage(lfDisable, &img));
}

// Uses no face, so the darkest pixel in the buffer is the caption's ink.
TEST_F(CustomButton, CaptionUsesHotFontAndGreysWhenDisabled) {
  TBackdrop* back = Backdrop(clWhite);
  TButtonProbe* b = Probe(back, TRect(10, 10, 90, 40));
  b->Pictures()->SetActive(false);
  b->SetCaption(u"MMMM");
  b->SetCaptionVisible(true);
  b->Font()->SetColor(TColor(0x000000));
  b->HotFont()->SetColor(TColor(0x0000C0));  // red
  // Returns the pixel with the smallest sum of its three low bytes. A buffer with nothing darker
  // than all-0xFF returns 0xFFFFFFFF. The strict < keeps the first darkest pixel in scan order.
  auto inkColour = [&] {
    const TBitmap32& buf = *b->Buffer();
    TColor32 darkest = 0xFFFFFFFF;
    int best = 3 * 255;
    for (int y = 0; y < buf.Height(); ++y)
      for (int x = 0; x < buf.Width(); ++x) {
        const TColor32 c = buf.Pixel(x, y);
        const int sum = int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF);
        if (sum < best) best = sum, darkest = c;
      }
    return darkest;
  };
  b->Flush();
  EXPECT_TRUE(Near(inkColour(), 0xFF000000, 40)) << Hex32(inkColour());
  // Pointer in and not latched gives the hot look, so the caption is drawn with HotFont's colour
  // instead of Font's.
  b->SetFlags(true, false, false);
  b->Flush();
  EXPECT_TRUE(Near(inkColour(), 0xFFC00000, 40)) << Hex32(inkColour());
  b->SetFlags(false, false, false);
  // Disabled ink is checked against one fixed grey with a tighter tolerance, whatever Font's
  // colour is.
  b->SetEnabled(false);
  b->Flush();
  EXPECT_TRUE(Near(inkColour(), 0xFFB2B2B2, 12)) << Hex32(inkColour());
}

// The client area is 80x60. Ink whose top and bottom sum to about 60 has its middle near row 30,
// so the two lines are centred together.
TEST_F(CustomButton, WordWrapCentresTheLinesAsABlock) {
  TBackdrop* back = Backdrop(clWhite);
  TButtonProbe* b = Probe(back, TRect(10, 10, 90, 70));
  b->Pictures()->SetActive(false);
  b->SetCaption(u"Ab\nCd");
  b->SetCaptionVisible(true);
  b->Font()->SetColor(TColor(0));
  b->SetWordWrap(true);
  b->Flush();
  const TRect ink = InkBounds(*b->Buffer(), 0);
  ASSERT_LT(ink.Top, ink.Bottom);
  EXPECT_GT(ink.Height(), 16) << "two lines";
  // For example, ink from row 12 to row 48 sums to 60.
  EXPECT_NEAR(ink.Top + ink.Bottom, 60, 6);
  // Without wrapping the line break is not honoured as a second line.
  b->SetWordWrap(false);
  // An explicit Invalidate ensures the next Flush repaints after the wrap change.
  b->Invalidate();
  b->Flush();
  EXPECT_LT(InkBounds(*b->Buffer(), 0).Height(), 14);
}

// The face is turned off, so only the layer strip can draw. The layer sits at offset (20, 5)
// inside the 60x30 client area.
TEST_F(CustomButton, LayersFollowTheFaceLookAtTheirOffset) {
  TBackdrop* back = Backdrop();
  TButtonProbe* b = Probe(back, TRect(10, 10, 70, 40));
  b->Pictures()->SetActive(false);
  TPngPictures* l = b->Layers();
  l->SetImage(kStrip);
  l->SetCount(4);
  l->SetNormal(0);
  l->SetHot(1);
  l->SetPressed(2);
  l->SetDisable(3);
  l->SetActive(true);
  TYxBtnItemOffset at;
  at.SetX(20);
  at.SetY(5);
  b->SetLayersOffset(&at);
  b->Flush();
  // LayerMode is still off, so the layer's area shows the backdrop.
  EXPECT_EQ(b->Buffer()->Pixel(25, 10), kBack) << "no overlay without LayerMode";
  b->SetLayerMode(true);
  struct Case {
    bool MouseIn, MouseDown;
    int Frame, Shift;
  };
  for (const Case& k : {Case{false, false, 0, 0}, Case{true, false, 1, 0}, Case{false, true, 2, 1}}) {
    b->SetFlags(k.MouseIn, k.MouseDown, false);
    b->Flush();
    // Unlike the face, the layer moves both right and down by the pressed shift. For example, when
    // pressed its top-left is at (21, 6).
    EXPECT_EQ(b->Buffer()->Pixel(20 + k.Shift, 5 + k.Shift), kFrame[k.Frame]) << k.Frame;
    // (29, 14) is the layer frame's last pixel, 9 past its top-left corner in each direction.
    EXPECT_EQ(b->Buffer()->Pixel(29 + k.Shift, 14 + k.Shift), kFrame[k.Frame]) << k.Frame;
    if (k.Shift) {
      EXPECT_EQ(b->Buffer()->Pixel(20, 5), kBack);
    }
  }
}

// Streach draws the 10x10 frame over the whole 40x20 client area, so both far corners show frame
// 0.
TEST_F(CustomButton, StreachCoversTheClientArea) {
  TBackdrop* back = Backdrop();
  TButtonProbe* b = Probe(back, TRect(10, 10, 50, 30));
  b->SetStreach(true);
  b->Flush();
  EXPECT_EQ(b->Buffer()->Pixel(0, 0), kFrame[0]);
  EXPECT_EQ(b->Buffer()->Pixel(39, 19), kFrame[0]);
}

// ---------------------------------------------------------------- pointer, latching and groups

TEST_F(CustomButton, PointerEnterPressReleaseAndLeave) {
  // Each Headless pointer call delivers its event at once, so state can be checked between the
  // calls.
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  TButtonProbe* b = Probe(back);
  int clicks = 0, enters = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  b->OnMouseEnter = [&](TObject*) { ++enters; };
  f->Show();
  Headless().ProcessPending();
  Headless().MouseMove(At(b, 5, 5).X, At(b, 5, 5).Y);
  EXPECT_TRUE(b->MouseIn());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(b->Buffer()->Pixel(5, 5), kFrame[1]);
  Headless().MouseDown(TPointerButton::Left, At(b, 5, 5).X, At(b, 5, 5).Y);
  EXPECT_TRUE(b->Down()) << "group 0 latches while held";
  EXPECT_TRUE(b->MouseDown());
  // (6, 5) is read because the pressed face is shifted right by one.
  EXPECT_EQ(b->Buffer()->Pixel(6, 5), kFrame[2]);
  EXPECT_EQ(clicks, 0);
  Headless().MouseUp(TPointerButton::Left, At(b, 5, 5).X, At(b, 5, 5).Y);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->Buffer()->Pixel(5, 5), kFrame[1]);
  Headless().MouseMove(At(b, 200, 200).X, At(b, 200, 200).Y);
  EXPECT_FALSE(b->MouseIn());
  EXPECT_EQ(b->Buffer()->Pixel(5, 5), kFrame[0]);
}

// Pointer moving out while held, then release outside: no click, and both the latch and the held
// flag are cleared.
TEST_F(CustomButton, ReleasingOutsideDoesNotClickAndClearsDown) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  TButtonProbe* b = Probe(back);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Headless().ProcessPending();
  const TPoint in = At(b, 5, 5), out = At(b, 150, 100);
  // The four events are fed as one batch between BeginBatch and EndBatch and only then delivered.
  Headless().BeginBatch();
  FeedMouseMove(in);
  FeedMouseButton(TPointerButton::Left, true, in);
  FeedMouseMove(out);
  FeedMouseButton(TPointerButton::Left, false, out);
  Headless().EndBatch();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->MouseDown());
}

// With IgnoreMouse a full click leaves the button untouched: no hover, no latch, no focus and no
// OnClick.
TEST_F(CustomButton, IgnoreMouseKeepsEveryStateAndNeverClicks) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  TButtonProbe* b = Probe(back);
  b->SetIgnoreMouse(true);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Headless().ProcessPending();
  Headless().Click(At(b, 5, 5).X, At(b, 5, 5).Y);
  EXPECT_FALSE(b->MouseIn());
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->Focused());
  EXPECT_EQ(clicks, 0);
}

// Buttons 0 and 1 share group 1 and button 2 is alone in group 2. Each case builds a new form and
// deletes it, so no latch carries over.
TEST_F(CustomButton, GroupsLatchAndReleaseEachOther) {
  struct Case {
    bool AllowAllUp;
    // Which button is clicked, in order (0, 1; 2 is in another group).
    std::vector<int> ClickOrder;
    std::vector<bool> DownAfter;
    int Clicks;
  };
  const Case cases[] = {
      {false, {0}, {true, false, false}, 1},
      {false, {0, 1}, {false, true, false}, 2},
      {false, {0, 0}, {true, false, false}, 2},  // a latched button stays down
      {true, {0}, {true, false, false}, 1},
      {true, {0, 0}, {false, false, false}, 2},  // a second click releases it
      {false, {2, 0}, {true, false, true}, 2},   // another group is left alone
  };
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    TCustomForm* f = GetParentForm(back);
    std::vector<TButtonProbe*> b;
    for (int i = 0; i < 3; ++i) {
      b.push_back(Probe(back, TRect(10 + i * 50, 10, 50 + i * 50, 30)));
      // The rects are 40 wide at a 50-pixel step, so each click lands inside only one button.
      b[i]->SetGroupIndex(i < 2 ? 1 : 2);
      b[i]->SetAllowAllUp(k.AllowAllUp);
    }
    int clicks = 0;
    for (TButtonProbe* x : b) x->OnClick = [&](TObject*) { ++clicks; };
    f->Show();
    Headless().ProcessPending();
    for (int i : k.ClickOrder) Headless().Click(At(b[i], 5, 5).X, At(b[i], 5, 5).Y);
    SCOPED_TRACE(testing::Message() << "AllowAllUp " << k.AllowAllUp << " clicks " << k.ClickOrder.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i]->Down(), k.DownAfter[i]) << i;
    EXPECT_EQ(clicks, k.Clicks);
    // Deleting the form removes its backdrop and buttons before the next case.
    delete f;
  }
}

// a and b keep the default group 0 and c is in group 3. Latching b releases a, its sibling in the
// same parent and group, but not c.
TEST_F(CustomButton, TurnSiblingsOffWorksForGroupZeroToo) {
  TBackdrop* back = Backdrop();
  TButtonProbe* a = Probe(back, TRect(0, 0, 20, 20));
  TButtonProbe* b = Probe(back, TRect(30, 0, 50, 20));
  TButtonProbe* c = Probe(back, TRect(60, 0, 80, 20));
  c->SetGroupIndex(3);
  a->SetDown(true);
  c->SetDown(true);
  // The last of the three latches, so b is the one left down in group 0.
  b->SetDown(true);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(c->Down());
  // A button elsewhere (another parent) is not a sibling.
  TBackdrop* other = Backdrop();
  TButtonProbe* d = Probe(other);
  // d has another parent, so latching it leaves b as it was.
  d->SetDown(true);
  EXPECT_TRUE(b->Down());
}

// ---------------------------------------------------------------- keyboard and dialogs

TEST_F(CustomButton, SpaceLatchesUntilReleasedThenClicksOnce) {
  // Space needs the focus. KeyDown only latches, and the click comes on KeyUp.
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  TButtonProbe* b = Probe(back);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Headless().ProcessPending();
  // The form was shown and pending messages processed first, so SetFocus can take effect.
  b->SetFocus();
  ASSERT_TRUE(b->Focused());
  Headless().KeyDown(VK_SPACE);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(clicks, 0);
  Headless().KeyUp(VK_SPACE);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(clicks, 1);
  // Without CanFocused Space does nothing.
  b->SetCanFocused(false);
  // With CanFocused off, both the latch and the click from Space are skipped.
  Headless().KeyDown(VK_SPACE);
  EXPECT_FALSE(b->Down());
  Headless().KeyUp(VK_SPACE);
  EXPECT_EQ(clicks, 1);
}

// Each case runs a real modal loop on a dialog with a default OK, a cancel button and a plain box.
// The idle hook feeds one key press and release into that loop, and ShowModal's return shows who
// answered.
TEST_F(CustomButton, DefaultAndCancelCloseAModalForm) {
  struct Case {
    int Focus;  // 0 the OK button, 1 the cancel button, 2 a plain box
    int Key;
    TModalResult Expected;
    int OkClicks, CancelClicks;
  };
  const Case cases[] = {
      {2, VK_RETURN, mrOk, 1, 0},      // Enter goes to the default button
      {2, VK_ESCAPE, mrCancel, 0, 1},  // Escape to the cancel button
      {0, VK_RETURN, mrOk, 1, 0},      // once, not again from the key itself
      {1, VK_RETURN, mrCancel, 0, 1},  // a focused button answers Enter itself
      {0, VK_ESCAPE, mrCancel, 0, 1},
  };
  // A main form is shown before any dialog is shown modally.
  TForm* main = MakeForm();
  main->Show();
  for (const Case& k : cases) {
    TForm* dlg = MakeForm(240, 100);
    auto* ok = Add<TYxSkinButton>(dlg, TRect(10, 10, 85, 37));
    ok->SetCaption(u"OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = Add<TYxSkinButton>(dlg, TRect(90, 10, 165, 37));
    cancel->SetCaption(u"Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* box = Add<TPlainBox>(dlg, TRect(170, 10, 230, 37));
    TWinControl* focus[] = {ok, cancel, box};
    dlg->SetActiveControl(focus[k.Focus]);
    int okClicks = 0, cancelClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    bool fed = false;
    // The hook feeds the key pair on its first call only and returns true only on that call.
    Headless().OnIdle = [&] {
      if (fed) return false;
      fed = true;
      FeedKey(k.Key, true);
      FeedKey(k.Key, false);
      return true;
    };
    SCOPED_TRACE(testing::Message() << "focus " << k.Focus << " key " << k.Key);
    EXPECT_EQ(dlg->ShowModal(), k.Expected);
    // Cleared before the loop iteration ends, so the hook never runs with its captured locals out
    // of scope.
    Headless().OnIdle = nullptr;
    EXPECT_EQ(okClicks, k.OkClicks);
    EXPECT_EQ(cancelClicks, k.CancelClicks);
    delete dlg;
  }
}

// A click inside the modal loop ends it with the button's ModalResult. The same click on a form
// shown normally leaves the form's ModalResult at mrNone.
TEST_F(CustomButton, ClickGivesAModalFormTheButtonsResult) {
  TForm* main = MakeForm();
  main->Show();
  TForm* dlg = MakeForm(200, 100);
  auto* yes = Add<TYxSkinButton>(dlg, TRect(10, 10, 85, 37));
  yes->SetModalResult(mrYes);
  bool fed = false;
  Headless().OnIdle = [&] {
    if (fed) return false;
    fed = true;
    const TPoint p = At(yes, 10, 10);
    FeedMouseMove(p);
    FeedMouseButton(TPointerButton::Left, true, p);
    FeedMouseButton(TPointerButton::Left, false, p);
    return true;
  };
  EXPECT_EQ(dlg->ShowModal(), mrYes);
  Headless().OnIdle = nullptr;
  // Not shown modally: the form keeps its result.
  TForm* plain = MakeForm(200, 100);
  auto* no = Add<TYxSkinButton>(plain, TRect(10, 10, 85, 37));
  no->SetModalResult(mrNo);
  plain->Show();
  Headless().ProcessPending();
  // Click() is called directly, without pointer events.
  no->Click();
  EXPECT_EQ(plain->ModalResult(), mrNone);
  delete dlg;
}

// ActiveDefault tells which button answers Enter. The default button does, unless another button
// holds the focus, and it takes Enter back once the focus leaves that button.
TEST_F(CustomButton, SettingDefaultReevaluatesWhoAnswersEnter) {
  TForm* f = MakeForm(300, 100);
  auto* a = Add<TYxSkinButton>(f, TRect(10, 10, 85, 37));
  auto* b = Add<TYxSkinButton>(f, TRect(90, 10, 165, 37));
  auto* box = Add<TPlainBox>(f, TRect(170, 10, 230, 37));
  f->Show();
  Headless().ProcessPending();
  box->SetFocus();
  EXPECT_FALSE(a->ActiveDefault());
  a->SetDefault(true);
  EXPECT_TRUE(a->ActiveDefault());
  EXPECT_FALSE(b->ActiveDefault());
  b->SetFocus();
  EXPECT_FALSE(a->ActiveDefault()) << "a focused button takes Enter";
  EXPECT_TRUE(b->ActiveDefault());
  box->SetFocus();
  EXPECT_TRUE(a->ActiveDefault());
  EXPECT_FALSE(b->ActiveDefault());
}

// "&Open" makes O the accelerator in either case. Without CycleDownClick a second press 100 ms or
// less after the first is answered but not clicked, and 101 ms gives a second click. With
// CycleDownClick the guard is not applied.
TEST_F(CustomButton, AcceleratorClicksWithAHundredMillisecondGuard) {
  struct Case {
    bool Cycle;
    uint64_t Gap;
    int Clicks;
  };
  const Case cases[] = {{false, 0, 1}, {false, 50, 1}, {false, 100, 1}, {false, 101, 2}, {true, 0, 2}, {true, 50, 2}};
  for (const Case& k : cases) {
    TForm* f = MakeForm(200, 100);
    auto* b = Add<TYxSkinButton>(f, TRect(10, 10, 85, 37));
    b->SetCaption(u"&Open");
    b->SetCycleDownClick(k.Cycle);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    f->Show();
    Headless().ProcessPending();
    // The first accelerator comes 1000 ms into the virtual clock, and the second follows after the
    // case's Gap.
    Headless().AdvanceTime(1000);
    EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u'o', 0), 1);
    Headless().AdvanceTime(k.Gap);
    // Perform returns 1 when the button takes the character, whether or not it clicks.
    EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u'O', 0), 1) << "answered even when blocked";
    EXPECT_EQ(clicks, k.Clicks) << k.Cycle << " " << k.Gap;
    EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u'x', 0), 0) << "not the accelerator";
    EXPECT_EQ(clicks, k.Clicks);
    delete f;
  }
}

// A disabled button and one with CanFocused off both leave the accelerator unanswered: Perform
// returns 0 and no click happens.
TEST_F(CustomButton, AcceleratorNeedsAButtonThatCanTakeTheFocus) {
  TForm* f = MakeForm(200, 100);
  auto* b = Add<TYxSkinButton>(f, TRect(10, 10, 85, 37));
  b->SetCaption(u"&Save");
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Headless().ProcessPending();
  b->SetEnabled(false);
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u's', 0), 0);
  b->SetEnabled(true);
  b->SetCanFocused(false);
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u's', 0), 0);
  EXPECT_EQ(clicks, 0);
  b->SetCanFocused(true);
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, u's', 0), 1);
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- auto-repeat

TEST_F(CustomButton, AutoRepeatStartsAfter300MsThenEvery10Ms) {
  // Events counts OnCycleDownClick calls while held. Held is how far the virtual clock advances
  // between press and release.
  struct Case {
    bool Cycle;
    uint64_t Held;
    int Events;
  };
  // First event 310 ms after the press, then one per 10 ms.
  const Case cases[] = {{true, 309, 0}, {true, 310, 1}, {true, 400, 10}, {true, 1000, 70}, {false, 1000, 0}};
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop();
    TCustomForm* f = GetParentForm(back);
    TButtonProbe* b = Probe(back);
    b->SetCycleDownClick(k.Cycle);
    int events = 0, clicks = 0;
    b->OnCycleDownClick = [&](TObject*) { ++events; };
    b->OnClick = [&](TObject*) { ++clicks; };
    f->Show();
    Headless().ProcessPending();
    const TPoint p = At(b, 5, 5);
    Headless().MouseMove(p.X, p.Y);
    Headless().MouseDown(TPointerButton::Left, p.X, p.Y);
    // Advancing the virtual clock fires whatever timer ticks fall within the span before it
    // returns.
    Headless().AdvanceTime(k.Held);
    EXPECT_EQ(events, k.Events) << k.Cycle << " held " << k.Held;
    Headless().MouseUp(TPointerButton::Left, p.X, p.Y);
    // Release stops both timers, so the extra 200 ms below adds no events.
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    EXPECT_FALSE(b->RepeatDelayTimer()->Enabled());
    Headless().AdvanceTime(200);
    EXPECT_EQ(events, k.Events) << "released: no more";
    EXPECT_EQ(clicks, 1) << "the ordinary click follows on release";
    delete f;
  }
}

// ---------------------------------------------------------------- drop-down menu

TEST_F(CustomButton, ArrowAreaStartsLeftOfTheArrowStrip) {
  // The button is 75x27 and the arrow strip's frames are 15 wide. The arrow area is 17 wide at the
  // right edge: 75 - 17 = 58, and after widening to 100 it starts at 83.
  TBackdrop* back = Backdrop();
  auto* b = Add<TYxSkinButton>(back, TRect(20, 30, 95, 57));
  auto* menu = new TRecordingMenu(GetParentForm(back));
  // The default arrow strip "YxSkinDropdownMenu" must be registered for this width to be read.
  ASSERT_EQ(b->DropdownMenuPictures()->GetSingleWidth(), 15);
  b->SetDropdownMenu(menu);
  // The rect is in the button's client coordinates and spans its full height.
  EXPECT_EQ(b->DropdownMenuRect(), TRect(58, 0, 75, 27));
  b->SetWidth(100);
  EXPECT_EQ(b->DropdownMenuRect(), TRect(83, 0, 100, 27));
  b->SetDropdownMenu(nullptr);
  EXPECT_TRUE(b->DropdownMenuRect().IsEmpty());
}

// With no OnClick handler, pressing anywhere on the button opens the menu on MouseDown, before
// release.
TEST_F(CustomButton, PressWithoutOnClickOpensTheMenuBelowTheButton) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  auto* b = Add<TYxSkinButton>(back, TRect(20, 30, 95, 57));
  auto* menu = new TRecordingMenu(f);
  b->SetDropdownMenu(menu);
  bool pressedWhileOpen = false;
  menu->WhileOpen = [&] { pressedWhileOpen = b->PressedInDropdownMenuRect(); };
  f->Show();
  Headless().ProcessPending();
  const TPoint p = At(b, 10, 10);
  Headless().MouseMove(p.X, p.Y);
  // The menu opens synchronously inside this call, so Calls is filled on return.
  Headless().MouseDown(TPointerButton::Left, p.X, p.Y);
  ASSERT_EQ(menu->Calls.size(), 1u);
  // (Left - 4, Top + Height - 4) in the parent, on screen.
  const TPoint expected = back->ClientToScreen(TPoint(20 - 4, 30 + 27 - 4));
  EXPECT_EQ(menu->Calls[0], expected);
  // The backdrop's client origin is at screen (100, 100) here, so (16, 53) in the parent becomes
  // (116, 153).
  EXPECT_EQ(expected, TPoint(100 + 16, 100 + 53));
  EXPECT_TRUE(pressedWhileOpen);
  Headless().MouseUp(TPointerButton::Left, p.X, p.Y);
  // Release clears the pressed-in-arrow flag and does not open the menu again.
  EXPECT_FALSE(b->PressedInDropdownMenuRect());
  EXPECT_EQ(menu->Calls.size(), 1u);
}

// With OnClick set, a body click clicks and opens no menu. A press on the arrow opens the menu
// with no click and no latch.
TEST_F(CustomButton, WithOnClickOnlyTheArrowOpensTheMenu) {
  TBackdrop* back = Backdrop();
  TCustomForm* f = GetParentForm(back);
  auto* b = Add<TYxSkinButton>(back, TRect(20, 30, 95, 57));
  auto* menu = new TRecordingMenu(f);
  b->SetDropdownMenu(menu);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  Headless().ProcessPending();
  Headless().Click(At(b, 10, 10).X, At(b, 10, 10).Y);
  EXPECT_EQ(menu->Calls.size(), 0u);
  EXPECT_EQ(clicks, 1);
  // Over the arrow: the menu, and no click.
  const TPoint arrow = At(b, 65, 10);
  Headless().MouseMove(arrow.X, arrow.Y);
  EXPECT_TRUE(b->MouseInDropdownMenuRect());
  // (65, 10) lies inside the arrow rect 58..75, so the press goes to the menu.
  Headless().MouseDown(TPointerButton::Left, arrow.X, arrow.Y);
  Headless().MouseUp(TPointerButton::Left, arrow.X, arrow.Y);
  EXPECT_EQ(menu->Calls.size(), 1u);
  EXPECT_EQ(clicks, 1);
  // The arrow press does not latch the button, even though it is in group 0.
  EXPECT_FALSE(b->Down());
  // Leaving clears the arrow state.
  Headless().MouseMove(At(b, 300, 200).X, At(b, 300, 200).Y);
  EXPECT_FALSE(b->MouseInDropdownMenuRect());
}

// The menu has no owner and is deleted directly. The button drops its reference and the arrow rect
// empties, so later drawing does not reach the deleted menu.
TEST_F(CustomButton, FreedMenuClearsTheReference) {
  TBackdrop* back = Backdrop();
  auto* b = Add<TYxSkinButton>(back, TRect(20, 30, 95, 57));
  auto* menu = new TRecordingMenu(nullptr);
  b->SetDropdownMenu(menu);
  ASSERT_EQ(b->DropdownMenu(), menu);
  // Deleting the menu clears the button's reference without any call on the button.
  delete menu;
  EXPECT_EQ(b->DropdownMenu(), nullptr);
  EXPECT_TRUE(b->DropdownMenuRect().IsEmpty());
  b->Flush();  // draws without the freed menu
}

// Builds each arrow look by hand and compares it pixel for pixel with the region the button drew.
TEST_F(CustomButton, ArrowFrameFollowsPointerAndPress) {
  TBackdrop* back = Backdrop();
  auto* b = Add<TButtonProbe>(back, TRect(10, 10, 85, 37));
  auto* menu = new TRecordingMenu(GetParentForm(back));
  b->SetDropdownMenu(menu);
  TPngPictures* arrow = b->DropdownMenuPictures();
  std::vector<std::unique_ptr<TBitmap32>> looks;
  for (auto [in, pressed] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
    b->MoveInArrow(in, pressed);
    b->Flush();
    // The buffer's arrow area (58, 0, 75, 27) is copied into a 17x27 bitmap for each state in
    // turn: out, in, then in and pressed.
    auto area = std::make_unique<TBitmap32>(17, 27);
    area->Draw(0, 0, TRect(58, 0, 75, 27), *b->Buffer());
    looks.push_back(std::move(area));
  }
  // The expected frames drawn the same way.
  int frames[] = {arrow->GetNormal(), arrow->GetHot(), arrow->GetPressed()};
  for (int i = 0; i < 3; ++i) {
    TYxSkinImage frame;
    ASSERT_TRUE(arrow->GetImageByIndex(frames[i], &frame));
    TBitmap32 expected(17, 27);
    expected.Clear(kBack);
    // Takes the frame's centre part at height 27 - 4 = 23 and the frame's own width. The returned
    // image is wrapped in a unique_ptr so it is freed after drawing.
    std::unique_ptr<TYxSkinImage> band(SpliteImgCenterPart(&frame, 27 - 4, frame.Width()));
    // Drawn at x 0 and centred vertically: (27 - band height) / 2 rows from the top, on the
    // backdrop colour.
    band->DrawTo(expected, 0, (27 - band->Height()) / 2);
    EXPECT_TRUE(test::SamePixels(*looks[size_t(i)], expected)) << i;
  }
  // Normal and hot must differ, so matching pixels above show the look really follows the state.
  EXPECT_FALSE(test::SamePixels(*looks[0], *looks[1]));
}

}  // namespace
}  // namespace yx
