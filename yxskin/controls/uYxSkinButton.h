#pragma once
// The concrete push buttons: the skinned button (a five-frame strip
// stretched over the control), the flat tool button with an icon and a
// glowing caption, the image button (the base drawing with pictures of the
// application's choice), the animate button that plays a strip of frames
// while hovered, and the URL button, a label whose font turns hot under the
// pointer.
#include <cstdint>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "yxskin/controls/uYxCustomButton.h"
#include "yxskin/controls/uYxSkinLabel.h"

namespace yx {

class TYxSkinButton : public TYxSkinCustomButton {
  YX_CLASS(TYxSkinButton, TYxSkinCustomButton)
 public:
  explicit TYxSkinButton(TComponent* AOwner);
  static void Publish(TPublisher<TYxSkinButton>& P);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
};

class TYxSkinToolButton : public TYxSkinCustomButton {
  YX_CLASS(TYxSkinToolButton, TYxSkinCustomButton)
 public:
  explicit TYxSkinToolButton(TComponent* AOwner);
  ~TYxSkinToolButton() override;
  static void Publish(TPublisher<TYxSkinToolButton>& P);

  // The icon picture's identifier.
  const TYxResID& Image() const { return FImage; }
  void SetImage(const TYxResID& V);
  TYxLightClass* Light() const { return FLight.get(); }
  void SetLight(TYxLightClass* V);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  virtual void DoImageOnChange();

 private:
  TYxResID FImage;
  std::unique_ptr<TYxLightClass> FLight;
};

class TYxSkinImageButton : public TYxSkinCustomButton {
  YX_CLASS(TYxSkinImageButton, TYxSkinCustomButton)
 public:
  explicit TYxSkinImageButton(TComponent* AOwner) : TYxSkinCustomButton(AOwner) {}
  static void Publish(TPublisher<TYxSkinImageButton>& P);
};

// The strip an animate button plays and its number of frames.
class TYxAnimatePicture : public TPersistent {
  YX_CLASS(TYxAnimatePicture, TPersistent)
 public:
  TYxAnimatePicture() = default;
  static void Publish(TPublisher<TYxAnimatePicture>& P);

  const TYxResID& Picture() const { return FPicture; }
  void SetPicture(const TYxResID& V);
  int Count() const { return FCount; }
  // Reports a change even for an equal value.
  void SetCount(int V);
  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent V) { FOnChanged = std::move(V); }

 protected:
  virtual void DoChanged();

 private:
  TYxResID FPicture;
  int FCount = 0;
  TNotifyEvent FOnChanged;
};

// The shortest time between two frames of an animate button.
constexpr uint32_t YX_ANIMATE_MIN_INTERVAL = 5;

class TYxSkinAnimateButton : public TYxSkinCustomButton {
  YX_CLASS(TYxSkinAnimateButton, TYxSkinCustomButton)
 public:
  explicit TYxSkinAnimateButton(TComponent* AOwner);
  ~TYxSkinAnimateButton() override;
  static void Publish(TPublisher<TYxSkinAnimateButton>& P);

  TYxAnimatePicture* Animate() const { return FAnimate.get(); }
  void SetAnimate(TYxAnimatePicture* V);
  // Total playing time of the strip in milliseconds.
  uint32_t AnimateSpeed() const { return FAnimateSpeed; }
  void SetAnimateSpeed(uint32_t V);

  // Rebuilds the frames and the timer interval.
  void DoAnimatePropertyChanged(TObject* Sender);
  // One step of the animation.
  void DoTimer(TObject* Sender);

  // State, for owners and tests.
  TTimer* Timer() const { return FTimer.get(); }
  int AnimateIndex() const { return FAnimateIndex; }
  int FrameCount() const { return int(FDynImg.size()); }
  // The frame shown by the last timer step (nullptr: none yet).
  TYxSkinImage* CurrentImg() const { return FCurrentImg; }
  // Index of the current frame in the frames, -1 for none.
  int CurrentFrameIndex() const;

  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void ScaleControlsForDpi(int NewPPI) override;

 private:
  int FAnimateIndex = 0;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TYxAnimatePicture> FAnimate;
  TDynYxSkinImage FDynImg;
  TYxSkinImage* FCurrentImg = nullptr;
  uint32_t FAnimateSpeed = 80;
};

class TYxURLButton : public TYxSkinLabel {
  YX_CLASS(TYxURLButton, TYxSkinLabel)
 public:
  explicit TYxURLButton(TComponent* AOwner);
  ~TYxURLButton() override;
  static void Publish(TPublisher<TYxURLButton>& P);

  TFont* FontHot() const { return FFontHot.get(); }
  // Copies the font; shows at the next repaint.
  void SetFontHot(TFont* V);
  bool MouseIn() const { return FMouseIn; }
  // The DrawText flags of the caption.
  uint32_t URLTextFlags() const;

  void Click() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;

 private:
  bool FMouseIn = false;
  std::unique_ptr<TFont> FFontHot;
};

// Makes the button classes of this unit (and the base's offset) known to
// form readers.
void RegisterYxSkinButtonClasses();

}  // namespace yx
