#pragma once
// Small helpers for work that must be undone on every way out of a scope,
// the normal end and an exception alike, so that no function has to write
// "catch (...) { clean up; throw; }" by hand.
#include <type_traits>
#include <utility>

namespace yx {

// Gives a variable a temporary value and puts the old one back at the end
// of the scope: re-entrancy flags, a bitmap's draw mode while it is drawn.
template <class T>
class TScopeRestore {
 public:
  explicit TScopeRestore(T& Var) : FVar(Var), FSaved(Var) {}
  template <class U>
  TScopeRestore(T& Var, U&& Value) : FVar(Var), FSaved(Var) {
    FVar = std::forward<U>(Value);
  }
  ~TScopeRestore() { FVar = std::move(FSaved); }
  TScopeRestore(const TScopeRestore&) = delete;
  TScopeRestore& operator=(const TScopeRestore&) = delete;
  const T& Saved() const { return FSaved; }

 private:
  T& FVar;
  T FSaved;
};
template <class T, class U>
TScopeRestore(T&, U&&) -> TScopeRestore<T>;

// Calls BeginUpdate on an object now and EndUpdate when the scope ends, so
// that an exception in the middle never leaves it locked. A null object is
// allowed and does nothing.
template <class T>
class TUpdateScope {
 public:
  explicit TUpdateScope(T* Obj) : FObj(Obj) {
    if (FObj) FObj->BeginUpdate();
  }
  explicit TUpdateScope(T& Obj) : TUpdateScope(&Obj) {}
  ~TUpdateScope() {
    if (FObj) FObj->EndUpdate();
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  T* FObj;
};

// Runs a function at the end of the scope unless Dismiss() was called: the
// clean-up of a half-built object that only the failure path needs.
template <class F>
class TScopeExit {
 public:
  explicit TScopeExit(F Fn) : FFn(std::move(Fn)) {}
  ~TScopeExit() {
    if (FArmed) FFn();
  }
  void Dismiss() { FArmed = false; }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F FFn;
  bool FArmed = true;
};

// Assigns Value to Field when they differ and says whether it did: the
// first line of every setter that repaints or notifies only on a change.
//   if (Change(FAlpha, V)) Invalidate();
template <class T, class U>
bool Change(T& Field, U&& Value) {
  if (Field == Value) return false;
  Field = std::forward<U>(Value);
  return true;
}

}  // namespace yx
