#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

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
    ASSERT_TRUE(RunTool("build_sample_game.py", {"--out", folder}));
    for (const Script& script : scripts) {
      std::vector<std::string> words = {"--out", folder + "/Resource/Scenario/" + script.name + ".qz"};
      for (const std::string& line : script.lines) {
        words.push_back("--line");
        words.push_back(Utility::ToUtf8(line));
      }
      ASSERT_TRUE(RunTool("orvtools/script.py", words));
    }
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    auto* manager = Scenes::SceneManager::GetInstance();
    play = dynamic_cast<Scenes::ScenarioScene*>(manager->CreateScene("ScenarioScene"));
    ASSERT_NE(play, nullptr);
    manager->pendingScenes.remove(play);
    play->Initialize();
    manager->currentScene = play;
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
