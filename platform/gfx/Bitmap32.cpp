/*
 * Implements TBitmap32 as a row-major vector of ARGB pixels with a clip rectangle, draw settings
 * and an owned resampler. The drawing primitives are layered: the S forms clip against FClipRect
 * and then call the unchecked forms, and the T forms pass pixels through the blend routines using
 * FCombineMode. Draw hands its work to BlockTransfer or StretchTransfer, which clip, guard against
 * a bitmap copied onto itself, and combine rows by the source's draw settings through CombineRow.
 * SetSize and Assign reset FClipRect to the bounds, which keeps the unchecked writes beneath the S
 * forms inside the buffer. Changed fires OnChange only while no BeginUpdate is held, so a
 * multi-step update notifies once.
 */
#include "platform/gfx/Bitmap32.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gfx/Resamplers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

// Installs a nearest resampler at once, so FResampler is non-null from construction on.
TBitmap32::TBitmap32() : FResampler(std::make_unique<TNearestResampler>()) {}

TBitmap32::TBitmap32(int Width, int Height) : TBitmap32() { SetSize(Width, Height); }

TBitmap32::~TBitmap32() = default;

void TBitmap32::SetSize(int NewWidth, int NewHeight) {
  // Any non-positive dimension empties both. For example, (0, 100) becomes 0 x 0, so Empty and
  // BoundsRect agree.
  if (NewWidth <= 0 || NewHeight <= 0) NewWidth = NewHeight = 0;
  // The product is taken in 64 bits: 50000 x 50000 = 2,500,000,000 would wrap as int but is
  // compared whole and rejected.
  if (int64_t(NewWidth) * NewHeight > MaxBitmapPixels)
    throw EOutOfResources("Bitmap size " + std::to_string(NewWidth) + "x" + std::to_string(NewHeight) +
                          " is too large");
  // Same size: the buffer is reused and only zeroed, which still yields all-zero pixels.
  if (NewWidth == FWidth && NewHeight == FHeight) {
    std::fill(FBits.begin(), FBits.end(), 0u);
  } else {
    // Release first so that growing never holds two buffers at once.
    std::vector<TColor32>().swap(FBits);
    FBits.assign(size_t(NewWidth) * size_t(NewHeight), 0u);
    FWidth = NewWidth;
    FHeight = NewHeight;
  }
  // Any earlier clip is dropped, and the clip becomes the new bounds.
  FClipRect = BoundsRect();
  Changed();
}

void TBitmap32::SetClipRect(const TRect& R) {
  TRect r;
  // Intersecting with the bounds keeps FClipRect inside the buffer, which the S forms rely on when
  // they call the unchecked writes.
  IntersectRect(r, R, BoundsRect());
  FClipRect = r;
}

TColor32 TBitmap32::PixelS(int X, int Y) const {
  // Checks the bitmap bounds, not the clip rectangle.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  return Pixel(X, Y);
}

void TBitmap32::SetPixelS(int X, int Y, TColor32 C) {
  if (PtInRect(FClipRect, {X, Y})) SetPixel(X, Y, C);
}

void TBitmap32::SetPixelT(int X, int Y, TColor32 C) {
  // No bounds check. CombineReg mixes C into the current pixel according to FCombineMode, and the
  // result replaces it.
  TColor32& d = *PixelPtr(X, Y);
  d = CombineReg(C, d, FCombineMode);
}

void TBitmap32::SetPixelTS(int X, int Y, TColor32 C) {
  if (PtInRect(FClipRect, {X, Y})) SetPixelT(X, Y, C);
}

void TBitmap32::SetDrawMode(TDrawMode M) {
  // These setters fire Changed only when the value actually differs.
  if (FDrawMode != M) { FDrawMode = M; Changed(); }
}
void TBitmap32::SetCombineMode(TCombineMode M) {
  if (FCombineMode != M) { FCombineMode = M; Changed(); }
}
void TBitmap32::SetMasterAlpha(uint8_t A) {
  if (FMasterAlpha != A) { FMasterAlpha = A; Changed(); }
}
void TBitmap32::SetOuterColor(TColor32 C) {
  if (FOuterColor != C) { FOuterColor = C; Changed(); }
}

