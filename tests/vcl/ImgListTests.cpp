// Image lists: adding with alpha, masks and mask colours, drawing in every
// state, GetBitmap, deleting and replacing, change links and streaming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Streaming.h"
#include "tests/support/Golden.h"

namespace yx {
namespace {

// A W x H bitmap of one colour (straight ARGB).
std::unique_ptr<TBitmap> Solid(int W, int H, TColor32 C, TAlphaFormat F = afIgnored) {
  // Clear fills every pixel with C as given. The format is only a tag set afterwards, so the same
  // pixels can be read as straight, premultiplied or ignored alpha.
  auto b = std::make_unique<TBitmap>(W, H);
  b->Bitmap32().Clear(C);
  b->SetAlphaFormat(F);
  return b;
}

TEST(ImgList, DefaultsAndSize) {
  // A list made without sizes is 16 x 16, and the sized constructor takes width then height.
  TImageList il(nullptr);
  EXPECT_EQ(il.Width(), 16);
  EXPECT_EQ(il.Height(), 16);
  EXPECT_EQ(il.Count(), 0);
  EXPECT_EQ(il.BkColor(), clNone);
  EXPECT_EQ(il.BlendColor(), clNone);
  EXPECT_EQ(il.DrawingStyle(), dsNormal);
  EXPECT_TRUE(il.Masked());
  TImageList sized(nullptr, 24, 20);
  EXPECT_EQ(sized.Width(), 24);
  EXPECT_EQ(sized.Height(), 20);
}

TEST(ImgList, AddSplitsWideBitmapsAndReturnsTheFirstIndex) {
  TImageList il(nullptr, 4, 4);
  auto a = Solid(4, 4, clRed32);
  EXPECT_EQ(il.Add(a.get(), nullptr), 0);
  auto strip = Solid(12, 4, clBlue32);
  strip->Bitmap32().FillRect(4, 0, 8, 4, clLime32);
  // The 12-pixel-wide strip is cut into three 4 x 4 images at indices 1 to 3, and Add returns the
  // first of them. The middle cell was filled lime, which is why index 2 is lime.
  EXPECT_EQ(il.Add(strip.get(), nullptr), 1);
  ASSERT_EQ(il.Count(), 4);
  EXPECT_EQ(il.Image32(1)->Pixel(0, 0), clBlue32);
  EXPECT_EQ(il.Image32(2)->Pixel(3, 3), clLime32);
  EXPECT_EQ(il.Image32(3)->Pixel(0, 0), clBlue32);
  // A null or empty bitmap adds nothing and returns -1. An index past the end gives a null image
  // rather than an error.
  EXPECT_EQ(il.Add(nullptr, nullptr), -1);
  TBitmap empty;
  EXPECT_EQ(il.Add(&empty, nullptr), -1);
  EXPECT_EQ(il.Count(), 4);
  EXPECT_EQ(il.Image32(4), nullptr);
}

TEST(ImgList, AlphaIsTakenAsTheBitmapSays) {
  const TColor32 half = Color32(200, 100, 0, 128);
  struct Case {
    const char* Name;
    TAlphaFormat Format;
    TPixelFormat Pixels;
    TColorDepth Depth;
    TColor32 In, Stored;
  } cases[] = {
      {"straight alpha", afDefined, pf32bit, cdDeviceDependent, half, half},
      {"premultiplied alpha", afPremultiplied, pf32bit, cdDeviceDependent, Color32(100, 50, 0, 128), half},
      {"ignored alpha is opaque", afIgnored, pf32bit, cdDeviceDependent, half, SetAlpha(half, 255)},
      {"ignored alpha counts in a 32-bit list", afIgnored, pf32bit, cd32Bit, half, half},
      {"all-zero alpha is opaque in a 32-bit list", afIgnored, pf32bit, cd32Bit, Color32(1, 2, 3, 0),
       Color32(1, 2, 3, 255)},
      {"24-bit is opaque", afDefined, pf24bit, cd32Bit, half, SetAlpha(half, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TImageList il(nullptr, 2, 2);
    il.SetColorDepth(c.Depth);
    auto b = Solid(2, 2, c.In, c.Format);
    b->SetPixelFormat(c.Pixels);
    ASSERT_EQ(il.Add(b.get(), nullptr), 0);
    const TColor32 got = il.Image32(0)->Pixel(1, 1);
    // Each of the four bytes is compared on its own with a tolerance of 1, to allow for rounding
    // when alpha is converted.
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.Stored >> shift) & 0xFF), 1) << std::hex << got;
  }
}

TEST(ImgList, MasksAndMaskColoursMakePixelsTransparent) {
  TImageList il(nullptr, 3, 1);
  auto img = Solid(3, 1, clRed32);
  img->ScanLine(0)[1] = clFuchsia32;
  auto mask = Solid(3, 1, clBlack32);
  mask->ScanLine(0)[2] = clWhite32;
  // With an explicit mask, only the white mask pixel becomes transparent. The fuchsia image pixel
  // stays opaque because no mask colour is in use.
  il.Add(img.get(), mask.get());
  EXPECT_EQ(il.Image32(0)->Pixel(0, 0), clRed32);
  EXPECT_EQ(il.Image32(0)->Pixel(1, 0), clFuchsia32);
  EXPECT_EQ(AlphaComponent(il.Image32(0)->Pixel(2, 0)), 0) << "white in the mask";
  il.AddMasked(img.get(), clFuchsia);
  EXPECT_EQ(il.Image32(1)->Pixel(0, 0), clRed32);
  EXPECT_EQ(AlphaComponent(il.Image32(1)->Pixel(1, 0)), 0) << "the mask colour";
  img->ScanLine(0)[0] = clLime32;  // clDefault: the bottom-left pixel's colour
  // The image is one row high, so its bottom-left pixel is (0, 0), now lime. Lime becomes
  // transparent while the red at x = 2 stays.
  il.AddMasked(img.get(), clDefault);
  EXPECT_EQ(AlphaComponent(il.Image32(2)->Pixel(0, 0)), 0);
  EXPECT_EQ(il.Image32(2)->Pixel(2, 0), clRed32);
}

TEST(ImgList, DeleteReplaceInsertMoveAndClear) {
  TImageList il(nullptr, 1, 1);
  const TColor32 colors[] = {clRed32, clLime32, clBlue32};
  for (TColor32 c : colors) il.Add(Solid(1, 1, c).get(), nullptr);
  auto at = [&](int i) { return il.Image32(i)->Pixel(0, 0); };
  // Trace: R L B, then Delete(1) gives R B, Replace(0) gives Y B, Insert(1) gives Y W B, Insert(3)
  // appends to give Y W B K, and Move(0, 3) gives W B K Y.
  il.Delete(1);
  ASSERT_EQ(il.Count(), 2);
  EXPECT_EQ(at(1), clBlue32);
  il.Replace(0, Solid(1, 1, clYellow32).get(), nullptr);
  EXPECT_EQ(at(0), clYellow32);
  il.Insert(1, Solid(1, 1, clWhite32).get(), nullptr);
  EXPECT_EQ(at(1), clWhite32);
  EXPECT_EQ(at(2), clBlue32);
  il.Insert(3, Solid(1, 1, clBlack32).get(), nullptr);  // at the end
  EXPECT_EQ(at(3), clBlack32);
  il.Move(0, 3);
  EXPECT_EQ(at(3), clYellow32);
  EXPECT_EQ(at(0), clWhite32);
  // Index 4 equals the count, so it is out of range for Delete and Replace. Insert accepts the
  // count itself, but 9 is past it.
  EXPECT_THROW(il.Delete(4), EListError);
  EXPECT_THROW(il.Replace(-2, Solid(1, 1, 0).get(), nullptr), EListError);
  EXPECT_THROW(il.Insert(9, Solid(1, 1, 0).get(), nullptr), EListError);
  // An index of -1 deletes every image.
  il.Delete(-1);
  EXPECT_EQ(il.Count(), 0);
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  il.Clear();
  EXPECT_EQ(il.Count(), 0);
}

TEST(ImgList, ChangingTheSizeRemovesTheImages) {
  TImageList il(nullptr, 2, 2);
  il.Add(Solid(2, 2, clRed32).get(), nullptr);
  // Changing the image size drops all images, because they no longer fit the new dimensions.
  il.SetWidth(3);
  EXPECT_EQ(il.Count(), 0);
  EXPECT_EQ(il.Width(), 3);
}

TEST(ImgList, ChangeLinksHearChangesInRegistrationOrderBeforeOnChange) {
  TImageList il(nullptr, 1, 1);
  std::vector<std::string> log;
  TChangeLink a, b;
  a.OnChange = [&](TObject* s) { log.push_back(s == &il ? "a" : "a?"); };
  b.OnChange = [&](TObject* s) { log.push_back(s == &il ? "b" : "b?"); };
  il.OnChange = [&](TObject*) { log.push_back("list"); };
  il.RegisterChanges(&b);
  il.RegisterChanges(&a);
  // A second registration of the same link is ignored, so notices go out in first-registration
  // order, b then a, and the list's own OnChange comes last.
  il.RegisterChanges(&b);  // once only
  EXPECT_EQ(a.Sender(), &il);
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "list"}));
  log.clear();
  il.UnRegisterChanges(&b);
  // Unregistering clears the link's sender and stops its notices.
  EXPECT_EQ(b.Sender(), nullptr);
  il.Delete(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "list"}));
}

