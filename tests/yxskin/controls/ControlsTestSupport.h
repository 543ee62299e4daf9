#pragma once
// Shared pieces of the skinned-control tests: a fixture with a clean
// application and desktop, a skinned opaque parent with a known picture, and
// colour comparisons with a little rounding room.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "tests/text/FontTestSupport.h"
#include "yxskin/controls/uYxSkinCtrls.h"

namespace yx::test {

inline std::string Hex32(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// Channels of A and B differ by at most Tol.
inline ::testing::AssertionResult Near(TColor32 A, TColor32 B, int Tol = 1) {
  for (int s = 0; s < 32; s += 8) {
    const int a = int((A >> s) & 0xFF), b = int((B >> s) & 0xFF);
    if (std::abs(a - b) > Tol) return ::testing::AssertionFailure() << Hex32(A) << " vs " << Hex32(B);
  }
  return ::testing::AssertionSuccess();
}

// Fg at opacity Alpha over the opaque Bg.
inline TColor32 Over(TColor32 Bg, TColor32 Fg, int Alpha) {
  TColor32 r = 0xFF000000u;
  for (int s = 0; s < 24; s += 8) {
    const int b = int((Bg >> s) & 0xFF), f = int((Fg >> s) & 0xFF);
    r |= TColor32((b + (f - b) * Alpha / 255)) << s;
  }
  return r;
}

// A skinned, opaque parent: a solid colour or a checkerboard.
class TBackdrop : public TYxSkinCustomControl {
  YX_CLASS(TBackdrop, TYxSkinCustomControl)
 public:
  explicit TBackdrop(TComponent* AOwner) : TYxSkinCustomControl(AOwner) { SetTransparent(false); }
  bool Checker = false;
  static constexpr TColor32 kLight = 0xFFF4F6F8, kDark = 0xFFB5BAC0;

 protected:
  void DrawBody(TBitmap32* B) override {
    if (!Checker) return;
    for (int y = 0; y < B->Height(); ++y)
      for (int x = 0; x < B->Width(); ++x) B->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? kDark : kLight);
  }
};

class SkinControlTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    ResetDesktop();
  }
  void TearDown() override {
    ResetDesktop();
    FontTest::TearDown();
  }
  TForm* MakeForm(int W = 400, int H = 300) { return NewForm(W, H); }
  template <class T>
  T* Add(TWinControl* Parent, TRect R) {
    return AddControl<T>(Parent, R);
  }
  // A solid backdrop filling a new form.
  TBackdrop* Backdrop(TColor Color = TColor(0x404040), bool Checker = false, int W = 400, int H = 300) {
    TForm* f = MakeForm(W, H);
    auto* b = Add<TBackdrop>(f, TRect(0, 0, W, H));
    b->SetColor(Color);
    b->Checker = Checker;
    b->Flush();
    return b;
  }
};

}  // namespace yx::test
