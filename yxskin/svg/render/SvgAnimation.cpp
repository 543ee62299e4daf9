// Animation: document preparation (CSS animations, begin times, loop
// periods), evaluation at a time, and the document duration.
#include <algorithm>
#include <cmath>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

using namespace svg_internal;

namespace {

// A time that cannot be resolved while begin values are being resolved.
constexpr double kUnresolved = 1e18;

// Tells a syncbase begin value such as "intro.end+1s" from a clock value: it needs a dot and must
// not start with a digit, sign or dot, so "0.5s" and ".5s" count as clock values.
bool IsSyncbase(std::u16string_view V) {
  if (V.empty() || V.find(u'.') == std::u16string_view::npos) return false;
  char16_t c = V[0];
  return !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.');
}

// Walks depth-first in document order, and also descends into the animation elements themselves,
// so the collected order is the order in which later passes visit animations.
void CollectAnimations(TSvgNode& Node, std::vector<TSvgNode*>& Out) {
  for (auto& c : Node.Children) {
    if (IsAnimationTag(c->Tag)) Out.push_back(c.get());
    CollectAnimations(*c, Out);
  }
}

// Resolves begin times across animations that refer to each other. Only animation elements are
// indexed by id, so a syncbase naming any other element stays unresolved.
class TBeginResolver {
 public:
  explicit TBeginResolver(const std::vector<TSvgNode*>& Anims) {
    // Ids are compared without regard to case, and the first animation carrying an id wins over
    // later duplicates.
    for (TSvgNode* a : Anims) {
      std::u16string_view id = TrimView(a->AttrView(u"id"));
      if (id.empty()) continue;
      bool dup = false;
      for (const auto& e : FIds)
        if (SameNoCase(e.first, id)) {
          dup = true;
          break;
        }
      if (!dup) FIds.emplace_back(String(id), a);
    }
  }

  // Memoised through BeginResolved. BeginInProgress breaks cycles: with a.begin="b.end" and
  // b.begin="a.end", resolving a reaches b, whose lookup of a returns kUnresolved, so b begins at
  // 0 and a begins at 0 plus b's active duration.
  double ResolveBegin(TSvgNode& A) {
    if (A.BeginResolved) return A.BeginTime;
    if (A.BeginInProgress) return kUnresolved;
    A.BeginInProgress = true;
    String begin(TrimView(A.AttrView(u"begin")));
    double t = 0;
    if (!begin.empty()) {
      // Only the first entry of a semicolon list sets BeginTime; PrepareSvgDocument uses the later
      // entries to derive a loop period.
      size_t semi = begin.find(u';');
      std::u16string_view first = TrimView(std::u16string_view(begin).substr(0, semi));
      t = ResolveBeginValue(first);
      // An indefinite, unknown or circular first begin falls back to the document start rather
      // than leaving the animation unplayed.
      if (t >= kUnresolved) t = 0;
    }
    A.BeginInProgress = false;
    A.BeginTime = t;
    A.BeginResolved = true;
    return t;
  }

  // Returns seconds, or kUnresolved for an empty value, "indefinite" or an id that no animation
  // carries. Trace for "intro.end+1s": id "intro", rest "end+1s", sign found at 3, event "end",
  // offset "+1s", giving intro's begin plus its active duration plus 1.
  double ResolveBeginValue(std::u16string_view Value) {
    std::u16string_view v = TrimView(Value);
    if (v.empty()) return kUnresolved;
    if (!IsSyncbase(v)) {
      if (SameNoCase(v, u"indefinite")) return kUnresolved;
      return ParseClockValue(v, 0);
    }
    size_t dot = v.find(u'.');
    std::u16string_view id = v.substr(0, dot);
    std::u16string_view rest = v.substr(dot + 1);
    size_t sign = std::u16string_view::npos;
    // The search starts at index 1, so a sign at the very start of the event part is never taken
    // as the offset.
    for (size_t i = 1; i < rest.size(); ++i)
      if (rest[i] == u'+' || rest[i] == u'-') {
        sign = i;
        break;
      }
    String event = LowerStr(TrimView(rest.substr(0, sign)));
    std::u16string_view offset =
        sign == std::u16string_view::npos ? std::u16string_view() : TrimView(rest.substr(sign));
    TSvgNode* target = nullptr;
    for (const auto& e : FIds)
      if (SameNoCase(e.first, id)) {
        target = e.second;
        break;
      }
    if (!target) return kUnresolved;
    double t = ResolveBegin(*target);
    if (t >= kUnresolved) return kUnresolved;
    // Any event other than "end" (for example "begin") takes the target's begin time unchanged.
    if (event == u"end") t += ActiveDuration(*target);
    if (!offset.empty()) t += ParseClockValue(offset, 0);
    return t;
  }

