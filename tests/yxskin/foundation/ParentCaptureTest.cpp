// Capturing what a parent shows behind a control (ready pictures of skinned
// parents, the repaint of ordinary parents with the windowless siblings
// below), painting windowless children into a DC, the DPI helpers and the
// rectangle, monitor and window utilities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "tests/support/Golden.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxStdCtrl.h"

namespace yx {
namespace {

// Formats a colour as eight upper-case hex digits so failure messages show every channel. The
// 16-byte buffer holds the eight digits and the terminator.
std::string Hex(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// What the pattern parent shows at client point (x, y).
TColor32 PatternAt(int X, int Y) { return Color32(uint8_t(X * 3), uint8_t(Y * 5), uint8_t(X ^ Y)); }

// A picture whose pixel (x, y) names its position.
void FillPositions(TBitmap32& B) {
  // Each channel is cast to uint8_t, so values wrap past 255: pixel (300, 2) gets red 44. A copied
  // pixel can then be checked against the position it came from.
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0x55));
}

// A windowed parent that paints PatternAt over its client area and records
// how it was asked to paint.
class TPatternPanel : public TCustomControl {
  YX_CLASS(TPatternPanel, TCustomControl)
 public:
  explicit TPatternPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetColor(clRed); }
  int Paints = 0;
  bool SawPaintCopy = false;
  bool Fail = false;

 protected:
  // The counter and the copy-state flag are recorded before the optional throw, so a failing paint
  // still shows up in Paints and SawPaintCopy.
  void Paint() override {
    ++Paints;
    SawPaintCopy = ControlState.Contains(csPaintCopyState);
    if (Fail) throw Exception(u"paint failed");
    HDC dc = Canvas()->Handle();
    // Sets every client pixel one by one through the canvas DC. For example, (35, 20) becomes
    // Color32(105, 100, 55), since 35 xor 20 is 55.
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) SetPixel(dc, x, y, WinColor(PatternAt(x, y)));
  }
};

// A windowless control that fills a part of itself with one colour.
class TSquare : public TGraphicControl {
  YX_CLASS(TSquare, TGraphicControl)
 public:
  explicit TSquare(TComponent* AOwner) : TGraphicControl(AOwner) {}
  TColor Fill = clBlue;
  // This default reaches far past every control size used here, so its intersection with
  // ClientRect is the whole client area and the square fills itself. Tests shrink it to leave part
  // of the square unpainted.
  TRect Area{0, 0, 10000, 10000};
  int Paints = 0;
  bool SawPaintCopy = false;

 protected:
  // Like the pattern panel, it records each paint and whether csPaintCopyState was set then. Tests
  // use this to tell which siblings or children were painted and whether the copy mark reached
  // them.
  void Paint() override {
    ++Paints;
    SawPaintCopy = ControlState.Contains(csPaintCopyState);
    Canvas()->Brush()->SetColor(Fill);
    TRect r;
    IntersectRect(r, Area, ClientRect());
    Canvas()->FillRect(r);
  }
};

// A skinned control: it keeps its finished picture.
class TFakeSkinnedPanel : public TCustomControl, public IYxBackgroundPictureSource {
  YX_CLASS(TFakeSkinnedPanel, TCustomControl)
 public:
  // Lime matches no pixel of the pictures these tests give the panel. A lime result therefore
  // shows the panel was repainted rather than its picture copied.
  explicit TFakeSkinnedPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetColor(clLime); }
  TBitmap32 Picture;
  // Returns the member's address, so whatever the test puts into Picture after adding the panel is
  // what a capture sees.
  TBitmap32* GetBackgroundPicture() override { return &Picture; }
};

// A form skin with a background picture covering the whole window.
class TFakeFormSkin : public TYxHookWindowProc, public IYxSkinFormBackground {
  YX_CLASS(TFakeFormSkin, TYxHookWindowProc)
 public:
  // Attached to no window at construction. The fixture registers it with the form skin helper
  // instead.
  TFakeFormSkin() : TYxHookWindowProc(nullptr) {}
  TBitmap32 Picture;
  // These defaults, a 4-pixel frame and a 30-pixel title, are the offsets the skinned form tests
  // expect.
  int FrameWidth = 4, TitleHeight = 30;
  TYxSkinStyle Style = ssPicture;
  TBitmap32* GetBackgroundPicture() override { return &Picture; }
  int GetSkinFrameWidth() override { return FrameWidth; }
  int GetSkinTitleHeight() override { return TitleHeight; }
  TYxSkinStyle GetSkinStyle() override { return Style; }
};

// Names the platform styles are switched off for (the test only needs the
// class name).
class TYxSkinPanel : public TCustomControl {
  YX_CLASS(TYxSkinPanel, TCustomControl)
 public:
  explicit TYxSkinPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
};
// Same base as TYxSkinPanel but a different class name. DisableVclStyles leaves it styled while
// still reaching TYxSkinPanel controls nested inside it.
class TOtherPanel : public TCustomControl {
  YX_CLASS(TOtherPanel, TCustomControl)
 public:
  explicit TOtherPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
};

