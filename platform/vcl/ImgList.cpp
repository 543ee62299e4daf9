/*
 * Implements the image list that ImgList.h declares. Incoming bitmaps go through Split, which
 * converts, masks and keys the pixels, then SplitPixels, which cuts them into Width x Height
 * straight-alpha TBitmap32 images owned by FImages. Every mutation ends in Change, which notifies
 * the registered TChangeLink objects and OnChange unless an update is open. Drawing works on a
 * copy of the stored image: it applies mask, grey, blend and background steps, premultiplies it
 * and alpha-blends it onto the canvas. Streaming writes a header and one PNG grid of all images,
 * and ReadImages rebuilds FImages from that grid.
 */
#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Streams.h"

namespace yx {

namespace {

// Weighted mix of A toward B with F256 in 0..256, rounded. For A=0, B=255, F256=128: (0 + 32640 +
// 128) >> 8 = 128; F256=256 gives exactly B.
inline uint8_t Mix(unsigned A, unsigned B, unsigned F256) { return uint8_t((A * (256 - F256) + B * F256 + 128) >> 8); }

// Straight pixels composed for drawing, then premultiplied for AlphaBlend.
void PremultiplyInPlace(TBitmap32& B) {
  // Scales each channel by alpha/255 with rounding. For c=200 and a=128, (25600+127)/255 = 100.
  // Opaque pixels are skipped, and alpha 0 becomes the all-zero pixel.
  const size_t n = size_t(B.Width()) * size_t(B.Height());
  TColor32* p = B.Bits();
  for (size_t i = 0; i < n; ++i) {
    const unsigned a = AlphaComponent(p[i]);
    if (a == 255) continue;
    auto m = [a](unsigned c) { return uint8_t((c * a + 127) / 255); };
    p[i] = a == 0 ? 0 : Color32(m(RedComponent(p[i])), m(GreenComponent(p[i])), m(BlueComponent(p[i])), uint8_t(a));
  }
}

[[noreturn]] void IndexError() { throw EListError(std::string("Invalid ImageList Index")); }

// Header tag that WriteImages writes and ReadImages requires before any other field.
constexpr char kMagic[4] = {'Y', 'X', 'I', 'L'};
// Most images per row of the streamed PNG grid; rows grow as needed.
constexpr int kGridColumns = 16;

}  // namespace

// ---------------------------------------------------------------- TChangeLink

TChangeLink::~TChangeLink() {
  // Detaches from the list so it no longer holds a pointer to this destroyed link.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

// ---------------------------------------------------------------- TCustomImageList

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) { Initialize(); }

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner) {
  // Sizes are clamped to at least 1, so SplitPixels never divides by a zero width.
  FWidth = std::max(AWidth, 1);
  FHeight = std::max(AHeight, 1);
  Initialize();
}

TCustomImageList::~TCustomImageList() {
  // Clears each link's Sender, so a link destroyed later does not call UnRegisterChanges on this
  // destroyed list.
  for (TChangeLink* link : FClients) link->SetSender(nullptr);
  FClients.clear();
}

