/*
 * Draws a speech-bubble panel: a rectangular body plus a triangular pointer that sticks out of one
 * side by CalloutLength. AdjustClientRect and BodyRect both take the pointer's strip off the
 * chosen side, so child controls and the body fill stay clear of it. GetTriangle gives the
 * pointer's three corners, and DrawBorder uses them both to fill the pointer and to leave a gap in
 * the outline where the pointer joins the body. Every shape setter goes through CalloutChanged, so
 * the layout and the picture both follow a change.
 */
#include "yxskin/controls/uYxSkinCalloutPanel.h"

#include "platform/gfx/Polygons.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {

// A callout is fully opaque and single-bordered by default, unlike the plain panel, and starts at
// 120 by 120 pixels.
TYxSkinCustomCalloutPanel::TYxSkinCustomCalloutPanel(TComponent* AOwner) : TYxSkinCustomPanel(AOwner) {
  SetAlpha(255);
  SetDoubleBorder(false);
  FWidth = 120;
  FHeight = 120;
}

// Realign comes first because the client rect depends on the pointer's side and length, so
// children must be placed again before the repaint.
void TYxSkinCustomCalloutPanel::CalloutChanged() {
  Realign();
  Invalidate();
}

// Each setter reshapes only when Change reports that the stored value was actually replaced.
void TYxSkinCustomCalloutPanel::SetCalloutWidth(int V) {
  if (Change(FCalloutWidth, V)) CalloutChanged();
}

void TYxSkinCustomCalloutPanel::SetCalloutOffset(int V) {
  if (Change(FCalloutOffset, V)) CalloutChanged();
}

void TYxSkinCustomCalloutPanel::SetCalloutPosition(TYxCalloutPosition V) {
  if (Change(FCalloutPosition, V)) CalloutChanged();
}

void TYxSkinCustomCalloutPanel::SetCalloutLength(int V) {
  if (Change(FCalloutLength, V)) CalloutChanged();
}

// Takes the pointer's strip off the inherited client rect, so aligned children never sit inside
// the pointer.
void TYxSkinCustomCalloutPanel::AdjustClientRect(TRect& Rect) const {
  inherited::AdjustClientRect(Rect);
  switch (FCalloutPosition) {
    case cpTop: Rect.Top += FCalloutLength; break;
    case cpLeft: Rect.Left += FCalloutLength; break;
    case cpBottom: Rect.Bottom -= FCalloutLength; break;
    case cpRight: Rect.Right -= FCalloutLength; break;
  }
}

// Example: cpTop with a 120 by 120 client area and length 11 gives the rect (0, 11, 120, 120).
TRect TYxSkinCustomCalloutPanel::BodyRect() const {
  const int cw = ClientWidth(), ch = ClientHeight(), l = FCalloutLength;
  switch (FCalloutPosition) {
    case cpTop: return TRect(0, l, cw, ch);
    case cpLeft: return TRect(l, 0, cw, ch);
    case cpBottom: return TRect(0, 0, cw, ch - l);
    case cpRight: return TRect(0, 0, cw - l, ch);
  }
  // Reached only for a position value outside the four named cases; the whole client area is the
  // body then.
  return TRect(0, 0, cw, ch);
}

// The pointer's base runs along its side at distance L from the edge, and the apex sits on the
// edge itself. Example: width 120, base width 22, offset 0 and cpTop give x0 = (120 - 22) / 2 =
// 49, apex (60, 0) and base (49, 11) to (71, 11).
void TYxSkinCustomCalloutPanel::GetTriangle(TPoint& Apex, TPoint& BaseStart, TPoint& BaseEnd) const {
  const int W = Width(), H = Height(), L = FCalloutLength, K = FCalloutWidth;
  // An offset of 0 means centred. A non-zero offset is used as given, with no clamping to the
  // side's length.
  const int x0 = FCalloutOffset != 0 ? FCalloutOffset : (W - K) / 2;
  const int y0 = FCalloutOffset != 0 ? FCalloutOffset : (H - K) / 2;
  switch (FCalloutPosition) {
    case cpTop:
      Apex = TPoint(x0 + K / 2, 0), BaseStart = TPoint(x0, L), BaseEnd = TPoint(x0 + K, L);
      break;
    case cpLeft:
      Apex = TPoint(0, y0 + K / 2), BaseStart = TPoint(L, y0), BaseEnd = TPoint(L, y0 + K);
      break;
    case cpBottom:
      // Bottom and right use the last pixel row or column (H - 1, W - 1), so the apex stays inside
      // the bitmap.
      Apex = TPoint(x0 + K / 2, H - 1), BaseStart = TPoint(x0, H - L - 1), BaseEnd = TPoint(x0 + K, H - L - 1);
      break;
    case cpRight: {
      const int x = W - L - 1;
      Apex = TPoint(W - 1, y0 + K / 2), BaseStart = TPoint(x, y0), BaseEnd = TPoint(x, y0 + K);
      break;
    }
  }
}

