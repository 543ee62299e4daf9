// Pixel rules of the region constructors.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <climits>
#include <numbers>
#include <random>

#include "platform/win/Regions.h"
#include "tests/win/RegionsTestUtil.h"

using namespace yx;
using yx::test::Ascii;
using yx::test::CanonicalFormOf;
using yx::test::PixelGrid;
using yx::test::Rasterize;
using yx::test::RgnPtr;

namespace {

// Each product is widened to 64 bits before multiplying, so one rectangle wider and taller than
// about 46,341 pixels cannot overflow int. The sum is the pixel count only while the rectangles do
// not overlap, as in the canonical lists these tests check.
int64_t Area(const TRegion& R) {
  int64_t a = 0;
  for (const TRect& r : R.Rects()) a += int64_t(r.Width()) * r.Height();
  return a;
}

// The rounded rectangle straight from its definition: a pixel of the box
// (right column and bottom row left out) is in when its centre, measured
// from the nearest corner-ellipse centre where it lies beyond one, is inside
// or on that ellipse. Halves are exact in doubles at these sizes.
PixelGrid RoundRectReference(int L, int T, int R, int B, int W, int H, TRect Area) {
  // The grid covers the caller's whole window, so pixels outside the box stay clear and a region
  // that spills over compares unequal.
  PixelGrid g(Area);
  // bw and bh span the box less its right column and bottom row. For example L=0, R=9 gives bw=8.
  const double bw = R - 1 - L, bh = B - 1 - T;
  const double a = W / 2.0, b = H / 2.0;
  // The corner-ellipse centres are inset by the semi-axes from each side. With L=0, bw=8, W=4:
  // a=2, cxl=2, cxr=6.
  const double cxl = L + a, cxr = L + bw - a, cyt = T + b, cyb = T + bh - b;
  for (int y = T; y < B - 1; ++y)
    for (int x = L; x < R - 1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // A centre between the two ellipse centres lies on a straight side and gets dx=0; only the
      // distance beyond the nearer centre counts.
      const double dx = px < cxl ? px - cxl : px > cxr ? px - cxr : 0.0;
      const double dy = py < cyt ? py - cyt : py > cyb ? py - cyb : 0.0;
      // This is (dx/a)^2 + (dy/b)^2 <= 1 multiplied through by a^2 b^2, which avoids a division.
      // Trace for box (0,0,9,7) with 4x4 corners: pixel (0,0) has dx=dy=-1.5, and 2.25*4 + 2.25*4
      // = 18 > 16, so it is out. Pixel (1,0) has dx=-0.5, giving 1 + 9 = 10 <= 16, so it is in.
      // This matches the first row of the picture test.
      if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) g.Set(x, y);
    }
  return g;
}

// The region mirrored left-right or top-bottom inside Box.
RgnPtr Mirrored(const TRegion& R, TRect box, bool Horizontal) {
  // The mirror is built as a union of reflected rectangles onto an empty region, so the result
  // goes through the library's own merging.
  RgnPtr m(CreateRectRgn(0, 0, 0, 0));
  for (const TRect& r : R.Rects()) {
    // A half-open span [l, r) reflects to [Left+Right-r, Left+Right-l). In box 0..10, span [1,3)
    // becomes [7,9): pixel 1 lands on 8 and pixel 2 on 7.
    TRect f = Horizontal ? Rect(box.Left + box.Right - r.Right, r.Top, box.Left + box.Right - r.Left, r.Bottom)
                         : Rect(r.Left, box.Top + box.Bottom - r.Bottom, r.Right, box.Top + box.Bottom - r.Top);
    m->UnionWith(f);
  }
  return m;
}

}  // namespace

