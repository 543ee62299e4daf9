/*
 * Reads and writes PNG through libpng, both into TBitmap32 and into TPngImage, which keeps the
 * file's own colour type, bit depth, palette and transparency. Every libpng call runs inside
 * ReadPngCore or WritePngCore, whose setjmp frame catches libpng's longjmp; errors come back as a
 * false result with the first message in the context's Error, and the callers then raise it. The
 * read side decodes into a context's row buffer, either expanded to B,G,R,A for TBitmap32 or kept
 * close to file layout for TPngImage. The write side builds row pointers in file layout and hands
 * them to WritePngCore. TPngImage stores colour samples in FPixels (packed low depths, or 8-bit
 * samples with RGB as B,G,R) and any alpha channel as a separate plane in FAlpha.
 */
#include "platform/gfx/codecs/Png.h"

#include <png.h>

#include <csetjmp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/gfx/codecs/CodecSupport.h"

namespace yx {

namespace {

// libpng reports errors by longjmp. Every frame that calls setjmp below
// holds only plain C data, and no C++ object is created between setjmp and
// a possible longjmp in it; the buffers live in the caller's context object.
// Stream callbacks never let an exception pass through libpng: they record
// the message and turn it into png_error after leaving the catch block.

struct TPngIo {
  // Stream the libpng read or write callbacks use; set before ReadPngCore or WritePngCore runs.
  TStream* Stream = nullptr;
  // First error message of the operation; later ones are dropped so the root cause is what gets
  // raised.
  char Error[256] = {};
};

void PngErrorFn(png_structp Png, png_const_charp Msg) {
  // The error pointer is the context passed to png_create_read_struct or png_create_write_struct,
  // which always derives from TPngIo.
  auto* Io = static_cast<TPngIo*>(png_get_error_ptr(Png));
  if (Io && !Io->Error[0]) codec::CopyMessage(Io->Error, sizeof Io->Error, Msg);
  // Jumps to the setjmp in ReadPngCore or WritePngCore, which destroys the libpng structures and
  // returns false.
  png_longjmp(Png, 1);
}

void PngWarningFn(png_structp, png_const_charp) {
  // Warnings (bad ancillary chunks, CRC errors in them, extra data) are
  // ignored: the picture itself is still good.
}

// libpng asks for exact byte counts, so a short read is treated as a truncated file, not as a
// partial result.
void PngReadFn(png_structp Png, png_bytep Data, size_t Length) {
  auto* Io = static_cast<TPngIo*>(png_get_io_ptr(Png));
  int64_t Got = 0;
  bool Failed = false;
  try {
    Got = Io->Stream->Read(Data, int64_t(Length));
  } catch (const std::exception& E) {
    codec::CopyMessage(Io->Error, sizeof Io->Error, E.what());
    Failed = true;
  } catch (...) {
    codec::CopyMessage(Io->Error, sizeof Io->Error, "stream read error");
    Failed = true;
  }
  // png_error is called only after the catch blocks have been left, so the longjmp never crosses a
  // live C++ exception.
  if (Failed) png_error(Png, Io->Error);
  // Got may be smaller than Length at the end of the stream; libpng has no way to accept fewer
  // bytes.
  if (Got != int64_t(Length)) png_error(Png, "unexpected end of file");
}

void PngWriteFn(png_structp Png, png_bytep Data, size_t Length) {
  auto* Io = static_cast<TPngIo*>(png_get_io_ptr(Png));
  bool Failed = false;
  try {
    // WriteBuffer writes the whole block or throws; any exception becomes png_error just below.
    Io->Stream->WriteBuffer(Data, int64_t(Length));
  } catch (const std::exception& E) {
    codec::CopyMessage(Io->Error, sizeof Io->Error, E.what());
    Failed = true;
  } catch (...) {
    codec::CopyMessage(Io->Error, sizeof Io->Error, "stream write error");
    Failed = true;
  }
  if (Failed) png_error(Png, Io->Error);
}

// Output goes straight to the stream, so there is nothing to flush.
void PngFlushFn(png_structp) {}

// ---------------------------------------------------------------- reading

struct TPngReadCtx : TPngIo {
  // True for TBitmap32 loads: every type is expanded to 4 bytes per pixel. False for TPngImage
  // loads, which keep palette indices, packed grey and separate channels.
  bool ToBgra = false;       // expand everything to B,G,R,A 8-bit
  // Measured before decoding; used by the size-versus-data check in ReadPngCore.
  int64_t Available = 0;     // bytes the stream still holds
  // Results.
  png_uint_32 Width = 0, Height = 0;
  // The header values as read, before any transform; TPngImage reads its colour type and depth
  // from these.
  int BitDepth = 0, ColorType = 0, Interlace = 0;
  // Row size after the transforms; TPngImageAccess::Load compares it with its own layout.
  size_t RowBytes = 0;
  // All decoded rows in one block; RowPtrs points into it, one entry per row.
  std::vector<uint8_t> Rows;
  std::vector<png_bytep> RowPtrs;
  // Copy of the PLTE chunk, at most 256 entries.
  png_color Palette[256] = {};
  int NumPalette = 0;
  // Alpha per palette entry from tRNS; entries past NumTrans have no alpha value here.
  png_byte Trans[256] = {};
  int NumTrans = 0;
  // For grey and RGB types, the single colour tRNS marks as transparent.
  png_color_16 TransColor = {};
  bool HasTrns = false;
};

// Catches allocation failure so no C++ exception runs through the libpng frame; the caller turns
// false into png_error. The size was already bounded by the checks in ReadPngCore.
bool AllocRows(TPngReadCtx* C, size_t RowBytes, png_uint_32 Height) noexcept {
  try {
    C->Rows.assign(RowBytes * Height, 0);
    C->RowPtrs.resize(Height);
    // Row Y starts at Y * RowBytes; for example with RowBytes 40 row 3 starts at byte 120.
    for (png_uint_32 Y = 0; Y < Height; ++Y) C->RowPtrs[Y] = C->Rows.data() + size_t(Y) * RowBytes;
    C->RowBytes = RowBytes;
    return true;
  } catch (...) {
    return false;
  }
}

// Deflate never expands data more than 1032 times; a header promising more
// pixel data than the rest of the stream could hold is rejected before the
// buffer is allocated.
constexpr int64_t MaxDeflateRatio = 1032;

// Runs the whole decode inside one setjmp frame; returns false with C->Error set on any failure,
// leaving only plain data in C.
bool ReadPngCore(TPngReadCtx* C) {
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, C, PngErrorFn, PngWarningFn);
  if (!Png) {
    codec::CopyMessage(C->Error, sizeof C->Error, "out of memory");
    return false;
  }
  png_infop Info = png_create_info_struct(Png);
  if (!Info) {
    png_destroy_read_struct(&Png, nullptr, nullptr);
    codec::CopyMessage(C->Error, sizeof C->Error, "out of memory");
    return false;
  }
  // Every png_error or libpng-internal error lands here, including the ones raised by the
  // callbacks and by the checks below.
  if (setjmp(png_jmpbuf(Png))) {
    png_destroy_read_struct(&Png, &Info, nullptr);
    return false;
  }
  png_set_read_fn(Png, C, PngReadFn);
  // libpng itself rejects headers wider or taller than MaxImageSide before codec::CheckImageSize
  // runs.
  png_set_user_limits(Png, MaxImageSide, MaxImageSide);
  png_read_info(Png, Info);

