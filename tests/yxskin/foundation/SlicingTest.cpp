// Cutting pictures, nine-slice drawing, tiling, fill modes and uniform
// scaling of skin pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/Transforms.h"
#include "tests/support/Golden.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {
namespace {

// Every pixel names where it came from: red = column, green = row.
TColor32 At(int X, int Y, uint8_t A = 0xFF) { return Color32(uint8_t(X), uint8_t(Y), 0x55, A); }

// Writes every pixel through At, so each pixel records its own column and row; coordinates above
// 255 wrap because At truncates them to a byte.
void FillPattern(TBitmap32& B, uint8_t A = 0xFF) {
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.SetPixel(x, y, At(x, y, A));
}

// The caller owns the returned picture; every pixel carries its coordinates, and all pixels share
// the alpha A.
std::unique_ptr<TYxSkinImage> Pattern(int W, int H, uint8_t A = 0xFF) {
  auto B = std::make_unique<TYxSkinImage>();
  B->SetSize(W, H);
  FillPattern(*B, A);
  return B;
}

// Reading back what At stored tells which source column (or row) a destination pixel was sampled
// from. This only identifies pixels uniquely in pictures under 256 pixels on that axis.
int SrcX(TColor32 C) { return RedComponent(C); }
int SrcY(TColor32 C) { return GreenComponent(C); }

// Dst (X..X+W, Y..Y+H) equals Src (SX.., SY..) pixel for pixel.
::testing::AssertionResult SameBlock(const TBitmap32& Dst, int X, int Y, const TBitmap32& Src, int SX, int SY,
                                     int W, int H) {
  // Stops at the first mismatch and reports the destination position, both values in hex, and the
  // source position it should have matched.
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i)
      if (Dst.Pixel(X + i, Y + j) != Src.Pixel(SX + i, SY + j))
        return ::testing::AssertionFailure()
               << "at (" << X + i << "," << Y + j << ") got $" << std::hex << Dst.Pixel(X + i, Y + j)
               << " expected $" << Src.Pixel(SX + i, SY + j) << std::dec << " from (" << SX + i << ","
               << SY + j << ")";
  return ::testing::AssertionSuccess();
}

// The source columns (or rows) seen along a destination run: each must lie in
// [Lo, Hi), never decrease, and together cover the whole band.
::testing::AssertionResult CoversBand(const std::vector<int>& Seen, int Lo, int Hi) {
  // One flag per source index in [Lo, Hi). A stretch must show each index at least once, not just
  // stay in range.
  std::vector<bool> Hit(size_t(Hi - Lo), false);
  for (size_t i = 0; i < Seen.size(); ++i) {
    // The range check comes before the Hit index is formed, so an out-of-band sample cannot index
    // past the flags.
    if (Seen[i] < Lo || Seen[i] >= Hi)
      return ::testing::AssertionFailure() << "sample " << i << " read " << Seen[i] << " outside [" << Lo << ","
                                           << Hi << ")";
    // Sampled indices must never decrease along the run: a stretch keeps source order even when it
    // repeats columns.
    if (i > 0 && Seen[i] < Seen[i - 1]) return ::testing::AssertionFailure() << "sample " << i << " went back";
    Hit[size_t(Seen[i] - Lo)] = true;
  }
  // Every flag must be set. For example, 10 columns stretched to 80 show each column about eight
  // times, and a gap fails here even if all samples were in range.
  for (size_t i = 0; i < Hit.size(); ++i)
    if (!Hit[i]) return ::testing::AssertionFailure() << "source " << Lo + int(i) << " never shown";
  return ::testing::AssertionSuccess();
}

// --- cap insets ----------------------------------------------------------------------

TEST(SlicingCapInsets, ThirdsOfA30PictureInto100x40) {
  auto Src = Pattern(30, 30);
  TBitmap32 Dst(100, 40);
  // A 30 x 30 picture gets thirds as insets: corners 10 wide and tall. The top edge band spans 100
  // - 10 - 10 = 80 columns, and the side bands span 40 - 20 = 20 rows.
  StretchBitmap(Src.get(), &Dst, true);
  // Corners unchanged, 10 x 10, at the four corners.
  EXPECT_TRUE(SameBlock(Dst, 0, 0, *Src, 0, 0, 10, 10));
  // The right corners come from source columns 20..29 and land at 100 - 10 = 90. The bottom
  // corners come from source rows 20..29 and land at 40 - 10 = 30.
  EXPECT_TRUE(SameBlock(Dst, 90, 0, *Src, 20, 0, 10, 10));
  EXPECT_TRUE(SameBlock(Dst, 0, 30, *Src, 0, 20, 10, 10));
  EXPECT_TRUE(SameBlock(Dst, 90, 30, *Src, 20, 20, 10, 10));
  // Top edge: 10 columns stretched to 80, rows kept.
  for (int y = 0; y < 10; ++y) {
    std::vector<int> Cols;
    for (int x = 10; x < 90; ++x) {
      // The top band has the same height as its source band, so each destination row still reads
      // its own source row.
      EXPECT_EQ(SrcY(Dst.Pixel(x, y)), y);
      Cols.push_back(SrcX(Dst.Pixel(x, y)));
    }
    EXPECT_TRUE(CoversBand(Cols, 10, 20)) << "row " << y;
  }
  // Left edge: columns kept, 10 rows stretched to 20.
  std::vector<int> Rows;
  for (int y = 10; y < 30; ++y) {
    // Column 3 lies inside the unscaled left band, so its source column must stay 3 on every
    // stretched row.
    EXPECT_EQ(SrcX(Dst.Pixel(3, y)), 3);
    Rows.push_back(SrcY(Dst.Pixel(3, y)));
  }
  EXPECT_TRUE(CoversBand(Rows, 10, 20));
  // Centre 80 x 20 from the middle 10 x 10.
  std::vector<int> CCols, CRows;
  // Row 15 and column 50 both fall inside the centre, which spans columns 10..89 and rows 10..29.
  for (int x = 10; x < 90; ++x) CCols.push_back(SrcX(Dst.Pixel(x, 15)));
  for (int y = 10; y < 30; ++y) CRows.push_back(SrcY(Dst.Pixel(50, y)));
  EXPECT_TRUE(CoversBand(CCols, 10, 20));
  EXPECT_TRUE(CoversBand(CRows, 10, 20));
}

