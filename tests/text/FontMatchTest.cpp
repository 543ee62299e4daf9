// Face matching, registration, sizing rules and text metrics.
#include <climits>

#include "platform/text/FontEngine.h"
#include "tests/text/FontTestSupport.h"

namespace yx::test {
namespace {

// Design metrics of the pinned faces (font units), from their OS/2 and
// hhea tables: the metric rules are checked against them.
struct TDesign {
  // These are font units: a pixel value is the design value times em divided by UnitsPerEm.
  const char16_t* Family;
  int UnitsPerEm, WinAscent, WinDescent, LineGap;
};
// For example, at em 13 the ascent is ceil(1901*13/2048) = ceil(12.07) = 13 and the descent is
// ceil(483*13/2048) = ceil(3.07) = 4. That gives tmHeight 17 and an internal leading of 4.
constexpr TDesign DejaVuDesign{u"Test Sans", 2048, 1901, 483, 0};
// Liberation Sans: hhea ascender/descender equal the win values, line gap 67.
constexpr TDesign LiberationDesign{u"Test Liberation", 2048, 1854, 434, 67};

// This is ceiling division for positive operands. For example, (24713 + 2047) / 2048 = 13.
int CeilDiv(long a, long b) { return int((a + b - 1) / b); }

// Family names are matched case-insensitively and with surrounding spaces ignored. MatchFace and
// MatchFontFile must agree on the path, and the index written back is 0 in every case here.
TEST_F(FontTest, RegisteredFamiliesMatchCaseInsensitivelyWithStyles) {
  struct Case {
    const char16_t* Family;
    TFontStyles Style;
    std::string Path;
    bool SynthBold, SynthItalic;
  } cases[] = {
      {u"Test Sans", 0, DejaVuSans, false, false},
      {u"TEST sans", 0, DejaVuSans, false, false},
      {u"  Test Sans ", 0, DejaVuSans, false, false},
      // Only the regular file is registered: the styles are synthesised.
      {u"Test Sans", fsBold, DejaVuSans, true, false},
      {u"Test Sans", fsItalic, DejaVuSans, false, true},
      {u"Test Sans", fsBold | fsItalic | fsUnderline, DejaVuSans, true, true},
      // A real bold face is used as it is; italic on top of it is synthesised.
      {u"Test Sans Bold", fsBold, DejaVuSansBold, false, false},
      {u"Test Sans Bold", fsBold | fsItalic, DejaVuSansBold, false, true},
      {u"Test Sans Bold", fsItalic, DejaVuSans, false, true},
      // Registrations of an alias name win over the alias table.
      {u"tahoma", fsBold, DejaVuSans, true, false},
      {u"Arial", fsBold, LiberationSansBold, false, false},
  };
  for (const Case& c : cases) {
    // The name is narrowed one unit at a time, which is enough for the ASCII names in this table.
    SCOPED_TRACE(testing::Message() << std::string(c.Family, c.Family + std::char_traits<char16_t>::length(c.Family))
                                    << " style " << int(c.Style));
    TFaceMatch m = MatchFace(c.Family, c.Style);
    EXPECT_EQ(m.Path, c.Path);
    EXPECT_EQ(m.SynthBold, c.SynthBold);
    EXPECT_EQ(m.SynthItalic, c.SynthItalic);
    int index = -1;
    EXPECT_EQ(MatchFontFile(c.Family, c.Style, &index), c.Path);
    EXPECT_EQ(index, 0);
  }
}

TEST_F(FontTest, AliasTableMapsPlatformFamiliesToInstalledOnes) {
  // With the registrations cleared, only part of each path is checked, because installed file
  // locations vary from machine to machine.
  ClearRegisteredFonts();  // the alias table and fontconfig alone
  struct Case {
    const char16_t* Family;
    const char* FileContains;
  } cases[] = {
      {u"Tahoma", "DejaVuSans.ttf"},           {u"MS Sans Serif", "DejaVuSans.ttf"},
      {u"Segoe UI", "DejaVuSans.ttf"},         {u"Verdana", "DejaVuSans.ttf"},
      {u"Arial", "LiberationSans-Regular"},    {u"Helvetica", "LiberationSans-Regular"},
      {u"Times New Roman", "LiberationSerif"}, {u"Courier New", "LiberationMono"},
      {u"Consolas", "LiberationMono"},         {u"Microsoft YaHei", "wqy-microhei"},
      {u"\u5B8B\u4F53", "wqy-microhei"},       {u"SimSun", "wqy-microhei"},
      {u"\u9ED1\u4F53", "wqy-microhei"},       {u"DejaVu Sans", "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    std::string path = MatchFontFile(c.Family, 0);
    EXPECT_NE(path.find(c.FileContains), std::string::npos) << path;
  }
  // The installed family has a real bold face: nothing to synthesise.
  TFaceMatch bold = MatchFace(u"Tahoma", fsBold);
  // An alias that lands on a family with a real bold file uses that file, so SynthBold stays
  // false.
  EXPECT_NE(bold.Path.find("DejaVuSans-Bold"), std::string::npos) << bold.Path;
  EXPECT_FALSE(bold.SynthBold);
  // A CJK family without a bold face gets a synthetic one.
  TFaceMatch cjkBold = MatchFace(u"Microsoft YaHei", fsBold | fsItalic);
  EXPECT_TRUE(cjkBold.SynthBold);
  EXPECT_TRUE(cjkBold.SynthItalic);
  TFaceMatch cjk = MatchFace(u"Microsoft YaHei", 0);
  EXPECT_FALSE(cjk.SynthBold || cjk.SynthItalic);
}

TEST_F(FontTest, UnknownEmptyAndMissingFamiliesStillResolveToAFace) {
  // Empty and unknown names still resolve to some face.
  EXPECT_FALSE(MatchFontFile(u"", 0).empty());
  EXPECT_FALSE(MatchFontFile(u"No Such Family 1234", fsBold).empty());
  // A registration that points at a missing file is passed over, and another face is returned.
  RegisterFontFile(u"Ghost", 0, "/nonexistent/ghost.ttf");
  std::string ghost = MatchFontFile(u"Ghost", 0);
  EXPECT_FALSE(ghost.empty());
  EXPECT_NE(ghost, "/nonexistent/ghost.ttf");
  // A later registration of the same family and style replaces the earlier.
  RegisterFontFile(u"Test Sans", 0, LiberationSans);
  // Registering the same family and style again replaces the earlier file.
  EXPECT_EQ(MatchFontFile(u"Test Sans", 0), LiberationSans);
  // Clearing forgets registrations (the alias table still applies).
  ClearRegisteredFonts();
  EXPECT_NE(MatchFontFile(u"Test Sans", 0), LiberationSans);
}

// The same TFontData measured before and after re-registering "Swap" must give new widths and
// heights, so results are not frozen per font value. The reference taken earlier must still read
// the old height.
TEST_F(FontTest, RegistrationChangesApplyToFontsAlreadyInUse) {
  TFontData f = MakeFont(u"Swap", -11);
  RegisterFontFile(u"Swap", 0, DejaVuSans);
  const TTextMetric& before = GetTextMetrics(f);
  int dejavuWidth = TextWidth(f, u"Skin Button");
  int dejavuHeight = before.tmHeight;
  RegisterFontFile(u"Swap", 0, LiberationSans);
  EXPECT_NE(TextWidth(f, u"Skin Button"), dejavuWidth);
  EXPECT_NE(GetTextMetrics(f).tmHeight, dejavuHeight);
  // References handed out before the change stay valid.
  EXPECT_EQ(before.tmHeight, dejavuHeight);
}

TEST_F(FontTest, SizeAndHeightConvertAsThePlatformDoes) {
  struct Case {
    int Points, Height;
  } cases[] = {{8, -11}, {9, -12}, {10, -13}, {11, -15}, {12, -16}, {14, -19}, {72, -96}, {0, 0}, {-8, 11}};
  for (const Case& c : cases) {
    TFontData f;
    f.SetSize(c.Points);
    EXPECT_EQ(f.Height, c.Height) << c.Points;
    EXPECT_EQ(f.Size(), c.Points);
  }
  // Height 0 is the default 8-point font.
  EXPECT_EQ(FontPixelSize(MakeFont(u"Test Sans", 0)), 11);
  EXPECT_EQ(GetTextMetrics(MakeFont(u"Test Sans", 0)).tmHeight, GetTextMetrics(MakeFont(u"Test Sans", -11)).tmHeight);
}

TEST_F(FontTest, NegativeHeightIsTheEmAndMetricsComeFromTheWinAscentRoundedUp) {
  for (const TDesign& d : {DejaVuDesign, LiberationDesign}) {
    // The ems run from 1 up to 2048, where one font unit is exactly one pixel.
    for (int em : {1, 2, 5, 8, 11, 12, 13, 16, 20, 24, 37, 48, 100, 512, 2048}) {
      SCOPED_TRACE(testing::Message() << "em " << em << " upem " << d.UnitsPerEm << " asc " << d.WinAscent);
      TFontData f = MakeFont(d.Family, -em);
      const TTextMetric& m = GetTextMetrics(f);
      EXPECT_EQ(FontPixelSize(f), em);
      EXPECT_EQ(m.tmAscent, CeilDiv(long(d.WinAscent) * em, d.UnitsPerEm));
      EXPECT_EQ(m.tmDescent, CeilDiv(long(d.WinDescent) * em, d.UnitsPerEm));
      EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
      EXPECT_EQ(m.tmInternalLeading, m.tmHeight - em);
      // External leading is rounded to the nearest pixel. For Liberation at em 16, (67*16 + 1024)
      // / 2048 = 1, and at em 13 it is 0.
      EXPECT_EQ(m.tmExternalLeading, (d.LineGap * em + d.UnitsPerEm / 2) / d.UnitsPerEm);
      EXPECT_GE(m.tmAveCharWidth, 1);
      EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
      EXPECT_EQ(m.tmWeight, 400);
      EXPECT_FALSE(m.tmItalic);
    }
  }
}

TEST_F(FontTest, PositiveHeightIsTheCellHeight) {
  for (const TDesign& d : {DejaVuDesign, LiberationDesign}) {
    for (int h = 2; h <= 120; h += 3) {
      SCOPED_TRACE(testing::Message() << "cell " << h);
      TFontData f = MakeFont(d.Family, h);
      const TTextMetric& m = GetTextMetrics(f);
      EXPECT_EQ(m.tmHeight, h);
      EXPECT_EQ(m.tmAscent + m.tmDescent, h);
      const int sum = d.WinAscent + d.WinDescent;
      // A positive height is the cell height: em = round(h * UnitsPerEm / (WinAscent +
      // WinDescent)). For DejaVu at h = 20, 84304 / 4768 gives 17, so the internal leading is 3.
      const int em = (h * d.UnitsPerEm * 2 + sum) / (2 * sum);
      EXPECT_EQ(FontPixelSize(f), em);
      EXPECT_EQ(m.tmInternalLeading, h - em);
      // The ascent takes its share of the cell in proportion to the design ascent, within half a
      // pixel.
      EXPECT_NEAR(m.tmAscent, double(h) * d.WinAscent / sum, 0.5);
    }
  }
  // A cell height is smaller than the same number as an em height.
  EXPECT_LT(TextWidth(MakeFont(u"Test Sans", 20), u"Skin Button"),
            TextWidth(MakeFont(u"Test Sans", -20), u"Skin Button"));
}

TEST_F(FontTest, StyleAppearsInTheMetrics) {
  const TTextMetric& regular = GetTextMetrics(MakeFont(u"Test Sans", -13));
  // A synthesised bold must report weight 700, just like the real bold face, while keeping the
  // regular line metrics.
  const TTextMetric& synthBold = GetTextMetrics(MakeFont(u"Test Sans", -13, fsBold));
  const TTextMetric& realBold = GetTextMetrics(MakeFont(u"Test Sans Bold", -13, fsBold));
  const TTextMetric& italic = GetTextMetrics(MakeFont(u"Test Sans", -13, fsItalic));
  EXPECT_EQ(regular.tmWeight, 400);
  EXPECT_EQ(synthBold.tmWeight, 700);
  EXPECT_EQ(realBold.tmWeight, 700);
  EXPECT_TRUE(italic.tmItalic);
  EXPECT_FALSE(synthBold.tmItalic);
  // Line metrics do not change with the style.
  EXPECT_EQ(synthBold.tmHeight, regular.tmHeight);
  EXPECT_EQ(italic.tmAscent, regular.tmAscent);
}

TEST_F(FontTest, TextExtentAndWidthAgree) {
  for (int h : {-8, -11, -16, 14, 30}) {
    TFontData f = MakeFont(u"Test Liberation", h);
    for (const char16_t* s : {u"", u"Skin Button", u"\u5F00\u542F / \u5173\u95ED", u"W"}) {
      // The extent height is always tmHeight, even for empty text and for CJK text that falls back
      // to another face.
      TSize e = TextExtent(f, s);
      EXPECT_EQ(e.cx, TextWidth(f, s));
      EXPECT_EQ(e.cy, GetTextMetrics(f).tmHeight);
    }
  }
  EXPECT_EQ(TextWidth(MakeFont(u"Test Sans", -11), u""), 0);
}

TEST_F(FontTest, BadInputKeepsMetricsConsistent) {
  struct Case {
    const char* Name;
    std::u16string Family;
    int Height;
    std::u16string Text;
  } cases[] = {
      {"lone high surrogate", u"Test Sans", -11, std::u16string(1, char16_t(0xD800))},
      {"lone low surrogate inside", u"Test Sans", -11, u"a" + std::u16string(1, char16_t(0xDC00)) + u"b"},
      {"high surrogate at end", u"Test Sans", -11, u"ab" + std::u16string(1, char16_t(0xDBFF))},
      {"swapped pair", u"Test Sans", -11, std::u16string{char16_t(0xDC00), char16_t(0xD800)}},
      {"empty text", u"Test Sans", -11, u""},
      {"zero-width text", u"Test Sans", -11, u"\u200B\u200D\u0301"},
      {"control characters", u"Test Sans", -11, u"\t\r\n\x01\x7F"},
      {"10000 points", u"Test Sans", -13333, u"Sk"},
      {"height 0", u"Test Sans", 0, u"Skin"},
      {"height 1", u"Test Sans", 1, u"Skin"},
      {"height -1", u"Test Sans", -1, u"Skin"},
      {"huge positive height", u"Test Sans", 1000000, u"S"},
      {"INT_MIN height", u"Test Sans", INT_MIN, u"S"},
      {"INT_MAX height", u"Test Sans", INT_MAX, u"S"},
      {"empty family", u"", -11, u"Skin"},
      {"missing family", u"No Such Family 1234", -11, u"Skin"},
      {"blank family", u"   ", -11, u"Skin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFontData f = MakeFont(c.Family, c.Height);
    // Whatever the input, the em must stay within 1 to 2048 and the metrics must remain consistent
    // with each other.
    const TTextMetric& m = GetTextMetrics(f);
    const int em = FontPixelSize(f);
    EXPECT_GE(em, 1);
    EXPECT_LE(em, 2048);
    EXPECT_GT(m.tmHeight, 0);
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_EQ(m.tmInternalLeading, m.tmHeight - em);
    EXPECT_GE(m.tmAscent, 0);
    EXPECT_GE(m.tmDescent, 0);
    EXPECT_GE(m.tmAveCharWidth, 1);
    TSize e = TextExtent(f, c.Text);
    EXPECT_GE(e.cx, 0);
    EXPECT_EQ(e.cy, m.tmHeight);
    TBitmap32 b(40, 30);
    // The two draws, one far outside the bitmap, have no expectation beyond returning normally.
    DrawOn(b, f, 2, 2, c.Text);
    DrawOn(b, f, -1000, -1000, c.Text);
  }
}

}  // namespace
}  // namespace yx::test
