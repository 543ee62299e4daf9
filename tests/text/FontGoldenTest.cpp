// Captions as they look, judged by eye once and then kept as goldens. The
// fonts are pinned files drawn with fixed load flags, so the pictures are
// stable on machines with the same FreeType.
#include "tests/support/Golden.h"
#include "tests/text/FontTestSupport.h"

namespace yx::test {
namespace {

const std::u16string kCaption = u"Skin Button";
const std::u16string kSwitch = u"\u5F00\u542F / \u5173\u95ED";  // 开启 / 关闭

// One row per height, one column per style.
void StyleGrid(const char16_t* Family, const char16_t* BoldFamily, const std::string& Golden) {
  const int heights[] = {-11, -13, -16};
  const TFontStyles styles[] = {0, fsBold, fsItalic, fsBold | fsItalic};
  TBitmap32 b(4 * 124 + 4, 3 * 22 + 4);
  b.Clear(clWhite32);
  int y = 2;
  for (int h : heights) {
    int x = 2;
    for (TFontStyles s : styles) {
      TFontData f;
      f.Name = (s & fsBold) ? BoldFamily : Family;
      f.Height = h;
      f.Style = s;
      DrawTextLine(b, f, x, y, kCaption, clBlack32);
      x += 124;
    }
    y += 22;
  }
  EXPECT_GOLDEN(b, Golden);
}

TEST_F(FontTest, GoldenCaptionsDejaVuSans) {
  StyleGrid(u"Test Sans", u"Test Sans Bold", "text/Fonts/captions_dejavu_sans");
}

TEST_F(FontTest, GoldenCaptionsLiberationSans) {
  StyleGrid(u"Test Liberation", u"Test Liberation", "text/Fonts/captions_liberation_sans");
}

TEST_F(FontTest, GoldenSwitchCaptionsWithCjkFallback) {
  TBitmap32 b(2 * 100 + 4, 3 * 22 + 4);
  b.Clear(clWhite32);
  int y = 2;
  for (int h : {-11, -13, -16}) {
    DrawTextLine(b, MakeFont(u"Tahoma", h), 2, y, kSwitch, clBlack32);
    DrawTextLine(b, MakeFont(u"Tahoma", h, fsBold), 102, y, kSwitch, clBlack32);
    y += 22;
  }
  EXPECT_GOLDEN(b, "text/Fonts/switch_cjk");
}

TEST_F(FontTest, GoldenAliasedAndAntiAliased) {
  TBitmap32 b(2 * 100 + 4, 4 * 20 + 4);
  b.Clear(clWhite32);
  int y = 2;
  for (int h : {-11, -13}) {
    for (bool aa : {true, false}) {
      DrawTextLine(b, MakeFont(u"Test Sans", h), 2, y, kCaption, clBlack32, nullptr, 0, 0, aa);
      DrawTextLine(b, MakeFont(u"Test Liberation", h), 102, y, kCaption, clBlack32, nullptr, 0, 0, aa);
      y += 20;
    }
  }
  EXPECT_GOLDEN(b, "text/Fonts/aliased_and_antialiased");
}

TEST_F(FontTest, GoldenDecorationsOnTransparent) {
  // Merge mode on a transparent picture: coverage turns into alpha.
  TBitmap32 b(3 * 100 + 4, 24);
  b.SetCombineMode(cmMerge);
  const TColor32 color = 0xFF1060C0;
  DrawTextLine(b, MakeFont(u"Test Sans", -13, fsUnderline), 2, 3, kCaption, color);
  DrawTextLine(b, MakeFont(u"Test Sans", -13, fsStrikeOut), 102, 3, kCaption, color);
  DrawTextLine(b, MakeFont(u"Test Sans", -13), 202, 3, kCaption, color, nullptr, 5, 1);  // mnemonic B
  EXPECT_GOLDEN(b, "text/Fonts/decorations_transparent");
}

}  // namespace
}  // namespace yx::test
