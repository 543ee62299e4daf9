// The component level of streaming: reading and writing object blocks and
// published properties, reference fix-ups, whole-component helpers.
#include "platform/vcl/Streaming.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/rtl/Scope.h"

namespace yx {

namespace {

// One component reference that was still unresolved when its reader finished. It waits in the
// process-wide pending list until GlobalFixupReferences finds the named component or ForgetFixups
// drops it.
struct TPendingFixup {
  // The fix-up finally runs Prop->SetObj(Instance, target), so Instance must stay alive while the
  // entry is pending.
  TPersistent* Instance;
  const TPropInfo* Prop;
  String Name;
  TComponent* Root;    // where plain names are looked up
  TComponent* Holder;  // the component that owns Instance
};

// Allocated on the heap and never deleted, so the list is still usable from destructors that run
// during static destruction at shutdown.
std::vector<TPendingFixup>& Pending() {
  static auto* v = new std::vector<TPendingFixup>();
  return *v;
}

// Kept in registration order; FindGlobalComponent asks the newest finder first.
std::vector<TFindGlobalComponent>& GlobalFinders() {
  static auto* v = new std::vector<TFindGlobalComponent>();
  return *v;
}

// Case-insensitive for ASCII letters only: a to z are folded to upper case by subtracting 32, so
// "button1" equals "BUTTON1", while every other character must match exactly. Unequal lengths fail
// before any character is compared.
bool SameName(const String& A, const String& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char16_t a = A[i], b = B[i];
    if (a >= u'a' && a <= u'z') a = char16_t(a - 32);
    if (b >= u'a' && b <= u'z') b = char16_t(b - 32);
    if (a != b) return false;
  }
  return true;
}

// "Name" (owned by Root), "Owner" (Root itself), "Form2.Button1" (owned by a
// top-level component) or "Form2.Owner" (the top-level component itself).
TComponent* ResolveReference(TComponent* Root, const String& Name) {
  if (!Root) return nullptr;
  // "Owner" is checked before any lookup, so it means Root even if Root owns a component named
  // Owner.
  if (SameName(Name, u"Owner")) return Root;
  size_t dot = Name.find(u'.');
  if (dot == String::npos) {
    if (TComponent* c = Root->FindComponent(Name)) return c;
    // A plain name that Root does not own may still name Root itself.
    return SameName(Root->Name(), Name) ? Root : nullptr;
  }
  // Only the first dot splits: "A.B.C" gives head "A" and tail "B.C", and FindComponent then looks
  // up the tail whole.
  String head = Name.substr(0, dot), tail = Name.substr(dot + 1);
  TComponent* top = nullptr;
  // The top-level component is sought in order: Root itself, a component owned by Root's owner,
  // then the registered global finders.
  if (SameName(Root->Name(), head)) top = Root;
  if (!top && Root->Owner()) top = Root->Owner()->FindComponent(head);
  if (!top) top = FindGlobalComponent(head);
  if (!top) return nullptr;
  // "Form2.Owner" gives Form2 itself, not a component that Form2 owns.
  if (SameName(tail, u"Owner")) return top;
  return top->FindComponent(tail);
}

// A double is stored as an extended value. Of the extended values that
// convert back to the same double, take the one nearest its shortest decimal
// text, so the text form shows 0.100000000000000000 rather than the binary
// expansion of the double.
long double CanonicalExtended(double V) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as V, e.g. "0.1" for
  // 0.1. Parsing that text as long double gives the extended value nearest it. That value is kept
  // only if it converts back to exactly V; on a parse failure or a different double, V is simply
  // widened.
  auto r = std::to_chars(buf, buf + sizeof buf, V);
  long double l;
  auto p = std::from_chars(buf, r.ptr, l);
  if (p.ec == std::errc() && double(l) == V) return l;
  return V;
}

// Splits on every dot and keeps empty pieces: "Font.Name" gives {"Font","Name"}, "A..B" gives
// {"A","","B"}, and "" gives one empty string, so the result is never empty.
std::vector<std::string> SplitPath(const std::string& Path) {
  std::vector<std::string> r;
  size_t b = 0;
  for (;;) {
    size_t d = Path.find('.', b);
    r.push_back(Path.substr(b, d == std::string::npos ? std::string::npos : d - b));
    if (d == std::string::npos) break;
    b = d + 1;
  }
  return r;
}

}  // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  auto& v = GlobalFinders();
  // Registering the same function twice has no effect, so each lookup asks it once.
  if (std::find(v.begin(), v.end(), Proc) == v.end()) v.push_back(Proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  auto& v = GlobalFinders();
  // Remove-erase drops every copy; a function that was never registered leaves the list unchanged.
  v.erase(std::remove(v.begin(), v.end(), Proc), v.end());
}

