// The published-property registry and the class registry.
#include <gtest/gtest.h>

#include "platform/gfx/Bitmap32.h"
#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

// The draw modes' identifiers for this test (found by argument-dependent
// lookup, so declared in the enumeration's namespace).
namespace yx {
// The four names are looked up through argument-dependent lookup; the extension test below expects
// DrawMode to be written as dmBlend.
YX_ENUM_NAMES(TDrawMode, "dmOpaque", "dmBlend", "dmCustom", "dmTransparent")
}

namespace {

TEST(TypInfo, PropertiesInheritInOrderWithTheirKinds) {
  std::vector<std::string> names;
  std::vector<TPropKind> kinds;
  // Properties come back in one flat list, with Name and Tag ahead of the others. Caption appears
  // only once, even though TTestPanel declares it again.
  for (const TPropInfo* p : GetPropList(TTestPanel::StaticClass())) {
    names.push_back(p->Name);
    kinds.push_back(p->Kind);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Count", "Kind", "Enabled", "Options", "Big", "Ratio",
                                             "Scale", "Precise", "When", "Caption", "Letter", "Color", "Font",
                                             "Items", "Buddy", "OnClick", "OnMeasure", "Hidden", "Width"}));
  EXPECT_EQ(kinds, (std::vector<TPropKind>{pkString, pkInt64, pkInteger, pkEnum, pkBool, pkSet, pkInt64, pkFloat,
                                           pkFloat, pkFloat, pkFloat, pkString, pkChar, pkInteger, pkPersistent,
                                           pkCollection, pkComponent, pkEvent, pkEvent, pkString, pkInteger}));
  // Lookup ignores case, and a redeclared property reports the class that declared it last as its
  // Declarer.
  const TPropInfo* caption = GetPropInfo(TTestPanel::StaticClass(), "CAPTION");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Declarer, TTestPanel::StaticClass());  // the redeclaration
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Caption")->Declarer, TTestWidget::StaticClass());
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Nope"), nullptr);
  // Float properties also record which float type they hold, so single, extended and date
  // properties can be told apart.
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Scale")->FloatType, ftSingle);
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Precise")->FloatType, ftExtended);
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "When")->FloatType, ftDate);
}

