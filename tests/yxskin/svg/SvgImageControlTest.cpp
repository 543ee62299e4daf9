// The SVG image control on the headless desktop: which picture it shows
// (own brush, skin list by identifier, tint and override precedence), where
// it puts it (stretch, centre, top-left), opacity and transparency over the
// parent, automatic size, the designer's frame, and streaming a form that
// holds it next to an SVG animation.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"
#include "yxskin/svg/uYxSkinSvgAnimate.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::Over;

// A W x H square of one colour filling its declared size.
String Square(const char* Fill, int W = 24, int H = 24, const char* Extra = "") {
  return Utf8ToUtf16("<svg width='" + std::to_string(W) + "' height='" + std::to_string(H) + "'" + Extra +
                     "><rect width='" + std::to_string(W) + "' height='" + std::to_string(H) + "' fill='" + Fill +
                     "'/></svg>");
}

constexpr TColor kFormColor = TColor(0x303030);  // $00BBGGRR
constexpr TColor32 kForm32 = 0xFF303030;

class SvgImageControl : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
    RegisterYxSkinSvgImageClasses();
    RegisterYxSkinSvgAnimateClasses();
  }
  void TearDown() override {
    test::ResetDesktop();
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
  }
  // A borderless form of one colour at the desktop's top-left corner.
  TForm* MakeForm(int W = 120, int H = 100) {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(0, 0, W, H);
    f->SetColor(kFormColor);
    Form = f;
    return f;
  }
  TYxSkinSvgImage* AddImage(TRect R, const String& Svg = String()) {
    if (!Form) MakeForm();
    auto* c = new TYxSkinSvgImage(Form);
    c->SetBoundsRect(R);
    c->SetParent(Form);
    if (!Svg.empty()) c->GetSvg()->SetSource(Svg);
    return c;
  }
  // The form as shown, after everything pending was painted (kept until
  // the test ends).
  TBitmap32& Shot() {
    if (!Form->Visible()) Form->Show();
    Headless().ProcessPending();
    TBitmap32& b = FShots.emplace_back();
    Headless().CaptureWindow(Form->Handle(), b);
    return b;
  }
  std::list<TBitmap32> FShots;
  static int CountColour(const TBitmap32& B, TRect R, TColor32 C, int Tol = 2) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Near(B.Pixel(x, y), C, Tol)) ++n;
    return n;
  }
  TForm* Form = nullptr;
};

// ---------------------------------------------------------------- defaults

TEST_F(SvgImageControl, DefaultsAndEmptiness) {
  TYxSkinSvgImage img(nullptr);
  EXPECT_EQ(img.Width(), 64);
  EXPECT_EQ(img.Height(), 64);
  EXPECT_EQ(img.GetSvgColor(), clNone);
  EXPECT_TRUE(img.GetStretch());
  EXPECT_TRUE(img.GetCenter());
  EXPECT_TRUE(img.GetTransparent());
  EXPECT_EQ(img.GetOpacity(), 255);
  EXPECT_FALSE(img.AutoSize());
  EXPECT_TRUE(img.IsEmpty());
  img.GetSvg()->SetSource(u"   \r\n ");
  EXPECT_TRUE(img.IsEmpty()) << "a blank source shows nothing";
  img.GetSvg()->SetSource(Square("red"));
  EXPECT_FALSE(img.IsEmpty());
}

// ---------------------------------------------------------------- choosing the picture