void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> R) {
  // A null argument is replaced, so the resampler is never null.
  if (!R) R = std::make_unique<TNearestResampler>();
  FResampler = std::move(R);
  Changed();
}

std::string TBitmap32::ResamplerClassName() const { return FResampler->ClassName(); }

bool TBitmap32::SetResamplerClassName(const std::string& Name) {
  // A matching name returns true without building a new resampler, so the current one keeps its
  // settings.
  if (Name == FResampler->ClassName()) return true;
  auto r = CreateResampler(Name);
  if (!r) return false;
  SetResampler(std::move(r));
  return true;
}

void TBitmap32::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TBitmap32*>(Source))
    Assign(*src);
  else
    TPersistent::Assign(Source);
}

void TBitmap32::Assign(const TBitmap32& Source) {
  // Guards against self-assignment: the release below would otherwise discard the pixels about to
  // be copied.
  if (&Source == this) return;
  BeginUpdate();
  if (Source.FWidth != FWidth || Source.FHeight != FHeight) {
    // Releases the old buffer before the copy when the sizes differ.
    std::vector<TColor32>().swap(FBits);
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
  }
  FBits = Source.FBits;
  FClipRect = BoundsRect();
  // The settings come from Source, including a clone of its resampler, so each bitmap owns its
  // own.
  Source.CopyPropertiesTo(*this);
  FFont = Source.FFont;
  EndUpdate();
  // Changed calls made while the update is held are suppressed; this single call reports the
  // finished copy, unless an outer BeginUpdate is still held.
  Changed();
}

void TBitmap32::CopyPropertiesTo(TBitmap32& Dst) const {
  Dst.FDrawMode = FDrawMode;
  Dst.FCombineMode = FCombineMode;
  Dst.FMasterAlpha = FMasterAlpha;
  Dst.FOuterColor = FOuterColor;
  Dst.OnPixelCombine = OnPixelCombine;
  // Cloned rather than shared, because each bitmap owns its resampler through a unique_ptr.
  Dst.FResampler = FResampler->Clone();
}

void TBitmap32::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

// The no-argument form fills with opaque black.
void TBitmap32::Clear() { Clear(0xFF000000); }

void TBitmap32::Clear(TColor32 FillColor) {
  std::fill(FBits.begin(), FBits.end(), FillColor);
  Changed();
}

// --- rectangles

void TBitmap32::FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  // Unclipped and unchecked: the caller keeps the rectangle inside the bitmap. X2 and Y2 are
  // exclusive, so X1 == X2 fills nothing.
  for (int y = Y1; y < Y2; ++y) std::fill(PixelPtr(X1, y), PixelPtr(X2, y), Value);
}

static bool ClipTo(const TRect& clip, int& X1, int& Y1, int& X2, int& Y2) {
  X1 = std::max(X1, clip.Left);
  Y1 = std::max(Y1, clip.Top);
  X2 = std::min(X2, clip.Right);
  Y2 = std::min(Y2, clip.Bottom);
  return X1 < X2 && Y1 < Y2;
}

void TBitmap32::FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (ClipTo(FClipRect, X1, Y1, X2, Y2)) FillRect(X1, Y1, X2, Y2, Value);
}

void TBitmap32::FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  // Alpha 0 draws nothing and alpha 255 is a plain fill; only the values in between go through
  // row-by-row blending. A Y2 <= Y1 range runs no rows.
  if (X2 <= X1) return;
  uint32_t a = Value >> 24;
  if (a == 0) return;
  if (a == 255) { FillRect(X1, Y1, X2, Y2, Value); return; }
  for (int y = Y1; y < Y2; ++y) BlendLineColor(Value, PixelPtr(X1, y), X2 - X1, FCombineMode);
}

void TBitmap32::FillRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (ClipTo(FClipRect, X1, Y1, X2, Y2)) FillRectT(X1, Y1, X2, Y2, Value);
}