  png_uint_32 W = 0, H = 0;
  int Depth = 0, CType = 0, Interlace = 0;
  png_get_IHDR(Png, Info, &W, &H, &Depth, &CType, &Interlace, nullptr, nullptr);
  if (const char* Bad = codec::CheckImageSize(W, H)) png_error(Png, Bad);
  {
    // One filter byte per row is added to the row size; for 10000 x 10000 RGBA at 8 bits this is
    // 40001 x 10000 = 400,010,000 bytes, so the stream must still hold at least about 387,600
    // bytes.
    int64_t RawBytes = int64_t(png_get_rowbytes(Png, Info) + 1) * int64_t(H);
    // The 4096-byte slack lets very small files with large but simple images pass.
    if (C->Available * MaxDeflateRatio + 4096 < RawBytes) png_error(Png, "file too short for its image size");
  }
  C->Width = W;
  C->Height = H;
  C->BitDepth = Depth;
  C->ColorType = CType;
  C->Interlace = Interlace;

  // A palette image without PLTE cannot be decoded, so it fails here rather than during the rows.
  if (CType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp Pal = nullptr;
    int N = 0;
    if (!png_get_PLTE(Png, Info, &Pal, &N) || N <= 0) png_error(Png, "missing palette");
    // Clamped so the copy into the 256-entry Palette array cannot overrun.
    if (N > 256) N = 256;
    std::memcpy(C->Palette, Pal, sizeof(png_color) * size_t(N));
    C->NumPalette = N;
  }
  {
    png_bytep Trans = nullptr;
    int NT = 0;
    png_color_16p TC = nullptr;
    // tRNS holds per-entry alphas for palette images and one key colour for grey and RGB images;
    // both forms are kept for TPngImage.
    if (png_get_tRNS(Png, Info, &Trans, &NT, &TC)) {
      C->HasTrns = true;
      if (CType == PNG_COLOR_TYPE_PALETTE) {
        if (NT > 256) NT = 256;
        if (NT > 0 && Trans) std::memcpy(C->Trans, Trans, size_t(NT));
        C->NumTrans = NT > 0 ? NT : 0;
      } else if (TC) {
        C->TransColor = *TC;
      }
    }
  }

