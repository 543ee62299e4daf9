// Device contexts: objects, selection, saved states, origins and clipping.
// The drawing itself is in GdiDraw.cpp and GdiText.cpp.
#include "platform/win/Gdi.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/Exceptions.h"

namespace yx {

namespace {

// Returns H cast to T only when H is a live GDI object of exactly the given type, otherwise
// nullptr, so callers make one check for both liveness and kind.
template <class T>
T* Live(TGdiObject* H, int Type) {
  return IsGdiObject(H) && H->ObjectType() == Type ? static_cast<T*>(H) : nullptr;
}

// Both surface DCs (OBJ_DC) and memory DCs (OBJ_MEMDC) pass; any other object, or a freed or
// foreign handle, gives nullptr, which each public function below turns into its failure value.
TDC* LiveDC(HDC DC) {
  if (!IsGdiObject(DC)) return nullptr;
  int t = static_cast<TGdiObject*>(DC)->ObjectType();
  return t == OBJ_DC || t == OBJ_MEMDC ? DC : nullptr;
}

// Callers add offsets in int64_t and then narrow here, so a sum beyond RGN_COORD_LIMIT saturates
// at the limit instead of wrapping to the other sign.
int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, -RGN_COORD_LIMIT, RGN_COORD_LIMIT)); }

// Stock objects live for the whole process; the pointers keep them
// reachable for leak checkers.
struct TStock {
  // Indexed directly by stock id, WHITE_BRUSH (0) through NULL_BRUSH (5).
  HBRUSH Brushes[6];
  // Indexed by id - WHITE_PEN: white, black, then the null pen.
  HPEN Pens[3];
  HFONT GuiFont, FixedFont;
  // One brush per system colour index 0..30, each built from GetSysColor(i) once, when Stock()
  // first runs.
  HBRUSH SysBrushes[31];
  // Left null here; DefaultBitmap creates it on first use.
  HBITMAP Default;
};

TStock& Stock() {
  // The lambda runs once, on the first call, and the heap TStock is never deleted, so stock
  // objects stay valid through static destruction.
  static TStock* s = [] {
    auto* st = new TStock();
    st->Brushes[0] = new TGdiBrush(0xFFFFFF, true);
    st->Brushes[1] = new TGdiBrush(0xC0C0C0, true);
    st->Brushes[2] = new TGdiBrush(0x808080, true);
    st->Brushes[3] = new TGdiBrush(0x404040, true);
    st->Brushes[4] = new TGdiBrush(0x000000, true);
    // An empty colour makes the hollow brush: IsNull() is true and it fills nothing.
    st->Brushes[5] = new TGdiBrush(std::nullopt, true);
    st->Pens[0] = new TGdiPen(PS_SOLID, 1, 0xFFFFFF, true);
    st->Pens[1] = new TGdiPen(PS_SOLID, 1, 0x000000, true);
    st->Pens[2] = new TGdiPen(PS_NULL, 1, 0x000000, true);
    // The GUI font is a default TFontData; the fixed font differs only in name, height and fixed
    // pitch.
    st->GuiFont = new TGdiFont(TFontData(), true);
    TFontData fixed;
    fixed.Name = u"Courier New";
    fixed.Height = -13;
    fixed.Pitch = fpFixed;
    st->FixedFont = new TGdiFont(fixed, true);
    for (int i = 0; i < 31; ++i) st->SysBrushes[i] = new TGdiBrush(COLORREF(GetSysColor(i)), true);
    st->Default = nullptr;
    return st;
  }();
  return *s;
}

void AdoptBrush(TDC::TState& S, HBRUSH B) {
  S.Brush = B;
  // The colour is forced opaque by OR-ing in alpha 0xFF; the hollow brush leaves the colour empty
  // and the hatch at -1.
  S.BrushColor = B->IsNull() ? std::nullopt : std::optional<TColor32>(Color32(TColor(B->Color())) | 0xFF000000u);
  S.BrushHatch = B->IsNull() ? -1 : B->Hatch();
}
void AdoptPen(TDC::TState& S, HPEN P) {
  S.Pen = P;
  // Only the style bits are kept; a width of 0 becomes 1, since both draw one pixel wide.
  S.PenStyle = P->Style() & PS_STYLE_MASK;
  S.PenWidth = std::max(1, P->Width());
  S.PenColor = P->Color();
}
void AdoptFont(TDC::TState& S, HFONT F) {
  S.Font = F;
  // The font data is copied by value, so the state keeps working after the font object is deleted.
  S.FontData = F->Data();
}

}  // namespace

