// Device contexts: fills, raster operations, blits, stretching and alpha
// blending, checked pixel by pixel against their formulas.
#include <gtest/gtest.h>

#include "platform/win/Gdi.h"
#include "tests/win/GdiTestUtil.h"

using namespace yx;
using namespace yx::test;

namespace {

// A deterministic, varied picture (alpha varies too).
TColor32 PatternPixel(int x, int y) {
  // Mixes x, y and x*y, multiplies by an odd constant and folds the high bits down, so
  // neighbouring pixels differ in every channel, alpha included.
  uint32_t v = uint32_t(x * 73 + y * 151 + x * y * 7) * 2654435761u;
  return v ^ (v >> 13);
}
// Salt offsets the picture by (Salt, 3 * Salt), so source and destination differ while each can
// still be recomputed from PatternPixel.
void FillPattern(TBitmap32& B, int Salt = 0) {
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.SetPixel(x, y, PatternPixel(x + Salt, y + 3 * Salt));
}

// Raster results keep only RGB from the operation; the expected values force alpha to 0xFF.
constexpr uint32_t RGBMASK = 0x00FFFFFF;

TEST(GdiBlit, PatBltOperations) {
  const COLORREF brush = 0x3366CC;  // R=CC G=66 B=33
  // COLORREF is 0x00BBGGRR and surface pixels are 0xAARRGGBB, so 0x3366CC becomes the opaque
  // 0xFFCC6633.
  const TColor32 P = 0xFFCC6633;
  // F gives the expected pixel from pattern and destination; PATCOPY's result is the pattern with
  // its own opaque alpha, unmasked.
  struct Case { DWORD Rop; TColor32 (*F)(TColor32 P, TColor32 D); } cases[] = {
      {PATCOPY, [](TColor32 p, TColor32) { return p; }},
      {PATINVERT, [](TColor32 p, TColor32 d) { return ((p ^ d) & RGBMASK) | 0xFF000000; }},
      {DSTINVERT, [](TColor32, TColor32 d) { return (~d & RGBMASK) | 0xFF000000; }},
      {BLACKNESS, [](TColor32, TColor32) { return TColor32(0xFF000000); }},
      {WHITENESS, [](TColor32, TColor32) { return TColor32(0xFFFFFFFF); }},
      {PATPAINT, [](TColor32, TColor32) { return TColor32(0); }},  // uses a source: refused
  };
  for (const Case& c : cases) {
    TSurfaceDC s(9, 7);
    FillPattern(s.Surface);
    HBRUSH b = CreateSolidBrush(brush);
    SelectObject(s.DC, b);
    // A negative width counts to the left.
    BOOL ok = PatBlt(s.DC, 7, 1, -5, 4, c.Rop);
    if (c.Rop == PATPAINT) {
      // PATPAINT reads a source, which PatBlt has none of, so the call fails and leaves every
      // pixel as it was.
      EXPECT_FALSE(ok);
      EXPECT_TRUE(PixelsAre(s.Surface, PatternPixel));
    } else {
      EXPECT_TRUE(ok);
      TRect area(2, 1, 7, 5);
      EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
        // The formula inside the area, the untouched pattern outside, so a spill by one pixel also
        // fails.
        return In(x, y, area) ? c.F(P, PatternPixel(x, y)) : PatternPixel(x, y);
      })) << std::hex << c.Rop;
    }
    // The DC goes before the brush it still selects, and the field is cleared so it no longer
    // names a deleted DC.
    DeleteDC(s.DC);
    s.DC = nullptr;
    DeleteObject(b);
  }
}

TEST(GdiBlit, PatBltWithHollowBrushPaintsNothing) {
  TSurfaceDC s(4, 4);
  // A hollow brush has no pattern: PATINVERT succeeds but changes nothing.
  SelectObject(s.DC, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(s.DC, 0, 0, 4, 4, PATINVERT));
  EXPECT_TRUE(PixelsAre(s.Surface, [](int, int) { return kBack; }));
  EXPECT_TRUE(PatBlt(s.DC, 0, 0, 4, 4, DSTINVERT));  // needs no pattern
  // DSTINVERT reads only the destination, so all 16 pixels invert whatever the brush.
  EXPECT_EQ(CountColor(s.Surface, (~kBack & RGBMASK) | 0xFF000000), 16);
}

