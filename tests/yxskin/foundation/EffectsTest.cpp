// Drawing effects: text measuring and glow, the box blur, colour conversions
// and per-pixel colour operations, the HSB adjustment, the background fade,
// gradient and translucent fills, rounded and circular shapes, the shake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Paths.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/Golden.h"
#include "tests/text/FontTestSupport.h"
#include "yxskin/foundation/uBitmapHelper.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {
namespace {

std::string Hex(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// A picture whose every pixel differs (opaque).
void FillPattern(TBitmap32& B, int Seed = 1) {
  std::mt19937 rng(Seed);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.SetPixel(x, y, rng() | 0xFF000000u);
}

// ---------------------------------------------------------------- text measuring and glow

class EffectsText : public test::FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    Surface.SetSize(200, 60);
    Canvas = std::make_unique<TBitmap32Canvas>(&Surface);
    Canvas->Font()->SetName(u"Test Sans");
    Canvas->Font()->SetHeight(-16);
    Canvas->Font()->SetColor(clBlack);
  }
  void TearDown() override {
    Canvas.reset();
    FontTest::TearDown();
  }
  // The canvas's DC with its font selected.
  HDC FontDC() {
    HDC dc = Canvas->Handle();
    SelectObject(dc, Canvas->Font()->Handle());
    return dc;
  }
  TBitmap32 Surface;
  std::unique_ptr<TBitmap32Canvas> Canvas;
};

TEST_F(EffectsText, MeasuresLinesWithoutWrapping) {
  HDC dc = FontDC();
  const int h1 = CalcTextHeightW(dc, u"a");
  ASSERT_GT(h1, 0);
  EXPECT_EQ(CalcTextHeightW(dc, u"a\r\nb"), 2 * h1);
  EXPECT_EQ(CalcTextHeightW(dc, u"a\nb"), 2 * h1);
  // A line far wider than anything around is one line, as wide as its extent.
  const String longLine = u"a rather long caption that would wrap in any narrow box";
  TSize ext;
  ASSERT_TRUE(GetTextExtentPoint32W(dc, longLine.c_str(), int(longLine.size()), &ext));
  EXPECT_EQ(CalcTextHeightW(dc, longLine), h1);
  EXPECT_EQ(CalcTextWidthW(dc, longLine), ext.cx);
  // The widest line decides the width.
  EXPECT_EQ(CalcTextWidthW(dc, u"ab\r\n" + longLine), ext.cx);
  EXPECT_EQ(CalcTextWidthW(dc, u""), 0);
  EXPECT_EQ(CalcTextWidthW(nullptr, u"abc"), 0);
}

// Far from the text the mask stays white (255) and each pass moves a channel
// c above the glow colour g to g + floor((c - g) * 255 / 256), one step down;
// a channel below g does not move. So the number of passes can be read off.
TEST_F(EffectsText, GlowPassesFollowTheBlurRadius) {
  for (int radius : {0, 1, 2, 3}) {
    Surface.Clear(Color32(200, 40, 120));
    DrawEffectText(Canvas.get(), TRect(0, 0, 200, 60), u"Hi", DT_LEFT | DT_TOP | DT_SINGLELINE, 0, RGB(100, 100, 100),
                   radius);
    const TColor32 far = Surface.Pixel(190, 55);
    EXPECT_EQ(far, Color32(uint8_t(200 - 2 * radius), 40, uint8_t(120 - 2 * radius)))
        << "radius " << radius << ": " << Hex(far);
  }
}

TEST_F(EffectsText, GlowWorksInTheCanvasCoordinates) {
  // A windowless control's canvas: the origin moved and clipped to it.
  Surface.Clear(Color32(200, 200, 200));
  HDC dc = FontDC();
  SetViewportOrgEx(dc, 100, 20, nullptr);
  IntersectClipRect(dc, 0, 0, 90, 30);
  DrawEffectText(Canvas.get(), TRect(-10, 0, 120, 30), u"x", DT_LEFT | DT_TOP, 0, RGB(100, 100, 100), 2);
  EXPECT_EQ(Surface.Pixel(185, 45), Gray32(196)) << "inside the clip, far from the text";
  EXPECT_EQ(Surface.Pixel(195, 45), Gray32(200)) << "outside the clip";
  EXPECT_EQ(Surface.Pixel(95, 45), Gray32(200)) << "left of the clip";
  EXPECT_EQ(Surface.Pixel(150, 10), Gray32(200)) << "above the origin";
}

TEST_F(EffectsText, GlowTintsUnderTheTextOnly) {
  Surface.Clear(clBlack32);
  TRect r(10, 10, 190, 50);
  DrawEffectText(Canvas.get(), r, u"Glow", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, clWhite, 2);
  // Outside the rectangle nothing changes.
  for (TPoint p : {TPoint(5, 5), TPoint(195, 55), TPoint(9, 30), TPoint(100, 50)})
    EXPECT_EQ(Surface.Pixel(p.X, p.Y), clBlack32) << p.X << "," << p.Y;
  // Inside, the centre (where the text is) lightens strongly; the corners of
  // the rectangle, far from the text, stay black.
  int brightest = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 70; x < 130; ++x) brightest = std::max(brightest, int(RedComponent(Surface.Pixel(x, y))));
  EXPECT_GT(brightest, 200);
  EXPECT_EQ(Surface.Pixel(11, 11), clBlack32);
  EXPECT_EQ(Surface.Pixel(188, 48), clBlack32);
  // The glow is grey-neutral for a white glow on black.
  const TColor32 c = Surface.Pixel(100, 30);
  EXPECT_EQ(RedComponent(c), GreenComponent(c));
  EXPECT_EQ(GreenComponent(c), BlueComponent(c));
}

