// The smallest application of the class library: a form with a panel and a
// custom control, run on the headless desktop, written out as a screenshot.
//   hello [screenshot.png]
#include <cstdio>

#include "platform/gfx/codecs/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/backends/headless/Headless.h"

using namespace yx;

// A control that draws a greeting card: a rounded rectangle and centred text.
class TGreeting : public TCustomControl {
  YX_CLASS(TGreeting, TCustomControl)
 public:
  explicit TGreeting(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle += csOpaque; }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clWhite);
    c->FillRect(r);
    c->Pen()->SetColor(TColor(0xC08040));
    c->Pen()->SetWidth(2);
    c->Brush()->SetColor(TColor(0xFFF4E8));
    c->RoundRect(r.Left + 8, r.Top + 8, r.Right - 8, r.Bottom - 8, 16, 16);
    c->Font()->SetSize(14);
    c->Font()->SetColor(TColor(0x804020));
    c->Brush()->SetStyle(bsClear);
    TRect t = r;
    c->DrawText(u"Hello from the headless desktop", t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "hello.png";
  Application()->Initialize();
  TForm* form = nullptr;
  Application()->CreateForm(form);
  form->SetCaption(u"Hello");
  form->SetBounds(40, 40, 420, 240);
  form->SetColor(clBtnFace);

  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alTop);
  panel->SetHeight(40);
  panel->SetCaption(u"A panel aligned to the top");

  auto* card = new TGreeting(form);
  card->SetParent(form);
  card->SetAlign(alClient);

  form->Show();
  Headless().ProcessPending();

  TBitmap32 shot;
  Headless().CaptureWindow(form->Handle(), shot);
  try {
    SavePngToFile(shot, Utf8ToUtf16(out));
  } catch (const Exception& e) {
    std::fprintf(stderr, "hello: %s\n", e.what());
    return 1;
  }
  std::printf("%s %dx%d\n", out, shot.Width(), shot.Height());
  DoneApplication();
  return 0;
}
