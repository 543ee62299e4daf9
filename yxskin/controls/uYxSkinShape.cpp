#include "yxskin/controls/uYxSkinShape.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Polygons.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

namespace {

constexpr TFloat kMiterLimit = 4;

TColor32 Opaque(TColor C) { return Color32(C) | 0xFF000000u; }

}  // namespace

// The shape's outline starts invisible while a pen's published Visible
// defaults to True: a pen made visible would not be written and would come
// back invisible from a form file. Its visibility is always written.
class TYxSkinShapePen : public TYxPen {
  YX_CLASS(TYxSkinShapePen, TYxPen)
 public:
  TYxSkinShapePen() = default;
  static void Publish(TPublisher<TYxSkinShapePen>& P) {
    P.Property("Visible", &TYxBrush::GetVisible, &TYxBrush::SetVisible);
  }
};

TYxSkinCustomShape::TYxSkinCustomShape(TComponent* AOwner)
    : TYxSkinCustomControl(AOwner), FPen(std::make_unique<TYxSkinShapePen>()), FBrush(std::make_unique<TYxBrush>()) {
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 65;
  FHeight = 65;
  FPen->SetVisible(false);
  FPen->SetColor(TColor(5664760));
  FPen->SetWidth(2);
  FPen->SetStyle(TYxPenStyle::psSolid);
  FPen->SetOnChanged([this](TObject* Sender) { DoGraphicsChanged(Sender); });
  FBrush->SetOnChanged([this](TObject* Sender) { DoGraphicsChanged(Sender); });
}

TYxSkinCustomShape::~TYxSkinCustomShape() {
  // The handlers point back here: no notification may outlive the shape.
  FPen->SetOnChanged(nullptr);
  FBrush->SetOnChanged(nullptr);
}

void TYxSkinCustomShape::DoGraphicsChanged(TObject*) { Invalidate(); }

void TYxSkinCustomShape::SetAlpha(uint8_t Value) {
  if (Value == FAlpha) return;
  FAlpha = Value;
  Invalidate();
}

void TYxSkinCustomShape::SetShape(TYxShapeKind Value) {
  if (Value == FShape) return;
  FShape = Value;
  Invalidate();
}

void TYxSkinCustomShape::SetBrush(TYxBrush* Value) {
  if (!Value || Value == FBrush.get()) return;
  FBrush->SetColor(Value->GetColor());
  FBrush->SetVisible(Value->GetVisible());
}

void TYxSkinCustomShape::SetPen(TYxPen* Value) {
  if (!Value || Value == FPen.get()) return;
  FPen->SetColor(Value->GetColor());
  FPen->SetVisible(Value->GetVisible());
  FPen->SetWidth(Value->GetWidth());
  FPen->SetStyle(Value->GetStyle());
}

void TYxSkinCustomShape::SetRoundRadius(int Value) {
  if (Value == FRoundRadius) return;
  FRoundRadius = std::max(Value, 1);
  if (FShape == skRoundRect || FShape == skRoundSquare) Invalidate();
}

void TYxSkinCustomShape::SetSvgPath(const String& Value) {
  if (Value == FSvgPath) return;
  FSvgPath = Value;
  if (FShape == skSVG) Invalidate();
}

