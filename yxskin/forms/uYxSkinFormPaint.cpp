// The painting half of the form skin: the title bar and frame composed in
// buffers and copied to the window, and the client background of the colour
// and picture styles. Nothing is drawn on the window directly, so the frame
// never flickers.
#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uBitmapHelper.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxFormSkinVar.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinForm.h"

namespace yx {

namespace {

// Colour of the frame's outermost line unless FKeepFrameColor is set, in which case
// DrawNCBoderSide uses FFrameColor with its alpha byte forced full.
constexpr TColor32 OuterLineColor = 0x80000000;
// Colour of the second, inner line, drawn only when FDoubleFrame is set.
constexpr TColor32 InnerLineColor = 0xB0FFFFFF;

// True when any of the global hue, saturation or brightness shifts is non-zero; colours then pass
// through MakeHSBColor and pictures through ApplyHSL instead of being used as set.
bool HSBActive() { return gHSB.H != 0 || gHSB.S != 0 || gHSB.B != 0; }

// Copies the W x H part of Src at (SrcX, SrcY) to DC at (X, Y).
void CopyToDC(HDC DC, int X, int Y, int W, int H, TBitmap32& Src, int SrcX, int SrcY) {
  // A null DC, a zero or negative size or an empty source draws nothing, so callers may pass
  // client sizes that are zero.
  if (!DC || W <= 0 || H <= 0 || Src.Empty()) return;
  // The memory DC over Src lives for this one copy and is deleted right after it.
  HDC mem = CreateSurfaceDC(&Src);
  BitBlt(DC, X, Y, W, H, mem, SrcX, SrcY, SRCCOPY);
  DeleteDC(mem);
}

// Rows 0..H-1 of a vertical two-colour gradient (the first colour on the
// top row), the same steps as FillGradient.
void VerticalGradientRows(TBitmap32& Dst, int Height, TColor Top, TColor Bottom) {
  if (Height <= 0 || Dst.Width() <= 0) return;
  TBitmap column;
  column.SetSize(1, Height);
  // FillGradient draws into a one-pixel-wide column so each row gets the exact colour FillGradient
  // would give it; that colour is then spread across the whole row.
  FillGradient(column.Canvas(), Top, Bottom, TRect(0, 0, 1, Height), false);
  const TBitmap32& px = column.Bitmap32();
  // Gradient rows beyond Dst's height are dropped; rows of Dst at or below Height keep what they
  // held.
  int rows = std::min(Height, Dst.Height());
  for (int y = 0; y < rows; ++y) {
    // The alpha byte is set to full so the rows stay opaque when later drawn over another bitmap.
    TColor32 c = px.ScanLine(y)[0] | 0xFF000000;
    TColor32* row = Dst.ScanLine(y);
    std::fill(row, row + Dst.Width(), c);
  }
  Dst.Changed();
}

// Width of the monitor nearest the window, or of the monitor at the screen origin when there is no
// window yet; if the lookup fails, the primary screen width from GetSystemMetrics.
int MonitorWidthOf(HWND Wnd) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  HMONITOR m = Wnd ? MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST) : MonitorFromPoint(TPoint(0, 0), 1);
  if (m && GetMonitorInfo(m, &mi)) return mi.rcMonitor.Width();
  return GetSystemMetrics(SM_CXSCREEN);
}

}  // namespace

// The colour style paints from FColorBkGraphic; every other style paints from FPictureBkGraphic.
TBitmap32* TYxSkinForm::GetBackgroundPicture() {
  return FStyle == ssColor ? FColorBkGraphic.get() : FPictureBkGraphic.get();
}

// --- Colour style ------------------------------------------------------------------------------

