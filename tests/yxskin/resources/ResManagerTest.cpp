// The resource manager: identifier rules, lookup priorities, index repair,
// file pictures, backups and greyscale, design-time resource files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "tests/yxskin/resources/SkinTestSupport.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

TEST(ResIdentifiers, DpiSuffixesAndKeys) {
  // The @DPI suffix is stripped to give the base name. The scale parse falls back to ds100 when
  // the marker's case differs, and ignores characters after the three digits, so "@DPI150x" gives
  // ds150.
  EXPECT_EQ(TrimDPIScaleText(u"Btn@DPI200"), u"Btn");
  EXPECT_EQ(TrimDPIScaleText(u"Btn"), u"Btn");
  EXPECT_EQ(GetDPIScaleFromResID(u"Btn@DPI200"), ds200);
  EXPECT_EQ(GetDPIScaleFromResID(u"Btn@dpi200"), ds100);  // case-sensitive
  EXPECT_EQ(GetDPIScaleFromResID(u"Btn@DPI150x"), ds150);
  // "@DP" is not a complete marker and yields no text.
  EXPECT_EQ(GetDPIScaleTextFromResID(u"Btn@DP"), u"");
  EXPECT_EQ(GetDPIScaleTextFromResID(u"Btn@DPI3"), u"@DPI3");  // shorter when the name ends
  EXPECT_EQ(TextToYxResDPIScale(u"@DPI100"), ds100);
  EXPECT_EQ(TextToYxResDPIScale(u"@DPI300"), ds300);
  // A scale of 100 percent has no suffix text, so IncludeDPIScaleText with ds100 leaves "Arrow"
  // bare, while ds300 replaces the existing @DPI150.
  EXPECT_EQ(YxResDPIScaleToText(ds100), u"");
  EXPECT_EQ(IncludeDPIScaleText(u"Arrow@DPI150", ds300), u"Arrow@DPI300");
  EXPECT_EQ(IncludeDPIScaleText(u"Arrow", ds100), u"Arrow");
  // Each coordinate is truncated toward zero: 1.9 to 1, -1.9 to -1, 2.5 to 2, 3.5 to 3.
  TRect r = uYxSkinResManager::FloatRectToRect(TFloatRect(1.9f, -1.9f, 2.5f, 3.5f));
  EXPECT_EQ(r, TRect(1, -1, 2, 3));
  TBitmap32 b;
  b.SetSize(2, 3);
  // A 2 x 3 bitmap has 6 pixels, or 24 bytes of pixels, and the count is larger than that. A 4 x 3
  // bitmap adds 6 pixels and counts exactly 24 bytes more, so the extra amount does not depend on
  // size. A null bitmap counts 0.
  EXPECT_GT(GetYxSkinImageBytes(&b), 24);
  TBitmap32 c;
  c.SetSize(4, 3);
  EXPECT_EQ(GetYxSkinImageBytes(&c) - GetYxSkinImageBytes(&b), 24);
  EXPECT_EQ(GetYxSkinImageBytes(nullptr), 0);
}

using ResManager = TSkinWorld;

TEST_F(ResManager, LookupIgnoresCaseAndBlanksAndMissesCallTheEvent) {
  AddPicture(u"YxSkinButton", 10, 10);
  TYxSkinImage* a = Manager->GetImageByName(u"YxSkinButton", true);
  ASSERT_NE(a, nullptr);
  // A trailing blank and a change of case are ignored, whichever value the second argument has.
  EXPECT_EQ(Manager->GetImageByName(u"yxskinbutton ", true), a);
  EXPECT_EQ(Manager->GetImageByName(u" YXSKINBUTTON", false), a);

  int calls = 0;
  TYxSkinImage supplied;
  // Once set, the handler runs on every lookup of a non-blank identifier, with img null for an
  // unknown one so it can supply a picture. Here it is called for "Unknown" and for the found
  // "YxSkinButton", two calls in all.
  Manager->OnGetImage = [&](TObject*, const String& id, TYxSkinImage*& img) {
    ++calls;
    if (id == u"Unknown") {
      EXPECT_EQ(img, nullptr);
      img = &supplied;
    }
  };
  EXPECT_EQ(Manager->GetImageByName(u"   ", true), nullptr);
  EXPECT_EQ(calls, 0);  // an empty identifier never asks
  EXPECT_EQ(Manager->GetImageByName(u"Unknown", true), &supplied);
  EXPECT_EQ(Manager->GetImageByName(u"YxSkinButton", true), a);
  EXPECT_EQ(calls, 2);
}

