#include "platform/gfx/codecs/Gif.h"

#include <climits>
#include <cstring>
#include <vector>

#include "platform/gfx/codecs/CodecSupport.h"
#include "platform/gfx/codecs/Png.h"

// The GIF decoder of stb_image, built here and nowhere else.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace yx {

namespace {

void LoadGifInternal(TBitmap32& Bitmap, TStream& Stream, const String* FileName) {
  const int64_t Size = codec::Remaining(Stream);
  if (Size < 13) codec::RaiseLoadError("GIF", "unexpected end of file", FileName);
  if (Size > INT_MAX) codec::RaiseLoadError("GIF", "file too large", FileName);
  std::vector<uint8_t> Data(static_cast<size_t>(Size));
  try {
    Stream.ReadBuffer(Data.data(), Size);
  } catch (const EStreamError& E) {
    codec::RaiseLoadError("GIF", E.what(), FileName);
  }
  if (std::memcmp(Data.data(), "GIF87a", 6) != 0 && std::memcmp(Data.data(), "GIF89a", 6) != 0)
    codec::RaiseLoadError("GIF", "not a GIF file", FileName);
  // The decoder allocates the whole logical screen up front: check its size first.
  const int W = Data[6] | (Data[7] << 8), H = Data[8] | (Data[9] << 8);
  if (const char* Bad = codec::CheckImageSize(W, H)) codec::RaiseLoadError("GIF", Bad, FileName);
  // LZW data yields at most a few thousand pixels per byte; a screen far
  // larger than the file could fill is a damaged header, not a picture.
  if (int64_t(W) * H > Size * 4096 + (int64_t(1) << 24))
    codec::RaiseLoadError("GIF", "file too short for its image size", FileName);

  int X = 0, Y = 0, Comp = 0;
  stbi_uc* Rgba = stbi_load_from_memory(Data.data(), int(Data.size()), &X, &Y, &Comp, 4);
  if (!Rgba) codec::RaiseLoadError("GIF", stbi_failure_reason() ? stbi_failure_reason() : "decoding failed", FileName);
  std::vector<TColor32> Pixels;
  bool Ok = X == W && Y == H;
  if (Ok) {
    try {
      Pixels.resize(size_t(W) * size_t(H));
    } catch (...) {
      Ok = false;
    }
  }
  if (Ok)
    for (size_t I = 0; I < Pixels.size(); ++I) {
      const stbi_uc* P = Rgba + 4 * I;
      Pixels[I] = Color32(P[0], P[1], P[2], P[3]);
    }
  stbi_image_free(Rgba);
  if (!Ok) codec::RaiseLoadError("GIF", "decoding failed", FileName);
  codec::CommitPixels(Bitmap, W, H, Pixels);
}

}  // namespace

void LoadGifFromStream(TBitmap32& Bitmap, TStream& Stream) { LoadGifInternal(Bitmap, Stream, nullptr); }

void LoadGifFromFile(TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  LoadGifInternal(Bitmap, S, &FileName);
}

}  // namespace yx
