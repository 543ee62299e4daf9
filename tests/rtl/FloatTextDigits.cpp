// FloatText::FixedDigits: rounding half away from zero on the exact binary
// value, to a number of significant digits capped by a number of decimals.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/rtl/FloatText.h"

using namespace yx;

namespace {

TEST(FloatTextDigits, RoundsToDigitsAndPadsToDecimals) {
  struct Case {
    long double Value;
    int Digits, Decimals;
    const char* Text;
  };
  const Case cases[] = {
      {123456.7L, 18, 18, "123456.700000000000000000"},
      {111.1830520629883L, 18, 18, "111.183052062988300000"},
      {0.1L, 18, 18, "0.100000000000000000"},
      {-42.0L, 18, 2, "-42.00"},
      {1234567.0L, 3, 2, "1230000.00"},
      // Half away from zero, on the exact value.
      {0.125L, 2, 2, "0.13"},
      {-0.125L, 2, 2, "-0.13"},
      {2.5L, 1, 0, "3"},
      {0.5L, 1, 0, "1"},
      {0.0006L, 2, 3, "0.001"},
      {9.9999L, 3, 3, "10.000"},
      {999.96L, 4, 1, "1000.0"},
      // A tie in the exact value of 2^-19 at the 18th decimal.
      {0x1p-19L, 18, 18, "0.000001907348632813"},
      {-0x1p-19L, 18, 18, "-0.000001907348632813"},
      // Just below a tie rounds down.
      {0.0000019073486328124L, 18, 18, "0.000001907348632812"},
      // Decimals cap the digits of small values.
      {0.000123456789L, 18, 6, "0.000123"},
      {1e-30L, 18, 18, "0.000000000000000000"},
      {std::numeric_limits<long double>::denorm_min(), 18, 18, "0.000000000000000000"},
      // Zero keeps its sign.
      {0.0L, 18, 3, "0.000"},
      {-0.0L, 18, 3, "-0.000"},
      {-1e-30L, 18, 3, "-0.000"},
      // A narrower type widened keeps the digits of its own value.
      {static_cast<long double>(0.1), 18, 18, "0.100000000000000006"},
      {static_cast<long double>(0.1f), 18, 18, "0.100000001490116119"},
      {1e15L, 18, 0, "1000000000000000"},
      // Specials as the other functions write them.
      {std::numeric_limits<long double>::infinity(), 18, 18, "INF"},
      {-std::numeric_limits<long double>::infinity(), 18, 18, "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), 18, 18, "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText::FixedDigits(c.Value, c.Digits, c.Decimals), c.Text) << c.Text;
}

TEST(FloatTextDigits, HugeValuesGetAllTheirIntegerDigits) {
  std::string t = FloatText::FixedDigits(std::numeric_limits<long double>::max(), 5, 1);
  ASSERT_EQ(t.size(), 4933u + 2);
  EXPECT_EQ(t.substr(0, 6), "118970");
  EXPECT_EQ(t.find_first_not_of('0', 5), t.size() - 2);
  EXPECT_EQ(t.substr(t.size() - 2), ".0");
}

// Away from ties the result is the correctly rounded fixed text that the
// standard library gives, cut to the digits asked for.
TEST(FloatTextDigits, MatchesTheLibraryAwayFromTies) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> exp10(-8, 14);
  char buf[128];
  for (int i = 0; i < 20000; ++i) {
    long double v = static_cast<long double>(mant(rng)) * std::pow(10.0L, exp10(rng));
    v = std::nextafter(v, v * 2);  // a value with a full 64-bit mantissa
    if (i & 1) v = -v;
    // Significant digits are the limit: as many decimals as 18 digits leave.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 30);
    int intDigits = std::fabs(v) < 1 ? 0 : int(std::string(buf, r.ptr).find('.'));
    int decimals = std::fabs(v) < 1 ? 18 : std::max(0, 18 - intDigits);
    // Skip the rare value whose next digit is a tie in the library's view
    // (it rounds half to even).
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals + 30);
    std::string wide(buf, r.ptr);
    std::string tail = wide.substr(wide.size() - 30);
    if (tail.find_first_not_of('0', 1) == std::string::npos && tail[0] == '5') continue;
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string expected(buf, r.ptr);
    if (std::fabs(v) < 1) {
      // Below one the decimals, not the digits, are the limit.
      EXPECT_EQ(FloatText::FixedDigits(v, 64, 18), expected) << wide;
    } else {
      EXPECT_EQ(FloatText::FixedDigits(v, 18, decimals), expected) << wide;
      // Padding to 18 decimals adds only zeros.
      std::string padded = FloatText::FixedDigits(v, 18, 18);
      EXPECT_EQ(padded.substr(0, expected.size()), expected) << wide;
      EXPECT_EQ(padded.find_first_not_of('0', expected.size() + (decimals == 0 ? 1 : 0)), std::string::npos)
          << padded;
    }
  }
}

}  // namespace
