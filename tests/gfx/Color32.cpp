#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/Color32.h"

using namespace yx;

TEST(Color32, LayoutsAndConversions) {
  TColor32Entry e;
  e.ARGB = Color32(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(e.B, 0x33);  // memory order B, G, R, A
  EXPECT_EQ(e.A, 0x44);
  EXPECT_EQ(Color32(TColor(0x00332211)), 0xFF112233u);  // $00BBGGRR -> $AARRGGBB
  EXPECT_EQ(WinColor(0x80112233), TColor(0x00332211));
  EXPECT_EQ(SetAlpha(0xFF112233, 0x10), 0x10112233u);
  EXPECT_EQ(Gray32(0x40), 0xFF404040u);
  EXPECT_EQ(Intensity(0xFFFFFFFF), 255);
  EXPECT_EQ(Intensity(0xFF000000), 0);
}

TEST(Color32, SystemColoursResolveToFixedValues) {
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(0xF0F0F0));
  EXPECT_EQ(ColorToRGB(clWindow), TColor(0xFFFFFF));
  EXPECT_EQ(ColorToRGB(clWindowText), TColor(0));
  EXPECT_EQ(Color32(clHighlight), 0xFF0078D7u);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clNone), 0);
  EXPECT_EQ(GetSysColor(99), 0);
}

TEST(Color32, HslRoundTrips) {
  struct Case {
    TColor32 Color;
    int H, S, L;
  } cases[] = {
      {0xFFFF0000, 0, 255, 128},      // pure red
      {0xFF00FF00, 85, 255, 128},     // green a third of the way round
      {0xFF0000FF, 170, 255, 128},    // blue
      {0xFF808080, 0, 0, 128},        // grey has no saturation
      {0xFFFFFFFF, 0, 0, 255},
      {0xFF000000, 0, 0, 0},
  };
  for (auto& c : cases) {
    uint8_t h, s, l;
    RGBtoHSL(c.Color, h, s, l);
    EXPECT_NEAR(h, c.H, 1) << std::hex << c.Color;
    EXPECT_NEAR(s, c.S, 1) << std::hex << c.Color;
    EXPECT_NEAR(l, c.L, 1) << std::hex << c.Color;
  }
  // Every grey round-trips exactly; colours within 6 per channel, since a
  // byte of hue covers up to six steps of a channel at full saturation.
  for (int v = 0; v < 256; ++v) {
    uint8_t h, s, l;
    RGBtoHSL(Gray32(uint8_t(v)), h, s, l);
    EXPECT_EQ(HSLtoRGB(h, s, l), Gray32(uint8_t(v)));
  }
  for (uint32_t c = 0xFF000000; c < 0xFFFFFFFF - 0x10101; c += 0x0A1B2C3) {
    uint8_t h, s, l;
    TColor32 col = c | 0xFF000000u;
    RGBtoHSL(col, h, s, l);
    TColor32 back = HSLtoRGB(h, s, l);
    for (int sh = 0; sh < 24; sh += 8)
      ASSERT_LE(std::abs(int((back >> sh) & 0xFF) - int((col >> sh) & 0xFF)), 6) << std::hex << col << " " << back;
  }
  EXPECT_EQ(AlphaComponent(HSLtoRGB(10, 20, 30, 0x40)), 0x40);
}
