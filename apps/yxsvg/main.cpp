// yxsvg: renders SVG files to PNG with the library's own SVG engine.
//
//   yxsvg render IN.svg -o OUT.png --size WxH [--time SECONDS] [--override #RRGGBB] [--gray]
//   yxsvg render-dir IN_DIR OUT_DIR --size WxH [--time SECONDS] [--override #RRGGBB] [--gray]
//   yxsvg frames IN.svg OUT_DIR --size WxH --fps N [--duration SECONDS] [--override #RRGGBB] [--gray]
//
// The document is fitted into the target and centred, on a transparent
// background, with straight (not premultiplied) alpha. A file that is not
// SVG renders an empty picture and is reported on standard error; the exit
// status is then 1. Wrong arguments give status 2.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

namespace fs = std::filesystem;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // some input could not be rendered or written
constexpr int kExitUsage = 2;

// Frames a single `frames` call may write; far more than any animation needs.
constexpr long kMaxFrames = 100000;

const char* kUsage =
    "usage:\n"
    "  yxsvg render IN.svg -o OUT.png --size WxH [--time SECONDS] [--override #RRGGBB] [--gray]\n"
    "  yxsvg render-dir IN_DIR OUT_DIR --size WxH [--time SECONDS] [--override #RRGGBB] [--gray]\n"
    "  yxsvg frames IN.svg OUT_DIR --size WxH --fps N [--duration SECONDS] [--override #RRGGBB] [--gray]\n"
    "\n"
    "render      draws one file at the given time (default 0 s)\n"
    "render-dir  draws every .svg of a folder into OUT_DIR/<name>.png and ends with the line\n"
    "            '<N> files <T> ms' (time spent reading, parsing and rendering)\n"
    "frames      writes OUT_DIR/frame_00000.png ... at times 0, 1/fps, 2/fps, ... below the\n"
    "            duration (default: the document's own animation duration)\n"
    "--override  paints every fill and stroke in this colour (opacities still apply)\n"
    "--gray      converts the picture to grey, keeping its alpha\n";

struct TOptions {
  std::vector<std::string> Positional;
  std::string Output;
  int W = 0, H = 0;
  bool HasSize = false;
  double Time = 0;
  bool UseOverride = false;
  TColor32 Override = 0;
  bool Gray = false;
  double Fps = 0;
  bool HasFps = false;
  std::optional<double> Duration;
};

// Thrown for wrong arguments only; reported with the usage text.
struct TUsageError {
  std::string Message;
};

bool ParseSize(const std::string& Text, int& W, int& H) {
  size_t x = Text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= Text.size()) return false;
  auto number = [](const std::string& s, int& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(s.c_str());
    return true;
  };
  if (!number(Text.substr(0, x), W) || !number(Text.substr(x + 1), H)) return false;
  return W >= 1 && H >= 1 && W <= kSvgMaxRasterSide && H <= kSvgMaxRasterSide &&
         int64_t(W) * int64_t(H) <= kSvgMaxRasterPixels;
}

bool ParseDouble(const std::string& Text, double& Value) {
  if (Text.empty()) return false;
  std::istringstream in(Text);
  in.imbue(std::locale::classic());
  in >> Value;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(Value);
}