// The defaults given here match the field initializers in the header, so properties left at them
// are not written.
void TImageList::Publish(TPublisher<TImageList>& P) {
  P.Property("BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor)
      .Default(clNone)
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor)
      .Default(clNone)
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy).Default(4);
  P.Property("ColorDepth", &TCustomImageList::ColorDepth, &TCustomImageList::SetColorDepth)
      .Default(cdDeviceDependent);
  P.Property("DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle).Default(dsNormal);
  P.Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16);
  P.Property("ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType).Default(itImage);
  P.Property("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked).Default(true);
  P.Property("OnChange", &TCustomImageList::OnChange);
  P.Property("ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages).Default(false);
  P.Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16);
}

// Copies size, colours, styles, depth, Masked and deep copies of every image; ShareImages and
// AllocBy are left as they are. Change runs inside BeginUpdate and EndUpdate, so listeners hear
// once, at the end.
void TCustomImageList::Assign(TPersistent* Source) {
  if (auto* l = dynamic_cast<TCustomImageList*>(Source)) {
    if (l == this) return;
    BeginUpdate();
    FWidth = l->FWidth;
    FHeight = l->FHeight;
    FBkColor = l->FBkColor;
    FBlendColor = l->FBlendColor;
    FDrawingStyle = l->FDrawingStyle;
    FImageType = l->FImageType;
    FColorDepth = l->FColorDepth;
    FMasked = l->FMasked;
    FImages.clear();
    for (const auto& img : l->FImages) {
      auto copy = std::make_unique<TBitmap32>();
      copy->Assign(*img);
      FImages.push_back(std::move(copy));
    }
    Change();
    EndUpdate();
    return;
  }
  inherited::Assign(Source);
}

void TCustomImageList::CheckIndex(int Index, bool AllowCount) const {
  // Valid indexes are 0..Count-1, and Count too when AllowCount is set, which is the append
  // position for Insert.
  if (Index < 0 || Index > Count() || (Index == Count() && !AllowCount)) IndexError();
}

std::vector<std::unique_ptr<TBitmap32>> TCustomImageList::SplitPixels(const TBitmap32& Pixels) const {
  std::vector<std::unique_ptr<TBitmap32>> out;
  if (Pixels.Empty()) return out;
  // Image count is Pixels.Width / FWidth, at least 1. A 40-wide bitmap with Width 16 gives 2
  // images, and the last 8 columns are dropped.
  const int n = std::max(1, Pixels.Width() / FWidth);
  for (int i = 0; i < n; ++i) {
    auto img = std::make_unique<TBitmap32>(FWidth, FHeight);
    const int x0 = i * FWidth;
    // A narrower or shorter source copies only its overlap into the top-left of the new image.
    const int w = std::min(FWidth, Pixels.Width() - x0), h = std::min(FHeight, Pixels.Height());
    for (int y = 0; y < h; ++y) std::memcpy(img->ScanLine(y), Pixels.ScanLine(y) + x0, size_t(w) * sizeof(TColor32));
    out.push_back(std::move(img));
  }
  return out;
}

std::vector<std::unique_ptr<TBitmap32>> TCustomImageList::Split(TBitmap* Image, TBitmap* Mask, bool UseKey,
                                                                 TColor Key) const {
  if (!Image || Image->Empty()) return {};
  TBitmap32 px;
  // Starts from the bitmap's own 32-bit pixels. The alpha decision below chooses between keeping
  // and overwriting their alpha.
  px.Assign(Image->Bitmap32());
  const size_t n = size_t(px.Width()) * size_t(px.Height());
  TColor32* p = px.Bits();
  bool keepAlpha = false;
  if (Image->PixelFormat() == pf32bit) {
    if (Image->AlphaFormat() != afIgnored) {
      Image->AssignToBitmap32(px);  // un-premultiplies when needed
      // Re-reads Bits because px was just reassigned.
      p = px.Bits();
      keepAlpha = true;
    } else if (FColorDepth == cd32Bit) {
      // Stops at the first nonzero alpha. A picture whose alpha bytes are all 0 is then made
      // opaque below.
      for (size_t i = 0; i < n && !keepAlpha; ++i) keepAlpha = AlphaComponent(p[i]) != 0;
    }
  }
  if (!keepAlpha)
    for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
  if (Mask && !Mask->Empty()) {
    const TBitmap32& m = Mask->Bitmap32();
    // Only the overlap of image and mask is examined. Any mask pixel with a nonzero RGB clears the
    // image pixel entirely, alpha included.
    for (int y = 0; y < std::min(px.Height(), m.Height()); ++y)
      for (int x = 0; x < std::min(px.Width(), m.Width()); ++x)
        if ((m.Pixel(x, y) & 0x00FFFFFFu) != 0) px.SetPixel(x, y, 0);
  }
  if (UseKey) {
    // clDefault takes the bottom-left pixel as the key. The comparison ignores alpha, so a keyed
    // pixel matches whatever its alpha is.
    const TColor32 key =
        (Key == clDefault ? px.Pixel(0, px.Height() - 1) : Color32(Key)) & 0x00FFFFFFu;
    for (size_t i = 0; i < n; ++i)
      if ((p[i] & 0x00FFFFFFu) == key) p[i] = 0;
  }
  return SplitPixels(px);
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  // Returns the index the first new image got. A bitmap holding several images appends all of them
  // in left-to-right order.
  auto imgs = Split(Image, Mask, false, clNone);
  if (imgs.empty()) return -1;
  const int first = Count();
  for (auto& i : imgs) FImages.push_back(std::move(i));
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  auto imgs = Split(Image, nullptr, true, MaskColor);
  if (imgs.empty()) return -1;
  const int first = Count();
  for (auto& i : imgs) FImages.push_back(std::move(i));
  Change();
  return first;
}

int TCustomImageList::AddIcon(TIcon* Icon) {
  // Adds exactly one image, however large the icon is.
  if (!Icon || Icon->Empty()) return -1;
  TBitmap32 px;
  Icon->AssignToBitmap32(px);
  auto img = std::make_unique<TBitmap32>(FWidth, FHeight);
  // Icons of another size are scaled to the list's size.
  if (px.Width() == FWidth && px.Height() == FHeight)
    img->Assign(px);
  else
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x)
        img->SetPixel(x, y, px.Pixel(int((2 * x + 1) * int64_t(px.Width()) / (2 * int64_t(FWidth))),
                                     int((2 * y + 1) * int64_t(px.Height()) / (2 * int64_t(FHeight)))));
  FImages.push_back(std::move(img));
  Change();
  return Count() - 1;
}

