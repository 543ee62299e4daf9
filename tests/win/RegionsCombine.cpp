// Boolean operations, queries, canonical form and handle checks of regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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

// Rasterizing window: it reaches one pixel beyond the -3 .. 42 coordinates RandomRegion draws
// from, so pixels around every shape are checked too.
const TRect kArea = Rect(-4, -4, 44, 44);

// A random region in kArea: a few rectangles and ellipses put together with
// random operations, so that the operands have holes, several runs per row
// and bands of every kind.
RgnPtr RandomRegion(std::mt19937& Rng) {
  // The op range spans RGN_AND to RGN_DIFF and so never yields RGN_COPY; kind values 2 and 3 both
  // make rectangles, so rectangles are twice as likely as each curved shape, and coordinates may
  // come swapped or give an empty piece.
  std::uniform_int_distribution<int> c(-3, 42), pieces(1, 5), kind(0, 3), op(RGN_AND, RGN_DIFF);
  RgnPtr r(CreateRectRgn(0, 0, 0, 0));
  const int n = pieces(Rng);
  for (int i = 0; i < n; ++i) {
    const int k = kind(Rng);
    const int l = c(Rng), t = c(Rng), rr = c(Rng), b = c(Rng);
    RgnPtr piece(k == 0 ? CreateEllipticRgn(l, t, rr, b)
                 : k == 1 ? CreateRoundRectRgn(l, t, rr, b, 6, 4)
                          : CreateRectRgn(l, t, rr, b));
    // The first piece is ORed into the empty start; later pieces are ORed three times in four and
    // otherwise combined by a random mode, so holes and removed parts appear without emptying most
    // regions.
    CombineRgn(r.get(), r.get(), piece.get(), i == 0 ? RGN_OR : (kind(Rng) == 0 ? op(Rng) : RGN_OR));
  }
  return r;
}

// Per-pixel truth table for each mode; any other value falls to the default and returns A, as
// RGN_COPY does.
bool Reference(int Mode, bool A, bool B) {
  switch (Mode) {
    case RGN_AND: return A && B;
    case RGN_OR: return A || B;
    case RGN_XOR: return A != B;
    case RGN_DIFF: return A && !B;
    default: return A;  // RGN_COPY
  }
}

