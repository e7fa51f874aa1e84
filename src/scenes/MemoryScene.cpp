/*
 * Adapts the story play screen for replays. Message windows are built only from the "memory_"
 * styles, under the ordinary box names, and leaving goes back rather than on through the story.
 */
#include "scenes/MemoryScene.h"

#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "MemoryScene", &MemoryScene::Create);

constexpr const char* kMemoryPrefix = "memory_";
constexpr const char* kRecollectionList = "SpecialSubScenarioScene";

// The name a box of the setting type is kept under; empty for a type not made here.
std::string RegisteredName(const std::string& type) {
  if (type == Objects::TextBoxTypeNames::Dialogue || type == Objects::TextBoxTypeNames::Monologue) return {};
  const std::string prefix = kMemoryPrefix;
  // Traced: "memory_dialogue" gives "dialogue" and "dialogue" gives empty. "memory_x" and "x" both
  // come back as they are, because the stripped name is neither of the two box types.
  const std::string story = type.compare(0, prefix.size(), prefix) == 0 ? type.substr(prefix.size()) : std::string();
  if (story == Objects::TextBoxTypeNames::Dialogue || story == Objects::TextBoxTypeNames::Monologue) return story;
  return type;
}

}  // namespace

std::unique_ptr<Scene> MemoryScene::Create() { return std::make_unique<MemoryScene>(); }

void MemoryScene::Release() {
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = 0;
  ScenarioScene::Release();
}

void MemoryScene::CreateTextBoxes() {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  for (const auto& style : settings->textBox.textBox) {
    const std::string boxName = RegisteredName(style.type);
    if (!boxName.empty()) AddTextBox(Objects::MakeTextBox(boxName), boxName, style);
  }
}

void MemoryScene::LeaveScenario() {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  // A scene opened from somewhere returns to that parent; one started without a parent makes a
  // fresh recollection list to land on.
  manager->ReplaceScene(parent ? parent : manager->CreateScene(kRecollectionList), this);
}

}  // namespace Scenes