TGdiBitmap* DefaultBitmap() {
  TStock& st = Stock();
  if (!st.Default) {
    // Marked stock so SelectBitmap never links it to a DC, which lets every new memory DC share
    // this one 1x1 bitmap.
    st.Default = new TGdiBitmap();
    st.Default->FStock = true;
    st.Default->FBitmap.SetSize(1, 1);
  }
  return st.Default;
}

// --- Objects ---------------------------------------------------------------------

TGdiBitmap::~TGdiBitmap() {
  // A memory DC that still holds this bitmap keeps drawing on nothing.
  if (FSelectedIn && FSelectedIn->FBitmap == this) {
    // With a null surface, EffectiveClip rebuilds to an empty region, because w and h become 0;
    // InvalidateClip forces that rebuild on the next call.
    FSelectedIn->FBitmap = nullptr;
    FSelectedIn->FSurface = nullptr;
    FSelectedIn->InvalidateClip();
  }
}

// Only the low 24 RGB bits are kept: 0x01FF0000 is stored as 0x00FF0000.
HBRUSH CreateSolidBrush(COLORREF Color) { return new TGdiBrush(Color & 0x00FFFFFFu); }

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
  // Styles outside HS_HORIZONTAL..HS_DIAGCROSS give nullptr.
  if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
  return new TGdiBrush(Color & 0x00FFFFFFu, TGdiBrush::THatch{Hatch});
}

HBRUSH GetSysColorBrush(int Index) {
  // Indexes outside 0..30 give nullptr; the brushes returned are stock objects.
  if (Index < 0 || Index >= 31) return nullptr;
  return Stock().SysBrushes[Index];
}

HPEN CreatePen(int Style, int Width, COLORREF Color) {
  int s = Style & PS_STYLE_MASK;
  // Styles above PS_INSIDEFRAME fail; the width is clamped to 0..4096 on the next line.
  if (s > PS_INSIDEFRAME) return nullptr;
  // Styled pens exist only one pixel wide; wider ones draw solid.
  int w = std::clamp(Width, 0, 4096);
  // CreatePen(PS_DOT, 3, c) yields a solid pen of width 3, while PS_DOT at width 1 stays dotted.
  if (w > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT) s = PS_SOLID;
  return new TGdiPen(s, w, Color & 0x00FFFFFFu);
}

HFONT CreateFontIndirect(const TFontData* Font) { return Font ? new TGdiFont(*Font) : nullptr; }

HGDIOBJ GetStockObject(int Id) {
  TStock& st = Stock();
  // Brush ids index Brushes directly, and pen ids 6..8 map to Pens[0..2]; HOLLOW_BRUSH is the same
  // id as NULL_BRUSH.
  if (Id >= WHITE_BRUSH && Id <= NULL_BRUSH) return st.Brushes[Id];
  if (Id >= WHITE_PEN && Id <= NULL_PEN) return st.Pens[Id - WHITE_PEN];
  // Several font ids share the same two fonts.
  switch (Id) {
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
      return st.GuiFont;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      return st.FixedFont;
    default:
      return nullptr;
  }
}

HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height) {
  // A null DC is accepted; only a non-null handle that is not a live DC fails. The DC plays no
  // other part in the result.
  if (DC && !LiveDC(DC)) return nullptr;
  return CreateBitmap32(Width, Height, nullptr);
}

