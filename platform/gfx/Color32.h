#pragma once
// Colours in the two layouts the library uses: TColor32 is $AARRGGBB (not
// premultiplied, stored in memory as B,G,R,A), TColor is $00BBGGRR with
// negative values naming system colours that ColorToRGB resolves.
#include <cstdint>

namespace yx {

using TColor32 = uint32_t;
using PColor32 = TColor32*;
using TColor = int32_t;

union TColor32Entry {
  TColor32 ARGB;
  struct { uint8_t B, G, R, A; };
  uint8_t Planes[4];
};
static_assert(sizeof(TColor32Entry) == 4);

constexpr TColor32 Color32(uint8_t R, uint8_t G, uint8_t B, uint8_t A = 0xFF) {
  return (TColor32(A) << 24) | (TColor32(R) << 16) | (TColor32(G) << 8) | B;
}
constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFFu) | (TColor32(a) << 24); }
constexpr TColor32 Gray32(uint8_t i, uint8_t a = 0xFF) { return Color32(i, i, i, a); }
// Luminance with the weights 61/174/21 of 256 (R, G, B); fixed so results
// are the same bit for bit everywhere.
constexpr int Intensity(TColor32 c) {
  return (RedComponent(c) * 61 + GreenComponent(c) * 174 + BlueComponent(c) * 21) >> 8;
}
constexpr TColor32 Invert(TColor32 c) { return c ^ 0x00FFFFFFu; }

// Commonly used TColor32 constants.
constexpr TColor32 clBlack32 = 0xFF000000, clWhite32 = 0xFFFFFFFF, clRed32 = 0xFFFF0000,
                   clLime32 = 0xFF00FF00, clBlue32 = 0xFF0000FF, clGray32 = 0xFF7F7F7F,
                   clFuchsia32 = 0xFFFF00FF, clYellow32 = 0xFFFFFF00, clTransparent32 = 0x00000000;

// TColor constants ($00BBGGRR); system colours are $80000000 | index.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor SysColorConst(int index) { return TColor(0x80000000u | unsigned(index)); }
constexpr TColor clScrollBar = SysColorConst(0), clBackground = SysColorConst(1),
                 clActiveCaption = SysColorConst(2), clInactiveCaption = SysColorConst(3),
                 clMenu = SysColorConst(4), clWindow = SysColorConst(5), clWindowFrame = SysColorConst(6),
                 clMenuText = SysColorConst(7), clWindowText = SysColorConst(8),
                 clCaptionText = SysColorConst(9), clActiveBorder = SysColorConst(10),
                 clInactiveBorder = SysColorConst(11), clAppWorkSpace = SysColorConst(12),
                 clHighlight = SysColorConst(13), clHighlightText = SysColorConst(14),
                 clBtnFace = SysColorConst(15), clBtnShadow = SysColorConst(16),
                 clGrayText = SysColorConst(17), clBtnText = SysColorConst(18),
                 clInactiveCaptionText = SysColorConst(19), clBtnHighlight = SysColorConst(20),
                 cl3DDkShadow = SysColorConst(21), cl3DLight = SysColorConst(22),
                 clInfoText = SysColorConst(23), clInfoBk = SysColorConst(24),
                 clHotLight = SysColorConst(26), clGradientActiveCaption = SysColorConst(27),
                 clGradientInactiveCaption = SysColorConst(28), clMenuHighlight = SysColorConst(29),
                 clMenuBar = SysColorConst(30);

// The fixed $00BBGGRR value of system colour `index` (0..30); 0 when unknown.
TColor GetSysColor(int index);
// Resolves system colours; clNone and clDefault resolve to black like the
// platform does for an unresolvable colour, other values pass through.
TColor ColorToRGB(TColor c);
// TColor -> opaque TColor32 (system colours resolved).
TColor32 Color32(TColor c);
// TColor32 -> TColor (alpha dropped).
TColor WinColor(TColor32 c);
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }

// Hue, saturation, lightness on a 0..255 scale (hue 0..255 covers the full
// circle). Round trips are exact for greys and within 6 per channel otherwise
// (a byte of hue spans up to six channel steps at full saturation).
void RGBtoHSL(TColor32 c, uint8_t& H, uint8_t& S, uint8_t& L);
TColor32 HSLtoRGB(int H, int S, int L, int A = 0xFF);
// Floating-point variants on 0..1.
void RGBtoHSL(TColor32 c, float& H, float& S, float& L);
TColor32 HSLtoRGB(float H, float S, float L, uint8_t A = 0xFF);

}  // namespace yx
