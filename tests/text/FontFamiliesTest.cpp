// The family list an application offers its users.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/text/Fonts.h"

namespace yx {
namespace {

TEST(FontFamilies, InstalledFamiliesAndTheUsualNamesSortedOnce) {
  std::vector<std::u16string> f = ListFontFamilies();
  auto has = [&](const std::u16string& n) { return std::find(f.begin(), f.end(), n) != f.end(); };
  // The test machine has these installed (scripts/setup).
  EXPECT_TRUE(has(u"DejaVu Sans"));
  EXPECT_TRUE(has(u"Liberation Sans"));
  // Names applications ask for, which map onto them.
  EXPECT_TRUE(has(u"Tahoma"));
  EXPECT_TRUE(has(u"Arial"));
  EXPECT_TRUE(has(u"\u5B8B\u4F53"));  // 宋体, mapped to the CJK face
  for (size_t i = 1; i < f.size(); ++i) {
    std::u16string a = f[i - 1], b = f[i];
    std::transform(a.begin(), a.end(), a.begin(), [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; });
    std::transform(b.begin(), b.end(), b.begin(), [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; });
    EXPECT_LT(a, b) << Utf16ToUtf8(f[i - 1]) << " / " << Utf16ToUtf8(f[i]) << ": sorted, each once";
  }
}

}  // namespace
}  // namespace yx
