// The skinned control base: painting order into the buffer, the buffer as
// the children's background, buffer validity, the resize delay on the
// virtual clock, refresh forwarding, the skinned-control registry, the
// erase-background answers and the designing state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Gdi.h"
#include "platform/win/backends/headless/Headless.h"
#include "tests/support/HeadlessForms.h"
#include "yxskin/controls/uYxSkinCtrls.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/foundation/uYxMessages.h"

namespace yx {
namespace {

// Formats a colour as eight upper-case hex digits, so a failed comparison prints, for example,
// FF123456 instead of a decimal number.
std::string Hex(TColor32 C) {
  char b[16];
  snprintf(b, sizeof b, "%08X", C);
  return b;
}

// Gives each parent pixel a colour computed from its position, so a captured pixel tells where it
// came from; for (20, 30) the channel bytes are 60, 150 and 20 xor 30 = 10. The uint8_t casts
// wrap, so X * 3 repeats from X = 86 on.
TColor32 PatternAt(int X, int Y) { return Color32(uint8_t(X * 3), uint8_t(Y * 5), uint8_t(X ^ Y)); }

// An ordinary (not skinned) parent painting a known pattern.
class TPatternParent : public TCustomControl {
  YX_CLASS(TPatternParent, TCustomControl)
 public:
  explicit TPatternParent(TComponent* AOwner) : TCustomControl(AOwner) {}
  // Counts Paint calls; a skinned child's background capture makes the parent paint, so a count of
  // zero proves no capture ran.
  int Paints = 0;

 protected:
  // Writes every pixel through the canvas context, so a capture of the parent at (x, y) reads
  // PatternAt(x, y) there.
  void Paint() override {
    ++Paints;
    HDC dc = Canvas()->Handle();
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) SetPixel(dc, x, y, WinColor(PatternAt(x, y)));
  }
};

// A skinned control that records what happened and optionally draws a body:
// a pattern naming the buffer position, or a solid square.
class TProbe : public TYxSkinCustomControl {
  YX_CLASS(TProbe, TYxSkinCustomControl)
 public:
  explicit TProbe(TComponent* AOwner) : TYxSkinCustomControl(AOwner) {}
  // bPositions writes each buffer pixel as (x, y, 0x77), so a child copying this buffer shows
  // which offset it copied from; bSquare fills a small square whose pixel (3, 3) the tests check;
  // bNone leaves the background as prepared.
  enum TBody { bNone, bPositions, bSquare };
  TBody Body = bNone;
  TColor32 SquareColor = 0xFF0000FF;
  // Null leaves DrawBody unlogged; when set it points at a vector owned by the test, which must
  // outlive the drawing.
  std::vector<std::string>* Log = nullptr;
  // Bodies counts every DrawBody; FullBodies counts only those with StopDrawBody false, that is
  // the drawing done outside the resize delay.
  int Bodies = 0, FullBodies = 0;
  int Refreshes = 0, NcPaints = 0;
  // The buffer's pixel (0, 0) as DrawBody found it, before any body is drawn: the background the
  // base prepared; 0 for an empty buffer.
  TColor32 FirstPixelAtBody = 0;
  // Read in CreateParams, so it has an effect only if set before the window is created.
  bool AddBorder = false;
  using TYxSkinCustomControl::FXOffset;
  using TYxSkinCustomControl::FYOffset;
  using TYxSkinCustomControl::InsideParent;

  // Counts before passing the message on, so a message the base class consumes is still counted.
  void Dispatch(TMessage& M) override {
    if (M.Msg == SKM_REFRESHCONTROL) ++Refreshes;
    if (M.Msg == WM_NCPAINT) ++NcPaints;
    inherited::Dispatch(M);
  }

 protected:
  void CreateParams(TCreateParams& P) override {
    inherited::CreateParams(P);
    // WS_BORDER gives the window a non-client frame, which is what makes the refresh message
    // repaint it with WM_NCPAINT.
    if (AddBorder) P.Style |= WS_BORDER;
  }
  void DrawBody(TBitmap32* B) override {
    if (Log) Log->push_back("body");
    ++Bodies;
    if (!StopDrawBody()) ++FullBodies;
    // Read before the body is drawn, so it holds the background.
    FirstPixelAtBody = B->Width() > 0 ? B->Pixel(0, 0) : 0;
    if (Body == bPositions) {
      for (int y = 0; y < B->Height(); ++y)
        for (int x = 0; x < B->Width(); ++x) B->SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0x77));
    } else if (Body == bSquare) {
      // Covers buffer pixel (3, 3), which the tests check.
      B->FillRectS(2, 2, 6, 6, SquareColor);
    }
  }
};

// Adds nothing but a public constructor, so the layer control can be made in tests.
class TLayerProbe : public TYxSkinCustomLayerControl {
  YX_CLASS(TLayerProbe, TYxSkinCustomLayerControl)
 public:
  explicit TLayerProbe(TComponent* AOwner) : TYxSkinCustomLayerControl(AOwner) {}
};

