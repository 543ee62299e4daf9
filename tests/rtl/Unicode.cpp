/*
 * Checks the conversions between UTF-16 and UTF-8 and the exception classes built on them. The
 * first two tests each run a table of input and expected output, covering the points where the
 * UTF-8 length changes and malformed input that must turn into U+FFFD without losing the text
 * around it. The third test round-trips a sample of every valid code point range. The last test
 * checks that an exception keeps its message as UTF-16 and as UTF-8 for what(), and reports its
 * class name through a base reference.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

using namespace yx;

// The cases come in pairs on each side of a UTF-8 length change: U+007F/U+0080 is one byte then
// two, U+07FF/U+0800 is two then three, and U+FFFF/U+10000 is three then four. U+10FFFF is the
// highest code point.
TEST(Unicode, Utf16ToUtf8EncodesEveryPlane) {
  struct Case { String In; std::string Out; };
  const Case cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {String(u"\0", 1), std::string("\0", 1)},
      {u"\u007F\u0080", "\x7F\xC2\x80"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U00010000", "\xF0\x90\x80\x80"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      // Lone surrogates become U+FFFD; the text around them survives.
      {String(u"a\xD800" u"b", 3), "a\xEF\xBF\xBD" "b"},
      {String(u"a\xDC00", 2), "a\xEF\xBF\xBD"},
      {String(u"\xDC00\xD800", 2), "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
      {String(u"\xD800\xD800\xDC00", 3), "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.In), c.Out) << c.Out;
}

TEST(Unicode, Utf8ToUtf16DecodesAndReplacesBadInput) {
  struct Case { std::string In; String Out; };
  // Each malformed byte gives its own U+FFFD. The overlong two-byte "/" therefore becomes two
  // replacements, not one, and a truncated sequence still lets the following "A" decode.
  const Case cases[] = {
      {"", u""},
      {"h\xC3\xA9llo", u"h\u00E9llo"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xFF", u"\uFFFD"},
      {"a\x80" "b", u"a\uFFFD" "b"},                       // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82", u"\uFFFD\uFFFD"},                      // truncated at the end
      {"\xE2\x82" "A", u"\uFFFD\uFFFD" "A"},              // truncated in the middle
      {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.In), c.Out) << c.In;
}

TEST(Unicode, RoundTripOfValidText) {
  String all;
  // Stopping below 0xD800 and restarting at 0xE000 leaves out the surrogate block, since a lone
  // surrogate would come back as U+FFFD and break the equality.
  for (uint32_t c = 1; c < 0xD800; c += 37) all += char16_t(c);
  for (uint32_t c = 0xE000; c < 0x10000; c += 41) all += char16_t(c);
  for (uint32_t c = 0x10000; c <= 0x10FFFF; c += 4099) {
    uint32_t v = c - 0x10000;
    // For example, U+1F600 gives v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the
    // low unit is 0xDC00 + 0x200 = 0xDE00.
    all += char16_t(0xD800 + (v >> 10));
    all += char16_t(0xDC00 + (v & 0x3FF));
  }
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(all)), all);
}

TEST(Unicode, ExceptionsCarryBothForms) {
  Exception e(String(u"caf\u00E9"));
  EXPECT_EQ(e.Message(), u"caf\u00E9");
  EXPECT_STREQ(e.what(), "caf\xC3\xA9");
  EXPECT_STREQ(e.ClassName(), "Exception");
  // This constructor takes UTF-8 bytes, and Message() gives them back decoded as UTF-16.
  EConvertError c(std::string("bad \xE2\x82\xAC"));
  EXPECT_EQ(c.Message(), u"bad \u20AC");
  EXPECT_STREQ(c.ClassName(), "EConvertError");
  EFOpenError f(u"x");
  EXPECT_STREQ(f.ClassName(), "EFOpenError");
  // ClassName() called through an EStreamError reference still names the derived class, so it is
  // virtual and EFOpenError derives from EStreamError.
  const EStreamError& base = f;
  EXPECT_STREQ(base.ClassName(), "EFOpenError") << "virtual through the base";
}