TEST(RegionShapes, RectangleCoversLeftTopInclusiveRightBottomExclusive) {
  // In holds the corners as passed. Box is the bounding box GetRgnBox must report, and Type is its
  // expected return value.
  struct Case {
    TRect In;
    TRect Box;
    int Type;
  };
  const Case cases[] = {
      {Rect(2, 3, 6, 5), Rect(2, 3, 6, 5), SIMPLEREGION},
      {Rect(6, 5, 2, 3), Rect(2, 3, 6, 5), SIMPLEREGION},  // both corners swapped
      {Rect(6, 3, 2, 5), Rect(2, 3, 6, 5), SIMPLEREGION},  // only x swapped
      {Rect(-4, -2, -1, 1), Rect(-4, -2, -1, 1), SIMPLEREGION},
      {Rect(3, 3, 3, 9), TRect(), NULLREGION},
      {Rect(3, 3, 9, 3), TRect(), NULLREGION},
      {Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), SIMPLEREGION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.In.Left << "," << c.In.Top << "," << c.In.Right << "," << c.In.Bottom);
    RgnPtr r(CreateRectRgn(c.In.Left, c.In.Top, c.In.Right, c.In.Bottom));
    RgnPtr ri(CreateRectRgnIndirect(c.In));
    ASSERT_TRUE(r && ri);
    // The box is pre-filled with 9s so the empty cases prove GetRgnBox writes the empty rectangle
    // rather than leaving the old value.
    TRect box(9, 9, 9, 9);
    EXPECT_EQ(GetRgnBox(r.get(), &box), c.Type);
    EXPECT_EQ(box, c.Box);
    // Both constructors must agree, including on the swapped-corner inputs.
    EXPECT_TRUE(EqualRgn(r.get(), ri.get()));
    // The window reaches past every case, including the negative one at -4, so pixels that leak
    // outside the expected box show as differences.
    PixelGrid expected(Rect(-6, -6, 10, 10));
    for (int y = c.Box.Top; y < c.Box.Bottom; ++y)
      for (int x = c.Box.Left; x < c.Box.Right; ++x) expected.Set(x, y);
    EXPECT_EQ(Rasterize(*r, expected.Area), expected);
    // The point query is compared pixel by pixel too, so the rectangle list and PtInRegion must
    // agree on the excluded right column and bottom row.
    for (int y = -6; y < 10; ++y)
      for (int x = -6; x < 10; ++x) ASSERT_EQ(PtInRegion(r.get(), x, y) != 0, expected.Get(x, y)) << x << "," << y;
  }
}

TEST(RegionShapes, AsciiPictures) {
  struct Case {
    const char* Name;
    HRGN Rgn;
    TRect Area;
    const char* Picture;
  };
  // All handles are created while the array is built; each is then taken over by an RgnPtr in the
  // loop below.
  const Case cases[] = {
      {"ellipse 7x5 from (0,0,8,6)", CreateEllipticRgn(0, 0, 8, 6), Rect(0, 0, 8, 6),
       ".#####..\n"
       "#######.\n"
       "#######.\n"
       "#######.\n"
       ".#####..\n"
       "........\n"},
      {"circle 10x10", CreateEllipticRgn(0, 0, 11, 11), Rect(0, 0, 10, 10),
       "...####...\n"
       ".########.\n"
       ".########.\n"
       "##########\n"
       "##########\n"
       "##########\n"
       "##########\n"
       ".########.\n"
       ".########.\n"
       "...####...\n"},
      {"8x6 window with 4x4 corners", CreateRoundRectRgn(0, 0, 9, 7, 4, 4), Rect(0, 0, 9, 7),
       ".######..\n"
       "########.\n"
       "########.\n"
       "########.\n"
       "########.\n"
       ".######..\n"
       ".........\n"},
      {"12x10 with 8x8 corners", CreateRoundRectRgn(0, 0, 13, 11, 8, 8), Rect(0, 0, 12, 10),
       "..########..\n"
       ".##########.\n"
       "############\n"
       "############\n"
       "############\n"
       "############\n"
       "############\n"
       "############\n"
       ".##########.\n"
       "..########..\n"},
      {"corners of different width and height", CreateRoundRectRgn(0, 0, 11, 7, 8, 4), Rect(0, 0, 10, 6),
       ".########.\n"
       "##########\n"
       "##########\n"
       "##########\n"
       "##########\n"
       ".########.\n"},
      {"triangle", CreatePolygonRgn(std::vector<TPoint>{{0, 0}, {8, 0}, {0, 8}}.data(), 3, ALTERNATE),
       Rect(0, 0, 8, 8),
       "#######.\n"
       "######..\n"
       "#####...\n"
       "####....\n"
       "###.....\n"
       "##......\n"
       "#.......\n"
       "........\n"},
      {"diamond", CreatePolygonRgn(std::vector<TPoint>{{4, 0}, {8, 4}, {4, 8}, {0, 4}}.data(), 4, WINDING),
       Rect(0, 0, 8, 8),
       "...#....\n"  // left edges are in, right edges out
       "..###...\n"
       ".#####..\n"
       "#######.\n"
       "#######.\n"
       ".#####..\n"
       "..###...\n"
       "...#....\n"},
  };
  // CanonicalFormOf also fails when any pixel falls outside the window. The 10x10 window for the
  // 11x11 circle therefore checks that its last column and row are empty.
  for (const Case& c : cases) {
    RgnPtr r(c.Rgn);
    ASSERT_TRUE(r) << c.Name;
    EXPECT_EQ(Ascii(*r, c.Area), c.Picture) << c.Name;
    EXPECT_TRUE(CanonicalFormOf(*r, c.Area)) << c.Name;
  }
}

