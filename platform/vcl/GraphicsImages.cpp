// The graphics: TGraphic, TBitmap, TPngGraphic, TJPEGImage, TIcon and
// TPicture, and the pixel transfers they draw with.
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

#include "platform/gfx/codecs/Bmp.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace yx {

// ---------------------------------------------------------------- pixel transfers

namespace {

// A DC over pixels for the duration of one transfer.
class TSurfaceDC {
 public:
  // Creates a DC over the pixels of B and deletes it in the destructor, so the DC lives only as
  // long as this object. The const_cast is there because CreateSurfaceDC takes a non-const
  // pointer. Copying is disabled so DeleteDC runs exactly once per DC.
  explicit TSurfaceDC(const TBitmap32& B) : FDC(CreateSurfaceDC(const_cast<TBitmap32*>(&B))) {}
  ~TSurfaceDC() { DeleteDC(FDC); }
  TSurfaceDC(const TSurfaceDC&) = delete;
  TSurfaceDC& operator=(const TSurfaceDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HDC FDC;
};

// Rounded A*B/255: adding 127 before dividing rounds to nearest. For example, 255*128 gives
// (32640+127)/255 = 128.
inline uint8_t MulDiv255(unsigned A, unsigned B) { return uint8_t((A * B + 127) / 255); }

// Resizes Dst to Src and writes premultiplied pixels. Alpha 255 is copied unchanged and alpha 0
// becomes an all-zero pixel. Any other alpha scales each colour channel by alpha/255, so red 200
// at alpha 128 becomes 100.
void PremultiplyTo(const TBitmap32& Src, TBitmap32& Dst) {
  Dst.SetSize(Src.Width(), Src.Height());
  const size_t n = size_t(Src.Width()) * size_t(Src.Height());
  const TColor32* s = Src.Bits();
  TColor32* d = Dst.Bits();
  for (size_t i = 0; i < n; ++i) {
    const TColor32 c = s[i];
    const unsigned a = AlphaComponent(c);
    if (a == 255)
      d[i] = c;
    else if (a == 0)
      d[i] = 0;
    else
      d[i] = Color32(MulDiv255(RedComponent(c), a), MulDiv255(GreenComponent(c), a),
                     MulDiv255(BlueComponent(c), a), uint8_t(a));
  }
}

// Reverses premultiplication in place, skipping alpha 0 and 255, which need no change. Each
// channel becomes (c*255 + a/2)/a, capped at 255. For example, c=64 at a=128 gives (16320+64)/128
// = 128.
void Unpremultiply(TBitmap32& B) {
  const size_t n = size_t(B.Width()) * size_t(B.Height());
  TColor32* p = B.Bits();
  for (size_t i = 0; i < n; ++i) {
    const unsigned a = AlphaComponent(p[i]);
    if (a == 0 || a == 255) continue;
    auto un = [a](unsigned c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    p[i] = Color32(un(RedComponent(p[i])), un(GreenComponent(p[i])), un(BlueComponent(p[i])), uint8_t(a));
  }
}

// Forces the top byte of every pixel to 0xFF and leaves the colour bits as they are.
void MakeOpaque(TBitmap32& B) {
  const size_t n = size_t(B.Width()) * size_t(B.Height());
  TColor32* p = B.Bits();
  for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
}

// Returns true at the first pixel whose alpha is below 255. An empty bitmap has no such pixel and
// gives false.
bool HasTransparency(const TBitmap32& B) {
  const size_t n = size_t(B.Width()) * size_t(B.Height());
  const TColor32* p = B.Bits();
  for (size_t i = 0; i < n; ++i)
    if (AlphaComponent(p[i]) != 255) return true;
  return false;
}

// Premultiplied pixels blended into R of DC with a constant alpha.
void BlendPremultiplied(HDC DC, const TRect& R, const TBitmap32& Src, uint8_t Opacity) {
  // Nothing is drawn for an empty target rectangle or source. AlphaBlend stretches the whole
  // source onto R, and AC_SRC_ALPHA makes it use each source pixel's own alpha on top of the
  // constant Opacity.
  if (R.Width() <= 0 || R.Height() <= 0 || Src.Empty()) return;
  TSurfaceDC s(Src);
  BLENDFUNCTION bf;
  bf.SourceConstantAlpha = Opacity;
  bf.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(DC, R.Left, R.Top, R.Width(), R.Height(), s.Get(), 0, 0, Src.Width(), Src.Height(), bf);
}

// Straight-alpha pixels blended into R of DC.
void BlendStraight(HDC DC, const TRect& R, const TBitmap32& Src, uint8_t Opacity) {
  if (R.Width() <= 0 || R.Height() <= 0 || Src.Empty()) return;
  // AC_SRC_ALPHA expects premultiplied pixels, so a premultiplied copy is made and the caller's
  // bitmap is left untouched.
  TBitmap32 pm;
  PremultiplyTo(Src, pm);
  BlendPremultiplied(DC, R, pm, Opacity);
}

// Pixels copied (stretched when the sizes differ) with a raster operation,
// or mixed with a constant alpha when Opacity < 255.
void CopyPixels(HDC DC, const TRect& R, const TBitmap32& Src, DWORD Rop, uint8_t Opacity) {
  // When Opacity is below 255 the AlphaBlend path is taken and Rop has no effect. At full opacity,
  // equal sizes use BitBlt and any other size stretches the whole source into R.
  if (Src.Empty()) return;
  TSurfaceDC s(Src);
  if (Opacity < 255) {
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = Opacity;
    AlphaBlend(DC, R.Left, R.Top, R.Width(), R.Height(), s.Get(), 0, 0, Src.Width(), Src.Height(), bf);
  } else if (R.Width() == Src.Width() && R.Height() == Src.Height()) {
    BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), s.Get(), 0, 0, Rop);
  } else {
    StretchBlt(DC, R.Left, R.Top, R.Width(), R.Height(), s.Get(), 0, 0, Src.Width(), Src.Height(), Rop);
  }
}

// Every pixel whose colour is not Key is copied (nearest sampling when
// stretched); pixels of the key colour leave the destination as it was.
void DrawKeyed(HDC DC, const TRect& R, const TBitmap32& Src, TColor32 Key, uint8_t Opacity) {
  const int w = R.Width(), h = R.Height();
  if (w <= 0 || h <= 0 || Src.Empty()) return;
  // Snapshot of the destination area. Key-coloured pixels are never written into it, so they keep
  // what the destination showed when the whole snapshot is written back.
  TBitmap32 tmp(w, h);
  TSurfaceDC t(tmp);
  BitBlt(t.Get(), 0, 0, w, h, DC, R.Left, R.Top, SRCCOPY);
  const int sw = Src.Width(), sh = Src.Height();
  // Only the colour bits are compared, so the alpha byte of either the key or a pixel does not
  // affect the match.
  Key &= 0x00FFFFFFu;
  for (int y = 0; y < h; ++y) {
    // Nearest sampling at pixel centres: sy = (2y+1)*sh / (2h). With h=4 and sh=2, rows 0..3 map
    // to 0,0,1,1. The result stays within 0..sh-1, and int64 keeps the product from overflowing.
    const int sy = int((int64_t(2 * y + 1) * sh) / (2 * int64_t(h)));
    const TColor32* srow = Src.ScanLine(sy);
    TColor32* drow = tmp.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const int sx = int((int64_t(2 * x + 1) * sw) / (2 * int64_t(w)));
      const TColor32 c = srow[sx];
      if ((c & 0x00FFFFFFu) != Key) drow[x] = c;
    }
  }
  // The snapshot holds the original destination wherever the key matched, so blending it back at
  // partial opacity leaves those areas as they were.
  if (Opacity < 255) {
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = Opacity;
    AlphaBlend(DC, R.Left, R.Top, w, h, t.Get(), 0, 0, w, h, bf);
  } else {
    BitBlt(DC, R.Left, R.Top, w, h, t.Get(), 0, 0, SRCCOPY);
  }
}

}  // namespace

