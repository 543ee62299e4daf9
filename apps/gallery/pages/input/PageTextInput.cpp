// Text input: the skin edit in its states (prompt, focused with a
// selection, read-only, disabled, coloured, scrolled), a masked edit drawn
// through the edit's drawing hooks, the input filters and the length limit,
// and items inside the edit (search and clear buttons, a unit caption, an
// icon, the check box).
#include "apps/gallery/Gallery.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "yxskin/input/uYxSkinEdit.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx::gallery {
namespace {

// Asks the demonstration edit to take the focus once the page shows.
constexpr UINT kTakeFocus = WM_APP + 0x31;

// An edit that takes the focus and selects part of its text when asked:
// the page shows the focused look with a selection and the caret.
class TFocusedDemoEdit : public TYxSkinEdit {
 public:
  explicit TFocusedDemoEdit(TComponent* AOwner) : TYxSkinEdit(AOwner) {}
  // These are the selection start and length applied when the focus request arrives.
  int From = 0, Count = 0;
  // Only kTakeFocus is handled here; every other message goes on to the base edit. When the edit
  // cannot take the focus, the request is dropped and does nothing.
  void Dispatch(TMessage& M) override {
    if (M.Msg != kTakeFocus) {
      TYxSkinEdit::Dispatch(M);
      return;
    }
    if (!CanFocus()) return;
    SetFocus();
    SetSelStart(From);
    SetSelLength(Count);
  }
};

// A masked edit as the password edit draws it: the skin's password dot for
// every character, measured as the dot plus a gap; nothing can be copied.
class TMaskedDemoEdit : public TYxSkinEdit {
 public:
  // Copying is turned off, so the masked text cannot be copied out.
  explicit TMaskedDemoEdit(TComponent* AOwner) : TYxSkinEdit(AOwner) { FDisableCopy = true; }