TEST(ImgList, UpdatesAreHeldAndSentOnce) {
  TImageList il(nullptr, 1, 1);
  int calls = 0;
  TChangeLink link;
  link.OnChange = [&](TObject*) { ++calls; };
  il.RegisterChanges(&link);
  il.BeginUpdate();
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  il.Delete(0);
  EXPECT_EQ(calls, 0);
  // All the changes made inside the update are merged into a single notice when the update ends.
  // An update with no changes sends nothing.
  il.EndUpdate();
  EXPECT_EQ(calls, 1);
  il.BeginUpdate();
  il.EndUpdate();
  EXPECT_EQ(calls, 1) << "nothing changed";
}

TEST(ImgList, LinksAndListsMayGoFirst) {
  auto il = std::make_unique<TImageList>(nullptr);
  auto link = std::make_unique<TChangeLink>();
  il->RegisterChanges(link.get());
  // The link is destroyed while still registered. The following Add must notify without touching
  // it.
  link.reset();  // unregisters itself
  il->Add(Solid(16, 16, clRed32).get(), nullptr);
  TChangeLink other;
  il->RegisterChanges(&other);
  // Destroying the list first clears the sender of every link still registered.
  il.reset();
  EXPECT_EQ(other.Sender(), nullptr);
}

TEST(ImgList, AHandlerMayUnregisterOtherLinks) {
  TImageList il(nullptr, 1, 1);
  TChangeLink a, b;
  int bCalls = 0;
  // a runs first and removes b during the same notice. The test expects b not to be called for
  // that change.
  a.OnChange = [&](TObject*) { il.UnRegisterChanges(&b); };
  b.OnChange = [&](TObject*) { ++bCalls; };
  il.RegisterChanges(&a);
  il.RegisterChanges(&b);
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  EXPECT_EQ(bCalls, 0);
}

