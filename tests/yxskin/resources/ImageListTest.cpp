// Skin bitmap lists: cache mode, streaming of items with their pixel block,
// the pixel-format fix, and the skin module created from its stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/rtl/Streams.h"
#include "platform/vcl/Streaming.h"
#include "tests/yxskin/resources/SkinTestSupport.h"
#include "yxskin/resources/uYxSkinImageList.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"

namespace yx {
namespace {

// Builds a W x H bitmap filled with the single colour C and set to draw mode M, and returns it so
// the test owns it for as long as it needs it.
std::unique_ptr<TBitmap32> Pic(int W, int H, TColor32 C, TDrawMode M = dmBlend) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(W, H);
  b->Clear(C);
  b->SetDrawMode(M);
  return b;
}

TEST(SkinImageList, CacheModeKeepsARawBlockAndMaterialisesOnce) {
  RegisterYxSkinImageListClasses();
  TYxSkinImageList list(nullptr);
  // With AutoCacheMode off, SetBitmap keeps a live bitmap object, so the test can watch
  // EnableCacheMode convert that object by hand.
  list.SetAutoCacheMode(false);
  TYxSkinBitmapItem* item = list.GetBitmaps()->Add();
  auto red = Pic(3, 2, 0x80FF0000);
  red->SetMasterAlpha(200);
  item->SetBitmap(red.get());
  EXPECT_FALSE(item->CacheMode());

  // Enabling cache mode drops the object and keeps only the raw block; GetBitmap then builds the
  // picture on demand with its width, pixels, draw mode and master alpha, and the item still
  // reports cache mode afterwards.
  item->EnableCacheMode();
  EXPECT_TRUE(item->CacheMode());
  EXPECT_FALSE(item->HasBitmapObject());
  TYxSkinImage* b1 = item->GetBitmap();
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(b1->Width(), 3);
  // Row 1, column 2 is the last pixel of the 3 x 2 picture.
  EXPECT_EQ(b1->ScanLine(1)[2], 0x80FF0000u);
  EXPECT_EQ(b1->DrawMode(), dmBlend);
  EXPECT_EQ(b1->MasterAlpha(), 200);
  EXPECT_EQ(item->GetBitmap(), b1);  // the same object the second time
  EXPECT_TRUE(item->CacheMode());

  // Disabling cache mode turns the item back into an object holding the same pixels.
  item->DisableCacheMode();
  EXPECT_FALSE(item->CacheMode());
  EXPECT_EQ(item->GetBitmap()->ScanLine(0)[0], 0x80FF0000u);
}

TEST(SkinImageList, SetBitmapOnACachedItemStaysCachedWithTheNewPicture) {
  TYxSkinImageList list(nullptr);  // AutoCacheMode on
  TYxSkinBitmapItem* item = list.GetBitmaps()->Add();
  auto a = Pic(2, 2, 0xFF00FF00);
  // SetBitmap caches at once; replacing the picture through the list by index keeps the item
  // cached and serves the new 4 x 1 picture, whose last pixel is column 3.
  item->SetBitmap(a.get());
  EXPECT_TRUE(item->CacheMode());
  auto b = Pic(4, 1, 0xFF0000FF);
  list.SetBitmap(0, b.get());
  EXPECT_TRUE(item->CacheMode());
  EXPECT_EQ(list.GetBitmap(0)->Width(), 4);
  EXPECT_EQ(list.GetBitmap(0)->ScanLine(0)[3], 0xFF0000FFu);

  // An empty picture has nothing to cache and stays an object.
  TYxSkinBitmapItem* empty = list.GetBitmaps()->Add();
  empty->EnableCacheMode();
  EXPECT_FALSE(empty->CacheMode());
  EXPECT_NE(empty->GetBitmap(), nullptr);

  // Only two items exist, so index 5 is out of range and throws EListError.
  EXPECT_THROW(list.GetBitmap(5), EListError);
}

TEST(SkinImageList, ADesignedListNeverCaches) {
  TYxSkinImageList list(nullptr);
  // In design mode, neither SetBitmap nor the list-wide EnableCacheMode puts an item into cache
  // mode, even though AutoCacheMode starts on.
  list.SetDesigning(true);
  auto a = Pic(2, 2, 0xFF00FF00);
  list.GetBitmaps()->Add()->SetBitmap(a.get());
  list.GetBitmaps()->Add()->SetBitmap(a.get());
  list.EnableCacheMode();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(list.GetBitmaps()->GetItem(i)->CacheMode());
}

TEST(SkinImageList, ItemsStreamWithTheirPixelBlockThroughBothForms) {
  RegisterYxSkinImageListClasses();
  TYxSkinImageList list(nullptr);
  list.SetName(u"YxSkinImageListMain");
  // DesignInfo keeps Left in the low 16 bits and Top above them, which the expected text shows as
  // Left = 136 and Top = 88.
  list.SetDesignInfo(136 | (88 << 16));
  TYxSkinBitmapItem* one = list.GetBitmaps()->Add();
  auto px = Pic(1, 1, 0x11223344);
  px->SetResamplerClassName("TNearestResampler");
  one->SetBitmap(px.get());
  one->SetResID(u"One");
  TYxSkinBitmapItem* two = list.GetBitmaps()->Add();
  auto op = Pic(2, 1, 0xFF0000FF, dmOpaque);
  op->SetResamplerClassName("TNearestResampler");
  two->SetBitmap(op.get());
  two->SetResID(u"Two");
  two->SetDescription(u"second");

  std::string text = WriteComponentToText(&list);
  // Each Bitmap.Data block holds width and height as 4-byte little-endian integers, followed by
  // the pixels. Item One reads 01000000, 01000000, then 44332211 for 0x11223344. Item Two is 2 x 1
  // with two FF0000FF pixels. Only the blending item writes a DrawMode line; the opaque one omits
  // it and still reads back as dmOpaque.
  const char* expected =
      "object YxSkinImageListMain: TYxSkinImageList\n"
      "  Bitmaps = <\n"
      "    item\n"
      "      ResID = 'One'\n"
      "      Bitmap.DrawMode = dmBlend\n"
      "      Bitmap.ResamplerClassName = 'TNearestResampler'\n"
      "      Bitmap.Data = {\n"
      "        010000000100000044332211}\n"
      "    end\n"
      "    item\n"
      "      ResID = 'Two'\n"
      "      Description = 'second'\n"
      "      Bitmap.ResamplerClassName = 'TNearestResampler'\n"
      "      Bitmap.Data = {\n"
      "        0200000001000000FF0000FFFF0000FF}\n"
      "    end>\n"
      "  Left = 136\n"
      "  Top = 88\n"
      "end\n";
  EXPECT_EQ(text, expected);

  // Binary round trip, then back to text: the same bytes.
  TMemoryStream bin;
  WriteComponent(bin, &list);
  // Rewinds the stream so ReadComponent starts at the first byte written.
  bin.SetPosition(0);
  TYxSkinImageList back(nullptr);
  ReadComponent(bin, &back);
  ASSERT_EQ(back.GetBitmaps()->Count(), 2);
  EXPECT_EQ(back.GetBitmaps()->GetItem(1)->GetDescription(), u"second");
  EXPECT_EQ(back.GetBitmap(1)->ScanLine(0)[1], 0xFF0000FFu);
  EXPECT_EQ(back.GetBitmap(1)->DrawMode(), dmOpaque);
  EXPECT_EQ(back.GetBitmap(0)->DrawMode(), dmBlend);
  EXPECT_EQ(WriteComponentToText(&back), text);
}

TEST(SkinImageList, DamagedPixelBlocksFailCleanly) {
  RegisterYxSkinImageListClasses();
  // Each form is read into a fresh list and must raise Exception. The first declares 100 x 100
  // pixels but holds data for one. The second has a width of -1. The third is two bytes long,
  // shorter than the 8-byte width and height header.
  const char* bad[] = {
      // announces 100 x 100 pixels but holds one
      "object L: TYxSkinImageList\n  Bitmaps = <\n    item\n      ResID = 'A'\n"
      "      Bitmap.Data = {6400000064000000FF0000FF}\n    end>\nend\n",
      // negative size
      "object L: TYxSkinImageList\n  Bitmaps = <\n    item\n      ResID = 'A'\n"
      "      Bitmap.Data = {FFFFFFFF01000000}\n    end>\nend\n",
      // too short for the header
      "object L: TYxSkinImageList\n  Bitmaps = <\n    item\n      Bitmap.Data = {0100}\n    end>\nend\n",
  };
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    TYxSkinImageList list(nullptr);
    EXPECT_THROW(ReadComponentFromText(t, &list), Exception);
  }
}

