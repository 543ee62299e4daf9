#pragma once
// Graphics objects of the class library: fonts, pens and brushes that tell
// their users when they change, the canvas that draws with them on a device
// context, and the graphics (TBitmap, TPngGraphic, TJPEGImage, TIcon) that a
// TPicture holds and that form files stream.
//
// Canvas and handles. A TCanvas draws on an HDC of the window system. It
// either is given one (SetHandle; the canvas does not own it) or makes one
// when it is first needed: RequiredState(csHandleValid) calls the virtual
// CreateHandle, which a derived canvas overrides to supply its DC (a bitmap's
// canvas creates a memory DC over the bitmap's pixels; a control's canvas
// asks its control). The pen, brush and font are selected lazily, the first
// time a drawing call needs them after the DC was set or after they changed
// (their OnChange marks them for reselection).
//
// Colours are TColor ($00BBGGRR, negative values are system colours that
// are resolved when a handle is made). Text drawn on 32-bit pixels leaves
// alpha 255 where the glyphs cover fully (the window system's text draws
// with coverage as alpha on transparent pixels, opaque on opaque ones).
//
// Alpha. TBitmap keeps 32-bit pixels in a TBitmap32 you can reach
// (Bitmap32(), ScanLine). The pixels are what the program wrote; changing
// AlphaFormat never converts them. AlphaFormat only says how Draw treats
// them: afIgnored copies them (BitBlt/StretchBlt with the canvas's
// CopyMode), afDefined blends them as straight (non-premultiplied) alpha,
// afPremultiplied blends them as premultiplied alpha.
//
// Font styles: the lower layers carry a font's style as flags (TFontStyles,
// fsBold | fsItalic); the class library's TFont uses the set type
// TFontStyleSet = TSet<TFontStyle> and streams it as "[fsBold, fsItalic]".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/FontData.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Gdi.h"

namespace yx {

// The window system's icon handle (same alias as in platform/win/Windows.h,
// repeated so this header does not pull in the whole window system).
using HICON = uintptr_t;

class TStream;
class TCanvas;
class TGraphic;
class TBitmap;
class TPicture;

// ---------------------------------------------------------------- colours

// clXXX identifiers of the standard and system colours. ColorToString gives
// the identifier or "$00BBGGRR" (8 hex digits); StringToColor accepts an
// identifier or a number ("$FF", "255", "-16777201") and raises
// EConvertError for anything else.
bool ColorToIdent(int32_t Color, std::string& Ident);
bool IdentToColor(const std::string& Ident, int32_t& Color);
String ColorToString(TColor Color);
TColor StringToColor(const String& S);
// Calls Proc with every colour identifier, in the platform's order.
void GetColorValues(const std::function<void(const String& Ident)>& Proc);
// Identifier functions with the signature TPropBuilder::Idents wants, so a
// published colour streams as "Color = clBtnFace":
//   P.Property("Color", &T::GetColor, &T::SetColor).Default(clWindow).Idents(ColorToIdentProp, IdentToColorProp);
bool ColorToIdentProp(int64_t Value, std::string& Ident);
bool IdentToColorProp(const std::string& Ident, int64_t& Value);
// The same for font character sets (DEFAULT_CHARSET, GB2312_CHARSET...).
bool CharsetToIdent(int32_t Charset, std::string& Ident);
bool IdentToCharset(const std::string& Ident, int32_t& Charset);
bool CharsetToIdentProp(int64_t Value, std::string& Ident);
bool IdentToCharsetProp(const std::string& Ident, int64_t& Value);

// ---------------------------------------------------------------- enumerations

using TFontStyleSet = TSet<TFontStyle>;
// Set <-> the flags of TFontData.
TFontStyles FontStyleFlags(TFontStyleSet Style);
TFontStyleSet FontStyleSet(TFontStyles Flags);

enum class TPenStyle : uint8_t {
  psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate
};
using enum TPenStyle;

enum class TPenMode : uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
using enum TPenMode;

// Hatched styles fill like bsSolid here (the window system has solid
// brushes only).
enum class TBrushStyle : uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
using enum TBrushStyle;

// Every bitmap keeps 32 bits per pixel; the format is remembered and tells
// Draw whether the fourth byte is meaningful (pf32bit) or not.
enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;

enum class TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };
using enum TAlphaFormat;

