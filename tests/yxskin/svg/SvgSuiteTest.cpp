// Conformance cases of a public SVG test suite, kept beside the project
// (../shared/testdata/svg-suite): every case is rendered at the size of its
// reference picture and compared with a tolerant metric that forgives
// anti-aliasing differences but not wrong geometry or paint. Cases where the
// engine deliberately behaves differently from the SVG standard are listed,
// with the reason, in svg-suite-expected-differences.txt beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The metric
// ---------------------------------------------------------------------------

// Thresholds of the tolerant tier and of the tighter one.
constexpr double kMaxMae = 5.0;
constexpr double kMaxChanged = 0.02;
constexpr double kMaxContentChanged = 0.15;
constexpr double kTightMaxMae = 1.0;
constexpr double kTightMaxChanged = 0.005;
constexpr double kChangedDelta = 24.0;   // a pixel "changed" when d exceeds this
constexpr double kContentDelta = 2.0;    // a pixel is content when it differs from white by more

// RGB planes of a picture composited over opaque white, as floats 0..255.
struct TRgbImage {
  int W = 0, H = 0;
  std::vector<float> R, G, B;
};

TRgbImage OverWhite(const TBitmap32& Bmp) {
  TRgbImage img;
  img.W = Bmp.Width();
  img.H = Bmp.Height();
  size_t n = size_t(img.W) * size_t(img.H);
  img.R.resize(n);
  img.G.resize(n);
  img.B.resize(n);
  const TColor32* p = Bmp.Bits();
  for (size_t i = 0; i < n; ++i) {
    float a = AlphaComponent(p[i]) / 255.0f;
    float back = 255.0f * (1 - a);
    img.R[i] = RedComponent(p[i]) * a + back;
    img.G[i] = GreenComponent(p[i]) * a + back;
    img.B[i] = BlueComponent(p[i]) * a + back;
  }
  return img;
}

// The normalised 5-tap Gaussian of sigma 0.6.
std::array<float, 5> GaussianKernel() {
  constexpr double kSigma = 0.6;
  std::array<double, 5> w{};
  double sum = 0;
  for (int k = -2; k <= 2; ++k) sum += w[size_t(k + 2)] = std::exp(-(k * k) / (2 * kSigma * kSigma));
  std::array<float, 5> out{};
  for (size_t i = 0; i < 5; ++i) out[i] = float(w[i] / sum);
  return out;
}

// Separable blur of one plane; samples beyond the border repeat the edge.
// Written with plain pointers and the kernel's symmetry: the suite blurs
// hundreds of 500 x 500 planes and must stay quick in debug builds.
void BlurPlane(std::vector<float>& P, int W, int H) {
  static const std::array<float, 5> kernel = GaussianKernel();
  const float k0 = kernel[2], k1 = kernel[1], k2 = kernel[0];
  std::vector<float> tmp(P.size());
  std::vector<float> line(size_t(std::max(W, H)) + 4);
  // Horizontal: each row padded with two copies of its edge pixels.
  for (int y = 0; y < H; ++y) {
    const float* row = P.data() + size_t(y) * size_t(W);
    float* l = line.data();
    l[0] = l[1] = row[0];
    std::copy(row, row + W, l + 2);
    l[W + 2] = l[W + 3] = row[W - 1];
    float* out = tmp.data() + size_t(y) * size_t(W);
    const float* c = l + 2;
    for (int x = 0; x < W; ++x, ++c) out[x] = k0 * c[0] + k1 * (c[-1] + c[1]) + k2 * (c[-2] + c[2]);
  }
  // Vertical: whole rows at a time.
  for (int y = 0; y < H; ++y) {
    const float* r[5];
    for (int t = -2; t <= 2; ++t) {
      int yy = y + t < 0 ? 0 : (y + t >= H ? H - 1 : y + t);
      r[t + 2] = tmp.data() + size_t(yy) * size_t(W);
    }
    float* out = P.data() + size_t(y) * size_t(W);
    const float *a = r[0], *b = r[1], *c = r[2], *d = r[3], *e = r[4];
    for (int x = 0; x < W; ++x) out[x] = k0 * c[x] + k1 * (b[x] + d[x]) + k2 * (a[x] + e[x]);
  }
}

