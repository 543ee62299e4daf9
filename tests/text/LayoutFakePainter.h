#pragma once
// A monospace painter for layout tests: every character is 7 px wide (CJK
// ideographs 14, combining marks and joiners 0), lines are 13 px high with
// an ascent of 10. It records what the layout engine asks of it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextLayout.h"

namespace yx::test {

struct TRunCall {
  int X = 0, Y = 0;
  std::u16string Text;
  bool Clipped = false;
  TRect Clip;
  int UlStart = 0, UlLength = 0;
};

class TFakePainter : public TTextPainter {
 public:
  static constexpr int CharWidth = 7;
  int ExternalLeadingValue = 0;
  // "AV" pairs are kerned 1 px closer when set, so that a run is narrower
  // than the sum of its pieces.
  bool KernAV = false;

  std::vector<TRunCall> Runs;
  long WidthCalls = 0;
  long MeasuredChars = 0;

  static bool IsMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
  }
  static bool IsWide(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FF); }

  int TextWidth(std::u16string_view Text) override {
    ++WidthCalls;
    MeasuredChars += long(Text.size());
    int w = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
      char32_t c = Text[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
        ++i;
      }
      if (IsMark(c)) continue;
      w += IsWide(c) ? 2 * CharWidth : CharWidth;
      if (KernAV && c == u'V' && i > 0 && Text[i - 1] == u'A') w -= 1;
    }
    return w;
  }
  int LineHeight() override { return 13; }
  int Ascent() override { return 10; }
  int ExternalLeading() override { return ExternalLeadingValue; }
  int AveCharWidth() override { return CharWidth; }
  void DrawRun(int X, int Y, std::u16string_view Text, const TRect* Clip, int UnderlineStart,
               int UnderlineLength) override {
    TRunCall r;
    r.X = X;
    r.Y = Y;
    r.Text = std::u16string(Text);
    r.Clipped = Clip != nullptr;
    if (Clip) r.Clip = *Clip;
    r.UlStart = UnderlineStart;
    r.UlLength = UnderlineLength;
    Runs.push_back(r);
  }
};

// The outcome of one DrawTextLayout call.
struct TLayoutResult {
  int Height = 0;
  TRect R;
  std::vector<TRunCall> Runs;
  long WidthCalls = 0;
  long MeasuredChars = 0;
};

inline TLayoutResult Layout(std::u16string_view Text, TRect R, uint32_t Format, TFakePainter* Painter = nullptr) {
  TFakePainter local;
  TFakePainter& p = Painter ? *Painter : local;
  TLayoutResult res;
  res.Height = DrawTextLayout(p, Text, R, Format);
  res.R = R;
  res.Runs = p.Runs;
  res.WidthCalls = p.WidthCalls;
  res.MeasuredChars = p.MeasuredChars;
  return res;
}

// Texts of the runs, in drawing order.
inline std::vector<std::u16string> RunTexts(const TLayoutResult& Res) {
  std::vector<std::u16string> out;
  for (const auto& r : Res.Runs) out.push_back(r.Text);
  return out;
}

inline std::string Utf8(std::u16string_view S) {
  std::string out;
  for (char16_t c : S) {
    if (c < 0x80) out += char(c);
    else {
      char buf[12];
      snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      out += buf;
    }
  }
  return out;
}

// Readable dump of the runs for failure messages.
inline std::string Dump(const TLayoutResult& Res) {
  std::string s = "height " + std::to_string(Res.Height) + "; runs:";
  for (const auto& r : Res.Runs)
    s += " [" + std::to_string(r.X) + "," + std::to_string(r.Y) + " \"" + Utf8(r.Text) + "\" ul " +
         std::to_string(r.UlStart) + "+" + std::to_string(r.UlLength) + "]";
  return s;
}

}  // namespace yx::test
