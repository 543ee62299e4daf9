// The skinned label: defaults, automatic size, the DrawText flags of its
// alignments, word wrap and ellipsis, glow, and the rounded background.
#include <gtest/gtest.h>

#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "tests/support/Golden.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/foundation/uYxComm.h"

namespace yx {
namespace {

using test::Near;
using test::TBackdrop;
using test::Over;

// Fixture for the label tests. Its helpers build a label in a fixed test font, measure text in
// that same font without going through the label, and find where the dark text pixels landed in a
// painted buffer.
class Labels : public test::SkinControlTest {
 protected:
  // The bounds (5, 6, 65, 23) give a 60 x 17 box, the same as the default size. The caption is set
  // after the font because a run-time font change does not resize the label, as the AutoSize test
  // shows. Setting the caption last makes the automatic size use Test Sans at Height.
  TYxSkinLabel* MakeLabel(TWinControl* Parent, const String& Text, int Height = -14) {
    auto* l = Add<TYxSkinLabel>(Parent, TRect(5, 6, 65, 23));
    l->Font()->SetName(u"Test Sans");
    l->Font()->SetHeight(Height);
    l->Font()->SetColor(clBlack);
    l->SetCaption(Text);
    return l;
  }
  // The caption's size in a font, measured independently of the label.
  static TSize Measure(const String& Text, int Height) {
    // The 1 x 1 bitmap only supplies a canvas and DC. Nothing is drawn on it.
    TBitmap32 s(1, 1);
    TBitmap32Canvas c(&s);
    c.Font()->SetName(u"Test Sans");
    c.Font()->SetHeight(Height);
    HDC dc = c.Handle();
    // The font must be selected into the DC, or CalcTextWidthW and CalcTextHeightW would measure
    // in whatever font the DC already holds.
    SelectObject(dc, c.Font()->Handle());
    return TSize(CalcTextWidthW(dc, Text), CalcTextHeightW(dc, Text));
  }
  // Bounds of the dark (text) pixels of a label drawn over white.
  static TRect Ink(const TBitmap32& B) {
    // The rectangle starts inverted: Left and Top very large, Right and Bottom at -1. It stays
    // that way when no pixel is dark, so callers check Top < Bottom. Right and Bottom are
    // exclusive (x + 1, y + 1).
    TRect r(1 << 20, 1 << 20, -1, -1);
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x)
        if ((B.Pixel(x, y) & 0xFF) < 160) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }
};

TEST_F(Labels, Defaults) {
  TYxSkinLabel l(nullptr);
  // An unparented label reports the 60 x 17 default box. MakeLabel reuses that box.
  EXPECT_EQ(l.Width(), 60);
  EXPECT_EQ(l.Height(), 17);
  EXPECT_EQ(l.ControlStyle,
            (TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable}));
  EXPECT_TRUE(l.AutoSize());
  EXPECT_TRUE(l.AutoInvalidate());
  EXPECT_EQ(l.BorderSides(), TSides{});
  EXPECT_EQ(l.Alpha(), 0);
  EXPECT_FALSE(l.WordWap());
  EXPECT_FALSE(l.RoundBackground());
  EXPECT_EQ(l.RoundSize(), 5);
  EXPECT_EQ(l.EllipsisPosition(), epNone);
  EXPECT_EQ(l.AlignmentHorizontal(), taLeftJustify);
  EXPECT_EQ(l.AlignmentVertical(), taAlignTop);
  ASSERT_NE(l.Light(), nullptr);
  EXPECT_FALSE(l.Light()->GetActive());
  // Alpha is declared with the panel's default, so a label's 0 is written.
  const TPropInfo* alpha = GetPropInfo(TYxSkinLabel::StaticClass(), "Alpha");
  ASSERT_NE(alpha, nullptr);
  // The published default is the panel's 192. The label's own 0 differs from it, so the label's 0
  // is always streamed.
  EXPECT_EQ(alpha->DefaultOrd, 192);
  const TPropInfo* autoSize = GetPropInfo(TYxSkinLabel::StaticClass(), "AutoSize");
  ASSERT_NE(autoSize, nullptr);
  // DefaultOrd 1 means AutoSize true is the stored default, matching the instance value.
  EXPECT_EQ(autoSize->DefaultOrd, 1);
}