void TYxSkinCustomCalloutPanel::DrawBody(TBitmap32* B) {
  // Only the body rect is filled here; the pointer is filled in DrawBorder. An alpha of 0 skips
  // the fill entirely.
  if (Alpha() != 0) B->FillRectTS(BodyRect(), ::yx::SetAlpha(Color32(Color()), Alpha()));
  DrawBackgroundPicture(B);
  // The custom draw runs before the border, so the outline and the pointer are drawn over anything
  // it paints.
  if (OnCustomDraw) OnCustomDraw(this, B);
  DrawBorder(B);
}

void TYxSkinCustomCalloutPanel::DrawBorder(TBitmap32* B) {
  const int W = Width(), H = Height(), L = FCalloutLength;
  // A zero-sized bitmap has nothing to outline, and the right and bottom lines would fall outside
  // it.
  if (W < 1 || H < 1) return;
  const TColor32 line = ::yx::SetAlpha(Color32(BorderColor()), BorderAlpha());
  const TColor32 fill = ::yx::SetAlpha(Color32(Color()), Alpha());
  TPoint a, s, e;
  GetTriangle(a, s, e);
  B->BeginUpdate();
  // The pointer is filled with the body's fill colour, so it reads as one shape with the body.
  PolygonFS(*B, TArrayOfFloatPoint{TFloatPoint(a.X, a.Y), TFloatPoint(s.X, s.Y), TFloatPoint(e.X, e.Y)}, fill);
  auto ln = [&](int X1, int Y1, int X2, int Y2) { B->LineAS(X1, Y1, X2, Y2, line); };
  switch (FCalloutPosition) {
    case cpTop:
      // For each side, the body's edge is drawn in two parts, up to the base start and from the
      // base end on. The two slanted lines run from the apex to the base ends, and the other three
      // edges close the body.
      ln(0, L, s.X, L);
      ln(a.X, a.Y, s.X - 1, L);
      ln(e.X, L, W, L);
      ln(a.X, a.Y, e.X, L);
      ln(0, L, 0, H);
      ln(W - 1, L, W - 1, H);
      ln(0, H - 1, W, H - 1);
      break;
    case cpLeft:
      ln(L, 0, L, s.Y);
      ln(a.X, a.Y, L + 1, s.Y - 1);
      ln(L, e.Y, L, H);
      ln(a.X, a.Y, L + 1, e.Y);
      ln(L, 0, W - 1, 0);
      ln(W - 1, 0, W - 1, H);
      ln(L, H - 1, W - 1, H - 1);
      break;
    case cpBottom: {
      const int y = H - L - 1;
      ln(0, y, s.X, y);
      ln(a.X, a.Y, s.X - 1, y);
      ln(e.X, y, W, y);
      ln(a.X, a.Y, e.X, y);
      ln(0, 0, 0, y);
      ln(0, 0, W, 0);
      ln(W - 1, 0, W - 1, y);
      break;
    }
    case cpRight: {
      const int x = W - L - 1;
      ln(x, 0, x, s.Y);
      ln(a.X, a.Y, x, s.Y - 1);
      ln(x, e.Y, x, H);
      ln(a.X, a.Y, x, e.Y);
      ln(0, 0, 0, H);
      ln(0, 0, x, 0);
      ln(0, H - 1, x, H - 1);
      break;
    }
  }
  B->EndUpdate();
}

// The callout defaults written here match the field initialisers.
void TYxSkinCalloutPanel::Publish(TPublisher<TYxSkinCalloutPanel>& P) {
  using C = TYxSkinCustomCalloutPanel;
  P.Property("CalloutWidth", &C::CalloutWidth, &C::SetCalloutWidth).Default(22);
  P.Property("CalloutLength", &C::CalloutLength, &C::SetCalloutLength).Default(11);
  P.Property("CalloutPosition", &C::CalloutPosition, &C::SetCalloutPosition).Default(cpTop);
  P.Property("CalloutOffset", &C::CalloutOffset, &C::SetCalloutOffset).Default(0);
  // The panel look keeps the panel's Alpha default (192), so a callout's 255
  // is always written.
  PublishPanelLook(P);
  P.Property("DoubleBorder", &C::DoubleBorder, &C::SetDoubleBorder).Default(true);
  P.Property("OnCustomDraw", &C::OnCustomDraw);
}

}  // namespace yx
