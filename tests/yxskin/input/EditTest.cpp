// The skin edit on the headless desktop: keyboard and mouse walks (text,
// caret, selection), surrogate pairs, the clipboard, the input filters, the
// length limit and read-only mode, the context menu and its actions, the
// window text messages, the caret blink on the virtual clock, the prompt,
// scrolling that looks only at the visible text, drawing hooks of masked
// edits, streaming, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/forms/uYxSkinReg.h"
#include "yxskin/input/uYxSkinEdit.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Near;

// Opens the protected measuring and drawing steps for tests, and counts
// how often a character is measured.
class TEditProbe : public TYxSkinEdit {
  YX_CLASS(TEditProbe, TYxSkinEdit)
 public:
  // Passes the owner straight through; with a null owner and no parent the probe measures nothing,
  // as WithoutAParentNothingIsMeasured shows.
  explicit TEditProbe(TComponent* AOwner) : TYxSkinEdit(AOwner) {}
  using TYxSkinPngEdit::GetTextHeight;
  using TYxSkinPngEdit::TextHandle;
  // Incremented only by the single-character GetTextWidth override. Tests reset it to 0 before an
  // action, then read it after Flush to bound how many characters were measured.
  int Measured = 0;
  int ChangesWithoutEvent = 0;
  // Writes the protected copy-blocking flag that TMaskedEdit sets in its constructor, so a test
  // can switch it on an ordinary probe.
  void SetDisableCopy(bool V) { FDisableCopy = V; }
  // The x of a caret position among the visible characters.
  int XOf(int Pos) {
    // Starts at TextLeft, where the first displayed character is drawn once items and padding have
    // been subtracted.
    int x = TextLeft();
    // FirstDisplayChar is 1-based, so i starts at its 0-based index and each step adds the width
    // of character i + 1. For example, with FirstDisplayChar 1 and Pos 2 it adds the widths of
    // characters 1 and 2. A Pos at or before the first displayed character adds nothing and gives
    // TextLeft. Every call here also raises Measured.
    for (int i = FirstDisplayChar() - 1; i < Pos; ++i) x += GetTextWidth(i + 1, Text());
    return x;
  }

  // Counts, then delegates, so the measured widths stay those of the real font.
  int GetTextWidth(int Index, const String& S) override {
    ++Measured;
    return TYxSkinPngEdit::GetTextWidth(Index, S);
  }
  // The ranged overload is passed through uncounted, so Measured reflects only per-character
  // measuring.
  int GetTextWidth(int Index, int Count, const String& S) override {
    return TYxSkinPngEdit::GetTextWidth(Index, Count, S);
  }
};

// A masked edit as a password edit builds it on the hooks: every character
// is a 7-pixel dot, and nothing can be copied.
class TMaskedEdit : public TYxSkinEdit {
  YX_CLASS(TMaskedEdit, TYxSkinEdit)
 public:
  // With the copy flag set, Ctrl+C and Ctrl+X leave both clipboard and text alone while Ctrl+V
  // still pastes, as AMaskedEditNeitherCopiesNorCuts checks.
  explicit TMaskedEdit(TComponent* AOwner) : TYxSkinEdit(AOwner) { FDisableCopy = true; }
  // Every character is this wide, so caret and hit-test positions are plain multiples: 8
  // characters put the caret at TextLeft + 56.
  static constexpr int kDot = 7;
  // The dot colour that the drawing test looks for pixel by pixel.
  static constexpr TColor32 kDotColor = 0xFF10A010;

 protected:
  // Index is 1-based. Any index inside the string is one dot wide; 0 or past the end measures 0.
  int GetTextWidth(int Index, const String& S) override { return Index >= 1 && Index <= int(S.size()) ? kDot : 0; }
  int GetTextWidth(int Index, int Count, const String& S) override {
    int n = 0;
    // Walks the 0-based units of the 1-based range Index..Index+Count-1, clipped to the string's
    // length. A low surrogate right after a high surrogate is skipped, so a pair counts as one
    // dot. For example, "a" + pair with Index 1, Count 3 visits units 0, 1 and 2, skips unit 2,
    // and gives n = 2, that is 14 pixels.
    for (int i = Index - 1; i < std::min(Index - 1 + Count, int(S.size())); ++i)
      if (!(i > 0 && S[size_t(i)] >= 0xDC00 && S[size_t(i)] <= 0xDFFF && S[size_t(i) - 1] >= 0xD800 &&
            S[size_t(i) - 1] <= 0xDBFF))
        ++n;
    // A lone surrogate is not skipped, so it counts as a dot of its own.
    return n * kDot;
  }
  // Ignores the glyphs and draws one square per call, in blue when selected so the highlight stays
  // visible. The dot starts one pixel right of X, which leaves a gap between neighbouring dots
  // that the dot count relies on.
  void DrawText(TBitmap32* B, int X, int Y, const String&, bool Selected) override {
    B->FillRectS(X + 1, Y + 4, X + kDot - 1, Y + 4 + kDot - 2, Selected ? 0xFF2020E0 : kDotColor);
  }
};

// A popup menu that records where it was asked to open.
class TRecordingMenu : public TPopupMenu {
  YX_CLASS(TRecordingMenu, TPopupMenu)
 public:
  explicit TRecordingMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
  // Screen points handed to Popup, in call order.
  std::vector<TPoint> Calls;
  // Records instead of opening a menu, so nothing is shown and the test goes on at once.
  void Popup(int X, int Y) override { Calls.push_back(TPoint(X, Y)); }
};

// Restores an environment variable when the test ends.
class TEnvScope {
 public:
  // Remembers whether the variable existed and its old value. A null Value removes the variable, a
  // non-null one overwrites it.
  TEnvScope(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) {
      FHad = true;
      FOld = old;
    }
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  // Puts back the old value, or removes the variable if it was unset when the scope began.
  ~TEnvScope() {
    if (FHad)
      setenv(FName.c_str(), FOld.c_str(), 1);
    else
      unsetenv(FName.c_str());
  }

 private:
  // FOld is meaningful only when FHad is true.
  std::string FName, FOld;
  bool FHad = false;
};

// Returns the clipboard text so it can be compared in one expression.
String Clip() {
  String t;
  GetClipboardText(t);
  return t;
}

// Base for the edit tests: every test gets a fixed locale and a cleared popup hook. Shown must be
// called before E or F is used.
class Edit : public test::SkinControlTest {
 protected:
  void SetUp() override {
    test::SkinControlTest::SetUp();
    // The locale must not decide what these tests see unless they ask.
    FLang = std::make_unique<TEnvScope>("LANG", "C");
    // Clearing LC_ALL and LC_MESSAGES leaves LANG alone to decide. These two override LANG in the
    // locale lookup, as the cases in ChineseCaptionsUnderTheChineseLocale show.
    FAll = std::make_unique<TEnvScope>("LC_ALL", nullptr);
    FMessages = std::make_unique<TEnvScope>("LC_MESSAGES", nullptr);
  }
  void TearDown() override {
    // The hook is cleared first because a test's lambda captures that test's locals, which are
    // gone by now.
    PopupMenuHook = nullptr;
    // The scopes are released in the reverse order of their creation.
    FMessages.reset();
    FAll.reset();
    FLang.reset();
    test::SkinControlTest::TearDown();
  }

  // A shown form with a probe edit W pixels wide; focused when asked.
  TEditProbe* Shown(int W = 200, bool Focus = true) {
    F = MakeForm(400, 200);
    // Always 26 pixels high, the edit's default height, so y 13 in At is the middle of the text
    // line.
    E = Add<TEditProbe>(F, TRect(20, 20, 20 + W, 46));
    F->Show();
    // Lets the showing and painting messages run before the test touches the edit.
    Headless().ProcessPending();
    // Some tests pass false because they check what the first focusing click or SetFocus does.
    if (Focus) {
      E->SetFocus();
      Headless().ProcessPending();
    }
    return E;
  }
  // Where a caret position is on screen (vertically in the text).
  TPoint At(int Pos) { return E->ClientToScreen(TPoint(E->XOf(Pos), 13)); }

  // Keys: "Left", "S-Left" (Shift), "C-Left" (Ctrl), "CS-Left", "C-c", or
  // ">text" typed.
  static void Keys(const std::vector<std::string>& List) {
    // Each entry is sent whole before the next one, so a list replays a key sequence in order.
    for (const std::string& k : List) {
      // Text after '>' is typed unit by unit. Each byte is widened to char16_t, so only ASCII text
      // comes out right; non-ASCII is typed with Headless().TypeText directly.
      if (!k.empty() && k[0] == '>') {
        String t;
        for (char c : k.substr(1)) t += char16_t(c);
        Headless().TypeText(t);
        continue;
      }
      bool shift = false, ctrl = false;
      std::string name = k;
      const size_t dash = k.find('-');
      // A dash counts as a separator only when something follows it. For "S-Left" the prefix is
      // "S" and the name "Left"; a name without a dash, like "Back", is used as it stands.
      if (dash != std::string::npos && dash + 1 < k.size()) {
        // Any 'S' in the prefix adds Shift and any 'C' adds Ctrl; other letters are ignored, so
        // "CS" means both.
        for (char c : k.substr(0, dash)) {
          shift |= c == 'S';
          ctrl |= c == 'C';
        }
        name = k.substr(dash + 1);
      }
      int vk = 0;
      // A one-letter name maps to its upper-case letter, which is the virtual-key code of letter
      // keys, so "C-c" presses Ctrl with 'C'.
      if (name == "Left") vk = VK_LEFT;
      else if (name == "Right") vk = VK_RIGHT;
      else if (name == "Home") vk = VK_HOME;
      else if (name == "End") vk = VK_END;
      else if (name == "Back") vk = VK_BACK;
      else if (name == "Del") vk = VK_DELETE;
      else if (name == "Up") vk = VK_UP;
      else if (name == "Down") vk = VK_DOWN;
      else if (name.size() == 1) vk = std::toupper(static_cast<unsigned char>(name[0]));
      // An unknown name fails the test, and the assertion returns from Keys, skipping the rest of
      // the list.
      ASSERT_NE(vk, 0) << k;
      // Modifiers go down before the key and come up after it in reverse order, as a user would
      // press them.
      if (ctrl) Headless().KeyDown(VK_CONTROL);
      if (shift) Headless().KeyDown(VK_SHIFT);
      Headless().KeyPress(vk);
      if (shift) Headless().KeyUp(VK_SHIFT);
      if (ctrl) Headless().KeyUp(VK_CONTROL);
    }
  }

  TForm* F = nullptr;
  TEditProbe* E = nullptr;
  // Held as pointers so SetUp can create them after the base setup and TearDown can release them
  // before the base teardown.
  std::unique_ptr<TEnvScope> FLang, FAll, FMessages;
};

