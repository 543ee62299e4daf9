/*
 * Provides the drawing side of 32-bit images. It publishes TBitmap32 properties and defines a
 * paint box that renders into an off-screen buffer. That buffer is larger than the client by a
 * margin on each side and is repainted only after being marked stale. Layers add themselves to a
 * collection, and every layer or collection change reaches the owning TCustomImage32 through
 * Changed, which invalidates the buffer. The image places its bitmap by scale mode and alignment,
 * then paints the background, bitmap, OnPaintStage and visible layers in order. Mouse events go to
 * the layer under the cursor, which is held from mouse-down to mouse-up.
 */
#include "platform/vcl/Image32.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

YX_ENUM_NAMES(TDrawMode, "dmOpaque", "dmBlend", "dmCustom", "dmTransparent")
YX_ENUM_NAMES(TCombineMode, "cmBlend", "cmMerge")

void PublishBitmap32Properties() {
  // The flag makes repeated calls register the properties only once.
  static bool done = false;
  if (done) return;
  done = true;
  ExtendClass(TBitmap32::StaticClass(), [](TTypeData& D) {
    TPublisher<TBitmap32> P(D);
    P.Property("DrawMode", &TBitmap32::DrawMode, &TBitmap32::SetDrawMode).Default(dmOpaque);
    P.Property("CombineMode", &TBitmap32::CombineMode, &TBitmap32::SetCombineMode).Default(cmBlend);
    P.Property("MasterAlpha", &TBitmap32::MasterAlpha, &TBitmap32::SetMasterAlpha).Default(uint8_t(255));
    P.Property("OuterColor", &TBitmap32::OuterColor, &TBitmap32::SetOuterColor).Default(TColor32(0));
    // The resampler is named as text; there is no String getter on the
    // bitmap itself, so the property is described by hand.
    TPropInfo& R = D.AddProperty("ResamplerClassName");
    R.Kind = pkString;
    R.Declarer = TBitmap32::StaticClass();
    // The bitmap holds the name as UTF-8, while the property system uses UTF-16 String.
    R.GetStr = [](TObject* o) { return Utf8ToUtf16(static_cast<TBitmap32*>(o)->ResamplerClassName()); };
    R.SetStr = [](TObject* o, const String& v) {
      static_cast<TBitmap32*>(o)->SetResamplerClassName(Utf16ToUtf8(v));
    };
  });
}

// Starts with an empty buffer and a 192x192 size; csOpaque marks the control as covering its whole
// area.
TCustomPaintBox32::TCustomPaintBox32(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle += csOpaque;
  FBuffer = std::make_unique<TBitmap32>();
  FWidth = 192;
  FHeight = 192;
}

TCustomPaintBox32::~TCustomPaintBox32() = default;

void TCustomPaintBox32::SetBufferOversize(int V) {
  // Negative margins are clamped to 0. A real change resizes the buffer and repaints.
  V = std::max(V, 0);
  if (V == FBufferOversize) return;
  FBufferOversize = V;
  ResizeBuffer();
  Invalidate();
}

void TCustomPaintBox32::ResizeBuffer() {
  // The buffer is the client size plus the margin on each side. A 100x50 client with oversize 8
  // gives 116x66. The buffer is marked stale only when its size really changes.
  int w = std::max(0, ClientWidth() + 2 * FBufferOversize), h = std::max(0, ClientHeight() + 2 * FBufferOversize);
  if (FBuffer->Width() != w || FBuffer->Height() != h) {
    FBuffer->SetSize(w, h);
    FBufferValid = false;
  }
}

void TCustomPaintBox32::Resize() {
  ResizeBuffer();
  inherited::Resize();
}

void TCustomPaintBox32::Invalidate() {
  // Marks the buffer stale so the next Paint rebuilds it through DoPaintBuffer.
  FBufferValid = false;
  inherited::Invalidate();
}

void TCustomPaintBox32::DoPaintBuffer() {
  if (OnPaintBuffer) OnPaintBuffer(this);
}

void TCustomPaintBox32::Flush() {
  // Resizes first so the paint handlers draw into a buffer of the current size. An up-to-date
  // buffer is not repainted.
  ResizeBuffer();
  if (FBufferValid) return;
  DoPaintBuffer();
  FBufferValid = true;
}

