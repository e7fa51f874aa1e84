#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "scenes/ScenarioScene.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"

// The sample game with scripts of the test's own beside the sample script, the whole
// engine started on it headless and a new play screen current at once, its conductor
// ready for `Start`. A suite either builds its game once (`BuildSuiteGame`, then
// `StartPlayScreen` in each test) or each test builds its own (`StartGame`). The folder's
// name is the game's company name, under which its saves are kept.
class PlayScreenGame : public testing::Test {
protected:
  static void BuildSuiteGame(const std::string& name, const std::vector<ExtraScript>& scripts = {}) {
    static const TestSupport::TestFolder suites("play-screen-suites");
    folder = suites.Path() + name;
    ASSERT_TRUE(BuildSampleGame(folder, scripts));
  }
  void StartGame(const std::vector<ExtraScript>& scripts, const std::string& name = "play-game") {
    folder = scratch.Path() + name;
    ASSERT_TRUE(BuildSampleGame(folder, scripts));
    StartPlayScreen();
  }
  // `sceneName` is the engine's play screen or one derived from it.
  void StartPlayScreen(const std::string& sceneName = "ScenarioScene") {
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    play = dynamic_cast<Scenes::ScenarioScene*>(MakeSceneCurrent(sceneName));
    ASSERT_NE(play, nullptr);
  }
  void TearDown() override { harness.reset(); }

  // A key pressed and released, a frame each.
  void Key(int key) {
    harness->input->PressKey(key);
    harness->RunFrames(1);
    harness->input->ReleaseKey(key);
    harness->RunFrames(1);
  }
  void Click(int x, int y) { harness->Click(x, y); }

  // The screen as last drawn.
  TestSupport::ScreenPixels Screen() const {
    TestSupport::ScreenPixels screen;
    EXPECT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    return screen;
  }

  static inline std::string folder;
  const TestSupport::TestFolder scratch{"play-screen-game"};
  std::unique_ptr<Harness> harness;
  Scenes::ScenarioScene* play = nullptr;
};
