#pragma once
// SVG pictures for the rest of the library: the persistent SVG brush that
// components publish (source text, colour override, greyscale and nominal
// size), rasterising SVG text, files and brushes into skin pictures, and
// drawing them fitted into a rectangle of a canvas or a bitmap.
//
// Pictures are rendered as straight (non-premultiplied) alpha, so their
// anti-aliased edges keep their colour wherever they are composed later.
#include <cstdint>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TCanvas;

// The platform colour (system colours resolved first) as $AARRGGBB with the
// given alpha byte.
TColor32 ColorToAlphaColor(TColor Color, uint8_t Alpha);

// An SVG source with the settings it is drawn with. Every setter that
// changes a value calls OnChange with the brush.
class TYxSvgBrush : public TPersistent {
  YX_CLASS(TYxSvgBrush, TPersistent)
 public:
  TYxSvgBrush() = default;
  static void Publish(TPublisher<TYxSvgBrush>& P);
  // From another brush: all five values, then one change notification.
  void Assign(TPersistent* Source) override;

  const String& GetSource() const { return FSource; }
  void SetSource(const String& Value);
  // When its alpha byte is not 0, every fill and stroke is painted in this
  // colour (its alpha included).
  TColor32 GetOverrideColor() const { return FOverrideColor; }
  void SetOverrideColor(TColor32 Value);
  bool GetGrayScale() const { return FGrayScale; }
  void SetGrayScale(bool Value);
  // Nominal size in pixels at scale 1; 0 means the document's own.
  int GetWidth() const { return FWidth; }
  void SetWidth(int Value);
  int GetHeight() const { return FHeight; }
  void SetHeight(int Value);

  // The document's intrinsic size, or 24 x 24 when it declares none.
  void GetOriginalSize(float& W, float& H) const;
  bool UsesOverride() const { return (FOverrideColor >> 24) != 0; }

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  String FSource;
  TColor32 FOverrideColor = 0;
  bool FGrayScale = false;
  int FWidth = 0;
  int FHeight = 0;
};

// Turns every pixel grey: (77 R + 151 G + 28 B) >> 8, alpha kept.
void SvgGrayScale(TBitmap32& Bitmap);

// Rasterise into an existing picture at round(size x Scale) per side (at
// least 1 x 1; halves to even) and mark it IsFromSVG. The size is the
// document's intrinsic size, 24 x 24 when it has none; for a brush its
// positive Width and Height replace it. Nothing happens (false) for empty
// text, a missing brush or picture, text without an element, or a size
// beyond the raster limits.
bool SvgDataToYxSkinImage(const String& SvgData, TYxSkinImage* Image, float Scale, float Opacity);
bool SvgBrushToYxSkinImage(const TYxSvgBrush* Brush, TYxSkinImage* Image, float Scale, float Opacity);
// Reads the file as UTF-8 text (raising the file errors) and rasterises it
// with opacity 1.
bool SvgFileToYxSkinImage(const String& FileName, TYxSkinImage* Image, float Scale);

// Draw fitted (uniformly, centred) into Rect. Onto a canvas the picture is
// copied (no blending, alpha included); onto a bitmap it is blended.
// Nothing is drawn for a rectangle narrower or lower than 1 pixel or a
// missing brush, source, text or target. The brush's Width and Height play
// no part here.
void DrawSvg(TCanvas* Canvas, const TRect& Rect, const TYxSvgBrush* Brush, float Opacity);
void DrawSvg(TCanvas* Canvas, const TRect& Rect, const String& SvgData, float Opacity);
void DrawSvg(TBitmap32* Target, const TRect& Rect, const TYxSvgBrush* Brush, float Opacity);

void RegisterYxSkinSvgLibClasses();

}  // namespace yx
