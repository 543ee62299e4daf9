// Writing a tree of components with every kind of property and reading it
// back, in the text and binary forms.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

// Copies the stream's whole content, from the start of memory up to Size, whatever the current
// position, so two streams compare byte for byte.
std::vector<uint8_t> Bytes(TMemoryStream& S) { return std::vector<uint8_t>(S.Memory(), S.Memory() + S.Size()); }

// A form with a widget using every property kind, a panel with a child
// and a plain widget, with a forward reference (Widget1 -> Widget2).
std::unique_ptr<TTestForm> BuildTree() {
  // The classes must be registered before any stream naming them is read back; repeated calls do
  // nothing.
  RegisterTestClasses();
  auto form = std::make_unique<TTestForm>(nullptr);
  form->SetName(u"Form1");
  auto* w1 = new TTestWidget(form.get());
  w1->SetName(u"Widget1");
  w1->SetCount(-70000);
  w1->SetKind(tkGamma);
  w1->SetEnabled(false);
  w1->SetOptions({toBold, toUnderline});
  // 5000000000 does not fit in 32 bits, so Big is written in the 64-bit integer form.
  w1->Big = 5000000000LL;
  w1->Ratio = 0.1;
  // Scale is a float, written with a trailing s; Ratio and Precise are written with no suffix.
  w1->Scale = 1.5f;
  w1->Precise = -2.25L;
  w1->When = 45000.5;
  // The text form doubles the apostrophe inside quotes and writes CR, LF and the two non-ASCII
  // characters as #13#10 and #233#20013 outside the quotes.
  w1->SetCaption(u"It's a \"test\"\r\nline two \u00e9\u4e2d");
  w1->Letter = u'Z';
  // The Color idents callback turns this value into clRed in the text form.
  w1->Color = 0xFFFF0000u;
  w1->Font()->SetName(u"Segoe UI");
  w1->Font()->SetStyle({toItalic});
  // Hidden is published with Stored(false), so this value is never written and reads back empty.
  w1->Hidden = u"not stored";
  // 120 differs from 75, where IsWidthStored returns false, so Width is written.
  w1->SetWidth(120);
  w1->Extra = {1, -2, 300};
  TTestItem* i1 = w1->Items()->Add();
  i1->SetCaption(u"first");
  i1->SetValue(7);
  // Payload is a defined binary property; the text form shows it as hex in braces.
  i1->Payload = {0x00, 0x01, 0xAB, 0xFF};
  // The second item keeps every default and writes as an empty item block.
  w1->Items()->Add();
  auto* panel = new TTestPanel(form.get());
  panel->SetName(u"Panel1");
  panel->PanelCaption = u"Panel caption";
  panel->SetCount(1);
  auto* w2 = new TTestWidget(form.get());
  w2->SetName(u"Widget2");
  // Widget2 is owned by the form but parented by the panel, so it is written inside Panel1's block
  // through TTestPanel::GetChildren.
  w2->SetParentPanel(panel);
  w2->SetCount(2);
  // Widget1 refers to Widget2, which is written after it, so reading needs the reference fixed
  // after both exist.
  w2->SetBuddy(w1);
  w1->SetBuddy(w2);
  // Binding the handlers by method name lets the writer store these names, because TTestForm
  // publishes both methods.
  SetMethodProp(w1, "OnClick", form.get(), "WidgetClick");
  SetMethodProp(w1, "OnMeasure", form.get(), "WidgetMeasure");
  auto* w3 = new TTestWidget(form.get());
  w3->SetName(u"Widget3");
  w3->SetCount(3);
  // TTestPanel derives from TTestWidget, so a panel can be a Buddy.
  w3->SetBuddy(panel);
  return form;
}

