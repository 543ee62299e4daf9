/*
 * Builds and serves the published information of classes. GetTypeData creates a class's TTypeData
 * on first request: it runs the class's Publish function, then each extension recorded by
 * ExtendClass, and caches the pointer in the class. Lookups go through TTypeDataAccess::Flatten,
 * which lays a class's own entries over its ancestors' in case-insensitive indexes. Flatten
 * rebuilds those indexes whenever the shared Generation counter has moved since the last build. A
 * separate name-to-class map backs RegisterClass, GetClass and FindClass, and the by-name
 * accessors check a property's kind and writability before calling its stored getter or setter.
 */
#include "platform/vcl/TypInfo.h"

#include "platform/vcl/Components.h"

namespace yx {

namespace {

// Data owns each class's TTypeData. Extensions keeps the ExtendClass callbacks so that classes
// built later still receive them. Classes maps upper-cased names to registered classes.
// ExtendClass bumps Generation, so every flattened cache built before that is rebuilt on its next
// lookup.
struct TRegistryState {
  std::unordered_map<TClass, std::unique_ptr<TTypeData>> Data;
  std::unordered_map<TClass, std::vector<std::function<void(TTypeData&)>>> Extensions;
  std::unordered_map<std::string, TClass> Classes;
  uint64_t Generation = 1;
};

// Never destroyed: class information may be looked up while other statics
// are torn down at exit.
TRegistryState& State() {
  static TRegistryState* s = new TRegistryState();
  return *s;
}

[[noreturn]] void NoProperty(std::string_view Name) {
  throw EPropertyError("Property " + std::string(Name) + " does not exist");
}

}  // namespace

// Folds only ASCII a–z, e.g. "onClick" becomes "ONCLICK"; bytes of multibyte UTF-8 sequences pass
// through unchanged.
std::string UpperKey(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// A linear scan that upper-cases each name on every call; if two names differ only in case, the
// first index wins.
int TEnumType::IndexOf(std::string_view Ident) const {
  std::string key = UpperKey(Ident);
  for (size_t i = 0; i < Names.size(); ++i)
    if (UpperKey(Names[i]) == key) return int(i);
  return -1;
}

// Props holds unique_ptrs, so the returned reference and the raw pointers that Flatten stores stay
// valid when later push_backs reallocate the vector.
TPropInfo& TTypeData::AddProperty(const std::string& Name) {
  Props.push_back(std::make_unique<TPropInfo>());
  Props.back()->Name = Name;
  return *Props.back();
}

bool TPropInfo::Writable() const {
  switch (Kind) {
    case pkFloat: return bool(SetFloat);
    case pkString: return bool(SetStr);
    case pkPersistent:
    case pkCollection: return true;  // read into the existing object
    case pkComponent: return bool(SetObj);
    case pkEvent: return bool(BindEvent);
    // The remaining kinds are the ordinals (integer, Int64, enum, bool, set, char), which all need
    // SetOrd.
    default: return bool(SetOrd);
  }
}

bool TPropInfo::IsStored(TObject* Instance) const {
  if (StoredFn) return StoredFn(Instance);
  return StoredConst;
}

// Ordinals without a Default are never default, so they are always written. Int64 and floats
// without a Default compare to 0 instead: an unset pkInteger holding 0 returns false, while a
// pkInt64 holding 0 returns true.
bool TPropInfo::IsDefault(TObject* Instance) const {
  switch (Kind) {
    case pkInteger:
    case pkEnum:
    case pkBool:
    case pkSet:
    case pkChar: return HasDefault && GetOrd(Instance) == DefaultOrd;
    case pkInt64: return GetOrd(Instance) == (HasDefault ? DefaultOrd : 0);
    case pkFloat: return GetFloat(Instance) == (HasDefault ? DefaultFloat : 0.0L);
    case pkString: return GetStr(Instance) == DefaultStr;
    case pkComponent: return GetObj(Instance) == nullptr;
    case pkEvent: return !EventAssigned(Instance);
    case pkCollection: {
      auto* c = static_cast<TCollection*>(GetObj(Instance));
      return !c || c->Count() == 0;
    }
    // A non-null sub-object is never reported as default here.
    case pkPersistent: return GetObj(Instance) == nullptr;
  }
  // Reached only when Kind holds a value outside the listed kinds.
  return false;
}

// A friend of TTypeData, so it can fill the private flattened caches.
struct TTypeDataAccess {
  static void Flatten(TTypeData& D) {
    auto& st = State();
    // The cache is reused only while it is built and no ExtendClass call has happened since,
    // including extensions of an ancestor.
    if (D.FFlat && D.FGeneration == st.Generation) return;
    D.FAllProps.clear();
    D.FPropIndex.clear();
    D.FMethodIndex.clear();
    D.FFieldIndex.clear();
    // The ancestor is flattened first, recursing up the chain, and then copied, so the child
    // starts with its ancestor's order and indexes; a class with no parent starts empty.
    if (TClass parent = D.ClassRef->ClassParent()) {
      TTypeData& P = GetTypeData(parent);
      Flatten(P);
      D.FAllProps = P.FAllProps;
      D.FPropIndex = P.FPropIndex;
      D.FMethodIndex = P.FMethodIndex;
      D.FFieldIndex = P.FFieldIndex;
    }
    // Example: with ancestor order [Left, Caption, Top] and a child that redeclares Caption, the
    // list stays [Left, Caption', Top] and the index points to the child's entry.
    for (auto& p : D.Props) {
      std::string key = UpperKey(p->Name);
      auto it = D.FPropIndex.find(key);
      if (it != D.FPropIndex.end()) {
        // A redeclaration replaces the ancestor's in place (same position).
        for (auto& q : D.FAllProps)
          if (q == it->second) q = p.get();
        it->second = p.get();
      } else {
        D.FAllProps.push_back(p.get());
        D.FPropIndex.emplace(key, p.get());
      }
    }
    // Methods and fields keep no ordered list; a child's entry overwrites an ancestor's entry of
    // the same upper-cased name.
    for (auto& m : D.Methods) D.FMethodIndex[UpperKey(m->Name)] = m.get();
    for (auto& f : D.Fields) D.FFieldIndex[UpperKey(f.Name)] = &f;
    D.FGeneration = st.Generation;
    D.FFlat = true;
  }
  static const std::vector<const TPropInfo*>& Props(TTypeData& D) { return D.FAllProps; }
  template <class M>
  static auto Find(const M& Map, std::string_view Name) -> typename M::mapped_type {
    auto it = Map.find(UpperKey(Name));
    return it == Map.end() ? nullptr : it->second;
  }
  static const TPropInfo* Prop(TTypeData& D, std::string_view N) { return Find(D.FPropIndex, N); }
  static const TMethodInfo* Method(TTypeData& D, std::string_view N) { return Find(D.FMethodIndex, N); }
  static const TFieldInfo* Field(TTypeData& D, std::string_view N) { return Find(D.FFieldIndex, N); }
};

// Publish and the pending extensions run once per class, when its map slot is first created. The
// unique_ptr keeps the object at one address across rehashes, so the pointer cached in C->Data
// stays valid.
TTypeData& GetTypeData(TClass C) {
  if (C->Data) return *C->Data;
  auto& st = State();
  auto& slot = st.Data[C];
  if (!slot) {
    slot = std::make_unique<TTypeData>(C);
    // A class without Publish gets an empty TTypeData and still inherits its ancestors' entries
    // through Flatten.
    if (C->Publish) C->Publish(*slot);
    auto ext = st.Extensions.find(C);
    if (ext != st.Extensions.end())
      for (auto& fn : ext->second) fn(*slot);
  }
  C->Data = slot.get();
  return *slot;
}

// If the class's data already exists, the callback runs on it now. Storing it only matters for
// data built later, because GetTypeData never reruns extensions on an existing slot.
void ExtendClass(TClass C, std::function<void(TTypeData&)> Publish) {
  auto& st = State();
  auto it = st.Data.find(C);
  if (it != st.Data.end()) Publish(*it->second);
  st.Extensions[C].push_back(std::move(Publish));
  ++st.Generation;
}

// The result refers to the cached FAllProps, which Flatten clears and refills after any
// ExtendClass call, so do not hold it across one.
const std::vector<const TPropInfo*>& GetPropList(TClass C) {
  TTypeData& D = GetTypeData(C);
  TTypeDataAccess::Flatten(D);
  return TTypeDataAccess::Props(D);
}

const TPropInfo* GetPropInfo(TClass C, std::string_view Name) {
  TTypeData& D = GetTypeData(C);
  TTypeDataAccess::Flatten(D);
  return TTypeDataAccess::Prop(D, Name);
}

const TMethodInfo* FindPublishedMethod(TClass C, std::string_view Name) {
  TTypeData& D = GetTypeData(C);
  TTypeDataAccess::Flatten(D);
  return TTypeDataAccess::Method(D, Name);
}

const TFieldInfo* FindPublishedField(TClass C, std::string_view Name) {
  TTypeData& D = GetTypeData(C);
  TTypeDataAccess::Flatten(D);
  return TTypeDataAccess::Field(D, Name);
}

// ---------------------------------------------------------------- class registry

void RegisterClass(TClass C) {
  auto& classes = State().Classes;
  // The key is upper-cased, so "TButton" and "TBUTTON" collide.
  std::string key = UpperKey(C->ClassName());
  auto it = classes.find(key);
  if (it != classes.end()) {
    if (it->second == C) return;
    throw EFilerError("A class named " + std::string(C->ClassName()) + " already exists");
  }
  classes.emplace(std::move(key), C);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass C) {
  auto& classes = State().Classes;
  auto it = classes.find(UpperKey(C->ClassName()));
  // An entry is removed only when it is this same class; another class registered under that name
  // stays.
  if (it != classes.end() && it->second == C) classes.erase(it);
}

TClass GetClass(std::string_view Name) {
  auto& classes = State().Classes;
  auto it = classes.find(UpperKey(Name));
  return it == classes.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view Name) {
  TClass c = GetClass(Name);
  if (!c) throw EClassNotFound("Class " + std::string(Name) + " not found");
  return c;
}

// ---------------------------------------------------------------- value access by name

namespace {

// Looks up the name in the instance's runtime class, not its static type.
const TPropInfo& Prop(TObject* Instance, std::string_view Name) {
  const TPropInfo* p = GetPropInfo(Instance->ClassType(), Name);
  if (!p) NoProperty(Name);
  return *p;
}

[[noreturn]] void BadType(const TPropInfo& P) { throw EPropertyError("Invalid property type: " + P.Name); }

// The kinds read and written through GetOrd and SetOrd.
bool IsOrdinal(TPropKind K) {
  return K == pkInteger || K == pkInt64 || K == pkEnum || K == pkBool || K == pkSet || K == pkChar;
}

void CheckWritable(const TPropInfo& P) {
  if (!P.Writable()) throw EPropertyError("Property " + P.Name + " is read-only");
}

}  // namespace

int64_t GetOrdProp(TObject* Instance, std::string_view PropName) {
  auto& p = Prop(Instance, PropName);
  if (!IsOrdinal(p.Kind)) BadType(p);
  return p.GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, std::string_view PropName, int64_t Value) {
  auto& p = Prop(Instance, PropName);
  if (!IsOrdinal(p.Kind)) BadType(p);
  CheckWritable(p);
  p.SetOrd(Instance, Value);
}

String GetStrProp(TObject* Instance, std::string_view PropName) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkString) BadType(p);
  return p.GetStr(Instance);
}