TEST(RegionShapes, RoundRectMatchesTheCornerEllipseDefinition) {
  // Every box up to 20 x 20 with every corner size, at an origin off zero so
  // that negative coordinates are covered too.
  const int L = -7, T = -3;
  // Heights step by 1 up to 6, then by 3 (1..6, 9, 12, 15, 18). Corner heights step by 1 up to 6,
  // then by 2. Corner widths take every value from 2 to the box width.
  for (int bw = 1; bw <= 20; ++bw)
    for (int bh = 1; bh <= 20; bh += (bh < 6 ? 1 : 3))
      for (int w = 2; w <= bw; ++w)
        for (int h = 2; h <= bh; h += (h < 6 ? 1 : 2)) {
          // One is added to the right and bottom because the constructor leaves out its last
          // column and row, so the pixel box is bw x bh.
          RgnPtr r(CreateRoundRectRgn(L, T, L + bw + 1, T + bh + 1, w, h));
          ASSERT_TRUE(r);
          // The window has a one-pixel margin on every side, so any pixel set outside the box is
          // caught.
          const TRect area = Rect(L - 1, T - 1, L + bw + 2, T + bh + 2);
          PixelGrid expected = RoundRectReference(L, T, L + bw + 1, T + bh + 1, w, h, area);
          ASSERT_EQ(Rasterize(*r, area), expected) << "box " << bw << "x" << bh << " corners " << w << "x" << h
                                                   << "\n" << Ascii(*r, area) << "expected\n" << Ascii(expected);
          ASSERT_TRUE(CanonicalFormOf(*r, area));
        }
}

TEST(RegionShapes, EllipseIsTheRoundRectWithWholeBoxCorners) {
  for (int bw = 1; bw <= 30; ++bw)
    for (int bh = 1; bh <= 30; ++bh) {
      RgnPtr e(CreateEllipticRgn(2, 1, 2 + bw + 1, 1 + bh + 1));
      // Corners are given in the opposite order, so the indirect form must also normalise the box.
      RgnPtr ei(CreateEllipticRgnIndirect(Rect(2 + bw + 1, 1 + bh + 1, 2, 1)));  // swapped corners
      // Corner sizes equal to the whole pixel box make the corner ellipses meet in the middle,
      // leaving no straight sides.
      RgnPtr rr(CreateRoundRectRgn(2, 1, 2 + bw + 1, 1 + bh + 1, bw, bh));
      ASSERT_TRUE(e && ei && rr);
      ASSERT_TRUE(EqualRgn(e.get(), rr.get())) << bw << "x" << bh;
      ASSERT_TRUE(EqualRgn(e.get(), ei.get())) << bw << "x" << bh;
      // The window runs from 0 to bw+5, which covers the box starting at (2,1) with a margin on
      // every side.
      const TRect area = Rect(0, 0, bw + 5, bh + 5);
      ASSERT_EQ(Rasterize(*e, area), RoundRectReference(2, 1, 2 + bw + 1, 1 + bh + 1, bw, bh, area))
          << bw << "x" << bh << "\n" << Ascii(*e, area);
    }
}