  // 16-bit samples are kept only as their high byte in both load paths, so every decoded sample is
  // at most 8 bits.
  if (Depth == 16) png_set_strip_16(Png);
  // Order matters: palette and low-depth grey are expanded first, tRNS then becomes a real alpha
  // channel, grey becomes RGB, and finally BGR order and a 255 filler give 4 bytes per pixel.
  if (C->ToBgra) {
    if (CType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
    if (CType == PNG_COLOR_TYPE_GRAY && Depth < 8) png_set_expand_gray_1_2_4_to_8(Png);
    if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
    if (CType == PNG_COLOR_TYPE_GRAY || CType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
    png_set_bgr(Png);
    png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
  } else if (CType == PNG_COLOR_TYPE_RGB || CType == PNG_COLOR_TYPE_RGB_ALPHA) {
    png_set_bgr(Png);
  }
  // Makes png_read_image run all Adam7 passes, so interlaced files arrive as whole, de-interlaced
  // rows.
  png_set_interlace_handling(Png);
  // Applies the transforms so that png_get_rowbytes below returns the decoded row size, not the
  // file's.
  png_read_update_info(Png, Info);

  size_t RowBytes = png_get_rowbytes(Png, Info);
  // TBitmap32 loads copy the rows as TColor32 values, so anything other than 4 bytes per pixel is
  // refused.
  if (C->ToBgra && RowBytes != size_t(W) * 4) png_error(Png, "unexpected row layout");
  if (!AllocRows(C, RowBytes, H)) png_error(Png, "out of memory");
  png_read_image(Png, C->RowPtrs.data());
  // Reads the chunks after the image data, so a truncated or damaged file tail still fails the
  // load.
  png_read_end(Png, nullptr);
  png_destroy_read_struct(&Png, &Info, nullptr);
  return true;
}

// Shared by the TBitmap32 and TPngImage loads; on failure it raises with the first recorded
// message and C's buffers are left for the caller to drop.
void DecodePng(TPngReadCtx& C, TStream& Stream, const String* FileName) {
  C.Stream = &Stream;
  C.Available = codec::Remaining(Stream);
  if (!ReadPngCore(&C)) codec::RaiseLoadError("PNG", C.Error, FileName);
}

void LoadPngInternal(TBitmap32& Bitmap, TStream& Stream, const String* FileName) {
  TPngReadCtx C;
  C.ToBgra = true;
  DecodePng(C, Stream, FileName);
  // The rows are B,G,R,A bytes: exactly TBitmap32's memory layout.
  std::vector<TColor32> Pixels(size_t(C.Width) * C.Height);
  std::memcpy(Pixels.data(), C.Rows.data(), Pixels.size() * 4);
  // Frees the decoded rows before the pixels are committed, so both copies are not held any longer
  // than needed.
  C.Rows = {};
  codec::CommitPixels(Bitmap, int(C.Width), int(C.Height), Pixels);
}

// ---------------------------------------------------------------- writing

struct TPngWriteCtx : TPngIo {
  png_uint_32 Width = 0, Height = 0;
  // Defaults describe what SavePngInternal writes: 8-bit RGBA.
  int BitDepth = 8, ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
  bool Interlaced = false;
  int Level = 6;
  // Set when rows hold B,G,R(,A) and libpng must swap them to the file's R,G,B order.
  bool Bgr = false;
  png_color Palette[256] = {};
  int NumPalette = 0;
  png_byte Trans[256] = {};
  int NumTrans = 0;
  png_color_16 TransColor = {};
  bool HasTrns = false;
  // Borrowed: points into a vector owned by the caller, one pointer per row, valid for the whole
  // call.
  png_bytep* RowPtrs = nullptr;
};

// Mirrors ReadPngCore for writing: all libpng calls run in one setjmp frame and a failure returns
// false with C->Error set.
bool WritePngCore(TPngWriteCtx* C) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, C, PngErrorFn, PngWarningFn);
  if (!Png) {
    codec::CopyMessage(C->Error, sizeof C->Error, "out of memory");
    return false;
  }
  png_infop Info = png_create_info_struct(Png);
  if (!Info) {
    png_destroy_write_struct(&Png, nullptr);
    codec::CopyMessage(C->Error, sizeof C->Error, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_set_write_fn(Png, C, PngWriteFn, PngFlushFn);
  png_set_IHDR(Png, Info, C->Width, C->Height, C->BitDepth, C->ColorType,
               C->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (C->ColorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(Png, Info, C->Palette, C->NumPalette);
  // For palette images libpng uses Trans and NumTrans; for grey and RGB it uses TransColor.
  if (C->HasTrns) png_set_tRNS(Png, Info, C->Trans, C->NumTrans, &C->TransColor);
  png_set_compression_level(Png, C->Level);
  png_write_info(Png, Info);
  // Set after the header is written and before the rows, so it only affects how row bytes are
  // read.
  if (C->Bgr) png_set_bgr(Png);
  png_write_image(Png, C->RowPtrs);
  png_write_end(Png, Info);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

// Keeps the level in zlib's 0 to 9 range; for example -3 becomes 0 and 12 becomes 9.
int ClampLevel(int Level) { return Level < 0 ? 0 : Level > 9 ? 9 : Level; }

void SavePngInternal(const TBitmap32& Bitmap, TStream& Stream, int Level, bool Interlaced,
                     const String* FileName) {
  // Checked here as well as in SavePngToFile, since stream saves reach this directly.
  if (Bitmap.Empty()) codec::RaiseSaveError("PNG", "the picture is empty", FileName);
  TPngWriteCtx C;
  C.Stream = &Stream;
  C.Width = png_uint_32(Bitmap.Width());
  C.Height = png_uint_32(Bitmap.Height());
  C.BitDepth = 8;
  C.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
  C.Interlaced = Interlaced;
  C.Level = ClampLevel(Level);
  C.Bgr = true;  // TBitmap32 rows are B,G,R,A in memory
  // libpng copies each row before transforming it, so the rows are only read.
  std::vector<png_bytep> Rows(C.Height);
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    Rows[size_t(Y)] = reinterpret_cast<png_bytep>(const_cast<TColor32*>(Bitmap.ScanLine(Y)));
  C.RowPtrs = Rows.data();
  if (!WritePngCore(&C)) codec::RaiseSaveError("PNG", C.Error, FileName);
}

// The colour-type and bit-depth pairs PNG allows; the COLOR_ values are passed to libpng as colour
// types unchanged, so they share its numbering.
bool ValidColorDepth(int ColorType, int BitDepth) {
  switch (ColorType) {
    case COLOR_GRAYSCALE:
      return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8 || BitDepth == 16;
    case COLOR_PALETTE:
      return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA:
      return BitDepth == 8 || BitDepth == 16;
    default:
      return false;
  }
}

// Grey sample of a low-depth value widened to 8 bits.
uint8_t ScaleGrey(unsigned V, int Depth) {
  switch (Depth) {
    case 1: return uint8_t(V ? 255 : 0);
    case 2: return uint8_t(V * 85);
    case 4: return uint8_t(V * 17);
    default: return uint8_t(V);
  }
}

// Sample X of a packed row of 1, 2, 4 or 8-bit samples.
unsigned PackedSample(const uint8_t* Row, int X, int Depth) {
  switch (Depth) {
    case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1u;
    case 2: return (Row[X >> 2] >> (6 - 2 * (X & 3))) & 3u;
    case 4: return (Row[X >> 1] >> (4 - 4 * (X & 1))) & 15u;
    default: return Row[X];
  }
}

}  // namespace

// ---------------------------------------------------------------- public API

void LoadPngFromStream(TBitmap32& Bitmap, TStream& Stream) { LoadPngInternal(Bitmap, Stream, nullptr); }

void LoadPngFromFile(TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  LoadPngInternal(Bitmap, S, &FileName);
}

void SavePngToStream(const TBitmap32& Bitmap, TStream& Stream, int CompressionLevel, bool Interlaced) {
  SavePngInternal(Bitmap, Stream, CompressionLevel, Interlaced, nullptr);
}

void SavePngToFile(const TBitmap32& Bitmap, const String& FileName, int CompressionLevel, bool Interlaced) {
  if (Bitmap.Empty()) codec::RaiseSaveError("PNG", "the picture is empty", &FileName);
  TFileStream S(FileName, fmCreate);
  SavePngInternal(Bitmap, S, CompressionLevel, Interlaced, &FileName);
}

// ---------------------------------------------------------------- TPngImage

struct TPngImageAccess {
  // Decodes into a temporary image T and move-assigns it only at the end, so a failed load leaves
  // Img unchanged; only the compression level is carried over from Img.
  static void Load(TPngImage& Img, TStream& Stream, const String* FileName) {
    TPngReadCtx C;
    C.ToBgra = false;
    DecodePng(C, Stream, FileName);

    TPngImage T;
    T.FHeader.Width = int(C.Width);
    T.FHeader.Height = int(C.Height);
    T.FHeader.BitDepth = uint8_t(C.BitDepth);
    T.FHeader.ColorType = uint8_t(C.ColorType);
    T.FHeader.InterlaceMethod = C.Interlace == PNG_INTERLACE_ADAM7 ? imAdam7 : imNone;
    T.FCompressionLevel = Img.FCompressionLevel;
    // FRowBytes must be known before the default case below compares it with the decoded row size.
    T.SetupLayout();
    const size_t W = C.Width, H = C.Height;
    switch (C.ColorType) {
      case COLOR_GRAYSCALEALPHA: {
        // Decoded rows are grey, alpha pairs.
        T.FPixels.resize(W * H);
        T.FAlpha.resize(W * H);
        const uint8_t* S = C.Rows.data();
        for (size_t I = 0; I < W * H; ++I) {
          T.FPixels[I] = S[2 * I];
          T.FAlpha[I] = S[2 * I + 1];
        }
        break;
      }
      case COLOR_RGBALPHA: {
        // Decoded rows are B, G, R, A.
        T.FPixels.resize(W * H * 3);
        T.FAlpha.resize(W * H);
        const uint8_t* S = C.Rows.data();
        for (size_t I = 0; I < W * H; ++I) {
          T.FPixels[3 * I] = S[4 * I];
          T.FPixels[3 * I + 1] = S[4 * I + 1];
          T.FPixels[3 * I + 2] = S[4 * I + 2];
          T.FAlpha[I] = S[4 * I + 3];
        }
        break;
      }
      default:
        // Grey, RGB and palette rows are used as decoded; the check guards against a row size
        // other than what the stored layout expects, for example 16-bit grey, which is decoded as
        // 8 bits and stored at 8 bits per pixel.
        if (C.RowBytes != T.FRowBytes) codec::RaiseLoadError("PNG", "unexpected row layout", FileName);
        T.FPixels = std::move(C.Rows);
        break;
    }
    if (C.ColorType == COLOR_PALETTE) {
      T.FPalette.resize(size_t(C.NumPalette));
      for (int I = 0; I < C.NumPalette; ++I)
        T.FPalette[size_t(I)] = {C.Palette[I].red, C.Palette[I].green, C.Palette[I].blue};
      // Only palette types keep per-entry alphas; the list may be shorter than the palette.
      if (C.HasTrns && C.NumTrans > 0) T.FPaletteAlpha.assign(C.Trans, C.Trans + C.NumTrans);
    } else if (C.HasTrns && (C.ColorType == COLOR_GRAYSCALE || C.ColorType == COLOR_RGB)) {
      // Keys are kept in row form: 16-bit samples by their high byte.
      auto Narrow = [&](png_uint_16 V) { return uint8_t(C.BitDepth == 16 ? V >> 8 : V); };
      T.FHasColorKey = true;
      if (C.ColorType == COLOR_GRAYSCALE) {
        // The key is masked to the sample range, so a depth-2 key of 7 becomes 3.
        unsigned Max = C.BitDepth >= 8 ? 0xFFFFu : (1u << C.BitDepth) - 1;
        T.FKeyGrey = Narrow(png_uint_16(C.TransColor.gray & Max));
      } else {
        T.FKeyR = Narrow(C.TransColor.red);
        T.FKeyG = Narrow(C.TransColor.green);
        T.FKeyB = Narrow(C.TransColor.blue);
      }
    }
    // The moved-in image replaces every field of Img, including its interlace method, which comes
    // from the file.
    Img = std::move(T);
  }

  // Rebuilds rows in the file's layout from the stored 8-bit samples, widening them when the
  // header says 16 bits, then writes through WritePngCore.
  static void Save(const TPngImage& Img, TStream& Stream, const String* FileName) {
    if (Img.Empty()) codec::RaiseSaveError("PNG", "the picture is empty", FileName);
    const TPngHeader& Hd = Img.FHeader;
    const size_t W = size_t(Hd.Width), H = size_t(Hd.Height);
    const bool Wide = Hd.BitDepth == 16;
    const size_t Bytes = Wide ? 2 : 1;

    // Rows in file layout (RGB kept as B,G,R and swapped by libpng).
    size_t FileRow = 0;
    switch (Hd.ColorType) {
      // 16-bit grey is stored at one byte per pixel but written at two, so its file row is W * 2
      // rather than FRowBytes.
      case COLOR_GRAYSCALE: FileRow = Wide ? W * 2 : Img.FRowBytes; break;
      case COLOR_PALETTE: FileRow = Img.FRowBytes; break;
      case COLOR_RGB: FileRow = W * 3 * Bytes; break;
      case COLOR_GRAYSCALEALPHA: FileRow = W * 2 * Bytes; break;
      case COLOR_RGBALPHA: FileRow = W * 4 * Bytes; break;
      default: codec::RaiseSaveError("PNG", "invalid colour type", FileName);
    }
    std::vector<uint8_t> Data(FileRow * H);
    for (size_t Y = 0; Y < H; ++Y) {
      const uint8_t* Src = Img.Scanline(int(Y));
      const uint8_t* A = Img.AlphaScanline(int(Y));
      uint8_t* D = Data.data() + Y * FileRow;
      switch (Hd.ColorType) {
        case COLOR_GRAYSCALE:
        case COLOR_PALETTE:
          if (!Wide) {
            std::memcpy(D, Src, FileRow);
            break;
          }
          // Writing each byte twice widens it to 16 bits, for example 0xAB to 0xABAB, which is V *
          // 257 as the key uses below.
          for (size_t X = 0; X < W; ++X) D[2 * X] = D[2 * X + 1] = Src[X];
          break;
        case COLOR_RGB:
          for (size_t I = 0; I < W * 3; ++I)
            for (size_t K = 0; K < Bytes; ++K) D[I * Bytes + K] = Src[I];
          break;
        case COLOR_GRAYSCALEALPHA:
          for (size_t X = 0; X < W; ++X)
            for (size_t K = 0; K < Bytes; ++K) {
              D[(2 * X) * Bytes + K] = Src[X];
              D[(2 * X + 1) * Bytes + K] = A[X];
            }
          break;
        case COLOR_RGBALPHA:
          for (size_t X = 0; X < W; ++X)
            for (size_t K = 0; K < Bytes; ++K) {
              D[(4 * X) * Bytes + K] = Src[3 * X];
              D[(4 * X + 1) * Bytes + K] = Src[3 * X + 1];
              D[(4 * X + 2) * Bytes + K] = Src[3 * X + 2];
              D[(4 * X + 3) * Bytes + K] = A[X];
            }
          break;
      }
    }
    std::vector<png_bytep> Rows(H);
    for (size_t Y = 0; Y < H; ++Y) Rows[Y] = Data.data() + Y * FileRow;

    TPngWriteCtx C;
    C.Stream = &Stream;
    C.Width = png_uint_32(W);
    C.Height = png_uint_32(H);
    C.BitDepth = Hd.BitDepth;
    C.ColorType = Hd.ColorType;
    C.Interlaced = Hd.InterlaceMethod == imAdam7;
    C.Level = Img.FCompressionLevel;
    // Only RGB types are held as B,G,R; grey and palette rows need no swap.
    C.Bgr = Hd.ColorType == COLOR_RGB || Hd.ColorType == COLOR_RGBALPHA;
    C.RowPtrs = Rows.data();
    if (Hd.ColorType == COLOR_PALETTE) {
      size_t N = Img.FPalette.size();
      if (N == 0) codec::RaiseSaveError("PNG", "the palette is empty", FileName);
      // More than 256 entries cannot be written; the extra ones are dropped.
      if (N > 256) N = 256;
      for (size_t I = 0; I < N; ++I) C.Palette[I] = {Img.FPalette[I].R, Img.FPalette[I].G, Img.FPalette[I].B};
      C.NumPalette = int(N);
      // tRNS may not list more alphas than there are palette entries.
      size_t NT = std::min(Img.FPaletteAlpha.size(), N);
      if (NT > 0) {
        std::memcpy(C.Trans, Img.FPaletteAlpha.data(), NT);
        C.NumTrans = int(NT);
        C.HasTrns = true;
      }
    } else if (Img.FHasColorKey) {
      // Keys are stored as the high byte, so they are widened the same way as the samples to keep
      // matching the written pixels.
      auto Widen = [&](uint8_t V) { return png_uint_16(Wide ? V * 257 : V); };
      C.HasTrns = true;
      if (Hd.ColorType == COLOR_GRAYSCALE) C.TransColor.gray = Widen(Img.FKeyGrey);
      else {
        C.TransColor.red = Widen(Img.FKeyR);
        C.TransColor.green = Widen(Img.FKeyG);
        C.TransColor.blue = Widen(Img.FKeyB);
      }
    }
    if (!WritePngCore(&C)) codec::RaiseSaveError("PNG", C.Error, FileName);
  }
};

// Bits per pixel of the stored FPixels, not of the file: 16-bit samples are stored as 8 bits and
// alpha lives in FAlpha, so grey-alpha is 8 and both RGB types are 24.
int TPngImage::BitsPerPixel() const {
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALE: return FHeader.BitDepth < 8 ? FHeader.BitDepth : 8;
    case COLOR_PALETTE: return FHeader.BitDepth;
    case COLOR_GRAYSCALEALPHA: return 8;
    case COLOR_RGB:
    case COLOR_RGBALPHA: return 24;
    default: return 0;
  }
}

void TPngImage::SetupLayout() {
  // Rounded up to whole bytes; for example a 10-pixel 1-bit row needs (10 + 7) / 8 = 2 bytes.
  FRowBytes = (size_t(FHeader.Width) * size_t(BitsPerPixel()) + 7) / 8;
}

// Throws EInvalidGraphic before anything is changed when the pair or the size is invalid; the
// interlace method and compression level are kept.
void TPngImage::CreateBlank(uint8_t ColorType, uint8_t BitDepth, int Width, int Height) {
  if (!ValidColorDepth(ColorType, BitDepth))
    throw EInvalidGraphic("Invalid PNG colour type " + std::to_string(ColorType) + " with bit depth " +
                          std::to_string(BitDepth));
  if (const char* Bad = codec::CheckImageSize(Width, Height))
    throw EInvalidGraphic(std::string("Cannot create PNG image: ") + Bad);
  TPngImage T;
  T.FHeader.Width = Width;
  T.FHeader.Height = Height;
  T.FHeader.BitDepth = BitDepth;
  T.FHeader.ColorType = ColorType;
  T.FHeader.InterlaceMethod = FHeader.InterlaceMethod;
  T.FCompressionLevel = FCompressionLevel;
  T.SetupLayout();
  T.FPixels.assign(T.FRowBytes * size_t(Height), 0);
  if (ColorType == COLOR_GRAYSCALEALPHA || ColorType == COLOR_RGBALPHA)
    T.FAlpha.assign(size_t(Width) * size_t(Height), 0);
  if (ColorType == COLOR_PALETTE) {
    int N = 1 << BitDepth;
    T.FPalette.resize(size_t(N));
    for (int I = 0; I < N; ++I) {
      // A grey ramp over the full range; at BitDepth 2, N is 4 and the entries are 0, 85, 170 and
      // 255.
      uint8_t V = uint8_t(I * 255 / (N - 1));
      T.FPalette[size_t(I)] = {V, V, V};
    }
  }
  *this = std::move(T);
}

void TPngImage::LoadFromStream(TStream& Stream) { TPngImageAccess::Load(*this, Stream, nullptr); }

void TPngImage::LoadFromFile(const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  TPngImageAccess::Load(*this, S, &FileName);
}

void TPngImage::SaveToStream(TStream& Stream) const { TPngImageAccess::Save(*this, Stream, nullptr); }

void TPngImage::SaveToFile(const String& FileName) const {
  if (Empty()) codec::RaiseSaveError("PNG", "the picture is empty", &FileName);
  TFileStream S(FileName, fmCreate);
  TPngImageAccess::Save(*this, S, &FileName);
}

void TPngImage::AssignTo(TBitmap32& Dst) const { PngToBitmap32(*this, Dst); }
void TPngImage::AssignFromBitmap32(const TBitmap32& Src) { Bitmap32ToPng(Src, *this); }

// Ignored for non-palette types. The palette is cut to what the bit depth can index, for example
// 16 entries at depth 4, and the alpha list is cut to match.
void TPngImage::SetPalette(const std::vector<TPngPaletteEntry>& Entries) {
  if (FHeader.ColorType != COLOR_PALETTE) return;
  size_t Max = size_t(1) << FHeader.BitDepth;
  FPalette.assign(Entries.begin(), Entries.begin() + std::ptrdiff_t(std::min(Entries.size(), Max)));
  if (FPaletteAlpha.size() > FPalette.size()) FPaletteAlpha.resize(FPalette.size());
}

void TPngImage::SetPaletteAlpha(const std::vector<uint8_t>& Alphas) {
  if (FHeader.ColorType != COLOR_PALETTE) return;
  // Alphas beyond the current palette size are dropped, so SetPalette should be called first.
  FPaletteAlpha.assign(Alphas.begin(), Alphas.begin() + std::ptrdiff_t(std::min(Alphas.size(), FPalette.size())));
}

uint8_t TPngImage::GreySample(const uint8_t* Row, int X) const {
  // 16-bit grey is stored at one byte per sample, so it is read with depth 8.
  return uint8_t(PackedSample(Row, X, FHeader.BitDepth >= 8 ? 8 : FHeader.BitDepth));
}

// Partial when any alpha is between 0 and 255; Bit when at least one entry or a key is fully
// clear; palette entries without an alpha count as opaque.
TPNGTransparencyMode TPngImage::TransparencyMode() const {
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA:
      return ptmPartial;
    case COLOR_PALETTE: {
      bool AnyClear = false;
      for (uint8_t A : FPaletteAlpha) {
        if (A != 0 && A != 255) return ptmPartial;
        if (A == 0) AnyClear = true;
      }
      return AnyClear ? ptmBit : ptmNone;
    }
    default:
      return FHasColorKey ? ptmBit : ptmNone;
  }
}

// Returns 0 when there is no transparent colour; for palette types it is the colour of the first
// entry with alpha 0.
TColor TPngImage::TransparentColor() const {
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALE:
      if (FHasColorKey) {
        // Low-depth keys are stored as raw sample values, so they are widened for display; key 1
        // at depth 2 gives grey 85.
        uint8_t G = FHeader.BitDepth < 8 ? ScaleGrey(FKeyGrey, FHeader.BitDepth) : FKeyGrey;
        return RGB(G, G, G);
      }
      return 0;
    case COLOR_RGB:
      return FHasColorKey ? RGB(FKeyR, FKeyG, FKeyB) : 0;
    case COLOR_PALETTE:
      for (size_t I = 0; I < FPaletteAlpha.size() && I < FPalette.size(); ++I)
        if (FPaletteAlpha[I] == 0) return RGB(FPalette[I].R, FPalette[I].G, FPalette[I].B);
      return 0;
    default:
      return 0;
  }
}

// For grey only the red component is used; for palette types every entry equal to the colour gets
// alpha 0 and all other listed entries become opaque.
void TPngImage::SetTransparentColor(TColor Value) {
  const uint8_t R = GetRValue(Value), G = GetGValue(Value), B = GetBValue(Value);
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALE:
      if (FHeader.BitDepth < 8) {
        unsigned Max = (1u << FHeader.BitDepth) - 1;
        // Rounds the 8-bit value to the sample range; at depth 2, R = 200 gives (600 + 127) / 255
        // = 2.
        FKeyGrey = uint8_t((R * Max + 127) / 255);
      } else {
        FKeyGrey = R;
      }
      FHasColorKey = true;
      break;
    case COLOR_RGB:
      FKeyR = R;
      FKeyG = G;
      FKeyB = B;
      FHasColorKey = true;
      break;
    case COLOR_PALETTE: {
      std::vector<uint8_t> Alphas;
      for (size_t I = 0; I < FPalette.size(); ++I)
        if (FPalette[I] == TPngPaletteEntry{R, G, B}) {
          // Growing fills only the new entries with 255, so earlier matches stay 0; a palette of
          // red, blue, red with red chosen gives 0, 255, 0.
          Alphas.resize(I + 1, 255);
          Alphas[I] = 0;
        }
      // When no entry matches, the existing alphas are kept unchanged.
      if (!Alphas.empty()) FPaletteAlpha = std::move(Alphas);
      break;
    }
    default:
      break;
  }
}

// Drops every form of transparency: the alpha plane, the palette alphas and the colour key.
void TPngImage::RemoveTransparency() {
  if (FHeader.ColorType == COLOR_GRAYSCALEALPHA) FHeader.ColorType = COLOR_GRAYSCALE;
  else if (FHeader.ColorType == COLOR_RGBALPHA) FHeader.ColorType = COLOR_RGB;
  // Rows of types 0 (8/16-bit) and 2 have the same layout as 4 and 6.
  FAlpha.clear();
  FAlpha.shrink_to_fit();
  FPaletteAlpha.clear();
  FHasColorKey = false;
}

// Turns grey, RGB and palette images into grey-alpha or RGBA with an explicit alpha plane; key and
// palette transparency become alpha values. Types that already have alpha are left unchanged.
void TPngImage::CreateAlpha() {
  if (Empty()) return;
  const size_t W = size_t(FHeader.Width), H = size_t(FHeader.Height);
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALE: {
      std::vector<uint8_t> Pixels(W * H), Alpha(W * H, 255);
      const int Depth = FHeader.BitDepth;
      for (size_t Y = 0; Y < H; ++Y) {
        const uint8_t* Row = Scanline(int(Y));
        for (size_t X = 0; X < W; ++X) {
          uint8_t V = GreySample(Row, int(X));
          Pixels[Y * W + X] = Depth < 8 ? ScaleGrey(V, Depth) : V;
          // The key is compared with the raw sample before widening, since keys are stored in
          // sample form.
          if (FHasColorKey && V == FKeyGrey) Alpha[Y * W + X] = 0;
        }
      }
      // Samples are now full bytes, so depths 1, 2 and 4 become 8; 16 stays 16 and is widened
      // again on save.
      if (Depth < 8) FHeader.BitDepth = 8;
      FHeader.ColorType = COLOR_GRAYSCALEALPHA;
      FPixels = std::move(Pixels);
      FAlpha = std::move(Alpha);
      break;
    }
    case COLOR_RGB: {
      std::vector<uint8_t> Alpha(W * H, 255);
      // Rows are stored as B,G,R, so the key is compared in that order.
      if (FHasColorKey)
        for (size_t I = 0; I < W * H; ++I)
          if (FPixels[3 * I] == FKeyB && FPixels[3 * I + 1] == FKeyG && FPixels[3 * I + 2] == FKeyR) Alpha[I] = 0;
      FHeader.ColorType = COLOR_RGBALPHA;
      FAlpha = std::move(Alpha);
      break;
    }
    case COLOR_PALETTE: {
      std::vector<uint8_t> Pixels(W * H * 3), Alpha(W * H, 255);
      for (size_t Y = 0; Y < H; ++Y) {
        const uint8_t* Row = Scanline(int(Y));
        for (size_t X = 0; X < W; ++X) {
          unsigned Idx = PackedSample(Row, int(X), FHeader.BitDepth);
          // An index past the palette's end gets a default entry instead of reading outside it.
          TPngPaletteEntry E = Idx < FPalette.size() ? FPalette[Idx] : TPngPaletteEntry{};
          size_t I = Y * W + X;
          Pixels[3 * I] = E.B;
          Pixels[3 * I + 1] = E.G;
          Pixels[3 * I + 2] = E.R;
          if (Idx < FPaletteAlpha.size()) Alpha[I] = FPaletteAlpha[Idx];
        }
      }
      FHeader.ColorType = COLOR_RGBALPHA;
      FHeader.BitDepth = 8;
      FPixels = std::move(Pixels);
      FAlpha = std::move(Alpha);
      FPalette.clear();
      FPaletteAlpha.clear();
      break;
    }
    default:
      return;
  }
  FHasColorKey = false;
  // The new layout has 8 or 24 bits per pixel, so the row size is recomputed.
  SetupLayout();
}