TEST_F(EffectsText, GlowFollowsTheFormatFlags) {
  auto inkCentreX = [&](uint32_t Format) {
    Surface.Clear(clBlack32);
    DrawEffectText(Canvas.get(), TRect(0, 0, 200, 60), u"Ab", Format, 0, clWhite, 1);
    long sum = 0, wsum = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        int v = RedComponent(Surface.Pixel(x, y));
        sum += v;
        wsum += long(v) * x;
      }
    return sum ? double(wsum) / sum : -1.0;
  };
  const double left = inkCentreX(DT_LEFT | DT_SINGLELINE);
  const double centre = inkCentreX(DT_CENTER | DT_SINGLELINE);
  const double right = inkCentreX(DT_RIGHT | DT_SINGLELINE);
  EXPECT_LT(left, 40);
  EXPECT_NEAR(centre, 100, 10);
  EXPECT_GT(right, 160);
}

TEST_F(EffectsText, BlankTextAndBadRectanglesDrawNothing) {
  FillPattern(Surface);
  TBitmap32 before;
  before.Assign(Surface);
  const struct {
    String Text;
    TRect R;
  } cases[] = {
      {u"", TRect(0, 0, 200, 60)},
      {u"   ", TRect(0, 0, 200, 60)},
      {u"\t\r\n", TRect(0, 0, 200, 60)},
      {u"Text", TRect(50, 10, 40, 50)},   // negative width
      {u"Text", TRect(10, 50, 100, 40)},  // negative height
      {u"Text", TRect(10, 10, 10, 50)},   // empty
  };
  for (auto& c : cases) {
    DrawEffectText(Canvas.get(), c.R, c.Text, DT_LEFT, 0, clWhite, 3);
    EXPECT_TRUE(test::SamePixels(Surface, before)) << Utf16ToUtf8(c.Text) << " " << c.R.Left << "," << c.R.Top;
  }
  DrawEffectText(nullptr, TRect(0, 0, 10, 10), u"x", 0, 0, clWhite, 1);
}

TEST_F(EffectsText, GlowGoldens) {
  // A dark caption bar with a white halo behind dark text, and a coloured
  // halo over a light background, as the controls draw them.
  Surface.SetSize(160, 40);
  Canvas.reset();
  Canvas = std::make_unique<TBitmap32Canvas>(&Surface);
  Canvas->Font()->SetName(u"Test Sans");
  Canvas->Font()->SetHeight(-18);
  struct Case {
    const char* Name;
    TColor32 Back;
    TColor Glow, Text;
    int Radius;
  };
  const Case cases[] = {
      {"white_on_dark_r1", Color32(40, 60, 90), clWhite, clBlack, 1},
      {"white_on_dark_r3", Color32(40, 60, 90), clWhite, clBlack, 3},
      {"yellow_on_light_r2", Color32(230, 230, 230), clYellow, clNavy, 2},
  };
  for (auto& c : cases) {
    Surface.Clear(c.Back);
    TRect r(0, 0, 160, 40);
    const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    DrawEffectText(Canvas.get(), r, u"Caption", flags, 0, c.Glow, c.Radius);
    Canvas->Font()->SetColor(c.Text);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->DrawText(u"Caption", r, flags);
    EXPECT_GOLDEN(Surface, std::string("yxskin/DrawEffectText/") + c.Name);
  }
}

// ---------------------------------------------------------------- box blur

// The plain definition: each pass every value becomes the truncated mean of
// its window, the ends repeated.
void ReferenceBlur(TBitmap32& B, int Radius, int Passes) {
  const int w = B.Width(), h = B.Height();
  auto pass = [&](bool Rows) {
    TBitmap32 src;
    src.Assign(B);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int s[3] = {0, 0, 0};
        for (int k = -Radius; k <= Radius; ++k) {
          int xx = Rows ? std::clamp(x + k, 0, w - 1) : x, yy = Rows ? y : std::clamp(y + k, 0, h - 1);
          TColor32 c = src.Pixel(xx, yy);
          s[0] += BlueComponent(c);
          s[1] += GreenComponent(c);
          s[2] += RedComponent(c);
        }
        const int n = 2 * Radius + 1;
        B.SetPixel(x, y, Color32(uint8_t(s[2] / n), uint8_t(s[1] / n), uint8_t(s[0] / n), AlphaComponent(src.Pixel(x, y))));
      }
  };
  for (int i = 0; i < Passes; ++i) pass(true);
  for (int i = 0; i < Passes + 1; ++i) pass(false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TColor32 c = B.Pixel(x, y);
      uint8_t g = uint8_t((RedComponent(c) + GreenComponent(c) + BlueComponent(c)) / 3);
      B.SetPixel(x, y, Gray32(g, AlphaComponent(c)));
    }
}

TEST(EffectsBlur, MatchesThePlainDefinition) {
  struct Case {
    int W, H, Radius, Passes;
  };
  const Case cases[] = {{17, 9, 1, 2}, {9, 17, 2, 1}, {5, 4, 7, 2}, {1, 12, 3, 1}, {12, 1, 1, 3}, {8, 8, 1, 0}};
  for (auto& c : cases) {
    TBitmap32 a(c.W, c.H), b(c.W, c.H);
    FillPattern(a, c.W * 31 + c.H);
    b.Assign(a);
    YxBoxBlur(a, c.Radius, c.Passes);
    ReferenceBlur(b, c.Radius, c.Passes);
    EXPECT_TRUE(test::SamePixels(a, b)) << c.W << "x" << c.H << " r" << c.Radius << " p" << c.Passes;
  }
}

