/*
 * Shared codec helpers compose and throw EInvalidGraphic messages, validate decoded sizes and copy
 * finished pixels into the target bitmap. Codecs make that copy last, so a failure leaves the
 * bitmap untouched.
 */
#include "platform/gfx/codecs/CodecSupport.h"

#include <cstring>

#include "platform/gfx/codecs/Png.h"

namespace yx::codec {

namespace {

// Gives, for example, 'Cannot load BMP image "a.bmp": not a bitmap file'; an empty Reason reads
// "unknown error".
std::string Compose(const char* Verb, const char* Format, const std::string& Reason, const String* FileName) {
  std::string Msg = std::string(Verb) + " " + Format + " image";
  if (FileName) Msg += " \"" + Utf16ToUtf8(*FileName) + "\"";
  Msg += ": ";
  Msg += Reason.empty() ? std::string("unknown error") : Reason;
  return Msg;
}

}  // namespace

void RaiseLoadError(const char* Format, const std::string& Reason, const String* FileName) {
  throw EInvalidGraphic(Compose("Cannot load", Format, Reason, FileName));
}

void RaiseSaveError(const char* Format, const std::string& Reason, const String* FileName) {
  throw EInvalidGraphic(Compose("Cannot save", Format, Reason, FileName));
}

const char* CheckImageSize(int64_t W, int64_t H) {
  if (W <= 0 || H <= 0) return "invalid image dimensions";
  if (W > MaxImageSide || H > MaxImageSide || W * H > MaxImagePixels) return "image dimensions too large";
  return nullptr;
}

void CommitPixels(TBitmap32& Dst, int W, int H, const std::vector<TColor32>& Pixels) {
  if (W <= 0 || H <= 0) {
    Dst.SetSize(0, 0);
    return;
  }
  Dst.SetSize(W, H);
  // Pixels must hold at least W * H entries; they are copied in one block.
  std::memcpy(Dst.Bits(), Pixels.data(), size_t(W) * size_t(H) * sizeof(TColor32));
}

void CopyMessage(char* Dst, size_t Size, const char* Src) {
  if (Size == 0) return;
  if (!Src) Src = "";
  size_t N = std::strlen(Src);
  // Truncates with room for the terminator: Size 4 and "hello" give "hel".
  if (N >= Size) N = Size - 1;
  std::memcpy(Dst, Src, N);
  Dst[N] = 0;
}

int64_t Remaining(TStream& S) {
  int64_t R = S.Size() - S.Position();
  return R > 0 ? R : 0;
}

}  // namespace yx::codec
