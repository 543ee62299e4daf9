// The menu item tree, radio groups, clicks, change notifications, commands
// and shortcut dispatch.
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

// Converts a framework String to UTF-8 so gtest can compare it with std::string and print it in
// failure messages.
std::string Str(const String& S) { return Utf16ToUtf8(S); }

// Every item is owned by Owner, so the owner's ComponentCount and FindComponent see it. A name is
// set only when one is given, because some tests find or log items by name.
TMenuItem* NewItem(TComponent* Owner, const char16_t* Caption, const char16_t* Name = nullptr) {
  auto* i = new TMenuItem(Owner);
  i->SetCaption(Caption);
  if (Name) i->SetName(Name);
  return i;
}

// Each test gets a fresh owner. Menus and items are created with it as owner, so they are
// destroyed along with it when the fixture is released.
class MenusTree : public ::testing::Test {
 protected:
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
};

// Checks that a middle Insert keeps positions, and that parent, index and menu links agree.
// GetParentComponent is the menu for a top-level item but the parent item for a nested one.
TEST_F(MenusTree, AddInsertDeleteRemoveKeepOrderAndParents) {
  auto* menu = new TMainMenu(Form.get());
  TMenuItem* root = menu->Items();
  auto* a = NewItem(Form.get(), u"A");
  auto* b = NewItem(Form.get(), u"B");
  auto* c = NewItem(Form.get(), u"C");
  root->Add(a);
  root->Add(c);
  // Add put a at 0 and c at 1. Inserting at 1 pushes c to 2, giving a, b, c.
  root->Insert(1, b);
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0), a);
  EXPECT_EQ((*root)[1], b);
  EXPECT_EQ(root->Items(2), c);
  EXPECT_EQ(b->Parent(), root);
  EXPECT_EQ(b->MenuIndex(), 1);
  EXPECT_EQ(root->IndexOf(c), 2);
  EXPECT_EQ(b->GetParentMenu(), menu);
  EXPECT_EQ(b->GetParentComponent(), menu);

  auto* sub = NewItem(Form.get(), u"Sub");
  // sub is two levels below the root, yet GetParentMenu still reaches the menu through b.
  // GetParentComponent stops at b.
  b->Add(sub);
  EXPECT_EQ(sub->GetParentMenu(), menu);
  EXPECT_EQ(sub->GetParentComponent(), b);

  // Delete and Remove take items out without destroying them.
  root->Delete(0);
  // After Delete(0), a is fully detached: no parent and no menu.
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->GetParentMenu(), nullptr);
  EXPECT_EQ(root->Count(), 2);
  // Remove looks the item up by pointer. The detached item's MenuIndex is then -1.
  root->Remove(c);
  EXPECT_EQ(root->Count(), 1);
  EXPECT_EQ(c->MenuIndex(), -1);
  EXPECT_EQ(Form->FindComponent(u""), nullptr);
  // a and c are out of the tree but still exist, so the test deletes them itself.
  delete a;
  delete c;
}

// Each misuse throws EMenuError. The final checks show the tree is unchanged afterwards.
TEST_F(MenusTree, MisuseRaisesMenuErrors) {
  auto* p = NewItem(Form.get(), u"P");
  auto* q = NewItem(Form.get(), u"Q");
  auto* r = NewItem(Form.get(), u"R");
  p->Add(q);
  q->Add(r);
  auto* other = NewItem(Form.get(), u"Other");
  EXPECT_THROW(other->Add(q), EMenuError);     // already has a parent
  // r is p's grandchild, so putting p under r would make p contain itself.
  EXPECT_THROW(r->Add(p), EMenuError);         // would contain itself
  EXPECT_THROW(p->Add(p), EMenuError);
  // p has a single child, so 5 lies past its end; Delete(1) and Items(3) are out of range for the
  // same reason.
  EXPECT_THROW(p->Insert(5, other), EMenuError);
  EXPECT_THROW(p->Delete(1), EMenuError);
  EXPECT_THROW(p->Delete(-1), EMenuError);
  EXPECT_THROW(p->Items(3), EMenuError);
  EXPECT_THROW(p->Remove(r), EMenuError);      // a grandchild, not a child
  // Repeats the double insert only to check the exception's message text.
  try {
    other->Add(q);
  } catch (const EMenuError& e) {
    EXPECT_STREQ(e.what(), "Menu inserted twice");
  }
  // After all the failed calls, q is still p's only child.
  EXPECT_EQ(q->Parent(), p);
  EXPECT_EQ(p->Count(), 1);
}

