// The stretched picture background of the form skin: the cover scaling it
// is built with draws in place, and a drag's quick pictures give way to the
// same smooth picture a form of the final size gets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::NewForm;
using test::ResetDesktop;

// Bounds as the library truncates them (rounding noise below a whole number
// counts as that number).
int Bound(double V) {
  const double R = std::nearbyint(V);
  return std::fabs(V - R) < 1e-3 ? int(R) : int(std::trunc(V));
}

// Cover scaling done the long way: the shown part of the scaled picture
// combined (by the picture's draw settings) into a cleared picture of its
// own, which is then copied over the destination within its clip.
void CoverThroughScratch(TBitmap32& Src, TBitmap32& Dst, bool Nearest) {
  const int SW = Src.Width(), SH = Src.Height(), DW = Dst.Width(), DH = Dst.Height();
  const float s = float(std::max(double(DW) / SW, double(DH) / SH));
  if (Nearest)
    Src.SetResampler(std::make_unique<TNearestResampler>());
  else
    Src.SetResampler(std::make_unique<TLinearResampler>());
  Src.Resampler()->PixelAccessMode = pamTransparentEdge;
  TAffineTransformation T;
  T.SrcRect = TFloatRect(0, 0, TFloat(SW), TFloat(SH));
  T.Scale(s, s);
  const TFloatRect B = T.GetTransformedBounds();
  const TRect R(Bound(B.Left), Bound(B.Top), Bound(B.Right), Bound(B.Bottom));
  const TPoint At((DW - R.Width()) / 2, (DH - R.Height()) / 2);
  TRect Shown;
  if (!IntersectRect(Shown, TRect(At.X, At.Y, At.X + R.Width(), At.Y + R.Height()), TRect(0, 0, DW, DH))) return;
  T.Translate(At.X - Shown.Left, At.Y - Shown.Top);
  TBitmap32 Tmp(Shown.Width(), Shown.Height());
  Transform_PerPixel(Tmp, Src, T, Tmp.BoundsRect());
  Dst.Draw(Shown.Left, Shown.Top, Tmp);
}

void FillTranslucent(TBitmap32& B, uint32_t Seed) {
  std::mt19937 rng(Seed);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      // Smooth enough to look like a picture, with transparent and opaque
      // patches and a ragged alpha elsewhere.
      uint32_t a = (x / 3 + y / 2) % 3 == 0 ? 0 : (x + y) % 5 == 0 ? 255 : rng() & 0xFF;
      B.SetPixel(x, y, (a << 24) | ((x * 9 + y) & 0xFF) << 16 | ((y * 7) & 0xFF) << 8 | (rng() & 0xFF));
    }
}

TEST(PictureBackground, CoverScalingInPlaceMatchesCombiningThroughAScratchPicture) {
  const struct {
    int SW, SH, DW, DH;
  } sizes[] = {{60, 134, 330, 210}, {68, 27, 300, 60}, {40, 40, 33, 47}, {7, 3, 101, 77}, {300, 20, 97, 33}};
  const struct {
    const char* Name;
    TDrawMode Mode;
    TCombineMode Combine;
    uint8_t Master;
  } draws[] = {{"opaque", dmOpaque, cmBlend, 255},
               {"blend", dmBlend, cmBlend, 255},
               {"blend master", dmBlend, cmBlend, 90},
               {"merge", dmBlend, cmMerge, 255},
               {"colour key", dmTransparent, cmBlend, 255}};
  uint32_t seed = 1;
  for (const auto& sz : sizes)
    for (const auto& dm : draws)
      for (bool nearest : {true, false})
        for (bool clipped : {false, true}) {
          SCOPED_TRACE(testing::Message() << sz.SW << "x" << sz.SH << " -> " << sz.DW << "x" << sz.DH << " "
                                          << dm.Name << (nearest ? " nearest" : " linear")
                                          << (clipped ? " clipped" : ""));
          TBitmap32 src(sz.SW, sz.SH);
          FillTranslucent(src, ++seed);
          src.SetDrawMode(dm.Mode);
          src.SetCombineMode(dm.Combine);
          src.SetMasterAlpha(dm.Master);
          src.SetOuterColor(src.Pixel(0, 0));
          TBitmap32 expected(sz.DW, sz.DH), actual(sz.DW, sz.DH);
          expected.Clear(0xFF102030);
          actual.Clear(0xFF102030);
          if (clipped) {
            const TRect clip(5, 3, sz.DW - 7, sz.DH - 2);
            expected.SetClipRect(clip);
            actual.SetClipRect(clip);
          }
          CoverThroughScratch(src, expected, nearest);
          AutoStretchBitmap(&src, &actual, false, 0.0f, nearest);
          int diff = 0;
          TPoint first(-1, -1);
          for (int y = 0; y < sz.DH; ++y)
            for (int x = 0; x < sz.DW; ++x)
              if (expected.Pixel(x, y) != actual.Pixel(x, y) && diff++ == 0) first = TPoint(x, y);
          EXPECT_EQ(diff, 0) << "first at " << first.X << "," << first.Y;
        }
}

