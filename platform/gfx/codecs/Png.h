#pragma once
// PNG reading and writing through libpng.
//
// Two views of a PNG file are offered:
//  - the direct path between a file and a TBitmap32 (LoadPngFromStream and
//    friends): every colour type and bit depth is expanded to 8-bit ARGB,
//    transparency (alpha channel, palette alpha, grey or RGB colour key)
//    becomes the pixel's alpha, colours are kept as stored (no gamma
//    conversion), pixels with alpha 0 keep their colour;
//  - TPngImage, the PNG object model the skin code works with: a pixel grid
//    in the file's own colour type with a separate alpha grid, the header,
//    the palette and the transparency chunk.
//
// Failures of decoding or encoding raise EInvalidGraphic whose message names
// the file (for the *File functions) and the reason. A failed load leaves the
// target bitmap or image unchanged: decoding goes to a temporary first.
#include <cstdint>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx {

// Largest picture the decoders accept: each side at most MaxImageSide and
// at most MaxImagePixels pixels in all. Headers declaring more are rejected
// before anything is allocated.
constexpr int MaxImageSide = 32768;
constexpr int64_t MaxImagePixels = int64_t(1) << 28;

void LoadPngFromStream(TBitmap32& Bitmap, TStream& Stream);
void LoadPngFromFile(TBitmap32& Bitmap, const String& FileName);
// Writes 8-bit RGBA (colour type 6). CompressionLevel is clamped to 0..9.
// An empty bitmap cannot be written (PNG needs at least one pixel).
void SavePngToStream(const TBitmap32& Bitmap, TStream& Stream, int CompressionLevel = 6,
                     bool Interlaced = false);
void SavePngToFile(const TBitmap32& Bitmap, const String& FileName, int CompressionLevel = 6,
                   bool Interlaced = false);

// Colour types of the PNG header.
constexpr uint8_t COLOR_GRAYSCALE = 0, COLOR_RGB = 2, COLOR_PALETTE = 3, COLOR_GRAYSCALEALPHA = 4,
                  COLOR_RGBALPHA = 6;

enum class TInterlaceMethod : uint8_t { imNone = 0, imAdam7 = 1 };
using enum TInterlaceMethod;

enum class TPNGTransparencyMode : uint8_t { ptmNone, ptmBit, ptmPartial };
using enum TPNGTransparencyMode;

struct TPngHeader {
  int Width = 0;
  int Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t CompressionMethod = 0;
  uint8_t FilterMethod = 0;
  TInterlaceMethod InterlaceMethod = imNone;
};

struct TPngPaletteEntry {
  uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TPngPaletteEntry&, const TPngPaletteEntry&) = default;
};

// The PNG object model.
//
// Pixel rows (Scanline) hold the colour part of each pixel in the file's
// colour type, with no padding between pixels:
//   COLOR_GRAYSCALE       1, 2, 4 bits: packed as in the file (first pixel in
//                         the most significant bits); 8 and 16 bits: 1 byte
//   COLOR_RGB             3 bytes per pixel in the order B, G, R
//   COLOR_PALETTE         palette indices, packed like low-depth grey
//   COLOR_GRAYSCALEALPHA  1 byte of grey per pixel
//   COLOR_RGBALPHA        3 bytes per pixel B, G, R
// The alpha of types 4 and 6 lives in a separate grid of one byte per pixel
// (AlphaScanline); other types have no alpha grid.
//
// 16-bit images keep Header().BitDepth == 16 but their samples are stored
// as 8 bits (the high byte of each sample); the low bytes are dropped on
// load and written back as a copy of the high byte (v * 257) on save. A
// 16-bit colour key is likewise compared on its high bytes.
class TPngImage {
 public:
  TPngImage() = default;
  TPngImage(const TPngImage&) = default;
  TPngImage& operator=(const TPngImage&) = default;
  TPngImage(TPngImage&&) noexcept = default;
  TPngImage& operator=(TPngImage&&) noexcept = default;

