// The desktop session ending under the running game program: its display goes away (the X
// server or the Wayland compositor ends, another program destroys the game's window), or the
// session hangs up. Each ends the game as a close does, without a question nobody could
// answer: the close's writes are made, one line says why, nothing crashes, and the status
// says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/OrvaneApp.h"
#include "harness/SampleGame.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "platform/system/Folders.h"
#include "platform/system/InstanceLock.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "support/ChildProgram.h"
#include "support/SaveDatabase.h"
#include "support/ScopedSignal.h"
#include "support/TestFolder.h"
#include "support/XDisplays.h"
#include "util/TextUtility.h"

namespace {

// The sample game with its executable, saving into a folder of its own, with the System
// settings given as "Name=value" arguments.
constexpr const char* kOwnSaveFolder = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
tree = samplegame.settings()
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
for setting in sys.argv[3:]:
    name, value = setting.split("=", 1)
    tree["System"][name] = int(value) if value.isdigit() else value
settingsfile.write(os.path.join(sys.argv[2], samplegame.PROGRAM), tree)
)";

// A quick save of the run, which a close deletes, picture and all, and forgets.
constexpr int kQuickSave = 121;
constexpr const char* kQuickSavePicture = "79.qzei";

// The start-up trace's line of the first frame the running game drew: its message loop runs.
constexpr const char* kRunning = "startup first-logo-frame";

// Whether the game ended; it is left to be collected.
bool GameEnded(pid_t pid) {
  siginfo_t ended{};
  return waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid;
}

// The game program started by the test, its standard output and error read as they come.
class GameRun {
public:
  // Whether the reader of the game's output is there from its start, or went before it (a log
  // reader that ended).
  enum class Reader { There, GoneBeforeTheStart };

  explicit GameRun(const std::vector<std::string>& command, Reader reader = Reader::There) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    if (reader == Reader::There) {
      output = pipeFds[0];
    } else {
      close(pipeFds[0]);
    }
    {
      // As a game started from a terminal has it, whatever the tests were started with.
      const TestSupport::ScopedSignal brokenPipe(SIGPIPE, SIG_DFL);
      pid = TestSupport::StartChildProgram(command, {}, pipeFds[1]);
    }
    close(pipeFds[1]);
  }
  ~GameRun() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    LoseReader();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Reads until the output holds `text`; false when the game closed its output first, or did
  // not say it in time.
  bool WaitFor(const std::string& text) {
    const double deadline = Deadline();
    while (said.find(text) == std::string::npos)
      if (!ReadMore(deadline)) return false;
    return true;
  }
  // The reader of the game's output goes, as `tee` does when its terminal closes: the game's
  // next write to it finds no reader.
  void LoseReader() {
    if (output >= 0) close(output);
    output = -1;
  }
  // Reads the rest of the output and waits for the game's end; false when it did not end in
  // time (it may close its output and run on).
  bool End(int& status) {
    const double deadline = Deadline();
    while (ReadMore(deadline)) {
    }
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if ((done < 0 && errno != EINTR) || Seconds() > deadline) return false;
      const timespec pause{0, 5000000};
      nanosleep(&pause, nullptr);
    }
    pid = -1;
    return true;
  }
  // Waits until `state` holds; false when the game ended first, or did not bring it about in
  // time (it is stuck).
  bool Await(const std::function<bool()>& state) const {
    const double deadline = Deadline();
    for (;;) {
      if (state()) return true;
      if (GameEnded(pid) || Seconds() > deadline) return false;
      const timespec pause{0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }
  // How many lines the game said so far hold `text`; does not wait for more.
  std::size_t TimesSaid(const std::string& text) {
    while (ReadWithin(0)) {
    }
    std::size_t times = 0;
    for (std::size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + text.size())) ++times;
    return times;
  }
  // The lines the game said, but for its start-up trace.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(said);
    for (std::string line; std::getline(in, line);)
      if (line.find(": startup ") == std::string::npos) lines.push_back(line);
    return lines;
  }

  pid_t pid = -1;
  std::string said;

