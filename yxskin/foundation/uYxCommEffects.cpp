// Text glow, text measuring, colour conversions, gradient and translucent
// fills, rounded and circular shapes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/Filters.h"
#include "platform/gfx/Paths.h"
#include "platform/gfx/Polygons.h"
#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

namespace {

// A DC over a bitmap for the time of one operation.
class TScopedSurfaceDC {
 public:
  explicit TScopedSurfaceDC(TBitmap32* Surface) : FDC(CreateSurfaceDC(Surface)) {}
  ~TScopedSurfaceDC() {
    if (FDC) DeleteDC(FDC);
  }
  TScopedSurfaceDC(const TScopedSurfaceDC&) = delete;
  TScopedSurfaceDC& operator=(const TScopedSurfaceDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HDC FDC;
};

// The pixels of the DC under R (pixels the DC's surface does not have stay 0).
void CopyFromDC(HDC DC, const TRect& R, TBitmap32& Dst) {
  Dst.SetSize(R.Width(), R.Height());
  if (Dst.Empty()) return;
  TScopedSurfaceDC dst(&Dst);
  BitBlt(dst.Get(), 0, 0, R.Width(), R.Height(), DC, R.Left, R.Top, SRCCOPY);
}

// Copies Src to the DC with its top-left at (X, Y), all four channels.
void CopyToDC(const TBitmap32& Src, HDC DC, int X, int Y) {
  if (Src.Empty()) return;
  TScopedSurfaceDC src(const_cast<TBitmap32*>(&Src));
  BitBlt(DC, X, Y, Src.Width(), Src.Height(), src.Get(), 0, 0, SRCCOPY);
}

// One box pass over Count values spaced Stride apart in channel Ch of the
// pixels (0 blue, 1 green, 2 red), reading from a copy so that every mean
// sees the unblurred neighbours. The window repeats the first and last
// value beyond the ends.
void BoxPass(uint8_t* Base, int Count, int Stride, int Radius, std::vector<TintRGB>& Line) {
  if (Count <= 0) return;
  Line.resize(size_t(Count));
  for (int i = 0; i < Count; ++i) {
    const uint8_t* p = Base + size_t(i) * size_t(Stride) * 4;
    Line[size_t(i)] = TintRGB{p[0], p[1], p[2]};
  }
  const int window = 2 * Radius + 1;
  auto at = [&](int i) -> const TintRGB& { return Line[size_t(std::clamp(i, 0, Count - 1))]; };
  TintRGB sum;
  for (int k = -Radius; k <= Radius; ++k) {
    const TintRGB& v = at(k);
    sum.iB += v.iB;
    sum.iG += v.iG;
    sum.iR += v.iR;
  }
  for (int i = 0; i < Count; ++i) {
    uint8_t* p = Base + size_t(i) * size_t(Stride) * 4;
    p[0] = uint8_t(sum.iB / window);
    p[1] = uint8_t(sum.iG / window);
    p[2] = uint8_t(sum.iR / window);
    const TintRGB& in = at(i + Radius + 1);
    const TintRGB& out = at(i - Radius);
    sum.iB += in.iB - out.iB;
    sum.iG += in.iG - out.iG;
    sum.iR += in.iR - out.iR;
  }
}

// A polygon filler that tiles a picture from the bitmap's origin.
class TTextureFiller : public TCustomPolygonFiller {
 public:
  explicit TTextureFiller(const TBitmap32& Texture) : FTexture(Texture) {}
  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override {
    const int w = FTexture.Width(), h = FTexture.Height();
    const int y = ((DstY % h) + h) % h;
    const TColor32* row = FTexture.ScanLine(y);
    int x = ((DstX % w) + w) % w;
    for (int i = 0; i < Length; ++i) {
      Dst[i] = row[x];
      if (++x == w) x = 0;
    }
  }

