// Colours and their identifiers, fonts, pens, brushes and the canvas.
#include "platform/vcl/Graphics.h"

#include <cstring>
#include <mutex>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextLayout.h"

namespace yx {

// ---------------------------------------------------------------- colours

namespace {

// Pairs a name with its integer value; the colour and charset lookups share this layout.
struct TIdentValue {
  const char* Ident;
  int32_t Value;
};

// In the platform's order (GetColorValues lists them so).
constexpr TIdentValue kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuText", clMenuText},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
};

// Charset names with their numeric values, searched in order like kColors.
constexpr TIdentValue kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},        {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},     {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},     {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},    {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},   {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

// Linear search returning the first entry with the value; Ident is left untouched when nothing
// matches.
template <size_t N>
bool ValueToIdent(const TIdentValue (&Table)[N], int32_t Value, std::string& Ident) {
  for (const TIdentValue& e : Table)
    if (e.Value == Value) {
      Ident = e.Ident;
      return true;
    }
  return false;
}

template <size_t N>
bool IdentToValue(const TIdentValue (&Table)[N], const std::string& Ident, int32_t& Value) {
  // Both the wanted name and each entry pass through UpperKey before comparing. Names that differ
  // only in what UpperKey folds still match, and the first match wins.
  const std::string key = UpperKey(Ident);
  for (const TIdentValue& e : Table)
    if (UpperKey(e.Ident) == key) {
      Value = e.Value;
      return true;
    }
  return false;
}

// ColorToRGB turns the value into RGB, and the mask keeps the three low bytes, dropping the top
// byte so the result fits a COLORREF.
COLORREF ColorRef(TColor C) { return COLORREF(uint32_t(ColorToRGB(C)) & 0x00FFFFFFu); }

}  // namespace

bool ColorToIdent(int32_t Color, std::string& Ident) { return ValueToIdent(kColors, Color, Ident); }
bool IdentToColor(const std::string& Ident, int32_t& Color) { return IdentToValue(kColors, Ident, Color); }

// Known values print as their identifier. Others print as '$' followed by eight hex digits of the
// value read as unsigned.
String ColorToString(TColor Color) {
  std::string ident;
  if (ColorToIdent(Color, ident)) return Utf8ToUtf16(ident);
  return u"$" + IntToHex(uint32_t(Color), 8);
}

// Identifiers are tried before numbers. A number is accepted from INT32_MIN up to UINT32_MAX;
// values above INT32_MAX wrap through uint32_t, so 4294967295 becomes -1. Anything else throws
// EConvertError.
TColor StringToColor(const String& S) {
  int32_t v;
  if (IdentToColor(Utf16ToUtf8(S), v)) return v;
  int64_t n;
  if (TryStrToInt64(S, n) && n >= INT32_MIN && n <= int64_t(UINT32_MAX)) return TColor(int32_t(uint32_t(n)));
  throw EConvertError(u"'" + S + u"' is not a valid integer value");
}

void GetColorValues(const std::function<void(const String& Ident)>& Proc) {
  // Calls Proc once for each identifier, in kColors order.
  for (const TIdentValue& e : kColors) Proc(Utf8ToUtf16(e.Ident));
}

// These adapters narrow the 64-bit property value to 32 bits and widen it on the way back; a
// failed lookup leaves Value unchanged.
bool ColorToIdentProp(int64_t Value, std::string& Ident) { return ColorToIdent(int32_t(Value), Ident); }
bool IdentToColorProp(const std::string& Ident, int64_t& Value) {
  int32_t v;
  if (!IdentToColor(Ident, v)) return false;
  Value = v;
  return true;
}

bool CharsetToIdent(int32_t Charset, std::string& Ident) { return ValueToIdent(kCharsets, Charset, Ident); }
bool IdentToCharset(const std::string& Ident, int32_t& Charset) { return IdentToValue(kCharsets, Ident, Charset); }
bool CharsetToIdentProp(int64_t Value, std::string& Ident) { return CharsetToIdent(int32_t(Value), Ident); }
bool IdentToCharsetProp(const std::string& Ident, int64_t& Value) {
  int32_t v;
  if (!IdentToCharset(Ident, v)) return false;
  Value = v;
  return true;
}

// ---------------------------------------------------------------- enumerations

