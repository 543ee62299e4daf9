#pragma once
// Helpers shared by the device-context tests: small surfaces with a known
// background and pixel-by-pixel checks against a formula.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win/Gdi.h"

namespace yx::test {

constexpr TColor32 kBack = 0xFF102030;  // opaque background of test surfaces

// A surface with a DC over it; deletes the DC at the end.
struct TSurfaceDC {
  TBitmap32 Surface;
  HDC DC;
  TSurfaceDC(int W, int H, TColor32 Fill = kBack) : Surface(W, H) {
    Surface.Clear(Fill);
    DC = CreateSurfaceDC(&Surface);
  }
  ~TSurfaceDC() { DeleteDC(DC); }
};

// Checks every pixel: Expected(x, y) gives the wanted value.
inline ::testing::AssertionResult PixelsAre(const TBitmap32& B, const std::function<TColor32(int, int)>& Expected) {
  int bad = 0;
  std::string first;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      TColor32 e = Expected(x, y), a = B.Pixel(x, y);
      if (e != a) {
        if (!bad) {
          char buf[96];
          snprintf(buf, sizeof buf, "first at (%d,%d): got %08X want %08X", x, y, a, e);
          first = buf;
        }
        ++bad;
      }
    }
  if (!bad) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixel(s) differ, " << first;
}

inline bool In(int x, int y, const TRect& R) { return x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom; }

// Pixels of the surface equal to C.
inline int CountColor(const TBitmap32& B, TColor32 C) {
  int n = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) n += B.Pixel(x, y) == C;
  return n;
}

// Bounding box of the pixels that differ from C (empty when none).
inline TRect BoundsNot(const TBitmap32& B, TColor32 C) {
  TRect r;
  bool any = false;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      if (B.Pixel(x, y) == C) continue;
      if (!any) {
        r = TRect(x, y, x + 1, y + 1);
        any = true;
      } else {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
    }
  return r;
}

}  // namespace yx::test