TComponent* FindGlobalComponent(const String& Name) {
  // Walks from the last registered finder to the first and returns the first non-null answer.
  for (auto it = GlobalFinders().rbegin(); it != GlobalFinders().rend(); ++it)
    if (TComponent* c = (*it)(Name)) return c;
  return nullptr;
}

void GlobalFixupReferences() {
  auto& v = Pending();
  // Each pending entry is retried against its own Root. When one resolves, erase shifts the next
  // entry into slot i, so i is not advanced. Unresolved entries stay for a later call.
  for (size_t i = 0; i < v.size();) {
    TComponent* target = ResolveReference(v[i].Root, v[i].Name);
    if (target) {
      // Copied out because erase invalidates v[i]; removing the entry before calling SetObj means
      // it is gone even if the setter throws.
      TPendingFixup f = v[i];
      v.erase(v.begin() + ptrdiff_t(i));
      f.Prop->SetObj(f.Instance, target);
    } else {
      ++i;
    }
  }
}

void ForgetFixups(TComponent* Component) {
  auto& v = Pending();
  if (v.empty()) return;
  // Drops every pending entry whose Holder or lookup Root is Component, so later
  // GlobalFixupReferences calls neither search from it nor write into it.
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const TPendingFixup& f) { return f.Holder == Component || f.Root == Component; }),
          v.end());
}

// Number of references still waiting in the process-wide list.
int PendingFixupCount() { return int(Pending().size()); }

// ---------------------------------------------------------------- TReader

std::string TReader::PropContext(const std::string& Prop) const {
  // Error prefix naming the current component, or its class name when it is unnamed. For example:
  // "Error reading Button1.Font.Size: ". With no current component, only the property path
  // appears.
  std::string owner = FCurrent ? Utf16ToUtf8(FCurrent->Name()) : std::string();
  if (FCurrent && owner.empty()) owner = FCurrent->ClassName();
  return "Error reading " + (owner.empty() ? Prop : owner + "." + Prop) + ": ";
}

TComponent* TReader::CreateComponent(const std::string& ClassName, TComponent* Owner, int64_t Offset) {
  // The class registry is tried first. Failing that, the root's class and each ancestor class are
  // searched for a published field whose class name matches case-insensitively.
  TClass cls = GetClass(ClassName);
  if (!cls && FRoot) {
    // A class used by one of the root's published fields need not be
    // registered.
    for (TClass c = FRoot->ClassType(); c && !cls; c = c->ClassParent())
      for (auto& f : GetTypeData(c).Fields)
        if (UpperKey(f.FieldClass->ClassName()) == UpperKey(ClassName)) {
          cls = f.FieldClass;
          break;
        }
  }
  if (!cls) ErrorAt("Class " + ClassName + " not found", Offset);
  if (!cls->InheritsFrom(TComponent::StaticClass())) ErrorAt("Class " + ClassName + " is not a component", Offset);
  // Construct receives the owner. A class without Construct, or one whose result is not a
  // TComponent, gives a "Cannot create" error; any non-component object is deleted first.
  TObject* obj = cls->Construct ? cls->Construct(Owner) : nullptr;
  auto* comp = dynamic_cast<TComponent*>(obj);
  if (!comp) {
    delete obj;
    ErrorAt("Cannot create an instance of " + ClassName, Offset);
  }
  // Recorded so that Cleanup can delete it if the read fails later.
  FCreated.push_back(comp);
  return comp;
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  // With no Root given, the stream decides the class and a new root is made without an owner.
  bool created = !Root;
  // Runs Cleanup if anything below throws; it is dismissed only after every loading step has
  // succeeded.
  TScopeExit undo([this] { Cleanup(); });
  ReadSignature();
  int64_t start = Position();
  // FDepth holds Nest(start) while the root block is read and gets its old value back however this
  // method is left.
  TScopeRestore depth(FDepth, Nest(start));
  uint8_t flags;
  int childPos;
  ReadPrefix(flags, childPos);
  std::string className = ReadStr();
  String name = Utf8ToUtf16(ReadStr());
  if (created) {
    Root = CreateComponent(className, nullptr, start);
    try {
      Root->SetName(name);
    } catch (const EComponentError& e) {
      ErrorAt(e.what(), start);
    }
  } else if (Root->Name().empty() && !name.empty()) {
    try {
      Root->SetName(name);
    } catch (const EComponentError& e) {
      ErrorAt(e.what(), start);
    }
  }
  // The root has no parent in the stream; its children get it (or what
  // its GetChildParent names) as their parent.
  FRoot = FLookupRoot = FOwner = Root;
  FParent = nullptr;
  Root->SetComponentStateFlag(csLoading, true);
  Root->SetComponentStateFlag(csReading, true);
  FLoaded.push_back(Root);
  FCurrent = Root;
  Root->ReadState(*this);
  Root->SetComponentStateFlag(csReading, false);
  // References are resolved only after the whole tree is read, so a property may name a component
  // that appears later in the stream. Loaded runs after the fix-ups, on each loaded component in
  // read order, with the root first. The global retry then serves older pending references that
  // this read may have supplied.
  DoFixupReferences();
  for (TComponent* c : FLoaded) c->Loaded();
  FLoaded.clear();
  FCreated.clear();
  GlobalFixupReferences();
  undo.Dismiss();
  return Root;
}

