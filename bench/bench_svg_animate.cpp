// One frame of an SVG animation control: a 128 x 128 TYxSkinSvgAnimate
// playing the gallery's ring spinner on a form of the headless desktop.
// Each iteration lets one timer interval pass on the virtual clock, which
// fires the control's timer (new position, invalidate) and repaints it
// (parent background, frame rendered at the new time, copy onto the form).
// Baselines measured in the same run:
//  - the same timer and repaint path with a window-less control whose
//    paint is one plain copy of a ready 128 x 128 bitmap onto the form;
//  - rendering the spinner document alone at 128 x 128 (RenderAt).
// A frame has to fit well inside 16.7 ms for 60 frames per second.
#include <benchmark/benchmark.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/svg/uYxSkinSvgAnimate.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

using namespace yx;

namespace {

// apps/gallery/icons/spinner-ring.svg
const char16_t* const kRing =
    u"<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
    u"<circle cx='12' cy='12' r='9' fill='none' stroke='currentColor' stroke-opacity='0.25' stroke-width='3'/>"
    u"<g><path d='M12 3a9 9 0 0 1 9 9' fill='none' stroke='currentColor' stroke-width='3' stroke-linecap='round'/>"
    u"<animateTransform attributeName='transform' type='rotate' from='0 12 12' to='360 12 12' dur='0.9s' "
    u"repeatCount='indefinite'/></g></svg>";

constexpr int kSide = 128;
constexpr int kFps = 60;

TForm* FreshForm() {
  DoneApplication();
  ResetWindowSystem();
  Headless().Reset();
  TForm* f = nullptr;
  Application()->CreateForm(f);
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 200, 200);
  f->SetColor(clWhite);
  return f;
}

// A window-less control that copies one ready picture.
class TPlainCopy : public TGraphicControl {
 public:
  explicit TPlainCopy(TComponent* AOwner) : TGraphicControl(AOwner) {
    Pic.SetSize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) Pic.SetPixel(x, y, Color32(uint8_t(x * 2), uint8_t(y * 2), 0x80));
  }
  TBitmap32 Pic;

 protected:
  void Paint() override { CopySvgControlBitmap(Canvas(), Pic); }
};

void BM_SvgAnimateFrame(benchmark::State& State) {
  TForm* f = FreshForm();
  auto* a = new TYxSkinSvgAnimate(f);
  a->SetBounds(36, 36, kSide, kSide);
  a->SetParent(f);
  a->SetFPS(kFps);
  a->SetSvgColor(TColor(0xC47A1E));
  a->GetSvg()->SetSource(kRing);
  f->Show();
  a->Play();
  Headless().ProcessPending();
  const uint64_t step = 1000 / kFps;
  for (auto _ : State) Headless().AdvanceTime(step);
  benchmark::DoNotOptimize(a->GetCurrentTime());
  State.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  DoneApplication();
  ResetWindowSystem();
}
BENCHMARK(BM_SvgAnimateFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyFrameBaseline(benchmark::State& State) {
  TForm* f = FreshForm();
  auto* c = new TPlainCopy(f);
  c->SetBounds(36, 36, kSide, kSide);
  c->SetParent(f);
  auto* t = new TTimer(f);
  t->SetInterval(1000 / kFps);
  t->SetOnTimer([c](TObject*) { c->Invalidate(); });
  f->Show();
  Headless().ProcessPending();
  const uint64_t step = 1000 / kFps;
  for (auto _ : State) Headless().AdvanceTime(step);
  State.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  DoneApplication();
  ResetWindowSystem();
}
BENCHMARK(BM_PlainCopyFrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_RenderDocumentBaseline(benchmark::State& State) {
  TYxSvgDocument doc(kRing);
  TBitmap32 b;
  b.SetCombineMode(cmMerge);
  double t = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(doc.RenderAt(&b, kSide, kSide, t, 0xFF1E7AC4, true, 1));
    t += 1.0 / kFps;
  }
  State.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderDocumentBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