TEST(GdiBlit, BitBltRasterOperations) {
  const TColor32 P = 0xFF0F5AA5;  // brush COLORREF 0xA55A0F
  struct Case { DWORD Rop; TColor32 (*F)(TColor32 P, TColor32 S, TColor32 D); } cases[] = {
      {SRCCOPY, [](TColor32, TColor32 s, TColor32) { return s; }},  // all four channels
      {SRCPAINT, [](TColor32, TColor32 s, TColor32 d) { return (s | d) | 0xFF000000; }},
      {SRCAND, [](TColor32, TColor32 s, TColor32 d) { return ((s & d) & RGBMASK) | 0xFF000000; }},
      {SRCINVERT, [](TColor32, TColor32 s, TColor32 d) { return ((s ^ d) & RGBMASK) | 0xFF000000; }},
      {SRCERASE, [](TColor32, TColor32 s, TColor32 d) { return ((s & ~d) & RGBMASK) | 0xFF000000; }},
      {NOTSRCCOPY, [](TColor32, TColor32 s, TColor32) { return (~s & RGBMASK) | 0xFF000000; }},
      {NOTSRCERASE, [](TColor32, TColor32 s, TColor32 d) { return (~(s | d) & RGBMASK) | 0xFF000000; }},
      {MERGECOPY, [](TColor32 p, TColor32 s, TColor32) { return ((p & s) & RGBMASK) | 0xFF000000; }},
      {MERGEPAINT, [](TColor32, TColor32 s, TColor32 d) { return ((~s | d) & RGBMASK) | 0xFF000000; }},
      {PATCOPY, [](TColor32 p, TColor32, TColor32) { return p; }},
      {0x00B8074A, [](TColor32 p, TColor32 s, TColor32 d) {  // PSDPxax: (p & ~s) | (d & s)... by truth table
         // Ternary code 0xB8 as computed here: where a source bit is 1 the destination bit is
         // kept, where it is 0 the pattern bit is taken.
         return (((s & d) | (~s & p)) & RGBMASK) | 0xFF000000; }},
  };
  for (const Case& c : cases) {
    TBitmap32 srcBmp(8, 8);
    // Salt 5 makes the source picture differ from the destination's, so a copy from the wrong
    // place shows up.
    FillPattern(srcBmp, 5);
    HDC src = CreateSurfaceDC(&srcBmp);
    TSurfaceDC d(10, 9);
    FillPattern(d.Surface);
    HBRUSH b = CreateSolidBrush(0xA55A0F);
    SelectObject(d.DC, b);
    // Destination (1,2) 6x5 from source (2,1).
    EXPECT_TRUE(BitBlt(d.DC, 1, 2, 6, 5, src, 2, 1, c.Rop));
    TRect area(1, 2, 7, 7);
    EXPECT_TRUE(PixelsAre(d.Surface, [&](int x, int y) {
      if (!In(x, y, area)) return PatternPixel(x, y);
      // Destination (1,2) takes source (2,1), so each pixel reads source (x + 1, y - 1): the
      // corner (6,6) reads source (7,5).
      return c.F(P, srcBmp.Pixel(x + 1, y - 1), PatternPixel(x, y));
    })) << std::hex << c.Rop;
    DeleteDC(src);
    DeleteDC(d.DC);
    d.DC = nullptr;
    DeleteObject(b);
  }
}

