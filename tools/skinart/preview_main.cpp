// skinart-preview: writes a contact sheet of the default skin's pictures.
//
//   skinart-preview OUT.png [--zoom N] [--filter TEXT] [--scale K] [--no-mockups]
//                   [--crop X,Y,W,H]
//
// --filter keeps the pictures whose identifier contains TEXT (and drops the
// mock-ups); --scale enlarges the finished sheet K times (nearest), which
// helps when judging a few small pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Exceptions.h"
#include "tools/skinart/Preview.h"
#include "tools/skinart/SkinArt.h"

using namespace yx;

int main(int argc, char** argv) {
  // The crop option is parsed below but not listed in this message; a missing output path exits
  // with code 2.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [--zoom N] [--filter TEXT] [--scale K] [--no-mockups]\n", argv[0]);
    return 2;
  }
  std::string out = argv[1], filter;
  int zoom = 4, scale = 1;
  bool mockups = true;
  int crop[4] = {0, 0, 0, 0};
  for (int i = 2; i < argc; ++i) {
    // An option whose value is missing, because it is the last argument, fails its test and falls
    // through to the unknown-argument branch. atoi turns non-numeric text into 0.
    if (!std::strcmp(argv[i], "--zoom") && i + 1 < argc) zoom = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--filter") && i + 1 < argc) filter = argv[++i];
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--no-mockups")) mockups = false;
    else if (!std::strcmp(argv[i], "--crop") && i + 1 < argc)
      std::sscanf(argv[++i], "%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]);
    else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<TSkinArtPicture> all = DrawDefaultSkinPictures();
  std::vector<TSkinArtPicture> chosen;
  if (!filter.empty()) {
    // A filtered sheet never gets mock-ups, even without --no-mockups.
    mockups = false;
    // The matches are counted first and the vector is sized once, because TBitmap32 can neither be
    // copied nor moved. Each bitmap is then filled in place with Assign.
    size_t n = 0;
    for (const auto& p : all)
      if (std::string(p.ResID.begin(), p.ResID.end()).find(filter) != std::string::npos) ++n;
    chosen = std::vector<TSkinArtPicture>(n);
    size_t k = 0;
    for (const auto& p : all)
      if (std::string(p.ResID.begin(), p.ResID.end()).find(filter) != std::string::npos) {
        chosen[k].ResID = p.ResID;
        chosen[k].Opaque = p.Opaque;
        chosen[k].Bitmap.Assign(p.Bitmap);
        ++k;
      }
  }
  TBitmap32 sheet;
  RenderSkinPicturesSheet(filter.empty() ? all : chosen, zoom, sheet, mockups);
  // Cropping needs a positive width and height. The crop is read at an offset with PixelS, onto a
  // part first cleared to opaque white.
  if (crop[2] > 0 && crop[3] > 0) {
    TBitmap32 part;
    part.SetSize(crop[2], crop[3]);
    part.Clear(0xFFFFFFFF);
    for (int y = 0; y < crop[3]; ++y)
      for (int x = 0; x < crop[2]; ++x) part.SetPixel(x, y, sheet.PixelS(crop[0] + x, crop[1] + y));
    sheet.Assign(part);
  }
  // Nearest enlargement: a K outside 2..8 leaves the sheet as it is. With K 3, a 100x50 sheet
  // becomes 300x150, and big pixel (7,4) comes from sheet pixel (2,1).
  if (scale > 1 && scale <= 8) {
    TBitmap32 big;
    big.SetSize(sheet.Width() * scale, sheet.Height() * scale);
    for (int y = 0; y < big.Height(); ++y)
      for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, sheet.Pixel(x / scale, y / scale));
    sheet.Assign(big);
  }
  try {
    SavePngToFile(sheet, String(out.begin(), out.end()));
  } catch (const Exception&) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %zu pictures\n", out.c_str(), sheet.Width(), sheet.Height(),
              filter.empty() ? all.size() : chosen.size());
  return 0;
}
