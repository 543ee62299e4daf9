/*
 * Reads Windows bitmap files into a TBitmap32 and writes 32-bit ones. LoadBmpInternal reads the
 * file header, the info header and any masks after it, the palette, and the whole pixel block. It
 * then converts row by row into a temporary array, which CommitPixels copies into the bitmap only
 * at the end, so a throw midway leaves the bitmap as it was. A single catch turns every TBmpError
 * or EStreamError into EInvalidGraphic. SaveBmpInternal writes a fixed 54-byte header and then the
 * rows from bottom to top.
 */
#include "platform/gfx/codecs/Bmp.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/codecs/CodecSupport.h"

namespace yx {

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr size_t FileHeaderSize = 14, InfoHeaderSize = 40;

uint16_t Get16(const uint8_t* P) { return uint16_t(P[0] | (P[1] << 8)); }
uint32_t Get32(const uint8_t* P) {
  return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
}
void Put16(uint8_t* P, uint16_t V) {
  P[0] = uint8_t(V);
  P[1] = uint8_t(V >> 8);
}
void Put32(uint8_t* P, uint32_t V) {
  for (int I = 0; I < 4; ++I) P[I] = uint8_t(V >> (8 * I));
}

// Failure inside the reader: the message is completed by the caller.
struct TBmpError {
  std::string Reason;
};

// Short reads become TBmpError, so a truncated file never leaves part of a buffer silently
// unfilled.
void ReadExact(TStream& S, void* Buf, size_t Count) {
  if (S.Read(Buf, int64_t(Count)) != int64_t(Count)) throw TBmpError{"unexpected end of file"};
}

// One colour channel described by a mask: extracts and widens to 8 bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  // Shift is the position of the lowest set bit and Bits the count of set bits above it; for
  // 0x7C00 that is Shift 10 and Bits 5.
  explicit TChannel(uint32_t M = 0) : Mask(M) {
    if (!M) return;
    Shift = std::countr_zero(M);
    Bits = std::popcount(M >> Shift);
  }
  uint8_t Get(uint32_t Px) const {
    if (!Mask) return 0;
    uint32_t V = (Px & Mask) >> Shift;
    // Wider channels keep their top 8 bits, so a 10-bit value is shifted right by 2. Narrower ones
    // are scaled so their maximum maps to 255, with rounding: at 5 bits, 31 gives 255 and 16 gives
    // (4080 + 15) / 31 = 132.
    if (Bits >= 8) return uint8_t(V >> (Bits - 8));
    uint32_t Max = (1u << Bits) - 1;
    return uint8_t((V * 255 + Max / 2) / Max);
  }
};

