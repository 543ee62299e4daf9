#pragma once
// The shared vocabulary of the skin library: the skin bitmap, the picture
// strip descriptor with its frame cache, the small option objects many
// controls publish, and the enumerations, records and events that more than
// one control uses.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"

namespace yx {

class TCanvas;
class TControl;
class TYxStretchCache;

// A skin picture identifier ("YxSkinButton", a file path, "name@DPI150").
using TYxResID = String;

// The bitmap every skin picture is held in. Tag and IsFromSVG belong to this
// object only: assigning another bitmap never copies them.
class TYxSkinImage : public TBitmap32 {
  YX_CLASS(TYxSkinImage, TBitmap32)
 public:
  TYxSkinImage() = default;
  void CopyPropertiesTo(TBitmap32& Dst) const override { inherited::CopyPropertiesTo(Dst); }

  int32_t Tag = 0;
  bool IsFromSVG = false;
};

// --- Enumerations and sets ----------------------------------------------------------

enum class TEllipsisPosition : uint8_t { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
using enum TEllipsisPosition;
YX_ENUM_NAMES(TEllipsisPosition, "epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis")

enum class TGradientDirection : uint8_t { gdHorizontal, gdVertical };
using enum TGradientDirection;
YX_ENUM_NAMES(TGradientDirection, "gdHorizontal", "gdVertical")

enum class TGradientAlign : uint8_t { gaCenter, gaLeft, gaRight };
YX_ENUM_NAMES(TGradientAlign, "gaCenter", "gaLeft", "gaRight")

enum class TYxTextKind : uint8_t { tkAll, tkEN, tkNumInt, tkNumReal, tkENandNum };
using enum TYxTextKind;
YX_ENUM_NAMES(TYxTextKind, "tkAll", "tkEN", "tkNumInt", "tkNumReal", "tkENandNum")

enum class TYxSwitchButtonCaptionAlign : uint8_t { sbcaLeft, sbcaRigth };
using enum TYxSwitchButtonCaptionAlign;
YX_ENUM_NAMES(TYxSwitchButtonCaptionAlign, "sbcaLeft", "sbcaRigth")

// Scoped: the corner names are common words (TRect has TopLeft()).
enum class TYxCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };
YX_ENUM_NAMES(TYxCorner, "TopLeft", "TopRight", "BottomLeft", "BottomRight")
using TYxCorners = TSet<TYxCorner>;

enum class TNCBoderSideKind : uint8_t { skTitle, skLeft, skRight, skBottom };
using enum TNCBoderSideKind;
YX_ENUM_NAMES(TNCBoderSideKind, "skTitle", "skLeft", "skRight", "skBottom")

enum class TYxSkinStyle : uint8_t { ssColor, ssPicture };
using enum TYxSkinStyle;
YX_ENUM_NAMES(TYxSkinStyle, "ssColor", "ssPicture")

enum class TYxFillStyle : uint8_t { mfsBlur, mfsTile, mfsStretch, mfs9Block };
using enum TYxFillStyle;
YX_ENUM_NAMES(TYxFillStyle, "mfsBlur", "mfsTile", "mfsStretch", "mfs9Block")

enum class TYxPngFillType : uint8_t { ftNormal, ftTile, ftAutoStretch, ftCenter, ftStretch, ftGradient };
using enum TYxPngFillType;
YX_ENUM_NAMES(TYxPngFillType, "ftNormal", "ftTile", "ftAutoStretch", "ftCenter", "ftStretch", "ftGradient")

// Scoped: the class library's combo box style has values of these names.
enum class TYxSkinCustomComboBoxStyle : uint8_t { csDropDown, csDropDownList };
YX_ENUM_NAMES(TYxSkinCustomComboBoxStyle, "csDropDown", "csDropDownList")

enum class TSide : uint8_t { sdLeft, sdTop, sdRight, sdBottom };
using enum TSide;
YX_ENUM_NAMES(TSide, "sdLeft", "sdTop", "sdRight", "sdBottom")
using TSides = TSet<TSide>;

enum class TYxColorBoxStylesRec : uint8_t {
  yxcbStandardColors, yxcbExtendedColors, yxcbSystemColors, yxcbIncludeNone,
  yxcbIncludeDefault, yxcbCustomColor, yxcbPrettyNames
};
using enum TYxColorBoxStylesRec;
YX_ENUM_NAMES(TYxColorBoxStylesRec, "yxcbStandardColors", "yxcbExtendedColors", "yxcbSystemColors",
              "yxcbIncludeNone", "yxcbIncludeDefault", "yxcbCustomColor", "yxcbPrettyNames")
using TYxColorBoxStyles = TSet<TYxColorBoxStylesRec>;

// --- Colours ----------------------------------------------------------------------

using TyxColor = uint32_t;
using PyxColor = TyxColor*;
using TIntArray = int32_t[];
using TyxColorArray = TyxColor[];

// A TColor32 ($AARRGGBB) seen byte by byte: B, G, R, A in memory.
union TyxColorRec {
  TyxColor Color;
  struct { uint8_t B, G, R, A; };
  struct { uint16_t HiWord, LoWord; };
};
// A GDI colour ($00BBGGRR) with alpha on top: R, G, B, A in memory.
union TyxColorRecBor {
  TyxColor Color;
  struct { uint8_t R, G, B, A; };
  struct { uint16_t HiWord, LoWord; };
};
static_assert(sizeof(TyxColorRec) == 4 && sizeof(TyxColorRecBor) == 4);

struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
using TRGBQuadArray = RGBQUAD[];
using pRGBQuadArray = RGBQUAD*;

// --- Records ----------------------------------------------------------------------

struct TYxCBButtonX {
  TRect R;
  bool MouseIn = false;
  bool Down = false;
};

struct TYxCBItem {
  TRect R;
  TOwnerDrawState State;
};

// --- Arrays of pictures -------------------------------------------------------------
// Elements are owned by whoever filled the array; the Free* helpers release
// them. The 3 x 3 arrays are indexed [row][column] unless a cutting function
// says otherwise.

class TPngImage;
using TDynYxSkinImage = std::vector<TYxSkinImage*>;
using TImgArray9Block = std::array<std::array<TYxSkinImage*, 3>, 3>;
using TPngArray = std::vector<TPngImage*>;
using TPngArray9Block = std::array<std::array<TPngImage*, 3>, 3>;
using TPngArray3Block = std::array<TPngImage*, 3>;

void FreeDynImg(TDynYxSkinImage& A);
void FreeDynPng(TPngArray& A);
void FreeArray9BlockImg(TImgArray9Block& A);
void FreeArray9BlockPng(TPngArray9Block& A);
void FreeArray3BlockPng(TPngArray3Block& A);

// --- Events -------------------------------------------------------------------------

using TYxDPIChangedEvent = std::function<void(TObject* Sender, int NewPPI)>;
using TCustomPaintEvent = std::function<void(TObject* Sender, TBitmap32* Bitmap32)>;
using TYxDrawSkinItemEvent =
    std::function<void(TObject* Sender, TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight,
                       const TRect& TxtRect, TOwnerDrawState State)>;

// --- Globals ------------------------------------------------------------------------

// Moves whenever the set of skin pictures changes; picture descriptors
// resolve their identifier again when it differs from what they saw.
extern int gResVersion;
// Free for applications; the toolbar reads it while drawing.
extern bool gResImageChanged;

// Where picture strips find the picture of an identifier: the skin's
// resources register their lookup here (they sit above this unit, so the
// strips cannot call them directly). Without one, no identifier has a
// picture. The result is borrowed until gResVersion moves.
using TYxPictureLookup = TYxSkinImage* (*)(const TYxResID& ResID);
void SetYxPictureLookup(TYxPictureLookup Lookup);
TYxSkinImage* LookupYxPicture(const TYxResID& ResID);
// Ellipsis position to text-drawing flag.
extern const int YxEllipsis[4];
inline int YxEllipsisFlag(TEllipsisPosition P) { return YxEllipsis[static_cast<int>(P)]; }

// --- Parents that keep a painted background ready ----------------------------------------
// A control (or form skin) that holds the finished picture of its surface, so
// that children can copy what lies behind them instead of repainting it.
class IYxBackgroundPictureSource {
 public:
  virtual ~IYxBackgroundPictureSource() = default;
  virtual TBitmap32* GetBackgroundPicture() = 0;
};

// What a form skin tells children about its frame so that they can find
// themselves in its background picture.
class IYxSkinFormBackground : public IYxBackgroundPictureSource {
 public:
  virtual int GetSkinFrameWidth() = 0;
  virtual int GetSkinTitleHeight() = 0;
  virtual TYxSkinStyle GetSkinStyle() = 0;
};

// --- Picture strip descriptor -------------------------------------------------------

// Names a strip of equal state frames by identifier and hands out the frame
// of a state. The strip is borrowed from the resource manager; frames are
// cut once and cached until the strip, the frame count, the direction or the
// strip's size changes.
// The frames of a picture strip that a control's look shows.
enum class TYxLookFrame : uint8_t { lfNormal, lfHot, lfPressed, lfDisable };
using enum TYxLookFrame;

// Which frame a control shows. The hot look wins over everything, then a
// disabled control, then the pressed look; otherwise the normal frame.
// Controls whose strip has no disabled frame pass Enabled = true.
TYxLookFrame ChooseLookFrame(bool Hot, bool Enabled, bool Pressed);

class TPngPictures : public TPersistent {
  YX_CLASS(TPngPictures, TPersistent)
 public:
  TPngPictures();
  ~TPngPictures() override;
  static void Publish(TPublisher<TPngPictures>& P);