// Deleting mid destroys both leaves with it and unlinks mid from top. The owner drops from 4
// components (top, mid, Leaf1, Leaf2) to 1 (top).
TEST_F(MenusTree, DestroyingAnItemDestroysItsSubItemsAndLeavesItsParent) {
  auto* top = NewItem(Form.get(), u"Top", u"Top1");
  auto* mid = NewItem(Form.get(), u"Mid", u"Mid1");
  auto* leaf1 = NewItem(Form.get(), u"L1", u"Leaf1");
  auto* leaf2 = NewItem(Form.get(), u"L2", u"Leaf2");
  top->Add(mid);
  // The initializer-list overload of Add appends the items in the given order.
  mid->Add({leaf1, leaf2});
  ASSERT_EQ(Form->ComponentCount(), 4);
  delete mid;
  EXPECT_EQ(top->Count(), 0);
  EXPECT_EQ(Form->ComponentCount(), 1);
  // The name lookup fails, so the sub-item was destroyed and not merely detached.
  EXPECT_EQ(Form->FindComponent(u"Leaf2"), nullptr);
  // Clear destroys.
  top->Add(NewItem(Form.get(), u"x"));
  top->Add(NewItem(Form.get(), u"y"));
  // The owner goes from 3 components back to 1, so Clear freed x and y. Delete and Remove above
  // only detached their items.
  top->Clear();
  EXPECT_EQ(top->Count(), 0);
  EXPECT_EQ(Form->ComponentCount(), 1);
}

// leaf is created before the menu, and before top, which becomes its parent. The owner's creation
// order therefore differs from the tree order. The test passes if the reset completes.
TEST_F(MenusTree, DestroyingTheOwnerWithItemsInAnyOrderIsClean) {
  // Items created before their menu and parents created after children.
  auto* leaf = NewItem(Form.get(), u"leaf");
  auto* menu = new TPopupMenu(Form.get());
  auto* top = NewItem(Form.get(), u"top");
  menu->Items()->Add(top);
  top->Add(leaf);
  Form.reset();
  SUCCEED();
}

// Find compares captions with hotkey markers removed and case ignored. "&Open..." matches
// "open...", and "&Save As" and "Save &As" both reduce to "Save As". "Save" finds nothing, so the
// whole caption must match.
TEST_F(MenusTree, FindIgnoresHotkeysAndCase) {
  auto* p = NewItem(Form.get(), u"P");
  auto* open = NewItem(Form.get(), u"&Open...");
  auto* saveAs = NewItem(Form.get(), u"Save &As");
  p->Add({open, saveAs});
  EXPECT_EQ(p->Find(u"open..."), open);
  EXPECT_EQ(p->Find(u"&Save As"), saveAs);
  EXPECT_EQ(p->Find(u"Save"), nullptr);
}

TEST_F(MenusTree, MenuIndexMovesWithinTheParent) {
  auto* p = NewItem(Form.get(), u"P");
  auto* a = NewItem(Form.get(), u"a");
  auto* b = NewItem(Form.get(), u"b");
  auto* c = NewItem(Form.get(), u"c");
  p->Add({a, b, c});
  // Moving a from 0 to 2 in a, b, c gives b, c, a.
  a->SetMenuIndex(2);
  EXPECT_EQ(p->Items(0), b);
  EXPECT_EQ(p->Items(2), a);
  // c goes to index 0, giving c, b, a. a keeps the same parent, so the move never leaves the
  // parent.
  c->SetMenuIndex(-5);  // clamped
  EXPECT_EQ(p->Items(0), c);
  EXPECT_EQ(a->Parent(), p);
}

// Only a caption that is exactly "-" counts as a separator, and IsLine follows later caption
// changes.
TEST_F(MenusTree, SeparatorIsALineCaption) {
  auto* s = NewItem(Form.get(), u"-");
  auto* t = NewItem(Form.get(), u"--");
  EXPECT_TRUE(s->IsLine());
  EXPECT_FALSE(t->IsLine());
  s->SetCaption(u"Now text");
  EXPECT_FALSE(s->IsLine());
}

