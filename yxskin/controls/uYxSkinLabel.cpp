/*
 * Implements the skinned label on top of the skinned panel. While AutoSize is on and there is no
 * rounded background, the label takes the size of its caption, measured in the label's scaled
 * font. The caption is drawn with DrawText-style flags built from alignment, wrapping and
 * ellipsis, in a rectangle that places wrapped text vertically. DrawBody paints a rounded
 * background or the panel's body, then the text. The label owns a light object, drawn as a glow
 * under the text, whose change handler repaints only when the glow is shown or was shown.
 */
#include "yxskin/controls/uYxSkinLabel.h"

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

namespace {

// Fill behind a designed label whose text has the label's own colour.
constexpr TColor32 kDesignBack = 0xFFC9C6C3;

}  // namespace

TYxSkinCustomLabel::TYxSkinCustomLabel(TComponent* AOwner)
    : TYxSkinCustomPanel(AOwner), FLight(std::make_unique<TYxLightClass>()) {
  // The control style is replaced by exactly this set of flags instead of being extended.
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
  // FLightShown remembers the last active state, so switching the glow off repaints once to remove
  // it. Example: true to false repaints, then false to false does not.
  FLight->OnChanged = [this](TObject*) {
    // Colour and radius of a glow that is off change nothing on screen.
    const bool active = FLight->GetActive();
    if (active || FLightShown) Invalidate();
    FLightShown = active;
  };
  FAutoSize = true;
  SetAutoInvalidate(true);
  SetBorderSides(TSides{});
  // Alpha 0 keeps the panel fill invisible; SetRoundBackground raises it to 255 so that a rounded
  // background shows.
  SetAlpha(0);
  FHeight = 17;
  FWidth = 60;
}

// The handler captures this, so it is cleared before the owned light is destroyed along with the
// label's members.
TYxSkinCustomLabel::~TYxSkinCustomLabel() { FLight->OnChanged = nullptr; }

void TYxSkinCustomLabel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Without CS_VREDRAW a change of height alone does not repaint the whole window.
  Params.WindowClass.style &= ~CS_VREDRAW;
}

void TYxSkinCustomLabel::SetLight(TYxLightClass* V) {
  // A null argument is ignored; otherwise only the values are copied into the label's own light
  // object.
  if (V) FLight->Assign(V);
}

void TYxSkinCustomLabel::SetAutoSize(bool V) {
  FAutoSize = V;
  // Turning AutoSize off keeps the current size, and turning it on fits the caption at once.
  if (V) AdjustBounds();
}

void TYxSkinCustomLabel::SetAlignmentVertical(TVerticalAlignment V) {
  if (V == FAlignmentVertical) return;
  FAlignmentVertical = V;
  Invalidate();
}

void TYxSkinCustomLabel::SetAlignmentHorizontal(TAlignment V) {
  if (V == FAlignmentHorizontal) return;
  FAlignmentHorizontal = V;
  Invalidate();
}

void TYxSkinCustomLabel::SetWordWap(bool V) {
  if (V == FWordWap) return;
  FWordWap = V;
  Invalidate();
}

void TYxSkinCustomLabel::SetRoundSize(int V) {
  if (V == FRoundSize) return;
  FRoundSize = V;
  // The radius is only seen with a rounded background, so otherwise nothing is repainted.
  if (FRoundBackground) Invalidate();
}

void TYxSkinCustomLabel::SetEllipsisPosition(TEllipsisPosition V) {
  if (V == FEllipsisPosition) return;
  FEllipsisPosition = V;
  // AdjustBounds sizes the label to its full caption, which would always fit, so an ellipsis would
  // never appear.
  SetAutoSize(false);
  Invalidate();
}

void TYxSkinCustomLabel::SetRoundBackground(bool V) {
  if (V == FRoundBackground) return;
  FRoundBackground = V;
  // Turning the background off lets AdjustBounds, which does nothing while it is on, fit the
  // caption again.
  if (!V)
    AdjustBounds();
  else if (Alpha() == 0)
    SetAlpha(255);
  Invalidate();
}

void TYxSkinCustomLabel::AdjustBounds() {
  const TComponentState st = ComponentState();
  // Loaded calls this again once streaming is done, so a label read from a stream is sized only
  // once, with its final font and caption.
  if (st.Contains(csReading) || st.Contains(csLoading) || !FAutoSize || FRoundBackground) return;
  // A 1×1 bitmap only provides a device context for selecting the font and measuring the text.
  TBitmap32 surface(1, 1);
  TBitmap32Canvas canvas(&surface);
  canvas.Font()->SetFontData(ScaledFontData());
  HDC dc = canvas.Handle();
  SelectObject(dc, canvas.Font()->Handle());
  const String text = Caption();
  const int w = CalcTextWidthW(dc, text), h = CalcTextHeightW(dc, text);
  // Left and Top are kept, so the label grows or shrinks to the right and downwards.
  SetBounds(Left(), Top(), w, h);
}

void TYxSkinCustomLabel::Loaded() {
  inherited::Loaded();
  AdjustBounds();
}

