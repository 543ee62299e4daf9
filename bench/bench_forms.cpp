// Resizing a skinned form, on the headless desktop.
// A 1280 x 800 form is sized to 1920 x 1080 in 50 steps, each step one size
// change fully processed: frame, background, and the layered border or the
// shadow placed and composed; virtual time moves 60 ms per step, past the
// shadow's 50 ms throttle. Reported in ms per step. Baseline in the same
// run: the same resize of a plain form with the window system's own frame
// ("vs_plain" = plain step time / skinned step time).
// - Interactive (the user drags an edge: the steps run between
//   WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, as the size loop sends them): the
//   shadow shows its last picture stretched and the stretched background
//   uses the quick resampler; "final_ms" is the smooth rebuild when the
//   drag ends.
// - Programmatic (SetBounds in a loop, no size loop): every step rebuilds
//   the shadow and the smooth background.
// - Plain: the baseline itself.
// - Colour: the skin's colour style, no border, no shadow.
// - Picture: the picture style stretched over the form.
// - Border: colour style with the layered picture border.
// - Shadow: colour style with the soft shadow, blur 20 and 60 (its cost must
//   not grow with the radius).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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

// Seconds per step of one 50-step resize; Final gets the seconds of the end
// of the size loop.
double Resize(TForm* F, bool Interactive, double* Final = nullptr) {
  HWND h = F->Handle();
  if (Interactive) SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 1; i <= 50; ++i) {
    int w = 1280 + (1920 - 1280) * i / 50, ht = 800 + (1080 - 800) * i / 50;
    SetWindowPos(h, 0, 0, 0, w, ht, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(h);
    Headless().AdvanceTime(60);
  }
  auto t1 = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(t1 - t0).count() / 50;
  if (Interactive) {
    SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
    UpdateWindow(h);
    Headless().AdvanceTime(60);
    if (Final) *Final = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  }
  SetWindowPos(h, 0, 0, 0, 1280, 800, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Headless().AdvanceTime(200);
  return s;
}

double PlainStep(bool Interactive) {
  TForm* f = NewForm(TKind::Plain, 0);
  double best = 1e30;
  for (int r = 0; r < 3; ++r) best = std::min(best, Resize(f, Interactive));
  DoneApplication();
  return best;
}

void BM_ResizeStep(benchmark::State& State) {
  const auto kind = TKind(State.range(0));
  const bool interactive = State.range(2) != 0;
  const double plain = PlainStep(interactive);
  TForm* f = NewForm(kind, int(State.range(1)));
  double total = 0, final = 0;
  for (auto _ : State) {
    double fin = 0;
    double s = Resize(f, interactive, &fin);
    total += s;
    final += fin;
    State.SetIterationTime(s);
  }
  State.counters["ms_per_step"] = total / double(State.iterations()) * 1e3;
  if (interactive) State.counters["final_ms"] = final / double(State.iterations()) * 1e3;
  State.counters["plain_ms"] = plain * 1e3;
  State.counters["vs_plain"] = plain / (total / double(State.iterations()));
  DoneApplication();
}

const bool kRegistered = [] {
  const struct {
    const char* Name;
    TKind Kind;
    int Blur;
  } cases[] = {{"plain", TKind::Plain, 0},   {"colour", TKind::Colour, 0},     {"picture", TKind::Picture, 0},
               {"border", TKind::Border, 0}, {"shadow20", TKind::Shadow, 20}, {"shadow60", TKind::Shadow, 60}};
  for (int interactive = 1; interactive >= 0; --interactive)
    for (const auto& c : cases)
      benchmark::RegisterBenchmark((std::string(interactive ? "Interactive/" : "Programmatic/") + c.Name).c_str(),
                                   BM_ResizeStep)
          ->Args({int(c.Kind), c.Blur, interactive})
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
