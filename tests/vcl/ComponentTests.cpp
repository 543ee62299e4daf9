// Ownership, names, state and notifications of TComponent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Components.h"
#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

// Log shared by TLogComponent and Filter. Each test clears it before the steps it checks.
std::vector<std::string> gEvents;

// Logs its destruction, the notifications it receives and its state while
// being destroyed.
class TLogComponent : public TComponent {
  YX_CLASS(TLogComponent, TComponent)
 public:
  TLogComponent(TComponent* Owner, const char* Name) : TComponent(Owner) { SetName(Utf8ToUtf16(Name)); }
  // As documented for components whose owned components must go while
  // the derived part still exists.
  ~TLogComponent() override {
    // Read before calling Destroying, so it tells whether an owner had already marked this
    // component: owned components log plainly, while a component deleted directly or through
    // DestroyComponents logs "(not destroying)".
    bool marked = ComponentState().Contains(csDestroying);
    Destroying();
    // Owned components are destroyed here, while the derived part still exists, so their removal
    // notifications still reach this class's Notification.
    DestroyComponents();
    gEvents.push_back("destroy:" + Utf16ToUtf8(Name()) + (marked ? "" : "(not destroying)"));
  }
  TComponent* Ref = nullptr;

 protected:
  // Calls the base first, then logs, and drops Ref when the component it points to is removed.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    gEvents.push_back(Utf16ToUtf8(Name()) + (Operation == opInsert ? ":insert:" : ":remove:") +
                      Utf16ToUtf8(AComponent->Name()));
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
  }
};

// rfind from position 0 matches only at the start, so this keeps events that begin with Prefix.
std::vector<std::string> Filter(const std::string& Prefix) {
  std::vector<std::string> r;
  for (auto& e : gEvents)
    if (e.rfind(Prefix, 0) == 0) r.push_back(e);
  return r;
}

// Destruction is reverse creation order, depth first: C, then B's children B2 and B1 before B,
// then A, and last the root, which nobody marked.
TEST(Component, OwnerDestroysOwnedInReverseOrderOfCreation) {
  gEvents.clear();
  auto* root = new TLogComponent(nullptr, "Root");
  new TLogComponent(root, "A");
  auto* b = new TLogComponent(root, "B");
  new TLogComponent(b, "B1");
  new TLogComponent(b, "B2");
  new TLogComponent(root, "C");
  ASSERT_EQ(root->ComponentCount(), 3);
  gEvents.clear();
  delete root;
  EXPECT_EQ(Filter("destroy:"), (std::vector<std::string>{"destroy:C", "destroy:B2", "destroy:B1", "destroy:B",
                                                           "destroy:A", "destroy:Root(not destroying)"}));
}

// Moving c to index 0 turns [a, b, c] into [c, a, b]. An ownerless component has index -1, and
// deleting b leaves [c, a].
TEST(Component, ComponentsListAndIndex) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  auto* b = new TComponent(&root);
  auto* c = new TComponent(&root);
  EXPECT_EQ(root.Components(0), a);
  EXPECT_EQ(c->ComponentIndex(), 2);
  c->SetComponentIndex(0);
  EXPECT_EQ(root.Components(0), c);
  EXPECT_EQ(root.Components(1), a);
  EXPECT_EQ(root.Components(2), b);
  EXPECT_EQ(a->Owner(), &root);
  EXPECT_EQ(root.ComponentIndex(), -1);
  try {
    root.Components(3);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  delete b;
  EXPECT_EQ(root.ComponentCount(), 2);
  EXPECT_EQ(root.Components(1), a);
}

// A valid name starts with a letter or underscore and continues with letters, digits or
// underscores. The empty name is allowed, and non-ASCII letters are rejected. A rejected name
// leaves the old one, here empty.
TEST(Component, NameValidation) {
  struct Case {
    const char16_t* Name;
    bool Valid;
  };
  const Case cases[] = {{u"Button1", true}, {u"_x", true},   {u"a_1_b", true},      {u"", true},
                        {u"1abc", false},   {u"my name", false}, {u"a-b", false},   {u"a.b", false},
                        {u"\u00e9t\u00e9", false}};
  for (const Case& c : cases) {
    TComponent comp(nullptr);
    if (c.Valid) {
      EXPECT_NO_THROW(comp.SetName(c.Name)) << Utf16ToUtf8(c.Name);
      EXPECT_EQ(comp.Name(), c.Name);
    } else {
      try {
        comp.SetName(c.Name);
        ADD_FAILURE() << "accepted " << Utf16ToUtf8(c.Name);
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), u"'" + String(c.Name) + u"' is not a valid component name");
      }
      EXPECT_EQ(comp.Name(), u"");
    }
  }
}

