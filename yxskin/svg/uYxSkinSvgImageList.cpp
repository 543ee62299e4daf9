/*
 * Keeps SVG brushes as collection items, each with an identifier and description, and serves them
 * both by direct drawing and as platform image-list pictures. Any item change reaches the
 * collection's Update, which drops the case-insensitive identifier index and tells the owning list
 * that its pictures are stale before announcing a change. Drawing copies the item's brush, greys
 * or tints the copy and renders it straight onto the canvas. RefreshImages rasterises every item
 * with a source into the base list's 32-bit pictures, triggered lazily through DoAutoRefresh only
 * when AutoRefresh is on and the list is neither designing nor loading.
 */
#include "yxskin/svg/uYxSkinSvgImageList.h"

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

// ---------------------------------------------------------------- TYxSkinSvgImageItem

TYxSkinSvgImageItem::TYxSkinSvgImageItem(TCollection* Collection)
    : TCollectionItem(Collection), FSVGData(std::make_unique<TYxSvgBrush>()) {}

TYxSkinSvgImageItem::~TYxSkinSvgImageItem() = default;

void TYxSkinSvgImageItem::Publish(TPublisher<TYxSkinSvgImageItem>& P) {
  P.Property("ResID", &TYxSkinSvgImageItem::GetResID, &TYxSkinSvgImageItem::SetResID).Default(String());
  P.Property("SVGData", &TYxSkinSvgImageItem::GetSVGData, &TYxSkinSvgImageItem::SetSVGData);
  P.Property("Description", &TYxSkinSvgImageItem::GetDescription, &TYxSkinSvgImageItem::SetDescription)
      .Default(String());
}

void TYxSkinSvgImageItem::SetResID(const String& Value) {
  if (Value == FResID) return;
  FResID = Value;
  // The identifier index must not wait for held change notifications.
  if (auto* c = dynamic_cast<TYxSkinSvgImageCollection*>(Collection())) c->InvalidateIndex();
  // Changed(false) reports this item alone, which reaches the collection's Update and so the
  // owning list.
  Changed(false);
}

void TYxSkinSvgImageItem::SetSVGData(TYxSvgBrush* Value) {
  if (!Value) return;
  // Assign copies the values, so the caller keeps its brush.
  FSVGData->Assign(Value);
  Changed(false);
}

void TYxSkinSvgImageItem::SetDescription(const String& Value) {
  if (Value == FDescription) return;
  FDescription = Value;
  Changed(false);
}

void TYxSkinSvgImageItem::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TYxSkinSvgImageItem*>(Dest)) {
    // Through the setters, so the destination's own collection is told of each change.
    d->SetResID(FResID);
    d->SetDescription(FDescription);
    d->SetSVGData(FSVGData.get());
    return;
  }
  // Any other destination falls back to the base behaviour.
  inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- TYxSkinSvgImageCollection

TYxSkinSvgImageCollection::TYxSkinSvgImageCollection(TYxSkinSvgImageList* AOwner)
    : TCollectionOf<TYxSkinSvgImageItem>(AOwner, TYxSkinSvgImageItem::StaticClass()), FOwner(AOwner) {
  SetPropName("Images");
}

void TYxSkinSvgImageCollection::RebuildIndex() const {
  FExact.clear();
  FTrimmed.clear();
  for (int i = 0; i < Count(); ++i) {
    const String& id = Items(i)->GetResID();
    FExact.try_emplace(UpperCase(id), i);  // the first item of a key wins
    // An identifier " Icon " lands under " ICON " in FExact and under "ICON" in FTrimmed.
    FTrimmed.try_emplace(UpperCase(Trim(id)), i);
  }
  FIndexValid = true;
}

int TYxSkinSvgImageCollection::IndexOfResID(const String& ResID, bool Trimmed) const {
  // The key is built exactly as the maps' keys are, so lookups match RebuildIndex.
  const String key = UpperCase(Trimmed ? Trim(ResID) : ResID);
  auto find = [&]() -> int {
    const auto& map = Trimmed ? FTrimmed : FExact;
    auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
  };
  if (!FIndexValid) RebuildIndex();
  int i = find();
  // Items moved while notifications were held: the index no longer matches.
  if (i >= Count() || (i >= 0 && UpperCase(Trimmed ? Trim(Items(i)->GetResID()) : Items(i)->GetResID()) != key)) {
    RebuildIndex();
    i = find();
  }
  return i;
}