void Blur(TRgbImage& Img) {
  BlurPlane(Img.R, Img.W, Img.H);
  BlurPlane(Img.G, Img.W, Img.H);
  BlurPlane(Img.B, Img.W, Img.H);
}

struct TSuiteScore {
  double Mae = 0;             // mean of d over all pixels
  double Changed = 0;         // share of pixels with d > 24
  double ContentChanged = 0;  // share of content pixels with d > 24
  bool Tolerant() const { return Mae <= kMaxMae && Changed <= kMaxChanged && ContentChanged <= kMaxContentChanged; }
  bool Tight() const { return Mae <= kTightMaxMae && Changed <= kTightMaxChanged; }
};

// Both pictures must have the same size.
TSuiteScore ScorePictures(const TBitmap32& Actual, const TBitmap32& Expected) {
  TRgbImage a = OverWhite(Actual), e = OverWhite(Expected);
  Blur(a);
  Blur(e);
  size_t n = a.R.size();
  double sum = 0;
  size_t changed = 0, content = 0, contentChanged = 0;
  const float *ar = a.R.data(), *ag = a.G.data(), *ab = a.B.data();
  const float *er = e.R.data(), *eg = e.G.data(), *eb = e.B.data();
  auto absf = [](float v) { return v < 0 ? -v : v; };
  for (size_t i = 0; i < n; ++i) {
    float d = absf(ar[i] - er[i]), dg = absf(ag[i] - eg[i]), db = absf(ab[i] - eb[i]);
    if (dg > d) d = dg;
    if (db > d) d = db;
    sum += d;
    bool isChanged = d > kChangedDelta;
    changed += isChanged;
    // Darkest channel of either picture below white by more than the limit.
    const float white = float(255.0 - kContentDelta);
    if (ar[i] < white || ag[i] < white || ab[i] < white || er[i] < white || eg[i] < white || eb[i] < white) {
      ++content;
      contentChanged += isChanged;
    }
  }
  TSuiteScore s;
  if (n == 0) return s;
  s.Mae = sum / double(n);
  s.Changed = double(changed) / double(n);
  s.ContentChanged = content ? double(contentChanged) / double(content) : 0;
  return s;
}

// ---------------------------------------------------------------------------
// Metric checks on synthetic pictures
// ---------------------------------------------------------------------------

