/*
 * Tests TRegistry, which keeps keys and typed values in a sectioned text file, registry.ini, under
 * the user's config folder. Before each test the fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder and restores it afterwards, so every test starts without a store file. Most
 * tests write through one TRegistry and check through another, and StoreBytes reads the file raw
 * to check its layout. They cover opening and creating keys, each value type and its errors,
 * read-only access, enumeration and deletion, damaged files, atomic replacement and concurrent
 * writers.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "tests/rtl/TempDir.h"

using namespace yx;
using yx::test::TempDir;

namespace {

// Copies a list's strings into a vector so that whole lists compare in one EXPECT_EQ and print on
// failure.
std::vector<String> Items(const TStrings& L) {
  std::vector<String> r;
  for (int i = 0; i < L.Count(); ++i) r.push_back(L.Strings(i));
  return r;
}

// Points the store at a private folder for the test and restores the
// environment afterwards; the user's real settings are never touched.
class RegistryTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, so nothing is written unless the store path really
  // points into the temporary folder.
  void SetUp() override {
    ASSERT_TRUE(FDir.Ok());
    // Remembers whether the variable existed, so that TearDown can unset it rather than leave it
    // empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOld = old, FHadOld = true;
    setenv("XDG_CONFIG_HOME", FDir.Utf8().c_str(), 1);
    ASSERT_EQ(TRegistry::StoreFileName(), FDir.Path() + u"/yxskin/registry.ini");
  }
  void TearDown() override {
    if (FHadOld) setenv("XDG_CONFIG_HOME", FOld.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  // Raw bytes, line endings included, so that tests can count lines.
  std::string StoreBytes() {
    std::ifstream f(FDir.Utf8() + "/yxskin/registry.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  TempDir FDir;
  std::string FOld;
  bool FHadOld = false;
};

// Returns the message of the ERegistryException raised by f, or a marker text when none is raised,
// so a missing exception shows up as a plain mismatch. Exceptions of other types pass through.
String RegErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return u"<no ERegistryException>";
}

}  // namespace

// A new TRegistry starts on HKEY_CURRENT_USER with no key open. The failed opens and the failed
// lookup leave the path empty and do not create the file.
TEST_F(RegistryTest, OpenMissingKeyWithoutCreateFailsCleanly) {
  TRegistry r;
  EXPECT_EQ(r.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(r.OpenKey(u"Software\\YxSkin", false));
  EXPECT_FALSE(r.OpenKeyReadOnly(u"Software\\YxSkin"));
  EXPECT_FALSE(r.KeyExists(u"Software\\YxSkin"));
  EXPECT_EQ(r.CurrentPath(), u"");
  EXPECT_FALSE(FileExists(TRegistry::StoreFileName())) << "looking must not create the store";
}

// The inner block ends the first TRegistry before the second opens. Names compare without regard
// to case, a missing string reads as empty rather than raising, and a leading backslash makes
// KeyExists start at the root.
TEST_F(RegistryTest, InstallationFolderRoundTrip) {
  {
    TRegistry r;
    ASSERT_TRUE(r.OpenKey(u"Software\\YxSkin", true));
    EXPECT_EQ(r.CurrentPath(), u"Software\\YxSkin");
    r.WriteString(u"Path27", u"/opt/yxskin/");
    r.CloseKey();
  }
  TRegistry r;
  ASSERT_TRUE(r.OpenKeyReadOnly(u"software\\yxskin")) << "key names ignore case";
  EXPECT_EQ(r.ReadString(u"PATH27"), u"/opt/yxskin/");
  EXPECT_TRUE(r.ValueExists(u"path27"));
  EXPECT_EQ(r.ReadString(u"Path28"), u"") << "a missing string reads as empty";
  EXPECT_TRUE(r.KeyExists(u"\\Software"));
  EXPECT_TRUE(r.KeyExists(u"\\Software\\YxSkin"));
}

// Values and names hold characters that could clash with the file's syntax: separators, brackets,
// comment marks, percent signs, line breaks, control characters, lone surrogates and an embedded
// NUL. The last two are built with explicit lengths (21 and 10) so that they survive. Every value
// must come back identical and typed as a string.
TEST_F(RegistryTest, AwkwardStringsRoundTrip) {
  const String values[] = {
      u"",
      u"line1\nline2\r\nline3\r",
      u"a=b=c",
      u"[section]",
      u"; not a comment",
      u"# neither",
      u"100% %41 %u0041",
      u"  padded  ",
      u"tab\there\x01\x7F",
      u"\u00E9\u4E2D\U0001F600",
      String(u"lone \xD800 high and \xDC00 low", 21),
      String(u"nul\0inside", 10),
      u"back\\slash\\",
  };
  const String names[] = {u"plain", u"with=equals", u"[bracket", u" spaced ", u"\u00E9", u"new\nline",
                          u"a\\b", u"%", u";", u"#x", u"x]", u"", u"\U0001F600"};
  {
    TRegistry r;
    // The key path itself holds ], [ and =, which must survive inside a section header too.
    ASSERT_TRUE(r.OpenKey(u"Software\\Odd ] Key\\[x]=y", true));
    for (size_t i = 0; i < std::size(values); ++i) r.WriteString(names[i], values[i]);
  }
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software\\Odd ] Key\\[x]=y", false));
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(r.ReadString(names[i]), values[i]) << i;
    EXPECT_EQ(r.GetDataType(names[i]), rdString) << i;
  }
  TStringList vn;
  r.GetValueNames(vn);
  EXPECT_EQ(Items(vn), std::vector<String>(std::begin(names), std::end(names))) << "in the order written";
  // The file stays line-oriented: one header and one line per value.
  std::string bytes = StoreBytes();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 2 * 3 + int(std::size(values)));
}

// Each writer stores a type with the value. GetDataSize gives 4 for an integer, two bytes per
// UTF-16 unit plus a terminator for a string ("12" gives 6), and the byte count for binary; a
// missing name gives -1. Reading with the wrong type, a missing name or a buffer too small for the
// binary data raises 'Invalid data type'. Floats come back exact, and $HOME in an expanding string
// is not replaced.
TEST_F(RegistryTest, IntegersBoolsFloatsAndBinary) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software\\Types", true));
  r.WriteInteger(u"Int", -123456);
  r.WriteInteger(u"Max", 2147483647);
  r.WriteBool(u"Flag", true);
  r.WriteFloat(u"Pi", 3.141592653589793);
  const uint8_t blob[] = {0, 1, 0xFE, 0xFF};
  r.WriteBinaryData(u"Blob", blob, 4);
  r.WriteString(u"Str", u"12");
  r.WriteExpandString(u"Exp", u"$HOME/x");

  TRegistry q;
  ASSERT_TRUE(q.OpenKeyReadOnly(u"Software\\Types"));
  EXPECT_EQ(q.ReadInteger(u"int"), -123456);
  EXPECT_EQ(q.ReadInteger(u"Max"), 2147483647);
  EXPECT_TRUE(q.ReadBool(u"Flag"));
  EXPECT_EQ(q.ReadFloat(u"Pi"), 3.141592653589793);
  uint8_t buf[8] = {};
  EXPECT_EQ(q.ReadBinaryData(u"Blob", buf, 8), 4);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), std::vector<uint8_t>(blob, blob + 4));
  EXPECT_EQ(q.ReadString(u"Exp"), u"$HOME/x");
  EXPECT_EQ(q.GetDataType(u"Int"), rdInteger);
  EXPECT_EQ(q.GetDataType(u"Blob"), rdBinary);
  EXPECT_EQ(q.GetDataType(u"Exp"), rdExpandString);
  EXPECT_EQ(q.GetDataType(u"none"), rdUnknown);
  EXPECT_EQ(q.GetDataSize(u"Int"), 4);
  EXPECT_EQ(q.GetDataSize(u"Str"), 6);
  EXPECT_EQ(q.GetDataSize(u"Blob"), 4);
  EXPECT_EQ(q.GetDataSize(u"none"), -1);

  EXPECT_EQ(RegErrorOf([&] { q.ReadInteger(u"Missing"); }), u"Invalid data type for 'Missing'");
  EXPECT_EQ(RegErrorOf([&] { q.ReadInteger(u"Str"); }), u"Invalid data type for 'Str'");
  EXPECT_EQ(RegErrorOf([&] { q.ReadBool(u"Str"); }), u"Invalid data type for 'Str'");
  EXPECT_EQ(RegErrorOf([&] { q.ReadString(u"Int"); }), u"Invalid data type for 'Int'");
  EXPECT_EQ(RegErrorOf([&] { q.ReadFloat(u"Int"); }), u"Invalid data type for 'Int'");
  EXPECT_EQ(RegErrorOf([&] { q.ReadBinaryData(u"Blob", buf, 3); }), u"Invalid data type for 'Blob'");
  // Overwriting changes the type.
  r.WriteString(u"Int", u"now text");
  // q was opened before this write and still sees it, so reads are not served from a copy taken at
  // open.
  EXPECT_EQ(q.ReadString(u"Int"), u"now text");
}

// Under OpenKeyReadOnly, writes raise and DeleteValue returns false, leaving the value as it was.
// A registry made with KEY_READ cannot create keys, but it can open an existing one and then
// refuses writes the same way.
TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites) {
  {
    TRegistry r;
    ASSERT_TRUE(r.OpenKey(u"Software\\RO", true));
    r.WriteInteger(u"V", 1);
  }
  TRegistry r;
  ASSERT_TRUE(r.OpenKeyReadOnly(u"Software\\RO"));
  EXPECT_EQ(RegErrorOf([&] { r.WriteInteger(u"V", 2); }), u"Failed to set data for 'V'");
  EXPECT_FALSE(r.DeleteValue(u"V"));
  EXPECT_EQ(r.ReadInteger(u"V"), 1);
  TRegistry ro(KEY_READ);
  EXPECT_FALSE(ro.OpenKey(u"Software\\New", true)) << "cannot create with read access";
  ASSERT_TRUE(ro.OpenKey(u"Software\\RO", false));
  EXPECT_EQ(RegErrorOf([&] { ro.WriteString(u"S", u"x"); }), u"Failed to set data for 'S'");
}

// A path without a leading backslash is relative to the open key, and one with it starts from the
// root. SetRootKey switches to a separate tree, so the same path under HKEY_LOCAL_MACHINE has none
// of the values written under HKEY_CURRENT_USER.
TEST_F(RegistryTest, RelativeAndAbsoluteKeys) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software", true));
  ASSERT_TRUE(r.OpenKey(u"Vendor\\App", true));  // relative to the open key
  EXPECT_EQ(r.CurrentPath(), u"Software\\Vendor\\App");
  r.WriteInteger(u"X", 1);
  ASSERT_TRUE(r.OpenKey(u"\\Software", false));  // absolute
  EXPECT_EQ(r.CurrentPath(), u"Software");
  EXPECT_TRUE(r.KeyExists(u"Vendor"));
  EXPECT_TRUE(r.KeyExists(u"Vendor\\App\\"));
  EXPECT_FALSE(r.OpenKey(u"Nope", false));
  EXPECT_EQ(r.CurrentPath(), u"Software") << "a failed open keeps the current key";
  ASSERT_TRUE(r.OpenKey(u"\\\\Software\\\\Vendor\\App\\", false)) << "doubled and trailing separators";
  EXPECT_EQ(r.CurrentPath(), u"Software\\Vendor\\App");
  EXPECT_EQ(r.ReadInteger(u"X"), 1);
  // Roots are separate name spaces; changing the root closes the key.
  r.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(r.CurrentPath(), u"");
  EXPECT_FALSE(r.KeyExists(u"Software\\Vendor"));
  ASSERT_TRUE(r.OpenKey(u"Software\\Vendor\\App", true));
  EXPECT_FALSE(r.ValueExists(u"X"));
}

// CreateKey makes missing parent keys too. GetKeyNames replaces the list's contents, which the
// stale entry checks, and lists only direct subkeys, here A, b, c although b was created first.
// DeleteKey accepts absolute paths, returns false for a key already gone and refuses an empty
// name.
TEST_F(RegistryTest, KeyAndValueEnumerationAndDeletion) {
  TRegistry r;
  for (const char16_t* k : {u"Software\\V\\b", u"Software\\V\\A\\deep", u"Software\\V\\c", u"Software\\Other"})
    ASSERT_TRUE(r.CreateKey(k));
  ASSERT_TRUE(r.OpenKey(u"Software\\V", false));
  EXPECT_TRUE(r.HasSubKeys());
  TStringList keys;
  keys.Add(u"stale");
  r.GetKeyNames(keys);
  EXPECT_EQ(Items(keys), (std::vector<String>{u"A", u"b", u"c"}));
  r.WriteString(u"one", u"1");
  r.WriteString(u"two", u"2");
  r.WriteString(u"ONE", u"uno");  // same value, original spelling kept
  TStringList vals;
  r.GetValueNames(vals);
  EXPECT_EQ(Items(vals), (std::vector<String>{u"one", u"two"}));
  EXPECT_EQ(r.ReadString(u"one"), u"uno");
  EXPECT_TRUE(r.DeleteValue(u"One"));
  EXPECT_FALSE(r.DeleteValue(u"One"));
  EXPECT_FALSE(r.ValueExists(u"one"));

  EXPECT_TRUE(r.DeleteKey(u"A"));  // with its subkeys
  EXPECT_FALSE(r.KeyExists(u"A\\deep"));
  EXPECT_FALSE(r.DeleteKey(u"A"));
  r.GetKeyNames(keys);
  EXPECT_EQ(Items(keys), (std::vector<String>{u"b", u"c"}));
  EXPECT_TRUE(r.DeleteKey(u"\\Software\\V"));
  EXPECT_FALSE(r.KeyExists(u"\\Software\\V\\b"));
  EXPECT_TRUE(r.KeyExists(u"\\Software\\Other"));
  EXPECT_FALSE(r.DeleteKey(u""));
}

// With no key open, values sit directly on the root, where every TRegistry with that root sees
// them.
TEST_F(RegistryTest, ValuesOnTheRootWhenNoKeyIsOpen) {
  TRegistry r;
  r.WriteInteger(u"TopLevel", 5);
  TRegistry q;
  EXPECT_EQ(q.ReadInteger(u"TopLevel"), 5);
  q.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(q.ValueExists(u"TopLevel"));
}

// Lines before any section, comments, lines without a known type prefix and values whose data do
// not parse are skipped. A header without its closing bracket does not start a section, so Lost
// does not end up in Software\Hand. The valid values are still read with CRLF endings, and a later
// write keeps them.
TEST_F(RegistryTest, ToleratesHandEditedAndDamagedFiles) {
  ForceDirectories(FDir.Path() + u"/yxskin");
  std::ofstream(FDir.Utf8() + "/yxskin/registry.ini", std::ios::binary)
      << "garbage before any section\r\n"
         "[HKEY_CURRENT_USER\\Software\\Hand]\r\n"
         "; comment\r\n"
         "Name=sz:edited\r\n"
         "Bad=dword:notanumber\r\n"
         "Odd=hex:ABC\r\n"
         "NoType=plain\r\n"
         "Num=dword:-7\r\n"
         "[unterminated\r\n"
         "Lost=sz:x\r\n";
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software\\Hand", false));
  EXPECT_EQ(r.ReadString(u"Name"), u"edited");
  EXPECT_EQ(r.ReadInteger(u"Num"), -7);
  EXPECT_FALSE(r.ValueExists(u"Bad"));
  EXPECT_FALSE(r.ValueExists(u"Odd"));
  EXPECT_FALSE(r.ValueExists(u"NoType"));
  EXPECT_FALSE(r.ValueExists(u"Lost"));
  r.WriteString(u"Name", u"rewritten");
  TRegistry q;
  ASSERT_TRUE(q.OpenKey(u"Software\\Hand", false));
  EXPECT_EQ(q.ReadString(u"Name"), u"rewritten");
  EXPECT_EQ(q.ReadInteger(u"Num"), -7);
}

// The inode changes because each write builds a new file and renames it over the store. POSIX
// rename swaps the name in one step, so readers see either the old file or the new one. Afterwards
// only the store and its lock file remain in the folder.
TEST_F(RegistryTest, WritesReplaceTheFileAtomically) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software\\Atomic", true));
  r.WriteString(u"A", u"1");
  struct stat before;
  ASSERT_EQ(stat((FDir.Utf8() + "/yxskin/registry.ini").c_str(), &before), 0);
  r.WriteString(u"B", u"2");
  struct stat after;
  ASSERT_EQ(stat((FDir.Utf8() + "/yxskin/registry.ini").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file was renamed into place";
  // No temporary files are left behind.
  int entries = 0;
  if (DIR* d = opendir((FDir.Utf8() + "/yxskin").c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") {
        ++entries;
        EXPECT_TRUE(n == "registry.ini" || n == "registry.ini.lock") << n;
      }
    }
    closedir(d);
  }
  EXPECT_EQ(entries, 2);
}

// Four threads, each with its own TRegistry, write ten distinct values into one key. All forty
// must be present at the end, so no write may replace the file with a copy that misses values
// saved meanwhile by another thread.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4, kWrites = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      TRegistry r;
      // A failed open just ends this thread; its missing values then make the final count fail.
      if (!r.OpenKey(u"Software\\Concurrent", true)) return;
      for (int i = 0; i < kWrites; ++i) r.WriteInteger(u"T" + IntToStr(t) + u"_" + IntToStr(i), i);
    });
  for (auto& th : threads) th.join();
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(u"Software\\Concurrent", false));
  TStringList names;
  r.GetValueNames(names);
  EXPECT_EQ(names.Count(), kThreads * kWrites);
}

// Without XDG_CONFIG_HOME the store goes under HOME/.config, and a relative XDG_CONFIG_HOME is
// ignored the same way. HOME is restored here by hand because TearDown handles only
// XDG_CONFIG_HOME.
TEST_F(RegistryTest, FallsBackToHomeConfig) {
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string savedHome = home ? home : "";
  setenv("HOME", FDir.Utf8().c_str(), 1);
  EXPECT_EQ(TRegistry::StoreFileName(), FDir.Path() + u"/.config/yxskin/registry.ini");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(TRegistry::StoreFileName(), FDir.Path() + u"/.config/yxskin/registry.ini");
  if (home) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}