class ParentCapture : public ::testing::Test {
 protected:
  // Each test starts from a fresh headless desktop, and TearDown resets it again after
  // unregistering skins.
  void SetUp() override {
    test::ResetDesktop();
  }
  void TearDown() override {
    // Forms are removed from the skin helper before FSkins frees the skins, so the helper keeps no
    // pointer to a destroyed skin object.
    for (TForm* f : FSkinned) TYxFormSkinHelperObj()->Remove(f);
    FSkins.clear();
    test::ResetDesktop();
  }
  // Borderless by default, so skinned-form capture has no frame or title offset unless a test
  // picks another border style.
  TForm* MakeForm(int W = 200, int H = 150, TFormBorderStyle Border = bsNone) { return test::NewForm(W, H, Border); }
  template <class T>
  T* Add(TWinControl* Parent, TRect R) {
    return test::AddControl<T>(Parent, R);
  }
  // The picture covers the whole window, frame and title included, and FillPositions makes each
  // pixel name where it lies. The form is remembered so TearDown can unregister it.
  TFakeFormSkin* Skin(TForm* F) {
    FSkins.push_back(std::make_unique<TFakeFormSkin>());
    TFakeFormSkin* s = FSkins.back().get();
    s->Picture.SetSize(F->Width(), F->Height());
    FillPositions(s->Picture);
    TYxFormSkinHelperObj()->Add(F, s);
    FSkinned.push_back(F);
    return s;
  }
  // Bmp pixel (i, j) should show the parent's pattern at (R.Left + i, R.Top + j).
  static ::testing::AssertionResult ShowsPattern(const TBitmap32& Bmp, TRect R) {
    // Stops at the first mismatch and reports both colours in hex. A wrong offset then gives one
    // message instead of one per pixel.
    for (int j = 0; j < Bmp.Height(); ++j)
      for (int i = 0; i < Bmp.Width(); ++i)
        if (Bmp.Pixel(i, j) != PatternAt(R.Left + i, R.Top + j))
          return ::testing::AssertionFailure() << "pixel " << i << "," << j << " is " << Hex(Bmp.Pixel(i, j))
                                               << ", pattern " << Hex(PatternAt(R.Left + i, R.Top + j));
    return ::testing::AssertionSuccess();
  }
  // Owns the fake skins. FSkinned lists the forms they were registered for, in the same order.
  std::vector<std::unique_ptr<TFakeFormSkin>> FSkins;
  std::vector<TForm*> FSkinned;
};

// ---------------------------------------------------------------- no parent and ready pictures

TEST_F(ParentCapture, WithoutAParentTheBackgroundIsOpaqueWhite) {
  // The square is owned by the form but never given a parent, which is the case under test.
  TForm* f = MakeForm();
  auto* lone = new TSquare(f);
  lone->SetBounds(0, 0, 5, 4);
  TBitmap32 bmp(5, 4);
  // Prefilled with a non-white value, so the check proves every pixel was written.
  bmp.Clear(0x12345678);
  GetParentImage(lone, &bmp, lone->BoundsRect());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.Pixel(x, y), clWhite32);
  // On a canvas only (0, 0, width of R, height of R) is filled.
  TBitmap32 surf(8, 8);
  surf.Clear(clBlack32);
  TBitmap32Canvas canvas(&surf);
  // R is 3 x 2, so pixels x 0..2 and y 0..1 turn white while (3, 0) and (0, 2) keep their black.
  // The position of R plays no part.
  GetParentImage(lone, &canvas, TRect(2, 2, 5, 4));
  EXPECT_EQ(surf.Pixel(0, 0), clWhite32);
  EXPECT_EQ(surf.Pixel(2, 1), clWhite32);
  EXPECT_EQ(surf.Pixel(3, 0), clBlack32);
  EXPECT_EQ(surf.Pixel(0, 2), clBlack32);
  // A null control also yields white rather than failing.
  GetParentImage(nullptr, &bmp, TRect(0, 0, 1, 1));
  EXPECT_EQ(bmp.Pixel(0, 0), clWhite32);
}

