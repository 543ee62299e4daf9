// Actions, action lists, client links and the idle update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx {
namespace {

// Fixture in which Form owns every component a test creates, while List and Act are non-owning
// pointers to a list and a first action named act1. Membership in List is separate from ownership
// by Form.
class ActnList : public ::testing::Test {
 protected:
  void SetUp() override {
    // List is created before the first action because NewAction places actions into List when no
    // other list is given.
    List = new TActionList(Form.get());
    Act = NewAction(u"act1");
  }
  // Ownership always goes to Form, whatever list the action joins, so a list can be destroyed
  // while Form still owns its actions.
  TAction* NewAction(const char16_t* Name, TCustomActionList* In = nullptr) {
    auto* a = new TAction(Form.get());
    a->SetName(Name);
    a->SetActionList(In ? In : List);
    return a;
  }
  // Each call makes a new client of the fixture's action, and this is how tests build followers of
  // Act.
  TMenuItem* NewLinkedItem() {
    auto* i = new TMenuItem(Form.get());
    i->SetAction(Act);
    return i;
  }
  // Form is destroyed with the fixture and takes every owned component with it. Tests that delete
  // a component themselves must not leave List or Act pointing at it.
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TActionList* List = nullptr;
  TAction* Act = nullptr;
};

// Linking copies all nine values from the action to the item and registers the item as one client
// of the action.
TEST_F(ActnList, LinkedItemTakesTheActionsValues) {
  Act->SetCaption(u"&Open");
  Act->SetHint(u"hint");
  Act->SetShortCut(TShortCut(scCtrl | 'O'));
  Act->SetImageIndex(4);
  Act->SetHelpContext(12);
  Act->SetChecked(true);
  Act->SetAutoCheck(true);
  Act->SetVisible(false);
  Act->SetEnabled(false);
  // The item is created after every value is set, so the values arrive when the link is made, not
  // through later change propagation.
  TMenuItem* item = NewLinkedItem();
  EXPECT_EQ(item->Caption(), u"&Open");
  EXPECT_EQ(item->Hint(), u"hint");
  EXPECT_EQ(item->ShortCut(), TShortCut(scCtrl | 'O'));
  EXPECT_EQ(item->ImageIndex(), 4);
  EXPECT_EQ(item->HelpContext(), 12);
  EXPECT_TRUE(item->Checked());
  EXPECT_TRUE(item->AutoCheck());
  EXPECT_FALSE(item->Visible());
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(item->Action(), Act);
  EXPECT_EQ(Act->ClientCount(), 1);
}

// Each value: the item follows the action while it has the action's value
// and keeps its own once it set one.
TEST_F(ActnList, ItemsFollowUntilTheyOverride) {
  // One row per linked property: write it through the action, write it through the item, and read
  // the item's value back as an int so every property runs through the same steps.
  struct Case {
    const char* Name;
    std::function<void(int)> SetOnAction;
    std::function<void(TMenuItem*, int)> SetOnItem;
    std::function<int(TMenuItem*)> ItemValue;
    bool Flag = false;  // a boolean: only the lowest bit of the values counts
  };
  // Turns a number into a string and back: 3 becomes "v3", and ItemValue drops the first character
  // with substr(1) and parses "3" back to 3.
  auto s = [](int v) { return String(u"v") + IntToStr(v); };
  std::vector<Case> cases = {
      {"Caption", [&](int v) { Act->SetCaption(s(v)); }, [&](TMenuItem* i, int v) { i->SetCaption(s(v)); },
       [](TMenuItem* i) { return StrToInt(i->Caption().substr(1)); }},
      {"Hint", [&](int v) { Act->SetHint(s(v)); }, [&](TMenuItem* i, int v) { i->SetHint(s(v)); },
       [](TMenuItem* i) { return StrToInt(i->Hint().substr(1)); }},
      {"ImageIndex", [&](int v) { Act->SetImageIndex(v); }, [](TMenuItem* i, int v) { i->SetImageIndex(v); },
       [](TMenuItem* i) { return i->ImageIndex(); }},
      {"ShortCut", [&](int v) { Act->SetShortCut(TShortCut(v)); },
       [](TMenuItem* i, int v) { i->SetShortCut(TShortCut(v)); }, [](TMenuItem* i) { return int(i->ShortCut()); }},
      {"HelpContext", [&](int v) { Act->SetHelpContext(v); }, [](TMenuItem* i, int v) { i->SetHelpContext(v); },
       [](TMenuItem* i) { return i->HelpContext(); }},
      {"Enabled", [&](int v) { Act->SetEnabled(v & 1); }, [](TMenuItem* i, int v) { i->SetEnabled(v & 1); },
       [](TMenuItem* i) { return int(i->Enabled()); }, true},
      {"Visible", [&](int v) { Act->SetVisible(v & 1); }, [](TMenuItem* i, int v) { i->SetVisible(v & 1); },
       [](TMenuItem* i) { return int(i->Visible()); }, true},
      {"Checked", [&](int v) { Act->SetChecked(v & 1); }, [](TMenuItem* i, int v) { i->SetChecked(v & 1); },
       [](TMenuItem* i) { return int(i->Checked()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // For flags only the low bit is compared: 1→1, 2→0, 3→1, 4→0. Steps 2 and 3 therefore differ
    // for booleans too, and at the end the follower reads 0 while the rebel keeps 1.
    auto want = [&](int v) { return c.Flag ? (v & 1) : v; };
    // The action gets its value before both items exist, so both start by copying it at link time.
    c.SetOnAction(1);
    TMenuItem* follower = NewLinkedItem();
    TMenuItem* rebel = NewLinkedItem();
    EXPECT_EQ(c.ItemValue(follower), want(1));
    // A change made after linking reaches every item that has not set its own value, so here it
    // reaches the rebel too.
    c.SetOnAction(2);
    EXPECT_EQ(c.ItemValue(follower), want(2));
    EXPECT_EQ(c.ItemValue(rebel), want(2));
    c.SetOnItem(rebel, 3);  // an odd value: differs from 2 for the flags too
    // Once the rebel holds its own value, the action's change reaches only the follower.
    c.SetOnAction(4);
    EXPECT_EQ(c.ItemValue(follower), want(4));
    EXPECT_EQ(c.ItemValue(rebel), want(3));
    // The value is stored only for the item that has its own.
    EXPECT_FALSE(IsStoredProp(follower, c.Name));
    EXPECT_TRUE(IsStoredProp(rebel, c.Name));
    // Deleting both items each round removes them as clients, so the next row starts with fresh
    // items. Act keeps the earlier rows' values, which does no harm because each row touches only
    // its own property.
    delete follower;
    delete rebel;
  }
}

// While the action is loading, linking takes a value only where the item still has its default.
// Caption and ImageIndex were set on the item and stay, while Enabled is still at its default
// true, so the action's false is taken.
TEST_F(ActnList, WhileLoadingOnlyDefaultsAreTaken) {
  Act->SetCaption(u"Action caption");
  Act->SetEnabled(false);
  Act->SetImageIndex(2);
  auto* item = new TMenuItem(Form.get());
  item->SetCaption(u"Own caption");
  item->SetImageIndex(7);
  // The loading flag is on the action, not the item, and it is cleared right after the link so the
  // second link below behaves as normal.
  Act->SetComponentStateFlag(csLoading, true);
  item->SetAction(Act);
  Act->SetComponentStateFlag(csLoading, false);
  EXPECT_EQ(item->Caption(), u"Own caption");
  EXPECT_EQ(item->ImageIndex(), 7);
  EXPECT_FALSE(item->Enabled());  // still the default True: taken
  // Not loading: everything is taken.
  auto* other = new TMenuItem(Form.get());
  other->SetCaption(u"Own caption");
  other->SetAction(Act);
  EXPECT_EQ(other->Caption(), u"Action caption");
}

// Execute asks List's OnExecute first, then the application hook if the list did not handle it,
// then the action's OnExecute. Trace: neither handles → list, app, action; list handles → list
// only; app handles → list, app. Execute returns true in all three.
TEST_F(ActnList, ExecuteGoesThroughListThenApplicationThenAction) {
  std::vector<std::string> log;
  bool listHandles = false, appHandles = false;
  List->OnExecute = [&](TBasicAction* A, bool& Handled) {
    log.push_back("list " + Utf16ToUtf8(A->Name()));
    Handled = listHandles;
  };
  ApplicationExecuteAction = [&](TBasicAction*) {
    log.push_back("app");
    return appHandles;
  };
  Act->SetOnExecute([&](TObject* S) {
    EXPECT_EQ(S, Act);
    log.push_back("action");
  });
  EXPECT_TRUE(Act->Execute());
  listHandles = true;
  EXPECT_TRUE(Act->Execute());
  listHandles = false;
  appHandles = true;
  EXPECT_TRUE(Act->Execute());
  // ApplicationExecuteAction is shared across tests, and this lambda captures locals that die with
  // the test, so the hook is cleared before the test ends.
  ApplicationExecuteAction = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"list act1", "app", "action", "list act1", "list act1", "app"}));
  // Nobody handles it: false.
  List->OnExecute = nullptr;
  Act->SetOnExecute(nullptr);
  EXPECT_FALSE(Act->Execute());
  // A disabled action does not run.
  int runs = 0;
  Act->SetOnExecute([&](TObject*) { ++runs; });
  Act->SetEnabled(false);
  EXPECT_FALSE(Act->Execute());
  EXPECT_EQ(runs, 0);
}

// Execute runs the update before checking Enabled, so an action that is disabled at the call can
// enable itself in OnUpdate and then run.
TEST_F(ActnList, ExecuteUpdatesFirstSoTheUpdateCanEnable) {
  std::vector<std::string> log;
  Act->SetEnabled(false);
  Act->SetOnUpdate([&](TObject*) {
    log.push_back("update");
    Act->SetEnabled(true);
  });
  Act->SetOnExecute([&](TObject*) { log.push_back("execute"); });
  EXPECT_TRUE(Act->Execute());
  EXPECT_EQ(log, (std::vector<std::string>{"update", "execute"}));
}

// Actions with the same nonzero group index exclude each other. Checking a2 unchecks Act, while
// other, in group 2, keeps its check.
TEST_F(ActnList, GroupedActionsExcludeEachOther) {
  TAction* a2 = NewAction(u"act2");
  TAction* a3 = NewAction(u"act3");
  TAction* other = NewAction(u"other");
  for (TAction* a : {Act, a2, a3}) a->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetChecked(true);
  Act->SetChecked(true);
  a2->SetChecked(true);
  EXPECT_FALSE(Act->Checked());
  EXPECT_TRUE(a2->Checked());
  EXPECT_FALSE(a3->Checked());
  EXPECT_TRUE(other->Checked());
  // AutoCheck in a group: executing the checked one keeps it checked.
  a2->SetAutoCheck(true);
  // With AutoCheck in a group, executing the action that is already checked leaves it checked
  // instead of toggling it.
  a2->Execute();
  EXPECT_TRUE(a2->Checked());
  a3->SetAutoCheck(true);
  // Executing a3 checks it and so unchecks a2 through the group.
  a3->Execute();
  EXPECT_TRUE(a3->Checked());
  EXPECT_FALSE(a2->Checked());
  // Ungrouped AutoCheck toggles.
  other->SetGroupIndex(0);
  other->SetAutoCheck(true);
  other->Execute();
  EXPECT_FALSE(other->Checked());
}

// Group exclusion also reaches the linked items: checking a2 unchecks i1 through Act's link.
TEST_F(ActnList, LinkedItemsOfGroupedActionsFollowTheGroup) {
  TAction* a2 = NewAction(u"act2");
  Act->SetGroupIndex(1);
  a2->SetGroupIndex(1);
  auto* i1 = new TMenuItem(Form.get());
  auto* i2 = new TMenuItem(Form.get());
  i1->SetAction(Act);
  i2->SetAction(a2);
  Act->SetChecked(true);
  EXPECT_TRUE(i1->Checked());
  a2->SetChecked(true);
  EXPECT_FALSE(i1->Checked());
  EXPECT_TRUE(i2->Checked());
}

// Deleting an action clears Action and ActionLink on every client, including one with a different
// owner, and removes the action from its list.
TEST_F(ActnList, DestroyingTheActionUnlinksItsClients) {
  int runs = 0;
  Act->SetOnExecute([&](TObject*) { ++runs; });
  TMenuItem* item = NewLinkedItem();
  // A second item owned elsewhere learns of it through a free notification.
  auto elsewhere = std::make_unique<TComponent>(nullptr);
  auto* far = new TMenuItem(elsewhere.get());
  far->SetAction(Act);
  ASSERT_EQ(Act->ClientCount(), 2);
  delete Act;
  // Act is cleared so nothing later uses the freed action.
  Act = nullptr;
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(item->ActionLink(), nullptr);
  EXPECT_EQ(far->Action(), nullptr);
  EXPECT_EQ(far->ActionLink(), nullptr);
  EXPECT_EQ(List->ActionCount(), 0);
  // What the action put into OnClick stays the item's.
  item->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(IsStoredProp(item, "Caption"));
}

// Clicking a linked item sets ActionComponent to that item for the duration of the handler and
// clears it afterwards, even when the handler throws.
TEST_F(ActnList, AClientsExecuteForgetsTheComponentEvenWhenTheHandlerThrows) {
  TMenuItem* item = NewLinkedItem();
  item->SetName(u"item");
  TComponent* seen = nullptr;
  Act->SetOnExecute([&](TObject*) {
    seen = Act->ActionComponent();
    throw Exception(u"cannot");
  });
  EXPECT_THROW(item->Click(), Exception);
  EXPECT_EQ(seen, item);
  EXPECT_EQ(Act->ActionComponent(), nullptr);
  // Nor does a later run by code see the item as its component.
  Act->SetOnExecute([&](TObject*) { seen = Act->ActionComponent(); });
  // A direct Execute has no client behind it, so the handler sees a null ActionComponent.
  EXPECT_TRUE(Act->Execute());
  EXPECT_EQ(seen, nullptr);
}

// Deleting a list destroys its actions even though Form owns them: Form's count drops by one, the
// name is no longer found, and the item is unlinked. list2 itself is owned by elsewhere, so it is
// not part of Form's count.
TEST_F(ActnList, TheListDestroysItsActions) {
  auto elsewhere = std::make_unique<TComponent>(nullptr);
  auto* list2 = new TActionList(elsewhere.get());
  TAction* a = NewAction(u"inList2", list2);
  TMenuItem* item = new TMenuItem(Form.get());
  item->SetAction(a);
  // The count is taken after the action exists, so it includes the action and the item but not
  // list2.
  int before = Form->ComponentCount();
  delete list2;
  EXPECT_EQ(Form->ComponentCount(), before - 1);
  EXPECT_EQ(Form->FindComponent(u"inList2"), nullptr);
  EXPECT_EQ(item->Action(), nullptr);
}

// Index is the position within the list. Moving a3 to 0 turns [act1, act2, act3] into [act3, act1,
// act2], so a2 goes to index 2.
TEST_F(ActnList, IndexAndListMembership) {
  TAction* a2 = NewAction(u"act2");
  TAction* a3 = NewAction(u"act3");
  EXPECT_EQ(a3->Index(), 2);
  a3->SetIndex(0);
  EXPECT_EQ(List->Actions(0), a3);
  EXPECT_EQ(List->Actions(1), Act);
  EXPECT_EQ(a2->Index(), 2);
  auto* list2 = new TActionList(Form.get());
  // Joining another list leaves the first: counts become 2 and 1, and the new list becomes the
  // parent.
  a3->SetActionList(list2);
  EXPECT_EQ(List->ActionCount(), 2);
  EXPECT_EQ(list2->ActionCount(), 1);
  EXPECT_EQ(a3->GetParentComponent(), list2);
  EXPECT_THROW(List->Actions(5), EListError);
  // With no list, the action has index -1 and no parent.
  a3->SetActionList(nullptr);
  EXPECT_EQ(a3->Index(), -1);
  EXPECT_FALSE(a3->HasParent());
}

// The idle pass updates only lists in the normal state. It skips the suspended list, the loading
// list and the deleted one, so only act1 and act2 log, in list order.
TEST_F(ActnList, IdleUpdateReachesLiveListsOnly) {
  std::vector<std::string> log;
  auto logger = [&](TObject* S) { log.push_back(Utf16ToUtf8(static_cast<TComponent*>(S)->Name())); };
  TAction* a2 = NewAction(u"act2");
  auto* suspended = new TActionList(Form.get());
  TAction* s1 = NewAction(u"s1", suspended);
  auto* loading = new TActionList(Form.get());
  TAction* l1 = NewAction(u"l1", loading);
  auto* doomed = new TActionList(Form.get());
  TAction* d1 = NewAction(u"d1", doomed);
  for (TAction* a : {Act, a2, s1, l1, d1}) a->SetOnUpdate(logger);
  suspended->SetState(asSuspended);
  loading->SetComponentStateFlag(csLoading, true);
  // Deleting doomed also destroys d1, so the pass must not reach either of them.
  delete doomed;
  UpdateActionsOnIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"act1", "act2"}));

  // The list's OnUpdate sees them first and may handle them.
  log.clear();
  // The list's OnUpdate sees each action before the action's own handler runs. Marking act1
  // handled suppresses its own update, while act2, left unhandled, still runs its own: list:act1,
  // list:act2, act2.
  List->OnUpdate = [&](TBasicAction* A, bool& Handled) {
    log.push_back("list:" + Utf16ToUtf8(A->Name()));
    Handled = A == Act;
  };
  UpdateActionsOnIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"list:act1", "list:act2", "act2"}));
  loading->SetComponentStateFlag(csLoading, false);
}

