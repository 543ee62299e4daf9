// Lines, shapes and circle shapes: defaults, the line's gradient bands and
// dashes, its kind and thickness rules, every figure's geometry with and
// without an outline, translucent fills, pen styles, path figures (and bad
// path data), the circle shape's picture, repainting after changes, and a
// form holding them all read back from its stream.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinCircleShape.h"
#include "yxskin/controls/uYxSkinLine.h"
#include "yxskin/controls/uYxSkinMarker.h"
#include "yxskin/controls/uYxSkinShape.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {
namespace {

using test::Hex32;
using test::Near;
using test::Over;
using test::TBackdrop;

class Shapes : public test::SkinControlTest {};

constexpr TColor32 kBack = 0xFF404040;  // the backdrop's TColor 0x404040

// Color32 alone keeps no alpha from a TColor, so the alpha byte is forced to 0xFF to compare with
// the opaque pixels of a drawn buffer.
TColor32 Opaque(TColor C) { return Color32(C) | 0xFF000000u; }

// Every pixel of the buffer is the backdrop.
::testing::AssertionResult AllBackground(const TBitmap32& B, TColor32 Back = kBack) {
  // The scan stops at the first pixel that differs and reports its position and value; a buffer of
  // zero size passes.
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (B.Pixel(x, y) != Back)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Hex32(B.Pixel(x, y));
  return ::testing::AssertionSuccess();
}

// ================================================================ lines

TEST_F(Shapes, LineDefaults) {
  // Built without an owner or parent, so these are the constructor's own values before any layout
  // or streaming touches them.
  TYxSkinLine l(nullptr);
  EXPECT_EQ(l.Width(), 255);
  EXPECT_EQ(l.Height(), 3);
  EXPECT_EQ(l.Kind(), lkHorizontal);
  EXPECT_EQ(l.GradientSize(), 60);
  EXPECT_TRUE(l.ActiveGradient());
  EXPECT_EQ(l.GradientStartColor(), TColor(0xBCAA8C));
  EXPECT_EQ(l.GradientEndColor(), TColor(0xFDF8F3));
  EXPECT_EQ(l.Color(), TColor(0xFDF8F3));
  EXPECT_FALSE(l.AutoSize());
  EXPECT_EQ(l.GradientAlign(), TGradientAlign::gaCenter);
  EXPECT_EQ(l.Style(), TYxPenStyle::psSolid);
  EXPECT_TRUE(l.AutoInvalidate());
}

// Streaming leaves out a property whose value equals its declared default, so these entries decide
// what a form file holds. 12364428 and 16644339 are the decimal forms of LineDefaults' 0xBCAA8C
// and 0xFDF8F3, and 16777215 is the white of ShapeDefaults.
TEST_F(Shapes, PublishedDefaultsDecideWhatIsWritten) {
  struct Case {
    TClass Class;
    const char* Name;
    bool HasDefault;
    int64_t Default;
  };
  const Case cases[] = {
      {TYxSkinLine::StaticClass(), "GradientSize", true, 60},
      {TYxSkinLine::StaticClass(), "GradientStartColor", true, 12364428},
      {TYxSkinLine::StaticClass(), "GradientEndColor", true, 16644339},
      {TYxSkinLine::StaticClass(), "Color", true, 16644339},
      {TYxSkinLine::StaticClass(), "ActiveGradient", true, 1},
      {TYxSkinLine::StaticClass(), "AutoSize", true, 0},
      {TYxSkinLine::StaticClass(), "Kind", true, lkHorizontal},
      {TYxSkinShape::StaticClass(), "Alpha", true, 255},
      {TYxSkinShape::StaticClass(), "Shape", true, skCircle},
      {TYxSkinShape::StaticClass(), "RoundRadius", true, 8},
      {TYxSkinShape::StaticClass(), "Color", true, 16777215},
      // The circle shape's panel values keep the panel's defaults, so its own
      // Alpha 0 and empty border are written; its colour always is.
      {TYxSkinCircleShape::StaticClass(), "Alpha", true, 192},
      {TYxSkinCircleShape::StaticClass(), "BorderSides", true, 15},
      {TYxSkinCircleShape::StaticClass(), "Color", false, 0},
      {TYxSkinCircleMarker::StaticClass(), "RoundSize", true, 0},
      {TYxSkinCircleMarker::StaticClass(), "Width", false, 0},
      {TYxSkinCircleMarker::StaticClass(), "Alpha", false, 0},
  };
  for (const Case& k : cases) {
    // GetPropInfo gives null for a name the class does not publish; the ASSERT then ends the test
    // rather than reading through null.
    const TPropInfo* p = GetPropInfo(k.Class, k.Name);
    ASSERT_NE(p, nullptr) << k.Class->ClassName() << "." << k.Name;
    EXPECT_EQ(p->HasDefault, k.HasDefault) << k.Class->ClassName() << "." << k.Name;
    if (k.HasDefault) {
      // DefaultOrd is compared only when a default is declared; for the others its value carries
      // no meaning here.
      EXPECT_EQ(p->DefaultOrd, k.Default) << k.Class->ClassName() << "." << k.Name;
    }
  }
}

// A line on the backdrop with distinctive colours: a green line, bands from
// red (start) to blue (end).
class Lines : public Shapes {
 protected:
  static constexpr TColor kLine = TColor(0x00A000), kStart = TColor(0x0000FF), kEnd = TColor(0xFF0000);
  // Each call builds a new backdrop for its line, so callers delete the line's form before the
  // next case. SetKind can swap width and height (see KindTurnsTheLine), so the bounds are set
  // again after it.
  TYxSkinLine* MakeLine(TRect R, TLineKind Kind) {
    TBackdrop* back = Backdrop();
    auto* l = Add<TYxSkinLine>(back, R);
    l->SetKind(Kind);
    l->SetBoundsRect(R);
    l->SetColor(kLine);
    l->SetGradientStartColor(kStart);
    l->SetGradientEndColor(kEnd);
    return l;
  }
};

TEST_F(Lines, NewLineHasTwoCentredBandsMeetingInTheStartColour) {
  TBackdrop* back = Backdrop();
  auto* l = Add<TYxSkinLine>(back, TRect(0, 0, 255, 3));
  l->Flush();
  const TBitmap32& b = *l->Buffer();
  const TColor32 start = Opaque(TColor(0xBCAA8C)), end = Opaque(TColor(0xFDF8F3));
  // Bands (-26, 0, 127, 3) and (126, 0, 280, 3): column 126 is the start
  // colour exactly and the colour moves towards the end colour both ways.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Hex32(b.Pixel(126, y)), Hex32(start)) << y;
  // Red is read on the middle row; the checks below require it never to fall when moving outward
  // from column 126 in either direction.
  auto red = [&](int x) { return int(RedComponent(b.Pixel(x, 1))); };
  for (int x = 126; x < 254; ++x) EXPECT_LE(red(x), red(x + 1)) << x;
  // This walk stops at x = 1, which it compares with column 0, so the whole left half is covered.
  for (int x = 126; x > 0; --x) EXPECT_LE(red(x), red(x - 1)) << x;
  // Neither end of the control reaches the end colour.
  EXPECT_NE(b.Pixel(0, 1), end);
  EXPECT_NE(b.Pixel(254, 1), end);
  // Column 0 has moved away from the start colour but is still short of the end colour's red, so
  // the left band is cut off before it reaches its end.
  EXPECT_GT(red(0), red(126));
  EXPECT_LT(red(0), int(RedComponent(end)));
}

TEST_F(Lines, BandPositions) {
  // 'S' start colour exactly, 'E' end colour exactly, 'L' line colour,
  // 'G' a gradient colour strictly between start and end (blue rising).
  struct Probe {
    int Pos;
    char What;
  };
  struct Case {
    TLineKind Kind;
    TGradientAlign Align;
    int Size;
    std::vector<Probe> Probes;  // along the line
  };
  using enum TGradientAlign;
  // Lines 100 long and 4 thick: the bands are 3 + 1 = 4 thick, N = Size.
  const Case cases[] = {
      {lkHorizontal, gaCenter, 30, {{19, 'L'}, {20, 'E'}, {35, 'G'}, {49, 'S'}, {65, 'G'}, {79, 'G'}, {80, 'L'}}},
      {lkHorizontal, gaLeft, 30, {{0, 'S'}, {15, 'G'}, {29, 'G'}, {30, 'L'}, {99, 'L'}}},
      {lkHorizontal, gaRight, 30, {{69, 'L'}, {70, 'E'}, {85, 'G'}, {99, 'G'}, {0, 'L'}}},
      // The lower band of a vertical centred line always reaches the bottom.
      {lkVertical, gaCenter, 30, {{19, 'L'}, {20, 'E'}, {49, 'S'}, {79, 'G'}, {80, 'G'}, {99, 'G'}}},
      {lkVertical, gaLeft, 30, {{0, 'S'}, {29, 'G'}, {30, 'L'}}},
      {lkVertical, gaRight, 30, {{69, 'L'}, {70, 'E'}, {99, 'G'}}},
      // Size 0 still paints two columns: C in the end colour, C - 1 in the start.
      {lkHorizontal, gaCenter, 0, {{48, 'L'}, {49, 'S'}, {50, 'E'}, {51, 'L'}}},
      {lkHorizontal, gaLeft, 100, {{0, 'S'}, {99, 'G'}}},
  };
  // The probes are read at every position across the thickness, so a band that covered only some
  // rows would fail.
  for (const Case& c : cases) {
    const bool horz = c.Kind == lkHorizontal;
    // Horizontal lines are 100 x 4 and vertical ones 4 x 100, so a probe position is the same
    // distance along the line for both kinds.
    TYxSkinLine* l = MakeLine(horz ? TRect(0, 0, 100, 4) : TRect(0, 0, 4, 100), c.Kind);
    l->SetGradientAlign(c.Align);
    l->SetGradientSize(c.Size);
    l->Flush();
    const TBitmap32& b = *l->Buffer();
    for (const Probe& p : c.Probes)
      for (int across = 0; across < 4; ++across) {
        const TColor32 px = horz ? b.Pixel(p.Pos, across) : b.Pixel(across, p.Pos);
        const std::string where = std::string(horz ? "h " : "v ") + std::to_string(int(c.Align)) + " size " +
                                  std::to_string(c.Size) + " at " + std::to_string(p.Pos) + "/" +
                                  std::to_string(across) + " " + Hex32(px);
        switch (p.What) {
          case 'S': EXPECT_EQ(px, Opaque(kStart)) << where; break;
          case 'E': EXPECT_EQ(px, Opaque(kEnd)) << where; break;
          case 'L': EXPECT_EQ(px, Opaque(kLine)) << where; break;
          // The start colour is red and the end colour blue, and the line colour is the only green
          // one; a pixel with no green but both red and blue is strictly between the two ends.
          case 'G':
            EXPECT_EQ(GreenComponent(px), 0) << where;
            EXPECT_GT(BlueComponent(px), 0) << where;
            EXPECT_GT(RedComponent(px), 0) << where;
            break;
        }
      }
    // Deleting the form frees its backdrop and line, so every case starts with a fresh control
    // built by MakeLine.
    delete GetParentForm(l);
  }
}

TEST_F(Lines, BandsCoverTheWholeThickness) {
  // The bands are S + 1 = T rows thick (S = T - 1); a line 1 thick gets S
  // raised to 1, and the second row of its band is cut off.
  for (int thickness : {1, 3, 6, 8}) {
    TYxSkinLine* l = MakeLine(TRect(0, 0, 60, thickness), lkHorizontal);
    l->SetGradientAlign(TGradientAlign::gaLeft);
    l->SetGradientSize(50);
    l->Flush();
    for (int y = 0; y < thickness; ++y) {
      // GradientSize acts as a percentage of the length: 50 of 60 gives a band 30 long from column
      // 0, so column 0 is the start colour and column 40 lies past the band.
      EXPECT_EQ(Hex32(l->Buffer()->Pixel(0, y)), Hex32(Opaque(kStart))) << thickness << " " << y;
      EXPECT_EQ(Hex32(l->Buffer()->Pixel(40, y)), Hex32(Opaque(kLine))) << thickness << " " << y;
    }
    delete GetParentForm(l);
  }
}

TEST_F(Lines, SolidWithoutGradientIsOneOpaqueColour) {
  TYxSkinLine* l = MakeLine(TRect(0, 0, 50, 5), lkHorizontal);
  l->SetActiveGradient(false);
  l->Flush();
  // AllBackground is reused with the line colour: without a gradient every pixel must be that one
  // opaque colour.
  EXPECT_TRUE(AllBackground(*l->Buffer(), Opaque(kLine)));
}

TEST_F(Lines, DashPatterns) {
  // The stroke is T + 1 wide on the top (left) edge, so of a 3-thick line
  // rows 0 and 1 show the dash and row 2 the background.
  struct Case {
    TLineKind Kind;
    TYxPenStyle Style;
    std::vector<int> On, Off;  // positions along the line
  };
  // Dots repeat every 6 pixels (on 0 to 3, off 4 and 5) and dashes every 28 (on 0 to 20, off 21 to
  // 27), both from position 0.
  const Case cases[] = {
      {lkHorizontal, TYxPenStyle::psDot, {0, 3, 6, 9, 12, 15}, {4, 5, 10, 11, 16, 17}},
      {lkHorizontal, TYxPenStyle::psDash, {0, 20, 28, 48, 56}, {21, 27, 49, 55}},
      {lkVertical, TYxPenStyle::psDot, {0, 3, 6, 9}, {4, 5, 10, 11}},
      {lkVertical, TYxPenStyle::psDash, {0, 20, 28, 48}, {21, 27, 49, 55}},
  };
  for (const Case& c : cases) {
    const bool horz = c.Kind == lkHorizontal;
    TYxSkinLine* l = MakeLine(horz ? TRect(0, 0, 60, 3) : TRect(0, 0, 3, 60), c.Kind);
    l->SetActiveGradient(false);
    l->SetStyle(c.Style);
    l->Flush();
    const TBitmap32& b = *l->Buffer();
    // Maps a position along the line and one across it to x and y for either kind, so one table
    // serves both.
    auto at = [&](int along, int across) { return horz ? b.Pixel(along, across) : b.Pixel(across, along); };
    const std::string name = std::string(horz ? "h" : "v") + (c.Style == TYxPenStyle::psDot ? " dot" : " dash");
    for (int p : c.On) {
      EXPECT_EQ(Hex32(at(p, 0)), Hex32(Opaque(kLine))) << name << " " << p;
      EXPECT_EQ(Hex32(at(p, 1)), Hex32(Opaque(kLine))) << name << " " << p;
      EXPECT_EQ(Hex32(at(p, 2)), Hex32(kBack)) << name << " " << p;
    }
    for (int p : c.Off)
      for (int across = 0; across < 3; ++across) EXPECT_EQ(Hex32(at(p, across)), Hex32(kBack)) << name << " " << p;
    delete GetParentForm(l);
  }
}

TEST_F(Lines, GradientBandsCoverDashes) {
  TYxSkinLine* l = MakeLine(TRect(0, 0, 60, 3), lkHorizontal);
  l->SetStyle(TYxPenStyle::psDot);
  l->SetGradientAlign(TGradientAlign::gaLeft);
  l->SetGradientSize(20);  // N = 12
  l->Flush();
  // In a gap under the band: the band's colour, not the background.
  EXPECT_EQ(l->Buffer()->Pixel(0, 2), Opaque(kStart));
  // Position 4 is a gap of the dot pattern, but it lies inside the 12-long band, which covers it.
  EXPECT_NE(l->Buffer()->Pixel(4, 1), kBack);
  // Position 16 is a dot gap past the band's end at 12, so the background shows there.
  EXPECT_EQ(l->Buffer()->Pixel(16, 1), kBack);
}

TEST_F(Lines, KindTurnsTheLine) {
  TBackdrop* back = Backdrop();
  auto* l = Add<TYxSkinLine>(back, TRect(0, 0, 255, 3));
  l->SetKind(lkVertical);
  // Turning the 255 x 3 line vertical swaps its sides to 3 x 255.
  EXPECT_EQ(l->Width(), 3);
  EXPECT_EQ(l->Height(), 255);
  // The same kind again still corrects a line of the wrong proportions.
  l->SetBounds(0, 0, 200, 10);
  l->SetKind(lkVertical);
  EXPECT_EQ(l->Width(), 10);
  EXPECT_EQ(l->Height(), 200);
  // Right proportions stay.
  l->SetKind(lkVertical);
  EXPECT_EQ(l->Width(), 10);
  l->SetKind(lkHorizontal);
  EXPECT_EQ(l->Width(), 200);
  EXPECT_EQ(l->Height(), 10);
}

TEST_F(Lines, ThicknessRules) {
  struct Case {
    TLineKind Kind;
    bool AutoSize;
    TRect Set;
    int Width, Height;
  };
  // With AutoSize the thickness is forced to 3 whatever is asked; without it the thickness asked
  // for is kept, but never less than 1 (0 becomes 1).
  const Case cases[] = {
      {lkHorizontal, true, TRect(0, 0, 120, 20), 120, 3},
      {lkHorizontal, true, TRect(0, 0, 90, 1), 90, 3},
      {lkHorizontal, false, TRect(0, 0, 120, 20), 120, 20},
      {lkHorizontal, false, TRect(0, 0, 120, 0), 120, 1},
      {lkVertical, true, TRect(0, 0, 14, 80), 3, 80},
      {lkVertical, false, TRect(0, 0, 0, 80), 1, 80},
  };
  for (const Case& c : cases) {
    TBackdrop* back = Backdrop();
    auto* l = Add<TYxSkinLine>(back, TRect(0, 0, 255, 3));
    // The rules apply when the window reports its new size.
    l->HandleNeeded();
    l->SetKind(c.Kind);
    l->SetAutoSize(c.AutoSize);
    // Taking effect at the next size change, not at once.
    l->SetBoundsRect(c.Set);
    EXPECT_EQ(l->Width(), c.Width) << int(c.Kind) << c.AutoSize << " " << c.Set.Width() << "x" << c.Set.Height();
    EXPECT_EQ(l->Height(), c.Height) << int(c.Kind) << c.AutoSize << " " << c.Set.Width() << "x" << c.Set.Height();
    delete GetParentForm(back);
  }
}

TEST_F(Lines, SettersRepaintOnChangeAndGradientSizeKeepsRange) {
  TBackdrop* back = Backdrop();
  auto* l = Add<TYxSkinLine>(back, TRect(0, 0, 100, 3));
  struct Step {
    const char* Name;
    std::function<void()> Same, Other;
  };
  const Step steps[] = {
      {"ActiveGradient", [&] { l->SetActiveGradient(true); }, [&] { l->SetActiveGradient(false); }},
      {"Color", [&] { l->SetColor(TColor(16644339)); }, [&] { l->SetColor(clRed); }},
      {"GradientAlign", [&] { l->SetGradientAlign(TGradientAlign::gaCenter); },
       [&] { l->SetGradientAlign(TGradientAlign::gaRight); }},
      {"GradientStartColor", [&] { l->SetGradientStartColor(TColor(12364428)); },
       [&] { l->SetGradientStartColor(clBlue); }},
      {"GradientEndColor", [&] { l->SetGradientEndColor(TColor(16644339)); }, [&] { l->SetGradientEndColor(clLime); }},
      {"Style", [&] { l->SetStyle(TYxPenStyle::psSolid); }, [&] { l->SetStyle(TYxPenStyle::psDash); }},
      {"GradientSize", [&] { l->SetGradientSize(60); }, [&] { l->SetGradientSize(20); }},
  };
  for (const Step& s : steps) {
    // Flush leaves a valid buffer; setting a property to the value it already holds must leave the
    // buffer valid, and a new value must invalidate it.
    l->Flush();
    s.Same();
    EXPECT_TRUE(l->BufferValid()) << s.Name;
    s.Other();
    EXPECT_FALSE(l->BufferValid()) << s.Name;
  }
  // Out of range: the value stays, the line repaints all the same.
  for (int bad : {150, -1, 101}) {
    l->Flush();
    l->SetGradientSize(bad);
    // 20 is what the GradientSize step above left; values outside 0 to 100 are refused but still
    // invalidate the buffer.
    EXPECT_EQ(l->GradientSize(), 20) << bad;
    EXPECT_FALSE(l->BufferValid()) << bad;
  }
  // Both ends of the range, 0 and 100, are accepted.
  l->SetGradientSize(100);
  EXPECT_EQ(l->GradientSize(), 100);
  l->SetGradientSize(0);
  EXPECT_EQ(l->GradientSize(), 0);
}

// ================================================================ shapes

TEST_F(Shapes, ShapeDefaults) {
  TYxSkinShape s(nullptr);
  EXPECT_EQ(s.Width(), 65);
  EXPECT_EQ(s.Height(), 65);
  EXPECT_EQ(s.ControlStyle, (TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks}));
  EXPECT_EQ(s.Shape(), skCircle);
  EXPECT_EQ(s.Alpha(), 255);
  EXPECT_EQ(s.RoundRadius(), 8);
  EXPECT_TRUE(s.SvgPath().empty());
  // The pen is hidden by default, so a new shape draws only its fill.
  EXPECT_FALSE(s.Pen()->GetVisible());
  EXPECT_EQ(s.Pen()->GetColor(), TColor(0x566FF8));
  EXPECT_EQ(s.Pen()->GetWidth(), 2);
  EXPECT_EQ(s.Pen()->GetStyle(), TYxPenStyle::psSolid);
  EXPECT_TRUE(s.Brush()->GetVisible());
  EXPECT_EQ(s.Brush()->GetColor(), TColor(9134950));
  EXPECT_EQ(s.Color(), clWhite);
}

