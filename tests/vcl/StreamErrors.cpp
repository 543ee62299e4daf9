// Malformed streams: each raises with its line (text) or byte offset
// (binary) and leaves nothing of what it started to build.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/vcl/StreamTestClasses.h"

using namespace yx;

namespace {

// A valid form with a collection item, a nested panel and a cross reference (Buddy); its binary
// conversion is the stream the binary tests cut and damage.
const char* const kGood =
    "object Form1: TTestForm\n"
    "  object Widget1: TTestWidget\n"
    "    Count = 1\n"
    "    Items = <\n"
    "      item\n"
    "        Caption = 'x'\n"
    "      end>\n"
    "  end\n"
    "  object Panel1: TTestPanel\n"
    "    object Widget2: TTestWidget\n"
    "      Buddy = Widget1\n"
    "    end\n"
    "  end\n"
    "end\n";

// One malformed text, which exception it must raise, and the exact message it must carry.
struct TextCase {
  const char* Name;
  const char* Text;
  bool Parser;          // EParserError (syntax) rather than EReadError
  const char* Message;  // expected message
};

const TextCase kTextCases[] = {
    {"unknown class", "object Form1: TTestForm\n  object A: TNoSuchClass\n  end\nend\n", false,
     "Class TNoSuchClass not found on line 2"},
    {"unknown property", "object Form1: TTestForm\n  object A: TTestWidget\n    Count = 1\n    Nope = 2\n  end\nend\n",
     false, "Error reading A.Nope: Property Nope does not exist on line 4"},
    {"unknown sub-property", "object Form1: TTestForm\n  object A: TTestWidget\n    Font.Colour = 1\n  end\nend\n",
     false, "Error reading A.Font.Colour: Property Colour does not exist on line 3"},
    {"enum value type", "object Form1: TTestForm\n  object A: TTestWidget\n    Kind = 3\n  end\nend\n", false,
     "Error reading A.Kind: Invalid property value on line 3"},
    {"unknown enum name", "object Form1: TTestForm\n  object A: TTestWidget\n    Kind = tkDelta\n  end\nend\n",
     false, "Error reading A.Kind: Invalid property value on line 3"},
    {"string for integer", "object Form1: TTestForm\n  object A: TTestWidget\n    Count = 'x'\n  end\nend\n",
     false, "Error reading A.Count: Invalid property value on line 3"},
    {"unknown set element",
     "object Form1: TTestForm\n  object A: TTestWidget\n    Options = [toBold, toNone]\n  end\nend\n", false,
     "Error reading A.Options: Invalid property value on line 3"},
    {"unknown method", "object Form1: TTestForm\n  object A: TTestWidget\n    OnClick = NoSuchHandler\n  end\nend\n",
     false, "Error reading A.OnClick: Method NoSuchHandler not found in TTestForm on line 3"},
    {"method of another type",
     "object Form1: TTestForm\n  object A: TTestWidget\n    OnClick = WidgetMeasure\n  end\nend\n", false,
     "Error reading A.OnClick: Method WidgetMeasure does not match the type of event OnClick on line 3"},
    {"duplicate name", "object Form1: TTestForm\n  object A: TTestWidget\n  end\n  object a: TTestWidget\n  end\nend\n",
     false, "A component named a already exists on line 4"},
    {"bad item property",
     "object Form1: TTestForm\n  object A: TTestWidget\n    Items = <\n      item\n        Bad = 1\n      end>\n  end\nend\n",
     false, "Error reading A.Bad: Property Bad does not exist on line 5"},
    {"unterminated string", "object Form1: TTestForm\n  object A: TTestWidget\n    Caption = 'abc\n  end\nend\n", true,
     "Unterminated string on line 3"},
    {"missing end", "object Form1: TTestForm\n  object A: TTestWidget\n    Count = 1\n", true,
     "'end' expected on line 4"},
    {"wrong nesting", "object Form1: TTestForm\n  object A: TTestWidget\n    Items = <\n      item\n      end\n  end\nend\n",
     true, "'item' expected on line 6"},
    {"missing equals", "object Form1: TTestForm\n  Tag 5\nend\n", true, "'=' expected on line 2"},
    {"odd hex digits", "object Form1: TTestForm\n  object A: TTestWidget\n    Extra = {ABC}\n  end\nend\n", true,
     "Invalid binary value on line 3"},
    {"not an object", "thing Form1: TTestForm\nend\n", true, "'object' expected on line 1"},
    {"bad character", "object Form1: TTestForm\n  Tag = ?\nend\n", true, "Invalid property value on line 2"},
};

// For each malformed text, the exception kind and message must match, and the form must be left as
// it was: no owned components, live widget and item counts back to their start, csLoading cleared
// and Widget1 still null.
TEST(StreamErrors, MalformedTextRaisesWithLineAndLeavesNothing) {
  RegisterTestClasses();
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.Name);
    // The live counts are taken before the form is made, so any object a failed read created and
    // did not free shows up as a difference.
    int widgets = TTestWidget::Live, items = TTestItem::Live;
    TTestForm form(nullptr);
    form.SetName(u"Existing");
    try {
      ReadComponentFromText(c.Text, &form);
      // Reached only if the read returns, which every case must not.
      ADD_FAILURE() << "no exception";
    } catch (const EParserError& e) {
      EXPECT_TRUE(c.Parser) << e.what();
      EXPECT_STREQ(e.what(), c.Message);
    } catch (const EReadError& e) {
      EXPECT_FALSE(c.Parser) << e.what();
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(TTestWidget::Live, widgets);
    EXPECT_EQ(TTestItem::Live, items);
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    EXPECT_EQ(form.Widget1, nullptr);
  }
}