// ---------------------------------------------------------------- construction

TEST_F(Edit, Defaults) {
  // A bare edit with no owner or parent, so only construction defaults are seen, not anything a
  // paint would compute.
  TYxSkinEdit e(nullptr);
  EXPECT_EQ(e.Width(), 120);
  EXPECT_EQ(e.Height(), 26);
  EXPECT_EQ(e.Color(), clWhite);
  EXPECT_TRUE(e.TabStop());
  EXPECT_EQ(e.Cursor(), crIBeam);
  // Mouse capture is what keeps a drag selecting when the pointer leaves the edit.
  EXPECT_TRUE(e.ControlStyle.Contains(csCaptureMouse));
  EXPECT_TRUE(e.ControlStyle.Contains(csClickEvents));
  EXPECT_TRUE(e.ControlStyle.Contains(csDoubleClicks));
  EXPECT_EQ(e.FirstDisplayChar(), 1);
  EXPECT_EQ(e.GetMaxLength(), 0);
  EXPECT_FALSE(e.ReadOnly());
  EXPECT_EQ(e.CharCase(), ecNormal);
  EXPECT_EQ(e.TextKind(), tkAll);
  // The prompt's font colour is a light grey, given in TColor's blue-green-red order.
  EXPECT_EQ(e.FontHint()->Color(), TColor(0xB2B2B2));
  EXPECT_EQ(e.CursorColor(), clBlack);
  EXPECT_TRUE(e.CursorVisible());
  EXPECT_TRUE(e.AutoSelect());
  EXPECT_EQ(e.SelColorAlpha(), 255);
  EXPECT_TRUE(e.BorderVisible());
  EXPECT_EQ(e.BorderNormal(), u"YxSkinBorderNormal");
  EXPECT_EQ(e.BorderHot(), u"YxSkinBorderHot");
  EXPECT_TRUE(e.Space()->GetActive());
  // The padding defaults to 4 at the sides and 6 at top and bottom.
  EXPECT_EQ(e.Space()->GetLeft(), 4);
  EXPECT_EQ(e.Space()->GetTop(), 6);
  EXPECT_EQ(e.Space()->GetRight(), 4);
  EXPECT_EQ(e.Space()->GetBottom(), 6);
  EXPECT_EQ(e.EdItems()->Count(), 0);
  EXPECT_EQ(e.EdItems()->HotIndex(), -1);
  EXPECT_FALSE(e.CanUndo());
  EXPECT_FALSE(e.Modified());
  // On this parentless edit a request to mark it modified still reads back false.
  e.SetModified(true);
  EXPECT_FALSE(e.Modified());
  // The default menu stays empty until it is opened; each opening fills it for the current state.
  EXPECT_EQ(e.DefaultPopupMenu()->Items()->Count(), 0);
  // With no menu of its own, GetPopupMenu returns the default one.
  EXPECT_EQ(e.GetPopupMenu(), e.DefaultPopupMenu());
}

// Without a parent nothing can be measured: widths 0, heights 12.
TEST_F(Edit, WithoutAParentNothingIsMeasured) {
  TEditProbe e(nullptr);
  e.SetText(u"hello");
  EXPECT_EQ(e.GetTextWidth(1, 5, e.Text()), 0);
  EXPECT_EQ(e.GetTextHeight(), 12);
  // The caret can still be placed within the text's length, and with nothing measured no scrolling
  // happens.
  e.SetCursorPos(5);
  EXPECT_EQ(e.CursorPos(), 5);
  EXPECT_EQ(e.FirstDisplayChar(), 1);
}

TEST_F(Edit, PublishedPropertiesFollowTheirClass) {
  for (const char* name : {"TextHint", "TextHintHideInKey", "CursorColor", "DisableIME"}) {
    // These four are published on the base class TYxSkinPngEdit.
    EXPECT_NE(GetPropInfo(TYxSkinPngEdit::StaticClass(), name), nullptr) << name;
  }
  // MaxLength is published only on TYxSkinEdit, not on TYxSkinPngEdit.
  EXPECT_EQ(GetPropInfo(TYxSkinPngEdit::StaticClass(), "MaxLength"), nullptr);
  for (const char* name : {"Text", "MaxLength", "ReadOnly", "CharCase", "TextKind", "FontHint", "CursorVisible",
                           "AutoSelect", "SelColorAlpha", "BorderVisible", "BorderNormal", "BorderHot", "Space",
                           "EdItems", "ShowCheckBox", "Checked", "BlockWinMsg", "OnChange", "Font", "PopupMenu"}) {
    // Streaming depends on these names: a property not found here cannot be read from a form file.
    EXPECT_NE(GetPropInfo(TYxSkinEdit::StaticClass(), name), nullptr) << name;
  }
}

// ---------------------------------------------------------------- keyboard walks

struct TKeyWalk {
  const char* Name;
  const char16_t* Start;
  // Caret -1 means the end of Start.
  int Caret;  // where the caret is put first (-1: at the end)
  std::vector<std::string> Keys;
  const char16_t* Text;
  // Expected results after all keys; SelStart is the lower end of the selection whatever side the
  // caret is on.
  int CursorPos, SelStart, SelLength;
};

// Each row starts from Start with the caret at Caret, sends Keys, and compares. In "shift back
// over the anchor", the anchor is 2: S-Right selects 2..3, the first S-Left returns to 2, and the
// second selects 1..2. In the ctrl rows on "one two three", C-Left from 13 stops at 8, the start
// of "three", and C-Right from 0 stops at 4, past "one" and its space.
const TKeyWalk kWalks[] = {
    {"type at the end", u"", -1, {">abc"}, u"abc", 3, 3, 0},
    {"type in the middle", u"ad", 1, {">bc"}, u"abcd", 3, 3, 0},
    {"backspace", u"abcd", 2, {"Back"}, u"acd", 1, 1, 0},
    {"backspace at 0", u"abcd", 0, {"Back"}, u"abcd", 0, 0, 0},
    {"delete", u"abcd", 2, {"Del"}, u"abd", 2, 2, 0},
    {"delete at the end", u"abcd", -1, {"Del"}, u"abcd", 4, 4, 0},
    {"home and end", u"abcd", 2, {"Home", ">x", "End", ">y"}, u"xabcdy", 6, 6, 0},
    {"left and right", u"abcd", 2, {"Left", "Left", "Left", "Right"}, u"abcd", 1, 1, 0},
    {"up and down do nothing", u"abcd", 2, {"Up", "Down"}, u"abcd", 2, 2, 0},
    {"shift left selects", u"abcd", 3, {"S-Left", "S-Left"}, u"abcd", 1, 1, 2},
    {"shift right selects", u"abcd", 1, {"S-Right", "S-Right"}, u"abcd", 3, 1, 2},
    {"shift back over the anchor", u"abcd", 2, {"S-Right", "S-Left", "S-Left"}, u"abcd", 1, 1, 1},
    {"shift home", u"abcd", 3, {"S-Home"}, u"abcd", 0, 0, 3},
    {"shift end", u"abcd", 1, {"S-End"}, u"abcd", 4, 1, 3},
    {"typing replaces the selection", u"abcd", 1, {"S-Right", "S-Right", ">X"}, u"aXd", 2, 2, 0},
    {"backspace deletes the selection", u"abcd", 0, {"S-End", "Back"}, u"", 0, 0, 0},
    {"delete deletes the selection", u"abcd", 1, {"S-Right", "Del"}, u"acd", 1, 1, 0},
    {"a move collapses the selection", u"abcd", 1, {"S-Right", "S-Right", "Right"}, u"abcd", 4, 4, 0},
    {"ctrl left to the word start", u"one two three", -1, {"C-Left"}, u"one two three", 8, 8, 0},
    {"ctrl left twice", u"one two three", -1, {"C-Left", "C-Left"}, u"one two three", 4, 4, 0},
    {"ctrl left to 0", u"one two", 2, {"C-Left"}, u"one two", 0, 0, 0},
    {"ctrl right past the word", u"one two three", 0, {"C-Right"}, u"one two three", 4, 4, 0},
    {"ctrl right to the end", u"one two", 5, {"C-Right"}, u"one two", 7, 7, 0},
    {"ctrl shift left selects a word", u"one two", -1, {"CS-Left"}, u"one two", 4, 4, 3},
    {"ctrl a and ctrl z do nothing", u"abc", 1, {"C-a", "C-z"}, u"abc", 1, 1, 0},
};

class EditKeyWalk : public Edit, public ::testing::WithParamInterface<TKeyWalk> {};

TEST_P(EditKeyWalk, KeysGiveTextCaretAndSelection) {
  const TKeyWalk& w = GetParam();
  Shown();
  E->SetText(w.Start);
  // A Caret of -1 becomes the text's length, the end.
  E->SetCursorPos(w.Caret < 0 ? int(E->Text().size()) : w.Caret);
  Keys(w.Keys);
  EXPECT_EQ(E->Text(), String(w.Text));
  EXPECT_EQ(E->CursorPos(), w.CursorPos);
  EXPECT_EQ(E->SelStart(), w.SelStart);
  EXPECT_EQ(E->SelLength(), w.SelLength);
}

// Test names may hold only letters, digits and '_', so every other character becomes '_'; "type at
// the end" becomes "type_at_the_end".
INSTANTIATE_TEST_SUITE_P(Walks, EditKeyWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<TKeyWalk>& I) {
                           std::string n = I.param.Name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST_F(Edit, OnChangeFiresForEveryEditAndKeyEventsRunFirst) {
  Shown();
  std::vector<std::string> log;
  // Logging the length shows the text each change produced.
  E->OnChange = [&](TObject*) { log.push_back("change:" + std::to_string(E->Text().size())); };
  E->OnKeyPress = [&](TObject*, char16_t& K) { log.push_back(std::string("press:") + char(K)); };
  E->OnKeyDown = [&](TObject*, WORD& K, TShiftState) {
    if (K == VK_BACK) log.push_back("down:back");
  };
  // For each typed letter OnKeyPress runs before OnChange. Backspace reaches OnKeyDown, deletes
  // and fires OnChange, and only then does its "\b" character reach OnKeyPress, which enters
  // nothing.
  Keys({">ab", "Back"});
  // Backspace's character reaches OnKeyPress too, and enters nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"press:a", "change:1", "press:b", "change:2", "down:back", "change:1",
                                           "press:\b"}));
  // A key cleared by the application enters nothing (and changes nothing).
  log.clear();
  // Zeroing K in OnKeyPress drops the character: no insertion and no OnChange.
  E->OnKeyPress = [&](TObject*, char16_t& K) { K = 0; };
  Keys({">z"});
  EXPECT_EQ(E->Text(), u"a");
  EXPECT_TRUE(log.empty());
  // OnKeyDown clearing a key stops its action.
  E->OnKeyDown = [&](TObject*, WORD& K, TShiftState) { K = 0; };
  // Backspace would delete "a"; the zeroed key in OnKeyDown prevents it.
  Keys({"Back"});
  EXPECT_EQ(E->Text(), u"a");
}