TEST(SlicingCapInsets, SameSizeReproducesTheSourceExactly) {
  // Odd, tiny and uneven sizes, down to 1 x 1, where some inset bands are empty.
  const TSize Sizes[] = {{30, 30}, {7, 5}, {2, 2}, {1, 1}, {68, 27}, {3, 11}};
  for (TSize S : Sizes) {
    // Half-transparent pixels over a coloured destination: opaque drawing
    // replaces them, alpha included.
    auto Src = Pattern(S.cx, S.cy, 0x80);
    // dmBlend is set so the test can show that the opaque draw ignores the picture's mode and
    // restores it afterwards.
    Src->SetDrawMode(dmBlend);
    TBitmap32 Dst(S.cx, S.cy);
    // Red shows through wherever a pixel is skipped or blended, since a half-transparent source
    // pixel over red never equals the source pixel.
    Dst.Clear(clRed32);
    StretchBitmap(Src.get(), &Dst, true);
    EXPECT_TRUE(SameBlock(Dst, 0, 0, *Src, 0, 0, S.cx, S.cy)) << S.cx << "x" << S.cy;
    EXPECT_EQ(Src->DrawMode(), dmBlend) << "draw mode restored";
  }
}

TEST(SlicingCapInsets, TwoByTwoUsesInsetsOneOneTwoTwo) {
  // Insets (1, 1, 2, 2) leave the right column and bottom row of a 2 x 2
  // picture empty: the centre pixel fills everything right of and below the
  // top-left corner, the edges fill the first row and column.
  auto Src = Pattern(2, 2);
  TBitmap32 Dst(5, 4);
  StretchBitmap(Src.get(), &Dst, true);
  // Only the first row and column show source row or column 0. Every other destination pixel reads
  // index 1, because the centre and the far edges all map onto source pixel 1.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const TColor32 Expected = Src->Pixel(x == 0 ? 0 : 1, y == 0 ? 0 : 1);
      EXPECT_EQ(Dst.Pixel(x, y), Expected) << x << "," << y;
    }
}

TEST(SlicingCapInsets, EqualWidthOrHeightKeepsThatAxisUnscaled) {
  auto Src = Pattern(9, 6);
  // Same width: every column where it was; rows stretched in the middle.
  TBitmap32 Tall(9, 20);
  // Height 6 in thirds gives bands of 2 rows. Into 20 rows, the middle spans 20 - 4 = 16 rows, all
  // drawn from source rows 2..3.
  StretchBitmap(Src.get(), &Tall, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(SrcX(Tall.Pixel(x, y)), x);
  // Insets (0, 2, 0, 4): the top two and bottom two rows keep their size.
  EXPECT_TRUE(SameBlock(Tall, 0, 0, *Src, 0, 0, 9, 2));
  // The bottom band lands at 20 - 2 = 18 and comes from source rows 4..5.
  EXPECT_TRUE(SameBlock(Tall, 0, 18, *Src, 0, 4, 9, 2));
  std::vector<int> Rows;
  for (int y = 2; y < 18; ++y) Rows.push_back(SrcY(Tall.Pixel(4, y)));
  EXPECT_TRUE(CoversBand(Rows, 2, 4));
  // Same height: every row where it was.
  TBitmap32 Wide(30, 6);
  StretchBitmap(Src.get(), &Wide, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 30; ++x) EXPECT_EQ(SrcY(Wide.Pixel(x, y)), y);
  // Width 9 in thirds gives 3-column caps. The right cap lands at 30 - 3 = 27 and comes from
  // source columns 6..8.
  EXPECT_TRUE(SameBlock(Wide, 0, 0, *Src, 0, 0, 3, 6));
  EXPECT_TRUE(SameBlock(Wide, 27, 0, *Src, 6, 0, 3, 6));
}

TEST(SlicingCapInsets, NarrowDestinationSkipsTheCentreAndRightSideWins) {
  // L = 5 and SW - R = 5 into 6 pixels: DR = 1, so the centre and the
  // horizontal edges vanish and the right column overlaps the left one.
  auto Src = Pattern(12, 3);
  // The pattern is fully opaque, so blended and opaque drawing must give identical pixels here.
  for (bool Opaque : {true, false}) {
    TBitmap32 Dst(6, 3);
    // The right piece spans source columns 7..11. It is drawn at x = 1, so destination column x
    // shows source column x + 6 and covers all of the left piece but its first column.
    DrawBitmapCapInsets(Src.get(), &Dst, TRect(5, 1, 7, 2), Opaque);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(Dst.Pixel(0, y), Src->Pixel(0, y)) << "left column still shows at x = 0";
      for (int x = 1; x < 6; ++x) EXPECT_EQ(Dst.Pixel(x, y), Src->Pixel(x + 6, y)) << x << "," << y;
    }
  }
}

