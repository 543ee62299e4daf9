// Nine-slice stretching kept between draws: the kept stretch combines into
// the destination exactly as the direct draw does, and it is drawn again
// whenever the picture, its version, the size or the mode changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/gfx/Resamplers.h"
#include "tests/yxskin/resources/SkinTestSupport.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {
namespace {

// Random pixels with plenty of the alphas that take special paths.
void FillRandom(TBitmap32& B, uint32_t Seed) {
  std::mt19937 rng(Seed);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      TColor32 p = rng();
      switch (rng() % 5) {
        case 0: p |= 0xFF000000u; break;
        case 1: p &= 0x00FFFFFFu; break;
        default: break;
      }
      B.SetPixel(x, y, p);
    }
}

std::unique_ptr<TYxSkinImage> RandomPicture(int W, int H, uint32_t Seed) {
  auto B = std::make_unique<TYxSkinImage>();
  B->SetSize(W, H);
  FillRandom(*B, Seed);
  return B;
}

::testing::AssertionResult SameBitmaps(const TBitmap32& A, const TBitmap32& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return ::testing::AssertionFailure() << "sizes " << A.Width() << "x" << A.Height() << " and " << B.Width()
                                         << "x" << B.Height();
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << "," << y << "): $" << std::hex
                                             << A.Pixel(x, y) << " vs $" << B.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

// Src stretched over a copy of Background the direct way.
std::unique_ptr<TBitmap32> DirectStretch(TBitmap32& Src, const TBitmap32& Background, bool Opaque,
                                         const TRect* Clip = nullptr) {
  auto D = std::make_unique<TBitmap32>();
  D->Assign(Background);
  if (Clip) D->SetClipRect(*Clip);
  StretchBitmap(&Src, D.get(), Opaque);
  return D;
}

// The same through Cache.
std::unique_ptr<TBitmap32> CachedStretch(TBitmap32& Src, const TBitmap32& Background, bool Opaque, uint64_t Stamp,
                                         TYxStretchCache& Cache, const TRect* Clip = nullptr) {
  auto D = std::make_unique<TBitmap32>();
  D->Assign(Background);
  if (Clip) D->SetClipRect(*Clip);
  StretchBitmapCached(&Src, D.get(), Opaque, Stamp, Cache);
  return D;
}

struct TCoverCase {
  int SW, SH, DW, DH;
  TRect Insets;
  bool Exact;
  const char* Why;
};

TEST(StretchCache, InsetsCoverTheDestinationExactlyOnlyWhenThePiecesFit) {
  const TCoverCase cases[] = {
      {30, 27, 58, 27, TRect(10, 0, 20, 0), true, "a button face: only the width stretches"},
      {30, 30, 100, 40, TRect(10, 10, 20, 20), true, "thirds both ways"},
      {30, 30, 30, 30, TRect(10, 10, 20, 20), true, "same size"},
      {30, 30, 20, 40, TRect(10, 10, 20, 20), true, "the borders just fit side by side"},
      {30, 30, 19, 40, TRect(10, 10, 20, 20), false, "left and right borders overlap"},
      {30, 30, 40, 19, TRect(10, 10, 20, 20), false, "top and bottom borders overlap"},
      {30, 30, 50, 30, TRect(10, 0, 10, 0), false, "a shown centre band without source pixels"},
      {30, 30, 30, 30, TRect(10, 0, 10, 0), true, "an empty centre band that is not shown"},
      {30, 30, 50, 50, TRect(-1, 10, 20, 20), false, "insets outside the picture"},
      {30, 30, 50, 50, TRect(10, 10, 31, 20), false, "insets outside the picture"},
      {30, 30, 50, 50, TRect(20, 10, 10, 20), false, "insets out of order"},
      {0, 30, 50, 50, TRect(0, 10, 0, 20), false, "an empty picture"},
      {30, 30, 0, 50, TRect(10, 10, 20, 20), false, "an empty destination"},
  };
  for (const TCoverCase& c : cases)
    EXPECT_EQ(CapInsetsCoverExactly(c.SW, c.SH, c.DW, c.DH, c.Insets), c.Exact) << c.Why;
}

TEST(StretchCache, UnblendedPiecesCarryTheSampledValuesWhateverTheDrawMode) {
  auto Src = RandomPicture(12, 9, 5);
  Src->SetDrawMode(dmBlend);
  const TRect Insets(4, 3, 8, 6);
  for (bool Opaque : {false, true}) {
    // Drawn unblended over a background, and drawn opaque the direct way
    // over transparent black: the same pixels. Only the edges' geometry
    // follows Opaque.
    TBitmap32 A(40, 20), B(40, 20);
    FillRandom(A, 9);
    DrawBitmapCapInsetsUnblended(Src.get(), &A, Insets, Opaque);
    if (Opaque) {
      DrawBitmapCapInsets(Src.get(), &B, Insets, true);
    } else {
      // The direct draw with repeated edges, combined by copying.
      Src->SetDrawMode(dmOpaque);
      TBitmap32 T(40, 20);
      DrawBitmapCapInsets(Src.get(), &T, Insets, false);
      B.Assign(T);
      Src->SetDrawMode(dmBlend);
    }
    EXPECT_TRUE(SameBitmaps(A, B)) << "Opaque " << Opaque;
    EXPECT_EQ(Src->DrawMode(), dmBlend) << "the draw mode is put back";
  }
}

// Every way a picture can combine, every resampler, sizes that fit and sizes
// that do not: the kept stretch gives the direct draw's pixels, the first
// time and from the cache.
TEST(StretchCache, CachedDrawsMatchTheDirectDrawForEveryModeAndResampler) {
  struct TMode {
    const char* Name;
    std::function<void(TBitmap32&)> Set;
  };
  const TMode modes[] = {
      {"opaque", [](TBitmap32& B) { B.SetDrawMode(dmOpaque); }},
      {"blend", [](TBitmap32& B) { B.SetDrawMode(dmBlend); }},
      {"blend at master alpha 128",
       [](TBitmap32& B) {
         B.SetDrawMode(dmBlend);
         B.SetMasterAlpha(128);
       }},
      {"blend at master alpha 0",
       [](TBitmap32& B) {
         B.SetDrawMode(dmBlend);
         B.SetMasterAlpha(0);
       }},
      {"merge",
       [](TBitmap32& B) {
         B.SetDrawMode(dmBlend);
         B.SetCombineMode(cmMerge);
       }},
      {"colour key",
       [](TBitmap32& B) {
         B.SetDrawMode(dmTransparent);
         B.SetOuterColor(B.Pixel(0, 0));
       }},
  };
  const std::function<std::unique_ptr<TCustomResampler>()> resamplers[] = {
      [] { return std::make_unique<TNearestResampler>(); },
      [] { return std::make_unique<TLinearResampler>(); },
      [] { return std::make_unique<TDraftResampler>(); },
      [] {
        auto r = std::make_unique<TLinearResampler>();
        r->PixelAccessMode = pamTransparentEdge;
        return r;
      },
      [] { return std::make_unique<TKernelResampler>(); },
  };
  struct TSize2 {
    int SW, SH, DW, DH;
  };
  const TSize2 sizes[] = {{30, 27, 58, 27}, {30, 27, 30, 40}, {9, 9, 40, 25}, {9, 9, 9, 9},
                          {12, 6, 31, 17},  {30, 27, 12, 27}, {30, 27, 58, 8}, {2, 2, 10, 10}};
  uint32_t seed = 1;
  for (const TMode& m : modes)
    for (size_t r = 0; r < std::size(resamplers); ++r)
      for (const TSize2& s : sizes)
        for (bool Opaque : {false, true}) {
          SCOPED_TRACE(testing::Message() << m.Name << ", resampler " << r << ", " << s.SW << "x" << s.SH << " to "
                                          << s.DW << "x" << s.DH << (Opaque ? ", opaque" : ""));
          auto Src = RandomPicture(s.SW, s.SH, seed++);
          m.Set(*Src);
          Src->SetResampler(resamplers[r]());
          TBitmap32 Back(s.DW, s.DH);
          FillRandom(Back, seed++);
          TYxStretchCache Cache;
          auto Want = DirectStretch(*Src, Back, Opaque);
          ASSERT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, Opaque, 1, Cache), *Want));
          ASSERT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, Opaque, 1, Cache), *Want)) << "from the cache";
          // A clipped destination keeps its pixels outside the clip.
          const TRect Clip(1, 2, s.DW - 3, s.DH - 1);
          ASSERT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, Opaque, 1, Cache, &Clip),
                                  *DirectStretch(*Src, Back, Opaque, &Clip)));
        }
}

