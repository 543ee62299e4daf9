#pragma once
// Bitmap helpers: stretching, tiling and fill modes, uniform scaling, PNG
// drawing into bitmaps, per-pixel colour operations and the shake effect.
#include <cstdint>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Types.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TPngImage;
class TPicture;

// ==== Stretching, tiling, fill modes ======================================================
// Stretched draws go through the source's resampler and combine with its
// draw mode; everything is clipped to the destination. Nil bitmaps draw
// nothing.

// Nine-slice draw with the middle thirds as the stretchable part: insets
// (w3, h3, 2 w3, 2 h3) with w3 = max(1, SW div 3), h3 = max(1, SH div 3);
// (0, h3, 0, 2 h3) when the widths are equal, and (w3, 0, 2 w3, 0) when the
// heights are equal (this last rule wins).
void StretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Opaque);

// The stretched pixels of one picture at one size, kept between draws by
// StretchBitmapCached. Memory: one picture of the last destination size.
class TYxStretchCache {
 public:
  TYxStretchCache() = default;
  TYxStretchCache(const TYxStretchCache&) = delete;
  TYxStretchCache& operator=(const TYxStretchCache&) = delete;
  // Forgets the kept pixels (the next draw stretches again).
  void Clear();
  // Whether the kept pixels are those of Src at Stamp drawn at DW x DH.
  bool Holds(const TBitmap32* Src, uint64_t Stamp, int DW, int DH, bool Opaque) const;

 private:
  friend void StretchBitmapCached(TBitmap32* Src, TBitmap32* Dst, bool Opaque, uint64_t Stamp,
                                  TYxStretchCache& Cache);
  const TBitmap32* FSrc = nullptr;
  uint64_t FStamp = 0;
  int FSrcW = 0, FSrcH = 0;
  bool FOpaque = false;
  bool FValid = false;
  TBitmap32 FPixels;
};

// StretchBitmap(Src, Dst, Opaque), pixel for pixel, with the stretch kept in
// Cache: while Src is the same object at the same Stamp (the caller moves
// Stamp whenever Src's pixels or draw settings change) and Dst's size and
// Opaque stay, a draw only combines the kept pixels into Dst. Sizes at which
// the nine pieces would overlap, and custom-combined pictures, are drawn
// directly and leave Cache empty.
void StretchBitmapCached(TBitmap32* Src, TBitmap32* Dst, bool Opaque, uint64_t Stamp, TYxStretchCache& Cache);
// Background fill of Dst by Src in the given mode (ftGradient draws
// nothing: the caller paints the gradient).
void DrawImage(TBitmap32* Src, TBitmap32* Dst, TYxPngFillType FillType);
// Src repeated over Dst from the origin.
void TileBitmap(TBitmap32* Src, TBitmap32* Dst);
// Src repeated over Dst, the first tile at (X, Y).
void TileBitmap(TBitmap32* Src, TBitmap32* Dst, int X, int Y);
// One draw of the whole of Src stretched into DstRect.
void TileBitmap(TBitmap32* Src, TBitmap32* Dst, const TRect& DstRect);
// One source strip repeated along a destination strip: downwards when the
// widths agree, across when the heights agree (the last tile is cut, not
// squeezed), nothing otherwise.
void TileBitmap(TBitmap32* Src, TBitmap32* Dst, const TRect& SrcRect, const TRect& DstRect);
// The PNG loaded (blended when it has transparency) and repeated over Dst.
void TileBitmap(TPngImage* Png, TBitmap32* Dst);
// Uniform scaling: Dst is resized to the scaled bounds (truncated) and Src
// transformed into it unblended, with a linear resampler reading
// transparent beyond the edges (the resampler stays on Src).
void ResizeBitmap32(TBitmap32* Src, TBitmap32* Dst, float Scale);
// "Cover" scaling: Src scaled by max(DW / SW, DH / SH) + Extra, centred
// over Dst, the overflow cut off. Nearest picks the quick nearest resampler
// (used while a window is dragged) instead of the linear one; either stays
// on Src. Reserved has no effect.
void AutoStretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Reserved, float Extra, bool Nearest);
// AutoStretchBitmap with Extra 0 and linear resampling.
void AutoStretchBitmapEx(TBitmap32* Src, TBitmap32* Dst);

// ==== PNG drawing =========================================================================
class TJPEGImage;

