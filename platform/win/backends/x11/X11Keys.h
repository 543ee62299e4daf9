#pragma once
// Translation tables of the X11 backend that need no server: keysyms to
// virtual-key codes, keysyms to characters, how a key press reaches the
// window system, and the X font cursor of each standard cursor id.
#include <cstdint>

#include "platform/rtl/Exceptions.h"

namespace yx::x11 {

// The virtual-key code of a keysym, 0 when it has none (letters and digits
// give 'A'..'Z' and '0'..'9', punctuation the VK_OEM_* keys of the US
// layout, the keypad VK_NUMPAD* or its navigation keys).
int VkFromKeysym(unsigned long Keysym);
// Keypad keysyms take their meaning from Num Lock: the backend resolves
// them with the modifier state instead of using the plain level.
bool IsKeypadKeysym(unsigned long Keysym);
// The character a keysym types (Latin-1 and Unicode keysyms, a few
// function keys), 0 for none.
char32_t KeysymToChar(unsigned long Keysym);

// How one key press is handed to the window system.
enum class TKeyRoute : uint8_t {
  Nothing,  // nothing (a dead key, a key with neither code nor text)
  Key,      // FeedKey(Vk): the window system's translation gives the text
  Packet,   // FeedKey(VK_PACKET, Text[0]): one character no key of ours types
  Text,     // FeedText(Text): several units (composed, input method, surrogates)
};
// Decides from the key's code, the text the keyboard layout (or input
// method) produced and the modifiers. The window system translates keys with
// the US layout; whenever that would give other text than the X keyboard
// did, the text wins.
TKeyRoute RouteKeyPress(int Vk, const String& Text, bool Shift, bool CapsLock, bool Ctrl, bool Alt);
// The character the window system's own translation gives for Vk with only
// Shift and Caps Lock (0: none).
char16_t UsLayoutChar(int Vk, bool Shift, bool CapsLock);

// The X cursor font glyph (XC_*) of a cursor id (IDC_*); left_ptr for the
// rest.
unsigned CursorFontShape(uintptr_t Cursor);

}  // namespace yx::x11