// ---------------------------------------------------------------- drawing

TColor32 DrawOne(TImageList& il, int Index, bool Enabled, TColor Background = clWhite) {
  // A 1 x 1 target is filled with Background first, so the returned pixel shows how the image was
  // blended over it.
  TBitmap dst(1, 1);
  dst.Canvas()->Brush()->SetColor(Background);
  dst.Canvas()->FillRect(TRect(0, 0, 1, 1));
  il.Draw(dst.Canvas(), 0, 0, Index, Enabled);
  return dst.ScanLine(0)[0];
}

TEST(ImgListDraw, StatesAndStyles) {
  struct Case {
    const char* Name;
    TColor32 Image;
    TDrawingStyle Style;
    TColor Blend, Bk;
    bool Enabled;
    TColor32 Expected;
  } cases[] = {
      {"opaque", clRed32, dsNormal, clNone, clNone, true, clRed32},
      {"half alpha over white", Color32(0, 0, 0, 128), dsNormal, clNone, clNone, true, Color32(127, 127, 127)},
      {"transparent leaves the background", 0, dsNormal, clNone, clNone, true, clWhite32},
      {"disabled is grey", clRed32, dsNormal, clNone, clNone, false, Gray32(uint8_t(Intensity(clRed32)))},
      {"selected blends half the blend colour", clRed32, dsSelected, clBlue, clNone, true, Color32(128, 0, 128)},
      {"focus blends a quarter", clRed32, dsFocus, clBlue, clNone, true, Color32(192, 0, 64)},
      {"no blend colour, no blend", clRed32, dsSelected, clNone, clNone, true, clRed32},
      {"background colour under transparent pixels", 0, dsNormal, clNone, clLime, true, clLime32},
      {"transparent style ignores the background", 0, dsTransparent, clNone, clLime, true, clWhite32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TImageList il(nullptr, 1, 1);
    il.AddBitmap32(TBitmap32(1, 1));
    // The one image is overwritten in place through Image32, so each case sets its pixel directly
    // with no alpha conversion on Add.
    const_cast<TBitmap32*>(il.Image32(0))->SetPixel(0, 0, c.Image);
    il.SetDrawingStyle(c.Style);
    il.SetBlendColor(c.Blend);
    il.SetBkColor(c.Bk);
    const TColor32 got = DrawOne(il, 0, c.Enabled);
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.Expected >> shift) & 0xFF), 1) << std::hex << got;
  }
}

