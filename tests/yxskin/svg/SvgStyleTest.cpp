// Colours, presentation properties, style sheets, selectors and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

// Unknown keywords, "CurrentColor", url() references and "red !important" all return true with
// black. Bad hex digits count as 0, and any alpha part is ignored. rgb() clamps each channel to
// 0..255, fills missing channels with 0 and rounds half to even, so 12.5 gives 12 and 13.5 gives
// 14. hsl() wraps negative hues.
TEST(SvgColor, ParseTable) {
  struct Case {
    const char16_t* Text;
    bool Ok;
    TColor32 Color;
  };
  const Case cases[] = {
      {u"#F00", true, 0xFFFF0000},
      {u"#ff0000", true, 0xFFFF0000},
      {u"rgb(255,0,0)", true, 0xFFFF0000},
      {u"#ff000080", true, 0xFFFF0000},         // alpha digits ignored
      {u"#f008", true, 0xFFFF0000},
      {u"  #0A0b0C  ", true, 0xFF0A0B0C},
      {u"#zz0000", true, 0xFF000000},           // bad hex digits count as 0
      {u"#ab", false, 0xFF000000},
      {u"#", false, 0xFF000000},
      {u"rgb(100%, 50%, 0%)", true, 0xFFFF8000},  // 127.5 rounds to even 128
      {u"rgb(300,-5,0)", true, 0xFFFF0000},
      {u"RGBA(0, 0, 255, 0.5)", true, 0xFF0000FF},
      {u"rgb(10 20 30)", true, 0xFF0A141E},
      {u"rgb(10)", true, 0xFF0A0000},
      {u"rgb(12.5, 13.5, 0)", true, 0xFF0C0E00},
      {u"hsl(120, 100%, 50%)", true, 0xFF00FF00},
      {u"hsl(-120, 100%, 50%)", true, 0xFF0000FF},
      {u"hsl(0, 100%, 50%)", true, 0xFFFF0000},
      {u"hsla(240, 100%, 25%, 1)", true, 0xFF000080},
      {u"hsl(0, 0%, 100%)", true, 0xFFFFFFFF},
      {u"hsl(120deg, 100%, 50%)", true, 0xFF000000},  // units are not read: s = l = 0
      {u"none", false, 0xFF000000},
      {u"Transparent", false, 0xFF000000},
      {u"", false, 0xFF000000},
      {u"   ", false, 0xFF000000},
      {u"CurrentColor", true, 0xFF000000},
      {u"rebeccapurple", true, 0xFF000000},
      {u"url(#grad)", true, 0xFF000000},
      {u"red !important", true, 0xFF000000},
      {u"green", true, 0xFF008000},
      {u"LIME", true, 0xFF00FF00},
      {u"grey", true, 0xFF808080},
      {u"silver", true, 0xFFC0C0C0},
      {u"orange", true, 0xFFFFA500},
      {u"cyan", true, 0xFF00FFFF},
      {u"magenta", true, 0xFFFF00FF},
      {u"yellow", true, 0xFFFFFF00},
      {u"white", true, 0xFFFFFFFF},
  };
  // col is preset to a value no case expects. Every case, failures included, therefore shows the
  // function always writing col, with black on failure.
  for (const auto& c : cases) {
    TColor32 col = 0x12345678;
    EXPECT_EQ(ParseSvgColor(c.Text, col), c.Ok) << Utf16ToUtf8(c.Text);
    EXPECT_EQ(col, c.Color) << Utf16ToUtf8(c.Text) << std::hex << " got " << col;
  }
}

// The alpha byte is scaled by an opacity clamped to 0..1, while the colour channels are left
// alone. For example, 0x80 × 0.5 = 0x40, and 255 × 0.5 = 127.5 rounds to 0x80.
TEST(SvgColor, OpacityOnColor) {
  EXPECT_EQ(ApplyOpacityToColor(0xFF123456, 0.5), 0x80123456u);  // 127.5 -> 128
  EXPECT_EQ(ApplyOpacityToColor(0x80FF0000, 0.5), 0x40FF0000u);
  EXPECT_EQ(ApplyOpacityToColor(0xFF123456, 50), 0xFF123456u);  // saturates
  EXPECT_EQ(ApplyOpacityToColor(0xFF123456, -1), 0x00123456u);
  EXPECT_EQ(ApplyOpacityToColor(0xFF123456, 0), 0x00123456u);
}

