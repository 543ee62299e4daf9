/*
 * String, number and system helpers for the UTF-16 String type. They cover trimming, case mapping,
 * comparison, the 1-based Pos, Copy, Delete and Insert, quoting, replacing, integer and float
 * parsing and printing, a printf-like Format over TVarRec arguments, and ticks, sleeping and
 * environment lookup. The plain case functions touch only ASCII letters; the Ansi ones share one
 * lazily built full-BMP table from Cases(). Each StrToX has a Try form, a raising form and a Def
 * form, and all three sit on one parser.
 */
#include "platform/rtl/SysUtils.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>
#include <wctype.h>

#include "platform/rtl/FloatText.h"

namespace yx {

// ---------------------------------------------------------------- trimming

String Trim(const String& S) {
  // Every code unit up to and including the space counts as blank, so tabs, line breaks and other
  // control characters are trimmed too.
  size_t b = 0, e = S.size();
  while (b < e && S[b] <= u' ') ++b;
  while (e > b && S[e - 1] <= u' ') --e;
  return S.substr(b, e - b);
}

String TrimLeft(const String& S) {
  size_t b = 0;
  while (b < S.size() && S[b] <= u' ') ++b;
  return S.substr(b);
}

String TrimRight(const String& S) {
  size_t e = S.size();
  while (e > 0 && S[e - 1] <= u' ') --e;
  return S.substr(0, e);
}

// ---------------------------------------------------------------- case

String UpperCase(const String& S) {
  // Only a-z and A-Z are changed; every other character is left as it is.
  String r = S;
  for (auto& c : r)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return r;
}

String LowerCase(const String& S) {
  String r = S;
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return r;
}

namespace {

// Full BMP case tables, built once from the C library's Unicode case data
// (through a UTF-8 C locale so that the process locale does not matter).
// Without such a locale the Latin-1 letters are still mapped by hand.
struct CaseTables {
  // Each table holds one entry per BMP code unit. Cases() builds them once, on first use, as a
  // function-local static.
  std::array<char16_t, 65536> Upper;
  std::array<char16_t, 65536> Lower;
  CaseTables() {
    for (uint32_t c = 0; c < 65536; ++c) Upper[c] = Lower[c] = char16_t(c);
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!loc) loc = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    if (!loc) loc = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
    if (loc) {
      for (uint32_t c = 0; c < 65536; ++c) {
        // Surrogate halves stay mapped to themselves, and a case partner outside the BMP is
        // dropped, leaving the identity.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        wint_t u = towupper_l(wint_t(c), loc), l = towlower_l(wint_t(c), loc);
        if (u < 0x10000) Upper[c] = char16_t(u);
        if (l < 0x10000) Lower[c] = char16_t(l);
      }
      freelocale(loc);
    } else {
      // Fallback pairs: a-z and 0xE0-0xFE with their partners 32 lower, skipping 0xF7. 0xFF
      // uppercases to 0x178, the only pair here whose partner lies outside the range.
      for (uint32_t c = 'a'; c <= 'z'; ++c) { Upper[c] = char16_t(c - 32); Lower[c - 32] = char16_t(c); }
      for (uint32_t c = 0xE0; c <= 0xFE; ++c) {
        if (c == 0xF7) continue;
        Upper[c] = char16_t(c - 32);
        Lower[c - 32] = char16_t(c);
      }
      Upper[0xFF] = 0x178;
      Lower[0x178] = 0xFF;
    }
  }
};

const CaseTables& Cases() {
  static const CaseTables t;
  return t;
}

}  // namespace

char16_t AnsiUpperChar(char16_t C) { return Cases().Upper[C]; }
char16_t AnsiLowerChar(char16_t C) { return Cases().Lower[C]; }

String AnsiUpperCase(const String& S) {
  const auto& t = Cases();
  String r = S;
  for (auto& c : r) c = t.Upper[c];
  return r;
}

String AnsiLowerCase(const String& S) {
  const auto& t = Cases();
  String r = S;
  for (auto& c : r) c = t.Lower[c];
  return r;
}

// ---------------------------------------------------------------- compare