void TYxSkinForm::ResetBkColor() {
  if (Designing()) return;
  // With an HSB shift the title and client colours are derived from FTitlerColor and FColor;
  // otherwise those are copied unchanged.
  if (HSBActive()) {
    MakeHSBColor(FTitlerColor, gHSB.H, gHSB.S, gHSB.B, FNCBkColor);
    MakeHSBColor(FColor, gHSB.H, gHSB.S, gHSB.B, FClientBkColor);
  } else {
    FNCBkColor = FTitlerColor;
    FClientBkColor = FColor;
  }
  // Without a form both sizes are 0, so the client graphic below becomes a 10 x 10 fill of the
  // client colour.
  int w = FDestForm ? FDestForm->Width() : 0, h = FDestForm ? FDestForm->Height() : 0;
  int g = ScaledGradientHeight(), t = ScaledTitleHeight();
  if (FActiveGradient) {
    // The strip is the wider of the monitor and the form plus 10, so DrawClient and DrawNCRect
    // rebuild it only once it is narrower than the monitor or the form; its height is the scaled
    // gradient height, never negative.
    FColorBgBitmap->SetSize(std::max(MonitorWidthOf(FormHandle()), w) + 10, std::max(g, 0));
    // Example: g = 60 puts FNCBkColor on row 0 and reaches FClientBkColor on row 59.
    if (g > 0) VerticalGradientRows(*FColorBgBitmap, g, FNCBkColor, FClientBkColor);
  }
  FColorBkGraphic->SetSize(w + 10, h + 10);
  FColorBkGraphic->Clear(Color32(FClientBkColor));
  // Drawn t rows up, so the strip rows behind the title bar are cut off and strip row t lands on
  // the graphic's top row.
  if (FActiveGradient) FColorBkGraphic->Draw(0, -t, *FColorBgBitmap);
}

// --- Picture style -----------------------------------------------------------------------------

void TYxSkinForm::BuildPictureBackground(bool Smooth, int OX, int OY) {
  int w = FDestForm ? FDestForm->Width() : 0, h = FDestForm ? FDestForm->Height() : 0;
  TBitmap32& dst = *FPictureBkGraphic;
  TBitmap32& pic = *FPictureBgBitmap;
  // Every style but blur resets the fill colour; blur keeps the average colour ResetBkGraphic
  // stored. Nine-block builds exactly the form size, the others 10 pixels more each way.
  switch (FFillStyle) {
    case mfsBlur:
      dst.SetSize(w + 10, h + 10);
      dst.Clear(FPictureBgColor);
      dst.Draw(OX, OY, pic);
      break;
    case mfsTile:
      FPictureBgColor = 0xFFFFFFFF;
      dst.SetSize(w + 10, h + 10);
      dst.Clear(FPictureBgColor);
      TileBitmap(&pic, &dst, OX, OY);
      break;
    case mfsStretch:
      FPictureBgColor = 0xFFFFFFFF;
      dst.SetSize(w + 10, h + 10);
      dst.Clear(FPictureBgColor);
      AutoStretchBitmap(&pic, &dst, false, 0, !Smooth);
      break;
    case mfs9Block:
      FPictureBgColor = 0xFFFFFFFF;
      dst.SetSize(w, h);
      dst.Clear(FPictureBgColor);
      StretchBitmap(&pic, &dst, false);
      break;
  }
  // Recording the built size lets DrawClient rebuild stretched and nine-block backgrounds on any
  // change of form size, shrinking included.
  FStretchBuiltW = w;
  FStretchBuiltH = h;
}

void TYxSkinForm::ResetBkGraphic() {
  // Without a picture name, the bitmap and graphic built before are left as they are.
  if (Designing() || FCustomPicture.empty()) return;
  // An unknown name skips the copy, but the HSB shift, blur and rebuild below still run on the
  // bitmap already held.
  if (TYxSkinImage* src = LookupYxPicture(FCustomPicture)) {
    FPictureBgBitmap->SetSize(src->Width(), src->Height());
    // Width x Height pixels are copied as one block, so the working bitmap is a copy and the skin
    // picture itself is never shifted or blurred.
    std::copy(src->Bits(), src->Bits() + size_t(src->Width()) * size_t(src->Height()), FPictureBgBitmap->Bits());
    // A translucent picture blends over the fill colour, as the skin's
    // pictures are drawn everywhere else.
    FPictureBgBitmap->SetDrawMode(src->DrawMode());
    FPictureBgBitmap->Changed();
  }
  if (HSBActive()) ApplyHSL(FPictureBgBitmap.get(), gHSB.H, gHSB.S, gHSB.B);
  int ox = 0, oy = 0;
  // Only a tiling image border shifts the picture: by the frame width less the border's left size,
  // and the title height less its top size. Example: frame 4 and left size 6 give ox = -2.
  if (FImageBorder && FImageBorder->StretchKind() == skTile) {
    ox = FrameWidthInForce() - FImageBorder->Size()->Left();
    oy = ScaledTitleHeight() - FImageBorder->Size()->Top();
  }
  if (FFillStyle == mfsBlur && !FPictureBgBitmap->Empty()) {
    // The right and bottom edges fade into the average colour, which then
    // fills the rest of the window.
    TBitmap smooth;
    smooth.SetSize(FPictureBgBitmap->Width(), FPictureBgBitmap->Height());
    std::copy(FPictureBgBitmap->Bits(), FPictureBgBitmap->Bits() + size_t(FPictureBgBitmap->Width()) * size_t(FPictureBgBitmap->Height()),
              smooth.Bitmap32().Bits());
    // average starts at 0 and is set by MakeBmp; it becomes the colour BuildPictureBackground
    // fills the rest of the window with.
    TColor average = 0;
    MakeBmp(&smooth, average, TSmoothSides{TSmoothSide::ssRight, TSmoothSide::ssBottom});
    const TBitmap32& px = smooth.Bitmap32();
    std::copy(px.Bits(), px.Bits() + size_t(px.Width()) * size_t(px.Height()), FPictureBgBitmap->Bits());
    FPictureBgBitmap->Changed();
    FPictureBgColor = Color32(average);
  }
  // Smoothing is on here; DrawClient turns it off while FInSizeMove is set.
  BuildPictureBackground(true, ox, oy);
}