TEST_F(SvgImageControl, ActiveBrushPrecedenceTable) {
  TYxSkinResManager* m = TYxSkinResManagerObj();
  m->AddSvgRes(Square("#00FF00"), u"ListIcon", String());
  // An item whose source is blank counts as missing.
  m->AddSvgRes(u"  ", u"BlankIcon", String());
  {
    TYxSkinSvgImageList* list = m->GetSvgImageList();
    list->GetImages()->GetItem(list->FindByResID(u"ListIcon"))->GetSVGData()->SetOverrideColor(0xFF0000FF);
  }
  struct Case {
    const char16_t* ResID;
    const char* OwnFill;     // nullptr: own brush empty
    TColor32 OwnOverride;
    bool OwnGrey;
    TColor Tint;
    bool Temporary;          // a copy is handed out
    const char* ExpFill;     // which source is drawn (nullptr: none)
    TColor32 ExpOverride;
    bool ExpGrey;
  };
  const Case cases[] = {
      // Own brush only: handed out as it is.
      {u"", "red", 0, false, clNone, false, "red", 0, false},
      {u"", "red", 0x80112233, true, clDefault, false, "red", 0x80112233, true},
      // Own brush tinted: a copy with the tint as opaque override.
      {u"", "red", 0x80112233, false, clBlue, true, "red", 0xFF0000FF, false},
      // The list's item wins over the own brush; its override stays unless
      // the own one is set, and the own greyscale is added.
      {u"listicon", "red", 0, false, clNone, true, "#00FF00", 0xFF0000FF, false},
      {u"ListIcon", nullptr, 0xFFFF0000, true, clNone, true, "#00FF00", 0xFFFF0000, true},
      // Tint wins over both overrides.
      {u"ListIcon", nullptr, 0xFFFF0000, false, clLime, true, "#00FF00", 0xFF00FF00, false},
      // Identifiers that find nothing fall back to the own brush.
      {u"Missing", "red", 0, false, clNone, false, "red", 0, false},
      {u"BlankIcon", "red", 0, false, clNone, false, "red", 0, false},
      {u"   ", "red", 0, false, clNone, false, "red", 0, false},
      {u"Missing", nullptr, 0, false, clNone, false, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.ResID) + " own=" + (c.OwnFill ? c.OwnFill : "-"));
    TYxSkinSvgImage img(nullptr);
    if (c.OwnFill) img.GetSvg()->SetSource(Square(c.OwnFill));
    img.GetSvg()->SetOverrideColor(c.OwnOverride);
    img.GetSvg()->SetGrayScale(c.OwnGrey);
    img.SetYxResID(c.ResID);
    img.SetSvgColor(c.Tint);
    std::unique_ptr<TYxSvgBrush> temp;
    const TYxSvgBrush* b = img.ActiveBrush(temp);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(temp != nullptr, c.Temporary);
    EXPECT_EQ(b == img.GetSvg(), !c.Temporary);
    if (c.ExpFill)
      EXPECT_EQ(b->GetSource(), Square(c.ExpFill));
    else
      EXPECT_TRUE(b->GetSource().empty());
    EXPECT_EQ(b->GetOverrideColor(), c.ExpOverride) << Hex32(b->GetOverrideColor());
    EXPECT_EQ(b->GetGrayScale(), c.ExpGrey);
    EXPECT_EQ(img.IsEmpty(), c.ExpFill == nullptr);
  }
  // The list's own item is never changed by a control drawing it.
  TYxSkinSvgImageList* list = m->GetSvgImageList();
  const TYxSvgBrush* item = list->GetImages()->GetItem(list->FindByResID(u"ListIcon"))->GetSVGData();
  EXPECT_EQ(item->GetOverrideColor(), 0xFF0000FFu);
  EXPECT_FALSE(item->GetGrayScale());
}

TEST_F(SvgImageControl, ShowsTheListItemNamedByIdentifierAndTintsIt) {
  TYxSkinResManagerObj()->AddSvgRes(Square("#00C000"), u"GreenIcon", String());
  // Own brush empty: the item is shown.
  TYxSkinSvgImage* a = AddImage(TRect(4, 4, 36, 36));
  a->SetYxResID(u"greenicon");
  // Own brush blue but the item wins.
  TYxSkinSvgImage* b = AddImage(TRect(44, 4, 76, 36), Square("#0000FF"));
  b->SetYxResID(u"GreenIcon");
  // Tinted red: every painted pixel red.
  TYxSkinSvgImage* c = AddImage(TRect(84, 4, 116, 36));
  c->SetYxResID(u"GreenIcon");
  c->SetSvgColor(clRed);
  // Unknown identifier: the own brush.
  TYxSkinSvgImage* d = AddImage(TRect(4, 50, 36, 82), Square("#0000FF"));
  d->SetYxResID(u"NoSuchIcon");
  TBitmap32& s = Shot();
  EXPECT_EQ(CountColour(s, TRect(4, 4, 36, 36), 0xFF00C000, 0), 32 * 32);
  EXPECT_EQ(CountColour(s, TRect(44, 4, 76, 36), 0xFF00C000, 0), 32 * 32);
  EXPECT_EQ(CountColour(s, TRect(84, 4, 116, 36), 0xFFFF0000, 0), 32 * 32);
  EXPECT_EQ(CountColour(s, TRect(4, 50, 36, 82), 0xFF0000FF, 0), 32 * 32);
  // Around them the form's colour.
  EXPECT_EQ(s.Pixel(40, 20), kForm32);
  EXPECT_EQ(s.Pixel(20, 40), kForm32);
}

