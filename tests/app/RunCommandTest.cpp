// The run command (scripts/run-game.sh) beside a running game: it says so in one line and
// ends before it installs, builds or writes anything. Without a reader of its outputs it runs
// on as with one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/OrvaneApp.h"
#include "harness/ToolRunner.h"
#include "platform/system/InstanceLock.h"
#include "support/ChildProgram.h"
#include "support/ScopedSignal.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/Users.h"
#include "support/Waiting.h"

namespace {

// The game itself, and another run command building it.
const std::string kLocks[] = {COrvaneApp::kMutexName, std::string(COrvaneApp::kMutexName) + "-run"};

// A copy of the command in a test folder, with nothing it could build beside it: past its checks
// it finds nothing to install or build with, and says so.
std::string CopyOfTheCommand(const TestSupport::TestFolder& root) {
  std::filesystem::create_directories(root.Path() + "scripts");
  const std::string command = root.Path() + "scripts/run-game.sh";
  std::filesystem::copy_file(std::string(ORVANE_TOOLS) + "/../scripts/run-game.sh", command);
  return command;
}

bool PassedItsChecks(const std::string& output) {
  return output.find("scripts/install-deps.sh: No such file or directory") != std::string::npos;
}

// The folders a game or the command finds in its environment.
struct Session {
  std::string runtime, temporary, data;

