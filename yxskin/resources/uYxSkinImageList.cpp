/*
 * Holds a skin's bitmap list as a component that owns a collection of items, each with an
 * identifier, a description and a 32-bit picture. An item either owns its bitmap object or, in
 * cache mode, only a raw pixel copy plus its draw settings. GetBitmap rebuilds the object from
 * that copy on demand, and SetBitmap re-enters cache mode when the owning list's AutoCacheMode
 * asks for it. The collection moves a stamp on every notification and real rename, so outside
 * identifier indexes can tell when they are stale. FixPixelFormat normalises the pixel words of a
 * bitmap in place.
 */
#include "yxskin/resources/uYxSkinImageList.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Scope.h"
#include "platform/vcl/Image32.h"

namespace yx {

// ---------------------------------------------------------------- TYxSkinBitmapItem

TYxSkinBitmapItem::TYxSkinBitmapItem(TCollection* Collection)
    : TCollectionItem(Collection), FBitmap(std::make_unique<TYxSkinImage>()) {}

TYxSkinBitmapItem::~TYxSkinBitmapItem() = default;

// Bitmap is published with a getter only, as a sub-object, while ResID and Description have both
// accessors and an empty default.
void TYxSkinBitmapItem::Publish(TPublisher<TYxSkinBitmapItem>& P) {
  P.Property("ResID", &TYxSkinBitmapItem::GetResID, &TYxSkinBitmapItem::SetResID).Default(String());
  P.Property("Description", &TYxSkinBitmapItem::GetDescription, &TYxSkinBitmapItem::SetDescription)
      .Default(String());
  P.Property("Bitmap", &TYxSkinBitmapItem::GetBitmapForStreaming);
}

// GetBitmap may rebuild the object from the cache, so this const streaming getter casts constness
// away to reach it.
TYxSkinImage* TYxSkinBitmapItem::GetBitmapForStreaming() const {
  return const_cast<TYxSkinBitmapItem*>(this)->GetBitmap();
}

// True only when the item sits in a collection owned by a TYxSkinImageList whose component state
// says it is being designed.
bool TYxSkinBitmapItem::OwnerListDesigning() const {
  auto* coll = Collection();
  auto* list = coll ? dynamic_cast<TYxSkinImageList*>(coll->GetOwner()) : nullptr;
  return list && list->ComponentState().Contains(csDesigning);
}

TYxSkinImage* TYxSkinBitmapItem::GetBitmap() {
  if (FCacheMode && !FBitmap) MaterializeFromCache();
  return FBitmap.get();
}

// Leaves cache mode first so the object exists, then copies Value into it. Outside design time,
// with the list's AutoCacheMode on, it caches the picture again and frees the object, so a pointer
// from an earlier GetBitmap no longer reaches the item's picture.
void TYxSkinBitmapItem::SetBitmap(TBitmap32* Value) {
  if (FCacheMode) DisableCacheMode();
  if (!FBitmap) FBitmap = std::make_unique<TYxSkinImage>();
  FBitmap->Assign(Value);
  auto* coll = Collection();
  auto* list = coll ? dynamic_cast<TYxSkinImageList*>(coll->GetOwner()) : nullptr;
  if (list && !list->ComponentState().Contains(csDesigning) && list->GetAutoCacheMode()) EnableCacheMode();
}

void TYxSkinBitmapItem::CacheBitmap() {
  // An item with no object or an empty picture keeps its previous cache untouched.
  if (!FBitmap || FBitmap->Empty()) return;
  TBitmapCache& c = FBitmapCache;
  c.Data.reset();
  c.Width = FBitmap->Width();
  c.Height = FBitmap->Height();
  // Four bytes per pixel: a 16 x 16 picture gives 1024 bytes.
  c.DataSize = c.Width * c.Height * 4;
  c.HasAlpha = true;
  c.DrawMode = FBitmap->DrawMode();
  c.CombineMode = FBitmap->CombineMode();
  c.MasterAlpha = FBitmap->MasterAlpha();
  c.OuterColor = FBitmap->OuterColor();
  c.Data = std::make_unique<uint8_t[]>(size_t(c.DataSize));
  std::memcpy(c.Data.get(), FBitmap->Bits(), size_t(c.DataSize));
}

void TYxSkinBitmapItem::MaterializeFromCache() {
  const TBitmapCache& c = FBitmapCache;
  // Does nothing without cached data; otherwise the object is sized to the stored width and height
  // before DataSize bytes are copied into its pixels.
  if (!c.Data) return;
  if (!FBitmap) FBitmap = std::make_unique<TYxSkinImage>();
  FBitmap->BeginUpdate();
  FBitmap->SetSize(c.Width, c.Height);
  FBitmap->SetDrawMode(c.DrawMode);
  FBitmap->SetCombineMode(c.CombineMode);
  FBitmap->SetMasterAlpha(c.MasterAlpha);
  FBitmap->SetOuterColor(c.OuterColor);
  std::memcpy(FBitmap->Bits(), c.Data.get(), size_t(c.DataSize));
  // Settings and size change inside BeginUpdate/EndUpdate, and a single Changed follows the pixel
  // copy.
  FBitmap->EndUpdate();
  FBitmap->Changed();
}

void TYxSkinBitmapItem::EnableCacheMode() {
  // Skipped when already cached or while the owning list is being designed.
  if (FCacheMode || OwnerListDesigning()) return;
  // An empty picture has nothing to keep: it stays an object.
  if (!FBitmap || FBitmap->Empty()) return;
  CacheBitmap();
  // The object is freed only after the copy is taken, so the cache then holds the only copy of the
  // pixels.
  FBitmap.reset();
  FCacheMode = true;
}

void TYxSkinBitmapItem::DisableCacheMode() {
  if (!FCacheMode) return;
  // The object is rebuilt before the cache is dropped; clearing first would lose the pixels.
  if (!FBitmap) MaterializeFromCache();
  FBitmapCache.Data.reset();
  FBitmapCache = TBitmapCache{};
  FCacheMode = false;
}

void TYxSkinBitmapItem::AssignTo(TPersistent* Dest) {
  // Copies through the target's setters, so the target applies its own cache rules; the source is
  // rebuilt from its cache when needed.
  if (auto* d = dynamic_cast<TYxSkinBitmapItem*>(Dest)) {
    d->SetResID(FResID);
    d->SetDescription(FDescription);
    d->SetBitmap(GetBitmap());
    return;
  }
  inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- TYxSkinBitmapCollection

void TYxSkinBitmapItem::SetResID(const String& Value) {
  // Only a real change touches the collection stamp, so setting the same identifier leaves
  // identifier indexes valid.
  if (!Change(FResID, Value)) return;
  if (auto* c = dynamic_cast<TYxSkinBitmapCollection*>(Collection())) c->Touch();
}

void TYxSkinBitmapCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  // Every add, delete or other notification moves the stamp before the base class handles it.
  ++FStamp;
  TCollectionOf<TYxSkinBitmapItem>::Notify(Item, Action);
}

void TYxSkinBitmapCollection::EnableAllCacheMode() {
  for (int i = 0; i < Count(); ++i) Items(i)->EnableCacheMode();
}

void TYxSkinBitmapCollection::DisableAllCacheMode() {
  for (int i = 0; i < Count(); ++i) Items(i)->DisableCacheMode();
}

// ---------------------------------------------------------------- TYxSkinImageList

TYxSkinImageList::TYxSkinImageList(TComponent* AOwner)
    : TComponent(AOwner), FBitmap32Collection(std::make_unique<TYxSkinBitmapCollection>(this)) {
  FBitmap32Collection->SetPropName("Bitmaps");
}

TYxSkinImageList::~TYxSkinImageList() = default;

void TYxSkinImageList::Publish(TPublisher<TYxSkinImageList>& P) {
  P.Property("Bitmaps", &TYxSkinImageList::GetBitmaps, &TYxSkinImageList::SetBitmaps);
  P.Property("AutoCacheMode", &TYxSkinImageList::GetAutoCacheMode, &TYxSkinImageList::SetAutoCacheMode)
      .Default(true);
}

void TYxSkinImageList::SetBitmaps(TYxSkinBitmapCollection* Value) { FBitmap32Collection->Assign(Value); }

void TYxSkinImageList::SetAutoCacheMode(bool Value) {
  // The flag is stored even at design time, but items are cached or restored only at run time.
  FAutoCacheMode = Value;
  if (ComponentState().Contains(csDesigning)) return;
  if (Value)
    EnableCacheMode();
  else
    DisableCacheMode();
}

void TYxSkinImageList::EnableCacheMode() { FBitmap32Collection->EnableAllCacheMode(); }
void TYxSkinImageList::DisableCacheMode() { FBitmap32Collection->DisableAllCacheMode(); }
void TYxSkinImageList::EnableItemCacheMode(int Index) { FBitmap32Collection->GetItem(Index)->EnableCacheMode(); }
void TYxSkinImageList::DisableItemCacheMode(int Index) {
  FBitmap32Collection->GetItem(Index)->DisableCacheMode();
}
TYxSkinImage* TYxSkinImageList::GetBitmap(int Index) const { return FBitmap32Collection->GetItem(Index)->GetBitmap(); }
void TYxSkinImageList::SetBitmap(int Index, TBitmap32* Value) { FBitmap32Collection->GetItem(Index)->SetBitmap(Value); }

// ---------------------------------------------------------------- FixPixelFormat

void FixPixelFormat(TBitmap32* Bitmap) {
  // Null and empty pictures are left alone.
  if (!Bitmap || Bitmap->Empty()) return;
  const bool blend = Bitmap->DrawMode() == dmBlend;
  TColor32* p = Bitmap->Bits();
  const size_t n = size_t(Bitmap->Width()) * size_t(Bitmap->Height());
  for (size_t i = 0; i < n; ++i) {
    TColor32 c = p[i];
    // True exactly when the alpha byte is 0; such pixels become fully zero, which also keeps the
    // division below from ever seeing a = 0.
    if (c <= 0x00FFFFFF) {
      p[i] = 0;
      continue;
    }
    uint32_t a = c >> 24;
    // Opaque pixels, and every pixel of a picture not drawn with dmBlend, keep their colour bytes.
    if (a == 255 || !blend) continue;
    uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Example: a = 100, r = 150, g = 50, b = 0 gives r = 255 (382 clamped), g = 127 and b = 0,
    // with alpha kept at 100.
    if (a < r || a < g || a < b) {
      r = std::min<uint32_t>(255, r * 255 / a);
      g = std::min<uint32_t>(255, g * 255 / a);
      b = std::min<uint32_t>(255, b * 255 / a);
      p[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  Bitmap->Changed();
}

void RegisterYxSkinImageListClasses() {
  // The Bitmap32 property publishing is registered before the three classes that stream it.
  PublishBitmap32Properties();
  RegisterClasses({TYxSkinImageList::StaticClass(), TYxSkinBitmapCollection::StaticClass(),
                   TYxSkinBitmapItem::StaticClass()});
}

}  // namespace yx