HBITMAP CreateBitmap32(int Width, int Height, void** Bits) {
  if (Bits) *Bits = nullptr;
  // Bits is cleared first, so it is null on every failure path. The pixel count is computed in 64
  // bits so that large sizes cannot overflow int before the limit check.
  if (Width <= 0 || Height <= 0 || int64_t(Width) * Height > MaxBitmapPixels) return nullptr;
  // The unique_ptr frees the half-built bitmap on each early return.
  auto b = std::make_unique<TGdiBitmap>();
  try {
    b->Bitmap().SetSize(Width, Height);
  } catch (const Exception&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Rejects a SetSize that returned without reaching the requested size.
  if (b->Bitmap().Width() != Width || b->Bitmap().Height() != Height) return nullptr;
  if (Bits) *Bits = b->Bitmap().Bits();
  return b.release();
}

TBitmap32* BitmapSurface(HBITMAP B) {
  TGdiBitmap* b = Live<TGdiBitmap>(B, OBJ_BITMAP);
  return b ? &b->Bitmap() : nullptr;
}

// --- The DC ------------------------------------------------------------------------

TDC::TDC(TBitmap32* Surface, bool Memory) : FSurface(Memory ? nullptr : Surface), FMemory(Memory) {
  TStock& st = Stock();
  // A new DC starts with the white brush, black pen and GUI font. A memory DC ignores Surface and
  // gets its surface from the default bitmap selected below.
  AdoptBrush(FState, st.Brushes[WHITE_BRUSH]);
  AdoptPen(FState, st.Pens[BLACK_PEN - WHITE_PEN]);
  AdoptFont(FState, st.GuiFont);
  if (Memory) SelectBitmap(DefaultBitmap());
}

TDC::~TDC() {
  // The link is cleared only when the bitmap is still alive and still records this DC, since it
  // may have been deleted or selected elsewhere.
  if (FBitmap && IsGdiObject(FBitmap) && FBitmap->FSelectedIn == this) FBitmap->FSelectedIn = nullptr;
}

void TDC::SetSurface(TBitmap32* Surface) {
  // A memory DC's surface always follows its selected bitmap, so this is ignored for it.
  if (FMemory) return;
  FSurface = Surface;
  FClipValid = false;
}

TBitmap32* TDC::Surface() const { return FSurface; }

void TDC::SetDeviceOrigin(TPoint P) {
  // The clip cache is invalidated because the system and application clips are shifted by this
  // origin.
  FDeviceOrigin = TPoint(Clamp(P.X), Clamp(P.Y));
  FClipValid = false;
}

void TDC::SetSystemClip(const TRegion* R) {
  if (R) {
    // The region is copied, so the caller's region may change or be freed afterwards.
    FSysClip = std::make_unique<TRegion>();
    FSysClip->Assign(*R);
  } else {
    FSysClip.reset();
  }
  FClipValid = false;
}

TRect TDC::DeviceBounds() const {
  // For a 200x100 surface with device origin (50, 20), the result is (-50, -20, 150, 80): the
  // surface rectangle in device coordinates.
  if (!FSurface) return TRect();
  return TRect(-FDeviceOrigin.X, -FDeviceOrigin.Y, FSurface->Width() - FDeviceOrigin.X,
               FSurface->Height() - FDeviceOrigin.Y);
}

const TRegion& TDC::EffectiveClip() {
  int w = FSurface ? FSurface->Width() : 0, h = FSurface ? FSurface->Height() : 0;
  // The cache is reused only while it is valid and the surface pointer and size match those of the
  // last build. Otherwise the clip starts from the surface bounds and is ANDed with each clip
  // shifted from device to surface coordinates.
  if (FClipValid && FClipSurface == FSurface && FClipW == w && FClipH == h) return FEffClip;
  FEffClip.SetRect(TRect(0, 0, w, h));
  if (w > 0 && h > 0) {
    TRegion t;
    if (FSysClip) {
      t.Assign(*FSysClip);
      t.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
      FEffClip.CombineWith(t, RGN_AND);
    }
    if (FState.Clip) {
      // The application clip is stored as a list of rectangles and rebuilt into a region here.
      t.SetCanonicalRects(*FState.Clip);
      t.Offset(FDeviceOrigin.X, FDeviceOrigin.Y);
      FEffClip.CombineWith(t, RGN_AND);
    }
  }
  FClipValid = true;
  FClipSurface = FSurface;
  FClipW = w;
  FClipH = h;
  return FEffClip;
}

std::unique_ptr<TRegion> TDC::ClipRegion() const {
  // nullptr means no application clip, which differs from an empty clip: an empty rectangle list
  // clips everything away.
  if (!FState.Clip) return nullptr;
  auto r = std::make_unique<TRegion>();
  r->SetCanonicalRects(*FState.Clip);
  return r;
}

void TDC::SetClipRegion(const TRegion* R) {
  if (R)
    FState.Clip = R->Rects();
  else
    FState.Clip.reset();
  FClipValid = false;
}

HGDIOBJ TDC::SelectBitmap(HBITMAP B) {
  // Only memory DCs take bitmaps. A non-stock bitmap already held by another DC is refused, which
  // keeps each bitmap in at most one DC.
  if (!FMemory) return nullptr;
  HBITMAP old = FBitmap;
  // Selecting the current bitmap again changes nothing and returns it.
  if (B == old) return old;
  if (!B->IsStockObject() && B->FSelectedIn && B->FSelectedIn != this) return nullptr;
  if (old && IsGdiObject(old) && old->FSelectedIn == this) old->FSelectedIn = nullptr;
  FBitmap = B;
  if (!B->IsStockObject()) B->FSelectedIn = this;
  FSurface = &B->Bitmap();
  FClipValid = false;
  // On the constructor's first call, old is null, so the default bitmap is returned as the
  // previous selection.
  return old ? static_cast<HGDIOBJ>(old) : static_cast<HGDIOBJ>(DefaultBitmap());
}

int TDC::SaveState() {
  // The whole TState is pushed, but not the bitmap, device origin or system clip; the returned
  // depth is the level, so the first save is 1.
  FSaved.push_back(FState);
  return int(FSaved.size());
}

bool TDC::RestoreState(int Index) {
  int n = int(FSaved.size());
  int level = Index < 0 ? n + 1 + Index : Index;  // -1: the most recent save
  // After three saves, -1 gives level 3 and 2 restores the second save and drops saves 2 and 3; 0,
  // 4 or -4 fail.
  if (level < 1 || level > n) return false;
  FState = std::move(FSaved[size_t(level - 1)]);
  FSaved.resize(size_t(level - 1));
  FClipValid = false;
  return true;
}

HDC CreateSurfaceDC(TBitmap32* Surface, HWND Owner) {
  auto* dc = new TDC(Surface, false);
  dc->Owner = Owner;
  return dc;
}

HDC CreateCompatibleDC(HDC Ref) {
  if (Ref && !LiveDC(Ref)) return nullptr;
  return new TDC(nullptr, true);
}

BOOL DeleteDC(HDC DC) {
  if (!LiveDC(DC)) return FALSE;
  // The destructor unlinks the selected bitmap; the bitmap itself is not freed.
  delete DC;
  return TRUE;
}

HWND WindowFromDC(HDC DC) { return LiveDC(DC) ? DC->Owner : 0; }

// --- Selection -----------------------------------------------------------------------

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj) {
  TDC* dc = LiveDC(DC);
  if (!dc || !IsGdiObject(Obj)) return nullptr;
  TDC::TState& s = dc->State();
  // Brush, pen and font swap the state's pointer and attribute copies, so they are covered by
  // SaveDC/RestoreDC, and the previous handle is returned.
  switch (Obj->ObjectType()) {
    case OBJ_BRUSH: {
      HBRUSH old = s.Brush;
      AdoptBrush(s, static_cast<HBRUSH>(Obj));
      return old;
    }
    case OBJ_PEN: {
      HPEN old = s.Pen;
      AdoptPen(s, static_cast<HPEN>(Obj));
      return old;
    }
    case OBJ_FONT: {
      HFONT old = s.Font;
      AdoptFont(s, static_cast<HFONT>(Obj));
      return old;
    }
    case OBJ_BITMAP:
      return dc->SelectBitmap(static_cast<HBITMAP>(Obj));
    case OBJ_REGION: {
      int t = SelectClipRgn(dc, static_cast<HRGN>(Obj));
      // The region is copied by SelectClipRgn, and the clip type integer is returned inside a
      // handle.
      return reinterpret_cast<HGDIOBJ>(intptr_t(t));
    }
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC DC, int Type) {
  TDC* dc = LiveDC(DC);
  if (!dc) return nullptr;
  switch (Type) {
    case OBJ_BRUSH: return dc->State().Brush;
    case OBJ_PEN: return dc->State().Pen;
    case OBJ_FONT: return dc->State().Font;
    // The bitmap comes from the DC, not the saved state; it stays null for non-memory DCs.
    case OBJ_BITMAP: return dc->SelectedBitmap();
    default: return nullptr;
  }
}

int SaveDC(HDC DC) {
  TDC* dc = LiveDC(DC);
  // 0 can signal failure because save levels start at 1.
  return dc ? dc->SaveState() : 0;
}

BOOL RestoreDC(HDC DC, int Saved) {
  TDC* dc = LiveDC(DC);
  return dc && dc->RestoreState(Saved) ? TRUE : FALSE;
}

// --- Origins -----------------------------------------------------------------------

BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) {
  TDC* dc = LiveDC(DC);
  if (!dc) return FALSE;
  if (Old) *Old = dc->State().Viewport;
  // The viewport is part of the state; the effective clip is not invalidated because clips are
  // kept in device coordinates.
  dc->State().Viewport = TPoint(Clamp(X), Clamp(Y));
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC DC, int DX, int DY, TPoint* Old) {
  TDC* dc = LiveDC(DC);
  if (!dc) return FALSE;
  TPoint& v = dc->State().Viewport;
  if (Old) *Old = v;
  // The sum is formed in 64 bits, then clamped.
  v = TPoint(Clamp(int64_t(v.X) + DX), Clamp(int64_t(v.Y) + DY));
  return TRUE;
}