// "#RRGGBB" as an opaque colour, or "#RRGGBBAA" with its alpha.
bool ParseOverride(const std::string& Text, TColor32& Color) {
  if (Text.size() != 7 && Text.size() != 9) return false;
  if (Text[0] != '#' || Text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
  unsigned long v = std::strtoul(Text.c_str() + 1, nullptr, 16);
  Color = Text.size() == 7 ? TColor32(0xFF000000u | v) : TColor32(((v & 0xFF) << 24) | (v >> 8));
  return true;
}

TOptions ParseOptions(int Argc, char** Argv) {
  TOptions o;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= Argc) throw TUsageError{std::string(Argv[i]) + " needs a value"};
    return Argv[++i];
  };
  for (int i = 2; i < Argc; ++i) {
    std::string a = Argv[i];
    if (a == "-o" || a == "--output") {
      o.Output = value(i);
    } else if (a == "--size") {
      std::string v = value(i);
      if (!ParseSize(v, o.W, o.H))
        throw TUsageError{"bad --size '" + v + "': want WxH, each side 1.." + std::to_string(kSvgMaxRasterSide) +
                          " and at most " + std::to_string(kSvgMaxRasterPixels) + " pixels"};
      o.HasSize = true;
    } else if (a == "--time") {
      std::string v = value(i);
      if (!ParseDouble(v, o.Time)) throw TUsageError{"bad --time '" + v + "'"};
    } else if (a == "--override") {
      std::string v = value(i);
      if (!ParseOverride(v, o.Override)) throw TUsageError{"bad --override '" + v + "': want #RRGGBB"};
      o.UseOverride = true;
    } else if (a == "--gray" || a == "--grey") {
      o.Gray = true;
    } else if (a == "--fps") {
      std::string v = value(i);
      if (!ParseDouble(v, o.Fps) || o.Fps <= 0 || o.Fps > 1000) throw TUsageError{"bad --fps '" + v + "'"};
      o.HasFps = true;
    } else if (a == "--duration") {
      std::string v = value(i);
      double d = 0;
      if (!ParseDouble(v, d) || d < 0) throw TUsageError{"bad --duration '" + v + "'"};
      o.Duration = d;
    } else if (a.size() > 1 && a[0] == '-') {
      throw TUsageError{"unknown option " + a};
    } else {
      o.Positional.push_back(a);
    }
  }
  return o;
}

// grey = (77 R + 151 G + 28 B) / 256, alpha kept.
void ConvertToGray(TBitmap32& Bmp) {
  TColor32* p = Bmp.Bits();
  size_t n = size_t(Bmp.Width()) * size_t(Bmp.Height());
  for (size_t i = 0; i < n; ++i) {
    TColor32 c = p[i];
    uint32_t g = (77 * RedComponent(c) + 151 * GreenComponent(c) + 28 * BlueComponent(c)) >> 8;
    p[i] = (c & 0xFF000000u) | (g << 16) | (g << 8) | g;
  }
}

// Reads whole files with as few system calls as possible (open, read,
// close), through one buffer kept from file to file: in a folder of icons a
// stream's buffer allocation, size query and extra reads per file cost as
// much as drawing a small icon.
class TFileReader {
 public:
  // Regular tells that Path is known to be a regular file, where a read that
  // returns less than asked has reached the end (a pipe may return less at
  // any time, so it is read until a read returns nothing).
  bool Read(const fs::path& Path, std::string& Bytes, bool Regular = false) {
    Bytes.clear();
    int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t have = 0;
    bool ok = true;
    for (;;) {
      if (have == FBuf.size()) FBuf.resize(FBuf.size() * 2);
      const size_t asked = FBuf.size() - have;
      ssize_t n = ::read(fd, FBuf.data() + have, asked);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      have += size_t(n);
      if (Regular && size_t(n) < asked) break;
    }
    ::close(fd);
    if (ok) Bytes.assign(FBuf.data(), have);
    return ok;
  }

 private:
  std::vector<char> FBuf = std::vector<char>(size_t(1) << 16);
};

bool ReadFileBytes(const fs::path& Path, std::string& Bytes) { return TFileReader().Read(Path, Bytes); }

// Rendering many files in a row allocates and frees the same amounts for
// every file; the PNG writer's compression state alone is a quarter of a
// megabyte. By default the C library hands such memory back to the system
// after every file and asks for it again for the next one, paying for
// system calls, page faults and TLB flushes each time. Keeping it makes a
// folder of icons render markedly faster.
void KeepFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

// A document worth drawing: some element, and the outermost one is svg.
bool IsSvgDocument(const TYxSvgDocument& Doc) { return Doc.IsValid() && Doc.Root()->Tag == u"svg"; }

