// The tolerant reader: tree building, attributes, entities, numbers, lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

// A self-closing root still adopts the elements that follow it. The first parse gives a bare svg
// node, and the second shows the later rect attached as the root's only child rather than rejected
// as a second top-level element.
TEST(SvgReader, SelfClosingRootCollectsLaterElements) {
  auto only = ParseSvgDocument(u"<svg/>");
  ASSERT_TRUE(only);
  EXPECT_EQ(only->Tag, u"svg");
  EXPECT_EQ(only->ChildCount(), 0);

  auto withRect = ParseSvgDocument(u"<svg/><rect/>");
  ASSERT_TRUE(withRect);
  EXPECT_EQ(withRect->Tag, u"svg");
  ASSERT_EQ(withRect->ChildCount(), 1);
  EXPECT_EQ(withRect->Child(0)->Tag, u"rect");
}

// The "SVG:" prefix is stripped and the rest lowered, so the tag reads "rect". The attribute list
// keeps the name "X" as written, while Attr and HasAttr find it by "x" without regard to case.
TEST(SvgReader, NamespacedTagIsLoweredAndAttributesFoundWithoutCase) {
  auto root = ParseSvgDocument(u"<SVG:Rect X='1'/>");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Tag, u"rect");
  ASSERT_EQ(root->Attrs.Count(), 1);
  EXPECT_EQ(root->Attrs.Names(0), u"X");  // the name keeps its case
  EXPECT_EQ(root->Attr(u"x"), u"1");
  EXPECT_TRUE(root->HasAttr(u"x"));
  EXPECT_FALSE(root->HasAttr(u"y"));
}

// ParseSvgDocument yields a null (false) result whenever no start tag is found. This covers empty
// input, plain text with a bare ampersand, and input made only of a declaration, a comment and an
// end tag.
TEST(SvgReader, TextWithoutElementIsInvalid) {
  EXPECT_FALSE(ParseSvgDocument(u""));
  EXPECT_FALSE(ParseSvgDocument(u"just some text & no tags"));
  // Comments, declarations and end tags are not elements.
  EXPECT_FALSE(ParseSvgDocument(u"<?xml version='1.0'?><!-- c --></svg>"));
}

// The declaration, the DOCTYPE, the stray "</stray>" before the root and the comment inside it add
// no nodes. The g gets rect and circle as its two children, and path lands as svg's second child
// after "</g>" closes the group.
TEST(SvgReader, TreeStructureSkipsCommentsDeclarationsAndStrayEndTags) {
  auto root = ParseSvgDocument(
      u"<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n</stray><svg><!-- comment --><g id='a'><rect/><circle/></g>"
      u"<path d='M0 0'/></svg>");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->Child(0)->Tag, u"g");
  ASSERT_EQ(root->Child(0)->ChildCount(), 2);
  EXPECT_EQ(root->Child(0)->Child(1)->Tag, u"circle");
  EXPECT_EQ(root->Child(1)->Tag, u"path");
}

// The style element's content is stored unparsed in Text. The rect after "</style>" becomes a
// sibling of style, not its child, so svg ends with two children and style with none.
TEST(SvgReader, StyleElementKeepsRawTextAndIsNotPushed) {
  auto root = ParseSvgDocument(u"<svg><style>.a{fill:red}</style><rect/></svg>");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->Child(0)->Tag, u"style");
  EXPECT_EQ(root->Child(0)->Text, u".a{fill:red}");
  EXPECT_EQ(root->Child(0)->ChildCount(), 0);
  EXPECT_EQ(root->Child(1)->Tag, u"rect");
}

// Outside the CDATA section "&gt;" becomes ">", but inside it the reference is left as written.
// The CDATA markers themselves also stay in Text, leaving them for the style sheet reader to
// handle.
TEST(SvgReader, StyleTextDecodesReferencesOutsideCdataOnly) {
  auto root = ParseSvgDocument(u"<svg><style>a &gt; b{}<![CDATA[c &gt; d]]></style></svg>");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Child(0)->Text, u"a > b{}<![CDATA[c &gt; d]]>");
}

// Once "</svg>" has closed the root, each later top-level element attaches to it in document
// order. The children become g, rect, g and path, and the second g still keeps its nested circle,
// so nesting works as usual after the root has closed.
TEST(SvgReader, ElementsAfterClosedRootAttachToRoot) {
  auto root = ParseSvgDocument(u"<svg><g/></svg><rect/><g><circle/></g><path/>");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->ChildCount(), 4);
  EXPECT_EQ(root->Child(1)->Tag, u"rect");
  ASSERT_EQ(root->Child(2)->ChildCount(), 1);
  EXPECT_EQ(root->Child(3)->Tag, u"path");
}

