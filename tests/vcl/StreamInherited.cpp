// Writing a form against the form it inherits from: only what differs is
// written, as "inherited" blocks, and reading the ancestor then the
// descendant's data gives the descendant back.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

// The ancestor form; each test loads it twice, once as the ancestor and once as the descendant it
// then changes.
const char* const kAncestorText =
    "object Form1: TTestForm\n"
    "  object Panel1: TTestPanel\n"
    "    Count = 1\n"
    "    Caption = 'Main'\n"
    "    object Widget1: TTestWidget\n"
    "      Count = 3\n"
    "      Kind = tkBeta\n"
    "      Caption = 'One'\n"
    "      Font.Size = 12\n"
    "      Items = <\n"
    "        item\n"
    "          Caption = 'a'\n"
    "        end>\n"
    "      Buddy = Widget2\n"
    "      OnClick = WidgetClick\n"
    "      Extra = (\n"
    "        1\n"
    "        2)\n"
    "    end\n"
    "    object Widget2: TTestWidget\n"
    "      Count = 5\n"
    "    end\n"
    "  end\n"
    "end\n";

// Reads each text in turn into the same new form, so a later text applies on top of what the
// earlier ones built.
std::unique_ptr<TTestForm> Load(std::initializer_list<const char*> Texts) {
  RegisterTestClasses();
  auto form = std::make_unique<TTestForm>(nullptr);
  for (const char* t : Texts) ReadComponentFromText(t, form.get());
  return form;
}

// The cast is unchecked; callers pass names of TTestWidget components.
TTestWidget* Widget(TComponent& Form, const char16_t* Name) {
  return static_cast<TTestWidget*>(Form.FindComponent(Name));
}

// Nothing differs, so only the root's inherited header and its end are written.
TEST(StreamInherited, AnUnchangedDescendantWritesOnlyItsRoot) {
  auto ancestor = Load({kAncestorText});
  auto child = Load({kAncestorText});
  EXPECT_EQ(WriteDescendentToText(child.get(), ancestor.get()),
            "inherited Form1: TTestForm\n"
            "end\n");
}

TEST(StreamInherited, OnlyDifferencesAndNewComponentsAreWritten) {
  auto ancestor = Load({kAncestorText});
  auto child = Load({kAncestorText});
  TTestWidget* w1 = Widget(*child, u"Widget1");
  ASSERT_NE(w1, nullptr);
  w1->SetCaption(u"Uno");
  w1->SetKind(tkAlpha);       // back to the default: still differs from the ancestor
  w1->Font()->SetSize(9);     // likewise, in a sub-object
  w1->SetBuddy(nullptr);      // a reference cleared
  w1->OnClick = nullptr;      // a handler removed
  w1->SetEventName("OnClick", u"");
  w1->Extra = {1, 2, 3};      // custom data that differs
  auto* p = static_cast<TTestPanel*>(child->FindComponent(u"Panel1"));
  // Widget3 is new: owned by the form and parented to Panel1, so it appears as a full object block
  // inside Panel1's inherited block.
  auto* w3 = new TTestWidget(child.get());
  w3->SetName(u"Widget3");
  w3->SetCount(7);
  w3->SetBuddy(Widget(*child, u"Widget2"));
  w3->SetParentPanel(p);
  // Kind is written although it equals the default, because the comparison is with the ancestor's
  // tkBeta; Buddy = nil and OnClick = nil record values the ancestor had set and the descendant
  // cleared.
  const std::string text = WriteDescendentToText(child.get(), ancestor.get());
  EXPECT_EQ(text,
            "inherited Form1: TTestForm\n"
            "  inherited Panel1: TTestPanel\n"
            "    inherited Widget1: TTestWidget\n"
            "      Kind = tkAlpha\n"
            "      Caption = 'Uno'\n"
            "      Font.Size = 9\n"
            "      Buddy = nil\n"
            "      OnClick = nil\n"
            "      Extra = (\n"
            "        1\n"
            "        2\n"
            "        3)\n"
            "    end\n"
            "    object Widget3: TTestWidget\n"
            "      Count = 7\n"
            "      Font.Style = []\n"
            "      Buddy = Widget2\n"
            "    end\n"
            "  end\n"
            "end\n");

  // The ancestor's form data, then the descendant's, give the descendant.
  auto back = Load({kAncestorText, text.c_str()});
  // Reading the ancestor and then the difference text must give a form that writes exactly like
  // the changed one.
  EXPECT_EQ(WriteComponentToText(back.get()), WriteComponentToText(child.get()));
  EXPECT_EQ(Widget(*back, u"Widget3")->ParentPanel(), back->FindComponent(u"Panel1"));
  // The explicit nil clears the Buddy that the ancestor text set.
  EXPECT_EQ(Widget(*back, u"Widget1")->Buddy(), nullptr);
  EXPECT_FALSE(Widget(*back, u"Widget1")->OnClick);
}

TEST(StreamInherited, AMovedChildCarriesItsPosition) {
  auto ancestor = Load({kAncestorText});
  auto child = Load({kAncestorText});
  auto* p = static_cast<TTestPanel*>(child->FindComponent(u"Panel1"));
  // After the swap, each inherited child is written with its new index in brackets, even with no
  // property changed.
  std::swap(p->Children[0], p->Children[1]);  // Widget2 now comes first
  const std::string text = WriteDescendentToText(child.get(), ancestor.get());
  EXPECT_EQ(text,
            "inherited Form1: TTestForm\n"
            "  inherited Panel1: TTestPanel\n"
            "    inherited Widget2: TTestWidget [0]\n"
            "    end\n"
            "    inherited Widget1: TTestWidget [1]\n"
            "    end\n"
            "  end\n"
            "end\n");
}

// The binary descendant stream must convert to the same inherited text, and reading it over a
// fresh ancestor load must apply the changed Count.
TEST(StreamInherited, BinaryFormConvertsToTheSameText) {
  auto ancestor = Load({kAncestorText});
  auto child = Load({kAncestorText});
  Widget(*child, u"Widget2")->SetCount(6);
  TMemoryStream bin;
  WriteDescendent(bin, child.get(), ancestor.get());
  bin.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(bin, text);
  EXPECT_EQ(text.Utf8String(),
            "inherited Form1: TTestForm\n"
            "  inherited Panel1: TTestPanel\n"
            "    inherited Widget2: TTestWidget\n"
            "      Count = 6\n"
            "    end\n"
            "  end\n"
            "end\n");
  bin.SetPosition(0);
  auto back = Load({kAncestorText});
  ReadComponent(bin, back.get());
  EXPECT_EQ(Widget(*back, u"Widget2")->Count(), 6);
}

}  // namespace
