// Window parts of the default skin: caption buttons, window frames and
// shadows, popup menus, tabs, navigation buttons and slide arrows.
#include "tools/skinart/ArtFamilies.h"
#include "tools/skinart/ArtKit.h"

namespace yx::skinart {

namespace {

// Crisp one-pixel square outline (L, T)-(R, Bo), R and Bo exclusive.
void SquareOutline(TBitmap32& B, int L, int T, int R, int Bo, TColor32 C) {
  Ring(B, RectP(TFloat(L), TFloat(T), TFloat(R), TFloat(Bo)),
       RectP(TFloat(L + 1), TFloat(T + 1), TFloat(R - 1), TFloat(Bo - 1)), C);
}

// The glyphs of the caption buttons, white on the accent title bar, on a
// 10-pixel grid centred in the frame.
void CaptionGlyph(TBitmap32& F, TCaptionGlyph Glyph) {
  const int cx = F.Width() / 2, cy = F.Height() / 2;
  const TColor32 ink = pal::White;
  switch (Glyph) {
    case TCaptionGlyph::Close:
      Cross(F, cx + 0.5f, cy + 0.5f, 4.6f, 1.3f, ink, esSquare);
      break;
    case TCaptionGlyph::Max:
      SquareOutline(F, cx - 5, cy - 4, cx + 5, cy + 6, ink);
      HLine(F, cx - 4, cx + 4, cy - 3, Alpha(ink, 0x90));  // a heavier top edge, like a window's title
      break;
    case TCaptionGlyph::Mini:
      HLine(F, cx - 5, cx + 5, cy + 1, ink);
      break;
    case TCaptionGlyph::Restore: {
      // The back window shows only where the front one does not cover it.
      TBitmap32 back;
      NewCanvas(back, F.Width(), F.Height());
      SquareOutline(back, cx - 3, cy - 4, cx + 5, cy + 4, ink);
      back.FillRect(cx - 5, cy - 2, cx + 3, cy + 6, 0);
      Compose(F, 0, 0, back);
      SquareOutline(F, cx - 5, cy - 2, cx + 3, cy + 6, ink);
      break;
    }
  }
}

void NavFace(TBitmap32& F, int State, TDir Dir) {
  // State: 0 normal, 1 hot, 2 pressed, 3 disabled.
  const TFloat W = TFloat(F.Width()), H = TFloat(F.Height()) - 1, r = 4;
  TColor32 top = pal::FaceTop, bottom = pal::FaceBottom, edge = pal::Edge, ink = pal::Ink;
  if (State == 1) {
    top = Rgb(244, 251, 255); bottom = Rgb(221, 241, 253); edge = Rgb(84, 186, 240); ink = pal::AccentInk;
  } else if (State == 2) {
    top = Rgb(200, 229, 247); bottom = Rgb(216, 238, 251); edge = pal::AccentEdge; ink = Rgb(8, 110, 170);
  } else if (State == 3) {
    top = bottom = pal::FaceDisabled; edge = pal::EdgeDisabled; ink = pal::InkDisabled;
  }
  if (State < 2) Fill(F, RoundRectP(0, 1, W, H + 1, r), Alpha(pal::Shadow, 0x1C));
  FillV(F, RoundRectP(0, 0, W, H, r), 1.5f, H - 1.5f, top, bottom);
  if (State == 2) RoundBorder(F, 1, 1, W - 1, H - 1, r - 1, 1, Alpha(pal::Shadow, 0x14));
  RoundBorder(F, 0, 0, W, H, r, 1, edge);
  TFloat cx = W / 2, cy = H / 2;
  if (State == 2) {
    cx += 0.5f;
    cy += 0.5f;
  }
  Chevron(F, cx, cy, Dir, 4.5f, 9, 1.8f, ink);
}

}  // namespace

void DrawCaptionButton(TBitmap32& B, TCaptionGlyph Glyph) {
  // normal, hot, pressed
  DrawFrames(B, 3, false, [Glyph](TBitmap32& F, int i) {
    const bool close = Glyph == TCaptionGlyph::Close;
    if (i == 1) F.FillRect(0, 0, F.Width(), F.Height(), close ? pal::Danger : Alpha(pal::White, 0x40));
    if (i == 2) F.FillRect(0, 0, F.Width(), F.Height(), close ? pal::DangerDown : Alpha(Rgb(0, 70, 120), 0x48));
    CaptionGlyph(F, Glyph);
  });
}

void DrawTipsClose(TBitmap32& B) {
  // normal, hot, pressed; shown on the dialog's accent title bar
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) {
    if (i > 0) Fill(F, CircleP(9, 9, 8), i == 1 ? pal::Danger : pal::DangerDown);
    Cross(F, 9, 9, 3.6f, 1.5f, pal::White);
  });
}

