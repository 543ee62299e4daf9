// The canvas over bitmaps and DCs: shapes, lazy selection of pen, brush
// and font, text measuring against what is drawn, drawing bitmaps with
// their alpha formats and colour keys.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/vcl/Graphics.h"
#include "tests/support/Golden.h"
#include "tests/text/FontTestSupport.h"

namespace yx {
namespace {

using test::InkBounds;

// A near match of two colours, channel by channel.
::testing::AssertionResult Near(TColor32 Actual, TColor32 Expected, int Tol = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = int((Actual >> shift) & 0xFF), e = int((Expected >> shift) & 0xFF);
    if (std::abs(a - e) > Tol)
      return ::testing::AssertionFailure() << std::hex << "actual $" << Actual << " expected $" << Expected;
  }
  return ::testing::AssertionSuccess();
}

// Reads the pixel straight from the bitmap's 32-bit pixel store rather than through the canvas, so
// results do not depend on the DC.
TColor32 Px(TBitmap& B, int X, int Y) { return B.Bitmap32().Pixel(X, Y); }

TEST(GraphicsCanvas, FillRectAndFrameRectUseTheBrush) {
  TBitmap b(12, 12);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clRed);
  // TRect is left, top, right, bottom, so this fill covers the 4 x 4 block from (2,2) to (5,5).
  c->FillRect(TRect(2, 2, 6, 6));
  EXPECT_EQ(Px(b, 2, 2), clRed32);
  EXPECT_EQ(Px(b, 5, 5), clRed32);
  EXPECT_EQ(Px(b, 6, 6), 0u) << "right and bottom edges are exclusive";
  EXPECT_EQ(Px(b, 1, 1), 0u);
  c->Brush()->SetColor(clBlue);
  // FrameRect outlines with the brush, not the pen: the frame runs from 6 to 10 on both axes,
  // which is why (6,6) turns from untouched to blue.
  c->FrameRect(TRect(6, 6, 11, 11));
  EXPECT_EQ(Px(b, 6, 6), clBlue32);
  EXPECT_EQ(Px(b, 10, 10), clBlue32);
  EXPECT_EQ(Px(b, 8, 8), 0u) << "a frame leaves the inside alone";
}

TEST(GraphicsCanvas, HatchedBrushesDrawLinesAndLeaveTheGaps) {
  // A hatched canvas brush draws its lines in the brush colour and leaves
  // what lies between them; going back to bsSolid fills again.
  TBitmap b(16, 16);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clRed);
  c->Brush()->SetStyle(bsCross);
  c->FillRect(TRect(0, 0, 16, 16));
  // Pins the hatch spacing to 8 pixels anchored at the origin: on 16 x 16 the red lines fall on
  // rows and columns 0 and 8, and every other pixel stays at zero.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(Px(b, x, y), (x % 8 == 0 || y % 8 == 0) ? clRed32 : 0u) << x << "," << y;
  // A vertical hatch over the cross paints only columns 0 and 8 blue, so the red horizontal rows
  // from the first fill survive between them.
  c->Brush()->SetStyle(bsVertical);
  c->Brush()->SetColor(clBlue);
  c->FillRect(TRect(0, 0, 16, 16));
  EXPECT_EQ(Px(b, 8, 3), clBlue32);
  EXPECT_EQ(Px(b, 3, 8), clRed32) << "the earlier horizontal line shows through the gap";
  EXPECT_EQ(Px(b, 3, 3), 0u);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(TRect(0, 0, 16, 16));
  EXPECT_EQ(Px(b, 3, 3), clBlue32);
}

TEST(GraphicsCanvas, ShapesAreOutlinedWithThePenAndFilledWithTheBrush) {
  TBitmap b(20, 20);
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clBlue);
  c->Brush()->SetColor(clYellow);
  // The pen outlines the box, and the right and bottom edges are exclusive, so the outline's last
  // column is 9, the inside is yellow, and (10,10) is untouched.
  c->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(Px(b, 2, 2), clBlue32);
  EXPECT_EQ(Px(b, 9, 5), clBlue32);
  EXPECT_EQ(Px(b, 5, 5), clYellow32);
  EXPECT_EQ(Px(b, 10, 10), 0u);
  // The ellipse is inscribed in the box from 10 to 20, so its centre (15,15) is filled while the
  // box corner is not.
  c->Ellipse(10, 10, 20, 20);
  EXPECT_EQ(Px(b, 15, 15), clYellow32);
  EXPECT_EQ(Px(b, 10, 10), 0u) << "the corner of the box is outside the ellipse";
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(12, 0, 18, 6);
  EXPECT_EQ(Px(b, 12, 0), clBlue32);
  EXPECT_EQ(Px(b, 14, 3), 0u) << "a clear brush fills nothing";
}