TEST_F(Shapes, RoundRadiusBelowOneReadsAsOne) {
  TYxSkinShape s(nullptr);
  // SetRoundRadius(12) is called first so each call below changes the value; 0 and -7 are raised
  // to 1, and 1 stays 1.
  for (int v : {0, -7, 1}) {
    s.SetRoundRadius(12);
    s.SetRoundRadius(v);
    EXPECT_EQ(s.RoundRadius(), 1) << v;
  }
  s.SetRoundRadius(5);
  EXPECT_EQ(s.RoundRadius(), 5);
}

// A shape on the backdrop: opaque red fill, blue pen when asked.
class ShapeGeometry : public Shapes {
 protected:
  static constexpr TColor kFill = TColor(0x0000FF), kPen = TColor(0xFF0000);
  TYxSkinShape* MakeShape(int W, int H, TYxShapeKind Kind, bool Pen) {
    TBackdrop* back = Backdrop();
    auto* s = Add<TYxSkinShape>(back, TRect(0, 0, W, H));
    s->SetShape(Kind);
    s->Brush()->SetColor(kFill);
    s->Pen()->SetColor(kPen);
    s->Pen()->SetVisible(Pen);
    return s;
  }
};

// Fill points must be exactly the fill colour, Back points exactly the backdrop, and Outline
// points only close to the pen colour. For the first circle, (32, 0) lies 32.5 from the centre
// (32.5, 32.5) on y, beyond radius 31.5, while (32, 3) lies 29.5 away, inside.
TEST_F(ShapeGeometry, FiguresByPixelsInsideAndOutside) {
  struct Case {
    const char* Name;
    int W, H;
    TYxShapeKind Kind;
    bool Pen;
    int Radius;
    std::vector<TPoint> Fill, Outline, Back;
  };
  const Case cases[] = {
      // Radius 31.5 about (32.5, 32.5).
      {"circle", 65, 65, skCircle, false, 8, {{32, 3}, {3, 32}, {61, 32}, {32, 61}, {32, 32}}, {},
       {{32, 0}, {0, 32}, {64, 32}, {32, 64}, {5, 5}, {59, 59}}},
      // Radius 30.5 with a stroke 2 wide over it: the same outer edge.
      {"circle, pen", 65, 65, skCircle, true, 8, {{32, 4}, {4, 32}}, {{32, 1}, {1, 32}, {63, 32}},
       {{32, 0}, {5, 5}}},
      // On a wide control the circle takes the smaller side, centred.
      {"circle, wide", 100, 60, skCircle, false, 8, {{50, 3}, {23, 30}}, {}, {{50, 0}, {20, 30}, {79, 30}, {5, 30}}},
      // Radii 49 and 29 about (50, 30).
      {"ellipse", 100, 60, skEllipse, false, 8, {{3, 30}, {96, 30}, {50, 3}, {50, 56}, {10, 30}}, {},
       {{0, 30}, {99, 30}, {50, 0}, {50, 59}, {10, 10}, {89, 49}}},
      {"ellipse, pen", 100, 60, skEllipse, true, 8, {{4, 30}, {50, 4}}, {{1, 30}, {50, 1}}, {{0, 30}, {50, 0}}},
      // (1, 1) - (99, 59).
      {"rectangle", 100, 60, skRectangle, false, 8, {{1, 1}, {98, 1}, {98, 58}, {1, 58}}, {},
       {{0, 0}, {0, 30}, {99, 30}, {50, 59}, {50, 0}}},
      // (2, 2) - (98, 58) stroked 2 wide.
      {"rectangle, pen", 100, 60, skRectangle, true, 8, {{3, 3}, {96, 56}}, {{1, 30}, {2, 30}, {1, 1}, {98, 58}},
       {{0, 30}, {99, 30}, {50, 59}}},
      // The square sits at the top-left: (1, 1) - (59, 59).
      {"square", 100, 60, skSquare, false, 8, {{1, 1}, {58, 58}, {58, 1}}, {}, {{59, 30}, {80, 30}, {0, 0}}},
      {"square, tall", 40, 90, skSquare, false, 8, {{1, 1}, {38, 38}}, {}, {{20, 39}, {20, 60}}},
      // Corners of radius 8 about (9, 9) and its mirrors.
      {"round rectangle", 100, 60, skRoundRect, false, 8, {{1, 30}, {50, 1}, {10, 1}, {4, 4}}, {},
       {{1, 1}, {98, 1}, {98, 58}, {1, 58}, {0, 30}}},
      {"round square", 100, 60, skRoundSquare, false, 8, {{1, 30}, {58, 30}, {30, 58}}, {},
       {{1, 1}, {58, 58}, {60, 30}}},
      // A radius larger than half the figure makes a capsule, never a figure
      // larger than the control.
      {"round rectangle, huge radius", 65, 45, skRoundRect, false, 40, {{32, 22}, {22, 2}}, {},
       {{0, 22}, {64, 22}, {32, 0}, {32, 44}, {2, 2}}},
  };
  for (const Case& c : cases) {
    TYxSkinShape* s = MakeShape(c.W, c.H, c.Kind, c.Pen);
    // The radius is set for every case, but only the rounded kinds are expected to use it.
    s->SetRoundRadius(c.Radius);
    s->Flush();
    const TBitmap32& b = *s->Buffer();
    for (TPoint p : c.Fill)
      EXPECT_EQ(Hex32(b.Pixel(p.X, p.Y)), Hex32(Opaque(kFill))) << c.Name << " fill " << p.X << "," << p.Y;
    for (TPoint p : c.Outline)
      EXPECT_TRUE(Near(b.Pixel(p.X, p.Y), Opaque(kPen), 64)) << c.Name << " outline " << p.X << "," << p.Y;
    for (TPoint p : c.Back)
      EXPECT_EQ(Hex32(b.Pixel(p.X, p.Y)), Hex32(kBack)) << c.Name << " outside " << p.X << "," << p.Y;
    delete GetParentForm(s);
  }
}