// In a blending picture, a pixel where any channel exceeds its alpha has every channel scaled by
// 255 / alpha and capped at 255. That is why 0x40204060 also changes its 0x20 channel, which lies
// below alpha. A pixel with no channel above alpha keeps its value.
TEST(SkinImageList, FixPixelFormatUnpremultipliesOnlyImpossibleValues) {
  struct TCase {
    TColor32 In;
    TDrawMode Mode;
    TColor32 Out;
  } cases[] = {
      {0x40808080, dmBlend, 0x40FFFFFF},  // 128 * 255 / 64 = 510, capped
      {0x80404040, dmBlend, 0x80404040},  // possible straight alpha: unchanged
      {0x00123456, dmBlend, 0x00000000},  // alpha 0: zero
      {0x00123456, dmOpaque, 0x00000000},
      {0x40808080, dmOpaque, 0x40808080},  // only blending pictures are fixed
      {0x40204060, dmBlend, 0x407FFFFF},  // 0x20*255/64=127, 0x40->255, 0x60 capped
      {0xFF123456, dmBlend, 0xFF123456},
  };
  for (const TCase& c : cases) {
    auto b = Pic(1, 1, c.In, c.Mode);
    FixPixelFormat(b.get());
    EXPECT_EQ(b->ScanLine(0)[0], c.Out) << std::hex << c.In;
  }
  FixPixelFormat(nullptr);  // nothing to do, no crash
}

