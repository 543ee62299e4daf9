/*
 * Paints the skinned panels into the control's 32-bit buffer and sets how much room their children
 * get. A plain panel's DrawBody runs the fill (a gradient, or a colour veil followed by the
 * background picture), then the centred caption, then OnCustomDraw for translucent panels, and the
 * border last so nothing covers it. AdjustClientRect shrinks the client area by the border width,
 * which is why the border setters call Realign before repainting. The bordered panel swaps the
 * border lines for a 2-pixel frame cut from a stretched skin picture. Whether that frame is hot or
 * normal follows the pointer and focus state that the mouse messages and UpdateFrame keep.
 */
#include "yxskin/controls/uYxSkinPanel.h"

#include <algorithm>
#include <typeinfo>

#include "platform/gfx/Gradients.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

namespace {

// The outline a designer sees on panels without a visible border.
constexpr TColor32 kDesignLine = 0xB017B4BB;

// Converts the colour to 32 bits and replaces its alpha with A, so the panel's opacity settings
// work with any colour.
TColor32 WithAlpha(TColor C, uint8_t A) { return ::yx::SetAlpha(Color32(C), A); }

}  // namespace

// ================================================================ TYxSkinCustomPanel

TYxSkinCustomPanel::TYxSkinCustomPanel(TComponent* AOwner) : TYxSkinCustomControl(AOwner) {
  // csAcceptsControls lets other controls be placed inside the panel.
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 185;
  // Truncated: 185 * 0.618 = 114.33, so the height is 114.
  FHeight = int(185 * 0.618);
}

// Each of these setters repaints only when Change reports a different value.
void TYxSkinCustomPanel::SetAlpha(uint8_t V) {
  if (Change(FAlpha, V)) Invalidate();
}

void TYxSkinCustomPanel::SetBorderColor(TColor V) {
  if (Change(FBorderColor, V)) Invalidate();
}

void TYxSkinCustomPanel::SetBackgroundImage(const TYxResID& V) {
  if (Change(FBackgroundImage, V)) Invalidate();
}

void TYxSkinCustomPanel::SetBorderAlpha(uint8_t V) {
  if (Change(FBorderAlpha, V)) Invalidate();
}

void TYxSkinCustomPanel::SetBackgroundFillType(TYxPngFillType V) {
  if (Change(FBackgroundFillType, V)) Invalidate();
}

void TYxSkinCustomPanel::SetCaptionVisible(bool V) {
  if (Change(FCaptionVisible, V)) Invalidate();
}

void TYxSkinCustomPanel::SetGradientSize(int V) {
  if (Change(FGradientSize, V)) Invalidate();
}

void TYxSkinCustomPanel::SetGradientStartColor(TColor V) {
  if (Change(FGradientStartColor, V)) Invalidate();
}

void TYxSkinCustomPanel::SetGradientEndColor(TColor V) {
  if (Change(FGradientEndColor, V)) Invalidate();
}

void TYxSkinCustomPanel::SetGradientAlign(TGradientAlign V) {
  if (Change(FGradientAlign, V)) Invalidate();
}

void TYxSkinCustomPanel::SetGradientDirection(TGradientDirection V) {
  if (Change(FGradientDirection, V)) Invalidate();
}

void TYxSkinCustomPanel::SetBorderSides(TSides V) {
  // Returns early on an equal value, so no needless Realign runs.
  if (V == FBorderSides) return;
  FBorderSides = V;
  // The children's room changes with the border.
  Realign();
  Invalidate();
}

void TYxSkinCustomPanel::SetDoubleBorder(bool V) {
  if (V == FDoubleBorder) return;
  FDoubleBorder = V;
  // The children's room changes with the border's width.
  Realign();
  Invalidate();
}

// Border lines are 1 pixel wide, or 2 with DoubleBorder. For example, with a double border on all
// sides a 100x60 client rectangle becomes (2,2)-(98,58), which is 96x56.
void TYxSkinCustomPanel::AdjustClientRect(TRect& Rect) const {
  inherited::AdjustClientRect(Rect);
  const int w = FDoubleBorder ? 2 : 1;
  if (FBorderSides.Contains(sdLeft)) Rect.Left += w;
  if (FBorderSides.Contains(sdTop)) Rect.Top += w;
  if (FBorderSides.Contains(sdRight)) Rect.Right -= w;
  if (FBorderSides.Contains(sdBottom)) Rect.Bottom -= w;
}

// Builds the scaled font in a temporary TFont, so the control's own Font keeps its unscaled size.
TFontData TYxSkinCustomPanel::ScaledFontData() {
  // Without high-DPI scaling the font is the control's own.
  if (!AppIsHighDPIMode()) return Font()->FontData();
  TFont f;
  f.Assign(Font());
  SetDPIScaledFont(this, &f);
  return f.FontData();
}

