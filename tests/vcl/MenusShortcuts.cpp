// Shortcut texts, hotkey prefixes and accelerator tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/win/WinConsts.h"

namespace yx {
namespace {

// One shortcut value paired with its display text.
struct ShortCutCase {
  TShortCut Value;
  const char16_t* Text;
};

// Keys with their own names, modifiers in their fixed order.
const ShortCutCase kRoundTrips[] = {
    {TShortCut(scCtrl | 'S'), u"Ctrl+S"},
    {TShortCut(scShift | VK_DELETE), u"Shift+Del"},
    {TShortCut(VK_F5), u"F5"},
    {TShortCut(VK_F1), u"F1"},
    {TShortCut(VK_F12), u"F12"},
    {TShortCut(0x87), u"F24"},
    {TShortCut(scAlt | VK_RETURN), u"Alt+Enter"},
    {TShortCut(VK_INSERT), u"Ins"},
    {TShortCut(VK_PRIOR), u"PgUp"},
    {TShortCut(VK_NEXT), u"PgDn"},
    {TShortCut(VK_HOME), u"Home"},
    {TShortCut(VK_END), u"End"},
    {TShortCut(VK_LEFT), u"Left"},
    {TShortCut(VK_UP), u"Up"},
    {TShortCut(VK_RIGHT), u"Right"},
    {TShortCut(VK_DOWN), u"Down"},
    {TShortCut(VK_BACK), u"BkSp"},
    {TShortCut(VK_TAB), u"Tab"},
    {TShortCut(VK_ESCAPE), u"Esc"},
    {TShortCut(VK_SPACE), u"Space"},
    {TShortCut(scCtrl | '0'), u"Ctrl+0"},
    {TShortCut(scShift | scCtrl | 'Z'), u"Shift+Ctrl+Z"},
    {TShortCut(scCtrl | scAlt | VK_DELETE), u"Ctrl+Alt+Del"},
    {TShortCut(scShift | scCtrl | scAlt | VK_PRIOR), u"Shift+Ctrl+Alt+PgUp"},
    {TShortCut(scCtrl | VK_MULTIPLY), u"Ctrl+Num *"},
    {TShortCut(scCtrl | VK_ADD), u"Ctrl+Num +"},
    {TShortCut(scCtrl | 0xBD), u"Ctrl+-"},
    {TShortCut(scCtrl | 0xBB), u"Ctrl+="},
    {TShortCut(scAlt | 0xDC), u"Alt+\\"},
};

// Each pair is checked both ways: value to text and text back to value. SCOPED_TRACE labels a
// failure with its text.
TEST(MenusShortCutText, NamesRoundTrip) {
  for (const ShortCutCase& c : kRoundTrips) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    EXPECT_EQ(ShortCutToText(c.Value), String(c.Text));
    EXPECT_EQ(TextToShortCut(c.Text), c.Value);
  }
}

// Reading ignores case, treats a leading "^" as Ctrl, and accepts modifiers in any order.
// "alt+ctrl+f4" reads as Ctrl+Alt+F4.
TEST(MenusShortCutText, ReadingIgnoresCaseAndAcceptsCaret) {
  const ShortCutCase cases[] = {
      {TShortCut(scCtrl | 'S'), u"ctrl+s"},
      {TShortCut(scCtrl | 'S'), u"^S"},
      {TShortCut(scShift | VK_DELETE), u"SHIFT+DEL"},
      {TShortCut(scAlt | scCtrl | VK_F4), u"alt+ctrl+f4"},
      {TShortCut(VK_PRIOR), u"pgup"},
  };
  for (const ShortCutCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    EXPECT_EQ(TextToShortCut(c.Text), c.Value);
  }
}

// Reading gives 0 for empty text, a dangling modifier, an unknown key or modifier, two letters,
// F25, or a lone caret.
TEST(MenusShortCutText, UnknownTextsAndKeysGiveNothing) {
  for (const char16_t* t : {u"", u"Ctrl+", u"Shift+Ctrl+", u"Ctrl+Foo", u"Hyper+S", u"SS", u"F25", u"^"}) {
    SCOPED_TRACE(Utf16ToUtf8(t));
    EXPECT_EQ(TextToShortCut(t), 0);
  }
  // Keys without a name have no text, whatever the modifiers.
  EXPECT_EQ(ShortCutToText(0), u"");
  EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | 0x07)), u"");
  EXPECT_EQ(ShortCutToText(TShortCut(scShift | 0xFF)), u"");
}

