#include "platform/gfx/codecs/Jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "platform/gfx/codecs/CodecSupport.h"

namespace yx {

namespace {

// libjpeg reports errors through error_exit, which must not return: we
// longjmp back to the frame that started the operation. That frame holds
// only plain data; the libjpeg objects and the pixel buffer live in a
// context object owned by the C++ caller. Stream callbacks catch every
// exception and turn it into the same longjmp after leaving the catch block.

constexpr size_t JpegBufferSize = 16384;
// Progressive files may repeat scans; a sane file needs a few dozen. Many
// more is a known way to make decoding take forever.
constexpr int MaxJpegScans = 1000;
// Huffman-coded data spends at least one bit on every 8 x 8 block of the
// least sampled component present, so a file cannot describe more than
// about 2048 pixels per byte. Headers promising more are rejected before
// the picture's memory is allocated. Arithmetic coding has no such floor.
constexpr int64_t MaxPixelsPerByte = 2048;
constexpr int64_t FreePixels = int64_t(1) << 20;

struct TJpegErr {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX + 64];
};

[[noreturn]] void JpegFail(TJpegErr* Err, const char* Msg) {
  if (!Err->Message[0]) codec::CopyMessage(Err->Message, sizeof Err->Message, Msg);
  std::longjmp(Err->Jump, 1);
}

void JpegErrorExit(j_common_ptr Info) {
  auto* Err = reinterpret_cast<TJpegErr*>(Info->err);
  if (!Err->Message[0]) (*Info->err->format_message)(Info, Err->Message);
  std::longjmp(Err->Jump, 1);
}

// libjpeg's default prints to stderr; messages are reported by exceptions.
void JpegOutputMessage(j_common_ptr) {}


void JpegProgress(j_common_ptr Info) {
  if (!Info->is_decompressor) return;
  auto* D = reinterpret_cast<j_decompress_ptr>(Info);
  if (D->input_scan_number > MaxJpegScans) JpegFail(reinterpret_cast<TJpegErr*>(Info->err), "too many scans");
}

// ---------------------------------------------------------------- reading

struct TJpegSrc {
  jpeg_source_mgr Pub;
  TStream* Stream;
  TJpegErr* Err;
  bool HeaderDone;   // the frame header and first scan header were read
  int EofCount;      // end-of-data markers supplied at the end of the stream
  bool DataMissing;  // the decoder ran out of coded data after the end
  JOCTET Buffer[JpegBufferSize];
};

// Warnings about corrupt data keep the partial picture, except running out
// of coded data after the end of the stream: that is a truncated file.
void JpegEmitMessage(j_common_ptr Info, int Level) {
  if (Level >= 0) return;
  Info->err->num_warnings++;
  if (Info->is_decompressor && Info->err->msg_code == JWRN_HIT_MARKER) {
    auto* S = reinterpret_cast<TJpegSrc*>(reinterpret_cast<j_decompress_ptr>(Info)->src);
    if (S && S->EofCount > 0) S->DataMissing = true;
  }
}

void SrcInit(j_decompress_ptr) {}

boolean SrcFill(j_decompress_ptr Info) {
  auto* S = reinterpret_cast<TJpegSrc*>(Info->src);
  int64_t N = 0;
  bool Failed = false;
  try {
    N = S->Stream->Read(S->Buffer, int64_t(JpegBufferSize));
  } catch (const std::exception& E) {
    codec::CopyMessage(S->Err->Message, sizeof S->Err->Message, E.what());
    Failed = true;
  } catch (...) {
    Failed = true;
  }
  if (Failed) JpegFail(S->Err, "stream read error");
  if (N <= 0) {
    // Supply an end marker. A file that lacks only its end marker loads;
    // when the decoder wanted more than that, the file is truncated.
    if (!S->HeaderDone || S->EofCount > 0) JpegFail(S->Err, "premature end of file");
    ++S->EofCount;
    S->Buffer[0] = 0xFF;
    S->Buffer[1] = JPEG_EOI;
    N = 2;
  }
  S->Pub.next_input_byte = S->Buffer;
  S->Pub.bytes_in_buffer = size_t(N);
  return TRUE;
}

void SrcSkip(j_decompress_ptr Info, long Count) {
  auto* S = reinterpret_cast<TJpegSrc*>(Info->src);
  if (Count <= 0) return;
  while (size_t(Count) > S->Pub.bytes_in_buffer) {
    Count -= long(S->Pub.bytes_in_buffer);
    SrcFill(Info);
  }
  S->Pub.next_input_byte += Count;
  S->Pub.bytes_in_buffer -= size_t(Count);
}

// Leaves the stream just after the end marker: what was read ahead goes back.
void SrcTerm(j_decompress_ptr Info) {
  auto* S = reinterpret_cast<TJpegSrc*>(Info->src);
  if (S->Pub.bytes_in_buffer == 0) return;
  try {
    S->Stream->Seek(-int64_t(S->Pub.bytes_in_buffer), soCurrent);
  } catch (...) {
  }
}

struct TJpegReadCtx {
  jpeg_decompress_struct Info;
  TJpegErr Err;
  TJpegSrc Src;
  jpeg_progress_mgr Progress;
  std::vector<TColor32> Pixels;
  int Width = 0, Height = 0;
  int64_t Available = 0;
  bool Cmyk = false, Inverted = false;
};

bool AllocPixels(TJpegReadCtx* C, size_t Count) noexcept {
  try {
    C->Pixels.assign(Count, 0);
    return true;
  } catch (...) {
    return false;
  }
}

bool DecodeJpegCore(TJpegReadCtx* C) {
  std::memset(&C->Info, 0, sizeof C->Info);
  C->Info.err = jpeg_std_error(&C->Err.Pub);
  C->Err.Pub.error_exit = JpegErrorExit;
  C->Err.Pub.output_message = JpegOutputMessage;
  C->Err.Pub.emit_message = JpegEmitMessage;
  C->Err.Message[0] = 0;
  if (setjmp(C->Err.Jump)) {
    jpeg_destroy_decompress(&C->Info);
    return false;
  }
  jpeg_create_decompress(&C->Info);
  C->Src.Pub.init_source = SrcInit;
  C->Src.Pub.fill_input_buffer = SrcFill;
  C->Src.Pub.skip_input_data = SrcSkip;
  C->Src.Pub.resync_to_restart = jpeg_resync_to_restart;
  C->Src.Pub.term_source = SrcTerm;
  C->Src.Pub.bytes_in_buffer = 0;
  C->Src.Pub.next_input_byte = nullptr;
  C->Src.Err = &C->Err;
  C->Src.HeaderDone = false;
  C->Src.EofCount = 0;
  C->Src.DataMissing = false;
  C->Info.src = &C->Src.Pub;
  C->Progress.progress_monitor = JpegProgress;
  C->Info.progress = &C->Progress;

  jpeg_read_header(&C->Info, TRUE);
  C->Src.HeaderDone = true;
  if (const char* Bad = codec::CheckImageSize(C->Info.image_width, C->Info.image_height)) JpegFail(&C->Err, Bad);
  if (!C->Info.arith_code &&
      int64_t(C->Info.image_width) * C->Info.image_height > C->Available * MaxPixelsPerByte + FreePixels)
    JpegFail(&C->Err, "file too short for its image size");
  if (C->Info.jpeg_color_space == JCS_CMYK || C->Info.jpeg_color_space == JCS_YCCK) {
    C->Info.out_color_space = JCS_CMYK;
    C->Cmyk = true;
    C->Inverted = C->Info.saw_Adobe_marker;
  } else {
    C->Info.out_color_space = JCS_EXT_BGRA;
  }
  jpeg_start_decompress(&C->Info);
  if (C->Info.output_components != 4) JpegFail(&C->Err, "unsupported colour format");
  C->Width = int(C->Info.output_width);
  C->Height = int(C->Info.output_height);
  if (!AllocPixels(C, size_t(C->Width) * size_t(C->Height))) JpegFail(&C->Err, "out of memory");
  while (C->Info.output_scanline < C->Info.output_height) {
    JSAMPROW Row = reinterpret_cast<JSAMPROW>(C->Pixels.data() + size_t(C->Info.output_scanline) * C->Width);
    if (jpeg_read_scanlines(&C->Info, &Row, 1) != 1 || C->Src.DataMissing)
      JpegFail(&C->Err, "premature end of file");
  }
  jpeg_finish_decompress(&C->Info);
  if (C->Src.DataMissing) JpegFail(&C->Err, "premature end of file");
  jpeg_destroy_decompress(&C->Info);
  return true;
}

void LoadJpegInternal(TBitmap32& Bitmap, TStream& Stream, const String* FileName) {
  auto C = std::make_unique<TJpegReadCtx>();
  C->Src.Stream = &Stream;
  C->Available = codec::Remaining(Stream);
  if (!DecodeJpegCore(C.get())) codec::RaiseLoadError("JPEG", C->Err.Message, FileName);
  if (C->Cmyk) {
    for (TColor32& P : C->Pixels) {
      const uint8_t* B = reinterpret_cast<const uint8_t*>(&P);
      unsigned Cc = B[0], M = B[1], Y = B[2], K = B[3];
      if (!C->Inverted) {
        Cc = 255 - Cc;
        M = 255 - M;
        Y = 255 - Y;
        K = 255 - K;
      }
      // Now every value is "amount of light": 255 - ink.
      P = Color32(uint8_t((Cc * K + 127) / 255), uint8_t((M * K + 127) / 255), uint8_t((Y * K + 127) / 255));
    }
  }
  codec::CommitPixels(Bitmap, C->Width, C->Height, C->Pixels);
}

// ---------------------------------------------------------------- writing

struct TJpegDest {
  jpeg_destination_mgr Pub;
  TStream* Stream;
  TJpegErr* Err;
  JOCTET Buffer[JpegBufferSize];
};

void DestWrite(TJpegDest* D, size_t Count) {
  bool Failed = false;
  try {
    D->Stream->WriteBuffer(D->Buffer, int64_t(Count));
  } catch (const std::exception& E) {
    codec::CopyMessage(D->Err->Message, sizeof D->Err->Message, E.what());
    Failed = true;
  } catch (...) {
    Failed = true;
  }
  if (Failed) JpegFail(D->Err, "stream write error");
}

void DestInit(j_compress_ptr Info) {
  auto* D = reinterpret_cast<TJpegDest*>(Info->dest);
  D->Pub.next_output_byte = D->Buffer;
  D->Pub.free_in_buffer = JpegBufferSize;
}

boolean DestEmpty(j_compress_ptr Info) {
  auto* D = reinterpret_cast<TJpegDest*>(Info->dest);
  DestWrite(D, JpegBufferSize);
  D->Pub.next_output_byte = D->Buffer;
  D->Pub.free_in_buffer = JpegBufferSize;
  return TRUE;
}

void DestTerm(j_compress_ptr Info) {
  auto* D = reinterpret_cast<TJpegDest*>(Info->dest);
  size_t Count = JpegBufferSize - D->Pub.free_in_buffer;
  if (Count > 0) DestWrite(D, Count);
}

struct TJpegWriteCtx {
  jpeg_compress_struct Info;
  TJpegErr Err;
  TJpegDest Dest;
  const TBitmap32* Bitmap = nullptr;
  int Quality = 90;
};

bool EncodeJpegCore(TJpegWriteCtx* C) {
  std::memset(&C->Info, 0, sizeof C->Info);
  C->Info.err = jpeg_std_error(&C->Err.Pub);
  C->Err.Pub.error_exit = JpegErrorExit;
  C->Err.Pub.output_message = JpegOutputMessage;
  C->Err.Pub.emit_message = JpegEmitMessage;
  C->Err.Message[0] = 0;
  if (setjmp(C->Err.Jump)) {
    jpeg_destroy_compress(&C->Info);
    return false;
  }
  jpeg_create_compress(&C->Info);
  C->Dest.Pub.init_destination = DestInit;
  C->Dest.Pub.empty_output_buffer = DestEmpty;
  C->Dest.Pub.term_destination = DestTerm;
  C->Dest.Err = &C->Err;
  C->Info.dest = &C->Dest.Pub;
  C->Info.image_width = JDIMENSION(C->Bitmap->Width());
  C->Info.image_height = JDIMENSION(C->Bitmap->Height());
  // TBitmap32 rows are B,G,R,A in memory; the fourth byte is ignored.
  C->Info.input_components = 4;
  C->Info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&C->Info);
  jpeg_set_quality(&C->Info, C->Quality, TRUE);
  jpeg_start_compress(&C->Info, TRUE);
  while (C->Info.next_scanline < C->Info.image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW Row = reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(C->Bitmap->ScanLine(int(C->Info.next_scanline))));
    jpeg_write_scanlines(&C->Info, &Row, 1);
  }
  jpeg_finish_compress(&C->Info);
  jpeg_destroy_compress(&C->Info);
  return true;
}

