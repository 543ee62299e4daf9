/*
 * Checks the millisecond tick clock, swapping its source for a test function, and reading
 * environment variables as UTF-16.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/SysUtils.h"

using namespace yx;

TEST(System, TickCountIsMonotonicMilliseconds) {
  uint64_t a = GetTickCount64();
  Sleep(30);
  uint64_t b = GetTickCount64();
  // One millisecond of slack below 30 allows for rounding between the two readings.
  EXPECT_GE(b - a, 29u);
  EXPECT_LT(b - a, 5000u);
  uint32_t t32 = GetTickCount();
  uint64_t t64 = GetTickCount64();
  // Read back to back, t64 minus t32 truncated to 32 bits is only the small time between the
  // calls.
  EXPECT_LE(uint32_t(t64 - t32), 1000u) << "the low 32 bits of the same clock";
}

namespace {
uint64_t gFake = 0;
uint64_t FakeTicks() { return gFake; }
}  // namespace

TEST(System, TickSourceCanBeReplaced) {
  gFake = (uint64_t(1) << 32) + 5;  // past the 32-bit wrap
  SetTickSource(&FakeTicks);
  EXPECT_EQ(GetTickCount64(), (uint64_t(1) << 32) + 5);
  // GetTickCount keeps the low 32 bits, so 2^32 + 5 reads as 5.
  EXPECT_EQ(GetTickCount(), 5u);
  gFake += 10;
  EXPECT_EQ(GetTickCount64() - ((uint64_t(1) << 32) + 5), 10u);
  SetTickSource(nullptr);
  EXPECT_LT(GetTickCount64(), uint64_t(1) << 62) << "back on the real clock";
  EXPECT_NE(GetTickCount64(), gFake);
}

TEST(System, EnvironmentVariables) {
  setenv("YX_RTL_TEST_VAR", "v\xC3\xA9", 1);
  // The UTF-8 bytes C3 A9 set through setenv come back as é.
  EXPECT_EQ(GetEnvironmentVariable(u"YX_RTL_TEST_VAR"), u"v\u00E9");
  unsetenv("YX_RTL_TEST_VAR");
  EXPECT_EQ(GetEnvironmentVariable(u"YX_RTL_TEST_VAR"), u"");
}
