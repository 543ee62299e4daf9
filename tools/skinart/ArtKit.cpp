/*
 * Implements the kit's geometry, painting and strip helpers on top of the platform's polygon,
 * gradient and filter routines. Shapes are point lists: each cubic Bézier is flattened at a step
 * count derived from its size, and rounded rectangles, ellipses and rounded triangles are stitched
 * from such curves, one after another around the outline. The painting routines fill these lists
 * (nonzero or even-odd), fill them with vertical gradients, or stroke them, onto canvases prepared
 * by NewCanvas. DrawFrames gives each frame of a strip its own fresh canvas, lets the callback
 * draw into it, then copies it into its slot.
 */
#include "tools/skinart/ArtKit.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Filters.h"
#include "platform/gfx/Gradients.h"
#include "platform/gfx/Polygons.h"

namespace yx::skinart {

// Each channel is a rounded weighted mean. For T = 128 with channels 255 and 0: (255·127 + 127) /
// 255 = 127. Because T is clamped, a weight below 0 gives X and one above 255 gives Y.
TColor32 Mix(TColor32 X, TColor32 Y, int T) {
  T = std::clamp(T, 0, 255);
  auto ch = [&](int Shift) {
    int a = int((X >> Shift) & 0xFF), b = int((Y >> Shift) & 0xFF);
    // Adding 127 rounds the division to the nearest integer; the result is at most 255, so each
    // shifted channel stays in its own byte.
    return uint32_t((a * (255 - T) + b * T + 127) / 255) << Shift;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

// --- Geometry ----------------------------------------------------------------

namespace {

// The control-point distance of a cubic quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

// Segments for a quarter arc of radius R: enough to stay well inside a
// tenth of a pixel of the true arc at the sizes drawn here.
int ArcSegments(double R) { return std::clamp(int(std::ceil(R * 1.5)) + 3, 4, 48); }

// Samples the curve at t = 1/N … 1 in Bernstein form. P0 is added only when Out does not already
// end on it, so chained curves share their joints.
void AddCurveN(Poly& Out, TFloatPoint P0, TFloatPoint C1, TFloatPoint C2, TFloatPoint P3, int N) {
  if (Out.empty() || !(Out.back() == P0)) Out.push_back(P0);
  for (int i = 1; i <= N; ++i) {
    double t = double(i) / N, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    double x = a * P0.X + b * C1.X + c * C2.X + d * P3.X;
    double y = a * P0.Y + b * C1.Y + c * C2.Y + d * P3.Y;
    Out.push_back(FloatPoint(TFloat(x), TFloat(y)));
  }
}

// Quarter arc around centre C from angle A0 to A0 + 90 degrees (clockwise
// on screen), given by the unit vectors of its start and end directions.
void AddQuarter(Poly& Out, TFloatPoint C, TFloat RX, TFloat RY, TFloatPoint From, TFloatPoint To) {
  // A non-positive radius collapses the arc to its centre, which for RoundRectP is the square
  // corner itself.
  if (RX <= 0 || RY <= 0) {
    Out.push_back(C);
    return;
  }
  TFloatPoint P0{C.X + From.X * RX, C.Y + From.Y * RY};
  TFloatPoint P3{C.X + To.X * RX, C.Y + To.Y * RY};
  // Control points lie along the tangents, kKappa times the radius from each end. For example,
  // radius 4 at centre (4, 4) from (-1, 0) to (0, -1) gives P0 (0, 4), C1 (0, 1.79), C2 (1.79, 0)
  // and P3 (4, 0).
  TFloatPoint C1{TFloat(P0.X + To.X * RX * kKappa), TFloat(P0.Y + To.Y * RY * kKappa)};
  TFloatPoint C2{TFloat(P3.X + From.X * RX * kKappa), TFloat(P3.Y + From.Y * RY * kKappa)};
  // Radius 4 gives ceil(6) + 3 = 9 segments; the count stays within 4..48.
  AddCurveN(Out, P0, C1, C2, P3, ArcSegments(std::max(RX, RY)));
}

}  // namespace

void AddCurve(Poly& Out, TFloatPoint P0, TFloatPoint C1, TFloatPoint C2, TFloatPoint P3) {
  // Square roots are exact in IEEE arithmetic, unlike hypot, so the segment
  // counts are the same on every machine.
  auto dist = [](TFloatPoint a, TFloatPoint b) {
    double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    return std::sqrt(dx * dx + dy * dy);
  };
  // The control polygon is at least as long as the curve, so the curve gets about 1.2 steps per
  // pixel of that length, clamped to 4..96.
  double len = dist(P0, C1) + dist(C1, C2) + dist(C2, P3);
  AddCurveN(Out, P0, C1, C2, P3, std::clamp(int(std::ceil(len * 1.2)), 4, 96));
}

Poly RoundRectP(TFloat L, TFloat T, TFloat R, TFloat B, TFloat RTL, TFloat RTR, TFloat RBR, TFloat RBL) {
  Poly P;
  // Empty, inverted or NaN edges yield an empty polygon, which Fill and FillV skip.
  if (!(R > L) || !(B > T)) return P;
  // Radii are limited to half the shorter side: a 10×6 rectangle with radius 4 gets radius 3, so
  // its short sides become half circles.
  TFloat lim = std::min(R - L, B - T) / 2;
  RTL = std::clamp(RTL, TFloat(0), lim);
  RTR = std::clamp(RTR, TFloat(0), lim);
  RBR = std::clamp(RBR, TFloat(0), lim);
  RBL = std::clamp(RBL, TFloat(0), lim);
  // Clockwise on screen, starting at the top-left corner's arc.
  AddQuarter(P, {L + RTL, T + RTL}, RTL, RTL, {-1, 0}, {0, -1});
  AddQuarter(P, {R - RTR, T + RTR}, RTR, RTR, {0, -1}, {1, 0});
  AddQuarter(P, {R - RBR, B - RBR}, RBR, RBR, {1, 0}, {0, 1});
  AddQuarter(P, {L + RBL, B - RBL}, RBL, RBL, {0, 1}, {-1, 0});
  // Drop repeated points where a zero radius met a straight edge.
  Poly Q;
  for (const auto& p : P)
    if (Q.empty() || !(Q.back() == p)) Q.push_back(p);
  // When one side has no straight run left, the path can end on its first point; that point is
  // dropped because the fill closes the polygon anyway.
  if (Q.size() > 1 && Q.front() == Q.back()) Q.pop_back();
  return Q;
}

Poly RectP(TFloat L, TFloat T, TFloat R, TFloat B) { return {{L, T}, {R, T}, {R, B}, {L, B}}; }

Poly EllipseP(TFloat CX, TFloat CY, TFloat RX, TFloat RY) {
  Poly P;
  TFloatPoint C{CX, CY};
  AddQuarter(P, C, RX, RY, {-1, 0}, {0, -1});
  AddQuarter(P, C, RX, RY, {0, -1}, {1, 0});
  AddQuarter(P, C, RX, RY, {1, 0}, {0, 1});
  AddQuarter(P, C, RX, RY, {0, 1}, {-1, 0});
  // With positive radii, the fourth arc ends on exactly the point where the first arc started,
  // since both come from the same expression, so this duplicate is always removed.
  if (P.size() > 1 && P.front() == P.back()) P.pop_back();
  return P;
}

Poly CircleP(TFloat CX, TFloat CY, TFloat Radius) { return EllipseP(CX, CY, Radius, Radius); }

Poly Moved(const Poly& P, TFloat DX, TFloat DY) {
  Poly Q(P);
  for (auto& p : Q) {
    p.X += DX;
    p.Y += DY;
  }
  return Q;
}

Poly RoundTriangleP(TFloatPoint A, TFloatPoint B, TFloatPoint C, TFloat Radius) {
  // Each corner is cut back along both edges by Radius and rounded with a
  // quadratic-like cubic through the corner's neighbourhood.
  const TFloatPoint V[3] = {A, B, C};
  Poly P;
  for (int i = 0; i < 3; ++i) {
    TFloatPoint prev = V[(i + 2) % 3], cur = V[i], next = V[(i + 1) % 3];
    auto towards = [&](TFloatPoint to) {
      double dx = double(to.X) - cur.X, dy = double(to.Y) - cur.Y, d = std::sqrt(dx * dx + dy * dy);
      // Each cut is limited to half its edge, so the cuts of two neighbouring corners never pass
      // each other.
      double k = d > 0 ? std::min(double(Radius), d / 2) / d : 0;
      return FloatPoint(TFloat(cur.X + dx * k), TFloat(cur.Y + dy * k));
    };
    TFloatPoint a = towards(prev), b = towards(next);
    // Control points sit 60% of the way from each cut point to the corner, which pulls the curve
    // towards the corner without reaching it.
    TFloatPoint c1{TFloat(a.X + (cur.X - a.X) * 0.6), TFloat(a.Y + (cur.Y - a.Y) * 0.6)};
    TFloatPoint c2{TFloat(b.X + (cur.X - b.X) * 0.6), TFloat(b.Y + (cur.Y - b.Y) * 0.6)};
    // Each corner gets 8 steps whatever its radius; the straight edges are the implicit segments
    // from one corner's last point to the next corner's first.
    AddCurveN(P, a, c1, c2, b, 8);
  }
  return P;
}

// --- Painting ----------------------------------------------------------------

void NewCanvas(TBitmap32& B, int W, int H) {
  B.SetSize(W, H);
  B.Clear(0);
  B.SetCombineMode(cmMerge);
  B.SetDrawMode(dmBlend);
}

void Fill(TBitmap32& B, const Poly& P, TColor32 C) {
  // Fewer than three points enclose no area; this also absorbs the empty result of a degenerate
  // RoundRectP.
  if (P.size() >= 3) PolygonFS(B, P, C, pfWinding);
}

void FillEvenOdd(TBitmap32& B, const PolyList& P, TColor32 C) { PolyPolygonFS(B, P, C, pfAlternate); }

void FillV(TBitmap32& B, const Poly& P, TFloat Y0, TFloat Y1, TColor32 C0, TColor32 C1) {
  if (P.size() < 3) return;
  TColor32Gradient G(C0, C1);
  TLinearGradientPolygonFiller F(&G);
  F.SetUseLookUpTable(false);
  // Both end points have x = 0, so the colour changes only with y.
  F.SetPoints({0, Y0}, {0, Y1});
  PolygonFS(B, P, F, pfWinding);
}

void FillVBand(TBitmap32& B, const Poly& P, TFloat Y0, TFloat Y1, TFloat Y2, TFloat Y3, TColor32 Top, TColor32 Mid,
               TColor32 Bottom) {
  // Y3 must be greater than Y0 so that the stop offsets below divide by a positive span.
  if (P.size() < 3 || !(Y3 > Y0)) return;
  TColor32Gradient G;
  const TFloat span = Y3 - Y0;
  G.AddColorStop(0, Top);
  // The offsets are relative (0..1), and the two Mid stops keep the band between Y1 and Y2 flat.
  G.AddColorStop((Y1 - Y0) / span, Mid);
  G.AddColorStop((Y2 - Y0) / span, Mid);
  G.AddColorStop(1, Bottom);
  TLinearGradientPolygonFiller F(&G);
  F.SetUseLookUpTable(false);
  F.SetPoints({0, Y0}, {0, Y3});
  PolygonFS(B, P, F, pfWinding);
}

void FillVThirds(TBitmap32& B, const Poly& P, TColor32 Top, TColor32 Mid, TColor32 Bottom) {
  // For height 24, h3 = 8: Top at 0.5 eases to Mid at 8, stays flat to 16, then reaches Bottom at
  // 23.5. Heights below 3 still get h3 = 1.
  const int h3 = std::max(1, B.Height() / 3);
  FillVBand(B, P, 0.5f, TFloat(h3), TFloat(2 * h3), TFloat(B.Height()) - 0.5f, Top, Mid, Bottom);
}

void Ring(TBitmap32& B, const Poly& Outer, const Poly& Inner, TColor32 C) {
  PolyList L;
  L.push_back(Outer);
  // A degenerate Inner is left out, and then all of Outer is filled rather than a band.
  if (Inner.size() >= 3) L.push_back(Inner);
  PolyPolygonFS(B, L, C, pfAlternate);
}

void RoundBorder(TBitmap32& B, TFloat L, TFloat T, TFloat R, TFloat Bo, TFloat Radius, TFloat Width, TColor32 C) {
  // The inner radius shrinks by Width so that the band keeps the same thickness around the
  // corners; when Radius is at most Width, the inner corners are square.
  Ring(B, RoundRectP(L, T, R, Bo, Radius),
       RoundRectP(L + Width, T + Width, R - Width, Bo - Width, std::max(TFloat(0), Radius - Width)), C);
}

void Stroke(TBitmap32& B, const Poly& P, TFloat Width, TColor32 C, bool Closed, TJoinStyle Join, TEndStyle End) {
  if (P.size() < 2) return;
  PolylineFS(B, P, C, Closed, Width, Join, End, DEFAULT_MITER_LIMIT);
}

void SoftShadow(TBitmap32& B, const Poly& P, TColor32 C, TFloat Blur, TFloat DX, TFloat DY) {
  TBitmap32 S;
  // The shadow is drawn and blurred on a separate canvas of B's size, so the blur never touches
  // what B already holds; the blur is also cut off at the canvas edges.
  NewCanvas(S, B.Width(), B.Height());
  // Transparent pixels keep the shadow's colour so the blur fades only the
  // alpha and never darkens the edge towards black.
  S.Clear(Alpha(C, 0));
  Fill(S, Moved(P, DX, DY), C);
  GaussianBlur(S, Blur);
  Compose(B, 0, 0, S);
}

void HLine(TBitmap32& B, int X1, int X2, int Y, TColor32 C) { B.FillRectTS(X1, Y, X2, Y + 1, C); }
void VLine(TBitmap32& B, int X, int Y1, int Y2, TColor32 C) { B.FillRectTS(X, Y1, X + 1, Y2, C); }

// --- Glyphs ------------------------------------------------------------------

namespace {

// The three points of a chevron or arrowhead: two wing tips and the tip.
void DirPoints(TFloat CX, TFloat CY, TDir Dir, TFloat Size, TFloat Span, TFloatPoint& W1, TFloatPoint& Tip,
               TFloatPoint& W2) {
  // Size and Span are full extents and are halved here. A Down chevron with Size 3.5 and Span 7 at
  // (8, 10) has its wings at (4.5, 8.25) and (11.5, 8.25) and its tip at (8, 11.75).
  TFloat s = Size / 2, h = Span / 2;
  switch (Dir) {
    case TDir::Down: W1 = {CX - h, CY - s}; Tip = {CX, CY + s}; W2 = {CX + h, CY - s}; break;
    case TDir::Up: W1 = {CX - h, CY + s}; Tip = {CX, CY - s}; W2 = {CX + h, CY + s}; break;
    case TDir::Right: W1 = {CX - s, CY - h}; Tip = {CX + s, CY}; W2 = {CX - s, CY + h}; break;
    case TDir::Left: W1 = {CX + s, CY - h}; Tip = {CX - s, CY}; W2 = {CX + s, CY + h}; break;
  }
}

}  // namespace

void Chevron(TBitmap32& B, TFloat CX, TFloat CY, TDir Dir, TFloat Size, TFloat Span, TFloat Width, TColor32 C) {
  TFloatPoint a, t, b;
  DirPoints(CX, CY, Dir, Size, Span, a, t, b);
  Stroke(B, {a, t, b}, Width, C, false, jsRound, esRound);
}

void Cross(TBitmap32& B, TFloat CX, TFloat CY, TFloat H, TFloat Width, TColor32 C, TEndStyle End) {
  // Two separate two-point polylines: the arms are stroked independently and overlap only at the
  // centre.
  PolyList L{{{CX - H, CY - H}, {CX + H, CY + H}}, {{CX + H, CY - H}, {CX - H, CY + H}}};
  PolyPolylineFS(B, L, C, false, Width, jsRound, End);
}

void CheckMark(TBitmap32& B, TFloat L, TFloat T, TFloat R, TFloat Bo, TFloat Width, TColor32 C) {
  TFloat w = R - L, h = Bo - T;
  // The short arm starts 55% of the way down the left edge, bends on the bottom edge at 37% of the
  // width, and the long arm ends at the top-right corner.
  Stroke(B, {{L, T + h * 0.55f}, {L + w * 0.37f, Bo}, {R, T}}, Width, C, false, jsRound, esRound);
}

// --- Strips ------------------------------------------------------------------

void CopyInto(TBitmap32& Dst, int X, int Y, const TBitmap32& Src) {
  // Rows and columns that fall outside Dst are skipped, so Src may overhang any edge; pixels,
  // alpha included, replace what Dst holds.
  for (int y = 0; y < Src.Height(); ++y) {
    int dy = Y + y;
    if (dy < 0 || dy >= Dst.Height()) continue;
    for (int x = 0; x < Src.Width(); ++x) {
      int dx = X + x;
      if (dx >= 0 && dx < Dst.Width()) Dst.SetPixel(dx, dy, Src.Pixel(x, y));
    }
  }
}

void Compose(TBitmap32& Dst, int X, int Y, const TBitmap32& Src) {
  for (int y = 0; y < Src.Height(); ++y) {
    int dy = Y + y;
    if (dy < 0 || dy >= Dst.Height()) continue;
    for (int x = 0; x < Src.Width(); ++x) {
      int dx = X + x;
      // Each source pixel is merged with the existing destination pixel, unlike CopyInto, which
      // overwrites.
      if (dx >= 0 && dx < Dst.Width()) Dst.SetPixel(dx, dy, MergeReg(Src.Pixel(x, y), Dst.Pixel(dx, dy)));
    }
  }
}

void DrawFrames(TBitmap32& Strip, int Count, bool Vertical, const std::function<void(TBitmap32&, int)>& Frame) {
  // Frame sizes use integer division: a 100-pixel strip with 3 frames gets 33-pixel frames, and
  // its last column is left untouched.
  if (Count <= 0) return;
  int fw = Vertical ? Strip.Width() : Strip.Width() / Count;
  int fh = Vertical ? Strip.Height() / Count : Strip.Height();
  for (int i = 0; i < Count; ++i) {
    TBitmap32 F;
    // A fresh canvas for each frame keeps one frame's drawing, such as a blurred shadow, out of
    // its neighbours.
    NewCanvas(F, fw, fh);
    Frame(F, i);
    // A raw copy rather than Compose, so each frame's pixels, alpha included, land in the strip
    // exactly as drawn.
    CopyInto(Strip, Vertical ? 0 : i * fw, Vertical ? i * fh : 0, F);
  }
}

}  // namespace yx::skinart
