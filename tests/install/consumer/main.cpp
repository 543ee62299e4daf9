// A tiny application of the installed library: draw, blend, encode, decode, write text.
#include <cstdio>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Streams.h"

using namespace yx;

int main() {
  TBitmap32 a(8, 8), b(8, 8);
  a.Clear(0xFFFF0000);
  b.Clear(0x80000000);
  b.SetDrawMode(dmBlend);
  a.Draw(0, 0, b);
  TMemoryStream ms;
  SavePngToStream(a, ms);
  ms.SetPosition(0);
  TBitmap32 c;
  LoadPngFromStream(c, ms);
  if (c.Width() != 8 || c.Pixel(3, 3) != a.Pixel(3, 3)) {
    std::printf("consumer mismatch\n");
    return 1;
  }
  // Text comes from its own layer, brought in by the same package.
  TBitmap32 t(64, 16);
  t.Font().Name = u"DejaVu Sans";
  t.Textout(1, 1, u"Hi");
  if (t.TextWidth(u"Hi") <= 0 || t.TextHeight(u"Hi") <= 0) {
    std::printf("consumer text metrics missing\n");
    return 1;
  }
  std::printf("consumer ok %08X\n", c.Pixel(3, 3));
  return 0;
}
