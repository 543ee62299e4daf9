// System metrics and parameters, monitors, the backend, the clipboard and
// global memory blocks.
#include <algorithm>
#include <cstring>

#include "platform/rtl/Locale.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinCore.h"

namespace yx {

// The backend used when InstallWindowBackend receives null.
TWindowBackend& DefaultHeadlessBackend();  // backends/headless

namespace {
// Null until the first install, which WindowBackend performs lazily.
TWindowBackend* gBackend = nullptr;
// The tick source reads the backend's clock, and gives 0 before any backend is installed.
uint64_t BackendTick() { return gBackend ? gBackend->Now() : 0; }
}  // namespace

// Installing also redirects the tick source and reloads the monitor list from the new backend.
void InstallWindowBackend(TWindowBackend* Backend) {
  gBackend = Backend ? Backend : &DefaultHeadlessBackend();
  SetTickSource(&BackendTick);
  wincore::RefreshMonitors();
}

TWindowBackend& WindowBackend() {
  if (!gBackend) InstallWindowBackend(nullptr);
  return *gBackend;
}

namespace wincore {

// Rebuilds the core's monitor list from the backend. An empty list is replaced by one fixed
// primary monitor, so afterwards the list always has at least one entry.
void RefreshMonitors() {
  TCore& c = Core();
  c.Monitors = WindowBackend().Monitors();
  if (c.Monitors.empty()) {
    TMonitorDesc m;
    m.Bounds = TRect(0, 0, 1920, 1080);
    m.WorkArea = TRect(0, 0, 1920, 1040);
    m.Primary = true;
    c.Monitors.push_back(m);
  }
  // The primary monitor comes first.
  std::stable_partition(c.Monitors.begin(), c.Monitors.end(), [](const TMonitorDesc& m) { return m.Primary; });
  // Exactly one monitor ends up primary: the first one, whether the backend marked none, one or
  // several.
  c.Monitors.front().Primary = true;
  for (size_t i = 1; i < c.Monitors.size(); ++i) c.Monitors[i].Primary = false;
  // Work-area overrides apply by index after sorting, so index 0 is the primary monitor. Empty
  // overrides keep the backend's work area.
  for (size_t i = 0; i < c.Settings.WorkAreaOverride.size() && i < c.Monitors.size(); ++i)
    if (!c.Settings.WorkAreaOverride[i].IsEmpty()) c.Monitors[i].WorkArea = c.Settings.WorkAreaOverride[i];
}

}  // namespace wincore

using namespace wincore;

namespace {
// Refreshes the list lazily when it is empty, so front() always has an element.
const TMonitorDesc& Primary() {
  TCore& c = Core();
  if (c.Monitors.empty()) RefreshMonitors();
  return c.Monitors.front();
}
}  // namespace

// Screen and work-area sizes come from the primary monitor, VIRTUAL and MAXTRACK metrics from the
// virtual screen, and double-click and drag sizes from the settings. The rest are fixed values,
// and unknown indices give 0. The scroll bar sizes are the thickness used by the bar geometry.
int GetSystemMetrics(int Index) {
  const TMonitorDesc& p = Primary();
  TRect v = VirtualScreenRect();
  TCore& c = Core();
  switch (Index) {
    case SM_CXSCREEN: return p.Bounds.Width();
    case SM_CYSCREEN: return p.Bounds.Height();
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU:
    case SM_CYMENUSIZE:
    case SM_CXMENUSIZE: return 19;
    case SM_CXFULLSCREEN: return p.WorkArea.Width();
    // The work-area height less the height returned for SM_CYCAPTION.
    case SM_CYFULLSCREEN: return p.WorkArea.Height() - 23;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 39;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 17;
    case SM_CYSMCAPTION: return 17;
    case SM_CXDOUBLECLK: return c.Settings.DoubleClickW;
    case SM_CYDOUBLECLK: return c.Settings.DoubleClickH;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 28;
    case SM_CXMAXTRACK: return v.Width() + 12;
    case SM_CYMAXTRACK: return v.Height() + 12;
    case SM_CXMAXIMIZED: return p.WorkArea.Width() + 8;
    case SM_CYMAXIMIZED: return p.WorkArea.Height() + 8;
    case SM_CXDRAG: return c.Settings.DragW;
    case SM_CYDRAG: return c.Settings.DragH;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_XVIRTUALSCREEN: return v.Left;
    case SM_YVIRTUALSCREEN: return v.Top;
    case SM_CXVIRTUALSCREEN: return v.Width();
    case SM_CYVIRTUALSCREEN: return v.Height();
    case SM_CMONITORS: return int(Core().Monitors.size());
    case SM_SAMEDISPLAYFORMAT:
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 5;
    case SM_CXPADDEDBORDER:
    case SM_SWAPBUTTON:
    case SM_REMOTESESSION: return 0;
    default: return 0;
  }
}

// Fails only for a null out pointer; otherwise it reports the backend's compositing state.
BOOL DwmIsCompositionEnabled(BOOL* Enabled) {
  if (!Enabled) return FALSE;
  *Enabled = WindowBackend().Compositing() ? TRUE : FALSE;
  return TRUE;
}

// GET actions write into Data and return at once, without any broadcast. SET actions update the
// settings, mark them changed, and may broadcast WM_SETTINGCHANGE. Unknown actions return FALSE.
BOOL SystemParametersInfo(UINT Action, UINT Param, void* Data, UINT WinIni) {
  TCore& c = Core();
  TSettings& s = c.Settings;
  auto getBool = [&](BOOL v) {
    if (!Data) return FALSE;
    *static_cast<BOOL*>(Data) = v;
    return TRUE;
  };
  auto getUint = [&](UINT v) {
    if (!Data) return FALSE;
    *static_cast<UINT*>(Data) = v;
    return TRUE;
  };
  // The SET forms of the visual-effect switches take the value in Data.
  BOOL dataBool = Data ? TRUE : FALSE;
  BOOL ok = TRUE;
  bool changed = false;
  // Always succeeds and marks the settings as changed, which enables the broadcast.
  auto set = [&](BOOL& Field, BOOL V) {
    Field = V;
    changed = true;
    return TRUE;
  };
  switch (Action) {
    case SPI_GETWORKAREA:
      if (!Data) return FALSE;
      *static_cast<TRect*>(Data) = Primary().WorkArea;
      return TRUE;
    // Overrides the primary monitor's work area. A null Data stores an empty rect, which
    // RefreshMonitors ignores, so the backend's work area returns.
    case SPI_SETWORKAREA: {
      if (s.WorkAreaOverride.empty()) s.WorkAreaOverride.resize(1);
      s.WorkAreaOverride[0] = Data ? *static_cast<TRect*>(Data) : TRect();
      RefreshMonitors();
      changed = true;
      break;
    }
    case SPI_GETDRAGFULLWINDOWS: return getBool(s.DragFullWindows);
    // Unlike the other switches, this one takes its value from Param.
    case SPI_SETDRAGFULLWINDOWS: ok = set(s.DragFullWindows, Param ? TRUE : FALSE); break;
    case SPI_GETSELECTIONFADE: return getBool(s.SelectionFade);
    case SPI_SETSELECTIONFADE: ok = set(s.SelectionFade, dataBool); break;
    case SPI_GETMENUFADE: return getBool(s.MenuFade);
    case SPI_SETMENUFADE: ok = set(s.MenuFade, dataBool); break;
    case SPI_GETMENUANIMATION: return getBool(s.MenuAnimation);
    case SPI_SETMENUANIMATION: ok = set(s.MenuAnimation, dataBool); break;
    case SPI_GETTOOLTIPANIMATION: return getBool(s.ToolTipAnimation);
    case SPI_SETTOOLTIPANIMATION: ok = set(s.ToolTipAnimation, dataBool); break;
    case SPI_GETTOOLTIPFADE: return getBool(s.ToolTipFade);
    case SPI_SETTOOLTIPFADE: ok = set(s.ToolTipFade, dataBool); break;
    case SPI_GETCOMBOBOXANIMATION: return getBool(s.ComboBoxAnimation);
    case SPI_SETCOMBOBOXANIMATION: ok = set(s.ComboBoxAnimation, dataBool); break;
    case SPI_GETLISTBOXSMOOTHSCROLLING: return getBool(s.ListBoxSmoothScrolling);
    case SPI_SETLISTBOXSMOOTHSCROLLING: ok = set(s.ListBoxSmoothScrolling, dataBool); break;
    case SPI_GETKEYBOARDCUES: return getBool(s.KeyboardCues);
    case SPI_SETKEYBOARDCUES: ok = set(s.KeyboardCues, dataBool); break;
    case SPI_GETFLATMENU: return getBool(s.FlatMenu);
    case SPI_SETFLATMENU: ok = set(s.FlatMenu, dataBool); break;
    case SPI_GETCLIENTAREAANIMATION: return getBool(s.ClientAreaAnimation);
    case SPI_GETUIEFFECTS: return getBool(s.UIEffects);
    case SPI_GETDROPSHADOW: return getBool(s.DropShadow);
    // Not supported: returns FALSE without writing to Data.
    case SPI_GETHIGHCONTRAST: return FALSE;
    case SPI_GETWHEELSCROLLLINES: return getUint(s.WheelLines);
    case SPI_GETMOUSEHOVERTIME: return getUint(s.HoverTime);
    case SPI_GETMOUSEHOVERWIDTH: return getUint(UINT(s.HoverW));
    case SPI_GETMOUSEHOVERHEIGHT: return getUint(UINT(s.HoverH));
    case SPI_GETCARETWIDTH: return getUint(s.CaretWidth);
    case SPI_GETMENUSHOWDELAY: return getUint(400);
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT: return getUint(1);
    case SPI_SETDOUBLECLICKTIME:
      // A zero Param restores 500.
      s.DoubleClickTime = Param ? Param : 500;
      changed = true;
      break;
    default: return FALSE;
  }
  if (changed && (WinIni & SPIF_SENDCHANGE)) {
    // The handles are collected first and each is looked up again before sending, because a
    // handler may destroy top-level windows and change Desktop.Children during the loop.
    std::vector<HWND> tops;
    for (TWnd* t : c.Desktop.Children) tops.push_back(t->Handle);
    for (HWND h : tops)
      if (TWnd* t = Find(h)) Send(t, WM_SETTINGCHANGE, Action, 0);
  }
  return ok;
}

// --- Monitors ------------------------------------------------------------------------

namespace {
// Handles are 1-based indices into Monitors, matched by bounds; unmatched bounds give 1, the
// primary. A handle maps to a different monitor once a refresh reorders the list.
HMONITOR MonitorHandle(const TRect& Bounds) {
  auto& mons = Core().Monitors;
  for (size_t i = 0; i < mons.size(); ++i)
    if (mons[i].Bounds == Bounds) return HMONITOR(i + 1);
  return 1;
}

bool IntersectsAny(const TRect& R) {
  for (auto& m : Core().Monitors) {
    TRect i;
    if (IntersectRect(i, m.Bounds, R)) return true;
  }
  return false;
}
}  // namespace

// An empty rect is widened to one pixel at its top-left, so a point or zero-size rect can still
// hit a monitor. When nothing intersects, DEFAULTTONULL gives 0 and DEFAULTTOPRIMARY gives 1;
// other flags fall through to MonitorOfRect.
HMONITOR MonitorFromRect(const TRect* R, DWORD Flags) {
  if (!R) return 0;
  if (Core().Monitors.empty()) RefreshMonitors();
  TRect r = *R;
  if (r.IsEmpty()) r = TRect(r.Left, r.Top, r.Left + 1, r.Top + 1);
  if (!IntersectsAny(r)) {
    if (Flags == MONITOR_DEFAULTTONULL) return 0;
    if (Flags == MONITOR_DEFAULTTOPRIMARY) return 1;
  }
  return MonitorHandle(MonitorOfRect(r).Bounds);
}

HMONITOR MonitorFromPoint(TPoint Pt, DWORD Flags) {
  TRect r(Pt.X, Pt.Y, Pt.X + 1, Pt.Y + 1);
  return MonitorFromRect(&r, Flags);
}

HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags) {
  TWnd* w = Find(Wnd);
  // An unknown window gives 0 for DEFAULTTONULL and the primary monitor otherwise.
  if (!w) return Flags == MONITOR_DEFAULTTONULL ? 0 : 1;
  TWnd* top = TopLevelOf(w);
  // A minimised window belongs where it will be restored.
  TRect r = (top->Style & WS_MINIMIZE) ? top->NormalRect : ScreenRect(w);
  return MonitorFromRect(&r, Flags);
}

