/*
 * Checks the runtime library's text conversions: integers to decimal and hex, text to 32- and
 * 64-bit integers and to doubles, doubles to their general text form, and booleans. Each parser
 * comes in three forms: a Try form that reports success, a throwing form and a form with a
 * default. The table loops check that all three agree on every input. Float text must use a dot
 * whatever the C numeric locale says, so one test switches to a decimal-comma locale and then puts
 * the old one back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/rtl/SysUtils.h"

using namespace yx;

namespace {
// SCOPED_TRACE takes narrow text, so the UTF-16 input is converted to UTF-8 before it appears in a
// failure.
std::string U8(const String& s) { return Utf16ToUtf8(s); }
}  // namespace

TEST(Convert, IntToStrAndHex) {
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(IntToStr(-42), u"-42");
  // The most negative int64 has no positive counterpart, which makes it the edge case for sign
  // handling.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(UIntToStr(std::numeric_limits<uint64_t>::max()), u"18446744073709551615");
  struct Case { String Got, Expected; };
  // The second argument is a minimum digit count: shorter results are padded with zeros and longer
  // ones are kept whole. A negative value prints as the two's complement of its argument's own
  // width, which is 8 digits for int and 16 for int64.
  const Case cases[] = {
      {IntToHex(255, 2), u"FF"},
      {IntToHex(255, 4), u"00FF"},
      {IntToHex(0x1234, 2), u"1234"},  // never truncated
      {IntToHex(0, 0), u"0"},
      {IntToHex(-1, 2), u"FFFFFFFF"},  // 32-bit argument: 32-bit complement
      {IntToHex(int64_t(-1), 2), u"FFFFFFFFFFFFFFFF"},
      {IntToHex(uint32_t(0xABCDEF01u), 8), u"ABCDEF01"},
      {IntToHex(uint64_t(0x1ull << 40), 1), u"10000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

TEST(Convert, StrToIntAcceptsSignsAndHexPrefixes) {
  struct Case { String S; bool Ok; int32_t Value; };
  // Hex text after $, 0x, 0X or x may fill all 32 bits and wraps into the negative range, so
  // $FFFFFFFF is -1. Decimal text must fit the signed range exactly, so 2147483648 fails.
  const Case cases[] = {
      {u"0", true, 0},
      {u"123", true, 123},
      {u"-123", true, -123},
      {u"+7", true, 7},
      {u"  42", true, 42},  // leading blanks are skipped
      {u"42 ", false, 0},   // trailing ones are not
      {u"$FF", true, 255},
      {u"0x1f", true, 31},
      {u"0X1F", true, 31},
      {u"x10", true, 16},
      {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},
      {u"$80000000", true, std::numeric_limits<int32_t>::min()},
      {u"$100000000", false, 0},
      {u"2147483647", true, 2147483647},
      {u"2147483648", false, 0},
      {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {u"-2147483649", false, 0},
      {u"", false, 0},
      {u"-", false, 0},
      {u"$", false, 0},
      {u"0x", false, 0},
      {u"12a", false, 0},
      {u"1.5", false, 0},
      {u"abc", false, 0},
      {u"\uFF11", false, 0},  // full-width digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.S));
    // No case parses to 12345, so a failed call that wrote anything to v would show up.
    int32_t v = 12345;
    EXPECT_EQ(TryStrToInt(c.S, v), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value);
      EXPECT_EQ(StrToInt(c.S), c.Value);
      EXPECT_EQ(StrToIntDef(c.S, -99), c.Value);
    } else {
      EXPECT_EQ(v, 12345) << "failed parse must not touch the output";
      EXPECT_EQ(StrToIntDef(c.S, -99), -99);
      EXPECT_THROW(StrToInt(c.S), EConvertError);
    }
  }
}

TEST(Convert, StrToIntErrorMessageQuotesTheText) {
  try {
    StrToInt(u"abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
    EXPECT_STREQ(e.ClassName(), "EConvertError");
  }
}

TEST(Convert, StrToInt64Range) {
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64(u"4294967296"), 4294967296LL);
  EXPECT_EQ(StrToInt64Def(u"9223372036854775808", 5), 5);
  EXPECT_THROW(StrToInt64(u"$10000000000000000"), EConvertError);
}

TEST(Convert, StrToFloatUsesDotWhateverTheLocale) {
  struct Case { String S; bool Ok; double Value; };
  // An exponent needs at least one digit after e and its optional sign, and a comma is never a
  // decimal point. 1e-400 underflows quietly to 0, while 1e400 overflows and fails.
  const Case cases[] = {
      {u"0", true, 0},        {u"1.5", true, 1.5},       {u"-1.5", true, -1.5},
      {u"+2", true, 2},       {u".5", true, 0.5},        {u"5.", true, 5},
      {u"1e3", true, 1000},   {u"1E-3", true, 0.001},    {u"-2.5e+2", true, -250},
      {u"  3.25  ", true, 3.25}, {u"1e-400", true, 0},    {u"1,5", false, 0},
      {u"1.5.5", false, 0},   {u"e5", false, 0},         {u"1e", false, 0},
      {u"1e+", false, 0},     {u".", false, 0},          {u"", false, 0},
      {u"abc", false, 0},     {u"1e400", false, 0},      {u"0x10", false, 0},
      {u"1 2", false, 0},     {u"1.7976931348623157e308", true, 1.7976931348623157e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.S));
    double v = -7;
    EXPECT_EQ(TryStrToFloat(c.S, v), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value);
      EXPECT_EQ(StrToFloat(c.S), c.Value);
    } else {
      EXPECT_EQ(v, -7);
      EXPECT_EQ(StrToFloatDef(c.S, 9.5), 9.5);
      EXPECT_THROW(StrToFloat(c.S), EConvertError);
    }
  }
  double v;
  // Infinity and NaN words are kept out of the table because NaN never compares equal, even to
  // itself.
  ASSERT_TRUE(TryStrToFloat(u"-INF", v));
  EXPECT_TRUE(std::isinf(v) && v < 0);
  ASSERT_TRUE(TryStrToFloat(u"nan", v));
  EXPECT_TRUE(std::isnan(v));
  try {
    StrToFloat(u"x1");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x1' is not a valid floating point value");
  }
}

TEST(Convert, FloatToStrGeneralForm) {
  struct Case { double V; const char16_t* Expected; };
  // FloatToStr keeps 15 significant digits and drops trailing zeros. Values of 1E15 and above, or
  // below 0.0001, switch to the E form, which has no plus sign and no leading exponent zeros.
  const Case cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {1, u"1"},
      {-1, u"-1"},
      {0.1, u"0.1"},
      {1.5, u"1.5"},
      {0.1 + 0.2, u"0.3"},  // 15 significant digits hide the binary error
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {100, u"100"},
      {123456789012345, u"123456789012345"},
      {1e14, u"100000000000000"},
      {1e15, u"1E15"},
      {1e20, u"1E20"},
      {1.5e20, u"1.5E20"},
      {-2.5e17, u"-2.5E17"},
      {123456789012345678.0, u"1.23456789012346E17"},
      {999999999999999.9, u"1E15"},  // rounding carries into a new digit
      {0.0001, u"0.0001"},
      {0.00012, u"0.00012"},
      {0.00001, u"1E-5"},
      {1.5e-5, u"1.5E-5"},
      {-1e-10, u"-1E-10"},
      {5e-324, u"4.94065645841247E-324"},
      {1.7976931348623157e308, u"1.79769313486232E308"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {-std::numeric_limits<double>::infinity(), u"-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.V), c.Expected) << c.V;
}

TEST(Convert, FloatTextIsLocaleIndependent) {
  // A locale with a decimal comma must not leak into the text.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(FloatToStr(1.5), u"1.5");
  EXPECT_EQ(StrToFloat(u"2.25"), 2.25);
  // 0.25 is exact in binary, so getting 0.3 shows that an exact half is rounded up.
  EXPECT_EQ(Format(u"%.1f", {0.25}), u"0.3");
  EXPECT_EQ(Format(u"%e", {0.5}), u"5.00000000000000E-001");
  // A failed EXPECT does not leave the test, so this restore still runs; when the test is skipped,
  // the locale was never changed.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Convert, FloatToStrRoundTripsThroughStrToFloat) {
  // Values with at most 15 significant digits must survive the text form.
  const double values[] = {0.5, -3.25, 1234.5678, 1e-7, 6.02214076e23, 299792458, 0.1, 1e300};
  // FloatToStr rounds to 15 significant digits, so only values needing no more than that can come
  // back bit for bit.
  for (double v : values) EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << v;
}

TEST(Convert, BoolToStr) {
  // Without the second argument, true is -1, not 1.
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  EXPECT_EQ(BoolToStr(false, true), u"False");
}
