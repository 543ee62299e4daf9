// Text drawing throughput: 10,000 short captions laid out and drawn into a
// 1920 x 1080 bitmap with the glyph cache warm and cold, and one 100 KB
// paragraph broken into lines. Figures are glyphs (characters drawn) per
// second and captions per second; the baseline measured in the same run
// fills the same 10,000 caption rectangles with a blended colour, the pixel
// work a caption's background would cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextLayout.h"

using namespace yx;

namespace {

// Each caption benchmark draws this many captions per pass, and the rate counters multiply the
// iteration count by it.
constexpr int kCaptions = 10000;
// DrawText flags: each caption sits on a single line, centred horizontally and vertically in its
// cell.
constexpr uint32_t kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The static flag limits the body to one run per process. When the font file at the shown path is
// readable, it is registered under the name the caption font asks for; otherwise nothing is
// registered.
void PinFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(dejavu, R_OK) == 0) RegisterFontFile(u"Tahoma", 0, dejavu);
}

// Built on the first call and shared by all benchmarks: 18 captions mixing plain ASCII, entries
// with '&' and CJK text, which DrawCaptions cycles through.
const std::vector<std::u16string>& Captions() {
  static const std::vector<std::u16string> captions = {
      u"Skin Button", u"OK",          u"Cancel",         u"Apply",   u"&Close",       u"Open File...",
      u"Save As",     u"Settings",    u"\u5F00\u542F",   u"\u5173\u95ED", u"Next >", u"< Back",
      u"Help",        u"Remember me", u"Sign in",        u"Exit",    u"Refresh list", u"Select &all"};
  return captions;
}

TRect CaptionRect(int i) {
  // 12 columns x 54 rows of 160 x 20 cells, cycled over the bitmap.
  const int cell = i % (12 * 54);
  // Example: i = 700 gives cell 52, so column 4 and row 4, and the rectangle starts at (640, 80).
  // Since 12 x 160 = 1920 and 54 x 20 = 1080, the cells tile the bitmap exactly.
  return Bounds((cell % 12) * 160, (cell / 12) * 20, 160, 20);
}

void DrawCaptions(TBitmap32& Bmp, const TFontData& Font, int64_t& Glyphs) {
  const auto& captions = Captions();
  for (int i = 0; i < kCaptions; ++i) {
    // Caption i is entry i mod 18, so every pass draws the same strings into the same cells.
    const std::u16string& s = captions[size_t(i) % captions.size()];
    TRect r = CaptionRect(i);
    DrawTextFormatted(&Bmp, Font, s, r, kCaptionFormat, clBlack32);
    // Counts the UTF-16 code units of the string, '&' included, as glyphs.
    Glyphs += int64_t(s.size());
  }
}

TFontData CaptionFont() {
  TFontData f;
  f.Name = u"Tahoma";
  f.Height = -11;
  return f;
}

// kIsRate divides each total by elapsed time. The glyph total is summed over all iterations, and
// the caption total is iterations x kCaptions.
void ReportCaptions(benchmark::State& State, int64_t Glyphs) {
  State.counters["glyphs_per_s"] = benchmark::Counter(double(Glyphs), benchmark::Counter::kIsRate);
  State.counters["captions_per_s"] =
      benchmark::Counter(double(State.iterations()) * kCaptions, benchmark::Counter::kIsRate);
}

void BM_CaptionsWarm(benchmark::State& State) {
  PinFonts();
  TBitmap32 bmp(1920, 1080);
  bmp.Clear(clWhite32);
  const TFontData font = CaptionFont();
  int64_t glyphs = 0, warmup = 0;
  // An untimed pass into a discarded counter, so the timed passes find the glyph cache already
  // filled.
  DrawCaptions(bmp, font, warmup);
  // The bitmap is never cleared between passes, so each pass draws over the text of the one
  // before.
  for (auto _ : State) DrawCaptions(bmp, font, glyphs);
  ReportCaptions(State, glyphs);
}
BENCHMARK(BM_CaptionsWarm)->Unit(benchmark::kMillisecond);

void BM_CaptionsCold(benchmark::State& State) {
  PinFonts();
  TBitmap32 bmp(1920, 1080);
  bmp.Clear(clWhite32);
  const TFontData font = CaptionFont();
  int64_t glyphs = 0;
  for (auto _ : State) {
    // Emptying the cache inside the timed loop makes every pass pay for the clear and for
    // rebuilding every glyph it draws.
    ClearGlyphCache();
    DrawCaptions(bmp, font, glyphs);
  }
  ReportCaptions(State, glyphs);
}
BENCHMARK(BM_CaptionsCold)->Unit(benchmark::kMillisecond);

