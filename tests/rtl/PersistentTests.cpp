// TPersistent assignment rules, class references and small sets.
#include <gtest/gtest.h>

#include "platform/rtl/Persistent.h"

using namespace yx;

namespace {

// Copies fields only from another TPoint3. Any other source, null included, goes to
// TPersistent::Assign, which lets that source's AssignTo try and otherwise raises the conversion
// error.
class TPoint3 : public TPersistent {
  YX_CLASS(TPoint3, TPersistent)
 public:
  int X = 0, Y = 0, Z = 0;
  void Assign(TPersistent* Source) override {
    if (auto* p = dynamic_cast<TPoint3*>(Source)) {
      X = p->X;
      Y = p->Y;
      Z = p->Z;
      return;
    }
    TPersistent::Assign(Source);
  }
};

// Knows how to copy itself into a TPoint3, which does not know it.
class TPair : public TPersistent {
  YX_CLASS(TPair, TPersistent)
 public:
  int A = 0, B = 0;

 protected:
  // Reached through the destination's base Assign. Z is set to 0 so that no old value survives.
  // For any other destination the base AssignTo raises, naming TPair as the source.
  void AssignTo(TPersistent* Dest) override {
    if (auto* p = dynamic_cast<TPoint3*>(Dest)) {
      p->X = A;
      p->Y = B;
      p->Z = 0;
      return;
    }
    TPersistent::AssignTo(Dest);
  }
};

// Declares neither Assign nor AssignTo, so it accepts no source and no destination accepts it.
class TOther : public TPersistent {
  YX_CLASS(TOther, TPersistent)
};

TEST(Persistent, AssignCopiesKnownSources) {
  TPoint3 a, b;
  a.X = 1;
  a.Y = 2;
  a.Z = 3;
  b.Assign(&a);
  EXPECT_EQ(b.X + b.Y * 10 + b.Z * 100, 321);
}

TEST(Persistent, AssignFallsBackToTheSourcesAssignTo) {
  TPair p;
  p.A = 7;
  p.B = 8;
  TPoint3 t;
  t.Z = 9;
  t.Assign(&p);
  EXPECT_EQ(t.X, 7);
  EXPECT_EQ(t.Y, 8);
  EXPECT_EQ(t.Z, 0);
}

// The message names the source class first, then the destination, and a null source is called nil.
TEST(Persistent, UnknownPairsRaiseTheConversionError) {
  struct Case {
    TPersistent* Dest;
    TPersistent* Source;
    const char* Message;
  };
  TPoint3 point;
  TPair pair;
  TOther other;
  const Case cases[] = {
      {&point, &other, "Cannot assign a TOther to a TPoint3"},
      {&pair, &point, "Cannot assign a TPoint3 to a TPair"},
      {&other, &pair, "Cannot assign a TPair to a TOther"},
      {&point, nullptr, "Cannot assign a nil to a TPoint3"},
  };
  for (const Case& c : cases) {
    try {
      c.Dest->Assign(c.Source);
      ADD_FAILURE() << c.Message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.Message);
      EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
  }
}

// ClassParent reports the parent given to YX_CLASS, and the chain ends at TObject, whose parent is
// null. Construct makes a new object of the referenced class that the caller must delete.
TEST(Persistent, ClassReferencesFollowTheDeclaredChain) {
  TPoint3 p;
  TPersistent* asBase = &p;
  EXPECT_STREQ(asBase->ClassName(), "TPoint3");
  EXPECT_EQ(asBase->ClassType(), TPoint3::StaticClass());
  EXPECT_EQ(asBase->ClassParent(), TPersistent::StaticClass());
  EXPECT_TRUE(p.InheritsFrom(TPersistent::StaticClass()));
  EXPECT_TRUE(p.InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(p.InheritsFrom(TPair::StaticClass()));
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  // Creation by reference.
  TObject* made = TPair::StaticClass()->Construct(nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), TPair::StaticClass());
  delete made;
}

// With no name of its own, the name path is the class name. Setting an empty event name removes
// the entry, so EventName returns null again while the other entries stay.
TEST(Persistent, NamePathAndEventNames) {
  TPoint3 p;
  EXPECT_EQ(p.GetNamePath(), u"TPoint3");
  EXPECT_EQ(p.EventName("OnClick"), nullptr);
  p.SetEventName("OnClick", u"Button1Click");
  p.SetEventName("OnExit", u"Leave");
  ASSERT_NE(p.EventName("OnClick"), nullptr);
  EXPECT_EQ(*p.EventName("OnClick"), u"Button1Click");
  p.SetEventName("OnClick", u"");
  EXPECT_EQ(p.EventName("OnClick"), nullptr);
  EXPECT_EQ(*p.EventName("OnExit"), u"Leave");
}

enum class TFlag : uint8_t { fA, fB, fC, fLast = 63 };

// Each enum value is a bit position, so fLast at 63 sets the top bit: fA, fC and fLast give
// 0x8000000000000005. Here * intersects, + unites and -= removes one member.
TEST(Persistent, SmallSets) {
  using TFlags = TSet<TFlag>;
  TFlags s{TFlag::fA, TFlag::fC};
  EXPECT_TRUE(s.Contains(TFlag::fA));
  EXPECT_FALSE(s.Contains(TFlag::fB));
  s += TFlag::fLast;
  EXPECT_EQ(s.Bits(), 0x8000000000000005ull);
  s -= TFlag::fA;
  EXPECT_EQ(s, (TFlags{TFlag::fC, TFlag::fLast}));
  EXPECT_EQ((TFlags{TFlag::fA, TFlag::fB} * TFlags{TFlag::fB, TFlag::fC}), TFlags{TFlag::fB});
  EXPECT_EQ((TFlags{TFlag::fA} + TFlags{TFlag::fB}).Bits(), 3u);
  EXPECT_TRUE(TFlags().Empty());
}

}  // namespace
