// The scope helpers undo their work on the normal way out and when an
// exception leaves the scope.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/Scope.h"

using namespace yx;

namespace {

struct TCounted {
  int Depth = 0, Begins = 0, Ends = 0;
  bool ThrowOnEnd = false;
  void BeginUpdate() { ++Depth, ++Begins; }
  void EndUpdate() {
    --Depth, ++Ends;
    if (ThrowOnEnd) throw std::logic_error("change handler failed");
  }
};

}  // namespace

TEST(Scope, RestoreOnNormalExitAndThrow) {
  bool busy = false;
  {
    TScopeRestore r(busy, true);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(r.Saved());
  }
  EXPECT_FALSE(busy);
  std::string s = "old";
  EXPECT_THROW(
      {
        TScopeRestore r(s, "new");
        EXPECT_EQ(s, "new");
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(s, "old");
  int n = 5;
  {
    TScopeRestore keep(n);  // saves only; the scope may change it freely
    n = 9;
  }
  EXPECT_EQ(n, 5);
}

TEST(Scope, UpdateScopeBalancesEvenWhenThrown) {
  TCounted c;
  EXPECT_THROW(
      {
        TUpdateScope u(c);
        EXPECT_EQ(c.Depth, 1);
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(c.Depth, 0);
  EXPECT_EQ(c.Begins, 1);
  EXPECT_EQ(c.Ends, 1);
  { TUpdateScope<TCounted> none(nullptr); }  // a missing object is allowed
}

TEST(Scope, ACleanupThatThrowsReachesTheCallerUnlessAnotherExceptionIsOnItsWay) {
  // On a normal way out, the clean-up's exception is the caller's to see.
  TCounted c;
  c.ThrowOnEnd = true;
  bool reached = false;
  try {
    TUpdateScope u(c);
  } catch (const std::logic_error& e) {
    reached = true;
    EXPECT_STREQ(e.what(), "change handler failed");
  }
  EXPECT_TRUE(reached);
  EXPECT_EQ(c.Depth, 0);
  // Leaving by an exception: that one wins, the clean-up still ran once.
  try {
    TUpdateScope u(c);
    throw std::runtime_error("body failed");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "body failed");
  }
  EXPECT_EQ(c.Ends, 2);
  EXPECT_EQ(c.Depth, 0);
  int cleanups = 0;
  try {
    TScopeExit e([&] {
      ++cleanups;
      throw std::logic_error("cleanup failed");
    });
    throw std::runtime_error("body failed");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "body failed");
  }
  EXPECT_EQ(cleanups, 1);
  // A scope inside a handler that runs while an exception unwinds (a
  // destructor) still passes its own clean-up's exception on normally.
  struct TUnwinder {
    TCounted* C;
    bool Caught = false;
    ~TUnwinder() {
      try {
        TUpdateScope u(*C);
      } catch (const std::logic_error&) {
        Caught = true;
      }
      EXPECT_TRUE(Caught);
    }
  };
  try {
    TUnwinder w{&c};
    throw std::runtime_error("outer");
  } catch (const std::runtime_error&) {
  }
}

TEST(Scope, ExitRunsUnlessDismissed) {
  int ran = 0;
  { TScopeExit e([&] { ++ran; }); }
  EXPECT_EQ(ran, 1);
  {
    TScopeExit e([&] { ++ran; });
    e.Dismiss();
  }
  EXPECT_EQ(ran, 1);
  EXPECT_THROW(
      {
        TScopeExit e([&] { ++ran; });
        throw 1;
      },
      int);
  EXPECT_EQ(ran, 2);
}

TEST(Scope, ChangeAssignsOnlyDifferentValues) {
  int a = 3;
  EXPECT_FALSE(Change(a, 3));
  EXPECT_TRUE(Change(a, 4));
  EXPECT_EQ(a, 4);
  std::u16string s = u"x";
  EXPECT_FALSE(Change(s, u"x"));
  EXPECT_TRUE(Change(s, u"y"));
  EXPECT_EQ(s, u"y");
}
