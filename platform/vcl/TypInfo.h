#pragma once
// Published information of classes: properties (for the component streamer,
// designers and tests), methods (so a form file can bind `OnClick =
// Button1Click` to a method of the form) and fields (so components read from a
// form file land in the form's `TButton* Button1` members), plus the class
// registry that lets a reader create components by class name.
//
// A class publishes by declaring a public static Publish function next to
// YX_CLASS; it runs the first time the class's information is needed:
//
//   class TMyButton : public TComponent {
//     YX_CLASS(TMyButton, TComponent)
//    public:
//     static void Publish(TPublisher<TMyButton>& P) {
//       P.Property("Caption", &TMyButton::GetCaption, &TMyButton::SetCaption);
//       P.Property("Kind", &TMyButton::GetKind, &TMyButton::SetKind).Default(bkNormal);
//       P.Property("Font", &TMyButton::GetFont);           // sub-object, read into
//       P.Property("OnClick", &TMyButton::OnClick);        // std::function member
//       P.Property("Size", &TMyButton::GetSize, &TMyButton::SetSize).Stored(&TMyButton::IsSizeStored);
//     }
//   };
//
// The kind of a property follows from the getter's value type: bool, char16_t,
// integers (8-byte ones are Int64), enumerations (names from YX_ENUM_NAMES),
// TSet<E>, float/double/long double (Single/Double/Extended), String,
// pointers to TComponent descendants (references), to TCollection
// descendants (collections) and to other TPersistent descendants (sub-objects
// streamed as "Font.Name" paths), and std::function (events, streamed as
// method names). Getters and setters are member functions or data members.
//
// Which values are written: an ordinal with Default(v) is written when it
// differs from v; one without a default is always written (as the platform's
// "nodefault"). Int64 and floats are written when not 0 (or not their
// Default), strings when not empty (or not their Default), references and
// events when assigned, collections when not empty, sub-objects when one of
// their own values is. Stored(false) or a false stored function suppresses
// the property.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"

namespace yx {

class TComponent;
class TCollection;

YX_DECLARE_EXCEPTION(EClassNotFound, Exception)
YX_DECLARE_EXCEPTION(EPropertyError, Exception)
YX_DECLARE_EXCEPTION(EFilerError, EStreamError)

enum class TPropKind : uint8_t {
  pkInteger, pkInt64, pkEnum, pkBool, pkSet, pkFloat, pkString, pkChar,
  pkPersistent, pkCollection, pkComponent, pkEvent
};
using enum TPropKind;

enum class TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftDate, ftCurr };
using enum TFloatType;

// The identifiers of an enumeration, in value order (value i is Names[i]).
struct TEnumType {
  std::string Name;
  std::vector<std::string> Names;
  // Case-insensitive; -1 when absent.
  int IndexOf(std::string_view Ident) const;
};

