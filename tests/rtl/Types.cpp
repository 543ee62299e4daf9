/*
 * Checks the integer point and rectangle helpers, in which a rectangle spans Left to Right and Top
 * to Bottom with the right and bottom edges left out, then float points and rectangles and the
 * conversion of floats to TFixed with 16 fraction bits. Most tests run tables of cases; the set
 * operations are tried with both operand orders and into a destination filled with other values,
 * so that each field is seen to be written.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/Types.h"

using namespace yx;

TEST(Types, RectBasics) {
  // Rect takes the four edges while Bounds takes left, top, width and height, so Bounds(10, 20,
  // 30, 40) ends at 40 and 60; both are usable in constant expressions.
  constexpr TRect r = Rect(10, 20, 40, 60);
  static_assert(r.Width() == 30 && r.Height() == 40);
  EXPECT_EQ(r.TopLeft(), Point(10, 20));
  EXPECT_EQ(r.BottomRight(), Point(40, 60));
  EXPECT_EQ(Bounds(10, 20, 30, 40), r);
  EXPECT_EQ(TRect(Point(1, 2), Point(3, 4)), Rect(1, 2, 3, 4));
  struct Case { TRect R; bool Empty; };
  // A rectangle is empty when Right is not above Left or Bottom is not above Top, so Rect(5, 5, 4,
  // 9) is empty while negative coordinates alone are not.
  const Case cases[] = {{Rect(0, 0, 1, 1), false}, {Rect(0, 0, 0, 5), true}, {Rect(0, 0, 5, 0), true},
                        {Rect(5, 5, 4, 9), true},  {Rect(-3, -3, -1, -1), false}, {TRect(), true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.R.IsEmpty(), c.Empty) << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
    EXPECT_EQ(IsRectEmpty(c.R), c.Empty);
  }
}

TEST(Types, PtInRectExcludesRightAndBottomEdges) {
  const TRect r = Rect(0, 0, 2, 3);
  struct Case { TPoint P; bool In; };
  // With Right 2 and Bottom 3, x runs from 0 to 1 and y from 0 to 2.
  const Case cases[] = {{{0, 0}, true},  {{1, 2}, true},   {{2, 0}, false}, {{0, 3}, false},
                        {{-1, 0}, false}, {{0, -1}, false}, {{2, 3}, false}, {{1, 1}, true}};
  for (const auto& c : cases) EXPECT_EQ(PtInRect(r, c.P), c.In) << c.P.X << "," << c.P.Y;
  EXPECT_FALSE(PtInRect(Rect(5, 5, 5, 9), Point(5, 6))) << "an empty rectangle holds nothing";
}

TEST(Types, OffsetAndInflate) {
  TRect r = Rect(1, 2, 3, 4);
  // OffsetRect moves both corners: (1, 2)-(3, 4) moved by 10 and -2 gives (11, 0)-(13, 2).
  EXPECT_TRUE(OffsetRect(r, 10, -2));
  EXPECT_EQ(r, Rect(11, 0, 13, 2));
  EXPECT_TRUE(InflateRect(r, 1, 2));
  EXPECT_EQ(r, Rect(10, -2, 14, 4));
  // Shrinking by more than half the size crosses the edges: the left 10 + 3 = 13 passes the right
  // 14 - 3 = 11, and the result counts as empty.
  EXPECT_TRUE(InflateRect(r, -3, -3));
  EXPECT_EQ(r, Rect(13, 1, 11, 1));
  EXPECT_TRUE(r.IsEmpty());
}

TEST(Types, IntersectRect) {
  struct Case { TRect A, B, Expected; bool Result; };
  // Without overlap the result is a default TRect and the return is false; an empty operand gives
  // no overlap even when it lies inside the other.
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(5, 5, 10, 10), true},
      {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5), true},
      {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), TRect(), false},  // touching edges only
      {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), TRect(), false},
      {Rect(0, 0, 10, 10), Rect(3, 3, 3, 8), TRect(), false},     // empty operand
      {Rect(-5, -5, 5, 5), Rect(-10, 0, 0, 10), Rect(-5, 0, 0, 5), true},
  };
  for (const auto& c : cases) {
    // The destination starts at 99s so the check shows it is overwritten even when the result is
    // false.
    TRect d = Rect(99, 99, 99, 99);
    EXPECT_EQ(IntersectRect(d, c.A, c.B), c.Result);
    EXPECT_EQ(d, c.Expected);
    TRect d2;
    EXPECT_EQ(IntersectRect(d2, c.B, c.A), c.Result) << "symmetric";
    EXPECT_EQ(d2, c.Expected);
  }
  // The destination may be one of the operands.
  TRect a = Rect(0, 0, 10, 10);
  // Using a as both destination and first operand still gives (5, 5)-(10, 10).
  EXPECT_TRUE(IntersectRect(a, a, Rect(5, 5, 20, 20)));
  EXPECT_EQ(a, Rect(5, 5, 10, 10));
}

TEST(Types, UnionRectIgnoresEmptyOperands) {
  struct Case { TRect A, B, Expected; bool Result; };
  // An empty operand is skipped, so the union is the other rectangle alone and not stretched
  // towards the empty one; with both empty the result is a default TRect and false.
  const Case cases[] = {
      {Rect(0, 0, 5, 5), Rect(10, 10, 20, 20), Rect(0, 0, 20, 20), true},
      {Rect(0, 0, 5, 5), Rect(100, 100, 100, 200), Rect(0, 0, 5, 5), true},
      {Rect(100, 100, 100, 200), Rect(0, 0, 5, 5), Rect(0, 0, 5, 5), true},
      {Rect(1, 1, 1, 1), Rect(7, 7, 3, 3), TRect(), false},
      {Rect(-5, 2, 0, 3), Rect(1, -4, 2, 0), Rect(-5, -4, 2, 3), true},
  };
  for (const auto& c : cases) {
    TRect d = Rect(9, 9, 9, 9);
    EXPECT_EQ(UnionRect(d, c.A, c.B), c.Result);
    EXPECT_EQ(d, c.Expected);
  }
  EXPECT_TRUE(EqualRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4)));
  EXPECT_FALSE(EqualRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 5)));
}

TEST(Types, FloatPointsAndRects) {
  constexpr TFloatPoint a = FloatPoint(1.5f, -2), b = FloatPoint(0.5f, 4);
  EXPECT_EQ(a + b, FloatPoint(2, 2));
  EXPECT_EQ(a - b, FloatPoint(1, -6));
  EXPECT_EQ(a * 2, FloatPoint(3, -4));
  EXPECT_EQ(FloatPoint(Point(3, -4)), FloatPoint(3, -4));
  // Converting from a Rect keeps the edges, so the width is 4 - 1 = 3 and the height 8 - 2 = 6.
  constexpr TFloatRect r = FloatRect(Rect(1, 2, 4, 8));
  EXPECT_EQ(r, FloatRect(1, 2, 4, 8));
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_TRUE(FloatRect(1, 1, 1, 2).IsEmpty());
}

TEST(Types, FixedPointConversionRoundsToNearest) {
  struct Case { float V; TFixed Expected; };
  // Fixed scales by 65536 and rounds: -2.25 gives -147456, which is -0x24000; 40000 is beyond the
  // range and clamps to the largest TFixed, and NaN maps to 0.
  const Case cases[] = {
      {0, 0},
      {1, FixedOne},
      {-1, -FixedOne},
      {0.5f, 0x8000},
      {-2.25f, -0x24000},
      {1.0f / 65536, 1},
      {0.99999f, 65535},  // 65535.34 -> 65535
      {0.999995f, 65536},  // 65535.67 -> 65536, truncation would lose a step
      {-0.00001f, -1},     // -0.655 -> -1
      {0.75f / 65536, 1},
      {0.5f / 65536, 0},   // halves go to even
      {1.5f / 65536, 2},
      {-1.5f / 65536, -2},
      {40000.0f, std::numeric_limits<TFixed>::max()},
      {-40000.0f, std::numeric_limits<TFixed>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.V), c.Expected) << c.V;
  // Fixed also works in a constant expression.
  static_assert(Fixed(2.0f) == 2 * FixedOne);
  // 1.5 and -0.25 are exact in 16 fraction bits, 0x18000 and -0x4000, so converting back gives the
  // same float point.
  const TFixedPoint fp = FixedPoint(FloatPoint(1.5f, -0.25f));
  EXPECT_EQ(fp.X, 0x18000);
  EXPECT_EQ(fp.Y, -0x4000);
  EXPECT_EQ(FloatPoint(fp), FloatPoint(1.5f, -0.25f));
}
