// A panel whose stretched or tiled picture is copied over its client area
// skips the veil and the parent's picture under it; the pixels stay those of
// the full drawing, and the background comes back as soon as the picture or
// its draw settings let anything show through. Skinned buttons keep their
// stretched faces; a face follows the button's size, state and picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "platform/gfx/Resamplers.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::TBackdrop;

constexpr const char16_t* kPic = u"CoverTestPicture";
constexpr const char16_t* kFaces = u"CoverTestFaces";

::testing::AssertionResult SameBitmaps(const TBitmap32& A, const TBitmap32& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return ::testing::AssertionFailure() << "sizes " << A.Width() << "x" << A.Height() << " and " << B.Width()
                                         << "x" << B.Height();
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << "," << y << "): $" << std::hex
                                             << A.Pixel(x, y) << " vs $" << B.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

// A W x H picture of varied colours, opaque unless told otherwise.
std::unique_ptr<TBitmap32> Picture(int W, int H, uint32_t Seed, uint8_t Alpha = 0xFF) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(W, H);
  std::mt19937 rng(Seed);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b->SetPixel(x, y, (TColor32(Alpha) << 24) | (rng() & 0x00FFFFFFu));
  b->SetDrawMode(dmBlend);
  return b;
}

// Counts the paints of the form a panel captures when its parent is not
// skinned.
class TCountingForm : public TForm {
  YX_CLASS(TCountingForm, TForm)
 public:
  using TForm::TForm;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TForm::Paint();
  }
};

// A panel whose body is its own: it must see its parent behind it.
class TOwnBodyPanel : public TYxSkinPanel {
  YX_CLASS(TOwnBodyPanel, TYxSkinPanel)
 public:
  using TYxSkinPanel::TYxSkinPanel;

 protected:
  void DrawBody(TBitmap32* B) override { B->FillRectTS(0, 0, 4, 4, 0x80FF0000); }
};

// Opens the panel's decision for the tests.
class TCoverProbe : public TYxSkinPanel {
  YX_CLASS(TCoverProbe, TYxSkinPanel)
 public:
  using TYxSkinPanel::TYxSkinPanel;
  using TYxSkinPanel::PictureHidesFill;
};

class PictureCover : public test::SkinControlTest {
 protected:
  void TearDown() override {
    for (const char16_t* id : {kPic, kFaces})
      if (TYxSkinResManagerObj()->IndexOfRes(id) >= 0) TYxSkinResManagerObj()->Delete(id);
    test::SkinControlTest::TearDown();
  }
  static void SetPicture(const TBitmap32& Pic) {
    TBitmap32 copy;
    copy.Assign(Pic);
    if (TYxSkinResManagerObj()->IndexOfRes(kPic) >= 0)
      TYxSkinResManagerObj()->ReplaceRes(kPic, &copy);
    else
      TYxSkinResManagerObj()->AddRes(&copy, kPic, u"");
  }
  static TYxSkinImage* Pic() { return TYxSkinResManagerObj()->GetImageByName(kPic, true); }
  // What the panel shows when everything is drawn: the parent's pixels
  // behind it, the veil, then the picture.
  static std::unique_ptr<TBitmap32> FullDrawing(TYxSkinPanel* P, TBitmap32* ParentPixels) {
    auto e = std::make_unique<TBitmap32>(P->Width(), P->Height());
    e->Draw(0, 0, TRect(P->Left(), P->Top(), P->Left() + P->Width(), P->Top() + P->Height()), *ParentPixels);
    if (P->Alpha() != 0) e->FillRectTS(0, 0, P->Width(), P->Height(), SetAlpha(Color32(P->Color()), P->Alpha()));
    DrawImage(Pic(), e.get(), P->BackgroundFillType());
    return e;
  }
  TYxSkinPanel* CheckerPanel(TBackdrop*& Back) {
    Back = Backdrop(TColor(0x404040), true, 200, 150);
    auto* p = Add<TYxSkinPanel>(Back, TRect(10, 20, 130, 100));
    p->SetBorderSides(TSides{});
    p->SetBackgroundImage(kPic);
    p->SetBackgroundFillType(ftStretch);
    return p;
  }
};

