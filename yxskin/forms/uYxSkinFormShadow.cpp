#include "yxskin/forms/uYxSkinFormShadow.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Blend.h"
#include "platform/gfx/Filters.h"
#include "platform/gfx/Polygons.h"
#include "platform/gfx/VectorUtils.h"

namespace yx {

namespace {

// --- the blur of the alpha plane
//
// The shadow is one colour, so only its alpha needs blurring: the colour of
// every pixel that keeps any alpha is the shadow colour. The plane holds
// alpha * 255 per pixel and every box pass replaces a value by the rounded
// mean of its window, passes across before passes down, with edge pixels
// repeated beyond the edges: the same arithmetic the picture blur of the
// graphics layer does on its alpha lane, at a quarter of the work.
//
// The form's cut-out zeroes every pixel where the form is fully opaque, so
// the blurred values there are never needed. When the mask has a fully
// opaque rectangle (any plain or round-cornered form has a large one), the
// passes skip it: each pass computes only the rows and columns that a later
// step reads. A box pass is a separate sum per row (across) or per column
// (down), so computing part of it gives the same values as computing all.

// Rounded division of a window sum by the odd window n: floor((s + n/2) /
// n) through a multiply, exact for sums below n * 65536 (with shift =
// 32 + floor(log2 n), the multiplier ceil(2^shift / n) errs by less than
// one step over that range).
struct TBoxDiv {
  uint64_t Mul;
  uint32_t Half;
  int Shift;
  explicit TBoxDiv(uint32_t n) {
    const int fl = 31 - __builtin_clz(n);
    Shift = 32 + fl;
    Mul = ((uint64_t(1) << Shift) + n - 1) / n;
    Half = n / 2;
  }
  uint16_t operator()(uint32_t s) const { return uint16_t((uint64_t(s + Half) * Mul) >> Shift); }
};

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One box pass across: Dst[x] for x in [X0, X1) from Src, which must hold
// valid values on [X0 - R, X1 + R) (clamped to the row).
void BoxAcross(const uint16_t* Src, uint16_t* Dst, int W, int X0, int X1, int R) {
  if (X0 >= X1) return;
  const TBoxDiv div(uint32_t(2 * R + 1));
  const int last = W - 1;
  uint32_t s = 0;
  for (int k = -R; k <= R; ++k) s += Src[Clamp(X0 + k, 0, last)];
  int x = X0;
  // The clamped reads happen only near the edges; the middle runs free.
  const int freeFrom = std::max(X0, R), freeTo = std::min(X1 - 1, last - R - 1);
  for (; x < X1 - 1 && x < freeFrom; ++x) {
    Dst[x] = div(s);
    s += uint32_t(Src[Clamp(x + R + 1, 0, last)]) - Src[Clamp(x - R, 0, last)];
  }
  for (; x < freeTo; ++x) {
    Dst[x] = div(s);
    s += uint32_t(Src[x + R + 1]) - Src[x - R];
  }
  for (; x < X1 - 1; ++x) {
    Dst[x] = div(s);
    s += uint32_t(Src[Clamp(x + R + 1, 0, last)]) - Src[Clamp(x - R, 0, last)];
  }
  Dst[X1 - 1] = div(s);
}

// One box pass down over the block [X0, X1) x [Y0, Y1) of W x H planes;
// Src must hold valid values in those columns on rows [Y0 - R, Y1 + R)
// (clamped). Sums holds at least X1 - X0 entries.
void BoxDown(const uint16_t* Src, uint16_t* Dst, int W, int H, int X0, int X1, int Y0, int Y1, int R,
             uint32_t* Sums) {
  if (X0 >= X1 || Y0 >= Y1) return;
  const TBoxDiv div(uint32_t(2 * R + 1));
  const int n = X1 - X0, last = H - 1;
  const size_t stride = size_t(W);
  std::fill(Sums, Sums + n, 0u);
  for (int k = -R; k <= R; ++k) {
    const uint16_t* row = Src + size_t(Clamp(Y0 + k, 0, last)) * stride + X0;
    for (int i = 0; i < n; ++i) Sums[i] += row[i];
  }
  for (int y = Y0; y < Y1; ++y) {
    uint16_t* d = Dst + size_t(y) * stride + X0;
    for (int i = 0; i < n; ++i) d[i] = div(Sums[i]);
    if (y + 1 == Y1) break;
    const uint16_t* add = Src + size_t(Clamp(y + R + 1, 0, last)) * stride + X0;
    const uint16_t* sub = Src + size_t(Clamp(y - R, 0, last)) * stride + X0;
    for (int i = 0; i < n; ++i) Sums[i] += uint32_t(add[i]) - sub[i];
  }
}

// A fully opaque rectangle of the mask's part [0, MW) x [0, MH), found from
// the middle outwards: the opaque run of the middle row around the middle
// column, then the rows above and below for as long as they are opaque over
// that whole run. Empty when the middle pixel is not opaque.
TRect OpaqueCore(const TBitmap32& Mask, int MW, int MH) {
  const int cx = MW / 2, cy = MH / 2;
  auto opaque = [&](int x, int y) { return Mask.Pixel(x, y) >= 0xFF000000u; };
  if (!opaque(cx, cy)) return TRect();
  int c0 = cx, c1 = cx + 1;
  while (c0 > 0 && opaque(c0 - 1, cy)) --c0;
  while (c1 < MW && opaque(c1, cy)) ++c1;
  auto rowOpaque = [&](int y) {
    const TColor32* p = Mask.ScanLine(y);
    for (int x = c0; x < c1; ++x)
      if (p[x] < 0xFF000000u) return false;
    return true;
  };
  int r0 = cy, r1 = cy + 1;
  while (r0 > 0 && rowOpaque(r0 - 1)) --r0;
  while (r1 < MH && rowOpaque(r1)) ++r1;
  return TRect(c0, r0, c1, r1);
}

}  // namespace

// --- TYxFormShadow --------------------------------------------------------------

TYxFormShadow::TYxFormShadow() : FBmp(std::make_unique<TBitmap32>()) {
  FBmp->SetDrawMode(dmBlend);
  FExt = std::abs(FOffsetX) + std::abs(FOffsetY) + 2 * FSize + 2;
}

TYxFormShadow::~TYxFormShadow() {
  if (FWnd) {
    RemoveProp(FWnd, YxSkinShadowSelfProp);
    DestroyWindow(FWnd);
    FWnd = 0;
  }
}

void TYxFormShadow::EnsureWindow() {
  // The window goes away with its owner; a new one is made when needed.
  if (FWnd && !IsWindow(FWnd)) FWnd = 0;
  if (FWnd) {
    // Another owner: the window follows it (it must stay below its form).
    if (FOwner && HWND(GetWindowLongPtr(FWnd, GWLP_HWNDPARENT)) != FOwner)
      SetWindowLongPtr(FWnd, GWLP_HWNDPARENT, LONG_PTR(FOwner));
    return;
  }
  // The class may be gone when the window system was started afresh, so
  // look it up rather than remember having registered it.
  WNDCLASS wc;
  if (!GetClassInfo(0, YxSkinShadowWndClass, &wc)) {
    wc = WNDCLASS();
    wc.style = 0;
    wc.lpfnWndProc = &TYxFormShadow::WndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = YxSkinShadowWndClass;
    RegisterClass(&wc);
  }
  FWnd = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW, YxSkinShadowWndClass, u"", WS_POPUP,
                        0, 0, 0, 0, FOwner, 0, 0, nullptr);
  if (FWnd) SetProp(FWnd, YxSkinShadowSelfProp, HANDLE(this));
}

