/*
 * Implements the items shown inside a skin edit's frame and the collection that holds them. The
 * setters that compare store a new value only when it differs, then call DoChanged, which reports
 * the item to its collection and fires OnChanged; the collection's Update then repaints the edit.
 * Rect turns an item's 96-DPI place into the edit's client pixels and sizes it from its picture or
 * caption. When an item leaves, the collection resets the hot index and tells the edit, so that
 * the edit can drop its check-item pointer.
 */
#include "yxskin/input/uYxItemsInEdit.h"

#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/input/uYxSkinEdit.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

// ================================================================ TYxEditItem

TYxEditItem::TYxEditItem(TCollection* Collection)
    : TCollectionItem(Collection), FFont(std::make_unique<TFont>()), FPos(std::make_unique<TYxLocateObj>()) {
  // A change to the place goes through the same notification as the other visual properties, so
  // moving an item repaints the edit.
  FPos->OnChange = [this](TObject*) { DoChanged(); };
}

// Drops the callback that captures this before the unique_ptr members are destroyed.
TYxEditItem::~TYxEditItem() { FPos->OnChange = nullptr; }

void TYxEditItem::Publish(TPublisher<TYxEditItem>& P) {
  using C = TYxEditItem;
  // Each default matches the field's initialiser; Font and Pos are given no default.
  P.Property("Kind", &C::Kind, &C::SetKind).Default(ikButton);
  P.Property("Image", &C::Image, &C::SetImage).Default(String());
  P.Property("ImageHot", &C::ImageHot, &C::SetImageHot).Default(String());
  P.Property("ImagePress", &C::ImagePress, &C::SetImagePress).Default(String());
  P.Property("Text", &C::Text, &C::SetText).Default(String());
  P.Property("Font", &C::Font, &C::SetFont);
  P.Property("Pos", &C::Pos, &C::SetPos);
  P.Property("Visible", &C::Visible, &C::SetVisible).Default(true);
  P.Property("MakeSpace", &C::MakeSpace, &C::SetMakeSpace).Default(true);
  P.Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  P.Property("Curosor", &C::Curosor, &C::SetCurosor).Default(crDefault);
  P.Property("Hint", &C::Hint, &C::SetHint).Default(String());
  P.Property("Tag", &C::Tag, &C::SetTag).Default(intptr_t(0));
  P.Property("OnClick", &C::OnClick);
  P.Property("OnChanged", &C::OnChanged);
}

void TYxEditItem::Assign(TPersistent* Source) {
  // Kind, the images, Text and Visible notify only when they differ; Font and Pos are copied into
  // this item's own objects.
  if (auto* s = dynamic_cast<TYxEditItem*>(Source)) {
    SetCurosor(s->FCurosor);
    SetFont(s->FFont.get());
    SetKind(s->FKind);
    SetImage(s->FImage);
    SetImageHot(s->FImageHot);
    SetImagePress(s->FImagePress);
    SetText(s->FText);
    SetPos(s->FPos.get());
    SetVisible(s->FVisible);
    SetMakeSpace(s->FMakeSpace);
    SetTag(s->FTag);
    return;
  }
  // Any other source is left to the base class.
  inherited::Assign(Source);
}

TYxSkinPngEdit* TYxEditItem::Edit() const {
  // An item outside a TYxEditItems has no edit, and neither has one once the collection's edit is
  // detached.
  auto* items = dynamic_cast<TYxEditItems*>(Collection());
  return items ? items->Edit() : nullptr;
}

void TYxEditItem::DoChanged() {
  // Changed(false) reports this item alone rather than the whole collection.
  Changed(false);
  if (OnChanged) OnChanged(this);
}

void TYxEditItem::SetKind(TItemKind V) {
  if (V == FKind) return;
  FKind = V;
  DoChanged();
}

void TYxEditItem::SetImage(const TYxResID& V) {
  if (V == FImage) return;
  FImage = V;
  DoChanged();
}

void TYxEditItem::SetImageHot(const TYxResID& V) {
  if (V == FImageHot) return;
  FImageHot = V;
  DoChanged();
}