  void Assign(TPersistent* Source) override;
  virtual void AutoSetImageForDPI();

  // AImage must exist; the frame is copied into it. False (AImage untouched)
  // when there is no such frame.
  bool GetNormalImage(TYxSkinImage* AImage);
  bool GetHotImage(TYxSkinImage* AImage);
  bool GetPressedImage(TYxSkinImage* AImage);
  bool GetDisableImage(TYxSkinImage* AImage);
  // The frame of Look, only while the strip is active: what a control draws
  // for its state. False (AImage untouched) when inactive or missing.
  bool GetLookImage(TYxLookFrame Look, TYxSkinImage* AImage);
  // The frame of Look nine-sliced over the whole of Dst, pixel for pixel as
  // StretchBitmap(frame, Dst, Opaque) draws it, only while the strip is
  // active. The stretched frame is kept for the next draw at the same size
  // (one per frame of the strip) and dropped with the frames when the
  // picture, its version or the cut changes. False (nothing drawn) when
  // inactive or the frame is missing.
  bool DrawLookStretched(TYxLookFrame Look, TBitmap32* Dst, bool Opaque);
  bool GetImageByIndex(int Index, TYxSkinImage* AImage);
  int GetSingleWidth();
  int GetSingleHeight();
  TSize GetSourceSize();
  void Lock() { FLocked = true; }
  void UnLock() { FLocked = false; }

  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  bool GetMultiLineMode() const { return FMultiLineMode; }
  void SetMultiLineMode(bool Value) { FMultiLineMode = Value; }
  const TYxResID& GetImage() const { return FImage; }
  void SetImage(const TYxResID& Value);
  int GetNormal() const { return FNormal; }
  void SetNormal(int Value);
  int GetHot() const { return FHot; }
  void SetHot(int Value);
  int GetDisable() const { return FDisable; }
  void SetDisable(int Value);
  int GetCount() const { return FCount; }
  void SetCount(int Value);
  int GetPressed() const { return FPressed; }
  void SetPressed(int Value) { FPressed = Value; }
  const TNotifyEvent& GetPicturesChanged() const { return FPicturesChanged; }
  void SetPicturesChanged(TNotifyEvent Value);
  TYxSkinImage* GetSourceImage() const { return FSourceImage; }

