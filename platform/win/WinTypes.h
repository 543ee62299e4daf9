#pragma once
// The scalar types of the window system's interface, with the platform's
// widths: WPARAM/LPARAM/LRESULT are pointer-sized so that object pointers
// travel in messages as the library's code expects.
#include <cstdint>

#include "platform/rtl/Types.h"

namespace yx {

using BOOL = int32_t;
constexpr BOOL FALSE = 0, TRUE = 1;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using WORD = uint16_t;
using SHORT = int16_t;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using COLORREF = uint32_t;  // $00BBGGRR
// Window handles are opaque integers handed out by the window system; the
// special values (HWND_TOPMOST...) are small integers, as on the platform.
using HWND = uintptr_t;

constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(uint32_t(WORD(lo)) | (uint32_t(WORD(hi)) << 16)); }
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return WPARAM(uint32_t(WORD(lo)) | (uint32_t(WORD(hi)) << 16)); }
// Signed coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM lp) { return int16_t(LOWORD(uintptr_t(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return int16_t(HIWORD(uintptr_t(lp))); }

}  // namespace yx
