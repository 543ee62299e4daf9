#pragma once
// Actions: commands that several clients (menu items, buttons, toolbar
// items) share, with the caption, enabled/checked state, shortcut and
// handler of the command kept in one place.
//
// An action keeps a list of client links. A client holds a link (a
// TBasicActionLink descendant that knows the client) and the link is told
// of every change of the action's values before the action stores them:
// TCustomAction::SetCaption(V) calls Link->SetCaption(V) for every client,
// and a link passes V on only while the client's value is still the
// action's ("linked"). So a client follows its action until it sets a value
// of its own, and a client value that differs is stored in form files while
// a followed one is not.
//
// Lists. A TActionList holds actions (owned by the list's owner, written
// in form files as children of the list). Its OnExecute/OnUpdate see every
// action of the list first; UpdateActionsOnIdle() runs Update() on every
// action of every live list and is called by the application when its
// message queue becomes idle.
//
// Links are made for a client with CreateActionLink (class reference) or by
// constructing the link class directly; either way AssignClient receives the
// client (a derived link's own constructor calls it, since C++ does not
// reach an override from a base constructor).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Messages.h"

namespace yx {

class TBasicAction;
class TBasicActionLink;
class TContainedAction;
class TCustomAction;
class TCustomActionList;

// A keyboard shortcut: the virtual key in the low byte, modifiers above.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

using THelpContext = int32_t;

// The list's handlers: Handled := true stops the action's own handling.
using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// The application's turn between the list and the action (set by the
// application object; empty: not handled).
extern std::function<bool(TBasicAction* Action)> ApplicationExecuteAction;
extern std::function<bool(TBasicAction* Action)> ApplicationUpdateAction;

// ---------------------------------------------------------------- links

class TBasicActionLink : public TObject {
  YX_CLASS(TBasicActionLink, TObject)
 public:
  using TCreateArg = TObject;
  explicit TBasicActionLink(TObject* AClient);
  ~TBasicActionLink() override;
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return FAction; }
  // Leaves the old action's client list and joins the new one.
  virtual void SetAction(TBasicAction* Value);
  // Runs the action on behalf of AComponent (its ActionComponent meanwhile);
  // false without an action or when nothing handled it.
  virtual bool Execute(TComponent* AComponent = nullptr);
  // The action's Update; false without an action.
  virtual bool Update();
  // Calls OnChange with the action as Sender.
  virtual void Change();

  // The client's reaction to a change of the action as a whole.
  TNotifyEvent OnChange;

  // The client side. The defaults follow nothing in particular: OnExecute
  // is linked whenever there is an action.
  virtual void AssignClient(TObject* AClient) { (void)AClient; }
  virtual bool IsOnExecuteLinked() { return FAction != nullptr; }
  virtual void SetOnExecute(const TNotifyEvent& Value) { (void)Value; }

 private:
  friend class TBasicAction;
  TBasicAction* FAction = nullptr;
};

// A link to TCustomAction values. Is<Value>Linked answers whether the client
// follows the action for that value (the base: whenever the action is a
// TCustomAction; clients add "and my value is the action's"); Set<Value> is
// called with the action's new value before the action stores it.
class TActionLink : public TBasicActionLink {
  YX_CLASS(TActionLink, TBasicActionLink)
 public:
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}

  virtual bool IsAutoCheckLinked();
  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual bool IsGroupIndexLinked();
  virtual bool IsHelpContextLinked();
  virtual bool IsHintLinked();
  virtual bool IsImageIndexLinked();
  virtual bool IsShortCutLinked();
  virtual bool IsVisibleLinked();
  virtual void SetAutoCheck(bool Value) { (void)Value; }
  virtual void SetCaption(const String& Value) { (void)Value; }
  virtual void SetChecked(bool Value) { (void)Value; }
  virtual void SetEnabled(bool Value) { (void)Value; }
  virtual void SetGroupIndex(int Value) { (void)Value; }
  virtual void SetHelpContext(THelpContext Value) { (void)Value; }
  virtual void SetHint(const String& Value) { (void)Value; }
  virtual void SetImageIndex(int Value) { (void)Value; }
  virtual void SetShortCut(TShortCut Value) { (void)Value; }
  virtual void SetVisible(bool Value) { (void)Value; }

 protected:
  // The action as a TCustomAction, or null.
  TCustomAction* CustomAction() const;
};

// Creates a link of LinkClass (TBasicActionLink or a descendant) for Client
// and hands it the client. Raises EComponentError for another class.
TBasicActionLink* CreateActionLink(TClass LinkClass, TObject* Client);

