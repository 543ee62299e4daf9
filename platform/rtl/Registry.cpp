/*
 * Emulates a registry with one text file under the user's config directory, holding [key path]
 * sections and Name=type:data lines. Every TRegistry call takes a StoreLock, loads and parses the
 * whole file into a RegStore, then queries or edits that copy. An edit is serialized to a
 * temporary file that is renamed over the store, and nothing is cached between calls. TRegistry
 * itself keeps only the root, the open key path, the access mask and a read-only flag. Key paths
 * include the root name and compare case-insensitively, and a key exists when it is stored or when
 * any stored key lies below it.
 */
#include "platform/rtl/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

namespace {

// ---------------------------------------------------------------- model

struct RegValue {
  // Only the field that matches Type carries data; the others keep their defaults and are not
  // serialized.
  String Name;
  TRegDataType Type = rdString;
  String Str;
  int32_t Int = 0;
  std::vector<uint8_t> Bin;
};

// Path is the full path, root name included, and is always compared case-insensitively.
struct RegKey {
  String Path;  // "HKEY_CURRENT_USER\Software\YxSkin"
  std::vector<RegValue> Values;
};

struct RegStore {
  std::vector<RegKey> Keys;

  RegKey* Find(const String& Path) {
    for (auto& k : Keys)
      if (AnsiSameText(k.Path, Path)) return &k;
    return nullptr;
  }
  // True for a stored key and for every ancestor of one.
  bool Exists(const String& Path) const {
    // The trailing separator keeps "R\A\BC" from matching as a descendant of "R\A\B".
    String prefix = AnsiUpperCase(Path) + u'\\';
    for (auto& k : Keys) {
      if (AnsiSameText(k.Path, Path)) return true;
      if (AnsiUpperCase(k.Path).compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  }
  // Makes the key and its ancestors below the root.
  RegKey& Create(const String& Path) {
    // The first prefix is the bare root name, which has no separator and is skipped, so
    // "HKEY_CURRENT_USER\A\B" adds "HKEY_CURRENT_USER\A" and then the key itself.
    size_t p = Path.find(u'\\');
    while (p != String::npos) {
      String anc = Path.substr(0, p);
      if (anc.find(u'\\') != String::npos && !Find(anc)) Keys.push_back(RegKey{anc, {}});
      p = Path.find(u'\\', p + 1);
    }
    if (RegKey* k = Find(Path)) return *k;
    // The returned reference points into Keys, so a later push_back invalidates it.
    Keys.push_back(RegKey{Path, {}});
    return Keys.back();
  }
};

RegValue* FindValue(RegKey* k, const String& Name) {
  if (!k) return nullptr;
  for (auto& v : k->Values)
    if (AnsiSameText(v.Name, Name)) return &v;
  return nullptr;
}

// ---------------------------------------------------------------- escaping

bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
// Expects a digit that IsHex accepted; OR-ing with 0x20 lowercases 'A'..'F', so both cases map to
// 10..15.
int HexVal(char16_t c) { return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10; }

// Percent-encodes what Parse would misread: control characters, DEL, '%', the '=' that ends a
// name, '[', ']', ';', '#', and a blank at either end. Each becomes %XX, and an unpaired surrogate
// becomes %uXXXX; a valid surrogate pair is copied unchanged.
String Escape(const String& S) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  String r;
  for (size_t i = 0; i < S.size(); ++i) {
    char16_t c = S[i];
    bool hi = c >= 0xD800 && c <= 0xDBFF, lo = c >= 0xDC00 && c <= 0xDFFF;
    if (hi && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) {
      r += c;
      r += S[++i];
      continue;
    }
    if (hi || lo) {
      r += u"%u";
      // Four hex digits, high nibble first, so a lone 0xD800 becomes "%uD800".
      for (int s = 12; s >= 0; s -= 4) r += kHex[(c >> s) & 15];
      continue;
    }
    bool edgeBlank = c == u' ' && (i == 0 || i + 1 == S.size());
    // Every character that reaches this branch is below 0x80, so two hex digits hold it, and '='
    // becomes "%3D".
    if (c < 0x20 || c == 0x7F || c == u'%' || c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#' ||
        edgeBlank) {
      r += u'%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
      continue;
    }
    r += c;
  }
  return r;
}

String Unescape(const String& S) {
  String r;
  for (size_t i = 0; i < S.size(); ++i) {
    // The %uXXXX form is tried before %XX; a '%' followed by neither stays a literal '%'.
    if (S[i] == u'%') {
      if (i + 5 < S.size() && S[i + 1] == u'u' && IsHex(S[i + 2]) && IsHex(S[i + 3]) && IsHex(S[i + 4]) &&
          IsHex(S[i + 5])) {
        r += char16_t((HexVal(S[i + 2]) << 12) | (HexVal(S[i + 3]) << 8) | (HexVal(S[i + 4]) << 4) |
                      HexVal(S[i + 5]));
        i += 5;
        continue;
      }
      if (i + 2 < S.size() && IsHex(S[i + 1]) && IsHex(S[i + 2])) {
        r += char16_t((HexVal(S[i + 1]) << 4) | HexVal(S[i + 2]));
        i += 2;
        continue;
      }
    }
    r += S[i];
  }
  return r;
}

// ---------------------------------------------------------------- file

String RootName(HKEY Root) {
  switch (Root) {
    case HKEY_CLASSES_ROOT: return u"HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return u"HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return u"HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return u"HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return u"HKEY_CURRENT_CONFIG";
    // Any other root is named from its handle value in 8 hex digits, so it still gets sections of
    // its own.
    default: return u"HKEY_" + IntToHex(uint64_t(Root), 8);
  }
}

String FullPath(HKEY Root, const String& Path) { return Path.empty() ? RootName(Root) : RootName(Root) + u'\\' + Path; }

// Skips what it cannot read instead of failing: blank lines, ';' and '#' comments, value lines
// without '=' or ':', unknown types, non-numeric dwords and malformed hex. A section that repeats
// an earlier path continues that key.
RegStore Parse(const String& Text) {
  RegStore st;
  RegKey* cur = nullptr;
  size_t i = 0;
  while (i < Text.size()) {
    size_t j = Text.find(u'\n', i);
    if (j == String::npos) j = Text.size();
    String line = Text.substr(i, j - i);
    i = j + 1;
    // Accepts CRLF line ends.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty() || line[0] == u';' || line[0] == u'#') continue;
    if (line[0] == u'[') {
      // A header without a closing ']' clears cur, so the check below drops the values that follow
      // it.
      if (line.back() != u']') { cur = nullptr; continue; }
      String path = Unescape(line.substr(1, line.size() - 2));
      cur = st.Find(path);
      if (!cur) {
        st.Keys.push_back(RegKey{path, {}});
        // cur is reassigned at every header, so a pointer invalidated by a later push_back is
        // never used.
        cur = &st.Keys.back();
      }
      continue;
    }
    size_t eq = line.find(u'=');
    // Escape encodes '=' in names, so the first '=' ends the name, and the type ends at the first
    // ':' after it; data may contain ':' itself.
    size_t colon = eq == String::npos ? String::npos : line.find(u':', eq + 1);
    if (!cur || eq == String::npos || colon == String::npos) continue;
    RegValue v;
    v.Name = Unescape(line.substr(0, eq));
    String type = line.substr(eq + 1, colon - eq - 1);
    String data = line.substr(colon + 1);
    if (type == u"sz" || type == u"expand") {
      v.Type = type == u"sz" ? rdString : rdExpandString;
      v.Str = Unescape(data);
    } else if (type == u"dword") {
      int64_t n;
      if (!TryStrToInt64(data, n)) continue;
      v.Type = rdInteger;
      // Out-of-range numbers are narrowed rather than rejected, so under C++20 rules 4294967295
      // gives -1.
      v.Int = int32_t(n);
    } else if (type == u"hex") {
      // An empty hex payload is valid and gives an empty Bin.
      if (data.size() % 2 != 0) continue;
      bool ok = true;
      for (size_t k = 0; k + 1 < data.size(); k += 2) {
        if (!IsHex(data[k]) || !IsHex(data[k + 1])) { ok = false; break; }
        v.Bin.push_back(uint8_t((HexVal(data[k]) << 4) | HexVal(data[k + 1])));
      }
      if (!ok) continue;
      v.Type = rdBinary;
    } else {
      continue;
    }
    // A repeated name in the same key replaces the earlier value in place, taking the later
    // spelling.
    if (RegValue* old = FindValue(cur, v.Name)) *old = v;
    else cur->Values.push_back(v);
  }
  return st;
}

// Writes a header comment, then one section per key in store order and one line per value. Any
// Type other than the three named ones is written as hex, so Parse reads it back as rdBinary.
String Serialize(const RegStore& st) {
  String r = u"; YxSkin settings store. Names and strings are %-escaped.\n";
  for (auto& k : st.Keys) {
    r += u"\n[" + Escape(k.Path) + u"]\n";
    for (auto& v : k.Values) {
      r += Escape(v.Name) + u'=';
      switch (v.Type) {
        case rdString: r += u"sz:" + Escape(v.Str); break;
        case rdExpandString: r += u"expand:" + Escape(v.Str); break;
        case rdInteger: r += u"dword:" + IntToStr(v.Int); break;
        default:
          r += u"hex:";
          for (uint8_t b : v.Bin) r += IntToHex(uint32_t(b), 2);
          break;
      }
      r += u'\n';
    }
  }
  return r;
}

// Serializes store access between threads of this process; flock on the side file does the same
// between processes.
std::mutex gStoreMutex;

// Holds the in-process mutex and an advisory lock on a side file for the
// duration of one read or read-modify-write.
class StoreLock {
 public:
  // The mutex member is constructed first, so threads queue before they touch the file lock. The
  // lock sits on a side file because SaveStore replaces the store by rename, which would leave a
  // lock held on the old file. A shared lock opens the file read-only, so FFd stays -1 and the
  // read runs unlocked until some exclusive lock has created the file and the store directory.
  explicit StoreLock(bool Exclusive) : FGuard(gStoreMutex) {
    String file = TRegistry::StoreFileName();
    if (Exclusive) ForceDirectories(ExtractFileDir(file));
    std::string lockName = Utf16ToUtf8(file) + ".lock";
    FFd = ::open(lockName.c_str(), Exclusive ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC, 0600);
    if (FFd >= 0)
      while (::flock(FFd, Exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
      }
  }
  ~StoreLock() {
    if (FFd >= 0) ::close(FFd);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  std::lock_guard<std::mutex> FGuard;
  int FFd = -1;
};

// A missing store, or one whose reading throws Exception, loads as empty, so the next write starts
// a fresh file.
RegStore LoadStore() {
  String file = TRegistry::StoreFileName();
  if (!FileExists(file)) return RegStore();
  try {
    return Parse(ReadUTF8File(file));
  } catch (const Exception&) {
    return RegStore();
  }
}

// Writes the full text to a per-process temporary file beside the store and renames it over the
// store, so readers see the old or the new file, never a partial one. On any failure the temporary
// file is removed and the store is left as it was.
bool SaveStore(const RegStore& st) {
  std::string file = Utf16ToUtf8(TRegistry::StoreFileName());
  std::string tmp = file + ".tmp." + std::to_string(::getpid());
  std::string bytes = Utf16ToUtf8(Serialize(st));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += size_t(n);
  }
  // The data must be on disk before the rename makes it the store.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Strips and collapses "\" separators: "A\\B\" -> "A\B". A "/" is taken
// as a separator too, like everywhere else in file-like names.
String CleanPath(const String& P) {
  String r;
  for (char16_t c : P) {
    if (c == u'/' || c == u'\\') {
      if (!r.empty() && r.back() != u'\\') r += u'\\';
    } else {
      r += c;
    }
  }
  if (!r.empty() && r.back() == u'\\') r.pop_back();
  return r;
}

[[noreturn]] void ReadError(const String& Name) {
  throw ERegistryException(u"Invalid data type for '" + Name + u"'");
}

[[noreturn]] void WriteError(const String& Name) {
  throw ERegistryException(u"Failed to set data for '" + Name + u"'");
}

}  // namespace

// ---------------------------------------------------------------- TRegistry

String TRegistry::StoreFileName() {
  // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise .config under HOME is used,
  // or under the temp path when HOME is unset or empty.
  String base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = Utf8ToUtf16(xdg);
  } else {
    const char* home = std::getenv("HOME");
    base = CombinePath(home && *home ? Utf8ToUtf16(home) : GetTempPath(), u".config");
  }
  return CombinePath(base, u"yxskin/registry.ini");
}

void TRegistry::SetRootKey(HKEY Value) {
  // The open key is closed because its path belongs to the old root.
  if (Value == FRootKey) return;
  CloseKey();
  FRootKey = Value;
}

// A leading separator, or no open key, resolves Key from the root; otherwise Key is appended to
// the open path. With "Software" open, "A/B" gives "Software\A\B" and "\A" gives "A".
String TRegistry::Resolve(const String& Key) const {
  const bool absolute = !Key.empty() && (Key[0] == u'\\' || Key[0] == u'/');
  if (absolute || FCurrentPath.empty()) return CleanPath(Key);
  return CleanPath(FCurrentPath + u'\\' + Key);
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
  String path = Resolve(Key);
  // Without KEY_SET_VALUE the key opens read-only even when CanCreate is set, and then it must
  // already exist.
  const bool readOnly = (FAccess & KEY_SET_VALUE) == 0;
  if (CanCreate && !readOnly) {
    StoreLock lock(true);
    RegStore st = LoadStore();
    // An empty path is the root itself and is never stored; an existing key causes no write.
    if (!path.empty() && !st.Find(FullPath(FRootKey, path))) {
      st.Create(FullPath(FRootKey, path));
      if (!SaveStore(st)) return false;
    }
  } else if (!path.empty()) {
    StoreLock lock(false);
    if (!LoadStore().Exists(FullPath(FRootKey, path))) return false;
  }
  // Only a successful open changes the current key; a failed one leaves the previous key open.
  FCurrentPath = path;
  FReadOnly = readOnly;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
  String path = Resolve(Key);
  if (!path.empty()) {
    StoreLock lock(false);
    if (!LoadStore().Exists(FullPath(FRootKey, path))) return false;
  }
  FCurrentPath = path;
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  FCurrentPath.clear();
  FReadOnly = false;
}

// Creates the key relative to the open key but does not open it; the root itself is refused.
bool TRegistry::CreateKey(const String& Key) {
  String path = Resolve(Key);
  if (path.empty()) return false;
  StoreLock lock(true);
  RegStore st = LoadStore();
  if (st.Find(FullPath(FRootKey, path))) return true;
  st.Create(FullPath(FRootKey, path));
  return SaveStore(st);
}

bool TRegistry::DeleteKey(const String& Key) {
  String path = Resolve(Key);
  if (path.empty()) return false;
  StoreLock lock(true);
  RegStore st = LoadStore();
  String full = FullPath(FRootKey, path);
  if (!st.Exists(full)) return false;
  String prefix = AnsiUpperCase(full) + u'\\';
  // Removes the key and every descendant by the separator-terminated prefix; the parent's values
  // are kept.
  std::erase_if(st.Keys, [&](const RegKey& k) {
    return AnsiSameText(k.Path, full) || AnsiUpperCase(k.Path).compare(0, prefix.size(), prefix) == 0;
  });
  return SaveStore(st);
}

bool TRegistry::KeyExists(const String& Key) const {
  String path = Resolve(Key);
  // The root always exists.
  if (path.empty()) return true;
  StoreLock lock(false);
  return LoadStore().Exists(FullPath(FRootKey, path));
}

// Lists the first component below the open key of every deeper stored key, so children that exist
// only as ancestors are included. Names that differ only in case appear once, spelled as first
// met.
void TRegistry::GetKeyNames(TStrings& Strings) const {
  std::vector<String> names;
  {
    StoreLock lock(false);
    RegStore st = LoadStore();
    String prefix = AnsiUpperCase(FullPath(FRootKey, FCurrentPath)) + u'\\';
    for (auto& k : st.Keys) {
      // The length check guarantees a non-empty remainder after the prefix.
      if (k.Path.size() <= prefix.size() || AnsiUpperCase(k.Path).compare(0, prefix.size(), prefix) != 0) continue;
      String rest = k.Path.substr(prefix.size());
      String child = rest.substr(0, rest.find(u'\\'));
      if (child.empty()) continue;
      bool seen = false;
      for (auto& n : names) seen = seen || AnsiSameText(n, child);
      if (!seen) names.push_back(child);
    }
  }
  // The names were gathered under the lock, but Strings is filled after it is released, so
  // TStrings change handling never runs while the store is locked.
  std::stable_sort(names.begin(), names.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
  Strings.BeginUpdate();
  Strings.Clear();
  for (auto& n : names) Strings.Add(n);
  Strings.EndUpdate();
}

bool TRegistry::HasSubKeys() const {
  StoreLock lock(false);
  RegStore st = LoadStore();
  String prefix = AnsiUpperCase(FullPath(FRootKey, FCurrentPath)) + u'\\';
  for (auto& k : st.Keys)
    if (k.Path.size() > prefix.size() && AnsiUpperCase(k.Path).compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

void TRegistry::GetValueNames(TStrings& Strings) const {
  std::vector<String> names;
  {
    StoreLock lock(false);
    RegStore st = LoadStore();
    // Names keep their stored order and spelling; a key that exists only through its descendants
    // has no values.
    if (RegKey* k = st.Find(FullPath(FRootKey, FCurrentPath)))
      for (auto& v : k->Values) names.push_back(v.Name);
  }
  Strings.BeginUpdate();
  Strings.Clear();
  for (auto& n : names) Strings.Add(n);
  Strings.EndUpdate();
}

namespace {

// A copy of one value of the open key, read under the lock.
bool Lookup(HKEY Root, const String& Path, const String& Name, RegValue& Out) {
  // Each read reloads the whole store, so a value written by another process is seen at once.
  StoreLock lock(false);
  RegStore st = LoadStore();
  RegValue* v = FindValue(st.Find(FullPath(Root, Path)), Name);
  if (!v) return false;
  Out = *v;
  return true;
}

}  // namespace

bool TRegistry::ValueExists(const String& Name) const {
  RegValue v;
  return Lookup(FRootKey, FCurrentPath, Name, v);
}

TRegDataType TRegistry::GetDataType(const String& Name) const {
  RegValue v;
  return Lookup(FRootKey, FCurrentPath, Name, v) ? v.Type : rdUnknown;
}

int TRegistry::GetDataSize(const String& Name) const {
  RegValue v;
  if (!Lookup(FRootKey, FCurrentPath, Name, v)) return -1;
  switch (v.Type) {
    case rdString:
    // UTF-16 bytes plus a terminating null, so "abc" gives (3 + 1) * 2 = 8; a missing value gives
    // -1.
    case rdExpandString: return int(v.Str.size() + 1) * 2;
    case rdInteger: return 4;
    default: return int(v.Bin.size());
  }
}

bool TRegistry::DeleteValue(const String& Name) {
  // A read-only key refuses before the store is touched.
  if (FReadOnly) return false;
  StoreLock lock(true);
  RegStore st = LoadStore();
  RegKey* k = st.Find(FullPath(FRootKey, FCurrentPath));
  // FindValue returns null for a missing key, so k is non-null past this check.
  if (!FindValue(k, Name)) return false;
  std::erase_if(k->Values, [&](const RegValue& v) { return AnsiSameText(v.Name, Name); });
  return SaveStore(st);
}

String TRegistry::ReadString(const String& Name) const {
  RegValue v;
  // A missing string reads as empty and a wrong type raises ERegistryException; the other readers
  // also raise for a missing value.
  if (!Lookup(FRootKey, FCurrentPath, Name, v)) return String();
  if (v.Type != rdString && v.Type != rdExpandString) ReadError(Name);
  return v.Str;
}

int32_t TRegistry::ReadInteger(const String& Name) const {
  RegValue v;
  if (!Lookup(FRootKey, FCurrentPath, Name, v) || v.Type != rdInteger) ReadError(Name);
  return v.Int;
}

double TRegistry::ReadFloat(const String& Name) const {
  RegValue v;
  // Floats are the raw bytes of a double, so only a binary value of exactly sizeof(double) bytes
  // reads back.
  if (!Lookup(FRootKey, FCurrentPath, Name, v) || v.Type != rdBinary || v.Bin.size() != sizeof(double))
    ReadError(Name);
  double d;
  std::memcpy(&d, v.Bin.data(), sizeof d);
  return d;
}

int TRegistry::ReadBinaryData(const String& Name, void* Buffer, int BufSize) const {
  RegValue v;
  // Raises when the data exceeds BufSize, and nothing is copied then; an empty value returns 0.
  if (!Lookup(FRootKey, FCurrentPath, Name, v) || v.Type != rdBinary || int(v.Bin.size()) > BufSize)
    ReadError(Name);
  if (!v.Bin.empty()) std::memcpy(Buffer, v.Bin.data(), v.Bin.size());
  return int(v.Bin.size());
}

void TRegistry::WriteValue(const String& Name, TRegDataType Type, const String& Str, int32_t Int, const void* Bin,
                           int BinSize) {
  // Refuses before locking when the key is read-only, the access lacks KEY_SET_VALUE or BinSize is
  // negative.
  if (FReadOnly || (FAccess & KEY_SET_VALUE) == 0 || BinSize < 0) WriteError(Name);
  StoreLock lock(true);
  RegStore st = LoadStore();
  // Recreates the open key and its ancestors when they are missing, for example after a delete by
  // another process. With no key open, the values go to a section named after the root alone.
  RegKey& k = st.Create(FullPath(FRootKey, FCurrentPath));
  RegValue nv;
  nv.Name = Name;
  nv.Type = Type;
  nv.Str = Str;
  nv.Int = Int;
  // With BinSize 0 Bin is never read, so Buffer may be null.
  if (BinSize > 0) nv.Bin.assign(static_cast<const uint8_t*>(Bin), static_cast<const uint8_t*>(Bin) + BinSize);
  if (RegValue* old = FindValue(&k, Name)) {
    nv.Name = old->Name;  // keep the spelling it was created with
    *old = nv;
  } else {
    k.Values.push_back(nv);
  }
  // A failed save drops the edited copy, and the store file keeps its old content.
  if (!SaveStore(st)) WriteError(Name);
}

void TRegistry::WriteString(const String& Name, const String& Value) { WriteValue(Name, rdString, Value, 0, nullptr, 0); }
void TRegistry::WriteExpandString(const String& Name, const String& Value) {
  WriteValue(Name, rdExpandString, Value, 0, nullptr, 0);
}
void TRegistry::WriteInteger(const String& Name, int32_t Value) { WriteValue(Name, rdInteger, String(), Value, nullptr, 0); }
void TRegistry::WriteFloat(const String& Name, double Value) {
  // The raw bytes of the double are stored, the form ReadFloat expects.
  WriteValue(Name, rdBinary, String(), 0, &Value, int(sizeof Value));
}
void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, int BufSize) {
  WriteValue(Name, rdBinary, String(), 0, Buffer, BufSize);
}

}  // namespace yx