 private:
  std::vector<std::pair<String, TSvgNode*>> FIds;
};

}  // namespace

// Compares against lower-case names only, so tags must already be lower-case to match.
bool IsAnimationTag(std::u16string_view Tag) {
  return Tag == u"animate" || Tag == u"animatetransform" || Tag == u"set" || Tag == u"animatecolor" ||
         Tag == u"animatemotion";
}

// Returns seconds: "250ms" gives 0.25, "2s" and "2" both give 2. Default is used only for empty
// text.
double ParseClockValue(std::u16string_view Text, double Default) {
  String s = LowerStr(TrimView(Text));
  if (s.empty()) return Default;
  std::u16string_view v = s;
  if (v.size() > 1 && v.ends_with(u"ms")) return ParseSvgNumber(v.substr(0, v.size() - 2)) * 0.001;
  if (v.ends_with(u"s")) return ParseSvgNumber(v.substr(0, v.size() - 1));
  return ParseSvgNumber(v);
}

// Returns -1 for "indefinite"; empty, zero, negative or unparsable counts all become 1.
double ParseRepeatCount(std::u16string_view Text) {
  String s = LowerStr(TrimView(Text));
  if (s.empty()) return 1;
  if (s == u"indefinite") return -1;
  double r = ParseSvgNumber(s);
  return r > 0 ? r : 1;
}

// For an indefinite count (-1) this is a single dur, not an unbounded time, so "end" syncbases on
// such an animation resolve one cycle after its begin.
double ActiveDuration(const TSvgNode& Anim) {
  double d = ParseClockValue(Anim.AttrView(u"dur"), 0);
  double r = ParseRepeatCount(Anim.AttrView(u"repeatCount"));
  return r > 0 ? r * d : d;
}

// Solves x(t) = X for a cubic Bezier from (0,0) to (1,1) by at most 8 Newton steps starting at t =
// X, clamping t to [0,1] and stopping when the slope is nearly flat; then returns y(t). For
// ease-in-out (0.42 0 0.58 1) and X = 0.5, t = 0.5 already gives x = 0.5 and the result is 0.5.
double CubicBezierEase(double X, double X1, double Y1, double X2, double Y2) {
  if (X <= 0) return 0;
  if (X >= 1) return 1;
  double t = X;
  for (int i = 0; i < 8; ++i) {
    double u = 1 - t;
    double x = 3 * u * u * t * X1 + 3 * u * t * t * X2 + t * t * t;
    double dx = 3 * u * u * X1 + 6 * u * t * (X2 - X1) + 3 * t * t * (1 - X2);
    if (std::fabs(dx) < 1e-9) break;
    t -= (x - X) / dx;
    t = std::clamp(t, 0.0, 1.0);
  }
  double u = 1 - t;
  return 3 * u * u * t * Y1 + 3 * u * t * t * Y2 + t * t * t;
}

// Style sheets are applied before the animations are collected. Then every begin time is resolved,
// and a document-wide loop period P is taken as the smallest positive resolved time among the
// second and later entries of all begin lists.
void PrepareSvgDocument(TSvgNode& Root) {
  ApplyStyleSheets(Root);
  std::vector<TSvgNode*> anims;
  CollectAnimations(Root, anims);
  if (anims.empty()) return;
  TBeginResolver resolver(anims);
  for (TSvgNode* a : anims) resolver.ResolveBegin(*a);
  // P stays 0 when no list entry resolves to a positive time, and then no animation loops.
  double P = 0;
  std::vector<String> pieces;
  for (TSvgNode* a : anims) {
    std::u16string_view begin = TrimView(a->AttrView(u"begin"));
    if (begin.find(u';') == std::u16string_view::npos) continue;
    SplitSemicolonList(begin, pieces);
    for (size_t k = 1; k < pieces.size(); ++k) {
      double t = resolver.ResolveBeginValue(pieces[k]);
      // Testing P == 0 means "nothing found yet". Begin lists "0s;3s" and "1s;5s" give P = 3.
      if (t > 0 && t < kUnresolved && (P == 0 || t < P)) P = t;
    }
  }
  if (P > 0)
    for (TSvgNode* a : anims) {
      // An explicit repeatCount keeps its own repetition and is never given a loop period.
      if (!TrimView(a->AttrView(u"repeatCount")).empty()) continue;
      std::u16string_view begin = TrimView(a->AttrView(u"begin"));
      if (begin.find(u';') != std::u16string_view::npos || IsSyncbase(begin)) a->LoopPeriod = P;
    }
}

