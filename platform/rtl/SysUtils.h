#pragma once
// String, number and time helpers with the run-time library's semantics the
// rest of the code was written against: 1-based string positions, clamping
// instead of failing on out-of-range positions, "." as the decimal separator
// whatever the C locale says, and conversion errors as EConvertError.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace yx {

// ---------------------------------------------------------------- strings

// Trim removes every character <= ' ' (blanks and control characters).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);

// ASCII-only case mapping: other characters pass unchanged.
String UpperCase(const String& S);
String LowerCase(const String& S);
// Case mapping of the whole Basic Multilingual Plane (one code unit maps to
// one code unit, so lengths and positions are kept).
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
char16_t AnsiUpperChar(char16_t C);
char16_t AnsiLowerChar(char16_t C);

// Ordinal comparisons return <0, 0 or >0. CompareText folds ASCII letters
// to upper case first; CompareStr compares code units.
int CompareStr(const String& S1, const String& S2);
int CompareText(const String& S1, const String& S2);
bool SameStr(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
// Collating comparisons used by sorted string lists. AnsiCompareText ignores
// case (full BMP folding); AnsiCompareStr orders case-insensitively first and
// puts lower case before upper case for otherwise equal strings, so "a" <
// "A" < "b" < "B" as the platform's user-facing sort does.
int AnsiCompareText(const String& S1, const String& S2);
int AnsiCompareStr(const String& S1, const String& S2);
bool AnsiSameText(const String& S1, const String& S2);

// 1-based position of Sub in S at or after Offset; 0 when not found, when
// Sub is empty or when Offset is outside 1..Length(S).
int Pos(const String& Sub, const String& S, int Offset = 1);
// Count characters from the 1-based Index. Index < 1 counts as 1, a count
// past the end is cut at the end, Count <= 0 or Index past the end gives "".
String Copy(const String& S, int Index, int Count);
// Copy to the end of S.
String Copy(const String& S, int Index);
// Removes Count characters at the 1-based Index; nothing happens when Index
// is outside 1..Length(S) or Count <= 0; a count past the end is cut.
void Delete(String& S, int Index, int Count);
// Inserts Source before the 1-based Index; Index < 1 inserts at the front,
// an index past the end appends.
void Insert(const String& Source, String& S, int Index);

String StringOfChar(char16_t Ch, int Count);
String DupeString(const String& S, int Count);
String LeftStr(const String& S, int Count);
String RightStr(const String& S, int Count);
bool StartsStr(const String& SubText, const String& Text);
bool EndsStr(const String& SubText, const String& Text);
bool ContainsStr(const String& Text, const String& SubText);
bool StartsText(const String& SubText, const String& Text);
bool EndsText(const String& SubText, const String& Text);
bool ContainsText(const String& Text, const String& SubText);

// 1-based index of the last character of S that is in Delimiters; 0 if none.
int LastDelimiter(const String& Delimiters, const String& S);
// True when the character at the 1-based Index is one of Delimiters.
bool IsDelimiter(const String& Delimiters, const String& S, int Index);

// Quoting with the quote doubled inside: QuotedStr("it's") = "'it''s'".
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, char16_t Quote);
// Reads a quoted string starting at S[Pos] (0-based), undoubling inner
// quotes; Pos moves past the closing quote (or to the end when it is
// missing). Returns "" and leaves Pos when S[Pos] is not the quote.
String AnsiExtractQuotedStr(const String& S, size_t& Pos, char16_t Quote);
// The unquoted text when S is wholly quoted, otherwise S itself.
String AnsiDequotedStr(const String& S, char16_t Quote);

enum TReplaceFlag : uint32_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
// A small set of TReplaceFlag: rfReplaceAll | rfIgnoreCase, or
// {rfReplaceAll, rfIgnoreCase}, or {} for none.
struct TReplaceFlags {
  uint32_t Bits = 0;
  constexpr TReplaceFlags() = default;
  constexpr TReplaceFlags(TReplaceFlag F) : Bits(F) {}
  constexpr TReplaceFlags(std::initializer_list<TReplaceFlag> L) {
    for (TReplaceFlag F : L) Bits |= F;
  }
  constexpr bool Contains(TReplaceFlag F) const { return (Bits & F) != 0; }
};
constexpr TReplaceFlags operator|(TReplaceFlag A, TReplaceFlag B) {
  TReplaceFlags R;
  R.Bits = uint32_t(A) | uint32_t(B);
  return R;
}
// Replaces the first (or with rfReplaceAll every) occurrence of OldPattern;
// with rfIgnoreCase the search folds case like AnsiUpperCase. Replaced text
// is not searched again. An empty OldPattern replaces nothing.
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags = {});

// IfThen for strings (numeric forms are in Math.h).
inline String IfThen(bool Value, const String& ATrue, const String& AFalse = String()) {
  return Value ? ATrue : AFalse;
}

// ---------------------------------------------------------------- numbers

String IntToStr(int64_t Value);
String UIntToStr(uint64_t Value);
// Upper-case hexadecimal, at least Digits digits. Negative 32-bit values are
// written as their 32-bit two's complement, 64-bit ones as 64 bits.
String IntToHex(int32_t Value, int Digits);
String IntToHex(int64_t Value, int Digits);
String IntToHex(uint32_t Value, int Digits);
String IntToHex(uint64_t Value, int Digits);