TEST_F(ResManager, TheIndexFollowsRenamesAndDeletesAndTheNewestDuplicateWins) {
  // The skin's own pictures come first: work with the returned indexes.
  int first = AddPicture(u"A", 1, 1, 1);
  int b = AddPicture(u"B", 2, 2, 2);
  // IndexOfRes returns the later, higher index of the two.
  int second = AddPicture(u"a", 3, 3, 3);  // same key as "A"
  EXPECT_EQ(Manager->IndexOfRes(u"A"), second);
  // Renamed in place: found under the new name at once, gone under the old.
  Manager->GetImageList()->GetBitmaps()->GetItem(b)->SetResID(u"Renamed");
  EXPECT_EQ(Manager->IndexOfRes(u"Renamed"), b);
  EXPECT_EQ(Manager->IndexOfRes(u"B"), -1);
  // A rebuilt index still prefers the highest item index among duplicates.
  Manager->GetImageList()->GetBitmaps()->GetItem(first)->SetResID(u"x");
  Manager->GetImageList()->GetBitmaps()->GetItem(first)->SetResID(u"A");
  EXPECT_EQ(Manager->IndexOfRes(u"a"), second);
}

TEST_F(ResManager, PicturesAddedAfterADeleteAreFound) {
  // A delete followed by an add brings the counts level again; the index
  // must still learn of both.
  auto img = [&](uint8_t v) { return Pattern(2, 2, v); };
  // The pass runs once deleting the first-added picture and once the last-added, and deletes what
  // is left at its end, so the next pass starts from the same list.
  for (const char16_t* del : {u"DelA", u"DelB"}) {
    SCOPED_TRACE(std::string(del[3] == u'A' ? "first" : "last"));
    auto a = img(1), b = img(2), d = img(3);
    Manager->AddRes(a.get(), u"DelA", String());
    Manager->AddRes(b.get(), u"DelB", String());
    Manager->Delete(del);
    int at = Manager->AddRes(d.get(), u"DelD", String());
    EXPECT_EQ(Manager->IndexOfRes(u"DelD"), at);
    TYxSkinImage* got = Manager->GetImageByName(u"DelD", true);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Pixel(0, 0), d->Pixel(0, 0));
    EXPECT_EQ(Manager->IndexOfRes(del), -1);
    const char16_t* kept = del[3] == u'A' ? u"DelB" : u"DelA";
    EXPECT_GE(Manager->IndexOfRes(kept), 0);
    Manager->Delete(kept);
    Manager->Delete(u"DelD");
  }
  // Items removed from the collection directly, not through the manager.
  auto e = img(4), f = img(5);
  int ie = Manager->AddRes(e.get(), u"DirE", String());
  EXPECT_EQ(Manager->IndexOfRes(u"DirE"), ie);
  // The next add must be found at its returned index, and the removed name must miss.
  Manager->GetImageList()->GetBitmaps()->Delete(ie);
  int jf = Manager->AddRes(f.get(), u"DirF", String());
  EXPECT_EQ(Manager->IndexOfRes(u"DirF"), jf);
  EXPECT_EQ(Manager->IndexOfRes(u"DirE"), -1);
}

TEST_F(ResManager, DeletingAndReplacingAdvanceTheVersion) {
  int p = AddPicture(u"P", 4, 4);
  int v = gResVersion;
  auto b = Pattern(2, 2, 9);
  // An unknown identifier returns -1 and leaves gResVersion alone; a match, found here through
  // lower case, returns its index and advances the version once.
  EXPECT_EQ(Manager->ReplaceRes(u"Missing", b.get()), -1);
  EXPECT_EQ(gResVersion, v);
  EXPECT_EQ(Manager->ReplaceRes(u"p", b.get()), p);
  EXPECT_EQ(gResVersion, v + 1);
  EXPECT_EQ(Manager->GetImageByName(u"P", true)->Width(), 2);
  // A delete that removes something advances the version and stops the picture being served.
  Manager->Delete(u"P");
  EXPECT_EQ(gResVersion, v + 2);
  EXPECT_EQ(Manager->GetImageByName(u"P", true), nullptr);
  Manager->Delete(u"P");  // nothing left: no change
  EXPECT_EQ(gResVersion, v + 2);
}

