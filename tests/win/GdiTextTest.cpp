// Device contexts: text output, alignment, background modes, clipping and
// measuring, with pinned fonts.
#include <gtest/gtest.h>

#include "platform/win/Gdi.h"
#include "tests/support/Golden.h"
#include "tests/text/FontTestSupport.h"
#include "tests/win/GdiTestUtil.h"

using namespace yx;
using namespace yx::test;

namespace {

// The tests pass 0xFFFF00 to SetBkColor, and this is the pixel value that colour should leave on a
// surface, with full alpha; opaque cells are compared against it.
constexpr TColor32 kBk = 0xFF00FFFF;  // COLORREF 0xFFFF00 (cyan)

// Each test gets one pinned font, created in SetUp, deleted in TearDown and selected into every DC
// the test makes.
class GdiText : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    TFontData f = MakeFont(u"Test Sans", -14);
    Font = CreateFontIndirect(&f);
  }
  // The test's surfaces are locals of the test body and are gone by now, so the font is no longer
  // selected into any DC when it is deleted; the base teardown then runs last, mirroring SetUp.
  void TearDown() override {
    DeleteObject(Font);
    FontTest::TearDown();
  }
  HFONT Font = nullptr;
};

// For each of six alignments the opaque cell must land exactly where the alignment puts it
// relative to the reference point and the viewport origin.
TEST_F(GdiText, OpaqueBackgroundCoversExactlyTheExtentAtEveryAlignment) {
  const std::u16string text = u"Hello, World";
  struct Case { UINT Align; } cases[] = {
      {TA_LEFT | TA_TOP},     {TA_CENTER | TA_TOP},      {TA_RIGHT | TA_TOP},
      {TA_LEFT | TA_BASELINE}, {TA_RIGHT | TA_BOTTOM},   {TA_CENTER | TA_BASELINE},
  };
  for (const Case& c : cases) {
    TSurfaceDC s(200, 60, clWhite32);
    SelectObject(s.DC, Font);
    SetBkColor(s.DC, 0xFFFF00);
    SetTextColor(s.DC, 0x000000);
    // SetTextAlign returns the previous alignment; each iteration uses a fresh DC, so that value
    // is always the default TA_LEFT | TA_TOP.
    EXPECT_EQ(SetTextAlign(s.DC, c.Align), TA_LEFT | TA_TOP);
    // The viewport origin shifts everything by (3, 2) in device pixels, which is why the expected
    // cell adds 3 and 2 to the reference point.
    SetViewportOrgEx(s.DC, 3, 2, nullptr);
    TSize ext;
    ASSERT_TRUE(GetTextExtentPoint32W(s.DC, text.data(), int(text.size()), &ext));
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetricsW(s.DC, &tm));
    EXPECT_EQ(ext.cy, tm.tmHeight);
    EXPECT_GT(ext.cx, 40);
    const int X = 97, Y = 28;
    EXPECT_TRUE(TextOutW(s.DC, X, Y, text.data(), int(text.size())));
    int left = X + 3, top = Y + 2;
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE contains the TA_BOTTOM bit, so the full
    // masks are compared first and the else branches only see the plain flags; e.g. with ext.cx =
    // 80, centred text starts at 100 - 40 = 60.
    if ((c.Align & TA_CENTER) == TA_CENTER) left -= ext.cx / 2;
    else if (c.Align & TA_RIGHT) left -= ext.cx;
    // With baseline alignment the cell's top lies tmAscent above the reference point; with bottom
    // alignment a full tmHeight above it.
    if ((c.Align & TA_BASELINE) == TA_BASELINE) top -= tm.tmAscent;
    else if (c.Align & TA_BOTTOM) top -= tm.tmHeight;
    // The painted area is exactly the cell: left .. left + cx, top .. top + cy.
    EXPECT_EQ(BoundsNot(s.Surface, clWhite32), TRect(left, top, left + ext.cx, top + ext.cy)) << c.Align;
    // Ink is there, and every pixel is opaque.
    int ink = 0;
    // Every pixel, painted or not, must stay fully opaque; ink counts pixels that are neither the
    // white fill nor the background, which covers glyph pixels including blended edges.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        TColor32 p = s.Surface.Pixel(x, y);
        EXPECT_EQ(AlphaComponent(p), 255);
        ink += p != clWhite32 && p != kBk;
      }
    EXPECT_GT(ink, 50);
  }
}

