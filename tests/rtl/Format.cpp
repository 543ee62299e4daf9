/*
 * Checks Format, which fills a UTF-16 template from a braced list of arguments of mixed types,
 * against expected strings. It covers integer width, precision and flags, upper-case hex, fixed,
 * scientific and general floats, UTF-16 and UTF-8 strings, argument indexes, pointers and the
 * errors raised. Most tests build a table of got and expected pairs, so every Format call runs
 * while the table is built, before any EXPECT. The error test instead keeps format and arguments
 * apart, so that each call runs inside its own try block.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/SysUtils.h"

using namespace yx;

// With zero padding the sign comes first and counts toward the width, so %05d of -42 gives a minus
// and four digits. Precision is a minimum digit count filled with zeros after the sign, and width
// never cuts a number (%2d of 12345). A star takes width or precision from the next argument, and
// a negative star width left-justifies like the minus flag. %u of -1 shows the 32-bit pattern
// 4294967295, and %D works like %d.
TEST(Format, IntegersWidthPrecisionAndFlags) {
  struct Case { String Got, Expected; };
  const int w = 100, h = 80;
  const Case cases[] = {
      {Format(u"%dx%d", {w, h}), u"100x80"},
      {Format(u"%d", {-5}), u"-5"},
      {Format(u"%5d|", {42}), u"   42|"},
      {Format(u"%-5d|", {42}), u"42   |"},
      {Format(u"%05d", {42}), u"00042"},
      {Format(u"%05d", {-42}), u"-0042"},
      {Format(u"%.3d", {7}), u"007"},
      {Format(u"%.3d", {-7}), u"-007"},
      {Format(u"%.2d", {123}), u"123"},
      {Format(u"%6.3d|", {7}), u"   007|"},
      {Format(u"%2d", {12345}), u"12345"},
      {Format(u"%*d", {4, 9}), u"   9"},
      {Format(u"%-*d|", {3, 9}), u"9  |"},
      {Format(u"%*d|", {-3, 9}), u"9  |"},
      {Format(u"%.*d", {4, 9}), u"0009"},
      {Format(u"%d", {std::numeric_limits<int64_t>::min()}), u"-9223372036854775808"},
      {Format(u"%u", {-1}), u"4294967295"},
      {Format(u"%u", {7u}), u"7"},
      {Format(u"%D", {3}), u"3"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// The digit count follows the argument's own width: -1 as int gives eight F, and as int64_t it
// gives sixteen.
TEST(Format, HexIsUpperCaseForBothTypeLetters) {
  struct Case { String Got, Expected; };
  const Case cases[] = {
      {Format(u"#%.2x%.2x%.2x", {255, 10, 0}), u"#FF0A00"},
      {Format(u"#%0.2x%0.2x%0.2x", {1, 171, 205}), u"#01ABCD"},
      {Format(u"%x", {0xabcdef}), u"ABCDEF"},
      {Format(u"%X", {0xabcdef}), u"ABCDEF"},
      {Format(u"%x", {-1}), u"FFFFFFFF"},
      {Format(u"%x", {int64_t(-1)}), u"FFFFFFFFFFFFFFFF"},
      {Format(u"%4x|", {10}), u"   A|"},
      {Format(u"%04x", {10}), u"000A"},
      {Format(u"%.8x", {0x1234}), u"00001234"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// Rounding works on the double's exact binary value, so 0.125 rounds up while 1.005, stored
// slightly below, gives 1.00. A result that rounds to zero prints no minus sign. Specials are
// padded with spaces even under the zero flag, while finite values put the zeros after the sign.
TEST(Format, FixedRoundsHalvesAwayFromZero) {
  struct Case { String Got, Expected; };
  const Case cases[] = {
      {Format(u"Path%.0f", {27.0}), u"Path27"},
      {Format(u"%.0f", {0.5}), u"1"},
      {Format(u"%.0f", {1.5}), u"2"},
      {Format(u"%.0f", {2.5}), u"3"},
      {Format(u"%.0f", {-2.5}), u"-3"},
      {Format(u"%.2f", {0.125}), u"0.13"},  // exact in binary, still rounds up
      {Format(u"%.2f", {1.005}), u"1.00"},  // 1.00499999999999989...
      {Format(u"%.0f", {-0.4}), u"0"},      // no "-0"
      {Format(u"%f", {3.14159}), u"3.14"},  // default precision 2
      {Format(u"%.3f", {2.0}), u"2.000"},
      {Format(u"%.1f", {0.05}), u"0.1"},
      {Format(u"%.1f", {0.04}), u"0.0"},
      {Format(u"%.1f", {9.96}), u"10.0"},
      {Format(u"%8.2f|", {-1.5}), u"   -1.50|"},
      {Format(u"%-8.2f|", {1.5}), u"1.50    |"},
      {Format(u"%08.2f", {-1.5}), u"-0001.50"},
      {Format(u"%.2f", {1e17}), u"100000000000000000.00"},
      {Format(u"%.1f", {std::numeric_limits<double>::infinity()}), u"INF"},
      {Format(u"%6.1f|", {std::numeric_limits<double>::quiet_NaN()}), u"   NAN|"},
      {Format(u"%06.1f|", {-std::numeric_limits<double>::infinity()}), u"  -INF|"},
      {Format(u"%.1f", {2.5f}), u"2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// In %e the precision counts significant digits, the default being 15 (1.5 gives
// 1.50000000000000), so %.1e of 9.9 rounds to 10 and gives 1E+001; the exponent always has a sign
// and three digits. %g gives the shortest text, so 0.1+0.2 reads 0.3, and uses a bare exponent
// such as 3.14E4 when the integer digits exceed the precision.
TEST(Format, ScientificAndGeneral) {
  struct Case { String Got, Expected; };
  const Case cases[] = {
      {Format(u"%e", {1.5}), u"1.50000000000000E+000"},
      {Format(u"%.3e", {-12345.678}), u"-1.23E+004"},
      {Format(u"%.2e", {0.000123}), u"1.2E-004"},
      {Format(u"%.1e", {9.9}), u"1E+001"},
      {Format(u"%.3e", {0.0}), u"0.00E+000"},
      {Format(u"%g", {1.5}), u"1.5"},
      {Format(u"%g", {1e20}), u"1E20"},
      {Format(u"%g", {0.1 + 0.2}), u"0.3"},
      {Format(u"%.3g", {3.14159}), u"3.14"},
      {Format(u"%.3g", {31415.9}), u"3.14E4"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// Narrow strings are read as UTF-8, so the three bytes of the euro sign become one UTF-16 unit.
// Precision cuts a string to at most that many units and never pads. Width pads with spaces only,
// and a surrogate pair passes through whole.
TEST(Format, StringsAndCharacters) {
  const String s = u"abc";
  const std::string u8 = "\xC3\xA9t\xC3\xA9";
  struct Case { String Got, Expected; };
  const Case cases[] = {
      {Format(u"<b>%s</b>", {s}), u"<b>abc</b>"},
      {Format(u"%s", {u"lit"}), u"lit"},
      {Format(u"%s", {"utf8 \xE2\x82\xAC"}), u"utf8 \u20AC"},
      {Format(u"%s", {u8}), u"\u00E9t\u00E9"},
      {Format(u"%s", {u'Z'}), u"Z"},
      {Format(u"%5s|", {s}), u"  abc|"},
      {Format(u"%-5s|", {s}), u"abc  |"},
      {Format(u"%05s|", {s}), u"  abc|"},  // zeros only pad numbers
      {Format(u"%.2s", {s}), u"ab"},
      {Format(u"%.9s", {s}), u"abc"},
      {Format(u"%s", {String()}), u""},
      {Format(u"100%%", {}), u"100%"},
      {Format(u"no directives"), u"no directives"},
      {Format(u"Selected %d items", {3}), u"Selected 3 items"},
      {Format(u"%s=%d", {u"\U0001F600", 1}), u"\U0001F600=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected);
}

// An index n followed by a colon picks argument n, and the next plain directive takes n+1. In the
// second format %1: gives b, the plain %s gives c, %0: gives a, and the last %s gives b again.
TEST(Format, ArgumentIndexes) {
  EXPECT_EQ(Format(u"%1:s %0:s", {u"a", u"b"}), u"b a");
  // After an index the following directives continue from there.
  EXPECT_EQ(Format(u"%1:s %s %0:s %s", {u"a", u"b", u"c"}), u"b c a b");
  EXPECT_EQ(Format(u"%0:d-%0:d", {7}), u"7-7");
}

// The text is read back as hex through the $ prefix and compared with the address. With two digits
// per byte, a null pointer on a 64-bit build gives sixteen zeros.
TEST(Format, PointersAreFullWidthHex) {
  int x = 0;
  String t = Format(u"%p", {static_cast<const void*>(&x)});
  EXPECT_EQ(t.size(), sizeof(void*) * 2);
  EXPECT_EQ(StrToInt64(u"$" + t), int64_t(reinterpret_cast<uintptr_t>(&x)));
  EXPECT_EQ(Format(u"%p", {static_cast<const void*>(nullptr)}), String(sizeof(void*) * 2, u'0'));
}

// A type that does not fit the directive, an unknown letter, a format ending inside a directive,
// or a star argument that is not an integer raises EConvertError naming the whole format. Too few
// arguments, or an index past the end, give a different message.
TEST(Format, MismatchesAndBadDirectivesRaise) {
  struct Case { String Fmt; std::vector<TVarRec> Args; String Message; };
  const String msgD = u"Format '%d' invalid or incompatible with argument";
  const Case cases[] = {
      {u"%d", {1.5}, msgD},
      {u"%d", {u"x"}, msgD},
      {u"%s", {5}, u"Format '%s' invalid or incompatible with argument"},
      {u"%f", {5}, u"Format '%f' invalid or incompatible with argument"},
      {u"%x", {2.0}, u"Format '%x' invalid or incompatible with argument"},
      {u"%k", {5}, u"Format '%k' invalid or incompatible with argument"},
      {u"abc%", {5}, u"Format 'abc%' invalid or incompatible with argument"},
      {u"%5", {5}, u"Format '%5' invalid or incompatible with argument"},
      {u"%*d", {u"w", 5}, u"Format '%*d' invalid or incompatible with argument"},
      {u"%d %d", {5}, u"No argument for format '%d %d'"},
      {u"%d", {}, u"No argument for format '%d'"},
      {u"%2:d", {1, 2}, u"No argument for format '%2:d'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Fmt));
    try {
      Format(c.Fmt, c.Args.data(), c.Args.size());
      // Reached only when Format returned instead of raising; an exception of any other type
      // leaves the loop and fails the test.
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}
