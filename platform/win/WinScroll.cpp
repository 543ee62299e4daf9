// The standard scroll bars: state, geometry, drawing and mouse tracking.
#include "platform/win/WinScroll.h"

#include <algorithm>

#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {
namespace {

// Parts of a bar, from the top (left) down.
enum TScrollPart { spNone = 0, spArrow1, spPage1, spThumb, spPage2, spArrow2 };

constexpr UINT_PTR kRepeatTimer = 0xFFF1;  // private id of the auto-repeat timer
// Holding an arrow or page part steps once at the press, again after kFirstDelay milliseconds, and
// then every kRepeatDelay milliseconds, because each timer tick re-arms the timer with the shorter
// delay.
constexpr UINT kFirstDelay = 350, kRepeatDelay = 50;

bool Vertical(int Bar) { return Bar == SB_VERT; }
DWORD StyleBit(int Bar) { return Vertical(Bar) ? WS_VSCROLL : WS_HSCROLL; }

// The largest position the page allows.
int MaxPos(const TWnd::TScrollBar& S) { return S.Max - std::max(S.Page - 1, 0); }

// True only when the range is nonempty and the page does not exceed Max - Min. For example, Min 0,
// Max 99 and Page 100 gives 100 <= 99, which is false: the whole range fits in one page, so the
// bar cannot scroll.
bool CanScroll(const TWnd::TScrollBar& S) { return S.Max > S.Min && S.Page <= S.Max - S.Min; }

// Layout recomputed by Geometry on every call. TrackStart and TrackLen measure the track between
// the two arrows along the bar's axis, and Thumb holds a rect only when HasThumb is set.
struct TGeom {
  TRect Bar, Arrow1, Arrow2, Thumb;
  int TrackStart = 0, TrackLen = 0, ThumbLen = 0;
  bool HasThumb = false;
};

// Window coordinates of the bar's parts.
TGeom Geometry(TWnd* W, int Bar) {
  TGeom g;
  const TWnd::TScrollBar& s = W->Scroll[Bar];
  const bool v = Vertical(Bar);
  // The vertical bar lies just right of Client and the horizontal bar just below it, each as thick
  // as its system metric. TrackScrollBar converts the pointer by the window's screen origin before
  // testing against these rects.
  if (v)
    g.Bar = TRect(W->Client.Right, W->Client.Top, W->Client.Right + GetSystemMetrics(SM_CXVSCROLL), W->Client.Bottom);
  else
    g.Bar = TRect(W->Client.Left, W->Client.Bottom, W->Client.Right, W->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL));
  const int len = v ? g.Bar.Height() : g.Bar.Width();
  const int thick = v ? g.Bar.Width() : g.Bar.Height();
  // Arrows shrink when the bar is too short for two square ones.
  const int arrow = std::min(thick, len / 2);
  if (v) {
    g.Arrow1 = TRect(g.Bar.Left, g.Bar.Top, g.Bar.Right, g.Bar.Top + arrow);
    g.Arrow2 = TRect(g.Bar.Left, g.Bar.Bottom - arrow, g.Bar.Right, g.Bar.Bottom);
  } else {
    g.Arrow1 = TRect(g.Bar.Left, g.Bar.Top, g.Bar.Left + arrow, g.Bar.Bottom);
    g.Arrow2 = TRect(g.Bar.Right - arrow, g.Bar.Top, g.Bar.Right, g.Bar.Bottom);
  }
  g.TrackStart = (v ? g.Bar.Top : g.Bar.Left) + arrow;
  // The track is whatever the arrows leave. When the arrows have shrunk to len / 2, the track is
  // zero pixels long, or one pixel for an odd length.
  g.TrackLen = len - 2 * arrow;
  const int range = s.Max - s.Min;
  // A bar that cannot scroll, a disabled window, or a bar with both arrows disabled gets arrows
  // only. HasThumb stays false, so PartAt reports the track as spNone and PaintBar draws no thumb.
  if (!CanScroll(s) || (W->Style & WS_DISABLED) || s.Disabled == ESB_DISABLE_BOTH) return g;
  const int minThumb = std::max(thick / 2, 8);
  // The thumb length is proportional to the page over the size of the range, computed in 64 bits
  // to avoid overflow. For example, TrackLen 100, Page 10 and range 0..99 gives 100*10/100 = 10,
  // then at least minThumb, which is 8 at thickness 17. Page 0 gives a square thumb.
  g.ThumbLen = s.Page > 0 ? int(int64_t(g.TrackLen) * s.Page / (int64_t(range) + 1)) : thick;
  g.ThumbLen = std::max(g.ThumbLen, minThumb);
  if (g.ThumbLen >= g.TrackLen) return g;  // no room for a thumb
  g.HasThumb = true;
  // During a drag the thumb follows TrackPos, so it moves with the pointer before the window
  // commits a new Pos.
  const int pos = s.Tracking ? s.TrackPos : s.Pos;
  const int span = MaxPos(s) - s.Min;
  // Maps pos linearly from [Min, MaxPos] onto [0, TrackLen - ThumbLen]. For example, room 90, Min
  // 0, MaxPos 90 and pos 45 gives at = 45. A zero span pins the thumb at the track start.
  const int at = span > 0 ? int(int64_t(g.TrackLen - g.ThumbLen) * (pos - s.Min) / span) : 0;
  if (v)
    g.Thumb = TRect(g.Bar.Left, g.TrackStart + at, g.Bar.Right, g.TrackStart + at + g.ThumbLen);
  else
    g.Thumb = TRect(g.TrackStart + at, g.Bar.Top, g.TrackStart + at + g.ThumbLen, g.Bar.Bottom);
  return g;
}

