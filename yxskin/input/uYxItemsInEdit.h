#pragma once
// Small pictures, captions and buttons placed inside a skin edit's frame: a
// search button, a clear button, a unit label, a check box. Each item sits
// at a fixed place near the left or right edge and may reserve the space it
// covers, so that the edited text never runs under it.
//
// The items are a collection owned by the edit; the edit draws them, tracks
// the hot one under the pointer (with its hint) and clicks them. Their
// reserved space is recomputed from the visible items whenever the edit
// paints (see TYxSkinPngEdit::DrawItems).
#include <cstdint>
#include <memory>

#include "platform/vcl/Components.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uYxLocateObj.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TYxSkinPngEdit;
class TYxEditItems;

enum class TItemKind : uint8_t { ikButton, ikImage, ikText };
using enum TItemKind;
YX_ENUM_NAMES(TItemKind, "ikButton", "ikImage", "ikText")

class TYxEditItem : public TCollectionItem {
  YX_CLASS(TYxEditItem, TCollectionItem)
 public:
  explicit TYxEditItem(TCollection* Collection);
  ~TYxEditItem() override;
  static void Publish(TPublisher<TYxEditItem>& P);

  // From another item: Curosor, Font, Kind, Image, ImageHot, ImagePress,
  // Text, Pos, Visible, MakeSpace and Tag through their setters (not
  // Enabled, Hint or the events).
  void Assign(TPersistent* Source) override;

  TItemKind Kind() const { return FKind; }
  void SetKind(TItemKind V);
  const TYxResID& Image() const { return FImage; }
  void SetImage(const TYxResID& V);
  const TYxResID& ImageHot() const { return FImageHot; }
  void SetImageHot(const TYxResID& V);
  const TYxResID& ImagePress() const { return FImagePress; }
  void SetImagePress(const TYxResID& V);
  // The caption of a text item (a change notifies only for text items).
  const String& Text() const { return FText; }
  void SetText(const String& V);
  TFont* Font() const { return FFont.get(); }
  // Copies the values of V.
  void SetFont(TFont* V);
  // X from the edit's left edge (agLeft) or of the item's left edge from
  // the edit's right edge (agRight); Y from the top; 96-DPI pixels.
  TYxLocateObj* Pos() const { return FPos.get(); }
  void SetPos(TYxLocateObj* V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  bool MakeSpace() const { return FMakeSpace; }
  void SetMakeSpace(bool V) { FMakeSpace = V; }
  // Disabled items are drawn but neither hovered nor clicked.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V) { FEnabled = V; }
  // The mouse cursor while the item is hot.
  TCursor Curosor() const { return FCurosor; }
  void SetCurosor(TCursor V) { FCurosor = V; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& V) { FHint = V; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t V) { FTag = V; }

  TNotifyEvent OnClick;
  // A visual property changed.
  TNotifyEvent OnChanged;

  // The edit this item belongs to (nullptr when none).
  TYxSkinPngEdit* Edit() const;
  // Where the item is, in the edit's client coordinates: a picture item's
  // picture size at its place, a text item's caption extent in its own
  // font; a picture item without a picture is an empty rectangle at its
  // place.
  TRect Rect() const;
  // Fires OnClick.
  virtual void Click();

 protected:
  // Tells the collection (which repaints the edit) and fires OnChanged.
  void DoChanged();

 private:
  TItemKind FKind = ikButton;
  TYxResID FImage, FImageHot, FImagePress;
  String FText;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TYxLocateObj> FPos;
  bool FVisible = true;
  bool FMakeSpace = true;
  bool FEnabled = true;
  TCursor FCurosor = crDefault;
  String FHint;
  intptr_t FTag = 0;
};

using TYxEditItemClass = TClass;
using TYxEditItemsClass = TClass;

class TYxEditItems : public TOwnedCollection {
  YX_CLASS(TYxEditItems, TOwnedCollection)
 public:
  // Items of the edit's GetItemClass (TYxEditItem without an edit).
  explicit TYxEditItems(TYxSkinPngEdit* Edit);

  TYxSkinPngEdit* Edit() const { return FEdit; }
  // The edit is going away: the items stop reporting to it.
  void DetachEdit() { FEdit = nullptr; }
  // Index of the hot item, -1 for none; the setter only stores.
  int HotIndex() const { return FHotIndex; }
  void SetHotIndex(int V) { FHotIndex = V; }

  TYxEditItem* Add() { return static_cast<TYxEditItem*>(TCollection::Add()); }
  // AddItem(nullptr, Index).
  TYxEditItem* Insert(int Index) { return AddItem(nullptr, Index); }
  // Moves Item into this collection at Index (the last place when Index is
  // negative); without an item, the edit makes a new one. Returns the item,
  // or nullptr when there is none to add.
  TYxEditItem* AddItem(TYxEditItem* Item, int Index);
  TYxEditItem* Items(int Index) const { return static_cast<TYxEditItem*>(TCollection::Items(Index)); }
  // Assigns V to the item at Index.
  void SetItems(int Index, TYxEditItem* V) { TCollection::SetItem(Index, V); }

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  TYxSkinPngEdit* FEdit;
  int FHotIndex = -1;
};

}  // namespace yx
