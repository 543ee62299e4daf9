#pragma once
// Image lists: a row of equally sized pictures with alpha, drawn by index,
// with change links that let every user of a list hear about changes.
//
// Storage: each image is a Width x Height TBitmap32 of STRAIGHT
// (non-premultiplied) $AARRGGBB pixels. Bitmaps are converted on the way in:
// - a pf32bit bitmap with AlphaFormat afDefined gives its pixels as they
//   are, afPremultiplied ones are un-premultiplied, and afIgnored ones keep
//   their alpha when the list's ColorDepth is cd32Bit and some alpha byte is
//   not 0 (a 32-bit picture written without alpha has all of them 0);
// - every other bitmap is opaque;
// - then the mask applies: where the mask bitmap's pixel is not black the
//   image is transparent (alpha 0); AddMasked makes the pixels of the mask
//   colour transparent instead.
// A bitmap wider than Width adds Bitmap.Width / Width images, left to right.
//
// Drawing: the image is alpha-blended at (X, Y). dsFocus blends 25% and
// dsSelected 50% of BlendColor into the colours (clNone: no blend;
// clDefault: clHighlight); with BkColor other than clNone and dsNormal the
// image is first composed over that colour, so the drawn cell is opaque.
// Disabled images are drawn desaturated (each colour replaced by its
// intensity), alpha unchanged. itMask draws the mask: black where the
// image's alpha is at least 128, white elsewhere.
//
// Change notification: Change() (after adding, replacing, deleting,
// clearing, resizing, reading) calls every registered TChangeLink in the
// order of registration, then OnChange. BeginUpdate/EndUpdate hold the
// notifications and send one at the end if something changed.
//
// Form files: the images stream as the binary property "Bitmap":
//   4 bytes "YXIL", Int32 version (1), Int32 Count, Int32 Width,
//   Int32 Height (little-endian), then, when Count > 0, a PNG file (8-bit
//   RGBA, straight alpha) holding the images in a grid of
//   min(Count, 16) columns, row by row, left to right.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/Graphics.h"

namespace yx {

class TCustomImageList;

// Draw styles of DoDraw (the image list drawing flags).
constexpr uint32_t ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_BLEND25 = 0x2, ILD_FOCUS = ILD_BLEND25,
                   ILD_BLEND50 = 0x4, ILD_SELECTED = ILD_BLEND50, ILD_BLEND = ILD_BLEND50, ILD_MASK = 0x10;

enum class TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
using enum TDrawingStyle;
enum class TImageType : uint8_t { itImage, itMask };
using enum TImageType;
enum class TColorDepth : uint8_t { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
using enum TColorDepth;

YX_ENUM_NAMES(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
YX_ENUM_NAMES(TImageType, "itImage", "itMask")
YX_ENUM_NAMES(TColorDepth, "cdDeviceDependent", "cd4Bit", "cd8Bit", "cd16Bit", "cd24Bit", "cd32Bit")

// A listener of one image list. Destroying the link unregisters it;
// destroying the list clears the links' Sender.
class TChangeLink : public TObject {
  YX_CLASS(TChangeLink, TObject)
 public:
  TChangeLink() = default;
  ~TChangeLink() override;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  // Calls OnChange(Sender).
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
  YX_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  // A list of AWidth x AHeight images (the platform's CreateSize).
  TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);
  ~TCustomImageList() override;

  // Accepts another image list: its size, settings and images.
  void Assign(TPersistent* Source) override;

  // Adding returns the index of the first image added, -1 when nothing
  // was added (no or empty bitmap).
  int Add(TBitmap* Image, TBitmap* Mask);
  int AddMasked(TBitmap* Image, TColor MaskColor);
  int AddIcon(TIcon* Icon);
  // Straight-alpha pixels, split like a bitmap.
  int AddBitmap32(const TBitmap32& Image);
  // Raise EListError "Invalid ImageList Index" for an index out of range
  // (Insert also accepts Count).
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  // Delete(-1) removes every image.
  void Delete(int Index);
  void Move(int CurIndex, int NewIndex);
  void Clear();
  int Count() const { return int(FImages.size()); }

  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);
  // Copies image Index into Image (Width x Height, pf32bit, afDefined);
  // false for an index out of range.
  bool GetBitmap(int Index, TBitmap* Image);
  bool GetIcon(int Index, TIcon* Icon);
  // The stored pixels of image Index (nullptr when out of range).
  const TBitmap32* Image32(int Index) const;

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  // Changing the size removes every image.
  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value);
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType Value);
  TColorDepth ColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth Value);
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool Value) { FShareImages = Value; }
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int Value) { FAllocBy = Value; }

  TNotifyEvent OnChange;

  void DefineProperties(TFiler* Filer) override;

 protected:
  // Draws image Index with ILD_* Style; derived lists draw their own way.
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled);
  // Runs from this class's constructors after the defaults are set. As
  // with any C++ constructor, only this class's version runs there: a
  // derived list calls its own Initialize from its constructor.
  virtual void Initialize() {}
  virtual void Change();
  void Loaded() override;

 private:
  void CheckIndex(int Index, bool AllowCount = false) const;
  // Converts and splits a bitmap into images.
  std::vector<std::unique_ptr<TBitmap32>> Split(TBitmap* Image, TBitmap* Mask, bool UseKey, TColor Key) const;
  std::vector<std::unique_ptr<TBitmap32>> SplitPixels(const TBitmap32& Pixels) const;
  void ReadImages(TStream& S);
  void WriteImages(TStream& S);

  std::vector<std::unique_ptr<TBitmap32>> FImages;
  std::vector<TChangeLink*> FClients;
  int FWidth = 16, FHeight = 16;
  TColor FBkColor = clNone, FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  TColorDepth FColorDepth = cdDeviceDependent;
  bool FMasked = true;
  bool FShareImages = false;
  int FAllocBy = 4;
  int FUpdateCount = 0;
  bool FChanged = false;
};

class TImageList : public TCustomImageList {
  YX_CLASS(TImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
  // Published: BlendColor, BkColor, AllocBy, ColorDepth, DrawingStyle,
  // Height, ImageType, Masked, OnChange, ShareImages, Width.
  static void Publish(TPublisher<TImageList>& P);
};

}  // namespace yx