TEST_F(MenusTree, RadioItemsOfAGroupExcludeEachOther) {
  auto* p = NewItem(Form.get(), u"P");
  // Group 1: r1, r2, r3 (radio); c1 a check item of group 1; group 2: s1, s2.
  auto* r1 = NewItem(Form.get(), u"r1");
  auto* r2 = NewItem(Form.get(), u"r2");
  auto* c1 = NewItem(Form.get(), u"c1");
  auto* r3 = NewItem(Form.get(), u"r3");
  auto* s1 = NewItem(Form.get(), u"s1");
  auto* s2 = NewItem(Form.get(), u"s2");
  for (TMenuItem* i : {r1, r2, c1, r3}) i->SetGroupIndex(1);
  for (TMenuItem* i : {s1, s2}) i->SetGroupIndex(2);
  for (TMenuItem* i : {r1, r2, r3, s1, s2}) i->SetRadioItem(true);
  p->Add({r1, r2, c1, r3, s1, s2});

  // Prints the checked flags in the order r1 r2 c1 r3 s1 s2, one digit each.
  auto state = [&] {
    std::string s;
    for (TMenuItem* i : {r1, r2, c1, r3, s1, s2}) s += i->Checked() ? '1' : '0';
    return s;
  };
  r1->SetChecked(true);
  s2->SetChecked(true);
  c1->SetChecked(true);
  // r1, c1 and s2 checked. The groups are independent, so all three coexist.
  EXPECT_EQ(state(), "101001");
  r3->SetChecked(true);  // r1 goes; the check item c1 stays
  EXPECT_EQ(state(), "001101");
  // s1 and s2 share group 2, so checking s1 clears s2: 001110.
  s1->SetChecked(true);
  EXPECT_EQ(state(), "001110");
  r3->SetChecked(false);  // unchecking leaves the group empty
  EXPECT_EQ(state(), "001010");
  // A check item does not turn radio siblings off.
  r2->SetChecked(true);
  c1->SetChecked(false);
  c1->SetChecked(true);
  EXPECT_EQ(state(), "011010");
  // Making a checked item a radio item turns its group's others off.
  r1->SetRadioItem(false);
  r1->SetChecked(true);
  EXPECT_EQ(state(), "111010");
  r1->SetRadioItem(true);
  EXPECT_EQ(state(), "101010");
}

// With AutoCheck, Click checks a radio item. That check goes through the same group exclusion, so
// clicking items[2] clears items[1].
TEST_F(MenusTree, RadioClicksWithAutoCheckSwitchTheGroup) {
  auto* p = NewItem(Form.get(), u"P");
  std::vector<TMenuItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* r = NewItem(Form.get(), u"r");
    r->SetRadioItem(true);
    r->SetAutoCheck(true);
    r->SetGroupIndex(3);
    p->Add(r);
    items.push_back(r);
  }
  items[1]->Click();
  EXPECT_TRUE(items[1]->Checked());
  items[2]->Click();
  EXPECT_FALSE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
}

// Group indexes may not decrease along a parent's children. Only later siblings are raised to
// follow; earlier ones keep their value.
TEST_F(MenusTree, GroupIndexMayNotDecreaseAndRipplesForward) {
  auto* p = NewItem(Form.get(), u"P");
  auto* a = NewItem(Form.get(), u"a");
  auto* b = NewItem(Form.get(), u"b");
  auto* c = NewItem(Form.get(), u"c");
  p->Add({a, b, c});
  // a keeps 0 because only siblings after b are raised.
  b->SetGroupIndex(2);  // c follows upwards
  EXPECT_EQ(a->GroupIndex(), 0);
  EXPECT_EQ(c->GroupIndex(), 2);
  EXPECT_THROW(c->SetGroupIndex(1), EMenuError);
  EXPECT_EQ(c->GroupIndex(), 2);
  // Raising the first item carries every later sibling up to 5.
  a->SetGroupIndex(5);
  EXPECT_EQ(b->GroupIndex(), 5);
  EXPECT_EQ(c->GroupIndex(), 5);
  // An item added after others takes at least the group before it.
  auto* d = NewItem(Form.get(), u"d");
  p->Add(d);
  EXPECT_EQ(d->GroupIndex(), 5);
}

// Setting Default on one child clears it on the sibling that had it before.
TEST_F(MenusTree, OnlyOneDefaultItemPerParent) {
  auto* p = NewItem(Form.get(), u"P");
  auto* a = NewItem(Form.get(), u"a");
  auto* b = NewItem(Form.get(), u"b");
  p->Add({a, b});
  a->SetDefault(true);
  b->SetDefault(true);
  EXPECT_FALSE(a->Default());
  EXPECT_TRUE(b->Default());
}

// Every item gets a distinct command id, and ids are handed out again after their item is
// destroyed.
TEST_F(MenusTree, CommandsAreUniqueAndReused) {
  auto* a = new TMenuItem(Form.get());
  auto* b = new TMenuItem(Form.get());
  auto* c = new TMenuItem(Form.get());
  EXPECT_NE(a->Command(), b->Command());
  EXPECT_NE(b->Command(), c->Command());
  EXPECT_NE(a->Command(), c->Command());
  // The id is read before the delete, because b cannot be used afterwards.
  int freed = b->Command();
  delete b;
  auto* d = new TMenuItem(Form.get());
  EXPECT_EQ(d->Command(), freed);  // the lowest free id
}

