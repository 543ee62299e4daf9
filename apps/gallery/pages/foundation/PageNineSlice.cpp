// Skin pictures as controls use them: state frames cut from their strips and
// stretched nine-slice to several sizes.
#include "apps/gallery/Gallery.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx::gallery {
namespace {

struct TStrip {
  const char16_t* Id;
  int Count;
  bool Vertical;
  TRect Caps;  // stretchable centre in frame coordinates
};

// Draws every frame of a strip stretched to W x H in a row at (X, Y).
void DrawStates(TBitmap32& B, const TStrip& S, int X, int Y, int W, int H) {
  TPngPictures p;
  p.SetImage(S.Id);
  p.SetCount(S.Count);
  p.SetMultiLineMode(S.Vertical);
  DrawLabel(B, X, Y, String(S.Id).substr(6), kMutedInk, 11);
  for (int i = 0; i < S.Count; ++i) {
    TYxSkinImage frame;
    if (!p.GetImageByIndex(i, &frame)) continue;
    frame.SetDrawMode(dmBlend);
    TBitmap32 out;
    out.SetSize(W, H);
    out.Clear(0);
    out.SetDrawMode(dmBlend);
    DrawBitmapCapInsets(&frame, &out, S.Caps, false);
    out.DrawTo(B, X + i * (W + 12), Y + 16);
  }
}

YX_GALLERY_PAGE(gNineSlice, "nine-slice", u"Stretched states", 100, [](TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) {
    DrawLabel(B, 24, 20, u"Every state frame, cut from its strip and stretched nine-slice", kInk, 15, true);
    int y = 56;
    DrawStates(B, {u"YxSkinButton", 5, false, TRect(5, 5, 63, 22)}, 24, y, 120, 32);
    y += 64;
    DrawStates(B, {u"YxSkinButton", 5, false, TRect(5, 5, 63, 22)}, 24, y, 160, 44);
    y += 76;
    DrawStates(B, {u"YxSkinFlatBtn", 3, false, TRect(4, 4, 18, 18)}, 24, y, 64, 30);
    y += 62;
    DrawStates(B, {u"YxSkinToolbtn", 3, false, TRect(4, 4, 25, 25)}, 24, y, 90, 36);
    y += 68;
    DrawStates(B, {u"YxSkinBorderNormal", 1, false, TRect(6, 6, 29, 29)}, 24, y, 200, 60);
    DrawStates(B, {u"YxSkinBorderHot", 1, false, TRect(6, 6, 29, 29)}, 250, y, 200, 60);
    y += 92;
    DrawStates(B, {u"YxSkinMenu_bk", 1, false, TRect(8, 8, 174, 51)}, 24, y, 220, 120);
    DrawStates(B, {u"YxSkinMenu_hilight", 1, false, TRect(4, 4, 18, 18)}, 270, y, 200, 26);
    DrawStates(B, {u"YxSkinBar_base", 1, false, TRect(5, 3, 97, 10)}, 500, y, 300, 13);
    DrawStates(B, {u"YxSkinBar_cur", 1, false, TRect(5, 3, 97, 10)}, 500, y + 40, 180, 13);
  });
})

}  // namespace
}  // namespace yx::gallery
