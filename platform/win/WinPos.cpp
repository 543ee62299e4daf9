// Geometry, z-order, showing, minimising and maximising, activation.
#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

// Works out the default non-client thickness on each side from the styles alone. The frame width b
// comes from the strongest frame style present, the client edge adds 2, the static edge adds 1,
// and the scroll bars add to the right and bottom only. The result is four per-side thicknesses,
// not a rectangle. Example: a thick frame of 4 with a caption of 23 and a client edge gives Left
// 6, Top 29, Right 6, Bottom 6.
TRect DefaultNonClient(DWORD Style, DWORD ExStyle) {
  int b = 0;
  if (Style & WS_THICKFRAME)
    b = GetSystemMetrics(SM_CXSIZEFRAME);
  else if ((Style & WS_DLGFRAME) || (ExStyle & WS_EX_DLGMODALFRAME))
    b = GetSystemMetrics(SM_CXFIXEDFRAME);
  else if (Style & WS_BORDER)
    b = GetSystemMetrics(SM_CXBORDER);
  int edge = ((ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((ExStyle & WS_EX_STATICEDGE) ? 1 : 0);
  int cap = 0;
  // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so a caption needs both bits set. A tool window takes
  // the small caption height.
  if ((Style & WS_CAPTION) == WS_CAPTION)
    cap = GetSystemMetrics((ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  int vs = (Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int hs = (Style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  return TRect(b + edge, b + cap + edge, b + edge + vs, b + edge + hs);
}

// Returns the monitor that shares the largest area with R. When R meets no monitor, it returns the
// one whose bounds lie nearest R's centre. The cached monitor list is refreshed first if it is
// empty.
TMonitorDesc MonitorOfRect(const TRect& R) {
  TCore& c = Core();
  if (c.Monitors.empty()) RefreshMonitors();
  const TMonitorDesc* best = nullptr;
  int64_t bestArea = 0;
  for (auto& m : c.Monitors) {
    TRect i;
    if (!IntersectRect(i, m.Bounds, R)) continue;
    // The area is computed in 64 bits because a width times a height, such as 50000 by 50000,
    // overflows int.
    int64_t a = int64_t(i.Width()) * i.Height();
    // The comparison is strict, so a tie keeps the earlier monitor, and a zero-area intersection
    // is never chosen.
    if (a > bestArea) {
      bestArea = a;
      best = &m;
    }
  }
  if (!best) {
    // Nearest by the distance of the rectangle's centre.
    double bestD = 1e300;
    double cx = (R.Left + R.Right) / 2.0, cy = (R.Top + R.Bottom) / 2.0;
    for (auto& m : c.Monitors) {
      // Gives the distance along one axis from the centre to the monitor's span, which is 0 when
      // the centre lies inside it. Example: cx -100 against Left 0 and Right 1920 gives 100.
      double dx = std::max({double(m.Bounds.Left) - cx, 0.0, cx - double(m.Bounds.Right)});
      double dy = std::max({double(m.Bounds.Top) - cy, 0.0, cy - double(m.Bounds.Bottom)});
      // The squared distance is enough for comparing, so no square root is taken.
      double d = dx * dx + dy * dy;
      if (d < bestD) {
        bestD = d;
        best = &m;
      }
    }
  }
  return best ? *best : c.Monitors.front();
}

TMonitorDesc PlacementMonitor(TWnd* W) {
  // A child window is judged by where it sits on the screen now.
  if (!W->IsTopLevel()) return MonitorOfRect(ScreenRect(W));
  // A minimised window is parked off the screen: it belongs where it will
  // be restored.
  bool parked = (W->Style & WS_MINIMIZE) || W->Rect.IsEmpty();
  return MonitorOfRect(parked ? W->NormalRect : W->Rect);
}

// Sets the MINMAXINFO defaults for maximising on the target monitor. The maximised frame overhangs
// the work area by b on each side, and the position is relative to the monitor's origin. Example:
// work area 0,0,1920,1040 on bounds 0,0,1920,1080 with b 4 gives ptMaxSize 1928x1048 and
// ptMaxPosition (-4,-4). Without a target, the monitor comes from PlacementMonitor.
void FillMinMaxInfo(TWnd* W, MINMAXINFO& Info, const TMonitorDesc* Target) {
  TMonitorDesc mon = Target ? *Target : PlacementMonitor(W);
  TRect nc = DefaultNonClient(W->Style, W->ExStyle);
  // nc.Left already includes any client or static edge, so b covers those edges as well. It stays
  // 0 for a window with no frame style.
  int b = (W->Style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) ? nc.Left : 0;
  // The whole structure is zeroed first, so fields set nowhere below read as zero.
  Info = MINMAXINFO();
  Info.ptMaxSize = TPoint(mon.WorkArea.Width() + 2 * b, mon.WorkArea.Height() + 2 * b);
  Info.ptMaxPosition = TPoint(mon.WorkArea.Left - mon.Bounds.Left - b, mon.WorkArea.Top - mon.Bounds.Top - b);
  Info.ptMinTrackSize = TPoint(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
  Info.ptMaxTrackSize = TPoint(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK));
}

// Takes a snapshot of a top-level window for the window backend. A minimised window counts as not
// visible. Region is the raw pointer from W->Region.get(), so W keeps ownership of it.
TTopLevelInfo TopInfo(TWnd* W) {
  TTopLevelInfo i;
  i.Handle = W->Handle;
  i.Bounds = W->Rect;
  i.Visible = W->Visible() && !(W->Style & WS_MINIMIZE);
  i.Layered = W->ExStyle & WS_EX_LAYERED;
  i.Popup = W->Style & WS_POPUP;
  i.TopMost = W->ExStyle & WS_EX_TOPMOST;
  i.Owner = W->Owner;
  i.Region = W->Region.get();
  return i;
}

void NotifyTopChanged(TWnd* W) {
  // Only top-level windows that are not message-only ever reach the backend.
  if (W && W->IsTopLevel() && !W->MessageOnly) WindowBackend().WindowChanged(TopInfo(W));
}

// Passes the handles of the visible top-level windows in the order of Desktop.Children. The front
// of that list is the top of the stack, because ZOrderInsert places HWND_TOP and HWND_TOPMOST at
// index 0.
void RestackTopLevels() {
  std::vector<HWND> order;
  for (TWnd* t : Core().Desktop.Children)
    if (t->Visible()) order.push_back(t->Handle);
  WindowBackend().ZOrderChanged(order);
}

namespace {

// Owned windows stay above their owners, except decorations inserted
// directly below them; topmost windows above the rest; windows owned by a
// topmost window are topmost.
bool SitsBelowOwner(TWnd* T) {
  // The topmost test XORs the two ExStyles, so a decoration stays below its owner only when the
  // owner has the same parent and the same topmost state.
  if (!T->BelowOwner || !T->Owner) return false;
  TWnd* o = Find(T->Owner);
  return o && o->Parent == T->Parent && ((o->ExStyle ^ T->ExStyle) & WS_EX_TOPMOST) == 0;
}

// Owned windows below their owners move just above them.
bool LiftOwned(std::vector<TWnd*>& V) {
  bool any = false;
  // Each pass makes at most one move and then starts over. The cap of n*n+1 passes bounds the loop
  // in case moves keep undoing each other.
  for (size_t guard = 0; guard < V.size() * V.size() + 1; ++guard) {
    bool changed = false;
    for (size_t i = 0; i < V.size() && !changed; ++i) {
      TWnd* t = V[i];
      // A window with no owner, and a decoration meant to sit below its owner, are never lifted.
      if (!t->Owner || SitsBelowOwner(t)) continue;
      for (size_t j = 0; j < i; ++j)
        if (V[j]->Handle == t->Owner) {
          // Because j is less than i, the erase leaves index j unchanged, so t lands directly
          // above its owner.
          V.erase(V.begin() + ptrdiff_t(i));
          V.insert(V.begin() + ptrdiff_t(j), t);
          changed = true;
          break;
        }
    }
    if (!changed) break;
    any = true;
  }
  return any;
}

// Decorations go directly below their owners (after the ones of the same
// owner that are above them now, keeping their order).
bool SinkDecorations(std::vector<TWnd*>& V) {
  // Decorations are handled in their current top-to-bottom order. Each one is taken out and put
  // back just below its owner, after any decorations of the same owner already placed in this
  // call. That keeps the earlier ones above the later ones.
  std::vector<TWnd*> below;
  for (TWnd* t : V)
    if (SitsBelowOwner(t)) below.push_back(t);
  bool any = false;
  std::vector<TWnd*> placed;
  for (TWnd* t : below) {
    std::vector<TWnd*> before = V;
    V.erase(std::remove(V.begin(), V.end(), t), V.end());
    size_t pos = size_t(std::find_if(V.begin(), V.end(), [&](TWnd* k) { return k->Handle == t->Owner; }) - V.begin());
    // The owner is not among these siblings, so the list is restored and the decoration stays
    // where it was.
    if (pos == V.size()) {
      V = before;
      continue;
    }
    ++pos;
    while (pos < V.size() && V[pos]->Owner == t->Owner && SitsBelowOwner(V[pos]) &&
           std::find(placed.begin(), placed.end(), V[pos]) != placed.end())
      ++pos;
    V.insert(V.begin() + ptrdiff_t(pos), t);
    placed.push_back(t);
    // A decoration that was already in the right place does not count as a change.
    any = any || V != before;
  }
  return any;
}

// Restores the rules for the top-level stack. Topmost is inherited from the owner in a single pass
// and is never cleared here. stable_partition then moves every topmost window to the front,
// keeping the order within each band.
void NormalizeTopOrder() {
  TCore& c = Core();
  auto& v = c.Desktop.Children;
  for (TWnd* t : v)
    if (t->Owner)
      if (TWnd* o = Find(t->Owner); o && (o->ExStyle & WS_EX_TOPMOST)) t->ExStyle |= WS_EX_TOPMOST;
  std::stable_partition(v.begin(), v.end(), [](TWnd* t) { return (t->ExStyle & WS_EX_TOPMOST) != 0; });
  // Windows owned by a decoration go above it, which may leave it no
  // longer directly below its owner: settle both rules together.
  for (int round = 0; round < 4; ++round) {
    // The two rules can fight, for example a window owned by a decoration. The limit of four
    // rounds means the order may be left unsettled if they keep undoing each other.
    bool lifted = LiftOwned(v);
    bool sunk = SinkDecorations(v);
    if (!lifted && !sunk) break;
  }
}

// What may sit below its owner: a layered tool pop-up (a shadow or a piece
// of a border drawn around the owner) asked to go right after the owner.
bool DecorationOf(TWnd* W, HWND InsertAfter) {
  // Only a layered tool pop-up that is not a child counts. It must also be placed with InsertAfter
  // equal to its own owner.
  return W->Owner && InsertAfter == W->Owner && (W->Style & WS_POPUP) && !(W->Style & WS_CHILD) &&
         (W->ExStyle & WS_EX_LAYERED) && (W->ExStyle & WS_EX_TOOLWINDOW);
}

// Gathers the owned windows of every generation among the top-level windows. The duplicate check
// also stops recursion on an ownership loop.
void CollectOwned(TWnd* W, std::vector<TWnd*>& Out) {
  for (TWnd* t : Core().Desktop.Children)
    if (t->Owner == W->Handle && std::find(Out.begin(), Out.end(), t) == Out.end()) {
      Out.push_back(t);
      CollectOwned(t, Out);
    }
}

}  // namespace

// Moves W within its parent's children list, whose front is the top. A child window's placement
// ignores topmost. HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST and an unknown handle all put it first,
// and HWND_BOTTOM puts it last. Top-level windows also keep the topmost band and are normalised
// afterwards.
void ZOrderInsert(TWnd* W, HWND InsertAfter) {
  TCore& c = Core();
  TWnd* p = W->Parent;
  if (!p) return;
  auto& v = p->Children;
  // W is removed first so it never appears twice and every index below counts the list without it.
  // Inserting a window after itself therefore finds no match.
  v.erase(std::remove(v.begin(), v.end(), W), v.end());
  if (p != &c.Desktop) {
    size_t pos = 0;
    if (InsertAfter == HWND(HWND_BOTTOM)) {
      pos = v.size();
    } else if (InsertAfter != HWND(HWND_TOP) && InsertAfter != HWND(HWND_TOPMOST) &&
               InsertAfter != HWND(HWND_NOTOPMOST)) {
      auto it = std::find_if(v.begin(), v.end(), [&](TWnd* k) { return k->Handle == InsertAfter; });
      pos = it == v.end() ? 0 : size_t(it - v.begin()) + 1;
    }
    v.insert(v.begin() + ptrdiff_t(pos), W);
    return;
  }
  // An explicit place decides whether a decoration stays below its owner.
  W->BelowOwner = DecorationOf(W, InsertAfter);
  // Returns the index of the first non-topmost window, or the list size when every window is
  // topmost.
  auto firstNormal = [&]() {
    return size_t(std::find_if(v.begin(), v.end(), [](TWnd* t) { return !(t->ExStyle & WS_EX_TOPMOST); }) -
                  v.begin());
  };
  size_t pos;
  if (InsertAfter == HWND(HWND_TOPMOST)) {
    W->ExStyle |= WS_EX_TOPMOST;
    pos = 0;
  } else if (InsertAfter == HWND(HWND_NOTOPMOST)) {
    W->ExStyle &= ~WS_EX_TOPMOST;
    pos = firstNormal();
  } else if (InsertAfter == HWND(HWND_TOP)) {
    pos = (W->ExStyle & WS_EX_TOPMOST) ? 0 : firstNormal();
  } else if (InsertAfter == HWND(HWND_BOTTOM)) {
    // Sending a window to the bottom also drops it out of the topmost band.
    W->ExStyle &= ~WS_EX_TOPMOST;
    pos = v.size();
  } else {
    auto it = std::find_if(v.begin(), v.end(), [&](TWnd* t) { return t->Handle == InsertAfter; });
    if (it == v.end()) {
      // An InsertAfter not among the top-level windows is treated like HWND_TOP.
      pos = (W->ExStyle & WS_EX_TOPMOST) ? 0 : firstNormal();
    } else {
      pos = size_t(it - v.begin()) + 1;
      size_t fn = firstNormal();
      // Keep the bands: a topmost window never goes below the band.
      if ((W->ExStyle & WS_EX_TOPMOST) && pos > fn) pos = fn;
      // Example: with [T1, T2, N1, N2], a normal window inserted after T1 gets pos 1. fn is 2, so
      // it is moved to 2, directly above N1.
      if (!(W->ExStyle & WS_EX_TOPMOST) && pos < fn) pos = fn;
    }
  }
  v.insert(v.begin() + ptrdiff_t(pos), W);
  // Normalising may move W again, to keep owned windows above their owners or to keep decorations
  // below them.
  NormalizeTopOrder();
}

namespace {

// Owned windows come along when their owner is raised.
void RaiseOwned(TWnd* W) {
  // Moves every window W owns, directly or through other owned windows, to just above W. They keep
  // their current relative order.
  TCore& c = Core();
  std::vector<TWnd*> owned;
  CollectOwned(W, owned);
  if (owned.empty()) return;
  auto& v = c.Desktop.Children;
  // Keep their present relative order.
  std::vector<TWnd*> ordered;
  for (TWnd* t : v)
    if (std::find(owned.begin(), owned.end(), t) != owned.end()) ordered.push_back(t);
  for (TWnd* t : ordered) v.erase(std::remove(v.begin(), v.end(), t), v.end());
  auto pos = std::find(v.begin(), v.end(), W);
  // Inserting before W's position places the owned windows above W.
  v.insert(pos, ordered.begin(), ordered.end());
  NormalizeTopOrder();
}

// Frame and erase of windows that were just shown or resized are painted at
// once, as on the platform; WM_PAINT follows from the queue.
void SyncPaint(TWnd* W) {
  // Sends the frame paint and the background erase for W and its visible children right away. The
  // erase is clipped to the part of the update region inside the client area.
  if (!ReallyVisible(W) || W->Destroyed) return;
  PWnd hold = Hold(W);
  if (W->NeedNCPaint) {
    W->NeedNCPaint = false;
    Send(W, WM_NCPAINT, 1, 0);
  }
  if (W->NeedErase && !W->Destroyed && !(W->Style & WS_MINIMIZE)) {
    TRect cl = W->Client;
    TRegion upd;
    // Update is held in window coordinates, as the offset by the client's top-left below shows.
    // Example: client at (4,27) and update (10,30,50,60) give a clip of (6,3,46,33) in client
    // coordinates.
    upd.Assign(W->Update);
    upd.IntersectWith(cl);
    if (!upd.IsEmpty()) {
      HDC dc = GetDCEx(W->Handle, nullptr, DCX_CACHE);
      if (dc) {
        // Only the part of the client area that needs painting.
        upd.Offset(-cl.Left, -cl.Top);
        ExtSelectClipRgn(dc, &upd, RGN_AND);
        // The erase need is cleared only when the handler reports that it erased.
        if (Send(W, WM_ERASEBKGND, WPARAM(dc), 0)) W->NeedErase = false;
        ReleaseDC(W->Handle, dc);
      }
    } else {
      // The pending update lies entirely outside the client area, so there is nothing to erase.
      W->NeedErase = false;
    }
  }
  // The children are walked from a copy, and each one is checked again, because the messages above
  // can destroy or reparent windows.
  std::vector<TWnd*> kids = W->Children;
  for (TWnd* k : kids)
    if (!k->Destroyed && k->Parent == W) SyncPaint(k);
}

// What one SetWindowPos changes, worked out step by step.
struct TPosChange {
  // Carries one SetWindowPos call through its steps. Flags holds the flags as the
  // WM_WINDOWPOSCHANGING handler left them, and Top records whether the window is top-level.
  UINT Flags = 0;  // as WM_WINDOWPOSCHANGING left them
  bool Top = false;
  // The window rectangles are in parent coordinates. The client rectangles are relative to their
  // window rectangle.
  TRect OldRect, OldClient;
  // The client's top-left in parent coordinates, used later to tell whether the client area moved.
  TPoint OldClientOrigin;
  TRect NewRect, NewClient;
  bool Sized = false, Moved = false;
  bool Showing = false, Hiding = false, Restacked = false;
};

// Fills in the parts the flags say to ignore from the window's current rectangle, so
// WM_WINDOWPOSCHANGING sees a complete position. A negative size is clamped to 0.
WINDOWPOS RequestedPos(TWnd* W, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
  WINDOWPOS wp;
  wp.hwnd = W->Handle;
  wp.hwndInsertAfter = InsertAfter;
  wp.x = (Flags & SWP_NOMOVE) ? W->Rect.Left : X;
  wp.y = (Flags & SWP_NOMOVE) ? W->Rect.Top : Y;
  wp.cx = (Flags & SWP_NOSIZE) ? W->Rect.Width() : std::max(CX, 0);
  wp.cy = (Flags & SWP_NOSIZE) ? W->Rect.Height() : std::max(CY, 0);
  wp.flags = Flags;
  return wp;
}

// The window rectangle that WP asks for.
void PlanRect(TWnd* W, WINDOWPOS& Wp, TPosChange& P) {
  // Uses Wp as the WM_WINDOWPOSCHANGING handler may have rewritten it. A move keeps the old size,
  // and a resize keeps the possibly new top-left. Example: an old rect of (0,0,200,100) with x 50,
  // y 60 and cx 300 gives (50,60,350,160).
  UINT flags = P.Flags;
  if (P.Top && !(W->Style & WS_MINIMIZE) && !(flags & SWP_NOSIZE)) {
    // Nothing grows beyond what a surface can hold.
    Wp.cx = std::min(Wp.cx, 16384);
    Wp.cy = std::min(Wp.cy, 16384);
  }
  P.OldRect = W->Rect;
  P.OldClient = W->Client;
  P.OldClientOrigin = TPoint(P.OldRect.Left + P.OldClient.Left, P.OldRect.Top + P.OldClient.Top);
  TRect newRect = P.OldRect;
  if (!(flags & SWP_NOMOVE)) newRect = TRect(Wp.x, Wp.y, Wp.x + newRect.Width(), Wp.y + newRect.Height());
  if (!(flags & SWP_NOSIZE))
    newRect = TRect(newRect.Left, newRect.Top, newRect.Left + std::max(Wp.cx, 0), newRect.Top + std::max(Wp.cy, 0));
  P.NewRect = newRect;
  // Both flags compare against the old rectangle, so asking for the current geometry counts as
  // neither a move nor a resize.
  P.Sized = newRect.Width() != P.OldRect.Width() || newRect.Height() != P.OldRect.Height();
  P.Moved = newRect.Left != P.OldRect.Left || newRect.Top != P.OldRect.Top;
}

// The client area in the new rectangle: WM_NCCALCSIZE decides when the size
// or the frame changes. False when the window is gone.
bool PlanClient(TWnd* W, WINDOWPOS& Wp, TPosChange& P) {
  // Starts by keeping the old client offset. A minimised window gets an empty client area.
  P.NewClient = P.OldClient;
  if (W->Style & WS_MINIMIZE) {
    P.NewClient = TRect();
    return true;
  }
  // When the size and frame are unchanged, no WM_NCCALCSIZE is sent and the client keeps its
  // offset within the window.
  if (!P.Sized && !(P.Flags & SWP_FRAMECHANGED)) return true;
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = P.NewRect;
  p.rgrc[1] = P.OldRect;
  p.rgrc[2] = TRect(P.OldClientOrigin.X, P.OldClientOrigin.Y, P.OldClientOrigin.X + P.OldClient.Width(),
                    P.OldClientOrigin.Y + P.OldClient.Height());
  p.lppos = &Wp;
  // The handler returns the new client area in rgrc[0], in parent coordinates. Example: a new rect
  // of (100,100,500,400) with a returned (104,127,496,396) gives a client of (4,27,396,296).
  Send(W, WM_NCCALCSIZE, TRUE, LPARAM(&p));
  if (W->Destroyed) return false;
  TRect r = p.rgrc[0];
  const TRect& n = P.NewRect;
  P.NewClient = TRect(r.Left - n.Left, r.Top - n.Top, r.Right - n.Left, r.Bottom - n.Top);
  // These two lines clamp the client so its width and height are never negative.
  P.NewClient.Right = std::max(P.NewClient.Right, P.NewClient.Left);
  P.NewClient.Bottom = std::max(P.NewClient.Bottom, P.NewClient.Top);
  return true;
}

// Geometry, z-order and visibility take effect before anyone hears of them.
void Commit(TWnd* W, const WINDOWPOS& Wp, TPosChange& P) {
  // The state bits were already set by the caller, for example MinMaximize, so this step knows
  // which saved position to update.
  W->Rect = P.NewRect;
  W->Client = P.NewClient;
  // NormalRect follows the window only while it is neither minimised nor maximised. That keeps the
  // size a restore returns to.
  if (!(W->Style & (WS_MINIMIZE | WS_MAXIMIZE))) W->NormalRect = P.NewRect;
  if (W->Style & WS_MINIMIZE) W->MinPos = P.NewRect.TopLeft();
  if (W->Style & WS_MAXIMIZE) W->MaxPos = P.NewRect.TopLeft();
  if (P.Top && P.Sized) EnsureSurface(W);
  if (!(P.Flags & SWP_NOZORDER)) {
    auto& sib = W->Parent->Children;
    // The sibling list is copied so a real change of order can be told from a restack that left it
    // unchanged.
    std::vector<TWnd*> before = sib;
    ZOrderInsert(W, Wp.hwndInsertAfter);
    // Owned windows follow their owner up, unless the caller passed SWP_NOOWNERZORDER or the owner
    // went to the bottom.
    if (P.Top && !(P.Flags & SWP_NOOWNERZORDER) && Wp.hwndInsertAfter != HWND(HWND_BOTTOM)) RaiseOwned(W);
    P.Restacked = before != sib;
  }
  // These flags are set only for a real change. If both SHOW and HIDE are passed, only the one
  // opposite to the current state takes effect.
  P.Showing = (P.Flags & SWP_SHOWWINDOW) && !W->Visible();
  P.Hiding = (P.Flags & SWP_HIDEWINDOW) && W->Visible();
  if (P.Showing) W->Style |= WS_VISIBLE;
  if (P.Hiding) W->Style &= ~WS_VISIBLE;
}

void InvalidateChanged(TWnd* W, const TPosChange& P) {
  // SWP_NOREDRAW suppresses invalidation unless the visibility changes.
  if ((P.Flags & SWP_NOREDRAW) && !P.Showing && !P.Hiding) return;
  // A window whose picture comes from UpdateLayeredWindow is never painted
  // by the system: showing or moving it must not paint over that picture.
  if (P.Showing && !W->Ulw) {
    InvalidateCore(W, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  } else if (P.Sized || (P.Flags & SWP_FRAMECHANGED)) {
    // A resize without a show goes to WindowSizeChanged with the old rectangles and flags.
    WindowSizeChanged(W, P.OldRect, P.OldClient, P.Flags);
  }
  // For a child, the exposed area is the old rectangle minus the new one, shifted into the
  // parent's window coordinates by the parent's client offset. Example: moving from (0,0,100,50)
  // to (20,0,120,50) under a client at (4,27) exposes (4,27,24,77). A restack alone exposes
  // nothing, but it repaints the child itself.
  if (!P.Top && (P.Hiding || ((P.Moved || P.Sized) && W->Visible()) || (P.Restacked && W->Visible()))) {
    // The parent shares the surface: what the child left uncovered
    // shows the parent (and lower siblings) again.
    TWnd* p = W->Parent;
    const TRect &o = P.OldRect, &n = P.NewRect;
    TRegion exposed(TRect(o.Left + p->Client.Left, o.Top + p->Client.Top, o.Right + p->Client.Left,
                          o.Bottom + p->Client.Top));
    if (!P.Hiding)
      exposed.Subtract(TRect(n.Left + p->Client.Left, n.Top + p->Client.Top, n.Right + p->Client.Left,
                             n.Bottom + p->Client.Top));
    if (!exposed.IsEmpty()) InvalidateCore(p, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (!P.Hiding && !W->Ulw && (P.Moved || P.Restacked))
      InvalidateCore(W, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// WM_WINDOWPOSCHANGED reports where the window ended up, with
// SWP_NOCLIENTMOVE and SWP_NOCLIENTSIZE saying what of the client area did
// not change.
void SendPosChanged(TWnd* W, WINDOWPOS& Wp, const TPosChange& P) {
  // Reports the rectangle actually committed, which can differ from what was asked. The
  // NOCLIENTMOVE and NOCLIENTSIZE bits are recomputed from real comparisons rather than taken from
  // the caller.
  TPoint newClientOrigin(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top);
  Wp.x = W->Rect.Left;
  Wp.y = W->Rect.Top;
  Wp.cx = W->Rect.Width();
  Wp.cy = W->Rect.Height();
  Wp.flags = P.Flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
  if (newClientOrigin == P.OldClientOrigin) Wp.flags |= SWP_NOCLIENTMOVE;
  // SWP_STATECHANGED always reports the client size as changed, even when the numbers match.
  if (W->Client.Width() == P.OldClient.Width() && W->Client.Height() == P.OldClient.Height() &&
      !(P.Flags & SWP_STATECHANGED))
    Wp.flags |= SWP_NOCLIENTSIZE;
  Send(W, WM_WINDOWPOSCHANGED, 0, LPARAM(&Wp));
}

}  // namespace

// Runs one position change in order. It sends WM_WINDOWPOSCHANGING, plans the rectangle and client
// area, and commits them. It then invalidates, notifies the backend, paints the frame and erase,
// activates, and sends WM_WINDOWPOSCHANGED. Last come the show or hide events and handing on
// activation. It returns FALSE only for a missing or desktop window, or one destroyed by
// WM_WINDOWPOSCHANGING or WM_NCCALCSIZE. Later destruction still returns TRUE.
BOOL SetWindowPosCore(TWnd* W, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
  TCore& c = Core();
  if (!W || W->Destroyed || W == &c.Desktop) return FALSE;
  PWnd hold = Hold(W);
  TPosChange P;
  P.Top = W->IsTopLevel();
  // Child windows never take activation from this call.
  if (!P.Top) Flags |= SWP_NOACTIVATE;
  // A message-only window is never restacked, activated or shown.
  if (W->MessageOnly) Flags = (Flags | SWP_NOZORDER | SWP_NOACTIVATE) & ~SWP_SHOWWINDOW;
  WINDOWPOS wp = RequestedPos(W, InsertAfter, X, Y, CX, CY, Flags);
  if (!(Flags & SWP_NOSENDCHANGING)) {
    Send(W, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    if (W->Destroyed) return FALSE;
  }
  // The flags are read back after the handler, which may have changed them.
  P.Flags = wp.flags;
  PlanRect(W, wp, P);
  if (!PlanClient(W, wp, P)) return FALSE;
  Commit(W, wp, P);
  InvalidateChanged(W, P);
  if (P.Top) {
    if (P.Moved || P.Sized || P.Showing || P.Hiding || (P.Flags & SWP_FRAMECHANGED)) NotifyTopChanged(W);
    if (P.Restacked || P.Showing || P.Hiding) RestackTopLevels();
  }
  if ((P.Showing || P.Sized || (P.Flags & SWP_FRAMECHANGED)) && !(P.Flags & SWP_NOREDRAW)) SyncPaint(W);
  if (W->Destroyed) return TRUE;
  // Activation comes before WM_WINDOWPOSCHANGED.
  if (P.Top && !(P.Flags & SWP_NOACTIVATE) && W->Visible() && !(W->Style & WS_DISABLED) && c.Active != W->Handle)
    ActivateWindow(W, WA_ACTIVE, false);
  if (W->Destroyed) return TRUE;
  SendPosChanged(W, wp, P);
  if (W->Destroyed) return TRUE;
  if (P.Showing) NotifyWinEvent(EVENT_OBJECT_SHOW, W->Handle);
  if (P.Hiding) {
    NotifyWinEvent(EVENT_OBJECT_HIDE, W->Handle);
    // Hiding the active top-level window passes activation to another window.
    if (P.Top && c.Active == W->Handle) ActivateNextAfterHide(W);
  }
  return TRUE;
}

// Always activates the top-level ancestor of W. The old window gets WM_NCACTIVATE FALSE and
// WM_ACTIVATE WA_INACTIVE with the new handle. The high word of WM_ACTIVATE tells whether the
// window is minimised. Nothing more happens if W is already active, although the optional raise
// has still been done.
void ActivateWindow(TWnd* W, int How, bool BringToTop) {
  TCore& c = Core();
  if (!W || W->Destroyed) return;
  W = TopLevelOf(W);
  PWnd hold = Hold(W);
  if (BringToTop) SetWindowPosCore(W, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (W->Destroyed || c.Active == W->Handle) return;
  HWND oldHandle = c.Active;
  if (TWnd* old = Find(oldHandle)) {
    PWnd holdOld = Hold(old);
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->Style & WS_MINIMIZE) ? 1 : 0), LPARAM(W->Handle));
    if (W->Destroyed) return;
  }
  // Active and Foreground are set before the new window's messages, so GetActiveWindow in its
  // handlers already returns it.
  c.Active = W->Handle;
  c.Foreground = W->Handle;
  if (!c.AppActive) {
    c.AppActive = true;
    std::vector<HWND> tops;
    // Handles are collected first and looked up one at a time, so windows destroyed by earlier
    // WM_ACTIVATEAPP handlers are skipped.
    for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
    for (HWND h : tops)
      if (TWnd* t = Find(h)) Send(t, WM_ACTIVATEAPP, TRUE, 0);
    if (W->Destroyed) return;
  }
  Send(W, WM_NCACTIVATE, TRUE, 0);
  Send(W, WM_ACTIVATE, MAKEWPARAM(How, (W->Style & WS_MINIMIZE) ? 1 : 0), LPARAM(oldHandle));
  if (W->Destroyed) return;
  // Focus never stays in a window that is no longer active.
  if (TWnd* f = Find(c.Focus); f && !IsDescendant(W, f)) SetFocus(0);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, W->Handle);
}

namespace {
// Leaves no window active. The state is cleared before the old window hears WM_ACTIVATE, whose
// lParam is 0. Focus is cleared, and if the application counted as active, every top-level window
// gets WM_ACTIVATEAPP FALSE.
void DeactivateAll() {
  TCore& c = Core();
  TWnd* old = Find(c.Active);
  c.Active = 0;
  c.Foreground = 0;
  if (old) {
    PWnd hold = Hold(old);
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->Style & WS_MINIMIZE) ? 1 : 0), 0);
  }
  if (c.Focus) SetFocus(0);
  if (c.AppActive) {
    c.AppActive = false;
    std::vector<HWND> tops;
    for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
    for (HWND h : tops)
      if (TWnd* t = Find(h)) Send(t, WM_ACTIVATEAPP, FALSE, 0);
  }
}

// A candidate must be visible, enabled, not minimised, activatable and not message-only, and must
// not be the excluded window.
bool CanActivate(TWnd* t, TWnd* Except) {
  return t != Except && t->Visible() && !(t->Style & WS_DISABLED) && !(t->Style & WS_MINIMIZE) &&
         !(t->ExStyle & WS_EX_NOACTIVATE) && !t->MessageOnly;
}
}  // namespace

// Acts only if Hidden is still active. It prefers Hidden's owner, and otherwise takes the highest
// activatable top-level window that does not lie within Hidden. With no candidate, activation is
// dropped altogether.
void ActivateNextAfterHide(TWnd* Hidden) {
  TCore& c = Core();
  if (c.Active != Hidden->Handle) return;
  TWnd* next = nullptr;
  if (TWnd* o = Find(Hidden->Owner); o && CanActivate(o, Hidden)) next = o;
  if (!next)
    for (TWnd* t : c.Desktop.Children)
      if (CanActivate(t, Hidden) && !IsDescendant(Hidden, t)) {
        next = t;
        break;
      }
  if (next)
    ActivateWindow(next, WA_ACTIVE, false);
  else
    DeactivateAll();
}

}  // namespace wincore

using namespace wincore;

BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
  NoteThread();
  return SetWindowPosCore(Find(Wnd), InsertAfter, X, Y, CX, CY, Flags);
}

BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint) {
  // InsertAfter 0 has no effect because SWP_NOZORDER is set. Repaint FALSE becomes SWP_NOREDRAW.
  return SetWindowPos(Wnd, 0, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// Mon: the monitor the window maximises on (where it is, or where a
// minimised window would be restored).
TRect MaximizedRect(TWnd* W, const TMonitorDesc& Mon) {
  // A child fills its parent's client area at (0,0). A top-level window uses the MINMAXINFO
  // defaults as changed by WM_GETMINMAXINFO.
  if (!W->IsTopLevel()) {
    TWnd* p = W->Parent;
    return TRect(0, 0, p->Client.Width(), p->Client.Height());
  }
  MINMAXINFO mmi;
  FillMinMaxInfo(W, mmi, &Mon);
  Send(W, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
  // The position is relative to the monitor the window is maximised on.
  const TMonitorDesc& mon = Mon;
  // The lower bound is min(min, max) because std::clamp requires lo <= hi, even when a handler
  // sets a minimum above the maximum.
  int w = std::clamp(mmi.ptMaxSize.X, std::min(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X), mmi.ptMaxTrackSize.X);
  int h = std::clamp(mmi.ptMaxSize.Y, std::min(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y), mmi.ptMaxTrackSize.Y);
  // Example: with ptMaxPosition (-4,-4) on a monitor whose bounds start at (1920,0), x is 1916 and
  // y is -4.
  int x = mon.Bounds.Left + mmi.ptMaxPosition.X, y = mon.Bounds.Top + mmi.ptMaxPosition.Y;
  return TRect(x, y, x + w, y + h);
}

// Hides each visible owned window and marks it HiddenByOwner, so ShowOwned brings back only those.
// Windows that were already hidden stay unmarked.
void HideOwned(TWnd* W) {
  for (TWnd* t : OwnedWindows(W)) {
    if (!t->Visible()) continue;
    PWnd hold = Hold(t);
    Send(t, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
    if (t->Destroyed) continue;
    t->HiddenByOwner = true;
    SetWindowPosCore(t, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ShowOwned(TWnd* W) {
  for (TWnd* t : OwnedWindows(W)) {
    if (!t->HiddenByOwner) continue;
    PWnd hold = Hold(t);
    // The mark is cleared before the message, so a handler that destroys or hides the window does
    // not leave it marked.
    t->HiddenByOwner = false;
    Send(t, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    if (t->Destroyed) continue;
    SetWindowPosCore(t, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Minimise, maximise or restore with the platform's WINDOWPOS patterns.
void MinMaximize(TWnd* W, int Cmd, bool Activate) {
  // Changes the style bits before calling SetWindowPosCore, so PlanClient and Commit see the new
  // state. Minimising parks a top-level window at MINIMIZED_PARK_X/Y, or puts a child at (0,0),
  // with the minimised size. Maximising and restoring move to the computed target.
  TCore& c = Core();
  PWnd hold = Hold(W);
  bool wasMin = W->Style & WS_MINIMIZE, wasMax = W->Style & WS_MAXIMIZE;
  bool top = W->IsTopLevel();
  if (!W->Visible()) {
    // A hidden window hears WM_SHOWWINDOW TRUE before any state change, because each branch shows
    // it.
    Send(W, WM_SHOWWINDOW, TRUE, 0);
    if (W->Destroyed) return;
  }
  UINT act = Activate ? 0 : SWP_NOACTIVATE;
  if (Cmd == SW_MINIMIZE) {
    // A window that is already minimised is only shown.
    if (wasMin) {
      if (!W->Visible()) SetWindowPosCore(W, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | act);
      return;
    }
    // Remembers whether to return to the maximised state on the next restore.
    W->RestoreToMaximized = wasMax;
    W->Style = (W->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    int x = top ? MINIMIZED_PARK_X : 0, y = top ? MINIMIZED_PARK_Y : 0;
    SetWindowPosCore(W, 0, x, y, GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED),
                     SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_NOZORDER |
                         SWP_STATECHANGED);
    if (W->Destroyed) return;
    if (top && Activate) {
      // Shown minimised and active (SW_SHOWMINIMIZED).
      ActivateWindow(W, WA_ACTIVE, false);
    } else if (top && c.Active == W->Handle) {
      // A minimise without activation hands activation on if this window had it.
      ActivateNextAfterHide(W);
    }
    if (top && !W->Destroyed) HideOwned(W);
    return;
  }
  TRect target;
  // Restoring a minimised window that was maximised before returns it to the maximised state.
  if (Cmd == SW_MAXIMIZE || (Cmd == SW_RESTORE && wasMin && W->RestoreToMaximized)) {
    // A window that is already maximised is only shown, or activated and raised.
    if (wasMax && !wasMin) {
      if (!W->Visible()) SetWindowPosCore(W, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | act);
      else if (Activate && top) ActivateWindow(W, WA_ACTIVE, true);
      return;
    }
    // The monitor is chosen while WS_MINIMIZE is still set, so a minimised window maximises where
    // its normal rectangle lies rather than at the parked spot.
    TMonitorDesc mon = PlacementMonitor(W);
    W->Style &= ~WS_MINIMIZE;
    target = MaximizedRect(W, mon);
    if (W->Destroyed) return;
    W->Style |= WS_MAXIMIZE;
  } else {  // restore to normal
    if (!wasMin && !wasMax) {
      if (!W->Visible()) SetWindowPosCore(W, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | act);
      return;
    }
    W->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    target = W->NormalRect;
  }
  UINT flags = SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_STATECHANGED | act;
  // Without activation, the z-order is left alone and HWND_TOP is ignored.
  if (!Activate) flags |= SWP_NOZORDER;
  SetWindowPosCore(W, HWND(HWND_TOP), target.Left, target.Top, target.Width(), target.Height(), flags);
  if (W->Destroyed) return;
  if (wasMin && top) ShowOwned(W);
}

}  // namespace

// Returns whether the window was visible before the call. The show helper shows a hidden window
// with WM_SHOWWINDOW and SWP_SHOWWINDOW. For an already visible top-level window with activation
// allowed, it raises and activates instead. Child windows always get SWP_NOACTIVATE |
// SWP_NOZORDER.
BOOL ShowWindow(HWND Wnd, int Cmd) {
  NoteThread();
  TWnd* w = Find(Wnd);
  if (!w || w->MessageOnly) return FALSE;
  PWnd hold = Hold(w);
  BOOL was = w->Visible() ? TRUE : FALSE;
  bool top = w->IsTopLevel();
  bool minimized = w->Style & WS_MINIMIZE, maximized = w->Style & WS_MAXIMIZE;
  UINT childFlags = top ? 0 : (SWP_NOACTIVATE | SWP_NOZORDER);
  auto show = [&](UINT extra) {
    if (!w->Visible()) {
      Send(w, WM_SHOWWINDOW, TRUE, 0);
      if (w->Destroyed) return;
      SetWindowPosCore(w, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | childFlags | extra);
    } else if (!(extra & SWP_NOACTIVATE) && top) {
      SetWindowPosCore(w, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    }
  };
  switch (Cmd) {
    case SW_HIDE:
      // Hiding a hidden window sends nothing and returns FALSE, which equals was.
      if (!w->Visible()) return FALSE;
      Send(w, WM_SHOWWINDOW, FALSE, 0);
      if (w->Destroyed) return was;
      SetWindowPosCore(w, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (minimized || maximized)
        MinMaximize(w, SW_RESTORE, true);
      else
        show(0);
      break;
    case SW_SHOWNOACTIVATE:
      if (minimized || maximized)
        MinMaximize(w, SW_RESTORE, false);
      else
        show(SWP_NOACTIVATE);
      break;
    case SW_SHOW: show(0); break;
    case SW_SHOWNA: show(SWP_NOACTIVATE | SWP_NOZORDER); break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    // These three minimise without activating.
    case SW_FORCEMINIMIZE: MinMaximize(w, SW_MINIMIZE, false); break;
    case SW_SHOWMINIMIZED: MinMaximize(w, SW_MINIMIZE, true); break;
    case SW_MAXIMIZE: MinMaximize(w, SW_MAXIMIZE, true); break;
    // An unhandled command changes nothing.
    default: return was;
  }
  return was;
}

// Handles come from a running counter, and each one starts an empty batch. NumWindows is checked
// only for being negative.
HDWP BeginDeferWindowPos(int NumWindows) {
  if (NumWindows < 0) return 0;
  TCore& c = Core();
  HDWP h = c.NextDefer++;
  c.Defers[h] = {};
  return h;
}

// An unknown batch handle returns 0.
HDWP DeferWindowPos(HDWP Info, HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
  TCore& c = Core();
  auto it = c.Defers.find(Info);
  if (it == c.Defers.end()) return 0;
  if (!Find(Wnd)) {
    c.Defers.erase(it);  // the batch is abandoned, as on the platform
    return 0;
  }
  WINDOWPOS wp;
  wp.hwnd = Wnd;
  wp.hwndInsertAfter = InsertAfter;
  wp.x = X;
  wp.y = Y;
  wp.cx = CX;
  wp.cy = CY;
  wp.flags = Flags;
  // A later entry for the same window replaces the earlier one.
  for (auto& e : it->second)
    if (e.hwnd == Wnd) {
      e = wp;
      return Info;
    }
  it->second.push_back(wp);
  return Info;
}

BOOL EndDeferWindowPos(HDWP Info) {
  TCore& c = Core();
  auto it = c.Defers.find(Info);
  if (it == c.Defers.end()) return FALSE;
  // The batch is taken out and erased before it is applied, so handlers that use the same handle
  // find no batch. Entries run in insertion order, each as its own SetWindowPos call. The result
  // is TRUE whatever those calls return.
  std::vector<WINDOWPOS> list = std::move(it->second);
  c.Defers.erase(it);
  for (auto& wp : list)
    if (wp.hwnd) SetWindowPos(wp.hwnd, wp.hwndInsertAfter, wp.x, wp.y, wp.cx, wp.cy, wp.flags);
  return TRUE;
}

BOOL GetWindowRect(HWND Wnd, TRect* R) {
  TWnd* w = FindOrDesktop(Wnd);
  if (!w || !R) return FALSE;
  *R = ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND Wnd, TRect* R) {
  TWnd* w = FindOrDesktop(Wnd);
  if (!w || !R) return FALSE;
  // The desktop's client area is the virtual screen's size at (0,0).
  if (w == &Core().Desktop) {
    TRect v = VirtualScreenRect();
    *R = TRect(0, 0, v.Width(), v.Height());
  } else {
    *R = TRect(0, 0, w->Client.Width(), w->Client.Height());
  }
  return TRUE;
}

BOOL ClientToScreen(HWND Wnd, TPoint* P) {
  TWnd* w = FindOrDesktop(Wnd);
  if (!w || !P) return FALSE;
  // Adds the client origin from ClientOrigin, and ScreenToClient below subtracts it.
  TPoint o = ClientOrigin(w);
  P->X += o.X;
  P->Y += o.Y;
  return TRUE;
}

BOOL ScreenToClient(HWND Wnd, TPoint* P) {
  TWnd* w = FindOrDesktop(Wnd);
  if (!w || !P) return FALSE;
  TPoint o = ClientOrigin(w);
  P->X -= o.X;
  P->Y -= o.Y;
  return TRUE;
}

// A From or To of 0 or the desktop counts as origin (0,0), and an unknown handle returns 0 without
// touching the points. Example: a From origin of (100,50) and a To origin of (30,20) shift each
// point by (70,30). The return value packs dx into the low word and dy into the high word.
int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count) {
  TPoint a(0, 0), b(0, 0);
  if (From && From != GetDesktopWindow()) {
    TWnd* w = Find(From);
    if (!w) return 0;
    a = ClientOrigin(w);
  }
  if (To && To != GetDesktopWindow()) {
    TWnd* w = Find(To);
    if (!w) return 0;
    b = ClientOrigin(w);
  }
  int dx = a.X - b.X, dy = a.Y - b.Y;
  for (UINT i = 0; Points && i < Count; ++i) {
    Points[i].X += dx;
    Points[i].Y += dy;
  }
  return int(MAKELPARAM(dx, dy));
}

BOOL AdjustWindowRectEx(TRect* R, DWORD Style, BOOL, DWORD ExStyle) {
  if (!R) return FALSE;
  // Scroll bars are left out, and the menu argument is ignored. Example: a thick frame of 4 with a
  // caption of 23 turns (0,0,400,300) into (-4,-27,404,304).
  TRect nc = DefaultNonClient(Style & ~(WS_VSCROLL | WS_HSCROLL), ExStyle);
  R->Left -= nc.Left;
  R->Top -= nc.Top;
  R->Right += nc.Right;
  R->Bottom += nc.Bottom;
  return TRUE;
}

BOOL BringWindowToTop(HWND Wnd) { return SetWindowPos(Wnd, HWND(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND SetActiveWindow(HWND Wnd) {
  TCore& c = Core();
  // The previous active window is returned even when it does not change.
  HWND old = c.Active;
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  w = TopLevelOf(w);
  // A disabled top-level window is refused with 0.
  if (w->Style & WS_DISABLED) return 0;
  ActivateWindow(w, WA_ACTIVE, true);
  return old;
}

BOOL SetForegroundWindow(HWND Wnd) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  // Returns TRUE for any existing window, even when SetActiveWindow refuses a disabled one.
  SetActiveWindow(Wnd);
  return TRUE;
}

// A null handle means the application lost activation, so everything is deactivated if anything is
// still active. Otherwise the given top-level window is activated unless it is message-only or
// already active.
void FeedActivation(HWND Wnd) {
  NoteThread();
  if (!Wnd) {
    if (Core().Active || Core().AppActive) DeactivateAll();
    return;
  }
  TWnd* w = Find(Wnd);
  if (!w || !w->IsTopLevel() || w->MessageOnly) return;
  if (Core().Active == w->Handle) return;
  SetActiveWindow(Wnd);
}

HWND GetForegroundWindow() { return Core().Foreground; }
HWND GetActiveWindow() { return Core().Active; }

BOOL GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT* P) {
  TWnd* w = Find(Wnd);
  if (!w || !P) return FALSE;
  P->length = sizeof(WINDOWPLACEMENT);
  // showCmd is derived from the current state bits, and the positions come from the saved fields
  // kept by Commit.
  P->flags = w->RestoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  P->showCmd = (w->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                                                         : SW_SHOWNORMAL;
  P->ptMinPosition = w->MinPos;
  P->ptMaxPosition = w->MaxPos;
  P->rcNormalPosition = w->NormalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT* P) {
  TWnd* w = Find(Wnd);
  if (!w || !P) return FALSE;
  PWnd hold = Hold(w);
  w->NormalRect = P->rcNormalPosition;
  w->RestoreToMaximized = P->flags & WPF_RESTORETOMAXIMIZED;
  // A point of (-1,-1) leaves the saved minimised or maximised position unchanged.
  if (P->ptMinPosition.X != -1 || P->ptMinPosition.Y != -1) w->MinPos = P->ptMinPosition;
  if (P->ptMaxPosition.X != -1 || P->ptMaxPosition.Y != -1) w->MaxPos = P->ptMaxPosition;
  int cmd = int(P->showCmd);
  bool normalNow = !(w->Style & (WS_MINIMIZE | WS_MAXIMIZE));
  // The normal rectangle is applied at once only while the window is in the normal state and the
  // command keeps it there. Otherwise it waits for a later restore.
  if ((cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOW || cmd == SW_SHOWNA ||
       cmd == SW_SHOWNOACTIVATE || cmd == SW_HIDE) && normalNow) {
    TRect r = P->rcNormalPosition;
    SetWindowPosCore(w, 0, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(Wnd, cmd);
  return TRUE;
}

// Animates only AW_BLEND with a nonzero Time. Every other case simply shows or hides. The alpha
// ramps with the elapsed fraction, and the whole top-level window is marked dirty at each step.
// Messages are pumped for up to 10 ms between steps, counted as a modal loop. AnimAlpha -1 ends
// the override.
BOOL AnimateWindow(HWND Wnd, DWORD Time, DWORD Flags) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  bool hide = Flags & AW_HIDE;
  if (hide != (w->Visible() != 0)) return FALSE;  // nothing to animate
  PWnd hold = Hold(w);
  if (!(Flags & AW_BLEND) || Time == 0) {
    ShowWindow(Wnd, hide ? SW_HIDE : ((Flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA));
    return TRUE;
  }
  TCore& c = Core();
  auto setAlpha = [&](int a) {
    w->AnimAlpha = a;
    if (TWnd* top = TopLevelOf(w)) MarkDirty(top, TRect(0, 0, top->Rect.Width(), top->Rect.Height()));
  };
  if (!hide) {
    setAlpha(0);
    ShowWindow(Wnd, (Flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    UpdateWindow(Wnd);
  }
  uint64_t start = GetTickCount64(), end = start + Time;
  ++c.ModalLoops;
  try {
    for (uint64_t now = start; now < end && !w->Destroyed; now = GetTickCount64()) {
      double t = double(now - start) / double(Time);
      // Example: with Time 200 and 50 ms elapsed, t is 0.25, giving alpha 64 when showing and 191
      // when hiding.
      setAlpha(int(std::lround(255 * (hide ? 1 - t : t))));
      // The loop also stops early if pumping fails or the window is destroyed.
      if (!PumpUntil(std::min(end, now + 10))) break;
    }
  } catch (const EWaitStarved&) {
  }
  --c.ModalLoops;
  if (w->Destroyed) return TRUE;
  // The alpha override is dropped before the final hide or repaint, so the window returns to
  // normal drawing.
  w->AnimAlpha = -1;
  if (hide)
    ShowWindow(Wnd, SW_HIDE);
  else
    MarkDirty(TopLevelOf(w), TRect(0, 0, TopLevelOf(w)->Rect.Width(), TopLevelOf(w)->Rect.Height()));
  return TRUE;
}

}  // namespace yx