// Looks the control up in the global helper's Items, where the tests expect skinned controls to
// enter on creation and leave on destruction.
bool Registered(TWinControl* C) { return TYxWinControlHelperObj()->Items.IndexOf(C) >= 0; }

class SkinCtrls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the headless desktop around each test so windows from one test cannot affect the
    // next.
    test::ResetDesktop();
  }
  void TearDown() override {
    test::ResetDesktop();
  }
  TForm* MakeForm(int W = 200, int H = 150) { return test::NewForm(W, H); }
  template <class T>
  T* Add(TWinControl* Parent, TRect R) {
    return test::AddControl<T>(Parent, R);
  }
  // Repaints the window of C without invalidating its buffer.
  static void RepaintWindow(TWinControl* C) {
    // Marks the window for repainting without erasing and paints it now; the control's own
    // Invalidate is not called, so its buffer stays valid and a repaint only copies it.
    InvalidateRect(C->Handle(), nullptr, false);
    UpdateWindow(C->Handle());
  }
};

// ---------------------------------------------------------------- painting order

TEST_F(SkinCtrls, PaintingOrderIsBackgroundEventsThenBody) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  // The control covers parent pixels (20, 30) to (59, 49), a 40 x 20 buffer.
  auto* c = Add<TProbe>(parent, TRect(20, 30, 60, 50));
  std::vector<std::string> log;
  c->Log = &log;
  TColor32 seenAtChanging = 0, seenAtChanged = 0;
  c->OnBackgroundChanging = [&](TObject* S, TBitmap32* B, bool&) {
    EXPECT_EQ(S, c);
    EXPECT_EQ(B, c->Buffer());
    // Writing here shows the capture runs after this event: the value is gone by
    // OnBackgroundChanged.
    B->SetPixel(0, 0, 0xFF123456);
    seenAtChanging = B->Pixel(0, 0);
    log.push_back("changing");
  };
  c->OnBackgroundChanged = [&](TObject* S, TBitmap32* B) {
    EXPECT_EQ(S, c);
    seenAtChanged = B->Pixel(0, 0);
    log.push_back("changed");
  };
  // Flush builds the buffer at once: event, capture, event, then the body.
  c->Flush();
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "changed", "body"}));
  EXPECT_EQ(seenAtChanging, 0xFF123456u);
  // The capture ran between the two events: the parent's pattern at the
  // control's place.
  EXPECT_EQ(Hex(seenAtChanged), Hex(PatternAt(20, 30)));
  EXPECT_EQ(Hex(c->FirstPixelAtBody), Hex(PatternAt(20, 30)));
  // The buffer's last pixel maps to the parent's (20 + 39, 30 + 19) = (59, 49).
  EXPECT_EQ(Hex(c->Buffer()->Pixel(39, 19)), Hex(PatternAt(59, 49)));
  // One capture makes exactly one parent paint.
  EXPECT_EQ(parent->Paints, 1);
}

TEST_F(SkinCtrls, OffsetsShiftTheCapturedRectangle) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  auto* c = Add<TProbe>(parent, TRect(20, 30, 60, 50));
  // The offsets move the captured rectangle: buffer (0, 0) reads parent (20 + 7, 30 - 3) = (27,
  // 27), and buffer (10, 5) reads (37, 32).
  c->FXOffset = 7;
  c->FYOffset = -3;
  c->Flush();
  EXPECT_EQ(Hex(c->Buffer()->Pixel(0, 0)), Hex(PatternAt(27, 27)));
  EXPECT_EQ(Hex(c->Buffer()->Pixel(10, 5)), Hex(PatternAt(37, 32)));
}

TEST_F(SkinCtrls, OpaqueControlFillsWithItsColour) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  auto* c = Add<TProbe>(parent, TRect(20, 30, 60, 50));
  // White is the default colour; an opaque control without a colour of its own fills with it,
  // which a later test relies on.
  EXPECT_EQ(c->Color(), clWhite);
  c->SetTransparent(false);
  c->SetColor(TColor(0x00336699));  // $00BBGGRR
  c->Flush();
  // An opaque control fills its buffer instead of capturing, so the parent is never painted.
  EXPECT_EQ(parent->Paints, 0) << "no capture for an opaque control";
  // The TColor's bytes read from the low end, 0x99, 0x66, 0x33, are Color32's three arguments in
  // that order; the three points cover both corners and an inner pixel.
  for (TPoint p : {TPoint(0, 0), TPoint(39, 19), TPoint(13, 7)})
    EXPECT_EQ(Hex(c->Buffer()->Pixel(p.X, p.Y)), Hex(Color32(0x99, 0x66, 0x33))) << p.X << "," << p.Y;
  // A system colour is resolved, and the fill is opaque.
  c->SetColor(clBtnFace);
  c->Flush();
  // The top byte is alpha, 0xFF here even for a system colour.
  EXPECT_EQ(c->Buffer()->Pixel(5, 5) >> 24, 0xFFu);
  EXPECT_EQ(c->Buffer()->Pixel(5, 5), Color32(clBtnFace));
}

