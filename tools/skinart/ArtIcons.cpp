// Icons and small glyphs of the default skin. Letters ("!", "i", "?") are
// vector shapes, not font glyphs, so they look the same everywhere.
#include "tools/skinart/ArtFamilies.h"
#include "tools/skinart/ArtKit.h"

namespace yx::skinart {

namespace {

// A round message badge: soft shadow, vertical gradient, darker rim.
void Badge(TBitmap32& B, TColor32 Top, TColor32 Bottom) {
  // A disc of radius 17 centred at (20, 19.5), spanning x 3..37 and y 2.5..36.5; the error, info,
  // OK and question glyphs are centred on the same x = 20.
  const TFloat cx = 20, cy = 19.5f, r = 17;
  // The shadow is drawn first, so the disc covers all of it except the blurred fringe, which is
  // shifted 1.2 pixels down.
  SoftShadow(B, CircleP(cx, cy, r), Alpha(pal::Shadow, 0x50), 2.4f, 0, 1.2f);
  FillV(B, CircleP(cx, cy, r), cy - r, cy + r, Top, Bottom);
  // Rim: the one-pixel band between radius 17 and 16, in Bottom mixed 60/255 towards black, at
  // partial alpha.
  Ring(B, CircleP(cx, cy, r), CircleP(cx, cy, r - 1), Alpha(Mix(Bottom, Rgb(0, 0, 0), 60), 0x70));
  // A faint sheen on the upper half.
  Ring(B, CircleP(cx, cy, r - 1), CircleP(cx, cy + 0.8f, r - 1.2f), Alpha(pal::White, 0x50));
}

}  // namespace

void DrawMsgIconError(TBitmap32& B) {
  Badge(B, Rgb(244, 96, 92), Rgb(212, 44, 52));
  // Half-extent 6.2 puts the arms' ends at 13.8 and 26.2 on x, and at 13.3 and 25.7 on y.
  Cross(B, 20, 19.5f, 6.2f, 3.4f, pal::White);
}

void DrawMsgIconWarn(TBitmap32& B) {
  // Each corner is cut back by up to 4.5 pixels along both edges; the apex is at y 3 and the base
  // at y 34.5.
  Poly tri = RoundTriangleP({20, 3}, {37.5f, 34.5f}, {2.5f, 34.5f}, 4.5f);
  SoftShadow(B, tri, Alpha(pal::Shadow, 0x50), 2.4f, 0, 1.2f);
  FillV(B, tri, 3, 34.5f, Rgb(255, 204, 72), Rgb(246, 158, 22));
  // Rim: the even-odd band between the outer triangle and a slightly smaller one with a tighter
  // corner radius.
  Ring(B, tri, RoundTriangleP({20, 4.6f}, {36.2f, 33.6f}, {3.8f, 33.6f}, 3.8f), Alpha(Rgb(176, 104, 0), 0x70));
  // Exclamation mark: a bar from y 13.5 to 23.5 with round ends, and a dot of radius 2.15 at y 29
  // below it.
  Stroke(B, {{20, 13.5f}, {20, 23.5f}}, 3.6f, pal::White);
  Fill(B, CircleP(20, 29, 2.15f), pal::White);
}

void DrawMsgIconInfo(TBitmap32& B) {
  Badge(B, Rgb(86, 160, 246), Rgb(38, 112, 222));
  Fill(B, CircleP(20, 11.5f, 2.35f), pal::White);
  Stroke(B, {{20, 17.5f}, {20, 28.5f}}, 3.6f, pal::White);
}

void DrawMsgIconOK(TBitmap32& B) {
  Badge(B, Rgb(92, 204, 116), Rgb(40, 164, 82));
  // CheckMark bends at 37% of the width: x = 11.5 + 17 × 0.37 ≈ 17.8, on the bottom edge y = 25.5.
  CheckMark(B, 11.5f, 13.5f, 28.5f, 25.5f, 3.6f, pal::White);
}

void DrawMsgIconQuestion(TBitmap32& B) {
  Badge(B, Rgb(84, 196, 250), Rgb(24, 150, 224));
  Poly q;
  // Four segments, each starting where the previous one ended, so AddCurve adds no repeated
  // joints: the top arc, the right shoulder, then the bend into the stem ending at (20.1, 23.4).
  AddCurve(q, {14.6f, 15.2f}, {14.6f, 11.6f}, {17.0f, 9.4f}, {20.1f, 9.4f});
  AddCurve(q, {20.1f, 9.4f}, {23.4f, 9.4f}, {25.6f, 11.6f}, {25.6f, 14.6f});
  AddCurve(q, {25.6f, 14.6f}, {25.6f, 17.4f}, {23.6f, 18.5f}, {22.0f, 19.6f});
  AddCurve(q, {22.0f, 19.6f}, {20.6f, 20.6f}, {20.1f, 21.4f}, {20.1f, 23.4f});
  Stroke(B, q, 3.5f, pal::White, false, jsRound, esRound);
  Fill(B, CircleP(20.1f, 28.9f, 2.15f), pal::White);
}

void DrawPasswordChar(TBitmap32& B) { Fill(B, CircleP(3, 3, 2.7f), pal::InkDark); }

void DrawKeyboard(TBitmap32& B) {
  // Outline: the one-pixel band between two rounded rectangles, the inner one inset by one pixel.
  Ring(B, RoundRectP(1, 4, 19, 16, 2.5f), RoundRectP(2, 5, 18, 15, 1.5f), pal::Ink);
  // Keys are 2×1 blocks at a 3-pixel pitch, plus a 1×1 key at x 16; the second row is shifted one
  // pixel right, and the bottom bar spans x 6..14.
  for (int x : {4, 7, 10, 13}) B.FillRectTS(x, 7, x + 2, 8, pal::Ink);
  B.FillRectTS(16, 7, 17, 8, pal::Ink);
  for (int x : {5, 8, 11, 14}) B.FillRectTS(x, 10, x + 2, 11, pal::Ink);
  B.FillRectTS(6, 13, 14, 14, pal::Ink);
}

void DrawSearchIcon(TBitmap32& B) {
  // The lens ring is 1.6 pixels thick, and the handle runs diagonally down and to the right from
  // just outside it.
  Ring(B, CircleP(6.5f, 6, 5.3f), CircleP(6.5f, 6, 3.7f), pal::Ink);
  Stroke(B, {{10.3f, 9.8f}, {13.9f, 13.1f}}, 2.2f, pal::Ink, false, jsRound, esRound);
}

void DrawCalendar(TBitmap32& B, bool Hot) {
  TColor32 ink = Hot ? pal::AccentInk : pal::Ink;
  TColor32 head = Hot ? pal::AccentFill : pal::Ink;
  const int L = 6, T = 2, R = 20, Bo = 15;
  Fill(B, RoundRectP(L, T, R, Bo, 2), pal::White);
  // Header: the top four rows of the same rectangle, rounded only at the top corners so that its
  // lower edge is straight.
  Fill(B, RoundRectP(L, T, R, T + 4, 2, 2, 0, 0), head);
  Ring(B, RoundRectP(L, T, R, Bo, 2), RoundRectP(L + 1, T + 1, R - 1, Bo - 1, 1), ink);
  // Binder rings over the header.
  for (int x : {9, 16}) B.FillRectTS(x, 1, x + 1, 4, Hot ? pal::AccentEdge : pal::InkDark);
  for (int y : {8, 11})
    for (int x : {8, 12, 16}) B.FillRectTS(x, y, x + 2, y + 2, ink);
}

void DrawDragFlag(TBitmap32& B) {
  // Six 2×2 dots on a 3-pixel grid: one in the top row, two in the middle, three at the bottom,
  // stepped towards the right.
  const int dots[6][2] = {{6, 0}, {3, 3}, {6, 3}, {0, 6}, {3, 6}, {6, 6}};
  for (const auto& d : dots) B.FillRectTS(d[0], d[1], d[0] + 2, d[1] + 2, Rgb(150, 166, 178));
}

void DrawCancel(TBitmap32& B, bool Hot) {
  SoftShadow(B, CircleP(9, 9, 7.5f), Alpha(pal::Shadow, 0x40), 1.4f, 0, 0.6f);
  Fill(B, CircleP(9, 9, 7.5f), Hot ? pal::DangerSoft : Rgb(148, 162, 174));
  Cross(B, 9, 9, 3, 1.6f, pal::White);
}

void DrawMiniClose(TBitmap32& B) {
  // normal, hot (and pressed)
  DrawFrames(B, 2, false, [](TBitmap32& F, int i) {
    // Frame 0 is a lone grey cross; frame 1 puts a slightly smaller white cross on a filled disc.
    if (i == 0) {
      Cross(F, 6, 6, 2.6f, 1.4f, pal::Ink);
    } else {
      Fill(F, CircleP(6, 6, 5.75f), pal::DangerSoft);
      Cross(F, 6, 6, 2.4f, 1.4f, pal::White);
    }
  });
}

}  // namespace yx::skinart