 private:
  const TBitmap32& FTexture;
};

}  // namespace

// ---- text measuring

namespace {
TRect CalcTextRect(HDC DC, const String& Text) {
  TRect r(0, 0, 0, 0);
  if (DC) DrawTextW(DC, Text.c_str(), -1, &r, DT_CALCRECT);
  return r;
}
}  // namespace

int CalcTextWidthW(HDC DC, const String& Text) { return CalcTextRect(DC, Text).Width(); }

int CalcTextHeightW(HDC DC, const String& Text) { return CalcTextRect(DC, Text).Height(); }

// ---- glow

void YxBoxBlur(TBitmap32& Bitmap, int Radius, int Passes) {
  if (Bitmap.Empty() || Radius <= 0) return;
  const int w = Bitmap.Width(), h = Bitmap.Height();
  uint8_t* bits = reinterpret_cast<uint8_t*>(Bitmap.Bits());
  std::vector<TintRGB> line;
  for (int pass = 0; pass < Passes; ++pass)
    for (int y = 0; y < h; ++y) BoxPass(bits + size_t(y) * size_t(w) * 4, w, 1, Radius, line);
  for (int pass = 0; pass < Passes + 1; ++pass)
    for (int x = 0; x < w; ++x) BoxPass(bits + size_t(x) * 4, h, w, Radius, line);
  for (TColor32* p = Bitmap.Bits(), *e = p + size_t(w) * size_t(h); p != e; ++p) {
    TColor32 c = *p;
    uint8_t g = uint8_t((RedComponent(c) + GreenComponent(c) + BlueComponent(c)) / 3);
    *p = (c & 0xFF000000u) | (TColor32(g) << 16) | (TColor32(g) << 8) | g;
  }
  Bitmap.Changed();
}

void YxBoxBlur(TBitmap* Bitmap24, int Radius, int Passes) {
  if (!Bitmap24 || Bitmap24->Empty() || Radius <= 0) return;
  YxBoxBlur(Bitmap24->Bitmap32(), Radius, Passes);
  Bitmap24->Changed();
}

void DrawEffectText(TCanvas* Canvas, const TRect& Rect, const String& Text, uint32_t Format, int Reserved,
                    TColor Color, int BlurRadius, int Reserved2) {
  (void)Reserved;
  (void)Reserved2;
  if (!Canvas || Trim(Text).empty() || Rect.Width() < 0 || Rect.Height() < 0) return;
  const int W = Rect.Width(), H = Rect.Height();
  if (W == 0 || H == 0) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;

  // The background under the text.
  TBitmap32 back;
  CopyFromDC(dc, Rect, back);

  // The text in red on white, blurred into a grey mask: about 85 under the
  // strokes (the mean of 255, 0, 0), 255 far from them.
  TBitmap32 mask(W, H);
  mask.Clear(clWhite32);
  {
    TScopedSurfaceDC mdc(&mask);
    SelectObject(mdc.Get(), Canvas->Font()->Handle());
    SetTextColor(mdc.Get(), COLORREF(clRed));
    SetBkMode(mdc.Get(), TRANSPARENT);
    TRect r(0, 0, W, H);
    DrawTextW(mdc.Get(), Text.c_str(), -1, &r, Format);
  }
  YxBoxBlur(mask, 1, 2);

  // Each pass moves the background towards the glow colour in proportion to
  // how dark the mask is.
  const TColor rgb = ColorToRGB(Color);
  const int cr = GetRValue(rgb), cg = GetGValue(rgb), cb = GetBValue(rgb);
  auto tint = [](int c, int target, int m) { return target + ((c - target) * m >> 8); };
  for (int pass = 0; pass < 2 * BlurRadius; ++pass) {
    TColor32* p = back.Bits();
    const TColor32* m = mask.Bits();
    for (size_t i = 0, n = size_t(W) * size_t(H); i < n; ++i) {
      const int g = BlueComponent(m[i]);
      const TColor32 c = p[i];
      p[i] = (c & 0xFF000000u) | (TColor32(tint(RedComponent(c), cr, g)) << 16) |
             (TColor32(tint(GreenComponent(c), cg, g)) << 8) | TColor32(tint(BlueComponent(c), cb, g));
    }
  }
  // A picture without alpha of its own: it arrives opaque.
  SetAlphaChannel(back, 0xFF);
  CopyToDC(back, dc, Rect.Left, Rect.Top);
}

// ---- colours

void TColor2RGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = uint8_t(Color);
  G = uint8_t(Color >> 8);
  B = uint8_t(Color >> 16);
}

