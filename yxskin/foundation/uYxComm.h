#pragma once
// Common helpers shared by every skinned control: cutting pictures and
// nine-slice drawing, text glow and colour helpers, rounded shapes, parent
// background capture, DPI helpers, rectangle/monitor/window utilities and
// file helpers.
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Transforms.h"
#include "platform/rtl/Types.h"
#include "platform/win/Windows.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TCanvas;
class TControl;
class TWinControl;
class TFont;
class TBitmap;
class TCustomImageList;

// ==== Cutting and cap-inset drawing ==================================================
// Pictures are cut with raw row copies and drawn at other sizes so that their
// borders keep their pixel size. Nil pictures give empty results; nothing
// here raises. Every picture these functions return or store is new, carries
// the source's draw settings (CopyPropertiesTo) and belongs to the caller.

// Nine-slice draw of Src over the whole of Dst. CapInsets (source
// coordinates) marks the stretchable centre. Corners are copied at their
// size, edges stretch along one axis, the centre both ways. With Opaque the
// source's pixels (alpha included) replace Dst's; otherwise they combine with
// the source's own draw mode and the top and bottom edges repeat instead of
// stretching. Src's draw mode is restored afterwards.
void DrawBitmapCapInsets(TBitmap32* Src, TBitmap32* Dst, const TRect& CapInsets, bool Opaque);
// The same pieces (their geometry chosen by Opaque as above), but every pixel
// they cover takes the sampled source value as it is, whatever Src's draw
// mode: the stretched picture to be combined into a destination later.
void DrawBitmapCapInsetsUnblended(TBitmap32* Src, TBitmap32* Dst, const TRect& CapInsets, bool Opaque);
// Whether the nine pieces of a SrcW x SrcH picture's cap-inset draw cover a
// DstW x DstH destination exactly once: no two overlap and none is left
// without source pixels. Only then does combining an unblended draw give
// the pixels of the direct one.
bool CapInsetsCoverExactly(int SrcW, int SrcH, int DstW, int DstH, const TRect& CapInsets);
// Transform with Src temporarily opaque: pixels arrive unblended.
void TransformImage(TBitmap32* Dst, TBitmap32* Src, const TAffineTransformation& Transformation);
// Raw copy of a Dst-sized window of Src whose top-left is (X, Y) (negative
// values count as 0). Dst is cleared to transparent first when the window
// runs past Src.
void CropBitmap32(TBitmap32* Src, TBitmap32* Dst, int X, int Y);
// N columns of width round(SW / N) (halves to even); pieces running past the
// right edge are partly or wholly transparent. Old pieces are freed.
void SpliteImg(TBitmap32* Img, int N, TDynYxSkinImage& Pieces);
// N rows of height SH div N; the remainder rows at the bottom are unused.
void SpliteVertImg(TBitmap32* Img, int N, TDynYxSkinImage& Pieces);
// Left cap, middle, right cap of widths Cap, SW - 2 Cap, Cap; three equal
// columns (SpliteImg) when Cap <= 0 or Cap >= SW div 3.
void SpliteHorz3Img(TBitmap32* Img, int Cap, TDynYxSkinImage& Pieces);
// 3 x 3 blocks of (SW div 3) x (SH div 3); Blocks[i][j] is the block of
// column i and row j. Earlier contents of Blocks are overwritten, not freed
// (free them with FreeArray9BlockImg first). Nothing happens for nil.
void SpliteImgTo9Block(TBitmap32* Img, TImgArray9Block& Blocks);
// The vertically centred W x H band of the left part of Img; a full copy
// when the band does not fit. Nil for nil.
TYxSkinImage* SpliteImgCenterPart(TBitmap32* Img, int H, int W);
// Img nine-sliced by thirds into a new W x H picture, opaque. Nil for nil.
TYxSkinImage* ResizeImg(TBitmap32* Img, int W, int H);
// Three-part vertical stretch to height H (top and bottom rows keep their
// height). Nil for nil; an empty picture for H <= 0.
TYxSkinImage* ResizeVertImg(TBitmap32* Img, int H);
// Three-part horizontal stretch to width W (with caps of width Cap when Cap
// is not 0). Nil for nil; an empty picture for W <= 0.
TYxSkinImage* ResizeHorzImg(TBitmap32* Img, int W, int Cap);

