// SVG brushes, rasterising into skin pictures, drawing fitted into a
// rectangle, and the SVG image list (items, lookups, tinting, drawing, the
// platform pictures and streaming).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/Gdi.h"
#include "yxskin/svg/uYxSkinSvgImageList.h"
#include "yxskin/svg/uYxSkinSvgLib.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

// Fills the whole view: a green square, so every pixel is known.
const char16_t* kGreenSquare = u"<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='#00FF00'/></svg>";
// A black square on the left half, nothing on the right half.
const char16_t* kLeftBlack =
    u"<svg width='8' height='4'><rect width='4' height='4' fill=\"black\"/></svg>";

// Reads one pixel as a packed 32-bit value; the tests take the top byte as alpha, as the shifts by
// 24 below show.
TColor32 Px(const TBitmap32& B, int X, int Y) { return B.Pixel(X, Y); }

// ---------------------------------------------------------------- brush

TEST(SvgBrush, SettersNotifyOnlyOnChange) {
  // Each case names the property it changes, so SCOPED_TRACE can tell failures apart. It also
  // holds a setter that writes a value different from the brush's default.
  struct Case {
    const char* Name;
    std::function<void(TYxSvgBrush&)> Set;
  };
  const Case cases[] = {
      {"Source", [](TYxSvgBrush& b) { b.SetSource(u"<svg/>"); }},
      {"OverrideColor", [](TYxSvgBrush& b) { b.SetOverrideColor(0xFFFF0000); }},
      {"GrayScale", [](TYxSvgBrush& b) { b.SetGrayScale(true); }},
      {"Width", [](TYxSvgBrush& b) { b.SetWidth(10); }},
      {"Height", [](TYxSvgBrush& b) { b.SetHeight(12); }},
  };
  // A fresh brush per case keeps the count at zero to start. The first call must notify exactly
  // once with the brush as sender. The repeat with the same value must leave the count at one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TYxSvgBrush b;
    int calls = 0;
    TObject* sender = nullptr;
    b.OnChange = [&](TObject* s) {
      ++calls;
      sender = s;
    };
    c.Set(b);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &b);
    c.Set(b);  // the same value again
    EXPECT_EQ(calls, 1);
  }
  // A default brush has an empty source, zero override colour, no greyscale and zero sizes. The
  // cases above depend on these defaults, so that their first call really is a change.
  TYxSvgBrush fresh;
  EXPECT_EQ(fresh.GetSource(), u"");
  EXPECT_EQ(fresh.GetOverrideColor(), 0u);
  EXPECT_FALSE(fresh.GetGrayScale());
  EXPECT_EQ(fresh.GetWidth(), 0);
  EXPECT_EQ(fresh.GetHeight(), 0);
}

// Assign takes all five values from the source brush in one step and fires OnChange once for all
// of them, not once per value.
TEST(SvgBrush, AssignCopiesAllValuesAndNotifiesOnce) {
  TYxSvgBrush a;
  a.SetSource(kGreenSquare);
  a.SetOverrideColor(0x80112233);
  a.SetGrayScale(true);
  a.SetWidth(7);
  a.SetHeight(9);
  TYxSvgBrush b;
  int calls = 0;
  b.OnChange = [&](TObject*) { ++calls; };
  b.Assign(&a);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b.GetSource(), a.GetSource());
  EXPECT_EQ(b.GetOverrideColor(), 0x80112233u);
  EXPECT_TRUE(b.GetGrayScale());
  EXPECT_EQ(b.GetWidth(), 7);
  EXPECT_EQ(b.GetHeight(), 9);
  // Another kind of persistent is refused as the platform refuses it.
  TYxSkinSvgImageList list(nullptr);
  // An image list is a different persistent class, so Assign throws Exception instead of copying
  // anything.
  EXPECT_THROW(b.Assign(&list), Exception);
}

// With no source, the original size falls back to 24 by 24. An explicit width and height win over
// the viewBox: 32 by 20 here, not 16 by 16.
TEST(SvgBrush, OriginalSizeFallsBackTo24) {
  TYxSvgBrush b;
  float w = 0, h = 0;
  b.GetOriginalSize(w, h);
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 24);
  b.SetSource(u"<svg width='32' height='20' viewBox='0 0 16 16'/>");
  b.GetOriginalSize(w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 20);
}