// --- Client ------------------------------------------------------------------------------------

void TYxSkinForm::DrawClient(HDC DC) {
  if (!FDestForm) return;
  int w = FDestForm->Width(), h = FDestForm->Height();
  int f = FrameWidthInForce(), t = ScaledTitleHeight();
  TBitmap32* src = nullptr;
  TPoint off;
  if (FStyle == ssColor) {
    // ResetBkColor rebuilds both the strip and the client graphic, so moving to a wider monitor
    // refreshes both.
    if (FColorBgBitmap->Width() < MonitorWidthOf(FormHandle())) ResetBkColor();
    // Only a graphic smaller than the form is rebuilt; shrinking the form reuses the larger
    // buffer.
    if (FColorBkGraphic->Width() < w || FColorBkGraphic->Height() < h) {
      FColorBkGraphic->SetSize(w + 10, h + 10);
      FColorBkGraphic->Clear(Color32(FClientBkColor));
      if (FActiveGradient) FColorBkGraphic->Draw(-f, -t, *FColorBgBitmap);
    }
    src = FColorBkGraphic.get();
  } else if (!FPictureBgBitmap->Empty() || !FPictureBkGraphic->Empty()) {
    bool small = FPictureBkGraphic->Width() < w || FPictureBkGraphic->Height() < h;
    // Stretched and nine-block pictures depend on the exact size, so any size change rebuilds
    // them; tiled and blurred ones only when too small.
    bool stretched = (FFillStyle == mfsStretch || FFillStyle == mfs9Block) && (FStretchBuiltW != w || FStretchBuiltH != h);
    if (small || stretched) BuildPictureBackground(!FInSizeMove, 0, 0);
    src = FPictureBkGraphic.get();
    // The picture graphic covers the whole window, so the client part starts f right and t down;
    // off holds that shift negated. Example: f = 4, t = 30 copies from (4, 30).
    off = TPoint(-f, -t);
  }
  if (!src) return;
  int cw = FDestForm->ClientWidth(), ch = FDestForm->ClientHeight();
  bool graphicKids = false;
  // The scan stops at the first visible graphic child.
  for (int i = 0; i < FDestForm->ControlCount() && !graphicKids; ++i) {
    TControl* c = FDestForm->Controls(i);
    graphicKids = dynamic_cast<TGraphicControl*>(c) && c->Visible();
  }
  // With visible graphic children, the background and those children are composed in a
  // client-sized bitmap and copied once, so the children are never seen over a bare background.
  if (graphicKids && cw >= 1 && ch >= 1) {
    TBitmap32 tmp(cw, ch);
    tmp.Draw(off.X, off.Y, *src);
    HDC mem = CreateSurfaceDC(&tmp);
    {
      // The guard deletes the memory DC when the block ends, before tmp is copied out.
      TScopeExit del([&] { DeleteDC(mem); });
      PaintGraphicChildren(mem);
    }
    CopyToDC(DC, 0, 0, cw, ch, tmp, 0, 0);
  } else {
    // Without graphic children the client part is copied straight from the background, with
    // negative client sizes held at 0.
    CopyToDC(DC, 0, 0, std::max(cw, 0), std::max(ch, 0), *src, -off.X, -off.Y);
  }
}