TEST(EffectsBlur, RadiusZeroAndEmptyPicturesAreLeftAlone) {
  TBitmap32 a(6, 6);
  FillPattern(a);
  TBitmap32 b;
  b.Assign(a);
  YxBoxBlur(a, 0, 2);
  YxBoxBlur(a, -1, 2);
  EXPECT_TRUE(test::SamePixels(a, b));
  TBitmap32 empty;
  YxBoxBlur(empty, 1, 2);
  EXPECT_TRUE(empty.Empty());
  // The platform bitmap form works on the same pixels.
  TBitmap pb(6, 6);
  pb.Bitmap32().Assign(a);
  YxBoxBlur(&pb, 1, 1);
  ReferenceBlur(b, 1, 1);
  EXPECT_TRUE(test::SamePixels(pb.Bitmap32(), b));
  YxBoxBlur(static_cast<TBitmap*>(nullptr), 1, 1);
}

TEST(EffectsBlur, RedStrokeOnWhiteBecomesAboutAThirdGrey) {
  // A wide red area: inside it the blur keeps red, the grey of red is 85.
  TBitmap32 m(30, 30);
  m.Clear(clWhite32);
  m.FillRect(5, 5, 25, 25, Color32(255, 0, 0));
  YxBoxBlur(m, 1, 2);
  EXPECT_EQ(m.Pixel(15, 15), Gray32(85));
  EXPECT_EQ(m.Pixel(0, 0), Gray32(255));
}

// ---------------------------------------------------------------- colours

TEST(EffectsColour, WebColorToTColor) {
  const struct {
    uint32_t In;
    uint32_t Out;
  } cases[] = {{0x112233, 0x332211}, {0x11223344, 0x44332211}, {0, 0}, {0xFF, 0xFF0000},
               {0xFF000000, 0xFF}, {0x01000000, 0x01}};
  for (auto& c : cases) EXPECT_EQ(uint32_t(WebColorToTColor(c.In)), c.Out) << std::hex << c.In;
}

