/*
 * Parses SVG text into a TSvgNode tree with a tolerant tag scanner, copies style-sheet rules from
 * style elements onto matching nodes' attributes, and paints the tree onto a TBitmap32. A
 * recursive painter composes each node's transform with its parent's and resolves paint settings
 * into a copied TSvgContext. It flattens shapes and path data into polygons through
 * TSvgPathBuilder, then fills and strokes them. Number, colour, transform and list readers are
 * shared helpers for all stages. Fixed limits on depth, path points, dashes, selector nesting,
 * coordinates, stroke width and raster size bound the work for any input. RenderSvgToBitmap32
 * parses, prepares and renders in one call, while TYxSvgDocument prepares once and then RenderAt
 * draws at any time.
 */
#include "yxskin/svg/uYxSvgRender.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Polygons.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

using namespace svg_internal;

// ===========================================================================
// Small text helpers shared by the engine
// ===========================================================================

namespace svg_internal {

std::u16string_view TrimView(std::u16string_view S) {
  // Every code unit <= 32 counts as blank, so control characters are trimmed as well as spaces,
  // tabs and line breaks.
  size_t b = 0, e = S.size();
  while (b < e && S[b] <= 32) ++b;
  while (e > b && S[e - 1] <= 32) --e;
  return S.substr(b, e - b);
}

String LowerStr(std::u16string_view S) {
  String r(S);
  // Only ASCII A-Z are lowered; every other character is kept unchanged, and the length never
  // changes.
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return r;
}

bool SameNoCase(std::u16string_view A, std::u16string_view B) {
  // Texts of different length return false at once; otherwise each code unit is compared with
  // LowerChar.
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerChar(A[i]) != LowerChar(B[i])) return false;
  return true;
}

bool StartsWithNoCase(std::u16string_view S, std::u16string_view Prefix) {
  return S.size() >= Prefix.size() && SameNoCase(S.substr(0, Prefix.size()), Prefix);
}

String ReplaceAll(std::u16string_view S, std::u16string_view From, std::u16string_view To) {
  String r;
  // An empty From would match at every position and never advance, so the text is returned
  // unchanged.
  if (From.empty()) return String(S);
  r.reserve(S.size());
  size_t i = 0;
  for (;;) {
    size_t p = S.find(From, i);
    if (p == std::u16string_view::npos) break;
    r.append(S.substr(i, p - i));
    r.append(To);
    // The search resumes after the matched text, so matches never overlap: "aaa" with From "aa" is
    // replaced once.
    i = p + From.size();
  }
  r.append(S.substr(i));
  return r;
}

// ASCII letters only; used to find path commands and transform names.
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace svg_internal

// ===========================================================================
// Name=value lists
// ===========================================================================

int TSvgAttrList::IndexOfName(std::u16string_view Name) const {
  // Lookup is linear and case-insensitive. SetValues never adds a second entry for a name, so at
  // most one entry matches.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameNoCase(FItems[i].first, Name)) return int(i);
  return -1;
}

// The returned pointer stays valid only until the list changes, since SetValues may erase or
// reallocate entries.
const String* TSvgAttrList::Find(std::u16string_view Name) const {
  for (const auto& it : FItems)
    if (SameNoCase(it.first, Name)) return &it.second;
  return nullptr;
}

String TSvgAttrList::Values(std::u16string_view Name) const {
  const String* v = Find(Name);
  return v ? *v : String();
}

void TSvgAttrList::SetValues(std::u16string_view Name, const String& Value) {
  int i = IndexOfName(Name);
  // An empty value removes the name. An attribute written as name="" or with no value is therefore
  // absent afterwards, and Find returns null for it.
  if (Value.empty()) {
    if (i >= 0) FItems.erase(FItems.begin() + i);
    return;
  }
  // Replacing keeps the entry's position and its first spelling of the name.
  if (i >= 0) FItems[size_t(i)].second = Value;
  else FItems.emplace_back(String(Name), Value);
}

// One name=value line per entry in insertion order, each ending with a newline.
String TSvgAttrList::Text() const {
  String r;
  for (const auto& it : FItems) {
    r += it.first;
    r += u'=';
    r += it.second;
    r += u'\n';
  }
  return r;
}

// ===========================================================================
// Reading
// ===========================================================================

String StripNamespacePrefix(std::u16string_view Name) {
  // Everything up to the first colon is dropped: "xlink:href" becomes "href", and "a:b:c" becomes
  // "b:c".
  size_t p = Name.find(u':');
  if (p == std::u16string_view::npos) return String(Name);
  return String(Name.substr(p + 1));
}

namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  // Any non-hex character reads as 0.
  return 0;
}

void AppendCodePoint(String& Out, uint32_t Cp) {
  // Code points above the BMP become a UTF-16 surrogate pair; U+1F600 becomes D83D DE00.
  if (Cp < 0x10000) {
    Out += char16_t(Cp);
  } else {
    Cp -= 0x10000;
    Out += char16_t(0xD800 + (Cp >> 10));
    Out += char16_t(0xDC00 + (Cp & 0x3FF));
  }
}

// A reference at S[i] (which is "&"): its decoded text appended and its
// length returned, or 0 when it is not a reference this reader knows.
size_t DecodeReference(std::u16string_view S, size_t i, String& Out) {
  struct TEntity {
    std::u16string_view Name;
    char16_t Ch;
  };
  static constexpr TEntity kEntities[] = {
      {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}, {u"&amp;", u'&'}};
  // The five predefined entities are matched case-sensitively before numeric references are tried.
  for (const auto& e : kEntities)
    if (S.substr(i, e.Name.size()) == e.Name) {
      Out += e.Ch;
      return e.Name.size();
    }
  // A numeric reference needs "&#" and at least one more unit; a shorter tail is left as text.
  if (i + 2 >= S.size() || S[i + 1] != u'#') return 0;
  size_t j = i + 2;
  bool hex = false;
  // S[j] is in range here because i + 2 < size was checked. An "x" or "X" switches to hex digits.
  if (S[j] == u'x' || S[j] == u'X') {
    hex = true;
    ++j;
  }
  size_t digits = 0;
  uint32_t cp = 0;
  while (j < S.size() && (hex ? IsHexDigit(S[j]) : (S[j] >= u'0' && S[j] <= u'9'))) {
    // Digits are still consumed once cp passes 0x10FFFF, but cp stops growing, so long digit runs
    // cannot overflow uint32 and are refused below. Decimal digits also read correctly through
    // HexValue.
    if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + uint32_t(HexValue(S[j]));
    ++j;
    ++digits;
  }
  // The ";" must follow the digits directly; "&#65" without it stays literal text.
  if (digits == 0 || j >= S.size() || S[j] != u';') return 0;
  // Only characters XML allows: no NUL, no lone surrogates, nothing past the
  // last plane.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  AppendCodePoint(Out, cp);
  // The length runs from "&" through ";": "&#x41;" is 6 units and appends "A".
  return j + 1 - i;
}

// Entity decoding of style element text: references are decoded outside
// CDATA sections, whose markers stay for the style-sheet reader.
String DecodeStyleText(std::u16string_view S) {
  String r;
  r.reserve(S.size());
  size_t i = 0;
  while (i < S.size()) {
    // A CDATA section is copied unchanged, markers included. One without "]]>" runs to the end of
    // the text.
    if (S.substr(i, 9) == u"<![CDATA[") {
      size_t e = S.find(u"]]>", i + 9);
      size_t stop = e == std::u16string_view::npos ? S.size() : e + 3;
      r.append(S.substr(i, stop - i));
      i = stop;
      continue;
    }
    if (S[i] == u'&') {
      size_t n = DecodeReference(S, i, r);
      if (n) {
        i += n;
        continue;
      }
    }
    // An "&" that starts no known reference is kept as a literal character.
    r += S[i++];
  }
  return r;
}

}  // namespace

String DecodeXmlEntities(std::u16string_view Value) {
  // Text without "&" is returned as a plain copy, skipping the character loop.
  if (Value.find(u'&') == std::u16string_view::npos) return String(Value);
  String r;
  r.reserve(Value.size());
  size_t i = 0;
  while (i < Value.size()) {
    if (Value[i] == u'&') {
      size_t n = DecodeReference(Value, i, r);
      if (n) {
        i += n;
        continue;
      }
    }
    r += Value[i++];
  }
  return r;
}

void ParseSvgAttributes(std::u16string_view S, TSvgNode& Node) {
  size_t i = 0, n = S.size();
  for (;;) {
    while (i < n && S[i] <= 32) ++i;
    if (i >= n) break;
    // A name ends at "=", a blank or "/".
    size_t ns = i;
    while (i < n && S[i] != u'=' && S[i] > 32 && S[i] != u'/') ++i;
    std::u16string_view name = S.substr(ns, i - ns);
    while (i < n && S[i] <= 32) ++i;
    if (i < n && S[i] == u'=') {
      ++i;
      while (i < n && S[i] <= 32) ++i;
      std::u16string_view value;
      // A quoted value runs to the matching quote and excludes the quotes. A missing closing quote
      // takes the rest of the tag.
      if (i < n && (S[i] == u'"' || S[i] == u'\'')) {
        char16_t q = S[i++];
        size_t e = S.find(q, i);
        if (e == std::u16string_view::npos) e = n;
        value = S.substr(i, e - i);
        i = e < n ? e + 1 : n;
      } else {
        // An unquoted value ends at a blank or "/".
        size_t vs = i;
        while (i < n && S[i] > 32 && S[i] != u'/') ++i;
        value = S.substr(vs, i - vs);
      }
      // Names are stored without their namespace prefix, and values are entity-decoded. A repeated
      // name overwrites the earlier value, and an empty value removes it.
      if (!name.empty()) Node.Attrs.SetValues(StripNamespacePrefix(name), DecodeXmlEntities(value));
    } else if (!name.empty()) {
      // A bare name has an empty value, which SetValues treats as removal, so such attributes are
      // never stored.
      Node.Attrs.SetValues(StripNamespacePrefix(name), String());
    } else if (i == ns) {
      // A "/" that does not close the tag (after an unquoted value, or
      // "/ >"): step over it so the scan always advances.
      ++i;
    }
  }
}

