#pragma once
// Helpers for the codec tests: independent encoders (libpng and libjpeg
// driven directly, hand-built BMP and GIF bytes) so that the readers are
// checked against files they did not write themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Streams.h"

namespace yx::test {

using Bytes = std::vector<uint8_t>;

// A PNG described in the file's own terms. Rows are in file layout
// (R,G,B order, packed low depths, 16-bit samples big-endian), Width x
// Height rows of RowBytes() each.
struct RawPng {
  int Width = 0, Height = 0, BitDepth = 8, ColorType = 6;
  bool Interlaced = false;
  Bytes Rows;
  std::vector<uint8_t> PaletteRGB;  // 3 bytes per entry
  std::vector<uint8_t> Trans;       // palette alpha
  bool HasKey = false;
  uint16_t KeyGray = 0, KeyR = 0, KeyG = 0, KeyB = 0;
  double Gamma = 0;                 // writes a gAMA chunk when > 0
  size_t RowBytes() const;
};
Bytes EncodeRawPng(const RawPng& P);

// JPEG through libjpeg directly. Components 1 (grey), 3 (RGB input) or 4
// (CMYK stored as given, with the Adobe marker). Pixels are Components
// bytes each, row after row.
Bytes EncodeRawJpeg(int Width, int Height, int Components, const Bytes& Pixels, int Quality,
                    bool Progressive = false);

// A GIF with one or more frames; each frame has its own rectangle, index
// data (one byte per pixel) and optional transparent index (-1: none).
struct GifFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  Bytes Indices;
  int Transparent = -1;
};
Bytes EncodeGif(int ScreenW, int ScreenH, const std::vector<uint32_t>& PaletteRGB,
                const std::vector<GifFrame>& Frames);

// Small deterministic test picture with varied colours and alphas.
void FillPattern(TBitmap32& B, int W, int H, bool VaryAlpha);

TMemoryStream ToStream(const Bytes& Data);
Bytes FromStream(TMemoryStream& S);

uint32_t Crc32(const uint8_t* Data, size_t Count);
// Rewrites the CRC of the PNG chunk whose data starts at DataPos.
void FixPngChunkCrc(Bytes& Png, size_t ChunkStart);

// A file name under the test's temporary folder.
std::string TempPath(const std::string& Name);

}  // namespace yx::test