// Hit-tests a window-relative point. The arrows are checked before the track, and a bar without a
// thumb reports its track as spNone, so clicks there start nothing.
TScrollPart PartAt(TWnd* W, int Bar, TPoint P) {
  TGeom g = Geometry(W, Bar);
  if (!PtInRect(g.Bar, P)) return spNone;
  if (PtInRect(g.Arrow1, P)) return spArrow1;
  if (PtInRect(g.Arrow2, P)) return spArrow2;
  if (!g.HasThumb) return spNone;
  if (PtInRect(g.Thumb, P)) return spThumb;
  // The page part is chosen by which side of the thumb's leading edge the pointer lies on.
  const int c = Vertical(Bar) ? P.Y : P.X, t = Vertical(Bar) ? g.Thumb.Top : g.Thumb.Left;
  return c < t ? spPage1 : spPage2;
}

// A system colour index plus one is passed as the brush, the Win32 convention for system-colour
// brushes. Empty rects are skipped.
void FillSys(HDC DC, const TRect& R, int SysColor) {
  if (R.IsEmpty()) return;
  FillRect(DC, &R, HBRUSH(uintptr_t(SysColor + 1)));
}

// A raised (or, pressed, flat) button face with a one-pixel 3-D edge.
void Face(HDC DC, const TRect& R, bool Pressed) {
  if (R.IsEmpty()) return;
  FillSys(DC, R, COLOR_BTNFACE);
  // Pressed: a one-pixel shadow outline on all four sides, with no highlight.
  if (Pressed) {
    FillSys(DC, TRect(R.Left, R.Top, R.Right, R.Top + 1), COLOR_BTNSHADOW);
    FillSys(DC, TRect(R.Left, R.Top, R.Left + 1, R.Bottom), COLOR_BTNSHADOW);
    FillSys(DC, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), COLOR_BTNSHADOW);
    FillSys(DC, TRect(R.Right - 1, R.Top, R.Right, R.Bottom), COLOR_BTNSHADOW);
    return;
  }
  // Raised: highlight on the top and left edges, stopping one pixel short so that the dark shadow
  // on the bottom and right owns those corners.
  FillSys(DC, TRect(R.Left, R.Top, R.Right - 1, R.Top + 1), COLOR_BTNHIGHLIGHT);
  FillSys(DC, TRect(R.Left, R.Top, R.Left + 1, R.Bottom - 1), COLOR_BTNHIGHLIGHT);
  FillSys(DC, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), COLOR_3DDKSHADOW);
  FillSys(DC, TRect(R.Right - 1, R.Top, R.Right, R.Bottom), COLOR_3DDKSHADOW);
}

