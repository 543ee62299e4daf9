// The yxsvg command-line renderer, run as a program: pictures it writes,
// its exit status and messages, and its behaviour on bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Exceptions.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

#ifdef YXSVG_PATH

const fs::path kData = fs::path(YX_SOURCE_DIR) / "tests" / "data" / "svg";

// Wraps S in single quotes so the POSIX shell started by std::system passes it as one argument;
// each embedded quote becomes '\'' (close, escaped quote, reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& S) {
  std::string q = "'";
  for (char c : S) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const fs::path& P) {
  std::ifstream in(P, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when the last line of Out is "<Files> files <digits> ms".
bool EndsWithSummary(const std::string& Out, int Files) {
  // The output must end in a newline; searching back from the character before it finds the
  // newline that starts the last line, or none when there is only one line.
  if (Out.empty() || Out.back() != '\n') return false;
  size_t start = Out.rfind('\n', Out.size() - 2);
  std::string last = Out.substr(start == std::string::npos ? 0 : start + 1);
  std::string head = std::to_string(Files) + " files ";
  if (last.compare(0, head.size(), head) != 0 || last.size() < head.size() + 4) return false;
  std::string ms = last.substr(head.size(), last.size() - head.size() - 4);
  return !ms.empty() && ms.find_first_not_of("0123456789") == std::string::npos &&
         last.compare(last.size() - 4, 4, " ms\n") == 0;
}

// Output of one run of the tool, read back from the files its streams were redirected to.
struct TRun {
  // Stays -1 when std::system itself fails or the child ends by a signal, so no test can mistake
  // that for status 0, 1 or 2.
  int Status = -1;  // exit status; -1 when the program did not exit normally
  std::string Out, Err;
};

// Gives each test its own temporary folder, named by process id and test name, so parallel test
// processes and successive tests never see each other's outputs.
class YxsvgTool : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("yxsvg-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name may have left; unlike
    // TearDown, this throws on failure, which fails the test before it runs.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }

  // Runs the tool through the shell with stdout and stderr sent to files in FDir; each call
  // overwrites the previous call's captured output.
  TRun Run(const std::vector<std::string>& Args) {
    std::string cmd = Quote(YXSVG_PATH);
    for (const std::string& a : Args) cmd += " " + Quote(a);
    fs::path out = FDir / "stdout.txt", err = FDir / "stderr.txt";
    cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    int raw = std::system(cmd.c_str());
    TRun r;
    // std::system returns a wait status, so the exit code is taken only when the child exited
    // normally.
    if (raw != -1 && WIFEXITED(raw)) r.Status = WEXITSTATUS(raw);
    r.Out = ReadAll(out);
    r.Err = ReadAll(err);
    return r;
  }

  // Returns its argument only for convenience; callers ignore it.
  static TBitmap32* Load(TBitmap32& Bmp, const fs::path& P) {
    LoadPngFromFile(Bmp, Utf8ToUtf16(P.string()));
    return &Bmp;
  }

  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }
  // Binary mode keeps the bytes exactly as given, including embedded NULs.
  void Write(const std::string& Name, const std::string& Text) const {
    std::ofstream(FDir / Name, std::ios::binary) << Text;
  }

  fs::path FDir;
};

// Covers each rejection: a later line, the wrong count, no digits, a non-digit, and no final
// newline.
TEST(YxsvgToolSummary, LastLineFormat) {
  EXPECT_TRUE(EndsWithSummary("3 files 12 ms\n", 3));
  EXPECT_TRUE(EndsWithSummary("x\n3 files 0 ms\n", 3));
  EXPECT_FALSE(EndsWithSummary("3 files 12 ms\nmore\n", 3));
  EXPECT_FALSE(EndsWithSummary("2 files 12 ms\n", 3));
  EXPECT_FALSE(EndsWithSummary("3 files ms\n", 3));
  EXPECT_FALSE(EndsWithSummary("3 files 1x ms\n", 3));
  EXPECT_FALSE(EndsWithSummary("3 files 12 ms", 3));
}

TEST_F(YxsvgTool, RenderFitsCentresAndKeepsStraightAlpha) {
  // A 10 x 10 box into 20 x 10: five empty columns each side; the right half
  // of the box is red at half opacity, written unblended (straight alpha).
  TRun r = Run({"render", (kData / "square.svg").string(), "-o", Path("a.png"), "--size", "20x10"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  TBitmap32 b;
  Load(b, FDir / "a.png");
  ASSERT_EQ(b.Width(), 20);
  ASSERT_EQ(b.Height(), 10);
  // Rows 0, 5 and 9 sample top, middle and bottom; columns 0 to 4 and 15 to 19 are the empty
  // margins, 5 to 9 the opaque half, 10 to 14 the half-opaque one, whose full red channel shows it
  // is not premultiplied.
  for (int y : {0, 5, 9}) {
    EXPECT_EQ(b.Pixel(0, y), 0u);
    EXPECT_EQ(b.Pixel(4, y), 0u);
    EXPECT_EQ(b.Pixel(5, y), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(9, y), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(10, y), 0x80FF0000u);
    EXPECT_EQ(b.Pixel(14, y), 0x80FF0000u);
    EXPECT_EQ(b.Pixel(15, y), 0u);
    EXPECT_EQ(b.Pixel(19, y), 0u);
  }
}

// The last case expects the grey of the override colour, so the override is applied before
// greying; the second case shows lowercase hex is accepted.
TEST_F(YxsvgTool, OverrideAndGreyTable) {
  struct Case {
    std::vector<std::string> Options;
    TColor32 Opaque, Half;  // left and right halves of square.svg
  };
  // grey = (77 R + 151 G + 28 B) >> 8: red 255 -> 76; #3080C0 -> 110.
  const Case cases[] = {
      {{"--override", "#00FF00"}, 0xFF00FF00, 0x8000FF00},
      {{"--override", "#3080c0"}, 0xFF3080C0, 0x803080C0},
      {{"--gray"}, 0xFF4C4C4C, 0x804C4C4C},
      {{"--override", "#3080C0", "--gray"}, 0xFF6E6E6E, 0x806E6E6E},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", (kData / "square.svg").string(), "-o", Path("o.png"), "--size",
                                     "10x10"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    // The last option differs between cases and labels any failure.
    SCOPED_TRACE(args.back());
    TRun r = Run(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    TBitmap32 b;
    Load(b, FDir / "o.png");
    EXPECT_EQ(b.Pixel(2, 5), c.Opaque);
    EXPECT_EQ(b.Pixel(7, 5), c.Half);
  }
}

TEST_F(YxsvgTool, TimeSelectsTheFrame) {
  struct Case {
    const char* Time;
    TColor32 Colour;
  };
  for (const Case c : {Case{"0", 0xFF0000FF}, Case{"0.49", 0xFF0000FF}, Case{"0.5", 0xFF00FF00},
                       Case{"2", 0xFF00FF00}}) {
    SCOPED_TRACE(c.Time);
    TRun r = Run({"render", (kData / "blink.svg").string(), "-o", Path("t.png"), "--size", "4x4", "--time", c.Time});
    ASSERT_EQ(r.Status, 0) << r.Err;
    TBitmap32 b;
    Load(b, FDir / "t.png");
    EXPECT_EQ(b.Pixel(1, 1), c.Colour);
  }
}

TEST_F(YxsvgTool, NotSvgWritesAnEmptyPictureAndFails) {
  static const char kNoise[] = "\x89PNG\r\n\x1a\n\0\0\0<<<>>>&&&";
  // The length constructor keeps the embedded NULs that a C-string constructor would stop at, and
  // sizeof minus one drops only the terminator.
  Write("noise.svg", std::string(kNoise, sizeof kNoise - 1));
  // Well-formed markup whose root is not svg must be rejected like plain noise.
  Write("html.svg", "<html><body><rect width='9' height='9'/></body></html>");
  for (const fs::path& in : {kData / "not-svg.svg", FDir / "noise.svg", FDir / "html.svg"}) {
    SCOPED_TRACE(in.string());
    // Removing the previous iteration's picture makes the checks below prove that this run wrote
    // one.
    fs::remove(FDir / "e.png");
    TRun r = Run({"render", in.string(), "-o", Path("e.png"), "--size", "6x3"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("not an SVG document"), std::string::npos) << r.Err;
    TBitmap32 b;
    Load(b, FDir / "e.png");
    ASSERT_EQ(b.Width(), 6);
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(b.Pixel(x, y), 0u);
  }
}

// Unlike text that is not SVG, a missing input writes no picture at all.
TEST_F(YxsvgTool, MissingInputAndUnwritableOutputFail) {
  TRun r = Run({"render", Path("absent.svg"), "-o", Path("x.png"), "--size", "4x4"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("cannot read"), std::string::npos) << r.Err;
  EXPECT_FALSE(fs::exists(FDir / "x.png"));
  // The folder does not exist, so writing must fail with status 1 rather than create it.
  r = Run({"render", (kData / "square.svg").string(), "-o", Path("no/such/folder/x.png"), "--size", "4x4"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("cannot write"), std::string::npos) << r.Err;
}

// Every malformed command line must give status 2 and a usage message, covering missing options,
// extra inputs, zero, negative, non-numeric, oversized and overflowing sizes, bad times and bad
// colours.
TEST_F(YxsvgTool, BadArgumentsGiveUsageStatus) {
  const std::string sq = (kData / "square.svg").string(), out = Path("u.png");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"draw", sq},
      {"render", sq, "-o", out},
      {"render", sq, "--size", "4x4"},
      {"render", "-o", out, "--size", "4x4"},
      {"render", sq, sq, "-o", out, "--size", "4x4"},
      {"render", sq, "-o", out, "--size", "0x4"},
      {"render", sq, "-o", out, "--size", "4"},
      {"render", sq, "-o", out, "--size", "4x"},
      {"render", sq, "-o", out, "--size", "ax4"},
      {"render", sq, "-o", out, "--size", "-4x4"},
      {"render", sq, "-o", out, "--size", "20000x4"},
      {"render", sq, "-o", out, "--size", "9000x9000"},
      {"render", sq, "-o", out, "--size", "99999999999x1"},
      {"render", sq, "-o", out, "--size", "4x4", "--time", "soon"},
      {"render", sq, "-o", out, "--size", "4x4", "--time", "nan"},
      {"render", sq, "-o", out, "--size", "4x4", "--override", "red"},
      {"render", sq, "-o", out, "--size", "4x4", "--override", "#12345"},
      {"render", sq, "-o", out, "--size", "4x4", "--override", "#12345G"},
      {"render", sq, "-o", out, "--size", "4x4", "--colour"},
      {"render", sq, "-o", out, "--size"},
      {"render-dir", FDir.string(), "--size", "4x4"},
      {"frames", sq, FDir.string(), "--size", "4x4"},
      {"frames", sq, FDir.string(), "--size", "4x4", "--fps", "0"},
      {"frames", sq, FDir.string(), "--size", "4x4", "--fps", "10", "--duration", "-1"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    TRun r = Run(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("usage:"), std::string::npos) << r.Err;
  }
  // No rejected command may have written its output.
  EXPECT_FALSE(fs::exists(out));
  TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  // Help is a success, printed on stdout, and names the render-dir command.
  EXPECT_NE(help.Out.find("render-dir"), std::string::npos);
}

// two.SVG must be drawn, so the extension test ignores case, while notes.txt and the folder
// sub.svg are skipped; the summary therefore counts 2 files.
TEST_F(YxsvgTool, RenderDirRendersEverySvgAndReportsTheTime) {
  fs::path in = FDir / "in";
  fs::create_directories(in);
  fs::copy_file(kData / "square.svg", in / "one.svg");
  fs::copy_file(kData / "blink.svg", in / "two.SVG");
  std::ofstream(in / "notes.txt") << "<svg/>";
  fs::create_directories(in / "sub.svg");  // a folder, not a file

  TRun r = Run({"render-dir", in.string(), Path("out"), "--size", "8x8"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::exists(FDir / "out" / "one.png"));
  EXPECT_TRUE(fs::exists(FDir / "out" / "two.png"));
  EXPECT_FALSE(fs::exists(FDir / "out" / "notes.png"));
  EXPECT_TRUE(EndsWithSummary(r.Out, 2)) << r.Out;
  TBitmap32 b;
  Load(b, FDir / "out" / "two.png");
  EXPECT_EQ(b.Pixel(4, 4), 0xFF0000FFu);

  // A bad file among good ones: the others are still drawn, the status is 1.
  std::ofstream(in / "bad.svg") << "garbage";
  r = Run({"render-dir", in.string(), Path("out2"), "--size", "8x8", "--gray"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("bad.svg"), std::string::npos) << r.Err;
  EXPECT_TRUE(EndsWithSummary(r.Out, 3)) << r.Out;
  Load(b, FDir / "out2" / "one.png");
  // Column 1 lies in the opaque left half of square.svg, so its red turns into grey 0x4C.
  EXPECT_EQ(b.Pixel(1, 4), 0xFF4C4C4Cu);
  Load(b, FDir / "out2" / "bad.png");
  EXPECT_EQ(b.Pixel(4, 4), 0u);

  // An absent input folder is a run-time failure (status 1), not a usage error (status 2).
  r = Run({"render-dir", Path("absent"), Path("out3"), "--size", "8x8"});
  EXPECT_EQ(r.Status, 1);
}

TEST_F(YxsvgTool, RenderDirKeepsEveryFileApartAcrossBatches) {
  // More files than the tool draws before writing them out: each picture
  // must still be its own file's, every bad file must be reported (in
  // order) and written empty, and files longer than the reader's first
  // buffer must be read whole.
  fs::path in = FDir / "in";
  fs::create_directories(in);
  const int kFiles = 150;
  // The bad files sit at the first index and on either side of 32 and 64, plus one further in.
  const std::vector<int> bad = {0, 31, 32, 63, 64, 129};
  // Red carries i and blue 255 - i, so each of the 150 files has its own colour; file 3 gives
  // 0xFF0300FC.
  auto colour = [](int i) { return TColor32(0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i)); };
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.svg", i);
    std::ofstream f(in / name, std::ios::binary);
    if (std::find(bad.begin(), bad.end(), i) != bad.end()) {
      f << "not svg " << i;
      continue;
    }
    char fill[8];
    // The fill is written without its alpha byte, as six hex digits.
    std::snprintf(fill, sizeof fill, "%06X", unsigned(colour(i) & 0xFFFFFF));
    f << "<svg viewBox='0 0 4 4'><rect width='4' height='4' fill='#" << fill << "'/>";
    // Every tenth file is long: a comment pads it far past 64 KB.
    if (i % 10 == 5) f << "<!--" << std::string(size_t(150000 + i), 'x') << "-->";
    f << "</svg>";
  }
  TRun r = Run({"render-dir", in.string(), Path("out"), "--size", "4x4"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(EndsWithSummary(r.Out, kFiles)) << r.Out;
  // Each search starts just after the previous match, so the names must appear in the listed
  // order.
  size_t at = 0;
  for (int i : bad) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.svg", i);
    size_t p = r.Err.find(name, at);
    ASSERT_NE(p, std::string::npos) << name << " not reported in order:\n" << r.Err;
    at = p + 1;
  }
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.png", i);
    TBitmap32 b;
    Load(b, FDir / "out" / name);
    bool isBad = std::find(bad.begin(), bad.end(), i) != bad.end();
    // An assertion stops at the first wrong picture rather than reporting all 150.
    ASSERT_EQ(b.Pixel(2, 2), isBad ? 0u : colour(i)) << name;
  }
}

TEST_F(YxsvgTool, FramesAtEveryStepOfTheDuration) {
  // 4 fps over 1 s: frames at 0, 0.25, 0.5, 0.75; the colour turns at 0.5 s.
  TRun r = Run({"frames", (kData / "blink.svg").string(), Path("f"), "--size", "4x4", "--fps", "4", "--duration",
                "1"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Frame i is drawn at i / fps seconds, so 4 fps over 1 s gives frames 0 to 3.
  const TColor32 expected[] = {0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00};
  for (int i = 0; i < 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", i);
    TBitmap32 b;
    Load(b, FDir / "f" / name);
    EXPECT_EQ(b.Pixel(2, 2), expected[i]) << name;
  }
  // No frame is drawn at the end of the duration itself.
  EXPECT_FALSE(fs::exists(FDir / "f" / "frame_00004.png"));

  // Without --duration the document's own (1 s) is used; 2.5 fps gives
  // frames at 0, 0.4 and 0.8 s.
  r = Run({"frames", (kData / "blink.svg").string(), Path("g"), "--size", "4x4", "--fps", "2.5"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Frames at 0, 0.4 and 0.8 s are frame_00000 to frame_00002; 1.2 s lies past the 1 s duration.
  EXPECT_TRUE(fs::exists(FDir / "g" / "frame_00002.png"));
  EXPECT_FALSE(fs::exists(FDir / "g" / "frame_00003.png"));

  // A static picture still gets its one frame; text that is not SVG gets
  // empty frames and status 1.
  r = Run({"frames", (kData / "square.svg").string(), Path("h"), "--size", "4x4", "--fps", "30"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::exists(FDir / "h" / "frame_00000.png"));
  EXPECT_FALSE(fs::exists(FDir / "h" / "frame_00001.png"));
  r = Run({"frames", (kData / "not-svg.svg").string(), Path("k"), "--size", "4x4", "--fps", "2", "--duration",
           "1"});
  EXPECT_EQ(r.Status, 1);
  // 2 fps over 1 s gives two frames, and frame_00001 exists although the document is not SVG.
  EXPECT_TRUE(fs::exists(FDir / "k" / "frame_00001.png"));
  // An absurd frame count is refused rather than attempted.
  r = Run({"frames", (kData / "blink.svg").string(), Path("m"), "--size", "4x4", "--fps", "1000", "--duration",
           "1e9"});
  // 1000 fps over 1e9 s would be 1e12 frames; the tool fails without writing any.
  EXPECT_EQ(r.Status, 1);
  EXPECT_FALSE(fs::exists(FDir / "m" / "frame_00000.png"));
}

#else

// Keeps a named test in the list, reported as skipped, when the build defines no tool path.
TEST(YxsvgTool, NotBuilt) { GTEST_SKIP() << "yxsvg is not part of this build (apps/ not configured)"; }

#endif

}  // namespace
}  // namespace yx
