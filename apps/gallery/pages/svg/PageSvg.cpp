// SVG pictures: the gallery's own icon set shown through SVG image
// controls at 24 and 48 pixels, a row with a colour override per icon and
// the same row in greyscale, and the animated spinners playing in SVG
// animation controls at two sizes. The icons live in gallery/icons/*.svg
// and are compiled in (see apps/CMakeLists.txt).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/gallery/Gallery.h"
#include "platform/rtl/SysUtils.h"
#include "yxskin/svg/uYxSkinSvgAnimate.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx::gallery {
namespace {

struct TIconFile {
  const char* Name;
  const char* Text;
};

const TIconFile kIconFiles[] = {
#include "GalleryIcons.inc"
};

bool IsSpinner(const std::string& Name) { return Name.rfind("spinner-", 0) == 0; }

template <class T>
T* Place(TWinControl* Parent, int X, int Y, int Size) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, Size, Size);
  c->SetParent(Parent);
  return c;
}

// A colour of the hue wheel (degrees), fairly saturated, opaque.
TColor32 Hue(double Deg) {
  Deg = Deg - 360.0 * int(Deg / 360.0);
  const double c = 0.75, x = c * (1 - std::abs(std::fmod(Deg / 60.0, 2.0) - 1)), m = 0.12;
  double r = 0, g = 0, b = 0;
  if (Deg < 60) r = c, g = x;
  else if (Deg < 120) r = x, g = c;
  else if (Deg < 180) g = c, b = x;
  else if (Deg < 240) g = x, b = c;
  else if (Deg < 300) r = x, b = c;
  else r = c, b = x;
  return Color32(uint8_t((r + m) * 255), uint8_t((g + m) * 255), uint8_t((b + m) * 255));
}

constexpr int kLeft = 24;
constexpr int kRight = 880;  // of the page's 900 pixels
// A spinner at 32 and at 64 pixels side by side; four per card.
constexpr int kSpinSlot = 104;
constexpr int kCardStep = 4 * kSpinSlot + 24;

struct TBlock {
  int Y;
  const char16_t* Title;
};

void BuildSvgPage(TWinControl* Host) {
  std::vector<const TIconFile*> icons, spinners;
  for (const TIconFile& f : kIconFiles) (IsSpinner(f.Name) ? spinners : icons).push_back(&f);

  // Rows of the page, worked out first so that the drawn titles and the
  // controls agree.
  const int per24 = (kRight - kLeft) / 34, per48 = (kRight - kLeft) / 62;
  const int rows24 = (int(icons.size()) + per24 - 1) / per24;
  const int rows48 = (int(icons.size()) + per48 - 1) / per48;
  std::vector<TBlock> blocks;
  int y = 14;
  const int y24 = y + 26;
  blocks.push_back({y, u"Icon set at 24 pixels (SVG image controls, ink override)"});
  y = y24 + rows24 * 34 + 10;
  const int y48 = y + 26;
  blocks.push_back({y, u"At 48 pixels"});
  y = y48 + rows48 * 62 + 10;
  const int yColour = y + 26;
  blocks.push_back({y, u"A colour override per icon"});
  y = yColour + 34 + 10;
  const int yGrey = y + 26;
  blocks.push_back({y, u"The same brushes in greyscale"});
  y = yGrey + 34 + 10;
  const int ySpin = y + 26;
  blocks.push_back({y, u"Spinners (SVG animation controls) at 32 and 64 pixels"});

  const std::u16string count = IntToStr(int(icons.size())) + u" icons, " +
                               IntToStr(int(spinners.size())) + u" spinners";
  TDrawnPage* page = AddDrawnPage(Host, [blocks, count, ySpin](TBitmap32& B) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      DrawLabel(B, kLeft, blocks[i].Y, blocks[i].Title, kInk, 15, true);
      if (i == 0) DrawLabel(B, kLeft + 560, blocks[i].Y + 2, count, kMutedInk, 12);
    }
    // The spinners sit on a light card and on a dark one.
    for (int card = 0; card < 2; ++card) {
      const int x = kLeft + card * kCardStep;
      B.FillRectS(x - 8, ySpin - 8, x + 4 * kSpinSlot + 4, ySpin + 72, card ? kInk : 0xFFFFFFFF);
    }
  });

  // Every icon once at 24 and once at 48 pixels in the gallery's ink.
  for (int size : {24, 48}) {
    const int per = size == 24 ? per24 : per48, step = size == 24 ? 34 : 62;
    const int top = size == 24 ? y24 : y48;
    for (size_t i = 0; i < icons.size(); ++i) {
      auto* img = Place<TYxSkinSvgImage>(page, kLeft + int(i % size_t(per)) * step,
                                         top + int(i / size_t(per)) * step, size);
      img->GetSvg()->SetSource(Utf8ToUtf16(icons[i]->Text));
      img->GetSvg()->SetOverrideColor(kInk);
      img->SetHint(Utf8ToUtf16(icons[i]->Name));
      img->SetShowHint(true);
    }
  }
  // One row with a hue per icon through the brush's override, then the
  // same brushes turned grey: brightness follows the hue.
  const size_t rowCount = std::min(icons.size(), size_t(per24));
  for (int grey = 0; grey < 2; ++grey)
    for (size_t i = 0; i < rowCount; ++i) {
      auto* img = Place<TYxSkinSvgImage>(page, kLeft + int(i) * 34, grey ? yGrey : yColour, 24);
      TYxSvgBrush b;
      b.SetSource(Utf8ToUtf16(icons[i]->Text));
      b.SetOverrideColor(Hue(360.0 * double(i) / double(rowCount)));
      b.SetGrayScale(grey == 1);
      img->SetSvg(&b);
    }
  // The spinners: light card in the accent colour, dark card in white.
  for (int card = 0; card < 2; ++card)
    for (size_t i = 0; i < spinners.size() && i < 4; ++i) {
      const int x = kLeft + card * kCardStep + int(i) * kSpinSlot;
      for (int size : {32, 64}) {
        auto* a = Place<TYxSkinSvgAnimate>(page, size == 32 ? x : x + 36, size == 32 ? ySpin + 16 : ySpin, size);
        a->GetSvg()->SetSource(Utf8ToUtf16(spinners[i]->Text));
        a->SetSvgColor(card == 0 ? TColor(0xC47A1E) : clWhite);  // $00BBGGRR
        a->SetFPS(30);
        // A still picture shows a moment of the movement, not its start.
        a->SetCurrentTime(0.3);
        a->Play();
      }
    }
}

YX_GALLERY_PAGE(gSvg, "svg", u"SVG pictures", 300, BuildSvgPage)

}  // namespace
}  // namespace yx::gallery