void TBitmap32::FrameRectS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (X2 <= X1 || Y2 <= Y1) return;
  // Draws the top row first, the bottom row only when the height exceeds 1, and the sides only on
  // the rows between, with the right side only when the width exceeds 1. Each pixel is drawn once;
  // a 3 x 3 frame draws rows 0 and 2 in full, then (0,1) and (2,1).
  HorzLineS(X1, Y1, X2 - 1, Value);
  if (Y2 - 1 > Y1) HorzLineS(X1, Y2 - 1, X2 - 1, Value);
  if (Y2 - 2 > Y1) {
    VertLineS(X1, Y1 + 1, Y2 - 2, Value);
    if (X2 - 1 > X1) VertLineS(X2 - 1, Y1 + 1, Y2 - 2, Value);
  }
}

void TBitmap32::FrameRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (X2 <= X1 || Y2 <= Y1) return;
  // Same pixel order as FrameRectS, so no pixel is blended twice.
  HorzLineTS(X1, Y1, X2 - 1, Value);
  if (Y2 - 1 > Y1) HorzLineTS(X1, Y2 - 1, X2 - 1, Value);
  if (Y2 - 2 > Y1) {
    VertLineTS(X1, Y1 + 1, Y2 - 2, Value);
    if (X2 - 1 > X1) VertLineTS(X2 - 1, Y1 + 1, Y2 - 2, Value);
  }
}

// --- straight lines (both end points included)

void TBitmap32::HorzLine(int X1, int Y, int X2, TColor32 Value) {
  if (X2 < X1) std::swap(X1, X2);
  // The swap above makes the order of the ends irrelevant; the +1 includes X2.
  std::fill(PixelPtr(X1, Y), PixelPtr(X2, Y) + 1, Value);
}

void TBitmap32::HorzLineS(int X1, int Y, int X2, TColor32 Value) {
  if (X2 < X1) std::swap(X1, X2);
  // Y must lie in the clip's half-open row range, and X2 is clamped to Right - 1 because the
  // line's end is inclusive.
  if (Y < FClipRect.Top || Y >= FClipRect.Bottom) return;
  X1 = std::max(X1, FClipRect.Left);
  X2 = std::min(X2, FClipRect.Right - 1);
  if (X1 <= X2) HorzLine(X1, Y, X2, Value);
}

void TBitmap32::HorzLineT(int X1, int Y, int X2, TColor32 Value) {
  if (X2 < X1) std::swap(X1, X2);
  // The pixel count includes both ends: X1 = 3 and X2 = 7 blend 5 pixels.
  BlendLineColor(Value, PixelPtr(X1, Y), X2 - X1 + 1, FCombineMode);
}

void TBitmap32::HorzLineTS(int X1, int Y, int X2, TColor32 Value) {
  if (X2 < X1) std::swap(X1, X2);
  if (Y < FClipRect.Top || Y >= FClipRect.Bottom) return;
  X1 = std::max(X1, FClipRect.Left);
  X2 = std::min(X2, FClipRect.Right - 1);
  if (X1 <= X2) HorzLineT(X1, Y, X2, Value);
}

void TBitmap32::VertLine(int X, int Y1, int Y2, TColor32 Value) {
  if (Y2 < Y1) std::swap(Y1, Y2);
  // Goes pixel by pixel because a column is not contiguous in memory.
  for (int y = Y1; y <= Y2; ++y) SetPixel(X, y, Value);
}

void TBitmap32::VertLineS(int X, int Y1, int Y2, TColor32 Value) {
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X < FClipRect.Left || X >= FClipRect.Right) return;
  Y1 = std::max(Y1, FClipRect.Top);
  Y2 = std::min(Y2, FClipRect.Bottom - 1);
  if (Y1 <= Y2) VertLine(X, Y1, Y2, Value);
}

void TBitmap32::VertLineT(int X, int Y1, int Y2, TColor32 Value) {
  if (Y2 < Y1) std::swap(Y1, Y2);
  for (int y = Y1; y <= Y2; ++y) SetPixelT(X, y, Value);
}

void TBitmap32::VertLineTS(int X, int Y1, int Y2, TColor32 Value) {
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X < FClipRect.Left || X >= FClipRect.Right) return;
  Y1 = std::max(Y1, FClipRect.Top);
  Y2 = std::min(Y2, FClipRect.Bottom - 1);
  if (Y1 <= Y2) VertLineT(X, Y1, Y2, Value);
}