void TReader::Cleanup() {
  // Undo: drop what this read created (newest first, so owned components go
  // before their owners) and leave the existing components loaded.
  std::vector<TComponent*> created;
  // Swapping leaves FCreated empty even though the deletions below run.
  created.swap(FCreated);
  FFixups.clear();
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    // A deleted component is taken out of FLoaded so that the next loop never touches it.
    auto loaded = std::find(FLoaded.begin(), FLoaded.end(), *it);
    if (loaded != FLoaded.end()) FLoaded.erase(loaded);
    delete *it;
  }
  // Components that existed before the read, such as a root that was passed in or inherited
  // children, are kept; only their loading and reading flags are cleared.
  for (TComponent* c : FLoaded) {
    c->SetComponentStateFlag(csLoading, false);
    c->SetComponentStateFlag(csReading, false);
  }
  FLoaded.clear();
}

TComponent* TReader::ReadComponent() {
  int64_t start = Position();
  TScopeRestore depth(FDepth, Nest(start));
  uint8_t flags;
  int childPos;
  ReadPrefix(flags, childPos);
  std::string className = ReadStr();
  String name = Utf8ToUtf16(ReadStr());
  TComponent* result;
  // An inherited block names a component that already exists under the current owner; its class
  // name is read but not used. Otherwise a new instance is created with the current owner.
  if (flags & ffInherited) {
    result = FOwner ? FOwner->FindComponent(name) : nullptr;
    if (!result) ErrorAt("Ancestor for '" + Utf16ToUtf8(name) + "' not found", start);
  } else {
    result = CreateComponent(className, FOwner, start);
    result->SetComponentStateFlag(csLoading, true);
    if (flags & ffInline) result->SetInline(true);
    try {
      result->SetName(name);
    } catch (const EComponentError& e) {
      ErrorAt(e.what(), start);
    }
  }
  result->SetComponentStateFlag(csLoading, true);
  result->SetComponentStateFlag(csReading, true);
  // Added once even if its block is read again, so Loaded runs once for it.
  if (std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end()) FLoaded.push_back(result);
  // FCurrent is saved and restored so that error prefixes and queued fix-ups after this block name
  // the enclosing component again.
  TComponent* saved = FCurrent;
  FCurrent = result;
  result->ReadState(*this);
  FCurrent = saved;
  result->SetComponentStateFlag(csReading, false);
  // The stored position is applied after the child's own data, and only when the prefix carried
  // one and there is a parent.
  if (childPos >= 0 && FParent) FParent->SetChildOrder(result, childPos);
  return result;
}

void TReader::ReadData(TComponent* Instance) {
  TComponent* savedCurrent = FCurrent;
  FCurrent = Instance;
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  TComponent *savedOwner = FOwner, *savedParent = FParent, *savedLookup = FLookupRoot;
  // Inside an inline, non-root component, children are owned and parented by it unless
  // GetChildOwner or GetChildParent names another. Plain names in references and event methods are
  // then looked up from it.
  bool isInline = Instance != FRoot && Instance->ComponentState().Contains(csInline);
  if (TComponent* o = Instance->GetChildOwner())
    FOwner = o;
  else
    FOwner = isInline ? Instance : FRoot;
  if (TComponent* p = Instance->GetChildParent())
    FParent = p;
  else
    FParent = isInline ? Instance : FRoot;
  if (isInline) FLookupRoot = Instance;
  while (!EndOfList()) ReadComponent();
  ReadListEnd();
  // Restored so that later sibling blocks are read in the enclosing context.
  FOwner = savedOwner;
  FParent = savedParent;
  FLookupRoot = savedLookup;
  FCurrent = savedCurrent;
}

