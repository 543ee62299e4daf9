#pragma once
// Device contexts and drawing objects over retained bitmaps.
//
// A DC is a lightweight object: the surface it draws on (a TBitmap32 it does
// not own), a device origin (where the DC's device point (0, 0) lies on the
// surface: a window DC's origin is the window's place on its top-level
// surface), a viewport origin on top of that, a system clip (device
// coordinates, set by whoever creates the DC, e.g. a window's visible area),
// an application clip (SelectClipRgn and friends, device coordinates), the
// selected objects and the drawing attributes, and an owner (the window,
// for WindowFromDC). Every surface is retained in memory, so whatever is
// drawn can be read back.
//
// Coordinates. logical + viewport origin = device; device + device origin =
// surface. Clip regions are kept in device coordinates, as the platform does
// (IntersectClipRect/ExcludeClipRect take logical coordinates and convert).
// All drawing is clipped to: surface bounds AND system clip AND application
// clip.
//
// Alpha. Our surfaces are 32-bit straight-alpha pictures that are composed
// with their alpha (layered windows, pictures of the skin). Traditional
// drawing on 32-bit surfaces leaves alpha at 0, which would make every
// filled or written pixel invisible once composed, so here:
// - fills, frames, pens, raster operations and StretchBlt/BitBlt with any
//   operation other than SRCCOPY write alpha 255 on the pixels they touch;
// - BitBlt/StretchBlt with SRCCOPY copy all four channels, the source's
//   alpha included (so pictures with alpha travel through memory DCs);
// - text lays the text colour over the destination with the glyph coverage
//   as alpha ("merge"): on opaque surfaces that is plain anti-aliased text
//   on an opaque result; on transparent surfaces the text keeps its colour
//   and gets alpha = coverage (opaque where fully covered);
// - AlphaBlend blends (see there).
//
// Handles are object addresses, checked against the live-object set: null,
// freed or foreign handles make every function fail (FALSE, 0, nullptr,
// CLR_INVALID, ERROR) without touching anything. A memory DC whose bitmap
// was deleted draws nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FontData.h"
#include "platform/rtl/Types.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextLayout.h"
#include "platform/win/GdiObject.h"
#include "platform/win/Regions.h"
#include "platform/win/WinTypes.h"

namespace yx {

using BYTE = uint8_t;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// Stock objects.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
              DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17;

// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0xF;

// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;

// Foreground mixes (pens and shape fills).
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
              R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
              R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;

// Ternary raster operations (the middle byte's truth table over P = 0xF0,
// S = 0xCC, D = 0xAA is what counts; any code is accepted).
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09,
                PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                WHITENESS = 0x00FF0062, NOMIRRORBITMAP = 0x80000000, CAPTUREBLT = 0x40000000;

// Stretch modes: the first three sample the nearest source pixel, HALFTONE
// interpolates linearly between the four nearest.
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4, STRETCH_ANDSCANS = 1,
              STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3, STRETCH_HALFTONE = 4;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;

// AlphaBlend.
constexpr BYTE AC_SRC_OVER = 0x00, AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

// --- Drawing objects ---------------------------------------------------------

class TGdiBrush : public TGdiObject {
 public:
  using inherited = TGdiObject;
  // Null: the hollow brush (fills nothing).
  TGdiBrush(std::optional<COLORREF> Color, bool Stock = false) : FColor(Color), FStock(Stock) {}
  // A hatched brush: Style is one of the HS_ styles.
  struct THatch {
    int Style;
  };
  TGdiBrush(COLORREF Color, THatch Hatch) : FColor(Color), FStock(false), FHatch(Hatch.Style) {}
  int ObjectType() const override { return OBJ_BRUSH; }
  bool IsStockObject() const override { return FStock; }
  bool IsNull() const { return !FColor.has_value(); }
  COLORREF Color() const { return FColor.value_or(0); }
  int Hatch() const { return FHatch; }  // -1 for a solid brush

 private:
  std::optional<COLORREF> FColor;
  bool FStock;
  int FHatch = -1;
};
using HBRUSH = TGdiBrush*;

class TGdiPen : public TGdiObject {
 public:
  using inherited = TGdiObject;
  TGdiPen(int Style, int Width, COLORREF Color, bool Stock = false)
      : FStyle(Style), FWidth(Width), FColor(Color), FStock(Stock) {}
  int ObjectType() const override { return OBJ_PEN; }
  bool IsStockObject() const override { return FStock; }
  int Style() const { return FStyle; }
  int Width() const { return FWidth; }  // 0 and 1 both draw one pixel wide
  COLORREF Color() const { return FColor; }

