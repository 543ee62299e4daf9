// Painting: update regions and clipping, erase and WM_PAINT order, window
// and client DCs, WM_PRINT, regions and layered composition.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/support/Golden.h"
#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

using Strings = std::vector<std::string>;

// Windows paint their client areas in a colour of their own.
std::map<HWND, COLORREF> gColors;

// Paints only windows listed in gColors and returns true with result 0. Any other message or
// window returns false and goes on to the class procedure.
bool PaintSolid(HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
  if (m != WM_PAINT || !gColors.count(h)) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HBRUSH br = CreateSolidBrush(gColors[h]);
  TRect all(-1000, -1000, 1000, 1000);
  FillRect(dc, &all, br);  // the DC clip keeps it to what needs painting
  DeleteObject(br);
  EndPaint(h, &ps);
  r = 0;
  return true;
}

// SetUp clears the colour table and installs PaintSolid, so each test starts with no coloured
// windows.
class WinPaint : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    gColors.clear();
    Rec().Handler = PaintSolid;
  }
  // Captures the whole screen for each pixel it reads.
  TColor32 ScreenAt(int X, int Y) {
    TBitmap32 s;
    Desk().CaptureScreen(s);
    return s.Pixel(X, Y);
  }
};

// TColor32 is ARGB while COLORREF is 0x00BBGGRR, so COLORREF 0x0000FF red shows on screen as
// 0xFFFF0000.
constexpr TColor32 kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

TEST_F(WinPaint, PaintingIsClippedToTheUpdateRegion) {
  HWND h = Make(WS_POPUP, 0, 0, 100, 100);
  gColors[h] = 0x0000FF;  // red
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  EXPECT_EQ(ScreenAt(50, 50), kRed);
  gColors[h] = 0xFF0000;  // blue
  TRect r(10, 10, 20, 20);
  // FALSE: no erase, only WM_PAINT on that rectangle.
  InvalidateRect(h, &r, FALSE);
  TRect u;
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u, r);
  Desk().ProcessPending();
  EXPECT_EQ(ScreenAt(15, 15), kBlue);
  EXPECT_EQ(ScreenAt(25, 15), kRed) << "outside the update region nothing changed";
  // Painting emptied the update region.
  EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
  InvalidateRect(h, nullptr, FALSE);
  // Invalidating everything and then validating r leaves r blue while the rest turns green.
  ValidateRect(h, &r);
  gColors[h] = 0x00FF00;  // green
  Desk().ProcessPending();
  EXPECT_EQ(ScreenAt(15, 15), kBlue) << "validated before painting";
  EXPECT_EQ(ScreenAt(50, 50), kGreen);
}

TEST_F(WinPaint, EraseComesFromTheClassBrushAndParentsPaintBeforeChildren) {
  HWND p = Make(WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100);
  HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, p);
  gColors[c] = 0x0000FF;
  Rec().Names = {{p, "p"}, {c, "c"}};
  Rec().Prefix = true;
  ShowWindow(p, SW_SHOW);
  Clear();
  Desk().ProcessPending();
  EXPECT_EQ(Log({"p:PAINT", "c:PAINT"}), (Strings{"p:PAINT", "c:PAINT"}));
  // The parent used the default: its class brush (COLOR_WINDOW) is white.
  EXPECT_EQ(ScreenAt(80, 80), 0xFFFFFFFFu);
  EXPECT_EQ(ScreenAt(20, 20), kRed);
  // With WS_CLIPCHILDREN, repainting the parent leaves the child alone.
  gColors[p] = 0xFF0000;
  Clear();
  // RDW_UPDATENOW paints before returning, so no ProcessPending is needed.
  RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Log({"p:PAINT", "c:PAINT"}), Strings{"p:PAINT"});
  EXPECT_EQ(ScreenAt(20, 20), kRed);
  EXPECT_EQ(ScreenAt(80, 80), kBlue);
  // Without it the parent paints over the child, so the child repaints too.
  SetWindowLongPtr(p, GWL_STYLE, LONG_PTR(int32_t(WS_POPUP)));
  Clear();
  InvalidateRect(p, nullptr, TRUE);
  // UpdateWindow paints synchronously, so the log is complete here.
  UpdateWindow(p);
  EXPECT_EQ(Log({"p:PAINT", "c:PAINT"}), (Strings{"p:PAINT", "c:PAINT"}));
  EXPECT_EQ(ScreenAt(20, 20), kRed);
}

