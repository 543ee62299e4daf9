#pragma once
// The SVG image: a window-less control that shows one still SVG picture,
// taken from its own brush or, by identifier, from the skin's SVG list held
// by the resource manager. The picture can be tinted with one colour, made
// translucent, stretched over the control or shown at its own size
// (centred or at the top-left corner). It is composed in an off-screen
// bitmap over a copy of what the parent shows behind the control (or over
// the control's colour) and copied onto the parent's canvas.
#include <memory>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/svg/uYxSkinSvgLib.h"

namespace yx {

class TYxSkinSvgImage : public TGraphicControl {
  YX_CLASS(TYxSkinSvgImage, TGraphicControl)
 public:
  explicit TYxSkinSvgImage(TComponent* AOwner);
  ~TYxSkinSvgImage() override;
  static void Publish(TPublisher<TYxSkinSvgImage>& P);

  // The control's own picture; SetSvg copies the values into it.
  TYxSvgBrush* GetSvg() const { return FSvg.get(); }
  void SetSvg(TYxSvgBrush* Value);
  // When not blank and found in the resource manager's SVG list with a
  // source, that item's picture is shown instead of the own one.
  const TYxResID& GetYxResID() const { return FYxResID; }
  void SetYxResID(const TYxResID& Value);
  // Tint: every fill and stroke in this colour; clNone and clDefault mean
  // no tint.
  TColor GetSvgColor() const { return FSvgColor; }
  void SetSvgColor(TColor Value);
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // 255 = opaque.
  uint8_t GetOpacity() const { return FOpacity; }
  void SetOpacity(uint8_t Value);

  // The brush to draw, or nullptr when there is none. When the picture
  // comes from the list or is tinted, the answer is a copy made into Temp
  // (which owns it); otherwise it is the own brush and Temp stays empty.
  // Tint beats the own override colour, which beats the list item's.
  const TYxSvgBrush* ActiveBrush(std::unique_ptr<TYxSvgBrush>& Temp) const;
  // No active brush, or its source is blank.
  bool IsEmpty() const;
  // Where the picture goes in client coordinates: the client area when
  // stretched, otherwise the picture's own size (at least 1 x 1) at the
  // top-left corner or centred. The engine still fits the picture
  // uniformly inside it.
  TRect GetDestRect() const;
  // With AutoSize, re-runs the size negotiation.
  void UpdateSize();

  void Dispatch(TMessage& Message) override;

 protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void Paint() override;
  void CMColorChanged(TMessage& Message);
  void SvgChanged(TObject* Sender);

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }

  std::unique_ptr<TYxSvgBrush> FSvg;
  TYxResID FYxResID;
  TColor FSvgColor = clNone;
  bool FStretch = true;
  bool FCenter = true;
  bool FTransparent = true;
  uint8_t FOpacity = 255;
};

// The item of the resource manager's SVG list named ResID with a non-blank
// source, or nullptr (also for a blank identifier or no list).
const TYxSvgBrush* FindSkinSvgBrush(const TYxResID& ResID);
// The tint colour in effect: false for clNone and clDefault.
inline bool IsSvgTint(TColor Color) { return Color != clNone && Color != clDefault; }
// Composes the control's background into Bmp (client size): a copy of the
// parent's picture behind Control when Transparent, otherwise Color, opaque.
void PrepareSvgControlBackground(TControl* Control, TBitmap32& Bmp, bool Transparent);
// Copies Bmp onto the control's canvas at (0, 0), no blending.
void CopySvgControlBitmap(TCanvas* Canvas, TBitmap32& Bmp);
// The dotted grey frame a designer sees around an empty control.
void DrawSvgControlDesignFrame(TCanvas* Canvas, const TRect& R);

void RegisterYxSkinSvgImageClasses();

}  // namespace yx
