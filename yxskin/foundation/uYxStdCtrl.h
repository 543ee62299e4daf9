#pragma once
// TYxHookWindowProc: a component that takes over its owner form's window
// procedure for as long as it lives (the base of the form skins).
#include "platform/vcl/Components.h"
#include "platform/vcl/Controls.h"

namespace yx {

class TForm;

class TYxHookWindowProc : public TComponent {
  YX_CLASS(TYxHookWindowProc, TComponent)
 public:
  explicit TYxHookWindowProc(TComponent* AOwner);
  ~TYxHookWindowProc() override;

  // Receives every message of the hooked form; the base passes it on to the
  // procedure that was installed before. Overrides call OldWindowProc()
  // themselves for what they do not handle.
  virtual void NewWndProc(TMessage& Message);

  TForm* DestForm() const { return FDestForm; }

 protected:
  const TWndMethod& OldWindowProc() const { return FOldWindowProc; }
  TWndMethod FOldWindowProc;
  TForm* FDestForm = nullptr;
};

}  // namespace yx
