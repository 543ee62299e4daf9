#pragma once
// TBitmap32: a 32-bit ARGB picture with draw settings and the drawing
// primitives the controls use. Pixels are $AARRGGBB, not premultiplied,
// rows top-down with no padding (ScanLine(y) == Bits() + y * Width()).
//
// Naming follows the drawing conventions of the class library: a trailing
// S means "clipped to ClipRect", T means "blended (transparent)"; without S
// the caller guarantees the coordinates are inside the bitmap.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Blend.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/FontData.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

namespace yx {

enum class TDrawMode : uint8_t { dmOpaque, dmBlend, dmCustom, dmTransparent };
using enum TDrawMode;

class TBitmap32;
class TCustomResampler;

using TNotifyBitmapEvent = std::function<void(TBitmap32* Sender)>;
// dmCustom: combine one source pixel F into background B with master alpha M.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, uint32_t M)>;

class TBitmap32 : public TPersistent {
  YX_CLASS(TBitmap32, TPersistent)
 public:
  TBitmap32();
  TBitmap32(int Width, int Height);
  virtual ~TBitmap32();
  TBitmap32(const TBitmap32&) = delete;
  TBitmap32& operator=(const TBitmap32&) = delete;

  // Size. SetSize keeps nothing of the old contents: the new pixels are 0.
  // Sizes <= 0 make the bitmap empty. Raises EOutOfResources for sizes
  // whose pixel count would not fit in memory sanely.
  void SetSize(int NewWidth, int NewHeight);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect BoundsRect() const { return TRect(0, 0, FWidth, FHeight); }

  // Drawing into this bitmap through the S variants stops at ClipRect
  // (always inside BoundsRect; reset to BoundsRect by SetSize).
  const TRect& ClipRect() const { return FClipRect; }
  void SetClipRect(const TRect& R);
  void ResetClipRect() { FClipRect = BoundsRect(); }

  // Raw pixels.
  TColor32* Bits() { return FBits.data(); }
  const TColor32* Bits() const { return FBits.data(); }
  TColor32* ScanLine(int Y) { return FBits.data() + size_t(Y) * size_t(FWidth); }
  const TColor32* ScanLine(int Y) const { return FBits.data() + size_t(Y) * size_t(FWidth); }
  TColor32* PixelPtr(int X, int Y) { return ScanLine(Y) + X; }
  const TColor32* PixelPtr(int X, int Y) const { return ScanLine(Y) + X; }
  TColor32 Pixel(int X, int Y) const { return *PixelPtr(X, Y); }
  void SetPixel(int X, int Y, TColor32 C) { *PixelPtr(X, Y) = C; }
  // Checked read: 0 outside the bitmap.
  TColor32 PixelS(int X, int Y) const;
  // Checked write: ignored outside ClipRect.
  void SetPixelS(int X, int Y, TColor32 C);
  // Blended writes (with this bitmap's CombineMode).
  void SetPixelT(int X, int Y, TColor32 C);
  void SetPixelTS(int X, int Y, TColor32 C);
  // Anti-aliased point at a fractional position (pixel centres at whole
  // coordinates): the alpha is split over the four nearest pixels.
  void SetPixelFS(float X, float Y, TColor32 C);

