// Panels and labels: translucent, opaque, gradient and picture panels, the
// bordered panel in its frame states, labels in their alignments, ellipses,
// glow and rounded backgrounds, and the callout panel's four pointers. They
// all sit on a checkerboard so that what shows through is visible.
#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/controls/uYxSkinCalloutPanel.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/controls/uYxSkinPanel.h"

namespace yx::gallery {
namespace {

// The owner is the parent's owner when there is one; bounds are set before the control is
// parented.
template <class T>
T* Place(TWinControl* Parent, int X, int Y, int W, int H) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  return c;
}

// The font first: a label sizes itself to its caption when the text is set.
void Caption(TControl* C, const std::u16string& Text) {
  C->Font()->SetName(u"DejaVu Sans");
  C->Font()->SetHeight(-12);
  C->Font()->SetColor(TColor(0x332A1E));
  C->SetCaption(Text);
}

struct TTitle {
  int X, Y;
  const char16_t* Text;
};

// Positions match the controls below; titles at Y 14, 300, 432 and 600 are headings.
const TTitle kTitles[] = {
    {24, 14, u"Panels"},
    {24, 38, u"default (Alpha 192)"},
    {204, 38, u"Alpha 255, caption"},
    {384, 38, u"Alpha 0: border only"},
    {564, 38, u"single line, red, 50%"},
    {24, 170, u"gradient vertical centre"},
    {204, 170, u"gradient horizontal left"},
    {384, 170, u"gradient horizontal right"},
    {564, 170, u"picture stretched"},
    {24, 300, u"Bordered panels"},
    {24, 324, u"normal"},
    {204, 324, u"hot (pointer over)"},
    {384, 324, u"hot frame off"},
    {564, 324, u"opaque, with picture"},
    {24, 432, u"Labels"},
    {24, 600, u"Callout panels"},
};

void BuildPanels(TWinControl* Host) {
  TDrawnPage* page = AddDrawnPage(Host, [](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    // One checkerboard runs from y 56 to 8 pixels above the bottom, behind every control on the
    // page.
    DrawCheckerboard(B, TRect(16, 56, B.Width() - 16, B.Height() - 8), 8);
    for (const TTitle& t : kTitles) {
      const bool head = t.Y == 14 || t.Y == 300 || t.Y == 432 || t.Y == 600;
      DrawLabel(B, t.X, t.Y, t.Text, head ? kInk : kMutedInk, head ? 15 : 12, head);
    }
  });
  // Panels are 160 by 100, in columns 180 apart at x 24, 204, 384 and 564.
  const auto panel = [&](int X, int Y) { return Place<TYxSkinPanel>(page, X, Y, 160, 100); };

  // ---- panels
  TYxSkinPanel* p = panel(24, 56);
  // The first panel keeps every default and only gets a caption.
  Caption(p, u"Default");
  p = panel(204, 56);
  // Full alpha and a visible caption, unlike the default panel.
  p->SetAlpha(255);
  p->SetColor(TColor(0xF7EFE8));
  p->SetCaptionVisible(true);
  Caption(p, u"Centred caption");
  p = panel(384, 56);
  p->SetAlpha(0);
  // Fourth panel: a single border line on two sides, red at border alpha 128, over a translucent
  // fill.
  p = panel(564, 56);
  p->SetDoubleBorder(false);
  p->SetBorderColor(clRed);
  p->SetBorderAlpha(128);
  p->SetBorderSides(TSides{sdLeft, sdBottom});
  p->SetAlpha(96);
  p->SetColor(TColor(0x46C4FF));

  // Gradient fill with the default direction and alignment.
  p = panel(24, 188);
  p->SetBackgroundFillType(ftGradient);
  p = panel(204, 188);
  p->SetBackgroundFillType(ftGradient);
  p->SetGradientDirection(gdHorizontal);
  p->SetGradientAlign(TGradientAlign::gaLeft);
  p->SetGradientSize(100);
  // Mirrors the previous panel with right alignment, size 50 instead of 100, and full alpha.
  p = panel(384, 188);
  p->SetBackgroundFillType(ftGradient);
  p->SetGradientDirection(gdHorizontal);
  p->SetGradientAlign(TGradientAlign::gaRight);
  p->SetGradientSize(50);
  p->SetAlpha(255);
  p = panel(564, 188);
  p->SetAlpha(0);
  p->SetBackgroundImage(u"YxSkinPreview_bkg");
  p->SetBackgroundFillType(ftStretch);
  p->SetCaptionVisible(true);
  Caption(p, u"Over a picture");

  // ---- bordered panels
  auto border = [&](int X, int Y) { return Place<TYxSkinBorderPanel>(page, X, Y, 160, 90); };
  // Bordered panels are 160 by 90 at y 342, under their titles at 324.
  border(24, 342);
  TYxSkinBorderPanel* b = border(204, 342);
  b->SetCMMouse(false);  // stays hot: the pointer never leaves in a screenshot
  b->UpdateFrame(true, true);
  // Hot frame switched off, then the same hot update as the panel before, so the two can be
  // compared.
  b = border(384, 342);
  b->SetActiveHotFrame(false);
  b->UpdateFrame(true, true);
  b = border(564, 342);
  // Opaque, with a white fill and the icon picture offset 8, 8 from the corner.
  b->SetTransparent(false);
  b->SetAlpha(220);
  b->SetColor(clWhite);
  b->SetBackgroundImage(u"YxSkinSearch_icon");
  b->SetBackgroundOffsetX(8);
  b->SetBackgroundOffsetY(8);
  b->SetCaptionVisible(true);
  Caption(b, u"Caption");

  // ---- labels: fixed boxes show the alignment against a tinted background
  auto label = [&](int X, int Y, int W, int H, const std::u16string& Text) {
    // The caption is set while auto size is on, and the bounds are set again afterwards because
    // setting the caption may have resized the label.
    auto* l = Place<TYxSkinLabel>(page, X, Y, W, H);
    Caption(l, Text);
    l->SetAutoSize(false);
    l->SetBounds(X, Y, W, H);
    l->SetAlpha(160);
    return l;
  };
  TYxSkinLabel* l = label(24, 456, 160, 40, u"Left, top");
  l = label(204, 456, 160, 40, u"Centre, centre");
  // Alignment acts within the fixed 160 by 40 box, since auto size is off.
  l->SetAlignmentHorizontal(taCenter);
  l->SetAlignmentVertical(taVerticalCenter);
  l = label(384, 456, 160, 40, u"Right, bottom");
  l->SetAlignmentHorizontal(taRightJustify);
  l->SetAlignmentVertical(taAlignBottom);
  l = label(564, 456, 160, 40, u"Word wrap keeps the caption inside the label");
  l->SetWordWap(true);
  l = label(24, 508, 160, 22, u"An end ellipsis cuts a long caption");
  l->SetEllipsisPosition(epEndEllipsis);
  l = label(204, 508, 160, 22, u"C:\\Program Files\\YxSkin\\Skins\\Default\\Config.xml");
  l->SetEllipsisPosition(epPathEllipsis);
  l = label(384, 508, 160, 22, u"A word ellipsis stops at whole words");
  l->SetEllipsisPosition(epWordEllipsis);
  // Auto size measures the larger font first, then the box grows by 8 pixels in each direction and
  // the caption is centred in it.
  l = Place<TYxSkinLabel>(page, 564, 508, 10, 10);
  Caption(l, u"Glowing caption");
  l->Font()->SetHeight(-16);
  l->Font()->SetColor(clWhite);
  l->Light()->SetColor(TColor(0x6B4A1E));
  l->Light()->SetBlurRadius(2);
  l->Light()->SetActive(true);
  l->SetAutoSize(true);
  l->SetBounds(564, 508, l->Width() + 8, l->Height() + 8);
  l->SetAlignmentHorizontal(taCenter);
  l->SetAlignmentVertical(taVerticalCenter);
  // Left at its defaults after the caption, so its size comes from the text.
  l = Place<TYxSkinLabel>(page, 24, 548, 10, 10);
  Caption(l, u"Auto size follows the caption");
  l = label(204, 544, 160, 26, u"Rounded background");
  l->SetColor(TColor(0xFFC446));
  l->Font()->SetColor(clWhite);
  l->SetRoundBackground(true);
  l->SetRoundSize(8);
  l->SetAlignmentHorizontal(taCenter);
  l->SetAlignmentVertical(taVerticalCenter);
  l = label(384, 544, 160, 26, u"Rounded, translucent");
  l->SetColor(TColor(0x1E2A33));
  l->Font()->SetColor(clWhite);
  l->SetRoundBackground(true);
  l->SetAlpha(140);
  l->SetRoundSize(12);
  l->SetAlignmentHorizontal(taCenter);
  l->SetAlignmentVertical(taVerticalCenter);

  // ---- callouts
  const TYxCalloutPosition pos[] = {cpTop, cpLeft, cpBottom, cpRight};
  // Four callouts 170 apart at x 24, 194, 364 and 534; the fifth, after the loop, lands at 704.
  int x = 24;
  for (TYxCalloutPosition cp : pos) {
    auto* c = Place<TYxSkinCalloutPanel>(page, x, 624, 150, 90);
    c->SetCalloutPosition(cp);
    c->SetBorderColor(TColor(0xB08A5C));
    // A skinned label inside shows the bubble through its own background.
    auto* t = Place<TYxSkinLabel>(c, 0, 0, 10, 10);
    Caption(t, cp == cpTop ? u"Top" : cp == cpLeft ? u"Left" : cp == cpBottom ? u"Bottom" : u"Right");
    // Auto size is turned off before the label is aligned to fill the callout.
    t->SetAutoSize(false);
    t->SetAlign(alClient);
    t->SetAlignmentHorizontal(taCenter);
    t->SetAlignmentVertical(taVerticalCenter);
    x += 170;
  }
  auto* c = Place<TYxSkinCalloutPanel>(page, x, 624, 150, 90);
  c->SetCalloutPosition(cpBottom);
  c->SetCalloutOffset(16);
  c->SetAlpha(200);
  c->SetColor(TColor(0xFFF0DD));
  // This label keeps auto size, so it sizes itself to its caption at 8, 8 inside the callout.
  auto* t = Place<TYxSkinLabel>(c, 8, 8, 10, 10);
  Caption(t, u"Offset 16, Alpha 200");
}

// Order 150 places this page ahead of the buttons page (160).
YX_GALLERY_PAGE(gPanels, "panels", u"Panels and labels", 150, BuildPanels)

}  // namespace
}  // namespace yx::gallery