// ---------------------------------------------------------------- actions

class TBasicAction : public TComponent {
  YX_CLASS(TBasicAction, TComponent)
 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // Runs OnExecute; false when it is not assigned.
  virtual bool Execute();
  // Runs OnUpdate; false when it is not assigned.
  virtual bool Update();
  // The component whose click is being executed (set by the link).
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* Value);

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  // Tells every client link first (SetOnExecute), then stores.
  void SetOnExecute(const TNotifyEvent& Value);
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(const TNotifyEvent& Value);

  // Client links (in registration order).
  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return int(FClients.size()); }
  TBasicActionLink* Clients(int Index) const { return FClients[size_t(Index)]; }

  // The action's own change notification (for its list and designers).
  TNotifyEvent OnChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Change();

  std::vector<TBasicActionLink*> FClients;

 private:
  TComponent* FActionComponent = nullptr;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
};

// An action that belongs to an action list.
class TContainedAction : public TBasicAction {
  YX_CLASS(TContainedAction, TBasicAction)
 public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;
  static void Publish(TPublisher<TContainedAction>& P);

  // The list first (its OnExecute/OnUpdate may handle it), then the
  // application, then the action's own handler.
  bool Execute() override;
  bool Update() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value);
  // Position in the list (-1 without one).
  int Index() const;
  void SetIndex(int Value);

  // Streaming: an action is written as a child of its list.
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void ReadState(TReader& Reader) override;

 protected:
  void Change() override;
  // The list is suspended (State other than asNormal).
  bool Suspended() const;

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  String FCategory;
};

class TCustomAction : public TContainedAction {
  YX_CLASS(TCustomAction, TContainedAction)
 public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  // Update, then (enabled) AutoCheck toggles Checked - a checked action of
  // a group stays checked - and the inherited execution runs.
  bool Execute() override;

  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the other
  // actions of its list with the same GroupIndex.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  // Executes the action for its shortcut; true when it ran.
  virtual bool HandleShortCut() { return Execute(); }

 private:
  // Unchecks the other checked actions of its group (GroupIndex > 0).
  void UncheckGroupSiblings();
  template <class F>
  void ForEachLink(F Fn);
  bool FAutoCheck = false;
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  int FGroupIndex = 0;
  THelpContext FHelpContext = 0;
  String FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  // While Enabled is forced by a suspended-enabled list.
  bool FSavedEnabled = true;
  friend class TCustomActionList;
};

class TAction : public TCustomAction {
  YX_CLASS(TAction, TCustomAction)
 public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
  static void Publish(TPublisher<TAction>& P);
};

// ---------------------------------------------------------------- lists

enum class TActionListState : uint8_t { asNormal, asSuspended, asSuspendedEnabled };
using enum TActionListState;
YX_ENUM_NAMES(TActionListState, "asNormal", "asSuspended", "asSuspendedEnabled")

class TCustomActionList : public TComponent {
  YX_CLASS(TCustomActionList, TComponent)
 public:
  explicit TCustomActionList(TComponent* AOwner);
  // Destroys the actions of the list.
  ~TCustomActionList() override;

  int ActionCount() const { return int(FActions.size()); }
  // Raises EListError for a bad index.
  TContainedAction* Actions(int Index) const;
  int IndexOf(TContainedAction* Action) const;

  // Offers the action to OnExecute / OnUpdate; true when handled.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Runs the enabled action whose ShortCut matches the key message with the
  // current Shift/Ctrl state (and Alt from the key data); true when one did.
  bool IsShortCut(TWMKey& Message);

  TActionListState State() const { return FState; }
  // asSuspended: actions neither execute nor update; asSuspendedEnabled:
  // likewise, and every action shows enabled until the list is normal again.
  void SetState(TActionListState Value);

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;
  TNotifyEvent OnStateChange;

  // Streaming: actions are written and read as children of the list.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  TComponent* GetChildParent() override { return this; }

  // Called by the actions of the list when one of them changed.
  virtual void Change();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);

 private:
  friend class TContainedAction;
  friend class TCustomAction;
  std::vector<TContainedAction*> FActions;
  TActionListState FState = asNormal;
};

class TActionList : public TCustomActionList {
  YX_CLASS(TActionList, TCustomActionList)
 public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
  static void Publish(TPublisher<TActionList>& P);
};

// Update() on every action of every live action list (not loading, not
// being destroyed, not designed, not suspended). The application calls this
// when its message queue becomes idle.
void UpdateActionsOnIdle();

// Makes TAction and TActionList known to form-file readers.
void RegisterActionClasses();

}  // namespace yx
