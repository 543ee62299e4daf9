// The DrawText-compatible layout engine.
//
// The text is cut into paragraphs at CR, LF and CRLF (not with
// DT_SINGLELINE), each paragraph has its "&" prefixes resolved into a display
// string plus mnemonic positions, and then it is broken into lines. Lines are
// ellipsified, measured, placed and drawn one by one, so that drawing into a
// clipped rectangle stops at the last visible line.
//
// Measuring: word breaking sums the widths of words and space runs measured
// one by one instead of measuring ever longer line prefixes. That keeps the
// painter's TextWidth calls proportional to the number of words (a 100 KB
// paragraph costs a few calls per word, not per character squared), at the
// price of ignoring kerning across a word/space join when deciding where a
// line ends (one pixel at most with ordinary fonts). The width a finished
// line is aligned and reported with is measured on the whole line. Words that
// must be cut (DT_EDITCONTROL) and ellipses search the cut point with a
// galloping search over cluster boundaries, so they measure O(fitting text)
// characters, never the whole rest of a huge word for each line.
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace yx {

namespace {

constexpr char16_t kCR = u'\r', kLF = u'\n', kTab = u'\t', kSpace = u' ', kPrefix = u'&';
constexpr std::u16string_view kEllipsis = u"...";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code point at S[I] (a lone surrogate is returned as itself) and its length.
char32_t CodePointAt(std::u16string_view S, size_t I, size_t* Len = nullptr) {
  char16_t c = S[I];
  if (IsHighSurrogate(c) && I + 1 < S.size() && IsLowSurrogate(S[I + 1])) {
    if (Len) *Len = 2;
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(S[I + 1]) - 0xDC00);
  }
  if (Len) *Len = 1;
  return c;
}

struct TRange {
  char32_t Lo, Hi;
};

template <size_t N>
bool InRanges(char32_t C, const TRange (&Table)[N]) {
  // Tables are sorted; they are short enough that a binary search is only
  // worth it for the longer ones, but it costs nothing to use everywhere.
  size_t lo = 0, hi = N;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (C < Table[mid].Lo) hi = mid;
    else if (C > Table[mid].Hi) lo = mid + 1;
    else return true;
  }
  return false;
}

