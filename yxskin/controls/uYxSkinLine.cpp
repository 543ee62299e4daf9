#include "yxskin/controls/uYxSkinLine.h"

#include <algorithm>

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

namespace {

// The line keeps this thickness while AutoSize is on.
constexpr int kAutoThickness = 3;

}  // namespace

TYxSkinLine::TYxSkinLine(TComponent* AOwner) : TYxSkinCustomControl(AOwner) {
  FWidth = 255;
  FHeight = 3;
  SetAutoInvalidate(true);
}

void TYxSkinLine::Publish(TPublisher<TYxSkinLine>& P) {
  using C = TYxSkinLine;
  P.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
  P.Property("ActiveGradient", &C::ActiveGradient, &C::SetActiveGradient).Default(true);
  P.Property("Style", &C::Style, &C::SetStyle).Default(TYxPenStyle::psSolid);
  P.Property("Kind", &C::Kind, &C::SetKind).Default(lkHorizontal);
  P.Property("GradientAlign", &C::GradientAlign, &C::SetGradientAlign).Default(TGradientAlign::gaCenter);
  P.Property("GradientSize", &C::GradientSize, &C::SetGradientSize).Default(60);
  P.Property("GradientStartColor", &C::GradientStartColor, &C::SetGradientStartColor)
      .Default(TColor(12364428))
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor)
      .Default(TColor(16644339))
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Color", &C::Color, &C::SetColor).Default(TColor(16644339)).Idents(ColorToIdentProp, IdentToColorProp);
}

void TYxSkinLine::Changed() { Invalidate(); }

void TYxSkinLine::SetActiveGradient(bool Value) {
  if (Change(FActiveGradient, Value)) Changed();
}

void TYxSkinLine::SetGradientStartColor(TColor Value) {
  if (Change(FGradientStartColor, Value)) Changed();
}

void TYxSkinLine::SetColor(TColor Value) {
  if (Change(FLineColor, Value)) Changed();
}

void TYxSkinLine::SetGradientAlign(TGradientAlign Value) {
  if (Change(FGradientAlign, Value)) Changed();
}

void TYxSkinLine::SetGradientEndColor(TColor Value) {
  if (Change(FGradientEndColor, Value)) Changed();
}

void TYxSkinLine::SetStyle(TYxPenStyle Value) {
  if (Change(FStyle, Value)) Changed();
}

void TYxSkinLine::SetKind(TLineKind Value) {
  if (Value != FKind) {
    FKind = Value;
    Changed();
  }
  // Checked even when the kind stays: a line whose proportions contradict
  // its kind is turned the right way round.
  const bool wrong = FKind == lkHorizontal ? Width() < Height() : Height() < Width();
  if (wrong) SetBounds(Left(), Top(), Height(), Width());
}

void TYxSkinLine::SetGradientSize(int Value) {
  if (Value == FGradientSize) return;
  if (Value >= 0 && Value <= 100) FGradientSize = Value;
  Changed();
}

void TYxSkinLine::Dispatch(TMessage& M) {
  if (M.Msg == WM_SIZE)
    WMSize(M);
  else
    inherited::Dispatch(M);
}

int TYxSkinLine::AllowedThickness(int Thickness) const {
  if (FLineAutoSize) return kAutoThickness;
  return std::max(Thickness, 1);
}

void TYxSkinLine::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Applied to the request itself: a correction made only when the window
  // reports its size would be overwritten by the request still under way.
  if (FKind == lkHorizontal)
    AHeight = AllowedThickness(AHeight);
  else
    AWidth = AllowedThickness(AWidth);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TYxSkinLine::WMSize(TMessage& M) {
  inherited::Dispatch(M);
  // A size that did not come through SetBounds (the window's own).
  const bool horz = FKind == lkHorizontal;
  const int thickness = horz ? Height() : Width();
  const int wanted = AllowedThickness(thickness);
  if (wanted == thickness) return;
  if (horz)
    SetHeight(wanted);
  else
    SetWidth(wanted);
}

void TYxSkinLine::DrawBody(TBitmap32* B) {
  inherited::DrawBody(B);
  const int W = Width(), H = Height();
  if (!B || W <= 0 || H <= 0 || B->Empty()) return;
  const bool horz = FKind == lkHorizontal;
  const int T = horz ? H : W;  // thickness
  const int L = horz ? W : H;  // length
  const TColor32 color = Color32(FLineColor) | 0xFF000000u;

  if (FStyle == TYxPenStyle::psSolid) {
    B->FillRectS(0, 0, W, H, color);
  } else {
    // The stroke is centred on the top (or left) edge and one pixel wider
    // than the line, so a little more than half of it shows.
    const TArrayOfFloatPoint edge =
        horz ? TArrayOfFloatPoint{FloatPoint(0, 0), FloatPoint(TFloat(W), 0)}
             : TArrayOfFloatPoint{FloatPoint(0, 0), FloatPoint(0, TFloat(H))};
    const TArrayOfFloat pattern = FStyle == TYxPenStyle::psDot ? TArrayOfFloat{4, 2, 4, 2}
                                                                : TArrayOfFloat{21, 7, 21, 7};
    for (const TArrayOfFloatPoint& dash : BuildDashedLine(edge, pattern, 0, false))
      PolylineFS(*B, dash, color, false, TFloat(T + 1), jsMiter, esButt, 4);
  }

  if (!FActiveGradient) return;
  const int S = std::max(T - 1, 1);
  // Exact truncation of GradientSize percent of the length.
  const int N = int(int64_t(FGradientSize) * L / 100);
  TBitmap32Canvas canvas(B);
  const TColor start = FGradientStartColor, end = FGradientEndColor;
  // A band from A to Z along the line; the colour runs from From at A to To
  // at Z. Bands reaching past the ends are clipped by the canvas.
  auto band = [&](int A, int Z, TColor From, TColor To) {
    const TRect r = horz ? TRect(A, 0, Z, S + 1) : TRect(0, A, S + 1, Z);
    FillGradient(&canvas, From, To, r, horz);
  };
  switch (FGradientAlign) {
    case TGradientAlign::gaCenter: {
      const int C = L / 2;
      band(C - N, C, end, start);
      // The lower band of a vertical line always runs to the bottom edge.
      band(C - 1, horz ? C + N : H, start, end);
      break;
    }
    case TGradientAlign::gaLeft: band(0, N, start, end); break;
    case TGradientAlign::gaRight: band(L - N, L, end, start); break;
  }
}

void RegisterYxSkinLineClasses() { RegisterClass(TYxSkinLine::StaticClass()); }

}  // namespace yx
