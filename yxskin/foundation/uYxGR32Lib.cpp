/*
 * Stretches, tiles and scales 32-bit pictures into destination bitmaps, draws PNGs by fill type,
 * turns PNG arrays into skin bitmaps and writes JPEG files. StretchBitmap picks middle-third cap
 * insets and passes them to the cap-inset drawing. StretchBitmapCached keeps that drawn result in
 * a TYxStretchCache, keyed by source pointer, a caller-supplied stamp, sizes and the opaque flag,
 * then combines it into the destination's clip row by row. ResizeBitmap32 and AutoStretchBitmap
 * scale through an affine transform after giving the source an edge-transparent resampler.
 * DrawImage and DrawPng choose among these by fill type.
 */
#include "yxskin/foundation/uYxGR32Lib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/foundation/uGR32_PNG.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {

namespace {

// A float bound truncated to a whole pixel, except that rounding noise just
// below a whole number (300/68 * 68 = 299.99998 in single precision) counts
// as that number: a scale chosen to fit an edge must reach it.
int TruncBound(double V) {
  // Example: 299.6 has nearest whole 300, but the gap of 0.4 is not below 1e-3, so it truncates to
  // 299; negative bounds truncate toward zero.
  const double R = std::nearbyint(V);
  if (std::fabs(V - R) < 1e-3) return int(R);
  return int(std::trunc(V));
}

// Holds a bitmap in update mode (and locked) for a batch of draws and sends
// one change notification at the end.
class TUpdateScope {
 public:
  explicit TUpdateScope(TBitmap32& B) : FB(B) {
    FB.Lock();
    FB.BeginUpdate();
  }
  // Reverses the constructor's order, then notifies once the update count has dropped, so a batch
  // of draws yields a single Changed.
  ~TUpdateScope() {
    FB.EndUpdate();
    FB.Unlock();
    FB.Changed();
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TBitmap32& FB;
};

std::unique_ptr<TCustomResampler> EdgeResampler(bool Nearest) {
  std::unique_ptr<TCustomResampler> R;
  if (Nearest)
    R = std::make_unique<TNearestResampler>();
  else
    R = std::make_unique<TLinearResampler>();
  // Samples taken outside the source read as transparent, so scaled edges fade out instead of
  // repeating the border pixels.
  R->PixelAccessMode = pamTransparentEdge;
  return R;
}

}  // namespace

// ---------------------------------------------------------------- stretching

namespace {

// The stretchable middle thirds StretchBitmap uses for a SW x SH picture
// drawn at DW x DH.
TRect StretchInsets(int SW, int SH, int DW, int DH) {
  // The max with 1 keeps thirds for sources under 3 pixels; e.g. SW 10 gives columns 3..6. A
  // matching axis gets zero insets so it is copied, not stretched; when both axes match, the
  // second assignment wins.
  const int w3 = std::max(SW / 3, 1), h3 = std::max(SH / 3, 1);
  TRect Insets(w3, h3, 2 * w3, 2 * h3);
  if (SW == DW) Insets = TRect(0, h3, 0, 2 * h3);
  if (SH == DH) Insets = TRect(w3, 0, 2 * w3, 0);
  return Insets;
}

}  // namespace

void StretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Opaque) {
  if (!Src || !Dst) return;
  DrawBitmapCapInsets(Src, Dst, StretchInsets(Src->Width(), Src->Height(), Dst->Width(), Dst->Height()), Opaque);
}

void TYxStretchCache::Clear() {
  // Only the validity fields are reset; the stale size fields are harmless because Holds tests
  // FValid first.
  FSrc = nullptr;
  FStamp = 0;
  FValid = false;
  FPixels.SetSize(0, 0);
}

bool TYxStretchCache::Holds(const TBitmap32* Src, uint64_t Stamp, int DW, int DH, bool Opaque) const {
  // Src must be non-null. The stamp lets the caller signal changed pixels even when the pointer
  // and size are the same.
  return FValid && FSrc == Src && FStamp == Stamp && FSrcW == Src->Width() && FSrcH == Src->Height() &&
         FOpaque == Opaque && FPixels.Width() == DW && FPixels.Height() == DH;
}