TEST(PictureBackground, CoverScalingReportsOneChange) {
  TBitmap32 src(20, 10), dst(64, 48);
  FillTranslucent(src, 3);
  int changes = 0;
  dst.OnChange = [&](TBitmap32*) { ++changes; };
  AutoStretchBitmap(&src, &dst, false, 0.0f, false);
  EXPECT_EQ(changes, 1);
  // A fully faded picture still clears what it covers.
  src.SetDrawMode(dmBlend);
  src.SetMasterAlpha(0);
  dst.Clear(0xFFFFFFFF);
  changes = 0;
  AutoStretchBitmap(&src, &dst, false, 0.0f, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dst.Pixel(30, 20), 0u);
}

// --- The form's background through a drag ---------------------------------------------------

class PictureBackgroundForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDesktop();
    AddBackdrop();
  }
  void TearDown() override { ResetDesktop(); }

  static void AddBackdrop() {
    if (TYxSkinResManagerObj()->IndexOfRes(u"PictureBackgroundTestBackdrop") >= 0) return;
    TBitmap32 pic(90, 70);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x)
        pic.SetPixel(x, y, Color32(uint8_t(40 + x * 2), uint8_t(90 + y * 2), uint8_t((x * y) & 0xFF)));
    TYxSkinResManagerObj()->AddRes(&pic, u"PictureBackgroundTestBackdrop", u"picture background test");
  }

  TYxSkinForm* MakeStretched(int W, int H, HWND* Wnd = nullptr) {
    TForm* f = NewForm(W, H, bsSizeable);
    auto* skin = new TYxSkinForm(f);
    skin->SetStyle(ssPicture);
    skin->SetFillStyle(mfsStretch);
    skin->SetCustomPicture(u"PictureBackgroundTestBackdrop");
    f->Show();
    Headless().AdvanceTime(200);
    if (Wnd) *Wnd = f->Handle();
    return skin;
  }

  static void SizeTo(HWND H, int W, int Ht) {
    SetWindowPos(H, 0, 0, 0, W, Ht, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(H);
    Headless().AdvanceTime(60);
  }

  static std::string FirstDifference(const TBitmap32& A, const TBitmap32& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height())
      return std::to_string(A.Width()) + "x" + std::to_string(A.Height()) + " against " +
             std::to_string(B.Width()) + "x" + std::to_string(B.Height());
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) return "differs at " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }
};

TEST_F(PictureBackgroundForm, DragShowsQuickPicturesThenTheSmoothOneOfTheFinalSize) {
  HWND h = 0;
  TYxSkinForm* skin = MakeStretched(300, 200, &h);
  // The reference: built smoothly and quickly at the size the drag passes.
  TYxSkinImage* res = LookupYxPicture(u"PictureBackgroundTestBackdrop");
  ASSERT_NE(res, nullptr);
  TBitmap32 pic;
  pic.Assign(*res);
  auto cover = [&](int W, int H, bool Nearest) {
    auto b = std::make_unique<TBitmap32>(W + 10, H + 10);
    b->Clear(0xFFFFFFFF);
    AutoStretchBitmap(&pic, b.get(), false, 0, Nearest);
    return b;
  };

  SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
  SizeTo(h, 340, 230);
  EXPECT_EQ(FirstDifference(*skin->BackgroundPicture(), *cover(340, 230, true)), "");
  SizeTo(h, 371, 251);
  EXPECT_EQ(FirstDifference(*skin->BackgroundPicture(), *cover(371, 251, true)), "");
  SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
  UpdateWindow(h);
  Headless().AdvanceTime(60);
  EXPECT_EQ(FirstDifference(*skin->BackgroundPicture(), *cover(371, 251, false)), "");
  // And it is the picture a form made at that size shows.
  TYxSkinForm* other = MakeStretched(371, 251);
  EXPECT_EQ(FirstDifference(*skin->BackgroundPicture(), *other->BackgroundPicture()), "");
}

}  // namespace
}  // namespace yx