TEST(ImgListDraw, OutOfRangeIndicesDrawNothing) {
  TImageList il(nullptr, 1, 1);
  il.Add(Solid(1, 1, clRed32).get(), nullptr);
  // Index 1 is past the one image and -1 is before it. Neither draws anything, and the white
  // background stays.
  EXPECT_EQ(DrawOne(il, 1, true), clWhite32);
  EXPECT_EQ(DrawOne(il, -1, true), clWhite32);
}

TEST(ImgListDraw, MaskImageType) {
  TImageList il(nullptr, 2, 1);
  TBitmap32 px(2, 1);
  px.SetPixel(0, 0, Color32(255, 0, 0, 200));
  px.SetPixel(1, 0, Color32(255, 0, 0, 20));
  il.AddBitmap32(px);
  TBitmap dst(2, 1);
  // Drawn as a mask, the pixel with high alpha (200) comes out black and the one with low alpha
  // (20) comes out white.
  il.Draw(dst.Canvas(), 0, 0, 0, dsNormal, itMask);
  EXPECT_EQ(dst.ScanLine(0)[0], clBlack32);
  EXPECT_EQ(dst.ScanLine(0)[1], clWhite32);
}

// A derived list draws its own way; Draw goes through DoDraw with the flags.
class TRecordingList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
  // Each call to DoDraw appends one style flag set and one enabled flag, in the order the calls
  // arrive.
  std::vector<uint32_t> Styles;
  std::vector<bool> Enabled;

 protected:
  void DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool AEnabled) override {
    Styles.push_back(Style);
    Enabled.push_back(AEnabled);
    // After recording, the call goes on to the base class, so the list still draws normally.
    TCustomImageList::DoDraw(Index, Canvas, X, Y, Style, AEnabled);
  }
};

TEST(ImgListDraw, DrawPassesItsStyleToDoDraw) {
  TRecordingList il(nullptr);
  TBitmap dst(16, 16);
  il.Draw(dst.Canvas(), 0, 0, 0, false);
  il.Draw(dst.Canvas(), 0, 0, 0, dsSelected, itImage);
  il.Draw(dst.Canvas(), 0, 0, 0, dsFocus, itMask);
  il.Draw(dst.Canvas(), 0, 0, 0, dsTransparent, itImage);
  // The overload taking a bool passes ILD_NORMAL along with that flag. The style overloads pass
  // enabled as true, and itMask adds ILD_MASK to the style's flag.
  EXPECT_EQ(il.Styles, (std::vector<uint32_t>{ILD_NORMAL, ILD_SELECTED, ILD_FOCUS | ILD_MASK, ILD_TRANSPARENT}));
  EXPECT_EQ(il.Enabled, (std::vector<bool>{false, true, true, true}));
}

