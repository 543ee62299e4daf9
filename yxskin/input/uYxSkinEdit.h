#pragma once
// The skin edit: a single-line text editor drawn entirely by the library.
// There is no native edit underneath: the control keeps its own text, caret,
// selection, horizontal scroll, clipboard commands, context menu and input
// filter, and paints its border from two skin pictures.
//
// Text model. Positions count UTF-16 code units. A surrogate pair counts as
// two units but is one character for every caret step, deletion, measure
// and drawing step; a lone surrogate is a character of its own. The text is
// laid out character by character: a character's width does not depend on
// its neighbours, so the layout of the visible part never needs the rest of
// the text. Widths are cached per character and font, and every character
// takes at least one pixel, so that a text of invisible characters still
// scrolls and hit-tests within the visible width.
//
// Selection model. The selection has two ends; the caret is always one of
// them. Moving the caret with Shift held (or with the left button held over
// the edit) moves that end and leaves the other, the anchor, in place.
//
// Cost of a key. Inserting or deleting moves the text's memory once; the
// scroll, the hit test and the drawing look only at the visible characters.
//
// TYxSkinEdit is the same control with every property published; the
// password, search and spin edits, the combo boxes and the title-bar edit
// build on TYxSkinPngEdit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxLocateObj.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/input/uYxItemsInEdit.h"

