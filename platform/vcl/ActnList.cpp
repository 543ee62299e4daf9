/*
 * Implements action links, actions and action lists. A client's link registers with an action; the
 * action tells each registered link of a value change before storing the value, then raises its
 * own Change, which a contained action passes on to its list. Execute and Update go from a link to
 * the action, then to the list's OnExecute/OnUpdate, then the application hooks, then the action's
 * own handler, and each stage can stop the rest. Links, actions and lists hold raw pointers to
 * each other, kept consistent by RegisterChanges/UnRegisterChanges and by free notifications.
 * Handlers may add, remove or destroy objects while being called, so loops over these collections
 * walk a copy and recheck membership before each call.
 */
#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/Windows.h"

namespace yx {

// Consulted by TContainedAction between the list and the action's own handler; while empty the
// stage is skipped.
std::function<bool(TBasicAction* Action)> ApplicationExecuteAction;
std::function<bool(TBasicAction* Action)> ApplicationUpdateAction;

namespace {

// Every action list alive, for the idle update. Never freed: lists that
// outlive static destruction must still be able to leave it.
std::vector<TCustomActionList*>& LiveLists() {
  // Allocated and never deleted, so the vector still exists when a list is destroyed during static
  // destruction and erases itself from it.
  static auto* lists = new std::vector<TCustomActionList*>;
  return *lists;
}

// Linear search; callers use it to tell whether a list pointer taken from a copy of the registry
// still names a live list.
bool IsLive(TCustomActionList* List) {
  auto& v = LiveLists();
  return std::find(v.begin(), v.end(), List) != v.end();
}

}  // namespace

// ---------------------------------------------------------------- TBasicActionLink

TBasicActionLink::TBasicActionLink(TObject* AClient) { (void)AClient; }

TBasicActionLink::~TBasicActionLink() {
  // Leaves the action's client list so the action never calls back into a destroyed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

// FAction itself is not assigned here: UnRegisterChanges clears it and RegisterChanges sets it, so
// with a null Value the link ends up with no action.
void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!FAction) return false;
  // The action component is set only while the action runs, so handlers can ask ActionComponent()
  // which client triggered it.
  FAction->SetActionComponent(AComponent);
  // The handler may have destroyed the action.
  TScopeExit forget([&] {
    // If the handler destroyed the action, ~TBasicAction has unregistered this link and FAction is
    // null, so the freed action is not touched.
    if (FAction) FAction->SetActionComponent(nullptr);
  });
  return FAction->Execute();
}

// Unlike Execute, no action component is set for an update.
bool TBasicActionLink::Update() { return FAction ? FAction->Update() : false; }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

TBasicActionLink* CreateActionLink(TClass LinkClass, TObject* Client) {
  // Rejects null classes, classes outside the link hierarchy and classes without a constructor
  // before anything is built.
  if (!LinkClass || !LinkClass->InheritsFrom(TBasicActionLink::StaticClass()) || !LinkClass->Construct)
    throw EComponentError(std::string("Cannot create an action link of class ") +
                          (LinkClass ? LinkClass->ClassName() : "nil"));
  TObject* obj = LinkClass->Construct(Client);
  auto* link = dynamic_cast<TBasicActionLink*>(obj);
  // Construct may return an object that is not a link; it is freed here so the failed call leaks
  // nothing.
  if (!link) {
    delete obj;
    throw EComponentError(std::string("Cannot create an action link of class ") + LinkClass->ClassName());
  }
  // Called after construction because a base constructor cannot reach the derived AssignClient
  // override.
  link->AssignClient(Client);
  return link;
}

// ---------------------------------------------------------------- TActionLink

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(Action()); }

// The base answers true for every value whenever the action is a TCustomAction; a client's link
// narrows this to values it still shares with the action.
bool TActionLink::IsAutoCheckLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }

// ---------------------------------------------------------------- TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // Drops the free notification on the action component, so that component keeps no pointer to
  // this action.
  SetActionComponent(nullptr);
  // The clients keep their links; a link without an action does nothing,
  // and the clients drop it when the removal reaches them.
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

bool TBasicAction::Execute() {
  if (FOnExecute) {
    FOnExecute(this);
    return true;
  }
  return false;
}

bool TBasicAction::Update() {
  if (FOnUpdate) {
    FOnUpdate(this);
    return true;
  }
  return false;
}

