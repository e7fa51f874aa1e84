#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "harness/ToolRunner.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptCommand.h"
#include "scenes/SceneManager.h"
#include "support/LogText.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"

// A folder script (run as BuildGame runs one) that changes a copy of the sample game.
struct SampleGameScript {
  const char* text;
};

// The sample game with the play screen as its first scene.
inline constexpr SampleGameScript kSamplePlayScreenGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "ScenarioScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)"};

// The same with the sample scenery's layers placed (tools/orvtools/samplescenery.py).
inline constexpr SampleGameScript kSampleSceneryPlayScreenGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, samplescenery, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
samplescenery.place_layers(tree)
tree["System"]["StartSceneName"] = "ScenarioScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)"};

// The fixture of script commands and of scenes started as the game's first scene: a game
// folder built once per test suite by a Python script (run with the tools folder and the
// game folder as its arguments), and the whole engine started on it headless for each
// test, its first scene a `SceneClass`. Commands run on it tag by tag (`RunTags`); the
// mouse moves and clicks a frame at a time (`MoveTo`, `ClickAt`), and the screen's pixels
// are read once after each run of frames (`Frames`, `At`).
template <class SceneClass>
class SceneGameTest : public testing::Test {
protected:
  static void BuildGame(const std::string& name, const char* script) {
    folder = SuiteFolder(name);
    ASSERT_TRUE(RunFolderScript(script, folder));
  }
  static void BuildGame(const std::string& name, SampleGameScript script, SampleGameOptions options = {}) {
    folder = SuiteFolder(name);
    ASSERT_TRUE(BuildSampleGame(folder, {}, options));
    ASSERT_TRUE(RunFolderScript(script.text, folder));
  }

  // Starts the engine (on the suite's game unless told another) and runs the first frames.
  void StartEngine(int frames, const std::string& game = folder) {
    harness = std::make_unique<Harness>(game + "/Program");
    ASSERT_TRUE(harness->Start());
    scene = dynamic_cast<SceneClass*>(Scenes::SceneManager::GetInstance()->currentScene);
    ASSERT_NE(scene, nullptr);
    harness->RunFrames(frames);
  }
  void TearDown() override { harness.reset(); }

  // Every tag of the line, run by its command on the scene; the last one's result.
  Scenario::StateId RunTags(const std::string& line) {
    std::vector<std::unique_ptr<Scenario::Element>> elements;
    Scenario::ElementParser().Parse(line, elements);
    Scenario::StateId result = Scenario::StateId::Playing;
    for (const auto& element : elements)
      if (Scenario::ScriptCommand* command = Scenario::CommandManager::GetInstance()->Find(element->name))
        result = command->Execute(scene, *element);
    return result;
  }
  void Click(int x, int y) { harness->Click(x, y); }

  void Frames(int count) {
    harness->RunFrames(count);
    shown.pixels.clear();
  }
  // The cursor moved there, then a frame.
  void MoveTo(int x, int y) {
    harness->input->MoveCursor(x, y);
    Frames(1);
  }
  // The cursor moved there, the left button pressed and released, a frame each.
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    harness->input->PressButton(0);
    Frames(1);
    harness->input->ReleaseButton(0);
    Frames(1);
  }
  // The screen as drawn by the last frame run through `Frames`.
  const TestSupport::ScreenPixels& Shown() {
    if (shown.pixels.empty()) {
      EXPECT_TRUE(harness->ReadScreen(shown.pixels, shown.width, shown.height));
    }
    return shown;
  }
  TestSupport::Rgb At(int x, int y) { return Shown().At(x, y); }
  // How many pixels of the rectangle show the colour.
  int PixelsOf(const TestSupport::Rgb& colour, int left, int top, int width, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) count += At(x, y) == colour ? 1 : 0;
    return count;
  }
  // Saves the screen as a picture in the tests' output folder, for a person to look at.
  void Shoot(const std::string& name) {
    const std::string shots = ORVANE_TEST_OUTPUT "/screens";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(harness->SaveScreenPng(shots + "/" + name + ".png"));
  }
  // The engine's log since it started or was last cleared, as the debug window shows it.
  std::string Log() const { return TestSupport::LogText(harness->log); }
  void ClearLog() { harness->log.Clear(); }

  static inline std::string folder;
  std::unique_ptr<Harness> harness;
  SceneClass* scene = nullptr;

private:
  TestSupport::ScreenPixels shown;

  // The suite's game folder, in a scratch folder kept until the process ends.
  static std::string SuiteFolder(const std::string& name) {
    static const TestSupport::TestFolder scratch(name);
    return scratch.Path() + name;
  }
};
