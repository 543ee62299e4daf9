// Skinned forms: four real top-level forms opened over the page, each with
// our frame, title bar and caption buttons - the colour style, the picture
// style, the colour style with the soft shadow, and the picture style with
// the layered picture border. They are ordinary windows: drag them by the
// title, size them by the edges, double-click the title to maximise.
#include <algorithm>

#include "apps/gallery/Gallery.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinNCButton.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx::gallery {
namespace {

constexpr int kFormW = 330, kFormH = 220;

// A soft sky picture for the picture style, made once.
void AddSky() {
  if (TYxSkinResManagerObj()->IndexOfRes(u"GallerySky") >= 0) return;
  TBitmap32 pic(240, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      int r = 90 + x * 60 / 240 + y * 40 / 160, g = 150 + y * 70 / 160, b = 230 - x * 30 / 240;
      // A few soft light bands.
      int band = ((x + 2 * y) % 60);
      if (band < 6) r += 25, g += 25, b += 15;
      pic.SetPixel(x, y, Color32(uint8_t(std::min(r, 255)), uint8_t(std::min(g, 255)), uint8_t(std::min(b, 255))));
    }
  TYxSkinResManagerObj()->AddRes(&pic, u"GallerySky", u"gallery picture style");
}

struct TDemo {
  const char16_t* Text;
  bool Picture;
  bool Shadow;
  bool Border;
};

const TDemo kDemos[] = {
    {u"Colour style: gradient title, frame lines", false, false, false},
    {u"Picture style, stretched", true, false, false},
    {u"Colour style with the soft shadow", false, true, false},
    {u"Picture style with a layered border", true, false, true},
};

constexpr intptr_t kDemoTag = 0x5F0F;

void OpenDemos(TWinControl* Host) {
  // The demo forms belong to the gallery's form: opening them again
  // replaces the ones still open.
  TComponent* owner = Host->Owner() ? Host->Owner() : Host;
  for (int i = owner->ComponentCount() - 1; i >= 0; --i)
    if (auto* f = dynamic_cast<TForm*>(owner->Components(i)); f && f->Tag() == kDemoTag) delete f;
  AddSky();
  TPoint origin = Host->ClientToScreen(TPoint(0, 0));
  for (int i = 0; i < 4; ++i) {
    const TDemo& d = kDemos[i];
    auto* f = new TForm(owner);
    f->SetTag(kDemoTag);
    f->SetBorderStyle(bsSizeable);
    f->SetBounds(origin.X + 40 + (i % 2) * (kFormW + 60), origin.Y + 150 + (i / 2) * (kFormH + 60), kFormW,
                 kFormH);
    auto* skin = new TYxSkinForm(f);
    if (d.Picture) {
      skin->SetStyle(ssPicture);
      skin->SetFillStyle(mfsStretch);
      skin->SetCustomPicture(u"GallerySky");
    }
    skin->SetShadowEnabled(d.Shadow);
    if (d.Border) skin->SetImageBorder(new TYxFormLayerBorder(f));
    for (TSystemButtonKind k : {bkClose, bkMaximize, bkMinimize}) (new TYxSkinSystemButton(f))->SetKind(k);
    auto* label = new TYxSkinLabel(f);
    label->Font()->SetName(u"DejaVu Sans");
    label->Font()->SetHeight(-13);
    label->Font()->SetColor(TColor(0x332A1E));
    label->SetBounds(16, 16, kFormW - 40, 22);
    label->SetCaption(d.Text);
    label->SetParent(f);
    f->Show();
  }
  // The gallery keeps the activation: the demo forms show inactive.
  if (TCustomForm* g = GetParentForm(Host)) SetActiveWindow(g->Handle());
}

void BuildForms(TWinControl* Host) {
  AddDrawnPage(Host, [](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    DrawLabel(B, 24, 14, u"Skinned forms", kInk, 15, true);
    DrawLabel(B, 24, 40, u"A form skin gives any form our frame, title bar, caption buttons, background,", kMutedInk, 12);
    DrawLabel(B, 24, 58, u"rounded region, soft shadow or layered picture border. The button opens four of them", kMutedInk,
              12);
    DrawLabel(B, 24, 76, u"over this page: drag, size, maximise and minimise them like any window.", kMutedInk, 12);
  });
  auto* open = new TYxSkinButton(Host->Owner() ? Host->Owner() : Host);
  open->SetBounds(24, 100, 160, 30);
  open->SetCaption(u"Open the forms");
  open->SetParent(Host);
  open->OnClick = [Host](TObject*) { OpenDemos(Host); };
}

const TPageRegistration kForms{TPage{"forms", u"Skinned forms", 400, BuildForms, OpenDemos}};

}  // namespace
}  // namespace yx::gallery