// Reads the text in a single pass. Comments, declarations, processing instructions and end tags
// are skipped to the next ">", and end tag names are not compared with open elements. Text content
// is kept only for style elements. The result is null when the text has no start tag.
std::unique_ptr<TSvgNode> ParseSvgDocument(std::u16string_view T) {
  std::unique_ptr<TSvgNode> root;
  std::vector<TSvgNode*> stack;
  // Elements dropped for being nested too deep that are still open: their
  // end tags are consumed here, not by the open elements.
  int skippedOpen = 0;
  const size_t n = T.size();
  size_t i = 0;
  // Gives the position after the next ">", or the end when none is left.
  auto skipPastGt = [&](size_t from) {
    size_t gt = T.find(u'>', from);
    return gt == std::u16string_view::npos ? n : gt + 1;
  };
  while (i < n) {
    size_t lt = T.find(u'<', i);
    if (lt == std::u16string_view::npos) break;
    i = lt;
    char16_t nx = i + 1 < n ? T[i + 1] : u'\0';
    // "<!" and "<?" constructs end at the first ">" after them.
    if (nx == u'!' || nx == u'?') {
      i = skipPastGt(i + 2);
      continue;
    }
    if (nx == u'/') {
      i = skipPastGt(i + 2);
      // End tags are matched by count, not by name. One with nothing open is ignored.
      if (skippedOpen > 0) --skippedOpen;
      else if (!stack.empty()) stack.pop_back();
      continue;
    }
    // A start tag.
    size_t start = i + 1;
    size_t gt = T.find(u'>', start);
    // A start tag with no ">" runs to the end of the text.
    size_t end = gt == std::u16string_view::npos ? n : gt;
    size_t next = gt == std::u16string_view::npos ? n : gt + 1;
    std::u16string_view tag = T.substr(start, end - start);
    // A trailing "/" marks an empty element and is removed before the name and attributes are
    // read.
    bool selfClosing = !tag.empty() && tag.back() == u'/';
    if (selfClosing) tag.remove_suffix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && tag[nameEnd] > 32) ++nameEnd;
    // Names are lowered and stripped of their prefix, so "svg:Rect" becomes "rect".
    String tagName = LowerStr(StripNamespacePrefix(tag.substr(0, nameEnd)));
    bool isStyle = tagName == u"style" && !selfClosing;

    // After the root has been closed, later elements still belong to it.
    if (root && stack.empty() && skippedOpen == 0) stack.push_back(root.get());
    // An element is dropped while inside a dropped element, or when kSvgMaxDepth elements are
    // already open. Only its nesting is counted, so its end tag lowers the counter instead of
    // closing a real element.
    if (skippedOpen > 0 || int(stack.size()) >= kSvgMaxDepth) {
      // A dropped style element's text and end tag are consumed here, so the counter is not raised
      // for it.
      if (isStyle) {
        size_t close = T.find(u"</", next);
        i = close == std::u16string_view::npos ? n : skipPastGt(close + 2);
        continue;
      }
      if (!selfClosing) ++skippedOpen;
      i = next;
      continue;
    }

    auto node = std::make_unique<TSvgNode>(std::move(tagName));
    // The attributes start at the blank that ended the name.
    if (nameEnd < tag.size()) ParseSvgAttributes(tag.substr(nameEnd + 1), *node);
    TSvgNode* raw = node.get();
    // The first start tag becomes the root whatever its name; later ones become children of the
    // innermost open element.
    bool isRoot = !root;
    if (isRoot) root = std::move(node);
    else stack.back()->Children.push_back(std::move(node));

    // Style text runs to the next "</" and is decoded outside CDATA. The end tag is consumed here,
    // so a style element never goes on the stack.
    if (isStyle) {
      size_t close = T.find(u"</", next);
      size_t textEnd = close == std::u16string_view::npos ? n : close;
      if (next < textEnd) raw->Text = DecodeStyleText(T.substr(next, textEnd - next));
      i = close == std::u16string_view::npos ? n : skipPastGt(close + 2);
      continue;
    }
    // The root is pushed even when self-closing, so later elements still become its children.
    if (!selfClosing || isRoot) stack.push_back(raw);
    i = next;
  }
  return root;
}

// --- numbers ---------------------------------------------------------------

namespace {

// Powers up to 10^22 are exact doubles and come from the table; Pow10 uses std::pow beyond that.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Pow10(int E) {
  if (E >= 0 && E <= 22) return kPow10[E];
  return std::pow(10.0, double(E));
}

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Space, comma, tab, LF and CR separate numbers in lists and path data.
inline bool IsNumSep(char16_t c) { return c == u' ' || c == u',' || c == 9 || c == 10 || c == 13; }

}  // namespace

namespace svg_internal {

// Parses the longest number-shaped prefix (sign, digits, fraction, exponent) and ignores what
// follows. Text without digits gives 0, or -0 after a minus sign.
double ParseNumberCore(const char16_t* p, size_t n) {
  // Only spaces are skipped here; tabs and line breaks stop the number.
  size_t i = 0;
  while (i < n && p[i] == u' ') ++i;
  double sign = 1;
  if (i < n && (p[i] == u'+' || p[i] == u'-')) {
    if (p[i] == u'-') sign = -1;
    ++i;
  }
  // Integer digits accumulate in a double, so a very long integer loses precision instead of
  // overflowing.
  double ip = 0;
  while (i < n && IsDigit(p[i])) ip = ip * 10 + (p[i++] - u'0');
  double frac = 0;
  if (i < n && p[i] == u'.') {
    ++i;
    double fd = 0;
    int fc = 0;
    while (i < n && IsDigit(p[i])) {
      // Digits past double precision change nothing; stop collecting them so
      // that neither the digits nor the divisor overflow.
      if (fd < 1e17) {
        fd = fd * 10 + (p[i] - u'0');
        ++fc;
      }
      ++i;
    }
    // fc counts only the digits collected, so the divisor matches them: "0.125" gives fd 125, fc 3
    // and frac 0.125.
    if (fc > 0) frac = fd / Pow10(fc);
  }
  double v = (ip + frac) * sign;
  if (i < n && (p[i] == u'e' || p[i] == u'E')) {
    ++i;
    int es = 1;
    if (i < n && (p[i] == u'+' || p[i] == u'-')) {
      if (p[i] == u'-') es = -1;
      ++i;
    }
    int e = 0;
    while (i < n && IsDigit(p[i])) {
      // The exponent stops growing at 100000, far past any finite double, so its digits cannot
      // overflow int.
      if (e < 100000) e = e * 10 + (p[i] - u'0');
      ++i;
    }
    // A zero exponent, a zero mantissa or a non-finite value leave v as it is.
    if (e != 0 && v != 0 && std::isfinite(v)) {
      e *= es;
      // Split huge exponents so that e.g. 1e-320 keeps its subnormal value.
      if (e > 600) v *= HUGE_VAL;
      else if (e < -700) v *= 0.0;
      else if (e < -300) v = v / Pow10(300) / Pow10(-e - 300);
      else if (e < 0) v /= Pow10(-e);
      else v *= Pow10(e);
    }
  }
  return v;
}

// Skips separators, then takes sign, digits, one "." before any exponent and one exponent with its
// own sign. A second "." ends the number, so "0.5.5" reads as 0.5 and then .5, as path data packs
// them.
bool ScanNumber(std::u16string_view S, size_t& Pos, double& Value) {
  Value = 0;
  const size_t n = S.size();
  while (Pos < n && IsNumSep(S[Pos])) ++Pos;
  if (Pos >= n) return false;
  size_t start = Pos;
  if (S[Pos] == u'+' || S[Pos] == u'-') ++Pos;
  bool dot = false, exp = false;
  while (Pos < n) {
    char16_t c = S[Pos];
    if (IsDigit(c)) {
      ++Pos;
    } else if (c == u'.' && !dot && !exp) {
      dot = true;
      ++Pos;
    } else if ((c == u'e' || c == u'E') && !exp) {
      exp = true;
      ++Pos;
      if (Pos < n && (S[Pos] == u'+' || S[Pos] == u'-')) ++Pos;
    } else {
      break;
    }
  }
  // When no number character follows the separators, Pos is left after them and Value stays 0.
  if (Pos == start) return false;
  Value = ParseNumberCore(S.data() + start, Pos - start);
  return true;
}

}  // namespace svg_internal

double ParseSvgNumber(std::u16string_view Text) { return ParseNumberCore(Text.data(), Text.size()); }

double ParseSvgLength(std::u16string_view Text) {
  std::u16string_view t = TrimView(Text);
  // Only a trailing "px" in any case is removed. ParseSvgNumber stops at other units, so "12pt"
  // reads as 12.
  if (t.size() > 1 && SameNoCase(t.substr(t.size() - 2), u"px")) t.remove_suffix(2);
  return ParseSvgNumber(t);
}

void InitNumScanner(TNumScanner& Scanner, std::u16string_view Source) {
  Scanner.S = Source;
  // Pos is 1-based.
  Scanner.Pos = 1;
  Scanner.Len = int(Source.size());
}

bool NextNumber(TNumScanner& Scanner, double& Value) {
  // The 1-based Pos becomes a 0-based index and is clamped into the text, which is cut to Len
  // units. The new position is stored back 1-based, so Pos 1 scans from index 0.
  size_t pos = Scanner.Pos < 1 ? 0 : size_t(Scanner.Pos - 1);
  std::u16string_view s = Scanner.S.substr(0, std::min(Scanner.S.size(), size_t(std::max(Scanner.Len, 0))));
  if (pos > s.size()) pos = s.size();
  bool ok = ScanNumber(s, pos, Value);
  Scanner.Pos = int(pos) + 1;
  return ok;
}

// Reads until the first non-number or HighIndex + 1 values, so Values needs HighIndex + 1 slots.
// Returns the count read.
int ParseNumberList(std::u16string_view Text, double* Values, int HighIndex) {
  size_t pos = 0;
  int count = 0;
  double v;
  while (count <= HighIndex && ScanNumber(Text, pos, v)) Values[count++] = v;
  return count;
}

void SplitSemicolonList(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  size_t i = 0;
  for (;;) {
    size_t p = Text.find(u';', i);
    if (p == std::u16string_view::npos) {
      // Always yields at least one entry, and an empty one after a trailing ";": "a; b;" gives
      // "a", "b" and "".
      List.emplace_back(TrimView(Text.substr(i)));
      return;
    }
    List.emplace_back(TrimView(Text.substr(i, p - i)));
    i = p + 1;
  }
}

void SplitWhitespace(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  size_t i = 0, n = Text.size();
  while (i < n) {
    while (i < n && Text[i] <= 32) ++i;
    size_t s = i;
    while (i < n && Text[i] > 32) ++i;
    // Runs of blanks never give empty entries.
    if (i > s) List.emplace_back(Text.substr(s, i - s));
  }
}

void SplitOnChar(std::u16string_view Text, char16_t Separator, std::vector<String>& List) {
  List.clear();
  size_t i = 0;
  for (;;) {
    size_t p = Text.find(Separator, i);
    if (p == std::u16string_view::npos) {
      // Entries are not trimmed, and empty ones are kept: "a,,b" gives "a", "" and "b".
      List.emplace_back(Text.substr(i));
      return;
    }
    List.emplace_back(Text.substr(i, p - i));
    i = p + 1;
  }
}

void SplitTopLevelCommas(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  int depth = 0;
  size_t s = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    char16_t c = Text[i];
    // Commas inside parentheses stay in their piece: ":is(a, b), c" splits into ":is(a, b)" and
    // "c". An extra ")" makes depth negative, and commas still split at depth <= 0.
    if (c == u'(') ++depth;
    else if (c == u')') --depth;
    else if (c == u',' && depth <= 0) {
      List.emplace_back(TrimView(Text.substr(s, i - s)));
      s = i + 1;
    }
  }
  // The last piece is always added, so empty text gives one empty piece.
  List.emplace_back(TrimView(Text.substr(s)));
}

String FloatToSvgStr(double Value) {
  String s = FloatToStr(Value);
  // FloatToStr may write a locale's decimal comma; every comma becomes a dot.
  for (char16_t& c : s)
    if (c == u',') c = u'.';
  return s;
}

// ===========================================================================
// Colours
// ===========================================================================