void SaveJpegInternal(const TBitmap32& Bitmap, TStream& Stream, int Quality, const String* FileName) {
  if (Bitmap.Empty()) codec::RaiseSaveError("JPEG", "the picture is empty", FileName);
  if (Bitmap.Width() > 65500 || Bitmap.Height() > 65500) codec::RaiseSaveError("JPEG", "the picture is too large", FileName);
  auto C = std::make_unique<TJpegWriteCtx>();
  C->Bitmap = &Bitmap;
  C->Quality = Quality < 1 ? 1 : Quality > 100 ? 100 : Quality;
  C->Dest.Stream = &Stream;
  if (!EncodeJpegCore(C.get())) codec::RaiseSaveError("JPEG", C->Err.Message, FileName);
}

}  // namespace

void LoadJpegFromStream(TBitmap32& Bitmap, TStream& Stream) { LoadJpegInternal(Bitmap, Stream, nullptr); }

void LoadJpegFromFile(TBitmap32& Bitmap, const String& FileName) {
  TFileStream S(FileName, fmOpenRead | fmShareDenyNone);
  LoadJpegInternal(Bitmap, S, &FileName);
}

void SaveJpegToStream(const TBitmap32& Bitmap, TStream& Stream, int Quality) {
  SaveJpegInternal(Bitmap, Stream, Quality, nullptr);
}

void SaveJpegToFile(const TBitmap32& Bitmap, const String& FileName, int Quality) {
  if (Bitmap.Empty()) codec::RaiseSaveError("JPEG", "the picture is empty", &FileName);
  TFileStream S(FileName, fmCreate);
  SaveJpegInternal(Bitmap, S, Quality, &FileName);
}

}  // namespace yx
