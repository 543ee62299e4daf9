#pragma once
// The component model: TComponent (ownership, names, state, notifications)
// and TCollection/TCollectionItem (ordered lists of persistent items that
// stream inside their owner).
//
// Ownership: a component's owner destroys it; owned components are
// destroyed in reverse order of insertion. Destroying a component sends
// Notification(C, opRemove) to its owner (which passes it on to every
// component it owns) and to every component that asked for
// FreeNotification, so references can be cleared.
//
// C++ destroys the derived parts of an object before ~TComponent runs. A
// class whose owned components or notified peers still use its own members
// while they go away calls Destroying() and DestroyComponents() at the start
// of its destructor.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

class TReader;
class TWriter;
class TComponent;
class TCollection;

YX_DECLARE_EXCEPTION(EComponentError, Exception)

enum class TComponentStateItem : uint8_t {
  csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
  csFreeNotification, csInline, csDesignInstance
};
using enum TComponentStateItem;
using TComponentState = TSet<TComponentStateItem>;

enum class TOperation : uint8_t { opInsert, opRemove };
using enum TOperation;

using TGetChildProc = std::function<void(TComponent* Child)>;

// True for a non-empty identifier: a letter or '_' first, then letters,
// digits and '_'.
bool IsValidIdent(const String& Ident);

class TComponent : public TPersistent {
  YX_CLASS(TComponent, TPersistent)
 public:
  using TCreateArg = TComponent;
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // Published: Name, Tag.
  static void Publish(TPublisher<TComponent>& P);

  // Deletes the component (owner lists and notifications are updated).
  void Free() { delete this; }

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return int(FComponents.size()); }
  // Raises EListError for a bad index.
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  // Case-insensitive; nullptr when no owned component has the name.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Destroys every owned component, last first.
  void DestroyComponents();
  // Enters csDestroying here and in every owned component.
  void Destroying();

  const String& Name() const { return FName; }
  // Raises EComponentError "'X' is not a valid component name" or
  // "A component named X already exists" (among the owner's components,
  // case-insensitive).
  virtual void SetName(const String& NewName);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }
  // Where a designer placed a non-visual component: Left in the low word,
  // Top in the high word. Streamed as "Left" and "Top" when not 0.
  int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }
  void DefineProperties(TFiler* Filer) override;

  TComponentState ComponentState() const { return FComponentState; }
  // Marks this component (and, by default, everything it owns) as being
  // edited by a designer; components inserted later inherit the state.
  void SetDesigning(bool Value, bool SetChildren = true);
  // Inline (a frame embedded in a form file).
  void SetInline(bool Value);

  // Asks for Notification(this, opRemove) to reach AComponent when this
  // component is destroyed (and the other way round).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  TPersistent* GetOwner() override { return FOwner; }
  String GetNamePath() override { return FName; }

  // ---- streaming hooks
  // Children written inside this component's object block. The default, for
  // the root being written, lists owned components that have no parent.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  // The owner and parent of children read inside this component's block
  // (nullptr: the reader's root).
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return nullptr; }
  virtual void SetChildOrder(TComponent* Child, int Order) { (void)Child; (void)Order; }
  // Components with a parent (controls) are written by their parent.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  // Reads properties and children (controls set their parent from
  // Reader.Parent() first) / writes them.
  virtual void ReadState(TReader& Reader);
  virtual void WriteState(TWriter& Writer);
  // After a whole tree has been read and references fixed: leaves csLoading.
  virtual void Loaded();

  // Used by the reader and designers.
  void SetComponentStateFlag(TComponentStateItem Flag, bool On);
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateInsert(TComponent* AComponent) { (void)AComponent; }
  virtual void ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }
  // Points the owner's published field of this name at this component (or
  // clears it).
  void SetReference(bool Enable);

 private:
  friend class TReader;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void ChangeName(const String& NewName);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();
  static std::u16string NameKey(const String& S);

  TComponent* FOwner = nullptr;
  String FName;
  intptr_t FTag = 0;
  int32_t FDesignInfo = 0;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  std::unordered_map<std::u16string, TComponent*> FNameIndex;  // upper-cased names of owned components
  std::vector<TComponent*> FFreeNotifies;
};

// ---------------------------------------------------------------- collections

enum class TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };
using enum TCollectionNotification;

class TCollectionItem : public TPersistent {
  YX_CLASS(TCollectionItem, TPersistent)
 public:
  using TCreateArg = TCollection;
  // Joins Collection (when not null) at its end. TCollection::Add creates
  // items with a null collection and adds them once complete, so its
  // Notify(cnAdded) always sees the whole item; an item constructed directly
  // with a collection is announced while its own constructor still runs.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (its end) or out of any (nullptr).
  virtual void SetCollection(TCollection* Value);
  // Position in the collection; -1 when in none.
  int Index() const;
  virtual void SetIndex(int Value);
  // Unique within the collection, never reused.
  int ID() const { return FID; }
  // The class name unless a descendant names its items.
  virtual String GetDisplayName() const;
  virtual void SetDisplayName(const String& Value) { (void)Value; }
  String GetNamePath() override;
  TPersistent* GetOwner() override;

 protected:
  // Tells the collection this item changed (AllItems: the whole collection).
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  YX_CLASS(TCollection, TPersistent)
 public:
  // ItemClass must be TCollectionItem or a descendant that can be created
  // from a TCollection*.
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;

  TCollectionItem* Add();
  // Adds an item and moves it to Index.
  TCollectionItem* Insert(int Index);
  // Raises EListError "List index out of bounds (i)" for a bad index.
  void Delete(int Index);
  void Clear();
  int Count() const { return int(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  // Assigns Value to the item at Index.
  void SetItem(int Index, TCollectionItem* Value);
  TCollectionItem* FindItemID(int ID) const;
  // Moves the item at CurIndex to NewIndex.
  void Move(int CurIndex, int NewIndex);
  TClass ItemClass() const { return FItemClass; }

  // Changes are reported (Update) once when the outermost EndUpdate ends.
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Copies the items of another collection (replacing these).
  void Assign(TPersistent* Source) override;
  String GetNamePath() override;
  // The published property this collection is stored in (for name paths).
  void SetPropName(const std::string& Name) { FPropName = Name; }

 protected:
  friend class TCollectionItem;
  // Something changed: Item, or the whole collection when Item is null.
  virtual void Update(TCollectionItem* Item) { (void)Item; }
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) { (void)Item; (void)Action; }
  virtual void SetItemName(TCollectionItem* Item) { (void)Item; }
  // Update(nullptr) unless updates are held.
  void Changed();

 private:
  void InsertItem(TCollectionItem* Item, bool CheckClass);
  void RemoveItem(TCollectionItem* Item);
  [[noreturn]] static void IndexError(int Index);

  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  std::string FPropName;
};

// A collection that belongs to a persistent object (GetOwner returns it).
class TOwnedCollection : public TCollection {
  YX_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// Typed access to a collection of one item class.
template <class TItem, class TBase = TOwnedCollection>
class TCollectionOf : public TBase {
 public:
  using TBase::TBase;
  TItem* Add() { return static_cast<TItem*>(TBase::Add()); }
  TItem* Insert(int Index) { return static_cast<TItem*>(TBase::Insert(Index)); }
  TItem* Items(int Index) const { return static_cast<TItem*>(TBase::Items(Index)); }
};

}  // namespace yx
