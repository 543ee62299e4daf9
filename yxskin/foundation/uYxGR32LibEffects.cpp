// Per-pixel colour operations on 32-bit pictures, the shake rotation and
// small conversions between rectangle forms.
#include <algorithm>

#include "platform/gfx/Color32.h"
#include "platform/gfx/Transforms.h"
#include "platform/rtl/Math.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {

namespace {

// Saturation and lightness can leave 0..255 after a shift; this pins them back to the ends.
inline int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// A TColor as an opaque TColor32 the way bitmaps take a fill colour: system
// colours resolved, any other value by its low three bytes (so clNone,
// $1FFFFFFF, is white).
TColor32 OpaqueColor32(TColor C) {
  if (C < 0) return Color32(C);
  return Color32(GetRValue(C), GetGValue(C), GetBValue(C));
}

}  // namespace

TColor GetAverageColor(TBitmap32* Bitmap32) {
  // n starts at 1 so that a nil or empty picture divides the zero sums by 1 and gives black
  // instead of dividing by zero.
  int64_t r = 0, g = 0, b = 0, n = 1;
  if (Bitmap32 && !Bitmap32->Empty()) {
    // 64-bit count and sums: a large picture's channel totals could overflow 32 bits.
    n = int64_t(Bitmap32->Width()) * Bitmap32->Height();
    for (const TColor32* p = Bitmap32->Bits(), *e = p + n; p != e; ++p) {
      r += RedComponent(*p);
      g += GreenComponent(*p);
      b += BlueComponent(*p);
    }
  }
  // Integer division truncates: two pixels with red 10 and 15 give 25 / 2 = 12.
  return RGB(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n));
}

void ApplyColorMask32(TBitmap32* Bitmap32, TColor32 Mask) {
  if (!Bitmap32 || Bitmap32->Empty()) return;
  const uint32_t mr = RedComponent(Mask), mg = GreenComponent(Mask), mb = BlueComponent(Mask);
  for (TColor32* p = Bitmap32->Bits(), *e = p + size_t(Bitmap32->Width()) * size_t(Bitmap32->Height()); p != e;
       ++p) {
    const TColor32 c = *p;
    if (AlphaComponent(c) == 0) continue;
    const uint32_t r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
    if (r > 240 && g > 240 && b > 240) continue;
    // The weights add up to 256, so grey stays at the channel's level: r = g = b = 200 gives y =
    // 200, and a mask red of 255 then gives (200 x 255) shr 8 = 199.
    const uint32_t y = (77 * r + 150 * g + 29 * b) >> 8;
    *p = (c & 0xFF000000u) | (((y * mr) >> 8) << 16) | (((y * mg) >> 8) << 8) | ((y * mb) >> 8);
  }
  // The pixels were written straight into Bits, so listeners are told here.
  Bitmap32->Changed();
}

void ApplyColorMask32(TBitmap32* Bitmap32, TColor Color) { ApplyColorMask32(Bitmap32, Color32(Color)); }

void ApplyHSL(TBitmap32* Bitmap32, int DHue, int DSat, int DLight) {
  if (!Bitmap32 || Bitmap32->Empty()) return;
  // A shift of nothing keeps the pixels exactly (the conversions round).
  if (DHue == 0 && DSat == 0 && DLight == 0) return;
  for (TColor32* p = Bitmap32->Bits(), *e = p + size_t(Bitmap32->Width()) * size_t(Bitmap32->Height()); p != e;
       ++p) {
    const TColor32 c = *p;
    if (AlphaComponent(c) == 0) continue;
    uint8_t h8, s8, l8;
    RGBtoHSL(c, h8, s8, l8);
    // The double modulo wraps negative shifts: h8 = 10 with DHue = -20 gives -10, then (-10 + 256)
    // mod 256 = 246.
    const int h = (((h8 + DHue) % 256) + 256) % 256;
    // DSat = -50 on s8 = 200 gives 200 - 100 = 100; DSat = 100 gives 300, clamped to 255; DSat = 0
    // takes the first branch and adds nothing.
    const int s = DSat <= 0 ? ClampByte(s8 + DSat * s8 / 100) : ClampByte(s8 + DSat);
    const int l = ClampByte(l8 + DLight);
    *p = HSLtoRGB(h, s, l, int(AlphaComponent(c)));
  }
  Bitmap32->Changed();
}

void ApplyAlpha(TBitmap32* Bitmap32, int Alpha) {
  // An alpha outside 0..255 leaves the draw mode and master alpha untouched; only the draw
  // settings change, and the pixels are never touched.
  if (!Bitmap32 || Alpha < 0 || Alpha > 255) return;
  Bitmap32->SetDrawMode(dmBlend);
  Bitmap32->SetMasterAlpha(uint8_t(Alpha));
}

