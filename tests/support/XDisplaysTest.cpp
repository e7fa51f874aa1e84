#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace

// A test process killed while it holds an X server, its window manager and a program it
// runs on it leaves none of them running.
TEST(XDisplays, WhatADyingTestStartedEndsWithIt) {
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(ready[0]);
    const TestSupport::VirtualXDisplay server("640x480x24");
    const TestSupport::XWindowManager manager(server.Name());
    const char started = !server.Name().empty() && manager.Running() ? 'y' : 'n';
    if (write(ready[1], &started, 1) != 1 || started != 'y') _exit(1);
    int exitCode = 0;
    std::string output;
    RunProgram({"env", "DISPLAY=" + server.Name(), "sleep", "600"}, 600, exitCode, output);
    _exit(0);
  }
  close(ready[1]);
  char started = 0;
  const bool told = read(ready[0], &started, 1) == 1;
  close(ready[0]);
  std::vector<pid_t> helpers;
  const bool allThree = told && started == 'y' && Eventually([&] {
    helpers = ChildrenOf(test);
    return helpers.size() == 3 && std::ranges::any_of(helpers, [](pid_t pid) { return Running(pid) == "sleep"; });
  });
  kill(test, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  if (!told || started != 'y') GTEST_SKIP() << "Xvfb or openbox could not start";
  ASSERT_TRUE(allThree) << "the test process runs " << helpers.size() << " programs";

  std::vector<std::string> programs;
  for (const pid_t helper : helpers) programs.push_back(Running(helper));
  Eventually([&] { return std::ranges::all_of(helpers, [](pid_t helper) { return Running(helper).empty(); }); });
  for (std::size_t i = 0; i < helpers.size(); ++i)
    EXPECT_EQ(Running(helpers[i]), "") << programs[i] << " outlived the test";
  // None left behind by a failure.
  for (const pid_t helper : helpers)
    if (!Running(helper).empty()) kill(helper, SIGKILL);
}