TEST(EffectsColour, TColor2RGBSplitsBytesWithoutResolving) {
  uint8_t r, g, b;
  TColor2RGB(0x00332211, r, g, b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  TColor2RGB(clBtnFace, r, g, b);
  EXPECT_EQ(r, 0x0F);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

TEST(EffectsColour, AverageColor) {
  TBitmap32 b(2, 2);
  b.SetPixel(0, 0, Color32(10, 20, 30, 0));
  b.SetPixel(1, 0, Color32(20, 40, 60, 255));
  b.SetPixel(0, 1, Color32(30, 60, 91, 7));
  b.SetPixel(1, 1, Color32(41, 80, 120, 9));
  // (10+20+30+41)/4 = 25, (20+40+60+80)/4 = 50, (30+60+91+120)/4 = 75.
  EXPECT_EQ(GetAverageColor(&b), RGB(25, 50, 75));
  TBitmap32 empty;
  EXPECT_EQ(GetAverageColor(&empty), 0);
  EXPECT_EQ(GetAverageColor(nullptr), 0);
}

TEST(EffectsColour, ColorMaskTable) {
  struct Case {
    TColor32 In, Mask, Out;
  };
  const Case cases[] = {
      {clWhite32, 0xFFFF0000, clWhite32},                                   // white stays
      {Color32(241, 250, 255), 0xFFFF0000, Color32(241, 250, 255)},        // near white stays
      {Color32(240, 250, 255, 9), 0xFF00FF00, Color32(0, 246, 0, 9)},      // 240 is not above 240
      {0x00123456, 0xFFFF0000, 0x00123456},                                 // transparent stays
      {Color32(100, 100, 100, 128), 0xFF00FF00, Color32(0, 99, 0, 128)},  // grey 100 tinted green
      {Color32(255, 0, 0), 0xFFFFFFFF, Color32(75, 75, 75)},               // y = 76, 76 * 255 >> 8
      {Color32(0, 0, 255, 200), 0xFF8040C0, Color32(14, 7, 21, 200)},      // y = 28
  };
  for (auto& c : cases) {
    TBitmap32 b(1, 1);
    b.SetPixel(0, 0, c.In);
    ApplyColorMask32(&b, c.Mask);
    EXPECT_EQ(Hex(b.Pixel(0, 0)), Hex(c.Out)) << Hex(c.In) << " mask " << Hex(c.Mask);
  }
}

TEST(EffectsColour, ColorMaskFromTColorResolvesAndIsOpaque) {
  TBitmap32 a(1, 1), b(1, 1);
  a.SetPixel(0, 0, Color32(100, 100, 100, 50));
  b.SetPixel(0, 0, Color32(100, 100, 100, 50));
  ApplyColorMask32(&a, clBtnFace);
  ApplyColorMask32(&b, TColor32(Color32(clBtnFace)));
  EXPECT_EQ(a.Pixel(0, 0), b.Pixel(0, 0));
  ApplyColorMask32(&a, clRed);
  EXPECT_EQ(GreenComponent(a.Pixel(0, 0)), 0);
  EXPECT_EQ(BlueComponent(a.Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(a.Pixel(0, 0)), 50);
}

TEST(EffectsColour, HSLShift) {
  TBitmap32 b(4, 1);
  const TColor32 px[4] = {Color32(255, 0, 0, 200), Color32(30, 120, 200), 0x00FF0000u, Color32(90, 90, 90)};
  auto reset = [&] {
    for (int i = 0; i < 4; ++i) b.SetPixel(i, 0, px[i]);
  };
  reset();
  ApplyHSL(&b, 0, 0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Pixel(i, 0), px[i]) << "a zero shift keeps pixels exactly";

  reset();
  ApplyHSL(&b, 0, -100, 0);  // saturation scaled to 0: grey
  for (int i : {0, 1, 3}) {
    TColor32 c = b.Pixel(i, 0);
    EXPECT_EQ(RedComponent(c), GreenComponent(c)) << i;
    EXPECT_EQ(GreenComponent(c), BlueComponent(c)) << i;
  }
  EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 200) << "alpha kept";
  EXPECT_EQ(b.Pixel(2, 0), px[2]) << "transparent pixels are left alone";

  reset();
  ApplyHSL(&b, 0, 0, 255);
  EXPECT_EQ(b.Pixel(0, 0), Color32(255, 255, 255, 200));
  reset();
  ApplyHSL(&b, 0, 0, -255);
  EXPECT_EQ(b.Pixel(1, 0), Color32(0, 0, 0));

  reset();
  ApplyHSL(&b, 128, 0, 0);  // half a turn: red becomes cyan
  TColor32 c = b.Pixel(0, 0);
  EXPECT_LT(RedComponent(c), 10);
  EXPECT_GT(GreenComponent(c), 245);
  EXPECT_GT(BlueComponent(c), 245);

  // Hue wraps both ways alike.
  TBitmap32 plus(1, 1), minus(1, 1);
  plus.SetPixel(0, 0, Color32(30, 120, 200));
  minus.SetPixel(0, 0, Color32(30, 120, 200));
  ApplyHSL(&plus, 40, 0, 0);
  ApplyHSL(&minus, 40 - 256, 0, 0);
  EXPECT_EQ(plus.Pixel(0, 0), minus.Pixel(0, 0));

  // A positive saturation adds; a negative one scales by percent.
  TBitmap32 s1(1, 1), s2(1, 1);
  s1.SetPixel(0, 0, Color32(150, 100, 100));
  s2.SetPixel(0, 0, Color32(150, 100, 100));
  uint8_t h, s, l;
  RGBtoHSL(Color32(150, 100, 100), h, s, l);
  ApplyHSL(&s1, 0, 20, 0);
  ApplyHSL(&s2, 0, -50, 0);
  uint8_t h1, sa, l1, h2, sb, l2;
  RGBtoHSL(s1.Pixel(0, 0), h1, sa, l1);
  RGBtoHSL(s2.Pixel(0, 0), h2, sb, l2);
  EXPECT_NEAR(sa, s + 20, 2);
  EXPECT_NEAR(sb, s - s / 2, 2);
}

TEST(EffectsColour, ApplyAlphaAcceptsOnlyByteValues) {
  for (int a : {256, -1, 1000}) {
    TBitmap32 b(1, 1);
    ApplyAlpha(&b, a);
    EXPECT_EQ(b.DrawMode(), dmOpaque) << a;
    EXPECT_EQ(b.MasterAlpha(), 255) << a;
  }
  for (int a : {0, 128, 255}) {
    TBitmap32 b(1, 1);
    ApplyAlpha(&b, a);
    EXPECT_EQ(b.DrawMode(), dmBlend) << a;
    EXPECT_EQ(b.MasterAlpha(), a) << a;
  }
  ApplyAlpha(nullptr, 10);
}

TEST(EffectsColour, Premultiply) {
  struct Case {
    TColor32 In, Out;
  };
  // (c * a * 257) >> 16: a quick division by 255 that comes out one short
  // for most values, even at full alpha.
  const Case cases[] = {{Color32(255, 128, 1, 255), Color32(254, 127, 0, 255)},
                        {Color32(255, 128, 1, 128), Color32(127, 64, 0, 128)},
                        {Color32(200, 100, 50, 0), Color32(0, 0, 0, 0)},
                        {Color32(255, 255, 255, 1), Color32(0, 0, 0, 1)},
                        {Color32(10, 100, 250, 77), Color32(3, 30, 75, 77)}};
  for (auto& c : cases) {
    TBitmap32 b(1, 1);
    b.SetPixel(0, 0, c.In);
    PremultiplyBitmap(&b);
    EXPECT_EQ(Hex(b.Pixel(0, 0)), Hex(c.Out)) << Hex(c.In);
  }
  TBitmap32 empty;
  PremultiplyBitmap(&empty);
  EXPECT_TRUE(empty.Empty());
}

TEST(EffectsColour, SetBitmapAlpha) {
  TBitmap b(3, 2);
  b.SetPixelFormat(pf24bit);
  b.Bitmap32().Clear(Color32(9, 8, 7));
  SetBitmapAlpha(&b, 77);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.HandleType(), bmDIB);
  EXPECT_TRUE(b.IgnorePalette());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Bitmap32().Pixel(x, y), 0x4D000000u);
}

// ---------------------------------------------------------------- HSB adjustment

TEST(EffectsHSB, MakeHSBColorTable) {
  struct Case {
    TColor In;
    int H, S, B;
    TColor Out;
  };
  // Worked through the integer steps by hand.
  const Case cases[] = {
      {RGB(128, 128, 128), 90, 50, 0, RGB(128, 128, 128)},  // grey: no hue, nothing to saturate
      {RGB(128, 128, 128), -45, 100, 0, RGB(128, 128, 128)},
      {RGB(128, 128, 128), 90, 50, 50, RGB(191, 191, 191)},  // brightness still applies
      {RGB(128, 128, 128), 0, 0, -100, RGB(0, 0, 0)},
      {RGB(255, 0, 0), 120, 0, 0, RGB(0, 255, 0)},
      {RGB(255, 0, 0), 60, 0, 0, RGB(254, 255, 0)},
      {RGB(255, 0, 0), 240, 0, 0, RGB(0, 0, 255)},
      {RGB(200, 100, 50), 0, -100, 0, RGB(125, 125, 125)},
      {RGB(200, 100, 50), 0, 50, 0, RGB(250, 84, 0)},
      {RGB(200, 100, 50), 0, 50, 20, RGB(255, 117, 47)},   // brightness first with a boost
      {RGB(200, 100, 50), 0, -50, -20, RGB(131, 90, 70)},  // brightness last otherwise
      {RGB(200, 100, 50), 0, 0, 0, RGB(200, 100, 50)},
  };
  for (auto& c : cases) {
    TColor out = -1;
    MakeHSBColor(c.In, c.H, c.S, c.B, out);
    EXPECT_EQ(Hex(uint32_t(out)), Hex(uint32_t(c.Out))) << Hex(uint32_t(c.In)) << " " << c.H << "/" << c.S << "/" << c.B;
  }
}