TEST(GraphicsCanvas, LinesFollowThePenPosition) {
  TBitmap b(10, 4);
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clRed);
  c->MoveTo(1, 1);
  // The line covers x = 1 to 5 and the pen ends at (6,1) without painting that point.
  c->LineTo(6, 1);
  EXPECT_EQ(c->PenPos(), TPoint(6, 1));
  for (int x = 1; x < 6; ++x) EXPECT_EQ(Px(b, x, 1), clRed32) << x;
  EXPECT_EQ(Px(b, 6, 1), 0u) << "the last point is left out";
  c->Pen()->SetColor(clLime);
  // This segment starts where the last one stopped and includes its first point, so (6,1) is now
  // painted lime.
  c->LineTo(6, 3);
  EXPECT_EQ(Px(b, 6, 1), clLime32);
  EXPECT_EQ(Px(b, 6, 2), clLime32);
}

TEST(GraphicsCanvas, PolygonAndPixels) {
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  // With a clear pen only the brush fills the triangle; (8,8) lies past the hypotenuse from (9,0)
  // to (0,9), since 8 + 8 > 9.
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clGreen);
  c->Polygon({TPoint(0, 0), TPoint(9, 0), TPoint(0, 9)});
  // clGreen has half-intensity green, which is why the expected value is Color32(0, 0x80, 0).
  EXPECT_EQ(Px(b, 1, 1), Color32(0, 0x80, 0));
  EXPECT_EQ(Px(b, 8, 8), 0u);
  c->SetPixels(8, 8, clRed);
  // Pixels and SetPixels work in TColor, while Px reads the raw TColor32, so both views of the
  // same pixel are checked.
  EXPECT_EQ(c->Pixels(8, 8), clRed);
  EXPECT_EQ(Px(b, 8, 8), clRed32);
  EXPECT_EQ(c->Pixels(1, 1), clGreen);
  EXPECT_EQ(c->Pixels(50, 50), TColor(CLR_INVALID)) << "outside the bitmap";
}

TEST(GraphicsCanvas, FocusRectInvertsAndUndoesItself) {
  TBitmap b(6, 6);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 6, 6));
  // The focus rectangle inverts the pixels it touches, so drawing it twice over the same rectangle
  // restores the white fill exactly, as the loop below checks.
  c->DrawFocusRect(TRect(0, 0, 6, 6));
  int inverted = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      if (Px(b, x, y) != clWhite32) ++inverted;
  EXPECT_GT(inverted, 0);
  EXPECT_EQ(Px(b, 3, 3), clWhite32) << "only the frame";
  c->DrawFocusRect(TRect(0, 0, 6, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(b, x, y), clWhite32) << x << "," << y;
}

TEST(GraphicsCanvas, ChangedObjectsAreSelectedAgainLazily) {
  TBitmap b(4, 1);
  TCanvas* c = b.Canvas();
  // Handle() makes the bitmap canvas create its DC, so the selected GDI objects can be queried
  // directly.
  HDC dc = c->Handle();
  ASSERT_NE(dc, nullptr);
  c->Brush()->SetColor(clRed);
  c->FillRect(TRect(0, 0, 1, 1));
  HGDIOBJ selected = GetCurrentObject(dc, OBJ_BRUSH);
  // Changing the brush takes the old brush handle out of the DC at once; the new one is selected
  // only when the next drawing call needs it.
  c->Brush()->SetColor(clLime);
  EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), selected) << "the changed brush is deselected at once";
  c->FillRect(TRect(1, 0, 2, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), c->Brush()->Handle());
  c->Pen()->SetColor(clBlue);
  c->MoveTo(2, 0);
  c->LineTo(3, 0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), c->Pen()->Handle());
  c->Font()->SetHeight(-20);
  // Only measuring text is needed to select the changed font; nothing is drawn.
  c->TextExtent(u"x");
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c->Font()->Handle());
  EXPECT_EQ(Px(b, 0, 0), clRed32);
  EXPECT_EQ(Px(b, 1, 0), clLime32);
  EXPECT_EQ(Px(b, 2, 0), clBlue32);
  // The brush's colour is also the text background.
  EXPECT_EQ(GetBkColor(dc), COLORREF(clLime));
  c->Brush()->SetStyle(bsClear);
  // A clear brush makes the next text or fill call switch the DC's background mode to TRANSPARENT.
  c->TextExtent(u"x");
  c->FillRect(TRect(3, 0, 4, 1));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST(GraphicsCanvas, PenModeIsTheMixOfTheDC) {
  TBitmap b(4, 1);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 4, 1));
  // The pen mode sets the DC's raster operation, so the line is combined with the white below
  // instead of copied.
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(TColor(0x00FF00));
  c->MoveTo(0, 0);
  c->LineTo(2, 0);
  EXPECT_EQ(GetROP2(c->Handle()), R2_XORPEN);
  // White 0xFFFFFF XOR 0x00FF00 gives 0xFF00FF; the mask drops the alpha byte, which this check
  // leaves open.
  EXPECT_EQ(Px(b, 0, 0) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(Px(b, 3, 0), clWhite32);
}

