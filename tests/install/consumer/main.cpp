// A tiny application of the installed library: draw, blend, encode, decode,
// write text. With "--window MS" it shows a skinned form (our frame, caption
// buttons, the soft shadow) with a skinned button on real windows (the
// backend the environment chooses) for MS milliseconds.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/backends/BackendSelect.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/forms/uYxSkinNCButton.h"

using namespace yx;

static int ShowWindow(int Ms) {
  if (!InstallDefaultWindowBackend()) {
    std::printf("consumer: no real windows\n");
    return 3;
  }
  Application()->Initialize();
  TForm* form = nullptr;
  Application()->CreateForm(form);
  form->SetCaption(u"YxSkin consumer");
  form->SetBounds(50, 60, 320, 200);
  auto* skin = new TYxSkinForm(form);
  skin->SetShadowEnabled(true);
  for (TSystemButtonKind k : {bkClose, bkMaximize, bkMinimize}) (new TYxSkinSystemButton(form))->SetKind(k);
  auto* ok = new TYxSkinButton(form);
  ok->SetBounds(20, 20, 90, 27);
  ok->SetCaption(u"OK");
  ok->SetParent(form);
  auto* timer = new TTimer(form);
  timer->SetInterval(UINT(Ms));
  timer->SetOnTimer([](TObject*) { Application()->Terminate(); });
  timer->SetEnabled(true);
  form->Show();
  std::printf("consumer window shown\n");
  std::fflush(stdout);
  Application()->Run();
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--window") == 0) return ShowWindow(std::atoi(argv[2]));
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
