#pragma once
// A skin picture shown inside a circle (the ellipse inscribed in the
// control) on a background colour: an avatar or an icon badge. It is a
// panel, so it can hold controls, but it draws none of the panel's own fill,
// border, picture or caption.
#include "yxskin/controls/uYxSkinPanel.h"

namespace yx {

class TYxSkinCircleShape : public TYxSkinCustomPanel {
  YX_CLASS(TYxSkinCircleShape, TYxSkinCustomPanel)
 public:
  explicit TYxSkinCircleShape(TComponent* AOwner);
  static void Publish(TPublisher<TYxSkinCircleShape>& P);

  // The circle's background colour. Shows at the next repaint.
  TColor Color() const { return FCircleColor; }
  void SetColor(TColor Value) { FCircleColor = Value; }
  // The skin picture shown in the circle; none shows only the background
  // behind the control.
  const TYxResID& Picture() const { return FPicture; }
  void SetPicture(const TYxResID& Value);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;

 private:
  // Not FColor: that is the base control's background colour, which the
  // circle leaves alone.
  TColor FCircleColor = TColor(15447836);
  TYxResID FPicture;
};

// Makes the circle shape known to the component reader by class name.
void RegisterYxSkinCircleShapeClasses();

}  // namespace yx
