// Windows bitmap files, built byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/codecs/Bmp.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

// Writes only the low 16 bits of V, low byte first, so 70000 would be stored as 4464; the
// core-header fields below rely on this width.
void Put16(Bytes& B, size_t At, uint32_t V) {
  B[At] = uint8_t(V);
  B[At + 1] = uint8_t(V >> 8);
}
// Writes V as four bytes, low byte first, which is the byte order of every multi-byte BMP field; B
// must already hold At+4 bytes.
void Put32(Bytes& B, size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I) B[At + size_t(I)] = uint8_t(V >> (8 * I));
}

// How a test BMP is laid out.
struct BmpSpec {
  // The defaults describe a 5x3 bottom-up 24-bit file with a 40-byte header, no compression and no
  // palette, so each test sets only what it varies; Bpp also selects how BuildBmp packs each pixel
  // value.
  int Bpp = 24;
  int W = 5, H = 3;
  bool TopDown = false;
  int HeaderSize = 40;        // 12, 40, 108, 124
  uint32_t Compression = 0;   // 0 BI_RGB, 3 BI_BITFIELDS, 6 BI_ALPHABITFIELDS
  // Red, green, blue, alpha order; written after a 40-byte header only for compression 3 or 6, and
  // written into every header of 56 bytes or more.
  uint32_t Masks[4] = {0, 0, 0, 0};
  // Entries are copied from BuildBmp's Palette argument, which must hold at least this many
  // colours.
  int PaletteCount = 0;       // written entries (0: none)
  // Stored only for headers other than the 12-byte one; it lets an 8-bit file declare a palette
  // shorter than its bit depth allows.
  uint32_t ClrUsed = 0;
};

// Builds the file from a pixel function giving the raw value of each pixel
// (palette index, 16-bit word, or B,G,R[,A] packed as $AARRGGBB).
template <class F>
Bytes BuildBmp(const BmpSpec& S, const std::vector<TColor32>& Palette, F Pixel) {
  // The 12-byte core header has 16-bit width and height, no compression field, and 3-byte palette
  // entries.
  const bool Core = S.HeaderSize == 12;
  // Only a 40-byte header needs masks placed after it; 108- and 124-byte headers hold them inside,
  // and in both layouts the first mask sits at file offset 54.
  const bool MasksAfter = S.HeaderSize == 40 && (S.Compression == 3 || S.Compression == 6);
  const size_t MaskBytes = MasksAfter ? (S.Compression == 6 ? 16 : 12) : 0;
  const size_t EntrySize = Core ? 3 : 4;
  // Example: a 40-byte header with compression 3 puts the palette at 14 + 40 + 12 = 66.
  const size_t PalOff = 14 + size_t(S.HeaderSize) + MaskBytes;
  const size_t DataOff = PalOff + size_t(S.PaletteCount) * EntrySize;
  // Rows are padded to a multiple of 4 bytes: W=5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes,
  // 15 used and 1 pad; W=13 at 1 bit gives 4.
  const size_t Stride = ((size_t(S.W) * size_t(S.Bpp) + 31) / 32) * 4;
  // The buffer starts zeroed, so padding, the unused fourth byte of palette entries and the
  // OR-based packing of 1- and 4-bit pixels all begin clear.
  Bytes B(DataOff + Stride * size_t(S.H), 0);
  B[0] = 'B';
  B[1] = 'M';
  Put32(B, 2, uint32_t(B.size()));
  Put32(B, 10, uint32_t(DataOff));
  Put32(B, 14, uint32_t(S.HeaderSize));
  if (Core) {
    Put16(B, 18, uint32_t(S.W));
    Put16(B, 20, uint32_t(S.H));
    Put16(B, 22, 1);
    Put16(B, 24, uint32_t(S.Bpp));
  } else {
    Put32(B, 18, uint32_t(S.W));
    // A negative height marks a top-down file; the cast keeps the two's-complement pattern, so H=3
    // is stored as 0xFFFFFFFD.
    Put32(B, 22, uint32_t(S.TopDown ? -S.H : S.H));
    Put16(B, 26, 1);
    Put16(B, 28, uint32_t(S.Bpp));
    Put32(B, 30, S.Compression);
    Put32(B, 34, uint32_t(Stride * size_t(S.H)));
    Put32(B, 46, S.ClrUsed);
    if (S.HeaderSize >= 56 || MasksAfter)
      for (int I = 0; I < 4; ++I) {
        // Compression 3 after a 40-byte header reserves only 12 mask bytes, so the alpha mask is
        // skipped; writing it would overwrite the first palette entry or pixel bytes.
        if (MasksAfter && I == 3 && S.Compression != 6) break;
        Put32(B, 54 + size_t(I) * 4, S.Masks[I]);
      }
  }
  for (int I = 0; I < S.PaletteCount; ++I) {
    TColor32 C = Palette[size_t(I)];
    size_t P = PalOff + size_t(I) * EntrySize;
    // Palette entries are stored blue, green, red.
    B[P] = BlueComponent(C);
    B[P + 1] = GreenComponent(C);
    B[P + 2] = RedComponent(C);
  }
  for (int Y = 0; Y < S.H; ++Y) {
    // File row r holds picture row Y: bottom-up unless top-down.
    const int FileRow = S.TopDown ? Y : S.H - 1 - Y;
    uint8_t* R = B.data() + DataOff + size_t(FileRow) * Stride;
    for (int X = 0; X < S.W; ++X) {
      uint32_t V = Pixel(X, Y);
      switch (S.Bpp) {
        // The leftmost pixel goes in the most significant bit; because values are ORed in, a value
        // wider than the bit depth spills into the neighbouring pixels.
        case 1: R[X / 8] |= uint8_t(V << (7 - X % 8)); break;
        // An even X takes the high nibble.
        case 4: R[X / 2] |= uint8_t(V << (X % 2 ? 0 : 4)); break;
        case 8: R[X] = uint8_t(V); break;
        case 16: R[2 * X] = uint8_t(V); R[2 * X + 1] = uint8_t(V >> 8); break;
        // The low byte of V goes first, so a $AARRGGBB colour is stored B,G,R and its alpha byte
        // is dropped.
        case 24: R[3 * X] = uint8_t(V); R[3 * X + 1] = uint8_t(V >> 8); R[3 * X + 2] = uint8_t(V >> 16); break;
        // All four bytes are stored, giving B,G,R,A for a colour.
        case 32: for (int K = 0; K < 4; ++K) R[4 * X + K] = uint8_t(V >> (8 * K)); break;
      }
    }
  }
  return B;
}