// Numpad digits are shown as plain digits. Reading "Ctrl+5" therefore gives the main keyboard's
// '5', not VK_NUMPAD5.
TEST(MenusShortCutText, NumericPadDigitsReadAsDigits) {
  EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | VK_NUMPAD5)), u"Ctrl+5");
  EXPECT_EQ(ShortCutToText(TShortCut(VK_NUMPAD0)), u"0");
  // Reading the text gives the main keyboard's digit.
  EXPECT_EQ(TextToShortCut(u"Ctrl+5"), TShortCut(scCtrl | '5'));
}

// The key sits in the low byte and the modifiers in high bits. 0x4053 is Ctrl (0x4000) plus 'S'
// (0x53). 0x202E is Shift (0x2000) plus VK_DELETE. 0xE041 is all three modifiers (0xE000) plus
// 'A'. ShortCutToKey splits the value back apart.
TEST(MenusShortCutText, ShortCutAndShortCutToKeyAreInverse) {
  struct Case {
    Word Key;
    TShiftState Shift;
    TShortCut Value;
  } cases[] = {
      {'S', {ssCtrl}, TShortCut(0x4053)},
      {VK_F5, {}, TShortCut(0x74)},
      {VK_DELETE, {ssShift}, TShortCut(0x202E)},
      {'X', {ssAlt}, TShortCut(0x8058)},
      {'A', {ssShift, ssCtrl, ssAlt}, TShortCut(0xE041)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCut(c.Key, c.Shift), c.Value);
    Word key = 0;
    TShiftState shift;
    ShortCutToKey(c.Value, key, shift);
    EXPECT_EQ(key, c.Key);
    EXPECT_EQ(shift, c.Shift);
  }
  // Mouse and other states do not take part in shortcuts.
  EXPECT_EQ(ShortCut('S', {ssCtrl, ssLeft, ssDouble}), TShortCut(scCtrl | 'S'));
  // A key beyond one byte cannot be a shortcut.
  EXPECT_EQ(ShortCut(0x1FF, {ssCtrl}), 0);
}

// A single & is dropped, && gives a literal &, and a trailing & vanishes. In "&&&x" the first pair
// gives "&", then "&x" loses its marker, leaving "&x".
TEST(MenusHotkeys, StripHotkey) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"&File", u"File"},       {u"E&xit", u"Exit"},   {u"Save &As...", u"Save As..."},
      {u"Fish && Chips", u"Fish & Chips"}, {u"&&&x", u"&x"}, {u"No hotkey", u"No hotkey"},
      {u"trailing&", u"trailing"}, {u"", u""},          {u"&", u""},
      {u"a&b&c", u"abc"},
  };
  for (auto [in, out] : cases) {
    SCOPED_TRACE(Utf16ToUtf8(in));
    EXPECT_EQ(StripHotkey(in), String(out));
  }
}

// GetHotkey returns the character after the first single &. A doubled && is skipped, and a
// trailing & gives none.
TEST(MenusHotkeys, GetHotkeyAndIsAccel) {
  struct Case {
    const char16_t* Caption;
    const char16_t* Hotkey;
  } cases[] = {
      {u"&File", u"F"}, {u"E&xit", u"x"}, {u"Fish && Chips", u""}, {u"Fish && &Chips", u"C"},
      {u"&1 Recent", u"1"}, {u"Plain", u""}, {u"end&", u""}, {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Caption));
    EXPECT_EQ(GetHotkey(c.Caption), String(c.Hotkey));
  }
  struct AccelCase {
    Word VK;
    const char16_t* Caption;
    bool Expected;
  } accels[] = {
      {'F', u"&File", true},   {'X', u"E&xit", true},  {'E', u"E&xit", false},
      {'C', u"Fish && &Chips", true}, {'F', u"Fish && Chips", false}, {'1', u"&1 Recent", true},
      {'P', u"Plain", false},  {'&', u"a && b", false}, {'Q', u"", false},
  };
  // IsAccel ignores case: 'X' matches the marked x in "E&xit". 'E' does not match, since E is not
  // the marked character.
  for (const AccelCase& c : accels) {
    SCOPED_TRACE(Utf16ToUtf8(c.Caption));
    EXPECT_EQ(IsAccel(c.VK, c.Caption), c.Expected);
  }
}

}  // namespace
}  // namespace yx