TEST(TypInfo, ValuesByName) {
  TTestWidget w(nullptr);
  // Property names ignore case. Enumeration values ignore case when set and are read back in their
  // declared spelling, e.g. "tkbeta" reads back as "tkBeta".
  SetOrdProp(&w, "count", 12);
  EXPECT_EQ(w.Count(), 12);
  SetEnumProp(&w, "Kind", "tkbeta");
  EXPECT_EQ(GetEnumProp(&w, "Kind"), "tkBeta");
  SetEnumProp(&w, "Enabled", "False");
  EXPECT_FALSE(w.Enabled());
  SetSetProp(&w, "Options", "[toItalic, toStrike]");
  EXPECT_EQ(w.Options(), (TTestOptions{toItalic, toStrike}));
  // Set text is read with spaces after the commas but written without them.
  EXPECT_EQ(GetSetProp(&w, "Options"), "[toItalic,toStrike]");
  SetStrProp(&w, "Caption", u"Hello");
  EXPECT_EQ(GetStrProp(&w, "Caption"), u"Hello");
  SetFloatProp(&w, "Ratio", 2.5L);
  EXPECT_EQ(w.Ratio, 2.5);
  EXPECT_EQ(GetObjectProp(&w, "Font"), w.Font());
  // Object properties without a setter take the value by Assign.
  TTestFont f;
  f.SetSize(20);
  SetObjectProp(&w, "Font", &f);
  EXPECT_EQ(w.Font()->Size(), 20);
  EXPECT_TRUE(IsPublishedProp(&w, "OnMeasure"));
  // Hidden is never stored. Width is not stored at first and becomes stored after it is set to 10.
  EXPECT_FALSE(IsStoredProp(&w, "Hidden"));
  EXPECT_FALSE(IsStoredProp(&w, "Width"));
  w.SetWidth(10);
  EXPECT_TRUE(IsStoredProp(&w, "Width"));

  struct Case {
    std::function<void()> Call;
    const char* Message;
  };
  // Each call must throw EPropertyError with exactly this message. A call that throws nothing is
  // reported with the expected message, and other exception types escape the loop.
  const Case errors[] = {
      {[&] { GetOrdProp(&w, "Missing"); }, "Property Missing does not exist"},
      {[&] { GetStrProp(&w, "Count"); }, "Invalid property type: Count"},
      {[&] { SetEnumProp(&w, "Kind", "tkNone"); }, "Invalid property value"},
      {[&] { SetSetProp(&w, "Options", "[toBold, toWhat]"); }, "Invalid property value"},
      {[&] { SetMethodProp(&w, "OnClick", &w, "Nothing"); }, "Method Nothing not found in TTestWidget"},
  };
  for (const Case& c : errors) {
    try {
      c.Call();
      ADD_FAILURE() << c.Message;
    } catch (const EPropertyError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(TypInfo, EventsBindToPublishedMethods) {
  TTestForm form(nullptr);
  TTestWidget w(nullptr);
  w.SetName(u"W");
  // The method name is matched without regard to case and stored in its published spelling.
  // Calling OnClick then makes the form record the sender's name.
  SetMethodProp(&w, "OnClick", &form, "widgetclick");
  ASSERT_NE(w.EventName("OnClick"), nullptr);
  EXPECT_EQ(*w.EventName("OnClick"), u"WidgetClick");
  w.OnClick(&w);
  EXPECT_EQ(form.Clicks, (std::vector<std::string>{"W"}));
  try {
    // A published method is refused for an event whose type it does not match.
    SetMethodProp(&w, "OnMeasure", &form, "WidgetClick");
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_STREQ(e.what(), "Method WidgetClick does not match the type of event OnMeasure");
  }
  // An empty method name clears both the handler and its recorded name.
  SetMethodProp(&w, "OnClick", &form, "");
  EXPECT_FALSE(bool(w.OnClick));
  EXPECT_EQ(w.EventName("OnClick"), nullptr);
}

TEST(TypInfo, ClassRegistry) {
  RegisterTestClasses();
  // GetClass returns null for an unknown name, while FindClass throws EClassNotFound. Both ignore
  // case.
  EXPECT_EQ(GetClass("ttestwidget"), TTestWidget::StaticClass());
  EXPECT_EQ(FindClass("TTestPanel"), TTestPanel::StaticClass());
  EXPECT_EQ(GetClass("TUnknown"), nullptr);
  try {
    FindClass("TUnknown");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TUnknown not found");
  }
  RegisterClass<TTestWidget>();  // again: no effect
  UnRegisterClass(TTestPanel::StaticClass());
  EXPECT_EQ(GetClass("TTestPanel"), nullptr);
  RegisterClass(TTestPanel::StaticClass());
  EXPECT_EQ(GetClass("TTestPanel"), TTestPanel::StaticClass());
}

// A class of the same name as a registered one.
class TTestWidgetTwin : public TComponent {
  // The twin publishes itself under the name TTestWidget, so its class name collides with the
  // registered widget.
  YX_CLASS(TTestWidget, TComponent)
};

TEST(TypInfo, DuplicateClassNamesAreRefused) {
  RegisterTestClasses();
  try {
    // A second class under a taken name is refused with EFilerError rather than replacing the
    // first.
    RegisterClass(TTestWidgetTwin::StaticClass());
    FAIL();
  } catch (const EFilerError& e) {
    EXPECT_STREQ(e.what(), "A class named TTestWidget already exists");
  }
}

// A component with a bitmap sub-object whose properties are published from
// this layer.
class TPictureHolder : public TComponent {
  YX_CLASS(TPictureHolder, TComponent)
 public:
  explicit TPictureHolder(TComponent* Owner) : TComponent(Owner) {}
  // The bitmap is a sub-object owned by the holder. Its properties are written with the prefix
  // "Bitmap.".
  static void Publish(TPublisher<TPictureHolder>& P) { P.Property("Bitmap", &TPictureHolder::FBitmap); }
  std::unique_ptr<TBitmap32> FBitmap = std::make_unique<TBitmap32>();
};

TEST(TypInfo, ClassesOfLowerLayersCanBeExtended) {
  // ExtendClass adds published properties to a class from a lower layer. Both values are then set
  // away from the defaults declared here, so both appear in the text.
  ExtendClass(TBitmap32::StaticClass(), [](TTypeData& D) {
    TPublisher<TBitmap32> P(D);
    P.Property("DrawMode", &TBitmap32::DrawMode, &TBitmap32::SetDrawMode).Default(dmOpaque);
    P.Property("MasterAlpha", &TBitmap32::MasterAlpha, &TBitmap32::SetMasterAlpha).Default(255);
  });
  TPictureHolder h(nullptr);
  h.SetName(u"H");
  h.FBitmap->SetDrawMode(dmBlend);
  h.FBitmap->SetMasterAlpha(128);
  std::string text = WriteComponentToText(&h);
  // The pixels follow the published values (an empty picture: 0 x 0).
  EXPECT_EQ(text,
            "object H: TPictureHolder\n  Bitmap.DrawMode = dmBlend\n  Bitmap.MasterAlpha = 128\n"
            "  Bitmap.Data = {\n    0000000000000000}\nend\n");
  TPictureHolder back(nullptr);
  ReadComponentFromText(text, &back);
  EXPECT_EQ(back.FBitmap->DrawMode(), dmBlend);
  EXPECT_EQ(back.FBitmap->MasterAlpha(), 128);
}

}  // namespace
