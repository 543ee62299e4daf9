#pragma once
// Menus: the data model of main and popup menus (TMenuItem trees), the
// shortcut and hotkey helpers, and the popup list whose hidden window
// receives the commands of popup menus.
//
// Items. A TMenuItem is a component (owned, like any component, by a form
// or another owner) that lists its sub-items; a menu's Items is the
// invisible root item. Destroying an item removes it from its parent and
// destroys its sub-items; Delete and Remove only take an item out, Clear
// destroys them. Each item has a process-wide unique Command id, which is
// what WM_COMMAND carries when the item is chosen.
//
// Changes. Setting a visible property of an item calls MenuChanged, which
// travels up through the parents to the menu's OnChange (Source: the item,
// or null for a change of the menu's Items themselves; Rebuild: the menu's
// structure or the look of an item changed, not only a state).
//
// Popup menus register with the global PopupList (whichever list is there
// when they are created) and leave every list when destroyed. The list can be
// replaced: a replacement usually adopts every menu of the current list, and
// when a replacement list is destroyed it hands the menus that only it knows
// to the list that is current then, so no menu is lost.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

namespace yx {

class TCanvas;
class TMenu;
class TMenuItem;
class TBitmap;
class TMenuActionLink;
class TPopupMenu;
class TCustomImageList;
class TChangeLink;

YX_DECLARE_EXCEPTION(EMenuError, Exception)

constexpr char16_t cHotkeyPrefix = u'&';
constexpr const char16_t* cLineCaption = u"-";

// How an owner-drawn item (menu item, list item) is to be painted.
enum class TOwnerDrawStateItem : uint8_t {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using enum TOwnerDrawStateItem;
YX_ENUM_NAMES(TOwnerDrawStateItem, "odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused", "odDefault",
              "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect", "odReserved1", "odReserved2",
              "odComboBoxEdit")
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

enum class TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
using enum TMenuBreak;
YX_ENUM_NAMES(TMenuBreak, "mbNone", "mbBreak", "mbBarBreak")

// Automatic hotkeys and line reduction: an item's maParent follows its
// parent (and the top items the menu); a menu uses only the first two.
enum class TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
using enum TMenuItemAutoFlag;
YX_ENUM_NAMES(TMenuItemAutoFlag, "maAutomatic", "maManual", "maParent")
using TMenuAutoFlag = TMenuItemAutoFlag;

enum class TFindItemKind : uint8_t { fkCommand, fkHandle, fkShortCut };
using enum TFindItemKind;

enum class TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
using enum TPopupAlignment;
YX_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")

enum class TTrackButton : uint8_t { tbRightButton, tbLeftButton };
using enum TTrackButton;
YX_ENUM_NAMES(TTrackButton, "tbRightButton", "tbLeftButton")

using TMenuChangeEvent = std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;

// ---------------------------------------------------------------- shortcuts and hotkeys

// Key (a virtual key below 256) with the modifiers of Shift; 0 for a key
// above 255.
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Del", "F5", "Alt+Enter", "Shift+Ctrl+Alt+PgUp"; empty for
// a key without a name. Numeric-pad digits read as the digits.
String ShortCutToText(TShortCut ShortCut);
// The shortcut whose text is Text (case-insensitive; "^" also stands for
// "Ctrl+"); 0 when there is none.
TShortCut TextToShortCut(const String& Text);
// Text without hotkey prefixes: "&File" -> "File", "&&" -> "&".
String StripHotkey(const String& Text);
// The character after the hotkey prefix ("&&" is a literal "&"); empty when
// there is none.
String GetHotkey(const String& Text);
// True when VK is the hotkey of Caption (letters and digits compared
// without case).
bool IsAccel(Word VK, const String& Caption);

// ---------------------------------------------------------------- items

class TMenuItem : public TComponent {
  YX_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  static void Publish(TPublisher<TMenuItem>& P);

