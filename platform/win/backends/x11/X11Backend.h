#pragma once
// Real windows on an X server.
//
// Every top-level window of the window system becomes an undecorated X
// window at the same screen position showing that window's composed pixels
// (the skin draws frames itself). Window regions become X shapes; layered
// windows get a 32-bit ARGB visual where a compositing manager runs and a
// shape cut at alpha 0 otherwise. X input (pointer, wheel, keyboard through
// XKB and an input method) goes into the same input path as headless input,
// so hit testing, capture, activation and the move/size loop behave
// identically. The CLIPBOARD selection carries text both ways.
//
// Applications normally call InstallDefaultWindowBackend() from
// platform/win/backends/BackendSelect.h, which also builds without the X
// libraries.
#include <cstdint>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/WinBackend.h"

namespace yx {

// Opens the display (null: $DISPLAY) and installs the X11 backend. False
// (the previous backend stays) when the display cannot be opened. Installing
// again first removes the backend that is installed.
bool InstallX11Backend(const char* Display = nullptr);
// Destroys the X windows, closes the connection and reinstalls the headless
// backend. Nothing happens when the X11 backend is not installed.
void RemoveX11Backend();
// Whether the X11 backend is the installed one.
bool X11BackendInstalled();
// Whether the X server went away (the connection broke). The backend then
// posts WM_QUIT once and its Wait returns false from then on: the
// application's message loop ends, nothing touches X any more.
bool X11ServerLost();

// The X window (an XID) showing top-level window Wnd, or 0.
unsigned long X11WindowOf(HWND Wnd);
// Sends everything queued to the server and waits until it has processed it.
void X11Sync();
// Whether layered windows are shown with an ARGB visual (a compositing
// manager owns _NET_WM_CM_S<screen>).
bool X11CompositorRunning();

// The application icon (_NET_WM_ICON) of every window, present and future;
// straight alpha. An empty bitmap removes it.
void SetX11ApplicationIcon(const TBitmap32& Icon);

}  // namespace yx