TEST_F(SkinCtrls, HandledBackgroundSkipsTheCaptureButNotTheSecondEvent) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  auto* c = Add<TProbe>(parent, TRect(20, 30, 60, 50));
  int changed = 0;
  // Handled set to true makes the base skip its own capture and keep this green fill.
  c->OnBackgroundChanging = [](TObject*, TBitmap32* B, bool& Handled) {
    B->Clear(0xFF00FF00);
    Handled = true;
  };
  c->OnBackgroundChanged = [&](TObject*, TBitmap32* B) {
    ++changed;
    EXPECT_EQ(B->Pixel(3, 3), 0xFF00FF00u);
  };
  c->Flush();
  EXPECT_EQ(parent->Paints, 0);
  // OnBackgroundChanged still fires, once, and sees the fill.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(c->Bodies, 1);
  // The body draws nothing for bNone, so the fill survives to the end.
  EXPECT_EQ(c->Buffer()->Pixel(30, 15), 0xFF00FF00u);
}

TEST_F(SkinCtrls, TransparentChangeWaitsForTheNextRepaint) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  auto* c = Add<TProbe>(parent, TRect(20, 30, 60, 50));
  c->Flush();
  ASSERT_TRUE(c->BufferValid());
  // The setter only stores the value; the buffer keeps the captured pattern until something
  // invalidates it.
  c->SetTransparent(false);
  EXPECT_TRUE(c->BufferValid()) << "storing the value repaints nothing";
  EXPECT_EQ(Hex(c->Buffer()->Pixel(0, 0)), Hex(PatternAt(20, 30)));
  // Invalidate marks the buffer stale; Flush then fills it with the default white, as for any
  // opaque control.
  c->Invalidate();
  c->Flush();
  EXPECT_EQ(c->Buffer()->Pixel(0, 0), clWhite32);
}

// ---------------------------------------------------------------- skinned children

TEST_F(SkinCtrls, SkinnedChildCopiesTheParentsBufferBodyIncluded) {
  TForm* f = MakeForm();
  // An opaque outer control whose bPositions body covers the whole buffer, so its navy fill is
  // never seen and every pixel names its own position.
  auto* outer = Add<TProbe>(f, TRect(0, 0, 120, 100));
  outer->SetTransparent(false);
  outer->SetColor(clNavy);
  outer->Body = TProbe::bPositions;
  // Inner pixel (x, y) copies outer buffer pixel (30 + x, 40 + y).
  auto* inner = Add<TProbe>(outer, TRect(30, 40, 70, 60));
  // Innermost sits at (5, 6) in inner, so its (0, 0) comes from outer (35, 46) and its (9, 5) from
  // outer (44, 51).
  auto* innermost = Add<TProbe>(inner, TRect(5, 6, 15, 12));
  innermost->Body = TProbe::bSquare;  // 2..6 x 2..6
  // BackgroundPicture is what children copy; for a skinned control it is its own buffer, body
  // included.
  EXPECT_EQ(outer->BackgroundPicture(), outer->Buffer());
  outer->Flush();
  // Flushed parent first, so each child copies a buffer that already holds its parent's body.
  inner->Flush();
  innermost->Flush();
  // Had the children captured by painting their parent, the outer body count would exceed one.
  EXPECT_EQ(outer->Bodies, 1) << "the children copy, they do not repaint the parent";
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(Hex(inner->Buffer()->Pixel(x, y)), Hex(Color32(uint8_t(30 + x), uint8_t(40 + y), 0x77))) << x << "," << y;
  // Two levels down: the grandparent's body through the parent's buffer,
  // then the own body on top.
  EXPECT_EQ(Hex(innermost->Buffer()->Pixel(0, 0)), Hex(Color32(35, 46, 0x77)));
  EXPECT_EQ(Hex(innermost->Buffer()->Pixel(9, 5)), Hex(Color32(44, 51, 0x77)));
  EXPECT_EQ(Hex(innermost->Buffer()->Pixel(3, 3)), Hex(0xFF0000FF));
}