TEST(GraphicsCanvas, AGivenDCIsUsedAndNotDeleted) {
  TBitmap32 surface(6, 6);
  HDC dc = CreateSurfaceDC(&surface);
  {
    TCanvas c;
    EXPECT_FALSE(c.HandleAllocated());
    // An outside DC is used as given; SetHandle(nullptr) detaches it without deleting it, so the
    // canvas's destructor leaves it alone.
    c.SetHandle(dc);
    EXPECT_EQ(c.Handle(), dc);
    c.Brush()->SetColor(clRed);
    c.FillRect(TRect(0, 0, 3, 3));
    c.SetHandle(nullptr);
    EXPECT_FALSE(c.HandleAllocated());
  }
  EXPECT_EQ(surface.Pixel(1, 1), clRed32);
  // DeleteDC succeeding proves the DC survived both the detach and the canvas's destruction.
  EXPECT_EQ(DeleteDC(dc), TRUE) << "the DC is still alive after the canvas";
}

TEST(GraphicsCanvas, ACanvasWithoutADCDrawsNothingButStillMeasures) {
  TCanvas c;
  EXPECT_EQ(c.Handle(), nullptr);
  // Without a DC both drawing calls do nothing and must not fail, and the clip rectangle is empty.
  c.FillRect(TRect(0, 0, 5, 5));
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.ClipRect(), TRect());
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(c.Font());
  // Measuring still works without a DC and gives the same extent as a bitmap canvas using a copy
  // of the same font.
  EXPECT_EQ(c.TextExtent(u"Hello"), b.Canvas()->TextExtent(u"Hello"));
  EXPECT_GT(c.TextWidth(u"Hello"), 0);
}

TEST(GraphicsCanvas, ADerivedCanvasSuppliesItsDCOnDemand) {
  TBitmap32 surface(5, 5);
  // TBitmap32Canvas makes its DC over the given surface only when a drawing call first needs one.
  TBitmap32Canvas c(&surface);
  EXPECT_FALSE(c.HandleAllocated());
  c.Brush()->SetColor(clAqua);
  c.FillRect(TRect(1, 1, 3, 3));
  EXPECT_TRUE(c.HandleAllocated());
  EXPECT_EQ(surface.Pixel(2, 2), Color32(0, 0xFF, 0xFF));
  // The clip rectangle is the whole surface once the DC exists.
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 5, 5));
  // Removing the surface releases the DC, and Handle() does not create a new one while there is
  // nothing to draw on.
  c.SetBitmap(nullptr);
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(c.Handle(), nullptr);
}

TEST(GraphicsCanvas, DrawingFiresChangingThenChangedAndTheBitmapHears) {
  TBitmap b(4, 4);
  std::vector<std::string> log;
  b.OnChange = [&](TObject*) { log.push_back("bitmap"); };
  TCanvas* c = b.Canvas();
  c->OnChanging = [&](TObject*) { log.push_back("changing"); };
  c->OnChange = [&](TObject*) { log.push_back("changed"); };
  c->FillRect(TRect(0, 0, 2, 2));
  // The canvas fires OnChanging before drawing and OnChange after it, and the owning bitmap hears
  // the change only after the canvas's own handler.
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "changed", "bitmap"}));
  log.clear();
  // Measuring text and reading a pixel change nothing, so neither fires any of the three handlers.
  c->TextExtent(u"measure only");
  c->Pixels(0, 0);
  EXPECT_TRUE(log.empty());
}

TEST(GraphicsCanvas, LockCountsAndBlocksOtherThreads) {
  TCanvas c;
  // The lock is recursive for the owning thread: two Lock calls give a count of 2 and need two
  // Unlock calls.
  c.Lock();
  c.Lock();
  EXPECT_EQ(c.LockCount(), 2);
  std::atomic<int> got{-1};
  std::thread t([&] {
    // TryLock from another thread fails while this thread holds the lock, even though it holds it
    // twice.
    got = c.TryLock() ? 1 : 0;
  });
  t.join();
  EXPECT_EQ(got.load(), 0);
  c.Unlock();
  c.Unlock();
  EXPECT_EQ(c.LockCount(), 0);
  std::thread t2([&] {
    got = c.TryLock() ? 1 : 0;
    // The second thread unlocks after a successful TryLock so the canvas is not left locked when
    // the thread ends.
    if (got) c.Unlock();
  });
  t2.join();
  EXPECT_EQ(got.load(), 1);
}