namespace {

uint8_t ClampChannel(double V) {
  // Rounds, then clamps to 0..255: 300.4 gives 255 and -3 gives 0.
  int64_t r = Round(V);
  return uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

struct TNamedColor {
  std::u16string_view Name;
  TColor32 Color;
};
constexpr TNamedColor kNamedColors[] = {
    {u"black", 0xFF000000},  {u"white", 0xFFFFFFFF},  {u"red", 0xFFFF0000},    {u"green", 0xFF008000},
    {u"lime", 0xFF00FF00},   {u"blue", 0xFF0000FF},   {u"yellow", 0xFFFFFF00}, {u"cyan", 0xFF00FFFF},
    {u"magenta", 0xFFFF00FF}, {u"gray", 0xFF808080},  {u"grey", 0xFF808080},   {u"silver", 0xFFC0C0C0},
    {u"orange", 0xFFFFA500}};

}  // namespace

TColor32 HslToColor32(double H, double S, double L) {
  // The hue is wrapped into [0, 360), so -30 becomes 330.
  double h = H - std::floor(H / 360) * 360;
  double s = std::clamp(S / 100, 0.0, 1.0);
  double l = std::clamp(L / 100, 0.0, 1.0);
  // std::clamp passes NaN through unchanged, so NaN saturation and lightness are set to 0 here.
  if (std::isnan(s)) s = 0;
  if (std::isnan(l)) l = 0;
  // C is the chroma, X the middle component and m the lightness offset. hsl(120, 100%, 50%) gives
  // C 1, h6 2, X 0 and m 0, so pure green.
  double C = (1 - std::fabs(2 * l - 1)) * s;
  double h6 = h / 60;
  double X = C * (1 - std::fabs(h6 - 2 * std::floor(h6 / 2) - 1));
  double m = l - C / 2;
  double r, g, b;
  // Trunc picks the 60-degree sector; the default case covers sector 5.
  switch (Trunc(h6)) {
    case 0: r = C, g = X, b = 0; break;
    case 1: r = X, g = C, b = 0; break;
    case 2: r = 0, g = C, b = X; break;
    case 3: r = 0, g = X, b = C; break;
    case 4: r = X, g = 0, b = C; break;
    default: r = C, g = 0, b = X; break;
  }
  return Color32(ClampChannel((r + m) * 255), ClampChannel((g + m) * 255), ClampChannel((b + m) * 255));
}

bool ParseSvgColor(std::u16string_view Text, TColor32& Color) {
  // Color is set to opaque black first, so every return that does not set it leaves that value.
  Color = 0xFF000000;
  std::u16string_view t = TrimView(Text);
  if (t.empty()) return false;
  String s = LowerStr(t);
  // These keywords return false; ApplyStyleProperty tests them itself before calling here.
  if (s == u"none" || s == u"transparent") return false;
  // currentColor returns true with the black already in Color.
  if (s == u"currentcolor") return true;
  if (s[0] == u'#') {
    int r, g, b;
    // The six-digit form reads the first six digits after "#"; any further digits are ignored.
    if (s.size() >= 7) {
      r = HexValue(s[1]) * 16 + HexValue(s[2]);
      g = HexValue(s[3]) * 16 + HexValue(s[4]);
      b = HexValue(s[5]) * 16 + HexValue(s[6]);
    } else if (s.size() >= 4) {
      // In the three-digit form each digit times 17 doubles it, so "#f80" gives ff, 88 and 00.
      r = HexValue(s[1]) * 17;
      g = HexValue(s[2]) * 17;
      b = HexValue(s[3]) * 17;
    } else {
      return false;
    }
    Color = Color32(uint8_t(r), uint8_t(g), uint8_t(b));
    return true;
  }
  bool rgb = s.starts_with(u"rgb(") || s.starts_with(u"rgba(");
  bool hsl = s.starts_with(u"hsl(") || s.starts_with(u"hsla(");
  if (rgb || hsl) {
    // The text after "(" is copied behind a blank. For hsl every "%" becomes a blank, so
    // saturation and lightness read as plain numbers.
    String args(1, u' ');
    args.append(s, s.find(u'(') + 1);
    if (hsl)
      for (char16_t& c : args)
        if (c == u'%') c = u' ';
    double v[3] = {0, 0, 0};
    size_t pos = 0;
    // Up to three numbers are read, and a missing one stays 0; a fourth (alpha) argument is not
    // read.
    for (int k = 0; k < 3; ++k) {
      if (!ScanNumber(args, pos, v[k])) break;
      // In rgb a "%" right after a number scales it to 0..255, so "50%" gives 127.5 and then 128
      // through ClampChannel.
      if (pos < args.size() && args[pos] == u'%') {
        v[k] = v[k] * 255 / 100;
        ++pos;
      }
    }
    if (rgb) Color = Color32(ClampChannel(v[0]), ClampChannel(v[1]), ClampChannel(v[2]));
    else Color = HslToColor32(v[0], v[1], v[2]);
    return true;
  }
  for (const auto& nc : kNamedColors)
    if (s == nc.Name) {
      Color = nc.Color;
      return true;
    }
  return true;
}

TColor32 ApplyOpacityToColor(TColor32 Color, double Factor) {
  // The alpha byte is scaled by Factor: alpha 200 with factor 0.5 gives 100. Factors above 1
  // saturate at 255, and negative ones give 0.
  double a = double(AlphaComponent(Color)) / 255 * Factor * 255;
  return SetAlpha(Color, ClampChannel(a));
}

// ===========================================================================
// Properties and styles
// ===========================================================================

namespace {

// Removes every "px" in the text, not only a trailing one.
String WithoutPx(std::u16string_view V) { return ReplaceAll(V, u"px", u""); }

}  // namespace

// Name is compared case-sensitively; both callers pass lower-case names.
void ApplyStyleProperty(std::u16string_view Name, std::u16string_view Value, TSvgContext& Ctx) {
  if (Value.empty()) return;
  String kw = LowerStr(TrimView(Value));
  TColor32 c;
  // Any value other than none or transparent that ParseSvgColor accepts turns the fill on with the
  // parsed colour.
  if (Name == u"fill") {
    if (kw == u"none" || kw == u"transparent") Ctx.HasFill = false;
    else if (ParseSvgColor(Value, c)) {
      Ctx.HasFill = true;
      Ctx.FillColor = c;
    }
  } else if (Name == u"fill-opacity") {
    // fill-opacity replaces the inherited value, while opacity multiplies into it. Two nested
    // groups with opacity 0.5 give 0.25.
    Ctx.FillOpacity = ParseSvgNumber(Value);
  } else if (Name == u"opacity") {
    Ctx.Opacity = Ctx.Opacity * ParseSvgNumber(Value);
  } else if (Name == u"fill-rule") {
    // Any value other than evenodd selects nonzero winding.
    Ctx.EvenOdd = kw == u"evenodd";
  } else if (Name == u"stroke") {
    if (kw == u"none" || kw == u"transparent") Ctx.HasStroke = false;
    else if (ParseSvgColor(Value, c)) {
      Ctx.HasStroke = true;
      Ctx.StrokeColor = c;
    }
  } else if (Name == u"stroke-opacity") {
    Ctx.StrokeOpacity = ParseSvgNumber(Value);
  } else if (Name == u"stroke-width") {
    // px units are stripped, and other units end the number where they start.
    Ctx.StrokeWidth = ParseSvgNumber(WithoutPx(Value));
  } else if (Name == u"stroke-dasharray") {
    // The dash text is kept raw and parsed only when a stroke is drawn.
    if (kw == u"none") Ctx.DashArray.clear();
    else Ctx.DashArray = String(Value);
  } else if (Name == u"stroke-dashoffset") {
    Ctx.DashOffset = ParseSvgNumber(WithoutPx(Value));
  } else if (Name == u"stroke-linecap") {
    // Caps and joins are coded 0 butt or miter, 1 round, 2 square or bevel; an unknown keyword
    // gives 0.
    Ctx.LineCap = kw == u"round" ? 1 : (kw == u"square" ? 2 : 0);
  } else if (Name == u"stroke-linejoin") {
    Ctx.LineJoin = kw == u"round" ? 1 : (kw == u"bevel" ? 2 : 0);
  }
}

String RemoveCssComments(std::u16string_view Text) {
  if (Text.find(u"/*") == std::u16string_view::npos) return String(Text);
  String r;
  r.reserve(Text.size());
  size_t i = 0;
  for (;;) {
    size_t p = Text.find(u"/*", i);
    if (p == std::u16string_view::npos) {
      r.append(Text.substr(i));
      break;
    }
    r.append(Text.substr(i, p - i));
    size_t e = Text.find(u"*/", p + 2);
    if (e == std::u16string_view::npos) break;
    i = e + 2;
  }
  return r;
}

void ApplyNodeStyle(const TSvgNode& Node, const TSvgAttrList& Animated, TSvgContext& Ctx) {
  // Presentation attributes are applied first, in this fixed order, and the style attribute after
  // them. Its declarations therefore override attributes of the same element.
  static constexpr std::u16string_view kProps[] = {
      u"fill",           u"fill-opacity",     u"fill-rule",         u"stroke",          u"stroke-opacity",
      u"stroke-width",   u"stroke-dasharray", u"stroke-dashoffset", u"stroke-linecap", u"stroke-linejoin",
      u"opacity"};
  const bool anyAnim = Animated.Count() > 0;
  for (auto p : kProps) {
    // An animated value, when present, takes the place of the attribute.
    const String* v = anyAnim ? Animated.Find(p) : nullptr;
    if (!v) v = Node.Attrs.Find(p);
    if (v) ApplyStyleProperty(p, *v, Ctx);
  }
  const String* style = Node.Attrs.Find(u"style");
  if (!style) return;
  String clean = RemoveCssComments(*style);
  std::u16string_view s = clean;
  size_t i = 0;
  // The loop runs one past the end so the last declaration is read even without a trailing ";". A
  // line break also ends a declaration.
  while (i <= s.size()) {
    size_t e = i;
    while (e < s.size() && s[e] != u';' && s[e] != 10 && s[e] != 13) ++e;
    std::u16string_view decl = s.substr(i, e - i);
    size_t colon = decl.find(u':');
    if (colon != std::u16string_view::npos) {
      String name = LowerStr(TrimView(decl.substr(0, colon)));
      std::u16string_view value = TrimView(decl.substr(colon + 1));
      // Animated values override style declarations too.
      const String* av = anyAnim ? Animated.Find(name) : nullptr;
      if (av) ApplyStyleProperty(name, *av, Ctx);
      else ApplyStyleProperty(name, value, Ctx);
    }
    i = e + 1;
  }
}

String GetStyleProperty(std::u16string_view Declarations, std::u16string_view Name) {
  // The key "name:" is found as a substring of the lowered text, so no blank may stand before the
  // colon.
  String lower = LowerStr(Declarations);
  String key = LowerStr(Name) + u":";
  size_t p = lower.find(key);
  if (p == String::npos) return String();
  size_t vs = p + key.size();
  // Lowering changes only A-Z, so positions found in the lowered copy are valid in Declarations.
  size_t ve = Declarations.find(u';', vs);
  if (ve == std::u16string_view::npos) ve = Declarations.size();
  return String(TrimView(Declarations.substr(vs, ve - vs)));
}

// --- matrices ---------------------------------------------------------------

TSvgMatrix MatrixIdentity() { return TSvgMatrix(); }

TSvgMatrix MatrixTranslate(double Tx, double Ty) {
  TSvgMatrix m;
  m.e = Tx;
  m.f = Ty;
  return m;
}

TSvgMatrix MatrixScale(double Sx, double Sy) {
  TSvgMatrix m;
  m.a = Sx;
  m.d = Sy;
  return m;
}

TSvgMatrix MatrixRotate(double AngleDeg) {
  // A positive angle turns the x axis towards the y axis, which is clockwise on screen since y
  // points down.
  double t = AngleDeg * Pi() / 180;
  TSvgMatrix m;
  m.a = std::cos(t);
  m.b = std::sin(t);
  m.c = -m.b;
  m.d = m.a;
  return m;
}

// Returns A x B, which applies B to a point first: Multiply(Translate(10, 0), Scale(2, 2)) maps
// (1, 1) to (12, 2).
TSvgMatrix MatrixMultiply(const TSvgMatrix& A, const TSvgMatrix& B) {
  TSvgMatrix r;
  r.a = A.a * B.a + A.c * B.b;
  r.b = A.b * B.a + A.d * B.b;
  r.c = A.a * B.c + A.c * B.d;
  r.d = A.b * B.c + A.d * B.d;
  r.e = A.a * B.e + A.c * B.f + A.e;
  r.f = A.b * B.e + A.d * B.f + A.f;
  return r;
}

// Transforms are read left to right, and each is multiplied on the right. In "translate(10)
// scale(2)" the scale therefore reaches points first.
TSvgMatrix ParseTransform(std::u16string_view S) {
  TSvgMatrix M;
  size_t i = 0, n = S.size();
  while (i < n) {
    // Anything that is not a letter, such as blanks and commas between transforms, is skipped.
    if (!IsLetter(S[i])) {
      ++i;
      continue;
    }
    size_t ns = i;
    while (i < n && IsLetter(S[i])) ++i;
    String name = LowerStr(S.substr(ns, i - ns));
    size_t open = S.find(u'(', i);
    // A name with no "(" after it ends the parse, and the transforms read so far are kept.
    if (open == std::u16string_view::npos) break;
    size_t close = S.find(u')', open + 1);
    size_t argEnd = close == std::u16string_view::npos ? n : close;
    std::u16string_view args = S.substr(open + 1, argEnd - open - 1);
    i = close == std::u16string_view::npos ? n : close + 1;
    double v[6] = {0, 0, 0, 0, 0, 0};
    // At most six numbers are read per transform.
    int k = ParseNumberList(args, v, 5);
    TSvgMatrix T;
    if (name == u"matrix") {
      // A wrong argument count leaves T as identity, so only that transform is skipped.
      if (k >= 6) T = TSvgMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == u"translate") {
      if (k == 1) T = MatrixTranslate(v[0], 0);
      else if (k >= 2) T = MatrixTranslate(v[0], v[1]);
    } else if (name == u"scale") {
      if (k == 1) T = MatrixScale(v[0], v[0]);
      else if (k >= 2) T = MatrixScale(v[0], v[1]);
    } else if (name == u"rotate") {
      // rotate(a, cx, cy) becomes translate(cx, cy) rotate(a) translate(-cx, -cy). With two
      // numbers the centre is not used.
      if (k == 1 || k == 2) T = MatrixRotate(v[0]);
      else if (k >= 3)
        T = MatrixMultiply(MatrixMultiply(MatrixTranslate(v[1], v[2]), MatrixRotate(v[0])),
                           MatrixTranslate(-v[1], -v[2]));
    } else if (name == u"skewx") {
      if (k >= 1) T.c = std::tan(v[0] * Pi() / 180);
    } else if (name == u"skewy") {
      if (k >= 1) T.b = std::tan(v[0] * Pi() / 180);
    }
    M = MatrixMultiply(M, T);
  }
  return M;
}

// --- style sheets -------------------------------------------------------------

namespace {

// Selector lists nest (":is(:is(...))"); each level is matched by recursion
// on a copy of its text, so hostile nesting would exhaust the stack and take
// time quadratic in the selector's length. Real style sheets nest one or
// two levels; deeper lists match nothing.
constexpr int kMaxSelectorNesting = 32;

bool MatchSelectorAt(std::u16string_view Selector, const TSvgNode& Node, int Nesting);

}  // namespace

bool MatchSelector(std::u16string_view Selector, const TSvgNode& Node) { return MatchSelectorAt(Selector, Node, 0); }

namespace {

bool MatchSelectorAt(std::u16string_view Selector, const TSvgNode& Node, int Nesting) {
  // When the selector holds ":is(", or otherwise ":where(", its result is that of the first such
  // argument list alone.
  String lower = LowerStr(Selector);
  size_t p = lower.find(u":is(");
  size_t plen = 4;
  if (p == String::npos) {
    p = lower.find(u":where(");
    plen = 7;
  }
  if (p != String::npos) {
    // The scan starts on the "(" itself, so depth is 1 at once. close ends on its matching ")", or
    // at the end when it is unbalanced.
    size_t open = p + plen - 1;
    int depth = 0;
    size_t close = Selector.size();
    for (size_t i = open; i < Selector.size(); ++i) {
      if (Selector[i] == u'(') ++depth;
      else if (Selector[i] == u')' && --depth == 0) {
        close = i;
        break;
      }
    }
    // The depth check comes after the scan and before recursing, so 33 nested levels match
    // nothing.
    if (Nesting >= kMaxSelectorNesting) return false;
    std::vector<String> pieces;
    SplitTopLevelCommas(Selector.substr(open + 1, close - open - 1), pieces);
    for (const String& piece : pieces)
      if (MatchSelectorAt(piece, Node, Nesting + 1)) return true;
    return false;
  }
  // Only the compound after the last blank is tested against the node; parts before it are not
  // compared with ancestors.
  std::u16string_view sel = TrimView(Selector);
  size_t lastBlank = std::u16string_view::npos;
  for (size_t i = 0; i < sel.size(); ++i)
    if (sel[i] <= 32) lastBlank = i;
  std::u16string_view comp = lastBlank == std::u16string_view::npos ? sel : sel.substr(lastBlank + 1);
  if (comp.empty()) return false;
  if (comp == u"*") return true;
  // A compound splits at ".", "#" and ":". The part before the first of them is the type, and an
  // empty type matches any tag.
  auto isDelim = [](char16_t c) { return c == u'.' || c == u'#' || c == u':'; };
  size_t i = 0;
  while (i < comp.size() && !isDelim(comp[i])) ++i;
  std::u16string_view type = TrimView(comp.substr(0, i));
  // Node tags are lowered by the parser, so the type is lowered before the comparison.
  if (!type.empty() && LowerStr(type) != Node.Tag) return false;
  while (i < comp.size()) {
    char16_t d = comp[i];
    size_t s = ++i;
    while (i < comp.size() && !isDelim(comp[i])) ++i;
    std::u16string_view name = comp.substr(s, i - s);
    if (d == u'.') {
      // Both the class attribute and the wanted name are padded with blanks, so "a" matches "x a
      // y" but not "ab".
      String cls(1, u' '), want(1, u' ');
      cls.append(LowerStr(Node.AttrView(u"class")));
      cls.push_back(u' ');
      want.append(LowerStr(name));
      want.push_back(u' ');
      if (cls.find(want) == String::npos) return false;
    } else if (d == u'#') {
      // Ids compare case-insensitively. Pseudo-classes after ":" are passed over and do not stop a
      // match.
      if (!SameNoCase(TrimView(name), Node.Attr(u"id"))) return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// Selectors and Blocks run in parallel: entry r of each holds one selector and its declaration
// text. Keyframes maps animation names to their block text.
struct TStyleSheet {
  std::vector<String> Selectors;
  std::vector<String> Blocks;
  TSvgAttrList Keyframes;
};

void CollectStyleText(const TSvgNode& Node, String& Out) {
  // Every non-blank style element anywhere in the tree is added in document order, each behind a
  // blank.
  if (Node.Tag == u"style" && !TrimView(Node.Text).empty()) {
    Out += u' ';
    Out += Node.Text;
  }
  for (const auto& c : Node.Children) CollectStyleText(*c, Out);
}

// The text between the "{" at Open and its matching "}"; Next is set after
// the "}" (or to the end for an unclosed block).
std::u16string_view TakeBlock(std::u16string_view S, size_t Open, size_t& Next) {
  int depth = 0;
  // Depth counts from the "{" at Open, so nested blocks, as in keyframes, stay inside the returned
  // text.
  for (size_t i = Open; i < S.size(); ++i) {
    if (S[i] == u'{') ++depth;
    else if (S[i] == u'}' && --depth == 0) {
      Next = i + 1;
      return S.substr(Open + 1, i - Open - 1);
    }
  }
  Next = S.size();
  return S.substr(std::min(Open + 1, S.size()));
}

void ReadStyleSheet(std::u16string_view S, TStyleSheet& Sheet) {
  size_t i = 0, n = S.size();
  std::vector<String> pieces;
  for (;;) {
    while (i < n && S[i] <= 32) ++i;
    if (i >= n) return;
    // For an at-rule, the word after "@" is its name and the next word its prelude. Every
    // at-rule's block is consumed, but only named keyframes rules are kept.
    if (S[i] == u'@') {
      size_t ns = i;
      while (i < n && S[i] > 32) ++i;
      String name = LowerStr(S.substr(ns, i - ns));
      while (i < n && S[i] <= 32) ++i;
      size_t ps = i;
      while (i < n && S[i] != u'{' && S[i] > 32) ++i;
      std::u16string_view prelude = TrimView(S.substr(ps, i - ps));
      size_t open = S.find(u'{', i);
      if (open == std::u16string_view::npos) return;
      std::u16string_view block = TakeBlock(S, open, i);
      // find also accepts prefixed forms such as "@-webkit-keyframes". A repeated name overwrites
      // the earlier block through SetValues.
      if (name.find(u"keyframes") != String::npos && !prelude.empty())
        Sheet.Keyframes.SetValues(prelude, String(block));
      continue;
    }
    size_t open = S.find(u'{', i);
    // With no further "{", the rest of the text is not read.
    if (open == std::u16string_view::npos) return;
    std::u16string_view selText = TrimView(S.substr(i, open - i));
    std::u16string_view block = TakeBlock(S, open, i);
    // Each selector of a comma list gets its own entry with a copy of the block, so rules keep
    // their source order.
    SplitTopLevelCommas(selText, pieces);
    for (String& p : pieces)
      if (!p.empty()) {
        Sheet.Selectors.push_back(std::move(p));
        Sheet.Blocks.emplace_back(block);
      }
  }
}

struct TSheetApplier {
  const TStyleSheet& Sheet;
  // The root viewBox as min x, min y, width and height, passed on to ApplyCssAnimation.
  double Vb[4];

  void ApplyDeclarations(TSvgNode& Node, std::u16string_view Block) {
    size_t i = 0;
    while (i <= Block.size()) {
      size_t e = Block.find(u';', i);
      if (e == std::u16string_view::npos) e = Block.size();
      std::u16string_view decl = Block.substr(i, e - i);
      size_t colon = decl.find(u':');
      if (colon != std::u16string_view::npos) {
        String name = LowerStr(TrimView(decl.substr(0, colon)));
        // Declarations become attributes, and a later matching rule overwrites an earlier one; an
        // empty value removes the attribute. Animation and transform declarations are not copied.
        // The style attribute is read later by ApplyNodeStyle and still wins over them.
        if (!name.empty() && name != u"animation" && !name.starts_with(u"animation-") && name != u"transform" &&
            name != u"transform-origin" && name != u"transform-box")
          Node.Attrs.SetValues(name, String(TrimView(decl.substr(colon + 1))));
      }
      i = e + 1;
    }
  }

  void Apply(TSvgNode& Node) {
    // Every child of a node gets all matching rules, in sheet order, before any grandchild is
    // visited. The root itself is never matched.
    for (auto& child : Node.Children) {
      // Animation elements and style elements are never styled.
      if (IsAnimationTag(child->Tag) || child->Tag == u"style") continue;
      for (size_t r = 0; r < Sheet.Selectors.size(); ++r) {
        if (!MatchSelector(Sheet.Selectors[r], *child)) continue;
        const String& block = Sheet.Blocks[r];
        ApplyDeclarations(*child, block);
        // A block that names an animation is also handed to ApplyCssAnimation, with the sheet's
        // keyframes and the viewBox.
        if (!GetStyleProperty(block, u"animation").empty() || !GetStyleProperty(block, u"animation-name").empty())
          ApplyCssAnimation(*child, block, Sheet.Keyframes, Vb[0], Vb[1], Vb[2], Vb[3]);
      }
    }
    for (auto& child : Node.Children) Apply(*child);
  }
};

}  // namespace

void ApplyStyleSheets(TSvgNode& Root) {
  String text;
  CollectStyleText(Root, text);
  // A document without style text returns before any CSS is read.
  if (TrimView(text).empty()) return;
  String clean = RemoveCssComments(text);
  double vb[4] = {0, 0, 0, 0};
  const String* vbText = Root.Attrs.Find(u"viewBox");
  if (vbText) ParseNumberList(*vbText, vb, 3);
  // A missing or non-positive viewBox size falls back to 100 x 100.
  if (vb[2] <= 0) vb[2] = 100;
  if (vb[3] <= 0) vb[3] = 100;
  TStyleSheet sheet;
  ReadStyleSheet(clean, sheet);
  if (sheet.Selectors.empty()) return;
  TSheetApplier applier{sheet, {vb[0], vb[1], vb[2], vb[3]}};
  // TBudgetScope points tCssAnimationBudget at this pass's budget of kSvgMaxCssAnimations. Its
  // destructor restores the earlier pointer, also when Apply throws.
  int budget = kSvgMaxCssAnimations;
  struct TBudgetScope {
    int* Saved;
    explicit TBudgetScope(int* B) : Saved(tCssAnimationBudget) { tCssAnimationBudget = B; }
    ~TBudgetScope() { tCssAnimationBudget = Saved; }
  } scope(&budget);
  applier.Apply(Root);
}

// ===========================================================================
// Geometry
// ===========================================================================

// --- the lean path object -----------------------------------------------------

void TSvgPathBuilder::Clear() {
  // FPoints holds all points, and FEnds the end index of each finished subpath. FCurStart is the
  // first point of the open subpath, and FCurX, FCurY the pen, which can differ from the last
  // stored point.
  FPoints.clear();
  FEnds.clear();
  FCurStart = 0;
  FCurX = FCurY = 0;
}

// A point equal to the one before it adds nothing to a fill and only costs
// the stroker a degenerate join, so it is dropped (ellipse and corner runs
// start on the point the path is already at).
void TSvgPathBuilder::Push(double X, double Y) {
  const TFloatPoint p{TFloat(X), TFloat(Y)};
  // Only the open subpath is checked, so a new subpath may start on the point where the last one
  // ended.
  if (FPoints.size() > FCurStart && FPoints.back() == p) return;
  // Points beyond kSvgMaxPathPoints are dropped; the readers notice this through Full and stop.
  if (FPoints.size() < kSvgMaxPathPoints) FPoints.push_back(p);
}

void TSvgPathBuilder::Finish() {
  FEnds.push_back(uint32_t(FPoints.size()));
  FCurStart = FPoints.size();
}

void TSvgPathBuilder::StartIfEmpty() {
  // A segment with no open subpath starts one at the pen. After "M0 0 L5 0 Z", "L5 5" is drawn
  // from (0, 0).
  if (FPoints.size() == FCurStart) Push(FCurX, FCurY);
}

void TSvgPathBuilder::MoveTo(double X, double Y) {
  // Any open subpath is finished first, even a single point, so "M1 1 M2 2" leaves a one-point
  // subpath.
  if (FPoints.size() > FCurStart) Finish();
  Push(X, Y);
  FCurX = X;
  FCurY = Y;
}

void TSvgPathBuilder::LineTo(double X, double Y) {
  StartIfEmpty();
  Push(X, Y);
  FCurX = X;
  FCurY = Y;
}

// Uniform subdivision: a cubic's chord error over a step h is at most
// |B''|max h^2 / 8 with |B''| <= 6 max(|P0-2P1+P2|, |P1-2P2+P3|), so
// n = sqrt(0.75 L / tol) steps keep it within the tolerance. Evaluating at
// fixed steps is much cheaper than recursive subdivision and gives the same
// guarantee.
void TSvgPathBuilder::CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) {
  StartIfEmpty();
  const double x0 = FCurX, y0 = FCurY;
  FCurX = X;
  FCurY = Y;
  // a and b are the two second differences of the control polygon, and L is the longer of the two.
  double ax = x0 - 2 * X1 + X2, ay = y0 - 2 * Y1 + Y2;
  double bx = X1 - 2 * X2 + X, by = Y1 - 2 * Y2 + Y;
  double L = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
  // Non-finite data gives no usable step count, so the curve becomes a line to its end point.
  if (!std::isfinite(L) || !std::isfinite(x0) || !std::isfinite(y0)) {
    Push(X, Y);
    return;
  }
  // n is clamped to 1..kMaxCurveSteps. When 0.75 L / kTolerance is 144, n is 12: 11 inner points,
  // then the end point.
  double nf = std::ceil(std::sqrt(0.75 * L / kTolerance));
  int n = nf < 1 ? 1 : (nf > kMaxCurveSteps ? kMaxCurveSteps : int(nf));
  double h = 1.0 / n;
  for (int i = 1; i < n; ++i) {
    double t = i * h, u = 1 - t;
    double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    Push(b0 * x0 + b1 * X1 + b2 * X2 + b3 * X, b0 * y0 + b1 * Y1 + b2 * Y2 + b3 * Y);
  }
  Push(X, Y);
}

// A quadratic's second derivative is 2 |P0-2C+P2|: n = sqrt(L / (4 tol)).
void TSvgPathBuilder::ConicTo(double X1, double Y1, double X, double Y) {
  StartIfEmpty();
  const double x0 = FCurX, y0 = FCurY;
  FCurX = X;
  FCurY = Y;
  // The single second difference of the quadratic, used like a and b in CurveTo.
  double ax = x0 - 2 * X1 + X, ay = y0 - 2 * Y1 + Y;
  double L = std::sqrt(ax * ax + ay * ay);
  if (!std::isfinite(L) || !std::isfinite(x0) || !std::isfinite(y0)) {
    Push(X, Y);
    return;
  }
  // Here L / (4 kTolerance) of 144 gives 12 steps, within the same clamp as CurveTo.
  double nf = std::ceil(std::sqrt(L / (4 * kTolerance)));
  int n = nf < 1 ? 1 : (nf > kMaxCurveSteps ? kMaxCurveSteps : int(nf));
  double h = 1.0 / n;
  for (int i = 1; i < n; ++i) {
    double t = i * h, u = 1 - t;
    double b0 = u * u, b1 = 2 * u * t, b2 = t * t;
    Push(b0 * x0 + b1 * X1 + b2 * X, b0 * y0 + b1 * Y1 + b2 * Y);
  }
  Push(X, Y);
}

void TSvgPathBuilder::ClosePath() {
  // With nothing open, a repeated close does nothing.
  if (FPoints.size() == FCurStart) return;
  // The start is read before Finish moves FCurStart, and the pen returns there. The closing edge
  // is not stored: fills close by themselves, and Paint is told whether strokes close.
  TFloatPoint start = FPoints[FCurStart];
  Finish();
  FCurX = start.X;
  FCurY = start.Y;
}

// Splits the flat point list at each end index, one array per subpath. An open subpath that was
// never finished is left out.
TArrayOfArrayOfFloatPoint TSvgPathBuilder::Polygons() const {
  TArrayOfArrayOfFloatPoint r(FEnds.size());
  size_t s = 0;
  for (size_t i = 0; i < FEnds.size(); ++i) {
    r[i].assign(FPoints.begin() + ptrdiff_t(s), FPoints.begin() + ptrdiff_t(FEnds[i]));
    s = FEnds[i];
  }
  return r;
}

namespace {

// TFlattenedPath seen through the interface the readers below use.
struct TFlattenedPathAdapter {
  TFlattenedPath& P;
  static TFloatPoint F(double X, double Y) { return TFloatPoint(TFloat(X), TFloat(Y)); }
  void MoveTo(double X, double Y) { P.MoveTo(F(X, Y)); }
  void LineTo(double X, double Y) { P.LineTo(F(X, Y)); }
  void CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) {
    P.CurveTo(F(X1, Y1), F(X2, Y2), F(X, Y));
  }
  void ConicTo(double X1, double Y1, double X, double Y) { P.ConicTo(F(X1, Y1), F(X, Y)); }
  void ClosePath() { P.ClosePath(); }
  // Finished polygons are only ever appended while a reader runs, so their
  // points are counted once each (summing them on every call would make
  // long path data with many subpaths quadratic).
  bool Full() const {
    const TArrayOfArrayOfFloatPoint& done = P.Path();
    for (; FCountedPolygons < done.size(); ++FCountedPolygons) FFinishedPoints += done[FCountedPolygons].size();
    return FFinishedPoints + P.Points().size() >= kSvgMaxPathPoints;
  }
  // These counters are mutable because Full is const and updates them as it counts.
  mutable size_t FCountedPolygons = 0;
  mutable size_t FFinishedPoints = 0;
};

struct TBuilderAdapter {
  TSvgPathBuilder& P;
  void MoveTo(double X, double Y) { P.MoveTo(X, Y); }
  void LineTo(double X, double Y) { P.LineTo(X, Y); }
  void CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y) { P.CurveTo(X1, Y1, X2, Y2, X, Y); }
  void ConicTo(double X1, double Y1, double X, double Y) { P.ConicTo(X1, Y1, X, Y); }
  void ClosePath() { P.ClosePath(); }
  // The builder keeps one flat point list, so its count alone decides.
  bool Full() const { return P.PointCount() >= kSvgMaxPathPoints; }
};

// Converts the endpoint form of an elliptical arc to a centre and angles, then emits points along
// it. The start point is already on the path.
template <class P>
void ArcT(P& Path, double X1, double Y1, double Rx, double Ry, double RotationDeg, bool LargeArc, bool Sweep,
          double X2, double Y2) {
  // A zero radius draws a straight line to the end point.
  if (Rx == 0 || Ry == 0) {
    Path.LineTo(X2, Y2);
    return;
  }
  const double phi = RotationDeg * Pi() / 180;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  // The half chord is rotated into the ellipse's axes.
  double dx = (X1 - X2) / 2, dy = (Y1 - Y2) / 2;
  double x1p = cphi * dx + sphi * dy;
  double y1p = -sphi * dx + cphi * dy;
  double rx = std::fabs(Rx), ry = std::fabs(Ry);
  double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  // Radii too small to reach both ends are scaled up by sqrt(lambda) until they just do. A 10-unit
  // chord with radius 2 gives lambda 6.25 and radius 5.
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double rx2 = rx * rx, ry2 = ry * ry;
  double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
  // Rounding can leave num slightly negative after that scaling. It is clamped to 0, so the centre
  // sits on the chord's midpoint.
  if (num < 0) num = 0;
  // The 1e-12 keeps the division finite when both end points coincide.
  double coef = std::sqrt(num / (rx2 * y1p * y1p + ry2 * x1p * x1p + 1e-12));
  // Of the two possible centres, equal flags take the one on the negative side.
  if (LargeArc == Sweep) coef = -coef;
  double cxp = coef * (rx * y1p / ry);
  double cyp = coef * (-ry * x1p / rx);
  double cx = cphi * cxp - sphi * cyp + (X1 + X2) / 2;
  double cy = sphi * cxp + cphi * cyp + (Y1 + Y2) / 2;
  double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
  double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
  double ulen = std::max(std::sqrt(ux * ux + uy * uy), 1e-12);
  double vlen = std::max(std::sqrt(vx * vx + vy * vy), 1e-12);
  // theta1 is the start angle. dtheta is the signed sweep between the vectors from the centre to
  // each end, with the cross product giving the direction.
  double theta1 = std::acos(std::clamp(ux / ulen, -1.0, 1.0));
  if (uy < 0) theta1 = -theta1;
  double dtheta = std::acos(std::clamp((ux * vx + uy * vy) / (ulen * vlen), -1.0, 1.0));
  if (ux * vy - uy * vx < 0) dtheta = -dtheta;
  // Sweep 0 forces a negative sweep, and sweep 1 a positive one, wrapping by a full turn.
  if (!Sweep && dtheta > 0) dtheta -= 2 * Pi();
  else if (Sweep && dtheta < 0) dtheta += 2 * Pi();
  if (!std::isfinite(dtheta) || !std::isfinite(theta1)) {
    Path.LineTo(X2, Y2);
    return;
  }
  // One segment per 10 degrees, at least 2 and at most 64, so a half circle gets 18.
  double segs = std::ceil(std::fabs(dtheta) / (Pi() / 18));
  int n = std::max(2, int(std::min(segs, 64.0)));
  for (int i = 1; i <= n; ++i) {
    double t = theta1 + dtheta * i / n;
    double ct = std::cos(t), st = std::sin(t);
    Path.LineTo(rx * ct * cphi - ry * st * sphi + cx, rx * ct * sphi + ry * st * cphi + cy);
  }
}

// 37 points at t = 0, 1/36, ..., 1 of the angle range.
template <class P>
void ArcRun(P& Path, double Cx, double Cy, double Rx, double Ry, double A0, double A1) {
  for (int i = 0; i <= 36; ++i) {
    double a = A0 + (A1 - A0) * i / 36;
    // In TSvgPathBuilder the first point equals the pen and is dropped by Push.
    Path.LineTo(Cx + Rx * std::cos(a), Cy + Ry * std::sin(a));
  }
}

template <class P>
void EllipseT(P& Path, double Cx, double Cy, double Rx, double Ry) {
  // Starts at angle 0, the rightmost point; with y downward the run goes clockwise on screen.
  Path.MoveTo(Cx + Rx, Cy);
  ArcRun(Path, Cx, Cy, Rx, Ry, 0, 2 * Pi());
  Path.ClosePath();
}

template <class P>
void RoundRectT(P& Path, double X, double Y, double W, double H, double Rx, double Ry) {
  // With no radius at all, a plain four-corner rectangle is drawn.
  if (Rx <= 0 && Ry <= 0) {
    Path.MoveTo(X, Y);
    Path.LineTo(X + W, Y);
    Path.LineTo(X + W, Y + H);
    Path.LineTo(X, Y + H);
    Path.ClosePath();
    return;
  }
  // A missing radius copies the other, then each is capped at half its side: rx 30 on a 40-wide
  // rect becomes 20.
  if (Rx <= 0) Rx = Ry;
  if (Ry <= 0) Ry = Rx;
  Rx = std::min(Rx, W / 2);
  Ry = std::min(Ry, H / 2);
  const double pi = Pi();
  // The outline runs clockwise from the top edge, with one quarter ArcRun per corner.
  Path.MoveTo(X + Rx, Y);
  Path.LineTo(X + W - Rx, Y);
  ArcRun(Path, X + W - Rx, Y + Ry, Rx, Ry, -pi / 2, 0);
  Path.LineTo(X + W, Y + H - Ry);
  ArcRun(Path, X + W - Rx, Y + H - Ry, Rx, Ry, 0, pi / 2);
  Path.LineTo(X + Rx, Y + H);
  ArcRun(Path, X + Rx, Y + H - Ry, Rx, Ry, pi / 2, pi);
  Path.LineTo(X, Y + Ry);
  ArcRun(Path, X + Rx, Y + Ry, Rx, Ry, pi, 3 * pi / 2);
  Path.ClosePath();
}

template <class P>
void PolylineT(P& Path, std::u16string_view Points, bool Closed) {
  size_t pos = 0;
  double x, y;
  bool any = false;
  // Points are read in pairs, and an odd trailing number is ignored.
  while (ScanNumber(Points, pos, x) && ScanNumber(Points, pos, y)) {
    if (!any) Path.MoveTo(x, y);
    else Path.LineTo(x, y);
    any = true;
    if ((pos & 63) == 0 && Path.Full()) break;
  }
  // A polygon is closed only when at least one point was read.
  if (Closed && any) Path.ClosePath();
}

// An arc flag: a single "0" or "1" as the SVG grammar has it, so that
// "a2 2 0 012-2" reads flags 0 and 1 and then the number 2. Anything else
// reads as a number (true when not 0), as do flags followed by separators.
bool ReadArcFlag(std::u16string_view S, size_t& Pos, bool& Flag) {
  size_t p = Pos;
  while (p < S.size() && IsNumSep(S[p])) ++p;
  if (p < S.size() && (S[p] == u'0' || S[p] == u'1')) {
    Flag = S[p] == u'1';
    Pos = p + 1;
    return true;
  }
  double v;
  bool ok = ScanNumber(S, Pos, v);
  // When no number follows, ScanNumber leaves v at 0, so the flag reads false.
  Flag = v != 0;
  return ok;
}

template <class P>
void PathDataT(P& Path, std::u16string_view S) {
  // cx, cy is the current point, and sx, sy the start of the subpath that Z returns to. qx, qy is
  // the last control point that S and T reflect, and curve records whether the previous segment
  // was a curve.
  double cx = 0, cy = 0, sx = 0, sy = 0, qx = 0, qy = 0;
  bool curve = false;
  char16_t cmd = 0;
  const size_t n = S.size();
  size_t i = 0;
  double v[7];
  // Reads the first number of a group; the others of the group read as 0
  // when missing.
  auto first = [&](size_t& pos, double& out) { return ScanNumber(S, pos, out); };
  auto more = [&](size_t& pos, double* out, int count) {
    for (int k = 0; k < count; ++k)
      if (!ScanNumber(S, pos, out[k])) out[k] = 0;
  };
  while (i < n) {
    while (i < n && IsNumSep(S[i])) ++i;
    if (i >= n) break;
    // Once the point limit is reached, the rest of the path data is not read.
    if (Path.Full()) break;
    size_t stepStart = i;
    // A letter sets the command; without one, the numbers repeat the previous command.
    if (IsLetter(S[i])) cmd = S[i++];
    size_t pos = i;
    const bool rel = cmd >= u'a' && cmd <= u'z';
    // An unknown letter, or numbers before any command, read nothing here; the step check at the
    // bottom then moves on by one character.
    switch (cmd) {
      case u'M':
      case u'm': {
        double x = 0, y = 0;
        // M reads its pair leniently: a missing coordinate is 0, and pos stays where it was.
        size_t save = pos;
        if (!ScanNumber(S, pos, x)) pos = save, x = 0;
        save = pos;
        if (!ScanNumber(S, pos, y)) pos = save, y = 0;
        if (rel) x += cx, y += cy;
        cx = sx = x;
        cy = sy = y;
        Path.MoveTo(x, y);
        curve = false;
        // More pairs after M are line-tos, relative for "m". Each is relative to the point before
        // it, because cx, cy update after every pair.
        for (;;) {
          // The first number is read on a copy of pos, so a following letter ends the loop without
          // consuming anything.
          size_t p2 = pos;
          if (!first(p2, x)) break;
          pos = p2;
          if (!ScanNumber(S, pos, y)) break;
          if (rel) x += cx, y += cy;
          Path.LineTo(x, y);
          cx = x;
          cy = y;
        }
        break;
      }
      case u'L':
      case u'l': {
        double x, y;
        for (;;) {
          size_t p2 = pos;
          if (!first(p2, x)) break;
          pos = p2;
          if (!ScanNumber(S, pos, y)) break;
          if (rel) x += cx, y += cy;
          Path.LineTo(x, y);
          cx = x;
          cy = y;
          curve = false;
        }
        break;
      }
      case u'H':
      case u'h': {
        double x;
        while (first(pos, x)) {
          if (rel) x += cx;
          Path.LineTo(x, cy);
          cx = x;
          curve = false;
        }
        break;
      }
      case u'V':
      case u'v': {
        double y;
        while (first(pos, y)) {
          if (rel) y += cy;
          Path.LineTo(cx, y);
          cy = y;
          curve = false;
        }
        break;
      }
      case u'C':
      case u'c': {
        while (first(pos, v[0])) {
          more(pos, v + 1, 5);
          if (rel)
            for (int k = 0; k < 6; k += 2) v[k] += cx, v[k + 1] += cy;
          Path.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
          // The second control point is kept so a following S can reflect it.
          qx = v[2];
          qy = v[3];
          cx = v[4];
          cy = v[5];
          curve = true;
          if (Path.Full()) break;
        }
        break;
      }
      case u'S':
      case u's': {
        while (first(pos, v[0])) {
          more(pos, v + 1, 3);
          if (rel)
            for (int k = 0; k < 4; k += 2) v[k] += cx, v[k + 1] += cy;
          // S reflects the previous control point about the current point, or uses the current
          // point after a non-curve. After "C 0 0 20 10 30 10", S starts with the control point
          // (40, 10).
          double x1 = curve ? 2 * cx - qx : cx, y1 = curve ? 2 * cy - qy : cy;
          Path.CurveTo(x1, y1, v[0], v[1], v[2], v[3]);
          qx = v[0];
          qy = v[1];
          cx = v[2];
          cy = v[3];
          curve = true;
          if (Path.Full()) break;
        }
        break;
      }
      case u'Q':
      case u'q': {
        while (first(pos, v[0])) {
          more(pos, v + 1, 3);
          if (rel)
            for (int k = 0; k < 4; k += 2) v[k] += cx, v[k + 1] += cy;
          Path.ConicTo(v[0], v[1], v[2], v[3]);
          qx = v[0];
          qy = v[1];
          cx = v[2];
          cy = v[3];
          curve = true;
          if (Path.Full()) break;
        }
        break;
      }
      case u'T':
      case u't': {
        while (first(pos, v[0])) {
          more(pos, v + 1, 1);
          if (rel) v[0] += cx, v[1] += cy;
          double x1 = curve ? 2 * cx - qx : cx, y1 = curve ? 2 * cy - qy : cy;
          Path.ConicTo(x1, y1, v[0], v[1]);
          // T keeps its own reflected control point, so a chain of T commands goes on reflecting.
          qx = x1;
          qy = y1;
          cx = v[0];
          cy = v[1];
          curve = true;
          if (Path.Full()) break;
        }
        break;
      }
      case u'A':
      case u'a': {
        while (first(pos, v[0])) {
          more(pos, v + 1, 2);
          bool large = false, sweep = false;
          // ReadArcFlag reads packed flags, so "011" gives two flags and then the number 1.
          ReadArcFlag(S, pos, large);
          ReadArcFlag(S, pos, sweep);
          more(pos, v + 5, 2);
          // Only the end point is relative; radii and rotation never are.
          if (rel) v[5] += cx, v[6] += cy;
          ArcT(Path, cx, cy, v[0], v[1], v[2], large, sweep, v[5], v[6]);
          cx = v[5];
          cy = v[6];
          curve = false;
          if (Path.Full()) break;
        }
        break;
      }
      case u'Z':
      case u'z':
        // Relative commands after Z continue from the subpath's start.
        Path.ClosePath();
        cx = sx;
        cy = sy;
        curve = false;
        break;
      default:
        break;
    }
    i = pos;
    // A step that consumed nothing, such as a stray character or a command with no numbers, still
    // moves on by one, so the loop always ends.
    if (i == stepStart) ++i;
  }
}

}  // namespace

void ParsePathData(TFlattenedPath& Path, std::u16string_view Data) {
  TFlattenedPathAdapter a{Path};
  PathDataT(a, Data);
}

void ParsePathData(TSvgPathBuilder& Path, std::u16string_view Data) {
  TBuilderAdapter a{Path};
  PathDataT(a, Data);
}

void AppendArc(TFlattenedPath& Path, double X1, double Y1, double Rx, double Ry, double RotationDeg,
               bool LargeArc, bool Sweep, double X2, double Y2) {
  TFlattenedPathAdapter a{Path};
  ArcT(a, X1, Y1, Rx, Ry, RotationDeg, LargeArc, Sweep, X2, Y2);
}

void AppendEllipse(TFlattenedPath& Path, double Cx, double Cy, double Rx, double Ry) {
  TFlattenedPathAdapter a{Path};
  EllipseT(a, Cx, Cy, Rx, Ry);
}

void AppendRoundRect(TFlattenedPath& Path, double X, double Y, double W, double H, double Rx, double Ry) {
  TFlattenedPathAdapter a{Path};
  RoundRectT(a, X, Y, W, H, Rx, Ry);
}

void AppendPolyline(TFlattenedPath& Path, std::u16string_view Points, bool Closed) {
  TFlattenedPathAdapter a{Path};
  PolylineT(a, Points, Closed);
}

TArrayOfArrayOfFloatPoint FlattenSvgPathData(std::u16string_view Data) {
  // Blank data gives no polygons, and no path object is made for it.
  if (TrimView(Data).empty()) return {};
  TFlattenedPath path;
  ParsePathData(path, Data);
  path.ClosePath();
  return path.Path();
}

bool ReadViewBox(const TSvgNode& Node, double& MinX, double& MinY, double& Width, double& Height) {
  MinX = MinY = Width = Height = 0;
  const String* t = Node.Attrs.Find(u"viewBox");
  if (!t) return false;
  double v[4] = {0, 0, 0, 0};
  int k = ParseNumberList(*t, v, 3);
  // Fewer than four numbers count as no viewBox. Extra numbers are not read, and sizes are not
  // checked here.
  if (k < 4) return false;
  MinX = v[0];
  MinY = v[1];
  Width = v[2];
  Height = v[3];
  return true;
}

// ===========================================================================
// Painting
// ===========================================================================

namespace {

// Walks one node tree and paints it onto FBmp. FPath, FPolys and FPool are reused from element to
// element, so once they have grown an element needs no fresh storage.
class TSvgPainter {
 public:
  TSvgPainter(TBitmap32& Bmp, bool UseOverride, TColor32 OverrideColor)
      : FBmp(Bmp), FUseOverride(UseOverride), FOverride(OverrideColor) {}

