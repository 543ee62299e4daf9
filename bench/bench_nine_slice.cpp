// Nine-slice drawing of a 68 x 27 skin frame (the size of the default
// button picture) onto a control-sized and a screen-sized surface. Each
// figure is reported next to a baseline measured in the same run: a plain
// opaque copy of a picture of the destination's size ("vs_copy" = the time
// of the copy divided by the time of the nine-slice draw, so 0.5 means the
// nine-slice draw costs twice a full copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <utility>

#include "platform/gfx/Bitmap32.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"

using namespace yx;

namespace {

// A frame with a soft, half-transparent border and an opaque face.
void MakeFrame(TYxSkinImage& F) {
  F.SetSize(68, 27);
  std::mt19937 rng(7);
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 68; ++x) {
      const int Edge = std::min(std::min(x, 67 - x), std::min(y, 26 - y));
      const uint8_t A = Edge >= 3 ? 0xFF : uint8_t(0x40 + Edge * 0x40);
      F.SetPixel(x, y, (rng() & 0x00FFFFFFu) | (uint32_t(A) << 24));
    }
}

// Seconds per opaque full-size copy of a W x H picture (best of a few runs).
double CopyTime(int W, int H) {
  static std::map<std::pair<int, int>, double> Cache;
  auto It = Cache.find({W, H});
  if (It != Cache.end()) return It->second;
  TBitmap32 Src(W, H), Dst(W, H);
  Src.Clear(0xFF336699);
  double Best = 1e30;
  for (int r = 0; r < 30; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    Dst.Draw(0, 0, Src);
    benchmark::DoNotOptimize(Dst.Bits());
    auto t1 = std::chrono::steady_clock::now();
    Best = std::min(Best, std::chrono::duration<double>(t1 - t0).count());
  }
  Cache[{W, H}] = Best;
  return Best;
}

void Report(benchmark::State& State, int W, int H) {
  const double Copy = CopyTime(W, H);
  State.SetItemsProcessed(int64_t(State.iterations()) * W * H);
  // A rate counter divides by the elapsed time: copy time per draw.
  State.counters["vs_copy"] = benchmark::Counter(Copy * double(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["copy_us"] = Copy * 1e6;
}

void BM_CapInsetsOpaque(benchmark::State& State) {
  const int W = int(State.range(0)), H = int(State.range(1));
  TYxSkinImage Frame;
  MakeFrame(Frame);
  TBitmap32 Dst(W, H);
  for (auto _ : State) {
    DrawBitmapCapInsets(&Frame, &Dst, TRect(22, 9, 46, 18), true);
    benchmark::DoNotOptimize(Dst.Bits());
  }
  Report(State, W, H);
}

void BM_StretchBitmapBlend(benchmark::State& State) {
  const int W = int(State.range(0)), H = int(State.range(1));
  TYxSkinImage Frame;
  MakeFrame(Frame);
  Frame.SetDrawMode(dmBlend);
  TBitmap32 Dst(W, H);
  Dst.Clear(0xFFF0F0F0);
  for (auto _ : State) {
    StretchBitmap(&Frame, &Dst, false);
    benchmark::DoNotOptimize(Dst.Bits());
  }
  Report(State, W, H);
}

void BM_OpaqueCopyBaseline(benchmark::State& State) {
  const int W = int(State.range(0)), H = int(State.range(1));
  TBitmap32 Src(W, H), Dst(W, H);
  Src.Clear(0xFF336699);
  for (auto _ : State) {
    Dst.Draw(0, 0, Src);
    benchmark::DoNotOptimize(Dst.Bits());
  }
  Report(State, W, H);
}

}  // namespace

BENCHMARK(BM_OpaqueCopyBaseline)->Args({300, 60})->Args({1920, 1080});
BENCHMARK(BM_CapInsetsOpaque)->Args({300, 60})->Args({1920, 1080});
BENCHMARK(BM_StretchBitmapBlend)->Args({300, 60})->Args({1920, 1080});

BENCHMARK_MAIN();
