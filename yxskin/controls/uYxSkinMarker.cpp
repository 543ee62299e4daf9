#include "yxskin/controls/uYxSkinMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Paths.h"
#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/text/TextLayout.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

TYxSkinMarker::TYxSkinMarker(TComponent* AOwner)
    : TComponent(AOwner),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {
  FPen->SetStyle(psSolid);
  FBrush->SetColor(TColor(16481820));
  FFont->SetColor(clWhite);
  FFont->SetSize(9);
}

TYxSkinMarker::~TYxSkinMarker() = default;

void TYxSkinMarker::Publish(TPublisher<TYxSkinMarker>& P) {
  using C = TYxSkinMarker;
  // No defaults: always written, except the empty text and round size.
  P.Property("Alpha", &C::Alpha, &C::SetAlpha);
  P.Property("Text", &C::Text, &C::SetText).Default(String());
  P.Property("Font", &C::Font);
  P.Property("Pen", &C::Pen);
  P.Property("Brush", &C::Brush);
  P.Property("X", &C::X, &C::SetX);
  P.Property("Y", &C::Y, &C::SetY);
  P.Property("Width", &C::Width, &C::SetWidth);
  P.Property("Height", &C::Height, &C::SetHeight);
  P.Property("RoundSize", &C::RoundSize, &C::SetRoundSize).Default(0);
}

void TYxSkinMarker::SetFont(TFont* Value) {
  if (Value && Value != FFont.get()) FFont->Assign(Value);
}

void TYxSkinMarker::SetPen(TPen* Value) {
  if (Value && Value != FPen.get()) FPen->Assign(Value);
}

void TYxSkinMarker::SetBrush(TBrush* Value) {
  if (Value && Value != FBrush.get()) FBrush->Assign(Value);
}

// ================================================================ TYxSkinCircleMarker

namespace {

// The badge is composed in a small tile holding a copy of what the DC shows
// under it, then copied back: the vector renderer blends exactly, and the DC
// keeps its clipping.
constexpr int kTileMargin = 2;

}  // namespace

void TYxSkinCircleMarker::Draw(HDC DC) {
  if (!DC) return;
  TControl* scaleRef = Application() ? Application()->MainForm() : nullptr;
  const int W = GetDPIScaledPixels(scaleRef, Width());
  const int H = GetDPIScaledPixels(scaleRef, Height());
  const int R = GetDPIScaledPixels(scaleRef, RoundSize());
  const int X0 = GetDPIScaledPixels(scaleRef, X());
  const int Y0 = GetDPIScaledPixels(scaleRef, Y());
  const TRect box(X0, Y0, X0 + W, Y0 + H);

  TBitmap32 tile;
  TFontData font;
  font.Name = Font()->Name();
  font.SetSize(GetDPIScaledPixels(scaleRef, Font()->Size()));
  font.Style = 0;
  font.Color = Font()->Color();
  tile.Font() = font;
  // The text is not clipped to the box: a long text may reach out of it.
  const TSize ext = Text().empty() ? TSize{0, 0} : tile.TextExtent(Text());
  const int cx = X0 + W / 2, cy = Y0 + H / 2;
  TRect area(std::min(box.Left, cx - ext.cx / 2 - 1), std::min(box.Top, cy - ext.cy / 2 - 1),
             std::max(box.Right, cx + (ext.cx + 1) / 2 + 1), std::max(box.Bottom, cy + (ext.cy + 1) / 2 + 1));
  area.Left -= kTileMargin;
  area.Top -= kTileMargin;
  area.Right += kTileMargin;
  area.Bottom += kTileMargin;
  // Only what the DC can show needs composing: a huge badge must not make a
  // huge tile.
  TRect clip;
  if (GetClipBox(DC, &clip) == ERROR || !IntersectRect(area, area, clip)) return;
  if (area.Width() <= 0 || area.Height() <= 0) return;
  tile.SetSize(area.Width(), area.Height());
  tile.Clear(0);
  HDC tileDC = CreateSurfaceDC(&tile);
  BitBlt(tileDC, 0, 0, tile.Width(), tile.Height(), DC, area.Left, area.Top, SRCCOPY);
  // Merging keeps a see-through destination correct as well as an opaque one.
  tile.SetCombineMode(cmMerge);

  // Shape coordinates put pixel centres on whole numbers, ours on halves.
  const TFloat ox = TFloat(-area.Left) + 0.5f, oy = TFloat(-area.Top) + 0.5f;
  TArrayOfArrayOfFloatPoint plate;
  if (W <= 0 || H <= 0) {
    // No box: no plate (the text may still show).
  } else if (R > 0) {
    const auto path = CreateRoundRectangle(box, R);
    plate = path->Path();
  } else {
    const TFloatPoint radii(TFloat(W) / 2, TFloat(H) / 2);
    plate.push_back(Ellipse(FloatPoint(X0 + radii.X, Y0 + radii.Y), radii,
                            std::max(8, CalculateCircleSteps(std::max(radii.X, radii.Y)))));
  }
  for (TArrayOfFloatPoint& poly : plate)
    for (TFloatPoint& p : poly) {
      p.X += ox;
      p.Y += oy;
    }
  if (!plate.empty()) {
    if (Brush()->Style() != bsClear)
      PolyPolygonFS(tile, plate, ::yx::SetAlpha(Color32(Brush()->Color()), Alpha()), pfWinding);
    if (Pen()->Style() != psClear)
      PolyPolylineFS(tile, plate, ::yx::SetAlpha(Color32(Pen()->Color()), Alpha()), true, 1.0f, jsMiter, esButt);
  }
  if (!Text().empty())
    tile.RenderText(TRect(box.Left - area.Left, box.Top - area.Top, box.Right - area.Left, box.Bottom - area.Top),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, Text(), 1,
                    Color32(Font()->Color()) | 0xFF000000u);

  BitBlt(DC, area.Left, area.Top, tile.Width(), tile.Height(), tileDC, 0, 0, SRCCOPY);
  DeleteDC(tileDC);
}

void RegisterYxSkinMarkerClasses() { RegisterClass(TYxSkinCircleMarker::StaticClass()); }

}  // namespace yx
