#pragma once
// What the SVG engine's source files share among themselves and no caller
// of the engine needs. The engine works in stages, one source file each:
//
//   SvgReader.cpp     text helpers, name=value lists, the tolerant XML
//                     reader, numbers and lists
//   SvgStyles.cpp     colours, presentation properties, transforms, style
//                     sheets
//   SvgGeometry.cpp   the path object, path data, shapes and the viewBox
//   SvgAnimation.cpp  begin times, loop periods, evaluation at a time, CSS
//                     animations
//   SvgPaint.cpp      the painter: contexts down the tree, fills, strokes
//   SvgDocument.cpp   documents parsed once and drawn at any size and time
//
// These files include only the platform layer, the public header and this
// one.
#include <string_view>

#include "yxskin/svg/uYxSvgRender.h"

namespace yx::svg_internal {

// --- text -------------------------------------------------------------------

inline char16_t LowerChar(char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; }
inline bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }
inline bool IsLetter(char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
inline bool IsHexDigit(char16_t C) {
  return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}
// 0 for anything that is not a hexadecimal digit.
inline int HexValue(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return 0;
}
// The separators between numbers: blank, comma, tab and line breaks.
inline bool IsNumSep(char16_t C) { return C == u' ' || C == u',' || C == 9 || C == 10 || C == 13; }

// Without leading and trailing characters up to code 32.
std::u16string_view TrimView(std::u16string_view S);
// ASCII letters in lower case; everything else as it is.
String LowerStr(std::u16string_view S);
// Equal apart from the case of ASCII letters.
bool SameNoCase(std::u16string_view A, std::u16string_view B);
bool StartsWithNoCase(std::u16string_view S, std::u16string_view Prefix);
// Every occurrence of From replaced, left to right; S itself for an empty From.
String ReplaceAll(std::u16string_view S, std::u16string_view From, std::u16string_view To);

// Calls Fn(name, value) for each "name: value" declaration of a CSS block,
// the name trimmed and in lower case, the value trimmed; declarations end at
// ';' (and at line breaks too with LineBreaksEnd, as a style attribute
// reads them). Declarations without a colon are skipped.
template <class F>
void ForEachDeclaration(std::u16string_view Block, bool LineBreaksEnd, F&& Fn) {
  size_t i = 0;
  while (i <= Block.size()) {
    size_t e = i;
    while (e < Block.size() && Block[e] != u';' && !(LineBreaksEnd && (Block[e] == 10 || Block[e] == 13))) ++e;
    std::u16string_view decl = Block.substr(i, e - i);
    size_t colon = decl.find(u':');
    if (colon != std::u16string_view::npos) Fn(LowerStr(TrimView(decl.substr(0, colon))), TrimView(decl.substr(colon + 1)));
    i = e + 1;
  }
}

// --- numbers ------------------------------------------------------------------

// The value of a number token P[0..N) (leading blanks, sign, digits,
// fraction, exponent; the rest ignored).
double ParseNumberCore(const char16_t* P, size_t N);
// NextNumber on a 0-based position: separators skipped, one number token
// read. False (Value 0) when no character could be taken.
bool ScanNumber(std::u16string_view S, size_t& Pos, double& Value);

// --- geometry into the engine's own path object -------------------------------

void AppendEllipse(TSvgPathBuilder& Path, double Cx, double Cy, double Rx, double Ry);
void AppendRoundRect(TSvgPathBuilder& Path, double X, double Y, double W, double H, double Rx, double Ry);
void AppendPolyline(TSvgPathBuilder& Path, std::u16string_view Points, bool Closed);

}  // namespace yx::svg_internal
