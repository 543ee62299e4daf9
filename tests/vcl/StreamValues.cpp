// Values at the edges of what the text form holds: every value the
// binary-to-text conversion writes reads back to the same bits, floats keep
// the text other tools give them, infinities and NaN survive, and names the
// text form cannot hold are refused instead of written unreadable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

using TWrite = std::function<void(TWriter&)>;

// Offsets of the parts of a one-property object block.
struct Parts {
  // Each offset is the writer's position just before that part is written, so Class is the first
  // byte after the signature; the refusal test compares these offsets with the one quoted in the
  // error message.
  int64_t Class = 0, Name = 0, Prop = 0, Value = 0;
};

// "object Name: Class" holding one property Prop whose value Value writes.
std::vector<uint8_t> Block(const std::string& Class, const std::string& Name, const std::string& Prop,
                           const TWrite& Value, Parts* At = nullptr) {
  Parts p;
  TMemoryStream s;
  {
    // The writer exists only inside this block, so it is gone before the stream's bytes are copied
    // out below.
    TWriter w(s);
    w.WriteSignature();
    p.Class = w.Position();
    w.WriteStr(Class);
    p.Name = w.Position();
    w.WriteStr(Name);
    // Prop is recorded after the two names and Value after the property name, so a refused value
    // is reported at the offset of its first byte and not at the property name.
    p.Prop = w.Position();
    w.WriteStr(Prop);
    p.Value = w.Position();
    Value(w);
    // Two list ends follow the single property: one ends the property list and one ends the empty
    // list after it, so the block converts to "object ... end" with no children.
    w.WriteListEnd();
    w.WriteListEnd();
  }
  if (At) *At = p;
  // The result is a copy of exactly Size() bytes, so two blocks compare equal only when every
  // written byte matches.
  return std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size());
}

// Class TThing, object X and property V are the three names that ValueText expects in the text's
// first lines.
std::vector<uint8_t> OneValue(const TWrite& Value) { return Block("TThing", "X", "V", Value); }

// The text of V in "object X: TThing\n  V = ...\nend\n".
std::string ValueText(const std::string& Text) {
  const std::string head = "object X: TThing\n  V = ";
  // rfind(head, 0) is a prefix test, and the size check leaves room for the five-character
  // "\nend\n" trailer. Any other text is returned whole in angle brackets, so a failing comparison
  // prints the full text and can never equal a real value.
  if (Text.rfind(head, 0) != 0 || Text.size() < head.size() + 5) return "<" + Text + ">";
  // For "object X: TThing\n  V = 1.5\nend\n" the head is dropped, the last five characters are
  // dropped, and "1.5" remains.
  return Text.substr(head.size(), Text.size() - head.size() - 5);
}

TWrite Ext(long double V) {
  // WriteFloat stores the value as extended, the type that doubles also come back as after the
  // text round trip.
  return [=](TWriter& w) { w.WriteFloat(V); };
}
// A double as other tools store it (our writer stores doubles as extended).
TWrite Dbl(double V) {
  return [=](TWriter& w) {
    // The vaDouble tag is followed by the eight bytes of V in host byte order.
    w.WriteValue(vaDouble);
    w.WriteRaw(&V, 8);
  };
}
TWrite Sgl(float V) {
  return [=](TWriter& w) { w.WriteSingle(V); };
}
TWrite Date(double V) {
  return [=](TWriter& w) { w.WriteDate(V); };
}
// Units are ten-thousandths in the text: Curr(-1) is written as "-0.0001c" and Curr(0) as
// "0.0000c".
TWrite Curr(int64_t Units) {
  return [=](TWriter& w) { w.WriteCurrency(Units); };
}

struct ValueCase {
  const char* Name;
  TWrite Write;
  const char* Text;
  // When Back is null, Write is used again to build the bytes expected after the round trip.
  TWrite Back = nullptr;  // the value after text and back, when its type changes
};

// Converts each value to text, checks the text, converts back and expects
// the same bytes (the same bits: signed zeros, subnormals and NaN included),
// and the same text again.
void CheckRoundTrips(const std::vector<ValueCase>& Cases) {
  for (const ValueCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    // Each case catches its own exception, so one failing value is reported under its trace name
    // and the loop goes on to the rest.
    try {
      std::string text = FormBinaryToText(OneValue(c.Write));
      EXPECT_EQ(ValueText(text), c.Text);
      std::vector<uint8_t> back = FormTextToBinary(text);
      // This compares the bytes and not numbers, so -0.0, subnormals and NaN must keep their bit
      // patterns; a double therefore has to match the extended block built by Back.
      EXPECT_EQ(back, OneValue(c.Back ? c.Back : c.Write));
      // The text must also be stable: binary rebuilt from text must give the same text again.
      EXPECT_EQ(FormBinaryToText(back), text);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.ClassName() << ": " << e.what();
    }
  }
}

