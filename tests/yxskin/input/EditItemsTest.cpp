// Items inside the skin edit: their geometry, the space they reserve for
// the text (recomputed at every paint), drawing in their states, hovering
// with cursor and hint, clicks, the built-in check box, and the collection's
// own operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/input/uYxItemsInEdit.h"
#include "yxskin/input/uYxSkinEdit.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

// Test pictures: squares of one colour.
struct TPic {
  const char16_t* Id;
  int Size;
  TColor32 Color;
};
const TPic kPics[] = {
    {u"TestItem16", 16, 0xFFD02020}, {u"TestItem16Hot", 16, 0xFF20D020}, {u"TestItem16Press", 16, 0xFF2020D0},
    {u"TestItem10", 10, 0xFFD0D020}, {u"TestItem24", 24, 0xFF20D0D0},
};

class EditItems : public test::SkinControlTest {
 protected:
  void SetUp() override {
    test::SkinControlTest::SetUp();
    for (const TPic& p : kPics) {
      TBitmap32 b(p.Size, p.Size);
      b.Clear(p.Color);
      TYxSkinResManagerObj()->AddRes(&b, p.Id, u"");
    }
  }
  void TearDown() override {
    for (const TPic& p : kPics) TYxSkinResManagerObj()->Delete(p.Id);
    test::SkinControlTest::TearDown();
  }
  // A shown, unfocused edit of W x 26 at (20, 20) of a form.
  TYxSkinEdit* Shown(int W = 120) {
    F = MakeForm(400, 200);
    E = Add<TYxSkinEdit>(F, TRect(20, 20, 20 + W, 46));
    F->Show();
    Headless().ProcessPending();
    return E;
  }
  TYxEditItem* Item(TItemKind Kind, int X, int Y, TYxAlign Align = agLeft, const char16_t* Image = u"TestItem16") {
    TYxEditItem* it = E->EdItems()->Add();
    it->SetKind(Kind);
    it->SetImage(Image);
    it->Pos()->SetX(X);
    it->Pos()->SetY(Y);
    it->Pos()->SetAlign(Align);
    return it;
  }
  TPoint Screen(int X, int Y) { return E->ClientToScreen(TPoint(X, Y)); }
  void Move(int X, int Y) {
    const TPoint p = Screen(X, Y);
    Headless().MouseMove(p.X, p.Y);
  }
  void Click(int X, int Y) {
    Headless().AdvanceTime(1000);  // never the second half of a double click
    const TPoint p = Screen(X, Y);
    Headless().Click(p.X, p.Y);
  }
  TColor32 Pixel(int X, int Y) {
    E->Flush();
    return E->Buffer()->Pixel(X, Y);
  }

  TForm* F = nullptr;
  TYxSkinEdit* E = nullptr;
};

// ---------------------------------------------------------------- geometry and space

TEST_F(EditItems, RectsOfTheKinds) {
  Shown(120);
  TYxEditItem* right = Item(ikButton, 20, 5, agRight);
  EXPECT_EQ(right->Rect(), TRect(100, 5, 116, 21));
  TYxEditItem* left = Item(ikImage, 4, 3);
  EXPECT_EQ(left->Rect(), TRect(4, 3, 20, 19));
  TYxEditItem* missing = Item(ikButton, 7, 2, agLeft, u"NoSuchPicture");
  EXPECT_EQ(missing->Rect(), TRect(7, 2, 0, 0)) << "an empty rectangle at its place";
  TYxEditItem* text = Item(ikText, 30, 4);
  text->Font()->SetName(u"Tahoma");
  text->Font()->SetHeight(-12);
  text->SetText(u"kg");
  TBitmap32 probe(1, 1);
  probe.Font() = text->Font()->FontData();
  EXPECT_EQ(text->Rect(), TRect(30, 4, 30 + probe.TextWidth(u"kg"), 4 + probe.TextHeight(u"kg")));
  // Without an edit: its own place, the right edge at 0.
  TYxEditItems loose(nullptr);
  TYxEditItem* l = loose.Add();
  l->SetImage(u"TestItem10");
  l->Pos()->SetX(3);
  l->Pos()->SetAlign(agRight);
  EXPECT_EQ(l->Rect(), TRect(-3, 0, 7, 10));
  EXPECT_EQ(l->Edit(), nullptr);
}