TEST(SlicingCapInsets, BlendedTopAndBottomEdgesRepeatInsteadOfStretching) {
  auto Src = Pattern(30, 30);
  Src->SetDrawMode(dmBlend);
  TBitmap32 Dst(45, 30);
  // Opaque is false and the picture is in dmBlend. In that case the horizontal edges repeat their
  // source band instead of stretching it. The destination band is 45 - 20 = 25 pixels wide.
  DrawBitmapCapInsets(Src.get(), &Dst, TRect(10, 10, 20, 20), false);
  // The 10-pixel top edge into 25 pixels: tiles of 10, 10 and 5.
  for (int y : {0, 9, 25}) {
    for (int x = 10; x < 35; ++x) {
      // The tile restarts every 10 pixels. For example, x = 34 gives 10 + 24 % 10 = 14.
      const int Expected = 10 + (x - 10) % 10;
      EXPECT_EQ(SrcX(Dst.Pixel(x, y)), Expected) << x << "," << y;
    }
  }
  EXPECT_EQ(SrcX(Dst.Pixel(34, 0)), 14) << "the last tile shows the first 5 columns";
  // The centre still stretches (a repeat would show column 10 again at 20).
  std::vector<int> Cols;
  // Row 15 crosses the centre, which must still show every source column 10..19 in order, once
  // each band of the stretch.
  for (int x = 10; x < 35; ++x) Cols.push_back(SrcX(Dst.Pixel(x, 15)));
  EXPECT_TRUE(CoversBand(Cols, 10, 20));
  EXPECT_EQ(Src->DrawMode(), dmBlend);
}

TEST(SlicingCapInsets, OpaqueReplacesAndBlendedCombinesHalfTransparentPixels) {
  auto Src = Pattern(9, 9, 0x80);
  Src->SetDrawMode(dmBlend);
  TBitmap32 A(20, 20), B(20, 20);
  A.Clear(clWhite32);
  B.Clear(clWhite32);
  int SrcChanges = 0, DstChanges = 0;
  // Counting change notifications on both bitmaps shows how many reach listeners during one
  // nine-piece draw.
  Src->OnChange = [&](TBitmap32*) { ++SrcChanges; };
  A.OnChange = [&](TBitmap32*) { ++DstChanges; };
  DrawBitmapCapInsets(Src.get(), &A, TRect(3, 3, 6, 6), true);
  EXPECT_EQ(SrcChanges, 0) << "the picture ends as it began: its listeners hear nothing";
  EXPECT_EQ(DstChanges, 1) << "one notification for the nine draws";
  DrawBitmapCapInsets(Src.get(), &B, TRect(3, 3, 6, 6), false);
  EXPECT_EQ(A.Pixel(0, 0), At(0, 0, 0x80)) << "opaque: the pixel replaces, alpha included";
  // Alpha 0x80 over opaque white yields an opaque result.
  EXPECT_EQ(AlphaComponent(B.Pixel(0, 0)), 0xFFu) << "blended over white stays opaque";
  // Blue 0x55 at half weight over white 0xFF gives about (0x55 + 0xFF) / 2 = 0xAA. The tolerance
  // of 2 allows for the blend's rounding.
  EXPECT_NEAR(int(BlueComponent(B.Pixel(0, 0))), (0x55 + 0xFF) / 2, 2);
  EXPECT_EQ(Src->DrawMode(), dmBlend) << "draw mode restored after the opaque draw";
}

TEST(SlicingCapInsets, NilAndEmptyInputsDrawNothing) {
  auto Src = Pattern(9, 9);
  TBitmap32 Dst(10, 10);
  Dst.Clear(clRed32);
  // Each call passes a null or empty argument. Afterwards all 10 x 10 = 100 destination pixels
  // must still be red.
  DrawBitmapCapInsets(nullptr, &Dst, TRect(3, 3, 6, 6), true);
  DrawBitmapCapInsets(Src.get(), nullptr, TRect(3, 3, 6, 6), true);
  StretchBitmap(nullptr, &Dst, true);
  TBitmap32 Empty;
  StretchBitmap(&Empty, &Dst, false);
  StretchBitmap(Src.get(), &Empty, false);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Dst.Bits()[i], clRed32);
}

// A skin-like frame: dark outline, rounded (transparent) corners, a striped
// top edge that shows whether it was repeated or stretched, a soft glow.
std::unique_ptr<TYxSkinImage> FramePicture() {
  auto B = std::make_unique<TYxSkinImage>();
  B->SetSize(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // Distance to the nearest border. For example, (3, 15) gives min(3, 26, 15, 14) = 3.
      const int Edge = std::min(std::min(x, 29 - x), std::min(y, 29 - y));
      TColor32 C;
      // The order matters: outline first, then the striped top-centre band, then a 3-pixel glow,
      // then the vertical gradient.
      if (Edge == 0)
        C = Color32(0x20, 0x30, 0x60);
      else if (y < 10 && x >= 10 && x < 20)
        C = ((x / 2) % 2) ? Color32(0xF0, 0xC0, 0x20) : Color32(0x30, 0x90, 0xE0);
      else if (Edge < 4)
        C = Color32(0x60, 0x90, 0xD0, uint8_t(0xFF - Edge * 0x30));
      else
        C = Color32(uint8_t(0xE0 - y * 2), uint8_t(0xE8 - y * 2), 0xF8);
      B->SetPixel(x, y, C);
    }
  // Zeroes each corner pixel and its two neighbours along the borders, 12 pixels in all, which
  // makes the rounded corners fully transparent.
  for (auto [x, y] : {std::pair{0, 0}, {29, 0}, {0, 29}, {29, 29}, {1, 0}, {0, 1}, {28, 0}, {29, 1}, {0, 28},
                      {1, 29}, {29, 28}, {28, 29}})
    B->SetPixel(x, y, 0);
  // In dmBlend, the non-opaque draws blend the glow and corners over the checkerboard.
  B->SetDrawMode(dmBlend);
  return B;
}

// An opaque checkerboard of 6 x 6 squares in light grey and white, so that transparent and blended
// pixels stay visible in the reference images.
void Checker(TBitmap32& B) {
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) B.SetPixel(x, y, ((x / 6 + y / 6) % 2) ? 0xFFC8C8C8u : 0xFFFFFFFFu);
}