namespace {

inline char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

int LengthDiff(size_t a, size_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

// Ordinal order: returns the difference of the first differing code units, or -1/0/1 by length, so
// "abc" vs "abd" gives -1 and "ab" vs "abc" gives -1.
int CompareStr(const String& S1, const String& S2) {
  size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i)
    if (S1[i] != S2[i]) return int(S1[i]) - int(S2[i]);
  return LengthDiff(S1.size(), S2.size());
}

// Folds ASCII letters to upper case before comparing, so "a" vs "_" compares 65 with 95 and gives
// a negative result. Letters outside ASCII are compared as they are.
int CompareText(const String& S1, const String& S2) {
  size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t a = AsciiUpper(S1[i]), b = AsciiUpper(S2[i]);
    if (a != b) return int(a) - int(b);
  }
  return LengthDiff(S1.size(), S2.size());
}

bool SameStr(const String& S1, const String& S2) { return S1 == S2; }
// The length test alone settles most unequal pairs before any characters are compared.
bool SameText(const String& S1, const String& S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

// Folds through the full lower-case table, so accented letters compare equal to their other case.
int AnsiCompareText(const String& S1, const String& S2) {
  const auto& t = Cases();
  size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t a = t.Lower[S1[i]], b = t.Lower[S2[i]];
    if (a != b) return int(a) - int(b);
  }
  return LengthDiff(S1.size(), S2.size());
}

// Breaks ties between strings that are equal ignoring case, so the order is total. At the first
// differing unit a lower-case letter sorts first: "a" vs "A" gives -1. A zero from AnsiCompareText
// means equal lengths, which makes S2[i] valid here.
int AnsiCompareStr(const String& S1, const String& S2) {
  int r = AnsiCompareText(S1, S2);
  if (r != 0) return r;
  const auto& t = Cases();
  for (size_t i = 0; i < S1.size(); ++i) {
    char16_t a = S1[i], b = S2[i];
    if (a == b) continue;
    bool aLower = t.Lower[a] == a, bLower = t.Lower[b] == b;
    if (aLower != bLower) return aLower ? -1 : 1;
    return int(a) - int(b);
  }
  return 0;
}

bool AnsiSameText(const String& S1, const String& S2) {
  return S1.size() == S2.size() && AnsiCompareText(S1, S2) == 0;
}

// ---------------------------------------------------------------- positions

int Pos(const String& Sub, const String& S, int Offset) {
  // Offset and result are 1-based, and 0 means not found or an empty Sub: Pos("b", "abcb", 3)
  // searches from index 2 and returns 4.
  if (Sub.empty() || Offset < 1 || size_t(Offset) > S.size()) return 0;
  size_t p = S.find(Sub, size_t(Offset - 1));
  return p == String::npos ? 0 : int(p + 1);
}

String Copy(const String& S, int Index, int Count) {
  // An Index below 1 counts as 1, and a Count past the end is cut at the end: Copy("hello", 0, 2)
  // gives "he".
  if (Index < 1) Index = 1;
  if (Count <= 0 || size_t(Index) > S.size()) return String();
  return S.substr(size_t(Index - 1), size_t(Count));
}

String Copy(const String& S, int Index) { return Copy(S, Index, std::numeric_limits<int>::max()); }

void Delete(String& S, int Index, int Count) {
  // An out-of-range Index or a non-positive Count leaves S unchanged; a Count past the end erases
  // to the end.
  if (Index < 1 || size_t(Index) > S.size() || Count <= 0) return;
  S.erase(size_t(Index - 1), size_t(Count));
}

void Insert(const String& Source, String& S, int Index) {
  if (Index < 1) Index = 1;
  // An Index past the end appends Source; an Index below 1 inserts at the front.
  size_t at = std::min(size_t(Index - 1), S.size());
  S.insert(at, Source);
}

String StringOfChar(char16_t Ch, int Count) { return Count > 0 ? String(size_t(Count), Ch) : String(); }

String DupeString(const String& S, int Count) {
  String r;
  for (int i = 0; i < Count; ++i) r += S;
  return r;
}

String LeftStr(const String& S, int Count) { return Count <= 0 ? String() : S.substr(0, size_t(Count)); }

