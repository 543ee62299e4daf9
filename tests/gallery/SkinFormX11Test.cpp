// The form skin on a real X server under a window manager (openbox) and a
// compositing manager (xcompmgr): our frame only, our title bar and sizing
// bands move and size the window, a double-click maximises to the work area,
// the minimise button iconifies and the window manager restores, and the
// shadow follows every step - shown blended on the screen while the desktop
// composes, gone when the compositing manager stops.
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinFormShadow.h"
#include "yxskin/forms/uYxSkinNCButton.h"
// Last: the X headers define words the library's headers use.
#include "tests/x11/X11WmDesktop.h"

namespace yx::x11test {
namespace {

class SkinFormOnX11 : public X11WmDesktop {};

// The screen's pixel at (X, Y), read from the root window.
TColor32 ScreenPixel(Display* D, int X, int Y) {
  XImage* img = XGetImage(D, DefaultRootWindow(D), X, Y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return 0xFF000000u | TColor32(p & 0xFFFFFF);
}

int Brightness(TColor32 C) { return int((C >> 16) & 0xFF) + int((C >> 8) & 0xFF) + int(C & 0xFF); }

TEST_F(SkinFormOnX11, TheSkinnedFormOnTheDesktop) {
  ASSERT_TRUE(StartCompositor());
  ASSERT_TRUE(PumpUntil([] {
    BOOL on = FALSE;
    DwmIsCompositionEnabled(&on);
    return on != FALSE;
  }));
  Application()->Initialize();
  // A white backdrop, so that the shadow has something to darken.
  TForm* backdrop = nullptr;
  Application()->CreateForm(backdrop);
  backdrop->SetBorderStyle(bsNone);
  backdrop->SetColor(TColor(0xFFFFFF));
  backdrop->SetBounds(0, 0, 1000, 800);
  backdrop->Show();

  TForm* form = nullptr;
  Application()->CreateForm(form);
  form->SetCaption(u"skinned");
  form->SetBounds(100, 100, 400, 300);
  auto* skin = new TYxSkinForm(form);
  skin->SetShadowEnabled(true);
  for (TSystemButtonKind k : {bkClose, bkMaximize, bkMinimize}) (new TYxSkinSystemButton(form))->SetKind(k);
  form->Show();
  HWND h = form->Handle();
  ASSERT_TRUE(WaitShown(h));
  ASSERT_TRUE(At(h, TRect(100, 100, 500, 400)));
  Window w = X11WindowOf(h);
  EXPECT_EQ(XGeometry(Peer(), RootLevel(Peer(), w)), TRect(100, 100, 500, 400)) << "no decoration around it";
  EXPECT_EQ(Longs(w, "_NET_FRAME_EXTENTS"), (std::vector<long>{0, 0, 0, 0}));

  // The shadow: 44 pixels around the form, right below it, blended.
  ASSERT_TRUE(PumpUntil([&] { return skin->Shadow() && IsWindowVisible(skin->Shadow()->Handle()); }));
  HWND sh = skin->Shadow()->Handle();
  auto shadowAt = [&](const TRect& R) {
    return PumpUntil([&] { return XGeometry(Peer(), X11WindowOf(sh)) == R; });
  };
  EXPECT_TRUE(shadowAt(TRect(56, 56, 544, 444)));
  X11Sync();
  bool darker = PumpUntil([&] {
    return Brightness(ScreenPixel(Peer(), 300, 408)) + 30 < Brightness(ScreenPixel(Peer(), 300, 480));
  });
  EXPECT_TRUE(darker) << "below the form " << std::hex << ScreenPixel(Peer(), 300, 408) << ", beyond the shadow "
                      << ScreenPixel(Peer(), 300, 480);
  EXPECT_EQ(ScreenPixel(Peer(), 300, 480), 0xFFFFFFFFu) << "the backdrop beyond the shadow";

  // Our title bar moves it, our sizing band sizes it; the shadow follows.
  Drag(TPoint(300, 110), TPoint(350, 150));
  EXPECT_TRUE(At(h, TRect(150, 140, 550, 440)));
  EXPECT_TRUE(shadowAt(TRect(106, 96, 594, 484)));
  Drag(TPoint(547, 437), TPoint(597, 487));
  EXPECT_TRUE(At(h, TRect(150, 140, 600, 490)));
  EXPECT_TRUE(shadowAt(TRect(106, 96, 644, 534)));

  // A double-click on the title maximises into the work area; the shadow
  // goes; another double-click restores.
  MONITORINFO mi;
  GetMonitorInfo(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi);
  MoveTo(300, 150);
  Pump(50);
  Click(300, 150);
  Click(300, 150);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(h) != 0; }));
  EXPECT_TRUE(At(h, mi.rcWork));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(sh); }));
  Pump(GetDoubleClickTime() + 50);
  MoveTo(300, 10);
  Pump(50);
  Click(300, 10);
  Click(300, 10);
  EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(h); }));
  EXPECT_TRUE(At(h, TRect(150, 140, 600, 490)));
  EXPECT_TRUE(shadowAt(TRect(106, 96, 644, 534)));
  EXPECT_TRUE(IsWindowVisible(sh));

  // The minimise caption button iconifies it; the window manager restores it.
  Pump(GetDoubleClickTime() + 50);
  Click(150 + 450 - 96 + 10, 140 + 6);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(h) != 0; }));
  EXPECT_TRUE(PumpUntil([&] { return WmState(w) == IconicState; }));
  EXPECT_FALSE(IsWindowVisible(sh));
  SendToRoot(w, "_NET_ACTIVE_WINDOW", {2, 0, 0});
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(h); }));
  EXPECT_TRUE(At(h, TRect(150, 140, 600, 490)));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(sh) != 0; }));
  EXPECT_TRUE(shadowAt(TRect(106, 96, 644, 534)));
  EXPECT_EQ(form->AlphaBlendValue(), 255) << "the form is not left masked";
  EXPECT_EQ(X11WindowOf(h), w) << "masking and unmasking keep the same X window";

  // Without a compositing manager there is no shadow; with it again, it is back.
  StopCompositor();
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(sh); }));
  ASSERT_TRUE(StartCompositor());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(sh) != 0; }));
  EXPECT_TRUE(shadowAt(TRect(106, 96, 644, 534)));

  delete form;
  delete backdrop;
  DoneApplication();
}

}  // namespace
}  // namespace yx::x11test
