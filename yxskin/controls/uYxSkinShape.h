#pragma once
// A decorative vector figure: circle, ellipse, rectangle, rounded rectangle,
// square, rounded square, or a figure given as SVG path data, filled with a
// translucent brush and outlined with a solid, dotted or dashed pen.
//
// Figures are inset from the control's edges by one pixel plus half the pen
// width when the pen is visible, so the outline stays inside the control.
// Squares sit at the top-left corner of the control. An SVG figure is drawn
// in its own coordinates, not scaled to the control.
#include <memory>

#include "platform/gfx/VectorUtils.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/svg/uYxSkinGraphics.h"

namespace yx {

enum TYxShapeKind : uint8_t { skCircle, skEllipse, skRectangle, skRoundRect, skRoundSquare, skSquare, skSVG };
YX_ENUM_NAMES(TYxShapeKind, "skCircle", "skEllipse", "skRectangle", "skRoundRect", "skRoundSquare", "skSquare",
              "skSVG")

class TYxSkinCustomShape : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinCustomShape, TYxSkinCustomControl)
 public:
  explicit TYxSkinCustomShape(TComponent* AOwner);
  ~TYxSkinCustomShape() override;

  // Opacity of the fill; the outline is always opaque.
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value);
  TYxShapeKind Shape() const { return FShape; }
  void SetShape(TYxShapeKind Value);
  // The owned fill and outline. Any change of their values repaints.
  TYxBrush* Brush() const { return FBrush.get(); }
  // Copies Color and Visible of Value.
  void SetBrush(TYxBrush* Value);
  TYxPen* Pen() const { return FPen.get(); }
  // Copies Color, Visible, Width and Style of Value.
  void SetPen(TYxPen* Value);
  // Corner radius of the rounded figures; values below 1 are stored as 1.
  // Repaints only when a rounded figure is shown.
  int RoundRadius() const { return FRoundRadius; }
  void SetRoundRadius(int Value);
  // Path data of skSVG; repaints only when the SVG figure is shown.
  const String& SvgPath() const { return FSvgPath; }
  void SetSvgPath(const String& Value);

  // The outline polygon of the current non-SVG figure for the control's
  // size (empty for skSVG or when the figure has no room).
  TArrayOfFloatPoint OutlinePolygon() const;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void DoGraphicsChanged(TObject* Sender);

 private:
  void DrawSvg(TBitmap32* B);

  TYxShapeKind FShape = skCircle;
  uint8_t FAlpha = 255;
  std::unique_ptr<TYxPen> FPen;
  std::unique_ptr<TYxBrush> FBrush;
  int FRoundRadius = 8;
  String FSvgPath;
};

class TYxSkinShape : public TYxSkinCustomShape {
  YX_CLASS(TYxSkinShape, TYxSkinCustomShape)
 public:
  explicit TYxSkinShape(TComponent* AOwner) : TYxSkinCustomShape(AOwner) {}
  static void Publish(TPublisher<TYxSkinShape>& P);
};

// Makes the shape known to the component reader by class name.
void RegisterYxSkinShapeClasses();

}  // namespace yx
