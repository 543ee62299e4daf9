// Buttons: the skinned button in each of its looks, image and tool buttons,
// the animate and URL buttons, colour buttons over a picture, and corner
// buttons with various corners and borders.
//
// A screenshot has no pointer hovering anything, so the hot and pressed
// looks are shown by buttons that set the flags the pointer would set; the
// drawing is the buttons' own. Latched buttons use Down, the URL button gets
// the real pointer-entry message, and the animate button runs its real
// timer steps.
#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinColorButton.h"
#include "yxskin/controls/uYxSkinCornerButton.h"
#include "yxskin/controls/uYxSkinPanel.h"

namespace yx::gallery {
namespace {

// The look a showcase button is forced into; Normal clears both pointer flags.
enum class TLook { Normal, Hot, Pressed };

// A button showing the look the pointer would give it.
template <class Base>
class TShowcase : public Base {
 public:
  explicit TShowcase(TComponent* AOwner) : Base(AOwner) {}
  // Writes the base's own pointer flags directly and repaints; this-> is needed because Base is a
  // dependent base class.
  void Force(TLook Look) {
    this->FMouseIn = Look == TLook::Hot;
    this->FMouseDown = Look == TLook::Pressed;
    this->Invalidate();
  }
};

// The owner is the parent's owner when there is one, so controls on the page surface share the
// form as owner. Bounds are set before the control is parented.
template <class T>
T* Place(TWinControl* Parent, int X, int Y, int W, int H) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  return c;
}

// The font is set before the caption, so anything the caption drives sees the final font.
void Caption(TControl* C, const std::u16string& Text, TColor Color = TColor(0x332A1E)) {
  C->Font()->SetName(u"DejaVu Sans");
  C->Font()->SetHeight(-12);
  C->Font()->SetColor(Color);
  C->SetCaption(Text);
}

// The hot font follows the caption font's face and size.
template <class T>
void HotCaption(T* B, TColor Color) {
  // Copies the whole caption font first, so the hot font differs only in colour.
  B->HotFont()->Assign(B->Font());
  B->HotFont()->SetColor(Color);
}

struct TTitle {
  int X, Y;
  const char16_t* Text;
};

// Title positions match the controls placed below; rows with Y 14, 104, 262 or 490 are drawn as
// headings.
const TTitle kTitles[] = {
    {24, 14, u"Skinned buttons"},
    {24, 38, u"normal"},        {134, 38, u"hot"},       {244, 38, u"pressed"},   {354, 38, u"down"},
    {464, 38, u"disabled"},     {574, 38, u"drop-down"}, {694, 38, u"layers"},
    {24, 104, u"Image, tool, animate and URL buttons"},
    {24, 128, u"image n/h/p"},  {184, 128, u"tool buttons: normal, hot, pressed, caption, glow"},
    {24, 200, u"animate: rest, playing"}, {244, 200, u"URL: normal, hot"},
    {24, 262, u"Colour buttons over a picture"},
    {24, 490, u"Corner buttons"},
    {24, 514, u"default"},      {134, 514, u"top-left only"}, {244, 514, u"TL + BR, width 2"},
    {354, 514, u"RoundSize 0"}, {464, 514, u"no border"},     {574, 514, u"top, right"},
    {684, 514, u"hot"},
};

// A one-frame strip: every state, disabled included, shows frame 0.
TPngPictures* SingleFrame(TPngPictures* P, const TYxResID& Id) {
  P->SetImage(Id);
  P->SetCount(1);
  P->SetNormal(0);
  P->SetHot(0);
  P->SetPressed(0);
  P->SetDisable(0);
  P->SetActive(true);
  return P;
}

void BuildButtons(TWinControl* Host) {
  TDrawnPage* page = AddDrawnPage(Host, [](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    // Checkerboards lie behind the three control rows: y 56 to 96 for skinned buttons, 146 to 252
    // for image through URL buttons, and 532 to 590 for corner buttons.
    DrawCheckerboard(B, TRect(16, 56, B.Width() - 16, 96), 8);
    DrawCheckerboard(B, TRect(16, 146, B.Width() - 16, 252), 8);
    // The title-bar strips are drawn for the accent colour.
    B.FillRectS(20, 152, 170, 188, kAccent);
    // The second strip sits behind the animate buttons at y 222.
    B.FillRectS(20, 218, 132, 248, kAccent);
    DrawCheckerboard(B, TRect(16, 532, B.Width() - 16, 590), 8);
    for (const TTitle& t : kTitles) {
      const bool head = t.Y == 14 || t.Y == 104 || t.Y == 262 || t.Y == 490;
      DrawLabel(B, t.X, t.Y, t.Text, head ? kInk : kMutedInk, head ? 15 : 12, head);
    }
  });
  // Used as the owner of the popup menus below.
  TComponent* owner = Host->Owner() ? Host->Owner() : Host;

  // ---- skinned buttons
  using TSkinButton = TShowcase<TYxSkinButton>;
  // Each skinned button sits at y 60 and is 96 by 27; the titles on the page line up with the X
  // passed in.
  auto skin = [&](int X, const std::u16string& Text) {
    auto* b = Place<TSkinButton>(page, X, 60, 96, 27);
    Caption(b, Text);
    HotCaption(b, TColor(0x8A4A14));
    return b;
  };
  skin(24, u"Normal");
  skin(134, u"Hot")->Force(TLook::Hot);
  skin(244, u"Pressed")->Force(TLook::Pressed);
  TSkinButton* b = skin(354, u"Down");
  // A group index makes the button latch, so SetDown keeps it shown down without the pointer.
  b->SetGroupIndex(7);
  b->SetDown(true);
  skin(464, u"Disabled")->SetEnabled(false);
  b = skin(574, u"Menu");
  // Widened to 106 after skin() placed it at 96.
  b->SetBounds(574, 60, 106, 27);
  b->SetDropdownMenu(new TPopupMenu(owner));
  b = skin(694, u"  Search");
  b->SetBounds(694, 60, 96, 27);
  // The layer strip shows the same icon for every state, at the offset 10, 7 given below.
  SingleFrame(b->Layers(), u"YxSkinSearch_icon");
  TYxBtnItemOffset at;
  at.SetX(10);
  at.SetY(7);
  b->SetLayersOffset(&at);
  // Layer mode is switched on after the picture and offset are in place.
  b->SetLayerMode(true);

  // ---- image buttons: the title bar's close strip
  using TImageButton = TShowcase<TYxSkinImageButton>;
  // Three buttons 48 apart share a three-frame strip with hot at frame 1 and pressed at 2. i picks
  // the look, so the first button shows frame 0.
  for (int i = 0; i < 3; ++i) {
    auto* ib = Place<TImageButton>(page, 24 + i * 48, 160, 39, 19);
    TPngPictures* p = ib->Pictures();
    p->SetImage(u"YxSkinBtn_close");
    p->SetCount(3);
    p->SetNormal(0);
    p->SetHot(1);
    p->SetPressed(2);
    p->SetDisable(0);
    p->SetActive(true);
    ib->Force(i == 0 ? TLook::Normal : i == 1 ? TLook::Hot : TLook::Pressed);
  }

  // ---- tool buttons
  using TToolButton = TShowcase<TYxSkinToolButton>;
  const TYxResID icons[] = {u"YxSkinSearch_icon", u"YxSkinKeyboard", u"YxSkinCalendar_18_N"};
  const TLook looks[] = {TLook::Normal, TLook::Hot, TLook::Pressed};
  // Three icon-only tool buttons 34 apart, each forced into the next look in turn.
  for (int i = 0; i < 3; ++i) {
    auto* t = Place<TToolButton>(page, 184 + i * 34, 156, 28, 28);
    t->SetImage(icons[i]);
    TYxBtnItemOffset io;
    io.SetX(5);
    io.SetY(5);
    t->SetImageOffset(&io);
    t->Force(looks[i]);
  }
  // A wider tool button that also shows its caption, forced hot below.
  auto* tc = Place<TToolButton>(page, 296, 156, 90, 28);
  Caption(tc, u"   Find");
  HotCaption(tc, TColor(0x332A1E));
  tc->SetCaptionVisible(true);
  tc->SetImage(u"YxSkinSearch_icon");
  TYxBtnItemOffset io;
  io.SetX(8);
  io.SetY(7);
  tc->SetImageOffset(&io);
  tc->Force(TLook::Hot);
  auto* tg = Place<TToolButton>(page, 396, 156, 110, 28);
  Caption(tg, u"Glowing", clWhite);
  HotCaption(tg, clWhite);
  tg->SetCaptionVisible(true);
  tg->Light()->SetColor(TColor(0x6B4A1E));
  tg->Light()->SetBlurRadius(2);
  tg->Light()->SetActive(true);

  // ---- animate buttons: at rest, and after two steps with the pointer in
  auto animate = [&](int X) {
    // Both animate buttons cycle over the same three-frame strip the image buttons use.
    auto* a = Place<TShowcase<TYxSkinAnimateButton>>(page, X, 222, 40, 22);
    a->Animate()->SetPicture(u"YxSkinBtn_close");
    a->Animate()->SetCount(3);
    return a;
  };
  animate(30);
  auto* a = animate(80);
  a->Force(TLook::Hot);
  // DoTimer is called directly, with the button as sender, in place of timer ticks.
  a->DoTimer(a);
  a->DoTimer(a);

  // ---- URL buttons
  auto* u = Place<TYxURLButton>(page, 244, 224, 10, 10);
  Caption(u, u"www.example.org", TColor(0x8A4A14));
  u = Place<TYxURLButton>(page, 384, 224, 10, 10);
  Caption(u, u"www.example.org", TColor(0x8A4A14));
  u->FontHot()->SetStyle(TFontStyleSet{fsUnderline});
  // Only the second URL button gets the entry message, so the pair shows normal and hot.
  u->Perform(CM_MOUSEENTER, 0, 0);

  // ---- colour buttons on a picture
  auto* back = Place<TYxSkinPanel>(page, 16, 282, 776, 196);
  // A transparent, borderless panel whose stretched picture lies behind the colour buttons; their
  // X and Y are relative to it.
  back->SetAlpha(0);
  back->SetBorderSides(TSides{});
  back->SetBackgroundImage(u"YxSkinPreview_bkg");
  back->SetBackgroundFillType(ftStretch);
  using TColorButton = TShowcase<TYxSkinColorButton>;
  struct TColorCase {
    int X, Y;
    const char16_t* Text;
    std::function<void(TColorButton*)> Set;
  };
  // Each case's Set runs after the white caption and hot font are applied, so it may override
  // either.
  const TColorCase colours[] = {
      {16, 16, u"Normal", [](TColorButton*) {}},
      {112, 16, u"Hot", [](TColorButton* c) { c->Force(TLook::Hot); }},
      {208, 16, u"Pressed", [](TColorButton* c) { c->Force(TLook::Pressed); }},
      {304, 16, u"Disabled", [](TColorButton* c) { c->SetEnabled(false); }},
      {400, 16, u"Alpha 128", [](TColorButton* c) { c->SetAlpha(128); }},
      {496, 16, u"Borders", [](TColorButton* c) {
         c->SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
         c->SetBorderColor(TColor(0x5A2A10));
       }},
      {592, 16, u"Bottom line", [](TColorButton* c) {
         c->SetNormalColor(TColor(0xF2ECE1));
         c->Font()->SetColor(TColor(0x332A1E));
         c->SetBorderSides(TSides{sdBottom});
         c->SetBorderColor(TColor(0xFFC446));
       }},
      {16, 76, u"Round 6", [](TColorButton* c) {
         c->SetRoundFrame(true);
         c->SetRoundSize(6);
       }},
      {112, 76, u"Round 15", [](TColorButton* c) {
         c->SetRoundFrame(true);
         c->SetRoundSize(15);
         c->SetNormalColor(TColor(0x46C4FF));
       }},
      {208, 76, u"Round, 60%", [](TColorButton* c) {
         c->SetRoundFrame(true);
         c->SetRoundSize(10);
         c->SetAlpha(153);
       }},
      {304, 76, u"Region", [](TColorButton* c) {
         c->SetRoundFrame(true);
         c->SetSmoothRound(false);
         c->SetRoundSize(12);
       }},
      {400, 76, u"   Icon", [](TColorButton* c) {
         c->SetImage(u"YxSkinSearch_icon");
         TYxBtnItemOffset o;
         o.SetX(8);
         o.SetY(8);
         c->SetImageOffset(&o);
       }},
      {496, 76, u"   Hot icon", [](TColorButton* c) {
         c->SetImage(u"YxSkinSearch_icon");
         c->SetHotImage(u"YxSkinKeyboard");
         TYxBtnItemOffset o;
         o.SetX(6);
         o.SetY(5);
         c->SetImageOffset(&o);
         // Forced hot so that the picture given to SetHotImage is the one shown.
         c->Force(TLook::Hot);
       }},
      {592, 76, u"Menu", [owner](TColorButton* c) { c->SetDropdownMenu(new TPopupMenu(owner)); }},
      {16, 136, u"Alpha 60", [](TColorButton* c) {
         c->SetAlpha(60);
         c->SetRoundFrame(true);
         c->SetRoundSize(8);
       }},
  };
  for (const TColorCase& k : colours) {
    // Every colour button is 88 by 30, in rows at y 16, 76 and 136 of the picture panel.
    auto* c = Place<TColorButton>(back, k.X, k.Y, 88, 30);
    Caption(c, k.Text, clWhite);
    HotCaption(c, clWhite);
    k.Set(c);
  }

  // ---- corner buttons
  using TCornerButton = TShowcase<TYxSkinCornerButton>;
  // Corner buttons share y 542 and are 96 by 32, with 110 between them.
  auto corner = [&](int X, const std::u16string& Text) {
    auto* c = Place<TCornerButton>(page, X, 542, 96, 32);
    Caption(c, Text, TColor(0xFF7A0A));
    HotCaption(c, clWhite);
    return c;
  };
  corner(24, u"Corner");
  corner(134, u"Corner")->SetCorners(TYxCorners{TYxCorner::TopLeft});
  TCornerButton* c = corner(244, u"Corner");
  c->SetCorners(TYxCorners{TYxCorner::TopLeft, TYxCorner::BottomRight});
  c->SetBorderWidth(2);
  corner(354, u"Corner")->SetRoundSize(0);
  corner(464, u"Corner")->SetBorderSides(TSides{});
  c = corner(574, u"Corner");
  c->SetCorners(TYxCorners{TYxCorner::TopRight});
  c->SetBorderSides(TSides{sdTop, sdRight});
  // The last corner button is forced hot, with its hot caption in white.
  corner(684, u"Corner")->Force(TLook::Hot);
}

// Order 160 lists this page after the panels page (150) and before the SVG page (300).
YX_GALLERY_PAGE(gButtons, "buttons", u"Buttons", 160, BuildButtons)

}  // namespace
}  // namespace yx::gallery