private:
  static double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  }
  // A game that has not done what the test waits for by then is stuck.
  static double Deadline() { return Seconds() + 120; }
  bool ReadMore(double deadline) {
    const double left = deadline - Seconds();
    return left > 0 && ReadWithin(static_cast<int>(left * 1000) + 1);
  }
  // False when nothing came within `milliseconds`, or the output was closed.
  bool ReadWithin(int milliseconds) {
    pollfd ready{output, POLLIN, 0};
    if (output < 0 || poll(&ready, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(output, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    said.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int output = -1;
};

// A Wayland compositor as a window of an X server, which gives it a seat, as a desktop's has.
class Compositor {
public:
  Compositor(const std::string& xDisplay, const std::string& socket) {
    pid = TestSupport::StartChildProgram({"env", "DISPLAY=" + xDisplay, "weston", "--backend=x11-backend.so",
                                          "--shell=kiosk-shell.so", "--no-config", "--socket=" + socket});
    // Until it takes clients, or ends or hangs without doing so.
    for (int tries = 0; pid > 0 && !std::filesystem::exists(TestSupport::TestRoot() + socket); ++tries) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
      if (tries == 6000) End();
      const timespec pause{0, 5000000};
      nanosleep(&pause, nullptr);
    }
  }
  ~Compositor() { End(); }
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Whether it takes clients.
  bool Running() const { return pid > 0; }
  void End() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
  }

private:
  pid_t pid = -1;
};

class SessionEndTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    scratch = std::make_unique<TestSupport::TestFolder>("session-end");
    game = scratch->Path() + "ends";
    ASSERT_TRUE(BuildSampleGame(game, {}, {.withExecutable = true}));
    ASSERT_TRUE(RunFolderScript(kOwnSaveFolder, game));
    program = game + "/Program/";
    Platform::OverrideExecutableFolder(program);
    {
      IO::FileManager files;
      Setting::SettingManager settings;
      ASSERT_TRUE(settings.Load());
      saves = Utility::ToUtf8(files.GetPath(IO::Save));
    }
    Platform::OverrideExecutableFolder("");
    server = std::make_unique<TestSupport::VirtualXDisplay>();
  }
  static void TearDownTestSuite() {
    server.reset();
    scratch.reset();
  }

  // The save database of a run that made a quick save and has not closed yet.
  void SetUp() override {
    std::filesystem::create_directories(saves);
    std::filesystem::copy_file(program + "savedata.qzed", saves + "savedata.qzed",
                               std::filesystem::copy_options::overwrite_existing);
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open((saves + "savedata.qzed").c_str(), SQLite::Connection::kReadWrite));
    ASSERT_TRUE(saved.Execute(("UPDATE systemdata SET lastquicksaveid = " + std::to_string(kQuickSave)).c_str()));
    TestSupport::WriteBytes(saves + kQuickSavePicture, "picture");
  }

  // The game on the video driver and display given, as "NAME=value" settings, running (its
  // start-up trace said `running`); null when it did not start.
  static std::unique_ptr<GameRun> StartGame(const std::vector<std::string>& display,
                                            const std::string& running = kRunning) {
    std::vector<std::string> settings = {"ORVANE_STARTUP_TRACE=1"};
    settings.insert(settings.end(), display.begin(), display.end());
    auto run = std::make_unique<GameRun>(GameCommand(settings));
    if (run->WaitFor(running)) return run;
    ADD_FAILURE() << "the game did not start:\n" << run->said;
    return nullptr;
  }

  // The game's command with the settings given, as "NAME=value", and no display but theirs.
  // Its GL driver is kept loaded to its end, where the leak checker names what the driver
  // keeps by the driver's libraries. (A walk of the whole stacks instead deadlocks a game that
  // draws: the unwinder allocates under its own lock once the driver has compiled shaders.)
  // The sanitizer's runtime is told not to mind a library loaded before it.
  static std::vector<std::string> GameCommand(const std::vector<std::string>& settings) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                        std::string("LD_PRELOAD=") + ORVANE_KEPT_DRIVER,
                                        std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                                            ":verify_asan_link_order=0"};
    command.insert(command.end(), settings.begin(), settings.end());
    command.push_back(program + "orvane");
    return command;
  }

  // Its logo shows: it runs its frames, and a termination signal is a close.
  static void ExpectItsLogoShown(GameRun& run) {
    const TestSupport::XScreenReader screen(server->Name());
    if (run.Await([&] { return screen.PixelOf(run.pid, 220, 95) != TestSupport::Rgb{0, 0, 0}; })) return;
    int status = 0;
    ASSERT_TRUE(run.End(status)) << "the game did not show its window";
    FAIL() << "the game ended before it showed its window, "
           << (WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status))
                                   : "with status " + std::to_string(WEXITSTATUS(status)))
           << ":\n"
           << run.said;
  }

  // The game ended as the close does, with `status`, the one line it said holding `why`.
  static void ExpectClosedInOrder(GameRun& run, int status, const std::string& why) {
    ASSERT_NO_FATAL_FAILURE(ExpectEnded(run, status));
    const std::vector<std::string> lines = run.Lines();
    EXPECT_EQ(lines.size(), 1u) << run.said;
    EXPECT_TRUE(!lines.empty() && lines.front().find(why) != std::string::npos) << run.said;
    ExpectTheClosesWrites();
  }

  // The game ended by itself, not by a signal, with `status`; fatal only when it ran on.
  static void ExpectEnded(GameRun& run, int status) {
    int wait = 0;
    ASSERT_TRUE(run.End(wait)) << "the game ran on:\n" << run.said;
    EXPECT_TRUE(WIFEXITED(wait)) << "ended by signal " << WTERMSIG(wait) << ":\n" << run.said;
    if (WIFEXITED(wait)) {
      EXPECT_EQ(WEXITSTATUS(wait), status) << run.said;
    }
  }

  // What a close writes and lets go of is written and free.
  static void ExpectTheClosesWrites() {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open((saves + "savedata.qzed").c_str(), SQLite::Connection::kReadOnly));
    EXPECT_EQ(TestSupport::SaveDatabase::Number(saved, "SELECT lastquicksaveid FROM systemdata"), 0)
        << "the options were not saved";
    EXPECT_FALSE(std::filesystem::exists(saves + kQuickSavePicture)) << "the quick save's picture was left";
    Platform::InstanceLock next;
    EXPECT_TRUE(next.Acquire(COrvaneApp::kMutexName)) << "the one-game lock was left held";
  }

  static inline std::unique_ptr<TestSupport::TestFolder> scratch;
  static inline std::string game, program, saves;
  // The X server of the cases that do not end it.
  static inline std::unique_ptr<TestSupport::VirtualXDisplay> server;
};

}  // namespace

