#pragma once
// Numeric helpers with the run-time library's rounding rules. Round rounds
// halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2); results that
// do not fit saturate and NaN gives 0, so pixel code never traps.
#include <cstdint>
#include <type_traits>

namespace yx {

int64_t Round(double X);
int64_t Trunc(double X);
int64_t Ceil(double X);
int64_t Floor(double X);
// The fractional and integral parts, with the sign of X.
double Frac(double X);
double Int(double X);

// A * B / C with a 64-bit intermediate, rounded half away from zero;
// -1 when C is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);

// Mixing signed and unsigned integers would compare in unsigned arithmetic
// (Min(-1, 5u) == 5u), so it is refused at compile time.
template <class A, class B>
constexpr bool MixesSignedness =
    std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>;

template <class A, class B>
constexpr std::common_type_t<A, B> Min(A a, B b) {
  static_assert(!MixesSignedness<A, B>, "Min of a signed and an unsigned integer");
  using T = std::common_type_t<A, B>;
  return T(a) < T(b) ? T(a) : T(b);
}
template <class A, class B>
constexpr std::common_type_t<A, B> Max(A a, B b) {
  static_assert(!MixesSignedness<A, B>, "Max of a signed and an unsigned integer");
  using T = std::common_type_t<A, B>;
  return T(a) > T(b) ? T(a) : T(b);
}
// Checks the low bound first, then the high one (so with AMin > AMax the
// high bound wins).
template <class T>
constexpr T EnsureRange(T AValue, T AMin, T AMax) {
  T r = AValue;
  if (r < AMin) r = AMin;
  if (r > AMax) r = AMax;
  return r;
}
template <class T>
constexpr bool InRange(T AValue, T AMin, T AMax) {
  return AValue >= AMin && AValue <= AMax;
}
template <class T>
constexpr T IfThen(bool AValue, T ATrue, T AFalse = T()) {
  return AValue ? ATrue : AFalse;
}
template <class T>
constexpr int Sign(T AValue) {
  return AValue > T(0) ? 1 : AValue < T(0) ? -1 : 0;
}

constexpr double Pi() { return 3.14159265358979323846; }
constexpr double DegToRad(double Degrees) { return Degrees * (Pi() / 180.0); }
constexpr double RadToDeg(double Radians) { return Radians * (180.0 / Pi()); }

double Power(double Base, double Exponent);
double IntPower(double Base, int Exponent);
// Rounds to a multiple of 10^Digit (Digit -2 = hundredths), halves away
// from zero.
double SimpleRoundTo(double AValue, int Digit = -2);
// Equal within Epsilon; Epsilon 0 picks a tolerance scaled to the values.
bool SameValue(double A, double B, double Epsilon = 0);
bool IsZero(double A, double Epsilon = 0);

// The run-time library's pseudo-random generator: a 32-bit linear
// congruential sequence in RandSeed, so a seed replays the same numbers.
extern uint32_t RandSeed;
void Randomize();
// 0 <= result < Range (0 when Range <= 0).
int32_t Random(int32_t Range);
// 0 <= result < 1.
double Random();
// AFrom <= result < ATo (either order of bounds).
int32_t RandomRange(int32_t AFrom, int32_t ATo);

}  // namespace yx