// ---------------------------------------------------------------- TGraphic

void TGraphic::DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity) {
  // Fallback drawing for any graphic. With no canvas, no handle, or an empty graphic, nothing
  // happens. Otherwise the graphic is converted to straight-alpha pixels through AssignToBitmap32
  // and blended.
  HDC dc = Canvas ? Canvas->Handle() : nullptr;
  if (!dc || Empty()) return;
  TBitmap32 px;
  AssignToBitmap32(px);
  BlendStraight(dc, R, px, Opacity);
}

// Goes through the virtual width and height setters, so each subclass applies its own resizing
// rules.
void TGraphic::SetSize(int AWidth, int AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

// Fires Changed only when the flag really changes.
void TGraphic::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

// Setting true goes through Changed, so OnChange listeners are told. Setting false only clears the
// flag without notifying anyone.
void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed();
  else
    FModified = false;
}

// Every change marks the graphic modified before notifying. TPicture hooks OnChange to pass the
// notice on.
void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

// Opens the file read-only and leaves decoding to the subclass's LoadFromStream.
void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream s(FileName, fmOpenRead);
  LoadFromStream(s);
}

void TGraphic::SaveToFile(const String& FileName) {
  TMemoryStream m;
  SaveToStream(m);  // encode first: a failed save leaves no file behind
  m.SaveToFile(FileName);
}

