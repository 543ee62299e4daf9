#pragma once
// A clean picture world for tests of picture lookups: a fresh skin module
// from the built-in stored form and a fresh resource manager, both dropped
// again afterwards, with gResVersion where it was.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/Bitmap32.h"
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

}  // namespace yx
