// The value level of the binary form: TReader's and TWriter's value
// functions, over an in-memory copy of the stream.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/Scope.h"
#include "platform/vcl/Streaming.h"

namespace yx {

namespace {

// 80-bit extended: sign and 15-bit exponent (bias 16383) above a 64-bit
// mantissa with an explicit integer bit. Written from the value itself so
// the bytes do not depend on the host's long double.
void ExtendedToBytes(long double V, uint8_t* Out) {
  // Output is little-endian: bytes 0–7 hold the mantissa, bytes 8–9 the sign bit and the biased
  // exponent. Zero of either sign leaves mantissa and exponent at 0, so only the sign bit can be
  // set.
  uint64_t mant = 0;
  uint16_t se = 0;
  if (std::signbit(V)) se = 0x8000;
  long double a = std::fabs(V);
  // NaN and infinity both use the all-ones exponent. They differ only in the mantissa, where NaN
  // also sets the bit below the integer bit.
  if (std::isnan(a)) {
    se |= 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(a)) {
    se |= 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (a != 0) {
    int e = 0;
    // Example: V = 1.0 gives m = 0.5 and e = 1, so biased = 16383 and mant = 0.5 * 2^64 = 2^63,
    // which is the integer bit alone.
    long double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
    int biased = e - 1 + 16383;
    if (biased <= 0) {
      // Too small for a normal extended: denormal (rare, but exact).
      mant = uint64_t(std::ldexp(m, 64 + biased - 1));
      biased = 0;
    } else {
      mant = uint64_t(std::ldexp(m, 64));
    }
    se |= uint16_t(biased);
  }
  for (int i = 0; i < 8; ++i) Out[i] = uint8_t(mant >> (8 * i));
  Out[8] = uint8_t(se);
  Out[9] = uint8_t(se >> 8);
}

// Reverses ExtendedToBytes. The result is only as precise as the host's long double.
long double BytesToExtended(const uint8_t* In) {
  uint64_t mant = 0;
  for (int i = 0; i < 8; ++i) mant |= uint64_t(In[i]) << (8 * i);
  uint16_t se = uint16_t(In[8] | (In[9] << 8));
  bool neg = (se & 0x8000) != 0;
  int e = se & 0x7FFF;
  long double v;
  // Shifting left by one drops the explicit integer bit, so any other mantissa bit means NaN. The
  // sign is still applied to a NaN afterwards.
  if (e == 0x7FFF)
    v = (mant << 1) ? std::numeric_limits<long double>::quiet_NaN() : std::numeric_limits<long double>::infinity();
  else if (e == 0)
    v = std::ldexp(static_cast<long double>(mant), -16382 - 63);
  else
    v = std::ldexp(static_cast<long double>(mant), e - 16383 - 63);
  return neg ? -v : v;
}

// The table follows the order of TValueType, so each byte is its own index. Bytes past the end of
// the table read "?".
const char* ValueTypeName(uint8_t V) {
  static const char* names[] = {"Null",    "List",   "Int8",   "Int16",  "Int32",  "Extended",   "String", "Ident",
                                "False",   "True",   "Binary", "Set",    "LString", "Nil",       "Collection",
                                "Single",  "Currency", "Date", "WString", "Int64", "UTF8String", "Double"};
  return V < sizeof(names) / sizeof(names[0]) ? names[V] : "?";
}

}  // namespace

namespace detail {
// Bare and Offset keep the message and the position apart, while what() carries both.
EReadErrorAt::EReadErrorAt(const std::string& ABare, int64_t AOffset)
    : EReadError(ABare + " at offset " + std::to_string(AOffset)), Bare(ABare), Offset(AOffset) {}
}  // namespace detail

// ---------------------------------------------------------------- TReader values

TReader::TReader(TStream& Stream) : FStream(Stream) {
  // The rest of the stream, from its current position, is read into memory once. The stream is
  // then put back, so its position moves only when the reader is destroyed. An empty or exhausted
  // stream leaves FBuf empty, and the first read fails with "Unexpected end of stream".
  FBase = Stream.Position();
  int64_t size = Stream.Size() - FBase;
  if (size > 0) {
    FBuf.resize(size_t(size));
    Stream.ReadBuffer(FBuf.data(), size);
    Stream.SetPosition(FBase);
  }
}

TReader::~TReader() {
  // Leaves the stream just after the bytes consumed. A failed seek is swallowed because a
  // destructor must not throw.
  try {
    FStream.SetPosition(FBase + int64_t(FPos));
  } catch (...) {
  }
}

void TReader::Error(const std::string& Message) { ErrorAt(Message, Position()); }

int TReader::Nest(int64_t Offset) {
  // Returns the next depth without storing it. Callers hold it in a TScopeRestore, so FDepth drops
  // back when the nested value ends, even through an exception. The error names the offset where
  // the too-deep value starts.
  if (FDepth >= MaxStreamNesting) ErrorAt(detail::NestingTooDeep(), Offset);
  return FDepth + 1;
}

void TReader::ErrorAt(const std::string& Message, int64_t Offset) { throw detail::EReadErrorAt(Message, Offset); }

const uint8_t* TReader::Need(size_t Count) {
  // FPos never passes FBuf.size(), so the unsigned difference cannot wrap. The returned pointer
  // points into FBuf, which is not resized after construction.
  if (FBuf.size() - FPos < Count) Error("Unexpected end of stream");
  const uint8_t* p = FBuf.data() + FPos;
  FPos += Count;
  return p;
}

TValueType TReader::ReadValue() {
  uint8_t v = *Need(1);
  // Bytes above vaDouble, the object prefixes among them, are rejected. The error is reported at
  // the type byte just read.
  if (v > uint8_t(vaDouble)) ErrorAt("Invalid value type " + std::to_string(v), Position() - 1);
  return TValueType(v);
}

TValueType TReader::NextValue() {
  TValueType v = ReadValue();
  // Peeks: the type byte is read and checked, then stepped back over so the next reader can
  // consume it.
  --FPos;
  return v;
}

bool TReader::EndOfList() {
  // Object prefixes ($F0 and up) are not value types: look at the byte only.
  if (FPos >= FBuf.size()) Error("Unexpected end of stream");
  // A zero byte is vaNull, the list terminator.
  return FBuf[FPos] == 0;
}

void TReader::CheckValue(TValueType Value) {
  TValueType v = ReadValue();
  // The type byte is consumed even when the error is raised.
  if (v != Value)
    ErrorAt(std::string("Invalid value: ") + ValueTypeName(uint8_t(Value)) + " expected, found " +
                ValueTypeName(uint8_t(v)),
            Position() - 1);
}

void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }

int64_t TReader::ReadInt64() {
  int64_t start = Position();
  TValueType v = ReadValue();
  const uint8_t* p;
  switch (v) {
    // Each width is little-endian and sign-extended: vaInt8 0xFF reads -1, and vaInt16 bytes 0x34
    // 0x12 read 4660.
    case vaInt8: return int8_t(*Need(1));
    case vaInt16:
      p = Need(2);
      return int16_t(uint16_t(p[0] | (p[1] << 8)));
    case vaInt32:
      p = Need(4);
      return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
    case vaInt64: {
      p = Need(8);
      uint64_t u = 0;
      for (int i = 0; i < 8; ++i) u |= uint64_t(p[i]) << (8 * i);
      return int64_t(u);
    }
    default: ErrorAt(std::string("Integer expected, found ") + ValueTypeName(uint8_t(v)), start);
  }
}

int32_t TReader::ReadInteger() {
  int64_t start = Position();
  int64_t v = ReadInt64();
  // For example, a vaInt64 holding 2^31 fails here, and the error is reported at its type byte.
  if (v < INT32_MIN || v > INT32_MAX) ErrorAt("Integer value out of range", start);
  return int32_t(v);
}

bool TReader::ReadBoolean() {
  int64_t start = Position();
  TValueType v = ReadValue();
  if (v == vaTrue) return true;
  if (v == vaFalse) return false;
  ErrorAt(std::string("Boolean expected, found ") + ValueTypeName(uint8_t(v)), start);
}

long double TReader::ReadFloat() {
  int64_t start = Position();
  // Peeks so that ReadSingle, ReadDate and ReadCurrency can check the type byte themselves. The
  // extended and double cases step over it by hand.
  TValueType v = NextValue();
  switch (v) {
    case vaExtended: ++FPos; return BytesToExtended(Need(10));
    case vaSingle: return ReadSingle();
    case vaDate: return ReadDate();
    case vaDouble: {
      ++FPos;
      double d;
      std::memcpy(&d, Need(8), 8);
      return d;
    }
    // Currency is an integer count of ten-thousandths: 12345 reads as 1.2345.
    case vaCurrency: return static_cast<long double>(ReadCurrency()) / 10000.0L;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return static_cast<long double>(ReadInt64());
    default: ErrorAt(std::string("Number expected, found ") + ValueTypeName(uint8_t(v)), start);
  }
}

float TReader::ReadSingle() {
  CheckValue(vaSingle);
  float f;
  std::memcpy(&f, Need(4), 4);
  return f;
}

double TReader::ReadDate() {
  CheckValue(vaDate);
  double d;
  std::memcpy(&d, Need(8), 8);
  return d;
}

int64_t TReader::ReadCurrency() {
  CheckValue(vaCurrency);
  int64_t c;
  std::memcpy(&c, Need(8), 8);
  return c;
}

String TReader::ReadString() {
  int64_t start = Position();
  TValueType v = ReadValue();
  auto len32 = [&] {
    const uint8_t* p = Need(4);
    uint32_t n = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    // Rejects a length larger than the whole buffer before Need runs, which also keeps n * 2 for
    // wide strings from overflowing.
    if (n > FBuf.size()) Error("Unexpected end of stream");
    return size_t(n);
  };
  switch (v) {
    case vaString:
    case vaLString: {
      size_t n = v == vaString ? size_t(*Need(1)) : len32();
      const uint8_t* p = Need(n);
      String s(n, u'\0');
      for (size_t i = 0; i < n; ++i) s[i] = char16_t(p[i]);  // single-byte text
      return s;
    }
    case vaWString: {
      size_t n = len32();
      const uint8_t* p = Need(n * 2);
      String s(n, u'\0');
      // Each unit is two bytes, low byte first.
      for (size_t i = 0; i < n; ++i) s[i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
      return s;
    }
    case vaUTF8String: {
      size_t n = len32();
      const uint8_t* p = Need(n);
      // The length counts UTF-8 bytes, not characters.
      return Utf8ToUtf16(std::string(reinterpret_cast<const char*>(p), n));
    }
    default: ErrorAt(std::string("String expected, found ") + ValueTypeName(uint8_t(v)), start);
  }
}

char16_t TReader::ReadChar() {
  int64_t start = Position();
  String s = ReadString();
  // The string must be exactly one UTF-16 unit; an empty or longer string fails.
  if (s.size() != 1) ErrorAt("Character expected", start);
  return s[0];
}

std::string TReader::ReadStr() {
  // A bare short string with no type byte: one length byte (0–255), then the bytes. Identifiers,
  // set elements and names are read this way.
  size_t n = *Need(1);
  const uint8_t* p = Need(n);
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::string TReader::ReadIdent() {
  int64_t start = Position();
  TValueType v = ReadValue();
  switch (v) {
    // False, True, nil and Null have value types of their own, because WriteIdent stores them that
    // way. They come back as identifiers with this spelling, whatever case was written.
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: ErrorAt(std::string("Identifier expected, found ") + ValueTypeName(uint8_t(v)), start);
  }
}

std::vector<std::string> TReader::ReadSet() {
  CheckValue(vaSet);
  std::vector<std::string> r;
  for (;;) {
    std::string s = ReadStr();
    // An empty name ends the set, so no element can be empty.
    if (s.empty()) break;
    r.push_back(std::move(s));
  }
  return r;
}

std::vector<uint8_t> TReader::ReadBinary() {
  CheckValue(vaBinary);
  const uint8_t* p = Need(4);
  uint32_t n = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  // Checked against the remaining bytes, not the whole buffer, before Need runs.
  if (n > FBuf.size() - FPos) Error("Unexpected end of stream");
  const uint8_t* d = Need(n);
  return std::vector<uint8_t>(d, d + n);
}

void TReader::SkipValue() {
  const int64_t start = Position();
  // Simple one-byte values are stepped over here. Every other kind goes to its own reader, which
  // consumes the type byte itself.
  TValueType v = NextValue();
  switch (v) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: ++FPos; break;
    case vaList: {
      // Lists and collections count against MaxStreamNesting, so deeply nested input raises an
      // error instead of recursing without bound.
      TScopeRestore depth(FDepth, Nest(start));
      ++FPos;
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: ReadInt64(); break;
    case vaExtended:
    case vaDouble: ReadFloat(); break;
    case vaSingle: ReadSingle(); break;
    case vaDate: ReadDate(); break;
    case vaCurrency: ReadCurrency(); break;
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: ReadString(); break;
    case vaIdent: ReadIdent(); break;
    case vaSet: ReadSet(); break;
    case vaBinary: ReadBinary(); break;
    case vaCollection: {
      TScopeRestore depth(FDepth, Nest(start));
      ++FPos;
      while (!EndOfList()) {
        // An integer may precede each collection item. The item then holds a list of name/value
        // pairs ended by vaNull, and a further vaNull ends the collection.
        TValueType n = NextValue();
        if (n == vaInt8 || n == vaInt16 || n == vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
    }
  }
}

void TReader::ReadSignature() {
  // Nothing is consumed when the four bytes do not match.
  if (FBuf.size() - FPos < 4 || std::memcmp(FBuf.data() + FPos, "TPF0", 4) != 0) Error("Invalid stream format");
  FPos += 4;
}

void TReader::ReadPrefix(uint8_t& Flags, int& ChildPos) {
  Flags = 0;
  ChildPos = -1;
  // Any byte with the high four bits set is a prefix, and its low four bits are the flags. Without
  // a prefix, Flags stays 0 and ChildPos stays -1.
  if (FPos < FBuf.size() && (FBuf[FPos] & 0xF0) == 0xF0) {
    Flags = FBuf[FPos] & 0x0F;
    ++FPos;
    if (Flags & ffChildPos) ChildPos = ReadInteger();
  }
}

// ---------------------------------------------------------------- TWriter values

TWriter::TWriter(TStream& Stream) : FStream(Stream) { FBase = Stream.Position(); }

TWriter::~TWriter() {
  // Writes whatever is still buffered. Errors are swallowed because a destructor must not throw.
  try {
    FlushBuffer();
  } catch (...) {
  }
}

int TWriter::Nest() {
  if (FDepth >= MaxStreamNesting) throw EWriteError(detail::NestingTooDeep());
  return FDepth + 1;
}

void TWriter::FlushBuffer() {
  // FFlushed marks how much of FBuf has already reached the stream, so repeated calls write each
  // byte only once.
  if (FFlushed < FBuf.size()) {
    FStream.WriteBuffer(FBuf.data() + FFlushed, int64_t(FBuf.size() - FFlushed));
    FFlushed = FBuf.size();
  }
}

void TWriter::WriteRaw(const void* Data, size_t Count) {
  auto* p = static_cast<const uint8_t*>(Data);
  FBuf.insert(FBuf.end(), p, p + Count);
}

void TWriter::WriteValue(TValueType Value) { FBuf.push_back(uint8_t(Value)); }

void TWriter::WriteInteger(int64_t Value) {
  uint8_t b[8];
  size_t n;
  // Picks the smallest width that holds Value: 100 takes vaInt8 and one byte, 300 takes vaInt16,
  // and 70000 takes vaInt32.
  if (Value >= INT8_MIN && Value <= INT8_MAX) {
    WriteValue(vaInt8);
    n = 1;
  } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
    WriteValue(vaInt16);
    n = 2;
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    WriteValue(vaInt32);
    n = 4;
  } else {
    WriteValue(vaInt64);
    n = 8;
  }
  // Shifting the unsigned value writes two's complement, low byte first: -2 becomes vaInt8
  // followed by 0xFE.
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(uint64_t(Value) >> (8 * i));
  WriteRaw(b, n);
}

void TWriter::WriteFloat(long double Value) {
  uint8_t b[10];
  // Every float goes out as a 10-byte extended, whatever type it came from.
  ExtendedToBytes(Value, b);
  WriteValue(vaExtended);
  WriteRaw(b, 10);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  // The value's bytes are copied as they lie in memory, the same way ReadSingle, ReadDate and
  // ReadCurrency copy them back.
  WriteRaw(&Value, 4);
}

void TWriter::WriteDate(double Value) {
  WriteValue(vaDate);
  WriteRaw(&Value, 8);
}

void TWriter::WriteCurrency(int64_t Value) {
  WriteValue(vaCurrency);
  WriteRaw(&Value, 8);
}

namespace {
void PutLen32(std::vector<uint8_t>& Buf, size_t N) {
  // The length is cut to 32 bits and written low byte first.
  uint32_t n = uint32_t(N);
  for (int i = 0; i < 4; ++i) Buf.push_back(uint8_t(n >> (8 * i)));
}
}  // namespace

void TWriter::WriteString(const String& Value) {
  bool ascii = true;
  // Any unit at or above 0x80 sends the whole string to UTF-8; otherwise each unit fits in one
  // byte. Example: "Abc" becomes vaString, 3, then the three bytes. A string of 300 ASCII units
  // becomes vaLString with a four-byte length.
  for (char16_t c : Value)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii) {
    WriteUtf8String(Utf16ToUtf8(Value));
    return;
  }
  if (Value.size() <= 255) {
    WriteValue(vaString);
    FBuf.push_back(uint8_t(Value.size()));
  } else {
    WriteValue(vaLString);
    PutLen32(FBuf, Value.size());
  }
  for (char16_t c : Value) FBuf.push_back(uint8_t(c));
}

void TWriter::WriteUtf8String(const std::string& Value) {
  WriteValue(vaUTF8String);
  PutLen32(FBuf, Value.size());
  WriteRaw(Value.data(), Value.size());
}

void TWriter::WriteIdent(const std::string& Ident) {
  // Compared without case: "true" and "TRUE" both become the single byte vaTrue. Other identifiers
  // keep their spelling.
  std::string k = UpperKey(Ident);
  if (k == "FALSE")
    WriteValue(vaFalse);
  else if (k == "TRUE")
    WriteValue(vaTrue);
  else if (k == "NIL")
    WriteValue(vaNil);
  else if (k == "NULL")
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteSet(const std::vector<std::string>& Names) {
  WriteValue(vaSet);
  for (auto& n : Names) WriteStr(n);
  // The empty name is the terminator that ReadSet stops at.
  WriteStr("");
}

void TWriter::WriteBinary(const void* Data, size_t Count) {
  WriteValue(vaBinary);
  PutLen32(FBuf, Count);
  WriteRaw(Data, Count);
}

void TWriter::WriteStr(const std::string& S) {
  // A name over 255 bytes cannot fit its one length byte. The message shows only the first 32
  // characters.
  if (S.size() > 255) throw EWriteError("Name too long for the stream: " + S.substr(0, 32) + "...");
  FBuf.push_back(uint8_t(S.size()));
  WriteRaw(S.data(), S.size());
}

void TWriter::WriteSignature() { WriteRaw("TPF0", 4); }

void TWriter::WritePrefix(uint8_t Flags, int ChildPos) {
  // With no flags, no prefix byte is written, and ReadPrefix then reports Flags 0 and ChildPos -1.
  if (Flags == 0) return;
  FBuf.push_back(uint8_t(0xF0 | Flags));
  if (Flags & ffChildPos) WriteInteger(ChildPos);
}

}  // namespace yx