// AutoCheck toggles Checked before OnClick runs. The handler therefore sees 1 on the first click
// and 0 on the second.
TEST_F(MenusTree, ClickOrderWithAutoCheck) {
  std::vector<std::string> log;
  auto* item = NewItem(Form.get(), u"x");
  item->SetAutoCheck(true);
  item->SetOnClick([&](TObject* Sender) {
    log.push_back(std::string("click checked=") + (static_cast<TMenuItem*>(Sender)->Checked() ? "1" : "0"));
  });
  item->Click();
  item->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"click checked=1", "click checked=0"}));
  // A disabled item ignores Click completely: no handler call and no toggle, so Checked stays 0.
  item->SetEnabled(false);
  item->Click();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(item->Checked());
}

// Shows who runs a linked action's work: the action itself, its list, or the item's own handler.
// It also shows how the action's state reaches the item.
TEST_F(MenusTree, ClickWithActions) {
  std::vector<std::string> log;
  auto* list = new TActionList(Form.get());
  auto* act = new TAction(Form.get());
  act->SetActionList(list);
  act->SetName(u"act");
  act->SetOnExecute([&](TObject* Sender) {
    auto* a = static_cast<TBasicAction*>(Sender);
    log.push_back("execute component=" + (a->ActionComponent() ? Str(a->ActionComponent()->Name()) : "nil"));
  });
  // The name lets the execute handler log which component ran the action.
  auto* item = NewItem(Form.get(), u"", u"Item1");
  item->SetAction(act);
  // The item never set a handler of its own, yet OnClick is not empty once the action is assigned.
  ASSERT_TRUE(item->OnClick());  // the action's handler

  // Without a handler of its own the item runs the action as its component.
  item->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"execute component=Item1"}));
  // ActionComponent points to the item only while it executes, and is back to nullptr afterwards.
  EXPECT_EQ(act->ActionComponent(), nullptr);

  // The list may handle it first.
  log.clear();
  // The list sets Handled, so the action's own OnExecute is skipped and only the list's entry is
  // logged.
  list->OnExecute = [&](TBasicAction* A, bool& Handled) {
    log.push_back("list " + Str(A->Name()));
    Handled = true;
  };
  item->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"list act"}));
  // Cleared so the list does not catch the clicks in the later cases.
  list->OnExecute = nullptr;

  // An OnClick of its own wins over the action.
  log.clear();
  item->SetOnClick([&](TObject*) { log.push_back("own click"); });
  item->Click();
  // Only the item's handler ran; the action's execute handler logged nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"own click"}));

  // A disabled action disables the item, and a click does nothing.
  log.clear();
  // Drops the item's own handler and links the action again before disabling the action.
  item->SetOnClick(nullptr);
  item->SetAction(nullptr);
  item->SetAction(act);
  act->SetEnabled(false);
  // Disabling the action turns off the linked item's Enabled as well.
  EXPECT_FALSE(item->Enabled());
  item->Click();
  EXPECT_TRUE(log.empty());
}

// The action's AutoCheck is copied to the item. Each click runs OnExecute once and toggles Checked
// once, and the action and item stay equal: true after the first click, false after the second.
TEST_F(MenusTree, AutoCheckActionTogglesOnceThroughTheItem) {
  auto* list = new TActionList(Form.get());
  auto* act = new TAction(Form.get());
  act->SetActionList(list);
  act->SetAutoCheck(true);
  int runs = 0;
  act->SetOnExecute([&](TObject*) { ++runs; });
  auto* item = NewItem(Form.get(), u"");
  item->SetAction(act);
  EXPECT_TRUE(item->AutoCheck());
  item->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(act->Checked());
  EXPECT_TRUE(item->Checked());
  item->Click();
  EXPECT_FALSE(act->Checked());
  EXPECT_FALSE(item->Checked());
}

