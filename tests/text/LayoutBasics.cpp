// Placement, line breaks, CALCRECT, prefixes, tabs and clipping of the
// DrawText-compatible layout engine, against the monospace fake painter
// (7 px per character, 13 px lines).
#include <gtest/gtest.h>

#include "tests/text/LayoutFakePainter.h"

namespace yx::test {
namespace {

// One row of the placement table: a text, rectangle and format that lay out as exactly one run,
// the expected top-left corner of that run, and the height the layout returns.
struct TPlaceCase {
  const char* Name;
  // Gives gtest a printer, so a failing parameter is reported by its case name instead of as raw
  // bytes.
  friend void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.Name; }
  std::u16string_view Text;
  TRect R;
  uint32_t Format;
  int X, Y;    // of the single run
  int Height;  // returned
};

class LayoutPlacement : public ::testing::TestWithParam<TPlaceCase> {};

// Each row must give exactly one run. The rectangle is checked last to show that plain drawing
// hands R back as given, unlike DT_CALCRECT.
TEST_P(LayoutPlacement, RunPositionAndReturnValue) {
  const TPlaceCase& c = GetParam();
  TLayoutResult res = Layout(c.Text, c.R, c.Format);
  ASSERT_EQ(res.Runs.size(), 1u) << Dump(res);
  EXPECT_EQ(res.Runs[0].X, c.X) << Dump(res);
  EXPECT_EQ(res.Runs[0].Y, c.Y) << Dump(res);
  // The returned height can fall below one line or go above it. VCenterTooLow has 10 - 13 = -3 px
  // of room, which halves toward zero to -1, so the run sits at Y = -1 and -1 + 13 - 0 = 12 is
  // returned. Bottom places the run at 60 - 13 = 47 and returns 47 + 13 - 20 = 40.
  EXPECT_EQ(res.Height, c.Height);
  EXPECT_EQ(res.R, c.R) << "drawing must not change the rectangle";
}

// R = (10, 20, 110, 60): 100 x 40. "abc" is 21 px wide.
constexpr TRect kR{10, 20, 110, 60};
// Horizontal offsets come from R's width less the line width. Center has 100 - 21 = 79, and 79 / 2
// = 39 gives X = 49. CenterOddRoom has 101 - 14 = 87, halved to 43. The bare numbers 37, 38 and 40
// are DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_VCENTER | DT_SINGLELINE and DT_BOTTOM
// | DT_SINGLELINE. ButtonCaption places "hello world foo" like CenterTooWide, at X = 8.
const TPlaceCase kPlaceCases[] = {
    {"Left", u"abc", kR, DT_LEFT | DT_SINGLELINE, 10, 20, 13},
    {"Center", u"abc", kR, DT_CENTER | DT_SINGLELINE, 10 + 79 / 2, 20, 13},
    {"Right", u"abc", kR, DT_RIGHT | DT_SINGLELINE, 110 - 21, 20, 13},
    {"CenterBeatsRight", u"abc", kR, DT_CENTER | DT_RIGHT | DT_SINGLELINE, 49, 20, 13},
    {"CenterOddRoom", u"ab", TRect(0, 0, 101, 13), DT_CENTER | DT_SINGLELINE, 43, 0, 13},
    // Wider than the rectangle: (100 - 105) / 2 truncates toward zero.
    {"CenterTooWide", u"hello world foo", kR, DT_CENTER | DT_SINGLELINE, 10 - 2, 20, 13},
    {"RightTooWide", u"hello world foo", kR, DT_RIGHT | DT_SINGLELINE, 110 - 105, 20, 13},
    // Vertical placement and the platform's return value (offset of the
    // bottom of the text from R.Top).
    {"VCenter", u"abc", kR, DT_VCENTER | DT_SINGLELINE, 10, 20 + 27 / 2, 13 + 27 / 2 + 0},
    {"Bottom", u"abc", kR, DT_BOTTOM | DT_SINGLELINE, 10, 60 - 13, 40},
    {"VCenterTooLow", u"abc", TRect(0, 0, 50, 10), DT_VCENTER | DT_SINGLELINE, 0, -1, 12},
    {"BottomTooLow", u"abc", TRect(0, 0, 50, 10), DT_BOTTOM | DT_SINGLELINE, 0, -3, 10},
    // Without DT_SINGLELINE vertical alignment does nothing.
    {"VCenterMultiLine", u"abc", kR, DT_VCENTER, 10, 20, 13},
    {"BottomMultiLine", u"abc", kR, DT_BOTTOM | DT_RIGHT, 89, 20, 13},
    // The button caption flags $35: one centred line, word break ignored.
    {"ButtonCaption", u"hello world foo", kR, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK, 8, 33, 26},
    {"CenterVCenter", u"abc", kR, 37, 49, 33, 26},
    {"RightVCenter", u"abc", kR, 38, 89, 33, 26},
    {"LeftBottom", u"abc", kR, 40, 10, 47, 40},
    // Right-to-left reading keeps the alignment it is given.
    {"RtlLeft", u"abc", kR, DT_RTLREADING | DT_SINGLELINE, 10, 20, 13},
    {"RtlRight", u"abc", kR, DT_RTLREADING | DT_RIGHT | DT_SINGLELINE, 89, 20, 13},
    // Flags without an effect here.
    {"IgnoredFlags", u"abc", kR, DT_MODIFYSTRING | DT_INTERNAL | DT_CENTER | DT_SINGLELINE, 49, 20, 13},
};

// The last argument names each generated test after its case, so every Name must be unique and
// usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutPlacement, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutPlacement, VCenterReturnIsOffsetOfTextBottom) {
  // 27 px of room: the line starts 13 px down and ends 26 px below R.Top.
  TLayoutResult res = Layout(u"abc", kR, DT_VCENTER | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 1u);
  EXPECT_EQ(res.Runs[0].Y, 33);
  EXPECT_EQ(res.Height, res.Runs[0].Y + 13 - kR.Top);
}