TEST(SlicingCapInsets, GoldenFrameOpaqueAndBlended) {
  auto Src = FramePicture();
  TBitmap32 Opaque(120, 50), Blend(120, 50);
  Checker(Opaque);
  Checker(Blend);
  DrawBitmapCapInsets(Src.get(), &Opaque, TRect(10, 10, 20, 20), true);
  DrawBitmapCapInsets(Src.get(), &Blend, TRect(10, 10, 20, 20), false);
  // EXPECT_GOLDEN compares the whole bitmap with the stored reference image under that name.
  EXPECT_GOLDEN(Opaque, "yxskin/DrawBitmapCapInsets/frame_opaque_120x50");
  EXPECT_GOLDEN(Blend, "yxskin/DrawBitmapCapInsets/frame_blend_120x50");
}

TEST(SlicingCapInsets, GoldenStretchBitmapToAWideButton) {
  auto Src = FramePicture();
  TBitmap32 Dst(160, 36);
  Checker(Dst);
  // Passing false draws blended; the picture's draw mode is dmBlend, set by FramePicture.
  StretchBitmap(Src.get(), &Dst, false);
  EXPECT_GOLDEN(Dst, "yxskin/StretchBitmap/frame_160x36");
}

// --- tiling and fill modes ------------------------------------------------------------

TEST(SlicingTile, RepeatsFromTheOriginAndCutsAtTheEdges) {
  auto Src = Pattern(16, 16);
  TBitmap32 Dst(40, 20);
  int Changes = 0;
  Dst.OnChange = [&](TBitmap32*) { ++Changes; };
  // Tiling with no offset starts at the origin. 40 = 16 + 16 + 8, so the third column of tiles is
  // cut to 8 pixels.
  TileBitmap(Src.get(), &Dst);
  EXPECT_EQ(Changes, 1) << "one notification for the whole batch";
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(Dst.Pixel(x, y), At(x % 16, y % 16)) << x << "," << y;
}

TEST(SlicingTile, OffsetStartsTheFirstTileThere) {
  auto Src = Pattern(7, 5);
  for (TPoint Off : {TPoint{3, 2}, TPoint{-4, -1}}) {
    TBitmap32 Dst(20, 12);
    Dst.Clear(clRed32);
    TileBitmap(Src.get(), &Dst, Off.X, Off.Y);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        // The position within the tiled area, measured from the first tile's corner.
        const int lx = x - Off.X, ly = y - Off.Y;
        // Tiles cover columns Off.X .. Off.X + 7 * (20 div 7 + 1).
        const bool Covered = lx >= 0 && ly >= 0 && lx < 7 * 3 && ly < 5 * 3;
        ASSERT_EQ(Dst.Pixel(x, y), Covered ? At(lx % 7, ly % 5) : clRed32) << x << "," << y;
      }
  }
}

TEST(SlicingTile, StripRepeatDownAcrossOrNothing) {
  auto Src = Pattern(10, 10);
  {
    // Widths agree: repeat downwards, last tile cut (rows 2..4 of 3 then 2).
    TBitmap32 Dst(12, 12);
    // The source rect is 4 x 3 and the destination is 4 x 8. The widths agree, so tiles stack
    // downwards: 3 + 3 + 2 rows.
    TileBitmap(Src.get(), &Dst, TRect(2, 2, 6, 5), TRect(1, 1, 5, 9));
    for (int y = 1; y < 9; ++y)
      for (int x = 1; x < 5; ++x) EXPECT_EQ(Dst.Pixel(x, y), At(2 + x - 1, 2 + (y - 1) % 3)) << x << "," << y;
    // Row 9 is the exclusive bottom of the destination rect. A new bitmap's pixels are expected to
    // be 0 there.
    EXPECT_EQ(Dst.Pixel(1, 9), 0u) << "nothing below the strip";
  }
  {
    // Heights agree: across.
    TBitmap32 Dst(12, 12);
    // The source rect is 4 x 2 and the destination is 11 x 2. The heights agree, so tiles run
    // across: 4 + 4 + 3 columns, all from source row 5 on destination row 1.
    TileBitmap(Src.get(), &Dst, TRect(0, 4, 4, 6), TRect(0, 0, 11, 2));
    for (int x = 0; x < 11; ++x) EXPECT_EQ(Dst.Pixel(x, 1), At(x % 4, 5)) << x;
    EXPECT_EQ(Dst.Pixel(11, 1), 0u);
  }
  {
    // Neither agrees: nothing at all.
    TBitmap32 Dst(12, 12);
    // A 4 x 3 source into 8 x 8 matches neither width nor height, so all 12 x 12 = 144 pixels must
    // stay 0.
    TileBitmap(Src.get(), &Dst, TRect(0, 0, 4, 3), TRect(0, 0, 8, 8));
    for (int i = 0; i < 144; ++i) ASSERT_EQ(Dst.Bits()[i], 0u);
  }
}

TEST(SlicingTile, DstRectFormIsOneStretchedDraw) {
  auto Src = Pattern(4, 4);
  TBitmap32 Dst(10, 10);
  // The destination-rect form stretches the 4 x 4 picture once onto the 8 x 8 rect at (1, 1): a
  // scale of 2 on both axes.
  TileBitmap(Src.get(), &Dst, TRect(1, 1, 9, 9));
  EXPECT_EQ(Dst.Pixel(1, 1), At(0, 0));
  EXPECT_EQ(Dst.Pixel(8, 8), At(3, 3));
  EXPECT_EQ(Dst.Pixel(2, 2), At(0, 0)) << "pixel doubled, not repeated";
  EXPECT_EQ(Dst.Pixel(0, 0), 0u);
}

