#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"

// The sample game with scripts of the test's own beside the sample script, the whole
// engine started on it headless and a new play screen current at once, its conductor
// ready for `Start`.
class PlayScreenGame : public testing::Test {
protected:
  struct Script {
    std::string name;
    std::vector<std::string> lines;  // source text, written as the game's scripts are
  };

  void StartGame(const std::vector<Script>& scripts) {
    folder = scratch.Path() + "play-game";
    std::vector<ExtraScript> extras;
    for (const Script& script : scripts) extras.push_back({script.name + ".qz", script.lines});
    ASSERT_TRUE(BuildSampleGame(folder, extras));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    play = dynamic_cast<Scenes::ScenarioScene*>(MakeSceneCurrent("ScenarioScene"));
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
  // The cursor moved there, then the left button pressed and released there.
  void Click(int x, int y) {
    harness->input->MoveCursor(x, y);
    harness->RunFrames(1);
    harness->input->PressButton(0);
    harness->RunFrames(1);
    harness->input->ReleaseButton(0);
    harness->RunFrames(1);
  }

  const TestSupport::TestFolder scratch{"play-screen-game"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  Scenes::ScenarioScene* play = nullptr;
};
