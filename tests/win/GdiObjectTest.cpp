/*
 * Checks that a handle goes stale after DeleteObject, so a repeat or null delete fails without
 * running the destructor again, and that the packed-coordinate macros split words with the right
 * sign.
 */
#include <gtest/gtest.h>

#include "platform/win/GdiObject.h"

using namespace yx;

namespace {
// A brush-typed object whose destructor bumps a caller's counter, so each destruction can be
// counted.
class TProbe : public TGdiObject {
 public:
  explicit TProbe(int* Deleted) : FDeleted(Deleted) {}
  ~TProbe() override { ++*FDeleted; }
  int ObjectType() const override { return OBJ_BRUSH; }

 private:
  int* FDeleted;
};
}  // namespace

TEST(GdiObject, StaleAndDoubleDeletesFailCleanly) {
  int deleted = 0;
  HGDIOBJ h = new TProbe(&deleted);
  EXPECT_TRUE(IsGdiObject(h));
  EXPECT_EQ(GetObjectType(h), OBJ_BRUSH);
  EXPECT_EQ(DeleteObject(h), TRUE);
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(IsGdiObject(h));
  EXPECT_EQ(GetObjectType(h), 0);
  EXPECT_EQ(DeleteObject(h), FALSE);  // the second delete touches nothing
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(DeleteObject(nullptr), FALSE);
}

TEST(GdiObject, PackedCoordinates) {
  LPARAM lp = MAKELPARAM(-5, 300);
  // GET_X_LPARAM sign-extends the low word, so -5 comes back and not 0xFFFB.
  EXPECT_EQ(GET_X_LPARAM(lp), -5);
  EXPECT_EQ(GET_Y_LPARAM(lp), 300);
  EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
  EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
}
