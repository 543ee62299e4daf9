// The text members of TBitmap32 and the painter behind DrawTextFormatted.
#include "platform/text/FontPainter.h"
#include "platform/text/TextLayout.h"
#include "tests/text/FontTestSupport.h"

namespace yx::test {
namespace {

// Every test draws this same string, so the results and the references can be compared pixel for
// pixel.
const std::u16string kCaption = u"Skin Button";

class Bitmap32TextTest : public FontTest {
 protected:
  // Each test starts from a 160x40 bitmap with "Test Sans" at height -13, which is an em of 13
  // pixels.
  void SetUp() override {
    FontTest::SetUp();
    B.SetSize(160, 40);
    B.Font().Name = u"Test Sans";
    B.Font().Height = -13;
  }
  TBitmap32 B;
};

TEST_F(Bitmap32TextTest, TextoutDrawsInTheFontColourOpaque) {
  B.Font().Color = clRed;
  B.Textout(4, 3, kCaption);
  TBitmap32 ref(160, 40);
  // The reference is drawn by DrawTextLine with the same font, position and colour, so equality
  // shows that Textout draws the same as that call. InkSum > 0 rules out both pictures being
  // blank.
  DrawTextLine(ref, B.Font(), 4, 3, kCaption, clRed32);
  EXPECT_TRUE(SamePixels(B, ref));
  EXPECT_GT(InkSum(B), 0);
  // System colours resolve.
  TBitmap32 sys(160, 40);
  sys.Font() = B.Font();
  sys.Font().Color = clWindowText;
  sys.Textout(4, 3, kCaption);
  TBitmap32 ref2(160, 40);
  // clWindowText is a system colour. Both sides resolve it through Color32, so this checks that
  // Textout resolves it the same way.
  DrawTextLine(ref2, B.Font(), 4, 3, kCaption, Color32(clWindowText));
  EXPECT_TRUE(SamePixels(sys, ref2));
}

TEST_F(Bitmap32TextTest, TextoutHonoursTheClipRectAndAnExplicitClip) {
  // The bitmap's clip rectangle cuts the caption at x = 30: there must be ink on the left and none
  // on the right.
  B.SetClipRect(TRect(0, 0, 30, 40));
  B.Textout(4, 3, kCaption);
  EXPECT_GT(InkSum(B, TRect(0, 0, 30, 40)), 0);
  EXPECT_EQ(InkSum(B, TRect(30, 0, 160, 40)), 0);

  TBitmap32 c(160, 40);
  c.Font() = B.Font();
  // With no clip rectangle set on c, the rectangle passed to Textout alone limits the ink to
  // columns 20 to 49.
  c.Textout(4, 3, TRect(20, 0, 50, 40), kCaption);
  EXPECT_EQ(InkSum(c, TRect(0, 0, 20, 40)), 0);
  EXPECT_GT(InkSum(c, TRect(20, 0, 50, 40)), 0);
  EXPECT_EQ(InkSum(c, TRect(50, 0, 160, 40)), 0);
}

TEST_F(Bitmap32TextTest, RenderTextKeepsTheColourAlphaAndAALevel) {
  B.SetCombineMode(cmMerge);
  // Level 0 draws aliased text, so in merge mode every pixel is either untouched (alpha 0) or
  // carries the given colour with its alpha 0x80 and its RGB 0x102030 unchanged.
  B.RenderText(4, 3, kCaption, 0, 0x80102030);
  std::set<uint32_t> alphas;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      TColor32 p = B.Pixel(x, y);
      alphas.insert(p >> 24);
      if (p >> 24) {
        EXPECT_EQ(p & 0xFFFFFF, 0x102030u);
      }
    }
  EXPECT_EQ(alphas, (std::set<uint32_t>{0, 0x80}));  // level 0: aliased

