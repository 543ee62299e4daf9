/*
 * Evaluates colour gradients and paints them. TColor32Gradient mixes the two stops around an
 * offset, WrapGradientOffset folds a fill parameter into 0..1, and each filler maps pixel centres
 * to a parameter and gets the colour from ColorAt. Between BeginRendering and EndRendering,
 * ColorAt reads a lookup table built from the gradient; otherwise it asks the gradient directly.
 */
#include "platform/gfx/Gradients.h"

#include <algorithm>
#include <cmath>

namespace yx {

namespace {

// Mixes the four bytes separately, rounding half up: 0 to 255 at t = 0.5 gives floor(128.0) = 128.
TColor32 MixColors(TColor32 A, TColor32 B, double t) {
  TColor32 r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double ca = (A >> shift) & 0xFF, cb = (B >> shift) & 0xFF;
    double v = std::floor(ca + (cb - ca) * t + 0.5);
    r |= TColor32(std::clamp(v, 0.0, 255.0)) << shift;
  }
  return r;
}

}  // namespace

// --- TColor32Gradient -------------------------------------------------------

TColor32Gradient::TColor32Gradient(TColor32 Color) { AddColorStop(0, Color); }

TColor32Gradient::TColor32Gradient(TColor32 StartColor, TColor32 EndColor) {
  AddColorStop(0, StartColor);
  AddColorStop(1, EndColor);
}

void TColor32Gradient::AddColorStop(TFloat Offset, TColor32 Color) {
  if (std::isnan(Offset)) return;
  // A NaN offset is dropped because it would break the ordering. upper_bound finds the first stop
  // past Offset, so stops with equal offsets keep their insertion order.
  auto it = std::upper_bound(FStops.begin(), FStops.end(), Offset,
                             [](TFloat o, const TColor32GradientStop& s) { return o < s.Offset; });
  FStops.insert(it, {Offset, Color});
}

void TColor32Gradient::SetStartColor(TColor32 C) {
  if (!FStops.empty() && FStops.front().Offset <= 0) FStops.front().Color = C;
  else FStops.insert(FStops.begin(), {0, C});
}

void TColor32Gradient::SetEndColor(TColor32 C) {
  if (!FStops.empty() && FStops.back().Offset >= 1) FStops.back().Color = C;
  else FStops.push_back({1, C});
}

TColor32 TColor32Gradient::GetColorAt(TFloat Offset) const {
  if (FStops.empty()) return 0;
  if (std::isnan(Offset)) return FStops.front().Color;
  auto it = std::upper_bound(FStops.begin(), FStops.end(), Offset,
                             [](TFloat o, const TColor32GradientStop& s) { return o < s.Offset; });
  if (it == FStops.begin()) return FStops.front().Color;
  if (it == FStops.end()) return FStops.back().Color;
  const TColor32GradientStop& a = *(it - 1);
  const TColor32GradientStop& b = *it;
  // Here b.Offset is strictly above a.Offset, so the division is never by zero. An Offset equal to
  // a stop's gives t = 0 and the colour of the last stop with that offset.
  double t = (double(Offset) - a.Offset) / (double(b.Offset) - a.Offset);
  return MixColors(a.Color, b.Color, t);
}

void TColor32Gradient::FillColorLookUpTable(TColor32* LUT, int Count) const {
  if (Count <= 0) return;
  // One entry would divide by zero below, so it takes the colour at offset 0.
  if (Count == 1) {
    LUT[0] = GetColorAt(0);
    return;
  }
  for (int i = 0; i < Count; ++i) LUT[i] = GetColorAt(TFloat(double(i) / (Count - 1)));
}

TFloat WrapGradientOffset(TFloat T, TWrapMode Mode) {
  if (std::isnan(T)) return 0;
  switch (Mode) {
    case wmClamp: return std::clamp(T, TFloat(0), TFloat(1));
    case wmRepeat: {
      if (!std::isfinite(T)) return 0;
      // 1.25 gives 0.25, -0.25 gives 0.75, and every whole number gives 0.
      double u = double(T) - std::floor(double(T));
      return TFloat(u);
    }
    case wmMirror: {
      if (!std::isfinite(T)) return 0;
      // Reduces modulo 2 and folds the second half back: 1.25 gives 0.75, and -0.25 gives 1.75 and
      // then 0.25.
      double u = double(T) - 2 * std::floor(double(T) / 2);
      return TFloat(u > 1 ? 2 - u : u);
    }
  }
  return 0;
}

// --- Gradient fillers -------------------------------------------------------