 protected:
  void DoChanged();
  void InvalidateFrameCache();
  // The cut frame Index from the frame cache (cut now when missing); null
  // when there is none. Valid until the frame cache is dropped.
  TYxSkinImage* FrameByIndex(int Index);
  // The frame index that shows Look.
  int LookIndex(TYxLookFrame Look) const;
  void ResolveSource();
  void DropStaleSource();

  int FHot = 1;
  TYxSkinImage* FSourceImage = nullptr;
  int FPressed = 2;
  int FNormal = 0;
  bool FActive = false;
  int FCount = 3;
  TNotifyEvent FPicturesChanged;
  int FDisable = 0;
  bool FMultiLineMode = false;
  TYxResID FImage;
  double FDPIScale = 1.0;
  bool FLocked = false;
  TDynYxSkinImage FFrameCache;
  // Per frame, its last nine-sliced draw; and the frames' generation, which
  // moves whenever the frame cache is dropped.
  std::vector<std::unique_ptr<TYxStretchCache>> FStretchCache;
  uint64_t FFrameGeneration = 0;
  TYxSkinImage* FCacheSrc = nullptr;
  int FCacheW = 0, FCacheH = 0;
  int FCacheCount = 0;
  bool FCacheMultiLine = false;
  int FResVersion = 0;
};

class TPngPicturesEx : public TPngPictures {
  YX_CLASS(TPngPicturesEx, TPngPictures)
 public:
  TPngPicturesEx() = default;
  static void Publish(TPublisher<TPngPicturesEx>&) {}
};

// --- Option objects -----------------------------------------------------------------

// A blurred halo drawn behind text.
class TYxLightClass : public TPersistent {
  YX_CLASS(TYxLightClass, TPersistent)
 public:
  TYxLightClass() = default;
  static void Publish(TPublisher<TYxLightClass>& P);
  void Assign(TPersistent* Source) override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  int GetBlurRadius() const { return FBlurRadius; }
  void SetBlurRadius(int Value);
  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  TColor FColor = 0xFFFFFE;
  bool FActive = false;
  int FBlurRadius = 1;
};

// A text with its glow and visibility. Changes of the glow reach whoever
// assigned Light()->OnChanged, not this object's listener.
class TYxTextObj : public TPersistent {
  YX_CLASS(TYxTextObj, TPersistent)
 public:
  TYxTextObj();
  ~TYxTextObj() override;
  static void Publish(TPublisher<TYxTextObj>& P);
  void Assign(TPersistent* Source) override;

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  TYxLightClass* GetLight() const { return FLight.get(); }
  void SetLight(TYxLightClass* Value);
  const String& GetText() const { return FText; }
  void SetText(const String& Value);
  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  bool FVisible = true;
  std::unique_ptr<TYxLightClass> FLight;
  String FText;
};

class TYxCaption : public TYxTextObj {
  YX_CLASS(TYxCaption, TYxTextObj)
 public:
  TYxCaption();
  ~TYxCaption() override;
  static void Publish(TPublisher<TYxCaption>& P);
  void Assign(TPersistent* Source) override;

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  int GetOffsetX() const { return FOffsetX; }
  void SetOffsetX(int Value);
  int GetOffsetY() const { return FOffsetY; }
  void SetOffsetY(int Value);

 private:
  std::unique_ptr<TFont> FFont;
  int FOffsetX = 0;
  int FOffsetY = 0;
};

class TYxOffset : public TPersistent {
  YX_CLASS(TYxOffset, TPersistent)
 public:
  TYxOffset() = default;
  static void Publish(TPublisher<TYxOffset>& P);
  void Assign(TPersistent* Source) override;

  int GetX() const { return FX; }
  void SetX(int Value);
  int GetY() const { return FY; }
  void SetY(int Value);
  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  int FX = 0;
  int FY = 0;
};

// Registers the streaming classes of this unit and its companions.
void RegisterYxSkinIntfClasses();

}  // namespace yx