// A handler that deletes another list during the pass must not lead the pass into it. Act's
// handler deletes list2, which destroys victim and after, so after's update never runs. This
// relies on List being updated before list2.
TEST_F(ActnList, IdleUpdateSurvivesHandlersThatDestroyLists) {
  auto* list2 = new TActionList(Form.get());
  TAction* victim = NewAction(u"victim", list2);
  int later = 0;
  TAction* after = NewAction(u"after", list2);
  after->SetOnUpdate([&](TObject*) { ++later; });
  Act->SetOnUpdate([&](TObject*) { delete list2; });
  (void)victim;
  UpdateActionsOnIdle();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(Form->FindComponent(u"after"), nullptr);
}

// An Enabled value set inside OnUpdate reaches the linked item through the link on each idle pass.
TEST_F(ActnList, IdleUpdateEnablesLinkedItems) {
  TMenuItem* item = NewLinkedItem();
  bool canRun = false;
  Act->SetOnUpdate([&](TObject*) { Act->SetEnabled(canRun); });
  UpdateActionsOnIdle();
  EXPECT_FALSE(item->Enabled());
  canRun = true;
  UpdateActionsOnIdle();
  EXPECT_TRUE(item->Enabled());
}

// In the asSuspendedEnabled state every action reports enabled, and so do linked items, but
// Execute runs nothing. Values set meanwhile are kept and take effect when the list returns to
// asNormal, which also restores a2's false.
TEST_F(ActnList, SuspendedEnabledShowsAllEnabledAndRestores) {
  TAction* a2 = NewAction(u"act2");
  a2->SetEnabled(false);
  TMenuItem* item = new TMenuItem(Form.get());
  item->SetAction(a2);
  ASSERT_FALSE(item->Enabled());
  List->SetState(asSuspendedEnabled);
  EXPECT_TRUE(a2->Enabled());
  EXPECT_TRUE(item->Enabled());
  int runs = 0;
  a2->SetOnExecute([&](TObject*) { ++runs; });
  EXPECT_FALSE(a2->Execute());  // suspended: nothing runs
  EXPECT_EQ(runs, 0);
  Act->SetEnabled(false);  // remembered for later
  EXPECT_TRUE(Act->Enabled());
  List->SetState(asNormal);
  EXPECT_FALSE(a2->Enabled());
  EXPECT_FALSE(item->Enabled());
  EXPECT_FALSE(Act->Enabled());
}