// Wraps File in a memory stream positioned at 0 and reads it; any exception from the reader
// reaches the caller.
void Load(TBitmap32& B, const Bytes& File) {
  TMemoryStream S = ToStream(File);
  LoadBmpFromStream(B, S);
}

// Green, 255 - 9*I, alone differs for every index below 29, so a wrong index lookup shows up as a
// wrong colour.
std::vector<TColor32> TestPalette(int N) {
  std::vector<TColor32> P;
  for (int I = 0; I < N; ++I) P.push_back(Color32(uint8_t(I * 17 + 5), uint8_t(255 - I * 9), uint8_t(I * 61)));
  return P;
}

struct IndexedCase {
  int Bpp;
  bool TopDown;
  int HeaderSize;
  int W;
};

class BmpIndexed : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(BmpIndexed, PaletteColoursOpaqueInRowOrder) {
  const IndexedCase C = GetParam();
  BmpSpec S;
  S.Bpp = C.Bpp;
  S.W = C.W;
  S.H = 4;
  S.TopDown = C.TopDown;
  S.HeaderSize = C.HeaderSize;
  // N is 2 for 1-bit files and 16 for both 4- and 8-bit files.
  const int N = 1 << C.Bpp > 16 ? 16 : 1 << C.Bpp;  // 8-bit files use a short palette
  S.PaletteCount = N;
  // For 8 bits, ClrUsed = 16 tells the reader the palette ends after 16 entries; the 12-byte
  // header has no such field, and the core 8-bit case relies on the data offset alone.
  S.ClrUsed = C.Bpp == 8 ? uint32_t(N) : 0;
  // The formula spreads indices over all N values; with N=2, neighbouring pixels alternate.
  auto Index = [&](int X, int Y) { return uint32_t((X * 3 + Y * 5) % N); };
  const auto Pal = TestPalette(N);
  TBitmap32 B;
  Load(B, BuildBmp(S, Pal, Index));
  ASSERT_EQ(B.Width(), C.W);
  ASSERT_EQ(B.Height(), 4);
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < C.W; ++X) ASSERT_EQ(B.Pixel(X, Y), Pal[Index(X, Y)]) << X << "," << Y;
}