TEST_F(SkinCtrls, ShownWindowTreeLooksTransparent) {
  TForm* f = MakeForm(160, 120);
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 160, 120));
  // The panel at (10, 10) has its square at form pixel (12, 12) onwards; the child at panel (20,
  // 20) is at form (30, 30), its square from (32, 32), hence the probes at (13, 13) and (33, 33).
  auto* panel = Add<TProbe>(parent, TRect(10, 10, 110, 90));
  panel->Body = TProbe::bSquare;
  panel->SquareColor = 0xFFFF0000;
  auto* child = Add<TProbe>(panel, TRect(20, 20, 50, 40));
  child->Body = TProbe::bSquare;
  f->Show();
  // Runs the queued paint messages so every window has drawn before the capture.
  Headless().ProcessPending();
  TBitmap32 shot;
  Headless().CaptureWindow(f->Handle(), shot);
  ASSERT_EQ(shot.Width(), 160);
  EXPECT_EQ(Hex(shot.Pixel(5, 5)), Hex(PatternAt(5, 5)));          // the parent
  EXPECT_EQ(Hex(shot.Pixel(10, 10)), Hex(PatternAt(10, 10)));      // panel: captured background
  EXPECT_EQ(Hex(shot.Pixel(13, 13)), Hex(0xFFFF0000));              // panel: body
  // The child's corner copies the panel's buffer outside the panel's square, which holds the
  // captured parent pattern.
  EXPECT_EQ(Hex(shot.Pixel(30, 30)), Hex(PatternAt(30, 30)));      // child: the panel's buffer
  EXPECT_EQ(Hex(shot.Pixel(33, 33)), Hex(0xFF0000FF));              // child: body
  // Inside the panel but outside both squares, so the captured pattern shows through.
  EXPECT_EQ(Hex(shot.Pixel(100, 80)), Hex(PatternAt(100, 80)));
}

// ---------------------------------------------------------------- buffer validity

TEST_F(SkinCtrls, BufferIsKeptOnlyWhileWhollyInsideTheParent) {
  struct Case {
    TRect Bounds;
    bool Kept;
  };
  // The parent is 150 x 120; a right edge of 150 or a bottom of 120 still lies inside, one more
  // pixel does not.
  const Case cases[] = {
      {TRect(10, 10, 50, 40), true},
      {TRect(110, 80, 150, 120), true},   // touching the right and bottom edges
      {TRect(111, 80, 151, 120), false},  // one pixel out to the right
      {TRect(110, 81, 150, 121), false},  // one pixel out at the bottom
      {TRect(0, 0, 200, 200), false},     // larger than the parent
  };
  for (const Case& k : cases) {
    // Each case gets its own 300 x 300 form, so a control reaching past its parent still lies on
    // the form.
    TForm* f = MakeForm(300, 300);
    auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
    auto* c = Add<TProbe>(parent, k.Bounds);
    f->Show();
    Headless().ProcessPending();
    const int first = c->Bodies;
    EXPECT_EQ(first, 1);
    // InsideParent decides whether the buffer is kept between paints.
    EXPECT_EQ(c->InsideParent(), k.Kept);
    RepaintWindow(c);
    RepaintWindow(c);
    // A kept buffer is only copied by the two repaints, leaving one body; otherwise each repaint
    // redraws, giving 1 + 2 = 3.
    EXPECT_EQ(c->Bodies, k.Kept ? 1 : 3) << k.Bounds.Left << "," << k.Bounds.Top;
    // Deleting the form frees its controls before the next case.
    delete f;
  }
}

TEST_F(SkinCtrls, InvalidationsThatRepaintTheBuffer) {
  TForm* f = MakeForm();
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  f->Show();
  Headless().ProcessPending();
  ASSERT_EQ(c->Bodies, 1);
  // RepaintWindow bypasses Invalidate, so a valid buffer is copied without a new body.
  RepaintWindow(c);
  EXPECT_EQ(c->Bodies, 1) << "a valid buffer is only copied";

  // Each step below makes exactly one more body, so the count climbs by one per kind of change.
  c->Invalidate();
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 2);

  c->SetLeft(20);  // a position change
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 3);

  c->SetCaption(u"text");
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 4);

  c->SetEnabled(false);
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 5);

  // Posted, so the message and its repaint only happen when the queue runs.
  PostMessage(c->Handle(), SKM_REFRESHCONTROL, 0, 0);
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 6);

  c->SetColor(clRed);
  Headless().ProcessPending();
  EXPECT_EQ(c->Bodies, 7);
}

