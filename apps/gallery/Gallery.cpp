#include "apps/gallery/Gallery.h"

#include <algorithm>

namespace yx::gallery {

std::vector<TPage>& Pages() {
  static std::vector<TPage> pages;
  return pages;
}

TDrawnPage::TDrawnPage(TComponent* AOwner, std::function<void(TBitmap32&)> Draw)
    : TCustomPaintBox32(AOwner), FDraw(std::move(Draw)) {}

void TDrawnPage::DoPaintBuffer() {
  TBitmap32* b = Buffer();
  b->Clear(kClient);
  if (FDraw) FDraw(*b);
}

TDrawnPage* AddDrawnPage(TWinControl* Host, std::function<void(TBitmap32&)> Draw) {
  auto* p = new TDrawnPage(Host->Owner() ? Host->Owner() : Host, std::move(Draw));
  p->SetParent(Host);
  p->SetAlign(alClient);
  return p;
}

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
  DrawCheckerboard(Dst, r, std::max(4, Zoom * 2));
  for (int y = 0; y < Src.Height(); ++y)
    for (int x = 0; x < Src.Width(); ++x) {
      TColor32 c = Src.ScanLine(y)[x];
      if ((c >> 24) == 0) continue;
      for (int dy = 0; dy < Zoom; ++dy)
        for (int dx = 0; dx < Zoom; ++dx) Dst.SetPixelTS(X + x * Zoom + dx, Y + y * Zoom + dy, c);
    }
}

}  // namespace yx::gallery
