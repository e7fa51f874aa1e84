#include "scenes/SceneManager.h"

#include <cstdlib>

#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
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

  if (Setting::SettingManager::GetInstance()->system.pack != 0) {
    packedFileManager = std::make_unique<IO::PackedFileManager>();
    packedFileManager->Initialize(IO::FileManager::GetInstance()->GetPath(IO::Resource));
  }

  const auto& system = Setting::SettingManager::GetInstance()->system;
  scene.reset(CreateScene(system.startSceneName));
  currentScene = scene.get();
  if (currentScene) currentScene->Initialize();

  deviceReady = 0;
}

void SceneManager::Update() {
  if (currentScene) currentScene->Update();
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
  debugManager.reset();
  packedFileManager.reset();
}

}  // namespace Scenes