TEST(SvgSuiteMetric, KernelIsNormalisedAndSymmetric) {
  std::array<float, 5> k = GaussianKernel();
  EXPECT_NEAR(k[0] + k[1] + k[2] + k[3] + k[4], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(k[0], k[4]);
  EXPECT_FLOAT_EQ(k[1], k[3]);
  // sigma 0.6: the centre carries about two thirds of the weight.
  EXPECT_NEAR(k[2], 0.6638f, 1e-3f);
  EXPECT_NEAR(k[0], 0.0026f, 1e-3f);
}

TEST(SvgSuiteMetric, TransparentEqualsWhiteAndIdenticalScoresZero) {
  TBitmap32 clear(20, 10), white(20, 10), shape(20, 10);
  clear.Clear(0x00000000);
  white.Clear(0xFFFFFFFF);
  shape.Clear(0x00FF0000);  // transparent red is still white over white
  TSuiteScore s = ScorePictures(clear, white);
  EXPECT_EQ(s.Mae, 0);
  EXPECT_EQ(s.Changed, 0);
  s = ScorePictures(shape, white);
  EXPECT_EQ(s.Mae, 0);
  EXPECT_TRUE(s.Tight());
}

TEST(SvgSuiteMetric, HalfAlphaBlackIsMidGrey) {
  TBitmap32 a(4, 4), e(4, 4);
  a.Clear(0x80000000);
  e.Clear(0xFF7F7F7F);
  TSuiteScore s = ScorePictures(a, e);
  EXPECT_LT(s.Mae, 1.0);  // 127.5 against 127
  EXPECT_TRUE(s.Tolerant());
}

TEST(SvgSuiteMetric, ShapeInTheWrongPlaceFails) {
  // A 10 x 10 black square moved by 3 pixels on a 50 x 50 picture.
  TBitmap32 a(50, 50), e(50, 50);
  a.Clear(0);
  e.Clear(0);
  a.FillRect(10, 10, 20, 20, 0xFF000000);
  e.FillRect(13, 10, 23, 20, 0xFF000000);
  TSuiteScore s = ScorePictures(a, e);
  EXPECT_GT(s.Changed, kMaxChanged);
  EXPECT_GT(s.ContentChanged, 0.3);
  EXPECT_FALSE(s.Tolerant());
  EXPECT_FALSE(s.Tight());
}

TEST(SvgSuiteMetric, AntiAliasingDifferencesAreForgiven) {
  // The same square with its edge pixels covered 50 % in one picture and
  // 62 % in the other, as two rasterisers may estimate them: forgiven.
  TBitmap32 a(60, 60), e(60, 60);
  a.Clear(0);
  e.Clear(0);
  a.FillRect(20, 20, 40, 40, 0xFF0000FF);
  e.FillRect(20, 20, 40, 40, 0xFF0000FF);
  for (int i = 19; i <= 40; ++i) {
    for (TBitmap32* b : {&a, &e}) {
      TColor32 c = b == &a ? 0x800000FF : 0xA00000FF;
      b->SetPixel(i, 19, c);
      b->SetPixel(i, 40, c);
      b->SetPixel(19, i, c);
      b->SetPixel(40, i, c);
    }
  }
  TSuiteScore s = ScorePictures(a, e);
  EXPECT_TRUE(s.Tolerant()) << s.Mae << " " << s.Changed << " " << s.ContentChanged;
}

TEST(SvgSuiteMetric, WrongColourFailsOnContentOnly) {
  // A small shape in the wrong colour: few pixels overall, but all content.
  TBitmap32 a(100, 100), e(100, 100);
  a.Clear(0);
  e.Clear(0);
  a.FillRect(45, 45, 55, 55, 0xFFFF0000);
  e.FillRect(45, 45, 55, 55, 0xFF0000FF);
  TSuiteScore s = ScorePictures(a, e);
  EXPECT_LE(s.Changed, kMaxChanged);
  EXPECT_GT(s.ContentChanged, 0.5);
  EXPECT_FALSE(s.Tolerant());
}

// ---------------------------------------------------------------------------
// The suite
// ---------------------------------------------------------------------------

fs::path SuiteDir() { return fs::path(YX_SOURCE_DIR) / ".." / "shared" / "testdata" / "svg-suite"; }

fs::path ExpectedDifferencesFile() {
  return fs::path(YX_SOURCE_DIR) / "tests" / "yxskin" / "svg" / "svg-suite-expected-differences.txt";
}

// Case path (relative, without ".svg") -> reason. A line holds the case path,
// blanks, then the reason; blank lines and lines starting with "//" are
// comments ("#" cannot be used: case names start with it).
std::map<std::string, std::string> ReadExpectedDifferences(std::string& Error) {
  std::map<std::string, std::string> list;
  std::ifstream in(ExpectedDifferencesFile());
  if (!in) {
    Error = "cannot read " + ExpectedDifferencesFile().string();
    return list;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 2, "//") == 0) continue;
    size_t end = line.find_first_of(" \t", start);
    std::string path = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string reason;
    if (end != std::string::npos) {
      size_t r = line.find_first_not_of(" \t", end);
      if (r != std::string::npos) reason = line.substr(r);
    }
    if (reason.empty()) Error += "line " + std::to_string(number) + ": no reason given for " + path + "\n";
    if (list.count(path)) Error += "line " + std::to_string(number) + ": " + path + " listed twice\n";
    list[path] = reason;
  }
  return list;
}