// OnChange fires once per actual change, with the list as sender. Setting the same caption twice
// counts once, so caption plus enabled makes 2.
TEST_F(ActnList, ChangesReachTheList) {
  int changes = 0;
  List->OnChange = [&](TObject* S) {
    EXPECT_EQ(S, List);
    ++changes;
  };
  Act->SetCaption(u"x");
  Act->SetCaption(u"x");  // unchanged: nothing
  Act->SetEnabled(false);
  EXPECT_EQ(changes, 2);
}

// A link subclass records the client it is given and every caption the action pushes to it.
TEST_F(ActnList, LinkChangeEventAndCustomLinkClasses) {
  // A client of its own kind, linked through a class reference.
  struct TRecordingLink : public TActionLink {
    explicit TRecordingLink(TObject* C) : TActionLink(C) {}
    TObject* Client = nullptr;
    std::vector<std::string>* Log = nullptr;
    void AssignClient(TObject* C) override { Client = C; }
    bool IsCaptionLinked() override { return TActionLink::IsCaptionLinked(); }
    void SetCaption(const String& V) override {
      if (Log) Log->push_back("caption " + Utf16ToUtf8(V));
    }
  };
  // The link is built with no client, and the client is handed over afterwards through
  // AssignClient.
  auto* link = new TRecordingLink(nullptr);
  auto client = std::make_unique<TComponent>(nullptr);
  link->AssignClient(client.get());
  std::vector<std::string> log;
  link->Log = &log;
  // SetAction makes the link a client of Act, so Act's caption change calls the override's
  // SetCaption with the new value.
  link->SetAction(Act);
  EXPECT_EQ(link->Client, client.get());
  Act->SetCaption(u"New");
  EXPECT_EQ(log, (std::vector<std::string>{"caption New"}));
  TObject* changed = nullptr;
  link->OnChange = [&](TObject* S) { changed = S; };
  // Change fires the link's OnChange with the action, not the client, as sender.
  link->Change();
  EXPECT_EQ(changed, Act);
  // Deleting the link unregisters it from the action, so the client count drops to 0.
  delete link;
  EXPECT_EQ(Act->ClientCount(), 0);

  // CreateActionLink hands the client to the link.
  TBasicActionLink* made = CreateActionLink(TMenuActionLink::StaticClass(), client.get());
  EXPECT_EQ(made->ClassType(), TMenuActionLink::StaticClass());
  // Only the link is freed, and client lives on in its unique_ptr.
  delete made;
  EXPECT_THROW(CreateActionLink(TComponent::StaticClass(), nullptr), EComponentError);
}

