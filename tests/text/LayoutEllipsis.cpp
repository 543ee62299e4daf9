// End, word and path ellipses, alone and with word breaking.
#include <gtest/gtest.h>

#include "tests/text/LayoutFakePainter.h"

namespace yx::test {
namespace {

// One single-line case: the text, R's width in pixels (R is 13 px high), the flags, the expected
// text of the one run, and its underline within that text (UlLength 0 for none).
struct TEllipsisCase {
  const char* Name;
  friend void PrintTo(const TEllipsisCase& c, std::ostream* os) { *os << c.Name; }
  std::u16string_view Text;
  int Width;
  uint32_t Format;
  std::u16string_view Drawn;
  int UlStart = 0, UlLength = 0;
};

// "abcdef" is 42 px, one pixel over 41, and "abc..." would also be 42, so only "ab..." fits. For
// the paths, 119 px holds 17 characters, exactly C:\a\...\file.txt. 125 px still holds 17, and
// only 126 adds the "v". In PathMnemonicInTail, UlStart 9 is the "f" of the drawn file.txt.
class LayoutEllipsisLine : public ::testing::TestWithParam<TEllipsisCase> {};

TEST_P(LayoutEllipsisLine, DrawnText) {
  const TEllipsisCase& c = GetParam();
  TLayoutResult res = Layout(c.Text, TRect(0, 0, c.Width, 13), c.Format | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 1u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, c.Drawn) << Dump(res);
  EXPECT_EQ(res.Runs[0].UlLength, c.UlLength) << Dump(res);
  if (c.UlLength) {
    EXPECT_EQ(res.Runs[0].UlStart, c.UlStart) << Dump(res);
  }
  // Whatever was cut fits, unless not even "..." does.
  if (res.Runs[0].Text != c.Text && c.Width >= 21) {
    TFakePainter p;
    EXPECT_LE(p.TextWidth(res.Runs[0].Text), c.Width);
  }
}

// 35 px = five characters.
const TEllipsisCase kEllipsisCases[] = {
    {"EndFits", u"abcde", 35, DT_END_ELLIPSIS, u"abcde"},
    {"End", u"abcdefghij", 35, DT_END_ELLIPSIS, u"ab..."},
    {"EndOnePixelShort", u"abcdef", 41, DT_END_ELLIPSIS, u"ab..."},
    {"EndRoomForEllipsisOnly", u"abcdefghij", 21, DT_END_ELLIPSIS, u"..."},
    {"EndNoRoomAtAll", u"abcdefghij", 10, DT_END_ELLIPSIS, u"..."},
    {"EndKeepsClusters", u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405", 35, DT_END_ELLIPSIS,
     u"\U0001D400\U0001D401..."},
    {"EndKeepsMarks", u"ae\u0301e\u0301fgh", 35, DT_END_ELLIPSIS, u"ae\u0301..."},
    {"Word", u"abcdefghij", 35, DT_WORD_ELLIPSIS, u"ab..."},
    {"WordFits", u"abc de", 42, DT_WORD_ELLIPSIS, u"abc de"},
    {"NoEllipsisFlag", u"abcdefghij", 35, 0, u"abcdefghij"},
    // Mnemonics survive when their character is kept.
    {"MnemonicKept", u"&abcdefghij", 35, DT_END_ELLIPSIS, u"ab...", 0, 1},
    {"MnemonicCut", u"abc&defghij", 35, DT_END_ELLIPSIS, u"ab..."},
    // Path ellipsis keeps the last component and as much of the start as fits.
    {"Path", u"C:\\a\\very\\long\\path\\file.txt", 119, DT_PATH_ELLIPSIS, u"C:\\a\\...\\file.txt"},
    {"PathSixPixelsMore", u"C:\\a\\very\\long\\path\\file.txt", 125, DT_PATH_ELLIPSIS, u"C:\\a\\...\\file.txt"},
    {"PathOneCharMore", u"C:\\a\\very\\long\\path\\file.txt", 126, DT_PATH_ELLIPSIS, u"C:\\a\\v...\\file.txt"},
    {"PathFits", u"C:\\a\\file.txt", 91, DT_PATH_ELLIPSIS, u"C:\\a\\file.txt"},
    {"PathSlashes", u"/usr/share/doc/file.txt", 105, DT_PATH_ELLIPSIS, u"/us.../file.txt"},
    {"PathMixedSeparators", u"C:\\dir/sub\\x.txt", 77, DT_PATH_ELLIPSIS, u"C:...\\x.txt"},
    {"PathOnlyComponent", u"C:\\dir\\file.txt", 84, DT_PATH_ELLIPSIS, u"...\\file.txt"},
    // The last component alone does not fit: cut at the end instead.
    {"PathFallsBackToEnd", u"C:\\dir\\averyveryverylongname.txt", 70, DT_PATH_ELLIPSIS, u"C:\\dir\\..."},
    {"PathNoSeparator", u"abcdefghij", 35, DT_PATH_ELLIPSIS, u"ab..."},
    {"PathMnemonicInTail", u"C:\\a\\very\\long\\path\\&file.txt", 119, DT_PATH_ELLIPSIS,
     u"C:\\a\\...\\file.txt", 9, 1},
    {"PathMnemonicInKeptHead", u"&C:\\a\\very\\long\\path\\file.txt", 119, DT_PATH_ELLIPSIS,
     u"C:\\a\\...\\file.txt", 0, 1},
    {"PathMnemonicCut", u"C:\\a\\v&ery\\long\\path\\file.txt", 119, DT_PATH_ELLIPSIS, u"C:\\a\\...\\file.txt"},
    {"PathAndEnd", u"C:\\dir\\averyveryverylongname.txt", 70, DT_PATH_ELLIPSIS | DT_END_ELLIPSIS,
     u"C:\\dir\\..."},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutEllipsisLine, ::testing::ValuesIn(kEllipsisCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutEllipsis, EllipsifiedLineIsAlignedByItsNewWidth) {
  TLayoutResult res = Layout(u"abcdefghij", TRect(0, 0, 38, 13), DT_END_ELLIPSIS | DT_RIGHT | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 1u);
  EXPECT_EQ(res.Runs[0].Text, u"ab...");
  // "ab..." is 35 px, so in 38 px it starts at 3 when right-aligned and at (38 - 35) / 2 = 1 when
  // centred. The cut width sets the position, not the full text's 70 px.
  EXPECT_EQ(res.Runs[0].X, 3);
  res = Layout(u"abcdefghij", TRect(0, 0, 38, 13), DT_END_ELLIPSIS | DT_CENTER | DT_SINGLELINE);
  EXPECT_EQ(res.Runs[0].X, 1);
}

TEST(LayoutEllipsis, EveryTooWideLineIsCut) {
  TLayoutResult res = Layout(u"abcdefghij\nxy\nklmnopqrst", TRect(0, 0, 35, 100), DT_END_ELLIPSIS);
  // Each line is cut on its own: the 14 px "xy" fits in 35 and stays whole.
  EXPECT_EQ(RunTexts(res), (std::vector<std::u16string>{u"ab...", u"xy", u"kl..."})) << Dump(res);
  res = Layout(u"abcdefghijkl\nC:\\x\\y\\z.txt", TRect(0, 0, 77, 100), DT_PATH_ELLIPSIS);
  // 77 px holds eleven characters, which gives "abcdefgh..." and cuts the 12-character path to
  // C:...\z.txt.
  EXPECT_EQ(RunTexts(res), (std::vector<std::u16string>{u"abcdefgh...", u"C:...\\z.txt"})) << Dump(res);
}

TEST(LayoutEllipsis, LongWordInWrappedTextIsCut) {
  for (uint32_t flag : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS}) {
    TLayoutResult res = Layout(u"a verylongword b", TRect(0, 0, 35, 100), DT_WORDBREAK | flag);
    // Both flags cut only the word wider than 35 px, to "ve...", while the short words around it
    // wrap normally.
    EXPECT_EQ(RunTexts(res), (std::vector<std::u16string>{u"a", u"ve...", u"b"})) << Dump(res);
  }
}

TEST(LayoutEllipsis, EndEllipsisMarksTextBelowTheRectangle) {
  struct TCase {
    const char* Name;
    std::u16string_view Text;
    TRect R;
    uint32_t Format;
    std::vector<std::u16string> Lines;
    int Height;
  } cases[] = {
      // Two lines show; the second carries the rest of the paragraph.
      {"Cut", u"aaa bbb ccc ddd eee", TRect(0, 0, 49, 26), DT_WORDBREAK | DT_END_ELLIPSIS,
       {u"aaa bbb", u"ccc ..."}, 26},
      {"NoEllipsisFlag", u"aaa bbb ccc ddd eee", TRect(0, 0, 49, 26), DT_WORDBREAK, {u"aaa bbb", u"ccc ddd"}, 26},
      // Word ellipsis is about words wider than the line, not about height.
      {"WordEllipsisDoesNotMark", u"aaa bbb ccc ddd eee", TRect(0, 0, 49, 26), DT_WORDBREAK | DT_WORD_ELLIPSIS,
       {u"aaa bbb", u"ccc ddd"}, 26},
      {"EverythingFits", u"aaa bbb ccc", TRect(0, 0, 49, 26), DT_WORDBREAK | DT_END_ELLIPSIS,
       {u"aaa bbb", u"ccc"}, 26},
      // The next paragraph does not show, but this one ends on the line.
      {"ParagraphEndsOnLastLine", u"aaa bbb\nccc", TRect(0, 0, 49, 13), DT_WORDBREAK | DT_END_ELLIPSIS,
       {u"aaa bbb"}, 13},
      // The message text flags (43024): a partly visible line is dropped,
      // the last whole one is cut.
      {"MessageText", u"This is a message that wraps", TRect(0, 0, 70, 30),
       DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS, {u"This is a", u"message..."}, 26},
      {"NoClipDrawsEverything", u"aaa bbb ccc ddd eee", TRect(0, 0, 49, 26),
       DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOCLIP, {u"aaa bbb", u"ccc ddd", u"eee"}, 39},
  };
  for (const auto& c : cases) {
    TLayoutResult res = Layout(c.Text, c.R, c.Format);
    // 49 px holds seven characters, so the last visible line becomes "ccc ...". In MessageText, 70
    // px holds ten characters, and DT_EDITCONTROL drops the line at 26 that 30 px would show only
    // in part, so "message..." ends the second line.
    EXPECT_EQ(RunTexts(res), c.Lines) << c.Name << ": " << Dump(res);
    EXPECT_EQ(res.Height, c.Height) << c.Name;
  }
}

TEST(LayoutEllipsis, CalcRectIsNotCutVertically) {
  TLayoutResult res =
      Layout(u"aaa bbb ccc ddd eee", TRect(0, 0, 49, 26), DT_WORDBREAK | DT_END_ELLIPSIS | DT_CALCRECT);
  // Measuring keeps all three lines, 39 px, even though drawing into the 26 px rectangle would
  // show two and cut the second.
  EXPECT_EQ(res.R, TRect(0, 0, 49, 39));
  EXPECT_EQ(res.Height, 39);
}

}  // namespace
}  // namespace yx::test
