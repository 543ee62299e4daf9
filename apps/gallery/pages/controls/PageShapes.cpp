// Shapes and lines: separator lines in both directions, solid, dotted and
// dashed, with one or two gradient bands; every figure with a translucent
// fill over a picture; the outline styles; figures drawn from path data;
// skin pictures in circles; and number badges painted onto controls.
#include <algorithm>
#include <memory>
#include <vector>

#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "yxskin/controls/uYxSkinCircleShape.h"
#include "yxskin/controls/uYxSkinLine.h"
#include "yxskin/controls/uYxSkinMarker.h"
#include "yxskin/controls/uYxSkinShape.h"

namespace yx::gallery {
namespace {

// Creates a control of type T whose owner is the parent's owner when there is one, and otherwise
// the parent itself, so the owner frees it. Bounds are set before the control is parented.
template <class T>
T* Place(TWinControl* Parent, int X, int Y, int W, int H) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  return c;
}

// One caption drawn on the page surface. Head selects a bold 15 px heading in kInk; otherwise the
// caption is 12 px in kMutedInk.
struct TTitle {
  int X, Y;
  const char16_t* Text;
  bool Head;
};

// Positions are page pixels. Each caption sits just above or beside the controls built in
// BuildShapes; for example, the line captions at y 38 to 134 run next to the lines at y 44 to 138.
const TTitle kTitles[] = {
    {24, 14, u"Lines", true},
    {24, 38, u"default: centred bands, 60%", false},
    {24, 62, u"one band at the start, dashed", false},
    {24, 86, u"one band at the end, dotted", false},
    {24, 110, u"no bands, dashed, 2 px", false},
    {24, 134, u"thick, wide bands (90%)", false},
    {560, 38, u"vertical: centre, start, end, dotted", false},
    {24, 172, u"Figures over a picture (fill Alpha 150)", true},
    {24, 346, u"Outline styles", true},
    {24, 472, u"Path figures", true},
    {300, 472, u"Pictures in circles", true},
    {24, 610, u"Badges painted onto controls", true},
};

// Every point lies within 4 to 76 across and 4 to 72 down, inside the 84 x 80 bounds the path
// figures get below.
const char16_t kStar[] = u"M 40 4 L 49 29 L 76 29 L 54 45 L 62 72 L 40 56 L 18 72 L 26 45 L 4 29 L 31 29 Z";
// The same path serves both the filled heart and the outline-only one.
const char16_t kHeart[] =
    u"M 40 70 C 10 48 2 34 4 22 C 6 8 24 2 34 12 C 37 15 39 18 40 20 C 41 18 43 15 46 12 "
    u"C 56 2 74 8 76 22 C 78 34 70 48 40 70 Z";

// Where the figures stand on a picture.
const TRect kPictureRect(24, 192, 864, 332);

// A picture for the figures to stand on: a warm-to-cool gradient crossed by
// lighter diagonal stripes, so that what shows through a fill is plain.
void DrawPicture(TBitmap32& B, const TRect& R) {
  const int w = R.Width(), h = R.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // t runs from 0 to 255 across the width. The std::max guard keeps a 1-pixel-wide rectangle
      // from dividing by zero. With the 840-pixel picture, x = 839 gives t = 255.
      const int t = x * 255 / std::max(w - 1, 1);
      // Across the width, red falls from 250 to 60, green rises from 170 to 190 and blue rises
      // from 60 to 230.
      int r = 250 - t * 190 / 255, g = 170 + t * 20 / 255, b = 60 + t * 170 / 255;
      // (x + y) / 14 is constant along diagonals, so its parity makes diagonal stripes 14 pixels
      // wide. Every other stripe is moved a third of the way towards white.
      if (((x + y) / 14) % 2 == 0) {
        r += (255 - r) / 3;
        g += (255 - g) / 3;
        b += (255 - b) / 3;
      }
      // Darkens each channel by up to 40 from the top row to the bottom. The std::max calls below
      // clamp at 0 so no channel wraps around.
      const int shade = y * 40 / std::max(h - 1, 1);
      B.SetPixelS(R.Left + x, R.Top + y,
                  Color32(uint8_t(std::max(r - shade, 0)), uint8_t(std::max(g - shade, 0)),
                          uint8_t(std::max(b - shade, 0))));
    }
}

