// Measuring and drawing lines of text, and the painter DrawTextFormatted
// hands to the layout engine.
#include "platform/text/Fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Blend.h"
#include "platform/text/FontEngine.h"
#include "platform/text/FontPainter.h"
#include "platform/text/TextLayout.h"

namespace yx {

// Metrics come straight from the resolved font instance; no text is shaped.
const TTextMetric& GetTextMetrics(const TFontData& Font) { return ResolveFont(Font).Metrics; }

int TextWidth(const TFontData& Font, std::u16string_view Text) {
  if (Text.empty()) return 0;
  // Empty text returns 0 without shaping. Otherwise the result is the Width of the text shaped as
  // a single run.
  return ShapeText(ResolveFont(Font), Text)->Width;
}

TSize TextExtent(const TFontData& Font, std::u16string_view Text) {
  TFontInstance& inst = ResolveFont(Font);
  // The height is tmHeight even for empty text, so an empty string still measures as one line
  // tall.
  return TSize(Text.empty() ? 0 : ShapeText(inst, Text)->Width, inst.Metrics.tmHeight);
}

namespace {

// Blends a glyph's coverage with its top-left corner at (GX, GY).
void BlitGlyph(TBitmap32& Dst, const TRect& Clip, int64_t GX, int64_t GY, const TGlyphImage& Img, TColor32 Color,
               TCombineMode Mode) {
  // The glyph box is clamped to the clip in 64-bit so that GX + Img.Width cannot overflow for
  // far-off origins. For example, GX = -3, width 10 and clip Left 0 give x0 = 0 and x1 = 7, and
  // the copy starts at coverage column 3.
  int64_t x0 = std::max<int64_t>(GX, Clip.Left), x1 = std::min<int64_t>(GX + Img.Width, Clip.Right);
  int64_t y0 = std::max<int64_t>(GY, Clip.Top), y1 = std::min<int64_t>(GY + Img.Height, Clip.Bottom);
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y) {
    // Coverage is row-major with Img.Width bytes per row. The offset skips the rows above the clip
    // (y - GY) and the columns left of it (x0 - GX).
    const uint8_t* cov = Img.Coverage.data() + size_t(y - GY) * size_t(Img.Width) + size_t(x0 - GX);
    BlendColorSpan(Color, cov, Dst.PixelPtr(int(x0), int(y)), int(x1 - x0), Mode);
  }
}

// Fills [X0, X1) x [Y0, Y0 + H) in Color (a decoration stroke).
void FillStroke(TBitmap32& Dst, const TRect& Clip, int64_t X0, int64_t X1, int64_t Y0, int64_t H, TColor32 Color,
                TCombineMode Mode) {
  int64_t x0 = std::max<int64_t>(X0, Clip.Left), x1 = std::min<int64_t>(X1, Clip.Right);
  int64_t y0 = std::max<int64_t>(Y0, Clip.Top), y1 = std::min<int64_t>(Y0 + H, Clip.Bottom);
  // A zero or negative H, or a span clipped away, leaves no rows to fill.
  for (int64_t y = y0; y < y1 && x0 < x1; ++y)
    BlendColorSpan(Color, nullptr, Dst.PixelPtr(int(x0), int(y)), int(x1 - x0), Mode);
}

// Horizontal extent (pen positions) of the glyphs whose clusters overlap
// Text[Start, Start + Length). False when none do.
bool ClusterSpan(const TShapedText& Shaped, size_t TextLength, int Start, int Length, int& X0, int& X1) {
  // A negative Start or a non-positive Length selects nothing.
  if (Length <= 0 || Start < 0) return false;
  std::vector<uint32_t> starts;
  starts.reserve(Shaped.Glyphs.size());
  for (const auto& g : Shaped.Glyphs) starts.push_back(g.Cluster);
  // Distinct cluster starts in ascending order let each glyph's cluster end at the next larger
  // start, whatever order the glyphs come in.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  const int64_t s = Start, e = int64_t(Start) + Length;
  bool any = false;
  for (const auto& g : Shaped.Glyphs) {
    auto next = std::upper_bound(starts.begin(), starts.end(), g.Cluster);
    // The last cluster runs to TextLength. With starts 0, 1, 3 and length 5, cluster 1 covers [1,
    // 3), so Start 2 with Length 1 selects it.
    int64_t cEnd = next == starts.end() ? int64_t(TextLength) : int64_t(*next);
    if (int64_t(g.Cluster) >= e || cEnd <= s) continue;
    if (!any) {
      X0 = g.PenX;
      X1 = g.PenX + g.Advance;
      any = true;
    } else {
      X0 = std::min(X0, g.PenX);
      X1 = std::max(X1, g.PenX + g.Advance);
    }
  }
  // A span of zero width counts as none.
  return any && X1 > X0;
}

}  // namespace

