#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "scenes/SceneManager.h"

// A game folder built once per test suite by a Python script (run with the tools folder
// and the game folder as its arguments), and the whole engine started on it headless for
// each test, its first scene a `SceneClass`.
template <class SceneClass>
class SceneGameTest : public testing::Test {
protected:
  static void BuildGame(const std::string& name, const char* script) {
    folder = std::string(std::getenv("XDG_DATA_HOME")) + "/" + name + "-" + std::to_string(getpid());
    const std::string command = "python3 -c '" + std::string(script) + "' '" ORVANE_TOOLS "' '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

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