 private:
  int FStyle, FWidth;
  COLORREF FColor;
  bool FStock;
};
using HPEN = TGdiPen*;

class TGdiFont : public TGdiObject {
 public:
  using inherited = TGdiObject;
  explicit TGdiFont(const TFontData& Data, bool Stock = false) : FData(Data), FStock(Stock) {}
  int ObjectType() const override { return OBJ_FONT; }
  bool IsStockObject() const override { return FStock; }
  const TFontData& Data() const { return FData; }

 private:
  TFontData FData;
  bool FStock;
};
using HFONT = TGdiFont*;

class TDC;

// A 32-bit bitmap object. It owns its pixels; a bitmap is selected into at
// most one memory DC at a time (the shared 1x1 default bitmap of new memory
// DCs excepted).
class TGdiBitmap : public TGdiObject {
 public:
  using inherited = TGdiObject;
  TGdiBitmap() = default;
  ~TGdiBitmap() override;
  int ObjectType() const override { return OBJ_BITMAP; }
  bool IsStockObject() const override { return FStock; }
  TBitmap32& Bitmap() { return FBitmap; }
  const TBitmap32& Bitmap() const { return FBitmap; }
  // The memory DC it is selected into, or nullptr.
  TDC* SelectedIn() const { return FSelectedIn; }

 private:
  friend class TDC;
  friend TGdiBitmap* DefaultBitmap();
  TBitmap32 FBitmap;
  TDC* FSelectedIn = nullptr;
  bool FStock = false;
};
using HBITMAP = TGdiBitmap*;

// --- Device contexts ---------------------------------------------------------

class TDC : public TGdiObject {
 public:
  using inherited = TGdiObject;
  // Memory: a memory DC (OBJ_MEMDC), which draws on its selected bitmap.
  // Otherwise the DC draws on Surface (not owned; may be null: draws nothing).
  TDC(TBitmap32* Surface, bool Memory);
  ~TDC() override;
  int ObjectType() const override { return FMemory ? OBJ_MEMDC : OBJ_DC; }

  // --- Set by the creator (the window system core, a picture's handle) ---
  // The surface of a non-memory DC. A memory DC's surface is its bitmap.
  void SetSurface(TBitmap32* Surface);
  TBitmap32* Surface() const;
  // Where device (0, 0) lies on the surface.
  void SetDeviceOrigin(TPoint P);
  TPoint DeviceOrigin() const { return FDeviceOrigin; }
  // The system clip in device coordinates (copied); null removes it.
  void SetSystemClip(const TRegion* R);
  const TRegion* SystemClip() const { return FSysClip.get(); }
  // The window the DC belongs to (WindowFromDC).
  HWND Owner = 0;

  // --- For the drawing code ---
  // The effective clip in surface coordinates (surface bounds AND system
  // clip AND application clip); empty when the DC has no surface.
  const TRegion& EffectiveClip();
  // logical + LogicalToSurface() = surface position.
  TPoint LogicalToSurface() const {
    return TPoint(FDeviceOrigin.X + FState.Viewport.X, FDeviceOrigin.Y + FState.Viewport.Y);
  }

  // The drawing attributes; SaveDC/RestoreDC save and restore all of them.
  struct TState {
    TPoint Viewport;
    std::optional<std::vector<TRect>> Clip;  // application clip (device coordinates)
    HBRUSH Brush = nullptr;
    HPEN Pen = nullptr;
    HFONT Font = nullptr;
    // Attribute copies of the selected objects, so that deleting a selected
    // object never leaves the DC with a dangling pointer.
    std::optional<TColor32> BrushColor;  // opaque; empty for the hollow brush
    int BrushHatch = -1;                 // HS_ style of a hatched brush, else -1
    TPoint BrushOrg;                     // where the hatch pattern starts (device)
    int PenStyle = PS_SOLID, PenWidth = 1;
    COLORREF PenColor = 0;
    TFontData FontData;
    COLORREF TextColor = 0, BkColor = 0xFFFFFF;
    int BkMode = OPAQUE, Rop2 = R2_COPYPEN, StretchMode = BLACKONWHITE, PolyFillMode = ALTERNATE;
    UINT TextAlign = TA_LEFT | TA_TOP;
    TPoint CurrentPos;
  };
  TState& State() { return FState; }
  const TState& State() const { return FState; }
  HBITMAP SelectedBitmap() const { return FBitmap; }

