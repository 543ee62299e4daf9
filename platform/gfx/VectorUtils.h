#pragma once
// Vector geometry: point arrays, thick-line outlines, polygon growing,
// dashes and the simple shape generators the controls draw with.
//
// Everything here is plain geometry in float pixel coordinates (y grows
// downwards). Nothing throws: bad input (NaN, non-positive sizes, too few
// points) gives an empty or pass-through result.
#include <vector>

#include "platform/rtl/Types.h"

namespace yx {

using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;
using TArrayOfFixedPoint = std::vector<TFixedPoint>;
using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;
using TArrayOfFloat = std::vector<TFloat>;

enum class TJoinStyle : uint8_t { jsMiter, jsBevel, jsRound };
using enum TJoinStyle;
enum class TEndStyle : uint8_t { esButt, esSquare, esRound };
using enum TEndStyle;
// pfAlternate is the even-odd rule, pfWinding the non-zero rule.
enum class TPolyFillMode : uint8_t { pfAlternate, pfWinding };
using enum TPolyFillMode;
constexpr TPolyFillMode pfEvenOdd = pfAlternate;
constexpr TPolyFillMode pfNonZero = pfWinding;

constexpr TFloat DEFAULT_MITER_LIMIT = 4;

// --- Measures ---------------------------------------------------------------

// Smallest rectangle holding every point (NaN points ignored); empty
// (0,0,0,0) for no points.
TFloatRect PolygonBounds(const TArrayOfFloatPoint& Points);
TFloatRect PolyPolygonBounds(const TArrayOfArrayOfFloatPoint& Points);
// Signed area by the shoelace formula: positive for a polygon that runs
// clockwise on screen (y down), negative for anticlockwise.
double PolygonArea(const TArrayOfFloatPoint& Points);

// Number of vertices of a circle of the given radius whose edges stay
// within 1/8 pixel of the true circle: trunc(pi / arccos(r / (r + 0.125))).
int CalculateCircleSteps(TFloat Radius);

// --- Shapes -----------------------------------------------------------------

// Regular polygon of Steps vertices on the circle, starting at angle 0
// (P + (Radius, 0)) and turning clockwise on screen. Steps <= 0 chooses
// CalculateCircleSteps(Radius).
TArrayOfFloatPoint Circle(const TFloatPoint& P, TFloat Radius, int Steps = 0);
// The same for an ellipse with radii R.X, R.Y; automatic steps from the
// larger radius.
TArrayOfFloatPoint Ellipse(const TFloatPoint& P, const TFloatPoint& R, int Steps = 0);
// Corners top-left, top-right, bottom-right, bottom-left.
TArrayOfFloatPoint Rectangle(const TFloatRect& R);
TArrayOfFloatPoint Line(const TFloatPoint& P1, const TFloatPoint& P2);
// Rectangle with round corners of radius Radius, built as the rectangle
// shrunk by Radius and grown back with round joins. Radius is limited to
// half the smaller side; Radius <= 0 gives the plain rectangle.
TArrayOfFloatPoint RoundRect(const TFloatRect& R, TFloat Radius);

// Points along the ellipse inscribed in R, from StartAngle anticlockwise
// (on screen) to EndAngle, in degrees from the positive x axis: the point at
// angle a is (cx + w/2 cos a, cy - h/2 sin a). The arc covers
// (End - Start) mod 360 degrees, a full turn when that is 0. Both ends are
// included; the points are 16.16 fixed point.
TArrayOfFixedPoint GetArcPoints(const TFloatRect& R, TFloat StartAngle, TFloat EndAngle);

// Rotates fixed-point points about Origin by Radians (positive turns
// anticlockwise on screen): x' = ox + dx cos + dy sin, y' = oy + dy cos - dx sin,
// each rounded to the nearest 16.16 value.
void RotatePoints(TArrayOfFixedPoint& Points, const TFixedPoint& Origin, double Radians);

// 16.16 <-> float conversions. FixedPoints rounds to the nearest 1/65536 and
// saturates values outside the 16.16 range (NaN becomes 0).
TArrayOfFloatPoint FloatPoints(const TArrayOfFixedPoint& Points);
TArrayOfArrayOfFloatPoint FloatPoints(const TArrayOfArrayOfFixedPoint& Points);
TArrayOfFixedPoint FixedPoints(const TArrayOfFloatPoint& Points);
TArrayOfArrayOfFixedPoint FixedPoints(const TArrayOfArrayOfFloatPoint& Points);

// --- Outlines ---------------------------------------------------------------

// Closed outline of a thick open polyline: the start cap, the side offset by
// +StrokeWidth/2 (normal (dy, -dx)), the end cap, then the other side in
// reverse. esButt caps add no points, so for a two-point line the first two
// outline points lie on the same long edge, at the start and at the end.
// The outline may overlap itself at inner corners; fill it with the non-zero
// rule. A miter longer than MiterLimit * StrokeWidth / 2 becomes a bevel.
// A single point gives a dot for round caps, a square for square caps and
// nothing for butt caps. StrokeWidth <= 0 gives nothing.
TArrayOfFloatPoint BuildPolyline(const TArrayOfFloatPoint& Points, TFloat StrokeWidth,
                                 TJoinStyle JoinStyle = jsMiter, TEndStyle EndStyle = esButt,
                                 TFloat MiterLimit = DEFAULT_MITER_LIMIT);
// Outlines of several polylines. A closed polyline gives two contours (the
// outer and the inner side, joined at every vertex including the first);
// an open one gives the BuildPolyline outline. Fill with the non-zero rule.
TArrayOfArrayOfFloatPoint BuildPolyPolyline(const TArrayOfArrayOfFloatPoint& Points, bool Closed,
                                            TFloat StrokeWidth, TJoinStyle JoinStyle = jsMiter,
                                            TEndStyle EndStyle = esButt,
                                            TFloat MiterLimit = DEFAULT_MITER_LIMIT);

// Offsets a polygon by Delta away from its interior (Delta < 0 shrinks),
// whichever way round it runs. Convex corners get the join style; concave
// corners meet at the intersection of the offset edges. A closed polygon
// that collapsed to one point grows into a circle (jsRound) or a square;
// one that collapsed to a line grows into a rounded or square-ended bar.
// With Closed false the points are one open side, offset without wrapping.
TArrayOfFloatPoint Grow(const TArrayOfFloatPoint& Points, TFloat Delta, TJoinStyle JoinStyle = jsMiter,
                        bool Closed = true, TFloat MiterLimit = DEFAULT_MITER_LIMIT);

// Cuts a polyline into dashes: DashArray holds on, off, on, off... lengths
// (an odd count is used twice over). DashOffset moves the start into the
// pattern (negative values wrap). A dash running over a vertex stays one
// polyline. Closed includes the segment back to the first point. The
// pattern starts afresh on every call. An empty pattern, or one whose
// lengths are not all finite and non-negative or sum to zero, returns the
// whole line as a single piece; so does a pattern so short that the line
// would split into millions of dashes.
TArrayOfArrayOfFloatPoint BuildDashedLine(const TArrayOfFloatPoint& Points, const TArrayOfFloat& DashArray,
                                          TFloat DashOffset = 0, bool Closed = false);

}  // namespace yx