// Sibling names must differ ignoring case. A rejected name leaves b unnamed, a case change of
// one's own name passes, a rename frees the old name, and other owners do not clash. A clashing
// InsertComponent throws and leaves c with root2.
TEST(Component, NamesAreUniqueAmongSiblingsIgnoringCase) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  auto* b = new TComponent(&root);
  a->SetName(u"Edit1");
  try {
    b->SetName(u"EDIT1");
    FAIL() << "duplicate accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"A component named EDIT1 already exists");
  }
  EXPECT_EQ(b->Name(), u"");
  // Changing only the case of one's own name is fine.
  a->SetName(u"EDIT1");
  EXPECT_EQ(root.FindComponent(u"edit1"), a);
  // The old name is free after a rename.
  a->SetName(u"Other");
  EXPECT_EQ(root.FindComponent(u"Edit1"), nullptr);
  b->SetName(u"Edit1");
  EXPECT_EQ(root.FindComponent(u"EDIT1"), b);
  // Components of different owners may share a name.
  TComponent root2(nullptr);
  auto* c = new TComponent(&root2);
  EXPECT_NO_THROW(c->SetName(u"Edit1"));
  // Moving c under root would clash.
  EXPECT_THROW(root.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), &root2);
}

// Inserting into another owner first removes the component from the old one, which is notified of
// the removal.
TEST(Component, InsertAndRemoveNotifyTheOwner) {
  gEvents.clear();
  TLogComponent owner(nullptr, "Owner");
  TLogComponent other(nullptr, "Other");
  auto* c = new TLogComponent(nullptr, "C");
  owner.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &owner);
  other.InsertComponent(c);  // moves: removed from the first owner
  EXPECT_EQ(c->Owner(), &other);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(Filter("Owner:"), (std::vector<std::string>{"Owner:insert:C", "Owner:remove:C"}));
  EXPECT_EQ(Filter("Other:"), (std::vector<std::string>{"Other:insert:C"}));
  // Removed from every owner, c must be deleted by the test.
  other.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  delete c;
}

// The owner passes a child's removal to its other children, so A clears its reference to B.
TEST(Component, OwnerPassesRemovalToSiblingsWhichClearReferences) {
  gEvents.clear();
  TLogComponent root(nullptr, "Root");
  auto* a = new TLogComponent(&root, "A");
  auto* b = new TLogComponent(&root, "B");
  a->Ref = b;
  delete b;
  EXPECT_EQ(a->Ref, nullptr);
  EXPECT_EQ(Filter("A:remove:"), (std::vector<std::string>{"A:remove:B"}));
}

// FreeNotification lets a component with another owner hear of the target's destruction and marks
// the target with csFreeNotification.
TEST(Component, FreeNotificationAcrossOwners) {
  gEvents.clear();
  auto* form1 = new TLogComponent(nullptr, "Form1");
  auto* form2 = new TLogComponent(nullptr, "Form2");
  auto* user = new TLogComponent(form1, "User");
  auto* target = new TLogComponent(form2, "Target");
  user->Ref = target;
  target->FreeNotification(user);
  EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
  delete target;
  EXPECT_EQ(user->Ref, nullptr);
  EXPECT_EQ(Filter("User:remove:"), (std::vector<std::string>{"User:remove:Target"}));

  // After RemoveFreeNotification nothing arrives.
  auto* target2 = new TLogComponent(form2, "Target2");
  user->Ref = target2;
  target2->FreeNotification(user);
  target2->RemoveFreeNotification(user);
  gEvents.clear();
  delete target2;
  EXPECT_TRUE(Filter("User:").empty());
  EXPECT_EQ(user->Ref, target2);  // stale on purpose: the link was removed
  user->Ref = nullptr;

  // Both directions are registered: destroying the listener first leaves no
  // dangling entry in the target (ASan would catch a use after free).
  auto* target3 = new TLogComponent(form2, "Target3");
  target3->FreeNotification(user);
  // Deleting form1 destroys user, which must drop its entry in target3, so deleting target3
  // afterwards sends nothing.
  delete form1;
  gEvents.clear();
  delete target3;
  EXPECT_TRUE(Filter("User:").empty());
  delete form2;
}