// Declares the identifiers of an enumeration for properties of that type. Use
// it in the enumeration's namespace (found by argument-dependent lookup):
//   YX_ENUM_NAMES(TDrawMode, "dmOpaque", "dmBlend", "dmCustom", "dmTransparent")
#define YX_ENUM_NAMES(Enum, ...)                                  \
  inline const ::yx::TEnumType& YxEnumType(Enum*) {               \
    static const ::yx::TEnumType Type{#Enum, {__VA_ARGS__}};      \
    return Type;                                                  \
  }

// A published method, bound by name to an event of the matching signature.
class TMethodInfo {
 public:
  explicit TMethodInfo(std::string AName) : Name(std::move(AName)) {}
  virtual ~TMethodInfo() = default;
  // Stores into *Event (an std::function of type EventType) a call of this
  // method on Instance; false when the signatures differ.
  virtual bool Bind(TObject* Instance, void* Event, const std::type_info& EventType) const = 0;
  std::string Name;
};

// A published component field of an owner class: set to a component of that
// name when the component joins the owner, cleared when it leaves.
struct TFieldInfo {
  std::string Name;
  TClass FieldClass = nullptr;
  std::function<void(TObject* Owner, TComponent* Value)> Set;
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = pkInteger;
  TFloatType FloatType = ftExtended;
  const TEnumType* EnumType = nullptr;       // pkEnum, pkSet
  TClass PropClass = nullptr;                // pkPersistent, pkCollection, pkComponent
  const std::type_info* EventType = nullptr; // pkEvent
  TClass Declarer = nullptr;

  bool HasDefault = false;
  int64_t DefaultOrd = 0;
  long double DefaultFloat = 0;
  String DefaultStr;
  bool StoredConst = true;
  std::function<bool(TObject*)> StoredFn;

  // Accessors by kind: ordinals (integers, enums as their index, booleans,
  // chars, sets as bit masks), floats, strings, objects, events.
  std::function<int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<long double(TObject*)> GetFloat;
  std::function<void(TObject*, long double)> SetFloat;
  std::function<String(TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<TObject*(TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<bool(TObject*)> EventAssigned;
  std::function<void(TObject*)> ClearEvent;
  std::function<bool(TObject* Instance, TObject* MethodOwner, const TMethodInfo& Method)> BindEvent;
  // Optional identifiers for integer values (colours such as clBtnFace).
  std::function<bool(int64_t Value, std::string& Ident)> IntToIdent;
  std::function<bool(const std::string& Ident, int64_t& Value)> IdentToInt;

  bool Writable() const;
  bool IsStored(TObject* Instance) const;
  // True when the value equals what the property's rules call its default.
  bool IsDefault(TObject* Instance) const;
};

// Everything one class publishes itself (not its ancestors').
class TTypeData {
 public:
  explicit TTypeData(TClass C) : ClassRef(C) {}
  TPropInfo& AddProperty(const std::string& Name);
  TClass ClassRef;
  std::vector<std::unique_ptr<TPropInfo>> Props;
  std::vector<std::unique_ptr<TMethodInfo>> Methods;
  std::vector<TFieldInfo> Fields;

 private:
  friend struct TTypeDataAccess;
  // Flattened along the class chain, built on first lookup.
  uint64_t FGeneration = 0;
  bool FFlat = false;
  std::vector<const TPropInfo*> FAllProps;
  std::unordered_map<std::string, const TPropInfo*> FPropIndex;
  std::unordered_map<std::string, const TMethodInfo*> FMethodIndex;
  std::unordered_map<std::string, const TFieldInfo*> FFieldIndex;
};

// The class's own published information (built on first use).
TTypeData& GetTypeData(TClass C);
// Properties of the class and its ancestors, ancestors' first, in
// declaration order.
const std::vector<const TPropInfo*>& GetPropList(TClass C);
// Case-insensitive lookups along the class chain; nullptr when absent.
const TPropInfo* GetPropInfo(TClass C, std::string_view Name);
const TMethodInfo* FindPublishedMethod(TClass C, std::string_view Name);
const TFieldInfo* FindPublishedField(TClass C, std::string_view Name);
// Adds published information to a class declared in a lower layer (which
// cannot include this header), e.g. TBitmap32's draw settings. Takes effect
// for lookups made after the call.
void ExtendClass(TClass C, std::function<void(TTypeData&)> Publish);

// ---------------------------------------------------------------- class registry

// Makes a class known to readers by its name (case-insensitive). Registering
// the same class again does nothing; another class of the same name raises
// EFilerError "A class named X already exists".
void RegisterClass(TClass C);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass C);
template <class T>
void RegisterClass() { RegisterClass(T::StaticClass()); }
// nullptr when not registered.
TClass GetClass(std::string_view Name);
// Raises EClassNotFound "Class X not found".
TClass FindClass(std::string_view Name);

// ---------------------------------------------------------------- value access by name

// Raise EPropertyError "Property X does not exist" for unknown names and
// "Invalid property type" for a kind mismatch.
int64_t GetOrdProp(TObject* Instance, std::string_view PropName);
void SetOrdProp(TObject* Instance, std::string_view PropName, int64_t Value);
String GetStrProp(TObject* Instance, std::string_view PropName);
void SetStrProp(TObject* Instance, std::string_view PropName, const String& Value);
long double GetFloatProp(TObject* Instance, std::string_view PropName);
void SetFloatProp(TObject* Instance, std::string_view PropName, long double Value);
TObject* GetObjectProp(TObject* Instance, std::string_view PropName);
void SetObjectProp(TObject* Instance, std::string_view PropName, TObject* Value);
// Enumerations and booleans by identifier; sets as "[a,b]".
std::string GetEnumProp(TObject* Instance, std::string_view PropName);
void SetEnumProp(TObject* Instance, std::string_view PropName, std::string_view Ident);
std::string GetSetProp(TObject* Instance, std::string_view PropName, bool Brackets = true);
void SetSetProp(TObject* Instance, std::string_view PropName, std::string_view Value);
bool IsStoredProp(TObject* Instance, std::string_view PropName);
bool IsPublishedProp(TObject* Instance, std::string_view PropName);
// Binds event PropName of Instance to method MethodName of MethodOwner
// (published by MethodOwner's class) and records the name; raises
// EPropertyError when the method is unknown or its signature differs.
void SetMethodProp(TObject* Instance, std::string_view PropName, TObject* MethodOwner, std::string_view MethodName);

// Case-insensitive ASCII upper-case key used by the lookups.
std::string UpperKey(std::string_view S);

// ---------------------------------------------------------------- publishing

namespace detail {

template <class V>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
  using Element = E;
};
template <class V>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};
template <class V>
struct IsUniquePtr : std::false_type {};
template <class C, class D>
struct IsUniquePtr<std::unique_ptr<C, D>> : std::true_type {};
// The class of an object-valued property.
template <class V>
struct ObjectOf {
  using Type = void;
};
template <class C>
struct ObjectOf<C*> {
  using Type = std::remove_cv_t<C>;
};
template <class C, class D>
struct ObjectOf<std::unique_ptr<C, D>> {
  using Type = C;
};

template <class T, class C, class R, class... A>
class TMethodInfoOf : public TMethodInfo {
 public:
  TMethodInfoOf(std::string AName, R (C::*M)(A...)) : TMethodInfo(std::move(AName)), FMethod(M) {}
  bool Bind(TObject* Instance, void* Event, const std::type_info& EventType) const override {
    using F = std::function<R(A...)>;
    if (EventType != typeid(F)) return false;
    C* obj = static_cast<T*>(Instance);
    auto m = FMethod;
    *static_cast<F*>(Event) = [obj, m](A... a) -> R { return (obj->*m)(std::forward<A>(a)...); };
    return true;
  }

 private:
  R (C::*FMethod)(A...);
};

}  // namespace detail