void TReader::ReadProperty(TPersistent* Instance) {
  int64_t start = Position();
  std::string path = ReadStr();
  if (path.empty()) ErrorAt("Property name expected", start);
  FPropPath = path;
  // For a path like "Font.Size", every part but the last must be a persistent or collection
  // property holding an object; the last part is either a published property or is offered to
  // DefineProperties.
  std::vector<std::string> parts = SplitPath(path);
  TPersistent* obj = Instance;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const TPropInfo* p = GetPropInfo(obj->ClassType(), parts[i]);
    if (!p || (p->Kind != pkPersistent && p->Kind != pkCollection))
      ErrorAt(PropContext(path) + "Property " + parts[i] + " does not exist", start);
    obj = static_cast<TPersistent*>(p->GetObj(obj));
    if (!obj) ErrorAt(PropContext(path) + "Property " + parts[i] + " is not assigned", start);
  }
  const std::string& last = parts.back();
  if (const TPropInfo* p = GetPropInfo(obj->ClassType(), last)) {
    ReadPropValue(obj, *p, start);
    return;
  }
  // FPropName acts as a signal: DefineProperty and DefineBinaryProperty clear it when they consume
  // the value, so a non-empty name afterwards means no definition claimed it.
  FPropName = last;
  obj->DefineProperties(this);
  if (!FPropName.empty()) ErrorAt(PropContext(path) + "Property " + last + " does not exist", start);
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& P, int64_t Offset) {
  auto fail = [&](const std::string& what) { ErrorAt(PropContext(FPropPath) + what, Offset); };
  auto invalid = [&] { fail("Invalid property value"); };
  if (!P.Writable()) fail("Property " + P.Name + " is read-only");
  // The value's type tag is only peeked here and checked against the property kind before the
  // value itself is read.
  TValueType next = NextValue();
  switch (P.Kind) {
    case pkInteger:
    case pkInt64: {
      int64_t v;
      if (next == vaIdent) {
        std::string ident = ReadIdent();
        if (!P.IdentToInt || !P.IdentToInt(ident, v)) invalid();
      } else if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64) {
        v = ReadInt64();
        // pkInteger takes INT32_MIN to UINT32_MAX, so 4294967295 passes while 4294967296 and
        // -2147483649 are rejected; pkInt64 takes any 64-bit value.
        if (P.Kind == pkInteger && (v < INT32_MIN || v > UINT32_MAX)) invalid();
      } else {
        invalid();
      }
      P.SetOrd(Instance, v);
      break;
    }
    case pkEnum: {
      if (next != vaIdent) invalid();
      int i = P.EnumType->IndexOf(ReadIdent());
      if (i < 0) invalid();
      P.SetOrd(Instance, i);
      break;
    }
    case pkBool:
      if (next != vaTrue && next != vaFalse) invalid();
      P.SetOrd(Instance, ReadBoolean());
      break;
    case pkChar: {
      if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
        // A char may be stored as its code; only the low 16 bits are kept, so 65601 (0x10041)
        // becomes 0x41, 'A'.
        P.SetOrd(Instance, ReadInteger() & 0xFFFF);
        break;
      }
      if (next != vaString && next != vaLString && next != vaWString && next != vaUTF8String) invalid();
      String s = ReadString();
      // The string form must be exactly one UTF-16 unit.
      if (s.size() != 1) invalid();
      P.SetOrd(Instance, s[0]);
      break;
    }
    case pkSet: {
      if (next != vaSet) invalid();
      uint64_t bits = 0;
      // Each name sets the bit at its index, so names at indexes 0 and 2 give 0b101 = 5. Index 64
      // and above is rejected because the set is held in 64 bits.
      for (auto& n : ReadSet()) {
        int i = P.EnumType->IndexOf(n);
        if (i < 0 || i >= 64) invalid();
        bits |= uint64_t(1) << i;
      }
      P.SetOrd(Instance, int64_t(bits));
      break;
    }
    case pkFloat:
      // Integer tags are accepted too; ReadFloat reads them as float values.
      if (!(next == vaExtended || next == vaSingle || next == vaDouble || next == vaDate || next == vaCurrency ||
            next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64))
        invalid();
      P.SetFloat(Instance, ReadFloat());
      break;
    case pkString:
      if (next != vaString && next != vaLString && next != vaWString && next != vaUTF8String) invalid();
      P.SetStr(Instance, ReadString());
      break;
    case pkComponent: {
      if (next == vaNil) {
        ReadValue();
        P.SetObj(Instance, nullptr);
        break;
      }
      if (next != vaIdent) invalid();
      // Not resolved here: the reference is queued with the current lookup root (the inline
      // component or the root) and the current component. DoFixupReferences resolves it once the
      // whole tree is read.
      FFixups.push_back({Instance, &P, Utf8ToUtf16(ReadIdent()), FLookupRoot, FCurrent});
      break;
    }
    case pkEvent: {
      // nil clears both the handler and the recorded event name.
      if (next == vaNil) {
        ReadValue();
        P.ClearEvent(Instance);
        Instance->SetEventName(P.Name, u"");
        break;
      }
      if (next != vaIdent) invalid();
      std::string method = ReadIdent();
      // Handlers are published methods of the lookup root, i.e. the inline component when reading
      // inside one, otherwise the root. The recorded name is the method info's own name.
      TComponent* methodOwner = FLookupRoot ? FLookupRoot : FRoot;
      const TMethodInfo* m = methodOwner ? FindPublishedMethod(methodOwner->ClassType(), method) : nullptr;
      if (!m) fail("Method " + method + " not found in " + (methodOwner ? methodOwner->ClassName() : "nil"));
      if (!P.BindEvent(Instance, methodOwner, *m))
        fail("Method " + method + " does not match the type of event " + P.Name);
      Instance->SetEventName(P.Name, Utf8ToUtf16(m->Name));
      break;
    }
    case pkCollection: {
      if (next != vaCollection) invalid();
      // The collection must already exist; ReadCollection fills that existing object.
      auto* coll = static_cast<TCollection*>(P.GetObj(Instance));
      if (!coll) fail("Property " + P.Name + " is not assigned");
      ReadCollection(coll);
      break;
    }
    // A nested persistent is set only through dotted paths, never as a value of its own.
    case pkPersistent: invalid();
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  TScopeRestore depth(FDepth, Nest(Position()));
  ReadValue();  // vaCollection
  // Items' properties go through ReadProperty, which overwrites FPropPath. It is saved so that
  // errors after the collection name the collection's own property again.
  std::string savedPath = FPropPath;
  {
    TUpdateScope update(Collection);
    // An empty list leaves the current items alone; any item in the stream replaces them all. With
    // 3 existing items, a stream with 2 gives 2 items and a stream with 0 keeps 3.
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      TValueType n = NextValue();
      // The item's order number is read and dropped; items are appended in stream order.
      if (n == vaInt8 || n == vaInt16 || n == vaInt32) ReadInteger();  // item order
      TCollectionItem* item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  }
  FPropPath = savedPath;
}