// OnChange gets the menu as sender, the item whose contents changed (nullptr for the menu's root),
// and whether a rebuild is needed.
TEST_F(MenusTree, ChangesTravelToTheMenu) {
  auto* menu = new TMainMenu(Form.get());
  struct Event {
    TObject* Sender;
    TMenuItem* Source;
    bool Rebuild;
  };
  std::vector<Event> events;
  // Events are recorded in arrival order so the tests can check both count and order.
  menu->OnChange = [&](TObject* S, TMenuItem* Src, bool R) { events.push_back({S, Src, R}); };
  auto* file = NewItem(Form.get(), u"&File");
  auto* open = NewItem(Form.get(), u"&Open");
  file->Add(open);  // not in the menu yet: nothing reaches it
  EXPECT_TRUE(events.empty());
  menu->Items()->Add(file);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Sender, menu);
  EXPECT_EQ(events[0].Source, nullptr);  // the menu's own items changed
  EXPECT_TRUE(events[0].Rebuild);

  events.clear();
  // A caption change reports Rebuild true and a check change reports Rebuild false. A hint change
  // reports nothing, so exactly two events arrive.
  open->SetCaption(u"&Open...");
  open->SetChecked(true);
  open->SetHint(u"no notification for hints");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Source, open);
  EXPECT_TRUE(events[0].Rebuild);
  EXPECT_EQ(events[1].Source, open);
  EXPECT_FALSE(events[1].Rebuild);

  // Items taken out no longer report.
  events.clear();
  // Removing open reports one change whose source is file, the parent whose children changed.
  file->Remove(open);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Source, file);
  open->SetCaption(u"gone");
  EXPECT_EQ(events.size(), 1u);
  // open is detached, so it is freed here.
  delete open;
}

// FindItem searches the whole tree, including one under file and recent. fkCommand matches command
// ids and fkShortCut matches shortcuts.
TEST_F(MenusTree, FindItemAndDispatchCommand) {
  auto* menu = new TMainMenu(Form.get());
  auto* file = NewItem(Form.get(), u"&File");
  auto* open = NewItem(Form.get(), u"&Open");
  auto* recent = NewItem(Form.get(), u"Recent");
  auto* one = NewItem(Form.get(), u"1");
  menu->Items()->Add(file);
  file->Add({open, recent});
  recent->Add(one);
  one->SetShortCut(TShortCut(scCtrl | '1'));
  EXPECT_EQ(menu->FindItem(one->Command(), fkCommand), one);
  EXPECT_EQ(menu->FindItem(scCtrl | '1', fkShortCut), one);
  EXPECT_EQ(menu->FindItem(scCtrl | '2', fkShortCut), nullptr);
  // The other items have no shortcut set, yet searching for 0 finds none of them. So 0 never
  // matches.
  EXPECT_EQ(menu->FindItem(0, fkShortCut), nullptr);
  // stray exists but is not in this menu, so its command is not found.
  auto* stray = NewItem(Form.get(), u"stray");
  EXPECT_EQ(menu->FindItem(stray->Command(), fkCommand), nullptr);

  int clicks = 0;
  one->SetOnClick([&](TObject* S) {
    EXPECT_EQ(S, one);
    ++clicks;
  });
  // DispatchCommand finds the item by command, clicks it with itself as sender, and returns true.
  // For stray it returns false.
  EXPECT_TRUE(menu->DispatchCommand(one->Command()));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menu->DispatchCommand(stray->Command()));
}

// ---------------------------------------------------------------- window system

class MenusWin : public ::testing::Test {
 protected:
  // Resets the window system and the headless backend so each test starts without windows or
  // messages from earlier tests.
  void SetUp() override {
    ResetWindowSystem();
    Headless().Reset();
    ResetWindowSystem();
  }
  // Form goes first, so menus and items are destroyed before the window system is reset.
  void TearDown() override {
    Form.reset();
    ResetWindowSystem();
  }
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
};

