#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"

// A game folder built once per test suite by a Python script (run with the tools folder
// and the game folder as its arguments), and the whole engine started on it headless for
// each test, its first scene a `SceneClass`.
template <class SceneClass>
class SceneGameTest : public testing::Test {
protected:
  static void BuildGame(const std::string& name, const char* script) {
    static const TestSupport::TestFolder scratch(name);
    folder = scratch.Path() + name;
    ASSERT_TRUE(RunFolderScript(script, folder));
  }

  // Starts the engine and runs the first frames.
  void StartEngine(int frames) {
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    scene = dynamic_cast<SceneClass*>(Scenes::SceneManager::GetInstance()->currentScene);
    ASSERT_NE(scene, nullptr);
    harness->RunFrames(frames);
  }
  void TearDown() override { harness.reset(); }

  static inline std::string folder;
  std::unique_ptr<Harness> harness;
  SceneClass* scene = nullptr;
};
