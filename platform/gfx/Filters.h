#pragma once
// Whole-picture filters: blurs and per-pixel colour operations. They work in
// place on non-premultiplied ARGB pictures, never throw, and leave an empty
// picture alone. Each one ends with the picture's Changed().
#include <cstdint>

#include "platform/gfx/Bitmap32.h"

namespace yx {

// --- blurs
//
// All blurs average premultiplied colour, so a transparent neighbour thins
// a pixel's alpha without pulling its colour towards the transparent
// pixels' (usually black) colour, and convert back to straight colour at
// the end, correctly rounded from the blurred sums. Where the blurred alpha
// is 0 a pixel keeps its own colour with alpha 0 (so a uniform picture,
// transparent or not, stays exactly the same). Pixels beyond the edges
// repeat the edge pixel. Their cost per pixel does not depend on the radius
// (running sums) and they need no second picture: only a few rows per pass
// are held. Box radii are limited to MaxBoxRadius.

constexpr int MaxBoxRadius = 16383;

// Passes times a box of 2*Radius+1 pixels across, then 2*Radius+1 down.
// Nothing for Radius <= 0 or Passes <= 0.
void BoxBlur(TBitmap32& Bmp, int Radius, int Passes = 1);

// A Gaussian blur with standard deviation Radius / 2 (so the visible spread
// is about Radius pixels), approximated by three box passes whose widths
// (two neighbouring odd widths) give the variance closest to (Radius / 2)^2.
// Radius up to about 1.15 (all boxes one pixel wide), negative radii and
// NaN leave the picture unchanged.
void GaussianBlur(TBitmap32& Bmp, float Radius);
// The three box radii GaussianBlur uses for Radius (each >= 0; 0 is a pass
// that changes nothing and is skipped).
void GaussianBoxRadii(float Radius, int Radii[3]);

// The cheaper blur behind soft shadows: two box passes of radius
// FastBlurRadius(Radius), the whole radius whose variance comes closest to
// (Radius / 2)^2, so it spreads like GaussianBlur with a slightly more
// tent-shaped profile. At least 1 for Radius >= 0.5, else 0 (no change).
void FastBlur(TBitmap32& Bmp, float Radius);
int FastBlurRadius(float Radius);

// The general form behind the blurs above: one box pass per entry of Radii
// (entries <= 0 are skipped). All passes across come first, then all passes
// down; every pass rounds to the working precision, so this order is part
// of the result. The _Scalar version is the plain code the vector path
// (SSE2 on x86-64) is checked against; both give identical pixels.
void BoxBlurPasses(TBitmap32& Bmp, const int* Radii, int Count);
void BoxBlurPasses_Scalar(TBitmap32& Bmp, const int* Radii, int Count);

// --- colour operations

// Dst becomes Src in grey: red, green and blue := Intensity() of the pixel;
// alpha kept, or 255 when PreserveAlpha is false. Dst may be Src; otherwise
// Dst takes Src's size (its draw settings are kept).
void ColorToGrayscale(TBitmap32& Dst, const TBitmap32& Src, bool PreserveAlpha = true);

// Dst becomes Src with red, green and blue inverted (255 - c), alpha kept.
// Dst may be Src.
void Invert(TBitmap32& Dst, const TBitmap32& Src);
inline void InvertRGB(TBitmap32& Dst, const TBitmap32& Src) { Invert(Dst, Src); }

// Every pixel's alpha := alpha * Alpha / 255 (correctly rounded).
void ScaleAlpha(TBitmap32& Bmp, uint8_t Alpha);

// Every pixel's alpha := Alpha; colours unchanged.
void SetAlphaChannel(TBitmap32& Bmp, uint8_t Alpha);
inline void FillAlpha(TBitmap32& Bmp, uint8_t Alpha) { SetAlphaChannel(Bmp, Alpha); }

// A 5x5 colour matrix on row vectors in the order R, G, B, A, 1 with values
// on 0..1: out = [r g b a 1] * M, i.e. out[j] = sum_i in[i] * M[i][j] +
// M[4][j]. Results are clamped to 0..1 and rounded to bytes; the fifth
// column is ignored. Works on straight (non-premultiplied) colour, so the
// identity matrix leaves every pixel exactly as it was.
using TColorMatrix = float[5][5];
void ApplyColorMatrix(TBitmap32& Bmp, const float M[5][5]);
// Matrices for the usual picture effects.
void ColorMatrixIdentity(float M[5][5]);
// Mixes each pixel with its Intensity() grey: Amount 0 keeps the picture,
// 1 makes it grey (the weights of Intensity on 0..1).
void ColorMatrixGrayscale(float M[5][5], float Amount = 1.0f);
// Scales red, green, blue and alpha.
void ColorMatrixScale(float M[5][5], float R, float G, float B, float A = 1.0f);

// Hue, saturation and lightness shift on the 0..255 scale of RGBtoHSL:
// hue := (hue + DeltaHue) mod 256, saturation := clamp(S + DeltaSat),
// lightness := clamp(L + DeltaLight) (clamp to 0..255), then back with the
// pixel's alpha. Fully transparent pixels are left alone; all deltas 0 is a
// no-op.
void AdjustHSL(TBitmap32& Bmp, int DeltaHue, int DeltaSat, int DeltaLight);

}  // namespace yx
