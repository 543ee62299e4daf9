/*
 * Tests of TBitmap32 on small bitmaps: sizing and clip rectangles, the clipped S-suffixed pixel,
 * fill, frame and line calls, the draw modes and two-sided clipping of Draw, drawing onto itself,
 * Assign, choosing a resampler by class name, and change notifications. Each test builds its own
 * bitmaps, so they share no state. Picture turns a few-coloured bitmap into text, so that shapes
 * can be compared as drawings. Blended results are checked against BlendReg and BlendRegEx rather
 * than written-out numbers.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resamplers.h"
#include "platform/rtl/Exceptions.h"

using namespace yx;

namespace {

// Pixels of a bitmap as a string of one character per pixel, for pictures
// of few colours: '.' for 0, otherwise the character from the legend.
std::string Picture(const TBitmap32& b, std::initializer_list<std::pair<TColor32, char>> legend) {
  // One character per pixel and a newline per row; a pixel that is neither 0 nor in the legend
  // shows as '?', so a stray colour stands out in a failing comparison.
  std::string s;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      char c = '?';
      if (b.Pixel(x, y) == 0) c = '.';
      // The legend is checked after the '.' test, so a legend entry for colour 0 would win over
      // '.'.
      for (auto& [col, ch] : legend)
        if (b.Pixel(x, y) == col) c = ch;
      s += c;
    }
    s += '\n';
  }
  return s;
}

}  // namespace

TEST(Bitmap32, SizeAndClipRect) {
  TBitmap32 b;
  EXPECT_TRUE(b.Empty());
  b.SetSize(5, 3);
  EXPECT_EQ(b.BoundsRect(), Rect(0, 0, 5, 3));
  EXPECT_EQ(b.ClipRect(), b.BoundsRect());
  b.Clear(0xFF112233);
  b.SetClipRect(Rect(-5, 1, 3, 99));
  // The clip is intersected with the bounds: (-5, 1, 3, 99) becomes (0, 1, 3, 3).
  EXPECT_EQ(b.ClipRect(), Rect(0, 1, 3, 3));
  // Resizing zeroes the pixels and resets the clip.
  b.SetSize(5, 3);
  // The pixel was 0xFF112233 after Clear; resizing to the same 5x3 still zeroes it.
  EXPECT_EQ(b.Pixel(4, 2), 0u);
  EXPECT_EQ(b.ClipRect(), b.BoundsRect());
  // A zero or negative side empties the bitmap and sets both sides to 0, so (0, 5) also gives a
  // height of 0.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, -1}}) {
    b.SetSize(w, h);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
  }
  // 2^20 x 2^20 is 2^40 pixels; the size is refused with EOutOfResources.
  EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), EOutOfResources);
}

TEST(Bitmap32, CheckedPixelAccess) {
  TBitmap32 b(4, 4);
  b.SetClipRect(Rect(1, 1, 3, 3));
  // (0, 0) lies inside the bitmap but outside the clip, so the S variants skip it just as they
  // skip (-1, 2), which lies outside the bitmap.
  b.SetPixelS(0, 0, 0xFFFFFFFF);  // outside the clip
  b.SetPixelS(1, 1, 0xFFFFFFFF);
  b.SetPixelS(-1, 2, 0xFFFFFFFF);
  b.SetPixelTS(2, 2, 0x80FFFFFF);
  EXPECT_EQ(b.Pixel(0, 0), 0u);
  EXPECT_EQ(b.Pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(b.Pixel(2, 2), BlendReg(0x80FFFFFF, 0));
  // Reads outside the bitmap give 0 instead of failing.
  EXPECT_EQ(b.PixelS(-1, 0), 0u);
  EXPECT_EQ(b.PixelS(4, 0), 0u);
  EXPECT_EQ(b.PixelS(1, 1), 0xFFFFFFFFu);
}

TEST(Bitmap32, FillAndFrameRectangles) {
  TBitmap32 b(6, 5);
  // Rectangles exclude X2 and Y2: (-2, -2, 2, 2) covers columns and rows 0..1, and (4, 3, 10, 10)
  // is cut to columns 4..5 and rows 3..4.
  b.FillRectS(-2, -2, 2, 2, 0xFF0000FF);   // clipped at the top left
  b.FillRectS(4, 3, 10, 10, 0xFF00FF00);   // clipped at the bottom right
  b.FillRectS(3, 3, 3, 5, 0xFFFF0000);     // empty: X1 == X2
  EXPECT_EQ(Picture(b, {{0xFF0000FF, 'b'}, {0xFF00FF00, 'g'}}),
            "bb....\n"
            "bb....\n"
            "......\n"
            "....gg\n"
            "....gg\n");
  b.Clear(0);
  // With exclusive right and bottom edges, (1, 1, 5, 4) outlines columns 1..4 and rows 1..3.
  b.FrameRectS(1, 1, 5, 4, 0xFFFFFFFF);
  EXPECT_EQ(Picture(b, {{0xFFFFFFFF, '#'}}),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  // Degenerate frames: one column, one row, one pixel.
  b.Clear(0);
  // Each degenerate frame is drawn as a single line or pixel.
  b.FrameRectS(0, 0, 1, 3, 0xFFFFFFFF);
  b.FrameRectS(2, 0, 6, 1, 0xFFFFFFFF);
  b.FrameRectS(3, 4, 4, 5, 0xFFFFFFFF);
  EXPECT_EQ(Picture(b, {{0xFFFFFFFF, '#'}}),
            "#.####\n"
            "#.....\n"
            "#.....\n"
            "......\n"
            "...#..\n");
}

TEST(Bitmap32, BlendedFillsUseCombineMode) {
  TBitmap32 b(2, 1);
  b.Clear(0x00000000);
  // The default combine mode blends onto the transparent black pixel; cmMerge instead leaves the
  // colour over a fully transparent background unchanged, alpha included.
  b.FillRectTS(0, 0, 1, 1, 0x80FF0000);
  EXPECT_EQ(b.Pixel(0, 0), BlendReg(0x80FF0000, 0));
  b.SetCombineMode(cmMerge);
  b.FillRectTS(1, 0, 2, 1, 0x80FF0000);
  EXPECT_EQ(b.Pixel(1, 0), 0x80FF0000u);
  // Fully transparent fills change nothing.
  b.FillRectTS(0, 0, 2, 1, 0x00FFFFFF);
  EXPECT_EQ(b.Pixel(1, 0), 0x80FF0000u);
}

TEST(Bitmap32, StraightLinesIncludeBothEnds) {
  TBitmap32 b(5, 4);
  // Unlike rectangles, lines include both ends: from x 3 to x -2 on row 0 becomes x 0..3; the
  // vertical line is cut to rows 1..3; row 9 lies outside.
  b.HorzLineS(3, 0, -2, 0xFFFFFFFF);  // reversed and clipped
  b.VertLineS(4, 1, 10, 0xFFFFFFFF);
  b.HorzLineS(0, 9, 4, 0xFFFFFFFF);   // outside
  EXPECT_EQ(Picture(b, {{0xFFFFFFFF, '#'}}),
            "####.\n"
            "....#\n"
            "....#\n"
            "....#\n");
}

TEST(Bitmap32, DrawModes) {
  TBitmap32 src(2, 1), dst(2, 1);
  src.SetPixel(0, 0, 0x80FF0000);
  src.SetPixel(1, 0, 0xFF00FF00);
  // dmOpaque copies the source alpha too; dmBlend with master 0 leaves the blue destination;
  // dmTransparent skips the source pixel equal to OuterColor, here the green one.
  struct Case {
    TDrawMode Mode;
    uint8_t Master;
    TColor32 OuterColor;
    TColor32 Expect0, Expect1;
  } cases[] = {
      {dmOpaque, 255, 0, 0x80FF0000, 0xFF00FF00},
      {dmOpaque, 10, 0, 0x80FF0000, 0xFF00FF00},  // master alpha does not touch opaque copies
      {dmBlend, 255, 0, BlendReg(0x80FF0000, 0xFF0000FF), 0xFF00FF00},
      {dmBlend, 128, 0, BlendRegEx(0x80FF0000, 0xFF0000FF, 128), BlendRegEx(0xFF00FF00, 0xFF0000FF, 128)},
      {dmBlend, 0, 0, 0xFF0000FF, 0xFF0000FF},
      {dmTransparent, 255, 0xFF00FF00, 0x80FF0000, 0xFF0000FF},  // the key colour is skipped
  };
  for (auto& c : cases) {
    src.SetDrawMode(c.Mode);
    src.SetMasterAlpha(c.Master);
    src.SetOuterColor(c.OuterColor);
    // The settings of src carry over from one case to the next, so each case sets all three; dst
    // is reset so the cases are independent.
    dst.Clear(0xFF0000FF);
    dst.Draw(0, 0, src);
    EXPECT_EQ(dst.Pixel(0, 0), c.Expect0) << int(c.Mode) << " " << int(c.Master);
    EXPECT_EQ(dst.Pixel(1, 0), c.Expect1) << int(c.Mode) << " " << int(c.Master);
  }
  src.SetDrawMode(dmCustom);
  // dmCustom hands each pixel to OnPixelCombine; this lambda overwrites B, so the old dst does not
  // matter: 0x80FF0000 ^ 0x00FFFFFF = 0x8000FFFF.
  src.OnPixelCombine = [](TColor32 F, TColor32& B, uint32_t) { B = F ^ 0x00FFFFFF; };
  dst.Draw(0, 0, src);
  EXPECT_EQ(dst.Pixel(0, 0), 0x8000FFFFu);
}

TEST(Bitmap32, DrawClipsOnBothSides) {
  TBitmap32 src(4, 4), dst(5, 5);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, 0xFF000000 | (y * 16 + x));
  // Source rectangle partly outside the source, destination partly outside.
  dst.Draw(-1, 3, Rect(-1, 0, 3, 4), src);
  // Source columns -1..2 land at x -1..2 and rows 0..3 at y 3..6: only source
  // x 0..2, y 0..1 exist and are visible, at x 0..2, y 3..4.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      TColor32 expect = 0;
      if (y >= 3 && x <= 2) expect = 0xFF000000 | ((y - 3) * 16 + x);
      EXPECT_EQ(dst.Pixel(x, y), expect) << x << "," << y;
    }
  // Clip rectangle of the destination is honoured.
  dst.Clear(0);
  dst.SetClipRect(Rect(1, 1, 3, 3));
  // Only (1, 1)..(2, 2) fall in the clip and receive the source pixels at the same places.
  dst.Draw(0, 0, src);
  EXPECT_EQ(dst.Pixel(0, 0), 0u);
  EXPECT_EQ(dst.Pixel(1, 1), 0xFF000011u);
  EXPECT_EQ(dst.Pixel(3, 3), 0u);
  // Empty destination rectangles draw nothing.
  dst.ResetClipRect();
  dst.Clear(0);
  // A zero-width and a reversed destination rectangle; the loop then checks all 5 x 5 = 25 pixels
  // through the raw buffer.
  dst.Draw(Rect(2, 2, 2, 5), src.BoundsRect(), src);
  dst.Draw(Rect(3, 3, 1, 1), src.BoundsRect(), src);
  for (int i = 0; i < 25; ++i) ASSERT_EQ(dst.Bits()[i], 0u);
}

TEST(Bitmap32, DrawOntoItselfReadsTheOriginalPixels) {
  TBitmap32 b(4, 1);
  for (int x = 0; x < 4; ++x) b.SetPixel(x, 0, 0xFF000000u + x);
  // The source and destination overlap, shifted right by one. Each pixel must receive its original
  // left neighbour, not a value already overwritten in this call; pixel 0 stays as it was.
  b.Draw(1, 0, Rect(0, 0, 3, 1), b);
  EXPECT_EQ(b.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(b.Pixel(2, 0), 0xFF000001u);
  EXPECT_EQ(b.Pixel(3, 0), 0xFF000002u);
}

TEST(Bitmap32, AssignCopiesPixelsAndSettings) {
  TBitmap32 a(3, 2), b;
  a.Clear(0x80102030);
  a.SetDrawMode(dmBlend);
  a.SetCombineMode(cmMerge);
  a.SetMasterAlpha(77);
  a.SetOuterColor(0x12345678);
  a.SetResampler(std::make_unique<TLinearResampler>());
  a.Resampler()->PixelAccessMode = pamTransparentEdge;
  // Besides the pixels and draw settings, the resampler is copied with its PixelAccessMode as a
  // separate object.
  b.Assign(a);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(2, 1), 0x80102030u);
  EXPECT_EQ(b.DrawMode(), dmBlend);
  EXPECT_EQ(b.CombineMode(), cmMerge);
  EXPECT_EQ(b.MasterAlpha(), 77);
  EXPECT_EQ(b.OuterColor(), 0x12345678u);
  EXPECT_EQ(b.ResamplerClassName(), "TLinearResampler");
  EXPECT_EQ(b.Resampler()->PixelAccessMode, pamTransparentEdge);
  EXPECT_NE(b.Resampler(), a.Resampler());  // a copy, not shared
}

TEST(Bitmap32, ResamplerByClassName) {
  TBitmap32 b;
  EXPECT_EQ(b.ResamplerClassName(), "TNearestResampler");
  for (const char* n : {"TLinearResampler", "TDraftResampler", "TKernelResampler", "TNearestResampler"}) {
    EXPECT_TRUE(b.SetResamplerClassName(n));
    EXPECT_EQ(b.ResamplerClassName(), n);
  }
  // The loop ended on TNearestResampler, so the check below shows that an unknown name returns
  // false and keeps the current resampler.
  EXPECT_FALSE(b.SetResamplerClassName("TNoSuchResampler"));
  EXPECT_EQ(b.ResamplerClassName(), "TNearestResampler");
}

TEST(Bitmap32, ChangeNotificationsRespectUpdates) {
  TBitmap32 b(2, 2);
  int changes = 0;
  b.OnChange = [&](TBitmap32*) { ++changes; };
  b.Clear(0xFFFFFFFF);
  EXPECT_EQ(changes, 1);
  // Inside BeginUpdate/EndUpdate neither Clear nor SetDrawMode notifies; EndUpdate and Changed()
  // together raise the count by exactly one.
  b.BeginUpdate();
  b.Clear(0);
  b.SetDrawMode(dmBlend);
  EXPECT_EQ(changes, 1);
  b.EndUpdate();
  b.Changed();
  EXPECT_EQ(changes, 2);
  b.SetDrawMode(dmBlend);  // unchanged value: no notification
  EXPECT_EQ(changes, 2);
}
