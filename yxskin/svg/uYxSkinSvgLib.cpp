/*
 * Rasterises SVG text, files and brushes into skin pictures and draws them fitted into canvas or
 * bitmap rectangles, all through RenderSvgToBitmap32. TYxSvgBrush holds the settings and fires
 * OnChange after each effective change. The rasterising functions take a size: the brush's
 * positive Width and Height, or else the document's intrinsic size, or else 24 x 24. They turn it
 * times Scale into pixel sides with ScaledSide, render with RenderStraight, optionally grey the
 * result and flag the image. The DrawSvg overloads render at the rectangle's own size into a
 * temporary bitmap, then either BitBlt it onto the canvas's device context or blend it onto a
 * target bitmap.
 */
#include "yxskin/svg/uYxSkinSvgLib.h"

#include <cmath>

#include "platform/rtl/Files.h"
#include "platform/rtl/Math.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

namespace {

// round(Size x Scale), at least 1; 0 when the result is not a usable
// raster side (NaN, or beyond what the renderer accepts anyway).
int ScaledSide(double Size, double Scale) {
  const double v = Size * Scale;
  // v == v is false only for NaN. A side more than one past kSvgMaxRasterSide returns 0 before
  // Round, so a huge double never reaches the 64-bit conversion. Values just above the limit still
  // get through and are refused by the renderer's own size check.
  if (!(v == v) || v > double(kSvgMaxRasterSide) + 1) return 0;
  const int64_t r = Round(v);
  // A positive product below 0.5 and any negative product round below 1 and are raised to 1. For
  // example 24 at Scale 1.5 gives 36, and 0.3 at Scale 1 gives 1.
  return r < 1 ? 1 : int(r);
}

// Renders as straight alpha: the pictures are composed again wherever they
// are used, so anti-aliased edges must not be darkened against the cleared
// transparent black. The picture keeps its own combine mode afterwards.
bool RenderStraight(std::u16string_view Svg, TBitmap32& Bmp, int W, int H, TColor32 Override, bool UseOverride,
                    float Opacity) {
  // A 0 side from ScaledSide stops here, before the bitmap's combine mode is touched.
  if (W < 1 || H < 1) return false;
  const TCombineMode keep = Bmp.CombineMode();
  Bmp.SetCombineMode(cmMerge);
  // The bitmap is sized, cleared and drawn by the renderer; on failure it may be left as it was,
  // since the size check comes first there.
  const bool ok = RenderSvgToBitmap32(Svg, &Bmp, W, H, Override, UseOverride, Opacity);
  Bmp.SetCombineMode(keep);
  return ok;
}

bool RasteriseInto(std::u16string_view Svg, TYxSkinImage* Image, double W, double H, float Scale, TColor32 Override,
                   bool UseOverride, bool Grey, float Opacity) {
  // For example, 24 x 16 at Scale 1.25 gives 30 x 20. A 0 side (NaN or too large) makes
  // RenderStraight return false without changing the picture.
  const int pw = ScaledSide(W, Scale), ph = ScaledSide(H, Scale);
  if (!RenderStraight(Svg, *Image, pw, ph, Override, UseOverride, Opacity)) return false;
  // Greying runs on the finished pixels, so an override colour is greyed as well.
  if (Grey) SvgGrayScale(*Image);
  // The flag is set only on success; a failed render leaves it as it was.
  Image->IsFromSVG = true;
  return true;
}

// The picture fitted into Rect, ready to be copied or blended; false when
// there is nothing to draw.
bool RenderForRect(const TRect& Rect, std::u16string_view Svg, TColor32 Override, bool UseOverride, bool Grey,
                   float Opacity, TBitmap32& Out) {
  // Sides come straight from the rectangle, so an empty or inverted one draws nothing; Left 10 and
  // Right 42 give a width of 32.
  const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  if (w < 1 || h < 1 || Svg.empty()) return false;
  if (!RenderStraight(Svg, Out, w, h, Override, UseOverride, Opacity)) return false;
  if (Grey) SvgGrayScale(Out);
  // dmBlend makes the later DrawTo onto a bitmap blend. The canvas path copies with BitBlt and
  // does not use it.
  Out.SetDrawMode(dmBlend);
  return true;
}

void CopyToCanvas(TCanvas* Canvas, const TRect& Rect, TBitmap32& Pic) {
  HDC dst = Canvas->Handle();
  if (!dst) return;
  HDC src = CreateSurfaceDC(&Pic);
  if (!src) return;
  // The whole picture, alpha bytes included, is copied to the rectangle's top-left; it already has
  // the rectangle's size.
  BitBlt(dst, Rect.Left, Rect.Top, Pic.Width(), Pic.Height(), src, 0, 0, SRCCOPY);
  // The memory DC made for the picture is released after the copy; it is skipped only when
  // CreateSurfaceDC failed and returned early.
  DeleteDC(src);
}

}  // namespace

TColor32 ColorToAlphaColor(TColor Color, uint8_t Alpha) {
  const uint32_t rgb = uint32_t(ColorToRGB(Color));
  // ColorToRGB resolves system colours, and its value keeps red in the low byte. The channels are
  // therefore swapped into $AARRGGBB: $00336699 with alpha $80 gives $80996633.
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return TColor32(uint32_t(Alpha) << 24 | r << 16 | g << 8 | b);
}

// ---------------------------------------------------------------- TYxSvgBrush

