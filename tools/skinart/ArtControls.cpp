// Buttons and two-state controls of the default skin.
#include "tools/skinart/ArtFamilies.h"
#include "tools/skinart/ArtKit.h"

namespace yx::skinart {

namespace {

// Push-button face inside (0, 0, W, H - 1) with a one-pixel drop line under
// it. Corners stay within 4 pixels so the thirds of any button strip hold
// them whole.
enum class TFace : uint8_t { Normal, Hot, Pressed, Disabled, Focused };

void ButtonFace(TBitmap32& B, TFace Face, TFloat Radius) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height()) - 1;
  TColor32 top = pal::FaceTop, bottom = pal::FaceBottom, edge = pal::Edge;
  bool drop = true;
  switch (Face) {
    case TFace::Normal: break;
    case TFace::Hot: top = Rgb(244, 251, 255); bottom = Rgb(221, 241, 253); edge = Rgb(84, 186, 240); break;
    case TFace::Pressed: top = Rgb(200, 229, 247); bottom = Rgb(216, 238, 251); edge = pal::AccentEdge; drop = false; break;
    case TFace::Disabled: top = bottom = pal::FaceDisabled; edge = pal::EdgeDisabled; drop = false; break;
    case TFace::Focused: edge = pal::AccentEdge; break;
  }
  if (drop) Fill(B, RoundRectP(0, 1, W, H + 1, Radius), Alpha(pal::Shadow, 0x1C));
  FillVThirds(B, RoundRectP(0, 0, W, H, Radius), top, Mix(top, bottom, 128), bottom);
  if (Face == TFace::Pressed)  // a soft inner shadow along the top: the face sits lower
    RoundBorder(B, 1, 1, W - 1, H - 1, Radius - 1, 1, Alpha(pal::Shadow, 0x14));
  else if (Face != TFace::Disabled)  // a light rim under the top edge
    HLine(B, int(Radius), int(W - Radius), 1, Alpha(pal::White, 0xC0));
  if (Face == TFace::Focused) RoundBorder(B, 1, 1, W - 1, H - 1, Radius - 1, 1, Alpha(pal::Accent, 0x70));
  RoundBorder(B, 0, 0, W, H, Radius, 1, edge);
}

// Flat (toolbar) face: nothing in the normal state, an accent tint when hot
// and a deeper one when pressed.
void FlatFace(TBitmap32& B, int State, TFloat Radius) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  if (State == 1) {
    FillVThirds(B, RoundRectP(0, 0, W, H, Radius), Rgb(238, 249, 255), Rgb(227, 244, 254), Rgb(216, 239, 253));
    RoundBorder(B, 0, 0, W, H, Radius, 1, Rgb(120, 202, 245));
  } else if (State == 2) {
    FillVThirds(B, RoundRectP(0, 0, W, H, Radius), Rgb(196, 228, 248), Rgb(204, 232, 250), Rgb(211, 236, 251));
    RoundBorder(B, 1, 1, W - 1, H - 1, Radius - 1, 1, Alpha(pal::Shadow, 0x12));
    RoundBorder(B, 0, 0, W, H, Radius, 1, pal::AccentEdge);
  }
}

// Square check box of side S placed at (X, Y).
void CheckBoxGlyph(TBitmap32& B, TFloat X, TFloat Y, TFloat S, bool Checked, bool Hot, TFloat Radius) {
  if (Checked) {
    TColor32 t = Hot ? Rgb(102, 208, 255) : Rgb(58, 186, 248);
    TColor32 b = Hot ? Rgb(60, 188, 250) : Rgb(26, 164, 236);
    FillV(B, RoundRectP(X, Y, X + S, Y + S, Radius), Y + 0.5f, Y + S - 0.5f, t, b);
    RoundBorder(B, X, Y, X + S, Y + S, Radius, 1, Hot ? Rgb(40, 170, 236) : pal::AccentEdge);
    TFloat m = S * 0.25f;
    CheckMark(B, X + m, Y + m + S * 0.02f, X + S - m, Y + S - m - S * 0.05f, S * 0.13f, pal::White);
  } else {
    FillV(B, RoundRectP(X, Y, X + S, Y + S, Radius), Y + 0.5f, Y + S - 0.5f,
          Hot ? Rgb(240, 250, 255) : pal::White, Hot ? Rgb(226, 244, 254) : Rgb(242, 246, 249));
    RoundBorder(B, X, Y, X + S, Y + S, Radius, 1, Hot ? pal::Accent : Rgb(150, 168, 182));
  }
}

void RadioGlyph(TBitmap32& B, TFloat CX, TFloat CY, TFloat R, bool Checked, bool Hot) {
  if (Checked) {
    TColor32 t = Hot ? Rgb(102, 208, 255) : Rgb(58, 186, 248);
    TColor32 b = Hot ? Rgb(60, 188, 250) : Rgb(26, 164, 236);
    FillV(B, CircleP(CX, CY, R), CY - R + 0.5f, CY + R - 0.5f, t, b);
    Ring(B, CircleP(CX, CY, R), CircleP(CX, CY, R - 1), Hot ? Rgb(40, 170, 236) : pal::AccentEdge);
    Fill(B, CircleP(CX, CY, R * 0.4f), pal::White);
  } else {
    FillV(B, CircleP(CX, CY, R), CY - R + 0.5f, CY + R - 0.5f, Hot ? Rgb(240, 250, 255) : pal::White,
          Hot ? Rgb(226, 244, 254) : Rgb(242, 246, 249));
    Ring(B, CircleP(CX, CY, R), CircleP(CX, CY, R - 1), Hot ? pal::Accent : Rgb(150, 168, 182));
  }
}

