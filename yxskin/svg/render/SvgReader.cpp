// Reading: the text helpers every stage uses, name=value lists, the
// tolerant XML reader, numbers and lists.
#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

using namespace svg_internal;

// ===========================================================================
// Text helpers
// ===========================================================================

namespace svg_internal {

// Returns a view into S, not a copy, so it is valid only while S's storage lives. Every character
// code up to 32 counts as blank, so control characters are trimmed along with spaces.
std::u16string_view TrimView(std::u16string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && S[b] <= 32) ++b;
  while (e > b && S[e - 1] <= 32) --e;
  return S.substr(b, e - b);
}

// Lowers ASCII A to Z only; every other character, accented letters included, is copied unchanged.
String LowerStr(std::u16string_view S) {
  String r(S);
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return r;
}

// Lengths are compared first, so strings of different length never match even if they differ only
// by case.
bool SameNoCase(std::u16string_view A, std::u16string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerChar(A[i]) != LowerChar(B[i])) return false;
  return true;
}

// The prefix is compared on a slice of S of the prefix's length, so a prefix longer than S fails
// before any slicing.
bool StartsWithNoCase(std::u16string_view S, std::u16string_view Prefix) {
  return S.size() >= Prefix.size() && SameNoCase(S.substr(0, Prefix.size()), Prefix);
}

// Replaces left to right without overlap, e.g. "1,2,3" with "," to " " gives "1 2 3". An empty
// From returns S unchanged, because find would match it at every position and the loop would never
// advance.
String ReplaceAll(std::u16string_view S, std::u16string_view From, std::u16string_view To) {
  String r;
  if (From.empty()) return String(S);
  r.reserve(S.size());
  size_t i = 0;
  for (;;) {
    size_t p = S.find(From, i);
    if (p == std::u16string_view::npos) break;
    r.append(S.substr(i, p - i));
    r.append(To);
    i = p + From.size();
  }
  r.append(S.substr(i));
  return r;
}

}  // namespace svg_internal

// ===========================================================================
// Name=value lists
// ===========================================================================

int TSvgAttrList::IndexOfName(std::u16string_view Name) const {
  // Linear, case-insensitive search; the first matching entry wins.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameNoCase(FItems[i].first, Name)) return int(i);
  return -1;
}

// The pointer aims into FItems and is invalidated by any SetValues that appends or erases an
// entry.
const String* TSvgAttrList::Find(std::u16string_view Name) const {
  for (const auto& it : FItems)
    if (SameNoCase(it.first, Name)) return &it.second;
  return nullptr;
}

// An empty result means absent: SetValues never stores an empty value.
String TSvgAttrList::Values(std::u16string_view Name) const {
  const String* v = Find(Name);
  return v ? *v : String();
}

// An empty Value erases the name, so an attribute written without a value leaves no entry. A name
// already present keeps its position and its first spelling; only the value changes.
void TSvgAttrList::SetValues(std::u16string_view Name, const String& Value) {
  int i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) FItems.erase(FItems.begin() + i);
    return;
  }
  if (i >= 0) FItems[size_t(i)].second = Value;
  else FItems.emplace_back(String(Name), Value);
}

// One "name=value" line per entry, each ending in a newline, in stored order.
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
  // Keeps what follows the first colon, e.g. "svg:rect" becomes "rect", so prefixed and plain
  // names land on the same attribute.
  size_t p = Name.find(u':');
  if (p == std::u16string_view::npos) return String(Name);
  return String(Name.substr(p + 1));
}