void TReader::DoFixupReferences() {
  std::vector<TFixup> fixups;
  // Swapping empties FFixups before resolving starts. Resolved entries are set at once; the others
  // move to the process-wide list with their lookup root and holder.
  fixups.swap(FFixups);
  // Unresolved ones wait for GlobalFixupReferences (another form may
  // supply them later).
  for (auto& f : fixups) {
    if (TComponent* target = ResolveReference(f.Root, f.Name))
      f.Prop->SetObj(f.Instance, target);
    else
      Pending().push_back({f.Instance, f.Prop, f.Name, f.Root, f.Holder});
  }
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
  (void)WriteData;
  (void)HasData;
  // Only the definition whose name matches the pending FPropName case-insensitively reads the
  // value. Clearing FPropName first stops a second definition with the same name from reading
  // again and tells ReadProperty the value was claimed.
  if (!FPropName.empty() && ReadData && UpperKey(Name) == UpperKey(FPropName)) {
    FPropName.clear();
    ReadData(*this);
  }
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  if (!FPropName.empty() && ReadData && UpperKey(Name) == UpperKey(FPropName)) {
    FPropName.clear();
    int64_t start = Position();
    // The value must be a binary block; its bytes are placed in a memory stream at position 0 so
    // the handler reads from the start.
    if (NextValue() != vaBinary) ErrorAt("Invalid property value", start);
    std::vector<uint8_t> data = ReadBinary();
    TMemoryStream ms;
    ms.Data() = std::move(data);
    ms.SetPosition(0);
    ReadData(ms);
  }
}

// ---------------------------------------------------------------- TWriter

void TWriter::WriteRootComponent(TComponent* Root) {
  // The lookup root starts as the root, so references to components it owns are written as plain
  // names. FlushBuffer comes last because WriteComponent can only cut back bytes that are still
  // unflushed.
  FRoot = FLookupRoot = Root;
  WriteSignature();
  WriteComponent(Root);
  FlushBuffer();
}

void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
  // The ancestor is set only for this write and restored afterwards, so a later write on the same
  // writer writes everything.
  TScopeRestore ancestor(FRootAncestor, AAncestor);
  WriteRootComponent(Root);
}

TComponent* TWriter::AncestorOf(TComponent* Component) const {
  if (!FRootAncestor) return nullptr;
  // The root maps to the ancestor root. Other components are matched by name among the ancestor's
  // components, and only if they are directly owned by the root, are named, and are not inside an
  // inline component.
  if (Component == FRoot) return FRootAncestor;
  // Inline frames keep their own names: only the root's components are
  // matched.
  if (FLookupRoot != FRoot || Component->Owner() != FRoot || Component->Name().empty()) return nullptr;
  return FRootAncestor->FindComponent(Component->Name());
}