TEST(EffectsHSB, HueTurnsWholeCircles) {
  for (TColor c : {RGB(200, 100, 50), RGB(10, 220, 90), RGB(90, 80, 250)}) {
    TColor a, b, z;
    MakeHSBColor(c, 30, 0, 0, a);
    MakeHSBColor(c, 30 - 360, 0, 0, b);
    MakeHSBColor(c, 30 + 720, 0, 0, z);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, z);
  }
  // A hue landing exactly on a full turn is the starting sector.
  TColor r360, r0;
  MakeHSBColor(RGB(255, 0, 0), 360, 0, 0, r360);
  MakeHSBColor(RGB(255, 0, 0), 0, 0, 0, r0);
  EXPECT_EQ(r360, r0);
}

TEST(EffectsHSB, MakeHSBColorResolvesSystemColours) {
  TColor a, b;
  MakeHSBColor(clBtnFace, 10, 20, 5, a);
  MakeHSBColor(ColorToRGB(clBtnFace), 10, 20, 5, b);
  EXPECT_EQ(a, b);
}

TEST(EffectsHSB, BitmapAdjustmentMatchesTheColourForm) {
  TBitmap* bmp = new TBitmap(8, 4);
  std::unique_ptr<TBitmap> own(bmp);
  bmp->SetPixelFormat(pf24bit);
  FillPattern(bmp->Bitmap32(), 5);
  TBitmap32 before;
  before.Assign(bmp->Bitmap32());

  // All zero: nothing at all, not even the pixel format.
  GdipHSBAdjustment(bmp, 0, 0, 0);
  EXPECT_EQ(bmp->PixelFormat(), pf24bit);
  EXPECT_TRUE(test::SamePixels(bmp->Bitmap32(), before));

  GdipHSBAdjustment(bmp, 45, 30, -10);
  EXPECT_EQ(bmp->PixelFormat(), pf32bit);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      TColor32 c = before.Pixel(x, y);
      TColor expect;
      MakeHSBColor(WinColor(c), 45, 30, -10, expect);
      EXPECT_EQ(Hex(bmp->Bitmap32().Pixel(x, y) & 0xFFFFFF), Hex(Color32(expect) & 0xFFFFFF)) << x << "," << y;
    }
}

// ---------------------------------------------------------------- background fade

TEST(EffectsFade, MakeBmpFadesRightAndBottomIntoTheAverage) {
  const int W = 160, H = 130;
  TBitmap* bmp = new TBitmap(W, H);
  std::unique_ptr<TBitmap> own(bmp);
  FillPattern(bmp->Bitmap32(), 9);
  TBitmap32 orig;
  orig.Assign(bmp->Bitmap32());
  long sr = 0, sg = 0, sb = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      sr += RedComponent(orig.Pixel(x, y));
      sg += GreenComponent(orig.Pixel(x, y));
      sb += BlueComponent(orig.Pixel(x, y));
    }
  const int ar = int(sr / (W * H)), ag = int(sg / (W * H)), ab = int(sb / (W * H));
  TColor avg = -1;
  MakeBmp(bmp, avg, TSmoothSides{TSmoothSide::ssRight, TSmoothSide::ssBottom});
  EXPECT_EQ(avg, RGB(uint8_t(ar), uint8_t(ag), uint8_t(ab)));
  EXPECT_EQ(bmp->PixelFormat(), pf24bit);
  const TBitmap32& px = bmp->Bitmap32();

  auto expect = [&](int x, int y, int a) {
    auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
    TColor32 o = orig.Pixel(x, y);
    return Color32(uint8_t(mix(RedComponent(o), ar)), uint8_t(mix(GreenComponent(o), ag)),
                   uint8_t(mix(BlueComponent(o), ab)));
  };
  struct Probe {
    int X, Y, Opacity;
  };
  const Probe probes[] = {
      {W - 100, 5, 255},       // first column of the right band: the picture itself
      {W - 99, 5, 252},        // 255 - round(2.55)
      {W - 1, 20, 3},          // 255 - round(99 * 2.55)
      {W - 90, 29, 229},       // 255 - round(10 * 2.55) = 255 - 26 (25.5 rounds to even)
      {7, H - 1, 3},           // last row of the bottom band
      {7, H - 50, 127},        // 255 - round(50 * 2.55) = 255 - 128 (127.5 rounds to even)
      {W - 1, H - 1, 3},       // the corner: the distance is capped at 99
      {W - 97, H - 96, 242},   // distance 5: 255 - round(12.75)
  };
  for (auto& p : probes)
    EXPECT_EQ(Hex(px.Pixel(p.X, p.Y)), Hex(expect(p.X, p.Y, p.Opacity))) << p.X << "," << p.Y;
  // The rest is untouched.
  for (int y = 0; y < H - 100; y += 3)
    for (int x = 0; x < W - 100; x += 3) ASSERT_EQ(px.Pixel(x, y), orig.Pixel(x, y)) << x << "," << y;
}

TEST(EffectsFade, SmallAndEmptyPictures) {
  TBitmap* small = new TBitmap(30, 20);
  std::unique_ptr<TBitmap> own(small);
  small->Bitmap32().Clear(Color32(100, 0, 0));
  TColor avg = -1;
  MakeBmp(small, avg, TSmoothSides{});
  EXPECT_EQ(avg, RGB(100, 0, 0));
  // A uniform picture fades into itself.
  EXPECT_EQ(small->Bitmap32().Pixel(29, 19), Color32(100, 0, 0));
  TBitmap* empty = new TBitmap();
  std::unique_ptr<TBitmap> own2(empty);
  MakeBmp(empty, avg, TSmoothSides{});
  EXPECT_EQ(avg, 0);
}

