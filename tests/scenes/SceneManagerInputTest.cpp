/*
 * Checks that scripted keyboard, cursor, button and wheel input reaches the current scene through
 * the scene manager once the test harness has started the engine. RecordingScene logs each handler
 * call as text and stores the input manager's enabled flag at every Update; its left-press handler
 * clears that flag. The fixture builds the harness on a scratch folder's Program directory, and
 * Start puts the recording scene in place after the engine starts. The test expects the scene
 * manager to be registered once as each listener kind, and the input singleton to be gone after
 * Stop.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "input/InputManager.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"

namespace {

class RecordingScene : public Scenes::Scene {
public:
  void Update() override { enabledAtUpdate.push_back(Input::InputManager::GetInstance()->inputEnabled); }
  void OnLButtonDown(const Input::Point& p) override {
    log.push_back("LDown " + std::to_string(p.x) + "," + std::to_string(p.y));
    // Clears the flag the way a scene does when it takes a click.
    Input::InputManager::GetInstance()->inputEnabled = 0;
  }
  void OnMouseMove(const Input::Point& p) override {
    log.push_back("Move " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnWheel(std::int32_t delta) override { log.push_back("Wheel " + std::to_string(delta)); }
  void OnKeyDown(std::int32_t key) override { log.push_back("KeyDown " + std::to_string(key)); }
  void OnKeyUp(std::int32_t key) override { log.push_back("KeyUp " + std::to_string(key)); }

  std::vector<std::string> log;
  std::vector<int> enabledAtUpdate;
};

class SceneManagerInputTest : public testing::Test {
protected:
  SceneManagerInputTest() {
    std::filesystem::create_directories(base + "Program");
    harness = std::make_unique<Harness>(base + "Program");
  }
  // Resetting here stops the harness before the scene member and the scratch folder are destroyed.
  ~SceneManagerInputTest() override { harness.reset(); }

  // Starts the engine with `scene` as the current scene.
  void Start() {
    ASSERT_TRUE(harness->Start());
    Scenes::SceneManager::GetInstance()->currentScene = &scene;
  }

  // Declared before base, because base is initialised from its path.
  const TestSupport::TestFolder scratch{"input-game"};
  const std::string base = scratch.Path();
  std::unique_ptr<Harness> harness;
  RecordingScene scene;
};

// Compares addresses as void pointers. Callers cast the manager to the listener interface first,
// so the address adjusted to that base is what gets matched.
template <class T>
long CountOf(const std::vector<T*>& list, const void* item) {
  return std::count_if(list.begin(), list.end(), [item](T* entry) { return static_cast<const void*>(entry) == item; });
}

}  // namespace

TEST_F(SceneManagerInputTest, ScriptedKeyboardAndMouseReachTheCurrentScene) {
  Start();
  auto* input = Input::InputManager::GetInstance();
  auto* scenes = Scenes::SceneManager::GetInstance();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(CountOf(input->mouseListeners, static_cast<Input::IMouseListener*>(scenes)), 1);
  EXPECT_EQ(CountOf(input->keyboardListeners, static_cast<Input::IKeyboardListener*>(scenes)), 1);

  harness->RunFrames(1);
  harness->input->PressKey(28);
  harness->input->MoveCursor(100, 50);
  harness->input->PressButton(0);
  harness->RunFrames(1);
  harness->input->ReleaseKey(28);
  harness->input->TurnWheel(-120);
  harness->RunFrames(1);
  // The press is logged before the move even though the cursor moved first in the same frame.
  EXPECT_EQ(scene.log, (std::vector<std::string>{"KeyDown 28", "LDown 100,50", "Move 100,50", "KeyUp 28", "Wheel -120"}));
  // The handler took the click; the next scene update starts with the input free again.
  EXPECT_EQ(scene.enabledAtUpdate, (std::vector<int>{1, 1, 1}));

  harness->Stop();
  EXPECT_EQ(Input::InputManager::GetInstance(), nullptr);
}