void TWriter::WriteComponent(TComponent* Component) {
  TScopeRestore depth(FDepth, Nest());
  // The previous csWriting state is restored on exit, not simply cleared.
  bool wasWriting = Component->ComponentState().Contains(csWriting);
  Component->SetComponentStateFlag(csWriting, true);
  TScopeExit writing([=] { Component->SetComponentStateFlag(csWriting, wasWriting); });
  // FAncestor is replaced by this component's ancestor for its body and gets the enclosing value
  // back on exit.
  TScopeRestore savedAncestor(FAncestor);
  // The position is set by the parent's WriteData for this one component; resetting it to -1 stops
  // the children written inside from inheriting it.
  const int childPos = std::exchange(FChildPos, -1);
  TComponent* ancestor = AncestorOf(Component);
  uint8_t flags = 0;
  if (Component != FRoot && Component->ComponentState().Contains(csInline)) flags |= ffInline;
  if (ancestor) flags |= ffInherited;
  if (childPos >= 0) flags |= ffChildPos;
  const size_t start = FBuf.size();
  WritePrefix(flags, childPos);
  WriteStr(Component->ClassName());
  WriteStr(Utf16ToUtf8(Component->Name()));
  // body marks where the property list starts. If nothing but the two one-byte list ends followed
  // it, the block is cut back to start; this is possible only while start is still unflushed.
  const size_t body = FBuf.size();
  FAncestor = ancestor;
  Component->WriteState(*this);
  // An inherited component that differs in nothing (both lists empty) and
  // keeps its place is not written at all.
  if (ancestor && Component != FRoot && childPos < 0 && FBuf.size() == body + 2 && start >= FFlushed)
    FBuf.resize(start);
}

void TWriter::WriteData(TComponent* Instance) {
  WriteProperties(Instance);
  WriteListEnd();
  TComponent* savedLookup = FLookupRoot;
  bool isInline = Instance != FRoot && Instance->ComponentState().Contains(csInline);
  if (isInline) FLookupRoot = Instance;
  TComponent* root = isInline ? Instance : FRoot;
  // Against an ancestor, the children are compared by index with the ancestor's children. Given
  // mine [B,A] and theirs [A,B], B at 0 is found at 1 and gets position 0, and A at 1 gets
  // position 1.
  if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor); ancestor && FRootAncestor) {
    // Inherited children whose place differs from the ancestor's say where
    // they go.
    std::vector<TComponent*> mine, theirs;
    Instance->GetChildren([&](TComponent* Child) { mine.push_back(Child); }, root);
    ancestor->GetChildren([&](TComponent* Child) { theirs.push_back(Child); }, FRootAncestor);
    for (size_t i = 0; i < mine.size(); ++i) {
      if (TComponent* a = AncestorOf(mine[i])) {
        auto at = std::find(theirs.begin(), theirs.end(), a);
        if (at != theirs.end() && size_t(at - theirs.begin()) != i) FChildPos = int(i);
      }
      WriteComponent(mine[i]);
    }
  } else {
    // Without an ancestor, children are written in GetChildren order with no positions.
    Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, root);
  }
  FLookupRoot = savedLookup;
  WriteListEnd();
}

// Prefixes the nested path: "Font." plus "Size" writes "Font.Size".
void TWriter::WritePropName(const std::string& Name) { WriteStr(FPropPath + Name); }

void TWriter::WriteProperties(TPersistent* Instance) {
  // Each stored published property is written, then DefineProperties calls back into this writer's
  // DefineProperty for extra data.
  for (const TPropInfo* p : GetPropList(Instance->ClassType())) {
    if (!p->IsStored(Instance)) continue;
    WriteProperty(Instance, *p);
  }
  Instance->DefineProperties(this);
}

namespace {

// The bytes a collection is written as, for comparing two of them.
std::vector<uint8_t> CollectionBytes(TCollection* C) {
  // A fresh writer has no ancestor, so it writes every non-default item property. Two collections
  // count as equal when their written forms match byte for byte. The inner scope ends the writer
  // before the bytes are taken.
  TMemoryStream ms;
  {
    TWriter w(ms);
    w.WriteCollection(C);
    w.FlushBuffer();
  }
  return std::move(ms.Data());
}

}  // namespace

bool TWriter::SameAsAncestor(TPersistent* Instance, const TPropInfo& P) {
  // a is the ancestor object; the caller checks first that the ancestor's class has this property.
  TPersistent* a = FAncestor;
  switch (P.Kind) {
    case pkCollection:
      return CollectionBytes(static_cast<TCollection*>(P.GetObj(Instance))) ==
             CollectionBytes(static_cast<TCollection*>(P.GetObj(a)));
    case pkComponent: {
      auto* mine = static_cast<TComponent*>(P.GetObj(Instance));
      auto* theirs = static_cast<TComponent*>(P.GetObj(a));
      // nil on both sides counts as equal; nil on one side only counts as different.
      if (!mine || !theirs) return !mine && !theirs;
      // The same name seen from each side's root.
      String m = ComponentValue(mine);
      // The ancestor's reference is named from the ancestor root, so each form's own Button1 gives
      // the same text even though the two objects differ.
      TComponent* saved = std::exchange(FLookupRoot, FRootAncestor);
      String t = ComponentValue(theirs);
      FLookupRoot = saved;
      return m == t;
    }
    case pkEvent: {
      const String* m = P.EventAssigned(Instance) ? Instance->EventName(P.Name) : nullptr;
      const String* t = P.EventAssigned(a) ? a->EventName(P.Name) : nullptr;
      // Compares the recorded names; an unassigned event or a missing name counts as empty.
      return (m ? *m : String()) == (t ? *t : String());
    }
    case pkFloat: return P.GetFloat(Instance) == P.GetFloat(a);
    case pkString: return P.GetStr(Instance) == P.GetStr(a);
    default: return P.GetOrd(Instance) == P.GetOrd(a);
  }
}