class ResManagerFiles : public TSkinFilesWorld {
 protected:
  // Writes a W x H PNG of the single colour C to Rel under the test folder.
  void WritePng(const std::string& Rel, int W, int H, TColor32 C) {
    TBitmap32 b;
    b.SetSize(W, H);
    b.Clear(C);
    SavePngToFile(b, Utf8ToUtf16((Dir / Rel).string()));
  }
};

TEST_F(ResManagerFiles, AFilePathIsLoadedOnceAndBeatsTheLists) {
  WritePng("icons/ok.png", 3, 2, 0x80FF0000);
  AddPicture(u"icons\\ok.png", 9, 9);  // a list picture of the same name
  int v = gResVersion;
  // The file, written as icons/ok.png, is found under the backslash spelling; a second lookup
  // returns the same object from its single run-time entry.
  TYxSkinImage* a = Manager->GetImageByName(u"icons\\ok.png", true);
  ASSERT_NE(a, nullptr);
  // The result is 3 wide, the file's size, not that of the 9 x 9 list picture.
  EXPECT_EQ(a->Width(), 3);
  EXPECT_EQ(a->DrawMode(), dmBlend);  // the file has an alpha channel
  EXPECT_EQ(a->ScanLine(0)[0], 0x80FF0000u);
  EXPECT_EQ(Manager->GetImageByName(u"icons\\ok.png", true), a);
  EXPECT_EQ(gResVersion, v);  // a lookup adding a run-time entry is no change
  EXPECT_EQ(Manager->GetRunTimeImageList()->GetBitmaps()->Count(), 1);

  // A missing file falls through to the list picture.
  EXPECT_EQ(Manager->GetImageByName(u"icons/none.png", true), nullptr);
  // After the lookup of the missing file returned null, a list picture of that name is served at
  // its width of 5.
  AddPicture(u"icons/none.png", 5, 5);
  EXPECT_EQ(Manager->GetImageByName(u"icons/none.png", true)->Width(), 5);

  // The designed project's folder is the last base folder.
  fs::create_directories(Dir / "proj");
  WritePng("proj/pic.png", 7, 1, 0xFF00FF00);
  // Until gYxDesignBasePath names the proj folder the file is not found; afterwards it loads at 7
  // x 1. The global is cleared at the end so it does not carry into other tests.
  EXPECT_EQ(Manager->GetImageByName(u"pic.png", true), nullptr);
  gYxDesignBasePath = Utf8ToUtf16((Dir / "proj").string());
  TYxSkinImage* p = Manager->GetImageByName(u"pic.png", true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 7);
  EXPECT_EQ(p->DrawMode(), dmBlend);
  gYxDesignBasePath.clear();
}

TEST_F(ResManagerFiles, DeleteRemovesTheListPictureBeforeTheRunTimeOne) {
  WritePng("same.png", 2, 2, 0xFFFFFFFF);
  Manager->GetImageByName(u"same.png", true);  // run-time entry "same.png"
  AddPicture(u"same.png", 4, 4);
  // When a list picture and a run-time entry share a name, the first Delete removes the list
  // picture and leaves the run-time entry at index 0; the second Delete removes that entry.
  Manager->Delete(u"same.png");
  EXPECT_EQ(Manager->IndexOfRes(u"same.png"), -1);
  EXPECT_EQ(Manager->IndexOfFileName_RunTime(u"same.png"), 0);
  Manager->Delete(u"same.png");
  EXPECT_EQ(Manager->IndexOfFileName_RunTime(u"same.png"), -1);
}

