#pragma once
// Loading a picture of any supported format (PNG, JPEG, BMP, GIF), told
// apart by the first bytes of the data, and saving one in the format its
// file name's extension names.
#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx {

enum class TImageFormat : uint8_t { ifUnknown, ifPng, ifJpeg, ifBmp, ifGif };
using enum TImageFormat;

// The format whose signature starts the Count bytes at Data.
TImageFormat DetectImageFormat(const void* Data, size_t Count);
// The format of the data at the stream's position; the position is kept.
TImageFormat DetectImageFormat(TStream& Stream);
// By extension, case-insensitive: .png, .jpg/.jpeg/.jpe/.jfif, .bmp/.dib, .gif.
TImageFormat ImageFormatFromFileName(const String& FileName);

// Raise EInvalidGraphic ("Unknown picture file format") when the data is
// none of the supported formats, or the codec's error when it is damaged.
void LoadBitmap32FromStream(TBitmap32& Bitmap, TStream& Stream);
void LoadBitmap32FromFile(TBitmap32& Bitmap, const String& FileName);
// PNG (8-bit RGBA), JPEG (quality 90, alpha dropped) or 32-bit BMP by the
// name's extension; EInvalidGraphic for other extensions (GIF included:
// it is read only).
void SaveBitmap32ToFile(const TBitmap32& Bitmap, const String& FileName);

}  // namespace yx