namespace {

// Code points above the basic plane become a UTF-16 surrogate pair: 0x1F600 less 0x10000 is
// 0xF600, giving 0xD83D then 0xDE00. Callers have already rejected surrogates and values past
// 0x10FFFF.
void AppendCodePoint(String& Out, uint32_t Cp) {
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
  for (const auto& e : kEntities)
    if (S.substr(i, e.Name.size()) == e.Name) {
      Out += e.Ch;
      return e.Name.size();
    }
  // A numeric reference needs "&#" and at least one more character; anything shorter is left as
  // text.
  if (i + 2 >= S.size() || S[i + 1] != u'#') return 0;
  size_t j = i + 2;
  bool hex = false;
  if (S[j] == u'x' || S[j] == u'X') {
    hex = true;
    ++j;
  }
  size_t digits = 0;
  uint32_t cp = 0;
  while (j < S.size() && (hex ? IsHexDigit(S[j]) : (S[j] >= u'0' && S[j] <= u'9'))) {
    // Once cp passes 0x10FFFF it stops growing, so a long digit run cannot wrap the 32-bit value;
    // the oversized value is then rejected below. Decimal digits also go through HexValue.
    if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + uint32_t(HexValue(S[j]));
    ++j;
    ++digits;
  }
  // The closing ";" is required: "&#65" without it stays as literal text.
  if (digits == 0 || j >= S.size() || S[j] != u';') return 0;
  // Only characters XML allows: no NUL, no lone surrogates, nothing past the
  // last plane.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  AppendCodePoint(Out, cp);
  // Length consumed, e.g. "&#x41;" returns 6.
  return j + 1 - i;
}

// Entity decoding of style element text: references are decoded outside
// CDATA sections, whose markers stay for the style-sheet reader.
String DecodeStyleText(std::u16string_view S) {
  // A CDATA section is copied verbatim with its markers; an unterminated one copies the rest of
  // the text.
  String r;
  r.reserve(S.size());
  size_t i = 0;
  while (i < S.size()) {
    if (S.substr(i, 9) == u"<![CDATA[") {
      size_t e = S.find(u"]]>", i + 9);
      size_t stop = e == std::u16string_view::npos ? S.size() : e + 3;
      r.append(S.substr(i, stop - i));
      i = stop;
      continue;
    }
    // An "&" that starts no known reference falls through and is copied as an ordinary character.
    if (S[i] == u'&') {
      size_t n = DecodeReference(S, i, r);
      if (n) {
        i += n;
        continue;
      }
    }
    r += S[i++];
  }
  return r;
}

}  // namespace

