#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "tests/rtl/TempDir.h"

using namespace yx;
using yx::test::TempDir;

namespace {

// Reads the whole file as raw bytes, so a test can see exactly what the library wrote.
std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Feeds the library's reader bytes it did not produce, including invalid UTF-8.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

}  // namespace

TEST(Files, NameFunctionsAcceptBothDelimiters) {
  struct Case { String Name, Path, Dir, File, Ext; };
  // The last delimiter of either kind splits the path from the name. ExtractFileDir drops that
  // delimiter unless it is the first character or follows another delimiter. The extension starts
  // at the last dot of the name part, so a dot in a directory is ignored and a leading dot makes
  // the whole name the extension.
  const Case cases[] = {
      {u"/a/b/c.txt", u"/a/b/", u"/a/b", u"c.txt", u".txt"},
      {u"Skin\\Config.xml", u"Skin\\", u"Skin", u"Config.xml", u".xml"},
      {u"a\\b/c", u"a\\b/", u"a\\b", u"c", u""},
      {u"c.tar.gz", u"", u"", u"c.tar.gz", u".gz"},
      {u"/c.txt", u"/", u"/", u"c.txt", u".txt"},
      {u"dir.d/file", u"dir.d/", u"dir.d", u"file", u""},
      {u"a/", u"a/", u"a", u"", u""},
      {u"a//b", u"a//", u"a//", u"b", u""},  // a doubled delimiter is kept
      {u"name.", u"", u"", u"name.", u"."},
      {u".bashrc", u"", u"", u".bashrc", u".bashrc"},
      {u"", u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Name));
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path);
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir);
    EXPECT_EQ(ExtractFileName(c.Name), c.File);
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext);
  }
}

TEST(Files, ChangeExtAndTrailingDelimiters) {
  EXPECT_EQ(ChangeFileExt(u"a/b.txt", u".png"), u"a/b.png");
  EXPECT_EQ(ChangeFileExt(u"a/b", u".png"), u"a/b.png");
  EXPECT_EQ(ChangeFileExt(u"a.d\\b", u".png"), u"a.d\\b.png");
  EXPECT_EQ(ChangeFileExt(u"b.tar.gz", u""), u"b.tar");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"a"), u"a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"a/"), u"a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"a\\"), u"a\\");
  // An empty path becomes the root delimiter alone.
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), u"/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"a/"), u"a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"a\\"), u"a");
  // Only one trailing delimiter is removed.
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"a//"), u"a/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"a"), u"a");
  EXPECT_EQ(NormalizePath(u"Skin\\Sub\\x.png"), u"Skin/Sub/x.png");
  EXPECT_TRUE(IsPathDelimiter(u"a\\b", 2));
  EXPECT_FALSE(IsPathDelimiter(u"a\\b", 1));
}

TEST(Files, CombineAndExpand) {
  EXPECT_EQ(CombinePath(u"/opt/yx", u"Skin\\Config.xml"), u"/opt/yx/Skin/Config.xml");
  EXPECT_EQ(CombinePath(u"/opt/yx/", u"a"), u"/opt/yx/a");
  // An absolute second part replaces the base entirely.
  EXPECT_EQ(CombinePath(u"/opt", u"/etc/x"), u"/etc/x");
  EXPECT_EQ(CombinePath(u"", u"a"), u"a");
  EXPECT_EQ(CombinePath(u"a", u""), u"a");
  EXPECT_EQ(ExpandFileName(u"/a/./b/../c"), u"/a/c");
  EXPECT_EQ(ExpandFileName(u"/a/b/"), u"/a/b/");
  // A '..' at the root stays at the root, and empty segments from doubled delimiters are dropped.
  EXPECT_EQ(ExpandFileName(u"/../.."), u"/");
  EXPECT_EQ(ExpandFileName(u"\\x\\\\y"), u"/x/y");
  EXPECT_EQ(ExpandFileName(u""), u"");
  String cwd = GetCurrentDir();
  ASSERT_FALSE(cwd.empty());
  // A relative name is joined to the working directory, which is left out when it is the root so
  // the result does not begin with two slashes.
  EXPECT_EQ(ExpandFileName(u"rel\\f.txt"), (cwd == u"/" ? u"" : cwd) + u"/rel/f.txt");
}