// The terminal the game was started from closed: the game ends as on a termination signal.
TEST_F(SessionEndTest, AHangUpEndsTheGameAsAClose) {
  std::unique_ptr<GameRun> run;
  {
    // As a game started from a terminal has it.
    const TestSupport::ScopedSignal hangUp(SIGHUP, SIG_DFL);
    run = StartGame({"SDL_VIDEODRIVER=offscreen"});
  }
  ASSERT_TRUE(run);
  kill(run->pid, SIGHUP);
  ExpectClosedInOrder(*run, 0, "SIGHUP");
}

// Another program destroys the game's window, as a tool of the desktop may.
TEST_F(SessionEndTest, TheGameWindowDestroyedByAnotherProgramEndsTheGameAsAClose) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + server->Name()});
  ASSERT_TRUE(run);
  ASSERT_TRUE(TestSupport::XScreenReader(server->Name()).DestroyWindowOf(run->pid)) << run->said;
  ExpectClosedInOrder(*run, COrvaneApp::kExitNoDisplay, "another program destroyed its window");
}

// The X server ends under the game (a logout, a remote display dropped): nothing can be asked
// of it after.
TEST_F(SessionEndTest, TheXServerEndingEndsTheGameAsAClose) {
  auto own = std::make_unique<TestSupport::VirtualXDisplay>();
  const std::string name = own->Name();
  ASSERT_FALSE(name.empty()) << "Xvfb did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + name});
  ASSERT_TRUE(run);
  own.reset();
  ExpectClosedInOrder(*run, COrvaneApp::kExitNoDisplay, "(DISPLAY=" + name + ") was lost");
}

// The Wayland compositor ends under the game: the game does not run on unseen, holding the
// one-game lock.
TEST_F(SessionEndTest, TheWaylandCompositorEndingEndsTheGameAsAClose) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  const std::string socket = "orvane-test-" + std::to_string(getpid());
  Compositor compositor(server->Name(), socket);
  if (!compositor.Running()) GTEST_SKIP() << "weston (X11 backend, kiosk shell) is not installed or did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=" + socket});
  ASSERT_TRUE(run);
  compositor.End();
  ExpectClosedInOrder(*run, COrvaneApp::kExitNoDisplay, "(WAYLAND_DISPLAY=" + socket + ") was lost");
}

// The game's output goes into a pipe whose reader is gone (the terminal that ran `tee` closed):
// the lines nobody can read are dropped, and a hang-up, or the X server's end, still closes
// the game with every write of its close.
TEST_F(SessionEndTest, AHangUpWithTheOutputsReaderGoneEndsTheGameAsAClose) {
  std::unique_ptr<GameRun> run;
  {
    const TestSupport::ScopedSignal hangUp(SIGHUP, SIG_DFL);
    run = StartGame({"SDL_VIDEODRIVER=offscreen"});
  }
  ASSERT_TRUE(run);
  run->LoseReader();
  kill(run->pid, SIGHUP);
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(*run, 0));
  ExpectTheClosesWrites();
}

