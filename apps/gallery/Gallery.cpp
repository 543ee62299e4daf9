/*
 * Keeps the registry of gallery pages and builds the gallery's main window around it. Pages push
 * themselves into one vector, which SortPages orders and FindPage searches. TGalleryForm creates
 * the skinned form, a TNavList on the left and a content panel. Its Show builds each page lazily
 * into a host panel under that content panel. A click in the nav list calls Show, and Show writes
 * the selection back into the list.
 */
#include "apps/gallery/Gallery.h"

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinNCButton.h"

namespace yx::gallery {

// Created on first call, so static registrations that run before main in any translation unit find
// the vector ready.
std::vector<TPage>& Pages() {
  static std::vector<TPage> pages;
  return pages;
}

// Stable sort: pages with equal Order keep the order they were pushed in.
void SortPages() {
  std::stable_sort(Pages().begin(), Pages().end(), [](const TPage& a, const TPage& b) { return a.Order < b.Order; });
}

int FindPage(const std::string& Name) {
  for (size_t i = 0; i < Pages().size(); ++i)
    if (Pages()[i].Name == Name) return int(i);
  return -1;
}

namespace {

constexpr int kNavWidth = 200;
// Row i of the nav list starts at kHeaderHeight + i * kRowHeight, so row 2 spans y 124 to 158.
constexpr int kRowHeight = 34;
constexpr int kHeaderHeight = 56;

// The list of pages on the left, painted like the skin's navigation.
class TNavList : public TCustomPaintBox32 {
 public:
  explicit TNavList(TComponent* AOwner) : TCustomPaintBox32(AOwner) {}
  std::function<void(int)> OnSelect;
  int Selected = 0;
  int Hot = -1;