TEST(Files, CreateRenameDeleteWithEitherDelimiter) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  // Mixed delimiters in one path must still resolve to the same nested directories.
  const String deep = t.Path() + u"\\one\\two/three";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(t.Path() + u"/one/two/three"));
  EXPECT_TRUE(ForceDirectories(deep + u"/"));  // already there
  EXPECT_FALSE(ForceDirectories(u""));

  const String file = t.Path() + u"\\one\\f.txt";
  EXPECT_FALSE(FileExists(file));
  WriteUTF8File(u"x", file);
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(t.Path() + u"/one/f.txt"));
  EXPECT_FALSE(FileExists(t.Path() + u"/one")) << "a directory is not a file";
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_EQ(FileSize(file), 1);
  EXPECT_EQ(FileSize(t.Path() + u"/none"), -1);

  const String other = t.Path() + u"/one/g.txt";
  EXPECT_TRUE(RenameFile(file, other));
  EXPECT_FALSE(FileExists(file));
  WriteUTF8File(u"y", file);
  // The rename fails instead of overwriting, and the next check confirms the target kept its first
  // content.
  EXPECT_FALSE(RenameFile(file, other)) << "an existing target is not replaced";
  EXPECT_EQ(ReadUTF8File(other), u"x");
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(DeleteFile(file));
  EXPECT_FALSE(DeleteFile(t.Path() + u"/one")) << "directories are not deleted as files";
  // RemoveDir removes only empty directories.
  EXPECT_FALSE(RemoveDir(t.Path() + u"/one")) << "not empty";
  EXPECT_TRUE(RemoveDir(deep));
  EXPECT_TRUE(CreateDir(deep));
  EXPECT_FALSE(CreateDir(deep));
}

TEST(Files, Utf8FilesWithBomAndInvalidBytes) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  struct Case { std::string Bytes; String Text; };
  // A leading byte order mark is dropped, and bytes that are not valid UTF-8 become U+FFFD, one
  // per byte for an encoded surrogate. NUL characters and line breaks survive unchanged.
  const Case cases[] = {
      {"plain", u"plain"},
      {"\xEF\xBB\xBF" "bom \xC3\xA9", u"bom \u00E9"},
      {"\xEF\xBB\xBF", u""},
      {"", u""},
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                       // truncated sequence
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"line1\r\nline2\n", u"line1\r\nline2\n"},  // line breaks are kept as they are
      {std::string("nul\0in", 6), String(u"nul\0in", 6)},
  };
  for (const auto& c : cases) {
    WriteBytes(t.Utf8() + "/f.txt", c.Bytes);
    EXPECT_EQ(ReadUTF8File(t / u"f.txt"), c.Text);
  }
  // Writing gives UTF-8 without a byte order mark, replacing old content.
  WriteUTF8File(u"a much longer first text", t / u"w.txt");
  WriteUTF8File(u"\u00E9\U0001F600", t / u"w.txt");
  EXPECT_EQ(ReadBytes(t.Utf8() + "/w.txt"), "\xC3\xA9\xF0\x9F\x98\x80");
  // The write goes through this temporary name beside the target, so the name must not remain
  // afterwards.
  EXPECT_FALSE(FileExists(t / u"w.txt.tmp~")) << "the temporary file is gone after the replace";
}

TEST(Files, ReadUTF8FileErrors) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const String missing = t / u"missing.txt";
  try {
    ReadUTF8File(missing);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), u"File does not exist: " + missing);
  }
  EXPECT_THROW(ReadUTF8File(t.Path()), EFOpenError) << "a directory is not a file";
  EXPECT_THROW(WriteUTF8File(u"x", t / u"no/such/dir/f.txt"), EFCreateError);
  // A failed write leaves the old file as it was.
  WriteUTF8File(u"keep", t / u"k.txt");
  // k.txt is a file, so nothing can be created inside it, and the failure must leave k.txt
  // untouched.
  EXPECT_THROW(WriteUTF8File(u"x", t / u"k.txt/inside"), EFCreateError);
  EXPECT_EQ(ReadUTF8File(t / u"k.txt"), u"keep");
}

TEST(Files, ProgramAndWorkingDirectory) {
  String exe = GetExeName();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], u'/');
  // The test binary must be built under this name.
  EXPECT_EQ(ExtractFileName(exe), u"rtl_tests");
  EXPECT_EQ(GetExePath(), ExtractFilePath(exe));
  EXPECT_EQ(GetExePath().back(), u'/');
  EXPECT_EQ(ParamStr(0), exe);
  EXPECT_GE(ParamCount(), 0);
  // An index past the last parameter yields empty text rather than an error.
  EXPECT_EQ(ParamStr(ParamCount() + 1), u"");

  TempDir t;
  ASSERT_TRUE(t.Ok());
  String old = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(t.Path()));
  // getcwd gives the system's own view of the new directory to compare against.
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  EXPECT_EQ(GetCurrentDir(), Utf8ToUtf16(buf));
  EXPECT_EQ(ExpandFileName(u"x"), Utf8ToUtf16(buf) + u"/x");
  // The old directory is restored so later tests run where they started.
  EXPECT_TRUE(SetCurrentDir(old));
  EXPECT_FALSE(SetCurrentDir(t / u"none"));
  EXPECT_EQ(GetTempPath().back(), u'/');
}

TEST(Files, DecodeTextByteOrderMarks) {
  // A little-endian UTF-16 mark selects that byte order, and a surrogate pair joins into one code
  // point; the next case uses the big-endian mark.
  EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "A\0\x3D\xD8\x00\xDE", 8)), u"A\U0001F600");
  EXPECT_EQ(DecodeText(std::string("\xFE\xFF\0A", 4)), u"A");
  // A single byte left over after the last whole UTF-16 unit becomes U+FFFD.
  EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "A\0B", 5)), u"A\uFFFD");
  EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xEF\xBB\xBF"), u"\uFEFF") << "only one mark is removed";
}