void StretchBitmapCached(TBitmap32* Src, TBitmap32* Dst, bool Opaque, uint64_t Stamp, TYxStretchCache& Cache) {
  if (!Src || !Dst) return;
  const int SW = Src->Width(), SH = Src->Height(), DW = Dst->Width(), DH = Dst->Height();
  const TRect Insets = StretchInsets(SW, SH, DW, DH);
  // A custom combiner sees its pixels in the order of the pieces, and
  // overlapping or unfilled pieces do not make one picture: draw directly.
  if (Src->DrawMode() == dmCustom || !CapInsetsCoverExactly(SW, SH, DW, DH, Insets)) {
    // The cache is dropped so that a later exact-cover call cannot reuse pixels drawn for other
    // settings.
    Cache.Clear();
    DrawBitmapCapInsets(Src, Dst, Insets, Opaque);
    return;
  }
  if (!Cache.Holds(Src, Stamp, DW, DH, Opaque)) {
    // Cleared first, so an exception while redrawing leaves the cache marked invalid. The
    // unblended draw stores raw piece pixels; blending happens below, per destination row.
    Cache.FValid = false;
    Cache.FPixels.SetSize(DW, DH);
    DrawBitmapCapInsetsUnblended(Src, &Cache.FPixels, Insets, Opaque);
    Cache.FSrc = Src;
    Cache.FStamp = Stamp;
    Cache.FSrcW = SW;
    Cache.FSrcH = SH;
    Cache.FOpaque = Opaque;
    Cache.FValid = true;
  }
  // Combined as each piece would have been: with Src's draw settings, or
  // copied when opaque.
  const TRect Clip = Dst->ClipRect();
  // Only the clip rectangle is written. Holds has already ensured the cache is exactly DW x DH, so
  // every clip pixel has a cached counterpart.
  const int W = Clip.Width();
  if (W > 0) {
    for (int y = Clip.Top; y < Clip.Bottom; ++y) {
      const TColor32* S = Cache.FPixels.PixelPtr(Clip.Left, y);
      TColor32* D = Dst->PixelPtr(Clip.Left, y);
      if (Opaque)
        std::memcpy(D, S, size_t(W) * sizeof(TColor32));
      else
        CombineRow(*Src, S, D, W);
    }
  }
  Dst->Changed();
}

void DrawImage(TBitmap32* Src, TBitmap32* Dst, TYxPngFillType FillType) {
  if (!Src || !Dst) return;
  const int SW = Src->Width(), SH = Src->Height(), DW = Dst->Width(), DH = Dst->Height();
  switch (FillType) {
    case ftNormal:
      Dst->Draw(0, 0, *Src);
      break;
    case ftTile:
      TileBitmap(Src, Dst);
      break;
    case ftAutoStretch:
      StretchBitmap(Src, Dst, false);
      break;
    case ftCenter:
      // A source larger than the destination gives negative offsets; e.g. 100 wide into 60 draws
      // at -20, which centres the picture.
      Dst->Draw((DW - SW) / 2, (DH - SH) / 2, *Src);
      break;
    case ftStretch:
      Dst->Draw(TRect(0, 0, DW, DH), TRect(0, 0, SW, SH), *Src);
      break;
    // Draws nothing.
    case ftGradient:
      break;
  }
}

void TileBitmap(TBitmap32* Src, TBitmap32* Dst) { TileBitmap(Src, Dst, 0, 0); }

void TileBitmap(TBitmap32* Src, TBitmap32* Dst, int X, int Y) {
  if (!Src || !Dst) return;
  const int SW = Src->Width(), SH = Src->Height();
  if (SW <= 0 || SH <= 0) return;  // nothing to repeat
  // Cols rounds down, and the loops run to <= so one extra column and row covers the remainder.
  // E.g. width 100 with SW 30 gives Cols 3 and tiles at 0, 30, 60 and 90; the last tile runs past
  // the edge.
  TUpdateScope Scope(*Dst);
  const int Cols = Dst->Width() / SW, Rows = Dst->Height() / SH;
  for (int c = 0; c <= Cols; ++c)
    for (int r = 0; r <= Rows; ++r) {
      const int L = SW * c + X, T = SH * r + Y;
      Src->DrawTo(*Dst, TRect(L, T, L + SW, T + SH));
    }
}

