// Word breaking: spaces, long words with and without DT_EDITCONTROL, CJK
// text, clusters that must stay whole.
#include <gtest/gtest.h>

#include "tests/text/LayoutFakePainter.h"

namespace yx::test {
namespace {

struct TWrapCase {
  const char* Name;
  friend void PrintTo(const TWrapCase& c, std::ostream* os) { *os << c.Name; }
  std::u16string_view Text;
  int Width;  // of the rectangle
  uint32_t Format;
  std::vector<std::u16string> Lines;  // one run per line, from the top
};

class LayoutWrap : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(LayoutWrap, Lines) {
  const TWrapCase& c = GetParam();
  TLayoutResult res = Layout(c.Text, TRect(0, 0, c.Width, 1000), c.Format | DT_WORDBREAK);
  EXPECT_EQ(RunTexts(res), c.Lines) << Dump(res);
  for (size_t i = 0; i < res.Runs.size(); ++i) EXPECT_EQ(res.Runs[i].Y, int(i) * 13) << Dump(res);
  EXPECT_EQ(res.Height, int(c.Lines.size()) * 13);
}

const TWrapCase kWrapCases[] = {
    {"FitsExactly", u"hello world", 77, 0, {u"hello world"}},
    {"OnePixelShort", u"hello world", 76, 0, {u"hello", u"world"}},
    {"EachWordALine", u"hello world", 35, 0, {u"hello", u"world"}},
    {"SeveralPerLine", u"aa bb cc dd ee", 35, 0, {u"aa bb", u"cc dd", u"ee"}},
    // Spaces at a break hang: they are not drawn and do not force a break.
    {"SpaceRunAtBreak", u"aa     bb", 28, 0, {u"aa", u"bb"}},
    {"SpaceAfterFullLine", u"aaaaa bb", 35, 0, {u"aaaaa", u"bb"}},
    // Leading spaces of a paragraph are part of its first line.
    {"LeadingSpacesKept", u"  aa bb", 35, 0, {u"  aa", u"bb"}},
    {"LeadingSpacesEveryParagraph", u" a\n b", 100, 0, {u" a", u" b"}},
    // Trailing spaces at the end of a paragraph stay when they fit.
    {"TrailingSpacesFit", u"ab  ", 100, 0, {u"ab  "}},
    {"TrailingSpacesOverflow", u"ab  ", 21, 0, {u"ab"}},
    // A word wider than the line stays whole on a line of its own...
    {"LongWord", u"a verylongword b", 35, 0, {u"a", u"verylongword", u"b"}},
    {"LongWordFirst", u"verylongword b", 35, 0, {u"verylongword", u"b"}},
    // ...unless the text is an edit control's: then it is cut.
    {"LongWordEdit", u"a verylongword b", 35, DT_EDITCONTROL, {u"a", u"veryl", u"ongwo", u"rd b"}},
    {"EditNarrowerThanAChar", u"abc", 3, DT_EDITCONTROL, {u"a", u"b", u"c"}},
    {"EditShortWordsUnchanged", u"aa bb cc", 35, DT_EDITCONTROL, {u"aa bb", u"cc"}},
    // Ideographs break anywhere (14 px each in the fake font).
    {"Cjk", u"中文字符测试", 42, 0, {u"中文字", u"符测试"}},
    {"CjkOddWidth", u"中文字符测试", 50, 0, {u"中文字", u"符测试"}},
    {"CjkNoFullWidthBreak", u"中文字符测试", 42, DT_NOFULLWIDTHCHARBREAK, {u"中文字符测试"}},
    {"Kana", u"ひらがなカタカナ", 56, 0, {u"ひらがな", u"カタカナ"}},
    {"CjkPunctuation", u"中文。中文", 42, 0, {u"中文。", u"中文"}},
    {"Hangul", u"\uD55C\uAD6D\uC5B4\uD55C\uAD6D\uC5B4", 21, 0,
     {u"\uD55C\uAD6D\uC5B4", u"\uD55C\uAD6D\uC5B4"}},
    // Latin next to CJK may break at the join.
    {"LatinThenCjk", u"ab中文", 35, 0, {u"ab中", u"文"}},
    {"CjkThenLatin", u"中abc", 30, 0, {u"中", u"abc"}},
    {"MixedWithSpaces", u"OK 确定 Cancel", 56, 0, {u"OK 确定", u"Cancel"}},
    // Explicit breaks still end lines.
    {"ParagraphsWrapSeparately", u"aa bb\ncc dd ee", 35, 0, {u"aa bb", u"cc dd", u"ee"}},
    {"CrLfInWrap", u"aa\r\nbb cc dd", 35, 0, {u"aa", u"bb cc", u"dd"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutWrap, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutWrap, EmptyParagraphsKeepTheirLines) {
  TLayoutResult res = Layout(u"aa bb\n\ncc", TRect(0, 0, 20, 1000), DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 3u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Y, 0);
  EXPECT_EQ(res.Runs[1].Y, 13);
  EXPECT_EQ(res.Runs[2].Text, u"cc");
  EXPECT_EQ(res.Runs[2].Y, 39);
  EXPECT_EQ(res.Height, 52);
}

TEST(LayoutWrap, TrailingSpacesDoNotCountForAlignment) {
  // "aaaa " breaks after the space: the line is 28 px, not 35.
  TLayoutResult res = Layout(u"aaaa bb", TRect(0, 0, 35, 100), DT_WORDBREAK | DT_CENTER);
  ASSERT_EQ(res.Runs.size(), 2u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, u"aaaa");
  EXPECT_EQ(res.Runs[0].X, (35 - 28) / 2);
  EXPECT_EQ(res.Runs[1].X, (35 - 14) / 2);
  res = Layout(u"aaaa bb", TRect(0, 0, 35, 100), DT_WORDBREAK | DT_RIGHT);
  EXPECT_EQ(res.Runs[0].X, 35 - 28);
  EXPECT_EQ(res.Runs[1].X, 35 - 14);
}

TEST(LayoutWrap, WordBreakThatFitsIsOneLineCentred) {
  // The caption flags without single line: centred, one line, at the top.
  TLayoutResult res = Layout(u"OK", TRect(0, 0, 75, 25), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 1u);
  EXPECT_EQ(res.Runs[0].X, (75 - 14) / 2);
  EXPECT_EQ(res.Runs[0].Y, 0);
  EXPECT_EQ(res.Height, 13);
}

// ---- clusters ------------------------------------------------------------------

bool HasLoneSurrogate(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

TEST(LayoutClusters, CutsKeepSurrogatePairsAndMarksWhole) {
  struct TCase {
    const char* Name;
    std::u16string_view Text;
    int Width;
    std::vector<std::u16string> Lines;
  } cases[] = {
      // Mathematical bold letters are one code point, two code units each.
      {"PairsTwoPerLine", u"\U0001D400\U0001D401\U0001D402", 14,
       {u"\U0001D400\U0001D401", u"\U0001D402"}},
      {"PairNarrowerThanAChar", u"\U0001D400\U0001D401", 3, {u"\U0001D400", u"\U0001D401"}},
      {"MarksStayWithBase", u"e\u0301e\u0301e\u0301", 7, {u"e\u0301", u"e\u0301", u"e\u0301"}},
      {"SeveralMarks", u"a\u0301\u0302b", 7, {u"a\u0301\u0302", u"b"}},
      {"VariationSelector", u"x\u2764\uFE0Fy", 7, {u"x", u"\u2764\uFE0F", u"y"}},
      {"ZeroWidthJoiner", u"\U0001F468\u200D\U0001F469z", 14,
       {u"\U0001F468\u200D\U0001F469", u"z"}},
      // An unpaired surrogate is a character of its own and never crashes.
      {"LoneHighSurrogate", u"a\xD800" u"b", 7, {u"a", u"\xD800", u"b"}},
  };
  for (const auto& c : cases) {
    TLayoutResult res = Layout(c.Text, TRect(0, 0, c.Width, 1000), DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_EQ(RunTexts(res), c.Lines) << c.Name << ": " << Dump(res);
    if (std::string_view(c.Name) != "LoneHighSurrogate") {
      for (const auto& r : res.Runs) EXPECT_FALSE(HasLoneSurrogate(r.Text)) << c.Name << ": " << Dump(res);
    }
  }
}

TEST(LayoutClusters, SupplementaryIdeographsBreakAsPairs) {
  // CJK extension B ideographs (surrogate pairs) break between characters.
  TLayoutResult res = Layout(u"\U00020000\U00020001\U00020002", TRect(0, 0, 10, 100), DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 3u) << Dump(res);
  for (const auto& r : res.Runs) {
    EXPECT_EQ(r.Text.size(), 2u);
    EXPECT_FALSE(HasLoneSurrogate(r.Text));
  }
}

}  // namespace
}  // namespace yx::test