TEST(GdiBlit, BitBltClipsToSourceSurfaceAndDestinationClip) {
  TBitmap32 srcBmp(4, 4);
  FillPattern(srcBmp, 2);
  HDC src = CreateSurfaceDC(&srcBmp);
  src->SetDeviceOrigin({1, 0});
  // The device origin and the viewport origin add: (1,0) + (0,1) = (1,1).
  SetViewportOrgEx(src, 0, 1, nullptr);  // source logical (x, y) -> surface (x + 1, y + 1)
  TSurfaceDC d(10, 10);
  // The clip keeps destination columns 0 to 5 only.
  IntersectClipRect(d.DC, 0, 0, 6, 10);
  // Source logical (-3, -3) .. (5, 5) -> surface (-2, -2) .. (6, 6): only 0..3 exists.
  EXPECT_TRUE(BitBlt(d.DC, 2, 2, 8, 8, src, -3, -3, SRCCOPY));
  EXPECT_TRUE(PixelsAre(d.Surface, [&](int x, int y) {
    int sx = x - 4, sy = y - 4;  // destination (2,2) <-> source surface (-2,-2)
    // A pixel changes only where the destination is inside the clip and the source pixel exists;
    // elsewhere the background stays.
    if (x < 6 && sx >= 0 && sx < 4 && sy >= 0 && sy < 4) return srcBmp.Pixel(sx, sy);
    return kBack;
  }));
  // Unlike PatBlt, BitBlt refuses a negative width.
  EXPECT_FALSE(BitBlt(d.DC, 0, 0, -2, 2, src, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(d.DC, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  // WHITENESS needs no source, so a null source DC is accepted and pixel (1,1) turns white.
  EXPECT_TRUE(BitBlt(d.DC, 0, 0, 2, 2, nullptr, 0, 0, WHITENESS));  // no source needed
  EXPECT_EQ(d.Surface.Pixel(1, 1), clWhite32);
  DeleteDC(src);
}

TEST(GdiBlit, BitBltWithinOneSurfaceScrolls) {
  // Shifts in every direction: overlapping copies on one surface must give the same picture as
  // copying from an untouched one, whichever way they overlap.
  struct Case { int DX, DY; } cases[] = {{2, 1}, {-2, -1}, {0, 3}, {-3, 0}};
  for (const Case& c : cases) {
    TSurfaceDC s(12, 10);
    FillPattern(s.Surface);
    // The 6x5 block at (3,3) moves by (DX, DY); for (2,1) it lands on (5,4)-(11,9).
    EXPECT_TRUE(BitBlt(s.DC, 3 + c.DX, 3 + c.DY, 6, 5, s.DC, 3, 3, SRCCOPY));
    TRect dst(3 + c.DX, 3 + c.DY, 9 + c.DX, 8 + c.DY);
    EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
      // Inside the destination each pixel shows the original pixel DX, DY before it; outside
      // nothing changes.
      return In(x, y, dst) ? PatternPixel(x - c.DX, y - c.DY) : PatternPixel(x, y);
    })) << c.DX << "," << c.DY;
  }
}

TEST(GdiBlit, StretchBltNearest) {
  TBitmap32 srcBmp(4, 3);
  FillPattern(srcBmp, 1);
  HDC src = CreateSurfaceDC(&srcBmp);
  struct Case { int W, H, SW, SH; } cases[] = {
      {8, 6, 4, 3},    // 2x
      {12, 3, 4, 3},   // 3x across
      {2, 3, 4, 3},    // halve across
      {-8, 6, 4, 3},   // mirrored across
      {8, -6, 4, 3},   // mirrored down
      {8, 6, -4, -3},  // source given backwards: mirrored both ways
      {5, 7, 4, 3},    // uneven
  };
  for (const Case& c : cases) {
    TSurfaceDC d(16, 12);
    // The mode starts as BLACKONWHITE, and SetStretchBltMode returns that previous mode.
    EXPECT_EQ(GetStretchBltMode(d.DC), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(d.DC, COLORONCOLOR), BLACKONWHITE);
    // A negative extent counts back from its start: x 10 with width -8 covers 2 to 9, and source x
    // 4 with width -4 covers 0 to 3.
    int x = c.W < 0 ? 10 : 1, y = c.H < 0 ? 8 : 1, sx = c.SW < 0 ? 4 : 0, sy = c.SH < 0 ? 3 : 0;
    EXPECT_TRUE(StretchBlt(d.DC, x, y, c.W, c.H, src, sx, sy, c.SW, c.SH, SRCCOPY));
    int aw = std::abs(c.W), ah = std::abs(c.H);
    TRect area(std::min(x, x + c.W), std::min(y, y + c.H), std::max(x, x + c.W), std::max(y, y + c.H));
    // An axis is mirrored when exactly one of the destination and source extents is negative; with
    // both negative the flips cancel.
    bool fx = (c.W < 0) != (c.SW < 0), fy = (c.H < 0) != (c.SH < 0);
    EXPECT_TRUE(PixelsAre(d.Surface, [&](int px, int py) {
      if (!In(px, py, area)) return kBack;
      int i = px - area.Left, j = py - area.Top;
      // Pixel centres map to the source pixel they fall in.
      int si = int((i + 0.5) * 4 / aw), sj = int((j + 0.5) * 3 / ah);
      // Mirroring reads from the far end: 3 - si across, 2 - sj down.
      if (fx) si = 3 - si;
      if (fy) sj = 2 - sj;
      return srcBmp.Pixel(si, sj);
    })) << c.W << "x" << c.H << " from " << c.SW << "x" << c.SH;
  }
  DeleteDC(src);
}