String RightStr(const String& S, int Count) {
  if (Count <= 0) return String();
  size_t n = std::min(S.size(), size_t(Count));
  return S.substr(S.size() - n);
}

bool StartsStr(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() && Text.compare(0, SubText.size(), SubText) == 0;
}
bool EndsStr(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() &&
         Text.compare(Text.size() - SubText.size(), SubText.size(), SubText) == 0;
}
bool ContainsStr(const String& Text, const String& SubText) { return Text.find(SubText) != String::npos; }
bool StartsText(const String& SubText, const String& Text) {
  // Compares through the full case table, unlike StartsStr, which is exact.
  return Text.size() >= SubText.size() && AnsiSameText(Text.substr(0, SubText.size()), SubText);
}
bool EndsText(const String& SubText, const String& Text) {
  return Text.size() >= SubText.size() && AnsiSameText(Text.substr(Text.size() - SubText.size()), SubText);
}
bool ContainsText(const String& Text, const String& SubText) {
  // Both sides are uppercased through the full table; an empty SubText is always found.
  return AnsiUpperCase(Text).find(AnsiUpperCase(SubText)) != String::npos;
}

// Returns the 1-based index of the last character that appears in Delimiters, or 0:
// LastDelimiter(".", "a.b.c") returns 4.
int LastDelimiter(const String& Delimiters, const String& S) {
  for (size_t i = S.size(); i > 0; --i)
    if (Delimiters.find(S[i - 1]) != String::npos) return int(i);
  return 0;
}

bool IsDelimiter(const String& Delimiters, const String& S, int Index) {
  if (Index < 1 || size_t(Index) > S.size()) return false;
  return Delimiters.find(S[size_t(Index - 1)]) != String::npos;
}

// ---------------------------------------------------------------- quoting

String AnsiQuotedStr(const String& S, char16_t Quote) {
  String r;
  r.reserve(S.size() + 2);
  r += Quote;
  for (char16_t c : S) {
    // Each embedded quote is doubled: it's becomes 'it''s'.
    if (c == Quote) r += Quote;
    r += c;
  }
  r += Quote;
  return r;
}

String QuotedStr(const String& S) { return AnsiQuotedStr(S, u'\''); }

// Pos is the 0-based index of the opening quote. On return it points just past the closing quote;
// doubled quotes yield one quote. Example: "'a''b'x" from 0 gives "a'b" and Pos 6. Without an
// opening quote the result is empty and Pos is unchanged; without a closing quote the rest of the
// text is returned and Pos becomes the size.
String AnsiExtractQuotedStr(const String& S, size_t& Pos, char16_t Quote) {
  if (Pos >= S.size() || S[Pos] != Quote) return String();
  String r;
  size_t i = Pos + 1;
  while (i < S.size()) {
    if (S[i] == Quote) {
      if (i + 1 < S.size() && S[i + 1] == Quote) {
        r += Quote;
        i += 2;
        continue;
      }
      ++i;  // closing quote
      Pos = i;
      return r;
    }
    r += S[i++];
  }
  Pos = i;
  return r;
}

String AnsiDequotedStr(const String& S, char16_t Quote) {
  size_t p = 0;
  String r = AnsiExtractQuotedStr(S, p, Quote);
  // Only a string that is quoted as a whole is unquoted.
  if (S.empty() || S[0] != Quote || p != S.size() || S.size() < 2 || S.back() != Quote) return S;
  return r;
}

// ---------------------------------------------------------------- replace

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags) {
  // An empty OldPattern would match everywhere, so the string is returned unchanged.
  if (OldPattern.empty()) return S;
  const bool ignoreCase = Flags.Contains(rfIgnoreCase);
  // With rfIgnoreCase the search runs on uppercased copies, while the text is copied from S. This
  // works because the table maps each code unit to one code unit, so the offsets in both match.
  const String hay = ignoreCase ? AnsiUpperCase(S) : String();
  const String needle = ignoreCase ? AnsiUpperCase(OldPattern) : String();
  const String& h = ignoreCase ? hay : S;
  const String& nd = ignoreCase ? needle : OldPattern;
  String r;
  size_t from = 0;
  while (true) {
    size_t p = h.find(nd, from);
    if (p == String::npos) break;
    r.append(S, from, p - from);
    r += NewPattern;
    from = p + nd.size();
    // Without rfReplaceAll only the first match is replaced.
    if (!Flags.Contains(rfReplaceAll)) break;
  }
  r.append(S, from, String::npos);
  return r;
}

