#include "platform/gfx/Filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace yx {

namespace {

// --- blur engine
//
// The working picture holds four 16-bit lanes per pixel in memory order
// B, G, R, A: colour * alpha for the colours and alpha * 255 for alpha, so
// all four lanes share the scale 0..65025 and an opaque picture keeps its
// full precision. Each box pass replaces every lane by the correctly rounded
// mean of its window (2r+1 is odd, so there are no exact halves).
//
// Order of work, which fixes the rounding (a reference must follow it):
// all passes across each row (the row stays in cache), then all passes
// down. Passes down stream whole rows: one running sum per lane of the row,
// updated by adding the row entering the window and subtracting the one
// leaving it, which touches memory strictly in order.

constexpr int kLanes = 4;

// Rounded division by the window n through a multiply: with n <= 32767
// and sums below n * 65536, floor(x * ceil(2^47 / n) / 2^47) == floor(x / n).
struct TWindowDiv {
  uint64_t Mul;
  uint32_t Half;
  explicit TWindowDiv(uint32_t n) : Mul(((uint64_t(1) << 47) + n - 1) / n), Half(n / 2) {}
  uint16_t operator()(uint32_t sum) const { return uint16_t((uint64_t(sum + Half) * Mul) >> 47); }
};

// One box pass across a row of W pixels (src and dst distinct).
void BoxRow(const uint16_t* src, uint16_t* dst, int W, int r) {
  if (r <= 0) {
    std::copy(src, src + size_t(W) * kLanes, dst);
    return;
  }
  const TWindowDiv div(uint32_t(2 * r + 1));
  const int last = W - 1;
  uint32_t s[kLanes];
  int inside = std::min(r, last);
  for (int c = 0; c < kLanes; ++c) {
    uint32_t v = uint32_t(r + 1) * src[c];
    for (int k = 1; k <= inside; ++k) v += src[k * kLanes + c];
    v += uint32_t(r - inside) * src[last * kLanes + c];
    s[c] = v;
  }
  for (int x = 0; x < W; ++x) {
    const uint16_t* add = src + std::min(x + r + 1, last) * kLanes;
    const uint16_t* sub = src + std::max(x - r, 0) * kLanes;
    uint16_t* d = dst + x * kLanes;
    for (int c = 0; c < kLanes; ++c) {
      d[c] = div(s[c]);
      s[c] += uint32_t(add[c]) - uint32_t(sub[c]);
    }
  }
}

// One box pass down all columns of a W x H working picture.
void BoxColumns(const uint16_t* src, uint16_t* dst, int W, int H, int r, std::vector<uint32_t>& sums) {
  const size_t n = size_t(W) * kLanes;
  if (r <= 0) {
    std::copy(src, src + n * H, dst);
    return;
  }
  const TWindowDiv div(uint32_t(2 * r + 1));
  const int last = H - 1;
  const int inside = std::min(r, last);
  sums.assign(n, 0);
  uint32_t* s = sums.data();
  {
    const uint16_t* first = src;
    const uint16_t* lastRow = src + size_t(last) * n;
    uint32_t kFirst = uint32_t(r + 1), kLast = uint32_t(r - inside);
    for (size_t j = 0; j < n; ++j) s[j] = kFirst * first[j] + kLast * lastRow[j];
    for (int k = 1; k <= inside; ++k) {
      const uint16_t* row = src + size_t(k) * n;
      for (size_t j = 0; j < n; ++j) s[j] += row[j];
    }
  }
  for (int y = 0; y < H; ++y) {
    const uint16_t* add = src + size_t(std::min(y + r + 1, last)) * n;
    const uint16_t* sub = src + size_t(std::max(y - r, 0)) * n;
    uint16_t* d = dst + size_t(y) * n;
    for (size_t j = 0; j < n; ++j) {
      uint32_t v = s[j];
      d[j] = div(v);
      s[j] = v + add[j] - sub[j];
    }
  }
}

void ToPremultiplied(const TColor32* p, uint16_t* out, int Count) {
  for (int i = 0; i < Count; ++i) {
    uint32_t c = p[i], a = c >> 24;
    out[0] = uint16_t((c & 0xFF) * a);
    out[1] = uint16_t(((c >> 8) & 0xFF) * a);
    out[2] = uint16_t(((c >> 16) & 0xFF) * a);
    out[3] = uint16_t(a * 255);
    out += kLanes;
  }
}

// Back to straight colour: alpha := round(A / 255), colour := round(255 *
// P / A), both from the blurred lanes. A fully transparent result is $00000000.
void FromPremultiplied(const uint16_t* in, TColor32* p, int Count) {
  for (int i = 0; i < Count; ++i, in += kLanes) {
    uint32_t al = in[3];
    if (al == 0) {
      p[i] = 0;
      continue;
    }
    uint32_t a = Div255(al), b, g, r;
    if (al == 65025) {
      b = Div255(in[0]);
      g = Div255(in[1]);
      r = Div255(in[2]);
    } else {
      // x / al for x < 2^24: the double reciprocal is off by far less than
      // the 1/al gap between a non-integer quotient and the next integer.
      double inv = 1.0 / al;
      uint32_t half = al / 2;
      b = uint32_t((255u * in[0] + half) * inv + 1e-7);
      g = uint32_t((255u * in[1] + half) * inv + 1e-7);
      r = uint32_t((255u * in[2] + half) * inv + 1e-7);
      b = std::min(b, 255u);
      g = std::min(g, 255u);
      r = std::min(r, 255u);
    }
    p[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

bool AnyPositive(const int* Radii, int Count) {
  for (int i = 0; i < Count; ++i)
    if (Radii[i] > 0) return true;
  return false;
}

}  // namespace

void BoxBlurPasses(TBitmap32& Bmp, const int* Radii, int Count) {
  if (Bmp.Empty() || !Radii || Count <= 0 || !AnyPositive(Radii, Count)) return;
  std::vector<int> radii(Radii, Radii + Count);
  for (int& r : radii) r = std::clamp(r, 0, MaxBoxRadius);
  const int W = Bmp.Width(), H = Bmp.Height();
  const size_t rowLen = size_t(W) * kLanes;
  std::vector<uint16_t> a(rowLen * H), b(rowLen * H);
  // Across: each row through all passes in two row buffers.
  {
    std::vector<uint16_t> r0(rowLen), r1(rowLen);
    for (int y = 0; y < H; ++y) {
      ToPremultiplied(Bmp.ScanLine(y), r0.data(), W);
      uint16_t *cur = r0.data(), *nxt = r1.data();
      for (int r : radii) {
        if (r <= 0) continue;  // an r = 0 pass is the identity
        BoxRow(cur, nxt, W, r);
        std::swap(cur, nxt);
      }
      std::copy(cur, cur + rowLen, a.data() + size_t(y) * rowLen);
    }
  }
  // Down: whole-picture passes, ping-ponging between the two buffers.
  std::vector<uint32_t> sums;
  uint16_t *cur = a.data(), *nxt = b.data();
  for (int r : radii) {
    if (r <= 0) continue;
    BoxColumns(cur, nxt, W, H, r, sums);
    std::swap(cur, nxt);
  }
  for (int y = 0; y < H; ++y) FromPremultiplied(cur + size_t(y) * rowLen, Bmp.ScanLine(y), W);
  Bmp.Changed();
}

void BoxBlur(TBitmap32& Bmp, int Radius, int Passes) {
  if (Radius <= 0 || Passes <= 0) return;
  std::vector<int> radii(size_t(std::min(Passes, 64)), Radius);
  BoxBlurPasses(Bmp, radii.data(), int(radii.size()));
}

// Three boxes whose summed variance approximates sigma^2 = (Radius/2)^2:
// widths wl (odd) for the first m passes and wl + 2 for the rest, m chosen
// so the variances add up best.
void GaussianBoxRadii(float Radius, int Radii[3]) {
  Radii[0] = Radii[1] = Radii[2] = 0;
  if (!(Radius > 0) || !std::isfinite(Radius)) return;
  double sigma = std::min(double(Radius), 4.0 * MaxBoxRadius) / 2;
  double var12 = 12 * sigma * sigma;
  double wIdeal = std::sqrt(var12 / 3 + 1);
  int wl = int(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  if (wl < 1) wl = 1;
  int wu = wl + 2;
  double mIdeal = (var12 - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4);
  int m = int(std::lround(mIdeal));
  m = std::clamp(m, 0, 3);
  for (int i = 0; i < 3; ++i) Radii[i] = std::min(((i < m ? wl : wu) - 1) / 2, MaxBoxRadius);
}

void GaussianBlur(TBitmap32& Bmp, float Radius) {
  int radii[3];
  GaussianBoxRadii(Radius, radii);
  // Identity passes (radius 0) are skipped, so a picture blurred by a
  // radius whose first boxes are one pixel wide costs a little less.
  BoxBlurPasses(Bmp, radii, 3);
}

// Two passes of a box of radius r have variance 2 r (r + 1) / 3; matching
// (Radius / 2)^2 gives r (r + 1) = 3 Radius^2 / 8.
int FastBlurRadius(float Radius) {
  if (!(Radius >= 0.5f) || !std::isfinite(Radius)) return 0;
  double R = std::min(double(Radius), 2.0 * MaxBoxRadius);
  int r = int(std::lround((std::sqrt(1 + 1.5 * R * R) - 1) / 2));
  return std::clamp(r, 1, MaxBoxRadius);
}

void FastBlur(TBitmap32& Bmp, float Radius) { BoxBlur(Bmp, FastBlurRadius(Radius), 2); }

// --- colour operations

namespace {

// Dst takes Src's size unless it is Src; returns false for an empty source.
bool PrepareDst(TBitmap32& Dst, const TBitmap32& Src) {
  if (&Dst == &Src) return !Src.Empty();
  if (Dst.Width() != Src.Width() || Dst.Height() != Src.Height()) Dst.SetSize(Src.Width(), Src.Height());
  return !Src.Empty();
}

size_t PixelCount(const TBitmap32& B) { return size_t(B.Width()) * size_t(B.Height()); }

}  // namespace

void ColorToGrayscale(TBitmap32& Dst, const TBitmap32& Src, bool PreserveAlpha) {
  if (!PrepareDst(Dst, Src)) return;
  const TColor32* s = Src.Bits();
  TColor32* d = Dst.Bits();
  const size_t n = PixelCount(Src);
  for (size_t i = 0; i < n; ++i) {
    TColor32 c = s[i];
    d[i] = Gray32(uint8_t(Intensity(c)), PreserveAlpha ? AlphaComponent(c) : 0xFF);
  }
  Dst.Changed();
}

void Invert(TBitmap32& Dst, const TBitmap32& Src) {
  if (!PrepareDst(Dst, Src)) return;
  const TColor32* s = Src.Bits();
  TColor32* d = Dst.Bits();
  const size_t n = PixelCount(Src);
  for (size_t i = 0; i < n; ++i) d[i] = s[i] ^ 0x00FFFFFFu;
  Dst.Changed();
}

void ScaleAlpha(TBitmap32& Bmp, uint8_t Alpha) {
  if (Bmp.Empty() || Alpha == 255) return;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (Div255((p[i] >> 24) * Alpha) << 24);
  Bmp.Changed();
}

void SetAlphaChannel(TBitmap32& Bmp, uint8_t Alpha) {
  if (Bmp.Empty()) return;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  const TColor32 a = TColor32(Alpha) << 24;
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
  Bmp.Changed();
}

void ColorMatrixIdentity(float M[5][5]) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) M[i][j] = i == j ? 1.0f : 0.0f;
}

void ColorMatrixGrayscale(float M[5][5], float Amount) {
  ColorMatrixIdentity(M);
  const float w[3] = {61 / 256.0f, 174 / 256.0f, 21 / 256.0f};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = (1 - Amount) * (i == j ? 1.0f : 0.0f) + Amount * w[i];
}

void ColorMatrixScale(float M[5][5], float R, float G, float B, float A) {
  ColorMatrixIdentity(M);
  M[0][0] = R;
  M[1][1] = G;
  M[2][2] = B;
  M[3][3] = A;
}

// Works on the 0..255 scale directly (in * M + 255 * offset), so an entry
// of exactly 1 or 0 reproduces a byte exactly.
void ApplyColorMatrix(TBitmap32& Bmp, const float M[5][5]) {
  if (Bmp.Empty() || !M) return;
  // Per input channel and byte value, the contribution to each output:
  // a table keeps the per-pixel work to additions.
  static_assert(sizeof(float) == 4);
  std::vector<float> lut(4 * 256 * 4);
  for (int i = 0; i < 4; ++i)
    for (int v = 0; v < 256; ++v)
      for (int j = 0; j < 4; ++j) lut[(i * 256 + v) * 4 + j] = float(v) * M[i][j];
  float offs[4];
  for (int j = 0; j < 4; ++j) offs[j] = 255.0f * M[4][j];
  auto toByte = [](float v) -> uint32_t {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 255) return 255;
    return uint32_t(v + 0.5f);
  };
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  TColor32 lastIn = 0, lastOut = 0;
  bool have = false;
  for (size_t k = 0; k < n; ++k) {
    TColor32 c = p[k];
    if (have && c == lastIn) {
      p[k] = lastOut;
      continue;
    }
    const uint32_t in[4] = {RedComponent(c), GreenComponent(c), BlueComponent(c), AlphaComponent(c)};
    float o[4] = {offs[0], offs[1], offs[2], offs[3]};
    for (int i = 0; i < 4; ++i) {
      const float* row = &lut[(i * 256 + in[i]) * 4];
      for (int j = 0; j < 4; ++j) o[j] += row[j];
    }
    TColor32 out = (toByte(o[3]) << 24) | (toByte(o[0]) << 16) | (toByte(o[1]) << 8) | toByte(o[2]);
    lastIn = c;
    lastOut = out;
    have = true;
    p[k] = out;
  }
  Bmp.Changed();
}

void AdjustHSL(TBitmap32& Bmp, int DeltaHue, int DeltaSat, int DeltaLight) {
  if (Bmp.Empty() || (DeltaHue == 0 && DeltaSat == 0 && DeltaLight == 0)) return;
  auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  const int dh = ((DeltaHue % 256) + 256) % 256;
  TColor32* p = Bmp.Bits();
  const size_t n = PixelCount(Bmp);
  TColor32 lastIn = 0, lastOut = 0;
  bool have = false;
  for (size_t k = 0; k < n; ++k) {
    TColor32 c = p[k];
    if ((c >> 24) == 0) continue;
    if (have && c == lastIn) {
      p[k] = lastOut;
      continue;
    }
    uint8_t h, s, l;
    RGBtoHSL(c, h, s, l);
    TColor32 out = HSLtoRGB((h + dh) % 256, clamp(s + DeltaSat), clamp(l + DeltaLight), int(c >> 24));
    lastIn = c;
    lastOut = out;
    have = true;
    p[k] = out;
  }
  Bmp.Changed();
}

}  // namespace yx