TEST_F(Labels, AutoSizeFollowsTheCaptionNotARunTimeFont) {
  TBackdrop* back = Backdrop(clWhite);
  TYxSkinLabel* l = MakeLabel(back, u"Hello");
  const TSize one = Measure(u"Hello", -14);
  ASSERT_GT(one.cx, 0);
  // AutoSize keeps Left and Top and takes the measured text size. For example, a width of 40 would
  // give TRect(5, 6, 45, 6 + cy).
  EXPECT_EQ(l->BoundsRect(), TRect(5, 6, 5 + one.cx, 6 + one.cy)) << "position kept, size of the text";
  l->SetCaption(u"Hello\r\nworld, longer");
  const TSize two = Measure(u"Hello\r\nworld, longer", -14);
  EXPECT_EQ(l->Width(), two.cx);
  EXPECT_EQ(l->Height(), two.cy);
  // The CR LF pair makes two lines, so the measured height is exactly twice one line's height.
  EXPECT_EQ(two.cy, 2 * one.cy);
  // A font change at run time repaints but keeps the size.
  l->Flush();
  l->Font()->SetHeight(-20);
  EXPECT_EQ(l->Width(), two.cx);
  EXPECT_FALSE(l->BufferValid());
  // Setting AutoSize (again) measures in the new font.
  l->SetAutoSize(true);
  // Re-setting AutoSize to its current value still re-measures, now in the -20 font.
  EXPECT_EQ(l->Width(), Measure(u"Hello\r\nworld, longer", -20).cx);
  // Off: the size stays whatever the text.
  l->SetAutoSize(false);
  l->SetCaption(u"x");
  // The width stays at the old two-line measurement, not the width of "x".
  EXPECT_EQ(l->Width(), Measure(u"Hello\r\nworld, longer", -20).cx);
}

TEST_F(Labels, DesignedFontChangeResizes) {
  TBackdrop* back = Backdrop(clWhite);
  // At design time a font change resizes the label, unlike the run-time case in the previous test.
  GetParentForm(back)->SetDesigning(true);
  TYxSkinLabel* l = MakeLabel(back, u"Hello");
  l->Font()->SetHeight(-20);
  EXPECT_EQ(l->Width(), Measure(u"Hello", -20).cx);
}

TEST_F(Labels, EllipsisStopsAutoSizeAndCutsTheCaption) {
  TBackdrop* back = Backdrop(clWhite);
  TYxSkinLabel* l = MakeLabel(back, u"A rather long caption for a small label");
  // Choosing an ellipsis turns AutoSize off, so later caption changes keep the bounds.
  l->SetEllipsisPosition(epEndEllipsis);
  EXPECT_FALSE(l->AutoSize());
  l->SetBounds(5, 6, 80, 20);
  // The caption is set again after SetBounds to prove it no longer drives the size.
  l->SetCaption(u"A rather long caption for a small label");
  EXPECT_EQ(l->Width(), 80) << "no auto size any more";
  l->Flush();
  // Same as the text drawn with the end-ellipsis flag, unlike plain clipping.
  TBitmap32 expect(80, 20);
  expect.Clear(clWhite32);
  expect.Font() = l->Font()->FontData();
  // The reference is drawn with DT_END_ELLIPSIS. The second reference, drawn with flags 0, must
  // differ, which shows the label does more than clip.
  expect.Textout(TRect(0, 0, 80, 20), DT_END_ELLIPSIS, u"A rather long caption for a small label");
  EXPECT_TRUE(test::SamePixels(*l->Buffer(), expect));
  TBitmap32 clipped(80, 20);
  clipped.Clear(clWhite32);
  clipped.Font() = l->Font()->FontData();
  clipped.Textout(TRect(0, 0, 80, 20), 0, u"A rather long caption for a small label");
  EXPECT_FALSE(test::SamePixels(*l->Buffer(), clipped));
}