  // ---- the tree
  int Count() const { return int(FItems.size()); }
  // Raises EMenuError "Menu index out of range" for a bad index.
  TMenuItem* Items(int Index) const;
  TMenuItem* operator[](int Index) const { return Items(Index); }
  void Add(TMenuItem* Item);
  void Add(std::initializer_list<TMenuItem*> AItems);
  // Raises EMenuError "Menu inserted twice" when Item already has a parent
  // (or would contain this item), "Menu index out of range" for a bad index.
  void Insert(int Index, TMenuItem* Item);
  // Takes the item at Index out (it is not destroyed).
  void Delete(int Index);
  // Takes Item out; EMenuError "Sub-menu is not in menu" when it is not a child.
  void Remove(TMenuItem* Item);
  // Destroys every sub-item.
  void Clear();
  int IndexOf(TMenuItem* Item) const;
  // The sub-item whose caption is ACaption, hotkeys and case ignored.
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void SetMenuIndex(int Value);
  // The menu this item belongs to, through its parents; null when none.
  TMenu* GetParentMenu() const;
  bool IsLine() const { return FCaption == cLineCaption; }
  // The unique id WM_COMMAND carries for this item.
  int Command() const { return FCommand; }

  // ---- properties
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the radio items of its parent with the
  // same GroupIndex.
  void SetChecked(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  // Items before this one may not have a greater GroupIndex (EMenuError
  // "GroupIndex cannot be less than a previous menu item's GroupIndex");
  // items after it with a smaller one are raised to Value.
  void SetGroupIndex(int Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // At most one default item per parent.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // A picture of its own (made on first use; empty: none).
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  bool HasBitmap() const;
  // The pictures of this item's sub-items; without them the sub-items take
  // the list of the nearest parent that has one, then the menu's Images.
  TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TCustomImageList* Value);
  // The list this item's ImageIndex refers to (nullptr when none applies).
  TCustomImageList* GetImageList() const;
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value);
  TMenuItemAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value);
  TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value);

  // ---- actions
  TBasicAction* Action() const;
  // Links the item to Value (null unlinks). The item takes the action's
  // values; while loading only where it still has its defaults.
  void SetAction(TBasicAction* Value);
  TMenuActionLink* ActionLink() const { return FActionLink.get(); }
  // Lets the action update itself (and so this item).
  void InitiateAction();
  // InitiateAction of every sub-item.
  void InitiateActions();

  // ---- events
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value);
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;
  // Set by the parent (or the menu) while the item belongs to it.
  TMenuChangeEvent OnChange;

  // When enabled: AutoCheck toggles Checked; then the item's own OnClick
  // when it has one that is not the action's handler, otherwise the action
  // through its link, otherwise OnClick.
  virtual void Click();

  // ---- streaming: sub-items are children of their item, top items of
  // their menu.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  TComponent* GetChildParent() override { return this; }
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void ReadState(TReader& Reader) override;

 protected:
  // Tells the parent chain (OnChange) that this item changed.
  void MenuChanged(bool Rebuild);
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void DoActionChange(TObject* Sender);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SubItemChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
  void TurnSiblingsOff();
  void VerifyGroupIndex(int Position, int Value);
  void SubMenuImagesChanged(TObject* Sender);

 private:
  friend class TMenu;
  friend class TMenuActionLink;
  bool IsCaptionStored() const;
  bool IsCheckedStored() const;
  bool IsEnabledStored() const;
  bool IsGroupIndexStored() const;
  bool IsHelpContextStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;
  bool IsAutoCheckStored() const;
  bool IsOnClickStored() const;

  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  TCustomImageList* FSubMenuImages = nullptr;
  std::unique_ptr<TChangeLink> FSubMenuImagesLink;
  int FCommand = 0;
  String FCaption;
  TShortCut FShortCut = 0;
  bool FChecked = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  String FHint;
  THelpContext FHelpContext = 0;
  int FImageIndex = -1;
  std::unique_ptr<TBitmap> FBitmap;
  bool FAutoCheck = false;
  TMenuBreak FBreak = mbNone;
  TMenuItemAutoFlag FAutoHotkeys = maParent;
  TMenuItemAutoFlag FAutoLineReduction = maParent;
  TNotifyEvent FOnClick;
  // OnClick holds the action's OnExecute (put there by the link), so a
  // click runs the action instead.
  bool FOnClickFromAction = false;
  std::unique_ptr<TMenuActionLink> FActionLink;
};

