/*
 * Two option objects that tell their owner when they change. Every setter goes through
 * SetAndNotify, so OnChange fires once for each value that actually changes and stays silent when
 * a value is set to what it already holds. Publish registers the streamed properties with defaults
 * that match the field initialisers in the header. Assign copies through the setters, so copying
 * from another instance can fire OnChange once for each field that differs.
 */
#include "yxskin/foundation/uYxLocateObj.h"

namespace yx {

namespace {
// Stores Value and reports a change only when it differs.
template <class T, class F>
void SetAndNotify(T& Field, const T& Value, F&& Notify) {
  // Equal values return before the store, so neither the field nor the listeners are touched.
  if (Field == Value) return;
  Field = Value;
  Notify();
}
}  // namespace

void TYxLocateObj::Publish(TPublisher<TYxLocateObj>& P) {
  P.Property("X", &TYxLocateObj::GetX, &TYxLocateObj::SetX).Default(0);
  P.Property("Y", &TYxLocateObj::GetY, &TYxLocateObj::SetY).Default(0);
  P.Property("Align", &TYxLocateObj::GetAlign, &TYxLocateObj::SetAlign).Default(agLeft);
  P.Property("OnChange", &TYxLocateObj::OnChange);
}

void TYxLocateObj::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxLocateObj*>(Source)) {
    // Reads the source's fields directly and writes through the setters, so each field that
    // differs here notifies separately, in the order X, Y, Align.
    SetX(s->FX);
    SetY(s->FY);
    SetAlign(s->FAlign);
    return;
  }
  // The cast fails for a null source or any other class, and those cases go to the base class.
  inherited::Assign(Source);
}

void TYxLocateObj::DoChange() {
  // Virtual so descendants can react; without a handler a change is stored silently.
  if (OnChange) OnChange(this);
}

void TYxLocateObj::SetAlign(TYxAlign Value) { SetAndNotify(FAlign, Value, [this] { DoChange(); }); }
void TYxLocateObj::SetX(int Value) { SetAndNotify(FX, Value, [this] { DoChange(); }); }
void TYxLocateObj::SetY(int Value) { SetAndNotify(FY, Value, [this] { DoChange(); }); }

void TYxSpaceSize::Publish(TPublisher<TYxSpaceSize>& P) {
  // Active is published with default true, like FActive's initialiser; the four edges default to
  // 0.
  P.Property("Active", &TYxSpaceSize::GetActive, &TYxSpaceSize::SetActive).Default(true);
  P.Property("Left", &TYxSpaceSize::GetLeft, &TYxSpaceSize::SetLeft).Default(0);
  P.Property("Top", &TYxSpaceSize::GetTop, &TYxSpaceSize::SetTop).Default(0);
  P.Property("Right", &TYxSpaceSize::GetRight, &TYxSpaceSize::SetRight).Default(0);
  P.Property("Bottom", &TYxSpaceSize::GetBottom, &TYxSpaceSize::SetBottom).Default(0);
  P.Property("OnChange", &TYxSpaceSize::OnChange);
}

void TYxSpaceSize::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TYxSpaceSize*>(Source)) {
    // Up to five notifications in the order Active, Left, Top, Right, Bottom: one for each field
    // that differs from Source.
    SetActive(s->FActive);
    SetLeft(s->FLeft);
    SetTop(s->FTop);
    SetRight(s->FRight);
    SetBottom(s->FBottom);
    return;
  }
  inherited::Assign(Source);
}

void TYxSpaceSize::DoChange() {
  if (OnChange) OnChange(this);
}

void TYxSpaceSize::SetRight(int Value) { SetAndNotify(FRight, Value, [this] { DoChange(); }); }
void TYxSpaceSize::SetBottom(int Value) { SetAndNotify(FBottom, Value, [this] { DoChange(); }); }
void TYxSpaceSize::SetTop(int Value) { SetAndNotify(FTop, Value, [this] { DoChange(); }); }
void TYxSpaceSize::SetLeft(int Value) { SetAndNotify(FLeft, Value, [this] { DoChange(); }); }
void TYxSpaceSize::SetActive(bool Value) { SetAndNotify(FActive, Value, [this] { DoChange(); }); }

}  // namespace yx