TEST_F(Edit, TextSetterResetsCaretAndSelection) {
  Shown();
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  // SetText fires OnChange once, puts the caret at 0 and drops any selection.
  E->SetText(u"hello world");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(E->CursorPos(), 0);
  EXPECT_EQ(E->SelLength(), 0);
  E->SetText(u"hello world");
  EXPECT_EQ(changes, 1) << "the same text changes nothing";
  E->SelectAll();
  // Clear after SelectAll empties the text and fires OnChange once more.
  E->Clear();
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(changes, 2);
}

// The selection setters move the caret with them, so that what is typed next
// goes where the selection is and Shift+arrows work from its far end.
TEST_F(Edit, SelectionSettersMoveTheCaret) {
  Shown();
  E->SetText(u"abcdef");
  E->SetCursorPos(6);
  // SetSelStart moves the caret to the new start, 6 to 2, with an empty selection, so "X" is then
  // typed at 2.
  E->SetSelStart(2);
  EXPECT_EQ(E->CursorPos(), 2);
  EXPECT_EQ(E->SelLength(), 0);
  Keys({">X"});
  EXPECT_EQ(E->Text(), u"abXcdef");
  E->SetSelStart(1);
  // With start 1 and length 3 the caret goes to the far end, 4, so S-Left shrinks the selection
  // from there.
  E->SetSelLength(3);
  EXPECT_EQ(E->SelText(), u"bXc");
  EXPECT_EQ(E->CursorPos(), 4);
  Keys({"S-Left"});
  EXPECT_EQ(E->SelText(), u"bX");
  // Out-of-range values are clamped.
  E->SetSelStart(-5);
  EXPECT_EQ(E->SelStart(), 0);
  // The text "abXcdef" has 7 units, so 100 clamps to 7.
  E->SetSelStart(100);
  EXPECT_EQ(E->SelStart(), 7);
  E->SetSelStart(5);
  // From start 5 only 2 units remain, so 1000 clamps to 2.
  E->SetSelLength(1000);
  EXPECT_EQ(E->SelLength(), 2);
  E->SetSelLength(-3);
  EXPECT_EQ(E->SelLength(), 0);
  E->SetSelStart(2);
  // INT32_MAX from start 2 gives 5, the rest of the text; start plus length must not wrap around.
  E->SetSelLength(INT32_MAX);
  EXPECT_EQ(E->SelLength(), 5);
  E->SetCursorPos(-1);
  EXPECT_EQ(E->CursorPos(), 0);
  // A huge caret position clamps to the length, 7.
  E->SetCursorPos(1 << 30);
  EXPECT_EQ(E->CursorPos(), 7);
}

TEST_F(Edit, SelTextReplacesTheSelectionAndGetSelTextBufCopiesIt) {
  Shown();
  E->SetText(u"hello world");
  E->SetSelStart(6);
  E->SetSelLength(5);
  // The caret ends after the inserted text, 6 + 5 = 11, with no selection.
  E->SetSelText(u"there");
  EXPECT_EQ(E->Text(), u"hello there");
  EXPECT_EQ(E->CursorPos(), 11);
  EXPECT_EQ(E->SelLength(), 0);
  E->SetSelStart(0);
  E->SetSelLength(5);
  // The '#' fill shows which units GetSelTextBuf wrote.
  char16_t buf[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  // Size 3 copies "hel" and returns 3; the fourth unit stays '#'.
  EXPECT_EQ(E->GetSelTextBuf(buf, 3), 3);
  EXPECT_EQ(String(buf, 4), u"hel#") << "no terminating zero";
  // A larger buffer returns the full selection length, 5.
  EXPECT_EQ(E->GetSelTextBuf(buf, 8), 5);
  EXPECT_EQ(E->GetSelTextBuf(buf, 0), 0);
  // A zero size or a null buffer returns 0 and writes nothing.
  EXPECT_EQ(E->GetSelTextBuf(nullptr, 8), 0);
  // Deletes the selected "hello", keeping the space that followed.
  E->ClearSelection();
  EXPECT_EQ(E->Text(), u" there");
}

// ---------------------------------------------------------------- surrogate pairs

const String kSmile = u"\U0001F600";  // two units

TEST_F(Edit, SurrogatePairsAreOneCharacter) {
  Shown();
  E->SetText(u"a" + kSmile + u"b");
  // Units are a(0), high surrogate(1), low surrogate(2), b(3); 4 is the end.
  E->SetCursorPos(4);
  Keys({"Left"});
  EXPECT_EQ(E->CursorPos(), 3);
  // From 3, Left skips both units of the pair and lands on 1.
  Keys({"Left"});
  EXPECT_EQ(E->CursorPos(), 1) << "over the whole pair";
  Keys({"Right"});
  EXPECT_EQ(E->CursorPos(), 3);
  // From 3, Backspace removes both units and leaves the caret at 1.
  Keys({"Back"});
  EXPECT_EQ(E->Text(), u"ab") << "backspace deletes both units";
  EXPECT_EQ(E->CursorPos(), 1);
  E->SetText(u"a" + kSmile + u"b");
  E->SetCursorPos(1);
  // Delete from 1 removes the whole pair too.
  Keys({"Del"});
  EXPECT_EQ(E->Text(), u"ab");
  // The caret never stands inside a pair: it leaves in the direction it came.
  E->SetText(u"a" + kSmile + u"b");
  E->SetCursorPos(0);
  // From 0 the caret asked for 2, inside the pair, moves on to 3; from 4 it moves back to 1.
  E->SetCursorPos(2);
  EXPECT_EQ(E->CursorPos(), 3);
  E->SetCursorPos(4);
  E->SetCursorPos(2);
  EXPECT_EQ(E->CursorPos(), 1);
  // SetSelStart at 2, inside the pair, gives the pair's start, 1.
  E->SetSelStart(2);
  EXPECT_EQ(E->SelStart(), 1);
  // A length of 1 from 1 would end inside the pair, so it grows to 2 and ends at 3.
  E->SetSelLength(1);
  EXPECT_EQ(E->SelLength(), 2) << "a selection ends after a pair, not inside it";
  // Typed as two keys, a pair enters whole.
  E->SetText(u"");
  // TypeText sends the two units as separate keys; the edit holds the first until the second
  // arrives and enters them together.
  Headless().TypeText(kSmile);
  EXPECT_EQ(E->Text(), kSmile);
  EXPECT_EQ(E->CursorPos(), 2);
}

TEST_F(Edit, ShiftSelectionOverPairs) {
  Shown();
  E->SetText(kSmile + kSmile + u"x");
  E->SetCursorPos(0);
  // Each S-Right spans one pair, so two of them select four units.
  Keys({"S-Right", "S-Right"});
  EXPECT_EQ(E->SelLength(), 4);
  EXPECT_EQ(E->SelText(), kSmile + kSmile);
}

// ---------------------------------------------------------------- mouse

TEST_F(Edit, AClickPutsTheCaretAtTheNearestBoundary) {
  // 300 pixels hold the whole text unscrolled, and the edit starts unfocused so the first click
  // also has to focus it.
  Shown(300, false);
  E->SetText(u"WWWW iiii");
  // Boundaries among wide 'W's, the space and narrow 'i's, so the rounding is checked for both
  // wide and narrow characters.
  for (int pos : {0, 1, 2, 4, 5, 7, 9}) {
    // Keeps consecutive clicks from being taken as a double click, which would select a word.
    Headless().AdvanceTime(1000);  // no double clicks
    const TPoint p = At(pos);
    // Just left and just right of the boundary both land on it.
    Headless().Click(p.X - 1, p.Y);
    EXPECT_EQ(E->CursorPos(), pos) << "left of " << pos;
    Headless().AdvanceTime(1000);
    Headless().Click(p.X + 1, p.Y);
    EXPECT_EQ(E->CursorPos(), pos) << "right of " << pos;
    EXPECT_EQ(E->SelLength(), 0);
  }
  EXPECT_TRUE(E->Focused()) << "a click focuses the edit";
  // Beyond the text, in the padding and outside it: the end.
  Headless().AdvanceTime(1000);
  // Width - 2 lies right of the text, in the padding, and gives the end, 9.
  const TPoint end = E->ClientToScreen(TPoint(E->Width() - 2, 13));
  Headless().Click(end.X, end.Y);
  EXPECT_EQ(E->CursorPos(), 9);
  Headless().AdvanceTime(1000);
  // x 1 lies in the left padding, before the text, and gives 0.
  const TPoint start = E->ClientToScreen(TPoint(1, 13));
  Headless().Click(start.X, start.Y);
  EXPECT_EQ(E->CursorPos(), 0);
}

TEST_F(Edit, AClickThatFocusesDoesNotSelectAll) {
  Shown(300, false);
  E->SetText(u"hello world");
  // This first click both focuses the edit and places the caret at 3.
  Headless().Click(At(3).X, At(3).Y);
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(E->CursorPos(), 3);
  // AutoSelect would select everything when the edit is focused (see
  // FocusSelectsAllAndLeavingCollapsesAtTheStart); a focusing click leaves only the caret.
  EXPECT_EQ(E->SelLength(), 0);
}

TEST_F(Edit, DraggingSelectsFromWherePressed) {
  Shown(300);
  E->SetText(u"hello world");
  // The anchor is where the button went down (2) and the caret where it came up (8).
  Headless().Drag(At(2), At(8));
  EXPECT_EQ(E->SelStart(), 2);
  EXPECT_EQ(E->SelLength(), 6);
  EXPECT_EQ(E->CursorPos(), 8);
  // The button is no longer held once the drag is over.
  EXPECT_FALSE(E->MouseButtons().Contains(mbLeft));
  // Backwards.
  Headless().AdvanceTime(1000);
  // Dragged right to left, SelStart is the lower end, 1, and the caret sits at the release point,
  // 1.
  Headless().Drag(At(9), At(1));
  EXPECT_EQ(E->SelStart(), 1);
  EXPECT_EQ(E->SelLength(), 8);
  EXPECT_EQ(E->CursorPos(), 1);
  // A move without the button does not select.
  Headless().AdvanceTime(1000);
  Headless().Click(At(4).X, At(4).Y);
  // Moving without the button pressed leaves the click's empty selection as it is.
  Headless().MouseMove(At(7).X, At(7).Y);
  EXPECT_EQ(E->SelLength(), 0);
}

TEST_F(Edit, ShiftClickExtendsTheSelection) {
  Shown(300);
  E->SetText(u"hello world");
  Headless().Click(At(2).X, At(2).Y);
  Headless().AdvanceTime(1000);
  Headless().KeyDown(VK_SHIFT);
  // With Shift held the click extends from the old caret, 2, as anchor, to 7.
  Headless().Click(At(7).X, At(7).Y);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(E->SelStart(), 2);
  EXPECT_EQ(E->SelLength(), 5);
  EXPECT_EQ(E->CursorPos(), 7);
}

TEST_F(Edit, DoubleClickSelectsTheWord) {
  Shown(300);
  // Units: "one" 0..2, space 3, "two" 4..6, ',' 7, space 8, "three" 9..13.
  E->SetText(u"one two, three");
  struct TCase {
    int At;
    int Start, Length;
  } cases[] = {{5, 4, 3}, {0, 0, 3}, {12, 9, 5}, {7, 7, 1}, {14, 9, 5}};
  for (const TCase& c : cases) {
    Headless().AdvanceTime(1000);
    const TPoint p = At(c.At);
    // One pixel right of the boundary, so the press falls inside the character that starts there.
    Headless().DoubleClick(p.X + 1, p.Y);
    EXPECT_EQ(E->SelStart(), c.Start) << c.At;
    EXPECT_EQ(E->SelLength(), c.Length) << c.At;
    // After a double click the caret is always at the end of the selected word.
    EXPECT_EQ(E->CursorPos(), c.Start + c.Length);
  }
}

// ---------------------------------------------------------------- clipboard

TEST_F(Edit, ClipboardRoundTrips) {
  Shown();
  E->SetText(u"copy me please");
  E->SetSelStart(5);
  E->SetSelLength(2);
  // Ctrl+C copies only "me" and leaves the text unchanged.
  Keys({"C-c"});
  EXPECT_EQ(Clip(), u"me");
  EXPECT_EQ(E->Text(), u"copy me please");
  // Pasting at the end appends and leaves the caret after the paste, 14 + 2 = 16.
  Keys({"End", "C-v"});
  EXPECT_EQ(E->Text(), u"copy me pleaseme");
  EXPECT_EQ(E->CursorPos(), 16);
  E->SetSelStart(0);
  E->SetSelLength(5);
  // Ctrl+X copies the selection, then removes it from the text.
  Keys({"C-x"});
  EXPECT_EQ(Clip(), u"copy ");
  EXPECT_EQ(E->Text(), u"me pleaseme");
  Keys({"End", "C-v"});
  EXPECT_EQ(E->Text(), u"me pleasemecopy ");
  // An empty selection copies nothing: the clipboard keeps what it had.
  SetClipboardText(u"kept");
  // After the paste nothing is selected, so this copy leaves "kept" on the clipboard.
  Keys({"C-c"});
  EXPECT_EQ(Clip(), u"kept");
  // The methods do the same.
  E->SelectAll();
  E->CopyToClipboard();
  EXPECT_EQ(Clip(), u"me pleasemecopy ");
  E->SetSelStart(0);
  E->SetSelLength(3);
  E->CutToClipboard();
  EXPECT_EQ(Clip(), u"me ");
  // After the cut nothing is selected and the caret is at 0, so the paste puts "me " back at the
  // start.
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), u"me pleasemecopy ");
}

