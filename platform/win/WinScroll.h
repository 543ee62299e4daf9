#pragma once
// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL): their
// range, page and position, shown and hidden by the range as on the
// platform, drawn in the non-client area by the default window procedure and
// operated with the mouse there (arrows and the track repeat while held, the
// thumb is dragged), each action reported to the window as WM_HSCROLL or
// WM_VSCROLL.
#include "platform/win/WinTypes.h"

namespace yx {

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// Bar is SB_HORZ or SB_VERT. The page is kept within the range's size and
// the position within [nMin, nMax - max(nPage - 1, 0)]. A bar whose range
// leaves nothing to scroll is hidden (disabled instead with
// SIF_DISABLENOSCROLL); one that can scroll is shown. Returns the position.
int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO* Info, BOOL Redraw);
// Fills the fields fMask asks for; nTrackPos is the thumb's position while
// it is dragged. FALSE for a bad window or bar.
BOOL GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO* Info);
// Returns the previous position.
int SetScrollPos(HWND Wnd, int Bar, int Pos, BOOL Redraw);
int GetScrollPos(HWND Wnd, int Bar);
BOOL SetScrollRange(HWND Wnd, int Bar, int Min, int Max, BOOL Redraw);
BOOL GetScrollRange(HWND Wnd, int Bar, int* Min, int* Max);
// Bar may be SB_BOTH.
BOOL ShowScrollBar(HWND Wnd, int Bar, BOOL Show);
// ESB_ flags: which arrows are disabled.
BOOL EnableScrollBar(HWND Wnd, UINT Bar, UINT Arrows);

}  // namespace yx