TEST_F(ResManagerFiles, BadFilesRaiseTheLoadersErrorAndChangeNothing) {
  {
    // Opening a relative path writes broken.png to the current directory: a PNG signature followed
    // by other text, so the loader fails on it.
    std::FILE* f = std::fopen("broken.png", "wb");
    std::fputs("\x89PNG\r\n\x1a\n-- truncated", f);
    std::fclose(f);
  }
  int count = Manager->GetImageList()->GetBitmaps()->Count();
  int v = gResVersion;
  // Lookup, AddRes and ReplaceRes each pass the loader's Exception on. The list grows only by the
  // Keep picture, Keep keeps its pixels, the failed replace leaves the version alone, and no
  // run-time entry is made.
  EXPECT_THROW(Manager->GetImageByName(u"broken.png", true), Exception);
  EXPECT_THROW(Manager->AddRes(String(u"broken.png"), u"X", String()), Exception);
  AddPicture(u"Keep", 2, 2, 5);
  v = gResVersion;
  EXPECT_THROW(Manager->ReplaceRes(u"Keep", String(u"broken.png"), String(), String()), Exception);
  EXPECT_EQ(Manager->GetImageList()->GetBitmaps()->Count(), count + 1);
  EXPECT_EQ(Manager->GetImageByName(u"Keep", true)->ScanLine(0)[0], 0xFF050000u);
  EXPECT_EQ(gResVersion, v);
  EXPECT_EQ(Manager->GetRunTimeImageList()->GetBitmaps()->Count(), 0);
}

TEST_F(ResManagerFiles, AddResFromAFileNamesItAfterTheFile) {
  WritePng("icons/Star.File.png", 4, 4, 0xFF0000FF);
  // With no identifier given, the ResID is the file name without its folder and without only its
  // last extension, so "Star.File.png" becomes "Star.File".
  int i = Manager->AddRes(String(u"icons/Star.File.png"), String(), u"d");
  ASSERT_GE(i, 0);
  EXPECT_EQ(Manager->GetImageList()->GetBitmaps()->GetItem(i)->GetResID(), u"Star.File");
  EXPECT_EQ(Manager->GetImageByName(u"star.file", true)->Width(), 4);
}

TEST_F(ResManager, GreyscaleKeepsABackupAndRestoreBringsColoursBack) {
  TBitmap32 b;
  b.SetSize(2, 1);
  b.SetDrawMode(dmBlend);
  b.ScanLine(0)[0] = 0x80FF0000;
  b.ScanLine(0)[1] = 0xFF00FF00;
  Manager->AddRes(&b, u"Pic", String());
  // Greying makes the colour channels of each pixel equal, as the paired channel checks show, and
  // stores the original under "Pic_$Bak$".
  TYxSkinImage* g1 = Manager->MakeGrayscaleImageByID(u"Pic", true);
  ASSERT_NE(g1, nullptr);
  TColor32 p0 = g1->ScanLine(0)[0], p1 = g1->ScanLine(0)[1];
  EXPECT_EQ(p0 >> 24, 0x80u);  // alpha kept
  EXPECT_EQ((p0 >> 16) & 0xFF, p0 & 0xFF);
  EXPECT_EQ((p1 >> 8) & 0xFF, p1 & 0xFF);
  EXPECT_GE(Manager->IndexOfRes(u"Pic_$Bak$"), 0);
  TYxSkinImage* g2 = Manager->MakeGrayscaleImageByID(u"Pic", true);
  ASSERT_NE(g2, nullptr);
  EXPECT_EQ(g2->ScanLine(0)[0], p0);  // twice = once
  EXPECT_EQ(g2->ScanLine(0)[1], p1);
  // RestoreImageByID brings back the original pixels; greying an unknown identifier gives null.
  Manager->RestoreImageByID(u"Pic", true);
  TYxSkinImage* back = Manager->GetImageByName(u"Pic", true);
  EXPECT_EQ(back->ScanLine(0)[0], 0x80FF0000u);
  EXPECT_EQ(back->ScanLine(0)[1], 0xFF00FF00u);
  EXPECT_EQ(Manager->MakeGrayscaleImageByID(u"Nothing", true), nullptr);
}