BOOL GetMonitorInfo(HMONITOR Monitor, MONITORINFO* Info) {
  auto& mons = Core().Monitors;
  if (mons.empty()) RefreshMonitors();
  // Handles 0 and those beyond the monitor count are rejected.
  if (!Info || Monitor == 0 || Monitor > mons.size()) return FALSE;
  const TMonitorDesc& m = mons[Monitor - 1];
  Info->rcMonitor = m.Bounds;
  Info->rcWork = m.WorkArea;
  Info->dwFlags = m.Primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC DC, const TRect* Clip, MONITORENUMPROC Proc, LPARAM Data) {
  if (!Proc) return FALSE;
  if (Core().Monitors.empty()) RefreshMonitors();
  // Iterates a copy, so a callback that refreshes the monitors cannot disturb the loop.
  std::vector<TMonitorDesc> mons = Core().Monitors;
  for (size_t i = 0; i < mons.size(); ++i) {
    TRect r = mons[i].Bounds;
    // With Clip, each callback receives the intersection, and monitors outside the clip are
    // skipped. DC is passed through unchanged.
    if (Clip && !IntersectRect(r, r, *Clip)) continue;
    // A callback returning FALSE stops enumeration and makes the whole call return FALSE.
    if (!Proc(HMONITOR(i + 1), DC, &r, Data)) return FALSE;
  }
  return TRUE;
}

