#pragma once
// Resamplers decide how a bitmap's pixels are read when it is stretched or
// transformed. A bitmap owns one; stretched draws from it use it.
//
// Sampling positions are in source pixel units with pixel centres at
// integer + 0.5 mapped to the pixel's index (GetSampleFloat(x, y) reads the
// continuous picture at pixel-centre coordinates: x = 0 is the centre of
// column 0).
#include <memory>
#include <string>

#include "platform/gfx/Bitmap32.h"

namespace yx {

// How samples outside the source are read: pamUnsafe/pamSafe clamp to the
// edge pixel, pamWrap tiles, pamTransparentEdge fades to transparent over
// the half pixel outside the edge.
enum class TPixelAccessMode : uint8_t { pamUnsafe, pamSafe, pamWrap, pamTransparentEdge };
using enum TPixelAccessMode;

class TCustomResampler {
 public:
  virtual ~TCustomResampler() = default;
  virtual const char* ClassName() const = 0;
  virtual std::unique_ptr<TCustomResampler> Clone() const = 0;

  TPixelAccessMode PixelAccessMode = pamSafe;

  // Reads the pixel at integer coordinates with the access mode applied.
  TColor32 GetPixel(const TBitmap32& Src, int X, int Y) const;
  // Samples the continuous picture at (X, Y) in pixel-centre coordinates.
  virtual TColor32 GetSampleFloat(const TBitmap32& Src, float X, float Y) const = 0;
  // Stretches SrcRect of Src onto DstRect of Dst, writing only inside
  // DstClip, combining by Src's draw settings.
  virtual void Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                        const TRect& SrcRect) const;
};

// Picks the source pixel whose area contains the sample point.
class TNearestResampler : public TCustomResampler {
 public:
  const char* ClassName() const override { return "TNearestResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TNearestResampler>(*this); }
  TColor32 GetSampleFloat(const TBitmap32& Src, float X, float Y) const override;
  void Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                const TRect& SrcRect) const override;
};

// Bilinear interpolation when enlarging; when reducing the tent widens to
// the whole footprint of a destination pixel so that pictures do not alias.
// Interpolation is done on premultiplied colours, so transparent
// neighbours never bleed their colour into the result.
class TLinearResampler : public TCustomResampler {
 public:
  const char* ClassName() const override { return "TLinearResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TLinearResampler>(*this); }
  TColor32 GetSampleFloat(const TBitmap32& Src, float X, float Y) const override;
  void Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                const TRect& SrcRect) const override;
};

// Quick reduction: like the linear resampler, but a reduction reads at most
// three evenly spread source pixels per axis instead of the whole footprint.
class TDraftResampler : public TLinearResampler {
 public:
  const char* ClassName() const override { return "TDraftResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TDraftResampler>(*this); }
  void Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                const TRect& SrcRect) const override;
};

// Convolution kernels for TKernelResampler.
enum class TKernelKind : uint8_t { Box, Linear, Cosine, Spline, Mitchell, Lanczos };

class TKernelResampler : public TCustomResampler {
 public:
  TKernelKind Kernel = TKernelKind::Mitchell;
  const char* ClassName() const override { return "TKernelResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TKernelResampler>(*this); }
  TColor32 GetSampleFloat(const TBitmap32& Src, float X, float Y) const override;
  void Resample(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                const TRect& SrcRect) const override;
  // Kernel value at distance x and its support radius.
  float KernelValue(float x) const;
  float KernelWidth() const;
};

// Factory by class name for streaming; nullptr for an unknown name.
std::unique_ptr<TCustomResampler> CreateResampler(const std::string& ClassName);

}  // namespace yx