// ---------------------------------------------------------------- integers

String IntToStr(int64_t Value) {
  // A 64-bit value has at most 20 characters with its sign, so the 32-char buffer always suffices.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, Value);
  return String(buf, r.ptr);
}

String UIntToStr(uint64_t Value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, Value);
  return String(buf, r.ptr);
}

namespace {

// Gives upper-case digits, always at least one. Zeros are added in front up to Digits, capped at
// 64 characters, and longer values are never cut: 0x1F with Digits 4 gives "001F".
String HexDigits(uint64_t v, int Digits) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  char16_t buf[32];
  int n = 0;
  do {
    buf[n++] = kHex[v & 15];
    v >>= 4;
  } while (v);
  String r;
  if (Digits > n) r.assign(size_t(std::min(Digits, 64) - n), u'0');
  while (n > 0) r += buf[--n];
  return r;
}

}  // namespace

// The signed value is viewed as unsigned of the same width, so -1 gives FFFFFFFF here and sixteen
// F's from the 64-bit overload.
String IntToHex(int32_t Value, int Digits) { return HexDigits(uint32_t(Value), Digits); }
String IntToHex(int64_t Value, int Digits) { return HexDigits(uint64_t(Value), Digits); }
String IntToHex(uint32_t Value, int Digits) { return HexDigits(Value, Digits); }
String IntToHex(uint64_t Value, int Digits) { return HexDigits(Value, Digits); }

