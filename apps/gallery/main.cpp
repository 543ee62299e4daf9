// The gallery: every control of the library on one form, a page per family.
//   gallery                      run on real windows (X11 when DISPLAY is set)
//   gallery --page NAME          open that page first
//   gallery --headless --out DIR write DIR/<page>.png for every page and exit
//   gallery --list               print the page names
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
  SortPages();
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
    // Time for what is driven by timers (the title bar's caption buttons
    // join the skinned frame on the next tick of their shared timer).
    Headless().AdvanceTime(200);
    TBitmap32 shot;
    if (Pages()[i].OpenForScreenShot) {
      Pages()[i].OpenForScreenShot(g.Hosts[i]);
      Headless().AdvanceTime(500);
      // The gallery's window with a margin for the shadows.
      TRect r;
      GetWindowRect(g.Form->Handle(), &r);
      InflateRect(r, 40, 40);
      TBitmap32 screen;
      Headless().CaptureScreen(screen);
      IntersectRect(r, r, TRect(0, 0, screen.Width(), screen.Height()));
      shot.SetSize(r.Width(), r.Height());
      shot.Draw(0, 0, r, screen);
    } else {
      Headless().CaptureWindow(g.Form->Handle(), shot);
    }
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
