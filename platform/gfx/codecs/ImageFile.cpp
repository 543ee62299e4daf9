/*
 * Picks an image codec by file contents when loading and by file extension when saving. Loading
 * sniffs the first bytes of the stream, restores its position, and hands the same stream or the
 * file name to the matching format's loader. Saving maps the extension to a writer.
 */
#include "platform/gfx/codecs/ImageFile.h"

#include <cstring>

#include "platform/gfx/codecs/Bmp.h"
#include "platform/gfx/codecs/Gif.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"

namespace yx {

// Each signature is tested only when Count covers it; a buffer too short for any of them gives
// ifUnknown.
TImageFormat DetectImageFormat(const void* Data, size_t Count) {
  const auto* P = static_cast<const uint8_t*>(Data);
  static const uint8_t PngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (Count >= 8 && std::memcmp(P, PngSig, 8) == 0) return ifPng;
  if (Count >= 3 && P[0] == 0xFF && P[1] == 0xD8 && P[2] == 0xFF) return ifJpeg;
  if (Count >= 6 && (std::memcmp(P, "GIF87a", 6) == 0 || std::memcmp(P, "GIF89a", 6) == 0)) return ifGif;
  if (Count >= 2 && P[0] == 'B' && P[1] == 'M') return ifBmp;
  return ifUnknown;
}

TImageFormat DetectImageFormat(TStream& Stream) {
  uint8_t Head[8] = {};
  const int64_t Pos = Stream.Position();
  const int64_t N = Stream.Read(Head, sizeof Head);
  // The position is put back so the chosen loader reads the picture from its first byte.
  Stream.SetPosition(Pos);
  return DetectImageFormat(Head, N > 0 ? size_t(N) : 0);
}

TImageFormat ImageFormatFromFileName(const String& FileName) {
  size_t Dot = FileName.find_last_of(u'.');
  size_t Slash = FileName.find_last_of(u"/\\");
  // A dot before the last slash belongs to a directory name, so "dir.x/file" is unknown.
  if (Dot == String::npos || (Slash != String::npos && Dot < Slash)) return ifUnknown;
  String Ext = FileName.substr(Dot + 1);
  // Only ASCII letters are folded, which is enough for the extensions compared below.
  for (char16_t& C : Ext)
    if (C >= u'A' && C <= u'Z') C = char16_t(C - u'A' + u'a');
  if (Ext == u"png") return ifPng;
  if (Ext == u"jpg" || Ext == u"jpeg" || Ext == u"jpe" || Ext == u"jfif") return ifJpeg;
  if (Ext == u"bmp" || Ext == u"dib") return ifBmp;
  if (Ext == u"gif") return ifGif;
  return ifUnknown;
}

namespace {

void LoadByFormat(TImageFormat Format, TBitmap32& Bitmap, TStream& Stream) {
  switch (Format) {
    case ifPng: LoadPngFromStream(Bitmap, Stream); break;
    case ifJpeg: LoadJpegFromStream(Bitmap, Stream); break;
    case ifBmp: LoadBmpFromStream(Bitmap, Stream); break;
    case ifGif: LoadGifFromStream(Bitmap, Stream); break;
    case ifUnknown: throw EInvalidGraphic(u"Unknown picture file format");
  }
}

}  // namespace

void LoadBitmap32FromStream(TBitmap32& Bitmap, TStream& Stream) {
  LoadByFormat(DetectImageFormat(Stream), Bitmap, Stream);
}

void LoadBitmap32FromFile(TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  // Passing the file name rather than S lets the format's loader name the file in its error
  // messages.
  switch (DetectImageFormat(S)) {
    case ifPng: LoadPngFromFile(Bitmap, FileName); break;
    case ifJpeg: LoadJpegFromFile(Bitmap, FileName); break;
    case ifBmp: LoadBmpFromFile(Bitmap, FileName); break;
    case ifGif: LoadGifFromFile(Bitmap, FileName); break;
    case ifUnknown:
      throw EInvalidGraphic("Unknown picture file format: \"" + Utf16ToUtf8(FileName) + "\"");
  }
}

void SaveBitmap32ToFile(const TBitmap32& Bitmap, const String& FileName) {
  // The format comes from the extension alone; gif has no writer here and reaches the default
  // error.
  switch (ImageFormatFromFileName(FileName)) {
    case ifPng: SavePngToFile(Bitmap, FileName); break;
    case ifJpeg: SaveJpegToFile(Bitmap, FileName); break;
    case ifBmp: SaveBmpToFile(Bitmap, FileName); break;
    default:
      throw EInvalidGraphic("Unknown picture file extension: \"" + Utf16ToUtf8(FileName) + "\"");
  }
}

}  // namespace yx