namespace {

// The parser behind StrToInt and StrToInt64; Bits is 32 or 64.
bool ParseInteger(const String& S, int Bits, int64_t& Out) {
  // Only leading spaces are skipped; trailing ones fail. An optional sign may come before a hex
  // prefix of "$", "x", "X" or "0x". Text with no digits after these fails.
  size_t i = 0, n = S.size();
  while (i < n && S[i] == u' ') ++i;
  bool neg = false;
  if (i < n && (S[i] == u'-' || S[i] == u'+')) neg = S[i++] == u'-';
  bool hex = false;
  if (i < n && (S[i] == u'$' || S[i] == u'x' || S[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == u'0' && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return false;
  const uint64_t signedMax = Bits == 32 ? uint64_t(INT32_MAX) : uint64_t(INT64_MAX);
  // Hexadecimal text may fill every bit; decimal text must fit the signed
  // range (one more for a negative value).
  const uint64_t limit = hex ? (Bits == 32 ? uint64_t(UINT32_MAX) : UINT64_MAX) : signedMax + (neg ? 1 : 0);
  uint64_t acc = 0;
  for (; i < n; ++i) {
    char16_t c = S[i];
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    const unsigned base = hex ? 16 : 10;
    // Checks acc*base+d <= limit without overflowing. With the 32-bit positive limit and acc
    // 214748364, d=7 passes, since (2147483647-7)/10 is 214748364, while d=8 fails.
    if (acc > (limit - d) / base) return false;
    acc = acc * base + d;
  }
  // Negates in two's complement. The 32-bit result is then narrowed, so "$FFFFFFFF" reads as -1
  // and "-$1" as -1.
  if (neg) acc = ~acc + 1;
  Out = Bits == 32 ? int64_t(int32_t(uint32_t(acc))) : int64_t(acc);
  return true;
}

[[noreturn]] void IntError(const String& S) {
  throw EConvertError(u"'" + S + u"' is not a valid integer value");
}

}  // namespace

// Value is written only on success.
bool TryStrToInt(const String& S, int32_t& Value) {
  int64_t v;
  if (!ParseInteger(S, 32, v)) return false;
  Value = int32_t(v);
  return true;
}

int32_t StrToInt(const String& S) {
  int32_t v;
  if (!TryStrToInt(S, v)) IntError(S);
  return v;
}

int32_t StrToIntDef(const String& S, int32_t Default) {
  int32_t v;
  return TryStrToInt(S, v) ? v : Default;
}

bool TryStrToInt64(const String& S, int64_t& Value) { return ParseInteger(S, 64, Value); }

int64_t StrToInt64(const String& S) {
  int64_t v;
  if (!TryStrToInt64(S, v)) IntError(S);
  return v;
}

int64_t StrToInt64Def(const String& S, int64_t Default) {
  int64_t v;
  return TryStrToInt64(S, v) ? v : Default;
}

// ---------------------------------------------------------------- floats

bool TryStrToFloat(const String& S, double& Value) {
  // Only spaces are trimmed, and any character above 0x7F rejects the text.
  size_t b = 0, e = S.size();
  while (b < e && S[b] == u' ') ++b;
  while (e > b && S[e - 1] == u' ') --e;
  std::string t;
  for (size_t i = b; i < e; ++i) {
    if (S[i] > 0x7F) return false;
    t += char(S[i]);
  }
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  std::string rest = t.substr(i);
  std::string upper;
  for (char c : rest) upper += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  // INF, INFINITY and NAN match in any case; a sign is kept for infinity and ignored for NaN.
  if (upper == "INF" || upper == "INFINITY") {
    Value = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (upper == "NAN") {
    Value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // Grammar check first: from_chars alone would accept a prefix.
  size_t k = 0, intDigits = 0, fracDigits = 0;
  // firstNonZero is the decimal exponent just above the leading significant digit: "123" gives 3,
  // "0.05" gives -1, so the magnitude is below 10^(firstNonZero + exp10).
  int firstNonZero = 0;  // decimal position of the first significant digit
  bool seenNonZero = false;
  while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') {
    if (rest[k] != '0' && !seenNonZero) { seenNonZero = true; firstNonZero = 0; }
    if (seenNonZero) ++firstNonZero;
    ++k, ++intDigits;
  }
  if (k < rest.size() && rest[k] == '.') {
    ++k;
    int fracPos = 0;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') {
      --fracPos;
      if (rest[k] != '0' && !seenNonZero) { seenNonZero = true; firstNonZero = fracPos + 1; }
      ++k, ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long exp10 = 0;
  if (k < rest.size() && (rest[k] == 'e' || rest[k] == 'E')) {
    ++k;
    bool eneg = false;
    if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) eneg = rest[k++] == '-';
    size_t ed = 0;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') {
      // Exponent digits stop accumulating near 100000, which keeps long from overflowing while the
      // value stays far out of range.
      if (exp10 < 100000) exp10 = exp10 * 10 + (rest[k] - '0');
      ++k, ++ed;
    }
    if (ed == 0) return false;
    if (eneg) exp10 = -exp10;
  }
  if (k != rest.size()) return false;
  double v = 0;
  auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a number we can hold.
    if (!seenNonZero || firstNonZero + exp10 <= 0) v = 0;
    else return false;
  } else if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) {
    return false;
  }
  Value = neg ? -v : v;
  return true;
}

double StrToFloat(const String& S) {
  double v;
  if (!TryStrToFloat(S, v)) throw EConvertError(u"'" + S + u"' is not a valid floating point value");
  return v;
}

double StrToFloatDef(const String& S, double Default) {
  double v;
  return TryStrToFloat(S, v) ? v : Default;
}

String FloatToStrG(double Value, int Precision) { return Utf8ToUtf16(FloatText::General(Value, Precision)); }

// FloatToStr uses 15 significant digits.
String FloatToStr(double Value) { return FloatToStrG(Value, 15); }

String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? u"True" : u"False";
  // Without UseBoolStrs, true prints as -1.
  return B ? u"-1" : u"0";
}

// ---------------------------------------------------------------- Format

String TVarRec::AsString() const {
  // A null character pointer, or any kind that is not text, gives an empty string.
  switch (FKind) {
    case vtString: return *static_cast<const String*>(FPtr);
    case vtPWideChar: return FPtr ? String(static_cast<const char16_t*>(FPtr)) : String();
    case vtUtf8: return Utf8ToUtf16(*static_cast<const std::string*>(FPtr));
    case vtPChar: return FPtr ? Utf8ToUtf16(static_cast<const char*>(FPtr)) : String();
    case vtWideChar: return String(1, char16_t(FInt));
    default: return String();
  }
}

