#pragma once
// The root of the class hierarchy, class references and the plain
// notification event. Every class that raises events with a Sender derives
// from TObject so that one event type serves all of them.
//
// Class references: a class that wants a class reference (for streaming, for
// InheritsFrom checks by reference, for creation by name) puts YX_CLASS at the
// top of its body:
//
//   class TMyThing : public TPersistent {
//     YX_CLASS(TMyThing, TPersistent)   // leaves the access at public:
//    public:
//     ...
//   };
//
// The macro declares `inherited`, a static StaticClass() and the ClassType()/
// ClassName() overrides. The class information is a constant-initialised
// function-local static, so it never depends on the order of C++ static
// initialisation. Classes that only override ClassName() keep working; their
// ClassType() is that of the nearest ancestor with YX_CLASS.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>

namespace yx {

class TObject;
struct TClassInfo;
// A class reference: the class information of one class, never null for a
// real class. Compare references with ==.
using TClass = const TClassInfo*;

// The class library's per-class published information (properties, methods,
// fields); defined in platform/vcl/TypInfo.h.
class TTypeData;
template <class T>
class TPublisher;
// Builds the published information of T from its static Publish function;
// defined in platform/vcl/TypInfo.h.
template <class T>
void PublishThunk(TTypeData& Data);

struct TClassInfo {
  const char* Name;
  TClass (*ParentFn)();                 // null for TObject
  TObject* (*Construct)(TObject* Arg);  // null when the class cannot be created
  void (*Publish)(TTypeData& Data);     // null when the class publishes nothing itself
  // The class library caches its published information here (UI thread).
  mutable TTypeData* Data = nullptr;

  const char* ClassName() const { return Name; }
  TClass ClassParent() const { return ParentFn ? ParentFn() : nullptr; }
  bool InheritsFrom(TClass Ancestor) const {
    for (TClass c = this; c; c = c->ClassParent())
      if (c == Ancestor) return true;
    return false;
  }
};

namespace detail {

// Creation by class reference. A class that is created with an argument
// names its type as TCreateArg (TComponent: the owner; TCollectionItem: the
// collection); other classes are created with their default constructor.
template <class T>
TObject* ConstructThunk(TObject* Arg) {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (requires { typename T::TCreateArg; }) {
    if constexpr (std::is_constructible_v<T, typename T::TCreateArg*>)
      return new T(static_cast<typename T::TCreateArg*>(Arg));
    else
      return nullptr;
  } else if constexpr (std::is_default_constructible_v<T>) {
    (void)Arg;
    return new T();
  } else {
    return nullptr;
  }
}

// A class publishes when it declares its own public
// `static void Publish(TPublisher<Self>& P)`; an inherited Publish has
// another signature and does not count.
template <class T>
constexpr void (*PublishFor())(TTypeData&) {
  if constexpr (requires { static_cast<void (*)(TPublisher<T>&)>(&T::Publish); })
    return &PublishThunk<T>;
  else
    return nullptr;
}

}  // namespace detail

#define YX_CLASS(Name, Base)                                                                             \
 public:                                                                                                 \
  using inherited = Base;                                                                                \
  static ::yx::TClass StaticClass() {                                                                    \
    static const ::yx::TClassInfo Info{#Name, &Base::StaticClass, &::yx::detail::ConstructThunk<Name>, \
                                       ::yx::detail::PublishFor<Name>()};                               \
    return &Info;                                                                                        \
  }                                                                                                      \
  ::yx::TClass ClassType() const override { return StaticClass(); }                                     \
  const char* ClassName() const override { return #Name; }

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;

  static TClass StaticClass() {
    static const TClassInfo Info{"TObject", nullptr, &detail::ConstructThunk<TObject>, nullptr};
    return &Info;
  }
  virtual TClass ClassType() const { return StaticClass(); }
  virtual const char* ClassName() const { return "TObject"; }
  TClass ClassParent() const { return ClassType()->ClassParent(); }
  bool InheritsFrom(TClass Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
};

// An empty function means "not assigned".
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A set of up to 64 elements of an enumeration whose values are 0..63, like
// the platform's small sets: `S.Contains(csLoading)`, `S += csLoading`.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E e : Items) FBits |= Bit(e);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Include(E e) { FBits |= Bit(e); }
  constexpr void Exclude(E e) { FBits &= ~Bit(e); }
  constexpr TSet& operator+=(E e) { Include(e); return *this; }
  constexpr TSet& operator-=(E e) { Exclude(e); return *this; }
  constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
  constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
  constexpr TSet& operator*=(TSet o) { FBits &= o.FBits; return *this; }
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t(1) << unsigned(e); }
  uint64_t FBits = 0;
};

}  // namespace yx
