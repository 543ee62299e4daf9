/*
 * Supplies published classes and helpers for the streaming tests. TTestWidget pairs each published
 * property with a default or stored rule that matches its field initializer, so untouched values
 * stay out of the stream. It keeps a TTestFont and a TTestItems collection, and writes Extra and
 * each item's Payload as defined properties. TTestPanel reports its Children through GetChildren,
 * so the writer nests them in its block, and TTestWidget::ReadState attaches them again from
 * Reader.Parent. TTestForm publishes fields and methods that the reader fills and binds by name.
 * RegisterTestClasses must run before any stream names these classes; the Live counters and
 * TestLog record creation, destruction and Loaded order.
 */
#pragma once
// Small published classes used by the component, type-information and
// streaming tests: a widget with a property of every kind, a panel that
// parents widgets the way controls do, a collection with binary item data
// and a form-like root with fields and methods.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

enum class TTestKind : uint8_t { tkAlpha, tkBeta, tkGamma };
using enum TTestKind;
YX_ENUM_NAMES(TTestKind, "tkAlpha", "tkBeta", "tkGamma")

enum class TTestOption : uint8_t { toBold, toItalic, toUnderline, toStrike };
using enum TTestOption;
YX_ENUM_NAMES(TTestOption, "toBold", "toItalic", "toUnderline", "toStrike")
using TTestOptions = TSet<TTestOption>;

using TMeasureEvent = std::function<void(TObject* Sender, int& Size)>;

// A form file's text form converted to its binary form, and back.
inline std::vector<uint8_t> FormTextToBinary(const std::string& Text) {
  // The text is read from the start of a string stream; the result copies out's whole memory, so
  // the position out is left at does not matter.
  TStringStream in(Text);
  TMemoryStream out;
  ObjectTextToBinary(in, out);
  return std::vector<uint8_t>(out.Memory(), out.Memory() + out.Size());
}

inline std::string FormBinaryToText(const std::vector<uint8_t>& Bytes) {
  TMemoryStream in;
  in.Data() = Bytes;
  // Conversion reads from the current position, so rewinding puts the reader at the signature at
  // offset 0.
  in.SetPosition(0);
  TStringStream out;
  ObjectBinaryToText(in, out);
  return out.Utf8String();
}

// Records what happens, in order, for tests that check sequences.
inline std::vector<std::string>& TestLog() {
  // A function-local static shared by every test in the process; tests that check an order clear
  // it first.
  static std::vector<std::string> log;
  return log;
}

class TTestFont : public TPersistent {
  YX_CLASS(TTestFont, TPersistent)
 public:
  static void Publish(TPublisher<TTestFont>& P) {
    // Each default matches the field's initial value (Tahoma, 9), so an untouched font writes
    // neither; Style has no default and is always written, as [] when empty.
    P.Property("Name", &TTestFont::Name, &TTestFont::SetName).Default(u"Tahoma");
    P.Property("Size", &TTestFont::Size, &TTestFont::SetSize).Default(9);
    P.Property("Style", &TTestFont::Style, &TTestFont::SetStyle);
  }
  const String& Name() const { return FName; }
  void SetName(const String& V) { FName = V; }
  int Size() const { return FSize; }
  void SetSize(int V) { FSize = V; }
  TTestOptions Style() const { return FStyle; }
  void SetStyle(TTestOptions V) { FStyle = V; }
  void Assign(TPersistent* Source) override {
    // Only another TTestFont is copied field by field; any other source goes to the base Assign.
    if (auto* f = dynamic_cast<TTestFont*>(Source)) {
      FName = f->FName;
      FSize = f->FSize;
      FStyle = f->FStyle;
      return;
    }
    TPersistent::Assign(Source);
  }

 private:
  String FName = u"Tahoma";
  int FSize = 9;
  TTestOptions FStyle;
};

