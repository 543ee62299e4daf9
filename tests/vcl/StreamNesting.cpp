// Nesting depth: objects, lists and collections nested up to
// MaxStreamNesting levels (the root object included) convert, read and
// write; one level more is refused with the usual error of each side
// (EParserError by line, EReadError by offset, EWriteError) instead of
// running out of stack or memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

constexpr int kMax = MaxStreamNesting;

// A collection item that holds a collection of its own kind, so that
// collections nest through item properties.
class TNestItem : public TCollectionItem {
  YX_CLASS(TNestItem, TCollectionItem)
 public:
  explicit TNestItem(TCollection* C);
  static void Publish(TPublisher<TNestItem>& P) { P.Property("Items", &TNestItem::Items); }
  std::unique_ptr<TOwnedCollection> Items;
};

inline TNestItem::TNestItem(TCollection* C)
    : TCollectionItem(C), Items(std::make_unique<TOwnedCollection>(this, TNestItem::StaticClass())) {}

class TNestHolder : public TComponent {
  YX_CLASS(TNestHolder, TComponent)
 public:
  explicit TNestHolder(TComponent* AOwner)
      : TComponent(AOwner), Items(std::make_unique<TOwnedCollection>(this, TNestItem::StaticClass())) {}
  static void Publish(TPublisher<TNestHolder>& P) { P.Property("Items", &TNestHolder::Items); }
  std::unique_ptr<TOwnedCollection> Items;
};

void RegisterNestClasses() {
  RegisterTestClasses();
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TNestHolder::StaticClass()});
}

// ---------------------------------------------------------------- inputs

// Levels object blocks, each the only child of the one before.
std::string ObjectsText(int Levels) {
  std::string s;
  for (int i = 1; i <= Levels; ++i) s += "object P" + std::to_string(i) + ": TTestPanel\n";
  for (int i = 1; i <= Levels; ++i) s += "end\n";
  return s;
}

// A root object whose property holds Lists nested lists.
std::string ListsText(int Lists) {
  return "object X: TThing\n  L = " + std::string(size_t(Lists), '(') + std::string(size_t(Lists), ')') + "\nend\n";
}

// A TNestHolder whose Items nest Collections collections deep, each with
// one item.
std::string CollectionsText(int Collections) {
  std::string s = "object H: TNestHolder\n  Items = ";
  for (int i = 1; i <= Collections; ++i) s += i < Collections ? "<\nitem\nItems = " : "<\nitem\n";
  for (int i = 1; i <= Collections; ++i) s += "end>\n";
  return s + "end\n";
}

// The same three shapes in the binary form, written value by value (the
// text parser and the writer refuse to make them past the limit). At is
// set to the offset where the last level starts.
std::vector<uint8_t> Binary(const std::function<void(TWriter&)>& Fn) {
  TMemoryStream s;
  {
    TWriter w(s);
    w.WriteSignature();
    Fn(w);
  }
  return std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size());
}

std::vector<uint8_t> ObjectsBinary(int Levels, int64_t& At) {
  return Binary([&](TWriter& w) {
    for (int i = 1; i <= Levels; ++i) {
      At = w.Position();
      w.WriteStr("TTestPanel");
      w.WriteStr("P" + std::to_string(i));
      w.WriteListEnd();  // no properties
    }
    for (int i = 1; i <= Levels; ++i) w.WriteListEnd();  // children
  });
}

std::vector<uint8_t> ListsBinary(int Lists, int64_t& At) {
  return Binary([&](TWriter& w) {
    w.WriteStr("TThing");
    w.WriteStr("X");
    w.WriteStr("L");
    for (int i = 0; i < Lists; ++i) {
      At = w.Position();
      w.WriteListBegin();
    }
    for (int i = 0; i < Lists; ++i) w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
  });
}

std::vector<uint8_t> CollectionsBinary(int Collections, int64_t& At) {
  return Binary([&](TWriter& w) {
    w.WriteStr("TNestHolder");
    w.WriteStr("H");
    w.WriteStr("Items");
    for (int i = 0; i < Collections; ++i) {
      At = w.Position();
      w.WriteValue(vaCollection);
      w.WriteListBegin();  // its item
      if (i + 1 < Collections) w.WriteStr("Items");
    }
    for (int i = 0; i < Collections; ++i) {
      w.WriteListEnd();  // the item
      w.WriteListEnd();  // the collection
    }
    w.WriteListEnd();
    w.WriteListEnd();
  });
}