// Each case changes the picture or the panel; the panel's pixels must be
// those of the full drawing whether the cover applies or not.
TEST_F(PictureCover, PixelsAreThoseOfTheFullDrawingWhateverThePicture) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TBitmap32>()> Make;
    TYxPngFillType Fill;
    bool Hides;
    // The resource list keeps pixels and draw settings but not a resampler:
    // a linear one is given to the stored picture.
    bool Interpolated = false;
  };
  // Copied pictures replace every pixel whatever they hold; blended ones
  // may let something show and are not searched for it.
  auto copied = [](std::unique_ptr<TBitmap32> P) {
    P->SetDrawMode(dmOpaque);
    return P;
  };
  const TCase cases[] = {
      {"copied, stretched", [&] { return copied(Picture(60, 40, 1)); }, ftStretch, true},
      {"copied, tiled", [&] { return copied(Picture(50, 30, 2)); }, ftTile, true},
      {"copied at the panel's size", [&] { return copied(Picture(120, 80, 3)); }, ftStretch, true},
      {"copied with its transparent pixels", [&] { return copied(Picture(60, 40, 4, 0x40)); }, ftStretch, true},
      {"copied, interpolated", [&] { return copied(Picture(60, 40, 5)); }, ftStretch, true, true},
      {"copied, centred", [&] { return copied(Picture(60, 40, 6)); }, ftCenter, false},
      {"copied, at its size", [&] { return copied(Picture(60, 40, 7)); }, ftNormal, false},
      {"blended, every pixel opaque", [] { return Picture(60, 40, 8); }, ftStretch, false},
      {"blended, one translucent pixel",
       [] {
         auto p = Picture(60, 40, 9);
         p->SetPixel(59, 39, 0x80FFFFFF);
         return p;
       },
       ftStretch, false},
      {"blended at master alpha 128",
       [] {
         auto p = Picture(60, 40, 10, 0x80);
         p->SetMasterAlpha(128);
         return p;
       },
       ftTile, false},
      {"blended, interpolated", [] { return Picture(60, 40, 11, 0xC0); }, ftStretch, false, true},
      {"colour key",
       [] {
         auto p = Picture(60, 40, 12);
         p->SetDrawMode(dmTransparent);
         p->SetOuterColor(p->Pixel(0, 0));
         return p;
       },
       ftStretch, false},
  };
  TBackdrop* back = nullptr;
  TYxSkinPanel* p = CheckerPanel(back);
  auto* probe = Add<TCoverProbe>(back, TRect(10, 20, 130, 100));
  probe->SetBackgroundImage(kPic);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetPicture(*c.Make());
    if (c.Interpolated) Pic()->SetResampler(std::make_unique<TLinearResampler>());
    probe->SetBackgroundFillType(c.Fill);
    probe->Flush();
    EXPECT_EQ(probe->PictureHidesFill(probe->Buffer()), c.Hides);
    p->SetBackgroundFillType(c.Fill);
    p->Invalidate();
    p->Flush();
    EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, back->Buffer())));
    // The buffer is drawn again over what the last case left in it.
    p->Invalidate();
    p->Flush();
    EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, back->Buffer())));
  }
}

TEST_F(PictureCover, ParentIsNotRepaintedUnderACoveringPictureUntilItCanShow) {
  TCountingForm* f = nullptr;
  Application()->CreateForm(f);
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 200, 150);
  f->SetColor(TColor(0x3060A0));
  auto* p = new TYxSkinPanel(f);
  p->SetBounds(10, 20, 120, 80);
  p->SetBorderSides(TSides{});
  p->SetBackgroundFillType(ftStretch);
  p->SetParent(f);
  // Copied, with a transparent hole.
  auto holed = Picture(60, 40, 21);
  holed->FillRect(20, 10, 40, 30, 0x00000000);
  holed->SetDrawMode(dmOpaque);
  SetPicture(*holed);
  p->SetBackgroundImage(kPic);
  f->Show();
  Headless().ProcessPending();
  TBitmap32 formPixels(200, 150);
  formPixels.Clear(Color32(f->Color()) | 0xFF000000u);

  f->Paints = 0;
  p->Invalidate();
  p->Flush();
  EXPECT_EQ(f->Paints, 0) << "a copied picture hides the form";
  EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, &formPixels)));

  // The same picture object, now blended: the form shows through the hole
  // and through the veil.
  Pic()->SetDrawMode(dmBlend);
  p->Invalidate();
  p->Flush();
  EXPECT_EQ(f->Paints, 1);
  EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, &formPixels)));

  // Copied again, then replaced under the same identifier by a blended one.
  Pic()->SetDrawMode(dmOpaque);
  f->Paints = 0;
  p->Invalidate();
  p->Flush();
  EXPECT_EQ(f->Paints, 0);
  SetPicture(*Picture(60, 40, 22, 0xA0));
  p->Invalidate();
  p->Flush();
  EXPECT_EQ(f->Paints, 1);
  EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, &formPixels)));

  // A background event wants to see the background: it is drawn.
  SetPicture(*holed);
  int seen = 0;
  p->OnBackgroundChanged = [&](TObject*, TBitmap32* B) {
    ++seen;
    EXPECT_EQ(B->Pixel(5, 5), formPixels.Pixel(15, 25));
  };
  f->Paints = 0;
  p->Invalidate();
  p->Flush();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(f->Paints, 1);
  EXPECT_TRUE(SameBitmaps(*p->Buffer(), *FullDrawing(p, &formPixels)));
}