// A null graphic or one of another class is never equal. Two empty graphics are equal, and an
// empty one never equals a non-empty one. Otherwise both are encoded and the bytes compared, so
// equality is of the saved form, not of the pixels.
bool TGraphic::Equals(TGraphic* Graphic) {
  if (!Graphic || Graphic->ClassType() != ClassType()) return false;
  if (Graphic == this) return true;
  if (Empty() || Graphic->Empty()) return Empty() && Graphic->Empty();
  TMemoryStream a, b;
  SaveToStream(a);
  Graphic->SaveToStream(b);
  return a.Size() == b.Size() && std::memcmp(a.Memory(), b.Memory(), size_t(a.Size())) == 0;
}

// Registers a binary "Data" property backed by ReadData and WriteData. !Empty() is passed as the
// flag that says whether there is data to store.
void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); }, !Empty());
}

// A TBitmap32 destination receives straight-alpha pixels and then has its own Changed called so
// its listeners see the new content. Any other destination falls back to the base class.
void TGraphic::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap32*>(Dest)) {
    AssignToBitmap32(*b);
    b->Changed();
    return;
  }
  inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- TBitmap

class TBitmapCanvas : public TCanvas {
  // Canvas over a TBitmap. The memory DC is created on demand and has the bitmap's handle selected
  // into it.
  YX_CLASS(TBitmapCanvas, TCanvas)
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }
  // The canvas handle is cleared before the DC is deleted, so the canvas never holds a deleted DC.
  // Without a DC this does nothing.
  void FreeContext() {
    if (!FDC) return;
    SetHandle(nullptr);
    DeleteDC(FDC);
    FDC = nullptr;
  }

 protected:
  void CreateHandle() override {
    FDC = CreateCompatibleDC(nullptr);
    SelectObject(FDC, FBitmap->FHandle);
    SetHandle(FDC);
  }
  // Drawing on the canvas counts as a change to the owning bitmap, so the bitmap's modified flag
  // and OnChange follow canvas edits.
  void Changed() override {
    inherited::Changed();
    FBitmap->Changed();
  }

 private:
  TBitmap* FBitmap;
  HDC FDC = nullptr;
};

TBitmap::TBitmap() { NewImage(0, 0); }

TBitmap::TBitmap(int AWidth, int AHeight) { NewImage(AWidth, AHeight); }

TBitmap::~TBitmap() {
  FCanvas.reset();
  if (FHandle) DeleteObject(FHandle);
}

// The handle is always created as a 1x1 32-bit bitmap and its surface is then resized, so FHandle
// exists even for a 0x0 image. The bits pointer returned here is not kept; pixels are reached
// through BitmapSurface.
void TBitmap::NewImage(int W, int H) {
  void* bits = nullptr;
  FHandle = CreateBitmap32(1, 1, &bits);
  BitmapSurface(FHandle)->SetSize(W, H);
}

// The surface behind FHandle; every pixel read and write in this class goes through it.
TBitmap32& TBitmap::Bitmap32() { return *BitmapSurface(FHandle); }
const TBitmap32& TBitmap::Bitmap32() const { return *BitmapSurface(FHandle); }

// Rows outside 0..Height()-1 give nullptr instead of a pointer.
TColor32* TBitmap::ScanLine(int Y) {
  TBitmap32& b = Bitmap32();
  if (Y < 0 || Y >= b.Height()) return nullptr;
  return b.ScanLine(Y);
}

bool TBitmap::Empty() const { return Bitmap32().Empty(); }
int TBitmap::Width() const { return Bitmap32().Width(); }
int TBitmap::Height() const { return Bitmap32().Height(); }

// Negative sizes are clamped to 0, and if either side is 0 the bitmap becomes 0x0. Otherwise the
// old pixels are kept at the top left, cropped when shrinking. For example, going from 4x3 to 2x5
// keeps two pixels of each of the three old rows. The rows are copied out before b.SetSize because
// the row length changes with the width. An unchanged size returns without Changed.
void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  TBitmap32& b = Bitmap32();
  if (AWidth == b.Width() && AHeight == b.Height()) return;
  if (AWidth == 0 || AHeight == 0) {
    b.SetSize(0, 0);
  } else {
    TBitmap32 keep(AWidth, AHeight);
    const int cw = std::min(AWidth, b.Width()), ch = std::min(AHeight, b.Height());
    for (int y = 0; y < ch; ++y) std::memcpy(keep.ScanLine(y), b.ScanLine(y), size_t(cw) * sizeof(TColor32));
    b.SetSize(AWidth, AHeight);
    std::memcpy(b.Bits(), keep.Bits(), size_t(AWidth) * size_t(AHeight) * sizeof(TColor32));
  }
  Changed();
}

// The canvas is created on first use and owned by the bitmap.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

// The canvas DC is released first, because a GDI bitmap cannot be selected into two DCs at once
// and the caller may select it elsewhere. An empty bitmap gives nullptr.
HBITMAP TBitmap::Handle() {
  if (FCanvas) FCanvas->FreeContext();
  return Empty() ? nullptr : FHandle;
}

void TBitmap::Changed() { inherited::Changed(); }

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  FPixelFormat = Value;
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  FAlphaFormat = Value;
  Changed();
}