  void Node(const TSvgNode& N, const TSvgContext& Parent, int Depth);

 private:
  // A missing geometry attribute reads as 0, and an animated value takes its place when present.
  double Geo(const TSvgNode& N, const TSvgAttrList& Anim, std::u16string_view Name) const {
    const String* v = Anim.Count() ? Anim.Find(Name) : nullptr;
    if (!v) v = N.Attrs.Find(Name);
    return v ? ParseSvgNumber(*v) : 0;
  }
  // True when the attribute or an animated value exists, whatever its value.
  bool HasGeo(const TSvgNode& N, const TSvgAttrList& Anim, std::u16string_view Name) const {
    return N.Attrs.Find(Name) || (Anim.Count() && Anim.Find(Name));
  }
  void BuildPixelPolygons(const TSvgMatrix& M);
  void Paint(const TSvgContext& Ctx, bool Closed);
  // Strokes FPolys with the given pen; with an outline matrix the pen works
  // in FPolys' own space and its outline is mapped by the matrix before it
  // is filled, otherwise FPolys are pixels.
  void Stroke(const TSvgContext& Ctx, TColor32 Color, bool Closed, double K, TFloat Width, TJoinStyle Join,
              TEndStyle End, const TSvgMatrix* Outline);
  void StrokePolys(const TArrayOfArrayOfFloatPoint& Polys, TColor32 Color, bool Closed, TFloat Width,
                   TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline);

