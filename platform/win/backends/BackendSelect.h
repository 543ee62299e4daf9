#pragma once
// Which backend an application runs on. YX_BACKEND=headless|x11 chooses;
// without it, real windows (x11) when DISPLAY is set, the headless desktop
// otherwise. Header-only so that applications build whether or not the X11
// backend is: a program that links yx_win_x11 gets YX_HAVE_X11 from it.
// Tests of the other layers never call this: they stay headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/WinBackend.h"
#if defined(YX_HAVE_X11)
#include "platform/win/backends/x11/X11Backend.h"
#endif

namespace yx {

// Installs the backend the environment asks for. Returns true when real
// windows (x11) were installed, false when the application runs headless
// (chosen, not built in, or the display could not be opened: a message on
// standard error says which).
inline bool InstallDefaultWindowBackend() {
  const char* want = std::getenv("YX_BACKEND");
  const char* display = std::getenv("DISPLAY");
  bool x11 = (want && *want) ? std::strcmp(want, "x11") == 0 : (display && *display);
  if (want && *want && std::strcmp(want, "x11") != 0 && std::strcmp(want, "headless") != 0)
    std::fprintf(stderr, "yx: unknown YX_BACKEND '%s' (headless or x11): running headless\n", want);
  if (x11) {
#if defined(YX_HAVE_X11)
    if (InstallX11Backend(nullptr)) return true;
    std::fprintf(stderr, "yx: cannot open the X display '%s': running headless\n", display ? display : "");
#else
    std::fprintf(stderr, "yx: built without the X11 backend: running headless\n");
#endif
  }
  InstallWindowBackend(nullptr);
  return false;
}

}  // namespace yx
