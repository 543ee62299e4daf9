// The backend's tables, without a server: keysyms to key codes and
// characters, how key presses are routed, cursor glyphs.
#include <gtest/gtest.h>

#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Keys.h"

#include <X11/XF86keysym.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace yx::x11 {
namespace {

// Each keysym must map to the virtual key in its row: a lowercase letter gives the uppercase ASCII
// code ('A'), and keypad Enter shares VK_RETURN with Return. Keypad navigation keysyms give the
// plain navigation codes, and ISO_Level3_Shift gives VK_RMENU. Keysyms with no virtual key (a
// letter with diaeresis, a dead key, a keysym in the Unicode range) must give 0.
TEST(X11Keys, KeysymsMapToVirtualKeys) {
  struct TCase {
    unsigned long Keysym;
    // The expected virtual key, 0 where the keysym must not map to any.
    int Vk;
  } cases[] = {
      {XK_a, 'A'},           {XK_Z, 'Z'},
      {XK_0, '0'},           {XK_9, '9'},
      {XK_F1, VK_F1},        {XK_F12, VK_F12},
      {XK_F24, VK_F24},      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN}, {XK_BackSpace, VK_BACK},
      {XK_ISO_Left_Tab, VK_TAB}, {XK_Escape, VK_ESCAPE},
      {XK_Shift_L, VK_LSHIFT}, {XK_Shift_R, VK_RSHIFT},
      {XK_Control_R, VK_RCONTROL}, {XK_Alt_L, VK_LMENU},
      {XK_ISO_Level3_Shift, VK_RMENU}, {XK_Super_L, VK_LWIN},
      {XK_Prior, VK_PRIOR},  {XK_Next, VK_NEXT},
      {XK_Home, VK_HOME},    {XK_End, VK_END},
      {XK_Left, VK_LEFT},    {XK_Down, VK_DOWN},
      {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE},
      {XK_KP_0, VK_NUMPAD0}, {XK_KP_7, VK_NUMPAD7},
      {XK_KP_Home, VK_HOME}, {XK_KP_Delete, VK_DELETE},
      {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Divide, VK_DIVIDE},
      {XK_KP_Decimal, VK_DECIMAL}, {XK_semicolon, VK_OEM_1},
      {XK_equal, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA},
      {XK_minus, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD},
      {XK_slash, VK_OEM_2},  {XK_grave, VK_OEM_3},
      {XK_bracketleft, VK_OEM_4}, {XK_backslash, VK_OEM_5},
      {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
      {XK_less, VK_OEM_102}, {XK_Menu, VK_APPS},
      {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
      {XK_Print, VK_SNAPSHOT}, {XK_Pause, VK_PAUSE},
      {XF86XK_AudioMute, VK_VOLUME_MUTE}, {XF86XK_Back, VK_BROWSER_BACK},
      {XK_adiaeresis, 0},    {XK_dead_acute, 0},
      {0x1004E2D, 0},
  };
  // std::hex prints the keysym of a failing row in hexadecimal, the form keysym constants are
  // defined in.
  for (auto& c : cases) EXPECT_EQ(VkFromKeysym(c.Keysym), c.Vk) << std::hex << c.Keysym;
}

// Only keysyms from the keypad group count: XK_Home and XK_5 do the same job as XK_KP_Home and
// XK_KP_5, yet must be rejected.
TEST(X11Keys, KeypadKeysymsAreRecognised) {
  EXPECT_TRUE(IsKeypadKeysym(XK_KP_Home));
  EXPECT_TRUE(IsKeypadKeysym(XK_KP_5));
  EXPECT_TRUE(IsKeypadKeysym(XK_KP_Equal));
  EXPECT_FALSE(IsKeypadKeysym(XK_Home));
  EXPECT_FALSE(IsKeypadKeysym(XK_5));
}

// Characters come back as code points. Latin-1 keysyms give their own value (XK_eacute gives
// 0xE9), and Unicode-range keysyms give the code point their row pairs them with. Keypad keys give
// the digit or operator they type, and Return and BackSpace give 13 and 8. Modifiers, function
// keys and dead keys give 0.
TEST(X11Keys, KeysymsToCharacters) {
  struct TCase {
    unsigned long Keysym;
    // The expected code point, or 0 for a keysym that types nothing.
    char32_t Ch;
  } cases[] = {{XK_a, U'a'},          {XK_A, U'A'},        {XK_space, U' '},     {XK_asciitilde, U'~'},
               {XK_eacute, 0xE9},     {XK_ydiaeresis, 0xFF}, {0x1004E2D, 0x4E2D}, {0x101F600, 0x1F600},
               {XK_KP_5, U'5'},       {XK_KP_Add, U'+'},   {XK_Return, 13},      {XK_BackSpace, 8},
               {XK_EuroSign, 0x20AC}, {XK_Shift_L, 0},     {XK_F1, 0},           {XK_dead_grave, 0}};
  for (auto& c : cases) EXPECT_EQ(KeysymToChar(c.Keysym), c.Ch) << std::hex << c.Keysym;
}

// UsLayoutChar must produce what the window system's US translation gives. Shift or Caps Lock
// alone uppercases a letter, but both together cancel, so 'A' gives 'a'. Shift on '1' gives '!',
// and keys without a character give 0 even with Shift held.
TEST(X11Keys, UsLayoutCharactersMatchTheWindowSystemsTranslation) {
  struct TCase {
    int Vk;
    bool Shift, Caps;
    // The expected UTF-16 unit, 0 when the key types nothing.
    char16_t Ch;
  } cases[] = {{'A', false, false, u'a'}, {'A', true, false, u'A'},  {'A', false, true, u'A'},
               {'A', true, true, u'a'},   {'1', false, false, u'1'}, {'1', true, false, u'!'},
               {VK_OEM_2, true, false, u'?'}, {VK_OEM_7, false, false, u'\''}, {VK_SPACE, false, false, u' '},
               {VK_RETURN, false, false, 13}, {VK_NUMPAD3, false, false, u'3'}, {VK_DIVIDE, false, false, u'/'},
               {VK_LEFT, false, false, 0},    {VK_F5, true, false, 0}};
  // The virtual key and the Shift flag are printed so a failing row can be found.
  for (auto& c : cases) EXPECT_EQ(UsLayoutChar(c.Vk, c.Shift, c.Caps), c.Ch) << c.Vk << " " << c.Shift;
}

// Text that the key would give by itself is routed as Key, including with Ctrl (the control code)
// or Alt, and so is an arrow key's empty text. A single character the US translation would not
// give for that key is a Packet: another layout, an accented letter with no virtual key, the AltGr
// euro sign. Text that needs more than one UTF-16 unit, a surrogate pair or a composed run, is
// Text. Empty text with no virtual key is Nothing.
TEST(X11Keys, KeyPressesAreRoutedByWhatTheirTextNeeds) {
  struct TCase {
    const char* Name;
    int Vk;
    String Text;
    bool Shift, Caps, Ctrl, Alt;
    // The route the row expects.
    TKeyRoute Route;
  } cases[] = {
      {"plain letter", 'A', u"a", false, false, false, false, TKeyRoute::Key},
      {"shifted digit", '1', u"!", true, false, false, false, TKeyRoute::Key},
      {"caps letter", 'Q', u"Q", false, true, false, false, TKeyRoute::Key},
      {"enter", VK_RETURN, u"\r", false, false, false, false, TKeyRoute::Key},
      {"arrow", VK_LEFT, u"", false, false, false, false, TKeyRoute::Key},
      {"delete's DEL", VK_DELETE, u"\x7f", false, false, false, false, TKeyRoute::Key},
      {"ctrl+c", 'C', u"\x03", false, false, true, false, TKeyRoute::Key},
      {"alt+f", 'F', u"f", false, false, false, true, TKeyRoute::Key},
      // Another layout: the '2' key types '"' with Shift (German), the
      // window system would say '@'.
      {"other layout", '2', u"\"", true, false, false, false, TKeyRoute::Packet},
      {"accented", 0, u"\u00E9", false, false, false, false, TKeyRoute::Packet},
      {"altgr euro", 'E', u"\u20AC", false, false, false, false, TKeyRoute::Packet},
      {"surrogates", 0, u"\U0001F600", false, false, false, false, TKeyRoute::Text},
      {"composed run", 0, u"\u4E2D\u6587", false, false, false, false, TKeyRoute::Text},
      {"dead key", 0, u"", false, false, false, false, TKeyRoute::Nothing},
  };
  // A failing row is reported by its name, since several rows share a virtual key of 0.
  for (auto& c : cases)
    EXPECT_EQ(RouteKeyPress(c.Vk, c.Text, c.Shift, c.Caps, c.Ctrl, c.Alt), c.Route) << c.Name;
}

// Each standard cursor id must have its cursor-font glyph, and an id the table does not know
// (12345) must fall back to XC_left_ptr, the arrow's glyph.
TEST(X11Keys, CursorIdsHaveFontGlyphs) {
  struct TCase {
    int Id;
    unsigned Shape;
  } cases[] = {{IDC_ARROW, XC_left_ptr},      {IDC_IBEAM, XC_xterm},
               {IDC_WAIT, XC_watch},          {IDC_CROSS, XC_crosshair},
               {IDC_SIZEWE, XC_sb_h_double_arrow}, {IDC_SIZENS, XC_sb_v_double_arrow},
               {IDC_SIZENWSE, XC_bottom_right_corner}, {IDC_SIZENESW, XC_bottom_left_corner},
               {IDC_SIZEALL, XC_fleur},       {IDC_HAND, XC_hand2},
               {IDC_NO, XC_X_cursor},         {IDC_HELP, XC_question_arrow},
               {12345, XC_left_ptr}};
  // The id is widened to uintptr_t, the pointer-sized value CursorFontShape takes.
  for (auto& c : cases) EXPECT_EQ(CursorFontShape(uintptr_t(c.Id)), c.Shape) << c.Id;
}

}  // namespace
}  // namespace yx::x11