// ==== PNG and file helpers ==============================================================
// PNG pictures here are the codecs' PNG object model (TPngImage): colour
// rows in the file's colour type with a separate alpha grid. New PNGs take
// the source's colour type, bit depth, palette and transparency; the caller
// owns every PNG returned or stored into an array (FreeDynPng,
// FreeArray9BlockPng, FreeArray3BlockPng).

// A pf32bit bitmap becomes an 8-bit RGBA PNG whose alpha is each pixel's
// fourth byte; any other bitmap an RGB PNG (keyed by the bitmap's
// transparent colour when it is Transparent). Nil for nil.
TPngImage* ConvertBmpToPng(TBitmap* Bitmap);
// Image Index of the list as a PNG: a 32-bit list gives its pixels with
// alpha, any other list is drawn over clFuchsia, which becomes the PNG's
// transparent colour. Nil for a nil list.
TPngImage* GetPngFromImageList(TCustomImageList* ImageList, int Index);
// The picture as the drawing layer's image: the data is encoded (PNG or BMP)
// and decoded again into a new 32-bit picture. Nil for nil or an empty
// picture.
TBitmap32* PngToGPImage(TPngImage* Png);
TBitmap32* BitToGPImage(TBitmap* Bitmap);

// Dest becomes the W x H part of Png at (X, Y): an existing Dest is filled in
// place, a nil one is created. Raises EInvalidGraphic "Invalid position/size"
// when the part is not inside Png (negative position or size included); a
// part without rows or columns gives an empty Dest.
void CropPNG(TPngImage* Png, int X, int Y, int W, int H, TPngImage*& Dest);
// CropPNG(Src, X, 0, Dest width, Src height, Dest); nothing for a nil Dest.
void CopyPng(TPngImage* Src, TPngImage* Dest, int X);
// CropPNG(Src, X, Y, Src width - X, Src height - Y, Dest).
void CopyPng(TPngImage* Src, TPngImage* Dest, int X, int Y);
// Count pieces of width (width div Count) and full height. Old pieces are
// freed; a nil or empty PNG (or Count < 1) gives none.
void SplitePng(TPngImage* Png, int Count, TPngArray& Pieces);
// Three pieces by thirds of the width, the last taking the remainder; with
// 0 < Cap < width div 3, widths Cap, width - 2 Cap, Cap. The 3- and 9-block
// cuts overwrite the array without freeing earlier contents; a nil PNG
// leaves it alone.
void SplitePngTo3horzBlock(TPngImage* Png, TPngArray3Block& Pieces);
void SplitePngTo3horzBlock(TPngImage* Png, int Cap, TPngArray3Block& Pieces);
// Three pieces by thirds of the height, the last taking the remainder.
void SplitePngTo3vertBlock(TPngImage* Png, TPngArray3Block& Pieces);
// Nine pieces by thirds both ways (the last row and column take the
// remainders); Pieces[row][column].
void SplitePngTo9Block(TPngImage* Png, TPngArray9Block& Pieces);
// A new W x H PNG assembled from the nine thirds by repetition (a copy when
// the size is unchanged). Nil for nil; an empty PNG for W or H <= 0.
TPngImage* ResizePng(TPngImage* Png, int W, int H);
// The same, always assembled, with the nine pieces cut at the columns
// R1.Left, R1.Right and the rows R2.Top, R2.Bottom; thirds when those lie
// outside the PNG or are out of order.
TPngImage* ResizePng(TPngImage* Png, int W, int H, const TRect& R1, const TRect& R2);
// Width W, the source's height, from the three horizontal pieces (with Cap
// when not 0): middle repeated over the whole, first piece at the left,
// last at the right; when W is not more than the first piece's width, that
// piece alone repeated. Nil for nil; empty for W <= 0.
TPngImage* ResizeHorzPng(TPngImage* Png, int W, int Cap);
// The same vertically, with the three vertical pieces.
TPngImage* ResizeVertPng(TPngImage* Png, int H);
// Draws Png over Bitmap at the bitmap's size, blended by its alpha. At
// another size the centre third is stretched over the whole and the edge
// thirds and corners are repeated along the sides, each blended over the
// bitmap's earlier content rather than over the stretched centre.
void ExtendPicture(TPngImage* Png, TBitmap* Bitmap);