TEST_F(SessionEndTest, TheXServerEndingWithTheOutputsReaderGoneEndsTheGameAsAClose) {
  auto own = std::make_unique<TestSupport::VirtualXDisplay>();
  ASSERT_FALSE(own->Name().empty()) << "Xvfb did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + own->Name()});
  ASSERT_TRUE(run);
  run->LoseReader();
  own.reset();
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(*run, COrvaneApp::kExitNoDisplay));
  ExpectTheClosesWrites();
}

// Started with its outputs closed, as some launchers and scripts start it: the files the game
// opens (its lock files, its connection to the X server) do not take their numbers, so no
// line goes into them, and a close is made in order, also where no lock folder can hold the
// session's lock and the display's connection would be the first thing opened after the saves'
// lock.
TEST_F(SessionEndTest, AGameStartedWithItsOutputsClosedWritesNoLineIntoItsOwnFiles) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  const std::string runtime = scratch->Path() + "runtime", missing = scratch->Path() + "missing";
  std::filesystem::create_directories(runtime);
  struct Case {
    const char* name;
    std::vector<std::string> folders;
    std::vector<std::string> lockFiles;
  } cases[] = {
      {"the lock folders there", {"XDG_RUNTIME_DIR=" + runtime}, {runtime + "/" + COrvaneApp::kMutexName + ".lock"}},
      {"no lock folder", {"XDG_RUNTIME_DIR=" + missing, "TMPDIR=" + missing}, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.lockFiles.push_back(Platform::InstanceLock::SavesPathOf(COrvaneApp::kMutexName));
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server->Name()};
    settings.insert(settings.end(), c.folders.begin(), c.folders.end());
    std::vector<std::string> command = {"sh", "-c", "exec \"$@\" </dev/null >&- 2>&-", "sh"};
    for (const std::string& word : GameCommand(settings)) command.push_back(word);
    GameRun run(command);
    ASSERT_NO_FATAL_FAILURE(ExpectItsLogoShown(run));
    kill(run.pid, SIGTERM);
    ASSERT_NO_FATAL_FAILURE(ExpectEnded(run, 0));
    ExpectTheClosesWrites();
    for (const std::string& lock : c.lockFiles)
      EXPECT_EQ(std::filesystem::file_size(lock), 0u) << lock << " holds the game's lines";
    // The next case starts from a run that made a quick save too.
    SetUp();
  }
}

// The game's outputs go into a pipe whose reader went before its start (a log reader that
// ended): every line is lost from the first on, the first said before its window shows where
// no lock folder can hold the session's lock. The game shows its logo and closes in order, and
// a second start beside it ends as it should, its "already running" lost.
TEST_F(SessionEndTest, AGameWhoseOutputsReaderWentBeforeItsStartPlaysAndCloses) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  const std::string missing = scratch->Path() + "missing";
  const std::vector<std::string> command = GameCommand(
      {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server->Name(), "XDG_RUNTIME_DIR=" + missing, "TMPDIR=" + missing});
  GameRun run(command, GameRun::Reader::GoneBeforeTheStart);
  ASSERT_NO_FATAL_FAILURE(ExpectItsLogoShown(run));
  {
    GameRun second(command, GameRun::Reader::GoneBeforeTheStart);
    ASSERT_NO_FATAL_FAILURE(ExpectEnded(second, COrvaneApp::kExitAlreadyRunning));
  }
  kill(run.pid, SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(run, 0));
  ExpectTheClosesWrites();
}

namespace {

// The options screen of the sample game (tools/orvtools/samplescreens.py): points near the
// top left corners of its buttons, and their colours. The music's level is written as soon
// as it changes, the message speed when the screen is left.
constexpr int kBgmStepsRow = 193, kMessageSpeedRow = 43;
int BgmStepColumn(int level) { return 563 + 30 * level; }
int MessageSpeedColumn(int position) { return 203 + 50 * position; }
constexpr TestSupport::Rgb kStepChosen{120, 220, 120}, kSpeedNotChosen{60, 60, 90};
// The first frame of a game that starts without its logo.
constexpr const char* kFirstFrame = "startup first-present";
// SDL drops a click that comes right after the window took the focus.
constexpr const char* kClickOnFocus = "SDL_MOUSE_FOCUS_CLICKTHROUGH=1";

// The game starts on the options screen, as the player opens it.
class SessionEndOnTheOptionsScreen : public SessionEndTest {
protected:
  // With these System settings too.
  static void SetUpSuiteWith(const std::vector<std::string>& settings) {
    SessionEndTest::SetUpTestSuite();
    std::vector<std::string> all = {"StartSceneName=ConfigScene"};
    all.insert(all.end(), settings.begin(), settings.end());
    ASSERT_TRUE(RunFolderScript(kOwnSaveFolder, game, all));
  }

