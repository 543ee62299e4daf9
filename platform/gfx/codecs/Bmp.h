#pragma once
// Windows bitmap files.
//
// Reading: uncompressed 1, 4, 8 (palette), 16, 24 and 32-bit pictures, with
// or without colour masks (BI_BITFIELDS / BI_ALPHABITFIELDS), any of the
// usual info headers (core, 40-byte info, V2 to V5), stored bottom-up
// (positive height) or top-down (negative height). Palette and 24-bit
// pixels are opaque. 32-bit pixels (and 16-bit ones with an alpha mask)
// take their alpha from the file, except that a picture whose alpha bytes
// are all 0 is opaque: the usual meaning of a 32-bit bitmap written
// without alpha. Run-length compressed files raise EInvalidGraphic, as do
// damaged or truncated ones; a failed load leaves the bitmap unchanged.
// A 0 x 0 file loads as an empty bitmap.
//
// Writing: 32-bit bottom-up BI_RGB with a BITMAPINFOHEADER; the fourth byte
// of each pixel is the alpha. An empty bitmap gives a header-only file.
#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx {

void LoadBmpFromStream(TBitmap32& Bitmap, TStream& Stream);
void LoadBmpFromFile(TBitmap32& Bitmap, const String& FileName);
void SaveBmpToStream(const TBitmap32& Bitmap, TStream& Stream);
void SaveBmpToFile(const TBitmap32& Bitmap, const String& FileName);

}  // namespace yx
