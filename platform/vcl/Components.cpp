/*
 * Implements the component ownership tree and ordered item collections. TComponent keeps its owned
 * list (FComponents) and its upper-cased name index (FNameIndex) in step through Insert, Remove
 * and ChangeName. InsertComponent and RemoveComponent wrap those steps with name validation,
 * published-field references and Notification. Destruction marks the subtree, tells
 * free-notification peers, destroys owned components last first, and only then leaves the owner.
 * TCollection gives each item an ID from FNextID, reports additions and removals through Notify,
 * and reports changes through Update, which is held back while FUpdateCount is above zero.
 */
#include "platform/vcl/Components.h"

#include <algorithm>

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"

namespace yx {

// Only ASCII letters, digits and '_' are accepted. For example, "_a1" passes, "1a" fails on its
// first character, and "a-b" fails in the loop.
bool IsValidIdent(const String& Ident) {
  if (Ident.empty()) return false;
  auto alpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (!alpha(Ident[0])) return false;
  for (char16_t c : Ident)
    if (!alpha(c) && !(c >= u'0' && c <= u'9')) return false;
  return true;
}

// ---------------------------------------------------------------- TComponent

void TComponent::Publish(TPublisher<TComponent>& P) {
  P.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  P.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::DefineProperties(TFiler* Filer) {
  // Left is the low 16 bits and Top the high 16 bits, each read back as signed. With FDesignInfo
  // 0x00200010, Left is 16 and Top is 32. setLo(-1) keeps the high word and stores 0xFFFF, which
  // lo() reads back as -1.
  auto lo = [this] { return int16_t(uint32_t(FDesignInfo) & 0xFFFF); };
  auto hi = [this] { return int16_t(uint32_t(FDesignInfo) >> 16); };
  auto setLo = [this](int v) { FDesignInfo = int32_t((uint32_t(FDesignInfo) & 0xFFFF0000u) | (uint32_t(v) & 0xFFFF)); };
  auto setHi = [this](int v) { FDesignInfo = int32_t((uint32_t(FDesignInfo) & 0xFFFFu) | (uint32_t(v) << 16)); };
  // The last argument makes a coordinate of zero go unwritten. A reader that finds no value leaves
  // that word unchanged.
  Filer->DefineProperty(
      "Left", [setLo](TReader& R) { setLo(R.ReadInteger()); }, [lo](TWriter& W) { W.WriteInteger(lo()); },
      lo() != 0);
  Filer->DefineProperty(
      "Top", [setHi](TReader& R) { setHi(R.ReadInteger()); }, [hi](TWriter& W) { W.WriteInteger(hi()); },
      hi() != 0);
}

// Destroying runs first so the whole subtree carries csDestroying during the notifications that
// follow. Peers are told before owned components go, and this component leaves its owner only
// after its own children are gone.
TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  ForgetFixups(this);
}

// Only a–z are upper-cased, so "button1" and "BUTTON1" share one key, while non-ASCII letters must
// match exactly.
std::u16string TComponent::NameKey(const String& S) {
  std::u16string r = S;
  for (char16_t& c : r)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return r;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  return FComponents[size_t(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& v = FOwner->FComponents;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : int(it - v.begin());
}

// The target is clamped to the owner's range. With three components, this one at 0 and Value 10,
// Value becomes 2. After the erase the size is 2, so the insert at 2 puts the component last.
void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  int cur = ComponentIndex();
  if (cur < 0) return;
  auto& v = FOwner->FComponents;
  Value = std::clamp(Value, 0, int(v.size()) - 1);
  if (Value == cur) return;
  v.erase(v.begin() + cur);
  v.insert(v.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty() || FNameIndex.empty()) return nullptr;
  auto it = FNameIndex.find(NameKey(AName));
  return it == FNameIndex.end() ? nullptr : it->second;
}

// An unnamed component is not indexed. A named one overwrites any entry with the same key, so
// callers check for clashes first, as InsertComponent does through ValidateRename.
void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  if (!AComponent->FName.empty()) FNameIndex[NameKey(AComponent->FName)] = AComponent;
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  // Components usually leave in reverse order: search from the end.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
  // std::next(it).base() turns the reverse iterator into the forward iterator of the same element.
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  if (!AComponent->FName.empty()) {
    auto n = FNameIndex.find(NameKey(AComponent->FName));
    // The index entry is erased only if it still points here, so another component holding that
    // key keeps its entry.
    if (n != FNameIndex.end() && n->second == AComponent) FNameIndex.erase(n);
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Both checks run before the component is detached from its old owner, so a throw leaves it
  // where it was.
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, u"", AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  // Notification reaches every owned component, including the one just inserted.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // A non-null component with an empty NewName passes ValidateRename at once. The notification
  // goes out while AComponent is still owned, and SetReference needs FOwner, so both precede
  // Remove.
  ValidateRename(AComponent, AComponent->FName, u"");
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    // Components with free-notification links, or the children of an inline designed owner, go
    // through RemoveComponent so Notification runs. Others are just unlinked. Either way FOwner is
    // null before the delete, so the child's destructor skips its own owner removal.
    if (instance->FComponentState.Contains(csFreeNotification) ||
        (FComponentState.Contains(csDesigning) && FComponentState.Contains(csInline)))
      RemoveComponent(instance);
    else
      Remove(instance);
    delete instance;
  }
}

void TComponent::Destroying() {
  // The flag stops the recursion at subtrees already marked.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState += csDestroying;
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetReference(bool Enable) {
  if (!FOwner || FName.empty()) return;
  // The owner's published field with this component's name is set to this component or cleared.
  // Unowned or unnamed components do nothing.
  if (const TFieldInfo* f = FindPublishedField(FOwner->ClassType(), Utf16ToUtf8(FName)))
    f->Set(FOwner, Enable ? this : nullptr);
}

void TComponent::ChangeName(const String& NewName) {
  if (FOwner && !FName.empty()) {
    // The old key is dropped only when it still maps here, so a name clash does not lose another
    // component's entry.
    auto n = FOwner->FNameIndex.find(NameKey(FName));
    if (n != FOwner->FNameIndex.end() && n->second == this) FOwner->FNameIndex.erase(n);
  }
  FName = NewName;
  if (FOwner && !FName.empty()) FOwner->FNameIndex[NameKey(FName)] = this;
}

void TComponent::SetName(const String& NewName) {
  // All checks run before anything changes. The owner's field under the old name is cleared, then
  // the name changes, then the field under the new name is set. In this class, a null AComponent
  // passes every check.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(u"'" + NewName + u"' is not a valid component name");
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  SetReference(false);
  ChangeName(NewName);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  // Removal passes. A rename inside this owner that changes only case, such as "edit1" to "Edit1",
  // is not looked up. Otherwise any other holder of the name rejects it, and a component joining
  // from elsewhere is rejected by any existing holder.
  if (AComponent && NewName.empty()) return;
  if (AComponent && NameKey(CurName) != NameKey(NewName) && AComponent->FOwner == this) {
    TComponent* other = FindComponent(NewName);
    if (other && other != AComponent) throw EComponentError(u"A component named " + NewName + u" already exists");
  } else if (AComponent && AComponent->FOwner != this && !NewName.empty()) {
    // Joining this owner under an existing name.
    if (FindComponent(NewName)) throw EComponentError(u"A component named " + NewName + u" already exists");
  }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetComponentStateFlag(csDesigning, Value);
  // Recursion covers the whole owned subtree when SetChildren is true.
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) { SetComponentStateFlag(csInline, Value); }

void TComponent::SetComponentStateFlag(TComponentStateItem Flag, bool On) {
  if (On)
    FComponentState += Flag;
  else
    FComponentState -= Flag;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Siblings under the same owner are not linked, since the owner's Notification already reaches
  // them, but the flag is still set. Links are mutual. In A->FreeNotification(B), B's nested call
  // back into A finds B already listed and stops there.
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState += csFreeNotification;
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// Both directions of the link are removed.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    // In this class, the peer's Notification calls RemoveFreeNotification(this), which pops the
    // entry this loop just read.
    other->Notification(this, opRemove);
    // A Notification override that does not call the inherited one still
    // must not leave us looping.
    if (!FFreeNotifies.empty() && FFreeNotifies.back() == other) RemoveFreeNotification(other);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Pass it on to everything owned, tolerating removals on the way.
  int i = ComponentCount() - 1;
  while (i >= 0) {
    FComponents[size_t(i)]->Notification(AComponent, Operation);
    --i;
    // After each call the index is clamped to the current count. With five components, if the call
    // at i=4 deletes two, i becomes 3 and is clamped to 2.
    if (i >= ComponentCount()) i = ComponentCount() - 1;
  }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Children are listed only when this component is the root being written.
  if (Root != this) return;
  for (TComponent* c : FComponents)
    if (!c->HasParent()) Proc(c);
}

void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }

void TComponent::WriteState(TWriter& Writer) { Writer.WriteData(this); }

void TComponent::Loaded() { FComponentState -= csLoading; }

// ---------------------------------------------------------------- TCollectionItem

// While a descendant is still being constructed its class is not known yet,
// so only an item joining later (Add, SetCollection) has its class checked.
TCollectionItem::TCollectionItem(TCollection* Collection) {
  // Class checking is skipped here (see the comment above).
  if (Collection) Collection->InsertItem(this, false);
}

// Leaving the collection sends cnExtracting and reports the change unless updates are held.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this, true);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& v = FCollection->FItems;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : int(it - v.begin());
}

