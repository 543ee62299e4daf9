// The byte and text encoding of single values.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

// Runs Fn on a writer, then copies out the bytes; the writer is destroyed first, so anything it
// writes on destruction is included.
std::vector<uint8_t> Encode(const std::function<void(TWriter&)>& Fn) {
  TMemoryStream s;
  {
    TWriter w(s);
    Fn(w);
  }
  return std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size());
}

// The first byte is the value type and the rest is the value, little-endian, in the fewest bytes
// that hold it: 127 and -128 fit in one, 128 needs two, 32768 needs four and 2147483648 needs
// eight.
TEST(StreamFormat, IntegersUseTheSmallestType) {
  struct Case {
    int64_t Value;
    std::vector<uint8_t> Bytes;
  };
  const Case cases[] = {
      {0, {2, 0}},
      {127, {2, 0x7F}},
      {-128, {2, 0x80}},
      {128, {3, 0x80, 0x00}},
      {-32768, {3, 0x00, 0x80}},
      {32768, {4, 0x00, 0x80, 0x00, 0x00}},
      {-2147483648LL, {4, 0x00, 0x00, 0x00, 0x80}},
      {2147483648LL, {19, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto b = Encode([&](TWriter& w) { w.WriteInteger(c.Value); });
    EXPECT_EQ(b, c.Bytes) << c.Value;
    TMemoryStream s;
    s.Data() = b;
    TReader r(s);
    // ReadInt64 must accept every one of these sizes and give the value back.
    EXPECT_EQ(r.ReadInt64(), c.Value);
  }
}

TEST(StreamFormat, ExtendedIsTenBytes) {
  // 1.5 = 1.1b * 2^0: mantissa $C000000000000000, exponent $3FFF.
  EXPECT_EQ(Encode([](TWriter& w) { w.WriteFloat(1.5L); }),
            (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}));
  // -2.0 = -1.0b * 2^1: mantissa $8000000000000000, exponent $3FFF + 1 = $4000, and the sign bit
  // turns the top byte into $C0.
  EXPECT_EQ(Encode([](TWriter& w) { w.WriteFloat(-2.0L); }),
            (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
  // 1e4000 and 6e-4940 lie outside double's range, so the full ten-byte form must carry them.
  for (long double v : {0.0L, 1.0L, -0.1L, 1e-300L, 3.14159265358979323846L, 1e4000L, 6e-4940L}) {
    TMemoryStream s;
    {
      TWriter w(s);
      w.WriteFloat(v);
    }
    s.SetPosition(0);
    TReader r(s);
    EXPECT_EQ(r.ReadFloat(), v);
  }
}

TEST(StreamFormat, StringTypesFollowTheContent) {
  auto ascii = Encode([](TWriter& w) { w.WriteString(u"Hi"); });
  EXPECT_EQ(ascii, (std::vector<uint8_t>{6, 2, 'H', 'i'}));
  // 300 characters need the vaLString type, with the length 300 little-endian just after the type
  // byte.
  auto longer = Encode([](TWriter& w) { w.WriteString(String(300, u'a')); });
  EXPECT_EQ(longer[0], uint8_t(vaLString));
  EXPECT_EQ(longer[1] | (longer[2] << 8), 300);
  // A non-ASCII character selects type 20: a four-byte length counting bytes, then UTF-8, so é
  // takes 0xC3 0xA9 and the length is 2.
  auto wide = Encode([](TWriter& w) { w.WriteString(u"\u00e9"); });
  EXPECT_EQ(wide, (std::vector<uint8_t>{20, 2, 0, 0, 0, 0xC3, 0xA9}));
  // A UTF-16 string from elsewhere reads too.
  TMemoryStream s;
  // Type 18 holds UTF-16: a four-byte length in code units, 2 here, then the units little-endian.
  s.Data() = {18, 2, 0, 0, 0, 0x2D, 0x4E, 'a', 0};
  TReader r(s);
  EXPECT_EQ(r.ReadString(), u"\u4e2da");
}

// Writes a widget with the given caption and returns the text from just after "Caption = " up to
// the Font.Style line, trailing newline included, so it depends on Font.Style being written right
// after Caption.
std::string TextOfCaption(const String& Caption) {
  RegisterTestClasses();
  TTestWidget w(nullptr);
  w.SetName(u"W");
  w.SetCaption(Caption);
  w.SetCount(1);
  std::string t = WriteComponentToText(&w);
  size_t b = t.find("  Caption = ") + 12, e = t.find("  Font.Style");
  return t.substr(b, e - b);
}

TEST(StreamFormat, StringsInText) {
  struct Case {
    String Value;
    const char* Text;
  };
  // Printable runs are quoted, with a quote doubled; other characters are written as #code in
  // decimal; a value over 64 characters starts on the next line and is split into 64-character
  // pieces joined by +.
  const Case cases[] = {
      {u"It's", "'It''s'\n"},
      {u"\r\n", "#13#10\n"},
      {u"a\tb", "'a'#9'b'\n"},
      {u"\u0416\u00e9!", "#1046#233'!'\n"},
      {String(64, u'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'\n"},
      // Longer strings start on the next line and break every 64 characters.
      {String(70, u'y'),
       "\n    'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy' +\n    'yyyyyy'\n"},
  };
  for (const Case& c : cases) {
    std::string text = TextOfCaption(c.Value);
    EXPECT_EQ(text, c.Text);
    // And back.
    TTestWidget w(nullptr);
    // Feeding the text back as a property line must give the same string.
    ReadComponentFromText("object W: TTestWidget\n  Caption = " + text + "end\n", &w);
    EXPECT_EQ(w.Caption(), c.Value);
  }
}

// 40 bytes make 80 hex digits: one line of 64 (32 bytes), then 16 more; i * 7 wraps as uint8_t, so
// i = 37 gives 259 - 256 = 3, the "03" on the second line.
TEST(StreamFormat, BinaryBlocksUse64HexDigitsALine) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  form.SetName(u"F");
  auto* w = new TTestWidget(&form);
  w->SetName(u"W");
  TTestItem* item = w->Items()->Add();
  for (int i = 0; i < 40; ++i) item->Payload.push_back(uint8_t(i * 7));
  std::string t = WriteComponentToText(&form);
  EXPECT_NE(t.find("        Payload = {\n"
                   "          00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
                   "          E0E7EEF5FC030A11}\n"),
            std::string::npos)
      << t;
}

// Extended values are written with 18 decimals, or in exponent form for small ones, and must read
// back equal and write back the same text.
TEST(StreamFormat, FloatTextReadsBackExactly) {
  RegisterTestClasses();
  struct Case {
    long double Precise;
    const char* Text;  // nullptr: only the round trip is checked
  };
  const Case cases[] = {
      {1.5L, "1.500000000000000000"}, {-2.25L, "-2.250000000000000000"}, {0.1L, "0.100000000000000000"},
      {1e-20L, "1.00000000000000000003E-20"}, {1e300L, nullptr}, {1.0L / 3.0L, nullptr}, {123456789.125L, nullptr},
  };
  for (const Case& c : cases) {
    TTestWidget w(nullptr);
    w.SetName(u"W");
    w.Precise = c.Precise;
    std::string t = WriteComponentToText(&w);
    if (c.Text) {
      EXPECT_NE(t.find(std::string("Precise = ") + c.Text + "\n"), std::string::npos) << t;
    }
    TTestWidget back(nullptr);
    ReadComponentFromText(t, &back);
    EXPECT_EQ(back.Precise, c.Precise) << t;
    EXPECT_EQ(WriteComponentToText(&back), t);
  }
  // Singles and doubles read back to the same value too.
  for (double d : {0.1, 1e-7, 123.456, -5e20}) {
    TTestWidget w(nullptr);
    w.Ratio = d;
    w.Scale = float(d);
    std::string t = WriteComponentToText(&w);
    TTestWidget back(nullptr);
    ReadComponentFromText(t, &back);
    EXPECT_EQ(back.Ratio, d) << t;
    EXPECT_EQ(back.Scale, float(d)) << t;
  }
}

TEST(StreamFormat, TextInputForms) {
  // Hex numbers, #$ codes, '+' joins, CRLF lines, case-insensitive keywords
  // and identifiers, currency and item order markers all parse.
  RegisterTestClasses();
  TTestWidget w(nullptr);
  ReadComponentFromText(
      "OBJECT W: TTestWidget\r\n"
      "  count = $10\r\n"
      "  Kind = TKBETA\r\n"
      "  Caption = 'a' +\r\n"
      "     'b'#$41 + #66\r\n"
      "  Color = clred\r\n"
      "  Items = <\r\n"
      "    item [3]\r\n"
      "      Value = -5\r\n"
      "    end>\r\n"
      "END\r\n",
      &w);
  // $10 is hex for 16.
  EXPECT_EQ(w.Count(), 16);
  EXPECT_EQ(w.Kind(), tkBeta);
  // 'a' + 'b', then #$41 and #66 as character codes, give "abAB".
  EXPECT_EQ(w.Caption(), u"abAB");
  EXPECT_EQ(w.Color, 0xFFFF0000u);
  ASSERT_EQ(w.Items()->Count(), 1);
  EXPECT_EQ(w.Items()->Items(0)->Value(), -5);
  // The currency (c) and date (d) suffixes survive text to binary to text; the currency keeps its
  // digits, and the date comes back with 18 decimals.
  TStringStream text(std::string("object X: TThing\n  Money = -12.3456c\n  Day = 2.5d\nend\n"));
  TMemoryStream bin;
  ObjectTextToBinary(text, bin);
  bin.SetPosition(0);
  TStringStream out;
  ObjectBinaryToText(bin, out);
  EXPECT_EQ(out.Utf8String(), "object X: TThing\n  Money = -12.3456c\n  Day = 2.500000000000000000d\nend\n");
}

}  // namespace
