// Picture strip descriptors (frames, cache, re-resolution, notifications)
// and the small option objects controls publish.
#include <gtest/gtest.h>

#include "platform/vcl/Streaming.h"
#include "tests/yxskin/resources/SkinTestSupport.h"
#include "yxskin/foundation/uYxLocateObj.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/foundation/uYxStdCtrl.h"
#include "platform/vcl/Forms.h"
#include "platform/rtl/SysUtils.h"

namespace yx {
namespace {

using PngPictures = TSkinWorld;

// W and H give the strip size in pixels, Count the number of frames, MultiLine whether frames
// stack vertically, Index the requested frame and Ok the expected result.
struct TFrameCase {
  int W, H, Count;
  bool MultiLine;
  int Index;
  bool Ok;
  int FW, FH, X0, Y0;  // expected frame size and where it starts in the strip
};

TEST_F(PngPictures, FramesAreCutFromTheStripByCountAndDirection) {
  // The cell size is the strip side divided by Count with integer division: 90/3 gives 30, so
  // frame 2 starts at x 60; 90/4 gives 22, so frame 3 starts at 66; 5/6 gives 0, which fails;
  // vertically, 60/3 gives 20, so frame 2 starts at y 40.
  const TFrameCase cases[] = {
      {90, 30, 3, false, 2, true, 30, 30, 60, 0},
      {90, 30, 4, false, 3, true, 22, 30, 66, 0},  // columns 88..89 never shown
      {90, 30, 3, false, 3, false, 0, 0, 0, 0},    // Index = Count
      {90, 30, 3, false, -1, false, 0, 0, 0, 0},
      {5, 10, 6, false, 0, false, 0, 0, 0, 0},     // cell width 0
      {20, 60, 3, true, 0, true, 20, 20, 0, 0},
      {20, 60, 3, true, 2, true, 20, 20, 0, 40},
      {20, 2, 3, true, 0, false, 0, 0, 0, 0},      // cell height 0
      {10001, 2, 1, false, 0, false, 0, 0, 0, 0},  // strips above 10000 pixels yield nothing
  };
  int n = 0;
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " count " << c.Count << " index " << c.Index);
    // Each case registers its own picture under a fresh identifier.
    String id = u"Strip" + IntToStr(n++);
    AddPicture(id, c.W, c.H);
    TPngPictures p;
    p.SetImage(id);
    p.SetCount(c.Count);
    p.SetMultiLineMode(c.MultiLine);
    TYxSkinImage frame;
    // The frame is preset to 1×1 with Tag 7, so a failed request can be shown to leave it
    // untouched and a successful one to keep its Tag.
    frame.SetSize(1, 1);
    frame.Tag = 7;
    ASSERT_EQ(p.GetImageByIndex(c.Index, &frame), c.Ok);
    if (!c.Ok) {
      EXPECT_EQ(frame.Width(), 1);  // untouched
      continue;
    }
    ASSERT_EQ(frame.Width(), c.FW);
    ASSERT_EQ(frame.Height(), c.FH);
    // Every third pixel is compared with the expected value of the strip at the frame's offset, so
    // in the first case frame pixel (3,0) must match strip column 63.
    for (int y = 0; y < c.FH; y += 3)
      for (int x = 0; x < c.FW; x += 3)
        ASSERT_EQ(frame.ScanLine(y)[x], 0xFF000000u | uint32_t(c.Y0 + y) << 8 | uint32_t(c.X0 + x)) << x << "," << y;
    EXPECT_EQ(frame.Tag, 7);
  }
}

TEST_F(PngPictures, StateGettersUseTheirIndexesAndAlphaArrivesUnchanged) {
  TBitmap32 strip;
  strip.SetSize(4, 1);
  strip.SetDrawMode(dmBlend);
  // Each pixel of the 4×1 strip is a frame of its own, and the values include zero and partial
  // alpha to show that they arrive unchanged; the dmBlend draw mode carries over too.
  const TColor32 px[4] = {0x10203040, 0x00000000, 0x80FF0000, 0xFFFFFFFF};
  for (int i = 0; i < 4; ++i) strip.ScanLine(0)[i] = px[i];
  Manager->AddRes(&strip, u"States", String());
  TPngPictures p;
  p.SetImage(u"States");
  p.SetCount(4);
  p.SetNormal(3);
  p.SetHot(2);
  p.SetPressed(1);
  p.SetDisable(0);
  TYxSkinImage f;
  ASSERT_TRUE(p.GetNormalImage(&f));
  EXPECT_EQ(f.ScanLine(0)[0], px[3]);
  EXPECT_EQ(f.DrawMode(), dmBlend);
  ASSERT_TRUE(p.GetHotImage(&f));
  EXPECT_EQ(f.ScanLine(0)[0], px[2]);
  ASSERT_TRUE(p.GetPressedImage(&f));
  EXPECT_EQ(f.ScanLine(0)[0], px[1]);
  ASSERT_TRUE(p.GetDisableImage(&f));
  EXPECT_EQ(f.ScanLine(0)[0], px[0]);
  EXPECT_EQ(p.GetSingleWidth(), 1);
  EXPECT_EQ(p.GetSingleHeight(), 1);
  EXPECT_EQ(p.GetSourceSize().cx, 4);
}

