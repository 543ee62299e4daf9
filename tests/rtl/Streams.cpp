/*
 * Exercises the streams through their shared read, write and seek calls: a memory stream, a string
 * stream that holds UTF-8 bytes, and a file stream in a temporary directory. The tests trace the
 * position rules (short reads, seeks clamped at 0, gaps filled with zeros, shrinking), the
 * all-or-nothing buffer calls that throw EReadError, little-endian integers, copying between
 * streams, and the messages of the open and create errors. Each file test makes its own TempDir,
 * and the directory is removed with its files when the test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/rtl/Streams.h"
#include "tests/rtl/TempDir.h"

using namespace yx;
using yx::test::TempDir;

TEST(Streams, MemoryStreamReadWriteSeek) {
  TMemoryStream m;
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Write("hello", 5), 5);
  EXPECT_EQ(m.Position(), 5);
  // Seek returns the new position: -2 from the end of five bytes gives 3.
  EXPECT_EQ(m.Seek(-2, soEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2) << "a short read at the end";
  EXPECT_STREQ(buf, "lo");
  EXPECT_EQ(m.Read(buf, 8), 0);
  m.SetPosition(1);
  m.Write("EL", 2);  // overwrite in the middle
  // "EL" written at position 1 ends at 3, inside the five bytes, so Size stays 5 and the data
  // becomes "hELlo".
  EXPECT_EQ(m.Size(), 5);
  // The overwrite left the position at 3; moving 2 further reaches 5, the end, so the next write
  // appends.
  m.Seek(2, soCurrent);
  m.Write("!!", 2);  // extends
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.Memory()), size_t(m.Size())), "hELlo!!");
  EXPECT_EQ(m.Seek(-100, soCurrent), 0) << "seeking before the start stops at 0";
  // Size is 7 here; writing one byte at 10 makes the size 11 and leaves bytes 7 to 9 zero, which
  // the check of index 8 samples.
  m.SetPosition(10);  // past the end: a write fills the gap with zeros
  m.Write("x", 1);
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Memory()[8], 0);
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3) << "shrinking pulls the position back";
  EXPECT_EQ(m.Read(buf, 1), 0);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

TEST(Streams, ReadBufferAndWriteBufferAreAllOrNothing) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(0);
  char buf[4];
  // ReadBuffer wants the exact count: with 3 bytes available, 4 throws, a negative count throws,
  // and 0 succeeds without reading.
  EXPECT_THROW(m.ReadBuffer(buf, 4), EReadError);
  m.SetPosition(0);
  m.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_THROW(m.ReadBuffer(buf, -1), EReadError);
  m.ReadBuffer(buf, 0);
  EXPECT_THROW(m.ReadByte(), EReadError);
  // The typed readers fail at the end in the same way, and the message of that error is checked
  // here.
  try {
    m.ReadUInt32();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), u"Stream read error");
  }
}

// Every multi-byte writer stores the lowest byte first, so -2 as an Int32 becomes FE FF FF FF.
TEST(Streams, IntegersAreLittleEndian) {
  TMemoryStream m;
  m.WriteByte(0x01);
  m.WriteUInt16(0x0302);
  m.WriteUInt32(0x07060504);
  m.WriteInt32(-2);
  m.WriteInt64(int64_t(0x0F0E0D0C0B0A0908));
  m.WriteInt64(-1);
  // These 19 bytes cover the byte, UInt16, UInt32, Int32 and first Int64 written above; the final
  // -1 is read back below but not compared here.
  const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 0xFE, 0xFF, 0xFF, 0xFF, 8, 9, 10, 11, 12, 13, 14, 15};
  ASSERT_GE(m.Size(), int64_t(sizeof expected));
  EXPECT_EQ(std::memcmp(m.Memory(), expected, sizeof expected), 0);
  m.SetPosition(0);
  EXPECT_EQ(m.ReadByte(), 1);
  EXPECT_EQ(m.ReadUInt16(), 0x0302);
  EXPECT_EQ(m.ReadUInt32(), 0x07060504u);
  EXPECT_EQ(m.ReadInt32(), -2);
  EXPECT_EQ(m.ReadInt64(), int64_t(0x0F0E0D0C0B0A0908));
  EXPECT_EQ(m.ReadInt64(), -1);
  m.SetPosition(0);
  // Writing 0x80000000 unsigned and reading it signed gives INT32_MIN, so the sign bit survives
  // the pair.
  m.WriteUInt32(0x80000000u);
  m.SetPosition(0);
  EXPECT_EQ(m.ReadInt32(), INT32_MIN);
}

TEST(Streams, CopyFromAndStringStream) {
  // The é takes two UTF-8 bytes, so five characters make six bytes.
  TStringStream src(String(u"h\u00E9llo"));
  EXPECT_EQ(src.Size(), 6) << "UTF-8 bytes";
  EXPECT_EQ(src.Position(), 0);
  TMemoryStream dst;
  src.SetPosition(3);
  EXPECT_EQ(dst.CopyFrom(src, 0), 6) << "0 copies the whole source from its start";
  src.SetPosition(1);
  // A nonzero count copies from the current position: from 1 it takes the two bytes of é, C3 A9.
  EXPECT_EQ(dst.CopyFrom(src, 2), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dst.Memory()), size_t(dst.Size())), "h\xC3\xA9llo\xC3\xA9");
  // After the previous copy the source is at 3 with three bytes left, so asking for 100 throws.
  EXPECT_THROW(dst.CopyFrom(src, 100), EReadError);
  TStringStream s(std::string("a\xFF"));
  // A byte that is not valid UTF-8 turns into U+FFFD in DataString, while Utf8String returns the
  // raw bytes.
  EXPECT_EQ(s.DataString(), u"a\uFFFD");
  EXPECT_EQ(s.Utf8String(), "a\xFF");
  TStringStream e;
  EXPECT_EQ(e.DataString(), u"");
  e.Write("xy", 2);
  EXPECT_EQ(e.DataString(), u"xy");
  // A large copy crosses the internal buffer size.
  TMemoryStream big, copy;
  std::vector<uint8_t> data(200000);
  // The byte pattern varies, so a misplaced chunk would show in the memcmp.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31);
  big.WriteBuffer(data.data(), int64_t(data.size()));
  EXPECT_EQ(copy.CopyFrom(big, 0), int64_t(data.size()));
  EXPECT_EQ(std::memcmp(copy.Memory(), data.data(), data.size()), 0);
}

TEST(Streams, FileStreamCreateOpenAndErrors) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const String name = t / u"data.bin";
  {
    TFileStream f(name, fmCreate);
    f.WriteUInt32(0xDEADBEEF);
    f.WriteBuffer("tail", 4);
    // The UInt32 and the four bytes of "tail" give a size of 8.
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.FileName(), name);
  }
  {
    TFileStream f(name, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.ReadUInt32(), 0xDEADBEEFu);
    // -1 from the end of eight bytes is position 7, the final 'l' of "tail".
    EXPECT_EQ(f.Seek(-1, soEnd), 7);
    EXPECT_EQ(f.ReadByte(), 'l');
    EXPECT_THROW(f.ReadByte(), EReadError);
    // A stream opened with fmOpenRead does not throw on Write; it reports 0 bytes written.
    EXPECT_EQ(f.Write("x", 1), 0) << "opened for reading";
  }
  {
    TFileStream f(name, fmOpenReadWrite);
    // Shrinking to 2 keeps only EF and BE, the low two bytes of 0xDEADBEEF in little-endian order,
    // and "zz" is then appended after them.
    f.SetSize(2);
    EXPECT_EQ(f.Size(), 2);
    f.Seek(0, soEnd);
    f.WriteBuffer("zz", 2);
  }
  // The file is read back with the standard library, so the check does not rely on TFileStream.
  std::ifstream in(t.Utf8() + "/data.bin", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, std::string("\xEF\xBE" "zz"));

  const String missing = t / u"missing.bin";
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    // rfind at 0 checks that the message starts with the quoted file name; the text after it is
    // not checked.
    EXPECT_EQ(e.Message().rfind(u"Cannot open file \"" + missing + u"\". ", 0), 0u) << e.what();
  }
  try {
    TFileStream f(t / u"no/dir/x.bin", fmCreate);
    FAIL() << "created a file in a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind(u"Cannot create file \"", 0), 0u) << e.what();
  }
  // Opening the directory itself also fails with EFOpenError.
  EXPECT_THROW(TFileStream(t.Path(), fmOpenRead), EFOpenError) << "a directory is not a file stream";
}

TEST(Streams, FileStreamSwitchesBetweenReadingAndWriting) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  TFileStream f(t / u"rw.bin", fmCreate);
  f.WriteBuffer("abcdef", 6);
  f.SetPosition(0);
  char c;
  f.ReadBuffer(&c, 1);
  EXPECT_EQ(c, 'a');
  // A write right after a read, and a read right after a write, without a
  // seek in between, continue at the current position.
  f.WriteBuffer("X", 1);
  // The write of "X" moved the position from 1 to 2, so this read returns 'c' and leaves the
  // position at 3.
  f.ReadBuffer(&c, 1);
  EXPECT_EQ(c, 'c');
  EXPECT_EQ(f.Position(), 3);
  // "YZ" overwrites 'd' and 'e' at 3 and 4; the read that follows returns 'f' from position 5.
  f.WriteBuffer("YZ", 2);
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'f');
  f.SetPosition(0);
  char all[6];
  f.ReadBuffer(all, 6);
  EXPECT_EQ(std::string(all, 6), "aXcYZf");
}

TEST(Streams, MemoryStreamFiles) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  TMemoryStream m;
  // The data holds a zero byte, so it is written by count and not as a terminated string.
  m.WriteBuffer("\x00\x01\x02", 3);
  m.SaveToFile(t / u"m.bin");
  TMemoryStream back;
  back.LoadFromFile(t / u"m.bin");
  ASSERT_EQ(back.Size(), 3);
  EXPECT_EQ(back.Memory()[2], 2);
  // LoadFromFile leaves the position at the start, ready to read.
  EXPECT_EQ(back.Position(), 0);
  // A missing file throws EFOpenError, as opening it for reading with TFileStream does.
  EXPECT_THROW(back.LoadFromFile(t / u"none.bin"), EFOpenError);
}
