#pragma once
// Fonts: matching a font description to an installed face (with fallback
// faces for characters the face lacks), sizing, metrics, shaping and glyph
// drawing into 32-bit bitmaps. Faces and glyphs are cached process-wide;
// everything here runs on the user-interface thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FontData.h"
#include "platform/rtl/Types.h"

namespace yx {

// Metrics of a sized font, in pixels, as the platform reports them.
struct TTextMetric {
  int tmHeight = 0;            // ascent + descent
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;   // tmHeight - em height
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 400;
  bool tmItalic = false;
};

const TTextMetric& GetTextMetrics(const TFontData& Font);
// Advance width of Text shaped as one line (no line breaks interpreted).
int TextWidth(const TFontData& Font, std::u16string_view Text);
// Width as above and the line height (tmHeight).
TSize TextExtent(const TFontData& Font, std::u16string_view Text);

// Draws one line of text with the top-left corner of its cell at (X, Y) in
// Color (its alpha scales the coverage), blended over Dst honouring its
// combine mode, clipped to Clip (or Dst's ClipRect when null). Glyphs of
// Text[UnderlineStart, +UnderlineLength) get an underline (mnemonics).
// AntiAlias false draws 1-bit glyphs whatever the font's quality says.
void DrawTextLine(TBitmap32& Dst, const TFontData& Font, int X, int Y, std::u16string_view Text, TColor32 Color,
                  const TRect* Clip = nullptr, int UnderlineStart = 0, int UnderlineLength = 0,
                  bool AntiAlias = true);

// Lays out and draws Text in R with DrawText format flags (DT_* from
// TextLayout.h); with DT_CALCRECT only measures and updates R. Returns
// the text height as the platform's DrawText does.
int DrawTextFormatted(TBitmap32* Dst, const TFontData& Font, std::u16string_view Text, TRect& R, uint32_t Format,
                      TColor32 Color, bool AntiAlias = true);

// Face matching. Family names the library uses ("Tahoma", "Segoe UI",
// "Microsoft YaHei", "SimSun", "Arial", ...) map to installed families with
// close metrics; fontconfig resolves the rest. RegisterFontFile pins a
// family (and style) to a font file, ahead of fontconfig: tests use it so
// their results do not depend on the machine's fonts.
void RegisterFontFile(const std::u16string& Family, TFontStyles Style, const std::string& Path, int FaceIndex = 0);
void ClearRegisteredFonts();
// The family names an application can ask for: the installed families and
// the usual names that map onto them (Tahoma, Arial, 宋体...), sorted,
// each once.
std::vector<std::u16string> ListFontFamilies();
// The file and face index a description resolves to ("" when none at all).
std::string MatchFontFile(const std::u16string& Family, TFontStyles Style, int* FaceIndex = nullptr);

// The glyph cache keeps rendered glyphs by (face, pixel size, synthetic
// style, anti-aliasing, orientation, glyph), least recently used first out,
// bounded by a glyph count and a byte budget. ClearGlyphCache empties it and
// the cache of shaped texts (benchmarks use it to measure cold drawing).
struct TGlyphCacheStats {
  size_t Glyphs = 0;
  size_t Bytes = 0;
  uint64_t Hits = 0, Misses = 0;
};
constexpr size_t GlyphCacheMaxGlyphs = 4096;
constexpr size_t GlyphCacheMaxBytes = size_t(16) << 20;
void ClearGlyphCache();
TGlyphCacheStats GetGlyphCacheStats();

}  // namespace yx
