// Moving the pointer across a row of skinned buttons repaints only the
// button it leaves and the one it enters; the panel under them and the
// other buttons keep their buffers.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinPanel.h"

namespace yx::test {
namespace {

std::map<const TControl*, int> gDrawn;

class TTallyButton : public TYxSkinButton {
  YX_CLASS(TTallyButton, TYxSkinButton)
 public:
  using TYxSkinButton::TYxSkinButton;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override {
    ++gDrawn[this];
    TYxSkinButton::DrawBody(Bitmap32);
  }
};

class TTallyPanel : public TYxSkinPanel {
  YX_CLASS(TTallyPanel, TYxSkinPanel)
 public:
  using TYxSkinPanel::TYxSkinPanel;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override {
    ++gDrawn[this];
    TYxSkinPanel::DrawBody(Bitmap32);
  }
};

class HoverRepaint : public SkinControlTest {};

TEST_F(HoverRepaint, EachStepRepaintsTheButtonLeftAndTheButtonEntered) {
  TForm* f = MakeForm(520, 120);
  auto* panel = Add<TTallyPanel>(f, TRect(0, 0, 520, 120));
  std::vector<TTallyButton*> row;
  for (int i = 0; i < 8; ++i) {
    auto* b = Add<TTallyButton>(panel, TRect(10 + i * 62, 40, 10 + i * 62 + 56, 67));
    b->SetCaption(u"Go");
    row.push_back(b);
  }
  f->Show();
  Headless().MouseMove(5, 5);  // over the panel, away from the buttons
  Headless().ProcessPending();
  gDrawn.clear();
  const TControl* previous = nullptr;
  for (TTallyButton* b : row) {
    SCOPED_TRACE("button at x " + std::to_string(b->Left()));
    const TPoint c = b->ClientToScreen(TPoint(b->Width() / 2, b->Height() / 2));
    Headless().MouseMove(c.X, c.Y);
    Headless().ProcessPending();
    std::map<const TControl*, int> expected{{b, 1}};
    if (previous) expected[previous] = 1;
    EXPECT_EQ(gDrawn, expected);
    gDrawn.clear();
    previous = b;
  }
  // Leaving the last button for the panel repaints that button only.
  Headless().MouseMove(f->Left() + 5, f->Top() + 5);
  Headless().ProcessPending();
  EXPECT_EQ(gDrawn, (std::map<const TControl*, int>{{previous, 1}}));
}

}  // namespace
}  // namespace yx::test