// Alpha goes into the top byte and the colour's byte order is reversed. For example, TColor
// 0x563412 with alpha 0x80 gives 0x80123456, and clBlue becomes 0xFF0000FF.
TEST(SvgLib, ColorToAlphaColorResolvesAndPlacesBytes) {
  EXPECT_EQ(ColorToAlphaColor(clBlue, 255), 0xFF0000FFu);
  EXPECT_EQ(ColorToAlphaColor(TColor(0x563412), 0x80), 0x80123456u);
  // System colours such as clWindow are first resolved through ColorToRGB. Then the lowest and
  // third bytes are swapped, the middle byte is kept and alpha 0 goes on top.
  const uint32_t rgb = uint32_t(ColorToRGB(clWindow));
  EXPECT_EQ(ColorToAlphaColor(clWindow, 0),
            (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

// ---------------------------------------------------------------- rasterising

TEST(SvgLib, RasterisedSizes) {
  // Fields of each case: document text, the brush's width and height, the scale, and the expected
  // raster width and height.
  struct Case {
    const char16_t* Svg;
    int BrushW, BrushH;
    float Scale;
    int W, H;
  };
  const Case cases[] = {
      {u"<svg><rect width='3' height='3'/></svg>", 0, 0, 1.5f, 36, 36},  // no size: 24 x 24 a unit
      {u"<svg><rect width='3' height='3'/></svg>", 0, 0, 1.0f, 24, 24},
      {u"<svg width='32' height='32' viewBox='0 0 16 16'/>", 0, 0, 1.0f, 32, 32},
      {u"<svg viewBox='0 0 16 8'/>", 0, 0, 1.25f, 20, 10},
      {u"<svg viewBox='0 0 16 8'/>", 10, 0, 1.0f, 10, 8},  // brush width only
      {u"<svg viewBox='0 0 16 8'/>", 0, 5, 2.0f, 32, 10},  // brush height only
      {u"<svg viewBox='0 0 16 8'/>", 6, 6, 1.0f, 6, 6},
      {u"<svg viewBox='0 0 5 3'/>", 0, 0, 0.5f, 2, 2},  // 2.5 -> 2, 1.5 -> 2: halves to even
      {u"<svg viewBox='0 0 7 9'/>", 0, 0, 0.5f, 4, 4},  // 3.5 -> 4, 4.5 -> 4
      {u"<svg viewBox='0 0 1 2'/>", 0, 0, 0.1f, 1, 1},  // never below 1 x 1
      {u"<svg viewBox='0 0 16 8'/>", -3, -3, 1.0f, 16, 8},  // negative sizes are ignored
  };
  // Where the brush sets a side it replaces the document's, and it is scaled as well. With viewBox
  // 16 x 8, brush width 10 gives 10 x 8, and brush height 5 at scale 2 gives 32 x 10. Results
  // round half to even and never fall below 1, so 0.1 x 0.2 becomes 1 x 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " scale " << c.Scale);
    TYxSvgBrush b;
    b.SetSource(c.Svg);
    b.SetWidth(c.BrushW);
    b.SetHeight(c.BrushH);
    TYxSkinImage img;
    ASSERT_TRUE(SvgBrushToYxSkinImage(&b, &img, c.Scale, 1));
    EXPECT_EQ(img.Width(), c.W);
    EXPECT_EQ(img.Height(), c.H);
    EXPECT_TRUE(img.IsFromSVG);
    // The plain-data entry point takes no brush, so only cases without a brush size are checked
    // against it. Those must give the same size and also mark the picture as coming from SVG.
    if (c.BrushW <= 0 && c.BrushH <= 0) {
      TYxSkinImage plain;
      ASSERT_TRUE(SvgDataToYxSkinImage(c.Svg, &plain, c.Scale, 1));
      EXPECT_EQ(plain.Width(), c.W);
      EXPECT_EQ(plain.Height(), c.H);
      EXPECT_TRUE(plain.IsFromSVG);
    }
  }
}

// Each failing call returns false and leaves the target alone. After all of them, the 3 x 3
// picture keeps its size and fill colour, and IsFromSVG stays false.
TEST(SvgLib, NothingToRasteriseLeavesThePictureAlone) {
  TYxSkinImage img;
  img.SetSize(3, 3);
  img.Clear(0xFF123456);
  TYxSvgBrush empty;
  EXPECT_FALSE(SvgBrushToYxSkinImage(&empty, &img, 1, 1));
  EXPECT_FALSE(SvgBrushToYxSkinImage(nullptr, &img, 1, 1));
  EXPECT_FALSE(SvgDataToYxSkinImage(u"", &img, 1, 1));
  EXPECT_FALSE(SvgDataToYxSkinImage(u"no element here", &img, 1, 1));
  // A scale of 1e9 turns the 4 x 4 view into a raster too large to allocate, so the call fails.
  EXPECT_FALSE(SvgDataToYxSkinImage(kGreenSquare, &img, 1e9f, 1));  // beyond the raster limits
  EXPECT_FALSE(SvgDataToYxSkinImage(kGreenSquare, nullptr, 1, 1));
  EXPECT_EQ(img.Width(), 3);
  EXPECT_EQ(Px(img, 1, 1), 0xFF123456u);
  EXPECT_FALSE(img.IsFromSVG);
}

// The left unit is a green rect. The right unit has an unpainted rect (no fill, no stroke) beneath
// a blue one, so the override must recolour painted elements only.
TEST(SvgLib, OverrideColourAndGreyscale) {
  const char16_t* twoColours =
      u"<svg viewBox='0 0 2 1'><rect width='1' height='1' fill='#00FF00'/>"
      u"<rect x='1' width='1' height='1' fill='none' stroke='none'/><rect x='1' width='1' height='1' "
      u"fill='#0000FF'/></svg>";
  struct Case {
    TColor32 Override;
    bool Grey;
    TColor32 Left, Right;
  };
  // Greyscale weights are 77, 151 and 28 out of 256 for red, green and blue. A full 255 channel
  // gives (weight * 255) >> 8; for green, 38505 >> 8 = 150.
  const uint32_t gG = (151 * 255) >> 8, gB = (28 * 255) >> 8, gR = (77 * 255) >> 8;
  // An override with alpha 0 means no override. When override and greyscale both apply, the
  // override comes first, so both halves become the grey of red.
  const Case cases[] = {
      {0x00FF0000, false, 0xFF00FF00, 0xFF0000FF},  // alpha 0: the document's own colours
      {0xFFFF0000, false, 0xFFFF0000, 0xFFFF0000},  // every painted element red
      {0x80FF0000, false, 0x80FF0000, 0x80FF0000},  // the override's alpha included
      {0x00000000, true, 0xFF000000 | gG << 16 | gG << 8 | gG, 0xFF000000 | gB << 16 | gB << 8 | gB},
      {0xFFFF0000, true, 0xFF000000 | gR << 16 | gR << 8 | gR, 0xFF000000 | gR << 16 | gR << 8 | gR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Override << " grey " << c.Grey);
    TYxSvgBrush b;
    b.SetSource(twoColours);
    b.SetOverrideColor(c.Override);
    b.SetGrayScale(c.Grey);
    TYxSkinImage img;
    // Scale 4 turns the 2 x 1 viewBox into 8 x 4, so (1,1) lies in the left unit and (6,2) in the
    // right one.
    ASSERT_TRUE(SvgBrushToYxSkinImage(&b, &img, 4, 1));  // 8 x 4
    EXPECT_EQ(Px(img, 1, 1), c.Left);
    EXPECT_EQ(Px(img, 6, 2), c.Right);
  }
}

// SvgGrayScale works on the bitmap in place. It writes (77r + 151g + 28b) >> 8 into all three
// colour bytes and leaves the alpha byte as it was.
TEST(SvgLib, GreyscaleFormulaKeepsAlpha) {
  TBitmap32 b(3, 1);
  b.SetPixel(0, 0, 0x80FF0000);
  b.SetPixel(1, 0, 0x2010C0F0);
  b.SetPixel(2, 0, 0xFFFFFFFF);
  SvgGrayScale(b);
  auto grey = [](uint32_t a, uint32_t r, uint32_t g, uint32_t bl) {
    uint32_t v = (77 * r + 151 * g + 28 * bl) >> 8;
    return a << 24 | v << 16 | v << 8 | v;
  };
  EXPECT_EQ(b.Pixel(0, 0), grey(0x80, 0xFF, 0, 0));
  EXPECT_EQ(b.Pixel(1, 0), grey(0x20, 0x10, 0xC0, 0xF0));
  // White stays white because the weights sum to 256: 256 * 255 >> 8 = 255.
  EXPECT_EQ(b.Pixel(2, 0), 0xFFFFFFFFu);
}

TEST(SvgLib, AntiAliasedEdgesKeepTheirColour) {
  // A circle's rim is partly covered: the picture is straight alpha, so the
  // colour stays pure red whatever the coverage.
  TYxSkinImage img;
  // The radius 6.3 puts the rim off pixel boundaries, so some pixels are only partly covered.
  ASSERT_TRUE(SvgDataToYxSkinImage(u"<svg viewBox='0 0 16 16'><circle cx='8' cy='8' r='6.3' fill='#FF0000'/></svg>",
                                   &img, 1, 1));
  int partial = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      TColor32 c = Px(img, x, y);
      uint32_t a = c >> 24;
      // Fully opaque or empty pixels can't show whether colours were premultiplied, so only
      // partial ones are checked.
      if (a == 0 || a == 255) continue;
      ++partial;
      EXPECT_EQ(c & 0x00FFFFFF, 0x00FF0000u) << x << "," << y;
    }
  // More than eight partial pixels shows the check really ran over an anti-aliased edge.
  EXPECT_GT(partial, 8);
}

// Opacity 0.5 halves the opaque square's alpha to about 128, allowing one step of rounding either
// way. The colour bytes stay pure green.
TEST(SvgLib, OpacityScalesAlpha) {
  TYxSkinImage img;
  ASSERT_TRUE(SvgDataToYxSkinImage(kGreenSquare, &img, 1, 0.5f));
  EXPECT_NEAR(int(Px(img, 1, 1) >> 24), 128, 1);
  EXPECT_EQ(Px(img, 1, 1) & 0x00FFFFFF, 0x0000FF00u);
}

TEST(SvgLib, FilesAreReadAsUtf8) {
  // The process id in the directory name keeps concurrent runs apart; the directory is removed at
  // the end.
  fs::path dir = fs::temp_directory_path() / ("yxsvglib-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const String file = Utf8ToUtf16((dir / "pic.svg").string());
  // A comment with non-ASCII text must not disturb the reader.
  WriteUTF8File(u"<svg width='6' height='3'><!-- \u00e9\u4e2d --><rect width='6' height='3' fill='#0000FF'/></svg>",
                file);
  TYxSkinImage img;
  // Scale 2 doubles the document's 6 x 3 to 12 x 6, and pixel (5,3) lies inside the blue rect.
  ASSERT_TRUE(SvgFileToYxSkinImage(file, &img, 2));
  EXPECT_EQ(img.Width(), 12);
  EXPECT_EQ(img.Height(), 6);
  EXPECT_EQ(Px(img, 5, 3), 0xFF0000FFu);
  EXPECT_TRUE(img.IsFromSVG);
  // A missing file raises Exception rather than returning false, unlike the bad-data cases above.
  EXPECT_THROW(SvgFileToYxSkinImage(Utf8ToUtf16((dir / "missing.svg").string()), &img, 1), Exception);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------- drawing

// A canvas drawing on a bitmap.
struct TBitmapCanvas {
  // A device context that draws onto the bitmap is created first and then handed to the canvas, so
  // canvas drawing lands in B's pixels.
  explicit TBitmapCanvas(TBitmap32& B) : DC(CreateSurfaceDC(&B)) { Canvas.SetHandle(DC); }
  // The handle is detached from the canvas before the DC is deleted, so the canvas never keeps a
  // deleted handle.
  ~TBitmapCanvas() {
    Canvas.SetHandle(nullptr);
    DeleteDC(DC);
  }
  HDC DC;
  TCanvas Canvas;
};

// The 8 x 4 document fills the 8 x 4 rectangle at (2,1) exactly. Its black half covers columns
// 2..5 and its empty half columns 6..9, where blending leaves the white target showing.
TEST(SvgLib, DrawSvgOntoABitmapBlendsIntoTheRectangle) {
  TBitmap32 target(12, 6);
  target.Clear(0xFFFFFFFF);
  TYxSvgBrush b;
  b.SetSource(kLeftBlack);  // 8 x 4 document: fitted uniformly and centred
  b.SetWidth(100);          // plays no part here
  DrawSvg(&target, TRect(2, 1, 10, 5), &b, 1);
  EXPECT_EQ(target.Pixel(1, 2), 0xFFFFFFFFu);  // outside the rectangle
  EXPECT_EQ(target.Pixel(3, 2), 0xFF000000u);  // the black half
  EXPECT_EQ(target.Pixel(8, 2), 0xFFFFFFFFu);  // the empty half shows the target
  // Nothing for rectangles without area or a missing brush.
  TBitmap32 before;
  // The copy lets the loop below prove that none of the following calls changes a pixel.
  before.Assign(target);
  // Left equals right, so the rectangle has no width; the next one has its bottom above its top.
  DrawSvg(&target, TRect(5, 5, 5, 9), &b, 1);
  DrawSvg(&target, TRect(5, 5, 9, 4), &b, 1);
  // The cast selects the brush overload of DrawSvg for the null pointer.
  DrawSvg(&target, TRect(0, 0, 4, 4), static_cast<const TYxSvgBrush*>(nullptr), 1);
  TYxSvgBrush empty;
  DrawSvg(&target, TRect(0, 0, 4, 4), &empty, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(target.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

// On a canvas the picture replaces the rectangle's pixels, alpha included. The document's empty
// half therefore turns the blue target transparent instead of leaving it blue.
TEST(SvgLib, DrawSvgOntoACanvasCopiesThePicture) {
  TBitmap32 target(10, 4);
  target.Clear(0xFF0000FF);
  {
    // The scope releases the DC before the target's pixels are read.
    TBitmapCanvas c(target);
    // This overload takes the document text itself, with no brush, so no override or greyscale can
    // apply.
    DrawSvg(&c.Canvas, TRect(1, 0, 9, 4), String(kLeftBlack), 1);
  }
  EXPECT_EQ(target.Pixel(0, 1), 0xFF0000FFu);  // outside
  EXPECT_EQ(target.Pixel(2, 1), 0xFF000000u);
  EXPECT_EQ(target.Pixel(7, 1) >> 24, 0u);  // copied, not blended: transparent
  // The brush form applies override and greyscale.
  TYxSvgBrush b;
  b.SetSource(kGreenSquare);
  b.SetGrayScale(true);
  TBitmap32 t2(4, 4);
  {
    TBitmapCanvas c(t2);
    DrawSvg(&c.Canvas, TRect(0, 0, 4, 4), &b, 1);
  }
  const uint32_t g = (151 * 255) >> 8;
  // Greyscale of pure green is 150 in each colour byte, with full alpha.
  EXPECT_EQ(t2.Pixel(2, 2), 0xFF000000 | g << 16 | g << 8 | g);
}

// ---------------------------------------------------------------- the image list

TEST(SvgImageList, CreateAddAndFind) {
  // A new list is 16 x 16, with AutoRefresh off and no refresh pending.
  TYxSkinSvgImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Height(), 16);
  EXPECT_FALSE(list.GetAutoRefresh());
  EXPECT_FALSE(list.NeedsRefresh());
  TYxSvgBrush b;
  b.SetSource(kGreenSquare);
  b.SetOverrideColor(0xFF102030);
  // AddSvg returns the new item's index and copies the brush into the item, so later changes to b
  // don't reach it. Adding marks a refresh as pending.
  EXPECT_EQ(list.AddSvg(u"YxSkinCheckBox", &b, u"check"), 0);
  EXPECT_TRUE(list.NeedsRefresh());
  // A null brush gives an item whose own brush has an empty source, as index 1 shows below.
  EXPECT_EQ(list.AddSvg(u"Other", nullptr, String()), 1);
  // Identifiers need not be unique; this one differs from index 0 only in case.
  EXPECT_EQ(list.AddSvg(u"YXSKINCHECKBOX", nullptr, u"second"), 2);
  TYxSkinSvgImageItem* it = list.GetImages()->GetItem(0);
  EXPECT_EQ(it->GetSVGData()->GetSource(), kGreenSquare);
  EXPECT_EQ(it->GetSVGData()->GetOverrideColor(), 0xFF102030u);
  EXPECT_NE(it->GetSVGData(), &b);  // copied
  EXPECT_EQ(it->GetDescription(), u"check");
  EXPECT_EQ(list.GetImages()->GetItem(1)->GetSVGData()->GetSource(), u"");

  // The comparison ignores case, and the lowest matching index is returned, so 0 wins over 2.
  EXPECT_EQ(list.FindByResID(u"yxskincheckbox"), 0);  // the first match wins
  EXPECT_EQ(list.FindByResID(u"other"), 1);
  EXPECT_EQ(list.FindByResID(u" Other"), -1);  // no trimming here
  EXPECT_EQ(list.FindByResID(u"none"), -1);
  // Renames, deletions and moves are followed.
  list.GetImages()->GetItem(1)->SetResID(u"Renamed");
  EXPECT_EQ(list.FindByResID(u"other"), -1);
  EXPECT_EQ(list.FindByResID(u"RENAMED"), 1);
  // Deleting index 0 shifts the others down: the former index 2 is now found at 1.
  list.GetImages()->Delete(0);
  EXPECT_EQ(list.FindByResID(u"YxSkinCheckBox"), 1);
  // Even between BeginUpdate and EndUpdate, Move is visible to lookups at once: the two items swap
  // places.
  list.GetImages()->BeginUpdate();
  list.GetImages()->Move(1, 0);
  EXPECT_EQ(list.FindByResID(u"YxSkinCheckBox"), 0);
  EXPECT_EQ(list.FindByResID(u"Renamed"), 1);
  list.GetImages()->EndUpdate();
  // The trimmed search (used for skin identifiers) ignores outer blanks.
  list.GetImages()->GetItem(1)->SetResID(u" Spaced ");
  EXPECT_EQ(list.GetImages()->IndexOfResID(u"spaced", true), 1);
  EXPECT_EQ(list.GetImages()->IndexOfResID(u"spaced", false), -1);
}

// OnChange reports the list as sender and fires only when a value really changes. Size changes
// also mark a refresh as pending.
TEST(SvgImageList, ChangesMarkAndNotify) {
  TYxSkinSvgImageList list(nullptr);
  int changes = 0;
  list.OnChange = [&](TObject* s) {
    EXPECT_EQ(s, &list);
    ++changes;
  };
  list.SetWidth(16);  // the same value: nothing
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(list.NeedsRefresh());
  list.SetWidth(24);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(list.NeedsRefresh());
  // With no items there is nothing to render. The next size change still notifies as usual.
  list.RefreshImages();  // no items: nothing to do
  list.SetHeight(24);
  EXPECT_EQ(changes, 2);

  list.AddSvg(u"A", nullptr, String());
  int c0 = changes;
  TYxSkinSvgImageItem* it = list.GetImages()->GetItem(0);
  // Item setters notify through the owning list; setting the same description again does not.
  it->SetDescription(u"d");
  EXPECT_EQ(changes, c0 + 1);
  it->SetDescription(u"d");
  EXPECT_EQ(changes, c0 + 1);
  TYxSvgBrush b;
  b.SetSource(kGreenSquare);
  // SetSVGData copies a brush and notifies. Passing null leaves the item's brush and the count
  // unchanged.
  it->SetSVGData(&b);
  EXPECT_EQ(changes, c0 + 2);
  it->SetSVGData(nullptr);
  EXPECT_EQ(changes, c0 + 2);
  // The brush's own setters notify nobody.
  it->GetSVGData()->SetGrayScale(true);
  EXPECT_EQ(changes, c0 + 2);

  // Items copy each other whole.
  TYxSkinSvgImageList other(nullptr);
  // SetImages copies the whole collection into the other list, brush settings included, and marks
  // that list as needing a refresh.
  other.SetImages(list.GetImages());
  EXPECT_TRUE(other.NeedsRefresh());
  ASSERT_EQ(other.GetImages()->Count(), 1);
  EXPECT_EQ(other.GetImages()->GetItem(0)->GetResID(), u"A");
  EXPECT_EQ(other.GetImages()->GetItem(0)->GetDescription(), u"d");
  EXPECT_TRUE(other.GetImages()->GetItem(0)->GetSVGData()->GetGrayScale());
  EXPECT_EQ(other.GetImages()->GetItem(0)->GetSVGData()->GetSource(), kGreenSquare);
  // The copied collection belongs to the destination list, not to the list it came from.
  EXPECT_EQ(other.GetImages()->GetOwner(), &other);
}

TEST(SvgImageList, TintingRewritesOnlyDoubleQuotedBlack) {
  // The colour's low byte is written first as the red pair: 0xABCDEF gives #EFCDAB, and leading
  // zeros are kept, as in #0A0B0C.
  EXPECT_EQ(TYxSkinSvgImageList::ColorToHtmlColor(clRed), u"#FF0000");
  EXPECT_EQ(TYxSkinSvgImageList::ColorToHtmlColor(TColor(0xABCDEF)), u"#EFCDAB");
  EXPECT_EQ(TYxSkinSvgImageList::ColorToHtmlColor(TColor(0x0C0B0A)), u"#0A0B0C");
  struct Case {
    const char16_t* In;
    const char16_t* Out;
  };
  // Replaced: double-quoted values that are exactly black (any case), #000 or #000000, written
  // directly after =. Kept: single quotes, spaces around =, style properties and longer hex
  // values.
  const Case cases[] = {
      {u"<path fill=\"BLACK\"/>", u"<path fill=\"#FF0000\"/>"},
      {u"<path stroke=\"#000\"/>", u"<path stroke=\"#FF0000\"/>"},
      {u"<a fill=\"#000000\" stroke=\"Black\"/><b fill=\"black\"/>",
       u"<a fill=\"#FF0000\" stroke=\"#FF0000\"/><b fill=\"#FF0000\"/>"},
      {u"<path fill='black'/>", u"<path fill='black'/>"},
      {u"<path fill = \"black\"/>", u"<path fill = \"black\"/>"},
      {u"<path style=\"fill:black\"/>", u"<path style=\"fill:black\"/>"},
      {u"<path fill=\"#0000001\"/>", u"<path fill=\"#0000001\"/>"},
  };
  for (const Case& c : cases) {
    TYxSvgBrush b;
    b.SetSource(c.In);
    TYxSkinSvgImageList::ApplyColorToSvg(&b, clRed);
    EXPECT_EQ(b.GetSource(), c.Out) << Utf16ToUtf8(c.In);
  }
  // An empty source has nothing to rewrite, so no notification fires and the source stays empty; a
  // null brush is ignored.
  TYxSvgBrush empty;
  int calls = 0;
  empty.OnChange = [&](TObject*) { ++calls; };
  TYxSkinSvgImageList::ApplyColorToSvg(&empty, clRed);
  TYxSkinSvgImageList::ApplyColorToSvg(nullptr, clRed);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(empty.GetSource(), u"");
}

// The list is 8 x 4, the same as the document, so items draw at their own size unless NewW and
// NewH change it.
TEST(SvgImageList, DrawingItems) {
  TYxSkinSvgImageList list(nullptr);
  list.SetWidth(8);
  list.SetHeight(4);
  TYxSvgBrush b;
  b.SetSource(kLeftBlack);
  list.AddSvg(u"Half", &b, String());
  list.AddSvg(u"Empty", nullptr, String());
  struct Case {
    const char* Name;
    TColor Color;
    bool Enabled;
    int NewW, NewH;
    int W;  // drawn width
    TColor32 Left;
  };
  // clDefault and clNone both keep the document's colours. Disabled red turns grey: (77 * 255) >>
  // 8 = 76, which is 0x4C per byte. A new size applies only when both sides are given; 16 x 0
  // falls back to 8 x 4.
  const Case cases[] = {
      {"own colours", clDefault, true, 0, 0, 8, 0xFF000000},
      {"clNone keeps them", clNone, true, 0, 0, 8, 0xFF000000},
      {"tinted", clRed, true, 0, 0, 8, 0xFFFF0000},
      {"tinted and disabled", clRed, false, 0, 0, 8, 0xFF4C4C4C},
      {"new size", clDefault, true, 16, 8, 16, 0xFF000000},
      {"one side only keeps the list size", clDefault, true, 16, 0, 8, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap32 t(20, 10);
    t.Clear(0xFF0000FF);
    {
      TBitmapCanvas cv(t);
      list.DoDrawWithColor(0, &cv.Canvas, 2, 1, 0, c.Color, c.Enabled, c.NewW, c.NewH);
    }
    EXPECT_EQ(t.Pixel(2, 1), c.Left);
    // The last drawn column lies in the document's empty half, and drawing copies, so its alpha is
    // 0. The column after it keeps the blue target.
    EXPECT_EQ(t.Pixel(2 + c.W - 1, 1) >> 24, 0u);  // the empty half, copied
    EXPECT_EQ(t.Pixel(2 + c.W, 1), 0xFF0000FFu);   // beyond the drawn width
    EXPECT_EQ(t.Pixel(1, 1), 0xFF0000FFu);
  }
  // The list's own source is untouched by tinting.
  EXPECT_EQ(list.GetImages()->GetItem(0)->GetSVGData()->GetSource(), kLeftBlack);
  // Draw: disabled items grey; bad indexes and items without source draw nothing.
  TBitmap32 t(10, 5);
  t.Clear(0xFF0000FF);
  {
    TBitmapCanvas cv(t);
    TYxSvgBrush green;
    green.SetSource(kGreenSquare);
    // Item 0 now shows the green square, drawn grey because Enabled is false. Item 1 has no
    // source, and 5 and -1 are out of range, so the other three calls draw nothing.
    list.GetImages()->GetItem(0)->SetSVGData(&green);
    list.Draw(&cv.Canvas, 0, 0, 0, false);
    list.Draw(&cv.Canvas, 0, 0, 1, true);
    list.Draw(&cv.Canvas, 0, 0, 5, true);
    list.Draw(&cv.Canvas, 0, 0, -1, true);
  }
  const uint32_t g = (151 * 255) >> 8;
  // The 4 x 4 square fitted into 8 x 4: centred, columns 2..5.
  EXPECT_EQ(t.Pixel(3, 2), 0xFF000000 | g << 16 | g << 8 | g);
  // Column 0 is inside the 8-wide item area but outside the centred square, so it is copied as
  // transparent. Column 9 lies beyond the item and keeps the blue.
  EXPECT_EQ(t.Pixel(0, 2) >> 24, 0u);
  EXPECT_EQ(t.Pixel(9, 2), 0xFF0000FFu);
}

TEST(SvgImageList, PlatformPicturesFollowTheItems) {
  TYxSkinSvgImageList list(nullptr);
  list.SetWidth(6);
  list.SetHeight(3);
  TYxSvgBrush green, red;
  green.SetSource(kGreenSquare);
  red.SetSource(kGreenSquare);
  red.SetOverrideColor(0xFFFF0000);
  red.SetGrayScale(true);  // not applied to the platform pictures
  list.AddSvg(u"G", &green, String());
  list.AddSvg(u"None", nullptr, String());
  list.AddSvg(u"R", &red, String());
  // Adding items renders nothing; platform pictures are made only by a refresh.
  EXPECT_EQ(list.Count(), 0);  // not refreshed yet
  list.RefreshImages();
  // Items without a source are skipped, so platform indexes stop matching item indexes: item 2
  // becomes picture 1.
  ASSERT_EQ(list.Count(), 2);  // the item without source adds nothing
  // The cast reaches the base class's size, which the refresh set to the list's 6 x 3.
  EXPECT_EQ(static_cast<TCustomImageList&>(list).Width(), 6);
  EXPECT_EQ(static_cast<TCustomImageList&>(list).Height(), 3);
  EXPECT_EQ(list.ColorDepth(), cd32Bit);
  EXPECT_EQ(list.Image32(0)->Pixel(3, 1), 0xFF00FF00u);
  // The 4 x 4 square fits the 6 x 3 picture at 3 x 3, centred, so column 3 is green and column 0
  // is clear.
  EXPECT_EQ(list.Image32(0)->Pixel(0, 1) >> 24, 0u);  // fitted: transparent sides
  // The override colour is applied but greyscale is not, so the picture is pure red.
  EXPECT_EQ(list.Image32(1)->Pixel(3, 1), 0xFFFF0000u);

  // AutoRefresh: switching it on with a refresh pending refreshes now.
  list.MarkNeedsRefresh();
  list.AddSvg(u"G2", &green, String());
  EXPECT_EQ(list.Count(), 2);
  // Turning AutoRefresh on with a refresh pending renders at once: three items with a source give
  // three pictures.
  list.SetAutoRefresh(true);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_FALSE(list.NeedsRefresh());
  // ... and later changes refresh at once, with one change notification.
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.AddSvg(u"G3", &green, String());
  EXPECT_EQ(list.Count(), 4);
  changes = 0;
  // One size change gives two notifications, one for the change itself and one for the rebuild.
  list.SetHeight(5);
  EXPECT_EQ(static_cast<TCustomImageList&>(list).Height(), 5);
  EXPECT_EQ(list.Image32(0)->Height(), 5);
  EXPECT_EQ(changes, 2);  // the size change and the rebuild
  // A list being designed never refreshes by itself.
  TYxSkinSvgImageList designed(nullptr);
  // In design mode, AutoRefresh doesn't render and the refresh stays pending.
  designed.SetDesigning(true);
  designed.SetAutoRefresh(true);
  designed.AddSvg(u"G", &green, String());
  EXPECT_EQ(designed.Count(), 0);
  EXPECT_TRUE(designed.NeedsRefresh());
}

TEST(SvgImageList, DrawingRefreshesAPendingAutoRefreshList) {
  TYxSkinSvgImageList list(nullptr);
  TYxSvgBrush green;
  green.SetSource(kGreenSquare);
  list.AddSvg(u"G", &green, String());
  list.RefreshImages();
  // The default 16 x 16 list fits the square to the full picture, so (15,8) is green.
  ASSERT_EQ(list.Image32(0)->Pixel(15, 8), 0xFF00FF00u);
  // This points to the item's own brush; changing it notifies nobody, so the pending mark is set
  // by hand.
  TYxSvgBrush* own = list.GetImages()->GetItem(0)->GetSVGData();
  own->SetSource(kLeftBlack);  // a silent change
  list.MarkNeedsRefresh();
  TBitmap32 t(16, 16);
  {
    TBitmapCanvas cv(t);
    // Without a refresh, Draw renders the item's current source directly. The target shows the new
    // black half while the platform picture keeps the old green.
    list.Draw(&cv.Canvas, 0, 0, 0, true);  // AutoRefresh off: no refresh
  }
  EXPECT_EQ(t.Pixel(2, 8), 0xFF000000u);  // drawn from the item itself
  EXPECT_EQ(list.Image32(0)->Pixel(15, 8), 0xFF00FF00u);
  EXPECT_TRUE(list.NeedsRefresh());
  list.SetAutoRefresh(true);  // a refresh is pending: done now
  EXPECT_FALSE(list.NeedsRefresh());
  // After the refresh, the platform picture holds the new document: black on the left, transparent
  // at the right edge.
  EXPECT_EQ(list.Image32(0)->Pixel(15, 8) >> 24, 0u);
  EXPECT_EQ(list.Image32(0)->Pixel(2, 8), 0xFF000000u);
  own->SetSource(kGreenSquare);
  list.MarkNeedsRefresh();
  {
    TBitmapCanvas cv(t);
    // With AutoRefresh on and a refresh pending, Draw refreshes first and then draws, so both the
    // picture and the target turn green.
    list.Draw(&cv.Canvas, 0, 0, 0, true);  // refreshes first
  }
  EXPECT_FALSE(list.NeedsRefresh());
  EXPECT_EQ(list.Image32(0)->Pixel(15, 8), 0xFF00FF00u);
  EXPECT_EQ(t.Pixel(15, 8), 0xFF00FF00u);
}

// ---------------------------------------------------------------- streaming

class SvgImageListStreaming : public ::testing::Test {
 protected:
  // Runs before each test in this fixture, so the classes are registered before any component is
  // read.
  void SetUp() override { RegisterYxSkinSvgImageListClasses(); }
  // The list gets a name and a non-default size. Its items cover a long multi-line source with
  // both quote kinds and non-ASCII text, every brush value set, a description with quotes, an item
  // left at defaults, and a second override colour.
  static void Fill(TYxSkinSvgImageList& L) {
    L.SetName(u"Icons");
    L.SetWidth(24);
    L.SetHeight(20);
    TYxSvgBrush a;
    // Long, multi-line text with quotes of both kinds and non-ASCII letters.
    String src = u"<svg viewBox=\"0 0 24 24\">\r\n  <!-- caf\u00e9 \u4e2d\u6587 -->\n";
    for (int i = 0; i < 40; ++i) src += u"  <path d='M" + IntToStr(i) + u" 0 L24 24' stroke=\"black\"/>\n";
    src += u"</svg>";
    a.SetSource(src);
    a.SetOverrideColor(0xFFFF8000);
    a.SetGrayScale(true);
    a.SetWidth(32);
    a.SetHeight(30);
    L.AddSvg(u"YxSkinArrow", &a, u"an arrow, 'quoted'");
    L.AddSvg(u"Empty", nullptr, String());
    TYxSvgBrush b;
    b.SetSource(kGreenSquare);
    b.SetOverrideColor(0x7F000001);
    L.AddSvg(u"Green", &b, String());
  }
  // Compares sizes, AutoRefresh, and each item's identifier, description and all five brush
  // values. Platform pictures are not compared, since they are never stored.
  static void ExpectSame(TYxSkinSvgImageList& A, TYxSkinSvgImageList& B) {
    EXPECT_EQ(B.Width(), A.Width());
    EXPECT_EQ(B.Height(), A.Height());
    EXPECT_EQ(B.GetAutoRefresh(), A.GetAutoRefresh());
    ASSERT_EQ(B.GetImages()->Count(), A.GetImages()->Count());
    for (int i = 0; i < A.GetImages()->Count(); ++i) {
      SCOPED_TRACE(i);
      auto* x = A.GetImages()->GetItem(i);
      auto* y = B.GetImages()->GetItem(i);
      EXPECT_EQ(y->GetResID(), x->GetResID());
      EXPECT_EQ(y->GetDescription(), x->GetDescription());
      EXPECT_EQ(y->GetSVGData()->GetSource(), x->GetSVGData()->GetSource());
      EXPECT_EQ(y->GetSVGData()->GetOverrideColor(), x->GetSVGData()->GetOverrideColor());
      EXPECT_EQ(y->GetSVGData()->GetGrayScale(), x->GetSVGData()->GetGrayScale());
      EXPECT_EQ(y->GetSVGData()->GetWidth(), x->GetSVGData()->GetWidth());
      EXPECT_EQ(y->GetSVGData()->GetHeight(), x->GetSVGData()->GetHeight());
    }
  }
};

TEST_F(SvgImageListStreaming, TextRoundTrip) {
  TYxSkinSvgImageList a(nullptr);
  Fill(a);
  a.SetAutoRefresh(true);
  // With AutoRefresh on, Fill's items are already rendered, yet the text must not contain a
  // bitmap.
  ASSERT_GT(a.Count(), 0);  // platform pictures exist, but are not stored
  std::string text = WriteComponentToText(&a);
  EXPECT_NE(text.find("object Icons: TYxSkinSvgImageList"), std::string::npos) << text;
  EXPECT_NE(text.find("Images = <"), std::string::npos);
  EXPECT_NE(text.find("ResID = 'YxSkinArrow'"), std::string::npos);
  EXPECT_NE(text.find("SVGData.GrayScale = True"), std::string::npos);
  EXPECT_NE(text.find("SVGData.Width = 32"), std::string::npos);
  EXPECT_NE(text.find("AutoRefresh = True"), std::string::npos);
  EXPECT_EQ(text.find("Bitmap ="), std::string::npos);
  // Defaults are not written: the empty item has its identifier only.
  EXPECT_EQ(text.find("Description = ''"), std::string::npos);
  TYxSkinSvgImageList b(nullptr);
  ReadComponentFromText(text, &b);
  ExpectSame(a, b);
  // Writing the read copy gives identical text, so reading neither loses nor adds anything.
  EXPECT_EQ(WriteComponentToText(&b), text);
  // Read with AutoRefresh on: the pictures are made once loading ends.
  EXPECT_EQ(b.Count(), 2);
  EXPECT_FALSE(b.NeedsRefresh());
}

TEST_F(SvgImageListStreaming, BinaryRoundTrip) {
  TYxSkinSvgImageList a(nullptr);
  Fill(a);
  TMemoryStream bin;
  // The position is reset to the start before reading, since writing leaves it at the end.
  WriteComponent(bin, &a);
  bin.SetPosition(0);
  TYxSkinSvgImageList b(nullptr);
  ReadComponent(bin, &b);
  ExpectSame(a, b);
  EXPECT_EQ(b.Count(), 0);  // AutoRefresh off: nothing rendered while reading
  // Binary and text forms convert into each other losslessly.
  bin.SetPosition(0);
  TMemoryStream text, back;
  // The binary stream is turned into text and back again; reading the result must match the
  // original list.
  ObjectBinaryToText(bin, text);
  text.SetPosition(0);
  ObjectTextToBinary(text, back);
  back.SetPosition(0);
  TYxSkinSvgImageList c(nullptr);
  ReadComponent(back, &c);
  ExpectSame(a, c);
}

}  // namespace
}  // namespace yx