TEST(SlicingFill, EveryFillType) {
  auto Src = Pattern(6, 4);
  // Each block gets a fresh 10 x 8 red destination, so no case sees another's pixels.
  auto Fresh = [] {
    auto D = std::make_unique<TBitmap32>(10, 8);
    D->Clear(clRed32);
    return D;
  };
  {
    auto D = Fresh();
    DrawImage(Src.get(), D.get(), ftNormal);
    EXPECT_TRUE(SameBlock(*D, 0, 0, *Src, 0, 0, 6, 4));
    // ftNormal draws once at the origin without scaling. Column 6 is just past the 6-wide picture.
    EXPECT_EQ(D->Pixel(6, 0), clRed32);
  }
  {
    auto D = Fresh();
    DrawImage(Src.get(), D.get(), ftTile);
    // ftTile repeats from the origin: (9, 7) reads (9 % 6, 7 % 4) = (3, 3).
    EXPECT_EQ(D->Pixel(9, 7), At(3, 3));
  }
  {
    auto D = Fresh(), E = Fresh();
    DrawImage(Src.get(), D.get(), ftAutoStretch);
    StretchBitmap(Src.get(), E.get(), false);
    // ftAutoStretch must give exactly the blended StretchBitmap result.
    EXPECT_TRUE(SameBlock(*D, 0, 0, *E, 0, 0, 10, 8));
  }
  {
    auto D = Fresh();
    DrawImage(Src.get(), D.get(), ftCenter);
    // ftCenter offsets by ((10 - 6) div 2, (8 - 4) div 2) = (2, 2). Column 1 is left of the
    // picture.
    EXPECT_TRUE(SameBlock(*D, 2, 2, *Src, 0, 0, 6, 4));
    EXPECT_EQ(D->Pixel(1, 2), clRed32);
  }
  {
    auto D = Fresh();
    DrawImage(Src.get(), D.get(), ftStretch);
    // ftStretch maps the whole picture onto the whole destination, so the corner pixels must match
    // the source corners.
    EXPECT_EQ(D->Pixel(0, 0), At(0, 0));
    EXPECT_EQ(D->Pixel(9, 7), At(5, 3));
  }
  {
    auto D = Fresh();
    DrawImage(Src.get(), D.get(), ftGradient);
    // ftGradient leaves all 80 pixels red.
    for (int i = 0; i < 80; ++i) ASSERT_EQ(D->Bits()[i], clRed32);
  }
}

TEST(SlicingFill, CentreOfALargerPictureUsesNegativeOffsets) {
  auto Src = Pattern(9, 7);
  TBitmap32 Dst(4, 4);
  DrawImage(Src.get(), &Dst, ftCenter);
  // (4 - 9) div 2 = -2, (4 - 7) div 2 = -1 (truncation toward zero).
  EXPECT_TRUE(SameBlock(Dst, 0, 0, *Src, 2, 1, 4, 4));
}

// --- window copy and cutting -------------------------------------------------------------

TEST(SlicingCrop, WindowCopyTable) {
  auto Src = Pattern(10, 8);
  struct Case {
    int X, Y, W, H;
    // Cleared means pixels beyond the source's right or bottom edge become 0 instead of keeping
    // the destination's red.
    bool Cleared;
  };
  const Case Cases[] = {
      {2, 1, 4, 3, false},  // inside
      {7, 0, 5, 3, true},   // past the right edge
      {0, 6, 3, 4, true},   // past the bottom
      {-3, -2, 4, 4, false},  // negative counts as 0
      {12, 0, 3, 3, true},  // wholly right of the source
  };
  for (const Case& C : Cases) {
    TBitmap32 Dst(C.W, C.H);
    Dst.Clear(clRed32);
    CropBitmap32(Src.get(), &Dst, C.X, C.Y);
    // Negative offsets are treated as 0, so the window starts at the source's corner.
    const int X = std::max(C.X, 0), Y = std::max(C.Y, 0);
    for (int y = 0; y < C.H; ++y)
      for (int x = 0; x < C.W; ++x) {
        const bool Inside = X + x < 10 && Y + y < 8;
        // For example, case (7, 0, 5, 3) copies source columns 7..9 and leaves destination columns
        // 3..4 as 0. Fully inside windows never reach the Cleared branch.
        const TColor32 Expected = Inside ? At(X + x, Y + y) : (C.Cleared ? 0u : clRed32);
        ASSERT_EQ(Dst.Pixel(x, y), Expected) << C.X << "," << C.Y << " at " << x << "," << y;
      }
  }
}

TEST(SlicingCrop, RawCopyKeepsAlphaAndColourOfTransparentPixels) {
  TBitmap32 Src(2, 1);
  Src.SetPixel(0, 0, 0x00123456);
  Src.SetPixel(1, 0, 0x80ABCDEF);
  Src.SetDrawMode(dmBlend);
  TBitmap32 Dst(2, 1);
  Dst.Clear(clWhite32);
  // Even with the source in dmBlend, the crop copies raw values: a zero-alpha pixel keeps its
  // colour bits, and a half-alpha pixel is not blended over white.
  CropBitmap32(&Src, &Dst, 0, 0);
  EXPECT_EQ(Dst.Pixel(0, 0), 0x00123456u);
  EXPECT_EQ(Dst.Pixel(1, 0), 0x80ABCDEFu);
}

