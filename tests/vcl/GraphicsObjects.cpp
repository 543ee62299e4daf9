// Colour identifiers, and fonts, pens and brushes: defaults, change
// notification, Assign and their handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace yx {
namespace {

TEST(GraphicsColors, IdentsRoundTripBothWays) {
  struct Case {
    const char* Ident;
    TColor Value;
  } cases[] = {{"clBlack", clBlack},         {"clWhite", clWhite},       {"clFuchsia", clFuchsia},
               {"clBtnFace", clBtnFace},     {"clWindowText", clWindowText}, {"clNone", clNone},
               {"clDefault", clDefault},     {"clMoneyGreen", clMoneyGreen}, {"cl3DDkShadow", cl3DDkShadow},
               {"clMenuHighlight", clMenuHighlight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ident);
    std::string ident;
    // Each name must map to its value and back, both through the identifier functions and through
    // the string conversions used for streaming.
    ASSERT_TRUE(ColorToIdent(c.Value, ident));
    EXPECT_EQ(ident, c.Ident);
    int32_t v = 0;
    ASSERT_TRUE(IdentToColor(c.Ident, v));
    EXPECT_EQ(v, c.Value);
    EXPECT_EQ(ColorToString(c.Value), Utf8ToUtf16(c.Ident));
    EXPECT_EQ(StringToColor(Utf8ToUtf16(c.Ident)), c.Value);
  }
}

TEST(GraphicsColors, IdentLookupIgnoresCaseAndUnknownNamesFail) {
  int32_t v = 0;
  // The lookup ignores case, so an all-capitals name still finds clBtnFace.
  EXPECT_TRUE(IdentToColor("CLBTNFACE", v));
  EXPECT_EQ(v, clBtnFace);
  EXPECT_FALSE(IdentToColor("clNoSuchColour", v));
  std::string ident;
  // A value with no name gives false rather than an identifier, leaving the caller to fall back to
  // the hex form.
  EXPECT_FALSE(ColorToIdent(0x123456, ident));
}

TEST(GraphicsColors, NumbersAreHexWhenNotNamed) {
  // Unnamed colours print as "$" and eight hex digits, including the high bit that marks system
  // colours.
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  EXPECT_EQ(ColorToString(TColor(0x80000040u)), u"$80000040");
  EXPECT_EQ(StringToColor(u"$00123456"), 0x123456);
  // Plain decimal is accepted, and the negative decimal is clBtnFace read as a signed 32-bit
  // value.
  EXPECT_EQ(StringToColor(u"255"), 255);
  EXPECT_EQ(StringToColor(u"-2147483633"), clBtnFace);
  EXPECT_THROW(StringToColor(u"notacolour"), EConvertError);
}

TEST(GraphicsColors, ValuesAreListedOnceEach) {
  std::vector<String> all;
  GetColorValues([&](const String& s) { all.push_back(s); });
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), u"clBlack");
  // Compares every pair, so a name listed twice fails however far apart its two entries are.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]);
  EXPECT_NE(std::find(all.begin(), all.end(), u"clBtnFace"), all.end());
}

TEST(GraphicsColors, CharsetIdents) {
  std::string ident;
  ASSERT_TRUE(CharsetToIdent(DEFAULT_CHARSET, ident));
  EXPECT_EQ(ident, "DEFAULT_CHARSET");
  ASSERT_TRUE(CharsetToIdent(GB2312_CHARSET, ident));
  EXPECT_EQ(ident, "GB2312_CHARSET");
  int32_t v = -1;
  ASSERT_TRUE(IdentToCharset("CHINESEBIG5_CHARSET", v));
  // The identifier maps to the numeric charset value the platform uses for that charset.
  EXPECT_EQ(v, 136);
  EXPECT_FALSE(IdentToCharset("NO_CHARSET", v));
}

TEST(GraphicsFontStyle, SetAndFlagsConvertBothWays) {
  struct Case {
    TFontStyleSet Set;
    TFontStyles Flags;
  } cases[] = {{{}, 0},
               {{fsBold}, fsBold},
               {{fsItalic, fsUnderline}, TFontStyles(fsItalic | fsUnderline)},
               {{fsBold, fsItalic, fsUnderline, fsStrikeOut}, TFontStyles(0xF)}};
  for (const Case& c : cases) {
    // Each style is one bit, so all four styles together give 0xF, and the conversion must work in
    // both directions.
    EXPECT_EQ(FontStyleFlags(c.Set), c.Flags);
    EXPECT_EQ(FontStyleSet(c.Flags), c.Set);
  }
}

