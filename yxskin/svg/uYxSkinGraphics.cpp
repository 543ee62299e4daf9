#include "yxskin/svg/uYxSkinGraphics.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

// --- TYxStrokeBrush ----------------------------------------------------------

void TYxStrokeBrush::SetStrokeWidth(float Value) {
  if (FStrokeWidth != Value) {
    FStrokeWidth = Value;
    Changed();
  }
}

void TYxStrokeBrush::PolyPolygonFS(TBitmap32&, const TArrayOfArrayOfFloatPoint&, const std::vector<bool>&,
                                   const TAffineTransformation*) {}

void TYxStrokeBrush::PolygonFS(TBitmap32&, const TArrayOfFloatPoint&, bool, const TAffineTransformation*) {}

// --- The strict path reader ----------------------------------------------------

namespace {

bool IsBlank(char C) { return C == '\t' || C == '\n' || C == '\r' || C == ' '; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The path text is single-byte; messages show its characters as Latin-1.
String CharText(char C) { return String(1, char16_t(uint8_t(C))); }

}  // namespace

// A cursor over the path text with the reading steps of the renderer.
class TStrictPathReader {
 public:
  explicit TStrictPathReader(const std::string& Text) : FText(Text) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  char Current() const { return FText[FPos]; }
  void Next() { ++FPos; }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(FText[FPos])) ++FPos;
  }
  void SkipBlanksAndCommas() {
    while (!AtEnd() && (IsBlank(FText[FPos]) || FText[FPos] == ',')) ++FPos;
  }

  // Sign, digits, fraction, exponent, converted with "." as the separator
  // whatever the user's locale. Raises "No Data" at the end of the text and
  // EConvertError for text that is no number (a lone sign, a letter).
  double Number() {
    if (AtEnd()) throw Exception(String(u"No Data"));
    size_t start = FPos;
    if (FText[FPos] == '+' || FText[FPos] == '-') ++FPos;
    SkipDigits();
    if (!AtEnd() && FText[FPos] == '.') {
      ++FPos;
      SkipDigits();
    }
    if (!AtEnd() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      ++FPos;
      if (!AtEnd() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
      SkipDigits();
    }
    String text;
    for (size_t i = start; i < FPos; ++i) text += char16_t(uint8_t(FText[i]));
    return StrToFloat(text);
  }

  // A number followed by blanks (H, V and the arc's rotation).
  double Single() {
    double v = Number();
    SkipBlanks();
    return v;
  }

  // x, blanks and commas, y, blanks; Shift adds 1.5 to x.
  TFloatPoint Point(bool Shift) {
    double x = Number();
    SkipBlanksAndCommas();
    double y = Number();
    SkipBlanks();
    if (Shift) x += 1.5;
    return FloatPoint(TFloat(x), TFloat(y));
  }

  // One flag character ("1" is true, anything else false), with blanks and
  // commas skipped around it.
  bool Flag() {
    SkipBlanksAndCommas();
    if (AtEnd()) throw Exception(String(u"No Data"));
    bool on = FText[FPos] == '1';
    ++FPos;
    SkipBlanksAndCommas();
    return on;
  }

 private:
  void SkipDigits() {
    while (!AtEnd() && IsDigit(FText[FPos])) ++FPos;
  }

  const std::string& FText;
  size_t FPos = 0;
};

namespace {

bool IsCommandLetter(char C) {
  switch (C) {
    case 'A': case 'C': case 'H': case 'L': case 'M': case 'Q': case 'S': case 'T': case 'V': case 'Z':
    case 'a': case 'c': case 'h': case 'l': case 'm': case 'q': case 's': case 't': case 'v': case 'z':
      return true;
    default:
      return false;
  }
}

bool StartsNumber(char C) { return C == '+' || C == '-' || C == '.' || IsDigit(C); }

}  // namespace

// --- TYxSVGPathRenderer --------------------------------------------------------

