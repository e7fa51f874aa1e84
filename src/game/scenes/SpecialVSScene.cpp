#include "game/scenes/SpecialVSScene.h"

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "game/WVTScenarioScene.h"
#include "game/scenes/VSScene.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using RowHandler = Utility::Delegate<SpecialVSScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, SpecialVSScene::kSceneName, &SpecialVSScene::Create);

// Column 0 is not read; columns 1 to 4 are the row's four texts.
constexpr int kColumns = 5;

int SystemValue(const std::string& variableName) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  return variables && variables->Exists(variableName) ? variables->GetValue(variableName) : 0;
}

}  // namespace

std::unique_ptr<Scene> SpecialVSScene::Create() { return std::make_unique<SpecialVSScene>(); }

void SpecialVSScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  LoadRows();
  BindRowButtons();
}

// The rows are read by position, so a table of fewer columns gives no battle.
void SpecialVSScene::LoadRows() {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return;
  auto statement = databases->gameData.Prepare("select * from special_vs");
  if (!statement) return;
  const int columns = statement->ColumnCount();
  if (columns < kColumns) {
    Debug::DebugManager::Log("special_vs: a battle needs " + std::to_string(kColumns) + " columns, the table has " +
                             std::to_string(columns) + "; no battle is listed.");
    statement->Finalize();
    return;
  }
  for (Row& row : rows) {
    if (!statement->Step()) break;
    statement->GetText(1, row.script);
    statement->GetText(2, row.hoverVoice);
    statement->GetText(3, row.startVoice);
    statement->GetText(4, row.flagName);
  }
  statement->Finalize();
}

// A battle whose flag is below 1 (or missing) stays locked: its button is disabled and
// answers nothing.
void SpecialVSScene::BindRowButtons() {
  for (auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    const Row* row = RowOf(button);
    if (!row) continue;
    if (SystemValue(row->flagName) < 1) {
      button->enabled = 0;
      continue;
    }
    button->AddHandler(Controls::Enter, new RowHandler(this, &SpecialVSScene::OnButtonEnter));
    button->AddHandler(Controls::Click, new RowHandler(this, &SpecialVSScene::OnButtonClick));
  }
}

const SpecialVSScene::Row* SpecialVSScene::RowOf(const Controls::Control* control) const {
  const int number = NumberInName(control, kButtonFormat);
  return number >= 1 && number <= kRows ? &rows[static_cast<std::size_t>(number - 1)] : nullptr;
}

// The voice before it stops first. A name that would leave the voice folder is refused.
void SpecialVSScene::PlayVoice(const std::string& voice) {
  if (voice.empty()) return;
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->UnloadChannel(Audio::Voice);
  if (!IO::IsSafeContentName(voice)) {
    Debug::DebugManager::Log("special_vs: refused voice name (" + voice + ")");
    return;
  }
  if (sounds->Load(voice, Audio::Voice)) sounds->Play(voice, 0);
}

void SpecialVSScene::OnButtonEnter(Controls::Control* control) {
  if (const Row* row = RowOf(control)) PlayVoice(row->hoverVoice);
}

// The battle screen is made current over the list and initialised at once, so that its
// conductor exists when the script starts.
void SpecialVSScene::OnButtonClick(Controls::Control* control) {
  const Row* row = RowOf(control);
  auto* manager = SceneManager::GetInstance();
  if (!row || !manager) return;
  auto* battle = dynamic_cast<VSScene*>(manager->CreateScene(VSScene::kSceneName));
  if (!battle) return;
  manager->PushScene(battle, this);
  manager->pendingScenes.remove(battle);
  battle->Initialize();
  battle->conductor.Start(row->script);
  PlayVoice(row->startVoice);
}

void SpecialVSScene::Activate() {
  if (parent) return;
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadAll();
  WVTScenarioScene::PlayMenuBgm();
}

void SpecialVSScene::OnBackButton(Controls::Control*) {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  if (parent) {
    manager->BackScene(this);
    return;
  }
  manager->ReplaceScene(manager->CreateScene(kMenuSceneName), this);
  WVTScenarioScene::PlayMenuBgm();
}

}  // namespace Scenes