int TCustomImageList::AddBitmap32(const TBitmap32& Image) {
  auto imgs = SplitPixels(Image);
  if (imgs.empty()) return -1;
  const int first = Count();
  for (auto& i : imgs) FImages.push_back(std::move(i));
  Change();
  return first;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  // Every image split from the bitmap is inserted at Index in order, and later images shift right
  // by that many.
  CheckIndex(Index, true);
  auto imgs = Split(Image, Mask, false, clNone);
  if (imgs.empty()) return;
  FImages.insert(FImages.begin() + Index, std::make_move_iterator(imgs.begin()), std::make_move_iterator(imgs.end()));
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  auto imgs = Split(Image, Mask, false, clNone);
  if (imgs.empty()) return;
  // Only the first split image is used, and any others from a wide bitmap are discarded.
  FImages[size_t(Index)] = std::move(imgs.front());
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  auto imgs = Split(NewImage, nullptr, true, MaskColor);
  if (imgs.empty()) return;
  FImages[size_t(Index)] = std::move(imgs.front());
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index == -1) {
    Clear();
    return;
  }
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  Change();
}

// Both indexes are checked against the current Count. After the erase, NewIndex is therefore at
// most the new size: with Count 3, moving 0 to 2 inserts at the end.
void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  auto img = std::move(FImages[size_t(CurIndex)]);
  FImages.erase(FImages.begin() + CurIndex);
  FImages.insert(FImages.begin() + NewIndex, std::move(img));
  Change();
}

void TCustomImageList::Clear() {
  FImages.clear();
  Change();
}

