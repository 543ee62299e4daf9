#pragma once
// GIF reading: the first frame of the file, as ARGB. Pixels of the frame's
// transparent colour index, and the parts of the logical screen the first
// frame does not cover, are fully transparent (alpha 0); every other pixel
// is opaque. Damaged or truncated files either load as far as their data
// goes or raise EInvalidGraphic; a failed load leaves the bitmap unchanged.
#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx {

void LoadGifFromStream(TBitmap32& Bitmap, TStream& Stream);
void LoadGifFromFile(TBitmap32& Bitmap, const String& FileName);

}  // namespace yx