TEST(LayoutPlacement, AlignmentUsesTheWidthOfTheWholeLine) {
  // "AV" kerns by one pixel: the right-aligned run must end exactly at the
  // right edge, which only a whole-line measurement gives.
  TFakePainter p;
  p.KernAV = true;
  TLayoutResult res = Layout(u"xAV", TRect(0, 0, 100, 13), DT_RIGHT | DT_SINGLELINE, &p);
  ASSERT_EQ(res.Runs.size(), 1u);
  // "xAV" is 3 x 7 = 21 px less the 1 px of kerning, so 20 px, and the right-aligned run starts at
  // 80. Summing the characters one by one would give 79.
  EXPECT_EQ(res.Runs[0].X, 100 - 20);
  TFakePainter q;
  q.KernAV = true;
  res = Layout(u"AV", TRect(0, 0, 100, 13), DT_CENTER | DT_SINGLELINE, &q);
  // "AV" is 14 - 1 = 13 px wide, so the centred run starts at (100 - 13) / 2 = 43.
  EXPECT_EQ(res.Runs[0].X, (100 - 13) / 2);
}

TEST(LayoutPlacement, ExternalLeadingOnlyWithTheFlag) {
  TFakePainter p;
  p.ExternalLeadingValue = 3;
  TLayoutResult res = Layout(u"a\nb\nc", TRect(0, 0, 50, 100), DT_EXTERNALLEADING, &p);
  ASSERT_EQ(res.Runs.size(), 3u);
  // With DT_EXTERNALLEADING each line advances 13 + 3 = 16 px: the runs sit at 0, 16 and 32, and
  // the three lines return 48.
  EXPECT_EQ(res.Runs[1].Y, 16);
  EXPECT_EQ(res.Runs[2].Y, 32);
  EXPECT_EQ(res.Height, 48);
  TFakePainter q;
  q.ExternalLeadingValue = 3;
  // Without the flag the painter's leading of 3 is ignored, so lines stay 13 px apart: the third
  // run is at 26 and 39 is returned.
  res = Layout(u"a\nb\nc", TRect(0, 0, 50, 100), 0, &q);
  EXPECT_EQ(res.Runs[2].Y, 26);
  EXPECT_EQ(res.Height, 39);
}

// ---- explicit line breaks --------------------------------------------------

struct TLine {
  int Y;
  std::u16string_view Text;
};

// One row of the break table: the runs expected top to bottom in a 200 x 200 rectangle, and the
// returned height.
struct TBreakCase {
  const char* Name;
  friend void PrintTo(const TBreakCase& c, std::ostream* os) { *os << c.Name; }
  std::u16string_view Text;
  uint32_t Format;
  std::vector<TLine> Lines;  // drawn runs (empty lines draw nothing)
  int Height;
};

