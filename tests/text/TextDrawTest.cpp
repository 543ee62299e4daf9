// Drawing lines of text: extent, colour and alpha, anti-aliasing, clipping,
// decorations, styles, fallback, shaping and the glyph cache.
#include <algorithm>
#include <set>

#include "platform/text/FontEngine.h"
#include "tests/text/FontTestSupport.h"

namespace yx::test {
namespace {

const std::u16string kCaption = u"Skin Button";
const std::u16string kOn = u"\u5F00\u542F";    // 开启
const std::u16string kOff = u"\u5173\u95ED";   // 关闭

TEST_F(FontTest, DrawnExtentEqualsTheMeasuredWidth) {
  // Drawing A and then B at A's width gives exactly the picture of AB.
  struct Case {
    const char16_t* Family;
    int Height;
    std::u16string A, B;
    TFontStyles Style;
  } cases[] = {
      {u"Test Sans", -11, u"Skin ", u"Button", 0},
      {u"Test Sans", -16, u"Skin ", u"Button", fsBold},
      {u"Test Sans Bold", -13, u"Skin ", u"Button", fsBold},
      {u"Test Liberation", -11, u"Skin ", u"Button", 0},
      {u"Test Liberation", 20, u"Hello", u" world", fsItalic},
      {u"Tahoma", -13, kOn + u" ", u"/ " + kOff, 0},
      {u"Tahoma", -12, u"OK ", kOff, fsBold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.Height << " style " << int(c.Style));
    TFontData f = MakeFont(c.Family, c.Height, c.Style);
    const int wa = TextWidth(f, c.A), wb = TextWidth(f, c.B);
    ASSERT_EQ(TextWidth(f, c.A + c.B), wa + wb) << "no kerning across the join";
    TBitmap32 whole(wa + wb + 20, 40), parts(wa + wb + 20, 40);
    DrawOn(whole, f, 5, 3, c.A + c.B);
    DrawOn(parts, f, 5, 3, c.A);
    DrawOn(parts, f, 5 + wa, 3, c.B);
    EXPECT_TRUE(SamePixels(whole, parts));
    // The ink ends at the advance, give or take the last glyph's side bearing.
    TRect ink = InkBounds(whole);
    EXPECT_GE(ink.Right, 5 + wa + wb - 3);
    EXPECT_LE(ink.Right, 5 + wa + wb + (c.Style & fsItalic ? 3 : 1));
    EXPECT_GE(ink.Left, 5 - 1);
    EXPECT_LE(ink.Left, 5 + 2);
  }
}

TEST_F(FontTest, InkSitsInTheCellOnTheBaseline) {
  for (const char16_t* family : {u"Test Sans", u"Test Liberation"}) {
    for (int h : {-11, -16, -30}) {
      TFontData f = MakeFont(family, h);
      const TTextMetric& m = GetTextMetrics(f);
      TBitmap32 b(200, 80);
      DrawOn(b, f, 10, 20, u"Hx");  // flat bottoms on the baseline, no descenders
      TRect ink = InkBounds(b);
      EXPECT_EQ(ink.Bottom, 20 + m.tmAscent) << "height " << h;
      EXPECT_GE(ink.Top, 20);
      // Capitals are about seven tenths of the em tall.
      const int em = FontPixelSize(f);
      EXPECT_GE(ink.Height(), em * 6 / 10);
      EXPECT_LE(ink.Height(), em * 8 / 10 + 1);
      b.Clear(0);
      DrawOn(b, f, 10, 20, u"gjpqy");
      EXPECT_GT(InkBounds(b).Bottom, 20 + m.tmAscent);
      EXPECT_LE(InkBounds(b).Bottom, 20 + m.tmHeight);
    }
  }
}

TEST_F(FontTest, TransparentBitmapsGetCoverageAsAlpha) {
  TFontData f = MakeFont(u"Test Sans", -16);
  // Merge mode keeps the colour and turns coverage into alpha.
  const TColor32 color = 0xFF3366CC;
  TBitmap32 b(120, 30);
  b.SetCombineMode(cmMerge);
  DrawOn(b, f, 2, 2, kCaption, color);
  std::set<int> alphas;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      TColor32 p = b.Pixel(x, y);
      if ((p >> 24) == 0) continue;
      alphas.insert(int(p >> 24));
      ASSERT_EQ(p & 0xFFFFFF, color & 0xFFFFFF) << x << "," << y;
    }
  EXPECT_TRUE(alphas.count(255));
  EXPECT_GT(alphas.size(), 10u) << "anti-aliased edges give intermediate alpha";

