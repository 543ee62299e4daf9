#pragma once
// Helpers shared by the image codecs: error messages, size checks and the
// final copy of a decoded picture into its target bitmap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace yx::codec {

// Raises EInvalidGraphic: 'Cannot load <Format> image "<file>": <Reason>'
// (without the name when FileName is null).
[[noreturn]] void RaiseLoadError(const char* Format, const std::string& Reason, const String* FileName);
[[noreturn]] void RaiseSaveError(const char* Format, const std::string& Reason, const String* FileName);

// nullptr when a W x H picture is acceptable, else the reason it is not.
const char* CheckImageSize(int64_t W, int64_t H);

// Replaces Dst's pixels by W x H pixels in TBitmap32 layout; draw settings
// stay. Pixels may be empty when W or H is 0.
void CommitPixels(TBitmap32& Dst, int W, int H, const std::vector<TColor32>& Pixels);

// Copies a C message into a fixed buffer (always terminated).
void CopyMessage(char* Dst, size_t Size, const char* Src);

// Bytes left to read in S from its position (0 when unknown).
int64_t Remaining(TStream& S);

}  // namespace yx::codec