void TYxSvgBrush::Publish(TPublisher<TYxSvgBrush>& P) {
  // Each Default equals the field's initial value in the class.
  P.Property("Source", &TYxSvgBrush::GetSource, &TYxSvgBrush::SetSource).Default(String());
  P.Property("OverrideColor", &TYxSvgBrush::GetOverrideColor, &TYxSvgBrush::SetOverrideColor).Default(TColor32(0));
  P.Property("GrayScale", &TYxSvgBrush::GetGrayScale, &TYxSvgBrush::SetGrayScale).Default(false);
  P.Property("Width", &TYxSvgBrush::GetWidth, &TYxSvgBrush::SetWidth).Default(0);
  P.Property("Height", &TYxSvgBrush::GetHeight, &TYxSvgBrush::SetHeight).Default(0);
}

void TYxSvgBrush::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxSvgBrush*>(Source)) {
    // Assigning a brush to itself returns before Changed, so it raises no notification.
    if (s == this) return;
    FSource = s->FSource;
    FOverrideColor = s->FOverrideColor;
    FGrayScale = s->FGrayScale;
    FWidth = s->FWidth;
    FHeight = s->FHeight;
    // Changed runs even when every copied value equals the old one, unlike the setters.
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TYxSvgBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TYxSvgBrush::SetSource(const String& Value) {
  // An equal value returns before Changed, so OnChange fires only for a real change; the other
  // setters follow the same rule.
  if (Value == FSource) return;
  FSource = Value;
  Changed();
}

void TYxSvgBrush::SetOverrideColor(TColor32 Value) {
  if (Value == FOverrideColor) return;
  FOverrideColor = Value;
  Changed();
}

void TYxSvgBrush::SetGrayScale(bool Value) {
  if (Value == FGrayScale) return;
  FGrayScale = Value;
  Changed();
}

void TYxSvgBrush::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TYxSvgBrush::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TYxSvgBrush::GetOriginalSize(float& W, float& H) const {
  // The source is parsed on each call. W and H fall back to 24 when the root has neither a
  // positive width and height nor a usable viewBox.
  if (!GetSvgOriginalSize(FSource, W, H)) W = H = 24;
}

// ---------------------------------------------------------------- rasterising

void SvgGrayScale(TBitmap32& Bitmap) {
  TColor32* p = Bitmap.Bits();
  if (!p) return;
  // The pixel count is computed in size_t, so a large width times height cannot overflow int.
  const size_t n = size_t(Bitmap.Width()) * size_t(Bitmap.Height());
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = p[i];
    // The weights sum to 256, so white maps to (77 + 151 + 28) * 255 >> 8 = 255 and g always fits
    // a byte.
    const uint32_t g = (77 * ((c >> 16) & 0xFF) + 151 * ((c >> 8) & 0xFF) + 28 * (c & 0xFF)) >> 8;
    p[i] = (c & 0xFF000000u) | g << 16 | g << 8 | g;
  }
  // The pixels were written directly through Bits, so the bitmap is told they changed.
  Bitmap.Changed();
}

bool SvgDataToYxSkinImage(const String& SvgData, TYxSkinImage* Image, float Scale, float Opacity) {
  if (SvgData.empty() || !Image) return false;
  float w = 0, h = 0;
  if (!GetSvgOriginalSize(SvgData, w, h)) w = h = 24;
  // Raw text has no override colour and no greyscale.
  return RasteriseInto(SvgData, Image, w, h, Scale, 0, false, false, Opacity);
}

bool SvgBrushToYxSkinImage(const TYxSvgBrush* Brush, TYxSkinImage* Image, float Scale, float Opacity) {
  if (!Brush || Brush->GetSource().empty() || !Image) return false;
  float w = 0, h = 0;
  Brush->GetOriginalSize(w, h);
  // Each positive brush side replaces only that side. A brush with Width 32 and Height 0 on a 24 x
  // 16 document rasterises 32 x 16 at scale 1.
  if (Brush->GetWidth() > 0) w = float(Brush->GetWidth());
  if (Brush->GetHeight() > 0) h = float(Brush->GetHeight());
  return RasteriseInto(Brush->GetSource(), Image, w, h, Scale, Brush->GetOverrideColor(), Brush->UsesOverride(),
                       Brush->GetGrayScale(), Opacity);
}

bool SvgFileToYxSkinImage(const String& FileName, TYxSkinImage* Image, float Scale) {
  // An empty file gives empty text and so returns false.
  return SvgDataToYxSkinImage(ReadUTF8File(FileName), Image, Scale, 1.0f);
}

// ---------------------------------------------------------------- drawing

void DrawSvg(TCanvas* Canvas, const TRect& Rect, const TYxSvgBrush* Brush, float Opacity) {
  if (!Canvas || !Brush) return;
  // The picture lives only for this call; RenderForRect sizes it to the rectangle.
  TBitmap32 pic;
  if (!RenderForRect(Rect, Brush->GetSource(), Brush->GetOverrideColor(), Brush->UsesOverride(),
                     Brush->GetGrayScale(), Opacity, pic))
    return;
  CopyToCanvas(Canvas, Rect, pic);
}

void DrawSvg(TCanvas* Canvas, const TRect& Rect, const String& SvgData, float Opacity) {
  if (!Canvas) return;
  TBitmap32 pic;
  if (!RenderForRect(Rect, SvgData, 0, false, false, Opacity, pic)) return;
  CopyToCanvas(Canvas, Rect, pic);
}

void DrawSvg(TBitmap32* Target, const TRect& Rect, const TYxSvgBrush* Brush, float Opacity) {
  if (!Target || !Brush) return;
  TBitmap32 pic;
  if (!RenderForRect(Rect, Brush->GetSource(), Brush->GetOverrideColor(), Brush->UsesOverride(),
                     Brush->GetGrayScale(), Opacity, pic))
    return;
  // The picture blends because RenderForRect set dmBlend on it.
  pic.DrawTo(*Target, Rect.Left, Rect.Top);
}

void RegisterYxSkinSvgLibClasses() { RegisterClass(TYxSvgBrush::StaticClass()); }

}  // namespace yx