TEST(SvgReader, AttributeForms) {
  // Each case parses one self-closing element and looks up one attribute. A null Value means the
  // attribute must be absent, which lets the table cover removal as well as storage.
  struct Case {
    const char16_t* Tag;
    const char16_t* Name;
    const char16_t* Value;  // nullptr: not stored
  };
  const Case cases[] = {
      {u"<r a=\"1\"/>", u"a", u"1"},
      {u"<r a='x y'/>", u"a", u"x y"},
      {u"<r a = 'v' />", u"a", u"v"},
      {u"<r a=unq b='2'/>", u"a", u"unq"},
      {u"<r a=unq b='2'/>", u"b", u"2"},
      {u"<r a=''/>", u"a", nullptr},                      // empty values are never stored
      {u"<r a='1' a=''/>", u"a", nullptr},                // ... and remove an earlier entry
      {u"<r a='1' a/>", u"a", nullptr},                   // so does a bare name
      {u"<r a='1' A='2'/>", u"a", u"2"},                  // same name, other case: replaced
      {u"<r xlink:href='#i'/>", u"href", u"#i"},          // prefixes are stripped
      {u"<r xml:space='preserve'/>", u"space", u"preserve"},
      {u"<r xmlns:xlink='u'/>", u"xlink", u"u"},
      {u"<r v='&amp;lt;'/>", u"v", u"&lt;"},              // one decoding pass
      {u"<r v='&lt;&gt;&quot;&apos;&amp;'/>", u"v", u"<>\"'&"},
      {u"<r v='a&#32;b&#x41;&#X42;'/>", u"v", u"a bAB"},  // character references
      {u"<r v='&#x1F600;'/>", u"v", u"\U0001F600"},
      {u"<r v='&foo; &#; &#xZZ; &#0; &#xD800; &#1114112;'/>", u"v", u"&foo; &#; &#xZZ; &#0; &#xD800; &#1114112;"},
      {u"<r v=a/b c='3'/>", u"v", u"a"},                   // "/" ends an unquoted value
      {u"<r v=a/b c='3'/>", u"c", u"3"},
      {u"<r c='3' / >", u"c", u"3"},
      {u"<r\tc\n=\r'4'/>", u"c", u"4"},
  };
  // Each tag is parsed on its own so that one case cannot affect another. The UTF-8 copy of the
  // input names the failing case in the message.
  for (const auto& c : cases) {
    auto root = ParseSvgDocument(c.Tag);
    ASSERT_TRUE(root) << Utf16ToUtf8(c.Tag);
    if (c.Value) EXPECT_EQ(root->Attr(c.Name), c.Value) << Utf16ToUtf8(c.Tag);
    else EXPECT_FALSE(root->HasAttr(c.Name)) << Utf16ToUtf8(c.Tag);
  }
}

// Inside a quoted value, ">" still ends the tag, so a reads "x" and b is never seen. Only the
// first child is checked, because the text left over after the early end is not specified here.
TEST(SvgReader, GreaterThanInQuotedValueEndsTagEarly) {
  auto root = ParseSvgDocument(u"<svg><rect a='x>y' b='2'/><circle/></svg>");
  ASSERT_TRUE(root);
  ASSERT_GE(root->ChildCount(), 1);
  EXPECT_EQ(root->Child(0)->Attr(u"a"), u"x");
  EXPECT_FALSE(root->Child(0)->HasAttr(u"b"));
}

// Five thousand nested groups exceed the depth cap. The root here is the outermost g, since there
// is no svg element, and the trailing circle shows where parsing resumes.
TEST(SvgReader, DeepNestingIsCappedAndDropsTheDeepContentOnly) {
  String text;
  const int depth = 5000;
  for (int i = 0; i < depth; ++i) text += u"<g>";
  text += u"<rect/>";
  for (int i = 0; i < depth; ++i) text += u"</g>";
  text += u"<circle/>";
  auto root = ParseSvgDocument(text);
  ASSERT_TRUE(root);
  // levels starts at 1 for the root g and counts each further g down the first-child chain.
  int levels = 1;
  const TSvgNode* n = root.get();
  while (n->ChildCount() > 0 && n->Child(0)->Tag == u"g") {
    n = n->Child(0);
    ++levels;
  }
  // Exactly kSvgMaxDepth groups survive. The deepest kept group has no children, so the rect
  // inside the dropped levels is gone too.
  EXPECT_EQ(levels, kSvgMaxDepth);
  EXPECT_EQ(n->ChildCount(), 0);
  // The element after the deep part lands beside it, at the root level:
  // dropped elements consumed their own end tags.
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->Child(1)->Tag, u"circle");
}