TEST(GraphicsCanvas, CopyRectCopiesAndStretches) {
  TBitmap src(4, 4), dst(8, 8);
  src.Canvas()->Brush()->SetColor(clRed);
  src.Canvas()->FillRect(TRect(0, 0, 2, 2));
  src.Canvas()->Brush()->SetColor(clBlue);
  src.Canvas()->FillRect(TRect(2, 2, 4, 4));
  // A copy at equal size keeps each pixel in place, so nothing reaches (4,4) in the larger
  // destination.
  dst.Canvas()->CopyRect(TRect(0, 0, 4, 4), src.Canvas(), TRect(0, 0, 4, 4));
  EXPECT_EQ(Px(dst, 1, 1), clRed32);
  EXPECT_EQ(Px(dst, 3, 3), clBlue32);
  EXPECT_EQ(Px(dst, 4, 4), 0u);
  // Stretching 4 x 4 onto 8 x 8 doubles each pixel: source (1,1) lands on 2..3 and source (2,2) on
  // 4..5, so red and blue meet between 3 and 4.
  dst.Canvas()->CopyRect(TRect(0, 0, 8, 8), src.Canvas(), TRect(0, 0, 4, 4));
  EXPECT_EQ(Px(dst, 3, 3), clRed32);
  EXPECT_EQ(Px(dst, 4, 4), clBlue32);
  EXPECT_EQ(Px(dst, 7, 7), clBlue32);
}

// ---------------------------------------------------------------- text

class GraphicsCanvasText : public test::FontTest {};

TEST_F(GraphicsCanvasText, TextOutInkLiesInsideTheMeasuredExtent) {
  // The strings mix ascenders, descenders, wide and narrow glyphs so the extent is tested against
  // ink at every edge.
  const String texts[] = {u"Hello", u"Wg|", u"MMM", u"ij"};
  for (const String& s : texts) {
    SCOPED_TRACE(Utf16ToUtf8(s));
    TBitmap b(120, 40);
    TCanvas* c = b.Canvas();
    c->Font()->SetName(u"Test Sans");
    c->Font()->SetHeight(-16);
    c->Brush()->SetStyle(bsClear);
    const TSize ext = c->TextExtent(s);
    EXPECT_EQ(c->TextWidth(s), ext.cx);
    EXPECT_EQ(c->TextHeight(s), ext.cy);
    c->TextOut(10, 5, s);
    // InkBounds finds the box of the pixels the text drew on the otherwise untouched bitmap.
    TRect ink = InkBounds(b.Bitmap32());
    ASSERT_FALSE(ink.IsEmpty());
    // One pixel of overhang is allowed on the left and right; the top and bottom must lie inside
    // the measured cell.
    EXPECT_GE(ink.Left, 10 - 1);
    EXPECT_LE(ink.Right, 10 + ext.cx + 1);
    EXPECT_GE(ink.Top, 5);
    EXPECT_LE(ink.Bottom, 5 + ext.cy);
    EXPECT_GT(ink.Width(), ext.cx / 2) << "the ink covers most of the advance";
    EXPECT_EQ(c->PenPos(), TPoint(10 + ext.cx, 5)) << "TextOut moves the pen to the end of the text";
  }
}

TEST_F(GraphicsCanvasText, TextOnTransparentPixelsIsOpaqueWhereFullyCovered) {
  TBitmap b(60, 30);
  TCanvas* c = b.Canvas();
  c->Font()->SetName(u"Test Sans");
  c->Font()->SetHeight(-20);
  c->Font()->SetColor(clRed);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(2, 2, u"HI");
  int opaque = 0;
  const TBitmap32& px = b.Bitmap32();
  for (int y = 0; y < px.Height(); ++y)
    for (int x = 0; x < px.Width(); ++x) {
      const TColor32 p = px.Pixel(x, y);
      // Only fully covered pixels are checked; edge pixels with partial coverage carry a lower
      // alpha and may not match the exact colour.
      if (AlphaComponent(p) == 255) {
        ++opaque;
        EXPECT_EQ(p, clRed32);
      }
    }
  EXPECT_GT(opaque, 20) << "the stems of H and I are fully covered";
}

