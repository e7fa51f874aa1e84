// The run command (scripts/run-game.sh) beside a running game: it says so in one line and
// ends before it installs, builds or writes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/OrvaneApp.h"
#include "harness/ToolRunner.h"
#include "platform/system/InstanceLock.h"
#include "support/ScopedVariable.h"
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

// The command looks where the game keeps its locks: a game started from another session on the
// same saves, or one whose runtime folder could not hold its lock, is running too; a runtime
// folder that does not exist is no game.
TEST(RunCommandTest, ItFindsTheGameWhereverTheGameKeepsItsLock) {
  const TestSupport::TestFolder root("run-command");
  std::filesystem::create_directories(root.Path() + "scripts");
  const std::string command = root.Path() + "scripts/run-game.sh";
  std::filesystem::copy_file(std::string(ORVANE_TOOLS) + "/../scripts/run-game.sh", command);
  const TestSupport::TestFolder folders("run-command-folders");
  for (const char* folder : {"run/", "run2/", "tmp/", "data/", "data2/"})
    std::filesystem::create_directory(folders.Path() + folder);
  // A game's runtime folder, temporary folder and data folder; null: no game runs.
  struct Environment {
    const char* runtime;
    const char* temporary;
    const char* data;
  };
  const struct Case {
    const char* what;
    std::optional<Environment> game;
    Environment command;
    bool running;
  } cases[] = {
      {"a game from another session on the same saves", Environment{"run/", "tmp/", "data/"}, {"run2/", "tmp/", "data/"},
       true},
      {"a game whose runtime folder could not hold its lock", Environment{"gone/", "tmp/", "data/"},
       {"gone/", "tmp/", "data2/"}, true},
      {"no game, a runtime folder that does not exist", std::nullopt, {"gone/", "tmp/", "data/"}, false},
  };
  for (const Case& c : cases) {
    const auto path = [&folders](const char* folder) { return folders.Path() + folder; };
    Platform::InstanceLock held;
    if (c.game) {
      const TestSupport::ScopedVariable runtime("XDG_RUNTIME_DIR", path(c.game->runtime).c_str()),
          temporary("TMPDIR", path(c.game->temporary).c_str()), data("XDG_DATA_HOME", path(c.game->data).c_str());
      ASSERT_TRUE(held.Acquire(COrvaneApp::kMutexName)) << c.what;
    }
    int exitCode = 0;
    std::string output;
    RunProgram({"env", "XDG_RUNTIME_DIR=" + path(c.command.runtime), "TMPDIR=" + path(c.command.temporary),
                "XDG_DATA_HOME=" + path(c.command.data), "bash", command},
               120, exitCode, output);
    if (c.running) {
      EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << c.what;
      EXPECT_EQ(output, "The game is already running.\n") << c.what;
    } else {
      // Past its checks, the copy finds nothing to install or build with.
      EXPECT_NE(output.find("scripts/install-deps.sh: No such file or directory"), std::string::npos)
          << c.what << ": " << output;
    }
  }
}