TEST(GraphicsFont, DefaultsAreThePlatformsDefaultFont) {
  TFont f;
  EXPECT_EQ(f.Name(), u"Tahoma");
  EXPECT_EQ(f.Size(), 8);
  // The height is the negative pixel height at 96 pixels per inch: 8 * 96 / 72 = 10.67, rounded to
  // 11.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Color(), clWindowText);
  EXPECT_TRUE(f.Style().Empty());
  EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(f.Pitch(), fpDefault);
  EXPECT_EQ(f.Orientation(), 0);
  EXPECT_EQ(f.Quality(), fqDefault);
  EXPECT_EQ(f.PixelsPerInch(), 96);
}

TEST(GraphicsFont, SizeAndHeightFollowEachOther) {
  struct Case {
    int Size, Ppi, Height;
  } cases[] = {{8, 96, -11}, {9, 96, -12}, {10, 96, -13}, {12, 96, -16}, {9, 120, -15}, {8, 144, -16}};
  for (const Case& c : cases) {
    TFont f;
    f.SetPixelsPerInch(c.Ppi);
    f.SetSize(c.Size);
    EXPECT_EQ(f.Height(), c.Height) << c.Size << "pt at " << c.Ppi;
    EXPECT_EQ(f.Size(), c.Size);
  }
  TFont f;
  f.SetHeight(-12);
  // The size is recomputed from the height: 12 * 72 / 96 = 9.
  EXPECT_EQ(f.Size(), 9);
  f.SetHeight(20);  // a cell height: the size comes out negative, as on the platform
  // A positive height keeps its sign through the conversion, so 20 * 72 / 96 = 15 becomes -15.
  EXPECT_EQ(f.Size(), -15);
}

TEST(GraphicsFont, EverySetterFiresOnChangeOnceAndOnlyOnRealChanges) {
  TFont f;
  int calls = 0;
  TObject* sender = nullptr;
  f.OnChange = [&](TObject* s) {
    ++calls;
    sender = s;
  };
  struct Step {
    const char* What;
    std::function<void()> Do;
  } steps[] = {
      {"Name", [&] { f.SetName(u"Arial"); }},       {"Size", [&] { f.SetSize(12); }},
      {"Height", [&] { f.SetHeight(-20); }},        {"Style", [&] { f.SetStyle({fsBold}); }},
      {"Color", [&] { f.SetColor(clRed); }},        {"Charset", [&] { f.SetCharset(GB2312_CHARSET); }},
      {"Pitch", [&] { f.SetPitch(fpFixed); }},      {"Orientation", [&] { f.SetOrientation(900); }},
      {"Quality", [&] { f.SetQuality(fqNonAntialiased); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.What);
    calls = 0;
    s.Do();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &f);
    // Setting the same value again is not a change, so the call count stays at 1.
    s.Do();  // the same value again
    EXPECT_EQ(calls, 1);
  }
}

TEST(GraphicsFont, HandleIsRemadeAfterAChange) {
  TFont f;
  HFONT h1 = f.Handle();
  ASSERT_NE(h1, nullptr);
  // The handle is cached and the same one is returned until a property changes.
  EXPECT_EQ(f.Handle(), h1);
  EXPECT_EQ(h1->Data().Height, -11);
  f.SetStyle({fsBold, fsItalic});
  f.SetName(u"Arial");
  HFONT h2 = f.Handle();
  ASSERT_NE(h2, nullptr);
  // The remade handle carries both changes made before it was fetched again.
  EXPECT_EQ(h2->Data().Style, TFontStyles(fsBold | fsItalic));
  EXPECT_EQ(h2->Data().Name, u"Arial");
  EXPECT_EQ(GetObjectType(h2), OBJ_FONT);
}

TEST(GraphicsFont, AssignCopiesEverythingAndFiresOnce) {
  TFont a, b;
  a.SetName(u"Segoe UI");
  a.SetHeight(-15);
  a.SetStyle({fsUnderline});
  a.SetColor(clBlue);
  a.SetCharset(GB2312_CHARSET);
  int calls = 0;
  b.OnChange = [&](TObject*) { ++calls; };
  b.Assign(&a);
  // Many properties copied at once fire OnChange only one time.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b.FontData(), a.FontData());
  b.Assign(&a);
  EXPECT_EQ(calls, 1) << "assigning equal values changes nothing";
}

TEST(GraphicsFont, AssignBetweenResolutionsKeepsThePointSize) {
  TFont a, b;
  a.SetSize(10);
  b.SetPixelsPerInch(144);
  b.Assign(&a);
  EXPECT_EQ(b.Size(), 10);
  // The point size is copied, not the pixel height: 10pt at 144 pixels per inch gives 10 * 144 /
  // 72 = 20, so -20.
  EXPECT_EQ(b.Height(), -20);
}

TEST(GraphicsFont, AssignFromAnotherClassFails) {
  TFont f;
  TPen p;
  // Assigning a pen to a font throws EConvertError rather than copying nothing.
  EXPECT_THROW(f.Assign(&p), EConvertError);
}