void TYxSkinForm::PaintGraphicChildren(HDC DC) {
  if (!FDestForm || !DC) return;
  for (int i = 0; i < FDestForm->ControlCount(); ++i) {
    TControl* c = FDestForm->Controls(i);
    if (!dynamic_cast<TGraphicControl*>(c) || !c->Visible()) continue;
    // Each child's viewport offset and clip are undone by RestoreDC before the next child, so none
    // carries over.
    int saved = SaveDC(DC);
    TScopeExit restore([&] { RestoreDC(DC, saved); });
    // The origin moves to the child's top-left so it paints in its own coordinates, and the clip
    // keeps it inside its bounds.
    OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    // The DC travels in wParam as the paint message's device context.
    c->Perform(WM_PAINT, WPARAM(DC), 0);
  }
}

void TYxSkinForm::DrawERASEBKGND(HDC DC) {
  // Erasing copies the background already built and never rebuilds it; an empty graphic erases
  // nothing.
  if (!DC || !FDestForm) return;
  int cw = FDestForm->ClientWidth(), ch = FDestForm->ClientHeight();
  if (FStyle == ssColor) {
    if (!FColorBkGraphic->Empty()) CopyToDC(DC, 0, 0, cw, ch, *FColorBkGraphic, 0, 0);
  } else if (!FPictureBkGraphic->Empty()) {
    // Offset by frame width and title height, as DrawClient does, because the picture graphic
    // spans the whole window.
    CopyToDC(DC, 0, 0, cw, ch, *FPictureBkGraphic, FrameWidthInForce(), ScaledTitleHeight());
  }
}

// --- Frame -------------------------------------------------------------------------------------

void TYxSkinForm::DrawNCBoderSide(TBitmap32* Bitmap, TNCBoderSideKind Kind) {
  int f = FrameWidthInForce();
  // No lines are drawn for a flat frame, a maximized form or a zero frame width.
  if (!Bitmap || EffectiveFlatFrame() || FormMaximized() || f <= 0) return;
  TRect clip = Bitmap->ClipRect();
  // R and B are the last column and row inside the clip rectangle, not one past it.
  const int L = clip.Left, Tp = clip.Top, R = clip.Right - 1, B = clip.Bottom - 1;
  const TColor32 outer = FKeepFrameColor ? Color32(FFrameColor) | 0xFF000000 : OuterLineColor;
  const TColor32 inner = InnerLineColor;
  const bool round = EffectiveRoundWindow(), dbl = FDoubleFrame;
  switch (Kind) {
    case skTitle:
      Bitmap->LineAS(L, Tp, R, Tp, outer);
      Bitmap->LineAS(L, Tp, L, B + 1, outer);
      Bitmap->LineAS(R, Tp, R, B + 1, outer);
      if (dbl) {
        Bitmap->LineAS(L + 1, Tp + 1, R - 1, Tp + 1, inner);
        Bitmap->LineAS(L + 1, Tp + 1, L + 1, B + 1, inner);
        Bitmap->LineAS(R - 1, Tp + 1, R - 1, B + 1, inner);
      }
      // A round window gets one pixel inside each top corner, and with a double frame wider than 1
      // a second pixel one step further in.
      if (round) {
        Bitmap->SetPixelTS(1, 1, outer);
        Bitmap->SetPixelTS(R - 1, 1, outer);
        if (f > 1 && dbl) {
          Bitmap->SetPixelTS(2, 2, inner);
          Bitmap->SetPixelTS(R - 2, 2, inner);
        }
      }
      break;
    case skLeft:
      Bitmap->LineAS(L, Tp, L, B, outer);
      if (dbl) Bitmap->LineAS(L + 1, Tp, L + 1, B, inner);
      break;
    case skRight:
      Bitmap->LineAS(R, Tp, R, B, outer);
      if (dbl) Bitmap->LineAS(R - 1, Tp, R - 1, B, inner);
      break;
    case skBottom:
      Bitmap->LineAS(L, B, R, Tp + B, outer);
      Bitmap->LineAS(L, B - 1, L, 2, outer);
      Bitmap->LineAS(R, B - 1, R, 2, outer);
      if (dbl) Bitmap->LineAS(L + 1, B - 1, L + R - 1, B - 1, inner);
      if (round) {
        Bitmap->SetPixelTS(1, Tp + B - 1, outer);
        Bitmap->SetPixelTS(R - 1, Tp + B - 1, outer);
      }
      break;
  }
}

