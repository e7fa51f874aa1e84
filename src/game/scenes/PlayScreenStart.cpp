#include "game/scenes/PlayScreenStart.h"

#include "game/WVTScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Scenes {

ScenarioScene* CreateInitializedPlayScreen() {
  auto* manager = SceneManager::GetInstance();
  auto* play = manager ? dynamic_cast<ScenarioScene*>(manager->CreateScene(WVTScenarioScene::kSceneName)) : nullptr;
  if (!play) return nullptr;
  manager->pendingScenes.remove(play);
  play->Initialize();
  return play;
}

}  // namespace Scenes
