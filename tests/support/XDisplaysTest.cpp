#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/ToolRunner.h"
#include "support/XDisplays.h"

namespace {

// The processes `parent` started that still run.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  const std::string task = std::to_string(parent);
  std::ifstream listing("/proc/" + task + "/task/" + task + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; listing >> child;) children.push_back(child);
  return children;
}

// The program a process runs, empty once it has ended (a zombie nobody reaps has ended).
std::string Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return "";
  const std::size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || line.find(" Z ", close) == close + 1) return "";
  return line.substr(open + 1, close - open - 1);
}

// Checks the condition every 10 ms until it holds; false when it has not after 1000 checks.
bool Eventually(const std::function<bool()>& condition) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (condition()) return true;
    usleep(10000);
  }
  return condition();
}

// What an X server that ran as `server` left of `display`: its socket with nothing answering
// on it, a lock file naming it. Empty when nothing; a server started on the number since
// then is another's.
std::string LeftOf(const std::string& display, pid_t server) {
  const std::string number = display.substr(1), socketPath = "/tmp/.X11-unix/X" + number,
                    lockPath = "/tmp/.X" + number + "-lock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool socketLeft =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != ENOENT;
  close(probe);
  std::ifstream lock(lockPath);
  pid_t owner = 0;
  const bool lockLeft = lock >> owner && owner == server;
  return (socketLeft ? socketPath : "") + (socketLeft && lockLeft ? " and " : "") + (lockLeft ? lockPath : "");
}

// While it lives, the programs left by a process this one started come to this one, to be
// collected once they end: where the system's first process does not collect them, they
// would stay as entries of ended processes.
struct Subreaper {
  Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

}  // namespace

// A test process killed while it holds an X server, its window manager and a program it
// runs on it leaves none of them running, nor anything of the server's display: its socket
// or lock file.
TEST(XDisplays, WhatADyingTestStartedEndsWithIt) {
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  const Subreaper collector;
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(ready[0]);
    const TestSupport::VirtualXDisplay server("640x480x24");
    const TestSupport::XWindowManager manager(server.Name());
    const std::string started = (manager.Running() ? server.Name() : "") + "\n";
    if (write(ready[1], started.data(), started.size()) != static_cast<ssize_t>(started.size()) || started == "\n")
      _exit(1);
    int exitCode = 0;
    std::string output;
    RunProgram({"env", "DISPLAY=" + server.Name(), "sleep", "600"}, 600, exitCode, output);
    _exit(0);
  }
  close(ready[1]);
  std::string display;
  for (char c = 0; read(ready[0], &c, 1) == 1 && c != '\n';) display += c;
  close(ready[0]);
  std::vector<pid_t> helpers;
  const bool allThree = !display.empty() && Eventually([&] {
    helpers = ChildrenOf(test);
    return helpers.size() == 3 && std::ranges::any_of(helpers, [](pid_t pid) { return Running(pid) == "sleep"; });
  });
  std::vector<std::string> programs;
  for (const pid_t helper : helpers) programs.push_back(Running(helper));
  kill(test, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  if (display.empty()) GTEST_SKIP() << "Xvfb or openbox could not start";
  ASSERT_TRUE(allThree) << "the test process runs " << helpers.size() << " programs";

  Eventually([&] { return std::ranges::all_of(helpers, [](pid_t helper) { return Running(helper).empty(); }); });
  for (std::size_t i = 0; i < helpers.size(); ++i)
    EXPECT_EQ(Running(helpers[i]), "") << programs[i] << " outlived the test";
  const auto xvfb = std::ranges::find(programs, "Xvfb");
  ASSERT_NE(xvfb, programs.end());
  const pid_t server = helpers[xvfb - programs.begin()];
  Eventually([&] { return LeftOf(display, server).empty(); });
  EXPECT_EQ(LeftOf(display, server), "") << "left of " << display << " after its server";
  // None left behind by a failure, and all collected.
  for (const pid_t helper : helpers) {
    if (!Running(helper).empty()) kill(helper, SIGKILL);
    waitpid(helper, nullptr, 0);
  }
}