// Expected type derived from the pixel set: NULLREGION with no pixels, otherwise SIMPLEREGION only
// when the region's list holds exactly one rectangle, which is right only if the list is in
// canonical form.
int TypeOf(const PixelGrid& G, const TRegion& R) {
  if (G.Count() == 0) return NULLREGION;
  return R.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

TEST(RegionCombine, AllModesAgreeWithPixelSets) {
  // A fixed seed makes each run draw the same regions, and failures print the iteration so they
  // can be replayed.
  std::mt19937 rng(20240611);
  for (int iter = 0; iter < 250; ++iter) {
    RgnPtr a = RandomRegion(rng), b = RandomRegion(rng);
    const PixelGrid ga = Rasterize(*a, kArea), gb = Rasterize(*b, kArea);
    ASSERT_TRUE(CanonicalFormOf(*a, kArea));
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
      PixelGrid expected(kArea);
      for (int y = kArea.Top; y < kArea.Bottom; ++y)
        for (int x = kArea.Left; x < kArea.Right; ++x)
          if (Reference(mode, ga.Get(x, y), gb.Get(x, y))) expected.Set(x, y);
      // The destination starts non-empty, so any result that kept part of its old content would
      // show up against the pixel set.
      RgnPtr dst(CreateRectRgn(1, 1, 5, 5));  // overwritten whatever it held
      const int type = CombineRgn(dst.get(), a.get(), b.get(), mode);
      const PixelGrid got = Rasterize(*dst, kArea);
      ASSERT_EQ(got, expected) << "iteration " << iter << " mode " << mode << "\nA\n"
                               << Ascii(ga) << "B\n" << Ascii(gb) << "got\n" << Ascii(got);
      ASSERT_TRUE(CanonicalFormOf(*dst, kArea)) << "iteration " << iter << " mode " << mode;
      EXPECT_EQ(type, TypeOf(expected, *dst));
      // The destination may be either source.
      RgnPtr a2(CreateRectRgn(0, 0, 0, 0)), b2(CreateRectRgn(0, 0, 0, 0));
      CombineRgn(a2.get(), a.get(), nullptr, RGN_COPY);
      CombineRgn(b2.get(), b.get(), nullptr, RGN_COPY);
      EXPECT_EQ(CombineRgn(a2.get(), a2.get(), b.get(), mode), type);
      EXPECT_TRUE(EqualRgn(a2.get(), dst.get())) << "dst == src1, mode " << mode;
      EXPECT_EQ(CombineRgn(b2.get(), a.get(), b2.get(), mode), type);
      EXPECT_TRUE(EqualRgn(b2.get(), dst.get())) << "dst == src2, mode " << mode;
    }
    // An operand with itself.
    RgnPtr self(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(self.get(), a.get(), nullptr, RGN_COPY);
    // XOR of a region with itself must be empty, and AND with itself must give back the same
    // region.
    EXPECT_EQ(CombineRgn(self.get(), self.get(), self.get(), RGN_XOR), NULLREGION);
    CombineRgn(self.get(), a.get(), nullptr, RGN_COPY);
    CombineRgn(self.get(), self.get(), self.get(), RGN_AND);
    EXPECT_TRUE(EqualRgn(self.get(), a.get()));
  }
}

TEST(RegionCombine, MemberOperationsMatchCombineRgn) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> c(-3, 42);
  for (int iter = 0; iter < 100; ++iter) {
    RgnPtr a = RandomRegion(rng);
    // Coordinates may be swapped or equal, so the rectangle handle and the member functions must
    // normalise them identically.
    const TRect r = Rect(c(rng), c(rng), c(rng), c(rng));  // possibly swapped or empty
    RgnPtr rr(CreateRectRgnIndirect(r));
    struct Op {
      int Mode;
      // Member taking a rectangle and returning the resulting region type, so each member can be
      // checked against the matching CombineRgn mode.
      int (TRegion::*Fn)(const TRect&);
    };
    for (Op op : {Op{RGN_AND, &TRegion::IntersectWith}, Op{RGN_OR, &TRegion::UnionWith},
                  Op{RGN_DIFF, &TRegion::Subtract}}) {
      RgnPtr viaHandles(CreateRectRgn(0, 0, 0, 0));
      const int type = CombineRgn(viaHandles.get(), a.get(), rr.get(), op.Mode);
      TRegion copy;
      copy.Assign(*a);
      EXPECT_EQ((copy.*op.Fn)(r), type);
      EXPECT_TRUE(copy.Equals(*viaHandles)) << "mode " << op.Mode;
    }
    RgnPtr other = RandomRegion(rng);
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
      // this := this <mode> Other; RGN_COPY takes Other.
      RgnPtr viaHandles(CreateRectRgn(0, 0, 0, 0));
      // For RGN_COPY the result is Other alone, so CombineRgn gets only Other as its source.
      const int type = mode == RGN_COPY ? CombineRgn(viaHandles.get(), other.get(), nullptr, mode)
                                        : CombineRgn(viaHandles.get(), a.get(), other.get(), mode);
      TRegion m;
      m.Assign(*a);
      EXPECT_EQ(m.CombineWith(*other, mode), type);
      EXPECT_TRUE(m.Equals(*viaHandles));
    }
    TRegion m;
    m.Assign(*a);
    // 0 and 6 lie just outside the RGN_AND .. RGN_COPY range, so both must be rejected.
    EXPECT_EQ(m.CombineWith(*other, 0), ERROR);
    EXPECT_EQ(m.CombineWith(*other, 6), ERROR);
    EXPECT_TRUE(m.Equals(*a)) << "an unknown mode changes nothing";
  }
}

