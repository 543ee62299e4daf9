#pragma once
// File names and files. Paths are Strings; "/" is the delimiter, and a "\"
// written by code that was designed with the other convention
// ("Skin\Config.xml") is accepted as a delimiter too: the name functions
// treat both as delimiters and the file functions normalise to "/" first.
#include <string>

#include "platform/rtl/Exceptions.h"

namespace yx {

constexpr char16_t PathDelim = u'/';
constexpr char16_t PathSep = u':';

// Turns every "\" into "/".
String NormalizePath(const String& Path);
// True when the character at the 1-based Index is "/" or "\".
bool IsPathDelimiter(const String& S, int Index);
// Appends "/" unless S already ends with a delimiter ("" gives "/").
String IncludeTrailingPathDelimiter(const String& S);
// Removes one trailing delimiter.
String ExcludeTrailingPathDelimiter(const String& S);
// Everything up to and including the last delimiter ("" when none).
String ExtractFilePath(const String& FileName);
// ExtractFilePath without the trailing delimiter, except a lone root "/".
String ExtractFileDir(const String& FileName);
String ExtractFileName(const String& FileName);
// The extension with its dot ("a/b.tar.gz" -> ".gz"); "" when the name has
// no dot after the last delimiter.
String ExtractFileExt(const String& FileName);
// Replaces the extension (or appends Extension when there is none).
String ChangeFileExt(const String& FileName, const String& Extension);
// Joins two paths with one "/" between them; an absolute Path2 wins; the
// result is normalised.
String CombinePath(const String& Path1, const String& Path2);
// An absolute, normalised path with "." and ".." resolved by text (links
// are not followed); relative names are taken from the current directory.
String ExpandFileName(const String& FileName);

bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
// Creates Dir and any missing parents; true when the directory exists
// afterwards.
bool ForceDirectories(const String& Dir);
bool CreateDir(const String& Dir);
// Removes an empty directory.
bool RemoveDir(const String& Dir);
bool DeleteFile(const String& FileName);
// Like the platform's rename: fails (false) when NewName already exists.
bool RenameFile(const String& OldName, const String& NewName);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(const String& FileName);

String GetCurrentDir();
bool SetCurrentDir(const String& Dir);
// The running program's file, from /proc/self/exe.
String GetExeName();
// Its folder, with a trailing delimiter.
String GetExePath();
// ParamStr(0) is GetExeName(); the others come from the command line.
String ParamStr(int Index);
int ParamCount();
// The folder for temporary files ($TMPDIR or /tmp) with a trailing "/".
String GetTempPath();

// Bytes of a text file to a String: a UTF-8 byte order mark is skipped, a
// UTF-16 one (either order) selects UTF-16, anything else is UTF-8; bad
// sequences become U+FFFD.
String DecodeText(const std::string& Bytes);
// The whole file as text (see DecodeText). Raises EFOpenError
// "File does not exist: <name>" for a missing file and EFOpenError for one
// that cannot be read; never fails on the content.
String ReadUTF8File(const String& FileName);
// Writes Text as UTF-8 without a byte order mark, replacing the file. The
// text goes to a temporary file beside it first, which then replaces the
// old one, so a failure half-way never leaves a truncated file behind.
// Raises EFCreateError when the file cannot be written.
void WriteUTF8File(const String& Text, const String& FileName);

}  // namespace yx
