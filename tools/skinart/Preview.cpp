/*
 * Renders a contact sheet of skin pictures. For each picture it draws the frames zoomed on a
 * checkerboard, then at 1x on the background they are used on, then stretched to demo sizes the
 * way controls stretch them. Optional mock-ups assemble the pictures into sample controls.
 * RenderSkinPicturesSheet calls Cell and DrawMockups twice: first with no destination to measure
 * and pack the cells, then with the sheet to draw at the packed positions. StretchNearest and
 * TileStrip do every pixel write through Put, which clips to the destination and blends unless the
 * source bitmap is in opaque draw mode.
 */
#include "tools/skinart/Preview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "tools/skinart/ArtKit.h"

namespace yx {

namespace {

using skinart::Rgb;

constexpr TColor32 kSheetBg = 0xFFF7F8FA;
constexpr TColor32 kLabel = 0xFF303840;
constexpr TColor32 kLabelDim = 0xFF7A8590;
constexpr TColor32 kAccentBar = 0xFF46C4FF;
constexpr TColor32 kClientBg = 0xFFE1ECF2;

// Points outside Dst are dropped silently, so callers may draw partly off the bitmap. An opaque
// write replaces the pixel; otherwise MergeReg merges C over what is already there.
void Put(TBitmap32& Dst, int X, int Y, TColor32 C, bool Opaque) {
  if (X < 0 || Y < 0 || X >= Dst.Width() || Y >= Dst.Height()) return;
  TColor32& d = *Dst.PixelPtr(X, Y);
  d = Opaque ? C : MergeReg(C, d);
}

// Nearest-neighbour stretch of SrcRect into DstRect with Src's draw mode.
void StretchNearest(const TBitmap32& Src, const TRect& S, TBitmap32& Dst, const TRect& D) {
  // Returning on an empty rectangle also keeps the divisions by D.Height() and D.Width() below
  // from dividing by zero.
  if (S.IsEmpty() || D.IsEmpty()) return;
  // The draw mode is read once from Src and applies to every pixel, so the same call either
  // overwrites or blends depending on the source bitmap.
  const bool opaque = Src.DrawMode() == dmOpaque;
  for (int y = D.Top; y < D.Bottom; ++y) {
    // Integer scaling in 64 bits keeps the product from overflowing. Enlarging 3 rows to 6 maps
    // offsets 0..5 to 0,0,1,1,2,2; shrinking 6 rows to 3 maps 0,1,2 to 0,2,4.
    int sy = S.Top + int(int64_t(y - D.Top) * S.Height() / D.Height());
    for (int x = D.Left; x < D.Right; ++x) {
      int sx = S.Left + int(int64_t(x - D.Left) * S.Width() / D.Width());
      Put(Dst, x, y, Src.Pixel(sx, sy), opaque);
    }
  }
}

// Repeats one strip of Src along D: downwards when the widths agree,
// across when the heights agree, otherwise nothing; the last tile is cut.
void TileStrip(const TBitmap32& Src, const TRect& S, TBitmap32& Dst, const TRect& D) {
  if (S.IsEmpty() || D.IsEmpty()) return;
  const bool opaque = Src.DrawMode() == dmOpaque;
  // Equal widths mean the strip repeats downwards. If neither the widths nor the heights agree,
  // nothing is drawn.
  const bool down = S.Width() == D.Width();
  if (!down && S.Height() != D.Height()) return;
  for (int y = D.Top; y < D.Bottom; ++y)
    for (int x = D.Left; x < D.Right; ++x) {
      // Only the repeating axis wraps with the modulo; the other axis is copied 1:1. With a 10x3
      // strip tiled into 10x8, the source rows run 0,1,2,0,1,2,0,1, so the last tile is cut after
      // two rows.
      int sx = down ? S.Left + (x - D.Left) : S.Left + (x - D.Left) % S.Width();
      int sy = down ? S.Top + (y - D.Top) % S.Height() : S.Top + (y - D.Top);
      Put(Dst, x, y, Src.Pixel(sx, sy), opaque);
    }
}

void Copy(const TBitmap32& Src, TBitmap32& Dst, int X, int Y) {
  // A 1:1 StretchNearest, so it clips at Dst's edges and honours Src's draw mode like every other
  // write here.
  StretchNearest(Src, Src.BoundsRect(), Dst, TRect(X, Y, X + Src.Width(), Y + Src.Height()));
}

// A frame cut out of a strip.
void Frame(const TBitmap32& Strip, int Count, bool Vertical, int Index, TBitmap32& F) {
  // Frame sizes come from integer division, so leftover pixels at the end of the strip belong to
  // no frame. A 100-pixel strip of 3 gives 33-pixel frames, and column 99 is never used. Index is
  // expected to lie in 0..Count-1.
  int fw = Vertical ? Strip.Width() : Strip.Width() / Count;
  int fh = Vertical ? Strip.Height() / Count : Strip.Height();
  F.SetSize(fw, fh);
  Strip.CopyPropertiesTo(F);
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x)
      F.SetPixel(x, y, Strip.Pixel(Vertical ? x : Index * fw + x, Vertical ? Index * fh + y : y));
}

// The font lives on the bitmap, so every call resets name, height and style rather than inheriting
// the previous caller's. Each char becomes one UTF-16 unit, so only plain ASCII text renders as
// written.
void Text(TBitmap32& B, int X, int Y, const std::string& S, TColor32 C, int Height = -11, bool Bold = false) {
  B.Font().Name = u"DejaVu Sans";
  B.Font().Height = Height;
  B.Font().Style = Bold ? fsBold : 0;
  B.RenderText(X, Y, std::u16string(S.begin(), S.end()), 1, C);
}

// A checkerboard in two shades of Base, so that transparency shows and
// white glyphs stay visible on the colour they are made for.
void Checker(TBitmap32& B, const TRect& R, int Cell, TColor32 Base) {
  TColor32 dark = skinart::Mix(Base, 0xFF000000, 30);
  TColor32 light = skinart::Mix(Base, 0xFFFFFFFF, 120);
  // Cell parity picks the shade: with Cell 4, pixel offset (5,1) gives 1+0, odd, dark; (5,5) gives
  // 1+1, even, light. Writes are opaque, so the checkerboard replaces what was under it.
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      Put(B, x, y, (((x - R.Left) / Cell + (y - R.Top) / Cell) % 2) ? dark : light, true);
}

// Each UTF-16 unit is cut down to one char, which keeps ASCII resource ids intact for the string
// comparisons below.
std::string Narrow(const String& S) { return std::string(S.begin(), S.end()); }

// A null pointer yields an empty list. Empty fields between commas are kept ("a,,b" gives a,
// empty, b), but a trailing empty field is dropped ("a," gives just a).
std::vector<std::string> SplitStates(const char* S) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = S; p && *p; ++p) {
    if (*p == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

TColor32 ContextBackground(const std::string& Id) {
  // Substring tests run in order, so an id matching the title-bar rule never reaches the
  // white-background list. Unmatched ids fall back to the client background.
  if (Id.find("Btn_") != std::string::npos || Id.find("Tips_close") != std::string::npos) return kAccentBar;
  for (const char* w : {"Menu_hilight", "Menu_sub_arrow", "Menu_icon", "Spin_", "Drop_arrow", "Calendar",
                        "Keyboard", "Search", "Passwordchar", "Checkbox_18", "Mini_close"})
    if (Id.find(w) != std::string::npos) return 0xFFFFFFFF;
  if (Id.find("Slides") != std::string::npos) return 0xFF5A7A8C;
  return kClientBg;
}

// Demo sizes for stretched pictures.
std::vector<TSize> DemoSizes(const TSkinArtLayout& L) {
  std::string id = Narrow(L.ResID);
  // Natural layouts return no sizes, so Cell draws no stretched demos for them.
  switch (L.Stretch) {
    // For Thirds the id tests are order-sensitive: any id containing "Tab" with a layout height of
    // 35 is caught before the Tab_button rule. Ids matching none of them get twice the layout
    // size.
    case TSkinArtStretch::Thirds:
      if (id == "YxSkinButton") return {{75, 27}, {160, 40}};
      if (id == "YxSkinFlatBtn") return {{22, 22}, {64, 30}};
      if (id == "YxSkinToolbtn") return {{48, 48}, {80, 30}};
      if (id.find("Border") != std::string::npos) return {{160, 26}, {70, 70}};
      if (id == "YxSkinPreview_bkg" || id == "YxSkinSlider_Aio_light_bkg") return {{240, 170}};
      if (id == "YxSkinMenu_bk") return {{200, 140}};
      if (id == "YxSkinMenu_hilight") return {{170, 22}};
      if (id.find("Tab") != std::string::npos && L.Height == 35) return {{90, 35}};
      if (id.find("Tab_button") != std::string::npos) return {{80, 25}};
      if (id == "YxSkinBar_base") return {{180, 13}};
      if (id == "YxSkinColor_tabs") return {{110, 38}};
      return {{L.Width * 2, L.Height * 2}};
    // Vert3 and Horz3 keep the fixed dimension and try three lengths, from shorter than most
    // pictures to much longer.
    case TSkinArtStretch::Vert3: return {{L.Width, 21}, {L.Width, 60}, {L.Width, 150}};
    case TSkinArtStretch::Horz3: return {{21, L.Height}, {60, L.Height}, {150, L.Height}};
    case TSkinArtStretch::HorzCaps: return {{10, L.Height}, {40, L.Height}, {180, L.Height}};
    case TSkinArtStretch::Natural: break;
  }
  return {};
}

void Stretched(const TBitmap32& F, const TSkinArtLayout& L, TBitmap32& Dst, int X, int Y, TSize S) {
  // HorzCaps reuses the Horz3 stretch with 6-pixel end caps; Horz3 passes 0, which means thirds.
  switch (L.Stretch) {
    case TSkinArtStretch::Thirds: PreviewStretchThirds(F, Dst, TRect(X, Y, X + S.cx, Y + S.cy)); break;
    case TSkinArtStretch::Vert3: PreviewStretchVert3(F, Dst, X, Y, S.cy); break;
    case TSkinArtStretch::Horz3: PreviewStretchHorz3(F, Dst, X, Y, S.cx, 0); break;
    case TSkinArtStretch::HorzCaps: PreviewStretchHorz3(F, Dst, X, Y, S.cx, 6); break;
    case TSkinArtStretch::Natural: Copy(F, Dst, X, Y); break;
  }
}

// One picture's cell, drawn at (X, Y) when Dst is given; returns its size.
TSize Cell(const TSkinArtPicture& P, const TSkinArtLayout& L, int Zoom, TBitmap32* Dst, int X, int Y) {
  // Cell stacks, from Y down: a header label, the zoomed frames with state labels, then one row of
  // 1x frames followed by the stretched demos of every frame at every demo size. The measuring
  // pass (Dst null) runs the same arithmetic, so the returned size matches what the drawing pass
  // covers. Frames is at least 1 so Frame never divides by zero.
  const int gap = 6, frames = std::max(1, L.Frames);
  TBitmap32 F;
  Frame(P.Bitmap, frames, L.Vertical, 0, F);
  // Only frame 0 is measured, since every frame of a strip has the same size. A 16-pixel frame at
  // zoom 2 gets 96/16 = 6, capped at 3*2 = 6, so zoom 6. A 48-pixel frame stays at max(2, 96/48) =
  // 2.
  const int fw = F.Width(), fh = F.Height();
  // Small pictures are enlarged more, up to three times the given zoom.
  Zoom = std::max(Zoom, std::min(3 * Zoom, 96 / std::max(1, std::max(fw, fh))));
  // Labels pair with frames by index; frames beyond the label list get none.
  std::vector<std::string> states = SplitStates(L.States);
  int w = 0, y = Y + 16;
  // Zoomed frames.
  int zx = X;
  for (int i = 0; i < frames; ++i) {
    if (Dst) {
      Frame(P.Bitmap, frames, L.Vertical, i, F);
      TRect r(zx, y, zx + fw * Zoom, y + fh * Zoom);
      Checker(*Dst, r, std::max(4, Zoom * 2), ContextBackground(Narrow(P.ResID)));
      StretchNearest(F, F.BoundsRect(), *Dst, r);
      // When a zoomed frame is narrower than 70 pixels, odd frames put their label 11 pixels lower
      // so neighbouring labels do not overlap.
      if (i < int(states.size()))  // labels of narrow frames alternate between two lines
        Text(*Dst, zx, y + fh * Zoom + 1 + (fw * Zoom < 70 && i % 2 ? 11 : 0), states[size_t(i)], kLabelDim, -10);
    }
    zx += fw * Zoom + gap;
  }
  w = std::max(w, zx - X);
  // The space after the zoomed row follows the label layout: 4 pixels with no labels, 27 for the
  // two alternating lines, 16 for a single line.
  y += fh * Zoom + (states.empty() ? 4 : fw * Zoom < 70 ? 27 : 16);
  // 1x frames on the background the picture is used on, then stretched.
  const TColor32 bg = ContextBackground(Narrow(P.ResID));
  std::vector<TSize> demos = DemoSizes(L);
  // The row height is the taller of the frame and every demo height, so all 1x and stretched boxes
  // share one height.
  int rowH = fh;
  for (auto s : demos) rowH = std::max(rowH, int(s.cy));
  int rx = X;
  const int pad = 4;
  for (int i = 0; i < frames; ++i) {
    if (Dst) {
      Frame(P.Bitmap, frames, L.Vertical, i, F);
      // Each 1x box is the frame plus a 4-pixel pad of its context background on every side, with
      // 2 pixels between boxes.
      Dst->FillRectS(rx, y, rx + fw + 2 * pad, y + rowH + 2 * pad, bg);
      Copy(F, *Dst, rx + pad, y + pad);
    }
    rx += fw + 2 * pad + 2;
  }
  // The demos follow the 1x frames after a gap: for each frame, one box per demo size, each as
  // wide as that size plus padding.
  if (!demos.empty()) {
    rx += gap;
    for (int i = 0; i < frames; ++i)
      for (auto s : demos) {
        if (Dst) {
          Frame(P.Bitmap, frames, L.Vertical, i, F);
          Dst->FillRectS(rx, y, rx + s.cx + 2 * pad, y + rowH + 2 * pad, bg);
          Stretched(F, L, *Dst, rx + pad, y + pad, s);
        }
        rx += s.cx + 2 * pad + 2;
      }
  }
  w = std::max(w, rx - X);
  y += rowH + 2 * pad;
  if (Dst) {
    // The header is drawn last, at the cell's top. It shows the id, the whole strip's size (not
    // one frame's) and the opaque flag.
    std::string label = Narrow(P.ResID) + "  " + std::to_string(P.Bitmap.Width()) + "x" +
                        std::to_string(P.Bitmap.Height()) + (P.Opaque ? "  opaque" : "");
    Text(*Dst, X, Y, label, kLabel, -12, true);
  }
  // The width is at least a rough header width of 8 pixels per id char plus 80, so a 20-char id
  // reserves 240 pixels and the packer keeps neighbours off the label.
  w = std::max(w, 8 * int(Narrow(P.ResID).size()) + 80);
  return {w, y - Y};
}

// --- Mock-ups ------------------------------------------------------------------

class TMock {
 public:
  // The map stores pointers into Pics, so Pics must outlive the mock. With duplicate ids, the
  // later picture wins.
  explicit TMock(const std::vector<TSkinArtPicture>& Pics) {
    for (const auto& p : Pics) FMap[Narrow(p.ResID)] = &p.Bitmap;
  }
  const TBitmap32* Get(const std::string& Id) const {
    auto it = FMap.find(Id);
    return it == FMap.end() ? nullptr : it->second;
  }
  // A missing id returns false, so every mock-up helper quietly skips pictures the list lacks.
  bool Frame(const std::string& Id, int Count, int Index, TBitmap32& F, bool Vertical = false) const {
    const TBitmap32* s = Get(Id);
    if (!s) return false;
    yx::Frame(*s, Count, Vertical, Index, F);
    return true;
  }
  void Thirds(const std::string& Id, int Count, int Index, TBitmap32& Dst, const TRect& R) const {
    TBitmap32 F;
    if (Frame(Id, Count, Index, F)) PreviewStretchThirds(F, Dst, R);
  }
  void Natural(const std::string& Id, int Count, int Index, TBitmap32& Dst, int X, int Y) const {
    TBitmap32 F;
    if (Frame(Id, Count, Index, F)) Copy(F, Dst, X, Y);
  }

 private:
  std::map<std::string, const TBitmap32*> FMap;
};

// Layout is fixed at 1180x352 from hard-coded offsets. The measuring call with no Dst only returns
// that height, which RenderSkinPicturesSheet reserves before the drawing call.
int DrawMockups(const TMock& M, TBitmap32* Dst, int X, int Y) {
  // Each mock-up is laid on the client background; returns the height.
  const int W = 1180, H = 352;
  if (!Dst) return H;
  TBitmap32& B = *Dst;
  B.FillRectS(X, Y, X + W, Y + H, kClientBg);
  Text(B, X + 8, Y + 4, "Mock-ups at 1x (how the controls assemble the pictures)", kLabel, -12, true);
  int x = X + 12, y = Y + 26;
  // Buttons: normal, hot, pressed, disabled, focused.
  const char* caps[5] = {"Normal", "Hot", "Pressed", "Disabled", "Default"};
  for (int i = 0; i < 5; ++i) {
    // Each of the five button frames is stretched to 75x27 at 84-pixel steps. The pressed
    // caption's rectangle shifts one pixel right and down to match a pushed look.
    M.Thirds("YxSkinButton", 5, i, B, TRect(x + i * 84, y, x + i * 84 + 75, y + 27));
    B.Font().Name = u"DejaVu Sans";
    B.Font().Height = -11;
    B.Font().Style = 0;
    B.RenderText(TRect(x + i * 84 + (i == 2 ? 1 : 0), y + (i == 2 ? 1 : 0), x + i * 84 + 75, y + 27 + (i == 2 ? 1 : 0)),
                 0x25, std::u16string(caps[i], caps[i] + std::string(caps[i]).size()), 1,
                 i == 3 ? 0xFFB2B2B2 : 0xFF202020);
  }
  // Check boxes, radio boxes, switches.
  int cy = y + 40;
  for (int i = 0; i < 4; ++i) {
    // The four check-box and radio frames are laid out 90 pixels apart; the first two are labelled
    // unchecked, the last two checked.
    M.Natural("YxSkinCheckBox", 4, i, B, x + i * 90, cy);
    Text(B, x + i * 90 + 20, cy + 2, i < 2 ? "Option" : "Checked", 0xFF202020);
    M.Natural("YxSkinRadiobtn", 4, i, B, x + i * 90, cy + 24);
    Text(B, x + i * 90 + 20, cy + 26, "Radio", 0xFF202020);
  }
  for (int i = 0; i < 3; ++i) {
    M.Natural("YxSkinSwitch_off", 3, i, B, x + 370 + i * 44, cy);
    M.Natural("YxSkinSwitch_on", 3, i, B, x + 370 + i * 44, cy + 24);
  }
  // Edits: normal with search icon, hot spin edit, combo, password, date.
  int ey = cy + 56;
  // Each edit is a 26-pixel-high border picture stretched by thirds, using the hot or normal
  // border.
  auto edit = [&](int ex, int w, bool hot) {
    M.Thirds(hot ? "YxSkinBorderHot" : "YxSkinBorderNormal", 1, 0, B, TRect(ex, ey, ex + w, ey + 26));
  };
  edit(x, 150, false);
  M.Natural("YxSkinSearch_icon", 1, 0, B, x + 4, ey + 5);
  Text(B, x + 24, ey + 6, "Search", 0xFFB2B2B2);
  edit(x + 160, 100, true);
  Text(B, x + 168, ey + 6, "42", 0xFF202020);
  // Spin arrows sit 24 pixels in from the edit's right end, with the up arrow at the top and the
  // down arrow 12 pixels lower.
  M.Natural("YxSkinSpin_highlight_up", 1, 0, B, x + 160 + 100 - 24, ey + 1);
  M.Natural("YxSkinSpin_normal_down", 1, 0, B, x + 160 + 100 - 24, ey + 13);
  edit(x + 270, 140, false);
  Text(B, x + 278, ey + 6, "Combo item", 0xFF202020);
  M.Natural("YxSkinDrop_arrow_normal", 1, 0, B, x + 270 + 140 - 24, ey + 1);
  edit(x + 420, 140, true);
  M.Natural("YxSkinDrop_arrow_hot", 1, 0, B, x + 420 + 140 - 24, ey + 1);
  edit(x + 570, 150, false);
  M.Natural("YxSkinKeyboard", 1, 0, B, x + 574, ey + 2);
  // Six password glyphs placed 8 pixels apart stand in for typed characters.
  for (int i = 0; i < 6; ++i) M.Natural("YxSkinPasswordchar", 1, 0, B, x + 574 + 24 + i * 8, ey + 10);
  edit(x + 730, 145, false);
  Text(B, x + 738, ey + 6, "2024-05-17", 0xFF202020);
  M.Natural("YxSkinCalendar_18_N", 1, 0, B, x + 730 + 145 - 28, ey + 5);
  edit(x + 885, 150, false);
  M.Natural("YxSkinCheckedCheckbox_18", 1, 0, B, x + 890, ey + 6);
  Text(B, x + 910, ey + 6, "Remember", 0xFF202020);
  // Title bar with caption buttons (right-aligned at 96, 68, 40; y -1).
  int ty = ey + 40, tw = 340;
  // The three title bars differ in state: bar 0 is all normal, bar 1 shows the minimise button
  // hot, and bar 2 shows restore and close pressed. The close frame index simply equals k.
  for (int k = 0; k < 3; ++k) {
    int tx = x + k * (tw + 10);
    B.FillRectS(tx, ty, tx + tw, ty + 30, kAccentBar);
    Text(B, tx + 8, ty + 7, "Title", 0xFFFFFFFF, -12, true);
    M.Natural("YxSkinBtn_mini", 3, k == 1 ? 1 : 0, B, tx + tw - 96, ty - 1);
    M.Natural(k == 2 ? "YxSkinBtn_restore" : "YxSkinBtn_max", 3, k == 2 ? 2 : 0, B, tx + tw - 68, ty - 1);
    M.Natural("YxSkinBtn_close", 3, k, B, tx + tw - 40, ty - 1);
    B.FillRectS(tx, ty + 30, tx + tw, ty + 70, kClientBg);
  }
  // Menu: background, highlight on the second item, check, sub arrow.
  int mx = x, my = ty + 44, mw = 190, mh = 6 + 4 * 25 + 6;
  // The menu height is 6 pixels of padding above and below four 25-pixel rows: 6 + 100 + 6 = 112.
  M.Thirds("YxSkinMenu_bk", 1, 0, B, TRect(mx, my, mx + mw, my + mh));
  const char* items[4] = {"Word wrap", "Open recent", "Disabled", "Radio item"};
  for (int i = 0; i < 4; ++i) {
    int iy = my + 6 + i * 25;
    if (i == 1) M.Thirds("YxSkinMenu_hilight", 1, 0, B, TRect(mx + 8, iy + 1, mx + mw - 8, iy + 24));
    Text(B, mx + 34, iy + 6, items[i], i == 2 ? 0xFFBAC5CE : 0xFF202020);
    if (i == 0) M.Natural("YxSkinMenu_icon_check", 3, 0, B, mx + 10, iy + 3);
    if (i == 3) M.Natural("YxSkinMenu_icon_radio", 3, 0, B, mx + 10, iy + 3);
    // The highlighted item uses the selected arrow frame; the disabled item uses the disabled
    // frame.
    if (i == 1) M.Natural("YxSkinMenu_sub_arrow", 3, 1, B, mx + mw - 24, iy + 7);
    if (i == 2) M.Natural("YxSkinMenu_sub_arrow", 3, 2, B, mx + mw - 24, iy + 7);
  }
  // Scroll bars: vertical at rest and hovered, horizontal.
  auto vbar = [&](int bx, int by, int h, bool hover) {
    // The track is shortened by 9 pixels at each end to leave room for the arrow pictures. The
    // thumb is a fixed 50 pixels at offset 30, and arrows are drawn only in the hovered variant.
    const TBitmap32* bk = M.Get("YxSkinScrollbar_bkg");
    if (bk) PreviewStretchVert3(*bk, B, bx, by + 9, h - 18);
    const TBitmap32* th = M.Get(hover ? "YxSkinScrollbar_bar_highlight" : "YxSkinScrollbar_bar_normal");
    if (th) PreviewStretchVert3(*th, B, bx, by + 30, 50);
    if (hover) {
      M.Natural("YxSkinScrollbar_arrowup_normal", 1, 0, B, bx, by);
      M.Natural("YxSkinScrollbar_arrowdown_highlight", 1, 0, B, bx, by + h - 9);
    }
  };
  int sx = mx + mw + 20, sy = my;
  B.FillRectS(sx - 4, sy, sx + 60, sy + 120, 0xFFFFFFFF);
  vbar(sx + 50, sy, 120, false);
  B.FillRectS(sx + 70, sy, sx + 134, sy + 120, 0xFFFFFFFF);
  vbar(sx + 124, sy, 120, true);
  const TBitmap32* hb = M.Get("YxSkinScrollbar_horz_bkg");
  const TBitmap32* ht = M.Get("YxSkinScrollbar_horzbar_down");
  B.FillRectS(sx + 144, sy, sx + 354, sy + 40, 0xFFFFFFFF);
  // The horizontal track likewise leaves 9 pixels at each end; the right arrow lands at 144 + 201,
  // which is 9 pixels before the 210-pixel strip ends.
  if (hb) PreviewStretchHorz3(*hb, B, sx + 144 + 9, sy + 30, 210 - 18, 0);
  if (ht) PreviewStretchHorz3(*ht, B, sx + 144 + 60, sy + 30, 70, 0);
  M.Natural("YxSkinScrollbar_arrowleft_highlight", 1, 0, B, sx + 144, sy + 30);
  M.Natural("YxSkinScrollbar_arrowright_normal", 1, 0, B, sx + 144 + 201, sy + 30);
  // Progress bar at 60 % and a track-bar thumb.
  int px = sx + 144, py = sy + 56;
  const TBitmap32* base = M.Get("YxSkinBar_base");
  const TBitmap32* cur = M.Get("YxSkinBar_cur");
  // The base spans 200 pixels and the fill 120, which gives the 60 % shown. The fill keeps 6-pixel
  // caps.
  if (base) PreviewStretchThirds(*base, B, TRect(px, py + 2, px + 200, py + 15));
  if (cur) PreviewStretchHorz3(*cur, B, px, py + 2, 120, 6);
  B.FillRectS(px, py + 30, px + 200, py + 34, 0xFFB0C0CC);
  M.Natural("YxSkinSlider_dragBackground", 1, 0, B, px + 80, py + 22);
  // Page-control tabs over a white page, tab set, navigation buttons.
  int gx = sx + 370, gy = sy;
  B.FillRectS(gx, gy + 25, gx + 300, gy + 90, 0xFFFFFFFF);
  B.FillRectS(gx, gy + 25, gx + 300, gy + 26, 0xFFC6D3DD);
  M.Thirds("YxSkinTab_button_down", 1, 0, B, TRect(gx, gy, gx + 80, gy + 26));
  M.Thirds("YxSkinTab_button_hot", 1, 0, B, TRect(gx + 82, gy, gx + 162, gy + 25));
  M.Thirds("YxSkinTab_button_normal", 1, 0, B, TRect(gx + 164, gy, gx + 244, gy + 25));
  Text(B, gx + 22, gy + 6, "General", 0xFF202020);
  Text(B, gx + 104, gy + 6, "Layout", 0xFF202020);
  Text(B, gx + 186, gy + 6, "Advanced", 0xFF202020);
  int cx2 = gx, cy2 = gy + 100;
  B.FillRectS(cx2, cy2, cx2 + 340, cy2 + 38, 0xFFFFFFFF);
  for (int i = 0; i < 3; ++i) {
    TBitmap32 F;
    // Tabs are shown down, hot, normal, so frame indices run 2, 1, 0. Each is assembled on a
    // cleared 110x38 bitmap and then blended, so it lands over the white strip whatever draw mode
    // the frame carries.
    if (M.Frame("YxSkinColor_tabs", 3, i == 0 ? 2 : i == 1 ? 1 : 0, F)) {
      TBitmap32 R;
      R.SetSize(110, 38);
      R.Clear(0);
      PreviewStretchThirds(F, R, TRect(0, 0, 110, 38));
      R.SetDrawMode(dmBlend);
      Copy(R, B, cx2 + i * 110, cy2);
    }
    Text(B, cx2 + i * 110 + 34, cy2 + 12, i == 0 ? "Selected" : i == 1 ? "Hot" : "Normal",
         i == 0 ? 0xFFFFFFFF : i == 1 ? 0xFFE34651 : 0xFF181818);
  }
  // Both browser strips have four frames, placed 32 pixels apart.
  for (int i = 0; i < 4; ++i) M.Natural("YxSkinBrower_back", 4, i, B, gx + 360 + i * 32, gy);
  for (int i = 0; i < 4; ++i) M.Natural("YxSkinBrower_front", 4, i, B, gx + 360 + i * 32, gy + 32);
  // Message icons on a dialog face, tips close, size grip.
  int ix = gx + 360, iy2 = gy + 72;
  B.FillRectS(ix, iy2, ix + 230, iy2 + 50, 0xFFFFFFFF);
  const char* icons[5] = {"YxSkinMsgIcon_Error", "YxSkinMsgIcon_Warn", "YxSkinMsgIcon_Info", "YxSkinMsgIcon_OK",
                          "YxSkinMsgIcon_Question"};
  for (int i = 0; i < 5; ++i) M.Natural(icons[i], 1, 0, B, ix + 4 + i * 45, iy2 + 5);
  // The size grip goes into the bottom-right corner of the dialog face, 9 pixels in from each
  // edge.
  M.Natural("YxSkinDrag_flag", 1, 0, B, ix + 230 - 9, iy2 + 50 - 9);
  return H;
}

}  // namespace

// Nine-slice stretch with insets of one third: the centre and the left and right sides are
// stretched, the top and bottom edges are tiled, and the corners are copied 1:1 last. A 9x9 source
// into 30x20 gives L = T = 3, DR = 27, DB = 17, so source 3..6 fills destination 3..27 by 3..17.
void PreviewStretchThirds(const TBitmap32& Src, TBitmap32& Dst, const TRect& R) {
  const int SW = Src.Width(), SH = Src.Height(), DW = R.Width(), DH = R.Height();
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  // Each third is at least one pixel, so tiny sources still split.
  int w3 = std::max(1, SW / 3), h3 = std::max(1, SH / 3);
  int L = w3, T = h3, Ri = 2 * w3, Bo = 2 * h3;
  // When the width is unchanged, the left and right insets collapse to 0 and only rows are split.
  // DR becomes 0, so the right-column calls cover the full width: with SW = DW = 30, SH = 9, DH =
  // 27, rows 3..6 stretch to 3..24 and rows 6..9 land at 24..27. Equal heights do the same for
  // columns.
  if (SW == DW) L = 0, T = h3, Ri = 0, Bo = 2 * h3;
  if (SH == DH) L = w3, T = 0, Ri = 2 * w3, Bo = 0;
  // With a zero inset the right column / bottom row carries the whole side.
  const int DR = DW - (SW - Ri), DB = DH - (SH - Bo);
  auto at = [&](int l, int t, int r, int b) { return TRect(R.Left + l, R.Top + t, R.Left + r, R.Top + b); };
  StretchNearest(Src, TRect(L, T, Ri, Bo), Dst, at(L, T, DR, DB));
  StretchNearest(Src, TRect(0, T, L, Bo), Dst, at(0, T, L, DB));
  TileStrip(Src, TRect(L, 0, Ri, T), Dst, at(L, 0, DR, T));
  StretchNearest(Src, TRect(Ri, T, SW, Bo), Dst, at(DR, T, DW, DB));
  TileStrip(Src, TRect(L, Bo, Ri, SH), Dst, at(L, DB, DR, DH));
  StretchNearest(Src, TRect(0, 0, L, T), Dst, at(0, 0, L, T));
  StretchNearest(Src, TRect(Ri, 0, SW, T), Dst, at(DR, 0, DW, T));
  StretchNearest(Src, TRect(0, Bo, L, SH), Dst, at(0, DB, L, DH));
  StretchNearest(Src, TRect(Ri, Bo, SW, SH), Dst, at(DR, DB, DW, DH));
}

// Only 3*h source rows are used, so the SH % 3 leftover rows at the bottom are ignored. The result
// is assembled on a transparent bitmap and blended over Dst once.
void PreviewStretchVert3(const TBitmap32& Src, TBitmap32& Dst, int X, int Y, int H) {
  // Rows of a third each; the ends are copied, the middle stretched, then
  // the assembled picture blends over Dst.
  const int SW = Src.Width(), h = Src.Height() / 3;
  if (H <= 0 || h <= 0) return;
  TBitmap32 T;
  T.SetSize(SW, H);
  T.Clear(0);
  if (h < H) {
    TBitmap32 O;
    // An opaque copy of the source makes the pieces replace T's pixels instead of blending. The
    // ends are written after the middle, so when H is below 2h the bottom end overwrites the
    // overlap with the top one.
    O.SetSize(SW, Src.Height());
    for (int y = 0; y < Src.Height(); ++y)
      for (int x = 0; x < SW; ++x) O.SetPixel(x, y, Src.Pixel(x, y));
    O.SetDrawMode(dmOpaque);
    StretchNearest(O, TRect(0, h, SW, 2 * h), T, TRect(0, h, SW, H - h));
    StretchNearest(O, TRect(0, 0, SW, h), T, TRect(0, 0, SW, h));
    StretchNearest(O, TRect(0, 2 * h, SW, 3 * h), T, TRect(0, H - h, SW, H));
  } else {
    // A height no larger than one third squeezes a single third: the top one for 3 rows or fewer,
    // the middle one otherwise. This path reads Src directly, so Src's own draw mode applies.
    StretchNearest(Src, H <= 3 ? TRect(0, 0, SW, h) : TRect(0, h, SW, 2 * h), T, T.BoundsRect());
  }
  T.SetDrawMode(dmBlend);
  Copy(T, Dst, X, Y);
}

void PreviewStretchHorz3(const TBitmap32& Src, TBitmap32& Dst, int X, int Y, int W, int Cap) {
  const int SW = Src.Width(), SH = Src.Height();
  if (W <= 0 || SW <= 0) return;
  int lw, mw, rw, mx, rx;
  // Caps apply only when Cap is below a third of the width; otherwise the source splits into
  // rounded thirds and Cap is reset to 0. SW = 20 gives w = 7, so the right piece starts at 14,
  // and the min clips it to the 6 remaining pixels.
  if (Cap > 0 && Cap < SW / 3) {
    lw = Cap, mw = SW - 2 * Cap, rw = Cap, mx = Cap, rx = SW - Cap;
  } else {
    int w = int(std::nearbyint(double(SW) / 3));
    lw = mw = rw = w, mx = w, rx = 2 * w;
    Cap = 0;
  }
  TBitmap32 O;
  O.SetSize(SW, SH);
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x) O.SetPixel(x, y, Src.Pixel(x, y));
  O.SetDrawMode(dmOpaque);
  TBitmap32 T;
  T.SetSize(W, SH);
  T.Clear(0);
  // A target no wider than the left piece gets only that piece. With caps, the middle and right
  // pieces are drawn only when W exceeds Cap + 3.
  if (lw < W) {
    if (Cap == 0 || Cap + 3 < W) StretchNearest(O, TRect(mx, 0, mx + mw, SH), T, TRect(lw, 0, W - rw, SH));
    StretchNearest(O, TRect(0, 0, lw, SH), T, TRect(0, 0, lw, SH));
    if (Cap == 0 || Cap + 3 < W) StretchNearest(O, TRect(rx, 0, std::min(SW, rx + rw), SH), T,
                                                TRect(W - rw, 0, W - rw + std::min(rw, SW - rx), SH));
  } else {
    StretchNearest(O, TRect(0, 0, lw, SH), T, TRect(0, 0, lw, SH));
  }
  T.SetDrawMode(dmBlend);
  Copy(T, Dst, X, Y);
}

