#pragma once
// The drawing routines of the default skin's pictures, one per picture,
// grouped by family. Each receives a transparent canvas of the picture's
// exact size (see ArtKit.h) and draws the whole strip into it.
#include "platform/gfx/Bitmap32.h"

namespace yx::skinart {

// Buttons and two-state controls (ArtControls.cpp).
void DrawCheckBox(TBitmap32& B);
void DrawButton(TBitmap32& B);
void DrawRadioBtn(TBitmap32& B);
void DrawDropdownMenu(TBitmap32& B);
void DrawFlatBtn(TBitmap32& B);
void DrawToolbtn(TBitmap32& B);
void DrawBorderHot(TBitmap32& B);
void DrawBorderNormal(TBitmap32& B);
void DrawExpandPlus(TBitmap32& B);
void DrawExpandMinus(TBitmap32& B);
void DrawSwitchOn(TBitmap32& B);
void DrawSwitchOff(TBitmap32& B);
void DrawEditCheckbox(TBitmap32& B, bool Checked, bool Hot);

// Icons and small glyphs (ArtIcons.cpp).
void DrawMsgIconError(TBitmap32& B);
void DrawMsgIconWarn(TBitmap32& B);
void DrawMsgIconInfo(TBitmap32& B);
void DrawMsgIconOK(TBitmap32& B);
void DrawMsgIconQuestion(TBitmap32& B);
void DrawPasswordChar(TBitmap32& B);
void DrawKeyboard(TBitmap32& B);
void DrawSearchIcon(TBitmap32& B);
void DrawCalendar(TBitmap32& B, bool Hot);
void DrawDragFlag(TBitmap32& B);
void DrawCancel(TBitmap32& B, bool Hot);
void DrawMiniClose(TBitmap32& B);

// Window parts: caption buttons, frames, menus, tabs (ArtWindow.cpp).
enum class TCaptionGlyph : uint8_t { Close, Max, Mini, Restore };
void DrawCaptionButton(TBitmap32& B, TCaptionGlyph Glyph);
void DrawTipsClose(TBitmap32& B);
void DrawPreviewBkg(TBitmap32& B);
void DrawLightBorder(TBitmap32& B);
void DrawMenuBk(TBitmap32& B);
void DrawMenuHilight(TBitmap32& B);
void DrawMenuSubArrow(TBitmap32& B);
void DrawMenuCheck(TBitmap32& B);
void DrawMenuRadio(TBitmap32& B);
void DrawTabDown(TBitmap32& B);
void DrawTabHover(TBitmap32& B);
enum class TTabState : uint8_t { Normal, Hot, Down };
void DrawTabButton(TBitmap32& B, TTabState State);
void DrawColorTabs(TBitmap32& B);
enum class TNavDir : uint8_t { Back, Front, Up, Down };
void DrawBrowserButtons(TBitmap32& B, TNavDir Dir);
void DrawSlides(TBitmap32& B);

// Bars: scroll bars, spin and drop arrows, progress and slider (ArtBars.cpp).
enum class TPartState : uint8_t { Normal, Hot, Pressed };
void DrawScrollThumb(TBitmap32& B, bool Vertical, TPartState State);
void DrawScrollTrack(TBitmap32& B, bool Vertical);
enum class TArrowDir : uint8_t { Up, Down, Left, Right };
void DrawScrollArrow(TBitmap32& B, TArrowDir Dir, TPartState State);
void DrawSpin(TBitmap32& B, bool Up, TPartState State);
void DrawDropArrow(TBitmap32& B, bool Hot);
void DrawBarBase(TBitmap32& B);
void DrawBarCur(TBitmap32& B);
void DrawSliderThumb(TBitmap32& B);

}  // namespace yx::skinart
