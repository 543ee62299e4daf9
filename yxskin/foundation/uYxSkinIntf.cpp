/*
 * Implements the picture strip descriptor and the small option objects. TPngPictures resolves its
 * identifier through the registered lookup, borrows that bitmap, and resolves it again once
 * gResVersion differs from the version it recorded. FrameByIndex cuts equal frames side by side,
 * or stacked in multi-line mode, and caches them until the source, count, direction or size
 * changes. The state getters first run AutoSetImageForDPI and then copy a frame out;
 * DrawLookStretched nine-slices a frame through a per-frame stretch cache tied to the frame
 * generation. The light, text, caption-offset and offset setters skip equal values before
 * notifying.
 */
#include "yxskin/foundation/uYxSkinIntf.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/SysUtils.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxLocateObj.h"

namespace yx {

// Each strip compares this with its own FResVersion; any difference makes it resolve its
// identifier again, so it never touches a picture from an older set.
int gResVersion = 0;
bool gResImageChanged = false;
// DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS
const int YxEllipsis[4] = {0, 0x4000, 0x8000, 0x40000};

void FreeDynImg(TDynYxSkinImage& A) {
  for (TYxSkinImage* p : A) delete p;
  A.clear();
}

void FreeDynPng(TPngArray& A) {
  for (TPngImage* p : A) delete p;
  A.clear();
}

namespace {
// Each slot is nulled after deletion, so freeing the same array twice deletes nothing twice.
template <class T, size_t N>
void FreeSlots(std::array<T*, N>& A) {
  for (T*& p : A) {
    delete p;
    p = nullptr;
  }
}
}  // namespace

void FreeArray9BlockImg(TImgArray9Block& A) {
  for (auto& row : A) FreeSlots(row);
}

void FreeArray9BlockPng(TPngArray9Block& A) {
  for (auto& row : A) FreeSlots(row);
}

void FreeArray3BlockPng(TPngArray3Block& A) { FreeSlots(A); }

// ---------------------------------------------------------------- TPngPictures

TPngPictures::TPngPictures() = default;

// Only the cut frames are owned; the source picture is borrowed and is not freed here.
TPngPictures::~TPngPictures() { FreeDynImg(FFrameCache); }

void TPngPictures::Publish(TPublisher<TPngPictures>& P) {
  P.Property("Active", &TPngPictures::GetActive, &TPngPictures::SetActive).NoDefault();
  P.Property("MultiLineMode", &TPngPictures::GetMultiLineMode, &TPngPictures::SetMultiLineMode).Default(false);
  P.Property("Image", &TPngPictures::GetImage, &TPngPictures::SetImage);
  P.Property("Normal", &TPngPictures::GetNormal, &TPngPictures::SetNormal).NoDefault();
  P.Property("Hot", &TPngPictures::GetHot, &TPngPictures::SetHot).NoDefault();
  P.Property("Disable", &TPngPictures::GetDisable, &TPngPictures::SetDisable).NoDefault();
  P.Property("Count", &TPngPictures::GetCount, &TPngPictures::SetCount).NoDefault();
  P.Property("Pressed", &TPngPictures::GetPressed, &TPngPictures::SetPressed).NoDefault();
  P.Property("PicturesChanged", &TPngPictures::GetPicturesChanged, &TPngPictures::SetPicturesChanged);
}

// Copies through the setters, so each of up to six of them notifies (unless locked); SetPressed
// and SetMultiLineMode do not notify, and the change listener itself is not copied.
void TPngPictures::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TPngPictures*>(Source)) {
    SetActive(s->FActive);
    SetImage(s->FImage);
    SetCount(s->FCount);
    SetNormal(s->FNormal);
    SetHot(s->FHot);
    SetPressed(s->FPressed);
    SetDisable(s->FDisable);
    SetMultiLineMode(s->FMultiLineMode);
    return;
  }
  inherited::Assign(Source);
}

// While locked, changes are dropped rather than queued: UnLock does not report what happened in
// between.
void TPngPictures::DoChanged() {
  if (FPicturesChanged && !FLocked) FPicturesChanged(this);
}

void TPngPictures::SetActive(bool Value) {
  FActive = Value;
  DoChanged();
}

void TPngPictures::SetNormal(int Value) {
  FNormal = Value;
  DoChanged();
}

void TPngPictures::SetHot(int Value) {
  FHot = Value;
  DoChanged();
}

void TPngPictures::SetDisable(int Value) {
  FDisable = Value;
  DoChanged();
}

void TPngPictures::SetCount(int Value) {
  FCount = Value;
  DoChanged();
}

void TPngPictures::SetPicturesChanged(TNotifyEvent Value) {
  FPicturesChanged = std::move(Value);
  DoChanged();
}