const TBitmap32* TCustomImageList::Image32(int Index) const {
  // Returns null instead of raising, which lets DoDraw, GetBitmap and GetIcon simply return on a
  // bad index.
  if (Index < 0 || Index >= Count()) return nullptr;
  return FImages[size_t(Index)].get();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // Indexed by TDrawingStyle's declaration order, so that enum's order must match this table.
  static constexpr uint32_t kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  uint32_t style = kStyles[size_t(ADrawingStyle)];
  if (AImageType == itMask) style |= ILD_MASK;
  DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled) {
  const TBitmap32* src = Image32(Index);
  if (!src || !Canvas) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;
  // Works on a copy, so the stored straight-alpha pixels are never changed by drawing.
  TBitmap32 img;
  img.Assign(*src);
  const size_t n = size_t(img.Width()) * size_t(img.Height());
  TColor32* p = img.Bits();
  if (Style & ILD_MASK) {
    // The mask replaces colour and alpha together, ignoring Enabled, the blend and BkColor.
    for (size_t i = 0; i < n; ++i) p[i] = AlphaComponent(p[i]) >= 128 ? clBlack32 : clWhite32;
  } else {
    if (!Enabled)
      for (size_t i = 0; i < n; ++i) {
        const uint8_t g = uint8_t(Intensity(p[i]));
        p[i] = Color32(g, g, g, AlphaComponent(p[i]));
      }
    // dsFocus mixes 64/256 (25%) and dsSelected 128/256 (50%) of the blend colour in, leaving
    // alpha as it is.
    const unsigned f = (Style & ILD_BLEND50) ? 128 : (Style & ILD_BLEND25) ? 64 : 0;
    if (f && FBlendColor != clNone) {
      const TColor32 b = Color32(FBlendColor == clDefault ? clHighlight : FBlendColor);
      for (size_t i = 0; i < n; ++i)
        p[i] = Color32(Mix(RedComponent(p[i]), RedComponent(b), f), Mix(GreenComponent(p[i]), GreenComponent(b), f),
                       Mix(BlueComponent(p[i]), BlueComponent(b), f), AlphaComponent(p[i]));
    }
    // Composes over BkColor only when ILD_TRANSPARENT is clear, that is for every style except
    // dsTransparent. The result is opaque.
    if (!(Style & ILD_TRANSPARENT) && FBkColor != clNone) {
      const TColor32 bk = Color32(FBkColor == clDefault ? clWindow : FBkColor);
      for (size_t i = 0; i < n; ++i) {
        const unsigned a = AlphaComponent(p[i]);
        // Maps alpha 0..255 onto 0..256 so that a=255 gives exactly the image colour and a=0
        // exactly the background; a=128 gives 129.
        const unsigned f256 = a + (a >> 7);  // 0..256
        p[i] = Color32(Mix(RedComponent(bk), RedComponent(p[i]), f256), Mix(GreenComponent(bk), GreenComponent(p[i]), f256),
                       Mix(BlueComponent(bk), BlueComponent(p[i]), f256), 255);
      }
    }
  }
  // AlphaBlend with AC_SRC_ALPHA expects premultiplied source pixels, hence this last step.
  PremultiplyInPlace(img);
  HDC src32 = CreateSurfaceDC(&img);
  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(dc, X, Y, img.Width(), img.Height(), src32, 0, 0, img.Width(), img.Height(), bf);
  DeleteDC(src32);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  const TBitmap32* src = Image32(Index);
  if (!src || !Image) return false;
  // Hands out straight pixels and declares them afDefined, the format Split keeps unchanged when
  // they come back in.
  Image->Bitmap32().Assign(*src);
  Image->SetPixelFormat(pf32bit);
  Image->SetAlphaFormat(afDefined);
  Image->Changed();
  return true;
}

bool TCustomImageList::GetIcon(int Index, TIcon* Icon) {
  const TBitmap32* src = Image32(Index);
  if (!src || !Icon) return false;
  Icon->SetBitmap32(*src);
  return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value) return;
  // A link already registered here is ignored. A link registered with another list is moved: it is
  // removed from that list first.
  if (std::find(FClients.begin(), FClients.end(), Value) != FClients.end()) return;
  if (Value->Sender() && Value->Sender() != this) Value->Sender()->UnRegisterChanges(Value);
  Value->SetSender(this);
  FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(FClients.begin(), FClients.end(), Value);
  // Unknown links are ignored, which makes unregistering a second time harmless.
  if (it == FClients.end()) return;
  FClients.erase(it);
  Value->SetSender(nullptr);
}