  // Used by the functions below (SelectObject, SaveDC, clip functions).
  HGDIOBJ SelectBitmap(HBITMAP B);
  int SaveState();
  bool RestoreState(int Index);
  // The application clip as a region in device coordinates (nullptr: none).
  std::unique_ptr<TRegion> ClipRegion() const;
  void SetClipRegion(const TRegion* R);
  void InvalidateClip() { FClipValid = false; }
  // The device extent (surface bounds in device coordinates): what an
  // application clip starts from when there is none yet.
  TRect DeviceBounds() const;

 private:
  friend class TGdiBitmap;
  TBitmap32* FSurface = nullptr;
  bool FMemory;
  HBITMAP FBitmap = nullptr;
  TPoint FDeviceOrigin;
  std::unique_ptr<TRegion> FSysClip;
  TState FState;
  std::vector<TState> FSaved;
  TRegion FEffClip;
  bool FClipValid = false;
  const TBitmap32* FClipSurface = nullptr;
  int FClipW = -1, FClipH = -1;
};
using HDC = TDC*;

// A DC drawing on Surface (not owned), with no owner: what a picture's
// handle or the window system hands out. Release with DeleteDC.
HDC CreateSurfaceDC(TBitmap32* Surface, HWND Owner = 0);
// A memory DC with the 1x1 default bitmap selected. Ref may be null.
HDC CreateCompatibleDC(HDC Ref);
BOOL DeleteDC(HDC DC);
// The DC's owner as set by its creator (nullptr for memory DCs).
HWND WindowFromDC(HDC DC);

// 32-bit bitmaps, all pixels 0. Sizes <= 0 or too large fail (nullptr).
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);
// The same with the address of the pixels: rows top-down, $AARRGGBB, no
// padding (what a top-down 32-bit DIB section gives).
HBITMAP CreateBitmap32(int Width, int Height, void** Bits);
// The pixels of a bitmap object (nullptr for anything else).
TBitmap32* BitmapSurface(HBITMAP B);

HBRUSH CreateSolidBrush(COLORREF Color);
// Hatch styles: lines of the brush colour every 8 pixels; the gaps take the
// background colour in OPAQUE mode and stay untouched in TRANSPARENT mode.
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old);
// A stock brush of the system colour Index (never freed).
HBRUSH GetSysColorBrush(int Index);
HPEN CreatePen(int Style, int Width, COLORREF Color);
HFONT CreateFontIndirect(const TFontData* Font);
// Stock objects (never freed by DeleteObject); nullptr for unknown ids.
HGDIOBJ GetStockObject(int Id);

// Selecting: returns the previously selected object of the same kind, or
// nullptr on failure (a bitmap into a non-memory DC, a bitmap already in
// another DC). A region sets the clip (a copy) and returns its type cast to
// a handle, as the platform does.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj);
HGDIOBJ GetCurrentObject(HDC DC, int Type);

// Saves all attributes, clip and selected pen, brush and font; returns the
// new level (>= 1) or 0. RestoreDC takes a level, or -n for the n-th most
// recent save. The selected bitmap is not part of the saved state.
int SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, int Saved);

BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL OffsetViewportOrgEx(HDC DC, int DX, int DY, TPoint* Old);
BOOL GetViewportOrgEx(HDC DC, TPoint* P);

// Clip functions return the type of the new effective clip (ERROR on
// failure).
int SelectClipRgn(HDC DC, HRGN Rgn);                // null removes the clip
int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode);  // RGN_AND/OR/XOR/DIFF/COPY
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int OffsetClipRgn(HDC DC, int DX, int DY);
// Bounding box of the effective clip in logical coordinates; returns its type.
int GetClipBox(HDC DC, TRect* R);
// Copies the application clip (device coordinates) into Rgn: 1, or 0 when
// there is none, -1 on error.
int GetClipRgn(HDC DC, HRGN Rgn);
BOOL PtVisible(HDC DC, int X, int Y);
BOOL RectVisible(HDC DC, const TRect* R);

