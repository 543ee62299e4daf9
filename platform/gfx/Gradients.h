#pragma once
// Colour gradients and the polygon fillers that paint them, plus the simple
// band gradient fill of rectangles.
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Polygons.h"

namespace yx {

// What a gradient does beyond its ends: hold the end colours, start over,
// or run back and forth.
enum class TWrapMode : uint8_t { wmClamp, wmRepeat, wmMirror };
using enum TWrapMode;

struct TColor32GradientStop {
  TFloat Offset;
  TColor32 Color;
};

// Colour stops along 0..1 (offsets outside are allowed). Between two stops
// the colour is the linear mix of their ARGB channels; before the first stop
// and after the last the end colours hold.
class TColor32Gradient {
 public:
  TColor32Gradient() = default;
  explicit TColor32Gradient(TColor32 Color);
  TColor32Gradient(TColor32 StartColor, TColor32 EndColor);

  // Keeps the stops sorted by offset; a stop at an offset already used goes
  // after the existing ones.
  void AddColorStop(TFloat Offset, TColor32 Color);
  void ClearColorStops() { FStops.clear(); }
  int Count() const { return int(FStops.size()); }
  const TColor32GradientStop& Stop(int i) const { return FStops[size_t(i)]; }

  // The first and last stops' colours (0 without stops). The setters change
  // the stop at offset 0 (or 1) when the first (last) stop is there, and add
  // one otherwise.
  TColor32 StartColor() const { return FStops.empty() ? 0 : FStops.front().Color; }
  TColor32 EndColor() const { return FStops.empty() ? 0 : FStops.back().Color; }
  void SetStartColor(TColor32 C);
  void SetEndColor(TColor32 C);

  // Colour at an offset; 0 (transparent black) without stops, and the first
  // stop's colour for a NaN offset.
  TColor32 GetColorAt(TFloat Offset) const;
  // Fills Count entries with the colours at 0, 1/(Count-1), ..., 1.
  void FillColorLookUpTable(TColor32* LUT, int Count) const;

 private:
  std::vector<TColor32GradientStop> FStops;
};

// Maps a gradient parameter into 0..1 with the wrap mode (NaN gives 0).
TFloat WrapGradientOffset(TFloat T, TWrapMode Mode);

// Base of the gradient fillers: a gradient that is not owned (it must live
// while the filler draws), a wrap mode and an optional lookup table of
// LookUpTableSize colours built at the start of every fill.
class TCustomGradientPolygonFiller : public TCustomPolygonFiller {
 public:
  static constexpr int LookUpTableSize = 1024;

  explicit TCustomGradientPolygonFiller(TColor32Gradient* Gradient = nullptr) : FGradient(Gradient) {}

  TColor32Gradient* Gradient() const { return FGradient; }
  void SetGradient(TColor32Gradient* G) { FGradient = G; }
  TWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TWrapMode M) { FWrapMode = M; }
  bool UseLookUpTable() const { return FUseLookUpTable; }
  void SetUseLookUpTable(bool V) { FUseLookUpTable = V; }

  void BeginRendering() override;
  void EndRendering() override;

 protected:
  // The colour at gradient parameter T (before wrapping).
  TColor32 ColorAt(TFloat T) const;

 private:
  TColor32Gradient* FGradient;
  TWrapMode FWrapMode = wmClamp;
  bool FUseLookUpTable = true;
  std::vector<TColor32> FLUT;
};

// Colour constant along lines perpendicular to StartPoint -> EndPoint:
// offset 0 at StartPoint, 1 at EndPoint, sampled at pixel centres. When the
// two points coincide the whole fill takes the colour at offset 1.
class TLinearGradientPolygonFiller : public TCustomGradientPolygonFiller {
 public:
  using TCustomGradientPolygonFiller::TCustomGradientPolygonFiller;

  TFloatPoint StartPoint() const { return FStartPoint; }
  TFloatPoint EndPoint() const { return FEndPoint; }
  void SetStartPoint(const TFloatPoint& P) { FStartPoint = P; }
  void SetEndPoint(const TFloatPoint& P) { FEndPoint = P; }
  void SetPoints(const TFloatPoint& Start, const TFloatPoint& End) { FStartPoint = Start; FEndPoint = End; }

  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override;

 private:
  TFloatPoint FStartPoint, FEndPoint;
};

// Offset 0 at Center growing to 1 on the ellipse with radii Radius.X,
// Radius.Y (a circle for equal radii), sampled at pixel centres. A zero
// radius puts every pixel off the centre at offset 1.
class TRadialGradientPolygonFiller : public TCustomGradientPolygonFiller {
 public:
  using TCustomGradientPolygonFiller::TCustomGradientPolygonFiller;

  TFloatPoint Center() const { return FCenter; }
  TFloatPoint Radius() const { return FRadius; }
  void SetCenter(const TFloatPoint& P) { FCenter = P; }
  void SetRadius(const TFloatPoint& R) { FRadius = R; }
  void SetRadius(TFloat R) { FRadius = {R, R}; }
  // Centre and radii of the ellipse inscribed in R.
  void SetEllipseBounds(const TFloatRect& R);

  void FillLine(TColor32* Dst, int DstX, int DstY, int Length) override;

 private:
  TFloatPoint FCenter, FRadius{1, 1};
};

// Direction values of SimpleGradientFill.
constexpr int SimpleGradientHorizontal = 0;  // colour changes along x
constexpr int SimpleGradientVertical = 1;    // colour changes along y

// Fills R with bands running from StartColor (left column or top row) to
// EndColor (right column or bottom row), each channel (alpha too) mixed
// linearly and rounded; a one-pixel-wide band gets StartColor. The colours
// are written as they are, not blended, so a transparent picture receives
// them intact. The gradient spans all of R; only the part inside the
// bitmap's ClipRect is written.
void SimpleGradientFill(TBitmap32& Bitmap, const TRect& R, TColor32 StartColor, TColor32 EndColor,
                        int Direction);

}  // namespace yx