TEST_F(PictureCover, PanelsWithABodyOfTheirOwnStillSeeTheirParent) {
  TBackdrop* back = Backdrop(TColor(0x404040), true, 200, 150);
  auto pic = Picture(60, 40, 31);
  pic->SetDrawMode(dmOpaque);
  SetPicture(*pic);
  auto* p = Add<TOwnBodyPanel>(back, TRect(10, 20, 130, 100));
  p->SetBackgroundImage(kPic);
  p->SetBackgroundFillType(ftStretch);
  p->Invalidate();
  p->Flush();
  // The body drew no picture: the checker behind the panel shows.
  TBitmap32 expect(120, 80);
  expect.Draw(0, 0, TRect(10, 20, 130, 100), *back->Buffer());
  expect.FillRectTS(0, 0, 4, 4, 0x80FF0000);
  EXPECT_TRUE(SameBitmaps(*p->Buffer(), expect));
}

// ---- button faces

class TFaceButton : public TYxSkinButton {
  YX_CLASS(TFaceButton, TYxSkinButton)
 public:
  using TYxSkinButton::TYxSkinButton;
  void SetHot(bool V) {
    FMouseIn = V;
    Invalidate();
  }
};

class ButtonFaces : public PictureCover {
 protected:
  static void SetFaces(uint32_t Seed) {
    TBitmap32 strip;
    strip.SetSize(5 * 30, 24);
    std::mt19937 rng(Seed);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 150; ++x) strip.SetPixel(x, y, rng() % 4 == 0 ? 0x00000000u : rng() | 0x40000000u);
    strip.SetDrawMode(dmBlend);
    if (TYxSkinResManagerObj()->IndexOfRes(kFaces) >= 0)
      TYxSkinResManagerObj()->ReplaceRes(kFaces, &strip);
    else
      TYxSkinResManagerObj()->AddRes(&strip, kFaces, u"");
  }
  // Frame Index of the strip stretched over the backdrop behind B.
  static std::unique_ptr<TBitmap32> Face(TYxSkinButton* B, TBackdrop* Back, int Index) {
    auto e = std::make_unique<TBitmap32>(B->Width(), B->Height());
    e->Draw(0, 0, B->BoundsRect(), *Back->Buffer());
    TYxSkinImage frame;
    EXPECT_TRUE(B->Pictures()->GetImageByIndex(Index, &frame));
    StretchBitmap(&frame, e.get(), false);
    return e;
  }
};

TEST_F(ButtonFaces, KeptFacesFollowSizeStateAndPicture) {
  SetFaces(41);
  TBackdrop* back = Backdrop(TColor(0x404040), true, 200, 150);
  auto* b = Add<TFaceButton>(back, TRect(10, 10, 68, 37));
  b->SetCaptionVisible(false);
  b->Pictures()->SetImage(kFaces);
  b->Flush();
  EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 0)));

  // Hot and back: each look has its own face.
  b->SetHot(true);
  b->Flush();
  EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 1)));
  b->SetHot(false);
  b->Flush();
  EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 0)));

  // Wider, taller, then narrower than the frame.
  for (const TRect& r : {TRect(10, 10, 110, 37), TRect(10, 10, 110, 60), TRect(10, 10, 26, 37)}) {
    b->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    b->Invalidate();
    b->Flush();
    EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 0))) << r.Width() << "x" << r.Height();
  }

  // New pixels for the same picture identifier.
  const auto before = std::make_unique<TBitmap32>();
  before->Assign(*b->Buffer());
  SetFaces(42);
  b->Invalidate();
  b->Flush();
  EXPECT_FALSE(SameBitmaps(*b->Buffer(), *before));
  EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 0)));

  // Another cut of the strip.
  b->Pictures()->SetCount(3);
  b->Flush();
  EXPECT_TRUE(SameBitmaps(*b->Buffer(), *Face(b, back, 0)));
}

}  // namespace
}  // namespace yx
