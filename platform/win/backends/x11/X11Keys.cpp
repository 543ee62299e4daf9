// Keysyms, characters and cursors of the X11 backend.
#include "platform/win/backends/x11/X11Keys.h"

#include <X11/XF86keysym.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include "platform/win/Windows.h"

namespace yx::x11 {

namespace {

struct TKeysymVk {
  unsigned long Keysym;
  int Vk;
};

const TKeysymVk kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Pause, VK_PAUSE},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Sys_Req, VK_SNAPSHOT},
    {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},
    {XK_Kanji, VK_KANJI},
    {XK_Henkan, VK_CONVERT},
    {XK_Hangul, VK_HANGUL},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Begin, VK_CLEAR},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE},
    {XK_Insert, VK_INSERT},
    {XK_Menu, VK_APPS},
    {XK_Help, VK_HELP},
    {XK_Break, VK_CANCEL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Equal, VK_OEM_PLUS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Shift_L, VK_LSHIFT},
    {XK_Shift_R, VK_RSHIFT},
    {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Meta_L, VK_LMENU},
    {XK_Meta_R, VK_RMENU},
    {XK_Alt_L, VK_LMENU},
    {XK_Alt_R, VK_RMENU},
    {XK_ISO_Level3_Shift, VK_RMENU},  // AltGr
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_space, VK_SPACE},
    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_braceright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    // At the plain level '<' is only found on the extra key of 102-key
    // keyboards (on the US layout it is Shift+comma).
    {XK_less, VK_OEM_102},
    {XK_greater, VK_OEM_102},
    {XF86XK_Back, VK_BROWSER_BACK},
    {XF86XK_Forward, VK_BROWSER_FORWARD},
    {XF86XK_Refresh, VK_BROWSER_REFRESH},
    {XF86XK_Stop, VK_BROWSER_STOP},
    {XF86XK_Search, VK_BROWSER_SEARCH},
    {XF86XK_Favorites, VK_BROWSER_FAVORITES},
    {XF86XK_HomePage, VK_BROWSER_HOME},
    {XF86XK_AudioMute, VK_VOLUME_MUTE},
    {XF86XK_AudioLowerVolume, VK_VOLUME_DOWN},
    {XF86XK_AudioRaiseVolume, VK_VOLUME_UP},
    {XF86XK_AudioNext, VK_MEDIA_NEXT_TRACK},
    {XF86XK_AudioPrev, VK_MEDIA_PREV_TRACK},
    {XF86XK_AudioStop, VK_MEDIA_STOP},
    {XF86XK_AudioPlay, VK_MEDIA_PLAY_PAUSE},
    {XF86XK_Mail, VK_LAUNCH_MAIL},
};

}  // namespace

int VkFromKeysym(unsigned long K) {
  if (K >= XK_a && K <= XK_z) return int('A' + (K - XK_a));
  if (K >= XK_A && K <= XK_Z) return int('A' + (K - XK_A));
  if (K >= XK_0 && K <= XK_9) return int('0' + (K - XK_0));
  if (K >= XK_KP_0 && K <= XK_KP_9) return int(VK_NUMPAD0 + (K - XK_KP_0));
  if (K >= XK_F1 && K <= XK_F24) return int(VK_F1 + (K - XK_F1));
  for (const auto& k : kKeys)
    if (k.Keysym == K) return k.Vk;
  return 0;
}

bool IsKeypadKeysym(unsigned long K) { return K >= XK_KP_Space && K <= XK_KP_Equal; }

char32_t KeysymToChar(unsigned long K) {
  if ((K >= 0x20 && K <= 0x7E) || (K >= 0xA0 && K <= 0xFF)) return char32_t(K);
  if ((K & 0xFF000000ul) == 0x01000000ul) {
    char32_t c = char32_t(K & 0x00FFFFFFul);
    return c <= 0x10FFFF ? c : 0;
  }
  if (K >= XK_KP_0 && K <= XK_KP_9) return char32_t(U'0' + (K - XK_KP_0));
  switch (K) {
    case XK_BackSpace: return 8;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return 9;
    case XK_Return:
    case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_Delete: return 127;
    case XK_KP_Space: return U' ';
    case XK_KP_Equal: return U'=';
    case XK_KP_Multiply: return U'*';
    case XK_KP_Add: return U'+';
    case XK_KP_Separator: return U',';
    case XK_KP_Subtract: return U'-';
    case XK_KP_Decimal: return U'.';
    case XK_KP_Divide: return U'/';
    case XK_EuroSign: return 0x20AC;
    default: return 0;
  }
}