void SetStrProp(TObject* Instance, std::string_view PropName, const String& Value) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkString) BadType(p);
  CheckWritable(p);
  p.SetStr(Instance, Value);
}

long double GetFloatProp(TObject* Instance, std::string_view PropName) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkFloat) BadType(p);
  return p.GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, std::string_view PropName, long double Value) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkFloat) BadType(p);
  CheckWritable(p);
  p.SetFloat(Instance, Value);
}

TObject* GetObjectProp(TObject* Instance, std::string_view PropName) {
  auto& p = Prop(Instance, PropName);
  // Checks for a getter rather than a kind, so component, collection and sub-object properties all
  // qualify.
  if (!p.GetObj) BadType(p);
  return p.GetObj(Instance);
}

void SetObjectProp(TObject* Instance, std::string_view PropName, TObject* Value) {
  auto& p = Prop(Instance, PropName);
  // A pointer property with a setter takes Value directly. A persistent or collection property
  // without one has Value copied into its existing object through Assign, and any other property
  // raises BadType.
  if (p.SetObj) {
    p.SetObj(Instance, Value);
  } else if (p.Kind == pkPersistent || p.Kind == pkCollection) {
    auto* dst = static_cast<TPersistent*>(p.GetObj(Instance));
    dst->Assign(dynamic_cast<TPersistent*>(Value));
  } else {
    BadType(p);
  }
}