TYxSVGPathRenderer::TYxSVGPathRenderer(TBitmap32* ABitmap32)
    : FCanvas32(std::make_unique<TCanvas32>(ABitmap32)) {}

// The canvas owns the brushes and frees them with itself.
TYxSVGPathRenderer::~TYxSVGPathRenderer() = default;

void TYxSVGPathRenderer::SetPath(const std::string& Value) {
  if (FPath == Value) return;
  FPath = Value;
  Refresh();
}

void TYxSVGPathRenderer::Refresh() {
  TBrushCollection& brushes = FCanvas32->Brushes();
  if (FFill) {
    brushes.Remove(FFill);
    FFill = nullptr;
  }
  if (FStroke) {
    brushes.Remove(FStroke);
    FStroke = nullptr;
  }
  if (FColors.Contains(pcFill)) {
    FFill = brushes.Add<TSolidBrush>();
    FFill->SetFillColor(yx::SetAlpha(Color32(FFillColor), FAlpha));
  }
  if (FColors.Contains(pcStroke)) {
    // The stroke is always opaque: Alpha belongs to the fill.
    FStroke = brushes.Add<TStrokeBrush>();
    FStroke->SetFillColor(Color32(FStrokeColor));
    FStroke->SetStrokeWidth(TFloat(FStrokeWidth));
    FStroke->SetFillMode(pfWinding);
  }
  RenderPath(FPath);
}

void TYxSVGPathRenderer::RenderPath(const std::string& APath) {
  TStrictPathReader r(APath);
  r.SkipBlanks();
  if (r.AtEnd()) return;
  if (r.Current() != 'M' && r.Current() != 'm')
    throw Exception(u"Unknown first command (" + CharText(r.Current()) + u")");
  r.Next();
  r.SkipBlanks();
  TCanvas32& c = *FCanvas32;
  // The first point is read before the path starts, so "m" is relative to
  // the origin either way.
  TFloatPoint first = r.Point(false);
  c.BeginPath();
  // What was read of a path that fails is dropped, not left on the canvas
  // for the next EndPath to draw.
  TScopeExit dropOnFailure([&] { c.Clear(); });
  ReadCommands(r, first);
  dropOnFailure.Dismiss();
}

void TYxSVGPathRenderer::ReadCommands(TStrictPathReader& r, TFloatPoint First) {
  TCanvas32& c = *FCanvas32;
  c.MoveTo(First);
  char cmd = 'L';
  while (!r.AtEnd()) {
    char ch = r.Current();
    if (StartsNumber(ch)) {
      // Repeats the current command. Close reads no numbers, so a number
      // after it cannot belong to it.
      if (cmd == 'Z' || cmd == 'z') throw Exception(u"Unknown command (" + CharText(ch) + u")");
    } else if (IsCommandLetter(ch)) {
      cmd = ch;
      r.Next();
      r.SkipBlanks();
    } else {
      throw Exception(u"Unknown command (" + CharText(ch) + u")");
    }
    bool relative = cmd >= 'a' && cmd <= 'z';
    TFloatPoint o = relative ? c.CurrentPoint() : TFloatPoint();
    switch (cmd) {
      case 'M': case 'm': {
        TFloatPoint p = r.Point(true) + o;
        c.EndPath();
        c.BeginPath();
        c.MoveTo(p);
        // Numbers after a move repeat as absolute lines, after m as well:
        // this reader has always worked so, and drawings written for it
        // rely on it.
        cmd = 'L';
        break;
      }
      case 'L': case 'l':
        c.LineTo(r.Point(true) + o);
        break;
      case 'H': case 'h':
        c.HorizontalLineTo(TFloat(r.Single()) + o.X);
        break;
      case 'V': case 'v':
        c.VerticalLineTo(TFloat(r.Single()) + o.Y);
        break;
      case 'C': case 'c': {
        TFloatPoint c1 = r.Point(true) + o;
        TFloatPoint c2 = r.Point(true) + o;
        TFloatPoint p = r.Point(true) + o;
        c.CurveTo(c1, c2, p);
        break;
      }
      case 'S': case 's': {
        TFloatPoint c2 = r.Point(true) + o;
        TFloatPoint p = r.Point(true) + o;
        c.CurveTo(c2, p);
        break;
      }
      case 'Q': case 'q': {
        TFloatPoint c1 = r.Point(true) + o;
        TFloatPoint p = r.Point(true) + o;
        c.ConicTo(c1, p);
        break;
      }
      case 'T': case 't':
        c.ConicTo(r.Point(true) + o);
        break;
      case 'A': case 'a':
        // Read and dropped: radii, rotation, the two flags, the end point.
        r.Point(true);
        r.Single();
        r.Flag();
        r.Flag();
        r.Point(true);
        break;
      case 'Z': case 'z':
        c.ClosePath();
        break;
      default:
        break;
    }
  }
  c.EndPath();
}

