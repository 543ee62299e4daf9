// Device contexts: text through the text layer.
//
// Glyphs are first rendered as coverage into a scratch picture, then laid
// over the surface through the DC's clip region with the merge rule: colour
// = text colour over the destination, alpha = coverage over the
// destination's alpha. That keeps text opaque on opaque surfaces and gives
// transparent surfaces (layered content) text of the right colour instead of
// darkened or vanished glyph edges.
#include <string>
#include <string_view>

#include "platform/text/FontPainter.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiDrawing.h"

namespace yx {

using namespace gdi;

namespace {

std::u16string_view MakeView(const char16_t* Str, int64_t Len) {
  if (!Str) return {};
  if (Len < 0) return std::u16string_view(Str);
  return std::u16string_view(Str, size_t(Len));
}

TRect Intersect(TRect A, const TRect& B) {
  A.Left = std::max(A.Left, B.Left);
  A.Top = std::max(A.Top, B.Top);
  A.Right = std::min(A.Right, B.Right);
  A.Bottom = std::min(A.Bottom, B.Bottom);
  return A.IsEmpty() ? TRect() : A;
}

// Draws one line of text with its cell's top-left corner at surface (X, Y),
// clipped to the DC's clip and to Clip (surface coordinates) when given.
void DrawRunAt(const TTarget& T, int X, int Y, std::u16string_view Text, const TRect* Clip, int UlStart, int UlLen,
               bool OpaqueBk) {
  if (!T.S || T.Clip->IsEmpty()) return;
  const TDC::TState& s = T.DC->State();
  const TFontData& f = s.FontData;
  const TTextMetric& tm = GetTextMetrics(f);
  int w = TextWidth(f, Text);
  TRect limit = T.Clip->Box();
  if (Clip) limit = Intersect(limit, *Clip);
  if (limit.IsEmpty()) return;
  TRegion clip(limit);
  clip.CombineWith(*T.Clip, RGN_AND);
  if (OpaqueBk) {
    TRegion cell(TRect(X, Y, Clamp(int64_t(X) + w), Clamp(int64_t(Y) + tm.tmHeight)));
    cell.CombineWith(clip, RGN_AND);
    FillRegionColor(T, cell, Opaque(s.BkColor));
  }
  if (Text.empty()) return;
  // Ink may overhang the cell (bearings, italics, underline).
  int m = std::max(4, tm.tmHeight);
  TRect area = Intersect(TRect(Clamp(int64_t(X) - m), Clamp(int64_t(Y) - m), Clamp(int64_t(X) + w + m),
                               Clamp(int64_t(Y) + tm.tmHeight + m)),
                         limit);
  if (area.IsEmpty()) return;
  TBitmap32 cov(area.Width(), area.Height());
  DrawTextLine(cov, f, X - area.Left, Y - area.Top, Text, clWhite32, nullptr, UlStart, UlLen, true);
  TColor32 color = Opaque(s.TextColor) & 0x00FFFFFFu;
  clip.IntersectWith(area);
  for (const TRect& q : clip.Rects())
    for (int y = q.Top; y < q.Bottom; ++y) {
      TColor32* row = T.S->ScanLine(y);
      const TColor32* c = cov.ScanLine(y - area.Top) - area.Left;
      for (int x = q.Left; x < q.Right; ++x) {
        uint32_t a = c[x] >> 24;
        if (a) row[x] = MergeReg(color | (a << 24), row[x]);
      }
    }
}

// Reference point -> cell top-left by the text alignment.
TPoint AlignedCell(const TTarget& T, int X, int Y, std::u16string_view Text, int* Width) {
  const TDC::TState& s = T.DC->State();
  const TTextMetric& tm = GetTextMetrics(s.FontData);
  int w = TextWidth(s.FontData, Text);
  if (Width) *Width = w;
  TPoint p = ToSurface(T, TPoint(X, Y));
  int64_t x = p.X, y = p.Y;
  switch (s.TextAlign & TA_CENTER) {
    case TA_CENTER: x -= w / 2; break;
    case TA_RIGHT: x -= w; break;
    default: break;
  }
  switch (s.TextAlign & TA_BASELINE) {
    case TA_BASELINE: y -= tm.tmAscent; break;
    case TA_BOTTOM: y -= tm.tmHeight; break;
    default: break;
  }
  return TPoint(Clamp(x), Clamp(y));
}

class TDCTextPainter final : public TTextPainter {
 public:
  explicit TDCTextPainter(const TTarget& T)
      : FT(T), FMeasure(nullptr, T.DC->State().FontData, clBlack32) {}
  int TextWidth(std::u16string_view Text) override { return FMeasure.TextWidth(Text); }
  int LineHeight() override { return FMeasure.LineHeight(); }
  int Ascent() override { return FMeasure.Ascent(); }
  int ExternalLeading() override { return FMeasure.ExternalLeading(); }
  int AveCharWidth() override { return FMeasure.AveCharWidth(); }
  void DrawRun(int X, int Y, std::u16string_view Text, const TRect* Clip, int UnderlineStart,
               int UnderlineLength) override {
    DrawRunAt(FT, X, Y, Text, Clip, UnderlineStart, UnderlineLength, FT.DC->State().BkMode == OPAQUE);
  }

