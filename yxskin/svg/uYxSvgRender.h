#pragma once
// The library's own SVG engine: a tolerant reader that builds a TSvgNode
// tree, presentation properties and style sheets, SMIL and CSS animations
// evaluated at any time, and a painter that rasterises the tree into a
// TBitmap32 with solid fills and strokes.
//
// Nothing here throws and nothing needs a well-formed document: what the
// reader does not understand it skips, unreadable numbers read as 0,
// unknown elements draw nothing.
//
// Limits that keep hostile input harmless (each is far beyond what icons
// and illustrations use):
//  - the tree is at most kSvgMaxDepth (256) elements deep; elements nested
//    deeper are dropped with their content, so every recursive walk of the
//    tree is bounded;
//  - at most kSvgMaxCssAnimations animation elements are synthesised from
//    style-sheet animations per document;
//  - one element's geometry holds at most kSvgMaxPathPoints points (further
//    path commands are ignored) and a stroke is cut into at most
//    kSvgMaxDashesPerPolygon dashes per polygon (a finer pattern is stroked
//    solid, which is what it looks like at that density);
//  - pixel coordinates are clamped to +-kSvgMaxCoord (NaN becomes 0) and
//    stroke widths to kSvgMaxStrokeWidth pixels before rasterising;
//  - RenderAt and RenderSvgToBitmap32 refuse targets wider or taller than
//    kSvgMaxRasterSide or larger than kSvgMaxRasterPixels pixels.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/Paths.h"
#include "platform/gfx/VectorUtils.h"
#include "platform/rtl/Exceptions.h"

namespace yx {

constexpr int kSvgMaxDepth = 256;
constexpr int kSvgMaxCssAnimations = 4096;
constexpr size_t kSvgMaxPathPoints = size_t(1) << 21;
constexpr int kSvgMaxDashesPerPolygon = 20000;
constexpr double kSvgMaxCoord = 1e7;
constexpr double kSvgMaxStrokeWidth = 1e6;
constexpr int kSvgMaxRasterSide = 16384;
constexpr int64_t kSvgMaxRasterPixels = int64_t(1) << 26;

// ---------------------------------------------------------------------------
// Name=value lists
// ---------------------------------------------------------------------------

// An ordered list of name=value entries with the rules of the run-time
// library's string list in its default settings: names compare without
// regard to (ASCII) case; assigning to an existing name replaces its value
// in place, to a new name appends; assigning the empty string removes the
// entry, so no entry ever has an empty value.
class TSvgAttrList {
 public:
  int Count() const { return int(FItems.size()); }
  const String& Names(int Index) const { return FItems[size_t(Index)].first; }
  const String& ValueFromIndex(int Index) const { return FItems[size_t(Index)].second; }
  int IndexOfName(std::u16string_view Name) const;
  // The value, or the empty string when the name is absent.
  String Values(std::u16string_view Name) const;
  // The stored value or nullptr (no copy).
  const String* Find(std::u16string_view Name) const;
  void SetValues(std::u16string_view Name, const String& Value);
  void Clear() { FItems.clear(); }
  // The entries as "name=value" lines, for diagnostics and tests.
  String Text() const;

 private:
  std::vector<std::pair<String, String>> FItems;
};

// ---------------------------------------------------------------------------
// Reading: node tree, numbers and lists
// ---------------------------------------------------------------------------

// One element of a document. A node owns its children; the root is owned by
// whoever parsed it.
class TSvgNode {
 public:
  TSvgNode() = default;
  explicit TSvgNode(String ATag) : Tag(std::move(ATag)) {}
  TSvgNode(const TSvgNode&) = delete;
  TSvgNode& operator=(const TSvgNode&) = delete;
  virtual ~TSvgNode() = default;

  String Tag;            // name without namespace prefix, lower case
  TSvgAttrList Attrs;    // attributes as written (names keep their case)
  String Text;           // character content, kept only for style elements
  std::vector<std::unique_ptr<TSvgNode>> Children;
  double BeginTime = 0;          // resolved begin of an animation element, seconds
  bool BeginResolved = false;    // BeginTime has been computed
  bool BeginInProgress = false;  // begin resolution under way (breaks cycles)
  double LoopPeriod = 0;         // period of a chained animation loop, 0 = none