class LayoutBreaks : public ::testing::TestWithParam<TBreakCase> {};

TEST_P(LayoutBreaks, LinesAndHeight) {
  const TBreakCase& c = GetParam();
  // The rectangle is large enough that no case is wrapped or cut short, so only the break rules
  // decide the lines.
  TLayoutResult res = Layout(c.Text, TRect(0, 0, 200, 200), c.Format);
  ASSERT_EQ(res.Runs.size(), c.Lines.size()) << Dump(res);
  for (size_t i = 0; i < c.Lines.size(); ++i) {
    EXPECT_EQ(res.Runs[i].Y, c.Lines[i].Y) << i << ": " << Dump(res);
    EXPECT_EQ(res.Runs[i].Text, c.Lines[i].Text) << i << ": " << Dump(res);
    // No row sets an alignment flag, so every run must start at the left edge.
    EXPECT_EQ(res.Runs[i].X, 0);
  }
  EXPECT_EQ(res.Height, c.Height);
}

// CR followed by LF is one break, but "\n\r" is two breaks with an empty line between them, which
// puts "cd" at 26. A final break opens no new line, but an empty line before it still counts, so
// "ab\n\n" returns 26. Empty text and a lone break both return one line, 13.
const TBreakCase kBreakCases[] = {
    {"LF", u"ab\ncd", 0, {{0, u"ab"}, {13, u"cd"}}, 26},
    {"CR", u"ab\rcd", 0, {{0, u"ab"}, {13, u"cd"}}, 26},
    {"CRLF", u"ab\r\ncd", 0, {{0, u"ab"}, {13, u"cd"}}, 26},
    {"LFCR", u"ab\n\rcd", 0, {{0, u"ab"}, {26, u"cd"}}, 39},
    {"EmptyLines", u"a\n\n\nb", 0, {{0, u"a"}, {39, u"b"}}, 52},
    {"TrailingBreakAddsNoLine", u"ab\n", 0, {{0, u"ab"}}, 13},
    {"TrailingCRLF", u"ab\r\n", 0, {{0, u"ab"}}, 13},
    {"TwoTrailingBreaks", u"ab\n\n", 0, {{0, u"ab"}}, 26},
    {"OnlyABreak", u"\n", 0, {}, 13},
    {"Empty", u"", 0, {}, 13},
    {"LeadingBreak", u"\nab", 0, {{13, u"ab"}}, 26},
    {"WithWordBreak", u"ab cd\r\nef", DT_WORDBREAK, {{0, u"ab cd"}, {13, u"ef"}}, 26},
    // A single line passes breaks through as characters.
    {"SingleLine", u"ab\r\ncd\n", DT_SINGLELINE, {{0, u"ab\r\ncd\n"}}, 13},
    {"SingleLineEmpty", u"", DT_SINGLELINE, {}, 13},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutBreaks, ::testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- DT_CALCRECT -------------------------------------------------------------

struct TCalcCase {
  const char* Name;
  friend void PrintTo(const TCalcCase& c, std::ostream* os) { *os << c.Name; }
  std::u16string_view Text;
  // In is the rectangle handed to the layout and Out the one it must come back as. In every row
  // only Right and Bottom move.
  TRect In;
  uint32_t Format;
  TRect Out;
  int Height;
};

class LayoutCalcRect : public ::testing::TestWithParam<TCalcCase> {};

TEST_P(LayoutCalcRect, MeasuresWithoutDrawing) {
  const TCalcCase& c = GetParam();
  // DT_CALCRECT is added to every row's format, and no run may be produced: the layout only
  // measures.
  TLayoutResult res = Layout(c.Text, c.In, c.Format | DT_CALCRECT);
  EXPECT_TRUE(res.Runs.empty()) << Dump(res);
  // Right becomes Left plus the widest line, and Bottom becomes Top plus the height of all lines,
  // whatever R held before. OneLine turns (5, 6, 5, 6) into (5, 6, 5 + 21, 6 + 13). EmptyText
  // pulls a right edge of 100 back to 5.
  EXPECT_EQ(res.R, c.Out) << res.R.Left << "," << res.R.Top << "," << res.R.Right << "," << res.R.Bottom;
  EXPECT_EQ(res.Height, c.Height);
}

// Widths at 7 px per character. ExplicitBreaks has lines "ab", "abcd" and "a", so it is 28 wide
// and 39 high. WordBreak at 50 px splits "hello world" into two 35 px words. WordBreakLongWord
// keeps "verylongword" whole at 84 px, wider than R. EditControlLongWord instead cuts it into
// three lines no wider than 35 px. Prefix draws "&ab" in 21 px, while NoPrefix counts all five
// characters, 35.
const TCalcCase kCalcCases[] = {
    {"OneLine", u"abc", TRect(5, 6, 5, 6), 0, TRect(5, 6, 26, 19), 13},
    {"EmptyText", u"", TRect(5, 6, 100, 100), 0, TRect(5, 6, 5, 19), 13},
    {"EmptySingleLine", u"", TRect(5, 6, 100, 100), DT_SINGLELINE, TRect(5, 6, 5, 19), 13},
    // Measuring captions with explicit breaks on (0, 0, 0, 0): no clipping.
    {"ExplicitBreaks", u"ab\r\nabcd\na", TRect(0, 0, 0, 0), 0, TRect(0, 0, 28, 39), 39},
    {"TrailingBreak", u"abcd\n", TRect(0, 0, 0, 0), 0, TRect(0, 0, 28, 13), 13},
    {"SingleLineKeepsBreaks", u"ab\ncd", TRect(0, 0, 0, 0), DT_SINGLELINE, TRect(0, 0, 35, 13), 13},
    {"WiderThanRect", u"abcdefgh", TRect(0, 0, 20, 5), 0, TRect(0, 0, 56, 13), 13},
    {"NarrowerThanRect", u"ab", TRect(0, 0, 200, 200), DT_CENTER, TRect(0, 0, 14, 13), 13},
    // Word break: the width of R constrains the lines.
    {"WordBreak", u"hello world", TRect(0, 0, 50, 0), DT_WORDBREAK, TRect(0, 0, 35, 26), 26},
    {"WordBreakFits", u"hello world", TRect(0, 0, 77, 0), DT_WORDBREAK, TRect(0, 0, 77, 13), 13},
    {"WordBreakLongWord", u"a verylongword", TRect(0, 0, 35, 0), DT_WORDBREAK, TRect(0, 0, 84, 26), 26},
    {"EditControlLongWord", u"verylongword", TRect(0, 0, 35, 0), DT_WORDBREAK | DT_EDITCONTROL,
     TRect(0, 0, 35, 39), 39},
    {"WordBreakZeroWidth", u"ab cde f", TRect(0, 0, 0, 0), DT_WORDBREAK, TRect(0, 0, 21, 39), 39},
    // Vertical alignment does not move a measurement.
    {"VCenterIgnored", u"abc", TRect(0, 10, 100, 50), DT_VCENTER | DT_SINGLELINE, TRect(0, 10, 21, 23), 13},
    {"BottomIgnored", u"abc", TRect(0, 10, 100, 50), DT_BOTTOM | DT_SINGLELINE, TRect(0, 10, 21, 23), 13},
    {"Prefix", u"&&&ab", TRect(0, 0, 0, 0), 0, TRect(0, 0, 21, 13), 13},
    {"NoPrefix", u"&&&ab", TRect(0, 0, 0, 0), DT_NOPREFIX, TRect(0, 0, 35, 13), 13},
    // The message-box sizing flags: wrapped and cut words, no vertical limit.
    {"MessageBox", u"aaaa bbbb cccc", TRect(0, 0, 35, 13),
     DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS, TRect(0, 0, 28, 39), 39},
    // A line that would be cut with an ellipsis measures as drawn.
    {"EndEllipsis", u"abcdefghij", TRect(0, 0, 35, 13), DT_END_ELLIPSIS | DT_SINGLELINE, TRect(0, 0, 35, 13), 13},
    {"ExpandTabs", u"a\tb", TRect(0, 0, 0, 0), DT_EXPANDTABS, TRect(0, 0, 63, 13), 13},
    {"TabNotExpanded", u"a\tb", TRect(0, 0, 0, 0), 0, TRect(0, 0, 21, 13), 13},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutCalcRect, ::testing::ValuesIn(kCalcCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutCalcRect, MatchesWhatIsDrawn) {
  // The measured rectangle, handed back for drawing, shows every line.
  const std::u16string_view text = u"The quick brown fox\njumps over the lazy dog";
  const uint32_t fmt = DT_WORDBREAK | DT_CENTER;
  // The zero height leaves only the 70 px width to limit wrapping; DT_CALCRECT then supplies the
  // bottom.
  TRect r(3, 4, 3 + 70, 4);
  TLayoutResult calc = Layout(text, r, fmt | DT_CALCRECT);
  // The measured rectangle goes straight back with the same flags minus DT_CALCRECT. The checks
  // below hold only if measuring and drawing break the lines the same way.
  TLayoutResult draw = Layout(text, calc.R, fmt);
  EXPECT_EQ(draw.Height, calc.Height);
  ASSERT_FALSE(draw.Runs.empty());
  // The last drawn line, one 13 px line of the fake painter, must end exactly at the measured
  // bottom.
  EXPECT_EQ(draw.Runs.back().Y + 13, calc.R.Bottom);
  int widest = 0;
  for (const auto& run : draw.Runs) {
    widest = std::max(widest, int(run.Text.size()) * 7);
    EXPECT_GE(run.X, calc.R.Left);
    EXPECT_LE(run.X + int(run.Text.size()) * 7, calc.R.Right) << Dump(draw);
  }
  // The widest drawn run must equal the measured width. Since that width is also what keeps
  // centred runs between Left and Right, both checks depend on it.
  EXPECT_EQ(widest, calc.R.Width());
}

// ---- prefixes ----------------------------------------------------------------

struct TPrefixCase {
  const char* Name;
  friend void PrintTo(const TPrefixCase& c, std::ostream* os) { *os << c.Name; }
  // Drawn is the text left after prefix handling. UlStart and UlLength give the underlined range
  // of Drawn in UTF-16 units, and UlLength 0 means no underline.
  std::u16string_view Text;
  uint32_t Format;
  std::u16string_view Drawn;
  int UlStart, UlLength;
};

class LayoutPrefix : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(LayoutPrefix, DrawnTextAndUnderline) {
  const TPrefixCase& c = GetParam();
  TLayoutResult res = Layout(c.Text, TRect(0, 0, 200, 20), c.Format | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 1u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, c.Drawn) << Dump(res);
  EXPECT_EQ(res.Runs[0].UlLength, c.UlLength) << Dump(res);
  // UlStart is compared only when an underline is expected, so rows without a mnemonic ignore
  // whatever start the layout reports.
  if (c.UlLength) {
    EXPECT_EQ(res.Runs[0].UlStart, c.UlStart) << Dump(res);
  }
}

// "&&" draws one "&" and never marks a mnemonic. Only the first single "&" underlines, though
// later ones are still removed, so "&a&b" draws "ab". An "&" with nothing after it stays. The
// underline spans the whole character it marks: both units of a surrogate pair, or a letter with
// its combining mark.
const TPrefixCase kPrefixCases[] = {
    {"First", u"&File", 0, u"File", 0, 1},
    {"Middle", u"Fi&le", 0, u"File", 2, 1},
    {"Last", u"Fil&e", 0, u"File", 3, 1},
    {"Double", u"a&&b", 0, u"a&b", 0, 0},
    {"DoubleThenMnemonic", u"a&&&b", 0, u"a&b", 2, 1},
    {"OnlyDoubles", u"&&&&", 0, u"&&", 0, 0},
    {"Trailing", u"ab&", 0, u"ab&", 0, 0},
    {"TrailingAfterDouble", u"ab&&&", 0, u"ab&&", 0, 0},
    {"FirstMnemonicWins", u"&a&b", 0, u"ab", 0, 1},
    {"MnemonicSpace", u"a& b", 0, u"a b", 1, 1},
    {"SurrogatePair", u"&\U0001D400x", 0, u"\U0001D400x", 0, 2},
    {"CombiningMark", u"x&e\u0301y", 0, u"xe\u0301y", 1, 2},
    {"NoPrefix", u"&File && a&", DT_NOPREFIX, u"&File && a&", 0, 0},
    {"HidePrefix", u"&File && more", DT_HIDEPREFIX, u"File & more", 0, 0},
    // On one line a line break is just a character: "&" before it stays.
    {"BeforeBreakSingleLine", u"a&\nb", 0, u"a&\nb", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutPrefix, ::testing::ValuesIn(kPrefixCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutPrefix, EachLineHasItsOwnMnemonic) {
  TLayoutResult res = Layout(u"&open\nsa&ve&\n&&x", TRect(0, 0, 200, 100), 0);
  ASSERT_EQ(res.Runs.size(), 3u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, u"open");
  EXPECT_EQ(res.Runs[0].UlStart, 0);
  EXPECT_EQ(res.Runs[0].UlLength, 1);
  // The "&" right before the line break is the line's last character, so it is kept. The underline
  // index 2 counts within "save&", after the earlier "&" was removed.
  EXPECT_EQ(res.Runs[1].Text, u"save&");
  EXPECT_EQ(res.Runs[1].UlStart, 2);
  EXPECT_EQ(res.Runs[1].UlLength, 1);
  // "&&" collapses to "&" on the third line, and with no single "&" left, that line has no
  // underline.
  EXPECT_EQ(res.Runs[2].Text, u"&x");
  EXPECT_EQ(res.Runs[2].UlLength, 0);
}

TEST(LayoutPrefix, MnemonicOnAWrappedLine) {
  // "E&xit" wraps onto the second line; its underline goes with it.
  TLayoutResult res = Layout(u"Save and E&xit", TRect(0, 0, 60, 100), DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 2u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, u"Save and");
  EXPECT_EQ(res.Runs[0].UlLength, 0);
  EXPECT_EQ(res.Runs[1].Text, u"Exit");
  EXPECT_EQ(res.Runs[1].UlStart, 1);
  EXPECT_EQ(res.Runs[1].UlLength, 1);
}

TEST(LayoutPrefix, RemovedPrefixesDoNotCountInWidth) {
  TLayoutResult res = Layout(u"&File", TRect(0, 0, 100, 13), DT_RIGHT | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 1u);
  // The removed "&" takes no width: "File" is 28 px, so the run starts at 72. With DT_NOPREFIX the
  // five characters take 35 px and the run starts at 65.
  EXPECT_EQ(res.Runs[0].X, 100 - 28);
  res = Layout(u"&File", TRect(0, 0, 100, 13), DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(res.Runs[0].X, 100 - 35);
}

TEST(LayoutPrefix, PrefixOnlyDrawsNothingButMeasures) {
  TLayoutResult res = Layout(u"&File\nEdit", TRect(0, 0, 100, 100), DT_PREFIXONLY);
  EXPECT_TRUE(res.Runs.empty()) << Dump(res);
  // DT_PREFIXONLY draws no run, yet the two lines still add up to a height of 26.
  EXPECT_EQ(res.Height, 26);
}

// ---- tabs --------------------------------------------------------------------

TEST(LayoutTabs, ExpandedTabsSplitTheLineAtStops) {
  // Default stops are 56 px apart, eight characters of 7 px. "abcdefgh" ends exactly on 56, so the
  // next run moves to 112, as it does after the 63 px "abcdefghi". A tab size of 2 puts stops
  // every 14 px, so after the 21 px "abc" the next run starts at 28.
  struct TCase {
    std::u16string_view Text;
    uint32_t Format;
    // Each expanded tab ends the current run, and the next run starts at the following stop.
    std::vector<std::pair<int, std::u16string_view>> Runs;  // X, text
  } cases[] = {
      {u"a\tb", DT_EXPANDTABS, {{0, u"a"}, {56, u"b"}}},
      // A segment reaching a stop exactly moves on to the next stop.
      {u"abcdefgh\tb", DT_EXPANDTABS, {{0, u"abcdefgh"}, {112, u"b"}}},
      {u"abcdefghi\tb", DT_EXPANDTABS, {{0, u"abcdefghi"}, {112, u"b"}}},
      {u"\t\tx", DT_EXPANDTABS, {{112, u"x"}}},
      {u"a\tb\tc", DT_EXPANDTABS, {{0, u"a"}, {56, u"b"}, {112, u"c"}}},
      // Tab size from the format's second byte: 2 characters.
      {u"a\tb", DT_EXPANDTABS | DT_TABSTOP | (2u << 8), {{0, u"a"}, {14, u"b"}}},
      {u"abc\tb", DT_EXPANDTABS | DT_TABSTOP | (2u << 8), {{0, u"abc"}, {28, u"b"}}},
      // Without DT_EXPANDTABS a tab is an ordinary character.
      {u"a\tb", 0, {{0, u"a\tb"}}},
      {u"a\tb", DT_TABSTOP | (2u << 8), {{0, u"a\tb"}}},
  };
  for (const auto& c : cases) {
    // 300 px is wide enough that no case's runs reach R's right edge.
    TLayoutResult res = Layout(c.Text, TRect(0, 0, 300, 13), c.Format | DT_SINGLELINE);
    ASSERT_EQ(res.Runs.size(), c.Runs.size()) << Utf8(c.Text) << ": " << Dump(res);
    for (size_t i = 0; i < c.Runs.size(); ++i) {
      EXPECT_EQ(res.Runs[i].X, c.Runs[i].first) << Utf8(c.Text) << ": " << Dump(res);
      EXPECT_EQ(res.Runs[i].Text, c.Runs[i].second) << Utf8(c.Text) << ": " << Dump(res);
    }
  }
}

TEST(LayoutTabs, AlignedLineCountsTheExpandedWidth) {
  // "a\tb" is 63 px: centred in 100 it starts at 18, its second run 56 later.
  TLayoutResult res = Layout(u"a\tb", TRect(0, 0, 100, 13), DT_EXPANDTABS | DT_CENTER | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 2u) << Dump(res);
  // The first run starts at (100 - 63) / 2 = 18, and the second keeps its 56 px offset, 74.
  EXPECT_EQ(res.Runs[0].X, 18);
  EXPECT_EQ(res.Runs[1].X, 74);
  res = Layout(u"a\tb", TRect(0, 0, 100, 13), DT_EXPANDTABS | DT_RIGHT | DT_SINGLELINE);
  // Right-aligned, the first run starts at 100 - 63 = 37, and the second at 37 + 56 = 93.
  EXPECT_EQ(res.Runs[0].X, 37);
  EXPECT_EQ(res.Runs[1].X, 93);
}

TEST(LayoutTabs, MnemonicGoesToItsSegment) {
  TLayoutResult res = Layout(u"&Open\tCtrl+O", TRect(0, 0, 200, 13), DT_EXPANDTABS | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 2u);
  EXPECT_EQ(res.Runs[0].UlLength, 1);
  EXPECT_EQ(res.Runs[1].UlLength, 0);
  res = Layout(u"Open\tCtrl+&O", TRect(0, 0, 200, 13), DT_EXPANDTABS | DT_SINGLELINE);
  ASSERT_EQ(res.Runs.size(), 2u);
  EXPECT_EQ(res.Runs[0].UlLength, 0);
  EXPECT_EQ(res.Runs[1].Text, u"Ctrl+O");
  // The underline index counts from the start of the segment "Ctrl+O", not from the start of the
  // line.
  EXPECT_EQ(res.Runs[1].UlStart, 5);
  EXPECT_EQ(res.Runs[1].UlLength, 1);
}

TEST(LayoutTabs, TabStopByteIsNotReadAsFlags) {
  // Tab size 0x41 sets the bits of DT_PATH_ELLIPSIS and DT_NOCLIP: neither
  // may act, so the long line is neither cut nor drawn unclipped.
  const uint32_t fmt = DT_EXPANDTABS | DT_TABSTOP | (0x41u << 8) | DT_SINGLELINE;
  TLayoutResult res = Layout(u"C:\\dir\\a\tlong.txt", TRect(0, 0, 40, 13), fmt);
  ASSERT_EQ(res.Runs.size(), 2u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, u"C:\\dir\\a");
  // A tab size of 0x41 puts the first stop at 65 x 7 = 455 px, far past R's 40 px, and the second
  // run starts there.
  EXPECT_EQ(res.Runs[1].X, 0x41 * 7);
  EXPECT_TRUE(res.Runs[0].Clipped);
  // 0x0400 is DT_CALCRECT's bit: here it is a tab size of 4, so the text
  // is drawn, not measured.
  res = Layout(u"a\tb", TRect(0, 0, 100, 13), DT_EXPANDTABS | DT_TABSTOP | (0x04u << 8));
  ASSERT_EQ(res.Runs.size(), 2u) << Dump(res);
  // A tab size of 4 gives a stop at 4 x 7 = 28 px, and R coming back unchanged shows that nothing
  // was measured.
  EXPECT_EQ(res.Runs[1].X, 28);
  EXPECT_EQ(res.R, TRect(0, 0, 100, 13));
}

TEST(LayoutTabs, TabsInWrappedText) {
  // Tabs are break opportunities and advance to stops while wrapping.
  TLayoutResult res = Layout(u"ab\tcd\tef", TRect(0, 0, 60, 100), DT_EXPANDTABS | DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 3u) << Dump(res);
  EXPECT_EQ(res.Runs[0].Text, u"ab");
  EXPECT_EQ(res.Runs[1].Text, u"cd");
  EXPECT_EQ(res.Runs[1].Y, 13);
  EXPECT_EQ(res.Runs[2].Text, u"ef");
  EXPECT_EQ(res.Runs[2].Y, 26);
  // At 120 px "cd" fits from 56 to 70 on the first line. The next stop, 112, would push "ef" to
  // 126, so "ef" wraps.
  res = Layout(u"ab\tcd\tef", TRect(0, 0, 120, 100), DT_EXPANDTABS | DT_WORDBREAK);
  ASSERT_EQ(res.Runs.size(), 3u) << Dump(res);
  EXPECT_EQ(res.Runs[1].X, 56);
  EXPECT_EQ(res.Runs[1].Y, 0);
  EXPECT_EQ(res.Runs[2].Y, 13);
}

// ---- clipping and visible lines ---------------------------------------------

TEST(LayoutClip, ClipIsTheRectangleUnlessNoClip) {
  const TRect r(5, 6, 50, 30);
  TLayoutResult res = Layout(u"abc\ndef", r, 0);
  ASSERT_EQ(res.Runs.size(), 2u);
  for (const auto& run : res.Runs) {
    EXPECT_TRUE(run.Clipped);
    // Without DT_NOCLIP every run is clipped, and its clip is R itself, not its own line box.
    EXPECT_EQ(run.Clip, r);
  }
  res = Layout(u"abc\ndef", r, DT_NOCLIP);
  ASSERT_EQ(res.Runs.size(), 2u);
  for (const auto& run : res.Runs) EXPECT_FALSE(run.Clipped);
}

TEST(LayoutClip, DrawingStopsAtTheLastVisibleLine) {
  struct TCase {
    const char* Name;
    int Bottom;
    uint32_t Format;
    int Lines;   // drawn
    int Height;  // returned
  } cases[] = {
      {"PartlyVisibleDrawn", 30, 0, 3, 39},
      {"ExactFit", 26, 0, 2, 26},
      {"EditControlDropsPartialLine", 30, DT_EDITCONTROL, 2, 26},
      {"EditControlExactFit", 26, DT_EDITCONTROL, 2, 26},
      {"EditControlKeepsFirstLine", 5, DT_EDITCONTROL, 1, 13},
      // Nothing shows, nothing is drawn, the first line still counts.
      {"EmptyRect", 0, 0, 0, 13},
      {"NoClipDrawsAll", 30, DT_NOCLIP, 5, 65},
      {"NoClipEditControl", 30, DT_NOCLIP | DT_EDITCONTROL, 5, 65},
  };
  for (const auto& c : cases) {
    // The five lines start at 0, 13, 26, 39 and 52. A line is drawn while its top is above R's
    // bottom, so a bottom of 30 draws three lines and returns 39. DT_EDITCONTROL instead drops a
    // line that does not fit whole, but keeps the first line even in a 5 px rectangle. A bottom of
    // 0 draws nothing yet returns one line.
    TLayoutResult res = Layout(u"a\nb\nc\nd\ne", TRect(0, 0, 50, c.Bottom), c.Format);
    EXPECT_EQ(int(res.Runs.size()), c.Lines) << c.Name << ": " << Dump(res);
    EXPECT_EQ(res.Height, c.Height) << c.Name;
  }
  // The same rule with wrapped lines and with empty paragraphs.
  TLayoutResult res = Layout(u"aa bb cc dd", TRect(0, 0, 20, 20), DT_WORDBREAK);
  // At 20 px each 14 px word takes its own line. The lines at 0 and 13 start above 20, so two are
  // drawn and 26 is returned.
  EXPECT_EQ(RunTexts(res), (std::vector<std::u16string>{u"aa", u"bb"})) << Dump(res);
  EXPECT_EQ(res.Height, 26);
  res = Layout(u"a\n\nb\nc", TRect(0, 0, 20, 26), DT_WORDBREAK);
  // The empty second line counts as one of the two visible lines though it draws nothing, so "b"
  // at 26 already falls below R.
  EXPECT_EQ(RunTexts(res), (std::vector<std::u16string>{u"a"})) << Dump(res);
  EXPECT_EQ(res.Height, 26);
}

}  // namespace
}  // namespace yx::test