std::vector<std::string> SuiteCases(const fs::path& Dir) {
  std::vector<std::string> cases;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    fs::path rel = fs::relative(it->path(), Dir);
    rel.replace_extension();
    cases.push_back(rel.generic_string());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

std::string ReadBytes(const fs::path& P) {
  std::ifstream in(P, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TCaseResult {
  std::string Case;
  TSuiteScore Score;
  std::string Problem;  // set when the case could not be scored
};

TCaseResult RunCase(const fs::path& Dir, const std::string& Case) {
  TCaseResult r;
  r.Case = Case;
  fs::path svg = Dir / (Case + ".svg"), png = Dir / (Case + ".png");
  TBitmap32 expected;
  try {
    LoadPngFromFile(expected, Utf8ToUtf16(png.string()));
  } catch (const Exception& e) {
    r.Problem = std::string("reference picture unreadable: ") + e.what();
    return r;
  }
  TYxSvgDocument doc(DecodeText(ReadBytes(svg)));
  TBitmap32 actual;
  actual.SetCombineMode(cmMerge);
  if (!doc.IsValid()) {
    // An invalid document draws nothing: compare an empty picture.
    actual.SetSize(expected.Width(), expected.Height());
    actual.Clear(0);
  } else if (!doc.RenderAt(&actual, expected.Width(), expected.Height(), 0, 0, false, 1.0f)) {
    r.Problem = "render failed";
    return r;
  }
  r.Score = ScorePictures(actual, expected);
  return r;
}

std::string Describe(const TCaseResult& R) {
  if (!R.Problem.empty()) return R.Case + ": " + R.Problem;
  char buf[160];
  std::snprintf(buf, sizeof buf, ": MAE %.3f, changed %.3f%%, content-changed %.2f%%", R.Score.Mae,
                R.Score.Changed * 100, R.Score.ContentChanged * 100);
  return R.Case + buf;
}

TEST(SvgSuite, EveryCasePassesOrIsAListedDifference) {
  fs::path dir = SuiteDir();
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    GTEST_SKIP() << "the SVG conformance cases are not beside this checkout (looked in " << dir.string()
                 << "); they are kept outside the project";

  std::string listError;
  std::map<std::string, std::string> expected = ReadExpectedDifferences(listError);
  EXPECT_TRUE(listError.empty()) << listError;

  std::vector<std::string> cases = SuiteCases(dir);
  ASSERT_FALSE(cases.empty()) << "no .svg cases under " << dir.string();

  int passed = 0, tight = 0, listedDiffering = 0;
  std::vector<std::string> failures, stale, tightMisses;
  for (const std::string& c : cases) {
    TCaseResult r = RunCase(dir, c);
    bool ok = r.Problem.empty() && r.Score.Tolerant();
    bool listed = expected.count(c) != 0;
    if (ok && r.Score.Tight()) ++tight;
    else if (ok) tightMisses.push_back(Describe(r));
    if (listed) {
      if (ok) stale.push_back(Describe(r));
      else ++listedDiffering;
    } else if (ok) {
      ++passed;
    } else {
      failures.push_back(Describe(r));
    }
  }
  for (const auto& [path, reason] : expected)
    if (!std::binary_search(cases.begin(), cases.end(), path))
      stale.push_back(path + ": listed but not in the suite");

  for (const std::string& m : tightMisses) std::printf("  tolerant only: %s\n", m.c_str());
  std::printf("SVG suite: %zu cases: %d passed, %zu failed, %d expected differences; tighter tier (MAE <= 1, "
              "changed <= 0.5 %%) %d of %zu\n",
              cases.size(), passed, failures.size(), listedDiffering, tight, cases.size());

  std::string failText;
  for (const std::string& f : failures) failText += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " case(s) differ from their reference:\n" << failText;
  std::string staleText;
  for (const std::string& s : stale) staleText += "  " + s + "\n";
  EXPECT_TRUE(stale.empty()) << "listed as expected differences but they pass or do not exist (take them off "
                                "the list):\n"
                             << staleText;
}

}  // namespace
}  // namespace yx