 protected:
  // The dot is looked up by name on each call and may be null. Null makes Step fall back to 8 px
  // and DrawText skip the dot.
  TYxSkinImage* Dot() { return TYxSkinResManagerObj()->GetImageByName(u"YxSkinPasswordchar", true); }
  int Step() {
    TYxSkinImage* d = Dot();
    return d ? d->Width() + 2 : 8;
  }
  // Index is 1-based. Any index from 1 to the text length measures one dot step, and anything
  // outside that range measures 0.
  int GetTextWidth(int Index, const String& S) override { return Index >= 1 && Index <= int(S.size()) ? Step() : 0; }
  int GetTextWidth(int Index, int Count, const String& S) override {
    // Counts the characters from Index to Index + Count - 1, clipped to the text. With 15
    // characters, Index 14 and Count 5, the count is min(18, 15) - 13 = 2, so the width is two
    // steps. Index 0 is clamped to the start.
    const int n = std::max(0, std::min(Index - 1 + Count, int(S.size())) - std::max(Index - 1, 0));
    return n * Step();
  }
  // The text itself is ignored. A selected character gets a highlight one step wide, reaching 1 px
  // above and below the text height. The dot is drawn 1 px in and centred vertically.
  void DrawText(TBitmap32* B, int X, int Y, const String&, bool Selected) override {
    if (Selected) B->FillRectTS(X, Y - 1, X + Step(), Y + GetTextHeight() + 1, Color32(clHighlight));
    if (TYxSkinImage* d = Dot()) d->DrawTo(*B, X + 1, Y + (GetTextHeight() - d->Height()) / 2);
  }
};

template <class T>
T* Place(TWinControl* Parent, int X, int Y, int W, int H = 26) {
  auto* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  c->Font()->SetName(u"DejaVu Sans");
  c->Font()->SetHeight(-12);
  c->FontHint()->SetName(u"DejaVu Sans");
  return c;
}

struct TTitle {
  int X, Y;
  const char16_t* Text;
  bool Head;
};

const TTitle kTitles[] = {
    {24, 14, u"Skin edit", true},
    {24, 40, u"empty, with a prompt", false},
    {254, 40, u"focused, with a selection", false},
    {484, 40, u"read-only", false},
    {24, 104, u"disabled", false},
    {254, 104, u"disabled, prompt only", false},
    {484, 104, u"coloured, Space off", false},
    {24, 168, u"long text (starts at its beginning)", false},
    {254, 168, u"upper case", false},
    {484, 168, u"masked (password dots)", false},
    {24, 240, u"Input filters", true},
    {24, 266, u"tkNumInt, the smallest integer", false},
    {254, 266, u"tkNumReal", false},
    {484, 266, u"tkEN from \"Only 4 letters, 2 kept\"", false},
    {24, 330, u"tkENandNum from \"v1.2-beta (rc)\"", false},
    {254, 330, u"MaxLength 5 from \"12345678\"", false},
    {484, 330, u"surrogate pairs and CJK", false},
    {24, 402, u"Items inside the edit", true},
    {24, 428, u"search button, right", false},
    {254, 428, u"icon left, clear button right", false},
    {484, 428, u"unit caption", false},
    {24, 492, u"check box (checked)", false},
    {254, 492, u"check box, prompt", false},
    {484, 492, u"icon, caption and button", false},
};

void BuildTextInput(TWinControl* Host) {
  TDrawnPage* page = AddDrawnPage(Host, [](TBitmap32& B) {
    B.Clear(0xFFFFFFFF);
    for (const TTitle& t : kTitles) DrawLabel(B, t.X, t.Y, t.Text, t.Head ? kInk : kMutedInk, t.Head ? 15 : 12, t.Head);
  });
  // The three columns stand at x 24, 254 and 484: the 210 px width plus a 20 px gap.
  constexpr int W = 210;

  // ---- states
  auto* e = Place<TYxSkinEdit>(page, 24, 60, W);
  e->SetTextHint(u"Search the gallery");

  auto* focused = Place<TFocusedDemoEdit>(page, 254, 60, W);
  focused->SetText(u"Selected words in a focused edit");
  // The text's positions 9 to 16 are "words in", so that is what ends up selected.
  focused->From = 9;
  focused->Count = 8;
  // Posting defers the request until the message loop runs, after the page is showing.
  PostMessage(focused->Handle(), kTakeFocus, 0, 0);

  e = Place<TYxSkinEdit>(page, 484, 60, W);
  e->SetText(u"Read-only: select and copy");
  e->SetReadOnly(true);

  e = Place<TYxSkinEdit>(page, 24, 124, W);
  e->SetText(u"Disabled edit");
  e->SetEnabled(false);

  e = Place<TYxSkinEdit>(page, 254, 124, W);
  e->SetTextHint(u"Nothing to type here");
  e->SetEnabled(false);

  e = Place<TYxSkinEdit>(page, 484, 124, W);
  e->SetColor(TColor(0xE8F8FF));
  e->Space()->SetActive(false);
  e->SetText(u"Centred without Space");

  e = Place<TYxSkinEdit>(page, 24, 188, W);
  e->SetText(u"A long text that runs past the right edge of the edit and on");

  e = Place<TYxSkinEdit>(page, 254, 188, W);
  e->SetCharCase(ecUpperCase);
  e->SetText(u"typed in upper case");

  e = Place<TMaskedDemoEdit>(page, 484, 188, W);
  e->SetText(u"secret password");

  // ---- filters
  e = Place<TYxSkinEdit>(page, 24, 286, W);
  e->SetTextKind(tkNumInt);
  // This is the smallest 32-bit signed integer.
  e->SetText(u"-2147483648");

  e = Place<TYxSkinEdit>(page, 254, 286, W);
  e->SetTextKind(tkNumReal);
  e->SetText(u"3.14159");

  e = Place<TYxSkinEdit>(page, 484, 286, W);
  e->SetTextKind(tkEN);
  e->SetText(u"Only 4 letters, 2 kept");

  e = Place<TYxSkinEdit>(page, 24, 350, W);
  e->SetTextKind(tkENandNum);
  e->SetText(u"v1.2-beta (rc)");

  e = Place<TYxSkinEdit>(page, 254, 350, W);
  e->SetMaxLength(5);
  e->SetText(u"12345678");

  e = Place<TYxSkinEdit>(page, 484, 350, W);
  // Each of the two letters after "pairs" takes two char16_t units (a surrogate pair), unlike the
  // CJK characters, which take one each.
  e->SetText(u"pairs \U0001D49C\U0001D4B7 and 中文输入");

  // ---- items
  auto item = [](TYxSkinEdit* Edit, TItemKind Kind, const char16_t* Image, int X, int Y, TYxAlign Align) {
    TYxEditItem* it = Edit->EdItems()->Add();
    it->SetKind(Kind);
    it->SetImage(Image);
    it->Pos()->SetX(X);
    it->Pos()->SetY(Y);
    it->Pos()->SetAlign(Align);
    return it;
  };
  e = Place<TYxSkinEdit>(page, 24, 448, W);
  e->SetTextHint(u"Find a control");
  TYxEditItem* it = item(e, ikButton, u"YxSkinSearch_icon", 26, 5, agRight);
  it->SetCurosor(crHandPoint);
  it->SetHint(u"Search");

  e = Place<TYxSkinEdit>(page, 254, 448, W);
  e->SetText(u"clear me with the button on the right");
  item(e, ikImage, u"YxSkinKeyboard", 4, 3, agLeft);
  it = item(e, ikButton, u"YxSkinCancel_18_Normal", 24, 4, agRight);
  it->SetImageHot(u"YxSkinCancel_18_Hot");
  // The lambda captures the edit pointer as it is now. e is reassigned to other edits below, so
  // capturing by reference would clear the wrong edit.
  it->OnClick = [e](TObject*) { e->Clear(); };

  e = Place<TYxSkinEdit>(page, 484, 448, W);
  e->SetTextKind(tkNumReal);
  e->SetText(u"72.5");
  // A text item needs no image, so the image name is left empty.
  it = item(e, ikText, u"", 28, 6, agRight);
  it->Font()->SetName(u"DejaVu Sans");
  it->Font()->SetHeight(-12);
  it->Font()->SetColor(TColor(0x77675C));
  it->SetText(u"kg");

  e = Place<TYxSkinEdit>(page, 24, 512, W);
  e->SetShowCheckBox(true);
  e->SetChecked(true);
  e->SetText(u"Remember this answer");

  e = Place<TYxSkinEdit>(page, 254, 512, W);
  e->SetShowCheckBox(true);
  e->SetTextHint(u"Optional note");

  e = Place<TYxSkinEdit>(page, 484, 512, W);
  item(e, ikImage, u"YxSkinCalendar_18_N", 5, 4, agLeft);
  it = item(e, ikText, u"", 50, 6, agRight);
  it->Font()->SetName(u"DejaVu Sans");
  it->Font()->SetHeight(-11);
  it->Font()->SetColor(TColor(0xC48A46));
  it->SetText(u"today");
  // Three items are added to this one edit, an icon on the left and a caption and a button on the
  // right, in the order added.
  it = item(e, ikButton, u"YxSkinDrop_arrow_normal", 18, 4, agRight);
  it->SetImageHot(u"YxSkinDrop_arrow_hot");
  e->SetText(u"2026-12-14");
}

}  // namespace

YX_GALLERY_PAGE(gTextInput, "text-input", u"Text input", 400, BuildTextInput)

}  // namespace yx::gallery