// Names match without regard to case. Setting an existing name replaces the value in place under
// the first spelling, an empty value removes the entry (or does nothing if it is missing), and
// Values of an absent name returns an empty string.
TEST(SvgReader, AttrListFollowsNameValueRules) {
  TSvgAttrList l;
  l.SetValues(u"Fill", u"red");
  l.SetValues(u"stroke", u"blue");
  l.SetValues(u"FILL", u"green");  // replaced in place, name kept
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Names(0), u"Fill");
  EXPECT_EQ(l.ValueFromIndex(0), u"green");
  l.SetValues(u"missing", u"");
  EXPECT_EQ(l.Count(), 2);
  l.SetValues(u"fill", u"");
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Values(u"Stroke"), u"blue");
  EXPECT_EQ(l.Values(u"fill"), u"");
}

// --- numbers ------------------------------------------------------------------

std::vector<double> ScanAll(std::u16string_view s, int* stopPos = nullptr) {
  // NextNumber is called until it returns false, and each value read is collected. The final
  // failing call must leave v at 0. sc.Pos, which is 1-based, tells where scanning stopped.
  TNumScanner sc;
  InitNumScanner(sc, s);
  std::vector<double> out;
  double v;
  while (NextNumber(sc, v)) out.push_back(v);
  EXPECT_EQ(v, 0);
  if (stopPos) *stopPos = sc.Pos;
  return out;
}

// Example: in "10-5.5.5e2,3", the "-" starts a new number (-5.5), the second "." starts ".5e2"
// (50), the comma is a separator, and then 3 is read. Scanning stops at position 13, one past the
// twelfth character. A leading letter such as "M" stops it at once, at position 1.
TEST(SvgNumbers, NextNumberTokenizes) {
  struct Case {
    const char16_t* Text;
    std::vector<double> Numbers;
    int StopPos;  // 1-based position where scanning stopped
  };
  const Case cases[] = {
      {u"M10-5.5.5e2,3", {}, 1},
      {u"10-5.5.5e2,3", {10, -5.5, 50, 3}, 13},
      {u"0.5.5", {0.5, 0.5}, 6},
      {u"1.5.5", {1.5, 0.5}, 6},
      {u"1e-3", {0.001}, 5},
      {u"1e", {1}, 3},
      {u"1e+", {1}, 4},
      {u"-.5", {-0.5}, 4},
      {u"-", {0}, 2},
      {u"+3", {3}, 3},
      {u" \t\r\n,1,,2 ", {1, 2}, 11},
      {u"3L4", {3}, 2},
      {u"3z", {3}, 2},
      // A token may start with an exponent letter: "e3" reads as 0.
      {u"1E2e3", {100, 0}, 6},
      {u"  ", {}, 3},
      {u"", {}, 1},
  };
  // stop starts at 0, so a case only passes if ScanAll actually writes the stop position.
  for (const auto& c : cases) {
    int stop = 0;
    EXPECT_EQ(ScanAll(c.Text, &stop), c.Numbers) << Utf16ToUtf8(c.Text);
    EXPECT_EQ(stop, c.StopPos) << Utf16ToUtf8(c.Text);
  }
}

// Both functions ignore trailing units such as "px", "%" or "mm" and return 0 for text with no
// number. The only difference shown is "\t5": ParseSvgNumber skips leading spaces but not a tab
// and gives 0, while ParseSvgLength skips the tab and reads 5.
TEST(SvgNumbers, ParseSvgNumberAndLength) {
  struct Case {
    const char16_t* Text;
    double Number, Length;
  };
  const Case cases[] = {
      {u"  -1.5e+2px", -150, -150}, {u".5", 0.5, 0.5},   {u"-", 0, 0},       {u"12px", 12, 12},
      {u"24PX", 24, 24},            {u"100%", 100, 100}, {u"abc", 0, 0},     {u"", 0, 0},
      {u"2.5e-1", 0.25, 0.25},      {u"7E1", 70, 70},    {u"3mm", 3, 3},     {u"\t5", 0, 5},
      {u"1e", 1, 1},                {u"0012.50", 12.5, 12.5}, {u" 4 px ", 4, 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ParseSvgNumber(c.Text), c.Number) << Utf16ToUtf8(c.Text);
    EXPECT_DOUBLE_EQ(ParseSvgLength(c.Text), c.Length) << Utf16ToUtf8(c.Text);
  }
}