TEST(SlicingSplit, ColumnWidthsRoundHalvesToEven) {
  struct Case {
    int SW, N, W;
  };
  // Widths are SW / N rounded half to even. Examples: 10/4 = 2.5 gives 2, 14/4 = 3.5 gives 4, 6/4
  // = 1.5 gives 2, 11/3 ≈ 3.67 gives 4, and 5/10 = 0.5 gives 0.
  const Case Cases[] = {{10, 4, 2}, {14, 4, 4}, {6, 4, 2}, {9, 3, 3}, {10, 3, 3}, {11, 3, 4}, {5, 10, 0}};
  for (const Case& C : Cases) {
    auto Src = Pattern(C.SW, 3);
    // A draw setting is set on the source so the test can check it reaches each piece.
    Src->SetMasterAlpha(0x77);
    TDynYxSkinImage Pieces;
    SpliteImg(Src.get(), C.N, Pieces);
    // The count is N even when the pieces have zero width.
    ASSERT_EQ(int(Pieces.size()), C.N);
    for (int i = 0; i < C.N; ++i) {
      EXPECT_EQ(Pieces[size_t(i)]->Width(), C.W) << C.SW << "/" << C.N;
      if (C.W == 0) continue;
      EXPECT_EQ(Pieces[size_t(i)]->Height(), 3);
      EXPECT_EQ(Pieces[size_t(i)]->MasterAlpha(), 0x77) << "draw settings copied";
      for (int x = 0; x < C.W; ++x) {
        // Piece i starts at source column W * i. With 11/3, piece 2 column 3 maps to column 11,
        // which is past the source, so it must be 0.
        const int sx = C.W * i + x;
        EXPECT_EQ(Pieces[size_t(i)]->Pixel(x, 2), sx < C.SW ? At(sx, 2) : 0u) << C.SW << "/" << C.N << " piece " << i;
      }
    }
    // Frees the pieces before the next case reuses the vector.
    FreeDynImg(Pieces);
  }
}

TEST(SlicingSplit, RowsAndOldPiecesFreed) {
  auto Src = Pattern(4, 10);
  TDynYxSkinImage Pieces;
  SpliteImg(Src.get(), 2, Pieces);  // replaced below; the sanitizer run catches a leak
  // The vertical split must release the two earlier pieces and leave exactly three rows.
  SpliteVertImg(Src.get(), 3, Pieces);
  ASSERT_EQ(Pieces.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pieces[size_t(i)]->Width(), 4);
    EXPECT_EQ(Pieces[size_t(i)]->Height(), 3) << "10 div 3; the last row is unused";
    // Piece i holds source rows 3i..3i + 2.
    EXPECT_TRUE(SameBlock(*Pieces[size_t(i)], 0, 0, *Src, 0, 3 * i, 4, 3));
  }
  // A nil picture empties the vector rather than leaving the old pieces in it.
  SpliteVertImg(nullptr, 3, Pieces);
  EXPECT_TRUE(Pieces.empty()) << "a nil picture gives no pieces";
}

TEST(SlicingSplit, ThreePartStripWithCapOrThirds) {
  auto Src = Pattern(12, 2);
  struct Case {
    int Cap;
    int W0, W1, W2;
  };
  // Cap 3 gives 3, 6, 3 and cap 1 gives 1, 10, 1. Cap 0 or a negative cap falls back to thirds, 4
  // each, and so does cap 4, because 12 / 3 = 4.
  const Case Cases[] = {{3, 3, 6, 3}, {4, 4, 4, 4}, {0, 4, 4, 4}, {-2, 4, 4, 4}, {1, 1, 10, 1}};
  for (const Case& C : Cases) {
    TDynYxSkinImage P;
    SpliteHorz3Img(Src.get(), C.Cap, P);
    ASSERT_EQ(P.size(), 3u);
    EXPECT_EQ(P[0]->Width(), C.W0) << "cap " << C.Cap;
    EXPECT_EQ(P[1]->Width(), C.W1) << "cap " << C.Cap;
    EXPECT_EQ(P[2]->Width(), C.W2) << "cap " << C.Cap;
    // The middle piece starts at the left width, and the right piece starts at 12 minus its width.
    EXPECT_TRUE(SameBlock(*P[1], 0, 0, *Src, C.W0, 0, C.W1, 2));
    EXPECT_TRUE(SameBlock(*P[2], 0, 0, *Src, 12 - C.W2, 0, C.W2, 2));
    FreeDynImg(P);
  }
}

TEST(SlicingSplit, NineBlocksAreColumnFirst) {
  auto Src = Pattern(10, 7);
  TImgArray9Block B{};
  // 10 div 3 = 3 columns and 7 div 3 = 2 rows per block. Source column 9 and row 6 land in no
  // block.
  SpliteImgTo9Block(Src.get(), B);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      TYxSkinImage* P = B[size_t(i)][size_t(j)];
      ASSERT_NE(P, nullptr);
      EXPECT_EQ(P->Width(), 3);
      EXPECT_EQ(P->Height(), 2);
      // The first index is the column band and the second is the row band, so block (i, j) starts
      // at (3i, 2j).
      EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 3 * i, 2 * j, 3, 2)) << i << "," << j;
    }
  EXPECT_EQ(B[2][0]->Pixel(0, 0), At(6, 0));
  FreeArray9BlockImg(B);
  // This check relies on FreeArray9BlockImg having set the entries to null. The nil split then
  // must not write any.
  SpliteImgTo9Block(nullptr, B);
  EXPECT_EQ(B[0][0], nullptr) << "nil leaves the array alone";
}

TEST(SlicingSplit, CentreBandOrWholeCopy) {
  auto Src = Pattern(8, 10);
  Src->SetDrawMode(dmBlend);
  struct Case {
    int H, W;
    bool Band;
  };
  // A band needs 0 < H ≤ 10 and 0 < W ≤ 8. Any other pair gives a full copy. For example, H = 4
  // takes rows (10 - 4) / 2 = 3..6.
  const Case Cases[] = {{4, 5, true}, {10, 8, true}, {0, 5, false}, {11, 5, false}, {4, 0, false}, {4, 9, false}};
  for (const Case& C : Cases) {
    // The returned picture belongs to the caller, which unique_ptr takes care of here.
    std::unique_ptr<TYxSkinImage> P(SpliteImgCenterPart(Src.get(), C.H, C.W));
    ASSERT_NE(P, nullptr);
    if (C.Band) {
      ASSERT_EQ(P->Width(), C.W);
      ASSERT_EQ(P->Height(), C.H);
      EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, (10 - C.H) / 2, C.W, C.H));
    } else {
      EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 8, 10)) << C.H << "," << C.W;
    }
    EXPECT_EQ(P->DrawMode(), dmBlend);
  }
  EXPECT_EQ(SpliteImgCenterPart(nullptr, 2, 2), nullptr);
}