// A circle picture with number badges painted onto its own canvas after the
// picture: what an application does in its paint handler.
class TBadgedCircle : public TYxSkinCircleShape {
 public:
  explicit TBadgedCircle(TComponent* AOwner) : TYxSkinCircleShape(AOwner) {}
  // Markers drawn on top of the circle. BuildShapes fills this with markers created by Badge with
  // the circle as their owner.
  std::vector<TYxSkinMarker*> Badges;

 protected:
  // The base class draws the circle picture first, so the badges land on top. A device context is
  // opened on the bitmap for the markers and deleted after every badge is drawn.
  void DrawBody(TBitmap32* B) override {
    TYxSkinCircleShape::DrawBody(B);
    HDC dc = CreateSurfaceDC(B);
    for (TYxSkinMarker* m : Badges) m->Draw(dc);
    DeleteDC(dc);
  }
};

// The marker is owned by Owner. A width of 19 with no rounding gives a round badge; wider badges
// get their rounding from the caller. Unlike the surface badges, the height is left as the
// marker's own.
TYxSkinCircleMarker* Badge(TComponent* Owner, int X, int Y, const char16_t* Text, int W = 19, int Round = 0) {
  auto* m = new TYxSkinCircleMarker(Owner);
  m->SetX(X);
  m->SetY(Y);
  m->SetWidth(W);
  m->SetRoundSize(Round);
  m->SetText(Text);
  m->Font()->SetName(u"DejaVu Sans");
  m->Pen()->SetColor(clWhite);
  return m;
}