// Expected text of BuildTree's form. Properties follow the Publish order, and Extra, a defined
// property, comes after them. Every widget writes Font.Style because Style has no default, while
// Font.Name appears only where it differs from Tahoma.
const char* const kTreeText =
    "object Form1: TTestForm\n"
    "  object Widget1: TTestWidget\n"
    "    Count = -70000\n"
    "    Kind = tkGamma\n"
    "    Enabled = False\n"
    "    Options = [toBold, toUnderline]\n"
    "    Big = 5000000000\n"
    "    Ratio = 0.100000000000000000\n"
    "    Scale = 1.500000000000000000s\n"
    "    Precise = -2.250000000000000000\n"
    "    When = 45000.500000000000000000d\n"
    "    Caption = 'It''s a \"test\"'#13#10'line two '#233#20013\n"
    "    Letter = 'Z'\n"
    "    Color = clRed\n"
    "    Font.Name = 'Segoe UI'\n"
    "    Font.Style = [toItalic]\n"
    "    Items = <\n"
    "      item\n"
    "        Caption = 'first'\n"
    "        Value = 7\n"
    "        Payload = {\n"
    "          0001ABFF}\n"
    "      end\n"
    "      item\n"
    "      end>\n"
    "    Buddy = Widget2\n"
    "    OnClick = WidgetClick\n"
    "    OnMeasure = WidgetMeasure\n"
    "    Width = 120\n"
    "    Extra = (\n"
    "      1\n"
    "      -2\n"
    "      300)\n"
    "  end\n"
    "  object Panel1: TTestPanel\n"
    "    Count = 1\n"
    "    Caption = 'Panel caption'\n"
    "    Font.Style = []\n"
    "    object Widget2: TTestWidget\n"
    "      Count = 2\n"
    "      Font.Style = []\n"
    "      Buddy = Widget1\n"
    "    end\n"
    "  end\n"
    "  object Widget3: TTestWidget\n"
    "    Count = 3\n"
    "    Font.Style = []\n"
    "    Buddy = Panel1\n"
    "  end\n"
    "end\n";

TEST(StreamRoundTrip, TextOfTheTreeIsExact) {
  auto form = BuildTree();
  // Checks the writer exactly, including indentation, number formats and string escaping.
  EXPECT_EQ(WriteComponentToText(form.get()), kTreeText);
}

TEST(StreamRoundTrip, BinaryAndTextFormsConvertIntoEachOther) {
  auto form = BuildTree();
  TMemoryStream bin;
  WriteComponent(bin, form.get());
  bin.SetPosition(0);
  EXPECT_EQ(TestStreamFormat(bin), sofBinary);
  // Detecting the format must leave the stream where it was, so the converter that follows still
  // starts at offset 0.
  EXPECT_EQ(bin.Position(), 0);
  TStringStream text;
  ObjectBinaryToText(bin, text);
  EXPECT_EQ(text.Utf8String(), kTreeText);
  text.SetPosition(0);
  EXPECT_EQ(TestStreamFormat(text), sofText);
  TMemoryStream bin2;
  ObjectTextToBinary(text, bin2);
  // Converting the text back must give exactly the writer's bytes, so the text form loses nothing.
  EXPECT_EQ(Bytes(bin2), Bytes(bin));
  bin2.SetPosition(0);
  TStringStream text2;
  ObjectBinaryToText(bin2, text2);
  EXPECT_EQ(text2.Utf8String(), kTreeText);
}