namespace {
// Each style doubles as a bit value: FontStyleFlags ORs the bits of the set members, and
// FontStyleSet turns the bits back into a set.
constexpr TFontStyle kFontStyles[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
}

TFontStyles FontStyleFlags(TFontStyleSet Style) {
  TFontStyles flags = 0;
  for (TFontStyle s : kFontStyles)
    if (Style.Contains(s)) flags = TFontStyles(flags | s);
  return flags;
}

TFontStyleSet FontStyleSet(TFontStyles Flags) {
  TFontStyleSet set;
  for (TFontStyle s : kFontStyles)
    if (Flags & s) set.Include(s);
  return set;
}

uint32_t TextFormatFlags(TTextFormat Format) {
  // Entry i maps TTextFormats value i, so the order must follow that enumeration. The last entry,
  // tfComposited, maps to 0 and adds no flag.
  static constexpr uint32_t kFlags[] = {
      DT_BOTTOM,        DT_CALCRECT,  DT_CENTER,     DT_EDITCONTROL, DT_END_ELLIPSIS,
      DT_PATH_ELLIPSIS, DT_EXPANDTABS, DT_EXTERNALLEADING, DT_LEFT, DT_MODIFYSTRING,
      DT_NOCLIP,        DT_NOPREFIX,  DT_RIGHT,      DT_RTLREADING,  DT_SINGLELINE,
      DT_TOP,           DT_VCENTER,   DT_WORDBREAK,  DT_HIDEPREFIX,  DT_NOFULLWIDTHCHARBREAK,
      DT_PREFIXONLY,    DT_TABSTOP,   DT_WORD_ELLIPSIS, 0 /* tfComposited */};
  uint32_t flags = 0;
  for (size_t i = 0; i < std::size(kFlags); ++i)
    if (Format.Contains(TTextFormats(i))) flags |= kFlags[i];
  return flags;
}

// ---------------------------------------------------------------- graphics objects

void TGraphicsObject::Changed() {
  // Fires OnChange only when a handler is assigned; TCanvas hooks this to drop its selected state.
  if (OnChange) OnChange(this);
}

// TFont

TFont::TFont() { FData.Color = clWindowText; }

TFont::~TFont() {
  if (FHandle) DeleteObject(FHandle);
}

// Size is not stored, since Height carries the same information and forms keep one value.
void TFont::Publish(TPublisher<TFont>& P) {
  P.Property("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetToIdentProp, IdentToCharsetProp);
  P.Property("Color", &TFont::Color, &TFont::SetColor).Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Height", &TFont::Height, &TFont::SetHeight);
  P.Property("Name", &TFont::Name, &TFont::SetName);
  P.Property("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  P.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  P.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  P.Property("Style", &TFont::Style, &TFont::SetStyle);
  P.Property("Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault);
}

// Every setter ends here. The cached handle is deleted, so Handle() builds a new one from FData on
// next use, and listeners then hear of the change.
void TFont::Changed() {
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  inherited::Changed();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    TFontData d = f->FData;
    // When the two fonts assume different pixel densities, the height is recomputed from the
    // source's point size, keeping the size in points: 9 points become -12 at 96 and -15 at 120.
    if (f->FPixelsPerInch != FPixelsPerInch) d.Height = -MulDiv(f->Size(), FPixelsPerInch, 72);
    SetFontData(d);
    return;
  }
  inherited::Assign(Source);
}

HFONT TFont::Handle() {
  // Created lazily from FData; it lives until Changed or the destructor.
  if (!FHandle) FHandle = CreateFontIndirect(&FData);
  return FHandle;
}

void TFont::SetFontData(const TFontData& Data) {
  // Equal data changes nothing, so no listener fires.
  if (Data == FData) return;
  FData = Data;
  Changed();
}

void TFont::SetName(const String& Value) {
  // An empty name is ignored and keeps the current face.
  if (Value.empty() || std::u16string(Value) == FData.Name) return;
  FData.Name = Value;
  Changed();
}

// A negative height is a character height in pixels, and Size converts it to points: -12 at 96
// gives -MulDiv(-12, 72, 96) = 9.
int TFont::Size() const { return -MulDiv(FData.Height, 72, FPixelsPerInch); }

// The reverse: 9 points at 96 give -MulDiv(9, 96, 72) = -12.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int Value) {
  if (Value == FData.Height) return;
  FData.Height = Value;
  Changed();
}

void TFont::SetStyle(TFontStyleSet Value) {
  // Compared as flags, so an equal set does not fire Changed.
  TFontStyles flags = FontStyleFlags(Value);
  if (flags == FData.Style) return;
  FData.Style = flags;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FData.Color) return;
  FData.Color = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FData.Charset) return;
  FData.Charset = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FData.Pitch) return;
  FData.Pitch = Value;
  Changed();
}

