/*
 * Draws a flat, colour-filled push button whose face colour and icon follow the current look:
 * disabled, hot, pressed or normal. Square corners can carry one-pixel border lines on chosen
 * sides. Round corners are either anti-aliased as a rounded polygon or cut by a window region made
 * when the handle is created. DrawBody paints the face and then hands off to DrawIconAndCaption,
 * the design outline, the focus frame and the custom paint event, in that order.
 */
#include "yxskin/controls/uYxSkinColorButton.h"

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/rtl/Scope.h"
#include "platform/text/TextLayout.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Regions.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

// TColor2RGB splits the colour into bytes without resolving system colours, so a system colour
// value is used as raw bytes.
TColor32 ColorButtonColor32(TColor C, uint8_t Alpha) {
  uint8_t r = 0, g = 0, b = 0;
  TColor2RGB(C, r, g, b);
  return Color32(r, g, b, Alpha);
}

TYxSkinCustomColorButton::TYxSkinCustomColorButton(TComponent* AOwner) : TYxSkinCustomButton(AOwner) {
  FHeight = 30;
  FWidth = 80;
  FCaptionVisible = true;
  Font()->SetColor(clWhite);
  // The hot font starts with the normal font's white colour, so the caption colour does not change
  // on hover.
  FHotFont->SetColor(Font()->Color());
}

void TYxSkinColorButton::Publish(TPublisher<TYxSkinColorButton>& P) {
  PublishColorLook(P);
  P.Property("DropdownMenu", &TYxSkinCustomButton::DropdownMenu, &TYxSkinCustomButton::SetDropdownMenu);
}

// ---- setters