  // Clicks the game window at (x, y) and waits until `done` holds; false when the game ended
  // first, or is stuck.
  static bool ClickUntil(const GameRun& run, const TestSupport::XScreenReader& screen, int x, int y,
                         const std::function<bool()>& done,
                         TestSupport::XScreenReader::Focus focus = TestSupport::XScreenReader::Focus::Given) {
    return screen.ClickWindowOf(run.pid, x, y, focus) && run.Await(done);
  }
  static int Stored(const std::string& column) {
    SQLite::Connection saved;
    if (!saved.Open((saves + "savedata.qzed").c_str(), SQLite::Connection::kReadOnly)) return -1;
    return TestSupport::SaveDatabase::Number(saved, "SELECT " + column + " FROM systemdata");
  }
  // The music louder than the template sets it: its sixth step of seven, and its seventh.
  static constexpr int kLouder = 5, kLoudest = 6;
};

// How the display goes from under the game.
enum class DisplayLost { ServerTerminated, ServerKilled, WindowDestroyed };

class LostDisplayOverTheOptionsTest : public SessionEndOnTheOptionsScreen,
                                      public testing::WithParamInterface<DisplayLost> {
protected:
  static void SetUpTestSuite() { SetUpSuiteWith({}); }
};

}  // namespace

// A lost display, which leaves the options screen no chance to write what it holds, makes the
// close's writes with what the screen shows, as a close does.
TEST_P(LostDisplayOverTheOptionsTest, KeepsWhatTheOpenScreenHasNotStored) {
  auto own = std::make_unique<TestSupport::VirtualXDisplay>();
  const std::string name = own->Name();
  ASSERT_FALSE(name.empty()) << "Xvfb did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + name, kClickOnFocus}, kFirstFrame);
  ASSERT_TRUE(run);
  {
    // Closed before the server ends: a client of a lost server ends its process when closed.
    const TestSupport::XScreenReader screen(name);
    const auto shows = [&](int x, int y, const TestSupport::Rgb& colour) {
      return [&screen, &run, x, y, colour] { return screen.PixelOf(run->pid, x, y) == colour; };
    };
    ASSERT_TRUE(ClickUntil(*run, screen, BgmStepColumn(kLouder), kBgmStepsRow,
                           shows(BgmStepColumn(kLouder - 1), kBgmStepsRow, kStepChosen)))
        << run->said;
    ASSERT_TRUE(ClickUntil(*run, screen, MessageSpeedColumn(0), kMessageSpeedRow,
                           shows(MessageSpeedColumn(2), kMessageSpeedRow, kSpeedNotChosen)))
        << run->said;
    if (GetParam() == DisplayLost::WindowDestroyed) {
      ASSERT_TRUE(screen.DestroyWindowOf(run->pid)) << run->said;
    }
  }
  if (GetParam() != DisplayLost::WindowDestroyed) own->End(GetParam() == DisplayLost::ServerKilled ? SIGKILL : SIGTERM);
  ExpectClosedInOrder(*run, COrvaneApp::kExitNoDisplay,
                      GetParam() == DisplayLost::WindowDestroyed ? "another program destroyed its window"
                                                                 : "(DISPLAY=" + name + ") was lost");
  EXPECT_EQ(Stored("messagespeed"), 0) << "the message speed chosen was lost";
  EXPECT_EQ(Stored("bgmvolume"), kLouder);
}

INSTANTIATE_TEST_SUITE_P(SessionEnd, LostDisplayOverTheOptionsTest,
                         testing::Values(DisplayLost::ServerTerminated, DisplayLost::ServerKilled,
                                         DisplayLost::WindowDestroyed),
                         [](const testing::TestParamInfo<DisplayLost>& info) {
                           switch (info.param) {
                             case DisplayLost::ServerTerminated: return "XServerTerminated";
                             case DisplayLost::ServerKilled: return "XServerKilled";
                             default: return "WindowDestroyed";
                           }
                         });