TEST_F(EditItems, ReservedSpaceFollowsTheVisibleItems) {
  Shown(120);
  TYxEditItem* right = Item(ikButton, 20, 5, agRight);
  TYxEditItem* left = Item(ikButton, 4, 5);
  E->Flush();
  EXPECT_EQ(E->RightOffset(), 20);
  EXPECT_EQ(E->LeftOffset(), 20);
  EXPECT_EQ(E->TextLeft(), 20 + 4);
  EXPECT_EQ(E->TextRight(), 120 - 20 - 4);
  // Hidden: its space is given back at the next paint.
  left->SetVisible(false);
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 0);
  left->SetVisible(true);
  // Moved nearer the edge, or given a smaller picture: the space shrinks.
  left->Pos()->SetX(0);
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 16);
  left->SetImage(u"TestItem10");
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 10);
  right->Pos()->SetX(12);
  right->SetImage(u"TestItem10");
  E->Flush();
  EXPECT_EQ(E->RightOffset(), 12);
  // The farthest edge of several items counts; non-reserving ones do not.
  TYxEditItem* wide = Item(ikImage, 8, 1, agLeft, u"TestItem24");
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 32);
  wide->SetMakeSpace(false);
  wide->SetVisible(false);
  wide->SetVisible(true);
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 10);
  // A right item without a picture keeps its distance.
  right->SetImage(u"");
  E->Flush();
  EXPECT_EQ(E->RightOffset(), 12);
  E->EdItems()->Clear();
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 0);
  EXPECT_EQ(E->RightOffset(), 0);
}

TEST_F(EditItems, TheTextStartsAfterALeftItemAndStaysOffARightOne) {
  Shown(120);
  Item(ikImage, 2, 5);
  TYxEditItem* right = Item(ikButton, 22, 5, agRight);
  E->SetText(u"WWWWWWWWWWWWWWWWWWWW");
  E->SetFocus();
  E->SetCursorPos(20);
  E->Flush();
  EXPECT_LT(E->CursorXPos(), 120 - 22 - 4);
  EXPECT_GT(E->FirstDisplayChar(), 1);
  // No text ink over the right item: its picture is intact.
  for (int y = 6; y < 20; ++y) EXPECT_EQ(Pixel(100, y), 0xFFD02020u) << y;
  // Removing the item gives the text its room back.
  right->SetVisible(false);
  E->Flush();
  EXPECT_EQ(E->TextRight(), 116);
  E->SetCursorPos(0);
  E->Flush();
  EXPECT_EQ(E->CursorXPos(), 18 + 4);
}

// ---------------------------------------------------------------- drawing states

TEST_F(EditItems, ButtonPicturesForNormalHotAndPressed) {
  Shown(160);
  TYxEditItem* b = Item(ikButton, 30, 5, agRight);
  b->SetImageHot(u"TestItem16Hot");
  b->SetImagePress(u"TestItem16Press");
  const int x = 160 - 30 + 4, y = 9;
  EXPECT_EQ(Pixel(x, y), 0xFFD02020u);
  Move(x, y);
  EXPECT_EQ(E->EdItems()->HotIndex(), 0);
  EXPECT_EQ(Pixel(x, y), 0xFF20D020u);
  const TPoint p = Screen(x, y);
  Headless().MouseDown(TPointerButton::Left, p.X, p.Y);
  EXPECT_EQ(Pixel(x, y), 0xFF2020D0u);
  Headless().MouseUp(TPointerButton::Left, p.X, p.Y);
  EXPECT_EQ(Pixel(x, y), 0xFF20D020u);
  Move(10, 10);
  EXPECT_EQ(E->EdItems()->HotIndex(), -1);
  EXPECT_EQ(Pixel(x, y), 0xFFD02020u);
  // Without hot and pressed pictures the plain one shows.
  b->SetImageHot(u"");
  b->SetImagePress(u"Missing");
  Move(x, y);
  Headless().MouseDown(TPointerButton::Left, p.X, p.Y);
  EXPECT_EQ(Pixel(x, y), 0xFFD02020u);
  Headless().MouseUp(TPointerButton::Left, p.X, p.Y);
}