// An unchanged identifier returns before the DPI scale is refreshed. The frame cache is left alone
// here; FrameByIndex rebuilds it when it sees a different source pointer.
void TPngPictures::SetImage(const TYxResID& Value) {
  if (Value == FImage) return;
  FImage = Value;
  FDPIScale = GetDPIScaleValue(nullptr);
  FSourceImage = LookupYxPicture(FImage);
  FResVersion = gResVersion;
  DoChanged();
}

// A blank or whitespace-only identifier gives no source without calling the lookup at all.
void TPngPictures::ResolveSource() {
  FSourceImage = Trim(FImage).empty() ? nullptr : LookupYxPicture(FImage);
  FResVersion = gResVersion;
  InvalidateFrameCache();
}

void TPngPictures::DropStaleSource() {
  // A borrowed picture dies when the picture set changes: never touch it
  // after that, resolve the identifier again instead.
  if (FSourceImage && FResVersion != gResVersion) ResolveSource();
}

// Also resolves again when there is no source yet, for example when the lookup was registered
// after SetImage. In high-DPI mode a changed scale looks the identifier up again and notifies.
void TPngPictures::AutoSetImageForDPI() {
  if (FResVersion != gResVersion || !FSourceImage) ResolveSource();
  if (AppIsHighDPIMode()) {
    double scale = GetDPIScaleValue(nullptr);
    if (scale != FDPIScale) {
      FDPIScale = scale;
      FSourceImage = LookupYxPicture(FImage);
      DoChanged();
    }
  }
}

// A negative count gives empty caches. Bumping the generation stops stretch caches built from the
// old frames from being reused, and the snapshot fields are what FrameByIndex compares against.
void TPngPictures::InvalidateFrameCache() {
  FreeDynImg(FFrameCache);
  FFrameCache.assign(size_t(std::max(FCount, 0)), nullptr);
  // The stretched frames came from the frames just dropped.
  FStretchCache.clear();
  FStretchCache.resize(size_t(std::max(FCount, 0)));
  ++FFrameGeneration;
  FCacheSrc = FSourceImage;
  FCacheCount = FCount;
  FCacheMultiLine = FMultiLineMode;
  FCacheW = FSourceImage ? FSourceImage->Width() : 0;
  FCacheH = FSourceImage ? FSourceImage->Height() : 0;
}

TYxSkinImage* TPngPictures::FrameByIndex(int Index) {
  DropStaleSource();
  TYxSkinImage* src = FSourceImage;
  if (!src || Index < 0 || Index >= FCount) return nullptr;
  int sw = src->Width(), sh = src->Height();
  // Rejects an empty source and any side above 10000 pixels.
  if (sw <= 0 || sh <= 0 || sw > 10000 || sh > 10000) return nullptr;
  // Example: changing Count from 3 to 4 leaves FCacheCount at 3, so every cached frame is dropped
  // and cut again.
  if (FCacheSrc != src || FCacheCount != FCount || FCacheMultiLine != FMultiLineMode || FCacheW != sw ||
      FCacheH != sh || FFrameCache.size() != size_t(FCount))
    InvalidateFrameCache();
  if (TYxSkinImage* cached = FFrameCache[size_t(Index)]) return cached;
  // Example: a 90x30 strip with count 3 gives 30x30 frames, and frame 2 starts at x0 = 60. A width
  // of 100 gives 33-pixel frames, and the last column is never used.
  int fw = sw, fh = sh, x0 = 0, y0 = 0;
  if (!FMultiLineMode) {
    fw = sw / FCount;
    // Reached when the count exceeds the strip's width.
    if (fw < 1) return nullptr;
    x0 = Index * fw;
  } else {
    fh = sh / FCount;
    if (fh < 1) return nullptr;
    y0 = Index * fh;
  }
  auto* frame = new TYxSkinImage;
  src->CopyPropertiesTo(*frame);
  frame->SetSize(fw, fh);
  // A plain copy of the cell: pixel values, alpha included, arrive unchanged.
  for (int y = 0; y < fh; ++y)
    std::memcpy(frame->ScanLine(y), src->ScanLine(y0 + y) + x0, size_t(fw) * sizeof(TColor32));
  FFrameCache[size_t(Index)] = frame;
  return frame;
}

// The frame is copied, so the caller's bitmap stays valid after the cache is dropped.
bool TPngPictures::GetImageByIndex(int Index, TYxSkinImage* AImage) {
  if (!AImage) return false;
  TYxSkinImage* frame = FrameByIndex(Index);
  if (!frame) return false;
  AImage->Assign(*frame);
  return true;
}