// Edit frame: white field, one-pixel border, softened corners. Opaque.
void EditFrame(TBitmap32& B, TColor32 Edge, TColor32 Inner) {
  const int W = B.Width(), H = B.Height();
  B.Clear(pal::White);
  B.FrameRectS(0, 0, W, H, Edge);
  if (Inner != pal::White) B.FrameRectS(1, 1, W - 1, H - 1, Inner);
  // The corner pixels lean towards the client colour behind the control.
  TColor32 corner = Mix(Edge, pal::ClientBg, 150);
  B.SetPixel(0, 0, corner);
  B.SetPixel(W - 1, 0, corner);
  B.SetPixel(0, H - 1, corner);
  B.SetPixel(W - 1, H - 1, corner);
}

void ExpandBox(TBitmap32& B, bool Plus) {
  FillV(B, RoundRectP(2, 2, 15, 15, 2.5f), 2.5f, 14.5f, pal::FaceTop, Rgb(234, 241, 246));
  RoundBorder(B, 2, 2, 15, 15, 2.5f, 1, pal::Edge);
  HLine(B, 5, 12, 8, pal::InkDark);
  if (Plus) VLine(B, 8, 5, 12, pal::InkDark);
}

// Switch: a pill track with a round knob; the pressed knob stretches
// towards the middle as the finger pushes it.
void SwitchFrame(TBitmap32& B, bool On, int State) {
  const TFloat L = 1, T = 1, R = 33, Bo = 16, rad = 7.5f;
  TColor32 track;
  if (On)
    track = State == 0 ? pal::AccentFill : State == 1 ? pal::AccentFillHot : pal::AccentFillDown;
  else
    track = State == 0 ? Rgb(198, 210, 220) : State == 1 ? Rgb(178, 195, 208) : Rgb(160, 178, 192);
  Fill(B, RoundRectP(L, T, R, Bo, rad), track);
  // Inner shade along the top of the track.
  Ring(B, RoundRectP(L, T, R, Bo, rad), RoundRectP(L, T + 1, R, Bo, rad), Alpha(pal::Shadow, 0x18));
  TFloat cy = (T + Bo) / 2, kr = 5.75f;
  TFloat kl, kr2;
  if (On) {
    kr2 = R - 1.75f;
    kl = State == 2 ? kr2 - 2 * kr - 4 : kr2 - 2 * kr;
  } else {
    kl = L + 1.75f;
    kr2 = State == 2 ? kl + 2 * kr + 4 : kl + 2 * kr;
  }
  Poly knob = RoundRectP(kl, cy - kr, kr2, cy + kr, kr);
  SoftShadow(B, knob, Alpha(pal::Shadow, 0x60), 1.6f, 0, 0.6f);
  FillV(B, knob, cy - kr, cy + kr, pal::White, Rgb(244, 247, 250));
  Ring(B, knob, RoundRectP(kl + 0.6f, cy - kr + 0.6f, kr2 - 0.6f, cy + kr - 0.6f, kr - 0.6f),
       Alpha(pal::Shadow, 0x1A));
}

}  // namespace

void DrawButton(TBitmap32& B) {
  static const TFace faces[5] = {TFace::Normal, TFace::Hot, TFace::Pressed, TFace::Disabled, TFace::Focused};
  DrawFrames(B, 5, false, [](TBitmap32& F, int i) { ButtonFace(F, faces[i], 4); });
}

void DrawFlatBtn(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) { FlatFace(F, i, 3); });
}

void DrawToolbtn(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) { FlatFace(F, i, 4); });
}

void DrawDropdownMenu(TBitmap32& B) {
  // Frames are cut to a centred band, so everything is symmetric about the
  // middle row and the separator runs the full height.
  DrawFrames(B, 4, false, [](TBitmap32& F, int i) {
    const int H = F.Height();
    if (i == 1 || i == 2)
      F.FillRectS(1, 0, F.Width(), H, i == 1 ? Alpha(pal::Accent, 0x30) : Alpha(pal::AccentEdge, 0x50));
    VLine(F, 0, 0, H, i == 3 ? Alpha(pal::Edge, 0x60) : Alpha(pal::Edge, 0xC0));
    TColor32 ink = i == 0 ? pal::Ink : i == 3 ? pal::InkDisabled : i == 1 ? pal::AccentInk : Rgb(8, 110, 170);
    Chevron(F, 8, H / 2.0f + 0.5f, TDir::Down, 3.5f, 7, 1.6f, ink);
  });
}

void DrawCheckBox(TBitmap32& B) {
  // unchecked, unchecked hot, checked, checked hot
  DrawFrames(B, 4, false, [](TBitmap32& F, int i) { CheckBoxGlyph(F, 1, 1, 15, i >= 2, i % 2 == 1, 3); });
}

void DrawRadioBtn(TBitmap32& B) {
  // unchecked, checked, checked hot, unchecked hot
  DrawFrames(B, 4, false, [](TBitmap32& F, int i) { RadioGlyph(F, 8.5f, 8.5f, 7.5f, i == 1 || i == 2, i >= 2); });
}

void DrawEditCheckbox(TBitmap32& B, bool Checked, bool Hot) { CheckBoxGlyph(B, 1, 1, 13, Checked, Hot, 2.5f); }

void DrawBorderHot(TBitmap32& B) { EditFrame(B, pal::Accent, Rgb(212, 239, 254)); }
void DrawBorderNormal(TBitmap32& B) { EditFrame(B, Rgb(182, 197, 209), pal::White); }

void DrawExpandPlus(TBitmap32& B) { ExpandBox(B, true); }
void DrawExpandMinus(TBitmap32& B) { ExpandBox(B, false); }

void DrawSwitchOn(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) { SwitchFrame(F, true, i); });
}

void DrawSwitchOff(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) { SwitchFrame(F, false, i); });
}

}  // namespace yx::skinart