  // Blend mode: alpha is the coverage too, the colour is laid over black.
  TBitmap32 c(120, 30);
  DrawOn(c, f, 2, 2, kCaption, color);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      TColor32 p = c.Pixel(x, y), q = b.Pixel(x, y);
      ASSERT_EQ(p >> 24, q >> 24);
      EXPECT_NEAR(int(RedComponent(p)), 0x33 * int(p >> 24) / 255.0, 1.0);
      EXPECT_NEAR(int(BlueComponent(p)), 0xCC * int(p >> 24) / 255.0, 1.0);
    }

  // The colour's own alpha scales the coverage.
  TBitmap32 half(120, 30);
  half.SetCombineMode(cmMerge);
  DrawOn(half, f, 2, 2, kCaption, SetAlpha(color, 128));
  for (int y = 0; y < half.Height(); ++y)
    for (int x = 0; x < half.Width(); ++x) {
      int full = int(b.Pixel(x, y) >> 24);
      EXPECT_NEAR(int(half.Pixel(x, y) >> 24), full * 128 / 255.0, 1.0);
    }

  // An invisible colour draws nothing; an opaque background stays opaque.
  TBitmap32 none(120, 30);
  DrawOn(none, f, 2, 2, kCaption, 0x00FFFFFF);
  EXPECT_EQ(InkSum(none), 0);
  TBitmap32 opaque(120, 30);
  opaque.Clear(clWhite32);
  DrawOn(opaque, f, 2, 2, kCaption, color);
  for (int y = 0; y < opaque.Height(); ++y)
    for (int x = 0; x < opaque.Width(); ++x) ASSERT_EQ(opaque.Pixel(x, y) >> 24, 255u);
}

TEST_F(FontTest, AliasedTextHasOnlyFullOrNoCoverage) {
  struct Case {
    const char* Name;
    bool AntiAliasArg;
    TFontQuality Quality;
    bool ExpectAliased;
  } cases[] = {
      {"default quality", true, fqDefault, false},
      {"antialiased quality", true, fqAntialiased, false},
      {"cleartype is drawn grey", true, fqClearType, false},
      {"non-antialiased quality", true, fqNonAntialiased, true},
      {"anti-aliasing switched off", false, fqDefault, true},
      {"switched off wins over quality", false, fqAntialiased, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char16_t* family : {u"Test Sans", u"Test Liberation", u"Tahoma"}) {
      TFontData f = MakeFont(family, -13);
      f.Quality = c.Quality;
      TBitmap32 b(150, 24);
      DrawTextLine(b, f, 1, 1, kCaption + kOn, clBlack32, nullptr, 0, 0, c.AntiAliasArg);
      std::set<int> alphas;
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) alphas.insert(int(b.Pixel(x, y) >> 24));
      EXPECT_TRUE(alphas.count(255));
      if (c.ExpectAliased)
        EXPECT_EQ(alphas, (std::set<int>{0, 255}));
      else
        EXPECT_GT(alphas.size(), 8u);
    }
  }
}

TEST_F(FontTest, ClippingKeepsInsideAndLeavesOutsideAlone) {
  TFontData f = MakeFont(u"Test Liberation", -20);
  TBitmap32 ref(160, 40);
  ref.Clear(0xFF204060);
  DrawOn(ref, f, 4, 4, kCaption, clYellow32);
  const TRect clips[] = {{0, 0, 160, 40},  {10, 5, 60, 20},   {-50, -50, 30, 100}, {150, 0, 400, 40},
                         {0, 39, 160, 80}, {70, 10, 71, 11},  {20, 20, 20, 30},    {200, 200, 300, 300}};
  for (const TRect& clip : clips) {
    SCOPED_TRACE(testing::Message() << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom);
    TBitmap32 b(160, 40);
    b.Clear(0xFF204060);
    DrawTextLine(b, f, 4, 4, kCaption, clYellow32, &clip);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        bool inside = PtInRect(clip, TPoint(x, y));
        ASSERT_EQ(b.Pixel(x, y), inside ? ref.Pixel(x, y) : 0xFF204060u) << x << "," << y;
      }
  }
  // Without an explicit clip the bitmap's ClipRect applies.
  TBitmap32 b(160, 40);
  b.SetClipRect(TRect(0, 0, 40, 40));
  DrawOn(b, f, 4, 4, kCaption, clYellow32);
  EXPECT_GT(InkSum(b, TRect(0, 0, 40, 40)), 0);
  EXPECT_EQ(InkSum(b, TRect(40, 0, 160, 40)), 0);
}