  TBitmap32 aa(160, 40);
  aa.Font() = B.Font();
  // At level 3 the edge coverage gives more than eight distinct alpha values.
  aa.RenderText(4, 3, kCaption, 3, clBlack32);
  std::set<uint32_t> levels;
  for (int y = 0; y < aa.Height(); ++y)
    for (int x = 0; x < aa.Width(); ++x) levels.insert(aa.Pixel(x, y) >> 24);
  EXPECT_GT(levels.size(), 8u);
}

TEST_F(Bitmap32TextTest, MeasuringMembersMatchTheFont) {
  EXPECT_EQ(B.TextWidth(kCaption), TextWidth(B.Font(), kCaption));
  const int h = GetTextMetrics(B.Font()).tmHeight;
  // The height ignores the text, as the platform's does.
  EXPECT_EQ(B.TextHeight(u""), h);
  EXPECT_EQ(B.TextHeight(u"gÅ"), h);
  EXPECT_EQ(B.TextExtent(kCaption), TSize(B.TextWidth(kCaption), h));
  B.Font().Style = fsBold;
  // Setting fsBold on B's font must widen the text compared with a regular font of the same name
  // and height.
  EXPECT_GT(B.TextWidth(kCaption), TextWidth(MakeFont(u"Test Sans", -13), kCaption));
}

TEST_F(Bitmap32TextTest, DrawingNotifiesChange) {
  int changes = 0;
  // Each of the three drawing calls below must fire OnChange exactly once.
  B.OnChange = [&](TBitmap32*) { ++changes; };
  B.Textout(0, 0, kCaption);
  B.RenderText(0, 0, kCaption, 1, clBlack32);
  B.Textout(TRect(0, 0, 100, 20), DT_SINGLELINE, kCaption);
  EXPECT_EQ(changes, 3);
}

TEST_F(Bitmap32TextTest, PainterMeasuresAndDrawsLikeTheFont) {
  TFontData f = MakeFont(u"Test Liberation", -16, fsBold);
  const TTextMetric& m = GetTextMetrics(f);
  // A painter with no bitmap can only measure. Its metrics must equal the font's, and DrawRun on
  // it must do nothing.
  TFontTextPainter measure(nullptr, f, clBlack32);
  EXPECT_EQ(measure.TextWidth(kCaption), TextWidth(f, kCaption));
  EXPECT_EQ(measure.TextWidth(u""), 0);
  EXPECT_EQ(measure.LineHeight(), m.tmHeight);
  EXPECT_EQ(measure.Ascent(), m.tmAscent);
  EXPECT_EQ(measure.ExternalLeading(), m.tmExternalLeading);
  EXPECT_EQ(measure.AveCharWidth(), m.tmAveCharWidth);
  measure.DrawRun(0, 0, kCaption, nullptr, 0, 0);  // nowhere to draw: nothing happens

  TBitmap32 a(160, 40), b(160, 40);
  TFontTextPainter painter(&a, f, clBlue32, false);
  TRect clip(10, 0, 60, 40);
  // The painter must draw exactly as DrawTextLine does with the same clip, the same two trailing
  // numbers and anti-aliasing off; the last argument is the anti-aliasing switch, as in the golden
  // tests.
  painter.DrawRun(3, 4, kCaption, &clip, 2, 3);
  DrawTextLine(b, f, 3, 4, kCaption, clBlue32, &clip, 2, 3, false);
  EXPECT_TRUE(SamePixels(a, b));
  EXPECT_GT(InkSum(a), 0);
}

TEST_F(Bitmap32TextTest, FormattedSingleLineDrawsAtTheRectangle) {
  TBitmap32 ref(160, 40);
  DrawTextLine(ref, B.Font(), 7, 5, kCaption, clBlack32);
  // With left, top and single-line flags, the text starts at the rectangle's top-left corner, so
  // it must match a plain line drawn at (7,5).
  B.Textout(TRect(7, 5, 150, 35), DT_LEFT | DT_TOP | DT_SINGLELINE, kCaption);
  EXPECT_TRUE(SamePixels(B, ref));

  // Measuring without a bitmap.
  TRect r(10, 20, 10, 20);
  // With DT_CALCRECT and no bitmap, the call only measures. It grows r from its top-left corner to
  // the text width and the line height, and returns that height.
  int height = DrawTextFormatted(nullptr, B.Font(), kCaption, r, DT_CALCRECT | DT_SINGLELINE, clBlack32);
  EXPECT_EQ(height, GetTextMetrics(B.Font()).tmHeight);
  EXPECT_EQ(r, TRect(10, 20, 10 + TextWidth(B.Font(), kCaption), 20 + height));
}

}  // namespace
}  // namespace yx::test
