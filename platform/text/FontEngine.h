#pragma once
// The machinery behind Fonts.h: loaded faces, sized fonts, resolved font
// descriptions, shaping and the glyph cache. Only the text layer and its
// tests include this header; everything runs on the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/FontData.h"
#include "platform/text/Fonts.h"

struct FT_FaceRec_;
struct FT_SizeRec_;
struct hb_blob_t;
struct hb_buffer_t;
struct hb_face_t;
struct hb_font_t;

namespace yx {

// One face of one font file, loaded once and shared by every size.
struct TFontFace {
  std::string Path;
  int Index = 0;
  hb_blob_t* Blob = nullptr;   // the file's bytes (FreeType reads them too)
  hb_face_t* HbFace = nullptr;
  FT_FaceRec_* FtFace = nullptr;

  // Design metrics in font units.
  int UnitsPerEm = 2048;
  bool HasOS2 = false;
  int WinAscent = 0, WinDescent = 0;        // OS/2 (when HasOS2)
  int HheaAscender = 0, HheaDescender = 0;  // hhea (descender negative)
  int HheaLineGap = 0;
  int XAvgCharWidth = 0;
  int BBoxWidth = 0;
  int UnderlinePosition = 0, UnderlineThickness = 0;  // post: centre of the stroke, below is negative
  int StrikeoutPosition = 0, StrikeoutSize = 0;       // OS/2: top of the stroke above the baseline
  int WeightClass = 400;

  // Glyph index of a code point in this face (0 = none).
  uint32_t GlyphIndex(uint32_t CodePoint) const;
  ~TFontFace();
};

// A face at one pixel em size with its synthetic styles.
struct TSizedFont {
  TFontFace* Face = nullptr;
  int PixelSize = 0;
  bool SynthBold = false, SynthItalic = false;
  int BoldStrength = 0;  // 26.6 pixels the synthetic bold widens each glyph by
  uint32_t Id = 0;       // distinct per sized font, part of the glyph cache key
  FT_SizeRec_* FtSize = nullptr;
  hb_font_t* HbFont = nullptr;
  ~TSizedFont();
};

// Result of matching a family and style to a face.
struct TFaceMatch {
  std::string Path;
  int Index = 0;
  bool SynthBold = false, SynthItalic = false;
  bool Found() const { return !Path.empty(); }
};
TFaceMatch MatchFace(const std::u16string& Family, TFontStyles Style, TFontPitch Pitch = fpDefault);

// One shaped glyph, positions in whole pixels relative to the line's start
// on the baseline; Y grows upwards as in the font.
struct TPlacedGlyph {
  TSizedFont* Font = nullptr;
  uint32_t Gid = 0;
  int PenX = 0;     // pen position before this glyph
  int Advance = 0;  // whole pixels
  int XOffset = 0, YOffset = 0;
  uint32_t Cluster = 0;  // index of the first UTF-16 unit of its cluster
};

struct TShapedText {
  std::vector<TPlacedGlyph> Glyphs;
  int Width = 0;  // sum of the rounded advances
};

// A font description resolved to its primary sized font and metrics.
struct TFontInstance {
  TSizedFont* Primary = nullptr;  // null when no face could be loaded at all
  int PixelSize = 11;             // em height in pixels
  TFontStyles Style = 0;          // bold/italic as requested
  TTextMetric Metrics;
  // Decorations relative to the baseline (positive is below it).
  int UnderlineTop = 1, UnderlineThickness = 1;
  int StrikeoutTop = -3, StrikeoutThickness = 1;
  struct THash {
    using is_transparent = void;
    size_t operator()(std::u16string_view S) const { return std::hash<std::u16string_view>{}(S); }
  };
  std::unordered_map<std::u16string, std::shared_ptr<const TShapedText>, THash, std::equal_to<>> ShapeCache;
};

TFontInstance& ResolveFont(const TFontData& Font);

// Em height in pixels the description asks for, clamped to 1..2048.
int FontPixelSize(const TFontData& Font);

// Shapes one line (no line breaks interpreted). Results of short texts are
// cached per font instance.
std::shared_ptr<const TShapedText> ShapeText(TFontInstance& Inst, std::u16string_view Text);

// Coverage of one rendered glyph: Width x Height bytes, 0..255 (1-bit
// rendering is expanded to 0/255). Left/Top place the bitmap relative to the
// glyph origin (Top is the distance from the baseline up to the first row).
struct TGlyphImage {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uint8_t> Coverage;
};

// The face (sized like Inst) that draws Cp when Inst's own face lacks it:
// the CJK face for CJK text, otherwise the installed face fontconfig finds
// for the code point; null when there is none. Cached per code point.
TSizedFont* FallbackFont(const TFontInstance& Inst, uint32_t Cp);
// The one shaping buffer, reused between calls.
hb_buffer_t* ShapingBuffer();

// The rendered glyph, from the cache when it is there. The pointer is valid
// until the next call. Orientation is in tenths of a degree, anticlockwise.
const TGlyphImage* GetGlyphImage(TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation);

}  // namespace yx