TEST_F(Edit, PasteTakesTheFirstLineOnly) {
  Shown();
  // Each of the three line-break styles ends the paste at the first break.
  for (const char16_t* clip : {u"first\r\nsecond", u"first\nsecond", u"first\rsecond"}) {
    E->SetText(u"");
    SetClipboardText(clip);
    E->PasteFromClipboard();
    EXPECT_EQ(E->Text(), u"first");
  }
  // Nothing on the clipboard: nothing pasted, but a selection is still
  // replaced by it.
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
  E->SetText(u"abc");
  E->SelectAll();
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  // An empty clipboard pastes nothing, yet the selected "abc" is removed and OnChange fires once.
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(changes, 1);
}

TEST_F(Edit, AMaskedEditNeitherCopiesNorCuts) {
  F = MakeForm(400, 200);
  // 200 pixels wide, at the same place as the probe edits.
  auto* m = Add<TMaskedEdit>(F, TRect(20, 20, 220, 46));
  F->Show();
  m->SetFocus();
  m->SetText(u"secret");
  m->SelectAll();
  SetClipboardText(u"before");
  Keys({"C-c"});
  // Copy with a selection still leaves the clipboard untouched.
  EXPECT_EQ(Clip(), u"before");
  Keys({"C-x"});
  // Cut neither copies nor deletes.
  EXPECT_EQ(Clip(), u"before");
  EXPECT_EQ(m->Text(), u"secret");
  Keys({"C-v"});
  EXPECT_EQ(m->Text(), u"before") << "pasting into it works";
}

// ---------------------------------------------------------------- filters

struct TFilterCase {
  const char* Name;
  TYxTextKind Kind;
  const char16_t* Start;
  // -1 means the caret goes to the end with nothing selected; otherwise the selection is SelStart
  // and SelLength.
  int SelStart, SelLength;  // -1: caret at the end, no selection
  const char16_t* Insert;
  const char16_t* Result;
};

// How each kind treats an insertion. tkEN and tkENandNum drop bad characters one by one. A
// tkNumInt insertion with any non-digit is rejected whole ("12ab34" adds nothing). Digits are kept
// only while the value stays within a 32-bit int: 2147483647 enters, one more does not, and
// "123456789012" keeps ten digits. A minus enters only at the start. In tkNumReal, "1.5" after
// "2.3" enters as "1": the insertion stops at the point that cannot enter.
const TFilterCase kFilters[] = {
    {"all keeps everything", tkAll, u"", -1, 0, u"a1-.ä", u"a1-.ä"},
    {"en keeps letters", tkEN, u"", -1, 0, u"ab1c-ä.Z", u"abcZ"},
    {"en and num", tkENandNum, u"", -1, 0, u"a-1.b_ä+", u"a-1.b"},
    {"int minus then digit", tkNumInt, u"-", -1, 0, u"5", u"-5"},
    {"int second minus", tkNumInt, u"-5", -1, 0, u"-", u"-5"},
    {"int minus after digits", tkNumInt, u"12", -1, 0, u"-", u"12"},
    {"int minus at the start", tkNumInt, u"12", 0, 0, u"-", u"-12"},
    {"int letter", tkNumInt, u"12", -1, 0, u"a", u"12"},
    {"int mixed paste", tkNumInt, u"", -1, 0, u"12ab34", u""},
    {"int digits paste", tkNumInt, u"7", -1, 0, u"123", u"7123"},
    {"int twelve digits", tkNumInt, u"", -1, 0, u"123456789012", u"1234567890"},
    {"int max", tkNumInt, u"214748364", -1, 0, u"7", u"2147483647"},
    {"int beyond max", tkNumInt, u"214748364", -1, 0, u"8", u"214748364"},
    {"int min", tkNumInt, u"-214748364", -1, 0, u"8", u"-2147483648"},
    {"int beyond min", tkNumInt, u"-214748364", -1, 0, u"9", u"-214748364"},
    {"int digit before minus", tkNumInt, u"-5", 0, 0, u"1", u"-5"},
    {"int replaces selection", tkNumInt, u"-12", 0, 1, u"9", u"912"},
    {"int decimal point", tkNumInt, u"1", -1, 0, u".", u"1"},
    {"real point", tkNumReal, u"2", -1, 0, u".", u"2."},
    {"real second point", tkNumReal, u"2.3", -1, 0, u".", u"2.3"},
    {"real paste with a point", tkNumReal, u"2.3", -1, 0, u"1.5", u"2.31"},
    {"real paste of a fraction", tkNumReal, u"2.3", -1, 0, u".5", u"2.3"},
    {"real point replacing the point", tkNumReal, u"2.3", 1, 1, u".", u"2.3"},
    {"real minus then point", tkNumReal, u"-", -1, 0, u".", u"-."},
    {"real not a number", tkNumReal, u"1", -1, 0, u"1,5", u"1"},
    {"real exponent letters dropped", tkNumReal, u"", -1, 0, u"1e3", u"13"},
    {"real long digits", tkNumReal, u"1.", -1, 0, u"00000000000000000001", u"1.00000000000000000001"},
};

