#include "game/scenes/PlayScreenStart.h"

#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Scenes {
namespace {

constexpr const char* kPlayScreen = "WVTScenarioScene";
constexpr const char* kEnginePlayScreen = "ScenarioScene";

}  // namespace

ScenarioScene* CreateInitializedPlayScreen() {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return nullptr;
  const bool productScreen = SceneRegistry::Find(kPlayScreen) != nullptr;
  Scene* created = manager->CreateScene(productScreen ? kPlayScreen : kEnginePlayScreen);
  auto* play = dynamic_cast<ScenarioScene*>(created);
  if (!play) {
    if (created) manager->deletionQueue.push_back(created);
    return nullptr;
  }
  manager->pendingScenes.remove(play);
  play->Initialize();
  return play;
}

}  // namespace Scenes