BOOL GetViewportOrgEx(HDC DC, TPoint* P) {
  TDC* dc = LiveDC(DC);
  if (!dc || !P) return FALSE;
  *P = dc->State().Viewport;
  return TRUE;
}

// --- Clipping ------------------------------------------------------------------------

namespace {
// Logical rectangle -> device rectangle (ordered, clamped).
TRect LogicalToDevice(TDC* dc, int L, int T, int R, int B) {
  TPoint v = dc->State().Viewport;
  // With viewport (10, 5), logical (30, 20, 0, 0) is ordered to (0, 0, 30, 20) and becomes device
  // (10, 5, 40, 25).
  int64_t l = int64_t(std::min(L, R)) + v.X, r = int64_t(std::max(L, R)) + v.X;
  int64_t t = int64_t(std::min(T, B)) + v.Y, b = int64_t(std::max(T, B)) + v.Y;
  return TRect(Clamp(l), Clamp(t), Clamp(r), Clamp(b));
}

// The application clip, or the device extent when there is none yet.
std::unique_ptr<TRegion> ClipOrExtent(TDC* dc) {
  // Returns a fresh region that the caller may change; without an application clip it starts from
  // the device extent, which is empty when there is no surface.
  auto r = dc->ClipRegion();
  if (!r) r = std::make_unique<TRegion>(dc->DeviceBounds());
  return r;
}
}  // namespace

