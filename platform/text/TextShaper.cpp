// Shaping one line: characters the font lacks go to fallback faces, the
// text is split into runs of one face and one script, each run is shaped by
// HarfBuzz (kerning, ligatures, marks, right-to-left runs) and the glyphs
// are placed on whole pixels.
//
// Every advance is rounded to whole pixels on its own, as the platform's
// text output does with its integer advance widths. So a text's width is
// the sum of its glyphs' advances, the drawn extent agrees with it exactly,
// and the width of a concatenation is the sum of the widths of its parts
// wherever no kerning or ligature joins them (which the layout engine
// relies on when it measures words separately).
#include <hb.h>

#include <algorithm>

#include "platform/text/FontEngine.h"

namespace yx {

namespace {

constexpr size_t MaxCachedText = 256;
constexpr size_t MaxCachedPerFont = 1024;

int Round26(int64_t V) { return int(V >= 0 ? (V + 32) >> 6 : -((-V + 32) >> 6)); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters that belong with whatever precedes them: marks and format
// characters take the face of their base.
bool JoinsPrevious(hb_unicode_funcs_t* U, uint32_t Cp) {
  switch (hb_unicode_general_category(U, Cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return true;
    default:
      return Cp >= 0xFE00 && Cp <= 0xFE0F;  // variation selectors
  }
}

bool IsRealScript(hb_script_t S) {
  return S != HB_SCRIPT_COMMON && S != HB_SCRIPT_INHERITED && S != HB_SCRIPT_UNKNOWN && S != HB_SCRIPT_INVALID;
}

bool IsRtl(hb_script_t S) { return IsRealScript(S) && hb_script_get_horizontal_direction(S) == HB_DIRECTION_RTL; }

struct TRun {
  size_t Start = 0, End = 0;  // UTF-16 units
  size_t StrongEnd = 0;       // end of the last character of a real script
  TSizedFont* Font = nullptr;
  hb_script_t Script = HB_SCRIPT_COMMON;
};

void Shape(TFontInstance& Inst, std::u16string_view Text, TShapedText& Out) {
  if (!Inst.Primary || Text.empty()) return;
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  const size_t n = Text.size();

  // Unpaired surrogates become U+FFFD and control characters zero-width
  // spaces (invisible, no advance); both keep one unit, so positions hold.
  std::u16string s(Text);
  std::vector<TRun> runs;
  TFontFace* primaryFace = Inst.Primary->Face;
  for (size_t i = 0; i < n;) {
    uint32_t cp = s[i];
    size_t len = 1;
    if (IsHighSurrogate(s[i]) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
      cp = 0x10000u + ((uint32_t(s[i]) - 0xD800u) << 10) + (uint32_t(s[i + 1]) - 0xDC00u);
      len = 2;
    } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
      cp = 0xFFFD;
      s[i] = char16_t(cp);
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      cp = 0x200B;
      s[i] = char16_t(cp);
    }

    TSizedFont* font = Inst.Primary;
    if (!primaryFace->GlyphIndex(cp)) {
      if (cp == 0x200B || JoinsPrevious(ufuncs, cp)) {
        if (!runs.empty()) font = runs.back().Font;
      } else if (TSizedFont* fb = FallbackFont(Inst, cp)) {
        font = fb;
      }
    }
    hb_script_t script = hb_unicode_script(ufuncs, cp);
    bool real = IsRealScript(script);
    if (runs.empty() || runs.back().Font != font) {
      runs.push_back(TRun{i, i, i, font, real ? script : HB_SCRIPT_COMMON});
    } else if (real && IsRealScript(runs.back().Script) && runs.back().Script != script) {
      // Spaces and punctuation between a right-to-left run and what follows
      // take the line's (left-to-right) direction: they go with the next run.
      TRun& prev = runs.back();
      size_t start = IsRtl(prev.Script) ? prev.StrongEnd : i;
      prev.End = start;
      runs.push_back(TRun{start, i, i, font, script});
    } else if (real && !IsRealScript(runs.back().Script)) {
      runs.back().Script = script;
    }
    i += len;
    runs.back().End = i;
    if (real) runs.back().StrongEnd = i;
  }
  if (!runs.empty() && IsRtl(runs.back().Script) && runs.back().StrongEnd < runs.back().End) {
    TRun& prev = runs.back();
    TRun tail{prev.StrongEnd, prev.End, prev.End, prev.Font, HB_SCRIPT_COMMON};
    prev.End = prev.StrongEnd;
    runs.push_back(tail);
  }

  // Runs are placed left to right in logical order, except that a sequence
  // of right-to-left runs is placed in reverse (a minimal bidi: the line is
  // taken as left-to-right and each run reads in its own direction).
  std::vector<size_t> order;
  order.reserve(runs.size());
  for (size_t r = 0; r < runs.size();) {
    size_t e = r + 1;
    if (IsRtl(runs[r].Script))
      while (e < runs.size() && IsRtl(runs[e].Script)) ++e;
    for (size_t k = e; k > r; --k) order.push_back(k - 1);
    r = e;
  }

  hb_buffer_t* buf = ShapingBuffer();
  const auto* data = reinterpret_cast<const uint16_t*>(s.data());
  int64_t pen = 0;
  for (size_t r : order) {
    const TRun& run = runs[r];
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf16(buf, data, int(n), unsigned(run.Start), int(run.End - run.Start));
    hb_script_t script = IsRealScript(run.Script) ? run.Script : HB_SCRIPT_LATIN;
    hb_buffer_set_script(buf, script);
    hb_buffer_set_direction(buf, IsRtl(script) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    if (run.Start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (run.End == n) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buf, hb_buffer_flags_t(flags));
    hb_shape(run.Font->HbFont, buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned g = 0; g < count; ++g) {
      int64_t adv26 = pos[g].x_advance;
      if (run.Font->SynthBold && adv26 != 0) adv26 += run.Font->BoldStrength;
      TPlacedGlyph pg;
      pg.Font = run.Font;
      pg.Gid = info[g].codepoint;
      pg.PenX = int(pen);
      pg.Advance = Round26(adv26);
      pg.XOffset = Round26(pos[g].x_offset);
      pg.YOffset = Round26(pos[g].y_offset);
      pg.Cluster = info[g].cluster;
      pen += pg.Advance;
      Out.Glyphs.push_back(pg);
    }
  }
  Out.Width = int(std::clamp<int64_t>(pen, 0, INT32_MAX));
}

}  // namespace

std::shared_ptr<const TShapedText> ShapeText(TFontInstance& Inst, std::u16string_view Text) {
  const bool cacheable = Text.size() <= MaxCachedText;
  if (cacheable) {
    auto it = Inst.ShapeCache.find(Text);
    if (it != Inst.ShapeCache.end()) return it->second;
  }
  auto shaped = std::make_shared<TShapedText>();
  Shape(Inst, Text, *shaped);
  if (cacheable) {
    if (Inst.ShapeCache.size() >= MaxCachedPerFont) Inst.ShapeCache.clear();
    Inst.ShapeCache.emplace(std::u16string(Text), shaped);
  }
  return shaped;
}

}  // namespace yx