// Maps time T to a segment of the N-entry value list: FromIndex, ToIndex, Fraction, plus Active.
// Before begin, after an unfrozen end, or with N < 1, it returns the default position.
TSvgAnimPosition AnimationPosition(const TSvgNode& Anim, int N, double T) {
  TSvgAnimPosition r;
  if (N < 1) return r;
  // A single value carries no segment; it is simply active from the begin time.
  if (N == 1) {
    r.Active = T >= Anim.BeginTime;
    return r;
  }
  double d = ParseClockValue(Anim.AttrView(u"dur"), 0);
  double rc = ParseRepeatCount(Anim.AttrView(u"repeatCount"));
  bool freeze = LowerStr(TrimView(Anim.AttrView(u"fill"))) == u"freeze";
  // The negated test also catches a NaN dur: the first value is then held from begin onward.
  if (!(d > 0)) {
    r.Active = T >= Anim.BeginTime;
    r.FromIndex = 0;
    r.ToIndex = 1;
    r.Fraction = 0;
    return r;
  }
  double p;
  if (Anim.LoopPeriod <= 0) {
    if (T < Anim.BeginTime) return r;
    double e = T - Anim.BeginTime;
    // An indefinite count repeats forever. Trace with dur 2, count 2, begin 1, T 4: e = 3 < 4, so
    // p = (3 - 2) / 2 = 0.5.
    if (rc <= 0) {
      p = (e - std::floor(e / d) * d) / d;
    } else if (e >= rc * d) {
      // Past the last repeat, fill="freeze" pins p to 1, which lands on the final value below.
      if (!freeze) return r;
      p = 1;
    } else {
      p = (e - std::floor(e / d) * d) / d;
    }
  } else {
    // Looping ignores the repeat count. Because floor works on negative e, the loop also runs
    // before BeginTime: e = -1 with L = 3 gives f = 2. When f >= dur, the animation is inactive
    // for the rest of the period.
    double L = Anim.LoopPeriod;
    double e = T - Anim.BeginTime;
    double f = e - std::floor(e / L) * L;
    if (f >= d) return r;
    p = f / d;
  }
  // A non-finite progress is treated as the start.
  if (!std::isfinite(p)) p = 0;

  std::vector<double> k(static_cast<size_t>(N));
  std::u16string_view kt = TrimView(Anim.AttrView(u"keyTimes"));
  std::vector<String> pieces;
  bool keyed = false;
  if (!kt.empty()) {
    SplitSemicolonList(kt, pieces);
    // keyTimes counts only when it has exactly one entry per value; otherwise the key times are
    // spaced evenly, for example 0, 0.5, 1 for N = 3.
    if (int(pieces.size()) == N) {
      for (int i = 0; i < N; ++i) k[size_t(i)] = ParseSvgNumber(pieces[size_t(i)]);
      keyed = true;
    }
  }
  if (!keyed)
    for (int i = 0; i < N; ++i) k[size_t(i)] = double(i) / (N - 1);

  if (p <= k[0]) {
    r.FromIndex = 0;
    r.ToIndex = 1;
    r.Fraction = 0;
  } else if (p >= k[size_t(N - 1)]) {
    r.FromIndex = N - 2;
    r.ToIndex = N - 1;
    r.Fraction = 1;
  } else {
    int from = 0;
    for (int i = 0; i <= N - 2; ++i)
      if (k[size_t(i)] <= p && p <= k[size_t(i + 1)]) {
        from = i;
        break;
      }
    r.FromIndex = from;
    r.ToIndex = from + 1;
    double k0 = k[size_t(from)], k1 = k[size_t(from + 1)];
    // A zero-length segment (repeated key time) yields fraction 0 instead of dividing by zero.
    r.Fraction = k1 > k0 ? (p - k0) / (k1 - k0) : 0;
  }
  // Each segment eases with its own keySplines entry; if there is no entry for it, the fraction
  // stays linear. Missing numbers in an entry stay 0.
  if (LowerStr(TrimView(Anim.AttrView(u"calcMode"))) == u"spline") {
    std::u16string_view ks = TrimView(Anim.AttrView(u"keySplines"));
    if (!ks.empty()) {
      SplitSemicolonList(ks, pieces);
      if (size_t(r.FromIndex) < pieces.size()) {
        double s[4] = {0, 0, 0, 0};
        ParseNumberList(pieces[size_t(r.FromIndex)], s, 3);
        r.Fraction = CubicBezierEase(r.Fraction, s[0], s[1], s[2], s[3]);
      }
    }
  }
  r.Active = true;
  return r;
}

