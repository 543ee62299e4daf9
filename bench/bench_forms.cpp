// Interactive resize of a skinned form, on the headless desktop.
// A 1280 x 800 form is sized to 1920 x 1080 in 50 steps, each step one size
// change fully processed: frame, background, and the layered border or the
// shadow rebuilt and composed (virtual time moves 60 ms per step, past the
// shadow's 50 ms throttle, so every step rebuilds it). Reported in ms per
// step. Baseline in the same run: the same resize of a plain form with the
// window system's own frame ("vs_plain" = plain step time / skinned step
// time).
// - Plain: the baseline itself.
// - Colour: the skin's colour style, no border, no shadow.
// - Picture: the picture style stretched over the form.
// - Border: colour style with the layered picture border.
// - Shadow: colour style with the soft shadow, blur 20 and 60 (its cost must
//   not grow with the radius).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinNCButton.h"
#include "yxskin/resources/uYxSkinResManager.h"

using namespace yx;

namespace {

enum class TKind { Plain, Colour, Picture, Border, Shadow };

TForm* NewForm(TKind Kind, int ShadowSize) {
  DoneApplication();
  ResetWindowSystem();
  Headless().Reset();
  TForm* f = nullptr;
  Application()->CreateForm(f);
  f->SetBorderStyle(bsSizeable);
  f->SetBounds(0, 0, 1280, 800);
  if (Kind != TKind::Plain) {
    auto* skin = new TYxSkinForm(f);
    for (TSystemButtonKind k : {bkClose, bkMaximize, bkMinimize}) (new TYxSkinSystemButton(f))->SetKind(k);
    if (Kind == TKind::Picture) {
      skin->SetStyle(ssPicture);
      skin->SetFillStyle(mfsStretch);
      skin->SetCustomPicture(u"YxSkinSlider_Aio_light_bkg");
    }
    if (Kind == TKind::Border) skin->SetImageBorder(new TYxFormLayerBorder(f));
    if (Kind == TKind::Shadow) {
      skin->SetShadowSize(ShadowSize);
      skin->SetShadowEnabled(true);
    }
  }
  f->Show();
  Headless().AdvanceTime(200);
  return f;
}

// Seconds per step of one 50-step resize.
double Resize(TForm* F) {
  HWND h = F->Handle();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 1; i <= 50; ++i) {
    int w = 1280 + (1920 - 1280) * i / 50, ht = 800 + (1080 - 800) * i / 50;
    SetWindowPos(h, 0, 0, 0, w, ht, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(h);
    Headless().AdvanceTime(60);
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 50;
  SetWindowPos(h, 0, 0, 0, 1280, 800, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Headless().AdvanceTime(200);
  return s;
}

double PlainStep() {
  TForm* f = NewForm(TKind::Plain, 0);
  double best = 1e30;
  for (int r = 0; r < 3; ++r) best = std::min(best, Resize(f));
  DoneApplication();
  return best;
}

void BM_ResizeStep(benchmark::State& State) {
  const auto kind = TKind(State.range(0));
  const double plain = PlainStep();
  TForm* f = NewForm(kind, int(State.range(1)));
  double total = 0;
  for (auto _ : State) {
    double s = Resize(f);
    total += s;
    State.SetIterationTime(s);
  }
  State.counters["ms_per_step"] = total / double(State.iterations()) * 1e3;
  State.counters["plain_ms"] = plain * 1e3;
  State.counters["vs_plain"] = plain / (total / double(State.iterations()));
  DoneApplication();
}
BENCHMARK(BM_ResizeStep)->Name("Resize/plain")->Args({int(TKind::Plain), 0})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeStep)->Name("Resize/colour")->Args({int(TKind::Colour), 0})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeStep)->Name("Resize/picture")->Args({int(TKind::Picture), 0})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeStep)->Name("Resize/border")->Args({int(TKind::Border), 0})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeStep)->Name("Resize/shadow20")->Args({int(TKind::Shadow), 20})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeStep)->Name("Resize/shadow60")->Args({int(TKind::Shadow), 60})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