TEST(StretchCache, KeepsTheStretchOnlyForTheSamePictureStampSizeAndMode) {
  auto Src = RandomPicture(30, 27, 11);
  Src->SetDrawMode(dmBlend);
  TBitmap32 Back(58, 27);
  FillRandom(Back, 12);
  TYxStretchCache Cache;
  EXPECT_FALSE(Cache.Holds(Src.get(), 1, 58, 27, false));
  CachedStretch(*Src, Back, false, 1, Cache);
  EXPECT_TRUE(Cache.Holds(Src.get(), 1, 58, 27, false));
  EXPECT_FALSE(Cache.Holds(Src.get(), 2, 58, 27, false)) << "another stamp";
  EXPECT_FALSE(Cache.Holds(Src.get(), 1, 59, 27, false)) << "another size";
  EXPECT_FALSE(Cache.Holds(Src.get(), 1, 58, 27, true)) << "another mode";

  // While the stamp stays, the kept stretch is used: the caller promises
  // the picture did not change.
  const auto Before = DirectStretch(*Src, Back, false);
  Src->FillRect(0, 0, 30, 27, 0xFF102030);
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, false, 1, Cache), *Before));
  // A new stamp draws the new pixels.
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, false, 2, Cache), *DirectStretch(*Src, Back, false)));
  EXPECT_TRUE(Cache.Holds(Src.get(), 2, 58, 27, false));

  // Another size, another mode, another picture object: stretched again.
  TBitmap32 Wide(80, 27);
  FillRandom(Wide, 13);
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Src, Wide, false, 2, Cache), *DirectStretch(*Src, Wide, false)));
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Src, Wide, true, 2, Cache), *DirectStretch(*Src, Wide, true)));
  auto Other = RandomPicture(30, 27, 14);
  Other->SetDrawMode(dmBlend);
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Other, Wide, true, 2, Cache), *DirectStretch(*Other, Wide, true)));
  EXPECT_TRUE(Cache.Holds(Other.get(), 2, 80, 27, true));
  // A picture of another size under the same object and stamp.
  Other->SetSize(24, 27);
  FillRandom(*Other, 15);
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Other, Wide, true, 2, Cache), *DirectStretch(*Other, Wide, true)));

  // Overlapping pieces are drawn directly and nothing is kept.
  TBitmap32 Narrow(12, 27);
  FillRandom(Narrow, 16);
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Other, Narrow, false, 2, Cache), *DirectStretch(*Other, Narrow, false)));
  EXPECT_FALSE(Cache.Holds(Other.get(), 2, 12, 27, false));
  EXPECT_FALSE(Cache.Holds(Other.get(), 2, 80, 27, true));
}