  // A new picture of the given type and depth with every byte 0 (colour,
  // palette index and alpha). A palette picture gets a grey ramp palette
  // of 2^BitDepth entries. Raises EInvalidGraphic for a combination PNG
  // does not allow or a size outside 1..MaxImageSide / MaxImagePixels.
  void CreateBlank(uint8_t ColorType, uint8_t BitDepth, int Width, int Height);

  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const String& FileName);
  // Raise EInvalidGraphic for an empty image.
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const String& FileName) const;

  void Assign(const TPngImage& Source) { *this = Source; }
  // The picture as ARGB (PngToBitmap32) / replaced by a bitmap (Bitmap32ToPng).
  void AssignTo(TBitmap32& Dst) const;
  void AssignFromBitmap32(const TBitmap32& Src);

  const TPngHeader& Header() const { return FHeader; }
  int Width() const { return FHeader.Width; }
  int Height() const { return FHeader.Height; }
  bool Empty() const { return FHeader.Width <= 0 || FHeader.Height <= 0; }

  // Raw rows (layout above); Y must be inside the picture.
  uint8_t* Scanline(int Y) { return FPixels.data() + size_t(Y) * FRowBytes; }
  const uint8_t* Scanline(int Y) const { return FPixels.data() + size_t(Y) * FRowBytes; }
  // One byte per pixel for types 4 and 6; nullptr for the others.
  uint8_t* AlphaScanline(int Y) {
    return FAlpha.empty() ? nullptr : FAlpha.data() + size_t(Y) * size_t(FHeader.Width);
  }
  const uint8_t* AlphaScanline(int Y) const {
    return FAlpha.empty() ? nullptr : FAlpha.data() + size_t(Y) * size_t(FHeader.Width);
  }
  // Bytes of one Scanline row and bits of one pixel in it.
  int RowBytes() const { return int(FRowBytes); }
  int BitsPerPixel() const;

  // Palette (type 3 only; empty otherwise). Entries beyond the palette's
  // size read as black. SetPalette takes up to 2^BitDepth entries.
  const std::vector<TPngPaletteEntry>& Palette() const { return FPalette; }
  void SetPalette(const std::vector<TPngPaletteEntry>& Entries);
  // Per-entry alpha of a palette picture's transparency chunk (entries
  // beyond its size are opaque); empty without transparency.
  const std::vector<uint8_t>& PaletteAlpha() const { return FPaletteAlpha; }
  void SetPaletteAlpha(const std::vector<uint8_t>& Alphas);

  // ptmPartial for types 4 and 6 and for palettes whose transparency uses
  // values other than 0 and 255; ptmBit for a grey/RGB colour key and for
  // palettes with only fully transparent or opaque entries; else ptmNone.
  TPNGTransparencyMode TransparencyMode() const;
  // The colour key ($00BBGGRR) of a grey or RGB picture, or the colour of
  // the first fully transparent palette entry; 0 when there is none.
  TColor TransparentColor() const;
  // Grey and RGB: makes Value the colour key (grey takes the red component,
  // reduced to the bit depth). Palette: entries of exactly that colour
  // become transparent and all others opaque; nothing when no entry
  // matches. Types 4 and 6 have no colour key: ignored.
  void SetTransparentColor(TColor Value);
  // Drops the alpha grid (type 4 -> 0, 6 -> 2) or the transparency chunk.
  void RemoveTransparency();
  // Adds an alpha grid: grey -> grey+alpha (low depths widened to 8 bits),
  // RGB -> RGBA, palette -> RGBA with the palette's colours and alphas.
  // Every alpha is 255 except pixels equal to the colour key, which get 0.
  // Types 4 and 6 are left as they are.
  void CreateAlpha();

  // Writing options. CompressionLevel is clamped to 0..9.
  int CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(int Value) { FCompressionLevel = Value < 0 ? 0 : Value > 9 ? 9 : Value; }
  TInterlaceMethod InterlaceMethod() const { return FHeader.InterlaceMethod; }
  void SetInterlaceMethod(TInterlaceMethod Value) { FHeader.InterlaceMethod = Value; }

  // True when a grey or RGB picture has a colour key.
  bool HasColorKey() const { return FHasColorKey; }

  // The ARGB colour of pixel (X, Y), its transparency as alpha.
  TColor32 PixelColor32(int X, int Y) const;

 private:
  friend struct TPngImageAccess;
  void SetupLayout();
  uint8_t GreySample(const uint8_t* Row, int X) const;

  TPngHeader FHeader;
  size_t FRowBytes = 0;
  std::vector<uint8_t> FPixels;
  std::vector<uint8_t> FAlpha;
  std::vector<TPngPaletteEntry> FPalette;
  std::vector<uint8_t> FPaletteAlpha;
  bool FHasColorKey = false;
  uint8_t FKeyGrey = 0;            // in row form
  uint8_t FKeyB = 0, FKeyG = 0, FKeyR = 0;
  int FCompressionLevel = 9;
};

// Converters. PngToBitmap32 sizes Dst to the picture and writes ARGB pixels
// with the picture's transparency as alpha (an empty picture empties Dst);
// Bitmap32ToPng makes Dst an 8-bit RGBA picture (type 6) of the bitmap.
void PngToBitmap32(const TPngImage& Src, TBitmap32& Dst);
void Bitmap32ToPng(const TBitmap32& Src, TPngImage& Dst);

}  // namespace yx