TEST_F(SvgImageControl, TintPaintsEveryElementButKeepsCoverage) {
  // Two colours, an anti-aliased circle and a stroke: tinted, every
  // painted pixel has the tint's colour; only coverage differs.
  const String svg =
      u"<svg viewBox='0 0 20 20'><rect width='10' height='20' fill='#123456'/>"
      u"<circle cx='15' cy='10' r='4.3' fill='yellow' stroke='#00ff00' stroke-width='1'/></svg>";
  TYxSkinSvgImage* img = AddImage(TRect(0, 0, 40, 40), svg);
  img->SetSvgColor(clBlue);
  Form->SetColor(clBlack);
  TBitmap32& s = Shot();
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const TColor32 p = s.Pixel(x, y);
      if (p == 0xFF000000u) continue;
      ++painted;
      // Over black, a partly covered blue pixel stays pure blue in hue.
      EXPECT_EQ(p & 0x00FFFF00u, 0u) << x << "," << y << " " << Hex32(p);
    }
  EXPECT_GT(painted, 20 * 40);
  EXPECT_EQ(s.Pixel(5, 5), 0xFF0000FFu);
  // clNone and clDefault switch the tint off again.
  for (TColor off : {clNone, clDefault}) {
    img->SetSvgColor(clBlue);
    img->SetSvgColor(off);
    TBitmap32& t = Shot();
    EXPECT_EQ(t.Pixel(5, 5), 0xFF123456u);
  }
}

// ---------------------------------------------------------------- placing

TEST_F(SvgImageControl, DestinationRectTable) {
  struct Case {
    bool Stretch, Center;
    int W, H;             // control
    const char* Extra;    // root attributes of a 24 x 24 picture
    bool Sized;           // the picture declares a size
    TRect Exp;
  };
  const Case cases[] = {
      {true, true, 64, 64, "", true, TRect(0, 0, 64, 64)},
      {true, false, 50, 30, "", true, TRect(0, 0, 50, 30)},
      {false, true, 64, 64, "", true, TRect(20, 20, 44, 44)},
      {false, false, 64, 64, "", true, TRect(0, 0, 24, 24)},
      // Odd space: the extra pixel goes right and down.
      {false, true, 65, 63, "", true, TRect(20, 19, 44, 43)},
      // A control smaller than the picture: centred means a negative origin.
      {false, true, 10, 10, "", true, TRect(-7, -7, 17, 17)},
      // A picture without a readable size counts as 24 x 24.
      {false, true, 64, 64, "", false, TRect(20, 20, 44, 44)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Stretch) + std::to_string(c.Center) + " " + std::to_string(c.W) + "x" +
                 std::to_string(c.H));
    TYxSkinSvgImage img(nullptr);
    img.SetBounds(0, 0, c.W, c.H);
    img.GetSvg()->SetSource(c.Sized ? Square("red")
                                    : String(u"<svg><rect width='24' height='24' fill='red'/></svg>"));
    img.SetStretch(c.Stretch);
    img.SetCenter(c.Center);
    EXPECT_EQ(img.GetDestRect(), c.Exp);
  }
  // The size is rounded, halves to even, and never below 1 x 1.
  TYxSkinSvgImage img(nullptr);
  img.SetStretch(false);
  img.SetCenter(false);
  img.GetSvg()->SetSource(u"<svg width='10.5' height='11.5'/>");
  EXPECT_EQ(img.GetDestRect(), TRect(0, 0, 10, 12));
  img.GetSvg()->SetSource(u"<svg width='0.2' height='0.3'/>");
  EXPECT_EQ(img.GetDestRect(), TRect(0, 0, 1, 1));
}

