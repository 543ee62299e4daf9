// The SVG engine: icons drawn at several sizes and colours.
#include "apps/gallery/Gallery.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx::gallery {
namespace {

// Each entry holds only an icon's geometry; Icon supplies the root element and the stroke styling.
const char16_t* kIcons[] = {
    u"<circle cx='12' cy='12' r='10'/><polyline points='12 6 12 12 16 14'/>",
    u"<path d='M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z'/>",
    u"<path d='M20.84 4.61a5.5 5.5 0 0 0-7.78 0L12 5.67l-1.06-1.06a5.5 5.5 0 0 0-7.78 7.78l1.06 1.06L12 "
    u"21.23l7.78-7.78 1.06-1.06a5.5 5.5 0 0 0 0-7.78z'/>",
    u"<rect x='3' y='11' width='18' height='11' rx='2' ry='2'/><path d='M7 11V7a5 5 0 0110 0v4'/>",
    u"<circle cx='11' cy='11' r='8'/><line x1='21' y1='21' x2='16.65' y2='16.65'/>",
    u"<path d='M3 9l9-7 9 7v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z'/><polyline points='9 22 9 12 15 12 15 22'/>",
    u"<path d='M21 15a2 2 0 01-2 2H7l-4 4V5a2 2 0 012-2h14a2 2 0 012 2z'/>",
    u"<polyline points='20 6 9 17 4 12'/>",
};

String Icon(const char16_t* Body) {
  // The root sets a 24 by 24 view box and stroke-only styling shared by every body.
  return String(u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='#1E2A33' "
                u"stroke-width='2' stroke-linecap='round' stroke-linejoin='round'>") +
         Body + u"</svg>";
}

YX_GALLERY_PAGE(gSvg, "svg", u"SVG pictures", 300, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) {
    DrawLabel(B, 24, 20, u"Vector icons at 16, 24, 32 and 48 pixels, in ink and accent colours", kInk, 15, true);
    int y = 60;
    // Each size gets its own block: every icon twice, once with the final flag false and once with
    // it true.
    for (int size : {16, 24, 32, 48}) {
      int x = 24;
      for (int tint = 0; tint < 2; ++tint)
        for (const char16_t* body : kIcons) {
          // Wraps when the next icon would come within 16 pixels of the right edge, moving down by
          // size plus 14.
          if (x + size > B.Width() - 16) {
            x = 24;
            y += size + 14;
          }
          TBitmap32 icon;
          RenderSvgToBitmap32(Icon(body), &icon, size, size, 0xFF46C4FF, tint == 1, 1.0f);
          // Blend mode lets the page show through the icon's transparent pixels.
          icon.SetDrawMode(dmBlend);
          icon.DrawTo(B, x, y);
          x += size + 14;
        }
      // After a size's icons, the next size starts size plus 24 below the last row.
      y += size + 24;
    }
  });
})

}  // namespace
}  // namespace yx::gallery