TEST_F(ParentCapture, SkinnedFormPictureIsFoundThroughFrameAndTitle) {
  struct Case {
    TFormBorderStyle Border;
    TYxSkinStyle Style;
    int DX, DY;
  };
  // Each case gives the offset from the control's client position to its position in the
  // window-sized picture.
  const Case cases[] = {
      {bsSizeable, ssPicture, 4, 30},  // frame width and title height
      {bsSizeable, ssColor, 4, 0},     // the colour style moves right only
      {bsNone, ssPicture, 0, 0},       // no border: no frame, no title
  };
  for (auto& c : cases) {
    TForm* f = MakeForm(200, 150, c.Border);
    TFakeFormSkin* skin = Skin(f);
    skin->Style = c.Style;
    auto* ctl = Add<TSquare>(f, TRect(10, 20, 40, 35));
    TBitmap32 bmp(30, 15);
    // With bsSizeable and ssPicture, bmp pixel (0, 0) must equal picture pixel (14, 50): control
    // left 10 plus frame 4, and top 20 plus title 30.
    GetParentImage(ctl, &bmp, ctl->BoundsRect());
    for (int j = 0; j < 15; ++j)
      for (int i = 0; i < 30; ++i)
        ASSERT_EQ(bmp.Pixel(i, j), skin->Picture.Pixel(10 + c.DX + i, 20 + c.DY + j))
            << int(c.Border) << "/" << int(c.Style) << " at " << i << "," << j;
    // The control itself is never asked to paint while its background is read from the picture.
    EXPECT_EQ(ctl->Paints, 0);
  }
}

TEST_F(ParentCapture, SkinnedFormPictureOntoACanvasIsAnOpaqueCopy) {
  TForm* f = MakeForm(200, 150, bsSingle);
  TFakeFormSkin* skin = Skin(f);
  // A translucent picture still arrives as it is, not blended.
  skin->Picture.SetDrawMode(dmBlend);
  for (int y = 0; y < skin->Picture.Height(); ++y)
    for (int x = 0; x < skin->Picture.Width(); ++x) skin->Picture.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 9, 128));
  auto* ctl = Add<TSquare>(f, TRect(5, 6, 25, 16));
  TBitmap32 surf(20, 10);
  // Black behind the alpha-128 pixels means a blended copy would differ from the picture pixel.
  surf.Clear(clBlack32);
  TBitmap32Canvas canvas(&surf);
  GetParentImage(ctl, &canvas, ctl->BoundsRect());
  // bsSingle uses the same frame and title offsets. Control point (5, 6) maps to picture (9, 36),
  // and its last pixel (24, 15) maps to (28, 45).
  EXPECT_EQ(Hex(surf.Pixel(0, 0)), Hex(skin->Picture.Pixel(5 + 4, 6 + 30)));
  EXPECT_EQ(Hex(surf.Pixel(19, 9)), Hex(skin->Picture.Pixel(24 + 4, 15 + 30)));
}

TEST_F(ParentCapture, SkinnedControlPictureIsCopied) {
  TForm* f = MakeForm();
  auto* panel = Add<TFakeSkinnedPanel>(f, TRect(0, 0, 120, 100));
  panel->Picture.SetSize(120, 100);
  FillPositions(panel->Picture);
  auto* ctl = Add<TSquare>(panel, TRect(30, 40, 50, 55));
  TBitmap32 bmp(20, 15);
  // R equals the bounds here, so bmp (i, j) is picture pixel (30 + i, 40 + j).
  GetParentImage(ctl, &bmp, ctl->BoundsRect());
  for (int j = 0; j < 15; ++j)
    for (int i = 0; i < 20; ++i) ASSERT_EQ(bmp.Pixel(i, j), panel->Picture.Pixel(30 + i, 40 + j)) << i << "," << j;
  // R other than the bounds (an offset the control asks for) is honoured.
  GetParentImage(ctl, &bmp, TRect(33, 41, 53, 56));
  EXPECT_EQ(bmp.Pixel(0, 0), panel->Picture.Pixel(33, 41));
  // A rectangle reaching past the picture copies what there is.
  TBitmap32 edge(20, 15);
  edge.Clear(0x01020304);
  // The 120 x 100 picture ends at (119, 99). Only the top-left 10 x 10 of the 20 x 15 bitmap is
  // written, and the rest keeps its prefill.
  GetParentImage(ctl, &edge, TRect(110, 90, 130, 105));
  EXPECT_EQ(edge.Pixel(9, 9), panel->Picture.Pixel(119, 99));
  EXPECT_EQ(edge.Pixel(10, 9), 0x01020304u);
  EXPECT_EQ(edge.Pixel(9, 10), 0x01020304u);
  // A smaller bitmap gets R stretched into it.
  TBitmap32 half(10, 15);
  // Width 20 is squeezed into 10, so pixel i samples picture column 30 + 2i or 31 + 2i, hence the
  // two accepted reds. Height 15 into 15 keeps green at 40 + j.
  GetParentImage(ctl, &half, TRect(30, 40, 50, 55));
  for (int j = 0; j < 15; ++j)
    for (int i = 0; i < 10; ++i) {
      const TColor32 c = half.Pixel(i, j);
      EXPECT_TRUE(RedComponent(c) == 30 + 2 * i || RedComponent(c) == 31 + 2 * i) << i << "," << j << " " << Hex(c);
      EXPECT_EQ(GreenComponent(c), 40 + j);
    }
}