void TYxSkinSvgImageCollection::Update(TCollectionItem* Item) {
  inherited::Update(Item);
  // Every item update drops the index and marks the owning list's pictures stale; its Change may
  // then refresh them at once.
  FIndexValid = false;
  if (FOwner) {
    FOwner->MarkNeedsRefresh();
    FOwner->Change();
  }
}

void TYxSkinSvgImageCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  inherited::Notify(Item, Action);
  // Adding, removing or moving items shifts indexes, so the index is dropped.
  FIndexValid = false;
}

// ---------------------------------------------------------------- TYxSkinSvgImageList

TYxSkinSvgImageList::TYxSkinSvgImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FImages(std::make_unique<TYxSkinSvgImageCollection>(this)) {}

TYxSkinSvgImageList::~TYxSkinSvgImageList() {
  // Items going away must not call back into a list being destroyed.
  FImages->BeginUpdate();
  FImages.reset();
}

void TYxSkinSvgImageList::Publish(TPublisher<TYxSkinSvgImageList>& P) {
  P.Property("Images", &TYxSkinSvgImageList::GetImages, &TYxSkinSvgImageList::SetImages);
  P.Property("Width", &TYxSkinSvgImageList::Width, &TYxSkinSvgImageList::SetWidth).Default(16);
  P.Property("Height", &TYxSkinSvgImageList::Height, &TYxSkinSvgImageList::SetHeight).Default(16);
  P.Property("AutoRefresh", &TYxSkinSvgImageList::GetAutoRefresh, &TYxSkinSvgImageList::SetAutoRefresh)
      .Default(false);
  P.Property("OnChange", &TCustomImageList::OnChange);
}

// Calls the component's version directly, passing over the image list's own, so no picture data is
// defined for streaming.
void TYxSkinSvgImageList::DefineProperties(TFiler* Filer) { TComponent::DefineProperties(Filer); }

int TYxSkinSvgImageList::AddSvg(const String& AResID, const TYxSvgBrush* ASvgData, const String& ADescription) {
  TYxSkinSvgImageItem* item = FImages->Add();
  item->SetResID(AResID);
  // Through the item's setter, so that an auto-refreshing list renders it.
  if (ASvgData) item->SetSVGData(const_cast<TYxSvgBrush*>(ASvgData));
  item->SetDescription(ADescription);
  // Even an item without data marks the pictures stale, since it adds to the count.
  MarkNeedsRefresh();
  return item->Index();
}

// The exact, untrimmed search: only case is ignored.
int TYxSkinSvgImageList::FindByResID(const String& AResID) const { return FImages->IndexOfResID(AResID, false); }

void TYxSkinSvgImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  DoDraw(Index, Canvas, X, Y, 0, Enabled);
}

void TYxSkinSvgImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled) {
  // Pictures left stale are rebuilt lazily at the first drawing of an auto-refreshing list.
  if (FAutoRefresh && FNeedsRefresh && !Designing()) DoAutoRefresh();
  // clDefault means no tint, and zero sizes mean the list's own size.
  DoDrawWithColor(Index, Canvas, X, Y, Style, clDefault, Enabled, 0, 0);
}

void TYxSkinSvgImageList::DoDrawWithColor(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, TColor AColor,
                                          bool Enabled, int NewWidth, int NewHeight) {
  (void)Style;
  if (Index < 0 || Index >= FImages->Count()) return;
  const TYxSvgBrush* own = FImages->GetItem(Index)->GetSVGData();
  // An empty source draws nothing; a source of blanks still goes to the renderer.
  if (own->GetSource().empty()) return;
  TYxSvgBrush brush;
  // Greying and tinting work on a copy, so the item's own brush never changes.
  brush.Assign(const_cast<TYxSvgBrush*>(own));
  brush.SetGrayScale(!Enabled);
  if (AColor != clDefault && AColor != clNone) ApplyColorToSvg(&brush, AColor);
  const bool sized = NewWidth > 0 && NewHeight > 0;
  // NewWidth 32 with NewHeight 0 is not sized, so the list's 16 x 16 is used.
  const int w = sized ? NewWidth : FWidth, h = sized ? NewHeight : FHeight;
  DrawSvg(Canvas, TRect(X, Y, X + w, Y + h), &brush, 1.0f);
}