TEST_F(Labels, TextFlagsOfTheAlignments) {
  struct Case {
    TAlignment H;
    TVerticalAlignment V;
    bool Wrap;
    TEllipsisPosition E;
    uint32_t Flags;
  };
  // DT_LEFT and DT_TOP are zero, so left/top adds nothing. Bottom or centre alignment without wrap
  // adds DT_SINGLELINE, which DrawText needs to honour DT_BOTTOM or DT_VCENTER. With word wrap,
  // DT_WORDBREAK is added instead.
  const Case cases[] = {
      {taLeftJustify, taAlignTop, false, epNone, 0},
      {taRightJustify, taAlignTop, false, epNone, DT_RIGHT},
      {taCenter, taAlignTop, false, epNone, DT_CENTER},
      {taLeftJustify, taAlignBottom, false, epNone, DT_BOTTOM | DT_SINGLELINE},
      {taCenter, taVerticalCenter, false, epNone, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {taLeftJustify, taAlignTop, true, epNone, DT_WORDBREAK},
      {taLeftJustify, taVerticalCenter, true, epNone, DT_VCENTER | DT_WORDBREAK},
      {taRightJustify, taAlignBottom, true, epNone, DT_RIGHT | DT_BOTTOM | DT_WORDBREAK},
      {taLeftJustify, taAlignTop, false, epPathEllipsis, DT_PATH_ELLIPSIS},
      {taLeftJustify, taAlignTop, false, epEndEllipsis, DT_END_ELLIPSIS},
      {taCenter, taAlignTop, false, epWordEllipsis, DT_CENTER | DT_WORD_ELLIPSIS},
  };
  // One label serves every case. Each case sets all four properties, so nothing carries over from
  // the previous row.
  TYxSkinLabel l(nullptr);
  for (const Case& k : cases) {
    l.SetAlignmentHorizontal(k.H);
    l.SetAlignmentVertical(k.V);
    l.SetWordWap(k.Wrap);
    l.SetEllipsisPosition(k.E);
    EXPECT_EQ(l.TextFlags(), k.Flags) << int(k.H) << "/" << int(k.V) << "/" << k.Wrap << "/" << int(k.E);
  }
}

TEST_F(Labels, VerticalPlacement) {
  struct Case {
    TVerticalAlignment V;
    bool Wrap;
  };
  const Case cases[] = {{taAlignTop, false},      {taAlignBottom, false}, {taVerticalCenter, false},
                        {taAlignTop, true},       {taAlignBottom, true},  {taVerticalCenter, true}};
  for (const Case& k : cases) {
    TBackdrop* back = Backdrop(clWhite);
    TYxSkinLabel* l = MakeLabel(back, u"Ag");
    // AutoSize is turned off first so that SetBounds keeps the 100 x 60 box instead of shrinking
    // to the text.
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 100, 60);
    l->SetAlignmentVertical(k.V);
    l->SetWordWap(k.Wrap);
    l->Flush();
    const TRect ink = Ink(*l->Buffer());
    ASSERT_LT(ink.Top, ink.Bottom) << int(k.V);
    const int h = Measure(u"Ag", -14).cy;
    switch (k.V) {
      case taAlignTop: {
        // Top alignment: the ink must start within the first line height.
        EXPECT_LT(ink.Top, h) << k.Wrap;
        break;
      }
      case taAlignBottom: {
        // Bottom alignment: the ink must end within the last line height of the 60-pixel box.
        EXPECT_GT(ink.Bottom, 60 - h) << k.Wrap;
        break;
      }
      case taVerticalCenter: {
        // Centring puts the ink's middle at 30, so Top + Bottom is near 60. The tolerance is half
        // a line height.
        EXPECT_NEAR(ink.Top + ink.Bottom, 60, h / 2) << k.Wrap;
        break;
      }
    }
    // The wrapped text's rectangle is its own height at that place.
    if (k.Wrap && k.V != taAlignTop) {
      // When wrapped and not top-aligned, the text rectangle is shrunk to the text's own height.
      // That is one line for "Ag".
      EXPECT_EQ(l->TextRect().Height(), h);
    }
    // Deleting the form frees its backdrop and label, so each case starts fresh.
    delete GetParentForm(back);
  }
}

