// One event end to end on the headless desktop: the pointer enters a
// skinned button that sits on a skinned panel of a form. The button turns
// hot on screen (the hot frame of the default skin's button strip stretched
// over the panel's picture behind it, with the caption), a press and release
// click it once, and leaving paints it normal again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

class ButtonWalk : public test::SkinControlTest {};

// What the button should show: the panel's picture under it, the frame of
// the strip stretched nine-slice over it, the caption on top.
void ExpectedButton(TYxSkinPanel* Panel, TYxSkinButton* B, int Frame, const TFontData& Font, TBitmap32& Out) {
  Out.SetSize(B->Width(), B->Height());
  Out.Draw(0, 0, B->BoundsRect(), *Panel->Buffer());
  TYxSkinImage frame;
  ASSERT_TRUE(B->Pictures()->GetImageByIndex(Frame, &frame));
  StretchBitmap(&frame, &Out, false);
  Out.Font() = Font;
  Out.Textout(TRect(0, 0, B->Width(), B->Height()), YX_BUTTON_CAPTION_FLAGS, B->Caption());
}

// The button's pixels as the desktop shows them.
void OnScreen(TForm* F, TYxSkinButton* B, TBitmap32& Out) {
  TBitmap32 window;
  Headless().CaptureWindow(F->Handle(), window);
  const TPoint at = F->ScreenToClient(B->ClientToScreen(TPoint(0, 0)));
  Out.SetSize(B->Width(), B->Height());
  Out.Draw(0, 0, TRect(at.X, at.Y, at.X + B->Width(), at.Y + B->Height()), window);
}

int InkPixels(const TBitmap32& B, TColor32 Ink) {
  int n = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) n += test::Near(B.Pixel(x, y), Ink, 24) ? 1 : 0;
  return n;
}

TEST_F(ButtonWalk, PointerEntersPressesReleasesAndLeaves) {
  // The default skin's strip: five 68 x 27 frames.
  TYxSkinImage* strip = TYxSkinResManagerObj()->GetImageByName(u"YxSkinButton", true);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Width(), 340);
  EXPECT_EQ(strip->Height(), 27);

  TForm* f = MakeForm(300, 200);
  f->SetColor(TColor(0x705030));
  auto* panel = Add<TYxSkinPanel>(f, TRect(20, 20, 260, 160));
  panel->SetBackgroundFillType(ftGradient);
  auto* b = Add<TYxSkinButton>(panel, TRect(40, 30, 140, 60));
  b->Font()->SetName(u"DejaVu Sans");
  b->Font()->SetColor(TColor(0x202020));
  b->HotFont()->Assign(b->Font());
  b->HotFont()->SetColor(TColor(0x0000B0));
  b->SetCaption(u"Walk");
  std::vector<std::string> events;
  b->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
  b->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  b->OnClick = [&](TObject*) { events.push_back("click"); };
  f->Show();
  Headless().ProcessPending();

  TBitmap32 normal, hot, pressedShown, shown;
  ExpectedButton(panel, b, 0, b->Font()->FontData(), normal);
  ExpectedButton(panel, b, 1, b->HotFont()->FontData(), hot);
  ASSERT_FALSE(test::SamePixels(normal, hot)) << "the two frames must be told apart";
  OnScreen(f, b, shown);
  EXPECT_TRUE(test::SamePixels(shown, normal)) << "normal before the pointer comes";

  // The pointer enters: the hot frame with the caption in the hot font.
  const TPoint p = b->ClientToScreen(TPoint(50, 15));
  Headless().MouseMove(p.X, p.Y);
  EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
  EXPECT_TRUE(b->MouseIn());
  OnScreen(f, b, shown);
  EXPECT_TRUE(test::SamePixels(shown, hot));
  EXPECT_GT(InkPixels(shown, 0xFFB00000), 5) << "caption in the hot font's colour";
  EXPECT_EQ(InkPixels(shown, 0xFF202020), 0);
  // The corners come from the frame's corners, the middle is stretched.
  TYxSkinImage frame;
  ASSERT_TRUE(b->Pictures()->GetHotImage(&frame));
  EXPECT_EQ(shown.Pixel(b->Width() / 2, 1), hot.Pixel(b->Width() / 2, 1));

  // Press and release: one click.
  Headless().MouseDown(TPointerButton::Left, p.X, p.Y);
  OnScreen(f, b, pressedShown);
  EXPECT_FALSE(test::SamePixels(pressedShown, hot)) << "the pressed look";
  Headless().MouseUp(TPointerButton::Left, p.X, p.Y);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up", "click"}));
  OnScreen(f, b, shown);
  EXPECT_TRUE(test::SamePixels(shown, hot)) << "hot again after the release";

  // The pointer leaves: normal again.
  Headless().MouseMove(p.X + 300, p.Y + 300);
  EXPECT_EQ(events.back(), "leave");
  EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 1);
  OnScreen(f, b, shown);
  EXPECT_TRUE(test::SamePixels(shown, normal));
  EXPECT_GT(InkPixels(shown, 0xFF202020), 5) << "caption in the normal font";
}

}  // namespace
}  // namespace yx
