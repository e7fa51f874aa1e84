#include "game/scenes/ScenarioSelectScene.h"

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "game/scenes/PlayScreenStart.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using SelectHandler = Utility::Delegate<ScenarioSelectScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "ScenarioSelectScene", &ScenarioSelectScene::Create);

constexpr const char* kSelectRows = "select button,scenario,flag,voice_name from scenarioselect";
constexpr const char* kBackButton = "!_back";

bool Unlocked(const std::string& flag) {
  const auto* system = Variable::SystemVariableManager::GetInstance();
  return system && system->Exists(flag) && system->GetValue(flag) != 0;
}

}  // namespace

std::unique_ptr<Scene> ScenarioSelectScene::Create() { return std::make_unique<ScenarioSelectScene>(); }

void ScenarioSelectScene::Initialize() {
  SetupCamera();
  LoadButtons();
  LoadShownLayout(layout, kLayoutName);
  for (const auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    button->AddHandler(Controls::Click, new SelectHandler(this, &ScenarioSelectScene::OnScenarioButton));
    button->AddHandler(Controls::Enter, new SelectHandler(this, &ScenarioSelectScene::OnButtonEnter));
  }
  LockButtons();
}

void ScenarioSelectScene::LoadButtons() {
  rows.clear();
  auto* databases = IO::DataBaseManager::GetInstance();
  auto select = databases ? databases->gameData.Prepare(kSelectRows) : nullptr;
  rowsRead = select != nullptr;
  if (!select) return;
  while (select->Step()) {
    auto row = std::make_unique<Row>();
    select->GetText(0, row->button);
    select->GetText(1, row->scenario);
    select->GetText(2, row->flag);
    select->GetText(3, row->voiceName);
    rows.push_back(std::move(row));
  }
}

// Every row's flag counts: a button named twice is locked when either flag is not set.
void ScenarioSelectScene::LockButtons() {
  for (const auto& row : rows) {
    if (row->flag.empty()) continue;
    Controls::Button* button = FindButton(layout, row->button);
    if (button && !Unlocked(row->flag)) button->enabled = 0;
  }
}

void ScenarioSelectScene::Release() {
  rows.clear();
  layout.Release();
  objectManager.Shutdown();
}

void ScenarioSelectScene::OnButtonEnter(Controls::Control*) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->Stop(kHoverSound);
  if (sounds->Load(kHoverSound, Audio::Se)) sounds->Play(kHoverSound, 0);
}

void ScenarioSelectScene::OnScenarioButton(Controls::Control* sender) {
  if (!sender) return;
  if (sender->name == kBackButton) {
    OnBackButton(sender);
    return;
  }
  const Row* chosen = nullptr;
  for (const auto& row : rows)
    if (row->button == sender->name) {
      chosen = row.get();
      break;
    }
  if (!chosen || chosen->scenario.empty()) {
    const char* why = !rowsRead ? "the table scenarioselect cannot be read"
                      : chosen  ? "its row of the table scenarioselect names no script"
                                : "no row of the table scenarioselect names it";
    Debug::DebugManager::Log("The route of the button " + sender->name + " cannot start: " + why);
    return;
  }
  if (!IO::IsSafeContentName(chosen->scenario)) {
    Debug::DebugManager::Log("scenarioselect: the script " + chosen->scenario + " is outside the scenario folder");
    return;
  }
  auto* sounds = Audio::SoundManager::GetInstance();
  if (sounds && sounds->Load(chosen->voiceName, Audio::Voice)) sounds->Play(chosen->voiceName, 0);
  StartPlay(chosen->scenario);
}

// The screens under this one stay until the scene manager drops them; the play screen has
// no parent, so leaving it goes to a new title screen.
void ScenarioSelectScene::StartPlay(const std::string& scenario) {
  ScenarioScene* play = CreateInitializedPlayScreen();
  if (!play) return;
  SceneManager::GetInstance()->ReplaceScene(play, this);
  play->conductor.Start(scenario);
}

}  // namespace Scenes
