#pragma once
// JPEG reading and writing through libjpeg.
//
// Reading accepts greyscale, YCbCr/RGB and CMYK/YCCK files (CMYK is turned
// into RGB; files with the Adobe marker store inverted CMYK, as Adobe
// applications write it). Every loaded pixel is opaque (alpha 255).
// Recoverable damage inside the compressed data (libjpeg warnings such as a
// corrupt segment) keeps the partly decoded picture; an invalid header or a
// file ending before all rows are decoded raises EInvalidGraphic. A failed
// load leaves the bitmap unchanged.
//
// Writing drops the alpha channel: colours are written as they are, not
// composited over anything.
#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx {

void LoadJpegFromStream(TBitmap32& Bitmap, TStream& Stream);
void LoadJpegFromFile(TBitmap32& Bitmap, const String& FileName);
// Quality is clamped to 1..100. An empty bitmap raises EInvalidGraphic.
void SaveJpegToStream(const TBitmap32& Bitmap, TStream& Stream, int Quality = 90);
void SaveJpegToFile(const TBitmap32& Bitmap, const String& FileName, int Quality = 90);

}  // namespace yx
