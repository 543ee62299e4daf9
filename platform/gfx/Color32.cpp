#include "platform/gfx/Color32.h"

#include <cmath>

namespace yx {

// The classic light desktop scheme, fixed so that every machine resolves
// the system colours identically ($00BBGGRR).
static const TColor kSysColors[31] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 background
    0xD1B499,  // 2 active caption
    0xDBCDBF,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 app workspace
    0xD77800,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0xB5B5B5,  // 25 (unused)
    0xCC6600,  // 26 hot light
    0xEAD1B9,  // 27 gradient active caption
    0xF2E4D7,  // 28 gradient inactive caption
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

TColor GetSysColor(int index) {
  if (index < 0 || index > 30) return 0;
  return kSysColors[index];
}

TColor ColorToRGB(TColor c) {
  if (c < 0) return GetSysColor(c & 0xFF);
  if (c == clNone || c == clDefault) return 0;
  return c & 0x00FFFFFF;
}

TColor32 Color32(TColor c) {
  TColor rgb = ColorToRGB(c);
  return Color32(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 0xFF);
}

TColor WinColor(TColor32 c) { return RGB(RedComponent(c), GreenComponent(c), BlueComponent(c)); }

void RGBtoHSL(TColor32 c, float& H, float& S, float& L) {
  float r = RedComponent(c) / 255.0f, g = GreenComponent(c) / 255.0f, b = BlueComponent(c) / 255.0f;
  float mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
  float d = mx - mn;
  L = (mx + mn) * 0.5f;
  if (d == 0) {
    H = 0;
    S = 0;
    return;
  }
  S = L <= 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  float h;
  if (mx == r) h = (g - b) / d;
  else if (mx == g) h = 2 + (b - r) / d;
  else h = 4 + (r - g) / d;
  h /= 6;
  if (h < 0) h += 1;
  H = h;
}

static float HueToChannel(float m1, float m2, float h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * h * 6;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0f / 3 - h) * 6;
  return m1;
}

TColor32 HSLtoRGB(float H, float S, float L, uint8_t A) {
  auto to8 = [](float v) { return uint8_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
  if (S <= 0) {
    uint8_t v = to8(L);
    return Color32(v, v, v, A);
  }
  float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
  float m1 = 2 * L - m2;
  H = H - std::floor(H);
  return Color32(to8(HueToChannel(m1, m2, H + 1.0f / 3)), to8(HueToChannel(m1, m2, H)),
                 to8(HueToChannel(m1, m2, H - 1.0f / 3)), A);
}

void RGBtoHSL(TColor32 c, uint8_t& H, uint8_t& S, uint8_t& L) {
  float h, s, l;
  RGBtoHSL(c, h, s, l);
  H = uint8_t(std::lround(h * 255) & 0xFF);
  S = uint8_t(std::lround(s * 255));
  L = uint8_t(std::lround(l * 255));
}

TColor32 HSLtoRGB(int H, int S, int L, int A) {
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return HSLtoRGB(float(((H % 256) + 256) % 256) / 255.0f, clamp(S) / 255.0f, clamp(L) / 255.0f,
                  uint8_t(clamp(A)));
}

}  // namespace yx
