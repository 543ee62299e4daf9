// TCollection / TCollectionItem: membership, order, IDs, update counting and
// notifications.
#include <gtest/gtest.h>

#include <functional>

#include "tests/vcl/StreamTestClasses.h"
#include "tests/support/ThrownMessage.h"

using namespace yx;

namespace {

using Events = std::vector<std::string>;

// Collects the captions in index order so that one comparison checks a collection's whole order.
std::vector<String> Captions(TTestItems& C) {
  std::vector<String> r;
  for (int i = 0; i < C.Count(); ++i) r.push_back(C.Items(i)->Caption());
  return r;
}

// IDs come from a per-collection counter, not from the position: a, b, c get 0, 1, 2, the inserted
// x gets 3 at index 1, and after deleting a the next Add gets 4.
TEST(Collection, AddInsertDeleteKeepOrderAndIds) {
  TTestItems c(nullptr);
  for (const char16_t* s : {u"a", u"b", u"c"}) c.Add()->SetCaption(s);
  c.Insert(1)->SetCaption(u"x");
  EXPECT_EQ(Captions(c), (std::vector<String>{u"a", u"x", u"b", u"c"}));
  EXPECT_EQ(c.Items(1)->ID(), 3);
  EXPECT_EQ(c.Items(1)->Index(), 1);
  c.Delete(0);
  EXPECT_EQ(Captions(c), (std::vector<String>{u"x", u"b", u"c"}));
  // IDs are never reused.
  EXPECT_EQ(c.Add()->ID(), 4);
  // ID 2 still finds c after the shifts, and ID 0 went with the deleted item.
  EXPECT_EQ(static_cast<TTestItem*>(c.FindItemID(2))->Caption(), u"c");
  EXPECT_EQ(c.FindItemID(0), nullptr);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  // Clear frees the items, so the live-item counter returns to zero.
  EXPECT_EQ(TTestItem::Live, 0);
}

// For a one-item collection, -1, 1 and 5 are all out of range for both Items and Delete, and the
// message carries the bad index.
TEST(Collection, BadIndexesRaiseListErrors) {
  TTestItems c(nullptr);
  c.Add();
  for (int bad : {-1, 1, 5}) {
    try {
      c.Items(bad);
      ADD_FAILURE() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + Utf8ToUtf16(std::to_string(bad)) + u")");
    }
    EXPECT_THROW(c.Delete(bad), EListError);
  }
}

// The numbers in the events are item IDs: in the Clear trace the items have IDs 1 and 2 at indexes
// 0 and 1. Add reports added then a full update, and Delete reports deleting, extracting, then one
// update.
TEST(Collection, NotifyOrderForAddDeleteAndClear) {
  TTestItems c(nullptr);
  c.Add();
  c.Add();
  EXPECT_EQ(c.Events, (Events{"added:0", "update:all", "added:1", "update:all"}));
  c.Events.clear();
  c.Delete(0);
  EXPECT_EQ(c.Events, (Events{"deleting:0", "extracting:0", "update:all"}));
  c.Add();
  c.Events.clear();
  c.Clear();
  // Last first, and one update at the end.
  EXPECT_EQ(c.Events, (Events{"deleting:2", "extracting:2", "deleting:1", "extracting:1", "update:all"}));
}

// BeginUpdate nests, and the single update is delivered only when the count returns to zero.
TEST(Collection, UpdatesAreHeldUntilTheOutermostEndUpdate) {
  TTestItems c(nullptr);
  c.BeginUpdate();
  c.BeginUpdate();
  EXPECT_EQ(c.UpdateCount(), 2);
  c.Add()->SetValue(5);
  c.Add();
  EXPECT_EQ(c.Updates, 0);
  c.EndUpdate();
  EXPECT_EQ(c.Updates, 0);
  c.EndUpdate();
  EXPECT_EQ(c.Updates, 1);
  EXPECT_EQ(c.UpdateCount(), 0);
  // An item change outside updates reports that item.
  c.Events.clear();
  c.Items(1)->SetValue(3);
  // Outside a batch an item change reports just that item, here ID 1.
  EXPECT_EQ(c.Events, (Events{"update:1"}));
}

