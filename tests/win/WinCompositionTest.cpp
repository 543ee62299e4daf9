// Desktop composition: whether translucent windows are blended with what
// lies below, and the notice every top-level window gets when that changes.
#include "tests/win/WinTestUtil.h"

namespace yx::wintest {
namespace {

class WinComposition : public WinTest {};

TEST_F(WinComposition, StateAndNoticeToTopLevelWindows) {
  BOOL on = FALSE;
  ASSERT_TRUE(DwmIsCompositionEnabled(&on));
  EXPECT_TRUE(on) << "the headless desktop composes";
  EXPECT_FALSE(DwmIsCompositionEnabled(nullptr));

  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100);
  HWND b = Make(WS_POPUP, 200, 10, 50, 50);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, a);
  Rec().Names = {{a, "a"}, {b, "b"}, {child, "child"}};
  Rec().Prefix = true;
  Clear();
  Desk().SetCompositing(false);
  ASSERT_TRUE(DwmIsCompositionEnabled(&on));
  EXPECT_FALSE(on);
  // Top-level windows only, shown or not.
  std::vector<std::string> log = Log({"a:0x031E", "b:0x031E", "child:0x031E"});
  EXPECT_EQ(log.size(), 2u);
  Clear();
  Desk().SetCompositing(false);
  EXPECT_TRUE(Log({"a:0x031E", "b:0x031E"}).empty()) << "no notice without a change";
  Desk().SetCompositing(true);
  EXPECT_EQ(Log({"a:0x031E", "b:0x031E"}).size(), 2u);
}

}  // namespace
}  // namespace yx::wintest
