/*
 * Implements the stream classes. TStream's helpers are built only on the virtual Read, Write and
 * Seek, so every stream gets exact-count transfers, copying and little-endian integers from those
 * three calls. ReadBuffer and WriteBuffer turn any short transfer into an exception, and every
 * integer reader and writer goes through them. TMemoryStream keeps its bytes in a vector with its
 * own position, TFileStream wraps a stdio FILE, and TStringStream is a memory stream that starts
 * out holding a string's UTF-8 bytes.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace yx {

// Measures the size by seeking to the end and then back to the saved position, so it works for any
// stream whose Seek returns the new position.
int64_t TStream::GetSize() {
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count < 0 || Read(Buffer, Count) != Count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count < 0 || Write(Buffer, Count) != Count) throw EWriteError(u"Stream write error");
}

// A Count of 0 rewinds Source and copies all of it. A Source shorter than Count raises EReadError
// partway through, after the earlier chunks have already been written. Data moves in chunks of at
// most 64 KiB through a stack buffer.
int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  int64_t done = 0;
  uint8_t buf[65536];
  while (done < Count) {
    int64_t n = std::min<int64_t>(sizeof buf, Count - done);
    Source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    done += n;
  }
  return done;
}

uint8_t TStream::ReadByte() { uint8_t v; ReadBuffer(&v, 1); return v; }
uint16_t TStream::ReadUInt16() {
  uint8_t b[2]; ReadBuffer(b, 2);
  // Byte 0 is the low byte: the bytes 0x34, 0x12 read as 0x1234.
  return uint16_t(b[0] | (b[1] << 8));
}
uint32_t TStream::ReadUInt32() {
  uint8_t b[4]; ReadBuffer(b, 4);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
int64_t TStream::ReadInt64() {
  // The low 32-bit word comes first, matching WriteInt64.
  uint64_t lo = ReadUInt32();
  uint64_t hi = ReadUInt32();
  return int64_t(lo | (hi << 32));
}
void TStream::WriteByte(uint8_t V) { WriteBuffer(&V, 1); }
void TStream::WriteUInt16(uint16_t V) {
  uint8_t b[2] = {uint8_t(V), uint8_t(V >> 8)};
  WriteBuffer(b, 2);
}
void TStream::WriteUInt32(uint32_t V) {
  uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
  WriteBuffer(b, 4);
}
void TStream::WriteInt64(int64_t V) {
  WriteUInt32(uint32_t(uint64_t(V)));
  WriteUInt32(uint32_t(uint64_t(V) >> 32));
}

// --- TMemoryStream

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // A position sought past the end makes avail negative, and that reads as 0 bytes rather than
  // failing.
  int64_t avail = int64_t(FData.size()) - FPos;
  if (Count <= 0 || avail <= 0) return 0;
  int64_t n = std::min(Count, avail);
  std::memcpy(Buffer, FData.data() + FPos, size_t(n));
  FPos += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // Writing past the end grows the vector, and resize zero-fills any gap: with size 4 and position
  // 10, a 2-byte write leaves size 12 with bytes 4 to 9 zero.
  if (FPos + Count > int64_t(FData.size())) FData.resize(size_t(FPos + Count));
  std::memcpy(FData.data() + FPos, Buffer, size_t(Count));
  FPos += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // Negative results clamp to 0, but a position beyond the end is kept, so a later Write extends
  // the data.
  int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : int64_t(FData.size());
  int64_t p = base + Offset;
  FPos = p < 0 ? 0 : p;
  return FPos;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  FData.resize(size_t(NewSize));
  // Shrinking pulls the position back to the new end so that it never points past the data.
  if (FPos > NewSize) FPos = NewSize;
}

void TMemoryStream::LoadFromStream(TStream& S) {
  // Rewinds the source and reads all of it; the stream's own position is reset to 0 afterwards.
  S.SetPosition(0);
  int64_t n = S.Size();
  FData.resize(size_t(n));
  if (n) S.ReadBuffer(FData.data(), n);
  FPos = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream f(FileName, fmOpenRead);
  LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& S) {
  // Writes all the bytes, whatever this stream's position is, at S's current position.
  if (!FData.empty()) S.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TMemoryStream::SaveToFile(const String& FileName) {
  TFileStream f(FileName, fmCreate);
  SaveToStream(f);
}

// --- TFileStream

TFileStream::TFileStream(const String& FileName, uint16_t Mode) : FFileName(FileName) {
  // Names written with "\" ("Skin\Config.xml") open like every other file
  // function takes them.
  std::string path = Utf16ToUtf8(NormalizePath(FileName));
  const char* how = "rb";
  // fmCreate, or any mode whose high byte is all set, truncates or creates the file with "w+b". A
  // write or read-write mode uses "r+b", which needs an existing file and can read too. Everything
  // else opens for reading only, and the share bit has no effect.
  if (Mode == fmCreate || (Mode & 0xFF00) == fmCreate) how = "w+b";
  else if ((Mode & 3) == fmOpenWrite || (Mode & 3) == fmOpenReadWrite) how = "r+b";
  FFile = std::fopen(path.c_str(), how);
  // fopen happily opens a directory for reading; every read would then
  // fail, so refuse it here like the platform does.
  struct stat st;
  // fopen can succeed on a directory, so the open handle is checked with fstat.
  if (FFile && fstat(fileno(FFile), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(FFile);
    FFile = nullptr;
    errno = EISDIR;
  }
  if (!FFile) {
    // The reason text is taken from errno at once, and the exception type follows the mode: create
    // failures and open failures raise different classes.
    String reason = Utf8ToUtf16(std::strerror(errno));
    if (std::string(how) == "w+b")
      throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + reason);
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + reason);
  }
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // fread returns fewer bytes at end of file or on an error, and ReadBuffer turns that short count
  // into EReadError.
  return int64_t(std::fread(Buffer, 1, size_t(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  return int64_t(std::fwrite(Buffer, 1, size_t(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  // A failed absolute seek falls back to the start of the file, while a failed relative seek
  // leaves the position unchanged; the value returned is always what ftello reports.
  if (fseeko(FFile, off_t(Offset), whence) != 0 && Origin == soBeginning) fseeko(FFile, 0, SEEK_SET);
  return int64_t(ftello(FFile));
}

int64_t TFileStream::GetSize() {
  std::fflush(FFile);
  return TStream::GetSize();
}

void TFileStream::SetSize(int64_t NewSize) {
  // Buffered bytes are written out before ftruncate, so that they are not flushed later past the
  // new end and grow the file again.
  std::fflush(FFile);
  if (ftruncate(fileno(FFile), off_t(NewSize)) != 0) throw EWriteError(u"Cannot resize file \"" + FFileName + u"\"");
  if (Position() > NewSize) Seek(NewSize, soBeginning);
}

// --- TStringStream

TStringStream::TStringStream(const String& S) : TStringStream(Utf16ToUtf8(S)) {}

TStringStream::TStringStream(const std::string& Utf8) {
  // The bytes are written and then the position is rewound, so reading starts at the first byte.
  if (!Utf8.empty()) Write(Utf8.data(), int64_t(Utf8.size()));
  SetPosition(0);
}

String TStringStream::DataString() { return Utf8ToUtf16(Utf8String()); }

// Copies the whole content, whatever the current position is.
std::string TStringStream::Utf8String() { return std::string(reinterpret_cast<const char*>(Memory()), size_t(Size())); }

}  // namespace yx
