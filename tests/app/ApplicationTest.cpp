#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/OrvaneApp.h"
#include "debug/DebugManager.h"
#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "harness/ToolRunner.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "platform/system/InstanceLock.h"
#include "platform/window/MainWindow.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "support/LogText.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/XDisplays.h"
#include "variables/Preference.h"

namespace {

class ApplicationTest : public testing::Test {
protected:
  ApplicationTest() { std::filesystem::create_directories(game.Path() + "Program"); }

  const TestSupport::TestFolder game{"application"};
  Harness harness{game.Path() + "Program"};
};

}  // namespace

TEST_F(ApplicationTest, StartUpCreatesTheManagersAndShutDownRemovesThem) {
  ASSERT_TRUE(harness.Start());
  EXPECT_NE(IO::FileManager::GetInstance(), nullptr);
  EXPECT_NE(Setting::SettingManager::GetInstance(), nullptr);
  EXPECT_NE(Scenes::SceneManager::GetInstance(), nullptr);
  EXPECT_NE(Debug::DebugManager::GetInstance(), nullptr);
  EXPECT_EQ(IO::FileManager::GetInstance()->baseFolder, game.Path());
  EXPECT_EQ(Platform::MainWindow(), theApp.GetMainWnd());

  harness.RunFrames(5);
  EXPECT_TRUE(harness.Running());
  harness.Stop();
  EXPECT_EQ(Platform::MainWindow(), nullptr);
  EXPECT_EQ(IO::FileManager::GetInstance(), nullptr);
  EXPECT_EQ(Setting::SettingManager::GetInstance(), nullptr);
  EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr);
  EXPECT_EQ(Debug::DebugManager::GetInstance(), nullptr);
}

// The databases open beside the graphics device's start: the scenes get them opened, and
// what went wrong on the way is said as before, once.
TEST_F(ApplicationTest, StartUpHandsTheScenesTheDatabasesItOpenedAndSaysOnceWhatIsMissing) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(harness.Start());
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* database : {"gamedata.qzed", "savedata.qzed"}) {
    const std::string missing = std::string(database) + " cannot be read: it is missing";
    const auto first = log.find(missing);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(missing, first + 1), std::string::npos) << log;
  }

  const auto* dataBases = IO::DataBaseManager::GetInstance();
  ASSERT_NE(dataBases, nullptr);
  EXPECT_FALSE(dataBases->gameData.IsOpen());
  // Without its template, no save database is made.
  EXPECT_FALSE(dataBases->saveData.IsOpen());
  EXPECT_TRUE(dataBases->history.IsOpen());
  harness.RunFrames(2);
  EXPECT_TRUE(harness.Running());
  harness.Stop();
  EXPECT_EQ(IO::DataBaseManager::GetInstance(), nullptr);
}

TEST_F(ApplicationTest, WithoutSettingsTheGameRunsAt60FramesAnd1024x576) {
  ASSERT_TRUE(harness.Start());
  const auto& system = Setting::SettingManager::GetInstance()->system;
  EXPECT_EQ(system.gameFps, 60);
  EXPECT_EQ(system.window.size.width, 1024);
  EXPECT_EQ(system.window.size.height, 576);
  EXPECT_FLOAT_EQ(theApp.GetMainWnd()->view.frameGate.interval, static_cast<float>(1000.0 / 60));
  int width = 0, height = 0;
  theApp.GetMainWnd()->GetWindow().GetClientSize(width, height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 576);
}

TEST_F(ApplicationTest, FirstFrameRunsOnlyOnceAnIntervalHasPassed) {
  ASSERT_TRUE(harness.Start());
  auto& gate = theApp.GetMainWnd()->view.frameGate;
  std::uint32_t start = gate.lastFrameTime;
  harness.RunFrames(1, 16);
  EXPECT_EQ(gate.lastFrameTime, start);
  harness.RunFrames(1, 1);
  EXPECT_EQ(gate.lastFrameTime, start + 16);
}

TEST_F(ApplicationTest, SecondInstanceEndsAtOnceWithoutAWindow) {
  Platform::InstanceLock first;
  ASSERT_TRUE(first.Acquire(COrvaneApp::kMutexName));
  EXPECT_FALSE(harness.Start());
  EXPECT_EQ(theApp.GetMainWnd(), nullptr);
  first.Release();
  EXPECT_TRUE(harness.Start());
}

