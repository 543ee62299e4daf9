// Component streaming throughput: a tree of 1,000 components, each with a
// handful of published values, a font sub-object and a two-item
// collection, written and read in the binary and the text form. The binary
// form, measured in the same run, is the baseline for the text form (text is
// the binary form plus the conversion). Figures are components per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/vcl/Components.h"
#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"

using namespace yx;

namespace {

// Number of TBenchControl children that BuildForm adds to the form. Each benchmark multiplies its
// iterations by this in SetItemsProcessed, so the form itself is not counted in the
// components-per-second figure.
constexpr int kComponents = 1000;

enum class TBenchKind : uint8_t { bkOne, bkTwo, bkThree };
// The names are listed in the enumerators' declaration order, and BuildForm assigns TBenchKind(i %
// 3), so all three values occur in the tree.
YX_ENUM_NAMES(TBenchKind, "bkOne", "bkTwo", "bkThree")

class TBenchFont : public TPersistent {
  YX_CLASS(TBenchFont, TPersistent)
 public:
  // Each Default matches the member initialiser below. BuildForm raises Size to 10 for odd i, so
  // half the fonts differ from it.
  static void Publish(TPublisher<TBenchFont>& P) {
    P.Property("Name", &TBenchFont::Name).Default(u"Tahoma");
    P.Property("Size", &TBenchFont::Size).Default(9);
  }
  String Name = u"Tahoma";
  int Size = 9;
};

class TBenchItem : public TCollectionItem {
  YX_CLASS(TBenchItem, TCollectionItem)
 public:
  explicit TBenchItem(TCollection* C) : TCollectionItem(C) {}
  // Text is published without a default. BuildForm gives every control two items with Value 0 and
  // 1, so one item in each pair equals its default.
  static void Publish(TPublisher<TBenchItem>& P) {
    P.Property("Text", &TBenchItem::Text);
    P.Property("Value", &TBenchItem::Value).Default(0);
  }
  String Text;
  int Value = 0;
};

class TBenchControl : public TComponent {
  YX_CLASS(TBenchControl, TComponent)
 public:
  // The collection is created for TBenchItem, and BuildForm relies on that when it casts the
  // result of Items->Add() to TBenchItem*.
  explicit TBenchControl(TComponent* Owner)
      : TComponent(Owner), Items(std::make_unique<TOwnedCollection>(this, TBenchItem::StaticClass())) {}
  static void Publish(TPublisher<TBenchControl>& P) {
    P.Property("Left", &TBenchControl::Left);
    P.Property("Top", &TBenchControl::Top);
    P.Property("Width", &TBenchControl::Width).Default(75);
    P.Property("Caption", &TBenchControl::Caption);
    P.Property("Kind", &TBenchControl::Kind).Default(TBenchKind::bkOne);
    P.Property("Visible", &TBenchControl::Visible).Default(true);
    P.Property("Ratio", &TBenchControl::Ratio);
    P.Property("Font", &TBenchControl::Font);
    P.Property("Items", &TBenchControl::Items);
  }
  int Left = 0, Top = 0, Width = 75;
  String Caption;
  TBenchKind Kind = TBenchKind::bkOne;
  bool Visible = true;
  double Ratio = 0;
  std::unique_ptr<TBenchFont> Font = std::make_unique<TBenchFont>();
  std::unique_ptr<TOwnedCollection> Items;
};

class TBenchForm : public TComponent {
  YX_CLASS(TBenchForm, TComponent)
 public:
  explicit TBenchForm(TComponent* Owner) : TComponent(Owner) {}
};

// Builds the same tree on every call: a form named Form1 that owns kComponents controls. The
// static flag makes sure both classes are registered only on the first call.
std::unique_ptr<TBenchForm> BuildForm() {
  static bool registered = false;
  if (!registered) {
    RegisterClasses({TBenchForm::StaticClass(), TBenchControl::StaticClass()});
    registered = true;
  }
  auto form = std::make_unique<TBenchForm>(nullptr);
  form->SetName(u"Form1");
  for (int i = 0; i < kComponents; ++i) {
    // Names run from Control1 to Control1000, while captions use i itself. For i = 4 the control
    // gets Left 12, Top 28, Width 76, Kind bkTwo, Ratio 1.0 and Font Size 9.
    auto* c = new TBenchControl(form.get());
    c->SetName(u"Control" + Utf8ToUtf16(std::to_string(i + 1)));
    c->Left = i * 3;
    c->Top = i * 7 % 500;
    c->Width = 75 + i % 3;
    c->Caption = u"Caption of control " + Utf8ToUtf16(std::to_string(i));
    c->Kind = TBenchKind(i % 3);
    c->Ratio = i * 0.25;
    c->Font->Size = 9 + i % 2;
    for (int k = 0; k < 2; ++k) {
      auto* item = static_cast<TBenchItem*>(c->Items->Add());
      item->Text = u"item";
      item->Value = k;
    }
  }
  return form;
}

void BM_WriteBinary(benchmark::State& state) {
  auto form = BuildForm();
  for (auto _ : state) {
    // The stream is created inside the loop, so each iteration times a write that starts from an
    // empty stream.
    TMemoryStream s;
    WriteComponent(s, form.get());
    benchmark::DoNotOptimize(s.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_ReadBinary(benchmark::State& state) {
  auto form = BuildForm();
  TMemoryStream s;
  // The stream is written once, outside the timing. Each iteration rewinds to position 0 and reads
  // a new tree, which the unique_ptr destroys before the next iteration, so destruction is timed
  // too.
  WriteComponent(s, form.get());
  for (auto _ : state) {
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponent(s, nullptr));
    benchmark::DoNotOptimize(read.get());
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_WriteText(benchmark::State& state) {
  auto form = BuildForm();
  for (auto _ : state) {
    std::string text = WriteComponentToText(form.get());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_ReadText(benchmark::State& state) {
  auto form = BuildForm();
  // The text is produced once, outside the loop, so only reading it back, conversion included, is
  // timed.
  std::string text = WriteComponentToText(form.get());
  for (auto _ : state) {
    std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
    benchmark::DoNotOptimize(read.get());
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

}  // namespace

// Baselines first: the binary form.
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
