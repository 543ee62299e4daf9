#pragma once
// A separator line: horizontal or vertical, solid or dashed, with one or two
// colour-gradient bands laid over it (centred, at the start or at the end).
//
// The thickness is the control's Height for a horizontal line and its Width
// for a vertical one; the length is the other dimension.
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/svg/uYxSkinGraphics.h"

namespace yx {

enum TLineKind : uint8_t { lkHorizontal, lkVertical };
YX_ENUM_NAMES(TLineKind, "lkHorizontal", "lkVertical")

class TYxSkinLine : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinLine, TYxSkinCustomControl)
 public:
  explicit TYxSkinLine(TComponent* AOwner);
  static void Publish(TPublisher<TYxSkinLine>& P);

  TLineKind Kind() const { return FKind; }
  // Stores a new kind; then, changed or not, swaps Width and Height when the
  // proportions do not suit the kind (a horizontal line taller than wide, a
  // vertical one wider than tall).
  void SetKind(TLineKind Value);
  // Length of each gradient band in percent of the line's length. Values
  // outside 0..100 are ignored, but a different value repaints all the same.
  int GradientSize() const { return FGradientSize; }
  void SetGradientSize(int Value);
  bool ActiveGradient() const { return FActiveGradient; }
  void SetActiveGradient(bool Value);
  // Colour at the inner end of a band.
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor Value);
  // The line's colour. Hides the base's background colour of the same name.
  TColor Color() const { return FLineColor; }
  void SetColor(TColor Value);
  // Keeps the thickness at 3 pixels; applies at the next size change.
  bool AutoSize() const { return FLineAutoSize; }
  void SetAutoSize(bool Value) override { FLineAutoSize = Value; }
  TGradientAlign GradientAlign() const { return FGradientAlign; }
  void SetGradientAlign(TGradientAlign Value);
  // Colour at the outer end of a band.
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor Value);
  TYxPenStyle Style() const { return FStyle; }
  void SetStyle(TYxPenStyle Value);

  // Applies the thickness rules (AutoSize: 3; otherwise at least 1) to the
  // new size.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void WMSize(TMessage& Message);

 private:
  void Changed();
  // The thickness the rules allow for Thickness.
  int AllowedThickness(int Thickness) const;

  TLineKind FKind = lkHorizontal;
  int FGradientSize = 60;
  bool FActiveGradient = true;
  TColor FGradientStartColor = TColor(12364428);
  // Not FColor/FAutoSize: those are the base control's background colour
  // and auto-size flag, which the line leaves alone.
  TColor FLineColor = TColor(16644339);
  bool FLineAutoSize = false;
  TGradientAlign FGradientAlign = TGradientAlign::gaCenter;
  TColor FGradientEndColor = TColor(16644339);
  TYxPenStyle FStyle = TYxPenStyle::psSolid;
};

// Makes the line known to the component reader by class name.
void RegisterYxSkinLineClasses();

}  // namespace yx
