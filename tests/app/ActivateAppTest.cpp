#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "harness/Harness.h"
#include "input/ScreenMapping.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"

namespace {

// The whole engine in full screen (the headless desktop, 1024 x 768, holds the 1024 x 576
// game), then the application loses the focus.
class ActivateAppTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(base + "Program");
    harness = std::make_unique<Harness>(base + "Program");
    ASSERT_TRUE(harness->Start());
    // Frames are drawn, and the device reset, only under a scene.
    auto* scenes = Scenes::SceneManager::GetInstance();
    scenes->currentScene = scenes->RegisterScene(std::make_unique<Scenes::Scene>());
    harness->RunFrames(2);
    Variable::Preference::GetInstance()->fullscreen = 1;
    Scenes::SceneManager::GetInstance()->ApplyVolume();
    harness->RunFrames(2);
    ASSERT_EQ(Graphics().presentParameters.Windowed, 0);
  }
  void TearDown() override {
    harness.reset();
  }

  static Drawing::DirectXGraphics& Graphics() { return *Drawing::DirectXGraphics::GetInstance(); }
  static CMainFrame& Frame() { return *theApp.GetMainWnd(); }

  const TestSupport::TestFolder scratch{"activate"};
  const std::string base = scratch.Path();
  std::unique_ptr<Harness> harness;
};

TEST_F(ActivateAppTest, FullScreenMappingReachesTheInputSide) {
  Input::ScreenMapping mapping = Input::ScreenMapping::Current();
  EXPECT_EQ(mapping.windowed, 0);
  EXPECT_EQ(mapping.displayWidth, 1024);
  EXPECT_EQ(mapping.displayHeight, 768);
  EXPECT_EQ(mapping.gameWidth, 1024);
  EXPECT_EQ(mapping.gameHeight, 576);
  EXPECT_EQ(mapping.ToGame({512, 96}).y, 0);
}

TEST_F(ActivateAppTest, DeactivationReturnsToAWindowAndClearsTheOption) {
  Frame().OnActivateApp(true);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 0);

  Frame().OnActivateApp(false);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_TRUE(Graphics().resetPending);
  EXPECT_EQ(Variable::Preference::GetInstance()->fullscreen, 0);
  harness->RunFrames(2);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_EQ(Graphics().device->GetBackBuffer()->Width(), 1024);
  EXPECT_EQ(Graphics().device->GetBackBuffer()->Height(), 576);
}

TEST_F(ActivateAppTest, DeactivationAfterTheQuitWasConfirmedKeepsTheOption) {
  Frame().closeAllowed = 1;
  Frame().OnActivateApp(false);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_EQ(Variable::Preference::GetInstance()->fullscreen, 1);
}

}  // namespace