// A small filled triangle pointing up, down, left or right (0..3).
void Arrow(HDC DC, const TRect& R, int Dir, bool Enabled, bool Pressed) {
  // The bool Pressed adds 0 or 1, so a pressed glyph shifts one pixel right and down.
  const int cx = (R.Left + R.Right) / 2 + Pressed, cy = (R.Top + R.Bottom) / 2 + Pressed;
  // There are n rows, a quarter of the smaller side and at least one; a 17x17 arrow gives n = 4.
  const int n = std::max(1, std::min(R.Width(), R.Height()) / 4);
  const int color = Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  // Row i is 2i+1 pixels wide and sits i rows from the tip. The rows start n/2 before the centre,
  // so for n = 4 and Dir 0 they span cy-2..cy+1 with widths 1, 3, 5 and 7.
  for (int i = 0; i < n; ++i) {
    // Row i of the triangle, from its tip.
    const int half = i;
    TRect row;
    switch (Dir) {
      case 0: row = TRect(cx - half, cy - n / 2 + i, cx + half + 1, cy - n / 2 + i + 1); break;
      case 1: row = TRect(cx - half, cy + n / 2 - i, cx + half + 1, cy + n / 2 - i + 1); break;
      case 2: row = TRect(cx - n / 2 + i, cy - half, cx - n / 2 + i + 1, cy + half + 1); break;
      default: row = TRect(cx + n / 2 - i, cy - half, cx + n / 2 - i + 1, cy + half + 1); break;
    }
    FillSys(DC, row, color);
  }
}

// Paints one bar entirely from Geometry and the bar's Pressed state. PaintScrollBars calls it only
// for bars whose style bit is set.
void PaintBar(TWnd* W, HDC DC, int Bar) {
  const TWnd::TScrollBar& s = W->Scroll[Bar];
  TGeom g = Geometry(W, Bar);
  if (g.Bar.IsEmpty()) return;
  const bool v = Vertical(Bar);
  // Greys both glyphs when the bar as a whole is inactive; the per-arrow ESB flags are combined
  // with this below.
  const bool enabled = !(W->Style & WS_DISABLED) && CanScroll(s);
  FillSys(DC, g.Bar, COLOR_SCROLLBAR);
  // The held page part is shown darker.
  if ((s.Pressed == spPage1 || s.Pressed == spPage2) && g.HasThumb) {
    // spPage1 darkens from the track start to the thumb's leading edge; spPage2 darkens from the
    // thumb's trailing edge to the track end.
    const int from = s.Pressed == spPage1 ? g.TrackStart : (v ? g.Thumb.Bottom : g.Thumb.Right);
    const int to = s.Pressed == spPage1 ? (v ? g.Thumb.Top : g.Thumb.Left) : g.TrackStart + g.TrackLen;
    FillSys(DC, v ? TRect(g.Bar.Left, from, g.Bar.Right, to) : TRect(from, g.Bar.Top, to, g.Bar.Bottom),
            COLOR_3DDKSHADOW);
  }
  Face(DC, g.Arrow1, s.Pressed == spArrow1);
  Face(DC, g.Arrow2, s.Pressed == spArrow2);
  Arrow(DC, g.Arrow1, v ? 0 : 2, enabled && !(s.Disabled & ESB_DISABLE_LTUP), s.Pressed == spArrow1);
  Arrow(DC, g.Arrow2, v ? 1 : 3, enabled && !(s.Disabled & ESB_DISABLE_RTDN), s.Pressed == spArrow2);
  // The thumb is never drawn pressed, even while it is dragged.
  if (g.HasThumb) Face(DC, g.Thumb, false);
}

// Paints both bars at once through the window DC, outside any paint message, so that tracking
// feedback appears immediately. Invisible windows are skipped.
void Redraw(TWnd* W) {
  if (!W->Visible()) return;
  HDC dc = GetWindowDC(W->Handle);
  if (!dc) return;
  PaintScrollBars(W, dc);
  ReleaseDC(W->Handle, dc);
}

