// The default window procedure: non-client metrics and hit testing, the
// plain default frame, system commands with the move/size loop, and the
// defaults of painting, text, cursor, activation and focus.
#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

int DefHitTest(TWnd* W, TPoint Screen) {
  TRect wr = ScreenRect(W);
  if (!PtInRect(wr, Screen)) return HTNOWHERE;
  if (W->Style & WS_MINIMIZE) return HTCAPTION;
  int x = Screen.X - wr.Left, y = Screen.Y - wr.Top;
  if (PtInRect(W->Client, TPoint(x, y))) return HTCLIENT;
  int w = wr.Width(), h = wr.Height();
  TRect nc = DefaultNonClient(W->Style & ~(WS_VSCROLL | WS_HSCROLL), W->ExStyle);
  int edge = ((W->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((W->ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int b = nc.Left - edge;
  bool maximized = W->Style & WS_MAXIMIZE;
  if (b > 0 && (x < b || y < b || x >= w - b || y >= h - b)) {
    if (!(W->Style & WS_THICKFRAME) || maximized) return HTBORDER;
    int corner = GetSystemMetrics(SM_CXSIZE) + b;
    if (y < b) return x < corner ? HTTOPLEFT : x >= w - corner ? HTTOPRIGHT : HTTOP;
    if (y >= h - b) return x < corner ? HTBOTTOMLEFT : x >= w - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (x < b) return y < corner ? HTTOPLEFT : y >= h - corner ? HTBOTTOMLEFT : HTLEFT;
    return y < corner ? HTTOPRIGHT : y >= h - corner ? HTBOTTOMRIGHT : HTRIGHT;
  }
  int capH = nc.Top - nc.Left;  // the caption band below the top frame
  if (capH > 0 && y >= b && y < b + capH) {
    int bw = GetSystemMetrics((W->ExStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
    int bx = w - b;
    if (W->Style & WS_SYSMENU) {
      if (x >= bx - bw && x < bx) return HTCLOSE;
      bx -= bw;
      if ((W->Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) && !(W->ExStyle & WS_EX_TOOLWINDOW)) {
        if (x >= bx - bw && x < bx) return HTMAXBUTTON;
        bx -= bw;
        if (x >= bx - bw && x < bx) return HTMINBUTTON;
      }
      if (!(W->ExStyle & WS_EX_TOOLWINDOW) && x >= b && x < b + capH) return HTSYSMENU;
    }
    return HTCAPTION;
  }
  if ((W->Style & WS_VSCROLL) && x >= W->Client.Right && x < W->Client.Right + GetSystemMetrics(SM_CXVSCROLL) &&
      y >= W->Client.Top && y < W->Client.Bottom)
    return HTVSCROLL;
  if ((W->Style & WS_HSCROLL) && y >= W->Client.Bottom && y < W->Client.Bottom + GetSystemMetrics(SM_CYHSCROLL) &&
      x >= W->Client.Left && x < W->Client.Right)
    return HTHSCROLL;
  return HTBORDER;
}

namespace {

// The button rectangles of the caption (window coordinates), right to left.
struct TCaptionButtons {
  TRect Close, Max, Min;
};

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

void Fill(HDC DC, const TRect& R, int SysColor) {
  HBRUSH br = CreateSolidBrush(GetSysColor(SysColor) & 0xFFFFFF);
  FillRect(DC, &R, br);
  DeleteObject(br);
}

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
  int w = W->Rect.Width(), h = W->Rect.Height();
  if (w <= 0 || h <= 0) return;
  int saved = SaveDC(DC);
  ExcludeClipRect(DC, W->Client.Left, W->Client.Top, W->Client.Right, W->Client.Bottom);
  TRect all(0, 0, w, h);
  Fill(DC, all, COLOR_BTNFACE);
  TRect nc = DefaultNonClient(W->Style & ~(WS_VSCROLL | WS_HSCROLL), W->ExStyle);
  int edge = ((W->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((W->ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int b = nc.Left - edge, capH = nc.Top - nc.Left;
  if (b > 0) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME) & 0xFFFFFF);
    FrameRect(DC, &all, frame);
    DeleteObject(frame);
  }
  if (capH > 0) {
    TRect cap(b, b, w - b, b + capH);
    Fill(DC, cap, Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    TCaptionButtons btn = CaptionButtons(W);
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
    auto button = [&](const TRect& R, int Hit) {
      if (R.IsEmpty()) return;
      if (Hit == PressedHit) Fill(DC, R, COLOR_BTNSHADOW);
      int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2, s = std::max(2, std::min(R.Width(), R.Height()) / 4);
      if (Hit == HTCLOSE) {
        Line(DC, cx - s, cy - s, cx + s + 1, cy + s + 1, glyph, 1);
        Line(DC, cx + s, cy - s, cx - s - 1, cy + s + 1, glyph, 1);
      } else if (Hit == HTMAXBUTTON) {
        HBRUSH br = CreateSolidBrush(glyph);
        TRect box(cx - s, cy - s, cx + s + 1, cy + s + 1);
        FrameRect(DC, &box, br);
        if (W->Style & WS_MAXIMIZE) {
          TRect back(cx - s + 2, cy - s - 2, cx + s + 3, cy + s - 1);
          FrameRect(DC, &back, br);
        }
        DeleteObject(br);
      } else {
        Line(DC, cx - s, cy + s, cx + s + 1, cy + s, glyph, 1);
      }
    };
    button(btn.Close, HTCLOSE);
    button(btn.Max, HTMAXBUTTON);
    button(btn.Min, HTMINBUTTON);
  }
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
  PaintScrollBars(W, DC);
  RestoreDC(DC, saved);
}

void PaintFrameNow(TWnd* W, bool Active, int PressedHit = 0) {
  HDC dc = GetWindowDC(W->Handle);
  if (!dc) return;
  PaintDefaultFrame(W, dc, Active, PressedHit);
  ReleaseDC(W->Handle, dc);
}

bool IsActiveFrame(TWnd* W) { return TopLevelOf(W)->Handle == Core().Active; }

// A press on a caption button: tracked until the release, which acts only
// over the same button.
}  // namespace

bool NextTrackingMessage(TWnd* W, HWND H, MSG& M) {
  for (;;) {
    if (PeekMessage(&M, 0, 0, 0, PM_REMOVE)) {
      if (M.message != WM_QUIT) return true;
      PostQuitMessage(int(M.wParam));
      return false;
    }
    if (W->Destroyed || GetCapture() != H) return false;
    WaitMessage();
  }
}

namespace {

void TrackCaptionButton(TWnd* W, int Hit) {
  TCore& c = Core();
  HWND h = W->Handle;
  if (!(c.KeyState[VK_LBUTTON] & 0x80)) return;
  PWnd hold = Hold(W);
  SetCapture(h);
  PaintFrameNow(W, IsActiveFrame(W), Hit);
  bool fire = false;
  ++c.ModalLoops;
  try {
    for (;;) {
      MSG m;
      if (!NextTrackingMessage(W, h, m)) break;
      if (m.hwnd == h && m.message == WM_LBUTTONUP) {
        fire = DefHitTest(W, m.pt) == Hit;
        break;
      }
      if (m.hwnd == h && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (W->Destroyed || GetCapture() != h) break;
    }
  } catch (const EWaitStarved&) {
  }
  --c.ModalLoops;
  if (W->Destroyed) return;
  if (GetCapture() == h) ReleaseCapture();
  PaintFrameNow(W, IsActiveFrame(W), 0);
  if (!fire) return;
  WPARAM cmd = Hit == HTCLOSE ? SC_CLOSE : Hit == HTMINBUTTON ? SC_MINIMIZE
                                                               : (W->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
  Send(W, WM_SYSCOMMAND, cmd, MAKELPARAM(c.Cursor.X, c.Cursor.Y));
}

}  // namespace

void RunSizeMoveLoop(TWnd* W, WPARAM Command) {
  TCore& c = Core();
  HWND h = W->Handle;
  UINT mode = UINT(Command & 0xFFF0);
  int edge = int(Command & 0x000F);
  bool sizing = mode == SC_SIZE;
  if (sizing && (edge < int(WMSZ_LEFT) || edge > int(WMSZ_BOTTOMRIGHT))) return;
  // The loop drags with the button already down; without it there is
  // nothing to follow.
  if (!(c.KeyState[VK_LBUTTON] & 0x80)) return;
  if (W->Style & (WS_MAXIMIZE | WS_MINIMIZE)) return;
  PWnd hold = Hold(W);
  // From where the pointer was when the press that started it was read.
  TPoint start = c.QueueCursor, last = start;
  TRect orig = W->Rect, cur = orig;
  SetCapture(h);
  Send(W, WM_ENTERSIZEMOVE, 0, 0);
  NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, h);
  MINMAXINFO mmi;
  FillMinMaxInfo(W, mmi);
  Send(W, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
  bool full = c.Settings.DragFullWindows;
  bool cancel = false;
  auto apply = [&](TRect R) {
    if (R == cur || W->Destroyed) return;
    cur = R;
    if (full) {
      SetWindowPosCore(W, 0, R.Left, R.Top, R.Width(), R.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
    } else {
      TRect s = R;
      if (!W->IsTopLevel()) {
        TPoint o = ClientOrigin(W->Parent);
        OffsetRect(s, o.X, o.Y);
      }
      c.DragOutline = s;
      WindowBackend().DragOutlineChanged(s);
    }
  };
  auto step = [&](TPoint Pt) {
    if (Pt == last) return;
    last = Pt;
    int dx = Pt.X - start.X, dy = Pt.Y - start.Y;
    TRect r = orig;
    if (!sizing) {
      OffsetRect(r, dx, dy);
      Send(W, WM_MOVING, 0, LPARAM(&r));
    } else {
      bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
      bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
      bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
      bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
      if (left) r.Left += dx;
      if (right) r.Right += dx;
      if (top) r.Top += dy;
      if (bottom) r.Bottom += dy;
      // The tracking limits hold with the opposite edge fixed.
      int minW = mmi.ptMinTrackSize.X, maxW = std::max(mmi.ptMaxTrackSize.X, minW);
      int minH = mmi.ptMinTrackSize.Y, maxH = std::max(mmi.ptMaxTrackSize.Y, minH);
      int w = std::clamp(r.Width(), minW, maxW), hh = std::clamp(r.Height(), minH, maxH);
      if (left) r.Left = r.Right - w; else r.Right = r.Left + w;
      if (top) r.Top = r.Bottom - hh; else r.Bottom = r.Top + hh;
      Send(W, WM_SIZING, WPARAM(edge), LPARAM(&r));
    }
    apply(r);
  };
  ++c.ModalLoops;
  try {
    for (;;) {
      MSG m;
      if (!NextTrackingMessage(W, h, m)) break;
      if (m.hwnd == h && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        if (m.message == WM_MOUSEMOVE) step(m.pt);
        if (m.message == WM_LBUTTONUP) {
          step(m.pt);
          break;
        }
        continue;
      }
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        if (m.wParam == VK_ESCAPE) {
          cancel = true;
          break;
        }
        if (m.wParam == VK_RETURN) break;
        continue;
      }
      if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (W->Destroyed || GetCapture() != h) break;
    }
  } catch (const EWaitStarved&) {
  }
  --c.ModalLoops;
  if (!c.DragOutline.IsEmpty()) {
    c.DragOutline = TRect();
    WindowBackend().DragOutlineChanged(TRect());
  }
  if (W->Destroyed) return;
  if (cancel) {
    full = true;
    apply(orig);
  } else if (!full && cur != W->Rect) {
    SetWindowPosCore(W, 0, cur.Left, cur.Top, cur.Width(), cur.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
  }
  if (W->Destroyed) return;
  if (GetCapture() == h) ReleaseCapture();
  Send(W, WM_EXITSIZEMOVE, 0, 0);
  NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, h);
}

}  // namespace wincore

using namespace wincore;

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  TCore& c = Core();
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(LParam);
      if (cs && cs->lpszName) w->Text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      TRect* r = WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : reinterpret_cast<TRect*>(LParam);
      if (!r) return 0;
      if (w->Style & WS_MINIMIZE) {
        *r = TRect(r->Left, r->Top, r->Left, r->Top);
        return 0;
      }
      TRect nc = DefaultNonClient(w->Style, w->ExStyle);
      r->Left += nc.Left;
      r->Top += nc.Top;
      r->Right = std::max(r->Left, r->Right - nc.Right);
      r->Bottom = std::max(r->Top, r->Bottom - nc.Bottom);
      return 0;
    }
    case WM_NCHITTEST: return DefHitTest(w, TPoint(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)));
    case WM_NCPAINT:
      PaintFrameNow(w, IsActiveFrame(w));
      return 0;
    case WM_NCACTIVATE:
      if (ReallyVisible(w)) PaintFrameNow(w, WParam != 0);
      return TRUE;
    case WM_ERASEBKGND: {
      HBRUSH br = w->Class ? w->Class->Background : nullptr;
      if (!br || !WParam) return 0;
      TRect r(0, 0, w->Client.Width(), w->Client.Height());
      FillRect(reinterpret_cast<HDC>(WParam), &r, br);
      return 1;
    }
    case WM_PAINT:
      if (!WParam) {
        PAINTSTRUCT ps;
        BeginPaint(Wnd, &ps);
        EndPaint(Wnd, &ps);
      }
      return 0;
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(WParam);
      if (!dc) return 0;
      if ((LParam & PRF_CHECKVISIBLE) && !ReallyVisible(w)) return 0;
      if (LParam & PRF_NONCLIENT) PaintDefaultFrame(w, dc, IsActiveFrame(w), 0);
      int saved = SaveDC(dc);
      OffsetViewportOrgEx(dc, w->Client.Left, w->Client.Top, nullptr);
      IntersectClipRect(dc, 0, 0, w->Client.Width(), w->Client.Height());
      if (LParam & PRF_ERASEBKGND) Send(w, WM_ERASEBKGND, WParam, 0);
      if (LParam & PRF_CLIENT) Send(w, WM_PRINTCLIENT, WParam, LParam);
      if (LParam & PRF_CHILDREN) {
        std::vector<HWND> kids;
        for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) kids.push_back((*it)->Handle);
        for (HWND k : kids) {
          TWnd* kw = Find(k);
          if (!kw || !kw->Visible()) continue;
          int s2 = SaveDC(dc);
          OffsetViewportOrgEx(dc, kw->Rect.Left, kw->Rect.Top, nullptr);
          IntersectClipRect(dc, 0, 0, kw->Rect.Width(), kw->Rect.Height());
          Send(kw, WM_PRINT, WParam, LParam | PRF_NONCLIENT);
          RestoreDC(dc, s2);
        }
      }
      RestoreDC(dc, saved);
      return 0;
    }
    case WM_SETTEXT: {
      auto* t = reinterpret_cast<const char16_t*>(LParam);
      w->Text = t ? t : u"";
      if ((w->Style & WS_CAPTION) == WS_CAPTION && ReallyVisible(w)) {
        TRegion nc(TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
        nc.Subtract(w->Client);
        InvalidateCore(w, &nc, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char16_t*>(LParam);
      if (!buf || WParam == 0) return 0;
      size_t n = std::min(w->Text.size(), size_t(WParam) - 1);
      std::copy_n(w->Text.data(), n, buf);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    case WM_CLOSE: DestroyWindow(Wnd); return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(LParam);
      if (!wp) return 0;
      PWnd hold = Hold(w);
      if (!(wp->flags & SWP_NOCLIENTMOVE)) {
        TPoint o = w->IsTopLevel() ? ClientOrigin(w)
                                   : TPoint(w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top);
        Send(w, WM_MOVE, 0, MAKELPARAM(o.X, o.Y));
      }
      if (!w->Destroyed && !(wp->flags & SWP_NOCLIENTSIZE)) {
        int kind = (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(w, WM_SIZE, WPARAM(kind), MAKELPARAM(w->Client.Width(), w->Client.Height()));
      }
      return 0;
    }
    case WM_SETCURSOR: {
      if (w->Child() && w->Parent) {
        if (Send(w->Parent, WM_SETCURSOR, WParam, LParam)) return TRUE;
      }
      int hit = int(int16_t(LOWORD(uintptr_t(LParam))));
      UINT mouse = HIWORD(uintptr_t(LParam));
      if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
          // A click on a window disabled by a modal one brings that one up.
          TWnd* top = TopLevelOf(w);
          if (HWND popup = GetWindow(top->Handle, GW_ENABLEDPOPUP)) SetActiveWindow(popup);
          MessageBeep(0);
        }
        return FALSE;
      }
      HCURSOR cur = IDC_ARROW;
      switch (hit) {
        case HTCLIENT:
          if (!w->Class || !w->Class->Cursor) return FALSE;
          cur = w->Class->Cursor;
          break;
        case HTLEFT:
        case HTRIGHT: cur = IDC_SIZEWE; break;
        case HTTOP:
        case HTBOTTOM: cur = IDC_SIZENS; break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
        case HTGROWBOX: cur = IDC_SIZENWSE; break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: cur = IDC_SIZENESW; break;
        default: break;
      }
      SetCursor(cur);
      return TRUE;
    }
    case WM_MOUSEACTIVATE:
      if (w->Child() && w->Parent) {
        if (LRESULT r = Send(w->Parent, WM_MOUSEACTIVATE, WParam, LParam)) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(WParam) != WA_INACTIVE && !HIWORD(WParam)) {
        if (TWnd* f = Find(c.Focus); !f || !IsDescendant(w, f)) SetFocus(Wnd);
      }
      return 0;
    case WM_NCLBUTTONDOWN: {
      int hit = int(WParam);
      if (w->Style & WS_DISABLED) return 0;
      if (hit == HTCAPTION) {
        Send(w, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, LParam);
      } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        Send(w, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), LParam);
      } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        TrackCaptionButton(w, hit);
      } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
        TrackScrollBar(w, hit, TPoint(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)));
      }
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      // A quick second press on a scroll bar is another press.
      if (WParam == HTHSCROLL || WParam == HTVSCROLL) return DefWindowProc(Wnd, WM_NCLBUTTONDOWN, WParam, LParam);
      if (WParam == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
        Send(w, WM_SYSCOMMAND, (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, LParam);
      else if (WParam == HTSYSMENU && (w->Style & WS_SYSMENU))
        Send(w, WM_SYSCOMMAND, SC_CLOSE, LParam);
      return 0;
    case WM_SYSCOMMAND:
      switch (WParam & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE: RunSizeMoveLoop(w, WParam); break;
        case SC_MINIMIZE: ShowWindow(Wnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(Wnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(Wnd, SW_RESTORE); break;
        case SC_CLOSE: Send(w, WM_CLOSE, 0, 0); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (WParam == VK_F4 && (LParam & (1 << 29)) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        TWnd* top = TopLevelOf(w);
        Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_RBUTTONUP: {
      TPoint p(GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam));
      ClientToScreen(Wnd, &p);
      Send(w, WM_CONTEXTMENU, WPARAM(Wnd), MAKELPARAM(p.X, p.Y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (w->Child() && w->Parent) return Send(w->Parent, Msg, WParam, LParam);
      return 0;
    case WM_CANCELMODE:
      if (c.Capture == Wnd) ReleaseCapture();
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
  }
}

}  // namespace yx