TEST(RegionShapes, EllipsesAndRoundRectsAreSymmetric) {
  // Widths step by 1 up to 24, then by 7 (24, 31, ..., 59); heights step by 5 after 24.
  for (int bw = 1; bw <= 64; bw += (bw < 24 ? 1 : 7))
    for (int bh = 1; bh <= 64; bh += (bh < 24 ? 1 : 5)) {
      // The round-rect corner sizes grow with the box, so the corner-to-box ratios vary across the
      // sweep.
      const HRGN shapes[] = {CreateEllipticRgn(-3, 5, -3 + bw + 1, 5 + bh + 1),
                             CreateRoundRectRgn(-3, 5, -3 + bw + 1, 5 + bh + 1, bw / 2 + 1, bh / 3 + 2)};
      for (HRGN h : shapes) {
        RgnPtr r(h);
        ASSERT_TRUE(r);
        // Thin ellipses can lose whole end rows (no pixel centre inside),
        // so mirror inside the nominal box, not the region's own.
        const TRect box = Rect(-3, 5, -3 + bw, 5 + bh);
        // If the region's bounding box survives intersection with the nominal box unchanged, the
        // region lies inside that box.
        TRect own;
        IntersectRect(own, r->Box(), box);
        EXPECT_EQ(own, r->Box()) << "inside its box";
        EXPECT_FALSE(r->IsEmpty()) << bw << "x" << bh;
        EXPECT_TRUE(r->Equals(*Mirrored(*r, box, true))) << "left-right " << bw << "x" << bh << "\n"
                                                    << Ascii(*r, r->Box());
        EXPECT_TRUE(r->Equals(*Mirrored(*r, box, false))) << "top-bottom " << bw << "x" << bh << "\n"
                                                     << Ascii(*r, r->Box());
      }
    }
}

// The exact area is pi times the semi-axes bw/2 and bh/2. For 20x20 that is 314.16, with a
// tolerance of 0.25*40 = 10 pixels.
TEST(RegionShapes, EllipseAreaIsCloseToPiAB) {
  // A row of the centre rule differs from the exact chord by less than one
  // pixel at each end, and the differences mostly cancel.
  for (int bw : {20, 33, 64, 101, 250, 400})
    for (int bh : {20, 47, 128, 399}) {
      RgnPtr e(CreateEllipticRgn(0, 0, bw + 1, bh + 1));
      const double exact = std::numbers::pi * bw * bh / 4.0;
      const double area = double(Area(*e));
      EXPECT_LT(std::abs(area - exact), 0.25 * (bw + bh)) << bw << "x" << bh << " area " << area << " exact " << exact;
    }
}

TEST(RegionShapes, LargeEllipseCostsOneBandPerRowAtMost) {
  const auto t0 = std::chrono::steady_clock::now();
  // The pixel box runs from -10000 to 10000, a 20000-pixel square centred on 0.
  RgnPtr e(CreateEllipticRgn(-10000, -10000, 10001, 10001));  // radius 10,000
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Box(), Rect(-10000, -10000, 10000, 10000));
  // There are 20000 rows. With at most one rectangle per row, 20000 is the ceiling; merging equal
  // rows into bands can only lower it.
  EXPECT_LE(e->Rects().size(), 20000u);  // an ellipse row is one run
  EXPECT_GT(e->Rects().size(), 10000u) << "the outline changes on most rows";
  EXPECT_NEAR(double(Area(*e)), std::numbers::pi * 1e8, 2e4);
  EXPECT_TRUE(TRegion::IsCanonical(e->Rects()));
  EXPECT_TRUE(PtInRegion(e.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(e.get(), -10000, -1));
  EXPECT_FALSE(PtInRegion(e.get(), -10000, -10000));
  // The centre of pixel (7072,7072) is 7072.5 from each axis; 2*7072.5^2 = 100,040,512.5 exceeds
  // 1e8, so the pixel is out. For (7070,7070), 2*7070.5^2 = 99,983,940.5, so it is in.
  EXPECT_FALSE(PtInRegion(e.get(), 7072, 7072)) << "just outside the diagonal";
  EXPECT_TRUE(PtInRegion(e.get(), 7070, 7070)) << "just inside the diagonal";
  EXPECT_LT(ms, 2000.0);
}

