#pragma once
// Small vector-drawing helpers that are older than the SVG engine:
//  - TYxBrush and TYxPen, the persistent fill and outline descriptions the
//    shape and line controls publish;
//  - TYxStrokeBrush, a path-canvas brush with a stroke width that paints
//    nothing (a placeholder in a brush collection);
//  - TYxSVGPathRenderer, which draws one SVG path-data string onto a bitmap
//    through a TCanvas32 with one fill and one stroke colour. Its reader is
//    strict: unlike the SVG engine's lenient reader it raises an Exception
//    for text it cannot read ("Unknown first command (%s)",
//    "Unknown command (%s)", "No Data") and EConvertError for a number that
//    does not convert.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/Paths.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

class TStrictPathReader;

// A fill: a colour and whether it is drawn. Setters fire OnChanged (with the
// brush) only when the value changes.
class TYxBrush : public TPersistent {
  YX_CLASS(TYxBrush, TPersistent)
 public:
  TYxBrush() = default;
  static void Publish(TPublisher<TYxBrush>& P);
  void Assign(TPersistent* Source) override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  const TNotifyEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

 protected:
  void DoChanged();

 private:
  TColor FColor = 9134950;  // $8B6366
  bool FVisible = true;
  TNotifyEvent FOnChanged;
};

// Scoped: the class library's TPenStyle has values of the same names.
enum class TYxPenStyle : uint8_t { psSolid, psDot, psDash };
YX_ENUM_NAMES(TYxPenStyle, "psSolid", "psDot", "psDash")

// An outline: the brush's colour and visibility plus a width and a style.
class TYxPen : public TYxBrush {
  YX_CLASS(TYxPen, TYxBrush)
 public:
  TYxPen() = default;
  static void Publish(TPublisher<TYxPen>& P);
  void Assign(TPersistent* Source) override;

  int GetWidth() const { return FWidth; }
  void SetWidth(int Value);
  TYxPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TYxPenStyle Value);

 private:
  int FWidth = 1;
  TYxPenStyle FStyle = TYxPenStyle::psSolid;
};

// A solid brush that carries a stroke width and draws nothing.
class TYxStrokeBrush : public TSolidBrush {
 public:
  using inherited = TSolidBrush;
  TYxStrokeBrush() = default;
  const char* ClassName() const override { return "TYxStrokeBrush"; }

  float GetStrokeWidth() const { return FStrokeWidth; }
  // Calls Changed when the width differs.
  void SetStrokeWidth(float Value);

  void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, const std::vector<bool>& Closed,
                     const TAffineTransformation* Transformation) override;
  void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, bool Closed,
                 const TAffineTransformation* Transformation) override;

 private:
  float FStrokeWidth = 1.0f;
};

enum TYxSVGPathColor : uint8_t { pcFill = 0, pcStroke = 1 };
YX_ENUM_NAMES(TYxSVGPathColor, "pcFill", "pcStroke")
// {pcFill, pcStroke}, {pcFill} or {}.
using TYxSVGPathColors = TSet<TYxSVGPathColor>;

// Draws SVG path data onto a bitmap with a fill and a stroke brush.
//
// Reading rules of the strict reader: the text must start (after blanks)
// with M or m; commands are A C H L M Q S T V Z in either case (lower case
// relative to the current point); a sign, "." or digit repeats the current
// command (after a move, M or m alike, the absolute L). Every point read by a command gets 1.5
// added to its x coordinate, except the first point of the path and the
// single coordinate of H. M ends the path drawn so far (the canvas paints
// it) and starts a new one; A reads its numbers and draws nothing.
class TYxSVGPathRenderer : public TPersistent {
  YX_CLASS(TYxSVGPathRenderer, TPersistent)
 public:
  // FillColor, StrokeWidth, StrokeColor, Alpha, Path, Colors.
  static void Publish(TPublisher<TYxSVGPathRenderer>& P);
  // The canvas draws on ABitmap32 (not owned; it must outlive the renderer).
  explicit TYxSVGPathRenderer(TBitmap32* ABitmap32);
  ~TYxSVGPathRenderer() override;
  TYxSVGPathRenderer(const TYxSVGPathRenderer&) = delete;
  TYxSVGPathRenderer& operator=(const TYxSVGPathRenderer&) = delete;

  // Replaces the brushes made by the previous call with new ones for the
  // current colours and draws the stored path.
  void Refresh();
  // Reads APath and draws it with the canvas's brushes; nothing for blank
  // text. Raises Exception / EConvertError for text it cannot read.
  void RenderPath(const std::string& APath);

  // Properties. The setters only store, except SetPath, which stores a
  // changed path and calls Refresh.
  TColor GetFillColor() const { return FFillColor; }
  void SetFillColor(TColor Value) { FFillColor = Value; }
  int GetStrokeWidth() const { return FStrokeWidth; }
  void SetStrokeWidth(int Value) { FStrokeWidth = Value; }
  TColor GetStrokeColor() const { return FStrokeColor; }
  void SetStrokeColor(TColor Value) { FStrokeColor = Value; }
  uint8_t GetAlpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value) { FAlpha = Value; }
  const std::string& GetPath() const { return FPath; }
  void SetPath(const std::string& Value);
  // The path as a property of the class library (its text is single-byte).
  String GetPathText() const;
  void SetPathText(const String& Value);
  TYxSVGPathColors GetColors() const { return FColors; }
  void SetColors(TYxSVGPathColors Value) { FColors = Value; }

  TCanvas32* Canvas32() const { return FCanvas32.get(); }
  // The brushes of the last Refresh (owned by the canvas; nullptr when that
  // paint was not asked for).
  TSolidBrush* FillBrush() const { return FFill; }
  TStrokeBrush* StrokeBrush() const { return FStroke; }

 private:
  // The commands after the first point, drawn when the text ends.
  void ReadCommands(TStrictPathReader& Reader, TFloatPoint First);

  std::unique_ptr<TCanvas32> FCanvas32;
  TSolidBrush* FFill = nullptr;
  TStrokeBrush* FStroke = nullptr;
  TColor FFillColor = clWhite;
  int FStrokeWidth = 1;
  TColor FStrokeColor = clBlue;
  uint8_t FAlpha = 255;
  std::string FPath;
  TYxSVGPathColors FColors{pcFill, pcStroke};
};

}  // namespace yx
