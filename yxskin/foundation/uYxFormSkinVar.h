#pragma once
// The hue/saturation/brightness adjustment of the current skin.
#include <cstdint>

namespace yx {

struct THSBRec {
  int32_t H = 0;
  int32_t S = 0;
  int32_t B = 0;
};

extern THSBRec gHSB;

}  // namespace yx
