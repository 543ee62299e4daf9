/*
 * Outside design time, swaps the window procedure of an owner that is a form for NewWndProc and
 * saves the previous one, which the destructor puts back; the base NewWndProc just forwards each
 * message to the saved procedure.
 */
#include "yxskin/foundation/uYxStdCtrl.h"

#include "platform/vcl/Forms.h"

namespace yx {

TYxHookWindowProc::TYxHookWindowProc(TComponent* AOwner) : TComponent(AOwner) {
  if (ComponentState().Contains(csDesigning)) return;
  if (auto* form = dynamic_cast<TForm*>(AOwner)) {
    FDestForm = form;
    FOldWindowProc = form->WindowProc;
    form->WindowProc = [this](TMessage& M) { NewWndProc(M); };
  }
}

TYxHookWindowProc::~TYxHookWindowProc() {
  if (!ComponentState().Contains(csDesigning) && FDestForm) FDestForm->WindowProc = FOldWindowProc;
}

void TYxHookWindowProc::NewWndProc(TMessage& Message) {
  if (FOldWindowProc) FOldWindowProc(Message);
}

}  // namespace yx