TEST_F(ShapeGeometry, OutlinePolygonFollowsTheInset) {
  TYxSkinShape s(nullptr);
  s.SetBounds(0, 0, 100, 60);
  s.SetShape(skSquare);
  // The square takes the smaller side, 60, inset by 1, so its corners run from (1, 1) to (59, 59).
  TArrayOfFloatPoint p = s.OutlinePolygon();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], FloatPoint(1, 1));
  EXPECT_EQ(p[1], FloatPoint(59, 1));
  EXPECT_EQ(p[2], FloatPoint(59, 59));
  EXPECT_EQ(p[3], FloatPoint(1, 59));
  s.Pen()->SetVisible(true);
  s.Pen()->SetWidth(4);
  s.SetShape(skRectangle);
  // A visible pen of width 4 moves the inset to 1 + 4 / 2 = 3, so the rectangle runs from (3, 3)
  // to (100 - 3, 60 - 3) = (97, 57).
  p = s.OutlinePolygon();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], FloatPoint(3, 3));
  EXPECT_EQ(p[2], FloatPoint(97, 57));
  // The circle: radius min(W, H) / 2 - 1 - D with the circle's step count.
  s.SetShape(skCircle);
  p = s.OutlinePolygon();
  ASSERT_FALSE(p.empty());
  // Radius min(100, 60) / 2 - 1 - 2 = 27; the vertex count must match CalculateCircleSteps for
  // that radius, and every vertex must lie 27 from the centre (50, 30).
  EXPECT_EQ(int(p.size()), CalculateCircleSteps(27));
  for (const TFloatPoint& q : p) EXPECT_NEAR(std::hypot(q.X - 50, q.Y - 30), 27, 1e-3);
  // The ellipse takes its step count from the smaller radius.
  s.SetShape(skEllipse);
  p = s.OutlinePolygon();
  // The ellipse's radii are 47 and 27 here; the step count is taken from 27.
  EXPECT_EQ(int(p.size()), CalculateCircleSteps(27));
  // No room: nothing.
  s.SetBounds(0, 0, 4, 4);
  for (TYxShapeKind k : {skCircle, skEllipse, skRectangle, skRoundRect, skSquare, skRoundSquare, skSVG}) {
    s.SetShape(k);
    EXPECT_TRUE(s.OutlinePolygon().empty()) << int(k);
  }
}

