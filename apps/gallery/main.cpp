// The gallery: every control of the library on one form, a page per family.
//   gallery                      run on real windows (X11 when DISPLAY is set)
//   gallery --page NAME          open that page first
//   gallery --headless --out DIR write DIR/<page>.png for every page and exit
//   gallery --list               print the page names
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/gallery/Gallery.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/BackendSelect.h"
#include "platform/win/backends/headless/Headless.h"

using namespace yx;
using namespace yx::gallery;

namespace {

constexpr int kNavWidth = 200;
constexpr int kRowHeight = 34;
constexpr int kHeaderHeight = 56;

// The list of pages on the left, painted like the skin's navigation.
class TNavList : public TCustomPaintBox32 {
 public:
  explicit TNavList(TComponent* AOwner) : TCustomPaintBox32(AOwner) {}
  std::function<void(int)> OnSelect;
  int Selected = 0;
  int Hot = -1;

 protected:
  void DoPaintBuffer() override {
    TBitmap32& b = *Buffer();
    b.Clear(0xFFF7FAFC);
    b.FillRectS(b.Width() - 1, 0, b.Width(), b.Height(), 0xFFC9D6DF);
    DrawLabel(b, 18, 18, u"YxSkin", kAccent, 20, true);
    DrawLabel(b, 96, 24, u"gallery", kMutedInk, 13);
    for (int i = 0; i < int(Pages().size()); ++i) {
      int y = kHeaderHeight + i * kRowHeight;
      if (i == Selected) {
        b.FillRectS(0, y, b.Width() - 1, y + kRowHeight, 0xFFDDF3FF);
        b.FillRectS(0, y, 4, y + kRowHeight, kAccent);
      } else if (i == Hot) {
        b.FillRectS(0, y, b.Width() - 1, y + kRowHeight, 0xFFEDF5FA);
      }
      DrawLabel(b, 20, y + 9, Pages()[size_t(i)].Title, i == Selected ? kInk : kMutedInk, 14, i == Selected);
    }
  }
  int RowAt(int Y) const {
    int i = (Y - kHeaderHeight) / kRowHeight;
    return Y >= kHeaderHeight && i < int(Pages().size()) ? i : -1;
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomPaintBox32::MouseDown(Button, Shift, X, Y);
    int i = RowAt(Y);
    if (Button == mbLeft && i >= 0 && OnSelect) OnSelect(i);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    TCustomPaintBox32::MouseMove(Shift, X, Y);
    int i = RowAt(Y);
    if (i != Hot) {
      Hot = i;
      Invalidate();
    }
  }
};

class TGalleryForm {
 public:
  TGalleryForm() {
    Application()->CreateForm(Form);
    Form->SetCaption(u"YxSkin gallery");
    Form->SetBounds(60, 40, 1100, 760);
    Form->SetColor(TColor(0xF2ECE1));  // RGB 225, 236, 242
    Nav = new TNavList(Form);
    Nav->SetParent(Form);
    Nav->SetAlign(alLeft);
    Nav->SetWidth(kNavWidth);
    Nav->OnSelect = [this](int i) { Show(i); };
    Content = new TPanel(Form);
    Content->SetParent(Form);
    Content->SetAlign(alClient);
    Content->SetBevelOuter(bvNone);
    Content->SetCaption(u"");
    Hosts.assign(Pages().size(), nullptr);
  }
  void Show(int Index) {
    if (Index < 0 || Index >= int(Pages().size())) return;
    for (TPanel* h : Hosts)
      if (h) h->SetVisible(false);
    if (!Hosts[size_t(Index)]) {
      auto* host = new TPanel(Form);
      host->SetParent(Content);
      host->SetAlign(alClient);
      host->SetBevelOuter(bvNone);
      host->SetCaption(u"");
      Pages()[size_t(Index)].Build(host);
      Hosts[size_t(Index)] = host;
    }
    Hosts[size_t(Index)]->SetVisible(true);
    Nav->Selected = Index;
    Nav->Invalidate();
    Form->SetCaption(u"YxSkin gallery - " + Pages()[size_t(Index)].Title);
  }
  TForm* Form = nullptr;
  TNavList* Nav = nullptr;
  TPanel* Content = nullptr;
  std::vector<TPanel*> Hosts;
};

int FindPage(const std::string& Name) {
  for (size_t i = 0; i < Pages().size(); ++i)
    if (Pages()[i].Name == Name) return int(i);
  return -1;
}

int Usage() {
  std::fprintf(stderr, "usage: gallery [--page NAME] [--headless --out DIR] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string page, out;
  bool headless = false, list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--page" && i + 1 < argc) page = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--headless") headless = true;
    else if (a == "--list") list = true;
    else return Usage();
  }
  std::stable_sort(Pages().begin(), Pages().end(), [](const TPage& a, const TPage& b) { return a.Order < b.Order; });
  if (list) {
    for (const TPage& p : Pages()) std::printf("%s\n", p.Name.c_str());
    return 0;
  }
  if (headless && out.empty()) return Usage();
  int first = 0;
  if (!page.empty() && (first = FindPage(page)) < 0) {
    std::fprintf(stderr, "gallery: no page '%s' (--list shows them)\n", page.c_str());
    return 2;
  }
  if (headless)
    InstallWindowBackend(nullptr);
  else
    InstallDefaultWindowBackend();
  Application()->Initialize();
  TGalleryForm g;
  g.Show(first);
  g.Form->Show();

  if (!headless) {
    Application()->Run();
    DoneApplication();
    return 0;
  }

  ForceDirectories(Utf8ToUtf16(out));
  int failures = 0;
  for (size_t i = 0; i < Pages().size(); ++i) {
    if (!page.empty() && int(i) != first) continue;
    g.Show(int(i));
    Application()->ProcessMessages();
    Headless().ProcessPending();
    TBitmap32 shot;
    Headless().CaptureWindow(g.Form->Handle(), shot);
    std::string file = out + "/" + Pages()[i].Name + ".png";
    try {
      SavePngToFile(shot, Utf8ToUtf16(file));
      std::printf("%s\n", file.c_str());
    } catch (const Exception& e) {
      std::fprintf(stderr, "gallery: %s\n", e.what());
      ++failures;
    }
  }
  DoneApplication();
  return failures ? 1 : 0;
}