TEST_F(WinPaint, MovingAChildRepaintsWhatItUncovered) {
  HWND p = Make(WS_POPUP, 0, 0, 100, 100);
  HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, p);
  gColors[p] = 0xFF0000;
  gColors[c] = 0x0000FF;
  ShowWindow(p, SW_SHOW);
  Desk().ProcessPending();
  EXPECT_EQ(ScreenAt(5, 5), kRed);
  // Moving the child from 0,0 to 50,50 uncovers 0..20, which the parent repaints blue.
  SetWindowPos(c, 0, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Desk().ProcessPending();
  EXPECT_EQ(ScreenAt(5, 5), kBlue);
  EXPECT_EQ(ScreenAt(55, 55), kRed);
  ShowWindow(c, SW_HIDE);
  Desk().ProcessPending();
  // Hiding the child lets the parent repaint 55,55.
  EXPECT_EQ(ScreenAt(55, 55), kBlue);
}

TEST_F(WinPaint, WindowAndClientDCsHaveTheirOriginsAndClips) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 10, 10, 200, 150);
  ShowWindow(h, SW_SHOW);
  Desk().ProcessPending();
  HDC wdc = GetWindowDC(h);
  EXPECT_EQ(WindowFromDC(wdc), h);
  // SetPixel returns the colour it set; (0,0) in the window DC is the frame corner at screen
  // 10,10.
  EXPECT_EQ(SetPixel(wdc, 0, 0, 0x0000FF), 0x0000FFu) << "the window DC starts at the frame";
  ReleaseDC(h, wdc);
  HDC cdc = GetDC(h);
  SetPixel(cdc, 0, 0, 0xFF0000);
  EXPECT_EQ(GetPixel(cdc, -1, 0), CLR_INVALID) << "the client DC is clipped to the client area";
  ReleaseDC(h, cdc);
  EXPECT_EQ(ScreenAt(10, 10), kRed);
  // The client origin is at 10+4=14, 10+4+23=37, so client (0,0) lands there.
  EXPECT_EQ(ScreenAt(14, 37), kBlue);
  // A window region clips the window DC too.
  SetWindowRgn(h, CreateRectRgn(0, 0, 50, 50), FALSE);
  wdc = GetWindowDC(h);
  // 60 lies outside the 50-wide window region.
  EXPECT_EQ(SetPixel(wdc, 60, 10, 0), CLR_INVALID);
  ReleaseDC(h, wdc);
  // The screen DC reads what is shown.
  HDC sdc = GetDC(0);
  EXPECT_EQ(GetPixel(sdc, 10, 10), 0x0000FFu);
  EXPECT_EQ(GetPixel(sdc, 1500, 900), 0xA56E3Au) << "the desktop colour";
  ReleaseDC(0, sdc);
}

// A DC stays usable while held across a resize and, with nothing to draw on, after the window is
// destroyed.
TEST_F(WinPaint, ADCHeldAcrossAResizeOrTheWindowsEndStaysSafe) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  ShowWindow(h, SW_SHOWNA);
  Desk().ProcessPending();
  HDC dc = GetDC(h);
  MoveWindow(h, 0, 0, 200, 100, TRUE);  // the surface grows under the DC
  Desk().ProcessPending();
  // It keeps the visible region it was made with (as long as it is held).
  EXPECT_EQ(SetPixel(dc, 5, 5, 0x0000FF), 0x0000FFu) << "the DC draws on the resized window";
  EXPECT_EQ(ScreenAt(5, 5), kRed);
  // 150,50 lies outside the 10x10 region the DC was made with.
  EXPECT_EQ(SetPixel(dc, 150, 50, 0x0000FF), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  HDC late = GetDC(h);
  DestroyWindow(h);
  // The DC was taken before DestroyWindow, so drawing on it now fails.
  EXPECT_EQ(SetPixel(late, 1, 1, 0), CLR_INVALID) << "nothing to draw on any more";
  EXPECT_EQ(ReleaseDC(h, late), 1);
}