TArrayOfFloatPoint TYxSkinCustomShape::OutlinePolygon() const {
  const TFloat W = TFloat(Width()), H = TFloat(Height());
  const TFloat CX = W / 2, CY = H / 2;
  const TFloat D = FPen->GetVisible() ? TFloat(FPen->GetWidth()) / 2 : 0;
  // Rectangles collapsed to nothing (or turned inside out on a control too
  // small for the inset) draw nothing.
  auto box = [&](TFloat Right, TFloat Bottom, bool Rounded) -> TArrayOfFloatPoint {
    const TFloatRect r(D + 1, D + 1, Right, Bottom);
    if (!(r.Right > r.Left) || !(r.Bottom > r.Top)) return {};
    // RoundRect keeps the radius within half the smaller side, so a large
    // radius makes a capsule instead of a figure larger than the control.
    return Rounded ? RoundRect(r, TFloat(FRoundRadius)) : Rectangle(r);
  };
  switch (FShape) {
    case skCircle: {
      const TFloat R = std::min(CX, CY) - 1 - D;
      if (!(R > 0)) return {};
      return Circle(FloatPoint(CX, CY), R, CalculateCircleSteps(R));
    }
    case skEllipse: {
      // Inscribed in the same inset box as the rectangle; the step count of
      // the smaller radius, like the circle.
      const TFloat RX = CX - 1 - D, RY = CY - 1 - D;
      if (!(RX > 0) || !(RY > 0)) return {};
      return Ellipse(FloatPoint(CX, CY), FloatPoint(RX, RY), CalculateCircleSteps(std::min(RX, RY)));
    }
    case skRectangle: return box(W - 1 - D, H - 1 - D, false);
    case skRoundRect: return box(W - 1 - D, H - 1 - D, true);
    case skSquare:
    case skRoundSquare: {
      const TFloat E = std::min(W, H);
      return box(E - 1 - D, E - 1 - D, FShape == skRoundSquare);
    }
    case skSVG: break;
  }
  return {};
}

void TYxSkinCustomShape::DrawSvg(TBitmap32* B) {
  const TArrayOfArrayOfFloatPoint polys = FlattenSvgPathData(FSvgPath);
  if (polys.empty()) return;
  if (FBrush->GetVisible()) PolyPolygonFS(*B, polys, ::yx::SetAlpha(Color32(FBrush->GetColor()), FAlpha), pfAlternate);
  // The pen's style does not apply to path figures: always a solid line.
  if (FPen->GetVisible())
    PolyPolylineFS(*B, polys, Opaque(FPen->GetColor()), true, TFloat(FPen->GetWidth()), jsMiter, esButt,
                   kMiterLimit);
}

void TYxSkinCustomShape::DrawBody(TBitmap32* B) {
  inherited::DrawBody(B);
  if (!B || B->Empty()) return;
  if (FShape == skSVG) {
    DrawSvg(B);
    return;
  }
  const TArrayOfFloatPoint P = OutlinePolygon();
  if (P.empty()) return;
  if (FBrush->GetVisible()) PolygonFS(*B, P, ::yx::SetAlpha(Color32(FBrush->GetColor()), FAlpha), pfAlternate);
  if (!FPen->GetVisible()) return;
  const TColor32 pen = Opaque(FPen->GetColor());
  const TFloat width = TFloat(FPen->GetWidth());
  switch (FPen->GetStyle()) {
    case TYxPenStyle::psSolid: PolylineFS(*B, P, pen, true, width, jsMiter, esButt, kMiterLimit); break;
    case TYxPenStyle::psDot:
    case TYxPenStyle::psDash: {
      const TArrayOfFloat pattern =
          FPen->GetStyle() == TYxPenStyle::psDot ? TArrayOfFloat{5, 3, 5, 3} : TArrayOfFloat{21, 7, 21, 7};
      for (const TArrayOfFloatPoint& dash : BuildDashedLine(P, pattern, 0, true))
        PolylineFS(*B, dash, pen, false, width, jsMiter, esButt, kMiterLimit);
      break;
    }
  }
}

void TYxSkinShape::Publish(TPublisher<TYxSkinShape>& P) {
  using C = TYxSkinCustomShape;
  P.Property("Alpha", &C::Alpha, &C::SetAlpha).Default(uint8_t(255));
  P.Property("Shape", &C::Shape, &C::SetShape).Default(skCircle);
  P.Property("Brush", &C::Brush);
  P.Property("Pen", &C::Pen);
  P.Property("RoundRadius", &C::RoundRadius, &C::SetRoundRadius).Default(8);
  P.Property("SvgPath", &C::SvgPath, &C::SetSvgPath);
}

void RegisterYxSkinShapeClasses() { RegisterClass(TYxSkinShape::StaticClass()); }

}  // namespace yx