// The document is parsed, prepared, and styled from the root down. At each level the first child
// that is not a style element is taken. The context holds the state of the last node reached, or
// the defaults when parsing fails.
TSvgContext Styled(const char16_t* Svg) {
  auto root = ParseSvgDocument(Svg);
  EXPECT_TRUE(root);
  TSvgContext ctx;
  if (!root) return ctx;
  PrepareSvgDocument(*root);
  // Walk the first-child chain, applying styles as the painter does.
  const TSvgNode* n = root.get();
  // The same empty attribute list is passed to every ApplyNodeStyle call.
  TSvgAttrList none;
  ApplyNodeStyle(*n, none, ctx);
  while (n->ChildCount() > 0) {
    int i = 0;
    while (i < n->ChildCount() && n->Child(i)->Tag == u"style") ++i;
    if (i == n->ChildCount()) break;
    n = n->Child(i);
    ApplyNodeStyle(*n, none, ctx);
  }
  return ctx;
}

// Each case starts from a context with preset fill colour, opacity, dash array, cap and join, so a
// check can tell which fields a property changes. An unreadable colour ("#0"), an empty value or
// "display:none" leaves these fields as they were, and opacity multiplies (0.8 × 0.5 = 0.4).
TEST(SvgStyle, PropertiesTable) {
  struct Case {
    const char16_t* Name;
    const char16_t* Value;
    void (*Check)(const TSvgContext&);
  };
  const Case cases[] = {
      {u"fill", u"none", [](const TSvgContext& c) { EXPECT_FALSE(c.HasFill); }},
      {u"fill", u" Transparent ", [](const TSvgContext& c) { EXPECT_FALSE(c.HasFill); }},
      {u"fill", u"#00f", [](const TSvgContext& c) { EXPECT_TRUE(c.HasFill); EXPECT_EQ(c.FillColor, 0xFF0000FFu); }},
      {u"fill", u"#0", [](const TSvgContext& c) { EXPECT_TRUE(c.HasFill); EXPECT_EQ(c.FillColor, 0xFF112233u); }},
      {u"fill-opacity", u"0.25", [](const TSvgContext& c) { EXPECT_EQ(c.FillOpacity, 0.25); }},
      {u"opacity", u"0.5", [](const TSvgContext& c) { EXPECT_EQ(c.Opacity, 0.4); }},
      {u"fill-rule", u"EvenOdd", [](const TSvgContext& c) { EXPECT_TRUE(c.EvenOdd); }},
      {u"fill-rule", u"nonzero", [](const TSvgContext& c) { EXPECT_FALSE(c.EvenOdd); }},
      {u"stroke", u"red", [](const TSvgContext& c) { EXPECT_TRUE(c.HasStroke); EXPECT_EQ(c.StrokeColor, 0xFFFF0000u); }},
      {u"stroke", u"none", [](const TSvgContext& c) { EXPECT_FALSE(c.HasStroke); }},
      {u"stroke-opacity", u"0.3", [](const TSvgContext& c) { EXPECT_EQ(c.StrokeOpacity, 0.3); }},
      {u"stroke-width", u"3px", [](const TSvgContext& c) { EXPECT_EQ(c.StrokeWidth, 3); }},
      {u"stroke-dasharray", u"4, 2", [](const TSvgContext& c) { EXPECT_EQ(c.DashArray, u"4, 2"); }},
      {u"stroke-dasharray", u"NONE", [](const TSvgContext& c) { EXPECT_EQ(c.DashArray, u""); }},
      {u"stroke-dashoffset", u"1.5px", [](const TSvgContext& c) { EXPECT_EQ(c.DashOffset, 1.5); }},
      {u"stroke-linecap", u"round", [](const TSvgContext& c) { EXPECT_EQ(c.LineCap, 1); }},
      {u"stroke-linecap", u"square", [](const TSvgContext& c) { EXPECT_EQ(c.LineCap, 2); }},
      {u"stroke-linecap", u"weird", [](const TSvgContext& c) { EXPECT_EQ(c.LineCap, 0); }},
      {u"stroke-linejoin", u"round", [](const TSvgContext& c) { EXPECT_EQ(c.LineJoin, 1); }},
      {u"stroke-linejoin", u"bevel", [](const TSvgContext& c) { EXPECT_EQ(c.LineJoin, 2); }},
      {u"stroke-linejoin", u"miter", [](const TSvgContext& c) { EXPECT_EQ(c.LineJoin, 0); }},
      {u"display", u"none", [](const TSvgContext& c) { EXPECT_TRUE(c.HasFill); EXPECT_EQ(c.Opacity, 0.8); }},
      {u"fill", u"", [](const TSvgContext& c) { EXPECT_TRUE(c.HasFill); EXPECT_EQ(c.FillColor, 0xFF112233u); }},
  };
  for (const auto& c : cases) {
    TSvgContext ctx;
    ctx.FillColor = 0xFF112233;
    ctx.Opacity = 0.8;
    ctx.DashArray.assign(1, u'1');
    ctx.LineCap = 2;
    ctx.LineJoin = 2;
    ApplyStyleProperty(c.Name, c.Value, ctx);
    SCOPED_TRACE(Utf16ToUtf8(String(c.Name) + u": " + c.Value));
    c.Check(ctx);
  }
}