// --- Persistent brush and pen ---------------------------------------------------

void TYxBrush::Publish(TPublisher<TYxBrush>& P) {
  P.Property("Color", &TYxBrush::GetColor, &TYxBrush::SetColor).Default(9134950);
  P.Property("Visible", &TYxBrush::GetVisible, &TYxBrush::SetVisible).Default(true);
  P.Property("OnChanged", &TYxBrush::FOnChanged);
}

void TYxBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TYxBrush*>(Source)) {
    SetColor(b->FColor);
    SetVisible(b->FVisible);
    return;
  }
  inherited::Assign(Source);
}

void TYxBrush::DoChanged() {
  if (FOnChanged) FOnChanged(this);
}

void TYxBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  DoChanged();
}

void TYxBrush::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  DoChanged();
}

void TYxPen::Publish(TPublisher<TYxPen>& P) {
  P.Property("Style", &TYxPen::GetStyle, &TYxPen::SetStyle).Default(TYxPenStyle::psSolid);
  P.Property("Width", &TYxPen::GetWidth, &TYxPen::SetWidth).Default(1);
}

void TYxPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TYxPen*>(Source)) {
    SetWidth(p->FWidth);
    SetStyle(p->FStyle);
  }
  inherited::Assign(Source);
}

void TYxPen::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  DoChanged();
}

void TYxPen::SetStyle(TYxPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  DoChanged();
}

void TYxSVGPathRenderer::Publish(TPublisher<TYxSVGPathRenderer>& P) {
  P.Property("FillColor", &TYxSVGPathRenderer::GetFillColor, &TYxSVGPathRenderer::SetFillColor).Default(clWhite);
  P.Property("StrokeWidth", &TYxSVGPathRenderer::GetStrokeWidth, &TYxSVGPathRenderer::SetStrokeWidth).Default(1);
  P.Property("StrokeColor", &TYxSVGPathRenderer::GetStrokeColor, &TYxSVGPathRenderer::SetStrokeColor)
      .Default(clBlue);
  P.Property("Alpha", &TYxSVGPathRenderer::GetAlpha, &TYxSVGPathRenderer::SetAlpha).Default(255);
  P.Property("Path", &TYxSVGPathRenderer::GetPathText, &TYxSVGPathRenderer::SetPathText);
  P.Property("Colors", &TYxSVGPathRenderer::GetColors, &TYxSVGPathRenderer::SetColors)
      .Default(TYxSVGPathColors{pcFill, pcStroke});
}

String TYxSVGPathRenderer::GetPathText() const {
  // Single-byte text: each byte is one character.
  String s;
  s.reserve(FPath.size());
  for (unsigned char ch : FPath) s.push_back(char16_t(ch));
  return s;
}

void TYxSVGPathRenderer::SetPathText(const String& Value) {
  std::string s;
  s.reserve(Value.size());
  for (char16_t ch : Value) s.push_back(ch < 256 ? char(ch) : '?');
  SetPath(s);
}

}  // namespace yx