void TileBitmap(TBitmap32* Src, TBitmap32* Dst, const TRect& DstRect) {
  if (!Src || !Dst) return;
  // Draws Src once into DstRect; no repetition happens here.
  Src->DrawTo(*Dst, DstRect);
}

void TileBitmap(TBitmap32* Src, TBitmap32* Dst, const TRect& SrcRect, const TRect& DstRect) {
  if (!Src || !Dst) return;
  // Repeats along one axis only: vertically when the widths match, otherwise horizontally when the
  // heights match. If neither matches, nothing is drawn. The max with 1 keeps a zero-height source
  // from dividing by zero.
  const int sw = std::max(SrcRect.Width(), 1), sh = std::max(SrcRect.Height(), 1);
  const int dw = std::max(DstRect.Width(), 0), dh = std::max(DstRect.Height(), 0);
  if (sw == dw) {
    // Down the strip; the last tile shows only the top of the source.
    const int n = dh / sh + (dh % sh > 0 ? 1 : 0);
    TRect Tile(DstRect.Left, DstRect.Top, DstRect.Right, DstRect.Top + sh);
    TRect S = SrcRect;
    for (int i = 0; i < n; ++i) {
      if (i == n - 1) {
        Tile.Bottom = DstRect.Bottom;
        S.Bottom = S.Top + Tile.Height();
      }
      Dst->Draw(Tile, S, *Src);
      Tile.Top += sh;
      Tile.Bottom += sh;
    }
  } else if (sh == dh) {
    const int n = dw / sw + (dw % sw > 0 ? 1 : 0);
    TRect Tile(DstRect.Left, DstRect.Top, DstRect.Left + sw, DstRect.Bottom);
    TRect S = SrcRect;
    for (int i = 0; i < n; ++i) {
      if (i == n - 1) {
        Tile.Right = DstRect.Right;
        S.Right = S.Left + Tile.Width();
      }
      Dst->Draw(Tile, S, *Src);
      Tile.Left += sw;
      Tile.Right += sw;
    }
  }
}

void TileBitmap(TPngImage* Png, TBitmap32* Dst) {
  if (!Png || !Dst || Png->Empty()) return;
  TBitmap32 Tmp;
  // The converter's result decides blending: pictures for which it reports true are blended, the
  // rest copied.
  Tmp.SetDrawMode(PngImageToBitmap32(*Png, &Tmp) ? dmBlend : dmOpaque);
  TileBitmap(&Tmp, Dst);
}

void ResizeBitmap32(TBitmap32* Src, TBitmap32* Dst, float Scale) {
  if (!Src || !Dst) return;
  Src->SetResampler(EdgeResampler(false));
  TAffineTransformation T;
  T.SrcRect = FloatRect(Src->BoundsRect());
  // Dst is resized to the scaled bounds; e.g. 300x200 at 0.5 becomes 150x100.
  T.Scale(Scale, Scale);
  const TFloatRect B = T.GetTransformedBounds();
  const TRect R(TruncBound(B.Left), TruncBound(B.Top), TruncBound(B.Right), TruncBound(B.Bottom));
  Dst->SetSize(R.Width(), R.Height());
  TransformImage(Dst, Src, T);
}

void AutoStretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Reserved, float Extra, bool Nearest) {
  (void)Reserved;
  if (!Src || !Dst) return;
  const int SW = Src->Width(), SH = Src->Height(), DW = Dst->Width(), DH = Dst->Height();
  // An empty picture has no scale to cover anything with.
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  // The larger ratio makes the picture cover both axes. E.g. Src 100x50 into 200x200 gives ratios
  // 2 and 4, so s 4, R 400x200, At (-100, 0), and Shown becomes the whole destination.
  const float s = float(std::max(double(DW) / SW, double(DH) / SH)) + Extra;
  Src->SetResampler(EdgeResampler(Nearest));
  TAffineTransformation T;
  T.SrcRect = TFloatRect(0, 0, TFloat(SW), TFloat(SH));
  T.Scale(s, s);
  const TFloatRect B = T.GetTransformedBounds();
  const TRect R(TruncBound(B.Left), TruncBound(B.Top), TruncBound(B.Right), TruncBound(B.Bottom));
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // Only the part that lands on Dst is resampled: the scaled picture of a
  // narrow source can be many times larger than the destination.
  const TPoint At((DW - R.Width()) / 2, (DH - R.Height()) / 2);
  TRect Shown;
  if (!IntersectRect(Shown, TRect(At.X, At.Y, At.X + R.Width(), At.Y + R.Height()), TRect(0, 0, DW, DH))) return;
  // Drawn in place: the shown part is first cleared to transparent black,
  // the background the picture was always combined with, so the source's
  // draw mode gives the same pixels as combining into a cleared picture and
  // copying that over.
  TRect Area;
  if (!IntersectRect(Area, Shown, Dst->ClipRect())) return;
  // Fill value 0 is transparent black.
  Dst->FillRect(Area.Left, Area.Top, Area.Right, Area.Bottom, 0);
  T.Translate(At.X, At.Y);
  Dst->BeginUpdate();
  Transform(*Dst, *Src, T, Area);
  Dst->EndUpdate();
  Dst->Changed();
}

void AutoStretchBitmapEx(TBitmap32* Src, TBitmap32* Dst) { AutoStretchBitmap(Src, Dst, false, 0.0f, false); }

// ---------------------------------------------------------------- PNG drawing

void DrawPng(TPngImage* Png, int X, int Y, TBitmap32* Bitmap32) {
  if (!Png || !Bitmap32 || Png->Empty() || Bitmap32->Empty()) return;
  TBitmap32Canvas Canvas(Bitmap32);
  TPngGraphic::DrawImage(&Canvas, TRect(X, Y, X + Png->Width(), Y + Png->Height()), *Png);
  Canvas.SetBitmap(nullptr);
  Bitmap32->Changed();
}

void DrawPng(TPngImage* Png, TBitmap32* Bitmap32, TYxPngFillType FillType) {
  if (!Png || !Bitmap32 || Png->Empty()) return;
  switch (FillType) {
    case ftNormal:
      DrawPng(Png, 0, 0, Bitmap32);
      break;
    case ftTile:
      TileBitmap(Png, Bitmap32);
      break;
    case ftAutoStretch:
      // The true flag makes the converted picture blend over the destination.
      Png2Bitmap(Png, Bitmap32, true);
      break;
    case ftCenter:
      DrawPng(Png, (Bitmap32->Width() - Png->Width()) / 2, (Bitmap32->Height() - Png->Height()) / 2, Bitmap32);
      break;
    case ftStretch: {
      TBitmap32 Tmp;
      PngImageToBitmap32(*Png, &Tmp);
      // The width ratio scales both axes, and ResizeBitmap32 resizes Bitmap32 to the scaled
      // bounds, so its height can change.
      ResizeBitmap32(&Tmp, Bitmap32, float(Bitmap32->Width()) / float(Png->Width()));
      break;
    }
    case ftGradient:
      break;
  }
}

