#pragma once
// A fresh directory under the system's temporary folder for one test,
// removed with its content afterwards.
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/rtl/Exceptions.h"

namespace yx::test {

class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/yxrtl-XXXXXX";
    if (mkdtemp(tmpl.data())) FPath = tmpl;
  }
  ~TempDir() {
    if (!FPath.empty())
      nftw(FPath.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool Ok() const { return !FPath.empty(); }
  const std::string& Utf8() const { return FPath; }
  String Path() const { return Utf8ToUtf16(FPath); }
  // The directory joined with a relative name.
  String operator/(const String& Name) const { return Path() + u"/" + Name; }

 private:
  std::string FPath;
};

}  // namespace yx::test