void Report(const std::string& Message) { std::fprintf(stderr, "yxsvg: %s\n", Message.c_str()); }

// Renders a parsed document into Bmp (W x H); an unusable document gives a
// transparent picture. False when the document was not SVG.
bool RenderDocument(const TYxSvgDocument& Doc, const TOptions& O, double Time, TBitmap32& Bmp) {
  Bmp.SetCombineMode(cmMerge);  // straight alpha onto the transparent background
  bool ok = IsSvgDocument(Doc) && Doc.RenderAt(&Bmp, O.W, O.H, Time, O.Override, O.UseOverride, 1.0f);
  if (!ok) {
    Bmp.SetSize(O.W, O.H);
    Bmp.Clear(0);
  }
  if (O.Gray) ConvertToGray(Bmp);
  return ok;
}

bool WritePng(const TBitmap32& Bmp, const fs::path& Path) {
  try {
    SavePngToFile(Bmp, Utf8ToUtf16(Path.string()));
    return true;
  } catch (const Exception& e) {
    Report("cannot write " + Path.string() + ": " + e.what());
    return false;
  }
}

void RequireSize(const TOptions& O) {
  if (!O.HasSize) throw TUsageError{"--size WxH is required"};
}

int CmdRender(const TOptions& O) {
  if (O.Positional.size() != 1) throw TUsageError{"render takes one input file"};
  if (O.Output.empty()) throw TUsageError{"render needs -o OUT.png"};
  RequireSize(O);
  const fs::path in = O.Positional[0];
  std::string bytes;
  if (!ReadFileBytes(in, bytes)) {
    Report("cannot read " + in.string());
    return kExitFailed;
  }
  TYxSvgDocument doc(DecodeText(bytes));
  TBitmap32 bmp;
  bool ok = RenderDocument(doc, O, O.Time, bmp);
  if (!ok) Report(in.string() + ": not an SVG document; wrote an empty picture");
  if (!WritePng(bmp, O.Output)) return kExitFailed;
  return ok ? kExitOk : kExitFailed;
}

bool HasSvgExtension(const fs::path& P) {
  std::string e = P.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e == ".svg";
}

int CmdRenderDir(const TOptions& O) {
  if (O.Positional.size() != 2) throw TUsageError{"render-dir takes an input and an output folder"};
  RequireSize(O);
  const fs::path inDir = O.Positional[0], outDir = O.Positional[1];
  std::error_code ec;
  if (!fs::is_directory(inDir, ec)) {
    Report("not a folder: " + inDir.string());
    return kExitFailed;
  }
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(inDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fe;
    if (it->is_regular_file(fe) && HasSvgExtension(it->path())) files.push_back(it->path());
  }
  if (ec) {
    Report("cannot list " + inDir.string() + ": " + ec.message());
    return kExitFailed;
  }
  std::sort(files.begin(), files.end());
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir, ec)) {
    Report("cannot create " + outDir.string());
    return kExitFailed;
  }

  // The files are read, parsed and drawn a batch at a time, and only then
  // written: the PNG writer's working set (a quarter of a megabyte of
  // compression state, and its code) pushes the renderer's code and data out
  // of the processor caches, so drawing each icon right after writing the
  // previous one made the drawing itself about half as slow again. For the
  // same reason the batch's files are all read before any is drawn, which
  // keeps the system calls' work from coming between two drawings. A batch
  // holds up to kBatchFiles pictures and kBatchPixels pixels (half a
  // megabyte, so that the batch's pictures stay in the caches with the
  // renderer's own data): large pictures gain nothing from batches, as
  // drawing one takes long enough to warm the caches, but would lose by
  // drawing into memory that has left them by the time it is written.
  constexpr size_t kBatchFiles = 32;
  constexpr int64_t kBatchPixels = int64_t(1) << 17;
  const size_t batch =
      std::clamp<size_t>(size_t(kBatchPixels / (int64_t(O.W) * int64_t(O.H))), 1, kBatchFiles);
  struct TItem {
    std::string Bytes;
    TBitmap32 Bmp;
    bool Readable = false, Ok = false;
  };
  std::vector<TItem> items(std::min(batch, files.size()));
  KeepFreedMemory();
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  int status = kExitOk;
  TFileReader reader;
  for (size_t first = 0; first < files.size(); first += batch) {
    const size_t count = std::min(batch, files.size() - first);
    Clock::time_point t0 = Clock::now();
    for (size_t i = 0; i < count; ++i) items[i].Readable = reader.Read(files[first + i], items[i].Bytes, true);
    for (size_t i = 0; i < count; ++i) {
      TItem& it = items[i];
      it.Ok = false;
      if (it.Readable) {
        TYxSvgDocument doc(DecodeText(it.Bytes));
        it.Ok = RenderDocument(doc, O, O.Time, it.Bmp);
      }
    }
    spent += Clock::now() - t0;
    for (size_t i = 0; i < count; ++i) {
      const fs::path& f = files[first + i];
      TItem& it = items[i];
      if (!it.Readable) {
        Report("cannot read " + f.string());
        status = kExitFailed;
        continue;
      }
      if (!it.Ok) {
        Report(f.string() + ": not an SVG document; wrote an empty picture");
        status = kExitFailed;
      }
      fs::path out = outDir / f.filename();
      out.replace_extension(".png");
      if (!WritePng(it.Bmp, out)) status = kExitFailed;
    }
  }
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count();
  std::printf("%zu files %lld ms\n", files.size(), ms);
  return status;
}

