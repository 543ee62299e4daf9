// Styles: colours, presentation properties, transforms, selectors and
// style sheets.
#include <algorithm>
#include <cmath>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

using namespace svg_internal;

// ===========================================================================
// Colours
// ===========================================================================

namespace {

// Rounds, then clamps to 0..255, e.g. 300.4 gives 255 and -3 gives 0.
uint8_t ClampChannel(double V) {
  int64_t r = Round(V);
  return uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

struct TNamedColor {
  std::u16string_view Name;
  TColor32 Color;
};
// Opaque colours with alpha 0xFF in the top byte. Any name not listed parses as opaque black.
constexpr TNamedColor kNamedColors[] = {
    {u"black", 0xFF000000},  {u"white", 0xFFFFFFFF},  {u"red", 0xFFFF0000},    {u"green", 0xFF008000},
    {u"lime", 0xFF00FF00},   {u"blue", 0xFF0000FF},   {u"yellow", 0xFFFFFF00}, {u"cyan", 0xFF00FFFF},
    {u"magenta", 0xFFFF00FF}, {u"gray", 0xFF808080},  {u"grey", 0xFF808080},   {u"silver", 0xFFC0C0C0},
    {u"orange", 0xFFFFA500}};

}  // namespace

// H is in degrees and wrapped into [0, 360); S and L are percentages clamped to [0, 1] after
// dividing by 100. Example: hsl(120, 100, 50) gives C = 1, h6 = 2, X = 0, which is sector 2, so
// (0, 255, 0).
TColor32 HslToColor32(double H, double S, double L) {
  double h = H - std::floor(H / 360) * 360;
  double s = std::clamp(S / 100, 0.0, 1.0);
  double l = std::clamp(L / 100, 0.0, 1.0);
  // std::clamp passes NaN through unchanged, so NaN saturation or lightness is forced to 0 here.
  if (std::isnan(s)) s = 0;
  if (std::isnan(l)) l = 0;
  double C = (1 - std::fabs(2 * l - 1)) * s;
  double h6 = h / 60;
  double X = C * (1 - std::fabs(h6 - 2 * std::floor(h6 / 2) - 1));
  double m = l - C / 2;
  double r, g, b;
  // Sectors 0 to 4 are listed; default takes sector 5, magenta back to red.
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

// False only for blank text, "none", "transparent" or a "#" form shorter than four characters; all
// else yields true. Color starts as opaque black and stays so for "currentcolor" and unknown
// names. The result is always opaque: digits past the sixth and a fourth functional argument are
// never read.
bool ParseSvgColor(std::u16string_view Text, TColor32& Color) {
  Color = 0xFF000000;
  std::u16string_view t = TrimView(Text);
  if (t.empty()) return false;
  String s = LowerStr(t);
  if (s == u"none" || s == u"transparent") return false;
  if (s == u"currentcolor") return true;
  if (s[0] == u'#') {
    int r, g, b;
    if (s.size() >= 7) {
      r = HexValue(s[1]) * 16 + HexValue(s[2]);
      g = HexValue(s[3]) * 16 + HexValue(s[4]);
      b = HexValue(s[5]) * 16 + HexValue(s[6]);
    } else if (s.size() >= 4) {
      r = HexValue(s[1]) * 17;
      g = HexValue(s[2]) * 17;
      b = HexValue(s[3]) * 17;
    } else {
      return false;
    }
    Color = Color32(uint8_t(r), uint8_t(g), uint8_t(b));
    return true;
  }
  // The prefix test runs on the lowercased text, so "RGB(" and "Hsl(" match too.
  bool rgb = s.starts_with(u"rgb(") || s.starts_with(u"rgba(");
  bool hsl = s.starts_with(u"hsl(") || s.starts_with(u"hsla(");
  if (rgb || hsl) {
    String args(1, u' ');
    args.append(s, s.find(u'(') + 1);
    // For hsl every "%" is blanked, so its values reach HslToColor32 as plain percentages and the
    // 255/100 scaling below applies only to rgb.
    if (hsl)
      for (char16_t& c : args)
        if (c == u'%') c = u' ';
    double v[3] = {0, 0, 0};
    size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
      // Components that are missing keep 0; the closing ")" ends the scan.
      if (!ScanNumber(args, pos, v[k])) break;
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

// Alpha is scaled by Factor, e.g. 255 at 0.5 gives 127.5 before rounding. Factors above 1 saturate
// at 255 and negative ones give 0.
TColor32 ApplyOpacityToColor(TColor32 Color, double Factor) {
  double a = double(AlphaComponent(Color)) / 255 * Factor * 255;
  return SetAlpha(Color, ClampChannel(a));
}

// ===========================================================================
// Properties and styles
// ===========================================================================

namespace {

// Removes every lowercase "px" anywhere in the text, not only a trailing unit.
String WithoutPx(std::u16string_view V) { return ReplaceAll(V, u"px", u""); }

}  // namespace

// Names are matched exactly and case-sensitively; unknown names are ignored. An empty value
// changes nothing, so the inherited setting stays. Because ParseSvgColor accepts almost any word,
// an unrecognised colour word still turns fill or stroke on in black. The opacity property
// multiplies into the inherited value, while fill-opacity and stroke-opacity replace it. Dash text
// is kept raw and parsed at paint time. The cap and join codes 0, 1 and 2 are the ones the painter
// maps to butt/round/square and miter/round/bevel.
void ApplyStyleProperty(std::u16string_view Name, std::u16string_view Value, TSvgContext& Ctx) {
  if (Value.empty()) return;
  String kw = LowerStr(TrimView(Value));
  TColor32 c;
  if (Name == u"fill") {
    if (kw == u"none" || kw == u"transparent") Ctx.HasFill = false;
    else if (ParseSvgColor(Value, c)) {
      Ctx.HasFill = true;
      Ctx.FillColor = c;
    }
  } else if (Name == u"fill-opacity") {
    Ctx.FillOpacity = ParseSvgNumber(Value);
  } else if (Name == u"opacity") {
    Ctx.Opacity = Ctx.Opacity * ParseSvgNumber(Value);
  } else if (Name == u"fill-rule") {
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
    Ctx.StrokeWidth = ParseSvgNumber(WithoutPx(Value));
  } else if (Name == u"stroke-dasharray") {
    if (kw == u"none") Ctx.DashArray.clear();
    else Ctx.DashArray = String(Value);
  } else if (Name == u"stroke-dashoffset") {
    Ctx.DashOffset = ParseSvgNumber(WithoutPx(Value));
  } else if (Name == u"stroke-linecap") {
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

// Presentation attributes are applied first and the style attribute's declarations after them, so
// style wins. In both passes an animated value of the same name takes the place of the written
// one. Since opacity multiplies, opacity="0.5" together with style "opacity:0.5" gives 0.25.
void ApplyNodeStyle(const TSvgNode& Node, const TSvgAttrList& Animated, TSvgContext& Ctx) {
  static constexpr std::u16string_view kProps[] = {
      u"fill",           u"fill-opacity",     u"fill-rule",         u"stroke",          u"stroke-opacity",
      u"stroke-width",   u"stroke-dasharray", u"stroke-dashoffset", u"stroke-linecap", u"stroke-linejoin",
      u"opacity"};
  const bool anyAnim = Animated.Count() > 0;
  for (auto p : kProps) {
    const String* v = anyAnim ? Animated.Find(p) : nullptr;
    if (!v) v = Node.Attrs.Find(p);
    if (v) ApplyStyleProperty(p, *v, Ctx);
  }
  const String* style = Node.Attrs.Find(u"style");
  if (!style) return;
  String clean = RemoveCssComments(*style);
  ForEachDeclaration(clean, true, [&](const String& name, std::u16string_view value) {
    const String* av = anyAnim ? Animated.Find(name) : nullptr;
    if (av) ApplyStyleProperty(name, *av, Ctx);
    else ApplyStyleProperty(name, value, Ctx);
  });
}

// Case-insensitive search for the first "name:" with no word boundary and no blank allowed before
// the colon, so "fill :red" is not found. The lowered copy has the same length as the original, so
// offsets found in it index the original, whose case the returned value keeps.
String GetStyleProperty(std::u16string_view Declarations, std::u16string_view Name) {
  String lower = LowerStr(Declarations);
  String key = LowerStr(Name) + u":";
  size_t p = lower.find(key);
  if (p == String::npos) return String();
  size_t vs = p + key.size();
  size_t ve = Declarations.find(u';', vs);
  if (ve == std::u16string_view::npos) ve = Declarations.size();
  return String(TrimView(Declarations.substr(vs, ve - vs)));
}

// --- matrices ---------------------------------------------------------------

TSvgMatrix MatrixIdentity() { return TSvgMatrix(); }

// Built on TSvgMatrix(), the value MatrixIdentity returns, with only the offset set.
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

// With y pointing down, a positive angle turns clockwise on screen: 90 degrees maps (1, 0) to (0,
// 1).
TSvgMatrix MatrixRotate(double AngleDeg) {
  double t = AngleDeg * Pi() / 180;
  TSvgMatrix m;
  m.a = std::cos(t);
  m.b = std::sin(t);
  m.c = -m.b;
  m.d = m.a;
  return m;
}

// Points map as (a x + c y + e, b x + d y + f), so the product applies B first, then A. Example:
// Multiply(Translate(10, 0), Scale(2, 2)) maps (1, 0) to (12, 0).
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

// Each function is multiplied onto the right of M, so the rightmost function in the text acts on
// points first. Unknown names and unusable argument counts contribute the identity. rotate with
// two arguments ignores the second, and with three it turns about (cx, cy).
TSvgMatrix ParseTransform(std::u16string_view S) {
  TSvgMatrix M;
  size_t i = 0, n = S.size();
  while (i < n) {
    if (!IsLetter(S[i])) {
      ++i;
      continue;
    }
    size_t ns = i;
    while (i < n && IsLetter(S[i])) ++i;
    String name = LowerStr(S.substr(ns, i - ns));
    size_t open = S.find(u'(', i);
    // A name with no "(" after it ends parsing; functions read so far are kept.
    if (open == std::u16string_view::npos) break;
    size_t close = S.find(u')', open + 1);
    size_t argEnd = close == std::u16string_view::npos ? n : close;
    std::u16string_view args = S.substr(open + 1, argEnd - open - 1);
    i = close == std::u16string_view::npos ? n : close + 1;
    double v[6] = {0, 0, 0, 0, 0, 0};
    int k = ParseNumberList(args, v, 5);
    TSvgMatrix T;
    if (name == u"matrix") {
      if (k >= 6) T = TSvgMatrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == u"translate") {
      if (k == 1) T = MatrixTranslate(v[0], 0);
      else if (k >= 2) T = MatrixTranslate(v[0], v[1]);
    } else if (name == u"scale") {
      if (k == 1) T = MatrixScale(v[0], v[0]);
      else if (k >= 2) T = MatrixScale(v[0], v[1]);
    } else if (name == u"rotate") {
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

// Only the first ":is(" group, or failing that the first ":where(" group, decides the result; text
// around the group is not consulted, so "rect:is(.a)" matches any element of class a. An unclosed
// group runs to the end of the text.
bool MatchSelectorAt(std::u16string_view Selector, const TSvgNode& Node, int Nesting) {
  String lower = LowerStr(Selector);
  size_t p = lower.find(u":is(");
  size_t plen = 4;
  if (p == String::npos) {
    p = lower.find(u":where(");
    plen = 7;
  }
  if (p != String::npos) {
    // open indexes the group's "(" so the depth count starts on it.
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
    if (Nesting >= kMaxSelectorNesting) return false;
    std::vector<String> pieces;
    SplitTopLevelCommas(Selector.substr(open + 1, close - open - 1), pieces);
    for (const String& piece : pieces)
      if (MatchSelectorAt(piece, Node, Nesting + 1)) return true;
    return false;
  }
  // Without a group, only the compound after the last blank is tested, so ancestors and
  // combinators are ignored: "g .a" matches every element of class a. Pseudo-classes are accepted
  // without a test.
  std::u16string_view sel = TrimView(Selector);
  size_t lastBlank = std::u16string_view::npos;
  for (size_t i = 0; i < sel.size(); ++i)
    if (sel[i] <= 32) lastBlank = i;
  std::u16string_view comp = lastBlank == std::u16string_view::npos ? sel : sel.substr(lastBlank + 1);
  if (comp.empty()) return false;
  if (comp == u"*") return true;
  auto isDelim = [](char16_t c) { return c == u'.' || c == u'#' || c == u':'; };
  size_t i = 0;
  while (i < comp.size() && !isDelim(comp[i])) ++i;
  std::u16string_view type = TrimView(comp.substr(0, i));
  if (!type.empty() && LowerStr(type) != Node.Tag) return false;
  while (i < comp.size()) {
    char16_t d = comp[i];
    size_t s = ++i;
    while (i < comp.size() && !isDelim(comp[i])) ++i;
    std::u16string_view name = comp.substr(s, i - s);
    if (d == u'.') {
      // Both class list and wanted class are padded with spaces, so only whole names match: " btn
      // big " contains " big " but not " bi ".
      String cls(1, u' '), want(1, u' ');
      cls.append(LowerStr(Node.AttrView(u"class")));
      cls.push_back(u' ');
      want.append(LowerStr(name));
      want.push_back(u' ');
      if (cls.find(want) == String::npos) return false;
    } else if (d == u'#') {
      if (!SameNoCase(TrimView(name), Node.Attr(u"id"))) return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// Selectors and Blocks are parallel: Blocks[r] is the declaration text of Selectors[r], copied
// once per selector in a comma list. Keyframes maps each keyframes name to its body text.
struct TStyleSheet {
  std::vector<String> Selectors;
  std::vector<String> Blocks;
  TSvgAttrList Keyframes;
};

// Depth-first, in document order; a space separates the pieces of consecutive style elements.
void CollectStyleText(const TSvgNode& Node, String& Out) {
  if (Node.Tag == u"style" && !TrimView(Node.Text).empty()) {
    Out += u' ';
    Out += Node.Text;
  }
  for (const auto& c : Node.Children) CollectStyleText(*c, Out);
}

// The text between the "{" at Open and its matching "}"; Next is set after
// the "}" (or to the end for an unclosed block).
std::u16string_view TakeBlock(std::u16string_view S, size_t Open, size_t& Next) {
  // Counts nested braces, e.g. "a{b{c}}d" with Open at 1 returns "b{c}" and sets Next to 7.
  int depth = 0;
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

// At-rules are kept only when their lowercased name contains "keyframes"; any other at-rule is
// skipped whole, the rules nested in it included. A later keyframes block of the same name
// replaces the earlier one. Scanning ends at the first text with no "{" after it.
void ReadStyleSheet(std::u16string_view S, TStyleSheet& Sheet) {
  size_t i = 0, n = S.size();
  std::vector<String> pieces;
  for (;;) {
    while (i < n && S[i] <= 32) ++i;
    if (i >= n) return;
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
      if (name.find(u"keyframes") != String::npos && !prelude.empty())
        Sheet.Keyframes.SetValues(prelude, String(block));
      continue;
    }
    size_t open = S.find(u'{', i);
    if (open == std::u16string_view::npos) return;
    std::u16string_view selText = TrimView(S.substr(i, open - i));
    std::u16string_view block = TakeBlock(S, open, i);
    SplitTopLevelCommas(selText, pieces);
    for (String& p : pieces)
      if (!p.empty()) {
        Sheet.Selectors.push_back(std::move(p));
        Sheet.Blocks.emplace_back(block);
      }
  }
}

// Vb holds the root viewBox as min-x, min-y, width, height. Budget is passed by pointer to every
// ApplyCssAnimation call, so the limit covers the whole tree, not each element.
struct TSheetApplier {
  const TStyleSheet& Sheet;
  double Vb[4];
  // How many more animation elements CSS animations may synthesise.
  int Budget = kSvgMaxCssAnimations;

  // Declarations overwrite attributes of the same name, so a sheet rule beats a presentation
  // attribute, while ApplyNodeStyle still lets the style attribute win. An empty value erases the
  // attribute. Animation properties are handled by the caller; transform and its companions are
  // not copied.
  void ApplyDeclarations(TSvgNode& Node, std::u16string_view Block) {
    ForEachDeclaration(Block, false, [&](const String& name, std::u16string_view value) {
      if (!name.empty() && name != u"animation" && !name.starts_with(u"animation-") && name != u"transform" &&
          name != u"transform-origin" && name != u"transform-box")
        Node.Attrs.SetValues(name, String(value));
    });
  }

  // Rules are tried in sheet order, with no specificity: a later matching rule overwrites an
  // earlier one. Only children are matched, so the node Apply is first called with is never styled
  // itself; animation elements and style elements are skipped.
  void Apply(TSvgNode& Node) {
    for (auto& child : Node.Children) {
      if (IsAnimationTag(child->Tag) || child->Tag == u"style") continue;
      for (size_t r = 0; r < Sheet.Selectors.size(); ++r) {
        if (!MatchSelector(Sheet.Selectors[r], *child)) continue;
        const String& block = Sheet.Blocks[r];
        ApplyDeclarations(*child, block);
        if (!GetStyleProperty(block, u"animation").empty() || !GetStyleProperty(block, u"animation-name").empty())
          ApplyCssAnimation(*child, block, Sheet.Keyframes, Vb[0], Vb[1], Vb[2], Vb[3], &Budget);
      }
    }
    for (auto& child : Node.Children) Apply(*child);
  }
};

}  // namespace

// Changes the tree in place: matched rules become attributes and CSS animations become elements,
// which the painter reads later. A missing viewBox, or a width or height that is not positive, is
// taken as 100.
void ApplyStyleSheets(TSvgNode& Root) {
  String text;
  CollectStyleText(Root, text);
  if (TrimView(text).empty()) return;
  String clean = RemoveCssComments(text);
  double vb[4] = {0, 0, 0, 0};
  const String* vbText = Root.Attrs.Find(u"viewBox");
  // HighIndex 3 fills at most the four slots of vb.
  if (vbText) ParseNumberList(*vbText, vb, 3);
  if (vb[2] <= 0) vb[2] = 100;
  if (vb[3] <= 0) vb[3] = 100;
  TStyleSheet sheet;
  ReadStyleSheet(clean, sheet);
  if (sheet.Selectors.empty()) return;
  TSheetApplier applier{sheet, {vb[0], vb[1], vb[2], vb[3]}};
  applier.Apply(Root);
}

}  // namespace yx
