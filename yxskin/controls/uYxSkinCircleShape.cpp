#include "yxskin/controls/uYxSkinCircleShape.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Gdi.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

TYxSkinCircleShape::TYxSkinCircleShape(TComponent* AOwner) : TYxSkinCustomPanel(AOwner) {
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                               csOpaque,          csDoubleClicks, csReplicatable};
  FWidth = 120;
  FHeight = 120;
  SetAlpha(0);
  SetBorderSides(TSides{});
}

void TYxSkinCircleShape::Publish(TPublisher<TYxSkinCircleShape>& P) {
  using C = TYxSkinCircleShape;
  // The panel's values keep the panel's defaults, so the constructor's
  // Alpha 0 and empty border are always written.
  PublishPanelLook(P);
  // No default: always written.
  P.Property("Color", &C::Color, &C::SetColor).Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Picture", &C::Picture, &C::SetPicture).Default(String());
}

void TYxSkinCircleShape::SetPicture(const TYxResID& Value) {
  if (Value == FPicture) return;
  FPicture = Value;
  Invalidate();
}

void TYxSkinCircleShape::DrawBody(TBitmap32* B) {
  // None of the panel's drawing: only the picture in its circle.
  if (!B || B->Empty() || FPicture.empty()) return;
  TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(FPicture, true);
  if (!pic || pic->Empty()) return;
  // A picture that is not drawn blended is an opaque picture: its alpha
  // channel is not part of what it shows.
  TBitmap32 opaque;
  const TBitmap32* shown = pic;
  if (pic->DrawMode() != dmBlend) {
    opaque.Assign(*pic);
    for (int y = 0; y < opaque.Height(); ++y) {
      TColor32* row = opaque.ScanLine(y);
      for (int x = 0; x < opaque.Width(); ++x) row[x] |= 0xFF000000u;
    }
    shown = &opaque;
  }
  HDC dc = CreateSurfaceDC(B);
  DrawImageInCircle(dc, TRect(0, 0, Width(), Height()), shown, FCircleColor);
  DeleteDC(dc);
}

void RegisterYxSkinCircleShapeClasses() { RegisterClass(TYxSkinCircleShape::StaticClass()); }

}  // namespace yx