TEST(GdiBlit, StretchBltHalftoneInterpolates) {
  // Two pixels stretched to eight: the ends keep the colours, the inside
  // runs linearly between them.
  TBitmap32 srcBmp(2, 1);
  srcBmp.SetPixel(0, 0, 0xFF000000);
  srcBmp.SetPixel(1, 0, 0xFFFF80FF);
  HDC src = CreateSurfaceDC(&srcBmp);
  TSurfaceDC d(8, 1);
  SetStretchBltMode(d.DC, HALFTONE);
  EXPECT_TRUE(StretchBlt(d.DC, 0, 0, 8, 1, src, 0, 0, 2, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x) {
    // The destination centre in source coordinates less half a pixel: x 0 gives -0.375, clamped to
    // 0; x 3 gives 0.375; x 7 gives 1.375, clamped to 1.
    double c = std::clamp((x + 0.5) * 2 / 8 - 0.5, 0.0, 1.0);  // source position
    TColor32 p = d.Surface.Pixel(x, 0);
    // At c 0.375 red is about 95.6; the 0.51 tolerance accepts rounding to 95 or 96.
    EXPECT_NEAR(RedComponent(p), 255 * c, 0.51) << x;
    EXPECT_NEAR(GreenComponent(p), 128 * c, 0.51) << x;
    EXPECT_EQ(AlphaComponent(p), 255);
  }
  EXPECT_EQ(d.Surface.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(d.Surface.Pixel(7, 0), 0xFFFF80FFu);
  // Nearest mode on the same input gives only the two colours.
  SetStretchBltMode(d.DC, COLORONCOLOR);
  StretchBlt(d.DC, 0, 0, 8, 1, src, 0, 0, 2, 1, SRCCOPY);
  // Nearest mode: destination 0 to 3 come from source 0 and 4 to 7 from source 1.
  EXPECT_EQ(CountColor(d.Surface, 0xFF000000), 4);
  EXPECT_EQ(CountColor(d.Surface, 0xFFFF80FF), 4);
  DeleteDC(src);
}

uint32_t Rnd255(uint32_t v) { return (v + 127) / 255; }  // x / 255 rounded half up (no exact halves)

TEST(GdiBlit, AlphaBlendFormulas) {
  TBitmap32 srcBmp(6, 5);
  FillPattern(srcBmp, 9);
  HDC src = CreateSurfaceDC(&srcBmp);
  // Constant alpha 255, 128 and 0 without per-pixel alpha, then 255 and 77 with it.
  struct Case { BYTE Sca, Format; } cases[] = {{255, 0}, {128, 0}, {0, 0}, {255, AC_SRC_ALPHA}, {77, AC_SRC_ALPHA}};
  for (const Case& c : cases) {
    TSurfaceDC d(6, 5);
    FillPattern(d.Surface, 2);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, c.Sca, c.Format};
    EXPECT_TRUE(AlphaBlend(d.DC, 0, 0, 6, 5, src, 0, 0, 6, 5, bf));
    EXPECT_TRUE(PixelsAre(d.Surface, [&](int x, int y) {
      // The destination was filled with salt 2, hence x + 2, y + 6.
      TColor32 s = srcBmp.Pixel(x, y), dd = PatternPixel(x + 2, y + 6), r = 0;
      // Every byte, alpha in bits 24 to 31 included, goes through the same formula.
      for (int sh = 0; sh < 32; sh += 8) {
        uint32_t sc = (s >> sh) & 0xFF, dc = (dd >> sh) & 0xFF, v;
        if (c.Format) {
          // sa is the pixel's alpha scaled by the constant alpha.
          uint32_t sa = Rnd255((s >> 24) * c.Sca);
          // Premultiplied: the source channel is scaled by the constant alpha alone, the
          // destination by 255 - sa, and the sum is capped at 255.
          v = std::min<uint32_t>(255, Rnd255(sc * c.Sca) + Rnd255(dc * (255 - sa)));
        } else {
          // A plain mix; constant alpha 0 gives (dc * 255 + 127) / 255 = dc, leaving the
          // destination as it was.
          v = Rnd255(sc * c.Sca + dc * (255 - c.Sca));
        }
        r |= v << sh;
      }
      return r;
    })) << int(c.Sca) << " " << int(c.Format);
  }
  TSurfaceDC d(6, 5);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_FALSE(AlphaBlend(d.DC, 0, 0, -6, 5, src, 0, 0, 6, 5, bf));
  // Source x 1 with width 6 covers columns 1 to 6, one past the 6-wide bitmap.
  EXPECT_FALSE(AlphaBlend(d.DC, 0, 0, 6, 5, src, 1, 0, 6, 5, bf));   // source leaves its surface
  EXPECT_FALSE(AlphaBlend(d.DC, 0, 0, 6, 5, src, -1, 0, 6, 5, bf));
  EXPECT_FALSE(AlphaBlend(d.DC, 0, 0, 6, 5, nullptr, 0, 0, 6, 5, bf));
  // Only AC_SRC_OVER, 0, is accepted as the blend operation.
  bf.BlendOp = 1;
  EXPECT_FALSE(AlphaBlend(d.DC, 0, 0, 6, 5, src, 0, 0, 6, 5, bf));
  // Every refused call left the background untouched.
  EXPECT_TRUE(PixelsAre(d.Surface, [](int, int) { return kBack; }));
  DeleteDC(src);
}

TEST(GdiBlit, AlphaBlendPremultipliedOpaqueAndClearSource) {
  // Premultiplied source: alpha 0 with black leaves the destination; alpha
  // 255 replaces it; a half-transparent premultiplied red adds onto it.
  TBitmap32 srcBmp(3, 1);
  srcBmp.SetPixel(0, 0, 0x00000000);
  srcBmp.SetPixel(1, 0, 0xFF00FF00);
  srcBmp.SetPixel(2, 0, 0x80800000);
  HDC src = CreateSurfaceDC(&srcBmp);
  TSurfaceDC d(6, 1, 0xFF0000FF);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Each source pixel fills two destination pixels: source 0 gives 0 and 1, source 1 gives 2 and
  // 3, source 2 gives 4 and 5.
  EXPECT_TRUE(AlphaBlend(d.DC, 0, 0, 6, 1, src, 0, 0, 3, 1, bf));  // stretched 2x (nearest)
  EXPECT_EQ(d.Surface.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(d.Surface.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(d.Surface.Pixel(2, 0), 0xFF00FF00u);
  EXPECT_EQ(d.Surface.Pixel(3, 0), 0xFF00FF00u);
  // Alpha follows the same rule: 0x80 + Rnd255(255 * 127) = 128 + 127 = 255, so the result stays
  // opaque.
  EXPECT_EQ(d.Surface.Pixel(4, 0), 0xFF80007Fu);  // 0x80 + 0; blue 255 * 127/255
  DeleteDC(src);
}

TEST(GdiBlit, FillFrameInvertAndSystemColourBrushes) {
  TSurfaceDC s(10, 8);
  TRect r(1, 1, 7, 6);
  // (HBRUSH)(COLOR_xxx + 1) is the system colour.
  EXPECT_EQ(FillRect(s.DC, &r, reinterpret_cast<HBRUSH>(uintptr_t(5 + 1))), 1);
  TColor32 win = Color32(GetSysColor(5));
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) { return In(x, y, r) ? win : kBack; }));
  // 400 is refused: FillRect returns 0 and paints nothing.
  EXPECT_EQ(FillRect(s.DC, &r, reinterpret_cast<HBRUSH>(uintptr_t(400))), 0);
  HBRUSH red = CreateSolidBrush(0x0000FF);
  TRect f(2, 2, 6, 5);
  // A one-pixel frame round f: red COLORREF 0x0000FF is surface 0xFFFF0000, and the inner
  // (3,3)-(5,4) keeps the earlier fill.
  EXPECT_EQ(FrameRect(s.DC, &f, red), 1);
  TRect inner(3, 3, 5, 4);
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    if (In(x, y, f) && !In(x, y, inner)) return TColor32(0xFFFF0000);
    return In(x, y, r) ? win : kBack;
  }));
  TRect inv(0, 0, 10, 1);
  // InvertRect flips RGB and leaves the pixels opaque, as the check on the background row shows.
  EXPECT_TRUE(InvertRect(s.DC, &inv));
  EXPECT_EQ(s.Surface.Pixel(4, 0), (~kBack & RGBMASK) | 0xFF000000);
  DeleteObject(red);
}