int CmdFrames(const TOptions& O) {
  if (O.Positional.size() != 2) throw TUsageError{"frames takes an input file and an output folder"};
  RequireSize(O);
  if (!O.HasFps) throw TUsageError{"frames needs --fps N"};
  const fs::path in = O.Positional[0], outDir = O.Positional[1];
  std::string bytes;
  if (!ReadFileBytes(in, bytes)) {
    Report("cannot read " + in.string());
    return kExitFailed;
  }
  TYxSvgDocument doc(DecodeText(bytes));
  double duration = O.Duration ? *O.Duration : doc.Duration();
  // Frames at i / fps for every i with i / fps below the duration; at least
  // one frame (time 0) for a static document or a zero duration.
  double exact = duration * O.Fps;
  long count = long(std::ceil(exact - 1e-9));
  if (count < 1) count = 1;
  if (!(exact <= double(kMaxFrames))) {
    Report("too many frames (" + std::to_string(exact) + "); the limit is " + std::to_string(kMaxFrames));
    return kExitFailed;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir, ec)) {
    Report("cannot create " + outDir.string());
    return kExitFailed;
  }
  bool svg = IsSvgDocument(doc);
  if (!svg) Report(in.string() + ": not an SVG document; writing empty pictures");
  KeepFreedMemory();
  TBitmap32 bmp;
  for (long i = 0; i < count; ++i) {
    RenderDocument(doc, O, double(i) / O.Fps, bmp);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", i);
    if (!WritePng(bmp, outDir / name)) return kExitFailed;
  }
  std::printf("%ld frames\n", count);
  return svg ? kExitOk : kExitFailed;
}

int Run(int Argc, char** Argv) {
  if (Argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  std::string cmd = Argv[1];
  if (cmd == "-h" || cmd == "--help" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  try {
    TOptions o = ParseOptions(Argc, Argv);
    if (cmd == "render") return CmdRender(o);
    if (cmd == "render-dir") return CmdRenderDir(o);
    if (cmd == "frames") return CmdFrames(o);
    throw TUsageError{"unknown command '" + cmd + "'"};
  } catch (const TUsageError& e) {
    Report(e.Message);
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
}

}  // namespace
}  // namespace yx

int main(int argc, char** argv) {
  try {
    return yx::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("yxsvg: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yxsvg: %s\n", e.what());
  }
  return yx::kExitFailed;
}
