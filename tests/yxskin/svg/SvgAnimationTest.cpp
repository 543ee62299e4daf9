// Animation evaluation at exact times, begin resolution, loop periods,
// durations and CSS animations.
#include <gtest/gtest.h>

#include <cmath>

#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

// A prepared document whose first element under the root is the animated
// target.
struct TDoc {
  std::unique_ptr<TSvgNode> Root;
  // Preparation runs here, once, because the tests read BeginResolved, BeginTime, LoopPeriod and
  // the children made from CSS animations straight after construction. It is skipped when parsing
  // returns null, and the failed EXPECT_TRUE reports that.
  explicit TDoc(std::u16string_view Svg) : Root(ParseSvgDocument(Svg)) {
    EXPECT_TRUE(Root);
    if (Root) PrepareSvgDocument(*Root);
  }
  // Counts root children but skips <style> elements, so index 0 is the first drawable child even
  // when a stylesheet comes first. For example, in <svg><style/><g/></svg> index 0 gives the g. An
  // index past the end falls back to the root itself.
  TSvgNode& Target(int Index = 0) {
    int k = 0;
    for (auto& c : Root->Children)
      if (c->Tag != u"style" && k++ == Index) return *c;
    return *Root;
  }
  // Evaluates every animation of the chosen target at time T into a fresh attribute list and
  // returns the named value. An empty string means no active animation wrote that name at T. The
  // transform matrix is computed but thrown away.
  String ValueAt(double T, const char16_t* Name, int Index = 0) {
    TSvgAttrList values;
    TSvgMatrix m;
    bool hasM = false;
    EvaluateAnimations(Target(Index), values, m, hasM, T);
    return values.Values(Name);
  }
  // Gives the result as a number for comparisons that need a tolerance, such as eased spline
  // values.
  double NumberAt(double T, const char16_t* Name) { return ParseSvgNumber(ValueAt(T, Name)); }
  // Returns whether any transform animation was active at T. M is the caller's matrix and is
  // filled in by EvaluateAnimations.
  bool MatrixAt(double T, TSvgMatrix& M) {
    TSvgAttrList values;
    bool hasM = false;
    EvaluateAnimations(Target(), values, M, hasM, T);
    return hasM;
  }
};

// The rect's own opacity of 0.7 is the base value for animations with no from. For example, to='0'
// at half its duration gives 0.7 + (0 - 0.7) * 0.5 = 0.35.
String Wrap(const String& Inner) { return u"<svg viewBox='0 0 24 24'><rect opacity='0.7'>" + Inner + u"</rect></svg>"; }