void PremultiplyBitmap(TBitmap32* Bitmap32) {
  if (!Bitmap32 || Bitmap32->Empty()) return;
  for (TColor32* p = Bitmap32->Bits(), *e = p + size_t(Bitmap32->Width()) * size_t(Bitmap32->Height()); p != e;
       ++p) {
    const uint32_t c = *p, a = c >> 24;
    // Multiplying by 257 and shifting by 16 stands in for dividing by 255: v = 200, a = 128 gives
    // (200 x 128 x 257) shr 16 = 100.
    auto pm = [a](uint32_t v) { return (v * a * 257) >> 16; };
    *p = (c & 0xFF000000u) | (pm((c >> 16) & 0xFF) << 16) | (pm((c >> 8) & 0xFF) << 8) | pm(c & 0xFF);
  }
  Bitmap32->Changed();
}

void ShakeBitmapGR32(TBitmap32* Bitmap32, TFloat Angle, bool Resize, TColor FillColor, bool TransparentAfter) {
  if (!Bitmap32 || Bitmap32->Empty()) return;
  Randomize();
  // Random(7) gives 0..6, so r is one of 0.3, 0.4 .. 0.9; Randomize reseeds on each call.
  const double r = (Random(7) + 3) / 10.0;
  const int w = Bitmap32->Width(), h = Bitmap32->Height();
  TAffineTransformation t;
  t.SrcRect = FloatRect(0, 0, TFloat(w), TFloat(h));
  // The pivot is moved to the origin before turning; the turn by -Angle looks clockwise because
  // screen y runs down.
  t.Translate(-r * w, -r * h);
  t.Rotate(0, 0, -Angle);
  int tw = w, th = h;
  if (Resize) {
    // The rounded bounds of the turned source set the new size only when Resize is set; otherwise
    // the size stays w x h.
    const TRect b = FloatRectToRect(t.GetTransformedBounds());
    tw = b.Width();
    th = b.Height();
  }
  // Moves the pivot back to the same fraction r of the target size, so the turned picture stays at
  // that relative point when the size changes.
  t.Translate(r * tw, r * th);

  const TColor32 fill = OpaqueColor32(FillColor);
  TBitmap32 target(tw, th);
  target.Clear(fill);
  // Saved so that the previous draw mode comes back after the temporary colour key.
  const TDrawMode mode = Bitmap32->DrawMode();
  // Colour-keyed while it is turned, so its outer colour does not cover
  // the fill.
  if (!TransparentAfter) Bitmap32->SetDrawMode(dmTransparent);
  Transform(target, *Bitmap32, t);

  // The result is copied back into the caller's bitmap rather than swapped, so the object itself
  // stays the same.
  Bitmap32->SetSize(target.Width(), target.Height());
  if (!Bitmap32->Empty())
    std::copy(target.Bits(), target.Bits() + size_t(target.Width()) * size_t(target.Height()), Bitmap32->Bits());
  Bitmap32->SetOuterColor(fill);
  Bitmap32->SetDrawMode(TransparentAfter ? dmTransparent : mode);
  Bitmap32->Changed();
}

void ShakeBitmap(TBitmap32* Bitmap32, TFloat Angle) { ShakeBitmapGR32(Bitmap32, Angle, false, clNone, false); }

std::vector<TFixedPoint> RectToFixedPoint(const TRect& Rect) {
  // Cast to unsigned so that negative coordinates shift without signed overflow: 3 becomes 3 x
  // 65536 = 196608.
  auto fp = [](int x, int y) { return TFixedPoint{TFixed(uint32_t(x) << 16), TFixed(uint32_t(y) << 16)}; };
  return {fp(Rect.Left, Rect.Top), fp(Rect.Right, Rect.Top), fp(Rect.Right, Rect.Bottom),
          fp(Rect.Left, Rect.Bottom)};
}

TFloatRect RectToFloatRect(const TRect& Rect) { return FloatRect(Rect); }

TRect FloatRectToRect(const TFloatRect& FloatRect) {
  // For example, 2.5 rounds to 2 and 3.5 rounds to 4.
  return TRect(int32_t(Round(FloatRect.Left)), int32_t(Round(FloatRect.Top)), int32_t(Round(FloatRect.Right)),
               int32_t(Round(FloatRect.Bottom)));
}

void ClearBmp32(TBitmap32* Bitmap32) {
  if (Bitmap32) Bitmap32->SetSize(0, 0);
}

void FreeArrayBmps(TDynYxSkinImage& Array) {
  for (TYxSkinImage*& b : Array) {
    // Deleting a null slot does nothing, and nulling each slot makes a second call harmless.
    delete b;
    b = nullptr;
  }
}

void FreeArray9BlockBmp(TImgArray9Block& Array) { FreeArray9BlockImg(Array); }

}  // namespace yx