constexpr long double kLdMax = std::numeric_limits<long double>::max();
constexpr long double kLdMin = std::numeric_limits<long double>::min();
// Each of the three constants ending in True is denorm_min, the smallest positive subnormal of its
// type; the Min constants are the smallest normal values.
constexpr long double kLdTrue = std::numeric_limits<long double>::denorm_min();
constexpr double kDMax = std::numeric_limits<double>::max();
constexpr double kDMin = std::numeric_limits<double>::min();
constexpr double kDTrue = std::numeric_limits<double>::denorm_min();
constexpr float kFMax = std::numeric_limits<float>::max();
constexpr float kFMin = std::numeric_limits<float>::min();
constexpr float kFTrue = std::numeric_limits<float>::denorm_min();

// A single's text is its exact float value widened, so 0.1f reads as 0.100000001490116119 with
// suffix s. A date keeps the fixed 18-decimal form with suffix d.
TEST(StreamValues, FloatsKeepTheTextOtherToolsWrite) {
  // Rounded to 18 significant digits, padded with zeros to 18 decimals.
  CheckRoundTrips({
      {"a value set by hand", Ext(123456.7L), "123456.700000000000000000"},
      {"18 digits after the point", Ext(0.123456789012345678L), "0.123456789012345678"},
      {"18 digits around the point", Ext(123456789012345.678L), "123456789012345.678000000000000000"},
      {"an integer", Ext(-42.0L), "-42.000000000000000000"},
      {"one tenth", Ext(0.1L), "0.100000000000000000"},
      {"a single", Sgl(0.1f), "0.100000001490116119s"},
      {"a date", Date(45000.25), "45000.250000000000000000d"},
  });
}

TEST(StreamValues, FloatTextReadFromAFileIsWrittenBackUnchanged) {
  // None of these texts is what this writer would produce for the value read. Each must still come
  // back character for character, trailing zeros and suffix included, because the whole form is
  // compared.
  for (const char* text : {"111.183052062988300000", "123456.700000000000000000", "0.333333333333333300",
                           "99999999999999.990000000000000000", "-0.000001000000000000", "1.500000000000000000s",
                           "0.300000011920928955s", "44927.500000000000000000d"}) {
    std::string in = std::string("object X: TThing\n  V = ") + text + "\nend\n";
    EXPECT_EQ(FormBinaryToText(FormTextToBinary(in)), in);
  }
  // And through a component's property.
  RegisterTestClasses();
  TTestWidget w(nullptr);
  ReadComponentFromText("object W: TTestWidget\n  Precise = 111.183052062988300000\nend\n", &w);
  // The value read from text is written back with the digits it was read with.
  EXPECT_NE(WriteComponentToText(&w).find("  Precise = 111.183052062988300000\n"), std::string::npos);
  // A value assigned in code, with no text behind it, is written in the rounded 18-digit form.
  w.Precise = 123456.7L;
  EXPECT_NE(WriteComponentToText(&w).find("  Precise = 123456.700000000000000000\n"), std::string::npos);
}