  TBitmap32& FBmp;
  bool FUseOverride;
  TColor32 FOverride;
  TSvgPathBuilder FPath;
  // Pixel polygons of the current element. Inner arrays are recycled through
  // FPool so that their storage survives from element to element.
  TArrayOfArrayOfFloatPoint FPolys;
  std::vector<TArrayOfFloatPoint> FPool;
};

// NaN becomes 0, and values are clamped to plus or minus kSvgMaxCoord before narrowing, so the
// rasteriser never gets NaN or infinite coordinates.
inline TFloat ClampCoord(double V) {
  if (!(V == V)) return 0;
  if (V > kSvgMaxCoord) return TFloat(kSvgMaxCoord);
  if (V < -kSvgMaxCoord) return TFloat(-kSvgMaxCoord);
  return TFloat(V);
}

void TSvgPainter::BuildPixelPolygons(const TSvgMatrix& M) {
  // Old inner arrays go into the pool before new ones are taken, so their storage is reused.
  for (auto& p : FPolys) FPool.push_back(std::move(p));
  FPolys.clear();
  const auto& pts = FPath.Points();
  const auto& ends = FPath.Ends();
  size_t s = 0;
  for (uint32_t e : ends) {
    TArrayOfFloatPoint poly;
    if (!FPool.empty()) {
      poly = std::move(FPool.back());
      FPool.pop_back();
    }
    poly.resize(e - s);
    for (size_t k = s; k < e; ++k) {
      double x = pts[k].X, y = pts[k].Y;
      // Each point is mapped by the full matrix: x' = a x + c y + e and y' = b x + d y + f.
      poly[k - s] = TFloatPoint(ClampCoord(M.a * x + M.c * y + M.e), ClampCoord(M.b * x + M.d * y + M.f));
    }
    FPolys.push_back(std::move(poly));
    s = e;
  }
}

// True when the matrix maps circles to circles: a uniform scale with a
// rotation, perhaps mirrored. A round pen in pixels then draws exactly what
// the pen in user space would.
bool IsConformal(const TSvgMatrix& M) {
  // The tolerance scales with the matrix, so a uniform scale of 1000 is judged as strictly as one
  // of 1. The first test accepts rotation with uniform scale, the second its mirror image.
  const double tol = 1e-9 * (std::fabs(M.a) + std::fabs(M.b) + std::fabs(M.c) + std::fabs(M.d));
  return (std::fabs(M.a - M.d) <= tol && std::fabs(M.b + M.c) <= tol) ||
         (std::fabs(M.a + M.d) <= tol && std::fabs(M.b - M.c) <= tol);
}

// The largest factor by which the matrix stretches a length (its largest
// singular value); 0 or not finite when the matrix is unusable.
double MaxStretch(const TSvgMatrix& M) {
  // Computes sqrt((sum + sqrt(sum^2 - 4 det^2)) / 2). Scale(3, 2) gives sum 13, det 6, disc 5 and
  // a stretch of 3.
  double sum = M.a * M.a + M.b * M.b + M.c * M.c + M.d * M.d;
  double det = M.a * M.d - M.b * M.c;
  double disc = std::sqrt(std::max(sum * sum - 4 * det * det, 0.0));
  return std::sqrt((sum + disc) / 2);
}

void TSvgPainter::StrokePolys(const TArrayOfArrayOfFloatPoint& Polys, TColor32 Color, bool Closed, TFloat Width,
                              TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline) {
  if (!Outline) {
    PolyPolylineFS(FBmp, Polys, Color, Closed, Width, Join, End, 4.0f);
    return;
  }
  // The outline is built in FPolys' space, its points mapped and clamped, and then filled with
  // nonzero winding so overlapping parts of the outline do not cancel.
  TArrayOfArrayOfFloatPoint outline = BuildPolyPolyline(Polys, Closed, Width, Join, End, 4.0f);
  const TSvgMatrix& m = *Outline;
  for (auto& contour : outline)
    for (TFloatPoint& p : contour) {
      double x = p.X, y = p.Y;
      p = TFloatPoint(ClampCoord(m.a * x + m.c * y + m.e), ClampCoord(m.b * x + m.d * y + m.f));
    }
  PolyPolygonFS(FBmp, outline, Color, pfWinding);
}

void TSvgPainter::Stroke(const TSvgContext& Ctx, TColor32 Color, bool Closed, double K, TFloat Width,
                         TJoinStyle Join, TEndStyle End, const TSvgMatrix* Outline) {
  // A blank dash array strokes solid.
  if (TrimView(Ctx.DashArray).empty()) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  String dashText = ReplaceAll(Ctx.DashArray, u",", u" ");
  double nums[32];
  // At most 32 dash values are read.
  int count = ParseNumberList(dashText, nums, 31);
  if (count == 0) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  TArrayOfFloat dashes;
  dashes.reserve(size_t(count) * 2);
  double sum = 0;
  bool valid = true;
  // An odd count is walked twice, so dashes and gaps keep alternating: "5 3 2" becomes 5 3 2 5 3
  // 2.
  for (int rep = 0; rep < (count % 2 ? 2 : 1); ++rep)
    for (int k = 0; k < count; ++k) {
      // Lengths are scaled by K into the polygons' space: the matrix's area scale in pixel mode,
      // or the stretch s in outline mode.
      TFloat d = TFloat(nums[k] * K);
      if (!std::isfinite(d) || d < 0) valid = false;
      sum += d;
      dashes.push_back(d);
    }
  // A pattern that cannot be walked (negative, infinite or all-zero
  // lengths) strokes solid.
  if (!valid || !(sum > 0) || !std::isfinite(sum)) {
    StrokePolys(FPolys, Color, Closed, Width, Join, End, Outline);
    return;
  }
  const TFloat offset = TFloat(Ctx.DashOffset * K);
  // perPattern counts dash-gap pairs per pattern, so len / sum * perPattern + 1 estimates the
  // dashes. Length 1000 with sum 10 and one pair gives 101; a count above kSvgMaxDashesPerPolygon
  // strokes that polygon solid.
  const double perPattern = double(dashes.size()) / 2;
  for (const auto& poly : FPolys) {
    double len = 0;
    for (size_t k = 1; k < poly.size(); ++k) len += std::hypot(poly[k].X - poly[k - 1].X, poly[k].Y - poly[k - 1].Y);
    if (Closed && poly.size() > 1)
      len += std::hypot(poly.front().X - poly.back().X, poly.front().Y - poly.back().Y);
    if (len / sum * perPattern + 1 > kSvgMaxDashesPerPolygon) {
      StrokePolys(TArrayOfArrayOfFloatPoint{poly}, Color, Closed, Width, Join, End, Outline);
      continue;
    }
    TArrayOfArrayOfFloatPoint parts = BuildDashedLine(poly, dashes, offset, Closed);
    // Each dash is stroked as its own open polyline, so every dash has caps at both ends, even on
    // a closed shape.
    for (const auto& part : parts) StrokePolys(TArrayOfArrayOfFloatPoint{part}, Color, false, Width, Join, End, Outline);
  }
}

void TSvgPainter::Paint(const TSvgContext& Ctx, bool Closed) {
  if (FPolys.empty()) return;
  if (Ctx.HasFill) {
    // The override colour replaces both fill and stroke colour, and its own alpha is then scaled
    // by the opacities.
    TColor32 c = ApplyOpacityToColor(FUseOverride ? FOverride : Ctx.FillColor, Ctx.FillOpacity * Ctx.Opacity);
    // A fully transparent colour skips the fill; evenodd selects alternate filling.
    if (AlphaComponent(c) != 0) PolyPolygonFS(FBmp, FPolys, c, Ctx.EvenOdd ? pfAlternate : pfWinding);
  }
  if (Ctx.HasStroke) {
    TColor32 c =
        ApplyOpacityToColor(FUseOverride ? FOverride : Ctx.StrokeColor, Ctx.StrokeOpacity * Ctx.Opacity);
    if (AlphaComponent(c) == 0) return;
    const TSvgMatrix& m = Ctx.Matrix;
    // k is the square root of the matrix's area scale: Scale(2, 2) and Scale(4, 1) both give 2. A
    // singular or non-finite matrix uses 1.
    double k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (k == 0 || !std::isfinite(k)) k = 1;
    double w = Ctx.StrokeWidth * k;
    // Widths below 0.2 pixels, NaN included, are raised to 0.2, and very wide pens are capped.
    if (!(w >= 0.2)) w = 0.2;
    if (w > kSvgMaxStrokeWidth) w = kSvgMaxStrokeWidth;
    TEndStyle end = Ctx.LineCap == 1 ? esRound : (Ctx.LineCap == 2 ? esSquare : esButt);
    TJoinStyle join = Ctx.LineJoin == 1 ? jsRound : (Ctx.LineJoin == 2 ? jsBevel : jsMiter);
    // Under a skew or a non-uniform scale the pen is a circle in user space
    // and an ellipse in pixels: the stroke is outlined in user space (widths,
    // dashes, joins, caps and the miter limit all measured there) and the
    // outline is transformed. The user space is first scaled by the largest
    // stretch of the matrix, which changes nothing of the geometry but lets
    // the stroker cut round joins and caps finely enough for the pixels
    // they end up covering.
    const double s = MaxStretch(m);
    const bool finite = std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d);
    // Outline mode: the path is rebuilt scaled by s only, and the outline matrix is the rest of
    // the matrix divided by s. The pen is the clamped user width times s. Scale(4, 1) with
    // stroke-width 1 gives k 2, w 2, s 4 and a pen of 4, which maps to 4 pixels across x and 1
    // across y.
    if (finite && s > 0 && std::isfinite(s) && !IsConformal(m)) {
      BuildPixelPolygons(MatrixScale(s, s));
      const TSvgMatrix outline{m.a / s, m.b / s, m.c / s, m.d / s, m.e, m.f};
      Stroke(Ctx, c, Closed, s, TFloat(w / k * s), join, end, &outline);
      return;
    }
    // A conformal matrix is stroked directly in pixels with width w, and dashes are scaled by k.
    Stroke(Ctx, c, Closed, k, TFloat(w), join, end, nullptr);
  }
}

void TSvgPainter::Node(const TSvgNode& N, const TSvgContext& Parent, int Depth) {
  // The parser already caps nesting at kSvgMaxDepth, and this bound keeps the recursion itself
  // limited for any tree.
  if (Depth > kSvgMaxDepth + 8) return;
  // Each node works on a copy of its parent's context, so nothing leaks to siblings.
  TSvgContext ctx = Parent;
  TSvgAttrList anim;
  TSvgMatrix animMatrix;
  bool hasAnimMatrix = false;
  bool hasAnimChild = false;
  for (const auto& c : N.Children)
    if (IsAnimationTag(c->Tag)) {
      hasAnimChild = true;
      break;
    }
  // Animations are evaluated only for nodes with an animation child, at ctx.Time.
  if (hasAnimChild) EvaluateAnimations(N, anim, animMatrix, hasAnimMatrix, ctx.Time);
  // The node's transform follows its parent's, and an animated transform comes after it, nearest
  // to the points.
  if (const String* t = N.Attrs.Find(u"transform")) ctx.Matrix = MatrixMultiply(ctx.Matrix, ParseTransform(*t));
  if (hasAnimMatrix) ctx.Matrix = MatrixMultiply(ctx.Matrix, animMatrix);
  ApplyNodeStyle(N, anim, ctx);

  const String& tag = N.Tag;
  // Containers pass their context to their children and draw nothing themselves. Any tag not
  // handled below draws nothing and does not visit its children.
  if (tag == u"g" || tag == u"svg" || tag == u"a") {
    for (const auto& c : N.Children) Node(*c, ctx, Depth + 1);
    return;
  }
  FPath.Clear();
  bool closed = false;
  if (tag == u"path") {
    const String* d = anim.Count() ? anim.Find(u"d") : nullptr;
    if (!d) d = N.Attrs.Find(u"d");
    if (d) {
      ParsePathData(FPath, *d);
      // A path counts as closed for stroking when "z" or "Z" appears anywhere in its data.
      closed = d->find_first_of(u"zZ") != String::npos;
    }
  } else if (tag == u"rect") {
    closed = true;
    // A rect needs a positive width and height; otherwise it adds no points.
    double w = Geo(N, anim, u"width"), h = Geo(N, anim, u"height");
    if (w > 0 && h > 0) {
      double rx = HasGeo(N, anim, u"rx") ? Geo(N, anim, u"rx") : 0;
      double ry = HasGeo(N, anim, u"ry") ? Geo(N, anim, u"ry") : 0;
      TBuilderAdapter a{FPath};
      RoundRectT(a, Geo(N, anim, u"x"), Geo(N, anim, u"y"), w, h, rx, ry);
    }
  } else if (tag == u"circle") {
    closed = true;
    double r = Geo(N, anim, u"r");
    if (r > 0) {
      TBuilderAdapter a{FPath};
      EllipseT(a, Geo(N, anim, u"cx"), Geo(N, anim, u"cy"), r, r);
    }
  } else if (tag == u"ellipse") {
    closed = true;
    double rx = Geo(N, anim, u"rx"), ry = Geo(N, anim, u"ry");
    if (rx > 0 && ry > 0) {
      TBuilderAdapter a{FPath};
      EllipseT(a, Geo(N, anim, u"cx"), Geo(N, anim, u"cy"), rx, ry);
    }
  } else if (tag == u"polygon" || tag == u"polyline") {
    closed = tag == u"polygon";
    const String* p = anim.Count() ? anim.Find(u"points") : nullptr;
    if (!p) p = N.Attrs.Find(u"points");
    if (p) {
      TBuilderAdapter a{FPath};
      PolylineT(a, *p, closed);
    }
  } else if (tag == u"line") {
    // A line is never marked closed, so its stroke is open at both ends.
    FPath.MoveTo(Geo(N, anim, u"x1"), Geo(N, anim, u"y1"));
    FPath.LineTo(Geo(N, anim, u"x2"), Geo(N, anim, u"y2"));
  } else {
    return;
  }
  // This finishes the last subpath, so shapes without Z also reach Ends.
  FPath.ClosePath();
  // Nothing to draw, such as a circle with no radius, ends here.
  if (FPath.Ends().empty()) return;
  // With neither fill nor stroke, the pixel polygons are not built at all.
  if (!ctx.HasFill && !ctx.HasStroke) return;
  BuildPixelPolygons(ctx.Matrix);
  Paint(ctx, closed);
}

// Both sides must be at least 1 and within kSvgMaxRasterSide. The area is computed in 64 bits, so
// the product cannot overflow before it is compared with kSvgMaxRasterPixels.
bool TargetAllowed(int W, int H) {
  return W >= 1 && H >= 1 && W <= kSvgMaxRasterSide && H <= kSvgMaxRasterSide &&
         int64_t(W) * int64_t(H) <= kSvgMaxRasterPixels;
}

}  // namespace

