#pragma once
// Pixel combining. All colours are non-premultiplied $AARRGGBB.
//
// Blend (cmBlend): the foreground is laid over the background with the
// foreground's alpha; the background's alpha only takes part in the result
// alpha: C = F*a + B*(1-a), A = a + Ba*(1-a).
// Merge (cmMerge): full non-premultiplied "over" that respects a transparent
// background: A = a + Ba*(1-a), C = (F*a + B*Ba*(1-a)) / A.
// Every channel is correctly rounded (exact result +-0.5 before rounding).
// "Ex" variants first scale the foreground alpha by a master alpha M (0..255).
#include <cstdint>

#include "platform/gfx/Color32.h"

namespace yx {

enum class TCombineMode : uint8_t { cmBlend, cmMerge };
using enum TCombineMode;

// x / 255 correctly rounded for 0 <= x <= 255*255.
constexpr uint32_t Div255(uint32_t x) { x += 128; return (x + (x >> 8)) >> 8; }

constexpr TColor32 BlendReg(TColor32 F, TColor32 B) {
  uint32_t a = F >> 24;
  if (a == 0) return B;
  if (a == 255) return F;
  uint32_t na = 255 - a;
  uint32_t r = Div255(((F >> 16) & 0xFF) * a + ((B >> 16) & 0xFF) * na);
  uint32_t g = Div255(((F >> 8) & 0xFF) * a + ((B >> 8) & 0xFF) * na);
  uint32_t b = Div255((F & 0xFF) * a + (B & 0xFF) * na);
  uint32_t A = Div255(255 * a + (B >> 24) * na);
  return (A << 24) | (r << 16) | (g << 8) | b;
}
constexpr TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M) {
  return BlendReg((F & 0x00FFFFFFu) | (Div255((F >> 24) * M) << 24), B);
}
TColor32 MergeReg(TColor32 F, TColor32 B);
inline TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M) {
  return MergeReg((F & 0x00FFFFFFu) | (Div255((F >> 24) * M) << 24), B);
}
inline TColor32 CombineReg(TColor32 F, TColor32 B, TCombineMode mode) {
  return mode == cmMerge ? MergeReg(F, B) : BlendReg(F, B);
}
// Mixes X and Y: W*X + (255-W)*Y on all four channels (alpha included).
TColor32 CombineColors(TColor32 X, TColor32 Y, uint32_t W);

// Span operations, the hot paths. Src and Dst may not overlap.
// They dispatch to a SIMD version where the CPU has one; the *_Scalar
// versions are the reference the tests compare against.
void BlendLine(const TColor32* Src, TColor32* Dst, int Count);
void BlendLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M);
void MergeLine(const TColor32* Src, TColor32* Dst, int Count);
void MergeLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M);
// Blends one colour onto Count pixels, scaled by the 0..255 coverage values
// (nullptr = full coverage everywhere).
void BlendColorSpan(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count,
                    TCombineMode Mode = cmBlend);
// Fills with Color blended at constant alpha (the colour's own alpha).
void BlendLineColor(TColor32 Color, TColor32* Dst, int Count, TCombineMode Mode = cmBlend);

// The 4-pixel vector version regardless of the CPU (for tests), and whether
// the 8-pixel AVX2 version is the one in use.
void BlendLine_SSE2Only(const TColor32* Src, TColor32* Dst, int Count);
void BlendLineEx_SSE2Only(const TColor32* Src, TColor32* Dst, int Count, uint32_t M);
void BlendColorSpan_SSE2Only(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count,
                             TCombineMode Mode = cmBlend);
bool BlendUsesAVX2();

void BlendLine_Scalar(const TColor32* Src, TColor32* Dst, int Count);
void BlendLineEx_Scalar(const TColor32* Src, TColor32* Dst, int Count, uint32_t M);
void BlendColorSpan_Scalar(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count,
                           TCombineMode Mode);

}  // namespace yx
