/*
 * Implements a single-line edit that draws itself onto a 32-bit bitmap: a skinned frame, a prompt
 * for empty text, items inside the frame with an optional check box, the text and a blinking
 * caret. FText holds UTF-16; the caret and selection ends (FCursorPos, FSelPoint1, FSelPoint2) are
 * unit offsets that the setters move off the middle of surrogate pairs, and FFirstDisplayChar is
 * the 1-based first drawn character. Keyboard, mouse, clipboard and message handlers edit through
 * SetText, SetSelText and the delete helpers, which rescroll with CalcFirstDisplayChar and end in
 * Change. DrawBody lays out the items first, since they bound the text area.
 */
#include "yxskin/input/uYxSkinEdit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

namespace {

// Colour of the text, the prompt and text items of a disabled edit.
constexpr TColor kDisabledText = TColor(0xCCCCCC);
// Default colour of the prompt font, set in the constructor.
constexpr TColor kHintColor = TColor(0xB2B2B2);
// Padding used instead of Space while Space is not active.
constexpr int kPlainPadding = 8;
// Text height reported while nothing can be measured.
constexpr int kUnmeasuredHeight = 12;
// The longest integer text a tkNumInt edit can hold ("-2147483648" with
// room for leading zeros).
constexpr size_t kMaxIntText = 32;

// Pictures of the check item; Loaded recognises a stored check item by its Image being one of the
// two non-hot names.
const TYxResID kCheckedPic = u"YxSkinCheckedCheckbox_18";
const TYxResID kCheckedHotPic = u"YxSkinCheckedCheckbox_18_h";
const TYxResID kUncheckedPic = u"YxSkinUncheckedCheckbox_18";
const TYxResID kUncheckedHotPic = u"YxSkinUncheckedCheckbox_18_h";

// UTF-16 surrogate halves: a high unit followed by a low unit forms one character of two units.
bool IsHigh(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }
bool IsAsciiLetter(char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }

int Len(const String& S) { return int(S.size()); }

// Units of the character that starts at I.
int CharLen(const String& S, int I) { return I + 1 < Len(S) && IsHigh(S[size_t(I)]) && IsLow(S[size_t(I) + 1]) ? 2 : 1; }
// Units of the character that ends at I.
int CharLenBefore(const String& S, int I) {
  return I >= 2 && IsLow(S[size_t(I) - 1]) && IsHigh(S[size_t(I) - 2]) ? 2 : 1;
}
// Whether position I lies between the two halves of a pair. A high half is
// never the second unit of a pair, so this agrees with reading the text
// from the left.
bool InsidePair(const String& S, int I) {
  return I > 0 && I < Len(S) && IsHigh(S[size_t(I) - 1]) && IsLow(S[size_t(I)]);
}
// Cuts S to at most N units without splitting a pair.
String CutUnits(const String& S, int N) {
  // N <= 0 gives an empty string; a cut at 3 in "ab" plus a pair moves back to 2, so the pair is
  // dropped whole.
  if (N <= 0) return String();
  if (N >= Len(S)) return S;
  if (InsidePair(S, N)) --N;
  return S.substr(0, size_t(N));
}

// What the numeric filters need to know about a piece of text.
struct TNumPiece {
  // Len counts every unit and Other counts the units that are neither a digit, '.' nor '-';
  // StartsWithMinus looks only at the first unit added.
  size_t Len = 0;
  int Dots = 0, Minus = 0, Other = 0;
  bool StartsWithMinus = false;
  void Add(char16_t C) {
    if (Len == 0) StartsWithMinus = C == u'-';
    ++Len;
    if (C == u'.')
      ++Dots;
    else if (C == u'-')
      ++Minus;
    else if (!IsDigit(C))
      ++Other;
  }
};

// Summary of the units in [From, To); an empty range gives a zeroed piece.
TNumPiece Summarise(const String& S, size_t From, size_t To) {
  TNumPiece p;
  for (size_t i = From; i < To; ++i) p.Add(S[i]);
  return p;
}

// Whether Before + Mid + After is a number being typed: an optional leading
// minus, digits and (for reals) at most one decimal point; an integer also
// stays within 32 bits. Mid is the part the filter has accepted so far.
bool NumberShape(const TNumPiece& Before, const TNumPiece& Mid, const TNumPiece& After, bool Integer,
                 const std::function<String()>& Whole) {
  // Before and After are the text around the insertion point, and Mid is what has been accepted
  // plus the character being judged.
  if (Before.Other + Mid.Other + After.Other) return false;
  const int dots = Before.Dots + Mid.Dots + After.Dots;
  if (dots > (Integer ? 0 : 1)) return false;
  const int minus = Before.Minus + Mid.Minus + After.Minus;
  if (minus > 1) return false;
  if (minus == 1) {
    // The minus is judged by the first non-empty piece, so it must start the whole text: typing
    // '-' after "5" fails, while typing it at position 0 of "5" passes.
    const TNumPiece& first = Before.Len ? Before : Mid.Len ? Mid : After;
    if (!first.StartsWithMinus) return false;
  }
  if (!Integer) return true;
  const size_t len = Before.Len + Mid.Len + After.Len;
  // Texts that are too long are refused before Whole is built or parsed.
  if (len > kMaxIntText) return false;
  const String s = Whole();
  const bool neg = !s.empty() && s[0] == u'-';
  int64_t v = 0;
  // Only digits can follow an optional leading minus here; v is checked after each digit, so
  // "-2147483648" passes while "2147483648" fails on its last digit.
  for (size_t i = neg ? 1 : 0; i < s.size(); ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > (neg ? 2147483648LL : 2147483647LL)) return false;
  }
  return true;
}

// Character classes of a double-click's word.
int WordClass(char16_t C) {
  // Blanks (space, tab, ideographic and no-break space) are class 0, other ASCII units except
  // digits, letters and '_' are class 2, and everything else is class 1.
  if (C == u' ' || C == u'\t' || C == 0x3000 || C == 0xA0) return 0;
  if (C < 0x80 && !IsDigit(C) && !IsAsciiLetter(C) && C != u'_') return 2;
  return 1;
}

// Sets the alpha byte to 0xFF whatever Color32 returns.
TColor32 OpaqueColor32(TColor C) { return Color32(C) | 0xFF000000u; }

}  // namespace

// Takes the first non-empty value of LC_ALL, LC_MESSAGES and LANG, in that order; the result is
// 2052 only when that value begins with zh_CN, and 1033 otherwise, including when none is set.
uint32_t YxEditSystemLocaleID() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  return value && std::strncmp(value, "zh_CN", 5) == 0 ? 2052 : 1033;
}

// ================================================================ construction

TYxSkinPngEdit::TYxSkinPngEdit(TComponent* AOwner)
    : TYxSkinCustomControl(AOwner),
      FFontHint(std::make_unique<TFont>()),
      FSpace(std::make_unique<TYxSpaceSize>()),
      FMeasureBmp(std::make_unique<TBitmap32>(1, 1)),
      FDefaultPopupMenu(std::make_unique<TPopupMenu>(nullptr)) {
  // csCaptureMouse keeps mouse messages coming while a drag selection leaves the control, and
  // csDoubleClicks delivers the second press with ssDouble, which MouseDown turns into word
  // selection.
  ControlStyle += TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  FColor = clWhite;
  FWidth = 120;
  FHeight = 26;
  FTabStop = true;
  FCursor = crIBeam;
  FFontHint->SetColor(kHintColor);
  FSpace->SetLeft(4);
  FSpace->SetTop(6);
  FSpace->SetRight(4);
  FSpace->SetBottom(6);
  // A margin change moves the text area, so the scroll is worked out again before repainting.
  FSpace->OnChange = [this](TObject*) {
    CalcFirstDisplayChar();
    Invalidate();
  };
  // The default menu is rebuilt at each popup, so its enabled states follow the current selection,
  // clipboard and ReadOnly.
  FDefaultPopupMenu->OnPopup = [this](TObject* S) { DoDefaultPopupMenuPopupUp(S); };
  // Created last because the collection's constructor asks this edit for its item class.
  FItems = std::make_unique<TYxEditItems>(this);
}

