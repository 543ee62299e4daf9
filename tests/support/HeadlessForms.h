#pragma once
// Forms on the headless desktop for tests of the class library and of the
// skinned controls: a clean application, window system and desktop, a
// borderless form at a known place, and a control placed on a parent.
// Header only: the layers below the class library do not link it.
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/Headless.h"

namespace yx::test {

// No application, no windows, the default desktop at time 0.
inline void ResetDesktop() {
  DoneApplication();
  ResetWindowSystem();
  Headless().Reset();
}

// A form of W x H at (100, 100) of the screen, not yet shown.
inline TForm* NewForm(int W, int H, TFormBorderStyle Border = bsNone) {
  TForm* f = nullptr;
  Application()->CreateForm(f);
  f->SetBorderStyle(Border);
  f->SetBounds(100, 100, W, H);
  return f;
}

// A T on Parent at R, owned by Parent's form (or by Parent without one).
template <class T>
T* AddControl(TWinControl* Parent, TRect R) {
  TCustomForm* form = GetParentForm(Parent);
  auto* c = new T(form ? static_cast<TComponent*>(form) : Parent);
  c->SetBoundsRect(R);
  c->SetParent(Parent);
  return c;
}

}  // namespace yx::test