void DrawTextLine(TBitmap32& Dst, const TFontData& Font, int X, int Y, std::u16string_view Text, TColor32 Color,
                  const TRect* Clip, int UnderlineStart, int UnderlineLength, bool AntiAlias) {
  // The alpha is the top byte, so a fully transparent colour draws nothing.
  if (Dst.Empty() || Text.empty() || (Color >> 24) == 0) return;
  TRect clip;
  // The effective clip is the given one, or else Dst's ClipRect, intersected with the bitmap
  // bounds. When they do not overlap, nothing is drawn.
  if (!IntersectRect(clip, Clip ? *Clip : Dst.ClipRect(), Dst.BoundsRect())) return;
  TFontInstance& inst = ResolveFont(Font);
  if (!inst.Primary) return;
  const bool aa = AntiAlias && Font.Quality != fqNonAntialiased;
  const TTextMetric& m = inst.Metrics;
  const TCombineMode mode = Dst.CombineMode();
  // Tenths of a degree are folded into [0, 3600). For example, -900 becomes 2700.
  const int orientation = ((Font.Orientation % 3600) + 3600) % 3600;
  // Glyph ink stays within a couple of ems of its origin: anything farther
  // outside the clip is not rendered at all (long texts, huge fonts).
  const int64_t margin = int64_t(inst.PixelSize) * 2 + 2;
  std::shared_ptr<const TShapedText> shaped = ShapeText(inst, Text);

  if (orientation == 0) {
    // The whole line is culled when it lies entirely above or below the clip, widened by the
    // margin.
    if (int64_t(Y) - margin >= clip.Bottom || int64_t(Y) + m.tmHeight + margin <= clip.Top) return;
    const int64_t baseline = int64_t(Y) + m.tmAscent;
    for (const TPlacedGlyph& g : shaped->Glyphs) {
      const int64_t ox = int64_t(X) + g.PenX + g.XOffset;
      // Each glyph is culled before its image is fetched, so off-screen glyphs of long lines are
      // never rasterised.
      if (ox - margin >= clip.Right || ox + margin <= clip.Left) continue;
      const TGlyphImage* img = GetGlyphImage(*g.Font, g.Gid, aa, 0);
      // Glyphs with no image or an empty one are skipped.
      if (!img || img->Width == 0) continue;
      BlitGlyph(Dst, clip, ox + img->Left, baseline - g.YOffset - img->Top, *img, Color, mode);
    }
    const int64_t x0 = X, x1 = int64_t(X) + shaped->Width;
    // Underline in the font style covers the whole advance width [X, X + Width) and takes the
    // place of the mnemonic underline.
    if (Font.Style & fsUnderline) {
      FillStroke(Dst, clip, x0, x1, baseline + inst.UnderlineTop, inst.UnderlineThickness, Color, mode);
    } else {
      int u0 = 0, u1 = 0;
      // The mnemonic underline spans only the pen extent of the glyphs whose clusters overlap the
      // requested text range.
      if (ClusterSpan(*shaped, Text.size(), UnderlineStart, UnderlineLength, u0, u1))
        FillStroke(Dst, clip, int64_t(X) + u0, int64_t(X) + u1, baseline + inst.UnderlineTop,
                   inst.UnderlineThickness, Color, mode);
    }
    // Strikeout is drawn independently of underlining.
    if (Font.Style & fsStrikeOut)
      FillStroke(Dst, clip, x0, x1, baseline + inst.StrikeoutTop, inst.StrikeoutThickness, Color, mode);
    return;
  }

  // Rotated text turns about (X, Y), the top-left corner of its first cell.
  // Decorations are not drawn on rotated lines.
  const double a = orientation * M_PI / 1800.0, c = std::cos(a), s = std::sin(a);
  for (const TPlacedGlyph& g : shaped->Glyphs) {
    const double dx = g.PenX + g.XOffset, dy = double(m.tmAscent) - g.YOffset;
    const int64_t ox = int64_t(X) + std::llround(dx * c + dy * s);
    // The offset (dx along the line, dy down to the baseline) is rotated about (X, Y). At 900, c =
    // 0 and s = 1, so dx = 10, dy = 12 lands at (X + 12, Y - 10), and the text runs upward.
    const int64_t oy = int64_t(Y) + std::llround(-dx * s + dy * c);
    if (ox - margin >= clip.Right || ox + margin <= clip.Left || oy - margin >= clip.Bottom ||
        oy + margin <= clip.Top)
      continue;
    // The glyph image is requested already rotated by the orientation.
    const TGlyphImage* img = GetGlyphImage(*g.Font, g.Gid, aa, orientation);
    if (!img || img->Width == 0) continue;
    BlitGlyph(Dst, clip, ox + img->Left, oy - img->Top, *img, Color, mode);
  }
}

// ---- the painter ----

TFontTextPainter::TFontTextPainter(TBitmap32* Dst, const TFontData& Font, TColor32 Color, bool AntiAlias)
    : FDst(Dst), FFont(Font), FColor(Color), FAntiAlias(AntiAlias), FInstance(&ResolveFont(Font)) {}

// Every painter query uses the instance resolved once in the constructor.
int TFontTextPainter::TextWidth(std::u16string_view Text) {
  return Text.empty() ? 0 : ShapeText(*FInstance, Text)->Width;
}
int TFontTextPainter::LineHeight() { return FInstance->Metrics.tmHeight; }
int TFontTextPainter::Ascent() { return FInstance->Metrics.tmAscent; }
int TFontTextPainter::ExternalLeading() { return FInstance->Metrics.tmExternalLeading; }
int TFontTextPainter::AveCharWidth() { return FInstance->Metrics.tmAveCharWidth; }

void TFontTextPainter::DrawRun(int X, int Y, std::u16string_view Text, const TRect* Clip, int UnderlineStart,
                               int UnderlineLength) {
  // A painter without a destination draws nothing, but it still answers measurement queries.
  if (!FDst) return;
  // No clip from the layout means "not clipped": the bitmap's own clip still holds.
  DrawTextLine(*FDst, FFont, X, Y, Text, FColor, Clip, UnderlineStart, UnderlineLength, FAntiAlias);
}

int DrawTextFormatted(TBitmap32* Dst, const TFontData& Font, std::u16string_view Text, TRect& R, uint32_t Format,
                      TColor32 Color, bool AntiAlias) {
  // The painter is built on the stack and lives only for this layout call.
  TFontTextPainter painter(Dst, Font, Color, AntiAlias);
  return DrawTextLayout(painter, Text, R, Format);
}

}  // namespace yx