TEST_F(GraphicsCanvasText, ASolidBrushFillsTheTextCell) {
  TBitmap b(80, 30);
  TCanvas* c = b.Canvas();
  c->Font()->SetName(u"Test Sans");
  c->Brush()->SetColor(clYellow);
  // The brush is solid by default, so TextOut fills the whole text cell with the brush colour
  // behind the glyphs.
  c->TextOut(3, 4, u"ab");
  const TSize ext = c->TextExtent(u"ab");
  EXPECT_EQ(Px(b, 3, 4), clYellow32);
  // The fill covers exactly the measured extent: the last pixel inside the cell is yellow and the
  // first outside it on either axis stays zero.
  EXPECT_EQ(Px(b, 3 + ext.cx - 1, 4 + ext.cy - 1), clYellow32);
  EXPECT_EQ(Px(b, 3 + ext.cx, 4), 0u);
  EXPECT_EQ(Px(b, 3, 4 + ext.cy), 0u);
}

TEST_F(GraphicsCanvasText, FontChangesAreUsedByTheNextText) {
  TBitmap b(200, 40);
  TCanvas* c = b.Canvas();
  c->Font()->SetName(u"Test Sans");
  c->Font()->SetHeight(-12);
  const int small = c->TextWidth(u"Width");
  c->Font()->SetHeight(-24);
  const int large = c->TextWidth(u"Width");
  // Doubling the height should almost double the width; requiring more than 1.5 times leaves room
  // for rounding of advances.
  EXPECT_GT(large, small * 3 / 2);
  c->Font()->SetStyle({fsBold});
  EXPECT_GT(c->TextWidth(u"Width"), large) << "bold is wider";
  c->Font()->SetColor(clBlue);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(0, 0, u"I");
  bool blue = false;
  for (int y = 0; y < 40 && !blue; ++y)
    for (int x = 0; x < 20 && !blue; ++x) blue = Px(b, x, y) == clBlue32;
  EXPECT_TRUE(blue);
}

TEST_F(GraphicsCanvasText, TextRectClipsToItsRectangle) {
  TBitmap b(100, 30);
  TCanvas* c = b.Canvas();
  c->Font()->SetName(u"Test Sans");
  c->Font()->SetHeight(-16);
  c->Brush()->SetStyle(bsClear);
  // Eight W glyphs starting at x = 10 run far past x = 25, so the ink stays in the box only if
  // TextRect clips to its rectangle.
  c->TextRect(TRect(10, 0, 25, 30), 10, 5, u"WWWWWWWW");
  TRect ink = InkBounds(b.Bitmap32());
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, 25);
}

TEST_F(GraphicsCanvasText, TextRectWithFormatMeasuresAndAligns) {
  TBitmap b(100, 40);
  TCanvas* c = b.Canvas();
  c->Font()->SetName(u"Test Sans");
  c->Brush()->SetStyle(bsClear);
  String s = u"Right";
  TRect calc(0, 0, 100, 40);
  // With tfCalcRect the rectangle is updated to the size the text needs and nothing is drawn.
  c->TextRect(calc, s, {tfCalcRect, tfSingleLine});
  EXPECT_EQ(calc.Width(), c->TextWidth(s));
  EXPECT_EQ(calc.Height(), c->TextHeight(s));
  EXPECT_TRUE(InkBounds(b.Bitmap32()).IsEmpty()) << "measuring draws nothing";
  TRect r(0, 0, 100, 40);
  c->TextRect(r, s, {tfRight, tfSingleLine, tfVerticalCenter});
  TRect ink = InkBounds(b.Bitmap32());
  ASSERT_FALSE(ink.IsEmpty());
  // Right alignment in a 100-pixel box puts the text's start at 100 minus its width, with one
  // pixel of tolerance for overhang.
  EXPECT_GE(ink.Left, 100 - c->TextWidth(s) - 1);
  EXPECT_LE(ink.Right, 100);
  EXPECT_GT(ink.Top, 5) << "vertically centred";
}

// Combines fills, a rounded rectangle, a two-pixel ellipse, a dotted line and text, then compares
// the whole bitmap with a stored image, so any change in how these calls rasterise shows up here.
TEST_F(GraphicsCanvasText, GoldenCanvasComposition) {
  TBitmap b(64, 40);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 64, 40));
  c->Pen()->SetColor(clNavy);
  c->Brush()->SetColor(clSkyBlue);
  c->RoundRect(2, 2, 40, 22, 8, 8);
  c->Brush()->SetColor(clYellow);
  c->Pen()->SetWidth(2);
  c->Pen()->SetColor(clMaroon);
  c->Ellipse(42, 4, 62, 24);
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psDot);
  c->Pen()->SetColor(clGray);
  c->MoveTo(2, 26);
  c->LineTo(62, 26);
  c->Font()->SetName(u"Test Sans");
  c->Font()->SetHeight(-11);
  c->Font()->SetColor(clBlack);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(4, 27, u"Canvas");
  EXPECT_GOLDEN(b.Bitmap32(), "vcl/Graphics/canvas_shapes_text");
}

