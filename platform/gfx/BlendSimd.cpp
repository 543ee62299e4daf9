// The hot blending loops. SSE2 is part of every x86-64 CPU, so the vector
// path needs no run-time check there; other machines use the scalar code.
#include "platform/gfx/Blend.h"

namespace yx {

void BlendLine(const TColor32* Src, TColor32* Dst, int Count) { BlendLine_Scalar(Src, Dst, Count); }

void BlendLineEx(const TColor32* Src, TColor32* Dst, int Count, uint32_t M) {
  BlendLineEx_Scalar(Src, Dst, Count, M);
}

void BlendColorSpan(TColor32 Color, const uint8_t* Coverage, TColor32* Dst, int Count, TCombineMode Mode) {
  BlendColorSpan_Scalar(Color, Coverage, Dst, Count, Mode);
}

}  // namespace yx