// Fluent settings of the property just published.
template <class T>
class TPropBuilder {
 public:
  explicit TPropBuilder(TPropInfo& P) : FProp(P) {}
  // The default value: an ordinal, enum, TSet, bool, float or string.
  template <class V>
  TPropBuilder& Default(const V& Value) {
    FProp.HasDefault = true;
    if constexpr (detail::IsTSet<V>::value)
      FProp.DefaultOrd = int64_t(Value.Bits());
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
      FProp.DefaultOrd = int64_t(Value);
    else if constexpr (std::is_floating_point_v<V>)
      FProp.DefaultFloat = static_cast<long double>(Value);
    else
      FProp.DefaultStr = String(Value);
    return *this;
  }
  // Always written (the default for ordinals without Default).
  TPropBuilder& NoDefault() {
    FProp.HasDefault = false;
    return *this;
  }
  TPropBuilder& Stored(bool Value) {
    FProp.StoredConst = Value;
    FProp.StoredFn = nullptr;
    return *this;
  }
  // A predicate member function of the publishing class.
  template <class C>
  TPropBuilder& Stored(bool (C::*Fn)() const) {
    FProp.StoredFn = [Fn](TObject* o) { return (static_cast<T*>(o)->*Fn)(); };
    return *this;
  }
  // Identifiers for integer values, tried before numbers when writing.
  TPropBuilder& Idents(std::function<bool(int64_t, std::string&)> ToIdent,
                       std::function<bool(const std::string&, int64_t&)> FromIdent) {
    FProp.IntToIdent = std::move(ToIdent);
    FProp.IdentToInt = std::move(FromIdent);
    return *this;
  }
  // Streams a double as a date (TDateTime) value.
  TPropBuilder& AsDate() {
    FProp.FloatType = ftDate;
    return *this;
  }
  TPropInfo& Info() { return FProp; }

 private:
  TPropInfo& FProp;
};

template <class T>
class TPublisher {
 public:
  explicit TPublisher(TTypeData& Data) : FData(Data) {}

  // Get: a const member function returning the value, or a data member
  // (given alone, it is read and written directly).
  // Set: a member function taking the value, a data member, or nullptr for
  // read-only (sub-objects are read into what Get returns).
  template <class G, class S = std::nullptr_t>
  TPropBuilder<T> Property(const std::string& Name, G Get, S Set = nullptr) {
    // A data member alone is read and written directly.
    if constexpr (std::is_member_object_pointer_v<G> && std::is_same_v<S, std::nullptr_t>)
      return Property(Name, Get, Get);
    else
      return PropertyImpl(Name, Get, Set);
  }