TEST_F(WinPaint, PrintDrawsFrameClientAndChildrenIntoAnyDC) {
  HWND h = Make(WS_OVERLAPPEDWINDOW, 10, 10, 120, 90);
  HWND c = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, h);
  // WM_PRINTCLIENT carries the target DC in WParam. The child fills red and the parent green.
  Rec().Handler = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    if (m != WM_PRINTCLIENT) return false;
    TRect all(0, 0, 1000, 1000);
    HBRUSH br = CreateSolidBrush(w == c ? 0x0000FF : 0x00FF00);
    FillRect(reinterpret_cast<HDC>(wp), &all, br);
    DeleteObject(br);
    r = 0;
    return true;
  };
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateBitmap32(120, 90, &bits);
  SelectObject(mem, bmp);
  SendMessage(h, WM_PRINT, WPARAM(mem), PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
  TBitmap32* out = BitmapSurface(bmp);
  ASSERT_TRUE(out);
  // OR-ing in full alpha compares colour only.
  EXPECT_EQ(out->Pixel(60, 60) | 0xFF000000u, kGreen);
  // The client starts at frame 4, caption 4+23=27; add the child's 5,5 and 10 more into its
  // middle.
  EXPECT_EQ(out->Pixel(4 + 5 + 10, 27 + 5 + 10) | 0xFF000000u, kRed) << "the child inside the client area";
  // Row 10 lies in the caption, so no client green.
  EXPECT_NE(out->Pixel(60, 10) | 0xFF000000u, kGreen) << "the caption";
  DeleteDC(mem);
  DeleteObject(bmp);
}

// Fills a bitmap object with a picture for UpdateLayeredWindow.
HDC PictureDC(int W, int H, const std::function<TColor32(int, int)>& F, HBITMAP& Bmp) {
  // Pixels are stored row by row, as index y*W+x. The caller owns and deletes both the returned DC
  // and Bmp.
  HDC mem = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  Bmp = CreateBitmap32(W, H, &bits);
  auto* p = static_cast<TColor32*>(bits);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p[y * W + x] = F(x, y);
  SelectObject(mem, Bmp);
  return mem;
}

TEST_F(WinPaint, RegionsAndLayeredWindowsCompose) {
  // A single 160x120 monitor keeps the golden image small.
  Desk().SetMonitors({TMonitorDesc{TRect(0, 0, 160, 120), TRect(0, 0, 160, 110), true}});
  HWND back = Make(WS_POPUP, 0, 0, 160, 120);
  gColors[back] = 0x808080;
  ShowWindow(back, SW_SHOW);
  // A rounded window.
  HWND round = Make(WS_POPUP, 8, 8, 60, 50);
  gColors[round] = 0x0000C0;
  // The region's 61x51 bounds cover the 60x50 window.
  SetWindowRgn(round, CreateRoundRectRgn(0, 0, 61, 51, 20, 20), FALSE);
  ShowWindow(round, SW_SHOWNA);
  // Per-pixel alpha: a horizontal fade of blue, premultiplied.
  HWND fade = Make(WS_POPUP, 40, 30, 100, 40, 0, WS_EX_LAYERED);
  ShowWindow(fade, SW_SHOWNA);
  HBITMAP b1;
  HDC d1 = PictureDC(100, 40, [](int x, int) {
    // Alpha runs from 0 at x=0 to 255 at x=99. Putting the same value in blue keeps each pixel
    // premultiplied.
    uint32_t a = uint32_t(x * 255 / 99);
    return (a << 24) | a;  // premultiplied blue
  }, b1);
  TPoint zero(0, 0);
  TSize sz(100, 40);
  // AC_SRC_ALPHA uses per-pixel alpha with constant alpha 255.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(fade, nullptr, nullptr, &sz, d1, &zero, 0, &bf, ULW_ALPHA));
  // Constant alpha and a colour key.
  HWND keyed = Make(WS_POPUP, 90, 70, 60, 40, 0, WS_EX_LAYERED);
  gColors[keyed] = 0x00FF00;
  // Pixels of key colour 0x00FF00 become holes; the rest shows at alpha 128.
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, 0x00FF00, 128, LWA_ALPHA | LWA_COLORKEY));
  // The keyed window paints yellow with a key-coloured hole; every other window falls back to
  // PaintSolid.
  Rec().Handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
    if (h == keyed && m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      TRect a(0, 0, 60, 40), hole(20, 10, 40, 30);
      HBRUSH y = CreateSolidBrush(0x00FFFF), key = CreateSolidBrush(0x00FF00);
      FillRect(dc, &a, y);
      FillRect(dc, &hole, key);
      DeleteObject(y);
      DeleteObject(key);
      EndPaint(h, &ps);
      return true;
    }
    return PaintSolid(h, m, w, l, r);
  };
  ShowWindow(keyed, SW_SHOWNA);
  Desk().ProcessPending();
  TBitmap32 screen;
  Desk().CaptureScreen(screen);
  EXPECT_GOLDEN(screen, "win/Desktop/regions_layered");
  // Spot checks of the composition rules.
  EXPECT_EQ(screen.Pixel(8, 8), 0xFF808080u) << "outside the rounded corner";
  EXPECT_EQ(screen.Pixel(30, 30), 0xFFC00000u);
  // 40,60 is fade's column 0, where alpha is 0.
  EXPECT_EQ(screen.Pixel(40, 60), 0xFF808080u) << "alpha 0 shows what is below";
  // 139,60 is fade's column 99, where alpha is 255.
  EXPECT_EQ(screen.Pixel(139, 60), 0xFF0000FFu) << "alpha 255 covers";
  // 115,85 is keyed's local 25,15, inside the hole.
  EXPECT_EQ(screen.Pixel(115, 85), 0xFF808080u) << "the colour key is a hole";
  // Yellow at half strength over 0x80 grey: red and green (0xFF+0x80)/2≈0xC0, blue
  // (0+0x80)/2=0x40.
  EXPECT_EQ(screen.Pixel(95, 75), 0xFFC0C040u) << "yellow at half strength over grey";
  TBitmap32 win;
  Desk().CaptureWindow(fade, win);
  EXPECT_EQ(win.Pixel(99, 0), 0xFF0000FFu);
  // The window capture keeps fade's alpha 0 at its left edge.
  EXPECT_EQ(win.Pixel(0, 0) >> 24, 0u);
  DeleteDC(d1);
  DeleteObject(b1);
}

