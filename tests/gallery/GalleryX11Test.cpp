// The gallery on a real X server: every page shows on its X window exactly
// the pixels the headless desktop composes for it, and clicking the page
// list through the X server switches pages.
#include <gtest/gtest.h>

#include "apps/gallery/Gallery.h"
#include "platform/vcl/Forms.h"
#include "tests/x11/X11TestUtil.h"

namespace yx::x11test {
namespace {

using namespace yx::gallery;

class GalleryOnX11 : public X11Test {};

int DiffCount(const TBitmap32& A, const TBitmap32& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return -1;
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) n += A.ScanLine(y)[x] != B.ScanLine(y)[x];
  return n;
}

TEST_F(GalleryOnX11, EveryPageShowsTheHeadlessPixels) {
  SortPages();
  ASSERT_FALSE(Pages().empty());
  Application()->Initialize();
  {
    TGalleryForm g;
    g.Show(0);
    g.Form->Show();
    HWND wnd = g.Form->Handle();
    ASSERT_TRUE(WaitShown(wnd));
    for (size_t i = 0; i < Pages().size(); ++i) {
      SCOPED_TRACE(Pages()[i].Name);
      g.Show(int(i));
      Application()->ProcessMessages();
      Pump(30);
      X11Sync();
      TBitmap32 server, composed;
      ReadBack(wnd, server);
      Composed(wnd, composed);
      ASSERT_GT(server.Width(), 0);
      EXPECT_EQ(DiffCount(server, composed), 0);
    }

    // A click on the second row of the page list, through the server.
    TPoint origin{0, 0};
    ClientToScreen(wnd, &origin);
    Click(origin.X + 40, origin.Y + 56 + 34 + 10);
    EXPECT_TRUE(PumpUntil([&] { return g.Current == 1; }));
    delete g.Form;
  }
  DoneApplication();
}

}  // namespace
}  // namespace yx::x11test
