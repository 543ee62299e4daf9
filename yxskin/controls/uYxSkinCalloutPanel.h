#pragma once
// A speech-bubble panel: a body with a triangular pointer on one side.
#include "yxskin/controls/uYxSkinPanel.h"

namespace yx {

enum TYxCalloutPosition : uint8_t { cpTop, cpLeft, cpBottom, cpRight };
YX_ENUM_NAMES(TYxCalloutPosition, "cpTop", "cpLeft", "cpBottom", "cpRight")

class TYxSkinCustomCalloutPanel : public TYxSkinCustomPanel {
  YX_CLASS(TYxSkinCustomCalloutPanel, TYxSkinCustomPanel)
 public:
  explicit TYxSkinCustomCalloutPanel(TComponent* AOwner);

  // Base width of the pointer.
  int CalloutWidth() const { return FCalloutWidth; }
  void SetCalloutWidth(int V);
  // Where the pointer's base starts along its side; 0 centres it.
  int CalloutOffset() const { return FCalloutOffset; }
  void SetCalloutOffset(int V);
  TYxCalloutPosition CalloutPosition() const { return FCalloutPosition; }
  void SetCalloutPosition(TYxCalloutPosition V);
  // How far the pointer sticks out of the body.
  int CalloutLength() const { return FCalloutLength; }
  void SetCalloutLength(int V);

  // The body without the pointer's strip (client coordinates).
  TRect BodyRect() const;
  // The pointer's apex, base start and base end.
  void GetTriangle(TPoint& Apex, TPoint& BaseStart, TPoint& BaseEnd) const;

 protected:
  void AdjustClientRect(TRect& Rect) const override;
  void DrawBody(TBitmap32* Bitmap32) override;
  void DrawBorder(TBitmap32* Bitmap32) override;

 private:
  // The callout's shape changed: the client area and the picture follow.
  void CalloutChanged();

  int FCalloutWidth = 22;
  int FCalloutOffset = 0;
  TYxCalloutPosition FCalloutPosition = cpTop;
  int FCalloutLength = 11;
};

class TYxSkinCalloutPanel : public TYxSkinCustomCalloutPanel {
  YX_CLASS(TYxSkinCalloutPanel, TYxSkinCustomCalloutPanel)
 public:
  explicit TYxSkinCalloutPanel(TComponent* AOwner) : TYxSkinCustomCalloutPanel(AOwner) {}
  static void Publish(TPublisher<TYxSkinCalloutPanel>& P);
};

}  // namespace yx