TEST(SvgStyle, OpacityMultipliesFillOpacityReplaces) {
  TSvgContext c = Styled(u"<svg><g opacity='0.5' fill-opacity='0.5'><rect opacity='0.5' fill-opacity='0.8'/></g></svg>");
  EXPECT_DOUBLE_EQ(c.Opacity, 0.25);
  EXPECT_DOUBLE_EQ(c.FillOpacity, 0.8);
}

TEST(SvgStyle, CascadeOrder) {
  struct Case {
    const char16_t* Svg;
    TColor32 Fill;
  };
  const Case cases[] = {
      // The style attribute beats the attribute.
      {u"<svg><rect fill='blue' style='fill:red'/></svg>", 0xFFFF0000},
      // A rule overwrites the presentation attribute.
      {u"<svg><style>rect{fill:green}</style><rect fill='blue'/></svg>", 0xFF008000},
      // ...and the style attribute still beats the rule.
      {u"<svg><style>rect{fill:green}</style><rect fill='blue' style='fill:red'/></svg>", 0xFFFF0000},
      // No specificity: the later rule wins.
      {u"<svg><style>.a{fill:red} rect{fill:blue}</style><rect class='a'/></svg>", 0xFF0000FF},
      {u"<svg><style>#x{fill:red} *{fill:blue}</style><rect id='x'/></svg>", 0xFF0000FF},
      // Comments are removed from style sheets and style attributes.
      {u"<svg><style>/* rect{fill:red} */ rect{fill:blue/* x */}</style><rect/></svg>", 0xFF0000FF},
      {u"<svg><rect style='fill:/*red*/blue; /* fill:red */'/></svg>", 0xFF0000FF},
      // Declarations split at line breaks too.
      {u"<svg><rect style='stroke:red\nfill:blue'/></svg>", 0xFF0000FF},
      // Inherited from the group; the root is never matched by rules.
      {u"<svg fill='red'><g><rect/></g></svg>", 0xFFFF0000},
      {u"<svg><style>svg{fill:red}</style><rect/></svg>", 0xFF000000},
      // Media blocks are skipped with their rules; keyframes are not rules.
      {u"<svg><style>@media screen { rect{fill:red} } rect{fill:blue}</style><rect/></svg>", 0xFF0000FF},
      // CDATA markers are tolerated.
      {u"<svg><style><![CDATA[ rect{fill:blue} ]]></style><rect/></svg>", 0xFF0000FF},
      // !important stays in the text and makes the colour unreadable (black).
      {u"<svg><style>rect{fill:red !important}</style><rect fill='blue'/></svg>", 0xFF000000},
  };
  // Each document goes through Styled, so the fill is the one the innermost first non-style
  // element ends up with.
  for (const auto& c : cases) {
    TSvgContext ctx = Styled(c.Svg);
    EXPECT_EQ(ctx.FillColor, c.Fill) << Utf16ToUtf8(c.Svg);
  }
}

