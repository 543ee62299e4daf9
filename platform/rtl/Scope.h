#pragma once
// Small helpers for work that must be undone on every way out of a scope,
// the normal end and an exception alike, so that no function has to write
// "catch (...) { clean up; throw; }" by hand.
#include <exception>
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

// Runs a clean-up from a destructor. The clean-up may throw (EndUpdate runs
// change handlers): on a normal way out its exception reaches the caller as
// if the clean-up had been written at the end of the scope; while the scope
// is already left by an exception, that first exception wins and the
// clean-up's own is dropped, since two at once would end the program.
class TScopeCleanup {
 protected:
  TScopeCleanup() : FExceptions(std::uncaught_exceptions()) {}
  template <class Fn>
  void Run(Fn&& Cleanup) noexcept(false) {
    if (std::uncaught_exceptions() > FExceptions) {
      try {
        Cleanup();
      } catch (...) {
      }
    } else {
      Cleanup();
    }
  }

 private:
  int FExceptions;
};

// Calls BeginUpdate on an object now and EndUpdate when the scope ends, so
// that an exception in the middle never leaves it locked. A null object is
// allowed and does nothing.
template <class T>
class TUpdateScope : TScopeCleanup {
 public:
  explicit TUpdateScope(T* Obj) : FObj(Obj) {
    if (FObj) FObj->BeginUpdate();
  }
  explicit TUpdateScope(T& Obj) : TUpdateScope(&Obj) {}
  ~TUpdateScope() noexcept(false) {
    if (FObj) Run([this] { FObj->EndUpdate(); });
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  T* FObj;
};

// Runs a function at the end of the scope unless Dismiss() was called: the
// clean-up of a half-built object that only the failure path needs.
template <class F>
class TScopeExit : TScopeCleanup {
 public:
  explicit TScopeExit(F Fn) : FFn(std::move(Fn)) {}
  ~TScopeExit() noexcept(false) {
    if (FArmed) Run(FFn);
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
