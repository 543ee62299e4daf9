// Bars of the default skin: scroll bar tracks, thumbs and arrows, the spin
// and drop-down arrows inside edits, the progress bar and the slider thumb.
#include "tools/skinart/ArtFamilies.h"
#include "tools/skinart/ArtKit.h"

namespace yx::skinart {

namespace {

// A capsule across the bar from A to Bo (thickness), along it from S to E.
Poly Capsule(bool Vertical, TFloat A, TFloat Bo, TFloat S, TFloat E) {
  TFloat r = (Bo - A) / 2;
  return Vertical ? RoundRectP(A, S, Bo, E, r) : RoundRectP(S, A, E, Bo, r);
}

TColor32 ArrowInk(TPartState State) {
  return State == TPartState::Normal ? pal::InkLight : State == TPartState::Hot ? pal::AccentInk : Rgb(8, 110, 170);
}

}  // namespace

void DrawScrollThumb(TBitmap32& B, bool Vertical, TPartState State) {
  // Thin at rest, wider and accent-tinted under the pointer, accent while
  // dragged. The rounded ends stay inside the fixed end thirds.
  const TFloat across = TFloat(Vertical ? B.Width() : B.Height());
  const TFloat along = TFloat(Vertical ? B.Height() : B.Width());
  TFloat inset = State == TPartState::Normal ? 2 : 1;
  TColor32 c = State == TPartState::Normal ? Rgb(172, 187, 199)
               : State == TPartState::Hot ? Rgb(104, 182, 230) : pal::AccentFill;
  Fill(B, Capsule(Vertical, inset, across - inset, 1, along - 1), c);
}

void DrawScrollTrack(TBitmap32& B, bool Vertical) {
  const TFloat across = TFloat(Vertical ? B.Width() : B.Height());
  const TFloat along = TFloat(Vertical ? B.Height() : B.Width());
  Fill(B, Capsule(Vertical, 2, across - 2, 0, along), Alpha(Rgb(120, 145, 165), 0x30));
}

void DrawScrollArrow(TBitmap32& B, TArrowDir Dir, TPartState State) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  if (State != TPartState::Normal)
    Fill(B, RoundRectP(0, 0, W, H, 2),
         State == TPartState::Hot ? Alpha(pal::Accent, 0x38) : Alpha(pal::AccentEdge, 0x60));
  // A stepped three-row triangle: pixel-exact at this size, where an
  // anti-aliased one turns into a blur.
  const TColor32 ink = ArrowInk(State);
  const int rows = 3;
  const bool vert = Dir == TArrowDir::Up || Dir == TArrowDir::Down;
  const int across = vert ? B.Width() : B.Height(), along = vert ? B.Height() : B.Width();
  const int a0 = (across - 2 * rows) / 2, s0 = (along - rows) / 2;
  for (int k = 0; k < rows; ++k) {
    // Row k counted from the wide base; the base faces away from the tip.
    bool baseFirst = Dir == TArrowDir::Down || Dir == TArrowDir::Right;
    int s = baseFirst ? s0 + k : s0 + rows - 1 - k;
    if (vert)
      B.FillRectTS(a0 + k, s, a0 + 2 * rows - k, s + 1, ink);
    else
      B.FillRectTS(s, a0 + k, s + 1, a0 + 2 * rows - k, ink);
  }
}

void DrawSpin(TBitmap32& B, bool Up, TPartState State) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  if (State != TPartState::Normal) {
    Poly plate = Up ? RoundRectP(1, 1, W, H, 2, 2, 0, 0) : RoundRectP(1, 0, W, H - 1, 0, 0, 2, 2);
    Fill(B, plate, State == TPartState::Hot ? Alpha(pal::Accent, 0x34) : Alpha(pal::AccentEdge, 0x5C));
  }
  VLine(B, 0, Up ? 2 : 0, Up ? B.Height() : B.Height() - 2, Alpha(pal::Edge, 0xA0));
  TColor32 ink = State == TPartState::Normal ? pal::Ink : State == TPartState::Hot ? pal::AccentInk : Rgb(8, 110, 170);
  Chevron(B, 12, Up ? 6.5f : 5.5f, Up ? TDir::Up : TDir::Down, 3, 6.5f, 1.5f, ink);
}

void DrawDropArrow(TBitmap32& B, bool Hot) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  if (Hot) Fill(B, RoundRectP(1, 1, W - 1, H - 1, 3), Alpha(pal::Accent, 0x30));
  Chevron(B, W / 2, H / 2, TDir::Down, 3.5f, 8, 1.6f, Hot ? pal::AccentInk : pal::Ink);
}

void DrawBarBase(TBitmap32& B) {
  const TFloat W = TFloat(B.Width());
  Poly pill = RoundRectP(0, 1, W, 12, 5.5f);
  Fill(B, pill, Rgb(216, 227, 235));
  Ring(B, pill, RoundRectP(0, 2, W, 13, 5.5f), Alpha(pal::Shadow, 0x22));
  Ring(B, pill, RoundRectP(1, 2, W - 1, 11, 4.5f), Alpha(pal::Shadow, 0x14));
}

void DrawBarCur(TBitmap32& B) {
  const TFloat W = TFloat(B.Width());
  Poly pill = RoundRectP(0, 1, W, 12, 5.5f);
  FillV(B, pill, 1.5f, 11.5f, Rgb(104, 214, 255), Rgb(28, 164, 238));
  Ring(B, RoundRectP(1, 2, W - 1, 11, 4.5f), RoundRectP(1, 3, W - 1, 12, 4.5f), Alpha(pal::White, 0x60));
  Ring(B, pill, RoundRectP(1, 1, W - 1, 11, 4.5f), Alpha(pal::AccentEdge, 0x70));
}

void DrawSliderThumb(TBitmap32& B) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height()) - 1;
  Fill(B, RoundRectP(0, 1, W, H + 1, 3), Alpha(pal::Shadow, 0x24));
  FillV(B, RoundRectP(0, 0, W, H, 3), 0.5f, H - 0.5f, pal::White, Rgb(234, 241, 246));
  RoundBorder(B, 0, 0, W, H, 3, 1, Rgb(150, 170, 186));
  for (int x : {4, 7}) VLine(B, x, 6, 14, Alpha(pal::Ink, 0x80));
}

}  // namespace yx::skinart