TEST(StretchCache, CustomCombinersSeeEveryPieceAsTheDirectDrawShowsIt) {
  auto Src = RandomPicture(30, 27, 21);
  Src->SetDrawMode(dmCustom);
  int calls = 0;
  Src->OnPixelCombine = [&](TColor32 F, TColor32& B, uint32_t) {
    ++calls;
    B = F ^ 0x00FFFFFFu;
  };
  TBitmap32 Back(58, 27);
  FillRandom(Back, 22);
  TYxStretchCache Cache;
  auto Want = DirectStretch(*Src, Back, false);
  const int direct = calls;
  calls = 0;
  EXPECT_TRUE(SameBitmaps(*CachedStretch(*Src, Back, false, 1, Cache), *Want));
  EXPECT_EQ(calls, direct);
  EXPECT_FALSE(Cache.Holds(Src.get(), 1, 58, 27, false));
}

// The strip descriptor keeps one stretch per frame.
class PngPicturesStretch : public TSkinWorld {
 protected:
  // A strip of Count random frames of W x H, blended.
  void AddStrip(const String& Id, int W, int H, int Count, uint32_t Seed) {
    TBitmap32 strip;
    strip.SetSize(W * Count, H);
    FillRandom(strip, Seed);
    strip.SetDrawMode(dmBlend);
    ASSERT_GE(Manager->AddRes(&strip, Id, String()), 0);
  }
  // What the control drew before frames were kept: the frame copied out,
  // then stretched.
  std::unique_ptr<TBitmap32> Direct(TPngPictures& P, TYxLookFrame Look, const TBitmap32& Back, bool Opaque) {
    auto D = std::make_unique<TBitmap32>();
    D->Assign(Back);
    TYxSkinImage frame;
    if (P.GetLookImage(Look, &frame)) StretchBitmap(&frame, D.get(), Opaque);
    return D;
  }
  std::unique_ptr<TBitmap32> Kept(TPngPictures& P, TYxLookFrame Look, const TBitmap32& Back, bool Opaque,
                                  bool* Drawn = nullptr) {
    auto D = std::make_unique<TBitmap32>();
    D->Assign(Back);
    const bool drawn = P.DrawLookStretched(Look, D.get(), Opaque);
    if (Drawn) *Drawn = drawn;
    return D;
  }
};

