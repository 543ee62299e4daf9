/*
 * Checks the numeric helpers: rounding to integers with saturation at the int64_t limits, MulDiv,
 * clamping and comparison helpers, Power and SimpleRoundTo, and the random generator, whose state
 * is the global RandSeed. Round takes halves to even, while MulDiv and SimpleRoundTo take them
 * away from zero, so each test pins its rule with ties of its own. The random test sets RandSeed
 * itself before each check, so its results do not depend on calls made by other tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/rtl/Math.h"

using namespace yx;

// 0.49999999999999994 is the largest double below 0.5 and must not round up. 1e15+0.5 is exact and
// a tie, so it goes to the even 1e15. 4503599627370497 is 2^52+1, where doubles have no fraction
// bits left, so it must come back unchanged.
TEST(Math, RoundHalvesToEven) {
  struct Case { double X; int64_t Expected; };
  const Case cases[] = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0},  {-1.5, -2},
      {-2.5, -2}, {0.49999999999999994, 0}, {0.5000000000000001, 1}, {2.4, 2}, {2.6, 3},
      {-2.6, -3}, {1e15 + 0.5, 1000000000000000}, {4503599627370497.0, 4503599627370497},
      {0, 0},     {-0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.X), c.Expected) << c.X;
}

// For all four functions, infinities and values past the range clamp to the int64_t limits and NaN
// gives 0. -2^63 is exactly representable and lands on the low limit without clamping.
TEST(Math, IntegerPartsSaturateInsteadOfTrapping) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const int64_t hi = std::numeric_limits<int64_t>::max(), lo = std::numeric_limits<int64_t>::min();
  struct Case { double X; int64_t R, T, C, F; };
  const Case cases[] = {
      {2.7, 3, 2, 3, 2},        {-2.7, -3, -2, -2, -3}, {2.0, 2, 2, 2, 2},     {-0.2, 0, 0, 0, -1},
      {inf, hi, hi, hi, hi},    {-inf, lo, lo, lo, lo}, {nan, 0, 0, 0, 0},     {1e300, hi, hi, hi, hi},
      {-9223372036854775808.0, lo, lo, lo, lo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(Round(c.X), c.R);
    EXPECT_EQ(Trunc(c.X), c.T);
    EXPECT_EQ(Ceil(c.X), c.C);
    EXPECT_EQ(Floor(c.X), c.F);
  }
  // Frac and Int cut toward zero rather than flooring, so the fraction keeps the input's sign.
  EXPECT_DOUBLE_EQ(Frac(-2.25), -0.25);
  EXPECT_DOUBLE_EQ(Int(-2.25), -2.0);
}

// The result is A*B/C with halves rounded away from zero: 3/2 gives 2 and -7/4 = -1.75 gives -2. A
// zero divisor, or a quotient outside int32_t such as max*144/96, returns -1. That is also why
// mn*-1/1 gives -1: 2^31 does not fit. Because the product is kept in 64 bits, max*max/max comes
// back as max.
TEST(Math, MulDivRoundsHalfAwayFromZero) {
  struct Case { int32_t A, B, C, Expected; };
  const int32_t mx = std::numeric_limits<int32_t>::max(), mn = std::numeric_limits<int32_t>::min();
  const Case cases[] = {
      {10, 3, 2, 15},   {1, 1, 2, 1},     {-1, 1, 2, -1},   {1, -1, 2, -1},   {-1, -1, 2, 1},
      {1, 1, -2, -1},   {3, 1, 2, 2},     {5, 1, 4, 1},     {7, 1, 4, 2},     {-7, 1, 4, -2},
      {2, 1, 3, 1},     {1, 1, 3, 0},     {0, 5, 7, 0},     {5, 0, 0, -1},    {0, 0, 0, -1},
      // 96 DPI scaling: a 64-bit intermediate keeps big products exact.
      {mx, 96, 96, mx}, {mx, 144, 96, -1}, {mn, 1, 1, mn},  {mn, -1, 1, -1},  {100000, 100000, 100000, 100000},
      {mx, mx, mx, mx},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
}

// InRange includes both ends. Min and Max accept mixed argument types, such as int with double or
// int64_t with int.
TEST(Math, MinMaxEnsureRange) {
  EXPECT_EQ(Min(3, 5), 3);
  EXPECT_EQ(Max(3, 5), 5);
  EXPECT_EQ(Min(-1, 2.5), -1.0);
  EXPECT_EQ(Max(int64_t(1) << 40, 3), int64_t(1) << 40);
  EXPECT_EQ(EnsureRange(5, 0, 10), 5);
  EXPECT_EQ(EnsureRange(-5, 0, 10), 0);
  EXPECT_EQ(EnsureRange(15, 0, 10), 10);
  EXPECT_EQ(EnsureRange(5, 10, 0), 0);  // inverted bounds: the high bound is applied last
  EXPECT_TRUE(InRange(10, 0, 10));
  EXPECT_FALSE(InRange(11, 0, 10));
  EXPECT_EQ(IfThen(true, 1, 2), 1);
  EXPECT_EQ(IfThen(false, 1.5, 2.5), 2.5);
  EXPECT_EQ(Sign(-3.0), -1);
  EXPECT_EQ(Sign(0), 0);
  EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(90)), 90.0);
}

// SimpleRoundTo rounds to the power of ten given by Digit, negative for decimals. With Digit -2 it
// keeps hundredths, and with 2 it rounds to hundreds, so 1250 goes up to 1300. SameValue uses a
// small default tolerance unless one is given.
TEST(Math, PowerAndRounding) {
  EXPECT_DOUBLE_EQ(Power(2, 10), 1024);
  EXPECT_DOUBLE_EQ(Power(9, 0.5), 3);
  EXPECT_DOUBLE_EQ(IntPower(2, -2), 0.25);
  EXPECT_DOUBLE_EQ(IntPower(-3, 3), -27);
  EXPECT_DOUBLE_EQ(IntPower(5, 0), 1);
  struct Case { double V; int Digit; double Expected; };
  const Case cases[] = {
      {1.235, -2, 1.24}, {-1.235, -2, -1.24}, {1.234, -2, 1.23}, {2.5, 0, 3},  {-2.5, 0, -3},
      {1250, 2, 1300},   {1249, 2, 1200},     {0.125, -2, 0.13}, {7.0, -1, 7.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SimpleRoundTo(c.V, c.Digit), c.Expected) << c.V << " " << c.Digit;
  EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
  EXPECT_FALSE(SameValue(1.0, 1.001));
  EXPECT_TRUE(SameValue(1.0, 1.001, 0.01));
  EXPECT_TRUE(IsZero(1e-13));
  EXPECT_FALSE(IsZero(1e-6));
}

// Resetting RandSeed replays the same sequence. Each Random(n) call advances the seed one step and
// scales it to [0, n) by multiplying by n and keeping the top 32 bits, so a seed of 1 gives 0.
// RandomRange accepts its bounds in either order and yields [low, high). A range of zero or less
// returns 0.
TEST(Math, RandomIsSeedableAndInRange) {
  RandSeed = 12345;
  int32_t a[8];
  for (auto& v : a) v = Random(1000);
  RandSeed = 12345;
  for (auto v : a) EXPECT_EQ(Random(1000), v);

  // The 32-bit linear congruential step: seed * $08088405 + 1.
  RandSeed = 0;
  EXPECT_EQ(Random(0x7FFFFFFF), 0);  // seed becomes 1: 1 * range >> 32 = 0
  EXPECT_EQ(RandSeed, 1u);
  Random(10);
  EXPECT_EQ(RandSeed, 0x08088405u + 1u);

  RandSeed = 99;
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = Random(10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
    double d = Random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    int32_t r = RandomRange(5, -5);
    ASSERT_GE(r, -5);
    ASSERT_LT(r, 5);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);

  uint32_t before = RandSeed;
  Randomize();
  Randomize();
  EXPECT_NE(RandSeed, before);
}