TEST(RegionCombine, CanonicalFormDoesNotDependOnConstructionOrder) {
  // Tiles of a 4 x 4 grid of 5 x 5 squares, added in many orders and by
  // different operations, always give the single 20 x 20 rectangle.
  std::vector<TRect> tiles;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tiles.push_back(Bounds(x * 5, y * 5, 5, 5));
  RgnPtr whole(CreateRectRgn(0, 0, 20, 20));
  std::mt19937 rng(5);
  for (int iter = 0; iter < 30; ++iter) {
    std::shuffle(tiles.begin(), tiles.end(), rng);
    RgnPtr r(CreateRectRgn(0, 0, 0, 0));
    int type = 0;
    for (const TRect& t : tiles) {
      RgnPtr tr(CreateRectRgnIndirect(t));
      // The tiles never overlap, so XOR on even iterations and OR on odd ones must build the same
      // single rectangle; type keeps the result of the last combine.
      type = CombineRgn(r.get(), r.get(), tr.get(), iter % 2 ? RGN_OR : RGN_XOR);
    }
    EXPECT_EQ(type, SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(r.get(), whole.get()));
    ASSERT_EQ(r->Rects().size(), 1u);
  }
  // A ring built as difference and as a union of four bars.
  RgnPtr outer(CreateRectRgn(0, 0, 10, 10)), inner(CreateRectRgn(3, 3, 7, 7));
  RgnPtr ring1(CreateRectRgn(0, 0, 0, 0));
  // The hole leaves two runs in the middle rows, so the result is complex.
  EXPECT_EQ(CombineRgn(ring1.get(), outer.get(), inner.get(), RGN_DIFF), COMPLEXREGION);
  RgnPtr ring2(CreateRectRgn(0, 7, 10, 10));
  // ring2 starts as the bottom bar; the top, right and left bars overlap it at the corners, which
  // must not leave extra bands.
  for (const TRect& bar : {Rect(0, 0, 10, 3), Rect(7, 0, 10, 10), Rect(0, 0, 3, 10)}) ring2->UnionWith(bar);
  EXPECT_TRUE(EqualRgn(ring1.get(), ring2.get()));
  // Canonical form: three bands from top to bottom, the middle one holding two runs, each band's
  // runs sorted left to right.
  const std::vector<TRect> expected = {Rect(0, 0, 10, 3), Rect(0, 3, 3, 7), Rect(7, 3, 10, 7), Rect(0, 7, 10, 10)};
  EXPECT_EQ(ring1->Rects(), expected);
  // Filling the hole merges the bands back into one rectangle.
  ring1->UnionWith(Rect(3, 3, 7, 7));
  EXPECT_EQ(ring1->Rects(), std::vector<TRect>{Rect(0, 0, 10, 10)});
}

TEST(RegionCombine, ReturnTypes) {
  struct Case {
    const char* Name;
    TRect A, B;
    int Mode, Type;
  };
  const Case cases[] = {
      {"disjoint and", Rect(0, 0, 5, 5), Rect(10, 10, 15, 15), RGN_AND, NULLREGION},
      {"touching and", Rect(0, 0, 5, 5), Rect(5, 0, 10, 5), RGN_AND, NULLREGION},
      {"overlap and", Rect(0, 0, 5, 5), Rect(3, 3, 10, 10), RGN_AND, SIMPLEREGION},
      {"touching or", Rect(0, 0, 5, 5), Rect(5, 0, 10, 5), RGN_OR, SIMPLEREGION},
      {"stacked or", Rect(0, 0, 5, 5), Rect(0, 5, 5, 9), RGN_OR, SIMPLEREGION},
      {"disjoint or", Rect(0, 0, 5, 5), Rect(6, 0, 10, 5), RGN_OR, COMPLEXREGION},
      {"same xor", Rect(0, 0, 5, 5), Rect(0, 0, 5, 5), RGN_XOR, NULLREGION},
      {"half xor", Rect(0, 0, 10, 5), Rect(5, 0, 10, 5), RGN_XOR, SIMPLEREGION},
      {"cover diff", Rect(2, 2, 5, 5), Rect(0, 0, 10, 10), RGN_DIFF, NULLREGION},
      {"notch diff", Rect(0, 0, 10, 10), Rect(3, 3, 6, 12), RGN_DIFF, COMPLEXREGION},
      {"edge diff", Rect(0, 0, 10, 10), Rect(0, 5, 10, 10), RGN_DIFF, SIMPLEREGION},
      {"empty copy", Rect(0, 0, 0, 0), Rect(0, 0, 10, 10), RGN_COPY, NULLREGION},
      {"copy", Rect(0, 0, 3, 3), TRect(), RGN_COPY, SIMPLEREGION},
      {"empty or empty", TRect(), TRect(), RGN_OR, NULLREGION},
  };
  for (const Case& c : cases) {
    RgnPtr a(CreateRectRgnIndirect(c.A)), b(CreateRectRgnIndirect(c.B)), d(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(d.get(), a.get(), b.get(), c.Mode), c.Type) << c.Name;
    // The region's own Type() and GetRgnBox must report the same type that CombineRgn returned.
    EXPECT_EQ(d->Type(), c.Type) << c.Name;
    TRect box;
    EXPECT_EQ(GetRgnBox(d.get(), &box), c.Type) << c.Name;
  }
  RgnPtr a(CreateRectRgn(0, 0, 4, 4)), d(CreateRectRgn(7, 7, 9, 9));
  // Any mode outside the five known ones must fail and leave the destination as it was.
  for (int bad : {0, 6, -1, 100}) {
    EXPECT_EQ(CombineRgn(d.get(), a.get(), a.get(), bad), ERROR) << bad;
    EXPECT_EQ(d->Box(), Rect(7, 7, 9, 9)) << "unchanged after an error";
  }
}

