// TYxSvgDocument and the one-shot functions.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/Golden.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

// A 24-unit square whose bar turns about the centre (12, 12) once per second with no end, so
// frames taken at different times differ.
const char16_t* kSpinner =
    u"<svg viewBox='0 0 24 24'><g><rect x='11' y='1' width='2' height='8' fill='#06c'/>"
    u"<animateTransform attributeName='transform' type='rotate' from='0 12 12' to='360 12 12' dur='1s' "
    u"repeatCount='indefinite'/></g></svg>";

TEST(SvgDocument, RenderAtChecksItsArguments) {
  TYxSvgDocument doc(u"<svg viewBox='0 0 2 2'><rect width='2' height='2' fill='red'/></svg>");
  ASSERT_TRUE(doc.IsValid());
  TBitmap32 bmp(3, 3);
  bmp.Clear(0xFF123456);
  // Each call here must fail and leave the bitmap alone: a zero width, a negative height, a null
  // target, a side one above kSvgMaxRasterSide, and a size that is within no single-side check.
  EXPECT_FALSE(doc.RenderAt(&bmp, 0, 5, 0, 0, false, 1));
  EXPECT_FALSE(doc.RenderAt(&bmp, 5, -1, 0, 0, false, 1));
  EXPECT_FALSE(doc.RenderAt(nullptr, 5, 5, 0, 0, false, 1));
  EXPECT_FALSE(doc.RenderAt(&bmp, kSvgMaxRasterSide + 1, 1, 0, 0, false, 1));
  EXPECT_FALSE(doc.RenderAt(&bmp, 10000, 10000, 0, 0, false, 1));  // beyond the pixel budget
  // The rejected calls kept both the 3 by 3 size and the cleared colour.
  EXPECT_EQ(bmp.Width(), 3);
  EXPECT_EQ(bmp.Pixel(1, 1), 0xFF123456u);  // untouched
  // A valid call resizes the target; at 1 by 1 the red rect covers the whole 2 by 2 viewBox, so
  // the one pixel is opaque red.
  EXPECT_TRUE(doc.RenderAt(&bmp, 1, 1, 0, 0, false, 1));
  EXPECT_EQ(bmp.Width(), 1);
  EXPECT_EQ(bmp.Height(), 1);
  EXPECT_EQ(bmp.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(bmp.DrawMode(), dmBlend);
}

TEST(SvgDocument, InvalidTextNeverRaises) {
  TYxSvgDocument doc(u"not svg at all");
  EXPECT_FALSE(doc.IsValid());
  EXPECT_FALSE(doc.HasAnimation());
  EXPECT_EQ(doc.Duration(), 0);
  // The outputs start at 1 so the check below shows that a failing GetOriginalSize still writes
  // zeros into them.
  float w = 1, h = 1;
  EXPECT_FALSE(doc.GetOriginalSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  TBitmap32 bmp;
  EXPECT_FALSE(doc.RenderAt(&bmp, 4, 4, 0, 0, false, 1));
  EXPECT_FALSE(RenderSvgToBitmap32(u"nothing", &bmp, 4, 4, 0, false, 1));
  EXPECT_FALSE(RenderSvgToBitmap32(u"<svg/>", nullptr, 4, 4, 0, false, 1));
  EXPECT_FALSE(RenderSvgToBitmap32(u"<svg/>", &bmp, 0, 4, 0, false, 1));
  // An empty root is valid and renders, drawing nothing.
  EXPECT_TRUE(RenderSvgToBitmap32(u"<svg/>", &bmp, 4, 4, 0, false, 1));
}

TEST(SvgDocument, OriginalSizeTable) {
  struct Case {
    const char16_t* Svg;
    bool Ok;
    float W, H;
  };
  // Width and height win over the viewBox; a missing or zero side falls back to the viewBox, and
  // both sides then come from it. Units are dropped in any case, so 12PX and 50% read as 12 and
  // 50. A viewBox with three numbers or a negative side gives false and zeros.
  const Case cases[] = {
      {u"<svg width='32' height='32' viewBox='0 0 16 16'/>", true, 32, 32},
      {u"<svg height='32' viewBox='0 0 16 16'/>", true, 16, 16},
      {u"<svg/>", false, 0, 0},
      {u"<svg width='24px' height='12PX'/>", true, 24, 12},
      {u"<svg width='100%' height='50%'/>", true, 100, 50},
      {u"<svg width='0' height='5' viewBox='0 0 7 8'/>", true, 7, 8},
      {u"<svg viewBox='0 0 7'/>", false, 0, 0},
      {u"<svg viewBox='0 0 -7 8'/>", false, 0, 0},
      {u"text", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -1 makes a failing call prove that it wrote zeros.
    float w = -1, h = -1;
    EXPECT_EQ(GetSvgOriginalSize(c.Svg, w, h), c.Ok) << Utf16ToUtf8(c.Svg);
    EXPECT_EQ(w, c.W) << Utf16ToUtf8(c.Svg);
    EXPECT_EQ(h, c.H) << Utf16ToUtf8(c.Svg);
    // The document form must agree with the one-shot function for every case.
    TYxSvgDocument doc(c.Svg);
    float dw = -1, dh = -1;
    EXPECT_EQ(doc.GetOriginalSize(dw, dh), c.Ok);
    EXPECT_EQ(dw, c.W);
  }
}

TEST(SvgDocument, AnimationFlagsAndDuration) {
  TYxSvgDocument stat(u"<svg><rect/></svg>");
  EXPECT_FALSE(stat.HasAnimation());
  EXPECT_EQ(stat.Duration(), 0);
  TYxSvgDocument spin(kSpinner);
  EXPECT_TRUE(spin.HasAnimation());
  // Durations are in seconds; in the next document the animation starts at 1 s and runs 3 s,
  // ending at 4.
  EXPECT_EQ(spin.Duration(), 1);
  TYxSvgDocument delayed(u"<svg><rect><animate attributeName='x' values='0;1' dur='3s' begin='1s'/></rect></svg>");
  EXPECT_EQ(delayed.Duration(), 4);
}

TEST(SvgDocument, FramesDependOnlyOnTheTime) {
  TYxSvgDocument doc(kSpinner);
  TBitmap32 a, b, c;
  // Frame a is drawn again as c after a frame at time 0, so equal pixels show that nothing carries
  // over between calls.
  ASSERT_TRUE(doc.RenderAt(&a, 32, 32, 0.25, 0, false, 1));
  ASSERT_TRUE(doc.RenderAt(&b, 32, 32, 0, 0, false, 1));
  ASSERT_TRUE(doc.RenderAt(&c, 32, 32, 0.25, 0, false, 1));
  EXPECT_EQ(test::ComparePixels(a, c).Count, 0);
  EXPECT_GT(test::ComparePixels(a, b).Count, 0);
  // The time is not looped by the document, but the indefinite rotation is.
  TBitmap32 d;
  // 1.25 s is a full turn plus a quarter, so it matches the 0.25 s frame a, up to the allowance
  // passed to ComparePixels.
  ASSERT_TRUE(doc.RenderAt(&d, 32, 32, 1.25, 0, false, 1));
  EXPECT_LE(test::ComparePixels(a, d, 2).Count, 0);
  // The one-shot renderer draws time 0.
  TBitmap32 e;
  // Compared against b, the frame at time 0.
  ASSERT_TRUE(RenderSvgToBitmap32(kSpinner, &e, 32, 32, 0, false, 1));
  EXPECT_EQ(test::ComparePixels(b, e).Count, 0);
}

TEST(SvgDocument, HostileDocumentsLoadAndRender) {
  std::vector<String> docs;
  String deep;
  // 20000 nested groups, each scaling by 1.001.
  for (int i = 0; i < 20000; ++i) deep += u"<g transform='scale(1.001)'>";
  deep += u"<rect width='5' height='5'/>";
  docs.push_back(u"<svg>" + deep + u"</svg>");
  // Two animations that each begin at the other's end form a cycle in their timing.
  docs.push_back(u"<svg><rect><animate id='a' begin='b.end' dur='1s' attributeName='x' values='0;1'/>"
                 u"<animate id='b' begin='a.end;a.begin' dur='1s' attributeName='x' values='0;1'/></rect></svg>");
  docs.push_back(u"<svg><style>@keyframes a{from{transform:rotate(0)}to{transform:rotate(1e999deg)}}"
                 u"*{animation:a 1e-999s infinite}</style><rect width='1e999' height='nan'/></svg>");
  docs.push_back(u"<svg><rect><animate attributeName='width' values='0;1e308;-1e308' dur='1e-300s' "
                 u"keyTimes='nan;0;1' repeatCount='1e308'/></rect></svg>");
  docs.push_back(u"<<<<>>>></></><svg <rect /// = = ' \" <!-- <? <style>{{{{ @ @@ </style");
  docs.push_back(u"<svg><style>");
  docs.push_back(u"<svg><style>a{</style><path d='M0 0 A 1 1 1 1 1 1 1 a'/></svg>");
  for (const auto& s : docs) {
    TYxSvgDocument doc(s);
    EXPECT_TRUE(doc.IsValid());
    // An infinite duration passes because it is positive; NaN fails both tests.
    EXPECT_TRUE(std::isfinite(doc.Duration()) || doc.Duration() > 0);
    TBitmap32 bmp;
    // Times far outside any animation, negative ones included, must still render.
    for (double t : {0.0, 0.5, 1e9, -1e9}) EXPECT_TRUE(doc.RenderAt(&bmp, 16, 16, t, 0, false, 1));
    EXPECT_EQ(bmp.Width(), 16);
  }
}

}  // namespace
}  // namespace yx

namespace yx {
namespace {
// Rendering replaces everything in the target: a bitmap of the same size
// that already holds a picture gives exactly what a fresh bitmap gives, in
// both combine modes.
TEST(SvgDocument, RenderingIntoAUsedBitmapForgetsItsOldPixels) {
  const std::u16string svg =
      u"<svg viewBox='0 0 24 24'><circle cx='12' cy='12' r='9' fill='#3080c0' fill-opacity='0.6'/>"
      u"<path d='M4 4 L20 20' stroke='#000' stroke-width='2'/></svg>";
  for (TCombineMode mode : {cmBlend, cmMerge}) {
    TBitmap32 fresh, used;
    fresh.SetCombineMode(mode);
    used.SetCombineMode(mode);
    used.SetSize(32, 32);
    // The used bitmap first holds opaque colour everywhere, including where the picture is
    // translucent or empty, so any pixel that survives differs from the fresh render.
    used.Clear(0xFF123456u);
    ASSERT_TRUE(RenderSvgToBitmap32(svg, &fresh, 32, 32, 0, false, 1));
    ASSERT_TRUE(RenderSvgToBitmap32(svg, &used, 32, 32, 0, false, 1));
    // Every pixel is compared exactly, with no tolerance.
    int differing = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differing += fresh.Pixel(x, y) != used.Pixel(x, y);
    EXPECT_EQ(differing, 0) << "mode " << int(mode);
  }
}
}  // namespace
}  // namespace yx