// ---------------------------------------------------------------- drawing bitmaps

// A 2 x 1 source: a half-transparent red and a fully transparent pixel.
void MakeAlphaSource(TBitmap& S, bool Premultiplied) {
  // Pixel 0 is the same half-transparent red in both forms: 200 at alpha 128 premultiplies to
  // about 100. Pixel 1 is green with zero alpha in straight form and all zero when premultiplied,
  // so only a raw copy lets its colour reach the destination.
  S.SetSize(2, 1);
  TColor32* row = S.ScanLine(0);
  row[0] = Premultiplied ? Color32(100, 0, 0, 128) : Color32(200, 0, 0, 128);
  row[1] = Premultiplied ? 0u : Color32(0, 255, 0, 0);
}

TEST(GraphicsDraw, AlphaFormatDecidesBetweenCopyAndBlend) {
  const TColor32 white = clWhite32;
  struct Case {
    const char* Name;
    TAlphaFormat Format;
    bool Premultiplied;
    TColor32 Expect0, Expect1;
  } cases[] = {
      {"ignored copies all four bytes", afIgnored, false, Color32(200, 0, 0, 128), Color32(0, 255, 0, 0)},
      {"defined blends straight alpha", afDefined, false, Color32(227, 127, 127, 255), white},
      {"premultiplied blends as it is", afPremultiplied, true, Color32(227, 127, 127, 255), white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap src, dst(3, 1);
    MakeAlphaSource(src, c.Premultiplied);
    src.SetAlphaFormat(c.Format);
    dst.Canvas()->Brush()->SetColor(clWhite);
    dst.Canvas()->FillRect(TRect(0, 0, 3, 1));
    dst.Canvas()->Draw(0, 0, &src);
    EXPECT_TRUE(Near(Px(dst, 0, 0), c.Expect0));
    EXPECT_TRUE(Near(Px(dst, 1, 0), c.Expect1));
    // The source is only 2 pixels wide, so the third destination pixel keeps its white fill.
    EXPECT_EQ(Px(dst, 2, 0), white);
  }
}

TEST(GraphicsDraw, SettingTheAlphaFormatNeverConvertsThePixels) {
  TBitmap b;
  MakeAlphaSource(b, false);
  const TColor32 before = b.ScanLine(0)[0];
  // The alpha format only says how the pixels are read; switching it through all three values
  // leaves the stored bytes as they were.
  b.SetAlphaFormat(afDefined);
  b.SetAlphaFormat(afPremultiplied);
  b.SetAlphaFormat(afIgnored);
  EXPECT_EQ(b.ScanLine(0)[0], before);
}

TEST(GraphicsDraw, FormatsWithoutAlphaDrawOpaque) {
  TBitmap src, dst(2, 1);
  MakeAlphaSource(src, false);
  // A 24-bit format has no alpha byte, so both pixels draw fully opaque, including the one whose
  // alpha was zero.
  src.SetPixelFormat(pf24bit);
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(Px(dst, 0, 0), Color32(200, 0, 0, 255));
  EXPECT_EQ(Px(dst, 1, 0), Color32(0, 255, 0, 255));
}

TEST(GraphicsDraw, OpacityBlendsWithAConstantAlpha) {
  TBitmap src(1, 1), dst(1, 1);
  src.ScanLine(0)[0] = clBlack32;
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect(TRect(0, 0, 1, 1));
  // A constant opacity of 128 blends black over white to 255 * 127 / 255 = 127 in each colour
  // channel.
  dst.Canvas()->Draw(0, 0, &src, 128);
  EXPECT_TRUE(Near(Px(dst, 0, 0), Color32(127, 127, 127, 255)));
}

TEST(GraphicsDraw, TransparentBitmapsSkipTheirKeyColour) {
  // Fuchsia background with a blue cross; the bottom-left pixel is fuchsia.
  TBitmap src(5, 5);
  src.Canvas()->Brush()->SetColor(clFuchsia);
  src.Canvas()->FillRect(TRect(0, 0, 5, 5));
  src.Canvas()->Brush()->SetColor(clBlue);
  src.Canvas()->FillRect(TRect(2, 0, 3, 5));
  src.Canvas()->FillRect(TRect(0, 2, 5, 3));
  src.SetTransparent(true);
  // In automatic mode the key colour is taken from the bottom-left pixel, which is fuchsia here.
  EXPECT_EQ(src.TransparentMode(), tmAuto);
  EXPECT_EQ(src.TransparentColor(), clFuchsia);

  TBitmap dst(5, 5);
  dst.Canvas()->Brush()->SetColor(clLime);
  dst.Canvas()->FillRect(TRect(0, 0, 5, 5));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(Px(dst, 0, 0), clLime32);
  // (4,4) is fuchsia in the source, so it is skipped and the lime below shows through, while the
  // blue cross is drawn.
  EXPECT_EQ(Px(dst, 4, 4), clLime32);
  EXPECT_EQ(Px(dst, 2, 0), clBlue32);
  EXPECT_EQ(Px(dst, 0, 2), clBlue32);

  // A fixed key: now blue is transparent and fuchsia is drawn.
  src.SetTransparentColor(clBlue);
  // Setting a key colour switches the mode to tmFixed; going back to tmAuto takes the key from the
  // bottom-left pixel again.
  EXPECT_EQ(src.TransparentMode(), tmFixed);
  dst.Canvas()->Brush()->SetColor(clLime);
  dst.Canvas()->FillRect(TRect(0, 0, 5, 5));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(Px(dst, 0, 0), clFuchsia32);
  EXPECT_EQ(Px(dst, 2, 2), clLime32);
  src.SetTransparentMode(tmAuto);
  EXPECT_EQ(src.TransparentColor(), clFuchsia);

  // Without Transparent everything is copied.
  src.SetTransparent(false);
  dst.Canvas()->Brush()->SetColor(clLime);
  dst.Canvas()->FillRect(TRect(0, 0, 5, 5));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(Px(dst, 0, 0), clFuchsia32);
  EXPECT_EQ(Px(dst, 2, 2), clBlue32);
}

TEST(GraphicsDraw, StretchDrawScalesEveryKind) {
  TBitmap src(2, 2);
  TColor32* r0 = src.ScanLine(0);
  TColor32* r1 = src.ScanLine(1);
  r0[0] = clRed32;
  r0[1] = clLime32;
  r1[0] = clBlue32;
  r1[1] = clYellow32;
  // The four source pixels are opaque, so each alpha format must give the same result: every
  // source pixel becomes a 4 x 4 block of the 8 x 8 destination.
  for (TAlphaFormat f : {afIgnored, afDefined, afPremultiplied}) {
    SCOPED_TRACE(int(f));
    src.SetAlphaFormat(f);
    TBitmap dst(8, 8);
    dst.Canvas()->StretchDraw(TRect(0, 0, 8, 8), &src);
    EXPECT_EQ(Px(dst, 0, 0), clRed32);
    EXPECT_EQ(Px(dst, 3, 3), clRed32);
    EXPECT_EQ(Px(dst, 4, 0), clLime32);
    EXPECT_EQ(Px(dst, 0, 7), clBlue32);
    EXPECT_EQ(Px(dst, 7, 7), clYellow32);
  }
}

TEST(GraphicsDraw, DrawIsClippedToTheDestination) {
  TBitmap src(4, 4), dst(4, 4);
  src.Canvas()->Brush()->SetColor(clRed);
  src.Canvas()->FillRect(TRect(0, 0, 4, 4));
  // Drawn at (2,2), only the destination's lower-right 2 x 2 block is covered; the rest of the
  // source falls outside.
  dst.Canvas()->Draw(2, 2, &src);
  EXPECT_EQ(Px(dst, 1, 1), 0u);
  EXPECT_EQ(Px(dst, 3, 3), clRed32);
  dst.Canvas()->Draw(-10, -10, &src);  // entirely outside: nothing, no failure
  EXPECT_EQ(Px(dst, 0, 0), 0u);
}

TEST(GraphicsBitmap, SetSizeKeepsTheCommonPart) {
  TBitmap b(3, 3);
  b.ScanLine(0)[0] = clRed32;
  b.ScanLine(2)[2] = clBlue32;
  // Resizing keeps the top-left overlap: the red pixel stays, the blue one at row 2 is lost with
  // the height of 2, and the new columns start at zero.
  b.SetSize(5, 2);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.ScanLine(0)[0], clRed32);
  EXPECT_EQ(b.ScanLine(1)[4], 0u);
  // ScanLine returns null for a row outside the bitmap instead of a pointer past its end.
  EXPECT_EQ(b.ScanLine(5), nullptr);
  // A zero width empties the bitmap whatever the height, and an empty bitmap has no handle.
  b.SetSize(0, 7);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
}

