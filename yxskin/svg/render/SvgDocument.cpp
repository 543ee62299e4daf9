// Documents: parsed and prepared once, drawn at any size and time.
#include "yxskin/svg/render/SvgInternal.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

namespace {

// Each side must be at least 1 and within kSvgMaxRasterSide, and the area within
// kSvgMaxRasterPixels. The product is taken in 64 bits so that two large sides cannot overflow int
// before the comparison.
bool TargetAllowed(int W, int H) {
  return W >= 1 && H >= 1 && W <= kSvgMaxRasterSide && H <= kSvgMaxRasterSide &&
         int64_t(W) * int64_t(H) <= kSvgMaxRasterPixels;
}

// Width and height attributes win only when both are positive. Otherwise the viewBox size is used,
// so width="24" with no height falls back to the viewBox. With neither, it returns false and
// leaves 0 by 0.
bool OriginalSizeOf(const TSvgNode* Root, float& W, float& H) {
  W = H = 0;
  if (!Root) return false;
  double w = ParseSvgLength(Root->Attr(u"width")), h = ParseSvgLength(Root->Attr(u"height"));
  if (w > 0 && h > 0) {
    W = float(w);
    H = float(h);
    return true;
  }
  double mx, my, vw, vh;
  if (ReadViewBox(*Root, mx, my, vw, vh) && vw > 0 && vh > 0) {
    W = float(vw);
    H = float(vh);
    return true;
  }
  return false;
}

}  // namespace

// A failed parse leaves FRoot null, so preparation and duration are skipped and RenderAt returns
// false.
TYxSvgDocument::TYxSvgDocument(std::u16string_view SvgSource) {
  FRoot = ParseSvgDocument(SvgSource);
  if (FRoot) {
    PrepareSvgDocument(*FRoot);
    FDuration = ComputeDuration(*FRoot, FHasAnim);
  }
}

bool TYxSvgDocument::GetOriginalSize(float& W, float& H) const { return OriginalSizeOf(FRoot.get(), W, H); }

// The tree was prepared once in the constructor, so each call only draws.
bool TYxSvgDocument::RenderAt(TBitmap32* Bmp, int TargetW, int TargetH, double TimeSec, TColor32 OverrideColor,
                              bool UseOverride, float Opacity) const {
  if (!FRoot || !Bmp || !TargetAllowed(TargetW, TargetH)) return false;
  RenderSvgRoot(*FRoot, *Bmp, TargetW, TargetH, Opacity, UseOverride, OverrideColor, TimeSec);
  return true;
}

bool GetSvgOriginalSize(std::u16string_view SvgSource, float& W, float& H) {
  auto root = ParseSvgDocument(SvgSource);
  return OriginalSizeOf(root.get(), W, H);
}

// Parses and prepares on every call, then draws at time 0.
bool RenderSvgToBitmap32(std::u16string_view SvgSource, TBitmap32* Bmp, int W, int H, TColor32 OverrideColor,
                         bool UseOverride, float Opacity) {
  if (!Bmp || !TargetAllowed(W, H)) return false;
  auto root = ParseSvgDocument(SvgSource);
  if (!root) return false;
  PrepareSvgDocument(*root);
  RenderSvgRoot(*root, *Bmp, W, H, Opacity, UseOverride, OverrideColor, 0);
  return true;
}

}  // namespace yx