// Moving an item extracts it from the old collection without deleting it and adds it to the new
// one, each side sending its own update.
TEST(Collection, ItemsMoveBetweenCollections) {
  TTestItems a(nullptr), b(nullptr);
  TTestItem* i = a.Add();
  a.Add();
  i->SetCaption(u"moving");
  a.Events.clear();
  i->SetCollection(&b);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(b.Count(), 1);
  EXPECT_EQ(i->Collection(), &b);
  EXPECT_EQ(i->Index(), 0);
  EXPECT_EQ(a.Events, (Events{"extracting:0", "update:all"}));
  EXPECT_EQ(b.Events, (Events{"added:0", "update:all"}));
  // Out of any collection: the caller owns it.
  i->SetCollection(nullptr);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(i->Index(), -1);
  delete i;
}

// SetIndex(3) moves a to the end. Move(2, 0) then takes d to the front, and index 4 is out of
// range for four items.
TEST(Collection, SetIndexAndMoveReorder) {
  TTestItems c(nullptr);
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) c.Add()->SetCaption(s);
  c.Items(0)->SetIndex(3);
  EXPECT_EQ(Captions(c), (std::vector<String>{u"b", u"c", u"d", u"a"}));
  c.Move(2, 0);
  EXPECT_EQ(Captions(c), (std::vector<String>{u"d", u"b", u"c", u"a"}));
  EXPECT_THROW(c.Move(0, 4), EListError);
}

// Assign replaces the old items with copies inside one batch, so Updates ends at 1. A source of an
// unrelated class throws EConvertError naming both classes.
TEST(Collection, AssignCopiesItemsAndRejectsOtherClasses) {
  TTestItems a(nullptr), b(nullptr);
  a.Add()->SetCaption(u"one");
  a.Add()->SetCaption(u"two");
  b.Add()->SetCaption(u"old");
  b.Events.clear();
  // Counters are reset so only the Assign's own notifications are counted.
  b.Updates = 0;
  b.Assign(&a);
  EXPECT_EQ(Captions(b), (std::vector<String>{u"one", u"two"}));
  EXPECT_EQ(b.Updates, 1);  // one update for the whole copy
  TTestFont f;
  try {
    b.Assign(&f);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TTestFont to a TOwnedCollection");
  }
}

// The item's owner is the collection and the collection's owner is the widget. The display name
// falls back to the class name until a caption exists. The name path joins the owner's name, the
// property and the index.
TEST(Collection, OwnerDisplayNameAndNamePath) {
  TComponent root(nullptr);
  auto* w = new TTestWidget(&root);
  w->SetName(u"Widget1");
  TTestItem* i = w->Items()->Add();
  EXPECT_EQ(w->Items()->GetOwner(), w);
  EXPECT_EQ(i->GetOwner(), w->Items());
  EXPECT_EQ(i->GetDisplayName(), u"TTestItem");
  i->SetCaption(u"Named");
  EXPECT_EQ(i->GetDisplayName(), u"Named");
  EXPECT_EQ(w->Items()->GetNamePath(), u"Widget1.Items");
  EXPECT_EQ(i->GetNamePath(), u"Widget1.Items[0]");
  EXPECT_EQ(w->Items()->ItemClass(), TTestItem::StaticClass());
  EXPECT_THROW(TCollection(TComponent::StaticClass()), EComponentError);
}

}  // namespace

namespace {

// Refuses, by throwing, to add items while RefuseAdd is set, to delete an
// item captioned "refused", and to take an update while RefuseUpdate is set.
class TRefusingItems : public TTestItems {
 public:
  using TTestItems::TTestItems;
  bool RefuseAdd = false, RefuseUpdate = false;

 protected:
  // The base runs first, so the update is counted and logged before the refusal is thrown.
  void Update(TCollectionItem* Item) override {
    TTestItems::Update(Item);
    if (RefuseUpdate) throw Exception(u"update refused");
  }
  // The base logs the notification before any refusal. A refused add throws after the item was
  // added, and a refused delete throws before extraction.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    TTestItems::Notify(Item, Action);
    if (Action == cnAdded && RefuseAdd) throw Exception(u"add refused");
    if (Action == cnDeleting && static_cast<TTestItem*>(Item)->Caption() == u"refused")
      throw Exception(u"delete refused");
  }
};

}  // namespace

