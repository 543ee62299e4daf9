// SVG engine throughput: parsing, preparing and rendering typical 24 x 24
// stroke icons at 48 x 48, and one generated 500 x 500 illustration.
// Reported per icon (µs/icon); the parse-only and fill-only runs beside it
// show where the time goes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gfx/Polygons.h"
#include "yxskin/svg/uYxSvgRender.h"

using namespace yx;

namespace {

// The shared root element: a 24 x 24 view box with fill none and round stroke caps and joins,
// under which every body in kIconBodies is drawn.
const char16_t* kIconHead =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" "
    u"stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";

const char16_t* kIconBodies[] = {
    u"<circle cx=\"12\" cy=\"12\" r=\"10\"/><polyline points=\"12 6 12 12 16 14\"/>",
    u"<path d=\"M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z\"/>",
    u"<path d=\"M20.84 4.61a5.5 5.5 0 0 0-7.78 0L12 5.67l-1.06-1.06a5.5 5.5 0 0 0-7.78 7.78l1.06 1.06L12 "
    u"21.23l7.78-7.78 1.06-1.06a5.5 5.5 0 0 0 0-7.78z\"/>",
    u"<rect x=\"3\" y=\"11\" width=\"18\" height=\"11\" rx=\"2\" ry=\"2\"/><path d=\"M7 11V7a5 5 0 0110 0v4\"/>",
    u"<path d=\"M21 15a2 2 0 01-2 2H7l-4 4V5a2 2 0 012-2h14a2 2 0 012 2z\"/>",
    u"<circle cx=\"11\" cy=\"11\" r=\"8\"/><line x1=\"21\" y1=\"21\" x2=\"16.65\" y2=\"16.65\"/>",
    u"<path d=\"M3 9l9-7 9 7v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z\"/><polyline points=\"9 22 9 12 15 12 15 22\"/>",
    u"<circle cx=\"12\" cy=\"12\" r=\"3\"/><path d=\"M19.4 15a1.65 1.65 0 00.33 1.82l.06.06a2 2 0 010 2.83 2 2 0 "
    u"01-2.83 0l-.06-.06a1.65 1.65 0 00-1.82-.33 1.65 1.65 0 00-1 1.51V21a2 2 0 01-2 2 2 2 0 01-2-2v-.09A1.65 "
    u"1.65 0 009 19.4a1.65 1.65 0 00-1.82.33l-.06.06a2 2 0 01-2.83 0 2 2 0 010-2.83l.06-.06a1.65 1.65 0 "
    u"00.33-1.82 1.65 1.65 0 00-1.51-1H3a2 2 0 01-2-2 2 2 0 012-2h.09A1.65 1.65 0 004.6 9a1.65 1.65 0 "
    u"00-.33-1.82l-.06-.06a2 2 0 010-2.83 2 2 0 012.83 0l.06.06a1.65 1.65 0 001.82.33H9a1.65 1.65 0 001-1.51V3a2 "
    u"2 0 012-2 2 2 0 012 2v.09a1.65 1.65 0 001 1.51 1.65 1.65 0 001.82-.33l.06-.06a2 2 0 012.83 0 2 2 0 010 "
    u"2.83l-.06.06a1.65 1.65 0 00-.33 1.82V9a1.65 1.65 0 001.51 1H21a2 2 0 012 2 2 2 0 01-2 2h-.09a1.65 1.65 0 "
    u"00-1.51 1z\"/>",
};

std::vector<String> Icons() {
  std::vector<String> r;
  // Icon i uses body i % 8, so the 1,000 sources are 125 copies of each of the eight icons, each
  // held in its own String.
  for (int i = 0; i < 1000; ++i) r.push_back(String(kIconHead) + kIconBodies[i % 8] + u"</svg>");
  return r;
}

// A deterministic illustration: groups of transformed paths, circles and
// rectangles with fills, strokes and opacity.
String Illustration() {
  // A fixed seed and a linear congruential step give the same illustration on every run. rnd(n)
  // returns 0..n-1 from the seed after dropping its low 8 bits.
  uint32_t seed = 12345;
  auto rnd = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(n));
  };
  auto num = [](int v) { return Utf8ToUtf16(std::to_string(v)); };
  String s = u"<svg viewBox='0 0 500 500'><rect width='500' height='500' fill='#f4f0e8'/>";
  for (int g = 0; g < 40; ++g) {
    // 5 + rnd(5) ranges over 5..9, so the text reads from 0.5 to 0.9 and each group is scaled down
    // to between half and nine tenths of its size.
    s += u"<g transform='translate(" + num(rnd(500)) + u" " + num(rnd(500)) + u") rotate(" + num(rnd(360)) +
         u") scale(0." + num(5 + rnd(5)) + u")' opacity='0.9'>";
    for (int k = 0; k < 8; ++k) {
      String col = u"rgb(" + num(rnd(256)) + u"," + num(rnd(256)) + u"," + num(rnd(256)) + u")";
      // k % 4 cycles through circle, rounded rectangle, filled cubic path and dashed arc, so each
      // of the 40 groups holds two of each: 320 shapes in all, plus the background rectangle.
      switch (k % 4) {
        case 0:
          s += u"<circle cx='" + num(rnd(80)) + u"' cy='" + num(rnd(80)) + u"' r='" + num(5 + rnd(40)) +
               u"' fill='" + col + u"' fill-opacity='0.7'/>";
          break;
        case 1:
          s += u"<rect x='" + num(rnd(80)) + u"' y='" + num(rnd(80)) + u"' width='" + num(10 + rnd(60)) +
               u"' height='" + num(10 + rnd(60)) + u"' rx='6' fill='" + col + u"' stroke='#333'/>";
          break;
        case 2:
          s += u"<path d='M0 0C" + num(rnd(100)) + u" " + num(rnd(100)) + u" " + num(rnd(100)) + u" -" +
               num(rnd(100)) + u" " + num(rnd(150)) + u" " + num(rnd(50)) + u"S" + num(rnd(200)) + u" " +
               num(rnd(200)) + u" 40 90Q-30 60 0 0z' fill='" + col + u"' stroke='#000' stroke-width='2' "
               u"stroke-linejoin='round'/>";
          break;
        default:
          // An elliptical arc with radii 30 and 20, a random rotation below 90 degrees and both
          // arc flags set, drawn with a stroke only.
          s += u"<path d='M10 10a30 20 " + num(rnd(90)) + u" 1 1 " + num(rnd(60)) + u" 40' fill='none' stroke='" +
               col + u"' stroke-width='4' stroke-linecap='round' stroke-dasharray='8 4'/>";
          break;
      }
    }
    s += u"</g>";
  }
  s += u"</svg>";
  return s;
}

