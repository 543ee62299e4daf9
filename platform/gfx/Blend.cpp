/*
 * Scalar pixel combining: an exact non-premultiplied merge of one pixel pair, a four-channel
 * weighted mix, and loops that apply the header's blend and merge routines one pixel at a time.
 * BlendColorSpan_Scalar scales the colour's alpha by each coverage byte before combining, and
 * BlendLineColor passes no coverage so every pixel counts as fully covered.
 */
#include "platform/gfx/Blend.h"

namespace yx {

TColor32 MergeReg(TColor32 F, TColor32 B) {
  uint32_t fa = F >> 24;
  uint32_t ba = B >> 24;
  // An opaque foreground or a fully transparent background leaves F unchanged.
  if (fa == 255 || ba == 0) return F;
  if (fa == 0) return B;
  if (ba == 255) return BlendReg(F, B);
  // Exact non-premultiplied "over": weights Fa*255 and Ba*(255-Fa) over their sum.
  uint32_t wf = fa * 255, wb = ba * (255 - fa);
  // Here fa is 1..254, so den is positive and at most 255*255, within Div255's range; for example
  // fa = ba = 128 gives den = 48896 and alpha 192.
  uint32_t den = wf + wb;
  uint32_t half = den / 2;
  uint32_t r = (((F >> 16) & 0xFF) * wf + ((B >> 16) & 0xFF) * wb + half) / den;
  uint32_t g = (((F >> 8) & 0xFF) * wf + ((B >> 8) & 0xFF) * wb + half) / den;
  uint32_t b = ((F & 0xFF) * wf + (B & 0xFF) * wb + half) / den;
  uint32_t a = Div255(den);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

TColor32 CombineColors(TColor32 X, TColor32 Y, uint32_t W) {
  if (W >= 255) return X;
  if (W == 0) return Y;
  uint32_t nw = 255 - W, out = 0;
  // Shifts 0, 8, 16 and 24 cover blue, green, red and alpha.
  for (int s = 0; s < 32; s += 8)
    out |= Div255(((X >> s) & 0xFF) * W + ((Y >> s) & 0xFF) * nw) << s;
  return out;
}

void BlendLine_Scalar(const TColor32* Src, TColor32* Dst, int Count) {
  for (int i = 0; i < Count; ++i) Dst[i] = BlendReg(Src[i], Dst[i]);
}

void BlendLineEx_Scalar(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  for (int i = 0; i < Count; ++i) Dst[i] = BlendRegEx(Src[i], Dst[i], M);
}

void MergeLine(const TColor32* Src, TColor32* Dst, int Count) {
  for (int i = 0; i < Count; ++i) Dst[i] = MergeReg(Src[i], Dst[i]);
}

void MergeLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  for (int i = 0; i < Count; ++i) Dst[i] = MergeRegEx(Src[i], Dst[i], M);
}

void BlendColorSpan_Scalar(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count,
                           TCombineMode Mode) {
  uint32_t a = Color >> 24;
  if (Mode == cmMerge) {
    for (int i = 0; i < Count; ++i) {
      uint32_t m = Coverage ? Coverage[i] : 255;
      if (m) Dst[i] = MergeRegEx(Color, Dst[i], m);
    }
    return;
  }
  for (int i = 0; i < Count; ++i) {
    uint32_t m = Coverage ? Coverage[i] : 255;
    // A zero coverage byte leaves the pixel untouched; otherwise the alpha becomes a*m/255,
    // rounded.
    if (m) Dst[i] = BlendReg((Color & 0x00FFFFFFu) | (Div255(a * m) << 24), Dst[i]);
  }
}

void BlendLineColor(TColor32 Color, TColor32* Dst, int Count, TCombineMode Mode) {
  BlendColorSpan(Color, nullptr, Dst, Count, Mode);
}

}  // namespace yx