TEST(SvgAnimation, TimingTable) {
  struct Case {
    const char16_t* Anim;
    double T;
    const char16_t* Value;  // empty: the attribute is not animated at T
  };
  // Worked rows: for values 1;0;1 over 2 s, T = 3 wraps to phase 1, which is the middle key, so 0.
  // For values 1;0;0.25 repeated twice, T = 3.5 is phase 1.5, halfway through the second segment,
  // so 0.125. For repeatCount 1.5 of 1;0 over 2 s, the active time is 3 s; at 2.5 the phase is
  // 0.5, a quarter of the way, so 0.75. For keyTimes 0;0.8;1, time 0.4 is halfway to key 0.8, so
  // 5.
  const Case cases[] = {
      // values 1;0;1 over 2 s, indefinite.
      {u"<animate attributeName='opacity' values='1;0;1' dur='2s' repeatCount='indefinite'/>", 0.5, u"0.5"},
      {u"<animate attributeName='opacity' values='1;0;1' dur='2s' repeatCount='indefinite'/>", 1, u"0"},
      {u"<animate attributeName='opacity' values='1;0;1' dur='2s' repeatCount='indefinite'/>", 3, u"0"},
      {u"<animate attributeName='opacity' values='1;0;1' dur='2s' repeatCount='indefinite'/>", 2.5, u"0.5"},
      // Two repeats, no fill: inactive afterwards; with freeze the last value.
      {u"<animate attributeName='opacity' values='1;0;0.25' dur='2s' repeatCount='2'/>", 3.5, u"0.125"},
      {u"<animate attributeName='opacity' values='1;0;0.25' dur='2s' repeatCount='2'/>", 4, u""},
      {u"<animate attributeName='opacity' values='1;0;0.25' dur='2s' repeatCount='2' fill='freeze'/>", 4, u"0.25"},
      {u"<animate attributeName='opacity' values='1;0;0.25' dur='2s' repeatCount='2' fill='Freeze '/>", 99, u"0.25"},
      {u"<animate attributeName='opacity' values='1;0' dur='2s' repeatCount='1.5'/>", 2.5, u"0.75"},
      {u"<animate attributeName='opacity' values='1;0' dur='2s' repeatCount='1.5'/>", 3, u""},
      {u"<animate attributeName='opacity' values='1;0' dur='2s'/>", 2, u""},  // repeatCount defaults to 1
      // from / to / by and begin.
      {u"<animate attributeName='x' from='10' to='20' dur='1s' begin='2s'/>", 1.99, u""},
      {u"<animate attributeName='x' from='10' to='20' dur='1s' begin='2s'/>", 2.25, u"12.5"},
      {u"<animate attributeName='x' from='10' by='5' dur='1s'/>", 0.5, u"12.5"},
      {u"<animate attributeName='opacity' to='0' dur='1s'/>", 0.5, u"0.35"},   // from = own value 0.7
      {u"<animate attributeName='x' by='4' dur='1s'/>", 0.5, u"2"},            // base empty reads as 0
      {u"<animate attributeName='x' from='1' dur='1s'/>", 0.5, u""},           // neither to nor by
      {u"<animate attributeName='x' values='5' dur='1s' begin='1'/>", 0.5, u""},
      {u"<animate attributeName='x' values='5' dur='1s' begin='1'/>", 100, u"5"},  // one value never ends
      {u"<animate attributeName='x' values='5;9' begin='1'/>", 3, u"5"},          // no dur: the first value
      {u"<animate attributeName='x' values='5;9' dur='500ms'/>", 0.25, u"7"},
      {u"<animate attributeName='x' values='5;9' dur='0.5'/>", 0.25, u"7"},
      {u"<animate attributeName='x' values='5;9' dur='1min'/>", 0.5, u"7"},      // "1min" reads as 1 s
      {u"<animate attributeName='x' values='5;9' dur='1s' begin='-0.5s'/>", 0, u"7"},
      {u"<animate attributeName='x' values='0;10;' dur='2s'/>", 1.5, u"5"},       // trailing ";" = empty 0
      // keyTimes, and a wrong count falls back to even spacing.
      {u"<animate attributeName='x' values='0;10;20' keyTimes='0;0.8;1' dur='1s'/>", 0.4, u"5"},
      {u"<animate attributeName='x' values='0;10;20' keyTimes='0;0.8;1' dur='1s'/>", 0.9, u"15"},
      {u"<animate attributeName='x' values='0;10;20' keyTimes='0;1' dur='1s'/>", 0.25, u"5"},
      {u"<animate attributeName='x' values='0;10;20' keyTimes='0.5;0.6;1' dur='1s'/>", 0.25, u"0"},
      // calcMode: spline eases; discrete and paced are read as linear.
      {u"<animate attributeName='x' values='0;10' dur='1s' calcMode='spline' keySplines='0.42 0 0.58 1'/>", 0.5, u"5"},
      {u"<animate attributeName='x' values='0;10' dur='1s' calcMode='discrete'/>", 0.25, u"2.5"},
      {u"<animate attributeName='x' values='0;10;30' dur='1s' calcMode='paced'/>", 0.25, u"5"},
      {u"<animate attributeName='x' values='0;10' dur='1s' calcMode='linear' keySplines='0 1 0 1'/>", 0.5, u"5"},
      // additive and accumulate have no effect.
      {u"<animate attributeName='x' values='0;10' dur='1s' additive='sum' accumulate='sum' "
       u"repeatCount='3'/>", 1.5, u"5"},
      // Colours interpolate per channel.
      {u"<animate attributeName='fill' values='red;blue' dur='1s'/>", 0.5, u"#800080"},
      {u"<animateColor attributeName='stroke' from='#000' to='#fff' dur='1s'/>", 0.25, u"#404040"},
      {u"<animate attributeName='fill' from='none' to='#0000ff' dur='1s'/>", 0.5, u"#000080"},
      // set: from its begin on, forever.
      {u"<set attributeName='fill' to='red' begin='1s'/>", 0.5, u""},
      {u"<set attributeName='fill' to='red' begin='1s' dur='1s'/>", 500, u"red"},
      // No attribute name, unknown animation elements.
      {u"<animate values='0;1' dur='1s'/>", 0.5, u""},
      {u"<animateMotion attributeName='x' values='0;10' dur='1s'/>", 0.5, u""},
  };
  // Each case parses a fresh document, so begin times resolved in one case never carry over into
  // the next.
  for (const auto& c : cases) {
    TDoc doc(Wrap(c.Anim));
    TSvgNode& target = doc.Target();
    // The wrapper rect must hold exactly the one animation element under test, so that Child(0) is
    // that element.
    ASSERT_EQ(target.ChildCount(), 1);
    String name = target.Child(0)->Attr(u"attributeName");
    // Rows with no attributeName query x instead. The expected value for those rows is empty,
    // which checks that nothing gets animated.
    if (name.empty()) name = u"x";
    EXPECT_EQ(doc.ValueAt(c.T, name.c_str()), c.Value) << Utf16ToUtf8(c.Anim) << " at " << c.T;
  }
}