TEST(GdiBlit, DrawFocusRectIsADottedXorFrame) {
  TSurfaceDC s(12, 10);
  FillPattern(s.Surface);
  // Device origin (1,0) plus viewport (1,2) moves logical (0,0) to surface (2,2).
  s.DC->SetDeviceOrigin({1, 0});
  SetViewportOrgEx(s.DC, 1, 2, nullptr);
  TRect r(0, 0, 8, 6);  // surface (2, 2) .. (10, 8)
  EXPECT_TRUE(DrawFocusRect(s.DC, &r));
  TRect box(2, 2, 10, 8), inner(3, 3, 9, 7);
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    TColor32 p = PatternPixel(x, y);
    bool frame = In(x, y, box) && !In(x, y, inner);
    // Dots on even device x + y (device = surface - device origin).
    if (frame && ((x - 1 + y) % 2 == 0)) return (p ^ RGBMASK) | 0xFF000000;
    return p;
  }));
  // XOR twice restores RGB but the forced alpha stays 0xFF, so only dots whose pattern alpha was
  // below 0xFF differ from the start.
  EXPECT_TRUE(DrawFocusRect(s.DC, &r));  // again: the frame pixels only lose their alpha
  EXPECT_TRUE(PixelsAre(s.Surface, [&](int x, int y) {
    TColor32 p = PatternPixel(x, y);
    bool dot = In(x, y, box) && !In(x, y, inner) && ((x - 1 + y) % 2 == 0);
    return dot ? p | 0xFF000000 : p;
  }));
}

