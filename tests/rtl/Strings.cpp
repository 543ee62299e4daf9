/*
 * Table-driven checks of the string helpers on the UTF-16 String type: trimming, ASCII-only versus
 * BMP case mapping, four comparisons and how each folds case, and the one-based Pos, Copy, Delete
 * and Insert with their handling of out-of-range indexes and counts. Later tests cover
 * StringReplace flags, quoting and extracting quoted text, and small prefix, suffix and delimiter
 * helpers. U8 turns a String into UTF-8 only so that failing cases print readably.
 */
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

using namespace yx;

namespace {

std::string U8(const String& s) { return Utf16ToUtf8(s); }

}  // namespace

TEST(Strings, TrimRemovesBlanksAndControlCharactersOnly) {
  struct Case { String In, Both, Left, Right; };
  // Trimming removes characters at or below ' ': tab, CR, LF, 0x01 and 0x1F all go, while the
  // space between "a" and "b" stays because it is inside.
  const Case cases[] = {
      {u"", u"", u"", u""},
      {u"   ", u"", u"", u""},
      {u"abc", u"abc", u"abc", u"abc"},
      {u"  a b  ", u"a b", u"a b  ", u"  a b"},
      {u"\t\r\n x \x01\x1F", u"x", u"x \x01\x1F", u"\t\r\n x"},
      // U+00A0 (no-break space) is above ' ' and stays.
      {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.In), c.Both) << U8(c.In);
    EXPECT_EQ(TrimLeft(c.In), c.Left) << U8(c.In);
    EXPECT_EQ(TrimRight(c.In), c.Right) << U8(c.In);
  }
}

TEST(Strings, UpperLowerCaseAreAsciiOnlyAnsiFormsMapTheBmp) {
  // UpperCase and LowerCase change only a to z and A to Z; é and the Cyrillic letters pass through
  // unchanged.
  EXPECT_EQ(UpperCase(u"abcXYZ09_\u00E9\u0431"), u"ABCXYZ09_\u00E9\u0431");
  EXPECT_EQ(LowerCase(u"ABCxyz09_\u00C9\u0411"), u"abcxyz09_\u00C9\u0411");
  // The Ansi forms map across the BMP: ÿ (U+00FF) becomes Ÿ (U+0178), and the Cyrillic and Greek
  // letters change case too.
  EXPECT_EQ(AnsiUpperCase(u"abc \u00E9\u00FF\u0431\u03B1"), u"ABC \u00C9\u0178\u0411\u0391");
  EXPECT_EQ(AnsiLowerCase(u"ABC \u00C9\u0178\u0411\u0391"), u"abc \u00E9\u00FF\u0431\u03B1");
  // Length is kept even for characters whose full mapping would grow
  // (sharp s) and for surrogate pairs.
  EXPECT_EQ(AnsiUpperCase(u"\u00DF\U0001F600"), u"\u00DF\U0001F600");
}

TEST(Strings, ComparisonsGiveSignAndFoldAsDocumented) {
  struct Case { String A, B; int Str, Text, AnsiText, AnsiStr; };
  // Columns give the expected sign of CompareStr, CompareText, AnsiCompareText and AnsiCompareStr.
  // CompareStr orders by code unit, so "B" (0x42) is below "a" (0x61), while the other three put
  // "B" after "a"; AnsiCompareStr puts lower case first, so "abc" vs "ABC" is -1 there but 1 for
  // CompareStr.
  const Case cases[] = {
      {u"abc", u"abc", 0, 0, 0, 0},
      {u"abc", u"ABC", 1, 0, 0, -1},
      {u"ABC", u"abc", -1, 0, 0, 1},
      {u"a", u"b", -1, -1, -1, -1},
      {u"B", u"a", -1, 1, 1, 1},
      {u"ab", u"abc", -1, -1, -1, -1},
      {u"", u"", 0, 0, 0, 0},
      {u"", u"a", -1, -1, -1, -1},
      // CompareText folds to upper case ("_" > "Z"); the collating compare
      // folds to lower case ("_" < "a").
      {u"_", u"a", -1, 1, -1, -1},
      {u"\u00E9", u"\u00C9", 1, 1, 0, -1},
  };
  // Only the sign is compared, so any negative or positive return value passes.
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.A) + " vs " + U8(c.B));
    EXPECT_EQ(sign(CompareStr(c.A, c.B)), c.Str);
    EXPECT_EQ(sign(CompareText(c.A, c.B)), c.Text);
    EXPECT_EQ(sign(AnsiCompareText(c.A, c.B)), c.AnsiText);
    EXPECT_EQ(sign(AnsiCompareStr(c.A, c.B)), c.AnsiStr);
    // SameText and AnsiSameText must agree with their comparisons returning zero.
    EXPECT_EQ(SameText(c.A, c.B), c.Text == 0);
    EXPECT_EQ(AnsiSameText(c.A, c.B), c.AnsiText == 0);
  }
}