// Shows or hides the bar by its style bit; a change of the frame recomputes
// the client area (WM_NCCALCSIZE, WM_SIZE).
void ShowBar(TWnd* W, int Bar, bool Show) {
  const DWORD bit = StyleBit(Bar);
  // Returns early when the style already matches, so the frame is not recomputed.
  if (((W->Style & bit) != 0) == Show) return;
  W->Style = Show ? (W->Style | bit) : (W->Style & ~bit);
  // With zero values plus NOMOVE and NOSIZE, the only effect of this call is to apply the frame
  // change.
  SetWindowPos(W->Handle, 0, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The code goes in the low word of wParam and Pos in the high word, so Pos is truncated to 16
// bits. nTrackPos from GetScrollInfo carries the full value.
void Notify(TWnd* W, int Bar, int Code, int Pos = 0) {
  Send(W, Vertical(Bar) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(Code), WORD(Pos)), 0);
}

// Maps a held arrow or page part to the code that is sent at the press and on each repeat.
// Anything else maps to SB_ENDSCROLL.
int Code(TScrollPart P) {
  switch (P) {
    case spArrow1: return SB_LINEUP;
    case spArrow2: return SB_LINEDOWN;
    case spPage1: return SB_PAGEUP;
    case spPage2: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

// The corner square is not part of either bar's geometry, so it is filled separately when both
// bars are shown.
void PaintScrollBars(TWnd* W, HDC DC) {
  if (W->Style & WS_HSCROLL) PaintBar(W, DC, SB_HORZ);
  if (W->Style & WS_VSCROLL) PaintBar(W, DC, SB_VERT);
  if ((W->Style & WS_HSCROLL) && (W->Style & WS_VSCROLL)) {
    // The corner square where the two bars meet.
    TRect corner(W->Client.Right, W->Client.Bottom, W->Client.Right + GetSystemMetrics(SM_CXVSCROLL),
                 W->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL));
    FillSys(DC, corner, COLOR_BTNFACE);
  }
}

// A modal loop that owns the mouse from a press on a bar until the button is released, capture is
// lost, the window is destroyed, or EWaitStarved is thrown. HTVSCROLL selects the vertical bar;
// any other Hit selects the horizontal one. Screen is the press point.
void TrackScrollBar(TWnd* W, int Hit, TPoint Screen) {
  TCore& c = Core();
  const int bar = Hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  HWND h = W->Handle;
  // Starts only while the core's key state shows the left button down (bit 0x80).
  if (!(c.KeyState[VK_LBUTTON] & 0x80)) return;
  const TRect wr = ScreenRect(W);
  // Converts to window-relative coordinates, the same ones Geometry uses.
  auto local = [&](TPoint Screen) { return TPoint(Screen.X - wr.Left, Screen.Y - wr.Top); };
  TScrollPart part = PartAt(W, bar, local(Screen));
  if (part == spNone) return;
  // A press on a disabled arrow does nothing: no capture, no notification.
  if ((part == spArrow1 && (W->Scroll[bar].Disabled & ESB_DISABLE_LTUP)) ||
      (part == spArrow2 && (W->Scroll[bar].Disabled & ESB_DISABLE_RTDN)))
    return;
  PWnd hold = Hold(W);
  TWnd::TScrollBar& s = W->Scroll[bar];
  // Dragging the thumb: where in the thumb it was taken.
  const TGeom g0 = Geometry(W, bar);
  // The offset within the thumb where it was taken, so the thumb does not jump under the pointer.
  // It is computed for every part but used only for spThumb.
  const int grab = Vertical(bar) ? local(Screen).Y - g0.Thumb.Top : local(Screen).X - g0.Thumb.Left;
  SetCapture(h);
  s.Pressed = part;
  // A thumb drag starts from Pos and sends nothing until the pointer moves. Arrows and page parts
  // step once at the press and arm the first, longer delay.
  if (part == spThumb) {
    s.Tracking = true;
    s.TrackPos = s.Pos;
  } else {
    Notify(W, bar, Code(part));
    SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
  }
  Redraw(W);
  bool over = true;  // the pointer is over the part held
  TPoint last = Screen;
  // Balanced after the catch, so the count is restored even when EWaitStarved ends the loop.
  ++c.ModalLoops;
  try {
    for (;;) {
      MSG m;
      // A false return ends tracking the same way a button release does.
      if (!NextTrackingMessage(W, h, m)) break;
      if (m.hwnd == h && m.message == WM_LBUTTONUP) break;
      if (m.hwnd == h && m.message == WM_TIMER && m.wParam == kRepeatTimer) {
        SetTimer(h, kRepeatTimer, kRepeatDelay, nullptr);
        // A page part repeats only while the pointer is on it and the thumb
        // has not reached the pointer.
        if (over && PartAt(W, bar, local(last)) == part) Notify(W, bar, Code(part));
        // The handler of the synchronous notification may destroy the window, so the loop stops
        // before redrawing.
        if (W->Destroyed) break;
        Redraw(W);
        continue;
      }
      if (m.hwnd == h && m.message == WM_MOUSEMOVE) {
        // The last pointer position is kept for the timer's check of whether the pointer is still
        // on the part.
        last = m.pt;
        const TPoint p = local(m.pt);
        if (part == spThumb) {
          const TGeom g = Geometry(W, bar);
          const int room = g.TrackLen - g.ThumbLen;
          const int at = (Vertical(bar) ? p.Y : p.X) - grab - g.TrackStart;
          const int span = MaxPos(s) - s.Min;
          // This is the inverse of Geometry's placement: the offset minus grab is clamped to [0,
          // room], then scaled to [Min, MaxPos] with rounding. For example, room 90, span 900 and
          // at 45 gives (45*900 + 45) / 90 = 450.
          const int pos = room > 0 ? s.Min + int((int64_t(std::clamp(at, 0, room)) * span + room / 2) / room) : s.Min;
          // Moves too small to change the position send nothing.
          if (pos != s.TrackPos) {
            s.TrackPos = pos;
            Notify(W, bar, SB_THUMBTRACK, pos);
            if (W->Destroyed) break;
            Redraw(W);
          }
        } else {
          // Leaving the part drops its pressed look and pauses the repeats; coming back resumes
          // both without a new press.
          const bool now = PartAt(W, bar, p) == part;
          if (now != over) {
            over = now;
            s.Pressed = over ? part : spNone;
            Redraw(W);
          }
        }
        continue;
      }
      // This window's other mouse messages are swallowed during tracking; every other message is
      // dispatched normally.
      if (m.hwnd == h && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      // Capture taken by another window ends tracking.
      if (W->Destroyed || GetCapture() != h) break;
    }
  } catch (const EWaitStarved&) {
  }
  --c.ModalLoops;
  // After destruction it returns at once, sending no final codes.
  if (W->Destroyed) return;
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  // Pos itself is left to the window. Tracking is still true while this is sent, so GetScrollInfo
  // reports the final nTrackPos inside the handler.
  if (part == spThumb) Notify(W, bar, SB_THUMBPOSITION, s.TrackPos);
  s.Tracking = false;
  s.Pressed = spNone;
  // The previous notification may have destroyed the window, hence the rechecks.
  if (!W->Destroyed) Notify(W, bar, SB_ENDSCROLL);
  if (!W->Destroyed) Redraw(W);
}

}  // namespace wincore

using namespace wincore;

namespace {

// Accepts only SB_HORZ and SB_VERT, so SB_BOTH and SB_CTL give null. Out is written only on
// success.
TWnd::TScrollBar* BarOf(HWND Wnd, int Bar, TWnd** Out = nullptr) {
  TWnd* w = Find(Wnd);
  if (!w || (Bar != SB_HORZ && Bar != SB_VERT)) return nullptr;
  if (Out) *Out = w;
  return &w->Scroll[Bar];
}

}  // namespace

int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO* Info, BOOL Redraw_) {
  TWnd* w = nullptr;
  TWnd::TScrollBar* s = BarOf(Wnd, Bar, &w);
  if (!s || !Info) return 0;
  if (Info->fMask & SIF_RANGE) {
    s->Min = Info->nMin;
    // A Max below nMin is raised to nMin, so a reversed range collapses to one value.
    s->Max = std::max(Info->nMin, Info->nMax);
  }
  // nPage above INT32_MAX is capped before it is narrowed to int.
  if (Info->fMask & SIF_PAGE) s->Page = int(std::min<UINT>(Info->nPage, UINT(INT32_MAX)));
  // The page is clamped on every call, even without SIF_PAGE, since a new range may be smaller. It
  // is limited to Max - Min + 1, computed in 64 bits; range 0..9 allows up to 10.
  s->Page = std::clamp(s->Page, 0, int(std::min<int64_t>(int64_t(s->Max) - s->Min + 1, INT32_MAX)));
  if (Info->fMask & SIF_POS) s->Pos = Info->nPos;
  // The position is likewise reclamped on every call. For example, Min 0, Max 99 and Page 10 gives
  // MaxPos 90, so an nPos of 95 is stored as 90.
  s->Pos = std::clamp(s->Pos, s->Min, std::max(s->Min, MaxPos(*s)));
  // Only range or page changes can show or hide the bar. With SIF_DISABLENOSCROLL, a bar that
  // cannot scroll is left shown or hidden as it was, and Geometry then draws it without a thumb.
  if (Info->fMask & (SIF_RANGE | SIF_PAGE)) {
    if (CanScroll(*s))
      ShowBar(w, Bar, true);
    else if (!(Info->fMask & SIF_DISABLENOSCROLL))
      ShowBar(w, Bar, false);
  }
  if (Redraw_) Redraw(w);
  // Returns the position after clamping, not the requested one.
  return s->Pos;
}

BOOL GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO* Info) {
  TWnd::TScrollBar* s = BarOf(Wnd, Bar);
  if (!s || !Info) return FALSE;
  if (Info->fMask & SIF_RANGE) {
    Info->nMin = s->Min;
    Info->nMax = s->Max;
  }
  if (Info->fMask & SIF_PAGE) Info->nPage = UINT(s->Page);
  if (Info->fMask & SIF_POS) Info->nPos = s->Pos;
  // Outside a drag, nTrackPos is Pos.
  if (Info->fMask & SIF_TRACKPOS) Info->nTrackPos = s->Tracking ? s->TrackPos : s->Pos;
  return TRUE;
}