class EditFilter : public Edit, public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(EditFilter, InsertionThroughSelText) {
  const TFilterCase& c = GetParam();
  Shown();
  E->SetText(c.Start);
  E->SetTextKind(c.Kind);
  // A negative SelStart puts the caret at the end; otherwise the selection comes from the row.
  if (c.SelStart < 0) {
    E->SetCursorPos(int(E->Text().size()));
  } else {
    E->SetSelStart(c.SelStart);
    E->SetSelLength(c.SelLength);
  }
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  // SetSelText goes through the same filter as typing and pasting.
  E->SetSelText(c.Insert);
  EXPECT_EQ(E->Text(), String(c.Result));
  // Each row expects exactly one OnChange, even when the filter lets nothing in.
  EXPECT_EQ(changes, 1) << "OnChange fires even when nothing entered";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditFilter, ::testing::ValuesIn(kFilters),
                         [](const ::testing::TestParamInfo<TFilterCase>& I) {
                           std::string n = I.param.Name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST_F(Edit, TypedNumbers) {
  Shown();
  E->SetTextKind(tkNumInt);
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  // Four keys give four changes: "-" and "5" enter, the second "-" and "a" are rejected but still
  // fire OnChange.
  Keys({">-5-a"});
  EXPECT_EQ(E->Text(), u"-5");
  EXPECT_EQ(changes, 4) << "every key changes, also when rejected";
  E->SetText(u"");
  E->SetTextKind(tkNumReal);
  // A second point is dropped, and the digits after it still enter: "1.5.2" gives "1.52".
  Keys({">1.5.2"});
  EXPECT_EQ(E->Text(), u"1.52");
}

TEST_F(Edit, TheTextSetterFilters) {
  Shown();
  E->SetTextKind(tkEN);
  // SetText drops the digit under tkEN.
  E->SetText(u"ab1c");
  EXPECT_EQ(E->Text(), u"abc");
  E->SetTextKind(tkNumInt);
  // A numeric kind rejects a text with non-digits whole, leaving it empty.
  E->SetText(u"12abc");
  EXPECT_EQ(E->Text(), u"") << "not an integer text at all";
  E->SetText(u"-42");
  EXPECT_EQ(E->Text(), u"-42");
  // A change of kind leaves the text as it is.
  E->SetTextKind(tkEN);
  // Even after a paint the text keeps its digits and minus under tkEN.
  E->Flush();
  EXPECT_EQ(E->Text(), u"-42");
}

TEST_F(Edit, CharCase) {
  Shown();
  E->SetCharCase(ecUpperCase);
  Keys({">ab"});
  // Typed directly because Keys handles only ASCII; "ä" stays as it is.
  Headless().TypeText(u"ä");
  EXPECT_EQ(E->Text(), u"ABä") << "only ASCII letters change";
  E->SetText(u"mixed Case");
  // SetText converts too.
  EXPECT_EQ(E->Text(), u"MIXED CASE");
  // A change converts the whole text at the next paint, without OnChange.
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  // Changing the case leaves the text alone until the next paint, which converts it without firing
  // OnChange.
  E->SetCharCase(ecLowerCase);
  EXPECT_EQ(E->Text(), u"MIXED CASE");
  E->Flush();
  // The conversion happens during Flush.
  EXPECT_EQ(E->Text(), u"mixed case");
  EXPECT_EQ(changes, 0);
  // Through the filter too: the numeric kinds see converted text.
  EXPECT_EQ(E->TextHandle(u"AbC", false, false), u"abc");
}

// ---------------------------------------------------------------- limits

TEST_F(Edit, MaxLength) {
  Shown();
  E->SetMaxLength(3);
  E->SetText(u"abc");
  E->SetCursorPos(3);
  int presses = 0;
  E->OnKeyPress = [&](TObject*, char16_t&) { ++presses; };
  // With the edit full the key is swallowed before OnKeyPress, so the count stays 0.
  Keys({">d"});
  EXPECT_EQ(E->Text(), u"abc");
  EXPECT_EQ(presses, 0) << "a full edit swallows the key";
  E->SelectAll();
  // With everything selected the key has room, since it replaces the selection, so it reaches
  // OnKeyPress.
  Keys({">x"});
  EXPECT_EQ(E->Text(), u"x");
  EXPECT_EQ(presses, 1);
  E->SetMaxLength(0);
  E->SetText(u"abcd");
  // Lowering the limit cuts the existing text to 2.
  E->SetMaxLength(2);
  EXPECT_EQ(E->Text(), u"ab");
  E->SetMaxLength(0);
  // Removing the limit (0) does not bring the cut text back.
  EXPECT_EQ(E->Text(), u"ab");
  E->SetMaxLength(-4);
  // A negative limit is stored as 0, no limit.
  EXPECT_EQ(E->GetMaxLength(), 0);
  E->SetMaxLength(5);
  E->SetText(u"abcdefgh");
  // SetText is cut to the limit as well.
  EXPECT_EQ(E->Text(), u"abcde");
}

// What comes in is trimmed; what is already after the caret stays.
TEST_F(Edit, APasteAtTheLimitTrimsWhatComesIn) {
  Shown();
  E->SetMaxLength(8);
  E->SetText(u"abcdef");
  E->SetCursorPos(2);
  // "abcdef" is 6 units under a limit of 8, so 2 fit and only "XY" goes in at 2. The caret ends at
  // 4 and "cdef" stays.
  E->SetSelText(u"XYZW");
  EXPECT_EQ(E->Text(), u"abXYcdef");
  EXPECT_EQ(E->CursorPos(), 4);
  SetClipboardText(u"123");
  E->SetSelStart(1);
  E->SetSelLength(2);
  // The selection "bX" frees 2 units, so "123" is cut to "12", giving "a12Ycdef".
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), u"a12Ycdef");
  // A pair that does not fit whole stays out.
  E->SetText(u"abcdefg");
  E->SetCursorPos(7);
  // One unit is left, the pair needs two, so nothing enters.
  E->SetSelText(kSmile);
  EXPECT_EQ(E->Text(), u"abcdefg");
  Headless().TypeText(kSmile);
  EXPECT_EQ(E->Text(), u"abcdefg") << "no half of a pair is typed in";
  E->SetText(u"abcdef");
  E->SetCursorPos(6);
  // With two units left the pair fits whole.
  Headless().TypeText(kSmile);
  EXPECT_EQ(E->Text(), u"abcdef" + kSmile);
}

TEST_F(Edit, ReadOnlySelectsAndCopiesButDoesNotEdit) {
  Shown();
  E->SetText(u"fixed text");
  E->SetReadOnly(true);
  int changes = 0;
  E->OnChange = [&](TObject*) { ++changes; };
  E->SetCursorPos(10);
  // None of these keys changes a read-only text.
  Keys({">abc", "Back", "Del", "C-v", "C-x"});
  // Nor do the setter and the clipboard methods.
  E->SetSelText(u"zzz");
  E->PasteFromClipboard();
  E->CutToClipboard();
  EXPECT_EQ(E->Text(), u"fixed text");
  EXPECT_EQ(changes, 0);
  // Selection works, by keys, by the setters and by the mouse; and it copies.
  E->SelectAll();
  // Select All still works: the whole text of 10 units is selected.
  EXPECT_EQ(E->SelLength(), 10);
  Keys({"Home", "S-Right", "S-Right", "C-c"});
  EXPECT_EQ(Clip(), u"fi");
  Headless().AdvanceTime(1000);
  // A drag selects "text" (6..10), which Ctrl+C then copies.
  Headless().Drag(At(6), At(10));
  Keys({"C-c"});
  EXPECT_EQ(Clip(), u"text");
}

// ---------------------------------------------------------------- context menu

struct TMenuState {
  String Caption;
  bool Enabled;
  // The menu item's tag, as an int.
  int Tag;
};

// Reads each top-level item of the menu, in order.
std::vector<TMenuState> MenuState(TPopupMenu* M) {
  std::vector<TMenuState> r;
  for (int i = 0; i < M->Items()->Count(); ++i) {
    TMenuItem* it = M->Items()->Items(i);
    r.push_back({it->Caption(), it->Enabled(), int(it->Tag())});
  }
  return r;
}

void ExpectMenu(TPopupMenu* M, std::initializer_list<bool> Enabled, const std::vector<String>& Captions) {
  const std::vector<TMenuState> s = MenuState(M);
  // The menu must have exactly six items; otherwise the checks below are skipped.
  ASSERT_EQ(s.size(), 6u);
  // The tags the six items must carry, in menu order. The separator, fifth, has tag 0, which
  // MenuItemsRunTheirActions uses to find it.
  const int tags[] = {2, 3, 4, 5, 0, 6};
  int i = 0;
  // Only as many items are checked as Enabled has entries.
  for (bool e : Enabled) {
    EXPECT_EQ(s[size_t(i)].Caption, Captions[size_t(i)]);
    EXPECT_EQ(s[size_t(i)].Enabled, e) << i;
    EXPECT_EQ(s[size_t(i)].Tag, tags[i]);
    ++i;
  }
}

// Captions in menu order; "-" is the separator.
const std::vector<String> kEnglish = {u"Cut", u"Copy", u"Paste", u"Delete", u"-", u"Select All"};
// The same six captions in Chinese, in the same order.
const std::vector<String> kChinese = {u"剪切", u"复制", u"粘贴", u"删除", u"-", u"全选"};

TEST_F(Edit, RightClickOpensTheDefaultMenuFilledForTheState) {
  Shown();
  std::vector<TPoint> opened;
  // The hook takes the place of opening the default menu, so the test sees which menu would open
  // and where.
  PopupMenuHook = [&](TPopupMenu* M, int X, int Y) {
    EXPECT_EQ(M, E->DefaultPopupMenu());
    opened.push_back(TPoint(X, Y));
  };
  E->SetText(u"some text");
  E->SetSelStart(0);
  E->SetSelLength(4);
  SetClipboardText(u"clip");
  const TPoint p = E->ClientToScreen(TPoint(30, 10));
  Headless().Click(p.X, p.Y, TPointerButton::Right);
  ASSERT_EQ(opened.size(), 1u);
  // The menu opens at the screen point that was clicked.
  EXPECT_EQ(opened[0], p);
  // With a selection, clipboard text and an editable edit, every item but the separator is
  // enabled.
  ExpectMenu(E->DefaultPopupMenu(), {true, true, true, true, false, true}, kEnglish);
  EXPECT_EQ(E->SelLength(), 4) << "a right click leaves the selection";

  // Refilled at every opening, for the state then.
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
  E->SetCursorPos(0);
  // The menu is refilled each time it opens; here there is no selection and the clipboard is
  // empty.
  E->GetPopupMenu()->Popup(0, 0);
  ExpectMenu(E->DefaultPopupMenu(), {true, false, false, false, false, true}, kEnglish);
  E->SetText(u"");
  E->SetReadOnly(true);
  SetClipboardText(u"clip");
  E->GetPopupMenu()->Popup(0, 0);
  // An empty read-only edit enables nothing, even with text on the clipboard.
  ExpectMenu(E->DefaultPopupMenu(), {false, false, false, false, false, false}, kEnglish);
}

TEST_F(Edit, ReadOnlyMenuCopiesAndSelectsAll) {
  Shown();
  E->SetText(u"read only");
  E->SetReadOnly(true);
  E->SetSelStart(5);
  E->SetSelLength(4);
  E->GetPopupMenu()->Popup(0, 0);
  // Read-only with a selection enables only Copy and Select All.
  ExpectMenu(E->DefaultPopupMenu(), {false, true, false, false, false, true}, kEnglish);
  // Item 1 is Copy; it copies "only".
  E->DefaultPopupMenu()->Items()->Items(1)->Click();
  EXPECT_EQ(Clip(), u"only");
  // Item 5 is Select All; it selects all 9 units.
  E->DefaultPopupMenu()->Items()->Items(5)->Click();
  EXPECT_EQ(E->SelLength(), 9);
}

TEST_F(Edit, MenuItemsRunTheirActions) {
  Shown();
  TPopupMenu* m = E->DefaultPopupMenu();
  // Opens the menu first so the items and their enabled state match the current text, then finds
  // the item by tag.
  auto item = [&](int Tag) -> TMenuItem* {
    m->Popup(0, 0);  // refilled for the current state
    for (int i = 0; i < m->Items()->Count(); ++i)
      if (m->Items()->Items(i)->Tag() == Tag) return m->Items()->Items(i);
    return nullptr;
  };
  E->SetText(u"alpha beta");
  E->SetSelStart(0);
  E->SetSelLength(6);
  item(YX_EDIT_MENU_COPY)->Click();
  EXPECT_EQ(Clip(), u"alpha ");
  item(YX_EDIT_MENU_CUT)->Click();
  // Cut removes "alpha " from the text and puts it on the clipboard.
  EXPECT_EQ(E->Text(), u"beta");
  EXPECT_EQ(Clip(), u"alpha ");
  E->SetCursorPos(4);
  item(YX_EDIT_MENU_PASTE)->Click();
  // The paste goes in at the caret, 4, the end of "beta".
  EXPECT_EQ(E->Text(), u"betaalpha ");
  item(YX_EDIT_MENU_SELECTALL)->Click();
  EXPECT_EQ(E->SelLength(), 10);
  // Delete removes the selection.
  item(YX_EDIT_MENU_DELETE)->Click();
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(Clip(), u"alpha ") << "delete does not touch the clipboard";
  // The separator does nothing.
  E->SetText(u"x");
  // Tag 0 is the separator; clicking it changes nothing.
  item(0)->Click();
  EXPECT_EQ(E->Text(), u"x");
}