void RenderSvgNode(TBitmap32& Bmp, const TSvgNode& Node, const TSvgContext& ParentCtx, bool UseOverride,
                   TColor32 OverrideColor) {
  // A fresh painter per call, so its buffers live for one walk of the tree.
  TSvgPainter painter(Bmp, UseOverride, OverrideColor);
  painter.Node(Node, ParentCtx, 0);
}

void RenderSvgRoot(const TSvgNode& Root, TBitmap32& Bmp, int W, int H, float Opacity, bool UseOverride,
                   TColor32 OverrideColor, double Time) {
  // Sides below 1 are raised to 1.
  if (W < 1) W = 1;
  if (H < 1) H = 1;
  // SetSize leaves every pixel 0 (transparent black) even when the size is
  // unchanged, so no separate clear is needed: on a large target a second
  // pass over the pixels costs as much as drawing a simple picture.
  Bmp.SetSize(W, H);
  Bmp.SetDrawMode(dmBlend);
  double minX, minY, vw, vh;
  // Without a usable viewBox, user space comes from the root's width and height. Failing those, it
  // is the target's pixel size, giving a scale of 1.
  if (!ReadViewBox(Root, minX, minY, vw, vh) || vw <= 0 || vh <= 0) {
    minX = minY = 0;
    vw = ParseSvgLength(Root.Attr(u"width"));
    vh = ParseSvgLength(Root.Attr(u"height"));
    if (!(vw > 0)) vw = W;
    if (!(vh > 0)) vh = H;
  }
  // Uniform fit: s is the smaller ratio, and the space left over is split evenly. A 100 x 50
  // viewBox in a 64 x 64 target gives s 0.64 and a vertical offset of (64 - 32) / 2 = 16.
  double s = std::min(W / vw, H / vh);
  TSvgContext ctx;
  ctx.Matrix = MatrixMultiply(MatrixMultiply(MatrixTranslate((W - s * vw) / 2, (H - s * vh) / 2), MatrixScale(s, s)),
                              MatrixTranslate(-minX, -minY));
  // The caller's opacity starts the root context; opacity properties further down multiply into
  // it.
  ctx.Opacity = Opacity;
  ctx.Time = Time;
  RenderSvgNode(Bmp, Root, ctx, UseOverride, OverrideColor);
}