// A runtime folder that does not exist, as `XDG_RUNTIME_DIR=/run/user/4242 orvane` names, is
// no other game: the game starts, and still keeps a second one out.
TEST_F(ApplicationTest, ARuntimeFolderThatCannotHoldTheLockIsNoReasonNotToStart) {
  const TestSupport::ScopedVariable runtime("XDG_RUNTIME_DIR", (game.Path() + "gone/").c_str());
  ASSERT_TRUE(harness.Start());
  Platform::InstanceLock second;
  EXPECT_FALSE(second.Acquire(COrvaneApp::kMutexName));
  harness.Stop();
  EXPECT_TRUE(second.Acquire(COrvaneApp::kMutexName));
}

// A game that does not end fails the test instead of hanging it.
TEST_F(ApplicationTest, SecondStartOfTheGameProgramSaysInOneLineThatTheGameIsAlreadyRunning) {
  Platform::InstanceLock first;
  ASSERT_TRUE(first.Acquire(COrvaneApp::kMutexName));
  int exitCode = -1;
  std::string output;
  EXPECT_FALSE(RunProgram({ORVANE_GAME_BINARY}, 120, exitCode, output));
  EXPECT_EQ(exitCode, COrvaneApp::kExitAlreadyRunning);
  EXPECT_EQ(output, "orvane: The game is already running.\n");
}

// Without a display the game would run unseen; a game that does not end fails the test.
TEST_F(ApplicationTest, WithoutADisplayTheGameProgramEndsAtOnceWithOneLine) {
  int exitCode = 0;
  std::string output;
  EXPECT_FALSE(RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", ORVANE_GAME_BINARY},
                          120, exitCode, output));
  EXPECT_GT(exitCode, 0);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find("DISPLAY"), std::string::npos) << output;
}

// On a display no X server answers, whether the X11 driver is asked for or SDL chooses (and
// would fall back to one that shows nothing), the start fails naming the display, and the
// one-game lock is free again.
TEST_F(ApplicationTest, OnADisplayThatIsNotThereTheGameProgramFailsNamingIt) {
  const std::string display = TestSupport::UnusedXDisplay();
  for (const std::vector<std::string>& driver : {std::vector<std::string>{"-u", "SDL_VIDEODRIVER"},
                                                 std::vector<std::string>{"SDL_VIDEODRIVER=x11"}}) {
    std::vector<std::string> command = {"env", "-u", "WAYLAND_DISPLAY"};
    command.insert(command.end(), driver.begin(), driver.end());
    command.insert(command.end(), {"DISPLAY=" + display, ORVANE_GAME_BINARY});
    int exitCode = 0;
    std::string output;
    EXPECT_FALSE(RunProgram(command, 120, exitCode, output)) << driver.back();
    EXPECT_EQ(exitCode, COrvaneApp::kExitNoDisplay) << driver.back();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find(display), std::string::npos) << output;
  }
  Platform::InstanceLock after;
  EXPECT_TRUE(after.Acquire(COrvaneApp::kMutexName));
}

// A termination signal ends the game as a confirmed close does, options saved, with no
// dialog asking first.
TEST(ApplicationSignalTest, ATerminationSignalEndsTheGameAsAConfirmedCloseDoes) {
  const TestSupport::TestFolder scratch("signals");
  const std::string game = scratch.Path() + "game";
  ASSERT_TRUE(BuildSampleGame(game));
  for (const auto& [signal, level] : {std::pair{SIGTERM, 2}, std::pair{SIGINT, 5}}) {
    {
      Harness harness(game + "/Program");
      ASSERT_TRUE(harness.Start());
      harness.RunFrames(2);
      Variable::Preference::GetInstance()->bgmvolume = level;
      raise(signal);
      harness.RunFrames(1);
      EXPECT_FALSE(harness.Running()) << signal;
      EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr) << signal;
    }
    Harness again(game + "/Program");
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(Variable::Preference::GetInstance()->bgmvolume, level) << signal;
  }
}

namespace {

class QuitProbe : public Scenes::Scene {
public:
  void OnQuitButton(Controls::Control* control) override {
    ++asked;
    if (confirm) Scene::OnQuitButton(control);
  }
  int asked = 0;
  bool confirm = false;
};

}  // namespace