// Widths such as 13, 9 and 7 are not multiples of the pixels per byte or of 4 bytes, so rows end
// in partly used bytes followed by padding; the last two cases use the 12-byte core header.
INSTANTIATE_TEST_SUITE_P(Depths, BmpIndexed,
                         ::testing::Values(IndexedCase{1, false, 40, 13}, IndexedCase{1, true, 40, 9},
                                           IndexedCase{4, false, 40, 7}, IndexedCase{4, true, 124, 6},
                                           IndexedCase{8, false, 40, 5}, IndexedCase{8, true, 108, 3},
                                           IndexedCase{8, false, 12, 5}, IndexedCase{4, false, 12, 3}));

struct DirectCase {
  int Bpp;
  bool TopDown;
  int W;
};

class BmpDirect : public ::testing::TestWithParam<DirectCase> {};

TEST_P(BmpDirect, TrueColourPixels) {
  const DirectCase C = GetParam();
  BmpSpec S;
  S.Bpp = C.Bpp;
  S.W = C.W;
  S.H = 3;
  S.TopDown = C.TopDown;
  auto Colour = [](int X, int Y) { return Color32(uint8_t(X * 40 + 1), uint8_t(Y * 70 + 2), uint8_t(X * Y + 3)); };
  TBitmap32 B;
  Load(B, BuildBmp(S, {}, [&](int X, int Y) {
    // 32-bit: alpha bytes all 0, the usual file without alpha.
    return C.Bpp == 32 ? Colour(X, Y) & 0x00FFFFFF : Colour(X, Y);
  }));
  ASSERT_EQ(B.Width(), C.W);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < C.W; ++X) ASSERT_EQ(B.Pixel(X, Y), Colour(X, Y)) << X << "," << Y;
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDirect,
                         ::testing::Values(DirectCase{24, false, 5}, DirectCase{24, true, 5}, DirectCase{24, false, 1},
                                           DirectCase{32, false, 4}, DirectCase{32, true, 3}));

TEST(Bmp, ThirtyTwoBitAlphaIsKeptWhenAnyIsSet) {
  BmpSpec S;
  S.Bpp = 32;
  S.W = 3;
  S.H = 2;
  // Several alpha bytes are non-zero, so the alpha plane counts as real, and every pixel,
  // including the two with alpha 0, must come back with colour and alpha unchanged.
  const TColor32 Px[2][3] = {{0x00112233, 0x80445566, 0xFF778899}, {0x00AABBCC, 0x01000000, 0x00FFFFFF}};
  TBitmap32 B;
  Load(B, BuildBmp(S, {}, [&](int X, int Y) { return Px[Y][X]; }));
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(B.Pixel(X, Y), Px[Y][X]) << "colours of clear pixels are kept";
}