enum class TBitmapHandleType : uint8_t { bmDIB, bmDDB };
using enum TBitmapHandleType;

enum class TTransparentMode : uint8_t { tmAuto, tmFixed };
using enum TTransparentMode;

enum class TCanvasStates : uint8_t { csHandleValid, csFontValid, csPenValid, csBrushValid };
using enum TCanvasStates;
using TCanvasState = TSet<TCanvasStates>;

// TextRect format options (each one DrawText flag).
enum class TTextFormats : uint8_t {
  tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
  tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading, tfSingleLine,
  tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak, tfPrefixOnly, tfTabStop,
  tfWordEllipsis, tfComposited
};
using enum TTextFormats;
using TTextFormat = TSet<TTextFormats>;
uint32_t TextFormatFlags(TTextFormat Format);

// A raster operation for CopyRect and for drawing bitmaps (SRCCOPY...).
using TCopyMode = int32_t;
constexpr TCopyMode cmSrcCopy = TCopyMode(SRCCOPY), cmSrcPaint = TCopyMode(SRCPAINT),
                    cmSrcAnd = TCopyMode(SRCAND), cmSrcInvert = TCopyMode(SRCINVERT),
                    cmNotSrcCopy = TCopyMode(NOTSRCCOPY), cmPatCopy = TCopyMode(PATCOPY),
                    cmDstInvert = TCopyMode(DSTINVERT), cmBlackness = TCopyMode(BLACKNESS),
                    cmWhiteness = TCopyMode(WHITENESS);

YX_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame",
              "psUserStyle", "psAlternate")
YX_ENUM_NAMES(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
              "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask",
              "pmXor", "pmNotXor")
YX_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
              "bsCross", "bsDiagCross")
YX_ENUM_NAMES(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit",
              "pfCustom")
YX_ENUM_NAMES(TAlphaFormat, "afIgnored", "afDefined", "afPremultiplied")
YX_ENUM_NAMES(TTransparentMode, "tmAuto", "tmFixed")
YX_ENUM_NAMES(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
YX_ENUM_NAMES(TFontQuality, "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
              "fqClearType", "fqClearTypeNatural")
// TFontStyle's values are flag bits (1, 2, 4, 8), so a set of them uses
// bits 1, 2, 4 and 8 and the identifier table has gaps.
YX_ENUM_NAMES(TFontStyle, "", "fsBold", "fsItalic", "", "fsUnderline", "", "", "", "fsStrikeOut")

// ---------------------------------------------------------------- pens, brushes, fonts

// The base of TFont, TPen and TBrush: Changed fires OnChange, which owners
// and canvases use to pick up the new values.
class TGraphicsObject : public TPersistent {
  YX_CLASS(TGraphicsObject, TPersistent)
 public:
  TGraphicsObject() = default;
  TNotifyEvent OnChange;
  // Whoever owns this object (for name paths in messages).
  TPersistent* GetOwner() override { return FOwner; }
  void SetOwner(TPersistent* Owner) { FOwner = Owner; }

 protected:
  virtual void Changed();

 private:
  TPersistent* FOwner = nullptr;
};

class TFont : public TGraphicsObject {
  YX_CLASS(TFont, TGraphicsObject)
 public:
  TFont();
  ~TFont() override;
  // Published: Charset, Color, Height, Name, Orientation, Pitch, Size
  // (not stored: Height carries it), Style, Quality.
  static void Publish(TPublisher<TFont>& P);

  void Assign(TPersistent* Source) override;

  // A font handle for the current values, made on first use and replaced
  // after a change (the old one is deleted). Owned by the font.
  HFONT Handle();

  String Name() const { return String(FData.Name); }
  void SetName(const String& Value);
  // Points at PixelsPerInch; setting it sets Height = -MulDiv(Size, PPI, 72).
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FData.Height; }
  void SetHeight(int Value);
  TFontStyleSet Style() const { return FontStyleSet(FData.Style); }
  void SetStyle(TFontStyleSet Value);
  TColor Color() const { return FData.Color; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FData.Charset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FData.Pitch; }
  void SetPitch(TFontPitch Value);
  int Orientation() const { return FData.Orientation; }
  void SetOrientation(int Value);
  TFontQuality Quality() const { return FData.Quality; }
  void SetQuality(TFontQuality Value);
  // Resolution Size converts with (96 unless changed).
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : DefaultPixelsPerInch; }

  // The description the text layer draws with (Color as set, possibly a
  // system colour).
  const TFontData& FontData() const { return FData; }
  void SetFontData(const TFontData& Data);

 protected:
  void Changed() override;

 private:
  TFontData FData;
  HFONT FHandle = nullptr;
  int FPixelsPerInch = DefaultPixelsPerInch;
};