// In tmFixed mode the stored colour is returned. Otherwise the colour is read from the bottom-left
// pixel (column 0, last row), and an empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  const TBitmap32& b = Bitmap32();
  if (b.Empty()) return clDefault;
  return WinColor(b.Pixel(0, b.Height() - 1));
}

// clDefault means tmAuto and any other colour means tmFixed. The early return happens only when
// both the colour and the mode it implies are already in place.
void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor && FTransparentMode == (Value == clDefault ? tmAuto : tmFixed)) return;
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed();
}

// Switching to tmFixed freezes the colour currently derived from the bottom-left pixel as the
// fixed colour.
void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

void TBitmap::Draw(TCanvas* Canvas, const TRect& R) { DrawTransparent(Canvas, R, 255); }

// Chooses a transfer from the pixel and alpha formats. pf32bit with afPremultiplied blends as
// premultiplied, and pf32bit with afDefined blends as straight alpha. Any other pf32bit bitmap is
// either keyed on the transparent colour or copied with the canvas CopyMode. Other pixel formats
// are copied and made opaque before taking the same keyed-or-copy choice.
void TBitmap::DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity) {
  HDC dc = Canvas ? Canvas->Handle() : nullptr;
  if (!dc || Empty()) return;
  const TBitmap32& px = Bitmap32();
  if (FPixelFormat == pf32bit && FAlphaFormat == afPremultiplied) {
    BlendPremultiplied(dc, R, px, Opacity);
  } else if (FPixelFormat == pf32bit && FAlphaFormat == afDefined) {
    BlendStraight(dc, R, px, Opacity);
  } else if (FPixelFormat == pf32bit) {
    if (Transparent())
      DrawKeyed(dc, R, px, Color32(TransparentColor()), Opacity);
    else
      CopyPixels(dc, R, px, DWORD(Canvas->CopyMode()), Opacity);
  } else {
    // Formats without a fourth byte draw opaque.
    TBitmap32 opaque;
    // A copy is made so the bitmap's own top bytes are not overwritten.
    opaque.Assign(px);
    MakeOpaque(opaque);
    if (Transparent())
      DrawKeyed(dc, R, opaque, Color32(TransparentColor()), Opacity);
    else
      CopyPixels(dc, R, opaque, DWORD(Canvas->CopyMode()), Opacity);
  }
}

