#pragma once
// Skinned panels: a container that veils what lies behind it with a
// translucent colour, a gradient or a picture, with an optional centred
// caption and a one- or two-line border; and the bordered panel whose
// 2-pixel frame is cut from a skin picture and turns hot under the pointer
// or while the focus is inside.
#include "platform/vcl/ExtCtrls.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TYxSkinCustomPanel : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinCustomPanel, TYxSkinCustomControl)
 public:
  // The border, transparency and background properties every published
  // panel shares, in their stream order.
  template <class T>
  static void PublishPanelLook(TPublisher<T>& P) {
    using C = TYxSkinCustomPanel;
  P.Property("Alpha", &C::Alpha, &C::SetAlpha).Default(uint8_t(192));
  P.Property("BorderAlpha", &C::BorderAlpha, &C::SetBorderAlpha).Default(uint8_t(255));
  P.Property("BorderSides", &C::BorderSides, &C::SetBorderSides).Default(TSides{sdLeft, sdTop, sdRight, sdBottom});
  P.Property("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(TColor(0xD9CBBA));
  P.Property("CaptionVisible", &C::CaptionVisible, &C::SetCaptionVisible).Default(false);
  P.Property("BackgroundFillType", &C::BackgroundFillType, &C::SetBackgroundFillType).Default(ftNormal);
  P.Property("BackgroundImage", &C::BackgroundImage, &C::SetBackgroundImage);
  P.Property("BackgroundOffsetX", &C::BackgroundOffsetX, &C::SetBackgroundOffsetX).Default(0);
  P.Property("BackgroundOffsetY", &C::BackgroundOffsetY, &C::SetBackgroundOffsetY).Default(0);
  }
  explicit TYxSkinCustomPanel(TComponent* AOwner);

  TSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TSides V);
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t V);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor V);
  bool DoubleBorder() const { return FDoubleBorder; }
  void SetDoubleBorder(bool V);
  // Kept for form files; the panel itself does not use them.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V) { FAlignment = V; }
  bool ActiveHitTest() const { return FActiveHitTest; }
  void SetActiveHitTest(bool V) { FActiveHitTest = V; }
  const TYxResID& BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(const TYxResID& V);
  // Where an unscaled (ftNormal) picture is drawn; shows at the next repaint.
  int BackgroundOffsetX() const { return FBackgroundOffsetX; }
  void SetBackgroundOffsetX(int V) { FBackgroundOffsetX = V; }
  int BackgroundOffsetY() const { return FBackgroundOffsetY; }
  void SetBackgroundOffsetY(int V) { FBackgroundOffsetY = V; }
  uint8_t BorderAlpha() const { return FBorderAlpha; }
  void SetBorderAlpha(uint8_t V);
  TYxPngFillType BackgroundFillType() const { return FBackgroundFillType; }
  void SetBackgroundFillType(TYxPngFillType V);
  bool CaptionVisible() const { return FCaptionVisible; }
  void SetCaptionVisible(bool V);
  // Length of a gradient band in percent of the width or height.
  int GradientSize() const { return FGradientSize; }
  void SetGradientSize(int V);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor V);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor V);
  TGradientAlign GradientAlign() const { return FGradientAlign; }
  void SetGradientAlign(TGradientAlign V);
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection V);

  // After the fill and caption of a translucent panel (Alpha below 255).
  TYxCustomDrawEvent OnCustomDraw;

 protected:
  void AdjustClientRect(TRect& Rect) const override;
  void DrawBody(TBitmap32* Bitmap32) override;
  virtual void DrawBorder(TBitmap32* Bitmap32);
  // The colour or gradient fill, then the background picture.
  void DrawFill(TBitmap32* Bitmap32);
  void DrawBackgroundPicture(TBitmap32* Bitmap32);
  void DrawCaption(TBitmap32* Bitmap32);
  void DoFillGradientColor(TBitmap32* Bitmap32);
  // The font in pixels for this control (DPI-scaled).
  TFontData ScaledFontData();
  // Whether the background picture, drawn into Target as DrawFill draws it
  // now, replaces every pixel of Target whatever lies under it: the veil and
  // the parent's picture under it cannot show. Decided afresh on every paint.
  bool PictureHidesFill(TBitmap32* Target);

 private:
  TSides FBorderSides{sdLeft, sdTop, sdRight, sdBottom};
  uint8_t FAlpha = 192;
  TColor FBorderColor = TColor(0xD9CBBA);
  bool FDoubleBorder = true;
  TAlignment FAlignment = taLeftJustify;
  bool FActiveHitTest = false;
  TYxResID FBackgroundImage;
  int FBackgroundOffsetX = 0, FBackgroundOffsetY = 0;
  uint8_t FBorderAlpha = 255;
  TYxPngFillType FBackgroundFillType = ftNormal;
  bool FCaptionVisible = false;
  int FGradientSize = 60;
  TColor FGradientStartColor = TColor(0xFFC446);
  TGradientAlign FGradientAlign = TGradientAlign::gaCenter;
  TColor FGradientEndColor = TColor(0xFDF8F3);
  TGradientDirection FGradientDirection = gdVertical;
};

class TYxSkinPanel : public TYxSkinCustomPanel {
  YX_CLASS(TYxSkinPanel, TYxSkinCustomPanel)
 public:
  explicit TYxSkinPanel(TComponent* AOwner) : TYxSkinCustomPanel(AOwner) {}
  static void Publish(TPublisher<TYxSkinPanel>& P);

 protected:
  bool BodyHidesBackground() override;
};

class TYxSkinBorderPanel : public TYxSkinPanel {
  YX_CLASS(TYxSkinBorderPanel, TYxSkinPanel)
 public:
  explicit TYxSkinBorderPanel(TComponent* AOwner);
  static void Publish(TPublisher<TYxSkinBorderPanel>& P);

  // Focus inside the control (reported by a hosted edit or list).
  bool InControl() const { return FInControl; }
  void SetInControl(bool V);
  // The pointer is over the control.
  bool OverControl() const { return FOverControl; }
  void SetOverControl(bool V);
  // Whether pointer entry and exit drive the frame.
  bool CMMouse() const { return FCMMouse; }
  void SetCMMouse(bool V) { FCMMouse = V; }
  // Frame width the children are kept inside.
  int NCSize() const { return FNCSize; }
  void SetNCSize(int V) { FNCSize = V; }
  bool ActiveHotFrame() const { return FActiveHotFrame; }
  void SetActiveHotFrame(bool V);
  TYxResID BorderEffectHot() const { return FBorderEffectHot; }
  void SetBorderEffectHot(const TYxResID& V);
  TYxResID BorderEffectNormal() const { return FBorderEffectNormal; }
  void SetBorderEffectNormal(const TYxResID& V);
  // ViaMouse: the pointer entered (InFocus True) or left; otherwise the
  // focus entered or left a hosted control.
  void UpdateFrame(bool ViaMouse, bool InFocus);
  // Whether the hot frame shows now.
  bool ShowsHotFrame();

  void Dispatch(TMessage& Message) override;

 protected:
  void AdjustClientRect(TRect& Rect) const override;
  void DrawBody(TBitmap32* Bitmap32) override;

 private:
  bool FInControl = false;
  bool FOverControl = false;
  bool FCMMouse = true;
  TYxResID FBorderEffectHot;
  TYxResID FBorderEffectNormal;
  bool FActiveHotFrame = true;
  int FNCSize = 2;
};

}  // namespace yx
