#pragma once
// The soft drop shadow of a skinned form: one top-level layered window with
// per-pixel alpha that lies directly below the form in z-order and reaches
// a fixed margin beyond the form on every side. The picture is made from a
// mask of the form's shape: coloured, offset, blurred, cut out where the
// form itself is and scaled by an overall opacity. Dragging the shadow's
// edges resizes the form. The form skin decides when to build, move,
// stretch or hide it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Object.h"
#include "platform/win/Windows.h"

namespace yx {

// The shadow window's class (registered once, kept for the process's life)
// and the window property that holds the owning TYxFormShadow.
inline constexpr const char16_t* YxSkinShadowWndClass = u"TYxSkinFormShadowWnd";
inline constexpr const char16_t* YxSkinShadowSelfProp = u"YxSkinShadowSelf";

class TYxFormShadow : public TObject {
  YX_CLASS(TYxFormShadow, TObject)
 public:
  TYxFormShadow();
  ~TYxFormShadow() override;
  TYxFormShadow(const TYxFormShadow&) = delete;
  TYxFormShadow& operator=(const TYxFormShadow&) = delete;

  // The shadow window; 0 until first needed (or when creating it failed).
  HWND Handle() const { return FWnd; }
  // The form window the shadow stays below.
  HWND Owner() const { return FOwner; }

  // Settings, used by the next build. Color's alpha is not used: the
  // shadow's transparency comes from the mask, the blur and Alpha.
  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 Value) { FColor = Value; }
  // Blur radius; negative values count as 0.
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int Value) { FOffsetX = Value; }
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int Value) { FOffsetY = Value; }
  // Overall opacity 0..255.
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value) { FAlpha = Value; }
  // Dragging the shadow's edges resizes the form.
  bool Resizable() const { return FResizable; }
  void SetResizable(bool Value) { FResizable = Value; }

  // The margin of the current picture around the form on each side:
  // |OffsetX| + |OffsetY| + 2 * Size + 2, taken when the picture is built
  // (so moving and stretching keep using the margin the picture has).
  int Ext() const { return FExt; }
  // Form size of the last build (-1 before the first).
  int LastW() const { return FLastW; }
  int LastH() const { return FLastH; }
  // Form size currently shown (the last build or the last stretch).
  int FormW() const { return FFormW; }
  int FormH() const { return FFormH; }
  // The finished picture, premultiplied ARGB of (form + 2 * Ext) pixels.
  const TBitmap32& Bitmap() const { return *FBmp; }

  // Creates the window when there is none (or when the one there was has
  // been destroyed, e.g. together with its owner).
  void EnsureWindow();
  // Computes the picture from a mask of the form's shape (its alpha says
  // how much of each pixel belongs to the form). Nothing happens when the
  // mask is missing or empty or a size is <= 0.
  void BuildFrom(const TBitmap32* AMask, int AFormW, int AFormH);
  // Builds and shows the shadow for the form at the given screen position.
  void Update(HWND AOwner, int AScreenLeft, int AScreenTop, int AFormW, int AFormH, const TBitmap32* AMask);
  // Builds the picture without showing it.
  void Prebuild(HWND AOwner, int AFormW, int AFormH, const TBitmap32* AMask);
  // Puts the picture on the window for a form at the given screen position
  // and shows the window directly below the form, without activating it.
  void Flush(int AScreenLeft, int AScreenTop);
  void ShowAt(int AScreenLeft, int AScreenTop) { Flush(AScreenLeft, AScreenTop); }
  // Moves the window with the form and keeps it below the form; it is
  // neither shown nor resized.
  void Reposition(int AScreenLeft, int AScreenTop);
  // Shows the last picture stretched to a new form size without building a
  // new one (cheap, while the user drags the frame). The picture and the
  // size of the last build stay as they are.
  void StretchTo(int AScreenLeft, int AScreenTop, int AFormW, int AFormH);
  void Hide();
  // Shows the window directly below AOwner without moving or sizing it.
  void ShowBelow(HWND AOwner);
  // The sizing direction (WMSZ_*) of a point of the window: 0 over the form,
  // 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
  // 7 bottom-left, 8 bottom-right.
  int HitDir(int X, int Y) const;

 private:
  static LRESULT WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  // Shows the W x H top-left part of Pic on the window at
  // (AScreenLeft - Ext, AScreenTop - Ext).
  void Present(const TBitmap32& Pic, int W, int H, int AScreenLeft, int AScreenTop);
  void InsertBelowOwner(int X, int Y, UINT Flags);

  HWND FWnd = 0;
  HWND FOwner = 0;
  std::unique_ptr<TBitmap32> FBmp;
  TColor32 FColor = 0xFF000000;
  int FSize = 8;
  int FOffsetX = 0, FOffsetY = 2;
  uint8_t FAlpha = 110;
  int FExt = 0;
  int FLastW = -1, FLastH = -1;
  int FFormW = -1, FFormH = -1;
  bool FResizable = true;
  // Work buffers kept between builds so that a rebuild of the same size
  // allocates nothing: the blurred alpha plane (alpha * 255 per pixel, the
  // precision the blur keeps), one row, the column sums of the passes down,
  // and the picture shown while stretching.
  std::vector<uint16_t> FPlane, FPlane2, FRow, FRow2;
  std::vector<uint32_t> FSums;
  std::unique_ptr<TBitmap32> FStretch;
};

// Makes Bitmap a W x H mask of a rectangle with round corners of radius
// Radius: opaque black inside, anti-aliased along the corners, transparent
// outside. W or H <= 0 gives an empty, transparent W x H bitmap.
void BuildRoundRectMask(TBitmap32& Bitmap, int W, int H, int Radius);

}  // namespace yx
