// Hatched brushes: which pixels take the line colour, what the gaps take in
// opaque and transparent mode, and where the pattern is anchored.
#include <gtest/gtest.h>

#include "tests/win/GdiTestUtil.h"

namespace yx::test {
namespace {

// kLine and kBk are COLORREFs; the 32 versions are the same colours as they appear on the ARGB
// surface.
constexpr COLORREF kLine = 0x0000FF;  // red
constexpr TColor32 kLine32 = 0xFFFF0000;
constexpr COLORREF kBk = 0x00FF00;  // green
constexpr TColor32 kBk32 = 0xFF00FF00;

// Pairs a hatch style with a predicate that marks the line pixels of its 8-pixel pattern.
struct THatchCase {
  int Hatch;
  const char* Name;
  std::function<bool(int, int)> Line;  // pattern position -> line pixel
};

// Worked example: the backward diagonal marks (x+y)%8 == 7, so (7,0), (6,1) and (0,7) are line
// pixels.
const THatchCase kHatches[] = {
    {HS_HORIZONTAL, "horizontal", [](int, int y) { return y % 8 == 0; }},
    {HS_VERTICAL, "vertical", [](int x, int) { return x % 8 == 0; }},
    {HS_FDIAGONAL, "forward diagonal", [](int x, int y) { return (x - y) % 8 == 0; }},
    {HS_BDIAGONAL, "backward diagonal", [](int x, int y) { return (x + y) % 8 == 7; }},
    {HS_CROSS, "cross", [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
    {HS_DIAGCROSS, "diagonal cross", [](int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }},
};

TEST(GdiHatch, EachStyleInOpaqueAndTransparentMode) {
  for (const THatchCase& c : kHatches) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      SCOPED_TRACE(std::string(c.Name) + (mode == OPAQUE ? " opaque" : " transparent"));
      TSurfaceDC s(24, 20);
      HBRUSH b = CreateHatchBrush(c.Hatch, kLine);
      ASSERT_NE(b, nullptr);
      SetBkColor(s.DC, kBk);
      SetBkMode(s.DC, mode);
      TRect r(2, 3, 22, 19);
      EXPECT_EQ(FillRect(s.DC, &r, b), 1);
      EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
        if (!In(x, y, r)) return kBack;
        // 16 is a multiple of 8, so the shift leaves the pattern phase unchanged and the pattern
        // is checked at surface positions.
        if (c.Line(x + 16, y + 16)) return kLine32;  // +16 keeps the modulo positive
        // Gaps take the background colour only in opaque mode; transparent mode leaves the surface
        // as it was.
        return mode == OPAQUE ? kBk32 : kBack;
      }));
      DeleteObject(b);
    }
  }
}

TEST(GdiHatch, PatternIsAnchoredToTheDeviceAndTheBrushOrigin) {
  // The viewport moves the rectangle but not the pattern; the brush origin
  // moves the pattern.
  TSurfaceDC s(20, 20);
  HBRUSH b = CreateHatchBrush(HS_CROSS, kLine);
  SetBkMode(s.DC, TRANSPARENT);
  SetViewportOrgEx(s.DC, 3, 0, nullptr);
  TRect r(0, 0, 17, 20);
  FillRect(s.DC, &r, b);
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    // Logical (0,0,17,20) lands at surface x 3..19, yet the lines stay on the surface's x%8 == 0
    // columns.
    if (x < 3) return kBack;
    return (x % 8 == 0 || y % 8 == 0) ? kLine32 : kBack;
  }));
  TSurfaceDC s2(20, 20);
  SetBkMode(s2.DC, TRANSPARENT);
  TPoint old(-1, -1);
  // Brush origin (2,5) moves the cross lines to x = 2, 10, 18 and y = 5, 13, which is what (x+6)%8
  // and (y+3)%8 test.
  EXPECT_TRUE(SetBrushOrgEx(s2.DC, 2, 5, &old));
  EXPECT_EQ(old, TPoint(0, 0));
  TRect all(0, 0, 20, 20);
  FillRect(s2.DC, &all, b);
  EXPECT_TRUE(PixelsAre(s2.Surface, [&](int x, int y) {
    return ((x + 6) % 8 == 0 || (y + 3) % 8 == 0) ? kLine32 : kBack;
  }));
  DeleteObject(b);
}

TEST(GdiHatch, SelectedHatchFillsShapesRegionsAndPatBlt) {
  HBRUSH b = CreateHatchBrush(HS_HORIZONTAL, kLine);
  auto expectRows = [](const TBitmap32& S, const TRect& Area) {
    return PixelsAre(S, [&](int x, int y) {
      if (!In(x, y, Area)) return kBack;
      return y % 8 == 0 ? kLine32 : kBk32;
    });
  };
  {  // Rectangle with the null pen: the brush fills the whole figure.
    TSurfaceDC s(20, 20);
    SelectObject(s.DC, b);
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    SetBkColor(s.DC, kBk);
    // With the null pen the fill stops one pixel short on the right and bottom, at (1,1,18,18).
    Rectangle(s.DC, 1, 1, 19, 19);
    EXPECT_TRUE(expectRows(s.Surface, TRect(1, 1, 18, 18)));
  }
  {  // PatBlt PATCOPY.
    TSurfaceDC s(20, 20);
    SelectObject(s.DC, b);
    // The background mode is left at its opaque default, so the gaps are green.
    SetBkColor(s.DC, kBk);
    // PatBlt takes a width and height: (0,4) with 20 x 12 covers (0,4,20,16).
    PatBlt(s.DC, 0, 4, 20, 12, PATCOPY);
    EXPECT_TRUE(expectRows(s.Surface, TRect(0, 4, 20, 16)));
  }
  {  // FillRgn.
    TSurfaceDC s(20, 20);
    SetBkColor(s.DC, kBk);
    HRGN rgn = CreateRectRgn(5, 0, 15, 20);
    // FillRgn takes the brush as an argument; nothing is selected into this DC.
    FillRgn(s.DC, rgn, b);
    EXPECT_TRUE(expectRows(s.Surface, TRect(5, 0, 15, 20)));
    DeleteObject(rgn);
  }
  DeleteObject(b);
}

TEST(GdiHatch, BadStyleMakesNoBrush) {
  EXPECT_EQ(CreateHatchBrush(-1, kLine), nullptr);
  EXPECT_EQ(CreateHatchBrush(6, kLine), nullptr);
}

}  // namespace
}  // namespace yx::test