  // Draw settings, copied by CopyPropertiesTo.
  TDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TDrawMode M);
  TCombineMode CombineMode() const { return FCombineMode; }
  void SetCombineMode(TCombineMode M);
  uint8_t MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(uint8_t A);
  TColor32 OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor32 C);
  TPixelCombineEvent OnPixelCombine;

  // The resampler used when this bitmap is the source of a stretched draw or
  // transform. The bitmap owns it; it is never null (nearest by default).
  TCustomResampler* Resampler() const { return FResampler.get(); }
  void SetResampler(std::unique_ptr<TCustomResampler> R);
  std::string ResamplerClassName() const;
  // Unknown names leave the resampler unchanged and return false.
  bool SetResamplerClassName(const std::string& Name);

  // Copies size, pixels and draw settings.
  virtual void Assign(const TBitmap32& Source);
  // Accepts another TBitmap32; anything else goes to TPersistent.
  void Assign(TPersistent* Source) override;
  virtual void CopyPropertiesTo(TBitmap32& Dst) const;
  // Streams the pixels as the binary value "Data": width and height as
  // little-endian 32-bit integers, then the rows top-down, each pixel a
  // little-endian $AARRGGBB. A value that does not hold the pixels it
  // announces raises EReadError and leaves the bitmap unchanged.
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;

  // Change notification: Changed fires OnChange unless updates are held.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
  int UpdateCount() const { return FUpdateCount; }
  virtual void Changed();
  void Changed(const TRect& Area) { (void)Area; Changed(); }
  TNotifyBitmapEvent OnChange;
  void Lock() { ++FLockCount; }
  void Unlock() { if (FLockCount > 0) --FLockCount; }

  // Filling. Rectangles are X1,Y1 inclusive, X2,Y2 exclusive.
  void Clear();
  void Clear(TColor32 FillColor);
  void FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FillRectS(const TRect& R, TColor32 Value) { FillRectS(R.Left, R.Top, R.Right, R.Bottom, Value); }
  void FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FillRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FillRectTS(const TRect& R, TColor32 Value) { FillRectTS(R.Left, R.Top, R.Right, R.Bottom, Value); }
  // One-pixel outline of the rectangle X1,Y1 .. X2-1,Y2-1.
  void FrameRectS(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FrameRectS(const TRect& R, TColor32 Value) { FrameRectS(R.Left, R.Top, R.Right, R.Bottom, Value); }
  void FrameRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value);
  void FrameRectTS(const TRect& R, TColor32 Value) { FrameRectTS(R.Left, R.Top, R.Right, R.Bottom, Value); }

  // Lines. Horizontal and vertical lines include both end points.
  void HorzLine(int X1, int Y, int X2, TColor32 Value);
  void HorzLineS(int X1, int Y, int X2, TColor32 Value);
  void HorzLineT(int X1, int Y, int X2, TColor32 Value);
  void HorzLineTS(int X1, int Y, int X2, TColor32 Value);
  void VertLine(int X, int Y1, int Y2, TColor32 Value);
  void VertLineS(int X, int Y1, int Y2, TColor32 Value);
  void VertLineT(int X, int Y1, int Y2, TColor32 Value);
  void VertLineTS(int X, int Y1, int Y2, TColor32 Value);
  // General lines: the last point is drawn only when L is true (a
  // zero-length line draws its point only then). Line/LineS opaque,
  // LineT/LineTS blended, LineA/LineAS anti-aliased (integer end points),
  // LineF/LineFS anti-aliased with fractional end points: pixel centres sit
  // at whole coordinates and the line takes one step per column (row, when
  // steep) whose centre lies between the ends. Clipping never shifts the
  // pixels of a line, and even the non-S forms stop at the bitmap's edges.
  void Line(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineT(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineTS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineA(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineAS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
  void LineF(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L = false);
  void LineFS(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L = false);

  // Copying pictures. The source's DrawMode, CombineMode, MasterAlpha and
  // OuterColor decide how its pixels combine; stretched draws go through the
  // source's resampler. Everything is clipped to the destination's ClipRect.
  void Draw(int DstX, int DstY, const TBitmap32& Src);
  void Draw(int DstX, int DstY, const TRect& SrcRect, const TBitmap32& Src);
  void Draw(const TRect& DstRect, const TRect& SrcRect, const TBitmap32& Src);
  void DrawTo(TBitmap32& Dst) const { Dst.Draw(0, 0, *this); }
  void DrawTo(TBitmap32& Dst, int DstX, int DstY) const { Dst.Draw(DstX, DstY, *this); }
  void DrawTo(TBitmap32& Dst, int DstX, int DstY, const TRect& SrcRect) const {
    Dst.Draw(DstX, DstY, SrcRect, *this);
  }
  void DrawTo(TBitmap32& Dst, const TRect& DstRect) const { Dst.Draw(DstRect, BoundsRect(), *this); }
  void DrawTo(TBitmap32& Dst, const TRect& DstRect, const TRect& SrcRect) const {
    Dst.Draw(DstRect, SrcRect, *this);
  }

  // Text in this bitmap's font. These are implemented by the text layer
  // (platform/text), so programs that call them link yx_text.
  // Textout draws in Font().Color (opaque), clipped to ClipRect; the
  // rectangle form lays the text out with DrawText format flags (DT_*).
  // RenderText draws in an explicit colour whose alpha is kept; AALevel 0
  // draws without anti-aliasing, any other level anti-aliased.
  TFontData& Font() { return FFont; }
  const TFontData& Font() const { return FFont; }
  void Textout(int X, int Y, const std::u16string& Text);
  void Textout(const TRect& R, uint32_t Flags, const std::u16string& Text);
  void Textout(int X, int Y, const TRect& ClipRect, const std::u16string& Text);
  void RenderText(int X, int Y, const std::u16string& Text, int AALevel, TColor32 Color);
  void RenderText(const TRect& R, uint32_t Flags, const std::u16string& Text, int AALevel, TColor32 Color);
  int TextWidth(const std::u16string& Text) const;
  int TextHeight(const std::u16string& Text) const;
  TSize TextExtent(const std::u16string& Text) const;

 private:
  int FWidth = 0, FHeight = 0;
  std::vector<TColor32> FBits;
  TRect FClipRect;
  TDrawMode FDrawMode = dmOpaque;
  TCombineMode FCombineMode = cmBlend;
  uint8_t FMasterAlpha = 0xFF;
  TColor32 FOuterColor = 0;
  TFontData FFont;
  std::unique_ptr<TCustomResampler> FResampler;
  int FUpdateCount = 0;
  int FLockCount = 0;
};

// Largest pixel count SetSize accepts (a 32768 x 32768 picture).
constexpr int64_t MaxBitmapPixels = int64_t(32768) * 32768;

// The transfer routines behind Draw, usable with an explicit clip.
// Source pixels combine according to Src's draw settings.
void BlockTransfer(TBitmap32& Dst, int DstX, int DstY, const TRect& DstClip, const TBitmap32& Src,
                   TRect SrcRect);
void StretchTransfer(TBitmap32& Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32& Src,
                     const TRect& SrcRect, const TCustomResampler& Resampler);
// Combines a row of source pixels into a row of destination pixels with the
// draw settings of Src (opaque copy, blend, merge, colour key or custom).
void CombineRow(const TBitmap32& Src, const TColor32* S, TColor32* D, int Count);

}  // namespace yx
