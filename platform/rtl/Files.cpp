/*
 * Name helpers work on the text alone, treating both "/" and "\" as delimiters and positions as
 * 1-based. File helpers first turn every "\" into "/" with NormalizePath and then pass the UTF-8
 * form to POSIX calls such as stat, mkdir, rename, getcwd and readlink. The program file and its
 * arguments come from /proc/self. Text files are read in chunks and decoded by DecodeText after it
 * checks for a byte order mark. They are written to a temporary file beside the target, which is
 * then renamed over it. No state is kept between calls; each call reads again what it needs.
 */
#include "platform/rtl/Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

namespace {

const String kDelims = u"/\\";
const String kExtDelims = u"./\\";

// Every POSIX call gets its path through here, so a "\" in a caller's name reaches the system as
// "/".
std::string Native(const String& Path) { return Utf16ToUtf8(NormalizePath(Path)); }

bool StatOf(const String& Path, struct stat& st) {
  // An empty name fails without a system call, so FileExists and DirectoryExists give false for it
  // and FileSize gives -1.
  if (Path.empty()) return false;
  return ::stat(Native(Path).c_str(), &st) == 0;
}

// Reads the whole file with stdio; a file that cannot be opened gives an empty string, which
// CommandLine then treats as having no arguments.
std::string ReadProcFile(const char* Name) {
  std::string r;
  if (std::FILE* f = std::fopen(Name, "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.append(buf, n);
    std::fclose(f);
  }
  return r;
}

}  // namespace

String NormalizePath(const String& Path) {
  String r = Path;
  for (auto& c : r)
    if (c == u'\\') c = u'/';
  return r;
}

bool IsPathDelimiter(const String& S, int Index) { return IsDelimiter(kDelims, S, Index); }

String IncludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && (S.back() == u'/' || S.back() == u'\\')) return S;
  return S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && (S.back() == u'/' || S.back() == u'\\')) return S.substr(0, S.size() - 1);
  return S;
}

// LastDelimiter's result is used as a 1-based position, 0 when there is none, so this copies up to
// and including the last delimiter: "a/b/c.txt" gives "a/b/".
String ExtractFilePath(const String& FileName) { return Copy(FileName, 1, LastDelimiter(kDelims, FileName)); }

String ExtractFileDir(const String& FileName) {
  int i = LastDelimiter(kDelims, FileName);
  // The delimiter is dropped unless it is the first character or follows another delimiter: "/a/b"
  // gives "/a", while "/b" keeps "/" because i is 1.
  if (i > 1 && !IsPathDelimiter(FileName, i - 1)) --i;
  return Copy(FileName, 1, i);
}

String ExtractFileName(const String& FileName) { return Copy(FileName, LastDelimiter(kDelims, FileName) + 1); }

String ExtractFileExt(const String& FileName) {
  // The last of ".", "/" and "\" decides, and only a dot there starts an extension, so "a.b/c" has
  // none; FileName[i - 1] is the character at 1-based position i.
  int i = LastDelimiter(kExtDelims, FileName);
  if (i > 0 && FileName[size_t(i - 1)] == u'.') return Copy(FileName, i);
  return String();
}

String ChangeFileExt(const String& FileName, const String& Extension) {
  int i = LastDelimiter(kExtDelims, FileName);
  if (i == 0 || FileName[size_t(i - 1)] != u'.') return FileName + Extension;
  // Keeps the i - 1 characters before the dot: for "a/b.txt" with ".md" the dot is at 4, giving
  // "a/b" + ".md".
  return Copy(FileName, 1, i - 1) + Extension;
}

String CombinePath(const String& Path1, const String& Path2) {
  String a = NormalizePath(Path1), b = NormalizePath(Path2);
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (b[0] == u'/') return b;
  return IncludeTrailingPathDelimiter(a) + b;
}

String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return String();
  String p = NormalizePath(FileName);
  if (p[0] != u'/') p = IncludeTrailingPathDelimiter(GetCurrentDir()) + p;
  // The trailing "/" is recorded before splitting because empty segments are dropped; a lone root
  // "/" does not count as trailing.
  const bool trailing = p.size() > 1 && p.back() == u'/';
  std::vector<String> parts;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find(u'/', i);
    if (j == String::npos) j = p.size();
    String seg = p.substr(i, j - i);
    // ".." removes the previous segment and is ignored at the root, and empty and "." segments
    // vanish: "/a/./b/../c/" gives "/a/c/".
    if (seg == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != u".") {
      parts.push_back(seg);
    }
    i = j + 1;
  }
  String r;
  for (auto& s : parts) r += u"/" + s;
  if (r.empty()) return u"/";
  if (trailing) r += u'/';
  return r;
}

