#pragma once
// A clean picture world for tests of picture lookups: a fresh skin module
// from the built-in stored form and a fresh resource manager, both dropped
// again afterwards, with gResVersion where it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Files.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/resources/uYxSkinLinkResDM.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

class TSkinWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
    InitializeYxSkinResDM();
    Manager = TYxSkinResManagerObj();
  }
  void TearDown() override {
    FinalizeYxSkinResManager();
    FinalizeYxSkinResDM();
  }
  // A W x H picture whose pixel (x, y) is $FF000000 | Seed << 16 | y << 8 | x.
  static std::unique_ptr<TBitmap32> Pattern(int W, int H, uint32_t Seed = 0) {
    auto b = std::make_unique<TBitmap32>();
    b->SetSize(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        b->ScanLine(y)[x] = 0xFF000000u | (Seed & 0xFF) << 16 | uint32_t(y) << 8 | uint32_t(x);
    return b;
  }
  int AddPicture(const String& ResID, int W, int H, uint32_t Seed = 0) {
    return Manager->AddRes(Pattern(W, H, Seed).get(), ResID, String());
  }
  TYxSkinResManager* Manager = nullptr;
};

// The same, run in a private temporary folder that is also the settings
// store's home, so that tests can write picture and resource files and the
// installation folder's setting without touching the user's.
class TSkinFilesWorld : public TSkinWorld {
 protected:
  void SetUp() override {
    TSkinWorld::SetUp();
    Dir = std::filesystem::temp_directory_path() / ("yxskinfiles-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir / "icons");
    OldCwd = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) OldXdg = old, HadXdg = true;
    setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(OldCwd);
    if (HadXdg)
      setenv("XDG_CONFIG_HOME", OldXdg.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(Dir);
    TSkinWorld::TearDown();
  }
  // Writes Text as UTF-8 to a file below Dir; returns its full name.
  String Write(const std::string& Rel, const String& Text) {
    String f = Utf8ToUtf16((Dir / Rel).string());
    WriteUTF8File(Text, f);
    return f;
  }
  std::filesystem::path Dir, OldCwd;
  std::string OldXdg;
  bool HadXdg = false;
};

}  // namespace yx