TColor WebColorToTColor(uint32_t Value) {
  if ((Value >> 24) == 0) return TColor(((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF));
  return TColor((Value >> 24) | ((Value >> 8) & 0xFF00) | ((Value << 8) & 0xFF0000) | (Value << 24));
}

void SetBitmapAlpha(TBitmap* Bitmap, uint8_t Alpha) {
  if (!Bitmap) return;
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetHandleType(bmDIB);
  Bitmap->SetIgnorePalette(true);
  if (!Bitmap->Empty()) Bitmap->Bitmap32().Clear(TColor32(Alpha) << 24);
  Bitmap->Changed();
}

// ---- fills

void FillGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& Rect, bool Horizontal) {
  if (!Canvas) return;
  const TColor s = ColorToRGB(StartColor), e = ColorToRGB(EndColor);
  int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  if (w == 0) w = 1;
  if (h == 0) h = 1;
  if (w < 0 || h < 0) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;
  const int n = Horizontal ? w : h;
  const int64_t g = Round(16777216.0 / n);
  // One colour per position; the arithmetic shift floors the negative steps
  // of a falling channel.
  auto channel = [&](int from, int to, int i) {
    return uint8_t(from + ((int64_t(to - from) * i * g) >> 24));
  };
  std::vector<TColor32> colours(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    colours[size_t(i)] = Color32(channel(GetRValue(s), GetRValue(e), i), channel(GetGValue(s), GetGValue(e), i),
                                 channel(GetBValue(s), GetBValue(e), i));
  TBitmap32 pic(w, h);
  for (int y = 0; y < h; ++y) {
    TColor32* row = pic.ScanLine(y);
    if (Horizontal)
      std::copy(colours.begin(), colours.end(), row);
    else
      std::fill(row, row + w, colours[size_t(y)]);
  }
  CopyToDC(pic, dc, Rect.Left, Rect.Top);
}

void ColorBlend(HDC DC, const TRect& Rect, TColor Color, uint8_t Alpha) {
  if (!DC || Rect.Width() <= 0 || Rect.Height() <= 0) return;
  TBitmap32 plane(Rect.Width(), Rect.Height());
  plane.Clear(Color32(Color));
  TScopedSurfaceDC src(&plane);
  BLENDFUNCTION bf;
  bf.BlendOp = AC_SRC_OVER;
  bf.SourceConstantAlpha = Alpha;
  bf.AlphaFormat = 0;
  AlphaBlend(DC, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src.Get(), 0, 0, Rect.Width(), Rect.Height(),
             bf);
}

// ---- shapes

void DrawRoundRectangle(TCanvas* Canvas, const TRect& Rect, TColor Color, int Radius) {
  if (!Canvas || Rect.Width() <= 0 || Rect.Height() <= 0) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;
  TBitmap32 pic;
  CopyFromDC(dc, Rect, pic);
  pic.SetDrawMode(dmBlend);
  PolygonFS(pic, RoundRect(FloatRect(0, 0, TFloat(Rect.Width()), TFloat(Rect.Height())), TFloat(Radius)),
            Color32(Color), pfWinding);
  CopyToDC(pic, dc, Rect.Left, Rect.Top);
}

std::unique_ptr<TFlattenedPath> CreateRoundRectangle(const TRect& Rect, int Diameter) {
  auto path = std::make_unique<TFlattenedPath>();
  const TFloat d = TFloat(Diameter / 2);
  const TFloat x = TFloat(Rect.Left), y = TFloat(Rect.Top), w = TFloat(Rect.Width()), h = TFloat(Rect.Height());
  struct TArc {
    TFloat X, Y, Start;
  };
  const TArc arcs[4] = {{x, y, 180}, {x + w - d, y, 270}, {x + w - d, y + h - d, 0}, {x, y + h - d, 90}};
  const TFloat r = d / 2;
  // Quarter circles with the step count a whole circle of this size gets.
  const int steps = r > 0 ? std::max(2, (CalculateCircleSteps(r) + 3) / 4) : 0;
  bool first = true;
  for (const TArc& a : arcs) {
    const TFloat cx = a.X + r, cy = a.Y + r;
    for (int i = 0; i <= steps; ++i) {
      const double angle = DegToRad(a.Start + 90.0 * (steps ? double(i) / steps : 0.0));
      TFloatPoint p(TFloat(cx + r * std::cos(angle)), TFloat(cy + r * std::sin(angle)));
      if (first) {
        path->MoveTo(p);
        first = false;
      } else {
        path->LineTo(p);
      }
      if (steps == 0) break;
    }
  }
  path->ClosePath();
  return path;
}

void DrawImageInCircle(HDC DC, const TRect& Rect, const TBitmap32* Image, TColor BackColor) {
  if (!DC) return;
  const int W = Rect.Width(), H = Rect.Height();
  if (W <= 0 || H <= 0) return;
  TBitmap32 shown;
  CopyFromDC(DC, Rect, shown);
  TBitmap32 plane(W, H);
  plane.Clear(Color32(BackColor));

  if (Image && !Image->Empty()) {
    const double iw = Image->Width(), ih = Image->Height();
    double x, y, w, h;
    if (iw <= W && ih <= H) {
      // Centred at the bottom, unscaled.
      w = iw;
      h = ih;
      x = std::abs(W - iw) / 2;
      y = H - ih;
    } else if (iw >= W && ih <= H) {
      w = W;
      h = ih * W / iw;
      x = 0;
      y = H - h;
    } else if (iw <= W && ih >= H) {
      h = H;
      w = iw * H / ih;
      x = std::abs(W - w) / 2;
      y = 0;
    } else if (iw < ih) {
      h = H;
      w = iw * H / ih;
      x = std::abs(w - W) / 2;
      y = 0;
    } else {
      w = W;
      h = ih * W / iw;
      x = 0;
      y = H - h;
    }
    TBitmap32 src;
    src.Assign(*Image);
    auto lin = std::make_unique<TLinearResampler>();
    lin->PixelAccessMode = pamTransparentEdge;
    src.SetResampler(std::move(lin));
    src.SetDrawMode(dmBlend);
    TAffineTransformation t;
    t.SrcRect = FloatRect(0, 0, TFloat(iw), TFloat(ih));
    t.Scale(w / iw, h / ih);
    t.Translate(x, y);
    Transform(plane, src, t);
  }

  // The ellipse in (0, 0, W - 1, H - 1) measured between pixel centres,
  // with a step count divisible by four so that both halves mirror.
  const TFloatPoint radii((W - 1) / 2.0f, (H - 1) / 2.0f);
  const int steps = (CalculateCircleSteps(std::max(radii.X, radii.Y)) + 3) / 4 * 4;
  TTextureFiller filler(plane);
  PolygonFS(shown, Ellipse(FloatPoint(W / 2.0f, H / 2.0f), radii, std::max(steps, 8)), filler, pfWinding);
  CopyToDC(shown, DC, Rect.Left, Rect.Top);
}

}  // namespace yx
