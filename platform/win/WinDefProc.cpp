// The default window procedure: non-client metrics and hit testing, the
// plain default frame, system commands with the move/size loop, and the
// defaults of painting, text, cursor, activation and focus.
#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

// Works in window coordinates relative to the screen rectangle, and tests regions from the inside
// out: the client area, then the frame band, the caption, the scroll bars, and finally plain
// border. The caption layout must stay in step with CaptionButtons, which PaintDefaultFrame uses
// to draw the buttons that this function reports.
int DefHitTest(TWnd* W, TPoint Screen) {
  TRect wr = ScreenRect(W);
  if (!PtInRect(wr, Screen)) return HTNOWHERE;
  // Any point inside a minimised window counts as caption, whatever the frame styles say.
  if (W->Style & WS_MINIMIZE) return HTCAPTION;
  int x = Screen.X - wr.Left, y = Screen.Y - wr.Top;
  // W->Client is in window coordinates, so the point is made relative to the window's top-left
  // first.
  if (PtInRect(W->Client, TPoint(x, y))) return HTCLIENT;
  int w = wr.Width(), h = wr.Height();
  // The scroll-bar styles are masked out so the insets cover only frame, caption and edges. The
  // scroll bars are tested separately below, against Client.
  TRect nc = DefaultNonClient(W->Style & ~(WS_VSCROLL | WS_HSCROLL), W->ExStyle);
  // The client-edge width is 2 for WS_EX_CLIENTEDGE and 1 for WS_EX_STATICEDGE, or 3 with both.
  // Taking it off the left inset leaves b, the width of the outer frame band.
  int edge = ((W->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((W->ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int b = nc.Left - edge;
  bool maximized = W->Style & WS_MAXIMIZE;
  // Windows with no frame band (b == 0) skip the resize tests entirely.
  if (b > 0 && (x < b || y < b || x >= w - b || y >= h - b)) {
    // A frame that cannot be sized, or a maximised window, reports plain border instead of a
    // resize edge.
    if (!(W->Style & WS_THICKFRAME) || maximized) return HTBORDER;
    // The corner zone reaches one caption-button width plus the border along each edge. For
    // example, b = 4 and SM_CXSIZE = 18 give 22, so a point at x = 10, y = 2 on a 200-wide window
    // is HTTOPLEFT.
    int corner = GetSystemMetrics(SM_CXSIZE) + b;
    // The top and bottom bands are tested before the side bands, so the corner pixels are decided
    // by their position along the horizontal edge.
    if (y < b) return x < corner ? HTTOPLEFT : x >= w - corner ? HTTOPRIGHT : HTTOP;
    if (y >= h - b) return x < corner ? HTBOTTOMLEFT : x >= w - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (x < b) return y < corner ? HTTOPLEFT : y >= h - corner ? HTBOTTOMLEFT : HTLEFT;
    return y < corner ? HTTOPRIGHT : y >= h - corner ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // The caption occupies rows b to b + capH. A zero or negative difference means the window has no
  // caption.
  int capH = nc.Top - nc.Left;  // the caption band below the top frame
  if (capH > 0 && y >= b && y < b + capH) {
    // Tool windows use the small button width.
    int bw = GetSystemMetrics((W->ExStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
    // The buttons are laid out right to left from the inner side of the right frame: close first,
    // then maximise and minimise.
    int bx = w - b;
    if (W->Style & WS_SYSMENU) {
      if (x >= bx - bw && x < bx) return HTCLOSE;
      bx -= bw;
      // Maximise and minimise occupy two slots whenever either box style is set, and never on tool
      // windows.
      if ((W->Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) && !(W->ExStyle & WS_EX_TOOLWINDOW)) {
        if (x >= bx - bw && x < bx) return HTMAXBUTTON;
        bx -= bw;
        if (x >= bx - bw && x < bx) return HTMINBUTTON;
      }
      // The system-menu icon is a square capH wide at the left end of the caption.
      if (!(W->ExStyle & WS_EX_TOOLWINDOW) && x >= b && x < b + capH) return HTSYSMENU;
    }
    return HTCAPTION;
  }
  // Each scroll bar is one system metric wide, beside or below the client area, and spans only the
  // client's height or width. The corner square where the two meet therefore falls through to
  // HTBORDER.
  if ((W->Style & WS_VSCROLL) && x >= W->Client.Right && x < W->Client.Right + GetSystemMetrics(SM_CXVSCROLL) &&
      y >= W->Client.Top && y < W->Client.Bottom)
    return HTVSCROLL;
  if ((W->Style & WS_HSCROLL) && y >= W->Client.Bottom && y < W->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL) &&
      x >= W->Client.Left && x < W->Client.Right)
    return HTHSCROLL;
  // Whatever remains of the non-client area, such as a client edge, is border.
  return HTBORDER;
}

namespace {

// The button rectangles of the caption (window coordinates), right to left.
struct TCaptionButtons {
  // Each rectangle is in window coordinates. An empty rectangle means the button is absent.
  TRect Close, Max, Min;
};

// Repeats DefHitTest's caption geometry so that the drawn buttons match the hit codes. It returns
// all three rectangles empty when there is no caption or no WS_SYSMENU.
TCaptionButtons CaptionButtons(TWnd* W) {
  TCaptionButtons out;
  TRect nc = DefaultNonClient(W->Style & ~(WS_VSCROLL | WS_HSCROLL), W->ExStyle);
  int edge = ((W->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((W->ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int b = nc.Left - edge, capH = nc.Top - nc.Left;
  if (capH <= 0 || !(W->Style & WS_SYSMENU)) return out;
  int bw = GetSystemMetrics((W->ExStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
  int bx = W->Rect.Width() - b;
  out.Close = TRect(bx - bw, b, bx, b + capH);
  bx -= bw;
  if ((W->Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) && !(W->ExStyle & WS_EX_TOOLWINDOW)) {
    out.Max = TRect(bx - bw, b, bx, b + capH);
    bx -= bw;
    out.Min = TRect(bx - bw, b, bx, b + capH);
  }
  return out;
}

// Creates a temporary brush for each call and deletes it straight after. The mask keeps only the
// colour's low three bytes.
void Fill(HDC DC, const TRect& R, int SysColor) {
  HBRUSH br = CreateSolidBrush(GetSysColor(SysColor) & 0xFFFFFF);
  FillRect(DC, &R, br);
  DeleteObject(br);
}

// The previous pen is put back before the new one is deleted, so the DC never keeps a deleted pen
// selected.
void Line(HDC DC, int X1, int Y1, int X2, int Y2, COLORREF C, int Width) {
  HPEN pen = CreatePen(PS_SOLID, Width, C);
  HGDIOBJ old = SelectObject(DC, pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, old);
  DeleteObject(pen);
}

// The plain frame: border, caption bar with its text and buttons, client
// edge and scroll-bar placeholders. Drawn only for windows that leave the
// non-client area to the default procedure.
void PaintDefaultFrame(TWnd* W, HDC DC, bool Active, int PressedHit) {
  // A window with an empty rectangle draws nothing, and returns before SaveDC so there is nothing
  // to restore.
  int w = W->Rect.Width(), h = W->Rect.Height();
  if (w <= 0 || h <= 0) return;
  // The SaveDC/RestoreDC pair keeps the clip exclusion, the font and the background mode from
  // leaking into the caller's DC.
  int saved = SaveDC(DC);
  // Excluding the client area lets the whole-window fill below touch only the non-client parts.
  ExcludeClipRect(DC, W->Client.Left, W->Client.Top, W->Client.Right, W->Client.Bottom);
  TRect all(0, 0, w, h);
  Fill(DC, all, COLOR_BTNFACE);
  TRect nc = DefaultNonClient(W->Style & ~(WS_VSCROLL | WS_HSCROLL), W->ExStyle);
  int edge = ((W->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((W->ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int b = nc.Left - edge, capH = nc.Top - nc.Left;
  // The outer frame is a one-pixel line around the whole window, drawn only when there is a frame
  // band.
  if (b > 0) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME) & 0xFFFFFF);
    FrameRect(DC, &all, frame);
    DeleteObject(frame);
  }
  if (capH > 0) {
    TRect cap(b, b, w - b, b + capH);
    Fill(DC, cap, Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    TCaptionButtons btn = CaptionButtons(W);
    // The text runs from 6 px inside the caption to 4 px left of the leftmost button. For example,
    // with a close button starting at 178 and no minimise button, the text ends at 174.
    TRect textR(cap.Left + 6, cap.Top, (btn.Min.IsEmpty() ? (btn.Close.IsEmpty() ? cap.Right : btn.Close.Left)
                                                          : btn.Min.Left) - 4,
                cap.Bottom);
    if (!W->Text.empty()) {
      SetBkMode(DC, TRANSPARENT);
      SetTextColor(DC, GetSysColor(Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT) & 0xFFFFFF);
      HGDIOBJ oldFont = SelectObject(DC, GetStockObject(DEFAULT_GUI_FONT));
      DrawTextW(DC, W->Text.c_str(), int(W->Text.size()), &textR,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
      SelectObject(DC, oldFont);
    }
    COLORREF glyph = GetSysColor(Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT) & 0xFFFFFF;
    // A pressed button gets a shadow-coloured background. The glyph half-size s is a quarter of
    // the button's smaller side, at least 2, so an 18x18 button draws a 9-pixel glyph.
    auto button = [&](const TRect& R, int Hit) {
      if (R.IsEmpty()) return;
      if (Hit == PressedHit) Fill(DC, R, COLOR_BTNSHADOW);
      int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2, s = std::max(2, std::min(R.Width(), R.Height()) / 4);
      if (Hit == HTCLOSE) {
        // The +1 on each end point makes up for LineTo leaving out its last pixel, so both
        // diagonals reach the box corners.
        Line(DC, cx - s, cy - s, cx + s + 1, cy + s + 1, glyph, 1);
        Line(DC, cx + s, cy - s, cx - s - 1, cy + s + 1, glyph, 1);
      } else if (Hit == HTMAXBUTTON) {
        HBRUSH br = CreateSolidBrush(glyph);
        TRect box(cx - s, cy - s, cx + s + 1, cy + s + 1);
        FrameRect(DC, &box, br);
        // When the window is maximised, a second box offset up and to the right turns the maximise
        // glyph into the restore glyph.
        if (W->Style & WS_MAXIMIZE) {
          TRect back(cx - s + 2, cy - s - 2, cx + s + 3, cy + s - 1);
          FrameRect(DC, &back, br);
        }
        DeleteObject(br);
      } else {
        // The minimise glyph is a single line along the bottom of the glyph box.
        Line(DC, cx - s, cy + s, cx + s + 1, cy + s, glyph, 1);
      }
    };
    button(btn.Close, HTCLOSE);
    button(btn.Max, HTMAXBUTTON);
    button(btn.Min, HTMINBUTTON);
  }
  // The edge wraps the client area plus any scroll bars. It is dark on the left and top and light
  // on the right and bottom, which gives a sunken look.
  if (edge > 0) {
    TRect e(W->Client.Left - edge, W->Client.Top - edge, W->Client.Right + edge, W->Client.Bottom + edge);
    if (W->Style & WS_VSCROLL) e.Right += GetSystemMetrics(SM_CXVSCROLL);
    if (W->Style & WS_HSCROLL) e.Bottom += GetSystemMetrics(SM_CYHSCROLL);
    COLORREF dark = GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF, light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    Line(DC, e.Left, e.Bottom - 1, e.Left, e.Top, dark, 1);
    Line(DC, e.Left, e.Top, e.Right, e.Top, dark, 1);
    Line(DC, e.Right - 1, e.Top + 1, e.Right - 1, e.Bottom - 1, light, 1);
    Line(DC, e.Left, e.Bottom - 1, e.Right, e.Bottom - 1, light, 1);
  }
  // Scroll bars are drawn while the client area is still excluded from the clip.
  PaintScrollBars(W, DC);
  RestoreDC(DC, saved);
}

// Paints the frame at once on a fresh window DC, outside any WM_NCPAINT. If no DC can be had,
// nothing is drawn.
void PaintFrameNow(TWnd* W, bool Active, int PressedHit = 0) {
  HDC dc = GetWindowDC(W->Handle);
  if (!dc) return;
  PaintDefaultFrame(W, dc, Active, PressedHit);
  ReleaseDC(W->Handle, dc);
}

// Child windows show the activation state of their top-level window.
bool IsActiveFrame(TWnd* W) { return TopLevelOf(W)->Handle == Core().Active; }

// A press on a caption button: tracked until the release, which acts only
// over the same button.
}  // namespace

bool NextTrackingMessage(TWnd* W, HWND H, MSG& M) {
  for (;;) {
    if (PeekMessage(&M, 0, 0, 0, PM_REMOVE)) {
      if (M.message != WM_QUIT) return true;
      // The quit message is posted again so the loop outside still receives it after the tracking
      // loop ends.
      PostQuitMessage(int(M.wParam));
      return false;
    }
    // These checks run only once the queue is empty, so messages already queued are still handed
    // out first.
    if (W->Destroyed || GetCapture() != H) return false;
    WaitMessage();
  }
}

namespace {

// Tracks a press on a caption button while holding the capture. The button is drawn pressed until
// the release, and the command fires only if the release lands on the same hit code.
void TrackCaptionButton(TWnd* W, int Hit) {
  TCore& c = Core();
  HWND h = W->Handle;
  // Without the left button down there is no release to wait for.
  if (!(c.KeyState[VK_LBUTTON] & 0x80)) return;
  // The hold keeps the TWnd object alive even if the window is destroyed by a message dispatched
  // in the loop.
  PWnd hold = Hold(W);
  SetCapture(h);
  PaintFrameNow(W, IsActiveFrame(W), Hit);
  bool fire = false;
  // ModalLoops stays raised for as long as this nested loop runs.
  ++c.ModalLoops;
  try {
    for (;;) {
      MSG m;
      if (!NextTrackingMessage(W, h, m)) break;
      if (m.hwnd == h && m.message == WM_LBUTTONUP) {
        fire = DefHitTest(W, m.pt) == Hit;
        break;
      }
      // Other mouse messages for the window are swallowed, so it sees no input while the button is
      // held.
      if (m.hwnd == h && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (W->Destroyed || GetCapture() != h) break;
    }
  } catch (const EWaitStarved&) {
  }
  --c.ModalLoops;
  // A window destroyed during tracking gets no repaint and no command.
  if (W->Destroyed) return;
  if (GetCapture() == h) ReleaseCapture();
  PaintFrameNow(W, IsActiveFrame(W), 0);
  if (!fire) return;
  // The maximise button toggles: a maximised window is restored instead.
  WPARAM cmd = Hit == HTCLOSE ? SC_CLOSE : Hit == HTMINBUTTON ? SC_MINIMIZE
                                                               : (W->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
  Send(W, WM_SYSCOMMAND, cmd, MAKELPARAM(c.Cursor.X, c.Cursor.Y));
}

// One drag of the move/size loop: the window follows the pointer (or an
// outline does, without full-window dragging) until the button is released,
// Enter accepts or Escape puts the window back where it was.
class TSizeMoveLoop {
 public:
  // Every later position is measured from FStart. FLast filters out repeated points, FOrig is the
  // rectangle to return to, and FCur is where the window or outline is now.
  TSizeMoveLoop(TWnd* W, bool Sizing, int Edge)
      : FWnd(W),
        FHandle(W->Handle),
        FSizing(Sizing),
        FEdge(Edge),
        // From where the pointer was when the press that started it was read.
        FStart(Core().QueueCursor),
        FLast(FStart),
        FOrig(W->Rect),
        FCur(FOrig) {}

  // The steps run in order: take the capture, announce the start, fill in the system's min/max
  // defaults, then let the window adjust them through WM_GETMINMAXINFO before the first step uses
  // them.
  void Run() {
    SetCapture(FHandle);
    Send(FWnd, WM_ENTERSIZEMOVE, 0, 0);
    NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, FHandle);
    FillMinMaxInfo(FWnd, FMinMax);
    Send(FWnd, WM_GETMINMAXINFO, 0, LPARAM(&FMinMax));
    TCore& c = Core();
    // Read only now: the window may have changed it on WM_ENTERSIZEMOVE.
    FFull = c.Settings.DragFullWindows;
    ++c.ModalLoops;
    try {
      Track();
    } catch (const EWaitStarved&) {
    }
    --c.ModalLoops;
    // The outline is cleared whether tracking ended normally or through EWaitStarved.
    HideOutline();
    Finish();
  }

 private:
  // Follows the pointer until the drag ends one way or another.
  void Track() {
    for (;;) {
      // A message pump run by a handler inside the loop (on
      // WM_WINDOWPOSCHANGING, say) may have taken the release: the drag
      // ends where the pointer was then.
      if (!(Core().KeyState[VK_LBUTTON] & 0x80)) {
        Step(Core().QueueCursor);
        return;
      }
      MSG m;
      if (!NextTrackingMessage(FWnd, FHandle, m)) return;
      // Only mouse messages for the dragged window drive the drag. Moves step the drag, a release
      // ends it at its point, and the rest are dropped.
      if (m.hwnd == FHandle && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        if (m.message == WM_MOUSEMOVE) Step(m.pt);
        if (m.message == WM_LBUTTONUP) {
          Step(m.pt);
          return;
        }
        continue;
      }
      // Escape cancels and Enter accepts. Other key presses are swallowed.
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        if (m.wParam == VK_ESCAPE) {
          FCancel = true;
          return;
        }
        if (m.wParam == VK_RETURN) return;
        continue;
      }
      // Key releases and characters are swallowed too, so the window sees no keyboard input during
      // the drag.
      if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (FWnd->Destroyed || GetCapture() != FHandle) return;
    }
  }

  // The offset is taken from the start point, not the last one, so each step recomputes from
  // FOrig. WM_MOVING and WM_SIZING may rewrite r before it is applied. For example, start
  // (100,100) and pointer (130,90) shift the original rectangle by (30,-10).
  void Step(TPoint Pt) {
    if (Pt == FLast) return;
    FLast = Pt;
    int dx = Pt.X - FStart.X, dy = Pt.Y - FStart.Y;
    TRect r = FOrig;
    if (!FSizing) {
      OffsetRect(r, dx, dy);
      Send(FWnd, WM_MOVING, 0, LPARAM(&r));
    } else {
      r = SizedRect(dx, dy);
      Send(FWnd, WM_SIZING, WPARAM(FEdge), LPARAM(&r));
    }
    Apply(r);
  }

  // The original rectangle with the dragged edges moved, within the
  // tracking limits.
  TRect SizedRect(int DX, int DY) const {
    // For example, FOrig (0,0,300,200), WMSZ_LEFT, DX = 250 and a minimum width of 100 give a raw
    // width of 50, which is clamped to 100, so Left = 300 - 100 = 200 while Right stays at 300.
    TRect r = FOrig;
    int e = FEdge;
    bool left = e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT;
    bool right = e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT;
    bool top = e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT;
    bool bottom = e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT;
    if (left) r.Left += DX;
    if (right) r.Right += DX;
    if (top) r.Top += DY;
    if (bottom) r.Bottom += DY;
    // The tracking limits hold with the opposite edge fixed.
    int minW = FMinMax.ptMinTrackSize.X, maxW = std::max(FMinMax.ptMaxTrackSize.X, minW);
    int minH = FMinMax.ptMinTrackSize.Y, maxH = std::max(FMinMax.ptMaxTrackSize.Y, minH);
    int w = std::clamp(r.Width(), minW, maxW), h = std::clamp(r.Height(), minH, maxH);
    if (left) r.Left = r.Right - w; else r.Right = r.Left + w;
    if (top) r.Top = r.Bottom - h; else r.Bottom = r.Top + h;
    return r;
  }

  // Moves the window there, or only the outline while the drag lasts.
  void Apply(TRect R) {
    // FDragged records that the window or outline actually moved at least once.
    if (R == FCur || FWnd->Destroyed) return;
    FCur = R;
    FDragged = true;
    if (FFull) {
      MoveTo(R);
    } else {
      TRect s = R;
      // A child's rectangle is in its parent's client coordinates. The outline needs screen
      // coordinates, so it is shifted by the parent's client origin. Top-level rectangles are
      // already in screen coordinates.
      if (!FWnd->IsTopLevel()) {
        TPoint o = ClientOrigin(FWnd->Parent);
        OffsetRect(s, o.X, o.Y);
      }
      Core().DragOutline = s;
      WindowBackend().DragOutlineChanged(s);
    }
  }

  void MoveTo(const TRect& R) {
    // A move keeps the size (SWP_NOSIZE), so only sizing changes the window's dimensions.
    SetWindowPosCore(FWnd, 0, R.Left, R.Top, R.Width(), R.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (FSizing ? 0 : SWP_NOSIZE));
  }

  void HideOutline() {
    TCore& c = Core();
    if (c.DragOutline.IsEmpty()) return;
    c.DragOutline = TRect();
    WindowBackend().DragOutlineChanged(TRect());
  }

  // Cancelled: back to where it started; accepted with only an outline
  // shown: the window moves now.
  void Finish() {
    if (FWnd->Destroyed) return;
    if (FCancel) {
      // Forcing full-window mode makes Apply move the window itself back. If nothing was ever
      // dragged, FCur still equals FOrig and Apply does nothing.
      FFull = true;
      Apply(FOrig);
    } else if (!FFull && FCur != FWnd->Rect) {
      MoveTo(FCur);
    }
    if (FWnd->Destroyed) return;
    // A press that dragged is not the first half of a double click.
    if (FDragged) Core().LastClick.Wnd = 0;
    if (GetCapture() == FHandle) ReleaseCapture();
    Send(FWnd, WM_EXITSIZEMOVE, 0, 0);
    NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, FHandle);
  }

  TWnd* FWnd;
  HWND FHandle;
  bool FSizing;
  int FEdge;
  TPoint FStart, FLast;
  TRect FOrig, FCur;
  MINMAXINFO FMinMax{};
  bool FFull = true;
  bool FCancel = false;
  bool FDragged = false;
};

}  // namespace

// For SC_SIZE, the low four bits of the command carry the WMSZ_ edge. For SC_MOVE they are
// ignored, such as the HTCAPTION that WMNCLButtonDown adds.
void RunSizeMoveLoop(TWnd* W, WPARAM Command) {
  UINT mode = UINT(Command & 0xFFF0);
  int edge = int(Command & 0x000F);
  bool sizing = mode == SC_SIZE;
  if (sizing && (edge < int(WMSZ_LEFT) || edge > int(WMSZ_BOTTOMRIGHT))) return;
  // The loop drags with the button already down; without it there is
  // nothing to follow.
  if (!(Core().KeyState[VK_LBUTTON] & 0x80)) return;
  // Maximised and minimised windows are not dragged or sized.
  if (W->Style & (WS_MAXIMIZE | WS_MINIMIZE)) return;
  PWnd hold = Hold(W);
  TSizeMoveLoop(W, sizing, edge).Run();
}

namespace {

// --- DefWindowProc's messages, one function each ------------------------------------

LRESULT WMNCCreate(TWnd* W, LPARAM LParam) {
  // The title comes from the creation parameters. Returning TRUE lets creation go on.
  auto* cs = reinterpret_cast<CREATESTRUCT*>(LParam);
  if (cs && cs->lpszName) W->Text = cs->lpszName;
  return TRUE;
}

LRESULT WMNCCalcSize(TWnd* W, WPARAM WParam, LPARAM LParam) {
  // With a nonzero WParam, the first rectangle of NCCALCSIZE_PARAMS is adjusted. Otherwise LParam
  // points to a single rectangle.
  TRect* r = WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : reinterpret_cast<TRect*>(LParam);
  if (!r) return 0;
  if (W->Style & WS_MINIMIZE) {
    *r = TRect(r->Left, r->Top, r->Left, r->Top);
    return 0;
  }
  TRect nc = DefaultNonClient(W->Style, W->ExStyle);
  r->Left += nc.Left;
  r->Top += nc.Top;
  // Right and Bottom never cross Left and Top. For example, a 10-wide window with 8-pixel side
  // insets gets a zero-width client.
  r->Right = std::max(r->Left, r->Right - nc.Right);
  r->Bottom = std::max(r->Top, r->Bottom - nc.Bottom);
  return 0;
}

// Fills the client with the class brush in client coordinates and returns 1. It returns 0 when
// there is no brush or no DC.
LRESULT WMEraseBkgnd(TWnd* W, WPARAM WParam) {
  HBRUSH br = W->Class ? W->Class->Background : nullptr;
  if (!br || !WParam) return 0;
  TRect r(0, 0, W->Client.Width(), W->Client.Height());
  FillRect(reinterpret_cast<HDC>(WParam), &r, br);
  return 1;
}

LRESULT WMPaint(TWnd* W, WPARAM WParam) {
  // A nonzero WParam is a DC supplied by the sender, so there is nothing to validate. Otherwise
  // the BeginPaint/EndPaint pair validates the update region without drawing.
  if (!WParam) {
    PAINTSTRUCT ps;
    BeginPaint(W->Handle, &ps);
    EndPaint(W->Handle, &ps);
  }
  return 0;
}

// Visible children print themselves, frame included, at their places,
// bottom of the z-order first.
void PrintChildren(TWnd* W, HDC DC, WPARAM WParam, LPARAM LParam) {
  std::vector<HWND> kids;
  for (auto it = W->Children.rbegin(); it != W->Children.rend(); ++it) kids.push_back((*it)->Handle);
  for (HWND k : kids) {
    TWnd* kw = Find(k);
    if (!kw || !kw->Visible()) continue;
    int saved = SaveDC(DC);
    // The viewport shift adds to the client offset WMPrint already applied, because child
    // rectangles are in the parent's client coordinates.
    OffsetViewportOrgEx(DC, kw->Rect.Left, kw->Rect.Top, nullptr);
    IntersectClipRect(DC, 0, 0, kw->Rect.Width(), kw->Rect.Height());
    Send(kw, WM_PRINT, WParam, LParam | PRF_NONCLIENT);
    RestoreDC(DC, saved);
  }
}

// The order is frame, background, client, then children. The frame is drawn before the origin
// moves to the client, because it uses window coordinates.
LRESULT WMPrint(TWnd* W, WPARAM WParam, LPARAM LParam) {
  HDC dc = reinterpret_cast<HDC>(WParam);
  if (!dc) return 0;
  if ((LParam & PRF_CHECKVISIBLE) && !ReallyVisible(W)) return 0;
  if (LParam & PRF_NONCLIENT) PaintDefaultFrame(W, dc, IsActiveFrame(W), 0);
  int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, W->Client.Left, W->Client.Top, nullptr);
  IntersectClipRect(dc, 0, 0, W->Client.Width(), W->Client.Height());
  if (LParam & PRF_ERASEBKGND) Send(W, WM_ERASEBKGND, WParam, 0);
  if (LParam & PRF_CLIENT) Send(W, WM_PRINTCLIENT, WParam, LParam);
  if (LParam & PRF_CHILDREN) PrintChildren(W, dc, WParam, LParam);
  RestoreDC(dc, saved);
  return 0;
}

// A null text pointer clears the text.
LRESULT WMSetText(TWnd* W, LPARAM LParam) {
  auto* t = reinterpret_cast<const char16_t*>(LParam);
  W->Text = t ? t : u"";
  // Only windows with the full WS_CAPTION bits that are actually on screen get their non-client
  // area, without children, marked for repainting.
  if ((W->Style & WS_CAPTION) == WS_CAPTION && ReallyVisible(W)) {
    TRegion nc(TRect(0, 0, W->Rect.Width(), W->Rect.Height()));
    nc.Subtract(W->Client);
    InvalidateCore(W, &nc, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  }
  return TRUE;
}

// WParam is the buffer size in UTF-16 units including the terminator. For example, "Hello" with
// WParam 3 copies "He" and returns 2.
LRESULT WMGetText(TWnd* W, WPARAM WParam, LPARAM LParam) {
  auto* buf = reinterpret_cast<char16_t*>(LParam);
  if (!buf || WParam == 0) return 0;
  size_t n = std::min(W->Text.size(), size_t(WParam) - 1);
  std::copy_n(W->Text.data(), n, buf);
  buf[n] = 0;
  return LRESULT(n);
}

// WM_MOVE carries the client origin: in screen coordinates for top-level windows, in parent client
// coordinates for children.
LRESULT WMWindowPosChanged(TWnd* W, LPARAM LParam) {
  auto* wp = reinterpret_cast<WINDOWPOS*>(LParam);
  if (!wp) return 0;
  PWnd hold = Hold(W);
  if (!(wp->flags & SWP_NOCLIENTMOVE)) {
    TPoint o = W->IsTopLevel() ? ClientOrigin(W) : TPoint(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top);
    Send(W, WM_MOVE, 0, MAKELPARAM(o.X, o.Y));
  }
  // A WM_MOVE handler may destroy the window; the hold keeps W readable, and Destroyed stops the
  // WM_SIZE.
  if (!W->Destroyed && !(wp->flags & SWP_NOCLIENTSIZE)) {
    int kind = (W->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : (W->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(W, WM_SIZE, WPARAM(kind), MAKELPARAM(W->Client.Width(), W->Client.Height()));
  }
  return 0;
}

// The cursor of a hit-test code outside the client area.
HCURSOR NonClientCursor(int Hit) {
  switch (Hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

// A child first asks its parent, and a TRUE answer ends handling. The hit code is sign-extended so
// that negative codes such as HTERROR compare correctly.
LRESULT WMSetCursor(TWnd* W, WPARAM WParam, LPARAM LParam) {
  if (W->Child() && W->Parent) {
    if (Send(W->Parent, WM_SETCURSOR, WParam, LParam)) return TRUE;
  }
  int hit = int(int16_t(LOWORD(uintptr_t(LParam))));
  UINT mouse = HIWORD(uintptr_t(LParam));
  if (hit == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
      // A click on a window disabled by a modal one brings that one up.
      TWnd* top = TopLevelOf(W);
      if (HWND popup = GetWindow(top->Handle, GW_ENABLEDPOPUP)) SetActiveWindow(popup);
      MessageBeep(0);
    }
    return FALSE;
  }
  HCURSOR cur = NonClientCursor(hit);
  // In the client area, the class cursor is used. With no class cursor, FALSE leaves the cursor
  // unchanged.
  if (hit == HTCLIENT) {
    if (!W->Class || !W->Class->Cursor) return FALSE;
    cur = W->Class->Cursor;
  }
  SetCursor(cur);
  return TRUE;
}

// A nonzero answer from the parent wins. Otherwise the window is activated.
LRESULT WMMouseActivate(TWnd* W, WPARAM WParam, LPARAM LParam) {
  if (W->Child() && W->Parent) {
    if (LRESULT r = Send(W->Parent, WM_MOUSEACTIVATE, WParam, LParam)) return r;
  }
  return MA_ACTIVATE;
}

LRESULT WMActivate(TWnd* W, WPARAM WParam) {
  // On activation of a window that is not minimised, focus moves to the window itself unless it
  // already lies inside W.
  if (LOWORD(WParam) != WA_INACTIVE && !HIWORD(WParam)) {
    if (TWnd* f = Find(Core().Focus); !f || !IsDescendant(W, f)) SetFocus(W->Handle);
  }
  return 0;
}

LRESULT WMNCLButtonDown(TWnd* W, WPARAM WParam, LPARAM LParam) {
  int hit = int(WParam);
  // Disabled windows ignore non-client presses.
  if (W->Style & WS_DISABLED) return 0;
  if (hit == HTCAPTION) {
    Send(W, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, LParam);
  } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
    // HTLEFT..HTBOTTOMRIGHT and WMSZ_LEFT..WMSZ_BOTTOMRIGHT run in the same order, so HTTOP (12)
    // becomes 12 - 10 + 1 = WMSZ_TOP (3).
    Send(W, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), LParam);
  } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
    TrackCaptionButton(W, hit);
  } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
    TrackScrollBar(W, hit, TPoint(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)));
  }
  return 0;
}

LRESULT WMNCLButtonDblClk(TWnd* W, WPARAM WParam, LPARAM LParam) {
  // A quick second press on a scroll bar is another press.
  if (WParam == HTHSCROLL || WParam == HTVSCROLL) return WMNCLButtonDown(W, WParam, LParam);
  // A double click on the caption toggles between maximised and restored when there is a maximise
  // box. A double click on the system-menu icon closes the window.
  if (WParam == HTCAPTION && (W->Style & WS_MAXIMIZEBOX))
    Send(W, WM_SYSCOMMAND, (W->Style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, LParam);
  else if (WParam == HTSYSMENU && (W->Style & WS_SYSMENU))
    Send(W, WM_SYSCOMMAND, SC_CLOSE, LParam);
  return 0;
}

LRESULT WMSysCommand(TWnd* W, WPARAM WParam) {
  // The low four bits of the command are masked off before the switch.
  switch (WParam & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE: RunSizeMoveLoop(W, WParam); break;
    case SC_MINIMIZE: ShowWindow(W->Handle, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(W->Handle, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(W->Handle, SW_RESTORE); break;
    case SC_CLOSE: Send(W, WM_CLOSE, 0, 0); break;
    default: break;
  }
  return 0;
}

LRESULT WMSysKeyDown(TWnd* W, WPARAM WParam, LPARAM LParam) {
  // Alt+F4 closes the top-level window; Ctrl+Alt+F4 does not.
  if (WParam == VK_F4 && (LParam & (1 << 29)) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    TWnd* top = TopLevelOf(W);
    Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

// The click point is converted from client to screen coordinates, and the context menu is
// requested for the window itself.
LRESULT WMRButtonUp(TWnd* W, LPARAM LParam) {
  TPoint p(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam));
  ClientToScreen(W->Handle, &p);
  Send(W, WM_CONTEXTMENU, WPARAM(W->Handle), MAKELPARAM(p.X, p.Y));
  return 0;
}

// Context menus and wheel turns a child leaves alone go up to its parent.
LRESULT PassToParent(TWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Top-level windows return 0.
  if (W->Child() && W->Parent) return Send(W->Parent, Msg, WParam, LParam);
  return 0;
}

// A window that leaves the committed text to the default handling gets it
// as WM_IME_CHAR, one UTF-16 unit each, and those become WM_CHAR.
LRESULT WMImeComposition(TWnd* W, LPARAM LParam) {
  // Only a committed result string is handled here. Composition updates are ignored.
  if (!(DWORD(LParam) & GCS_RESULTSTR)) return 0;
  HIMC imc = ImmGetContext(W->Handle);
  if (!imc) return 0;
  LONG bytes = ImmGetCompositionString(imc, GCS_RESULTSTR, nullptr, 0);
  // The byte count is halved to get UTF-16 units. A negative count gives an empty string, so
  // nothing is sent.
  String text(size_t(std::max<LONG>(bytes, 0)) / 2, u'\0');
  if (!text.empty()) ImmGetCompositionString(imc, GCS_RESULTSTR, text.data(), DWORD(bytes));
  ImmReleaseContext(W->Handle, imc);
  PWnd hold = Hold(W);
  for (char16_t ch : text) {
    if (W->Destroyed) break;
    // Each unit goes out with a repeat count of 1. The Destroyed check stops the sending if a
    // handler destroys the window.
    Send(W, WM_IME_CHAR, WPARAM(ch), 1);
  }
  return 0;
}

LRESULT WMCancelMode(TWnd* W) {
  // Capture is released only if this window holds it.
  if (Core().Capture == W->Handle) ReleaseCapture();
  return 0;
}

}  // namespace

}  // namespace wincore

using namespace wincore;

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A stale handle, or the desktop, gets 0 for every message.
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  switch (Msg) {
    case WM_NCCREATE: return WMNCCreate(w, LParam);
    case WM_NCCALCSIZE: return WMNCCalcSize(w, WParam, LParam);
    case WM_NCHITTEST: return DefHitTest(w, TPoint(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)));
    case WM_NCPAINT:
      PaintFrameNow(w, IsActiveFrame(w));
      return 0;
    case WM_NCACTIVATE:
      // A nonzero WParam draws the frame active. Returning TRUE lets the activation change go
      // ahead.
      if (ReallyVisible(w)) PaintFrameNow(w, WParam != 0);
      return TRUE;
    case WM_ERASEBKGND: return WMEraseBkgnd(w, WParam);
    case WM_PAINT: return WMPaint(w, WParam);
    case WM_PRINT: return WMPrint(w, WParam, LParam);
    case WM_SETTEXT: return WMSetText(w, LParam);
    case WM_GETTEXT: return WMGetText(w, WParam, LParam);
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    case WM_CLOSE: DestroyWindow(Wnd); return 0;
    case WM_WINDOWPOSCHANGED: return WMWindowPosChanged(w, LParam);
    case WM_SETCURSOR: return WMSetCursor(w, WParam, LParam);
    case WM_MOUSEACTIVATE: return WMMouseActivate(w, WParam, LParam);
    case WM_ACTIVATE: return WMActivate(w, WParam);
    case WM_NCLBUTTONDOWN: return WMNCLButtonDown(w, WParam, LParam);
    case WM_NCLBUTTONDBLCLK: return WMNCLButtonDblClk(w, WParam, LParam);
    case WM_SYSCOMMAND: return WMSysCommand(w, WParam);
    case WM_SYSKEYDOWN: return WMSysKeyDown(w, WParam, LParam);
    case WM_RBUTTONUP: return WMRButtonUp(w, LParam);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return PassToParent(w, Msg, WParam, LParam);
    case WM_CANCELMODE: return WMCancelMode(w);
    case WM_IME_COMPOSITION: return WMImeComposition(w, LParam);
    // The character goes on as WM_CHAR with the same parameters.
    case WM_IME_CHAR: return Send(w, WM_CHAR, WParam, LParam);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
  }
}

}  // namespace yx