int SetScrollPos(HWND Wnd, int Bar, int Pos, BOOL Redraw_) {
  TWnd::TScrollBar* s = BarOf(Wnd, Bar);
  if (!s) return 0;
  const int old = s->Pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = Pos;
  // Goes through SetScrollInfo, so the new position is clamped; the return value is still the old
  // position.
  SetScrollInfo(Wnd, Bar, &si, Redraw_);
  return old;
}

int GetScrollPos(HWND Wnd, int Bar) {
  TWnd::TScrollBar* s = BarOf(Wnd, Bar);
  return s ? s->Pos : 0;
}

BOOL SetScrollRange(HWND Wnd, int Bar, int Min, int Max, BOOL Redraw_) {
  if (!BarOf(Wnd, Bar)) return FALSE;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = Min;
  si.nMax = Max;
  // Setting only the range still reclamps the page and position, and may show or hide the bar.
  SetScrollInfo(Wnd, Bar, &si, Redraw_);
  return TRUE;
}

BOOL GetScrollRange(HWND Wnd, int Bar, int* Min, int* Max) {
  TWnd::TScrollBar* s = BarOf(Wnd, Bar);
  if (!s) return FALSE;
  if (Min) *Min = s->Min;
  if (Max) *Max = s->Max;
  return TRUE;
}

