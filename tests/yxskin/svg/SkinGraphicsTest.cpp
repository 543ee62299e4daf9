// The path-data renderer with its strict reader, and the stroke brush that
// draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/Golden.h"
#include "yxskin/svg/uYxSkinGraphics.h"

namespace yx {
namespace {

// A brush that records what the canvas hands it.
class TRecordingBrush : public TCustomBrush {
 public:
  struct TCall {
    TArrayOfArrayOfFloatPoint Points;
    std::vector<bool> Closed;
  };
  std::vector<TCall> Calls;
  void PolyPolygonFS(TBitmap32&, const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed,
                     const TAffineTransformation*) override {
    Calls.push_back({Points, Closed});
  }
};

// Renders Path with only a recording brush on the canvas.
std::vector<TRecordingBrush::TCall> Record(const std::string& Path) {
  TBitmap32 bmp(8, 8);
  TYxSVGPathRenderer r(&bmp);
  TRecordingBrush* rec = r.Canvas32()->Brushes().Add<TRecordingBrush>();
  r.RenderPath(Path);
  return rec->Calls;
}

// The message of the exception Path raises, prefixed by its class name;
// "none" when nothing is raised.
std::string RaisedBy(const std::string& Path) {
  TBitmap32 bmp(8, 8);
  TYxSVGPathRenderer r(&bmp);
  try {
    r.RenderPath(Path);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.what();
  }
  return "none";
}

TEST(SkinGraphicsReader, ErrorMessagesTable) {
  struct Case {
    std::string Path;
    std::string Raised;
  };
  const Case cases[] = {
      {"L 10 10", "Exception: Unknown first command (L)"},
      {"  \t x1 1", "Exception: Unknown first command (x)"},
      {"10 10", "Exception: Unknown first command (1)"},
      {"\xE9", "Exception: Unknown first command (\xC3\xA9)"},  // Latin-1 e-acute, shown as UTF-8
      {"M0 0 X1", "Exception: Unknown command (X)"},
      {"M0 0 L1 1 B", "Exception: Unknown command (B)"},
      {"M0 0 L1 1, 2 2", "Exception: Unknown command (,)"},
      {"M0,0,L1 1", "Exception: Unknown command (,)"},
      {"M0 0 Z 5", "Exception: Unknown command (5)"},
      {"M0 0 L1 1 Z -5 2", "Exception: Unknown command (-)"},
      {"M 0 0 L 10", "Exception: No Data"},
      {"M", "Exception: No Data"},
      {"M 5", "Exception: No Data"},
      {"M 5,", "Exception: No Data"},
      {"M0 0 L", "Exception: No Data"},
      {"M0 0 H", "Exception: No Data"},
      {"M0 0 C1 1 2 2", "Exception: No Data"},
      {"M0 0 Q1 1", "Exception: No Data"},
      {"M0 0 A 1 1 0 1", "Exception: No Data"},
      {"M0 0 A 1 1 0 1 1 5", "Exception: No Data"},
      {"M x", "EConvertError: '' is not a valid floating point value"},
      {"M0 0 L - 5", "EConvertError: '-' is not a valid floating point value"},
      {"M0 0 L1 1 .", "EConvertError: '.' is not a valid floating point value"},
      {"M0 0 Lz", "EConvertError: '' is not a valid floating point value"},
      {"M0 0 L1 1", "none"},
      {"M0 0 L1 1 Z", "none"},
      {"m0 0 l1e1 -2E-1 h.5 v+3 z m 1 1", "none"},
      {"M0 0 A 1 1 0 012-2", "none"},  // flags are single characters
      {"", "none"},
      {" \t\r\n", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedBy(c.Path), c.Raised) << "path: " << c.Path;
}

struct TPt {
  float X, Y;
};

void ExpectPolygon(const TArrayOfFloatPoint& Actual, const std::vector<TPt>& Expected, const std::string& Where) {
  ASSERT_EQ(Actual.size(), Expected.size()) << Where;
  for (size_t i = 0; i < Expected.size(); ++i) {
    EXPECT_NEAR(Actual[i].X, Expected[i].X, 1e-4) << Where << " point " << i;
    EXPECT_NEAR(Actual[i].Y, Expected[i].Y, 1e-4) << Where << " point " << i;
  }
}

TEST(SkinGraphicsReader, StraightCommandsTable) {
  // Every point a command reads gets 1.5 added to x, except the first point
  // of the path and the single coordinate of H.
  struct Case {
    std::string Path;
    std::vector<TPt> Points;
    bool Closed;
  };
  const Case cases[] = {
      {"M 0 0 L 10 0", {{0, 0}, {11.5f, 0}}, false},
      {"M0 0 10 0", {{0, 0}, {11.5f, 0}}, false},  // numbers after M repeat as L
      {"M0 0 L10 0 10 10", {{0, 0}, {11.5f, 0}, {11.5f, 10}}, false},
      {"m 1 2 l 10 0", {{1, 2}, {12.5f, 2}}, false},
      // Numbers after a move repeat as absolute lines, even after m.
      {"m1 2 10 0 0 5", {{1, 2}, {11.5f, 0}, {1.5f, 5}}, false},
      {"M1 2 H 5 V 7", {{1, 2}, {5, 2}, {5, 7}}, false},
      {"M1 2 h 5 v 7 h-2", {{1, 2}, {6, 2}, {6, 9}, {4, 9}}, false},
      {"M1 2 H5 6 7", {{1, 2}, {5, 2}, {6, 2}, {7, 2}}, false},
      {"M0,0L10,0", {{0, 0}, {11.5f, 0}}, false},
      {"M\t0\n0\rL 1e1  2.5e0", {{0, 0}, {11.5f, 2.5f}}, false},
      {"M0 0 L10 0 L10 10 Z", {{0, 0}, {11.5f, 0}, {11.5f, 10}}, true},
      // An arc reads its numbers and draws nothing; the current point stays.
      {"M0 0 L10 0 A 5 5 0 1 1 20 20 L 0 10", {{0, 0}, {11.5f, 0}, {1.5f, 10}}, false},
      {"M0 0 l10 0 a5 5 0 0 1 7 7 l0 10", {{0, 0}, {11.5f, 0}, {13, 10}}, false},
      {"M0 0 l10 0 a5 5 0 017 7 l0 10", {{0, 0}, {11.5f, 0}, {13, 10}}, false},
  };
  for (const Case& c : cases) {
    std::vector<TRecordingBrush::TCall> calls = Record(c.Path);
    ASSERT_EQ(calls.size(), 1u) << c.Path;
    ASSERT_EQ(calls[0].Points.size(), 1u) << c.Path;
    ExpectPolygon(calls[0].Points[0], c.Points, c.Path);
    EXPECT_EQ(calls[0].Closed[0], c.Closed) << c.Path;
  }
}

TEST(SkinGraphicsReader, MoveEndsThePathDrawnSoFar) {
  std::vector<TRecordingBrush::TCall> calls = Record("M0 0 L10 0 M20 20 L30 30");
  ASSERT_EQ(calls.size(), 2u);
  ExpectPolygon(calls[0].Points[0], {{0, 0}, {11.5f, 0}}, "first");
  ExpectPolygon(calls[1].Points[0], {{21.5f, 20}, {31.5f, 30}}, "second");

  // A relative move counts from the point where the previous path ended;
  // numbers after it repeat as absolute lines.
  calls = Record("m1 1 l2 0 m2 2 1 1");
  ASSERT_EQ(calls.size(), 2u);
  ExpectPolygon(calls[0].Points[0], {{1, 1}, {4.5f, 1}}, "first");
  ExpectPolygon(calls[1].Points[0], {{8, 3}, {2.5f, 1}}, "second");

  // After Z the current point is the subpath's start again.
  calls = Record("M1 1 L5 1 L5 5 z l1 0");
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].Points.size(), 2u);
  EXPECT_TRUE(calls[0].Closed[0]);
  ExpectPolygon(calls[0].Points[1], {{1, 1}, {3.5f, 1}}, "after close");
}

TEST(SkinGraphicsReader, AFailedPathLeavesNothingBehind) {
  TBitmap32 bmp(8, 8);
  TYxSVGPathRenderer r(&bmp);
  TRecordingBrush* rec = r.Canvas32()->Brushes().Add<TRecordingBrush>();
  // The first subpath is drawn when the second move ends it; the second is
  // dropped when the reader fails.
  EXPECT_THROW(r.RenderPath("M0 0 L5 5 M1 1 L2 2 X"), Exception);
  ASSERT_EQ(rec->Calls.size(), 1u);
  ExpectPolygon(rec->Calls[0].Points[0], {{0, 0}, {6.5f, 5}}, "drawn");
  EXPECT_TRUE(r.Canvas32()->Points().empty());
  r.Canvas32()->EndPath();
  EXPECT_EQ(rec->Calls.size(), 1u);
}

TEST(SkinGraphicsReader, CurvesAndTheirSmoothForms) {
  struct Case {
    std::string Path;
    TPt End;
    bool DipsBelowZero;  // the second half of the curve goes to negative y
  };
  const Case cases[] = {
      {"M0 0 C 0 10 10 10 10 0", {11.5f, 0}, false},
      {"M0 0 C0 10 10 10 10 0 S 20 -10 20 0", {21.5f, 0}, true},
      {"M0 0 c0 10 10 10 10 0 s10 -10 10 0", {23, 0}, true},
      {"M0 0 Q 5 10 10 0", {11.5f, 0}, false},
      {"M0 0 Q 5 10 10 0 T 20 0", {21.5f, 0}, true},
      {"M0 0 q5 10 10 0 t10 0", {23, 0}, true},
  };
  for (const Case& c : cases) {
    std::vector<TRecordingBrush::TCall> calls = Record(c.Path);
    ASSERT_EQ(calls.size(), 1u) << c.Path;
    const TArrayOfFloatPoint& p = calls[0].Points[0];
    ASSERT_GT(p.size(), 4u) << c.Path << ": curves are flattened into several segments";
    EXPECT_NEAR(p.back().X, c.End.X, 1e-4) << c.Path;
    EXPECT_NEAR(p.back().Y, c.End.Y, 1e-4) << c.Path;
    float minY = 0, maxY = 0;
    for (const TFloatPoint& q : p) {
      minY = std::min(minY, q.Y);
      maxY = std::max(maxY, q.Y);
    }
    EXPECT_GT(maxY, 4) << c.Path;
    EXPECT_EQ(minY < -1, c.DipsBelowZero) << c.Path;
  }
}

TEST(SkinGraphicsRenderer, DefaultsAndBrushes) {
  TBitmap32 bmp(4, 4);
  TYxSVGPathRenderer r(&bmp);
  EXPECT_EQ(r.GetFillColor(), clWhite);
  EXPECT_EQ(r.GetStrokeColor(), clBlue);
  EXPECT_EQ(r.GetStrokeWidth(), 1);
  EXPECT_EQ(r.GetAlpha(), 255);
  EXPECT_EQ(r.GetPath(), "");
  EXPECT_EQ(r.GetColors(), (TYxSVGPathColors{pcFill, pcStroke}));
  EXPECT_EQ(r.FillBrush(), nullptr);
  EXPECT_EQ(r.StrokeBrush(), nullptr);
  EXPECT_EQ(r.Canvas32()->Bitmap(), &bmp);

  // Setters only store.
  r.SetFillColor(clRed);
  r.SetAlpha(128);
  r.SetStrokeColor(clLime);
  r.SetStrokeWidth(3);
  EXPECT_EQ(r.Canvas32()->Brushes().Count(), 0);

  // A brush someone else put there stays; Refresh replaces only its own.
  TRecordingBrush* other = r.Canvas32()->Brushes().Add<TRecordingBrush>();
  r.Refresh();
  r.Refresh();
  ASSERT_EQ(r.Canvas32()->Brushes().Count(), 3);
  EXPECT_EQ(r.Canvas32()->Brushes().Items(0), other);
  ASSERT_NE(r.FillBrush(), nullptr);
  ASSERT_NE(r.StrokeBrush(), nullptr);
  EXPECT_EQ(r.FillBrush()->FillColor(), 0x80FF0000u);    // fill colour with Alpha
  EXPECT_EQ(r.StrokeBrush()->FillColor(), 0xFF00FF00u);  // stroke always opaque
  EXPECT_EQ(r.StrokeBrush()->StrokeWidth(), 3.0f);
  EXPECT_EQ(r.StrokeBrush()->FillMode(), pfWinding);
  EXPECT_EQ(r.Canvas32()->Brushes().IndexOf(r.FillBrush()), 1);   // fill first,
  EXPECT_EQ(r.Canvas32()->Brushes().IndexOf(r.StrokeBrush()), 2); // stroke over it

  r.SetColors({pcStroke});
  r.Refresh();
  EXPECT_EQ(r.FillBrush(), nullptr);
  ASSERT_NE(r.StrokeBrush(), nullptr);
  EXPECT_EQ(r.Canvas32()->Brushes().Count(), 2);
  r.SetColors({});
  r.Refresh();
  EXPECT_EQ(r.StrokeBrush(), nullptr);
  EXPECT_EQ(r.Canvas32()->Brushes().Count(), 1);
}

TEST(SkinGraphicsRenderer, SettingTheSamePathDrawsOnce) {
  TBitmap32 bmp(8, 8);
  TYxSVGPathRenderer r(&bmp);
  TRecordingBrush* rec = r.Canvas32()->Brushes().Add<TRecordingBrush>();
  r.SetPath("M0 0 L5 5");
  EXPECT_EQ(rec->Calls.size(), 1u);
  r.SetPath("M0 0 L5 5");
  EXPECT_EQ(rec->Calls.size(), 1u);
  r.SetPath("M0 0 L5 6");
  EXPECT_EQ(rec->Calls.size(), 2u);
  // A path that cannot be read is stored all the same, and the error
  // reaches the caller.
  EXPECT_THROW(r.SetPath("L1 1"), Exception);
  EXPECT_EQ(r.GetPath(), "L1 1");
  EXPECT_EQ(rec->Calls.size(), 2u);
  EXPECT_THROW(r.Refresh(), Exception);
}

// A 14 x 14 square from (2, 2), written with the reader's 1.5 added to x.
const char* kSquare = "M 2 2 L 12.5 2 L 12.5 14 L 0.5 14 Z";

TEST(SkinGraphicsRenderer, FillAndStrokeOnTheBitmapTable) {
  struct Case {
    const char* Name;
    TYxSVGPathColors Colors;
    uint8_t Alpha;
    int Width;
    TColor32 Centre, Edge, Outside;
  };
  const TColor32 white = 0xFFFFFFFF, red = 0xFFFF0000, blue = 0xFF0000FF;
  // Red at alpha 128 over white: 255 * 127 / 255 + ... = 0xFFFF7F7F (within 1).
  const Case cases[] = {
      {"fill and stroke", {pcFill, pcStroke}, 255, 2, red, blue, white},
      {"fill only", {pcFill}, 255, 2, red, red, white},
      {"stroke only", {pcStroke}, 255, 2, white, blue, white},
      {"neither", {}, 255, 2, white, white, white},
      {"translucent fill, opaque stroke", {pcFill, pcStroke}, 0, 2, white, blue, white},
      {"wide stroke", {pcStroke}, 255, 6, white, blue, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap32 bmp(20, 20);
    bmp.Clear(white);
    TYxSVGPathRenderer r(&bmp);
    r.SetFillColor(clRed);
    r.SetColors(c.Colors);
    r.SetAlpha(c.Alpha);
    r.SetStrokeWidth(c.Width);
    r.SetPath(kSquare);
    EXPECT_EQ(bmp.Pixel(8, 8), c.Centre);
    EXPECT_EQ(bmp.Pixel(8, 13), c.Edge);   // inside, next to the bottom edge
    EXPECT_EQ(bmp.Pixel(8, 16), c.Outside);  // two pixels below it
    EXPECT_EQ(bmp.Pixel(19, 0), white);
  }
  // Half alpha on the fill.
  TBitmap32 bmp(20, 20);
  bmp.Clear(white);
  TYxSVGPathRenderer r(&bmp);
  r.SetFillColor(clRed);
  r.SetAlpha(128);
  r.SetColors({pcFill});
  r.SetPath(kSquare);
  TColor32 p = bmp.Pixel(8, 8);
  EXPECT_EQ(RedComponent(p), 255);
  EXPECT_NEAR(GreenComponent(p), 127, 1);
  EXPECT_NEAR(BlueComponent(p), 127, 1);
}

TEST(SkinGraphicsRenderer, Goldens) {
  {
    // Curves, a smooth continuation and a hole drawn as its own path.
    TBitmap32 bmp(48, 48);
    bmp.Clear(0xFFFFFFFF);
    TYxSVGPathRenderer r(&bmp);
    r.SetFillColor(TColor(0x3399FF));  // $00BBGGRR: orange
    r.SetStrokeColor(TColor(0x663300));
    r.SetStrokeWidth(2);
    r.SetPath("M 22.5 40 C 4.5 28 0.5 14 10.5 8 S 22.5 10 22.5 16 C 22.5 10 30.5 2 38.5 8 S 40.5 28 22.5 40 Z");
    EXPECT_GOLDEN(bmp, "yxskin/SkinGraphics/heart");
  }
  {
    // Quadratics with their smooth form, relative lines after an ignored
    // arc, and a translucent fill over white.
    TBitmap32 bmp(48, 40);
    bmp.Clear(0xFFFFFFFF);
    TYxSVGPathRenderer r(&bmp);
    r.SetFillColor(clLime);
    r.SetAlpha(96);
    r.SetStrokeColor(clNavy);
    r.SetPath("M 4 20 Q 10.5 4 18.5 20 T 34.5 20 a 3 3 0 1 1 9 9 l 0 12 h -36 z");
    EXPECT_GOLDEN(bmp, "yxskin/SkinGraphics/waves");
  }
}

TEST(YxStrokeBrush, WidthNotifiesAndDrawingDoesNothing) {
  TBrushCollection brushes;
  int changes = 0;
  brushes.OnChange = [&](TBrushCollection*) { ++changes; };
  TYxStrokeBrush* b = brushes.Add<TYxStrokeBrush>();
  EXPECT_STREQ(b->ClassName(), "TYxStrokeBrush");
  EXPECT_EQ(b->GetStrokeWidth(), 1.0f);
  changes = 0;
  b->SetStrokeWidth(1.0f);
  EXPECT_EQ(changes, 0);
  b->SetStrokeWidth(2.5f);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b->GetStrokeWidth(), 2.5f);

  // It is a solid brush with a colour, yet it paints nothing, alone or on a
  // canvas.
  b->SetFillColor(0xFFFF0000);
  TBitmap32 bmp(10, 10);
  bmp.Clear(0xFFFFFFFF);
  TArrayOfFloatPoint square{{1, 1}, {9, 1}, {9, 9}, {1, 9}};
  b->PolyPolygonFS(bmp, {square}, {true}, nullptr);
  b->PolygonFS(bmp, square, true, nullptr);
  TCanvas32 canvas(&bmp);
  canvas.Brushes().Add<TYxStrokeBrush>()->SetFillColor(0xFF00FF00);
  canvas.Polygon(square);
  TSolidBrush* asSolid = b;
  asSolid->PolyPolygonFS(bmp, {square}, {true}, nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(bmp.Pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

}  // namespace
}  // namespace yx


namespace yx {
namespace {

TEST(YxBrushPen, DefaultsChangeNotificationsAndAssign) {
  TYxPen pen;
  EXPECT_EQ(pen.GetColor(), 9134950);
  EXPECT_TRUE(pen.GetVisible());
  EXPECT_EQ(pen.GetWidth(), 1);
  EXPECT_EQ(pen.GetStyle(), TYxPenStyle::psSolid);
  int changes = 0;
  TObject* sender = nullptr;
  pen.SetOnChanged([&](TObject* s) {
    ++changes;
    sender = s;
  });
  pen.SetWidth(1);  // unchanged: no notification
  pen.SetColor(9134950);
  EXPECT_EQ(changes, 0);
  pen.SetWidth(3);
  pen.SetStyle(TYxPenStyle::psDash);
  pen.SetVisible(false);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(sender, &pen);
  TYxPen copy;
  copy.Assign(&pen);
  EXPECT_EQ(copy.GetWidth(), 3);
  EXPECT_EQ(copy.GetStyle(), TYxPenStyle::psDash);
  EXPECT_FALSE(copy.GetVisible());
  TYxBrush brush;
  brush.Assign(&pen);  // a pen is a brush
  EXPECT_FALSE(brush.GetVisible());
  brush.SetColor(clLime);
  copy.Assign(&brush);  // a brush gives a pen only what a brush has
  EXPECT_EQ(copy.GetColor(), clLime);
  EXPECT_EQ(copy.GetWidth(), 3);
  EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST(YxBrushPen, PublishedPropertiesWithTheirDefaults) {
  TYxPen pen;
  EXPECT_TRUE(pen.InheritsFrom(TYxBrush::StaticClass()));
  EXPECT_EQ(GetOrdProp(&pen, "Width"), 1);
  SetOrdProp(&pen, "Width", 4);
  EXPECT_EQ(pen.GetWidth(), 4);
  EXPECT_EQ(GetEnumProp(&pen, "Style"), "psSolid");
  SetEnumProp(&pen, "Style", "psDot");
  EXPECT_EQ(pen.GetStyle(), TYxPenStyle::psDot);
  const TPropInfo* color = GetPropInfo(TYxPen::StaticClass(), "Color");
  ASSERT_NE(color, nullptr) << "inherited from the brush";
  EXPECT_TRUE(color->IsDefault(&pen)) << "the default colour is not written";
  pen.SetColor(clRed);
  EXPECT_FALSE(color->IsDefault(&pen));
}

}  // namespace
}  // namespace yx