// Clear works from the last item: c is removed, then refused throws at deleting, so no extracting
// for it follows. The batch still ends with one full update and the count back at 0.
TEST(Collection, AClearThatFailsStillEndsItsUpdate) {
  TRefusingItems c(nullptr);
  for (const char16_t* s : {u"a", u"refused", u"c"}) c.Add()->SetCaption(s);
  c.Events.clear();
  EXPECT_EQ(test::ThrownMessage([&] { c.Clear(); }), u"delete refused");
  EXPECT_EQ(c.UpdateCount(), 0);
  EXPECT_EQ(Captions(c), (std::vector<String>{u"a", u"refused"}));
  // What was deleted is announced once, as the failed batch ends.
  EXPECT_EQ(c.Events, (Events{"deleting:2", "extracting:2", "deleting:1", "update:all"}));
  c.Events.clear();
  c.Items(0)->SetValue(7);
  // The update count is not stuck after the failure: a change to a, ID 0, is reported at once.
  EXPECT_EQ(c.Events, (Events{"update:0"})) << "changes are reported again";
}

// Assign removes the old item before adding copies. The first copy's add is refused and the copy
// is freed, so the count is 0 and the live counter is one lower.
TEST(Collection, AnAssignThatFailsStillEndsItsUpdate) {
  TTestItems src(nullptr);
  for (const char16_t* s : {u"one", u"two"}) src.Add()->SetCaption(s);
  TRefusingItems c(nullptr);
  c.Add()->SetCaption(u"old");
  c.RefuseAdd = true;
  c.Updates = 0;
  int live = TTestItem::Live;
  EXPECT_EQ(test::ThrownMessage([&] { c.Assign(&src); }), u"add refused");
  EXPECT_EQ(c.UpdateCount(), 0);
  EXPECT_EQ(c.Count(), 0) << "the old item went, the refused one was not kept";
  EXPECT_EQ(TTestItem::Live, live - 1);
  EXPECT_EQ(c.Updates, 1);
}

// An item refused in Notify is freed, not left in the list: the live counter is unchanged and the
// next successful Add lands at index 1.
TEST(Collection, AnItemThatCannotBeAddedIsFreed) {
  TRefusingItems c(nullptr);
  c.Add();
  c.RefuseAdd = true;
  int live = TTestItem::Live;
  EXPECT_EQ(test::ThrownMessage([&] { c.Add(); }), u"add refused");
  EXPECT_EQ(TTestItem::Live, live);
  EXPECT_EQ(c.Count(), 1);
  c.RefuseAdd = false;
  EXPECT_EQ(c.Add()->Index(), 1);
}

// The refusal comes from the update that ends the batch. It reaches the caller once, with the
// count already back at 0, and the batch's work stands: Clear left nothing, and Assign left the
// copy.
TEST(Collection, AnUpdateThatThrowsAtTheEndOfABatchReachesTheCaller) {
  struct Case {
    const char* Name;
    std::function<void(TRefusingItems&, TTestItems&)> Run;
  };
  const Case cases[] = {
      {"Clear", [](TRefusingItems& C, TTestItems&) { C.Clear(); }},
      {"Assign", [](TRefusingItems& C, TTestItems& Src) { C.Assign(&Src); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TTestItems src(nullptr);
    src.Add()->SetCaption(u"copied");
    TRefusingItems c(nullptr);
    for (const char16_t* s : {u"a", u"b"}) c.Add()->SetCaption(s);
    c.RefuseUpdate = true;
    c.Updates = 0;
    EXPECT_EQ(test::ThrownMessage([&] { k.Run(c, src); }), u"update refused");
    EXPECT_EQ(c.UpdateCount(), 0);
    EXPECT_EQ(c.Updates, 1) << "announced once, not again while the exception passes";
    EXPECT_NE(Captions(c), (std::vector<String>{u"a", u"b"})) << "the batch itself was done";
    c.RefuseUpdate = false;
  }
}