int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode) {
  TDC* dc = LiveDC(DC);
  if (!dc) return ERROR;
  if (!Rgn) {
    // A null region is valid only with RGN_COPY, where it removes the application clip.
    if (Mode != RGN_COPY) return ERROR;
    dc->SetClipRegion(nullptr);
    return dc->EffectiveClip().Type();
  }
  TRegion* src = RegionFromHandle(Rgn);
  // Unknown handles and modes outside RGN_AND..RGN_COPY fail without changing the clip.
  if (!src || Mode < RGN_AND || Mode > RGN_COPY) return ERROR;
  if (Mode == RGN_COPY) {
    dc->SetClipRegion(src);
  } else {
    auto r = ClipOrExtent(dc);
    r->CombineWith(*src, Mode);
    dc->SetClipRegion(r.get());
  }
  return dc->EffectiveClip().Type();
}

int SelectClipRgn(HDC DC, HRGN Rgn) { return ExtSelectClipRgn(DC, Rgn, RGN_COPY); }

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDC* dc = LiveDC(DC);
  if (!dc) return ERROR;
  auto r = ClipOrExtent(dc);
  r->IntersectWith(LogicalToDevice(dc, Left, Top, Right, Bottom));
  dc->SetClipRegion(r.get());
  return dc->EffectiveClip().Type();
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDC* dc = LiveDC(DC);
  if (!dc) return ERROR;
  auto r = ClipOrExtent(dc);
  r->Subtract(LogicalToDevice(dc, Left, Top, Right, Bottom));
  dc->SetClipRegion(r.get());
  return dc->EffectiveClip().Type();
}

int OffsetClipRgn(HDC DC, int DX, int DY) {
  TDC* dc = LiveDC(DC);
  if (!dc) return ERROR;
  auto r = dc->ClipRegion();
  // With no application clip there is nothing to offset; the call still succeeds. The offset is in
  // device units, unaffected by the viewport.
  if (r) {
    if (r->Offset(DX, DY) == ERROR) return ERROR;
    dc->SetClipRegion(r.get());
  }
  return dc->EffectiveClip().Type();
}

