#pragma once
// The colour button: a flat fill per state (normal, hot, pressed, a light
// grey when disabled) at a chosen opacity, either square with optional
// one-pixel border sides or with round corners (anti-aliased, or cut by a
// window region), with icons for the normal and the hot look.
#include "yxskin/controls/uYxCustomButton.h"

namespace yx {

// Face colour of a disabled colour button, and its caption colour.
constexpr TColor YX_COLORBUTTON_DISABLED = TColor(0xD3D3D3);
constexpr TColor YX_COLORBUTTON_DISABLED_CAPTION = TColor(0x8C8C8C);

// Colour as bytes (red the lowest) with an alpha, without resolving system
// colours.
TColor32 ColorButtonColor32(TColor C, uint8_t Alpha);

class TYxSkinCustomColorButton : public TYxSkinCustomButton {
  YX_CLASS(TYxSkinCustomColorButton, TYxSkinCustomButton)
 public:
  explicit TYxSkinCustomColorButton(TComponent* AOwner);

  const TYxResID& Image() const { return FImage; }
  void SetImage(const TYxResID& V);
  const TYxResID& HotImage() const { return FHotImage; }
  void SetHotImage(const TYxResID& V);
  TColor HotColor() const { return FHotColor; }
  void SetHotColor(TColor V);
  TColor NormalColor() const { return FNormalColor; }
  void SetNormalColor(TColor V);
  TColor PressedColor() const { return FPressedColor; }
  void SetPressedColor(TColor V);
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t V);
  bool RoundFrame() const { return FRoundFrame; }
  void SetRoundFrame(bool V);
  int RoundSize() const { return FRoundSize; }
  void SetRoundSize(int V);
  // Shows at the next repaint.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor V) { FBorderColor = V; }
  TSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TSides V);
  bool SmoothRound() const { return FSmoothRound; }
  void SetSmoothRound(bool V);

  // The face colour of the current look.
  TColor FaceColor() const;
  // The icon identifier of the current look.
  const TYxResID& IconID() const;

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateHandle() override;
  void DrawBody(TBitmap32* Bitmap32) override;
  void DrawFocusFrame(TBitmap32* Bitmap32) override;
  // The icon at P and the caption in A (shifted when pressed), as the
  // colour and corner buttons share them.
  void DrawIconAndCaption(TBitmap32* B, bool WithArrow);

 private:
  TYxResID FImage;
  TYxResID FHotImage;
  TColor FHotColor = TColor(0x4343E0);
  TColor FNormalColor = TColor(0x3854FF);
  uint8_t FAlpha = 255;
  bool FRoundFrame = false;
  int FRoundSize = 3;
  TColor FBorderColor = TColor(0xDFCBBB);
  TSides FBorderSides;
  bool FSmoothRound = true;
  TColor FPressedColor = TColor(0xDA9956);
};

class TYxSkinColorButton : public TYxSkinCustomColorButton {
  YX_CLASS(TYxSkinColorButton, TYxSkinCustomColorButton)
 public:
  explicit TYxSkinColorButton(TComponent* AOwner) : TYxSkinCustomColorButton(AOwner) {}
  static void Publish(TPublisher<TYxSkinColorButton>& P);

  // The colour look properties both published colour-like buttons share.
  template <class T>
  static void PublishColorLook(TPublisher<T>& P) {
    using C = TYxSkinCustomColorButton;
    using B = TYxSkinCustomButton;
    P.Property("Alpha", &C::Alpha, &C::SetAlpha).Default(uint8_t(255));
    P.Property("CaptionVisible", &B::CaptionVisible, &B::SetCaptionVisible).Default(false);
    P.Property("CaptionOffset", &B::CaptionOffset);
    P.Property("ImageOffset", &B::ImageOffset);
    P.Property("Image", &C::Image, &C::SetImage).Default(String());
    P.Property("HotImage", &C::HotImage, &C::SetHotImage).Default(String());
    P.Property("NormalColor", &C::NormalColor, &C::SetNormalColor).Default(TColor(3691775));
    P.Property("PressedColor", &C::PressedColor, &C::SetPressedColor).Default(TColor(1710749));
    P.Property("HotColor", &C::HotColor, &C::SetHotColor).Default(TColor(4408288));
    P.Property("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(TColor(14666683));
    P.Property("BorderSides", &C::BorderSides, &C::SetBorderSides).Default(TSides{});
    P.Property("RoundFrame", &C::RoundFrame, &C::SetRoundFrame).Default(false);
    P.Property("RoundSize", &C::RoundSize, &C::SetRoundSize).Default(3);
    P.Property("SmoothRound", &C::SmoothRound, &C::SetSmoothRound).Default(true);
  }
};

void RegisterYxSkinColorButtonClasses();

}  // namespace yx
