// GIF reading and format detection.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gfx/codecs/Bmp.h"
#include "platform/gfx/codecs/Gif.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Jpeg.h"
#include "platform/gfx/codecs/Png.h"
#include "tests/gfx/codecs/CodecTestUtil.h"

namespace yx::test {
namespace {

// Five palette entries, so GIF indices 0 to 4 are valid; the tests build each expected opaque
// colour as 0xFF000000 OR'd with the entry.
const std::vector<uint32_t> GifPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};

TEST(Gif, FirstFrameWithTransparentIndex) {
  GifFrame F;
  F.Width = 4;
  F.Height = 3;
  F.Indices = {0, 1, 2, 3, 3, 2, 1, 0, 4, 4, 3, 0};
  F.Transparent = 3;
  // Every pixel of the second frame uses index 4, so any leak from it would turn the expected
  // colours into the fifth entry and make the first frame's transparent pixels opaque.
  GifFrame Second;  // a later frame paints everything; only the first counts
  Second.Width = 4;
  Second.Height = 3;
  Second.Indices.assign(12, 4);
  TMemoryStream S = ToStream(EncodeGif(4, 3, GifPalette, {F, Second}));
  TBitmap32 B;
  LoadGifFromStream(B, S);
  ASSERT_EQ(B.Width(), 4);
  ASSERT_EQ(B.Height(), 3);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X) {
      int I = F.Indices[size_t(Y * 4 + X)];
      TColor32 C = B.Pixel(X, Y);
      // Index 3 is the frame's transparent index, so only alpha is checked there; the RGB of a
      // clear pixel is not part of the contract.
      if (I == 3) {
        EXPECT_EQ(AlphaComponent(C), 0) << X << "," << Y;
      } else {
        EXPECT_EQ(C, 0xFF000000u | GifPalette[size_t(I)]) << X << "," << Y;
      }
    }
}

