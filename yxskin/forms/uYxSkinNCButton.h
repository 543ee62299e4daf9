#pragma once
// Caption buttons of a skinned form's title bar: a picture button with an
// optional caption, toggling and grouping like a speed button, and the
// system buttons (close, minimise, maximise/restore) that place themselves
// in the top right corner and send the window command when clicked.
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/forms/uYxSkinNCCtrlBase.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

enum class TNCButtonState : uint8_t { bsNormal, bsHot, bsPressed };
using enum TNCButtonState;
YX_ENUM_NAMES(TNCButtonState, "bsNormal", "bsHot", "bsPressed")

enum class TSystemButtonKind : uint8_t { bkClose, bkMinimize, bkMaximize };
using enum TSystemButtonKind;
YX_ENUM_NAMES(TSystemButtonKind, "bkClose", "bkMinimize", "bkMaximize")

class TYxSkinCustomNCButton : public TYxSkinNCCtrlBase {
  YX_CLASS(TYxSkinCustomNCButton, TYxSkinNCCtrlBase)
 public:
  explicit TYxSkinCustomNCButton(TComponent* AOwner);
  ~TYxSkinCustomNCButton() override;
  static void Publish(TPublisher<TYxSkinCustomNCButton>& P);

  void LMouseDown() override;
  void LMouseUp() override;
  void Paint(TBitmap32* Bitmap) override;
  // Fires OnClick when enabled (the form also calls it for a title-bar
  // menu item's accelerator).
  virtual void Click();

  // The state strip. Setting copies into the button's own descriptor.
  TPngPictures* Picture() const { return FPicture.get(); }
  void SetPicture(TPngPictures* Value);
  TNCButtonState State() const { return FState; }
  void SetState(TNCButtonState Value) { FState = Value; }
  // A click toggles Down.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  // The cursor while the pointer is over the button.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Buttons of one form with equal index exclude each other.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TYxOffset* CaptionOffset() const { return FCaptionOffset.get(); }
  void SetCaptionOffset(TYxOffset* Value);
  // The caption's font in the normal state, and while hot or pressed.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* Value);

  TNotifyEvent OnClick;

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove() override;
  // The picture's change event: the button takes the size of one frame.
  virtual void DoPictureChanged(TObject* Sender);
  // Releases the other buttons of the same group on the same form.
  virtual void TurnSiblingsOff();

  std::unique_ptr<TPngPictures> FPicture;
  TNCButtonState FState = bsNormal;
  bool FDown = false;
  int FGroupIndex = 0;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  bool FAllowAllUp = false;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FHotFont;
  String FCaption;
  std::unique_ptr<TYxOffset> FCaptionOffset;
};

// The caption button with its caption published.
class TYxSkinNCButton : public TYxSkinCustomNCButton {
  YX_CLASS(TYxSkinNCButton, TYxSkinCustomNCButton)
 public:
  explicit TYxSkinNCButton(TComponent* AOwner) : TYxSkinCustomNCButton(AOwner) {}
  static void Publish(TPublisher<TYxSkinNCButton>& P);
};

class TYxSkinSystemButton : public TYxSkinCustomNCButton {
  YX_CLASS(TYxSkinSystemButton, TYxSkinCustomNCButton)
 public:
  explicit TYxSkinSystemButton(TComponent* AOwner);
  static void Publish(TPublisher<TYxSkinSystemButton>& P);

  void LMouseUp() override;
  void Paint(TBitmap32* Bitmap) override;

  TSystemButtonKind Kind() const { return FKind; }
  void SetKind(TSystemButtonKind Value);
  const TYxResID& CloseImage() const { return FCloseImage; }
  void SetCloseImage(const TYxResID& Value);
  const TYxResID& MinimizeImage() const { return FMinimizeImage; }
  void SetMinimizeImage(const TYxResID& Value);
  const TYxResID& MaximizeImage() const { return FMaximizeImage; }
  void SetMaximizeImage(const TYxResID& Value);
  const TYxResID& RestoresizeImage() const { return FRestoresizeImage; }
  void SetRestoresizeImage(const TYxResID& Value);

 protected:
  void DoPictureChanged(TObject* Sender) override;
  // Shows the kind's picture and, with Pos.UseDefault, puts the button in
  // its place among the three.
  virtual void ResetDestImage();

 private:
  void SetImageId(TYxResID& Field, const TYxResID& Value);

  TSystemButtonKind FKind = bkClose;
  TYxResID FCloseImage;
  TYxResID FMinimizeImage;
  TYxResID FMaximizeImage;
  TYxResID FRestoresizeImage;
};

// Makes the title-bar control classes of this unit and its base known to
// form readers.
void RegisterYxSkinNCButtonClasses();

}  // namespace yx