char16_t UsLayoutChar(int Vk, bool Shift, bool Caps) {
  if (Vk >= 'A' && Vk <= 'Z') return (Shift != Caps) ? char16_t(Vk) : char16_t(Vk - 'A' + 'a');
  if (Vk >= VK_NUMPAD0 && Vk <= VK_NUMPAD9) return char16_t(u'0' + (Vk - VK_NUMPAD0));
  switch (Vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return u'*';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DECIMAL: return u'.';
    case VK_DIVIDE: return u'/';
    default: break;
  }
  // The other printable keys of the US layout, as the window system's
  // translation has them.
  struct TUsKey {
    int Vk;
    char16_t Plain, Shifted;
  };
  static const TUsKey kUs[] = {
      {'0', u'0', u')'},       {'1', u'1', u'!'},         {'2', u'2', u'@'},         {'3', u'3', u'#'},
      {'4', u'4', u'$'},       {'5', u'5', u'%'},         {'6', u'6', u'^'},         {'7', u'7', u'&'},
      {'8', u'8', u'*'},       {'9', u'9', u'('},         {VK_SPACE, u' ', u' '},    {VK_OEM_1, u';', u':'},
      {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'},
      {VK_OEM_2, u'/', u'?'},  {VK_OEM_3, u'`', u'~'},    {VK_OEM_4, u'[', u'{'},    {VK_OEM_5, u'\\', u'|'},
      {VK_OEM_6, u']', u'}'},  {VK_OEM_7, u'\'', u'"'},
  };
  for (const auto& k : kUs)
    if (k.Vk == Vk) return Shift ? k.Shifted : k.Plain;
  return 0;
}

TKeyRoute RouteKeyPress(int Vk, const String& Text, bool Shift, bool Caps, bool Ctrl, bool Alt) {
  bool control = !Text.empty();
  for (char16_t c : Text)
    if (c >= 0x20 && c != 0x7F) control = false;
  if (Text.empty() || control) {
    // Keys without text, and the control characters X makes of Ctrl+key or
    // Delete: the window system's translation decides (Ctrl+A gives 1,
    // Delete gives no character).
    return Vk ? TKeyRoute::Key : TKeyRoute::Nothing;
  }
  // Ctrl and Alt chords are the window system's (control characters,
  // WM_SYSCHAR); AltGr reaches here as neither.
  if ((Ctrl || Alt) && Vk) return TKeyRoute::Key;
  if (Vk && Text.size() == 1 && UsLayoutChar(Vk, Shift, Caps) == Text[0]) return TKeyRoute::Key;
  if (Text.size() == 1) return TKeyRoute::Packet;
  return TKeyRoute::Text;
}

unsigned CursorFontShape(uintptr_t Cursor) {
  switch (int(Cursor)) {
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT: return XC_watch;
    case IDC_APPSTARTING: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case IDC_UPARROW: return XC_sb_up_arrow;
    case IDC_SIZENWSE: return XC_bottom_right_corner;
    case IDC_SIZENESW: return XC_bottom_left_corner;
    case IDC_SIZEWE: return XC_sb_h_double_arrow;
    case IDC_SIZENS: return XC_sb_v_double_arrow;
    case IDC_SIZE:
    case IDC_SIZEALL: return XC_fleur;
    case IDC_NO: return XC_X_cursor;
    case IDC_HAND: return XC_hand2;
    case IDC_HELP: return XC_question_arrow;
    default: return XC_left_ptr;
  }
}

}  // namespace yx::x11