void DrawPreviewBkg(TBitmap32& B) {
  // A shaped window: a rounded card with an accent title band on a soft
  // shadow. Corners and the title band sit inside the fixed thirds.
  const TFloat L = 5, T = 4, R = 55, Bo = 129, r = 6, title = 34;
  Poly card = RoundRectP(L, T, R, Bo, r);
  SoftShadow(B, card, Alpha(pal::Shadow, 0x60), 4, 0, 1);
  Fill(B, card, pal::ClientBg);
  FillV(B, RoundRectP(L, T, R, title, r, r, 0, 0), T, title, Rgb(96, 206, 255), pal::Accent);
  HLine(B, int(L), int(R), int(title), Alpha(pal::AccentEdge, 0x60));
  RoundBorder(B, L, T, R, Bo, r, 1, Alpha(Rgb(20, 70, 100), 0x50));
}

void DrawLightBorder(TBitmap32& B) {
  // The soft shadow around a form: the form covers the middle (8 pixels in
  // from every edge), which stays transparent.
  const int m = 8;
  Poly form = RoundRectP(m, m, TFloat(B.Width() - m), TFloat(B.Height() - m), 3);
  SoftShadow(B, form, Alpha(pal::Shadow, 0x90), 6, 0, 1);
  Ring(B, RectP(m - 1, m - 1, TFloat(B.Width() - m + 1), TFloat(B.Height() - m + 1)),
       RectP(m, m, TFloat(B.Width() - m), TFloat(B.Height() - m)), Alpha(pal::Shadow, 0x1C));
  B.FillRect(m, m, B.Width() - m, B.Height() - m, 0);
}

void DrawMenuBk(TBitmap32& B) {
  const TFloat L = 4, T = 3, R = TFloat(B.Width()) - 4, Bo = TFloat(B.Height()) - 5, r = 5;
  Poly panel = RoundRectP(L, T, R, Bo, r);
  SoftShadow(B, panel, Alpha(pal::Shadow, 0x58), 3.5f, 0, 1.2f);
  Fill(B, panel, pal::White);
  RoundBorder(B, L, T, R, Bo, r, 1, pal::EdgeSoft);
}

void DrawMenuHilight(TBitmap32& B) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  FillVThirds(B, RoundRectP(0, 0, W, H, 3), Rgb(238, 249, 255), Rgb(226, 244, 255), Rgb(214, 239, 254));
  RoundBorder(B, 0, 0, W, H, 3, 1, Rgb(150, 214, 248));
}

void DrawMenuSubArrow(TBitmap32& B) {
  // normal, selected, disabled
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) {
    TColor32 ink = i == 0 ? pal::Ink : i == 1 ? pal::AccentInk : pal::InkDisabled;
    Chevron(F, 3.5f, 5.5f, TDir::Right, 3.5f, 7, 1.5f, ink);
  });
}

void DrawMenuCheck(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) {
    TColor32 ink = i == 0 ? pal::InkDark : i == 1 ? pal::AccentInk : pal::InkDisabled;
    CheckMark(F, 5, 6.5f, 15, 13.5f, 1.8f, ink);
  });
}

void DrawMenuRadio(TBitmap32& B) {
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) {
    TColor32 ink = i == 0 ? pal::InkDark : i == 1 ? pal::AccentInk : pal::InkDisabled;
    Fill(F, CircleP(10, 10, 3.3f), ink);
  });
}

void DrawTabDown(TBitmap32& B) {
  // Opaque selected tab: white face, side borders, a 2-pixel accent cap.
  const int W = B.Width(), H = B.Height();
  B.Clear(pal::White);
  B.FillRect(0, 0, 1, H, pal::EdgeSoft);
  B.FillRect(W - 1, 0, W, H, pal::EdgeSoft);
  B.FillRect(0, 0, W, 2, pal::Accent);
  B.FillRect(0, 2, W, 3, Rgb(214, 241, 255));
}