// --- picture transfer

void CombineRow(const TBitmap32& Src, const TColor32* S, TColor32* D, int Count) {
  // A zero or negative count touches nothing.
  if (Count <= 0) return;
  uint32_t M = Src.MasterAlpha();
  switch (Src.DrawMode()) {
    case dmOpaque:
      std::memcpy(D, S, size_t(Count) * sizeof(TColor32));
      break;
    case dmBlend:
      // Master alpha 0 leaves the destination as it is; at 255 the plain line routines are used
      // instead of the Ex forms that take M.
      if (M == 0) break;
      if (Src.CombineMode() == cmMerge) {
        if (M == 255) MergeLine(S, D, Count);
        else MergeLineEx(S, D, Count, M);
      } else {
        if (M == 255) BlendLine(S, D, Count);
        else BlendLineEx(S, D, Count, M);
      }
      break;
    case dmTransparent: {
      // Colour key: source pixels exactly equal to OuterColor, alpha included, are skipped.
      TColor32 key = Src.OuterColor();
      for (int i = 0; i < Count; ++i)
        if (S[i] != key) D[i] = S[i];
      break;
    }
    case dmCustom:
      // dmCustom without a handler leaves the destination unchanged.
      if (Src.OnPixelCombine) {
        for (int i = 0; i < Count; ++i) Src.OnPixelCombine(S[i], D[i], M);
      }
      break;
  }
}

void BlockTransfer(TBitmap32& Dst, int DstX, int DstY, const TRect& DstClip, const TBitmap32& Src,
                   TRect SrcRect) {
  if (Src.Empty() || Dst.Empty()) return;
  // A blended source at master alpha 0 would change nothing, so the work is skipped.
  if (Src.DrawMode() == dmBlend && Src.MasterAlpha() == 0) return;
  // Clip the source rectangle to the source, shifting the destination along.
  if (SrcRect.Left < 0) { DstX -= SrcRect.Left; SrcRect.Left = 0; }
  if (SrcRect.Top < 0) { DstY -= SrcRect.Top; SrcRect.Top = 0; }
  // Example for the negative-origin shifts above: SrcRect.Left = -5 with DstX = 10 becomes Left =
  // 0, DstX = 15, so source column 0 still lands where it would have.
  SrcRect.Right = std::min(SrcRect.Right, Src.Width());
  SrcRect.Bottom = std::min(SrcRect.Bottom, Src.Height());
  if (SrcRect.IsEmpty()) return;
  TRect clip;
  // The caller's clip is first cut to the destination bounds; no overlap means nothing is drawn.
  if (!IntersectRect(clip, DstClip, Dst.BoundsRect())) return;
  TRect dr(DstX, DstY, DstX + SrcRect.Width(), DstY + SrcRect.Height());
  TRect d;
  if (!IntersectRect(d, dr, clip)) return;
  // The source origin moves by as much as clipping moved the destination. For example, DstX = -3
  // with d.Left = 0 reads from SrcRect.Left + 3.
  int sx = SrcRect.Left + (d.Left - DstX), sy = SrcRect.Top + (d.Top - DstY);
  int w = d.Width();
  // A bitmap drawn onto itself: go through a copy of the rows it reads.
  bool self = &Dst == &Src;
  std::vector<TColor32> tmp;
  // Copies the rows first, so overlapping source and destination rows are not read after they have
  // been overwritten.
  if (self) {
    TRect sr(sx, sy, sx + w, sy + d.Height());
    tmp.resize(size_t(w) * sr.Height());
    for (int y = 0; y < sr.Height(); ++y)
      std::memcpy(&tmp[size_t(y) * w], Src.PixelPtr(sx, sy + y), size_t(w) * 4);
  }
  for (int y = d.Top; y < d.Bottom; ++y) {
    const TColor32* s = self ? &tmp[size_t(y - d.Top) * w] : Src.PixelPtr(sx, sy + (y - d.Top));
    CombineRow(Src, s, Dst.PixelPtr(d.Left, y), w);
  }
}

