// SVG pictures in the resource manager: the skin's SVG list, lookup
// priorities, one rasterisation per DPI key, adding, replacing and deleting
// SVG items, taking over lists and the design-time file's SVG block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"
#include "tests/yxskin/resources/SkinTestSupport.h"
#include "yxskin/svg/uYxSkinSvgImageList.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

// A square of one colour filling its 12 x 12 view.
String Square(const char* Colour, int Size = 12) {
  // Builds a one-colour SVG whose width and height attributes are Size and whose rect fills the
  // whole view, so every pixel of a Size x Size raster has the colour Colour.
  return Utf8ToUtf16("<svg width='" + std::to_string(Size) + "' height='" + std::to_string(Size) +
                     "'><rect width='100%' height='100%' fill='" + Colour + "'/></svg>");
}

using ResManagerSvg = TSkinWorld;

TEST_F(ResManagerSvg, TheSkinModuleHasAnEmptySvgList) {
  // Both accessors and the module field return the same list pointer; its DesignInfo packs Left
  // 272 and Top 88.
  TYxSkinSvgImageList* list = Manager->GetSvgImageList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetYxSkinResDM_YxSkinSvgImageListMain(), list);
  EXPECT_EQ(GetYxSkinResDM()->YxSkinImageListSvg, list);
  EXPECT_EQ(list->Name(), u"YxSkinImageListSvg");
  EXPECT_EQ(list->DesignInfo(), 272 | (88 << 16));
  EXPECT_EQ(list->GetImages()->Count(), 0);
}

TEST_F(ResManagerSvg, AnSvgItemBeatsABitmapOfTheSameIdentifier) {
  AddPicture(u"YxSkinIcon", 5, 5);
  TYxSkinImage* bitmap = Manager->GetImageByName(u"YxSkinIcon", true);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_FALSE(bitmap->IsFromSVG);
  int v = gResVersion;
  // AddSvgRes returns the new item's index, which is 0 in the empty list, and advances gResVersion
  // by one.
  EXPECT_EQ(Manager->AddSvgRes(Square("#FF0000"), u"YxSkinIcon", u"red"), 0);
  EXPECT_EQ(gResVersion, v + 1);
  // The leading blank and the lower case still match, and the SVG item wins over the bitmap of the
  // same identifier; the 12 x 12 raster is red at its centre pixel (6, 6).
  TYxSkinImage* svg = Manager->GetImageByName(u" yxskinicon", true);
  ASSERT_NE(svg, nullptr);
  EXPECT_NE(svg, bitmap);
  EXPECT_TRUE(svg->IsFromSVG);
  EXPECT_EQ(svg->Width(), 12);
  EXPECT_EQ(svg->ScanLine(6)[6], 0xFFFF0000u);
  EXPECT_EQ(gResVersion, v + 1);  // a lookup that rasterises is no change
  // The bitmap is still there under its identifier in the main list.
  EXPECT_GE(Manager->IndexOfRes(u"YxSkinIcon"), 0);
  // An existing file of that name still beats both, and other identifiers
  // still reach the bitmap list.
  AddPicture(u"Plain", 2, 2);
  // "Plain" has no SVG item, so GetImageByName serves the bitmap while GetImageByNameSvg returns
  // null; an identifier of blanks only also returns null.
  EXPECT_FALSE(Manager->GetImageByName(u"Plain", true)->IsFromSVG);
  EXPECT_EQ(Manager->GetImageByNameSvg(u"Plain", true), nullptr);
  EXPECT_EQ(Manager->GetImageByNameSvg(u"  ", true), nullptr);
}

