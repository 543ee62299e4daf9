// Pictures and graphics: files and streams of every format, Assign, change
// notification, and components with fonts, brushes and pictures streamed
// through the text and binary form-file formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"
#include "tests/rtl/TempDir.h"

namespace yx {

// A component with the graphics properties a control publishes.
class TGfxHolder : public TComponent {
  // The holder exposes each graphics object through a getter and a setter, so the form reader can
  // set every property through the same accessors the tests call.
  YX_CLASS(TGfxHolder, TComponent)
 public:
  // Only the picture and the font are handed this component with SetOwner; the brush, pen and
  // glyph are left without one.
  explicit TGfxHolder(TComponent* AOwner) : TComponent(AOwner) {
    FPicture->SetOwner(this);
    FFont->SetOwner(this);
  }
  // Color is bound straight to the public field with a default of clWindow and ident converters,
  // so a named colour is written by name and the default is left out. The other properties go
  // through getter and setter pairs.
  static void Publish(TPublisher<TGfxHolder>& P) {
    P.Property("Color", &TGfxHolder::FColor).Default(clWindow).Idents(ColorToIdentProp, IdentToColorProp);
    P.Property("Font", &TGfxHolder::Font, &TGfxHolder::SetFont);
    P.Property("Brush", &TGfxHolder::Brush, &TGfxHolder::SetBrush);
    P.Property("Pen", &TGfxHolder::Pen, &TGfxHolder::SetPen);
    P.Property("Picture", &TGfxHolder::Picture, &TGfxHolder::SetPicture);
    P.Property("Glyph", &TGfxHolder::Glyph, &TGfxHolder::SetGlyph);
  }
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Each setter copies V's contents into the holder's own object through Assign. It never takes V
  // itself, so the caller keeps ownership of V and the pointer the getter returns stays the same.
  void SetGlyph(TBitmap* V) { FGlyph->Assign(V); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* V) { FBrush->Assign(V); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* V) { FPen->Assign(V); }
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* V) { FPicture->Assign(V); }
  // This is public so the tests can set and read it directly. It starts equal to the published
  // default, so a fresh holder writes no Color line.
  TColor FColor = clWindow;

 private:
  // Every graphics object is created with the holder, so the getters never return null and the
  // streaming code always has an object to read into.
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
  std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};

namespace {

// A small picture with alpha: a gradient of colours and alphas.
void FillTestPixels(TBitmap32& B, int W, int H, bool Alpha) {
  // Channels are computed per pixel and then cut to a byte. For the sizes used here (at most 5 x
  // 4) nothing wraps. For example, pixel (1, 2) with Alpha is red 40, green 100, blue 190, alpha
  // 255 - 3 * 20 = 195. With Alpha false every pixel is opaque.
  B.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      B.SetPixel(x, y, Color32(uint8_t(x * 40), uint8_t(y * 50), uint8_t(200 - x * 10),
                               Alpha ? uint8_t(255 - (x + y) * 20) : 255));
}

bool SamePixels(const TBitmap32& A, const TBitmap32& B) {
  // Sizes are checked first, so the loops below index both bitmaps only within bounds. The
  // comparison is exact over all four channels.
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
  return true;
}

// True when the graphic's ARGB pixels are exactly Expected.
bool GraphicIs(const TGraphic* G, const TBitmap32& Expected) {
  // The graphic is turned into plain ARGB pixels first, so a PNG, bitmap, JPEG or icon can all be
  // compared against the same expected bitmap.
  TBitmap32 px;
  G->AssignToBitmap32(px);
  return SamePixels(px, Expected);
}

// A 2 x 1 GIF: a red pixel and one of the transparent colour index.
const uint8_t kTinyGif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
                            0xFF, 0, 0, 0, 0, 0xFF,                                   // palette
                            0x21, 0xF9, 4, 1, 0, 0, 1, 0,                             // index 1 transparent
                            0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                          // image
                            2, 2, 0x44, 0x0A, 0,                                      // pixels 0, 1
                            0x3B};