  template <class G, class S>
  TPropBuilder<T> PropertyImpl(const std::string& Name, G Get, S Set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    TPropInfo& P = FData.AddProperty(Name);
    P.Declarer = T::StaticClass();
    auto get = [Get](TObject* o) -> decltype(auto) { return std::invoke(Get, *static_cast<T*>(o)); };
    constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;
    auto set = [Set](TObject* o, auto&& v) {
      if constexpr (std::is_member_object_pointer_v<S>)
        std::invoke(Set, *static_cast<T*>(o)) = std::forward<decltype(v)>(v);
      else if constexpr (!std::is_same_v<S, std::nullptr_t>)
        std::invoke(Set, *static_cast<T*>(o), std::forward<decltype(v)>(v));
    };
    if constexpr (std::is_same_v<V, bool>) {
      P.Kind = pkBool;
      P.GetOrd = [get](TObject* o) { return int64_t(get(o) ? 1 : 0); };
      if constexpr (kWritable) P.SetOrd = [set](TObject* o, int64_t v) { set(o, v != 0); };
    } else if constexpr (std::is_same_v<V, char16_t>) {
      P.Kind = pkChar;
      P.GetOrd = [get](TObject* o) { return int64_t(get(o)); };
      if constexpr (kWritable) P.SetOrd = [set](TObject* o, int64_t v) { set(o, char16_t(v)); };
    } else if constexpr (std::is_enum_v<V>) {
      P.Kind = pkEnum;
      P.EnumType = &YxEnumType(static_cast<V*>(nullptr));
      P.GetOrd = [get](TObject* o) { return int64_t(get(o)); };
      if constexpr (kWritable) P.SetOrd = [set](TObject* o, int64_t v) { set(o, static_cast<V>(v)); };
    } else if constexpr (detail::IsTSet<V>::value) {
      using E = typename detail::IsTSet<V>::Element;
      P.Kind = pkSet;
      P.EnumType = &YxEnumType(static_cast<E*>(nullptr));
      P.GetOrd = [get](TObject* o) { return int64_t(get(o).Bits()); };
      if constexpr (kWritable) P.SetOrd = [set](TObject* o, int64_t v) { set(o, V::FromBits(uint64_t(v))); };
    } else if constexpr (std::is_integral_v<V>) {
      P.Kind = sizeof(V) == 8 ? pkInt64 : pkInteger;
      // 32-bit unsigned values travel as their signed bit pattern, as the
      // platform stores them.
      P.GetOrd = [get](TObject* o) {
        if constexpr (sizeof(V) == 4 && std::is_unsigned_v<V>)
          return int64_t(int32_t(get(o)));
        else
          return int64_t(get(o));
      };
      if constexpr (kWritable) P.SetOrd = [set](TObject* o, int64_t v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_floating_point_v<V>) {
      P.Kind = pkFloat;
      P.FloatType = std::is_same_v<V, float> ? ftSingle : std::is_same_v<V, double> ? ftDouble : ftExtended;
      P.GetFloat = [get](TObject* o) { return static_cast<long double>(get(o)); };
      if constexpr (kWritable) P.SetFloat = [set](TObject* o, long double v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, String>) {
      P.Kind = pkString;
      P.GetStr = [get](TObject* o) { return String(get(o)); };
      if constexpr (kWritable) P.SetStr = [set](TObject* o, const String& v) { set(o, v); };
    } else if constexpr (std::is_pointer_v<V> || detail::IsUniquePtr<V>::value) {
      using C = typename detail::ObjectOf<V>::Type;
      static_assert(std::is_base_of_v<TPersistent, C>, "object properties must be TPersistent descendants");
      if constexpr (std::is_base_of_v<TComponent, C>)
        P.Kind = pkComponent;
      else if constexpr (std::is_base_of_v<TCollection, C>)
        P.Kind = pkCollection;
      else
        P.Kind = pkPersistent;
      P.PropClass = C::StaticClass();
      P.GetObj = [get](TObject* o) -> TObject* {
        if constexpr (std::is_pointer_v<V>)
          return get(o);
        else
          return get(o).get();
      };
      if constexpr (kWritable && std::is_pointer_v<V>)
        P.SetObj = [set](TObject* o, TObject* v) { set(o, dynamic_cast<C*>(v)); };
    } else if constexpr (detail::IsFunction<V>::value) {
      P.Kind = pkEvent;
      P.EventType = &typeid(V);
      P.EventAssigned = [get](TObject* o) { return bool(get(o)); };
      if constexpr (kWritable) {
        P.ClearEvent = [set](TObject* o) { set(o, V()); };
        P.BindEvent = [set](TObject* o, TObject* owner, const TMethodInfo& m) {
          V f;
          if (!m.Bind(owner, &f, typeid(V))) return false;
          set(o, std::move(f));
          return true;
        };
      }
    } else {
      static_assert(sizeof(V) == 0, "unsupported published property type");
    }
    return TPropBuilder<T>(P);
  }

  // A method that form files can name in event properties.
  template <class C, class R, class... A>
  void Method(const std::string& Name, R (C::*M)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    FData.Methods.push_back(std::make_unique<detail::TMethodInfoOf<T, C, R, A...>>(Name, M));
  }

  // A component field that receives the owned component of the same name.
  template <class C>
  void Field(const std::string& Name, C* T::*F) {
    TFieldInfo fi;
    fi.Name = Name;
    fi.FieldClass = C::StaticClass();
    fi.Set = [F](TObject* o, TComponent* v) { static_cast<T*>(o)->*F = dynamic_cast<C*>(v); };
    FData.Fields.push_back(std::move(fi));
  }

  TTypeData& Data() { return FData; }

 private:
  TTypeData& FData;
};

template <class T>
void PublishThunk(TTypeData& Data) {
  TPublisher<T> P(Data);
  T::Publish(P);
}

}  // namespace yx