void TYxSkinCustomPanel::DrawBackgroundPicture(TBitmap32* B) {
  // An empty name, an unknown picture or an empty picture draws nothing.
  if (FBackgroundImage.empty()) return;
  TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(FBackgroundImage, true);
  if (!pic || pic->Empty()) return;
  // ftNormal draws the picture unscaled at the DPI-scaled offsets. Every other fill type is left
  // to DrawImage.
  if (FBackgroundFillType == ftNormal)
    pic->DrawTo(*B, GetDPIScaledPixels(this, FBackgroundOffsetX), GetDPIScaledPixels(this, FBackgroundOffsetY));
  else
    DrawImage(pic, B, FBackgroundFillType);
}

bool TYxSkinCustomPanel::PictureHidesFill(TBitmap32* Target) {
  // Only a stretched or tiled picture reaches every pixel, and only a copied
  // one replaces what is there whatever its pixels are. A blended picture
  // would have to be searched for translucent pixels on every paint (its
  // pixels may change without notice), which costs what it would save.
  if (FBackgroundImage.empty() || (FBackgroundFillType != ftStretch && FBackgroundFillType != ftTile)) return false;
  // If the clip is narrower than the bitmap, drawing cannot reach the pixels outside it, so the
  // fill must still be painted there.
  if (!Target || Target->Empty() || Target->ClipRect() != Target->BoundsRect()) return false;
  TYxSkinImage* pic = TYxSkinResManagerObj()->GetImageByName(FBackgroundImage, true);
  // dmOpaque copies pixels instead of blending them, so nothing under the picture can show
  // through.
  return pic && !pic->Empty() && pic->DrawMode() == dmOpaque;
}

void TYxSkinCustomPanel::DrawFill(TBitmap32* B) {
  // Gradient mode draws neither the veil nor the background picture.
  if (FBackgroundFillType == ftGradient) {
    DoFillGradientColor(B);
    return;
  }
  // The veil would only be painted over.
  if (FAlpha != 0 && !PictureHidesFill(B)) {
    const TRect r = ClientRect();
    // In the designer, and at Alpha 255, the fill is opaque. Otherwise FillRectTS blends the
    // colour at FAlpha (192 by default) over what the buffer already holds.
    if (Designing() || FAlpha == 255)
      B->FillRectS(r, Color32(Color()) | 0xFF000000u);
    else
      B->FillRectTS(r, WithAlpha(Color(), FAlpha));
  }
  // The picture shows whatever the veil's opacity (a bordered panel has none).
  DrawBackgroundPicture(B);
}

// Centres by the text's extent. For example, on a 185-pixel-wide panel a 40-pixel-wide caption
// starts at x = (185 - 40) / 2 = 72.
void TYxSkinCustomPanel::DrawCaption(TBitmap32* B) {
  if (!FCaptionVisible) return;
  const String text = Caption();
  if (text.empty()) return;
  // The font is set again on every paint, so a change of DPI scale takes effect.
  B->Font() = ScaledFontData();
  const TSize ext = B->TextExtent(text);
  B->Textout((Width() - ext.cx) / 2, (Height() - ext.cy) / 2, text);
}

void TYxSkinCustomPanel::DrawBody(TBitmap32* B) {
  DrawFill(B);
  DrawCaption(B);
  // Runs only at run time and only for a translucent panel; a panel at Alpha 255 never raises it.
  if (!Designing() && FAlpha < 255 && OnCustomDraw) OnCustomDraw(this, B);
  DrawBorder(B);
}

void TYxSkinCustomPanel::DrawBorder(TBitmap32* B) {
  // EndUpdate must be reached on both paths, including the designer's early return.
  B->BeginUpdate();
  const int W = Width(), H = Height();
  // In the designer, each chosen side shows the design outline instead of the real border.
  if (Designing()) {
    if (FBorderSides.Contains(sdLeft)) B->LineAS(0, 0, 0, H, kDesignLine);
    if (FBorderSides.Contains(sdTop)) B->LineAS(0, 0, W, 0, kDesignLine);
    if (FBorderSides.Contains(sdRight)) B->LineAS(W - 1, 0, W - 1, H, kDesignLine);
    if (FBorderSides.Contains(sdBottom)) B->LineAS(0, H - 1, W, H - 1, kDesignLine);
    B->EndUpdate();
    return;
  }
  // The outer line uses the border colour and the inner line is white; both use BorderAlpha.
  const TColor32 outer = WithAlpha(FBorderColor, FBorderAlpha);
  const TColor32 inner = ::yx::SetAlpha(clWhite32, FBorderAlpha);
  if (FBorderSides.Contains(sdLeft)) {
    B->LineAS(0, 0, 0, H, outer);
    if (FDoubleBorder) B->LineAS(1, 1, 1, H, inner);
  }
  if (FBorderSides.Contains(sdTop)) {
    B->LineAS(0, 0, W, 0, outer);
    if (FDoubleBorder) B->LineAS(1, 1, W, 1, inner);
  }
  if (FBorderSides.Contains(sdRight)) {
    // These size guards keep the right and bottom lines off the left and top ones. With W = 2, for
    // example, the inner right line would land on column 0, which the outer left line already
    // covers.
    if (W > 1) B->LineAS(W - 1, 0, W - 1, H, outer);
    if (FDoubleBorder && W > 2 && H > 1) B->LineAS(W - 2, 1, W - 2, H - 1, inner);
  }
  if (FBorderSides.Contains(sdBottom)) {
    if (W > 1 && H > 1) B->LineAS(0, H - 1, W, H - 1, outer);
    if (FDoubleBorder && W > 2 && H > 2) B->LineAS(1, H - 2, W - 1, H - 2, inner);
  }
  B->EndUpdate();
}