void TYxSkinCustomLabel::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_TEXTCHANGED:
      inherited::Dispatch(M);
      AdjustBounds();
      break;
    case CM_FONTCHANGED:
      // The label repaints in its new font, but only a designer's change
      // resizes it.
      inherited::Dispatch(M);
      if (Designing()) AdjustBounds();
      break;
    default: inherited::Dispatch(M); break;
  }
}

uint32_t TYxSkinCustomLabel::TextFlags() const {
  uint32_t f = 0;
  switch (FAlignmentHorizontal) {
    // Left and top alignment add no flag.
    case taRightJustify: f |= DT_RIGHT; break;
    case taCenter: f |= DT_CENTER; break;
    default: break;
  }
  switch (FAlignmentVertical) {
    // Bottom and centred alignment also need single-line mode, since DrawText applies them only to
    // a single line.
    case taAlignBottom: f |= DT_BOTTOM | DT_SINGLELINE; break;
    case taVerticalCenter: f |= DT_VCENTER | DT_SINGLELINE; break;
    default: break;
  }
  // Wrapping drops single-line mode; the vertical position of wrapped text then comes from
  // TextRect.
  if (FWordWap) f = (f & ~uint32_t(DT_SINGLELINE)) | DT_WORDBREAK;
  return f | uint32_t(YxEllipsisFlag(FEllipsisPosition));
}

TRect TYxSkinCustomLabel::TextRect() {
  TRect r(0, 0, Width(), Height());
  // For wrapped text the rectangle is narrowed to the text's height so it can be placed
  // vertically. Example: Height 40 and text height 16 give 12..28 when centred, or 24..40 at the
  // bottom.
  if (!FWordWap || FAlignmentVertical == taAlignTop) return r;
  // A wrapped text is placed by its own height (its explicit lines).
  TBitmap32 surface(1, 1);
  TBitmap32Canvas canvas(&surface);
  canvas.Font()->SetFontData(ScaledFontData());
  HDC dc = canvas.Handle();
  SelectObject(dc, canvas.Font()->Handle());
  const int h = CalcTextHeightW(dc, Caption());
  if (FAlignmentVertical == taVerticalCenter) {
    r.Top = (Height() - h) / 2;
    r.Bottom = r.Top + h;
  } else {
    r.Top = r.Bottom - h;
  }
  return r;
}

void TYxSkinCustomLabel::DrawBody(TBitmap32* B) {
  // A rounded background is drawn only with a positive radius; with radius 0 the panel body is
  // painted instead.
  if (FRoundBackground && FRoundSize > 0) {
    const float r = float(FRoundSize), w = float(Width()), h = float(Height());
    const TArrayOfFloatPoint inner{TFloatPoint(r, r), TFloatPoint(w - r, r), TFloatPoint(w - r, h - r),
                                   TFloatPoint(r, h - r)};
    // The inner rectangle grown back by r gives corners of radius r, filled in Color at the
    // label's alpha.
    PolygonFS(*B, Grow(inner, r, jsRound), ::yx::SetAlpha(Color32(Color()), Alpha()));
  } else {
    inherited::DrawBody(B);
  }
  PaintText(B);
}

void TYxSkinCustomLabel::PaintText(TBitmap32* B) {
  const TFontData font = ScaledFontData();
  B->Font() = font;
  // In the designer, text in the label's own colour gets a fixed fill behind it so it stays
  // visible; this happens even when the caption is empty.
  if (Designing() && ColorToRGB(font.Color) == ColorToRGB(Color())) B->FillRectS(B->BoundsRect(), kDesignBack);
  const String text = Caption();
  if (text.empty()) return;
  const TRect r = TextRect();
  const uint32_t flags = TextFlags();
  // The glow is drawn first, and the plain text is drawn over it in the same rectangle with the
  // same flags.
  if (FLight->GetActive()) {
    TBitmap32Canvas canvas(B);
    canvas.Font()->SetFontData(font);
    DrawEffectText(&canvas, r, text, flags, 0, FLight->GetColor(), FLight->GetBlurRadius());
  }
  B->Textout(r, flags, text);
}

void TYxSkinLabel::Publish(TPublisher<TYxSkinLabel>& P) {
  using C = TYxSkinCustomLabel;
  // Declared with the panel's default, so a label's 0 is always written.
  P.Property("Alpha", &C::Alpha, &C::SetAlpha).Default(uint8_t(192));
  // The other defaults match the field initialisers and the constructor, so unchanged values are
  // not stored.
  P.Property("EllipsisPosition", &C::EllipsisPosition, &C::SetEllipsisPosition).Default(epNone);
  P.Property("AlignmentHorizontal", &C::AlignmentHorizontal, &C::SetAlignmentHorizontal).Default(taLeftJustify);
  P.Property("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical).Default(taAlignTop);
  P.Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true);
  P.Property("RoundBackground", &C::RoundBackground, &C::SetRoundBackground).Default(false);
  P.Property("RoundSize", &C::RoundSize, &C::SetRoundSize).Default(5);
  P.Property("Light", &C::Light);
  P.Property("WordWap", &C::WordWap, &C::SetWordWap).Default(false);
}

}  // namespace yx