// Integer text: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may follow.
// Hexadecimal text may use all 32 (64) bits: "$FFFFFFFF" is -1.
// Bad text raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const String& S);
int32_t StrToIntDef(const String& S, int32_t Default);
bool TryStrToInt(const String& S, int32_t& Value);
int64_t StrToInt64(const String& S);
int64_t StrToInt64Def(const String& S, int64_t Default);
bool TryStrToInt64(const String& S, int64_t& Value);

// Floating-point text with "." as the decimal separator regardless of
// locale: blanks around it, an optional sign, digits with an optional
// fraction and exponent ("1.5", ".5", "5.", "-2e3"), or INF / NAN.
// Bad text raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const String& S);
double StrToFloatDef(const String& S, double Default);
bool TryStrToFloat(const String& S, double& Value);
// The same grammar with the settings' decimal separator in place of "."
// (a "." is then an error, as is any thousand separator).
struct TFormatSettings;
double StrToFloat(const String& S, const TFormatSettings& Settings);
double StrToFloatDef(const String& S, double Default, const TFormatSettings& Settings);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);

// General format with 15 significant digits: the shortest text, no trailing
// zeros, "." as separator; exponent form ("1E15", "1.5E-5") when the decimal
// exponent is >= 15 or < -4; "NAN", "INF", "-INF" for the special values.
String FloatToStr(double Value);
// With the settings' decimal separator.
String FloatToStr(double Value, const TFormatSettings& Settings);
// The same with Precision significant digits (1..17).
String FloatToStrG(double Value, int Precision);

String BoolToStr(bool B, bool UseBoolStrs = false);

// ---------------------------------------------------------------- Format

// One argument of Format. It only refers to strings, so it must not outlive
// the call it is built for.
class TVarRec {
 public:
  enum TKind : uint8_t { vtInteger, vtInt64, vtExtended, vtString, vtPWideChar, vtUtf8, vtPChar, vtWideChar, vtPointer };
  TVarRec(int V) : FKind(vtInteger) { FInt = V; }
  TVarRec(unsigned V) : FKind(vtInt64) { FInt = int64_t(V); }
  TVarRec(long V) : FKind(vtInt64) { FInt = V; }
  TVarRec(unsigned long V) : FKind(vtInt64) { FInt = int64_t(V); }
  TVarRec(long long V) : FKind(vtInt64) { FInt = V; }
  TVarRec(unsigned long long V) : FKind(vtInt64) { FInt = int64_t(V); }
  TVarRec(double V) : FKind(vtExtended) { FFloat = V; }
  TVarRec(long double V) : FKind(vtExtended) { FFloat = double(V); }
  TVarRec(char16_t V) : FKind(vtWideChar) { FInt = V; }
  TVarRec(const String& V) : FKind(vtString) { FPtr = &V; }
  TVarRec(const char16_t* V) : FKind(vtPWideChar) { FPtr = V; }
  TVarRec(const std::string& V) : FKind(vtUtf8) { FPtr = &V; }
  TVarRec(const char* V) : FKind(vtPChar) { FPtr = V; }
  TVarRec(const void* V) : FKind(vtPointer) { FPtr = V; }

  TKind Kind() const { return FKind; }
  bool IsInteger() const { return FKind == vtInteger || FKind == vtInt64; }
  bool IsString() const { return FKind == vtString || FKind == vtPWideChar || FKind == vtUtf8 ||
           FKind == vtPChar || FKind == vtWideChar; }
  int64_t AsInt64() const { return FInt; }
  double AsFloat() const { return FFloat; }
  const void* AsPointer() const { return FPtr; }
  // The text of a string or character argument (UTF-8 ones decoded).
  String AsString() const;

 private:
  TKind FKind;
  union {
    int64_t FInt;
    double FFloat;
    const void* FPtr;
  };
};

// Format with the platform's directives:
//   "%" [index ":"] ["-"] ["0"] [width] ["." precision] type
// width and precision may be "*" (taken from the next integer argument).
// Types (either case): d (decimal; precision = minimum digits), u (unsigned),
// x (hexadecimal, always upper case), e (scientific, precision = significant
// digits, default 15, exponent "E+ddd"), f (fixed, precision = decimals,
// default 2, halves round away from zero), g (general, default 15
// significant digits), s (string; precision = maximum length), p (pointer)
// and "%%". "-" left-aligns in the width; "0" pads numbers with zeros.
// A bad directive or an argument of the wrong kind raises EConvertError
// "Format '<fmt>' invalid or incompatible with argument"; a missing argument
// raises EConvertError "No argument for format '<fmt>'".
String Format(const String& Fmt, std::initializer_list<TVarRec> Args = {});
String Format(const String& Fmt, const TVarRec* Args, size_t ArgCount);

// ---------------------------------------------------------------- system

// Milliseconds of a monotonic clock; never wraps in practice. Timing code
// must use this, not GetTickCount.
uint64_t GetTickCount64();
// The low 32 bits of GetTickCount64 for code that wants the classic 32-bit
// tick; it wraps after 49.7 days, so only compare differences of it.
uint32_t GetTickCount();
// The tick source can be replaced (a virtual clock under test); nullptr
// restores the real monotonic clock.
using TTickSource = uint64_t (*)();
void SetTickSource(TTickSource Source);
void Sleep(uint32_t Milliseconds);

// The environment variable's value as UTF-16; "" when it is not set.
String GetEnvironmentVariable(const String& Name);

}  // namespace yx
