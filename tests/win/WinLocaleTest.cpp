// The window system's locale queries follow the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/rtl/Locale.h"
#include "platform/win/Windows.h"

namespace yx {
namespace {

TEST(WinLocale, SystemAndUserIdsAndUiLanguageFollowTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  // The value is copied, because the pointer getenv returns may not survive the setenv calls
  // below.
  std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* LcAll;
    LCID Id;
  };
  const Case cases[] = {{"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 1028}, {"en_US.UTF-8", 1033},
                        {"de_DE.UTF-8", 1031}, {"fr_FR.UTF-8", 1036}, {"C", 1033}, {"xx_XX", 1033}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.LcAll);
    setenv("LC_ALL", k.LcAll, 1);
    // Makes the next queries read the LC_ALL just set.
    ReReadSystemLocale();
    EXPECT_EQ(GetSystemDefaultLCID(), k.Id);
    EXPECT_EQ(GetUserDefaultLCID(), k.Id);
    // The UI language is the locale id narrowed to a LANGID.
    EXPECT_EQ(GetSystemDefaultUILanguage(), LANGID(k.Id));
    EXPECT_EQ(GetUserDefaultUILanguage(), LANGID(k.Id));
  }
  // Puts back the caller's LC_ALL, or removes it if it was unset, and rereads the locale so later
  // tests see it.
  if (keep)
    setenv("LC_ALL", keep->c_str(), 1);
  else
    unsetenv("LC_ALL");
  ReReadSystemLocale();
}

}  // namespace
}  // namespace yx