TEST_F(ShapeGeometry, TinyControlsDrawNothing) {
  for (TYxShapeKind k : {skCircle, skEllipse, skRectangle, skRoundRect, skSquare, skRoundSquare}) {
    // At 2 x 2 with no pen the circle's radius would be 1 - 1 = 0, and no kind may paint a single
    // pixel.
    TYxSkinShape* s = MakeShape(2, 2, k, false);
    s->Flush();
    EXPECT_TRUE(AllBackground(*s->Buffer())) << int(k);
    delete GetParentForm(s);
  }
}

TEST_F(ShapeGeometry, FillIsTranslucentOutlineIsNot) {
  TYxSkinShape* s = MakeShape(60, 40, skRectangle, true);
  s->SetAlpha(96);
  s->Flush();
  const TBitmap32& b = *s->Buffer();
  // The fill is blended over the backdrop at alpha 96; Over gives the expected mix, compared
  // within Near's tolerance.
  EXPECT_TRUE(Near(b.Pixel(30, 20), Over(kBack, Opaque(kFill), 96)));
  // Row 1 lies in the 2-wide outline, which stays exactly the pen colour: Alpha does not apply to
  // the outline.
  EXPECT_EQ(Hex32(b.Pixel(30, 1)), Hex32(Opaque(kPen)));
  // An invisible brush leaves the inside alone.
  s->Brush()->SetVisible(false);
  s->Flush();
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(30, 20)), Hex32(kBack));
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(30, 1)), Hex32(Opaque(kPen)));
  // Alpha 0 with a brush: nothing of the fill.
  s->Brush()->SetVisible(true);
  s->SetAlpha(0);
  s->Flush();
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(30, 20)), Hex32(kBack));
}