TEST_F(FontTest, TextPartlyOutsideTheBitmapIsCut) {
  TFontData f = MakeFont(u"Test Sans", -16);
  TBitmap32 big(200, 60), small(60, 20);
  DrawOn(big, f, 30, 20, kCaption);
  DrawOn(small, f, 30 - 50, 20 - 30, kCaption);  // (50, 30) of big is small's origin
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x) ASSERT_EQ(small.Pixel(x, y), big.Pixel(x + 50, y + 30));
  EXPECT_GT(InkSum(small), 0);
}

TEST_F(FontTest, UnderlineAndStrikeoutAreRowsOverTheAdvance) {
  for (const char16_t* family : {u"Test Sans", u"Test Liberation"}) {
    for (int h : {-11, -16, -40}) {
      SCOPED_TRACE(testing::Message() << "height " << h);
      TFontData plain = MakeFont(family, h);
      const TFontInstance& inst = ResolveFont(plain);
      const int w = TextWidth(plain, kCaption), baseline = 5 + GetTextMetrics(plain).tmAscent;
      TBitmap32 a(w + 20, 70), b(w + 20, 70);
      a.Clear(clWhite32);
      DrawOn(a, plain, 5, 5, kCaption);
      struct Deco {
        TFontStyles Style;
        int Top, Thickness;
      } decos[] = {{fsUnderline, inst.UnderlineTop, inst.UnderlineThickness},
                   {fsStrikeOut, inst.StrikeoutTop, inst.StrikeoutThickness}};
      for (const Deco& d : decos) {
        EXPECT_GE(d.Thickness, 1);
        b.Clear(clWhite32);
        DrawOn(b, MakeFont(family, h, d.Style), 5, 5, kCaption);
        for (int y = 0; y < b.Height(); ++y)
          for (int x = 0; x < b.Width(); ++x) {
            bool stroke = y >= baseline + d.Top && y < baseline + d.Top + d.Thickness && x >= 5 && x < 5 + w;
            ASSERT_EQ(b.Pixel(x, y), stroke ? clBlack32 : a.Pixel(x, y)) << x << "," << y;
          }
      }
      // The underline lies under the baseline and inside the cell.
      EXPECT_GE(inst.UnderlineTop, 1);
      EXPECT_LE(inst.UnderlineTop + inst.UnderlineThickness, GetTextMetrics(plain).tmDescent);
      EXPECT_LT(inst.StrikeoutTop, 0);
    }
  }
}

TEST_F(FontTest, MnemonicUnderlineCoversItsCharactersOnly) {
  TFontData f = MakeFont(u"Test Sans", -13);
  const TFontInstance& inst = ResolveFont(f);
  const int baseline = 2 + GetTextMetrics(f).tmAscent;
  struct Case {
    std::u16string Text;
    int Start, Length;
    std::u16string Before, Through;  // prefix before the range, prefix through it
  } cases[] = {
      {u"Skin Button", 5, 1, u"Skin ", u"Skin B"},
      {u"Skin Button", 0, 1, u"", u"S"},
      {u"Skin Button", 10, 1, u"Skin Butto", u"Skin Button"},
      {u"Skin Button", 2, 4, u"Sk", u"Skin B"},
      {u"OK " + kOff, 3, 1, u"OK ", u"OK " + kOff.substr(0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << "+" << c.Length);
    TBitmap32 a(140, 24), b(140, 24);
    DrawOn(a, f, 3, 2, c.Text);
    DrawTextLine(b, f, 3, 2, c.Text, clBlack32, nullptr, c.Start, c.Length);
    const int x0 = 3 + TextWidth(f, c.Before), x1 = 3 + TextWidth(f, c.Through);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        bool stroke = y >= baseline + inst.UnderlineTop && y < baseline + inst.UnderlineTop + inst.UnderlineThickness &&
                      x >= x0 && x < x1;
        ASSERT_EQ(b.Pixel(x, y), stroke ? clBlack32 : a.Pixel(x, y)) << x << "," << y;
      }
  }
  // Out-of-range and empty ranges draw no underline.
  for (auto [s, l] : {std::pair{20, 2}, std::pair{3, 0}, std::pair{-5, 2}}) {
    TBitmap32 a(140, 24), b(140, 24);
    DrawOn(a, f, 3, 2, kCaption);
    DrawTextLine(b, f, 3, 2, kCaption, clBlack32, nullptr, s, l);
    EXPECT_TRUE(SamePixels(a, b)) << s << "+" << l;
  }
}

