// Throughput of the bitmap transfers. Every figure is reported next to a
// baseline measured in the same run: "vs_memcpy" is the operation's bytes per
// second divided by memcpy's bytes per second over the same number of bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resamplers.h"

using namespace yx;

namespace {

void FillRandom(TBitmap32& b, uint32_t seed, bool mixedAlpha) {
  std::mt19937 rng(seed);
  for (int i = 0; i < b.Width() * b.Height(); ++i) {
    TColor32 c = rng();
    if (!mixedAlpha) c |= 0xFF000000u;
    b.Bits()[i] = c;
  }
}

// memcpy bytes per second for a buffer of this size (best of a few runs).
double MemcpyRate(size_t bytes) {
  std::vector<char> a(bytes, 1), b(bytes, 2);
  double best = 1e30;
  for (int r = 0; r < 15; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return double(bytes) / best;
}

void ReportVsMemcpy(benchmark::State& state, size_t bytesPerIter) {
  static double rate = 0;
  static size_t rateBytes = 0;
  if (rateBytes != bytesPerIter) { rate = MemcpyRate(bytesPerIter); rateBytes = bytesPerIter; }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytesPerIter));
  // A rate counter divides by the elapsed time: (bytes / time) / memcpy rate.
  state.counters["vs_memcpy"] = benchmark::Counter(double(bytesPerIter) / rate * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
  state.counters["memcpy_GBps"] = rate / 1e9;
}

void BM_Memcpy1080p(benchmark::State& state) {
  size_t bytes = size_t(1920) * 1080 * 4;
  std::vector<char> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy1080p);

// Blending a picture with every alpha value mixed in (the worst case: no
// all-opaque or all-clear groups to skip).
void BM_BlendDraw1080p(benchmark::State& state) {
  TBitmap32 src(1920, 1080), dst(1920, 1080);
  FillRandom(src, 1, true);
  FillRandom(dst, 2, false);
  src.SetDrawMode(dmBlend);
  src.SetMasterAlpha(uint8_t(state.range(0)));
  for (auto _ : state) {
    dst.Draw(0, 0, src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  ReportVsMemcpy(state, size_t(1920) * 1080 * 4);
}
BENCHMARK(BM_BlendDraw1080p)->Arg(255)->Arg(128);

void BM_OpaqueDraw1080p(benchmark::State& state) {
  TBitmap32 src(1920, 1080), dst(1920, 1080);
  FillRandom(src, 1, true);
  for (auto _ : state) {
    dst.Draw(0, 0, src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  ReportVsMemcpy(state, size_t(1920) * 1080 * 4);
}
BENCHMARK(BM_OpaqueDraw1080p);

template <class R>
void BM_Stretch(benchmark::State& state) {
  TBitmap32 src(960, 540), dst(1920, 1080);
  FillRandom(src, 3, state.range(0) != 0);
  src.SetResampler(std::make_unique<R>());
  src.SetDrawMode(state.range(0) ? dmBlend : dmOpaque);
  for (auto _ : state) {
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  ReportVsMemcpy(state, size_t(1920) * 1080 * 4);
}
BENCHMARK(BM_Stretch<TNearestResampler>)->Arg(0)->Arg(1);
BENCHMARK(BM_Stretch<TLinearResampler>)->Arg(0)->Arg(1);
BENCHMARK(BM_Stretch<TDraftResampler>)->Arg(1);

// A 30 x 30 skin picture stretched nine-slice (5-pixel margins) over a
// 1920 x 1080 rectangle: four corners copied, four edges and the centre stretched.
void BM_NineSlice1080p(benchmark::State& state) {
  TBitmap32 pic(30, 30), dst(1920, 1080);
  FillRandom(pic, 4, true);
  pic.SetDrawMode(dmBlend);
  const int m = 5, W = 1920, H = 1080, w = 30, h = 30;
  const int xs[4] = {0, m, W - m, W}, ys[4] = {0, m, H - m, H};
  const int sx[4] = {0, m, w - m, w}, sy[4] = {0, m, h - m, h};
  for (auto _ : state) {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        dst.Draw(TRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), TRect(sx[i], sy[j], sx[i + 1], sy[j + 1]), pic);
    benchmark::DoNotOptimize(dst.Bits());
  }
  ReportVsMemcpy(state, size_t(W) * H * 4);
}
BENCHMARK(BM_NineSlice1080p);

// Very wide rows (64 KB each): nothing may be quadratic in the row length.
void BM_WideRows(benchmark::State& state) {
  const int W = 16384, H = 64;
  TBitmap32 src(W, H), dst(W, H);
  FillRandom(src, 5, true);
  src.SetDrawMode(dmBlend);
  src.SetResampler(std::make_unique<TLinearResampler>());
  for (auto _ : state) {
    if (state.range(0) == 0) dst.Draw(0, 0, src);
    else dst.Draw(TRect(0, 0, W, H), TRect(0, 0, W / 2, H / 2), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  ReportVsMemcpy(state, size_t(W) * H * 4);
}
BENCHMARK(BM_WideRows)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