namespace yx {

enum class TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;
YX_ENUM_NAMES(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")

using TMouseButtons = TSet<TMouseButton>;

// The window timer that blinks the caret, and its period.
constexpr UINT_PTR YX_EDIT_CARET_TIMER = 3001;
constexpr UINT YX_EDIT_CARET_INTERVAL = 500;
// WM_GETDLGCODE answer: the arrow keys and every character (not Tab or Enter).
constexpr LRESULT YX_EDIT_DLGCODE = 129;

// Tags of the default context menu's items.
constexpr int YX_EDIT_MENU_UNDO = 1, YX_EDIT_MENU_CUT = 2, YX_EDIT_MENU_COPY = 3, YX_EDIT_MENU_PASTE = 4,
              YX_EDIT_MENU_DELETE = 5, YX_EDIT_MENU_SELECTALL = 6;

// The system's locale identifier as the edit's menu captions need it: 2052
// (Chinese, PRC) when LC_ALL, LC_MESSAGES or LANG (the first one set, in
// that order) names zh_CN, 1033 otherwise.
uint32_t YxEditSystemLocaleID();

class TYxSkinPngEdit : public TYxSkinCustomControl {
  YX_CLASS(TYxSkinPngEdit, TYxSkinCustomControl)
 public:
  explicit TYxSkinPngEdit(TComponent* AOwner);
  ~TYxSkinPngEdit() override;
  static void Publish(TPublisher<TYxSkinPngEdit>& P);

  // ---- text
  const String& Text() const { return FText; }
  // Nothing when V equals the text. Otherwise V, cut to MaxLength and
  // filtered as a whole, replaces the text; the caret goes to 0, the
  // selection is emptied, OnChange fires.
  virtual void SetText(const String& V);
  // Text := empty.
  virtual void Clear();
  virtual int GetMaxLength() const { return FMaxLength; }
  // 0 is no limit; a shorter limit cuts the text (through SetText).
  virtual void SetMaxLength(int V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V) { FReadOnly = V; }
  TEditCharCase CharCase() const { return FCharCase; }
  // The text is converted at the next paint; entered text from now on.
  void SetCharCase(TEditCharCase V);
  TYxTextKind TextKind() const { return FTextKind; }
  // Filters entered text from now on; the text already there stays.
  void SetTextKind(TYxTextKind V);

  // ---- caret and selection (run time)
  int CursorPos() const { return FCursorPos; }
  // Moves the caret (clamped, never inside a surrogate pair); with Shift
  // held at the last key or mouse event, or the left button held, the
  // selection follows, otherwise it collapses at the caret.
  virtual void SetCursorPos(int V);
  int SelStart() const { return std::min(FSelPoint1, FSelPoint2); }
  // Collapses the selection at V (clamped) and moves the caret there.
  void SetSelStart(int V);
  int SelLength() const { return std::abs(FSelPoint2 - FSelPoint1); }
  // The selection from SelStart over V units (clamped to the text); the
  // caret goes to its far end.
  void SetSelLength(int V);
  String SelText() const;
  // Replaces the selection (or inserts at the caret) with V, filtered and
  // trimmed to what MaxLength leaves room for; nothing while ReadOnly.
  virtual void SetSelText(const String& V);
  // Always False: there is no undo.
  bool CanUndo() const { return false; }
  bool Modified() const { return false; }
  void SetModified(bool) {}

  void ClearSelection() { SetSelText(String()); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  // Copies min(BufSize, SelLength) units of the selection into Buffer (no
  // terminating zero) and returns the count.
  virtual int GetSelTextBuf(char16_t* Buffer, int BufSize);
  void Undo() {}
  void ClearUndo() {}
  void SetSelTextBuf(const char16_t*) {}

  // ---- look
  const String& TextHint() const { return FTextHint; }
  void SetTextHint(const String& V);
  bool TextHintHideInKey() const { return FTextHintHideInKey; }
  void SetTextHintHideInKey(bool V) { FTextHintHideInKey = V; }
  TFont* FontHint() const { return FFontHint.get(); }
  void SetFontHint(TFont* V);
  TColor CursorColor() const { return FCursorColor; }
  void SetCursorColor(TColor V) { FCursorColor = V; }
  bool CursorVisible() const { return FCursorVisible; }
  void SetCursorVisible(bool V) { FCursorVisible = V; }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool V) { FAutoSelect = V; }
  uint8_t SelColorAlpha() const { return FSelColorAlpha; }
  void SetSelColorAlpha(uint8_t V) { FSelColorAlpha = V; }
  bool BorderVisible() const { return FBorderVisible; }
  void SetBorderVisible(bool V) { FBorderVisible = V; }
  const TYxResID& BorderNormal() const { return FBorderNormal; }
  void SetBorderNormal(const TYxResID& V);
  const TYxResID& BorderHot() const { return FBorderHot; }
  void SetBorderHot(const TYxResID& V);
  TYxSpaceSize* Space() const { return FSpace.get(); }
  void SetSpace(TYxSpaceSize* V);
  bool DisableIME() const { return FDisableIME; }
  void SetDisableIME(bool V);
  // Refuses WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
  bool BlockWinMsg() const { return FBlockWinMsg; }
  void SetBlockWinMsg(bool V) { FBlockWinMsg = V; }

  // ---- items
  TYxEditItems* EdItems() const { return FItems.get(); }
  void SetEdItems(TYxEditItems* V);
  bool ShowCheckBox() const { return FShowCheckBox; }
  void SetShowCheckBox(bool V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  // A new item of GetItemClass in Collection (the edit's items when null).
  virtual TYxEditItem* CreateNewItem(TYxEditItems* Collection = nullptr);
  virtual TYxEditItemClass GetItemClass() const { return TYxEditItem::StaticClass(); }
  virtual TYxEditItemsClass GetItemsClass() const { return TYxEditItems::StaticClass(); }

  TNotifyEvent OnChange;

  // ---- state, for subclasses, owners and tests
  // 1-based index of the first character drawn.
  int FirstDisplayChar() const { return FFirstDisplayChar; }
  // Where the caret line was drawn at the last paint.
  int CursorXPos() const { return FCursorXPos; }
  int LeftOffset() const { return FLeftOffset; }
  int RightOffset() const { return FRightOffset; }
  bool Hot() const { return FHot; }
  bool CursorShowing() const { return FCursorShowing; }
  TMouseButtons MouseButtons() const { return FMouseButtons; }
  TPopupMenu* DefaultPopupMenu() const { return FDefaultPopupMenu.get(); }
  THintWindow* HintWindow() const { return FHintWindow.get(); }
  TYxEditItem* CheckItem() const { return FCheckItem; }
  // The items tell the edit that Item is leaving them (possibly from its
  // destructor: only its address is looked at).
  void ItemRemoving(TCollectionItem* Item);
  // The menu a right click opens: PopupMenu when assigned, else the default.
  virtual TPopupMenu* GetPopupMenu();
  // The caret position for a client point (the nearest character boundary
  // among the visible characters).
  virtual int HitTest(int X, int Y);
  // The left edge of the text area and its right limit, in client pixels.
  int TextLeft() const;
  int TextRight() const;

  void Dispatch(TMessage& Message) override;

 protected:
  void Loaded() override;
  void Resize() override;
  void DrawBody(TBitmap32* Bitmap32) override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Restarts the blink, repaints and fires OnChange (not for the re-layout
  // after a font change).
  virtual void Change();
  // Fills Menu with Cut, Copy, Paste, Delete, a line and Select All, each
  // enabled as the edit's state allows.
  virtual void DoDefaultPopupMenu(TPopupMenu* Menu);
  // The default menu's OnPopup: empties and refills it.
  virtual void DoDefaultPopupMenuPopupUp(TObject* Sender);
  // Keeps the caret visible: scrolls left when the caret went left of the
  // first character drawn, right while the text before the caret does not
  // fit the text area.
  virtual void CalcFirstDisplayChar();
  virtual int GetTextHintHeight();
  virtual int GetTextHeight();
  // The width of Count units of S from the 1-based Index (whole characters).
  virtual int GetTextWidth(int Index, int Count, const String& S);
  // The width of the character of S that starts at the 1-based Index.
  virtual int GetTextWidth(int Index, const String& S);
  virtual void DrawCursor(TBitmap32* Bitmap, int X, int Index);
  virtual void DrawTexts(TBitmap32* Bitmap);
  // One character at (X, Y), with the selection highlight when Selected.
  virtual void DrawText(TBitmap32* Bitmap, int X, int Y, const String& S, bool Selected);
  // Draws the items and recomputes the space they reserve.
  virtual void DrawItems(TBitmap32* Bitmap);
  virtual void DrawTextHint(TBitmap32* Bitmap);
  // S converted by CharCase and, with Filter and a TextKind other than
  // tkAll, filtered against the text it is going into (the text with the
  // selection removed; empty with ClearFirst).
  virtual String TextHandle(const String& S, bool ClearFirst, bool Filter);

  // Handlers.
  void WMGetDlgCode(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMContextMenu(TMessage& M);
  void WMRButtonUp(TMessage& M);
  void WMTimer(TMessage& M);
  void WMSetText(TMessage& M);
  void WMGetText(TMessage& M);
  void WMGetTextLength(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMEnabledChanged(TMessage& M);

  // The password edit sets it: no copying, no cutting.
  bool FDisableCopy = false;
  // A pending conversion of the whole text (CharCase / TextKind changed).
  bool FCharCaseChanged = false, FTextKindChanged = false;

 private:
  // Places the caret (clamped, off the inside of a pair in the direction of
  // the move) and either extends the selection or collapses it there.
  void PlaceCaret(int V, bool Extend);
  // Replaces the selection with T (already filtered and trimmed).
  void ReplaceSelection(const String& T);
  void DeleteCharBefore();
  void DeleteCharAfter();
  void SelectWordAt(int Pos);
  // Caret blink: restarts the phase (visible) and the timer when focused.
  void RestartBlink();
  void StartBlinkTimer();
  void StopBlinkTimer();
  // Whether measuring works (the edit has a parent to lay out in).
  bool CanMeasure() const { return Parent() != nullptr; }
  // Brings the measuring bitmap and the width cache to the edit's font.
  void PrepareMeasure();
  int MeasureChar(const String& C);
  // The margins the scroll keeps free (items and padding).
  int ScrollMargins() const;
  // Recomputes the space the visible reserving items take.
  void UpdateItemSpace();
  void UpdateCheckPictures();
  // Item hovering and clicking.
  void HoverItems(int X, int Y);
  void ClearHotItem();
  bool ClickItems(int X, int Y);
  void MenuItemClick(TObject* Sender);
  TPoint CaretScreenPoint();

  // The text itself is the control's text (TControl::FText).
  int FCursorPos = 0;
  int FSelPoint1 = 0, FSelPoint2 = 0;
  int FFirstDisplayChar = 1;
  int FCursorXPos = 0;
  int FLeftOffset = 0, FRightOffset = 0;
  bool FHot = false;
  bool FCursorShowing = false;
  TShiftState FShiftState;
  TMouseButtons FMouseButtons;
  bool FCMFontChanged = false;
  // Set while a press focuses the edit: the press places the caret itself.
  bool FMouseFocusing = false;
  // A typed first half of a pair was refused for want of room: its second
  // half must not come in alone.
  bool FHighSwallowed = false;
  // Context menu requests seen (a right button release asks for one).
  int FContextMenus = 0;

  int FMaxLength = 0;
  bool FReadOnly = false;
  TEditCharCase FCharCase = ecNormal;
  TYxTextKind FTextKind = tkAll;
  String FTextHint;
  bool FTextHintHideInKey = false;
  std::unique_ptr<TFont> FFontHint;
  TColor FCursorColor = clBlack;
  bool FCursorVisible = true;
  bool FAutoSelect = true;
  uint8_t FSelColorAlpha = 255;
  bool FBorderVisible = true;
  TYxResID FBorderNormal = u"YxSkinBorderNormal";
  TYxResID FBorderHot = u"YxSkinBorderHot";
  std::unique_ptr<TYxSpaceSize> FSpace;
  bool FDisableIME = false;
  bool FBlockWinMsg = false;
  bool FShowCheckBox = false;
  bool FChecked = false;

  std::unique_ptr<TBitmap32> FMeasureBmp;
  // Width of each character measured in FMeasureFont (code point -> pixels).
  std::unordered_map<uint32_t, int> FWidths;
  TFontData FMeasureFont;
  bool FMeasureValid = false;
  int FTextHeight = 12;
  bool FHeightValid = false;

  std::unique_ptr<TPopupMenu> FDefaultPopupMenu;
  std::unique_ptr<THintWindow> FHintWindow;
  std::unique_ptr<TYxEditItems> FItems;
  TYxEditItem* FCheckItem = nullptr;
};

class TYxSkinEdit : public TYxSkinPngEdit {
  YX_CLASS(TYxSkinEdit, TYxSkinPngEdit)
 public:
  explicit TYxSkinEdit(TComponent* AOwner) : TYxSkinPngEdit(AOwner) {}
  static void Publish(TPublisher<TYxSkinEdit>& P);
};

// Makes the edit classes and their items known to form-file readers.
void RegisterYxSkinEditClasses();

}  // namespace yx