// values takes precedence over from/to/by. A missing from falls back to Base. by is added
// numerically ("10" by "5" gives "15"). Without to or by the list stays empty and the animation
// does nothing.
void BuildValueList(const TSvgNode& Anim, const String& Base, std::vector<String>& Values) {
  Values.clear();
  std::u16string_view values = TrimView(Anim.AttrView(u"values"));
  if (!values.empty()) {
    SplitSemicolonList(values, Values);
    return;
  }
  String from(TrimView(Anim.AttrView(u"from")));
  String to(TrimView(Anim.AttrView(u"to")));
  String by(TrimView(Anim.AttrView(u"by")));
  const String& first = from.empty() ? Base : from;
  if (!to.empty()) {
    Values.push_back(first);
    Values.push_back(to);
  } else if (!by.empty()) {
    Values.push_back(first);
    Values.push_back(FloatToSvgStr(ParseSvgNumber(by) + ParseSvgNumber(first)));
  }
}

namespace {

// Matched case-insensitively; these attributes are blended per colour channel instead of as
// numbers.
bool IsColorAttribute(std::u16string_view Name) {
  String n = LowerStr(Name);
  return n == u"fill" || n == u"stroke" || n == u"stop-color" || n == u"color" || n == u"flood-color" ||
         n == u"lighting-color";
}

// Rounds, then clamps to 0..255, so overshooting spline fractions cannot wrap.
uint8_t Channel(double V) {
  int64_t r = Round(V);
  return uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// Two upper-case hex digits, high nibble first: 200 gives "C8".
void AppendHex2(String& S, uint8_t V) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  S += kHex[V >> 4];
  S += kHex[V & 15];
}

}  // namespace

// Colours that fail to parse become 0xFF000000. The result is always "#RRGGBB" and alpha is
// dropped: #000000 to #FFFFFF at 0.5 gives channels 127.5 rounded to 128, so "#808080". Other
// values are read as one number each: "10" to "20" at 0.25 gives "12.5".
String InterpolateValue(const String& A, const String& B, std::u16string_view AttrName, double Fraction) {
  if (IsColorAttribute(AttrName)) {
    TColor32 ca, cb;
    if (!ParseSvgColor(A, ca)) ca = 0xFF000000;
    if (!ParseSvgColor(B, cb)) cb = 0xFF000000;
    auto mix = [&](uint8_t x, uint8_t y) { return Channel(x + (double(y) - x) * Fraction); };
    String r = u"#";
    AppendHex2(r, mix(RedComponent(ca), RedComponent(cb)));
    AppendHex2(r, mix(GreenComponent(ca), GreenComponent(cb)));
    AppendHex2(r, mix(BlueComponent(ca), BlueComponent(cb)));
    return r;
  }
  double x = ParseSvgNumber(A), y = ParseSvgNumber(B);
  return FloatToSvgStr(x + (y - x) * Fraction);
}