TEST(RegionCombine, OffsetMovesEveryPixel) {
  std::mt19937 rng(9);
  for (int iter = 0; iter < 40; ++iter) {
    RgnPtr r = RandomRegion(rng);
    const PixelGrid before = Rasterize(*r, kArea);
    // Offsets in -10 .. 10 on each axis.
    const int dx = int(rng() % 21) - 10, dy = int(rng() % 21) - 10;
    EXPECT_EQ(OffsetRgn(r.get(), dx, dy), r->Type());
    // The rasterizing window moves with the region, so every pixel of the old window is compared
    // with its moved place.
    const TRect moved = Rect(kArea.Left + dx, kArea.Top + dy, kArea.Right + dx, kArea.Bottom + dy);
    const PixelGrid after = Rasterize(*r, moved);
    for (int y = kArea.Top; y < kArea.Bottom; ++y)
      for (int x = kArea.Left; x < kArea.Right; ++x) ASSERT_EQ(before.Get(x, y), after.Get(x + dx, y + dy));
    EXPECT_TRUE(CanonicalFormOf(*r, moved));
  }
  // Leaving the coordinate range fails and changes nothing.
  RgnPtr r(CreateEllipticRgn(0, 0, 30, 20));
  const std::vector<TRect> rects = r->Rects();
  // INT_MAX and INT_MIN overflow outright; a shift of RGN_COORD_LIMIT carries the ellipse's right
  // edge past the limit, and -RGN_COORD_LIMIT - 1 carries its left edge from 0 below the allowed
  // range.
  for (auto [dx, dy] : {std::pair{INT_MAX, 0}, {0, INT_MIN}, {RGN_COORD_LIMIT, 0}, {-RGN_COORD_LIMIT - 1, 0}}) {
    EXPECT_EQ(OffsetRgn(r.get(), dx, dy), ERROR) << dx << "," << dy;
    EXPECT_EQ(r->Rects(), rects);
  }
  // The ellipse's box ends at 29, so this shift puts its right edge exactly on RGN_COORD_LIMIT,
  // which is still accepted.
  EXPECT_EQ(OffsetRgn(r.get(), RGN_COORD_LIMIT - 29, 0), COMPLEXREGION) << "to the very edge";
  EXPECT_EQ(r->Box().Right, RGN_COORD_LIMIT);
  RgnPtr empty(CreateRectRgn(0, 0, 0, 0));
  // An empty region has no rectangles to move, so even INT_MAX offsets succeed and report
  // NULLREGION.
  EXPECT_EQ(OffsetRgn(empty.get(), INT_MAX, INT_MAX), NULLREGION);
}