TEST(GraphicsBitmap, TheCanvasFollowsSizeChanges) {
  TBitmap b(2, 2);
  b.Canvas()->Brush()->SetColor(clRed);
  // The first fill is clipped to the 2 x 2 bitmap; after the resize the same fill must reach
  // (5,5), so the canvas has to draw on the new pixels.
  b.Canvas()->FillRect(TRect(0, 0, 10, 10));
  b.SetSize(6, 6);
  b.Canvas()->FillRect(TRect(0, 0, 10, 10));
  EXPECT_EQ(Px(b, 5, 5), clRed32);
}

TEST(GraphicsBitmap, HandleCanBeSelectedElsewhere) {
  TBitmap b(4, 4);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(TRect(0, 0, 4, 4));
  // Fetching the HBITMAP releases the canvas's DC, so the bitmap is free to be selected into
  // another DC.
  HBITMAP h = b.Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(b.Canvas()->HandleAllocated()) << "fetching the handle releases the canvas's DC";
  HDC mem = CreateCompatibleDC(nullptr);
  ASSERT_NE(SelectObject(mem, h), nullptr);
  EXPECT_EQ(GetPixel(mem, 1, 1), COLORREF(clRed));
  DeleteDC(mem);
  b.Canvas()->Brush()->SetColor(clBlue);
  // Drawing again makes the canvas get a DC again, and the new fill is visible in the pixels.
  b.Canvas()->FillRect(TRect(0, 0, 1, 1));
  EXPECT_EQ(Px(b, 0, 0), clBlue32);
}