std::string GetEnumProp(TObject* Instance, std::string_view PropName) {
  auto& p = Prop(Instance, PropName);
  // Read before the kind check, with 0 when there is no getter.
  int64_t v = p.GetOrd ? p.GetOrd(Instance) : 0;
  if (p.Kind == pkBool) return v ? "True" : "False";
  if (p.Kind != pkEnum) BadType(p);
  if (v >= 0 && size_t(v) < p.EnumType->Names.size()) return p.EnumType->Names[size_t(v)];
  // Values outside the name list come back as decimal text, e.g. 7 for a four-name enumeration
  // gives "7".
  return std::to_string(v);
}

void SetEnumProp(TObject* Instance, std::string_view PropName, std::string_view Ident) {
  auto& p = Prop(Instance, PropName);
  // Writability is checked before kind, so a read-only property of any kind reports "read-only"
  // rather than an invalid type.
  CheckWritable(p);
  if (p.Kind == pkBool) {
    std::string k = UpperKey(Ident);
    if (k != "TRUE" && k != "FALSE") throw EPropertyError("Invalid property value");
    p.SetOrd(Instance, k == "TRUE");
    return;
  }
  if (p.Kind != pkEnum) BadType(p);
  int i = p.EnumType->IndexOf(Ident);
  if (i < 0) throw EPropertyError("Invalid property value");
  p.SetOrd(Instance, i);
}