TEST_F(ShapeGeometry, PenStyles) {
  // The outline of a 100 x 60 rectangle with a 2-wide pen runs from (2, 2)
  // to the right along row 1..3; the fill starts at row 2.
  struct Case {
    TYxPenStyle Style;
    std::vector<int> On, Off;  // x positions on row 1
  };
  // Dots go 5 on and 3 off from x = 2: on 2 to 6, off 7 to 9, on 10 to 14, off 15 to 17, on 18 to
  // 22. Dashes go 21 on and 7 off: on 2 to 22, off 23 to 29, on 30 to 50, off 51 to 57.
  const Case cases[] = {
      {TYxPenStyle::psSolid, {3, 8, 26, 50, 96}, {}},
      // 5 on, 3 off from x = 2.
      {TYxPenStyle::psDot, {3, 6, 11, 19}, {8, 9, 16, 17}},
      // 21 on, 7 off from x = 2.
      {TYxPenStyle::psDash, {3, 22, 31, 50}, {24, 29, 52, 57}},
  };
  for (const Case& c : cases) {
    TYxSkinShape* s = MakeShape(100, 60, skRectangle, true);
    s->Pen()->SetStyle(c.Style);
    s->Flush();
    const TBitmap32& b = *s->Buffer();
    for (int x : c.On) EXPECT_EQ(Hex32(b.Pixel(x, 1)), Hex32(Opaque(kPen))) << int(c.Style) << " on " << x;
    for (int x : c.Off) {
      EXPECT_EQ(Hex32(b.Pixel(x, 1)), Hex32(kBack)) << int(c.Style) << " off " << x;
      // The fill shows in the gaps of the inner half of the stroke.
      EXPECT_EQ(Hex32(b.Pixel(x, 2)), Hex32(Opaque(kFill))) << int(c.Style) << " off " << x;
    }
    delete GetParentForm(s);
  }
}

// A square from (10, 10) to (50, 50) in the control's own pixel coordinates.
constexpr char16_t kSquarePath[] = u"M 10 10 L 50 10 L 50 50 L 10 50 Z";