// Both animations target x. At 0.5 s both are active, and the later one in document order gives 2.
// At 5 s the 1 s animation has ended with no freeze, so the 10 s one shows through with 1.
TEST(SvgAnimation, LastActiveAnimationOfAnAttributeWins) {
  TDoc doc(Wrap(u"<animate attributeName='x' values='1;1' dur='10s'/><animate attributeName='x' values='2;2' "
                u"dur='1s'/>"));
  EXPECT_EQ(doc.ValueAt(0.5, u"x"), u"2");
  EXPECT_EQ(doc.ValueAt(5, u"x"), u"1");
}

TEST(SvgAnimation, BeginResolution) {
  struct Case {
    const char16_t* Anims;
    int Index;
    double Begin;
  };
  // Worked begins: a starts at 1 and lasts 2, so it ends at 3, and +1s gives 4. With repeatCount 3
  // it ends at 1 + 3 * 2 = 7. A forward reference to b (begin 2, dur 3) gives 5. A begin that
  // cannot be resolved, 'indefinite', or an event name each give 0. In a list such as '2s;5s', the
  // first entry wins.
  const Case cases[] = {
      {u"<animate begin='0.5s' dur='1s'/>", 0, 0.5},
      {u"<animate begin=' 250ms ' dur='1s'/>", 0, 0.25},
      {u"<animate id='a' begin='1s' dur='2s'/><animate begin='a.end+1s' dur='1s'/>", 1, 4},
      {u"<animate id='a' begin='1s' dur='2s'/><animate begin='A.begin-0.5s' dur='1s'/>", 1, 0.5},
      // The offset's number must follow its sign directly.
      {u"<animate id='a' begin='1s' dur='2s'/><animate begin='a.begin - 0.5s' dur='1s'/>", 1, 1},
      {u"<animate id='a' begin='1s' dur='2s' repeatCount='3'/><animate begin='a.end' dur='1s'/>", 1, 7},
      {u"<animate begin='b.end' dur='1s'/><animate id='b' begin='2' dur='3'/>", 0, 5},   // forward reference
      {u"<animate begin='missing.end+1s' dur='1s'/>", 0, 0},
      {u"<animate begin='indefinite' dur='1s'/>", 0, 0},
      {u"<animate begin='click' dur='1s'/>", 0, 0},
      {u"<animate begin='-1s' dur='1s'/>", 0, -1},
      {u"<animate begin='2s;5s' dur='1s'/>", 0, 2},
      // A cycle is cut: both end up resolved, without hanging.
      {u"<animate id='p' begin='q.end' dur='1s'/><animate id='q' begin='p.end' dur='1s'/>", 0, 1},
      {u"<animate id='p' begin='q.end' dur='1s'/><animate id='q' begin='p.end' dur='1s'/>", 1, 0},
      {u"<animate id='s' begin='s.begin+1' dur='1s'/>", 0, 0},
      // Ids of non-animation elements are not looked up.
      {u"<animate begin='r.begin+2' dur='1s'/>", 0, 0},
  };
  for (const auto& c : cases) {
    // The wrapper rect carries id 'r', so a begin that names r tests that ids on non-animation
    // elements are ignored.
    TDoc doc(u"<svg><rect id='r'>" + String(c.Anims) + u"</rect></svg>");
    const TSvgNode* a = doc.Target().Child(c.Index);
    // Checked for every row, including the cycles: each element must end up resolved and no longer
    // marked as being in progress.
    EXPECT_TRUE(a->BeginResolved);
    EXPECT_FALSE(a->BeginInProgress);
    EXPECT_DOUBLE_EQ(a->BeginTime, c.Begin) << Utf16ToUtf8(c.Anims);
  }
}