// Key state reaches the queue only through a window with the focus.
HWND MakeFocusWindow() {
  // Registers a class handled by DefWindowProc, creates a visible window, and gives it the
  // foreground and the focus so the headless backend can deliver key state.
  WNDCLASS wc;
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = u"YxMenusKeyTarget";
  RegisterClass(&wc);
  HWND wnd = CreateWindowEx(0, u"YxMenusKeyTarget", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, 0, 0, 0,
                            nullptr);
  SetForegroundWindow(wnd);
  SetFocus(wnd);
  return wnd;
}

// Adds window-system and headless-backend resets around the base setup and at teardown, so windows
// and held keys from one test do not reach the next.
class ActnListKeys : public ActnList {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    Headless().Reset();
    ResetWindowSystem();
    ActnList::SetUp();
  }
  void TearDown() override { ResetWindowSystem(); }
};

// IsShortCut matches the key, together with the modifiers currently down, against the list's
// shortcuts. It runs and reports true only for an enabled match, so the disabled Ctrl+P action
// neither runs nor counts.
TEST_F(ActnListKeys, IsShortCutRunsTheMatchingEnabledAction) {
  std::vector<std::string> log;
  Act->SetShortCut(TShortCut(scCtrl | 'O'));
  Act->SetOnExecute([&](TObject*) { log.push_back("act1"); });
  TAction* disabled = NewAction(u"act2");
  disabled->SetShortCut(TShortCut(scCtrl | 'P'));
  disabled->SetEnabled(false);
  disabled->SetOnExecute([&](TObject*) { log.push_back("act2"); });
  TMessage m;
  m.Msg = WM_KEYDOWN;
  m.WParam = 'O';
  // In the standard key-message layout the low bits of LParam hold the repeat count, here 1.
  m.LParam = 1;
  TWMKey key(m);
  // Ctrl is not down yet, so plain O matches no shortcut.
  EXPECT_FALSE(List->IsShortCut(key));  // no Ctrl
  ASSERT_TRUE(IsWindow(MakeFocusWindow()));
  // The modifier only counts once a focused window exists.
  Headless().KeyDown(VK_CONTROL);
  EXPECT_TRUE(List->IsShortCut(key));
  // The same message now carries P, whose only match is the disabled action.
  key.SetCharCode('P');
  EXPECT_FALSE(List->IsShortCut(key));
  // Ctrl is released so no held modifier is left behind.
  Headless().KeyUp(VK_CONTROL);
  EXPECT_EQ(log, (std::vector<std::string>{"act1"}));
}

}  // namespace
}  // namespace yx
