#pragma once
// Golden-image checks. A golden lives at tests/golden/<Path>.png, e.g.
// "gfx/Polygons/star_nonzero". The comparison is exact unless the test
// passes a tolerance (largest allowed channel difference) with a reason.
// On a mismatch the report names the number of differing pixels, the
// largest channel difference, their bounding box and the first differing
// pixel, and writes <name>.actual.png, .expected.png and .diff.png under
// <build>/test-artifacts/golden/. A missing golden fails; running with
// YX_UPDATE_GOLDEN=1 writes the actual picture as the new golden instead.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Bitmap32.h"

namespace yx::test {

struct PixelDiff {
  int Count = 0;       // pixels with any channel different by more than the tolerance
  int MaxDelta = 0;    // largest channel difference over all pixels
  TRect Bounds;        // bounding box of the differing pixels
  TPoint First{-1, -1};
  TColor32 FirstActual = 0, FirstExpected = 0;
  bool SizeMismatch = false;
};

// Compares two bitmaps pixel by pixel.
PixelDiff ComparePixels(const TBitmap32& Actual, const TBitmap32& Expected, int Tolerance = 0);
std::string DescribeDiff(const PixelDiff& D);

::testing::AssertionResult MatchesGolden(const TBitmap32& Actual, const std::string& Path, int Tolerance = 0,
                                         const char* Reason = nullptr);

// Writes a bitmap as PNG under the artefact folder (for looking at results).
std::string WriteArtifact(const TBitmap32& Bmp, const std::string& Name);

}  // namespace yx::test

#define EXPECT_GOLDEN(bmp, path) EXPECT_TRUE(::yx::test::MatchesGolden((bmp), (path)))
#define EXPECT_GOLDEN_TOL(bmp, path, tol, reason) \
  EXPECT_TRUE(::yx::test::MatchesGolden((bmp), (path), (tol), (reason)))