// A null source empties the bitmap, and the bitmap itself as source does nothing. Another TBitmap
// copies pixels and every format and transparency setting. A TBitmap32 sets pf32bit and keeps the
// current alpha format. Any other graphic is converted to straight pixels and becomes afDefined
// only if some pixel is not fully opaque, otherwise afIgnored.
void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  if (Source == this) return;
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    Bitmap32().Assign(b->Bitmap32());
    FPixelFormat = b->FPixelFormat;
    FAlphaFormat = b->FAlphaFormat;
    FHandleType = b->FHandleType;
    FIgnorePalette = b->FIgnorePalette;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    inherited::SetTransparent(b->Transparent());
    Changed();
    return;
  }
  if (auto* b32 = dynamic_cast<TBitmap32*>(Source)) {
    Bitmap32().Assign(*b32);
    FPixelFormat = pf32bit;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    TBitmap32 px;
    g->AssignToBitmap32(px);
    Bitmap32().Assign(px);
    FPixelFormat = pf32bit;
    FAlphaFormat = HasTransparency(px) ? afDefined : afIgnored;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

// Always produces straight alpha. Bitmaps that are not pf32bit are made opaque, premultiplied ones
// are unpremultiplied, and afDefined or afIgnored pixels are copied as they are.
void TBitmap::AssignToBitmap32(TBitmap32& Dst) const {
  const TBitmap32& px = Bitmap32();
  Dst.SetSize(px.Width(), px.Height());
  if (px.Empty()) return;
  std::memcpy(Dst.Bits(), px.Bits(), size_t(px.Width()) * size_t(px.Height()) * sizeof(TColor32));
  if (FPixelFormat != pf32bit)
    MakeOpaque(Dst);
  else if (FAlphaFormat == afPremultiplied)
    Unpremultiply(Dst);
}

// Decoding goes into a temporary first, so a decoder that throws leaves the current pixels
// untouched. The alpha format is not changed by a load.
void TBitmap::LoadFromStream(TStream& Stream) {
  TBitmap32 tmp;
  LoadBitmap32FromStream(tmp, Stream);
  Bitmap32().Assign(tmp);
  FPixelFormat = pf32bit;
  Changed();
}

// Always encodes the pixels as BMP, whatever the pixel format.
void TBitmap::SaveToStream(TStream& Stream) { SaveBmpToStream(Bitmap32(), Stream); }

// Stored layout is an int32 byte count followed by that many bytes of image data. A negative count
// or short data throws, and a count of 0 empties the bitmap. Copying into a memory stream keeps
// the decoder within the counted bytes.
void TBitmap::ReadData(TStream& Stream) {
  const int32_t size = Stream.ReadInt32();
  if (size < 0) throw EInvalidGraphic(std::string("Bitmap image is not valid"));
  TMemoryStream m;
  if (size > 0 && m.CopyFrom(Stream, size) != size) throw EInvalidGraphic(std::string("Bitmap image is not valid"));
  m.SetPosition(0);
  if (size == 0) {
    SetSize(0, 0);
    return;
  }
  LoadFromStream(m);
}

// Encodes into memory first so the byte count can be written ahead of the data that ReadData
// expects.
void TBitmap::WriteData(TStream& Stream) {
  TMemoryStream m;
  SaveToStream(m);
  Stream.WriteInt32(int32_t(m.Size()));
  Stream.WriteBuffer(m.Memory(), m.Size());
}

// ---------------------------------------------------------------- TPngGraphic

TPngGraphic::TPngGraphic() = default;
TPngGraphic::~TPngGraphic() = default;

// A null source clears the image. A TBitmap goes through straight-alpha pixels, and its
// transparency is dropped when it is not pf32bit or its alpha is afIgnored. A TBitmap32 is
// converted with its alpha kept.
void TPngGraphic::Assign(TPersistent* Source) {
  if (!Source) {
    FImage = TPngImage();
    Changed();
    return;
  }
  if (Source == this) return;
  if (auto* p = dynamic_cast<TPngGraphic*>(Source)) {
    FImage = p->FImage;
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    TBitmap32 px;
    b->AssignToBitmap32(px);
    if (px.Empty()) {
      FImage = TPngImage();
    } else {
      Bitmap32ToPng(px, FImage);
      if (b->PixelFormat() != pf32bit || b->AlphaFormat() == afIgnored) FImage.RemoveTransparency();
    }
    Changed();
    return;
  }
  if (auto* b32 = dynamic_cast<TBitmap32*>(Source)) {
    if (b32->Empty())
      FImage = TPngImage();
    else
      Bitmap32ToPng(*b32, FImage);
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TPngGraphic::Changed() { inherited::Changed(); }

// Decodes to straight pixels on every draw and blends them. Draw and DrawTransparent both come
// here, so a PNG always draws with its alpha.
void TPngGraphic::DrawImage(TCanvas* Canvas, const TRect& R, const TPngImage& Image, uint8_t Opacity) {
  HDC dc = Canvas ? Canvas->Handle() : nullptr;
  if (!dc || Image.Empty()) return;
  TBitmap32 px;
  PngToBitmap32(Image, px);
  BlendStraight(dc, R, px, Opacity);
}

void TPngGraphic::Draw(TCanvas* Canvas, const TRect& R) { DrawImage(Canvas, R, FImage, 255); }

void TPngGraphic::DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity) {
  DrawImage(Canvas, R, FImage, Opacity);
}

// A non-positive side gives an empty image. Otherwise a new blank 8-bit RGBA image replaces the
// old one without keeping any pixels.
void TPngGraphic::SetSize(int AWidth, int AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  if (AWidth <= 0 || AHeight <= 0)
    FImage = TPngImage();
  else
    FImage.CreateBlank(COLOR_RGBALPHA, 8, AWidth, AHeight);
  Changed();
}

// Derived from the image's own transparency mode rather than the TGraphic flag.
bool TPngGraphic::Transparent() const { return !FImage.Empty() && FImage.TransparencyMode() != ptmNone; }

void TPngGraphic::LoadFromStream(TStream& Stream) {
  FImage.LoadFromStream(Stream);
  Changed();
}

void TPngGraphic::SaveToStream(TStream& Stream) { FImage.SaveToStream(Stream); }

void TPngGraphic::AssignToBitmap32(TBitmap32& Dst) const {
  if (FImage.Empty())
    Dst.SetSize(0, 0);
  else
    PngToBitmap32(FImage, Dst);
}

// Goes through a temporary TPngGraphic so the same conversion rules as Assign apply, then moves
// the image out.
void BitmapToPng(TBitmap* Src, TPngImage& Dst) {
  TPngGraphic g;
  g.Assign(Src);
  Dst = std::move(g.Image());
}

// A null Dst is ignored. Assigning a TPngGraphic reaches TBitmap::Assign's graphic branch, so Dst
// becomes pf32bit and is afDefined only if some pixel is not opaque.
void PngToBitmap(const TPngImage& Src, TBitmap* Dst) {
  if (!Dst) return;
  TPngGraphic g;
  g.Image() = Src;
  Dst->Assign(&g);
}

// ---------------------------------------------------------------- TJPEGImage

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

// Keeps two forms: decoded pixels in FBitmap and the encoded bytes in FData. Copying another
// TJPEGImage keeps its bytes and quality. Any other graphic or TBitmap32 is made opaque and FData
// is cleared, so the next save encodes the pixels.
void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    FBitmap.SetSize(0, 0);
    FData.clear();
    Changed();
    return;
  }
  if (Source == this) return;
  if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
    FBitmap.Assign(j->FBitmap);
    FData = j->FData;
    FQuality = j->FQuality;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    g->AssignToBitmap32(FBitmap);
    MakeOpaque(FBitmap);
    FData.clear();
    Changed();
    return;
  }
  if (auto* b32 = dynamic_cast<TBitmap32*>(Source)) {
    FBitmap.Assign(*b32);
    MakeOpaque(FBitmap);
    FData.clear();
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TJPEGImage::Draw(TCanvas* Canvas, const TRect& R) {
  HDC dc = Canvas ? Canvas->Handle() : nullptr;
  if (!dc || Empty()) return;
  // Drawn opaque with the canvas CopyMode, at the pixel size stretched into R.
  CopyPixels(dc, R, FBitmap, DWORD(Canvas->CopyMode()), 255);
}

// A JPEG picture's size comes from its data.
void TJPEGImage::SetWidth(int) {}
void TJPEGImage::SetHeight(int) {}

// Takes everything from the current position to the end into memory. The same bytes are both
// decoded and kept verbatim in FData, so saving writes them back unchanged.
void TJPEGImage::LoadFromStream(TStream& Stream) {
  TMemoryStream m;
  m.CopyFrom(Stream, Stream.Size() - Stream.Position());
  m.SetPosition(0);
  TBitmap32 tmp;
  LoadJpegFromStream(tmp, m);
  FBitmap.Assign(tmp);
  FData.assign(m.Memory(), m.Memory() + m.Size());
  Changed();
  // Loading is not a modification of the picture's data.
}

// Saved bytes are reused when present; only after FData is cleared are the pixels encoded at
// FQuality.
void TJPEGImage::SaveToStream(TStream& Stream) {
  if (!FData.empty())
    Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
  else
    SaveJpegToStream(FBitmap, Stream, FQuality);
}

void TJPEGImage::AssignToBitmap32(TBitmap32& Dst) const { Dst.Assign(FBitmap); }

void TJPEGImage::SetCompressionQuality(int Value) {
  // Clamped to 1..100, so 150 becomes 100. Changed is not called.
  Value = std::clamp(Value, 1, 100);
  if (Value == FQuality) return;
  FQuality = Value;
  FData.clear();  // the next save encodes with the new quality
}

// ---------------------------------------------------------------- TIcon

namespace {
// Registry of every live TIcon. It is heap-allocated and never freed, so icons destroyed late at
// shutdown can still remove themselves.
std::unordered_set<const TIcon*>& LiveIcons() {
  static auto* set = new std::unordered_set<const TIcon*>();
  return *set;
}
}  // namespace

TIcon::TIcon() { LiveIcons().insert(this); }
TIcon::~TIcon() { LiveIcons().erase(this); }

// The handle is the object's own address; an empty icon gives 0.
HICON TIcon::Handle() const { return Empty() ? 0 : reinterpret_cast<HICON>(this); }

// Only addresses found in the live set are turned back into icons, so a stale or foreign handle
// gives nullptr.
TIcon* TIcon::FromHandle(HICON Handle) {
  auto* p = reinterpret_cast<TIcon*>(Handle);
  return LiveIcons().count(p) ? p : nullptr;
}

// A null source empties the icon. Any graphic hands over straight-alpha pixels, and a TBitmap32 is
// copied raw.
void TIcon::Assign(TPersistent* Source) {
  if (!Source) {
    FBitmap.SetSize(0, 0);
    Changed();
    return;
  }
  if (Source == this) return;
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    g->AssignToBitmap32(FBitmap);
    Changed();
    return;
  }
  if (auto* b32 = dynamic_cast<TBitmap32*>(Source)) {
    SetBitmap32(*b32);
    return;
  }
  inherited::Assign(Source);
}