class GraphicsPictureFiles : public ::testing::Test {
 protected:
  test::TempDir Dir;
  // A failed temporary directory stops the test here, before any file is written.
  void SetUp() override { ASSERT_TRUE(Dir.Ok()); }
};

TEST_F(GraphicsPictureFiles, PngRoundTripKeepsAlpha) {
  TBitmap32 px;
  FillTestPixels(px, 5, 4, true);
  TPngGraphic png;
  // The 5 x 4 pixels have varying alpha, so the loaded PNG must report Transparent and give back
  // every channel exactly.
  png.Assign(&px);
  TPicture pic;
  pic.SetGraphic(&png);
  pic.SaveToFile(Dir / u"a.png");
  TPicture back;
  back.LoadFromFile(Dir / u"a.png");
  ASSERT_NE(dynamic_cast<TPngGraphic*>(back.Graphic()), nullptr);
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 4);
  EXPECT_TRUE(back.Graphic()->Transparent());
  EXPECT_TRUE(GraphicIs(back.Graphic(), px));
}

TEST_F(GraphicsPictureFiles, BmpRoundTripKeepsTheFourthByte) {
  TBitmap b;
  // The pixels are written straight into the bitmap's 32-bit buffer. The test expects the BMP file
  // to come back still 32-bit, with the alpha byte of every pixel unchanged.
  FillTestPixels(b.Bitmap32(), 3, 3, true);
  b.SaveToFile(Dir / u"b.bmp");
  TPicture back;
  back.LoadFromFile(Dir / u"b.bmp");
  auto* bb = dynamic_cast<TBitmap*>(back.Graphic());
  ASSERT_NE(bb, nullptr);
  EXPECT_EQ(bb->PixelFormat(), pf32bit);
  EXPECT_TRUE(SamePixels(bb->Bitmap32(), b.Bitmap32()));
}

TEST_F(GraphicsPictureFiles, JpegRoundTripIsCloseAndKeepsItsBytes) {
  // The left half is filled red and the right half blue. JPEG is lossy, so the checks below use
  // thresholds, and the sample points (2, 8) and (13, 8) sit well away from the edge at x = 8.
  TBitmap b(16, 16);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(TRect(0, 0, 8, 16));
  b.Canvas()->Brush()->SetColor(clBlue);
  b.Canvas()->FillRect(TRect(8, 0, 16, 16));
  TJPEGImage j;
  j.Assign(&b);
  EXPECT_FALSE(j.Empty());
  j.SaveToFile(Dir / u"c.jpg");
  TPicture back;
  back.LoadFromFile(Dir / u"c.jpg");
  auto* jj = dynamic_cast<TJPEGImage*>(back.Graphic());
  ASSERT_NE(jj, nullptr);
  ASSERT_EQ(jj->Width(), 16);
  const TColor32 left = jj->Bitmap32().Pixel(2, 8), right = jj->Bitmap32().Pixel(13, 8);
  EXPECT_GT(RedComponent(left), 200);
  EXPECT_LT(BlueComponent(left), 60);
  EXPECT_GT(BlueComponent(right), 200);
  // JPEG has no alpha channel, so every decoded pixel is expected to be opaque.
  EXPECT_EQ(AlphaComponent(left), 255);
  // Saving an unchanged JPEG writes the loaded bytes again.
  TMemoryStream a, c;
  a.LoadFromFile(Dir / u"c.jpg");
  jj->SaveToStream(c);
  // The sizes are compared first so that the memcmp below reads the same number of bytes from both
  // streams.
  ASSERT_EQ(a.Size(), c.Size());
  EXPECT_EQ(std::memcmp(a.Memory(), c.Memory(), size_t(a.Size())), 0);
}

