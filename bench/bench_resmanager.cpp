// Skin picture lookups and state frames.
//  - GetImageByName of a present identifier in a list of 10,000 pictures,
//    100,000 lookups per iteration, next to the same number of lookups in a
//    std::map of the upper-cased keys (the cost of a plain binary search with
//    string keys), and next to a list of 10 pictures (a lookup must not grow
//    with the list beyond a binary search's log n).
//  - Creating the default skin module from its embedded stored form, next
//    to a copy of the stored form's bytes.
//  - A control's state frame once it is cached (GetNormalImage: one copy of
//    a 68 x 27 frame) next to a plain Assign of a bitmap of that size.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"

using namespace yx;

namespace {

constexpr int kLookups = 100000;

void Fill(int N) {
  FinalizeYxSkinResManager();
  FinalizeYxSkinResDM();
  InitializeYxSkinResDM();
  TBitmap32 b;
  b.SetSize(4, 4);
  TYxSkinResManager* m = TYxSkinResManagerObj();
  m->BeginUpdate();
  for (int i = 0; i < N; ++i) m->AddRes(&b, u"YxSkinPicture_" + IntToStr(i), String());
  m->EndUpdate();
}

std::vector<String> Queries(int N) {
  std::vector<String> q;
  for (int i = 0; i < kLookups; ++i) q.push_back(u"yxskinpicture_" + IntToStr((i * 7919) % N));
  return q;
}

void BM_GetImageByName(benchmark::State& State) {
  const int n = int(State.range(0));
  Fill(n);
  auto q = Queries(n);
  TYxSkinResManager* m = TYxSkinResManagerObj();
  m->IndexOfRes(q[0]);  // build the index once
  for (auto _ : State)
    for (const String& s : q) benchmark::DoNotOptimize(m->GetImageByName(s, true));
  State.counters["lookups/s"] =
      benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GetImageByName)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StdMapBaseline(benchmark::State& State) {
  const int n = int(State.range(0));
  std::map<String, int> map;
  for (int i = 0; i < n; ++i) map[UpperCase(u"YxSkinPicture_" + IntToStr(i))] = i;
  auto q = Queries(n);
  for (auto _ : State)
    for (const String& s : q) benchmark::DoNotOptimize(map.find(UpperCase(Trim(s))));
  State.counters["lookups/s"] =
      benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StdMapBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CachedStateFrame(benchmark::State& State) {
  Fill(0);
  TBitmap32 strip;
  strip.SetSize(340, 27);
  TYxSkinResManagerObj()->AddRes(&strip, u"Button", String());
  TPngPictures p;
  p.SetImage(u"Button");
  p.SetCount(5);
  TYxSkinImage frame;
  p.GetNormalImage(&frame);
  for (auto _ : State) benchmark::DoNotOptimize(p.GetNormalImage(&frame));
}
BENCHMARK(BM_CachedStateFrame);

void BM_AssignBaseline(benchmark::State& State) {
  TBitmap32 src, dst;
  src.SetSize(68, 27);
  for (auto _ : State) {
    dst.Assign(src);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_AssignBaseline);

// Start-up cost of the default skin: the module read from its embedded
// stored form (text, converted to the binary form, then read), next to a
// plain copy of the stored form's bytes.
void BM_CreateDefaultSkinModule(benchmark::State& State) {
  for (auto _ : State) {
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
  }
}
BENCHMARK(BM_CreateDefaultSkinModule)->Unit(benchmark::kMillisecond);

void BM_StoredFormCopyBaseline(benchmark::State& State) {
  std::string_view f = YxSkinResDMStoredForm();
  for (auto _ : State) {
    std::string copy(f);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StoredFormCopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
