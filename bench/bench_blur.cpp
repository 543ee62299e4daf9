// Blur throughput on a full-HD picture. The Gaussian blur must cost the same
// for a small and a large radius (running sums); memcpy of the same pixels
// is the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Filters.h"

using namespace yx;

namespace {

constexpr int kW = 1920, kH = 1080;

// A picture with structure and partial alpha, so no path is trivially short.
void FillPicture(TBitmap32& B) {
  B.SetSize(kW, kH);
  uint32_t seed = 12345;
  for (int y = 0; y < kH; ++y) {
    TColor32* p = B.ScanLine(y);
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      uint8_t a = ((x / 64 + y / 64) % 3 == 0) ? uint8_t(seed >> 24) : 255;
      p[x] = Color32(uint8_t(x), uint8_t(y), uint8_t(seed >> 16), a);
    }
  }
}

void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}

// Each iteration restores the source first; the copy is part of the figure
// for every case, including the memcpy baseline, so the ratios are fair.
void BM_MemcpyBaseline(benchmark::State& state) {
  TBitmap32 src, dst;
  FillPicture(src);
  dst.SetSize(kW, kH);
  for (auto _ : state) {
    std::memcpy(dst.Bits(), src.Bits(), size_t(kW) * kH * 4);
    benchmark::ClobberMemory();
  }
  SetCounters(state);
}

void BM_GaussianBlur(benchmark::State& state) {
  TBitmap32 src, work;
  FillPicture(src);
  work.SetSize(kW, kH);
  const float radius = float(state.range(0));
  for (auto _ : state) {
    std::memcpy(work.Bits(), src.Bits(), size_t(kW) * kH * 4);
    GaussianBlur(work, radius);
    benchmark::ClobberMemory();
  }
  SetCounters(state);
}

void BM_BoxBlur(benchmark::State& state) {
  TBitmap32 src, work;
  FillPicture(src);
  work.SetSize(kW, kH);
  const int radius = int(state.range(0));
  for (auto _ : state) {
    std::memcpy(work.Bits(), src.Bits(), size_t(kW) * kH * 4);
    BoxBlur(work, radius, 1);
    benchmark::ClobberMemory();
  }
  SetCounters(state);
}

void BM_FastBlur(benchmark::State& state) {
  TBitmap32 src, work;
  FillPicture(src);
  work.SetSize(kW, kH);
  const float radius = float(state.range(0));
  for (auto _ : state) {
    std::memcpy(work.Bits(), src.Bits(), size_t(kW) * kH * 4);
    FastBlur(work, radius);
    benchmark::ClobberMemory();
  }
  SetCounters(state);
}

}  // namespace

BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussianBlur)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlur)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastBlur)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
