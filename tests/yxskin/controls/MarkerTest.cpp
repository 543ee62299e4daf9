// Badges painted onto a device context: defaults, the plate (ellipse or
// rounded rectangle), translucency, clear pens and brushes, centred text and
// its size rules, the DC's own origin and clipping, and a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/win/Gdi.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinMarker.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::Over;

class Markers : public test::SkinControlTest {};

constexpr TColor32 kBack = 0xFF404040;

// A surface with a DC on it, for the marker to paint on.
struct TSurface {
  explicit TSurface(int W, int H, TColor32 Fill = kBack) : Bmp(W, H) {
    Bmp.Clear(Fill);
    DC = CreateSurfaceDC(&Bmp);
  }
  ~TSurface() { DeleteDC(DC); }
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;
  TBitmap32 Bmp;
  HDC DC;
};

// Red plate, blue outline, no text, at (10, 10) sized 30 x 20.
void Plain(TYxSkinMarker& M) {
  M.SetX(10);
  M.SetY(10);
  M.SetWidth(30);
  M.SetHeight(20);
  M.SetText(u"");
  M.Brush()->SetColor(clRed);
  M.Pen()->SetColor(clBlue);
}

// Bounding box of the pixels that Pred picks (Right/Bottom inclusive);
// Left > Right when there are none.
TRect Ink(const TBitmap32& B, const std::function<bool(TColor32)>& Pred) {
  TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (Pred(B.Pixel(x, y))) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x);
        r.Bottom = std::max(r.Bottom, y);
      }
  return r;
}

bool Whitish(TColor32 C) { return GreenComponent(C) > 128; }

TEST_F(Markers, Defaults) {
  TYxSkinCircleMarker m(nullptr);
  EXPECT_EQ(m.Width(), 19);
  EXPECT_EQ(m.Height(), 19);
  EXPECT_EQ(m.X(), 0);
  EXPECT_EQ(m.Y(), 0);
  EXPECT_EQ(m.Pen()->Style(), psSolid);
  EXPECT_EQ(m.Brush()->Color(), TColor(0xFB7E1C));
  EXPECT_EQ(m.Font()->Color(), clWhite);
  EXPECT_EQ(m.Font()->Size(), 9);
  EXPECT_EQ(m.Text(), u"0");
  EXPECT_EQ(m.Alpha(), 255);
  EXPECT_EQ(m.RoundSize(), 0);
  // A null DC: nothing, and no failure.
  m.Draw(nullptr);
}

TEST_F(Markers, PlateIsAnEllipseOrARoundedRectangle) {
  struct Case {
    int RoundSize;
    bool CornerInside;  // pixel (12, 12), near the box's corner
  };
  // 40: corner arcs of radius 10 meet in a pill.
  const Case cases[] = {{0, false}, {8, true}, {40, false}};
  for (const Case& c : cases) {
    TSurface s(60, 40);
    TYxSkinCircleMarker m(nullptr);
    Plain(m);
    m.SetRoundSize(c.RoundSize);
    m.Draw(s.DC);
    const TBitmap32& b = s.Bmp;
    EXPECT_EQ(Hex32(b.Pixel(25, 20)), Hex32(Color32(clRed))) << c.RoundSize;
    EXPECT_EQ(Hex32(b.Pixel(12, 12)), Hex32(c.CornerInside ? Color32(clRed) : kBack)) << c.RoundSize;
    // The outline: one pixel on the box's edge, a half pixel either side.
    EXPECT_GE(BlueComponent(b.Pixel(10, 20)), 0xA0) << c.RoundSize;
    EXPECT_GE(BlueComponent(b.Pixel(25, 10)), 0xA0) << c.RoundSize;
    EXPECT_GE(BlueComponent(b.Pixel(40, 20)), 0xA0) << c.RoundSize;
    EXPECT_GE(BlueComponent(b.Pixel(25, 30)), 0xA0) << c.RoundSize;
    // Nothing beyond.
    for (TPoint p : {TPoint(8, 20), TPoint(25, 8), TPoint(42, 20), TPoint(25, 32), TPoint(0, 0)})
      EXPECT_TRUE(Near(b.Pixel(p.X, p.Y), kBack, 2)) << c.RoundSize << " " << p.X << "," << p.Y;
  }
}

