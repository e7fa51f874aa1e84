#include "game/TestScene.h"

#include "game/WVTScenarioScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "TestScene", &TestScene::Create);

}  // namespace

std::unique_ptr<Scene> TestScene::Create() { return std::make_unique<TestScene>(); }

void TestScene::Initialize() { SetupCamera(); }

void TestScene::Release() { objectManager.Clear(); }

void TestScene::Update() {
  objectManager.UpdateAll();
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  auto* play = dynamic_cast<ScenarioScene*>(manager->CreateScene(WVTScenarioScene::kSceneName));
  if (!play) return;
  manager->ReplaceScene(play, this);
  manager->pendingScenes.remove(play);
  play->Initialize();
  const auto* settings = Setting::SettingManager::GetInstance();
  play->conductor.Start(settings ? settings->system.startScriptFile : std::string());
}

void TestScene::Render() {
  ApplyCamera(camera, Device());
  objectManager.DrawAll();
}

}  // namespace Scenes