TEST_F(SkinCtrls, ResizeFillsTheBufferWithTheColour) {
  TForm* f = MakeForm();
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  f->Show();
  Headless().ProcessPending();
  c->SetColor(clLime);
  Headless().ProcessPending();
  // The arguments are left, top, width and height: the buffer becomes 60 x 45.
  c->SetBounds(10, 10, 60, 45);
  // Before the next paint the buffer is the new size, all the colour.
  ASSERT_EQ(c->Buffer()->Width(), 60);
  ASSERT_EQ(c->Buffer()->Height(), 45);
  EXPECT_FALSE(c->BufferValid());
  // Both corners hold the opaque lime, so the whole new buffer was filled, and it stays invalid
  // until the next paint.
  EXPECT_EQ(c->Buffer()->Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(c->Buffer()->Pixel(59, 44), 0xFF00FF00u);
}

TEST_F(SkinCtrls, WindowStylesClipChildrenAndSiblings) {
  TForm* f = MakeForm();
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  // An application control that is not skinned, checked for the same window styles.
  auto* plain = Add<TYxCustomControl>(f, TRect(60, 10, 90, 40));
  // The form's window first: asking a child for its window before the
  // parent has one makes the child a second, orphaned window.
  f->HandleNeeded();
  const DWORD clip = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  EXPECT_EQ(DWORD(GetWindowLongPtr(c->Handle(), GWL_STYLE)) & clip, clip);
  EXPECT_EQ(DWORD(GetWindowLongPtr(plain->Handle(), GWL_STYLE)) & clip, clip);
  EXPECT_TRUE(plain->DoubleBuffered());
  // Outside the designer both kinds clear StyleElements; the designing test expects them set.
  EXPECT_EQ(c->StyleElements(), 0);
  EXPECT_EQ(plain->StyleElements(), 0);
  EXPECT_EQ(c->BufferOversize(), 0);
}

// ---------------------------------------------------------------- resize delay

TEST_F(SkinCtrls, ResizeBurstGivesOneFullRepaintAfterTheLastChange) {
  TForm* f = MakeForm(400, 300);
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  // Set before Show, so the size change of placing the window already starts the delay.
  c->SetDelayRefresh(true);
  f->Show();
  Headless().ProcessPending();
  // Placing the window was a size change too: its first paint is cheap, the
  // full one follows the delay.
  EXPECT_TRUE(c->StopDrawBody());
  EXPECT_EQ(c->FullBodies, 0);
  Headless().AdvanceTime(20);
  ASSERT_EQ(c->FullBodies, 1);
  // Five width changes 6 ms apart, each restarting the delay before it runs out.
  for (int i = 1; i <= 5; ++i) {
    c->SetWidth(40 + 10 * i);
    EXPECT_TRUE(c->StopDrawBody());
    Headless().AdvanceTime(6);  // closer than the delay
  }
  EXPECT_TRUE(c->StopDrawBody());
  EXPECT_EQ(c->FullBodies, 1) << "no full drawing during the burst";
  EXPECT_GE(c->Bodies, 2) << "the cheap drawing still ran";
  // The delay ends between 9 and 11 ms after the last change: still cheap at 9, drawn in full at
  // 11.
  Headless().AdvanceTime(3);  // 9 ms after the last change
  EXPECT_TRUE(c->StopDrawBody());
  Headless().AdvanceTime(2);  // 11 ms
  EXPECT_FALSE(c->StopDrawBody());
  // The timer firing ends the cheap mode and makes exactly one full body.
  EXPECT_EQ(c->FullBodies, 2);
  Headless().AdvanceTime(100);
  EXPECT_EQ(c->FullBodies, 2) << "the timer is gone";
}

TEST_F(SkinCtrls, WithoutDelayEverySizeDrawsFully) {
  TForm* f = MakeForm(400, 300);
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  f->Show();
  Headless().ProcessPending();
  for (int i = 1; i <= 3; ++i) {
    c->SetWidth(40 + 10 * i);
    EXPECT_FALSE(c->StopDrawBody());
    Headless().AdvanceTime(6);
  }
  // One full body from showing plus one per width change: 1 + 3 = 4, none of them cheap.
  EXPECT_EQ(c->FullBodies, 4);
}

TEST_F(SkinCtrls, ForeignTimersAreNotTheDelay) {
  TForm* f = MakeForm(400, 300);
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  c->SetDelayRefresh(true);
  f->Show();
  Headless().ProcessPending();
  c->SetWidth(60);
  ASSERT_TRUE(c->StopDrawBody());
  // A timer with another id leaves the delay running.
  c->Perform(WM_TIMER, 7, 0);
  EXPECT_TRUE(c->StopDrawBody());
  // The delay's own id ends it directly, without the clock advancing.
  c->Perform(WM_TIMER, YX_DELAYREFRESH_TIMER, 0);
  EXPECT_FALSE(c->StopDrawBody());
}

// ---------------------------------------------------------------- refresh forwarding

TEST_F(SkinCtrls, RefreshSubControlPostsOneMessagePerWindowedChild) {
  TForm* f = MakeForm();
  auto* panel = Add<TProbe>(f, TRect(0, 0, 150, 120));
  auto* a = Add<TProbe>(panel, TRect(5, 5, 20, 20));
  auto* b = Add<TProbe>(panel, TRect(30, 5, 50, 20));
  auto* grandchild = Add<TProbe>(a, TRect(1, 1, 5, 5));
  // A control without a window gets no posted message; it is owned by the form and freed with it.
  auto* windowless = new TGraphicControl(f);
  windowless->SetParent(panel);
  f->Show();
  Headless().ProcessPending();
  ASSERT_TRUE(a->BufferValid());

  // With true no child gets the message, even after the queue runs.
  panel->RefreshSubControl(true);
  Headless().ProcessPending();
  EXPECT_EQ(a->Refreshes + b->Refreshes, 0);

  panel->RefreshSubControl(false);
  // The messages are posted, so no child's buffer is invalid before the queue runs.
  EXPECT_TRUE(a->BufferValid()) << "posted, not sent";
  Headless().ProcessPending();
  EXPECT_EQ(a->Refreshes, 1);
  EXPECT_EQ(b->Refreshes, 1);
  // Only the panel's direct windowed children are reached, and not the panel itself.
  EXPECT_EQ(grandchild->Refreshes, 0) << "direct children only";
  EXPECT_EQ(panel->Refreshes, 0);
  // Each child's refresh invalidated its buffer, and the next paint drew a second body.
  EXPECT_EQ(a->Bodies, 2);
  EXPECT_EQ(b->Bodies, 2);
}

TEST_F(SkinCtrls, AutoInvalidateRepaintsOnMoveAndRefreshesChildren) {
  // Runs once without and once with AutoInvalidate; each pass uses its own form, deleted at the
  // end.
  for (bool autoInv : {false, true}) {
    TForm* f = MakeForm();
    auto* panel = Add<TProbe>(f, TRect(0, 0, 100, 80));
    auto* child = Add<TProbe>(panel, TRect(5, 5, 20, 20));
    panel->SetAutoInvalidate(autoInv);
    f->Show();
    Headless().ProcessPending();
    panel->SetLeft(10);
    Headless().ProcessPending();
    EXPECT_EQ(panel->Bodies, 2) << autoInv;  // a position change repaints anyway
    // Only with AutoInvalidate does the panel's move post the refresh message to its children.
    EXPECT_EQ(child->Refreshes, autoInv ? 1 : 0) << autoInv;
    delete f;
  }
}

TEST_F(SkinCtrls, RefreshRepaintsTheFrameOnlyWhenThereIsOne) {
  TForm* f = MakeForm();
  auto* plain = Add<TProbe>(f, TRect(5, 5, 40, 40));
  auto* framed = new TProbe(f);
  // Set before SetParent creates the window, so CreateParams adds the frame.
  framed->AddBorder = true;
  framed->SetBounds(50, 5, 40, 40);
  framed->SetParent(f);
  f->Show();
  Headless().ProcessPending();
  // The frame takes room from the client area, proving the window has one.
  ASSERT_LT(framed->ClientWidth(), framed->Width());
  const int plainBefore = plain->NcPaints, framedBefore = framed->NcPaints;
  // Perform delivers synchronously, so the counts below are final.
  plain->Perform(SKM_REFRESHCONTROL, 0, 0);
  framed->Perform(SKM_REFRESHCONTROL, 0, 0);
  EXPECT_EQ(plain->NcPaints, plainBefore);
  // Only the framed control repaints its non-client area, and once.
  EXPECT_EQ(framed->NcPaints, framedBefore + 1);
}

// ---------------------------------------------------------------- registry

TEST_F(SkinCtrls, SkinnedControlsAreListedWhileAlive) {
  TForm* f = MakeForm();
  // Other tests may leave entries, so counts are compared with this starting value.
  const int before = TYxWinControlHelperObj()->Items.Count();
  auto* c = Add<TProbe>(f, TRect(0, 0, 10, 10));
  auto* layer = Add<TLayerProbe>(f, TRect(0, 0, 10, 10));
  auto* plain = Add<TYxCustomControl>(f, TRect(0, 0, 10, 10));
  EXPECT_TRUE(Registered(c));
  EXPECT_TRUE(Registered(layer));
  EXPECT_FALSE(Registered(plain)) << "the application base is no skinned control";
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before + 2);
  delete c;
  delete layer;
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before);
  // Freed with their form as well.
  Add<TProbe>(f, TRect(0, 0, 10, 10));
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before + 1);
  delete f;
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before);
}