// Key state reaches the queue only through a window with the focus.
HWND MakeFocusWindow() {
  // The class uses DefWindowProc. The window is shown, brought to the foreground and focused so
  // that Headless key presses show up in GetKeyState.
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

// Builds a WM_KEYDOWN, or a WM_SYSKEYDOWN when Alt is held. The low bit sets a repeat count of 1,
// so with Alt the LParam is 1 | 0x20000000.
TMessage KeyMessage(Word Key, bool AltHeld = false) {
  TMessage m;
  m.Msg = AltHeld ? WM_SYSKEYDOWN : WM_KEYDOWN;
  m.WParam = Key;
  m.LParam = 1 | (AltHeld ? LPARAM(1) << 29 : 0);  // bit 29: Alt held
  return m;
}

TEST_F(MenusWin, IsShortCutUsesTheShiftStateAndClicksParentsFirst) {
  auto* menu = new TMainMenu(Form.get());
  auto* file = NewItem(Form.get(), u"&File", u"File1");
  auto* save = NewItem(Form.get(), u"&Save", u"Save1");
  auto* exit = NewItem(Form.get(), u"E&xit", u"Exit1");
  menu->Items()->Add(file);
  file->Add({save, exit});
  save->SetShortCut(TShortCut(scCtrl | 'S'));
  exit->SetShortCut(TShortCut(scAlt | 'X'));
  std::vector<std::string> log;
  for (TMenuItem* i : {file, save, exit})
    i->SetOnClick([&log](TObject* S) { log.push_back(Str(static_cast<TComponent*>(S)->Name())); });

  // Plain S is not Ctrl+S.
  TMessage m = KeyMessage('S');
  TWMKey key(m);
  // No key is held yet, so plain S matches none of the shortcuts. The call returns false and
  // nothing is clicked.
  EXPECT_FALSE(menu->IsShortCut(key));
  EXPECT_TRUE(log.empty());

  // Ctrl is read from the key state, which needs the focused window made here.
  ASSERT_TRUE(IsWindow(MakeFocusWindow()));
  Headless().KeyDown(VK_CONTROL);
  ASSERT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_TRUE(menu->IsShortCut(key));
  // The parent File1 is clicked before the matched Save1.
  EXPECT_EQ(log, (std::vector<std::string>{"File1", "Save1"}));
  // Released so the Alt case below is Alt+X and not Ctrl+Alt+X.
  Headless().KeyUp(VK_CONTROL);

  // Alt comes from the key data.
  log.clear();
  TMessage alt = KeyMessage('X', true);
  TWMKey altKey(alt);
  // No key is pressed through Headless here: bit 29 of the key data alone supplies Alt.
  EXPECT_TRUE(menu->IsShortCut(altKey));
  EXPECT_EQ(log, (std::vector<std::string>{"File1", "Exit1"}));

  // A disabled item is found (the key is used) but not clicked.
  log.clear();
  exit->SetEnabled(false);
  EXPECT_TRUE(menu->IsShortCut(altKey));
  // IsShortCut still returns true, and only the parent File1 is clicked.
  EXPECT_EQ(log, (std::vector<std::string>{"File1"}));
  // A disabled parent stops the click too.
  log.clear();
  exit->SetEnabled(true);
  file->SetEnabled(false);
  EXPECT_TRUE(menu->IsShortCut(altKey));
  // With file disabled, nothing is clicked, though the key is still reported as used.
  EXPECT_TRUE(log.empty());
}

// The parent's click handler moves F2 from oldItem to newItem. Only "new" is logged, so the match
// follows the item that has the shortcut after the parent is clicked.
TEST_F(MenusWin, IsShortCutFollowsAShortcutMovedByTheParentsClick) {
  auto* menu = new TPopupMenu(Form.get());
  auto* edit = NewItem(Form.get(), u"Edit", u"Edit1");
  auto* oldItem = NewItem(Form.get(), u"Old", u"Old1");
  auto* newItem = NewItem(Form.get(), u"New", u"New1");
  menu->Items()->Add(edit);
  edit->Add({oldItem, newItem});
  oldItem->SetShortCut(VK_F2);
  std::vector<std::string> log;
  edit->SetOnClick([&](TObject*) {
    // The parent's handler refreshes its sub-items.
    oldItem->SetShortCut(0);
    newItem->SetShortCut(VK_F2);
  });
  oldItem->SetOnClick([&](TObject*) { log.push_back("old"); });
  newItem->SetOnClick([&](TObject*) { log.push_back("new"); });
  TMessage m = KeyMessage(VK_F2);
  TWMKey key(m);
  EXPECT_TRUE(menu->IsShortCut(key));
  EXPECT_EQ(log, (std::vector<std::string>{"new"}));
}

// The shortcut and the disabled state come from the action, so the item starts disabled.
// IsShortCut runs the action's OnUpdate first, which enables it. The item is then enabled and
// executed once.
TEST_F(MenusWin, IsShortCutUpdatesTheItemsActionFirst) {
  auto* menu = new TMainMenu(Form.get());
  auto* list = new TActionList(Form.get());
  auto* act = new TAction(Form.get());
  act->SetActionList(list);
  act->SetShortCut(VK_F9);
  act->SetEnabled(false);
  int runs = 0;
  act->SetOnExecute([&](TObject*) { ++runs; });
  act->SetOnUpdate([&](TObject* S) { static_cast<TAction*>(S)->SetEnabled(true); });
  auto* item = NewItem(Form.get(), u"");
  menu->Items()->Add(item);
  item->SetAction(act);
  EXPECT_FALSE(item->Enabled());
  TMessage m = KeyMessage(VK_F9);
  TWMKey key(m);
  EXPECT_TRUE(menu->IsShortCut(key));
  EXPECT_TRUE(item->Enabled());
  EXPECT_EQ(runs, 1);
}

// A popup menu registers in PopupList. A WM_COMMAND carrying an item's command id, sent to the
// list's window, clicks that item.
TEST_F(MenusWin, WmCommandToThePopupListWindowClicksTheItem) {
  auto* popup = new TPopupMenu(Form.get());
  auto* a = NewItem(Form.get(), u"a");
  auto* b = NewItem(Form.get(), u"b");
  popup->Items()->Add({a, b});
  ASSERT_GE(PopupList->IndexOf(popup), 0);
  std::vector<std::string> log;
  a->SetOnClick([&](TObject*) { log.push_back("a"); });
  b->SetOnClick([&](TObject*) { log.push_back("b"); });
  HWND wnd = PopupList->Window();
  ASSERT_TRUE(IsWindow(wnd));
  // Window returns the same handle on repeated calls.
  EXPECT_EQ(PopupList->Window(), wnd);
  // SendMessage delivers at once, so b is logged before the call returns.
  SendMessage(wnd, WM_COMMAND, WPARAM(b->Command()), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  // A posted command waits in the queue until ProcessPending delivers it.
  PostMessage(wnd, WM_COMMAND, WPARAM(a->Command()), 0);
  EXPECT_EQ(log.size(), 1u);  // not before the queue is pumped
  Headless().ProcessPending();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  // An unknown command is harmless.
  SendMessage(wnd, WM_COMMAND, 0xFFF0, 0);
  EXPECT_EQ(log.size(), 2u);
  // A destroyed menu leaves the list.
  delete popup;
  EXPECT_EQ(PopupList->IndexOf(popup), -1);
}

// After a reset, the old handle is no longer a window. Window makes a new one with a different
// handle, and that window still routes commands to items.
TEST_F(MenusWin, TheWindowIsMadeAgainAfterAReset) {
  HWND first = PopupList->Window();
  ASSERT_TRUE(IsWindow(first));
  ResetWindowSystem();
  EXPECT_FALSE(IsWindow(first));
  HWND second = PopupList->Window();
  EXPECT_TRUE(IsWindow(second));
  EXPECT_NE(first, second);
  auto* popup = new TPopupMenu(Form.get());
  auto* a = NewItem(Form.get(), u"a");
  popup->Items()->Add(a);
  int clicks = 0;
  a->SetOnClick([&](TObject*) { ++clicks; });
  SendMessage(second, WM_COMMAND, WPARAM(a->Command()), 0);
  EXPECT_EQ(clicks, 1);
}

// A replacement list in the way the skin's title-bar menu uses one.
class TRecordingPopupList : public TPopupList {
 public:
  // When set, receives the id of each message from WM_USER upward. When null, nothing is recorded.
  std::vector<UINT>* Seen = nullptr;

 protected:
  // Records the message first, then hands it to the base class so commands still reach the items.
  void WndProc(TMessage& Message) override {
    if (Seen && Message.Msg >= WM_USER) Seen->push_back(Message.Msg);
    TPopupList::WndProc(Message);
  }
};

TEST_F(MenusWin, ReplacingThePopupListKeepsMenusCreatedMeanwhile) {
  auto* before = new TPopupMenu(Form.get());
  auto* itemBefore = NewItem(Form.get(), u"before");
  before->Items()->Add(itemBefore);

  // Hook: the replacement adopts every menu and takes the list's place.
  TPopupList* saved = PopupList;
  auto* ex = new TRecordingPopupList;
  std::vector<UINT> seen;
  ex->Seen = &seen;
  // Copies every menu the saved list knows, so menus made before the swap stay reachable through
  // ex.
  for (int i = 0; i < saved->Count(); ++i) ex->Add(saved->Items(i));
  // From here on, new popup menus register with ex and not with saved.
  PopupList = ex;

  auto* during = new TPopupMenu(Form.get());
  auto* itemDuring = NewItem(Form.get(), u"during");
  during->Items()->Add(itemDuring);
  EXPECT_GE(ex->IndexOf(during), 0);
  EXPECT_EQ(saved->IndexOf(during), -1);
  EXPECT_GE(ex->IndexOf(before), 0);

  std::vector<std::string> log;
  itemBefore->SetOnClick([&](TObject*) { log.push_back("before"); });
  itemDuring->SetOnClick([&](TObject*) { log.push_back("during"); });
  // WM_USER + 5 is recorded. The WM_COMMANDs below are under WM_USER, so they would not be.
  SendMessage(ex->Window(), WM_USER + 5, 0, 0);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 5}));
  SendMessage(ex->Window(), WM_COMMAND, WPARAM(itemBefore->Command()), 0);
  SendMessage(ex->Window(), WM_COMMAND, WPARAM(itemDuring->Command()), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "during"}));

  // Unhook: the saved list comes back and the replacement is freed.
  PopupList = saved;
  HWND exWnd = ex->Window();
  delete ex;
  // Deleting ex destroys its window.
  EXPECT_FALSE(IsWindow(exWnd));
  // during, made while ex was current, is in saved after ex is gone, so its commands still work
  // through saved.
  EXPECT_GE(saved->IndexOf(during), 0);
  EXPECT_GE(saved->IndexOf(before), 0);
  log.clear();
  SendMessage(saved->Window(), WM_COMMAND, WPARAM(itemDuring->Command()), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"during"}));

  // A menu destroyed while two lists know it leaves both.
  auto* ex2 = new TPopupList;
  ex2->Add(during);
  delete during;
  EXPECT_EQ(ex2->IndexOf(during), -1);
  EXPECT_EQ(saved->IndexOf(during), -1);
  delete ex2;
}