// Shared by the text and binary tests; the ASSERTs stop early wherever a null would be
// dereferenced below.
void ExpectTreeValues(TTestForm* form) {
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Name(), u"Form1");
  // The form owns all four components (Widget1, Panel1, Widget2, Widget3), even though Widget2's
  // parent is Panel1.
  ASSERT_EQ(form->ComponentCount(), 4);
  // Widget1 is a published field of TTestForm, so the reader must fill it by name as well as
  // adding the component.
  TTestWidget* w1 = form->Widget1;
  ASSERT_NE(w1, nullptr);
  EXPECT_EQ(w1, form->FindComponent(u"Widget1"));
  EXPECT_EQ(w1->Count(), -70000);
  EXPECT_EQ(w1->Kind(), tkGamma);
  EXPECT_FALSE(w1->Enabled());
  EXPECT_EQ(w1->Options(), (TTestOptions{toBold, toUnderline}));
  EXPECT_EQ(w1->Big, 5000000000LL);
  EXPECT_EQ(w1->Ratio, 0.1);
  EXPECT_EQ(w1->Scale, 1.5f);
  EXPECT_EQ(w1->Precise, -2.25L);
  EXPECT_EQ(w1->When, 45000.5);
  EXPECT_EQ(w1->Caption(), u"It's a \"test\"\r\nline two \u00e9\u4e2d");
  EXPECT_EQ(w1->Letter, u'Z');
  EXPECT_EQ(w1->Color, 0xFFFF0000u);
  EXPECT_EQ(w1->Font()->Name(), u"Segoe UI");
  // Size was never set and so was not written; it keeps its default of 9.
  EXPECT_EQ(w1->Font()->Size(), 9);
  EXPECT_EQ(w1->Font()->Style(), TTestOptions{toItalic});
  EXPECT_EQ(w1->Hidden, u"");
  EXPECT_EQ(w1->Width(), 120);
  EXPECT_EQ(w1->Extra, (std::vector<int32_t>{1, -2, 300}));
  ASSERT_EQ(w1->Items()->Count(), 2);
  EXPECT_EQ(w1->Items()->Items(0)->Caption(), u"first");
  EXPECT_EQ(w1->Items()->Items(0)->Value(), 7);
  EXPECT_EQ(w1->Items()->Items(0)->Payload, (std::vector<uint8_t>{0x00, 0x01, 0xAB, 0xFF}));
  EXPECT_TRUE(w1->Items()->Items(1)->Payload.empty());
  TTestPanel* panel = form->Panel1;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->PanelCaption, u"Panel caption");
  auto* w2 = dynamic_cast<TTestWidget*>(form->FindComponent(u"Widget2"));
  auto* w3 = dynamic_cast<TTestWidget*>(form->FindComponent(u"Widget3"));
  ASSERT_TRUE(w2 && w3);
  EXPECT_EQ(w2->Owner(), form);
  EXPECT_EQ(w2->ParentPanel(), panel);
  // Widget2 was attached to Panel1 in ReadState, because it was read inside Panel1's block.
  EXPECT_EQ(panel->Children, (std::vector<TTestWidget*>{w2}));
  EXPECT_EQ(w1->Buddy(), w2);
  EXPECT_EQ(w2->Buddy(), w1);
  EXPECT_EQ(w3->Buddy(), panel);
  // Events are bound to the form's methods.
  ASSERT_TRUE(bool(w1->OnClick));
  w1->OnClick(w1);
  EXPECT_EQ(form->Clicks, (std::vector<std::string>{"Widget1"}));
  int size = 21;
  // WidgetMeasure doubles the size in place, so 42 shows that the stored name was bound to the
  // form's method.
  w1->OnMeasure(w1, size);
  EXPECT_EQ(size, 42);
  EXPECT_FALSE(bool(w2->OnClick));
  // Reading must clear csLoading on every owned component and csLoading and csReading on the root.
  for (int i = 0; i < form->ComponentCount(); ++i)
    EXPECT_FALSE(form->Components(i)->ComponentState().Contains(csLoading));
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));
  EXPECT_FALSE(form->ComponentState().Contains(csReading));
}

TEST(StreamRoundTrip, TextReadsBackIntoAGivenRoot) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  // Reading into a given root returns that same root instead of creating one.
  EXPECT_EQ(ReadComponentFromText(kTreeText, &form), &form);
  ExpectTreeValues(&form);
  EXPECT_EQ(WriteComponentToText(&form), kTreeText);
}

TEST(StreamRoundTrip, BinaryCreatesTheRootByClassName) {
  auto source = BuildTree();
  TMemoryStream bin;
  WriteComponent(bin, source.get());
  // The source is destroyed before reading, so the reader must create the root and every child by
  // class name.
  source.reset();
  bin.SetPosition(0);
  std::unique_ptr<TComponent> read(ReadComponent(bin, nullptr));
  // The reader consumes the whole stream, leaving nothing after the root.
  EXPECT_EQ(bin.Position(), bin.Size());
  auto* form = dynamic_cast<TTestForm*>(read.get());
  ExpectTreeValues(form);
  TMemoryStream again;
  WriteComponent(again, form);
  // Writing the tree that was read gives the original bytes again.
  EXPECT_EQ(Bytes(again), Bytes(bin));
}

