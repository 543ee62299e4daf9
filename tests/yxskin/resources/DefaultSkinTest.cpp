// The built-in default skin: the committed stored form is what the artwork
// program makes today, and the module created from it serves every picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "tests/yxskin/resources/SkinTestSupport.h"
#include "tools/skinart/SkinArt.h"
#include "tools/skinart/StoredForm.h"

namespace yx {
namespace {

TEST(DefaultSkin, RegeneratingGivesTheCommittedStoredForm) {
  std::string made = BuildDefaultSkinStoredForm();
  std::string_view stored = YxSkinResDMStoredForm();
  ASSERT_EQ(made.size(), stored.size()) << "regenerate with tools: skinart-storedform";
  EXPECT_TRUE(made == stored) << "regenerate with tools: skinart-storedform";
}

using DefaultSkinModule = TSkinWorld;

TEST_F(DefaultSkinModule, EveryPictureIsServedWithItsSizeModeAndPixels) {
  std::vector<TSkinArtPicture> art = DrawDefaultSkinPictures();
  ASSERT_EQ(art.size(), 84u);
  TYxSkinImageList* list = Manager->GetImageList();
  ASSERT_EQ(list->GetBitmaps()->Count(), 84);
  for (size_t i = 0; i < art.size(); ++i) {
    SCOPED_TRACE(Utf16ToUtf8(art[i].ResID));
    TYxSkinBitmapItem* item = list->GetBitmaps()->GetItem(int(i));
    EXPECT_EQ(item->GetResID(), art[i].ResID);
    // The manager puts the default pictures in cache mode until first use.
    EXPECT_TRUE(item->CacheMode());
    EXPECT_FALSE(item->HasBitmapObject());
    TYxSkinImage* pic = Manager->GetImageByName(art[i].ResID, true);
    ASSERT_NE(pic, nullptr);
    ASSERT_EQ(pic->Width(), art[i].Bitmap.Width());
    ASSERT_EQ(pic->Height(), art[i].Bitmap.Height());
    EXPECT_EQ(pic->DrawMode(), art[i].Opaque ? dmOpaque : dmBlend);
    EXPECT_EQ(pic->ResamplerClassName(), "TNearestResampler");
    EXPECT_EQ(0, std::memcmp(pic->Bits(), art[i].Bitmap.Bits(), size_t(pic->Width()) * pic->Height() * 4));
  }
  // The check box strip takes 8 + 68 x 17 x 4 bytes in the stored form.
  EXPECT_NE(std::string(YxSkinResDMStoredForm()).find("4400000011000000"), std::string::npos);
}

TEST_F(DefaultSkinModule, ButtonFramesComeOutOfTheStrip) {
  TPngPictures p;
  p.SetImage(u"YxSkinButton");
  p.SetCount(5);
  TYxSkinImage normal, hot;
  ASSERT_TRUE(p.GetNormalImage(&normal));
  ASSERT_TRUE(p.GetHotImage(&hot));
  EXPECT_EQ(normal.Width(), 68);
  EXPECT_EQ(normal.Height(), 27);
  EXPECT_NE(0, std::memcmp(normal.Bits(), hot.Bits(), 68 * 27 * 4));
}

TEST(DefaultSkin, TheModuleLoadsQuickly) {
  FinalizeYxSkinResDM();
  auto t0 = std::chrono::steady_clock::now();
  InitializeYxSkinResDM();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_TRUE(ExistsYxSkinResDM());
  // Generous for debug and sanitizer builds; a release build takes a few ms.
  EXPECT_LT(ms, 2000.0);
  RecordProperty("load_ms", std::to_string(ms));
  FinalizeYxSkinResDM();
}

}  // namespace
}  // namespace yx