// a begins at 0 and again whenever b ends, and b begins when a ends. Each lasts 1 s, so one full
// loop takes 1 + 1 = 2 s.
TEST(SvgAnimation, ChainedLoopPeriod) {
  TDoc doc(u"<svg><rect><animate id='a' attributeName='x' values='0;10' begin='0;b.end' dur='1s'/>"
           u"<animate id='b' attributeName='y' values='0;10' begin='a.end' dur='1s'/></rect></svg>");
  const TSvgNode& r = doc.Target();
  EXPECT_DOUBLE_EQ(r.Child(0)->LoopPeriod, 2);
  EXPECT_DOUBLE_EQ(r.Child(1)->LoopPeriod, 2);
  EXPECT_DOUBLE_EQ(r.Child(1)->BeginTime, 1);
  bool has = false;
  // The document's duration is one loop period here, not the sum of the loop's repetitions.
  EXPECT_DOUBLE_EQ(ComputeDuration(*doc.Root, has), 2);
  EXPECT_TRUE(has);
  // At 2.5 s the loop phase is 0.5, so a is halfway (5) and b is inactive. At 3.5 s the phase is
  // 1.5, which puts b halfway.
  EXPECT_EQ(doc.ValueAt(2.5, u"x"), u"5");   // a is halfway again
  EXPECT_EQ(doc.ValueAt(2.5, u"y"), u"");    // b waits for its turn
  EXPECT_EQ(doc.ValueAt(3.5, u"y"), u"5");
  EXPECT_EQ(doc.ValueAt(0.5, u"y"), u"");
  // Before its begin the loop still runs (the phase wraps backwards).
  EXPECT_EQ(doc.ValueAt(-0.5, u"y"), u"5");
}

TEST(SvgAnimation, ElementsWithRepeatCountKeepNoLoopPeriod) {
  TDoc doc(u"<svg><rect><animate id='a' attributeName='x' values='0;1' begin='0;b.end' dur='1s'/>"
           u"<animate id='b' attributeName='y' values='0;1' begin='a.end' dur='1s' repeatCount='2'/>"
           u"<animate attributeName='z' values='0;1' begin='3s' dur='1s'/></rect></svg>");
  // a restarts when b ends. b runs from 1 for 2 s, so a loops every 1 + 2 = 3 s. b itself has a
  // repeatCount, and z has a plain clock begin, so both keep a loop period of 0.
  EXPECT_DOUBLE_EQ(doc.Target().Child(0)->LoopPeriod, 3);  // b ends at 1 + 2
  EXPECT_DOUBLE_EQ(doc.Target().Child(1)->LoopPeriod, 0);
  EXPECT_DOUBLE_EQ(doc.Target().Child(2)->LoopPeriod, 0);  // plain clock begin
}

TEST(SvgAnimation, DurationTable) {
  struct Case {
    const char16_t* Anims;
    double Duration;
    bool Has;
  };
  // Worked durations: begin 1 + dur 3 = 4. An indefinite repeat counts one dur only, giving 3.
  // begin 1 + 2 * 2.5 = 6. A set with a dur counts begin + dur = 3. A set with no dur gives 0 but
  // still reports that an animation exists. With several elements, the largest end wins (7 over
  // 1).
  const Case cases[] = {
      {u"", 0, false},
      {u"<animate dur='3s' begin='1s'/>", 4, true},
      {u"<animate dur='3s' begin='1s' repeatCount='indefinite'/>", 3, true},
      {u"<animate dur='2s' begin='1s' repeatCount='2.5'/>", 6, true},
      {u"<set to='1' dur='2s' begin='1s'/>", 3, true},
      {u"<set to='1'/>", 0, true},
      {u"<animateMotion dur='5s'/>", 5, true},
      {u"<animate dur='1s'/><animateTransform dur='7s'/>", 7, true},
  };
  for (const auto& c : cases) {
    TDoc doc(u"<svg><g><rect>" + String(c.Anims) + u"</rect></g></svg>");
    // has starts at the opposite of the expected value, so the check proves that ComputeDuration
    // writes it.
    bool has = !c.Has;
    EXPECT_DOUBLE_EQ(ComputeDuration(*doc.Root, has), c.Duration) << Utf16ToUtf8(c.Anims);
    EXPECT_EQ(has, c.Has) << Utf16ToUtf8(c.Anims);
  }
}