// ---------------------------------------------------------------- erase background

TEST_F(SkinCtrls, EraseBackgroundAnswers) {
  struct Case {
    bool Erase;
    LPARAM LParam;
    bool Copied;
  };
  // Only EraseBackground true together with an lParam of 1 copies the buffer; every other
  // combination leaves the target untouched, and the message returns 1 in all cases.
  const Case cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}, {true, 2, false}};
  for (const Case& k : cases) {
    TForm* f = MakeForm();
    auto* c = Add<TProbe>(f, TRect(0, 0, 12, 8));
    // An opaque red control gives a buffer whose pixels are known.
    c->SetTransparent(false);
    c->SetColor(clRed);
    c->SetEraseBackground(k.Erase);
    c->Flush();
    // The target, 20 x 10, is larger than the 12 x 8 control, so a copy beyond the buffer's size
    // would show.
    TBitmap32 target(20, 10);
    target.Clear(0xFF000000);
    // A device context drawing into the target bitmap, passed as wParam.
    HDC dc = CreateSurfaceDC(&target);
    EXPECT_EQ(c->Perform(WM_ERASEBKGND, WPARAM(dc), k.LParam), 1);
    DeleteDC(dc);
    EXPECT_EQ(target.Pixel(0, 0), k.Copied ? 0xFFFF0000u : 0xFF000000u) << k.Erase << "/" << k.LParam;
    EXPECT_EQ(target.Pixel(11, 7), k.Copied ? 0xFFFF0000u : 0xFF000000u);
    EXPECT_EQ(target.Pixel(12, 7), 0xFF000000u) << "only the buffer's size";
    // Without a context there is nothing to draw on, and still "erased".
    EXPECT_EQ(c->Perform(WM_ERASEBKGND, 0, 1), 1);
    delete f;
  }
}

