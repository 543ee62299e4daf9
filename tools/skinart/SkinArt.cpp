// The default skin's 84 pictures, in storage order.
//
// What each picture must be, from how the controls use it (frames side by
// side unless "vertical"; "thirds" = nine-slice whose corners are a third of
// the picture each way, top and bottom edges repeated, left and right edges
// and centre stretched; "natural" = drawn at its own size):
//
//   YxSkinCheckBox 68x17: 4 frames 17x17: unchecked, unchecked hot, checked, checked hot; natural
//   YxSkinButton 340x27: 5 frames 68x27: normal, hot, pressed, disabled, focused; thirds over the whole button
//   YxSkinRadiobtn 68x17: 4 frames: unchecked, checked, checked hot, unchecked hot; natural
//   YxSkinDropdownMenu 60x32: 4 frames 15x32: normal, hot, pressed, disabled; a centred band of
//       (button height - 4 or - 6) rows is cut out and drawn at natural width
//   YxSkinFlatBtn 66x22: 3 frames 22x22: normal, hot, pressed; thirds (tool buttons, toolbar faces)
//   YxSkinMsgIcon_Error/_Warn/_Info/_OK/_Question 40x40: single icons, natural
//   YxSkinBorderHot/YxSkinBorderNormal 35x35 opaque: edit frame, thirds over the whole edit (its
//       inside is the field); border panels keep only the outer 2 pixels
//   YxSkinBtn_close 117x19: 3 frames 39x19: normal, hot, pressed; natural, on the accent title bar
//   YxSkinBtn_max/_mini/_restore 84x19: 3 frames 28x19: normal, hot, pressed; natural
//   YxSkinTips_close 54x18: 3 frames 18x18: normal, hot, pressed; natural, on the dialog title bar
//   YxSkinSlider_dragBackground 12x21: track-bar thumb, natural
//   YxSkinPreview_bkg 60x134: the whole picture of a shaped window, thirds
//   YxSkinSlider_Aio_light_bkg 60x134: frame around a form (form 8 pixels in from the edges), thirds
//   YxSkinPasswordchar 6x6: one hidden character, natural (a white copy marks selections)
//   YxSkinKeyboard 20x20: in-edit keyboard icon, natural
//   YxSkinDrop_arrow_hot/_normal 23x24: combo drop-down arrow, natural, centred in its area
//   YxSkinExpand_1 17x17: shown while collapsed ("+"); YxSkinExpand_2: while expanded ("-")
//   YxSkinCancel_18_Normal/_Hot 18x18: delete badge in a button's corner, natural
//   YxSkinMenu_bk 182x59: popup menu window (items 6 pixels in), thirds
//   YxSkinMenu_hilight 22x22: selected menu item, thirds
//   YxSkinMenu_sub_arrow 21x11: 3 frames 7x11: normal, selected, disabled; natural
//   YxSkinMenu_icon_check/_radio 60x20: 3 frames 20x20: normal, selected, disabled; natural
//   YxSkinTabDown 10x35 opaque, YxSkinTabHover 10x35: selected / hovered tab, thirds
//   YxSkinTab_button_normal/_hot/_down 10x25: page-control tabs, thirds
//   YxSkinBar_base 102x13: progress track, thirds to the control width
//   YxSkinBar_cur 102x13: progress fill, horizontal stretch with 6-pixel end caps
//   YxSkinScrollbar_bar_down/_highlight/_normal 10x42: vertical thumb pressed/hot/normal,
//       three-part vertical stretch (14-row ends fixed)
//   YxSkinScrollbar_bkg 10x62: vertical track, three-part vertical stretch
//   YxSkinScrollbar_horz_bkg 34x10 and _horzbar_down/_highlight/_normal 34x10: horizontal track and
//       thumbs, three-part horizontal stretch (11-column ends fixed)
//   YxSkinScrollbar_arrowup_/_arrowdown_ normal/down/highlight 10x9, _arrowleft_/_arrowright_ 9x10:
//       arrows, shown while the pointer is over the bar; natural
//   YxSkinDrag_flag 8x8: size grip, natural at the bottom-right corner
//   YxSkinSwitch_on/_off 102x17: 3 frames 34x17: normal, hot, pressed; natural
//   YxSkinMini_close_btn 24x12: 2 frames 12x12: normal, hot (also pressed); natural
//   YxSkinColor_tabs 360x40: 3 frames 120x40: normal, hot, down (white text); thirds
//   YxSkinBrower_back 120x29: 4 frames 30x29: normal, hot, pressed, disabled; natural
//   YxSkinBrower_front 120x29: 4 frames: disabled, pressed, hot, normal; natural
//   YxSkinBrower_up 29x120: vertical, 4 frames 29x30: normal, hot, pressed, disabled
//   YxSkinBrower_down 29x120: vertical, 4 frames: disabled, pressed, hot, normal
//   YxSkinSearch_icon 16x14: magnifier, natural
//   YxSkinCalendar_18_N/_H 25x16: calendar button normal/hot, natural
//   YxSkinSpin_{normal,highlight,pushed}_{up,down} 23x12: spin buttons at the edit's right edge
//   YxSkinToolbtn 87x29: 3 frames 29x29: normal, hot, pressed; thirds
//   YxSkinCheckedCheckbox_18/_h_18, YxSkinUncheckedCheckbox_18/_h_18 15x15: in-edit check box
//   YxSkinSlides 160x69: 4 frames 40x69: left hot, right hot, left normal, right normal; natural
#include "tools/skinart/SkinArt.h"

