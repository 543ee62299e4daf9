#pragma once
// What a backend of the window system implements. The core keeps every
// behaviour (z-order, activation, capture, hit testing, composition rules,
// timers); a backend only
//   - tells the core which monitors exist and what time it is,
//   - is told when a top-level window appears, changes (moves, resizes,
//     shows, hides, restacks) or disappears, and when its pixels changed,
//   - shows the cursor the core chose and holds a pointer grab for capture,
//   - waits for input and hands it to the core through the Feed* functions
//     below (screen coordinates, virtual-key codes),
//   - optionally bridges the clipboard.
// Top-level pixels: WindowSurface(hwnd) is the window's whole rectangle
// (non-client area included), straight alpha for ordinary windows (alpha
// is meaningless: they are opaque), premultiplied for layered windows fed by
// UpdateLayeredWindow. ComposeWindowPixels does the platform's
// composition of one window over a backdrop, so a backend that shows the
// composed desktop (headless) and one that shows each window separately
// (X11) agree on the result.
#include <cstdint>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"
#include "platform/win/Regions.h"
#include "platform/win/WinTypes.h"

namespace yx {

struct TMonitorDesc {
  TRect Bounds;    // screen coordinates
  TRect WorkArea;  // within Bounds
  bool Primary = false;
};

// How a top-level window is shown (what the backend needs to present it).
struct TTopLevelInfo {
  HWND Handle = 0;
  TRect Bounds;  // screen coordinates
  bool Visible = false;
  bool Layered = false;  // per-pixel or constant alpha, or a colour key
  bool Popup = false;    // WS_POPUP: override-redirect on X11
  bool TopMost = false;
  HWND Owner = 0;
  const TRegion* Region = nullptr;  // window coordinates, or null
};

// Where the focused window wants an input method's composition and
// candidate list, for a backend that talks to a real input method.
struct TImeTarget {
  HWND Focus = 0;        // the focused window (0: none)
  HWND Top = 0;          // its top-level window
  bool Enabled = false;  // it has an open input context
  // In the top-level window's coordinates (window rectangle origin).
  TPoint Spot;     // top-left of the composition
  TRect Area;      // the area it may use (empty: the focused window's client area)
  int LineHeight = 0;  // of the composition font (0: not known)
};

class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;
  virtual const char* Name() const = 0;
  // At least one monitor; exactly one primary.
  virtual std::vector<TMonitorDesc> Monitors() = 0;
  // Milliseconds, monotonic (GetTickCount64 follows it while installed).
  virtual uint64_t Now() = 0;

  // Top-level windows (never children, never message-only windows).
  virtual void WindowCreated(const TTopLevelInfo&) {}
  virtual void WindowChanged(const TTopLevelInfo&) {}
  // Z-order of the visible top-level windows, topmost first.
  virtual void ZOrderChanged(const std::vector<HWND>&) {}
  virtual void WindowDestroyed(HWND) {}
  // Pixels of the window changed within Dirty (window coordinates).
  virtual void Present(HWND, const TRect& /*Dirty*/) {}
  // The cursor shown over the desktop.
  virtual void CursorChanged(uintptr_t) {}
  virtual void CursorMoved(TPoint) {}
  // Capture started (hwnd) or ended (0): hold a pointer grab.
  virtual void CaptureChanged(HWND) {}
  // The move/size loop's outline (empty rectangle: none), screen coordinates.
  virtual void DragOutlineChanged(const TRect&) {}

  // Blocks until input arrived (fed through FeedInput*), another thread
  // posted (Wake), or DeadlineMs (in Now() time; UINT64_MAX: none) passed.
  // Returns false when it can never deliver anything again (a headless
  // desktop with nothing scheduled): the caller gives up waiting.
  virtual bool Wait(uint64_t DeadlineMs) = 0;
  // Called from any thread to end a Wait.
  virtual void Wake() = 0;

  // Optional clipboard bridge: the core's clipboard changed (owner set by
  // this process), or the core asks for text another program owns.
  virtual void ClipboardChanged() {}
  // Whether per-pixel translucent windows are shown blended with what lies
  // below (a compositing manager runs). Without it a layered window shows
  // only its shape.
  virtual bool Compositing() { return true; }
  virtual bool ForeignClipboardText(String&) { return false; }

  // Input methods: the focus, its input context or its composition form
  // changed (see CurrentImeTarget).
  virtual void ImeTargetChanged(const TImeTarget&) {}
  // The application ended the composition itself (completed, cancelled, or
  // the focus moved): the input method should drop what it is composing.
  virtual void ImeReset() {}
};

// Installs a backend (the core keeps a pointer; the caller keeps it alive
// until another is installed or the process ends). Null restores the
// default headless backend.
void InstallWindowBackend(TWindowBackend* Backend);
TWindowBackend& WindowBackend();

// --- Input, fed by a backend (screen coordinates) -------------------------------
// Queued like real input: nothing happens until a message pump retrieves it.
enum class TPointerButton : uint8_t { Left, Right, Middle, X1, X2 };
void FeedMouseMove(TPoint Pt);
void FeedMouseButton(TPointerButton Button, bool Down, TPoint Pt);
void FeedMouseWheel(int Delta, bool Horizontal, TPoint Pt);
// Vk: a virtual-key code; Ch: for VK_PACKET the UTF-16 unit typed.
void FeedKey(int Vk, bool Down, char16_t Ch = 0);
// Typed text that has no key (input methods): becomes WM_CHAR messages.
void FeedText(const String& Text);
// An input method's composition, queued like the keys around it and
// delivered to the window that has the focus when it is retrieved: a
// composition starts, its text changes (Cursor: the caret inside it, in
// UTF-16 units), it is committed (Text becomes the result string) or
// cancelled. A window without an open input context gets no composition;
// text committed while no composition is open arrives as WM_CHAR.
void FeedImeStart();
void FeedImeComposition(const String& Text, int Cursor);
void FeedImeResult(const String& Text);
void FeedImeCancel();
// What a backend's input method should follow now.
TImeTarget CurrentImeTarget();
// Something changed outside (a monitor was added): re-read Monitors().
void FeedDisplayChange();
// Desktop composition started or stopped: WM_DWMCOMPOSITIONCHANGED to every
// top-level window.
void FeedCompositionChange();
// The desktop's window manager moved the keyboard focus: to top-level Wnd
// (activated as SetActiveWindow does), or away from every window of this
// process (Wnd 0: the active window is deactivated and WM_ACTIVATEAPP FALSE
// goes out). Takes effect at once, unlike the queued input above.
void FeedActivation(HWND Wnd);

// --- Pixels of top-level windows for a backend ----------------------------------
// The surface of a top-level window (null for others); valid until the
// window changes size or is destroyed.
const TBitmap32* WindowSurface(HWND Wnd);
// Composes the window's pixels over Dst, whose pixel (0, 0) lies at screen
// point DstOrigin, with the window's region, layered alpha and colour key.
void ComposeWindowPixels(HWND Wnd, TBitmap32& Dst, TPoint DstOrigin);
// Composes every visible top-level window, bottom to top, over Dst (filled
// with the desktop colour first), then the caret and the drag outline.
void ComposeDesktop(TBitmap32& Dst, TPoint DstOrigin);
// The rectangle covering all monitors.
TRect VirtualScreenRect();

}  // namespace yx
