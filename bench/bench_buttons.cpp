// Skinned controls on a form, on the headless desktop.
// - Full repaint: a 1280 x 800 form holding a skinned panel with a stretched
//   picture background and 200 controls on it (100 skinned buttons with
//   their default face and 100 labels), every control invalidated and the
//   whole form painted. Baseline in the same run: one opaque copy of a
//   1280 x 800 picture, the least a full repaint could cost ("vs_copy" =
//   copy time / repaint time).
// - Hover: the pointer moves from button to button across a row of 50; each
//   step leaves one button and enters the next. Reported per step, with the
//   number of button faces drawn per step (it must be 2: the one left and
//   the one entered), next to the same baseline copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/resources/uYxSkinResManager.h"

using namespace yx;

namespace {

int gFaces = 0;

// A skinned button that counts the faces it draws.
class TCountingButton : public TYxSkinButton {
  YX_CLASS(TCountingButton, TYxSkinButton)
 public:
  using TYxSkinButton::TYxSkinButton;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override {
    ++gFaces;
    TYxSkinButton::DrawBody(Bitmap32);
  }
};

double CopyTime() {
  TBitmap32 Src(1280, 800), Dst(1280, 800);
  Src.Clear(0xFF336699);
  double Best = 1e30;
  for (int r = 0; r < 20; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    Dst.Draw(0, 0, Src);
    benchmark::DoNotOptimize(Dst.Bits());
    Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return Best;
}

struct TScene {
  TForm* Form = nullptr;
  TYxSkinPanel* Panel = nullptr;
  std::vector<TControl*> Controls;
  std::vector<TCountingButton*> Row;  // the first row of 50 buttons (hover)
};

void AddBackdropPicture() {
  // A soft gradient with some texture, added to the skin at run time.
  TBitmap32 Pic(1280, 800);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) {
      const uint32_t r = 40 + x * 80 / 1280, g = 70 + y * 90 / 800, b = 120 + ((x ^ y) & 15);
      Pic.SetPixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | b);
    }
  if (TYxSkinResManagerObj()->IndexOfRes(u"BenchBackdrop") < 0)
    TYxSkinResManagerObj()->AddRes(&Pic, u"BenchBackdrop", u"benchmark backdrop");
}

// A 1280 x 800 form filled by a skinned panel with the stretched picture.
TScene NewBackdropForm() {
  DoneApplication();
  ResetWindowSystem();
  Headless().Reset();
  AddBackdropPicture();
  TScene S;
  Application()->CreateForm(S.Form);
  S.Form->SetBorderStyle(bsNone);
  S.Form->SetBounds(0, 0, 1280, 800);
  S.Panel = new TYxSkinPanel(S.Form);
  S.Panel->SetAlign(alClient);
  S.Panel->SetBackgroundImage(u"BenchBackdrop");
  S.Panel->SetBackgroundFillType(ftStretch);
  S.Panel->SetParent(S.Form);
  return S;
}

void ShowScene(TScene& S) {
  S.Form->Show();
  Headless().ProcessPending();
}

TScene BuildScene() {
  TScene S = NewBackdropForm();
  // 10 rows of 20 cells (64 x 80): a button over a label in each.
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 20; ++col) {
      const int x = 4 + col * 63, y = 4 + row * 79;
      auto* b = new TCountingButton(S.Form);
      b->SetBounds(x, y, 58, 27);
      b->SetCaption(u"Button");
      b->SetParent(S.Panel);
      auto* l = new TYxSkinLabel(S.Form);
      l->SetBounds(x, y + 34, 58, 20);
      l->SetCaption(u"Label text");
      l->SetParent(S.Panel);
      S.Controls.push_back(b);
      S.Controls.push_back(l);
    }
  ShowScene(S);
  return S;
}

// 50 buttons in two rows for the hover walk.
TScene BuildRow() {
  TScene S = NewBackdropForm();
  for (int i = 0; i < 50; ++i) {
    auto* b = new TCountingButton(S.Form);
    b->SetBounds(4 + (i % 25) * 50, 100 + (i / 25) * 40, 46, 27);
    b->SetCaption(u"B");
    b->SetParent(S.Panel);
    S.Row.push_back(b);
  }
  ShowScene(S);
  return S;
}

void BM_FullRepaint(benchmark::State& State) {
  TScene S = BuildScene();
  const double Copy = CopyTime();
  for (auto _ : State) {
    S.Panel->Invalidate();
    for (TControl* c : S.Controls) c->Invalidate();
    Headless().ProcessPending();
  }
  State.counters["vs_copy"] = benchmark::Counter(Copy * double(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["copy_us"] = Copy * 1e6;
  DoneApplication();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_HoverStep(benchmark::State& State) {
  TScene S = BuildRow();
  const double Copy = CopyTime();
  size_t i = 0;
  int64_t steps = 0;
  gFaces = 0;
  for (auto _ : State) {
    TCountingButton* b = S.Row[i];
    const TPoint c = b->ClientToScreen(TPoint(b->Width() / 2, b->Height() / 2));
    Headless().MouseMove(c.X, c.Y);
    i = (i + 1) % S.Row.size();
    ++steps;
  }
  State.counters["faces_per_step"] = double(gFaces) / double(std::max<int64_t>(steps, 1));
  State.counters["vs_copy"] = benchmark::Counter(Copy * double(State.iterations()), benchmark::Counter::kIsRate);
  DoneApplication();
}
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
