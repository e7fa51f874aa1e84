#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "harness/ScreenGameTest.h"
#include "input/ScreenMapping.h"
#include "io/DataBaseManager.h"
#include "platform/window/MainWindow.h"
#include "platform/window/Window.h"
#include "scenes/ConfigScene.h"
#include "support/ScopedVariable.h"
#include "support/XDisplays.h"
#include "variables/Preference.h"

namespace {

using ScreensTest::Rgb;
using TestSupport::ScopedVariable;

// A screen larger than the game's 1024 x 576 window, of another shape: full screen scales
// the picture by 1.25 and leaves a band of 40 rows above and below it.
constexpr int kScreenWidth = 1280, kScreenHeight = 800, kBand = 40;
// tools/orvtools/samplescreens.py: the options screen's full-screen row, its ON and OFF.
constexpr Input::Point kFullOn{203, 193}, kFullOff{253, 193}, kNowhere{900, 300};
// Buttons the pointer passes over: the message speeds, the voice switch, the back button.
constexpr Input::Point kButtons[] = {{253, 43}, {303, 43}, {203, 163}, {698, 516}};

// The options screen on an X server of its own (Xvfb), with or without a window manager;
// the screen read as a person sees it.
class FullscreenEndToEndTest : public ScreensTest::ScreenTest<Scenes::ConfigScene> {
protected:
  static void SetUpTestSuite() { BuildGame("fullscreen-game", ScreensTest::kBuildGame); }
  static void TearDownTestSuite() { bareServer.reset(); }

  // The X server and, when asked, its window manager; false (the test skipped) when either
  // cannot start. The tests without a window manager share the suite's server.
  bool StartX(bool windowManager) {
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    if (!windowManager && !bareServer) bareServer = std::make_unique<TestSupport::VirtualXDisplay>(screen);
    if (windowManager) managedServer = std::make_unique<TestSupport::VirtualXDisplay>(screen);
    const std::string& name = (windowManager ? managedServer : bareServer)->Name();
    if (name.empty()) return false;
    if (windowManager) {
      manager = std::make_unique<TestSupport::XWindowManager>(name);
      if (!manager->Running()) return false;
    }
    display = std::make_unique<ScopedVariable>("DISPLAY", name.c_str());
    reader = std::make_unique<TestSupport::XScreenReader>(name);
    return reader->Connected();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    reader.reset();
    manager.reset();
    display.reset();
    managedServer.reset();
  }