// ---------------------------------------------------------------- fills

struct TCanvasOn {
  explicit TCanvasOn(int W, int H, TColor32 Fill = clWhite32) : Bmp(W, H), Canvas(&Bmp) { Bmp.Clear(Fill); }
  TBitmap32 Bmp;
  TBitmap32Canvas Canvas;
};

TEST(EffectsFill, GradientSteps) {
  struct Case {
    TRect R;
    bool Horizontal;
    TColor From, To;
    std::vector<uint8_t> Reds;  // along the gradient
  };
  const Case cases[] = {
      {TRect(0, 0, 4, 1), true, clBlack, clWhite, {0, 63, 127, 191}},
      {TRect(0, 0, 1, 4), false, clBlack, clWhite, {0, 63, 127, 191}},
      {TRect(0, 0, 4, 1), true, clWhite, clBlack, {255, 191, 127, 63}},
      {TRect(0, 0, 3, 2), true, RGB(10, 0, 0), RGB(40, 0, 0), {10, 19, 29}},  // a third is a hair short
      {TRect(2, 1, 2, 3), true, clRed, clBlack, {255}},  // Left = Right: one column
  };
  for (auto& c : cases) {
    TCanvasOn on(6, 5, Color32(1, 2, 3));
    FillGradient(&on.Canvas, c.From, c.To, c.R, c.Horizontal);
    const int w = std::max(c.R.Width(), 1), h = std::max(c.R.Height(), 1);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        TColor32 p = on.Bmp.Pixel(c.R.Left + i, c.R.Top + j);
        EXPECT_EQ(RedComponent(p), c.Reds[size_t(c.Horizontal ? i : j)]) << c.R.Left << "," << c.R.Right << " " << i << "," << j;
        EXPECT_EQ(AlphaComponent(p), 255);
      }
    // Nothing outside.
    EXPECT_EQ(on.Bmp.Pixel(5, 4), Color32(1, 2, 3));
  }
}

TEST(EffectsFill, GradientChannelsAndSystemColours) {
  TCanvasOn on(3, 1);
  FillGradient(&on.Canvas, RGB(0, 100, 200), RGB(30, 40, 50), TRect(0, 0, 3, 1), true);
  // g = round(2^24 / 3); steps floor((to - from) * i * g / 2^24).
  EXPECT_EQ(on.Bmp.Pixel(0, 0), Color32(0, 100, 200));
  // g is a hair short of 2^24 / 3, so rising channels stop just below a
  // third and falling ones floor to a whole third.
  EXPECT_EQ(on.Bmp.Pixel(1, 0), Color32(9, 80, 150));
  EXPECT_EQ(on.Bmp.Pixel(2, 0), Color32(19, 60, 100));
  TCanvasOn sys(2, 1);
  FillGradient(&sys.Canvas, clBtnFace, clBtnFace, TRect(0, 0, 2, 1), true);
  EXPECT_EQ(sys.Bmp.Pixel(1, 0), Color32(clBtnFace));
  // A rectangle with Right < Left paints nothing.
  TCanvasOn neg(4, 4, clBlack32);
  FillGradient(&neg.Canvas, clWhite, clWhite, TRect(3, 0, 1, 4), true);
  EXPECT_EQ(neg.Bmp.Pixel(2, 2), clBlack32);
}

TEST(EffectsFill, GradientGoldens) {
  TCanvasOn on(96, 40, clBlack32);
  FillGradient(&on.Canvas, RGB(20, 60, 160), RGB(240, 200, 80), TRect(0, 0, 96, 20), true);
  FillGradient(&on.Canvas, clWhite, RGB(120, 0, 60), TRect(0, 20, 48, 40), false);
  FillGradient(&on.Canvas, clBtnFace, clBtnShadow, TRect(48, 20, 96, 40), false);
  EXPECT_GOLDEN(on.Bmp, "yxskin/FillGradient/horizontal_and_vertical");
}

TEST(EffectsFill, ColorBlendWithConstantOpacity) {
  TCanvasOn on(6, 6);
  ColorBlend(on.Canvas.Handle(), TRect(1, 1, 4, 4), clRed, 128);
  // (s * 128 + d * 127) / 255, correctly rounded.
  EXPECT_EQ(on.Bmp.Pixel(2, 2), Color32(255, 127, 127));
  EXPECT_EQ(on.Bmp.Pixel(0, 0), clWhite32);
  EXPECT_EQ(on.Bmp.Pixel(4, 4), clWhite32);
  ColorBlend(on.Canvas.Handle(), TRect(0, 0, 1, 1), clBlue, 255);
  EXPECT_EQ(on.Bmp.Pixel(0, 0), Color32(0, 0, 255));
  ColorBlend(on.Canvas.Handle(), TRect(5, 5, 6, 6), clBlue, 0);
  EXPECT_EQ(on.Bmp.Pixel(5, 5), clWhite32);
  ColorBlend(nullptr, TRect(0, 0, 1, 1), clBlue, 255);
}

// ---------------------------------------------------------------- shapes

TEST(EffectsShape, RoundRectangleOverTheCanvas) {
  TCanvasOn on(50, 40, Color32(0, 0, 255));
  DrawRoundRectangle(&on.Canvas, TRect(10, 10, 40, 30), clRed, 6);
  EXPECT_EQ(on.Bmp.Pixel(25, 20), Color32(255, 0, 0));   // inside
  EXPECT_EQ(on.Bmp.Pixel(25, 10), Color32(255, 0, 0));   // straight top edge
  EXPECT_EQ(on.Bmp.Pixel(10, 20), Color32(255, 0, 0));   // straight left edge
  EXPECT_EQ(on.Bmp.Pixel(10, 10), Color32(0, 0, 255));   // cut-off corner
  EXPECT_EQ(on.Bmp.Pixel(39, 29), Color32(0, 0, 255));
  EXPECT_EQ(on.Bmp.Pixel(9, 20), Color32(0, 0, 255));    // outside the rectangle
  EXPECT_EQ(on.Bmp.Pixel(40, 20), Color32(0, 0, 255));
  // The arc is anti-aliased: a pixel on it is a mix.
  TColor32 arc = on.Bmp.Pixel(11, 12);
  EXPECT_GT(RedComponent(arc), 0);
  EXPECT_GT(BlueComponent(arc), 0);
}