  std::vector<std::string> Variables() const {
    return {"XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + temporary, "XDG_DATA_HOME=" + data};
  }
  // This process's, for the life of the object.
  std::array<TestSupport::ScopedVariable, 3> Set() const {
    return {TestSupport::ScopedVariable("XDG_RUNTIME_DIR", runtime.c_str()),
            TestSupport::ScopedVariable("TMPDIR", temporary.c_str()),
            TestSupport::ScopedVariable("XDG_DATA_HOME", data.c_str())};
  }
};

// A command's words, run as the player.
std::vector<std::string> AsThePlayer(const std::vector<std::string>& words) {
  std::vector<std::string> player = {"setpriv", "--reuid=" + std::to_string(TestSupport::kPlayer),
                                     "--regid=" + std::to_string(TestSupport::kPlayer), "--clear-groups"};
  player.insert(player.end(), words.begin(), words.end());
  return player;
}

void WriteProgram(const std::string& path, const std::string& text) {
  TestSupport::WriteBytes(path, "#!/bin/sh\n" + text);
  chmod(path.c_str(), 0755);
}

// What the command starts past its checks, stood in for in `bin`: dpkg-query finds every package
// installed, or none, apt-get says a line as it installs, and cmake says its progress as it
// builds a game that notes in the folder it runs in that it started.
void StandInForTheInstallerAndTheBuild(const std::string& bin, bool installed) {
  WriteProgram(bin + "dpkg-query", installed ? "for p; do case $p in -*) ;; *) echo \"ii $p\" ;; esac; done\n" : "");
  WriteProgram(bin + "apt-get", "echo 'Reading package lists...'\nexit 0\n");
  WriteProgram(bin + "sudo", "exec \"$@\"\n");
  WriteProgram(bin + "cmake", R"(if [ "$1" = --build ]; then
  echo '[ 50%] Building CXX object'
  mkdir -p "$2/src" "$2/game/Program"
  printf '#!/bin/sh\n: >started\n' >"$2/game/Program/orvane"
  chmod +x "$2/game/Program/orvane"
  cp "$2/game/Program/orvane" "$2/src/orvane"
  echo '[100%] Built target orvane_sample_game'
fi
)");
}

// A copy of the command with the installer beside it, and the stand-ins in `bin`: past its
// checks it installs, builds and starts the stand-in game.
std::string CopyOfTheCommandThatBuilds(const TestSupport::TestFolder& root, const std::string& bin, bool installed) {
  const std::string command = CopyOfTheCommand(root);
  std::filesystem::copy_file(std::string(ORVANE_TOOLS) + "/../scripts/install-deps.sh",
                             root.Path() + "scripts/install-deps.sh");
  StandInForTheInstallerAndTheBuild(bin, installed);
  return command;
}

// The search path setting with `first` (folders joined by colons) before this process's.
std::string SearchPathFrom(const std::string& first) {
  const char* path = std::getenv("PATH");
  return "PATH=" + first + ":" + (path ? path : "");
}

// How the command's outputs are: closed, or a pipe whose reader has gone.
enum class Outputs { Closed, ReaderGone };

// The wait status of the words run with their standard output and error so.
int RunWithOutputs(Outputs outputs, std::vector<std::string> words) {
  int pipeFds[2] = {-1, -1};
  if (outputs == Outputs::Closed) {
    words.insert(words.begin(), {"sh", "-c", "exec \"$@\" >&- 2>&-", "sh"});
  } else {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    close(pipeFds[0]);
  }
  pid_t pid = -1;
  {
    // As a command started from a terminal has it.
    const TestSupport::ScopedSignal brokenPipe(SIGPIPE, SIG_DFL);
    pid = TestSupport::StartChildProgram(words, {}, pipeFds[1]);
  }
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  int status = -1;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

TEST(RunCommandTest, BesideARunningGameItSaysSoAndLeavesEverythingAsItWas) {
  // Whatever the copy did past its check would fail loudly or leave files beside it.
  const TestSupport::TestFolder root("run-command");
  const std::string command = CopyOfTheCommand(root);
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
  const std::string command = CopyOfTheCommand(root);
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
      EXPECT_TRUE(PassedItsChecks(output)) << c.what << ": " << output;
    }
  }
}

// Run as a user with no entry in the passwd file and no HOME (as in a container), the command
// looks where the game looks: in XDG_DATA_HOME where that is absolute, else below HOME where
// that is absolute, else below the passwd file's home (here none, "/"); and it ends with a line.
TEST(RunCommandTest, AsAUserWithoutAPasswdEntryItLooksWhereTheGameLooks) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root runs the command as another user";
  // Folders below the command's copy, which it runs from.
  const struct Case {
    const char* what;
    const char* home;      // null: unset
    const char* dataHome;  // null: unset
    const char* gameData;  // the data folder of a game that runs meanwhile; null: none runs
    bool running;
  } cases[] = {
      {"a game on the saves of XDG_DATA_HOME", nullptr, "data/", "data/", true},
      {"no game, neither HOME nor XDG_DATA_HOME", nullptr, nullptr, nullptr, false},
      {"a game on the saves below a relative HOME, which the game passes over", "home", nullptr, "home/.local/share/",
       false},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("run-command");
    const std::string command = CopyOfTheCommand(root);
    for (const char* folder : {"run/", "run2/", "tmp/", "tmp2/"}) std::filesystem::create_directory(root.Path() + folder);
    TestSupport::GiveToUser(root.Path(), TestSupport::kPlayer);
    Platform::InstanceLock game;
    if (c.gameData) {
      const TestSupport::ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() + "run/").c_str()),
          temporary("TMPDIR", (root.Path() + "tmp/").c_str()),
          data("XDG_DATA_HOME", (root.Path() + c.gameData).c_str());
      bool started = false;
      ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, [&] { started = game.Acquire(COrvaneApp::kMutexName); }));
      ASSERT_TRUE(started) << c.what;
    }
    std::vector<std::string> words =
        AsThePlayer({"env", "-u", "HOME", "-u", "XDG_DATA_HOME", "XDG_RUNTIME_DIR=" + root.Path() + "run2/",
                     "TMPDIR=" + root.Path() + "tmp2/"});
    if (c.home) words.push_back(std::string("HOME=") + c.home);
    if (c.dataHome) words.push_back("XDG_DATA_HOME=" + root.Path() + c.dataHome);
    words.insert(words.end(), {"bash", command});
    int exitCode = 0;
    std::string output;
    RunProgram(words, 120, exitCode, output);
    if (c.running) {
      EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << c.what;
      EXPECT_EQ(output, "The game is already running.\n") << c.what;
    } else {
      EXPECT_TRUE(PassedItsChecks(output)) << c.what << ": status " << exitCode << ", " << output;
    }
  }
}