TEST(Bmp, SixteenBitFormats) {
  // 5-5-5 without masks, 5-6-5 and 4-4-4-4 (with alpha) through masks.
  BmpSpec S;
  S.Bpp = 16;
  S.W = 3;
  S.H = 1;
  const uint32_t P555[3] = {0x7C00, 0x03E0, 0x4210};  // red, green, mid grey
  TBitmap32 A;
  Load(A, BuildBmp(S, {}, [&](int X, int) { return P555[X]; }));
  EXPECT_EQ(A.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(A.Pixel(1, 0), 0xFF00FF00u);
  // 0x4210 holds 16 in each 5-bit field; 16 out of 31 loads as 0x84, and alpha is 0xFF because the
  // format has no alpha bits.
  EXPECT_EQ(A.Pixel(2, 0), 0xFF848484u);  // 16/31 widened

  // Compression 3 after a 40-byte header writes three masks.
  S.Compression = 3;
  S.Masks[0] = 0xF800;
  S.Masks[1] = 0x07E0;
  S.Masks[2] = 0x001F;
  const uint32_t P565[3] = {0xF800, 0x07E0, 0x001F};
  TBitmap32 B;
  Load(B, BuildBmp(S, {}, [&](int X, int) { return P565[X]; }));
  EXPECT_EQ(B.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(B.Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(B.Pixel(2, 0), 0xFF0000FFu);

  // Compression 6 writes the fourth mask, for alpha, after the header.
  S.Compression = 6;
  S.Masks[0] = 0x0F00;
  S.Masks[1] = 0x00F0;
  S.Masks[2] = 0x000F;
  S.Masks[3] = 0xF000;
  const uint32_t P4444[3] = {0xFF00, 0x80F0, 0x000F};
  TBitmap32 C;
  Load(C, BuildBmp(S, {}, [&](int X, int) { return P4444[X]; }));
  EXPECT_EQ(C.Pixel(0, 0), 0xFFFF0000u);
  // 0x80F0 has alpha field 8, which widens to 0x88, and green 0xF, which widens to 0xFF, giving
  // 0x8800FF00; 0x000F has alpha 0, and this is kept because the file has an alpha mask.
  EXPECT_EQ(C.Pixel(1, 0), 0x8800FF00u);
  EXPECT_EQ(C.Pixel(2, 0), 0x000000FFu);
}

TEST(Bmp, ThirtyTwoBitMasksInV5Header) {
  BmpSpec S;
  S.Bpp = 32;
  S.W = 2;
  S.H = 1;
  S.HeaderSize = 124;
  S.Compression = 3;
  // R,G,B,A stored in byte order A,B,G,R (masks decide).
  S.Masks[0] = 0xFF000000;
  S.Masks[1] = 0x00FF0000;
  S.Masks[2] = 0x0000FF00;
  S.Masks[3] = 0x000000FF;
  const uint32_t Px[2] = {0x11223344, 0xAABBCC00};
  TBitmap32 B;
  Load(B, BuildBmp(S, {}, [&](int X, int) { return Px[X]; }));
  // Under these masks 0x11223344 gives R 0x11, G 0x22, B 0x33 and A 0x44, hence 0x44112233; the
  // second pixel's zero alpha is kept.
  EXPECT_EQ(B.Pixel(0, 0), 0x44112233u);
  EXPECT_EQ(B.Pixel(1, 0), 0x00AABBCCu);
}

TEST(Bmp, WriteRoundTripAndLayout) {
  TBitmap32 Src;
  FillPattern(Src, 5, 3, true);
  TMemoryStream S;
  SaveBmpToStream(Src, S);
  Bytes F = FromStream(S);
  // 54 = 14-byte file header + 40-byte info header; 32-bit rows of 5 pixels need no padding, so
  // the file is 114 bytes.
  ASSERT_EQ(F.size(), 54u + 5 * 3 * 4);
  EXPECT_EQ(F[0], 'B');
  EXPECT_EQ(F[1], 'M');
  // Reads a little-endian 32-bit field at offset P.
  auto Get32 = [&](size_t P) { return uint32_t(F[P]) | F[P + 1] << 8 | F[P + 2] << 16 | uint32_t(F[P + 3]) << 24; };
  EXPECT_EQ(Get32(2), F.size());
  EXPECT_EQ(Get32(10), 54u);
  EXPECT_EQ(Get32(14), 40u);
  EXPECT_EQ(int32_t(Get32(18)), 5);
  EXPECT_EQ(int32_t(Get32(22)), 3) << "bottom-up";
  EXPECT_EQ(F[28], 32);
  EXPECT_EQ(Get32(30), 0u) << "BI_RGB";
  // The first stored row is the bottom one, B,G,R,A.
  EXPECT_EQ(Get32(54), Src.Pixel(0, 2));
  // With 3 rows stored bottom-up, picture row 0 is the third stored row, at 54 + 2 * 20 bytes; the
  // extra 4 bytes select X=1.
  EXPECT_EQ(Get32(54 + 5 * 4 * 2 + 4), Src.Pixel(1, 0));
  S.SetPosition(0);
  TBitmap32 Dst;
  LoadBmpFromStream(Dst, S);
  ASSERT_EQ(Dst.Width(), 5);
  ASSERT_EQ(Dst.Height(), 3);
  // The whole pixel buffer is compared, so FillPattern's varied alphas, including its zero alphas,
  // must survive the round trip.
  EXPECT_EQ(0, std::memcmp(Dst.Bits(), Src.Bits(), 5 * 3 * 4));
  // The reader must consume exactly the file and leave the stream at its end.
  EXPECT_EQ(S.Position(), S.Size());
}

TEST(Bmp, EmptyBitmapRoundTrip) {
  TBitmap32 Empty;
  TMemoryStream S;
  SaveBmpToStream(Empty, S);
  // An empty bitmap still produces a complete 54-byte header with no pixel data.
  EXPECT_EQ(S.Size(), 54);
  S.SetPosition(0);
  TBitmap32 B;
  // B is filled first so the test shows that loading an empty file replaces existing content.
  FillPattern(B, 2, 2, false);
  LoadBmpFromStream(B, S);
  EXPECT_TRUE(B.Empty());
}

TEST(Bmp, UnsupportedAndDamagedFilesRaise) {
  BmpSpec S;
  S.Bpp = 8;
  S.W = 4;
  S.H = 2;
  S.PaletteCount = 4;
  const auto Pal = TestPalette(4);
  const Bytes Good = BuildBmp(S, Pal, [](int X, int) { return uint32_t(X); });
  struct Damage {
    const char* What;
    size_t At;
    uint32_t Value;
    int Width;  // bytes written
  };
  // Offsets: 30 is compression, 28 bit count, 14 header size, 0 the first signature byte and 18
  // width; 0xFFFFFFFB is -5.
  const Damage Cases[] = {
      {"RLE8", 30, 1, 4},          {"RLE4", 30, 2, 4},        {"JPEG", 30, 4, 4},  {"bit count 7", 28, 7, 2},
      {"bit count 0", 28, 0, 2},   {"header size 20", 14, 20, 4}, {"signature", 0, 'X', 1},
      {"negative width", 18, 0xFFFFFFFB, 4}, {"huge width", 18, 100000, 4},
      {"huge area", 18, 30000, 4}};
  for (const Damage& D : Cases) {
    Bytes F = Good;
    // This case also sets height 30000, giving a 30000x30000 picture that the small file cannot
    // hold.
    if (std::string(D.What) == "huge area") Put32(F, 22, 30000);
    // Writes Width bytes of Value, low byte first.
    for (int I = 0; I < D.Width; ++I) F[D.At + size_t(I)] = uint8_t(D.Value >> (8 * I));
    TBitmap32 B;
    FillPattern(B, 1, 1, false);
    TMemoryStream Str = ToStream(F);
    try {
      LoadBmpFromStream(B, Str);
      ADD_FAILURE() << D.What << " loaded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(std::string(E.what()).rfind("Cannot load BMP image: ", 0), 0u) << E.what();
    }
    // The 1x1 content must survive a refused load.
    EXPECT_EQ(B.Width(), 1) << D.What;
  }
  // Truncated pixel data.
  TMemoryStream T = ToStream(Bytes(Good.begin(), Good.end() - 1));
  TBitmap32 B;
  EXPECT_THROW(LoadBmpFromStream(B, T), EInvalidGraphic);
}

TEST(Bmp, FileFunctions) {
  TBitmap32 Src;
  FillPattern(Src, 3, 3, false);
  const std::string Path = TempPath("a.bmp");
  SaveBmpToFile(Src, Utf8ToUtf16(Path));
  TBitmap32 Dst;
  LoadBmpFromFile(Dst, Utf8ToUtf16(Path));
  EXPECT_EQ(0, std::memcmp(Dst.Bits(), Src.Bits(), 3 * 3 * 4));
  // Keeps the 54-byte header and 6 pixel bytes, far fewer than the 36 that 3x3 at 32 bits needs.
  std::filesystem::resize_file(Path, 60);
  try {
    LoadBmpFromFile(Dst, Utf8ToUtf16(Path));
    FAIL() << "truncated file loaded";
  } catch (const EInvalidGraphic& E) {
    // The file-based loader's message must name the file.
    EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
  }
  std::filesystem::remove(Path);
}

}  // namespace
}  // namespace yx::test