TEST_F(EditItems, TextItemsDrawTheirCaption) {
  Shown(160);
  TYxEditItem* t = Item(ikText, 40, 6, agRight);
  t->Font()->SetName(u"Tahoma");
  t->Font()->SetColor(TColor(0xC00000));
  t->SetText(u"kg");
  auto ink = [&] {
    E->Flush();
    int n = 0;
    for (int y = 0; y < 26; ++y)
      for (int x = 120; x < 150; ++x) n += test::Near(E->Buffer()->Pixel(x, y), 0xFF0000C0, 60) ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(), 5);
  E->SetEnabled(false);
  EXPECT_EQ(ink(), 0) << "grey while the edit is disabled";
  E->SetEnabled(true);
  t->SetVisible(false);
  EXPECT_EQ(ink(), 0);
}

// ---------------------------------------------------------------- hover and hint

TEST_F(EditItems, HoverSetsTheCursorAndShowsTheHint) {
  Shown(160);
  TYxEditItem* b = Item(ikButton, 30, 5, agRight);
  b->SetCurosor(crHandPoint);
  b->SetHint(u"Search now");
  EXPECT_EQ(E->Cursor(), crIBeam);
  Move(135, 10);
  EXPECT_EQ(E->EdItems()->HotIndex(), 0);
  EXPECT_EQ(E->Cursor(), crHandPoint);
  ASSERT_NE(E->HintWindow(), nullptr);
  EXPECT_TRUE(E->HintWindow()->IsHintShown());
  EXPECT_EQ(E->HintWindow()->Caption(), u"Search now");
  const TPoint m = Screen(135, 10);
  EXPECT_EQ(E->HintWindow()->Left(), m.X + 16);
  EXPECT_EQ(E->HintWindow()->Top(), m.Y + 16);
  TCanvas* c = E->HintWindow()->Canvas();
  EXPECT_EQ(E->HintWindow()->Width(), c->TextWidth(u"Search now") + 8);
  EXPECT_EQ(E->HintWindow()->Height(), c->TextHeight(u"Search now") + 2);
  // Moving within the item changes nothing; off it, back to the I-beam.
  Move(138, 12);
  EXPECT_EQ(E->HintWindow()->Left(), m.X + 16);
  Move(40, 10);
  EXPECT_EQ(E->EdItems()->HotIndex(), -1);
  EXPECT_EQ(E->Cursor(), crIBeam);
  EXPECT_FALSE(E->HintWindow()->IsHintShown());
  // Leaving the edit from the item clears it as well.
  Move(135, 10);
  EXPECT_TRUE(E->HintWindow()->IsHintShown());
  Move(135, 100);
  EXPECT_EQ(E->EdItems()->HotIndex(), -1);
  EXPECT_FALSE(E->HintWindow()->IsHintShown());
  // The default cursor when the caret is hidden.
  E->SetCursorVisible(false);
  Move(135, 10);
  Move(40, 10);
  EXPECT_EQ(E->Cursor(), crDefault);
}

TEST_F(EditItems, OnlyVisibleEnabledButtonsAndTextsTakePart) {
  Shown(160);
  TYxEditItem* image = Item(ikImage, 4, 5);
  TYxEditItem* disabled = Item(ikButton, 30, 5);
  disabled->SetEnabled(false);
  TYxEditItem* hidden = Item(ikButton, 60, 5);
  hidden->SetVisible(false);
  std::vector<std::string> clicks;
  for (TYxEditItem* it : {image, disabled, hidden})
    it->OnClick = [&, it](TObject* S) {
      EXPECT_EQ(S, it);
      clicks.push_back("x");
    };
  for (int x : {10, 36, 66}) {
    Move(x, 10);
    EXPECT_EQ(E->EdItems()->HotIndex(), -1) << x;
    Click(x, 10);
  }
  EXPECT_TRUE(clicks.empty());
  // The disabled one is still drawn.
  EXPECT_EQ(Pixel(36, 10), 0xFFD02020u);
}

