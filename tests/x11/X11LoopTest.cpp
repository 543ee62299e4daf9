// Waiting: on the X connection and the deadline without using the CPU,
// woken by other threads, and ending cleanly when the X server goes away.
#include "tests/x11/X11TestUtil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace yx::x11test {
namespace {

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

using X11Loop = X11Test;

TEST_F(X11Loop, WaitSleepsUntilTheDeadlineWithoutCpu) {
  HWND h = Make(WS_POPUP, 10, 10, 50, 50);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  Pump(50);
  for (int ms : {200, 60}) {
    SCOPED_TRACE(ms);
    uint64_t start = WindowBackend().Now();
    uint64_t deadline = start + uint64_t(ms);
    double cpu = CpuMs();
    int calls = 0;
    while (WindowBackend().Now() < deadline && calls < 1000) {
      ASSERT_TRUE(WindowBackend().Wait(deadline));
      ++calls;
    }
    uint64_t took = WindowBackend().Now() - start;
    EXPECT_GE(took, uint64_t(ms));
    EXPECT_LT(took, uint64_t(ms) + 150);
    // One sleep (a stray event may add one): no spinning.
    EXPECT_LE(calls, 3);
    EXPECT_LT(CpuMs() - cpu, 30.0);
  }
}

TEST_F(X11Loop, AnotherThreadWakesTheWait) {
  HWND h = Make(WS_POPUP, 10, 10, 50, 50);
  ShowWindow(h, SW_SHOW);
  ASSERT_TRUE(WaitShown(h));
  Pump(30);
  MsgLog().clear();
  uint64_t start = WindowBackend().Now();
  std::thread t([h] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    PostMessage(h, WM_USER, 7, 0);
  });
  // GetMessage blocks in the backend's Wait with no deadline.
  MSG m;
  bool got = false;
  while (GetMessage(&m, 0, 0, 0)) {
    DispatchMessage(&m);
    if (m.message == WM_USER) {
      got = true;
      break;
    }
    if (WindowBackend().Now() - start > 3000) break;
  }
  t.join();
  uint64_t took = WindowBackend().Now() - start;
  EXPECT_TRUE(got);
  EXPECT_GE(took, 70u);
  EXPECT_LT(took, 1000u);
  ASSERT_EQ(Find(h, WM_USER).size(), 1u);
  EXPECT_EQ(Find(h, WM_USER)[0].W, 7u);
}

// --- The X server goes away under a running message loop -----------------------------------------

// The child side runs before main() when the environment asks for it: a
// window on the given display and an ordinary message loop. It reports on
// the given descriptor, and its exit code tells how the loop ended.
int RunLossChild() {
  const char* disp = std::getenv("YX_X11_LOSS_DISPLAY");
  const char* fdText = std::getenv("YX_X11_LOSS_FD");
  if (!disp || !fdText) return 0;
  int fd = std::atoi(fdText);
  auto say = [&](const char* s) {
    ssize_t n = write(fd, s, std::strlen(s));
    (void)n;
  };
  if (!InstallX11Backend(disp)) {
    say("noinstall\n");
    std::_Exit(3);
  }
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"YxLossChild";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, u"YxLossChild", u"child", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, 0, 0, 0, nullptr);
  SetTimer(h, 1, 50, nullptr);  // the loop has something scheduled too
  bool told = false;
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    DispatchMessage(&m);
    if (!told && m.message == WM_TIMER) {
      told = true;
      say("ready\n");
    }
  }
  // After the loop an application tidies up; none of it may touch X.
  DestroyWindow(h);
  bool lost = X11ServerLost();
  RemoveX11Backend();
  say(lost ? "ended lost\n" : "ended\n");
  std::_Exit(lost && m.message == WM_QUIT ? 0 : 4);
}
const int gLossChild = RunLossChild();

std::string ReadLine(int Fd, int Ms) {
  std::string s;
  uint64_t end = GetTickCount64() + uint64_t(Ms);
  while (s.find('\n') == std::string::npos) {
    uint64_t now = GetTickCount64();
    if (now >= end) break;
    pollfd p{Fd, POLLIN, 0};
    if (poll(&p, 1, int(end - now)) <= 0) break;
    char c;
    if (read(Fd, &c, 1) != 1) break;
    s.push_back(c);
  }
  return s;
}

TEST(X11ServerLoss, TheMessageLoopEndsCleanlyWhenTheServerDies) {
  (void)gLossChild;
  TXvfb server;
  if (!server.Start(640, 480)) GTEST_SKIP() << server.Error();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    setenv("YX_X11_LOSS_DISPLAY", server.Display().c_str(), 1);
    setenv("YX_X11_LOSS_FD", std::to_string(fds[1]).c_str(), 1);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execl("/proc/self/exe", "x11_tests", "--gtest_list_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string line = ReadLine(fds[0], 10000);
  EXPECT_EQ(line, "ready\n");
  server.Kill();
  std::string end = line == "ready\n" ? ReadLine(fds[0], 10000) : std::string();
  close(fds[0]);
  // The child must be gone by itself, without hanging.
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 500 && !exited; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
    else usleep(10000);
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(exited) << "the application hung after the server went away";
  EXPECT_EQ(end, "ended lost\n");
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace yx::x11test