// Png blended by its alpha onto Bitmap32 at (X, Y) through the bitmap's
// canvas. Nothing for a nil or empty PNG.
void DrawPng(TPngImage* Png, int X, int Y, TBitmap32* Bitmap32);
// Png over Bitmap32 in a fill mode. ftStretch scales the picture uniformly
// by Bitmap32's width / the PNG's width with ResizeBitmap32, which resizes
// Bitmap32 to the scaled picture.
void DrawPng(TPngImage* Png, TBitmap32* Bitmap32, TYxPngFillType FillType);
// Png over the whole of Bitmap32: repeated when the sizes agree, otherwise
// nine-sliced by thirds (no horizontal slicing when the widths agree, no
// vertical when the heights do), blended when Blend.
void Png2Bitmap(TPngImage* Png, TBitmap32* Bitmap32, bool Blend);
// The picture's graphic at (X, Y): a PNG blended by its alpha, any other
// graphic copied as 32-bit pixels.
void DrawPicture(TPicture* Picture, int X, int Y, TBitmap32* Bitmap32);
// Each PNG as a new 32-bit picture with its transparency as alpha (nil for a
// nil PNG). Earlier contents of Bitmaps are freed. With SetDrawMode the
// pictures of the 3 x 3 form blend when they have transparency, else draw
// opaque.
void Pngs2Bmps(const TPngArray& Pngs, TDynYxSkinImage& Bitmaps);
void Pngs2Bmps(const TPngArray9Block& Pngs3x3, TImgArray9Block& Bitmaps3x3, bool SetDrawMode);
// The picture file scaled to cover W x H (AutoStretchBitmap) and written as
// JPEG under OutName = FileName + "<W>x<H>.jpg" (the old extension stays).
// Nothing (OutName unchanged) when the file does not exist; unreadable
// pictures raise the codecs' EInvalidGraphic.
void ResizeJpgImage(const String& FileName, int W, int H, String& OutName);
// The picture as a JPEG (alpha dropped), into an image or a file.
void Bmp32ToJpg(TBitmap32* Bitmap32, TJPEGImage* JpegImage);
void Bmp32ToJpg(TBitmap32* Bitmap32, const String& FileName);

// ==== Colour operations and effects ========================================================

// Integer mean of red, green and blue over all pixels, as a TColor (alpha
// ignored; an empty picture gives black).
TColor GetAverageColor(TBitmap32* Bitmap32);
// Colourises: every pixel with alpha > 0 that is not near-white (red, green
// and blue all above 240) becomes its grey (77 R + 150 G + 29 B) shr 8
// times the mask's channels (shr 8); alpha kept.
void ApplyColorMask32(TBitmap32* Bitmap32, TColor32 Mask);
// The colour resolved (system colours too) and made opaque.
void ApplyColorMask32(TBitmap32* Bitmap32, TColor Color);
// Hue, saturation and lightness shift on the 0..255 scale for every pixel
// with alpha > 0: hue wraps, a negative DSat scales the saturation by
// percent, a positive one adds; DLight adds.
void ApplyHSL(TBitmap32* Bitmap32, int DHue, int DSat, int DLight);
// For 0 <= Alpha <= 255: blending draw mode with that master alpha;
// otherwise nothing.
void ApplyAlpha(TBitmap32* Bitmap32, int Alpha);
// Red, green and blue := (c x alpha x 257) shr 16; nothing for an empty
// picture.
void PremultiplyBitmap(TBitmap32* Bitmap32);
// Turns the picture by Angle degrees (clockwise on screen) about a random
// point (r x width, r x height), r in 0.3 .. 0.9. Resize makes the picture
// the size of the turned bounds. Uncovered pixels get FillColor (opaque;
// clNone counts as white), which also becomes the outer colour. With
// TransparentAfter the picture is left in colour-key draw mode.
void ShakeBitmapGR32(TBitmap32* Bitmap32, TFloat Angle, bool Resize, TColor FillColor, bool TransparentAfter);
void ShakeBitmap(TBitmap32* Bitmap32, TFloat Angle);
// Corners top-left, top-right, bottom-right, bottom-left in 16.16.
std::vector<TFixedPoint> RectToFixedPoint(const TRect& Rect);
TFloatRect RectToFloatRect(const TRect& Rect);
// Each edge rounded (halves to even).
TRect FloatRectToRect(const TFloatRect& FloatRect);
// Size 0 x 0.
void ClearBmp32(TBitmap32* Bitmap32);
// Frees every picture and leaves the slot null.
void FreeArrayBmps(TDynYxSkinImage& Array);
void FreeArray9BlockBmp(TImgArray9Block& Array);

}  // namespace yx
