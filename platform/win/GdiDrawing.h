#pragma once
// Internal helpers shared by the drawing sources of the device contexts
// (not part of the interface).
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/win/Gdi.h"

namespace yx::gdi {

inline int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, -RGN_COORD_LIMIT, RGN_COORD_LIMIT)); }

// A live DC with its surface (may be null), effective clip (surface
// coordinates) and logical -> surface offset.
struct TTarget {
  TDC* DC = nullptr;
  TBitmap32* S = nullptr;
  const TRegion* Clip = nullptr;
  TPoint O;
};

TDC* LiveDC(HDC DC);
bool GetTarget(HDC DC, TTarget& T);
TRect ToSurface(const TTarget& T, int L, int Tp, int R, int B);
TPoint ToSurface(const TTarget& T, TPoint P);
// COLORREF (system colours resolved) -> opaque TColor32.
TColor32 Opaque(COLORREF C);
// A brush handle or (HBRUSH)(COLOR_xxx + 1): false for anything else;
// Color is empty for the hollow brush; Hatch (when asked) gets the HS_ style
// of a hatched brush, else -1.
bool ResolveBrush(HBRUSH B, std::optional<TColor32>& Color, int* Hatch = nullptr);
// ROP2 mix of pen/brush colour P into D, and ternary raster operation of
// pattern P, source S, destination D; both write alpha 255 except SRCCOPY
// (source alpha) and no-ops (D unchanged).
TColor32 Mix(int Rop2, TColor32 P, TColor32 D);
TColor32 Rop3(uint8_t Code, TColor32 P, TColor32 S, TColor32 D);
bool RopUsesSource(uint8_t Code);
bool RopUsesPattern(uint8_t Code);
// Removes from R the pixels within DX columns / DY rows of its border.
void ErodeRegion(TRegion& R, int DX, int DY);
void ApplyToRegion(const TTarget& T, const TRegion& Area, const std::function<TColor32(TColor32)>& Fn);
void FillRegionColor(const TTarget& T, const TRegion& Area, TColor32 C);
void PaintRegion(const TTarget& T, const TRegion& Area, TColor32 C, int Rop2);
// Whether hatch style Hatch draws its line at pattern position (X, Y); the
// pattern repeats every 8 pixels.
bool HatchBit(int Hatch, int X, int Y);
// Surface position of the hatch pattern's (0, 0) for T's DC.
TPoint HatchOrigin(const TTarget& T);
// PaintRegion with a brush: solid (Hatch -1) or hatched, whose gaps take the
// DC's background colour in OPAQUE mode and are left alone in TRANSPARENT.
void PaintBrushRegion(const TTarget& T, const TRegion& Area, TColor32 C, int Hatch, int Rop2);

}  // namespace yx::gdi