TEST_F(SvgImageControl, CentredStretchedAndCornerPixels) {
  TYxSkinSvgImage* centred = AddImage(TRect(0, 0, 64, 64), Square("#FF0000"));
  centred->SetStretch(false);
  TYxSkinSvgImage* corner = AddImage(TRect(64, 0, 128, 64), Square("#FF0000"));
  corner->SetStretch(false);
  corner->SetCenter(false);
  TYxSkinSvgImage* stretched = AddImage(TRect(0, 64, 64, 100), Square("#FF0000"));
  Form->SetBounds(0, 0, 128, 100);
  TBitmap32& s = Shot();
  // Centred: exactly the 24 x 24 square at (20, 20).
  EXPECT_EQ(CountColour(s, TRect(0, 0, 64, 64), 0xFFFF0000, 0), 24 * 24);
  EXPECT_EQ(s.Pixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(43, 43), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(19, 20), kForm32);
  EXPECT_EQ(s.Pixel(44, 43), kForm32);
  // Top-left corner.
  EXPECT_EQ(CountColour(s, TRect(64, 0, 128, 64), 0xFFFF0000, 0), 24 * 24);
  EXPECT_EQ(s.Pixel(64, 0), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(87, 23), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(88, 23), kForm32);
  // Stretched into 64 x 36: fitted uniformly, 36 x 36 in the middle.
  EXPECT_EQ(CountColour(s, TRect(0, 64, 64, 100), 0xFFFF0000, 0), 36 * 36);
  EXPECT_EQ(s.Pixel(14, 80), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(13, 80), kForm32);
  // Centre has no effect while stretched.
  stretched->SetCenter(false);
  TBitmap32& t = Shot();
  EXPECT_EQ(t.Pixel(14, 80), 0xFFFF0000u);
  EXPECT_EQ(t.Pixel(13, 80), kForm32);
}

// ---------------------------------------------------------------- opacity and background

TEST_F(SvgImageControl, OpacityTable) {
  for (int op : {255, 200, 128, 1, 0}) {
    SCOPED_TRACE(op);
    Form = nullptr;
    DoneApplication();
    ResetWindowSystem();
    MakeForm(40, 40);
    TYxSkinSvgImage* img = AddImage(TRect(0, 0, 40, 40), Square("#FFFFFF"));
    img->SetOpacity(uint8_t(op));
    TBitmap32& s = Shot();
    EXPECT_TRUE(Near(s.Pixel(20, 20), Over(kForm32, 0xFFFFFFFF, op), 1)) << Hex32(s.Pixel(20, 20));
  }
}

TEST_F(SvgImageControl, TransparentShowsTheParentOpaqueShowsTheColour) {
  // A skinned checkerboard parent: what lies behind the control shows
  // through wherever the picture does not cover.
  TForm* f = MakeForm(100, 60);
  auto* back = new test::TBackdrop(f);
  back->SetBoundsRect(TRect(0, 0, 100, 60));
  back->Checker = true;
  back->SetParent(f);
  auto* img = new TYxSkinSvgImage(f);
  img->SetBounds(10, 10, 40, 40);
  img->SetParent(back);
  img->GetSvg()->SetSource(Square("#0000FF", 10, 10));
  img->SetStretch(false);
  auto* opaque = new TYxSkinSvgImage(f);
  opaque->SetBounds(55, 10, 40, 40);
  opaque->SetParent(back);
  opaque->GetSvg()->SetSource(Square("#0000FF", 10, 10));
  opaque->SetStretch(false);
  opaque->SetTransparent(false);
  opaque->SetColor(TColor(0x00C0FF));  // orange
  TBitmap32& s = Shot();
  using test::TBackdrop;
  auto checker = [](int x, int y) { return ((x / 8 + y / 8) % 2) ? TBackdrop::kDark : TBackdrop::kLight; };
  // Transparent: the checkerboard around the centred square.
  for (TPoint p : {TPoint(10, 10), TPoint(17, 30), TPoint(49, 49), TPoint(24, 44)})
    EXPECT_EQ(s.Pixel(p.X, p.Y), checker(p.X, p.Y)) << p.X << "," << p.Y;
  EXPECT_EQ(s.Pixel(30, 30), 0xFF0000FFu);
  // Opaque: the control's colour around it.
  EXPECT_EQ(s.Pixel(56, 11), 0xFFFFC000u);
  EXPECT_EQ(s.Pixel(94, 49), 0xFFFFC000u);
  EXPECT_EQ(s.Pixel(75, 30), 0xFF0000FFu);
  // A colour change repaints the opaque one.
  opaque->SetColor(clLime);
  TBitmap32& t = Shot();
  EXPECT_EQ(t.Pixel(56, 11), 0xFF00FF00u);
}

