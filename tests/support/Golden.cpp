/*
 * Compares test bitmaps with stored golden PNGs. ComparePixels counts the pixels whose largest
 * channel difference exceeds a tolerance. DescribeDiff turns that count into one line, and
 * WriteArtifact saves a bitmap as PNG under the YX_ARTIFACT_DIR folder. MatchesGolden ties these
 * together: it writes the golden under YX_GOLDEN_DIR when YX_UPDATE_GOLDEN is "1". Otherwise it
 * loads the golden and compares; on a mismatch it writes actual, expected and diff pictures and
 * returns a gtest failure that carries the summary.
 */
#include "tests/support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/gfx/codecs/Png.h"

namespace yx::test {

namespace fs = std::filesystem;

namespace {
// Largest difference over the four channels of two pixels.
int ChannelDelta(TColor32 a, TColor32 b) {
  int delta = 0;
  // The shifts 0, 8, 16 and 24 pick out each byte. For example, 0xFF102030 against 0xFF102050
  // gives 0x20 = 32.
  for (int s = 0; s < 32; s += 8) delta = std::max(delta, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return delta;
}
}  // namespace

PixelDiff ComparePixels(const TBitmap32& Actual, const TBitmap32& Expected, int Tolerance) {
  PixelDiff d;
  if (Actual.Width() != Expected.Width() || Actual.Height() != Expected.Height()) {
    d.SizeMismatch = true;
    // Count is -1 rather than 0, so a caller that tests Count == 0 treats a size mismatch as a
    // failure.
    d.Count = -1;
    return d;
  }
  for (int y = 0; y < Actual.Height(); ++y) {
    const TColor32* a = Actual.ScanLine(y);
    const TColor32* e = Expected.ScanLine(y);
    for (int x = 0; x < Actual.Width(); ++x) {
      if (a[x] == e[x]) continue;
      int delta = ChannelDelta(a[x], e[x]);
      // MaxDelta is updated before the tolerance test, so it also records differences that the
      // tolerance forgives.
      d.MaxDelta = std::max(d.MaxDelta, delta);
      if (delta <= Tolerance) continue;
      // The first pixel over tolerance in row order sets First and seeds Bounds, and later pixels
      // only grow Bounds. Right and bottom are exclusive, so a lone pixel at (3,5) gives
      // (3,5,4,6).
      if (d.Count == 0) {
        d.First = {x, y};
        d.FirstActual = a[x];
        d.FirstExpected = e[x];
        d.Bounds = TRect(x, y, x + 1, y + 1);
      } else {
        UnionRect(d.Bounds, d.Bounds, TRect(x, y, x + 1, y + 1));
      }
      ++d.Count;
    }
  }
  return d;
}

std::string DescribeDiff(const PixelDiff& D) {
  std::ostringstream s;
  // This returns before the buffer is used, because Bounds and First mean nothing when the sizes
  // differ.
  if (D.SizeMismatch) return "sizes differ";
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "%d pixel(s) differ, largest channel difference %d, within (%d,%d)-(%d,%d), first at (%d,%d): "
                "actual %08X expected %08X",
                D.Count, D.MaxDelta, D.Bounds.Left, D.Bounds.Top, D.Bounds.Right, D.Bounds.Bottom, D.First.X,
                D.First.Y, D.FirstActual, D.FirstExpected);
  return buf;
}

static fs::path ArtifactDir() { return fs::path(YX_ARTIFACT_DIR); }

std::string WriteArtifact(const TBitmap32& Bmp, const std::string& Name) {
  fs::path p = ArtifactDir() / (Name + ".png");
  // Name may contain folders such as "golden/text/...", so the parent directories are created
  // first. The path is passed to SavePngToFile as UTF-16.
  fs::create_directories(p.parent_path());
  SavePngToFile(Bmp, Utf8ToUtf16(p.string()));
  return p.string();
}

::testing::AssertionResult MatchesGolden(const TBitmap32& Actual, const std::string& Path, int Tolerance,
                                         const char* Reason) {
  // A nonzero tolerance without a non-empty reason fails at once, before any file is touched.
  if (Tolerance > 0 && (!Reason || !*Reason))
    return ::testing::AssertionFailure() << "a tolerance needs a reason (" << Path << ")";
  fs::path golden = fs::path(YX_GOLDEN_DIR) / (Path + ".png");
  const char* update = std::getenv("YX_UPDATE_GOLDEN");
  // Only the exact value "1" switches to update mode, which writes the golden and succeeds without
  // comparing.
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    SavePngToFile(Actual, Utf8ToUtf16(golden.string()));
    return ::testing::AssertionSuccess() << "golden written: " << golden.string();
  }
  if (!fs::exists(golden)) {
    std::string a = WriteArtifact(Actual, "golden/" + Path + ".actual");
    return ::testing::AssertionFailure() << "missing golden " << golden.string() << " (actual written to " << a
                                         << "; run with YX_UPDATE_GOLDEN=1 to create it, then look at it)";
  }
  TBitmap32 expected;
  // A golden that cannot be read becomes a test failure instead of an exception escaping the test.
  try {
    LoadPngFromFile(expected, Utf8ToUtf16(golden.string()));
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "cannot read golden " << golden.string() << ": " << e.what();
  }
  PixelDiff d = ComparePixels(Actual, expected, Tolerance);
  // On a size mismatch Count is -1, so this line falls through to the failure path.
  if (d.Count == 0) return ::testing::AssertionSuccess();
  std::string base = "golden/" + Path;
  std::string a = WriteArtifact(Actual, base + ".actual");
  WriteArtifact(expected, base + ".expected");
  // The diff picture is built only when the sizes agree, because it reads both bitmaps at the same
  // coordinates.
  if (!d.SizeMismatch) {
    TBitmap32 diff(Actual.Width(), Actual.Height());
    for (int y = 0; y < diff.Height(); ++y)
      for (int x = 0; x < diff.Width(); ++x) {
        TColor32 p = Actual.Pixel(x, y), q = expected.Pixel(x, y);
        int delta = ChannelDelta(p, q);
        // Red marks pixels over the tolerance, amber marks differences within it, and identical
        // pixels become a dimmed gray taken from the actual pixel's intensity.
        diff.SetPixel(x, y, delta > Tolerance ? 0xFFFF0000 : delta ? 0xFFFFC000 : Gray32(Intensity(p) / 4 + 160));
      }
    WriteArtifact(diff, base + ".diff");
  }
  auto f = ::testing::AssertionFailure();
  f << "golden " << Path << " mismatch: ";
  if (d.SizeMismatch)
    f << "size " << Actual.Width() << "x" << Actual.Height() << " vs " << expected.Width() << "x" << expected.Height();
  else
    f << DescribeDiff(d);
  if (Tolerance) f << " (tolerance " << Tolerance << ": " << Reason << ")";
  f << "; artefacts next to " << a;
  return f;
}

}  // namespace yx::test