TEST(EffectsShape, CreateRoundRectangleArcs) {
  auto path = CreateRoundRectangle(TRect(10, 20, 70, 60), 24);  // d = 12, r = 6
  ASSERT_EQ(path->Path().size(), 1u);
  EXPECT_TRUE(path->Closed(0));
  const TArrayOfFloatPoint& pts = path->Path()[0];
  ASSERT_GT(pts.size(), 8u);
  TFloatRect b = PolygonBounds(pts);
  EXPECT_NEAR(b.Left, 10, 1e-3);
  EXPECT_NEAR(b.Top, 20, 1e-3);
  EXPECT_NEAR(b.Right, 70, 1e-3);
  EXPECT_NEAR(b.Bottom, 60, 1e-3);
  // Starts at 180 degrees of the top-left arc, runs clockwise on screen.
  EXPECT_NEAR(pts.front().X, 10, 1e-3);
  EXPECT_NEAR(pts.front().Y, 26, 1e-3);
  EXPECT_GT(PolygonArea(pts), 0);
  // Every point lies on an arc or on the straight edges between them.
  const TFloatPoint centres[4] = {{16, 26}, {64, 26}, {64, 54}, {16, 54}};
  for (const TFloatPoint& p : pts) {
    bool onArc = false;
    for (const TFloatPoint& c : centres)
      onArc |= std::abs(std::hypot(p.X - c.X, p.Y - c.Y) - 6) < 1e-3;
    EXPECT_TRUE(onArc) << p.X << "," << p.Y;
  }
  // Area close to the rectangle less four corner squares plus quarter discs.
  // (The arcs are chords within 1/8 pixel of the circle.)
  EXPECT_NEAR(PolygonArea(pts), 60.0 * 40 - 4 * (36 - M_PI * 9), 5);

  // A diameter of 0 or 1 leaves the rectangle.
  auto sharp = CreateRoundRectangle(TRect(0, 0, 5, 3), 1);
  ASSERT_EQ(sharp->Path().size(), 1u);
  EXPECT_NEAR(PolygonArea(sharp->Path()[0]), 15, 1e-4);
}

class EffectsCircle : public ::testing::Test {
 protected:
  // Draws an image of size IW x IH in one colour into a 40 x 40 area of a
  // green surface at (5, 5), on a blue background.
  void Draw(int IW, int IH) {
    Surface.SetSize(50, 50);
    Surface.Clear(Color32(0, 255, 0));
    TBitmap32 img(IW, IH);
    img.Clear(Color32(255, 0, 0));
    HDC dc = CreateSurfaceDC(&Surface);
    DrawImageInCircle(dc, TRect(5, 5, 45, 45), &img, clBlue);
    DeleteDC(dc);
  }
  // Colour at a point of the 40 x 40 area.
  TColor32 At(int X, int Y) { return Surface.Pixel(5 + X, 5 + Y); }
  TBitmap32 Surface;
};

TEST_F(EffectsCircle, PlacementTable) {
  const TColor32 image = Color32(255, 0, 0), back = Color32(0, 0, 255);
  struct Case {
    int IW, IH;
    std::vector<TPoint> Image, Back;
  };
  const Case cases[] = {
      {10, 10, {{20, 35}, {16, 31}}, {{20, 10}, {12, 35}, {20, 28}}},  // centred at the bottom
      {80, 20, {{20, 35}, {8, 33}}, {{20, 25}, {20, 5}}},            // wide: 40 x 10 at the bottom
      {20, 80, {{20, 20}, {17, 35}}, {{12, 20}, {26, 20}}},          // tall: 10 x 40 centred
      {60, 80, {{8, 20}, {32, 20}}, {{3, 20}, {37, 20}}},            // both larger, taller: 30 x 40
      {80, 60, {{20, 12}, {20, 38}}, {{20, 8}}},                      // both larger, wider: 40 x 30
      {40, 40, {{20, 20}, {2, 20}}, {}},                              // exactly the size
  };
  for (auto& c : cases) {
    Draw(c.IW, c.IH);
    for (TPoint p : c.Image) EXPECT_EQ(Hex(At(p.X, p.Y)), Hex(image)) << c.IW << "x" << c.IH << " at " << p.X << "," << p.Y;
    for (TPoint p : c.Back) EXPECT_EQ(Hex(At(p.X, p.Y)), Hex(back)) << c.IW << "x" << c.IH << " at " << p.X << "," << p.Y;
    // Outside the circle the surface is untouched, also outside the area.
    EXPECT_EQ(At(1, 1), Color32(0, 255, 0));
    EXPECT_EQ(At(38, 38), Color32(0, 255, 0));
    EXPECT_EQ(Surface.Pixel(2, 25), Color32(0, 255, 0));
  }
}