// ---------------------------------------------------------------- clicks

TEST_F(EditItems, AClickRunsTheFirstItemUnderThePointer) {
  Shown(160);
  TYxEditItem* a = Item(ikButton, 100, 5);
  TYxEditItem* b = Item(ikButton, 108, 5);
  TYxEditItem* t = Item(ikText, 10, 4, agLeft);
  t->SetText(u"unit");
  std::vector<int> fired;
  a->OnClick = [&](TObject*) { fired.push_back(0); };
  b->OnClick = [&](TObject*) { fired.push_back(1); };
  t->OnClick = [&](TObject*) { fired.push_back(2); };
  Click(110, 10);  // both cover it: the lower index only
  Click(120, 10);  // only b
  Click(12, 8);    // the text item
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
  // The click also focuses the edit and places the caret as usual.
  EXPECT_TRUE(E->Focused());
  int downs = 0;
  E->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  Click(110, 10);
  EXPECT_EQ(downs, 1);
  // Click() runs OnClick directly, and nothing without it.
  a->Click();
  EXPECT_EQ(fired.back(), 0);
  a->OnClick = nullptr;
  a->Click();
}

// ---------------------------------------------------------------- check box

TEST_F(EditItems, TheCheckBox) {
  Shown(160);
  E->SetText(u"abc");
  E->SetShowCheckBox(true);
  TYxEditItem* c = E->CheckItem();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(E->EdItems()->Count(), 1);
  EXPECT_EQ(c->Kind(), ikButton);
  EXPECT_EQ(c->Pos()->GetX(), 5);
  EXPECT_EQ(c->Pos()->GetY(), 6);
  EXPECT_TRUE(c->MakeSpace());
  EXPECT_EQ(c->Image(), u"YxSkinUncheckedCheckbox_18");
  EXPECT_EQ(c->ImageHot(), u"YxSkinUncheckedCheckbox_18_h");
  E->Flush();
  EXPECT_EQ(c->Rect(), TRect(5, 6, 20, 21)) << "the default skin's 15 x 15 picture";
  EXPECT_EQ(E->LeftOffset(), 20);
  // A click toggles it (the edit's OnChange does not fire) and places the caret.
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  E->SetCursorPos(3);
  Click(10, 12);
  EXPECT_TRUE(E->Checked());
  EXPECT_EQ(c->Image(), u"YxSkinCheckedCheckbox_18");
  EXPECT_EQ(c->ImageHot(), u"YxSkinCheckedCheckbox_18_h");
  EXPECT_EQ(E->CursorPos(), 0);
  EXPECT_EQ(changes, 0);
  // Its own OnClick fires as well.
  int own = 0;
  c->OnClick = [&](TObject*) { ++own; };
  Click(10, 12);
  EXPECT_FALSE(E->Checked());
  EXPECT_EQ(own, 1);
  // Hidden and shown again: the same item.
  E->SetShowCheckBox(false);
  EXPECT_FALSE(c->Visible());
  Click(10, 12);
  EXPECT_FALSE(E->Checked());
  E->Flush();
  EXPECT_EQ(E->LeftOffset(), 0);
  E->SetShowCheckBox(true);
  EXPECT_EQ(E->CheckItem(), c);
  EXPECT_EQ(E->EdItems()->Count(), 1);
  E->SetChecked(true);
  EXPECT_EQ(c->Image(), u"YxSkinCheckedCheckbox_18");
  // Deleting the item forgets it.
  E->EdItems()->Clear();
  EXPECT_EQ(E->CheckItem(), nullptr);
  Click(10, 12);
  EXPECT_TRUE(E->Checked());
}

// ---------------------------------------------------------------- the collection