// A link at a lock path is never followed: one at the command's own lock makes nothing where it
// points, and one at a game's lock naming a file another program holds is no game; nor is
// another user's file at the player's lock in the temporary folder, which every user shares.
TEST(RunCommandTest, ALinkOrAnotherUsersFileAtALockPathIsNeitherFollowedNorAGame) {
  const std::string uid = std::to_string(getuid()), name = COrvaneApp::kMutexName;
  const struct Case {
    const char* what;
    const char* runtime;  // the command's runtime folder below the test folder
    std::string at;       // where the link or file lies, below the test folder
    bool link;            // a link to the test folder's "named"; else another user's file
    bool named;           // "named" is a file another program holds; else nothing is there
  } cases[] = {
      {"a link to nothing at the command's lock in the runtime folder", "run/", "run/" + name + "-run.lock", true, false},
      {"a link to nothing at the command's lock in the temporary folder", "gone/", "tmp/" + name + "-run-" + uid + ".lock",
       true, false},
      {"a link to a held file at the game's lock in the runtime folder", "run/", "run/" + name + ".lock", true, true},
      {"a link to a held file at the saves' lock", "run/", "data/" + name + ".lock", true, true},
      {"another user's held file at the game's lock in the temporary folder", "gone/", "tmp/" + name + "-" + uid + ".lock",
       false, false},
      {"another user's held file at the command's lock in the temporary folder", "gone/",
       "tmp/" + name + "-run-" + uid + ".lock", false, false},
  };
  bool passedOver = false;
  for (const Case& c : cases) {
    if (!c.link && !TestSupport::CanActAsAnotherUser()) {
      passedOver = true;
      continue;
    }
    const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
    const std::string command = CopyOfTheCommand(root);
    for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(folders.Path() + folder);
    // Every user's, as a machine's temporary folder is.
    chmod((folders.Path() + "tmp").c_str(), 01777);
    const std::string at = folders.Path() + c.at, named = folders.Path() + "named";
    if (c.named) TestSupport::WriteBytes(named, "");
    if (c.link) {
      std::filesystem::create_symlink(named, at);
    } else {
      TestSupport::WriteBytes(at, "");
      ASSERT_EQ(chown(at.c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
      chmod(at.c_str(), 0666);
    }
    const int held = open(c.link ? named.c_str() : at.c_str(), O_RDONLY | O_CLOEXEC);
    if (held >= 0) {
      ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0) << c.what;
    }
    int exitCode = 0;
    std::string output;
    RunProgram({"env", "XDG_RUNTIME_DIR=" + folders.Path() + c.runtime, "TMPDIR=" + folders.Path() + "tmp/",
                "XDG_DATA_HOME=" + folders.Path() + "data/", "bash", command},
               120, exitCode, output);
    EXPECT_TRUE(PassedItsChecks(output)) << c.what << ": status " << exitCode << ", " << output;
    EXPECT_EQ(std::filesystem::exists(named), c.named) << c.what;
    if (held >= 0) close(held);
  }
  if (passedOver) GTEST_SKIP() << "another user's files were not tried: only root makes them";
}

// Root's game on the player's saves (started with the player's data folder, as `sudo -E` keeps
// it) is found by the player's run command, also where an older game of root's holds a lock
// file the player cannot open; and the player's game by root's, also in a data folder the
// player's group may write (as a umask of 002 makes it).
TEST(RunCommandTest, RootsGameOnThePlayersSavesAndThePlayersAreFoundByEachOthersCommand) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root runs the command as root and as another user";
  enum class Game { Roots, RootsOlderFile, ThePlayers };
  const struct Case {
    const char* what;
    Game game;
    mode_t data;  // the mode of the player's data folder
  } cases[] = {
      {"root's game, which made the lock file", Game::Roots, 0755},
      {"an older game of root's, holding a lock file only root may open", Game::RootsOlderFile, 0755},
      {"the player's game", Game::ThePlayers, 0755},
      {"the player's game, a data folder the group may write", Game::ThePlayers, 0775},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
    const std::string command = CopyOfTheCommand(root);
    for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(folders.Path() + folder);
    TestSupport::GiveToUser(root.Path(), TestSupport::kPlayer);
    TestSupport::GiveToUser(folders.Path(), TestSupport::kPlayer);
    chmod((folders.Path() + "data").c_str(), c.data);
    for (const char* folder : {"rootrun/", "roottmp/"}) std::filesystem::create_directory(folders.Path() + folder);
    // Each user's own session folders, with the player's data folder.
    const std::string& at = folders.Path();
    const Session players{at + "run/", at + "tmp/", at + "data/"}, roots{at + "rootrun/", at + "roottmp/", at + "data/"};
    Platform::InstanceLock game;
    int older = -1;
    if (c.game == Game::RootsOlderFile) {
      older = open((at + "data/" + COrvaneApp::kMutexName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_EQ(flock(older, LOCK_EX | LOCK_NB), 0) << c.what;
    } else {
      const auto environment = (c.game == Game::Roots ? roots : players).Set();
      bool started = false;
      if (c.game == Game::Roots)
        started = game.Acquire(COrvaneApp::kMutexName);
      else
        ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, [&] { started = game.Acquire(COrvaneApp::kMutexName); }));
      ASSERT_TRUE(started) << c.what;
    }
    std::vector<std::string> words = {"env"};
    if (c.game != Game::ThePlayers) words = AsThePlayer({"env"});
    for (const std::string& variable : (c.game == Game::ThePlayers ? roots : players).Variables())
      words.push_back(variable);
    words.insert(words.end(), {"bash", command});
    int exitCode = 0;
    std::string output;
    RunProgram(words, 120, exitCode, output);
    EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << c.what << ": " << output;
    EXPECT_EQ(output, "The game is already running.\n") << c.what;
    if (older >= 0) close(older);
  }
}