// --- Global memory -------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, size_t Bytes) {
  TCore& c = Core();
  // Requests above 2 GiB fail with handle 0.
  if (Bytes > (size_t(1) << 31)) return 0;
  // Handles come from a counter that advances by 4 per allocation; nothing here reuses a handle.
  HGLOBAL h = c.NextGlobal;
  c.NextGlobal += 4;
  // The storage is zero-filled, sized to exactly Bytes, and keeps at least one byte of capacity
  // even for a zero-byte request.
  c.Globals[h].assign(std::max<size_t>(Bytes, 1), 0);
  c.Globals[h].resize(Bytes);
  c.Globals[h].reserve(std::max<size_t>(Bytes, 1));
  return h;
}

// No lock count is kept; the pointer is the block's own vector storage.
void* GlobalLock(HGLOBAL Mem) {
  auto& g = Core().Globals;
  auto it = g.find(Mem);
  if (it == g.end()) return nullptr;
  return it->second.data();
}

// Only reports whether the block exists.
BOOL GlobalUnlock(HGLOBAL Mem) { return Core().Globals.count(Mem) ? TRUE : FALSE; }

// Following the platform convention, it returns 0 on success and the handle itself when the handle
// is unknown.
HGLOBAL GlobalFree(HGLOBAL Mem) {
  auto& g = Core().Globals;
  auto it = g.find(Mem);
  if (it == g.end()) return Mem;
  g.erase(it);
  return 0;
}