  String Attr(std::u16string_view Name) const { return Attrs.Values(Name); }
  // The stored value without a copy (empty when absent); valid while the
  // attribute is not changed.
  std::u16string_view AttrView(std::u16string_view Name) const {
    const String* v = Attrs.Find(Name);
    return v ? std::u16string_view(*v) : std::u16string_view();
  }
  bool HasAttr(std::u16string_view Name) const { return Attrs.IndexOfName(Name) >= 0; }
  int ChildCount() const { return int(Children.size()); }
  TSvgNode* Child(int Index) const { return Children[size_t(Index)].get(); }
};

// Root of the tree, or nullptr when the text holds no element.
std::unique_ptr<TSvgNode> ParseSvgDocument(std::u16string_view Text);
// Fills Node.Attrs from the text of a start tag after its name.
void ParseSvgAttributes(std::u16string_view TagText, TSvgNode& Node);
// Decodes the five predefined entities and character references
// (&#32; &#x20;) in one left-to-right pass; anything else that starts with
// "&" stays as written.
String DecodeXmlEntities(std::u16string_view Value);
// The part after the first ":"; the name itself when it has none.
String StripNamespacePrefix(std::u16string_view Name);

// A cursor over a text that yields numbers one by one. Pos is 1-based. The
// scanner refers to the text; the text must outlive it.
struct TNumScanner {
  std::u16string_view S;
  int Pos = 1;
  int Len = 0;
};
void InitNumScanner(TNumScanner& Scanner, std::u16string_view Source);
// Skips blanks, commas, tabs and line breaks, then reads one number token
// (sign, digits, one ".", one exponent). False, with Value 0 and the cursor
// left on the offending character, when no character could be taken.
bool NextNumber(TNumScanner& Scanner, double& Value);
// Leading spaces, sign, digits, fraction, exponent; the rest is ignored.
// Never fails: unreadable text gives 0.
double ParseSvgNumber(std::u16string_view Text);
// ParseSvgNumber after dropping a trailing "px" (any case); other units are
// not converted.
double ParseSvgLength(std::u16string_view Text);
// Reads numbers with NextNumber into Values[0..HighIndex]; the count read.
int ParseNumberList(std::u16string_view Text, double* Values, int HighIndex);
// Pieces between ";" separators, each trimmed; always adds the last piece.
void SplitSemicolonList(std::u16string_view Text, std::vector<String>& List);
// Runs of characters above code 32.
void SplitWhitespace(std::u16string_view Text, std::vector<String>& List);
// Pieces between separators, untrimmed; always adds the last piece.
void SplitOnChar(std::u16string_view Text, char16_t Separator, std::vector<String>& List);
// Pieces between commas outside parentheses, each trimmed.
void SplitTopLevelCommas(std::u16string_view Text, std::vector<String>& List);
// Shortest general text (15 significant digits) with "." as separator.
String FloatToSvgStr(double Value);

// ---------------------------------------------------------------------------
// Styles, colours and transforms
// ---------------------------------------------------------------------------

// A point (x, y) maps to (a*x + c*y + e, b*x + d*y + f).
struct TSvgMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// The drawing state handed from parent to child.
struct TSvgContext {
  TSvgMatrix Matrix;
  TColor32 FillColor = 0xFF000000;
  bool HasFill = true;
  double FillOpacity = 1;
  double Opacity = 1;
  bool EvenOdd = false;
  double Time = 0;
  TColor32 StrokeColor = 0xFF000000;
  bool HasStroke = false;
  double StrokeOpacity = 1;
  double StrokeWidth = 1;
  String DashArray;
  double DashOffset = 0;
  int LineCap = 0;   // 0 butt, 1 round, 2 square
  int LineJoin = 0;  // 0 miter, 1 round, 2 bevel
};

// True and an opaque colour for a colour text; False (colour opaque black)
// for "none", "transparent", empty text and a "#" with fewer than three
// digits. Unknown words and paint references paint opaque black (True).
bool ParseSvgColor(std::u16string_view Text, TColor32& Color);
TColor32 HslToColor32(double H, double S, double L);
// Alpha := round(alpha * Factor), clamped to 0..255; channels kept.
TColor32 ApplyOpacityToColor(TColor32 Color, double Factor);
// Applies one presentation property (Name in lower case) to the context.
void ApplyStyleProperty(std::u16string_view Name, std::u16string_view Value, TSvgContext& Ctx);
// The node's presentation attributes, then its style attribute; animated
// values (may be empty) replace both.
void ApplyNodeStyle(const TSvgNode& Node, const TSvgAttrList& Animated, TSvgContext& Ctx);
TSvgMatrix ParseTransform(std::u16string_view Text);
// A*B: B applied first, then A.
TSvgMatrix MatrixMultiply(const TSvgMatrix& A, const TSvgMatrix& B);
TSvgMatrix MatrixIdentity();
TSvgMatrix MatrixTranslate(double Tx, double Ty);
TSvgMatrix MatrixScale(double Sx, double Sy);
TSvgMatrix MatrixRotate(double AngleDeg);
// The trimmed value of Name in a declaration text, or empty.
String GetStyleProperty(std::u16string_view Declarations, std::u16string_view Name);
// Applies the document's style elements to the tree (once per document).
void ApplyStyleSheets(TSvgNode& Root);
bool MatchSelector(std::u16string_view Selector, const TSvgNode& Node);
// The text of a declaration list or style sheet without /* ... */ comments
// (an unterminated comment removes the rest).
String RemoveCssComments(std::u16string_view Text);

// ---------------------------------------------------------------------------
// Geometry and painting
// ---------------------------------------------------------------------------

// The engine's own path object: the operations of TFlattenedPath that the
// readers use (MoveTo, LineTo, CurveTo, ConicTo, ClosePath with the same
// polygon rules), with all polygons in one reused point array so that
// drawing element after element allocates nothing once warmed up. Curves
// are flattened by uniform steps chosen so that no point of the curve is
// further than 0.25 user units from the polyline, as TFlattenedPath's
// default tolerance. At most kSvgMaxPathPoints points are kept.
class TSvgPathBuilder {
 public:
  static constexpr double kTolerance = 0.25;
  static constexpr int kMaxCurveSteps = 4096;

