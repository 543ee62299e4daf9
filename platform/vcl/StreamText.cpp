// The text form of component streams and its conversions to and from the
// binary form. Both directions go through TReader/TWriter's value
// functions, so the two forms always describe the same values.
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/rtl/FloatText.h"
#include "platform/rtl/Scope.h"
#include "platform/vcl/Streaming.h"

namespace yx {

namespace {

// ---------------------------------------------------------------- numbers as text

// The C locale, for the one conversion below that would otherwise follow
// the program's decimal separator.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// A whole decimal text as F. Infinities and NaN come as "INF", "-INF",
// "NAN" and "-NAN" (the text reader only lets them through after a sign, so
// they never clash with identifiers).
template <class F>
bool ParseFloat(const std::string& S, F& Out) {
  std::string_view body(S);
  bool neg = !body.empty() && body[0] == '-';
  if (neg) body.remove_prefix(1);
  auto is = [&](const char* W) {
    return body.size() == 3 && std::tolower(uint8_t(body[0])) == W[0] && std::tolower(uint8_t(body[1])) == W[1] &&
           std::tolower(uint8_t(body[2])) == W[2];
  };
  if (is("inf") || is("nan")) {
    F v = is("inf") ? std::numeric_limits<F>::infinity() : std::numeric_limits<F>::quiet_NaN();
    Out = std::copysign(v, neg ? F(-1) : F(1));
    return true;
  }
  auto r = std::from_chars(S.data(), S.data() + S.size(), Out);
  if (r.ptr != S.data() + S.size()) return false;
  if (r.ec == std::errc()) return true;
  if constexpr (std::is_same_v<F, long double>) {
    // The library calls extended values below the normal range out of
    // range although the type holds them as subnormals (the writer writes
    // them); the C conversion gives them, correctly rounded. What underflows
    // to zero or overflows stays refused.
    if (r.ec == std::errc::result_out_of_range) {
      char* end = nullptr;
      long double v = strtold_l(S.c_str(), &end, CLocale());
      if (end == S.c_str() + S.size() && v != 0 && std::isfinite(v)) {
        Out = v;
        return true;
      }
    }
  }
  return false;
}

// The text other tools write for a float: rounded to 18 significant digits
// (at most 18 decimals) and padded with zeros to 18 decimals, so that a
// value read from a file and written again keeps its text. When that text
// does not read back as F to the same value (more than 18 digits needed, or
// a very large or small magnitude), the exponent form with enough digits to
// be exact. Infinities and NaN are written signed ("+INF", "-NAN"), which
// the reader takes back.
template <class F>
std::string FloatToText(F V, int ExpDigits) {
  if (std::isnan(V)) return std::signbit(V) ? "-NAN" : "+NAN";
  if (std::isinf(V)) return V < 0 ? "-INF" : "+INF";
  if (std::fabs(V) < F(1e15)) {
    std::string s = FloatText::FixedDigits(V, 18, 18);
    F back;
    if (ParseFloat(s, back) && back == V && std::signbit(back) == std::signbit(V)) return s;
  }
  char buf[128];
  auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::scientific, ExpDigits);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string CurrencyToText(int64_t C) {
  bool neg = C < 0;
  uint64_t u = neg ? uint64_t(0) - uint64_t(C) : uint64_t(C);
  std::string frac = std::to_string(u % 10000);
  std::string r;
  if (neg) r.push_back('-');
  r += std::to_string(u / 10000);
  r.push_back('.');
  r.append(4 - frac.size(), '0');
  r += frac;
  return r;
}

// ---------------------------------------------------------------- names

constexpr bool IdentStartChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool IdentChar(char c) { return IdentStartChar(c) || (c >= '0' && c <= '9'); }

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Whether the text reader takes S back as the same name: ASCII identifiers
// joined by single dots ("Font.Name", "Form2.Button1").
bool IsTextIdent(const std::string& S) {
  size_t i = 0;
  for (;;) {
    if (i >= S.size() || !IdentStartChar(S[i])) return false;
    while (i < S.size() && IdentChar(S[i])) ++i;
    if (i == S.size()) return true;
    if (S[i] != '.') return false;
    ++i;
  }
}

// Words that end a property list in the text form: a property whose name
// starts with one of them would be read as the end or a child object. Name
// is an identifier already, so setting the 0x20 bit lowers its letters.
bool IsBlockKeyword(const std::string& Name) {
  size_t n = std::min(Name.find('.'), Name.size());
  auto is = [&](std::string_view Word) {
    if (Word.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (char(Name[i] | 0x20) != Word[i]) return false;
    return true;
  };
  return is("end") || is("object") || is("inherited") || is("inline");
}

// ---------------------------------------------------------------- binary -> text

class TTextWriterOut {
 public:
  TTextWriterOut(TReader& R, std::string& Out) : FR(R), FOut(Out) {}

  void ConvertObject() {
    const int64_t start = FR.Position();
    TScopeRestore depth(FDepth, Nest(start));
    uint8_t flags;
    int pos;
    FR.ReadPrefix(flags, pos);
    int64_t at = FR.Position();
    std::string cls = FR.ReadStr();
    CheckIdent(cls, "Class name", at);
    at = FR.Position();
    std::string name = FR.ReadStr();
    if (!name.empty()) CheckIdent(name, "Component name", at);
    Indent();
    FOut += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
    if (!name.empty()) FOut += name + ": ";
    FOut += cls;
    if (flags & ffChildPos) FOut += " [" + std::to_string(pos) + "]";
    FOut += '\n';
    ++FNest;
    while (!FR.EndOfList()) ConvertProperty();
    FR.ReadListEnd();
    while (!FR.EndOfList()) ConvertObject();
    FR.ReadListEnd();
    --FNest;
    Indent();
    FOut += "end\n";
  }

 private:
  void Indent() { FOut.append(size_t(FNest) * 2, ' '); }

  // The depth one level down from here, or the reader's error when that is
  // beyond MaxStreamNesting (which also bounds the indentation).
  int Nest(int64_t Start) {
    if (FDepth >= MaxStreamNesting) FR.ErrorAt(detail::NestingTooDeep(), Start);
    return FDepth + 1;
  }

  // A name the binary form can hold but the text form cannot ("al Client",
  // an empty identifier) is refused rather than written as text that no
  // reader takes.
  [[noreturn]] static void Refuse(const std::string& S, const char* What, int64_t At) {
    throw EWriteError(std::string(What) + " '" + S + "' cannot be written as text: not an identifier (at offset " +
                      std::to_string(At) + ")");
  }
  static void CheckIdent(const std::string& S, const char* What, int64_t At) {
    if (!IsTextIdent(S)) Refuse(S, What, At);
  }
  void NewLine() {
    FOut += '\n';
    Indent();
  }

  void ConvertProperty() {
    Indent();
    const int64_t at = FR.Position();
    std::string name = FR.ReadStr();
    if (!IsTextIdent(name) || IsBlockKeyword(name)) Refuse(name, "Property name", at);
    FOut += name;
    FOut += " = ";
    ConvertValue();
    FOut += '\n';
  }

  void ConvertString(const String& S) {
    size_t L = S.size();
    if (L == 0) {
      FOut += "''";
      return;
    }
    auto printable = [](char16_t c) { return c >= u' ' && c <= u'~'; };
    ++FNest;
    if (L > 64) NewLine();
    size_t I = 0, K = 0;
    do {
      bool lineBreak = false;
      if (printable(S[I])) {
        size_t J = I;
        do ++I;
        while (I < L && printable(S[I]) && I - K < 64);
        if (I - K >= 64) lineBreak = true;
        FOut += '\'';
        for (size_t x = J; x < I; ++x) {
          if (S[x] == u'\'') FOut += '\'';
          FOut += char(S[x]);
        }
        FOut += '\'';
      } else {
        FOut += '#';
        FOut += std::to_string(unsigned(S[I]));
        ++I;
        if (I - K >= 64) lineBreak = true;
      }
      if (lineBreak && I < L) {
        FOut += " +";
        NewLine();
        K = I;
      }
    } while (I < L);
    --FNest;
  }

  void ConvertValue() {
    static const char kHex[] = "0123456789ABCDEF";
    const int64_t start = FR.Position();
    TValueType v = FR.NextValue();
    switch (v) {
      case vaList: {
        TScopeRestore depth(FDepth, Nest(start));
        FR.ReadValue();
        FOut += '(';
        ++FNest;
        while (!FR.EndOfList()) {
          NewLine();
          ConvertValue();
        }
        FR.ReadListEnd();
        --FNest;
        FOut += ')';
        break;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64: FOut += std::to_string(FR.ReadInt64()); break;
      // A double becomes an extended value when the text is read back, so
      // its text must read back exactly as an extended value.
      case vaExtended:
      case vaDouble: FOut += FloatToText(FR.ReadFloat(), 20); break;
      case vaSingle: FOut += FloatToText(FR.ReadSingle(), 8) + "s"; break;
      case vaDate: FOut += FloatToText(FR.ReadDate(), 16) + "d"; break;
      case vaCurrency: FOut += CurrencyToText(FR.ReadCurrency()) + "c"; break;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String: ConvertString(FR.ReadString()); break;
      case vaIdent: {
        std::string id = FR.ReadIdent();
        CheckIdent(id, "Property value", start);
        FOut += id;
        break;
      }
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull: FOut += FR.ReadIdent(); break;
      case vaBinary: {
        std::vector<uint8_t> data = FR.ReadBinary();
        FOut += '{';
        ++FNest;
        size_t i = 0;
        do {
          NewLine();
          size_t n = std::min<size_t>(32, data.size() - i);
          for (size_t k = 0; k < n; ++k) {
            FOut += kHex[data[i + k] >> 4];
            FOut += kHex[data[i + k] & 15];
          }
          i += n;
        } while (i < data.size());
        --FNest;
        FOut += '}';
        break;
      }
      case vaSet: {
        FOut += '[';
        bool first = true;
        for (auto& n : FR.ReadSet()) {
          if (!first) FOut += ", ";
          CheckIdent(n, "Set element", start);
          FOut += n;
          first = false;
        }
        FOut += ']';
        break;
      }
      case vaCollection: {
        TScopeRestore depth(FDepth, Nest(start));
        FR.ReadValue();
        FOut += '<';
        ++FNest;
        while (!FR.EndOfList()) {
          NewLine();
          FOut += "item";
          TValueType n = FR.NextValue();
          if (n == vaInt8 || n == vaInt16 || n == vaInt32) FOut += " [" + std::to_string(FR.ReadInteger()) + "]";
          FOut += '\n';
          FR.CheckValue(vaList);
          ++FNest;
          while (!FR.EndOfList()) ConvertProperty();
          FR.ReadListEnd();
          --FNest;
          Indent();
          FOut += "end";
        }
        FR.ReadListEnd();
        --FNest;
        FOut += '>';
        break;
      }
    }
  }

  TReader& FR;
  std::string& FOut;
  int FNest = 0;   // indentation
  int FDepth = 0;  // open objects, lists and collections
};

// ---------------------------------------------------------------- text -> binary

class TTextParser {
 public:
  TTextParser(const std::string& S, TWriter& W, std::vector<std::pair<int64_t, int>>* Map)
      : FS(S), FW(W), FMap(Map) {
    if (FS.size() >= 3 && uint8_t(FS[0]) == 0xEF && uint8_t(FS[1]) == 0xBB && uint8_t(FS[2]) == 0xBF) FP = 3;
  }

  void Run() {
    SkipBlanks();
    FW.WriteSignature();
    ParseObject();
  }

 private:
  [[noreturn]] void Error(const std::string& Msg) {
    throw EParserError(Msg + " on line " + std::to_string(FLine));
  }
  bool AtEnd() const { return FP >= FS.size(); }
  char Peek() const { return AtEnd() ? '\0' : FS[FP]; }
  void Mark() {
    if (FMap) FMap->emplace_back(FW.Position(), FLine);
  }
  void SkipBlanks() {
    while (!AtEnd()) {
      char c = FS[FP];
      if (c == '\n')
        ++FLine;
      else if (c != ' ' && c != '\t' && c != '\r')
        break;
      ++FP;
    }
  }
  static bool IdentStart(char c) { return IdentStartChar(c); }
  static std::string Lower(std::string s) { return LowerAscii(std::move(s)); }
  // The depth one level down from here (an object, a list or a
  // collection), or the parser's error when that is beyond
  // MaxStreamNesting.
  int Nest() {
    if (FDepth >= MaxStreamNesting) Error(detail::NestingTooDeep());
    return FDepth + 1;
  }
  void Expect(char C) {
    SkipBlanks();
    if (Peek() != C) Error(std::string("'") + C + "' expected");
    ++FP;
  }
  // An identifier, possibly dotted ("Font.Name", "Form2.Button1").
  std::string Ident() {
    SkipBlanks();
    if (!IdentStart(Peek())) Error(AtEnd() ? "Unexpected end of text" : "Identifier expected");
    size_t b = FP;
    for (;;) {
      while (!AtEnd() && IdentChar(FS[FP])) ++FP;
      if (Peek() == '.' && FP + 1 < FS.size() && IdentStart(FS[FP + 1]))
        ++FP;
      else
        break;
    }
    return FS.substr(b, FP - b);
  }
  // Looks at the next word without taking it.
  std::string PeekWord() {
    SkipBlanks();
    size_t p = FP;
    while (p < FS.size() && IdentChar(FS[p])) ++p;
    return Lower(FS.substr(FP, p - FP));
  }
  int64_t Integer() {
    SkipBlanks();
    TValueType t;
    int64_t i;
    std::string text;
    Number(t, i, text);
    if (t != vaInt64) Error("Integer expected");
    return i;
  }

  void ParseObject() {
    SkipBlanks();
    TScopeRestore depth(FDepth, Nest());
    Mark();
    std::string kw = Lower(Ident());
    uint8_t flags = 0;
    if (kw == "inherited")
      flags |= ffInherited;
    else if (kw == "inline")
      flags |= ffInline;
    else if (kw != "object")
      Error("'object' expected");
    std::string name = Ident(), cls;
    SkipBlanks();
    if (Peek() == ':') {
      ++FP;
      cls = Ident();
    } else {
      cls = name;
      name.clear();
    }
    int pos = -1;
    SkipBlanks();
    if (Peek() == '[') {
      ++FP;
      int64_t v = Integer();
      if (v < INT32_MIN || v > INT32_MAX) Error("Integer out of range");
      pos = int(v);
      flags |= ffChildPos;
      Expect(']');
    }
    if (name.size() > 255 || cls.size() > 255) Error("Name too long");
    FW.WritePrefix(flags, pos);
    FW.WriteStr(cls);
    FW.WriteStr(name);
    for (;;) {
      std::string w = PeekWord();
      if (w == "end" || w == "object" || w == "inherited" || w == "inline") break;
      if (AtEnd()) Error("'end' expected");
      ParseProperty();
    }
    FW.WriteListEnd();
    for (;;) {
      std::string w = PeekWord();
      if (w == "end") break;
      if (AtEnd()) Error("'end' expected");
      ParseObject();
    }
    Ident();  // end
    FW.WriteListEnd();
  }

  void ParseProperty() {
    SkipBlanks();
    Mark();
    std::string name = Ident();
    if (name.size() > 255) Error("Name too long");
    FW.WriteStr(name);
    Expect('=');
    ParseValue();
  }

  // A number: integers (decimal or $hex) give vaInt64 in T; floats give the
  // value type their suffix asks for. Infinities and NaN are taken after a
  // sign only ("+INF", "-NAN"), where no identifier can stand; Special says
  // whether the number was one.
  void Number(TValueType& T, int64_t& I, std::string& Text, bool* Special = nullptr) {
    size_t b = FP;
    bool neg = false, sign = false;
    if (Peek() == '-' || Peek() == '+') {
      neg = Peek() == '-';
      sign = true;
      ++FP;
    }
    std::string word = sign ? Lower(FS.substr(FP, 3)) : std::string();
    bool special = word == "inf" || word == "nan";
    if (Special) *Special = special;
    bool isFloat = false;
    if (special) {
      FP += 3;
      isFloat = true;
    } else if (Peek() == '$') {
      ++FP;
      size_t h = FP;
      uint64_t u = 0;
      while (!AtEnd() && std::isxdigit(uint8_t(FS[FP]))) {
        if (FP - h >= 16) Error("Number out of range");
        u = u * 16 + uint64_t(std::isdigit(uint8_t(FS[FP])) ? FS[FP] - '0' : (std::tolower(FS[FP]) - 'a' + 10));
        ++FP;
      }
      if (FP == h) Error("Number expected");
      T = vaInt64;
      I = neg ? int64_t(uint64_t(0) - u) : int64_t(u);
      return;
    } else {
      size_t digits = FP;
      while (!AtEnd() && std::isdigit(uint8_t(FS[FP]))) ++FP;
      if (FP == digits) Error("Number expected");
      if (Peek() == '.' && FP + 1 < FS.size() && std::isdigit(uint8_t(FS[FP + 1]))) {
        isFloat = true;
        ++FP;
        while (!AtEnd() && std::isdigit(uint8_t(FS[FP]))) ++FP;
      }
      if (Peek() == 'e' || Peek() == 'E') {
        size_t save = FP;
        ++FP;
        if (Peek() == '+' || Peek() == '-') ++FP;
        if (std::isdigit(uint8_t(Peek()))) {
          isFloat = true;
          while (!AtEnd() && std::isdigit(uint8_t(FS[FP]))) ++FP;
        } else {
          FP = save;
        }
      }
    }
    Text = FS.substr(b, FP - b);
    if (!Text.empty() && Text[0] == '+') Text.erase(0, 1);
    char suffix = char(std::tolower(uint8_t(Peek())));
    if (suffix == 's' || suffix == 'c' || suffix == 'd') {
      ++FP;
      T = suffix == 's' ? vaSingle : suffix == 'c' ? vaCurrency : vaDate;
      return;
    }
    if (!isFloat) {
      auto r = std::from_chars(Text.data(), Text.data() + Text.size(), I);
      if (r.ec == std::errc() && r.ptr == Text.data() + Text.size()) {
        T = vaInt64;
        return;
      }
    }
    T = vaExtended;
  }

  void ParseNumber() {
    TValueType t;
    int64_t i = 0;
    std::string text;
    bool special = false;
    Number(t, i, text, &special);
    if (IdentChar(Peek())) Error("Invalid number");
    switch (t) {
      case vaInt64: FW.WriteInteger(i); break;
      case vaSingle: {
        float f;
        if (!ParseFloat(text, f)) Error("Invalid number");
        FW.WriteSingle(f);
        break;
      }
      case vaDate: {
        double d;
        if (!ParseFloat(text, d)) Error("Invalid number");
        FW.WriteDate(d);
        break;
      }
      case vaCurrency:
        if (special) Error("Invalid number");
        FW.WriteCurrency(ParseCurrency(text));
        break;
      default: {
        long double v;
        if (!ParseFloat(text, v)) Error("Invalid number");
        FW.WriteFloat(v);
        break;
      }
    }
  }

  // Exact decimal to value * 10000 (rounded half away from zero).
  int64_t ParseCurrency(const std::string& Text) {
    long double v;
    if (Text.find_first_of("eE") != std::string::npos) {
      if (!ParseFloat(Text, v)) Error("Invalid number");
      long double units = std::round(v * 10000.0L);
      if (!(units >= -0x1p63L && units < 0x1p63L)) Error("Number out of range");
      return int64_t(units);
    }
    bool neg = !Text.empty() && Text[0] == '-';
    size_t p = neg ? 1 : 0;
    __int128 units = 0;
    int decimals = -1;
    int roundDigit = -1;
    for (; p < Text.size(); ++p) {
      char c = Text[p];
      if (c == '.') {
        decimals = 0;
        continue;
      }
      if (decimals >= 4) {
        if (roundDigit < 0) roundDigit = c - '0';
        continue;
      }
      units = units * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
      if (units > (__int128(1) << 70)) Error("Number out of range");
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) units *= 10;
    if (roundDigit >= 5) ++units;
    // The range is not symmetric: the minimum, -922337203685477.5808, has
    // no positive counterpart.
    if (neg) units = -units;
    if (units > INT64_MAX || units < INT64_MIN) Error("Number out of range");
    return int64_t(units);
  }

  void StringPiece(std::u16string& Out) {
    if (Peek() == '\'') {
      ++FP;
      std::string bytes;
      for (;;) {
        if (AtEnd() || FS[FP] == '\n' || FS[FP] == '\r') Error("Unterminated string");
        char c = FS[FP++];
        if (c == '\'') {
          if (Peek() == '\'') {
            bytes += '\'';
            ++FP;
            continue;
          }
          break;
        }
        bytes += c;
      }
      Out += Utf8ToUtf16(bytes);
    } else {  // '#'
      ++FP;
      uint32_t v = 0;
      size_t b = FP;
      if (Peek() == '$') {
        ++FP;
        b = FP;
        while (!AtEnd() && std::isxdigit(uint8_t(FS[FP])) && v <= 0xFFFF)
          v = v * 16 + uint32_t(std::isdigit(uint8_t(FS[FP])) ? FS[FP] - '0' : std::tolower(FS[FP]) - 'a' + 10), ++FP;
      } else {
        while (!AtEnd() && std::isdigit(uint8_t(FS[FP])) && v <= 0xFFFF) v = v * 10 + uint32_t(FS[FP++] - '0');
      }
      if (FP == b) Error("Invalid character code");
      if (v > 0xFFFF) Error("Character code out of range");
      Out += char16_t(v);
    }
  }

  void ParseString() {
    std::u16string s;
    for (;;) {
      while (Peek() == '\'' || Peek() == '#') StringPiece(s);
      SkipBlanks();
      if (Peek() != '+') break;
      ++FP;
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Error("String expected");
    }
    FW.WriteString(s);
  }

  void ParseValue() {
    SkipBlanks();
    char c = Peek();
    if (c == '\'' || c == '#') {
      ParseString();
    } else if (c == '-' || c == '+' || c == '$' || std::isdigit(uint8_t(c))) {
      ParseNumber();
    } else if (c == '[') {
      ++FP;
      std::vector<std::string> names;
      SkipBlanks();
      if (Peek() != ']') {
        for (;;) {
          names.push_back(Ident());
          SkipBlanks();
          if (Peek() == ',') {
            ++FP;
            continue;
          }
          if (Peek() == ']') break;
          Error("']' expected");
        }
      }
      ++FP;
      for (auto& n : names)
        if (n.size() > 255) Error("Name too long");
      FW.WriteSet(names);
    } else if (c == '(') {
      TScopeRestore depth(FDepth, Nest());
      ++FP;
      FW.WriteListBegin();
      for (;;) {
        SkipBlanks();
        if (Peek() == ')') break;
        if (AtEnd()) Error("')' expected");
        ParseValue();
      }
      ++FP;
      FW.WriteListEnd();
    } else if (c == '{') {
      ++FP;
      std::vector<uint8_t> data;
      int half = -1;
      for (;;) {
        SkipBlanks();
        if (AtEnd()) Error("'}' expected");
        char h = FS[FP++];
        if (h == '}') break;
        if (!std::isxdigit(uint8_t(h))) Error("Invalid binary value");
        int d = std::isdigit(uint8_t(h)) ? h - '0' : std::tolower(h) - 'a' + 10;
        if (half < 0) {
          half = d;
        } else {
          data.push_back(uint8_t(half * 16 + d));
          half = -1;
        }
      }
      if (half >= 0) Error("Invalid binary value");
      FW.WriteBinary(data.data(), data.size());
    } else if (c == '<') {
      TScopeRestore depth(FDepth, Nest());
      ++FP;
      FW.WriteValue(vaCollection);
      for (;;) {
        SkipBlanks();
        if (Peek() == '>') {
          ++FP;
          break;
        }
        if (AtEnd()) Error("'>' expected");
        Mark();
        if (Lower(Ident()) != "item") Error("'item' expected");
        SkipBlanks();
        if (Peek() == '[') {
          ++FP;
          int64_t v = Integer();
          if (v < INT32_MIN || v > INT32_MAX) Error("Integer out of range");
          FW.WriteInteger(v);
          Expect(']');
        }
        FW.WriteListBegin();
        for (;;) {
          std::string w = PeekWord();
          if (w == "end") break;
          if (AtEnd()) Error("'end' expected");
          ParseProperty();
        }
        Ident();  // end
        FW.WriteListEnd();
      }
      FW.WriteListEnd();
    } else if (IdentStart(c)) {
      std::string id = Ident();
      if (id.size() > 255) Error("Name too long");
      FW.WriteIdent(id);
    } else {
      Error(AtEnd() ? "Unexpected end of text" : "Invalid property value");
    }
  }

  const std::string& FS;
  size_t FP = 0;
  int FLine = 1;
  int FDepth = 0;  // open objects, lists and collections
  TWriter& FW;
  std::vector<std::pair<int64_t, int>>* FMap;
};

std::string ReadRest(TStream& S) {
  int64_t n = S.Size() - S.Position();
  std::string r;
  if (n > 0) {
    r.resize(size_t(n));
    S.ReadBuffer(r.data(), n);
  }
  return r;
}

}  // namespace

void ObjectTextToBinary(TStream& Input, TStream& Output, std::vector<std::pair<int64_t, int>>* LineMap) {
  std::string text = ReadRest(Input);
  // Nothing reaches Output unless the whole text converts.
  TMemoryStream bin;
  {
    TWriter w(bin);
    TTextParser p(text, w, LineMap);
    p.Run();
    w.FlushBuffer();
  }
  Output.WriteBuffer(bin.Memory(), bin.Size());
}

void ObjectTextToBinary(TStream& Input, TStream& Output) { ObjectTextToBinary(Input, Output, nullptr); }

void ObjectBinaryToText(TStream& Input, TStream& Output) {
  std::string out;
  {
    TReader r(Input);
    r.ReadSignature();
    TTextWriterOut conv(r, out);
    conv.ConvertObject();
  }
  Output.WriteBuffer(out.data(), int64_t(out.size()));
}

}  // namespace yx