TEST_F(Markers, AlphaVeilsPlateAndOutline) {
  TSurface s(60, 40);
  TYxSkinCircleMarker m(nullptr);
  Plain(m);
  m.SetAlpha(128);
  m.Draw(s.DC);
  EXPECT_TRUE(Near(s.Bmp.Pixel(25, 20), Over(kBack, Color32(clRed), 128), 2));
  const TColor32 edge = s.Bmp.Pixel(10, 20);
  EXPECT_GT(BlueComponent(edge), 0x40);
  EXPECT_LT(BlueComponent(edge), 0xC0) << Hex32(edge);
}

TEST_F(Markers, ClearBrushAndClearPen) {
  {
    TSurface s(60, 40);
    TYxSkinCircleMarker m(nullptr);
    Plain(m);
    m.Brush()->SetStyle(bsClear);
    m.Draw(s.DC);
    EXPECT_EQ(Hex32(s.Bmp.Pixel(25, 20)), Hex32(kBack));
    EXPECT_GE(BlueComponent(s.Bmp.Pixel(10, 20)), 0xA0);
  }
  {
    TSurface s(60, 40);
    TYxSkinCircleMarker m(nullptr);
    Plain(m);
    m.Pen()->SetStyle(psClear);
    m.Draw(s.DC);
    EXPECT_EQ(Hex32(s.Bmp.Pixel(25, 20)), Hex32(Color32(clRed)));
    EXPECT_LE(BlueComponent(s.Bmp.Pixel(10, 20)), 0x40);
    EXPECT_GT(RedComponent(s.Bmp.Pixel(10, 20)), 0x40);
  }
}

TEST_F(Markers, TextIsCentredInTheBox) {
  struct Case {
    TRect Box;  // X, Y, X + W, Y + H
    const char16_t* Text;
  };
  const Case cases[] = {
      {TRect(20, 10, 60, 40), u"8"},
      {TRect(5, 5, 24, 24), u"0"},
      {TRect(30, 20, 90, 36), u"88"},
  };
  for (const Case& c : cases) {
    TSurface s(120, 60);
    TYxSkinCircleMarker m(nullptr);
    m.SetX(c.Box.Left);
    m.SetY(c.Box.Top);
    m.SetWidth(c.Box.Width());
    m.SetHeight(c.Box.Height());
    m.SetRoundSize(4);
    m.Brush()->SetColor(clBlack);
    m.Pen()->SetStyle(psClear);
    m.Font()->SetSize(12);
    m.SetText(c.Text);
    m.Draw(s.DC);
    const TRect ink = Ink(s.Bmp, Whitish);
    ASSERT_LE(ink.Left, ink.Right) << "no text";
    const double cx = (ink.Left + ink.Right + 1) / 2.0, cy = (ink.Top + ink.Bottom + 1) / 2.0;
    EXPECT_NEAR(cx, c.Box.Left + c.Box.Width() / 2.0, 1.5) << c.Box.Left;
    // Digits stand on the baseline, a little above the middle of the line.
    EXPECT_NEAR(cy, c.Box.Top + c.Box.Height() / 2.0, 3.0) << c.Box.Left;
  }
}

TEST_F(Markers, LongTextReachesOutOfTheBoxOnBothSides) {
  TSurface s(120, 50);
  TYxSkinCircleMarker m(nullptr);
  m.SetX(50);
  m.SetY(15);
  m.Brush()->SetColor(clBlack);
  m.Font()->SetColor(clWhite);
  m.SetText(u"123456");
  m.Draw(s.DC);
  const TRect ink = Ink(s.Bmp, Whitish);
  EXPECT_LT(ink.Left, 50);
  EXPECT_GT(ink.Right, 69);
  EXPECT_NEAR((ink.Left + ink.Right + 1) / 2.0, 59.5, 1.5);
}