// Mean column of the ink in rows [Y0, Y1).
double InkCentreX(const TBitmap32& B, int Y0, int Y1) {
  double sum = 0, weight = 0;
  for (int y = Y0; y < Y1; ++y)
    for (int x = 0; x < B.Width(); ++x) {
      double a = B.Pixel(x, y) >> 24;
      sum += a * x;
      weight += a;
    }
  return weight > 0 ? sum / weight : 0;
}

TEST_F(FontTest, SyntheticBoldWidensAndThickens) {
  for (int h : {-11, -16, -30}) {
    SCOPED_TRACE(testing::Message() << "height " << h);
    TFontData regular = MakeFont(u"Test Sans", h), bold = MakeFont(u"Test Sans", h, fsBold);
    ASSERT_TRUE(ResolveFont(bold).Primary->SynthBold);
    EXPECT_GT(TextWidth(bold, kCaption), TextWidth(regular, kCaption));
    TBitmap32 a(300, 50), b(300, 50);
    DrawOn(a, regular, 2, 2, kCaption);
    DrawOn(b, bold, 2, 2, kCaption);
    EXPECT_GT(InkSum(b), InkSum(a) * 11 / 10);
    // A real bold face draws differently from the synthetic one.
    TBitmap32 c(300, 50);
    DrawOn(c, MakeFont(u"Test Sans Bold", h, fsBold), 2, 2, kCaption);
    EXPECT_FALSE(SamePixels(b, c));
    EXPECT_GT(InkSum(c), InkSum(a));
  }
}

TEST_F(FontTest, SyntheticItalicSlantsWithoutChangingWidths) {
  TFontData regular = MakeFont(u"Test Sans", -40), italic = MakeFont(u"Test Sans", -40, fsItalic);
  ASSERT_TRUE(ResolveFont(italic).Primary->SynthItalic);
  EXPECT_EQ(TextWidth(italic, kCaption), TextWidth(regular, kCaption));
  TBitmap32 a(60, 60), b(60, 60);
  DrawOn(a, regular, 10, 5, u"l");
  DrawOn(b, italic, 10, 5, u"l");
  TRect ink = InkBounds(a);
  const int mid = (ink.Top + ink.Bottom) / 2;
  // The upright stem's top and bottom halves line up; the slanted one's top
  // half leans right by about a fifth of the half height.
  EXPECT_NEAR(InkCentreX(a, ink.Top, mid), InkCentreX(a, mid, ink.Bottom), 0.6);
  const double lean = InkCentreX(b, ink.Top, mid) - InkCentreX(b, mid, ink.Bottom);
  EXPECT_NEAR(lean, 0.2 * (ink.Bottom - ink.Top) / 2.0, 1.5);
}

TEST_F(FontTest, CjkFallsBackToARealCjkFace) {
  // "Tahoma" is DejaVu Sans here, which has no CJK: the fallback face draws
  // the same glyphs as the CJK family itself at the same size.
  for (int h : {-11, -13, -16}) {
    SCOPED_TRACE(testing::Message() << "height " << h);
    TFontData tahoma = MakeFont(u"Tahoma", h), cjk = MakeFont(u"WenQuanYi Micro Hei", h);
    for (const std::u16string& s : {kOn, kOff}) {
      const int w = TextWidth(tahoma, s);
      EXPECT_EQ(w, TextWidth(cjk, s));
      EXPECT_GE(w, 2 * (-h) - 2);
      TBitmap32 a(60, 30), b(60, 30);
      DrawOn(a, tahoma, 2, 0, s);
      // Same em, so the same glyph images; the baselines differ by the ascents.
      DrawOn(b, cjk, 2, GetTextMetrics(tahoma).tmAscent - GetTextMetrics(cjk).tmAscent, s);
      EXPECT_TRUE(SamePixels(a, b));
      // Each character has ink of its own.
      const int w0 = TextWidth(tahoma, s.substr(0, 1));
      EXPECT_GT(InkSum(a, TRect(2, 0, 2 + w0, 30)), 255 * 8);
      EXPECT_GT(InkSum(a, TRect(2 + w0, 0, 60, 30)), 255 * 8);
    }
    // Different characters give different pictures (no replacement boxes).
    TBitmap32 on(60, 30), off(60, 30);
    DrawOn(on, tahoma, 2, 0, kOn);
    DrawOn(off, tahoma, 2, 0, kOff);
    EXPECT_FALSE(SamePixels(on, off));
  }
  // Mixed text: the Latin part stays in the primary face.
  TFontData tahoma = MakeFont(u"Tahoma", -13);
  EXPECT_EQ(TextWidth(tahoma, u"OK " + kOn), TextWidth(tahoma, u"OK ") + TextWidth(tahoma, kOn));
  EXPECT_EQ(TextWidth(tahoma, u"OK "), TextWidth(MakeFont(u"Test Sans", -13), u"OK "));
}

