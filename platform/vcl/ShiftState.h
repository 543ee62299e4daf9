#pragma once
// The shift state of keyboard and mouse events, and its conversion from the
// window system's key flags.
#include <cstdint>

#include "platform/rtl/Object.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"

namespace yx {

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand, ssHorizontal };
YX_ENUM_NAMES(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble", "ssTouch",
              "ssPen", "ssCommand", "ssHorizontal")
using TShiftState = TSet<TShiftStateItem>;

// Mouse buttons of the class library's events (the window system's own
// input feed calls them TPointerButton).
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
YX_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

// From the MK_* flags of a mouse message.
inline TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s += ssShift;
  if (Keys & MK_CONTROL) s += ssCtrl;
  if (Keys & MK_LBUTTON) s += ssLeft;
  if (Keys & MK_RBUTTON) s += ssRight;
  if (Keys & MK_MBUTTON) s += ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s += ssAlt;
  return s;
}

// From the key data of a keyboard message (bit 29: Alt held).
inline TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if (KeyData & (1 << 29)) s += ssAlt;
  return s;
}

// The keyboard and mouse state now (as the queue has seen it).
inline TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s += ssAlt;
  if (GetKeyState(VK_LBUTTON) < 0) s += ssLeft;
  if (GetKeyState(VK_RBUTTON) < 0) s += ssRight;
  if (GetKeyState(VK_MBUTTON) < 0) s += ssMiddle;
  return s;
}

}  // namespace yx