size_t GlobalSize(HGLOBAL Mem) {
  auto& g = Core().Globals;
  auto it = g.find(Mem);
  return it == g.end() ? 0 : it->second.size();
}

// --- Clipboard ---------------------------------------------------------------------------

namespace {

// Linear search that returns the first entry of the format.
TClipEntry* FindEntry(UINT Format) {
  for (auto& e : Core().Clip)
    if (e.Format == Format) return &e;
  return nullptr;
}

// The block holds UTF-16 text plus a terminating zero.
HGLOBAL TextBlock(const String& Text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(char16_t));
  auto* p = static_cast<char16_t*>(GlobalLock(h));
  std::memcpy(p, Text.data(), Text.size() * sizeof(char16_t));
  p[Text.size()] = 0;
  return h;
}

// Reads up to the first zero or the end of the block, so an unterminated block still gives all of
// its text.
String BlockText(HGLOBAL H) {
  auto* p = static_cast<const char16_t*>(GlobalLock(H));
  size_t n = GlobalSize(H) / sizeof(char16_t);
  if (!p) return String();
  size_t len = 0;
  while (len < n && p[len]) ++len;
  return String(p, len);
}

// CF_TEXT and CF_UNICODETEXT stand in for each other, as on the platform.
HANDLE Synthesize(UINT Format) {
  TCore& c = Core();
  if (Format == CF_TEXT) {
    // The converted copy is stored as a clipboard entry, so later requests find it directly and
    // EmptyClipboard frees it.
    if (TClipEntry* u = FindEntry(CF_UNICODETEXT)) {
      std::string s = Utf16ToUtf8(BlockText(u->Data));
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
      std::memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
      c.Clip.push_back({CF_TEXT, h});
      return h;
    }
  }
  if (Format == CF_UNICODETEXT) {
    if (TClipEntry* a = FindEntry(CF_TEXT)) {
      auto* p = static_cast<const char*>(GlobalLock(a->Data));
      // strnlen bounds the read by the block size in case the text has no terminator.
      std::string s(p, strnlen(p, GlobalSize(a->Data)));
      HGLOBAL h = TextBlock(Utf8ToUtf16(s));
      c.Clip.push_back({CF_UNICODETEXT, h});
      return h;
    }
    // Foreign text is consulted only when this clipboard holds nothing. Once cached as an entry,
    // it stops further lookups until the clipboard is emptied.
    if (c.Clip.empty()) {
      String foreign;
      if (WindowBackend().ForeignClipboardText(foreign)) {
        HGLOBAL h = TextBlock(foreign);
        c.Clip.push_back({CF_UNICODETEXT, h});
        return h;
      }
    }
  }
  return 0;
}

}  // namespace