TEST_F(SvgImageControl, GreyScaleOfTheOwnBrush) {
  TYxSkinSvgImage* img = AddImage(TRect(0, 0, 20, 20), Square("#FF0000"));
  img->GetSvg()->SetGrayScale(true);
  TBitmap32& s = Shot();
  const uint32_t g = (77 * 255) >> 8;
  EXPECT_EQ(s.Pixel(10, 10), 0xFF000000u | g << 16 | g << 8 | g);
}

// ---------------------------------------------------------------- size

TEST_F(SvgImageControl, AutoSizeTable) {
  struct Case {
    const char16_t* Svg;
    int W, H;
  };
  const Case cases[] = {
      {u"<svg width='32' height='20'/>", 32, 20},
      {u"<svg viewBox='0 0 16 48'/>", 16, 48},
      {u"<svg width='10.5' height='9.5'/>", 10, 10},
      // No readable size: the 24 x 24 fallback.
      {u"<svg><rect width='5' height='5'/></svg>", 24, 24},
      // No element at all: the brush still reports its fallback size.
      {u"not svg", 24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Svg));
    TYxSkinSvgImage img(nullptr);
    img.SetBounds(5, 6, 70, 80);
    img.GetSvg()->SetSource(c.Svg);
    EXPECT_EQ(img.Width(), 70) << "no size change without AutoSize";
    img.SetAutoSize(true);
    EXPECT_EQ(img.BoundsRect(), TRect(5, 6, 5 + c.W, 6 + c.H));
  }
  // With AutoSize on, a new picture or identifier resizes at once; an empty
  // picture leaves the size alone.
  TYxSkinResManagerObj()->AddSvgRes(u"<svg width='40' height='12'/>", u"Wide", String());
  TYxSkinSvgImage img(nullptr);
  img.SetAutoSize(true);
  EXPECT_EQ(img.Width(), 64);
  img.GetSvg()->SetSource(u"<svg width='30' height='30'/>");
  EXPECT_EQ(img.Width(), 30);
  img.SetYxResID(u"Wide");
  EXPECT_EQ(img.Width(), 40);
  EXPECT_EQ(img.Height(), 12);
  img.SetYxResID(String());
  EXPECT_EQ(img.Width(), 30);
  img.GetSvg()->SetSource(String());
  EXPECT_EQ(img.Width(), 30);
}

// ---------------------------------------------------------------- repainting