TEST_F(GraphicsPictureFiles, GifLoadsItsFirstFrameAsABitmapWithAlpha) {
  TMemoryStream m;
  m.WriteBuffer(kTinyGif, sizeof(kTinyGif));
  m.SaveToFile(Dir / u"d.gif");
  TPicture pic;
  pic.LoadFromFile(Dir / u"d.gif");
  // A GIF does not load as a graphic class of its own: the picture is expected to hold a TBitmap
  // with alpha defined, in which the transparent palette index becomes alpha 0.
  auto* b = dynamic_cast<TBitmap*>(pic.Graphic());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Width(), 2);
  EXPECT_EQ(b->AlphaFormat(), afDefined);
  EXPECT_EQ(b->ScanLine(0)[0], clRed32);
  EXPECT_EQ(AlphaComponent(b->ScanLine(0)[1]), 0);
}

TEST_F(GraphicsPictureFiles, FailedLoadsKeepTheOldGraphic) {
  TPicture pic;
  // The 3 x 3 bitmap is the state that each of the three failed loads below must leave in place.
  pic.Bitmap()->SetSize(3, 3);
  EXPECT_THROW(pic.LoadFromFile(Dir / u"x.xyz"), EInvalidGraphic);
  TMemoryStream junk;
  // The 14 bytes are the eight-byte PNG signature followed by the six letters of "broken". Loading
  // is chosen by signature, but decoding then fails, which gives EInvalidGraphic rather than a
  // read error.
  junk.WriteBuffer("\x89PNG\r\n\x1a\nbroken", 14);
  junk.SaveToFile(Dir / u"bad.png");
  EXPECT_THROW(pic.LoadFromFile(Dir / u"bad.png"), EInvalidGraphic);
  // A missing file fails in the file layer with EFOpenError, before any format is considered.
  EXPECT_THROW(pic.LoadFromFile(Dir / u"missing.png"), EFOpenError);
  ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 3);
}