BOOL OpenClipboard(HWND Owner) {
  TCore& c = Core();
  // Only one open at a time; reopening fails even for the same owner.
  if (c.ClipOpen) return FALSE;
  c.ClipOpen = true;
  c.ClipOpenBy = Owner;
  return TRUE;
}

BOOL CloseClipboard() {
  TCore& c = Core();
  if (!c.ClipOpen) return FALSE;
  c.ClipOpen = false;
  c.ClipOpenBy = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  TCore& c = Core();
  if (!c.ClipOpen) return FALSE;
  // Frees every stored block, including synthesized ones, and makes the window that opened the
  // clipboard its owner.
  for (auto& e : c.Clip) GlobalFree(e.Data);
  c.Clip.clear();
  c.ClipOwner = c.ClipOpenBy;
  WindowBackend().ClipboardChanged();
  return TRUE;
}

HANDLE SetClipboardData(UINT Format, HANDLE Data) {
  TCore& c = Core();
  // Data must be a live global block, and the clipboard takes ownership of it. An existing entry
  // of the same format is replaced, and its old block is freed unless it is the same handle.
  if (!c.ClipOpen || !Data || !c.Globals.count(Data)) return 0;
  if (TClipEntry* e = FindEntry(Format)) {
    if (e->Data != Data) GlobalFree(e->Data);
    e->Data = Data;
  } else {
    c.Clip.push_back({Format, Data});
  }
  // A synthesized partner of text no longer matches.
  UINT partner = Format == CF_TEXT ? CF_UNICODETEXT : Format == CF_UNICODETEXT ? CF_TEXT : 0;
  // Only the first partner entry is erased. The loop breaks right after the erase, so the
  // invalidated iterator is never advanced.
  if (partner)
    for (auto it = c.Clip.begin(); it != c.Clip.end(); ++it)
      if (it->Format == partner) {
        GlobalFree(it->Data);
        c.Clip.erase(it);
        break;
      }
  WindowBackend().ClipboardChanged();
  return Data;
}

HANDLE GetClipboardData(UINT Format) {
  TCore& c = Core();
  if (!c.ClipOpen) return 0;
  if (TClipEntry* e = FindEntry(Format)) return e->Data;
  // Missing text formats may be synthesized on demand. Returned handles stay owned by the
  // clipboard.
  return Synthesize(Format);
}

// Works without the clipboard being open and gives the same answers that Synthesize would.
BOOL IsClipboardFormatAvailable(UINT Format) {
  if (FindEntry(Format)) return TRUE;
  if (Format == CF_TEXT) return FindEntry(CF_UNICODETEXT) != nullptr;
  if (Format == CF_UNICODETEXT) {
    if (FindEntry(CF_TEXT)) return TRUE;
    String s;
    return Core().Clip.empty() && WindowBackend().ForeignClipboardText(s);
  }
  return FALSE;
}

// Counts stored entries, synthesized ones included once they exist, but not formats that could
// still be synthesized.
int CountClipboardFormats() { return int(Core().Clip.size()); }

// Format 0 starts the enumeration. Each call returns the format after the given one in insertion
// order, and 0 at the end or for an absent format.
UINT EnumClipboardFormats(UINT Format) {
  auto& v = Core().Clip;
  if (Format == 0) return v.empty() ? 0 : v.front().Format;
  for (size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i].Format == Format) return v[i + 1].Format;
  return 0;
}

UINT RegisterClipboardFormat(const char16_t* Name) {
  // Null and empty names give 0.
  if (!Name || !*Name) return 0;
  TCore& c = Core();
  for (auto& f : c.ClipFormats)
    if (SameText(f.first, Name)) return f.second;
  UINT id = c.NextClipFormat++;
  c.ClipFormats.emplace_back(Name, id);
  return id;
}

HWND GetClipboardOwner() { return Core().ClipOwner; }
HWND GetOpenClipboardWindow() { return Core().ClipOpen ? Core().ClipOpenBy : 0; }