TEST(ImgListDraw, GoldenEnabledAndDisabled) {
  // A 12 x 12 icon: a blue disc with a soft edge on a transparent ground and
  // a red square; drawn enabled, disabled and selected over a light grey.
  TImageList il(nullptr, 12, 12);
  TBitmap32 px(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // Alpha falls from 1 to 0 over the last pixel inside radius 5.5. At the centre, pixel (5, 5)
      // has d of about 0.71 and is fully opaque. Pixel (1, 5) has d of about 4.53, giving alpha
      // 0.97, or 247.
      const double dx = x + 0.5 - 6, dy = y + 0.5 - 6, d = std::sqrt(dx * dx + dy * dy);
      const double a = std::clamp(5.5 - d, 0.0, 1.0);
      px.SetPixel(x, y, Color32(30, 90, 220, uint8_t(a * 255 + 0.5)));
    }
  px.FillRect(7, 7, 11, 11, Color32(220, 40, 40));
  il.AddBitmap32(px);
  il.SetBlendColor(clHighlight);
  // Three 12-pixel-wide drawings at x = 2, 16 and 30 fit in 44 columns, with a 2-pixel margin
  // around each.
  TBitmap dst(44, 16);
  dst.Canvas()->Brush()->SetColor(TColor(0xE0E0E0));
  dst.Canvas()->FillRect(TRect(0, 0, 44, 16));
  il.Draw(dst.Canvas(), 2, 2, 0, true);
  il.Draw(dst.Canvas(), 16, 2, 0, false);
  il.Draw(dst.Canvas(), 30, 2, 0, dsSelected, itImage, true);
  EXPECT_GOLDEN(dst.Bitmap32(), "vcl/ImgList/enabled_disabled_selected");
}

TEST(ImgList, GetBitmapAndGetIcon) {
  TImageList il(nullptr, 2, 2);
  TBitmap32 px(2, 2);
  px.SetPixel(1, 0, Color32(1, 2, 3, 4));
  il.AddBitmap32(px);
  TBitmap b;
  // GetBitmap gives a 32-bit bitmap with defined alpha, so even the alpha of 4 comes back exactly.
  // For a missing index it returns false.
  EXPECT_TRUE(il.GetBitmap(0, &b));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.AlphaFormat(), afDefined);
  EXPECT_EQ(b.ScanLine(0)[1], Color32(1, 2, 3, 4));
  EXPECT_FALSE(il.GetBitmap(1, &b));
  TIcon icon;
  EXPECT_TRUE(il.GetIcon(0, &icon));
  EXPECT_EQ(icon.Bitmap32().Pixel(1, 0), Color32(1, 2, 3, 4));
  // The icon filled by GetIcon has pixels, so it also gets a live handle.
  EXPECT_NE(icon.Handle(), 0u);
}

TEST(ImgList, AddIconScalesToTheListSize) {
  TImageList il(nullptr, 4, 4);
  TIcon icon;
  TBitmap32 px(8, 8);
  px.FillRect(0, 0, 4, 8, clRed32);
  px.FillRect(4, 0, 8, 8, clBlue32);
  icon.SetBitmap32(px);
  // The 8 x 8 icon is scaled to the 4 x 4 list, so its left red half and right blue half end up at
  // (0, 0) and (3, 3).
  EXPECT_EQ(il.AddIcon(&icon), 0);
  EXPECT_EQ(il.Image32(0)->Pixel(0, 0), clRed32);
  EXPECT_EQ(il.Image32(0)->Pixel(3, 3), clBlue32);
}

