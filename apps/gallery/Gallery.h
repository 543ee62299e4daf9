#pragma once
// The gallery: one form with a page per family of controls. A page is a
// source file that registers itself with YX_GALLERY_PAGE and builds its
// controls on the host it is given; the main program lists the pages,
// switches between them and can write a screenshot of each.
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Image32.h"

namespace yx {
class TForm;
class TPanel;
}  // namespace yx

namespace yx::gallery {

struct TPage {
  std::string Name;    // for --page and screenshot file names
  std::u16string Title;
  int Order = 0;       // position in the list
  // Creates the page's controls on Host (owned by Host's owner).
  std::function<void(TWinControl* Host)> Build;
  // Pages that open windows of their own: opens them for a screenshot, which
  // then shows the screen around the gallery instead of its window alone.
  std::function<void(TWinControl* Host)> OpenForScreenShot;
};

std::vector<TPage>& Pages();
// Orders the pages for the list (by Order, then registration).
void SortPages();
// Index of the page of that name, or -1.
int FindPage(const std::string& Name);

struct TPageRegistration {
  TPageRegistration(TPage Page) { Pages().push_back(std::move(Page)); }
};

#define YX_GALLERY_PAGE(Ident, Name, Title, Order, Build) \
  static ::yx::gallery::TPageRegistration Ident{::yx::gallery::TPage{Name, Title, Order, Build, {}}};

// The gallery's main form: the page list on the left, the current page on
// the right. Pages are built the first time they are shown.
class TGalleryForm {
 public:
  TGalleryForm();
  ~TGalleryForm();
  void Show(int Index);
  TForm* Form = nullptr;
  // The gallery's own window is a skinned form (owned by Form).
  TComponent* Skin = nullptr;
  TCustomPaintBox32* Nav = nullptr;
  TPanel* Content = nullptr;
  std::vector<TPanel*> Hosts;
  int Current = -1;
};

// The gallery's palette: the skin's accent and client colours.
constexpr TColor32 kAccent = 0xFF46C4FF;      // RGB 70, 196, 255
constexpr TColor32 kClient = 0xFFE1ECF2;      // RGB 225, 236, 242
constexpr TColor32 kInk = 0xFF1E2A33;
constexpr TColor32 kMutedInk = 0xFF5C6B77;

// A page surface drawn in one go into a 32-bit buffer.
class TDrawnPage : public TCustomPaintBox32 {
 public:
  TDrawnPage(TComponent* AOwner, std::function<void(TBitmap32&)> Draw);

 protected:
  void DoPaintBuffer() override;

 private:
  std::function<void(TBitmap32&)> FDraw;
};

// Adds a page surface filling Host.
TDrawnPage* AddDrawnPage(TWinControl* Host, std::function<void(TBitmap32&)> Draw);

// Drawing helpers shared by the pages.
void DrawCheckerboard(TBitmap32& Dst, const TRect& R, int Cell = 6);
// Text in the gallery's font (pinned family, pixel height), left-aligned at X, Y.
void DrawLabel(TBitmap32& Dst, int X, int Y, const std::u16string& Text, TColor32 Color = kInk, int Height = 13,
               bool Bold = false);
// Src enlarged Zoom times (nearest) over a checkerboard at X, Y.
void DrawZoomed(TBitmap32& Dst, const TBitmap32& Src, int X, int Y, int Zoom);

}  // namespace yx::gallery