void TBasicAction::SetActionComponent(TComponent* Value) {
  if (FActionComponent == Value) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
  // A link's SetOnExecute may unregister links, so the loop walks a copy and skips any link no
  // longer registered.
  std::vector<TBasicActionLink*> links = FClients;
  for (TBasicActionLink* l : links)
    if (std::find(FClients.begin(), FClients.end(), l) != FClients.end()) l->SetOnExecute(Value);
  FOnExecute = Value;
  Change();
}

void TBasicAction::SetOnUpdate(const TNotifyEvent& Value) {
  FOnUpdate = Value;
  Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (!Value) return;
  // A link belongs to at most one action: it leaves its previous action before joining this one.
  if (Value->FAction && Value->FAction != this) Value->FAction->UnRegisterChanges(Value);
  // Registering the same link twice keeps one entry.
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
  Value->FAction = this;
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  auto it = std::find(FClients.begin(), FClients.end(), Value);
  // Unknown links are ignored, so calling this twice is harmless.
  if (it == FClients.end()) return;
  FClients.erase(it);
  Value->FAction = nullptr;
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The component is being destroyed, so the pointer is just dropped; removing the free
  // notification from it is not needed.
  if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- TContainedAction

void TContainedAction::Publish(TPublisher<TContainedAction>& P) {
  P.Property("Category", &TContainedAction::Category, &TContainedAction::SetCategory);
}

TContainedAction::~TContainedAction() {
  if (FActionList) FActionList->RemoveAction(this);
}

// Both asSuspended and asSuspendedEnabled count as suspended.
bool TContainedAction::Suspended() const { return FActionList && FActionList->State() != asNormal; }

bool TContainedAction::Execute() {
  // A suspended list stops execution before any handler, the list's OnExecute included, is offered
  // the action.
  if (Suspended()) return false;
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (ApplicationExecuteAction && ApplicationExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (Suspended()) return false;
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (ApplicationUpdateAction && ApplicationUpdateAction(this)) return true;
  return TBasicAction::Update();
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  // AddAction and RemoveAction set FActionList themselves.
  if (Value) Value->AddAction(this);
}

void TContainedAction::SetCategory(const String& Value) {
  if (Value == FCategory) return;
  FCategory = Value;
  Change();
}

int TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(const_cast<TContainedAction*>(this)) : -1; }

void TContainedAction::SetIndex(int Value) {
  if (!FActionList) return;
  auto& v = FActionList->FActions;
  int cur = Index();
  if (cur < 0) return;
  // Out-of-range positions are pulled to the ends: in a list of 3, SetIndex(7) moves the action to
  // index 2 and SetIndex(-4) to index 0.
  Value = std::clamp(Value, 0, int(v.size()) - 1);
  if (Value == cur) return;
  // The action is erased before inserting, so Value counts positions in the list without it;
  // clamping to size-1 keeps that valid.
  v.erase(v.begin() + cur);
  v.insert(v.begin() + Value, this);
}

TComponent* TContainedAction::GetParentComponent() const {
  return FActionList ? static_cast<TComponent*>(FActionList) : TBasicAction::GetParentComponent();
}

void TContainedAction::SetParentComponent(TComponent* Value) {
  // A parent that is not an action list is ignored.
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

void TContainedAction::ReadState(TReader& Reader) {
  // Joining the list before the inherited read lets properties read afterwards see their list.
  if (auto* list = dynamic_cast<TCustomActionList*>(Reader.Parent())) SetActionList(list);
  TBasicAction::ReadState(Reader);
}

void TContainedAction::Change() {
  TBasicAction::Change();
  // Every change of a contained action also raises its list's OnChange, after the action's own
  // OnChange.
  if (FActionList) FActionList->Change();
}

// ---------------------------------------------------------------- TCustomAction

template <class F>
void TCustomAction::ForEachLink(F Fn) {
  // A link may leave while it is told (its client reacts by unlinking).
  std::vector<TBasicActionLink*> links = FClients;
  for (TBasicActionLink* l : links) {
    // Skips links unregistered by an earlier call; links that are not TActionLink are not told of
    // value changes.
    if (std::find(FClients.begin(), FClients.end(), l) == FClients.end()) continue;
    if (auto* al = dynamic_cast<TActionLink*>(l)) Fn(al);
  }
}

bool TCustomAction::Execute() {
  if (Suspended()) return false;
  // Runs Update first so OnUpdate can set Enabled or Checked before they are tested.
  Update();
  // Unchecked actions become checked; checked ones become unchecked only with GroupIndex 0, so a
  // checked member of a group stays checked, as a radio button does.
  if (FEnabled && FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  // A disabled action is not executed and returns false.
  return FEnabled && TContainedAction::Execute();
}

void TCustomAction::SetAutoCheck(bool Value) {
  if (Value == FAutoCheck) return;
  ForEachLink([&](TActionLink* l) { l->SetAutoCheck(Value); });
  FAutoCheck = Value;
  Change();
}

void TCustomAction::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  // Links see the new value while the action still holds the old one, so a link can compare its
  // client's value with the old action value to decide whether it follows.
  ForEachLink([&](TActionLink* l) { l->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::UncheckGroupSiblings() {
  if (FGroupIndex <= 0 || !ActionList()) return;
  // Walks a copy and checks that each sibling is still in the list, since a SetChecked handler may
  // remove or destroy actions.
  std::vector<TContainedAction*> actions = ActionList()->FActions;
  for (TContainedAction* a : actions) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    // A handler may have removed it meanwhile.
    if (ca && ca != this && ca->FGroupIndex == FGroupIndex && ActionList() && ActionList()->IndexOf(ca) >= 0)
      ca->SetChecked(false);
  }
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  ForEachLink([&](TActionLink* l) { l->SetChecked(Value); });
  FChecked = Value;
  // Only checking propagates; SetChecked(false) on a sibling does not call back here, so there is
  // no recursion.
  if (Value) UncheckGroupSiblings();
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  if (ActionList()) {
    // A suspended list keeps its clients as they are.
    if (ActionList()->State() == asSuspended) {
      // The value is stored without telling the links or raising Change, so clients keep showing
      // what they showed.
      FEnabled = Value;
      return;
    }
    if (ActionList()->State() == asSuspendedEnabled) {
      // Only the value to restore is recorded; Enabled stays forced true until the list leaves
      // asSuspendedEnabled.
      FSavedEnabled = Value;
      return;
    }
  }
  ForEachLink([&](TActionLink* l) { l->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  ForEachLink([&](TActionLink* l) { l->SetGroupIndex(Value); });
  FGroupIndex = Value;
  // Moving a checked action into a group unchecks the group's other members.
  if (FChecked) UncheckGroupSiblings();
  Change();
}

void TCustomAction::SetHelpContext(THelpContext Value) {
  if (Value == FHelpContext) return;
  ForEachLink([&](TActionLink* l) { l->SetHelpContext(Value); });
  FHelpContext = Value;
  Change();
}

void TCustomAction::SetHint(const String& Value) {
  if (Value == FHint) return;
  ForEachLink([&](TActionLink* l) { l->SetHint(Value); });
  FHint = Value;
  Change();
}

void TCustomAction::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  ForEachLink([&](TActionLink* l) { l->SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  ForEachLink([&](TActionLink* l) { l->SetShortCut(Value); });
  FShortCut = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  ForEachLink([&](TActionLink* l) { l->SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TAction::Publish(TPublisher<TAction>& P) {
  // Each Default matches the member's initial value in TCustomAction.
  P.Property("AutoCheck", &TAction::AutoCheck, &TAction::SetAutoCheck).Default(false);
  P.Property("Caption", &TAction::Caption, &TAction::SetCaption);
  P.Property("Checked", &TAction::Checked, &TAction::SetChecked).Default(false);
  P.Property("Enabled", &TAction::Enabled, &TAction::SetEnabled).Default(true);
  P.Property("GroupIndex", &TAction::GroupIndex, &TAction::SetGroupIndex).Default(0);
  P.Property("HelpContext", &TAction::HelpContext, &TAction::SetHelpContext).Default(0);
  P.Property("Hint", &TAction::Hint, &TAction::SetHint);
  P.Property("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex).Default(-1);
  P.Property("ShortCut", &TAction::ShortCut, &TAction::SetShortCut).Default(0);
  P.Property("Visible", &TAction::Visible, &TAction::SetVisible).Default(true);
  P.Property("OnExecute", &TAction::OnExecute, &TAction::SetOnExecute);
  P.Property("OnUpdate", &TAction::OnUpdate, &TAction::SetOnUpdate);
}

// ---------------------------------------------------------------- TCustomActionList

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) { LiveLists().push_back(this); }

TCustomActionList::~TCustomActionList() {
  auto& v = LiveLists();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  while (!FActions.empty()) delete FActions.back();
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  // Both negative indexes and indexes at or past ActionCount raise EListError.
  if (Index < 0 || Index >= ActionCount()) throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  return FActions[size_t(Index)];
}

int TCustomActionList::IndexOf(TContainedAction* Action) const {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  return it == FActions.end() ? -1 : int(it - FActions.begin());
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (OnExecute) OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(Action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(TWMKey& Message) {
  // A shortcut holds the key in its low byte, so larger character codes cannot match.
  if (Message.CharCode() > 0xFF) return false;
  TShortCut sc = TShortCut(Message.CharCode());
  TShiftState shift = KeyDataToShiftState(LPARAM(Message.KeyData()));
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  // Ctrl+S with key 0x53 builds 0x4053; a zero key code matches nothing, even with modifiers.
  if ((sc & 0xFF) == 0) return false;
  std::vector<TContainedAction*> actions = FActions;
  for (TContainedAction* a : actions) {
    if (IndexOf(a) < 0) continue;
    auto* ca = dynamic_cast<TCustomAction*>(a);
    // The first matching action whose HandleShortCut returns true ends the search; a disabled
    // match returns false and the search goes on.
    if (ca && ca->ShortCut() == sc && ca->HandleShortCut()) return true;
  }
  return false;
}

void TCustomActionList::SetState(TActionListState Value) {
  if (Value == FState) return;
  TActionListState old = FState;
  // The state is stored before actions are touched: SetEnabled below reads it and, for a list now
  // asSuspended, only stores the value.
  FState = Value;
  if (Value == asSuspendedEnabled) {
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
      auto* ca = dynamic_cast<TCustomAction*>(a);
      if (!ca) continue;
      ca->FSavedEnabled = ca->FEnabled;
      if (!ca->FEnabled) {
        // Links are told directly rather than through SetEnabled, which in this state would only
        // record FSavedEnabled.
        ca->ForEachLink([](TActionLink* l) { l->SetEnabled(true); });
        ca->FEnabled = true;
        ca->Change();
      }
    }
  } else if (old == asSuspendedEnabled) {
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
      auto* ca = dynamic_cast<TCustomAction*>(a);
      // Restores each action's value recorded on entry or set meanwhile; with the list now
      // asNormal the links follow it.
      if (ca) ca->SetEnabled(ca->FSavedEnabled);
    }
  }
  if (OnStateChange) OnStateChange(this);
}

void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
  // Ignores children that are not actions of this list.
  if (auto* a = dynamic_cast<TContainedAction*>(Child); a && a->FActionList == this) a->SetIndex(Order);
}

void TCustomActionList::Change() {
  if (OnChange) OnChange(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove)
    if (auto* a = dynamic_cast<TContainedAction*>(AComponent); a && a->FActionList == this) RemoveAction(a);
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  FActions.push_back(Action);
  Action->FActionList = this;
  // Registers for the free notification that Notification uses to drop the action when it is
  // destroyed.
  Action->FreeNotification(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  if (it == FActions.end()) return;
  FActions.erase(it);
  Action->FActionList = nullptr;
  // The action no longer needs to tell this list of its destruction.
  Action->RemoveFreeNotification(this);
}

void TActionList::Publish(TPublisher<TActionList>& P) {
  P.Property("State", &TActionList::State, &TActionList::SetState).Default(asNormal);
  P.Property("OnChange", &TActionList::OnChange);
  P.Property("OnExecute", &TActionList::OnExecute);
  P.Property("OnStateChange", &TActionList::OnStateChange);
  P.Property("OnUpdate", &TActionList::OnUpdate);
}

void UpdateActionsOnIdle() {
  // Walks a copy of the registry, skipping lists destroyed by an earlier handler; the inner loop
  // rereads ActionCount and liveness each step for the same reason.
  std::vector<TCustomActionList*> lists = LiveLists();
  for (TCustomActionList* list : lists) {
    if (!IsLive(list)) continue;
    TComponentState st = list->ComponentState();
    if (st.Contains(csLoading) || st.Contains(csDestroying) || st.Contains(csDesigning)) continue;
    if (list->State() != asNormal) continue;
    // Handlers may add, remove or destroy actions (or the list) meanwhile.
    for (int i = 0; IsLive(list) && i < list->ActionCount(); ++i) list->Actions(i)->Update();
  }
}

void RegisterActionClasses() { RegisterClasses({TActionList::StaticClass(), TAction::StaticClass()}); }

}  // namespace yx