TEST_F(PngPictures, CacheFollowsCountSourceAndResourceVersion) {
  AddPicture(u"A", 90, 30, 1);
  TPngPictures p;
  p.SetImage(u"A");
  p.SetCount(3);
  TYxSkinImage f;
  ASSERT_TRUE(p.GetNormalImage(&f));
  EXPECT_EQ(f.Width(), 30);
  // A new count rebuilds the cache on the next request.
  p.SetCount(2);
  ASSERT_TRUE(p.GetNormalImage(&f));
  // With the count changed from 3 to 2, the 90-pixel strip gives frames 45 pixels wide.
  EXPECT_EQ(f.Width(), 45);
  // Replacing the picture moves gResVersion: the same identifier resolves
  // again and the frames come from the new picture.
  auto b = Pattern(60, 10, 2);
  int before = gResVersion;
  ASSERT_GE(Manager->ReplaceRes(u"A", b.get()), 0);
  // Replacing the resource raises gResVersion, and even GetSingleWidth then reflects the new 60×10
  // picture, now 30 pixels per frame, without the descriptor being told.
  EXPECT_GT(gResVersion, before);
  EXPECT_EQ(p.GetSingleWidth(), 30);
  ASSERT_TRUE(p.GetHotImage(&f));
  EXPECT_EQ(f.Height(), 10);
  // The first pixel of the hot frame comes from column 30 of the new picture.
  EXPECT_EQ(f.ScanLine(0)[0], 0xFF020000u | 30u);
  // Deleting it leaves nothing to draw.
  Manager->Delete(u"A");
  // Once the resource is deleted, frame requests fail and the size getters return zero.
  EXPECT_FALSE(p.GetNormalImage(&f));
  EXPECT_EQ(p.GetSingleWidth(), 0);
  EXPECT_EQ(p.GetSourceSize().cy, 0);
}

TEST_F(PngPictures, NotificationsFollowTheSetterRulesAndTheLock) {
  TPngPictures p;
  int calls = 0;
  p.SetPicturesChanged([&](TObject* s) {
    EXPECT_EQ(s, &p);
    ++calls;
  });
  // Assigning the event counts as one call; the five setters that follow notify even when given
  // unchanged values, bringing the count to 6.
  EXPECT_EQ(calls, 1);  // assigning the event notifies at once
  p.SetCount(p.GetCount());  // unchanged values notify too
  p.SetActive(true);
  p.SetNormal(0);
  p.SetHot(1);
  p.SetDisable(0);
  EXPECT_EQ(calls, 6);
  // SetPressed and SetMultiLineMode do not notify.
  p.SetPressed(5);
  p.SetMultiLineMode(true);
  EXPECT_EQ(calls, 6);
  p.SetImage(u"X");
  EXPECT_EQ(calls, 7);
  p.SetImage(u"X");  // same identifier: nothing
  EXPECT_EQ(calls, 7);
  // Changes made while locked are stored but not reported, and UnLock sends no delayed
  // notification.
  p.Lock();
  p.SetCount(9);
  p.SetImage(u"Y");
  p.UnLock();
  EXPECT_EQ(calls, 7);
  EXPECT_EQ(p.GetCount(), 9);
}

TEST_F(PngPictures, AssignCopiesTheDescriptionAndStreams) {
  AddPicture(u"Btn", 20, 5);
  TPngPictures a, b;
  a.SetActive(true);
  a.SetImage(u"Btn");
  a.SetCount(4);
  a.SetNormal(1);
  a.SetHot(2);
  a.SetPressed(3);
  a.SetDisable(0);
  a.SetMultiLineMode(true);
  b.Assign(&a);
  EXPECT_TRUE(b.GetActive());
  EXPECT_EQ(b.GetImage(), u"Btn");
  EXPECT_EQ(b.GetCount(), 4);
  EXPECT_EQ(b.GetPressed(), 3);
  EXPECT_TRUE(b.GetMultiLineMode());
  EXPECT_EQ(b.GetSourceImage(), a.GetSourceImage());
  TFont font;
  // Assigning from an unrelated class throws EConvertError instead of copying.
  EXPECT_THROW(b.Assign(&font), EConvertError);
}

TEST(SkinImage, TagAndSvgFlagStayWithTheirObject) {
  TYxSkinImage a, b;
  a.Tag = 5;
  a.IsFromSVG = true;
  a.SetSize(3, 2);
  b.Tag = 9;
  // Assign copies the pixels but not Tag or IsFromSVG; CopyPropertiesTo likewise leaves the
  // target's Tag and flag at their initial values.
  b.Assign(a);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Tag, 9);
  EXPECT_FALSE(b.IsFromSVG);
  TYxSkinImage c;
  a.CopyPropertiesTo(c);
  EXPECT_EQ(c.Tag, 0);
  EXPECT_FALSE(c.IsFromSVG);
}