// An empty Same gives a null region, so that case demands an empty result.
TEST(RegionShapes, RoundRectDegenerateCornersAndArguments) {
  struct Case {
    const char* Name;
    int L, T, R, B, W, H;
    // The "box of one column" case passes 3..4, which leaves a pixel box of zero width once the
    // right column is dropped.
    TRect Same;  // the plain rectangle the region must equal, or empty for "ellipse of the box"
  };
  const Case cases[] = {
      {"no corners", 0, 0, 10, 8, 0, 0, Rect(0, 0, 9, 7)},
      {"width 1", 0, 0, 10, 8, 1, 6, Rect(0, 0, 9, 7)},
      {"height 1", 0, 0, 10, 8, 6, 1, Rect(0, 0, 9, 7)},
      {"swapped box", 10, 8, 0, 0, 0, 0, Rect(0, 0, 9, 7)},
      {"one pixel box", 3, 3, 5, 5, 2, 2, Rect(3, 3, 4, 4)},
      {"box of one column", 3, 3, 4, 9, 4, 4, TRect()},
  };
  for (const Case& c : cases) {
    RgnPtr r(CreateRoundRectRgn(c.L, c.T, c.R, c.B, c.W, c.H));
    ASSERT_TRUE(r) << c.Name;
    RgnPtr expected(CreateRectRgnIndirect(c.Same));
    EXPECT_TRUE(EqualRgn(r.get(), expected.get())) << c.Name << "\n" << Ascii(*r, Rect(-1, -1, 12, 10));
  }
  // Oversized corners clamp to the box, giving the ellipse; negative sizes
  // act as their magnitude.
  RgnPtr ellipse(CreateEllipticRgn(0, 0, 17, 12));
  // These cases cover exactly the pixel box (16x11), larger sizes, both int extremes and a negated
  // pair. All must equal the plain ellipse.
  for (auto [w, h] : {std::pair{16, 11}, {100, 100}, {INT_MAX, INT_MAX}, {-16, -11}, {INT_MIN, INT_MIN}}) {
    RgnPtr r(CreateRoundRectRgn(0, 0, 17, 12, w, h));
    ASSERT_TRUE(r);
    EXPECT_TRUE(EqualRgn(r.get(), ellipse.get())) << w << "x" << h;
  }
  // Only the width is negated here, so the sign of one argument alone must not matter either.
  RgnPtr neg(CreateRoundRectRgn(0, 0, 17, 12, -6, 4)), pos(CreateRoundRectRgn(0, 0, 17, 12, 6, 4));
  EXPECT_TRUE(EqualRgn(neg.get(), pos.get()));
  // An empty box.
  for (const TRect& b : {Rect(4, 4, 4, 9), Rect(4, 4, 5, 4), Rect(4, 4, 4, 4)}) {
    RgnPtr e(CreateEllipticRgnIndirect(b));
    RgnPtr rr(CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, 3, 3));
    ASSERT_TRUE(e && rr);
    EXPECT_EQ(e->Type(), NULLREGION);
    EXPECT_EQ(rr->Type(), NULLREGION);
  }
}