namespace {

// The target element's own attribute value serves as the base when from is absent.
void ApplyAnimate(const TSvgNode& Anim, const TSvgNode& Target, TSvgAttrList& Values, double T,
                  std::vector<String>& List) {
  String name(TrimView(Anim.AttrView(u"attributeName")));
  if (name.empty()) return;
  // set applies its to value from begin onward, ignoring dur and fill.
  if (Anim.Tag == u"set") {
    if (T >= Anim.BeginTime) Values.SetValues(name, Anim.Attr(u"to"));
    return;
  }
  BuildValueList(Anim, Target.Attr(name), List);
  if (List.empty()) return;
  TSvgAnimPosition pos = AnimationPosition(Anim, int(List.size()), T);
  if (!pos.Active) return;
  if (List.size() == 1) Values.SetValues(name, List[0]);
  else
    Values.SetValues(name, InterpolateValue(List[size_t(pos.FromIndex)], List[size_t(pos.ToIndex)], name,
                                            pos.Fraction));
}

// Each value is read as up to three numbers. m, the count parsed from the first value, tells
// one-argument scale (uniform) from two-argument scale. Values are blended component by component.
void ApplyAnimateTransform(const TSvgNode& Anim, TSvgMatrix& Matrix, bool& HasMatrix, double T,
                           std::vector<String>& List) {
  String type = LowerStr(TrimView(Anim.AttrView(u"type")));
  if (type.empty()) type = u"translate";
  // Missing from starts at "0 0".
  BuildValueList(Anim, u"0 0", List);
  if (List.empty()) return;
  TSvgAnimPosition pos = AnimationPosition(Anim, int(List.size()), T);
  if (!pos.Active) return;
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, N[3];
  int m;
  if (List.size() == 1) {
    m = ParseNumberList(List[0], a, 2);
    for (int i = 0; i < 3; ++i) N[i] = a[i];
  } else {
    m = ParseNumberList(List[size_t(pos.FromIndex)], a, 2);
    ParseNumberList(List[size_t(pos.ToIndex)], b, 2);
    for (int i = 0; i < 3; ++i) N[i] = a[i] + (b[i] - a[i]) * pos.Fraction;
  }
  TSvgMatrix M;
  if (type == u"translate") M = MatrixTranslate(N[0], N[1]);
  else if (type == u"scale") M = m > 1 ? MatrixScale(N[0], N[1]) : MatrixScale(N[0], N[0]);
  else if (type == u"rotate")
    M = MatrixMultiply(MatrixMultiply(MatrixTranslate(N[1], N[2]), MatrixRotate(N[0])), MatrixTranslate(-N[1], -N[2]));
  else if (type == u"skewx") M.c = std::tan(N[0] * Pi() / 180);
  else if (type == u"skewy") M.b = std::tan(N[0] * Pi() / 180);
  // Several animateTransform children compose in child order, each multiplied onto the earlier
  // result.
  Matrix = HasMatrix ? MatrixMultiply(Matrix, M) : M;
  HasMatrix = true;
}

}  // namespace

// Resets all outputs and then applies only Node's direct animation children, sharing one scratch
// list. animatemotion is not evaluated here.
void EvaluateAnimations(const TSvgNode& Node, TSvgAttrList& Values, TSvgMatrix& Matrix, bool& HasMatrix,
                        double Time) {
  Values.Clear();
  Matrix = MatrixIdentity();
  HasMatrix = false;
  std::vector<String> list;
  for (const auto& c : Node.Children) {
    const String& tag = c->Tag;
    if (tag == u"animate" || tag == u"set" || tag == u"animatecolor")
      ApplyAnimate(*c, Node, Values, Time, list);
    else if (tag == u"animatetransform")
      ApplyAnimateTransform(*c, Matrix, HasMatrix, Time, list);
  }
}

namespace {

// Contribution of each animation: its loop period when it loops; dur plus begin for set; otherwise
// count × dur + begin, e.g. dur 2, count 3, begin 1 gives 7. An indefinite count contributes one
// dur without its begin.
void DurationWalk(const TSvgNode& Node, double& Max, bool& Has) {
  for (const auto& c : Node.Children) {
    if (IsAnimationTag(c->Tag)) {
      Has = true;
      double contrib;
      double d = ParseClockValue(c->AttrView(u"dur"), 0);
      if (c->LoopPeriod > 0) contrib = c->LoopPeriod;
      else if (c->Tag == u"set") contrib = d + c->BeginTime;
      else {
        double r = ParseRepeatCount(c->AttrView(u"repeatCount"));
        contrib = r > 0 ? r * d + c->BeginTime : d;
      }
      if (contrib > Max) Max = contrib;
    }
    DurationWalk(*c, Max, Has);
  }
}

}  // namespace

