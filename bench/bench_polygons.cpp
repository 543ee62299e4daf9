// Anti-aliased polygon filling and stroking on a full-HD bitmap. Each
// figure comes with "pixels/s" over the shape's bounding box; the baseline
// blends a translucent colour over the same box without any coverage work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"

using namespace yx;

namespace {

constexpr int kW = 1920, kH = 1080;

TArrayOfFloatPoint StarPoints(int Points, double Outer, double Inner) {
  TArrayOfFloatPoint r;
  for (int i = 0; i < Points; ++i) {
    double a = 2 * std::numbers::pi * i / Points;
    double rad = i % 2 == 0 ? Outer : Inner;
    r.push_back({TFloat(kW / 2.0 + rad * std::cos(a)), TFloat(kH / 2.0 + rad * std::sin(a))});
  }
  return r;
}

// Computes the area of the shapes' bounding box, clipped to the bitmap, and returns 0 when the box
// lies wholly outside. For the star (centre 960,540, outer radius 530), the box runs from about
// 430 to 1490 across and from 10 to 1070 down, so roughly 1060 x 1060 pixels.
double BoxPixels(const TArrayOfArrayOfFloatPoint& P) {
  TFloatRect b = PolyPolygonBounds(P);
  double w = std::min<double>(b.Right, kW) - std::max<double>(b.Left, 0);
  double h = std::min<double>(b.Bottom, kH) - std::max<double>(b.Top, 0);
  return w > 0 && h > 0 ? w * h : 0;
}

// A rate counter divides the pixel total by the elapsed time, so the figure is pixels per second.
void SetRate(benchmark::State& state, double pixels) {
  state.counters["pixels/s"] =
      benchmark::Counter(pixels * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BlendBaseline(benchmark::State& state) {
  TBitmap32 b(kW, kH);
  b.Clear(0xFF202020);
  // With kH = 1080, y0 is 40 and h is 1000; the clamp to 0 and the min only act on a shorter
  // bitmap.
  const int x0 = kW / 2 - 500, y0 = kH / 2 - 500 < 0 ? 0 : kH / 2 - 500;
  const int w = 1000, h = std::min(1000, kH - y0);
  for (auto _ : state) {
    // Blends whole rows with no coverage computation, giving the floor for the fills' cost over a
    // box of the same size.
    for (int y = y0; y < y0 + h; ++y) BlendLineColor(0xC0E08030, b.PixelPtr(x0, y), w);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}
BENCHMARK(BM_BlendBaseline);

void BM_FillStar1000(benchmark::State& state) {
  TBitmap32 b(kW, kH);
  b.Clear(0xFF202020);
  TArrayOfFloatPoint star = StarPoints(1000, 530, 300);
  for (auto _ : state) {
    // A nonzero Arg fills with the winding rule and zero fills with the alternate rule, so the two
    // rules are timed on the same star.
    PolygonFS(b, star, 0xC0E08030, state.range(0) ? pfWinding : pfAlternate);
    benchmark::ClobberMemory();
  }
  SetRate(state, BoxPixels({star}));
}
BENCHMARK(BM_FillStar1000)->Arg(0)->Arg(1)->ArgName("nonzero");

void BM_FillPathOf100Circles(benchmark::State& state) {
  TBitmap32 b(kW, kH);
  b.Clear(0xFF202020);
  TArrayOfArrayOfFloatPoint circles;
  for (int i = 0; i < 100; ++i) {
    // The circles sit on a 10 x 10 grid, 180 pixels apart across and 100 down. Their radii run
    // from 30 to 69 (30 + (i*7) % 40), so circles in neighbouring rows can overlap.
    TFloatPoint c{TFloat(100 + (i % 10) * 180), TFloat(80 + (i / 10) * 100)};
    circles.push_back(Circle(c, TFloat(30 + (i * 7) % 40)));
  }
  for (auto _ : state) {
    PolyPolygonFS(b, circles, 0xC030A0E0, pfWinding);
    benchmark::ClobberMemory();
  }
  SetRate(state, BoxPixels(circles));
}
BENCHMARK(BM_FillPathOf100Circles);

void BM_StrokePolyline1000(benchmark::State& state) {
  TBitmap32 b(kW, kH);
  b.Clear(0xFF202020);
  TArrayOfFloatPoint line;
  for (int i = 0; i < 1000; ++i) {
    double t = double(i) / 999;
    // The x values run from 40 to kW - 40, and y stays within 540 ± 400, so the line never leaves
    // the bitmap.
    line.push_back({TFloat(40 + t * (kW - 80)), TFloat(kH / 2.0 + 400 * std::sin(t * 40) * std::cos(t * 7))});
  }
  // Arg is cast to the join style, so miter, bevel and round joins are timed on the same 6-pixel
  // line with round ends.
  const TJoinStyle join = TJoinStyle(state.range(0));
  for (auto _ : state) {
    PolylineFS(b, line, 0xFFE0E030, false, 6, join, esRound);
    benchmark::ClobberMemory();
  }
  SetRate(state, BoxPixels({line}));
}
BENCHMARK(BM_StrokePolyline1000)->Arg(int(jsMiter))->Arg(int(jsBevel))->Arg(int(jsRound))->ArgName("join");

// Per-call cost on icon-sized work: a rounded 48 x 48 stroke icon (a circle
// and two hands, round joins and caps) drawn again and again into a small
// bitmap, as an SVG icon renderer does.
void BM_StrokeIcon48(benchmark::State& state) {
  TBitmap32 b(48, 48);
  TArrayOfFloatPoint circle = Circle({24, 24}, 20, 48);
  TArrayOfArrayOfFloatPoint hands{{{24, 12}, {24, 24}, {32, 28}}};
  for (auto _ : state) {
    // Clearing every iteration gives each icon a fresh transparent surface, so the clear of 48 x
    // 48 pixels is part of the per-icon cost.
    b.Clear(0);
    PolylineFS(b, circle, 0xFF202020, true, 4, jsRound, esRound);
    PolyPolylineFS(b, hands, 0xFF202020, false, 4, jsRound, esRound);
    benchmark::ClobberMemory();
  }
  // One icon is drawn per iteration, so the rate counter reports icons per second.
  state.counters["icons/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StrokeIcon48);

void BM_BuildPolyline1000(benchmark::State& state) {
  TArrayOfFloatPoint line;
  for (int i = 0; i < 1000; ++i) line.push_back({TFloat(i * 1.9), TFloat(500 + 300 * std::sin(i * 0.1))});
  // Only the stroke outline is built here, with no rasterising; DoNotOptimize keeps the result
  // from being discarded.
  for (auto _ : state) benchmark::DoNotOptimize(BuildPolyline(line, 6, jsRound, esRound));
}
BENCHMARK(BM_BuildPolyline1000);

}  // namespace

BENCHMARK_MAIN();