// With a null root, the reader creates the TTestPanel itself; the unknown property X raises, and
// the created root and its widget must be freed.
TEST(StreamErrors, ReadingIntoNoRootFreesTheCreatedRoot) {
  RegisterTestClasses();
  int widgets = TTestWidget::Live;
  EXPECT_THROW(ReadComponentFromText("object P: TTestPanel\n  object A: TTestWidget\n    X = 1\n  end\nend\n", nullptr),
               EReadError);
  EXPECT_EQ(TTestWidget::Live, widgets);
}

// Converts kGood to the binary format and returns the raw bytes, so tests can cut and alter them.
std::vector<uint8_t> GoodBinary() {
  TStringStream text(std::string{kGood});
  TMemoryStream bin;
  ObjectTextToBinary(text, bin);
  return std::vector<uint8_t>(bin.Memory(), bin.Memory() + bin.Size());
}

// Loads the bytes into a memory stream, rewinds it and reads into Root.
void ReadBytes(const std::vector<uint8_t>& Bytes, TComponent* Root) {
  TMemoryStream s;
  s.Data() = Bytes;
  s.SetPosition(0);
  ReadComponent(s, Root);
}

// Every proper prefix of a valid stream, from zero bytes to one byte short, must raise an
// EReadError that names an offset and leave no components, objects or pending references behind.
TEST(StreamErrors, EveryTruncationOfABinaryStreamFailsCleanly) {
  RegisterTestClasses();
  std::vector<uint8_t> good = GoodBinary();
  {
    TTestForm form(nullptr);
    ReadBytes(good, &form);
    // The uncut stream must load fully, with Widget1, Panel1 and Widget2 owned by the form, so the
    // failures below come from the cutting alone.
    ASSERT_EQ(form.ComponentCount(), 3);
  }
  // The baseline is taken after the uncut form has been freed.
  int widgets = TTestWidget::Live, items = TTestItem::Live, pending = PendingFixupCount();
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(n));
    TTestForm form(nullptr);
    try {
      ReadBytes(cut, &form);
      ADD_FAILURE() << "accepted " << n << " bytes";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos) << e.what();
    }
    EXPECT_EQ(form.ComponentCount(), 0) << n;
    EXPECT_EQ(TTestWidget::Live, widgets) << n;
    EXPECT_EQ(TTestItem::Live, items) << n;
    // Widget2's Buddy refers to Widget1, so a cut read can stop with a reference still waiting;
    // PendingFixupCount must be back at its baseline.
    EXPECT_EQ(PendingFixupCount(), pending) << n;
  }
}

TEST(StreamErrors, BinaryDamageNamesTheOffset) {
  RegisterTestClasses();
  std::vector<uint8_t> good = GoodBinary();
  struct Case {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    std::string Message;
  };
  // Offsets in the good stream: "TPF0", then class and object names.
  size_t countValue = 0;
  for (size_t i = 0; i + 5 < good.size(); ++i)
    if (std::memcmp(&good[i], "\x05" "Count", 6) == 0) countValue = i + 6;
  ASSERT_NE(countValue, 0u);
  const Case cases[] = {
      {"bad signature", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "Invalid stream format at offset 0"},
      {"bad value type", [&](std::vector<uint8_t>& b) { b[countValue] = 0x30; },
       "Invalid value type 48 at offset " + std::to_string(countValue)},
      {"wrong value type", [&](std::vector<uint8_t>& b) { b[countValue] = uint8_t(vaTrue); },
       "Error reading Widget1.Count: Invalid property value at offset " + std::to_string(countValue - 6)},
      {"unknown class", [](std::vector<uint8_t>& b) { b[5] = 'X'; }, "Class XTestForm not found at offset 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bad = good;
    c.Damage(bad);
    int widgets = TTestWidget::Live;
    try {
      std::unique_ptr<TTestForm> root;
      // Only the unknown-class case passes no root, so the class named in the stream is the one
      // the reader must find.
      if (c.Name != std::string("unknown class")) root = std::make_unique<TTestForm>(nullptr);
      ReadBytes(bad, root.get());
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
    // Whatever the case, the failed read must free every widget it made.
    EXPECT_EQ(TTestWidget::Live, widgets);
  }
}

}  // namespace