std::string TooDeep() { return "Nesting deeper than " + std::to_string(kMax) + " levels"; }

// ---------------------------------------------------------------- conversions

struct Shape {
  const char* Name;
  std::string (*Text)(int);
  std::vector<uint8_t> (*Bytes)(int, int64_t&);
  int Outer;            // levels open around the nested ones (the root object)
  int (*LineOf)(int N);  // the text line where the Nth nested level starts
};

const Shape kShapes[] = {
    {"objects", ObjectsText, ObjectsBinary, 0, [](int N) { return N; }},
    {"lists", ListsText, ListsBinary, 1, [](int) { return 2; }},
    {"collections", CollectionsText, CollectionsBinary, 1, [](int N) { return 2 * N; }},
};

TEST(StreamNesting, TextToBinaryStopsOneLevelPastTheLimit) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.Name);
    const int fits = kMax - s.Outer;
    // At the limit the text converts and comes back the same.
    std::vector<uint8_t> bin = FormTextToBinary(s.Text(fits));
    int64_t at = 0;
    EXPECT_EQ(bin, s.Bytes(fits, at));
    try {
      FormTextToBinary(s.Text(fits + 1));
      ADD_FAILURE() << "no exception";
    } catch (const EParserError& e) {
      EXPECT_EQ(std::string(e.what()), TooDeep() + " on line " + std::to_string(s.LineOf(fits + 1)));
    }
  }
}

TEST(StreamNesting, BinaryToTextStopsOneLevelPastTheLimit) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.Name);
    const int fits = kMax - s.Outer;
    int64_t at = 0;
    std::vector<uint8_t> bin = s.Bytes(fits, at);
    std::string text = FormBinaryToText(bin);
    EXPECT_EQ(FormTextToBinary(text), bin);
    // Indentation grows with the depth but stays bounded by the limit.
    EXPECT_LT(text.size(), size_t(8) * kMax * kMax);
    try {
      FormBinaryToText(s.Bytes(fits + 1, at));
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), TooDeep() + " at offset " + std::to_string(at));
    }
  }
}

// ---------------------------------------------------------------- reader and writer

// The depth of a chain of panels, each the child of the one before.
int PanelDepth(TTestPanel* P) {
  int n = 1;
  while (!P->Children.empty()) {
    P = static_cast<TTestPanel*>(P->Children.front());
    ++n;
  }
  return n;
}

// How many items are nested, each in the collection of the one before.
int ItemDepth(TCollection* C) {
  int n = 0;
  while (C->Count() > 0) {
    ++n;
    C = static_cast<TNestItem*>(C->Items(0))->Items.get();
  }
  return n;
}

TEST(StreamNesting, ReaderTakesObjectsAndCollectionsUpToTheLimit) {
  RegisterNestClasses();
  int64_t at = 0;
  {
    TTestPanel root(nullptr);
    TMemoryStream s;
    s.Data() = ObjectsBinary(kMax, at);
    ReadComponent(s, &root);
    EXPECT_EQ(PanelDepth(&root), kMax);
    EXPECT_EQ(root.ComponentCount(), kMax - 1);
  }
  {
    TNestHolder root(nullptr);
    TMemoryStream s;
    s.Data() = CollectionsBinary(kMax - 1, at);
    ReadComponent(s, &root);
    EXPECT_EQ(ItemDepth(root.Items.get()), kMax - 1);
  }
}

TEST(StreamNesting, ReaderRefusesOneLevelMoreAndLeavesNothing) {
  RegisterNestClasses();
  struct Case {
    const char* Name;
    std::vector<uint8_t> (*Bytes)(int, int64_t&);
    int Levels;
  };
  const Case cases[] = {{"objects", ObjectsBinary, kMax + 1}, {"collections", CollectionsBinary, kMax}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    int64_t at = 0;
    TMemoryStream s;
    s.Data() = c.Bytes(c.Levels, at);
    int widgets = TTestWidget::Live;
    try {
      std::unique_ptr<TComponent> got(ReadComponent(s, nullptr));
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), TooDeep() + " at offset " + std::to_string(at));
    }
    EXPECT_EQ(TTestWidget::Live, widgets);
  }
}