void TCustomGradientPolygonFiller::BeginRendering() {
  FLUT.clear();
  if (FUseLookUpTable && FGradient) {
    FLUT.resize(LookUpTableSize);
    FGradient->FillColorLookUpTable(FLUT.data(), LookUpTableSize);
  }
}

void TCustomGradientPolygonFiller::EndRendering() { FLUT.clear(); }

TColor32 TCustomGradientPolygonFiller::ColorAt(TFloat T) const {
  if (!FGradient) return 0;
  TFloat u = WrapGradientOffset(T, FWrapMode);
  if (!FLUT.empty()) {
    // Wrapped offsets lie in 0..1, so indices span 0..1023; u = 0.5 gives lround(511.5) = 512.
    int i = int(std::lround(double(u) * (LookUpTableSize - 1)));
    return FLUT[size_t(std::clamp(i, 0, LookUpTableSize - 1))];
  }
  return FGradient->GetColorAt(u);
}

void TLinearGradientPolygonFiller::FillLine(TColor32* Dst, int DstX, int DstY, int Length) {
  double dx = double(FEndPoint.X) - FStartPoint.X, dy = double(FEndPoint.Y) - FStartPoint.Y;
  double len2 = dx * dx + dy * dy;
  // The negated test also catches a NaN length. Coincident or non-finite points fill the span with
  // the colour at offset 1.
  if (!(len2 > 0) || !std::isfinite(len2)) {
    TColor32 c = ColorAt(1);
    std::fill(Dst, Dst + Length, c);
    return;
  }
  double px = DstX + 0.5 - FStartPoint.X, py = DstY + 0.5 - FStartPoint.Y;
  // t0 is the pixel centre projected onto the start-to-end vector and divided by its squared
  // length, so each pixel to the right adds dx / len2. From (0,0) to (10,0) this gives 0.05, 0.15,
  // 0.25 and so on.
  double t0 = (px * dx + py * dy) / len2;
  double step = dx / len2;
  for (int i = 0; i < Length; ++i) Dst[i] = ColorAt(TFloat(t0 + step * i));
}

void TRadialGradientPolygonFiller::SetEllipseBounds(const TFloatRect& R) {
  FCenter = {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  FRadius = {R.Width() / 2, R.Height() / 2};
}

void TRadialGradientPolygonFiller::FillLine(TColor32* Dst, int DstX, int DstY, int Length) {
  double rx = std::fabs(double(FRadius.X)), ry = std::fabs(double(FRadius.Y));
  double py = DstY + 0.5 - FCenter.Y;
  for (int i = 0; i < Length; ++i) {
    double px = DstX + i + 0.5 - FCenter.X;
    double t;
    if (rx > 0 && ry > 0) t = std::sqrt((px / rx) * (px / rx) + (py / ry) * (py / ry));
    else t = (px == 0 && py == 0) ? 0 : 1;
    Dst[i] = ColorAt(TFloat(t));
  }
}

// --- SimpleGradientFill -----------------------------------------------------

void SimpleGradientFill(TBitmap32& Bitmap, const TRect& R, TColor32 StartColor, TColor32 EndColor,
                        int Direction) {
  if (R.IsEmpty() || Bitmap.Empty()) return;
  TRect area;
  if (!IntersectRect(area, R, Bitmap.ClipRect())) return;
  bool vertical = Direction == SimpleGradientVertical;
  // n spans all of R and is computed in 64 bits. Parameters count from R's edge, not from the
  // clipped area, so clipping never shifts the colours; n = 5 gives t = 0, 0.25, 0.5, 0.75, 1.
  int64_t n = vertical ? int64_t(R.Bottom) - R.Top : int64_t(R.Right) - R.Left;
  auto colorAt = [&](int64_t i) -> TColor32 {
    if (n <= 1) return StartColor;
    return MixColors(StartColor, EndColor, double(i) / double(n - 1));
  };
  if (vertical) {
    for (int y = area.Top; y < area.Bottom; ++y) {
      TColor32 c = colorAt(int64_t(y) - R.Top);
      std::fill(Bitmap.PixelPtr(area.Left, y), Bitmap.PixelPtr(area.Left, y) + area.Width(), c);
    }
  } else {
    // The colour depends only on x, so one row is mixed once and copied to every row of the area.
    std::vector<TColor32> row(size_t(area.Width()));
    for (int x = area.Left; x < area.Right; ++x) row[size_t(x - area.Left)] = colorAt(int64_t(x) - R.Left);
    for (int y = area.Top; y < area.Bottom; ++y) std::copy(row.begin(), row.end(), Bitmap.PixelPtr(area.Left, y));
  }
  Bitmap.Changed();
}

}  // namespace yx