// --- resizing ---------------------------------------------------------------------------

TEST(SlicingResize, ResizeImgIsAnOpaqueThirdsStretch) {
  auto Src = Pattern(9, 9, 0x90);
  Src->SetDrawMode(dmBlend);
  std::unique_ptr<TYxSkinImage> P(ResizeImg(Src.get(), 20, 15));
  ASSERT_NE(P, nullptr);
  TBitmap32 E(20, 15);
  // ResizeImg must match an opaque StretchBitmap of the same size exactly.
  StretchBitmap(Src.get(), &E, true);
  EXPECT_TRUE(SameBlock(*P, 0, 0, E, 0, 0, 20, 15));
  EXPECT_EQ(P->Pixel(0, 0), At(0, 0, 0x90)) << "alpha kept, not blended";
  EXPECT_EQ(P->DrawMode(), dmBlend);
  EXPECT_EQ(ResizeImg(nullptr, 4, 4), nullptr);
}

TEST(SlicingResize, VerticalThreePart) {
  auto Src = Pattern(4, 30, 0x80);
  Src->SetDrawMode(dmBlend);
  {
    // Taller: top and bottom rows keep their 10 pixels, the middle stretches.
    std::unique_ptr<TYxSkinImage> P(ResizeVertImg(Src.get(), 50));
    // Thirds of 30 give 10-row caps. The middle 10 source rows stretch to 50 - 20 = 30 rows.
    ASSERT_EQ(P->Height(), 50);
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 4, 10));
    EXPECT_TRUE(SameBlock(*P, 0, 40, *Src, 0, 20, 4, 10));
    std::vector<int> Rows;
    for (int y = 10; y < 40; ++y) Rows.push_back(SrcY(P->Pixel(1, y)));
    EXPECT_TRUE(CoversBand(Rows, 10, 20));
    EXPECT_EQ(AlphaComponent(P->Pixel(1, 20)), 0x80u) << "copies, not blends";
  }
  {
    // Just above the middle's height: the middle target is negative and is
    // skipped; the bottom row overlaps the top one.
    std::unique_ptr<TYxSkinImage> P(ResizeVertImg(Src.get(), 12));
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 4, 2));
    EXPECT_TRUE(SameBlock(*P, 0, 2, *Src, 0, 20, 4, 10));
  }
  // The squeezed cases draw with the picture's own mode: opaque pixels so
  // that the blend leaves them as they are.
  auto Opq = Pattern(4, 30);
  Opq->SetDrawMode(dmBlend);
  {
    // H = 2: the top row squeezed into 2 pixels.
    std::unique_ptr<TYxSkinImage> P(ResizeVertImg(Opq.get(), 2));
    ASSERT_EQ(P->Height(), 2);
    EXPECT_LT(SrcY(P->Pixel(0, 0)), 10);
    EXPECT_LT(SrcY(P->Pixel(0, 1)), 10);
    // The squeezed rows keep source order.
    EXPECT_LT(SrcY(P->Pixel(0, 0)), SrcY(P->Pixel(0, 1)));
  }
  {
    // H = 7 (not more than the middle, above 3): the middle row squeezed.
    std::unique_ptr<TYxSkinImage> P(ResizeVertImg(Opq.get(), 7));
    for (int y = 0; y < 7; ++y) {
      EXPECT_GE(SrcY(P->Pixel(0, y)), 10);
      EXPECT_LT(SrcY(P->Pixel(0, y)), 20);
    }
  }
  std::unique_ptr<TYxSkinImage> Z(ResizeVertImg(Src.get(), 0));
  ASSERT_NE(Z, nullptr);
  // Height 0 gives an empty picture, not a null one.
  EXPECT_TRUE(Z->Empty());
}

TEST(SlicingResize, HorizontalThreePart) {
  auto Src = Pattern(12, 3);
  {
    // Thirds: widths 4, 4, 4; the middle stretched to W - 8.
    std::unique_ptr<TYxSkinImage> P(ResizeHorzImg(Src.get(), 30, 0));
    ASSERT_EQ(P->Width(), 30);
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 4, 3));
    EXPECT_TRUE(SameBlock(*P, 26, 0, *Src, 8, 0, 4, 3));
    std::vector<int> Cols;
    for (int x = 4; x < 26; ++x) Cols.push_back(SrcX(P->Pixel(x, 1)));
    EXPECT_TRUE(CoversBand(Cols, 4, 8));
  }
  {
    // Caps of 2: middle 8 wide.
    std::unique_ptr<TYxSkinImage> P(ResizeHorzImg(Src.get(), 20, 2));
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 2, 3));
    EXPECT_TRUE(SameBlock(*P, 18, 0, *Src, 10, 0, 2, 3));
    std::vector<int> Cols;
    for (int x = 2; x < 18; ++x) Cols.push_back(SrcX(P->Pixel(x, 1)));
    EXPECT_TRUE(CoversBand(Cols, 2, 10));
  }
  {
    // Cap + 3 >= W: only the left cap is copied.
    std::unique_ptr<TYxSkinImage> P(ResizeHorzImg(Src.get(), 5, 2));
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 2, 3));
    for (int x = 2; x < 5; ++x) EXPECT_EQ(P->Pixel(x, 0), 0u);
  }
  {
    // Not wider than the left piece: the left piece alone, cut at W.
    std::unique_ptr<TYxSkinImage> P(ResizeHorzImg(Src.get(), 3, 0));
    EXPECT_TRUE(SameBlock(*P, 0, 0, *Src, 0, 0, 3, 3));
  }
  // A negative width still returns a picture, and it is empty.
  std::unique_ptr<TYxSkinImage> Z(ResizeHorzImg(Src.get(), -1, 0));
  EXPECT_TRUE(Z->Empty());
  EXPECT_EQ(ResizeHorzImg(nullptr, 5, 0), nullptr);
}

