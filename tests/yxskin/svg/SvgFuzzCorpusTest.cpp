// Replays the fuzzing step over hostile inputs: documents built to hit the
// engine's limits (deep nesting, huge and non-finite numbers, enormous dash
// lists and sizes, runaway style sheets and animations) and damaged copies
// of the conformance cases (truncations and byte flips with a fixed seed).
// Nothing may crash, hang or allocate without bound; under the sanitizers a
// wild read or an oversized allocation fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/SvgFuzzTarget.h"

namespace yx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One input may take this long even in a sanitizer build; a hang takes
// far longer.
constexpr double kMaxSecondsPerInput = 10.0;

double RunOne(const std::string& Bytes) {
  Clock::time_point t0 = Clock::now();
  fuzz::FuzzSvgOnce(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string Repeat(const std::string& S, size_t N) {
  std::string out;
  out.reserve(S.size() * N);
  for (size_t i = 0; i < N; ++i) out += S;
  return out;
}

std::string Svg(const std::string& Body, const std::string& RootAttrs = "viewBox='0 0 24 24'") {
  return "<svg xmlns='http://www.w3.org/2000/svg' " + RootAttrs + ">" + Body + "</svg>";
}

struct TNamedInput {
  std::string Name;
  std::string Bytes;
};

std::vector<TNamedInput> HostileInputs() {
  std::vector<TNamedInput> in;
  auto add = [&](std::string name, std::string bytes) { in.push_back({std::move(name), std::move(bytes)}); };

  // Nesting far beyond the tree's depth limit, closed and unclosed.
  add("deep groups", Svg(Repeat("<g fill='red' opacity='0.99' transform='translate(0.1)'>", 20000) +
                         "<rect width='10' height='10'/>" + Repeat("</g>", 20000)));
  add("deep unclosed", Svg(Repeat("<g>", 50000) + "<circle r='5'/>"));
  add("deep svg", Repeat("<svg viewBox='0 0 10 10'>", 30000));
  add("deep is()", Svg("<style>" + Repeat(":is(", 20000) + "rect" + Repeat(")", 20000) +
                       "{fill:red}</style><rect width='5' height='5'/>"));
  add("deep braces", Svg("<style>" + Repeat("a{", 50000) + "</style><rect width='5' height='5'/>"));
  add("deep keyframes", Svg("<style>@keyframes k{" + Repeat("{", 30000) +
                            "}.a{animation:k 1s infinite}</style><rect class='a' width='5' height='5'/>"));

  // Huge, tiny and non-finite numbers everywhere numbers are read.
  for (const char* v : {"1e308", "-1e308", "1e400", "1e-400", "nan", "NaN", "inf", "-inf", "Infinity",
                        "99999999999999999999999999999999", "1e38", "3.4e39", "-0", "1e-45"}) {
    std::string s = v;
    add(std::string("numbers ") + v,
        Svg("<rect x='" + s + "' y='1' width='" + s + "' height='" + s + "' rx='" + s + "' stroke='#000' stroke-width='" +
                s + "' transform='scale(" + s + ") rotate(" + s + " " + s + " 1)'/>"
                "<circle cx='" + s + "' cy='" + s + "' r='" + s + "' fill-opacity='" + s + "' opacity='" + s + "'/>"
                "<path d='M" + s + " " + s + " C" + s + " 0 0 " + s + " " + s + " 1 A" + s + " " + s + " " + s +
                " 1 1 " + s + " 5 Q" + s + " 2 3 4 T" + s + " " + s + "z' stroke='red' stroke-dasharray='" + s +
                " 1' stroke-dashoffset='" + s + "'/>"
                "<polygon points='" + s + "," + s + " 1,2 " + s + ",3'/>"
                "<ellipse rx='" + s + "' ry='" + s + "' stroke='blue' stroke-linejoin='miter'/>",
            "viewBox='" + s + " " + s + " " + s + " " + s + "' width='" + s + "' height='" + s + "'"));
  }
  // Enormous and degenerate sizes.
  add("huge viewBox", Svg("<rect width='1e30' height='1e30' stroke='#000' stroke-width='1e29'/>",
                          "viewBox='0 0 1e-30 1e-30'"));
  add("huge root size", Svg("<circle cx='5e8' cy='5e8' r='5e8'/>", "width='1e9' height='1e9'"));
  add("huge stroke", Svg("<path d='M0 0L24 24L0 24' fill='none' stroke='#000' stroke-width='1e30' "
                         "stroke-linejoin='round' stroke-linecap='round'/>"));
  add("huge arc radii", Svg("<path d='M1 1A1e300 1e300 45 1 0 20 20a1e-300 1e-300 0 0 1 1 1' stroke='#000'/>"));
  add("far-away curve", Svg("<path d='M-1e7 -1e7C1e7 -1e7 -1e7 1e7 1e7 1e7Q0 1e7 -1e7 0' stroke='#000'/>"));

  // Dash lists: very long, tiny, zero, negative, fractional lengths.
  add("long dash list", Svg("<path d='M0 12H24V0H0Z' stroke='#000' stroke-dasharray='" +
                            Repeat("0.001,", 100000) + "1'/>"));
  add("tiny dashes", Svg("<circle cx='12' cy='12' r='11' fill='none' stroke='#000' stroke-dasharray='1e-9 1e-9'/>"));
  add("zero dashes", Svg("<circle cx='12' cy='12' r='11' fill='none' stroke='#000' stroke-dasharray='0 0 0'/>"));
  add("negative dashes", Svg("<rect width='20' height='20' stroke='#000' stroke-dasharray='-5 -3'/>"));
  add("dashes under huge scale",
      Svg("<g transform='scale(1e-6)'><path d='M0 0H1e9' stroke='#000' stroke-width='1e6' "
          "stroke-dasharray='1e-3'/></g>"));

  // Long path data: implicit repetition and many tiny curves.
  add("long path", Svg("<path d='M0 0" + Repeat(" 1 1 -1 1", 300000) + "' stroke='#000'/>"));
  add("many curves", Svg("<path d='M0 0" + Repeat("c1 2 3 4 5 6s1 1 2 2q1 1 2 2t3 3a2 2 0 012-2", 10000) +
                         "z' fill='#000' stroke='#f00'/>"));
  add("many polygon points", Svg("<polyline points='" + Repeat("1,2 3,4 ", 200000) + "' stroke='#000'/>"));

  // Animation edge cases: cycles, absurd times and counts, many CSS animations.
  add("begin cycle", Svg("<rect width='5' height='5'><animate id='a' attributeName='x' begin='b.end' dur='1s' "
                         "values='0;5'/><animate id='b' attributeName='y' begin='a.end' dur='1s' values='0;5'/>"
                         "</rect>"));
  add("absurd timing", Svg("<rect width='5' height='5'><animate attributeName='width' dur='1e-300s' "
                           "repeatCount='1e300' values='1;2;3' keyTimes='0;nan;1' calcMode='spline' "
                           "keySplines='nan nan nan nan;1e300 -1e300 2 2'/><animateTransform "
                           "attributeName='transform' type='rotate' dur='1e300' values='1e300 1e300 1e300;0'/>"
                           "</rect>"));
  add("many css animations",
      Svg("<style>@keyframes k{from{opacity:0;transform:rotate(0)}to{opacity:1;transform:rotate(9deg)}}"
          "*{animation:k 1s infinite}</style>" + Repeat("<rect width='5' height='5'/>", 5000)));
  add("self-chained loop", Svg("<circle r='3'><animate id='a' attributeName='r' begin='0;a.end' dur='0s' "
                               "values='1;2'/></circle>"));

  // Reader edge cases: entities, unterminated constructs, binary noise.
  add("entities", Svg("<rect width='&#x7FFFFFFF;' height='&#99999999999;' fill='&#xD800;&#0;&amp;&#x;&#;' "
                      "x='&#x41;&#65;'/>"));
  add("unterminated", "<svg><rect width='5' height='5' fill='red");
  add("unterminated comment", "<svg><style>/* rect{fill:red}</style><rect width='5'/><!-- ");
  add("lone lt", Repeat("<", 100000));
  add("tag soup", Repeat("<a/><b c=d/></e><?x?><!y>", 20000));
  std::string noise(65536, '\0');
  std::mt19937 rng(20240611);
  for (char& c : noise) c = char(rng());
  add("binary noise", "<svg>" + noise);
  add("utf16 bom", std::string("\xFF\xFE<\0s\0v\0g\0>\0", 12));
  add("empty", "");
  add("bare path data", Repeat("M1 1 2 2", 300000));
  return in;
}

TEST(SvgFuzzCorpus, HostileInputsAreHarmless) {
  for (const TNamedInput& i : HostileInputs()) {
    SCOPED_TRACE(i.Name);
    double s = RunOne(i.Bytes);
    EXPECT_LT(s, kMaxSecondsPerInput) << i.Name << " took " << s << " s";
    if (s > 0.5) std::printf("  slow input: %s took %.2f s\n", i.Name.c_str(), s);
  }
}

TEST(SvgFuzzCorpus, LimitsThatKeepHostileInputCheap) {
  // Nested selector lists match as usual a few levels deep; beyond the
  // nesting limit they match nothing instead of recursing without end.
  TSvgNode rect(u"rect");
  auto nested = [](int Levels) {
    String s;
    for (int i = 0; i < Levels; ++i) s += u":is(";
    s += u"rect";
    for (int i = 0; i < Levels; ++i) s += u")";
    return s;
  };
  EXPECT_TRUE(MatchSelector(nested(3), rect));
  EXPECT_TRUE(MatchSelector(u":where(:is(circle, rect))", rect));
  EXPECT_FALSE(MatchSelector(nested(100000), rect));

  // Path data with a great many subpaths is read in linear time.
  String d;
  for (int i = 0; i < 200000; ++i) d += u"M1 1 2 2";
  Clock::time_point t0 = Clock::now();
  TArrayOfArrayOfFloatPoint polys = FlattenSvgPathData(d);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), kMaxSecondsPerInput);
  EXPECT_EQ(polys.size(), 200000u);
}