TEST_F(ResManagerSvg, EachDpiKeyIsRasterisedOnceAndServedFromTheRunTimeList) {
  // Two SVG items whose identifiers differ only by the @DPI150 suffix have separate sources, 16
  // and 24 pixels wide.
  Manager->AddSvgRes(Square("#00FF00", 16), u"Arrow", String());
  Manager->AddSvgRes(Square("#0000FF", 24), u"Arrow@DPI150", String());
  TYxSkinImageList* run = Manager->GetRunTimeImageList();
  TYxSkinImage* a = Manager->GetImageByName(u"Arrow", true);
  ASSERT_NE(a, nullptr);
  // The first lookup rasterises once into a single run-time list entry.
  EXPECT_EQ(run->GetBitmaps()->Count(), 1);
  // Other spellings of the same key come from the same entry.
  for (const char16_t* id : {u"Arrow", u"ARROW", u" arrow "}) {
    // GetImageByNameSvg returns the same entry even when its second argument is false, and none of
    // these spellings adds a run-time entry; IndexOfFileName_RunTime also finds the entry without
    // regard to case.
    EXPECT_EQ(Manager->GetImageByName(id, true), a) << Utf16ToUtf8(id);
    EXPECT_EQ(Manager->GetImageByNameSvg(id, false), a) << Utf16ToUtf8(id);
  }
  EXPECT_EQ(run->GetBitmaps()->Count(), 1);
  EXPECT_EQ(Manager->IndexOfFileName_RunTime(u"arrow"), 0);
  // A second DPI key is a second entry with its own picture.
  TYxSkinImage* b = Manager->GetImageByName(u"Arrow@DPI150", true);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->Width(), 24);
  EXPECT_EQ(a->Width(), 16);
  EXPECT_EQ(run->GetBitmaps()->Count(), 2);
  EXPECT_EQ(Manager->GetImageByName(u"arrow@DPI150", true), b);
  EXPECT_EQ(run->GetBitmaps()->Count(), 2);
}

TEST_F(ResManagerSvg, RasterisedSizesFollowTheItemsBrush) {
  struct Case {
    const char16_t* Svg;
    int BrushW, BrushH;
    int W, H;
  };
  // The cases trace the size rules. With no size and no viewBox, the raster is 24 x 24. A viewBox
  // of 10 x 6 gives 10 x 6. A brush width of 20 with height 0 replaces only the width, giving 20 x
  // 6. A brush of 7 x 9 gives exactly 7 x 9.
  const Case cases[] = {
      {u"<svg><rect width='5' height='5'/></svg>", 0, 0, 24, 24},
      {u"<svg viewBox='0 0 10 6'><rect width='5' height='5'/></svg>", 0, 0, 10, 6},
      {u"<svg viewBox='0 0 10 6'><rect width='5' height='5'/></svg>", 20, 0, 20, 6},
      {u"<svg viewBox='0 0 10 6'><rect width='5' height='5'/></svg>", 7, 9, 7, 9},
  };
  int n = 0;
  for (const Case& c : cases) {
    const String id = u"Pic" + IntToStr(n++);
    // The brush is reached through the index AddSvgRes returned and resized before the first
    // lookup, so the raster is made with the new sizes.
    int i = Manager->AddSvgRes(c.Svg, id, String());
    TYxSvgBrush* b = Manager->GetSvgImageList()->GetImages()->GetItem(i)->GetSVGData();
    b->SetWidth(c.BrushW);
    b->SetHeight(c.BrushH);
    TYxSkinImage* img = Manager->GetImageByName(id, true);
    ASSERT_NE(img, nullptr) << Utf16ToUtf8(id);
    EXPECT_EQ(img->Width(), c.W) << Utf16ToUtf8(id);
    EXPECT_EQ(img->Height(), c.H) << Utf16ToUtf8(id);
  }
}

TEST_F(ResManagerSvg, AnItemWithNothingToDrawDoesNotHideTheBitmap) {
  AddPicture(u"Broken", 3, 3);
  // Markup that is not an SVG and an empty source both leave nothing to draw. The lookup then
  // falls back to the 3 x 3 bitmap "Broken", while "Blank", which has no bitmap, gives null.
  // Neither adds a run-time entry.
  Manager->AddSvgRes(u"not an svg document", u"Broken", String());
  Manager->AddSvgRes(String(), u"Blank", String());
  TYxSkinImage* img = Manager->GetImageByName(u"Broken", true);
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->IsFromSVG);
  EXPECT_EQ(img->Width(), 3);
  EXPECT_EQ(Manager->GetImageByName(u"Blank", true), nullptr);
  EXPECT_EQ(Manager->GetRunTimeImageList()->GetBitmaps()->Count(), 0);
}