TEST(StreamRoundTrip, OnlyNonDefaultValuesAreWritten) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  form.SetName(u"F");
  auto* w = new TTestWidget(&form);
  w->SetName(u"W");
  // Count has no default and is always written; sets without a default too.
  EXPECT_EQ(WriteComponentToText(&form),
            "object F: TTestForm\n  object W: TTestWidget\n    Count = 0\n    Font.Style = []\n  end\nend\n");
  // Setting values back to their defaults removes them again.
  w->SetKind(tkBeta);
  w->SetWidth(80);
  w->Font()->SetSize(10);
  // A lambda has no method name to store, so OnClick is still not written.
  w->OnClick = [](TObject*) {};  // assigned in code: no method name to store
  std::string text = WriteComponentToText(&form);
  EXPECT_NE(text.find("Kind = tkBeta"), std::string::npos);
  EXPECT_NE(text.find("Width = 80"), std::string::npos);
  EXPECT_NE(text.find("Font.Size = 10"), std::string::npos);
  EXPECT_EQ(text.find("OnClick"), std::string::npos);
  // tkAlpha and size 9 are the declared defaults and 75 is where IsWidthStored returns false, so
  // the output matches the first text again.
  w->SetKind(tkAlpha);
  w->SetWidth(75);
  w->Font()->SetSize(9);
  EXPECT_EQ(WriteComponentToText(&form),
            "object F: TTestForm\n  object W: TTestWidget\n    Count = 0\n    Font.Style = []\n  end\nend\n");
}

TEST(StreamRoundTrip, LoadedRunsForEveryComponentAfterReferencesAreFixed) {
  RegisterTestClasses();
  // TestLog is shared by every test, so it is cleared before the order is checked.
  TestLog().clear();
  TTestForm form(nullptr);
  ReadComponentFromText(kTreeText, &form);
  // Loaded runs for the root first, then for each component in the order it was written, Panel1
  // before its child Widget2.
  EXPECT_EQ(TestLog(), (std::vector<std::string>{"loaded:Form1", "loaded:Widget1", "loaded:Panel1", "loaded:Widget2",
                                                 "loaded:Widget3"}));
  // Widget1 refers forward to Widget2, which was read after it.
  EXPECT_EQ(form.Widget1->BuddyAtLoaded, "Widget2");
  // csLoading was still set when Widget1's Loaded was entered.
  EXPECT_TRUE(form.Widget1->LoadingSeenInLoaded);
  // Panel1 has no Buddy, so its BuddyAtLoaded is "" rather than the initial "-", which shows its
  // Loaded ran.
  EXPECT_EQ(form.Panel1->BuddyAtLoaded, "");
}

TEST(StreamRoundTrip, InheritedBlocksUpdateExistingComponents) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto* w = new TTestWidget(&form);
  w->SetName(u"Widget1");
  w->SetCount(5);
  // An inherited block updates the existing component of that name and sets only the properties
  // listed; an object block creates a new component.
  ReadComponentFromText(
      "inherited Form1: TTestForm\n"
      "  inherited Widget1: TTestWidget\n"
      "    Caption = 'changed'\n"
      "  end\n"
      "  object Extra1: TTestWidget\n"
      "    Count = 9\n"
      "  end\n"
      "end\n",
      &form);
  EXPECT_EQ(form.ComponentCount(), 2);
  EXPECT_EQ(form.Widget1, w);
  EXPECT_EQ(w->Caption(), u"changed");
  // Count keeps 5 because the inherited block does not mention it.
  EXPECT_EQ(w->Count(), 5);
  EXPECT_EQ(GetOrdProp(form.FindComponent(u"Extra1"), "Count"), 9);
}

TComponent* gOtherForm = nullptr;
// Returns gOtherForm only when its name matches, ignoring case; otherwise nullptr, which leaves
// the reference unresolved.
TComponent* FindOtherForm(const String& Name) {
  return gOtherForm && SameText(gOtherForm->Name(), Name) ? gOtherForm : nullptr;
}