void TFont::SetOrientation(int Value) {
  if (Value == FData.Orientation) return;
  FData.Orientation = Value;
  Changed();
}

void TFont::SetQuality(TFontQuality Value) {
  if (Value == FData.Quality) return;
  FData.Quality = Value;
  Changed();
}

// TPen

TPen::TPen() = default;

TPen::~TPen() {
  if (FHandle) DeleteObject(FHandle);
}

void TPen::Publish(TPublisher<TPen>& P) {
  P.Property("Color", &TPen::Color, &TPen::SetColor).Default(clBlack).Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  P.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  P.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    // When all four fields already match, nothing changes and no notification is sent.
    if (p->FColor == FColor && p->FMode == FMode && p->FStyle == FStyle && p->FWidth == FWidth) return;
    FColor = p->FColor;
    FMode = p->FMode;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TPen::Changed() {
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  inherited::Changed();
}

HPEN TPen::Handle() {
  // A clear pen uses the stock null pen, which is neither cached in FHandle nor deleted.
  if (FStyle == psClear) return static_cast<HPEN>(GetStockObject(NULL_PEN));
  if (!FHandle) {
    int style = PS_SOLID;
    switch (FStyle) {
      case psDash: style = PS_DASH; break;
      case psDot:
      // psAlternate has no platform style of its own and draws dotted like psDot.
      case psAlternate: style = PS_DOT; break;
      case psDashDot: style = PS_DASHDOT; break;
      case psDashDotDot: style = PS_DASHDOTDOT; break;
      case psInsideFrame: style = PS_INSIDEFRAME; break;
      default: break;
    }
    // Mode is not part of the pen object; TCanvas applies it as a raster operation when selecting
    // the pen.
    FHandle = CreatePen(style, FWidth, ColorRef(FColor));
  }
  return FHandle;
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  // Negative widths are ignored.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}

// TBrush

TBrush::TBrush() = default;

TBrush::~TBrush() {
  if (FHandle) DeleteObject(FHandle);
}

void TBrush::Publish(TPublisher<TBrush>& P) {
  P.Property("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite).Idents(ColorToIdentProp, IdentToColorProp);
  P.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    // The bitmap is compared by pointer, so only the same object counts as equal.
    if (b->FColor == FColor && b->FStyle == FStyle && b->FBitmap == FBitmap) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->FBitmap;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TBrush::Changed() {
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  inherited::Changed();
}

HBRUSH TBrush::Handle() {
  // As with pens, a clear brush is a stock object kept outside the cache.
  if (FStyle == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (!FHandle) {
    // bsHorizontal .. bsDiagCross follow the hatch styles' order.
    if (FStyle >= bsHorizontal)
      FHandle = CreateHatchBrush(int(FStyle) - int(bsHorizontal), ColorRef(FColor));
    else
      FHandle = CreateSolidBrush(ColorRef(FColor));
  }
  return FHandle;
}

void TBrush::SetColor(TColor Value) {
  // Setting a colour makes a clear brush solid, as on the platform.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::SetBitmap(TBitmap* Value) {
  if (Value == FBitmap) return;
  FBitmap = Value;
  Changed();
}

// ---------------------------------------------------------------- canvas

struct TCanvas::TLock {
  // Recursive, so one thread may Lock the canvas again while holding it; FLockCount counts the
  // nesting.
  std::recursive_mutex Mutex;
};

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FLock(std::make_unique<TLock>()) {
  // The canvas owns its three objects. Each change callback clears the matching selected state, so
  // the next drawing call reselects it.
  FFont->SetOwner(this);
  FPen->SetOwner(this);
  FBrush->SetOwner(this);
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  FPen->OnChange = [this](TObject* s) { PenChanged(s); };
  FBrush->OnChange = [this](TObject* s) { BrushChanged(s); };
}

TCanvas::~TCanvas() {
  // Deselects the canvas's objects from any attached DC before the members are destroyed. Clearing
  // the callbacks stops them calling back into this canvas.
  SetHandle(nullptr);
  FFont->OnChange = nullptr;
  FPen->OnChange = nullptr;
  FBrush->OnChange = nullptr;
}

HDC TCanvas::Handle() {
  // Makes a DC on demand; if CreateHandle cannot make one, this returns null.
  RequiredState({csHandleValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  // A new DC starts with only csHandleValid, so font, pen and brush are selected again on first
  // use. Its current position becomes the pen position.
  if (FHandle == Value) return;
  if (FHandle) DeselectHandles();
  FHandle = Value;
  FState = Value ? TCanvasState{csHandleValid} : TCanvasState{};
  if (Value) {
    TPoint p;
    if (GetCurrentPositionEx(Value, &p)) FPenPos = p;
  }
}

void TCanvas::DeselectHandles() {
  // Stock objects replace the canvas's own only if any of them was selected; all three valid bits
  // are cleared either way.
  if (FHandle && !(FState * TCanvasState{csPenValid, csBrushValid, csFontValid}).Empty()) {
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
  FState -= TCanvasState{csPenValid, csBrushValid, csFontValid};
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  // Only the missing states are set up, the handle first because the others select into it. If
  // CreateHandle leaves no DC, the rest is skipped.
  TCanvasState needed = ReqState - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) return;
    FState += csHandleValid;
  }
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
  SelectObject(FHandle, FFont->Handle());
  // Text colour comes from the font, so a font change needs reselecting to update it too.
  SetTextColor(FHandle, ColorRef(FFont->Color()));
  FState += csFontValid;
}

void TCanvas::CreatePen() {
  // Indexed by TPenMode's position, so the 16 entries must follow that enumeration's order.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,   R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
  SelectObject(FHandle, FPen->Handle());
  SetROP2(FHandle, kRop2[size_t(FPen->Mode())]);
  FState += csPenValid;
}

void TCanvas::CreateBrush() {
  SelectObject(FHandle, FBrush->Handle());
  // A hatch leaves its gaps alone: only a solid brush draws an opaque
  // background (text cells, hatch gaps).
  if (FBrush->Style() == bsSolid) {
    SetBkColor(FHandle, ColorRef(FBrush->Color()));
    SetBkMode(FHandle, OPAQUE);
  } else {
    SetBkColor(FHandle, ~ColorRef(FBrush->Color()) & 0x00FFFFFFu);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState += csBrushValid;
}

void TCanvas::FontChanged(TObject*) {
  // Clearing the bit makes the next drawing call reselect the font; the stock font is selected in
  // its place meanwhile.
  if (FState.Contains(csFontValid)) {
    FState -= csFontValid;
    if (FHandle) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
}

void TCanvas::PenChanged(TObject*) {
  if (FState.Contains(csPenValid)) {
    FState -= csPenValid;
    if (FHandle) SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (FState.Contains(csBrushValid)) {
    FState -= csBrushValid;
    if (FHandle) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  }
}

// Copies the given object's values into the canvas's own objects; the canvas keeps its objects and
// the caller keeps Value.
void TCanvas::SetFont(TFont* Value) { FFont->Assign(Value); }
void TCanvas::SetPen(TPen* Value) { FPen->Assign(Value); }
void TCanvas::SetBrush(TBrush* Value) { FBrush->Assign(Value); }

// Forces all three objects to be reselected on the next drawing call.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  // Reads the DC's live position when there is one; otherwise it returns the last cached position.
  if (FHandle && GetCurrentPositionEx(FHandle, &p)) FPenPos = p;
  return FPenPos;
}

void TCanvas::SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  if (FHandle) GetClipBox(FHandle, &r);
  return r;
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  FPenPos = TPoint(X, Y);
  if (FHandle) MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  // Drawing calls bracket their work with Changing and Changed. If no DC can be had, the
  // notifications still fire but nothing is drawn.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FPenPos = TPoint(X, Y);
  if (FHandle) ::yx::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (FHandle) ::yx::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (FHandle) ::yx::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (FHandle) ::yx::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  // An empty list returns before any notification.
  if (Points.empty()) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (FHandle) ::yx::Polygon(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (FHandle) ::yx::Polyline(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // The brush handle is passed directly, while RequiredState still sets the brush and background
  // state in the DC.
  if (FHandle) ::yx::FillRect(FHandle, &R, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (FHandle) ::yx::FrameRect(FHandle, &R, FBrush->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (FHandle) ::yx::DrawFocusRect(FHandle, &R);
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  // Without a DC the result is CLR_INVALID taken as a colour.
  if (!FHandle) return TColor(CLR_INVALID);
  return TColor(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  if (FHandle) SetPixel(FHandle, X, Y, ColorRef(Value));
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) { Draw(X, Y, Graphic, 255); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic, uint8_t Opacity) {
  if (!Graphic || Graphic->Empty()) return;
  // Draws at the graphic's own size. An opacity of 255 means a plain draw; anything lower means a
  // blended one.
  StretchDraw(TRect(X, Y, X + Graphic->Width(), Y + Graphic->Height()), Graphic, Opacity);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) { StretchDraw(R, Graphic, 255); }

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic, uint8_t Opacity) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  if (FHandle) {
    if (Opacity == 255)
      Graphic->Draw(this, R);
    else
      Graphic->DrawTransparent(this, R, Opacity);
  }
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // Handle() on the source makes its DC if needed. Same-size rectangles copy with BitBlt, others
  // scale with StretchBlt, both using FCopyMode as the raster operation.
  HDC src = Canvas->Handle();
  if (FHandle && src) {
    if (Dest.Width() == Source.Width() && Dest.Height() == Source.Height())
      BitBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
             DWORD(FCopyMode));
    else
      StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
                 Source.Width(), Source.Height(), DWORD(FCopyMode));
  }
  Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  if (FHandle) {
    // ETO_CLIPPED is removed because no clip rectangle is passed. Afterwards the pen position
    // moves to the end of the text, so a following TextOut at PenPos continues the line.
    ExtTextOutW(FHandle, X, Y, UINT(FTextFlags) & ~ETO_CLIPPED, nullptr, Text.data(), UINT(Text.size()), nullptr);
    MoveTo(X + TextWidth(Text), Y);
  }
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  if (FHandle) {
    UINT options = ETO_CLIPPED | UINT(FTextFlags);
    // Unless the brush is clear, the rectangle behind the text is also filled with the background
    // colour, besides clipping.
    if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOutW(FHandle, X, Y, options, &R, Text.data(), UINT(Text.size()), nullptr);
  }
  Changed();
}

void TCanvas::TextRect(TRect& R, String& Text, TTextFormat Format) {
  // DT_MODIFYSTRING is stripped, so Text is never rewritten though it is passed by reference.
  uint32_t flags = TextFormatFlags(Format) & ~DT_MODIFYSTRING;
  DrawText(Text, R, flags);
}

int TCanvas::DrawText(const String& Text, TRect& R, uint32_t Flags) {
  // Measuring with DT_CALCRECT draws nothing and sends no change notifications. Without a DC it
  // still measures from the font data, while drawing without one returns 0.
  const bool measure = (Flags & DT_CALCRECT) != 0;
  if (!measure) Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  int h = 0;
  if (FHandle) {
    h = DrawTextW(FHandle, Text.data(), int(Text.size()), &R, Flags & ~DT_MODIFYSTRING);
  } else if (measure) {
    h = DrawTextFormatted(nullptr, FFont->FontData(), Text, R, Flags & ~DT_MODIFYSTRING, 0);
  }
  if (!measure) Changed();
  return h;
}

TSize TCanvas::TextExtent(const String& Text) {
  RequiredState({csHandleValid, csFontValid});
  TSize s;
  // Falls back on layout from the font data when there is no DC or the call fails.
  if (FHandle && GetTextExtentPoint32W(FHandle, Text.data(), int(Text.size()), &s)) return s;
  return ::yx::TextExtent(FFont->FontData(), Text);
}

void TCanvas::Lock() {
  FLock->Mutex.lock();
  ++FLockCount;
}

void TCanvas::Unlock() {
  // Unlock without a matching Lock is ignored.
  if (FLockCount <= 0) return;
  --FLockCount;
  FLock->Mutex.unlock();
}

bool TCanvas::TryLock() {
  // A failed try leaves the count untouched.
  if (!FLock->Mutex.try_lock()) return false;
  ++FLockCount;
  return true;
}

// ---------------------------------------------------------------- TBitmap32Canvas

TBitmap32Canvas::TBitmap32Canvas(TBitmap32* Bitmap) : FBitmap(Bitmap) {}

TBitmap32Canvas::~TBitmap32Canvas() { FreeContext(); }

void TBitmap32Canvas::SetBitmap(TBitmap32* Value) {
  if (Value == FBitmap) return;
  // The old DC belongs to the old bitmap; the next drawing call makes one for the new bitmap.
  FreeContext();
  FBitmap = Value;
}

void TBitmap32Canvas::CreateHandle() {
  if (!FBitmap) return;
  // Makes a DC over the bitmap's surface when a handle is first required; with no bitmap there is
  // no DC.
  FDC = CreateSurfaceDC(FBitmap);
  SetHandle(FDC);
}

void TBitmap32Canvas::FreeContext() {
  if (!FDC) return;
  // Detached first, so the canvas deselects its objects before the DC is deleted.
  SetHandle(nullptr);
  DeleteDC(FDC);
  FDC = nullptr;
}

}  // namespace yx