// Returns 0 with HasAnimation false when the tree has no animation elements.
double ComputeDuration(const TSvgNode& Node, bool& HasAnimation) {
  HasAnimation = false;
  double m = 0;
  DurationWalk(Node, m, HasAnimation);
  return m;
}

// ===========================================================================
// CSS animations
// ===========================================================================

namespace {

// Defaults are a 1 s duration, a single run and no timing function, which becomes linear.
struct TCssAnimation {
  String Name;
  double Duration = 1;
  double Count = 1;
  bool Infinite = false;
  String Timing;
};

// Accepts only digits, '.', '+' and '-', with at least one digit; "2.5" qualifies and "-" does
// not.
bool IsCountToken(std::u16string_view T) {
  bool digit = false;
  for (char16_t c : T) {
    if (c >= u'0' && c <= u'9') digit = true;
    else if (c != u'.' && c != u'+' && c != u'-') return false;
  }
  return digit;
}

// Commas become spaces, so a comma-separated list is merged into one animation. The first time
// token sets the duration and later ones, such as a delay, are skipped. The last count and timing
// win, and the first unrecognised word, in its original case, becomes the name. "spin 2s linear
// infinite" gives Name "spin", Duration 2, Timing "linear", Infinite.
void ParseAnimationShorthand(std::u16string_view Text, TCssAnimation& A) {
  String s = ReplaceAll(Text, u",", u" ");
  std::vector<String> tokens;
  SplitWhitespace(s, tokens);
  bool haveDuration = false;
  for (const String& tok : tokens) {
    String t = LowerStr(tok);
    if (t == u"infinite") {
      A.Infinite = true;
    } else if (t.size() > 1 && t.back() == u's' && t.find_first_of(u"0123456789") != String::npos) {
      if (!haveDuration) {
        A.Duration = ParseClockValue(t, A.Duration);
        haveDuration = true;
      }
    } else if (IsCountToken(t)) {
      A.Count = ParseSvgNumber(t);
    } else if (t == u"ease" || t == u"linear" || t == u"ease-in" || t == u"ease-out" || t == u"ease-in-out" ||
               t == u"step-start" || t == u"step-end") {
      A.Timing = t;
    } else if (t == u"normal" || t == u"reverse" || t == u"alternate" || t == u"alternate-reverse" ||
               t == u"none" || t == u"running" || t == u"paused" || t == u"both" || t == u"forwards" ||
               t == u"backwards" || t.find(u"steps") != String::npos) {
      // Recognised but without effect.
    } else if (A.Name.empty()) {
      A.Name = tok;
    }
  }
}

// Gives a fraction of the viewBox: "25%" gives 0.25, keywords give 0, 0.5 or 1, and a missing word
// or a length in other units gives 0.5.
double OriginWord(const std::vector<String>& Words, size_t I) {
  if (I >= Words.size()) return 0.5;
  String w = LowerStr(Words[I]);
  if (w == u"center") return 0.5;
  if (w == u"left" || w == u"top") return 0;
  if (w == u"right" || w == u"bottom") return 1;
  if (!w.empty() && w.back() == u'%') return ParseSvgNumber(w) / 100;
  return 0.5;
}

struct TKeyframe {
  String Offset;  // as FloatToSvgStr text
  String Block;
};

// Reads "selector { block }" pairs and counts braces, so nested braces stay inside the block; an
// unclosed block runs to the end of the text. from, to and percentages each produce an entry ("0%,
// 50%" gives two entries sharing one block), and other selectors are skipped.
void ParseKeyframes(std::u16string_view S, std::vector<TKeyframe>& Out) {
  size_t i = 0, n = S.size();
  std::vector<String> pieces;
  for (;;) {
    while (i < n && S[i] <= 32) ++i;
    if (i >= n) return;
    size_t open = S.find(u'{', i);
    if (open == std::u16string_view::npos) return;
    std::u16string_view sel = S.substr(i, open - i);
    // The brace block after the selector.
    int depth = 0;
    size_t close = n;
    for (size_t k = open; k < n; ++k) {
      if (S[k] == u'{') ++depth;
      else if (S[k] == u'}' && --depth == 0) {
        close = k;
        break;
      }
    }
    std::u16string_view block = S.substr(open + 1, (close == n ? n : close) - open - 1);
    i = close == n ? n : close + 1;
    String selText = ReplaceAll(sel, u",", u" ");
    SplitWhitespace(selText, pieces);
    for (const String& p : pieces) {
      String l = LowerStr(p);
      double off;
      if (l == u"from") off = 0;
      else if (l == u"to") off = 1;
      else if (!l.empty() && l.back() == u'%') off = ParseSvgNumber(l) / 100;
      else continue;
      // The offset is stored as text so that it can be copied into keyTimes unchanged.
      Out.push_back({FloatToSvgStr(off), String(block)});
    }
  }
}

// Builds one SMIL animation for a single property from all frames that set it, and inserts it as
// Node's first child.
void KeyframesToAnimation(TSvgNode& Node, const String& Prop, const std::vector<TKeyframe>& Frames,
                          const TCssAnimation& A, double Ox, double Oy) {
  struct TKey {
    double Offset;
    String OffsetText;
    String Value;
  };
  std::vector<TKey> keys;
  for (const auto& f : Frames) {
    String v = GetStyleProperty(f.Block, Prop);
    if (!v.empty()) keys.push_back({ParseSvgNumber(f.Offset), f.Offset, v});
  }
  if (keys.empty()) return;
  const bool isTransform = Prop == u"transform";
  // Non-transform keys are padded with 0 and 1 entries holding the element's own value, or "1" for
  // opacity-like properties and stroke-width and "0" otherwise. Transform keys get no padding, so
  // the first value is held until the first key time.
  if (!isTransform) {
    String base(TrimView(Node.AttrView(Prop)));
    if (base.empty())
      base = (Prop == u"opacity" || Prop == u"fill-opacity" || Prop == u"stroke-opacity" || Prop == u"stroke-width")
                 ? u"1"
                 : u"0";
    bool has0 = false, has1 = false;
    for (const auto& k : keys) {
      if (std::fabs(k.Offset) <= 1e-4) has0 = true;
      if (std::fabs(k.Offset - 1) <= 1e-4) has1 = true;
    }
    if (!has0) keys.push_back({0, u"0", base});
    if (!has1) keys.push_back({1, u"1", base});
  }
  // A stable sort keeps frames with equal offsets in their written order.
  std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) { return a.Offset < b.Offset; });

  String values, keyTimes, type;
  int entries = 0;
  for (const auto& k : keys) {
    String entry;
    if (isTransform) {
      // Only the first function of each transform value is read. The first usable key fixes the
      // type, which must be rotate, scale or translate, or no animation is made.
      size_t open = k.Value.find(u'(');
      if (open == String::npos) continue;
      String fn = LowerStr(TrimView(std::u16string_view(k.Value).substr(0, open)));
      if (fn.empty()) continue;
      size_t close = k.Value.find(u')');
      size_t argEnd = (close == String::npos || close < open) ? k.Value.size() : close;
      std::u16string_view args = TrimView(std::u16string_view(k.Value).substr(open + 1, argEnd - open - 1));
      if (type.empty()) {
        if (fn != u"rotate" && fn != u"scale" && fn != u"translate") return;
        type = fn;
      }
      if (fn == u"rotate") {
        // "deg" is stripped and the origin is appended, so rotate(90deg) with origin (50, 50)
        // becomes "90 50 50".
        entry = FloatToSvgStr(ParseSvgNumber(ReplaceAll(args, u"deg", u""))) + u" " + FloatToSvgStr(Ox) + u" " +
                FloatToSvgStr(Oy);
      } else {
        entry = String(TrimView(ReplaceAll(ReplaceAll(args, u",", u" "), u"px", u"")));
      }
    } else {
      // "px" is removed so that "4px" becomes the plain number "4".
      entry = String(TrimView(ReplaceAll(k.Value, u"px", u"")));
    }
    if (entries > 0) {
      values += u';';
      keyTimes += u';';
    }
    values += entry;
    keyTimes += k.OffsetText;
    ++entries;
  }
  // A single usable key cannot form a segment.
  if (entries < 2) return;
  auto anim = std::make_unique<TSvgNode>(isTransform ? u"animatetransform" : u"animate");
  if (isTransform) {
    anim->Attrs.SetValues(u"attributeName", u"transform");
    anim->Attrs.SetValues(u"type", type);
  } else {
    anim->Attrs.SetValues(u"attributeName", Prop);
  }
  anim->Attrs.SetValues(u"dur", FloatToSvgStr(A.Duration) + u"s");
  anim->Attrs.SetValues(u"repeatCount", A.Infinite ? String(u"indefinite") : FloatToSvgStr(A.Count));
  anim->Attrs.SetValues(u"values", values);
  anim->Attrs.SetValues(u"keyTimes", keyTimes);
  String spline;
  // These are the standard CSS control points for the keywords. One spline is written per segment
  // (entries - 1); other timings stay linear.
  if (A.Timing == u"ease") spline = u"0.25 0.1 0.25 1";
  else if (A.Timing == u"ease-in") spline = u"0.42 0 1 1";
  else if (A.Timing == u"ease-out") spline = u"0 0 0.58 1";
  else if (A.Timing == u"ease-in-out") spline = u"0.42 0 0.58 1";
  if (!spline.empty()) {
    String ks;
    for (int i = 0; i < entries - 1; ++i) {
      if (i) ks += u';';
      ks += spline;
    }
    anim->Attrs.SetValues(u"calcMode", u"spline");
    anim->Attrs.SetValues(u"keySplines", ks);
  } else {
    anim->Attrs.SetValues(u"calcMode", u"linear");
  }
  Node.Children.insert(Node.Children.begin(), std::move(anim));
}

}  // namespace