// Overflow gives signed infinity, underflow gives 0, and "0e999" gives 0 rather than NaN. A
// subnormal 1e-310 keeps its value to 1e-9 relative, and 400 nines overflow. A fraction of 400
// nines stays near 1 without turning into NaN, and "0.1" and "0.3" are read exactly as the nearest
// doubles.
TEST(SvgNumbers, ExtremeNumbersStayDefined) {
  EXPECT_EQ(ParseSvgNumber(u"1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseSvgNumber(u"-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseSvgNumber(u"1e-999"), 0);
  EXPECT_EQ(ParseSvgNumber(u"0e999"), 0);
  EXPECT_EQ(ParseSvgNumber(u"1e99999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_NEAR(ParseSvgNumber(u"1e-310") / 1e-310, 1, 1e-9);
  String longDigits(400, u'9');
  EXPECT_EQ(ParseSvgNumber(longDigits), std::numeric_limits<double>::infinity());
  double f = ParseSvgNumber(u"0." + longDigits);
  EXPECT_FALSE(std::isnan(f));
  EXPECT_NEAR(f, 1, 1e-12);
  EXPECT_NEAR(ParseSvgNumber(u"0.1"), 0.1, 0);
  EXPECT_EQ(ParseSvgNumber(u"0.3"), 0.3);
}

// The third argument is the last index that may be written, not a count. With 2, the values 1, 2
// and 3 fill v[0..2], the call returns 3 and the rest of the text is ignored. "1,2 x 3" stops at
// "x" after two values, leaving w[2] at 9.
TEST(SvgNumbers, ParseNumberListStopsWhenFull) {
  double v[3] = {-1, -1, -1};
  EXPECT_EQ(ParseNumberList(u"1 2 3 4 5", v, 2), 3);
  EXPECT_EQ(v[2], 3);
  double w[4] = {9, 9, 9, 9};
  EXPECT_EQ(ParseNumberList(u"1,2 x 3", w, 3), 2);
  EXPECT_EQ(w[2], 9);
}

// Every splitter replaces the list's old contents. Semicolon pieces are trimmed and keep a
// trailing empty piece, and empty text gives one empty piece. SplitOnChar does not trim,
// SplitWhitespace drops empty pieces, and SplitTopLevelCommas ignores commas inside parentheses
// and trims each piece.
TEST(SvgLists, Splitters) {
  std::vector<String> l{u"stale"};
  SplitSemicolonList(u"a; b ;", l);
  EXPECT_EQ(l, (std::vector<String>{u"a", u"b", u""}));
  SplitSemicolonList(u"", l);
  EXPECT_EQ(l, (std::vector<String>{u""}));
  SplitOnChar(u" a, b,", u',', l);
  EXPECT_EQ(l, (std::vector<String>{u" a", u" b", u""}));
  SplitWhitespace(u"  a\tb\n\nc  ", l);
  EXPECT_EQ(l, (std::vector<String>{u"a", u"b", u"c"}));
  SplitWhitespace(u"   ", l);
  EXPECT_TRUE(l.empty());
  SplitTopLevelCommas(u" :is(.a, #b) path , rect,", l);
  EXPECT_EQ(l, (std::vector<String>{u":is(.a, #b) path", u"rect", u""}));
}

// Output has at most 15 significant digits: 0.1 + 0.2 prints as "0.3" and 1/3 as fifteen threes.
// Exponents use an upper-case "E" with no plus sign and no leading zeros.
TEST(SvgNumbers, FloatToSvgStrUsesShortestGeneralForm) {
  struct Case {
    double V;
    const char16_t* Text;
  };
  const Case cases[] = {{2, u"2"},         {12.5, u"12.5"},     {-0.25, u"-0.25"}, {0.1 + 0.2, u"0.3"},
                        {1e15, u"1E15"},   {1.5e-5, u"1.5E-5"}, {0, u"0"},         {360, u"360"},
                        {1.0 / 3, u"0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToSvgStr(c.V), c.Text) << c.V;
}

}  // namespace
}  // namespace yx