class TPen : public TGraphicsObject {
  YX_CLASS(TPen, TGraphicsObject)
 public:
  TPen();
  ~TPen() override;
  // Published: Color (clBlack), Mode (pmCopy), Style (psSolid), Width (1).
  static void Publish(TPublisher<TPen>& P);
  void Assign(TPersistent* Source) override;

  // The pen handle for the current values (psClear: the stock null pen).
  HPEN Handle();
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);

 protected:
  void Changed() override;

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
  HPEN FHandle = nullptr;
};

class TBrush : public TGraphicsObject {
  YX_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush();
  ~TBrush() override;
  // Published: Color (clWhite), Style (bsSolid).
  static void Publish(TPublisher<TBrush>& P);
  void Assign(TPersistent* Source) override;

  // The brush handle for the current values (bsClear: the stock hollow
  // brush).
  HBRUSH Handle();
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern bitmap (not owned). Kept for the programs that set one; the
  // brush fills with its colour.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);

 protected:
  void Changed() override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
  HBRUSH FHandle = nullptr;
};

// ---------------------------------------------------------------- canvas

class TCanvas : public TPersistent {
  YX_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;

  // The DC, made by CreateHandle when there is none yet (nullptr when the
  // canvas cannot draw now). Setting a DC deselects the objects from the
  // previous one; the canvas never deletes a DC it was given. Detach a DC
  // (SetHandle(nullptr)) before deleting or releasing it.
  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  // Copy the values of the given object (Assign).
  void SetFont(TFont* Value);
  void SetPen(TPen* Value);
  void SetBrush(TBrush* Value);

  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos();
  void SetPenPos(TPoint Value);
  // ExtTextOut options used by TextOut (e.g. ETO_CLIPPED).
  int TextFlags() const { return FTextFlags; }
  void SetTextFlags(int Value) { FTextFlags = Value; }
  // The bounds of what can be drawn (the DC's clip box).
  TRect ClipRect();