// Size first, then a raw copy of all pixels. An empty source leaves the icon empty but still fires
// Changed.
void TIcon::SetBitmap32(const TBitmap32& Source) {
  FBitmap.SetSize(Source.Width(), Source.Height());
  if (!Source.Empty())
    std::memcpy(FBitmap.Bits(), Source.Bits(), size_t(Source.Width()) * size_t(Source.Height()) * sizeof(TColor32));
  Changed();
}

void TIcon::Draw(TCanvas* Canvas, const TRect& R) {
  HDC dc = Canvas ? Canvas->Handle() : nullptr;
  if (!dc || Empty()) return;
  BlendStraight(dc, R, FBitmap, 255);
}

// Keeps the height; the pixel content after the resize is whatever TBitmap32::SetSize leaves.
void TIcon::SetWidth(int Value) {
  if (Value == Width()) return;
  FBitmap.SetSize(Value, Height());
  Changed();
}

void TIcon::SetHeight(int Value) {
  if (Value == Height()) return;
  FBitmap.SetSize(Width(), Value);
  Changed();
}

// Loads through the general decoder, while SaveToStream writes PNG, so loaded data is not written
// back in its original format.
void TIcon::LoadFromStream(TStream& Stream) {
  TBitmap32 tmp;
  LoadBitmap32FromStream(tmp, Stream);
  SetBitmap32(tmp);
}