TEST_F(SvgImageControl, SettersRepaintOnlyOnChange) {
  TYxSkinSvgImage* img = AddImage(TRect(0, 0, 30, 30), Square("#FF0000"));
  Shot();
  struct Step {
    const char* Name;
    std::function<void()> Set;
    bool Repaints;
  };
  const Step steps[] = {
      {"same colour", [&] { img->SetSvgColor(clNone); }, false},
      {"tint", [&] { img->SetSvgColor(clBlue); }, true},
      {"same opacity", [&] { img->SetOpacity(255); }, false},
      {"opacity", [&] { img->SetOpacity(100); }, true},
      {"centre while stretched", [&] { img->SetCenter(false); }, false},
      {"stretch off", [&] { img->SetStretch(false); }, true},
      {"centre while not stretched", [&] { img->SetCenter(true); }, true},
      {"same source", [&] { img->GetSvg()->SetSource(Square("#FF0000")); }, false},
      {"source", [&] { img->GetSvg()->SetSource(Square("#00FF00")); }, true},
      {"identifier", [&] { img->SetYxResID(u"x"); }, true},
      {"colour while transparent", [&] { img->SetColor(clYellow); }, true},  // the platform's own repaint
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    Headless().ProcessPending();
    TRect upd;
    ASSERT_FALSE(GetUpdateRect(Form->Handle(), &upd, false));
    s.Set();
    EXPECT_EQ(GetUpdateRect(Form->Handle(), &upd, false) != 0, s.Repaints);
    Headless().ProcessPending();
  }
}

TEST_F(SvgImageControl, DesignerSeesADottedFrameAroundAnEmptyImage) {
  TYxSkinSvgImage* img = AddImage(TRect(10, 10, 50, 40));
  Form->SetColor(clWhite);
  img->SetDesigning(true);
  TBitmap32& s = Shot();
  // Dots along the edges, not a solid line; the inside untouched.
  int grey = 0;
  for (int x = 10; x < 50; ++x) grey += s.Pixel(x, 10) == 0xFF808080u;
  EXPECT_GT(grey, 5);
  EXPECT_LT(grey, 40);
  int left = 0;
  for (int y = 10; y < 40; ++y) left += s.Pixel(10, y) == 0xFF808080u;
  EXPECT_GT(left, 5);
  EXPECT_EQ(CountColour(s, TRect(11, 11, 49, 39), 0xFFFFFFFF, 0), 38 * 28);
  // With a picture no frame.
  img->GetSvg()->SetSource(Square("#FFFFFF"));
  TBitmap32& t = Shot();
  EXPECT_EQ(CountColour(t, TRect(10, 10, 50, 40), 0xFFFFFFFF, 0), 40 * 30);
  // At run time an empty image draws nothing at all.
  img->GetSvg()->SetSource(String());
  img->SetDesigning(false);
  TBitmap32& u = Shot();
  EXPECT_EQ(CountColour(u, TRect(10, 10, 50, 40), 0xFFFFFFFF, 0), 40 * 30);
}

// ---------------------------------------------------------------- streaming