// Each iteration parses and renders all 1,000 sources into one reused 48 x 48 bitmap. The counter
// takes icons x 1e-6 per iteration as a rate and inverts it, so 1,000 icons in 20 ms shows as 20.
void BM_Icons_ParseRender48(benchmark::State& state) {
  auto icons = Icons();
  TBitmap32 bmp;
  for (auto _ : state) {
    for (const auto& src : icons) RenderSvgToBitmap32(src, &bmp, 48, 48, 0, false, 1);
    benchmark::DoNotOptimize(bmp.Bits());
  }
  // Seconds per icon, shown in microseconds.
  state.counters["us/icon"] = benchmark::Counter(double(icons.size()) * 1e-6,
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Baseline: parsing and preparing only.
void BM_Icons_ParseOnly(benchmark::State& state) {
  auto icons = Icons();
  for (auto _ : state)
    for (const auto& src : icons) {
      // Each source is parsed and prepared into a new document that goes out of scope at the end
      // of the loop body. With no counter, the time is reported per 1,000 icons, as in the run
      // above.
      auto root = ParseSvgDocument(src);
      PrepareSvgDocument(*root);
      benchmark::DoNotOptimize(root.get());
    }
}

// Baseline: rendering a prepared document (no parsing).
void BM_Icons_RenderPrepared48(benchmark::State& state) {
  auto icons = Icons();
  std::vector<std::unique_ptr<TYxSvgDocument>> docs;
  // The first eight sources are the eight distinct bodies, so these documents cover the whole set.
  // The loop then draws 1,000 times, cycling through them, to match the other icon runs.
  for (int i = 0; i < 8; ++i) docs.push_back(std::make_unique<TYxSvgDocument>(icons[size_t(i)]));
  TBitmap32 bmp;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) docs[size_t(i % 8)]->RenderAt(&bmp, 48, 48, 0, 0, false, 1);
}

void BM_Illustration500(benchmark::State& state) {
  // Built once, outside the timing; each iteration parses and renders the whole illustration at
  // 500 x 500.
  String src = Illustration();
  TBitmap32 bmp;
  for (auto _ : state) {
    RenderSvgToBitmap32(src, &bmp, 500, 500, 0, false, 1);
    benchmark::DoNotOptimize(bmp.Bits());
  }
  // Reports src.size(), the length of the source in String code units, beside the timing.
  state.counters["bytes"] = double(src.size());
}

}  // namespace

BENCHMARK(BM_Icons_ParseRender48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icons_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icons_RenderPrepared48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Illustration500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