TEST(Gif, LongFrameAndUncoveredScreen) {
  // 40 pixels (several clear codes in the data) in a frame that covers only
  // part of the logical screen: the rest is transparent.
  GifFrame F;
  F.Left = 2;
  F.Top = 1;
  F.Width = 8;
  F.Height = 5;
  // Indices cycle 0..4 over 40 pixels, so pixel (X, Y) of the frame holds (Y * 8 + X) % 5.
  for (int I = 0; I < 40; ++I) F.Indices.push_back(uint8_t(I % 5));
  TMemoryStream S = ToStream(EncodeGif(12, 7, GifPalette, {F}));
  TBitmap32 B;
  LoadGifFromStream(B, S);
  ASSERT_EQ(B.Width(), 12);
  ASSERT_EQ(B.Height(), 7);
  EXPECT_EQ(AlphaComponent(B.Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(B.Pixel(11, 6)), 0);
  // (1, 3) is just left of the frame's left edge at X = 2, inside the frame's rows, so it checks
  // the horizontal border as well as the corners.
  EXPECT_EQ(AlphaComponent(B.Pixel(1, 3)), 0);
  for (int Y = 0; Y < 5; ++Y)
    for (int X = 0; X < 8; ++X)
      ASSERT_EQ(B.Pixel(X + 2, Y + 1), 0xFF000000u | GifPalette[size_t((Y * 8 + X) % 5)]) << X << "," << Y;
}

TEST(Gif, BadInputRaisesAndKeepsBitmap) {
  GifFrame F;
  F.Width = 2;
  F.Height = 2;
  F.Indices = {0, 1, 2, 0};
  const Bytes Good = EncodeGif(2, 2, GifPalette, {F});
  Bytes Huge = Good;
  // Bytes 6 and 7 of a GIF are the little-endian logical screen width; 0xFF 0xFF makes it 65535.
  Huge[6] = 0xFF;
  Huge[7] = 0xFF;  // 65535 wide
  Bytes Big = Good;
  Big[6] = 0x00;
  Big[7] = 0x40;
  Big[8] = 0x00;
  // 0x4000 is 16384 for both width and height; the file stays the size of a 2x2 picture, so its
  // data cannot fill such a screen.
  Big[9] = 0x40;  // 16384 x 16384: allowed, but more than a 100-byte file can describe
  // The cases are: empty, signature only, signature plus the 7-byte screen descriptor (13 bytes)
  // with nothing after, the two oversized headers, and a 2x2 header under a version string that
  // the format check does not accept.
  const Bytes Inputs[] = {Bytes{}, Bytes{'G', 'I', 'F', '8', '9', 'a'}, Bytes(Good.begin(), Good.begin() + 13),
                          Huge, Big, Bytes{'G', 'I', 'F', '8', '8', 'a', 2, 0, 2, 0, 0, 0, 0}};
  for (const Bytes& In : Inputs) {
    TBitmap32 B;
    // A 3x1 picture set beforehand shows whether a failed load leaves the target as it was.
    FillPattern(B, 3, 1, false);
    TMemoryStream S = ToStream(In);
    try {
      LoadGifFromStream(B, S);
      ADD_FAILURE() << In.size() << " bytes loaded";
    } catch (const EInvalidGraphic& E) {
      // rfind with position 0 only matches at the start, so this checks that the message begins
      // with the prefix.
      EXPECT_EQ(std::string(E.what()).rfind("Cannot load GIF image: ", 0), 0u) << E.what();
    }
    EXPECT_EQ(B.Width(), 3);
  }
}

// ---------------------------------------------------------------- ImageFile

Bytes Encoded(TImageFormat F, const TBitmap32& B) {
  TMemoryStream S;
  // Formats with no case here, GIF and ifUnknown, leave the stream untouched.
  switch (F) {
    case ifPng: SavePngToStream(B, S); break;
    case ifJpeg: SaveJpegToStream(B, S, 95); break;
    case ifBmp: SaveBmpToStream(B, S); break;
    default: break;
  }
  return FromStream(S);
}

TEST(ImageFile, DetectsBySignature) {
  TBitmap32 Src;
  FillPattern(Src, 4, 4, false);
  GifFrame F;
  F.Width = 1;
  F.Height = 1;
  F.Indices = {1};
  struct Case {
    Bytes Data;
    TImageFormat Format;
  };
  // The truncated cases expect ifUnknown: two JPEG bytes, a lone 'B' and seven of the eight PNG
  // signature bytes are all too short to count, and "GIF90a" is not an accepted version.
  const Case Cases[] = {{Encoded(ifPng, Src), ifPng},
                        {Encoded(ifJpeg, Src), ifJpeg},
                        {Encoded(ifBmp, Src), ifBmp},
                        {EncodeGif(1, 1, GifPalette, {F}), ifGif},
                        {Bytes{'G', 'I', 'F', '8', '7', 'a'}, ifGif},
                        {Bytes{'G', 'I', 'F', '9', '0', 'a'}, ifUnknown},
                        {Bytes{0xFF, 0xD8}, ifUnknown},
                        {Bytes{'B'}, ifUnknown},
                        {Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, ifUnknown},
                        {Bytes{}, ifUnknown}};
  for (const Case& C : Cases) {
    EXPECT_EQ(DetectImageFormat(C.Data.data(), C.Data.size()), C.Format) << C.Data.size() << " bytes";
    TMemoryStream S = ToStream(C.Data);
    S.SetPosition(0);
    EXPECT_EQ(DetectImageFormat(S), C.Format);
    EXPECT_EQ(S.Position(), 0) << "detection keeps the position";
  }
}

TEST(ImageFile, LoadsEveryFormatFromStream) {
  TBitmap32 Src;
  FillPattern(Src, 6, 5, true);
  // PNG and BMP are lossless, so the 6 x 5 pixels at 4 bytes each must match byte for byte.
  for (TImageFormat F : {ifPng, ifBmp}) {
    TMemoryStream S = ToStream(Encoded(F, Src));
    TBitmap32 B;
    LoadBitmap32FromStream(B, S);
    ASSERT_EQ(B.Width(), 6);
    EXPECT_EQ(0, std::memcmp(B.Bits(), Src.Bits(), 6 * 5 * 4)) << "lossless format " << int(F);
  }
  TMemoryStream J = ToStream(Encoded(ifJpeg, Src));
  TBitmap32 B;
  LoadBitmap32FromStream(B, J);
  EXPECT_EQ(B.Width(), 6);
  // The source carries alpha, yet a JPEG read gives opaque pixels.
  EXPECT_EQ(AlphaComponent(B.Pixel(0, 0)), 255);

  GifFrame F;
  F.Width = 2;
  F.Height = 1;
  F.Indices = {2, 4};
  TMemoryStream G = ToStream(EncodeGif(2, 1, GifPalette, {F}));
  // B is reused, so this load must replace the JPEG picture; index 2 maps to 0x0000FF and index 4
  // to 0x123456, each made opaque.
  LoadBitmap32FromStream(B, G);
  EXPECT_EQ(B.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(B.Pixel(1, 0), 0xFF123456u);
}

TEST(ImageFile, UnknownFormatRaises) {
  TMemoryStream S = ToStream({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  TBitmap32 B;
  try {
    LoadBitmap32FromStream(B, S);
    FAIL();
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), u"Unknown picture file format");
  }
  // The file is named .png but holds plain text, so loading follows the content, not the
  // extension.
  const std::string Path = TempPath("notes.png");
  {
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    ASSERT_NE(F, nullptr);
    std::fputs("not a picture", F);
    std::fclose(F);
  }
  try {
    LoadBitmap32FromFile(B, Utf8ToUtf16(Path));
    FAIL();
  } catch (const EInvalidGraphic& E) {
    EXPECT_NE(std::string(E.what()).find("Unknown picture file format"), std::string::npos) << E.what();
    EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
  }
  std::filesystem::remove(Path);
}

TEST(ImageFile, SavesByExtension) {
  // Extension matching ignores case, and a dot in a directory name does not count as an extension
  // (see "dir.png/noext").
  EXPECT_EQ(ImageFormatFromFileName(u"a.PNG"), ifPng);
  EXPECT_EQ(ImageFormatFromFileName(u"dir.v2/a.JpEg"), ifJpeg);
  EXPECT_EQ(ImageFormatFromFileName(u"x.jpg"), ifJpeg);
  EXPECT_EQ(ImageFormatFromFileName(u"x.bmp"), ifBmp);
  EXPECT_EQ(ImageFormatFromFileName(u"x.gif"), ifGif);
  EXPECT_EQ(ImageFormatFromFileName(u"dir.png/noext"), ifUnknown);
  EXPECT_EQ(ImageFormatFromFileName(u"x.tiff"), ifUnknown);

  TBitmap32 Src;
  FillPattern(Src, 8, 8, true);
  struct Case {
    const char* Name;
    TImageFormat Format;
  };
  for (Case C : {Case{"p.PNG", ifPng}, Case{"j.jpeg", ifJpeg}, Case{"k.jpg", ifJpeg}, Case{"b.bmp", ifBmp}}) {
    const std::string Path = TempPath(C.Name);
    SaveBitmap32ToFile(Src, Utf8ToUtf16(Path));
    TMemoryStream S;
    S.LoadFromFile(Utf8ToUtf16(Path));
    // Detecting the written bytes confirms that the extension picked the encoder.
    EXPECT_EQ(DetectImageFormat(S), C.Format) << C.Name;
    TBitmap32 B;
    LoadBitmap32FromFile(B, Utf8ToUtf16(Path));
    EXPECT_EQ(B.Width(), 8) << C.Name;
    // JPEG is lossy, so only its size is checked.
    if (C.Format != ifJpeg) {
      EXPECT_EQ(0, std::memcmp(B.Bits(), Src.Bits(), 8 * 8 * 4)) << C.Name;
    }
    std::filesystem::remove(Path);
  }
  // GIF has a name mapping but no saver, so it raises like names with an unknown or no extension,
  // and no file may be left behind.
  for (const char* Bad : {"x.gif", "x.txt", "noext"}) {
    const std::string Path = TempPath(Bad);
    EXPECT_THROW(SaveBitmap32ToFile(Src, Utf8ToUtf16(Path)), EInvalidGraphic) << Bad;
    EXPECT_FALSE(std::filesystem::exists(Path)) << "nothing is written for " << Bad;
  }
}

}  // namespace
}  // namespace yx::test