TEST_F(SvgImageControl, AFormWithBothControlsStreamsAndReadsBack) {
  TForm* f = MakeForm(200, 120);
  f->SetName(u"SvgForm");
  TYxSkinSvgImage* img = AddImage(TRect(5, 6, 37, 38), Square("#123456"));
  img->SetName(u"Icon1");
  img->GetSvg()->SetOverrideColor(0x80FF8000);
  img->GetSvg()->SetGrayScale(true);
  img->SetYxResID(u"YxSkinSomething");
  img->SetSvgColor(clRed);
  img->SetStretch(false);
  img->SetCenter(false);
  img->SetTransparent(false);
  img->SetOpacity(77);
  auto* anim = new TYxSkinSvgAnimate(f);
  anim->SetName(u"Spinner1");
  anim->SetBounds(50, 10, 48, 48);
  anim->SetParent(f);
  const String spin =
      u"<svg viewBox='0 0 24 24'><g><rect x='2' y='2' width='4' height='4'/>"
      u"<animateTransform attributeName='transform' type='rotate' from='0 12 12' to='360 12 12' dur='1.5s' "
      u"repeatCount='indefinite'/></g></svg>";
  anim->GetSvg()->SetSource(spin);
  anim->SetSvgColor(TColor(0x112233));
  anim->SetFPS(25);
  anim->SetLoop(false);
  anim->SetSpeed(1.5f);
  anim->SetOpacity(200);
  anim->SetActive(true);
  std::string text = WriteComponentToText(f);
  EXPECT_NE(text.find("object Icon1: TYxSkinSvgImage"), std::string::npos) << text;
  EXPECT_NE(text.find("object Spinner1: TYxSkinSvgAnimate"), std::string::npos) << text;
  EXPECT_NE(text.find("SvgColor = clRed"), std::string::npos) << text;
  EXPECT_NE(text.find("Svg.GrayScale = True"), std::string::npos) << text;
  EXPECT_NE(text.find("Active = True"), std::string::npos) << text;
  EXPECT_NE(text.find("FPS = 25"), std::string::npos) << text;
  // Defaults are not written.
  EXPECT_EQ(text.find("Stretch = True"), std::string::npos) << text;
  EXPECT_EQ(text.find("Loop = True"), std::string::npos) << text;

  TForm* g = nullptr;
  Application()->CreateForm(g);
  delete f;
  Form = g;
  ReadComponentFromText(text, g);
  auto* img2 = dynamic_cast<TYxSkinSvgImage*>(g->FindComponent(u"Icon1"));
  auto* anim2 = dynamic_cast<TYxSkinSvgAnimate*>(g->FindComponent(u"Spinner1"));
  ASSERT_TRUE(img2 && anim2);
  EXPECT_EQ(img2->Parent(), g);
  EXPECT_EQ(img2->BoundsRect(), TRect(5, 6, 37, 38));
  EXPECT_EQ(img2->GetSvg()->GetSource(), Square("#123456"));
  EXPECT_EQ(img2->GetSvg()->GetOverrideColor(), 0x80FF8000u);
  EXPECT_TRUE(img2->GetSvg()->GetGrayScale());
  EXPECT_EQ(img2->GetYxResID(), u"YxSkinSomething");
  EXPECT_EQ(img2->GetSvgColor(), clRed);
  EXPECT_FALSE(img2->GetStretch());
  EXPECT_FALSE(img2->GetCenter());
  EXPECT_FALSE(img2->GetTransparent());
  EXPECT_EQ(img2->GetOpacity(), 77);
  EXPECT_EQ(anim2->Parent(), g);
  EXPECT_EQ(anim2->GetSvg()->GetSource(), spin);
  EXPECT_EQ(anim2->GetSvgColor(), TColor(0x112233));
  EXPECT_EQ(anim2->GetFPS(), 25);
  EXPECT_EQ(anim2->Timer()->Interval(), 40u);
  EXPECT_FALSE(anim2->GetLoop());
  EXPECT_FLOAT_EQ(anim2->GetSpeed(), 1.5f);
  EXPECT_EQ(anim2->GetOpacity(), 200);
  EXPECT_TRUE(anim2->GetActive());
  EXPECT_TRUE(anim2->IsAnimated());
  EXPECT_TRUE(anim2->TimerRunning()) << "playback starts once loading is over";
  EXPECT_EQ(anim2->ActiveOverride(), 0xFF332211u);
  EXPECT_EQ(WriteComponentToText(g), text);
}

// ---------------------------------------------------------------- goldens

TEST_F(SvgImageControl, GoldenTintedAndTranslucentOverChecker) {
  TForm* f = MakeForm(112, 40);
  auto* back = new test::TBackdrop(f);
  back->SetBoundsRect(TRect(0, 0, 112, 40));
  back->Checker = true;
  back->SetParent(f);
  const String icon =
      u"<svg viewBox='0 0 24 24'><circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2'/>"
      u"<path d='M7 12.5l3.5 3.5 6.5-7' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' "
      u"stroke-linejoin='round'/></svg>";
  auto add = [&](int X) {
    auto* i = new TYxSkinSvgImage(f);
    i->SetBounds(X, 4, 32, 32);
    i->SetParent(back);
    i->GetSvg()->SetSource(icon);
    return i;
  };
  add(4);                              // own colours
  add(40)->SetSvgColor(TColor(0x2080E0));  // tinted orange
  TYxSkinSvgImage* faint = add(76);
  faint->SetSvgColor(TColor(0xA03010));    // tinted blue, half opaque
  faint->SetOpacity(128);
  EXPECT_GOLDEN(Shot(), "yxskin/TYxSkinSvgImage/tint_opacity_checker");
}

}  // namespace
}  // namespace yx
