// Every picture of the skin the resource manager serves, enlarged on a
// checkerboard so that edges and alpha can be judged.
#include <algorithm>

#include "apps/gallery/Gallery.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx::gallery {
namespace {

// Pictures First..Last (indexes in the main list), flowed left to right.
void DrawPictures(TBitmap32& B, int First, int Last) {
  TYxSkinImageList* list = TYxSkinResManagerObj()->GetImageList();
  if (!list) return;
  int x = 24, y = 24, rowH = 0;
  Last = std::min(Last, list->GetBitmaps()->Count() - 1);
  for (int i = First; i <= Last; ++i) {
    TYxSkinBitmapItem* item = list->GetBitmaps()->GetItem(i);
    TBitmap32* pic = item->GetBitmap();
    int zoom = pic->Width() <= 60 && pic->Height() <= 60 ? 2 : 1;
    int w = std::max(pic->Width() * zoom, 158), h = pic->Height() * zoom + 20;
    if (x + w > B.Width() - 16) {
      x = 24;
      y += rowH + 14;
      rowH = 0;
    }
    DrawLabel(B, x, y, item->GetResID().substr(6), kMutedInk, 11);  // without "YxSkin"
    DrawZoomed(B, *pic, x, y + 16, zoom);
    x += w + 16;
    rowH = std::max(rowH, h);
  }
}

YX_GALLERY_PAGE(gPictures1, "skin-pictures", u"Skin pictures", 900, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) { DrawPictures(B, 0, 22); });
})
YX_GALLERY_PAGE(gPictures2, "skin-pictures-2", u"Skin pictures (2)", 901, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) { DrawPictures(B, 23, 50); });
})
YX_GALLERY_PAGE(gPictures3, "skin-pictures-3", u"Skin pictures (3)", 902, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) { DrawPictures(B, 51, 1000); });
})

}  // namespace
}  // namespace yx::gallery