 protected:
  void DoPaintBuffer() override {
    TBitmap32& b = *Buffer();
    b.Clear(0xFFF7FAFC);
    b.FillRectS(b.Width() - 1, 0, b.Width(), b.Height(), 0xFFC9D6DF);
    DrawLabel(b, 18, 18, u"YxSkin", kAccent, 20, true);
    DrawLabel(b, 96, 24, u"gallery", kMutedInk, 13);
    for (int i = 0; i < int(Pages().size()); ++i) {
      int y = kHeaderHeight + i * kRowHeight;
      if (i == Selected) {
        b.FillRectS(0, y, b.Width() - 1, y + kRowHeight, 0xFFDDF3FF);
        b.FillRectS(0, y, 4, y + kRowHeight, kAccent);
      } else if (i == Hot) {
        b.FillRectS(0, y, b.Width() - 1, y + kRowHeight, 0xFFEDF5FA);
      }
      DrawLabel(b, 20, y + 9, Pages()[size_t(i)].Title, i == Selected ? kInk : kMutedInk, 14, i == Selected);
    }
  }
  // Integer division truncates toward zero, so Y = 30 would give row 0; the Y >= kHeaderHeight
  // test rejects it. Y = 100 gives (100 - 56) / 34 = 1, and rows past the last page give -1.
  int RowAt(int Y) const {
    int i = (Y - kHeaderHeight) / kRowHeight;
    return Y >= kHeaderHeight && i < int(Pages().size()) ? i : -1;
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomPaintBox32::MouseDown(Button, Shift, X, Y);
    int i = RowAt(Y);
    // Only the left button selects, and X is ignored.
    if (Button == mbLeft && i >= 0 && OnSelect) OnSelect(i);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    TCustomPaintBox32::MouseMove(Shift, X, Y);
    int i = RowAt(Y);
    if (i != Hot) {
      Hot = i;
      Invalidate();
    }
  }
};

}  // namespace

TGalleryForm::TGalleryForm() {
  Application()->CreateForm(Form);
  Form->SetCaption(u"YxSkin gallery");
  Form->SetBounds(60, 40, 1100, 760);
  Form->SetColor(TColor(0xF2ECE1));  // RGB 225, 236, 242
  // The showcase wears the skin: our frame, title bar and caption buttons,
  // and the soft shadow.
  auto* skin = new TYxSkinForm(Form);
  skin->SetTitleHeight(30);
  skin->SetShadowEnabled(true);
  Skin = skin;
  for (TSystemButtonKind k : {bkClose, bkMaximize, bkMinimize}) (new TYxSkinSystemButton(Form))->SetKind(k);
  auto* nav = new TNavList(Form);
  nav->SetParent(Form);
  nav->SetAlign(alLeft);
  nav->SetWidth(kNavWidth);
  nav->OnSelect = [this](int i) { Show(i); };
  Nav = nav;
  Content = new TPanel(Form);
  Content->SetParent(Form);
  Content->SetAlign(alClient);
  Content->SetBevelOuter(bvNone);
  Content->SetCaption(u"");
  // One slot per page, null until the page is first shown. All pages must be registered and sorted
  // before construction, or slots and pages fall out of step.
  Hosts.assign(Pages().size(), nullptr);
}

TGalleryForm::~TGalleryForm() = default;

void TGalleryForm::Show(int Index) {
  if (Index < 0 || Index >= int(Pages().size())) return;
  for (TPanel* h : Hosts)
    if (h) h->SetVisible(false);
  // A page is built once, on its first Show; later calls only toggle visibility.
  if (!Hosts[size_t(Index)]) {
    auto* host = new TPanel(Form);
    host->SetParent(Content);
    host->SetAlign(alClient);
    host->SetBevelOuter(bvNone);
    host->SetCaption(u"");
    Pages()[size_t(Index)].Build(host);
    Hosts[size_t(Index)] = host;
  }
  Hosts[size_t(Index)]->SetVisible(true);
  static_cast<TNavList*>(Nav)->Selected = Index;
  Nav->Invalidate();
  Current = Index;
  Form->SetCaption(u"YxSkin gallery - " + Pages()[size_t(Index)].Title);
}

TDrawnPage::TDrawnPage(TComponent* AOwner, std::function<void(TBitmap32&)> Draw)
    : TCustomPaintBox32(AOwner), FDraw(std::move(Draw)) {}

void TDrawnPage::DoPaintBuffer() {
  TBitmap32* b = Buffer();
  b->Clear(kClient);
  if (FDraw) FDraw(*b);
}

TDrawnPage* AddDrawnPage(TWinControl* Host, std::function<void(TBitmap32&)> Draw) {
  // Owned by Host's owner when it has one, so the surface lives as long as the form.
  auto* p = new TDrawnPage(Host->Owner() ? Host->Owner() : Host, std::move(Draw));
  p->SetParent(Host);
  p->SetAlign(alClient);
  return p;
}

// Cells alternate by the parity of their column plus row, counted from R's corner, and the last
// row and column are clipped to R. With Cell 6 and R.Left 10, x = 22 is column 2.
void DrawCheckerboard(TBitmap32& Dst, const TRect& R, int Cell) {
  for (int y = R.Top; y < R.Bottom; y += Cell)
    for (int x = R.Left; x < R.Right; x += Cell) {
      bool dark = ((x - R.Left) / Cell + (y - R.Top) / Cell) % 2;
      Dst.FillRectS(x, y, std::min(x + Cell, int(R.Right)), std::min(y + Cell, int(R.Bottom)),
                    dark ? 0xFFD5DADF : 0xFFF4F6F8);
    }
}

void DrawLabel(TBitmap32& Dst, int X, int Y, const std::u16string& Text, TColor32 Color, int Height, bool Bold) {
  TFontData saved = Dst.Font();
  Dst.Font().Name = u"DejaVu Sans";
  Dst.Font().Height = -Height;
  Dst.Font().Style = Bold ? fsBold : 0;
  Dst.RenderText(X, Y, Text, 0, Color);
  Dst.Font() = saved;
}

void DrawZoomed(TBitmap32& Dst, const TBitmap32& Src, int X, int Y, int Zoom) {
  TRect r(X, Y, X + Src.Width() * Zoom, Y + Src.Height() * Zoom);
  // Cells scale with Zoom but are never below 4 pixels: Zoom 3 gives 6.
  DrawCheckerboard(Dst, r, std::max(4, Zoom * 2));
  for (int y = 0; y < Src.Height(); ++y)
    for (int x = 0; x < Src.Width(); ++x) {
      TColor32 c = Src.ScanLine(y)[x];
      // Fully transparent pixels are skipped so the checkerboard shows through; source pixel (2,
      // 1) at Zoom 3 fills X+6..X+8, Y+3..Y+5.
      if ((c >> 24) == 0) continue;
      for (int dy = 0; dy < Zoom; ++dy)
        for (int dx = 0; dx < Zoom; ++dx) Dst.SetPixelTS(X + x * Zoom + dx, Y + y * Zoom + dy, c);
    }
}

}  // namespace yx::gallery