namespace {

[[noreturn]] void FormatInvalid(const String& Fmt) {
  throw EConvertError(u"Format '" + Fmt + u"' invalid or incompatible with argument");
}

[[noreturn]] void FormatNoArgument(const String& Fmt) {
  throw EConvertError(u"No argument for format '" + Fmt + u"'");
}

}  // namespace

String Format(const String& Fmt, std::initializer_list<TVarRec> Args) {
  return Format(Fmt, Args.begin(), Args.size());
}

// Each spec is %[index:][-][0][width or *][.prec or .*]type, where type is one of d u x e f g s p
// in either case and %% is a literal. An index sets the next argument read, and later specs
// continue from there. A missing argument, or one of the wrong kind, raises EConvertError.
String Format(const String& Fmt, const TVarRec* Args, size_t ArgCount) {
  String out;
  size_t argIndex = 0;
  const size_t n = Fmt.size();
  size_t i = 0;
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  auto nextArg = [&]() -> const TVarRec& {
    if (argIndex >= ArgCount) FormatNoArgument(Fmt);
    return Args[argIndex++];
  };
  auto readNumber = [&](size_t& p) {
    int v = 0;
    while (p < n && isDigit(Fmt[p])) {
      // Once v reaches 100000 it stops growing, which keeps huge widths from overflowing int.
      if (v < 100000) v = v * 10 + (Fmt[p] - u'0');
      ++p;
    }
    return v;
  };
  auto starValue = [&]() {
    const TVarRec& a = nextArg();
    if (!a.IsInteger()) FormatInvalid(Fmt);
    // Star values must be integer arguments and are clamped to ±100000.
    return int(std::max<int64_t>(std::min<int64_t>(a.AsInt64(), 100000), -100000));
  };

  while (i < n) {
    char16_t c = Fmt[i++];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (i >= n) FormatInvalid(Fmt);
    if (Fmt[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // Argument index "n:" or "*:".
    {
      size_t p = i;
      if (p < n && Fmt[p] == u'*' && p + 1 < n && Fmt[p + 1] == u':') {
        int idx = starValue();
        if (idx < 0) FormatInvalid(Fmt);
        argIndex = size_t(idx);
        i = p + 2;
      } else if (p < n && isDigit(Fmt[p])) {
        // Digits not followed by ':' are read from a copy of the index, so i stays put and they
        // are read again below as the width.
        int v = readNumber(p);
        if (p < n && Fmt[p] == u':') {
          argIndex = size_t(v);
          i = p + 1;
        }
      }
    }
    bool left = false, zero = false;
    if (i < n && Fmt[i] == u'-') { left = true; ++i; }
    while (i < n && Fmt[i] == u'0') { zero = true; ++i; }
    int width = 0;
    if (i < n && Fmt[i] == u'*') {
      ++i;
      width = starValue();
      // A negative star width means left-justify with the absolute width.
      if (width < 0) { left = true; width = -width; }
    } else {
      width = readNumber(i);
    }
    int prec = -1;
    if (i < n && Fmt[i] == u'.') {
      ++i;
      if (i < n && Fmt[i] == u'*') {
        ++i;
        prec = starValue();
        // A negative star precision means no precision.
        if (prec < 0) prec = -1;
      } else {
        prec = readNumber(i);
      }
    }
    if (i >= n) FormatInvalid(Fmt);
    char16_t type = Fmt[i++];
    if (type >= u'a' && type <= u'z') type = char16_t(type - 32);
    if (type != u'D' && type != u'U' && type != u'X' && type != u'E' && type != u'F' && type != u'G' &&
        type != u'S' && type != u'P')
      FormatInvalid(Fmt);
    const TVarRec& a = nextArg();

    String sign, body;
    bool numeric = true, finite = true;
    switch (type) {
      case u'D':
      case u'U':
      case u'X': {
        if (!a.IsInteger()) FormatInvalid(Fmt);
        int64_t v = a.AsInt64();
        uint64_t mag;
        if (type == u'D') {
          if (v < 0) sign = u"-";
          // The magnitude is taken in unsigned arithmetic, so the most negative 64-bit value keeps
          // its digits.
          mag = v < 0 ? ~uint64_t(v) + 1 : uint64_t(v);
        } else {
          // Unsigned views keep the argument's own width, so -1 as an int
          // is FFFFFFFF and as a 64-bit value sixteen F's.
          mag = a.Kind() == TVarRec::vtInteger ? uint64_t(uint32_t(int32_t(v))) : uint64_t(v);
        }
        body = type == u'X' ? HexDigits(mag, 0) : UIntToStr(mag);
        if (prec >= 0) {
          // For integers the precision is a minimum digit count, with the sign outside it: "%.4d"
          // with -7 gives "-0007".
          if (int(body.size()) < prec) body.insert(0, size_t(prec) - body.size(), u'0');
          zero = false;  // the precision already fixed the digits
        }
        break;
      }
      case u'E':
      case u'F':
      case u'G': {
        if (a.Kind() != TVarRec::vtExtended) FormatInvalid(Fmt);
        double v = a.AsFloat();
        std::string t;
        // The default precision is 15 for E and G, and 2 for F.
        if (type == u'E') t = FloatText::Exponent(v, prec < 0 ? 15 : prec);
        else if (type == u'F') t = FloatText::Fixed(v, prec < 0 ? 2 : prec);
        else t = FloatText::General(v, prec < 0 ? 15 : prec);
        // Infinity and NaN are never zero-padded.
        finite = std::isfinite(v);
        if (!t.empty() && t[0] == '-') {
          sign = u"-";
          t.erase(0, 1);
        }
        body = Utf8ToUtf16(t);
        break;
      }
      case u'S': {
        if (!a.IsString()) FormatInvalid(Fmt);
        body = a.AsString();
        // For strings the precision is a maximum length.
        if (prec >= 0 && size_t(prec) < body.size()) body.resize(size_t(prec));
        numeric = false;
        break;
      }
      case u'P': {
        if (a.Kind() != TVarRec::vtPointer) FormatInvalid(Fmt);
        // Pointers always print with every hex digit of the pointer width, 16 on a 64-bit build.
        body = HexDigits(uint64_t(reinterpret_cast<uintptr_t>(a.AsPointer())), int(sizeof(void*) * 2));
        break;
      }
    }
    // Padding: left-justified adds trailing spaces; the zero flag on a finite number puts zeros
    // between sign and digits; otherwise spaces go in front. "%05d" with -42 gives "-0042", and
    // strings ignore the zero flag.
    size_t len = sign.size() + body.size();
    if (size_t(width) > len) {
      size_t pad = size_t(width) - len;
      if (left) {
        out += sign;
        out += body;
        out.append(pad, u' ');
      } else if (zero && numeric && finite) {
        out += sign;
        out.append(pad, u'0');
        out += body;
      } else {
        out.append(pad, u' ');
        out += sign;
        out += body;
      }
    } else {
      out += sign;
      out += body;
    }
  }
  return out;
}

// ---------------------------------------------------------------- system

namespace {

uint64_t RealTicks() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Monotonic milliseconds, so wall-clock changes do not affect it.
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// A replacement tick source, null for the real clock; atomic so it can be swapped while other
// threads read ticks.
std::atomic<TTickSource> gTickSource{nullptr};

}  // namespace

uint64_t GetTickCount64() {
  TTickSource src = gTickSource.load(std::memory_order_acquire);
  return src ? src() : RealTicks();
}

// The 32-bit count wraps after 2^32 ms, about 49.7 days.
uint32_t GetTickCount() { return uint32_t(GetTickCount64()); }

void SetTickSource(TTickSource Source) { gTickSource.store(Source, std::memory_order_release); }

void Sleep(uint32_t Milliseconds) {
  timespec ts{time_t(Milliseconds / 1000), long(Milliseconds % 1000) * 1000000L};
  // nanosleep stores the unslept time back in ts, so a sleep cut short by a signal resumes for the
  // remainder.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

String GetEnvironmentVariable(const String& Name) {
  const char* v = std::getenv(Utf16ToUtf8(Name).c_str());
  // An unset variable and an empty one both give an empty string.
  return v ? Utf8ToUtf16(v) : String();
}

}  // namespace yx