// ApplyStyleSheets copies the matching rule's declarations into the rect's attributes, and
// Child(1) is the rect because Child(0) is the style element. "Stroke : red" arrives as stroke
// "red". transform, animation-delay and transform-origin are not copied, and the empty fill
// declaration deletes the fill='blue' attribute.
TEST(SvgStyle, RuleDeclarationsBecomeAttributesExceptAnimationAndTransform) {
  auto root = ParseSvgDocument(
      u"<svg><style>.a{stroke-width:3; transform:rotate(9deg); animation-delay:1s; transform-origin:center; "
      u"fill: ; Stroke : red}</style><rect class='a' fill='blue'/></svg>");
  ASSERT_TRUE(root);
  ApplyStyleSheets(*root);
  const TSvgNode* r = root->Child(1);
  EXPECT_EQ(r->Attr(u"stroke-width"), u"3");
  EXPECT_EQ(r->Attr(u"stroke"), u"red");
  EXPECT_FALSE(r->HasAttr(u"transform"));
  EXPECT_FALSE(r->HasAttr(u"animation-delay"));
  EXPECT_FALSE(r->HasAttr(u"transform-origin"));
  EXPECT_FALSE(r->HasAttr(u"fill"));  // an empty value removes the attribute
}

// Classes are split on runs of whitespace, and class and id matching ignore case, so ".big"
// matches "Big" and "#b" matches both "B" and "b". Only the last compound selector is checked, and
// pseudo-classes such as ":hover" are ignored. ":is(.a, #b) path" matches as the list ".a, #b"
// alone, and an empty selector matches nothing.
TEST(SvgStyle, SelectorTable) {
  auto root = ParseSvgDocument(
      u"<svg><path class='a  Big' id='B'/><path class='c'/><rect class='a'/><circle id='b'/></svg>");
  ASSERT_TRUE(root);
  const TSvgNode& pathAB = *root->Child(0);
  const TSvgNode& pathC = *root->Child(1);
  const TSvgNode& rectA = *root->Child(2);
  const TSvgNode& circleB = *root->Child(3);
  struct Case {
    const char16_t* Sel;
    bool PathAB, PathC, RectA, CircleB;
  };
  const Case cases[] = {
      {u"*", true, true, true, true},
      {u"path", true, true, false, false},
      {u"PATH", true, true, false, false},
      {u".a", true, false, true, false},
      {u".big", true, false, false, false},
      {u".a.big", true, false, false, false},
      {u"path.a", true, false, false, false},
      {u"#b", true, false, false, true},
      {u"#B", true, false, false, true},
      {u"path#b", true, false, false, false},
      {u"*.a", false, false, false, false},  // "*" with a class is not universal
      {u"g .a", true, false, true, false},   // ancestors are ignored
      {u"svg > path", true, true, false, false},
      {u"path:hover", true, true, false, false},
      {u":is(.a, #b) path", true, false, true, true},
      {u":where(rect, .c)", false, true, true, false},
      {u"", false, false, false, false},
      {u".zz", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Sel));
    EXPECT_EQ(MatchSelector(c.Sel, pathAB), c.PathAB);
    EXPECT_EQ(MatchSelector(c.Sel, pathC), c.PathC);
    EXPECT_EQ(MatchSelector(c.Sel, rectA), c.RectA);
    EXPECT_EQ(MatchSelector(c.Sel, circleB), c.CircleB);
  }
}