// Without a ready picture the parent paints: the fake skinned panel paints
// lime (its colour) and has a blue picture.
TEST_F(ParentCapture, EmptyRectanglesAndDesignedControlsRepaintTheParent) {
  TForm* f = MakeForm();
  auto* panel = Add<TFakeSkinnedPanel>(f, TRect(0, 0, 120, 100));
  panel->Picture.SetSize(120, 100);
  panel->Picture.Clear(clBlue32);
  auto* ctl = Add<TSquare>(panel, TRect(30, 40, 50, 55));

  TBitmap32 bmp(4, 4);
  bmp.Clear(clBlack32);
  // Left and right are both 30.
  GetParentImage(ctl, &bmp, TRect(30, 40, 30, 55));  // no width: the repaint
  EXPECT_EQ(bmp.Pixel(1, 1), Color32(0, 255, 0));

  // In design state the picture is skipped and the panel repainted. Clearing the state again
  // brings back the blue picture.
  ctl->SetDesigning(true, false);
  bmp.Clear(clBlack32);
  GetParentImage(ctl, &bmp, ctl->BoundsRect());
  EXPECT_EQ(bmp.Pixel(1, 1), Color32(0, 255, 0));
  ctl->SetDesigning(false, false);
  GetParentImage(ctl, &bmp, ctl->BoundsRect());
  EXPECT_EQ(bmp.Pixel(1, 1), clBlue32);

  // Onto a canvas a skinned control's picture is not used either.
  TBitmap32 surf(20, 15);
  TBitmap32Canvas canvas(&surf);
  GetParentImage(ctl, &canvas, ctl->BoundsRect());
  EXPECT_EQ(surf.Pixel(3, 3), Color32(0, 255, 0));
  // Nor by the Ex form.
  surf.Clear(clBlack32);
  // The Ex form takes no rectangle. On the 20 x 15 surface even the far corner (19, 14) shows the
  // lime repaint.
  GetParentImageEx(ctl, &canvas);
  EXPECT_EQ(surf.Pixel(19, 14), Color32(0, 255, 0));
}

// ---------------------------------------------------------------- the repaint

TEST_F(ParentCapture, OrdinaryParentIsRepaintedWithTheSiblingsBelow) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(10, 10, 90, 70));
  auto* below = Add<TSquare>(panel, TRect(15, 15, 35, 30));   // overlaps the control
  below->Fill = clYellow;
  auto* hidden = Add<TSquare>(panel, TRect(20, 20, 30, 30));  // overlaps, invisible
  hidden->SetVisible(false);
  auto* apart = Add<TSquare>(panel, TRect(60, 0, 70, 10));    // below, does not overlap
  auto* ctl = Add<TSquare>(panel, TRect(20, 20, 50, 40));
  auto* above = Add<TSquare>(panel, TRect(25, 25, 35, 35));   // after the control: not painted
  above->Fill = clFuchsia;

  // The bitmap matches the control's 30 x 20 size, so bmp (i, j) shows panel point (20 + i, 20 +
  // j).
  TBitmap32 bmp(30, 20);
  GetParentImage(ctl, &bmp, ctl->BoundsRect());
  // The parent is painted exactly once. csPaintCopyState is visible during that paint but removed
  // after it.
  EXPECT_EQ(panel->Paints, 1);
  EXPECT_TRUE(panel->SawPaintCopy);
  EXPECT_FALSE(panel->ControlState.Contains(csPaintCopyState)) << "the mark is cleared afterwards";
  EXPECT_EQ(below->Paints, 1);
  EXPECT_TRUE(below->SawPaintCopy);
  EXPECT_FALSE(below->ControlState.Contains(csPaintCopyState));
  // The hidden overlapping sibling, the sibling outside the control's rectangle, the one added
  // after the control, and the control itself are all left unpainted.
  EXPECT_EQ(hidden->Paints, 0);
  EXPECT_EQ(apart->Paints, 0);
  EXPECT_EQ(above->Paints, 0);
  EXPECT_EQ(ctl->Paints, 0);
  // The sibling below shows in its part (15..35 x 15..30 of the panel).
  EXPECT_EQ(bmp.Pixel(0, 0), Color32(255, 255, 0));
  // bmp (14, 9) is panel (34, 29), the last pixel of below. bmp (0, 0), panel (20, 20), lies
  // inside below too.
  EXPECT_EQ(bmp.Pixel(14, 9), Color32(255, 255, 0));
  // Elsewhere the parent's pattern, at the control's place.
  EXPECT_EQ(bmp.Pixel(15, 0), PatternAt(35, 20));
  // bmp (15, 0) is panel (35, 20), just past below's right edge, and gives Color32(105, 100, 55).
  // bmp (0, 10) is panel (20, 30), just past below's bottom.
  EXPECT_EQ(bmp.Pixel(0, 10), PatternAt(20, 30));
  EXPECT_EQ(bmp.Pixel(29, 19), PatternAt(49, 39));
}