TEST_F(ApplicationTest, CloseRequestAsksTheSceneAndClosesOnlyAfterConfirmation) {
  ASSERT_TRUE(harness.Start());
  auto* sceneManager = Scenes::SceneManager::GetInstance();
  auto& probe = static_cast<QuitProbe&>(*sceneManager->RegisterScene(std::make_unique<QuitProbe>()));
  sceneManager->currentScene = &probe;

  CMainFrame* frame = theApp.GetMainWnd();
  frame->PostCloseMessage();
  harness.RunFrames(2);
  EXPECT_EQ(probe.asked, 1);
  EXPECT_TRUE(harness.Running());
  EXPECT_EQ(frame->closeAllowed, 0);

  probe.confirm = true;
  frame->PostCloseMessage();
  harness.RunFrames(1);
  EXPECT_EQ(probe.asked, 2);
  EXPECT_EQ(frame->closeAllowed, 0);
  ASSERT_NE(sceneManager->dialog, nullptr);
  EXPECT_EQ(sceneManager->dialog->GetName(), "GameEnd");
  sceneManager->dialog->SetResult(Scenes::kDialogYes);
  harness.RunFrames(1);
  EXPECT_EQ(frame->closeAllowed, 1);
  // The confirmation posted the close message again; it closes the window.
  if (harness.Running()) sceneManager->currentScene = nullptr;
  harness.RunFrames(1);
  EXPECT_FALSE(harness.Running());
}

TEST_F(ApplicationTest, CloseRequestWithNoSceneClosesTheWindow) {
  ASSERT_TRUE(harness.Start());
  theApp.GetMainWnd()->PostCloseMessage();
  harness.RunFrames(1);
  EXPECT_FALSE(harness.Running());
  EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr);
}

namespace {

// The start scene is made during start-up and initialized by the first frame.
struct FailingStart : Scenes::Scene {
  FailingStart() { throw std::runtime_error("scene start fault"); }
};
ORVANE_REGISTER(Scenes::SceneRegistrar, "FailingStart", &Scenes::MakeScene<FailingStart>);

}  // namespace

TEST(ApplicationStartUpTest, AFaultInsideStartUpIsLoggedAndTheGameRuns) {
  const TestSupport::TestFolder programFolder("failing-start");
  std::string program = programFolder.Path() + "Program/";
  ASSERT_TRUE(RunTool("orvtools/settingsfile.py", {"--out", program, "--set", "System.StartSceneName=FailingStart"}));
  Harness harness(program);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(harness.Start());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Start-up stopped: scene start fault"), std::string::npos);
  EXPECT_FLOAT_EQ(theApp.GetMainWnd()->view.frameGate.interval, 1000.0f / 60);
  harness.RunFrames(3);
  EXPECT_TRUE(harness.Running());
  harness.Stop();
  EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr);
}

TEST_F(ApplicationTest, AnExceptionInAFrameIsCaughtAndTheNextFrameRuns) {
  struct Throwing : Scenes::Scene {
    void Update() override {
      ++updates;
      if (updates == 1) throw std::runtime_error("frame fault");
    }
    int updates = 0;
  } scene;
  ASSERT_TRUE(harness.Start());
  Scenes::SceneManager::GetInstance()->currentScene = &scene;
  harness.RunFrames(2);
  EXPECT_EQ(scene.updates, 2);
  EXPECT_TRUE(harness.Running());
  Scenes::SceneManager::GetInstance()->currentScene = nullptr;
}

namespace {

// The sample game with its own executable, starting on its title screen.
constexpr const char* kTitleFirst = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "TitleScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(os.path.join(sys.argv[2], samplegame.PROGRAM), tree)
)";

// tools/orvtools/sampletitle.py: the logo's ground.
constexpr std::uint8_t kLogoGroundBgr[] = {100, 40, 60};

// The game on X servers whose screens are of other depths than the usual 24 bits.
class DisplayDepthTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    scratch = std::make_unique<TestSupport::TestFolder>("display-depths");
    game = scratch->Path() + "depths";
    ASSERT_TRUE(BuildSampleGame(game, {}, {.withExecutable = true}));
    ASSERT_TRUE(RunFolderScript(kTitleFirst, game));
    usualScreen = std::make_unique<TestSupport::VirtualXDisplay>(kUsualScreen);
  }
  static void TearDownTestSuite() {
    usualScreen.reset();
    scratch.reset();
  }

  // The display of an X server with the screen; the usual one is the suite's, any other is
  // started into `own`. Empty when the server could not start.
  static std::string DisplayWith(const std::string& screen, std::unique_ptr<TestSupport::VirtualXDisplay>& own) {
    if (screen == kUsualScreen) return usualScreen->Name();
    own = std::make_unique<TestSupport::VirtualXDisplay>(screen);
    return own->Name();
  }

  static bool BlamesAPicture(const std::string& text) { return text.find("TextureException") != std::string::npos; }

  static constexpr const char* kUsualScreen = "1024x768x24";
  static inline std::unique_ptr<TestSupport::TestFolder> scratch;
  static inline std::string game;
  static inline std::unique_ptr<TestSupport::VirtualXDisplay> usualScreen;
};

}  // namespace

