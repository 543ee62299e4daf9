#pragma once
// The bitmap list of a skin: items with an identifier, a description and a
// 32-bit picture. To save memory an item can keep its pixels as one raw block
// and make the bitmap object only when it is first asked for (cache mode).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

// A raw copy of a picture and its draw settings.
struct TBitmapCache {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t DataSize = 0;  // Width x Height x 4
  std::unique_ptr<uint8_t[]> Data;
  bool HasAlpha = false;
  TDrawMode DrawMode = dmOpaque;
  TCombineMode CombineMode = cmBlend;
  uint8_t MasterAlpha = 255;
  TColor32 OuterColor = 0;
};

class TYxSkinBitmapItem : public TCollectionItem {
  YX_CLASS(TYxSkinBitmapItem, TCollectionItem)
 public:
  explicit TYxSkinBitmapItem(TCollection* Collection);
  ~TYxSkinBitmapItem() override;
  static void Publish(TPublisher<TYxSkinBitmapItem>& P);

  // In cache mode without a bitmap object, makes it from the cache first.
  TYxSkinImage* GetBitmap();
  void SetBitmap(TBitmap32* Value);
  const String& GetResID() const { return FResID; }
  // Renaming tells the collection, whose identifier indexes then rebuild.
  void SetResID(const String& Value);
  const String& GetDescription() const { return FDescription; }
  void SetDescription(const String& Value) { FDescription = Value; }
  bool CacheMode() const { return FCacheMode; }
  // Whether the bitmap object exists right now (for tests and memory checks).
  bool HasBitmapObject() const { return FBitmap != nullptr; }

  void EnableCacheMode();
  void DisableCacheMode();

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  // The sub-object the streamer reads and writes ("Bitmap.Data").
  TYxSkinImage* GetBitmapForStreaming() const;
  bool OwnerListDesigning() const;
  void CacheBitmap();
  void MaterializeFromCache();

  std::unique_ptr<TYxSkinImage> FBitmap;
  TBitmapCache FBitmapCache;
  String FResID;
  String FDescription;
  bool FCacheMode = false;
};

class TYxSkinBitmapCollection : public TCollectionOf<TYxSkinBitmapItem> {
  YX_CLASS(TYxSkinBitmapCollection, TOwnedCollection)
 public:
  explicit TYxSkinBitmapCollection(TPersistent* AOwner)
      : TCollectionOf<TYxSkinBitmapItem>(AOwner, TYxSkinBitmapItem::StaticClass()) {}
  TYxSkinBitmapItem* GetItem(int Index) const { return Items(Index); }
  void SetItem(int Index, TYxSkinBitmapItem* Value) { TCollection::SetItem(Index, Value); }
  void EnableAllCacheMode();
  void DisableAllCacheMode();
  // Moves on every added, removed or renamed item: an index of identifiers
  // built at one stamp is complete while the stamp stays.
  uint64_t Stamp() const { return FStamp; }
  void Touch() { ++FStamp; }

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  uint64_t FStamp = 0;
};

class TYxSkinImageList : public TComponent {
  YX_CLASS(TYxSkinImageList, TComponent)
 public:
  explicit TYxSkinImageList(TComponent* AOwner);
  ~TYxSkinImageList() override;
  static void Publish(TPublisher<TYxSkinImageList>& P);

  TYxSkinBitmapCollection* GetBitmaps() const { return FBitmap32Collection.get(); }
  // Copies the items of Value into the owned collection.
  void SetBitmaps(TYxSkinBitmapCollection* Value);
  bool GetAutoCacheMode() const { return FAutoCacheMode; }
  void SetAutoCacheMode(bool Value);

  void EnableCacheMode();
  void DisableCacheMode();
  void EnableItemCacheMode(int Index);
  void DisableItemCacheMode(int Index);
  TYxSkinImage* GetBitmap(int Index) const;
  void SetBitmap(int Index, TBitmap32* Value);

 private:
  std::unique_ptr<TYxSkinBitmapCollection> FBitmap32Collection;
  bool FAutoCacheMode = true;
};

// Normalises pixels: alpha-0 pixels become 0; in a blending picture a pixel
// whose alpha is below one of its colour bytes (so it cannot be straight
// alpha) is un-premultiplied.
void FixPixelFormat(TBitmap32* Bitmap);

void RegisterYxSkinImageListClasses();

}  // namespace yx