TEST(ImgList, AssignCopiesImagesAndSettings) {
  TImageList a(nullptr, 3, 2), b(nullptr);
  a.Add(Solid(6, 2, clRed32).get(), nullptr);
  a.SetBkColor(clLime);
  int calls = 0;
  b.OnChange = [&](TObject*) { ++calls; };
  // Assign copies the size, the colour settings and a separate copy of each image, and raises
  // OnChange once. The 6 x 2 source was split into 2 images of 3 x 2.
  b.Assign(&a);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.BkColor(), clLime);
  EXPECT_NE(b.Image32(0), a.Image32(0));
  EXPECT_EQ(b.Image32(1)->Pixel(2, 1), clRed32);
}

// ---------------------------------------------------------------- streaming

class ImgListStreaming : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClass<TImageList>(); }
};

TEST_F(ImgListStreaming, ImagesAndPropertiesRoundTripThroughBothForms) {
  // Counts from 1 to 40 exercise lists of several sizes. Every pixel differs by index and
  // position, and alpha 255 - i stays at 216 or above.
  for (int count : {1, 3, 17, 40}) {
    SCOPED_TRACE(count);
    TImageList il(nullptr, 5, 3);
    il.SetName(u"Images");
    il.SetColorDepth(cd32Bit);
    il.SetBlendColor(clBtnFace);
    for (int i = 0; i < count; ++i) {
      TBitmap32 px(5, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) px.SetPixel(x, y, Color32(uint8_t(i * 5), uint8_t(x * 50), uint8_t(y * 80), uint8_t(255 - i)));
      il.AddBitmap32(px);
    }
    const std::string text = WriteComponentToText(&il);
    EXPECT_NE(text.find("  BlendColor = clBtnFace\n"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("  ColorDepth = cd32Bit\n"), std::string::npos);
    EXPECT_NE(text.find("  Height = 3\n"), std::string::npos);
    // The bitmap data begins with the magic and version bytes, on the line after "{".
    EXPECT_NE(text.find("  Bitmap = {\n    5958494C01000000"), std::string::npos) << "the magic and version";
    for (int pass = 0; pass < 2; ++pass) {
      TImageList back(nullptr);
      int changes = 0;
      back.OnChange = [&](TObject*) { ++changes; };
      if (pass == 0) {
        ReadComponentFromText(text, &back);
      } else {
        TMemoryStream m;
        WriteComponent(m, &il);
        m.SetPosition(0);
        ReadComponent(m, &back);
      }
      // Reading fires OnChange at least once, through either form.
      EXPECT_GT(changes, 0);
      ASSERT_EQ(back.Count(), count);
      EXPECT_EQ(back.Width(), 5);
      EXPECT_EQ(back.Height(), 3);
      EXPECT_EQ(back.ColorDepth(), cd32Bit);
      for (int i = 0; i < count; ++i)
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 5; ++x)
            ASSERT_EQ(back.Image32(i)->Pixel(x, y), il.Image32(i)->Pixel(x, y)) << i << " " << x << "," << y;
    }
  }
}

TEST_F(ImgListStreaming, AnEmptyListWritesNoBitmap) {
  TImageList il(nullptr);
  il.SetName(u"Empty");
  // An empty list with default settings writes only its header and end line.
  EXPECT_EQ(WriteComponentToText(&il), "object Empty: TImageList\nend\n");
}

TEST_F(ImgListStreaming, DamagedDataFailsTheRead) {
  // Each text is a damaged form of that header: no magic at all, a different version byte, or
  // version 1 with data that stops after a few fields. Every one must throw and leave the list
  // empty.
  const char* texts[] = {
      "object I: TImageList\n  Bitmap = {00000000}\nend\n",
      "object I: TImageList\n  Bitmap = {5958494C020000000100000010000000100000}\nend\n",
      "object I: TImageList\n  Bitmap = {5958494C01000000010000001000000010000000}\nend\n",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    TImageList il(nullptr);
    EXPECT_ANY_THROW(ReadComponentFromText(t, &il));
    EXPECT_EQ(il.Count(), 0);
  }
}

}  // namespace
}  // namespace yx