TEST_F(ShapeGeometry, PathFigureInItsOwnCoordinates) {
  TYxSkinShape* s = MakeShape(65, 65, skSVG, true);
  s->SetSvgPath(kSquarePath);
  s->SetAlpha(100);
  // The pen style does not apply to path figures.
  s->Pen()->SetStyle(TYxPenStyle::psDash);
  s->Flush();
  const TBitmap32& b = *s->Buffer();
  EXPECT_TRUE(Near(b.Pixel(30, 30), Over(kBack, Opaque(kFill), 100)));
  // The 2-wide pen on the top edge y = 10 covers row 9; x starts at 12 and stops before 49, clear
  // of the corners.
  for (int x = 12; x < 49; ++x) EXPECT_EQ(Hex32(b.Pixel(x, 9)), Hex32(Opaque(kPen))) << x;
  // The right edge at x = 50 is checked down the same stretch, away from the corners.
  for (int y = 12; y < 49; ++y) EXPECT_EQ(Hex32(b.Pixel(50, y)), Hex32(Opaque(kPen))) << y;
  EXPECT_EQ(Hex32(b.Pixel(58, 58)), Hex32(kBack));
  EXPECT_EQ(Hex32(b.Pixel(5, 30)), Hex32(kBack));
  // Not scaled to the control: a larger control shows the same square.
  s->SetBounds(0, 0, 200, 200);
  s->Flush();
  // At 200 x 200 the centre (100, 100) lies outside the unscaled square, so the backdrop shows
  // there.
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(100, 100)), Hex32(kBack));
  EXPECT_TRUE(Near(s->Buffer()->Pixel(30, 30), Over(kBack, Opaque(kFill), 100)));
}

TEST_F(ShapeGeometry, PathFigureFillsWithTheAlternateRule) {
  TYxSkinShape* s = MakeShape(65, 65, skSVG, false);
  // A square with a square hole.
  s->SetSvgPath(u"M 5 5 H 60 V 60 H 5 Z M 20 20 H 45 V 45 H 20 Z");
  s->Flush();
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(10, 10)), Hex32(Opaque(kFill)));
  EXPECT_EQ(Hex32(s->Buffer()->Pixel(32, 32)), Hex32(kBack));
}

TEST_F(ShapeGeometry, BadPathDataDrawsNothing) {
  const char16_t* bad[] = {u"", u"   ", u"garbage", u"M", u"M 10", u"L 10 10 20 20", u"Z Z Z", u"M 10 10",
                           u"M 1e40 1e40 L -1e40 5 L 3 3 Z", u"M nan nan L 10 10 L 20 20 Z", u"M 10 10 C"};
  for (const char16_t* d : bad) {
    TYxSkinShape* s = MakeShape(65, 65, skSVG, true);
    s->SetSvgPath(d);
    s->Flush();
    // Only what a reader could make of it; for these: nothing at the
    // centre and nothing at all for the blank and unreadable ones.
    const std::u16string text(d);
    // Only the blank strings and these unreadable ones must leave every pixel as backdrop; the
    // others are only drawn, and that drawing must complete.
    if (text.find_first_not_of(u' ') == std::u16string::npos || text == u"garbage" || text == u"M" ||
        text == u"M 10" || text == u"Z Z Z" || text == u"M 10 10") {
      EXPECT_TRUE(AllBackground(*s->Buffer())) << std::string(text.begin(), text.end());
    }
    delete GetParentForm(s);
  }
}

TEST_F(ShapeGeometry, ChangesRepaint) {
  TYxSkinShape* s = MakeShape(65, 65, skCircle, false);
  TYxPen otherPen;
  otherPen.SetColor(clYellow);
  otherPen.SetVisible(true);
  otherPen.SetWidth(5);
  otherPen.SetStyle(TYxPenStyle::psDot);
  TYxBrush otherBrush;
  otherBrush.SetColor(clAqua);
  otherBrush.SetVisible(false);
  struct Step {
    const char* Name;
    std::function<void()> Change;
    bool Repaints;
  };
  // The steps run in order on one shape. RoundRadius does not repaint until the shape is rounded,
  // SvgPath not until it is a path figure, and SetPen with the values the pen already holds does
  // not repaint.
  const Step steps[] = {
      {"Alpha same", [&] { s->SetAlpha(255); }, false},
      {"Alpha", [&] { s->SetAlpha(10); }, true},
      {"Shape same", [&] { s->SetShape(skCircle); }, false},
      {"Shape", [&] { s->SetShape(skEllipse); }, true},
      {"RoundRadius, not rounded", [&] { s->SetRoundRadius(3); }, false},
      {"SvgPath, not a path", [&] { s->SetSvgPath(kSquarePath); }, false},
      {"Pen colour", [&] { s->Pen()->SetColor(clGreen); }, true},
      {"Pen width", [&] { s->Pen()->SetWidth(3); }, true},
      {"Pen style", [&] { s->Pen()->SetStyle(TYxPenStyle::psDash); }, true},
      {"Brush colour", [&] { s->Brush()->SetColor(clGreen); }, true},
      {"Brush visible", [&] { s->Brush()->SetVisible(false); }, true},
      {"SetPen", [&] { s->SetPen(&otherPen); }, true},
      {"SetPen again", [&] { s->SetPen(&otherPen); }, false},
      {"SetBrush", [&] { s->SetBrush(&otherBrush); }, true},
      {"Shape rounded", [&] { s->SetShape(skRoundSquare); }, true},
      {"RoundRadius, rounded", [&] { s->SetRoundRadius(9); }, true},
      {"RoundRadius same", [&] { s->SetRoundRadius(9); }, false},
      {"Shape path", [&] { s->SetShape(skSVG); }, true},
      {"SvgPath, a path", [&] { s->SetSvgPath(u"M 0 0 L 9 9 L 0 9 Z"); }, true},
      {"SvgPath same", [&] { s->SetSvgPath(u"M 0 0 L 9 9 L 0 9 Z"); }, false},
  };
  for (const Step& st : steps) {
    s->Flush();
    ASSERT_TRUE(s->BufferValid());
    st.Change();
    // A step counts as a repaint when the buffer flushed just before it is no longer valid.
    EXPECT_EQ(!s->BufferValid(), st.Repaints) << st.Name;
  }
  // SetPen and SetBrush copied the values, not the objects.
  EXPECT_NE(s->Pen(), &otherPen);
  EXPECT_EQ(s->Pen()->GetColor(), clYellow);
  EXPECT_EQ(s->Pen()->GetWidth(), 5);
  EXPECT_EQ(s->Pen()->GetStyle(), TYxPenStyle::psDot);
  EXPECT_TRUE(s->Pen()->GetVisible());
  EXPECT_EQ(s->Brush()->GetColor(), clAqua);
  EXPECT_FALSE(s->Brush()->GetVisible());
}

// ================================================================ circle shape

