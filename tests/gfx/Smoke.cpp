/*
 * Checks that a new bitmap keeps its size and starts zeroed.
 */
#include <gtest/gtest.h>
#include "platform/gfx/Bitmap32.h"
using namespace yx;
TEST(Bitmap32, SetSizeZeroes) {
  TBitmap32 b(3, 2);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(2, 1), 0u);
}
