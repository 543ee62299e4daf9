#pragma once
// Badges painted onto a device context that the application supplies: a
// round (or rounded-rectangle) plate with centred text, e.g. the count of
// unread items drawn over an icon.
//
// A marker is a passive description. Changing its values notifies nobody;
// the application calls Draw again (typically from its own paint handler).
#include <memory>

#include "platform/vcl/Components.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"

namespace yx {

class TYxSkinMarker : public TComponent {
  YX_CLASS(TYxSkinMarker, TComponent)
 public:
  explicit TYxSkinMarker(TComponent* AOwner);
  ~TYxSkinMarker() override;
  static void Publish(TPublisher<TYxSkinMarker>& P);

  // Paints the badge onto DC.
  virtual void Draw(HDC DC) = 0;

  // Opacity of the plate and its outline (the text is opaque).
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value) { FAlpha = Value; }
  const String& Text() const { return FText; }
  void SetText(const String& Value) { FText = Value; }
  // Name, size (points) and colour are used; the style is not.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  // Colour and style (psClear: no outline) are used; the width is not: the
  // outline is one pixel wide.
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value);
  // Colour and style (bsClear: no plate) are used.
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value);
  // The plate's box, in the DC's logical coordinates.
  int X() const { return FX; }
  void SetX(int Value) { FX = Value; }
  int Y() const { return FY; }
  void SetY(int Value) { FY = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  // 0: the plate is the ellipse in the box; above 0 a rounded rectangle.
  int RoundSize() const { return FRoundSize; }
  void SetRoundSize(int Value) { FRoundSize = Value; }

 private:
  int FWidth = 19;
  std::unique_ptr<TPen> FPen;
  int FX = 0;
  int FY = 0;
  std::unique_ptr<TBrush> FBrush;
  int FHeight = 19;
  std::unique_ptr<TFont> FFont;
  String FText = u"0";
  uint8_t FAlpha = 255;
  int FRoundSize = 0;
};

class TYxSkinCircleMarker : public TYxSkinMarker {
  YX_CLASS(TYxSkinCircleMarker, TYxSkinMarker)
 public:
  explicit TYxSkinCircleMarker(TComponent* AOwner) : TYxSkinMarker(AOwner) {}

  // The plate, its outline and the text centred in the box, anti-aliased and
  // blended over what DC shows. Nothing for a null DC.
  void Draw(HDC DC) override;
};

// Makes the circle marker known to the component reader by class name.
void RegisterYxSkinMarkerClasses();

}  // namespace yx