void TCustomImageList::EndUpdate() {
  // Never drops below zero. The held notification goes out only when the last update closes and
  // something changed.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::Change() {
  // FChanged remembers a change made during an update, so EndUpdate can send it later.
  FChanged = true;
  if (FUpdateCount > 0) return;
  FChanged = false;
  // A link's handler may unregister links; walk a copy and skip the gone.
  const std::vector<TChangeLink*> clients = FClients;
  for (TChangeLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
  // OnChange fires after all the links, even when no link is registered.
  if (OnChange) OnChange(this);
}

void TCustomImageList::Loaded() {
  inherited::Loaded();
  // Sends one notification once streamed properties and images are in place, except at design
  // time.
  if (!ComponentState().Contains(csDesigning)) Change();
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // Stored images have the old dimensions, so they are all removed rather than resized.
  FImages.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  // Each setter returns early on an equal value, so reassigning a setting sends no notification.
  if (Value == FBkColor) return;
  FBkColor = Value;
  Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
  if (Value == FBlendColor) return;
  FBlendColor = Value;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == FImageType) return;
  FImageType = Value;
  Change();
}

void TCustomImageList::SetColorDepth(TColorDepth Value) {
  if (Value == FColorDepth) return;
  FColorDepth = Value;
  Change();
}

void TCustomImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  Change();
}

// ---------------------------------------------------------------- streaming

void TCustomImageList::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream& S) { ReadImages(S); }, [this](TStream& S) { WriteImages(S); }, Count() > 0);
}

void TCustomImageList::WriteImages(TStream& S) {
  S.WriteBuffer(kMagic, 4);
  S.WriteInt32(1);
  S.WriteInt32(Count());
  S.WriteInt32(FWidth);
  S.WriteInt32(FHeight);
  // An empty list writes only the header. ReadImages also expects no PNG when count is 0.
  if (Count() == 0) return;
  const int cols = std::min(Count(), kGridColumns);
  // Rows are rounded up. With 20 images of 16x16, cols=16 and rows=2, giving a 256x32 grid with
  // the last 12 cells left as they were created.
  const int rows = (Count() + cols - 1) / cols;
  TBitmap32 grid(cols * FWidth, rows * FHeight);
  for (int i = 0; i < Count(); ++i) {
    const int gx = (i % cols) * FWidth, gy = (i / cols) * FHeight;
    for (int y = 0; y < FHeight; ++y)
      std::memcpy(grid.ScanLine(gy + y) + gx, FImages[size_t(i)]->ScanLine(y), size_t(FWidth) * sizeof(TColor32));
  }
  SavePngToStream(grid, S, 9);
}

void TCustomImageList::ReadImages(TStream& S) {
  char magic[4];
  S.ReadBuffer(magic, 4);
  if (std::memcmp(magic, kMagic, 4) != 0) throw EReadError(std::string("Invalid image list data"));
  const int32_t version = S.ReadInt32();
  const int32_t count = S.ReadInt32(), w = S.ReadInt32(), h = S.ReadInt32();
  // Every header field is checked before any state changes; a bad file raises EReadError and
  // leaves the list untouched.
  if (version != 1 || count < 0 || w <= 0 || h <= 0 || w > MaxImageSide || h > MaxImageSide)
    throw EReadError(std::string("Invalid image list data"));
  std::vector<std::unique_ptr<TBitmap32>> imgs;
  if (count > 0) {
    TBitmap32 grid;
    LoadPngFromStream(grid, S);
    const int cols = std::min(count, kGridColumns);
    const int rows = (count + cols - 1) / cols;
    // The grid must match the header exactly. The products are taken in 64 bits so a large cols*w
    // cannot wrap.
    if (grid.Width() != int64_t(cols) * w || grid.Height() != int64_t(rows) * h)
      throw EReadError(std::string("Invalid image list data"));
    for (int i = 0; i < count; ++i) {
      auto img = std::make_unique<TBitmap32>(w, h);
      const int gx = (i % cols) * w, gy = (i / cols) * h;
      for (int y = 0; y < h; ++y)
        std::memcpy(img->ScanLine(y), grid.ScanLine(gy + y) + gx, size_t(w) * sizeof(TColor32));
      imgs.push_back(std::move(img));
    }
  }
  // Sets the size directly rather than through SetSize, which would clear the images; then
  // replaces them all at once and notifies.
  FWidth = w;
  FHeight = h;
  FImages = std::move(imgs);
  Change();
}

}  // namespace yx