void TYxEditItem::SetImagePress(const TYxResID& V) {
  if (V == FImagePress) return;
  FImagePress = V;
  DoChanged();
}

void TYxEditItem::SetText(const String& V) {
  if (V == FText) return;
  FText = V;
  // Only a text item shows its caption.
  if (FKind == ikText) DoChanged();
}

void TYxEditItem::SetFont(TFont* V) {
  // A null font is ignored; otherwise its values are copied, so the caller keeps V.
  if (V) FFont->Assign(V);
}

void TYxEditItem::SetPos(TYxLocateObj* V) {
  if (V) FPos->Assign(V);
}

void TYxEditItem::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  DoChanged();
}

void TYxEditItem::Click() {
  if (OnClick) OnClick(this);
}

TRect TYxEditItem::Rect() const {
  TYxSkinPngEdit* edit = Edit();
  // Without an edit there is nothing to scale by, so the stored 96-DPI values are used as they
  // are.
  int x = edit ? GetDPIScaledPixels(edit, FPos->GetX()) : FPos->GetX();
  const int y = edit ? GetDPIScaledPixels(edit, FPos->GetY()) : FPos->GetY();
  // For agRight, x counts back from the right edge: in an edit 200 pixels wide with X 30 the
  // item's left edge is at 170; with no edit it is -30.
  if (FPos->GetAlign() == agRight) x = (edit ? edit->Width() : 0) - x;
  if (FKind == ikText) {
    // The 1x1 bitmap only carries the item's font so the caption can be measured.
    TBitmap32 probe(1, 1);
    probe.Font() = FFont->FontData();
    const TSize sz = probe.TextExtent(FText);
    return TRect(x, y, x + sz.cx, y + probe.TextHeight(FText));
  }
  // An empty image name means no picture and skips the lookup.
  TYxSkinImage* pic = FImage.empty() ? nullptr : TYxSkinResManagerObj()->GetImageByName(FImage, true);
  // Without its picture the item has no area: it can be neither hovered
  // nor clicked.
  if (!pic || pic->Empty()) return TRect(x, y, 0, 0);
  return TRect(x, y, x + pic->Width(), y + pic->Height());
}

// ================================================================ TYxEditItems

TYxEditItems::TYxEditItems(TYxSkinPngEdit* Edit)
    : TOwnedCollection(Edit, Edit ? Edit->GetItemClass() : TYxEditItem::StaticClass()), FEdit(Edit) {
  // Gives the collection the name under which the edit publishes it.
  SetPropName("EdItems");
}

TYxEditItem* TYxEditItems::AddItem(TYxEditItem* Item, int Index) {
  // With no item given, the edit's CreateNewItem builds one of its item class; without an edit
  // none can be made, and nullptr comes back.
  if (!Item && FEdit) Item = FEdit->CreateNewItem(this);
  if (!Item) return nullptr;
  // After SetCollection the item counts in Count(), so the index is clamped to Count()-1: Index 7
  // with 3 items gives 2, and a negative Index gives 2 as well.
  Item->SetCollection(this);
  Item->SetIndex(Index < 0 ? Count() - 1 : std::min(Index, Count() - 1));
  return Item;
}

void TYxEditItems::Update(TCollectionItem* Item) {
  inherited::Update(Item);
  // Repaints only when no BeginUpdate is pending and the collection is not empty; removals repaint
  // through Notify.
  if (FEdit && UpdateCount() == 0 && Count() > 0) FEdit->Invalidate();
}

void TYxEditItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  inherited::Notify(Item, Action);
  // Only additions and a collection without an edit stop here; every other notification means an
  // item is leaving.
  if (Action == cnAdded || !FEdit) return;
  // The hot index would point at another item once this one is gone.
  if (FHotIndex >= 0) FHotIndex = -1;
  // Lets the edit forget the item if it is its check box, so FCheckItem does not keep pointing at
  // it.
  FEdit->ItemRemoving(Item);
  FEdit->Invalidate();
}

}  // namespace yx
