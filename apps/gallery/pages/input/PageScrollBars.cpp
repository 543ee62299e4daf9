// Scroll bars: the skinned bar, horizontal and vertical, in the looks the
// pointer, the keyboard focus and the enabled state give it, with and
// without a page; and two bars driving a panel whose content they move.
//
// A screenshot has no pointer over anything, so the hot and pressed looks
// are shown by bars that set the flags the pointer would set; the drawing is
// the bar's own. The driven panel is moved by the bars' real OnChange.
#include <string>

#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/input/uYxSkinScrollBar.h"

namespace yx::gallery {
namespace {

// A bar showing the look the pointer would give it.
class TShowcaseBar : public TYxSkinScrollBar {
 public:
  explicit TShowcaseBar(TComponent* AOwner) : TYxSkinScrollBar(AOwner) {}
  void Over() {
    FMouseInClientRect = true;
    Invalidate();
  }
  void Hot(int Part) {
    Over();
    FButtons[Part].MouseIn = true;
    ActiveButton = Part;
  }
  void Press(int Part) {
    Hot(Part);
    FButtons[Part].Down = true;
    CaptureButton = Part;
  }
};

template <class T>
T* Place(TWinControl* Parent, int X, int Y, int W, int H) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  return c;
}

enum class TLook { Idle, Over, HotThumb, PressedThumb, HotEnd, PressedStart, Focused, Disabled, Page, PageAtEnd };

struct TState {
  TLook Look;
  const char16_t* Title;
};

const TState kStates[] = {
    {TLook::Idle, u"idle"},
    {TLook::Over, u"pointer over"},
    {TLook::HotThumb, u"hot thumb"},
    {TLook::PressedThumb, u"pressed thumb"},
    {TLook::HotEnd, u"hot end arrow"},
    {TLook::PressedStart, u"pressed start"},
    {TLook::Focused, u"focused"},
    {TLook::Disabled, u"disabled"},
    {TLook::Page, u"page 40 of 100"},
};

// Only one bar can have the focus: the vertical row shows a page at the
// end of its range instead.
const TState kVertStates[] = {
    {TLook::Idle, u"idle"},
    {TLook::Over, u"pointer over"},
    {TLook::HotThumb, u"hot thumb"},
    {TLook::PressedThumb, u"pressed thumb"},
    {TLook::HotEnd, u"hot end arrow"},
    {TLook::PressedStart, u"pressed start"},
    {TLook::Disabled, u"disabled"},
    {TLook::Page, u"page 40 of 100"},
    {TLook::PageAtEnd, u"page at the end"},
};

void Apply(TShowcaseBar* B, TLook Look) {
  B->SetRange(0, 100, 30, 0);
  switch (Look) {
    case TLook::Idle: break;
    case TLook::Over: B->Over(); break;
    case TLook::HotThumb: B->Hot(YX_SB_THUMB); break;
    case TLook::PressedThumb: B->Press(YX_SB_THUMB); break;
    case TLook::HotEnd: B->Hot(YX_SB_END_ARROW); break;
    case TLook::PressedStart: B->Press(YX_SB_START_ARROW); break;
    case TLook::Focused: B->SetCanFocused(true); break;
    case TLook::Disabled: B->SetEnabled(false); break;
    case TLook::Page: B->SetRange(0, 99, 20, 40); break;
    case TLook::PageAtEnd:
      B->SetRange(0, 99, 60, 40);
      B->Over();
      break;
  }
}

// Rows of the driven panel's content.
constexpr int kContentW = 720, kContentH = 900, kRowH = 30;

void DrawContent(TBitmap32& B) {
  B.Clear(0xFFFFFFFF);
  for (int r = 0; r * kRowH < kContentH; ++r) {
    const int y = r * kRowH;
    if (r % 2) B.FillRectS(0, y, kContentW, y + kRowH, 0xFFF2F6F9);
    B.FillRectS(12, y + 9, 24, y + 21, r % 3 == 0 ? kAccent : 0xFFB5C4D0);
    const std::u16string n = u"Row " + std::u16string(1, char16_t(u'0' + r / 10)) + char16_t(u'0' + r % 10);
    DrawLabel(B, 36, y + 8, n, kInk, 12, r % 5 == 0);
    for (int c = 1; c < 6; ++c)
      DrawLabel(B, 40 + c * 110, y + 8, u"cell " + std::u16string(1, char16_t(u'A' + c - 1)), kMutedInk, 12);
  }
  B.FillRectS(kContentW - 4, 0, kContentW, kContentH, kAccent);
  B.FillRectS(0, kContentH - 4, kContentW, kContentH, kAccent);
}

void BuildScrollBars(TWinControl* Host) {
  TDrawnPage* page = AddDrawnPage(Host, [](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    DrawLabel(B, 24, 14, u"Horizontal scroll bars", kInk, 15, true);
    for (int i = 0; i < 9; ++i) DrawLabel(B, 24 + (i % 3) * 250, 44 + (i / 3) * 50, kStates[i].Title, kMutedInk, 12);
    DrawLabel(B, 24, 196, u"Vertical scroll bars", kInk, 15, true);
    for (int i = 0; i < 9; ++i) {
      // Two lines where a title is long, under one another.
      std::u16string t = kVertStates[i].Title;
      const size_t sp = t.find(u' ');
      const int x = 24 + i * 84;
      if (sp == std::u16string::npos) {
        DrawLabel(B, x, 224, t, kMutedInk, 12);
      } else {
        DrawLabel(B, x, 218, t.substr(0, sp), kMutedInk, 12);
        DrawLabel(B, x, 232, t.substr(sp + 1), kMutedInk, 12);
      }
    }
    DrawLabel(B, 24, 452, u"Bars driving a panel (content moves in OnChange)", kInk, 15, true);
    DrawLabel(B, 420, 490, u"Each bar mirrors the panel with SetRange:", kMutedInk, 12);
    DrawLabel(B, 420, 508, u"a position in range comes back without OnChange.", kMutedInk, 12);
  });

  // ---- horizontal, one bar per look
  TShowcaseBar* focus = nullptr;
  for (int i = 0; i < 9; ++i) {
    auto* b = Place<TShowcaseBar>(page, 24 + (i % 3) * 250, 62 + (i / 3) * 50, 220, 10);
    Apply(b, kStates[i].Look);
    if (kStates[i].Look == TLook::Focused) focus = b;
  }
  // ---- vertical
  for (int i = 0; i < 9; ++i) {
    auto* b = Place<TShowcaseBar>(page, 34 + i * 84, 252, 10, 180);
    b->SetKind(sbVertical);
    Apply(b, kVertStates[i].Look);
  }

  // ---- a panel scrolled by two bars
  const int vx = 24, vy = 482, vw = 360, vh = 200;
  auto* view = Place<TYxSkinPanel>(page, vx, vy, vw, vh);
  view->SetAlpha(255);
  view->SetColor(clWhite);
  view->SetBorderColor(TColor(0xD0C4B5));
  auto* content = new TDrawnPage(page->Owner() ? page->Owner() : page, DrawContent);
  content->SetBounds(0, 0, kContentW, kContentH);
  content->SetParent(view);
  auto* vbar = Place<TYxSkinScrollBar>(page, vx + vw + 2, vy, 10, vh);
  vbar->SetKind(sbVertical);
  vbar->SetSmallChange(kRowH);
  vbar->SetLargeChange(vh);
  auto* hbar = Place<TYxSkinScrollBar>(page, vx, vy + vh + 2, vw, 10);
  hbar->SetSmallChange(20);
  hbar->SetLargeChange(vw);
  // The host side of the protocol: the bars start empty, the panel mirrors
  // its range in, and moves its content when a bar moves.
  for (TYxSkinScrollBar* b : {vbar, hbar}) {
    b->SetMin(0);
    b->SetMax(0);
    b->SetPosition(0);
    b->SetBindingWinControl(view);
    b->OnChange = [content, vbar, hbar](TObject*) {
      content->SetBounds(-hbar->Position(), -vbar->Position(), kContentW, kContentH);
    };
  }
  vbar->SetRange(0, kContentH - 1, 0, vh);
  hbar->SetRange(0, kContentW - 1, 0, vw);
  // Scrolled part of the way, as a user would: through the bars.
  vbar->SetPosition(7 * kRowH + 12);
  hbar->SetPosition(40);

  if (focus) focus->SetFocus();
}

YX_GALLERY_PAGE(gScrollBars, "scroll-bars", u"Scroll bars", 360, BuildScrollBars)

}  // namespace
}  // namespace yx::gallery