TEST(StreamValues, ExtremeValuesReadBackToTheSameBits) {
  // Cases 1e15 and 999999999999999.875 mark where the fixed form ends: the first switches to
  // exponent form while the second stays fixed. Singles fall back to 9 significant digits and
  // dates to 17, each with its suffix.
  CheckRoundTrips({
      // Extended: what 18 digits cannot hold is written with 21.
      {"extended max", Ext(kLdMax), "1.18973149535723176502E+4932"},
      {"extended -max", Ext(-kLdMax), "-1.18973149535723176502E+4932"},
      {"extended min normal", Ext(kLdMin), "3.36210314311209350626E-4932"},
      {"extended max subnormal", Ext(std::nextafter(kLdMin, 0.0L)), "3.36210314311209350590E-4932"},
      {"extended min subnormal", Ext(kLdTrue), "3.64519953188247460253E-4951"},
      {"extended -min subnormal", Ext(-kLdTrue), "-3.64519953188247460253E-4951"},
      {"extended negative zero", Ext(-0.0L), "-0.000000000000000000"},
      {"extended zero", Ext(0.0L), "0.000000000000000000"},
      {"extended one third", Ext(1.0L / 3.0L), "3.33333333333333333342E-01"},
      {"extended small", Ext(1e-20L), "1.00000000000000000003E-20"},
      {"extended 1E15", Ext(1e15L), "1.00000000000000000000E+15"},
      {"extended below 1E15", Ext(999999999999999.875L), "999999999999999.875000000000000000"},
      // Doubles come back as extended values, so their text must be exact
      // as an extended value.
      {"double max", Dbl(kDMax), "1.79769313486231570815E+308", Ext(kDMax)},
      {"double min normal", Dbl(kDMin), "2.22507385850720138309E-308", Ext(kDMin)},
      {"double min subnormal", Dbl(kDTrue), "4.94065645841246544177E-324", Ext(kDTrue)},
      {"double negative zero", Dbl(-0.0), "-0.000000000000000000", Ext(-0.0L)},
      {"double one tenth", Dbl(0.1), "1.00000000000000005551E-01", Ext(0.1)},
      {"double one and a half", Dbl(1.5), "1.500000000000000000", Ext(1.5L)},
      // Singles.
      {"single max", Sgl(kFMax), "3.40282347E+38s"},
      {"single min normal", Sgl(kFMin), "1.17549435E-38s"},
      {"single min subnormal", Sgl(kFTrue), "1.40129846E-45s"},
      {"single negative zero", Sgl(-0.0f), "-0.000000000000000000s"},
      {"single 2^-19", Sgl(0x1p-19f), "0.000001907348632813s"},
      {"single largest odd integer", Sgl(16777215.0f), "16777215.000000000000000000s"},
      // Dates.
      {"date max", Date(kDMax), "1.7976931348623157E+308d"},
      {"date min subnormal", Date(kDTrue), "4.9406564584124654E-324d"},
      {"date negative zero", Date(-0.0), "-0.000000000000000000d"},
      // Currency: the range is not symmetric.
      {"currency min", Curr(std::numeric_limits<int64_t>::min()), "-922337203685477.5808c"},
      {"currency max", Curr(std::numeric_limits<int64_t>::max()), "922337203685477.5807c"},
      {"currency -1", Curr(-1), "-0.0001c"},
      {"currency zero", Curr(0), "0.0000c"},
  });
}