void BuildShapes(TWinControl* Host) {
  // Badges painted straight onto the page surface as well.
  auto surfaceBadges = std::make_shared<std::vector<std::unique_ptr<TYxSkinCircleMarker>>>();
  const struct {
    int X, W, Round;
    const char16_t* Text;
    TColor Color;
    uint8_t Alpha;
  } row[] = {{300, 19, 0, u"1", TColor(0x1C7EFB), 255},  {330, 19, 0, u"8", TColor(0x3C3CE8), 255},
             {360, 28, 8, u"12", TColor(0x2EA043), 255}, {400, 36, 8, u"99+", TColor(0x1C7EFB), 255},
             {448, 19, 0, u"3", TColor(0x3C3CE8), 140}, {478, 40, 0, u"new", TColor(0x8A4FD6), 255}};
  for (const auto& r : row) {
    auto m = std::make_unique<TYxSkinCircleMarker>(nullptr);
    m->SetX(r.X);
    m->SetY(650);
    m->SetWidth(r.W);
    // Only the 40-wide "new" badge is made 22 high. The 36-wide "99+" badge stays 19.
    m->SetHeight(r.W == 40 ? 22 : 19);
    m->SetRoundSize(r.Round);
    m->SetText(r.Text);
    // Only the "3" badge is translucent, with Alpha 140 against 255 for the rest.
    m->SetAlpha(r.Alpha);
    m->Brush()->SetColor(r.Color);
    m->Pen()->SetColor(clWhite);
    m->Font()->SetName(u"DejaVu Sans");
    surfaceBadges->push_back(std::move(m));
  }
  // The paint order matters. The checkerboards and the picture go down first so the translucent
  // controls above show them. The labels come next, and the surface badges come last so they sit
  // on top.
  TDrawnPage* page = AddDrawnPage(Host, [surfaceBadges](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    // This checkerboard lies behind the horizontal lines; the second one lies behind the
    // outline-style row at y 374 to 454.
    DrawCheckerboard(B, TRect(16, 56, 540, 160), 8);
    DrawCheckerboard(B, TRect(16, 364, 880, 460), 8);
    DrawPicture(B, kPictureRect);
    for (const TTitle& t : kTitles) DrawLabel(B, t.X, t.Y, t.Text, t.Head ? kInk : kMutedInk, t.Head ? 15 : 12, t.Head);
    DrawLabel(B, 300, 630, u"on the page itself: round, rounded, translucent, wide", kMutedInk, 12);
    // A device context is opened on the bitmap on every paint and closed once all six badges are
    // drawn.
    HDC dc = CreateSurfaceDC(&B);
    for (auto& m : *surfaceBadges) m->Draw(dc);
    DeleteDC(dc);
  });

  // ---- lines
  TYxSkinLine* l = Place<TYxSkinLine>(page, 260, 44, 255, 3);
  l = Place<TYxSkinLine>(page, 260, 68, 255, 4);
  l->SetStyle(TYxPenStyle::psDash);
  // A single band at the start of a dashed line, fading from the start colour into the line
  // colour.
  l->SetGradientAlign(TGradientAlign::gaLeft);
  l->SetGradientStartColor(TColor(0x1C7EFB));
  l->SetColor(TColor(0xBCAA8C));
  l = Place<TYxSkinLine>(page, 260, 92, 255, 3);
  l->SetStyle(TYxPenStyle::psDot);
  l->SetGradientAlign(TGradientAlign::gaRight);
  l->SetGradientSize(40);
  l->SetGradientStartColor(TColor(0x2EA043));
  l->SetColor(TColor(0x6B4A1E));
  l = Place<TYxSkinLine>(page, 260, 116, 255, 2);
  l->SetStyle(TYxPenStyle::psDash);
  // With the gradient switched off, the line draws in its plain colour only.
  l->SetActiveGradient(false);
  l->SetColor(TColor(0x332A1E));
  l = Place<TYxSkinLine>(page, 260, 138, 255, 8);
  l->SetGradientSize(90);
  l->SetGradientStartColor(TColor(0x3C3CE8));
  l->SetGradientEndColor(TColor(0xFFE8D8));
  const TGradientAlign aligns[] = {TGradientAlign::gaCenter, TGradientAlign::gaLeft, TGradientAlign::gaRight};
  // The three gradient lines stand at x 580, 620 and 660. After the loop, x is 700 for the plain
  // dotted line.
  int x = 580;
  for (TGradientAlign a : aligns) {
    l = Place<TYxSkinLine>(page, x, 60, 4, 100);
    l->SetKind(lkVertical);
    l->SetGradientAlign(a);
    l->SetGradientSize(45);
    l->SetGradientStartColor(TColor(0x1C7EFB));
    x += 40;
  }
  l = Place<TYxSkinLine>(page, x, 60, 3, 100);
  l->SetKind(lkVertical);
  l->SetStyle(TYxPenStyle::psDot);
  l->SetActiveGradient(false);
  l->SetColor(TColor(0x332A1E));

  // ---- figures over the page's picture: each shape shows what lies behind it
  const TYxShapeKind kinds[] = {skCircle, skEllipse, skRectangle, skRoundRect, skSquare, skRoundSquare, skSVG};
  const TColor fills[] = {TColor(0x1C7EFB), TColor(0x2EA043), TColor(0x3C3CE8), TColor(0x8A4FD6),
                          TColor(0x00B4F0), TColor(0xD67E1C), TColor(0x4040E0)};
  // Widths are 90 or 120 with a 14 px gap. Starting at x 40, the figures end at 844, inside the
  // picture's right edge at 864. Each figure spans y 217 to 307, within the picture's 192 to 332.
  x = kPictureRect.Left + 16;
  for (int i = 0; i < 7; ++i) {
    const bool wide = kinds[i] == skEllipse || kinds[i] == skRectangle || kinds[i] == skRoundRect;
    auto* s = Place<TYxSkinShape>(page, x, kPictureRect.Top + 25, wide ? 120 : 90, 90);
    s->SetShape(kinds[i]);
    s->SetAlpha(150);
    s->Brush()->SetColor(fills[i]);
    s->Pen()->SetVisible(true);
    s->Pen()->SetColor(clWhite);
    // The rounding radius and the path are set on all seven figures. The path's points stay within
    // 4 to 86 across and 4 to 82 down, inside the 90 x 90 box the path figure gets.
    s->SetRoundRadius(16);
    s->SetSvgPath(u"M 45 4 L 55 33 L 86 33 L 61 51 L 70 82 L 45 63 L 20 82 L 29 51 L 4 33 L 35 33 Z");
    x += (wide ? 120 : 90) + 14;
  }

  // ---- outline styles
  const struct {
    TYxShapeKind Kind;
    TYxPenStyle Style;
    int Width;
  } pens[] = {{skRectangle, TYxPenStyle::psSolid, 1}, {skRectangle, TYxPenStyle::psDot, 2},
              {skRectangle, TYxPenStyle::psDash, 3},  {skCircle, TYxPenStyle::psSolid, 4},
              {skCircle, TYxPenStyle::psDot, 2},      {skCircle, TYxPenStyle::psDash, 2},
              {skRoundRect, TYxPenStyle::psDash, 2},  {skEllipse, TYxPenStyle::psDot, 3}};
  x = 24;
  for (const auto& p : pens) {
    // Circles take 80 px and the other outlines 100 px, each followed by an 8 px gap. From x 24,
    // the eight outlines end at 820, inside the checkerboard that reaches 880.
    auto* s = Place<TYxSkinShape>(page, x, 374, p.Kind == skCircle ? 80 : 100, 80);
    s->SetShape(p.Kind);
    // A low Alpha lets the checkerboard show through the fill, so each outline style stands out
    // against the fill.
    s->SetAlpha(90);
    s->Brush()->SetColor(TColor(0xFFC446));
    s->Pen()->SetVisible(true);
    s->Pen()->SetColor(TColor(0x8A4A1E));
    s->Pen()->SetStyle(p.Style);
    s->Pen()->SetWidth(p.Width);
    x += (p.Kind == skCircle ? 80 : 100) + 8;
  }

  // ---- path figures
  auto* star = Place<TYxSkinShape>(page, 24, 496, 84, 80);
  star->SetShape(skSVG);
  star->SetSvgPath(kStar);
  star->Brush()->SetColor(TColor(0x00B4F0));
  star->Pen()->SetVisible(true);
  star->Pen()->SetColor(TColor(0x1E4A8A));
  star->Pen()->SetWidth(2);
  auto* heart = Place<TYxSkinShape>(page, 120, 496, 84, 80);
  heart->SetShape(skSVG);
  heart->SetSvgPath(kHeart);
  heart->SetAlpha(200);
  heart->Brush()->SetColor(TColor(0x3C3CE8));
  heart->Pen()->SetVisible(true);
  heart->Pen()->SetColor(TColor(0x1E1E8A));
  heart->Pen()->SetWidth(2);
  auto* ghost = Place<TYxSkinShape>(page, 210, 496, 84, 80);
  ghost->SetShape(skSVG);
  ghost->SetSvgPath(kHeart);
  // With the brush hidden, only the 1 px outline of the heart path is drawn.
  ghost->Brush()->SetVisible(false);
  ghost->Pen()->SetVisible(true);
  ghost->Pen()->SetColor(TColor(0x3C3CE8));
  ghost->Pen()->SetWidth(1);

  // ---- pictures in circles
  const struct {
    const char16_t* Picture;
    TColor Color;
    int Size;
  } circles[] = {{u"YxSkinPreview_bkg", TColor(0xEBB71C), 96},
                 {u"YxSkinMsgIcon_Info", TColor(0xF7EFE8), 64},
                 {u"YxSkinMsgIcon_OK", TColor(0xE0F5E6), 64},
                 {u"YxSkinMsgIcon_Warn", TColor(0xD8F4FF), 64},
                 {u"YxSkinKeyboard", TColor(0x332A1E), 64}};
  // The circles start at x 300, 412, 492, 572 and 652. The first is 96 px across and the rest are
  // 64.
  x = 300;
  for (const auto& c : circles) {
    auto* s = Place<TYxSkinCircleShape>(page, x, 496, c.Size, c.Size);
    s->SetPicture(c.Picture);
    s->SetColor(c.Color);
    x += c.Size + 16;
  }

  // ---- badges painted onto controls
  const struct {
    const char16_t* Picture;
    const char16_t* Count;
    int W;
  } avatars[] = {{u"YxSkinMsgIcon_Info", u"3", 19}, {u"YxSkinMsgIcon_Question", u"12", 26},
                 {u"YxSkinMsgIcon_Error", u"99+", 32}};
  x = 24;
  for (const auto& a : avatars) {
    auto* c = Place<TBadgedCircle>(page, x, 630, 72, 72);
    c->SetPicture(a.Picture);
    c->SetColor(TColor(0xF7EFE8));
    // An x of 72 - W - 1 puts the badge's right edge one pixel inside the 72 px circle; for W = 32
    // the badge spans x 39 to 71. Badges wider than 19 get a rounding of 8, so they become pills
    // rather than circles.
    c->Badges.push_back(Badge(c, 72 - a.W - 1, 1, a.Count, a.W, a.W > 19 ? 8 : 0));
    x += 86;
  }
}

}  // namespace

YX_GALLERY_PAGE(gShapes, "shapes", u"Shapes and lines", 320, BuildShapes)

}  // namespace yx::gallery
