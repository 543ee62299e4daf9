#pragma once
// The skinned label: a caption with alignment, ellipsis, glow, automatic
// size and an optional rounded background, drawn over what lies behind it.
#include <memory>

#include "yxskin/controls/uYxSkinPanel.h"

namespace yx {

enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
YX_ENUM_NAMES(TVerticalAlignment, "taAlignTop", "taAlignBottom", "taVerticalCenter")

class TYxSkinCustomLabel : public TYxSkinCustomPanel {
  YX_CLASS(TYxSkinCustomLabel, TYxSkinCustomPanel)
 public:
  explicit TYxSkinCustomLabel(TComponent* AOwner);
  ~TYxSkinCustomLabel() override;

  TYxLightClass* Light() const { return FLight.get(); }
  // Copies the values (the label keeps its own light).
  void SetLight(TYxLightClass* V);
  // Size follows the caption (not with a rounded background).
  void SetAutoSize(bool V) override;
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment V);
  TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
  void SetAlignmentHorizontal(TAlignment V);
  bool WordWap() const { return FWordWap; }
  void SetWordWap(bool V);
  // Choosing an ellipsis turns AutoSize off.
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition V);
  int RoundSize() const { return FRoundSize; }
  void SetRoundSize(int V);
  bool RoundBackground() const { return FRoundBackground; }
  void SetRoundBackground(bool V);

  // The DrawText flags the caption is drawn with, and the rectangle.
  uint32_t TextFlags() const;
  TRect TextRect();
  // Takes the caption's size in the label's font (position kept).
  virtual void AdjustBounds();

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Loaded() override;
  void DrawBody(TBitmap32* Bitmap32) override;
  virtual void PaintText(TBitmap32* Bitmap32);

 private:
  std::unique_ptr<TYxLightClass> FLight;
  TVerticalAlignment FAlignmentVertical = taAlignTop;
  TAlignment FAlignmentHorizontal = taLeftJustify;
  bool FWordWap = false;
  TEllipsisPosition FEllipsisPosition = epNone;
  int FRoundSize = 5;
  bool FRoundBackground = false;
  bool FLightShown = false;
};

class TYxSkinLabel : public TYxSkinCustomLabel {
  YX_CLASS(TYxSkinLabel, TYxSkinCustomLabel)
 public:
  explicit TYxSkinLabel(TComponent* AOwner) : TYxSkinCustomLabel(AOwner) {}
  static void Publish(TPublisher<TYxSkinLabel>& P);
};

}  // namespace yx