// Rows 0-3 hold one run 0..10, rows 4-5 one run 0..3, rows 6-8 runs 0..3 and 6..9, row 9 one run
// 0..3.
TEST(RegionCombine, BoxesAndPointAndRectQueries) {
  // An L shape with a separate square: rows of one and two runs.
  RgnPtr r(CreateRectRgn(0, 0, 10, 4));
  r->UnionWith(Rect(0, 4, 3, 10));
  r->UnionWith(Rect(6, 6, 9, 9));
  TRect box;
  EXPECT_EQ(GetRgnBox(r.get(), &box), COMPLEXREGION);
  EXPECT_EQ(box, Rect(0, 0, 10, 10));
  struct PointCase {
    int X, Y;
    bool In;
  };
  // Points on the exclusive right or bottom edge of a run, such as (10, 3), (3, 9) and (9, 8), lie
  // outside.
  for (const PointCase& c : {PointCase{0, 0, true}, {9, 3, true}, {10, 3, false}, {9, 4, false}, {2, 9, true},
                             {3, 9, false}, {2, 10, false}, {6, 6, true}, {8, 8, true}, {9, 8, false},
                             {5, 7, false}, {-1, 0, false}, {0, -1, false}}) {
    EXPECT_EQ(PtInRegion(r.get(), c.X, c.Y) != 0, c.In) << c.X << "," << c.Y;
    EXPECT_EQ(r->ContainsPoint(Point(c.X, c.Y)), c.In);
  }
  struct RectCase {
    TRect R;
    bool In;
  };
  // RectInRegion is true when the rectangle shares at least one pixel with the region; swapped
  // corners are normalised and empty rectangles never match.
  for (const RectCase& c : {RectCase{Rect(3, 4, 6, 6), false},     // the notch between the arms
                            {Rect(3, 4, 7, 7), true},              // reaches the square
                            {Rect(7, 7, 3, 4), true},              // the same, swapped
                            {Rect(10, 0, 20, 20), false},          // right of everything
                            {Rect(9, 3, 10, 4), true},             // one pixel
                            {Rect(9, 3, 9, 4), false},             // empty
                            {Rect(-5, -5, 0, 20), false},          // touching the left edge only
                            {Rect(-5, -5, 1, 1), true}}) {
    EXPECT_EQ(RectInRegion(r.get(), &c.R) != 0, c.In) << c.R.Left << "," << c.R.Top << "," << c.R.Right << ","
                                                       << c.R.Bottom;
  }
  EXPECT_FALSE(RectInRegion(r.get(), nullptr));
  // Empty region: zero box.
  RgnPtr e(CreateRectRgn(5, 5, 5, 5));
  // The box is preset to non-zero values to show that an empty region resets it to the zero
  // rectangle.
  box = Rect(1, 2, 3, 4);
  EXPECT_EQ(GetRgnBox(e.get(), &box), NULLREGION);
  EXPECT_EQ(box, TRect());
  EXPECT_EQ(GetRgnBox(e.get(), nullptr), ERROR);
  // SetRectRgn replaces whatever was there.
  EXPECT_TRUE(SetRectRgn(r.get(), 8, 9, 2, 3));
  EXPECT_EQ(r->Rects(), std::vector<TRect>{Rect(2, 3, 8, 9)});
  EXPECT_TRUE(SetRectRgn(r.get(), 2, 2, 2, 9));
  EXPECT_EQ(r->Type(), NULLREGION);
}

TEST(RegionCombine, SpansAndBandsMatchPointQueries) {
  std::mt19937 rng(31);
  for (int iter = 0; iter < 60; ++iter) {
    RgnPtr r = RandomRegion(rng);
    const PixelGrid g = Rasterize(*r, kArea);
    // x0 is in -2 .. 27 and x1 up to 29 further right; x1 may equal x0, giving an empty window.
    const int x0 = int(rng() % 30) - 2, x1 = x0 + int(rng() % 30);
    for (int y = kArea.Top; y < kArea.Bottom; ++y) {
      PixelGrid fromSpans(kArea), fromClipped(kArea);
      // Starting at INT_MIN lets the first run through; the strict comparison demands a gap of at
      // least one pixel, since touching runs would have been merged.
      int lastRight = INT_MIN;
      r->ForEachSpan(y, [&](int l, int rr) {
        EXPECT_LT(lastRight, l) << "runs come left to right and never touch";
        EXPECT_LT(l, rr);
        lastRight = rr;
        for (int x = l; x < rr; ++x) fromSpans.Set(x, y);
      });
      // The windowed form must cut runs to [x0, x1) and drop those outside it entirely.
      r->ForEachSpan(y, x0, x1, [&](int l, int rr) {
        EXPECT_LE(x0, l);
        EXPECT_LE(rr, x1);
        EXPECT_LT(l, rr);
        for (int x = l; x < rr; ++x) fromClipped.Set(x, y);
      });
      for (const TRect& b : r->BandAt(y)) EXPECT_TRUE(b.Top <= y && y < b.Bottom);
      for (int x = kArea.Left; x < kArea.Right; ++x) {
        ASSERT_EQ(fromSpans.Get(x, y), g.Get(x, y)) << x << "," << y;
        ASSERT_EQ(fromClipped.Get(x, y), g.Get(x, y) && x >= x0 && x < x1) << x << "," << y;
        ASSERT_EQ(r->ContainsPoint(x, y), g.Get(x, y)) << x << "," << y;
      }
    }
    // Bands cover the rectangle list exactly, in order.
    size_t seen = 0;
    int lastBottom = INT_MIN;
    // Bands must come top to bottom without overlap, every rectangle in a band must share its top
    // and bottom, and taken in order they must reproduce Rects() exactly.
    r->ForEachBand([&](int top, int bottom, std::span<const TRect> rects) {
      EXPECT_LE(lastBottom, top);
      lastBottom = bottom;
      for (const TRect& x : rects) {
        EXPECT_EQ(x.Top, top);
        EXPECT_EQ(x.Bottom, bottom);
        EXPECT_EQ(x, r->Rects()[seen]);
        ++seen;
      }
    });
    EXPECT_EQ(seen, r->Rects().size());
  }
}