// The link of a menu item to its action: the item follows each value of the
// action for as long as its own value equals the action's.
class TMenuActionLink : public TActionLink {
  YX_CLASS(TMenuActionLink, TActionLink)
 public:
  explicit TMenuActionLink(TObject* AClient);
  void AssignClient(TObject* AClient) override;
  bool IsAutoCheckLinked() override;
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetAutoCheck(bool Value) override;
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetGroupIndex(int Value) override;
  void SetHelpContext(THelpContext Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(int Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

 protected:
  TMenuItem* FClient = nullptr;
};

// ---------------------------------------------------------------- menus

class TMenu : public TComponent {
  YX_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  static void Publish(TPublisher<TMenu>& P);

  TMenuItem* Items() const { return FItems; }
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag Value);
  TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag Value);
  // The pictures the items' ImageIndex refers to; a change of the list is
  // reported as a change of the whole menu (OnChange with Rebuild).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // The item (at any depth) whose Command or ShortCut is Value; fkHandle
  // finds nothing (items have no window-system handles).
  TMenuItem* FindItem(int Value, TFindItemKind Kind) const;
  // Clicks the item with command id ACommand; false when there is none.
  bool DispatchCommand(int ACommand);
  // The key of a WM_KEYDOWN/WM_SYSKEYDOWN with the current Shift and Ctrl
  // state and Alt from the key data: clicks the parents of the item with
  // that shortcut (so they can refresh their sub-items), updates its action
  // and clicks it when enabled. True when an item has the shortcut.
  bool IsShortCut(TWMKey& Message);

  TMenuChangeEvent OnChange;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  TComponent* GetChildParent() override { return this; }

 protected:
  // Called for every change of the items; fires OnChange.
  virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void ImageListChange(TObject* Sender);

 private:
  friend class TMenuItem;
  TMenuItem* FItems = nullptr;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FOwnerDraw = false;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

class TMainMenu : public TMenu {
  YX_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  static void Publish(TPublisher<TMainMenu>& P);
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool Value) { FAutoMerge = Value; }

 private:
  bool FAutoMerge = false;
};

// Runs a popup menu at a screen position: the menu manager installs itself
// here. Without one, Popup raises OnPopup and OnClose and shows nothing.
extern std::function<void(TPopupMenu* Menu, int X, int Y)> PopupMenuHook;

class TPopupMenu : public TMenu {
  YX_CLASS(TPopupMenu, TMenu)
 public:
  // Registers with the current PopupList.
  explicit TPopupMenu(TComponent* AOwner);
  // Leaves every popup list.
  ~TPopupMenu() override;
  static void Publish(TPublisher<TPopupMenu>& P);

  // PopupPoint := (X, Y); OnPopup; the items' actions update; the popup hook
  // runs the menu (blocking until it closes); OnClose.
  virtual void Popup(int X, int Y);

  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  TTrackButton TrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value) { FHelpContext = Value; }

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

 protected:
  virtual void DoPopup(TObject* Sender);
  virtual void DoClose();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  TTrackButton FTrackButton = tbRightButton;
  THelpContext FHelpContext = 0;
};

// ---------------------------------------------------------------- popup list

// The popup menus of the application and the hidden message-only window that
// owns their menu loops: WM_COMMAND reaching it clicks the item with that
// command id. Descendants override WndProc (calling the inherited one).
class TPopupList : public TObject {
  YX_CLASS(TPopupList, TObject)
 public:
  TPopupList();
  // Destroys the window; menus only this list knows move to the current
  // PopupList (a default one when this list was current).
  ~TPopupList() override;
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;

  // Adding a menu twice keeps one entry.
  void Add(TPopupMenu* Popup);
  void Remove(TPopupMenu* Popup);
  int Count() const { return int(FList.size()); }
  TPopupMenu* Items(int Index) const;
  int IndexOf(TPopupMenu* Popup) const;
  // The hidden window, created on first use (and again after the window
  // system was reset).
  HWND Window();

 protected:
  virtual void WndProc(TMessage& Message);

 private:
  friend LRESULT PopupListWndProc(HWND, UINT, WPARAM, LPARAM);
  void MainWndProc(TMessage& Message);
  std::vector<TPopupMenu*> FList;
  HWND FWindow = 0;
};

// The current popup list; assign another list to replace it (and put the
// old one back later). Never null for code that runs after start-up.
extern TPopupList* PopupList;

// Makes TMenuItem, TMainMenu and TPopupMenu known to form-file readers.
void RegisterMenuClasses();

}  // namespace yx