void TIcon::SaveToStream(TStream& Stream) { SavePngToStream(FBitmap, Stream); }

void TIcon::AssignToBitmap32(TBitmap32& Dst) const {
  Dst.SetSize(FBitmap.Width(), FBitmap.Height());
  if (!FBitmap.Empty())
    std::memcpy(Dst.Bits(), FBitmap.Bits(), size_t(FBitmap.Width()) * size_t(FBitmap.Height()) * sizeof(TColor32));
}

// ---------------------------------------------------------------- graphic classes

namespace {
// Stored-name to class table. Both "TPngImage" and "TPngGraphic" resolve to TPngGraphic. The table
// is never freed.
std::vector<std::pair<std::string, TGraphicClass>>& GraphicClasses() {
  static auto* list = new std::vector<std::pair<std::string, TGraphicClass>>{
      {"TBitmap", TBitmap::StaticClass()},
      {"TPngImage", TPngGraphic::StaticClass()},
      {"TPngGraphic", TPngGraphic::StaticClass()},
      {"TJPEGImage", TJPEGImage::StaticClass()},
      {"TIcon", TIcon::StaticClass()},
  };
  return *list;
}

// Returns nullptr for a null class, one not derived from TGraphic, or one without a constructor.
// An object that turns out not to be a TGraphic is deleted.
std::unique_ptr<TGraphic> NewGraphic(TGraphicClass Class) {
  if (!Class || !Class->InheritsFrom(TGraphic::StaticClass()) || !Class->Construct) return nullptr;
  TObject* o = Class->Construct(nullptr);
  auto* g = dynamic_cast<TGraphic*>(o);
  if (!g) {
    delete o;
    return nullptr;
  }
  return std::unique_ptr<TGraphic>(g);
}
}  // namespace

TGraphicClass FindGraphicClass(const std::string& StoredName) {
  // Names match case-insensitively through UpperKey, and the first match wins.
  const std::string key = UpperKey(StoredName);
  for (const auto& [name, cls] : GraphicClasses())
    if (UpperKey(name) == key) return cls;
  return nullptr;
}

// An existing name, compared case-insensitively, has its class replaced; otherwise a new entry is
// added at the end.
void RegisterGraphicClass(const std::string& StoredName, TGraphicClass Class) {
  const std::string key = UpperKey(StoredName);
  for (auto& e : GraphicClasses())
    if (UpperKey(e.first) == key) {
      e.second = Class;
      return;
    }
  GraphicClasses().emplace_back(StoredName, Class);
}

// TPngGraphic is stored as "TPngImage", which FindGraphicClass maps back. A null graphic gives an
// empty name, which WriteData stores as length 0 and ReadData reads back as no graphic.
std::string GraphicStoredName(const TGraphic* Graphic) {
  if (!Graphic) return {};
  if (Graphic->ClassType() == TPngGraphic::StaticClass()) return "TPngImage";
  return Graphic->ClassName();
}

// ---------------------------------------------------------------- TPicture

TPicture::TPicture() = default;

TPicture::~TPicture() {
  // Detached so a change raised while the owned graphic is being destroyed cannot call back into
  // this picture.
  if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// The old graphic's callback is cleared before the move destroys it. The new one is hooked, and
// listeners are notified once.
void TPicture::SetNewGraphic(std::unique_ptr<TGraphic> G) {
  if (FGraphic) FGraphic->OnChange = nullptr;
  FGraphic = std::move(G);
  if (FGraphic) FGraphic->OnChange = [this](TObject* Sender) { Changed(Sender); };
  Changed(this);
}

// The picture keeps its own copy: a fresh instance of Value's class receives Value through Assign,
// and the caller keeps ownership of Value. Throws if that class cannot be constructed.
void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == FGraphic.get()) return;
  if (!Value) {
    SetNewGraphic(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> g = NewGraphic(Value->ClassType());
  if (!g) throw EInvalidGraphic(std::string("Cannot create a graphic of class ") + Value->ClassName());
  g->Assign(Value);
  SetNewGraphic(std::move(g));
}

// Another picture's graphic is copied, and a picture without one empties this picture.
void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
    if (p != this) SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    inherited::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  // Only with a graphic and a TGraphic or TBitmap32 destination; the destination's Assign does the
  // conversion.
  if (FGraphic && (dynamic_cast<TGraphic*>(Dest) || dynamic_cast<TBitmap32*>(Dest))) {
    Dest->Assign(FGraphic.get());
    return;
  }
  inherited::AssignTo(Dest);
}