fs::path SuiteDir() { return fs::path(YX_SOURCE_DIR) / ".." / "shared" / "testdata" / "svg-suite"; }

std::vector<std::string> SuiteFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(SuiteDir(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    std::ifstream f(it->path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    files.push_back(s.str());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SvgFuzzCorpus, SuiteFilesAndDamagedCopies) {
  std::error_code ec;
  if (!fs::is_directory(SuiteDir(), ec))
    GTEST_SKIP() << "the SVG conformance cases are not beside this checkout (looked in " << SuiteDir().string()
                 << ")";
  std::vector<std::string> files = SuiteFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) EXPECT_LT(RunOne(f), kMaxSecondsPerInput);

  // Damaged copies: cut at a random point, or with a few bytes replaced by
  // random bytes or by characters that matter to the reader. The seed is
  // fixed, so a failure replays; the time budget keeps the test short on a
  // slow (sanitizer) build, where it simply covers fewer mutants.
  constexpr int kMutants = 5000;
  constexpr double kBudgetSeconds = 4.0;
  const char kSpecial[] = "<>/=\"' ;:{}()#.,-+eE0123456789zZmMaA&\n";
  std::mt19937 rng(0x5EED);
  Clock::time_point start = Clock::now();
  int done = 0;
  for (; done < kMutants; ++done) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > kBudgetSeconds) break;
    std::string m = files[rng() % files.size()];
    if (m.empty()) continue;
    switch (rng() % 4) {
      case 0:  // truncation
        m.resize(rng() % m.size());
        break;
      case 1:  // random bytes
        for (int k = 0, n = 1 + int(rng() % 8); k < n; ++k) m[rng() % m.size()] = char(rng());
        break;
      case 2:  // reader-significant characters
        for (int k = 0, n = 1 + int(rng() % 8); k < n; ++k)
          m[rng() % m.size()] = kSpecial[rng() % (sizeof kSpecial - 1)];
        break;
      default: {  // a slice repeated in place
        size_t a = rng() % m.size(), len = 1 + rng() % 64;
        std::string slice = m.substr(a, len);
        m.insert(a, Repeat(slice, 1 + rng() % 50));
        break;
      }
    }
    double s = RunOne(m);
    ASSERT_LT(s, kMaxSecondsPerInput) << "mutant " << done << " took " << s << " s";
  }
  std::printf("SVG fuzz corpus: %zu suite files, %d damaged copies\n", files.size(), done);
  EXPECT_GT(done, 0);
}

}  // namespace
}  // namespace yx