// The bands are composed in a cleared, fully transparent bitmap the size of the buffer and then
// blended onto B. Areas outside the bands stay transparent, so whatever lies under them shows.
// FAlpha applies to both gradient colours.
void TYxSkinCustomPanel::DoFillGradientColor(TBitmap32* B) {
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0 || B->Empty()) return;
  TBitmap32 pic(B->Width(), B->Height());
  pic.Clear(0);
  const TColor32 s = WithAlpha(FGradientStartColor, FAlpha), e = WithAlpha(FGradientEndColor, FAlpha);
  const bool horz = FGradientDirection == gdHorizontal;
  // For example, with GradientSize 40 on a vertical panel 114 pixels high, n = int(0.4 * 114) =
  // int(45.6) = 45.
  const int n = int(FGradientSize / 100.0 * (horz ? W : H));
  const int dir = horz ? SimpleGradientHorizontal : SimpleGradientVertical;
  // A band along the axis from A to Z (A < Z) whose colour runs from the
  // start colour at A to the end colour at Z, or the other way round.
  auto band = [&](int A, int Z, bool StartAtLow) {
    // Skips empty or reversed bands, for example when GradientSize is 0.
    if (Z <= A) return;
    const TRect r = horz ? TRect(A, 0, Z, H) : TRect(0, A, W, Z);
    SimpleGradientFill(pic, r, StartAtLow ? s : e, StartAtLow ? e : s, dir);
  };
  const int len = horz ? W : H;
  switch (FGradientAlign) {
    case TGradientAlign::gaCenter: {
      // Two bands meeting in the middle, both starting there.
      const int c = len / 2;
      // With c = 57 and n = 45, the bands run 12..57 and 57..102. The start colour sits in the
      // middle and the end colour at both outer edges.
      band(c - n, c, false);
      band(c, c + n, true);
      break;
    }
    // At the near edge the band runs from the start colour at 0 to the end colour at n.
    case TGradientAlign::gaLeft: band(0, n, true); break;
    // Mirrors gaLeft, so the start colour lies at the far edge.
    case TGradientAlign::gaRight: band(len - n, len, false); break;
  }
  // Blending lets the transparent areas of pic leave B as it is.
  pic.SetDrawMode(dmBlend);
  B->Draw(0, 0, pic);
}

bool TYxSkinPanel::BodyHidesBackground() {
  // Only a plain panel is known to draw its picture over the whole client
  // area: a subclass may draw its body another way.
  return typeid(*this) == typeid(TYxSkinPanel) && !Designing() && PictureHidesFill(Buffer());
}