TEST(GdiBlit, PixelsReadAndWriteWithinTheClip) {
  TSurfaceDC s(5, 5);
  IntersectClipRect(s.DC, 1, 1, 4, 4);
  // SetPixel returns the colour it wrote, here exactly the one requested.
  EXPECT_EQ(SetPixel(s.DC, 2, 2, 0x00FF00), 0x00FF00u);
  EXPECT_EQ(s.Surface.Pixel(2, 2), 0xFF00FF00u);
  EXPECT_EQ(GetPixel(s.DC, 2, 2), 0x00FF00u);
  EXPECT_EQ(GetPixel(s.DC, 1, 1), 0x302010u);  // kBack as $00BBGGRR
  // Outside the clip at (0,0) and (4,2), and off the surface entirely: both calls return
  // CLR_INVALID and nothing is written.
  for (TPoint p : {TPoint(0, 0), TPoint(4, 2), TPoint(-1, 2), TPoint(2, 100000)}) {
    EXPECT_EQ(SetPixel(s.DC, p.X, p.Y, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.DC, p.X, p.Y), CLR_INVALID);
  }
  EXPECT_EQ(s.Surface.Pixel(0, 0), kBack);
}

TEST(GdiBlit, HugeCoordinatesClampCleanly) {
  TSurfaceDC s(6, 6);
  // A viewport near the integer limits puts logical (0,0)-(10,10) far off the surface, and the
  // addition must not wrap back onto it.
  SetViewportOrgEx(s.DC, INT32_MAX - 2, INT32_MIN + 2, nullptr);
  TRect r(0, 0, 10, 10);  // far off the surface once moved
  EXPECT_EQ(FillRect(s.DC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(CountColor(s.Surface, kBack), 36);
  SetViewportOrgEx(s.DC, 0, 0, nullptr);
  // INT32_MIN + INT32_MAX is -1, so this rectangle ends above and left of the surface: the call
  // succeeds but paints nothing.
  EXPECT_TRUE(PatBlt(s.DC, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, WHITENESS));
  // Extents past the limit clamp to the surface: rows and columns 3 to 5, nine pixels.
  EXPECT_TRUE(PatBlt(s.DC, 3, 3, INT32_MAX, INT32_MAX, BLACKNESS));
  EXPECT_TRUE(PixelsAre(s.Surface, [](int x, int y) { return x >= 3 && y >= 3 ? clBlack32 : kBack; }));
  // The destination starts at INT32_MAX - 1, off the surface, so the black count stays 9.
  EXPECT_TRUE(BitBlt(s.DC, INT32_MAX - 1, 0, INT32_MAX, 5, s.DC, INT32_MIN, 0, SRCCOPY));
  EXPECT_EQ(CountColor(s.Surface, clBlack32), 9);
  // One source pixel stretched over everything.
  EXPECT_TRUE(StretchBlt(s.DC, 0, 0, INT32_MAX, INT32_MAX, s.DC, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(CountColor(s.Surface, kBack), 36);
}

}  // namespace
