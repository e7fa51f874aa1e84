#include "scenes/SceneManager.h"

#include <cstdlib>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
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
  soundManager = std::make_unique<Audio::SoundManager>();
  soundManager->Initialize();

  const auto& system = Setting::SettingManager::GetInstance()->system;
  scene.reset(CreateScene(system.startSceneName));
  currentScene = scene.get();
  if (currentScene) currentScene->Initialize();

  deviceReady = 0;
}

void SceneManager::Update() {
  if (currentScene) currentScene->Update();
  const std::uint32_t now = Platform::TimeGetTime();
  if (soundManager && now - lastGainReport > 50) {
    soundManager->NotifyGainListeners();
    lastGainReport = now;
  }
}

int SceneManager::Draw() {
  if (deviceReady != 1) {
    deviceReady = 1;
    return 0;
  }
  if (currentScene) currentScene->Render();
  return 1;
}

void SceneManager::Finalize() {
  if (scene) {
    scene->Deactivate();
    scene->Release();
  }
  scene.reset();
  currentScene = nullptr;
  soundManager.reset();
  debugManager.reset();
}

}  // namespace Scenes
