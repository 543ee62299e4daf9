/*
 * Paints a colour button whose corners can each be rounded or square, with a border whose sides
 * and line width are set separately. The constructor sets the default look, Publish exposes
 * BorderWidth and Corners, and both setters repaint only when the value really changes. DrawBody
 * builds the picture in layers: a fully rounded face, an anti-aliased outline, square patches for
 * the corners that are not rounded, per-side lines in border or face colour, then icon and
 * caption. Each layer paints over the ones before it, so changing the order of the steps changes
 * the result.
 */
#include "yxskin/controls/uYxSkinCornerButton.h"

#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

namespace {

// The rectangle's corners, shrunk by R and grown back with round joins
// (plain corners for R = 0).
TArrayOfFloatPoint RoundedOutline(TFloat L, TFloat T, TFloat Rt, TFloat B, TFloat R) {
  if (R == 0) return {TFloatPoint(L, T), TFloatPoint(Rt, T), TFloatPoint(Rt, B), TFloatPoint(L, B)};
  // The inner rectangle is inset by R on every side, and growing it by R with round joins gives
  // arcs of radius R. Example: L=0, T=0, Rt=100, B=30, R=10 gives the inner points
  // (10,10)-(90,20), and the grown outline spans 0..100 by 0..30 again.
  const TArrayOfFloatPoint inner{TFloatPoint(L + R, T + R), TFloatPoint(Rt - R, T + R), TFloatPoint(Rt - R, B - R),
                                 TFloatPoint(L + R, B - R)};
  return Grow(inner, R, jsRound, true, 4);
}

}  // namespace

// The default border width of 1 and the four rounded corners match the defaults declared in
// Publish and in the field initialisers, so these values are not written out when a button keeps
// them.
TYxSkinCustomCornerButton::TYxSkinCustomCornerButton(TComponent* AOwner) : TYxSkinCustomColorButton(AOwner) {
  SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
  SetNormalColor(clWhite);
  SetHotColor(TColor(0xCF9354));
  SetPressedColor(TColor(0xFF7A0A));
  SetBorderColor(TColor(0xFF7A0A));
  Font()->SetColor(TColor(0xFF7A0A));
  FHotFont->SetColor(clWhite);
  FBorderWidth = 1;
  SetRoundSize(10);
  FPressedOffset = 0;
  SetSmoothRound(true);
  SetRoundFrame(true);
}