TEST_F(Labels, WordWrapBreaksLongCaptions) {
  TBackdrop* back = Backdrop(clWhite);
  TYxSkinLabel* l = MakeLabel(back, u"one two three four five six");
  l->SetAutoSize(false);
  // A box 70 wide is narrower than the caption, so wrapping must break it into lines.
  l->SetBounds(0, 0, 70, 80);
  l->Flush();
  const int oneLine = Ink(*l->Buffer()).Height();
  l->SetWordWap(true);
  l->Flush();
  // More than twice the one-line ink height means at least three lines.
  EXPECT_GT(Ink(*l->Buffer()).Height(), 2 * oneLine);
  // Wrapped text must stay inside the 70-pixel width.
  EXPECT_LE(Ink(*l->Buffer()).Right, 70);
}

TEST_F(Labels, GlowTintsAroundTheText) {
  TBackdrop* back = Backdrop(clWhite);
  TYxSkinLabel* l = MakeLabel(back, u"Glow");
  l->SetAutoSize(false);
  l->SetBounds(0, 0, 80, 30);
  l->SetAlignmentHorizontal(taCenter);
  l->SetAlignmentVertical(taVerticalCenter);
  l->Flush();
  TBitmap32 plain;
  // A copy of the unlit rendering is kept so the glow can be found where the text is absent.
  plain.Assign(*l->Buffer());
  l->Light()->SetColor(clRed);
  l->Light()->SetBlurRadius(2);
  // Colour and radius changes on an inactive light leave the buffer valid.
  EXPECT_TRUE(l->BufferValid()) << "an inactive light changes nothing";
  l->Light()->SetActive(true);
  EXPECT_FALSE(l->BufferValid()) << "the light repaints the label";
  l->Flush();
  // Red tint next to the letters, white far away.
  int tinted = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      const TColor32 p = l->Buffer()->Pixel(x, y);
      // A pixel counts as tinted when it was white before, is not white now, and its red byte
      // (bits 16 to 23) exceeds its blue byte by more than 20.
      if (plain.Pixel(x, y) == clWhite32 && p != clWhite32 && ((p >> 16) & 0xFF) > (p & 0xFF) + 20) ++tinted;
    }
  EXPECT_GT(tinted, 20);
  // Far from the letters the tint fades to (almost) nothing.
  EXPECT_TRUE(Near(l->Buffer()->Pixel(0, 0), clWhite32, 8));
}