void LoadBmpInternal(TBitmap32& Bitmap, TStream& Stream, const String* FileName) {
  try {
    // Offsets in the file header count from the start of the bitmap, so a bitmap inside a larger
    // stream still seeks correctly.
    const int64_t Start = Stream.Position();
    uint8_t FH[FileHeaderSize];
    ReadExact(Stream, FH, FileHeaderSize);
    if (FH[0] != 'B' || FH[1] != 'M') throw TBmpError{"not a bitmap file"};
    const uint32_t OffBits = Get32(FH + 10);

    uint8_t SizeBuf[4];
    ReadExact(Stream, SizeBuf, 4);
    const uint32_t HeaderSize = Get32(SizeBuf);
    // 12 is the core header with 16-bit sizes; any other must be at least the 40-byte info header,
    // and the 1024 cap bounds the buffer allocated below.
    if (HeaderSize != 12 && (HeaderSize < InfoHeaderSize || HeaderSize > 1024))
      throw TBmpError{"unsupported header size " + std::to_string(HeaderSize)};
    std::vector<uint8_t> IH(HeaderSize);
    std::memcpy(IH.data(), SizeBuf, 4);
    ReadExact(Stream, IH.data() + 4, HeaderSize - 4);

    int64_t W = 0, H = 0;
    unsigned Bpp = 0;
    uint32_t Compression = BI_RGB, ClrUsed = 0;
    uint32_t Masks[4] = {0, 0, 0, 0};  // R, G, B, A
    bool HaveMasks = false;
    const bool Core = HeaderSize == 12;
    if (Core) {
      W = Get16(IH.data() + 4);
      H = Get16(IH.data() + 6);
      Bpp = Get16(IH.data() + 10);
    } else {
      W = int32_t(Get32(IH.data() + 4));
      H = int32_t(Get32(IH.data() + 8));
      Bpp = Get16(IH.data() + 14);
      Compression = Get32(IH.data() + 16);
      ClrUsed = Get32(IH.data() + 32);
      if (Compression == BI_BITFIELDS || Compression == BI_ALPHABITFIELDS) {
        HaveMasks = true;
        const size_t Count = Compression == BI_ALPHABITFIELDS ? 4 : 3;
        // Longer headers carry the masks inside; a plain 40-byte header is followed by them in the
        // stream.
        if (HeaderSize >= InfoHeaderSize + 4 * Count) {
          for (size_t I = 0; I < Count; ++I) Masks[I] = Get32(IH.data() + 40 + 4 * I);
        } else {
          // The masks follow a short header.
          uint8_t M[16];
          ReadExact(Stream, M, 4 * Count);
          for (size_t I = 0; I < Count; ++I) Masks[I] = Get32(M + 4 * I);
        }
        // Headers of 56 bytes or more also hold an alpha mask at offset 52, which is used even
        // when the compression names only three masks.
        if (Compression == BI_BITFIELDS && HeaderSize >= 56) Masks[3] = Get32(IH.data() + 52);
      }
    }
    const bool TopDown = H < 0;
    if (TopDown) H = -H;
    if (Compression == BI_RLE8 || Compression == BI_RLE4)
      throw TBmpError{"run-length compressed bitmaps are not supported"};
    if (Compression != BI_RGB && !HaveMasks)
      throw TBmpError{"unsupported compression " + std::to_string(Compression)};
    if (Bpp != 1 && Bpp != 4 && Bpp != 8 && Bpp != 16 && Bpp != 24 && Bpp != 32)
      throw TBmpError{"unsupported bit count " + std::to_string(Bpp)};
    if (HaveMasks && Bpp != 16 && Bpp != 32) throw TBmpError{"colour masks need 16 or 32 bits per pixel"};
    if (W < 0) throw TBmpError{"invalid image dimensions"};
    if (W == 0 || H == 0) {
      codec::CommitPixels(Bitmap, 0, 0, {});
      return;
    }
    if (const char* Bad = codec::CheckImageSize(W, H)) throw TBmpError{Bad};

    // Palette.
    std::vector<TColor32> Palette;
    if (Bpp <= 8) {
      const size_t Max = size_t(1) << Bpp;
      size_t Count = ClrUsed == 0 || ClrUsed > Max ? Max : ClrUsed;
      const size_t EntrySize = Core ? 3 : 4;
      // Files that leave the palette short before the pixels are tolerated.
      const int64_t HeaderEnd = Stream.Position();
      // The palette is cut to what fits before the pixel offset. With the header ending 54 bytes
      // in and OffBits 566, an 8-bit file has room for (566 - 54) / 4 = 128 entries; the missing
      // entries stay black.
      if (OffBits != 0 && int64_t(OffBits) > HeaderEnd - Start) {
        size_t Room = size_t(int64_t(OffBits) - (HeaderEnd - Start)) / EntrySize;
        if (Room < Count) Count = Room;
      }
      std::vector<uint8_t> Raw(Count * EntrySize);
      ReadExact(Stream, Raw.data(), Raw.size());
      Palette.assign(Max, clBlack32);
      for (size_t I = 0; I < Count; ++I)
        Palette[I] = Color32(Raw[I * EntrySize + 2], Raw[I * EntrySize + 1], Raw[I * EntrySize]);
    }

    const int64_t Pos = Stream.Position() - Start;
    // Seeks only forward: an OffBits pointing back into the headers or palette is ignored, and the
    // pixels are read from the current position.
    if (OffBits != 0 && int64_t(OffBits) >= Pos) Stream.SetPosition(Start + OffBits);
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 72 bits, which rounds up
    // to 96, so 12 bytes.
    const size_t Stride = ((size_t(W) * Bpp + 31) / 32) * 4;
    const int64_t DataSize = int64_t(Stride) * H;
    // Checked before allocating, so a header that claims a huge picture fails without a huge
    // allocation.
    if (codec::Remaining(Stream) < DataSize) throw TBmpError{"file too short for its image size"};
    std::vector<uint8_t> Data(static_cast<size_t>(DataSize));
    ReadExact(Stream, Data.data(), Data.size());

    if (!HaveMasks && Bpp == 16) {
      Masks[0] = 0x7C00;
      Masks[1] = 0x03E0;
      Masks[2] = 0x001F;
    }
    const TChannel R(Masks[0]), G(Masks[1]), B(Masks[2]), A(Masks[3]);
    const bool AlphaFromFile = (Bpp == 32 && !HaveMasks) || (HaveMasks && Masks[3] != 0);

    std::vector<TColor32> Pixels(size_t(W) * size_t(H));
    bool AnyAlpha = false;
    for (int64_t Y = 0; Y < H; ++Y) {
      const uint8_t* Row = Data.data() + size_t(Y) * Stride;
      // Bottom-up files store the last picture row first, so file row Y goes to bitmap row H - 1 -
      // Y.
      TColor32* D = Pixels.data() + size_t(TopDown ? Y : H - 1 - Y) * size_t(W);
      for (int64_t X = 0; X < W; ++X) {
        TColor32 C = 0;
        switch (Bpp) {
          // Packed pixels are most significant bit first: at 1 bit, X = 10 is bit 5 of byte 1; at
          // 4 bits, an even X takes the high nibble.
          case 1: C = Palette[(Row[X >> 3] >> (7 - (X & 7))) & 1]; break;
          case 4: C = Palette[(Row[X >> 1] >> (4 - 4 * (X & 1))) & 15]; break;
          case 8: C = Palette[Row[X]]; break;
          case 16: {
            uint32_t Px = Get16(Row + 2 * X);
            C = Color32(R.Get(Px), G.Get(Px), B.Get(Px), AlphaFromFile ? A.Get(Px) : 255);
            break;
          }
          case 24: C = Color32(Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]); break;
          case 32:
            if (HaveMasks) {
              uint32_t Px = Get32(Row + 4 * X);
              C = Color32(R.Get(Px), G.Get(Px), B.Get(Px), AlphaFromFile ? A.Get(Px) : 255);
            } else {
              C = Get32(Row + 4 * X);  // B, G, R, A: the TBitmap32 layout
            }
            break;
        }
        if (AlphaFromFile && AlphaComponent(C) != 0) AnyAlpha = true;
        D[X] = C;
      }
    }
    // A file whose alpha bytes are all 0 is taken to have no alpha and is made opaque.
    if (AlphaFromFile && !AnyAlpha)
      for (TColor32& C : Pixels) C |= 0xFF000000u;
    codec::CommitPixels(Bitmap, int(W), int(H), Pixels);
  } catch (const TBmpError& E) {
    codec::RaiseLoadError("BMP", E.Reason, FileName);
  } catch (const EStreamError& E) {
    codec::RaiseLoadError("BMP", E.what(), FileName);
  }
}

