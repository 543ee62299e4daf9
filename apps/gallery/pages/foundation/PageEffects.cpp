// Drawing effects: glow behind text, gradients, rounded shapes, tinting.
#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx::gallery {
namespace {

// The page has no controls: everything is painted in the callback on each draw.
YX_GALLERY_PAGE(gEffects, "effects", u"Drawing effects", 200, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) {
    TBitmap32Canvas canvas(&B);
    DrawLabel(B, 24, 20, u"Glow behind text", kInk, 15, true);
    canvas.Font()->SetName(u"DejaVu Sans");
    canvas.Font()->SetSize(20);
    // A clear brush keeps DrawText from filling a background box over the grey sample.
    canvas.Brush()->SetStyle(bsClear);
    const struct {
      TColor Glow;
      int Radius;
      TColor Ink;
      const char16_t* Text;
    } glows[] = {{clWhite, 2, TColor(0x33261E), u"White glow"},
                 {TColor(0xFFC446), 3, clWhite, u"Accent glow"},
                 {clBlack, 2, clWhite, u"Dark glow"}};
    int x = 24;
    for (const auto& g : glows) {
      B.FillRectS(x, 50, x + 260, 110, 0xFF7F8C96);
      TRect r(x, 50, x + 260, 110);
      // The glow is drawn first, then the plain text in the ink colour over it, with the same
      // rectangle and flags so the two line up.
      DrawEffectText(&canvas, r, g.Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, g.Glow, g.Radius);
      canvas.Font()->SetColor(g.Ink);
      canvas.DrawText(g.Text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      x += 280;
    }

    DrawLabel(B, 24, 136, u"Gradients", kInk, 15, true);
    // The first two bars and the third differ in the final boolean, which sets the gradient's
    // direction.
    FillGradient(&canvas, TColor(0xFFC446), TColor(0x8A4A16), TRect(24, 166, 424, 206), true);
    FillGradient(&canvas, clWhite, TColor(0xF2ECE1), TRect(444, 166, 844, 206), true);
    FillGradient(&canvas, TColor(0x3A2E25), TColor(0xFFC446), TRect(24, 216, 424, 276), false);

    DrawLabel(B, 24, 300, u"Rounded shapes", kInk, 15, true);
    int rx = 24;
    for (int radius : {2, 6, 12, 24}) {
      DrawRoundRectangle(&canvas, TRect(rx, 330, rx + 150, 390), TColor(0xFFC446), radius);
      rx += 170;
    }

    DrawLabel(B, 24, 414, u"Tinting and hue shifts of one picture", kInk, 15, true);
    TBitmap32 src;
    src.SetSize(96, 64);
    // Red rises from 0 to 255 across the 96 columns, because xx * 255 / 95 makes the last column
    // exactly 255. Green rises likewise down the 64 rows, and blue stays at 0x80.
    for (int y = 0; y < 64; ++y)
      for (int xx = 0; xx < 96; ++xx)
        src.ScanLine(y)[xx] = 0xFF000000u | uint32_t(xx * 255 / 95) << 16 | uint32_t(y * 255 / 63) << 8 | 0x80;
    int tx = 24;
    for (int hue : {0, 60, 120, 180, 240}) {
      TBitmap32 t;
      // Each shift works on a copy, so every sample starts from the same source. The five samples
      // go at x 24 to 472, and the masked one follows at 584.
      t.Assign(src);
      ApplyHSL(&t, hue, 0, 0);
      t.DrawTo(B, tx, 444);
      tx += 112;
    }
    TBitmap32 masked;
    masked.Assign(src);
    ApplyColorMask32(&masked, TColor32(0xFF46C4FF));
    masked.DrawTo(B, tx, 444);
  });
})

}  // namespace
}  // namespace yx::gallery
