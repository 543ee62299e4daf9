/*
 * Checks that PtInRect counts a point on the right edge as outside the rectangle.
 */
#include <gtest/gtest.h>
#include "platform/rtl/Types.h"
using namespace yx;
TEST(Types, PtInRectExcludesRightBottom) {
  EXPECT_TRUE(PtInRect(Rect(0, 0, 2, 2), Point(1, 1)));
  EXPECT_FALSE(PtInRect(Rect(0, 0, 2, 2), Point(2, 1)));
}