// Two run commands from two sessions of a checkout (a desktop terminal with its runtime folder,
// `su` or ssh without one, as the same user or as root) never both build in it: the second says
// the game is running and builds nothing. Here the first stays in its first step, the install of
// what the build needs, until it is let go.
TEST(RunCommandTest, TwoRunCommandsFromTwoSessionsNeverBothBuildInOneCheckout) {
  const struct Case {
    const char* what;
    bool secondAsRoot;  // the first runs as the player; else both run as this test process
  } cases[] = {
      {"the same user's, the second without a runtime folder", false},
      {"the player's, then root's without a runtime folder", true},
  };
  bool passedOver = false;
  for (const Case& c : cases) {
    if (c.secondAsRoot && !TestSupport::CanActAsAnotherUser()) {
      passedOver = true;
      continue;
    }
    const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
    const std::string command = CopyOfTheCommand(root);
    TestSupport::WriteBytes(root.Path() + "scripts/install-deps.sh",
                            "if [ -e installing ]; then echo installing >>installing; exit 3; fi\n"
                            "echo installing >installing\nread -r _ <release\nexit 3\n");
    ASSERT_EQ(mkfifo((root.Path() + "release").c_str(), 0600), 0);
    for (const char* folder : {"run/", "tmp/", "data/", "tmp2/", "data2/"})
      std::filesystem::create_directory(folders.Path() + folder);
    std::vector<std::string> first = {"env"};
    if (c.secondAsRoot) {
      TestSupport::GiveToUser(root.Path(), TestSupport::kPlayer);
      TestSupport::GiveToUser(folders.Path(), TestSupport::kPlayer);
      first = AsThePlayer(first);
    }
    first.insert(first.end(), {"XDG_RUNTIME_DIR=" + folders.Path() + "run/", "TMPDIR=" + folders.Path() + "tmp/",
                               "XDG_DATA_HOME=" + folders.Path() + "data/", "bash", command});
    const int firstOutput = open((folders.Path() + "first.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const pid_t building = TestSupport::StartChildProgram(first, {}, firstOutput);
    close(firstOutput);
    ASSERT_GT(building, 0) << c.what;
    int status = 0;
    bool ended = false;
    TestSupport::AwaitState([&] {
      ended = ended || waitpid(building, &status, WNOHANG) == building;
      return ended || std::filesystem::exists(root.Path() + "installing");
    });
    ASSERT_FALSE(ended) << c.what << ": the first ended before its build: " << TestSupport::ReadBytes(folders.Path() + "first.log");

    int exitCode = 0;
    std::string output;
    RunProgram({"env", "-u", "XDG_RUNTIME_DIR", "TMPDIR=" + folders.Path() + (c.secondAsRoot ? "tmp2/" : "tmp/"),
                "XDG_DATA_HOME=" + folders.Path() + (c.secondAsRoot ? "data2/" : "data/"), "bash", command},
               120, exitCode, output);
    EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << c.what << ": " << output;
    EXPECT_EQ(output, "The game is already running.\n") << c.what;

    close(open((root.Path() + "release").c_str(), O_WRONLY | O_CLOEXEC));
    waitpid(building, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
        << c.what << ": the first ended otherwise: " << TestSupport::ReadBytes(folders.Path() + "first.log");
    EXPECT_EQ(TestSupport::ReadBytes(root.Path() + "installing"), "installing\n") << c.what;
  }
  if (passedOver) GTEST_SKIP() << "root's command was not tried: only root runs the command as another user";
}

// Started with its outputs closed, or into a pipe whose reader has gone (a log reader that
// ended), the command installs, builds and starts the game as it does for a terminal: a line
// nobody can read, its own or the installer's, is lost and ends nothing.
TEST(RunCommandTest, ALineNobodyCanReadEndsNothing) {
  for (const Outputs outputs : {Outputs::Closed, Outputs::ReaderGone}) {
    for (const bool installed : {true, false}) {
      const std::string what = std::string(outputs == Outputs::Closed ? "outputs closed" : "the reader gone") +
                               (installed ? ", every package installed" : ", packages to install");
      const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
      const std::string command = CopyOfTheCommandThatBuilds(root, folders.Path() + "bin/", installed);
      const int status = RunWithOutputs(outputs, {"env", SearchPathFrom(folders.Path() + "bin"),
                                                  "XDG_RUNTIME_DIR=" + folders.Path(), "TMPDIR=" + folders.Path(),
                                                  "XDG_DATA_HOME=" + folders.Path(), "bash", command});
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << what << ": " << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                                  : "status " + std::to_string(WEXITSTATUS(status)));
      EXPECT_TRUE(std::filesystem::exists(root.Path() + "started")) << what << ": the game was not started";
    }
  }
}

// What the installer or the build starts may stay after the command has ended (a compiler
// cache's server): it holds neither the command's lock nor the checkout's, and a later run
// command builds and starts the game. Here the stand-in it wraps, earlier on the search path,
// leaves such a server running until the test ends it.
TEST(RunCommandTest, WhatTheInstallerOrTheBuildLeavesRunningKeepsNoLaterCommandOut) {
  for (const char* starter : {"dpkg-query", "cmake"}) {
    const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
    const std::string bin = folders.Path() + "bin/", first = folders.Path() + "first/",
                      servers = folders.Path() + "servers";
    const std::string command = CopyOfTheCommandThatBuilds(root, bin, true);
    std::filesystem::create_directory(first);
    // It ends with the test process at the latest.
    WriteProgram(first + starter, "tail -f /dev/null --pid=" + std::to_string(getpid()) +
                                      " </dev/null >/dev/null 2>&1 &\necho $! >>'" + servers + "'\nexec '" + bin +
                                      starter + "' \"$@\"\n");
    for (const char* run : {"the first build's", "a later build's"}) {
      std::filesystem::remove(root.Path() + "started");
      int exitCode = 0;
      std::string output;
      RunProgram({"env", SearchPathFrom(first + ":" + bin), "XDG_RUNTIME_DIR=" + folders.Path(),
                  "TMPDIR=" + folders.Path(), "XDG_DATA_HOME=" + folders.Path(), "bash", command},
                 120, exitCode, output);
      EXPECT_EQ(exitCode, 0) << starter << ", " << run << " command: " << output;
      EXPECT_TRUE(std::filesystem::exists(root.Path() + "started")) << starter << ", " << run << " command";
    }
    std::istringstream started(TestSupport::ReadBytes(servers));
    for (pid_t server; started >> server;) kill(server, SIGKILL);
  }
}

// The player's FIFO at a lock path, the game's or the command's own, is a lock as a file is: the
// game opens and locks it so. With no program holding it the command never waits there for a
// reader or a writer, but builds and starts the game; held, it is a game or a run command.
TEST(RunCommandTest, ThePlayersFifoAtALockPathIsALockAsAFileIs) {
  const std::string uid = std::to_string(getuid()), name = COrvaneApp::kMutexName;
  const struct Case {
    const char* what;
    const char* runtime;  // the command's runtime folder below the test folder
    std::string at;       // where the FIFO lies, below the test folder
  } cases[] = {
      {"the game's lock in the runtime folder", "run/", "run/" + name + ".lock"},
      {"the game's lock in the temporary folder", "gone/", "tmp/" + name + "-" + uid + ".lock"},
      {"the saves' lock", "run/", "data/" + name + ".lock"},
      {"the command's lock in the runtime folder", "run/", "run/" + name + "-run.lock"},
      {"the command's lock in the temporary folder", "gone/", "tmp/" + name + "-run-" + uid + ".lock"},
  };
  for (const Case& c : cases) {
    for (const bool held : {false, true}) {
      const std::string what = std::string(c.what) + (held ? ", held" : ", held by nothing");
      const TestSupport::TestFolder root("run-command"), folders("run-command-folders");
      const std::string command = CopyOfTheCommandThatBuilds(root, folders.Path() + "bin/", true);
      for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(folders.Path() + folder);
      const std::string at = folders.Path() + c.at;
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0) << what;
      // As a game or a run command holds it.
      const int holder = held ? open(at.c_str(), O_RDWR | O_CLOEXEC) : -1;
      if (held) {
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0) << what;
      }
      int exitCode = 0;
      std::string output;
      // The bound only ends a command that waits for good: it ends by itself within seconds.
      RunProgram({"env", SearchPathFrom(folders.Path() + "bin"),
                  "XDG_RUNTIME_DIR=" + folders.Path() + c.runtime, "TMPDIR=" + folders.Path() + "tmp/",
                  "XDG_DATA_HOME=" + folders.Path() + "data/", "bash", command},
                 120, exitCode, output);
      if (holder >= 0) close(holder);
      if (exitCode == -1) {
        // What it started may still wait to open the FIFO: a reader and a writer let it go.
        close(open(at.c_str(), O_RDWR | O_CLOEXEC));
        ADD_FAILURE() << what << ": the run command hung: " << output;
        continue;
      }
      if (held) {
        EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning) << what << ": " << output;
        EXPECT_EQ(output, "The game is already running.\n") << what;
      } else {
        EXPECT_EQ(exitCode, 0) << what << ": " << output;
        EXPECT_TRUE(std::filesystem::exists(root.Path() + "started")) << what << ": the game was not started";
      }
    }
  }
}