void SaveBmpInternal(const TBitmap32& Bitmap, TStream& Stream, const String* FileName) {
  const uint32_t W = uint32_t(Bitmap.Width()), H = uint32_t(Bitmap.Height());
  const uint64_t ImageSize = uint64_t(W) * H * 4;
  // The header's size fields are 32-bit, so a larger file cannot be described.
  if (ImageSize + FileHeaderSize + InfoHeaderSize > 0xFFFFFFFFu)
    codec::RaiseSaveError("BMP", "the picture is too large", FileName);
  uint8_t Hd[FileHeaderSize + InfoHeaderSize] = {};
  Hd[0] = 'B';
  Hd[1] = 'M';
  Put32(Hd + 2, uint32_t(sizeof Hd + ImageSize));
  Put32(Hd + 10, uint32_t(sizeof Hd));
  uint8_t* IH = Hd + FileHeaderSize;
  Put32(IH, uint32_t(InfoHeaderSize));
  Put32(IH + 4, W);
  Put32(IH + 8, H);  // positive: bottom-up
  Put16(IH + 12, 1);
  Put16(IH + 14, 32);
  Put32(IH + 16, BI_RGB);
  Put32(IH + 20, uint32_t(ImageSize));
  Stream.WriteBuffer(Hd, sizeof Hd);
  // Rows go bottom up to match the positive height. Each row is written as it is, since the
  // TBitmap32 layout is the file's B, G, R, A byte order.
  for (int Y = int(H) - 1; Y >= 0; --Y) Stream.WriteBuffer(Bitmap.ScanLine(Y), int64_t(W) * 4);
}

}  // namespace

void LoadBmpFromStream(TBitmap32& Bitmap, TStream& Stream) { LoadBmpInternal(Bitmap, Stream, nullptr); }

void LoadBmpFromFile(TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  LoadBmpInternal(Bitmap, S, &FileName);
}

void SaveBmpToStream(const TBitmap32& Bitmap, TStream& Stream) { SaveBmpInternal(Bitmap, Stream, nullptr); }

void SaveBmpToFile(const TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmCreate);
  SaveBmpInternal(Bitmap, S, &FileName);
}

}  // namespace yx