TEST_F(Edit, ChineseCaptionsUnderTheChineseLocale) {
  Shown();
  struct TCase {
    const char* All;
    const char* Messages;
    const char* Lang;
    uint32_t Id;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", 2052}, {nullptr, nullptr, "en_US.UTF-8", 1033},
      {nullptr, "zh_CN", "en_US.UTF-8", 2052}, {"en_GB.UTF-8", "zh_CN", "zh_CN", 1033},
      {nullptr, nullptr, "zh_TW.UTF-8", 1033}, {nullptr, nullptr, nullptr, 1033},
  };
  for (const TCase& c : cases) {
    // Each case sets all three variables and restores them at the end of its iteration. LC_ALL
    // wins over LC_MESSAGES, which wins over LANG, and only a zh_CN value gives 2052; zh_TW,
    // English or nothing set gives 1033.
    TEnvScope all("LC_ALL", c.All), msg("LC_MESSAGES", c.Messages), lang("LANG", c.Lang);
    EXPECT_EQ(YxEditSystemLocaleID(), c.Id) << (c.Lang ? c.Lang : "-");
  }
  // This LANG stays set to the end of the test, so the menu below is filled with Chinese captions.
  TEnvScope lang("LANG", "zh_CN.UTF-8");
  E->SetText(u"abc");
  E->GetPopupMenu()->Popup(0, 0);
  ExpectMenu(E->DefaultPopupMenu(), {true, false, false, false, false, true}, kChinese);
}

TEST_F(Edit, AnOwnPopupMenuReplacesTheDefault) {
  Shown();
  // Owned by the form, but deleted explicitly below to show that the edit forgets it.
  auto* own = new TRecordingMenu(F);
  E->SetPopupMenu(own);
  EXPECT_EQ(E->GetPopupMenu(), own);
  const TPoint p = E->ClientToScreen(TPoint(10, 10));
  Headless().Click(p.X, p.Y, TPointerButton::Right);
  ASSERT_EQ(own->Calls.size(), 1u);
  // The menu of its own opens at the clicked screen point.
  EXPECT_EQ(own->Calls[0], p);
  // The default menu is never filled while another menu opens instead.
  EXPECT_EQ(E->DefaultPopupMenu()->Items()->Count(), 0);
  // OnContextPopup can take the click.
  E->OnContextPopup = [](TObject*, TPoint, bool& Handled) { Handled = true; };
  Headless().AdvanceTime(1000);
  Headless().Click(p.X, p.Y, TPointerButton::Right);
  // OnContextPopup set Handled, so the menu was not opened again.
  EXPECT_EQ(own->Calls.size(), 1u);
  // From the keyboard the menu opens at the caret.
  E->OnContextPopup = nullptr;
  E->Flush();
  // An lParam of -1 marks a WM_CONTEXTMENU sent from the keyboard, with no pointer position.
  E->Perform(WM_CONTEXTMENU, WPARAM(E->Handle()), LPARAM(-1));
  ASSERT_EQ(own->Calls.size(), 2u);
  // From the keyboard the menu opens at the caret's x and half the edit's height, in screen
  // coordinates.
  EXPECT_EQ(own->Calls[1], E->ClientToScreen(TPoint(E->CursorXPos(), E->Height() / 2)));
  delete own;
  // Once its menu is destroyed the edit is back to the default menu.
  EXPECT_EQ(E->GetPopupMenu(), E->DefaultPopupMenu());
}

// ---------------------------------------------------------------- window text messages

TEST_F(Edit, WindowTextMessages) {
  Shown();
  HWND h = E->Handle();
  // WM_SETTEXT sets the text just as SetText does.
  SendMessage(h, WM_SETTEXT, 0, LPARAM(u"via message"));
  EXPECT_EQ(E->Text(), u"via message");
  EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 11);
  char16_t buf[6];
  // Six units of room hold five characters plus a terminating zero; the return is 5.
  EXPECT_EQ(SendMessage(h, WM_GETTEXT, 6, LPARAM(buf)), 5);
  EXPECT_EQ(String(buf), u"via m");
  // Caption mirrors the text while messages are not blocked.
  EXPECT_EQ(E->Caption(), u"via message");
  E->SetCaption(u"caption");
  EXPECT_EQ(E->Text(), u"caption");
  // The text goes through the filter on the way in.
  E->SetTextKind(tkEN);
  SendMessage(h, WM_SETTEXT, 0, LPARAM(u"a1b2"));
  // Text set by message is filtered: under tkEN the digits are dropped.
  EXPECT_EQ(E->Text(), u"ab");

  // Blocking makes the text messages answer 0 and leave the text unchanged.
  E->SetBlockWinMsg(true);
  EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(SendMessage(h, WM_GETTEXT, 6, LPARAM(buf)), 0);
  EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, LPARAM(u"blocked")), 0);
  EXPECT_EQ(E->Text(), u"ab");
  // With blocking on, Caption reads empty even though the text is "ab".
  EXPECT_EQ(E->Caption(), u"");
  // WM_GETDLGCODE is still answered while blocked.
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), 129);
}

// ---------------------------------------------------------------- focus and caret

TEST_F(Edit, FocusSelectsAllAndLeavingCollapsesAtTheStart) {
  Shown(200, false);
  auto* other = Add<TEditProbe>(F, TRect(20, 60, 220, 86));
  E->SetText(u"hello");
  // With AutoSelect on, gaining focus selects all 5 units and puts the caret at the end.
  E->SetFocus();
  EXPECT_EQ(E->SelLength(), 5);
  EXPECT_EQ(E->CursorPos(), 5);
  other->SetFocus();
  // Losing focus drops the selection and puts the caret at 0.
  EXPECT_EQ(E->SelLength(), 0);
  EXPECT_EQ(E->CursorPos(), 0);
  E->SetAutoSelect(false);
  E->SetCursorPos(3);
  E->SetFocus();
  // Without AutoSelect, focusing keeps the caret at 3 with nothing selected.
  EXPECT_EQ(E->SelLength(), 0);
  EXPECT_EQ(E->CursorPos(), 3);
  other->SetFocus();
  // Losing focus also keeps the caret where it was.
  EXPECT_EQ(E->CursorPos(), 3);
}

TEST_F(Edit, TheCaretBlinksOnTheVirtualClock) {
  Shown();
  E->SetText(u"blink");
  E->SetCursorPos(2);
  EXPECT_TRUE(E->CursorShowing());
  // Visible for 499 ms, hidden at 500, shown again at 1000, so each phase lasts 500 ms on the
  // virtual clock.
  Headless().AdvanceTime(499);
  EXPECT_TRUE(E->CursorShowing());
  Headless().AdvanceTime(1);
  EXPECT_FALSE(E->CursorShowing());
  Headless().AdvanceTime(500);
  EXPECT_TRUE(E->CursorShowing());
  Headless().AdvanceTime(500);
  EXPECT_FALSE(E->CursorShowing());
  // A caret move shows it again and restarts the period.
  Keys({"Left"});
  // A caret move shows the caret at once.
  EXPECT_TRUE(E->CursorShowing());
  // After the move the caret hides at 500 ms from the move, not on the old schedule.
  Headless().AdvanceTime(400);
  EXPECT_TRUE(E->CursorShowing());
  Headless().AdvanceTime(100);
  EXPECT_FALSE(E->CursorShowing());
  // Unfocused, the next tick hides it and the timer stops.
  auto* other = Add<TEditProbe>(F, TRect(20, 60, 220, 86));
  // Focus moves away, so the blink timer stops and the caret stays hidden.
  other->SetFocus();
  Headless().AdvanceTime(2000);
  E->Flush();
  TBitmap32* b = E->Buffer();
  int caretInk = 0;
  // Counts pixels of the default caret colour, black, in the caret's column; none should be left.
  for (int y = 0; y < b->Height(); ++y) caretInk += b->Pixel(E->CursorXPos(), y) == 0xFF000000 ? 1 : 0;
  EXPECT_EQ(caretInk, 0);
}

// After a paint, counts the pixels equal to C in the column at CursorXPos, that is the height of
// the drawn caret line.
int CaretPixels(TEditProbe* E, TColor32 C) {
  E->Flush();
  TBitmap32* b = E->Buffer();
  int n = 0;
  for (int y = 0; y < b->Height(); ++y) n += b->Pixel(E->CursorXPos(), y) == C ? 1 : 0;
  return n;
}

TEST_F(Edit, TheCaretIsALineAtTheCaretPosition) {
  Shown();
  // TColor keeps blue-green-red order, so 0x0000FF is red, which is 0xFFFF0000 as a 32-bit pixel.
  E->SetCursorColor(TColor(0x0000FF));  // red
  E->SetText(u"abc");
  E->SetCursorPos(2);
  E->Flush();
  EXPECT_EQ(E->CursorXPos(), E->XOf(2));
  // The caret is one pixel wide and GetTextHeight + 2 pixels tall.
  EXPECT_EQ(CaretPixels(E, 0xFFFF0000), E->GetTextHeight() + 2);
  // Extending to the right keeps it at the caret, not at the anchor.
  Keys({"S-Right"});
  E->Flush();
  // After Shift+Right the caret is drawn at the moving end, 3, not at the anchor.
  EXPECT_EQ(E->CursorXPos(), E->XOf(3));
  Headless().AdvanceTime(500);
  // The move restarted the blink; 500 ms later it is in the hidden phase.
  EXPECT_EQ(CaretPixels(E, 0xFFFF0000), 0) << "the off phase";
  E->SetCursorVisible(false);
  Headless().AdvanceTime(500);
  // Another 500 ms would be the visible phase, but with CursorVisible off nothing is drawn.
  EXPECT_EQ(CaretPixels(E, 0xFFFF0000), 0);
}

// ---------------------------------------------------------------- drawing

// Pixels of the edit's buffer close to C.
int Ink(TYxSkinPngEdit* E, TColor32 C, int Tol = 40) {
  // Paints first, so the count reflects the edit's current state.
  E->Flush();
  TBitmap32* b = E->Buffer();
  int n = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) n += Near(b->Pixel(x, y), C, Tol) ? 1 : 0;
  return n;
}