namespace {

// The yes button of the question the game asks (tools/orvtools/sampledialog.py): a point near
// its top left corner, and its colour.
constexpr int kYesColumn = 340, kYesRow = 338;
constexpr TestSupport::Rgb kYes{40, 110, 40};

class GameWindowClosedTest : public SessionEndOnTheOptionsScreen {
protected:
  static void SetUpTestSuite() { SetUpSuiteWith({}); }
};

}  // namespace

// The player closes the game window and answers yes to the question of the end: the game
// closes in order and says nothing.
TEST_F(GameWindowClosedTest, TheGameClosesInOrderOnceThePlayerSaysYes) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + server->Name(), kClickOnFocus}, kFirstFrame);
  ASSERT_TRUE(run);
  const TestSupport::XScreenReader screen(server->Name());
  ASSERT_TRUE(screen.CloseWindowOf(run->pid)) << run->said;
  ASSERT_TRUE(run->Await([&] { return screen.PixelOf(run->pid, kYesColumn, kYesRow) == kYes; }))
      << "the game asked nothing, or ended:\n"
      << run->said;
  ASSERT_TRUE(screen.ClickWindowOf(run->pid, kYesColumn, kYesRow)) << run->said;
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(*run, 0));
  EXPECT_TRUE(run->Lines().empty()) << run->said;
  ExpectTheClosesWrites();
}

namespace {

// The debug window's title (cp932, as the game's texts are).
constexpr const char* kDebugWindowTitle = "デバッグウィンドウ";

// How the game's second window goes.
enum class SecondWindowGone { ClosedByThePlayer, DestroyedByAnotherProgram, DestroyedAsTheGameCloses };

constexpr const char* kRefused = "The window system refused a request of the game";

// The debug window open beside the game window, on a desktop whose window manager frames them.
class SecondWindowGoneTest : public SessionEndOnTheOptionsScreen,
                             public testing::WithParamInterface<SecondWindowGone> {
protected:
  static void SetUpTestSuite() {
    SetUpSuiteWith({"DebugWindow=1"});
    if (!server->Name().empty()) manager = std::make_unique<TestSupport::XWindowManager>(server->Name());
  }
  static void TearDownTestSuite() {
    manager.reset();
    SessionEndOnTheOptionsScreen::TearDownTestSuite();
  }

  // The debug window gone, the game plays on: its window shows a later change of the player's,
  // which is stored, and its close's work is not done.
  static void ExpectPlayingOn(GameRun& run, const TestSupport::XScreenReader& screen, const std::string& debugWindow) {
    ASSERT_TRUE(run.Await([&] { return !screen.HasWindowOf(run.pid, debugWindow); }))
        << "the debug window stayed, or the game ended:\n"
        << run.said;
    // A game stuck on the window it lost takes no click.
    ASSERT_TRUE(
        ClickUntil(run, screen, BgmStepColumn(kLouder), kBgmStepsRow, [] { return Stored("bgmvolume") == kLouder; }))
        << "the music's new level was not stored:\n"
        << run.said;
    // The new level shown, or the refusals going on instead.
    const auto shown = [&] { return screen.PixelOf(run.pid, BgmStepColumn(kLouder - 1), kBgmStepsRow) == kStepChosen; };
    run.Await([&] { return shown() || run.TimesSaid(kRefused) > 1; });
    EXPECT_TRUE(shown()) << "the game window did not show the music's new level:\n" << run.said;
    EXPECT_TRUE(std::filesystem::exists(saves + kQuickSavePicture))
        << "the close's work was done before the close: the quick save's picture is gone";
  }

  static inline std::unique_ptr<TestSupport::XWindowManager> manager;
};

// The player closes the window in one game, another program destroys it in the others. What the
// video library finds of a window destroyed under it differs from game to game (it reads
// attributes the X server no longer has): the destruction as the game closes is seen by several.
std::vector<SecondWindowGone> SecondWindowCases() {
  constexpr std::size_t kGamesClosingOverIt = 4;
  std::vector<SecondWindowGone> cases{SecondWindowGone::ClosedByThePlayer, SecondWindowGone::DestroyedByAnotherProgram};
  cases.insert(cases.end(), kGamesClosingOverIt, SecondWindowGone::DestroyedAsTheGameCloses);
  return cases;
}

std::string SecondWindowCaseName(const testing::TestParamInfo<SecondWindowGone>& info) {
  switch (info.param) {
    case SecondWindowGone::ClosedByThePlayer: return "ClosedByThePlayer";
    case SecondWindowGone::DestroyedByAnotherProgram: return "DestroyedByAnotherProgram";
    default: return "DestroyedAsTheGameCloses" + std::to_string(info.index - 1);
  }
}

}  // namespace