// Lookup finds the name anywhere in the text, ignoring case. That is why "opacity" first hits
// inside "fill-opacity" and returns 0.5. The value is trimmed, and a missing name gives an empty
// string.
TEST(SvgStyle, GetStylePropertyIgnoresWordBoundaries) {
  EXPECT_EQ(GetStyleProperty(u"Fill: Red ; stroke:blue", u"fill"), u"Red");
  EXPECT_EQ(GetStyleProperty(u"stroke:blue", u"fill"), u"");
  EXPECT_EQ(GetStyleProperty(u"fill-opacity:0.5; opacity:0.2", u"opacity"), u"0.5");
  EXPECT_EQ(GetStyleProperty(u"ANIMATION: spin 2s", u"animation"), u"spin 2s");
}

struct TPt {
  double X, Y;
};
// Maps a point through the affine matrix as x' = a·x + c·y + e and y' = b·x + d·y + f.
TPt Apply(const TSvgMatrix& m, double x, double y) { return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f}; }

// Functions apply right to left: translate(10) scale(2) sends (1, 1) to (2, 2) and then to (12,
// 2). rotate(90 10 10) turns (20, 10) about (10, 10) to (10, 20), and matrix(1 2 3 4 5 6) sends
// (1, 1) to (1 + 3 + 5, 2 + 4 + 6). A matrix with too few numbers, an empty translate() and an
// unknown function each contribute the identity.
TEST(SvgTransform, ListsMapPoints) {
  struct Case {
    const char16_t* Text;
    double X, Y, ExpX, ExpY;
  };
  const Case cases[] = {
      {u"rotate(90 10 10)", 20, 10, 10, 20},
      {u"translate(10) scale(2)", 1, 1, 12, 2},
      {u"skewX(45)", 0, 1, 1, 1},
      {u"skewY(45)", 1, 0, 1, 1},
      {u"matrix(1 2 3 4 5 6)", 1, 1, 9, 12},
      {u"matrix(1 2 3 4 5)", 1, 1, 1, 1},   // too few numbers: identity
      {u"translate(3,4)", 0, 0, 3, 4},
      {u"scale(2,3)", 1, 1, 2, 3},
      {u"rotate(90, 5)", 1, 0, 0, 1},       // the second number is ignored
      {u"translate()", 1, 1, 1, 1},
      {u"foo(1 2) translate(1 1)", 0, 0, 1, 1},
      {u"translate(1 1) , rotate(180)", 1, 0, 0, 1},
      {u"translate(5 5) rotate(90)", 1, 0, 5, 6},  // right to left
      {u"scale(2", 1, 1, 2, 2},                    // unclosed: arguments run to the end
      {u"", 7, 8, 7, 8},
  };
  for (const auto& c : cases) {
    TPt p = Apply(ParseTransform(c.Text), c.X, c.Y);
    EXPECT_NEAR(p.X, c.ExpX, 1e-9) << Utf16ToUtf8(c.Text);
    EXPECT_NEAR(p.Y, c.ExpY, 1e-9) << Utf16ToUtf8(c.Text);
  }
}

// MatrixMultiply(A, B) applies B first: (1, 1) is scaled to (2, 2) and then moved to (12, 2).
// MatrixRotate(90) fills a = cos, b = sin and c = -sin.
TEST(SvgTransform, MultiplyAppliesRightOperandFirst) {
  TSvgMatrix m = MatrixMultiply(MatrixTranslate(10, 0), MatrixScale(2, 2));
  TPt p = Apply(m, 1, 1);
  EXPECT_EQ(p.X, 12);
  EXPECT_EQ(p.Y, 2);
  TSvgMatrix r = MatrixRotate(90);
  EXPECT_NEAR(r.a, 0, 1e-12);
  EXPECT_NEAR(r.b, 1, 1e-12);
  EXPECT_NEAR(r.c, -1, 1e-12);
}

}  // namespace
}  // namespace yx
