/*
 * Recolours pictures pixel by pixel in integer arithmetic, and fades a picture's right and bottom
 * edges into its average colour. HSBAdjustPixel scales percentages to 0..255 and combines
 * BrightnessStep with HueSatStep. GdipHSBAdjustment applies it to every pixel of a bitmap,
 * MakeHSBColor to one colour. MakeBmp first averages all pixels, then blends the edge bands toward
 * that average.
 */
#include "yxskin/foundation/uBitmapHelper.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Graphics.h"

namespace yx {

namespace {

inline int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

void BrightnessStep(int& R, int& G, int& B, int Bright) {
  auto step = [Bright](int c) {
    // A positive Bright moves each channel toward 255 by Bright/255 of the gap, a negative one
    // toward 0: c=100 gives 131 for 51 and 80 for -51.
    return ClampByte(Bright > 0 ? c + Bright * (255 - c) / 255 : c + Bright * c / 255);
  };
  R = step(R);
  G = step(G);
  B = step(B);
}

// Hue rotation and saturation change in integer arithmetic on 0..255
// channels; Hue in degrees, Sat in -255..255.
void HueSatStep(int& R, int& G, int& B, int Hue, int Sat) {
  const int mx = std::max({R, G, B}), mn = std::min({R, G, B});
  if (mx == mn) return;  // grey: no hue to turn, nothing to saturate
  const int L = (mx + mn) / 2;
  // S is the HSL saturation on 0..255 and is at least 1 here, since mx>mn: R=200, G=100, B=50
  // gives L=125 and S=153.
  const int S = mx + mn > 255 ? (mx - mn) * 255 / (510 - mx - mn) : (mx - mn) * 255 / (mx + mn);
  if (Hue != 0) {
    int h;
    if (R == mx)
      h = (G - B) * 60 / (mx - mn);
    else if (G == mx)
      h = (B - R) * 60 / (mx - mn) + 120;
    else
      h = (R - G) * 60 / (mx - mn) + 240;
    // Whole turns wrap; 360 is 0, so every hue falls into one of six sectors.
    h = ((h + Hue) % 360 + 360) % 360;
    // k is the 60-degree sector (0..5; the switch's default takes 5). f is reversed in odd
    // sectors, so the middle channel rises toward max in even sectors and falls in odd ones.
    const int k = h / 60;
    int f = h % 60;
    if (k & 1) f = 60 - f;
    // f is scaled to 0..255 with rounding (30 gives 128); the next line pulls it toward 128 as S
    // drops, reaching exactly 128 at S=0.
    int e = (f * 255 + 30) / 60;
    e = e - (255 - S) * (e - 128) / 255;
    const int t = L - 128;
    int mid;
    if (t > 0)
      mid = (t * (255 - e) + 64) / 128 + e;
    else if (t < 0)
      mid = e * t / 128 + e;
    else
      mid = e;
    mid = ClampByte(mid);
    // The ordered channels (max, mid, min) laid out by sector.
    int mxv = mx, mnv = mn;
    switch (k) {
      case 0: R = mxv; G = mid; B = mnv; break;
      case 1: R = mid; G = mxv; B = mnv; break;
      case 2: R = mnv; G = mxv; B = mid; break;
      case 3: R = mnv; G = mid; B = mxv; break;
      case 4: R = mid; G = mnv; B = mxv; break;
      default: R = mxv; G = mnv; B = mid; break;
    }
  }
  if (Sat != 0) {
    // A negative s moves each channel toward L by s/255 of its distance, so -255 turns the colour
    // grey. A positive s becomes the gain 65025/d-255, where d is at least 1. For S=153 and s=51,
    // d=204 and the gain is 63, taking R=200 to 218 around L=125.
    int s = Sat;
    if (s > 0) {
      int d = S;
      if (s + S < 255) d = 255 - s;
      s = 65025 / d - 255;
    }
    R = ClampByte(R + s * (R - L) / 255);
    G = ClampByte(G + s * (G - L) / 255);
    B = ClampByte(B + s * (B - L) / 255);
  }
}

}  // namespace

void HSBAdjustPixel(uint8_t& R, uint8_t& G, uint8_t& B, int Hue, int Saturation, int Brightness) {
  // Percentages become the steps' 0..255 scale: 20 gives 51.
  const int s = Saturation * 255 / 100, b = Brightness * 255 / 100;
  int r = R, g = G, bl = B;
  // With a saturation boost the brightness changes first, otherwise last.
  if (s > 0 && b != 0) BrightnessStep(r, g, bl, b);
  HueSatStep(r, g, bl, Hue, s);
  if (s <= 0 && b != 0) BrightnessStep(r, g, bl, b);
  R = uint8_t(r);
  G = uint8_t(g);
  B = uint8_t(bl);
}

void GdipHSBAdjustment(TBitmap*& Bitmap, int Hue, int Saturation, int Brightness) {
  // Returning before the format change leaves the bitmap's pixel format untouched when all three
  // values are 0.
  if (!Bitmap || (Hue == 0 && Saturation == 0 && Brightness == 0)) return;
  Bitmap->SetPixelFormat(pf32bit);
  if (Bitmap->Empty()) return;
  TBitmap32& px = Bitmap->Bitmap32();
  for (TColor32* p = px.Bits(), *e = p + size_t(px.Width()) * size_t(px.Height()); p != e; ++p) {
    uint8_t r = RedComponent(*p), g = GreenComponent(*p), b = BlueComponent(*p);
    HSBAdjustPixel(r, g, b, Hue, Saturation, Brightness);
    *p = Color32(r, g, b, AlphaComponent(*p));
  }
  Bitmap->Changed();
}

void MakeHSBColor(TColor Color, int Hue, int Saturation, int Brightness, TColor& Result) {
  const TColor c = ColorToRGB(Color);
  uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  HSBAdjustPixel(r, g, b, Hue, Saturation, Brightness);
  Result = RGB(r, g, b);
}

void MakeBmp(TBitmap* Bitmap, TColor& AverageColor, TSmoothSides Sides) {
  (void)Sides;
  if (!Bitmap) return;
  Bitmap->SetPixelFormat(pf24bit);
  TBitmap32& px = Bitmap->Bitmap32();
  const int W = px.Width(), H = px.Height();
  int64_t sr = 0, sg = 0, sb = 0;
  // For an empty picture n is 1, so the division cannot fail; the average is then black, and the
  // function returns before fading.
  const int64_t n = W > 0 && H > 0 ? int64_t(W) * H : 1;
  if (W > 0 && H > 0)
    for (const TColor32* p = px.Bits(), *e = p + n; p != e; ++p) {
      sr += RedComponent(*p);
      sg += GreenComponent(*p);
      sb += BlueComponent(*p);
    }
  const int ar = int(sr / n), ag = int(sg / n), ab = int(sb / n);
  AverageColor = RGB(uint8_t(ar), uint8_t(ag), uint8_t(ab));
  if (W <= 0 || H <= 0) return;

  constexpr int F = MakeBmpFadeWidth;
  const int x0 = W - F, y0 = H - F;
  // Opacity with which the picture's own pixel shows over the average
  // colour: full in the untouched part, falling to 0 across the bands and
  // with the distance from the corner band's inner corner.
  auto opacity = [](long double d) { return 255 - int(std::nearbyintl(d * 2.55L)); };
  // Rounded mix of pixel s with average d at opacity a: s=200, d=100, a=153 gives 160.
  auto blend = [](int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; };
  for (int y = 0; y < H; ++y) {
    TColor32* row = px.ScanLine(y);
    for (int x = 0; x < W; ++x) {
      if (x < x0 && y < y0) {
        row[x] |= 0xFF000000u;
        continue;
      }
      int a;
      if (x >= x0 && y >= y0) {
        const int i = x - x0, j = y - y0;
        // The corner distance is capped at 99, so opacity falls no lower than 3. For example,
        // i=j=60 gives a distance of about 84.85 and an opacity of 39.
        a = opacity(std::min<long double>(std::sqrt(static_cast<long double>(i * i + j * j)), 99.0L));
      } else if (x >= x0) {
        a = opacity(x - x0);
      } else {
        a = opacity(y - y0);
      }
      const TColor32 c = row[x];
      row[x] = Color32(uint8_t(blend(RedComponent(c), ar, a)), uint8_t(blend(GreenComponent(c), ag, a)),
                       uint8_t(blend(BlueComponent(c), ab, a)));
    }
  }
  Bitmap->Changed();
}

}  // namespace yx