void TCustomPaintBox32::Paint() {
  Flush();
  // Copy the visible part of the buffer (its oversize margin stays hidden).
  HDC mem = CreateSurfaceDC(FBuffer.get());
  // The source is offset by the margin, so only the client-sized middle of the buffer reaches the
  // screen.
  BitBlt(Canvas()->Handle(), 0, 0, ClientWidth(), ClientHeight(), mem, FBufferOversize, FBufferOversize, SRCCOPY);
  DeleteDC(mem);
}

void TPaintBox32::Publish(TPublisher<TPaintBox32>& P) { P.Property("OnPaintBuffer", &TPaintBox32::OnPaintBuffer); }

// --- layers -----------------------------------------------------------------------------------

TCustomLayer::TCustomLayer(TLayerCollection* ALayerCollection) : FLayerCollection(ALayerCollection) {
  // A new layer goes to the end of FItems, which is the top of the paint and hit-test order.
  if (FLayerCollection) {
    FLayerCollection->FItems.push_back(this);
    FLayerCollection->Changed();
  }
}

TCustomLayer::~TCustomLayer() {
  // OnDestroy runs while the layer is still in its collection. The image's mouse capture is
  // cleared so later mouse events do not reach a deleted layer.
  if (OnDestroy) OnDestroy(this);
  if (FLayerCollection) {
    auto& v = FLayerCollection->FItems;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (TCustomImage32* img = FLayerCollection->Owner())
      if (img->FMouseLayer == this) img->FMouseLayer = nullptr;
    FLayerCollection->Changed();
  }
}