TEST_F(ParentCapture, RepaintFollowsTheRectangle) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(0, 0, 80, 60));
  auto* ctl = Add<TSquare>(panel, TRect(10, 10, 30, 30));
  struct Case {
    TRect R;
  };
  // The cases are the bounds, a shifted rectangle and one at the panel origin, each 20 x 20 like
  // the bitmap. The picture must follow R, not the control's bounds.
  const Case cases[] = {{TRect(10, 10, 30, 30)}, {TRect(13, 7, 33, 27)}, {TRect(0, 0, 20, 20)}};
  for (auto& c : cases) {
    TBitmap32 bmp(20, 20);
    GetParentImage(ctl, &bmp, c.R);
    EXPECT_TRUE(ShowsPattern(bmp, c.R)) << c.R.Left << "," << c.R.Top;
  }
  // DrawParentImage is the same operation, and so is the canvas form.
  TBitmap32 a(20, 20), b(20, 20);
  DrawParentImage(ctl, &a, TRect(5, 6, 25, 26));
  EXPECT_TRUE(ShowsPattern(a, TRect(5, 6, 25, 26)));
  TBitmap32Canvas canvas(&b);
  DrawParentImage(ctl, &canvas, TRect(5, 6, 25, 26));
  EXPECT_TRUE(ShowsPattern(b, TRect(5, 6, 25, 26)));
}

TEST_F(ParentCapture, RepaintIsClippedToTheParentsClientArea) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(0, 0, 40, 30));
  // The control covers panel 30..50 x 20..40, but the 40 x 30 panel ends at x 40 and y 30. Only
  // the top-left 10 x 10 of the bitmap can be painted.
  auto* ctl = Add<TSquare>(panel, TRect(30, 20, 50, 40));  // reaches past the panel
  TBitmap32 bmp(20, 20);
  bmp.Clear(0x01020304);
  GetParentImage(ctl, &bmp, ctl->BoundsRect());
  EXPECT_EQ(bmp.Pixel(0, 0), PatternAt(30, 20));
  EXPECT_EQ(bmp.Pixel(9, 9), PatternAt(39, 29));
  EXPECT_EQ(bmp.Pixel(10, 0), 0x01020304u) << "beyond the parent nothing is painted";
  EXPECT_EQ(bmp.Pixel(0, 10), 0x01020304u);
}

TEST_F(ParentCapture, MarksAreClearedWhenPaintingFails) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(0, 0, 80, 60));
  auto* ctl = Add<TSquare>(panel, TRect(10, 10, 30, 30));
  // Paint throws after counting, so GetParentImage must pass the exception on and still clear the
  // mark it set.
  panel->Fail = true;
  TBitmap32 bmp(20, 20);
  EXPECT_THROW(GetParentImage(ctl, &bmp, ctl->BoundsRect()), Exception);
  EXPECT_FALSE(panel->ControlState.Contains(csPaintCopyState));
  // A mark the parent already had stays.
  panel->ControlState.Include(csPaintCopyState);
  // The mark set beforehand survives the failed capture, so the capture restores the earlier state
  // rather than always excluding the mark.
  EXPECT_THROW(GetParentImage(ctl, &bmp, ctl->BoundsRect()), Exception);
  EXPECT_TRUE(panel->ControlState.Contains(csPaintCopyState));
  // Removed by hand so the next capture starts unmarked.
  panel->ControlState.Exclude(csPaintCopyState);
  // The canvas keeps working afterwards.
  panel->Fail = false;
  TBitmap32 surf(20, 20);
  TBitmap32Canvas canvas(&surf);
  GetParentImageEx(ctl, &canvas);
  // The 20 x 20 surface matches bounds (10, 10, 30, 30), so it must show the pattern from (10,
  // 10).
  EXPECT_TRUE(ShowsPattern(surf, ctl->BoundsRect()));
}

TEST_F(ParentCapture, ExWithoutAParentFillsTheClipArea) {
  TBitmap32 surf(6, 6);
  surf.Clear(clBlack32);
  TBitmap32Canvas canvas(&surf);
  HDC dc = canvas.Handle();
  // The clip rectangle 1..4 x 1..3 has exclusive right and bottom edges. (3, 2) is therefore the
  // last white pixel, and (4, 3) stays black.
  IntersectClipRect(dc, 1, 1, 4, 3);
  GetParentImageEx(nullptr, &canvas);
  EXPECT_EQ(surf.Pixel(1, 1), clWhite32);
  EXPECT_EQ(surf.Pixel(3, 2), clWhite32);
  EXPECT_EQ(surf.Pixel(0, 0), clBlack32);
  EXPECT_EQ(surf.Pixel(4, 3), clBlack32);
}

// ---------------------------------------------------------------- PaintControls