String TWriter::ComponentValue(TComponent* C) const {
  // Examples: owned by the lookup root gives "Button1"; the lookup root itself gives "Owner";
  // owned by a named Form2 gives "Form2.Button1"; named with no named owner gives "Button1.Owner";
  // unnamed gives empty text. These are the forms ResolveReference reads back.
  if (C->Owner() == FLookupRoot) return C->Name();
  if (C == FLookupRoot) return u"Owner";
  if (C->Owner() && !C->Owner()->Name().empty() && !C->Name().empty()) return C->Owner()->Name() + u"." + C->Name();
  if (!C->Name().empty()) return C->Name() + u".Owner";
  return String();
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& P) {
  // Against an ancestor, a value is written when it differs from the
  // ancestor's, whatever the default (nil and empty values included).
  const bool againstAncestor = FAncestor && FAncestor->ClassType()->InheritsFrom(P.Declarer);
  // A nested persistent has no value of its own: its properties are written with a dotted prefix,
  // against the ancestor's matching sub-object. A nil sub-object writes nothing.
  if (P.Kind == pkPersistent) {
    auto* obj = static_cast<TPersistent*>(P.GetObj(Instance));
    if (!obj) return;
    TScopeRestore path(FPropPath, FPropPath + P.Name + ".");
    TScopeRestore ancestor(FAncestor, againstAncestor ? static_cast<TPersistent*>(P.GetObj(FAncestor)) : nullptr);
    WriteProperties(obj);
    return;
  }
  if (againstAncestor) {
    if (SameAsAncestor(Instance, P)) return;
    // Once a value differs from the ancestor's, a nil reference or cleared event is written as the
    // ident nil, so the reader clears the inherited value.
    if (P.Kind == pkComponent && !P.GetObj(Instance)) {
      WritePropName(P.Name);
      WriteIdent("nil");
      return;
    }
    if (P.Kind == pkEvent && !(P.EventAssigned(Instance) && Instance->EventName(P.Name) &&
                               !Instance->EventName(P.Name)->empty())) {
      WritePropName(P.Name);
      WriteIdent("nil");
      return;
    }
  }
  switch (P.Kind) {
    case pkCollection: {
      // Without an ancestor, default collections are skipped.
      if (!againstAncestor && P.IsDefault(Instance)) return;
      WritePropName(P.Name);
      WriteCollection(static_cast<TCollection*>(P.GetObj(Instance)));
      return;
    }
    case pkComponent: {
      auto* c = static_cast<TComponent*>(P.GetObj(Instance));
      if (!c) return;
      String name = ComponentValue(c);
      // A reference that cannot be named in one of ComponentValue's forms is left out.
      if (name.empty()) return;
      WritePropName(P.Name);
      WriteIdent(Utf16ToUtf8(name));
      return;
    }
    case pkEvent: {
      if (!P.EventAssigned(Instance)) return;
      const String* name = Instance->EventName(P.Name);
      if (!name || name->empty()) return;
      WritePropName(P.Name);
      WriteIdent(Utf16ToUtf8(*name));
      return;
    }
    default: break;
  }
  // Without an ancestor, default values are left out; against one, any differing value is written.
  if (!againstAncestor && P.IsDefault(Instance)) return;
  WritePropName(P.Name);
  switch (P.Kind) {
    case pkInteger:
    case pkInt64: {
      int64_t v = P.GetOrd(Instance);
      std::string ident;
      // IntToIdent lets an integer be written as a name, which the reader maps back with
      // IdentToInt.
      if (P.IntToIdent && P.IntToIdent(v, ident))
        WriteIdent(ident);
      else
        WriteInteger(v);
      break;
    }
    case pkEnum: {
      int64_t v = P.GetOrd(Instance);
      // An ordinal beyond the enum's names is written as a number.
      if (v >= 0 && size_t(v) < P.EnumType->Names.size())
        WriteIdent(P.EnumType->Names[size_t(v)]);
      else
        WriteInteger(v);
      break;
    }
    case pkBool: WriteBoolean(P.GetOrd(Instance) != 0); break;
    case pkChar: WriteChar(char16_t(P.GetOrd(Instance))); break;
    case pkSet: {
      uint64_t bits = uint64_t(P.GetOrd(Instance));
      std::vector<std::string> names;
      // Bits beyond the named values, or above bit 63, are not written.
      for (size_t i = 0; i < P.EnumType->Names.size() && i < 64; ++i)
        if (bits & (uint64_t(1) << i)) names.push_back(P.EnumType->Names[i]);
      WriteSet(names);
      break;
    }
    case pkFloat: {
      long double v = P.GetFloat(Instance);
      switch (P.FloatType) {
        case ftSingle: WriteSingle(float(v)); break;
        case ftDate: WriteDate(double(v)); break;
        // Currency is scaled by 10000 and truncated toward zero: 12.34567 becomes 123456.
        case ftCurr: WriteCurrency(int64_t(v * 10000.0L)); break;
        // A double property is written as the extended value nearest its shortest decimal text.
        case ftDouble: WriteFloat(CanonicalExtended(double(v))); break;
        default: WriteFloat(v); break;
      }
      break;
    }
    case pkString: WriteString(P.GetStr(Instance)); break;
    default: break;
  }
}