// Active is not checked here; only GetLookImage and DrawLookStretched honour it.
bool TPngPictures::GetNormalImage(TYxSkinImage* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FNormal, AImage);
}

bool TPngPictures::GetHotImage(TYxSkinImage* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FHot, AImage);
}

bool TPngPictures::GetPressedImage(TYxSkinImage* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FPressed, AImage);
}

bool TPngPictures::GetDisableImage(TYxSkinImage* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FDisable, AImage);
}

namespace {
// Starts null, so until a lookup is registered every identifier resolves to no picture.
constinit TYxPictureLookup gPictureLookup = nullptr;
}  // namespace

void SetYxPictureLookup(TYxPictureLookup Lookup) { gPictureLookup = Lookup; }

TYxSkinImage* LookupYxPicture(const TYxResID& ResID) { return gPictureLookup ? gPictureLookup(ResID) : nullptr; }

// Example: hot and disabled gives lfHot; disabled and pressed gives lfDisable.
TYxLookFrame ChooseLookFrame(bool Hot, bool Enabled, bool Pressed) {
  if (Hot) return lfHot;
  if (!Enabled) return lfDisable;
  if (Pressed) return lfPressed;
  return lfNormal;
}

int TPngPictures::LookIndex(TYxLookFrame Look) const {
  switch (Look) {
    case lfHot: return FHot;
    case lfPressed: return FPressed;
    case lfDisable: return FDisable;
    case lfNormal: break;
  }
  return FNormal;
}

// FrameByIndex runs first: it rejects an out-of-range index and resizes FStretchCache to FCount,
// so the index below is in range.
bool TPngPictures::DrawLookStretched(TYxLookFrame Look, TBitmap32* Dst, bool Opaque) {
  if (!FActive || !Dst) return false;
  AutoSetImageForDPI();
  const int index = LookIndex(Look);
  TYxSkinImage* frame = FrameByIndex(index);
  if (!frame) return false;
  std::unique_ptr<TYxStretchCache>& cache = FStretchCache[size_t(index)];
  if (!cache) cache = std::make_unique<TYxStretchCache>();
  // The generation lets the stretch cache tell a rebuilt frame apart from the one it last
  // stretched.
  StretchBitmapCached(frame, Dst, Opaque, FFrameGeneration, *cache);
  return true;
}

bool TPngPictures::GetLookImage(TYxLookFrame Look, TYxSkinImage* AImage) {
  if (!FActive) return false;
  switch (Look) {
    case lfHot: return GetHotImage(AImage);
    case lfPressed: return GetPressedImage(AImage);
    case lfDisable: return GetDisableImage(AImage);
    case lfNormal: break;
  }
  return GetNormalImage(AImage);
}

// The stale source is dropped before Empty() is called on it, and the second null check is there
// because AutoSetImageForDPI may resolve to nothing. Example: 90x30 with count 3 gives 30, or 90
// in multi-line mode.
int TPngPictures::GetSingleWidth() {
  DropStaleSource();
  if (!FSourceImage || FSourceImage->Empty()) return 0;
  AutoSetImageForDPI();
  if (!FSourceImage) return 0;
  if (FMultiLineMode) return FSourceImage->Width();
  return FCount < 1 ? 0 : FSourceImage->Width() / FCount;
}

int TPngPictures::GetSingleHeight() {
  DropStaleSource();
  if (!FSourceImage || FSourceImage->Empty()) return 0;
  AutoSetImageForDPI();
  if (!FSourceImage) return 0;
  if (!FMultiLineMode) return FSourceImage->Height();
  return FCount < 1 ? 0 : FSourceImage->Height() / FCount;
}

// The whole strip rather than one frame.
TSize TPngPictures::GetSourceSize() {
  DropStaleSource();
  if (!FSourceImage || FSourceImage->Empty()) return TSize{0, 0};
  AutoSetImageForDPI();
  if (!FSourceImage) return TSize{0, 0};
  return TSize{FSourceImage->Width(), FSourceImage->Height()};
}

// ---------------------------------------------------------------- TYxLightClass

void TYxLightClass::Publish(TPublisher<TYxLightClass>& P) {
  P.Property("BlurRadius", &TYxLightClass::GetBlurRadius, &TYxLightClass::SetBlurRadius).Default(1);
  P.Property("Active", &TYxLightClass::GetActive, &TYxLightClass::SetActive).Default(false);
  P.Property("Color", &TYxLightClass::GetColor, &TYxLightClass::SetColor).Default(TColor(0xFFFFFE));
  P.Property("OnChanged", &TYxLightClass::OnChanged);
}