// A graphic of another kind is replaced by a new empty TBitmap and its content is lost. Png() and
// Icon() behave the same way.
TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get())) return b;
  SetNewGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

TPngGraphic* TPicture::Png() {
  if (auto* p = dynamic_cast<TPngGraphic*>(FGraphic.get())) return p;
  SetNewGraphic(std::make_unique<TPngGraphic>());
  return static_cast<TPngGraphic*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (auto* i = dynamic_cast<TIcon*>(FGraphic.get())) return i;
  SetNewGraphic(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

namespace {
// A bitmap whose transparent pixels make it afDefined (GIF frames).
void MarkAlpha(TBitmap& B) {
  if (HasTransparency(B.Bitmap32())) B.SetAlphaFormat(afDefined);
}
}  // namespace

void TPicture::LoadFromFile(const String& FileName) {
  // The kind is chosen from the lower-cased extension. An unknown extension throws before the
  // current graphic is touched. GIF files load into a TBitmap through its general decoder.
  const String ext = LowerCase(ExtractFileExt(FileName));
  std::unique_ptr<TGraphic> g;
  bool gif = false;
  if (ext == u".png")
    g = std::make_unique<TPngGraphic>();
  else if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe" || ext == u".jfif")
    g = std::make_unique<TJPEGImage>();
  else if (ext == u".bmp" || ext == u".dib")
    g = std::make_unique<TBitmap>();
  else if (ext == u".gif")
    g = std::make_unique<TBitmap>(), gif = true;
  else if (ext == u".ico")
    g = std::make_unique<TIcon>();
  else
    throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
  g->LoadFromFile(FileName);
  if (gif) MarkAlpha(static_cast<TBitmap&>(*g));
  // The load itself ran Changed, so the modified flag is cleared afterwards. The new graphic is
  // installed only after a successful load.
  g->SetModified(false);
  SetNewGraphic(std::move(g));
}

void TPicture::SaveToFile(const String& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

// The kind is chosen from the stream content. There is no icon case here, so icons load only
// through LoadFromFile.
void TPicture::LoadFromStream(TStream& Stream) {
  std::unique_ptr<TGraphic> g;
  bool gif = false;
  switch (DetectImageFormat(Stream)) {
    case ifPng: g = std::make_unique<TPngGraphic>(); break;
    case ifJpeg: g = std::make_unique<TJPEGImage>(); break;
    case ifBmp: g = std::make_unique<TBitmap>(); break;
    case ifGif: g = std::make_unique<TBitmap>(), gif = true; break;
    default: throw EInvalidGraphic(std::string("Unknown picture file format"));
  }
  g->LoadFromStream(Stream);
  if (gif) MarkAlpha(static_cast<TBitmap&>(*g));
  g->SetModified(false);
  SetNewGraphic(std::move(g));
}

void TPicture::SaveToStream(TStream& Stream) {
  if (FGraphic) FGraphic->SaveToStream(Stream);
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); }, FGraphic != nullptr);
}

// Stored layout is one length byte, the class's stored name, then the graphic's own data. An empty
// name clears the picture, and an unknown name throws.
void TPicture::ReadData(TStream& Stream) {
  const uint8_t len = Stream.ReadByte();
  std::string name(len, '\0');
  if (len) Stream.ReadBuffer(name.data(), len);
  if (name.empty()) {
    SetNewGraphic(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> g = NewGraphic(FindGraphicClass(name));
  if (!g) throw EInvalidGraphic("Unknown picture class " + name);
  g->ReadData(Stream);
  g->SetModified(false);
  SetNewGraphic(std::move(g));
}

// Mirror of ReadData. The name length is written as a single byte, and the graphic data follows
// only when there is a graphic.
void TPicture::WriteData(TStream& Stream) {
  const std::string name = GraphicStoredName(FGraphic.get());
  Stream.WriteByte(uint8_t(name.size()));
  Stream.WriteBuffer(name.data(), int64_t(name.size()));
  if (FGraphic) FGraphic->WriteData(Stream);
}

// ---------------------------------------------------------------- patterns

TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor) {
  // One 8x8 bitmap per colour pair, built on first request. The returned pointer is owned by a
  // cache that is never freed. Pixels where x and y share parity get FgColor, so (0,0) and (1,1)
  // are foreground and (1,0) is background.
  static auto* cache = new std::map<std::pair<TColor, TColor>, std::unique_ptr<TBitmap>>();
  auto& slot = (*cache)[{BkColor, FgColor}];
  if (!slot) {
    slot = std::make_unique<TBitmap>(8, 8);
    const TColor32 bk = Color32(BkColor), fg = Color32(FgColor);
    TBitmap32& px = slot->Bitmap32();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) px.SetPixel(x, y, (x % 2) == (y % 2) ? fg : bk);
  }
  return slot.get();
}

}  // namespace yx
