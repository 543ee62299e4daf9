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

// Best wall time of a few runs of F, in milliseconds.
template <class F>
double BestMs(F&& f, int runs = 9) {
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

// Stretching a sw x sh picture onto a dw x dh bitmap (alpha = 0: an opaque
// picture copied with dmOpaque; 1: every alpha value, blended). Each row
// carries two baselines timed in the same run: the nearest resampler on the
// same picture and settings ("nearest_ms"), and an opaque copy of a picture
// of the destination's size ("copy_ms"), each the best of a few runs.
template <class R>
void BM_Stretch(benchmark::State& state) {
  const int sw = int(state.range(0)), sh = int(state.range(1)), dw = int(state.range(2)), dh = int(state.range(3));
  const bool mixed = state.range(4) != 0;
  TBitmap32 src(sw, sh), dst(dw, dh), same(dw, dh);
  FillRandom(src, 3, mixed);
  FillRandom(same, 4, false);
  src.SetDrawMode(mixed ? dmBlend : dmOpaque);
  src.SetResampler(std::make_unique<TNearestResampler>());
  const double nearest = BestMs([&] {
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    benchmark::DoNotOptimize(dst.Bits());
  });
  const double copy = BestMs([&] {
    dst.Draw(0, 0, same);
    benchmark::DoNotOptimize(dst.Bits());
  });
  src.SetResampler(std::make_unique<R>());
  for (auto _ : state) {
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  // The operation itself timed like its baselines (best of a few), which
  // is the fairer comparison on a busy machine.
  state.counters["best_ms"] = BestMs([&] {
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    benchmark::DoNotOptimize(dst.Bits());
  });
  state.counters["nearest_ms"] = nearest;
  state.counters["copy_ms"] = copy;
  ReportVsMemcpy(state, size_t(dw) * size_t(dh) * 4);
}
// Enlarging 960 x 540 to 1920 x 1080 and reducing 1920 x 1080 to 640 x 360.
void StretchCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sw", "sh", "dw", "dh", "alpha"})->Unit(benchmark::kMillisecond);
  for (int alpha : {0, 1}) {
    b->Args({960, 540, 1920, 1080, alpha});
    b->Args({1920, 1080, 640, 360, alpha});
  }
}
BENCHMARK(BM_Stretch<TNearestResampler>)->Apply(StretchCases);
BENCHMARK(BM_Stretch<TLinearResampler>)->Apply(StretchCases);
BENCHMARK(BM_Stretch<TDraftResampler>)->Apply(StretchCases);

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