TEST(RegionShapes, SkinWindowShapes) {
  // The form shapes skins give their windows, for a W x H window.
  const int W = 40, H = 30;
  RgnPtr rounded(CreateRoundRectRgn(0, 0, W + 1, H + 1, 4, 4));
  EXPECT_EQ(rounded->Box(), Rect(0, 0, W, H));
  // With 4x4 corners only the outermost corner pixel fails the ellipse test (as in the trace for
  // RoundRectReference), giving 4 pixels lost.
  EXPECT_EQ(Area(*rounded), int64_t(W) * H - 4) << "one pixel cut at each corner";
  for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}})
    EXPECT_FALSE(PtInRegion(rounded.get(), x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {W - 2, 0}, {W - 1, 1}, {1, H - 1}, {W - 1, H - 2}})
    EXPECT_TRUE(PtInRegion(rounded.get(), x, y)) << x << "," << y;
  // Rounded top, square bottom: union with the bottom strip.
  RgnPtr strip(CreateRectRgn(0, H - 10, W + 1, H + 1));
  // The union is more than one rectangle because the rounded top rows stay narrower, so
  // COMPLEXREGION is expected.
  EXPECT_EQ(CombineRgn(rounded.get(), rounded.get(), strip.get(), RGN_OR), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(rounded.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(rounded.get(), 0, H - 1));
  EXPECT_TRUE(PtInRegion(rounded.get(), W, H)) << "the strip reaches one pixel beyond the window";
}

TEST(RegionShapes, PolygonsMatchCentreSamplingOnRandomOutlines) {
  // The fixed seed makes every iteration, and any failure it prints, reproducible.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> coord(-4, 28), npts(3, 9);
  // Coordinates lie in -4..28, and the window covers -6..30, so every pixel a polygon can reach is
  // inside it.
  const TRect area = Rect(-6, -6, 31, 31);
  for (int iter = 0; iter < 300; ++iter) {
    // There are one to three polygons. A single polygon goes through CreatePolygonRgn; more go
    // through CreatePolyPolygonRgn with per-polygon counts.
    std::vector<std::vector<TPoint>> polys(1 + iter % 3);
    std::vector<TPoint> flat;
    std::vector<int> counts;
    for (auto& p : polys) {
      const int n = npts(rng);
      for (int i = 0; i < n; ++i) p.push_back(Point(coord(rng), coord(rng)));
      flat.insert(flat.end(), p.begin(), p.end());
      counts.push_back(n);
    }
    for (int mode : {ALTERNATE, WINDING}) {
      RgnPtr r(polys.size() == 1 ? CreatePolygonRgn(flat.data(), int(flat.size()), mode)
                                 : CreatePolyPolygonRgn(flat.data(), counts.data(), int(counts.size()), mode));
      ASSERT_TRUE(r);
      PixelGrid expected(area);
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
          if (yx::test::CentreInPolygons(x, y, polys, mode)) expected.Set(x, y);
      ASSERT_EQ(Rasterize(*r, area), expected) << "iteration " << iter << " mode " << mode << "\n"
                                               << Ascii(*r, area) << "expected\n" << Ascii(expected);
      ASSERT_TRUE(CanonicalFormOf(*r, area));
    }
  }
}