// Currency text is scaled by 10000 into int64. 1E15c would be 1e19 units and -9.3E14c would be
// -9.3e18 units, both outside int64 (about ±9.22e18), so each is refused as a parse error.
TEST(StreamValues, CurrencyTextOutOfRangeIsRefused) {
  for (const char* text : {"922337203685477.5808c", "-922337203685477.5809c", "1E15c", "-9.3E14c"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(FormTextToBinary(std::string("object X: TThing\n  V = ") + text + "\nend\n"), EParserError);
  }
  // -9.2E14c gives -9.2e18 units, which is still inside the range, so exponent form is accepted
  // for currency.
  EXPECT_EQ(FormTextToBinary("object X: TThing\n  V = -9.2E14c\nend\n"),
            OneValue(Curr(-9200000000000000000LL)));
}

TEST(StreamValues, InfinitiesAndNaNAreWrittenSignedAndReadBack) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
  constexpr float finf = std::numeric_limits<float>::infinity();
  constexpr float fnan = std::numeric_limits<float>::quiet_NaN();
  constexpr double dinf = std::numeric_limits<double>::infinity();
  constexpr double dnan = std::numeric_limits<double>::quiet_NaN();
  CheckRoundTrips({
      {"extended +inf", Ext(inf), "+INF"},
      {"extended -inf", Ext(-inf), "-INF"},
      {"extended nan", Ext(nan), "+NAN"},
      {"extended -nan", Ext(-nan), "-NAN"},
      {"double -inf", Dbl(-dinf), "-INF", Ext(-inf)},
      {"double nan", Dbl(dnan), "+NAN", Ext(nan)},
      {"single +inf", Sgl(finf), "+INFs"},
      {"single -nan", Sgl(-fnan), "-NANs"},
      {"date -inf", Date(-dinf), "-INFd"},
      {"date nan", Date(dnan), "+NANd"},
  });
  // Any case reads; without a sign the word is an identifier as before, and
  // the forms that mean nothing are refused.
  EXPECT_EQ(FormTextToBinary("object X: TThing\n  V = +inf\nend\n"), OneValue(Ext(inf)));
  // Without a sign, INF is read back as an identifier value, not an infinity.
  EXPECT_EQ(FormTextToBinary("object X: TThing\n  V = INF\nend\n"),
            OneValue([](TWriter& w) { w.WriteIdent("INF"); }));
  // Currency cannot hold these words, and words that are longer, shorter or carry an unknown
  // suffix are parse errors, not identifiers.
  for (const char* bad : {"+INFc", "-NANc", "+INFINITY", "+NANx", "+IN", "-NA"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(FormTextToBinary(std::string("object X: TThing\n  V = ") + bad + "\nend\n"), EParserError);
  }
  // Through a component's properties too.
  RegisterTestClasses();
  TTestWidget w(nullptr);
  w.Precise = -inf;
  w.Ratio = dnan;
  w.Scale = finf;
  std::string text = WriteComponentToText(&w);
  TTestWidget back(nullptr);
  ReadComponentFromText(text, &back);
  EXPECT_EQ(back.Precise, -inf) << text;
  // NaN is checked with isnan because NaN never compares equal, not even to itself.
  EXPECT_TRUE(std::isnan(back.Ratio)) << text;
  EXPECT_EQ(back.Scale, finf) << text;
}

TEST(StreamValues, NamesTheTextFormCannotHoldAreRefused) {
  struct Case {
    const char* Name;
    std::string Class, Object, Prop;
    TWrite Value;
    std::string Bad;         // the name in the message
    // A pointer to a member of Parts, so each case picks which recorded offset its error message
    // must quote.
    int64_t Parts::*Where;   // where the bad name is
    const char* What;
  };
  TWrite one = [](TWriter& w) { w.WriteInteger(1); };
  auto ident = [](const std::string& S) -> TWrite { return [=](TWriter& w) { w.WriteIdent(S); }; };
  auto set = [](std::vector<std::string> S) -> TWrite { return [=](TWriter& w) { w.WriteSet(S); }; };
  const Case cases[] = {
      {"value with a space", "TThing", "X", "Align", ident("al Client"), "al Client", &Parts::Value, "Property value"},
      {"empty value", "TThing", "X", "V", ident(""), "", &Parts::Value, "Property value"},
      {"value with a quote", "TThing", "X", "V", ident("it's"), "it's", &Parts::Value, "Property value"},
      {"value not ASCII", "TThing", "X", "V", ident("Gr\xC3\xB6\xC3\x9F" "e"), "Gr\xC3\xB6\xC3\x9F" "e",
       &Parts::Value, "Property value"},
      {"value starting with a digit", "TThing", "X", "V", ident("1st"), "1st", &Parts::Value, "Property value"},
      {"value with an empty part", "TThing", "X", "V", ident("Form2..B"), "Form2..B", &Parts::Value,
       "Property value"},
      {"set element with a space", "TThing", "X", "V", set({"fsBold", "fs Italic"}), "fs Italic", &Parts::Value,
       "Set element"},
      {"property name with a space", "TThing", "X", "Font Name", one, "Font Name", &Parts::Prop, "Property name"},
      {"property name ending in a dot", "TThing", "X", "Font.", one, "Font.", &Parts::Prop, "Property name"},
      {"property named like a keyword", "TThing", "X", "object", one, "object", &Parts::Prop, "Property name"},
      {"property path starting with a keyword", "TThing", "X", "End.Size", one, "End.Size", &Parts::Prop,
       "Property name"},
      {"class name with a space", "T Thing", "X", "V", one, "T Thing", &Parts::Class, "Class name"},
      {"empty class name", "", "X", "V", one, "", &Parts::Class, "Class name"},
      {"component name with a quote", "TThing", "X'1", "V", one, "X'1", &Parts::Name, "Component name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Parts at;
    std::vector<uint8_t> bin = Block(c.Class, c.Object, c.Prop, c.Value, &at);
    // A successful conversion is a failure of the case. An exception of any type other than
    // EWriteError escapes and fails the whole test.
    try {
      std::string text = FormBinaryToText(bin);
      ADD_FAILURE() << "written as\n" << text;
    } catch (const EWriteError& e) {
      // Expected message: "<What> '<Bad>' cannot be written as text: not an identifier (at offset
      // N)", where N is the offset Block recorded for the part named in Where.
      EXPECT_EQ(std::string(e.what()), std::string(c.What) + " '" + c.Bad +
                                           "' cannot be written as text: not an identifier (at offset " +
                                           std::to_string(at.*c.Where) + ")");
    }
  }
}

// Names that look close to the refused ones must still convert: dotted paths, a leading
// underscore, an empty component name, "end" as a component name and keyword prefixes such as
// Endless and Objective.
TEST(StreamValues, NamesTheTextFormHoldsStillConvert) {
  auto ident = [](const std::string& S) -> TWrite { return [=](TWriter& w) { w.WriteIdent(S); }; };
  struct Case {
    std::string Class, Object, Prop;
    TWrite Value;
  };
  const Case cases[] = {
      {"TThing", "X", "Buddy", ident("Form2.Button1")},
      {"TThing", "", "V", ident("_x1")},
      {"Unit1.TThing", "end", "Font.Name", [](TWriter& w) { w.WriteString(u"Tahoma"); }},
      {"TThing", "X", "Item", [](TWriter& w) { w.WriteSet({"a_1", "B.c"}); }},
      {"TThing", "X", "Endless", ident("Objective")},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bin = Block(c.Class, c.Object, c.Prop, c.Value);
    std::string text = FormBinaryToText(bin);
    // Bytes are compared, not values, so text written for any of these names must read back to the
    // identical block.
    EXPECT_EQ(FormTextToBinary(text), bin) << text;
  }
}

}  // namespace