// Colour of one pixel as TColor32, applying the key, palette alphas or alpha plane; palette
// entries without an alpha are opaque.
TColor32 TPngImage::PixelColor32(int X, int Y) const {
  const uint8_t* Row = Scanline(Y);
  switch (FHeader.ColorType) {
    case COLOR_GRAYSCALE: {
      uint8_t V = GreySample(Row, X);
      uint8_t G = FHeader.BitDepth < 8 ? ScaleGrey(V, FHeader.BitDepth) : V;
      return Gray32(G, FHasColorKey && V == FKeyGrey ? 0 : 255);
    }
    case COLOR_RGB: {
      const uint8_t* P = Row + 3 * X;
      bool Key = FHasColorKey && P[0] == FKeyB && P[1] == FKeyG && P[2] == FKeyR;
      return Color32(P[2], P[1], P[0], Key ? 0 : 255);
    }
    case COLOR_PALETTE: {
      unsigned Idx = PackedSample(Row, X, FHeader.BitDepth);
      TPngPaletteEntry E = Idx < FPalette.size() ? FPalette[Idx] : TPngPaletteEntry{};
      return Color32(E.R, E.G, E.B, Idx < FPaletteAlpha.size() ? FPaletteAlpha[Idx] : 255);
    }
    case COLOR_GRAYSCALEALPHA:
      return Gray32(Row[X], AlphaScanline(Y)[X]);
    case COLOR_RGBALPHA: {
      const uint8_t* P = Row + 3 * X;
      return Color32(P[2], P[1], P[0], AlphaScanline(Y)[X]);
    }
    default:
      return 0;
  }
}