TEST_F(Shapes, CircleShapeDefaults) {
  TYxSkinCircleShape c(nullptr);
  EXPECT_EQ(c.Width(), 120);
  EXPECT_EQ(c.Height(), 120);
  EXPECT_EQ(c.Color(), TColor(0xEBB71C));
  EXPECT_TRUE(c.Picture().empty());
  EXPECT_EQ(c.Alpha(), 0);
  // TSides{} is the empty set, so a new circle shape has no border sides.
  EXPECT_EQ(c.BorderSides(), TSides{});
  EXPECT_EQ(c.ControlStyle, (TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                           csDoubleClicks, csReplicatable}));
}

TEST_F(Shapes, CircleShapeShowsItsPictureInsideTheCircleOnly) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TYxSkinCircleShape>(back, TRect(0, 0, 60, 60));
  c->SetColor(clWhite);
  // The picture is named by its resource identifier in the skin resources.
  c->SetPicture(u"YxSkinPreview_bkg");
  c->Flush();
  const TBitmap32& b = *c->Buffer();
  // Corners lie outside the circle: the background.
  for (TPoint p : {TPoint(0, 0), TPoint(59, 0), TPoint(0, 59), TPoint(59, 59), TPoint(4, 4)})
    EXPECT_EQ(Hex32(b.Pixel(p.X, p.Y)), Hex32(kBack)) << p.X << "," << p.Y;
  // The disc is opaque: neither the backdrop nor a blend with it.
  int differentFromWhite = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) {
      const TColor32 px = b.Pixel(x, y);
      EXPECT_EQ(AlphaComponent(px), 255);
      if (px != clWhite32) ++differentFromWhite;
    }
  EXPECT_GT(differentFromWhite, 0) << "the picture shows";
  // The panel's own fill and border are never drawn: with Alpha 255 and all
  // borders the corners still show the background.
  c->SetAlpha(255);
  c->SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
  c->Flush();
  EXPECT_EQ(Hex32(c->Buffer()->Pixel(0, 0)), Hex32(kBack));
  EXPECT_EQ(Hex32(c->Buffer()->Pixel(1, 1)), Hex32(kBack));
}

TEST_F(Shapes, CircleShapePictureOnItsColour) {
  // A small picture sits centred at the bottom on the circle's colour.
  TBackdrop* back = Backdrop();
  auto* c = Add<TYxSkinCircleShape>(back, TRect(0, 0, 80, 80));
  c->SetColor(clYellow);
  c->SetPicture(u"YxSkinSearch_icon");
  c->Flush();
  // (40, 12) is near the top of the disc, above a picture that sits at the bottom, so it shows the
  // circle's colour.
  EXPECT_EQ(Hex32(c->Buffer()->Pixel(40, 12)), Hex32(Opaque(clYellow)));
  EXPECT_EQ(Hex32(c->Buffer()->Pixel(1, 1)), Hex32(kBack));
  // SetColor only stores: the next repaint shows it.
  c->SetColor(clLime);
  EXPECT_TRUE(c->BufferValid());
  c->Invalidate();
  c->Flush();
  EXPECT_EQ(Hex32(c->Buffer()->Pixel(40, 12)), Hex32(Opaque(clLime)));
}

TEST_F(Shapes, CircleShapeWithoutPictureShowsOnlyTheBackground) {
  // An empty identifier and one that names no resource both leave the whole buffer as backdrop,
  // without even the coloured disc.
  for (const char16_t* id : {u"", u"NoSuchPicture"}) {
    TBackdrop* back = Backdrop();
    auto* c = Add<TYxSkinCircleShape>(back, TRect(0, 0, 50, 50));
    c->SetPicture(id);
    c->Flush();
    EXPECT_TRUE(AllBackground(*c->Buffer()));
    delete GetParentForm(back);
  }
}

TEST_F(Shapes, CircleShapeRepaintsForAPictureNotForAColour) {
  TBackdrop* back = Backdrop();
  auto* c = Add<TYxSkinCircleShape>(back, TRect(0, 0, 50, 50));
  c->Flush();
  // The picture is already empty, so setting it again leaves the buffer valid; a new identifier
  // invalidates it.
  c->SetPicture(u"");
  EXPECT_TRUE(c->BufferValid());
  c->SetPicture(u"YxSkinSearch_icon");
  EXPECT_FALSE(c->BufferValid());
  c->Flush();
  c->SetColor(clRed);
  EXPECT_TRUE(c->BufferValid());
}

// ================================================================ streaming