TEST(GraphicsPenBrush, Defaults) {
  TPen p;
  EXPECT_EQ(p.Color(), clBlack);
  EXPECT_EQ(p.Width(), 1);
  EXPECT_EQ(p.Style(), psSolid);
  EXPECT_EQ(p.Mode(), pmCopy);
  TBrush b;
  EXPECT_EQ(b.Color(), clWhite);
  EXPECT_EQ(b.Style(), bsSolid);
  EXPECT_EQ(b.Bitmap(), nullptr);
}

TEST(GraphicsPenBrush, ChangesNotifyAndRemakeHandles) {
  TPen p;
  int calls = 0;
  p.OnChange = [&](TObject*) { ++calls; };
  HPEN h = p.Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Color(), 0u);
  p.SetColor(clRed);
  p.SetWidth(3);
  p.SetStyle(psDot);
  p.SetMode(pmXor);
  // Each of the four setters changed a value and fired once; setting width 3 again below adds
  // nothing.
  EXPECT_EQ(calls, 4);
  p.SetWidth(3);
  EXPECT_EQ(calls, 4);
  HPEN h2 = p.Handle();
  // The pen handle stores a COLORREF, where red is the low byte, so clRed reads 0x0000FF.
  EXPECT_EQ(h2->Color(), 0x0000FFu);
  EXPECT_EQ(h2->Width(), 3);
  p.SetWidth(1);  // styles are for one-pixel pens
  EXPECT_EQ(p.Handle()->Style(), PS_DOT);
  p.SetStyle(psClear);
  // A clear pen uses the stock null pen instead of making a new one.
  EXPECT_EQ(p.Handle(), GetStockObject(NULL_PEN));

  TBrush b;
  calls = 0;
  b.OnChange = [&](TObject*) { ++calls; };
  b.SetColor(clBtnFace);  // system colours are resolved in the handle
  EXPECT_EQ(calls, 1);
  // The brush keeps clBtnFace as a system colour; only the handle turns it into an RGB value.
  EXPECT_EQ(b.Handle()->Color(), COLORREF(ColorToRGB(clBtnFace)));
  b.SetStyle(bsClear);
  // A clear brush uses the stock null brush, and the style change fires the second notification.
  EXPECT_EQ(b.Handle(), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(calls, 2);
}

TEST(GraphicsPenBrush, SettingAColourMakesAClearBrushSolid) {
  TBrush b;
  b.SetStyle(bsClear);
  // A colour is only visible with a fill, so setting one on a clear brush makes it solid again.
  b.SetColor(clWhite);
  EXPECT_EQ(b.Style(), bsSolid);
}

TEST(GraphicsPenBrush, AssignCopiesValues) {
  TPen a, b;
  a.SetColor(clLime);
  a.SetWidth(4);
  a.SetStyle(psDash);
  a.SetMode(pmNotXor);
  b.Assign(&a);
  EXPECT_EQ(b.Color(), clLime);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Style(), psDash);
  EXPECT_EQ(b.Mode(), pmNotXor);
  TBrush c, d;
  c.SetColor(clNavy);
  c.SetStyle(bsCross);
  d.Assign(&c);
  EXPECT_EQ(d.Color(), clNavy);
  EXPECT_EQ(d.Style(), bsCross);
}

TEST(GraphicsPenBrush, PublishedDefaultsDecideWhatIsStored) {
  TPen p;
  for (const char* name : {"Color", "Mode", "Style", "Width"}) {
    const TPropInfo* info = GetPropInfo(TPen::StaticClass(), name);
    ASSERT_NE(info, nullptr) << name;
    // Every property still at its published default reports IsDefault, which decides whether it is
    // written when streaming.
    EXPECT_TRUE(info->IsDefault(&p)) << name;
  }
  p.SetWidth(2);
  EXPECT_FALSE(GetPropInfo(TPen::StaticClass(), "Width")->IsDefault(&p));
  // Enum properties are read and written by their identifier names.
  EXPECT_EQ(GetEnumProp(&p, "Mode"), "pmCopy");
  SetEnumProp(&p, "Mode", "pmXor");
  EXPECT_EQ(p.Mode(), pmXor);
}

TEST(GraphicsFont, PublishedStyleReadsAndWritesAsASet) {
  TFont f;
  EXPECT_EQ(GetSetProp(&f, "Style"), "[]");
  // The set property takes the bracketed identifier list and is stored as the matching style bits.
  SetSetProp(&f, "Style", "[fsBold,fsStrikeOut]");
  EXPECT_EQ(f.Style(), (TFontStyleSet{fsBold, fsStrikeOut}));
  EXPECT_EQ(f.FontData().Style, TFontStyles(fsBold | fsStrikeOut));
  EXPECT_EQ(GetSetProp(&f, "Style"), "[fsBold,fsStrikeOut]");
  // Height is the stored property and Size is not, so only the height is written for a font.
  EXPECT_FALSE(IsStoredProp(&f, "Size"));
  EXPECT_TRUE(IsStoredProp(&f, "Height"));
}

}  // namespace
}  // namespace yx