// ---------------------------------------------------------------- designing and events

TEST_F(SkinCtrls, DesignedControlsInstallNothing) {
  TForm* f = MakeForm(300, 200);
  // Set before the controls are added, so they are created in design state.
  f->SetDesigning(true);
  const int before = TYxWinControlHelperObj()->Items.Count();
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  auto* child = Add<TProbe>(c, TRect(1, 1, 10, 10));
  auto* layer = Add<TLayerProbe>(f, TRect(60, 10, 90, 40));
  auto* plain = Add<TYxCustomControl>(f, TRect(100, 10, 130, 40));
  ASSERT_TRUE(c->ComponentState().Contains(csDesigning));
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before);
  EXPECT_FALSE(Registered(c));
  EXPECT_FALSE(Registered(layer));
  // In design StyleElements stays set, unlike the running case.
  EXPECT_NE(c->StyleElements(), 0);
  EXPECT_NE(layer->StyleElements(), 0);
  EXPECT_NE(plain->StyleElements(), 0);
  int visible = 0;
  c->OnVisibleChanged = [&](TObject*) { ++visible; };
  c->SetDelayRefresh(true);
  c->Flush();
  // Creating the windows lets the messages below reach the controls.
  f->HandleNeeded();  // (the parent's window first, see above)
  c->Handle();
  child->Handle();

  // No resize delay (no timer), no refresh handling, no forwarding.
  c->SetWidth(60);
  // SetDelayRefresh had no effect: no timer, so drawing is never cheap.
  EXPECT_FALSE(c->StopDrawBody());
  c->Flush();
  ASSERT_TRUE(c->BufferValid());
  c->Perform(SKM_REFRESHCONTROL, 0, 0);
  // The refresh message is ignored, so the buffer stays valid.
  EXPECT_TRUE(c->BufferValid());
  c->RefreshSubControl(false);
  Headless().ProcessPending();
  EXPECT_EQ(child->Refreshes, 0);
  c->SetVisible(false);
  // Hiding in design raises no OnVisibleChanged.
  EXPECT_EQ(visible, 0);
  delete f;
  EXPECT_EQ(TYxWinControlHelperObj()->Items.Count(), before);
}