TEST_F(GraphicsPictureFiles, StreamsAreRecognisedByTheirData) {
  // Each case writes one format into a memory stream with no file name, so the picture has to pick
  // the graphic class from the bytes alone. GIF data is expected to give a TBitmap.
  struct Case {
    const char* Name;
    std::function<void(TStream&)> Write;
    TClass Expected;
  } cases[] = {
      {"png",
       [](TStream& s) {
         TBitmap32 px;
         FillTestPixels(px, 2, 2, true);
         SavePngToStream(px, s);
       },
       TPngGraphic::StaticClass()},
      {"bmp",
       [](TStream& s) {
         TBitmap b(2, 2);
         b.SaveToStream(s);
       },
       TBitmap::StaticClass()},
      {"jpeg",
       [](TStream& s) {
         TBitmap b(2, 2);
         TJPEGImage j;
         j.Assign(&b);
         j.SaveToStream(s);
       },
       TJPEGImage::StaticClass()},
      {"gif", [](TStream& s) { s.WriteBuffer(kTinyGif, sizeof(kTinyGif)); }, TBitmap::StaticClass()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream m;
    c.Write(m);
    // Writing leaves the position at the end of the stream, so it is rewound or the load would see
    // no data.
    m.SetPosition(0);
    TPicture pic;
    pic.LoadFromStream(m);
    ASSERT_NE(pic.Graphic(), nullptr);
    EXPECT_EQ(pic.Graphic()->ClassType(), c.Expected);
    // Every case writes a 2 x 2 image except the GIF, which is 2 x 1, so only the width is
    // compared.
    EXPECT_EQ(pic.Width(), 2);
  }
  TMemoryStream junk;
  junk.WriteBuffer("not a picture", 13);
  junk.SetPosition(0);
  TPicture pic;
  EXPECT_THROW(pic.LoadFromStream(junk), EInvalidGraphic);
  // The picture started empty, so a failed load leaves it with no graphic at all.
  EXPECT_EQ(pic.Graphic(), nullptr);
}

TEST(GraphicsPicture, AssignCopiesTheGraphicAndNotifies) {
  TPicture a, b;
  int calls = 0;
  b.OnChange = [&](TObject* s) {
    ++calls;
    EXPECT_EQ(s, &b);
  };
  a.Bitmap()->SetSize(4, 2);
  // Assign makes a new graphic of the same class (a different pointer from a's) and raises b's
  // OnChange exactly once.
  b.Assign(&a);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(b.Graphic(), nullptr);
  EXPECT_NE(b.Graphic(), a.Graphic());
  EXPECT_EQ(b.Width(), 4);
  // Drawing on the copied bitmap changes the graphic, and the test expects that change to reach
  // b's OnChange with b as the sender.
  b.Bitmap()->Canvas()->FillRect(TRect(0, 0, 1, 1));
  EXPECT_EQ(calls, 2) << "changes of the graphic reach the picture";
  // Assigning null removes the graphic, sets the size to 0 and still notifies, which is the third
  // call.
  b.Assign(nullptr);
  EXPECT_EQ(b.Graphic(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(calls, 3);
  TFont f;
  // A font is not a graphic, so Assign rejects it with EConvertError.
  EXPECT_THROW(b.Assign(&f), EConvertError);
}

TEST(GraphicsPicture, BitmapReplacesAnotherKindOfGraphic) {
  TPicture p;
  p.Png()->SetSize(3, 3);
  ASSERT_NE(dynamic_cast<TPngGraphic*>(p.Graphic()), nullptr);
  // Asking for a bitmap while a PNG is held replaces the PNG with a new, empty bitmap. A second
  // call finds the bitmap already there and returns the same object.
  TBitmap* b = p.Bitmap();
  EXPECT_EQ(p.Graphic(), b);
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(p.Bitmap(), b) << "an existing bitmap stays";
}

TEST(GraphicsPicture, PngFromBitmapFollowsTheAlphaFormat) {
  TBitmap b;
  FillTestPixels(b.Bitmap32(), 3, 2, true);
  TPngGraphic png;
  png.Assign(&b);
  // A new bitmap's alpha format is afIgnored, so the PNG is written as RGB with no alpha channel,
  // even though the pixels carry alpha values.
  EXPECT_EQ(png.Image().Header().ColorType, COLOR_RGB) << "afIgnored: no alpha";
  EXPECT_FALSE(png.Transparent());
  // Only after the bitmap declares its alpha as defined does the PNG take an alpha channel and
  // keep every pixel exactly.
  b.SetAlphaFormat(afDefined);
  png.Assign(&b);
  EXPECT_EQ(png.Image().Header().ColorType, COLOR_RGBALPHA);
  EXPECT_TRUE(GraphicIs(&png, b.Bitmap32()));
  // And back: a bitmap of a PNG with alpha is afDefined.
  TBitmap c;
  c.Assign(&png);
  EXPECT_EQ(c.AlphaFormat(), afDefined);
  EXPECT_TRUE(SamePixels(c.Bitmap32(), b.Bitmap32()));
}

TEST(GraphicsPicture, CodecPngAndBitmapConvertBothWays) {
  TBitmap b;
  FillTestPixels(b.Bitmap32(), 4, 2, true);
  b.SetAlphaFormat(afDefined);
  TPngImage png;
  // These free conversion functions follow the same alpha rules as Assign: afDefined gives RGB
  // with alpha, and an RGB image reads back as afIgnored.
  BitmapToPng(&b, png);
  EXPECT_EQ(png.Width(), 4);
  EXPECT_EQ(png.Header().ColorType, COLOR_RGBALPHA);
  TBitmap back;
  PngToBitmap(png, &back);
  EXPECT_EQ(back.AlphaFormat(), afDefined);
  EXPECT_TRUE(SamePixels(back.Bitmap32(), b.Bitmap32()));
  // An opaque picture makes an afIgnored bitmap.
  TPngImage rgb;
  // A blank RGB image is expected to read back as black, fully opaque pixels.
  rgb.CreateBlank(COLOR_RGB, 8, 2, 2);
  PngToBitmap(rgb, &back);
  EXPECT_EQ(back.AlphaFormat(), afIgnored);
  EXPECT_EQ(back.ScanLine(1)[1], clBlack32);
}

TEST(GraphicsPicture, PngDrawsBlendedOntoACanvas) {
  TBitmap32 px(1, 1);
  // Black at alpha 128 over white gives 255 * (1 - 128/255) = 127 in each colour channel, and the
  // result is opaque. Pixel 0 lies outside the drawn area and must stay white.
  px.SetPixel(0, 0, Color32(0, 0, 0, 128));
  TPngGraphic png;
  png.Assign(&px);
  TBitmap dst(2, 1);
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect(TRect(0, 0, 2, 1));
  dst.Canvas()->Draw(1, 0, &png);
  EXPECT_EQ(dst.ScanLine(0)[0], clWhite32);
  const TColor32 p = dst.ScanLine(0)[1];
  EXPECT_NEAR(RedComponent(p), 127, 1);
  EXPECT_EQ(AlphaComponent(p), 255);
}

TEST(GraphicsPicture, GraphicsEqualWhenTheirDataIs) {
  TBitmap a(2, 2), b(2, 2);
  // Equality compares the image data, so two blank 2 x 2 bitmaps are equal until one pixel
  // changes. A graphic of another class is never equal.
  EXPECT_TRUE(a.Equals(&b));
  b.ScanLine(0)[0] = clRed32;
  EXPECT_FALSE(a.Equals(&b));
  TPngGraphic p;
  EXPECT_FALSE(a.Equals(&p));
}

TEST(GraphicsIcon, HandlesIdentifyLiveIcons) {
  HICON h = 0;
  {
    TIcon icon;
    // No handle exists until the icon has pixels. Setting a 16 x 16 bitmap creates one, and
    // FromHandle maps that handle back to its icon.
    EXPECT_EQ(icon.Handle(), 0u) << "an empty icon has no handle";
    TBitmap32 px(16, 16);
    px.Clear(clRed32);
    icon.SetBitmap32(px);
    h = icon.Handle();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(TIcon::FromHandle(h), &icon);
    TIcon copy;
    int calls = 0;
    copy.OnChange = [&](TObject*) { ++calls; };
    copy.Assign(&icon);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy.Width(), 16);
    // The copy gets a handle of its own instead of sharing the source's handle.
    EXPECT_NE(copy.Handle(), h);
  }
  // Both icons were destroyed at the end of the block, so the old handle no longer maps to any
  // icon.
  EXPECT_EQ(TIcon::FromHandle(h), nullptr);
}

// ---------------------------------------------------------------- streaming

class GraphicsStreaming : public ::testing::Test {
 protected:
  // The reader creates objects by the class name after "object Holder:", so the class must be
  // registered before any form text is read.
  void SetUp() override { RegisterClass<TGfxHolder>(); }
};

TEST_F(GraphicsStreaming, DefaultFontIsWrittenInFullAndNonDefaultsByName) {
  // Changing the font's name and style makes the writer emit every font property, defaults
  // included (charset, colour, height). The brush writes only its changed colour, and the
  // untouched pen and empty picture write nothing.
  TGfxHolder h(nullptr);
  h.SetName(u"Holder");
  h.Font()->SetStyle({fsBold, fsItalic});
  h.Font()->SetName(u"Segoe UI");
  h.FColor = clBtnFace;
  h.Brush()->SetColor(clRed);
  const std::string text = WriteComponentToText(&h);
  EXPECT_EQ(text,
            "object Holder: TGfxHolder\n"
            "  Color = clBtnFace\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clWindowText\n"
            "  Font.Height = -11\n"
            "  Font.Name = 'Segoe UI'\n"
            "  Font.Style = [fsBold, fsItalic]\n"
            "  Brush.Color = clRed\n"
            "end\n");
}

TEST_F(GraphicsStreaming, FontBrushPenAndColoursReadBack) {
  const std::string text =
      "object Holder: TGfxHolder\n"
      "  Color = clInfoBk\n"
      "  Font.Charset = GB2312_CHARSET\n"
      "  Font.Color = $00123456\n"
      "  Font.Height = -15\n"
      "  Font.Name = 'Microsoft YaHei'\n"
      "  Font.Style = [fsUnderline, fsStrikeOut]\n"
      "  Font.Quality = fqNonAntialiased\n"
      "  Brush.Style = bsClear\n"
      "  Pen.Color = clGray\n"
      "  Pen.Mode = pmXor\n"
      "  Pen.Style = psDot\n"
      "  Pen.Width = 3\n"
      "end\n";
  TGfxHolder h(nullptr);
  // The text is read into an existing holder, and each property line is applied through the
  // published getter or setter for that name.
  ReadComponentFromText(text, &h);
  EXPECT_EQ(h.FColor, clInfoBk);
  EXPECT_EQ(h.Font()->Charset(), GB2312_CHARSET);
  EXPECT_EQ(h.Font()->Color(), 0x123456);
  EXPECT_EQ(h.Font()->Height(), -15);
  EXPECT_EQ(h.Font()->Name(), u"Microsoft YaHei");
  EXPECT_EQ(h.Font()->Style(), (TFontStyleSet{fsUnderline, fsStrikeOut}));
  EXPECT_EQ(h.Font()->Quality(), fqNonAntialiased);
  EXPECT_EQ(h.Brush()->Style(), bsClear);
  EXPECT_EQ(h.Pen()->Color(), clGray);
  EXPECT_EQ(h.Pen()->Mode(), pmXor);
  EXPECT_EQ(h.Pen()->Style(), psDot);
  EXPECT_EQ(h.Pen()->Width(), 3);
  // Written back the same, except that an unnamed colour is a plain number.
  std::string expected = text;
  // The colour is written back in decimal: 0x123456 = 1193046. The 9 is the length of "$00123456",
  // which is the part replaced.
  expected.replace(expected.find("$00123456"), 9, "1193046");
  EXPECT_EQ(WriteComponentToText(&h), expected);
}

TEST_F(GraphicsStreaming, PicturesOfEveryKindTravelThroughTextAndBinaryForms) {
  struct Case {
    // Each case fills the picture one way and names the class stored in the data. A PNG graphic is
    // stored as "TPngImage", not under its own class name. JPEG is marked lossy, so its pixels are
    // not compared, only Equals.
    const char* Name;
    std::function<void(TPicture&)> Make;
    const char* StoredClass;
    bool Lossless;
  } cases[] = {
      {"bitmap",
       [](TPicture& p) {
         FillTestPixels(p.Bitmap()->Bitmap32(), 3, 2, true);
         p.Bitmap()->SetAlphaFormat(afDefined);
       },
       "TBitmap", true},
      {"png", [](TPicture& p) {
         TBitmap32 px;
         FillTestPixels(px, 4, 3, true);
         p.Png()->Assign(&px);
       },
       "TPngImage", true},
      {"jpeg",
       [](TPicture& p) {
         TBitmap b(8, 8);
         b.Canvas()->Brush()->SetColor(clGreen);
         b.Canvas()->FillRect(TRect(0, 0, 8, 8));
         TJPEGImage j;
         j.Assign(&b);
         p.SetGraphic(&j);
       },
       "TJPEGImage", false},
      {"icon",
       [](TPicture& p) {
         TBitmap32 px;
         FillTestPixels(px, 2, 2, true);
         p.Icon()->SetBitmap32(px);
       },
       "TIcon", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGfxHolder h(nullptr);
    h.SetName(u"Holder");
    c.Make(*h.Picture());
    TBitmap32 expected;
    // The expected pixels are taken from the original before any writing, so both reads are
    // compared with the same source.
    h.Picture()->Graphic()->AssignToBitmap32(expected);

    // The text form holds the data as hex, starting with the class name.
    const std::string text = WriteComponentToText(&h);
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos);
    std::string hexName;
    const std::string name = c.StoredClass;
    char buf[3];
    // The stored class name is a length byte followed by its characters, both as hex. For example,
    // "TIcon" has 5 characters, so the hex begins "05".
    snprintf(buf, sizeof buf, "%02X", unsigned(name.size()));
    hexName = buf;
    for (char ch : name) {
      snprintf(buf, sizeof buf, "%02X", unsigned(uint8_t(ch)));
      hexName += buf;
    }
    // The data opens on the line after "{", indented four spaces, so the name has to be the first
    // thing in the block.
    EXPECT_NE(text.find("{\n    " + hexName), std::string::npos) << text.substr(0, 200);

    TGfxHolder fromText(nullptr);
    ReadComponentFromText(text, &fromText);
    ASSERT_NE(fromText.Picture()->Graphic(), nullptr);
    EXPECT_EQ(fromText.Picture()->Graphic()->ClassType(), h.Picture()->Graphic()->ClassType());
    EXPECT_TRUE(h.Picture()->Graphic()->Equals(fromText.Picture()->Graphic())) << "the same data";
    if (c.Lossless) {
      EXPECT_TRUE(GraphicIs(fromText.Picture()->Graphic(), expected));
    }

    TMemoryStream bin;
    // The same holder goes through the binary form, which has to give data equal to the original
    // just as the text form did.
    WriteComponent(bin, &h);
    bin.SetPosition(0);
    TGfxHolder fromBinary(nullptr);
    ReadComponent(bin, &fromBinary);
    ASSERT_NE(fromBinary.Picture()->Graphic(), nullptr);
    EXPECT_TRUE(h.Picture()->Graphic()->Equals(fromBinary.Picture()->Graphic()));
    if (c.Lossless) {
      EXPECT_TRUE(GraphicIs(fromBinary.Picture()->Graphic(), expected));
    }
  }
}

TEST_F(GraphicsStreaming, AnEmptyPictureOrGlyphIsNotWritten) {
  TGfxHolder h(nullptr);
  h.SetName(u"H");
  // A holder whose picture and glyph are empty writes neither property.
  const std::string text = WriteComponentToText(&h);
  EXPECT_EQ(text.find("Picture"), std::string::npos);
  EXPECT_EQ(text.find("Glyph"), std::string::npos);
}

TEST_F(GraphicsStreaming, AGraphicPropertyStoresItsDataWithASizePrefix) {
  TGfxHolder h(nullptr);
  h.SetName(u"H");
  FillTestPixels(h.Glyph()->Bitmap32(), 3, 2, true);
  const std::string text = WriteComponentToText(&h);
  // Glyph.Data = Int32 byte count, then the BMP file ("BM").
  TMemoryStream bmp;
  h.Glyph()->SaveToStream(bmp);
  char prefix[16];
  const uint32_t n = uint32_t(bmp.Size());
  // The four count bytes are written lowest first. For example, n = 0x1234 gives "34120000424D".
  // The 12 hex characters and the terminating zero fit in the 16-byte buffer.
  snprintf(prefix, sizeof prefix, "%02X%02X%02X%02X424D", n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, n >> 24);
  EXPECT_NE(text.find(std::string("Glyph.Data = {\n    ") + prefix), std::string::npos) << text;
  TGfxHolder back(nullptr);
  ReadComponentFromText(text, &back);
  // Reading the text back must rebuild the glyph from the size-prefixed data with every pixel
  // unchanged.
  EXPECT_TRUE(SamePixels(back.Glyph()->Bitmap32(), h.Glyph()->Bitmap32()));
}

TEST_F(GraphicsStreaming, UnknownPictureClassesFailTheRead) {
  // Class name "TNope" then nothing.
  const std::string text =
      "object Holder: TGfxHolder\n"
      "  Picture.Data = {05544E6F7065}\n"
      "end\n";
  TGfxHolder h(nullptr);
  // An unregistered class name makes the read throw, and the picture is left with no graphic.
  EXPECT_ANY_THROW(ReadComponentFromText(text, &h));
  EXPECT_EQ(h.Picture()->Graphic(), nullptr);
}

}  // namespace
}  // namespace yx