TEST(SlicingScale, ResizeBitmap32SizesTheTargetAndKeepsAlpha) {
  auto Src = Pattern(10, 8, 0x80);
  Src->SetDrawMode(dmBlend);
  struct Case {
    float S;
    int W, H;
  };
  // The target size is the source size times S. For example, 1.25 × 10 = 12.5 gives 12, and 1.25 ×
  // 8 = 10.
  const Case Cases[] = {{2.0f, 20, 16}, {0.5f, 5, 4}, {1.0f, 10, 8}, {1.25f, 12, 10}, {3.0f, 30, 24}};
  for (const Case& C : Cases) {
    TBitmap32 Dst;
    ResizeBitmap32(Src.get(), &Dst, C.S);
    EXPECT_EQ(Dst.Width(), C.W) << C.S;
    EXPECT_EQ(Dst.Height(), C.H) << C.S;
  }
  // After the call, the picture is left with a linear resampler using transparent-edge access, and
  // its draw mode unchanged.
  EXPECT_STREQ(Src->Resampler()->ClassName(), "TLinearResampler");
  EXPECT_EQ(Src->Resampler()->PixelAccessMode, pamTransparentEdge);
  EXPECT_EQ(Src->DrawMode(), dmBlend);
  TBitmap32 Same;
  ResizeBitmap32(Src.get(), &Same, 1.0f);
  EXPECT_TRUE(SameBlock(Same, 0, 0, *Src, 0, 0, 10, 8)) << "scale 1 copies every pixel unblended";
}

TEST(SlicingScale, CoverScalingFillsTheDestinationCentred) {
  auto Src = Pattern(68, 27);
  struct Case {
    int DW, DH;
  };
  // Scales that are not whole numbers (300 / 68, 500 / 68, 50 / 27) must
  // still reach the far edge: nothing of the old content may show.
  for (Case C : {Case{300, 60}, Case{500, 20}, Case{50, 50}, Case{68, 27}}) {
    for (bool Nearest : {true, false}) {
      TBitmap32 Dst(C.DW, C.DH);
      Dst.Clear(clRed32);
      // Cover scaling uses the larger of DW/SW and DH/SH. For 300 x 60 that is 300/68 ≈ 4.41, so
      // the height overflows and is cut while the width just fills.
      AutoStretchBitmap(Src.get(), &Dst, false, 0.0f, Nearest);
      int Red = 0;
      // Counts leftover red pixels. Any uncovered column or row at the far edge shows up here.
      for (int i = 0; i < C.DW * C.DH; ++i) Red += Dst.Bits()[i] == clRed32;
      EXPECT_EQ(Red, 0) << C.DW << "x" << C.DH << (Nearest ? " nearest" : " linear");
      EXPECT_STREQ(Src->Resampler()->ClassName(), Nearest ? "TNearestResampler" : "TLinearResampler");
      EXPECT_EQ(Src->Resampler()->PixelAccessMode, pamTransparentEdge);
      if (Nearest) {
        // Centred: the middle of the destination shows the middle of the source.
        TColor32 Mid = Dst.Pixel(C.DW / 2, C.DH / 2);
        EXPECT_NEAR(SrcX(Mid), 34, 1);
        EXPECT_NEAR(SrcY(Mid), 13, 1);
      }
    }
  }
}

TEST(SlicingScale, CoverScalingExtraZoomsAndExUsesLinear) {
  auto Src = Pattern(20, 10);
  TBitmap32 A(40, 20), B(40, 20);
  // The extra zoom of 1.0 turns the 2x cover scale into 3x. The 60 x 30 result, centred in 40 x
  // 20, starts at x = -10, so column 0 shows about source column 10 / 3 = 3.
  AutoStretchBitmap(Src.get(), &A, true, 1.0f, true);  // 3x instead of 2x
  EXPECT_NEAR(SrcX(A.Pixel(0, 0)), 3, 1) << "the zoomed picture overflows on the left";
  AutoStretchBitmapEx(Src.get(), &B);
  EXPECT_STREQ(Src->Resampler()->ClassName(), "TLinearResampler");
  // These calls only need to return: neither picture nor destination is inspected afterwards.
  AutoStretchBitmap(nullptr, &B, false, 0, false);
  AutoStretchBitmap(Src.get(), nullptr, false, 0, false);
}

TEST(SlicingScale, TransformImageCopiesUnblendedAndRestoresTheMode) {
  auto Src = Pattern(4, 4, 0x40);
  Src->SetDrawMode(dmBlend);
  TBitmap32 Dst(8, 8);
  Dst.Clear(clWhite32);
  TAffineTransformation T;
  T.SrcRect = FloatRect(Src->BoundsRect());
  T.Translate(2, 3);
  // The translation places source (0, 0) at (2, 3) and (3, 3) at (5, 6). Alpha 0x40 survives over
  // white, so the pixels were copied, not blended.
  TransformImage(&Dst, Src.get(), T);
  EXPECT_EQ(Dst.Pixel(2, 3), At(0, 0, 0x40));
  EXPECT_EQ(Dst.Pixel(5, 6), At(3, 3, 0x40));
  EXPECT_EQ(Dst.Pixel(1, 3), clWhite32);
  EXPECT_EQ(Src->DrawMode(), dmBlend);
}

}  // namespace
}  // namespace yx