void DrawTabHover(TBitmap32& B) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height());
  Fill(B, RoundRectP(0, 0, W, H, 3, 3, 0, 0), Alpha(pal::Accent, 0x26));
  Fill(B, RoundRectP(0, 0, W, 2, 1.5f, 1.5f, 0, 0), Alpha(pal::Accent, 0xB0));
}

void DrawTabButton(TBitmap32& B, TTabState State) {
  const TFloat W = TFloat(B.Width()), H = TFloat(B.Height()), r = 3;
  Poly outer = RoundRectP(0, 0, W, H, r, r, 0, 0);
  Poly inner = RoundRectP(1, 1, W - 1, H + 2, r - 1, r - 1, 0, 0);  // open at the bottom
  switch (State) {
    case TTabState::Normal:
      FillVThirds(B, outer, Rgb(243, 247, 250), Rgb(236, 242, 246), Rgb(229, 237, 242));
      Ring(B, outer, inner, pal::EdgeSoft);
      break;
    case TTabState::Hot:
      FillVThirds(B, outer, Rgb(247, 252, 255), Rgb(237, 249, 255), Rgb(227, 245, 254));
      Ring(B, outer, inner, Rgb(128, 206, 246));
      break;
    case TTabState::Down:
      Fill(B, outer, pal::White);
      Ring(B, outer, inner, pal::EdgeSoft);
      Fill(B, RoundRectP(0, 0, W, 2, r, r, 0, 0), pal::Accent);
      break;
  }
}

void DrawColorTabs(TBitmap32& B) {
  // normal, hot, down (the down tab carries white text)
  DrawFrames(B, 3, false, [](TBitmap32& F, int i) {
    const TFloat W = TFloat(F.Width()), H = TFloat(F.Height()), r = 5;
    const int h = F.Height();
    if (i == 0) {
      HLine(F, 0, F.Width(), h - 1, Alpha(pal::Edge, 0x90));
    } else if (i == 1) {
      Fill(F, RoundRectP(0, 0, W, H, r, r, 0, 0), Alpha(pal::Accent, 0x24));
      F.FillRectTS(0, h - 2, F.Width(), h, pal::Accent);
    } else {
      FillVThirds(F, RoundRectP(0, 0, W, H, r, r, 0, 0), Rgb(66, 192, 252), Rgb(44, 176, 244), Rgb(26, 158, 230));
      HLine(F, int(r), int(W - r), 0, Alpha(pal::White, 0x50));
    }
  });
}

void DrawBrowserButtons(TBitmap32& B, TNavDir Dir) {
  // back and up: normal, hot, pressed, disabled; front and down: the reverse.
  const bool reverse = Dir == TNavDir::Front || Dir == TNavDir::Down;
  const bool vertical = Dir == TNavDir::Up || Dir == TNavDir::Down;
  const TDir glyph = Dir == TNavDir::Back ? TDir::Left : Dir == TNavDir::Front ? TDir::Right
                     : Dir == TNavDir::Up ? TDir::Up : TDir::Down;
  DrawFrames(B, 4, vertical, [&](TBitmap32& F, int i) { NavFace(F, reverse ? 3 - i : i, glyph); });
}

void DrawSlides(TBitmap32& B) {
  // left hot, right hot, left normal, right normal; laid over photographs,
  // so a translucent dark plate keeps the white arrow readable.
  DrawFrames(B, 4, false, [](TBitmap32& F, int i) {
    const bool hot = i < 2, left = i % 2 == 0;
    Poly plate = RoundRectP(4, 13, 36, 56, 6);
    Fill(F, plate, Alpha(Rgb(10, 20, 30), hot ? 0x70 : 0x3C));
    if (hot) RoundBorder(F, 4, 13, 36, 56, 6, 1, Alpha(pal::White, 0x40));
    Chevron(F, left ? 19 : 21, 34.5f, left ? TDir::Left : TDir::Right, 7, 15, 2.6f,
            hot ? pal::White : Alpha(pal::White, 0xE0));
  });
}

}  // namespace yx::skinart