#include <functional>

#include "tools/skinart/ArtFamilies.h"
#include "tools/skinart/ArtKit.h"

namespace yx {

namespace {

using namespace skinart;
using S = TSkinArtStretch;

struct TEntry {
  TSkinArtLayout Layout;
  std::function<void(TBitmap32&)> Draw;
};

const std::vector<TEntry>& Entries() {
  static const std::vector<TEntry> table = [] {
    using P = TPartState;
    using A = TArrowDir;
    std::vector<TEntry> t;
    auto add = [&](const char16_t* id, int w, int h, bool opaque, int frames, bool vertical, S stretch,
                   const char* states, std::function<void(TBitmap32&)> draw) {
      t.push_back({{id, w, h, opaque, frames, vertical, stretch, states}, std::move(draw)});
    };
    auto arrow = [](A d, P s) { return [d, s](TBitmap32& B) { DrawScrollArrow(B, d, s); }; };
    add(u"YxSkinCheckBox", 68, 17, false, 4, false, S::Natural, "unchecked,unchecked hot,checked,checked hot", DrawCheckBox);
    add(u"YxSkinButton", 340, 27, false, 5, false, S::Thirds, "normal,hot,pressed,disabled,focused", DrawButton);
    add(u"YxSkinRadiobtn", 68, 17, false, 4, false, S::Natural, "unchecked,checked,checked hot,unchecked hot", DrawRadioBtn);
    add(u"YxSkinDropdownMenu", 60, 32, false, 4, false, S::Natural, "normal,hot,pressed,disabled", DrawDropdownMenu);
    add(u"YxSkinFlatBtn", 66, 22, false, 3, false, S::Thirds, "normal,hot,pressed", DrawFlatBtn);
    add(u"YxSkinMsgIcon_Error", 40, 40, false, 1, false, S::Natural, "", DrawMsgIconError);
    add(u"YxSkinMsgIcon_Warn", 40, 40, false, 1, false, S::Natural, "", DrawMsgIconWarn);
    add(u"YxSkinMsgIcon_Info", 40, 40, false, 1, false, S::Natural, "", DrawMsgIconInfo);
    add(u"YxSkinMsgIcon_OK", 40, 40, false, 1, false, S::Natural, "", DrawMsgIconOK);
    add(u"YxSkinMsgIcon_Question", 40, 40, false, 1, false, S::Natural, "", DrawMsgIconQuestion);
    add(u"YxSkinBorderHot", 35, 35, true, 1, false, S::Thirds, "", DrawBorderHot);
    add(u"YxSkinBorderNormal", 35, 35, true, 1, false, S::Thirds, "", DrawBorderNormal);
    add(u"YxSkinBtn_close", 117, 19, false, 3, false, S::Natural, "normal,hot,pressed",
        [](TBitmap32& B) { DrawCaptionButton(B, TCaptionGlyph::Close); });
    add(u"YxSkinBtn_max", 84, 19, false, 3, false, S::Natural, "normal,hot,pressed",
        [](TBitmap32& B) { DrawCaptionButton(B, TCaptionGlyph::Max); });
    add(u"YxSkinBtn_mini", 84, 19, false, 3, false, S::Natural, "normal,hot,pressed",
        [](TBitmap32& B) { DrawCaptionButton(B, TCaptionGlyph::Mini); });
    add(u"YxSkinBtn_restore", 84, 19, false, 3, false, S::Natural, "normal,hot,pressed",
        [](TBitmap32& B) { DrawCaptionButton(B, TCaptionGlyph::Restore); });
    add(u"YxSkinTips_close", 54, 18, false, 3, false, S::Natural, "normal,hot,pressed", DrawTipsClose);
    add(u"YxSkinSlider_dragBackground", 12, 21, false, 1, false, S::Natural, "", DrawSliderThumb);
    add(u"YxSkinPreview_bkg", 60, 134, false, 1, false, S::Thirds, "", DrawPreviewBkg);
    add(u"YxSkinSlider_Aio_light_bkg", 60, 134, false, 1, false, S::Thirds, "", DrawLightBorder);
    add(u"YxSkinPasswordchar", 6, 6, false, 1, false, S::Natural, "", DrawPasswordChar);
    add(u"YxSkinKeyboard", 20, 20, false, 1, false, S::Natural, "", DrawKeyboard);
    add(u"YxSkinDrop_arrow_hot", 23, 24, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawDropArrow(B, true); });
    add(u"YxSkinDrop_arrow_normal", 23, 24, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawDropArrow(B, false); });
    add(u"YxSkinExpand_1", 17, 17, false, 1, false, S::Natural, "", DrawExpandPlus);
    add(u"YxSkinExpand_2", 17, 17, false, 1, false, S::Natural, "", DrawExpandMinus);
    add(u"YxSkinCancel_18_Normal", 18, 18, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawCancel(B, false); });
    add(u"YxSkinCancel_18_Hot", 18, 18, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawCancel(B, true); });
    add(u"YxSkinMenu_bk", 182, 59, false, 1, false, S::Thirds, "", DrawMenuBk);
    add(u"YxSkinMenu_hilight", 22, 22, false, 1, false, S::Thirds, "", DrawMenuHilight);
    add(u"YxSkinMenu_sub_arrow", 21, 11, false, 3, false, S::Natural, "normal,selected,disabled", DrawMenuSubArrow);
    add(u"YxSkinMenu_icon_check", 60, 20, false, 3, false, S::Natural, "normal,selected,disabled", DrawMenuCheck);
    add(u"YxSkinMenu_icon_radio", 60, 20, false, 3, false, S::Natural, "normal,selected,disabled", DrawMenuRadio);
    add(u"YxSkinTabDown", 10, 35, true, 1, false, S::Thirds, "", DrawTabDown);
    add(u"YxSkinTabHover", 10, 35, false, 1, false, S::Thirds, "", DrawTabHover);
    add(u"YxSkinTab_button_normal", 10, 25, false, 1, false, S::Thirds, "",
        [](TBitmap32& B) { DrawTabButton(B, TTabState::Normal); });
    add(u"YxSkinTab_button_hot", 10, 25, false, 1, false, S::Thirds, "", [](TBitmap32& B) { DrawTabButton(B, TTabState::Hot); });
    add(u"YxSkinTab_button_down", 10, 25, false, 1, false, S::Thirds, "",
        [](TBitmap32& B) { DrawTabButton(B, TTabState::Down); });
    add(u"YxSkinBar_base", 102, 13, false, 1, false, S::Thirds, "", DrawBarBase);
    add(u"YxSkinBar_cur", 102, 13, false, 1, false, S::HorzCaps, "", DrawBarCur);
    add(u"YxSkinScrollbar_bar_down", 10, 42, false, 1, false, S::Vert3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, true, P::Pressed); });
    add(u"YxSkinScrollbar_bar_highlight", 10, 42, false, 1, false, S::Vert3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, true, P::Hot); });
    add(u"YxSkinScrollbar_bar_normal", 10, 42, false, 1, false, S::Vert3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, true, P::Normal); });
    add(u"YxSkinScrollbar_bkg", 10, 62, false, 1, false, S::Vert3, "", [](TBitmap32& B) { DrawScrollTrack(B, true); });
    add(u"YxSkinScrollbar_arrowdown_normal", 10, 9, false, 1, false, S::Natural, "", arrow(A::Down, P::Normal));
    add(u"YxSkinScrollbar_arrowup_normal", 10, 9, false, 1, false, S::Natural, "", arrow(A::Up, P::Normal));
    add(u"YxSkinScrollbar_horz_bkg", 34, 10, false, 1, false, S::Horz3, "", [](TBitmap32& B) { DrawScrollTrack(B, false); });
    add(u"YxSkinScrollbar_horzbar_down", 34, 10, false, 1, false, S::Horz3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, false, P::Pressed); });
    add(u"YxSkinScrollbar_horzbar_highlight", 34, 10, false, 1, false, S::Horz3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, false, P::Hot); });
    add(u"YxSkinScrollbar_horzbar_normal", 34, 10, false, 1, false, S::Horz3, "",
        [](TBitmap32& B) { DrawScrollThumb(B, false, P::Normal); });
    add(u"YxSkinScrollbar_arrowleft_normal", 9, 10, false, 1, false, S::Natural, "", arrow(A::Left, P::Normal));
    add(u"YxSkinScrollbar_arrowright_normal", 9, 10, false, 1, false, S::Natural, "", arrow(A::Right, P::Normal));
    add(u"YxSkinScrollbar_arrowdown_down", 10, 9, false, 1, false, S::Natural, "", arrow(A::Down, P::Pressed));
    add(u"YxSkinScrollbar_arrowdown_highlight", 10, 9, false, 1, false, S::Natural, "", arrow(A::Down, P::Hot));
    add(u"YxSkinScrollbar_arrowleft_down", 9, 10, false, 1, false, S::Natural, "", arrow(A::Left, P::Pressed));
    add(u"YxSkinScrollbar_arrowleft_highlight", 9, 10, false, 1, false, S::Natural, "", arrow(A::Left, P::Hot));
    add(u"YxSkinScrollbar_arrowright_down", 9, 10, false, 1, false, S::Natural, "", arrow(A::Right, P::Pressed));
    add(u"YxSkinScrollbar_arrowright_highlight", 9, 10, false, 1, false, S::Natural, "", arrow(A::Right, P::Hot));
    add(u"YxSkinScrollbar_arrowup_down", 10, 9, false, 1, false, S::Natural, "", arrow(A::Up, P::Pressed));
    add(u"YxSkinScrollbar_arrowup_highlight", 10, 9, false, 1, false, S::Natural, "", arrow(A::Up, P::Hot));
    add(u"YxSkinDrag_flag", 8, 8, false, 1, false, S::Natural, "", DrawDragFlag);
    add(u"YxSkinSwitch_on", 102, 17, false, 3, false, S::Natural, "normal,hot,pressed", DrawSwitchOn);
    add(u"YxSkinSwitch_off", 102, 17, false, 3, false, S::Natural, "normal,hot,pressed", DrawSwitchOff);
    add(u"YxSkinMini_close_btn", 24, 12, false, 2, false, S::Natural, "normal,hot", DrawMiniClose);
    add(u"YxSkinColor_tabs", 360, 40, false, 3, false, S::Thirds, "normal,hot,down", DrawColorTabs);
    add(u"YxSkinBrower_back", 120, 29, false, 4, false, S::Natural, "normal,hot,pressed,disabled",
        [](TBitmap32& B) { DrawBrowserButtons(B, TNavDir::Back); });
    add(u"YxSkinBrower_front", 120, 29, false, 4, false, S::Natural, "disabled,pressed,hot,normal",
        [](TBitmap32& B) { DrawBrowserButtons(B, TNavDir::Front); });
    add(u"YxSkinBrower_up", 29, 120, false, 4, true, S::Natural, "normal,hot,pressed,disabled",
        [](TBitmap32& B) { DrawBrowserButtons(B, TNavDir::Up); });
    add(u"YxSkinBrower_down", 29, 120, false, 4, true, S::Natural, "disabled,pressed,hot,normal",
        [](TBitmap32& B) { DrawBrowserButtons(B, TNavDir::Down); });
    add(u"YxSkinSearch_icon", 16, 14, false, 1, false, S::Natural, "", DrawSearchIcon);
    add(u"YxSkinCalendar_18_N", 25, 16, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawCalendar(B, false); });
    add(u"YxSkinCalendar_18_H", 25, 16, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawCalendar(B, true); });
    add(u"YxSkinSpin_normal_up", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, true, P::Normal); });
    add(u"YxSkinSpin_highlight_up", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, true, P::Hot); });
    add(u"YxSkinSpin_pushed_up", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, true, P::Pressed); });
    add(u"YxSkinSpin_normal_down", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, false, P::Normal); });
    add(u"YxSkinSpin_highlight_down", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, false, P::Hot); });
    add(u"YxSkinSpin_pushed_down", 23, 12, false, 1, false, S::Natural, "", [](TBitmap32& B) { DrawSpin(B, false, P::Pressed); });
    add(u"YxSkinToolbtn", 87, 29, false, 3, false, S::Thirds, "normal,hot,pressed", DrawToolbtn);
    add(u"YxSkinCheckedCheckbox_18", 15, 15, false, 1, false, S::Natural, "",
        [](TBitmap32& B) { DrawEditCheckbox(B, true, false); });
    add(u"YxSkinCheckedCheckbox_h_18", 15, 15, false, 1, false, S::Natural, "",
        [](TBitmap32& B) { DrawEditCheckbox(B, true, true); });
    add(u"YxSkinUncheckedCheckbox_18", 15, 15, false, 1, false, S::Natural, "",
        [](TBitmap32& B) { DrawEditCheckbox(B, false, false); });
    add(u"YxSkinUncheckedCheckbox_h_18", 15, 15, false, 1, false, S::Natural, "",
        [](TBitmap32& B) { DrawEditCheckbox(B, false, true); });
    add(u"YxSkinSlides", 160, 69, false, 4, false, S::Natural, "left hot,right hot,left normal,right normal", DrawSlides);
    return t;
  }();
  return table;
}