TEST_F(ParentCapture, PaintControlsPaintsWindowlessChildrenOverTheParent) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(0, 0, 100, 60));
  // Only 4 x 3 of its 20 x 15 is blue, leaving room for the background to show beside it.
  auto* see = Add<TSquare>(panel, TRect(10, 10, 30, 25));  // paints a 4 x 3 corner only
  see->Area = TRect(0, 0, 4, 3);
  auto* magenta = Add<TSquare>(panel, TRect(40, 10, 50, 20));
  magenta->Fill = clFuchsia;
  auto* hidden = Add<TSquare>(panel, TRect(60, 10, 70, 20));
  hidden->SetVisible(false);
  auto* opaque = Add<TSquare>(panel, TRect(75, 30, 85, 40));
  opaque->ControlStyle += csOpaque;
  opaque->Area = TRect(0, 0, 2, 2);
  opaque->Fill = clLime;
  // Zero width (90..90), so PaintControls skips it and tiny->Paints stays 0.
  auto* tiny = Add<TSquare>(panel, TRect(90, 50, 90, 55));  // no width

  TBitmap32 out(120, 80);
  out.Clear(clBlack32);
  // The offset (5, 7) shifts every child's output, so panel point (x, y) lands at out (x + 5, y +
  // 7).
  HDC dc = CreateSurfaceDC(&out);
  const TPoint off(5, 7);
  // The mark is set by hand around the call, so the test can see whether PaintControls passes it
  // on to each child and takes it off again.
  panel->ControlState.Include(csPaintCopyState);
  PaintControls(dc, panel, true, off, 0);
  panel->ControlState.Exclude(csPaintCopyState);
  DeleteDC(dc);

  EXPECT_EQ(see->Paints, 1);
  EXPECT_TRUE(see->SawPaintCopy) << "passed on from the parent";
  EXPECT_FALSE(see->ControlState.Contains(csPaintCopyState));
  EXPECT_EQ(hidden->Paints, 0);
  EXPECT_EQ(tiny->Paints, 0);
  // The child's own pixels, then the parent's pattern behind the rest.
  EXPECT_EQ(out.Pixel(10 + off.X, 10 + off.Y), clBlue32);
  EXPECT_EQ(out.Pixel(13 + off.X, 12 + off.Y), clBlue32);
  // (13, 12) is the last blue pixel of the 4 x 3 area. (14, 12) is the first to show the panel
  // pattern behind it.
  EXPECT_EQ(out.Pixel(14 + off.X, 12 + off.Y), PatternAt(14, 12));
  EXPECT_EQ(out.Pixel(29 + off.X, 24 + off.Y), PatternAt(29, 24));
  EXPECT_EQ(out.Pixel(30 + off.X, 24 + off.Y), clBlack32) << "only the children's areas are copied";
  // Magenta at its top-left: not copied.
  EXPECT_EQ(magenta->Paints, 1);
  EXPECT_EQ(out.Pixel(45 + off.X, 15 + off.Y), clBlack32);
  // An opaque child gets no background under it.
  EXPECT_EQ(out.Pixel(75 + off.X, 30 + off.Y), Color32(0, 255, 0));
  EXPECT_EQ(out.Pixel(80 + off.X, 35 + off.Y), 0u);
  // Nothing at all without children or with a hidden parent.
  auto* empty = Add<TPatternPanel>(f, TRect(0, 0, 10, 10));
  // A panel with no children, then a hidden panel. Neither call paints anything, which is checked
  // through see's count staying at 1.
  HDC dc2 = CreateSurfaceDC(&out);
  PaintControls(dc2, empty, false, TPoint(), 0);
  panel->SetVisible(false);
  PaintControls(dc2, panel, false, TPoint(), 0);
  DeleteDC(dc2);
  EXPECT_EQ(see->Paints, 1);
}

TEST_F(ParentCapture, PaintControlsSkipsChildrenOutsideTheVisiblePart) {
  TForm* f = MakeForm(300, 200);
  auto* panel = Add<TPatternPanel>(f, TRect(0, 0, 100, 60));
  auto* left = Add<TSquare>(panel, TRect(0, 0, 10, 10));
  auto* right = Add<TSquare>(panel, TRect(80, 40, 90, 50));
  TBitmap32 out(100, 60);
  HDC dc = CreateSurfaceDC(&out);
  // Clipped to the right half, 50..100. The child at 0..10 lies wholly outside and is skipped,
  // while the one at 80..90 is painted once.
  IntersectClipRect(dc, 50, 0, 100, 60);
  PaintControls(dc, panel, false, TPoint(), 0);
  DeleteDC(dc);
  EXPECT_EQ(left->Paints, 0);
  EXPECT_EQ(right->Paints, 1);
}

// ---------------------------------------------------------------- DPI helpers