TEST_F(Edit, ThePromptShowsWhileTheTextIsEmpty) {
  Shown(200, false);
  // 0xFF0000 in TColor's order is blue, seen as 0xFF0000FF in the buffer.
  E->FontHint()->SetColor(TColor(0xFF0000));  // blue
  E->SetTextHint(u"Search");
  EXPECT_GT(Ink(E, 0xFF0000FF), 10);
  E->SetFocus();
  // By default the prompt hides as soon as the edit has focus.
  EXPECT_EQ(Ink(E, 0xFF0000FF), 0) << "hidden while focused";
  E->SetTextHintHideInKey(true);
  E->Invalidate();
  // With TextHintHideInKey the prompt stays on a focused empty edit until something is typed.
  EXPECT_GT(Ink(E, 0xFF0000FF), 10) << "kept until something is typed";
  Keys({">x"});
  EXPECT_EQ(Ink(E, 0xFF0000FF), 0);
  // Back to an empty text, so the disabled check below sees the prompt again.
  Keys({"Back"});
  E->SetEnabled(false);
  EXPECT_EQ(Ink(E, 0xFF0000FF), 0);
  // When disabled the prompt is drawn grey instead of its own colour.
  EXPECT_GT(Ink(E, 0xFFCCCCCC, 8), 10) << "grey while disabled";
  // The prompt takes the edit's font size.
  E->Font()->SetHeight(-20);
  // The prompt's font takes the edit's font height at paint time.
  E->Flush();
  EXPECT_EQ(E->FontHint()->Height(), -20);
}

TEST_F(Edit, SelectionHighlightAndDisabledText) {
  Shown();
  E->Font()->SetColor(TColor(0x00A000));
  E->SetText(u"WWWWWW");
  E->SetCursorPos(0);
  const TColor32 high = Color32(clHighlight);
  // With only a caret and nothing selected, no highlight-coloured pixels are drawn.
  EXPECT_EQ(Ink(E, high, 4), 0);
  E->SelectAll();
  const int full = Ink(E, high, 4);
  // Select All paints at least a full text-height band behind the six characters.
  EXPECT_GT(full, 6 * E->GetTextHeight());
  EXPECT_GT(Ink(E, Color32(clHighlightText), 60), 10) << "selected text in the highlight text colour";
  // A translucent highlight keeps the text's own colour.
  E->SetSelColorAlpha(128);
  // Invalidate makes the next Flush repaint with the new alpha.
  E->Invalidate();
  EXPECT_EQ(Ink(E, high, 4), 0);
  // At alpha 128 the highlight blends in, so its exact colour does not appear and the text keeps
  // its green.
  EXPECT_GT(Ink(E, Color32(TColor(0x00A000)), 50), 10);
  // Disabled: grey text, no highlight.
  E->SetSelColorAlpha(255);
  E->SetEnabled(false);
  // Disabled: no highlight even with a selection, and grey text.
  EXPECT_EQ(Ink(E, high, 4), 0);
  EXPECT_GT(Ink(E, 0xFFCCCCCC, 8), 10);
}

TEST_F(Edit, BorderFollowsHotAndFocusAndColourFillsInside) {
  const TYxResID normal = u"TestEditBorderN", hot = u"TestEditBorderH";
  // Solid 9 x 9 pictures, so the corner pixel tells which border was drawn.
  TBitmap32 n(9, 9), h(9, 9);
  n.Clear(0xFFE00000);
  h.Clear(0xFF00E000);
  TYxSkinResManagerObj()->AddRes(&n, normal, u"");
  TYxSkinResManagerObj()->AddRes(&h, hot, u"");
  Shown(200, false);
  E->SetBorderNormal(normal);
  E->SetBorderHot(hot);
  E->Flush();
  // Pixel (0, 0) is the border's corner.
  EXPECT_EQ(E->Buffer()->Pixel(0, 0), 0xFFE00000u);
  const TPoint p = E->ClientToScreen(TPoint(50, 10));
  Headless().MouseMove(p.X, p.Y);
  // Hovering makes the edit hot, which draws the hot border.
  EXPECT_TRUE(E->Hot());
  E->Flush();
  EXPECT_EQ(E->Buffer()->Pixel(0, 0), 0xFF00E000u);
  Headless().MouseMove(p.X, p.Y + 200);
  EXPECT_FALSE(E->Hot());
  E->Flush();
  EXPECT_EQ(E->Buffer()->Pixel(0, 0), 0xFFE00000u);
  E->SetFocus();
  E->Flush();
  // Focus also draws the hot border, even with the pointer outside.
  EXPECT_EQ(E->Buffer()->Pixel(0, 0), 0xFF00E000u);
  // A missing hot picture falls back to the normal one.
  E->SetBorderHot(u"NoSuchPicture");
  E->Flush();
  // A hot picture the resources lack falls back to the normal one.
  EXPECT_EQ(E->Buffer()->Pixel(0, 0), 0xFFE00000u);
  // Colour other than white fills inside two pixels of frame.
  E->SetColor(TColor(0x00FFFF));
  // 0x00FFFF in TColor's order is yellow, 0xFFFFFF00 as a pixel. Pixel (1, 1) is still frame; the
  // fill starts at (2, 2).
  E->Flush();
  EXPECT_EQ(E->Buffer()->Pixel(1, 1), 0xFFE00000u);
  EXPECT_EQ(E->Buffer()->Pixel(2, 2), 0xFFFFFF00u);
  E->SetBorderVisible(false);
  E->SetColor(clWhite);
  E->Flush();
  // With the border hidden the corner no longer shows the frame's colour.
  EXPECT_NE(E->Buffer()->Pixel(0, 0), 0xFFE00000u);
  // Removes the pictures again, since they were added to the shared resource manager.
  TYxSkinResManagerObj()->Delete(normal);
  TYxSkinResManagerObj()->Delete(hot);
}

// Hovering changes the look only: the siblings keep their order.
TEST_F(Edit, HoveringDoesNotReorderTheSiblings) {
  Shown(200, false);
  // Overlaps E's right part and lies on top of it in z-order, being added later.
  auto* over = Add<TEditProbe>(F, TRect(100, 30, 300, 56));
  ASSERT_EQ(F->Controls(0), E);
  ASSERT_EQ(F->Controls(1), over);
  auto order = [&] { return std::vector<TControl*>{F->Controls(0), F->Controls(1)}; };
  const std::vector<TControl*> before = order();
  const TPoint p = E->ClientToScreen(TPoint(20, 8));
  const TPoint q = over->ClientToScreen(TPoint(150, 8));
  // Over E, below it, over the other edit, below it.
  for (TPoint at : {p, TPoint(p.X, p.Y + 100), q, TPoint(q.X, q.Y + 100)}) {
    Headless().MouseMove(at.X, at.Y);
    EXPECT_EQ(order(), before) << at.X << "," << at.Y;
  }
  // The last point is outside both edits, so neither stays hot.
  EXPECT_TRUE(E->Hot() == false && over->Hot() == false);
}

// The look in a few states, judged by eye once and kept.
TEST_F(Edit, LooksAsSeen) {
  struct TShot {
    const char* Path;
    // Prepares the freshly shown edit for one picture.
    std::function<void(TEditProbe*)> Setup;
  };
  const TShot shots[] = {
      {"yxskin/TYxSkinEdit/text", [](TEditProbe* e) { e->SetText(u"Skin edit text"); }},
      {"yxskin/TYxSkinEdit/prompt", [](TEditProbe* e) { e->SetTextHint(u"Type here"); }},
      {"yxskin/TYxSkinEdit/focused-selection",
       [](TEditProbe* e) {
         e->SetText(u"Selected words");
         e->SetFocus();
         e->SetSelStart(9);
         e->SetSelLength(5);
       }},
      {"yxskin/TYxSkinEdit/disabled",
       [](TEditProbe* e) {
         e->SetText(u"Disabled");
         e->SetEnabled(false);
       }},
      {"yxskin/TYxSkinEdit/items",
       [](TEditProbe* e) {
         e->SetShowCheckBox(true);
         e->SetChecked(true);
         TYxEditItem* it = e->EdItems()->Add();
         it->SetImage(u"YxSkinSearch_icon");
         it->Pos()->SetAlign(agRight);
         it->Pos()->SetX(24);
         it->Pos()->SetY(5);
         e->SetText(u"Text between the items");
       }},
  };
  for (const TShot& s : shots) {
    // A new form and edit for each picture, so one shot's state cannot leak into the next.
    Shown(160, false);
    s.Setup(E);
    E->Flush();
    // Compares the painted buffer with the stored picture at Path.
    EXPECT_GOLDEN(*E->Buffer(), s.Path);
  }
}

// ---------------------------------------------------------------- scrolling

TEST_F(Edit, TheCaretStaysVisibleWhileTyping) {
  Shown(100);
  for (int i = 0; i < 40; ++i) {
    // Typing 'w' forty times overflows the 100-pixel edit; after each key the caret must stay
    // between TextLeft and TextRight.
    Keys({">w"});
    E->Flush();
    EXPECT_GE(E->CursorXPos(), E->TextLeft()) << i;
    EXPECT_LT(E->CursorXPos(), E->TextRight()) << i;
  }
  // The text has scrolled: the first displayed character is no longer the first.
  EXPECT_GT(E->FirstDisplayChar(), 1);
  Keys({"Home"});
  // Home scrolls back so that character 1 is first again.
  EXPECT_EQ(E->FirstDisplayChar(), 1);
  E->Flush();
  EXPECT_EQ(E->CursorXPos(), E->TextLeft());
  Keys({"End"});
  E->Flush();
  EXPECT_LT(E->CursorXPos(), E->TextRight());
  // Moving left past the first character drawn scrolls back, one at a time
  // with a character of context.
  const int first = E->FirstDisplayChar();
  // Steps left until the caret passes the character before the first displayed one, with at most
  // 40 presses.
  for (int i = 0; i < 40 && E->CursorPos() >= first - 1; ++i) Keys({"Left"});
  // Scrolling back happens one character at a time, keeping one character of context before the
  // caret.
  EXPECT_LT(E->FirstDisplayChar(), first);
  E->Flush();
  EXPECT_GE(E->CursorXPos(), E->TextLeft());
}

// A key looks at the visible text only, however long the text is.
TEST_F(Edit, AKeyMeasuresOnlyTheVisibleText) {
  Shown(200);
  // 100000 units of 'm', far wider than the edit.
  String big(100000, u'm');
  E->SetText(big);
  // At the very end and in the middle, so the bound holds wherever the caret sits.
  for (int at : {100000, 50000}) {
    E->SetCursorPos(at);
    E->Flush();
    E->Measured = 0;
    Keys({">a"});
    E->Flush();
    // Fewer than 400 single-character measurements means only characters near the window were
    // measured, not all 100000.
    EXPECT_LT(E->Measured, 400) << "at " << at;
    E->Measured = 0;
    Keys({"Back"});
    E->Flush();
    EXPECT_LT(E->Measured, 400) << "at " << at;
  }
  // Each 'a' typed was taken back with Backspace, so the text is as it was.
  EXPECT_EQ(E->Text(), big);
  E->Measured = 0;
  Keys({"End"});
  E->Flush();
  // Jumping to the end and back to the start stays within the same bound.
  EXPECT_LT(E->Measured, 400);
  E->Measured = 0;
  Keys({"Home"});
  E->Flush();
  EXPECT_LT(E->Measured, 400);
}