 private:
  TTarget FT;
  TFontTextPainter FMeasure;
};

}  // namespace

BOOL ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* R, const char16_t* Str, UINT Len,
                 const int* Dx) {
  TTarget t;
  if (!GetTarget(DC, t) || Dx || (!Str && Len > 0)) return FALSE;
  std::u16string_view text = MakeView(Str, Len);
  TRect rs;
  if (R) rs = ToSurface(t, R->Left, R->Top, R->Right, R->Bottom);
  if ((Options & ETO_OPAQUE) && R && t.S) {
    TRegion box(rs);
    FillRegionColor(t, box, Opaque(t.DC->State().BkColor));
  }
  TPoint cell = AlignedCell(t, X, Y, text, nullptr);
  bool clipped = (Options & ETO_CLIPPED) && R;
  DrawRunAt(t, cell.X, cell.Y, text, clipped ? &rs : nullptr, 0, 0, t.DC->State().BkMode == OPAQUE);
  return TRUE;
}

BOOL TextOutW(HDC DC, int X, int Y, const char16_t* Str, int Len) {
  if (Len < 0) return FALSE;
  return ExtTextOutW(DC, X, Y, 0, nullptr, Str, UINT(Len), nullptr);
}

int DrawTextW(HDC DC, const char16_t* Str, int Len, TRect* R, UINT Format) {
  TTarget t;
  if (!GetTarget(DC, t) || !R || (!Str && Len != 0)) return 0;
  std::u16string_view text = MakeView(Str, Len);
  TRect rs = ToSurface(t, R->Left, R->Top, R->Right, R->Bottom);
  TDCTextPainter painter(t);
  int h = DrawTextLayout(painter, text, rs, Format);
  if (Format & DT_CALCRECT)
    *R = TRect(Clamp(int64_t(rs.Left) - t.O.X), Clamp(int64_t(rs.Top) - t.O.Y), Clamp(int64_t(rs.Right) - t.O.X),
               Clamp(int64_t(rs.Bottom) - t.O.Y));
  return h;
}

BOOL GetTextExtentPoint32W(HDC DC, const char16_t* Str, int Len, TSize* Size) {
  TDC* dc = LiveDC(DC);
  if (!dc || !Size || Len < 0 || (!Str && Len > 0)) return FALSE;
  *Size = TextExtent(dc->State().FontData, MakeView(Str, Len));
  return TRUE;
}

BOOL GetTextMetricsW(HDC DC, TTextMetric* Metrics) {
  TDC* dc = LiveDC(DC);
  if (!dc || !Metrics) return FALSE;
  *Metrics = GetTextMetrics(dc->State().FontData);
  return TRUE;
}

}  // namespace yx