TEST(OptionObjects, SettersNotifyOnlyOnChangeAndAssignCopiesTheirFields) {
  TYxLightClass l;
  int n = 0;
  l.OnChanged = [&](TObject* s) {
    EXPECT_EQ(s, &l);
    ++n;
  };
  // These three calls set the values a new object already holds, so none of them notifies.
  l.SetColor(0xFFFFFE);  // the default
  l.SetBlurRadius(1);
  l.SetActive(false);
  EXPECT_EQ(n, 0);
  l.SetBlurRadius(3);
  l.SetColor(0x123456);
  EXPECT_EQ(n, 2);
  TYxLightClass l2;
  l2.SetActive(true);
  l2.SetColor(0xFF);
  l2.SetBlurRadius(8);
  l.Assign(&l2);
  EXPECT_TRUE(l.GetActive());
  EXPECT_EQ(l.GetColor(), 0xFF);
  // Assign copies Active and Color, but BlurRadius keeps its earlier value of 3.
  EXPECT_EQ(l.GetBlurRadius(), 3);  // not copied

  // The text object's glow does not report to the text object's listener.
  TYxTextObj t;
  int tn = 0;
  t.OnChanged = [&](TObject*) { ++tn; };
  // A change to the glow object does not reach the text object's listener; two identical SetText
  // calls notify once, and SetVisible(false) adds the second notification.
  t.GetLight()->SetActive(true);
  EXPECT_EQ(tn, 0);
  t.SetText(u"a");
  t.SetText(u"a");
  t.SetVisible(false);
  EXPECT_EQ(tn, 2);

  // Caption: font changes notify; offsets are not copied by Assign.
  TYxCaption c1, c2;
  int cn = 0;
  c1.OnChanged = [&](TObject*) { ++cn; };
  c1.GetFont()->SetSize(20);
  EXPECT_EQ(cn, 1);
  c2.SetOffsetX(4);
  c2.SetText(u"Hi");
  c2.GetFont()->SetName(u"Arial");
  c1.Assign(&c2);
  EXPECT_EQ(c1.GetText(), u"Hi");
  EXPECT_EQ(c1.GetFont()->Name(), u"Arial");
  // Caption Assign copies the text and the font but leaves OffsetX at 0.
  EXPECT_EQ(c1.GetOffsetX(), 0);

  // Offset, placement and spacing assign through their setters.
  TYxOffset o1, o2;
  int on = 0;
  o1.OnChanged = [&](TObject*) { ++on; };
  o2.SetX(3);
  o2.SetY(0);
  // Assign goes through the setters, so only the X that differs notifies, once.
  o1.Assign(&o2);
  EXPECT_EQ(on, 1);  // only X changed
  TYxLocateObj p1, p2;
  int pn = 0;
  p1.OnChange = [&](TObject*) { ++pn; };
  p2.SetX(1);
  p2.SetY(2);
  p2.SetAlign(agRight);
  p1.Assign(&p2);
  // X, Y and Align all differ, giving three notifications; for the spacing object below, Active
  // and Bottom give two.
  EXPECT_EQ(pn, 3);
  EXPECT_EQ(p1.GetAlign(), agRight);
  TYxSpaceSize s1, s2;
  int sn = 0;
  s1.OnChange = [&](TObject*) { ++sn; };
  s2.SetActive(false);
  s2.SetBottom(5);
  s1.Assign(&s2);
  EXPECT_EQ(sn, 2);
  EXPECT_FALSE(s1.GetActive());
  EXPECT_EQ(s1.GetBottom(), 5);
}

TEST(HookWindowProc, TakesOverTheFormsWindowProcAndGivesItBack) {
  TForm* form = new TForm(nullptr);
  std::vector<UINT> seen;
  struct THook : TYxHookWindowProc {
    std::vector<UINT>* Seen;
    THook(TComponent* o, std::vector<UINT>* s) : TYxHookWindowProc(o), Seen(s) {}
    void NewWndProc(TMessage& M) override {
      Seen->push_back(M.Msg);
      // The hook records each message and then passes it on to the base handler.
      TYxHookWindowProc::NewWndProc(M);
    }
  };
  auto* hook = new THook(form, &seen);
  EXPECT_EQ(hook->DestForm(), form);
  form->Perform(WM_USER + 5, 0, 0);
  EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 5});
  // Deleting the hook gives the form back its own window procedure, so the later message is not
  // recorded.
  delete hook;
  form->Perform(WM_USER + 6, 0, 0);
  EXPECT_EQ(seen.size(), 1u);

  // Designing: nothing is hooked.
  TForm* designed = new TForm(nullptr);
  // For a form in design mode, DestForm is null and no message is intercepted.
  designed->SetDesigning(true);
  auto* h2 = new THook(designed, &seen);
  EXPECT_EQ(h2->DestForm(), nullptr);
  delete form;
  delete designed;
}

}  // namespace
}  // namespace yx