  // Drawing. Shapes are filled with the brush and outlined with the pen;
  // coordinates are logical coordinates of the DC.
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void RoundRect(const TRect& R, int CX, int CY) { RoundRect(R.Left, R.Top, R.Right, R.Bottom, CX, CY); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void DrawFocusRect(const TRect& R);
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  // Graphics: Draw at their own size (Opacity 255: as the graphic says;
  // less blends the result with that constant alpha), StretchDraw into R.
  void Draw(int X, int Y, TGraphic* Graphic);
  void Draw(int X, int Y, TGraphic* Graphic, uint8_t Opacity);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic, uint8_t Opacity);
  // Copies Source of Canvas into Dest of this canvas with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // Text in Font, with the brush's colour behind it unless Brush.Style is
  // bsClear. TextOut moves PenPos to the end of the text.
  void TextOut(int X, int Y, const String& Text);
  // Clipped to R.
  void TextRect(const TRect& R, int X, int Y, const String& Text);
  // Laid out with the format's DrawText flags; tfCalcRect only measures
  // (R receives the size). tfModifyString is not supported: Text is left
  // as it is.
  void TextRect(TRect& R, String& Text, TTextFormat Format);
  // DrawText with explicit DT_* flags; returns the text height.
  int DrawText(const String& Text, TRect& R, uint32_t Flags);
  TSize TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }

  // Serialises drawing from several threads; counts nested locks.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }
  // Deselects the objects so that changed ones are selected again.
  void Refresh();

  // Fired around every drawing call.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  // Called by RequiredState when a DC is needed and none is set: a
  // derived canvas sets one with SetHandle (or leaves it null).
  virtual void CreateHandle() {}
  // Makes sure the DC exists and the requested objects are selected.
  void RequiredState(TCanvasState ReqState);
  // Selects the stock objects back into the DC and forgets the selection.
  void DeselectHandles();
  TCanvasState State() const { return FState; }

 private:
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void CreateFont();
  void CreatePen();
  void CreateBrush();

  HDC FHandle = nullptr;
  TCanvasState FState;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
  int FTextFlags = 0;
  int FLockCount = 0;
  struct TLock;
  std::unique_ptr<TLock> FLock;
};

// A canvas drawing on a TBitmap32 it does not own, through a DC over its
// pixels (made on first use). The bitmap must outlive the canvas, or be
// detached with SetBitmap(nullptr).
class TBitmap32Canvas : public TCanvas {
  YX_CLASS(TBitmap32Canvas, TCanvas)
 public:
  explicit TBitmap32Canvas(TBitmap32* Bitmap = nullptr);
  ~TBitmap32Canvas() override;
  TBitmap32* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap32* Value);

 protected:
  void CreateHandle() override;

 private:
  void FreeContext();
  TBitmap32* FBitmap;
  HDC FDC = nullptr;
};

// ---------------------------------------------------------------- graphics

class TGraphic : public TPersistent {
  YX_CLASS(TGraphic, TPersistent)
 public:
  TGraphic() = default;

  // Draws the graphic into R of Canvas (stretched when the sizes differ).
  virtual void Draw(TCanvas* Canvas, const TRect& R) = 0;
  // Draws with an extra constant alpha (255: as Draw).
  virtual void DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity);

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual void SetSize(int AWidth, int AHeight);
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value);

  // Loading raises EInvalidGraphic for data of another format or damaged
  // data (the graphic is unchanged then); files also EFOpenError.
  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual void SaveToStream(TStream& Stream) = 0;
  virtual void LoadFromFile(const String& FileName);
  virtual void SaveToFile(const String& FileName);

  // The picture as straight-alpha ARGB pixels (Dst is resized; empty for an
  // empty graphic).
  virtual void AssignToBitmap32(TBitmap32& Dst) const = 0;
  // True when both graphics are of the same class and save the same bytes.
  virtual bool Equals(TGraphic* Graphic);

  // Stores "Data" (what WriteData writes) in form files, so a graphic
  // property (a glyph) streams as "Glyph.Data = {...}".
  void DefineProperties(TFiler* Filer) override;
  // The graphic's bytes as a picture's "Data" carries them; by default the
  // LoadFromStream/SaveToStream format.
  virtual void ReadData(TStream& Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream& Stream) { SaveToStream(Stream); }

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  // TBitmap32 destinations receive AssignToBitmap32.
  void AssignTo(TPersistent* Dest) override;

 private:
  bool FTransparent = false;
  bool FModified = false;
};

using TGraphicClass = TClass;

class TBitmapCanvas;

class TBitmap : public TGraphic {
  YX_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;

  // Accepts TBitmap (a copy of pixels and settings), TBitmap32 (its pixels,
  // pf32bit), nil (empties) and any other TGraphic (its ARGB pixels,
  // pf32bit, afDefined when it has transparency).
  void Assign(TPersistent* Source) override;