TEST_F(Markers, SizeAndStyleRules) {
  auto draw = [](const std::function<void(TYxSkinMarker&)>& Setup) {
    auto s = std::make_unique<TSurface>(90, 60);
    TYxSkinCircleMarker m(nullptr);
    m.SetX(10);
    m.SetY(5);
    m.SetWidth(50);
    m.SetHeight(50);
    m.Brush()->SetColor(clBlack);
    m.SetText(u"8");
    Setup(m);
    m.Draw(s->DC);
    return s;
  };
  // The font size is in points and scales the text.
  auto small = draw([](TYxSkinMarker& m) { m.Font()->SetSize(9); });
  auto large = draw([](TYxSkinMarker& m) { m.Font()->SetSize(18); });
  const TRect a = Ink(small->Bmp, Whitish), b = Ink(large->Bmp, Whitish);
  const double ratio = double(b.Bottom - b.Top + 1) / double(a.Bottom - a.Top + 1);
  EXPECT_GT(ratio, 1.7);
  EXPECT_LT(ratio, 2.3);
  // The font's style and the pen's width play no part.
  auto plain = draw([](TYxSkinMarker&) {});
  auto bold = draw([](TYxSkinMarker& m) {
    m.Font()->SetName(u"Test Sans Bold");
    m.Font()->SetStyle(TFontStyleSet{fsBold});
  });
  auto regularOfBold = draw([](TYxSkinMarker& m) { m.Font()->SetName(u"Test Sans Bold"); });
  EXPECT_TRUE(test::SamePixels(bold->Bmp, regularOfBold->Bmp));
  auto wide = draw([](TYxSkinMarker& m) { m.Pen()->SetWidth(6); });
  EXPECT_TRUE(test::SamePixels(plain->Bmp, wide->Bmp));
  // The font's name does.
  auto other = draw([](TYxSkinMarker& m) { m.Font()->SetName(u"Test Liberation"); });
  EXPECT_FALSE(test::SamePixels(plain->Bmp, other->Bmp));
}

TEST_F(Markers, DrawsInTheDCsCoordinatesAndClip) {
  TSurface s(60, 40);
  SetViewportOrgEx(s.DC, 10, 5, nullptr);
  IntersectClipRect(s.DC, 0, 0, 15, 40);  // logical: surface x 10 .. 25
  TYxSkinCircleMarker m(nullptr);
  Plain(m);
  m.SetX(0);
  m.SetY(0);
  m.Draw(s.DC);
  // The plate's centre (15, 10) logical is (25, 15) on the surface: clipped
  // away; just left of it the plate shows.
  EXPECT_EQ(Hex32(s.Bmp.Pixel(24, 15)), Hex32(Color32(clRed)));
  EXPECT_EQ(Hex32(s.Bmp.Pixel(26, 15)), Hex32(kBack));
  EXPECT_EQ(Hex32(s.Bmp.Pixel(9, 15)), Hex32(kBack));
}

TEST_F(Markers, AHugeBadgeComposesOnlyWhatTheDCShows) {
  TSurface s(40, 30);
  TYxSkinCircleMarker m(nullptr);
  m.SetX(-500000);
  m.SetY(-500000);
  m.SetWidth(1000000);
  m.SetHeight(1000000);
  m.SetText(u"");
  m.Brush()->SetColor(clRed);
  m.Draw(s.DC);
  for (TPoint p : {TPoint(0, 0), TPoint(39, 29), TPoint(20, 15)})
    EXPECT_EQ(Hex32(s.Bmp.Pixel(p.X, p.Y)), Hex32(Color32(clRed))) << p.X << "," << p.Y;
  // A box of no size draws no plate; negative sizes neither.
  for (int size : {0, -20}) {
    TSurface t(40, 30);
    m.SetX(20);
    m.SetY(15);
    m.SetWidth(size);
    m.SetHeight(size);
    m.SetRoundSize(size == 0 ? 0 : 6);
    m.Draw(t.DC);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(t.Bmp.Pixel(x, y), kBack) << size << " " << x << "," << y;
  }
}