// Always opaque, so every pattern pixel differs from transparent black 0.
TColor32 Pattern(int X, int Y) { return 0xFF000000u | uint32_t(X * 2654435761u ^ Y * 40503u) >> 8; }

// Resizing a window keeps the pixels the old and new sizes share (nothing
// repaints here: no message is processed) and leaves the rest transparent
// black, through a run of sizes as a drag makes them.
TEST_F(WinPaint, ResizingKeepsThePixelsBothSizesShare) {
  HWND h = Make(WS_POPUP, 0, 0, 40, 30);
  ShowWindow(h, SW_SHOWNA);
  Desk().ProcessPending();
  const TSize sizes[] = {{70, 50}, {55, 62}, {30, 20}, {31, 45}, {90, 12}, {1, 1}, {64, 48}};
  for (const TSize& sz : sizes) {
    SCOPED_TRACE(testing::Message() << sz.cx << "x" << sz.cy);
    // Fill the whole surface with a pattern through a window DC.
    const TBitmap32* before = WindowSurface(h);
    ASSERT_TRUE(before);
    const int ow = before->Width(), oh = before->Height();
    HBITMAP pic;
    HDC src = PictureDC(ow, oh, Pattern, pic);
    HDC dc = GetWindowDC(h);
    BitBlt(dc, 0, 0, ow, oh, src, 0, 0, SRCCOPY);
    ReleaseDC(h, dc);
    DeleteDC(src);
    DeleteObject(pic);
    // SWP_NOREDRAW and no ProcessPending: nothing repaints, so only the resize itself changes the
    // surface.
    SetWindowPos(h, 0, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const TBitmap32* after = WindowSurface(h);
    ASSERT_EQ(after, before) << "the surface is resized in place";
    ASSERT_EQ(after->Width(), sz.cx);
    ASSERT_EQ(after->Height(), sz.cy);
    for (int y = 0; y < sz.cy; ++y)
      for (int x = 0; x < sz.cx; ++x)
        ASSERT_EQ(after->Pixel(x, y), x < ow && y < oh ? Pattern(x, y) : 0u) << x << "," << y;
  }
}

// UpdateLayeredWindow takes the window's pixels from the source DC at the
// source position: what lies outside the source is transparent black, and
// nothing of the earlier content survives a resize.
TEST_F(WinPaint, LayeredContentComesFromTheSourceWhereverItLies) {
  HWND h = Make(WS_POPUP, 10, 10, 30, 20, 0, WS_EX_LAYERED);
  ShowWindow(h, SW_SHOWNA);
  const struct {
    int SrcW, SrcH, SrcX, SrcY, W, H;
  } cases[] = {
      {30, 20, 0, 0, 30, 20},  {50, 40, 7, 3, 30, 20},  {20, 10, 0, 0, 30, 20}, {20, 15, -5, -4, 35, 25},
      {20, 15, 12, 9, 26, 18}, {20, 15, 40, 0, 26, 18}, {20, 15, 0, -30, 26, 18}, {60, 50, 2, 1, 44, 33},
      {64, 48, 0, 0, 64, 48},  {10, 10, -3, 2, 12, 8},
  };
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Window pixel x,y comes from source x+Ox, y+Oy when that is inside the source, else 0. For
  // source 20x15 at -5,-4, pixel 0,0 is 0 and pixel 5,4 is source 0,0.
  auto expectFrom = [&](const std::function<TColor32(int, int)>& Px, int SrcW, int SrcH, int Ox, int Oy, int W,
                        int H) {
    const TBitmap32* shown = WindowSurface(h);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->Width(), W);
    ASSERT_EQ(shown->Height(), H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int sx = x + Ox, sy = y + Oy;
        const bool in = sx >= 0 && sy >= 0 && sx < SrcW && sy < SrcH;
        ASSERT_EQ(shown->Pixel(x, y), in ? Px(sx, sy) : 0u) << x << "," << y;
      }
  };
  uint32_t tint = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.SrcW << "x" << c.SrcH << " at " << c.SrcX << "," << c.SrcY << " -> "
                                    << c.W << "x" << c.H);
    // A new tint each case makes a pixel left over from the previous case mismatch.
    ++tint;
    auto px = [&](int x, int y) { return Pattern(x, y) ^ (tint << 4); };
    HBITMAP pic;
    HDC src = PictureDC(c.SrcW, c.SrcH, px, pic);
    TPoint at(c.SrcX, c.SrcY), to(10, 10);
    TSize sz(c.W, c.H);
    ASSERT_TRUE(UpdateLayeredWindow(h, nullptr, &to, &sz, src, &at, 0, &bf, ULW_ALPHA));
    expectFrom(px, c.SrcW, c.SrcH, c.SrcX, c.SrcY, c.W, c.H);
    DeleteDC(src);
    DeleteObject(pic);
  }
  // A child window's DC as the source: its place in its window's pixels
  // counts, as the source position does.
  HWND host = Make(WS_POPUP, 200, 200, 60, 40);
  HWND kid = Make(WS_CHILD | WS_VISIBLE, 9, 7, 30, 20, host);
  ShowWindow(host, SW_SHOWNA);
  Desk().ProcessPending();
  {
    HBITMAP pic;
    HDC fill = PictureDC(60, 40, Pattern, pic);
    HDC dc = GetWindowDC(host);
    BitBlt(dc, 0, 0, 60, 40, fill, 0, 0, SRCCOPY);
    ReleaseDC(host, dc);
    DeleteDC(fill);
    DeleteObject(pic);
  }
  HDC kidDC = GetDC(kid);
  TPoint at(2, 3);
  TSize kidSize(40, 30);
  ASSERT_TRUE(UpdateLayeredWindow(h, nullptr, nullptr, &kidSize, kidDC, &at, 0, &bf, ULW_ALPHA));
  ReleaseDC(kid, kidDC);
  // The child's offset 9,7 in its host plus the source point 2,3 give the host pixel read first.
  expectFrom(Pattern, 60, 40, 9 + 2, 7 + 3, 40, 30);
  // No source DC: all transparent.
  TSize sz(16, 9);
  ASSERT_TRUE(UpdateLayeredWindow(h, nullptr, nullptr, &sz, nullptr, nullptr, 0, &bf, ULW_ALPHA));
  const TBitmap32* shown = WindowSurface(h);
  // With no source DC every pixel of the new 16x9 surface is 0.
  for (int i = 0; i < 16 * 9; ++i) ASSERT_EQ(shown->Bits()[i], 0u) << i;
}

TEST_F(WinPaint, DefaultFrameLooksRight) {
  // The monitor only just holds both windows for the golden image.
  Desk().SetMonitors({TMonitorDesc{TRect(0, 0, 240, 140), TRect(0, 0, 240, 140), true}});
  HWND h = CreateWindowEx(0, u"YxRec", u"Frame", WS_OVERLAPPEDWINDOW, 10, 10, 200, 110, 0, 0, 0, nullptr);
  HWND tool = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, u"YxRec", u"Tool", WS_CAPTION | WS_SYSMENU | WS_POPUP,
                             120, 60, 100, 60, 0, 0, 0, nullptr);
  ShowWindow(h, SW_SHOW);
  ShowWindow(tool, SW_SHOWNOACTIVATE);  // above, but the big one stays active
  Desk().ProcessPending();
  EXPECT_EQ(GetActiveWindow(), h);
  TBitmap32 screen;
  Desk().CaptureScreen(screen);
  EXPECT_GOLDEN(screen, "win/Desktop/default_frames");
}

}  // namespace
}  // namespace yx::wintest
