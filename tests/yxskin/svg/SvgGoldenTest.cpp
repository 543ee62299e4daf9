// Pictures judged by eye: viewport margins, implicit commands, dashes,
// arcs and animation frames at chosen times.
#include <gtest/gtest.h>

#include "tests/support/Golden.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {
namespace {

// Renders at time T into a W x H bitmap. A failed render is reported, but the bitmap is still
// returned so the golden check runs regardless.
TBitmap32* Draw(TBitmap32& Bmp, std::u16string_view Svg, int W, int H, double T = 0) {
  TYxSvgDocument doc(Svg);
  EXPECT_TRUE(doc.RenderAt(&Bmp, W, H, T, 0, false, 1));
  return &Bmp;
}

TEST(SvgGolden, ViewportMargins) {
  // A 24 x 24 box into 64 x 40: 12-pixel margins left and right.
  TBitmap32 b;
  Draw(b,
       u"<svg viewBox='0 0 24 24'><rect width='24' height='24' fill='#ddd'/><circle cx='12' cy='12' r='10' "
       u"fill='none' stroke='#c00' stroke-width='2'/><path d='M0 0L24 24M24 0L0 24' stroke='#00c'/></svg>",
       64, 40);
  EXPECT_GOLDEN(b, "yxskin/SvgRender/viewport_margins");
}

TEST(SvgGolden, ImplicitAndRelativeCommands) {
  TBitmap32 b;
  // In the first path, the pairs after M are implicit line-tos. The m10 0 after z moves from the
  // closed subpath's start (2,2) to (12,2). l3 6 3-6 repeats its command, and s and t chain
  // reflected control points in the same way.
  Draw(b,
       u"<svg viewBox='0 0 32 32' fill='none' stroke='#000' stroke-linejoin='round'>"
       u"<path d='M2 2 8 2 8 8 2 8z m10 0 h6 v6 h-6z M22 2 l3 6 3-6' stroke='#060'/>"
       u"<path d='M2 14 c4-4 8 4 12 0 s8 4 12 0' stroke='#c60'/>"
       u"<path d='M2 24 q3-6 6 0 t6 0 6 0 6 0' stroke='#06c'/></svg>",
       64, 64);
  EXPECT_GOLDEN(b, "yxskin/SvgRender/implicit_commands");
}

TEST(SvgGolden, DashesCapsAndJoins) {
  TBitmap32 b;
  // The odd dash list 5,3,2 is repeated to 5,3,2,5,3,2 under SVG rules, so each value takes turns
  // as a dash and as a gap.
  Draw(b,
       u"<svg viewBox='0 0 32 32' fill='none' stroke-width='2'>"
       u"<path d='M3 4H29' stroke='#000' stroke-dasharray='5,3,2'/>"
       u"<path d='M3 10H29M3 14H20' stroke='#c00' stroke-dasharray='4 2' stroke-linecap='round'/>"
       u"<rect x='4' y='19' width='24' height='10' rx='3' stroke='#06c' stroke-dasharray='6 3' "
       u"stroke-dashoffset='3' stroke-linejoin='bevel'/></svg>",
       64, 64);
  EXPECT_GOLDEN(b, "yxskin/SvgRender/dashes");
}

TEST(SvgGolden, ArcsWithBothFlagStyles) {
  TBitmap32 b;
  // The first arc packs its flags as 0116 0: large-arc 0, sweep 1, then the endpoint 16 0. The
  // second spells its flags out with spaces and has sweep 0.
  Draw(b,
       u"<svg viewBox='0 0 24 24' fill='none' stroke-width='1.5' stroke-linecap='round'>"
       u"<path d='M4 12a8 8 0 0116 0' stroke='#c00'/>"
       u"<path d='M4 14 a 8 8 0 0 0 16 0' stroke='#06c'/>"
       u"<path d='M6 4a3 2 30 1 1 5 0' stroke='#080'/>"
       u"<path d='M14 4 a2 4 0 1 0 5 1' stroke='#808'/></svg>",
       64, 64);
  EXPECT_GOLDEN(b, "yxskin/SvgRender/arcs");
}

// Every frame shares this picture: a 2 s rotation and a 2 s opacity pulse that both loop forever,
// and a one-shot width animation frozen at its end.
const char16_t* kAnimated =
    u"<svg viewBox='0 0 24 24'><style>.p{animation:pulse 2s ease-in-out infinite}"
    u"@keyframes pulse{0%{opacity:1} 50%{opacity:0.2} 100%{opacity:1}}</style>"
    u"<g><path d='M12 2v5' stroke='#06c' stroke-width='2' stroke-linecap='round'/>"
    u"<animateTransform attributeName='transform' type='rotate' values='0 12 12;360 12 12' dur='2s' "
    u"repeatCount='indefinite'/></g>"
    u"<circle class='p' cx='12' cy='15' r='4' fill='#c00'/>"
    u"<rect x='2' y='20' width='4' height='3' fill='#080'><animate attributeName='width' from='4' to='20' "
    u"dur='2s' fill='freeze'/></rect></svg>";

TEST(SvgGolden, AnimationFrames) {
  struct Frame {
    double T;
    const char* Name;
  };
  // At 0.5 s the rotation is 90 degrees. At 1 s the rect width is halfway, at 12, and the pulse
  // sits at its 0.2 keyframe. At 3 s the width stays frozen at 20, while the looping rotation and
  // pulse repeat their 1 s state.
  for (const Frame f : {Frame{0, "anim_t0"}, Frame{0.5, "anim_t0_5"}, Frame{1, "anim_t1"}, Frame{3, "anim_t3"}}) {
    TBitmap32 b;
    Draw(b, kAnimated, 48, 48, f.T);
    EXPECT_GOLDEN(b, std::string("yxskin/SvgRender/") + f.Name);
  }
}

}  // namespace
}  // namespace yx