void TYxSkinSvgImageList::RefreshImages() {
  // The flag stops a nested refresh if a change raised during the rebuild calls back through
  // Change.
  if (FRefreshing || FImages->Count() == 0) return;
  TScopeRestore refreshing(FRefreshing, true);
  TUpdateScope update(this);  // one change notification for the whole rebuild
  // The base list is reset to 32-bit pictures at this list's size and emptied before the items are
  // added back in order.
  SetColorDepth(cd32Bit);
  SetSize(FWidth, FHeight);
  Clear();
  TBitmap32 pic;
  for (int i = 0; i < FImages->Count(); ++i) {
    const TYxSvgBrush* b = FImages->GetItem(i)->GetSVGData();
    if (b->GetSource().empty()) continue;
    pic.SetCombineMode(cmMerge);  // straight alpha, as the list stores it
    // Rendered at the list's size with the item's own override colour when it uses one.
    if (!RenderSvgToBitmap32(b->GetSource(), &pic, FWidth, FHeight, b->GetOverrideColor(), b->UsesOverride(), 1.0f)) {
      // A source without an element still takes its place: transparent.
      pic.SetSize(FWidth, FHeight);
      pic.Clear(0);
    }
    AddBitmap32(pic);
  }
}

void TYxSkinSvgImageList::ApplyColorToSvg(TYxSvgBrush* Brush, TColor AColor) {
  if (!Brush || Brush->GetSource().empty()) return;
  // ColorToRGB resolves system colours first, so clBtnFace becomes its actual RGB value.
  const String h = ColorToHtmlColor(AColor);
  String s = Brush->GetSource();
  // Only these exact double-quoted attribute forms are rewritten; fill='black' or colours inside a
  // style attribute stay as they are.
  for (const char16_t* attr : {u"fill", u"stroke"})
    for (const char16_t* black : {u"black", u"#000000", u"#000"})
      s = StringReplace(s, String(attr) + u"=\"" + black + u"\"", String(attr) + u"=\"" + h + u"\"",
                        rfReplaceAll | rfIgnoreCase);
  Brush->SetSource(s);
}

String TYxSkinSvgImageList::ColorToHtmlColor(TColor AColor) {
  const uint32_t rgb = uint32_t(ColorToRGB(AColor));
  // The low byte comes first, so the red, green and blue of a platform colour come out in that
  // order.
  return Format(u"#%0.2x%0.2x%0.2x", {int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)});
}

void TYxSkinSvgImageList::SetImages(TYxSkinSvgImageCollection* Value) {
  if (!Value) return;
  // The items are copied, and the pictures become stale.
  FImages->Assign(Value);
  MarkNeedsRefresh();
}

void TYxSkinSvgImageList::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  // The pictures must be rendered at the new size; Change refreshes them at once with AutoRefresh.
  MarkNeedsRefresh();
  Change();
}

void TYxSkinSvgImageList::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  MarkNeedsRefresh();
  Change();
}

void TYxSkinSvgImageList::SetAutoRefresh(bool Value) {
  if (Value == FAutoRefresh) return;
  FAutoRefresh = Value;
  // Switching AutoRefresh on rebuilds pending pictures straight away.
  if (Value && FNeedsRefresh) DoAutoRefresh();
}

void TYxSkinSvgImageList::DoAutoRefresh() {
  // Returning early leaves FNeedsRefresh set, so a refresh skipped while designing or loading
  // happens later.
  if (Designing() || ComponentState().Contains(csLoading)) return;
  RefreshImages();
  FNeedsRefresh = false;
}

void TYxSkinSvgImageList::Initialize() {
  inherited::Initialize();
  // A fresh list starts with its pictures stale.
  MarkNeedsRefresh();
}

void TYxSkinSvgImageList::Change() {
  inherited::Change();
  // With AutoRefresh every change, including item updates, rebuilds the pictures.
  if (FAutoRefresh && !Designing()) DoAutoRefresh();
}

void TYxSkinSvgImageList::Loaded() {
  // The inherited Loaded announces the change, which already refreshes an
  // auto-refreshing list; refresh here only what that left pending.
  inherited::Loaded();
  if (FAutoRefresh && FNeedsRefresh) DoAutoRefresh();
}

void RegisterYxSkinSvgImageListClasses() {
  // The brush classes are registered first, as the items stream them.
  RegisterYxSkinSvgLibClasses();
  RegisterClasses({TYxSkinSvgImageList::StaticClass(), TYxSkinSvgImageCollection::StaticClass(),
                   TYxSkinSvgImageItem::StaticClass()});
}

}  // namespace yx