// The whole file as text (UTF-8, a byte order mark skipped); raises
// EFOpenError "File does not exist: <name>" for a missing file. Writing
// replaces the file with the text in UTF-8. (The file layer's functions.)
String ReadUTF8File(const String& FileName);
void WriteUTF8File(const String& Text, const String& FileName);
// Whether the window stopped answering messages. Every window of this window
// system is served by the process's own message loop, so none is ever
// reported hung.
bool IsHungAppWindowNT(HWND Wnd);

// ==== Text effects, colours and shapes ===================================================

class TFlattenedPath;

// Running channel sums of the box blur.
struct TintRGB {
  int32_t iB = 0, iG = 0, iR = 0;
};

// Size of a text in the DC's current font (DrawText with DT_CALCRECT from
// an empty rectangle): line breaks start new lines, nothing wraps.
int CalcTextWidthW(HDC DC, const String& Text);
int CalcTextHeightW(HDC DC, const String& Text);

// The glow behind a text: the canvas area under Rect is tinted towards Color
// where a blurred mask of the text (drawn with the canvas's font and the
// DrawText flags Format) lies, 2 x BlurRadius times. The caller draws the
// text itself afterwards with the same flags. The reserved arguments are
// ignored. Nothing for blank text or a rectangle of negative size.
void DrawEffectText(TCanvas* Canvas, const TRect& Rect, const String& Text, uint32_t Format, int Reserved,
                    TColor Color, int BlurRadius, int Reserved2 = 0);

// Box blur (window 2 x Radius + 1, edge pixels repeated; Passes times across,
// Passes + 1 times down, means truncated), then every pixel becomes grey
// ((R + G + B) div 3). Alpha is left alone. Nothing for an empty picture or
// Radius <= 0.
void YxBoxBlur(TBitmap* Bitmap24, int Radius, int Passes);
void YxBoxBlur(TBitmap32& Bitmap, int Radius, int Passes);

// R := lowest byte, G := second, B := third (system colours not resolved).
void TColor2RGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
// $RRGGBB -> $BBGGRR when the highest byte is 0; otherwise all four bytes
// reversed.
TColor WebColorToTColor(uint32_t Value);

// The bitmap becomes a 32-bit device-independent bitmap that ignores its
// palette; every pixel black with alpha Alpha.
void SetBitmapAlpha(TBitmap* Bitmap, uint8_t Alpha);

// Two-colour linear gradient over Rect (left to right when Horizontal, else
// top to bottom): position 0 has StartColor, the last position is one step
// short of EndColor. Left = Right (or Top = Bottom) paints one pixel wide.
// System colours are resolved; the result is opaque.
void FillGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& Rect, bool Horizontal);

// A plane of Color blended onto the DC at Rect with constant opacity Alpha.
void ColorBlend(HDC DC, const TRect& Rect, TColor Color, uint8_t Alpha);

// An anti-aliased rounded rectangle filling Rect on the canvas (corner radius
// Radius), drawn over what the canvas already shows there.
void DrawRoundRectangle(TCanvas* Canvas, const TRect& Rect, TColor Color, int Radius);

// A closed figure of four quarter arcs whose bounding squares have the side
// Diameter div 2, in the corners of the rectangle (X = Rect.Left, Y =
// Rect.Top, width and height of Rect): top-left from 180 degrees, top-right
// from 270, bottom-right from 0, bottom-left from 90 (clockwise on screen).
// With a side of 0 the figure is the rectangle itself.
std::unique_ptr<TFlattenedPath> CreateRoundRectangle(const TRect& Rect, int Diameter);

// Image fitted into Rect on an opaque BackColor plane and shown inside the
// ellipse inscribed in Rect (anti-aliased), over what the DC shows there. A
// smaller image sits centred at the bottom; a larger one is scaled down.
// Nothing for a null DC.
void DrawImageInCircle(HDC DC, const TRect& Rect, const TBitmap32* Image, TColor BackColor);

