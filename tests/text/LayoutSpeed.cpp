// Cost of laying out big texts: the painter's measuring must stay
// proportional to the words (and the characters measured to the text),
// never quadratic.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/text/LayoutFakePainter.h"

namespace yx::test {
namespace {

// About 100 KB of words of 1 to 12 letters, mostly single spaces.
std::u16string MakeParagraph(size_t Chars, size_t* Words) {
  std::u16string s;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  *Words = 0;
  while (s.size() < Chars) {
    if (!s.empty()) s += (next() % 17 == 0) ? u"  " : u" ";
    size_t len = 1 + next() % 12;
    for (size_t i = 0; i < len; ++i) s += char16_t(u'a' + next() % 26);
    ++*Words;
  }
  return s;
}

constexpr int kW = 1920, kH = 1080;

TEST(LayoutSpeed, HundredKilobyteParagraphMeasuresPerWord) {
  size_t words = 0;
  const std::u16string text = MakeParagraph(100 * 1024, &words);
  TLayoutResult calc = Layout(text, TRect(0, 0, kW, kH), DT_WORDBREAK | DT_CALCRECT);
  EXPECT_LT(calc.WidthCalls, long(4 * words));
  EXPECT_LT(calc.MeasuredChars, long(4 * text.size()));
  EXPECT_LE(calc.R.Width(), kW);

  // Drawn unclipped: every line is drawn, greedy and within the width.
  TLayoutResult draw = Layout(text, TRect(0, 0, kW, kH), DT_WORDBREAK | DT_NOCLIP);
  EXPECT_LT(draw.WidthCalls, long(4 * words));
  ASSERT_GT(draw.Runs.size(), 300u);
  EXPECT_EQ(draw.Height, int(draw.Runs.size()) * 13);
  EXPECT_EQ(calc.Height, draw.Height);
  // The lines are the text in order, cut only at spaces that are dropped.
  size_t pos = 0;
  for (size_t i = 0; i < draw.Runs.size(); ++i) {
    const auto& run = draw.Runs[i];
    ASSERT_EQ(run.Y, int(i) * 13);
    ASSERT_LE(int(run.Text.size()) * 7, kW) << i;
    ASSERT_EQ(std::u16string_view(text).substr(pos, run.Text.size()), run.Text) << "line " << i;
    ASSERT_NE(run.Text.back(), u' ') << "line " << i << " ends in a space";
    pos += run.Text.size();
    size_t spaces = 0;
    while (pos < text.size() && text[pos] == u' ') ++pos, ++spaces;
    if (i + 1 < draw.Runs.size()) {
      ASSERT_GT(spaces, 0u) << "line " << i << " cut inside a word";
      // Greedy: the next word would not have fitted on this line.
      size_t next = text.find(u' ', pos);
      if (next == std::u16string::npos) next = text.size();
      ASSERT_GT(int(run.Text.size() + spaces + (next - pos)) * 7, kW) << i;
    }
  }
  EXPECT_EQ(pos, text.size());
}

TEST(LayoutSpeed, ClippedDrawingStopsAtTheBottom) {
  size_t words = 0;
  const std::u16string text = MakeParagraph(100 * 1024, &words);
  TLayoutResult res = Layout(text, TRect(0, 0, kW, kH), DT_WORDBREAK);
  // Lines start at 0, 13, ... 1079: 84 of them touch the rectangle.
  EXPECT_EQ(res.Runs.size(), 84u);
  EXPECT_EQ(res.Height, 84 * 13);
  // Only what was laid out was measured: about 84 lines of ~40 words.
  EXPECT_LT(res.WidthCalls, 84 * 100);
}

TEST(LayoutSpeed, HugeWordCutByEditControl) {
  std::u16string word(100 * 1024, u'x');
  for (size_t i = 0; i < word.size(); i += 7) word[i] = u'y';
  TLayoutResult res = Layout(word, TRect(0, 0, kW, 0), DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  const int perLine = kW / 7;
  const int lines = int((word.size() + perLine - 1) / perLine);
  EXPECT_EQ(res.Height, lines * 13);
  EXPECT_EQ(res.R.Width(), perLine * 7);
  EXPECT_LT(res.MeasuredChars, long(5 * word.size()));

  TLayoutResult draw = Layout(word, TRect(0, 0, kW, 0), DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
  ASSERT_EQ(int(draw.Runs.size()), lines);
  std::u16string joined;
  for (const auto& r : draw.Runs) joined += r.Text;
  EXPECT_EQ(joined, word);
  EXPECT_LT(draw.MeasuredChars, long(5 * word.size()));
}

TEST(LayoutSpeed, EllipsisOfAHugeLineMeasuresLittle) {
  std::u16string line(100 * 1024, u'a');
  for (uint32_t flag : {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS}) {
    TLayoutResult res = Layout(line, TRect(0, 0, 70, 13), flag | DT_SINGLELINE);
    ASSERT_EQ(res.Runs.size(), 1u);
    EXPECT_EQ(res.Runs[0].Text, u"aaaaaaa...");
    // One measurement of the whole line, then short probes.
    EXPECT_LT(res.MeasuredChars, long(line.size()) + 2000);
  }
  // Word-broken text whose rest lands on the last visible line.
  size_t words = 0;
  const std::u16string text = MakeParagraph(100 * 1024, &words);
  TLayoutResult res = Layout(text, TRect(0, 0, 200, 26), DT_WORDBREAK | DT_END_ELLIPSIS);
  ASSERT_EQ(res.Runs.size(), 2u);
  EXPECT_EQ(res.Runs[1].Text.substr(res.Runs[1].Text.size() - 3), u"...");
  EXPECT_LT(res.MeasuredChars, long(2 * text.size()));
}

}  // namespace
}  // namespace yx::test