// An empty source empties the destination; otherwise each pixel is converted through PixelColor32.
void PngToBitmap32(const TPngImage& Src, TBitmap32& Dst) {
  if (Src.Empty()) {
    Dst.SetSize(0, 0);
    return;
  }
  Dst.SetSize(Src.Width(), Src.Height());
  for (int Y = 0; Y < Src.Height(); ++Y) {
    TColor32* D = Dst.ScanLine(Y);
    for (int X = 0; X < Src.Width(); ++X) D[X] = Src.PixelColor32(X, Y);
  }
}

// Always produces 8-bit RGBA, keeping only Dst's compression level and interlace method; an empty
// source gives an empty image with those two settings.
void Bitmap32ToPng(const TBitmap32& Src, TPngImage& Dst) {
  if (Src.Empty()) {
    TPngImage Blank;
    Blank.SetCompressionLevel(Dst.CompressionLevel());
    Blank.SetInterlaceMethod(Dst.InterlaceMethod());
    Dst = std::move(Blank);
    return;
  }
  TPngImage T;
  T.SetCompressionLevel(Dst.CompressionLevel());
  T.SetInterlaceMethod(Dst.InterlaceMethod());
  // Allocates the colour plane and the alpha plane that the loop below fills row by row.
  T.CreateBlank(COLOR_RGBALPHA, 8, Src.Width(), Src.Height());
  for (int Y = 0; Y < Src.Height(); ++Y) {
    const TColor32* S = Src.ScanLine(Y);
    uint8_t* D = T.Scanline(Y);
    uint8_t* A = T.AlphaScanline(Y);
    for (int X = 0; X < Src.Width(); ++X) {
      // Colour bytes go in B,G,R order, matching how TPngImage stores RGB samples.
      D[3 * X] = BlueComponent(S[X]);
      D[3 * X + 1] = GreenComponent(S[X]);
      D[3 * X + 2] = RedComponent(S[X]);
      A[X] = AlphaComponent(S[X]);
    }
  }
  Dst = std::move(T);
}

}  // namespace yx