TEST(StreamRoundTrip, ReferencesToTheRootAndToOtherForms) {
  RegisterTestClasses();
  TTestForm other(nullptr);
  other.SetName(u"Other");
  auto* target = new TTestWidget(&other);
  target->SetName(u"Target");
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto* a = new TTestWidget(&form);
  a->SetName(u"A");
  auto* b = new TTestWidget(&form);
  b->SetName(u"B");
  a->SetBuddy(target);
  std::string text = WriteComponentToText(&form);
  // A reference to a component outside the written root is written with its owner's name in front.
  EXPECT_NE(text.find("Buddy = Other.Target"), std::string::npos) << text;

  // Reading it while Other is not findable leaves the reference waiting.
  TTestForm copy(nullptr);
  // Pending fixups are counted for the whole process, so this test counts from the value before it
  // starts.
  int before = PendingFixupCount();
  ReadComponentFromText(text, &copy);
  auto* ca = static_cast<TTestWidget*>(copy.FindComponent(u"A"));
  EXPECT_EQ(ca->Buddy(), nullptr);
  // The reference that could not be resolved stays as one pending fixup.
  EXPECT_EQ(PendingFixupCount(), before + 1);
  gOtherForm = &other;
  RegisterFindGlobalComponentProc(&FindOtherForm);
  // Tries the pending references again, now with the registered finder, which resolves
  // Other.Target.
  GlobalFixupReferences();
  EXPECT_EQ(ca->Buddy(), target);
  EXPECT_EQ(PendingFixupCount(), before);

  // Found at once when the finder is registered.
  TTestForm copy2(nullptr);
  ReadComponentFromText(text, &copy2);
  // With the finder registered, the reference resolves during the read and nothing is left
  // pending.
  EXPECT_EQ(static_cast<TTestWidget*>(copy2.FindComponent(u"A"))->Buddy(), target);

  // A waiting reference is dropped when its holder goes away.
  UnregisterFindGlobalComponentProc(&FindOtherForm);
  {
    TTestForm copy3(nullptr);
    ReadComponentFromText(text, &copy3);
    EXPECT_EQ(PendingFixupCount(), before + 1);
  }
  // Destroying copy3 dropped its pending fixup along with it.
  EXPECT_EQ(PendingFixupCount(), before);
  // Reset so the finder's global does not point at a form that is about to be destroyed.
  gOtherForm = nullptr;
}

TEST(StreamRoundTrip, OwnerReferenceIsTheRoot) {
  RegisterTestClasses();
  TTestPanel root(nullptr);
  root.SetName(u"Root");
  auto* a = new TTestWidget(&root);
  a->SetName(u"A");
  a->SetBuddy(&root);
  std::string text = WriteComponentToText(&root);
  // A reference to the root itself is written as Owner, and on reading it resolves to the new
  // root, copy.
  EXPECT_NE(text.find("Buddy = Owner"), std::string::npos) << text;
  TTestPanel copy(nullptr);
  ReadComponentFromText(text, &copy);
  EXPECT_EQ(static_cast<TTestWidget*>(copy.FindComponent(u"A"))->Buddy(), &copy);
  EXPECT_EQ(WriteComponentToText(&copy), text);
}

TEST(StreamRoundTrip, DeletingAReferencedComponentClearsTheReference) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  ReadComponentFromText(
      "object Form1: TTestForm\n"
      "  object P: TTestPanel\n"
      "  end\n"
      "  object A: TTestWidget\n"
      "    Buddy = P\n"
      "  end\n"
      "end\n",
      &form);
  auto* a = static_cast<TTestWidget*>(form.FindComponent(u"A"));
  EXPECT_EQ(a->Buddy(), form.FindComponent(u"P"));
  // Deleting the referenced component clears the reference.
  delete form.FindComponent(u"P");
  // SetBuddy registered a free notification, so deleting P cleared A's pointer through
  // Notification.
  EXPECT_EQ(a->Buddy(), nullptr);
}

}  // namespace
