// Painting: update regions, WM_PAINT and WM_ERASEBKGND, window and client
// DCs over the retained surfaces of top-level windows, window regions,
// layered windows and the composition of the desktop.
#include <algorithm>
#include <cstring>

#include "platform/gfx/Blend.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {
namespace wincore {

namespace {

// The window's own rectangle with its origin at its top-left corner.
TRect WholeWindow(TWnd* W) { return TRect(0, 0, W->Rect.Width(), W->Rect.Height()); }

// Region helpers that keep their shapes: a rectangle-and-region intersection.
void IntersectWithRegion(TRegion& R, const TRegion& Other, int DX, int DY) {
  // Other is copied so the offset does not change it.
  TRegion o;
  o.Assign(Other);
  o.Offset(DX, DY);
  R.CombineWith(o, RGN_AND);
}

// Removes child K's area from R. K->Rect is relative to its parent's client area, and DX, DY move
// it into R's coordinates. With a window region, only its shape inside K's rectangle is removed.
void SubtractWindow(TRegion& R, TWnd* K, int DX, int DY) {
  TRect kr(K->Rect.Left + DX, K->Rect.Top + DY, K->Rect.Right + DX, K->Rect.Bottom + DY);
  if (!R.IntersectsRect(kr)) return;
  if (!K->Region) {
    R.Subtract(kr);
    return;
  }
  TRegion kreg;
  kreg.Assign(*K->Region);
  kreg.Offset(kr.Left, kr.Top);
  kreg.IntersectWith(kr);
  R.CombineWith(kreg, RGN_DIFF);
}

}  // namespace

// Computes the part of W that is not clipped away, in W's window coordinates, or empty when W is
// destroyed or not really visible. It starts from the client or whole rectangle and cuts it by W's
// region. It then walks up to the top-level window, clipping by each parent's client area and
// region and, under WS_CLIPSIBLINGS, removing earlier siblings. Other top-level windows are not
// subtracted, since each keeps its own surface.
void VisibleRegion(TWnd* W, bool ClientOnly, bool ClipChildren, TRegion& r) {
  r.Clear();
  if (!W || W->Destroyed || !ReallyVisible(W)) return;
  r.SetRect(ClientOnly ? W->Client : WholeWindow(W));
  if (W->Region) IntersectWithRegion(r, *W->Region, 0, 0);
  TWnd* cur = W;
  int ox = 0, oy = 0;  // cur's window origin in W's window coordinates
  while (cur->Child() && cur->Parent && !cur->IsTopLevel()) {
    TWnd* p = cur->Parent;
    // px, py is the parent's window origin in W's coordinates. Example: W at (10,20) in a parent
    // whose client area starts at (3,25) gives px = -13, py = -45. The parent's client area then
    // begins at (-10,-20).
    int px = ox - cur->Rect.Left - p->Client.Left, py = oy - cur->Rect.Top - p->Client.Top;
    r.IntersectWith(TRect(px + p->Client.Left, py + p->Client.Top, px + p->Client.Right, py + p->Client.Bottom));
    if (p->Region) IntersectWithRegion(r, *p->Region, px, py);
    if (cur->Style & WS_CLIPSIBLINGS) {
      for (TWnd* s : p->Children) {
        // Siblings before cur in the list are the ones in front of it, so only those are removed.
        if (s == cur) break;
        if (s->Visible()) SubtractWindow(r, s, px + p->Client.Left, py + p->Client.Top);
      }
    }
    cur = p;
    ox = px;
    oy = py;
    // Stops early once nothing is left.
    if (r.IsEmpty()) return;
  }
  if (ClipChildren)
    for (TWnd* k : W->Children)
      if (k->Visible()) SubtractWindow(r, k, W->Client.Left, W->Client.Top);
}

// Adds a region, in W's window coordinates, to W's update region. Without RDW_FRAME the region is
// cut to the client area. An empty region stops here unless an internal paint is asked for.
// Children are reached unless RDW_NOCHILDREN or WS_CLIPCHILDREN prevents it, and RDW_ALLCHILDREN
// overrides both.
void InvalidateCore(TWnd* W, const TRegion* Rgn, UINT Flags) {
  if (!W || W->Destroyed || W == &Core().Desktop || W->MessageOnly) return;
  if (!ReallyVisible(W)) return;  // showing invalidates everything anyway
  TRegion region;
  if (Rgn)
    region.Assign(*Rgn);
  else
    region.SetRect((Flags & RDW_FRAME) ? WholeWindow(W) : W->Client);
  if (!(Flags & RDW_FRAME)) region.IntersectWith(W->Client);
  region.IntersectWith(WholeWindow(W));
  if (region.IsEmpty() && !(Flags & RDW_INTERNALPAINT)) return;
  if (Flags & RDW_INVALIDATE) {
    W->Update.CombineWith(region, RGN_OR);
    if (Flags & RDW_FRAME) {
      TRegion nc;
      nc.Assign(region);
      nc.Subtract(W->Client);
      if (!nc.IsEmpty()) W->NeedNCPaint = true;
    }
    if (Flags & RDW_ERASE) W->NeedErase = true;
  }
  if (Flags & RDW_INTERNALPAINT) W->InternalPaint = true;
  bool kids = (Flags & RDW_ALLCHILDREN) || (!(Flags & RDW_NOCHILDREN) && !(W->Style & WS_CLIPCHILDREN));
  if (!kids) return;
  for (TWnd* k : W->Children) {
    if (!k->Visible()) continue;
    // The child's origin in W's window coordinates. Example: child Left 5 under client Left 2
    // gives dx 7.
    int dx = k->Rect.Left + W->Client.Left, dy = k->Rect.Top + W->Client.Top;
    TRect kr(dx, dy, dx + k->Rect.Width(), dy + k->Rect.Height());
    if (!region.IntersectsRect(kr)) continue;
    TRegion kreg;
    kreg.Assign(region);
    kreg.IntersectWith(kr);
    kreg.Offset(-dx, -dy);
    // Each child gets RDW_FRAME, so its frame is included, but not the internal paint request.
    InvalidateCore(k, &kreg, (Flags | RDW_FRAME) & ~RDW_INTERNALPAINT);
  }
}

// Removes Rgn, in window coordinates, or everything. The erase and frame flags clear only when no
// update area remains; InternalPaint always clears. Children get the region moved into their own
// coordinates.
void ValidateCore(TWnd* W, const TRegion* Rgn, bool Children) {
  if (!W || W->Destroyed) return;
  if (Rgn)
    W->Update.CombineWith(*Rgn, RGN_DIFF);
  else
    W->Update.Clear();
  if (W->Update.IsEmpty()) {
    W->NeedErase = false;
    W->NeedNCPaint = false;
  }
  W->InternalPaint = false;
  if (!Children) return;
  for (TWnd* k : W->Children) {
    if (!Rgn) {
      ValidateCore(k, nullptr, true);
      continue;
    }
    int dx = k->Rect.Left + W->Client.Left, dy = k->Rect.Top + W->Client.Top;
    TRegion kreg;
    kreg.Assign(*Rgn);
    kreg.Offset(-dx, -dy);
    ValidateCore(k, &kreg, true);
  }
}

namespace {
bool NeedsPaint(TWnd* W) { return !W->Update.IsEmpty() || W->InternalPaint; }

// Searches depth first, a parent before its children. Hidden, minimized and message-only subtrees
// are skipped whole. Filter 0 accepts any window; otherwise only Filter or windows IsChild places
// under it.
TWnd* SearchPaint(TWnd* W, HWND Filter) {
  if (!W->Visible() || W->MessageOnly) return nullptr;
  if (W->Style & WS_MINIMIZE) return nullptr;
  if (NeedsPaint(W) && (Filter == 0 || W->Handle == Filter || IsChild(Filter, W->Handle))) return W;
  for (TWnd* k : W->Children)
    if (TWnd* f = SearchPaint(k, Filter)) return f;
  return nullptr;
}
}  // namespace

TWnd* FindWindowToPaint(HWND Filter) {
  TCore& c = Core();
  // A filter of HWND(-1) finds nothing.
  if (Filter == HWND(-1)) return nullptr;
  for (TWnd* t : c.Desktop.Children)
    if (TWnd* f = SearchPaint(t, Filter)) return f;
  return nullptr;
}

// Sends WM_PAINT when W needs it and is not already inside one. If the handler left W still
// needing paint, W is validated so it is not picked again. EraseOnly sends only a pending
// WM_NCPAINT. Children follow their parent, through copied handles.
void PaintNow(TWnd* W, bool Children, bool EraseOnly) {
  if (!W || W->Destroyed || !ReallyVisible(W)) return;
  PWnd hold = Hold(W);
  if (!EraseOnly && NeedsPaint(W) && !(W->Style & WS_MINIMIZE) && !W->InPaint) {
    Send(W, WM_PAINT, 0, 0);
    if (!W->Destroyed && NeedsPaint(W)) ValidateCore(W, nullptr, false);
  } else if (EraseOnly && !W->Destroyed) {
    if (W->NeedNCPaint) {
      W->NeedNCPaint = false;
      Send(W, WM_NCPAINT, 1, 0);
    }
  }
  if (!Children || W->Destroyed) return;
  std::vector<HWND> kids;
  for (TWnd* k : W->Children) kids.push_back(k->Handle);
  for (HWND h : kids) PaintNow(Find(h), true, EraseOnly);
}

namespace {
// Where the pixels a resize keeps wait while the surface is re-made. A drag
// resizes on every step, so the buffer stays (grown with some room) rather
// than being allocated, faulted in and freed each time.
TColor32* ResizeScratch(size_t Count) {
  static std::unique_ptr<TColor32[]> buf;
  static size_t cap = 0;
  // Grows to a quarter more than asked, e.g. 1000 pixels gives room for 1250. The old buffer is
  // freed before the new one is made, and it never shrinks. Its contents are not kept across
  // growth.
  if (cap < Count) {
    buf.reset();
    cap = Count + Count / 4;
    buf.reset(new TColor32[cap]);
  }
  return buf.get();
}
}  // namespace

void EnsureSurface(TWnd* Top) {
  // Each side is clamped to 0..16384, and the pixel count is capped at 2^26 by reducing the
  // height. Example: 16384 by 8192 is 2^27, so h becomes 2^26 / 16384 = 4096.
  int w = std::clamp(Top->Rect.Width(), 0, 16384), h = std::clamp(Top->Rect.Height(), 0, 16384);
  if (int64_t(w) * h > (int64_t(1) << 26)) h = int((int64_t(1) << 26) / std::max(w, 1));
  if (!Top->Surface) {
    Top->Surface = std::make_unique<TBitmap32>();
    Top->Surface->SetSize(w, h);
    return;
  }
  TBitmap32& s = *Top->Surface;
  if (s.Width() == w && s.Height() == h) return;
  // Resized in place: DCs handed out earlier keep pointing at the surface.
  // The part both sizes share keeps its pixels (unless all are about to be
  // replaced); the rest starts transparent black.
  const int cw = std::min(w, s.Width()), ch = std::min(h, s.Height());
  // UpdateLayeredWindow sets SurfaceReplaced around its own resize.
  if (Top->SurfaceReplaced || cw <= 0 || ch <= 0) {
    s.SetSize(w, h);
    return;
  }
  const size_t rowBytes = size_t(cw) * sizeof(TColor32);
  TColor32* keep = ResizeScratch(size_t(cw) * size_t(ch));
  // The shared top-left block is packed row by row into the scratch buffer, then written back
  // after SetSize.
  for (int y = 0; y < ch; ++y) std::memcpy(keep + size_t(y) * size_t(cw), s.ScanLine(y), rowBytes);
  s.SetSize(w, h);
  for (int y = 0; y < ch; ++y) std::memcpy(s.ScanLine(y), keep + size_t(y) * size_t(cw), rowBytes);
}

void ReleaseSurface(TWnd* Top) {
  if (!Top->Surface) return;
  // DCs still held on this window stop drawing instead of writing to freed
  // pixels.
  for (HDC dc : Top->SurfaceDCs)
    if (IsGdiObject(dc) && dc->Surface() == Top->Surface.get()) dc->SetSurface(nullptr);
  Top->SurfaceDCs.clear();
  Top->Surface.reset();
}

// R is in W's window coordinates. It is moved into the top-level window's coordinates, clipped to
// its bounds and merged into one bounding rectangle. Example: marking (0,0,10,10) and then
// (50,50,60,60) leaves (0,0,60,60).
void MarkDirty(TWnd* W, const TRect& R) {
  if (!W) return;
  TWnd* top = TopLevelOf(W);
  if (!top || !top->IsTopLevel()) return;
  TPoint o = OriginInTop(W);
  TRect r(R.Left + o.X, R.Top + o.Y, R.Right + o.X, R.Bottom + o.Y);
  TRect all = WholeWindow(top);
  TRect clipped;
  if (!IntersectRect(clipped, r, all)) return;
  if (top->SurfaceDirty.IsEmpty())
    top->SurfaceDirty = clipped;
  else
    UnionRect(top->SurfaceDirty, top->SurfaceDirty, clipped);
}

void FlushPresents() {
  TCore& c = Core();
  // Rectangles are collected and cleared before any Present. Marks made while the backend presents
  // are then kept for the next flush, and the window list is not walked while backend code runs.
  std::vector<std::pair<HWND, TRect>> dirty;
  for (TWnd* t : c.Desktop.Children)
    if (!t->SurfaceDirty.IsEmpty()) {
      dirty.emplace_back(t->Handle, t->SurfaceDirty);
      t->SurfaceDirty = TRect();
    }
  for (auto& d : dirty) WindowBackend().Present(d.first, d.second);
}

void WindowSizeChanged(TWnd* W, const TRect& OldRect, const TRect& OldClient, UINT Flags) {
  if (!ReallyVisible(W)) return;
  // The frame depends on the size: repaint it.
  TRegion nc(WholeWindow(W));
  nc.Subtract(W->Client);
  if (!nc.IsEmpty()) InvalidateCore(W, &nc, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  UINT cs = W->Class ? W->Class->Style : 0;
  bool wChanged = W->Client.Width() != OldClient.Width(), hChanged = W->Client.Height() != OldClient.Height();
  bool originMoved = W->Client.Left != OldClient.Left || W->Client.Top != OldClient.Top;
  // The whole client area, children included, is invalidated for SWP_NOCOPYBITS, a moved client
  // origin, a width change with CS_HREDRAW, a height change with CS_VREDRAW, or a frame change
  // while maximized.
  if ((Flags & SWP_NOCOPYBITS) || originMoved || (wChanged && (cs & CS_HREDRAW)) || (hChanged && (cs & CS_VREDRAW)) ||
      (Flags & SWP_FRAMECHANGED && (W->Style & WS_MAXIMIZE) != 0)) {
    InvalidateCore(W, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  } else {
    // Only what the larger client area uncovered.
    TRegion exposed(W->Client);
    // Example: a client area of 100×80 at (4,30) growing to 120×80 exposes x 104..124 over the
    // full height. Shrinking exposes nothing.
    exposed.Subtract(TRect(W->Client.Left, W->Client.Top, W->Client.Left + OldClient.Width(),
                           W->Client.Top + OldClient.Height()));
    if (!exposed.IsEmpty()) InvalidateCore(W, &exposed, RDW_INVALIDATE | RDW_ERASE);
  }
  (void)OldRect;
}

}  // namespace wincore

using namespace wincore;

// --- Update regions --------------------------------------------------------------

namespace {
// A client rectangle or region to window coordinates.
void ClientToWindowRegion(TWnd* W, const TRect* R, HRGN Rgn, TRegion& out) {
  out.Clear();
  // A region handle takes precedence over a rectangle, and neither means the whole client area. An
  // unknown handle gives an empty region.
  if (Rgn) {
    if (TRegion* src = RegionFromHandle(Rgn)) out.Assign(*src);
  } else if (R) {
    out.SetRect(*R);
  } else {
    out.SetRect(TRect(0, 0, W->Client.Width(), W->Client.Height()));
  }
  out.Offset(W->Client.Left, W->Client.Top);
}
}  // namespace

BOOL InvalidateRect(HWND Wnd, const TRect* R, BOOL Erase) {
  // A null rectangle invalidates the whole client area.
  return RedrawWindow(Wnd, R, nullptr, RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase) {
  return RedrawWindow(Wnd, nullptr, Rgn, RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
}

// Validation leaves child windows alone.
BOOL ValidateRect(HWND Wnd, const TRect* R) { return RedrawWindow(Wnd, R, nullptr, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL ValidateRgn(HWND Wnd, HRGN Rgn) { return RedrawWindow(Wnd, nullptr, Rgn, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL RedrawWindow(HWND Wnd, const TRect* Update, HRGN UpdateRgn, UINT Flags) {
  NoteThread();
  TCore& c = Core();
  // For the desktop each top-level window is redrawn whole, frame and all children included;
  // Update and UpdateRgn are ignored.
  if (Wnd == 0) {
    // The desktop: every top-level window.
    std::vector<HWND> tops;
    for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
    for (HWND h : tops) RedrawWindow(h, nullptr, nullptr, Flags | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
  }
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  PWnd hold = Hold(w);
  bool whole = !Update && !UpdateRgn;
  TRegion rgn;
  // With neither a rectangle nor a region, RDW_FRAME covers the whole window; otherwise the area
  // is taken from the client coordinates given.
  if (whole && (Flags & RDW_FRAME))
    rgn.SetRect(TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
  else
    ClientToWindowRegion(w, Update, UpdateRgn, rgn);
  if (Flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) InvalidateCore(w, &rgn, Flags & ~RDW_VALIDATE);
  if (Flags & RDW_VALIDATE) {
    // Validation reaches children by the same rule InvalidateCore uses.
    bool kids = (Flags & RDW_ALLCHILDREN) || (!(Flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
    ValidateCore(w, whole ? nullptr : &rgn, kids);
    if (Flags & RDW_NOFRAME) w->NeedNCPaint = false;
  }
  if (Flags & RDW_NOERASE) w->NeedErase = false;
  if (Flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  bool kids = !(Flags & RDW_NOCHILDREN);
  // Invalidation and validation come first, so an immediate paint sees their result.
  if (Flags & RDW_UPDATENOW)
    PaintNow(w, kids, false);
  else if (Flags & RDW_ERASENOW)
    PaintNow(w, kids, true);
  return TRUE;
}

BOOL UpdateWindow(HWND Wnd) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  // Paints w and its descendants now, whatever they need.
  PaintNow(w, true, false);
  return TRUE;
}

BOOL GetUpdateRect(HWND Wnd, TRect* R, BOOL Erase) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  TRegion u;
  u.Assign(w->Update);
  // Only the client part counts, in client coordinates, as a bounding box. An invalid frame alone
  // reports FALSE.
  u.IntersectWith(w->Client);
  u.Offset(-w->Client.Left, -w->Client.Top);
  if (R) *R = u.Box();
  // A pending erase is sent once, through a fresh DC, and marked done.
  if (Erase && w->NeedErase && !u.IsEmpty()) {
    w->NeedErase = false;
    HDC dc = GetDC(Wnd);
    Send(w, WM_ERASEBKGND, WPARAM(dc), 0);
    ReleaseDC(Wnd, dc);
  }
  return !u.IsEmpty();
}

int GetUpdateRgn(HWND Wnd, HRGN Rgn, BOOL Erase) {
  TWnd* w = Find(Wnd);
  TRegion* out = RegionFromHandle(Rgn);
  if (!w || !out) return ERROR;
  out->Assign(w->Update);
  out->IntersectWith(w->Client);
  out->Offset(-w->Client.Left, -w->Client.Top);
  // The erase goes through GetUpdateRect; the result is the region's type.
  if (Erase) GetUpdateRect(Wnd, nullptr, TRUE);
  return out->Type();
}

// --- DCs ------------------------------------------------------------------------

namespace {

TBitmap32& ScreenBuffer() {
  // A single screen bitmap, shared by every desktop DC and reused between calls.
  static TBitmap32* screen = new TBitmap32();
  return *screen;
}

// Every window of a top-level window draws into that window's surface. The device origin places W
// inside it, and the clip is W's visible region, narrowed by Extra when given. Returns null when W
// has no top-level window.
HDC MakeWindowDC(TWnd* W, bool WholeWindow, bool ClipChildren, const TRegion* Extra) {
  TWnd* top = TopLevelOf(W);
  if (!top || !top->IsTopLevel()) return nullptr;
  EnsureSurface(top);
  HDC dc = CreateSurfaceDC(top->Surface.get(), W->Handle);
  // Remembered until released (a freed DC's address may come back for a new
  // one, so entries go when the DC is released, not when it looks gone).
  auto& list = top->SurfaceDCs;
  if (std::find(list.begin(), list.end(), dc) == list.end()) list.push_back(dc);
  TPoint o = OriginInTop(W);
  TPoint dev = WholeWindow ? o : TPoint(o.X + W->Client.Left, o.Y + W->Client.Top);
  dc->SetDeviceOrigin(dev);
  TRegion vis;
  VisibleRegion(W, !WholeWindow, ClipChildren, vis);
  if (!WholeWindow) vis.Offset(-W->Client.Left, -W->Client.Top);
  if (Extra) vis.CombineWith(*Extra, RGN_AND);
  dc->SetSystemClip(&vis);
  return dc;
}

}  // namespace

HDC GetDCEx(HWND Wnd, HRGN Clip, DWORD Flags) {
  NoteThread();
  // A desktop DC is a snapshot: all windows are composed into the screen buffer now. Its origin
  // lets screen coordinates address that buffer.
  if (Wnd == 0 || Wnd == GetDesktopWindow()) {
    TRect v = VirtualScreenRect();
    TBitmap32& s = ScreenBuffer();
    if (s.Width() != v.Width() || s.Height() != v.Height()) s.SetSize(v.Width(), v.Height());
    ComposeDesktop(s, v.TopLeft());
    HDC dc = CreateSurfaceDC(&s, 0);
    dc->SetDeviceOrigin(TPoint(-v.Left, -v.Top));
    return dc;
  }
  TWnd* w = Find(Wnd);
  if (!w) return nullptr;
  bool whole = Flags & DCX_WINDOW;
  // Children are clipped when asked, or, for a client DC, when the window has WS_CLIPCHILDREN.
  bool clipKids = (Flags & DCX_CLIPCHILDREN) || (!whole && (w->Style & WS_CLIPCHILDREN));
  TRegion extra;
  const TRegion* ex = nullptr;
  // A clip handle of 1 is ignored, as WM_NCPAINT's wParam 1 stands for the whole window.
  if ((Flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) && Clip && HRGN(1) != Clip) {
    if (TRegion* r = RegionFromHandle(Clip)) {
      // The region is in screen coordinates, as WM_NCPAINT hands it.
      TRect sr = whole ? ScreenRect(w) : ScreenClient(w);
      extra.Assign(*r);
      extra.Offset(-sr.Left, -sr.Top);
      if (Flags & DCX_EXCLUDERGN) {
        // The exclusion becomes an intersection with its complement inside this large rectangle.
        TRegion all(TRect(-32768, -32768, 32767, 32767));
        all.CombineWith(extra, RGN_DIFF);
        extra.Assign(all);
      }
      ex = &extra;
    }
  }
  return MakeWindowDC(w, whole, clipKids, ex);
}

HDC GetDC(HWND Wnd) { return GetDCEx(Wnd, nullptr, DCX_CACHE); }
HDC GetWindowDC(HWND Wnd) { return GetDCEx(Wnd, nullptr, DCX_WINDOW | DCX_CACHE); }

namespace {
// Removes DC from its owner's top-level window list of surface DCs.
void ForgetSurfaceDC(HDC DC) {
  if (TWnd* w = Find(DC->Owner))
    if (TWnd* top = TopLevelOf(w)) {
      auto& list = top->SurfaceDCs;
      list.erase(std::remove(list.begin(), list.end(), DC), list.end());
    }
}
}  // namespace

// Returns 0 for anything that is not a DC. Wnd is ignored; the owner comes from the DC.
int ReleaseDC(HWND Wnd, HDC DC) {
  if (!DC || GetObjectType(DC) != OBJ_DC) return 0;
  ForgetSurfaceDC(DC);
  if (TWnd* w = Find(DC->Owner)) {
    TRect box;
    if (GetClipBox(DC, &box) != NULLREGION) {
      // Clip box is logical; the device origin maps it into the window.
      TPoint o = OriginInTop(w), dev = DC->DeviceOrigin();
      TPoint vp;
      GetViewportOrgEx(DC, &vp);
      // Example: a client DC of a window at (10,10) in its top-level window, with its client area
      // at (4,20), has device origin (14,30). With viewport (0,0) that gives dx 4, dy 20, client
      // to window coordinates.
      int dx = dev.X - o.X + vp.X, dy = dev.Y - o.Y + vp.Y;
      // The clip box is marked dirty so whatever was drawn gets presented.
      MarkDirty(w, TRect(box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy));
    }
  }
  (void)Wnd;
  DeleteDC(DC);
  return 1;
}

HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint) {
  NoteThread();
  TWnd* w = Find(Wnd);
  if (!w || !Paint) return nullptr;
  PWnd hold = Hold(w);
  TCore& c = Core();
  bool caret = c.Caret.Exists && c.Caret.Owner == Wnd;
  // The caret is hidden while painting; EndPaint shows it again.
  if (caret) HideCaret(Wnd);
  if (w->NeedNCPaint) {
    w->NeedNCPaint = false;
    Send(w, WM_NCPAINT, 1, 0);
    if (w->Destroyed) return nullptr;
  }
  TRegion upd;
  upd.Assign(w->Update);
  upd.IntersectWith(w->Client);
  upd.Offset(-w->Client.Left, -w->Client.Top);
  // The client part becomes the paint area and the update region is emptied. Invalidations made
  // during painting therefore come back as a new paint.
  w->Update.Clear();
  w->InternalPaint = false;
  bool erase = w->NeedErase;
  w->NeedErase = false;
  HDC dc = MakeWindowDC(w, false, w->Style & WS_CLIPCHILDREN, &upd);
  *Paint = PAINTSTRUCT();
  Paint->hdc = dc;
  Paint->rcPaint = upd.Box();
  // fErase is TRUE when the WM_ERASEBKGND handler returned 0.
  if (dc && erase) Paint->fErase = Send(w, WM_ERASEBKGND, WPARAM(dc), 0) ? FALSE : TRUE;
  // InPaint keeps PaintNow from sending another WM_PAINT until EndPaint.
  w->InPaint = true;
  return dc;
}

BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint) {
  TWnd* w = Find(Wnd);
  TCore& c = Core();
  // InPaint clears even without a PAINTSTRUCT.
  if (w) w->InPaint = false;
  if (Paint && Paint->hdc) {
    // rcPaint is moved into window coordinates and marked dirty for presenting.
    if (w) MarkDirty(w, TRect(Paint->rcPaint.Left + w->Client.Left, Paint->rcPaint.Top + w->Client.Top,
                              Paint->rcPaint.Right + w->Client.Left, Paint->rcPaint.Bottom + w->Client.Top));
    if (GetObjectType(Paint->hdc) == OBJ_DC) ForgetSurfaceDC(Paint->hdc);
    DeleteDC(Paint->hdc);
  }
  // The caret comes back only if this window still owns it.
  if (c.Caret.Exists && c.Caret.Owner == Wnd) ShowCaret(Wnd);
  return TRUE;
}

// A failed region lookup leaves the handle untouched; null removes the window region.
int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw) {
  TWnd* w = Find(Wnd);
  if (!w) return 0;
  PWnd hold = Hold(w);
  TRect oldScreen = ScreenRect(w);
  if (Rgn) {
    TRegion* r = RegionFromHandle(Rgn);
    if (!r) return 0;
    // The system owns the region from now on: keep a copy, free the handle.
    auto copy = std::make_unique<TRegion>();
    copy->Assign(*r);
    DeleteObject(Rgn);
    w->Region = std::move(copy);
  } else {
    w->Region.reset();
  }
  if (w->IsTopLevel()) NotifyTopChanged(w);
  if (Redraw && ReallyVisible(w)) {
    // The whole window and its children are repainted. For a child, the parent area under it is
    // repainted too, since a new shape can uncover it.
    InvalidateCore(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (!w->IsTopLevel()) {
      TWnd* p = w->Parent;
      // The child's rectangle in its parent's window coordinates.
      TRegion area(TRect(w->Rect.Left + p->Client.Left, w->Rect.Top + p->Client.Top, w->Rect.Right + p->Client.Left,
                         w->Rect.Bottom + p->Client.Top));
      InvalidateCore(p, &area, RDW_INVALIDATE | RDW_ERASE);
    }
    MarkDirty(w, TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
  }
  (void)oldScreen;
  return 1;
}

int GetWindowRgn(HWND Wnd, HRGN Rgn) {
  TWnd* w = Find(Wnd);
  TRegion* out = RegionFromHandle(Rgn);
  // ERROR when the window has no region; otherwise the caller's region receives a copy.
  if (!w || !out || !w->Region) return ERROR;
  out->Assign(*w->Region);
  return out->Type();
}

// Moves client pixels inside the top-level window's surface and invalidates what the move could
// not fill. Without a rectangle, child windows are moved by the same amount.
BOOL ScrollWindow(HWND Wnd, int DX, int DY, const TRect* Rect, const TRect* Clip) {
  TWnd* w = Find(Wnd);
  if (!w) return FALSE;
  PWnd hold = Hold(w);
  TRect area = Rect ? *Rect : TRect(0, 0, w->Client.Width(), w->Client.Height());
  TRect clip = area;
  if (Clip) IntersectRect(clip, clip, *Clip);
  TWnd* top = TopLevelOf(w);
  if (top && top->Surface && ReallyVisible(w) && (DX || DY)) {
    // Move the pixels that stay visible; the client origin in the surface:
    TPoint o = OriginInTop(w);
    o.X += w->Client.Left;
    o.Y += w->Client.Top;
    TRegion vis;
    VisibleRegion(w, true, false, vis);
    vis.Offset(-w->Client.Left, -w->Client.Top);
    TBitmap32 copy;
    // Reading from a snapshot lets overlapping source and destination use the old pixels.
    copy.Assign(*top->Surface);
    TRect dst = area;
    OffsetRect(dst, DX, DY);
    TRect target;
    if (IntersectRect(target, dst, clip)) {
      for (int y = target.Top; y < target.Bottom; ++y)
        for (int x = target.Left; x < target.Right; ++x) {
          int sx = x - DX, sy = y - DY;
          // A pixel moves only when both its source and its destination are visible. Example: DY
          // 10 gives row y the old row y-10.
          if (!vis.ContainsPoint(x, y) || !vis.ContainsPoint(sx, sy)) continue;
          int tx = x + o.X, ty = y + o.Y, ux = sx + o.X, uy = sy + o.Y;
          if (tx < 0 || ty < 0 || tx >= copy.Width() || ty >= copy.Height()) continue;
          if (ux < 0 || uy < 0 || ux >= copy.Width() || uy >= copy.Height()) continue;
          top->Surface->SetPixel(tx, ty, copy.Pixel(ux, uy));
        }
      MarkDirty(w, TRect(target.Left + w->Client.Left, target.Top + w->Client.Top, target.Right + w->Client.Left,
                         target.Bottom + w->Client.Top));
    }
    // Example: an area 100 rows tall with DY 10 and the same clip moves rows 10..100, so rows
    // 0..10 are invalidated.
    TRegion uncovered(clip);
    TRegion moved(dst);
    moved.IntersectWith(clip);
    // Pixels whose source was not visible could not be moved either.
    TRegion srcVis;
    srcVis.Assign(vis);
    srcVis.Offset(DX, DY);
    moved.CombineWith(srcVis, RGN_AND);
    uncovered.CombineWith(moved, RGN_DIFF);
    // Back to window coordinates for InvalidateCore.
    uncovered.Offset(w->Client.Left, w->Client.Top);
    InvalidateCore(w, &uncovered, RDW_INVALIDATE | RDW_ERASE);
  }
  if (!Rect) {
    std::vector<HWND> kids;
    for (TWnd* k : w->Children) kids.push_back(k->Handle);
    for (HWND h : kids)
      if (TWnd* k = Find(h))
        SetWindowPosCore(k, 0, k->Rect.Left + DX, k->Rect.Top + DY, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// --- Layered windows -------------------------------------------------------------------

BOOL SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags) {
  TWnd* w = Find(Wnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  // Leaves UpdateLayeredWindow mode. Flags other than alpha and colour key are dropped, and no
  // flags at all means constant alpha 255.
  bool wasUlw = w->Ulw;
  w->Ulw = false;
  w->LwaFlags = Flags & (LWA_ALPHA | LWA_COLORKEY);
  w->LwaAlpha = Alpha;
  w->LwaKey = Key;
  if (!w->LwaFlags) w->LwaFlags = LWA_ALPHA, w->LwaAlpha = 255;
  // After UpdateLayeredWindow content, the window must repaint through WM_PAINT.
  if (wasUlw) InvalidateCore(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  MarkDirty(w, TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags) {
  TWnd* w = Find(Wnd);
  // FALSE for windows in UpdateLayeredWindow mode or without attributes.
  if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->Ulw || !w->LwaFlags) return FALSE;
  if (Key) *Key = w->LwaKey;
  if (Alpha) *Alpha = w->LwaAlpha;
  if (Flags) *Flags = w->LwaFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND Wnd, HDC, const TPoint* Dst, const TSize* Size, HDC Src, const TPoint* SrcPos,
                         COLORREF Key, const BLENDFUNCTION* Blend, DWORD Flags) {
  TWnd* w = Find(Wnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED) || !w->IsTopLevel()) return FALSE;
  PWnd hold = Hold(w);
  if ((Flags & ULW_ALPHA) && !Blend) return FALSE;
  // A different position or size is applied first, without a redraw. The contents are then copied
  // into the whole surface.
  if (Dst || Size) {
    TPoint p = Dst ? *Dst : w->Rect.TopLeft();
    TSize s = Size ? *Size : TSize(w->Rect.Width(), w->Rect.Height());
    if (s.cx < 0 || s.cy < 0) return FALSE;
    if (p != w->Rect.TopLeft() || s.cx != w->Rect.Width() || s.cy != w->Rect.Height()) {
      // Every pixel is written below: a resize need not keep the old ones.
      w->SurfaceReplaced = true;
      SetWindowPosCore(w, 0, p.X, p.Y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      w->SurfaceReplaced = false;
    }
    if (w->Destroyed) return FALSE;
  }
  w->Ulw = true;
  w->LwaFlags = 0;
  w->UlwFlags = Flags;
  // The constant alpha is taken from Blend only with ULW_ALPHA; otherwise it is 255.
  w->UlwAlpha = (Flags & ULW_ALPHA) ? Blend->SourceConstantAlpha : 255;
  w->UlwKey = Key;
  EnsureSurface(w);
  TBitmap32& s = *w->Surface;
  // Content from the source DC's surface at SrcPos (device coordinates);
  // transparent black where the source has no pixels.
  TBitmap32* src = nullptr;
  TPoint sp = SrcPos ? *SrcPos : TPoint(0, 0);
  if (Src) {
    src = Src->Surface();
    // The source position includes the source DC's device origin.
    TPoint dev = Src->DeviceOrigin();
    sp.X += dev.X;
    sp.Y += dev.Y;
  }
  const int sw = s.Width(), sh = s.Height();
  if (src == &s) {
    // The window's own pixels shifted within themselves, in the order the
    // copy reads and writes them.
    for (int y = 0; y < sh; ++y) {
      TColor32* row = s.ScanLine(y);
      for (int x = 0; x < sw; ++x) {
        int sx = x + sp.X, sy = y + sp.Y;
        row[x] = (sx >= 0 && sy >= 0 && sx < sw && sy < sh) ? s.Pixel(sx, sy) : 0;
      }
    }
  } else {
    // Straight row copies: the columns [x0, x1) lie inside the source.
    const int64_t srcW = src ? src->Width() : 0, srcH = src ? src->Height() : 0;
    // Example: sw 100, srcW 80, sp.X -10 gives x0 10 and x1 90. Columns 10..89 then come from
    // source columns 0..79.
    const int x0 = int(std::clamp<int64_t>(-int64_t(sp.X), 0, sw));
    const int x1 = int(std::clamp<int64_t>(srcW - sp.X, x0, sw));
    for (int y = 0; y < sh; ++y) {
      TColor32* row = s.ScanLine(y);
      const int64_t sy = int64_t(y) + sp.Y;
      if (!src || sy < 0 || sy >= srcH || x0 >= x1) {
        std::fill(row, row + sw, 0u);
        continue;
      }
      std::fill(row, row + x0, 0u);
      std::memcpy(row + x0, src->ScanLine(int(sy)) + (int64_t(x0) + sp.X), size_t(x1 - x0) * sizeof(TColor32));
      std::fill(row + x1, row + sw, 0u);
    }
  }
  // Validation keeps WM_PAINT from overwriting the pixels just copied.
  ValidateCore(w, nullptr, true);  // nothing of it is painted by WM_PAINT
  MarkDirty(w, TRect(0, 0, w->Rect.Width(), w->Rect.Height()));
  return TRUE;
}

// Scales each colour channel by alpha/255; fully opaque pixels are left as they are. Example:
// 0x80FF0000 ends with red near 128.
void PremultiplyBitmap(TBitmap32& Bitmap) {
  TColor32* p = Bitmap.Bits();
  size_t n = size_t(Bitmap.Width()) * size_t(Bitmap.Height());
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = p[i], a = c >> 24;
    if (a == 255) continue;
    p[i] = (a << 24) | (Div255(((c >> 16) & 0xFF) * a) << 16) | (Div255(((c >> 8) & 0xFF) * a) << 8) |
           Div255((c & 0xFF) * a);
  }
}

// --- Composition --------------------------------------------------------------------------

const TBitmap32* WindowSurface(HWND Wnd) {
  TWnd* w = Find(Wnd);
  // Child windows have no surface of their own and return null.
  return w && w->IsTopLevel() ? w->Surface.get() : nullptr;
}

namespace {

// How a top-level window's pixels reach the screen.
struct TComposeMode {
  // false skips the window when composing and lets its pixels pass clicks.
  bool Draw = true;
  bool Premultiplied = false;  // UpdateLayeredWindow with ULW_ALPHA
  uint32_t Alpha = 255;        // constant alpha
  // Pixels matching Key, compared with alpha forced opaque, are left out.
  bool UseKey = false;
  TColor32 Key = 0;
};

// Non-layered windows compose as an opaque copy. UpdateLayeredWindow mode uses its own flags;
// otherwise the attributes decide.
TComposeMode ModeOf(TWnd* W) {
  TComposeMode m;
  if (W->ExStyle & WS_EX_LAYERED) {
    if (W->Ulw) {
      if (W->UlwFlags & ULW_ALPHA) {
        m.Premultiplied = true;
        m.Alpha = W->UlwAlpha;
      }
      if (W->UlwFlags & ULW_COLORKEY) m.UseKey = true, m.Key = Color32(TColor(W->UlwKey));
    } else if (W->LwaFlags) {
      if (W->LwaFlags & LWA_ALPHA) m.Alpha = W->LwaAlpha;
      if (W->LwaFlags & LWA_COLORKEY) m.UseKey = true, m.Key = Color32(TColor(W->LwaKey));
    } else {
      // A layered window shows nothing until it is given attributes or content.
      m.Draw = false;
    }
  }
  // A non-negative AnimAlpha scales the alpha, e.g. 255 with AnimAlpha 128 gives about 128.
  if (W->AnimAlpha >= 0) m.Alpha = Div255(m.Alpha * uint32_t(W->AnimAlpha));
  return m;
}

// Premultiplied spans apply the constant alpha to all four channels and skip fully transparent
// black. The result is source plus destination times (1 − source alpha), clamped to 255 and
// opaque. Other spans ignore source alpha: alpha 255 copies, 0 draws nothing, and anything else
// blends with BlendReg.
void ComposeSpan(const TComposeMode& M, const TColor32* S, TColor32* D, int N) {
  if (M.Premultiplied) {
    uint32_t k = M.Alpha;
    for (int i = 0; i < N; ++i) {
      uint32_t s = S[i];
      if (M.UseKey && (s | 0xFF000000u) == M.Key) continue;
      uint32_t sa = s >> 24;
      if (k != 255) {
        sa = Div255(sa * k);
        s = (sa << 24) | (Div255(((s >> 16) & 0xFF) * k) << 16) | (Div255(((s >> 8) & 0xFF) * k) << 8) |
            Div255((s & 0xFF) * k);
      }
      if (sa == 0 && (s & 0xFFFFFF) == 0) continue;
      uint32_t d = D[i], na = 255 - sa;
      // Example: a source of alpha 128 and red 128 over white gives 128 + Div255(255·127) = 255.
      uint32_t r = std::min<uint32_t>(255, ((s >> 16) & 0xFF) + Div255(((d >> 16) & 0xFF) * na));
      uint32_t g = std::min<uint32_t>(255, ((s >> 8) & 0xFF) + Div255(((d >> 8) & 0xFF) * na));
      uint32_t b = std::min<uint32_t>(255, (s & 0xFF) + Div255((d & 0xFF) * na));
      D[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return;
  }
  uint32_t a = M.Alpha;
  for (int i = 0; i < N; ++i) {
    uint32_t s = S[i] | 0xFF000000u;
    if (M.UseKey && s == M.Key) continue;
    if (a == 255) {
      D[i] = s;
    } else if (a != 0) {
      D[i] = BlendReg((s & 0x00FFFFFFu) | (a << 24), D[i] | 0xFF000000u) | 0xFF000000u;
    }
  }
}

}  // namespace

namespace wincore {
// X and Y are relative to the window. Pixels outside the surface, or a missing surface, count as
// shown. Keyed pixels and fully transparent premultiplied pixels do not.
bool LayeredPixelShown(TWnd* Top, int X, int Y) {
  TComposeMode m = ModeOf(Top);
  if (!m.Draw) return false;
  if (!Top->Surface || X < 0 || Y < 0 || X >= Top->Surface->Width() || Y >= Top->Surface->Height()) return true;
  TColor32 p = Top->Surface->Pixel(X, Y);
  if (m.UseKey && (p | 0xFF000000u) == m.Key) return false;
  return !(m.Premultiplied && (p >> 24) == 0);
}
}  // namespace wincore

void ComposeWindowPixels(HWND Wnd, TBitmap32& Dst, TPoint DstOrigin) {
  TWnd* w = Find(Wnd);
  if (!w || !w->IsTopLevel() || !w->Surface || !w->Visible() || (w->Style & WS_MINIMIZE)) return;
  TComposeMode m = ModeOf(w);
  if (!m.Draw) return;
  const TBitmap32& s = *w->Surface;
  // Example: a window at screen x -20 with DstOrigin (0,0) gives ox -20, so x0 20 skips its first
  // 20 columns.
  int ox = w->Rect.Left - DstOrigin.X, oy = w->Rect.Top - DstOrigin.Y;  // window origin in Dst
  int y0 = std::max(0, -oy), y1 = std::min(s.Height(), Dst.Height() - oy);
  int x0 = std::max(0, -ox), x1 = std::min(s.Width(), Dst.Width() - ox);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const TColor32* srow = s.ScanLine(y);
    TColor32* drow = Dst.ScanLine(y + oy) + ox;
    // With a window region, only the region's spans on each row are drawn.
    if (w->Region) {
      w->Region->ForEachSpan(y, x0, x1, [&](int l, int r) { ComposeSpan(m, srow + l, drow + l, r - l); });
    } else {
      ComposeSpan(m, srow + x0, drow + x0, x1 - x0);
    }
  }
}

// Fills the background and draws top-level windows back to front, the last in the list first. The
// caret and drag outline are then inverted over everything.
void ComposeDesktop(TBitmap32& Dst, TPoint DstOrigin) {
  TCore& c = Core();
  Dst.Clear(0xFF3A6EA5u);  // the desktop colour
  auto& v = c.Desktop.Children;
  for (auto it = v.rbegin(); it != v.rend(); ++it) ComposeWindowPixels((*it)->Handle, Dst, DstOrigin);
  auto invert = [&](const TRect& R) {
    TRect r(R.Left - DstOrigin.X, R.Top - DstOrigin.Y, R.Right - DstOrigin.X, R.Bottom - DstOrigin.Y);
    TRect b(0, 0, Dst.Width(), Dst.Height());
    if (!IntersectRect(r, r, b)) return;
    for (int y = r.Top; y < r.Bottom; ++y) {
      TColor32* row = Dst.ScanLine(y);
      // Inverting flips RGB and keeps the pixel opaque.
      for (int x = r.Left; x < r.Right; ++x) row[x] = (row[x] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
  };
  if (CaretVisibleNow()) invert(CaretScreenRect());
  if (!c.DragOutline.IsEmpty()) {
    // A two-pixel inverted frame, as the outline-dragging mode shows it.
    const TRect& o = c.DragOutline;
    const int t = 2;
    // The side strips stop short of the top and bottom ones, so no corner is inverted twice and
    // cancelled.
    invert(TRect(o.Left, o.Top, o.Right, o.Top + t));
    invert(TRect(o.Left, o.Bottom - t, o.Right, o.Bottom));
    invert(TRect(o.Left, o.Top + t, o.Left + t, o.Bottom - t));
    invert(TRect(o.Right - t, o.Top + t, o.Right, o.Bottom - t));
  }
}

// The union of all monitor bounds; the monitor list is refreshed first when empty.
TRect VirtualScreenRect() {
  TCore& c = Core();
  if (c.Monitors.empty()) RefreshMonitors();
  TRect r = c.Monitors.front().Bounds;
  for (auto& m : c.Monitors) UnionRect(r, r, m.Bounds);
  return r;
}

}  // namespace yx