TEST_F(EditItems, NotificationsOfVisualChanges) {
  Shown(160);
  TYxEditItem* it = Item(ikButton, 4, 4);
  int changed = 0;
  it->OnChanged = [&](TObject* S) {
    EXPECT_EQ(S, it);
    ++changed;
  };
  it->SetImage(u"TestItem10");
  it->SetImage(u"TestItem10");
  it->SetImageHot(u"TestItem16Hot");
  it->SetImagePress(u"TestItem16Press");
  it->SetVisible(false);
  it->Pos()->SetX(9);
  EXPECT_EQ(changed, 5);
  it->SetText(u"caption");
  EXPECT_EQ(changed, 5) << "a button's text is not shown";
  it->SetKind(ikText);
  it->SetText(u"other");
  EXPECT_EQ(changed, 7);
  it->SetEnabled(false);
  it->SetHint(u"h");
  it->SetMakeSpace(false);
  it->SetCurosor(crHandPoint);
  it->SetTag(3);
  EXPECT_EQ(changed, 7) << "these only store";
  // A change repaints the edit.
  E->Flush();
  it->SetVisible(true);
  EXPECT_FALSE(E->BufferValid());
}

TEST_F(EditItems, AddInsertAndAssign) {
  Shown(160);
  TYxEditItems* items = E->EdItems();
  TYxEditItem* a = items->Add();
  TYxEditItem* b = items->Insert(0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  TYxEditItem* c = items->AddItem(nullptr, -1);
  EXPECT_EQ(c->Index(), 2);
  EXPECT_EQ(c->Edit(), E);
  // An item from elsewhere moves in at the index asked for.
  TYxEditItems other(nullptr);
  TYxEditItem* d = other.Add();
  EXPECT_EQ(items->AddItem(d, 1), d);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(d->Index(), 1);
  EXPECT_EQ(items->Count(), 4);
  EXPECT_EQ(other.AddItem(nullptr, 0), nullptr) << "no item and no edit";

  a->SetKind(ikText);
  a->SetImage(u"TestItem10");
  a->SetImageHot(u"h");
  a->SetImagePress(u"p");
  a->SetText(u"t");
  a->Font()->SetHeight(-17);
  a->Pos()->SetX(7);
  a->Pos()->SetAlign(agRight);
  a->SetVisible(false);
  a->SetMakeSpace(false);
  a->SetCurosor(crHandPoint);
  a->SetTag(42);
  a->SetEnabled(false);
  a->SetHint(u"hint");
  a->OnClick = [](TObject*) {};
  TYxEditItem* copy = items->Add();
  copy->Assign(a);
  EXPECT_EQ(copy->Kind(), ikText);
  EXPECT_EQ(copy->Image(), u"TestItem10");
  EXPECT_EQ(copy->ImageHot(), u"h");
  EXPECT_EQ(copy->ImagePress(), u"p");
  EXPECT_EQ(copy->Text(), u"t");
  EXPECT_EQ(copy->Font()->Height(), -17);
  EXPECT_EQ(copy->Pos()->GetX(), 7);
  EXPECT_EQ(copy->Pos()->GetAlign(), agRight);
  EXPECT_FALSE(copy->Visible());
  EXPECT_FALSE(copy->MakeSpace());
  EXPECT_EQ(copy->Curosor(), crHandPoint);
  EXPECT_EQ(copy->Tag(), 42);
  EXPECT_TRUE(copy->Enabled()) << "not copied";
  EXPECT_EQ(copy->Hint(), u"") << "not copied";
  EXPECT_FALSE(copy->OnClick) << "not copied";
  // Items[i] := x assigns into the existing item.
  items->SetItems(0, copy);
  EXPECT_EQ(items->Items(0), b);
  EXPECT_EQ(b->Text(), u"t");
  // The whole collection through the edit's setter.
  TYxEditItems fresh(nullptr);
  fresh.Add()->SetText(u"only");
  E->SetEdItems(&fresh);
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Items(0)->Text(), u"only");
}

TEST_F(EditItems, HotIndexIsDroppedWhenItemsGo) {
  Shown(160);
  Item(ikButton, 4, 5);
  Move(8, 10);
  EXPECT_EQ(E->EdItems()->HotIndex(), 0);
  E->EdItems()->Delete(0);
  EXPECT_EQ(E->EdItems()->HotIndex(), -1);
  Move(9, 10);
  E->Flush();
}

}  // namespace
}  // namespace yx