TEST(RegionShapes, PolygonRules) {
  // A traced rectangle in either direction is the rectangle region.
  const std::vector<TPoint> cw = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
  const std::vector<TPoint> ccw = {{2, 3}, {2, 9}, {12, 9}, {12, 3}};
  RgnPtr rect(CreateRectRgn(2, 3, 12, 9));
  for (const auto* pts : {&cw, &ccw})
    for (int mode : {ALTERNATE, WINDING}) {
      RgnPtr p(CreatePolygonRgn(pts->data(), 4, mode));
      EXPECT_TRUE(EqualRgn(p.get(), rect.get()));
    }
  // Pentagram: the inner pentagon is crossed twice, so only WINDING fills it.
  const std::vector<TPoint> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  RgnPtr alt(CreatePolygonRgn(star.data(), 5, ALTERNATE)), wind(CreatePolygonRgn(star.data(), 5, WINDING));
  EXPECT_FALSE(PtInRegion(alt.get(), 20, 22));
  EXPECT_TRUE(PtInRegion(wind.get(), 20, 22));
  EXPECT_TRUE(PtInRegion(alt.get(), 20, 5)) << "a point of the star";
  RgnPtr diff(CreateRectRgn(0, 0, 0, 0));
  // An empty difference means every ALTERNATE pixel is also a WINDING pixel.
  EXPECT_EQ(CombineRgn(diff.get(), alt.get(), wind.get(), RGN_DIFF), NULLREGION) << "ALTERNATE is inside WINDING";
  // Nested squares: same orientation makes a hole only under ALTERNATE;
  // opposite orientation makes a hole under both.
  const std::vector<TPoint> same = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  // Here the inner square is reversed, so the winding inside is 0 and both modes leave the hole.
  const std::vector<TPoint> opposite = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {3, 7}, {7, 7}, {7, 3}};
  const int counts[] = {4, 4};
  RgnPtr ring(CreateRectRgn(0, 0, 10, 10)), hole(CreateRectRgn(3, 3, 7, 7));
  // ring becomes the 10x10 square minus the 4x4 hole, the shape every hole case must equal.
  CombineRgn(ring.get(), ring.get(), hole.get(), RGN_DIFF);
  struct Case {
    const std::vector<TPoint>* Pts;
    int Mode;
    bool Hole;
  };
  for (const Case& c : {Case{&same, ALTERNATE, true}, Case{&same, WINDING, false}, Case{&opposite, ALTERNATE, true},
                        Case{&opposite, WINDING, true}}) {
    RgnPtr r(CreatePolyPolygonRgn(c.Pts->data(), counts, 2, c.Mode));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Equals(*ring), c.Hole) << "mode " << c.Mode;
    EXPECT_EQ(PtInRegion(r.get(), 5, 5) != 0, !c.Hole);
  }
  // Moving the outline moves the region by the same amount.
  std::vector<TPoint> moved = star;
  for (TPoint& p : moved) p = Point(p.X - 17, p.Y + 5);
  RgnPtr m(CreatePolygonRgn(moved.data(), 5, WINDING));
  // OffsetRgn moves wind in place, so after this call it is compared as the moved star.
  OffsetRgn(wind.get(), -17, 5);
  EXPECT_TRUE(EqualRgn(m.get(), wind.get()));
}

TEST(RegionShapes, PolygonArgumentsAndDegenerateOutlines) {
  const TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Null points, negative counts and modes other than ALTERNATE and WINDING yield no handle at
  // all.
  EXPECT_EQ(CreatePolygonRgn(nullptr, 4, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(pts, -1, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(pts, 4, 0), nullptr);
  EXPECT_EQ(CreatePolygonRgn(pts, 4, 3), nullptr);
  const int badCounts[] = {4, -2};
  EXPECT_EQ(CreatePolyPolygonRgn(pts, badCounts, 2, WINDING), nullptr);
  EXPECT_EQ(CreatePolyPolygonRgn(pts, nullptr, 1, WINDING), nullptr);
  EXPECT_EQ(CreatePolyPolygonRgn(pts, badCounts, -1, WINDING), nullptr);
  struct Case {
    const char* Name;
    std::vector<TPoint> Pts;
  };
  // Unlike bad arguments, degenerate outlines must give a valid handle to an empty region.
  const Case empties[] = {
      {"no points", {}},
      {"one point", {{3, 3}}},
      {"two points", {{3, 3}, {9, 9}}},
      {"flat horizontal", {{0, 5}, {10, 5}, {20, 5}}},
      {"flat vertical", {{5, 0}, {5, 10}, {5, 20}}},
      {"collinear slanted", {{0, 0}, {5, 5}, {10, 10}}},
      {"all the same point", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}},
      {"thinner than a pixel centre", {{0, 0}, {10, 0}, {10, 0}, {0, 0}}},
  };
  for (const Case& c : empties)
    for (int mode : {ALTERNATE, WINDING}) {
      RgnPtr r(CreatePolygonRgn(c.Pts.data(), int(c.Pts.size()), mode));
      ASSERT_TRUE(r) << c.Name;
      EXPECT_EQ(r->Type(), NULLREGION) << c.Name;
    }
  // Zero polygons with null arrays are accepted and give an empty region.
  RgnPtr none(CreatePolyPolygonRgn(nullptr, nullptr, 0, ALTERNATE));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Type(), NULLREGION);
}