TEST(SvgAnimation, ClockAndRepeatParsing) {
  // The default is returned only for empty input. 's' and 'ms' are read without regard to case and
  // with blanks trimmed. 'min' is not scaled, so 2min gives 2. A bare 's' gives 0, not the
  // default.
  EXPECT_EQ(ParseClockValue(u"", 7), 7);
  EXPECT_EQ(ParseClockValue(u" 1.5S ", 0), 1.5);
  EXPECT_DOUBLE_EQ(ParseClockValue(u"250ms", 0), 0.25);
  EXPECT_EQ(ParseClockValue(u"2min", 0), 2);
  EXPECT_EQ(ParseClockValue(u"3", 0), 3);
  EXPECT_EQ(ParseClockValue(u"s", 9), 0);
  // An empty, zero or negative repeat count reads as 1, and 'indefinite' in any case reads as -1.
  EXPECT_EQ(ParseRepeatCount(u""), 1);
  EXPECT_EQ(ParseRepeatCount(u" Indefinite"), -1);
  EXPECT_EQ(ParseRepeatCount(u"0"), 1);
  EXPECT_EQ(ParseRepeatCount(u"-2"), 1);
  EXPECT_EQ(ParseRepeatCount(u"2.5"), 2.5);
}

TEST(SvgAnimation, CubicBezierEase) {
  // Inputs outside 0..1 are clamped to the end points. The symmetric ease-in-out curve passes
  // through 0.5, stays below the diagonal before it and above it after.
  EXPECT_EQ(CubicBezierEase(-0.1, 0.42, 0, 0.58, 1), 0);
  EXPECT_EQ(CubicBezierEase(1.2, 0.42, 0, 0.58, 1), 1);
  EXPECT_NEAR(CubicBezierEase(0.5, 0.42, 0, 0.58, 1), 0.5, 1e-9);
  EXPECT_LT(CubicBezierEase(0.25, 0.42, 0, 0.58, 1), 0.25);
  EXPECT_GT(CubicBezierEase(0.75, 0.42, 0, 0.58, 1), 0.75);
  EXPECT_NEAR(CubicBezierEase(0.3, 0, 0, 1, 1), 0.3, 1e-6);  // the diagonal
  // ease: y(x) at x = 0.5 is about 0.8024.
  EXPECT_NEAR(CubicBezierEase(0.5, 0.25, 0.1, 0.25, 1), 0.8024, 1e-3);
  // Spline pieces per interval: the second interval uses the second spline.
  TDoc doc(Wrap(u"<animate attributeName='x' values='0;10;20' dur='2s' calcMode='spline' "
                u"keySplines='0 0 1 1; 0.42 0 1 1'/>"));
  // At 0.5 s the animation is halfway through the first 1 s interval, and its spline 0 0 1 1 is
  // linear, so 0 + 10 * 0.5 = 5.
  EXPECT_NEAR(doc.NumberAt(0.5, u"x"), 5, 1e-9);
  // At 1.5 s the animation is halfway through the second interval, so the second spline eases from
  // 10 toward 20.
  EXPECT_NEAR(doc.NumberAt(1.5, u"x"), 10 + 10 * CubicBezierEase(0.5, 0.42, 0, 1, 1), 1e-9);
}