// Changes the style only; a later SetScrollInfo with a range or page may show or hide the bar
// again.
BOOL ShowScrollBar(HWND Wnd, int Bar, BOOL Show) {
  TWnd* w = Find(Wnd);
  if (!w || Bar < SB_HORZ || Bar > SB_BOTH || Bar == SB_CTL) return FALSE;
  if (Bar == SB_HORZ || Bar == SB_BOTH) ShowBar(w, SB_HORZ, Show != 0);
  if (Bar == SB_VERT || Bar == SB_BOTH) ShowBar(w, SB_VERT, Show != 0);
  return TRUE;
}

// Only the ESB arrow bits are kept, and they replace the bar's previous flags rather than adding
// to them. The window is then repainted.
BOOL EnableScrollBar(HWND Wnd, UINT Bar, UINT Arrows) {
  TWnd* w = Find(Wnd);
  if (!w || Bar > UINT(SB_BOTH) || Bar == UINT(SB_CTL)) return FALSE;
  if (Bar == UINT(SB_HORZ) || Bar == UINT(SB_BOTH)) w->Scroll[SB_HORZ].Disabled = Arrows & ESB_DISABLE_BOTH;
  if (Bar == UINT(SB_VERT) || Bar == UINT(SB_BOTH)) w->Scroll[SB_VERT].Disabled = Arrows & ESB_DISABLE_BOTH;
  Redraw(w);
  return TRUE;
}

}  // namespace yx
