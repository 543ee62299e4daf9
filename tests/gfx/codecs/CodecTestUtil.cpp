/*
 * Builds test inputs without the codecs under test: PNG files through libpng with its setjmp error
 * path, JPEG through libjpeg into a memory buffer, and GIF bytes assembled by hand with an LZW
 * stream made only of literal codes. The rest are small shared helpers: a deterministic picture,
 * conversions between byte vectors and memory streams, a CRC-32 used to repair PNG chunks after a
 * test edits them, and per-test temporary file paths. The whole per-process temporary folder is
 * removed by a global gtest environment once all tests finish.
 */
#include "tests/gfx/codecs/CodecTestUtil.h"

#include <png.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

namespace yx::test {

size_t RawPng::RowBytes() const {
  // Colour types 0 and 3 have one sample per pixel, 2 has three, 4 has two, and anything else is
  // treated as four; example: width 11 at 4 bits in type 3 gives (44 + 7) / 8 = 6 bytes.
  int Channels = ColorType == 0 || ColorType == 3 ? 1 : ColorType == 2 ? 3 : ColorType == 4 ? 2 : 4;
  return (size_t(Width) * size_t(Channels) * size_t(BitDepth) + 7) / 8;
}

namespace {

// libpng write callback: appends each block to the Bytes set as the I/O pointer.
void AppendFn(png_structp Png, png_bytep Data, size_t Length) {
  auto* Out = static_cast<Bytes*>(png_get_io_ptr(Png));
  Out->insert(Out->end(), Data, Data + Length);
}
void NoFlush(png_structp) {}

// Plain data only in the frame that calls setjmp.
bool EncodeRawPngCore(const RawPng* P, Bytes* Out, png_bytep* RowPtrs) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  // libpng jumps back here on any write error; the structures are freed and false is returned.
  if (setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_set_write_fn(Png, Out, AppendFn, NoFlush);
  png_set_IHDR(Png, Info, png_uint_32(P->Width), png_uint_32(P->Height), P->BitDepth, P->ColorType,
               P->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color Pal[256];
  int NPal = int(P->PaletteRGB.size() / 3);
  for (int I = 0; I < NPal; ++I) Pal[I] = {P->PaletteRGB[3 * I], P->PaletteRGB[3 * I + 1], P->PaletteRGB[3 * I + 2]};
  // PLTE is written only for palette images, even when PaletteRGB is filled.
  if (P->ColorType == 3) png_set_PLTE(Png, Info, Pal, NPal);
  // Palette alpha takes priority; the colour key is used only when Trans is empty.
  if (!P->Trans.empty()) {
    png_set_tRNS(Png, Info, const_cast<png_bytep>(P->Trans.data()), int(P->Trans.size()), nullptr);
  } else if (P->HasKey) {
    png_color_16 Key{};
    Key.gray = P->KeyGray;
    Key.red = P->KeyR;
    Key.green = P->KeyG;
    Key.blue = P->KeyB;
    png_set_tRNS(Png, Info, nullptr, 0, &Key);
  }
  if (P->Gamma > 0) png_set_gAMA(Png, Info, P->Gamma);
  png_write_info(Png, Info);
  png_write_image(Png, RowPtrs);
  png_write_end(Png, Info);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

}  // namespace

Bytes EncodeRawPng(const RawPng& P) {
  Bytes Out;
  Bytes Rows = P.Rows;
  // Works on a copy sized to exactly Height rows, so short Rows data is padded with zeros and
  // extra bytes are ignored.
  Rows.resize(P.RowBytes() * size_t(P.Height));
  std::vector<png_bytep> Ptrs(size_t(P.Height));
  for (int Y = 0; Y < P.Height; ++Y) Ptrs[size_t(Y)] = Rows.data() + size_t(Y) * P.RowBytes();
  // A failure is only recorded as a non-fatal expectation, and whatever bytes were written are
  // still returned.
  EXPECT_TRUE(EncodeRawPngCore(&P, &Out, Ptrs.data())) << "test PNG encoder failed";
  return Out;
}

Bytes EncodeRawJpeg(int Width, int Height, int Components, const Bytes& Pixels, int Quality, bool Progressive) {
  jpeg_compress_struct Info;
  jpeg_error_mgr Err;
  Info.err = jpeg_std_error(&Err);
  jpeg_create_compress(&Info);
  unsigned char* Mem = nullptr;
  unsigned long MemSize = 0;
  // libjpeg allocates Mem and grows it as needed; it is copied out and freed after the compressor
  // is destroyed.
  jpeg_mem_dest(&Info, &Mem, &MemSize);
  Info.image_width = JDIMENSION(Width);
  Info.image_height = JDIMENSION(Height);
  Info.input_components = Components;
  // The input colour space must be set before jpeg_set_defaults, which bases its defaults on it.
  Info.in_color_space = Components == 1 ? JCS_GRAYSCALE : Components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, Quality, TRUE);
  if (Progressive) jpeg_simple_progression(&Info);
  jpeg_start_compress(&Info, TRUE);
  while (Info.next_scanline < Info.image_height) {
    // Pixels must hold Width*Height*Components bytes, and rows are passed one at a time.
    JSAMPROW Row = const_cast<JSAMPROW>(Pixels.data() + size_t(Info.next_scanline) * size_t(Width) * size_t(Components));
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  Bytes Out(Mem, Mem + MemSize);
  jpeg_destroy_compress(&Info);
  free(Mem);
  return Out;
}

namespace {

void Put16(Bytes& B, int V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}

// LZW data that a GIF decoder reads back as the literal indices: a clear
// code before every run of 14 literals keeps the code width at 5 bits.
Bytes LiteralLzw(const Bytes& Indices) {
  // A minimum code size of 4 gives clear code 16, end code 17 and 5-bit codes, so every index must
  // be below 16.
  const int MinCode = 4, Clear = 16, Eoi = 17, Width = 5;
  Bytes Out;
  uint32_t Acc = 0;
  int NBits = 0;
  auto Emit = [&](int Code) {
    // Codes are packed least significant bit first; whole bytes are moved out as soon as 8 bits
    // are waiting.
    Acc |= uint32_t(Code) << NBits;
    NBits += Width;
    while (NBits >= 8) {
      Out.push_back(uint8_t(Acc));
      Acc >>= 8;
      NBits -= 8;
    }
  };
  for (size_t I = 0; I < Indices.size(); ++I) {
    if (I % 14 == 0) Emit(Clear);
    Emit(Indices[I]);
  }
  Emit(Eoi);
  // Flushes the last partial byte; example: 20 indices give 2 clears + 20 literals + 1 end = 23
  // codes, 115 bits, 15 bytes.
  if (NBits > 0) Out.push_back(uint8_t(Acc));
  Bytes Blocks;
  Blocks.push_back(uint8_t(MinCode));
  // The data is split into sub-blocks of at most 255 bytes, each led by its length, and a
  // zero-length block ends it.
  for (size_t I = 0; I < Out.size(); I += 255) {
    size_t N = std::min<size_t>(255, Out.size() - I);
    Blocks.push_back(uint8_t(N));
    Blocks.insert(Blocks.end(), Out.begin() + std::ptrdiff_t(I), Out.begin() + std::ptrdiff_t(I + N));
  }
  Blocks.push_back(0);
  return Blocks;
}

}  // namespace

Bytes EncodeGif(int ScreenW, int ScreenH, const std::vector<uint32_t>& PaletteRGB,
                const std::vector<GifFrame>& Frames) {
  Bytes B = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(B, ScreenW);
  Put16(B, ScreenH);
  B.push_back(0xF3);  // global colour table of 16 entries
  B.push_back(0);
  B.push_back(0);
  for (int I = 0; I < 16; ++I) {
    // Colours are 0xRRGGBB; missing entries up to 16 are black.
    uint32_t C = I < int(PaletteRGB.size()) ? PaletteRGB[size_t(I)] : 0;
    B.push_back(uint8_t(C >> 16));
    B.push_back(uint8_t(C >> 8));
    B.push_back(uint8_t(C));
  }
  for (const GifFrame& F : Frames) {
    // Graphic control extension: flag bit 0 marks the transparent index, and the delay is 0.
    B.insert(B.end(), {0x21, 0xF9, 0x04, uint8_t(F.Transparent >= 0 ? 0x01 : 0x00), 0, 0,
                       uint8_t(F.Transparent >= 0 ? F.Transparent : 0), 0});
    // Image descriptor: position and size little-endian, then flags 0, meaning no local colour
    // table and no interlacing.
    B.push_back(0x2C);
    Put16(B, F.Left);
    Put16(B, F.Top);
    Put16(B, F.Width);
    Put16(B, F.Height);
    B.push_back(0);
    Bytes Lzw = LiteralLzw(F.Indices);
    B.insert(B.end(), Lzw.begin(), Lzw.end());
  }
  B.push_back(0x3B);
  return B;
}

void FillPattern(TBitmap32& B, int W, int H, bool VaryAlpha) {
  B.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      // The uint8_t casts wrap, so colours vary across the picture without range checks.
      uint8_t R = uint8_t(X * 37 + Y * 11), G = uint8_t(X * 5 + Y * 53 + 7), Bl = uint8_t(X * Y * 3 + 91);
      uint8_t A = VaryAlpha ? uint8_t((X * 29 + Y * 71) & 0xFF) : 0xFF;
      if (VaryAlpha && (X + Y) % 5 == 0) A = 0;  // transparent pixels keep their colour
      B.SetPixel(X, Y, Color32(R, G, Bl, A));
    }
}

TMemoryStream ToStream(const Bytes& Data) {
  TMemoryStream S;
  // An empty vector skips Write; either way the stream is rewound so readers start at 0.
  if (!Data.empty()) S.Write(Data.data(), int64_t(Data.size()));
  S.SetPosition(0);
  return S;
}

// Copies the whole stream contents, whatever its current position.
Bytes FromStream(TMemoryStream& S) { return Bytes(S.Memory(), S.Memory() + S.Size()); }

uint32_t Crc32(const uint8_t* Data, size_t Count) {
  uint32_t C = 0xFFFFFFFFu;
  for (size_t I = 0; I < Count; ++I) {
    C ^= Data[I];
    // Bitwise reflected CRC-32, the check value used by PNG chunks.
    for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
  }
  return C ^ 0xFFFFFFFFu;
}

void FixPngChunkCrc(Bytes& Png, size_t ChunkStart) {
  uint32_t Len = (uint32_t(Png[ChunkStart]) << 24) | (uint32_t(Png[ChunkStart + 1]) << 16) |
                 (uint32_t(Png[ChunkStart + 2]) << 8) | Png[ChunkStart + 3];
  // The CRC covers the 4-byte type plus Len data bytes and is stored big-endian right after the
  // data; for IHDR at 8 with length 13, 17 bytes from 12 are checked and the result is written at
  // 29.
  uint32_t Crc = Crc32(Png.data() + ChunkStart + 4, Len + 4);
  size_t P = ChunkStart + 8 + Len;
  Png[P] = uint8_t(Crc >> 24);
  Png[P + 1] = uint8_t(Crc >> 16);
  Png[P + 2] = uint8_t(Crc >> 8);
  Png[P + 3] = uint8_t(Crc);
}

namespace {

std::filesystem::path TempRoot() {
  // The process id in the name keeps concurrent test processes apart.
  return std::filesystem::temp_directory_path() / ("yx_codec_tests_" + std::to_string(::getpid()));
}

// Removes the temporary folder of this test run at the end.
class TempCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code Ec;
    // The error_code overload keeps a missing folder from throwing during teardown.
    std::filesystem::remove_all(TempRoot(), Ec);
  }
};

// Registered during static initialisation; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const TheCleanup = ::testing::AddGlobalTestEnvironment(new TempCleanup);

}  // namespace

std::string TempPath(const std::string& Name) {
  // Must be called from inside a running test, since the folder name comes from the current test.
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string Leaf = std::string(Info->test_suite_name()) + "." + Info->name();
  for (char& C : Leaf)
    if (C == '/') C = '_';
  std::filesystem::path Dir = TempRoot() / Leaf;
  std::filesystem::create_directories(Dir);
  return (Dir / Name).string();
}

}  // namespace yx::test