TEST(RegionCombine, CanonicalRectListsAreCheckedOnInput) {
  struct Case {
    const char* Name;
    std::vector<TRect> Rects;
    bool Canonical;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"one", {Rect(0, 0, 2, 2)}, true},
      {"two runs", {Rect(0, 0, 2, 2), Rect(3, 0, 5, 2)}, true},
      {"two bands", {Rect(0, 0, 2, 2), Rect(0, 2, 3, 4)}, true},
      {"gap between equal bands", {Rect(0, 0, 2, 2), Rect(0, 3, 2, 4)}, true},
      {"empty rect", {Rect(0, 0, 0, 2)}, false},
      {"touching runs", {Rect(0, 0, 2, 2), Rect(2, 0, 5, 2)}, false},
      {"overlapping runs", {Rect(0, 0, 3, 2), Rect(2, 0, 5, 2)}, false},
      {"unsorted runs", {Rect(3, 0, 5, 2), Rect(0, 0, 2, 2)}, false},
      {"ragged band", {Rect(0, 0, 2, 2), Rect(3, 0, 5, 3)}, false},
      {"equal touching bands", {Rect(0, 0, 2, 2), Rect(0, 2, 2, 4)}, false},
      {"overlapping bands", {Rect(0, 0, 2, 3), Rect(0, 2, 5, 4)}, false},
      {"beyond the range", {Rect(0, 0, RGN_COORD_LIMIT + 1, 2)}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TRegion::IsCanonical(c.Rects), c.Canonical) << c.Name;
    // The region starts non-empty, so an accepted list must replace its content and a rejected one
    // must leave it empty.
    TRegion r(Rect(1, 1, 2, 2));
    EXPECT_EQ(r.SetCanonicalRects(c.Rects), c.Canonical) << c.Name;
    EXPECT_EQ(r.Rects(), c.Canonical ? c.Rects : std::vector<TRect>{}) << c.Name;
  }
}

TEST(RegionCombine, InvalidAndStaleHandlesFailCleanly) {
  HRGN live = CreateRectRgn(0, 0, 10, 10);
  HRGN gone = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_EQ(GetObjectType(gone), OBJ_REGION);
  EXPECT_TRUE(DeleteObject(gone));
  EXPECT_FALSE(DeleteObject(gone)) << "deleting twice";
  EXPECT_EQ(GetObjectType(gone), 0);
  // Another kind of drawing object passed where a region is expected.
  struct TFakeBrush : TGdiObject {
    int ObjectType() const override { return OBJ_BRUSH; }
  } brush;
  HRGN foreign = reinterpret_cast<HRGN>(static_cast<TGdiObject*>(&brush));

  // Three bad handles, null, deleted and of the wrong type, are passed to every entry point in
  // each operand position; each must fail without writing through any argument.
  for (HRGN bad : {HRGN(nullptr), gone, foreign}) {
    TRect box(1, 2, 3, 4);
    const TRect probe = Rect(0, 0, 5, 5);
    EXPECT_EQ(RegionFromHandle(bad), nullptr);
    EXPECT_EQ(CombineRgn(bad, live, live, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(live, bad, live, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(live, live, bad, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(live, bad, nullptr, RGN_COPY), ERROR);
    EXPECT_EQ(OffsetRgn(bad, 1, 1), ERROR);
    EXPECT_FALSE(PtInRegion(bad, 1, 1));
    EXPECT_FALSE(RectInRegion(bad, &probe));
    EXPECT_FALSE(EqualRgn(bad, live));
    EXPECT_FALSE(EqualRgn(live, bad));
    EXPECT_FALSE(EqualRgn(bad, bad));
    EXPECT_EQ(GetRgnBox(bad, &box), ERROR);
    EXPECT_EQ(box, Rect(1, 2, 3, 4)) << "untouched";
    EXPECT_FALSE(SetRectRgn(bad, 0, 0, 1, 1));
  }
  EXPECT_EQ(live->Rects(), std::vector<TRect>{Rect(0, 0, 10, 10)}) << "the live operand never changed";
  EXPECT_EQ(RegionFromHandle(live), live);
  EXPECT_EQ(CombineRgn(live, live, nullptr, RGN_COPY), SIMPLEREGION) << "RGN_COPY ignores the second source";
  EXPECT_EQ(GetObjectType(live), OBJ_REGION);
  EXPECT_TRUE(DeleteObject(live));
}