class TTestItem : public TCollectionItem {
  YX_CLASS(TTestItem, TCollectionItem)
 public:
  // Live rises here and falls in the destructor, so tests can check that a failed read leaves no
  // items behind.
  explicit TTestItem(TCollection* C) : TCollectionItem(C) { ++Live; }
  ~TTestItem() override { --Live; }
  static inline int Live = 0;
  static void Publish(TPublisher<TTestItem>& P) {
    P.Property("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
    P.Property("Value", &TTestItem::Value, &TTestItem::SetValue).Default(0);
  }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V) { FCaption = V; }
  int Value() const { return FValue; }
  void SetValue(int V) {
    FValue = V;
    // Unlike SetCaption, SetValue also calls Changed(false).
    Changed(false);
  }
  std::vector<uint8_t> Payload;
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        "Payload",
        [this](TStream& S) {
          // The reader sizes Payload from the length of the stream it is given; ReadBuffer is
          // skipped when that length is zero.
          Payload.resize(size_t(S.Size()));
          if (!Payload.empty()) S.ReadBuffer(Payload.data(), S.Size());
        },
        [this](TStream& S) { S.WriteBuffer(Payload.data(), int64_t(Payload.size())); }, !Payload.empty());
  }
  // An empty caption falls back to the base display name.
  String GetDisplayName() const override { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }
  void Assign(TPersistent* Source) override {
    if (auto* i = dynamic_cast<TTestItem*>(Source)) {
      FCaption = i->FCaption;
      FValue = i->FValue;
      Payload = i->Payload;
      return;
    }
    TCollectionItem::Assign(Source);
  }

 private:
  String FCaption;
  int FValue = 0;
};

// Logs Update and Notify calls.
class TTestItems : public TCollectionOf<TTestItem> {
 public:
  TTestItems(TPersistent* Owner) : TCollectionOf<TTestItem>(Owner, TTestItem::StaticClass()) {}
  std::vector<std::string> Events;
  int Updates = 0;

 protected:
  void Update(TCollectionItem* Item) override {
    ++Updates;
    // A null Item logs update:all; otherwise the item's ID is logged.
    Events.push_back(Item ? "update:" + std::to_string(Item->ID()) : "update:all");
  }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // The name is picked by int(Action), so these three strings must stay in the order of the
    // notification values.
    static const char* names[] = {"added", "extracting", "deleting"};
    Events.push_back(std::string(names[int(Action)]) + ":" + std::to_string(Item->ID()));
  }
};

class TTestPanel;

class TTestWidget : public TComponent {
  YX_CLASS(TTestWidget, TComponent)
 public:
  explicit TTestWidget(TComponent* AOwner)
      : TComponent(AOwner), FFont(std::make_unique<TTestFont>()), FItems(std::make_unique<TTestItems>(this)) {
    FItems->SetPropName("Items");
    // Live counts widgets that exist now; the nesting test compares it before and after a refused
    // read.
    ++Live;
  }
  ~TTestWidget() override;
  static inline int Live = 0;

