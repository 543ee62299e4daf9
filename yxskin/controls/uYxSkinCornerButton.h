#pragma once
// The corner button: the colour button's flat fill with a chosen set of
// rounded corners (the others square) and a border of selectable width.
#include "yxskin/controls/uYxSkinColorButton.h"

namespace yx {

class TYxSkinCustomCornerButton : public TYxSkinCustomColorButton {
  YX_CLASS(TYxSkinCustomCornerButton, TYxSkinCustomColorButton)
 public:
  explicit TYxSkinCustomCornerButton(TComponent* AOwner);

  // The rounded corners; the others are square.
  TYxCorners Corners() const { return FCorners; }
  void SetCorners(TYxCorners V);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int V);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;

 private:
  TYxCorners FCorners{TYxCorner::TopLeft, TYxCorner::TopRight, TYxCorner::BottomLeft, TYxCorner::BottomRight};
  int FBorderWidth = 1;
};

class TYxSkinCornerButton : public TYxSkinCustomCornerButton {
  YX_CLASS(TYxSkinCornerButton, TYxSkinCustomCornerButton)
 public:
  explicit TYxSkinCornerButton(TComponent* AOwner) : TYxSkinCustomCornerButton(AOwner) {}
  static void Publish(TPublisher<TYxSkinCornerButton>& P);
};

void RegisterYxSkinCornerButtonClasses();

}  // namespace yx
