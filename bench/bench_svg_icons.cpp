// SVG engine on a varied icon set: a hundred 24 x 24 icons drawn at 24 x 24,
// 48 x 48 and 512 x 512.
// bench_svg times eight stroke icons over and over; this set adds what real
// icon folders also hold, so that a change that only helps those eight shows
// up as such:
//  - the eight stroke icons in three colours and stroke widths (1.5, 2, 2.5);
//  - 52 generated stroke icons (round caps and joins) of two to five
//    elements: circles, rounded rectangles, lines, polylines, elliptical
//    arcs, cubic and quadratic curves, ellipses;
//  - 24 generated filled icons with a white outline detail in a group.
// Reported per icon (µs/icon). Render-only, which draws documents parsed
// beforehand, is the baseline; parse+render adds reading, style sheets and
// preparation to it; the straight-alpha run renders as files and compositing
// need it (cmMerge) instead of the default blend onto the cleared bitmap.
// With --write-icons=DIR the program writes the set as files instead of
// running, so that `yxsvg render-dir` can be timed on the same icons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "yxskin/svg/uYxSvgRender.h"

using namespace yx;

namespace {

const char* kRealIcons[] = {
    "<circle cx=\"12\" cy=\"12\" r=\"10\"/><polyline points=\"12 6 12 12 16 14\"/>",
    "<path d=\"M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z\"/>",
    "<path d=\"M20.84 4.61a5.5 5.5 0 0 0-7.78 0L12 5.67l-1.06-1.06a5.5 5.5 0 0 0-7.78 7.78l1.06 1.06L12 "
    "21.23l7.78-7.78 1.06-1.06a5.5 5.5 0 0 0 0-7.78z\"/>",
    "<rect x=\"3\" y=\"11\" width=\"18\" height=\"11\" rx=\"2\" ry=\"2\"/><path d=\"M7 11V7a5 5 0 0110 0v4\"/>",
    "<path d=\"M21 15a2 2 0 01-2 2H7l-4 4V5a2 2 0 012-2h14a2 2 0 012 2z\"/>",
    "<circle cx=\"11\" cy=\"11\" r=\"8\"/><line x1=\"21\" y1=\"21\" x2=\"16.65\" y2=\"16.65\"/>",
    "<path d=\"M3 9l9-7 9 7v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z\"/><polyline points=\"9 22 9 12 15 12 15 22\"/>",
    "<circle cx=\"12\" cy=\"12\" r=\"3\"/><path d=\"M19.4 15a1.65 1.65 0 00.33 1.82l.06.06a2 2 0 010 2.83 2 2 0 "
    "01-2.83 0l-.06-.06a1.65 1.65 0 00-1.82-.33 1.65 1.65 0 00-1 1.51V21a2 2 0 01-2 2 2 2 0 01-2-2v-.09A1.65 "
    "1.65 0 009 19.4a1.65 1.65 0 00-1.82.33l-.06.06a2 2 0 01-2.83 0 2 2 0 010-2.83l.06-.06a1.65 1.65 0 "
    "00.33-1.82 1.65 1.65 0 00-1.51-1H3a2 2 0 01-2-2 2 2 0 012-2h.09A1.65 1.65 0 004.6 9a1.65 1.65 0 "
    "00-.33-1.82l-.06-.06a2 2 0 010-2.83 2 2 0 012.83 0l.06.06a1.65 1.65 0 001.82.33H9a1.65 1.65 0 001-1.51V3a2 "
    "2 0 012-2 2 2 0 012 2v.09a1.65 1.65 0 001 1.51 1.65 1.65 0 001.82-.33l.06-.06a2 2 0 012.83 0 2 2 0 010 "
    "2.83l-.06.06a1.65 1.65 0 00-.33 1.82V9a1.65 1.65 0 001.51 1H21a2 2 0 012 2 2 2 0 01-2 2h-.09a1.65 1.65 0 "
    "00-1.51 1z\"/>",
};

const char* kColours[] = {"#1e293b", "#0f172a", "#334155", "#2563eb", "#dc2626", "#16a34a", "#9333ea", "#ea580c"};

struct TRng {
  uint32_t S;
  int Next(int n) {
    S = S * 1103515245u + 12345u;
    return int((S >> 8) % uint32_t(n));
  }
};

std::string Num(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.4g", v);
  return b;
}

// One random element inside the 24 x 24 box, on a quarter-unit grid.
std::string RandomElement(TRng& r, bool Filled) {
  auto c = [&](int lo, int hi) { return Num(lo + r.Next((hi - lo) * 4 + 1) * 0.25); };
  switch (r.Next(Filled ? 9 : 8)) {
    case 0:
      return "<circle cx=\"" + c(7, 17) + "\" cy=\"" + c(7, 17) + "\" r=\"" + c(2, 8) + "\"/>";
    case 1:
      return "<rect x=\"" + c(2, 9) + "\" y=\"" + c(2, 9) + "\" width=\"" + c(5, 13) + "\" height=\"" + c(5, 13) +
             "\" rx=\"" + c(0, 3) + "\"/>";
    case 2:
      return "<line x1=\"" + c(2, 22) + "\" y1=\"" + c(2, 22) + "\" x2=\"" + c(2, 22) + "\" y2=\"" + c(2, 22) +
             "\"/>";
    case 3: {
      std::string s = "<polyline points=\"";
      int n = 3 + r.Next(3);
      for (int i = 0; i < n; ++i) s += c(2, 22) + " " + c(2, 22) + (i + 1 < n ? " " : "");
      return s + "\"/>";
    }
    case 4:
      return "<path d=\"M" + c(4, 12) + " " + c(4, 20) + "a" + c(3, 8) + " " + c(3, 8) + " 0 " + Num(r.Next(2)) +
             " " + Num(r.Next(2)) + " " + c(2, 10) + " " + c(-6, 6) + "\"/>";
    case 5:
      return "<path d=\"M" + c(2, 8) + " " + c(4, 20) + "C" + c(2, 22) + " " + c(2, 22) + " " + c(2, 22) + " " +
             c(2, 22) + " " + c(14, 22) + " " + c(4, 20) + "s" + c(-4, 4) + " " + c(-4, 4) + " " + c(-6, 0) + " " +
             c(-4, 4) + "\"/>";
    case 6:
      return "<path d=\"M" + c(3, 10) + " " + c(3, 10) + "h" + c(4, 10) + "v" + c(4, 10) + "l-" + c(2, 6) + " " +
             c(1, 4) + "q-" + c(1, 4) + " " + c(1, 4) + " -" + c(2, 6) + " 0z\"/>";
    case 7:
      return "<ellipse cx=\"" + c(8, 16) + "\" cy=\"" + c(8, 16) + "\" rx=\"" + c(2, 8) + "\" ry=\"" + c(2, 8) +
             "\"/>";
    default: {
      std::string s = "<polygon points=\"";
      int n = 3 + r.Next(4);
      for (int i = 0; i < n; ++i) s += c(2, 22) + "," + c(2, 22) + (i + 1 < n ? " " : "");
      return s + "\"/>";
    }
  }
}

std::vector<String> IconSet() {
  std::vector<std::string> v;
  const std::string head =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" ";
  int k = 0;
  for (int rep = 0; rep < 3; ++rep)
    for (const char* body : kRealIcons) {
      const char* sw = rep == 0 ? "2" : rep == 1 ? "1.5" : "2.5";
      ++k;
      v.push_back(head + "fill=\"none\" stroke=\"" + kColours[(k + rep) % 8] + "\" stroke-width=\"" + sw +
                  "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body + "</svg>");
    }
  TRng r{20240611u};
  for (int i = 0; i < 52; ++i) {
    std::string s = head + "fill=\"none\" stroke=\"" + kColours[r.Next(8)] + "\" stroke-width=\"" +
                    (r.Next(3) == 0 ? "1.5" : "2") + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    int n = 2 + r.Next(4);
    for (int e = 0; e < n; ++e) s += RandomElement(r, false);
    v.push_back(s + "</svg>");
  }
  for (int i = 0; i < 24; ++i) {
    std::string s = head + "fill=\"" + kColours[r.Next(8)] + "\" stroke=\"none\">";
    int n = 1 + r.Next(3);
    for (int e = 0; e < n; ++e) s += RandomElement(r, true);
    s += "<g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">" +
         RandomElement(r, false) + "</g>";
    v.push_back(s + "</svg>");
  }
  std::vector<String> out;
  for (const auto& s : v) out.push_back(Utf8ToUtf16(s));
  return out;
}

void PerIcon(benchmark::State& state, size_t icons) {
  state.counters["us/icon"] = benchmark::Counter(
      double(icons) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Baseline: documents parsed and prepared beforehand, only drawn.
void BM_IconSet_RenderOnly(benchmark::State& state) {
  const int size = int(state.range(0));
  auto icons = IconSet();
  std::vector<std::unique_ptr<TYxSvgDocument>> docs;
  for (const auto& s : icons) docs.push_back(std::make_unique<TYxSvgDocument>(s));
  TBitmap32 bmp;
  for (auto _ : state) {
    for (const auto& d : docs) d->RenderAt(&bmp, size, size, 0, 0, false, 1);
    benchmark::DoNotOptimize(bmp.Bits());
  }
  PerIcon(state, icons.size());
}

void BM_IconSet_ParseRender(benchmark::State& state) {
  const int size = int(state.range(0));
  auto icons = IconSet();
  TBitmap32 bmp;
  for (auto _ : state) {
    for (const auto& s : icons) RenderSvgToBitmap32(s, &bmp, size, size, 0, false, 1);
    benchmark::DoNotOptimize(bmp.Bits());
  }
  PerIcon(state, icons.size());
}

// Straight alpha, as pictures written to files or composited elsewhere.
void BM_IconSet_ParseRender_Merge(benchmark::State& state) {
  const int size = int(state.range(0));
  auto icons = IconSet();
  TBitmap32 bmp;
  bmp.SetCombineMode(cmMerge);
  for (auto _ : state) {
    for (const auto& s : icons) RenderSvgToBitmap32(s, &bmp, size, size, 0, false, 1);
    benchmark::DoNotOptimize(bmp.Bits());
  }
  PerIcon(state, icons.size());
}

// Writes the set as UTF-8 files icon_NNNN.svg into Dir (Copies times over,
// under different names) so that the command-line tool can be timed on the
// same icons: bench_svg_icons --write-icons=DIR [--copies=N]
int WriteIcons(const std::string& Dir, int Copies) {
  std::error_code ec;
  std::filesystem::create_directories(Dir, ec);
  auto icons = IconSet();
  int n = 0;
  for (int c = 0; c < Copies; ++c)
    for (const auto& s : icons) {
      char name[32];
      std::snprintf(name, sizeof name, "icon_%04d.svg", n++);
      std::ofstream out(std::filesystem::path(Dir) / name, std::ios::binary);
      out << Utf16ToUtf8(s);
      if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", Dir.c_str(), name);
        return 1;
      }
    }
  std::printf("%d icons written to %s\n", n, Dir.c_str());
  return 0;
}

}  // namespace

BENCHMARK(BM_IconSet_RenderOnly)->Arg(24)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconSet_ParseRender)->Arg(24)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconSet_ParseRender_Merge)->Arg(24)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  std::string dir;
  int copies = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--write-icons=", 0) == 0) dir = a.substr(14);
    else if (a.rfind("--copies=", 0) == 0) copies = std::max(1, std::atoi(a.c_str() + 9));
  }
  if (!dir.empty()) return WriteIcons(dir, copies);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