void RenderSkinPicturesSheet(const std::vector<TSkinArtPicture>& Pictures, int Zoom, TBitmap32& Sheet,
                             bool Mockups) {
  // Zoom is clamped to 1..16 before any measuring, so both passes use the same value.
  Zoom = std::clamp(Zoom, 1, 16);
  const auto& layouts = SkinArtLayouts();
  // Pictures without a layout entry are treated as one natural, unstretched frame covering the
  // whole bitmap.
  auto layoutOf = [&](const TSkinArtPicture& P) {
    for (const auto& l : layouts)
      if (P.ResID == l.ResID) return l;
    TSkinArtLayout l{u"", P.Bitmap.Width(), P.Bitmap.Height(), P.Opaque, 1, false, TSkinArtStretch::Natural, ""};
    return l;
  };
  // Skyline packing in storage order: each cell goes where the lowest
  // stretch of the sheet's current bottom edge can hold it.
  const int margin = 16, gapX = 28, gapY = 22, MaxW = 1800, step = 4;
  struct Placed { size_t Index; int X, Y; };
  std::vector<Placed> placed;
  // sky holds, for each 4-pixel column of an 1800-pixel-wide sheet (450 columns), the top of the
  // free space below what has already been placed. Every column starts at the margin.
  std::vector<int> sky(size_t(MaxW / step), margin);
  int sheetW = 0, y = margin;
  for (size_t i = 0; i < Pictures.size(); ++i) {
    TSize s = Cell(Pictures[i], layoutOf(Pictures[i]), Zoom, nullptr, 0, 0);
    // Width plus gap is rounded up to columns: 300 + 28 = 328 pixels needs 82 columns. The cap to
    // sky.size() keeps an over-wide cell within the scan.
    int cols = std::min(int(sky.size()), (int(s.cx) + gapX + step - 1) / step);
    int bestX = 0, bestY = INT32_MAX;
    // Scanning starts after the 16-pixel margin. For each start column the cell would rest on the
    // tallest column it covers; the strict comparison keeps the leftmost of equal candidates.
    for (int c = margin / step; c + cols <= int(sky.size()); ++c) {
      int top = *std::max_element(sky.begin() + c, sky.begin() + c + cols);
      if (top < bestY) bestY = top, bestX = c;
    }
    // Only a cell too wide for every start column reaches this fallback: it goes to the left
    // margin below the tallest column.
    if (bestY == INT32_MAX) bestX = margin / step, bestY = *std::max_element(sky.begin(), sky.end());
    placed.push_back({i, bestX * step, bestY});
    // Every column under the cell is raised to its bottom plus the vertical gap.
    for (int c = bestX; c < std::min(int(sky.size()), bestX + cols); ++c) sky[size_t(c)] = bestY + int(s.cy) + gapY;
    sheetW = std::max(sheetW, bestX * step + int(s.cx) + margin);
    y = std::max(y, bestY + int(s.cy) + gapY);
  }
  int mockY = y;
  if (Mockups) {
    // The mock-ups are measured by a call with no destination, and the sheet is made at least wide
    // enough for their fixed 1180-pixel width plus margins.
    y += DrawMockups(TMock(Pictures), nullptr, 0, 0) + gapY;
    sheetW = std::max(sheetW, 1180 + 2 * margin);
  }
  Sheet.SetSize(std::max(sheetW, 200), y);
  Sheet.Clear(kSheetBg);
  // The drawing pass repeats Cell with the same layout and zoom, so each cell fills exactly the
  // slot it was packed into.
  for (const auto& p : placed) Cell(Pictures[p.Index], layoutOf(Pictures[p.Index]), Zoom, &Sheet, p.X, p.Y);
  if (Mockups) DrawMockups(TMock(Pictures), &Sheet, margin, mockY);
  // The finished sheet is set to opaque draw mode, so later draws of it replace pixels rather than
  // blend.
  Sheet.SetDrawMode(dmOpaque);
}

}  // namespace yx