TEST_F(FontTest, KerningTightensPairs) {
  for (const char16_t* family : {u"Test Liberation", u"Test Sans"}) {
    for (int h : {-16, -40}) {
      SCOPED_TRACE(testing::Message() << "height " << h);
      TFontData f = MakeFont(family, h);
      EXPECT_LT(TextWidth(f, u"AV"), TextWidth(f, u"A") + TextWidth(f, u"V"));
      EXPECT_LT(TextWidth(f, u"To"), TextWidth(f, u"T") + TextWidth(f, u"o"));
      // Pairs without kerning add up.
      EXPECT_EQ(TextWidth(f, u"HH"), 2 * TextWidth(f, u"H"));
    }
  }
}

TEST_F(FontTest, ShapingHandlesLigaturesMarksAndRightToLeft) {
  TFontInstance& inst = ResolveFont(MakeFont(u"Test Sans", -20));
  // Ligature: one glyph for "fi", its cluster at the 'f'.
  auto fi = ShapeText(inst, u"fi");
  ASSERT_EQ(fi->Glyphs.size(), 1u);
  EXPECT_EQ(fi->Glyphs[0].Cluster, 0u);

  // A combining mark adds no advance but adds ink.
  TFontData f = MakeFont(u"Test Sans", -20);
  EXPECT_EQ(TextWidth(f, u"e\u0301"), TextWidth(f, u"e"));
  TBitmap32 a(40, 40), b(40, 40);
  DrawOn(a, f, 5, 5, u"e");
  DrawOn(b, f, 5, 5, u"e\u0301");
  EXPECT_LT(InkBounds(b).Top, InkBounds(a).Top);

  // Hebrew is laid out right to left: the first character is rightmost.
  auto hebrew = ShapeText(inst, u"\u05E9\u05DC\u05D5\u05DD");
  ASSERT_EQ(hebrew->Glyphs.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hebrew->Glyphs[i].Cluster, 3 - i);
  // Arabic letters join: the joined word is not the sum of isolated letters.
  int isolated = 0;
  for (char16_t c : std::u16string(u"\u0633\u0644\u0627\u0645")) isolated += TextWidth(f, std::u16string(1, c));
  EXPECT_NE(TextWidth(f, u"\u0633\u0644\u0627\u0645"), isolated);
  // Mixed line: Latin, then the right-to-left word, then Latin again; the
  // spaces around the word stay in the left-to-right flow.
  auto mixed = ShapeText(inst, u"ab \u05E9\u05DC\u05D5\u05DD cd");
  std::vector<uint32_t> clusters;
  for (const auto& g : mixed->Glyphs) clusters.push_back(g.Cluster);
  EXPECT_EQ(clusters, (std::vector<uint32_t>{0, 1, 2, 6, 5, 4, 3, 7, 8, 9}));
  // Pen positions always run left to right.
  for (size_t i = 1; i < mixed->Glyphs.size(); ++i)
    EXPECT_EQ(mixed->Glyphs[i].PenX, mixed->Glyphs[i - 1].PenX + mixed->Glyphs[i - 1].Advance);
}

TEST_F(FontTest, BadCharactersDrawAReplacementOrNothing) {
  TFontData f = MakeFont(u"Test Sans", -16);
  const std::u16string lone(1, char16_t(0xD800));
  EXPECT_EQ(TextWidth(f, lone), TextWidth(f, u"\uFFFD"));
  EXPECT_GT(TextWidth(f, lone), 0);
  TBitmap32 a(40, 30), b(40, 30);
  DrawOn(a, f, 2, 2, lone);
  DrawOn(b, f, 2, 2, u"\uFFFD");
  EXPECT_TRUE(SamePixels(a, b));
  EXPECT_GT(InkSum(a), 0);
  // A valid pair is one character, not two replacements.
  EXPECT_NE(TextWidth(f, u"\U0001F600"), 2 * TextWidth(f, u"\uFFFD"));
  // Control characters and zero-width characters take no room and no ink.
  EXPECT_EQ(TextWidth(f, u"a\tb\r\n"), TextWidth(f, u"ab"));
  EXPECT_EQ(TextWidth(f, u"\u200B"), 0);
  TBitmap32 c(40, 30);
  DrawOn(c, f, 2, 2, u"\t\x01\u200B");
  EXPECT_EQ(InkSum(c), 0);
}