TEST(StreamNesting, SkippedListsStopOneLevelPastTheLimit) {
  auto lists = [](int N) {
    TMemoryStream s;
    {
      TWriter w(s);
      for (int i = 0; i < N; ++i) w.WriteListBegin();
      for (int i = 0; i < N; ++i) w.WriteListEnd();
      w.WriteInteger(7);
    }
    s.SetPosition(0);
    return s.Data();
  };
  {
    TMemoryStream s;
    s.Data() = lists(kMax);
    TReader r(s);
    r.SkipValue();
    EXPECT_EQ(r.ReadInteger(), 7);
  }
  TMemoryStream s;
  s.Data() = lists(kMax + 1);
  TReader r(s);
  try {
    r.SkipValue();
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()), TooDeep() + " at offset " + std::to_string(kMax));
  }
}

// A root panel and Levels - 1 panels below it, each inside the one before.
std::unique_ptr<TTestPanel> PanelChain(int Levels) {
  auto root = std::make_unique<TTestPanel>(nullptr);
  root->SetName(u"P1");
  TTestPanel* parent = root.get();
  for (int i = 2; i <= Levels; ++i) {
    auto* p = new TTestPanel(root.get());
    p->SetName(u"P" + Utf8ToUtf16(std::to_string(i)));
    p->SetParentPanel(parent);
    parent = p;
  }
  return root;
}

// A holder whose items nest Collections collections deep, each with one
// item (the innermost item's empty collection is not written).
std::unique_ptr<TNestHolder> CollectionChain(int Collections) {
  auto root = std::make_unique<TNestHolder>(nullptr);
  root->SetName(u"H");
  TOwnedCollection* c = root->Items.get();
  for (int i = 0; i < Collections; ++i) c = static_cast<TNestItem*>(c->Add())->Items.get();
  return root;
}

TEST(StreamNesting, WriterWritesUpToTheLimitAndRefusesMore) {
  RegisterNestClasses();
  {
    auto chain = PanelChain(kMax);
    TMemoryStream s;
    WriteComponent(s, chain.get());
    s.SetPosition(0);
    TTestPanel back(nullptr);
    ReadComponent(s, &back);
    EXPECT_EQ(PanelDepth(&back), kMax);
    // Nothing of a refused write is left half-flagged.
    auto deeper = PanelChain(kMax + 1);
    TMemoryStream t;
    EXPECT_THROW(WriteComponent(t, deeper.get()), EWriteError);
    EXPECT_FALSE(deeper->ComponentState().Contains(csWriting));
    for (int i = 0; i < deeper->ComponentCount(); ++i)
      EXPECT_FALSE(deeper->Components(i)->ComponentState().Contains(csWriting)) << i;
  }
  {
    auto chain = CollectionChain(kMax - 1);
    TMemoryStream s;
    WriteComponent(s, chain.get());
    s.SetPosition(0);
    TNestHolder back(nullptr);
    ReadComponent(s, &back);
    EXPECT_EQ(ItemDepth(back.Items.get()), kMax - 1);
    auto deeper = CollectionChain(kMax);
    TMemoryStream t;
    try {
      WriteComponent(t, deeper.get());
      ADD_FAILURE() << "no exception";
    } catch (const EWriteError& e) {
      EXPECT_EQ(std::string(e.what()), TooDeep());
    }
  }
}

TEST(StreamNesting, ComponentsFromTextAtTheLimit) {
  RegisterNestClasses();
  TTestPanel root(nullptr);
  ReadComponentFromText(ObjectsText(kMax), &root);
  EXPECT_EQ(PanelDepth(&root), kMax);
  std::string text = WriteComponentToText(&root);
  TTestPanel again(nullptr);
  ReadComponentFromText(text, &again);
  EXPECT_EQ(WriteComponentToText(&again), text);
  TTestPanel refused(nullptr);
  EXPECT_THROW(ReadComponentFromText(ObjectsText(kMax + 1), &refused), EParserError);
  EXPECT_EQ(refused.ComponentCount(), 0);
}

}  // namespace
