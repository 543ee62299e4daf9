#pragma once
// Helpers shared by the font tests: pinned font files (so results do not
// depend on the machine's font list) and ink measurements of bitmaps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/text/Fonts.h"

namespace yx::test {

inline const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string DejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::string DejaVuSansOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
inline const std::string LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::string LiberationSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
inline const std::string WqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Registers the pinned families:
//   "Test Sans"       DejaVu Sans, regular only (bold and italic are synthesised)
//   "Test Sans Bold"  DejaVu Sans with its real bold face
//   "Tahoma"          DejaVu Sans (as the alias table would choose)
//   "Test Liberation" and "Arial": Liberation Sans regular and bold
//   "WenQuanYi Micro Hei": the CJK face, so the CJK fallback is pinned too
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string* p : {&DejaVuSans, &DejaVuSansBold, &LiberationSans, &LiberationSansBold, &WqyMicroHei})
      ASSERT_EQ(access(p->c_str(), R_OK), 0) << *p << " is missing: run scripts/setup to install the test fonts";
    ClearRegisteredFonts();
    RegisterFontFile(u"Test Sans", 0, DejaVuSans);
    RegisterFontFile(u"Test Sans Bold", 0, DejaVuSans);
    RegisterFontFile(u"Test Sans Bold", fsBold, DejaVuSansBold);
    RegisterFontFile(u"Tahoma", 0, DejaVuSans);
    RegisterFontFile(u"Test Liberation", 0, LiberationSans);
    RegisterFontFile(u"Test Liberation", fsBold, LiberationSansBold);
    RegisterFontFile(u"Arial", 0, LiberationSans);
    RegisterFontFile(u"Arial", fsBold, LiberationSansBold);
    RegisterFontFile(u"WenQuanYi Micro Hei", 0, WqyMicroHei, 0);
  }
  void TearDown() override { ClearRegisteredFonts(); }

  static TFontData MakeFont(const std::u16string& Name, int Height, TFontStyles Style = 0) {
    TFontData f;
    f.Name = Name;
    f.Height = Height;
    f.Style = Style;
    return f;
  }
};

// Bounding box of the pixels whose alpha is not 0 (empty when none).
inline TRect InkBounds(const TBitmap32& B) {
  TRect r;
  bool any = false;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      if ((B.Pixel(x, y) >> 24) == 0) continue;
      if (!any) {
        r = TRect(x, y, x + 1, y + 1);
        any = true;
      } else {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
    }
  return r;
}

// Sum of alpha over a rectangle (the amount of ink).
inline long InkSum(const TBitmap32& B, TRect R) {
  long s = 0;
  for (int y = std::max(0, R.Top); y < std::min(B.Height(), R.Bottom); ++y)
    for (int x = std::max(0, R.Left); x < std::min(B.Width(), R.Right); ++x) s += B.Pixel(x, y) >> 24;
  return s;
}
inline long InkSum(const TBitmap32& B) { return InkSum(B, B.BoundsRect()); }

inline bool SamePixels(const TBitmap32& A, const TBitmap32& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
  return true;
}

// Draws one line on a fresh transparent bitmap.
inline void DrawOn(TBitmap32& B, const TFontData& F, int X, int Y, std::u16string_view Text,
                   TColor32 Color = clBlack32, bool AntiAlias = true) {
  DrawTextLine(B, F, X, Y, Text, Color, nullptr, 0, 0, AntiAlias);
}

}  // namespace yx::test