// Attributes; each returns the previous value (CLR_INVALID / 0 / GDI_ERROR
// on failure).
COLORREF SetTextColor(HDC DC, COLORREF C);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF C);
COLORREF GetBkColor(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
int SetROP2(HDC DC, int Rop2);
int GetROP2(HDC DC);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
int SetPolyFillMode(HDC DC, int Mode);
int GetPolyFillMode(HDC DC);
UINT SetTextAlign(HDC DC, UINT Align);
UINT GetTextAlign(HDC DC);

// --- Drawing -------------------------------------------------------------------
// Brush arguments also accept (HBRUSH)(COLOR_xxx + 1): the system colour.

int FillRect(HDC DC, const TRect* R, HBRUSH Brush);
int FrameRect(HDC DC, const TRect* R, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect* R);
// The dotted focus frame: every other pixel of the rectangle's one-pixel
// frame (those with an even device x + y) is inverted, so drawing it twice
// restores the picture.
BOOL DrawFocusRect(HDC DC, const TRect* R);
BOOL PatBlt(HDC DC, int X, int Y, int W, int H, DWORD Rop);
// Source pixels that lie outside the source surface are not drawn. The
// source DC's clip does not matter, only its origins.
BOOL BitBlt(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, DWORD Rop);
// Negative sizes mirror. Sampling by the destination's stretch mode.
BOOL StretchBlt(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                DWORD Rop);
// Per-pixel blend, nearest sampling when the sizes differ; negative sizes or
// a source rectangle outside the source surface fail. With sca =
// SourceConstantAlpha, on every channel c (alpha included), results clamped
// to 255 and every product divided by 255 correctly rounded:
// - AlphaFormat 0:            d = (s*sca + d*(255 - sca)) / 255
// - AlphaFormat AC_SRC_ALPHA: the source is taken as PREMULTIPLIED, as the
//   platform expects: s' = s*sca/255, then d = s' + d*(255 - s'a)/255.
//   Our surfaces store straight alpha, so a caller that blends a straight
//   picture premultiplies it first; we never convert behind its back.
BOOL AlphaBlend(HDC Dst, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                BLENDFUNCTION Blend);
// Returns the colour set, or CLR_INVALID when the point is clipped.
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF C);
// CLR_INVALID outside the clip.
COLORREF GetPixel(HDC DC, int X, int Y);

// Lines: one-pixel pens step one pixel per column (per row when steep),
// rounding the other coordinate to the nearest pixel (exact halves toward
// the start point), and leave out the last point. Styled one-pixel pens
// (PS_DOT 3 on 3 off, PS_DASH 18/6, PS_DASHDOT 9/6/3/6, PS_DASHDOTDOT
// 9/3/3/3/3/3) keep their pattern along a polyline. Wider pens are solid,
// with round ends and joins, centred on the line, not anti-aliased.
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC DC, TPoint* P);
BOOL LineTo(HDC DC, int X, int Y);
BOOL Polyline(HDC DC, const TPoint* Points, int Count);
// Shapes are filled with the brush and outlined with the pen, both through
// the ROP2 mix. With a pen, Rectangle/Ellipse/RoundRect cover
// [Left, Right) x [Top, Bottom) and the pen of width w takes the outer w
// pixels inside that box; with the null pen the fill covers one pixel less
// on the right and at the bottom, as on the platform. Styled pens draw
// Rectangle's outline dotted; Ellipse and RoundRect outlines are solid.
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
BOOL RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int W, int H);
// The interior by the poly-fill mode (the region pixel rule), then the
// closed outline with the pen.
BOOL Polygon(HDC DC, const TPoint* Points, int Count);
BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush);
BOOL PaintRgn(HDC DC, HRGN Rgn);
BOOL InvertRgn(HDC DC, HRGN Rgn);
// The pixels of Rgn within W columns of its left/right border or H rows of
// its top/bottom border.
BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, int W, int H);
inline BOOL GdiFlush() { return TRUE; }

// --- Text ------------------------------------------------------------------------
// In the selected font and text colour; with OPAQUE background mode the
// text cell (advance width x line height) is first filled with the
// background colour. The reference point (X, Y) is placed by the text
// alignment.
BOOL TextOutW(HDC DC, int X, int Y, const char16_t* Str, int Len);
// Dx (per-character advances) is not supported and must be null.
BOOL ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* R, const char16_t* Str, UINT Len,
                 const int* Dx);
// Len < 0: Str is null-terminated. Returns the text height (0 on failure).
int DrawTextW(HDC DC, const char16_t* Str, int Len, TRect* R, UINT Format);
BOOL GetTextExtentPoint32W(HDC DC, const char16_t* Str, int Len, TSize* Size);
BOOL GetTextMetricsW(HDC DC, TTextMetric* Metrics);

}  // namespace yx