int GetClipBox(HDC DC, TRect* R) {
  TDC* dc = LiveDC(DC);
  if (!dc || !R) return ERROR;
  const TRegion& c = dc->EffectiveClip();
  // The effective clip is in surface coordinates. With device origin (100, 50), viewport (10, 0)
  // and box (110, 50, 210, 150), the result is (0, 0, 100, 100).
  TPoint o = dc->LogicalToSurface();
  if (c.IsEmpty()) {
    *R = TRect();
  } else {
    const TRect& b = c.Box();
    *R = TRect(b.Left - o.X, b.Top - o.Y, b.Right - o.X, b.Bottom - o.Y);
  }
  return c.Type();
}

int GetClipRgn(HDC DC, HRGN Rgn) {
  TDC* dc = LiveDC(DC);
  TRegion* dst = RegionFromHandle(Rgn);
  if (!dc || !dst) return -1;
  auto r = dc->ClipRegion();
  // No application clip: Rgn is left untouched.
  if (!r) return 0;
  dst->Assign(*r);
  return 1;
}

BOOL PtVisible(HDC DC, int X, int Y) {
  TDC* dc = LiveDC(DC);
  if (!dc) return FALSE;
  TPoint o = dc->LogicalToSurface();
  // The point is moved to surface coordinates with a 64-bit sum and a clamp before the test.
  return dc->EffectiveClip().ContainsPoint(Clamp(int64_t(X) + o.X), Clamp(int64_t(Y) + o.Y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC DC, const TRect* R) {
  TDC* dc = LiveDC(DC);
  if (!dc || !R) return FALSE;
  TPoint o = dc->LogicalToSurface();
  TRect s(Clamp(int64_t(R->Left) + o.X), Clamp(int64_t(R->Top) + o.Y), Clamp(int64_t(R->Right) + o.X),
          Clamp(int64_t(R->Bottom) + o.Y));
  return dc->EffectiveClip().IntersectsRect(s) ? TRUE : FALSE;
}

// --- Attributes ------------------------------------------------------------------------

COLORREF SetTextColor(HDC DC, COLORREF C) {
  TDC* dc = LiveDC(DC);
  if (!dc) return CLR_INVALID;
  // The colour is stored unchecked and the previous one returned.
  return std::exchange(dc->State().TextColor, C);
}
COLORREF GetTextColor(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().TextColor : CLR_INVALID;
}
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old) {
  TDC* dc = LiveDC(DC);
  if (!dc) return FALSE;
  if (Old) *Old = dc->State().BrushOrg;
  // The brush origin is kept in the state, clamped like the viewport.
  dc->State().BrushOrg = TPoint(Clamp(X), Clamp(Y));
  return TRUE;
}

COLORREF SetBkColor(HDC DC, COLORREF C) {
  TDC* dc = LiveDC(DC);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->State().BkColor, C);
}
COLORREF GetBkColor(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().BkColor : CLR_INVALID;
}
int SetBkMode(HDC DC, int Mode) {
  TDC* dc = LiveDC(DC);
  // An invalid mode returns 0 and leaves the state unchanged; the same pattern applies to the
  // setters below.
  if (!dc || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
  return std::exchange(dc->State().BkMode, Mode);
}
int GetBkMode(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().BkMode : 0;
}
int SetROP2(HDC DC, int Rop2) {
  TDC* dc = LiveDC(DC);
  if (!dc || Rop2 < R2_BLACK || Rop2 > R2_WHITE) return 0;
  return std::exchange(dc->State().Rop2, Rop2);
}
int GetROP2(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().Rop2 : 0;
}
int SetStretchBltMode(HDC DC, int Mode) {
  TDC* dc = LiveDC(DC);
  if (!dc || Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
  return std::exchange(dc->State().StretchMode, Mode);
}
int GetStretchBltMode(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().StretchMode : 0;
}
int SetPolyFillMode(HDC DC, int Mode) {
  TDC* dc = LiveDC(DC);
  if (!dc || (Mode != ALTERNATE && Mode != WINDING)) return 0;
  return std::exchange(dc->State().PolyFillMode, Mode);
}
int GetPolyFillMode(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().PolyFillMode : 0;
}
UINT SetTextAlign(HDC DC, UINT Align) {
  TDC* dc = LiveDC(DC);
  // The alignment flags are stored without any check.
  if (!dc) return GDI_ERROR;
  return std::exchange(dc->State().TextAlign, Align);
}
UINT GetTextAlign(HDC DC) {
  TDC* dc = LiveDC(DC);
  return dc ? dc->State().TextAlign : GDI_ERROR;
}

}  // namespace yx