TEST_F(ResManagerSvg, IndexOfSvgResFindsTheFirstItemWithoutCaseAndBlanks) {
  Manager->AddSvgRes(Square("red"), u"Star", String());
  Manager->AddSvgRes(Square("blue"), u"Other", String());
  // Duplicate keys are allowed: " STAR " matches "Star" once blanks and case are ignored. Yet
  // IndexOfSvgRes and the lookup both use the first item, the red one at index 0, and the third
  // item keeps its identifier with the blanks.
  Manager->AddSvgRes(Square("lime"), u" STAR ", String());
  EXPECT_EQ(Manager->IndexOfSvgRes(u"star"), 0);
  EXPECT_EQ(Manager->IndexOfSvgRes(u"  Star"), 0);
  EXPECT_EQ(Manager->IndexOfSvgRes(u"OTHER"), 1);
  EXPECT_EQ(Manager->IndexOfSvgRes(u"Missing"), -1);
  EXPECT_EQ(Manager->GetImageByName(u"star", true)->ScanLine(1)[1], 0xFFFF0000u);
  EXPECT_EQ(Manager->GetSvgImageList()->GetImages()->GetItem(2)->GetResID(), u" STAR ");
}

class ResManagerSvgFiles : public TSkinFilesWorld {
};

TEST_F(ResManagerSvgFiles, ReplaceSvgResKeepsTheCachedRasterUntilTheCallerRemovesIt) {
  Manager->AddSvgRes(Square("#FF0000"), u"Icon", u"d");
  TYxSkinImage* before = Manager->GetImageByName(u"Icon", true);
  ASSERT_NE(before, nullptr);
  String file = Write("blue.svg", Square("#0000FF", 20));
  int v = gResVersion;
  // ReplaceSvgRes finds "Icon" without regard to case, returns its index, advances the version
  // once and loads the file's source into the item.
  EXPECT_EQ(Manager->ReplaceSvgRes(u"icon", file, u"NewName", u"new description"), 0);
  EXPECT_EQ(gResVersion, v + 1);
  TYxSkinSvgImageItem* item = Manager->GetSvgImageList()->GetImages()->GetItem(0);
  EXPECT_EQ(item->GetSVGData()->GetSource(), Square("#0000FF", 20));
  EXPECT_EQ(item->GetResID(), u"Icon");  // the new identifier and description are not applied
  EXPECT_EQ(item->GetDescription(), u"d");
  // The old raster is still served ...
  TYxSkinImage* cached = Manager->GetImageByName(u"Icon", true);
  // The raster made before the replace is still the 12-pixel red one; only after
  // RemoveResID_RunTime does the next lookup rasterise the new 20-pixel blue source.
  EXPECT_EQ(cached, before);
  EXPECT_EQ(cached->Width(), 12);
  EXPECT_EQ(cached->ScanLine(2)[2], 0xFFFF0000u);
  // ... until the caller removes it.
  Manager->RemoveResID_RunTime(u"Icon");
  TYxSkinImage* now = Manager->GetImageByName(u"Icon", true);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->Width(), 20);
  EXPECT_EQ(now->ScanLine(2)[2], 0xFF0000FFu);

  // An unknown identifier returns -1; a missing file throws Exception and leaves both the version
  // and the item's source unchanged.
  EXPECT_EQ(Manager->ReplaceSvgRes(u"Missing", file, String(), String()), -1);
  v = gResVersion;
  EXPECT_THROW(Manager->ReplaceSvgRes(u"Icon", Utf8ToUtf16((Dir / "none.svg").string()), String(), String()),
               Exception);
  EXPECT_EQ(gResVersion, v);
  EXPECT_EQ(item->GetSVGData()->GetSource(), Square("#0000FF", 20));
}

TEST_F(ResManagerSvgFiles, DeleteSvgRemovesTheItemBeforeTheRunTimeEntry) {
  Manager->AddSvgRes(Square("red"), u"Gone", String());
  ASSERT_NE(Manager->GetImageByName(u"Gone", true), nullptr);  // run-time entry "Gone"
  int v = gResVersion;
  // DeleteSvg matches without regard to case. The first call removes only the SVG item and
  // advances the version; the raster stays in the run-time list at index 0.
  Manager->DeleteSvg(u"gone");
  EXPECT_EQ(gResVersion, v + 1);
  EXPECT_EQ(Manager->IndexOfSvgRes(u"Gone"), -1);
  EXPECT_EQ(Manager->IndexOfFileName_RunTime(u"Gone"), 0);
  EXPECT_EQ(Manager->GetImageByName(u"Gone", true), nullptr);  // no item: not served
  // The second call removes that run-time entry and advances the version again.
  Manager->DeleteSvg(u"Gone");
  EXPECT_EQ(gResVersion, v + 2);
  EXPECT_EQ(Manager->IndexOfFileName_RunTime(u"Gone"), -1);
  Manager->DeleteSvg(u"Gone");
  EXPECT_EQ(gResVersion, v + 2);  // nothing left: no change
}