std::string GetSetProp(TObject* Instance, std::string_view PropName, bool Brackets) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkSet) BadType(p);
  uint64_t bits = uint64_t(p.GetOrd(Instance));
  std::string r;
  // Only bits that have a name and lie below 64 count: bits 0b101 with names [a, b, c] give
  // "[a,c]", and no space follows the comma.
  for (size_t i = 0; i < p.EnumType->Names.size() && i < 64; ++i)
    if (bits & (uint64_t(1) << i)) {
      if (!r.empty()) r += ',';
      r += p.EnumType->Names[i];
    }
  return Brackets ? "[" + r + "]" : r;
}

// Brackets are skipped wherever they appear, commas split the names, spaces are trimmed and empty
// pieces are ignored: "[ b , c ]" gives bits 2|4 = 6. An unknown name throws before SetOrd, so the
// value stays unchanged, and the result replaces the whole set.
void SetSetProp(TObject* Instance, std::string_view PropName, std::string_view Value) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkSet) BadType(p);
  CheckWritable(p);
  uint64_t bits = 0;
  std::string cur;
  auto flush = [&] {
    size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
    if (b != std::string::npos) {
      int i = p.EnumType->IndexOf(std::string_view(cur).substr(b, e - b + 1));
      if (i < 0 || i >= 64) throw EPropertyError("Invalid property value");
      bits |= uint64_t(1) << i;
    }
    cur.clear();
  };
  for (char c : Value) {
    if (c == '[' || c == ']') continue;
    if (c == ',') flush(); else cur += c;
  }
  flush();
  p.SetOrd(Instance, int64_t(bits));
}

bool IsStoredProp(TObject* Instance, std::string_view PropName) { return Prop(Instance, PropName).IsStored(Instance); }

bool IsPublishedProp(TObject* Instance, std::string_view PropName) {
  return GetPropInfo(Instance->ClassType(), PropName) != nullptr;
}

void SetMethodProp(TObject* Instance, std::string_view PropName, TObject* MethodOwner, std::string_view MethodName) {
  auto& p = Prop(Instance, PropName);
  if (p.Kind != pkEvent) BadType(p);
  CheckWritable(p);
  auto* persistent = dynamic_cast<TPersistent*>(Instance);
  // An empty name or a null owner clears both the handler and its recorded name.
  if (MethodName.empty() || !MethodOwner) {
    p.ClearEvent(Instance);
    if (persistent) persistent->SetEventName(p.Name, u"");
    return;
  }
  // Searched along MethodOwner's class chain. BindEvent returns false when the event's
  // std::function type differs from the method's.
  const TMethodInfo* m = FindPublishedMethod(MethodOwner->ClassType(), MethodName);
  if (!m)
    throw EPropertyError("Method " + std::string(MethodName) + " not found in " + MethodOwner->ClassName());
  if (!p.BindEvent(Instance, MethodOwner, *m))
    throw EPropertyError("Method " + std::string(MethodName) + " does not match the type of event " + p.Name);
  // Records the method's published spelling, not the caller's casing.
  if (persistent) persistent->SetEventName(p.Name, Utf8ToUtf16(m->Name));
}

}  // namespace yx