  static Drawing::DirectXGraphics& Graphics() { return *Drawing::DirectXGraphics::GetInstance(); }
  // A point of the game's picture where the pointer has to be to reach it.
  static Input::Point OnScreen(Input::Point game) { return Input::ScreenMapping::Current().ToScreen(game); }
  void PointAt(Input::Point game) {
    const Input::Point point = OnScreen(game);
    MoveTo(point.x, point.y);
  }
  void Toggle(Input::Point button) {
    const Input::Point point = OnScreen(button);
    ClickAndSettle(point.x, point.y);
  }
  // Runs frames until the condition holds, giving the X server and its window manager time
  // to answer between them; whether it held.
  bool FramesUntil(const std::function<bool()>& condition) {
    return harness->RunUntil([&] {
      usleep(1000);
      return condition();
    }, 600);
  }
  // Frames until the window has the size the engine draws for, and is `width` x `height`.
  void SettleAt(int width, int height) {
    int w = 0, h = 0;
    EXPECT_TRUE(FramesUntil([&] {
      return reader->OwnWindowSize(w, h) && w == width && h == height && Graphics().displayWidth == w &&
             Graphics().displayHeight == h;
    })) << "the window is " << w << "x" << h << ", the engine draws for " << Graphics().displayWidth << "x"
        << Graphics().displayHeight;
    PointAt(kNowhere);
    Frames(3);
  }
  // Frames of the screen as it is until one sends the X server nothing, then a few more, which
  // send nothing either: an unchanged frame asks nothing of the window system, whichever way
  // the window came to its size.
  void ExpectUnchangedFramesSendNothing(const std::string& step) {
    const Platform::Window& window = Platform::MainWindow()->GetWindow();
    std::uint64_t before = 0, after = 0;
    auto sentByFrames = [&](int count) {
      EXPECT_TRUE(window.RequestsSent(before)) << step;
      Frames(count);
      window.RequestsSent(after);
      return after - before;
    };
    int frames = 1;
    while (sentByFrames(1) > 0 && frames < 300) ++frames;
    EXPECT_EQ(after - before, 0u) << step << ": frame " << frames << " of an unchanged screen still sends requests";
    EXPECT_EQ(sentByFrames(10), 0u) << step << ": requests in 10 unchanged frames";
  }
  // The screen as it shows now against a fresh draw of the whole of it, after it was
  // covered and uncovered: they differ nowhere.
  std::vector<std::uint8_t> ExpectNothingStale(const std::string& step) {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> before = reader->Screen(width, height);
    const std::uint64_t shown = Graphics().device->Counts().shown;
    reader->CoverAndUncover();
    EXPECT_TRUE(FramesUntil([&] { return Graphics().device->Counts().shown > shown; })) << step << ": not drawn anew";
    const std::vector<std::uint8_t> fresh = reader->Screen(width, height);
    EXPECT_EQ(before.size(), fresh.size()) << step;
    int stale = 0, firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < before.size() && i < fresh.size(); i += 3) {
      if (before[i] == fresh[i] && before[i + 1] == fresh[i + 1] && before[i + 2] == fresh[i + 2]) continue;
      if (stale++ == 0) {
        firstX = static_cast<int>(i / 3) % width;
        firstY = static_cast<int>(i / 3) / width;
      }
    }
    EXPECT_EQ(stale, 0) << step << ": stale pixels, the first at " << firstX << "," << firstY;
    return fresh;
  }
  // The picture the window shows now, `width` x `height`, is the whole of the one it showed at
  // the game's size, `before`, scaled to that size: of the same colour wherever that one is of
  // one colour all around the point.
  void ExpectScaledPicture(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now, int width,
                           int height) {
    int left = 0, top = 0;
    ASSERT_TRUE(reader->OwnWindowPlace(left, top));
    const auto at = [left, top](const std::vector<std::uint8_t>& screen, int x, int y) {
      const std::size_t i = (static_cast<std::size_t>(top + y) * kScreenWidth + left + x) * 3;
      return i + 2 < screen.size() ? Rgb{screen[i], screen[i + 1], screen[i + 2]} : Rgb{-1, -1, -1};
    };
    constexpr int kStep = 5, kAround = 4;
    int compared = 0, differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; y += kStep) {
      for (int x = 0; x < width; x += kStep) {
        const int gameX = x * 1024 / width, gameY = y * 576 / height;
        const Rgb colour = at(before, gameX, gameY);
        bool even = true;
        for (int nearY = std::max(0, gameY - kAround); even && nearY <= std::min(575, gameY + kAround); ++nearY)
          for (int nearX = std::max(0, gameX - kAround); even && nearX <= std::min(1023, gameX + kAround); ++nearX)
            even = at(before, nearX, nearY) == colour;
        if (!even) continue;
        ++compared;
        if (at(now, x, y) != colour && differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    EXPECT_GT(compared, width / kStep * (height / kStep) / 2) << "points of one colour around them";
    EXPECT_EQ(differing, 0) << "points of " << compared << " unlike the picture at its size, the first at " << firstX
                            << "," << firstY;
  }
  // Rows of the screen that hold only black.
  static bool Black(const std::vector<std::uint8_t>& screen, int top, int bottom) {
    for (std::size_t i = static_cast<std::size_t>(top) * kScreenWidth * 3;
         i < static_cast<std::size_t>(bottom) * kScreenWidth * 3 && i < screen.size(); ++i)
      if (screen[i] != 0) return false;
    return true;
  }

  // Full screen on from the options screen, then off again.
  void SwitchOnAndOff(bool windowManager) {
    Open("ConfigScene");
    SettleAt(1024, 576);
    ExpectUnchangedFramesSendNothing("in a window");
    Toggle(kFullOn);
    ASSERT_EQ(Variable::Preference::GetInstance()->fullscreen, 1);
    // A window manager carries the request out; without one the window stays as it was.
    if (windowManager) {
      SettleAt(kScreenWidth, kScreenHeight);
      ExpectUnchangedFramesSendNothing("on");
      const std::vector<std::uint8_t> screen = ExpectNothingStale("on");
      EXPECT_TRUE(Black(screen, 0, kBand)) << "the band above the picture";
      EXPECT_TRUE(Black(screen, kScreenHeight - kBand, kScreenHeight)) << "the band below the picture";
    } else {
      SettleAt(1024, 576);
      ExpectUnchangedFramesSendNothing("on, not carried out");
      for (const Input::Point& button : kButtons) PointAt(button);
      ExpectNothingStale("on, not carried out");
    }
    Toggle(kFullOff);
    ASSERT_EQ(Variable::Preference::GetInstance()->fullscreen, 0);
    SettleAt(1024, 576);
    ExpectUnchangedFramesSendNothing("off");
    ExpectNothingStale("off");
    EXPECT_TRUE(harness->Running());
    EXPECT_TRUE(Current());
  }

  static inline std::unique_ptr<TestSupport::VirtualXDisplay> bareServer;
  std::unique_ptr<TestSupport::VirtualXDisplay> managedServer;
  std::unique_ptr<TestSupport::XWindowManager> manager;
  std::unique_ptr<ScopedVariable> display;
  ScopedVariable driver{"SDL_VIDEODRIVER", "x11"};
  std::unique_ptr<TestSupport::XScreenReader> reader;
};

TEST_F(FullscreenEndToEndTest, OnAndOffWithAWindowManagerShowTheWholePictureBandsCleared) {
  if (!StartX(true)) GTEST_SKIP() << "Xvfb or openbox could not start";
  SwitchOnAndOff(true);
}

TEST_F(FullscreenEndToEndTest, OnAndOffWithoutAWindowManagerKeepThePictureRightInTheWindow) {
  if (!StartX(false)) GTEST_SKIP() << "Xvfb could not start";
  SwitchOnAndOff(false);
}

// The option stored on, a start on a display where nobody carries the request out plays in
// its window as it is, and follows it when another program resizes it long after it settled.
TEST_F(FullscreenEndToEndTest, AStartWithTheOptionOnWithoutAWindowManagerPlaysInItsWindowAtTheSizeItIsGiven) {
  if (!StartX(false)) GTEST_SKIP() << "Xvfb could not start";
  StartEngine(1);
  auto& options = *Variable::Preference::GetInstance();
  options.fullscreen = 1;
  ASSERT_TRUE(options.Serialize(IO::DataBaseManager::GetInstance()->saveData));
  harness.reset();
  Open("ConfigScene");
  ASSERT_EQ(Variable::Preference::GetInstance()->fullscreen, 1);
  for (const Input::Point& button : kButtons) PointAt(button);
  SettleAt(1024, 576);
  const std::vector<std::uint8_t> atGameSize = ExpectNothingStale("start");
  ExpectUnchangedFramesSendNothing("settled");
  ASSERT_TRUE(reader->ResizeOwnWindow(800, 450));
  SettleAt(800, 450);
  ExpectScaledPicture(atGameSize, ExpectNothingStale("resized"), 800, 450);
  EXPECT_TRUE(harness->Running());
}

}  // namespace