// Kills the caret timer while the handle may still exist, then unhooks the callbacks that capture
// this; with the items detached, removals during member destruction no longer call into the edit.
TYxSkinPngEdit::~TYxSkinPngEdit() {
  StopBlinkTimer();
  FSpace->OnChange = nullptr;
  FDefaultPopupMenu->OnPopup = nullptr;
  FItems->DetachEdit();
  FCheckItem = nullptr;
  if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TYxSkinPngEdit::Publish(TPublisher<TYxSkinPngEdit>& P) {
  using C = TYxSkinPngEdit;
  // The caption is the text: it is stored once, as Text, where published.
  P.Property("Caption", &TControl::GetText, &TControl::SetText).Stored(false);
  P.Property("TextHint", &C::TextHint, &C::SetTextHint).Default(String());
  P.Property("TextHintHideInKey", &C::TextHintHideInKey, &C::SetTextHintHideInKey).Default(false);
  // Stored and read as a colour name where one exists.
  P.Property("CursorColor", &C::CursorColor, &C::SetCursorColor)
      .Default(clBlack)
      .Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("DisableIME", &C::DisableIME, &C::SetDisableIME).Default(false);
}

// Properties published for TYxSkinEdit, reached through TYxSkinPngEdit's accessors.
void TYxSkinEdit::Publish(TPublisher<TYxSkinEdit>& P) {
  using C = TYxSkinPngEdit;
  P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
  P.Property("MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
  P.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
  P.Property("CharCase", &C::CharCase, &C::SetCharCase).Default(ecNormal);
  P.Property("TextKind", &C::TextKind, &C::SetTextKind).Default(tkAll);
  P.Property("FontHint", &C::FontHint, &C::SetFontHint);
  P.Property("CursorVisible", &C::CursorVisible, &C::SetCursorVisible).Default(true);
  P.Property("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(true);
  // 255 draws an opaque highlight with the highlight-text colour; lower values blend the highlight
  // over text already drawn (see DrawText).
  P.Property("SelColorAlpha", &C::SelColorAlpha, &C::SetSelColorAlpha).Default(uint8_t(255));
  P.Property("BorderVisible", &C::BorderVisible, &C::SetBorderVisible).Default(true);
  P.Property("BorderNormal", &C::BorderNormal, &C::SetBorderNormal).Default(String(u"YxSkinBorderNormal"));
  P.Property("BorderHot", &C::BorderHot, &C::SetBorderHot).Default(String(u"YxSkinBorderHot"));
  P.Property("Space", &C::Space, &C::SetSpace);
  P.Property("EdItems", &C::EdItems, &C::SetEdItems);
  // While loading, SetShowCheckBox only records the flag; Loaded then takes over or creates the
  // check item.
  P.Property("ShowCheckBox", &C::ShowCheckBox, &C::SetShowCheckBox).Default(false);
  P.Property("Checked", &C::Checked, &C::SetChecked).Default(false);
  P.Property("BlockWinMsg", &C::BlockWinMsg, &C::SetBlockWinMsg).Default(false);
  // After the rules that filter it, so that a stored text reads back alike.
  P.Property("Text", &C::Text, &C::SetText).Default(String());
  P.Property("OnChange", &C::OnChange);
}

// Registers the edit classes and the classes of the objects they stream, so forms holding them can
// be read back.
void RegisterYxSkinEditClasses() {
  RegisterYxSkinIntfClasses();
  RegisterClasses({TYxSkinPngEdit::StaticClass(), TYxSkinEdit::StaticClass(), TYxEditItem::StaticClass(),
                   TYxEditItems::StaticClass(), TYxSpaceSize::StaticClass(), TYxLocateObj::StaticClass()});
}

void TYxSkinPngEdit::Loaded() {
  inherited::Loaded();
  // A stored check box comes back as an ordinary item of EdItems: take it
  // over rather than adding a second one.
  if (FShowCheckBox && !FCheckItem) {
    // The first ikButton item whose Image is one of the two check pictures becomes the check item.
    for (int i = 0; i < FItems->Count(); ++i) {
      TYxEditItem* it = FItems->Items(i);
      if (it->Kind() == ikButton && (it->Image() == kCheckedPic || it->Image() == kUncheckedPic)) {
        FCheckItem = it;
        break;
      }
    }
    // No check item was stored: clearing the flag first lets SetShowCheckBox(true) get past its
    // equality test and create one.
    if (!FCheckItem) {
      FShowCheckBox = false;
      SetShowCheckBox(true);
    }
  }
  // Brings the check item's pictures in line with the loaded Checked value.
  UpdateCheckPictures();
  CalcFirstDisplayChar();
}

// A new width changes how much of the text fits.
void TYxSkinPngEdit::Resize() {
  inherited::Resize();
  CalcFirstDisplayChar();
}

// ================================================================ setters

void TYxSkinPngEdit::SetMaxLength(int V) {
  // A negative limit counts as 0, which means no limit; a limit below the text's length cuts the
  // text through SetText, which also moves the caret to the start and fires OnChange.
  if (V < 0) V = 0;
  FMaxLength = V;
  if (V > 0 && Len(FText) > V) SetText(CutUnits(FText, V));
}

void TYxSkinPngEdit::SetCharCase(TEditCharCase V) {
  if (V == FCharCase) return;
  FCharCase = V;
  // FText itself is converted on the next paint, where DrawBody tests this flag.
  FCharCaseChanged = true;
  Invalidate();
}

void TYxSkinPngEdit::SetTextKind(TYxTextKind V) {
  if (V == FTextKind) return;
  FTextKind = V;
  FTextKindChanged = true;
  Invalidate();
}

void TYxSkinPngEdit::SetTextHint(const String& V) {
  if (V == FTextHint) return;
  FTextHint = V;
  Invalidate();
}

void TYxSkinPngEdit::SetFontHint(TFont* V) {
  if (V) FFontHint->Assign(V);
}

void TYxSkinPngEdit::SetBorderNormal(const TYxResID& V) {
  if (V == FBorderNormal) return;
  FBorderNormal = V;
  Invalidate();
}

void TYxSkinPngEdit::SetBorderHot(const TYxResID& V) {
  if (V == FBorderHot) return;
  FBorderHot = V;
  Invalidate();
}

void TYxSkinPngEdit::SetSpace(TYxSpaceSize* V) {
  if (V) FSpace->Assign(V);
}

void TYxSkinPngEdit::SetDisableIME(bool V) { FDisableIME = V; }

void TYxSkinPngEdit::SetEdItems(TYxEditItems* V) {
  // A collection assigned to itself is skipped; otherwise the items are copied into the edit's own
  // collection.
  if (V && V != FItems.get()) FItems->Assign(V);
}

// ================================================================ text

void TYxSkinPngEdit::SetText(const String& V) {
  // The raw value is compared before cutting and filtering; a different text is cut to MaxLength,
  // case-converted and filtered as a whole, e.g. "ab12" with TextKind tkEN becomes "ab".
  if (V == FText) return;
  String s = FMaxLength > 0 ? CutUnits(V, FMaxLength) : V;
  FText = TextHandle(s, true, true);
  // The caret and selection go back to the start of the text.
  FCursorPos = 0;
  FSelPoint1 = FSelPoint2 = 0;
  CalcFirstDisplayChar();
  Change();
}

void TYxSkinPngEdit::Clear() { SetText(String()); }

String TYxSkinPngEdit::SelText() const { return FText.substr(size_t(SelStart()), size_t(SelLength())); }

void TYxSkinPngEdit::SetSelText(const String& V) {
  if (FReadOnly) return;
  String t = TextHandle(V, false, true);
  if (FMaxLength > 0) {
    // The limit trims what comes in, never what is already there.
    const int room = FMaxLength - (Len(FText) - SelLength());
    // Example: with MaxLength 10, 8 units of text and 2 of them selected, room is 4, so pasting
    // "abcdef" inserts "abcd".
    if (Len(t) > room) t = CutUnits(t, room);
  }
  ReplaceSelection(t);
  Change();
}

// Collapses the caret and both selection ends behind the inserted text; Change is left to the
// callers.
void TYxSkinPngEdit::ReplaceSelection(const String& T) {
  const int s = SelStart();
  FText.replace(size_t(s), size_t(SelLength()), T);
  FCursorPos = FSelPoint1 = FSelPoint2 = s + Len(T);
  CalcFirstDisplayChar();
}

// Case conversion comes first and is the only step when Filter is false or the kind is tkAll. With
// ClearFirst, S is judged as the whole new text; otherwise S replaces the selection and is judged
// together with the text around it.
String TYxSkinPngEdit::TextHandle(const String& S, bool ClearFirst, bool Filter) {
  String d;
  switch (FCharCase) {
    case ecUpperCase: d = UpperCase(S); break;
    case ecLowerCase: d = LowerCase(S); break;
    default: d = S; break;
  }
  if (FTextKind == tkAll || !Filter) return d;

  String result;
  switch (FTextKind) {
    // The letter kinds drop unwanted units one at a time; under tkENandNum, '-' and '.' pass
    // without any number check.
    case tkEN:
      for (char16_t c : d)
        if (IsAsciiLetter(c)) result += c;
      return result;
    case tkENandNum:
      for (char16_t c : d)
        if (IsAsciiLetter(c) || IsDigit(c) || c == u'-' || c == u'.') result += c;
      return result;
    default: break;
  }

  // The numbers: the inserted text must look like a number at all, and each
  // character is judged by the text as it would be with it.
  const bool integer = FTextKind == tkNumInt;
  double f;
  // S itself must read as a number, or be a lone '-' (or, for reals, a lone '.'); otherwise
  // nothing is inserted at all.
  const bool acceptable =
      integer ? S == u"-" || IsIntString(S) : S == u"-" || S == u"." || TryStrToFloat(S, f);
  if (!acceptable) return result;
  // at and after bound the selection being replaced; with ClearFirst the whole current text is
  // replaced, so nothing surrounds the new one.
  const size_t at = ClearFirst ? 0 : size_t(SelStart());
  const size_t after = ClearFirst ? FText.size() : size_t(SelStart() + SelLength());
  const TNumPiece before = ClearFirst ? TNumPiece() : Summarise(FText, 0, at);
  const TNumPiece rest = ClearFirst ? TNumPiece() : Summarise(FText, after, FText.size());
  TNumPiece mid;
  // Characters are taken in order up to the first one that would break the number's shape, and the
  // rest is dropped; characters that can never belong to a number are skipped.
  for (char16_t c : d) {
    const bool kept = IsDigit(c) || c == u'-' || (!integer && c == u'.');
    if (!kept) continue;
    TNumPiece next = mid;
    next.Add(c);
    // Whole is the text as it would read with this character; NumberShape calls it only for the
    // 32-bit check of integers.
    auto whole = [&] {
      String w = ClearFirst ? String() : FText.substr(0, at);
      w += result;
      w += c;
      if (!ClearFirst) w += FText.substr(after);
      return w;
    };
    if (!NumberShape(before, next, rest, integer, whole)) break;
    mid = next;
    result += c;
  }
  return result;
}

// ================================================================ caret and selection

void TYxSkinPngEdit::SetCursorPos(int V) {
  // The selection is extended while Shift is held or the left button is down, so both Shift+arrows
  // and drags select.
  PlaceCaret(V, FShiftState.Contains(ssShift) || FMouseButtons.Contains(mbLeft));
}

void TYxSkinPngEdit::PlaceCaret(int V, bool Extend) {
  V = std::clamp(V, 0, Len(FText));
  const int old = FCursorPos;
  // A position between pair halves moves away from the old caret: moving left lands before the
  // pair, moving right lands after it.
  if (InsidePair(FText, V)) V += V < old ? -1 : 1;
  FCursorPos = V;
  if (Extend) {
    // The end that was at the caret follows it, and the other end stays put as the anchor.
    if (old == FSelPoint2)
      FSelPoint2 = V;
    else if (old == FSelPoint1)
      FSelPoint1 = V;
    else {
      // The caret was at neither end: a new selection from where it was.
      FSelPoint1 = old;
      FSelPoint2 = V;
    }
  } else {
    FSelPoint1 = FSelPoint2 = V;
  }
  RestartBlink();
  CalcFirstDisplayChar();
  Invalidate();
}

// Collapses the selection; a position inside a pair moves before it.
void TYxSkinPngEdit::SetSelStart(int V) {
  V = std::clamp(V, 0, Len(FText));
  if (InsidePair(FText, V)) --V;
  FSelPoint1 = FSelPoint2 = FCursorPos = V;
  RestartBlink();
  CalcFirstDisplayChar();
  Invalidate();
}

void TYxSkinPngEdit::SetSelLength(int V) {
  const int s = SelStart();
  // Summed in 64 bits so that a huge V cannot overflow before it is clamped to the text length; an
  // end inside a pair moves after it, so the whole pair is selected.
  int64_t e = int64_t(s) + std::max(V, 0);
  e = std::min<int64_t>(e, Len(FText));
  int end = int(e);
  if (InsidePair(FText, end)) ++end;
  FSelPoint1 = s;
  // The caret goes to the end, which leaves FSelPoint1 as the anchor for Shift+arrow extension.
  FSelPoint2 = FCursorPos = end;
  RestartBlink();
  CalcFirstDisplayChar();
  Invalidate();
}

void TYxSkinPngEdit::SelectAll() {
  SetSelStart(0);
  SetSelLength(Len(FText));
}

void TYxSkinPngEdit::SelectWordAt(int Pos) {
  if (FText.empty()) return;
  Pos = std::clamp(Pos, 0, Len(FText));
  // The character under the pointer: the one after the boundary, or the
  // last one at the end of the text.
  int at = Pos < Len(FText) ? Pos : Pos - CharLenBefore(FText, Pos);
  const int cls = WordClass(FText[size_t(at)]);
  // Takes the run of characters sharing the class of the one under the pointer: in "foo bar", a
  // double click on an 'o' selects "foo", and on the space it selects the blank.
  int b = at, e = at + CharLen(FText, at);
  while (b > 0) {
    const int n = CharLenBefore(FText, b);
    if (WordClass(FText[size_t(b - n)]) != cls) break;
    b -= n;
  }
  while (e < Len(FText) && WordClass(FText[size_t(e)]) == cls) e += CharLen(FText, e);
  FSelPoint1 = b;
  FSelPoint2 = FCursorPos = e;
  RestartBlink();
  CalcFirstDisplayChar();
  Invalidate();
}

// Copies min(BufSize, SelLength) units starting at SelStart and returns that count.
int TYxSkinPngEdit::GetSelTextBuf(char16_t* Buffer, int BufSize) {
  if (!Buffer || BufSize <= 0) return 0;
  const int n = std::min(BufSize, SelLength());
  std::copy_n(FText.data() + SelStart(), size_t(n), Buffer);
  return n;
}

void TYxSkinPngEdit::DeleteCharBefore() {
  if (FCursorPos <= 0) return;
  // A caret right after a pair removes the whole pair; ReadOnly is checked by the caller.
  const int n = CharLenBefore(FText, FCursorPos);
  FText.erase(size_t(FCursorPos - n), size_t(n));
  FCursorPos -= n;
  FSelPoint1 = FSelPoint2 = FCursorPos;
  CalcFirstDisplayChar();
  Change();
}

void TYxSkinPngEdit::DeleteCharAfter() {
  if (FCursorPos >= Len(FText)) return;
  FText.erase(size_t(FCursorPos), size_t(CharLen(FText, FCursorPos)));
  FSelPoint1 = FSelPoint2 = FCursorPos;
  CalcFirstDisplayChar();
  Change();
}

// ================================================================ clipboard

void TYxSkinPngEdit::CopyToClipboard() {
  // FDisableCopy also blocks cutting; an empty selection leaves the clipboard as it was.
  if (FDisableCopy || SelLength() == 0) return;
  SetClipboardText(SelText());
}

// Copies first, then deletes the selection through SetSelText, which fires Change.
void TYxSkinPngEdit::CutToClipboard() {
  if (FDisableCopy || FReadOnly) return;
  CopyToClipboard();
  SetSelText(String());
}

void TYxSkinPngEdit::PasteFromClipboard() {
  String t;
  // When nothing can be read, t is empty and the selection is simply deleted.
  if (!GetClipboardText(t)) t.clear();
  // One line only: the edit has no line breaks.
  const size_t br = t.find_first_of(u"\r\n");
  // Only the text before the first CR or LF is kept: "ab\r\ncd" pastes "ab".
  if (br != String::npos) t.resize(br);
  SetSelText(t);
}

// ================================================================ events

void TYxSkinPngEdit::Change() {
  // Showing the caret again after each edit keeps it visible while typing; FCMFontChanged keeps
  // OnChange quiet when only the font changed.
  RestartBlink();
  Invalidate();
  if (!FCMFontChanged && OnChange) OnChange(this);
}

void TYxSkinPngEdit::RestartBlink() {
  StopBlinkTimer();
  FCursorShowing = true;
  // The timer runs only while the edit has its window and the focus.
  if (HandleAllocated() && Focused()) StartBlinkTimer();
}

void TYxSkinPngEdit::StartBlinkTimer() {
  if (Designing() || !HandleAllocated()) return;
  SetTimer(GetHandleNoCreate(), YX_EDIT_CARET_TIMER, YX_EDIT_CARET_INTERVAL, nullptr);
}

void TYxSkinPngEdit::StopBlinkTimer() {
  if (HandleAllocated()) KillTimer(GetHandleNoCreate(), YX_EDIT_CARET_TIMER);
}

void TYxSkinPngEdit::DoEnter() {
  inherited::DoEnter();
  FCursorShowing = true;
  StartBlinkTimer();
  // A press that focuses the edit places the caret itself.
  if (!FMouseFocusing) {
    // Entering by keyboard selects all when AutoSelect is on, and otherwise collapses the
    // selection at the caret.
    if (FAutoSelect)
      SelectAll();
    else
      FSelPoint1 = FSelPoint2 = FCursorPos;
  }
  Invalidate();
}

void TYxSkinPngEdit::DoExit() {
  inherited::DoExit();
  StopBlinkTimer();
  FHot = false;
  // Leaving with AutoSelect on moves the caret to the start; either way the selection is
  // collapsed.
  if (FAutoSelect) SetSelStart(0);
  FSelPoint1 = FSelPoint2 = FCursorPos;
  Invalidate();
}

// ================================================================ keyboard

void TYxSkinPngEdit::KeyDown(WORD& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Kept so that SetCursorPos can extend the selection while Shift is down.
  FShiftState = Shift;
  // Ctrl without Alt, so AltGr, which Windows reports as Ctrl+Alt, does not trigger the shortcuts.
  const bool ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  switch (Key) {
    case VK_BACK:
      if (FReadOnly) break;
      if (SelLength() > 0)
        SetSelText(String());
      else
        DeleteCharBefore();
      break;
    case VK_DELETE:
      if (FReadOnly) break;
      if (SelLength() > 0)
        SetSelText(String());
      else
        DeleteCharAfter();
      break;
    case VK_HOME: SetCursorPos(0); break;
    case VK_END: SetCursorPos(Len(FText)); break;
    case VK_LEFT: {
      int p = FCursorPos;
      if (p > 0) p -= CharLenBefore(FText, p);
      // Ctrl+Left steps one character, then back to just after the previous space: from the end of
      // "ab cd" it stops at 3, before "cd".
      if (Shift.Contains(ssCtrl))
        while (p > 0 && FText[size_t(p) - 1] != u' ') p -= CharLenBefore(FText, p);
      SetCursorPos(p);
      break;
    }
    case VK_RIGHT: {
      int p = FCursorPos;
      if (p < Len(FText)) p += CharLen(FText, p);
      // Ctrl+Right steps past the next space: from 0 in "ab cd" it goes to 3.
      if (Shift.Contains(ssCtrl))
        while (p < Len(FText) && FText[size_t(p) - 1] != u' ') p += CharLen(FText, p);
      SetCursorPos(p);
      break;
    }
    case 'C':
      if (ctrl) CopyToClipboard();
      break;
    case 'V':
      if (ctrl) PasteFromClipboard();
      break;
    case 'X':
      if (ctrl) CutToClipboard();
      break;
    default: break;
  }
}

void TYxSkinPngEdit::KeyPress(char16_t& Key) {
  // Control characters, and every key while ReadOnly, go only to the base handler.
  if (Key < 32 || FReadOnly) {
    inherited::KeyPress(Key);
    return;
  }
  // The second half of a pair whose first half found no room follows it out.
  const bool secondHalfOfSwallowed = FHighSwallowed && IsLow(Key);
  FHighSwallowed = false;
  if (secondHalfOfSwallowed) return;
  // With a selection, the length limit is applied to the replacement in SetSelText instead.
  if (FMaxLength > 0 && SelLength() == 0) {
    const int room = FMaxLength - Len(FText);
    // Full, or room for only half of a pair whose first half this is.
    if (room <= 0 || (room == 1 && IsHigh(Key))) {
      // The flag is tested on the next key, so the low half of this pair is dropped as well.
      FHighSwallowed = IsHigh(Key);
      return;
    }
  }
  inherited::KeyPress(Key);
  // The base handler can set Key to 0 to drop the character; otherwise it replaces the selection
  // and is filtered by TextHandle.
  if (Key != 0) SetSelText(String(1, Key));
}

void TYxSkinPngEdit::KeyUp(WORD& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  FShiftState = Shift;
}

// ================================================================ mouse

void TYxSkinPngEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FShiftState = Shift;
  FMouseButtons += Button;
  // Where the press is, before focusing can select or scroll.
  const int hit = Button == mbLeft ? std::max(HitTest(X, Y), 0) : 0;
  // FMouseFocusing tells DoEnter not to select anything, because the press places the caret just
  // after.
  if (!Designing() && !Focused() && CanFocus()) {
    FMouseFocusing = true;
    SetFocus();
    FMouseFocusing = false;
  }
  if (Button == mbLeft) {
    if (Shift.Contains(ssDouble)) {
      // A double click selects the word under the pointer instead of placing the caret.
      SelectWordAt(hit);
    } else {
      PlaceCaret(hit, Shift.Contains(ssShift));
      ClickItems(X, Y);
    }
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TYxSkinPngEdit::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  // A release that never reached the edit (the capture went elsewhere)
  // must not leave it selecting.
  if (FMouseButtons.Contains(mbLeft) && !Shift.Contains(ssLeft)) FMouseButtons -= mbLeft;
  if (FMouseButtons.Contains(mbLeft)) {
    // Dragging with the left button moves the selection's free end to the boundary under the
    // pointer.
    const int p = std::max(HitTest(X, Y), 0);
    if (p != FCursorPos) PlaceCaret(p, true);
  }
  // Hot item and hint tracking run on every move, with or without a button.
  HoverItems(X, Y);
}

void TYxSkinPngEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FShiftState = Shift;
  const bool wasLeft = FMouseButtons.Contains(mbLeft);
  FMouseButtons -= Button;
  // A pressed item picture goes back to hot.
  if (Button == mbLeft && wasLeft) Invalidate();
  inherited::MouseUp(Button, Shift, X, Y);
}

// Returns the unit offset nearest to X among the drawn characters, or -1 for empty text; Y is
// ignored.
int TYxSkinPngEdit::HitTest(int X, int) {
  if (FText.empty()) return -1;
  const int first = std::clamp(FFirstDisplayChar - 1, 0, Len(FText));
  // Without measuring, every press lands on the first drawn character.
  if (!CanMeasure()) return first;
  int x = TextLeft();
  const int limit = TextRight();
  int i = first;
  while (i < Len(FText)) {
    // Example: for a character 9 pixels wide starting at x = 20, X = 24 hits before it and X = 25
    // after it.
    const int w = GetTextWidth(i + 1, FText);
    // The nearer side of the character under X.
    if (X < x + (w + 1) / 2) return i;
    x += w;
    i += CharLen(FText, i);
    // Past the text area's right edge, the position after the last drawn character is returned.
    if (x >= limit) return i;
  }
  return Len(FText);
}

// ================================================================ measuring and scrolling

int TYxSkinPngEdit::TextLeft() const {
  // Item reservation plus the left margin, both scaled from 96 DPI; Space's margins apply only
  // while it is active, and 8 pixels otherwise.
  TControl* self = const_cast<TYxSkinPngEdit*>(this);
  return GetDPIScaledPixels(self, FLeftOffset) +
         GetDPIScaledPixels(self, FSpace->GetActive() ? FSpace->GetLeft() : kPlainPadding);
}

int TYxSkinPngEdit::TextRight() const {
  TControl* self = const_cast<TYxSkinPngEdit*>(this);
  return Width() - (GetDPIScaledPixels(self, FRightOffset) +
                    GetDPIScaledPixels(self, FSpace->GetActive() ? FSpace->GetRight() : kPlainPadding));
}

// Total width lost to both sides of the text area.
int TYxSkinPngEdit::ScrollMargins() const { return TextLeft() + (Width() - TextRight()); }

// The width cache is keyed by character only, so it is emptied whenever the font differs from the
// one it was filled with.
void TYxSkinPngEdit::PrepareMeasure() {
  const TFontData& font = Font()->FontData();
  if (FMeasureValid && FMeasureFont == font) return;
  FMeasureFont = font;
  FMeasureBmp->Font() = font;
  FWidths.clear();
  FHeightValid = false;
  FMeasureValid = true;
}

int TYxSkinPngEdit::MeasureChar(const String& C) {
  // A pair is combined into its code point, e.g. 0xD800 0xDC00 gives 0x10000, so pairs never share
  // a key with single units.
  uint32_t key = C.empty() ? 0 : C[0];
  if (C.size() == 2) key = 0x10000u + ((uint32_t(C[0]) - 0xD800u) << 10) + (uint32_t(C[1]) - 0xDC00u);
  auto it = FWidths.find(key);
  if (it != FWidths.end()) return it->second;
  // At least a pixel: the caret can then stand between any two characters
  // and a run of invisible ones still fills the text area.
  const int w = std::max(FMeasureBmp->TextWidth(C), 1);
  FWidths.emplace(key, w);
  return w;
}

// Index is 1-based: the width of the character starting at unit Index-1, with a pair measured
// whole, and 0 outside the text.
int TYxSkinPngEdit::GetTextWidth(int Index, const String& S) {
  if (!CanMeasure()) return 0;
  const int i = Index - 1;
  if (i < 0 || i >= Len(S)) return 0;
  PrepareMeasure();
  return MeasureChar(S.substr(size_t(i), size_t(CharLen(S, i))));
}

// Sums the characters from Index over Count units; a pair that starts before the end counts in
// full.
int TYxSkinPngEdit::GetTextWidth(int Index, int Count, const String& S) {
  if (!CanMeasure()) return 0;
  int w = 0;
  const int end = std::min(Index - 1 + std::max(Count, 0), Len(S));
  for (int i = std::max(Index - 1, 0); i < end; i += CharLen(S, i)) w += GetTextWidth(i + 1, S);
  return w;
}

// "Wg" spans ascender and descender; the value is cached until PrepareMeasure sees another font.
int TYxSkinPngEdit::GetTextHeight() {
  if (!CanMeasure()) return kUnmeasuredHeight;
  PrepareMeasure();
  if (!FHeightValid) {
    FTextHeight = FMeasureBmp->TextHeight(u"Wg");
    FHeightValid = true;
  }
  return FTextHeight;
}

int TYxSkinPngEdit::GetTextHintHeight() {
  if (!CanMeasure()) return kUnmeasuredHeight;
  // The prompt uses its own font at the edit font's height, as DrawTextHint draws it.
  TFontData f = FFontHint->FontData();
  f.Height = Font()->Height();
  TBitmap32 probe(1, 1);
  probe.Font() = f;
  return probe.TextHeight(u"Wg");
}

// Chooses FFirstDisplayChar so that the caret stays inside the text area: a caret left of the
// first drawn character scrolls back to it, and a caret to its right pulls the start forward until
// the text between start and caret fits.
void TYxSkinPngEdit::CalcFirstDisplayChar() {
  if (FText.empty()) return;
  int f = FFirstDisplayChar;
  // f-1 is the unit offset of the first drawn character, so a caret at 0 still gives f = 1.
  if (FCursorPos < f) f = std::max(FCursorPos, 1);
  f = std::clamp(f, 1, Len(FText));
  if (InsidePair(FText, f - 1)) --f;
  const int avail = Width() - ScrollMargins();
  // No room at all: start from the first character.
  if (avail <= 0) {
    FFirstDisplayChar = 1;
    return;
  }
  // Example: with an area of 50 pixels, characters 10 wide, the caret at 8 and f at 1, the walk
  // adds 10, 20, 30 and 40 and stops before 50, so pos is 4 and f becomes 5; the walk never goes
  // back past the current start.
  if (CanMeasure() && FCursorPos > f - 1) {
    // Walk back from the caret over what fits: the first character drawn
    // moves right only as far as the text before the caret needs.
    int pos = FCursorPos, sum = 0;
    while (pos > f - 1) {
      const int n = CharLenBefore(FText, pos);
      const int w = GetTextWidth(pos - n + 1, FText);
      if (sum + w >= avail) break;
      sum += w;
      pos -= n;
    }
    f = pos + 1;
  }
  f = std::clamp(f, 1, Len(FText));
  if (InsidePair(FText, f - 1)) --f;
  FFirstDisplayChar = f;
}

// ================================================================ drawing

void TYxSkinPngEdit::DrawBody(TBitmap32* B) {
  if (FBorderVisible) {
    TYxSkinImage* pic = nullptr;
    // Focused or under the pointer uses the hot frame, falling back to the normal frame when there
    // is none.
    if (Focused() || FHot) pic = FBorderHot.empty() ? nullptr : TYxSkinResManagerObj()->GetImageByName(FBorderHot, true);
    if (!pic && !FBorderNormal.empty()) pic = TYxSkinResManagerObj()->GetImageByName(FBorderNormal, true);
    if (pic && !pic->Empty()) {
      // The frame is cut into thirds: a 30x24 picture gives the rectangle 10,8 to 20,16 for
      // DrawBitmapCapInsets.
      const int w3 = std::max(pic->Width() / 3, 1), h3 = std::max(pic->Height() / 3, 1);
      DrawBitmapCapInsets(pic, B, TRect(w3, h3, 2 * w3, 2 * h3), false);
    }
  }
  // A colour other than white fills inside a 2-pixel border; white leaves the frame as drawn.
  if (ColorToRGB(Color()) != clWhite) B->FillRectS(2, 2, Width() - 2, Height() - 2, OpaqueColor32(Color()));
  // Offsets from before the items are laid out, to see whether they moved.
  const int left = FLeftOffset, right = FRightOffset;
  DrawItems(B);
  // The items decide how much room the text has: keep the caret in it.
  if (left != FLeftOffset || right != FRightOffset) CalcFirstDisplayChar();
  DrawTextHint(B);
  // Pending CharCase or TextKind changes are applied here with Filter false, so only the case is
  // converted and the kind filter is not run on the existing text.
  if (FCharCaseChanged || FTextKindChanged) {
    FText = TextHandle(FText, false, false);
    FCharCaseChanged = FTextKindChanged = false;
  }
  DrawTexts(B);
}

void TYxSkinPngEdit::DrawTextHint(TBitmap32* B) {
  // The prompt shows only over empty text, and while focused only when TextHintHideInKey is set.
  if (!FText.empty() || FTextHint.empty()) return;
  if (Focused() && !FTextHintHideInKey) return;
  // Keeps the prompt at the edit font's height.
  if (FFontHint->Height() != Font()->Height()) FFontHint->SetHeight(Font()->Height());
  TFontData f = FFontHint->FontData();
  if (!Enabled()) f.Color = kDisabledText;
  const int x = GetDPIScaledPixels(this, FLeftOffset) +
                GetDPIScaledPixels(this, FSpace->GetActive() ? FSpace->GetLeft() : kPlainPadding);
  // With Space active the top margin places the line; otherwise the prompt is centred vertically.
  const int y = FSpace->GetActive() ? GetDPIScaledPixels(this, FSpace->GetTop()) : (Height() - GetTextHintHeight()) / 2;
  // Clipped to the text area, so a long prompt stops before right-side items.
  const TRect clip(std::max(x, 0), 0, std::max(TextRight(), x), B->Height());
  const TFontData saved = B->Font();
  B->Font() = f;
  B->Textout(x, y, clip, FTextHint);
  B->Font() = saved;
}

void TYxSkinPngEdit::DrawTexts(TBitmap32* B) {
  const int y = FSpace->GetActive() ? GetDPIScaledPixels(this, FSpace->GetTop()) : (Height() - GetTextHeight()) / 2;
  int x = TextLeft();
  const int limit = TextRight();
  FCursorXPos = x;
  const TFontData saved = B->Font();
  B->Font() = Font()->FontData();
  if (!Enabled()) B->Font().Color = kDisabledText;
  const TRect oldClip = B->ClipRect();
  // The text stays inside its area, off the items and the frame.
  B->SetClipRect(TRect(std::max(x, 0), 0, std::max(limit, x), B->Height()));
  const int first = std::clamp(FFirstDisplayChar - 1, 0, Len(FText));
  const int s = SelStart(), e = s + SelLength();
  // caretX stays -1 until the loop reaches the caret's position.
  int caretX = FCursorPos == first ? x : -1;
  for (int i = first; i < Len(FText);) {
    const int n = CharLen(FText, i);
    DrawText(B, x, y, FText.substr(size_t(i), size_t(n)), i >= s && i < e);
    x += GetTextWidth(i + 1, FText);
    i += n;
    // The caret sits after the character that ends at its position.
    if (i == FCursorPos) caretX = x;
    // Characters past the right edge are not drawn; the last one drawn may be cut by the clip.
    if (x >= limit) break;
  }
  B->SetClipRect(oldClip);
  B->Font() = saved;
  // A caret outside the drawn part (the text area is too narrow for it)
  // stays at the nearer edge.
  if (caretX < 0) caretX = FCursorPos < first ? TextLeft() : x;
  // Also gives the keyboard context menu its place, through CaretScreenPoint.
  FCursorXPos = caretX;
  if (Focused() && FCursorShowing) DrawCursor(B, FCursorXPos, FCursorPos);
}

void TYxSkinPngEdit::DrawText(TBitmap32* B, int X, int Y, const String& S, bool Selected) {
  const bool highlight = Selected && Enabled();
  // A fully opaque highlight covers the plain drawing anyway.
  if (!highlight || FSelColorAlpha != 255) B->Textout(X, Y, S);
  if (!highlight) return;
  const TColor saved = B->Font().Color;
  if (FSelColorAlpha == 255) B->Font().Color = ColorToRGB(clHighlightText);
  const int w = GetTextWidth(1, Len(S), S);
  // The highlight colour takes SelColorAlpha as its alpha: 128 lays a half-strength tint over the
  // text already drawn.
  const TColor32 fill = (Color32(clHighlight) & 0x00FFFFFFu) | (TColor32(FSelColorAlpha) << 24);
  // One pixel more above and below than the text line.
  B->FillRectTS(X, Y - 1, X + w, Y + GetTextHeight() + 1, fill);
  B->Textout(X, Y, S);
  B->Font().Color = saved;
}

void TYxSkinPngEdit::DrawCursor(TBitmap32* B, int X, int) {
  if (!FCursorVisible) return;
  const int th = GetTextHeight();
  // The line runs from one scaled pixel above the text top to one below its bottom, clipped to the
  // bitmap.
  int top = (FSpace->GetActive() ? GetDPIScaledPixels(this, FSpace->GetTop()) : (B->Height() - th) / 2) -
            GetDPIScaledPixels(this, 1);
  top = std::max(top, 0);
  const int bottom = std::min(top + th + GetDPIScaledPixels(this, 2), B->Height());
  if (bottom > top) B->VertLineS(X, top, bottom - 1, OpaqueColor32(FCursorColor));
}

// ================================================================ items

TYxEditItem* TYxSkinPngEdit::CreateNewItem(TYxEditItems* Collection) {
  // Builds an instance of GetItemClass and puts it into the given collection or the edit's own; an
  // object that is not a TYxEditItem is deleted and nullptr returned.
  TYxEditItems* items = Collection ? Collection : FItems.get();
  TClass cls = GetItemClass();
  // Constructed without a collection, then attached below.
  TObject* obj = cls && cls->Construct ? cls->Construct(nullptr) : nullptr;
  auto* item = dynamic_cast<TYxEditItem*>(obj);
  if (!item) {
    delete obj;
    return nullptr;
  }
  item->SetCollection(items);
  return item;
}

void TYxSkinPngEdit::ItemRemoving(TCollectionItem* Item) {
  // Only the addresses are compared; Item is not dereferenced.
  if (static_cast<const void*>(Item) == static_cast<const void*>(FCheckItem)) FCheckItem = nullptr;
}

void TYxSkinPngEdit::SetShowCheckBox(bool V) {
  if (V == FShowCheckBox) return;
  FShowCheckBox = V;
  // A stored check item is taken over once loading ends.
  if (ComponentState().Contains(csLoading)) return;
  if (V) {
    if (!FCheckItem) {
      // The check item is an ordinary button item at 5,6 in 96-DPI pixels, given the check
      // pictures.
      FCheckItem = FItems->Add();
      FCheckItem->Pos()->SetX(5);
      FCheckItem->Pos()->SetY(6);
      UpdateCheckPictures();
    }
    // Hiding keeps the item, so its place and pictures survive turning the box off and on.
    FCheckItem->SetVisible(true);
  } else if (FCheckItem) {
    FCheckItem->SetVisible(false);
  }
}

void TYxSkinPngEdit::SetChecked(bool V) {
  if (V == FChecked) return;
  FChecked = V;
  UpdateCheckPictures();
}

void TYxSkinPngEdit::UpdateCheckPictures() {
  if (!FCheckItem) return;
  FCheckItem->SetImage(FChecked ? kCheckedPic : kUncheckedPic);
  FCheckItem->SetImageHot(FChecked ? kCheckedHotPic : kUncheckedHotPic);
}

// The left reservation is the furthest right edge of left-aligned items; the right one is the
// furthest distance from any other item's left edge to the edit's right edge, e.g. an item at 30
// in an edit 200 pixels wide reserves 30. Only visible items with MakeSpace count.
void TYxSkinPngEdit::UpdateItemSpace() {
  int left = 0, right = 0;
  for (int i = 0; i < FItems->Count(); ++i) {
    TYxEditItem* it = FItems->Items(i);
    if (!it->Visible() || !it->MakeSpace()) continue;
    const TRect r = it->Rect();
    if (it->Pos()->GetAlign() == agLeft)
      left = std::max(left, r.Right);
    else
      right = std::max(right, Width() - r.Left);
  }
  FLeftOffset = std::max(left, 0);
  FRightOffset = std::max(right, 0);
}

void TYxSkinPngEdit::DrawItems(TBitmap32* B) {
  // The reservations follow the visible items as they are now, so they also
  // shrink when an item moves, hides or gets a smaller picture.
  UpdateItemSpace();
  TYxSkinResManager* res = TYxSkinResManagerObj();
  auto picture = [res](const TYxResID& Id) -> TYxSkinImage* {
    TYxSkinImage* p = Id.empty() ? nullptr : res->GetImageByName(Id, true);
    return p && !p->Empty() ? p : nullptr;
  };
  for (int i = 0; i < FItems->Count(); ++i) {
    TYxEditItem* it = FItems->Items(i);
    if (!it->Visible()) continue;
    const int a = GetDPIScaledPixels(this, it->Pos()->GetX());
    const int y = GetDPIScaledPixels(this, it->Pos()->GetY());
    // Same placement as TYxEditItem::Rect, which hover and click use.
    const int x = it->Pos()->GetAlign() == agLeft ? a : Width() - a;
    TYxSkinImage* pic = nullptr;
    switch (it->Kind()) {
      case ikText: {
        // A scaled copy of the item's font, so the item keeps its 96-DPI size.
        TFont f;
        f.Assign(it->Font());
        SetDPIScaledFont(this, &f);
        const TFontData saved = B->Font();
        B->Font() = f.FontData();
        if (!Enabled()) B->Font().Color = kDisabledText;
        B->Textout(x, y, it->Text());
        B->Font() = saved;
        break;
      }
      case ikButton:
        // A hot button shows its pressed picture while the left button is down, else its hot
        // picture; each missing picture falls back to the next, down to Image.
        if (FItems->HotIndex() == i) {
          if (FMouseButtons.Contains(mbLeft)) pic = picture(it->ImagePress());
          if (!pic) pic = picture(it->ImageHot());
        }
        if (!pic) pic = picture(it->Image());
        break;
      case ikImage: pic = picture(it->Image()); break;
    }
    if (pic) pic->DrawTo(*B, x, y);
  }
}

// The first visible, enabled, non-image item under the pointer becomes hot; moving within the same
// item does nothing.
void TYxSkinPngEdit::HoverItems(int X, int Y) {
  const TPoint pt(X, Y);
  for (int i = 0; i < FItems->Count(); ++i) {
    TYxEditItem* it = FItems->Items(i);
    if (!it->Visible() || !it->Enabled() || it->Kind() == ikImage) continue;
    if (!PtInRect(it->Rect(), pt)) continue;
    if (FItems->HotIndex() == i) return;
    FItems->SetHotIndex(i);
    // Shows the item's cursor and, when it has a hint, a hint window 16 pixels below and right of
    // the mouse, sized to the text plus 8 and 2 pixels.
    SetCursor(it->Curosor());
    Invalidate();
    if (it->Hint().empty()) {
      if (FHintWindow) FHintWindow->ReleaseHandle();
      return;
    }
    if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
    TCanvas* c = FHintWindow->Canvas();
    c->Font()->Assign(FHintWindow->Font());
    const int w = c->TextWidth(it->Hint()), h = c->TextHeight(it->Hint());
    TPoint m;
    GetCursorPos(&m);
    FHintWindow->ActivateHint(TRect(m.X + 16, m.Y + 16, m.X + 16 + w + 8, m.Y + 16 + h + 2), it->Hint());
    return;
  }
  // The pointer is over no item, so any previous hot item is cleared.
  if (FItems->HotIndex() >= 0) ClearHotItem();
}

void TYxSkinPngEdit::ClearHotItem() {
  if (FItems->HotIndex() < 0) return;
  FItems->SetHotIndex(-1);
  // Back to the I-beam, or the default cursor when CursorVisible is off.
  SetCursor(FCursorVisible ? crIBeam : crDefault);
  if (FHintWindow) FHintWindow->ReleaseHandle();
  Invalidate();
}

bool TYxSkinPngEdit::ClickItems(int X, int Y) {
  const TPoint pt(X, Y);
  // The check box toggles before the loop, so a check item's OnClick already sees the new Checked;
  // only the first item under the point in collection order is clicked.
  if (FShowCheckBox && FCheckItem && PtInRect(FCheckItem->Rect(), pt)) SetChecked(!FChecked);
  for (int i = 0; i < FItems->Count(); ++i) {
    TYxEditItem* it = FItems->Items(i);
    if (!it->Visible() || !it->Enabled() || it->Kind() == ikImage) continue;
    if (!PtInRect(it->Rect(), pt)) continue;
    it->Click();
    return true;
  }
  return false;
}

// ================================================================ context menu

TPopupMenu* TYxSkinPngEdit::GetPopupMenu() { return PopupMenu() ? PopupMenu() : FDefaultPopupMenu.get(); }

void TYxSkinPngEdit::DoDefaultPopupMenuPopupUp(TObject*) {
  // Rebuilt on each popup; clearing first keeps the entries from piling up.
  FDefaultPopupMenu->Items()->Clear();
  DoDefaultPopupMenu(FDefaultPopupMenu.get());
}

void TYxSkinPngEdit::DoDefaultPopupMenu(TPopupMenu* Menu) {
  // The Zh captions are used when YxEditSystemLocaleID returns 2052.
  const bool zh = YxEditSystemLocaleID() == 2052;
  String clip;
  const bool pasteable = GetClipboardText(clip) && !clip.empty();
  struct TEntry {
    int Tag;
    const char16_t* Zh;
    const char16_t* En;
    bool Enabled;
  };
  // Enabled states are fixed at popup time; the separator has Tag 0 and so gets no click handler.
  const TEntry entries[] = {
      {YX_EDIT_MENU_CUT, u"剪切", u"Cut", !FReadOnly},
      {YX_EDIT_MENU_COPY, u"复制", u"Copy", SelLength() > 0},
      {YX_EDIT_MENU_PASTE, u"粘贴", u"Paste", !FReadOnly && pasteable},
      {YX_EDIT_MENU_DELETE, u"删除", u"Delete", !FReadOnly && SelLength() > 0},
      {0, u"-", u"-", false},
      {YX_EDIT_MENU_SELECTALL, u"全选", u"Select All", !FText.empty()},
  };
  for (const TEntry& e : entries) {
    // Created with Menu as owner, then added to its items.
    auto* item = new TMenuItem(Menu);
    item->SetCaption(zh ? e.Zh : e.En);
    item->SetTag(e.Tag);
    item->SetEnabled(e.Enabled);
    if (e.Tag) item->SetOnClick([this](TObject* S) { MenuItemClick(S); });
    Menu->Items()->Add(item);
  }
}

// Picks the action by the sender's Tag; a tag without a case does nothing.
void TYxSkinPngEdit::MenuItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TComponent*>(Sender);
  if (!item) return;
  switch (int(item->Tag())) {
    case YX_EDIT_MENU_UNDO: Undo(); break;
    case YX_EDIT_MENU_CUT: CutToClipboard(); break;
    case YX_EDIT_MENU_COPY: CopyToClipboard(); break;
    case YX_EDIT_MENU_PASTE: PasteFromClipboard(); break;
    case YX_EDIT_MENU_DELETE: ClearSelection(); break;
    case YX_EDIT_MENU_SELECTALL: SelectAll(); break;
    default: break;
  }
}

// Screen point at the caret's x, halfway down the edit.
TPoint TYxSkinPngEdit::CaretScreenPoint() { return ClientToScreen(TPoint(FCursorXPos, Height() / 2)); }

// ================================================================ messages

void TYxSkinPngEdit::Dispatch(TMessage& M) {
  // Routes the messages the edit handles itself; each handler decides whether the base sees the
  // message too.
  switch (M.Msg) {
    case WM_GETDLGCODE: WMGetDlgCode(M); break;
    case WM_SETFOCUS: WMSetFocus(M); break;
    case WM_CONTEXTMENU: WMContextMenu(M); break;
    case WM_RBUTTONUP: WMRButtonUp(M); break;
    case WM_TIMER: WMTimer(M); break;
    case WM_SETTEXT: WMSetText(M); break;
    case WM_GETTEXT: WMGetText(M); break;
    case WM_GETTEXTLENGTH: WMGetTextLength(M); break;
    case CM_FONTCHANGED: CMFontChanged(M); break;
    case CM_MOUSEENTER: CMMouseEnter(M); break;
    case CM_MOUSELEAVE: CMMouseLeave(M); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(M); break;
    default: inherited::Dispatch(M); break;
  }
}

void TYxSkinPngEdit::WMGetDlgCode(TMessage& M) { M.Result = YX_EDIT_DLGCODE; }

void TYxSkinPngEdit::WMSetFocus(TMessage& M) {
  // Base first, then the caret shows at once and starts blinking.
  inherited::Dispatch(M);
  FCursorShowing = true;
  StartBlinkTimer();
}

void TYxSkinPngEdit::WMRButtonUp(TMessage& M) {
  // The release asks for the context menu through the default window
  // procedure; where that does not happen, the edit asks itself.
  const int seen = FContextMenus;
  inherited::Dispatch(M);
  // FContextMenus counts WM_CONTEXTMENU arrivals, so an unchanged count means the base produced
  // none; a handle lost during the base call ends the work.
  if (FContextMenus != seen || !HandleAllocated()) return;
  // LParam holds client coordinates; WM_CONTEXTMENU takes screen ones, with the window as WParam.
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  p = ClientToScreen(p);
  Perform(WM_CONTEXTMENU, WPARAM(GetHandleNoCreate()), MAKELPARAM(p.X, p.Y));
}

void TYxSkinPngEdit::WMContextMenu(TMessage& M) {
  ++FContextMenus;
  TPoint p(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
  // From the keyboard: at the caret.
  if (p.X == -1 && p.Y == -1) p = CaretScreenPoint();
  bool handled = false;
  // OnContextPopup gets client coordinates and can set handled to stop the menu.
  if (OnContextPopup) OnContextPopup(this, ScreenToClient(p), handled);
  if (handled) {
    M.Result = 1;
    return;
  }
  TPopupMenu* menu = GetPopupMenu();
  // The edit's PopupMenu or, without one, the default menu; a menu with AutoPopup off falls
  // through to the base.
  if (menu && menu->AutoPopup()) {
    menu->SetPopupComponent(this);
    menu->Popup(p.X, p.Y);
    M.Result = 1;
    return;
  }
  inherited::Dispatch(M);
}

// Other timers go to the base; each caret tick flips the caret, and a tick after focus was lost
// stops the timer and hides it.
void TYxSkinPngEdit::WMTimer(TMessage& M) {
  if (UINT_PTR(M.WParam) != YX_EDIT_CARET_TIMER) {
    inherited::Dispatch(M);
    return;
  }
  if (Designing()) return;
  if (Focused()) {
    FCursorShowing = !FCursorShowing;
  } else {
    StopBlinkTimer();
    FCursorShowing = false;
  }
  Invalidate();
}

void TYxSkinPngEdit::WMSetText(TMessage& M) {
  // BlockWinMsg makes the edit ignore WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
  if (FBlockWinMsg) return;
  auto* t = reinterpret_cast<const char16_t*>(M.LParam);
  // A null LParam clears the text; SetText cuts, filters and fires OnChange as for a property
  // change.
  SetText(t ? String(t) : String());
  M.Result = 1;
}

void TYxSkinPngEdit::WMGetText(TMessage& M) {
  auto* buf = reinterpret_cast<char16_t*>(M.LParam);
  if (FBlockWinMsg || !buf || M.WParam == 0) return;
  // WParam is the buffer size including the terminating zero: a 6-unit buffer takes 5 units of
  // "abcdefgh", and 5 is returned.
  const size_t n = std::min(FText.size(), size_t(M.WParam) - 1);
  std::copy_n(FText.data(), n, buf);
  buf[n] = 0;
  M.Result = LRESULT(n);
}

void TYxSkinPngEdit::WMGetTextLength(TMessage& M) {
  if (FBlockWinMsg) return;
  // Length in UTF-16 units, without the terminator.
  M.Result = LRESULT(FText.size());
}

void TYxSkinPngEdit::CMFontChanged(TMessage& M) {
  inherited::Dispatch(M);
  // The cached widths belong to the old font.
  FMeasureValid = false;
  CalcFirstDisplayChar();
  // Repaints through Change without firing OnChange, since the text is unchanged.
  FCMFontChanged = true;
  Change();
  FCMFontChanged = false;
}

void TYxSkinPngEdit::CMMouseEnter(TMessage& M) {
  inherited::Dispatch(M);
  // Only an LParam of 0 is acted on, and nothing at design time; then the cursor follows
  // CursorVisible and the hot frame is drawn.
  if (M.LParam != 0 || Designing()) return;
  SetCursor(FCursorVisible ? crIBeam : crDefault);
  FHot = true;
  Invalidate();
}

void TYxSkinPngEdit::CMMouseLeave(TMessage& M) {
  inherited::Dispatch(M);
  if (M.LParam != 0 || Designing()) return;
  FHot = false;
  // Leaving also drops the hot item, with its hint and cursor.
  ClearHotItem();
  Invalidate();
}

void TYxSkinPngEdit::CMEnabledChanged(TMessage& M) {
  inherited::Dispatch(M);
  // The text, the prompt and the text items take the disabled colour on the repaint.
  Invalidate();
}

}  // namespace yx
