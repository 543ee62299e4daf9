#pragma once
// The resource manager: the one object that turns a picture identifier into
// a skin picture. It looks for an existing file of that name, an SVG picture
// of the skin, the skin's bitmap list, files beside the executable and the
// designed project, and finally asks the application. Every change of the
// picture set advances gResVersion so that picture descriptors resolve again.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Persistent.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/resources/uYxSkinImageList.h"
#include "yxskin/svg/uYxSkinSvgImageList.h"

namespace yx {

using TOnGetImageEvent = std::function<void(TObject* Sender, const String& ResID, TYxSkinImage*& Image)>;

enum class TYxResDPIScale : uint8_t { ds100, ds150, ds200, ds300 };
using enum TYxResDPIScale;

// A node of the design-time resource editor's lists.
struct TYxSkinImageNodeRec {
  String ID;
  TYxResDPIScale DPIScale = ds100;
  TYxSkinImage* Image = nullptr;
  String Description;
};
using PYxSkinImageNode = TYxSkinImageNodeRec*;

// The folder of the project being designed: the last base folder for
// relative file identifiers.
extern String gYxDesignBasePath;

String GetDPIScaleTextFromResID(const String& ID);
TYxResDPIScale TextToYxResDPIScale(const String& Text);
TYxResDPIScale GetDPIScaleFromResID(const String& ID);
String YxResDPIScaleToText(TYxResDPIScale Scale);
String TrimDPIScaleText(const String& ID);
String IncludeDPIScaleText(const String& ID, TYxResDPIScale Scale);
// The unit's own float-to-integer rectangle conversion truncates toward
// zero; the drawing helpers' function of the same name rounds. Call it
// qualified: uYxSkinResManager::FloatRectToRect.
namespace uYxSkinResManager {
TRect FloatRectToRect(const TFloatRect& R);
}
// Bytes the picture takes as a bitmap file.
int64_t GetYxSkinImageBytes(TBitmap32* Image);

class TYxSkinResManager : public TPersistent {
  YX_CLASS(TYxSkinResManager, TPersistent)
 public:
  TYxSkinResManager();
  ~TYxSkinResManager() override;

  // A borrowed picture (valid until gResVersion moves), or null.
  TYxSkinImage* GetImageByName(const TYxResID& ResID, bool UseDPIImage);
  TYxSkinImage* GetImageByNameSvg(const TYxResID& ResID, bool UseDPIImage);
  // Raises the loader's error for a file that cannot be read.
  TYxSkinImage* GetImageByFileName(const String& FileName);
  String GetDPIScaleResID(const TYxResID& ResID);
  virtual int GetResIDByDPIScale(const TYxResID& SourceResID);

  int IndexOfRes(const TYxResID& ResID);
  int IndexOfFileName_RunTime(const String& FileName);
  int IndexOfSvgRes(const TYxResID& ResID);

  int AddRes(TBitmap32* AImage, const TYxResID& ResID, const String& Description);
  int AddRes(const String& AImageFileName, const TYxResID& ResID, const String& Description);
  int AddSvgRes(const String& SvgData, const TYxResID& ResID, const String& Description);
  int ReplaceRes(const TYxResID& DestResID, TBitmap32* AImage);
  int ReplaceRes(const TYxResID& DestResID, const String& AImageFileName, const TYxResID& NewResID,
                 const String& NewDescription);
  int ReplaceSvgRes(const TYxResID& DestResID, const String& ASvgFileName, const TYxResID& NewResID,
                    const String& NewDescription);
  void Delete(const TYxResID& ResID);
  void DeleteSvg(const TYxResID& ResID);
  void RemoveResID_RunTime(const TYxResID& ResID);
  void BackupImageByID(const TYxResID& ResID);
  void RestoreImageByID(const TYxResID& ResID, bool UseDPIImage);
  TYxSkinImage* MakeGrayscaleImageByID(const TYxResID& ResID, bool UseDPIImage);

  void BeginUpdate();
  void EndUpdate();
  virtual void DoImageChanged();

  // Loads both skin lists from a design-time resource file (the
  // installation folder's "YxSkinDesignTimeRes.tmp" when empty).
  void Refresh(const String& RunTimeResFileName = String());
  // Re-creates the skin data module from its stored form.
  void Reload();
  // Writes the installation folder's design-time resource file.
  void ResetDefaultData();
  // The installation folder (with a trailing delimiter), or "" when it is
  // not configured.
  static String InstallFolder();
  // The text the design-time resource file holds for the current module.
  static std::string DesignTimeResText();

  bool GetDesigning() const { return FDesigning; }
  void SetDesigning(bool Value) { FDesigning = Value; }
  TYxSkinImageList* GetRunTimeImageList() const { return FRunTimeImageList.get(); }
  TYxSkinImageList* GetImageList() const { return FImageList; }
  void SetImageList(TYxSkinImageList* Value);
  TYxSkinSvgImageList* GetSvgImageList() const { return FSvgImageList; }
  // Takes over the items of Value; the pictures rasterised from the old
  // items are dropped and gResVersion advances.
  void SetSvgImageList(TYxSkinSvgImageList* Value);
  TOnGetImageEvent OnGetImage;

 private:
  int IndexOfIn(TYxSkinImageList* List, TStringList& Index, uint64_t& IndexStamp, const String& ResID);
  // Adds an item's key to an index that is complete, keeping it complete.
  static void IndexAdded(TYxSkinBitmapCollection* Items, TStringList& Index, uint64_t& IndexStamp,
                         TYxSkinBitmapItem* Item, uint64_t StampBefore);
  void BindToModule();
  TYxSkinImage* LoadRunTimeFile(const String& Key, const String& FileName);
  int AddRunTime(const String& Key, TYxSkinImage* Image);
  // Removes the run-time pictures rasterised from the SVG list (their
  // items may have changed); the caller advances gResVersion.
  void DropSvgRasters();

  TYxSkinImageList* FImageList = nullptr;
  std::unique_ptr<TYxSkinImageList> FRunTimeImageList;
  TYxSkinSvgImageList* FSvgImageList = nullptr;
  // Keys (trimmed, upper-cased) of the run-time entries rasterised from the
  // SVG list.
  std::unordered_set<String> FSvgRunKeys;
  bool FDesigning = false;
  std::unique_ptr<TStringList> FResIdx;
  std::unique_ptr<TStringList> FRunIdx;
  // The collection stamps the indexes were built at (see TYxSkinBitmapCollection::Stamp).
  uint64_t FResIdxStamp = 0, FRunIdxStamp = 0;
};

// The single manager, created on first use.
TYxSkinResManager* TYxSkinResManagerObj();
// Frees it (at library shut-down) and clears gYxDesignBasePath.
void FinalizeYxSkinResManager();

// Loads a picture file the way the manager does: PNG with its alpha
// (dmBlend when the file has an alpha channel, else dmOpaque), any other
// bitmap format through the image codecs. Raises EInvalidGraphic and file
// errors.
void LoadYxSkinPictureFile(TBitmap32& Bitmap, const String& FileName);

}  // namespace yx
