/*
 * Resolves skin picture identifiers to images for the rest of the library through one manager
 * object made on first use. A lookup tries a path-like file name, the SVG list, the module's
 * bitmap list, then files under the program folder or the design base path. Files and SVG rasters
 * are loaded once and kept in a private run-time bitmap list keyed by name. Two sorted indexes map
 * upper-cased keys to item positions and are checked against the collection stamp before being
 * trusted. Edits bump gResVersion, and Refresh reloads both lists from a text form on disk.
 */
#include "yxskin/resources/uYxSkinResManager.h"

#include <cmath>

#include "platform/gfx/Filters.h"
#include "platform/gfx/codecs/Bmp.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"
#include "yxskin/foundation/uGR32_PNG.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/svg/uYxSkinSvgLib.h"

namespace yx {

String gYxDesignBasePath;

namespace {

const String kDPI = u"@DPI";
const String kBackupSuffix = u"_$Bak$";
const String kDesignTimeResFile = u"YxSkinDesignTimeRes.tmp";

std::unique_ptr<TYxSkinResManager> gManager;

// Keys are trimmed and upper-cased, so ' Close ' and 'close' share one index entry.
String ResKey(const String& ResID) { return UpperCase(Trim(ResID)); }

// Any backslash, slash or dot marks the name as a possible file path.
bool IsPathLike(const String& N) { return N.find_first_of(u"\\/.") != String::npos; }

// The DPI suffix of the current scale class (high-DPI mode only).
String ScaleClassSuffix() {
  // Example: a scale of 1.75 rounds to 175 and gives @DPI150, 2.5 gives @DPI200, and 1.0 or less
  // gives no suffix.
  double s = GetDPIScaleValue(nullptr);
  if (s <= 1.0) return String();
  long p = std::lround(std::nearbyint(s * 100));
  if (p >= 300) return u"@DPI300";
  if (p >= 200) return u"@DPI200";
  return u"@DPI150";
}

// Sorted and case-insensitive so Find can be used; duplicates are accepted because a list may hold
// one identifier more than once.
std::unique_ptr<TStringList> NewIndex() {
  auto l = std::make_unique<TStringList>();
  l->SetSorted(true);
  l->SetCaseSensitive(false);
  l->SetDuplicates(dupAccept);
  return l;
}

// An item index is stored in the string list's object slot as a pointer-sized integer.
void* ToObj(int Index) { return reinterpret_cast<void*>(intptr_t(Index)); }
int FromObj(void* P) { return int(reinterpret_cast<intptr_t>(P)); }

std::string ComponentText(TComponent* C) { return C ? WriteComponentToText(C) : std::string(); }

// Lines from the first one whose trimmed text is Start through the first
// later one whose trimmed text is "end>", followed by Tail; empty when
// either is missing.
std::string ExtractListBlock(const std::vector<String>& Lines, const String& Start, const char* Tail) {
  size_t first = Lines.size();
  for (size_t i = 0; i < Lines.size(); ++i)
    if (Trim(Lines[i]) == Start) {
      first = i;
      break;
    }
  if (first == Lines.size()) return std::string();
  for (size_t j = first + 1; j < Lines.size(); ++j) {
    // The block ends at the first 'end>' line after the start line, and Tail is appended after it.
    if (Trim(Lines[j]) != u"end>") continue;
    std::string out;
    for (size_t k = first; k <= j; ++k) out += Utf16ToUtf8(Lines[k]) + "\n";
    return out + Tail;
  }
  return std::string();
}

// Reads a text component form into the existing List by converting it to binary first.
void ReadListFromText(TComponent* List, const std::string& Text) {
  TMemoryStream in, bin;
  in.WriteBuffer(Text.data(), int64_t(Text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  ReadComponent(bin, List);
}

}  // namespace

// ---------------------------------------------------------------- unit functions

String GetDPIScaleTextFromResID(const String& ID) {
  // Takes seven characters from the first '@DPI', enough for '@DPI150': 'btn@DPI200_x' gives
  // '@DPI200'.
  size_t p = ID.find(kDPI);
  return p == String::npos ? String() : ID.substr(p, 7);
}

TYxResDPIScale TextToYxResDPIScale(const String& Text) {
  if (Text == u"@DPI150") return ds150;
  if (Text == u"@DPI200") return ds200;
  if (Text == u"@DPI300") return ds300;
  // Any other text, the empty string included, means ds100.
  return ds100;
}

TYxResDPIScale GetDPIScaleFromResID(const String& ID) { return TextToYxResDPIScale(GetDPIScaleTextFromResID(ID)); }

String YxResDPIScaleToText(TYxResDPIScale Scale) {
  switch (Scale) {
    case ds150: return u"@DPI150";
    case ds200: return u"@DPI200";
    case ds300: return u"@DPI300";
    default: return String();
  }
}

String TrimDPIScaleText(const String& ID) {
  size_t p = ID.find(kDPI);
  // Everything from the first '@DPI' on is dropped: 'ok@DPI150' becomes 'ok'; a name without it is
  // returned unchanged.
  return p == String::npos ? ID : ID.substr(0, p);
}

String IncludeDPIScaleText(const String& ID, TYxResDPIScale Scale) {
  // Example: ('ok@DPI150', ds200) gives 'ok@DPI200', and ds100 gives 'ok'.
  return TrimDPIScaleText(ID) + YxResDPIScaleToText(Scale);
}

TRect uYxSkinResManager::FloatRectToRect(const TFloatRect& R) {
  // Each coordinate is truncated toward zero: 2.9 becomes 2 and -2.9 becomes -2.
  return TRect(int32_t(R.Left), int32_t(R.Top), int32_t(R.Right), int32_t(R.Bottom));
}

int64_t GetYxSkinImageBytes(TBitmap32* Image) {
  if (!Image) return 0;
  TMemoryStream s;
  // The count is the size of the picture written as a BMP stream; null gives 0.
  SaveBmpToStream(*Image, s);
  return s.Size();
}

void LoadYxSkinPictureFile(TBitmap32& Bitmap, const String& FileName) {
  TBitmap32 tmp;
  // PNG files choose dmBlend or dmOpaque by whether they carry transparency.
  if (UpperCase(ExtractFileExt(FileName)) == u".PNG")
    LoadPNGintoBitmap32(&tmp, FileName);
  else
    LoadBitmap32FromFile(tmp, FileName);
  // Only a picture that loaded whole replaces the target.
  Bitmap.Assign(tmp);
}

// ---------------------------------------------------------------- TYxSkinResManager

TYxSkinResManager::TYxSkinResManager()
    : FRunTimeImageList(std::make_unique<TYxSkinImageList>(nullptr)), FResIdx(NewIndex()), FRunIdx(NewIndex()) {
  // Run-time pictures are asked for as soon as they are added: keeping them
  // as raw blocks as well would only double their memory.
  FRunTimeImageList->SetAutoCacheMode(false);
  // Binding last lets the module's bitmap list be found and its items put into cache mode.
  BindToModule();
}

TYxSkinResManager::~TYxSkinResManager() = default;

void TYxSkinResManager::BindToModule() {
  FImageList = GetYxSkinResDM_YxSkinImageListMain();
  // Module pictures stay as raw blocks until first asked for.
  if (FImageList) FImageList->EnableCacheMode();
  FSvgImageList = dynamic_cast<TYxSkinSvgImageList*>(GetYxSkinResDM_YxSkinSvgImageListMain());
  // The module index is emptied so the next lookup rebuilds it against the newly bound list.
  FResIdx->Clear();
}

String TYxSkinResManager::GetDPIScaleResID(const TYxResID& ResID) {
  // Example in high-DPI mode at scale 2.0: 'btn@DPI150' becomes 'btn@DPI200'.
  if (!AppIsHighDPIMode()) return ResID;
  return TrimDPIScaleText(ResID) + ScaleClassSuffix();
}

// Returns -1 for any identifier, so GetImageByName goes on to IndexOfRes.
int TYxSkinResManager::GetResIDByDPIScale(const TYxResID& SourceResID) {
  (void)SourceResID;
  return -1;
}

int TYxSkinResManager::IndexOfIn(TYxSkinImageList* List, TStringList& Index, uint64_t& IndexStamp,
                                 const String& ResID) {
  if (!List) return -1;
  TYxSkinBitmapCollection* items = List->GetBitmaps();
  auto rebuild = [&] {
    Index.BeginUpdate();
    Index.Clear();
    for (int i = 0; i < items->Count(); ++i) Index.AddObject(ResKey(items->GetItem(i)->GetResID()), ToObj(i));
    Index.EndUpdate();
    IndexStamp = items->Stamp();
  };
  // A miss is only trusted from an index that has seen every added, removed
  // and renamed item; equal counts alone do not say so (a delete followed by
  // an add).
  if (Index.Count() != items->Count() || IndexStamp != items->Stamp()) rebuild();
  const String key = ResKey(ResID);
  int at = 0;
  // A miss in an index just checked against the stamp is final.
  if (!Index.Find(key, at)) return -1;
  int i = FromObj(Index.Objects(at));
  // A hit is checked against the item itself before it is trusted.
  if (i >= 0 && i < items->Count() && ResKey(items->GetItem(i)->GetResID()) == key) return i;
  // The list changed under the index (an item renamed or moved): rebuild it.
  rebuild();
  if (!Index.Find(key, at)) return -1;
  // After the rebuild the index matches the list, so its entry is returned as found.
  return FromObj(Index.Objects(at));
}

int TYxSkinResManager::IndexOfRes(const TYxResID& ResID) {
  return IndexOfIn(FImageList, *FResIdx, FResIdxStamp, ResID);
}

int TYxSkinResManager::IndexOfFileName_RunTime(const String& FileName) {
  return IndexOfIn(FRunTimeImageList.get(), *FRunIdx, FRunIdxStamp, FileName);
}

void TYxSkinResManager::IndexAdded(TYxSkinBitmapCollection* Items, TStringList& Index, uint64_t& IndexStamp,
                                   TYxSkinBitmapItem* Item, uint64_t StampBefore) {
  // Only an index complete before the add stays complete; any other is
  // rebuilt by the next lookup.
  if (IndexStamp != StampBefore || Index.Count() != Items->Count() - 1) return;
  // Item->Index() is the item's position, the same value a rebuild would store.
  Index.AddObject(ResKey(Item->GetResID()), ToObj(Item->Index()));
  IndexStamp = Items->Stamp();
}

int TYxSkinResManager::IndexOfSvgRes(const TYxResID& ResID) {
  // The first item of the identifier wins, as a search from the start
  // would find it; the list keeps a hashed index for that.
  if (!FSvgImageList) return -1;
  return FSvgImageList->GetImages()->IndexOfResID(ResID, true);
}

int TYxSkinResManager::AddRunTime(const String& Key, TYxSkinImage* Image) {
  TYxSkinBitmapCollection* items = FRunTimeImageList->GetBitmaps();
  // The stamp is taken before Add so IndexAdded can tell whether the run-time index was complete
  // up to this add.
  uint64_t before = items->Stamp();
  TYxSkinBitmapItem* item = items->Add();
  item->SetResID(Key);
  item->SetBitmap(Image);
  IndexAdded(items, *FRunIdx, FRunIdxStamp, item, before);
  return item->Index();
}

TYxSkinImage* TYxSkinResManager::LoadRunTimeFile(const String& Key, const String& FileName) {
  TYxSkinImage img;
  // SVG files are rendered at scale 1.0; other files go through the picture loader.
  if (UpperCase(ExtractFileExt(FileName)) == u".SVG") {
    SvgFileToYxSkinImage(FileName, &img, 1.0f);
  } else {
    LoadYxSkinPictureFile(img, FileName);
  }
  int i = AddRunTime(Key, &img);
  TYxSkinImage* result = FRunTimeImageList->GetBitmap(i);
  // The stored picture is a copy of img, so the IsFromSVG flag is carried over to it.
  result->IsFromSVG = img.IsFromSVG;
  return result;
}

TYxSkinImage* TYxSkinResManager::GetImageByFileName(const String& FileName) {
  String key = FileName;
  // In high-DPI mode the key carries the current scale suffix, so one file is cached once per
  // scale class.
  if (AppIsHighDPIMode()) key = TrimDPIScaleText(FileName) + ScaleClassSuffix();
  TYxSkinImage* result = nullptr;
  int i = IndexOfFileName_RunTime(key);
  // A cached entry is reused; otherwise the file is loaded and added under the key.
  result = i >= 0 ? FRunTimeImageList->GetBitmap(i) : LoadRunTimeFile(key, FileName);
  // The handler receives the DPI-adjusted key, not the file name as given.
  if (OnGetImage) OnGetImage(this, key, result);
  return result;
}

TYxSkinImage* TYxSkinResManager::GetImageByNameSvg(const TYxResID& ResID, bool UseDPIImage) {
  (void)UseDPIImage;
  if (Trim(ResID).empty() || !FSvgImageList) return nullptr;
  int idx = IndexOfSvgRes(ResID);
  if (idx < 0) return nullptr;
  // Rasters are cached in the run-time list under the DPI-adjusted identifier, so later calls skip
  // rendering.
  const String key = GetDPIScaleResID(ResID);
  int i = IndexOfFileName_RunTime(key);
  if (i >= 0) return FRunTimeImageList->GetBitmap(i);
  const TYxSvgBrush* brush = FSvgImageList->GetImages()->GetItem(idx)->GetSVGData();
  TYxSkinImage img;
  // An item with nothing to draw (no source, no element) yields no picture,
  // so it does not hide a bitmap of the same identifier.
  if (!SvgBrushToYxSkinImage(brush, &img, 1.0f, 1.0f)) return nullptr;
  // In high-DPI mode the picture is rendered again at the scale factor, replacing the 1.0 render
  // in img.
  if (AppIsHighDPIMode()) {
    double s = GetDPIScaleValue(nullptr);
    if (s > 1.0) SvgBrushToYxSkinImage(brush, &img, float(s), 1.0f);
  }
  i = AddRunTime(key, &img);
  // The key is remembered so DropSvgRasters can remove this raster when SVG sources change.
  FSvgRunKeys.insert(ResKey(key));
  TYxSkinImage* result = FRunTimeImageList->GetBitmap(i);
  result->IsFromSVG = true;
  return result;
}

TYxSkinImage* TYxSkinResManager::GetImageByName(const TYxResID& ResID, bool UseDPIImage) {
  const String& N = ResID;
  if (Trim(N).empty()) return nullptr;
  // Lookup order: an existing path-like file, the SVG list, the module bitmap list, then the name
  // under the program folder and under gYxDesignBasePath; the first hit wins.
  const bool pathLike = IsPathLike(N);
  TYxSkinImage* result = nullptr;
  if (pathLike && FileExists(N)) result = GetImageByFileName(N);
  if (!result) result = GetImageByNameSvg(ResID, UseDPIImage);
  if (!result) {
    int i = -1;
    if (AppIsHighDPIMode() && UseDPIImage) i = GetResIDByDPIScale(N);
    if (i < 0) i = IndexOfRes(N);
    // The index is checked against the list size before the picture is taken.
    if (i >= 0 && FImageList && i < FImageList->GetBitmaps()->Count()) result = FImageList->GetBitmap(i);
  }
  if (!result && pathLike) {
    String p = CombinePath(GetExePath(), N);
    if (FileExists(p)) result = GetImageByFileName(p);
  }
  if (!result && pathLike && !gYxDesignBasePath.empty()) {
    String p = CombinePath(gYxDesignBasePath, N);
    if (FileExists(p)) result = GetImageByFileName(p);
  }
  // The handler runs for every non-blank name, hits and misses alike, with the name as given.
  if (OnGetImage) OnGetImage(this, N, result);
  return result;
}

int TYxSkinResManager::AddRes(TBitmap32* AImage, const TYxResID& ResID, const String& Description) {
  if (!FImageList) return -1;
  TYxSkinBitmapCollection* items = FImageList->GetBitmaps();
  uint64_t before = items->Stamp();
  TYxSkinBitmapItem* item = items->Add();
  // The bitmap is set before the identifier; IndexAdded compares against the stamp taken before
  // Add, so the rename's stamp move does not spoil it.
  item->SetBitmap(AImage);
  item->SetResID(ResID);
  item->SetDescription(Description);
  IndexAdded(items, *FResIdx, FResIdxStamp, item, before);
  DoImageChanged();
  return item->Index();
}

int TYxSkinResManager::AddRes(const String& AImageFileName, const TYxResID& ResID, const String& Description) {
  const String ext = ExtractFileExt(AImageFileName);
  TYxResID id = ResID;
  // Without an identifier the file name minus its extension is used: 'C:\skin\close.png' gives
  // 'close'.
  if (id.empty()) {
    id = ExtractFileName(AImageFileName);
    size_t p = ext.empty() ? String::npos : id.find(ext);
    if (p != String::npos) id.erase(p, ext.size());
  }
  // SVG files go to the SVG list as source text, not as a bitmap.
  if (UpperCase(ext) == u".SVG") return AddSvgRes(ReadUTF8File(AImageFileName), id, Description);
  TYxSkinImage img;
  LoadYxSkinPictureFile(img, AImageFileName);
  return AddRes(&img, id, Description);
}

int TYxSkinResManager::AddSvgRes(const String& SvgData, const TYxResID& ResID, const String& Description) {
  // Without an SVG list nothing is added and -1 is returned.
  if (!FSvgImageList) return -1;
  TYxSvgBrush brush;
  brush.SetSource(SvgData);
  int i = FSvgImageList->AddSvg(ResID, &brush, Description);
  DoImageChanged();
  return i;
}

int TYxSkinResManager::ReplaceRes(const TYxResID& DestResID, TBitmap32* AImage) {
  // Only the module bitmap list is searched; run-time and SVG entries are never replaced here.
  int i = IndexOfRes(DestResID);
  if (i < 0) return -1;
  FImageList->SetBitmap(i, AImage);
  DoImageChanged();
  return i;
}

int TYxSkinResManager::ReplaceRes(const TYxResID& DestResID, const String& AImageFileName, const TYxResID& NewResID,
                                  const String& NewDescription) {
  (void)NewResID;
  (void)NewDescription;
  int i = IndexOfRes(DestResID);
  if (i < 0) return -1;
  // Load first: a file that cannot be read leaves the picture as it was.
  TYxSkinImage img;
  LoadYxSkinPictureFile(img, AImageFileName);
  FImageList->SetBitmap(i, &img);
  DoImageChanged();
  return i;
}

int TYxSkinResManager::ReplaceSvgRes(const TYxResID& DestResID, const String& ASvgFileName, const TYxResID& NewResID,
                                     const String& NewDescription) {
  (void)NewResID;
  (void)NewDescription;
  int i = IndexOfSvgRes(DestResID);
  if (i < 0) return -1;
  TYxSkinSvgImageItem* item = FSvgImageList->GetImages()->GetItem(i);
  // Through the item, so that the list hears of it; a file that cannot be
  // read leaves the item as it was.
  TYxSvgBrush brush;
  // The item's current brush is copied so that only the source text changes.
  brush.Assign(item->GetSVGData());
  brush.SetSource(ReadUTF8File(ASvgFileName));
  item->SetSVGData(&brush);
  DoImageChanged();
  return i;
}

void TYxSkinResManager::Delete(const TYxResID& ResID) {
  // A module bitmap with the identifier is deleted first; only when there is none is a run-time
  // entry of that key removed.
  int i = IndexOfRes(ResID);
  if (i >= 0) {
    FImageList->GetBitmaps()->Delete(i);
    DoImageChanged();
    return;
  }
  RemoveResID_RunTime(ResID);
}

void TYxSkinResManager::DeleteSvg(const TYxResID& ResID) {
  int i = IndexOfSvgRes(ResID);
  if (i >= 0) {
    FSvgImageList->GetImages()->Delete(i);
    DoImageChanged();
    return;
  }
  RemoveResID_RunTime(ResID);
}

void TYxSkinResManager::RemoveResID_RunTime(const TYxResID& ResID) {
  int i = IndexOfFileName_RunTime(ResID);
  if (i < 0) return;
  // The key is also forgotten as an SVG raster key before the item goes.
  FSvgRunKeys.erase(ResKey(FRunTimeImageList->GetBitmaps()->GetItem(i)->GetResID()));
  FRunTimeImageList->GetBitmaps()->Delete(i);
  DoImageChanged();
}

void TYxSkinResManager::DropSvgRasters() {
  if (FSvgRunKeys.empty()) return;
  TYxSkinBitmapCollection* items = FRunTimeImageList->GetBitmaps();
  items->BeginUpdate();
  // Deletion runs from the end so the positions still to be visited stay in place.
  for (int i = items->Count() - 1; i >= 0; --i)
    if (FSvgRunKeys.count(ResKey(items->GetItem(i)->GetResID()))) items->Delete(i);
  items->EndUpdate();
  FSvgRunKeys.clear();
  // The run-time index is emptied since positions moved; the next lookup rebuilds it.
  FRunIdx->Clear();
}

void TYxSkinResManager::BackupImageByID(const TYxResID& ResID) {
  // Stores a copy of the current picture under ResID plus the backup suffix, adding that item once
  // and replacing its picture on later calls.
  TYxSkinImage* pic = GetImageByName(ResID, false);
  if (!pic) return;
  const String bak = ResID + kBackupSuffix;
  if (IndexOfRes(bak) < 0)
    AddRes(pic, bak, String());
  else
    ReplaceRes(bak, pic);
}

void TYxSkinResManager::RestoreImageByID(const TYxResID& ResID, bool UseDPIImage) {
  TYxSkinImage* pic = GetImageByName(ResID, UseDPIImage);
  TYxSkinImage* bak = GetImageByName(ResID + kBackupSuffix, UseDPIImage);
  // Both the current picture and its backup must resolve, otherwise nothing is restored.
  if (!pic || !bak) return;
  ReplaceRes(ResID, bak);
  // Replacing may have made a new picture object for the identifier: copy
  // into whatever the identifier resolves to now, never into the old one.
  if (TYxSkinImage* now = GetImageByName(ResID, UseDPIImage); now && now != bak) now->Assign(*bak);
}

TYxSkinImage* TYxSkinResManager::MakeGrayscaleImageByID(const TYxResID& ResID, bool UseDPIImage) {
  // Grayscale is always made from the colour backup: the first call takes the backup, later calls
  // restore from it first, so repeated calls do not darken further.
  if (!GetImageByName(ResID, UseDPIImage)) return nullptr;
  const String bak = ResID + kBackupSuffix;
  if (IndexOfRes(bak) < 0)
    BackupImageByID(ResID);
  else
    ReplaceRes(ResID, GetImageByName(bak, UseDPIImage));
  // Backing up or restoring may have replaced the picture object.
  TYxSkinImage* pic = GetImageByName(ResID, UseDPIImage);
  if (!pic) return nullptr;
  TBitmap32 src;
  // The colour pixels are copied into src before pic itself is converted, and src's draw mode is
  // then set back on pic.
  src.Assign(*pic);
  ColorToGrayscale(*pic, src, true);
  pic->SetDrawMode(src.DrawMode());
  return pic;
}

void TYxSkinResManager::BeginUpdate() {
  if (FImageList) FImageList->GetBitmaps()->BeginUpdate();
}

void TYxSkinResManager::EndUpdate() {
  if (FImageList) FImageList->GetBitmaps()->EndUpdate();
}

// Each change moves the global gResVersion by one.
void TYxSkinResManager::DoImageChanged() { ++gResVersion; }

String TYxSkinResManager::InstallFolder() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // A missing key gives an empty string; the value name is built with Format.
  if (!reg.OpenKeyReadOnly(u"Software\\YxSkin")) return String();
  const String name = Format(u"Path%.0f", {27.0});
  String path = reg.ValueExists(name) ? reg.ReadString(name) : String();
  return IncludeTrailingPathDelimiter(path);
}

std::string TYxSkinResManager::DesignTimeResText() {
  if (!YxSkinResDM) return std::string();
  // The main bitmap list's text form comes first, then the SVG list's when the module has one.
  std::string text = ComponentText(YxSkinResDM->YxSkinImageListMain);
  if (TComponent* svg = GetYxSkinResDM_YxSkinSvgImageListMain()) text += ComponentText(svg);
  return text;
}

void TYxSkinResManager::Refresh(const String& RunTimeResFileName) {
  // Without a file name the design-time file in the install folder is used, written from the
  // module's lists when it does not exist yet.
  String f = RunTimeResFileName.empty() ? InstallFolder() + kDesignTimeResFile : RunTimeResFileName;
  if (!FileExists(f)) {
    try {
      WriteUTF8File(Utf8ToUtf16(DesignTimeResText()), f);
    } catch (const EStreamError&) {
      // Reported below as the missing file it leaves.
    }
  }
  // A file still missing after the write attempt raises an Exception.
  if (!FileExists(f)) throw Exception(String(u"Not found YxSkinDesignTimeRes.tmp file!"));
  std::vector<String> lines;
  {
    TStringList sl;
    sl.SetText(ReadUTF8File(f));
    for (int i = 0; i < sl.Count(); ++i) lines.push_back(sl.Strings(i));
  }
  // Only the main list's object block is taken; its items are cleared before it is read back in.
  std::string main = ExtractListBlock(lines, u"object YxSkinImageListMain: TYxSkinImageList",
                                      "    Left = 151\n    Top = 39\n  end\n");
  if (!main.empty() && FImageList) {
    FImageList->GetBitmaps()->Clear();
    ReadListFromText(FImageList, main);
    // Positions changed, so the module index is emptied for the next lookup to rebuild.
    FResIdx->Clear();
  }
  std::string svg = ExtractListBlock(lines, u"object YxSkinImageListSvg: TYxSkinSvgImageList",
                                     "    Left = 351\n    Top = 39\n  end\n");
  if (!svg.empty() && FSvgImageList) {
    FSvgImageList->GetImages()->Clear();
    ReadListFromText(FSvgImageList, svg);
    // Rasters cached from the old SVG sources are dropped so they are rendered again from the new
    // ones.
    DropSvgRasters();
  }
  ++gResVersion;
}

void TYxSkinResManager::Reload() {
  // The module is rebuilt, so the manager rebinds to its new lists and drops rasters made from the
  // old SVG sources.
  ReloadYxSkinResDM();
  BindToModule();
  DropSvgRasters();
  ++gResVersion;
}

void TYxSkinResManager::ResetDefaultData() {
  // Raises when no module exists; otherwise the module's current lists are written as the
  // design-time file.
  if (!YxSkinResDM) throw Exception(String(u"YxSkinResDM is not assigned"));
  WriteUTF8File(Utf8ToUtf16(DesignTimeResText()), InstallFolder() + kDesignTimeResFile);
}

void TYxSkinResManager::SetImageList(TYxSkinImageList* Value) {
  // The manager keeps its own list object and copies Value's items into it; a null Value, no bound
  // list or the same list copies nothing, but the version still moves.
  if (Value && FImageList && Value != FImageList) {
    FImageList->SetBitmaps(Value->GetBitmaps());
    FResIdx->Clear();
  }
  ++gResVersion;
}

void TYxSkinResManager::SetSvgImageList(TYxSkinSvgImageList* Value) {
  // Copies Value's images into the bound SVG list only when both exist and differ; otherwise
  // nothing changes.
  if (!Value || !FSvgImageList || Value == FSvgImageList) return;
  FSvgImageList->SetImages(Value->GetImages());
  DropSvgRasters();
  ++gResVersion;
}

namespace {
TYxSkinImage* LookupInManager(const TYxResID& ResID) { return TYxSkinResManagerObj()->GetImageByName(ResID, true); }
// Picture strips ask the manager through the foundation's lookup. This unit
// is linked into every program that has skin pictures at all, and the
// lookup makes the manager on first use, so registering while the program
// starts is early enough and depends on no other unit's start-up.
const bool gLookupRegistered = (SetYxPictureLookup(&LookupInManager), true);
}  // namespace

TYxSkinResManager* TYxSkinResManagerObj() {
  // The manager is made on the first call and lives until FinalizeYxSkinResManager.
  if (!gManager) {
    // The skin module exists from start-up; a program that never ran the
    // start-up (a test) gets it on first use.
    if (!ExistsYxSkinResDM()) InitializeYxSkinResDM();
    gManager = std::make_unique<TYxSkinResManager>();
  }
  return gManager.get();
}

void FinalizeYxSkinResManager() {
  // Also clears the design base path, so a manager made later starts without one.
  gManager.reset();
  gYxDesignBasePath.clear();
}

}  // namespace yx
