/*
 * Rounding, integer conversion, scaled integer arithmetic, tolerance comparisons and a seeded
 * pseudo-random generator. Conversions to int64 go through Saturate, so out-of-range values clamp
 * instead of wrapping. The random functions share the global RandSeed, which Randomize sets from
 * the clock and NextRandom advances once per draw.
 */
#include "platform/rtl/Math.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace yx {

namespace {

// Converts a double that is already integral to int64 with saturation.
int64_t Saturate(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is the first double above the int64 range; NaN gives 0.
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

}  // namespace

int64_t Round(double X) {
  double f = std::floor(X);
  double diff = X - f;
  // Halves go to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and -2.5 (floor -3, which is odd)
  // becomes -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return Saturate(f);
}

int64_t Trunc(double X) { return Saturate(std::trunc(X)); }
int64_t Ceil(double X) { return Saturate(std::ceil(X)); }
int64_t Floor(double X) { return Saturate(std::floor(X)); }
double Frac(double X) { return X - std::trunc(X); }
double Int(double X) { return std::trunc(X); }

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  int64_t p = int64_t(A) * int64_t(B);
  int64_t q = p / C, r = p % C;
  // Round the exact quotient half away from zero.
  uint64_t ar = uint64_t(r < 0 ? -r : r), ac = uint64_t(C < 0 ? -int64_t(C) : int64_t(C));
  // For MulDiv(5, 3, 2), p = 15, q = 7 and r = 1; since 2 x 1 >= 2, q becomes 8. A zero divisor or
  // a result outside int32 gives -1.
  if (2 * ar >= ac) q += ((p < 0) != (C < 0)) ? -1 : 1;
  if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min()) return -1;
  return int32_t(q);
}

double Power(double Base, double Exponent) { return std::pow(Base, Exponent); }

double IntPower(double Base, int Exponent) {
  double r = 1, b = Base;
  long long e = Exponent < 0 ? -(long long)Exponent : Exponent;
  while (e) {
    // Square-and-multiply: 3^5 multiplies in 3 and 81 for bits 1 and 4, giving 243.
    if (e & 1) r *= b;
    b *= b;
    e >>= 1;
  }
  return Exponent < 0 ? 1 / r : r;
}

double SimpleRoundTo(double AValue, int Digit) {
  // Dividing by a power of ten below one is done as a multiplication by its
  // exact reciprocal so that 1.005 * 100 style values do not drift.
  if (Digit < 0) {
    double f = IntPower(10, -Digit);
    // Digit -2 rounds to hundredths: 1.234 x 100 + 0.5 truncates to 123, giving 1.23. A positive
    // Digit rounds to tens, hundreds and so on: 1250 with 2 gives 1300.
    return (AValue < 0 ? std::trunc(AValue * f - 0.5) : std::trunc(AValue * f + 0.5)) / f;
  }
  double f = IntPower(10, Digit);
  return (AValue < 0 ? std::trunc(AValue / f - 0.5) : std::trunc(AValue / f + 0.5)) * f;
}

bool SameValue(double A, double B, double Epsilon) {
  if (Epsilon == 0) {
    double m = std::max(std::fabs(A), std::fabs(B));
    // Epsilon 0 means a tolerance of 1e-12 relative to the larger magnitude, and never below
    // 1e-12.
    Epsilon = std::max(m * 1e-12, 1e-12);
  }
  if (A > B) return A - B <= Epsilon;
  return B - A <= Epsilon;
}

bool IsZero(double A, double Epsilon) { return std::fabs(A) <= (Epsilon == 0 ? 1e-12 : Epsilon); }

uint32_t RandSeed = 0;

void Randomize() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  RandSeed = uint32_t(ts.tv_sec) * 1000003u ^ uint32_t(ts.tv_nsec);
}

namespace {
uint32_t NextRandom() {
  RandSeed = RandSeed * 0x08088405u + 1u;
  return RandSeed;
}
}  // namespace

int32_t Random(int32_t Range) {
  uint32_t s = NextRandom();
  // The seed advances even when Range is not positive.
  if (Range <= 0) return 0;
  // The high 32 bits of seed x Range scale the draw into 0 .. Range - 1.
  return int32_t((uint64_t(s) * uint64_t(uint32_t(Range))) >> 32);
}

double Random() { return double(NextRandom()) * (1.0 / 4294967296.0); }

int32_t RandomRange(int32_t AFrom, int32_t ATo) {
  // The result lies from the smaller bound up to, but not including, the larger one.
  if (AFrom > ATo) return Random(AFrom - ATo) + ATo;
  return Random(ATo - AFrom) + AFrom;
}

}  // namespace yx