  void Clear();
  void MoveTo(double X, double Y);
  void LineTo(double X, double Y);
  void CurveTo(double X1, double Y1, double X2, double Y2, double X, double Y);
  void ConicTo(double X1, double Y1, double X, double Y);
  void ClosePath();

  // All points; polygon i is [Ends[i-1], Ends[i]) (from 0 for the first).
  const TArrayOfFloatPoint& Points() const { return FPoints; }
  const std::vector<uint32_t>& Ends() const { return FEnds; }
  size_t PointCount() const { return FPoints.size(); }
  // The finished polygons as separate arrays.
  TArrayOfArrayOfFloatPoint Polygons() const;

 private:
  void Push(double X, double Y);
  void Finish();
  void StartIfEmpty();

  TArrayOfFloatPoint FPoints;
  std::vector<uint32_t> FEnds;
  size_t FCurStart = 0;
  double FCurX = 0, FCurY = 0;
};

// Draws the document into Bmp, which is resized to W x H (both >= 1),
// cleared to transparent and set to dmBlend. The viewBox (or width and
// height) is fitted uniformly and centred. The bitmap's CombineMode is kept:
// with cmBlend (the default) translucent paint is blended against the
// cleared transparent black, as the class library does; set cmMerge first
// for straight-alpha pictures (files, compositing elsewhere).
void RenderSvgRoot(const TSvgNode& Root, TBitmap32& Bmp, int W, int H, float Opacity, bool UseOverride,
                   TColor32 OverrideColor, double Time);
// Draws one node (and the children of groups) with the parent's context.
void RenderSvgNode(TBitmap32& Bmp, const TSvgNode& Node, const TSvgContext& ParentCtx, bool UseOverride,
                   TColor32 OverrideColor);
// True when all four numbers of viewBox (or viewbox) are present.
bool ReadViewBox(const TSvgNode& Node, double& MinX, double& MinY, double& Width, double& Height);
// Path data into the path object, in user units.
void ParsePathData(TFlattenedPath& Path, std::u16string_view Data);
void ParsePathData(TSvgPathBuilder& Path, std::u16string_view Data);
// Elliptical arc from (X1, Y1) to (X2, Y2) as line segments of at most 10
// degrees; a zero radius gives a straight line.
void AppendArc(TFlattenedPath& Path, double X1, double Y1, double Rx, double Ry, double RotationDeg,
               bool LargeArc, bool Sweep, double X2, double Y2);
// Closed 36-segment ellipse.
void AppendEllipse(TFlattenedPath& Path, double Cx, double Cy, double Rx, double Ry);
// Closed rectangle, with 36-segment quarter ellipses at the corners when a
// radius is positive.
void AppendRoundRect(TFlattenedPath& Path, double X, double Y, double W, double H, double Rx, double Ry);
// Pairs of numbers: a move to the first, lines to the others.
void AppendPolyline(TFlattenedPath& Path, std::u16string_view Points, bool Closed);
// The polygons of path data in user units (empty for blank text).
TArrayOfArrayOfFloatPoint FlattenSvgPathData(std::u16string_view Data);

// ---------------------------------------------------------------------------
// Animation
// ---------------------------------------------------------------------------

bool IsAnimationTag(std::u16string_view Tag);
// Style sheets and CSS animations applied, begin times and loop periods
// resolved. Run once per parsed tree before drawing.
void PrepareSvgDocument(TSvgNode& Root);
// The node's animated attribute values at Time; Matrix and HasMatrix tell
// the combined matrix of its active animateTransform children.
void EvaluateAnimations(const TSvgNode& Node, TSvgAttrList& Values, TSvgMatrix& Matrix, bool& HasMatrix,
                        double Time);
// Longest animation time below the node in seconds.
double ComputeDuration(const TSvgNode& Node, bool& HasAnimation);
// Inserts animation children equivalent to a CSS animation declaration
// block (Keyframes maps names to keyframes blocks). With a Budget, at most
// *Budget elements are inserted and *Budget is lowered by their number
// (ApplyStyleSheets gives one document kSvgMaxCssAnimations in all);
// without one there is no limit.
void ApplyCssAnimation(TSvgNode& Node, std::u16string_view Block, const TSvgAttrList& Keyframes, double VbMinX,
                       double VbMinY, double VbWidth, double VbHeight, int* Budget = nullptr);
// "500ms", "2s", "2" (seconds); Default for empty text.
double ParseClockValue(std::u16string_view Text, double Default);
// -1 for "indefinite"; 1 for empty, zero or negative counts.
double ParseRepeatCount(std::u16string_view Text);
double CubicBezierEase(double X, double X1, double Y1, double X2, double Y2);
// repeatCount x dur (dur alone when indefinite).
double ActiveDuration(const TSvgNode& Anim);
// Where an animation element with ValueCount values stands at Time.
struct TSvgAnimPosition {
  bool Active = false;
  int FromIndex = 0, ToIndex = 0;
  double Fraction = 0;
};
TSvgAnimPosition AnimationPosition(const TSvgNode& Anim, int ValueCount, double Time);
// The value list of an animation element; Base stands in for a missing from.
void BuildValueList(const TSvgNode& Anim, const String& Base, std::vector<String>& Values);
String InterpolateValue(const String& A, const String& B, std::u16string_view AttrName, double Fraction);

// ---------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------

// Parsed and prepared once, rendered at any size and time.
class TYxSvgDocument {
 public:
  explicit TYxSvgDocument(std::u16string_view SvgSource);
  virtual ~TYxSvgDocument() = default;
  TYxSvgDocument(const TYxSvgDocument&) = delete;
  TYxSvgDocument& operator=(const TYxSvgDocument&) = delete;