TEST(GraphicsBitmap, AssignCopiesPixelsAndSettings) {
  TBitmap a(3, 2);
  a.ScanLine(1)[2] = clLime32;
  a.SetAlphaFormat(afDefined);
  a.SetTransparentColor(clRed);
  a.SetTransparent(true);
  TBitmap b;
  int calls = 0;
  b.OnChange = [&](TObject*) { ++calls; };
  // Assign copies the size, pixels, alpha format and transparency settings, and fires the target's
  // OnChange at least once.
  b.Assign(&a);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.ScanLine(1)[2], clLime32);
  EXPECT_EQ(b.AlphaFormat(), afDefined);
  EXPECT_EQ(b.TransparentColor(), clRed);
  EXPECT_TRUE(b.Transparent());
  b.ScanLine(1)[2] = 0;
  EXPECT_EQ(a.ScanLine(1)[2], clLime32) << "a copy, not shared pixels";
  // Assigning null empties the bitmap instead of failing.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(GraphicsBitmap, AssignsWithBitmap32BothWays) {
  TBitmap32 px(2, 2);
  px.Clear(Color32(10, 20, 30, 40));
  TBitmap b;
  b.Assign(&px);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.ScanLine(1)[1], Color32(10, 20, 30, 40));
  TBitmap32 back;
  back.Assign(&b);
  EXPECT_EQ(back.Pixel(0, 0), Color32(10, 20, 30, 40));
  b.SetPixelFormat(pf24bit);
  back.Assign(&b);
  // A 24-bit bitmap has no alpha byte, so the copy back reports alpha 255 while keeping the
  // colour.
  EXPECT_EQ(back.Pixel(0, 0), Color32(10, 20, 30, 255)) << "no fourth byte: opaque";
  b.SetPixelFormat(pf32bit);
  b.SetAlphaFormat(afPremultiplied);
  b.ScanLine(0)[0] = Color32(50, 0, 0, 128);
  back.Assign(&b);
  // Premultiplied pixels are converted to straight alpha on the way out: 50 at alpha 128 becomes
  // about 50 * 255 / 128, close to 100.
  EXPECT_TRUE(Near(back.Pixel(0, 0), Color32(100, 0, 0, 128)));
}

TEST(GraphicsBitmap, PatternBitmapIsAnEightByEightChecker) {
  TBitmap* p = AllocPatternBitmap(clBlack, clWhite);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 8);
  EXPECT_EQ(p->Height(), 8);
  // The top-left cell takes the second colour and the cells alternate on both axes, so (7,7)
  // matches (0,0).
  EXPECT_EQ(p->ScanLine(0)[0], clWhite32);
  EXPECT_EQ(p->ScanLine(0)[1], clBlack32);
  EXPECT_EQ(p->ScanLine(1)[0], clBlack32);
  EXPECT_EQ(p->ScanLine(7)[7], clWhite32);
  // The bitmap is cached per ordered colour pair, so the same pair returns the same object and the
  // swapped pair returns a different one.
  EXPECT_EQ(AllocPatternBitmap(clBlack, clWhite), p) << "shared per colour pair";
  EXPECT_NE(AllocPatternBitmap(clWhite, clBlack), p);
}

}  // namespace
}  // namespace yx