// Only the game window's end ends the game: the debug window closed, or destroyed under the
// game, is gone for it. The game plays on, and says at most once that the window system refused
// a request of it (one on the destroyed window, made before it learnt so); a termination signal
// then closes it with the close's writes and status 0. So it does when the window is destroyed
// just as the game is asked to close (a session's end may do both), before it could let it go.
TEST_P(SecondWindowGoneTest, LeavesTheGameToPlayOnAndClose) {
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  if (!manager->Running()) GTEST_SKIP() << "openbox is not installed or did not start";
  auto run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + server->Name(), kClickOnFocus}, kFirstFrame);
  ASSERT_TRUE(run);
  const TestSupport::XScreenReader screen(server->Name());
  const std::string debugWindow = Utility::ToUtf8(kDebugWindowTitle);
  if (GetParam() == SecondWindowGone::DestroyedAsTheGameCloses) {
    // Held stopped, the game learns both at once.
    kill(run->pid, SIGSTOP);
    const bool destroyed = screen.DestroyWindowOf(run->pid, debugWindow);
    kill(run->pid, SIGTERM);
    kill(run->pid, SIGCONT);
    ASSERT_TRUE(destroyed) << run->said;
  } else {
    ASSERT_TRUE(GetParam() == SecondWindowGone::ClosedByThePlayer ? screen.CloseWindowOf(run->pid, debugWindow)
                                                                  : screen.DestroyWindowOf(run->pid, debugWindow))
        << run->said;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayingOn(*run, screen, debugWindow));
    kill(run->pid, SIGTERM);
  }

  int status = 0;
  ASSERT_TRUE(run->End(status)) << "the game ran on:\n" << run->said;
  EXPECT_NE(run->said.find("The game ends: it was asked to (SIGTERM)."), std::string::npos) << run->said;
  EXPECT_LE(run->TimesSaid(kRefused), 1u) << run->said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run->said;
  ExpectTheClosesWrites();
}

INSTANTIATE_TEST_SUITE_P(SessionEnd, SecondWindowGoneTest, testing::ValuesIn(SecondWindowCases()),
                         SecondWindowCaseName);

namespace {

// How the game window came to be without the keyboard focus while no window manager runs to
// give it back: the window manager ended under the game (asked to, or killed), or, on a desktop
// that never had one, the window was unmapped and mapped again.
enum class FocusLost { WindowManagerTerminated, WindowManagerKilled, HiddenAndShownWithoutOne };

constexpr auto kFocusKept = TestSupport::XScreenReader::Focus::Kept;
// The sound effects' steps, in the columns of the music's, and a level quieter than the
// template's.
constexpr int kSeStepsRow = 223, kQuieter = 1;
int SeStepColumn(int level) { return BgmStepColumn(level); }

// The game on the options screen of a desktop of its own, which loses its window manager or
// never had one.
class NoWindowManagerTest : public SessionEndOnTheOptionsScreen, public testing::WithParamInterface<FocusLost> {
protected:
  static void SetUpTestSuite() { SetUpSuiteWith({}); }

  void SetUp() override {
    SessionEndOnTheOptionsScreen::SetUp();
    own = std::make_unique<TestSupport::VirtualXDisplay>();
    ASSERT_FALSE(own->Name().empty()) << "Xvfb did not start";
    if (GetParam() != FocusLost::HiddenAndShownWithoutOne) {
      manager = std::make_unique<TestSupport::XWindowManager>(own->Name());
      if (!manager->Running()) GTEST_SKIP() << "openbox is not installed or did not start";
    }
    run = StartGame({"SDL_VIDEODRIVER=x11", "DISPLAY=" + own->Name(), kClickOnFocus}, kFirstFrame);
    ASSERT_TRUE(run);
    screen = std::make_unique<TestSupport::XScreenReader>(own->Name());
    switch (GetParam()) {
      case FocusLost::WindowManagerTerminated: manager->End(SIGTERM); break;
      case FocusLost::WindowManagerKilled: manager->End(SIGKILL); break;
      default: ASSERT_TRUE(screen->HideAndShowWindowOf(run->pid)) << run->said;
    }
    // The X server hands the focus to its fallback, where the keys go to the window under the
    // pointer, and the game window shows again.
    ASSERT_TRUE(run->Await([&] { return screen->NoWindowHasFocus() && screen->HasWindowOf(run->pid); }))
        << "a window kept the focus, or the game ended:\n"
        << run->said;
  }
  // The game still closes as asked. The reader goes before its X server, whose end would
  // end a client that closes its connection after.
  void TearDown() override {
    screen.reset();
    if (run && run->pid > 0) {
      kill(run->pid, SIGTERM);
      int status = 0;
      EXPECT_TRUE(run->End(status)) << "the game ran on:\n" << run->said;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run->said;
    }
    run.reset();
    manager.reset();
    own.reset();
  }