// Characters that attach to the character before them: combining marks of
// the scripts our users write, joiners, variation selectors, emoji
// modifiers and tags, and Hangul medial/final jamo.
constexpr TRange kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
    {0x0730, 0x074A}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xD7B0, 0xD7FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF},
    {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

// Ideographs, kana, Hangul, Yi and full-width forms: a line may break before
// and after each of them.
constexpr TRange kBreakAnywhere[] = {
    {0x1100, 0x115F},   {0x2E80, 0x2FFF},   {0x3000, 0x3029},  {0x3030, 0x3098}, {0x309B, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},  {0xA960, 0xA97F}, {0xAC00, 0xD7AF},
    {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFFEF},  {0x1B000, 0x1B16F},
    {0x20000, 0x3FFFF},
};

bool IsCombining(char32_t C) { return InRanges(C, kCombining); }
bool IsBreakAnywhere(char32_t C) { return InRanges(C, kBreakAnywhere); }

// True when a text may be cut between S[I - 1] and S[I] without splitting a
// surrogate pair, separating a mark from its base or breaking a joined
// sequence.
bool IsClusterBoundary(std::u16string_view S, size_t I) {
  if (I == 0 || I >= S.size()) return true;
  if (IsLowSurrogate(S[I]) && IsHighSurrogate(S[I - 1])) return false;
  if (IsCombining(CodePointAt(S, I))) return false;
  if (S[I - 1] == 0x200D) return false;  // the character after a zero-width joiner
  return true;
}

// The end of the cluster starting at I, not beyond End.
size_t NextBoundary(std::u16string_view S, size_t I, size_t End) {
  if (I >= End) return End;
  size_t len = 1;
  CodePointAt(S, I, &len);
  size_t j = std::min(I + len, End);
  while (j < End && !IsClusterBoundary(S, j)) ++j;
  return j;
}

// Cluster boundaries of S[Start, End) enumerated on demand: B[0] = Start,
// the last one is End. Searches touch only the boundaries they test.
class TBounds {
 public:
  TBounds(std::u16string_view S, size_t Start, size_t End) : FS(S), FEnd(End) { FB.push_back(Start); }
  bool Get(size_t I, size_t& Pos) {
    while (FB.size() <= I) {
      if (FB.back() >= FEnd) return false;
      FB.push_back(NextBoundary(FS, FB.back(), FEnd));
    }
    Pos = FB[I];
    return true;
  }

 private:
  std::u16string_view FS;
  size_t FEnd;
  std::vector<size_t> FB;
};

// Largest index I >= First whose boundary satisfies Ok (Ok holds for a
// prefix of the indices and fails after). The search starts at Guess (an
// estimate from the average character width) and gallops away from it, so
// a good guess costs two probes and a poor one a few more; the characters
// measured stay proportional to the answer. Returns First - 1 when Ok fails
// on First (or First does not exist).
template <class F>
std::ptrdiff_t LargestOk(TBounds& B, size_t First, size_t Guess, F Ok) {
  size_t pos;
  size_t good, bad;
  const size_t g = std::max(First, Guess);
  if (B.Get(g, pos) && Ok(pos)) {
    good = g;
    bad = SIZE_MAX;
    for (size_t step = 1;; step *= 2) {
      size_t c = good + step;
      // Boundaries past the end count as failures.
      if (B.Get(c, pos) && Ok(pos)) {
        good = c;
      } else {
        bad = c;
        break;
      }
    }
  } else {
    bad = g;
    for (size_t step = 1;; step *= 2) {
      if (bad == First) return std::ptrdiff_t(First) - 1;
      size_t c = bad - First > step ? bad - step : First;
      if (B.Get(c, pos) && Ok(pos)) {
        good = c;
        break;
      }
      bad = c;
    }
  }
  while (bad - good > 1) {
    size_t mid = good + (bad - good) / 2;
    if (B.Get(mid, pos) && Ok(pos)) good = mid;
    else bad = mid;
  }
  return std::ptrdiff_t(good);
}

struct TMnemonic {
  size_t Pos, Len;  // in the display string
};

// One laid-out line before tabs are expanded: its text and the mnemonic
// (UlLen 0: none) inside that text.
struct TLineText {
  std::u16string Text;
  size_t Ul = 0, UlLen = 0;
};

struct TSegment {
  int X;
  size_t Start, End;  // in TLineText::Text
};

enum class TUnitKind { Space, Tab, Word, Single };

// A piece of a paragraph for word breaking: a run of spaces, a tab, a word,
// or one character a line may break around (CJK).
struct TUnit {
  size_t Start, End;
  TUnitKind Kind;
  int Width = -1;        // -1: not measured yet
  bool TooLong = false;  // known not to fit on a line by itself
};

class TLayout {
 public:
  TLayout(TTextPainter& Painter, TRect& R, uint32_t Format) : P(Painter), R(R), F(Format) {
    if (F & DT_TABSTOP) {
      // With DT_TABSTOP the second byte of the format is the tab size, not flags.
      int chars = int((F >> 8) & 0xFF);
      FTabChars = chars > 0 ? chars : 8;
      F &= ~uint32_t(0xFF00);
    }
    FLineHeight = P.LineHeight() + ((F & DT_EXTERNALLEADING) ? P.ExternalLeading() : 0);
    FAveChar = P.AveCharWidth();
    if (F & DT_EXPANDTABS) FTabWidth = std::max(0, FAveChar * FTabChars);
    FAvail = R.Width();
    FCalc = (F & DT_CALCRECT) != 0;
    FSingle = (F & DT_SINGLELINE) != 0;
    FWrap = (F & DT_WORDBREAK) && !FSingle;
    FEdit = (F & DT_EDITCONTROL) != 0;
    FClipStop = !FCalc && !(F & DT_NOCLIP) && !FSingle;
    FPrefix = !(F & DT_NOPREFIX);
    FUnderline = FPrefix && !(F & DT_HIDEPREFIX);
    FDraw = !FCalc && !(F & DT_PREFIXONLY);
  }

  int Run(std::u16string_view Text);

 private:
  TTextPainter& P;
  TRect& R;
  uint32_t F;
  int FTabChars = 8;
  int FTabWidth = 0;
  int FAveChar = 0;
  int FLineHeight = 0;
  int FAvail = 0;
  bool FCalc, FSingle, FWrap, FEdit, FClipStop, FPrefix, FUnderline, FDraw;

  // The paragraph being laid out.
  std::u16string FBuffer;
  std::u16string_view FD;  // display text (prefixes resolved)
  std::vector<TMnemonic> FMnemonics;
  std::vector<TUnit> FUnits;
  size_t FNextUnit = 0;

  int FY = 0;
  int FMaxWidth = 0;
  bool FStop = false;
  std::unordered_map<std::u16string, int> FWidthCache;

  int Width(std::u16string_view S);
  // How many characters of average width fit in Room: where cut searches start.
  size_t FitGuess(int Room) const { return FAveChar > 0 && Room > 0 ? size_t(Room / FAveChar) : 0; }
  int NextTabStop(int X) const { return FTabWidth > 0 ? (X / FTabWidth + 1) * FTabWidth : X; }
  int MeasureLine(const TLineText& L, std::vector<TSegment>* Segs);
  void SetParagraph(std::u16string_view Raw);
  void Tokenize();
  bool NextWrappedLine(size_t& Start, size_t& End);
  void EmitLine(size_t Start, size_t End, bool ForceEllipsis);
  void EndEllipsis(TLineText& L);
  void PathEllipsis(TLineText& L);
  bool IsLastVisibleLine() const;
  void DoParagraph();
};

int TLayout::Width(std::u16string_view S) {
  if (S.empty()) return 0;
  if (S.size() > 16) return P.TextWidth(S);
  // Short pieces (spaces, common words, CJK characters) repeat a lot.
  std::u16string key(S);
  auto it = FWidthCache.find(key);
  if (it != FWidthCache.end()) return it->second;
  int w = P.TextWidth(S);
  FWidthCache.emplace(std::move(key), w);
  return w;
}

// Width of a line with tabs expanded; fills the runs to draw when asked.
int TLayout::MeasureLine(const TLineText& L, std::vector<TSegment>* Segs) {
  std::u16string_view t = L.Text;
  if (Segs) Segs->clear();
  if (!(F & DT_EXPANDTABS) || t.find(kTab) == std::u16string_view::npos) {
    if (Segs) Segs->push_back({0, 0, t.size()});
    return Width(t);
  }
  int x = 0;
  size_t s = 0;
  for (;;) {
    size_t tab = t.find(kTab, s);
    size_t e = tab == std::u16string_view::npos ? t.size() : tab;
    if (Segs && e > s) Segs->push_back({x, s, e});
    x += Width(t.substr(s, e - s));
    if (tab == std::u16string_view::npos) break;
    x = NextTabStop(x);
    s = tab + 1;
  }
  return x;
}

// Resolves "&" prefixes of one paragraph into FD and FMnemonics.
void TLayout::SetParagraph(std::u16string_view Raw) {
  FMnemonics.clear();
  if (!FPrefix || Raw.find(kPrefix) == std::u16string_view::npos) {
    FD = Raw;
    return;
  }
  FBuffer.clear();
  FBuffer.reserve(Raw.size());
  for (size_t i = 0; i < Raw.size(); ++i) {
    char16_t c = Raw[i];
    if (c != kPrefix) {
      FBuffer += c;
      continue;
    }
    // A "&" with nothing after it on its line has nothing to mark: it stays.
    if (i + 1 >= Raw.size() || Raw[i + 1] == kCR || Raw[i + 1] == kLF) {
      FBuffer += c;
      continue;
    }
    if (Raw[i + 1] == kPrefix) {  // "&&" is a literal "&"
      FBuffer += kPrefix;
      ++i;
      continue;
    }
    // "&x": drop the "&" and mark the cluster that follows.
    size_t end = NextBoundary(Raw, i + 1, Raw.size());
    FMnemonics.push_back({FBuffer.size(), end - (i + 1)});
  }
  FD = FBuffer;
}

void TLayout::Tokenize() {
  FUnits.clear();
  FNextUnit = 0;
  const bool tabs = (F & DT_EXPANDTABS) != 0;
  const bool cjk = !(F & DT_NOFULLWIDTHCHARBREAK);
  size_t n = FD.size(), i = 0;
  while (i < n) {
    char16_t c = FD[i];
    size_t next = NextBoundary(FD, i, n);
    if (c == kSpace && next == i + 1) {
      size_t j = i + 1;
      while (j < n && FD[j] == kSpace && NextBoundary(FD, j, n) == j + 1) ++j;
      FUnits.push_back({i, j, TUnitKind::Space});
      i = j;
    } else if (tabs && c == kTab && next == i + 1) {
      FUnits.push_back({i, i + 1, TUnitKind::Tab});
      i = next;
    } else if (cjk && IsBreakAnywhere(CodePointAt(FD, i))) {
      FUnits.push_back({i, next, TUnitKind::Single});
      i = next;
    } else {
      // A word runs to the next space, tab or break-anywhere character.
      size_t j = next;
      while (j < n) {
        char16_t d = FD[j];
        size_t nb = NextBoundary(FD, j, n);
        if ((d == kSpace || (tabs && d == kTab)) && nb == j + 1) break;
        if (cjk && IsBreakAnywhere(CodePointAt(FD, j))) break;
        j = nb;
      }
      FUnits.push_back({i, j, TUnitKind::Word});
      i = j;
    }
  }
}

// The next line of a word-broken paragraph as [Start, End) of FD, trailing
// spaces at the break removed. False when the paragraph is used up.
bool TLayout::NextWrappedLine(size_t& Start, size_t& End) {
  if (FNextUnit >= FUnits.size()) return false;
  Start = FUnits[FNextUnit].Start;
  int x = 0;
  bool placed = false;        // anything on the line yet, leading spaces included
  size_t contentEnd = Start;  // end of the last word on the line
  while (FNextUnit < FUnits.size()) {
    TUnit& u = FUnits[FNextUnit];
    if (u.Kind == TUnitKind::Space || u.Kind == TUnitKind::Tab) {
      // White space hangs: it never pushes a line over the edge by itself.
      if (u.Kind == TUnitKind::Tab) {
        x = NextTabStop(x);
      } else {
        if (u.Width < 0) u.Width = Width(FD.substr(u.Start, u.End - u.Start));
        x += u.Width;
      }
      placed = true;
      ++FNextUnit;
      continue;
    }
    const bool canCut = FEdit && u.Kind == TUnitKind::Word;
    // A word already known to be too long for a line is never measured
    // whole again: it can only start a new line and be cut there.
    if (!(canCut && u.TooLong)) {
      if (u.Width < 0) u.Width = Width(FD.substr(u.Start, u.End - u.Start));
      if (x + u.Width <= FAvail) {
        x += u.Width;
        contentEnd = u.End;
        placed = true;
        ++FNextUnit;
        continue;
      }
      u.TooLong = u.Width > FAvail;
    }
    if (placed) break;  // the word starts the next line
    if (!canCut) {
      // Alone on its line and wider than it: kept whole (and clipped).
      x += u.Width;
      contentEnd = u.End;
      placed = true;
      ++FNextUnit;
      continue;
    }
    // Cut the word between clusters: as much as fits, at least one cluster.
    TBounds b(FD, u.Start, u.End);
    int fitWidth = 0;
    size_t fitPos = u.Start;
    std::ptrdiff_t k = LargestOk(b, 1, FitGuess(FAvail), [&](size_t pos) {
      int w = Width(FD.substr(u.Start, pos - u.Start));
      if (w > FAvail) return false;
      if (pos > fitPos) fitPos = pos, fitWidth = w;
      return true;
    });
    if (k < 1) {
      b.Get(1, fitPos);
      fitWidth = Width(FD.substr(u.Start, fitPos - u.Start));
    }
    if (fitPos >= u.End) {
      // The rest of the word fits after all: it starts this line normally.
      u.Width = fitWidth;
      u.TooLong = false;
      x += fitWidth;
      contentEnd = u.End;
      placed = true;
      ++FNextUnit;
      continue;
    }
    End = fitPos;
    u.Start = fitPos;
    u.Width = -1;
    u.TooLong = true;
    return true;
  }
  // At the end of the paragraph trailing spaces are part of the line unless
  // they would stick out of it.
  if (FNextUnit >= FUnits.size() && x <= FAvail) {
    End = FUnits.back().End;
  } else {
    End = contentEnd;
  }
  return true;
}

void TLayout::EndEllipsis(TLineText& L) {
  std::u16string_view t = L.Text;
  TBounds b(t, 0, t.size());
  std::u16string probe;
  std::ptrdiff_t k = LargestOk(b, 0, FitGuess(FAvail - Width(kEllipsis)), [&](size_t pos) {
    probe.assign(t.substr(0, pos));
    probe += kEllipsis;
    TLineText tmp{probe};
    return MeasureLine(tmp, nullptr) <= FAvail;
  });
  size_t keep = 0;
  if (k > 0) b.Get(size_t(k), keep);
  std::u16string out(t.substr(0, keep));
  out += kEllipsis;
  if (L.UlLen && L.Ul + L.UlLen > keep) L.UlLen = 0;
  L.Text = std::move(out);
}

// Keeps the last path component (from the last "\" or "/") and as much of
// the start as fits, with "..." between them.
void TLayout::PathEllipsis(TLineText& L) {
  std::u16string_view t = L.Text;
  size_t sep = t.find_last_of(u"\\/");
  if (sep == std::u16string_view::npos) {
    EndEllipsis(L);
    return;
  }
  std::u16string_view tail = t.substr(sep);
  TBounds b(t, 0, sep);
  std::u16string probe;
  std::ptrdiff_t k = LargestOk(b, 0, FitGuess(FAvail - Width(kEllipsis) - Width(tail)), [&](size_t pos) {
    probe.assign(t.substr(0, pos));
    probe += kEllipsis;
    probe += tail;
    TLineText tmp{probe};
    return MeasureLine(tmp, nullptr) <= FAvail;
  });
  if (k < 0) {
    EndEllipsis(L);  // not even the last component fits
    return;
  }
  size_t keep = 0;
  b.Get(size_t(k), keep);
  std::u16string out(t.substr(0, keep));
  out += kEllipsis;
  out += tail;
  if (L.UlLen) {
    if (L.Ul >= sep) L.Ul = L.Ul - sep + keep + kEllipsis.size();
    else if (L.Ul + L.UlLen > keep) L.UlLen = 0;
  }
  L.Text = std::move(out);
}

// Ellipsifies, measures, places and draws the line FD[Start, End) at FY.
void TLayout::EmitLine(size_t Start, size_t End, bool ForceEllipsis) {
  TLineText line{std::u16string(FD.substr(Start, End - Start))};
  if (FUnderline) {
    auto it = std::lower_bound(FMnemonics.begin(), FMnemonics.end(), Start,
                               [](const TMnemonic& m, size_t s) { return m.Pos < s; });
    if (it != FMnemonics.end() && it->Pos + it->Len <= End) {
      line.Ul = it->Pos - Start;
      line.UlLen = it->Len;
    }
  }
  const uint32_t ellipsis = F & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  const uint32_t align = F & (DT_CENTER | DT_RIGHT);
  const bool hasTabs = (F & DT_EXPANDTABS) && line.Text.find(kTab) != std::u16string::npos;
  // Left-aligned plain lines are drawn without measuring them.
  const bool needWidth = FCalc || ellipsis || align || hasTabs || ForceEllipsis;
  std::vector<TSegment> segs;
  int w = 0;
  if (needWidth) {
    w = MeasureLine(line, &segs);
    if (w > FAvail && (ellipsis || ForceEllipsis)) {
      if ((F & DT_PATH_ELLIPSIS) && !ForceEllipsis) PathEllipsis(line);
      else EndEllipsis(line);
      w = MeasureLine(line, &segs);
    }
  } else {
    segs.push_back({0, 0, line.Text.size()});
  }
  FMaxWidth = std::max(FMaxWidth, w);
  if (FDraw) {
    const bool clip = !(F & DT_NOCLIP);
    const bool visible = !clip || (FY < R.Bottom && FY + FLineHeight > R.Top);
    if (visible) {
      int x = R.Left;
      if (F & DT_CENTER) x = R.Left + (R.Width() - w) / 2;
      else if (F & DT_RIGHT) x = R.Right - w;
      const TRect clipRect = R;
      std::u16string_view t = line.Text;
      for (const TSegment& s : segs) {
        if (s.End <= s.Start) continue;
        int ul = 0, ulLen = 0;
        if (line.UlLen && line.Ul >= s.Start && line.Ul + line.UlLen <= s.End) {
          ul = int(line.Ul - s.Start);
          ulLen = int(line.UlLen);
        }
        P.DrawRun(x + s.X, FY, t.substr(s.Start, s.End - s.Start), clip ? &clipRect : nullptr, ul, ulLen);
      }
    }
  }
  FY += FLineHeight;
}

// True when the line about to be placed at FY is the last one that shows in
// the rectangle; with DT_EDITCONTROL a line that would show only partly is
// not drawn at all (the first line always is).
bool TLayout::IsLastVisibleLine() const {
  if (!FClipStop) return false;
  return FEdit ? FY + 2 * FLineHeight > R.Bottom : FY + FLineHeight >= R.Bottom;
}

void TLayout::DoParagraph() {
  if (!FWrap) {
    bool last = IsLastVisibleLine();
    EmitLine(0, FD.size(), false);
    if (last) FStop = true;
    return;
  }
  Tokenize();
  if (FUnits.empty()) {
    bool last = IsLastVisibleLine();
    EmitLine(0, 0, false);
    if (last) FStop = true;
    return;
  }
  size_t s, e;
  while (!FStop && FNextUnit < FUnits.size()) {
    bool last = IsLastVisibleLine();
    if (last && (F & DT_END_ELLIPSIS)) {
      // The rest of the paragraph goes on this line, cut with an ellipsis
      // when it does not fit, so that the reader sees text is missing.
      size_t start = FUnits[FNextUnit].Start;
      if (!NextWrappedLine(s, e)) break;
      if (FNextUnit < FUnits.size()) {
        size_t end = FUnits.back().End;
        while (end > start && FD[end - 1] == kSpace) --end;
        EmitLine(start, end, true);
      } else {
        EmitLine(s, e, false);
      }
      FStop = true;
      break;
    }
    if (!NextWrappedLine(s, e)) break;
    EmitLine(s, e, false);
    if (last) FStop = true;
  }
}

int TLayout::Run(std::u16string_view Text) {
  if (FSingle) {
    // One line; vertical alignment only means something here.
    FY = R.Top;
    if (!FCalc) {
      if (F & DT_VCENTER) FY = R.Top + (R.Height() - FLineHeight) / 2;
      else if (F & DT_BOTTOM) FY = R.Bottom - FLineHeight;
    }
    SetParagraph(Text);
    DoParagraph();
  } else {
    FY = R.Top;
    size_t i = 0, n = Text.size();
    // Every break ends a line; a break at the very end does not start
    // another one, but an empty text is still one (empty) line.
    do {
      size_t j = i;
      while (j < n && Text[j] != kCR && Text[j] != kLF) ++j;
      SetParagraph(Text.substr(i, j - i));
      DoParagraph();
      if (j < n) {
        if (Text[j] == kCR && j + 1 < n && Text[j + 1] == kLF) ++j;
        ++j;
      }
      i = j;
    } while (i < n && !FStop);
  }
  const int bottom = FY;
  if (FCalc) {
    R.Right = R.Left + FMaxWidth;
    R.Bottom = bottom;
  }
  return bottom - R.Top;
}

}  // namespace

int DrawTextLayout(TTextPainter& Painter, std::u16string_view Text, TRect& R, uint32_t Format) {
  TLayout layout(Painter, R, Format);
  return layout.Run(Text);
}

}  // namespace yx