TEST_F(ResManagerSvgFiles, SvgFilesAreRasterisedOnceAndAddedToTheSvgList) {
  // Write puts the file under the test folder. Looking up its relative path rasterises the SVG
  // file, and the next lookup serves the same run-time entry.
  Write("icons/star.svg", Square("#00FF00", 10));
  TYxSkinImage* a = Manager->GetImageByName(u"icons/star.svg", true);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsFromSVG);
  EXPECT_EQ(a->Width(), 10);
  EXPECT_EQ(a->ScanLine(5)[5], 0xFF00FF00u);
  EXPECT_EQ(Manager->GetImageByName(u"icons/star.svg", true), a);
  EXPECT_EQ(Manager->GetRunTimeImageList()->GetBitmaps()->Count(), 1);

  int v = gResVersion;
  // AddRes from an SVG file with no identifier puts an item in the SVG list, named after the file
  // without folder or extension ("star"), with the given description, and advances the version.
  int i = Manager->AddRes(String(u"icons/star.svg"), String(), u"from a file");
  EXPECT_EQ(i, 0);
  EXPECT_EQ(gResVersion, v + 1);
  TYxSkinSvgImageItem* item = Manager->GetSvgImageList()->GetImages()->GetItem(i);
  EXPECT_EQ(item->GetResID(), u"star");
  EXPECT_EQ(item->GetDescription(), u"from a file");
  EXPECT_EQ(Manager->GetImageByName(u"STAR", true)->ScanLine(5)[5], 0xFF00FF00u);
}

TEST_F(ResManagerSvgFiles, TakingOverAnSvgListReplacesItsItemsAndTheirRasters) {
  Manager->AddSvgRes(Square("#FF0000"), u"Logo", String());
  TYxSkinImage* red = Manager->GetImageByName(u"Logo", true);
  ASSERT_NE(red, nullptr);
  TYxSkinSvgImageList other(nullptr);
  TYxSvgBrush b;
  b.SetSource(Square("#0000FF", 14));
  other.AddSvg(u"Logo", &b, String());
  other.AddSvg(u"Extra", &b, String());
  int v = gResVersion;
  // The version advances at least once, and the old red raster for "Logo" is dropped, so the
  // lookup serves the new 14-pixel blue source.
  Manager->SetSvgImageList(&other);
  EXPECT_GT(gResVersion, v);
  EXPECT_NE(Manager->GetSvgImageList(), &other);  // the items are copied
  EXPECT_EQ(Manager->GetSvgImageList()->GetImages()->Count(), 2);
  TYxSkinImage* logo = Manager->GetImageByName(u"Logo", true);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Width(), 14);
  EXPECT_EQ(logo->ScanLine(1)[1], 0xFF0000FFu);
  EXPECT_NE(Manager->GetImageByName(u"Extra", true), nullptr);
  // A file raster is not the list's: it stays.
  Write("pic.svg", Square("#00FF00", 4));
  TYxSkinImage* file = Manager->GetImageByName(u"pic.svg", true);
  // After the second takeover the run-time list holds one entry, the file raster of pic.svg, still
  // the same object. The rasters of Logo and Extra were dropped with the list's items.
  Manager->SetSvgImageList(&other);
  EXPECT_EQ(Manager->GetImageByName(u"pic.svg", true), file);
  EXPECT_EQ(Manager->GetRunTimeImageList()->GetBitmaps()->Count(), 1);
}