// Each Default value must equal what the constructor or the field initialiser sets; otherwise a
// button left untouched would be stored with a value it already gets on creation.
void TYxSkinCornerButton::Publish(TPublisher<TYxSkinCornerButton>& P) {
  using C = TYxSkinCustomCornerButton;
  P.Property("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(1);
  P.Property("Corners", &C::Corners, &C::SetCorners)
      .Default(TYxCorners{TYxCorner::TopLeft, TYxCorner::TopRight, TYxCorner::BottomLeft, TYxCorner::BottomRight});
  TYxSkinColorButton::PublishColorLook(P);
}

// An unchanged value returns before Invalidate, so assigning the same set does not cause a
// repaint.
void TYxSkinCustomCornerButton::SetCorners(TYxCorners V) {
  if (V == FCorners) return;
  FCorners = V;
  Invalidate();
}

void TYxSkinCustomCornerButton::SetBorderWidth(int V) {
  if (V == FBorderWidth) return;
  FBorderWidth = V;
  Invalidate();
}

void TYxSkinCustomCornerButton::DrawBody(TBitmap32* B) {
  TUpdateScope upd(B);  // one change notification, also when drawing throws
  const int W = B->Width(), H = B->Height();
  // R serves both as the radius of the rounded corners and as the size of the square patches and
  // corner lines drawn for the corners that are not rounded.
  const int R = RoundSize(), BW = FBorderWidth;
  const TColor face = FaceColor();
  const TColor32 fill = ColorButtonColor32(face, Alpha());
  const TColor32 border = ColorButtonColor32(BorderColor(), 255);
  const TSides sides = BorderSides();
  const bool bl = sides.Contains(sdLeft), bt = sides.Contains(sdTop), br = sides.Contains(sdRight),
             bb = sides.Contains(sdBottom);
  const bool rTL = FCorners.Contains(TYxCorner::TopLeft), rTR = FCorners.Contains(TYxCorner::TopRight),
             rBL = FCorners.Contains(TYxCorner::BottomLeft), rBR = FCorners.Contains(TYxCorner::BottomRight);

  // 1. The face, every corner rounded; square corners are filled in below.
  PolygonFS(*B, RoundedOutline(0, 0, TFloat(W), TFloat(H), TFloat(R)), fill, pfAlternate);

  // 2. The anti-aliased outline, when a rounded corner is bordered on both
  // of its sides. Open: the closing segment is left out.
  const bool outline = (rTL && bl && bt) || (rTR && br && bt) || (rBR && br && bb) || (rBL && bl && bb);
  // Inset by 0.2 so the stroke, 1.35 times the border width, stays inside the bitmap. Example:
  // BW=1 gives a 1.35-pixel line.
  if (outline)
    PolylineFS(*B, RoundedOutline(0.2f, 0.2f, TFloat(W) - 0.2f, TFloat(H) - 0.2f, TFloat(R)), border, false,
               TFloat(BW) * 1.35f, jsMiter, esButt, 4);
  // E is how far the borders restored next to an unbordered side reach into a square corner. It is
  // zero without an outline, because then there is no arc to cover.
  const int E = outline ? R : 0;

  // 3. Square corners.
  const bool allSides = bl && bt && br && bb;
  auto square = [&](int X1, int Y1, int X2, int Y2) {
    PolygonFS(*B,
              {TFloatPoint(TFloat(X1), TFloat(Y1)), TFloatPoint(TFloat(X2), TFloat(Y1)),
               TFloatPoint(TFloat(X2), TFloat(Y2)), TFloatPoint(TFloat(X1), TFloat(Y2))},
              fill, pfAlternate);
  };
  // Each square patch covers the rounded part of the face and outline in that corner. The two
  // corner edges are drawn here only when all four sides are bordered; otherwise step 4 handles
  // them.
  if (!rTL) {
    square(0, 0, R, R);
    if (allSides) {
      B->LineS(0, 0, 0, R, border, true);
      B->LineS(0, 0, R, 0, border, true);
    }
  }
  if (!rTR) {
    square(W - R, 0, W, R);
    if (allSides) {
      B->LineS(W - 1, 0, W - 1, R, border, true);
      B->LineS(W - R, 0, W, 0, border, true);
    }
  }
  if (!rBL) {
    square(0, H - R, R, H);
    if (allSides) {
      B->LineS(0, H - R, 0, H, border, true);
      B->LineS(0, H - 1, R, H - 1, border, true);
    }
  }
  if (!rBR) {
    square(W - R, H - R, W, H);
    if (allSides) {
      B->LineS(W - 1, H - 1 - R, W - 1, H, border, true);
      B->LineS(W - 1 - R, H - 1, W, H - 1, border, true);
    }
  }

  // 4. The sides. An unbordered side is painted in the face colour over the
  // outline, after its square corners got the neighbouring borders back.
  if (BW > 0) {
    // The face colour, fully opaque, used to paint over the outline along an unbordered side.
    const TColor32 faceLine = ColorButtonColor32(face, 255);
    // Side lines stop R pixels short of a rounded corner, so the arc of the outline stays visible
    // there. Next to a square corner they run to the edge.
    const int aTL = rTL ? R : 0, aTR = rTR ? R : 0, aBL = rBL ? R : 0, aBR = rBR ? R : 0;
    // Left.
    if (!bl) {
      for (int i = 0; i < BW; ++i) {
        if (!rTL && bt) B->Line(0, i, E, i, border);
        if (!rBL && bb) B->Line(0, H - 1 - i, E, H - 1 - i, border);
      }
    }
    // The left side is drawn before the top, so the top lines drawn next win the shared pixels in
    // the top-left corner.
    for (int i = 0; i < BW; ++i) B->Line(i, aTL, i, H - aBL, bl ? border : faceLine);
    // Top.
    if (!bt) {
      for (int i = 0; i < BW; ++i) {
        if (!rTL && bl) B->Line(i, 0, i, E, border);
        if (!rTR && br) B->Line(W - 1 - i, 0, W - 1 - i, E, border);
      }
    }
    for (int i = 0; i < BW; ++i) B->Line(aTL, i, W - aTR, i, bt ? border : faceLine);
    // Right.
    if (!br) {
      for (int i = 0; i < BW; ++i) {
        if (!rTR && bt) B->Line(W - E, i, W, i, border);
        if (!rBR && bb) B->Line(W - E, H - 1 - i, W, H - 1 - i, border);
      }
    }
    // Below a square top-right corner the right side starts at BW, so it leaves the top border's
    // rows, already drawn, untouched.
    for (int i = 0; i < BW; ++i) B->Line(W - 1 - i, rTR ? R : BW, W - 1 - i, H - aBR, br ? border : faceLine);
    // Bottom.
    if (!bb) {
      for (int i = 0; i < BW; ++i) {
        if (!rBL && bl) B->Line(i, H - E - 1, i, H, border);
        if (!rBR && br) B->Line(W - 1 - i, H - E - 1, W - 1 - i, H, border);
      }
    }
    // The bottom is drawn last and so overwrites the lower ends of the left and right lines.
    for (int i = 0; i < BW; ++i) B->Line(aBL, H - 1 - i, W - aBR, H - 1 - i, bb ? border : faceLine);
  }

  // 5. Icon and caption; no arrow, focus frame or custom paint here.
  DrawIconAndCaption(B, false);
  // Drawn after everything else, so it lies over the face, border and caption.
  DrawDesignOutline(B);
}

// Adds the class to the class registry so it can be created by name.
void RegisterYxSkinCornerButtonClasses() { RegisterClass(TYxSkinCornerButton::StaticClass()); }

}  // namespace yx