// A caption's cost with nothing cached: every glyph rendered and shaped anew.
void BM_OneCaptionCold(benchmark::State& State) {
  PinFonts();
  TBitmap32 bmp(200, 40);
  const TFontData font = CaptionFont();
  int64_t glyphs = 0;
  for (auto _ : State) {
    ClearGlyphCache();
    // Rebuilt each pass so that every call starts from the same rectangle.
    TRect r(0, 0, 200, 40);
    DrawTextFormatted(&bmp, font, u"Skin Button", r, kCaptionFormat, clBlack32);
    // 11 is the length of "Skin Button".
    glyphs += 11;
  }
  State.counters["glyphs_per_s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneCaptionCold)->Unit(benchmark::kMicrosecond);

void BM_CaptionRectsFillBaseline(benchmark::State& State) {
  TBitmap32 bmp(1920, 1080);
  bmp.Clear(clWhite32);
  for (auto _ : State) {
    // Alpha 0x40 is neither 0 nor 255, so FillRectT blends each 160-pixel row of a cell through
    // BlendLineColor instead of filling it.
    for (int i = 0; i < kCaptions; ++i) bmp.FillRectTS(CaptionRect(i), 0x40000000);
    // Keeps the pixel writes from being discarded as unused.
    benchmark::DoNotOptimize(bmp.Bits());
  }
  State.counters["captions_per_s"] =
      benchmark::Counter(double(State.iterations()) * kCaptions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CaptionRectsFillBaseline)->Unit(benchmark::kMillisecond);

std::u16string Paragraph() {
  static const char16_t* words[] = {u"skin",   u"button", u"caption", u"layered", u"window", u"shadow",
                                    u"border", u"the",    u"of",      u"and",     u"glyph",  u"cache",
                                    u"a",      u"form",   u"control", u"toast",   u"menu",   u"\u5F00\u542F"};
  std::u16string s;
  // The loop below stops once the text reaches 51,200 UTF-16 units (100 KB at 2 bytes each); the
  // extra 64 covers the last word and its separator.
  s.reserve(100 * 1024 / 2 + 64);
  size_t i = 0;
  while (s.size() * 2 < 100 * 1024) {
    // Scrambles the word order. For example, i = 6 gives (42 + 1) mod 18 = 7, the word "the".
    s += words[(i * 7 + i / 5) % (sizeof words / sizeof *words)];
    // Every 13th word (i mod 13 == 12) ends a sentence.
    s += (i % 13 == 12) ? u". " : u" ";
    ++i;
  }
  return s;
}

void BM_Paragraph100KB(benchmark::State& State) {
  PinFonts();
  TBitmap32 bmp(1920, 1080);
  const TFontData font = CaptionFont();
  const std::u16string text = Paragraph();
  TRect warm = bmp.BoundsRect();
  // An untimed draw that warms the glyph cache for the timed loop.
  DrawTextFormatted(&bmp, font, text, warm, DT_WORDBREAK, clBlack32);
  int64_t glyphs = 0;
  int height = 0;
  for (auto _ : State) {
    TRect r = bmp.BoundsRect();
    // Only the return value of the last pass survives, and it is reported as text_height.
    height = DrawTextFormatted(&bmp, font, text, r, DT_WORDBREAK, clBlack32);
    // Counts every code unit, spaces included.
    glyphs += int64_t(text.size());
  }
  State.counters["glyphs_per_s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
  State.counters["text_height"] = height;
}
BENCHMARK(BM_Paragraph100KB)->Unit(benchmark::kMillisecond);

void BM_Paragraph100KBCalcRect(benchmark::State& State) {
  PinFonts();
  const TFontData font = CaptionFont();
  const std::u16string text = Paragraph();
  int64_t glyphs = 0;
  for (auto _ : State) {
    TRect r(0, 0, 1920, 1080);
    // With no bitmap and DT_CALCRECT, the call computes the text's rectangle into r instead of
    // drawing, which separates line breaking from pixel work.
    DrawTextFormatted(nullptr, font, text, r, DT_WORDBREAK | DT_CALCRECT, clBlack32);
    // Keeps the computed rectangle live so the call cannot be dropped.
    benchmark::DoNotOptimize(r);
    glyphs += int64_t(text.size());
  }
  State.counters["glyphs_per_s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paragraph100KBCalcRect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