  void Draw(TCanvas* Canvas, const TRect& R) override;
  void DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity) override;
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override { SetSize(Value, Height()); }
  void SetHeight(int Value) override { SetSize(Width(), Value); }
  // Keeps the pixels of the common top-left part; new pixels are 0.
  void SetSize(int AWidth, int AHeight) override;

  // BMP files: loading also accepts PNG, JPEG and GIF data (any picture the
  // codecs read); saving writes a 32-bit BMP (alpha in the fourth byte).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // A picture's "Data" of a bitmap: an Int32 byte count, then the BMP file.
  void ReadData(TStream& Stream) override;
  void WriteData(TStream& Stream) override;
  void AssignToBitmap32(TBitmap32& Dst) const override;

  // The canvas drawing on the pixels (a memory DC, made on first use).
  TCanvas* Canvas();
  // The bitmap object; fetching it releases the canvas's DC so that the
  // bitmap can be selected into another DC (the canvas makes a new one when
  // it is next used). Null for an empty bitmap.
  HBITMAP Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  // Rows top-down, $AARRGGBB.
  TColor32* ScanLine(int Y);
  // The pixels (empty for an empty bitmap). Changing them directly is fine;
  // call Changed() (or Modified) when others should notice.
  TBitmap32& Bitmap32();
  const TBitmap32& Bitmap32() const;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);
  TBitmapHandleType HandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType Value) { FHandleType = Value; }
  bool IgnorePalette() const { return FIgnorePalette; }
  void SetIgnorePalette(bool Value) { FIgnorePalette = Value; }
  bool Monochrome() const { return FPixelFormat == pf1bit; }

  // Transparent drawing by colour key: with tmAuto the key is the colour of
  // the bottom-left pixel, with tmFixed the colour set. Setting the colour
  // switches to tmFixed; clDefault switches back to tmAuto.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  void Changed() override;

 private:
  friend class TBitmapCanvas;
  void NewImage(int W, int H);
  HBITMAP FHandle = nullptr;  // owns the pixels; null when empty
  std::unique_ptr<TBitmapCanvas> FCanvas;
  TPixelFormat FPixelFormat = pf32bit;
  TAlphaFormat FAlphaFormat = afIgnored;
  TBitmapHandleType FHandleType = bmDIB;
  bool FIgnorePalette = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
};

// The PNG graphic: a TGraphic around the PNG object model (TPngImage of the
// codecs), for pictures and form files. Its class name in stored pictures
// is "TPngImage".
class TPngGraphic : public TGraphic {
  YX_CLASS(TPngGraphic, TGraphic)
 public:
  TPngGraphic();
  ~TPngGraphic() override;

  // Accepts TPngGraphic, TBitmap (8-bit RGBA from its pixels; the alpha is
  // kept when its AlphaFormat is not afIgnored, opaque otherwise) and nil.
  void Assign(TPersistent* Source) override;
  // Blended with its alpha (nearest sampling when stretched).
  void Draw(TCanvas* Canvas, const TRect& R) override;
  void DrawTransparent(TCanvas* Canvas, const TRect& R, uint8_t Opacity) override;
  bool Empty() const override { return FImage.Empty(); }
  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }
  // Resizing makes a new blank RGBA picture.
  void SetWidth(int Value) override { SetSize(Value, Height()); }
  void SetHeight(int Value) override { SetSize(Width(), Value); }
  void SetSize(int AWidth, int AHeight) override;
  bool Transparent() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void AssignToBitmap32(TBitmap32& Dst) const override;

  TPngImage& Image() { return FImage; }
  const TPngImage& Image() const { return FImage; }
  // After changing Image() directly.
  void Changed() override;

  // Draws any PNG picture with its alpha into R of Canvas.
  static void DrawImage(TCanvas* Canvas, const TRect& R, const TPngImage& Image, uint8_t Opacity = 255);

 private:
  TPngImage FImage;
};

