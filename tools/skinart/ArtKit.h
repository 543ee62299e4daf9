#pragma once
// Drawing kit of the default skin's artwork: the palette, vector shapes
// built from Bézier arcs (plain arithmetic, so the pixels are the same on
// every machine), fills, strokes, soft shadows and strip assembly.
//
// Conventions: every working picture blends with cmMerge so that shapes
// laid over transparent pixels keep their own colour; coordinates are in
// pixels with pixel (x, y) covering [x, x+1) x [y, y+1), so a one-pixel
// hairline is crisp when its centre lies on a half coordinate.
#include <functional>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/VectorUtils.h"

namespace yx::skinart {

constexpr TColor32 Rgb(int R, int G, int B, int A = 255) {
  return Color32(uint8_t(R), uint8_t(G), uint8_t(B), uint8_t(A));
}
// Same colour, alpha A (0..255).
constexpr TColor32 Alpha(TColor32 C, int A) { return SetAlpha(C, uint8_t(A)); }
// Mix of X and Y on all four channels, T/255 of Y (integer, exact).
TColor32 Mix(TColor32 X, TColor32 Y, int T);

// --- Palette -------------------------------------------------------------
// One light theme around the form colours: title bar and accent
// RGB(70, 196, 255), client background RGB(225, 236, 242).
namespace pal {
constexpr TColor32 Accent = Rgb(70, 196, 255);
constexpr TColor32 AccentFill = Rgb(36, 174, 242);      // fills that carry white glyphs
constexpr TColor32 AccentFillHot = Rgb(76, 198, 255);
constexpr TColor32 AccentFillDown = Rgb(20, 148, 214);
constexpr TColor32 AccentEdge = Rgb(22, 152, 218);      // outline of accent fills
constexpr TColor32 AccentInk = Rgb(14, 136, 204);       // accent glyphs on light faces
constexpr TColor32 AccentTint = Rgb(231, 246, 255);     // hot face, light
constexpr TColor32 AccentTint2 = Rgb(206, 236, 253);    // pressed face
constexpr TColor32 ClientBg = Rgb(225, 236, 242);
constexpr TColor32 White = Rgb(255, 255, 255);
constexpr TColor32 FaceTop = Rgb(255, 255, 255);
constexpr TColor32 FaceBottom = Rgb(240, 245, 248);
constexpr TColor32 Edge = Rgb(174, 191, 204);           // control outline
constexpr TColor32 EdgeSoft = Rgb(198, 211, 221);       // panels, menus
constexpr TColor32 EdgeDisabled = Rgb(211, 219, 225);
constexpr TColor32 FaceDisabled = Rgb(242, 245, 247);
constexpr TColor32 Ink = Rgb(92, 108, 121);             // neutral glyphs
constexpr TColor32 InkDark = Rgb(58, 71, 82);
constexpr TColor32 InkLight = Rgb(140, 154, 166);
constexpr TColor32 InkDisabled = Rgb(188, 198, 206);
constexpr TColor32 Shadow = Rgb(16, 40, 60);
constexpr TColor32 Danger = Rgb(232, 17, 35);           // close button hot
constexpr TColor32 DangerDown = Rgb(186, 16, 30);
constexpr TColor32 DangerSoft = Rgb(235, 76, 76);
}  // namespace pal

// --- Geometry ------------------------------------------------------------
using Poly = TArrayOfFloatPoint;
using PolyList = TArrayOfArrayOfFloatPoint;

// Rounded rectangle with one radius per corner (top-left, top-right,
// bottom-right, bottom-left); radii are limited to half the sides.
Poly RoundRectP(TFloat L, TFloat T, TFloat R, TFloat B, TFloat RTL, TFloat RTR, TFloat RBR, TFloat RBL);
inline Poly RoundRectP(TFloat L, TFloat T, TFloat R, TFloat B, TFloat Radius) {
  return RoundRectP(L, T, R, B, Radius, Radius, Radius, Radius);
}
Poly RectP(TFloat L, TFloat T, TFloat R, TFloat B);
Poly CircleP(TFloat CX, TFloat CY, TFloat Radius);
Poly EllipseP(TFloat CX, TFloat CY, TFloat RX, TFloat RY);
// Cubic Bézier from P0 over C1, C2 to P3 appended to Out (P0 not repeated
// when Out already ends there).
void AddCurve(Poly& Out, TFloatPoint P0, TFloatPoint C1, TFloatPoint C2, TFloatPoint P3);
// Points moved by (DX, DY).
Poly Moved(const Poly& P, TFloat DX, TFloat DY);
// Triangle with rounded corners (radius Radius) through three points.
Poly RoundTriangleP(TFloatPoint A, TFloatPoint B, TFloatPoint C, TFloat Radius);

// --- Painting ------------------------------------------------------------
// A transparent W x H picture that blends with cmMerge.
void NewCanvas(TBitmap32& B, int W, int H);
void Fill(TBitmap32& B, const Poly& P, TColor32 C);
void FillEvenOdd(TBitmap32& B, const PolyList& P, TColor32 C);
// Linear vertical gradient: C0 at Y0, C1 at Y1 (pixel centres).
void FillV(TBitmap32& B, const Poly& P, TFloat Y0, TFloat Y1, TColor32 C0, TColor32 C1);
// Vertical gradient for pictures stretched by thirds: Top at Y0 easing to
// Mid at Y1, flat Mid down to Y2 (the rows that stretch), then to Bottom at
// Y3, so the stretched band never smears a gradient.
void FillVBand(TBitmap32& B, const Poly& P, TFloat Y0, TFloat Y1, TFloat Y2, TFloat Y3, TColor32 Top, TColor32 Mid,
               TColor32 Bottom);
// The same with the band on the picture's middle third of rows.
void FillVThirds(TBitmap32& B, const Poly& P, TColor32 Top, TColor32 Mid, TColor32 Bottom);
// The band between Outer and Inner (even-odd), e.g. a one-pixel border.
void Ring(TBitmap32& B, const Poly& Outer, const Poly& Inner, TColor32 C);
// Border of a rounded rectangle: Width pixels inside its edge.
void RoundBorder(TBitmap32& B, TFloat L, TFloat T, TFloat R, TFloat Bo, TFloat Radius, TFloat Width, TColor32 C);
void Stroke(TBitmap32& B, const Poly& P, TFloat Width, TColor32 C, bool Closed = false,
            TJoinStyle Join = jsRound, TEndStyle End = esRound);
// A soft shadow of P: P filled with C, offset by (DX, DY), blurred.
void SoftShadow(TBitmap32& B, const Poly& P, TColor32 C, TFloat Blur, TFloat DX = 0, TFloat DY = 0);
// Crisp one-pixel rows and columns, blended.
void HLine(TBitmap32& B, int X1, int X2, int Y, TColor32 C);  // X2 exclusive
void VLine(TBitmap32& B, int X, int Y1, int Y2, TColor32 C);  // Y2 exclusive

// --- Glyphs --------------------------------------------------------------
enum class TDir : uint8_t { Left, Right, Up, Down };
// Open chevron (two strokes) centred at (CX, CY): Size is its extent along
// the direction it points, Span its extent across.
void Chevron(TBitmap32& B, TFloat CX, TFloat CY, TDir Dir, TFloat Size, TFloat Span, TFloat Width, TColor32 C);
// Diagonal cross of half-extent H centred at (CX, CY).
void Cross(TBitmap32& B, TFloat CX, TFloat CY, TFloat H, TFloat Width, TColor32 C, TEndStyle End = esRound);
// Check mark in the box (L, T)-(R, Bo).
void CheckMark(TBitmap32& B, TFloat L, TFloat T, TFloat R, TFloat Bo, TFloat Width, TColor32 C);

// --- Strips --------------------------------------------------------------
// Draws Count frames into Strip (side by side, or stacked when Vertical);
// each frame starts as a transparent canvas of the frame's size.
void DrawFrames(TBitmap32& Strip, int Count, bool Vertical, const std::function<void(TBitmap32&, int)>& Frame);
// Raw copy of Src into Dst at (X, Y) (no blending).
void CopyInto(TBitmap32& Dst, int X, int Y, const TBitmap32& Src);
// Lays Src over Dst at (X, Y) with "over" compositing.
void Compose(TBitmap32& Dst, int X, int Y, const TBitmap32& Src);

}  // namespace yx::skinart