// ===========================================================================
// Documents
// ===========================================================================

namespace {

bool OriginalSizeOf(const TSvgNode* Root, float& W, float& H) {
  W = H = 0;
  if (!Root) return false;
  // Width and height win when both parse positive, with px stripped; then the viewBox size; else
  // false with 0 x 0.
  double w = ParseSvgLength(Root->Attr(u"width")), h = ParseSvgLength(Root->Attr(u"height"));
  if (w > 0 && h > 0) {
    W = float(w);
    H = float(h);
    return true;
  }
  double mx, my, vw, vh;
  if (ReadViewBox(*Root, mx, my, vw, vh) && vw > 0 && vh > 0) {
    W = float(vw);
    H = float(vh);
    return true;
  }
  return false;
}

}  // namespace

TYxSvgDocument::TYxSvgDocument(std::u16string_view SvgSource) {
  // Text without a start tag leaves FRoot null, and RenderAt then returns false.
  FRoot = ParseSvgDocument(SvgSource);
  if (FRoot) {
    // Preparation runs once here, so RenderAt draws any time position without parsing again.
    PrepareSvgDocument(*FRoot);
    FDuration = ComputeDuration(*FRoot, FHasAnim);
  }
}

bool TYxSvgDocument::GetOriginalSize(float& W, float& H) const { return OriginalSizeOf(FRoot.get(), W, H); }