TEST_F(FontTest, RotatedTextRunsAlongItsOrientation) {
  TFontData f = MakeFont(u"Test Sans", -16);
  const int w = TextWidth(f, kCaption), asc = GetTextMetrics(f).tmAscent;
  struct Case {
    int Orientation;
    bool Vertical;
  } cases[] = {{900, true}, {2700, true}, {1800, false}, {-900, true}, {3600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Orientation);
    f.Orientation = c.Orientation;
    TBitmap32 b(200, 200);
    DrawOn(b, f, 100, 100, kCaption);
    TRect ink = InkBounds(b);
    ASSERT_FALSE(ink.IsEmpty());
    if (c.Vertical) {
      EXPECT_NEAR(ink.Height(), w, 3);
      EXPECT_LE(ink.Width(), GetTextMetrics(f).tmHeight + 1);
    } else {
      EXPECT_NEAR(ink.Width(), w, 3);
    }
  }
  // 90 degrees anticlockwise: the text rises from its start, its top to the left.
  f.Orientation = 900;
  TBitmap32 b(200, 200);
  DrawOn(b, f, 100, 100, kCaption);
  TRect ink = InkBounds(b);
  EXPECT_LE(ink.Bottom, 101);
  EXPECT_GE(ink.Top, 100 - w - 2);
  EXPECT_GE(ink.Left, 100);
  EXPECT_LE(ink.Right, 100 + asc + 1);
}

TEST_F(FontTest, GlyphCacheServesRepeatedDrawing) {
  ClearGlyphCache();
  EXPECT_EQ(GetGlyphCacheStats().Glyphs, 0u);
  TFontData f = MakeFont(u"Tahoma", -13);
  TBitmap32 a(200, 30), b(200, 30);
  DrawOn(a, f, 2, 2, kCaption + kOn);
  const TGlyphCacheStats cold = GetGlyphCacheStats();
  EXPECT_EQ(cold.Glyphs, 11u);  // S k i n space B u t o (n and t repeat) + 2 CJK
  DrawOn(b, f, 2, 2, kCaption + kOn);
  const TGlyphCacheStats warm = GetGlyphCacheStats();
  EXPECT_EQ(warm.Misses, cold.Misses);
  EXPECT_GT(warm.Hits, cold.Hits);
  EXPECT_TRUE(SamePixels(a, b));
  // Aliased glyphs are cached apart from anti-aliased ones.
  DrawOn(b, f, 2, 2, kCaption, clBlack32, false);
  EXPECT_GT(GetGlyphCacheStats().Misses, warm.Misses);
  // Clearing gives the same pictures again.
  ClearGlyphCache();
  TBitmap32 c(200, 30);
  DrawOn(c, f, 2, 2, kCaption + kOn);
  EXPECT_TRUE(SamePixels(a, c));
}

TEST_F(FontTest, GlyphCacheStaysBounded) {
  ClearGlyphCache();
  TFontData f = MakeFont(u"WenQuanYi Micro Hei", -6);
  TBitmap32 b(64, 16);
  std::u16string s;
  for (char16_t c = 0x4E00; c < 0x4E00 + 5000; ++c) {
    s.assign(1, c);
    DrawOn(b, f, 0, 0, s);
  }
  TGlyphCacheStats st = GetGlyphCacheStats();
  EXPECT_EQ(st.Glyphs, GlyphCacheMaxGlyphs);
  EXPECT_LE(st.Bytes, GlyphCacheMaxBytes);
  // Huge glyphs are bounded by the byte budget.
  TFontData huge = MakeFont(u"Test Sans", -2000);
  for (char16_t c : std::u16string(u"MWQ@%#&ABDEGHKNOR")) {
    s.assign(1, c);
    DrawOn(b, huge, 0, 0, s);
  }
  st = GetGlyphCacheStats();
  EXPECT_LE(st.Bytes, GlyphCacheMaxBytes);
  EXPECT_LT(st.Glyphs, GlyphCacheMaxGlyphs);
}

}  // namespace
}  // namespace yx::test
