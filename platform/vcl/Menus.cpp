/*
 * Builds menus as trees of items under a menu, turns shortcuts to and from text, keeps items in
 * step with actions, and routes command messages to popup menus. Each item takes a command id from
 * a shared pool when it is built and returns it when destroyed. A change to an item travels
 * through the OnChange callbacks of its ancestors up to the menu's OnChange, unless a menu is
 * loading or something on the way is being destroyed. A TMenuActionLink copies action values into
 * its item only while the item still matches the action. Each popup menu joins the current popup
 * list. The list's hidden message-only window hands WM_COMMAND ids to each menu's DispatchCommand
 * in turn.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/Windows.h"

namespace yx {

// Popup calls this hook to show a menu. With no hook set, Popup only raises OnPopup, updates the
// actions and raises OnClose.
std::function<void(TPopupMenu* Menu, int X, int Y)> PopupMenuHook;

namespace {

// ---------------------------------------------------------------- command ids

// Commands in use; the lowest free id is handed out, as the platform does.
std::vector<bool>& CommandPool() {
  // The pool is allocated and never freed, so items destroyed during static teardown can still
  // release their ids.
  static auto* pool = new std::vector<bool>;
  return *pool;
}

// Returns the lowest free slot and marks it used. Example: a pool of {used, free, used} gives 1; a
// full pool of 3 grows and gives 3. Ids start at 0.
int UniqueCommand() {
  auto& pool = CommandPool();
  auto it = std::find(pool.begin(), pool.end(), false);
  size_t i = size_t(it - pool.begin());
  if (it == pool.end()) pool.push_back(true);
  else pool[i] = true;
  return int(i);
}

// Negative or unknown ids are ignored. A released id is the next one UniqueCommand hands out if it
// is the lowest free slot.
void ReleaseCommand(int Command) {
  auto& pool = CommandPool();
  if (Command >= 0 && size_t(Command) < pool.size()) pool[size_t(Command)] = false;
}

// ---------------------------------------------------------------- key names

// The names shortcuts are written with (US keyboard layout for the
// punctuation keys).
String KeyName(Word Key) {
  // An unknown code gives an empty name, which ShortCutToText and TextToShortCut treat as "no
  // shortcut".
  switch (Key) {
    case 0x08: return u"BkSp";
    case 0x09: return u"Tab";
    case 0x0D: return u"Enter";
    case 0x13: return u"Pause";
    case 0x14: return u"Caps Lock";
    case 0x1B: return u"Esc";
    case 0x20: return u"Space";
    case 0x21: return u"PgUp";
    case 0x22: return u"PgDn";
    case 0x23: return u"End";
    case 0x24: return u"Home";
    case 0x25: return u"Left";
    case 0x26: return u"Up";
    case 0x27: return u"Right";
    case 0x28: return u"Down";
    case 0x2D: return u"Ins";
    case 0x2E: return u"Del";
    case 0x6A: return u"Num *";
    case 0x6B: return u"Num +";
    case 0x6D: return u"Num -";
    case 0x6E: return u"Num Del";
    case 0x6F: return u"Num /";
    case 0x90: return u"Num Lock";
    case 0x91: return u"Scroll Lock";
    case 0xBA: return u";";
    case 0xBB: return u"=";
    case 0xBC: return u",";
    case 0xBD: return u"-";
    case 0xBE: return u".";
    case 0xBF: return u"/";
    case 0xC0: return u"`";
    case 0xDB: return u"[";
    case 0xDC: return u"\\";
    case 0xDD: return u"]";
    case 0xDE: return u"'";
    default: break;
  }
  // Digit and letter key codes use their own character as the name.
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, char16_t(Key));
  // Example: 0x63 gives 0x63 - 0x60 = 3, so the name is "3", the same as key 0x33.
  if (Key >= 0x60 && Key <= 0x69) return String(1, char16_t(u'0' + (Key - 0x60)));
  // Example: 0x72 gives 0x72 - 0x6F = 3, so "F3"; the range runs from "F1" to "F24".
  if (Key >= 0x70 && Key <= 0x87) return u"F" + IntToStr(Key - 0x6F);
  return String();
}

// The shortcut a key message stands for now.
TShortCut KeyMessageShortCut(TWMKey& Message) {
  // A code above 0xFF cannot fit the key byte of a shortcut, so it yields 0, which IsShortCut
  // rejects.
  if (Message.CharCode() > 0xFF) return 0;
  TShortCut sc = TShortCut(Message.CharCode());
  // The modifiers come from the message's key data, so they match the moment the key was sent.
  TShiftState shift = KeyDataToShiftState(LPARAM(Message.KeyData()));
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  return sc;
}

// ---------------------------------------------------------------- popup lists

std::vector<TPopupList*>& AllPopupLists() {
  // Leaked on purpose, like the command pool, so popup lists destroyed during static teardown can
  // still unregister.
  static auto* lists = new std::vector<TPopupList*>;
  return *lists;
}

TPopupList* gDefaultPopupList = nullptr;

TPopupList* DefaultPopupList() {
  // The default list is created on first use and again after a destroyed default list has cleared
  // this pointer.
  if (!gDefaultPopupList) gDefaultPopupList = new TPopupList;
  return gDefaultPopupList;
}

// Puts the default list back in place if PopupList was left null.
TPopupList* CurrentPopupList() {
  if (!PopupList) PopupList = DefaultPopupList();
  return PopupList;
}

constexpr const char16_t* kPopupListClass = u"YxPopupListWindow";

}  // namespace

// Set during static initialisation. Each new TPopupMenu registers with the list this points to at
// that time.
TPopupList* PopupList = DefaultPopupList();

// ---------------------------------------------------------------- free functions

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // A shortcut is the key in its low byte with the modifier flags ORed above it. Keys above 0xFF
  // give 0, meaning no shortcut.
  if (Key > 0xFF) return 0;
  TShortCut sc = TShortCut(Key);
  if (Shift.Contains(ssShift)) sc |= scShift;
  if (Shift.Contains(ssCtrl)) sc |= scCtrl;
  if (Shift.Contains(ssAlt)) sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
  // Only the three modifier flags are cleared; any other high bits stay in Key.
  Key = Word(ShortCut & ~(scShift | scCtrl | scAlt));
  Shift = TShiftState();
  if (ShortCut & scShift) Shift += ssShift;
  if (ShortCut & scCtrl) Shift += ssCtrl;
  if (ShortCut & scAlt) Shift += ssAlt;
}

String ShortCutToText(TShortCut ShortCut) {
  // Only the low byte is named. An unnamed key gives empty text, even with modifiers. Prefixes are
  // always written as Shift+, Ctrl+, Alt+, so Ctrl+Shift+S becomes "Shift+Ctrl+S".
  String name = KeyName(Word(ShortCut & 0xFF));
  if (name.empty()) return String();
  String result;
  if (ShortCut & scShift) result += u"Shift+";
  if (ShortCut & scCtrl) result += u"Ctrl+";
  if (ShortCut & scAlt) result += u"Alt+";
  return result + name;
}

// Example: "Ctrl+Shift+F3" collects scCtrl and scShift, leaves "F3", and matches key 0x72.
// Prefixes may come in any order and may repeat.
TShortCut TextToShortCut(const String& Text) {
  String rest = Text;
  TShortCut shift = 0;
  for (;;) {
    if (StartsText(u"Shift+", rest)) {
      shift |= scShift;
      rest.erase(0, 6);
    } else if (StartsText(u"^", rest) && rest.size() > 1) {
      shift |= scCtrl;
      rest.erase(0, 1);
    } else if (StartsText(u"Ctrl+", rest)) {
      shift |= scCtrl;
      rest.erase(0, 5);
    } else if (StartsText(u"Alt+", rest)) {
      shift |= scAlt;
      rest.erase(0, 4);
    } else {
      break;
    }
  }
  // Modifiers with no key after them give 0.
  if (rest.empty()) return 0;
  // Codes are tried upward and the first match wins. So "5" parses to 0x35, not the keypad code
  // 0x65, which KeyName also calls "5".
  for (Word key = 0x08; key <= 0xFF; ++key) {
    String name = KeyName(key);
    if (!name.empty() && SameText(rest, name)) return TShortCut(key | shift);
  }
  return 0;
}

// Drops each single prefix and turns a doubled prefix into one literal character; a lone prefix at
// the end is dropped. Example: "&&Save &As" gives "&Save As".
String StripHotkey(const String& Text) {
  String result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != cHotkeyPrefix) {
      result += Text[i];
    } else if (i + 1 < Text.size() && Text[i + 1] == cHotkeyPrefix) {
      result += cHotkeyPrefix;
      ++i;
    }
  }
  return result;
}

// Returns the character after the first undoubled prefix. Example: "Save &As" gives "A"; a prefix
// as the last character gives nothing.
String GetHotkey(const String& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != cHotkeyPrefix) continue;
    if (Text[i + 1] == cHotkeyPrefix) {
      ++i;  // a literal '&'
      continue;
    }
    return String(1, Text[i + 1]);
  }
  return String();
}

// Compares the key code, read as one character, with the caption's hotkey through AnsiSameText. A
// caption without a hotkey never matches.
bool IsAccel(Word VK, const String& Caption) {
  String hot = GetHotkey(Caption);
  return !hot.empty() && AnsiSameText(String(1, char16_t(VK)), hot);
}

// ---------------------------------------------------------------- TMenuItem

void TMenuItem::Publish(TPublisher<TMenuItem>& P) {
  P.Property("Action", &TMenuItem::Action, &TMenuItem::SetAction);
  P.Property("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck)
      .Default(false)
      .Stored(&TMenuItem::IsAutoCheckStored);
  P.Property("AutoHotkeys", &TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys).Default(maParent);
  P.Property("AutoLineReduction", &TMenuItem::AutoLineReduction, &TMenuItem::SetAutoLineReduction)
      .Default(maParent);
  P.Property("Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone);
  P.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Stored(&TMenuItem::IsCaptionStored);
  P.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
      .Default(false)
      .Stored(&TMenuItem::IsCheckedStored);
  P.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  P.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
      .Default(true)
      .Stored(&TMenuItem::IsEnabledStored);
  P.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
      .Default(0)
      .Stored(&TMenuItem::IsGroupIndexStored);
  P.Property("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext)
      .Default(0)
      .Stored(&TMenuItem::IsHelpContextStored);
  P.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint).Stored(&TMenuItem::IsHintStored);
  P.Property("Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap).Stored(&TMenuItem::HasBitmap);
  P.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex)
      .Default(-1)
      .Stored(&TMenuItem::IsImageIndexStored);
  P.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  P.Property("SubMenuImages", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages);
  P.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
      .Default(0)
      .Stored(&TMenuItem::IsShortCutStored);
  P.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
      .Default(true)
      .Stored(&TMenuItem::IsVisibleStored);
  P.Property("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick).Stored(&TMenuItem::IsOnClickStored);
  P.Property("OnDrawItem", &TMenuItem::OnDrawItem);
  P.Property("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
  P.Property("OnMeasureItem", &TMenuItem::OnMeasureItem);
}

// The item holds its command id for its whole lifetime; the destructor releases it.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { FCommand = UniqueCommand(); }

// Destroying marks the component, so MenuChanged stays quiet while the item unlinks. Each child's
// destructor removes the child from FItems through Remove, which lets the delete-from-back loop
// end.
TMenuItem::~TMenuItem() {
  Destroying();
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) delete FItems.back();
  FActionLink.reset();
  FSubMenuImagesLink.reset();
  ReleaseCommand(FCommand);
}

namespace {

// Points Field at Value, moving the change link and Owner's free
// notification from the old list to the new one.
void SetImageListField(TComponent* Owner, TCustomImageList*& Field, std::unique_ptr<TChangeLink>& Link,
                       TCustomImageList* Value, TNotifyEvent OnChange) {
  // Detaches from the old list first, so the old list no longer calls the shared link or sends
  // free notices to Owner.
  if (Field) {
    Field->UnRegisterChanges(Link.get());
    Field->RemoveFreeNotification(Owner);
  }
  Field = Value;
  if (!Value) return;
  // The link is created once and reused for later lists, so OnChange is only set the first time.
  if (!Link) {
    Link = std::make_unique<TChangeLink>();
    Link->OnChange = std::move(OnChange);
  }
  Value->RegisterChanges(Link.get());
  Value->FreeNotification(Owner);
}

}  // namespace

// A new list changes how the sub-items are drawn, so the whole menu is rebuilt.
void TMenuItem::SetSubMenuImages(TCustomImageList* Value) {
  if (Value == FSubMenuImages) return;
  SetImageListField(this, FSubMenuImages, FSubMenuImagesLink, Value,
                    [this](TObject* Sender) { SubMenuImagesChanged(Sender); });
  MenuChanged(true);
}

void TMenuItem::SubMenuImagesChanged(TObject*) { MenuChanged(true); }

// Searches from the parent upward and returns the first SubMenuImages found. At the root item,
// which holds FMenu, it returns the menu's Images. The item's own SubMenuImages are for its
// children, not itself.
TCustomImageList* TMenuItem::GetImageList() const {
  for (const TMenuItem* p = FParent; p; p = p->FParent) {
    if (p->FSubMenuImages) return p->FSubMenuImages;
    if (p->FMenu) return p->FMenu->Images();
  }
  return nullptr;
}

// Reading the bitmap creates it. HasBitmap avoids this by testing FBitmap directly, so an item
// that never had a bitmap streams none.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->OnChange = [this](TObject*) { MenuChanged(false); };
  }
  return FBitmap.get();
}

// A null value empties an existing bitmap without creating one.
void TMenuItem::SetBitmap(TBitmap* Value) {
  if (!Value) {
    if (FBitmap) FBitmap->Assign(nullptr);
    return;
  }
  Bitmap()->Assign(Value);
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

TMenuItem* TMenuItem::Items(int Index) const {
  // Valid indexes are 0 to Count() - 1.
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Add(std::initializer_list<TMenuItem*> AItems) {
  for (TMenuItem* i : AItems) Add(i);
}

// Null is ignored. An item that already has a parent is rejected, as is this item or any of its
// ancestors, because inserting those would make a loop in the tree. Index may equal Count() to
// append.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  // An item takes at least the group of the item before it.
  if (Index > 0 && Item->FGroupIndex < FItems[size_t(Index - 1)]->FGroupIndex)
    Item->FGroupIndex = FItems[size_t(Index - 1)]->FGroupIndex;
  // May throw before anything is inserted. It may also raise the group of later items.
  VerifyGroupIndex(Index, Item->FGroupIndex);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  // The child's changes now pass through this item to the root and then to the menu.
  Item->OnChange = [this](TObject* Sender, TMenuItem* Source, bool Rebuild) {
    SubItemChanged(Sender, Source, Rebuild);
  };
  MenuChanged(true);
}

// The removed item is not freed; the caller owns it afterwards. Clearing OnChange stops it
// reporting to its old parent.
void TMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  TMenuItem* cur = FItems[size_t(Index)];
  FItems.erase(FItems.begin() + Index);
  cur->FParent = nullptr;
  cur->OnChange = nullptr;
  MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
  int i = IndexOf(Item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(i);
}

// Each child's destructor unlinks it from FItems, so the loop shrinks the list.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Searches only direct children. Captions are compared with hotkey prefixes removed, and the first
// match is returned.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
  String want = StripHotkey(ACaption);
  for (TMenuItem* i : FItems)
    if (AnsiSameText(want, StripHotkey(i->FCaption))) return i;
  return nullptr;
}

// An item with no parent gives -1.
int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

// Example: with 3 items, moving index 0 to 5 clamps to 2, deletes it, and inserts it at 2, which
// is now the end. The clamp keeps Value at or below the smaller count left after Delete. Insert
// applies the group rules again.
void TMenuItem::SetMenuIndex(int Value) {
  TMenuItem* parent = FParent;
  if (!parent) return;
  int cur = parent->IndexOf(this);
  Value = std::clamp(Value, 0, parent->Count() - 1);
  if (Value == cur) return;
  parent->Delete(cur);
  parent->Insert(Value, this);
}

// Returns null when the root of the tree does not belong to a menu.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

// Items before Position must have a group no higher than Value, or it throws. Example: groups
// [0,1,3,3] with Value 4 at Position 2 pass the check, and both 3s become 4.
void TMenuItem::VerifyGroupIndex(int Position, int Value) {
  for (int i = 0; i < Count(); ++i) {
    if (i < Position) {
      if (FItems[size_t(i)]->FGroupIndex > Value)
        throw EMenuError("GroupIndex cannot be less than a previous menu item's GroupIndex");
    } else if (FItems[size_t(i)]->FGroupIndex < Value) {
      // Later items follow the new group upwards.
      FItems[size_t(i)]->FGroupIndex = Value;
    }
  }
}

// The menu's root item reports a null source, meaning the whole menu. Other items name themselves.
// Rebuild is false only for changes such as checked, enabled or bitmap.
void TMenuItem::MenuChanged(bool Rebuild) {
  if (ComponentState().Contains(csDestroying)) return;
  TMenuItem* source = (!FParent && FMenu) ? nullptr : this;
  if (OnChange) OnChange(this, source, Rebuild);
}

// Keeps the original Source and gives itself as Sender, so each level of the tree is passed
// through in turn.
void TMenuItem::SubItemChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  (void)Sender;
  if (ComponentState().Contains(csDestroying)) return;
  if (OnChange) OnChange(this, Source, Rebuild);
}

void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  // Works on a copy, because SetChecked runs change handlers that may reshape the list. Each
  // sibling's membership is checked again before it is unchecked.
  std::vector<TMenuItem*> siblings = FParent->FItems;
  for (TMenuItem* i : siblings)
    if (i != this && i->FRadioItem && i->FGroupIndex == FGroupIndex && FParent && FParent->IndexOf(i) >= 0)
      i->SetChecked(false);
}

void TMenuItem::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  MenuChanged(true);
}

// Checking a radio item unchecks the other radio items in its group among its siblings.
void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  if (Value && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool Value) {
  if (Value == FRadioItem) return;
  FRadioItem = Value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

// Validation may throw before the value changes. This setter raises no change notification.
void TMenuItem::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  if (FParent) FParent->VerifyGroupIndex(FParent->IndexOf(this), Value);
  FGroupIndex = Value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  MenuChanged(true);
}

// Keeps at most one default item among siblings by clearing the others first.
void TMenuItem::SetDefault(bool Value) {
  if (Value == FDefault) return;
  if (Value && FParent)
    for (TMenuItem* i : FParent->FItems)
      if (i != this && i->FDefault) i->SetDefault(false);
  FDefault = Value;
  MenuChanged(true);
}

// Hint, help context and auto-check change nothing on screen, so they raise no notification.
void TMenuItem::SetHint(const String& Value) { FHint = Value; }

void TMenuItem::SetHelpContext(THelpContext Value) { FHelpContext = Value; }

void TMenuItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  MenuChanged(true);
}

void TMenuItem::SetAutoCheck(bool Value) { FAutoCheck = Value; }

void TMenuItem::SetBreak(TMenuBreak Value) {
  if (Value == FBreak) return;
  FBreak = Value;
  MenuChanged(true);
}

void TMenuItem::SetAutoHotkeys(TMenuItemAutoFlag Value) {
  if (Value == FAutoHotkeys) return;
  FAutoHotkeys = Value;
  MenuChanged(true);
}

void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag Value) {
  if (Value == FAutoLineReduction) return;
  FAutoLineReduction = Value;
  MenuChanged(true);
}

// Marks the handler as the item's own, so the link's SetOnExecute and IsOnExecuteLinked leave it
// alone.
void TMenuItem::SetOnClick(const TNotifyEvent& Value) {
  FOnClick = Value;
  FOnClickFromAction = false;
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// A null action drops the link. A non-null one creates the link once, points it at the action and
// copies the action's values. Only defaults are filled while the action is still loading.
void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    // What the action put into OnClick is the item's own from now on.
    FOnClickFromAction = false;
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(Value);
  FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

// With CheckDefaults set, only properties still at their default are taken from the action; for
// example, a non-empty caption is kept. The group index is taken only for radio items.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || !FAutoCheck) SetAutoCheck(a->AutoCheck());
  if (!CheckDefaults || FCaption.empty()) SetCaption(a->Caption());
  if (!CheckDefaults || !FChecked) SetChecked(a->Checked());
  if (!CheckDefaults || FEnabled) SetEnabled(a->Enabled());
  if (!CheckDefaults || FHelpContext == 0) SetHelpContext(a->HelpContext());
  if (!CheckDefaults || FHint.empty()) SetHint(a->Hint());
  if (FRadioItem && (!CheckDefaults || FGroupIndex == 0)) SetGroupIndex(a->GroupIndex());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->ImageIndex());
  if (!CheckDefaults || FShortCut == scNone) SetShortCut(a->ShortCut());
  if (!CheckDefaults || FVisible) SetVisible(a->Visible());
  if (!CheckDefaults || !FOnClick) {
    FOnClick = a->OnExecute();
    FOnClickFromAction = true;
  }
}

// Changes from any action other than the current one are ignored.
void TMenuItem::DoActionChange(TObject* Sender) {
  if (Sender && Sender == Action()) ActionChange(Sender, false);
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

// Updates only the direct children. It works on a copy and checks membership again, because an
// update may change the list.
void TMenuItem::InitiateActions() {
  std::vector<TMenuItem*> items = FItems;
  for (TMenuItem* i : items)
    if (IndexOf(i) >= 0) i->InitiateAction();
}

// The image list and the action are handled separately, because one notice can concern either.
void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FSubMenuImages) {
    // The list is going: its links are being cleared already.
    FSubMenuImages = nullptr;
    MenuChanged(true);
  }
  if (Operation != opRemove || !FActionLink) return;
  // The action clears its links before the removal reaches us, so a link
  // without an action is the sign that our action has gone.
  if (AComponent == FActionLink->Action() || !FActionLink->Action()) SetAction(nullptr);
}

// A disabled item does nothing. Auto-check toggles first, except at design time. An own handler
// beats the action, and the action beats a handler the action supplied. The handler is copied so
// it survives being reassigned during the call.
void TMenuItem::Click() {
  if (!FEnabled) return;
  bool designing = ComponentState().Contains(csDesigning);
  if (FAutoCheck && !designing) SetChecked(!FChecked);
  bool hasAction = FActionLink && FActionLink->Action();
  if (FOnClick && hasAction && !FOnClickFromAction) {
    TNotifyEvent handler = FOnClick;
    handler(this);
  } else if (!designing && hasAction) {
    FActionLink->Execute(this);
  } else if (FOnClick) {
    TNotifyEvent handler = FOnClick;
    handler(this);
  }
}

// Works on a copy, so Proc may move or delete items.
void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Root;
  std::vector<TMenuItem*> items = FItems;
  for (TMenuItem* i : items) Proc(i);
}

// Only direct children are reordered. The order goes through SetMenuIndex, so it is clamped.
void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
  if (auto* i = dynamic_cast<TMenuItem*>(Child); i && i->FParent == this) i->SetMenuIndex(Order);
}

// Top-level items report the menu rather than the hidden root item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

// A menu as parent means the menu's root item. Moving an item means removing it first and then
// appending it.
void TMenuItem::SetParentComponent(TComponent* Value) {
  TMenuItem* target = nullptr;
  if (auto* m = dynamic_cast<TMenu*>(Value))
    target = m->FItems;
  else if (auto* i = dynamic_cast<TMenuItem*>(Value))
    target = i;
  if (target == FParent) return;
  if (FParent) FParent->Remove(this);
  if (target) target->Add(this);
}

void TMenuItem::ReadState(TReader& Reader) {
  // Joins the item or menu whose block it is read in before its own
  // properties are read (a radio item needs its siblings).
  if (TComponent* p = Reader.Parent(); p && (dynamic_cast<TMenu*>(p) || dynamic_cast<TMenuItem*>(p)))
    SetParentComponent(p);
  TComponent::ReadState(Reader);
}

// Not stored while the action link still supplies the value.
bool TMenuItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TMenuItem::IsCheckedStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
bool TMenuItem::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TMenuItem::IsGroupIndexStored() const { return !FActionLink || !FActionLink->IsGroupIndexLinked(); }
bool TMenuItem::IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
bool TMenuItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TMenuItem::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TMenuItem::IsShortCutStored() const { return !FActionLink || !FActionLink->IsShortCutLinked(); }
bool TMenuItem::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TMenuItem::IsAutoCheckStored() const { return !FActionLink || !FActionLink->IsAutoCheckLinked(); }
bool TMenuItem::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

// ---------------------------------------------------------------- TMenuActionLink

TMenuActionLink::TMenuActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

void TMenuActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TMenuItem*>(AClient); }

// Linked only while the base link allows it and the item's value still equals the action's. Once
// the item's value is changed directly, later action updates skip it.
bool TMenuActionLink::IsAutoCheckLinked() {
  return TActionLink::IsAutoCheckLinked() && FClient && FClient->AutoCheck() == CustomAction()->AutoCheck();
}
bool TMenuActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient && FClient->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() {
  return TActionLink::IsCheckedLinked() && FClient && FClient->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient && FClient->Enabled() == CustomAction()->Enabled();
}
// Only radio items link their group index, matching ActionChange.
bool TMenuActionLink::IsGroupIndexLinked() {
  return TActionLink::IsGroupIndexLinked() && FClient && FClient->RadioItem() &&
         FClient->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && FClient && FClient->HelpContext() == CustomAction()->HelpContext();
}
bool TMenuActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient && FClient->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
  return TActionLink::IsImageIndexLinked() && FClient && FClient->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
  return TActionLink::IsShortCutLinked() && FClient && FClient->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient && FClient->Visible() == CustomAction()->Visible();
}
bool TMenuActionLink::IsOnExecuteLinked() {
  if (!TActionLink::IsOnExecuteLinked() || !FClient) return false;
  // A handler the link put there, or none on either side.
  return FClient->FOnClickFromAction || (!FClient->FOnClick && !Action()->OnExecute());
}

// Each setter passes the action's new value on only while that property is still linked.
void TMenuActionLink::SetAutoCheck(bool Value) {
  if (IsAutoCheckLinked()) FClient->SetAutoCheck(Value);
}
void TMenuActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
void TMenuActionLink::SetHelpContext(THelpContext Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}
// Marks the handler as coming from the action, so later updates may replace it.
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (!IsOnExecuteLinked()) return;
  FClient->FOnClick = Value;
  FClient->FOnClickFromAction = true;
}

// ---------------------------------------------------------------- TMenu

void TMenu::Publish(TPublisher<TMenu>& P) {
  // A menu's default for the auto flags is maAutomatic, not maParent, because a menu has no
  // parent.
  P.Property("AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys).Default(maAutomatic);
  P.Property("AutoLineReduction", &TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction).Default(maAutomatic);
  P.Property("Images", &TMenu::Images, &TMenu::SetImages);
  P.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
  P.Property("OnChange", &TMenu::OnChange);
}

// The root item is hidden. It holds the top-level items, and its FMenu marks it as the root for
// GetParentMenu, GetImageList and MenuChanged.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = new TMenuItem(this);
  FItems->FMenu = this;
  FItems->OnChange = [this](TObject* Sender, TMenuItem* Source, bool Rebuild) {
    MenuChanged(Sender, Source, Rebuild);
  };
}

TMenu::~TMenu() {
  // The items go while the menu is still whole.
  Destroying();
  // Clears the callback so nothing reports to this menu while its items are freed.
  FItems->OnChange = nullptr;
  delete FItems;
  FItems = nullptr;
  FImageChangeLink.reset();
}

// Drawing depends on the list, so the whole menu is rebuilt.
void TMenu::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  SetImageListField(this, FImages, FImageChangeLink, Value, [this](TObject* Sender) { ImageListChange(Sender); });
  MenuChanged(this, nullptr, true);
}

// Ignores changes from a list other than the current one.
void TMenu::ImageListChange(TObject* Sender) {
  if (Sender == FImages) MenuChanged(this, nullptr, true);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    MenuChanged(this, nullptr, true);
  }
}

void TMenu::SetOwnerDraw(bool Value) {
  if (Value == FOwnerDraw) return;
  FOwnerDraw = Value;
  MenuChanged(this, nullptr, true);
}

// maParent is meaningless for a menu and is silently refused.
void TMenu::SetAutoHotkeys(TMenuAutoFlag Value) {
  if (Value == maParent || Value == FAutoHotkeys) return;
  FAutoHotkeys = Value;
  MenuChanged(this, nullptr, true);
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag Value) {
  if (Value == maParent || Value == FAutoLineReduction) return;
  FAutoLineReduction = Value;
  MenuChanged(this, nullptr, true);
}

// No change reaches OnChange while the menu is loading or being destroyed.
void TMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  (void)Sender;
  TComponentState st = ComponentState();
  if (st.Contains(csLoading) || st.Contains(csDestroying)) return;
  if (OnChange) OnChange(this, Source, Rebuild);
}

// Depth-first search that includes the root item; the first match wins. fkHandle is not searched,
// and a zero shortcut never matches.
TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const {
  if (!FItems || Kind == fkHandle || (Kind == fkShortCut && Value == 0)) return nullptr;
  std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* Item) -> TMenuItem* {
    if ((Kind == fkCommand && Item->Command() == Value) || (Kind == fkShortCut && Item->ShortCut() == Value))
      return Item;
    for (TMenuItem* i : Item->FItems)
      if (TMenuItem* r = find(i)) return r;
    return nullptr;
  };
  return find(FItems);
}

// Returns whether this menu owns the command, so callers can try other menus.
bool TMenu::DispatchCommand(int ACommand) {
  TMenuItem* item = FindItem(ACommand, fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

// Returns true whenever an item holds the shortcut, even if that item ends up disabled and
// unclicked, so the key counts as handled.
bool TMenu::IsShortCut(TWMKey& Message) {
  TShortCut sc = KeyMessageShortCut(Message);
  if ((sc & 0xFF) == 0) return false;
  TMenuItem* item = FindItem(sc, fkShortCut);
  if (!item) return false;
  // The parents are clicked first, from the top, so that their handlers can
  // bring the sub-items up to date; when that moves the shortcut to another
  // item, the search starts again (a few times at most).
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<TMenuItem*> chain;
    // The chain holds the ancestors below the root item, top first after the reverse.
    for (TMenuItem* p = item->Parent(); p && p != FItems; p = p->Parent()) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    bool enabled = true;
    for (TMenuItem* p : chain) {
      if (!p->Enabled()) {
        enabled = false;
        break;
      }
      p->InitiateAction();
      p->Click();
    }
    TMenuItem* again = FindItem(sc, fkShortCut);
    if (!again) return true;
    if (again != item) {
      item = again;
      continue;
    }
    // A disabled ancestor blocks the click, but the key still counts as handled.
    if (!enabled) return true;
    item->InitiateAction();
    if (item->Enabled()) item->Click();
    return true;
  }
  return true;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (FItems) FItems->GetChildren(Proc, Root);
}

void TMenu::SetChildOrder(TComponent* Child, int Order) {
  if (FItems) FItems->SetChildOrder(Child, Order);
}

void TMainMenu::Publish(TPublisher<TMainMenu>& P) {
  P.Property("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
}

// ---------------------------------------------------------------- TPopupMenu

void TPopupMenu::Publish(TPublisher<TPopupMenu>& P) {
  P.Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
  P.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  P.Property("HelpContext", &TPopupMenu::HelpContext, &TPopupMenu::SetHelpContext).Default(0);
  P.Property("TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
  P.Property("OnClose", &TPopupMenu::OnClose);
  P.Property("OnPopup", &TPopupMenu::OnPopup);
}

// Joins whatever list is current now.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { CurrentPopupList()->Add(this); }

TPopupMenu::~TPopupMenu() {
  // Removes itself from every list, because the current list may have changed since it was built.
  // The copy guards the loop against changes.
  for (TPopupList* list : std::vector<TPopupList*>(AllPopupLists())) list->Remove(this);
  // Drops the free notification held on the popup component.
  SetPopupComponent(nullptr);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (Value == FPopupComponent) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::DoClose() {
  if (OnClose) OnClose(this);
}

// Popup order: OnPopup, then item action updates, then the hook that shows the menu, then OnClose.
void TPopupMenu::Popup(int X, int Y) {
  FPopupPoint = TPoint(X, Y);
  DoPopup(this);
  Items()->InitiateActions();
  if (PopupMenuHook) PopupMenuHook(this, X, Y);
  DoClose();
}

// ---------------------------------------------------------------- TPopupList

LRESULT PopupListWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The list is found through the window's user data. A window whose list pointer was cleared or
  // does not match falls through to DefWindowProc.
  auto* list = reinterpret_cast<TPopupList*>(GetWindowLongPtr(Wnd, GWLP_USERDATA));
  if (!list || list->FWindow != Wnd) return DefWindowProc(Wnd, Msg, WParam, LParam);
  TMessage m{Msg, WParam, LParam, 0};
  list->MainWndProc(m);
  return m.Result;
}

// Registration lets each popup menu remove itself from every list when destroyed.
TPopupList::TPopupList() { AllPopupLists().push_back(this); }

// Clearing the user data before DestroyWindow sends the window's last messages to DefWindowProc.
// If this was the default list, a new default is created and becomes PopupList.
TPopupList::~TPopupList() {
  auto& all = AllPopupLists();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (FWindow && IsWindow(FWindow)) {
    SetWindowLongPtr(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }
  FWindow = 0;
  if (this == gDefaultPopupList) gDefaultPopupList = nullptr;
  if (PopupList == this) PopupList = DefaultPopupList();
  // Menus that registered while this list was current must not be lost.
  if (PopupList && PopupList != this)
    for (TPopupMenu* m : FList) PopupList->Add(m);
}

// Null and duplicate menus are ignored.
void TPopupList::Add(TPopupMenu* Popup) {
  if (Popup && IndexOf(Popup) < 0) FList.push_back(Popup);
}

void TPopupList::Remove(TPopupMenu* Popup) {
  auto it = std::find(FList.begin(), FList.end(), Popup);
  if (it != FList.end()) FList.erase(it);
}

TPopupMenu* TPopupList::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  return FList[size_t(Index)];
}

int TPopupList::IndexOf(TPopupMenu* Popup) const {
  auto it = std::find(FList.begin(), FList.end(), Popup);
  return it == FList.end() ? -1 : int(it - FList.begin());
}

// Creates the message-only window on demand, and registers its class first if the class is
// missing.
HWND TPopupList::Window() {
  if (FWindow && IsWindow(FWindow)) return FWindow;
  // The window system may have been reset meanwhile (classes included).
  WNDCLASS wc;
  if (!GetClassInfo(0, kPopupListClass, &wc)) {
    wc = WNDCLASS();
    wc.lpfnWndProc = &PopupListWndProc;
    wc.lpszClassName = kPopupListClass;
    RegisterClass(&wc);
  }
  FWindow = CreateWindowEx(0, kPopupListClass, u"", 0, 0, 0, 0, 0, HWND(HWND_MESSAGE), 0, 0, nullptr);
  if (FWindow) SetWindowLongPtr(FWindow, GWLP_USERDATA, LONG_PTR(this));
  return FWindow;
}

// Exceptions from WndProc go to HandleDispatchException instead of leaving the window procedure.
void TPopupList::MainWndProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    HandleDispatchException(std::current_exception());
  }
}

// The command id is the low word of WParam. The first menu that owns it handles the message;
// otherwise DefWindowProc does.
void TPopupList::WndProc(TMessage& Message) {
  if (Message.Msg == WM_COMMAND) {
    int id = LOWORD(Message.WParam);
    for (size_t i = 0; i < FList.size(); ++i)
      if (FList[i]->DispatchCommand(id)) return;
  }
  Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

// Registers the menu classes by class reference, so they can be looked up by class when streamed.
void RegisterMenuClasses() {
  RegisterClasses({TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass()});
}

}  // namespace yx