TEST_F(ParentCapture, DpiHelpersAreIdentities) {
  TForm* f = MakeForm();
  // Every helper acts as an identity here. The scale is 1.0 with or without a control, and sizes
  // and rectangles, including zero and negative ones, come back unchanged.
  EXPECT_FALSE(AppIsHighDPIMode());
  EXPECT_FALSE(AppInHighDPIMode());
  EXPECT_EQ(GetDPIScaleValue(nullptr), 1.0);
  EXPECT_EQ(GetDPIScaleValue(f), 1.0);
  for (int n : {17, 0, -3, 100000}) {
    EXPECT_EQ(GetDPIScaledPixels(nullptr, n), n);
    EXPECT_EQ(GetDPIScaledPixels(f, n), n);
  }
  EXPECT_EQ(GetDPIScaledPixels(f, TPoint(3, -4)), TPoint(3, -4));
  EXPECT_EQ(GetDPIScaledPixels(nullptr, TRect(1, 2, 30, 40)), TRect(1, 2, 30, 40));
  EXPECT_EQ(GetDPIScaledFontSize(nullptr, 9), 9);
  EXPECT_EQ(GetDPIScaledFontSize(f, 12), 12);

  TFont a, b;
  a.SetSize(20);
  a.SetName(u"Arial");
  b.SetSize(9);
  b.SetStyle(TFontStyleSet{fsBold});
  // Scaling against the form keeps size 20. With a font as the first argument, b keeps size 9, but
  // its name is expected to become Tahoma rather than a's Arial.
  SetDPIScaledFont(f, &a);
  EXPECT_EQ(a.Size(), 20);
  SetDPIScaledFont(&a, &b);
  EXPECT_EQ(b.Size(), 9);
  EXPECT_EQ(b.Name(), u"Tahoma");

  TImageList list(nullptr);
  list.SetWidth(8);
  list.SetHeight(8);
  TBitmap32 bmp(3, 3);
  bmp.Clear(clRed32);
  // No scaled image is produced: false is returned, and the 3 x 3 red bitmap keeps its size and
  // pixels. Its draw mode is expected to be dmOpaque, and the PNG stays empty.
  EXPECT_FALSE(GetDPIScaledImageList(f, &list, 0, &bmp));
  EXPECT_EQ(bmp.Width(), 3);
  EXPECT_EQ(bmp.Pixel(1, 1), clRed32);
  EXPECT_EQ(bmp.DrawMode(), dmOpaque);
  TPngImage png;
  EXPECT_FALSE(GetDPIScaledImageList(f, &list, 0, &png));
  EXPECT_TRUE(png.Empty());
}

// ---------------------------------------------------------------- rectangles, strings

TEST(ParentCaptureUtils, Rectangles) {
  const TRect r(0, 0, 10, 10);
  struct PointCase {
    TPoint P;
    bool In;
  };
  // Edges count as inside on all four sides. (10, 10) and (5, 10) are in a rectangle whose right
  // and bottom are 10, while (11, 5) and (5, 11) are out.
  const PointCase points[] = {{{10, 10}, true}, {{0, 0}, true}, {{5, 10}, true}, {{11, 5}, false},
                              {{-1, 0}, false}, {{5, 11}, false}};
  for (auto& c : points) EXPECT_EQ(PointInRect(r, c.P), c.In) << c.P.X << "," << c.P.Y;
  struct RectCase {
    TRect A, B;
    bool In;
  };
  // A shared left and top edge is allowed, as (0, 0, 9, 9) is in (0, 0, 10, 10). A rectangle
  // poking out on the left or right is not inside.
  const RectCase rects[] = {{TRect(0, 0, 10, 10), TRect(0, 0, 10, 10), false},  // bottom-right on the edge
                            {TRect(0, 0, 9, 9), TRect(0, 0, 10, 10), true},
                            {TRect(1, 1, 5, 5), TRect(0, 0, 10, 10), true},
                            {TRect(-1, 1, 5, 5), TRect(0, 0, 10, 10), false},
                            {TRect(2, 2, 12, 5), TRect(0, 0, 10, 10), false}};
  for (auto& c : rects) EXPECT_EQ(RectInRect(c.A, c.B), c.In) << c.A.Left << "," << c.A.Right;

  EXPECT_EQ(RectWidth(TRect(3, 4, 10, 20)), 7);
  EXPECT_EQ(RectHeight(TRect(3, 4, 10, 20)), 16);
  // The Get forms keep the sign: right 3 minus left 10 gives -7.
  EXPECT_EQ(GetRectWidth(TRect(10, 0, 3, 0)), -7);
  EXPECT_EQ(GetRectHeight(TRect(0, 5, 0, 1)), -4);
  EXPECT_FLOAT_EQ(RectWidth(FloatRect(0.5f, 0, 2.25f, 0)), 1.75f);
  EXPECT_FLOAT_EQ(GetRectHeight(FloatRect(0, -1, 0, 2.5f)), 3.5f);
  // Halves go to the even integer (0.5 to 0, 1.5 to 2, 2.5 to 2), while 3.49 goes to 3.
  EXPECT_EQ(IntRect(FloatRect(0.5f, 1.5f, 2.5f, 3.49f)), TRect(0, 2, 2, 3));
  TRect m(1, 2, 3, 4);
  // Moves all four edges by (10, -2): (1, 2, 3, 4) becomes (11, 0, 13, 2).
  IncRect(m, 10, -2);
  EXPECT_EQ(m, TRect(11, 0, 13, 2));
  EXPECT_EQ(NullRect, TRect(0, 0, 0, 0));
  EXPECT_TRUE(IsNullRect(NullRect));
  // A zero width or a negative height counts as null; only a rectangle with positive width and
  // height does not.
  EXPECT_TRUE(IsNullRect(TRect(0, 0, 0, 5)));
  EXPECT_TRUE(IsNullRect(TRect(0, 0, 5, -1)));
  EXPECT_FALSE(IsNullRect(TRect(0, 0, 1, 1)));
}

