// Window-system throughput on the headless desktop.
// - Dispatch: 1,000,000 posted messages retrieved and dispatched to a window
//   procedure. Baseline in the same run: the same procedure called directly
//   1,000,000 times, so the figure shows what the queue costs per message.
// - Paint: 1,000 child windows (40 x 40, a 40 x 25 grid) invalidated and
//   painted through WM_PAINT/BeginPaint/FillRect/EndPaint. Baseline: the
//   same 1,000 rectangles filled directly into one bitmap.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

using namespace yx;

namespace {

// Written by CountingProc, which as a plain window procedure has nowhere else to accumulate; each
// timed pass resets it.
int64_t gCount = 0;

LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Each WM_USER adds its wParam. Both benchmarks send 1, so N messages leave gCount at N.
  if (m == WM_USER) {
    gCount += int64_t(w);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // Fills only the invalid area reported by BeginPaint. A brush value of a system colour index
    // plus one selects that system colour.
    FillRect(dc, &ps.rcPaint, HBRUSH(uintptr_t(COLOR_HIGHLIGHT + 1)));
    EndPaint(h, &ps);
    return 0;
  }
  // Reports the background as erased, so no separate background fill adds to the paint cost.
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProc(h, m, w, l);
}

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // One WNDCLASS serves both registrations; only the procedure and the class name change between
  // them.
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = u"BenchCount";
  RegisterClass(&wc);
  wc.lpfnWndProc = PaintProc;
  wc.lpszClassName = u"BenchPaint";
  RegisterClass(&wc);
}

constexpr int kMessages = 1000000;

void BM_DirectCall_Baseline(benchmark::State& state) {
  RegisterOnce();
  HWND h = CreateWindowEx(0, u"BenchCount", u"", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Reads the procedure back from the window, so the baseline calls exactly what dispatch would
  // call.
  auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
  for (auto _ : state) {
    gCount = 0;
    for (int i = 0; i < kMessages; ++i) proc(h, WM_USER, 1, 0);
    benchmark::DoNotOptimize(gCount);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  DestroyWindow(h);
}
BENCHMARK(BM_DirectCall_Baseline)->Unit(benchmark::kMillisecond);

void BM_PostAndDispatch(benchmark::State& state) {
  RegisterOnce();
  HWND h = CreateWindowEx(0, u"BenchCount", u"", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  for (auto _ : state) {
    gCount = 0;
    // All messages are posted before any is taken, so the queue holds up to a million at once.
    for (int i = 0; i < kMessages; ++i) PostMessage(h, WM_USER, 1, 0);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    // The null window and the zero filter range in the loop above take every queued message. A
    // total short of kMessages marks the run as failed.
    if (gCount != kMessages) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  DestroyWindow(h);
}
BENCHMARK(BM_PostAndDispatch)->Unit(benchmark::kMillisecond);

// Cells run 40 per row on a 46 x 42 stride. Cell 999 is column 39, row 24, spanning (1794, 1008)
// to (1834, 1048), inside the 1900 x 1060 parent.
TRect Cell(int i) { return Bounds((i % 40) * 46, (i / 40) * 42, 40, 40); }

void BM_FillRects_Baseline(benchmark::State& state) {
  TBitmap32 b(1920, 1080);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) b.FillRectS(Cell(i), 0xFF3399FFu);
    benchmark::DoNotOptimize(b.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FillRects_Baseline)->Unit(benchmark::kMillisecond);

void BM_Paint1000Children(benchmark::State& state) {
  RegisterOnce();
  // WS_CLIPCHILDREN keeps the parent's own painting off the children's areas.
  HWND top = CreateWindowEx(0, u"BenchPaint", u"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1900, 1060, 0, 0, 0, nullptr);
  std::vector<HWND> kids;
  for (int i = 0; i < 1000; ++i) {
    TRect r = Cell(i);
    kids.push_back(CreateWindowEx(0, u"BenchPaint", u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.Left, r.Top,
                                  r.Width(), r.Height(), top, HMENU(i), 0, nullptr));
  }
  // The first show and paint happen before timing, so only the repaints are measured.
  ShowWindow(top, SW_SHOWNA);
  UpdateWindow(top);
  for (auto _ : state) {
    for (HWND k : kids) InvalidateRect(k, nullptr, TRUE);
    // The headless backend delivers the paints inside the timed loop, so their cost counts toward
    // each pass.
    Headless().ProcessPending();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  DestroyWindow(top);
}
BENCHMARK(BM_Paint1000Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