TEST(Strings, PosIsOneBasedWithOffset) {
  struct Case { String Sub, S; int Offset, Expected; };
  // Offset is one-based: from offset 2 the match at position 4 is found, an offset below 1 or past
  // the length gives 0, and an empty Sub never matches.
  const Case cases[] = {
      {u"a", u"abca", 1, 1},   {u"a", u"abca", 2, 4},  {u"a", u"abca", 4, 4},
      {u"a", u"abca", 5, 0},   {u"a", u"abca", 0, 0},  {u"a", u"abca", -3, 0},
      {u"ca", u"abca", 1, 3},  {u"", u"abc", 1, 0},    {u"x", u"", 1, 0},
      {u"abcd", u"abc", 1, 0}, {u"bc", u"abc", 2, 2},  {u"bc", u"abc", 3, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Pos(c.Sub, c.S, c.Offset), c.Expected) << U8(c.Sub) << " in " << U8(c.S) << " @" << c.Offset;
  // Without an offset the search starts at 1.
  EXPECT_EQ(Pos(u"c", u"abc"), 3);
}

TEST(Strings, CopyClampsIndexAndCount) {
  struct Case { int Index, Count; String Expected; };
  const String s = u"hello";
  // Copy raises an index below 1 to 1 and cuts the count at the end: index 5 with count 10 gives
  // "o"; a count of 0 or less, or an index past 5, gives an empty string; even the largest int as
  // count from index 3 gives "llo".
  const Case cases[] = {
      {1, 2, u"he"},   {0, 2, u"he"},    {-5, 2, u"he"},  {5, 1, u"o"},
      {5, 10, u"o"},   {6, 1, u""},      {100, 1, u""},   {2, 0, u""},
      {2, -1, u""},    {1, 5, u"hello"}, {1, 1000, u"hello"}, {3, 2147483647, u"llo"},
  };
  for (const auto& c : cases) EXPECT_EQ(Copy(s, c.Index, c.Count), c.Expected) << c.Index << "," << c.Count;
  // Without a count Copy returns the rest from the index.
  EXPECT_EQ(Copy(s, 3), u"llo");
  EXPECT_EQ(Copy(u"", 1, 1), u"");
}

TEST(Strings, DeleteIgnoresOutOfRangeIndexAndCutsCount) {
  struct Case { int Index, Count; String Expected; };
  // Unlike Copy, Delete does nothing for an index below 1 or past the length instead of clamping
  // it; an overlong count stops at the end, so index 2 with count 3 leaves "ho".
  const Case cases[] = {
      {1, 1, u"ello"}, {0, 1, u"hello"}, {-1, 3, u"hello"}, {5, 1, u"hell"}, {5, 99, u"hell"},
      {6, 1, u"hello"}, {2, 0, u"hello"}, {2, -2, u"hello"}, {2, 3, u"ho"},  {1, 5, u""},
  };
  for (const auto& c : cases) {
    String s = u"hello";
    Delete(s, c.Index, c.Count);
    EXPECT_EQ(s, c.Expected) << c.Index << "," << c.Count;
  }
}

TEST(Strings, InsertClampsIndexToTheString) {
  struct Case { int Index; String Expected; };
  // Insert clamps instead: any index at or below 1 puts the text first, and any index past the
  // length appends it.
  const Case cases[] = {{1, u"XYabc"}, {0, u"XYabc"}, {-7, u"XYabc"}, {2, u"aXYbc"},
                        {3, u"abXYc"}, {4, u"abcXY"}, {5, u"abcXY"}, {99, u"abcXY"}};
  for (const auto& c : cases) {
    String s = u"abc";
    Insert(u"XY", s, c.Index);
    EXPECT_EQ(s, c.Expected) << c.Index;
  }
  String e;
  // An empty target simply becomes the inserted text.
  Insert(u"x", e, 1);
  EXPECT_EQ(e, u"x");
}

TEST(Strings, StringReplaceFlags) {
  struct Case { String S, Old, New; TReplaceFlags Flags; String Expected; };
  // Without rfReplaceAll only the first match changes, and without rfIgnoreCase "x" does not match
  // "X". An empty New deletes each match, while an empty Old or an empty source leaves the text as
  // it is.
  const Case cases[] = {
      {u"aXbXc", u"X", u"-", {}, u"a-bXc"},
      {u"aXbXc", u"X", u"-", rfReplaceAll, u"a-b-c"},
      {u"aXbxc", u"x", u"-", rfReplaceAll, u"aXb-c"},
      {u"aXbxc", u"x", u"-", rfReplaceAll | rfIgnoreCase, u"a-b-c"},
      {u"aXbxc", u"x", u"-", {rfIgnoreCase}, u"a-bxc"},
      // Replaced text is not searched again.
      {u"aaa", u"a", u"aa", rfReplaceAll, u"aaaaaa"},
      {u"abab", u"ab", u"", rfReplaceAll, u""},
      {u"abc", u"", u"x", rfReplaceAll, u"abc"},
      {u"", u"a", u"x", rfReplaceAll, u""},
      // Case folding beyond ASCII, and the original case of the rest is kept.
      {u"\u00C9t\u00E9", u"\u00E9", u"e", rfReplaceAll | rfIgnoreCase, u"ete"},
      {u"fill=\"#FFFFFF\" FILL=\"#ffffff\"", u"#ffffff", u"#102030", rfReplaceAll | rfIgnoreCase,
       u"fill=\"#102030\" FILL=\"#102030\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringReplace(c.S, c.Old, c.New, c.Flags), c.Expected) << U8(c.S) << " " << U8(c.Old);
}

TEST(Strings, QuotingRoundTrips) {
  // QuotedStr wraps in single quotes and doubles each quote inside; AnsiQuotedStr does the same
  // with the given quote character.
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  EXPECT_EQ(AnsiQuotedStr(u"", u'"'), u"\"\"");
  // Each string, including ones made only of quotes, must come back unchanged, and extraction must
  // leave p just past the closing quote, at the end of q.
  for (String s : {String(u""), String(u"a"), String(u"\"\""), String(u"a\"b\"c"), String(u",\" ")}) {
    String q = AnsiQuotedStr(s, u'"');
    size_t p = 0;
    EXPECT_EQ(AnsiExtractQuotedStr(q, p, u'"'), s);
    EXPECT_EQ(p, q.size());
    EXPECT_EQ(AnsiDequotedStr(q, u'"'), s);
  }
  // Extraction stops after the closing quote; an unterminated string runs
  // to the end; a string that does not start with the quote gives "".
  size_t p = 0;
  EXPECT_EQ(AnsiExtractQuotedStr(u"'ab'cd", p, u'\''), u"ab");
  EXPECT_EQ(p, 4u);
  p = 0;
  // The doubled quote reads as one quote; with no closing quote the text runs to the end, so p
  // ends at 6, the length.
  EXPECT_EQ(AnsiExtractQuotedStr(u"'ab''c", p, u'\''), u"ab'c");
  EXPECT_EQ(p, 6u);
  p = 0;
  EXPECT_EQ(AnsiExtractQuotedStr(u"ab", p, u'\''), u"");
  EXPECT_EQ(p, 0u);
  // AnsiDequotedStr returns its input as it is when text follows the closing quote or when the
  // input does not start with the quote.
  EXPECT_EQ(AnsiDequotedStr(u"'ab'cd", u'\''), u"'ab'cd");
  EXPECT_EQ(AnsiDequotedStr(u"plain", u'\''), u"plain");
}

TEST(Strings, SmallHelpers) {
  EXPECT_EQ(StringOfChar(u'-', 3), u"---");
  // A negative count gives an empty string, as RightStr does below.
  EXPECT_EQ(StringOfChar(u'-', -1), u"");
  EXPECT_EQ(DupeString(u"ab", 3), u"ababab");
  EXPECT_EQ(LeftStr(u"abc", 2), u"ab");
  EXPECT_EQ(LeftStr(u"abc", 9), u"abc");
  EXPECT_EQ(RightStr(u"abc", 2), u"bc");
  EXPECT_EQ(RightStr(u"abc", 9), u"abc");
  EXPECT_EQ(RightStr(u"abc", -1), u"");
  EXPECT_TRUE(StartsText(u"AB", u"abc"));
  EXPECT_FALSE(StartsStr(u"AB", u"abc"));
  EXPECT_TRUE(EndsText(u"BC", u"abc"));
  EXPECT_FALSE(EndsText(u"abcd", u"abc"));
  EXPECT_TRUE(ContainsText(u"aBc", u"B"));
  EXPECT_FALSE(ContainsStr(u"aBc", u"b"));
  // LastDelimiter gives the one-based position of the last character from the set, here the
  // backslash at 4, or 0 when none occurs.
  EXPECT_EQ(LastDelimiter(u"/\\", u"a/b\\c"), 4);
  EXPECT_EQ(LastDelimiter(u"/", u"abc"), 0);
  // IsDelimiter's index is one-based too, and an index outside the string gives false.
  EXPECT_TRUE(IsDelimiter(u"/", u"a/b", 2));
  EXPECT_FALSE(IsDelimiter(u"/", u"a/b", 0));
  EXPECT_FALSE(IsDelimiter(u"/", u"a/b", 4));
  EXPECT_EQ(IfThen(true, String(u"y"), String(u"n")), u"y");
  // IfThen without a false value gives an empty String.
  EXPECT_EQ(IfThen(false, String(u"y")), u"");
}
