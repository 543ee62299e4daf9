#pragma once
// The text painter DrawTextFormatted lays text out with: it measures with a
// font description and draws runs into a bitmap (or only measures when
// there is no bitmap).
#include <string_view>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FontData.h"
#include "platform/text/TextLayout.h"

namespace yx {

struct TFontInstance;

class TFontTextPainter final : public TTextPainter {
 public:
  TFontTextPainter(TBitmap32* Dst, const TFontData& Font, TColor32 Color, bool AntiAlias = true);

  int TextWidth(std::u16string_view Text) override;
  int LineHeight() override;
  int Ascent() override;
  int ExternalLeading() override;
  int AveCharWidth() override;
  void DrawRun(int X, int Y, std::u16string_view Text, const TRect* Clip, int UnderlineStart,
               int UnderlineLength) override;

 private:
  TBitmap32* FDst;
  TFontData FFont;
  TColor32 FColor;
  bool FAntiAlias;
  TFontInstance* FInstance;
};

}  // namespace yx
