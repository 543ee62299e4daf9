/*
 * Implements the concrete skinned buttons on TYxSkinCustomButton: a push button, a tool button
 * with an icon and a glowing caption, an image button that only chooses its published properties,
 * an animated button, and a link-style label. The push and tool buttons set up their face strip
 * and default size in the constructor. Drawing goes through DrawBody, which takes the hot and
 * pressed state from HotLook and PressedLook. It then paints face, layers, drop-down arrow,
 * caption and design outline, with OnCustomPaint last so a handler draws over everything. The
 * animated button splits a picture strip into frames and plays them forward while the mouse is in
 * and backward after it leaves.
 */
#include "yxskin/controls/uYxSkinButton.h"

#include <algorithm>

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/text/TextLayout.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Gdi.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

namespace {

// Caption colour of a disabled push button; it replaces the colour of whichever font is chosen.
constexpr TColor kDisabledCaption = TColor(0xB2B2B2);

// Text size in a font as the platform's DrawText measures it.
TSize CaptionExtent(const TFontData& Font, const String& Text) {
  // A one-pixel bitmap is enough: only its canvas's device context is used, to measure text in
  // Font.
  TBitmap32 probe(1, 1);
  TBitmap32Canvas canvas(&probe);
  canvas.Font()->SetFontData(Font);
  HDC dc = canvas.Handle();
  // Selects the font into the device context so that width and height are measured in it.
  SelectObject(dc, canvas.Font()->Handle());
  return TSize{CalcTextWidthW(dc, Text), CalcTextHeightW(dc, Text)};
}

// The glow of a caption, drawn under the text with the same flags.
void DrawGlow(TBitmap32* B, const TFontData& Font, const TRect& R, const String& Text, uint32_t Flags,
              TYxLightClass* Light) {
  // Uses the same rectangle and flags as the caption so the glow lines up under the text; its
  // colour and blur radius come from Light.
  TBitmap32Canvas canvas(B);
  canvas.Font()->SetFontData(Font);
  DrawEffectText(&canvas, R, Text, Flags, 0, Light->GetColor(), Light->GetBlurRadius());
}

}  // namespace

// ================================================================ TYxSkinButton

TYxSkinButton::TYxSkinButton(TComponent* AOwner) : TYxSkinCustomButton(AOwner) {
  FCaptionVisible = true;
  TPngPictures* p = Pictures();
  // Strip of 5 frames, configured between Lock and UnLock: 0 normal, 1 hot, 2 pressed, 3 disabled.
  p->Lock();
  p->SetImage(u"YxSkinButton");
  p->SetCount(5);
  p->SetNormal(0);
  p->SetHot(1);
  p->SetPressed(2);
  p->SetDisable(3);
  p->SetActive(true);
  p->UnLock();
  FHeight = 27;
  FWidth = 75;
}

void TYxSkinButton::Publish(TPublisher<TYxSkinButton>& P) {
  using C = TYxSkinCustomButton;
  P.Property("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu);
  P.Property("Pictures", &C::Pictures);
  P.Property("CaptionVisible", &C::CaptionVisible, &C::SetCaptionVisible).NoDefault();
  P.Property("LayerMode", &C::LayerMode, &C::SetLayerMode).Default(false);
  P.Property("Layers", &C::Layers);
  P.Property("LayersOffset", &C::LayersOffset);
}

void TYxSkinButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  TRect C = ClientRect();
  const bool hot = HotLook(), pressed = PressedLook();
  // Only the pressed look shifts the caption's rectangle, by FPressedOffset on both axes; an
  // offset of 1 moves the caption one pixel right and down, while the face is not shifted.
  const TYxLookFrame look = ChooseLookFrame(hot, Enabled(), pressed);
  if (look == lfPressed) OffsetRect(C, FPressedOffset, FPressedOffset);
  // The face always covers the whole control.
  Pictures()->DrawLookStretched(look, B, false);
  if (FLayerMode) DrawLayers(B);
  DrawDropdownMenu(B);
  if (FCaptionVisible) {
    TFontData font = (hot ? HotFont() : Font())->FontData();
    if (!Enabled()) font.Color = kDisabledCaption;
    TRect r = C;
    // The arrow's width is taken off the right. For example, a 75-pixel button with a 15-pixel
    // arrow centres its caption in 60 pixels. Without a menu the arrow rectangle is empty and
    // nothing is taken off.
    r.Right -= FDropdownMenuRect.Width();
    DrawCaptionText(B, r, font, FWordWrap);
  }
  DrawDesignOutline(B);
  DrawFocusFrame(B);
  if (OnCustomPaint) OnCustomPaint(this, B);
}