void TCollectionItem::SetIndex(int Value) {
  // Items outside any collection ignore this. Otherwise Move raises EListError for an out-of-range
  // Value.
  int cur = Index();
  if (cur >= 0 && cur != Value) {
    FCollection->Move(cur, Value);
  }
}

String TCollectionItem::GetDisplayName() const { return Utf8ToUtf16(ClassName()); }

String TCollectionItem::GetNamePath() {
  // An item at index 2 of a collection whose path is "Form1.Columns" gives "Form1.Columns[2]".
  if (FCollection) return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
  return Utf8ToUtf16(ClassName());
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
  // Nothing is reported while the collection holds updates.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------- TCollection

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {
  // The item class is checked once here, so Add can rely on it.
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EComponentError("A collection's item class must descend from TCollectionItem");
}

TCollection::~TCollection() {
  FUpdateCount = 1;  // no Update calls from a half-destroyed collection
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::IndexError(int Index) { throw EListError(Format(u"List index out of bounds (%d)", {Index})); }

TCollectionItem* TCollection::Add() {
  // Created outside any collection and then added, so that Notify sees a
  // complete item.
  TObject* obj = FItemClass->Construct ? FItemClass->Construct(nullptr) : nullptr;
  auto* item = dynamic_cast<TCollectionItem*>(obj);
  if (!item) {
    delete obj;
    throw EComponentError(std::string("Cannot create an item of class ") + FItemClass->ClassName());
  }
  // If SetCollection throws, for example on a failed class check, the new item is deleted. Dismiss
  // keeps it once it is added.
  TScopeExit freeOnThrow([&] { delete item; });
  item->SetCollection(this);
  freeOnThrow.Dismiss();
  return item;
}

TCollectionItem* TCollection::Insert(int Index) {
  // The item is added at the end and then moved. With three items, Insert(1) moves the new item
  // from 3 to 1. Move requires Index within 0..Count()-1 after the add.
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  TCollectionItem* item = FItems[size_t(Index)];
  // Handlers see cnDeleting first. The item's destructor then sends cnExtracting as it leaves.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  TUpdateScope update(this);
  while (!FItems.empty()) Delete(Count() - 1);
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FItems[size_t(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
  // This is a linear scan, because IDs are not indexed.
  for (TCollectionItem* i : FItems)
    if (i->FID == ID) return i;
  return nullptr;
}

void TCollection::Move(int CurIndex, int NewIndex) {
  // Both indices are checked before anything moves. The moved item then reports a change to the
  // whole collection.
  if (CurIndex < 0 || CurIndex >= Count()) IndexError(CurIndex);
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  if (CurIndex == NewIndex) return;
  TCollectionItem* item = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
  item->Changed(true);
}

void TCollection::EndUpdate() {
  // After two BeginUpdate calls, the first EndUpdate leaves the count at 1 with no Update. The
  // second brings it to 0 and calls Update(nullptr).
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item, bool CheckClass) {
  // The class check runs before any state changes. The ID comes from FNextID, which only grows, so
  // IDs are not reused within a collection.
  if (CheckClass && !Item->InheritsFrom(FItemClass))
    throw EComponentError(std::string("Invalid item class ") + Item->ClassName() + " for collection of " +
                          FItemClass->ClassName());
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  SetItemName(Item);
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Notify runs before removal, so handlers still find the item at its index.
  Notify(Item, cnExtracting);
  if (!FItems.empty() && FItems.back() == Item) {
    FItems.pop_back();
  } else {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
  }
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TCollection*>(Source)) {
    // Self-assignment is skipped because Clear would empty the source. Sources that are not
    // collections go to TPersistent::Assign.
    if (src == this) return;
    TUpdateScope update(this);
    Clear();
    for (TCollectionItem* i : src->FItems) Add()->Assign(i);
    return;
  }
  TPersistent::Assign(Source);
}

String TCollection::GetNamePath() {
  String result = Utf8ToUtf16(ClassName());
  TPersistent* owner = GetOwner();
  if (!owner) return result;
  String s = owner->GetNamePath();
  // With owner path "Form1" and FPropName "Columns", the result is "Form1.Columns". The class name
  // is returned when either part is empty.
  if (s.empty() || FPropName.empty()) return result;
  return s + u"." + Utf8ToUtf16(FPropName);
}

}  // namespace yx