// Straight alpha as stored: fully transparent pixels are exactly 0, and an
// opaque picture has alpha 255 everywhere.
void Normalise(TBitmap32& B, bool Opaque) {
  TColor32* p = B.Bits();
  for (int i = 0, n = B.Width() * B.Height(); i < n; ++i) {
    if (Opaque)
      p[i] |= 0xFF000000u;
    else if ((p[i] >> 24) == 0)
      p[i] = 0;
  }
}

}  // namespace

const std::vector<TSkinArtLayout>& SkinArtLayouts() {
  static const std::vector<TSkinArtLayout> layouts = [] {
    std::vector<TSkinArtLayout> l;
    for (const auto& e : Entries()) l.push_back(e.Layout);
    return l;
  }();
  return layouts;
}

std::vector<TSkinArtPicture> DrawDefaultSkinPictures() {
  const auto& entries = Entries();
  std::vector<TSkinArtPicture> result(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    TSkinArtPicture& pic = result[i];
    pic.ResID = e.Layout.ResID;
    pic.Opaque = e.Layout.Opaque;
    NewCanvas(pic.Bitmap, e.Layout.Width, e.Layout.Height);
    e.Draw(pic.Bitmap);
    Normalise(pic.Bitmap, pic.Opaque);
    pic.Bitmap.SetCombineMode(cmBlend);
    pic.Bitmap.SetDrawMode(pic.Opaque ? dmOpaque : dmBlend);
  }
  return result;
}

}  // namespace yx