// The codecs' PNG object model and bitmaps, as TPngGraphic::Assign and
// TBitmap::Assign convert them: a bitmap whose alpha is not used
// (afIgnored, or not pf32bit) gives an RGB picture, otherwise RGBA; a PNG
// with transparency gives a pf32bit afDefined bitmap, otherwise afIgnored.
void BitmapToPng(TBitmap* Src, TPngImage& Dst);
void PngToBitmap(const TPngImage& Src, TBitmap* Dst);

// JPEG pictures. The loaded bytes are kept and saved unchanged until the
// picture changes; then it is encoded with CompressionQuality.
class TJPEGImage : public TGraphic {
  YX_CLASS(TJPEGImage, TGraphic)
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  // Accepts TJPEGImage, any other TGraphic (its pixels, alpha dropped) and nil.
  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* Canvas, const TRect& R) override;
  bool Empty() const override { return FBitmap.Empty(); }
  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void AssignToBitmap32(TBitmap32& Dst) const override;
  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int Value);
  // The decoded pixels (opaque).
  const TBitmap32& Bitmap32() const { return FBitmap; }

 private:
  TBitmap32 FBitmap;
  std::vector<uint8_t> FData;  // the file as loaded; empty after a change
  int FQuality = 90;
};

// Icons: a 32-bit picture with alpha. The handle identifies the icon for
// the window system while the TIcon lives (it is never 0 for a non-empty
// icon). Streams and files are PNG data (any picture format loads).
class TIcon : public TGraphic {
  YX_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* Canvas, const TRect& R) override;
  bool Empty() const override { return FBitmap.Empty(); }
  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void AssignToBitmap32(TBitmap32& Dst) const override;
  bool Transparent() const override { return true; }
  HICON Handle() const;
  // Replaces the picture (straight alpha).
  void SetBitmap32(const TBitmap32& Source);
  const TBitmap32& Bitmap32() const { return FBitmap; }
  // The icon of a handle while its TIcon lives; nullptr otherwise.
  static TIcon* FromHandle(HICON Handle);

 private:
  TBitmap32 FBitmap;
};

// ---------------------------------------------------------------- picture

class TPicture : public TPersistent {
  YX_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;

  // Accepts TPicture, TGraphic (a copy of the same class) and nil.
  void Assign(TPersistent* Source) override;

  // The graphic (nullptr when none). SetGraphic stores a copy.
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap: when it is something else it is replaced by a
  // new empty TBitmap first.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  // The graphic as a PNG / icon, in the same way.
  TPngGraphic* Png();
  TIcon* Icon();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // By extension: .png -> TPngGraphic, .jpg/.jpeg/.jpe/.jfif -> TJPEGImage,
  // .bmp/.dib and .gif (first frame; afDefined when it has transparent
  // pixels) -> TBitmap, .ico -> TIcon. Unknown extensions raise
  // EInvalidGraphic "Unknown picture file extension (.xyz)"; a failed load
  // keeps the old graphic.
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // Detects the format from the data.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);

  // "Data": the graphic's class name as a short string (a length byte and
  // the name), then the graphic's WriteData bytes; stored when there is a
  // graphic.
  void DefineProperties(TFiler* Filer) override;

  TNotifyEvent OnChange;
  TPersistent* GetOwner() override { return FOwner; }
  void SetOwner(TPersistent* Owner) { FOwner = Owner; }

 protected:
  virtual void Changed(TObject* Sender);
  void AssignTo(TPersistent* Dest) override;

 private:
  void SetNewGraphic(std::unique_ptr<TGraphic> G);
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);
  std::unique_ptr<TGraphic> FGraphic;
  TPersistent* FOwner = nullptr;
};

// Graphic classes by the names stored pictures use ("TBitmap", "TPngImage",
// "TJPEGImage", "TIcon"); RegisterGraphicClass adds more. nullptr when
// unknown.
TGraphicClass FindGraphicClass(const std::string& StoredName);
void RegisterGraphicClass(const std::string& StoredName, TGraphicClass Class);
std::string GraphicStoredName(const TGraphic* Graphic);

// The platform's 8 x 8 checker of two colours (for dotted drag frames).
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor);

}  // namespace yx
