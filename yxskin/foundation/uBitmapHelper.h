#pragma once
// Whole-picture helpers on platform bitmaps: the integer hue/saturation/
// brightness adjustment used to recolour skins, and the fade of a background
// picture into its average colour.
#include <cstdint>

#include "platform/gfx/Color32.h"
#include "platform/rtl/Object.h"

namespace yx {

class TBitmap;

// Scoped: the shift state has values named ssLeft and ssRight.
enum class TSmoothSide : uint8_t { ssLeft, ssTop, ssRight, ssBottom };
using TSmoothSides = TSet<TSmoothSide>;

// How far MakeBmp fades, in pixels.
constexpr int MakeBmpFadeWidth = 100;

// Hue rotation in degrees, saturation and brightness in percent (-100..100)
// on every pixel; the picture becomes 32-bit. Nothing at all when the three
// are 0.
void GdipHSBAdjustment(TBitmap*& Bitmap, int Hue, int Saturation, int Brightness);
// The same adjustment on one colour (system colours resolved first).
void MakeHSBColor(TColor Color, int Hue, int Saturation, int Brightness, TColor& Result);
// The same on one pixel's channels (what both of the above apply).
void HSBAdjustPixel(uint8_t& R, uint8_t& G, uint8_t& B, int Hue, int Saturation, int Brightness);

// Fades the right and bottom MakeBmpFadeWidth pixels of the picture into its
// average colour (returned in AverageColor); the picture becomes 24-bit.
// Sides is not consulted: the right and bottom bands always fade.
void MakeBmp(TBitmap* Bitmap, TColor& AverageColor, TSmoothSides Sides);

}  // namespace yx
