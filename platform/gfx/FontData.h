#pragma once
// The description of a font as pictures and canvases carry it. It is pure
// data: the text layer (platform/text) matches it to a face and draws with
// it. Values follow the platform's conventions: Height < 0 is the character
// (em) height in pixels, Height > 0 the cell height (ascent + descent),
// Size is in points at 96 pixels per inch.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Color32.h"

namespace yx {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// Quality: non-antialiased renders 1-bit glyphs; every other value renders
// grey anti-aliased glyphs (sub-pixel quality is drawn as grey too).
enum class TFontQuality : uint8_t {
  fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};
using enum TFontQuality;

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, GB2312_CHARSET = 134;

constexpr int DefaultPixelsPerInch = 96;

struct TFontData {
  std::u16string Name = u"Tahoma";
  int32_t Height = -11;  // 8 points at 96 DPI
  TFontStyles Style = 0;
  TColor Color = 0;      // clWindowText resolved; system colours allowed
  TFontCharset Charset = DEFAULT_CHARSET;
  TFontQuality Quality = fqDefault;
  TFontPitch Pitch = fpDefault;
  int32_t Orientation = 0;  // tenths of a degree, anticlockwise

  // Points <-> pixels as the platform computes them: Height = -MulDiv(Size, 96, 72).
  int32_t Size() const;
  void SetSize(int32_t Points);

  friend bool operator==(const TFontData&, const TFontData&) = default;
};

}  // namespace yx