// Text without any "&" is returned as a plain copy, skipping the per-character scan.
String DecodeXmlEntities(std::u16string_view Value) {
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

// S is the tag text after the element name. Names end at "=", a blank or "/". Quoted values run to
// the matching quote, or to the end when it is missing; unquoted values end at a blank or "/". A
// repeated name overwrites the earlier value in place.
void ParseSvgAttributes(std::u16string_view S, TSvgNode& Node) {
  size_t i = 0, n = S.size();
  for (;;) {
    while (i < n && S[i] <= 32) ++i;
    if (i >= n) break;
    size_t ns = i;
    while (i < n && S[i] != u'=' && S[i] > 32 && S[i] != u'/') ++i;
    std::u16string_view name = S.substr(ns, i - ns);
    while (i < n && S[i] <= 32) ++i;
    if (i < n && S[i] == u'=') {
      ++i;
      while (i < n && S[i] <= 32) ++i;
      std::u16string_view value;
      if (i < n && (S[i] == u'"' || S[i] == u'\'')) {
        char16_t q = S[i++];
        size_t e = S.find(q, i);
        if (e == std::u16string_view::npos) e = n;
        value = S.substr(i, e - i);
        i = e < n ? e + 1 : n;
      } else {
        size_t vs = i;
        while (i < n && S[i] > 32 && S[i] != u'/') ++i;
        value = S.substr(vs, i - vs);
      }
      if (!name.empty()) Node.Attrs.SetValues(StripNamespacePrefix(name), DecodeXmlEntities(value));
    } else if (!name.empty()) {
      Node.Attrs.SetValues(StripNamespacePrefix(name), String());
    } else if (i == ns) {
      // A "/" that does not close the tag (after an unquoted value, or
      // "/ >"): step over it so the scan always advances.
      ++i;
    }
  }
}

// The reader never checks that end tags match their start tags: each end tag closes the innermost
// open element. "<!" and "<?" constructs are skipped only up to their first ">". Text outside
// style elements is discarded. The result is null when the text has no start tag.
std::unique_ptr<TSvgNode> ParseSvgDocument(std::u16string_view T) {
  std::unique_ptr<TSvgNode> root;
  std::vector<TSvgNode*> stack;
  // Elements dropped for being nested too deep that are still open: their
  // end tags are consumed here, not by the open elements.
  int skippedOpen = 0;
  const size_t n = T.size();
  size_t i = 0;
  auto skipPastGt = [&](size_t from) {
    size_t gt = T.find(u'>', from);
    return gt == std::u16string_view::npos ? n : gt + 1;
  };
  while (i < n) {
    size_t lt = T.find(u'<', i);
    if (lt == std::u16string_view::npos) break;
    i = lt;
    char16_t nx = i + 1 < n ? T[i + 1] : u'\0';
    if (nx == u'!' || nx == u'?') {
      i = skipPastGt(i + 2);
      continue;
    }
    if (nx == u'/') {
      i = skipPastGt(i + 2);
      // End tags of dropped elements are consumed before any open element is popped, so a dropped
      // subtree cannot close its kept ancestors.
      if (skippedOpen > 0) --skippedOpen;
      else if (!stack.empty()) stack.pop_back();
      continue;
    }
    // A start tag.
    size_t start = i + 1;
    size_t gt = T.find(u'>', start);
    size_t end = gt == std::u16string_view::npos ? n : gt;
    size_t next = gt == std::u16string_view::npos ? n : gt + 1;
    std::u16string_view tag = T.substr(start, end - start);
    // A trailing "/" marks a self-closing tag and is removed before the name and attributes are
    // read.
    bool selfClosing = !tag.empty() && tag.back() == u'/';
    if (selfClosing) tag.remove_suffix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && tag[nameEnd] > 32) ++nameEnd;
    // Tag names are stored lowercased and without prefix, so later code compares them against
    // lowercase literals.
    String tagName = LowerStr(StripNamespacePrefix(tag.substr(0, nameEnd)));
    bool isStyle = tagName == u"style" && !selfClosing;

    // After the root has been closed, later elements still belong to it.
    if (root && stack.empty() && skippedOpen == 0) stack.push_back(root.get());
    // At the depth cap the element and everything inside it are dropped. A dropped style element
    // skips straight past the next "</", which also consumes its end tag, so it adds nothing to
    // skippedOpen.
    if (skippedOpen > 0 || int(stack.size()) >= kSvgMaxDepth) {
      if (isStyle) {
        size_t close = T.find(u"</", next);
        i = close == std::u16string_view::npos ? n : skipPastGt(close + 2);
        continue;
      }
      // Only elements that will see an end tag are counted; a self-closing one never decrements
      // the counter.
      if (!selfClosing) ++skippedOpen;
      i = next;
      continue;
    }

    auto node = std::make_unique<TSvgNode>(std::move(tagName));
    // nameEnd + 1 steps over the single blank that ended the name.
    if (nameEnd < tag.size()) ParseSvgAttributes(tag.substr(nameEnd + 1), *node);
    TSvgNode* raw = node.get();
    bool isRoot = !root;
    if (isRoot) root = std::move(node);
    else stack.back()->Children.push_back(std::move(node));

    if (isStyle) {
      size_t close = T.find(u"</", next);
      size_t textEnd = close == std::u16string_view::npos ? n : close;
      // The text runs to the next "</" whatever element that closes; references in it are decoded,
      // CDATA excepted.
      if (next < textEnd) raw->Text = DecodeStyleText(T.substr(next, textEnd - next));
      // The style element's end tag is consumed here and the element is never pushed, so the stack
      // is unchanged.
      i = close == std::u16string_view::npos ? n : skipPastGt(close + 2);
      continue;
    }
    // A self-closing root is still pushed, so elements that follow it become its children.
    if (!selfClosing || isRoot) stack.push_back(raw);
    i = next;
  }
  return root;
}

// --- numbers ---------------------------------------------------------------

namespace {

// Every power of ten up to 1e22 is exact in a double; larger or negative exponents fall back to
// std::pow.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Pow10(int E) {
  if (E >= 0 && E <= 22) return kPow10[E];
  return std::pow(10.0, double(E));
}

}  // namespace

namespace svg_internal {

// Parses the longest numeric prefix and ignores the rest, so "12px" gives 12 and text with no
// digits gives 0. Only spaces are skipped in front. Example: "-1.5e2" gives integer 1, fraction
// 0.5, v = -1.5, then times 100 gives -150.
double ParseNumberCore(const char16_t* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] == u' ') ++i;
  double sign = 1;
  if (i < n && (p[i] == u'+' || p[i] == u'-')) {
    if (p[i] == u'-') sign = -1;
    ++i;
  }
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
      // Exponent digits beyond the cap are still consumed but no longer change e, so the int
      // cannot overflow.
      if (e < 100000) e = e * 10 + (p[i] - u'0');
      ++i;
    }
    // A zero mantissa, a zero exponent or an infinite mantissa is left as it is, which also avoids
    // infinity times zero.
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