TEST_F(Markers, OnATransparentSurfaceThePlateIsOpaque) {
  TSurface s(40, 40, 0);
  TYxSkinCircleMarker m(nullptr);
  Plain(m);
  m.Draw(s.DC);
  EXPECT_EQ(Hex32(s.Bmp.Pixel(25, 20)), Hex32(Color32(clRed)));
  EXPECT_EQ(s.Bmp.Pixel(0, 0), 0u);
  // The anti-aliased edge keeps the outline's colour and fades out by alpha.
  const TColor32 edge = s.Bmp.Pixel(9, 20);
  EXPECT_LT(AlphaComponent(edge), 255);
}

TEST_F(Markers, SettersCopyAndNotifyNobody) {
  TYxSkinCircleMarker m(nullptr);
  TFont f;
  f.SetName(u"Test Liberation");
  f.SetSize(14);
  f.SetColor(clYellow);
  m.SetFont(&f);
  EXPECT_NE(m.Font(), &f);
  EXPECT_EQ(m.Font()->Name(), u"Test Liberation");
  EXPECT_EQ(m.Font()->Size(), 14);
  EXPECT_EQ(m.Font()->Color(), clYellow);
  TPen p;
  p.SetColor(clGreen);
  p.SetStyle(psClear);
  m.SetPen(&p);
  EXPECT_EQ(m.Pen()->Color(), clGreen);
  EXPECT_EQ(m.Pen()->Style(), psClear);
  TBrush br;
  br.SetColor(clNavy);
  br.SetStyle(bsClear);
  m.SetBrush(&br);
  EXPECT_EQ(m.Brush()->Color(), clNavy);
  EXPECT_EQ(m.Brush()->Style(), bsClear);
  // Nothing is painted until Draw: a surface drawn before keeps its look.
  TSurface s(40, 40);
  Plain(m);
  m.Brush()->SetStyle(bsSolid);
  m.Pen()->SetStyle(psSolid);
  m.Draw(s.DC);
  const TColor32 before = s.Bmp.Pixel(25, 20);
  m.Brush()->SetColor(clLime);
  m.SetAlpha(10);
  EXPECT_EQ(s.Bmp.Pixel(25, 20), before);
}

TEST_F(Markers, Golden) {
  TBitmap32 shot(160, 40);
  shot.Clear(clWhite32);
  HDC dc = CreateSurfaceDC(&shot);
  struct Badge {
    int X, W, Round;
    const char16_t* Text;
    uint8_t Alpha;
    bool ClearBrush;
  };
  const Badge badges[] = {{6, 19, 0, u"0", 255, false},   {32, 19, 0, u"7", 255, false},
                          {58, 28, 8, u"12", 255, false}, {94, 19, 0, u"5", 140, false},
                          {120, 30, 6, u"99+", 255, false}};
  for (const Badge& b : badges) {
    TYxSkinCircleMarker m(nullptr);
    m.SetX(b.X);
    m.SetY(10);
    m.SetWidth(b.W);
    m.SetRoundSize(b.Round);
    m.SetText(b.Text);
    m.SetAlpha(b.Alpha);
    m.Pen()->SetColor(clWhite);
    m.Draw(dc);
  }
  DeleteDC(dc);
  EXPECT_GOLDEN(shot, "yxskin/TYxSkinCircleMarker/badges");
}

}  // namespace
}  // namespace yx
