#include "scenes/SceneManager.h"

#include <cstdlib>

#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "platform/Clock.h"
#include "settings/SettingManager.h"

namespace Scenes {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(const std::string& sceneName) {
  SceneFactory factory = SceneRegistry::Find(sceneName);
  if (!factory) return nullptr;
  Scene* created = factory();
  if (created) created->name = sceneName;
  return created;
}

void SceneManager::Initialize() {
  std::srand(Platform::TimeGetTime());
  deviceReady = 1;

  debugManager = std::make_unique<Debug::DebugManager>();
  debugManager->OpenWindow();
  mouseDecorater = std::make_unique<Input::MouseDecorater>();
  mouseDecorater->Initialize();

  const auto& system = Setting::SettingManager::GetInstance()->system;
  scene.reset(CreateScene(system.startSceneName));
  currentScene = scene.get();
  if (currentScene) currentScene->Initialize();

  if (auto* input = Input::InputManager::GetInstance()) {
    input->AddMouseListener(this);
    input->AddKeyboardListener(this);
  }
  deviceReady = 0;
}

void SceneManager::Update() {
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 1;
  if (!currentScene) return;
  currentScene->Update();
  if (mouseDecorater) mouseDecorater->Update();
}

int SceneManager::Draw() {
  if (deviceReady != 1) {
    deviceReady = 1;
    return 0;
  }
  if (currentScene) currentScene->Render();
  if (mouseDecorater && mouseDecorater->current) mouseDecorater->current->Draw();
  return 1;
}

void SceneManager::Finalize() {
  if (auto* input = Input::InputManager::GetInstance()) {
    input->RemoveMouseListener(this);
    input->RemoveKeyboardListener(this);
  }
  if (scene) {
    scene->Deactivate();
    scene->Release();
  }
  scene.reset();
  currentScene = nullptr;
  if (mouseDecorater) mouseDecorater->Release();
  mouseDecorater.reset();
  debugManager.reset();
}

void SceneManager::OnLButtonDown(const Input::Point& position) {
  if (currentScene) currentScene->OnLButtonDown(position);
}
void SceneManager::OnLButtonUp(const Input::Point& position) {
  if (currentScene) currentScene->OnLButtonUp(position);
}
void SceneManager::OnRButtonDown(const Input::Point& position) {
  if (currentScene) currentScene->OnRButtonDown(position);
}
void SceneManager::OnRButtonUp(const Input::Point& position) {
  if (currentScene) currentScene->OnRButtonUp(position);
}
void SceneManager::OnWheel(std::int32_t delta) {
  if (currentScene) currentScene->OnWheel(delta);
}
void SceneManager::OnMouseMove(const Input::Point& position) {
  if (currentScene) currentScene->OnMouseMove(position);
}
void SceneManager::OnKeyDown(std::int32_t key) {
  if (currentScene) currentScene->OnKeyDown(key);
}
void SceneManager::OnKeyUp(std::int32_t key) {
  if (currentScene) currentScene->OnKeyUp(key);
}

}  // namespace Scenes