TEST_F(SkinCtrls, VisibilityChangesAreReported) {
  TForm* f = MakeForm();
  auto* c = Add<TProbe>(f, TRect(10, 10, 50, 40));
  std::vector<bool> seen;
  c->OnVisibleChanged = [&](TObject* S) {
    EXPECT_EQ(S, c);
    // Records Visible at the time of the event, proving the value is already updated.
    seen.push_back(c->Visible());
  };
  c->SetVisible(false);
  // Setting the same value again reports nothing.
  c->SetVisible(false);
  c->SetVisible(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(SkinCtrls, PublishedPropertiesAndDefaults) {
  struct Case {
    const char* Name;
    bool HasDefault;
    int64_t Default;
  };
  // Entries with HasDefault false are only checked for being published.
  const Case cases[] = {{"Transparent", true, 1},      {"Color", true, int64_t(clWhite)},
                        {"AutoInvalidate", true, 0},   {"EraseBackground", true, 0},
                        {"DragCursor", true, crDrag},  {"DragMode", true, dmManual},
                        {"OnDPIChanged", false, 0},    {"OnBackgroundChanging", false, 0},
                        {"OnBackgroundChanged", false, 0}, {"OnVisibleChanged", false, 0},
                        {"OnCanResize", false, 0},     {"OnResize", false, 0}};
  for (const Case& k : cases) {
    // Looks the name up in the class's published property information, not on an instance.
    const TPropInfo* p = GetPropInfo(TYxSkinCustomControl::StaticClass(), k.Name);
    ASSERT_NE(p, nullptr) << k.Name;
    if (k.HasDefault) {
      EXPECT_TRUE(p->HasDefault) << k.Name;
      EXPECT_EQ(p->DefaultOrd, k.Default) << k.Name;
    }
  }
  const TPropInfo* lt = GetPropInfo(TYxSkinCustomLayerControl::StaticClass(), "Transparent");
  ASSERT_NE(lt, nullptr);
  // The layer control republishes Transparent with a default of false.
  EXPECT_EQ(lt->DefaultOrd, 0);
  // Color streams only when it differs from white.
  TForm* f = MakeForm();
  auto* c = Add<TProbe>(f, TRect(0, 0, 10, 10));
  // GetOrdProp reads through the property information; SetOrdProp goes through the setter, which
  // the getter after it confirms.
  EXPECT_EQ(GetOrdProp(c, "Color"), int64_t(clWhite));
  SetOrdProp(c, "Color", int64_t(clRed));
  EXPECT_EQ(c->Color(), clRed);
}

// ---------------------------------------------------------------- layer control

TEST_F(SkinCtrls, LayerControlDrawsItsBackgroundUnderTheLayers) {
  TForm* f = MakeForm();
  auto* parent = Add<TPatternParent>(f, TRect(0, 0, 150, 120));
  auto* c = Add<TLayerProbe>(parent, TRect(20, 30, 60, 50));
  EXPECT_FALSE(c->Transparent());
  c->SetColor(clYellow);
  // A 4 x 4 blue layer at (1, 1) to (5, 5) covers buffer pixel (2, 2) while (0, 0) keeps the
  // yellow background.
  auto* layer = c->Layers()->Add<TBitmapLayer>();
  layer->Bitmap()->SetSize(4, 4);
  layer->Bitmap()->Clear(0xFF0000FF);
  layer->SetLocation(TFloatRect(1, 1, 5, 5));
  f->Show();
  Headless().ProcessPending();
  EXPECT_FALSE(c->RedrawBackground());
  // With the hook on, the layer bitmap takes the control's width of 40.
  EXPECT_EQ(c->Bitmap()->Width(), 40);
  EXPECT_EQ(Hex(c->Buffer()->Pixel(0, 0)), Hex(0xFFFFFF00));
  EXPECT_EQ(Hex(c->Buffer()->Pixel(2, 2)), Hex(0xFF0000FF));
  EXPECT_TRUE(c->BufferValid());

  // Switching to transparent repaints at once, with the parent behind.
  const int parentPaints = parent->Paints;
  // Unlike the base control's setter, this one asks for a new background at once and invalidates
  // the buffer.
  c->SetTransparent(true);
  EXPECT_TRUE(c->RedrawBackground());
  EXPECT_FALSE(c->BufferValid());
  Headless().ProcessPending();
  // The transparent background is captured from the parent, which paints for it.
  EXPECT_GT(parent->Paints, parentPaints);
  EXPECT_EQ(Hex(c->Buffer()->Pixel(0, 0)), Hex(PatternAt(20, 30)));
  EXPECT_EQ(Hex(c->Buffer()->Pixel(39, 19)), Hex(PatternAt(59, 49)));
  EXPECT_EQ(Hex(c->Buffer()->Pixel(2, 2)), Hex(0xFF0000FF));
  TBitmap32 shot;
  Headless().CaptureWindow(c->Handle(), shot);
  EXPECT_EQ(Hex(shot.Pixel(0, 0)), Hex(PatternAt(20, 30)));

  // The background is kept until a move, a size change or a refresh.
  c->Invalidate();
  Headless().ProcessPending();
  EXPECT_FALSE(c->RedrawBackground());
  c->SetLeft(25);
  EXPECT_TRUE(c->RedrawBackground());
  Headless().ProcessPending();
  // After the move the capture starts at the parent's (25, 30).
  EXPECT_EQ(Hex(c->Buffer()->Pixel(0, 0)), Hex(PatternAt(25, 30)));
  c->Perform(SKM_REFRESHCONTROL, 0, 0);
  // The refresh message also asks for a new background and drops the buffer.
  EXPECT_TRUE(c->RedrawBackground());
  EXPECT_FALSE(c->BufferValid());
}

TEST_F(SkinCtrls, LayerControlWithoutTheHookKeepsItsBitmap) {
  TForm* f = MakeForm();
  auto* c = Add<TLayerProbe>(f, TRect(20, 30, 60, 50));
  // Without the hook the control does not size its bitmap, so the 3 x 3 set here survives the
  // paint.
  c->SetHookPaintBufferProc(false);
  c->Bitmap()->SetSize(3, 3);
  c->Bitmap()->Clear(0xFF112233);
  f->Show();
  Headless().ProcessPending();
  EXPECT_EQ(c->Bitmap()->Width(), 3);
  // No paint went through the hook, so RedrawBackground stays set.
  EXPECT_TRUE(c->RedrawBackground());
}

}  // namespace
}  // namespace yx