// ex is deleted while it is still the global list. PopupList then points at a different list that
// still holds p.
TEST_F(MenusWin, DestroyingTheCurrentReplacementFallsBackToADefaultList) {
  TPopupList* saved = PopupList;
  auto* ex = new TPopupList;
  PopupList = ex;
  auto* p = new TPopupMenu(Form.get());
  delete ex;  // never put back
  ASSERT_NE(PopupList, nullptr);
  EXPECT_NE(PopupList, ex);
  EXPECT_GE(PopupList->IndexOf(p), 0);
  // p was created while ex was current, so it is added to saved by hand after saved is put back.
  PopupList = saved;
  PopupList->Add(p);
}

// Without a hook, Popup runs OnPopup, updates the item's action, then runs OnClose, and records
// the point.
TEST_F(MenusWin, PopupRunsTheHookBetweenPopupAndClose) {
  auto* popup = new TPopupMenu(Form.get());
  auto* list = new TActionList(Form.get());
  auto* act = new TAction(Form.get());
  act->SetActionList(list);
  auto* item = NewItem(Form.get(), u"");
  popup->Items()->Add(item);
  item->SetAction(act);
  std::vector<std::string> log;
  popup->OnPopup = [&](TObject* S) {
    EXPECT_EQ(S, popup);
    log.push_back("popup");
  };
  popup->OnClose = [&](TObject*) { log.push_back("close"); };
  act->SetOnUpdate([&](TObject*) { log.push_back("update"); });

  // Without a menu manager nothing is shown, the events still come.
  popup->Popup(10, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "update", "close"}));
  EXPECT_EQ(popup->PopupPoint(), TPoint(10, 20));

  log.clear();
  // PopupMenuHook stands in for showing the menu. It receives the menu and the requested
  // coordinates.
  PopupMenuHook = [&](TPopupMenu* M, int X, int Y) {
    EXPECT_EQ(M, popup);
    log.push_back("hook " + std::to_string(X) + "," + std::to_string(Y));
    // The menu loop ends with a command to the list's window.
    SendMessage(PopupList->Window(), WM_COMMAND, WPARAM(M->Items()->Items(0)->Command()), 0);
  };
  act->SetOnExecute([&](TObject*) { log.push_back("execute"); });
  popup->Popup(300, 400);
  // Cleared so later tests do not run through this hook.
  PopupMenuHook = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "update", "hook 300,400", "update", "execute", "close"}))
      << "an action updates itself before it executes";
  EXPECT_EQ(popup->PopupPoint(), TPoint(300, 400));
}

// The popup has no owner, so it is deleted by hand. Destroying its PopupComponent clears the
// reference, and the remaining checks cover its default properties.
TEST_F(MenusWin, PopupComponentIsForgottenWhenDestroyed) {
  auto* popup = new TPopupMenu(nullptr);
  auto* target = new TComponent(Form.get());
  popup->SetPopupComponent(target);
  EXPECT_EQ(popup->PopupComponent(), target);
  delete target;
  EXPECT_EQ(popup->PopupComponent(), nullptr);
  EXPECT_TRUE(popup->AutoPopup());
  EXPECT_EQ(popup->Alignment(), paLeft);
  EXPECT_EQ(popup->TrackButton(), tbRightButton);
  delete popup;
}

}  // namespace
}  // namespace yx
