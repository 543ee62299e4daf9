#pragma once
// A DrawText-compatible layout engine. It knows nothing about fonts: it asks
// a TTextPainter to measure runs of text and to draw the lines it has laid
// out, so the same rules serve bitmaps, canvases and tests.
#include <cstdint>
#include <string_view>

#include "platform/rtl/Types.h"

namespace yx {

// Format flags, with the platform's values.
constexpr uint32_t DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_TABSTOP = 0x80, DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400,
                   DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000,
                   DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
                   DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000, DT_NOFULLWIDTHCHARBREAK = 0x80000,
                   DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000;

// What the layout engine needs from a font and a surface.
class TTextPainter {
 public:
  virtual ~TTextPainter() = default;
  // Advance width in pixels of Text shaped as one run (kerning inside it
  // counted). Must be consistent with what DrawRun draws.
  virtual int TextWidth(std::u16string_view Text) = 0;
  // Line height (ascent + descent), ascent, external leading, and the
  // average character width (tab stops are 8 of them).
  virtual int LineHeight() = 0;
  virtual int Ascent() = 0;
  virtual int ExternalLeading() { return 0; }
  virtual int AveCharWidth() = 0;
  // Draws Text with its top-left cell corner at (X, Y), clipped to Clip
  // unless Clip is null. Underline marks the mnemonic of a prefix: the
  // painter underlines the glyphs of Text[UnderlineStart, UnderlineStart +
  // UnderlineLength) (UnderlineLength 0: none).
  virtual void DrawRun(int X, int Y, std::u16string_view Text, const TRect* Clip, int UnderlineStart,
                       int UnderlineLength) = 0;
};

// Lays out Text in R by Format and draws it through Painter. With
// DT_CALCRECT nothing is drawn: R's right and bottom edges are set to the
// extent of the laid-out text instead. Returns the height of the text; with
// DT_VCENTER or DT_BOTTOM (single line) the offset from R.Top to the bottom
// of the drawn text, as the platform does.
//
// Details callers may rely on:
// - CR, LF and CRLF each end a line; a break at the very end of the text
//   adds no line, and an empty text is one empty line (height = one line,
//   width 0). With DT_SINGLELINE breaks are passed to the painter as
//   characters and DT_WORDBREAK is ignored.
// - DT_VCENTER/DT_BOTTOM only act with DT_SINGLELINE and not with
//   DT_CALCRECT (which measures from R.Top).
// - DT_WORDBREAK breaks at spaces and around CJK characters (not with
//   DT_NOFULLWIDTHCHARBREAK); spaces at a break are neither drawn nor
//   measured. A word wider than the line is cut between characters with
//   DT_EDITCONTROL, otherwise it stays whole on its own line.
// - When drawing clipped (no DT_CALCRECT, DT_NOCLIP or DT_SINGLELINE), lines
//   stop at the last one that shows in R (with DT_EDITCONTROL: the last one
//   that shows completely) and the return value counts the lines drawn.
//   With DT_END_ELLIPSIS that last line carries the rest of its paragraph,
//   cut with "..." when it does not fit.
// - Ellipses are three periods. Any line wider than R gets one: at the end
//   (DT_END_ELLIPSIS, DT_WORD_ELLIPSIS) or before the last "\" or "/"
//   (DT_PATH_ELLIPSIS, falling back to the end when the last component
//   alone does not fit).
// - "&x" draws "x" underlined (the first mnemonic of each line), "&&" draws
//   "&", and a "&" at the end of a line is drawn as is. DT_HIDEPREFIX drops
//   the underline. DT_PREFIXONLY draws nothing (a painter cannot draw an
//   underline without its glyphs); it still measures and returns the height.
// - DT_TABSTOP takes the tab size in characters from bits 8-15 of Format
//   (0 means 8), which then are not flags. DT_RTLREADING keeps the given
//   alignment; the painter shapes each run in its own direction.
// - DT_MODIFYSTRING and DT_INTERNAL are ignored: the text is never changed.
int DrawTextLayout(TTextPainter& Painter, std::u16string_view Text, TRect& R, uint32_t Format);

}  // namespace yx
