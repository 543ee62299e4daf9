/*
 * Tests for the runtime library's pointer list TList, string list TStringList and the abstract
 * TStrings base, checked through their public results and error messages. Items copies any
 * TStrings into a vector so whole lists compare and print in one expectation, and ListErrorOf
 * turns an EListError into its message so index and sorted-list errors can be matched exactly.
 * TPlainStrings implements only the storage primitives and counts update-state transitions,
 * showing that the generic operations of TStrings work on those primitives alone. TRefusingStrings
 * adds a refused insert and a throwing update end, and each entry of kBatches is run against both
 * failures to check that its update state is ended exactly once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/ThrownMessage.h"

using namespace yx;

namespace {

// Reads each line back through Strings(i), so it works for any TStrings descendant, including the
// ones without object storage below.
std::vector<String> Items(const TStrings& L) {
  std::vector<String> r;
  for (int i = 0; i < L.Count(); ++i) r.push_back(L.Strings(i));
  return r;
}

// Returns a raw heap list; every caller takes ownership at once by wrapping it in a unique_ptr.
TStringList* Make(std::initializer_list<String> items) {
  auto* l = new TStringList;
  for (auto& s : items) l->Add(s);
  return l;
}

// Makes distinct pointer values from small integers for identity checks only; they are never
// dereferenced, and P(0) is nullptr, which matters wherever a list treats nil specially.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

// Only EListError is caught, so any other exception escapes and fails the test; the sentinel
// returned when nothing is thrown can never equal a real list message.
template <class F>
String ListErrorOf(F f) {
  try {
    f();
  } catch (const EListError& e) {
    return e.Message();
  }
  return u"<no EListError>";
}

}  // namespace

// ---------------------------------------------------------------- TList

TEST(TList, AddInsertDeleteMove) {
  TList l;
  // Add answers the index the item landed at, which is the old Count.
  EXPECT_EQ(l.Add(P(1)), 0);
  EXPECT_EQ(l.Add(P(2)), 1);
  l.Insert(0, P(0));
  l.Insert(3, P(3));  // Count is a valid insert position
  ASSERT_EQ(l.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l[i], P(i));
  l.Move(0, 3);  // 1 2 3 0
  EXPECT_EQ(l.Items(0), P(1));
  EXPECT_EQ(l.Items(3), P(0));
  l.Move(3, 1);  // 1 0 2 3
  EXPECT_EQ(l.Items(1), P(0));
  EXPECT_EQ(l.Items(2), P(2));
  l.Exchange(0, 3);  // 3 0 2 1
  EXPECT_EQ(l.First(), P(3));
  EXPECT_EQ(l.Last(), P(1));
  EXPECT_EQ(l.IndexOf(P(2)), 2);
  EXPECT_EQ(l.IndexOf(P(9)), -1);
  // After the Exchange the list is 3 0 2 1, and P(0) is the null entry at index 1, so Remove
  // reports 1 the first time and -1 once it is gone.
  EXPECT_EQ(l.Remove(P(0)), 1);
  EXPECT_EQ(l.Remove(P(0)), -1);
  // Extract answers the item itself, or nullptr when it is absent, which is why a second Extract
  // of the same value gives nullptr.
  EXPECT_EQ(l.Extract(P(2)), P(2));
  EXPECT_EQ(l.Extract(P(2)), nullptr);
  l.Delete(0);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Items(0), P(1));
  // Growing the count pads with nil entries; Pack then removes every nil, leaving only P(1).
  l.SetCount(3);
  EXPECT_EQ(l.Items(2), nullptr);
  l.Pack();
  EXPECT_EQ(l.Count(), 1);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

// Each message names the offending index; Insert accepts Count (2) but not 3, and Move and
// Exchange report whichever index is out of range.
TEST(TList, IndexErrors) {
  TList l;
  l.Add(P(1));
  l.Add(P(2));
  EXPECT_EQ(ListErrorOf([&] { l.Items(2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l.Items(-1); }), u"List index out of bounds (-1)");
  EXPECT_EQ(ListErrorOf([&] { l.Delete(5); }), u"List index out of bounds (5)");
  EXPECT_EQ(ListErrorOf([&] { l.Insert(3, nullptr); }), u"List index out of bounds (3)");
  EXPECT_EQ(ListErrorOf([&] { l.Exchange(0, 2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l.Move(0, 2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l.SetItems(9, nullptr); }), u"List index out of bounds (9)");
  EXPECT_EQ(ListErrorOf([&] { l.SetCount(-1); }), u"List count out of bounds (-1)");
  EXPECT_EQ(l.Count(), 2) << "failed calls change nothing";
}

TEST(TList, SortIsStable) {
  struct Rec { int Key, Order; };
  Rec recs[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}, {3, 5}};
  TList l;
  for (auto& r : recs) l.Add(&r);
  // Subtracting small keys gives the negative, zero or positive result the sort expects without
  // overflow.
  l.Sort([](void* a, void* b) { return static_cast<Rec*>(a)->Key - static_cast<Rec*>(b)->Key; });
  // Keys 1 keep their insertion order (1, 4), then key 2 (3), then keys 3 in order (0, 2, 5); any
  // unstable sort could swap equal keys.
  const int expected[] = {1, 4, 3, 0, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<Rec*>(l[i])->Order, expected[i]);
}

// ---------------------------------------------------------------- TStringList

TEST(TStringList, BasicEditingAndObjects) {
  TStringList l;
  EXPECT_EQ(l.Add(u"one"), 0);
  EXPECT_EQ(l.AddObject(u"two", P(2)), 1);
  l.Insert(0, u"zero");
  // Inserting at index 3 equals Count here, so this appends with its object.
  l.InsertObject(3, u"three", P(3));
  EXPECT_EQ(Items(l), (std::vector<String>{u"zero", u"one", u"two", u"three"}));
  EXPECT_EQ(l.Objects(2), P(2));
  EXPECT_EQ(l.Objects(0), nullptr);
  l.SetStrings(1, u"ONE");
  l.SetObjects(1, P(1));
  EXPECT_EQ(l[1], u"ONE");
  EXPECT_EQ(l.IndexOf(u"one"), 1) << "case-insensitive by default";
  EXPECT_EQ(l.IndexOfObject(P(3)), 3);
  l.Exchange(0, 3);
  EXPECT_EQ(l[0], u"three");
  EXPECT_EQ(l.Objects(0), P(3)) << "objects travel with their strings";
  // Move removes "three" from 0 and reinserts it at 2 of the shortened list: ONE two three zero.
  l.Move(0, 2);
  EXPECT_EQ(Items(l), (std::vector<String>{u"ONE", u"two", u"three", u"zero"}));
  EXPECT_EQ(l.Objects(2), P(3));
  l.Delete(1);
  EXPECT_EQ(Items(l), (std::vector<String>{u"ONE", u"three", u"zero"}));
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(TStringList, IndexErrorsNameTheIndex) {
  std::unique_ptr<TStringList> l(Make({u"a", u"b"}));
  EXPECT_EQ(ListErrorOf([&] { l->Strings(2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l->Strings(-1); }), u"List index out of bounds (-1)");
  EXPECT_EQ(ListErrorOf([&] { l->Objects(7); }), u"List index out of bounds (7)");
  EXPECT_EQ(ListErrorOf([&] { l->SetStrings(2, u"x"); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l->Delete(2); }), u"List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { l->Insert(3, u"x"); }), u"List index out of bounds (3)");
  EXPECT_EQ(ListErrorOf([&] { l->Exchange(0, 5); }), u"List index out of bounds (5)");
  EXPECT_EQ(ListErrorOf([&] { l->Move(0, 2); }), u"List index out of bounds (2)");
  EXPECT_EQ(Items(*l), (std::vector<String>{u"a", u"b"}));
}

TEST(TStringList, SortedAddFindAndDuplicates) {
  struct Case { TDuplicates Dup; std::vector<String> Expected; String Error; };
  const Case cases[] = {
      {dupIgnore, {u"apple", u"Banana", u"cherry"}, u""},
      {dupAccept, {u"apple", u"BANANA", u"Banana", u"cherry"}, u""},
      {dupError, {u"apple", u"Banana", u"cherry"}, u"String list does not allow duplicates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Dup));
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.Dup);
    l.Add(u"cherry");
    l.Add(u"apple");
    // After sorting, cherry and apple sit as apple, cherry, so Banana is placed between them at
    // index 1.
    EXPECT_EQ(l.Add(u"Banana"), 1);
    // BANANA equals Banana case-insensitively: dupIgnore drops it, dupError throws, and dupAccept
    // inserts it at the first equal position, ahead of Banana.
    String err = ListErrorOf([&] { l.Add(u"BANANA"); });
    if (c.Error.empty()) EXPECT_EQ(err, u"<no EListError>");
    else EXPECT_EQ(err, c.Error);
    EXPECT_EQ(Items(l), c.Expected);
    int idx = -1;
    EXPECT_TRUE(l.Find(u"banana", idx));
    EXPECT_EQ(idx, 1) << "the first of equal strings";
    EXPECT_FALSE(l.Find(u"blueberry", idx));
    // Blueberry sorts after every banana entry, so its insertion point is 3 when both bananas are
    // stored and 2 otherwise.
    EXPECT_EQ(idx, c.Dup == dupAccept ? 3 : 2) << "where it would go";
    EXPECT_FALSE(l.Find(u"aardvark", idx));
    EXPECT_EQ(idx, 0);
    EXPECT_FALSE(l.Find(u"zucchini", idx));
    // A string beyond every entry reports Count as its insertion point.
    EXPECT_EQ(idx, l.Count());
    EXPECT_EQ(l.IndexOf(u"CHERRY"), l.Count() - 1);
    EXPECT_EQ(l.IndexOf(u"kiwi"), -1);
  }
  // With dupIgnore, Add answers the index of the string already there.
  TStringList l;
  // No duplicates mode is set here, so the test relies on the default behaving as dupIgnore.
  l.SetSorted(true);
  l.Add(u"b");
  l.Add(u"a");
  EXPECT_EQ(l.Add(u"B"), 1);
  EXPECT_EQ(l.Count(), 2);
}

TEST(TStringList, SortedListsRefusePositionalEdits) {
  std::unique_ptr<TStringList> l(Make({u"b", u"a"}));
  // Turning sorting on reorders the existing items at once.
  l->SetSorted(true);
  EXPECT_EQ(Items(*l), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(ListErrorOf([&] { l->Insert(0, u"c"); }), u"Operation not allowed on sorted list");
  EXPECT_EQ(ListErrorOf([&] { l->SetStrings(0, u"c"); }), u"Operation not allowed on sorted list");
  EXPECT_EQ(ListErrorOf([&] { l->Move(0, 1); }), u"Operation not allowed on sorted list");
  EXPECT_EQ(Items(*l), (std::vector<String>{u"a", u"b"})) << "nothing lost by the refused calls";
  // Switching sorting off keeps the current order and allows positional edits again.
  l->SetSorted(false);
  l->Insert(0, u"c");
  EXPECT_EQ(l->Strings(0), u"c");
}

TEST(TStringList, CaseSensitivityDecidesEqualityAndOrder) {
  std::unique_ptr<TStringList> l(Make({u"b", u"B", u"a", u"A", u"_x"}));
  // Before sorting, IndexOf searches in list order, so the case-insensitive "a" first matches the
  // lowercase entry at 2, not "A" at 3.
  EXPECT_EQ(l->IndexOf(u"a"), 2);
  l->SetCaseSensitive(true);
  EXPECT_EQ(l->IndexOf(u"a"), 2);
  EXPECT_EQ(l->IndexOf(u"A"), 3);
  l->SetDuplicates(dupAccept);
  l->SetSorted(true);
  // Case-insensitive order first, lower case before upper case.
  EXPECT_EQ(Items(*l), (std::vector<String>{u"_x", u"a", u"A", u"b", u"B"}));
  int idx;
  EXPECT_TRUE(l->Find(u"B", idx));
  // While case-sensitive, Find stops only at the exact "B", the last entry.
  EXPECT_EQ(idx, 4);
  EXPECT_FALSE(l->Find(u"c", idx));
  // Turning case sensitivity off re-sorts; equal strings stay together.
  l->SetCaseSensitive(false);
  EXPECT_EQ(l->Count(), 5);
  EXPECT_TRUE(l->Find(u"B", idx));
  // Case-insensitive again, "b" and "B" are equal and Find reports the first of them at 3;
  // dupAccept keeps all five entries.
  EXPECT_EQ(idx, 3);
}

TEST(TStringList, SortAndCustomSort) {
  std::unique_ptr<TStringList> l(Make({u"pear", u"Apple", u"fig", u"apple", u"Date"}));
  // The default sort is case-insensitive and stable, so Apple stays ahead of apple as in the
  // input.
  l->Sort();
  EXPECT_EQ(Items(*l), (std::vector<String>{u"Apple", u"apple", u"Date", u"fig", u"pear"})) << "stable for equal keys";
  // By length, then text; the comparison reads the list through indexes.
  l->CustomSort([](TStringList* L, int i, int j) {
    int d = int(L->Strings(i).size()) - int(L->Strings(j).size());
    return d ? d : CompareStr(L->Strings(i), L->Strings(j));
  });
  // Lengths 3, 4, 4, 5, 5; CompareStr then orders by case, so Date precedes pear and Apple
  // precedes apple.
  EXPECT_EQ(Items(*l), (std::vector<String>{u"fig", u"Date", u"pear", u"Apple", u"apple"}));
  // A larger list against std::sort.
  TStringList big;
  {
    std::vector<String> ref;
    for (int i = 0; i < 300; ++i) {
      // For example i = 1 gives 7919 % 1009 = 856, stored with object P(1); the strings are
      // decimal text and sort as text.
      String s = IntToStr((i * 7919) % 1009);
      big.AddObject(s, P(i));
      ref.push_back(s);
    }
    big.CustomSort([](TStringList* L, int i, int j) { return CompareStr(L->Strings(i), L->Strings(j)); });
    std::sort(ref.begin(), ref.end());
    EXPECT_EQ(Items(big), ref);
    for (int i = 0; i < big.Count(); ++i)
      ASSERT_EQ(IntToStr((reinterpret_cast<intptr_t>(big.Objects(i)) * 7919) % 1009), big[i]) << "object moved with string";
  }
}

TEST(TStringList, NamesAndValues) {
  std::unique_ptr<TStringList> l(Make({u"Width=10", u"height=20", u"noseparator", u"=empty name", u"Url=a=b"}));
  EXPECT_EQ(l->Names(0), u"Width");
  // Index 3 has a separator at position 0, so its name is empty, not missing.
  EXPECT_EQ(l->Names(2), u"");
  EXPECT_EQ(l->Names(3), u"");
  EXPECT_EQ(l->ValueFromIndex(0), u"10");
  EXPECT_EQ(l->ValueFromIndex(2), u"");
  EXPECT_EQ(l->ValueFromIndex(4), u"a=b") << "split at the first separator";
  EXPECT_EQ(l->Values(u"HEIGHT"), u"20") << "names compare case-insensitively";
  EXPECT_EQ(l->Values(u"url"), u"a=b");
  EXPECT_EQ(l->Values(u""), u"empty name");
  EXPECT_EQ(l->Values(u"missing"), u"");
  EXPECT_EQ(l->Values(u"noseparator"), u"") << "a line without separator has no name";
  EXPECT_EQ(l->IndexOfName(u"width"), 0);
  EXPECT_EQ(l->IndexOfName(u"noseparator"), -1);

  // The existing height line is rewritten in place at index 1.
  l->SetValues(u"height", u"25");
  EXPECT_EQ(l->Strings(1), u"height=25");
  // An unknown name with a non-empty value is appended at the end.
  l->SetValues(u"Depth", u"5");
  EXPECT_EQ(l->Strings(l->Count() - 1), u"Depth=5");
  l->SetValues(u"WIDTH", u"");
  EXPECT_EQ(l->IndexOfName(u"width"), -1) << "an empty value deletes the line";
  l->SetValues(u"absent", u"");
  // Width was deleted and Depth added, so the count stays 5; setting an absent name to empty adds
  // nothing.
  EXPECT_EQ(l->Count(), 5);
  // Index 0 is now the height line, so only its value part changes.
  l->SetValueFromIndex(0, u"30");
  EXPECT_EQ(l->Strings(0), u"height=30");

  l->SetNameValueSeparator(u':');
  l->Add(u"key:v");
  EXPECT_EQ(l->Values(u"KEY"), u"v");
  // With ':' as separator, "height=30" no longer has a name.
  EXPECT_EQ(l->Values(u"height"), u"");
}

TEST(TStringList, CommaTextQuotesWhatNeedsIt) {
  struct Case { std::vector<String> Items; String Text; };
  // Items containing blanks, commas, quotes or control characters are quoted with inner quotes
  // doubled; a lone empty item must be quoted or it would read back as no items.
  const Case cases[] = {
      {{u"a", u"b", u"c"}, u"a,b,c"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"a,b"}, u"\"a,b\""},
      {{u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {{u"tab\tx"}, u"\"tab\tx\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u""}, u"\"\""},
      {{}, u""},
      {{u"\u00E9t\u00E9", u"\U0001F600"}, u"\u00E9t\u00E9,\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    TStringList l;
    for (auto& s : c.Items) l.Add(s);
    EXPECT_EQ(l.CommaText(), c.Text);
    TStringList back;
    back.SetCommaText(c.Text);
    // Each encoding must parse back to the original items.
    EXPECT_EQ(Items(back), c.Items);
  }
}

TEST(TStringList, SetCommaTextParsing) {
  struct Case { String Text; std::vector<String> Items; };
  // Each case starts with "old" in the list, so SetCommaText must replace the contents, not
  // append.
  const Case cases[] = {
      {u"a b c", {u"a", u"b", u"c"}},  // blanks separate unquoted items
      {u"  a ,  b  ", {u"a", u"b"}},
      {u"a,", {u"a", u""}},
      {u",a", {u"", u"a"}},
      {u"a,,b", {u"a", u"", u"b"}},
      {u"\"a, b\" c", {u"a, b", u"c"}},
      {u"\"x\"\"y\"", {u"x\"y"}},
      {u"\"unterminated", {u"unterminated"}},
      {u"\"a\"b", {u"a", u"b"}},
      {u"", {}},
      {u"   ", {}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.Add(u"old");
    l.SetCommaText(c.Text);
    EXPECT_EQ(Items(l), c.Items) << Utf16ToUtf8(c.Text);
  }
}

TEST(TStringList, DelimitedTextWithAndWithoutStrictDelimiter) {
  struct Case { bool Strict; String Text; std::vector<String> Items; };
  // Without strict mode blanks also split items; with it only ';' splits and blanks around items
  // are kept.
  const Case cases[] = {
      {false, u"a b;c", {u"a", u"b", u"c"}},
      {true, u"a b;c", {u"a b", u"c"}},
      {true, u" a ; b ", {u" a ", u" b "}},
      {true, u"a;;b;", {u"a", u"", u"b", u""}},
      {true, u"'x;y';z", {u"x;y", u"z"}},
      {false, u"'x y' z", {u"x y", u"z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text) + (c.Strict ? " strict" : ""));
    TStringList l;
    l.SetDelimiter(u';');
    l.SetQuoteChar(u'\'');
    l.SetStrictDelimiter(c.Strict);
    l.SetDelimitedText(c.Text);
    EXPECT_EQ(Items(l), c.Items);
    // Writing it back and parsing again gives the same items.
    TStringList back;
    back.SetDelimiter(u';');
    back.SetQuoteChar(u'\'');
    back.SetStrictDelimiter(c.Strict);
    back.SetDelimitedText(l.DelimitedText());
    EXPECT_EQ(Items(back), c.Items);
  }
  TStringList l;
  l.SetStrictDelimiter(true);
  l.Add(u"a b");
  l.Add(u"c,d");
  // This list keeps the default comma and double quote, so "c,d" is quoted because it contains the
  // delimiter.
  EXPECT_EQ(l.DelimitedText(), u"a b,\"c,d\"") << "strict: blanks need no quotes";
  EXPECT_EQ(l.CommaText(), u"\"a b\",\"c,d\"") << "CommaText is never strict";
}

TEST(TStringList, TextWithMixedLineBreaks) {
  struct Case { String Text; std::vector<String> Items; };
  // LF, CRLF and CR each end a line; a trailing break adds no empty item, while "\n" alone yields
  // one empty line.
  const Case cases[] = {
      {u"a\nb", {u"a", u"b"}},
      {u"a\r\nb\r\n", {u"a", u"b"}},
      {u"a\rb\r", {u"a", u"b"}},
      {u"a\n\r\nb", {u"a", u"", u"b"}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"\n", {u""}},
      {u"\n\n", {u"", u""}},
      {u"", {}},
      {u"last", {u"last"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetText(c.Text);
    EXPECT_EQ(Items(l), c.Items) << Utf16ToUtf8(c.Text);
  }
  TStringList l;
  l.SetText(u"x\r\ny");
  // Text joins with the default "\n" and appends one after the last line.
  EXPECT_EQ(l.Text(), u"x\ny\n");
  l.SetTrailingLineBreak(false);
  EXPECT_EQ(l.Text(), u"x\ny");
  l.SetTrailingLineBreak(true);
  l.SetLineBreak(u"\r\n");
  EXPECT_EQ(l.Text(), u"x\r\ny\r\n");
  l.SetLineBreak(u"|");
  l.SetText(u"p|q\nr");
  // After setting "|" as line break, parsing still splits at "\n" as well.
  EXPECT_EQ(Items(l), (std::vector<String>{u"p", u"q", u"r"}));
  TStringList empty;
  EXPECT_EQ(empty.Text(), u"");
}

TEST(TStringList, ChangeEventsAndUpdates) {
  TStringList l;
  int changing = 0, changed = 0;
  std::vector<int> countsSeenByChanging;
  l.OnChanging = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &l);
    ++changing;
    countsSeenByChanging.push_back(l.Count());
  };
  l.OnChange = [&](TObject*) { ++changed; };
  l.Add(u"a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // Each single edit outside an update fires OnChanging once and OnChange once.
  EXPECT_EQ(countsSeenByChanging.back(), 0) << "OnChanging runs before the change";
  l.BeginUpdate();
  l.Add(u"b");
  l.Add(u"c");
  l.BeginUpdate();
  l.Delete(0);
  l.EndUpdate();
  // Nested updates are counted; only the outermost EndUpdate may notify.
  EXPECT_EQ(changed, 1) << "nothing while updating";
  l.EndUpdate();
  // The whole batch also fires OnChanging only once.
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2) << "one notification for the whole batch";
  l.Clear();
  l.Clear();  // already empty: no change
  EXPECT_EQ(changed, 3);
  l.SetCommaText(u"x,y,z");
  EXPECT_EQ(changed, 4) << "one notification for a parsed text";
  // Failed calls do not announce a change.
  EXPECT_THROW(l.Delete(9), EListError);
  EXPECT_EQ(changed, 4);
}

TEST(TStringList, AssignAndAddStrings) {
  std::unique_ptr<TStringList> src(Make({u"b", u"B", u"a"}));
  src->SetObjects(0, P(7));
  src->SetDelimiter(u';');
  src->SetDuplicates(dupAccept);
  src->SetCaseSensitive(true);
  src->SetSorted(true);
  TStringList dst;
  dst.Add(u"old");
  // The target is sorted, case-insensitive and duplicate-free, so Assign must take over duplicates
  // and case settings before adding, or "B" would be dropped as a duplicate of "b".
  dst.SetSorted(true);  // a sorted, duplicate-free target must not lose anything
  dst.Assign(*src);
  EXPECT_EQ(Items(dst), Items(*src));
  EXPECT_TRUE(dst.Equals(*src));
  // Objects are copied with their strings.
  EXPECT_EQ(dst.Objects(dst.IndexOf(u"b")), P(7));
  EXPECT_EQ(dst.Delimiter(), u';');
  EXPECT_TRUE(dst.Sorted());
  EXPECT_TRUE(dst.CaseSensitive());
  // Assigning a list to itself must leave it unchanged.
  dst.Assign(dst);
  EXPECT_EQ(dst.Count(), 3);

  TStringList more;
  more.Add(u"x");
  more.AddStrings(more);  // adding a list to itself doubles it
  EXPECT_EQ(Items(more), (std::vector<String>{u"x", u"x"}));
  more.AddStrings(*src);
  // Two copies of x plus src's three items.
  EXPECT_EQ(more.Count(), 5);
  EXPECT_FALSE(more.Equals(*src));
}

TEST(TStringList, StreamsAreUtf8WithOptionalBom) {
  TStringList l;
  l.Add(u"h\u00E9llo");
  l.Add(u"\U0001F600");
  TMemoryStream m;
  // Each line is written as UTF-8 followed by "\n", with no byte order mark by default.
  l.SaveToStream(m);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.Memory()), size_t(m.Size())),
            "h\xC3\xA9llo\n\xF0\x9F\x98\x80\n");
  TMemoryStream b;
  l.SaveToStream(b, true);
  // Passing true prepends the three-byte UTF-8 byte order mark.
  EXPECT_EQ(b.Size(), m.Size() + 3);
  EXPECT_EQ(b.Memory()[0], 0xEF);

  for (TMemoryStream* s : {&m, &b}) {
    s->SetPosition(0);
    TStringList back;
    back.LoadFromStream(*s);
    EXPECT_EQ(Items(back), Items(l));
  }
  // Loading starts at the stream's position; bad bytes become U+FFFD; a
  // UTF-16 byte order mark selects UTF-16.
  TStringStream raw(std::string("skip|a\xFF" "b\r\nc"));
  // "skip|" is five bytes, so loading starts at "a".
  raw.SetPosition(5);
  TStringList back;
  back.LoadFromStream(raw);
  EXPECT_EQ(Items(back), (std::vector<String>{u"a\uFFFDb", u"c"}));
  // The length is given explicitly because the bytes contain NULs, which would end a plain
  // C-string constructor early.
  TStringStream u16(std::string("\xFF\xFE" "a\0\n\0\xE9\0", 8));
  // Loading into the same list replaces its previous lines.
  back.LoadFromStream(u16);
  EXPECT_EQ(Items(back), (std::vector<String>{u"a", u"\u00E9"}));
}

// ---------------------------------------------------------------- TStrings

namespace {

// The smallest descendant: only the abstract primitives, no objects.
class TPlainStrings : public TStrings {
 public:
  String Get(int Index) const override {
    // Bounds are checked here through IndexError, which yields the same EListError message the
    // generic Move and Exchange report.
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    return FItems[size_t(Index)];
  }
  int GetCount() const override { return int(FItems.size()); }
  void Insert(int Index, const String& S) override {
    if (Index < 0 || Index > GetCount()) IndexError(Index);
    FItems.insert(FItems.begin() + Index, S);
    ++Edits;
  }
  void Delete(int Index) override {
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    FItems.erase(FItems.begin() + Index);
    ++Edits;
  }
  // Clear does not count as an edit.
  void Clear() override { FItems.clear(); }
  // Counters of update-state transitions seen by SetUpdateState.
  int UpdateStarts = 0, UpdateEnds = 0, Edits = 0;

 protected:
  // The base calls this with true when the outermost update begins and false when it ends.
  void SetUpdateState(bool Updating) override { ++(Updating ? UpdateStarts : UpdateEnds); }

 private:
  std::vector<String> FItems;
};

}  // namespace

TEST(TStrings, GenericOperationsWorkOnThePrimitivesAlone) {
  TPlainStrings l;
  // SetText runs as one batch: one start and one end of the update state.
  l.SetText(u"b=2\r\na=1\nc");
  EXPECT_EQ(Items(l), (std::vector<String>{u"b=2", u"a=1", u"c"}));
  EXPECT_EQ(l.UpdateStarts, 1);
  EXPECT_EQ(l.UpdateEnds, 1);
  EXPECT_EQ(l.Add(u"d"), 3);
  EXPECT_EQ(l.AddObject(u"e", P(5)), 4);
  EXPECT_EQ(l.Objects(4), nullptr) << "no object storage: objects are dropped";
  l.SetStrings(0, u"B=3");  // Put = Delete + Insert
  EXPECT_EQ(l[0], u"B=3");
  // Before the swap the list is B=3 a=1 c d e, so c and B=3 trade places.
  l.Exchange(0, 2);
  EXPECT_EQ(Items(l), (std::vector<String>{u"c", u"a=1", u"B=3", u"d", u"e"}));
  l.Move(4, 0);
  EXPECT_EQ(Items(l), (std::vector<String>{u"e", u"c", u"a=1", u"B=3", u"d"}));
  EXPECT_EQ(ListErrorOf([&] { l.Move(0, 5); }), u"List index out of bounds (5)");
  EXPECT_EQ(l.Count(), 5);
  EXPECT_EQ(l.IndexOf(u"D"), 4);
  // Values finds "B=3" because names compare case-insensitively.
  EXPECT_EQ(l.Values(u"b"), u"3");
  l.SetValues(u"a", u"");
  EXPECT_EQ(l.IndexOfName(u"a"), -1);
  l.SetValues(u"z", u"26");
  EXPECT_EQ(l.Strings(l.Count() - 1), u"z=26");
  // No item needs quoting, so CommaText is the plain comma join.
  EXPECT_EQ(l.CommaText(), u"e,c,B=3,d,z=26");
  EXPECT_EQ(l.Text(), u"e\nc\nB=3\nd\nz=26\n");
  TStringList copy;
  // Assign works in both directions between a list with objects and one without.
  copy.Assign(l);
  EXPECT_TRUE(copy.Equals(l));
  TPlainStrings back;
  back.Assign(copy);
  EXPECT_TRUE(back.Equals(copy));
  // A batch of updates starts and ends the update state once.
  int starts = back.UpdateStarts, ends = back.UpdateEnds;
  back.BeginUpdate();
  back.BeginUpdate();
  back.Add(u"x");
  back.EndUpdate();
  // The inner EndUpdate leaves the update state untouched.
  EXPECT_EQ(back.UpdateEnds, ends);
  back.EndUpdate();
  back.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(back.UpdateStarts, starts + 1);
  EXPECT_EQ(back.UpdateEnds, ends + 1);
}

namespace {

// Refuses to store the string "refused" while Refuse is set, and throws from
// the end of an update while ThrowAtEnd is set (as an OnChange handler of a
// string list may).
class TRefusingStrings : public TPlainStrings {
 public:
  bool Refuse = false, ThrowAtEnd = false;
  void Insert(int Index, const String& S) override {
    // It throws before storing, so a refused string is never inserted.
    if (Refuse && S == u"refused") throw Exception(u"refused");
    TPlainStrings::Insert(Index, S);
  }

 protected:
  void SetUpdateState(bool Updating) override {
    TPlainStrings::SetUpdateState(Updating);
    // The base has already counted this end before the throw, so UpdateEnds includes the failing
    // call.
    if (!Updating && ThrowAtEnd) throw Exception(u"update ended");
  }
};

// Run gets the list under test and a source list holding x and refused.
struct TBatchCase {
  const char* Name;
  std::function<void(TRefusingStrings& L, const TStrings& Source)> Run;
};

// Every operation that changes the list as one batch of updates. Each
// stores "refused" after storing something else.
const TBatchCase kBatches[] = {
    {"AddStrings", [](TRefusingStrings& L, const TStrings& Src) { L.AddStrings(Src); }},
    {"AddStrings of itself", [](TRefusingStrings& L, const TStrings&) { L.AddStrings(L); }},
    {"Assign", [](TRefusingStrings& L, const TStrings& Src) { L.Assign(Src); }},
    {"Exchange", [](TRefusingStrings& L, const TStrings&) { L.Exchange(0, 1); }},
    {"Move", [](TRefusingStrings& L, const TStrings&) { L.Move(1, 2); }},
    {"SetCommaText", [](TRefusingStrings& L, const TStrings&) { L.SetCommaText(u"x,refused"); }},
    {"SetDelimitedText",
     [](TRefusingStrings& L, const TStrings&) {
       // Set first so ';' splits the text into x and refused.
       L.SetDelimiter(u';');
       L.SetDelimitedText(u"x;refused");
     }},
    {"SetText", [](TRefusingStrings& L, const TStrings&) { L.SetText(u"x\nrefused"); }},
};

}  // namespace

// Exchange and Move rely on the generic Delete plus Insert, so moving "refused" re-inserts it and
// fails like the other batches.
TEST(TStrings, AFailedBatchStillEndsItsUpdate) {
  for (const TBatchCase& c : kBatches) {
    SCOPED_TRACE(c.Name);
    TRefusingStrings l;
    // Refuse is still false, so "refused" can be stored during setup.
    l.SetText(u"a\nrefused\nc");
    std::unique_ptr<TStringList> source(Make({u"x", u"refused"}));
    l.Refuse = true;
    int starts = l.UpdateStarts, ends = l.UpdateEnds;
    EXPECT_EQ(test::ThrownMessage([&] { c.Run(l, *source); }), u"refused");
    // The update count is back to zero after the exception.
    EXPECT_EQ(l.UpdateCount(), 0);
    EXPECT_EQ(l.UpdateStarts, starts + 1);
    EXPECT_EQ(l.UpdateEnds, ends + 1) << "the update state ends although the batch failed";
    // Not left inside an update: the next batch starts and ends again.
    l.BeginUpdate();
    l.EndUpdate();
    EXPECT_EQ(l.UpdateStarts, starts + 2);
    EXPECT_EQ(l.UpdateEnds, ends + 2);
  }
}

TEST(TStrings, AnExceptionFromTheEndOfABatchReachesTheCaller) {
  for (const TBatchCase& c : kBatches) {
    SCOPED_TRACE(c.Name);
    TRefusingStrings l;
    l.SetText(u"a\nrefused\nc");
    std::unique_ptr<TStringList> source(Make({u"x", u"refused"}));
    l.ThrowAtEnd = true;
    std::vector<String> before = Items(l);
    int ends = l.UpdateEnds;
    EXPECT_EQ(test::ThrownMessage([&] { c.Run(l, *source); }), u"update ended");
    EXPECT_EQ(l.UpdateCount(), 0);
    // The batch's cleanup must not end the update a second time while the exception from the end
    // unwinds.
    EXPECT_EQ(l.UpdateEnds, ends + 1) << "ended once, not again while the exception passes";
    // Every batch changes the contents, e.g. Exchange(0, 1) turns a refused c into refused a c.
    EXPECT_NE(Items(l), before) << "the batch itself was done";
  }
}

TEST(TStringList, AnOnChangeThatThrowsAtTheEndOfABatchReachesTheCaller) {
  TStringList l;
  int calls = 0;
  l.OnChange = [&](TObject*) {
    ++calls;
    throw Exception(u"rejected");
  };
  // The items are stored before the batch ends and OnChange throws.
  EXPECT_EQ(test::ThrownMessage([&] { l.SetCommaText(u"a,b,c"); }), u"rejected");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(l.UpdateCount(), 0);
  EXPECT_EQ(Items(l), (std::vector<String>{u"a", u"b", u"c"}));
  // The list still works after the throw, and SetText replaces its contents.
  EXPECT_EQ(test::ThrownMessage([&] { l.SetText(u"d"); }), u"rejected");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Items(l), std::vector<String>{u"d"});
}