TEST_F(GdiText, TransparentModeDrawsOnlyInkInTheTextColour) {
  const std::u16string text = u"Ink";
  TSurfaceDC s(60, 30, clWhite32);
  SelectObject(s.DC, Font);
  // SetBkMode returns the previous mode, which is OPAQUE on a fresh DC.
  EXPECT_EQ(SetBkMode(s.DC, TRANSPARENT), OPAQUE);
  SetTextColor(s.DC, 0x0000FF);
  TextOutW(s.DC, 5, 5, text.data(), 3);
  TSize ext;
  GetTextExtentPoint32W(s.DC, text.data(), 3, &ext);
  TRect ink = BoundsNot(s.Surface, clWhite32);
  EXPECT_FALSE(ink.IsEmpty());
  // Ink stays within the cell here (no overhanging glyphs in this text).
  EXPECT_GE(ink.Left, 5);
  EXPECT_GE(ink.Top, 5);
  EXPECT_LE(ink.Right, 5 + ext.cx);
  EXPECT_LE(ink.Bottom, 5 + ext.cy);
  EXPECT_LT(CountColor(s.Surface, clWhite32), 60 * 30);
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      TColor32 p = s.Surface.Pixel(x, y);
      // Counts pixels of nearly full coverage, so the test fails if no glyph was drawn solidly.
      dark += GreenComponent(p) < 64;
      // Red over white: blue and green fall together, red stays.
      EXPECT_EQ(RedComponent(p), 255);
      EXPECT_EQ(GreenComponent(p), BlueComponent(p));
    }
  EXPECT_GT(dark, 5);
}

// The same black text is drawn on a fully transparent surface and on a white reference; on the
// transparent one the alpha channel must record the coverage.
TEST_F(GdiText, OnATransparentSurfaceTextAlphaIsCoverage) {
  TSurfaceDC s(60, 30, 0);
  TSurfaceDC ref(60, 30, clWhite32);
  for (HDC dc : {s.DC, ref.DC}) {
    SelectObject(dc, Font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x000000);
    TextOutW(dc, 4, 4, u"Wave", 4);
  }
  int seen = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      TColor32 p = s.Surface.Pixel(x, y);
      // Black text: colour stays black, alpha = how much of white the
      // reference lost.
      EXPECT_EQ(p & 0x00FFFFFF, 0u);
      // One unit of slack allows for rounding; e.g. a reference red of 55 means 200 of the white
      // was covered, so alpha must be 199 to 201.
      EXPECT_NEAR(int(AlphaComponent(p)), 255 - int(RedComponent(ref.Surface.Pixel(x, y))), 1);
      seen += AlphaComponent(p) == 255;
    }
  EXPECT_GT(seen, 5);
}

// Both DCs draw the same text in opaque mode, so the background cell is also subject to the
// elliptic clip: inside the region the clipped surface matches the full one, outside it stays
// white.
TEST_F(GdiText, TextFollowsTheClipRegion) {
  TSurfaceDC full(80, 30, clWhite32), clipped(80, 30, clWhite32);
  for (TSurfaceDC* s : {&full, &clipped}) {
    SelectObject(s->DC, Font);
    SetBkColor(s->DC, 0xFFFF00);
  }
  HRGN r = CreateEllipticRgn(10, 0, 50, 30);
  SelectClipRgn(clipped.DC, r);
  for (TSurfaceDC* s : {&full, &clipped}) TextOutW(s->DC, 2, 6, u"Clipped text", 12);
  EXPECT_TRUE(PixelsAre(clipped.Surface, [&](int x, int y) {
    return PtInRegion(r, x, y) ? full.Surface.Pixel(x, y) : clWhite32;
  }));
  DeleteObject(r);
}

