// SVG pictures through the resource manager: 500 identifiers of 24 x 24
// stroke icons in the skin's SVG list.
//  - First lookup of all 500 (each rasterised and put into the run-time
//    list), next to rasterising the same 500 sources with
//    RenderSvgToBitmap32 alone (the manager's own cost is the difference).
//  - Repeated lookup of the 500 (served from the run-time list), next to
//    looking up 500 identifiers of 24 x 24 bitmaps in the skin's bitmap list
//    (with the 500 SVG items present, so the SVG check is part of both).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"
#include "yxskin/svg/uYxSvgRender.h"

using namespace yx;

namespace {

constexpr int kIcons = 500;

// A varied stroke icon: a polyline, a circle and a rounded rectangle.
String Icon(int I) {
  const int a = 3 + I % 7, b = 5 + (I / 7) % 11, r = 3 + I % 5;
  std::string s =
      "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' fill='none' "
      "stroke='#333333' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'>"
      "<polyline points='" + std::to_string(a) + " 6 12 " + std::to_string(b) + " 21 6'/>"
      "<circle cx='12' cy='14' r='" + std::to_string(r) + "'/>"
      "<rect x='3' y='3' width='18' height='18' rx='" + std::to_string(1 + I % 4) + "'/>"
      "<path d='M" + std::to_string(a) + " 20 C 8 " + std::to_string(b) + ", 16 " + std::to_string(b) +
      ", 21 20'/></svg>";
  return Utf8ToUtf16(s);
}

String IconID(int I) { return u"YxSkinIcon_" + IntToStr(I); }
String BitmapID(int I) { return u"YxSkinBitmap_" + IntToStr(I); }

// A fresh skin with the 500 SVG items and 500 bitmaps.
TYxSkinResManager* FreshSkin() {
  FinalizeYxSkinResManager();
  FinalizeYxSkinResDM();
  InitializeYxSkinResDM();
  TYxSkinResManager* m = TYxSkinResManagerObj();
  TBitmap32 b;
  b.SetSize(24, 24);
  b.Clear(0xFF336699);
  m->BeginUpdate();
  for (int i = 0; i < kIcons; ++i) {
    m->AddSvgRes(Icon(i), IconID(i), String());
    m->AddRes(&b, BitmapID(i), String());
  }
  m->EndUpdate();
  return m;
}

void BM_SvgFirstLookup(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    TYxSkinResManager* m = FreshSkin();
    State.ResumeTiming();
    for (int i = 0; i < kIcons; ++i) benchmark::DoNotOptimize(m->GetImageByName(IconID(i), true));
  }
  State.counters["lookups/s"] = benchmark::Counter(double(kIcons), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SvgFirstLookup)->Unit(benchmark::kMillisecond);

void BM_RenderSvgToBitmap32Baseline(benchmark::State& State) {
  std::vector<String> src;
  for (int i = 0; i < kIcons; ++i) src.push_back(Icon(i));
  TBitmap32 b;
  for (auto _ : State)
    for (const String& s : src) benchmark::DoNotOptimize(RenderSvgToBitmap32(s, &b, 24, 24, 0, false, 1));
  State.counters["renders/s"] = benchmark::Counter(double(kIcons), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderSvgToBitmap32Baseline)->Unit(benchmark::kMillisecond);

void BM_SvgRepeatedLookup(benchmark::State& State) {
  TYxSkinResManager* m = FreshSkin();
  std::vector<String> ids;
  for (int i = 0; i < kIcons; ++i) ids.push_back(IconID((i * 7919) % kIcons));
  for (const String& id : ids) m->GetImageByName(id, true);  // rasterise once
  for (auto _ : State)
    for (const String& id : ids) benchmark::DoNotOptimize(m->GetImageByName(id, true));
  State.counters["lookups/s"] = benchmark::Counter(double(kIcons), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SvgRepeatedLookup)->Unit(benchmark::kMicrosecond);

void BM_BitmapListLookupBaseline(benchmark::State& State) {
  TYxSkinResManager* m = FreshSkin();
  std::vector<String> ids;
  for (int i = 0; i < kIcons; ++i) ids.push_back(BitmapID((i * 7919) % kIcons));
  for (const String& id : ids) m->GetImageByName(id, true);
  for (auto _ : State)
    for (const String& id : ids) benchmark::DoNotOptimize(m->GetImageByName(id, true));
  State.counters["lookups/s"] = benchmark::Counter(double(kIcons), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BitmapListLookupBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