void TYxFormShadow::BuildFrom(const TBitmap32* AMask, int AFormW, int AFormH) {
  if (!AMask || AMask->Empty() || AFormW <= 0 || AFormH <= 0) return;
  const int size = std::max(FSize, 0);
  const int64_t ext64 = int64_t(std::abs(int64_t(FOffsetX))) + std::abs(int64_t(FOffsetY)) + 2 * int64_t(size) + 2;
  const int64_t w64 = AFormW + 2 * ext64, h64 = AFormH + 2 * ext64;
  // A picture too large to hold leaves the last one in place.
  if (w64 > 0x7FFFFFFF / 2 || h64 > 0x7FFFFFFF / 2 || w64 * h64 > MaxBitmapPixels) return;
  const int E = int(ext64), W = int(w64), H = int(h64);
  const int ox = E + FOffsetX, oy = E + FOffsetY;  // where the coloured mask lies
  const int MW = std::min(AFormW, AMask->Width()), MH = std::min(AFormH, AMask->Height());
  const int R = FastBlurRadius(float(size));  // two box passes of this radius

  FExt = E;
  const size_t count = size_t(W) * size_t(H);
  if (FPlane.size() < count) {
    // Grow without holding old and new buffers at once.
    std::vector<uint16_t>().swap(FPlane);
    std::vector<uint16_t>().swap(FPlane2);
    FPlane.resize(count);
    FPlane2.resize(count);
  }
  if (FRow.size() < size_t(W)) {
    FRow.resize(size_t(W));
    FRow2.resize(size_t(W));
  }
  if (FSums.size() < size_t(W)) FSums.resize(size_t(W));
  uint16_t* A = FPlane.data();
  uint16_t* B = FPlane2.data();
  uint16_t* row = FRow.data();
  uint16_t* row2 = FRow2.data();
  uint32_t* sums = FSums.data();

  // The part of the picture the cut-out clears whatever the blur gives
  // there: [X0, X1) x [Y0, Y1), possibly empty.
  const TRect core = OpaqueCore(*AMask, MW, MH);
  const bool hasCore = core.Right > core.Left && core.Bottom > core.Top;
  const int X0 = E + core.Left, X1 = E + core.Right, Y0 = E + core.Top, Y1 = E + core.Bottom;

  // Column ranges of a row that a step needs: all, or the two strips left
  // and right of the core.
  struct TSpan {
    int A, B;
  };
  auto spans = [&](bool full, TSpan out[2]) -> int {
    if (full || !hasCore) {
      out[0] = {0, W};
      return 1;
    }
    out[0] = {0, X0};
    out[1] = {X1, W};
    return 2;
  };

  // Rows whose passes across are needed over the whole width: those the
  // passes down read for the columns over the core (the core's rows less
  // two radii at each end), all rows when there is no core.
  const int fullAbove = Y0 + 2 * R, fullBelow = Y1 - 2 * R;

  // Passes across into A. Row y's input is the mask's row y - oy, as
  // alpha * 255 at columns ox..ox+MW-1, zero elsewhere.
  for (int y = 0; y < H; ++y) {
    TSpan need[2];
    const int nspans = spans(!hasCore || y < fullAbove || y >= fullBelow, need);
    uint16_t* dst = A + size_t(y) * size_t(W);
    const int my = y - oy;
    if (my < 0 || my >= MH) {
      for (int s = 0; s < nspans; ++s) std::fill(dst + need[s].A, dst + need[s].B, uint16_t(0));
      continue;
    }
    const TColor32* m = AMask->ScanLine(my);
    for (int s = 0; s < nspans; ++s) {
      // The second pass needs the first on [a - R, b + R), which needs the
      // input on [a - 2R, b + 2R) (both clamped to the row).
      const int a = need[s].A, b = need[s].B;
      const int a1 = std::max(0, a - R), b1 = std::min(W, b + R);
      const int a0 = std::max(0, a - 2 * R), b0 = std::min(W, b + 2 * R);
      for (int x = a0; x < b0; ++x) {
        const int mx = x - ox;
        row[x] = (mx >= 0 && mx < MW) ? uint16_t((m[mx] >> 24) * 255u) : uint16_t(0);
      }
      BoxAcross(row, row2, W, a1, b1, R);
      BoxAcross(row2, dst, W, a, b, R);
    }
  }

  // Passes down: A -> B -> A. The strips beside the core run the whole
  // height; the columns over the core only the rows above and below it
  // (plus what the next pass reads).
  auto down = [&](const uint16_t* src, uint16_t* dst, int reach) {
    if (!hasCore) {
      BoxDown(src, dst, W, H, 0, W, 0, H, R, sums);
      return;
    }
    BoxDown(src, dst, W, H, 0, X0, 0, H, R, sums);
    BoxDown(src, dst, W, H, X1, W, 0, H, R, sums);
    const int top = std::min(H, Y0 + reach), bottom = std::max(0, Y1 - reach);
    if (top >= bottom) {
      BoxDown(src, dst, W, H, X0, X1, 0, H, R, sums);
    } else {
      BoxDown(src, dst, W, H, X0, X1, 0, top, R, sums);
      BoxDown(src, dst, W, H, X0, X1, bottom, H, R, sums);
    }
  };
  down(A, B, R);
  down(B, A, 0);

  // The finished pixel of each alpha: shadow colour, overall opacity,
  // premultiplied (truncating, as the layered window expects).
  TColor32 lut[256];
  const uint32_t cr = RedComponent(FColor), cg = GreenComponent(FColor), cb = BlueComponent(FColor);
  for (uint32_t a = 0; a < 256; ++a) {
    const uint32_t g = uint32_t(FAlpha) * a / 255;
    lut[a] = (g << 24) | ((g * cr / 255) << 16) | ((g * cg / 255) << 8) | (g * cb / 255);
  }

  // Cut-out and colour into FBmp. Over the form (no offset) the alpha is
  // scaled by the part of the pixel the form does not cover.
  if (FBmp->Width() != W || FBmp->Height() != H) FBmp->SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    const uint16_t* src = A + size_t(y) * size_t(W);
    TColor32* out = FBmp->ScanLine(y);
    const int my = y - E;
    const TColor32* m = (my >= 0 && my < MH) ? AMask->ScanLine(my) : nullptr;
    // Columns [a, b): outside the form the blurred alpha as it is, over the
    // form (E .. E + MW) cut out.
    auto finish = [&](int a, int b) {
      const int c0 = m ? std::clamp(E, a, b) : b, c1 = m ? std::clamp(E + MW, a, b) : b;
      for (int x = a; x < c0; ++x) out[x] = lut[Div255(src[x])];
      for (int x = c0; x < c1; ++x) out[x] = lut[(255 - (m[x - E] >> 24)) * Div255(src[x]) / 255];
      for (int x = c1; x < b; ++x) out[x] = lut[Div255(src[x])];
    };
    if (hasCore && y >= Y0 && y < Y1) {
      finish(0, X0);
      std::fill(out + X0, out + X1, 0u);
      finish(X1, W);
    } else {
      finish(0, W);
    }
  }
  FBmp->Changed();

  FLastW = FFormW = AFormW;
  FLastH = FFormH = AFormH;
}