int TCustomLayer::Index() const {
  // -1 without a collection; otherwise the position in FItems, where 0 is painted first.
  if (!FLayerCollection) return -1;
  auto& v = FLayerCollection->FItems;
  return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void TCustomLayer::SetIndex(int V) {
  if (!FLayerCollection) return;
  auto& v = FLayerCollection->FItems;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Clamped after the layer is removed. With three layers, SetIndex(10) puts this one at index 2,
  // the top.
  V = std::clamp(V, 0, int(v.size()));
  v.insert(v.begin() + V, this);
  Changed();
}

void TCustomLayer::SetVisible(bool V) {
  if (V == Visible()) return;
  // Only the LOB_VISIBLE bit is toggled; other option bits are kept.
  FLayerOptions = V ? (FLayerOptions | LOB_VISIBLE) : (FLayerOptions & ~LOB_VISIBLE);
  Changed();
}

void TCustomLayer::SetLayerOptions(uint32_t V) {
  if (V == FLayerOptions) return;
  FLayerOptions = V;
  Changed();
}

void TCustomLayer::Changed() {
  if (FLayerCollection) FLayerCollection->Changed();
}

// A visible base layer reports a hit at every point.
bool TCustomLayer::HitTest(int, int) { return Visible(); }

void TCustomLayer::Paint(TBitmap32* Buffer) {
  if (OnPaint) OnPaint(this, Buffer);
}

void TPositionedLayer::SetLocation(const TFloatRect& V) {
  if (V == FLocation) return;
  FLocation = V;
  Changed();
}

void TPositionedLayer::SetScaled(bool V) {
  if (V == FScaled) return;
  FScaled = V;
  Changed();
}

TFloatRect TPositionedLayer::GetAdjustedLocation() const {
  // Scaled layers store bitmap coordinates that are mapped into control coordinates. A
  // 100-pixel-wide bitmap shown in a 200-wide rectangle at Left 10 gives sx=2, so a location Left
  // of 5 maps to 20. An empty bitmap side uses a factor of 1.
  if (!FScaled || !FLayerCollection || !FLayerCollection->Owner()) return FLocation;
  TCustomImage32* img = FLayerCollection->Owner();
  TRect br = img->GetBitmapRect();
  float sx = img->Bitmap()->Width() > 0 ? float(br.Width()) / float(img->Bitmap()->Width()) : 1.f;
  float sy = img->Bitmap()->Height() > 0 ? float(br.Height()) / float(img->Bitmap()->Height()) : 1.f;
  return TFloatRect(br.Left + FLocation.Left * sx, br.Top + FLocation.Top * sy, br.Left + FLocation.Right * sx,
                    br.Top + FLocation.Bottom * sy);
}

bool TPositionedLayer::HitTest(int X, int Y) {
  if (!Visible()) return false;
  TFloatRect r = GetAdjustedLocation();
  // Half-open: the right and bottom edges are outside the layer.
  return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

TBitmapLayer::TBitmapLayer(TLayerCollection* ALayerCollection)
    : TPositionedLayer(ALayerCollection), FBitmap(std::make_unique<TBitmap32>()) {
  // Bitmap edits mark the collection changed. The destructor clears this callback.
  FBitmap->OnChange = [this](TBitmap32*) { Changed(); };
}

TBitmapLayer::~TBitmapLayer() { FBitmap->OnChange = nullptr; }

void TBitmapLayer::Paint(TBitmap32* Buffer) {
  TFloatRect r = GetAdjustedLocation();
  // The rectangle is rounded to whole pixels and the whole layer bitmap is stretched into it.
  // OnPaint then runs on top.
  TRect dst(int(std::lround(r.Left)), int(std::lround(r.Top)), int(std::lround(r.Right)), int(std::lround(r.Bottom)));
  if (!FBitmap->Empty() && !dst.IsEmpty()) Buffer->Draw(dst, FBitmap->BoundsRect(), *FBitmap);
  inherited::Paint(Buffer);
}

TLayerCollection::~TLayerCollection() { Clear(); }

void TLayerCollection::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TLayerCollection::Delete(int Index) {
  if (Index >= 0 && Index < Count()) delete FItems[size_t(Index)];
}

TCustomLayer* TLayerCollection::FindLayerAtPos(int X, int Y, uint32_t OptionsMask) const {
  // Searched from the top (last in FItems) down. A layer qualifies only if it has every bit of
  // OptionsMask set, is visible, and accepts the hit.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (((*it)->FLayerOptions & OptionsMask) == OptionsMask && (*it)->Visible() && (*it)->HitTest(X, Y)) return *it;
  return nullptr;
}

void TLayerCollection::Changed() {
  if (OnChange) OnChange(this);
  if (FOwner) FOwner->Changed();
}

// --- TCustomImage32 ------------------------------------------------------------------------

TCustomImage32::TCustomImage32(TComponent* AOwner)
    : TCustomPaintBox32(AOwner),
      FBitmap(std::make_unique<TBitmap32>()),
      FLayers(std::make_unique<TLayerCollection>(this)) {
  FBitmap->OnChange = [this](TBitmap32*) { Changed(); };
}

TCustomImage32::~TCustomImage32() {
  // Layers are deleted while the image is still whole, because their destructors reach back into
  // it to clear the mouse capture.
  FBitmap->OnChange = nullptr;
  FLayers->Clear();
}

void TCustomImage32::Changed() {
  // Changes during an update are dropped. EndUpdate reports once when the count returns to zero,
  // and an unmatched EndUpdate is ignored.
  if (FUpdateCount > 0) return;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TCustomImage32::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCustomImage32::SetBitmapAlign(TBitmapAlign V) {
  FBitmapAlign = V;
  Changed();
}
void TCustomImage32::SetScaleMode(TScaleMode V) {
  FScaleMode = V;
  Changed();
}
void TCustomImage32::SetScale(float V) {
  // A non-positive scale falls back to 1.
  FScale = V > 0 ? V : 1;
  Changed();
}
void TCustomImage32::SetOffsetHorz(float V) {
  FOffsetHorz = V;
  Changed();
}
void TCustomImage32::SetOffsetVert(float V) {
  FOffsetVert = V;
  Changed();
}

// Returns an empty rectangle for an empty bitmap. smStretch fills the client and smScale
// multiplies by FScale. The fit modes take the smaller client-to-bitmap ratio, where smOptimal
// never enlarges, smOptimalScaled caps at FScale and smResize fits either way. A 200x100 bitmap in
// a 400x400 client fits at k=2, giving 400x200, while smOptimal keeps 200x100 and centres it at
// (100,150). Other alignments place it at 0,0.
TRect TCustomImage32::GetBitmapRect() const {
  int bw = FBitmap->Width(), bh = FBitmap->Height();
  if (bw == 0 || bh == 0) return TRect();
  int cw = const_cast<TCustomImage32*>(this)->ClientWidth(), ch = const_cast<TCustomImage32*>(this)->ClientHeight();
  double w = bw, h = bh;
  switch (FScaleMode) {
    case smStretch: w = cw, h = ch; break;
    case smScale: w = bw * FScale, h = bh * FScale; break;
    case smOptimal:
    case smOptimalScaled:
    case smResize: {
      double k = std::min(double(cw) / bw, double(ch) / bh);
      if (FScaleMode == smOptimal) k = std::min(k, 1.0);
      if (FScaleMode == smOptimalScaled) k = std::min(k, double(FScale));
      w = bw * k, h = bh * k;
      break;
    }
    default: break;
  }
  double x = 0, y = 0;
  if (FBitmapAlign == baCenter) {
    x = (cw - w) / 2;
    y = (ch - h) / 2;
  } else if (FBitmapAlign == baCustom) {
    x = FOffsetHorz;
    y = FOffsetVert;
  }
  int l = int(std::floor(x)), t = int(std::floor(y));
  return TRect(l, t, l + int(std::lround(w)), t + int(std::lround(h)));
}

// Inverse of the bitmap-rectangle mapping, rounded down. With Left 100 and a 400-wide rectangle
// for a 200-wide bitmap, X 300 maps to 100. An empty rectangle returns P unchanged.
TPoint TCustomImage32::ControlToBitmap(TPoint P) const {
  TRect r = GetBitmapRect();
  if (r.IsEmpty()) return P;
  return TPoint(int(std::floor((P.X - r.Left) * double(FBitmap->Width()) / r.Width())),
                int(std::floor((P.Y - r.Top) * double(FBitmap->Height()) / r.Height())));
}

TPoint TCustomImage32::BitmapToControl(TPoint P) const {
  TRect r = GetBitmapRect();
  if (r.IsEmpty()) return P;
  return TPoint(r.Left + int(std::floor(P.X * double(r.Width()) / FBitmap->Width())),
                r.Top + int(std::floor(P.Y * double(r.Height()) / FBitmap->Height())));
}

// Paint order is background colour, bitmap, OnPaintStage, visible layers from first to last, then
// OnPaintBuffer. Tiling applies only to baTile with smNormal and repeats the bitmap from 0,0 in
// steps of its own size.
void TCustomImage32::DoPaintBuffer() {
  TBitmap32* b = Buffer();
  b->Clear(Color32(FColor));
  TRect r = GetBitmapRect();
  if (!FBitmap->Empty() && !r.IsEmpty()) {
    if (FBitmapAlign == baTile && FScaleMode == smNormal) {
      for (int y = 0; y < b->Height(); y += FBitmap->Height())
        for (int x = 0; x < b->Width(); x += FBitmap->Width()) b->Draw(x, y, *FBitmap);
    } else {
      b->Draw(r, FBitmap->BoundsRect(), *FBitmap);
    }
  }
  if (OnPaintStage) OnPaintStage(this, b);
  for (int i = 0; i < FLayers->Count(); ++i)
    if (FLayers->Items(i)->Visible()) FLayers->Items(i)->Paint(b);
  inherited::DoPaintBuffer();
}

void TCustomImage32::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The topmost layer hit at mouse-down is captured. Moves and the release go to it until MouseUp
  // clears the capture, and without a capture the layer under the cursor is used.
  FMouseLayer = FLayers->FindLayerAtPos(X, Y);
  if (FMouseLayer && FMouseLayer->OnMouseDown) FMouseLayer->OnMouseDown(FMouseLayer, Button, Shift, X, Y);
  inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomImage32::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomLayer* l = FMouseLayer ? FMouseLayer : FLayers->FindLayerAtPos(X, Y);
  if (l && l->OnMouseMove) l->OnMouseMove(l, Shift, X, Y);
  inherited::MouseMove(Shift, X, Y);
}

void TCustomImage32::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomLayer* l = FMouseLayer ? FMouseLayer : FLayers->FindLayerAtPos(X, Y);
  FMouseLayer = nullptr;
  if (l && l->OnMouseUp) l->OnMouseUp(l, Button, Shift, X, Y);
  inherited::MouseUp(Button, Shift, X, Y);
}

}  // namespace yx
