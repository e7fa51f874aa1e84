#include "game/scenes/VSScene.h"

#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, VSScene::kSceneName, &VSScene::Create);

// The window a battle text-box setting gives, under the name the script uses; empty for
// a setting the battle has no window for.
std::string WindowName(const std::string& type) {
  if (type == "vs_dialogue") return "dialogue";
  if (type == "vs_monologue") return "monologue";
  if (type == "vs_mobilephone") return "mobilephone";
  return {};
}

}  // namespace

std::unique_ptr<Scene> VSScene::Create() { return std::make_unique<VSScene>(); }

VSScene::~VSScene() { vsBar.Release(); }

void VSScene::Release() {
  vsBar.Release();
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = 0;
  WVTScenarioScene::Release();
}

void VSScene::Update() {
  WVTScenarioScene::Update();
  vsBar.Update();
}

void VSScene::Render() {
  WVTScenarioScene::Render();
  if (vsBar.visible == 1) vsBar.Draw(nullptr);
}

// The fonts and text positions are those of the plain-named settings; only the window and
// wait-marker layouts come from the battle's.
void VSScene::CreateTextBoxes() {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  for (const auto& style : settings->textBox.textBox) {
    const std::string windowName = WindowName(style.type);
    if (!windowName.empty()) AddTextBox(std::make_unique<Objects::TextBox>(), windowName, style);
  }
}

void VSScene::LeaveScenario() {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  Scene* next = parent ? parent : manager->CreateScene(kListSceneName);
  manager->ReplaceScene(next, this);
}

}  // namespace Scenes