bool FileExists(const String& FileName) {
  struct stat st;
  return StatOf(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat st;
  return StatOf(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const String& Dir) { return !Dir.empty() && ::mkdir(Native(Dir).c_str(), 0777) == 0; }

bool ForceDirectories(const String& Dir) {
  String d = ExcludeTrailingPathDelimiter(NormalizePath(Dir));
  // An empty d means Dir held only a delimiter, which stands for the root, or was empty itself.
  if (d.empty()) return Dir.empty() ? false : DirectoryExists(u"/");
  if (DirectoryExists(d)) return true;
  String parent = ExtractFileDir(d);
  // Parents are made first by recursion: for "/x/y" with no "/x", the call on "/x" asks for "/",
  // which ends at the root check above. A single relative name has an empty parent and skips this
  // step.
  if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
  if (::mkdir(Native(d).c_str(), 0777) == 0) return true;
  // Another process may create d between the check and mkdir; that still counts as success when d
  // is a directory.
  return errno == EEXIST && DirectoryExists(d);
}

bool RemoveDir(const String& Dir) { return !Dir.empty() && ::rmdir(Native(Dir).c_str()) == 0; }

bool DeleteFile(const String& FileName) {
  if (FileName.empty() || DirectoryExists(FileName)) return false;
  return ::unlink(Native(FileName).c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName) {
  if (OldName.empty() || NewName.empty()) return false;
  struct stat st;
  // lstat does not follow links, so any existing entry at NewName, even a dangling link, makes the
  // call fail instead of replacing it.
  if (::lstat(Native(NewName).c_str(), &st) == 0) return false;
  return ::rename(Native(OldName).c_str(), Native(NewName).c_str()) == 0;
}

int64_t FileSize(const String& FileName) {
  struct stat st;
  if (!StatOf(FileName, st) || S_ISDIR(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

String GetCurrentDir() {
  std::vector<char> buf(PATH_MAX);
  // getcwd fails with ERANGE when the buffer is too short, so the buffer doubles until the path
  // fits; any other error gives "".
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return String();
    buf.resize(buf.size() * 2);
  }
  return Utf8ToUtf16(buf.data());
}

bool SetCurrentDir(const String& Dir) { return !Dir.empty() && ::chdir(Native(Dir).c_str()) == 0; }

String GetExeName() {
  std::vector<char> buf(PATH_MAX);
  while (true) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return String();
    // readlink adds no terminating zero and cuts long results short without error, so a result
    // that fills the buffer is retried with twice the space.
    if (size_t(n) < buf.size()) return Utf8ToUtf16(std::string(buf.data(), size_t(n)));
    buf.resize(buf.size() * 2);
  }
}

String GetExePath() { return ExtractFilePath(GetExeName()); }

namespace {

std::vector<std::string> CommandLine() {
  std::string raw = ReadProcFile("/proc/self/cmdline");
  std::vector<std::string> args;
  size_t i = 0;
  while (i < raw.size()) {
    // Each argument in /proc/self/cmdline ends with a zero byte; the final one leaves i at
    // raw.size(), so no empty entry follows the last argument, while an empty argument in the
    // middle is kept.
    size_t j = raw.find('\0', i);
    if (j == std::string::npos) j = raw.size();
    args.push_back(raw.substr(i, j - i));
    i = j + 1;
  }
  return args;
}

}  // namespace

String ParamStr(int Index) {
  // Each call reads /proc/self/cmdline again; index 0 uses the resolved program file rather than
  // the first command-line entry.
  if (Index == 0) return GetExeName();
  auto args = CommandLine();
  if (Index < 0 || size_t(Index) >= args.size()) return String();
  return Utf8ToUtf16(args[size_t(Index)]);
}

int ParamCount() {
  auto args = CommandLine();
  return args.empty() ? 0 : int(args.size()) - 1;
}

String GetTempPath() {
  const char* t = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  String dir = t && *t ? Utf8ToUtf16(t) : String(u"/tmp");
  return IncludeTrailingPathDelimiter(dir);
}

String DecodeText(const std::string& Bytes) {
  auto b = [&](size_t i) { return (unsigned char)Bytes[i]; };
  if (Bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return Utf8ToUtf16(Bytes.substr(3));
  if (Bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    const bool le = b(0) == 0xFF;
    String r;
    r.reserve(Bytes.size() / 2);
    // Starts after the two mark bytes; for FF FE the first byte of each pair is the low one, so 41
    // 00 gives U+0041. Surrogate pairs pass through as two code units.
    for (size_t i = 2; i + 1 < Bytes.size(); i += 2)
      r += char16_t(le ? b(i) | (b(i + 1) << 8) : (b(i) << 8) | b(i + 1));
    // A dangling odd byte cannot be a character.
    if (Bytes.size() % 2 != 0) r += char16_t(0xFFFD);
    return r;
  }
  return Utf8ToUtf16(Bytes);
}

String ReadUTF8File(const String& FileName) {
  // Checked first so that a missing file gets its own message rather than the stream's open
  // failure.
  if (!FileExists(FileName)) throw EFOpenError(u"File does not exist: " + FileName);
  TFileStream f(NormalizePath(FileName), fmOpenRead);
  std::string bytes;
  // Chunks of 64 KiB are appended until Read returns zero or less.
  char buf[65536];
  int64_t n;
  while ((n = f.Read(buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
  return DecodeText(bytes);
}

void WriteUTF8File(const String& Text, const String& FileName) {
  String target = NormalizePath(FileName);
  // The temporary name sits in the target's own directory, so the rename below replaces the target
  // in one step.
  String temp = target + u".tmp~";
  std::string bytes = Utf16ToUtf8(Text);
  {
    TFileStream f(temp, fmCreate);
    f.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  }
  // The stream's block has ended before this rename; on failure the temporary file is removed and
  // the old target is left as it was.
  if (std::rename(Utf16ToUtf8(temp).c_str(), Utf16ToUtf8(target).c_str()) != 0) {
    std::remove(Utf16ToUtf8(temp).c_str());
    throw EFCreateError(u"Cannot create file \"" + FileName + u"\"");
  }
}

}  // namespace yx