TEST_F(EffectsCircle, EdgesAreAntiAliasedAndSymmetric) {
  Draw(40, 40);
  // The circle's halves mirror each other (within the rasteriser's
  // sub-pixel grid: coverage may differ by a step or two).
  auto close = [](TColor32 A, TColor32 B) {
    for (int s = 0; s < 32; s += 8)
      if (std::abs(int((A >> s) & 0xFF) - int((B >> s) & 0xFF)) > 3) return false;
    return true;
  };
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_TRUE(close(At(x, y), At(39 - x, y))) << x << "," << y << " " << Hex(At(x, y)) << " " << Hex(At(39 - x, y));
      ASSERT_TRUE(close(At(y, x), At(y, 39 - x))) << y << "," << x;
    }
  // Some edge pixel mixes image and surface.
  bool mixed = false;
  for (int x = 0; x < 20; ++x) {
    TColor32 c = At(x, 20);
    mixed |= RedComponent(c) > 0 && GreenComponent(c) > 0;
  }
  EXPECT_TRUE(mixed);
  DrawImageInCircle(nullptr, TRect(0, 0, 4, 4), nullptr, clRed);
}

TEST_F(EffectsCircle, WithoutAnImageShowsTheBackColour) {
  Surface.SetSize(20, 20);
  Surface.Clear(clBlack32);
  HDC dc = CreateSurfaceDC(&Surface);
  DrawImageInCircle(dc, TRect(0, 0, 20, 20), nullptr, clYellow);
  DeleteDC(dc);
  EXPECT_EQ(Surface.Pixel(10, 10), Color32(255, 255, 0));
  EXPECT_EQ(Surface.Pixel(0, 0), clBlack32);
}

// ---------------------------------------------------------------- shake

TEST(EffectsShake, ZeroAngleKeepsThePicture) {
  TBitmap32 b(12, 9);
  FillPattern(b, 3);
  TBitmap32 before;
  before.Assign(b);
  ShakeBitmapGR32(&b, 0, false, clNone, true);
  EXPECT_TRUE(test::SamePixels(b, before));
  EXPECT_EQ(b.DrawMode(), dmTransparent);
  EXPECT_EQ(b.OuterColor(), clWhite32) << "clNone fills white";
}

TEST(EffectsShake, HalfTurnAboutAPointOnTheDiagonal) {
  const int n = 20;
  TBitmap32 src(n, n);
  FillPattern(src, 4);
  std::set<int> seen;
  for (int round = 0; round < 12; ++round) {
    TBitmap32 b;
    b.Assign(src);
    b.SetDrawMode(dmBlend);
    ShakeBitmapGR32(&b, 180, false, clYellow, false);
    ASSERT_EQ(b.Width(), n);
    EXPECT_EQ(b.DrawMode(), dmBlend) << "the draw mode comes back";
    EXPECT_EQ(b.OuterColor(), Color32(255, 255, 0));
    // Turned half about (r n, r n): pixel (x, y) shows source (2rn - 1 - x, ...).
    int match = -1;
    for (int k = 3; k <= 9 && match < 0; ++k) {
      const int two = 2 * k * n / 10;
      bool ok = true;
      for (int y = 0; y < n && ok; ++y)
        for (int x = 0; x < n && ok; ++x) {
          int sx = two - 1 - x, sy = two - 1 - y;
          TColor32 want = sx >= 0 && sx < n && sy >= 0 && sy < n ? src.Pixel(sx, sy) : Color32(255, 255, 0);
          ok = b.Pixel(x, y) == want;
        }
      if (ok) match = k;
    }
    ASSERT_GE(match, 3) << "not a half turn about any of the pivots";
    seen.insert(match);
  }
  EXPECT_GT(seen.size(), 1u) << "the pivot is random";
}

TEST(EffectsShake, ResizeTakesTheTurnedBounds) {
  TBitmap32 b(20, 10);
  b.Clear(clRed32);
  ShakeBitmapGR32(&b, 90, true, clBlack, true);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 20);
  EXPECT_EQ(b.DrawMode(), dmTransparent);
  EXPECT_EQ(b.OuterColor(), clBlack32);
  // Colour-keyed transfer: transparent black source pixels let the fill show.
  TBitmap32 k(6, 6);
  k.Clear(0);
  ShakeBitmap(&k, 0);
  EXPECT_EQ(k.Pixel(3, 3), clWhite32);
  TBitmap32 empty;
  ShakeBitmap(&empty, 30);
  EXPECT_TRUE(empty.Empty());
}

// ---------------------------------------------------------------- small conversions

TEST(EffectsConvert, RectanglesAndArrays) {
  auto fp = RectToFixedPoint(TRect(1, 2, 3, 4));
  ASSERT_EQ(fp.size(), 4u);
  EXPECT_EQ(fp[0], (TFixedPoint{0x10000, 0x20000}));
  EXPECT_EQ(fp[1], (TFixedPoint{0x30000, 0x20000}));
  EXPECT_EQ(fp[2], (TFixedPoint{0x30000, 0x40000}));
  EXPECT_EQ(fp[3], (TFixedPoint{0x10000, 0x40000}));
  EXPECT_EQ(RectToFloatRect(TRect(-1, 2, 3, 4)), FloatRect(-1, 2, 3, 4));
  EXPECT_EQ(FloatRectToRect(FloatRect(0.5f, 1.5f, 2.5f, -0.5f)), TRect(0, 2, 2, 0));
  EXPECT_EQ(FloatRectToRect(FloatRect(0.6f, 1.4f, -2.5f, -1.5f)), TRect(1, 1, -2, -2));

  TBitmap32 b(3, 3);
  ClearBmp32(&b);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);

  TDynYxSkinImage arr{new TYxSkinImage, nullptr, new TYxSkinImage};
  FreeArrayBmps(arr);
  ASSERT_EQ(arr.size(), 3u);
  for (auto* p : arr) EXPECT_EQ(p, nullptr);
  TImgArray9Block blocks{};
  blocks[0][1] = new TYxSkinImage;
  blocks[2][2] = new TYxSkinImage;
  FreeArray9BlockBmp(blocks);
  for (auto& row : blocks)
    for (auto* p : row) EXPECT_EQ(p, nullptr);
}

}  // namespace
}  // namespace yx