TEST_F(PngPicturesStretch, EveryLookMatchesTheCopiedFrameStretched) {
  AddStrip(u"Faces", 30, 27, 5, 31);
  TPngPictures p;
  p.SetImage(u"Faces");
  p.SetCount(5);
  p.SetNormal(0);
  p.SetHot(1);
  p.SetPressed(2);
  p.SetDisable(3);
  p.SetActive(true);
  TBitmap32 back(58, 27);
  FillRandom(back, 32);
  for (int round = 0; round < 2; ++round)
    for (TYxLookFrame look : {lfNormal, lfHot, lfPressed, lfDisable})
      for (bool opaque : {false, true})
        EXPECT_TRUE(SameBitmaps(*Kept(p, look, back, opaque), *Direct(p, look, back, opaque)))
            << "look " << int(look) << " round " << round;
  // An inactive strip draws nothing, like GetLookImage gives nothing.
  p.SetActive(false);
  bool drawn = true;
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false, &drawn), back));
  EXPECT_FALSE(drawn);
  // So does a missing frame.
  p.SetActive(true);
  p.SetNormal(7);
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false, &drawn), back));
  EXPECT_FALSE(drawn);
}

TEST_F(PngPicturesStretch, KeptStretchFollowsThePictureItsVersionTheCutAndTheSize) {
  AddStrip(u"Faces", 30, 27, 4, 41);
  TPngPictures p;
  p.SetImage(u"Faces");
  p.SetCount(4);
  p.SetActive(true);
  TBitmap32 back(58, 27);
  FillRandom(back, 42);
  const auto first = Kept(p, lfNormal, back, false);
  ASSERT_TRUE(SameBitmaps(*first, *Direct(p, lfNormal, back, false)));

  // The picture replaced under the same identifier (gResVersion moves).
  TBitmap32 other;
  other.SetSize(120, 27);
  FillRandom(other, 43);
  other.SetDrawMode(dmBlend);
  const int version = gResVersion;
  ASSERT_GE(Manager->ReplaceRes(u"Faces", &other), 0);
  ASSERT_NE(gResVersion, version);
  const auto replaced = Kept(p, lfNormal, back, false);
  EXPECT_FALSE(SameBitmaps(*replaced, *first));
  EXPECT_TRUE(SameBitmaps(*replaced, *Direct(p, lfNormal, back, false)));

  // Another cut of the same picture.
  p.SetCount(3);
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false), *Direct(p, lfNormal, back, false)));

  // Another destination size, and back.
  TBitmap32 tall(58, 40);
  FillRandom(tall, 44);
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, tall, false), *Direct(p, lfNormal, tall, false)));
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false), *Direct(p, lfNormal, back, false)));

  // Another picture identifier.
  AddStrip(u"Other", 20, 20, 4, 45);
  p.SetImage(u"Other");
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false), *Direct(p, lfNormal, back, false)));

  // Deleted: nothing to draw any more.
  Manager->Delete(u"Other");
  bool drawn = true;
  EXPECT_TRUE(SameBitmaps(*Kept(p, lfNormal, back, false, &drawn), back));
  EXPECT_FALSE(drawn);
}

}  // namespace
}  // namespace yx