TEST(SvgAnimation, AnimateTransformTypes) {
  struct Case {
    const char16_t* Anim;
    double T, X, Y, ExpX, ExpY;
  };
  // Each row maps the point (X, Y) through the matrix, as x' = a x + c y + e and y' = b x + d y +
  // f. Worked rows: a rotation of 90 degrees at 0.25 s about (12, 12) sends (24, 12) to (12, 24),
  // and 1.25 s wraps to the same angle. A translate at half time is (5, 10), so (1, 1) goes to (6,
  // 11). skewX of 45 degrees gives x' = 0 + tan45 * 1 = 1. 'Rotate' matches without regard to
  // case. The bogus type leaves the point unchanged.
  const Case cases[] = {
      {u"type='rotate' from='0 12 12' to='360 12 12' dur='1s' repeatCount='indefinite'", 0.25, 24, 12, 12, 24},
      {u"type='rotate' from='0 12 12' to='360 12 12' dur='1s' repeatCount='indefinite'", 1.25, 24, 12, 12, 24},
      {u"type='translate' from='0 0' to='10 20' dur='1s'", 0.5, 1, 1, 6, 11},
      {u"from='0' to='10' dur='1s'", 0.5, 1, 1, 6, 1},  // translate is the default; one number: ty 0
      {u"type='scale' from='1' to='3' dur='1s'", 0.5, 1, 1, 2, 2},
      {u"type='scale' from='1 1' to='3 1' dur='1s'", 0.5, 1, 1, 2, 1},
      {u"type='skewX' from='0' to='90' dur='1s'", 0.5, 0, 1, 1, 1},
      {u"type='skewY' values='45' dur='1s'", 0.5, 1, 0, 1, 1},
      {u"type='Rotate' values='90;90' dur='1s'", 0.5, 1, 0, 0, 1},
      {u"type='bogus' values='90;90' dur='1s'", 0.5, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    TDoc doc(u"<svg><g><animateTransform attributeName='transform' " + String(c.Anim) + u"/></g></svg>");
    TSvgMatrix m;
    ASSERT_TRUE(doc.MatrixAt(c.T, m)) << Utf16ToUtf8(c.Anim);
    // Each row is checked to a tolerance of 1e-9, since rotation and skew go through trigonometry.
    EXPECT_NEAR(m.a * c.X + m.c * c.Y + m.e, c.ExpX, 1e-9) << Utf16ToUtf8(c.Anim);
    EXPECT_NEAR(m.b * c.X + m.d * c.Y + m.f, c.ExpY, 1e-9) << Utf16ToUtf8(c.Anim);
  }
  // Two transform animations compose: the first applied after the second.
  TDoc two(u"<svg><g><animateTransform type='translate' values='10 0' dur='1s'/>"
           u"<animateTransform type='scale' values='2' dur='1s'/></g></svg>");
  TSvgMatrix m;
  ASSERT_TRUE(two.MatrixAt(0.5, m));
  EXPECT_NEAR(m.a * 1 + m.e, 12, 1e-12);
  // Inactive: no matrix.
  TDoc late(u"<svg><g><animateTransform type='scale' values='2;3' dur='1s' begin='5s'/></g></svg>");
  EXPECT_FALSE(late.MatrixAt(1, m));
}

// The CSS spin rule is rewritten as an animateTransform child of the group. The rotation centre 12
// 12 is the middle of the 24 by 24 viewBox. 'linear' gives calcMode linear with no keySplines, and
// 'infinite' becomes indefinite.
TEST(SvgCssAnimation, SpinKeyframesBecomeAnimateTransform) {
  TDoc doc(u"<svg viewBox='0 0 24 24'><style>.s{animation: spin 2s linear infinite}"
           u"@keyframes spin{from{transform: rotate(0deg)} to{transform: rotate(360deg)}}</style>"
           u"<g class='s'><rect width='1' height='1'/></g></svg>");
  TSvgNode& g = doc.Target();
  // The synthesised element is inserted as child 0, ahead of the group's own rect.
  ASSERT_GE(g.ChildCount(), 2);
  const TSvgNode& a = *g.Child(0);
  EXPECT_EQ(a.Tag, u"animatetransform");
  EXPECT_EQ(a.Attr(u"attributeName"), u"transform");
  EXPECT_EQ(a.Attr(u"type"), u"rotate");
  EXPECT_EQ(a.Attr(u"values"), u"0 12 12;360 12 12");
  EXPECT_EQ(a.Attr(u"keyTimes"), u"0;1");
  EXPECT_EQ(a.Attr(u"dur"), u"2s");
  EXPECT_EQ(a.Attr(u"repeatCount"), u"indefinite");
  EXPECT_EQ(a.Attr(u"calcMode"), u"linear");
  EXPECT_FALSE(a.HasAttr(u"keySplines"));
  bool has = false;
  EXPECT_DOUBLE_EQ(ComputeDuration(*doc.Root, has), 2);
  EXPECT_TRUE(has);
}

TEST(SvgCssAnimation, ConversionTable) {
  struct Case {
    const char16_t* Css;
    const char16_t* Attrs;  // "tag|name|values|keyTimes|dur|repeatCount|calcMode|keySplines" or "" for none
  };
  const Case cases[] = {
      {u".a{animation:fade 1.5s ease-in-out 3} @keyframes fade{50%{opacity:0.2}}",
       u"animate|opacity|0.4;0.2;0.4|0;0.5;1|1.5s|3|spline|0.42 0 0.58 1;0.42 0 0.58 1"},
      {u".a{animation-name:grow; animation-duration:500ms; animation-iteration-count:INFINITE; "
       u"animation-timing-function:ease} @keyframes grow{0%,100%{stroke-width:1px} 50%{stroke-width:4px}}",
       u"animate|stroke-width|1;4;1|0;0.5;1|0.5s|indefinite|spline|0.25 0.1 0.25 1;0.25 0.1 0.25 1"},
      {u".a{animation:move 1s} @-webkit-keyframes move{to{transform:translate(10px, 5px)}}", u""},  // no from key
      {u".a{animation:move 1s} @keyframes move{from{transform:translate(0,0)} to{transform:translate(10px, 5px)}}",
       u"animatetransform|transform|0 0;10  5|0;1|1s|1|linear|"},  // blanks are kept
      {u".a{animation:pop 1s steps(4) alternate 2 forwards} @keyframes pop{from{transform:scale(1)} "
       u"60%{transform:scale(1.5)} to{transform:scale(1)}}",
       u"animatetransform|transform|1;1.5;1|0;0.6;1|1s|2|linear|"},
      {u".a{animation:skew 1s} @keyframes skew{from{transform:skewX(0)} to{transform:skewX(9deg)}}", u""},
      {u".a{animation:nope 1s}", u""},
      {u".a{animation:  1s}  @keyframes x{to{opacity:0}}", u""},
      {u".a{animation:empty 1s} @keyframes empty{ }", u""},
      {u".a{animation:f 2s ease-out} @keyframes f{to{fill:#fff}}",
       u"animate|fill|0;#fff|0;1|2s|1|spline|0 0 0.58 1"},
      {u".a{animation:x 1s linear} @keyframes X{to{opacity:0}}",
       u"animate|opacity|0.4;0|0;1|1s|1|linear|"},  // keyframes names compare without case
  };
  for (const auto& c : cases) {
    // The rect's opacity of 0.4 fills in the keyframes a rule leaves out.
    TDoc doc(u"<svg viewBox='0 0 24 24'><style>" + String(c.Css) +
             u"</style><rect class='a' opacity='0.4'/></svg>");
    TSvgNode& r = doc.Target();
    SCOPED_TRACE(Utf16ToUtf8(c.Css));
    // An empty expectation means the rule must produce no element at all.
    if (String(c.Attrs).empty()) {
      EXPECT_EQ(r.ChildCount(), 0);
      continue;
    }
    ASSERT_EQ(r.ChildCount(), 1);
    const TSvgNode& a = *r.Child(0);
    std::vector<String> f;
    // Splitting on '|' keeps empty fields, which is why an empty keySplines still counts as one of
    // the eight fields.
    SplitOnChar(c.Attrs, u'|', f);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(a.Tag, f[0]);
    EXPECT_EQ(a.Attr(u"attributeName"), f[1]);
    EXPECT_EQ(a.Attr(u"values"), f[2]);
    EXPECT_EQ(a.Attr(u"keyTimes"), f[3]);
    EXPECT_EQ(a.Attr(u"dur"), f[4]);
    EXPECT_EQ(a.Attr(u"repeatCount"), f[5]);
    EXPECT_EQ(a.Attr(u"calcMode"), f[6]);
    EXPECT_EQ(a.Attr(u"keySplines"), f[7]);
  }
}

TEST(SvgCssAnimation, TransformOriginUsesTheRootViewBox) {
  struct Case {
    const char16_t* Origin;
    const char16_t* Values;
  };
  const Case cases[] = {
      {u"", u"0 15 30;90 15 30"},
      {u"transform-origin: left top;", u"0 10 20;90 10 20"},
      {u"transform-origin: right bottom;", u"0 20 40;90 20 40"},
      {u"transform-origin: 25% 75%;", u"0 12.5 35;90 12.5 35"},
      {u"transform-origin: 3px center;", u"0 15 30;90 15 30"},
  };
  for (const auto& c : cases) {
    TDoc doc(u"<svg viewBox='10 20 10 20'><style>.a{animation:r 1s;" + String(c.Origin) +
             u"} @keyframes r{from{transform:rotate(0)} to{transform:rotate(90deg)}}</style><g class='a'/></svg>");
    ASSERT_EQ(doc.Target().ChildCount(), 1) << Utf16ToUtf8(c.Origin);
    EXPECT_EQ(doc.Target().Child(0)->Attr(u"values"), c.Values) << Utf16ToUtf8(c.Origin);
  }
}

TEST(SvgCssAnimation, EachPropertyGetsItsOwnElementInsertedFirst) {
  // Each keyframed property becomes its own animate element. The new elements come before the
  // rect's existing animate, with fill ahead of opacity. Halfway from red to blue gives #800080.
  TDoc doc(u"<svg><style>.a{animation:m 1s} @keyframes m{from{opacity:1;fill:red} to{opacity:0;fill:blue}}"
           u"</style><rect class='a'><animate attributeName='x' values='1;2' dur='1s'/></rect></svg>");
  const TSvgNode& r = doc.Target();
  ASSERT_EQ(r.ChildCount(), 3);
  EXPECT_EQ(r.Child(0)->Attr(u"attributeName"), u"fill");
  EXPECT_EQ(r.Child(1)->Attr(u"attributeName"), u"opacity");
  EXPECT_EQ(r.Child(2)->Attr(u"attributeName"), u"x");
  EXPECT_EQ(doc.ValueAt(0.5, u"fill"), u"#800080");
}

TEST(SvgCssAnimation, SynthesisIsBoundedPerDocument) {
  // Many rules times many elements: the number of synthesised elements stops
  // at the limit instead of growing with the product.
  String css;
  // 50 matching rules across 50 rects, with three properties each, would make thousands of
  // elements without a limit.
  for (int i = 0; i < 50; ++i) css += u"rect{animation:k 1s} ";
  css += u"@keyframes k{from{opacity:0;x:1;y:2} to{opacity:1;x:3;y:4}}";
  String body;
  for (int i = 0; i < 50; ++i) body += u"<rect/>";
  TDoc doc(u"<svg><style>" + css + u"</style>" + body + u"</svg>");
  size_t total = 0;
  // The rects have no children of their own, so every child counted here was synthesised.
  for (const auto& c : doc.Root->Children) total += c->Children.size();
  EXPECT_EQ(total, size_t(kSvgMaxCssAnimations));
}

TEST(SvgCssAnimation, BudgetParameterLimitsAndCountsDown) {
  // Three animated properties; the budget decides how many become elements.
  TSvgAttrList keyframes;
  keyframes.SetValues(u"k", u"from{opacity:0;x:1;y:2} to{opacity:1;x:3;y:4}");
  struct Case {
    int Budget;
    bool Limited;
    size_t Children;
    int Left;
  };
  // Without a pointer there is no limit, even when Budget is 0. With a budget of 5, three elements
  // are made and 2 remain. A budget of 2 makes two and leaves 0. A budget of 0 makes none.
  for (const Case c : {Case{0, false, 3, 0}, Case{5, true, 3, 2}, Case{2, true, 2, 0}, Case{0, true, 0, 0}}) {
    TSvgNode rect(u"rect");
    int budget = c.Budget;
    // Each call gets a fresh rect and a fresh budget copy, so the rows do not share any count.
    ApplyCssAnimation(rect, u"animation:k 1s", keyframes, 0, 0, 10, 10, c.Limited ? &budget : nullptr);
    EXPECT_EQ(rect.Children.size(), c.Children) << c.Budget << " " << c.Limited;
    if (c.Limited) EXPECT_EQ(budget, c.Left) << c.Budget;
  }
}

}  // namespace
}  // namespace yx