TEST(ParentCaptureUtils, IsIntString) {
  // Digits with a leading minus are accepted, and there is no length limit, so twenty nines count.
  // An empty string, a letter or an embedded space does not.
  const struct {
    const char16_t* S;
    bool Int;
  } cases[] = {{u"1234567890", true}, {u"12a", false}, {u"", false},     {u"7", true},
               {u"123456", true},     {u"12345a", false}, {u"-1234", true}, {u"99999999999999999999", true},
               {u"12 34", false}};
  for (auto& c : cases) EXPECT_EQ(IsIntString(c.S), c.Int) << Utf16ToUtf8(c.S);
}

// ---------------------------------------------------------------- screens and windows

TEST_F(ParentCapture, MonitorWorkArea) {
  TForm* f = MakeForm();
  TRect r;
  const TMonitorDesc def = THeadlessDesktop::DefaultMonitor();
  // The second argument selects the work area (true) or the full monitor bounds (false).
  GetMonitorWorkArea(f->Handle(), true, r);
  EXPECT_EQ(r, def.WorkArea);
  GetMonitorWorkArea(f->Handle(), false, r);
  EXPECT_EQ(r, def.Bounds);

  Headless().SetMonitors({{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1040), true},
                          {TRect(1920, 0, 3200, 1024), TRect(1920, 24, 3200, 1000), false}});
  // At x 2500 the form lies in the second monitor's 1920..3200 span, so that monitor's areas are
  // returned. Moved back to x 100, it gets the first monitor's work area.
  f->SetBounds(2500, 300, 200, 150);
  GetMonitorWorkArea(f->Handle(), true, r);
  EXPECT_EQ(r, TRect(1920, 24, 3200, 1000));
  GetMonitorWorkArea(f->Handle(), false, r);
  EXPECT_EQ(r, TRect(1920, 0, 3200, 1024));
  f->SetBounds(100, 100, 200, 150);
  GetMonitorWorkArea(f->Handle(), true, r);
  EXPECT_EQ(r, TRect(0, 0, 1920, 1040));
}

TEST_F(ParentCapture, BringToFrontMakesTheWindowForeground) {
  TForm* a = MakeForm();
  TForm* b = MakeForm();
  a->Show();
  b->Show();
  // b was shown last, so it starts as the foreground window, and BringToFrontEx must hand that to
  // a.
  ASSERT_EQ(GetForegroundWindow(), b->Handle());
  BringToFrontEx(a->Handle());
  EXPECT_EQ(GetForegroundWindow(), a->Handle());
}

TEST_F(ParentCapture, DisableVclStylesReachesTheLibrarysControlsAtAnyDepth) {
  TForm* f = MakeForm();
  auto* other = Add<TOtherPanel>(f, TRect(0, 0, 50, 50));
  auto* inner = Add<TYxSkinPanel>(other, TRect(0, 0, 20, 20));
  auto* deeper = Add<TYxSkinPanel>(inner, TRect(0, 0, 5, 5));
  auto* top = Add<TYxSkinPanel>(f, TRect(60, 0, 80, 20));
  // TYxSkinPanel controls get style elements 0 at any depth, including one nested under
  // TOtherPanel. The form and TOtherPanel keep 7.
  DisableVclStyles(f);
  EXPECT_EQ(other->StyleElements(), 7);
  EXPECT_EQ(f->StyleElements(), 7);
  EXPECT_EQ(inner->StyleElements(), 0);
  EXPECT_EQ(deeper->StyleElements(), 0);
  EXPECT_EQ(top->StyleElements(), 0);
  // A null form is accepted without failing.
  DisableVclStyles(nullptr);
}

TEST(ParentCaptureUtils, CopyCanvasRegion) {
  TBitmap32 surf(10, 8);
  FillPositions(surf);
  TBitmap32Canvas canvas(&surf);
  // Region (2, 3, 7, 8) is 5 x 5 with exclusive right and bottom edges, and the caller owns the
  // returned bitmap.
  std::unique_ptr<TBitmap> copy(CopyCanvasRegionToBitmap(&canvas, TRect(2, 3, 7, 8)));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->PixelFormat(), pf32bit);
  ASSERT_EQ(copy->Width(), 5);
  ASSERT_EQ(copy->Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(copy->Bitmap32().Pixel(x, y), surf.Pixel(2 + x, 3 + y));
}

}  // namespace
}  // namespace yx