// A direct DestroyComponents frees in reverse order, B then A, without marking them as destroying.
// An owner being deleted marks X first.
TEST(Component, DestroyComponentsEmptiesTheOwner) {
  gEvents.clear();
  TLogComponent root(nullptr, "Root");
  new TLogComponent(&root, "A");
  new TLogComponent(&root, "B");
  root.DestroyComponents();
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(Filter("destroy:"), (std::vector<std::string>{"destroy:B(not destroying)", "destroy:A(not destroying)"}));
  // A destroyed owner marks what it owns as destroying first.
  auto* r2 = new TLogComponent(nullptr, "R2");
  new TLogComponent(r2, "X");
  gEvents.clear();
  delete r2;
  EXPECT_EQ(Filter("destroy:"), (std::vector<std::string>{"destroy:X", "destroy:R2(not destroying)"}));
}

// Designing spreads to owned components and to ones created later. Passing false as the second
// argument changes only the root, so a stays designing.
TEST(Component, DesigningPropagatesToOwnedAndInserted) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  root.SetDesigning(true);
  EXPECT_TRUE(root.ComponentState().Contains(csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  auto* b = new TComponent(&root);
  EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
  root.SetDesigning(false, false);
  EXPECT_FALSE(root.ComponentState().Contains(csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
}

// The form's typed field follows the owned component named Widget1 only while the name and class
// match, and it is cleared on rename or deletion.
TEST(Component, PublishedFieldFollowsTheNamedComponent) {
  TTestForm form(nullptr);
  auto* w = new TTestWidget(&form);
  EXPECT_EQ(form.Widget1, nullptr);
  w->SetName(u"Widget1");
  EXPECT_EQ(form.Widget1, w);
  w->SetName(u"Renamed");
  EXPECT_EQ(form.Widget1, nullptr);
  w->SetName(u"Widget1");
  delete w;
  EXPECT_EQ(form.Widget1, nullptr);
  // A component of another class does not land in the typed field.
  auto* c = new TComponent(&form);
  c->SetName(u"Widget1");
  EXPECT_EQ(form.Widget1, nullptr);
}

// A component with no owner has its own name as name path.
TEST(Component, TagAndNamePath) {
  TComponent root(nullptr);
  root.SetName(u"Form1");
  root.SetTag(99999);
  EXPECT_EQ(root.Tag(), 99999);
  EXPECT_EQ(root.GetNamePath(), u"Form1");
}

// A class reference reports its name and parent, answers InheritsFrom through the whole chain, and
// constructs instances with an owner.
TEST(Component, ClassReferences) {
  TTestPanel panel(nullptr);
  EXPECT_EQ(panel.ClassType(), TTestPanel::StaticClass());
  EXPECT_STREQ(panel.ClassName(), "TTestPanel");
  EXPECT_EQ(panel.ClassParent(), TTestWidget::StaticClass());
  EXPECT_TRUE(panel.InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(panel.InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(panel.InheritsFrom(TCollection::StaticClass()));
  // Created by reference with the owner as argument.
  TComponent owner(nullptr);
  // The constructed widget is owned by owner and goes with it at the end of the scope.
  TObject* made = TTestWidget::StaticClass()->Construct(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->ClassName(), "TTestWidget");
  EXPECT_EQ(static_cast<TComponent*>(made)->Owner(), &owner);
  EXPECT_EQ(TPersistent::StaticClass()->ClassParent(), TObject::StaticClass());
}

// Assign through the TPersistent interface copies the size, the pixels and the master alpha. A
// source of an unrelated class throws EConvertError naming both classes.
TEST(Component, Bitmap32IsPersistent) {
  TBitmap32 a(3, 2), b;
  a.SetPixel(1, 1, 0xFF112233u);
  a.SetMasterAlpha(77);
  b.Assign(static_cast<TPersistent*>(&a));
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(1, 1), 0xFF112233u);
  EXPECT_EQ(b.MasterAlpha(), 77);
  EXPECT_TRUE(b.InheritsFrom(TPersistent::StaticClass()));
  TTestFont font;
  try {
    b.Assign(&font);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TTestFont to a TBitmap32");
  }
}

}  // namespace