TEST(RegionShapes, HugeCoordinatesAreClampedOrRefused) {
  // Rectangles clamp to the coordinate range.
  RgnPtr all(CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  ASSERT_TRUE(all);
  TRect box;
  EXPECT_EQ(GetRgnBox(all.get(), &box), SIMPLEREGION);
  // Every int extreme is pulled to plus or minus RGN_COORD_LIMIT, and the right and bottom stay
  // exclusive.
  EXPECT_EQ(box, Rect(-RGN_COORD_LIMIT, -RGN_COORD_LIMIT, RGN_COORD_LIMIT, RGN_COORD_LIMIT));
  EXPECT_TRUE(PtInRegion(all.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(all.get(), -RGN_COORD_LIMIT, RGN_COORD_LIMIT - 1));
  EXPECT_FALSE(PtInRegion(all.get(), INT_MAX, 0));
  EXPECT_FALSE(PtInRegion(all.get(), INT_MIN, 0));
  RgnPtr far(CreateRectRgn(INT_MAX - 5, 0, INT_MAX, 10));
  EXPECT_EQ(far->Type(), NULLREGION) << "clamped to a zero-width rectangle";

  // A rounded rectangle as large as the range has few curved rows.
  RgnPtr bigRound(CreateRoundRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 6, 6));
  ASSERT_TRUE(bigRound);
  EXPECT_LE(bigRound->Rects().size(), 5u);
  EXPECT_FALSE(PtInRegion(bigRound.get(), -RGN_COORD_LIMIT, -RGN_COORD_LIMIT));
  // With 6x6 corners, a=b=3. The top-row pixel three columns in has its centre at 3.5 >= cxl, so
  // dx=0 and 2.5^2*9 = 56.25 <= 81, putting it in. The corner pixel gives 112.5 > 81, so it is
  // out.
  EXPECT_TRUE(PtInRegion(bigRound.get(), -RGN_COORD_LIMIT + 3, -RGN_COORD_LIMIT));
  EXPECT_TRUE(TRegion::IsCanonical(bigRound->Rects()));

  // Shapes needing more curved rows than the limit are refused, quickly.
  const auto t0 = std::chrono::steady_clock::now();
  // Each of these shapes must be refused with a null handle, and all three together within 1 s.
  EXPECT_EQ(CreateEllipticRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX), nullptr);
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 100000000, 100000000, 50000000, 50000000), nullptr);
  const TPoint tri[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}};
  EXPECT_EQ(CreatePolygonRgn(tri, 3, ALTERNATE), nullptr);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 1000.0);

  // A huge polygon with only vertical slanted-free edges is fine.
  const TPoint square[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  // A square with only horizontal and vertical edges must equal the clamped full rectangle.
  RgnPtr sq(CreatePolygonRgn(square, 4, WINDING));
  ASSERT_TRUE(sq);
  EXPECT_TRUE(EqualRgn(sq.get(), all.get()));
  // A wide but short slanted polygon is within the limit.
  const TPoint flat[] = {{-100000000, 0}, {100000000, 0}, {0, 100}};
  RgnPtr wide(CreatePolygonRgn(flat, 3, ALTERNATE));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Box().Top, 0);
  EXPECT_EQ(wide->Box().Bottom, 100);
  EXPECT_TRUE(PtInRegion(wide.get(), 0, 99));
  // At row 99 the centre is 0.5 above the apex at y=100, so the half-width is 1e8*0.5/100 =
  // 500,000. That puts x=0 in and x=2,000,000 out.
  EXPECT_FALSE(PtInRegion(wide.get(), 2000000, 99));
}