void TYxSkinForm::DrawNCRect() {
  // Borderless and hidden forms get no frame painted.
  if (!FDestForm || FDestForm->BorderStyle() == bsNone || !FDestForm->Visible()) return;
  HWND wnd = FormHandle();
  if (!wnd) return;
  const int w = FDestForm->Width(), h = FDestForm->Height();
  int t = ScaledTitleHeight(), f = FrameWidthInForce();
  // The window DC spans title and frame, its origin at the window's top-left.
  HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  int saved = SaveDC(dc);
  // RestoreDC runs before ReleaseDC on every return below.
  TScopeExit release([&] {
    RestoreDC(dc, saved);
    ReleaseDC(wnd, dc);
  });
  TBitmap32& nc = *FNCBuf;
  TBitmap32& side = *FNCBorderBuf;
  // Controls paint after the title background and before DrawNCBoderSide, so the frame lines lie
  // over them.
  auto paintControls = [&] {
    for (int i = 0; i < FNCCtrlList->Count(); ++i) {
      auto* c = static_cast<TYxSkinNCCtrlBase*>(FNCCtrlList->Items(i));
      if (c->Visible()) c->Paint(&nc);
    }
  };
  // The side buffers: left and right F x (H - F), bottom W x F.
  auto drawSides = [&](TBitmap32& bg, TPoint leftAt, TPoint rightAt, TPoint bottomAt) {
    // With no frame width only the title is painted.
    if (f <= 0) return;
    // The single FNCBorderBuf serves all three sides, so it is resized before each.
    side.SetSize(f, std::max(h - f, 0));
    side.Draw(leftAt.X, leftAt.Y, bg);
    DrawNCBoderSide(&side, skLeft);
    CopyToDC(dc, 0, t, side.Width(), side.Height(), side, 0, 0);
    side.SetSize(f, std::max(h - f, 0));
    side.Draw(rightAt.X, rightAt.Y, bg);
    DrawNCBoderSide(&side, skRight);
    CopyToDC(dc, w - f, t, side.Width(), side.Height(), side, 0, 0);
    side.SetSize(w, f);
    side.Draw(bottomAt.X, bottomAt.Y, bg);
    DrawNCBoderSide(&side, skBottom);
    CopyToDC(dc, 0, h - f, side.Width(), side.Height(), side, 0, 0);
  };
  if (FStyle == ssColor) {
    nc.SetSize(w, std::max(t, 0));
    // With a gradient the title is cleared to the client colour and takes strip rows 0 to t-1.
    if (FActiveGradient && t > 0) {
      if (FColorBgBitmap->Width() < w) ResetBkColor();
      nc.Clear(Color32(FClientBkColor));
      nc.Draw(0, 0, *FColorBgBitmap);
    } else {
      nc.Clear(Color32(FNCBkColor));
    }
    paintControls();
    // The title outline is skipped when FKeepTitlerColor is set.
    if (!FKeepTitlerColor) DrawNCBoderSide(&nc, skTitle);
    CopyToDC(dc, 0, 0, nc.Width(), nc.Height(), nc, 0, 0);
    // The sides take their background from the client graphic, built here if it is still empty.
    if (FColorBkGraphic->Empty()) ResetBkColor();
    TBitmap32& bg = *FColorBkGraphic;
    drawSides(bg, TPoint(0, 0), TPoint(f - bg.Width(), 0), TPoint(0, t + f - h));
    return;
  }
  // The picture style paints no frame until its graphic has been built.
  if (FPictureBkGraphic->Empty()) return;
  // An opaque layered border draws the whole frame: the form keeps no
  // title bar of its own.
  bool borderDraws = FImageBorder && !FImageBorder->Transparent();
  // t = 0 gives a zero-height title buffer, so no title is copied and the side strips start at the
  // window's top.
  if (borderDraws) t = 0;
  nc.SetSize(w, std::max(t, 0));
  // FKeepTitlerColor fills the title with the plain colour instead of the picture.
  if (FKeepTitlerColor)
    nc.Clear(Color32(FTitlerColor));
  else
    nc.Draw(0, 0, *FPictureBkGraphic);
  if (!borderDraws) paintControls();
  DrawNCBoderSide(&nc, skTitle);
  CopyToDC(dc, 0, 0, nc.Width(), nc.Height(), nc, 0, 0);
  TBitmap32& bg = *FPictureBkGraphic;
  // Each strip draws the window-wide graphic shifted by minus its own window position: right strip
  // at f - w, bottom at f - h, so each shows the part of the picture behind it.
  drawSides(bg, TPoint(0, -t), TPoint(f - w, -t), TPoint(0, f - h));
}

}  // namespace yx
