#pragma once
// Internals of the linear and draft resamplers, open to their tests.
//
// The resamplers run a fixed-point separable tent filter on premultiplied
// colours (TentResampleFixed). The floating-point version it replaced is
// kept as TentResampleFloat: it is the reference the fixed-point path is
// checked against, and it documents the intended result in plain terms.
#include <cstdint>
#include <vector>

#include "platform/gfx/Resamplers.h"

namespace yx::resampling {

// Taps of the destination pixels [Begin, End) along one axis (entry i - Begin
// for pixel i): source indices (-1 = a transparent sample beyond the edge,
// which keeps its share of the weight) and weights normalised to a sum of 1.
struct TTaps {
  std::vector<int> First, Count, Index;
  std::vector<float> Weight;
};

// Tent filter of radius 1: bilinear when enlarging; a reduction widens the
// tent over the footprint of a destination pixel. MaxTaps > 0 thins a
// reduction out to that many evenly spread taps (the draft quality).
TTaps TentTaps(int DstLen, int Begin, int End, int SrcFirst, int SrcLen, int Limit, TPixelAccessMode Mode,
               int MaxTaps);

// The reference: premultiplied single-precision floating point.
void TentResampleFloat(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                       const TRect& SrcRect, TPixelAccessMode Mode, int MaxTaps);

// Code paths of the fixed-point version: Auto picks the best the CPU runs;
// Plain is portable C++; AVX2 needs a CPU that has it (see Supported).
enum class TResampleIsa : uint8_t { Auto, Plain, AVX2 };
bool ResampleIsaSupported(TResampleIsa Isa);

// Fixed point: weights in 1/16384, premultiplied channels c*a kept whole
// through the horizontal pass (rounded once to 16 bits), the vertical pass
// summed exactly in 32 bits, and one single-precision division per pixel
// to come back from premultiplied colours (none where every pixel read is
// opaque). Every code path gives the same bits.
void TentResampleFixed(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                       const TRect& SrcRect, TPixelAccessMode Mode, int MaxTaps,
                       TResampleIsa Isa = TResampleIsa::Auto);

}  // namespace yx::resampling