// Each default equals the field's initial value in the header.
void TYxSkinPanel::Publish(TPublisher<TYxSkinPanel>& P) {
  using C = TYxSkinCustomPanel;
  PublishPanelLook(P);
  P.Property("GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(gdVertical);
  P.Property("GradientAlign", &C::GradientAlign, &C::SetGradientAlign).Default(TGradientAlign::gaCenter);
  P.Property("GradientSize", &C::GradientSize, &C::SetGradientSize).Default(60);
  P.Property("GradientStartColor", &C::GradientStartColor, &C::SetGradientStartColor).Default(TColor(0xFFC446));
  P.Property("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor).Default(TColor(0xFDF8F3));
  P.Property("DoubleBorder", &C::DoubleBorder, &C::SetDoubleBorder).Default(true);
  P.Property("OnCustomDraw", &C::OnCustomDraw);
}

// ================================================================ TYxSkinBorderPanel

TYxSkinBorderPanel::TYxSkinBorderPanel(TComponent* AOwner) : TYxSkinPanel(AOwner) {
  // The bordered panel starts with no veil (Alpha 0) and a border on all four sides.
  SetAlpha(0);
  SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
  FBorderEffectHot = u"YxSkinBorderHot";
  FBorderEffectNormal = u"YxSkinBorderNormal";
}

void TYxSkinBorderPanel::Publish(TPublisher<TYxSkinBorderPanel>& P) {
  using C = TYxSkinBorderPanel;
  P.Property("ActiveHotFrame", &C::ActiveHotFrame, &C::SetActiveHotFrame).Default(true);
  // No default: the constructor's pictures are always written.
  P.Property("BorderEffectNormal", &C::BorderEffectNormal, &C::SetBorderEffectNormal).Default(String());
  P.Property("BorderEffectHot", &C::BorderEffectHot, &C::SetBorderEffectHot).Default(String());
}

void TYxSkinBorderPanel::SetInControl(bool V) {
  if (V == FInControl) return;
  FInControl = V;
  Invalidate();
}

void TYxSkinBorderPanel::SetOverControl(bool V) {
  if (V == FOverControl) return;
  FOverControl = V;
  Invalidate();
}

void TYxSkinBorderPanel::SetActiveHotFrame(bool V) {
  if (V == FActiveHotFrame) return;
  FActiveHotFrame = V;
  Invalidate();
}

void TYxSkinBorderPanel::SetBorderEffectHot(const TYxResID& V) {
  if (V == FBorderEffectHot) return;
  FBorderEffectHot = V;
  Invalidate();
}

void TYxSkinBorderPanel::SetBorderEffectNormal(const TYxResID& V) {
  if (V == FBorderEffectNormal) return;
  FBorderEffectNormal = V;
  Invalidate();
}

// Ignored in the designer. It writes the state directly and repaints even when the value has not
// changed.
void TYxSkinBorderPanel::UpdateFrame(bool ViaMouse, bool InFocus) {
  if (Designing()) return;
  if (ViaMouse)
    FOverControl = InFocus;
  else
    FInControl = InFocus;
  Invalidate();
}

bool TYxSkinBorderPanel::ShowsHotFrame() {
  // Keyboard focus on the panel itself also makes the frame hot.
  return FActiveHotFrame && (FInControl || FOverControl || Focused());
}

void TYxSkinBorderPanel::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_MOUSEENTER:
      // The base control handles the message before the frame state changes.
      inherited::Dispatch(M);
      // Without CMMouse the pointer never turns the frame hot: it could not
      // turn it back on leaving.
      if (FCMMouse) UpdateFrame(true, true);
      break;
    case CM_MOUSELEAVE:
      inherited::Dispatch(M);
      if (FCMMouse) UpdateFrame(true, false);
      break;
    default: inherited::Dispatch(M); break;
  }
}

// For example, with FNCSize 2 a 100x60 client rectangle becomes 96x56 whatever the border settings
// are.
void TYxSkinBorderPanel::AdjustClientRect(TRect& Rect) const {
  // The frame, not the panel's border lines, keeps the children in.
  TYxSkinCustomControl::AdjustClientRect(Rect);
  Rect.Left += FNCSize;
  Rect.Top += FNCSize;
  Rect.Right -= FNCSize;
  Rect.Bottom -= FNCSize;
}

void TYxSkinBorderPanel::DrawBody(TBitmap32* B) {
  if (Designing()) {
    // In the designer the panel is drawn as a plain panel, with no skin frame.
    inherited::DrawBody(B);
    return;
  }
  const int W = Width(), H = Height();
  if (!Transparent()) {
    // Copies the parent's image into the buffer, then blends the panel colour inside the 2-pixel
    // frame.
    DrawParentImage(this, B, BoundsRect());
    B->FillRectTS(2, 2, W - 2, H - 2, WithAlpha(Color(), Alpha()));
  }
  // The panel's own drawing (fill, caption and border lines) runs only when a background picture
  // is set.
  const bool panelDrawn = !BackgroundImage().empty();
  if (panelDrawn) inherited::DrawBody(B);

  // The frame picture is stretched over a copy of the painted buffer. Only the 2-pixel edge strips
  // are copied back, so the inside keeps the body.
  TBitmap32 copy;
  copy.Assign(*B);
  const TYxResID& id = ShowsHotFrame() ? FBorderEffectHot : FBorderEffectNormal;
  if (TYxSkinImage* pic = id.empty() ? nullptr : TYxSkinResManagerObj()->GetImageByName(id, true))
    StretchBitmap(pic, &copy, false);
  // The panel drawing above already wrote the caption.
  if (!panelDrawn) DrawCaption(B);
  // dmOpaque makes the frame pixels replace the buffer's edge pixels instead of blending with
  // them.
  copy.SetDrawMode(dmOpaque);
  // The strips are top, bottom, left and right. The corners are copied twice, each time with the
  // same pixels.
  for (const TRect& r : {TRect(0, 0, W, 2), TRect(0, H - 2, W, H), TRect(0, 0, 2, H), TRect(W - 2, 0, W, H)})
    B->Draw(r, r, copy);
}

}  // namespace yx
