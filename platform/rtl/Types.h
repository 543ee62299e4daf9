#pragma once
// Plain geometry records shared by every layer. They are values, laid out
// like the platform records the rest of the code was designed against:
// right and bottom edges of a TRect are exclusive.
#include <cstdint>

namespace yx {

using Integer = int32_t;
using Cardinal = uint32_t;
using Byte = uint8_t;
using Word = uint16_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Single = float;
using Extended = long double;
using TFloat = float;

struct TPoint {
  int32_t X = 0, Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0, cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int32_t w, int32_t h) : cx(w), cy(h) {}
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TRect(TPoint tl, TPoint br) : Left(tl.X), Top(tl.Y), Right(br.X), Bottom(br.Y) {}
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TFloatPoint {
  TFloat X = 0, Y = 0;
  constexpr TFloatPoint() = default;
  constexpr TFloatPoint(TFloat x, TFloat y) : X(x), Y(y) {}
  friend constexpr bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
  friend constexpr TFloatPoint operator+(TFloatPoint a, TFloatPoint b) { return {a.X + b.X, a.Y + b.Y}; }
  friend constexpr TFloatPoint operator-(TFloatPoint a, TFloatPoint b) { return {a.X - b.X, a.Y - b.Y}; }
  friend constexpr TFloatPoint operator*(TFloatPoint a, TFloat s) { return {a.X * s, a.Y * s}; }
};

struct TFloatRect {
  TFloat Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TFloatRect() = default;
  constexpr TFloatRect(TFloat l, TFloat t, TFloat r, TFloat b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TFloat Width() const { return Right - Left; }
  constexpr TFloat Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

// 16.16 fixed point, as used by the fixed-point vector helpers.
using TFixed = int32_t;
constexpr TFixed FixedOne = 0x10000;
struct TFixedPoint {
  TFixed X = 0, Y = 0;
  friend constexpr bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
constexpr TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
constexpr TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) { return {l, t, l + w, t + h}; }
constexpr TFloatPoint FloatPoint(TFloat x, TFloat y) { return {x, y}; }
constexpr TFloatPoint FloatPoint(TPoint p) { return {TFloat(p.X), TFloat(p.Y)}; }
constexpr TFloatRect FloatRect(TFloat l, TFloat t, TFloat r, TFloat b) { return {l, t, r, b}; }
constexpr TFloatRect FloatRect(const TRect& r) {
  return {TFloat(r.Left), TFloat(r.Top), TFloat(r.Right), TFloat(r.Bottom)};
}
// Rounds to the nearest 1/65536 (halves to even) and saturates, so that a
// value a hair below an integer does not lose a whole step to truncation.
constexpr TFixed Fixed(TFloat v) {
  double x = double(v) * FixedOne;
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return TFixed(2147483647);
  if (x <= -2147483648.0) return TFixed(-2147483647 - 1);
  int64_t t = int64_t(x);
  double f = x - double(t);
  if (f > 0.5 || (f == 0.5 && (t & 1))) ++t;
  else if (f < -0.5 || (f == -0.5 && (t & 1))) --t;
  return TFixed(t);
}
constexpr TFixedPoint FixedPoint(TFloatPoint p) { return {Fixed(p.X), Fixed(p.Y)}; }
constexpr TFloatPoint FloatPoint(TFixedPoint p) { return {TFloat(p.X) / FixedOne, TFloat(p.Y) / FixedOne}; }

// Rectangle helpers with the platform's rules: the right and bottom edges
// are outside the rectangle; results that would be empty are zeroed.
constexpr bool PtInRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
constexpr bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
inline bool OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy;
  return true;
}
inline bool InflateRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left -= dx; r.Right += dx; r.Top -= dy; r.Bottom += dy;
  return true;
}
// Returns false and sets Dst to (0,0,0,0) when the rectangles do not overlap.
inline bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
          a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  if (r.IsEmpty()) { dst = TRect(); return false; }
  dst = r;
  return true;
}
// An empty operand does not widen the union; two empties give (0,0,0,0).
inline bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) { dst = b.IsEmpty() ? TRect() : b; return !b.IsEmpty(); }
  if (b.IsEmpty()) { dst = a; return true; }
  dst = TRect(a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
              a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom);
  return true;
}
inline bool EqualRect(const TRect& a, const TRect& b) { return a == b; }

}  // namespace yx