// ================================================================ TYxSkinToolButton

TYxSkinToolButton::TYxSkinToolButton(TComponent* AOwner)
    : TYxSkinCustomButton(AOwner), FLight(std::make_unique<TYxLightClass>()) {
  TPngPictures* p = Pictures();
  p->Lock();
  p->SetActive(true);
  p->SetImage(u"YxSkinFlatBtn");
  p->SetCount(3);
  p->SetNormal(0);
  p->SetHot(1);
  p->SetPressed(2);
  p->UnLock();
  // Any change to the light repaints the button; the destructor removes this handler because it
  // captures this.
  FLight->OnChanged = [this](TObject*) { Invalidate(); };
  FHeight = 22;
  FWidth = 22;
}

TYxSkinToolButton::~TYxSkinToolButton() { FLight->OnChanged = nullptr; }

void TYxSkinToolButton::Publish(TPublisher<TYxSkinToolButton>& P) {
  using C = TYxSkinCustomButton;
  P.Property("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu);
  P.Property("Pictures", &C::Pictures);
  P.Property("LayerMode", &C::LayerMode, &C::SetLayerMode).Default(false);
  P.Property("Layers", &C::Layers);
  P.Property("LayersOffset", &C::LayersOffset);
  P.Property("CaptionVisible", &C::CaptionVisible, &C::SetCaptionVisible).Default(false);
  P.Property("CaptionOffset", &C::CaptionOffset);
  P.Property("ImageOffset", &C::ImageOffset);
  P.Property("Image", &TYxSkinToolButton::Image, &TYxSkinToolButton::SetImage).Default(String());
  P.Property("Light", &TYxSkinToolButton::Light);
}

void TYxSkinToolButton::SetImage(const TYxResID& V) {
  // An unchanged name returns early, so there is no repaint.
  if (V == FImage) return;
  FImage = V;
  DoImageOnChange();
}

void TYxSkinToolButton::DoImageOnChange() { Invalidate(); }

void TYxSkinToolButton::SetLight(TYxLightClass* V) {
  // Null is ignored; otherwise the values are copied into the owned light, which stays the same
  // object.
  if (V) FLight->Assign(V);
}

void TYxSkinToolButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  const TRect C = ClientRect();
  // Offsets are stored unscaled and are scaled to the control's DPI on each paint; the caption and
  // the icon each get their own offset.
  const TPoint co = GetDPIScaledPixels(this, TPoint(FCaptionOffset->X(), FCaptionOffset->Y()));
  const TPoint io = GetDPIScaledPixels(this, TPoint(FImageOffset->X(), FImageOffset->Y()));
  TRect A = C, Bx = C;
  OffsetRect(A, co.X, co.Y);
  OffsetRect(Bx, io.X, io.Y);
  const bool hot = HotLook(), pressed = PressedLook();
  // A tool button's strip has no disabled frame.
  const TYxLookFrame look = ChooseLookFrame(hot, true, pressed);
  // Icon and caption move with the press, whatever the face.
  if (look == lfPressed && FPressedOffset > 0) {
    // The caption's left edge moves by 1 whatever FPressedOffset is. The icon is drawn at Bx's
    // top-left, so it moves right by FPressedOffset; the larger Bottom matters only to vertically
    // centred text.
    A.Left += 1;
    A.Bottom += 1;
    Bx.Left += FPressedOffset;
    Bx.Bottom += FPressedOffset;
  }
  Pictures()->DrawLookStretched(look, B, false);
  if (FLayerMode) DrawLayers(B);
  DrawDropdownMenu(B);
  // The icon is looked up by name on every paint; if no image is found, no icon is drawn.
  if (!FImage.empty())
    if (TYxSkinImage* icon = TYxSkinResManagerObj()->GetImageByName(FImage, true)) icon->DrawTo(*B, Bx.Left, Bx.Top);
  if (FCaptionVisible) {
    const String text = Caption();
    const TFontData font = (hot ? HotFont() : Font())->FontData();
    B->Font() = font;
    // Without centring, the text rectangle is exactly the measured text size, with its top-left at
    // the offset caption corner.
    const TSize ext = CaptionExtent(font, text);
    TRect T(A.Left, A.Top, A.Left + ext.cx, A.Top + ext.cy);
    uint32_t flags = 0;
    // Centred only with no wrapping and both offsets zero; any non-zero offset places the text at
    // the corner of A instead.
    const bool centred = !FWordWrap && FCaptionOffset->X() == 0 && FCaptionOffset->Y() == 0;
    if (centred) {
      T = A;
      flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
    if (!text.empty()) {
      // The glow is drawn first so the text lies over it; in the uncentred case it gets flags 0.
      if (FLight->GetActive()) DrawGlow(B, font, T, text, flags, FLight.get());
      if (centred || FWordWrap)
        B->Textout(T, flags, text);
      else
        B->Textout(T.Left, T.Top, text);
    }
  }
  DrawDesignOutline(B);
  if (OnCustomPaint) OnCustomPaint(this, B);
}

// ================================================================ TYxSkinImageButton

void TYxSkinImageButton::Publish(TPublisher<TYxSkinImageButton>& P) {
  using C = TYxSkinCustomButton;
  // The image button only chooses published properties; Streach is among them, which the push and
  // tool buttons do not publish.
  P.Property("Streach", &C::Streach, &C::SetStreach).Default(false);
  P.Property("Pictures", &C::Pictures);
  P.Property("LayerMode", &C::LayerMode, &C::SetLayerMode).Default(false);
  P.Property("Layers", &C::Layers);
  P.Property("LayersOffset", &C::LayersOffset);
  P.Property("CaptionVisible", &C::CaptionVisible, &C::SetCaptionVisible).Default(false);
  P.Property("CaptionOffset", &C::CaptionOffset);
  P.Property("ImageOffset", &C::ImageOffset);
  P.Property("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu);
}

// ================================================================ TYxAnimatePicture

void TYxAnimatePicture::Publish(TPublisher<TYxAnimatePicture>& P) {
  P.Property("Picture", &TYxAnimatePicture::Picture, &TYxAnimatePicture::SetPicture).Default(String());
  P.Property("Count", &TYxAnimatePicture::Count, &TYxAnimatePicture::SetCount).NoDefault();
  P.Property("OnChanged", &TYxAnimatePicture::OnChanged, &TYxAnimatePicture::SetOnChanged);
}

void TYxAnimatePicture::SetPicture(const TYxResID& V) {
  // An unchanged picture fires no event, but SetCount fires even when the count is the same.
  if (V == FPicture) return;
  FPicture = V;
  DoChanged();
}

void TYxAnimatePicture::SetCount(int V) {
  FCount = V;
  DoChanged();
}

void TYxAnimatePicture::DoChanged() {
  // The owning animate button hooks this to rebuild its frames.
  if (FOnChanged) FOnChanged(this);
}

// ================================================================ TYxSkinAnimateButton

TYxSkinAnimateButton::TYxSkinAnimateButton(TComponent* AOwner)
    : TYxSkinCustomButton(AOwner),
      FTimer(std::make_unique<TTimer>(nullptr)),
      FAnimate(std::make_unique<TYxAnimatePicture>()) {
  // Any change to the picture or the count resets and rebuilds the frames.
  FAnimate->SetOnChanged([this](TObject* S) { DoAnimatePropertyChanged(S); });
  // The timer starts off and runs only from a mouse enter or leave until the run reaches an end
  // frame.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this](TObject* S) { DoTimer(S); });
  FCaptionVisible = false;
  FHeight = 48;
  FWidth = 48;
}

TYxSkinAnimateButton::~TYxSkinAnimateButton() {
  // Stops ticks and drops both callbacks before the frames are freed, so no handler touches freed
  // frames.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
  FAnimate->SetOnChanged(nullptr);
  FCurrentImg = nullptr;
  FreeDynImg(FDynImg);
}

void TYxSkinAnimateButton::Publish(TPublisher<TYxSkinAnimateButton>& P) {
  using C = TYxSkinCustomButton;
  P.Property("CaptionOffset", &C::CaptionOffset);
  P.Property("CaptionVisible", &C::CaptionVisible, &C::SetCaptionVisible).Default(false);
  P.Property("Animate", &TYxSkinAnimateButton::Animate);
  P.Property("AnimateSpeed", &TYxSkinAnimateButton::AnimateSpeed, &TYxSkinAnimateButton::SetAnimateSpeed)
      .Default(uint32_t(80));
}

void TYxSkinAnimateButton::SetAnimate(TYxAnimatePicture* V) {
  // Null is ignored; the two setters may each trigger a rebuild.
  if (!V) return;
  FAnimate->SetPicture(V->Picture());
  FAnimate->SetCount(V->Count());
}

void TYxSkinAnimateButton::SetAnimateSpeed(uint32_t V) {
  if (V == FAnimateSpeed) return;
  FAnimateSpeed = V;
  DoAnimatePropertyChanged(this);
}

int TYxSkinAnimateButton::CurrentFrameIndex() const {
  auto it = std::find(FDynImg.begin(), FDynImg.end(), FCurrentImg);
  // Returns -1 when there is no current frame or it is not among the frames.
  return FCurrentImg && it != FDynImg.end() ? int(it - FDynImg.begin()) : -1;
}

void TYxSkinAnimateButton::DoAnimatePropertyChanged(TObject*) {
  // Each rebuild restarts at frame 0. With a count below 1 the frames are freed and nothing is
  // drawn.
  FCurrentImg = nullptr;
  FAnimateIndex = 0;
  if (FAnimate->Count() < 1) {
    FreeDynImg(FDynImg);
    return;
  }
  // A blank or unknown picture name yields no strip, and the function returns before freeing, so
  // the earlier frames stay.
  TYxSkinImage* strip =
      Trim(FAnimate->Picture()).empty() ? nullptr : TYxSkinResManagerObj()->GetImageByName(FAnimate->Picture(), true);
  if (!strip) return;
  FreeDynImg(FDynImg);
  SpliteImg(strip, FAnimate->Count(), FDynImg);
  // The whole run lasts about AnimateSpeed milliseconds. For example, 80 over 8 frames gives 10 ms
  // per frame, raised to YX_ANIMATE_MIN_INTERVAL when that is larger.
  FTimer->SetInterval(std::max<uint32_t>(FAnimateSpeed / uint32_t(FAnimate->Count()), YX_ANIMATE_MIN_INTERVAL));
}

void TYxSkinAnimateButton::DoTimer(TObject*) {
  // An index out of range, for example when there are no frames, makes the tick do nothing.
  if (FAnimateIndex < 0 || FAnimateIndex >= int(FDynImg.size())) return;
  FCurrentImg = FDynImg[size_t(FAnimateIndex)];
  Invalidate();
  // Inside the button, frames play forward and the timer stops on the last one; outside, they play
  // back and it stops on frame 0. With 4 frames, entering shows 0, 1, 2, 3 and then stops.
  if (FMouseIn) {
    if (FAnimateIndex == int(FDynImg.size()) - 1)
      FTimer->SetEnabled(false);
    else
      ++FAnimateIndex;
  } else {
    if (FAnimateIndex == 0)
      FTimer->SetEnabled(false);
    else
      --FAnimateIndex;
  }
}

void TYxSkinAnimateButton::ScaleControlsForDpi(int NewPPI) {
  inherited::ScaleControlsForDpi(NewPPI);
  // Re-splits the strip after scaling, which also resets to frame 0.
  DoAnimatePropertyChanged(this);
}

void TYxSkinAnimateButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_MOUSEENTER:
      inherited::Dispatch(M);
      // Only messages with LParam 0 restart the animation; all of them still reach the base class
      // first.
      if (M.LParam != 0) break;
      FAnimateIndex = 0;
      // The animation never runs in the designer.
      if (!Designing()) FTimer->SetEnabled(true);
      break;
    case CM_MOUSELEAVE:
      inherited::Dispatch(M);
      // The index stays: the animation runs back from where it is.
      if (M.LParam == 0 && !Designing()) FTimer->SetEnabled(true);
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxSkinAnimateButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  // In the designer, frames are built on first paint when a picture and a count are set but no
  // frames exist yet.
  if (Designing() && FDynImg.empty() && FAnimate->Count() > 0 && !Trim(FAnimate->Picture()).empty())
    DoAnimatePropertyChanged(this);
  TYxSkinImage* pic = nullptr;
  if (HotLook() || FTimer->Enabled())
    pic = FCurrentImg;
  else if (!FDynImg.empty())
    pic = FDynImg[0];
  // Falls back to frame 0 when there is no current frame, for example right after a rebuild.
  if (!pic && !FDynImg.empty()) pic = FDynImg[0];
  // A pressed look shifts the picture one pixel right and down, independent of FPressedOffset.
  const int d = PressedLook() ? 1 : 0;
  if (pic) pic->DrawTo(*B, d, d);
  if (FCaptionVisible) {
    const String text = Caption();
    if (!text.empty()) {
      const TRect C = ClientRect();
      B->Font() = Font()->FontData();
      // The caption is placed at the unscaled offset from the top-left, with no centring.
      B->Textout(C.Left + FCaptionOffset->X(), C.Top + FCaptionOffset->Y(), text);
    }
  }
  DrawDesignOutline(B);
  if (OnCustomPaint) OnCustomPaint(this, B);
}

// ================================================================ TYxURLButton

TYxURLButton::TYxURLButton(TComponent* AOwner) : TYxSkinLabel(AOwner), FFontHot(std::make_unique<TFont>()) {
  FFontHot->SetColor(clBlue);
  SetCursor(crHandPoint);
}

TYxURLButton::~TYxURLButton() = default;

void TYxURLButton::Publish(TPublisher<TYxURLButton>& P) {
  P.Property("FontHot", &TYxURLButton::FontHot);
}

void TYxURLButton::SetFontHot(TFont* V) {
  if (V) FFontHot->Assign(V);
}

uint32_t TYxURLButton::URLTextFlags() const {
  uint32_t f = 0;
  // Left and top alignment add no flag. Bottom and vertical centring need DT_SINGLELINE, because
  // DrawText applies them only to single-line text.
  switch (AlignmentHorizontal()) {
    case taRightJustify: f |= DT_RIGHT; break;
    case taCenter: f |= DT_CENTER; break;
    default: break;
  }
  switch (AlignmentVertical()) {
    case taAlignBottom: f |= DT_BOTTOM | DT_SINGLELINE; break;
    case taVerticalCenter: f |= DT_VCENTER | DT_SINGLELINE; break;
    default: break;
  }
  return f;
}

void TYxURLButton::Click() {
  inherited::Click();
  // After the click the label takes the focus if it can.
  if (CanFocus()) SetFocus();
}

void TYxURLButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Enter and leave with LParam 0 are handled here and never reach the base class; only the
      // others are passed on.
      if (M.LParam != 0) {
        inherited::Dispatch(M);
        break;
      }
      FMouseIn = M.Msg == CM_MOUSEENTER;
      Invalidate();
      break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxURLButton::DrawBody(TBitmap32* B) {
  // With AutoSize and no alignment, the bounds are fitted to the text before drawing.
  if (AutoSize() && Align() == alNone) AdjustBounds();
  const TRect r(0, 0, Width(), Height());
  const uint32_t flags = URLTextFlags();
  SetDPIScaledFont(Font(), FFontHot.get());
  const TFontData font = (FMouseIn ? FFontHot.get() : Font())->FontData();
  B->Font() = font;
  const String text = Caption();
  // An empty caption draws nothing, not even the glow.
  if (text.empty()) return;
  if (Light()->GetActive()) DrawGlow(B, font, r, text, flags, Light());
  B->Textout(r, flags, text);
}

void RegisterYxSkinButtonClasses() {
  // Registers the classes so that streaming can find them by name.
  RegisterClasses({TYxSkinButton::StaticClass(), TYxSkinToolButton::StaticClass(), TYxSkinImageButton::StaticClass(),
                   TYxSkinAnimateButton::StaticClass(), TYxURLButton::StaticClass(),
                   TYxAnimatePicture::StaticClass(), TYxBtnItemOffset::StaticClass()});
}

}  // namespace yx