bool TYxSvgDocument::RenderAt(TBitmap32* Bmp, int TargetW, int TargetH, double TimeSec, TColor32 OverrideColor,
                              bool UseOverride, float Opacity) const {
  // A missing tree or bitmap, or a size that TargetAllowed refuses, returns before the bitmap is
  // resized.
  if (!FRoot || !Bmp || !TargetAllowed(TargetW, TargetH)) return false;
  RenderSvgRoot(*FRoot, *Bmp, TargetW, TargetH, Opacity, UseOverride, OverrideColor, TimeSec);
  return true;
}

bool GetSvgOriginalSize(std::u16string_view SvgSource, float& W, float& H) {
  // Parses the text on each call, and reads only root attributes.
  auto root = ParseSvgDocument(SvgSource);
  return OriginalSizeOf(root.get(), W, H);
}

bool RenderSvgToBitmap32(std::u16string_view SvgSource, TBitmap32* Bmp, int W, int H, TColor32 OverrideColor,
                         bool UseOverride, float Opacity) {
  // The size is checked before parsing, so a refused size costs no parsing.
  if (!Bmp || !TargetAllowed(W, H)) return false;
  auto root = ParseSvgDocument(SvgSource);
  if (!root) return false;
  PrepareSvgDocument(*root);
  // A one-off render at time 0.
  RenderSvgRoot(*root, *Bmp, W, H, Opacity, UseOverride, OverrideColor, 0);
  return true;
}

}  // namespace yx
