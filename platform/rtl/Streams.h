#pragma once
// Byte streams: an abstract TStream with position and size, a growable
// memory stream, a file stream and a string stream. Reading past the end
// returns fewer bytes from Read and raises EReadError from ReadBuffer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace yx {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
using enum TSeekOrigin;

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  // Writes up to Count bytes; returns how many were written.
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t NewSize);

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  int64_t Size() { return GetSize(); }

  // Exactly Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source (0 = all of Source from its start);
  // returns the number copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);

  // Little-endian integers.
  uint8_t ReadByte();
  uint16_t ReadUInt16();
  uint32_t ReadUInt32();
  int32_t ReadInt32() { return int32_t(ReadUInt32()); }
  int64_t ReadInt64();
  void WriteByte(uint8_t V);
  void WriteUInt16(uint16_t V);
  void WriteUInt32(uint32_t V);
  void WriteInt32(int32_t V) { WriteUInt32(uint32_t(V)); }
  void WriteInt64(int64_t V);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return int64_t(FData.size()); }
  void SetSize(int64_t NewSize) override;
  void Clear() { FData.clear(); FPos = 0; }
  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  std::vector<uint8_t>& Data() { return FData; }
  void LoadFromStream(TStream& S);
  void LoadFromFile(const String& FileName);
  void SaveToStream(TStream& S);
  void SaveToFile(const String& FileName);

 private:
  std::vector<uint8_t> FData;
  int64_t FPos = 0;
};

// File modes: fmCreate makes or truncates; otherwise fmOpenRead,
// fmOpenWrite or fmOpenReadWrite on an existing file.
constexpr uint16_t fmCreate = 0xFF00, fmOpenRead = 0x0000, fmOpenWrite = 0x0001,
                   fmOpenReadWrite = 0x0002, fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
 public:
  // Raises EFCreateError / EFOpenError naming the file and the reason.
  TFileStream(const String& FileName, uint16_t Mode);
  ~TFileStream() override;
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  void SetSize(int64_t NewSize) override;
  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
  std::FILE* FFile = nullptr;
};

// A memory stream over the UTF-8 bytes of a string.
class TStringStream : public TMemoryStream {
 public:
  TStringStream() = default;
  explicit TStringStream(const String& S);
  explicit TStringStream(const std::string& Utf8);
  String DataString();
  std::string Utf8String();
};

}  // namespace yx