TEST_F(ResManagerFiles, DesignTimeFileRoundTripsTheLists) {
  // The installation folder comes from the settings store.
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Software\\YxSkin", true));
    reg.WriteString(u"Path27", Utf8ToUtf16((Dir / "inst").string()));
  }
  fs::create_directories(Dir / "inst");
  // InstallFolder is the stored path with a trailing "/".
  EXPECT_EQ(TYxSkinResManager::InstallFolder(), Utf8ToUtf16((Dir / "inst").string()) + u"/");
  const int base = Manager->GetImageList()->GetBitmaps()->Count();
  AddPicture(u"First", 3, 2, 1);
  AddPicture(u"Second", 1, 1, 2);
  // ResetDefaultData writes the design-time file, which begins with the main list's object line.
  Manager->ResetDefaultData();
  fs::path file = Dir / "inst" / "YxSkinDesignTimeRes.tmp";
  ASSERT_TRUE(fs::exists(file));
  std::string text = Utf16ToUtf8(ReadUTF8File(Utf8ToUtf16(file.string())));
  EXPECT_EQ(text.rfind("object YxSkinImageListMain: TYxSkinImageList\n", 0), 0u) << text.substr(0, 80);

  // Change the list, then refresh from the file: the file's pictures return.
  Manager->Delete(u"First");
  int v = gResVersion;
  // Refresh advances the version once. "First" returns with its pixels, the count is again base +
  // 2, and DesignInfo comes from the file, Left 151 and Top 39.
  Manager->Refresh();
  EXPECT_EQ(gResVersion, v + 1);
  ASSERT_NE(Manager->GetImageByName(u"First", true), nullptr);
  EXPECT_EQ(Manager->GetImageByName(u"First", true)->ScanLine(1)[2], 0xFF010102u);
  EXPECT_EQ(Manager->GetImageList()->GetBitmaps()->Count(), base + 2);
  EXPECT_EQ(Manager->GetImageList()->DesignInfo(), 151 | (39 << 16));

  // A file without a main list block reads nothing but still counts as a change.
  WriteUTF8File(u"object YxSkinImageListSvg: TYxSkinSvgImageList\n  Images = <>\nend\n",
                Utf8ToUtf16((Dir / "other.tmp").string()));
  // Given a path, Refresh reads that file instead; it has no main list block, so the count stays
  // at base + 2.
  Manager->Refresh(Utf8ToUtf16((Dir / "other.tmp").string()));
  EXPECT_EQ(Manager->GetImageList()->GetBitmaps()->Count(), base + 2);

  // A missing file that cannot be created is reported as missing, with the
  // message users know, not as the write error behind it.
  try {
    // The folder does not exist, so the file can be neither read nor created.
    Manager->Refresh(Utf8ToUtf16((Dir / "no-such-dir" / "x.tmp").string()));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Not found YxSkinDesignTimeRes.tmp file!");
  }
  // With the module finalized, ResetDefaultData has no module to write from and throws.
  FinalizeYxSkinResDM();
  try {
    Manager->ResetDefaultData();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"YxSkinResDM is not assigned");
  }
}

TEST_F(ResManager, ReloadRebindsToTheNewModule) {
  AddPicture(u"Extra", 2, 2);
  TYxSkinImageList* before = Manager->GetImageList();
  int v = gResVersion;
  // Reload builds a new module, advances the version once and binds the manager to the new main
  // list, so "Extra", which was added to the old list, is gone.
  Manager->Reload();
  EXPECT_EQ(gResVersion, v + 1);
  EXPECT_NE(Manager->GetImageList(), nullptr);
  EXPECT_EQ(Manager->GetImageList(), GetYxSkinResDM_YxSkinImageListMain());
  (void)before;
  EXPECT_EQ(Manager->GetImageByName(u"Extra", true), nullptr);

  // Taking over another list replaces the pictures.
  TYxSkinImageList other(nullptr);
  auto b = Pattern(6, 1);
  TYxSkinBitmapItem* it = other.GetBitmaps()->Add();
  it->SetBitmap(b.get());
  it->SetResID(u"Taken");
  v = gResVersion;
  // SetImageList takes over the other list's pictures and advances the version once; "Taken" is
  // found in lower case at its width of 6.
  Manager->SetImageList(&other);
  EXPECT_EQ(gResVersion, v + 1);
  ASSERT_NE(Manager->GetImageByName(u"taken", true), nullptr);
  EXPECT_EQ(Manager->GetImageByName(u"taken", true)->Width(), 6);
}

}  // namespace
}  // namespace yx
