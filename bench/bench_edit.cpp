// Typing into a long skin edit, on the headless desktop.
// - Type: 10,000 characters typed one by one (key down, character, key up,
//   each followed by the repaint it causes) into an edit holding 100,000
//   characters, with the caret near the end (caret:0) or in the middle
//   (caret:1); and, for comparison, the same keys into an edit that starts
//   empty (caret:2). Reported per key in processor and wall time, with the
//   paints per key (it must be 1).
// - Baselines measured in the same run: drawing the visible text once
//   ("draw_text_us": the text pass of a paint), a whole paint of the edit
//   ("paint_us": background, border, text and caret), and the memory move
//   of one insertion into the middle of 100,000 characters ("move_us").
//   A key should cost about a paint, plus the move where the caret is in
//   the middle; nothing in it may grow with the length of the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/input/uYxSkinEdit.h"

using namespace yx;

namespace {

constexpr int kTextLength = 100000;
constexpr int kKeys = 10000;

int gPaints = 0;

// Counts its paints and lets the benchmark draw the text pass alone.
class TBenchEdit : public TYxSkinEdit {
  YX_CLASS(TBenchEdit, TYxSkinEdit)
 public:
  using TYxSkinEdit::TYxSkinEdit;
  void DrawTextsOnly(TBitmap32* B) { DrawTexts(B); }

 protected:
  void DrawBody(TBitmap32* B) override {
    ++gPaints;
    TYxSkinEdit::DrawBody(B);
  }
};

// Varied text, so that many different characters are measured and drawn.
String LongText() {
  const String words = u"the quick brown fox jumps over a lazy dog while Zebras Quietly eXamine 0123456789 ";
  String s;
  s.reserve(kTextLength);
  while (int(s.size()) < kTextLength) s += words;
  s.resize(kTextLength);
  return s;
}

struct TScene {
  TForm* Form = nullptr;
  TBenchEdit* Edit = nullptr;
};

TScene Build() {
  DoneApplication();
  ResetWindowSystem();
  Headless().Reset();
  TScene S;
  Application()->CreateForm(S.Form);
  S.Form->SetBorderStyle(bsNone);
  S.Form->SetBounds(0, 0, 640, 120);
  S.Edit = new TBenchEdit(S.Form);
  S.Edit->SetBounds(20, 40, 400, 28);
  S.Edit->SetParent(S.Form);
  S.Form->Show();
  Headless().ProcessPending();
  S.Edit->SetFocus();
  Headless().ProcessPending();
  return S;
}

template <class F>
double Best(int Runs, F&& Fn) {
  double best = 1e30;
  for (int r = 0; r < Runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    Fn();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void Baselines(benchmark::State& State, TScene& S) {
  TBenchEdit* e = S.Edit;
  TBitmap32 scratch(e->Width(), e->Height());
  State.counters["draw_text_us"] = 1e6 * Best(200, [&] {
    scratch.Clear(0xFFFFFFFF);
    e->DrawTextsOnly(&scratch);
  });
  State.counters["paint_us"] = 1e6 * Best(200, [&] {
    e->Invalidate();
    Headless().ProcessPending();
  });
  String s = LongText();
  State.counters["move_us"] = 1e6 * Best(200, [&] {
    s.insert(s.size() / 2, 1, u'x');
    s.erase(s.size() / 2, 1);
    benchmark::DoNotOptimize(s.data());
  }) / 2;
}

// Processor time of this process (other processes' load does not count).
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arg 0: where the caret is (0 near the end, 1 in the middle of the text,
// 2 an edit that starts empty: the same keys into a short text).
void BM_Type(benchmark::State& State) {
  TScene S = Build();
  const int mode = int(State.range(0));
  const String text = mode == 2 ? String() : LongText();
  const int caret = mode == 0 ? kTextLength - 10 : mode == 1 ? kTextLength / 2 : 0;
  int64_t keys = 0;
  double wall = 0, cpu = 0;
  gPaints = 0;
  for (auto _ : State) {
    State.PauseTiming();
    S.Edit->SetText(text);
    S.Edit->SetCursorPos(caret);
    Headless().ProcessPending();
    gPaints = 0;
    State.ResumeTiming();
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    for (int i = 0; i < kKeys; ++i) Headless().TypeText(String(1, char16_t(u'a' + i % 26)));
    cpu += CpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    keys += kKeys;
  }
  if (S.Edit->Text().size() != text.size() + kKeys) State.SkipWithError("the keys did not all arrive");
  State.counters["chars_at_start"] = double(text.size());
  State.counters["us_per_key_cpu"] = 1e6 * cpu / double(keys);
  State.counters["us_per_key_wall"] = 1e6 * wall / double(keys);
  State.counters["paints_per_key"] = double(gPaints) / kKeys;
  Baselines(State, S);
  DoneApplication();
}
BENCHMARK(BM_Type)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"caret"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