TEST_F(Edit, PaddingAndNarrowEdits) {
  Shown(120);
  E->Space()->SetActive(false);
  // With padding off the text still starts at 8 and ends at 112 in an edit 120 wide.
  EXPECT_EQ(E->TextLeft(), 8);
  EXPECT_EQ(E->TextRight(), 112);
  E->Space()->SetActive(true);
  E->Space()->SetLeft(10);
  // Padding on again with a left of 10 moves the text start to 10.
  EXPECT_EQ(E->TextLeft(), 10);
  // No room at all: the first character stays the first.
  E->SetWidth(12);
  // Twelve pixels wide leaves no room for any character.
  E->SetText(u"abcdef");
  E->SetCursorPos(6);
  // With no room the edit does not scroll, even with the caret at the end.
  EXPECT_EQ(E->FirstDisplayChar(), 1);
  // A paint at this width must still succeed.
  E->Flush();
}

// ---------------------------------------------------------------- masked drawing

TEST_F(Edit, AMaskedEditLaysOutThroughItsHooks) {
  F = MakeForm(400, 200);
  // 100 pixels wide, so 17 dots of 7 pixels overflow later.
  auto* m = Add<TMaskedEdit>(F, TRect(20, 20, 120, 46));
  F->Show();
  m->SetFocus();
  // Typed by unit; the masked edit stores the real characters and only draws dots.
  Headless().TypeText(u"password");
  EXPECT_EQ(m->Text(), u"password");
  m->Flush();
  // Eight dots, no glyphs.
  int dots = 0;
  TBitmap32* b = m->Buffer();
  // A row that crosses every dot, since DrawText fills from 4 pixels below the text's top.
  const int y = m->Space()->GetTop() + 5;
  for (int x = 0; x + 1 < b->Width(); ++x)
    if (b->Pixel(x, y) == TMaskedEdit::kDotColor && b->Pixel(x + 1, y) != TMaskedEdit::kDotColor) ++dots;
  // A dot pixel followed by a non-dot pixel is the right edge of one dot; eight edges mean eight
  // dots.
  EXPECT_EQ(dots, 8);
  // The caret lies 8 x 7 = 56 pixels right of TextLeft.
  EXPECT_EQ(m->CursorXPos(), m->TextLeft() + 8 * TMaskedEdit::kDot);
  // The hit test uses the same widths.
  const TPoint p = m->ClientToScreen(TPoint(m->TextLeft() + 3 * TMaskedEdit::kDot + 2, 13));
  Headless().AdvanceTime(1000);
  // A click lands on 3 because the hit test measures with the same overridden widths.
  Headless().Click(p.X, p.Y);
  EXPECT_EQ(m->CursorPos(), 3);
  // Scrolling too: 17 dots do not fit 100 - 8 pixels.
  Headless().TypeText(u"abcdefghi");
  Keys({"End"});
  m->Flush();
  // Scrolling uses the dot widths, so the end is reached only by moving the first displayed
  // character on.
  EXPECT_GT(m->FirstDisplayChar(), 1);
  EXPECT_LT(m->CursorXPos(), m->TextRight());
}

// ---------------------------------------------------------------- streaming

TEST_F(Edit, StreamsThroughAFormFile) {
  // Registers the skin classes so the reader can create TYxSkinEdit by its name.
  RegisterYxSkinClasses();
  const char* text =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  BorderStyle = bsNone\n"
      "  object Edit1: TYxSkinEdit\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 150\n"
      "    Height = 26\n"
      "    MaxLength = 6\n"
      "    TextKind = tkNumInt\n"
      "    TextHint = 'Amount'\n"
      "    ShowCheckBox = True\n"
      "    Checked = True\n"
      "    Text = '123456789'\n"
      "  end\n"
      "end\n";
  TForm* f = nullptr;
  Application()->CreateForm(f);
  // Reads the properties in the order written; MaxLength comes before Text.
  ReadComponentFromText(text, f);
  auto* e = dynamic_cast<TYxSkinEdit*>(f->FindComponent(u"Edit1"));
  ASSERT_NE(e, nullptr);
  // MaxLength 6 was already set when Text arrived, so "123456789" was cut to "123456".
  EXPECT_EQ(e->Text(), u"123456");
  EXPECT_EQ(e->TextHint(), u"Amount");
  ASSERT_NE(e->CheckItem(), nullptr);
  EXPECT_EQ(e->EdItems()->Count(), 1);
  // ShowCheckBox created the check item, and Checked gave it the checked picture.
  EXPECT_EQ(e->CheckItem()->Image(), u"YxSkinCheckedCheckbox_18");

  // Written and read again: the check box stays one item.
  const std::string written = WriteComponentToText(f);
  // The edit's caption is never written to the form text.
  EXPECT_EQ(written.find("Caption"), std::string::npos) << written;
  delete f;
  TForm* g = nullptr;
  Application()->CreateForm(g);
  // Reading back must not create a second check box beside the streamed one.
  ReadComponentFromText(written, g);
  auto* e2 = dynamic_cast<TYxSkinEdit*>(g->FindComponent(u"Edit1"));
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e2->Text(), u"123456");
  EXPECT_EQ(e2->EdItems()->Count(), 1);
  ASSERT_NE(e2->CheckItem(), nullptr);
  EXPECT_TRUE(e2->Checked());
  e2->SetChecked(false);
  // Unchecking changes the streamed check item's picture.
  EXPECT_EQ(e2->CheckItem()->Image(), u"YxSkinUncheckedCheckbox_18");
}

// ---------------------------------------------------------------- bad input

TEST_F(Edit, APasteOfSeveralMegabytes) {
  Shown(200);
  E->SetText(u"keep");
  E->SetCursorPos(2);
  String big;
  // 4 Mi units, 4 x 1048576, cycling through the lowercase letters.
  big.reserve(4 << 20);
  for (int i = 0; i < (4 << 20); ++i) big += char16_t(u'a' + i % 26);
  SetClipboardText(big);
  Keys({"C-v"});
  // With no limit the whole paste goes in between "ke" and "ep".
  ASSERT_EQ(E->Text().size(), big.size() + 4);
  EXPECT_EQ(E->Text().substr(0, 2), u"ke");
  EXPECT_EQ(E->Text().substr(E->Text().size() - 2), u"ep");
  // The caret ends after the paste: 2 + 4 Mi.
  EXPECT_EQ(E->CursorPos(), int(big.size()) + 2);
  E->Flush();
  // Even after a multi-megabyte paste the caret scrolls into view.
  EXPECT_LT(E->CursorXPos(), E->TextRight());
  // The same into a numeric edit: rejected, the text stays.
  E->SetText(u"42");
  E->SetTextKind(tkNumInt);
  E->SetCursorPos(2);
  // The letters make the tkNumInt filter reject the paste whole.
  Keys({"C-v"});
  EXPECT_EQ(E->Text(), u"42");
  // Digits only: accepted up to what an integer holds.
  SetClipboardText(String(3 << 20, u'7'));
  E->SetText(u"");
  Keys({"C-v"});
  // Nine digits fit an int; a tenth 7 would make 7777777777, over 2147483647.
  EXPECT_EQ(E->Text(), u"777777777");
  // With a limit the pasted text is cut, the text after the caret kept.
  E->SetTextKind(tkAll);
  E->SetText(u"head|tail");
  // With 9 units present, a limit of 1000 leaves 991 for the paste.
  E->SetMaxLength(1000);
  E->SetCursorPos(5);
  SetClipboardText(big);
  Keys({"C-v"});
  // The paste was cut to 991 units between "head|" and "tail", so the text is exactly 1000.
  ASSERT_EQ(E->Text().size(), 1000u);
  EXPECT_EQ(E->Text().substr(996), u"tail");
  EXPECT_EQ(E->Text().substr(0, 5), u"head|");
}

TEST_F(Edit, LoneSurrogatesNulsAndControlCharacters) {
  Shown(200);
  // A high surrogate followed by 'b', a low surrogate after 'b', a NUL, a tab and U+0001: none of
  // them is part of a valid pair.
  const String odd = String(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00) + char16_t(0) + u"\t\x01" + u"c";
  E->SetText(odd);
  // tkAll stores such a text unchanged.
  EXPECT_EQ(E->Text(), odd) << "stored as given";
  E->SetCursorPos(int(odd.size()));
  E->Flush();
  EXPECT_LT(E->CursorXPos(), E->TextRight());
  // Each odd unit is a character of its own for the caret.
  for (int i = int(odd.size()); i > 0; --i) {
    // Each Left moves one unit, since no unit here pairs with its neighbour.
    Keys({"Left"});
    EXPECT_EQ(E->CursorPos(), i - 1);
  }
  Keys({"End"});
  // One Backspace per unit removes everything.
  for (size_t i = 0; i < odd.size(); ++i) Keys({"Back"});
  EXPECT_EQ(E->Text(), u"");
  // The window text keeps the length even with a NUL inside.
  E->SetText(odd);
  // The length counts the NUL too, so it equals the unit count.
  EXPECT_EQ(SendMessage(E->Handle(), WM_GETTEXTLENGTH, 0, 0), LRESULT(odd.size()));
  // Control characters typed do not enter the text.
  E->SetText(u"x");
  E->SetCursorPos(1);
  // Typed control characters are dropped, unlike those set through SetText.
  Headless().TypeText(String(u"\x01\x02\x1b"));
  EXPECT_EQ(E->Text(), u"x");
  // A text of NULs and marks still scrolls within the visible width.
  E->SetText(String(50000, char16_t(0)));
  // Puts the caret at the end of 50000 NUL units; the Flush below must still leave the caret
  // inside the text area.
  E->SetCursorPos(50000);
  E->Flush();
  EXPECT_LT(E->CursorXPos(), E->TextRight());
  // 50000 copies of U+0301, a combining mark, with the caret in the middle. Fewer than 1000
  // measurements during the paint means only the characters around the visible window are
  // measured.
  E->SetText(String(50000, char16_t(0x0301)));
  E->SetCursorPos(25000);
  E->Measured = 0;
  E->Flush();
  // The bound is looser than the 400 used for keys, since a full repaint scrolls and measures the
  // window here.
  EXPECT_LT(E->Measured, 1000);
}

}  // namespace
}  // namespace yx