void Png2Bitmap(TPngImage* Png, TBitmap32* Bitmap32, bool Blend) {
  if (!Png || !Bitmap32 || Png->Empty()) return;
  const int PW = Png->Width(), PH = Png->Height();
  const int BW = Bitmap32->Width(), BH = Bitmap32->Height();
  if (PW == BW && PH == BH) {
    // At equal size one tile at (0,0) is enough; TileBitmap picks blend or copy from the
    // converter's result.
    TileBitmap(Png, Bitmap32);
    return;
  }
  TBitmap32 Tmp;
  PngImageToBitmap32(*Png, &Tmp);
  if (Blend) Tmp.SetDrawMode(dmBlend);
  // These are the same thirds as StretchInsets, but each matching axis is zeroed on its own. Both
  // axes cannot match here, because that case returned above.
  const int w3 = std::max(PW / 3, 1), h3 = std::max(PH / 3, 1);
  TRect Insets(w3, h3, 2 * w3, 2 * h3);
  if (PW == BW) Insets.Left = Insets.Right = 0;
  if (PH == BH) Insets.Top = Insets.Bottom = 0;
  DrawBitmapCapInsets(&Tmp, Bitmap32, Insets, false);
}

void DrawPicture(TPicture* Picture, int X, int Y, TBitmap32* Bitmap32) {
  if (!Picture || !Bitmap32) return;
  TGraphic* G = Picture->Graphic();
  if (!G) return;
  // PNGs go through DrawPng so their alpha is kept; other graphics are converted and drawn with
  // Tmp's default draw mode.
  if (auto* P = dynamic_cast<TPngGraphic*>(G)) {
    DrawPng(&P->Image(), X, Y, Bitmap32);
    return;
  }
  TBitmap32 Tmp;
  G->AssignToBitmap32(Tmp);
  Bitmap32->Draw(X, Y, Tmp);
}

void Pngs2Bmps(const TPngArray& Pngs, TDynYxSkinImage& Bitmaps) {
  FreeDynImg(Bitmaps);
  // Indices stay aligned with Pngs: a null PNG leaves a null entry.
  Bitmaps.assign(Pngs.size(), nullptr);
  for (size_t i = 0; i < Pngs.size(); ++i) {
    if (!Pngs[i]) continue;
    auto* B = new TYxSkinImage();
    PngImageToBitmap32(*Pngs[i], B);
    Bitmaps[i] = B;
  }
}

void Pngs2Bmps(const TPngArray9Block& Pngs3x3, TImgArray9Block& Bitmaps3x3, bool SetDrawMode) {
  FreeArray9BlockImg(Bitmaps3x3);
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) {
      if (!Pngs3x3[i][j]) continue;
      auto* B = new TYxSkinImage();
      const bool Alpha = PngImageToBitmap32(*Pngs3x3[i][j], B);
      // Without SetDrawMode each bitmap keeps the draw mode a new TYxSkinImage starts with.
      if (SetDrawMode) B->SetDrawMode(Alpha ? dmBlend : dmOpaque);
      Bitmaps3x3[i][j] = B;
    }
}

void ResizeJpgImage(const String& FileName, int W, int H, String& OutName) {
  // A missing file returns without touching OutName.
  if (!FileExists(FileName)) return;
  TBitmap32 Src;
  LoadBitmap32FromFile(Src, FileName);
  TBitmap32 Dst;
  Dst.SetSize(W, H);
  AutoStretchBitmap(&Src, &Dst, true, 0.0f, false);
  // The suffix is added after the whole file name, extension included; e.g. "a.jpg" at 64x48 gives
  // "a.jpg64x48.jpg".
  const String Name = FileName + Utf8ToUtf16(std::to_string(W) + "x" + std::to_string(H) + ".jpg");
  Bmp32ToJpg(&Dst, Name);
  OutName = Name;
}

void Bmp32ToJpg(TBitmap32* Bitmap32, TJPEGImage* JpegImage) {
  if (!Bitmap32 || !JpegImage) return;
  TBitmap Bmp;
  // The JPEG is filled from a platform bitmap, so the 32-bit picture is first assigned to one.
  Bmp.Assign(Bitmap32);
  JpegImage->Assign(&Bmp);
}

void Bmp32ToJpg(TBitmap32* Bitmap32, const String& FileName) {
  if (!Bitmap32) return;
  TJPEGImage Jpeg;
  Bmp32ToJpg(Bitmap32, &Jpeg);
  Jpeg.SaveToFile(FileName);
}

}  // namespace yx