void TYxSkinCustomColorButton::SetImage(const TYxResID& V) {
  if (V == FImage) return;
  FImage = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetHotImage(const TYxResID& V) {
  if (V == FHotImage) return;
  FHotImage = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetHotColor(TColor V) {
  if (V == FHotColor) return;
  FHotColor = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetNormalColor(TColor V) {
  if (V == FNormalColor) return;
  FNormalColor = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetPressedColor(TColor V) {
  if (V == FPressedColor) return;
  FPressedColor = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetAlpha(uint8_t V) {
  if (V == FAlpha) return;
  FAlpha = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetRoundFrame(bool V) {
  if (V == FRoundFrame) return;
  FRoundFrame = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetRoundSize(int V) {
  if (V == FRoundSize) return;
  FRoundSize = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetBorderSides(TSides V) {
  if (V == FBorderSides) return;
  FBorderSides = V;
  Invalidate();
}

void TYxSkinCustomColorButton::SetSmoothRound(bool V) {
  if (V == FSmoothRound) return;
  FSmoothRound = V;
  Invalidate();
}

// ---- window

void TYxSkinCustomColorButton::CreateHandle() {
  inherited::CreateHandle();
  // Only the window made now gets the region; later changes keep it.
  if (FRoundFrame && !FSmoothRound && HandleAllocated()) {
    // The Win32 ellipse size is FRoundSize both ways. A square button or a smooth round one gets
    // no region and is clipped only by its own drawing.
    HRGN rgn = CreateRoundRectRgn(0, 0, Width(), Height(), FRoundSize, FRoundSize);
    // The window owns the region from here on.
    SetWindowRgn(GetHandleNoCreate(), rgn, TRUE);
  }
}

void TYxSkinCustomColorButton::Dispatch(TMessage& M) {
  if (M.Msg == CM_FOCUSCHANGED) {
    inherited::Dispatch(M);
    // The inherited handler runs first, so the focus state is already updated when the repaint is
    // queued.
    if (ShowFocusFrame()) Invalidate();
    return;
  }
  inherited::Dispatch(M);
}

// ---- drawing

TColor TYxSkinCustomColorButton::FaceColor() const {
  // Disabled wins over every other look, and hot wins over pressed. A button that is both hot and
  // pressed shows the hot colour.
  if (!Enabled()) return YX_COLORBUTTON_DISABLED;
  if (HotLook()) return FHotColor;
  if (PressedLook()) return FPressedColor;
  return FNormalColor;
}

const TYxResID& TYxSkinCustomColorButton::IconID() const {
  // The hot image serves both the hot and the pressed look; without one, the normal image is used
  // in every look.
  if ((HotLook() || PressedLook()) && !FHotImage.empty()) return FHotImage;
  return FImage;
}

void TYxSkinCustomColorButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  const int W = B->Width(), H = B->Height();
  const TColor32 fill = ColorButtonColor32(FaceColor(), FAlpha);
  if (FRoundFrame && FSmoothRound) {
    // A rectangle inset by the corner radius is grown back by the same radius with round joins,
    // giving a rounded rectangle that fills the bitmap. Example: 80 by 30 with radius 3 gives an
    // inner rect from (3, 3) to (77, 27).
    const TFloat r = TFloat(FRoundSize);
    const TArrayOfFloatPoint inner{TFloatPoint(r, r), TFloatPoint(TFloat(W) - r, r),
                                   TFloatPoint(TFloat(W) - r, TFloat(H) - r), TFloatPoint(r, TFloat(H) - r)};
    PolygonFS(*B, Grow(inner, r, jsRound, true, 4), fill, pfAlternate);
  } else {
    // With RoundFrame but not SmoothRound, the whole rect is filled square and the window region
    // cuts the corners.
    B->FillRectT(0, 0, W, H, fill);
    // Border sides are drawn only for square buttons; a round frame ignores BorderSides.
    if (!FRoundFrame) {
      const TColor32 line = ColorButtonColor32(FBorderColor, 255);
      if (FBorderSides.Contains(sdLeft)) B->Line(0, 0, 0, H, line);
      if (FBorderSides.Contains(sdTop)) B->Line(0, 0, W, 0, line);
      if (FBorderSides.Contains(sdRight)) B->Line(W - 1, 0, W - 1, H, line);
      if (FBorderSides.Contains(sdBottom)) B->Line(0, H - 1, W, H - 1, line);
    }
  }
  DrawIconAndCaption(B, true);
  DrawDesignOutline(B);
  DrawFocusFrame(B);
  if (OnCustomPaint) OnCustomPaint(this, B);
}

void TYxSkinCustomColorButton::DrawIconAndCaption(TBitmap32* B, bool WithArrow) {
  const TRect C = ClientRect();
  // Both offsets are stored in design pixels and scaled to the control's DPI before use.
  const TPoint co = GetDPIScaledPixels(this, TPoint(FCaptionOffset->X(), FCaptionOffset->Y()));
  const TPoint io = GetDPIScaledPixels(this, TPoint(FImageOffset->X(), FImageOffset->Y()));
  TRect A = C;
  OffsetRect(A, co.X, co.Y);
  TPoint P(C.Left + io.X, C.Top + io.Y);
  const bool hot = HotLook(), pressed = PressedLook();
  // Pressing shifts the icon and the caption by the same amount, so they move together.
  if (pressed) {
    OffsetRect(A, FPressedOffset, FPressedOffset);
    P.X += FPressedOffset;
    P.Y += FPressedOffset;
  }
  const TYxResID& icon = IconID();
  if (!icon.empty())
    if (TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(icon, true)) pic->DrawTo(*B, P.X, P.Y);
  // The dropdown arrow is drawn after the icon and before the caption. The caption then loses the
  // arrow's width on the right.
  if (WithArrow) DrawDropdownMenu(B);
  if (!FCaptionVisible) return;
  SetDPIScaledFont(Font(), FHotFont.get());
  TFontData font = (hot || pressed ? FHotFont.get() : Font())->FontData();
  // Only the copied font data is recoloured, so the control's own fonts keep their colours.
  if (!Enabled()) font.Color = YX_COLORBUTTON_DISABLED_CAPTION;
  A.Right -= FDropdownMenuRect.Width();
  if (!FWordWrap) {
    DrawCaptionText(B, A, font, false);
    return;
  }
  // A wrapped caption is measured in the hot font only in the hot look.
  const String text = Caption();
  if (text.empty()) return;
  const int h = CaptionTextHeight((hot ? FHotFont.get() : Font())->FontData(), text);
  A.Top = (A.Bottom - A.Top - h) / 2;
  B->Font() = font;
  // DT_SINGLELINE is cleared from the shared caption flags so the text can break across lines.
  B->Textout(A, YX_BUTTON_CAPTION_FLAGS & ~uint32_t(DT_SINGLELINE), text);
}

void TYxSkinCustomColorButton::DrawFocusFrame(TBitmap32* B) {
  if (!ShowFocusFrame() || !Focused()) return;
  TRect r = ClientRect();
  // Inset by one pixel so the dotted frame sits inside the face. bsClear keeps the canvas from
  // filling the rect.
  InflateRect(r, -1, -1);
  TBitmap32Canvas canvas(B);
  canvas.Brush()->SetStyle(bsClear);
  canvas.DrawFocusRect(r);
}

void RegisterYxSkinColorButtonClasses() { RegisterClass(TYxSkinColorButton::StaticClass()); }

}  // namespace yx