void TWriter::WriteCollection(TCollection* Collection) {
  // A null collection is still written, as an empty list.
  TScopeRestore depth(FDepth, Nest());
  WriteValue(vaCollection);
  if (Collection) {
    // The path prefix is cleared so that item properties are not named after the enclosing
    // property.
    TScopeRestore path(FPropPath, std::string());
    for (int i = 0; i < Collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(Collection->Items(i));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                             bool HasData) {
  (void)ReadData;
  // Written only when the definition says it has data and gives a writer.
  if (HasData && WriteData) {
    WritePropName(Name);
    WriteData(*this);
  }
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
  (void)ReadData;
  if (HasData && WriteData) {
    // The handler fills a memory stream first; its bytes then become one binary value under the
    // name.
    TMemoryStream ms;
    WriteData(ms);
    WritePropName(Name);
    WriteBinary(ms.Memory(), size_t(ms.Size()));
  }
}

// ---------------------------------------------------------------- whole components

void WriteComponent(TStream& Stream, TComponent* Instance) {
  // Writes Instance and its tree as a root, with no ancestor.
  TWriter w(Stream);
  w.WriteRootComponent(Instance);
}

TComponent* ReadComponent(TStream& Stream, TComponent* Instance) {
  // Reads a root block into Instance, or into a new component when Instance is null.
  TReader r(Stream);
  return r.ReadRootComponent(Instance);
}

void WriteDescendent(TStream& Stream, TComponent* Instance, TComponent* Ancestor) {
  // Writes only what differs from Ancestor.
  TWriter w(Stream);
  w.WriteDescendent(Instance, Ancestor);
}

std::string WriteDescendentToText(TComponent* Instance, TComponent* Ancestor) {
  TMemoryStream bin;
  // The binary form is written first and then converted to text.
  WriteDescendent(bin, Instance, Ancestor);
  bin.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(bin, text);
  return text.Utf8String();
}

// Same as WriteDescendentToText, without an ancestor.
std::string WriteComponentToText(TComponent* Instance) {
  TMemoryStream bin;
  WriteComponent(bin, Instance);
  bin.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(bin, text);
  return text.Utf8String();
}

TComponent* ReadComponentFromText(const std::string& Text, TComponent* Instance) {
  TStringStream text(Text);
  TMemoryStream bin;
  std::vector<std::pair<int64_t, int>> lines;
  // lines pairs binary offsets with the text line numbers that produced them, so read errors can
  // be reported by line.
  ObjectTextToBinary(text, bin, &lines);
  bin.SetPosition(0);
  try {
    return ReadComponent(bin, Instance);
  } catch (const detail::EReadErrorAt& e) {
    int line = lines.empty() ? 1 : lines.front().second;
    auto it = std::upper_bound(lines.begin(), lines.end(), std::make_pair(e.Offset, INT32_MAX));
    if (it != lines.begin()) line = std::prev(it)->second;
    throw EReadError(e.Bare + " on line " + std::to_string(line));
  }
}

TStreamOriginalFormat TestStreamFormat(TStream& Stream) {
  // Peeks at up to 16 bytes and rewinds, so the stream position is unchanged.
  int64_t pos = Stream.Position();
  char buf[16] = {};
  int64_t n = Stream.Read(buf, sizeof buf);
  Stream.SetPosition(pos);
  if (n >= 4 && std::memcmp(buf, "TPF0", 4) == 0) return sofBinary;
  int i = 0;
  // Skips a UTF-8 byte order mark and then whitespace. The text form is recognised by a leading
  // object, inherited or inline keyword in any case, and only within the 16 bytes read.
  if (n >= 3 && uint8_t(buf[0]) == 0xEF && uint8_t(buf[1]) == 0xBB && uint8_t(buf[2]) == 0xBF) i = 3;
  while (i < n && (buf[i] == ' ' || buf[i] == '\t' || buf[i] == '\r' || buf[i] == '\n')) ++i;
  std::string rest(buf + i, size_t(n - i));
  for (char& c : rest) c = char(std::tolower(uint8_t(c)));
  if (rest.rfind("object", 0) == 0 || rest.rfind("inherited", 0) == 0 || rest.rfind("inline", 0) == 0)
    return sofText;
  return sofUnknown;
}

}  // namespace yx