// The engine draws in pictures of its own format whatever the window's pixels are: on 16
// and 30 bits the title is the one drawn on 24, and no picture is said to have failed.
TEST_F(DisplayDepthTest, OnA16Or30BitDisplayTheGameDrawsTheTitleItDrawsOn24Bits) {
  std::vector<std::uint8_t> drawnOn24;
  for (const char* depth : {"24", "16", "30"}) {
    std::unique_ptr<TestSupport::VirtualXDisplay> own;
    const std::string server = DisplayWith(std::string("1024x768x") + depth, own);
    if (server.empty()) GTEST_SKIP() << "Xvfb could not start a screen of depth " << depth;
    const TestSupport::ScopedVariable driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", server.c_str()),
        wayland("WAYLAND_DISPLAY", nullptr);
    Harness harness(game + "/Program");
    ASSERT_TRUE(harness.Start()) << depth << " bits";
    harness.RunFrames(70);  // the logo faded in
    std::vector<std::uint8_t> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(harness.ReadScreen(screen, width, height)) << depth << " bits: " << TestSupport::LogText(harness.log);
    for (const std::string& line : harness.log.Lines())
      EXPECT_FALSE(BlamesAPicture(line)) << depth << " bits: " << line;
    if (drawnOn24.empty()) {
      const std::size_t logo = (95u * width + 220) * 4;
      ASSERT_TRUE(std::equal(std::begin(kLogoGroundBgr), std::end(kLogoGroundBgr), screen.begin() + logo));
      drawnOn24 = screen;
    } else {
      EXPECT_TRUE(screen == drawnOn24) << depth << " bits";
    }
  }
}

// Where the display cannot give what the game draws with (OpenGL on an 8-bit screen, an
// OpenGL 3.3 context where the driver offers an older one), the start ends at once, as on a
// display that is not there: one line names the display and what it lacks. That holds too with
// a driver that unloads, as the start fails, a library of its own holding what it allocated.
TEST_F(DisplayDepthTest, ADisplayWithoutWhatTheGameDrawsWithEndsTheStartInOneLineNamingIt) {
  // The leak checker walks the whole stack of each allocation: a walk of the frame pointers
  // alone may end in a driver's library that is unloaded by the end, naming no library, where
  // the whole stack names the driver's callers, which stay.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string wholeStacks = std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                                  ":fast_unwind_on_malloc=0";
  const std::string unloaded = scratch->Path() + "driver-library-unloaded";
  const bool unloadingDriverBuilt = *ORVANE_UNLOADING_DRIVER != '\0';
  struct Case {
    const char* screen;
    std::vector<std::string> environment;
    const char* lacking;
    bool unloading;  // whether the driver's own library must have been unloaded
  } cases[] = {
      {"1024x768x8", {wholeStacks}, "OpenGL", false},
      {"1024x768x24", {wholeStacks, "MESA_GL_VERSION_OVERRIDE=3.0"}, "OpenGL 3.3", false},
      // Loaded before the sanitizer's runtime, which is told not to mind.
      {"1024x768x24",
       {wholeStacks + ":verify_asan_link_order=0", "MESA_GL_VERSION_OVERRIDE=3.0",
        std::string("LD_PRELOAD=") + ORVANE_UNLOADING_DRIVER, "ORVANE_DRIVER_LIBRARY_UNLOADED=" + unloaded},
       "OpenGL 3.3", true},
  };
  for (const Case& c : cases) {
    if (c.unloading && !unloadingDriverBuilt) continue;
    std::unique_ptr<TestSupport::VirtualXDisplay> own;
    const std::string server = DisplayWith(c.screen, own);
    if (server.empty()) GTEST_SKIP() << "Xvfb could not start a screen of " << c.screen;
    std::vector<std::string> command = {"env", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "DISPLAY=" + server};
    command.insert(command.end(), c.environment.begin(), c.environment.end());
    command.push_back(game + "/Program/orvane");
    int exitCode = 0;
    std::string output;
    EXPECT_FALSE(RunProgram(command, 120, exitCode, output)) << c.screen;
    EXPECT_EQ(exitCode, COrvaneApp::kExitNoDisplay) << c.screen << ": " << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("DISPLAY=" + server + ")"), std::string::npos) << output;
    EXPECT_NE(output.find(c.lacking), std::string::npos) << output;
    EXPECT_FALSE(BlamesAPicture(output)) << output;
    if (c.unloading) {
      EXPECT_TRUE(std::filesystem::exists(unloaded)) << "the driver unloaded no library of its own";
    }
  }
  if (!unloadingDriverBuilt)
    GTEST_SKIP() << "a driver that unloads a library of its own was not tried: the library's start is not written "
                    "for this architecture";
}
