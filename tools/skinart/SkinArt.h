#pragma once
// The artwork of the built-in default skin: the 84 pictures that controls
// name by identifier, drawn by program so that the skin can be regenerated
// byte for byte on any machine.
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Types.h"

namespace yx {

struct TSkinArtPicture {
  String ResID;
  TBitmap32 Bitmap;
  bool Opaque = false;
};

// All pictures in storage order, each at its exact size, with DrawMode
// dmOpaque for the opaque ones (alpha 255 everywhere) and dmBlend for the
// others (straight, not premultiplied alpha; fully transparent pixels are
// 0x00000000). Deterministic: no fonts, clocks or randomness.
std::vector<TSkinArtPicture> DrawDefaultSkinPictures();

// How a control stretches a picture, for previews and checks.
enum class TSkinArtStretch : uint8_t {
  Natural,     // drawn at its own size
  Thirds,      // nine-slice with the middle thirds stretching
  Vert3,       // three-part vertical stretch (scroll bar, vertical)
  Horz3,       // three-part horizontal stretch (scroll bar, horizontal)
  HorzCaps,    // horizontal stretch with fixed 6-pixel end caps (progress fill)
};

// The layout of one picture: its frames and how they are drawn.
struct TSkinArtLayout {
  const char16_t* ResID;
  int Width, Height;
  bool Opaque;
  int Frames;         // state frames in the strip (1 for a single picture)
  bool Vertical;      // frames stacked top to bottom
  TSkinArtStretch Stretch;
  const char* States; // frame meanings, comma separated
};

// The 84 layouts in storage order.
const std::vector<TSkinArtLayout>& SkinArtLayouts();

}  // namespace yx
