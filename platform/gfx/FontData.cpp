#include "platform/gfx/FontData.h"

#include <cstdint>

namespace yx {

// a * b / c rounded half away from zero, as the platform's MulDiv.
static int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  int64_t n = a * b;
  int64_t q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
  return int32_t(q);
}

int32_t TFontData::Size() const { return -MulDivRound(Height, 72, DefaultPixelsPerInch); }

void TFontData::SetSize(int32_t Points) { Height = -MulDivRound(Points, DefaultPixelsPerInch, 72); }

}  // namespace yx