// ETO_OPAQUE fills r with the background colour even though the mode is TRANSPARENT, and
// ETO_CLIPPED confines the text to r; the full surface gives the unclipped transparent rendering
// for comparison.
TEST_F(GdiText, ExtTextOutOpaqueAndClipped) {
  TSurfaceDC full(90, 30, clWhite32), s(90, 30, clWhite32);
  for (HDC dc : {full.DC, s.DC}) {
    SelectObject(dc, Font);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, 0xFFFF00);
  }
  TextOutW(full.DC, 3, 5, u"Opaque box", 10);
  TRect r(10, 2, 40, 25);
  EXPECT_TRUE(ExtTextOutW(s.DC, 3, 5, ETO_OPAQUE | ETO_CLIPPED, &r, u"Opaque box", 10, nullptr));
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    if (!In(x, y, r)) return clWhite32;
    // Inside: the text over the background colour.
    TColor32 f = full.Surface.Pixel(x, y);
    // Where the unclipped rendering left white, only background colour is expected; ink pixels,
    // which blend with cyan rather than white, are taken from s itself.
    return f == clWhite32 ? kBk : s.Surface.Pixel(x, y);
  }));
  // 30 * 23 is the area of r, so fewer background pixels than that means some ink landed inside
  // it.
  EXPECT_LT(CountColor(s.Surface, kBk), 30 * 23);
  int dx[10] = {};
  EXPECT_FALSE(ExtTextOutW(s.DC, 0, 0, 0, nullptr, u"Opaque box", 10, dx));
}

TEST_F(GdiText, DrawTextMeasuresAndDrawsInLogicalCoordinates) {
  const std::u16string text = u"Two words";
  TSurfaceDC s(120, 60, clWhite32);
  SelectObject(s.DC, Font);
  SetBkMode(s.DC, TRANSPARENT);
  TRect calc(0, 0, 0, 0);
  // Length -1 makes DrawTextW measure up to the terminating null; with DT_CALCRECT it only grows
  // calc and returns the text height.
  int h = DrawTextW(s.DC, text.data(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  TSize ext;
  GetTextExtentPoint32W(s.DC, text.data(), int(text.size()), &ext);
  EXPECT_EQ(calc, TRect(0, 0, ext.cx, ext.cy));
  EXPECT_EQ(h, ext.cy);
  EXPECT_EQ(CountColor(s.Surface, clWhite32), 120 * 60);  // measuring draws nothing
  // With a viewport, the measured rectangle stays logical.
  SetViewportOrgEx(s.DC, 7, 9, nullptr);
  TRect calc2(5, 5, 5, 5);
  DrawTextW(s.DC, text.data(), int(text.size()), &calc2, DT_CALCRECT | DT_SINGLELINE);
  // Only the right and bottom edges grow from the starting corner (5, 5), and the viewport offset
  // does not enter the logical rectangle.
  EXPECT_EQ(calc2, TRect(5, 5, 5 + ext.cx, 5 + ext.cy));
  // Centred in a box: the ink's centre lies at the box's centre.
  TRect box(0, 0, 100, 40);
  DrawTextW(s.DC, text.data(), int(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  TRect ink = BoundsNot(s.Surface, clWhite32);
  // The box centre (50, 20) in logical units lands at (57, 29) in device pixels; the slack of 3
  // and 4 pixels allows for side bearings and for the gap between ink and the cell.
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 7 + 50, 3);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 9 + 20, 4);
  // Opaque background: each line's cell is filled.
  s.Surface.Clear(clWhite32);
  SetBkMode(s.DC, OPAQUE);
  SetBkColor(s.DC, 0xFFFF00);
  TRect box2(0, 0, 100, 40);
  DrawTextW(s.DC, text.data(), int(text.size()), &box2, DT_LEFT | DT_TOP | DT_SINGLELINE);
  // Left and top alignment put the cell at the box's corner, shifted by the viewport to (7, 9).
  EXPECT_EQ(BoundsNot(s.Surface, clWhite32), TRect(7, 9, 7 + ext.cx, 9 + ext.cy));
}

// One image combining opaque, transparent and right/baseline-aligned text is compared with the
// stored reference; the alignment is set before the third call, so (144, 62) is the text's right
// end and baseline.
TEST_F(GdiText, TextGolden) {
  TSurfaceDC s(150, 70, 0xFFF0F0F0);
  SelectObject(s.DC, Font);
  SetTextColor(s.DC, RGB(20, 20, 120));
  SetBkColor(s.DC, RGB(255, 230, 120));
  TextOutW(s.DC, 6, 4, u"Opaque back", 11);
  SetBkMode(s.DC, TRANSPARENT);
  SetTextColor(s.DC, RGB(160, 0, 0));
  TextOutW(s.DC, 6, 24, u"Transparent back", 16);
  SetTextAlign(s.DC, TA_RIGHT | TA_BASELINE);
  SetTextColor(s.DC, RGB(0, 110, 0));
  TextOutW(s.DC, 144, 62, u"right baseline", 14);
  EXPECT_GOLDEN(s.Surface, "win/Gdi/text");
}

}  // namespace
