#pragma once
// PNG files to and from 32-bit pictures.
//
// Loading keeps the file's colours as stored and turns its transparency into
// the pixels' alpha: a colour key makes the pixels of that colour
// transparent, an alpha channel gives every pixel its own alpha, and a
// palette's transparency gives each pixel the alpha of its palette entry
// (optimisers write such palettes; dropping them would lose the picture's
// shape). A file that cannot be read or decoded raises the codecs' error
// (EFOpenError, EInvalidGraphic) and leaves the picture and the flag as they
// were.
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Streams.h"

namespace yx {

// AlphaChannelUsed tells whether the PNG has any transparency. The picture's
// draw settings are left alone.
void LoadPNGintoBitmap32(TBitmap32* Bitmap32, TStream& Stream, bool& AlphaChannelUsed);
void LoadPNGintoBitmap32(TBitmap32* Bitmap32, const String& FileName, bool& AlphaChannelUsed);
// As above; the picture's draw mode becomes dmBlend when the PNG has
// transparency and dmOpaque when it has none.
void LoadPNGintoBitmap32(TBitmap32* Bitmap32, TStream& Stream);
void LoadPNGintoBitmap32(TBitmap32* Bitmap32, const String& FileName);

// The same conversion for a PNG already in memory (nothing for nil
// arguments; an empty PNG empties the picture). Returns AlphaChannelUsed.
bool PngImageToBitmap32(const TPngImage& Png, TBitmap32* Bitmap32);

// Writes the picture as PNG: an RGB PNG without Transparent, with it an RGBA
// one carrying each pixel's alpha (a palette PNG would take BgColor32 as its
// transparent colour). False on any failure (nil or empty picture, a file
// that cannot be written), never raises.
bool SaveBitmap32ToPNG(TBitmap32* Bitmap32, bool Transparent, TColor32 BgColor32, const String& FileName,
                       int CompressionLevel = 9, TInterlaceMethod InterlaceMethod = imNone);
// Builds the PNG into Png (created when nil) with transparency, compression
// level 9, no interlacing, background black.
bool SaveBitmap32ToPNG(TBitmap32* Bitmap32, TPngImage*& Png);

}  // namespace yx