TEST_F(ResManagerSvgFiles, TheDesignTimeFileCarriesTheSvgList) {
  {
    TRegistry reg;
    // The registry value Path27 under Software\YxSkin names the installation folder, and
    // ResetDefaultData writes YxSkinDesignTimeRes.tmp into it.
    ASSERT_TRUE(reg.OpenKey(u"Software\\YxSkin", true));
    reg.WriteString(u"Path27", Utf8ToUtf16((Dir / "inst").string()));
  }
  fs::create_directories(Dir / "inst");
  AddPicture(u"Bmp", 2, 2);
  Manager->AddSvgRes(Square("#FF0000"), u"Vec", u"vector");
  Manager->AddSvgRes(Square("#0000FF"), u"Vec2", String());
  Manager->ResetDefaultData();
  std::string text =
      Utf16ToUtf8(ReadUTF8File(Utf8ToUtf16((Dir / "inst" / "YxSkinDesignTimeRes.tmp").string())));
  // The file holds the SVG list block after the main list block, and the SVG block carries the
  // item "Vec".
  size_t svgAt = text.find("object YxSkinImageListSvg: TYxSkinSvgImageList");
  ASSERT_NE(svgAt, std::string::npos);
  EXPECT_GT(svgAt, text.find("object YxSkinImageListMain: TYxSkinImageList"));
  EXPECT_NE(text.find("ResID = 'Vec'", svgAt), std::string::npos);

  // Rasterise, change the list, refresh from the file: the file's items
  // return and the rasters made from the changed items are not served.
  Manager->DeleteSvg(u"Vec2");
  Manager->GetSvgImageList()->GetImages()->GetItem(0)->GetSVGData()->SetSource(Square("#00FF00"));
  ASSERT_EQ(Manager->GetImageByName(u"Vec", true)->ScanLine(1)[1], 0xFF00FF00u);
  int v = gResVersion;
  Manager->Refresh();
  EXPECT_EQ(gResVersion, v + 1);
  TYxSkinSvgImageList* list = Manager->GetSvgImageList();
  ASSERT_EQ(list->GetImages()->Count(), 2);
  EXPECT_EQ(list->GetImages()->GetItem(0)->GetDescription(), u"vector");
  // DesignInfo comes from the file, Left 351 and Top 39, not from the module's 272 and 88.
  EXPECT_EQ(list->DesignInfo(), 351 | (39 << 16));
  EXPECT_EQ(Manager->GetImageByName(u"Vec", true)->ScanLine(1)[1], 0xFFFF0000u);
  EXPECT_EQ(Manager->GetImageByName(u"Vec2", true)->ScanLine(1)[1], 0xFF0000FFu);
  EXPECT_NE(Manager->GetImageByName(u"Bmp", true), nullptr);

  // Reloading the module brings back the (empty) stored SVG list.
  Manager->Reload();
  // The manager now holds the module's own SVG list object, which has no items.
  EXPECT_EQ(Manager->GetSvgImageList(), GetYxSkinResDM_YxSkinSvgImageListMain());
  EXPECT_EQ(Manager->GetSvgImageList()->GetImages()->Count(), 0);
  EXPECT_EQ(Manager->GetImageByName(u"Vec", true), nullptr);
}

TEST(ResManagerWithoutSvgList, SvgOperationsDoNothing) {
  // Both the manager and the module are finalized so that a module without an SVG list can be
  // built from edited text.
  FinalizeYxSkinResManager();
  FinalizeYxSkinResDM();
  // The stored form without its SVG list.
  std::string form(YxSkinResDMStoredForm());
  size_t at = form.find("  object YxSkinImageListSvg");
  ASSERT_NE(at, std::string::npos);
  size_t end = form.find("  end\n", at);
  ASSERT_NE(end, std::string::npos);
  // Erases from the SVG list's object line through the first following "  end\n" (6 characters),
  // leaving the rest of the stored form as it was.
  form.erase(at, end + 6 - at);
  // Assigning the global YxSkinResDM makes the edited module the one the manager constructed next
  // binds to.
  YxSkinResDM = CreateYxSkinResDM(form);
  ASSERT_EQ(GetYxSkinResDM_YxSkinSvgImageListMain(), nullptr);
  {
    TYxSkinResManager m;
    EXPECT_EQ(m.GetSvgImageList(), nullptr);
    int v = gResVersion;
    // Without an SVG list, adding and replacing return -1, lookups return null and deleting does
    // nothing; none of these advances the version.
    EXPECT_EQ(m.AddSvgRes(u"<svg/>", u"S", String()), -1);
    EXPECT_EQ(m.IndexOfSvgRes(u"S"), -1);
    EXPECT_EQ(m.GetImageByNameSvg(u"S", true), nullptr);
    EXPECT_EQ(m.ReplaceSvgRes(u"S", u"whatever.svg", String(), String()), -1);
    m.DeleteSvg(u"S");
    EXPECT_EQ(gResVersion, v);
    EXPECT_NE(m.GetImageByName(u"YxSkinButton", true), nullptr);  // bitmaps still work
  }
  // The manager was destroyed at the closing brace, so the edited module is finalized last.
  FinalizeYxSkinResDM();
}

}  // namespace
}  // namespace yx
