// Cover scaling resamples only the part of the scaled picture that lands on
// the destination; the pixels must be exactly those of scaling the whole
// picture and cutting the overflow off.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {
namespace {

// Bounds as the library truncates them (rounding noise below a whole number
// counts as that number).
int Bound(double V) {
  const double R = std::nearbyint(V);
  return std::fabs(V - R) < 1e-3 ? int(R) : int(std::trunc(V));
}

// The whole picture scaled into a bitmap of its own, then drawn centred.
void CoverByWholePicture(TBitmap32& Src, TBitmap32& Dst, bool Nearest) {
  const int SW = Src.Width(), SH = Src.Height(), DW = Dst.Width(), DH = Dst.Height();
  const float s = float(std::max(double(DW) / SW, double(DH) / SH));
  if (Nearest)
    Src.SetResampler(std::make_unique<TNearestResampler>());
  else
    Src.SetResampler(std::make_unique<TLinearResampler>());
  Src.Resampler()->PixelAccessMode = pamTransparentEdge;
  TAffineTransformation T;
  T.SrcRect = TFloatRect(0, 0, TFloat(SW), TFloat(SH));
  T.Scale(s, s);
  const TFloatRect B = T.GetTransformedBounds();
  TBitmap32 Tmp;
  Tmp.SetSize(Bound(B.Right) - Bound(B.Left), Bound(B.Bottom) - Bound(B.Top));
  Transform(Tmp, Src, T);
  Dst.Draw((DW - Tmp.Width()) / 2, (DH - Tmp.Height()) / 2, Tmp);
}

TEST(CoverScale, SameAsScalingTheWholePicture) {
  const struct {
    int SW, SH, DW, DH;
  } cases[] = {{60, 134, 1290, 810}, {68, 27, 300, 60}, {68, 27, 50, 50}, {160, 120, 410, 310},
               {7, 3, 101, 77},      {40, 40, 40, 40},  {300, 20, 97, 33}};
  for (const auto& c : cases)
    for (bool nearest : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.SW << "x" << c.SH << " -> " << c.DW << "x" << c.DH << " nearest "
                                      << nearest);
      TBitmap32 src(c.SW, c.SH);
      for (int y = 0; y < c.SH; ++y)
        for (int x = 0; x < c.SW; ++x)
          src.SetPixel(x, y, Color32(uint8_t(x * 7 + y), uint8_t(y * 5 + x * 3), uint8_t((x ^ y) * 11), 0xFF));
      TBitmap32 expected(c.DW, c.DH), actual(c.DW, c.DH);
      expected.Clear(0xFF102030);
      actual.Clear(0xFF102030);
      CoverByWholePicture(src, expected, nearest);
      AutoStretchBitmap(&src, &actual, false, 0.0f, nearest);
      int diff = 0;
      for (int i = 0; i < c.DW * c.DH; ++i) diff += expected.Bits()[i] != actual.Bits()[i];
      EXPECT_EQ(diff, 0);
    }
}

}  // namespace
}  // namespace yx