TEST_F(Labels, RoundBackground) {
  TBackdrop* back = Backdrop(clWhite);
  // With an empty caption, only the rounded background is painted.
  TYxSkinLabel* l = MakeLabel(back, u"");
  l->SetBounds(0, 0, 60, 24);
  l->SetColor(clBlue);
  l->SetRoundSize(8);
  l->SetRoundBackground(true);
  // The label's Alpha is 0 by default. Turning the rounded background on raises it to 255 so the
  // background can be seen.
  EXPECT_EQ(l->Alpha(), 255) << "an invisible background becomes opaque";
  l->SetAutoSize(true);
  // AutoSize is ignored while the background is rounded, so the width stays 60.
  EXPECT_EQ(l->Width(), 60) << "no auto size with a rounded background";
  l->Flush();
  // 0xFF0000FF is the opaque 32-bit form of clBlue, the fill at the centre.
  EXPECT_EQ(l->Buffer()->Pixel(30, 12), 0xFF0000FFu);
  // A RoundSize of 8 leaves the corner pixels unpainted, showing the white backdrop.
  EXPECT_EQ(l->Buffer()->Pixel(0, 0), clWhite32) << "rounded corner";
  EXPECT_EQ(l->Buffer()->Pixel(59, 23), clWhite32);
  // Mid-edge pixels are inside the plate; only the corners are cut.
  EXPECT_EQ(l->Buffer()->Pixel(30, 0), 0xFF0000FFu) << "straight edge";
  // Translucent.
  l->SetAlpha(100);
  l->Flush();
  // At Alpha 100 the blue is blended over white, compared within 2 per channel.
  EXPECT_TRUE(Near(l->Buffer()->Pixel(30, 12), Over(clWhite32, 0xFF0000FFu, 100), 2));
  // Back off: the label takes the caption's size again.
  l->SetCaption(u"Hi");
  l->SetRoundBackground(false);
  // The caption "Hi" was set while AutoSize was suspended. Turning the round background off
  // resizes the label to it.
  EXPECT_EQ(l->Width(), Measure(u"Hi", -14).cx);
}

TEST_F(Labels, DesignedLabelInItsOwnColourGetsAGreyBackground) {
  TBackdrop* back = Backdrop(clWhite);
  GetParentForm(back)->SetDesigning(true);
  TYxSkinLabel* l = MakeLabel(back, u"Hidden");
  l->Font()->SetColor(clWhite);
  l->SetColor(clWhite);
  l->Flush();
  // At design time a label whose font colour equals its background colour gets a fixed grey
  // background so it stays visible. The check uses the last pixel, which the text does not reach.
  EXPECT_EQ(l->Buffer()->Pixel(l->Width() - 1, l->Height() - 1), 0xFFC9C6C3u);
}

TEST_F(Labels, Goldens) {
  struct Shot {
    const char* Path;
    std::function<void(TYxSkinLabel*)> Setup;
  };
  // Each setup runs on the same base label: "Label" in a fixed 84 x 28 box at (6, 6).
  const Shot shots[] = {
      {"yxskin/TYxSkinLabel/centred", [](TYxSkinLabel* l) {
         l->SetAlpha(150);
         l->SetAlignmentHorizontal(taCenter);
         l->SetAlignmentVertical(taVerticalCenter);
       }},
      {"yxskin/TYxSkinLabel/glow-round", [](TYxSkinLabel* l) {
         l->SetColor(TColor(0xFFC446));
         l->SetRoundBackground(true);
         l->SetRoundSize(9);
         l->Font()->SetColor(clWhite);
         l->Light()->SetColor(TColor(0x6B4A1E));
         l->Light()->SetActive(true);
         l->SetAlignmentHorizontal(taCenter);
         l->SetAlignmentVertical(taVerticalCenter);
       }},
      {"yxskin/TYxSkinLabel/end-ellipsis", [](TYxSkinLabel* l) {
         l->SetCaption(u"Caption far too long");
         l->SetEllipsisPosition(epEndEllipsis);
         l->SetAlignmentVertical(taAlignBottom);
       }},
  };
  for (const Shot& s : shots) {
    // Each shot uses a fresh 96 x 40 white backdrop, deleted at the end of the loop.
    TBackdrop* back = Backdrop(clWhite, true, 96, 40);
    TYxSkinLabel* l = MakeLabel(back, u"Label");
    l->SetAutoSize(false);
    l->SetBounds(6, 6, 84, 28);
    s.Setup(l);
    l->Flush();
    TBitmap32 shot;
    shot.Assign(*back->Buffer());
    // The shot combines the backdrop's buffer with the label's buffer drawn at the label's
    // position. This matches what the parent shows.
    shot.Draw(l->Left(), l->Top(), *l->Buffer());
    EXPECT_GOLDEN(shot, s.Path);
    delete GetParentForm(back);
  }
}

}  // namespace
}  // namespace yx
