#pragma once
// The SVG image list: items are SVG brushes keyed by a picture identifier.
// The skin keeps one for its SVG pictures (the resource manager rasterises
// them on demand); applications may use it like any image list, drawing
// items at the list's size, greyed when disabled and tinted by a colour.
//
// The platform list's own pictures (what windows drawing through the base
// class see) follow the items lazily: every change marks the list as
// needing a refresh, and the refresh happens at once only with AutoRefresh
// (after loading, on Change, or at the next drawing), never while designing
// or loading. The base class's Width and Height are those of its pictures,
// brought to this list's Width x Height by each refresh.
#include <memory>
#include <unordered_map>

#include "platform/vcl/ImgList.h"
#include "yxskin/svg/uYxSkinSvgLib.h"

namespace yx {

class TYxSkinSvgImageList;

class TYxSkinSvgImageItem : public TCollectionItem {
  YX_CLASS(TYxSkinSvgImageItem, TCollectionItem)
 public:
  explicit TYxSkinSvgImageItem(TCollection* Collection);
  ~TYxSkinSvgImageItem() override;
  static void Publish(TPublisher<TYxSkinSvgImageItem>& P);

  const String& GetResID() const { return FResID; }
  void SetResID(const String& Value);
  // The item's brush. Changing it through its own setters notifies nobody:
  // use SetSVGData to have the list follow.
  TYxSvgBrush* GetSVGData() const { return FSVGData.get(); }
  void SetSVGData(TYxSvgBrush* Value);
  const String& GetDescription() const { return FDescription; }
  void SetDescription(const String& Value);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  String FResID;
  std::unique_ptr<TYxSvgBrush> FSVGData;
  String FDescription;
};

class TYxSkinSvgImageCollection : public TCollectionOf<TYxSkinSvgImageItem> {
  YX_CLASS(TYxSkinSvgImageCollection, TOwnedCollection)
 public:
  explicit TYxSkinSvgImageCollection(TYxSkinSvgImageList* AOwner);

  TYxSkinSvgImageItem* GetItem(int Index) const { return Items(Index); }
  void SetItem(int Index, TYxSkinSvgImageItem* Value) { TCollection::SetItem(Index, Value); }
  TYxSkinSvgImageList* GetOwnerList() const { return FOwner; }

  // Index of the first item whose identifier equals ResID without regard
  // to case (Trimmed: both sides trimmed of blanks first), or -1.
  int IndexOfResID(const String& ResID, bool Trimmed) const;
  // Forgets the identifier index (rebuilt at the next search).
  void InvalidateIndex() { FIndexValid = false; }

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  void RebuildIndex() const;

  TYxSkinSvgImageList* FOwner;
  // Upper-cased identifier (and its trimmed form) -> first item index.
  mutable std::unordered_map<String, int> FExact, FTrimmed;
  mutable bool FIndexValid = false;
};

class TYxSkinSvgImageList : public TCustomImageList {
  YX_CLASS(TYxSkinSvgImageList, TCustomImageList)
 public:
  explicit TYxSkinSvgImageList(TComponent* AOwner);
  ~TYxSkinSvgImageList() override;
  static void Publish(TPublisher<TYxSkinSvgImageList>& P);

  // Adds an item (copying the brush when given) and answers its index.
  int AddSvg(const String& AResID, const TYxSvgBrush* ASvgData, const String& ADescription);
  // Index of the first item whose identifier equals AResID without regard
  // to case, or -1.
  int FindByResID(const String& AResID) const;
  using TCustomImageList::Draw;
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Draws one item into (X, Y, X + w, Y + h), w x h being NewWidth x
  // NewHeight when both are positive, else the list's size; disabled items
  // grey; AColor other than clDefault and clNone tints black fills and
  // strokes. Style is not used.
  void DoDrawWithColor(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, TColor AColor, bool Enabled,
                       int NewWidth = 0, int NewHeight = 0);
  // Rebuilds the platform list's pictures from the items with a source.
  void RefreshImages();
  // Rewrites fill="black|#000000|#000" and the same stroke attributes (double
  // quotes, any case) in the brush's source to the colour.
  static void ApplyColorToSvg(TYxSvgBrush* Brush, TColor AColor);
  // "#RRGGBB" with upper-case digits, system colours resolved.
  static String ColorToHtmlColor(TColor AColor);

  TYxSkinSvgImageCollection* GetImages() const { return FImages.get(); }
  void SetImages(TYxSkinSvgImageCollection* Value);
  // The list's own picture size (see the note at the top on the base's).
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  bool GetAutoRefresh() const { return FAutoRefresh; }
  void SetAutoRefresh(bool Value);
  bool NeedsRefresh() const { return FNeedsRefresh; }
  void MarkNeedsRefresh() { FNeedsRefresh = true; }

  // Only the items are stored: the platform pictures are made from them.
  void DefineProperties(TFiler* Filer) override;

 protected:
  void DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled) override;
  void Initialize() override;
  void Change() override;
  void Loaded() override;
  void DoAutoRefresh();

 private:
  friend class TYxSkinSvgImageCollection;
  bool Designing() const { return ComponentState().Contains(csDesigning); }

  std::unique_ptr<TYxSkinSvgImageCollection> FImages;
  int FWidth = 16;
  int FHeight = 16;
  bool FAutoRefresh = false;
  bool FNeedsRefresh = false;
  bool FRefreshing = false;
};

void RegisterYxSkinSvgImageListClasses();

}  // namespace yx