  static void Publish(TPublisher<TTestWidget>& P) {
    // Count has no default, so it is written even when it is 0.
    P.Property("Count", &TTestWidget::Count, &TTestWidget::SetCount);
    // tkAlpha, true and the empty set match FKind, FEnabled and FOptions, so a new widget omits
    // all three.
    P.Property("Kind", &TTestWidget::Kind, &TTestWidget::SetKind).Default(tkAlpha);
    P.Property("Enabled", &TTestWidget::Enabled, &TTestWidget::SetEnabled).Default(true);
    P.Property("Options", &TTestWidget::Options, &TTestWidget::SetOptions).Default(TTestOptions{});
    P.Property("Big", &TTestWidget::Big);
    P.Property("Ratio", &TTestWidget::Ratio);
    P.Property("Scale", &TTestWidget::Scale);
    P.Property("Precise", &TTestWidget::Precise);
    // AsDate makes the text form end When with a d, for example 45000.500000000000000000d.
    P.Property("When", &TTestWidget::When).AsDate();
    P.Property("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption);
    P.Property("Letter", &TTestWidget::Letter).Default(u'A');
    P.Property("Color", &TTestWidget::Color)
        .Default(0)
        .Idents(
            [](int64_t v, std::string& s) {
              // Only 0xFFFF0000 has a name: s becomes clRed and true is returned; any other value
              // returns false and is written as a number.
              if (uint32_t(v) == 0xFFFF0000u) s = "clRed";
              return uint32_t(v) == 0xFFFF0000u;
            },
            [](const std::string& s, int64_t& v) {
              // The key is compared in upper case, so clRed is accepted in any letter case. It is
              // stored as the int32_t form of 0xFFFF0000, which comes back as 0xFFFF0000 once
              // assigned to the uint32_t Color.
              if (UpperKey(s) != "CLRED") return false;
              v = int32_t(0xFFFF0000u);
              return true;
            });
    P.Property("Font", &TTestWidget::Font);
    P.Property("Items", &TTestWidget::Items);
    P.Property("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy);
    P.Property("OnClick", &TTestWidget::OnClick);
    P.Property("OnMeasure", &TTestWidget::OnMeasure);
    // Hidden is never written. Width is written only when IsWidthStored returns true, that is,
    // when it is not 75.
    P.Property("Hidden", &TTestWidget::Hidden).Stored(false);
    P.Property("Width", &TTestWidget::Width, &TTestWidget::SetWidth).Stored(&TTestWidget::IsWidthStored);
  }

  int Count() const { return FCount; }
  void SetCount(int V) { FCount = V; }
  TTestKind Kind() const { return FKind; }
  void SetKind(TTestKind V) { FKind = V; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V) { FEnabled = V; }
  TTestOptions Options() const { return FOptions; }
  void SetOptions(TTestOptions V) { FOptions = V; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V) { FCaption = V; }
  TTestFont* Font() const { return FFont.get(); }
  TTestItems* Items() const { return FItems.get(); }
  TTestWidget* Buddy() const { return FBuddy; }
  void SetBuddy(TTestWidget* V) {
    // On the same buddy it returns early, so no second free notification is registered.
    if (FBuddy == V) return;
    // Stops the old buddy from notifying this widget before the pointer changes.
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = V;
    // When the new buddy is destroyed, Notification runs with opRemove and clears FBuddy.
    if (FBuddy) FBuddy->FreeNotification(this);
  }
  int Width() const { return FWidth; }
  void SetWidth(int V) { FWidth = V; }
  bool IsWidthStored() const { return FWidth != 75; }
  TTestPanel* ParentPanel() const { return FParent; }
  void SetParentPanel(TTestPanel* P);

  int64_t Big = 0;
  double Ratio = 0;
  float Scale = 0;
  long double Precise = 0;
  double When = 0;
  char16_t Letter = u'A';
  uint32_t Color = 0;
  TNotifyEvent OnClick;
  TMeasureEvent OnMeasure;
  String Hidden;
  // Custom data: a list of integers, written when not empty.
  std::vector<int32_t> Extra;
  // Set by Loaded: the buddy's name at that time (references fixed first).
  std::string BuddyAtLoaded = "-";
  bool LoadingSeenInLoaded = false;

  void DefineProperties(TFiler* Filer) override {
    // Calling the base first keeps the properties it defines, and they are written before Extra.
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        "Extra",
        [this](TReader& R) {
          Extra.clear();
          R.ReadListBegin();
          while (!R.EndOfList()) Extra.push_back(R.ReadInteger());
          R.ReadListEnd();
        },
        [this](TWriter& W) {
          W.WriteListBegin();
          for (int32_t v : Extra) W.WriteInteger(v);
          W.WriteListEnd();
        },
        HasExtra(Filer));
  }
  // Written when not empty, or against an ancestor when it differs from the
  // ancestor's.
  bool HasExtra(TFiler* Filer) const {
    // Against a TTestWidget ancestor, Extra is written only when it differs from the ancestor's;
    // with no ancestor, only when it is not empty.
    if (auto* a = dynamic_cast<TTestWidget*>(Filer->Ancestor())) return Extra != a->Extra;
    return !Extra.empty();
  }
  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override;
  void ReadState(TReader& Reader) override;
  void Loaded() override {
    // This is captured before the base Loaded runs, so it shows whether csLoading is still set
    // when Loaded is entered.
    LoadingSeenInLoaded = ComponentState().Contains(csLoading);
    TComponent::Loaded();
    // References are fixed before Loaded, so a forward reference such as Widget1 to Widget2
    // already shows its name here.
    BuddyAtLoaded = FBuddy ? Utf16ToUtf8(FBuddy->Name()) : "";
    TestLog().push_back("loaded:" + Utf16ToUtf8(Name()));
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Clears the buddy pointer when that component goes away, so Buddy() returns nullptr instead
    // of a pointer to a deleted object.
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

 private:
  int FCount = 0;
  TTestKind FKind = tkAlpha;
  bool FEnabled = true;
  TTestOptions FOptions;
  String FCaption;
  int FWidth = 75;
  std::unique_ptr<TTestFont> FFont;
  std::unique_ptr<TTestItems> FItems;
  TTestWidget* FBuddy = nullptr;
  TTestPanel* FParent = nullptr;
};

// Parents widgets like a windowed control: its children are written inside
// its object block and read back into it.
class TTestPanel : public TTestWidget {
  YX_CLASS(TTestPanel, TTestWidget)
 public:
  explicit TTestPanel(TComponent* AOwner) : TTestWidget(AOwner) {}
  ~TTestPanel() override {
    for (TTestWidget* c : Children) c->SetParentPanel(nullptr);
  }
  // Publishes Caption again for the panel, bound to PanelCaption, so a panel's Caption entry reads
  // and writes PanelCaption rather than TTestWidget's FCaption.
  static void Publish(TPublisher<TTestPanel>& P) { P.Property("Caption", &TTestPanel::PanelCaption); }
  std::vector<TTestWidget*> Children;
  String PanelCaption;  // redeclares Caption
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // Base children are reported first, then each child widget in Children order, so the writer
    // puts them inside the panel's object block.
    TTestWidget::GetChildren(Proc, Root);
    for (TTestWidget* c : Children) Proc(c);
  }
  // Returns the panel itself, so blocks nested in a panel block are read with that panel as their
  // parent.
  TComponent* GetChildParent() override { return this; }
};

inline TTestWidget::~TTestWidget() {
  // Leaves the panel's Children list before the widget is gone, so the panel keeps no pointer to
  // it.
  SetParentPanel(nullptr);
  --Live;
}

inline void TTestWidget::SetParentPanel(TTestPanel* P) {
  if (FParent == P) return;
  // Moving to another panel first erases this widget from the old panel's list; setting the same
  // panel again returns early, so no widget is listed twice.
  if (FParent) std::erase(FParent->Children, this);
  FParent = P;
  if (FParent) FParent->Children.push_back(this);
}

inline TComponent* TTestWidget::GetParentComponent() const { return FParent; }

inline void TTestWidget::ReadState(TReader& Reader) {
  // Attaches to the panel before the base ReadState reads the properties, so a widget read inside
  // a panel's block ends up in its Children.
  if (auto* p = dynamic_cast<TTestPanel*>(Reader.Parent())) SetParentPanel(p);
  TComponent::ReadState(Reader);
}

// A root with published fields and event handlers, like a form.
class TTestForm : public TComponent {
  YX_CLASS(TTestForm, TComponent)
 public:
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  static void Publish(TPublisher<TTestForm>& P) {
    P.Field("Widget1", &TTestForm::Widget1);
    P.Field("Panel1", &TTestForm::Panel1);
    P.Method("WidgetClick", &TTestForm::WidgetClick);
    P.Method("WidgetMeasure", &TTestForm::WidgetMeasure);
  }
  TTestWidget* Widget1 = nullptr;
  TTestPanel* Panel1 = nullptr;
  std::vector<std::string> Clicks;
  void WidgetClick(TObject* Sender) {
    // The sender is cast to TComponent and its name recorded, so ExpectTreeValues can tell which
    // widget fired the event.
    Clicks.push_back(Utf16ToUtf8(static_cast<TComponent*>(Sender)->Name()));
  }
  void WidgetMeasure(TObject* Sender, int& Size) {
    (void)Sender;
    // The size is doubled in place through the reference; for example 21 becomes 42.
    Size *= 2;
  }
  void Loaded() override {
    TComponent::Loaded();
    TestLog().push_back("loaded:" + Utf16ToUtf8(Name()));
  }
};

// Registers the test classes once.
inline void RegisterTestClasses() {
  static bool done = false;
  // Only the first call registers; later calls return here, so every test may call this.
  if (done) return;
  done = true;
  RegisterClasses({TTestWidget::StaticClass(), TTestPanel::StaticClass(), TTestForm::StaticClass()});
}

}  // namespace yx