TEST(SkinResDM, TheModuleComesFromTheStoredFormAndReloads) {
  // Finalizing first means the test starts with no module, so ExistsYxSkinResDM must report false
  // before InitializeYxSkinResDM builds one from the stored form.
  FinalizeYxSkinResDM();
  EXPECT_FALSE(ExistsYxSkinResDM());
  InitializeYxSkinResDM();
  ASSERT_TRUE(ExistsYxSkinResDM());
  TYxSkinResDM* dm = GetYxSkinResDM();
  EXPECT_EQ(dm->Name(), u"YxSkinResDM");
  EXPECT_TRUE(dm->OldCreateOrder);
  EXPECT_EQ(dm->DesignSize.X, 436);
  EXPECT_EQ(dm->DesignSize.Y, 259);
  TYxSkinImageList* main = GetYxSkinResDM_YxSkinImageListMain();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Name(), u"YxSkinImageListMain");
  EXPECT_EQ(main->DesignInfo(), 136 | (88 << 16));
  // The skin's SVG list is there, empty, for SVG pictures to be added to.
  ASSERT_NE(dm->YxSkinImageListSvg, nullptr);
  EXPECT_EQ(GetYxSkinResDM_YxSkinSvgImageListMain(), dm->YxSkinImageListSvg);
  EXPECT_EQ(dm->YxSkinImageListSvg->Name(), u"YxSkinImageListSvg");
  EXPECT_EQ(dm->YxSkinImageListSvg->DesignInfo(), 272 | (88 << 16));
  EXPECT_EQ(dm->YxSkinImageListSvg->GetImages()->Count(), 0);

  ReloadYxSkinResDM();
  EXPECT_NE(GetYxSkinResDM_YxSkinImageListMain(), nullptr);
  // A module written out reads back to the same text.
  std::string text = WriteComponentToText(GetYxSkinResDM());
  // CreateYxSkinResDM makes a separate module from the text, which the test owns and deletes;
  // writing it out again must give identical text.
  TYxSkinResDM* again = CreateYxSkinResDM(text);
  EXPECT_EQ(WriteComponentToText(again), text);
  delete again;
  FinalizeYxSkinResDM();
}

}  // namespace
}  // namespace yx
