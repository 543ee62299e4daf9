#pragma once
// One fuzzing step of the SVG code over arbitrary bytes, shared by the
// libFuzzer target (svg_fuzzer.cpp) and the regular test that replays a
// corpus through it: the bytes are read as an SVG document, prepared and
// drawn at small sizes at a few times, with and without an override colour;
// the same text goes through the lenient path-data reader and (cut to a few
// kilobytes) through the strict path renderer, whose exceptions are the
// expected answer to bad text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "yxskin/svg/uYxSkinGraphics.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx::fuzz {

// Larger inputs are cut: beyond this the fuzzer only measures throughput.
inline constexpr size_t kMaxSvgFuzzInput = size_t(1) << 20;
inline constexpr size_t kMaxStrictPathInput = 4096;

inline void FuzzSvgOnce(const uint8_t* Data, size_t Size) {
  if (Size > kMaxSvgFuzzInput) Size = kMaxSvgFuzzInput;
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const String text = DecodeText(bytes);

  TYxSvgDocument doc(text);
  float w = 0, h = 0;
  doc.GetOriginalSize(w, h);
  TBitmap32 bmp;
  bmp.SetCombineMode(cmMerge);
  doc.RenderAt(&bmp, 24, 24, 0, 0, false, 1.0f);
  double later = doc.HasAnimation() && std::isfinite(doc.Duration()) ? doc.Duration() * 0.37 : 1.25;
  bmp.SetCombineMode(cmBlend);
  doc.RenderAt(&bmp, 17, 31, later, 0x80FF0000, true, 0.5f);

  FlattenSvgPathData(text);

  TBitmap32 canvas(16, 16);
  TYxSVGPathRenderer renderer(&canvas);
  try {
    renderer.SetPath(bytes.substr(0, kMaxStrictPathInput));
  } catch (const Exception&) {
    // Unreadable path text raises; that is the strict reader's answer.
  }
}

}  // namespace yx::fuzz