  bool IsValid() const { return FRoot != nullptr; }
  bool HasAnimation() const { return FHasAnim; }
  double Duration() const { return FDuration; }
  // The intrinsic size; false and 0 x 0 when unknown or invalid.
  bool GetOriginalSize(float& W, float& H) const;
  // Resizes and clears Bmp to the target and draws the document at TimeSec
  // (document time; not looped). False when there is no root or bitmap, a
  // side is below 1 or the target is beyond the raster limits.
  bool RenderAt(TBitmap32* Bmp, int TargetW, int TargetH, double TimeSec, TColor32 OverrideColor,
                bool UseOverride, float Opacity) const;
  const TSvgNode* Root() const { return FRoot.get(); }

 private:
  std::unique_ptr<TSvgNode> FRoot;
  double FDuration = 0;
  bool FHasAnim = false;
};

// Intrinsic size of SVG text (parsed each time); false and 0 x 0 when the
// text has no element or no usable size.
bool GetSvgOriginalSize(std::u16string_view SvgSource, float& W, float& H);
// Parses, prepares and renders at time 0 into Bmp (resized to W x H).
bool RenderSvgToBitmap32(std::u16string_view SvgSource, TBitmap32* Bmp, int W, int H, TColor32 OverrideColor,
                         bool UseOverride, float Opacity);

}  // namespace yx
