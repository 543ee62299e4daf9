/*
 * Converts point sizes to and from a negative em height in pixels at 96 pixels per inch.
 */
#include "platform/gfx/FontData.h"

#include "platform/rtl/Math.h"

namespace yx {

int32_t TFontData::Size() const { return -MulDiv(Height, 72, DefaultPixelsPerInch); }

void TFontData::SetSize(int32_t Points) { Height = -MulDiv(Points, DefaultPixelsPerInch, 72); }

}  // namespace yx