// Notifies only through the setters, so copying an equal colour and state fires nothing.
void TYxLightClass::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxLightClass*>(Source)) {
    // The blur radius is the receiver's own: only the look of the glow moves.
    SetActive(s->FActive);
    SetColor(s->FColor);
    return;
  }
  inherited::Assign(Source);
}

void TYxLightClass::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TYxLightClass::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  DoChanged();
}

void TYxLightClass::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  DoChanged();
}

void TYxLightClass::SetBlurRadius(int Value) {
  if (Value == FBlurRadius) return;
  FBlurRadius = Value;
  DoChanged();
}

// ---------------------------------------------------------------- TYxTextObj

TYxTextObj::TYxTextObj() : FLight(std::make_unique<TYxLightClass>()) {
  // The text object's own listener is still empty here, so the glow's
  // changes go nowhere until an owner assigns Light()->OnChanged itself.
  FLight->OnChanged = OnChanged;
}

TYxTextObj::~TYxTextObj() = default;

void TYxTextObj::Publish(TPublisher<TYxTextObj>& P) {
  P.Property("Light", &TYxTextObj::GetLight, &TYxTextObj::SetLight);
  P.Property("Text", &TYxTextObj::GetText, &TYxTextObj::SetText).Default(String());
  P.Property("Visible", &TYxTextObj::GetVisible, &TYxTextObj::SetVisible).Default(true);
  P.Property("OnChanged", &TYxTextObj::OnChanged);
}

// Copying the glow fires the glow's own listener, not this object's OnChanged.
void TYxTextObj::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxTextObj*>(Source)) {
    FLight->Assign(s->FLight.get());
    SetText(s->FText);
    SetVisible(s->FVisible);
    return;
  }
  inherited::Assign(Source);
}

void TYxTextObj::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TYxTextObj::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  DoChanged();
}

// Copies into the owned glow; the pointer passed in is not kept.
void TYxTextObj::SetLight(TYxLightClass* Value) { FLight->Assign(Value); }

void TYxTextObj::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  DoChanged();
}

// ---------------------------------------------------------------- TYxCaption

TYxCaption::TYxCaption() : FFont(std::make_unique<TFont>()) {
  // Any font change is reported through this object's OnChanged.
  FFont->OnChange = [this](TObject*) { DoChanged(); };
}

TYxCaption::~TYxCaption() = default;

void TYxCaption::Publish(TPublisher<TYxCaption>& P) {
  P.Property("OffsetX", &TYxCaption::GetOffsetX, &TYxCaption::SetOffsetX).Default(0);
  P.Property("OffsetY", &TYxCaption::GetOffsetY, &TYxCaption::SetOffsetY).Default(0);
  P.Property("Font", &TYxCaption::GetFont, &TYxCaption::SetFont);
}

// The base Assign copies the glow, text and visibility; the offsets are not copied.
void TYxCaption::Assign(TPersistent* Source) {
  inherited::Assign(Source);
  if (auto* s = dynamic_cast<TYxCaption*>(Source)) FFont->Assign(s->FFont.get());
}

// Unlike the offset setters, this notifies even when the font is unchanged.
void TYxCaption::SetFont(TFont* Value) {
  FFont->Assign(Value);
  DoChanged();
}

void TYxCaption::SetOffsetX(int Value) {
  if (Value == FOffsetX) return;
  FOffsetX = Value;
  DoChanged();
}

void TYxCaption::SetOffsetY(int Value) {
  if (Value == FOffsetY) return;
  FOffsetY = Value;
  DoChanged();
}

// ---------------------------------------------------------------- TYxOffset

void TYxOffset::Publish(TPublisher<TYxOffset>& P) {
  P.Property("X", &TYxOffset::GetX, &TYxOffset::SetX).NoDefault();
  P.Property("Y", &TYxOffset::GetY, &TYxOffset::SetY).NoDefault();
  P.Property("OnChanged", &TYxOffset::OnChanged);
}

void TYxOffset::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxOffset*>(Source)) {
    SetX(s->FX);
    SetY(s->FY);
    return;
  }
  inherited::Assign(Source);
}

void TYxOffset::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TYxOffset::SetX(int Value) {
  if (Value == FX) return;
  FX = Value;
  DoChanged();
}

void TYxOffset::SetY(int Value) {
  if (Value == FY) return;
  FY = Value;
  DoChanged();
}

// Registered classes can be created by name when streaming.
void RegisterYxSkinIntfClasses() {
  RegisterClasses({TPngPictures::StaticClass(), TPngPicturesEx::StaticClass(), TYxLightClass::StaticClass(),
                   TYxTextObj::StaticClass(), TYxCaption::StaticClass(), TYxOffset::StaticClass(),
                   TYxLocateObj::StaticClass(), TYxSpaceSize::StaticClass()});
}

}  // namespace yx