void TYxFormShadow::Update(HWND AOwner, int AScreenLeft, int AScreenTop, int AFormW, int AFormH,
                           const TBitmap32* AMask) {
  FOwner = AOwner;
  EnsureWindow();
  BuildFrom(AMask, AFormW, AFormH);
  Flush(AScreenLeft, AScreenTop);
}

void TYxFormShadow::Prebuild(HWND AOwner, int AFormW, int AFormH, const TBitmap32* AMask) {
  FOwner = AOwner;
  EnsureWindow();
  BuildFrom(AMask, AFormW, AFormH);
}

void TYxFormShadow::InsertBelowOwner(int X, int Y, UINT Flags) {
  // Without a live owner there is nothing to sit below: leave the z-order
  // alone rather than jump to the top of every window.
  if (FOwner && IsWindow(FOwner))
    SetWindowPos(FWnd, FOwner, X, Y, 0, 0, Flags);
  else
    SetWindowPos(FWnd, 0, X, Y, 0, 0, Flags | SWP_NOZORDER);
}

void TYxFormShadow::Present(const TBitmap32& Pic, int W, int H, int AScreenLeft, int AScreenTop) {
  HDC dc = CreateSurfaceDC(const_cast<TBitmap32*>(&Pic));
  const TPoint dst(AScreenLeft - FExt, AScreenTop - FExt), zero(0, 0);
  const TSize size(W, H);
  BLENDFUNCTION bf;
  bf.BlendOp = AC_SRC_OVER;
  bf.SourceConstantAlpha = 255;
  bf.AlphaFormat = AC_SRC_ALPHA;
  UpdateLayeredWindow(FWnd, nullptr, &dst, &size, dc, &zero, 0, &bf, ULW_ALPHA);
  DeleteDC(dc);
  InsertBelowOwner(0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TYxFormShadow::Flush(int AScreenLeft, int AScreenTop) {
  if (!FWnd || !IsWindow(FWnd) || FBmp->Empty()) return;
  Present(*FBmp, FBmp->Width(), FBmp->Height(), AScreenLeft, AScreenTop);
}

void TYxFormShadow::Reposition(int AScreenLeft, int AScreenTop) {
  if (!FWnd || !IsWindow(FWnd)) return;
  InsertBelowOwner(AScreenLeft - FExt, AScreenTop - FExt, SWP_NOSIZE | SWP_NOACTIVATE);
}

void TYxFormShadow::StretchTo(int AScreenLeft, int AScreenTop, int AFormW, int AFormH) {
  if (!FWnd || !IsWindow(FWnd) || FBmp->Empty() || AFormW <= 0 || AFormH <= 0) return;
  const int E = FExt;
  const int64_t w64 = AFormW + 2 * int64_t(E), h64 = AFormH + 2 * int64_t(E);
  if (w64 > 0x7FFFFFFF / 2 || h64 > 0x7FFFFFFF / 2 || w64 * h64 > MaxBitmapPixels) return;
  const int BW = FBmp->Width(), BH = FBmp->Height();
  // Nine slices when both the new form and the built one are larger than
  // the two margins; a form that small has corner shading reaching across
  // its edges, so the whole picture is scaled instead.
  auto sliced = [&](int FormW, int FormH) {
    return 2 * E < FormW && 2 * E < FormH && 2 * E < BW - 2 * E && 2 * E < BH - 2 * E;
  };
  // The form size the buffer was last drawn for, when the last picture
  // shown was a stretch of this same built picture (a build makes the
  // shown size the built one): its transparent middle is still clear.
  const bool lastStretched = FFormW > 0 && FFormH > 0 && (FFormW != FLastW || FFormH != FLastH);
  const int lastW = FFormW, lastH = FFormH;
  FFormW = AFormW;
  FFormH = AFormH;
  const int W = int(w64), H = int(h64);
  // The size changes with every step of a drag, so the stretched picture is
  // drawn into the top-left corner of a buffer that only grows (with some
  // room to spare) and is given up when it is far too large.
  if (!FStretch) FStretch = std::make_unique<TBitmap32>();
  TBitmap32& T = *FStretch;
  bool fresh = false;
  if (T.Width() < W || T.Height() < H || int64_t(T.Width()) * T.Height() > 4 * w64 * h64) {
    const int64_t roomW = w64 + w64 / 8, roomH = h64 + h64 / 8;
    if (roomW * roomH <= MaxBitmapPixels)
      T.SetSize(int(roomW), int(roomH));
    else
      T.SetSize(W, H);
    fresh = true;
  }
  FBmp->SetDrawMode(dmOpaque);
  if (sliced(AFormW, AFormH)) {
    // Corners unscaled.
    T.Draw(0, 0, TRect(0, 0, E, E), *FBmp);
    T.Draw(W - E, 0, TRect(BW - E, 0, BW, E), *FBmp);
    T.Draw(0, H - E, TRect(0, BH - E, E, BH), *FBmp);
    T.Draw(W - E, H - E, TRect(BW - E, BH - E, BW, BH), *FBmp);
    // Edges stretched along their length; the middle stays transparent.
    T.Draw(TRect(E, 0, W - E, E), TRect(E, 0, BW - E, E), *FBmp);
    T.Draw(TRect(E, H - E, W - E, H), TRect(E, BH - E, BW - E, BH), *FBmp);
    T.Draw(TRect(0, E, E, H - E), TRect(0, E, E, BH - E), *FBmp);
    T.Draw(TRect(W - E, E, W, H - E), TRect(BW - E, E, BW, BH - E), *FBmp);
    // Only the part of the middle that was not already clear: a new buffer
    // is, and so is the middle of the last stretch.
    TRect clear(0, 0, 0, 0);
    if (!fresh && lastStretched && sliced(lastW, lastH))
      clear = TRect(E, E, lastW + E, lastH + E);
    if (!fresh) {
      for (int y = E; y < H - E; ++y) {
        TColor32* row = T.ScanLine(y);
        if (y >= clear.Top && y < clear.Bottom) {
          // Left of the clear part never happens (it starts at E); right of it.
          const int from = std::max(E, clear.Right);
          if (from < W - E) std::fill(row + from, row + (W - E), 0u);
        } else {
          std::fill(row + E, row + (W - E), 0u);
        }
      }
    }
  } else {
    T.Draw(TRect(0, 0, W, H), TRect(0, 0, BW, BH), *FBmp);
  }
  Present(T, W, H, AScreenLeft, AScreenTop);
}

void TYxFormShadow::Hide() {
  if (FWnd && IsWindow(FWnd)) ShowWindow(FWnd, SW_HIDE);
}

void TYxFormShadow::ShowBelow(HWND AOwner) {
  FOwner = AOwner;
  if (!FWnd || !IsWindow(FWnd)) return;
  InsertBelowOwner(0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int TYxFormShadow::HitDir(int X, int Y) const {
  if (FFormW <= 0 || FFormH <= 0) return 0;
  const int E = FExt;
  const bool L = X < E, R = X >= E + FFormW, T = Y < E, B = Y >= E + FFormH;
  if (T && L) return WMSZ_TOPLEFT;
  if (T && R) return WMSZ_TOPRIGHT;
  if (B && L) return WMSZ_BOTTOMLEFT;
  if (B && R) return WMSZ_BOTTOMRIGHT;
  if (L) return WMSZ_LEFT;
  if (R) return WMSZ_RIGHT;
  if (T) return WMSZ_TOP;
  if (B) return WMSZ_BOTTOM;
  return 0;
}

LRESULT TYxFormShadow::WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* self = reinterpret_cast<TYxFormShadow*>(GetProp(Wnd, YxSkinShadowSelfProp));
  switch (Msg) {
    case WM_NCHITTEST:
      // Where the shadow does not resize, the mouse goes to what lies below.
      return (self && self->FResizable) ? HTCLIENT : HTTRANSPARENT;
    case WM_SETCURSOR: {
      if (!self || !self->FResizable) break;
      TPoint p;
      TRect r;
      if (!GetCursorPos(&p) || !GetWindowRect(Wnd, &r)) break;
      int cursor = 0;
      switch (self->HitDir(p.X - r.Left, p.Y - r.Top)) {
        case WMSZ_LEFT:
        case WMSZ_RIGHT: cursor = IDC_SIZEWE; break;
        case WMSZ_TOP:
        case WMSZ_BOTTOM: cursor = IDC_SIZENS; break;
        case WMSZ_TOPLEFT:
        case WMSZ_BOTTOMRIGHT: cursor = IDC_SIZENWSE; break;
        case WMSZ_TOPRIGHT:
        case WMSZ_BOTTOMLEFT: cursor = IDC_SIZENESW; break;
        default: break;
      }
      if (!cursor) break;
      SetCursor(LoadCursor(0, cursor));
      return 1;
    }
    case WM_LBUTTONDOWN:
      if (self && self->FResizable && self->FOwner) {
        const int dir = self->HitDir(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam));
        if (dir != 0) {
          // The system's sizing loop on the form does the rest.
          ReleaseCapture();
          PostMessage(self->FOwner, WM_SYSCOMMAND, SC_SIZE + WPARAM(dir), 0);
        }
      }
      return 0;
    case WM_NCDESTROY:
      // Destroyed from outside (with its owner): forget the window.
      if (self) {
        RemoveProp(Wnd, YxSkinShadowSelfProp);
        if (self->FWnd == Wnd) self->FWnd = 0;
      }
      break;
    default: break;
  }
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

void BuildRoundRectMask(TBitmap32& Bitmap, int W, int H, int Radius) {
  Bitmap.SetSize(W, H);
  Bitmap.Clear(0);
  if (W <= 0 || H <= 0) return;
  // A rectangle shrunk by the radius and grown back with round joins; the
  // radius is held to half the shorter side so the shape stays inside.
  PolygonFS(Bitmap, RoundRect(TFloatRect(0, 0, TFloat(W), TFloat(H)), TFloat(Radius)), 0xFF000000u);
}

}  // namespace yx