// ==== DPI, parent background capture, rectangles, monitors, windows ============================

class TPngImage;

// High-DPI mode is off in this library: the scale is always 1.0 and every
// DPI helper returns its input unchanged.
bool AppIsHighDPIMode();
double GetDPIScaleValue(TControl* Control);
bool AppInHighDPIMode();
int GetDPIScaledPixels(TControl* Control, int N);
TPoint GetDPIScaledPixels(TControl* Control, const TPoint& P);
TRect GetDPIScaledPixels(TControl* Control, const TRect& R);
int GetDPIScaledFontSize(TControl* Control, int Size);
void SetDPIScaledFont(TControl* Control, TFont* Font);
// Dest takes Source's values but keeps its own style and colour.
void SetDPIScaledFont(TFont* Source, TFont* Dest);
// Image Index of the list scaled to the control's DPI into Bmp (blending
// draw mode). False, Bmp untouched, when no scaling is needed.
bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TBitmap32* Bmp);
bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TPngImage* Png);

// Fills Bmp with what the parent shows behind R (R in the parent's client
// coordinates, normally the control's bounds). Parents that keep their
// finished picture (a skinned form, skinned controls, tab sheets and page
// controls: see IYxBackgroundPictureSource) give a copy of it; any other
// parent is repainted into Bmp together with the windowless siblings below
// the control, as does a control being designed or an empty R. While they
// paint for the copy, the parent and each sibling carry csPaintCopyState in
// their ControlState. Without a parent Bmp becomes opaque white.
void GetParentImage(TControl* Control, TBitmap32* Bmp, TRect R);
// The same onto a canvas (drawn at the canvas's logical origin); only a
// skinned form supplies a ready picture. Without a parent (0, 0, width of
// R, height of R) is filled white.
void GetParentImage(TControl* Control, TCanvas* Canvas, TRect R);
// Always repaints the parent and the windowless siblings below the control
// (its bounds); without a control or parent the canvas's clip area is
// filled white.
void GetParentImageEx(TControl* Control, TCanvas* Canvas);
void DrawParentImage(TControl* Control, TBitmap32* Bmp, const TRect& R);
void DrawParentImage(TControl* Control, TCanvas* Canvas, const TRect& R);
// Paints the windowless children of Control into DC (Control's client
// coordinates) moved by Offset, each over the parent's picture behind it.
// A child whose top-left pixel comes out magenta ($FF00FF) is not copied.
// Flag and Extra have no effect.
void PaintControls(HDC DC, TWinControl* Control, bool Flag, TPoint Offset, int Extra);

// Rectangles and points. Widths and heights are Right - Left and Bottom - Top.
int RectWidth(const TRect& R);
int RectHeight(const TRect& R);
int GetRectWidth(const TRect& R);
int GetRectHeight(const TRect& R);
float RectWidth(const TFloatRect& R);
float RectHeight(const TFloatRect& R);
float GetRectWidth(const TFloatRect& R);
float GetRectHeight(const TFloatRect& R);
// Each coordinate rounded (halves to even).
TRect IntRect(const TFloatRect& FR);
void IncRect(TRect& R, int DX, int DY);
constexpr TRect NullRect{0, 0, 0, 0};
// Width or height below 1.
bool IsNullRect(const TRect& R);
// Edges included.
bool PointInRect(const TRect& R, const TPoint& P);
// Both corners of A inside B, right and bottom edges of B excluded.
bool RectInRect(const TRect& A, const TRect& B);

// The work area (WorkArea) or the whole area of the monitor nearest Wnd.
void GetMonitorWorkArea(HWND Wnd, bool WorkArea, TRect& R);
// Brings Wnd to the foreground.
void BringToFrontEx(HWND Wnd);
// Switches platform styles off for the library's own controls under Control.
void DisableVclStyles(TControl* Control);
// True when every 5-character piece of S converts to an integer; False for "".
bool IsIntString(const String& S);
// A new 32-bit bitmap holding a copy of R of the canvas (the caller owns it).
TBitmap* CopyCanvasRegionToBitmap(TCanvas* Canvas, const TRect& R);

}  // namespace yx