// Budget, when given, caps how many animation nodes may still be created and is decremented once
// per node added; null means no cap.
void ApplyCssAnimation(TSvgNode& Node, std::u16string_view Block, const TSvgAttrList& Keyframes, double VbMinX,
                       double VbMinY, double VbWidth, double VbHeight, int* Budget) {
  if (Budget && *Budget <= 0) return;
  TCssAnimation A;
  String shorthand = GetStyleProperty(Block, u"animation");
  if (shorthand.empty()) shorthand = GetStyleProperty(Block, u"animation-name");
  ParseAnimationShorthand(shorthand, A);
  String dur = GetStyleProperty(Block, u"animation-duration");
  if (!dur.empty()) A.Duration = ParseClockValue(dur, A.Duration);
  // Only the value infinite is taken from animation-iteration-count; a numeric count comes from
  // the shorthand alone.
  if (SameNoCase(GetStyleProperty(Block, u"animation-iteration-count"), u"infinite")) A.Infinite = true;
  String timing = GetStyleProperty(Block, u"animation-timing-function");
  if (!timing.empty()) A.Timing = LowerStr(timing);
  if (A.Name.empty()) return;
  const String* kf = Keyframes.Find(A.Name);
  if (!kf || TrimView(*kf).empty()) return;

  std::vector<String> words;
  SplitWhitespace(GetStyleProperty(Block, u"transform-origin"), words);
  double fx = OriginWord(words, 0), fy = OriginWord(words, 1);
  // The origin is resolved against the viewBox: "center" with viewBox 0 0 100 50 gives (50, 25).
  double ox = fx * VbWidth + VbMinX, oy = fy * VbHeight + VbMinY;

  std::vector<TKeyframe> frames;
  ParseKeyframes(*kf, frames);
  if (frames.empty()) return;
  std::vector<String> props;
  // Collects distinct property names across all frames in first-seen order, so each property
  // yields at most one animation.
  for (const auto& f : frames)
    ForEachDeclaration(f.Block, false, [&](const String& name, std::u16string_view) {
      if (!name.empty() && std::find(props.begin(), props.end(), name) == props.end()) props.push_back(name);
    });
  for (const String& p : props) {
    // Animation-control properties and transform-origin are not themselves animated.
    if (p == u"transform-origin" || p == u"animation" || p.starts_with(u"animation-")) continue;
    if (Budget && *Budget <= 0) return;
    size_t before = Node.Children.size();
    KeyframesToAnimation(Node, p, frames, A, ox, oy);
    if (Budget && Node.Children.size() > before) --*Budget;
  }
}

}  // namespace yx
