// The text members of TBitmap32. They live in the text layer so that the
// graphics layer does not depend on fonts.
#include "platform/gfx/Bitmap32.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextLayout.h"

namespace yx {

void TBitmap32::Textout(int X, int Y, const std::u16string& Text) {
  TRect clip = ClipRect();
  DrawTextLine(*this, Font(), X, Y, Text, Color32(Font().Color), &clip);
  Changed();
}

void TBitmap32::Textout(const TRect& R, uint32_t Flags, const std::u16string& Text) {
  TRect r = R;
  DrawTextFormatted(this, Font(), Text, r, Flags, Color32(Font().Color));
  Changed();
}

void TBitmap32::Textout(int X, int Y, const TRect& ClipRect, const std::u16string& Text) {
  DrawTextLine(*this, Font(), X, Y, Text, Color32(Font().Color), &ClipRect);
  Changed();
}

void TBitmap32::RenderText(int X, int Y, const std::u16string& Text, int AALevel, TColor32 Color) {
  TRect clip = ClipRect();
  DrawTextLine(*this, Font(), X, Y, Text, Color, &clip, 0, 0, AALevel != 0);
  Changed();
}

void TBitmap32::RenderText(const TRect& R, uint32_t Flags, const std::u16string& Text, int AALevel, TColor32 Color) {
  TRect r = R;
  DrawTextFormatted(this, Font(), Text, r, Flags, Color, AALevel != 0);
  Changed();
}

int TBitmap32::TextWidth(const std::u16string& Text) const { return yx::TextWidth(Font(), Text); }

// As on the platform, the height is the font's and ignores the text.
int TBitmap32::TextHeight(const std::u16string& Text) const {
  (void)Text;
  return GetTextMetrics(Font()).tmHeight;
}

TSize TBitmap32::TextExtent(const std::u16string& Text) const { return yx::TextExtent(Font(), Text); }

}  // namespace yx
