#pragma once
// Decimal text of doubles as the run-time library writes it: digits are
// taken to 17 significant places and then rounded half away from zero on
// the decimal text, so 0.125 with two decimals is "0.13". The separator is
// always "."; NaN and infinities are "NAN", "INF" and "-INF".
#include <string>

namespace yx::FloatText {

// Shortest text with at most Precision significant digits (1..17); exponent
// form ("1E15", "1.5E-5") when the exponent is >= Precision or < -4.
std::string General(double Value, int Precision);
// Decimals digits after the point ("-ddd.dd"); values of 1E18 and more are
// written in general form.
std::string Fixed(double Value, int Decimals);
// Precision significant digits, "d.dddE+ddd" (at least three exponent digits).
std::string Exponent(double Value, int Precision);

// Value rounded half away from zero to Digits significant digits (1..64),
// but to no more than Decimals decimals (0..64), then padded with zeros to
// Decimals decimals: 123456.7L with 18 and 18 is
// "123456.700000000000000000". The rounding works on the exact binary value,
// so a float or double widened to long double gives the text of its own
// value. The sign is kept on a zero result ("-0.00"), so that negative zero
// reads back negative.
std::string FixedDigits(long double Value, int Digits, int Decimals);

}  // namespace yx::FloatText