TEST_F(Shapes, AFormWithShapesStreamsBack) {
  // Each group of classes is registered so that the reader can resolve the class names in the
  // written text.
  RegisterYxSkinLineClasses();
  RegisterYxSkinShapeClasses();
  RegisterYxSkinCircleShapeClasses();
  RegisterYxSkinMarkerClasses();
  TForm* f = MakeForm(300, 200);
  f->SetName(u"Form1");
  auto* l = Add<TYxSkinLine>(f, TRect(10, 10, 110, 13));
  l->SetName(u"Line1");
  // The 100 x 3 line turns vertical here, which the read-back copy must keep as 3 x 100.
  l->SetKind(lkVertical);
  l->SetStyle(TYxPenStyle::psDash);
  l->SetGradientAlign(TGradientAlign::gaRight);
  l->SetGradientSize(25);
  l->SetColor(clRed);
  auto* s = Add<TYxSkinShape>(f, TRect(20, 20, 90, 70));
  s->SetName(u"Shape1");
  s->SetShape(skSVG);
  s->SetSvgPath(kSquarePath);
  s->SetAlpha(77);
  s->SetRoundRadius(3);
  s->Pen()->SetVisible(true);
  s->Pen()->SetStyle(TYxPenStyle::psDot);
  s->Brush()->SetColor(clNavy);
  auto* c = Add<TYxSkinCircleShape>(f, TRect(100, 20, 160, 80));
  c->SetName(u"Circle1");
  c->SetPicture(u"YxSkinSearch_icon");
  c->SetColor(clTeal);
  // The marker is created with the form as owner only, so it is written and read as a component of
  // the form.
  auto* m = new TYxSkinCircleMarker(f);
  m->SetName(u"Marker1");
  m->SetText(u"12");
  m->SetX(4);
  m->SetRoundSize(5);
  m->SetAlpha(200);
  m->Brush()->SetColor(clMaroon);
  m->Font()->SetSize(11);

  const std::string text = WriteComponentToText(f);
  // "Alpha = 0" and "BorderSides = []" appear because the circle shape's declared defaults are the
  // panel's 192 and 15, not its own values.
  for (const char* piece : {"object Line1: TYxSkinLine", "Kind = lkVertical", "Style = psDash", "GradientSize = 25",
                            "object Shape1: TYxSkinShape", "Shape = skSVG", "Alpha = 77", "Pen.Visible = True",
                            "Pen.Style = psDot", "object Circle1: TYxSkinCircleShape", "Alpha = 0",
                            "BorderSides = []", "Picture = 'YxSkinSearch_icon'", "object Marker1: TYxSkinCircleMarker",
                            "Text = '12'", "RoundSize = 5"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

  TForm* g = nullptr;
  Application()->CreateForm(g);
  delete f;
  // The copy g reads the text after f has been deleted, so its components carry the names Line1
  // and so on.
  ReadComponentFromText(text, g);
  auto* l2 = dynamic_cast<TYxSkinLine*>(g->FindComponent(u"Line1"));
  auto* s2 = dynamic_cast<TYxSkinShape*>(g->FindComponent(u"Shape1"));
  auto* c2 = dynamic_cast<TYxSkinCircleShape*>(g->FindComponent(u"Circle1"));
  auto* m2 = dynamic_cast<TYxSkinCircleMarker*>(g->FindComponent(u"Marker1"));
  ASSERT_TRUE(l2 && s2 && c2 && m2) << text;
  EXPECT_EQ(l2->Kind(), lkVertical);
  EXPECT_EQ(l2->Width(), 3);
  EXPECT_EQ(l2->Height(), 100);
  EXPECT_EQ(l2->Color(), clRed);
  EXPECT_EQ(l2->GradientAlign(), TGradientAlign::gaRight);
  EXPECT_EQ(s2->Shape(), skSVG);
  EXPECT_EQ(s2->SvgPath(), kSquarePath);
  EXPECT_EQ(s2->Alpha(), 77);
  EXPECT_EQ(s2->RoundRadius(), 3);
  EXPECT_TRUE(s2->Pen()->GetVisible());
  // Pen colour and width were never set on Shape1 and come back as the pen's defaults.
  EXPECT_EQ(s2->Pen()->GetColor(), TColor(0x566FF8));
  EXPECT_EQ(s2->Pen()->GetWidth(), 2);
  EXPECT_EQ(s2->Pen()->GetStyle(), TYxPenStyle::psDot);
  EXPECT_EQ(s2->Brush()->GetColor(), clNavy);
  EXPECT_EQ(c2->Picture(), u"YxSkinSearch_icon");
  EXPECT_EQ(c2->Color(), clTeal);
  EXPECT_EQ(c2->Alpha(), 0);
  EXPECT_EQ(c2->BorderSides(), TSides{});
  EXPECT_EQ(m2->Text(), u"12");
  EXPECT_EQ(m2->X(), 4);
  EXPECT_EQ(m2->RoundSize(), 5);
  EXPECT_EQ(m2->Alpha(), 200);
  EXPECT_EQ(m2->Brush()->Color(), clMaroon);
  EXPECT_EQ(m2->Font()->Size(), 11);
  // Writing the read copy must give the very same text, so a read and write round trip keeps every
  // value.
  EXPECT_EQ(WriteComponentToText(g), text);
}

// ================================================================ pictures

TEST_F(Shapes, Goldens) {
  struct Shot {
    const char* Path;
    int W, H;
    std::function<void(TBackdrop*)> Make;
  };
  const Shot shots[] = {
      {"yxskin/TYxSkinLine/kinds", 120, 64,
       [&](TBackdrop* b) {
         Add<TYxSkinLine>(b, TRect(4, 6, 116, 9));
         auto* l = Add<TYxSkinLine>(b, TRect(4, 16, 116, 20));
         l->SetStyle(TYxPenStyle::psDash);
         l->SetGradientAlign(TGradientAlign::gaLeft);
         l->SetGradientStartColor(TColor(0x1E8CFF));
         l = Add<TYxSkinLine>(b, TRect(4, 28, 116, 31));
         l->SetStyle(TYxPenStyle::psDot);
         l->SetActiveGradient(false);
         l->SetColor(TColor(0x6B4A1E));
         for (TGradientAlign a : {TGradientAlign::gaCenter, TGradientAlign::gaLeft, TGradientAlign::gaRight}) {
           // The three vertical lines stand 20 pixels apart, placed by their align's ordinal.
           const int x = 30 + 20 * int(a);
           l = Add<TYxSkinLine>(b, TRect(x, 36, x + 4, 62));
           l->SetKind(lkVertical);
           l->SetGradientAlign(a);
           l->SetGradientSize(40);
         }
       }},
      {"yxskin/TYxSkinShape/kinds", 200, 96,
       [&](TBackdrop* b) {
         const TYxShapeKind kinds[] = {skCircle, skEllipse, skRectangle, skRoundRect, skSquare, skRoundSquare, skSVG};
         int i = 0;
         for (TYxShapeKind k : kinds) {
           // Four shapes per row 48 pixels apart, so the seven kinds fill one row of four and one
           // of three.
           const int x = 4 + (i % 4) * 48, y = 4 + (i / 4) * 48;
           // The ellipse is made 30 tall so it differs from the circle, whose control is square.
           auto* s = Add<TYxSkinShape>(b, TRect(x, y, x + 44, y + (k == skEllipse ? 30 : 44)));
           s->SetShape(k);
           s->SetAlpha(160);
           s->Brush()->SetColor(TColor(0x46C4FF));
           // Shapes at even indices show their pen; index 2 (the rectangle) dashes and index 4
           // (the square) dots.
           s->Pen()->SetVisible(i % 2 == 0);
           s->Pen()->SetStyle(i == 2 ? TYxPenStyle::psDash : i == 4 ? TYxPenStyle::psDot : TYxPenStyle::psSolid);
           s->SetRoundRadius(6);
           // Every shape gets the star path; only the skSVG one draws it.
           s->SetSvgPath(u"M 22 4 L 27 17 L 40 17 L 29 25 L 33 39 L 22 30 L 11 39 L 15 25 L 4 17 L 17 17 Z");
           ++i;
         }
       }},
      {"yxskin/TYxSkinCircleShape/picture", 96, 64,
       [&](TBackdrop* b) {
         auto* c = Add<TYxSkinCircleShape>(b, TRect(4, 4, 60, 60));
         c->SetPicture(u"YxSkinPreview_bkg");
         c = Add<TYxSkinCircleShape>(b, TRect(64, 20, 92, 48));
         c->SetPicture(u"YxSkinSearch_icon");
       }},
  };
  for (const Shot& s : shots) {
    TBackdrop* back = Backdrop(clWhite, true, s.W, s.H);
    s.Make(back);
    TBitmap32 shot(s.W, s.H);
    // The shot starts as a copy of the backdrop's pixels, and each child's picture is drawn over
    // it at the child's position.
    shot.Assign(*back->Buffer());
    for (int i = 0; i < back->ControlCount(); ++i) {
      // Every child of the backdrop must be a skinned control; anything else stops the test.
      auto* c = dynamic_cast<TYxSkinCustomControl*>(back->Controls(i));
      ASSERT_NE(c, nullptr);
      c->Flush();
      shot.Draw(c->Left(), c->Top(), *c->BackgroundPicture());
    }
    EXPECT_GOLDEN(shot, s.Path);
    delete GetParentForm(back);
  }
}

}  // namespace
}  // namespace yx
