// The soft shadow of a skinned form: the full build of its picture from the
// form's mask, for window-sized forms at small and large blur radii (the
// cost must not grow with the radius), and the cheap stretch shown while the
// user drags the frame. The baseline, measured in the same run, is one
// opaque copy of a bitmap of the shadow picture's size.
#include <benchmark/benchmark.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Windows.h"
#include "yxskin/forms/uYxSkinFormShadow.h"

using namespace yx;

namespace {

// The margin the shadow adds on each side with offsets 0 and 2.
int Margin(int Size) { return 2 + 2 * Size + 2; }

// A plain top-level window standing in for the form.
HWND MakeForm(int W, int H) {
  WNDCLASS wc;
  if (!GetClassInfo(0, u"BenchShadowForm", &wc)) {
    wc = WNDCLASS();
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = u"BenchShadowForm";
    RegisterClass(&wc);
  }
  HWND h = CreateWindowEx(0, u"BenchShadowForm", u"", WS_POPUP, 100, 100, W, H, 0, 0, 0, nullptr);
  ShowWindow(h, SW_SHOWNA);
  return h;
}

// Labels the case and counts the shadow picture's pixels as the items, so
// that items per second (the inverse of the cost per pixel) shows whether
// the cost grows with the radius beyond the picture's own growth.
void Label(benchmark::State& state) {
  const int E = Margin(int(state.range(2)));
  const int64_t px = (state.range(0) + 2 * E) * (state.range(1) + 2 * E);
  state.SetItemsProcessed(int64_t(state.iterations()) * px);
  state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + " blur " +
                 std::to_string(state.range(2)) + ", picture " + std::to_string(px / 1000) + "k px");
}

void BM_OpaqueCopyBaseline(benchmark::State& state) {
  const int E = Margin(int(state.range(2)));
  const int W = int(state.range(0)) + 2 * E, H = int(state.range(1)) + 2 * E;
  TBitmap32 src(W, H), dst(W, H);
  src.Clear(0x80402010);
  src.SetDrawMode(dmOpaque);
  for (auto _ : state) {
    dst.Draw(0, 0, src);
    benchmark::ClobberMemory();
  }
  Label(state);
}

// The mask the form skin makes for a form with round corners.
void BM_BuildFrom(benchmark::State& state) {
  const int W = int(state.range(0)), H = int(state.range(1));
  TBitmap32 mask;
  BuildRoundRectMask(mask, W, H, 4);
  TYxFormShadow shadow;
  shadow.SetSize(int(state.range(2)));
  shadow.SetAlpha(150);
  for (auto _ : state) {
    shadow.BuildFrom(&mask, W, H);
    benchmark::ClobberMemory();
  }
  Label(state);
}

// A form shape without an opaque middle (a translucent pixel at the very
// centre): nothing of the blur can be skipped.
void BM_BuildFromNoOpaqueCore(benchmark::State& state) {
  const int W = int(state.range(0)), H = int(state.range(1));
  TBitmap32 mask;
  BuildRoundRectMask(mask, W, H, 4);
  mask.SetPixel(W / 2, H / 2, 0x80000000);
  TYxFormShadow shadow;
  shadow.SetSize(int(state.range(2)));
  shadow.SetAlpha(150);
  for (auto _ : state) {
    shadow.BuildFrom(&mask, W, H);
    benchmark::ClobberMemory();
  }
  Label(state);
}

// Build and show on the (headless) desktop: what the form skin pays when the
// form's size settles.
void BM_Update(benchmark::State& state) {
  const int W = int(state.range(0)), H = int(state.range(1));
  TBitmap32 mask;
  BuildRoundRectMask(mask, W, H, 4);
  TYxFormShadow shadow;
  shadow.SetSize(int(state.range(2)));
  HWND form = MakeForm(W, H);
  for (auto _ : state) {
    shadow.Update(form, 100, 100, W, H, &mask);
    benchmark::ClobberMemory();
  }
  DestroyWindow(form);
  Label(state);
}

// While the frame is dragged: the last picture nine-sliced to a size that
// changes every time, and shown.
void BM_StretchTo(benchmark::State& state) {
  const int W = int(state.range(0)), H = int(state.range(1));
  TBitmap32 mask;
  BuildRoundRectMask(mask, W, H, 4);
  TYxFormShadow shadow;
  shadow.SetSize(int(state.range(2)));
  HWND form = MakeForm(W, H);
  shadow.Update(form, 100, 100, W, H, &mask);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 8;
    shadow.StretchTo(100, 100, W + 4 * step, H + 3 * step);
    benchmark::ClobberMemory();
  }
  DestroyWindow(form);
  Label(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (auto wh : {std::pair{1280, 800}, std::pair{1920, 1080}})
    for (int blur : {8, 20, 60}) b->Args({wh.first, wh.second, blur});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_OpaqueCopyBaseline)->Apply(Sizes);
BENCHMARK(BM_BuildFrom)->Apply(Sizes);
BENCHMARK(BM_BuildFromNoOpaqueCore)->Apply(Sizes);
BENCHMARK(BM_Update)->Apply(Sizes);
BENCHMARK(BM_StretchTo)->Apply(Sizes);

BENCHMARK_MAIN();