  // The music's new level, clicked, is stored and shown.
  bool MusicClickTaken(int level) const {
    const auto shown = [&] { return screen->PixelOf(run->pid, BgmStepColumn(level - 1), kBgmStepsRow) == kStepChosen; };
    return ClickUntil(*run, *screen, BgmStepColumn(level), kBgmStepsRow,
                      [&] { return Stored("bgmvolume") == level && shown(); }, kFocusKept);
  }
  bool LouderClickTaken() const { return MusicClickTaken(kLouder); }

  // Another program's window takes the focus, the sound effects' quieter level is clicked, and
  // that window goes again: the focus falls back to the X server's.
  void ClickWhileAnotherWindowHoldsTheFocus() {
    ASSERT_TRUE(screen->HoldFocus()) << "the reader's window could not take the focus";
    ASSERT_TRUE(screen->ClickWindowOf(run->pid, SeStepColumn(kQuieter), kSeStepsRow, kFocusKept)) << run->said;
    // Taken in before the other window goes, which keeps the focus.
    ASSERT_TRUE(screen->PingWindowOf(run->pid)) << "the game did not answer:\n" << run->said;
    EXPECT_TRUE(screen->HoldsFocus()) << "the game took the focus from another program's window";
    // The pointer stays where the click was for a few of the game's frames: a click taken
    // wrongly is read there (a press is read where the pointer is at the frame that reads it).
    const timespec frames{0, 200000000};
    nanosleep(&frames, nullptr);
    screen->ReleaseFocus();
  }

  std::unique_ptr<TestSupport::VirtualXDisplay> own;
  std::unique_ptr<TestSupport::XWindowManager> manager;
  std::unique_ptr<GameRun> run;
  std::unique_ptr<TestSupport::XScreenReader> screen;
};

std::string FocusLostName(const testing::TestParamInfo<FocusLost>& info) {
  switch (info.param) {
    case FocusLost::WindowManagerTerminated: return "WindowManagerTerminated";
    case FocusLost::WindowManagerKilled: return "WindowManagerKilled";
    default: return "HiddenAndShownWithoutOne";
  }
}

}  // namespace

// While no window holds the focus, a click on the game window is taken, as in a game started
// without a window manager: the click itself, and the window holds the focus from then on.
TEST_P(NoWindowManagerTest, AClickOnTheGameWindowIsTaken) {
  EXPECT_TRUE(LouderClickTaken()) << "the click was not taken:\n" << run->said;
  EXPECT_TRUE(screen->WindowOfHasFocus(run->pid)) << "the game window did not take the focus";
}

// While another program's window holds the focus, the game takes no click; once that window
// is gone and no window holds the focus, it takes the next one. So it is after the game window
// took the focus on such a click and another program's window took it away again.
TEST_P(NoWindowManagerTest, AnotherProgramsFocusedWindowKeepsTheGamesInputOff) {
  ASSERT_NE(Stored("sevolume"), kQuieter) << "the template's level";
  ASSERT_NO_FATAL_FAILURE(ClickWhileAnotherWindowHoldsTheFocus());
  ASSERT_TRUE(LouderClickTaken()) << "the click was not taken once the other window was gone:\n" << run->said;
  // The options are written whole as the music's level changes.
  EXPECT_NE(Stored("sevolume"), kQuieter) << "a click made while another program's window held the focus was taken";

  ASSERT_TRUE(screen->WindowOfHasFocus(run->pid)) << "the game window did not take the focus";
  ASSERT_NO_FATAL_FAILURE(ClickWhileAnotherWindowHoldsTheFocus());
  ASSERT_TRUE(MusicClickTaken(kLoudest)) << "the click was not taken once the other window was gone again:\n"
                                         << run->said;
  EXPECT_NE(Stored("sevolume"), kQuieter)
      << "a click made while another program's window held the focus the game window had taken was taken";
}

INSTANTIATE_TEST_SUITE_P(SessionEnd, NoWindowManagerTest,
                         testing::Values(FocusLost::WindowManagerTerminated, FocusLost::WindowManagerKilled,
                                         FocusLost::HiddenAndShownWithoutOne),
                         FocusLostName);
