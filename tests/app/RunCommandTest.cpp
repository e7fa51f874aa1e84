// The run command (scripts/run-game.sh) beside a running game: it says so in one line and
// ends before it installs, builds or writes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/OrvaneApp.h"
#include "harness/ToolRunner.h"
#include "platform/system/InstanceLock.h"
#include "support/TestFolder.h"

namespace {

// The game itself, and another run command building it.
const std::string kLocks[] = {COrvaneApp::kMutexName, std::string(COrvaneApp::kMutexName) + "-run"};

}  // namespace

TEST(RunCommandTest, BesideARunningGameItSaysSoAndLeavesEverythingAsItWas) {
  // A copy of the command with nothing it could build beside it: whatever it did past its
  // check would fail loudly or leave files there.
  const TestSupport::TestFolder root("run-command");
  std::filesystem::create_directories(root.Path() + "scripts");
  const std::string command = root.Path() + "scripts/run-game.sh";
  std::filesystem::copy_file(std::string(ORVANE_TOOLS) + "/../scripts/run-game.sh", command);
  for (const std::string& name : kLocks) {
    Platform::InstanceLock held;
    ASSERT_TRUE(held.Acquire(name));
    int exitCode = 0;
    std::string output;
    EXPECT_FALSE(RunProgram({"bash", command}, 120, exitCode, output)) << name;
    EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << name;
    EXPECT_EQ(output, "The game is already running.\n") << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1) << name;
  }
}
