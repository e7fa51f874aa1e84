#include "game/WVTScenarioScene.h"

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "game/IBlogScreen.h"
#include "input/InputManager.h"
#include "scenes/MenuMusic.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, WVTScenarioScene::kSceneName, &WVTScenarioScene::Create);
ORVANE_REGISTER(Utility::Registrar<MenuMusic>, kMenuMusicName, {&WVTScenarioScene::PlayMenuBgm});

constexpr const char* kHistoryBox = "history";
constexpr const char* kSkippedPrefixes[] = {"memory_", "vs_"};

bool LeftOut(const std::string& type) {
  if (type == kHistoryBox) return true;
  for (const char* prefix : kSkippedPrefixes)
    if (type.rfind(prefix, 0) == 0) return true;
  return false;
}

// The route being played, 1 to 3; 0 for any other value.
int RouteCharacter() {
  const auto* settings = Setting::SettingManager::GetInstance();
  const auto* variables = Variable::VariableManager::GetInstance();
  const int route = settings && variables ? variables->GetValue(settings->system.routeFlagName) : 0;
  return route >= 1 && route <= 3 ? route : 0;
}

}  // namespace

std::unique_ptr<Scene> WVTScenarioScene::Create() { return std::make_unique<WVTScenarioScene>(); }

void WVTScenarioScene::CreateTextBoxes() {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  for (const auto& style : settings->textBox.textBox)
    if (!LeftOut(style.type)) AddTextBox(Objects::MakeTextBox(style.type), style.type, style);
}

void WVTScenarioScene::OnMenuButton(const std::string& buttonName) {
  if (buttonName != kBlogButton || tipsBox.state != 0) {
    ScenarioScene::OnMenuButton(buttonName);
    return;
  }
  OpenBlog();
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 0;
  pendingMenuButton.clear();
}

void WVTScenarioScene::OpenBlog() { OpenRouteScreen(kBlogScene); }

// The route is checked before the screen is made, so that a wrong route leaves no scene behind.
void WVTScenarioScene::OpenRouteScreen(const std::string& sceneName) {
  auto* manager = SceneManager::GetInstance();
  if (!manager || !SceneRegistry::Find(sceneName)) return;
  const int route = RouteCharacter();
  if (route == 0) {
    Debug::DebugManager::Log(kRouteMessage);
    return;
  }
  Scene* blog = manager->CreateScene(sceneName);
  if (auto* pages = dynamic_cast<IBlogScreen*>(blog)) pages->SetCharacterIndex(route - 1);
  manager->PushScene(blog, this);
}

void WVTScenarioScene::PlayMenuBgm() {
  auto* variables = Variable::SystemVariableManager::GetInstance();
  if (endingFlagResetPending == 1 && variables) {
    variables->SetValue(kEndingVariable, 0);
    endingFlagResetPending = 0;
  }
  if (menuBgmName.empty()) menuBgmName = kMenuTrack;
  const bool endingCleared = variables && variables->GetValue(kEndingVariable) > 0;
  const std::string track = endingCleared ? kEndingTrack : menuBgmName;
  auto* sounds = Audio::SoundManager::GetInstance();
  if (sounds && sounds->Load(track, Audio::Bgm)) sounds->Play(track, 0);
}

}  // namespace Scenes