void StretchTransfer(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                     const TRect& SrcRect, const TCustomResampler& Resampler) {
  if (DstRect.IsEmpty() || SrcRect.IsEmpty() || Src.Empty() || Dst.Empty()) return;
  if (Src.DrawMode() == dmBlend && Src.MasterAlpha() == 0) return;
  TRect clip, inside;
  if (!IntersectRect(clip, DstClip, Dst.BoundsRect())) return;
  // A source rectangle wholly off the picture has nothing to sample.
  if (!IntersectRect(inside, SrcRect, Src.BoundsRect())) return;
  // Equal sizes need no scaling and go straight through BlockTransfer, without the resampler.
  if (DstRect.Width() == SrcRect.Width() && DstRect.Height() == SrcRect.Height()) {
    BlockTransfer(Dst, DstRect.Left, DstRect.Top, clip, Src, SrcRect);
    return;
  }
  // Stretching a bitmap onto itself samples a full copy instead. Assign also copies the draw
  // settings, so the copy combines the same way.
  if (&Dst == &Src) {
    TBitmap32 copy;
    copy.Assign(Src);
    Resampler.Resample(Dst, DstRect, clip, copy, SrcRect);
    return;
  }
  Resampler.Resample(Dst, DstRect, clip, Src, SrcRect);
}

void TBitmap32::Draw(int DstX, int DstY, const TBitmap32& Src) {
  // Clipped to this bitmap's FClipRect, with one change notification after the transfer.
  BlockTransfer(*this, DstX, DstY, FClipRect, Src, Src.BoundsRect());
  Changed();
}

void TBitmap32::Draw(int DstX, int DstY, const TRect& SrcRect, const TBitmap32& Src) {
  BlockTransfer(*this, DstX, DstY, FClipRect, Src, SrcRect);
  Changed();
}

void TBitmap32::Draw(const TRect& DstRect, const TRect& SrcRect, const TBitmap32& Src) {
  // A stretched draw goes through the source's resampler, not the destination's.
  StretchTransfer(*this, DstRect, FClipRect, Src, SrcRect, *Src.Resampler());
  Changed();
}

// --- Streaming -------------------------------------------------------------

void TBitmap32::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); }, true);
}

void TBitmap32::WriteData(TStream& Stream) const {
  // Written as two unsigned 32-bit values ahead of the pixels; an empty bitmap writes only these
  // two values.
  Stream.WriteUInt32(uint32_t(FWidth));
  Stream.WriteUInt32(uint32_t(FHeight));
  // Pixels are stored little-endian, which is their layout in memory here.
  static_assert(std::endian::native == std::endian::little);
  if (!Empty()) Stream.WriteBuffer(Bits(), int64_t(FWidth) * FHeight * 4);
}

void TBitmap32::ReadData(TStream& Stream) {
  // Read as signed values, so anything above INT32_MAX arrives negative and is rejected by the
  // check below.
  int32_t w = Stream.ReadInt32();
  int32_t h = Stream.ReadInt32();
  // The bytes still unread in the stream. For example, w = 10 and h = 10 need 400 of them.
  int64_t left = Stream.Size() - Stream.Position();
  // Check the announced size against what is there before allocating, so a
  // damaged value can neither exhaust memory nor leave a half-read picture.
  if (w < 0 || h < 0 || (w == 0) != (h == 0) || int64_t(w) * h * 4 > left)
    throw EReadError(u"Invalid bitmap data: " + IntToStr(w) + u" x " + IntToStr(h) + u" pixels in " +
                     IntToStr(left) + u" bytes");
  // Pixels go into a temporary first, so a ReadBuffer that raises midway leaves this bitmap as it
  // was.
  TBitmap32 tmp;
  tmp.SetSize(w, h);
  if (w > 0) Stream.ReadBuffer(tmp.Bits(), int64_t(w) * h * 4);
  // Holding updates keeps SetSize from notifying; the single Changed call reports the bitmap only
  // once the pixels are in place.
  BeginUpdate();
  SetSize(w, h);
  if (w > 0) std::memcpy(Bits(), tmp.Bits(), size_t(w) * h * 4);
  EndUpdate();
  Changed();
}

}  // namespace yx