bool SetClipboardText(const String& Text) {
  // Fails only when the clipboard is already open. Otherwise it replaces all contents with one
  // UTF-16 entry, opened with no owner.
  if (!OpenClipboard(0)) return false;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, TextBlock(Text));
  CloseClipboard();
  return true;
}

bool GetClipboardText(String& Text) {
  if (!OpenClipboard(0)) return false;
  // A CF_TEXT entry is converted by synthesis, which also adds the converted entry to the
  // clipboard.
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  bool ok = h != 0;
  if (ok) Text = BlockText(h);
  CloseClipboard();
  return ok;
}

HGLOBAL MakeDropFiles(const std::vector<String>& Files, TPoint Pt) {
  // One char for the final extra terminator, plus each name's length and its own terminator. For
  // example, names "a" and "bc" need 1 + 2 + 3 = 6 chars.
  size_t chars = 1;
  for (auto& f : Files) chars += f.size() + 1;
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(char16_t));
  auto* base = static_cast<uint8_t*>(GlobalLock(h));
  DROPFILES df;
  df.pt = Pt;
  std::memcpy(base, &df, sizeof(df));
  auto* p = reinterpret_cast<char16_t*>(base + sizeof(DROPFILES));
  for (auto& f : Files) {
    std::memcpy(p, f.data(), f.size() * sizeof(char16_t));
    p += f.size();
    *p++ = 0;
  }
  *p = 0;
  return h;
}

namespace {
// The file names of a DROPFILES block, bounds-checked.
std::vector<String> DropNames(HANDLE Drop, DROPFILES* Header) {
  std::vector<String> out;
  auto* base = static_cast<const uint8_t*>(GlobalLock(Drop));
  size_t size = GlobalSize(Drop);
  if (!base || size < sizeof(DROPFILES)) return out;
  DROPFILES df;
  std::memcpy(&df, base, sizeof(df));
  if (Header) *Header = df;
  // The name list must start after the header and within the block, and only wide names are read.
  if (df.pFiles < sizeof(DROPFILES) || df.pFiles > size || !df.fWide) return out;
  size_t n = (size - df.pFiles) / sizeof(char16_t);
  const uint8_t* p = base + df.pFiles;
  String cur;
  for (size_t i = 0; i < n; ++i) {
    char16_t ch;
    std::memcpy(&ch, p + i * sizeof(char16_t), sizeof(ch));
    if (ch == 0) {
      // An empty name, that is a double zero, ends the list; a last name with no terminator is not
      // returned.
      if (cur.empty()) break;
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  return out;
}
}  // namespace

// The block is parsed again on every call.
UINT DragQueryFile(HANDLE Drop, UINT Index, char16_t* Buffer, UINT Size) {
  std::vector<String> names = DropNames(Drop, nullptr);
  // Index 0xFFFFFFFF asks for the number of names.
  if (Index == 0xFFFFFFFFu) return UINT(names.size());
  if (Index >= names.size()) return 0;
  const String& n = names[Index];
  // A null buffer or zero size returns the name's length without its terminator.
  if (!Buffer || Size == 0) return UINT(n.size());
  // At most Size - 1 chars are copied, then terminated. For example, Size 4 with "abcdef" copies
  // "abc" and returns 3.
  UINT len = std::min<UINT>(UINT(n.size()), Size - 1);
  std::copy_n(n.data(), len, Buffer);
  Buffer[len] = 0;
  return len;
}

BOOL DragQueryPoint(HANDLE Drop, TPoint* Pt) {
  DROPFILES df;
  auto* base = static_cast<const uint8_t*>(GlobalLock(Drop));
  if (!base || GlobalSize(Drop) < sizeof(DROPFILES) || !Pt) return FALSE;
  std::memcpy(&df, base, sizeof(df));
  *Pt = df.pt;
  // The point is written in either case. FALSE means fNC is set, so the drop landed outside the
  // client area.
  return df.fNC ? FALSE : TRUE;
}

// --- Locale -----------------------------------------------------------------

LCID GetSystemDefaultLCID() { return LCID(SystemLocaleId()); }
// Both default LCIDs are SystemLocaleId, and both UI languages are its low 16 bits.
LCID GetUserDefaultLCID() { return LCID(SystemLocaleId()); }
LANGID GetSystemDefaultUILanguage() { return LANGID(SystemLocaleId() & 0xFFFF); }
LANGID GetUserDefaultUILanguage() { return LANGID(SystemLocaleId() & 0xFFFF); }

}  // namespace yx