// Reads one number starting after any separators and leaves Pos just past it. A second "." ends
// the number, so compact lists such as "0.5.5" read as 0.5 and .5. A sign with no digits still
// counts as a number and parses to zero.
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
  // Nothing was consumed (for example a letter): false, with Pos left on that character, so a
  // caller looping on true cannot stall.
  if (Pos == start) return false;
  Value = ParseNumberCore(S.data() + start, Pos - start);
  return true;
}

}  // namespace svg_internal

// Units and other trailing text are ignored, as ParseNumberCore stops at the first non-numeric
// character.
double ParseSvgNumber(std::u16string_view Text) { return ParseNumberCore(Text.data(), Text.size()); }

// "10PX" and "10px" both give 10; the suffix test is case-insensitive.
double ParseSvgLength(std::u16string_view Text) {
  std::u16string_view t = TrimView(Text);
  if (t.size() > 1 && SameNoCase(t.substr(t.size() - 2), u"px")) t.remove_suffix(2);
  return ParseSvgNumber(t);
}

// Pos is 1-based here; NextNumber converts it to and from the 0-based ScanNumber position.
void InitNumScanner(TNumScanner& Scanner, std::u16string_view Source) {
  Scanner.S = Source;
  Scanner.Pos = 1;
  Scanner.Len = int(Source.size());
}

// Pos and Len are clamped to the source before scanning, so out-of-range values read as the end of
// the text instead of indexing past it.
bool NextNumber(TNumScanner& Scanner, double& Value) {
  size_t pos = Scanner.Pos < 1 ? 0 : size_t(Scanner.Pos - 1);
  std::u16string_view s = Scanner.S.substr(0, std::min(Scanner.S.size(), size_t(std::max(Scanner.Len, 0))));
  if (pos > s.size()) pos = s.size();
  bool ok = ScanNumber(s, pos, Value);
  Scanner.Pos = int(pos) + 1;
  return ok;
}

// HighIndex is the last index that may be written, so Values needs HighIndex + 1 slots: a 32-slot
// array is passed 31. Reading stops at the first token that is not a number.
int ParseNumberList(std::u16string_view Text, double* Values, int HighIndex) {
  size_t pos = 0;
  int count = 0;
  double v;
  while (count <= HighIndex && ScanNumber(Text, pos, v)) Values[count++] = v;
  return count;
}

// Always yields at least one item and keeps empty ones: "a;;b;" gives "a", "", "b", "".
void SplitSemicolonList(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  size_t i = 0;
  for (;;) {
    size_t p = Text.find(u';', i);
    if (p == std::u16string_view::npos) {
      List.emplace_back(TrimView(Text.substr(i)));
      return;
    }
    List.emplace_back(TrimView(Text.substr(i, p - i)));
    i = p + 1;
  }
}

// Only non-empty runs of characters above 32 are kept; blank input gives an empty list.
void SplitWhitespace(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  size_t i = 0, n = Text.size();
  while (i < n) {
    while (i < n && Text[i] <= 32) ++i;
    size_t s = i;
    while (i < n && Text[i] > 32) ++i;
    if (i > s) List.emplace_back(Text.substr(s, i - s));
  }
}

// Pieces are neither trimmed nor dropped when empty, and there is always at least one piece.
void SplitOnChar(std::u16string_view Text, char16_t Separator, std::vector<String>& List) {
  List.clear();
  size_t i = 0;
  for (;;) {
    size_t p = Text.find(Separator, i);
    if (p == std::u16string_view::npos) {
      List.emplace_back(Text.substr(i));
      return;
    }
    List.emplace_back(Text.substr(i, p - i));
    i = p + 1;
  }
}

// Commas inside parentheses do not split: "a, :is(b,c)" gives "a" and ":is(b,c)". Pieces are
// trimmed and there is always at least one. An extra ")" makes depth negative, and commas still
// split there.
void SplitTopLevelCommas(std::u16string_view Text, std::vector<String>& List) {
  List.clear();
  int depth = 0;
  size_t s = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    char16_t c = Text[i];
    if (c == u'(') ++depth;
    else if (c == u')') --depth;
    else if (c == u',' && depth <= 0) {
      List.emplace_back(TrimView(Text.substr(s, i - s)));
      s = i + 1;
    }
  }
  List.emplace_back(TrimView(Text.substr(s)));
}

// Any comma in FloatToStr's text becomes a dot, so the result reads back through ParseSvgNumber,
// which accepts only "." as the decimal point.
String FloatToSvgStr(double Value) {
  String s = FloatToStr(Value);
  for (char16_t& c : s)
    if (c == u',') c = u'.';
  return s;
}

}  // namespace yx
