#include "game/commands/EndingCommand.h"

#include <algorithm>
#include <cmath>

#include "debug/DebugManager.h"
#include "game/scenes/EndingScene.h"
#include "io/DataBaseManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"
#include "variables/Preference.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "ending", &MakeCommand<EndingCommand>);

constexpr const char* kSelectEnding =
    "select movie_name, movie_time, skinship_x, skinship_y, image_name, skinship_width, skinship_height "
    "from ending where name = ?";

// The play goes on at normal speed, its auto and skip buttons released.
void StopHurrying(Scenes::ScenarioScene& screen) {
  if (screen.conductor.mode == PlayMode::Jump) screen.EndJump();
  const auto* preference = Variable::Preference::GetInstance();
  if (!(preference && preference->selectstop) && screen.conductor.mode != PlayMode::Jump) return;
  screen.conductor.mode = PlayMode::Normal;
  if (Objects::TextBox* box = screen.GetCurrentTextBox()) {
    box->ResetAutoButton();
    box->ResetSkipButton();
  }
}

// The ending's row; false when the table has none or cannot be read.
bool ReadEnding(const std::string& endingName, Scenes::EndingScene::Ending& ending) {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return false;
  auto statement = databases->gameData.Prepare(kSelectEnding);
  if (!statement) {
    databases->gameData.LogFailure("<ending>: the table ending cannot be read");
    return false;
  }
  statement->BindText(1, endingName);
  if (!statement->Step()) {
    Debug::DebugManager::Log("<ending>：存在しないエンディングです。");
    return false;
  }
  double movieTime = 0;
  statement->GetText(0, ending.movieName);
  statement->GetDouble(1, movieTime);
  statement->GetInt(2, ending.touchX);
  statement->GetInt(3, ending.touchY);
  statement->GetText(4, ending.pictureName);
  statement->GetInt(5, ending.touchWidth);
  statement->GetInt(6, ending.touchHeight);
  ending.movieTime = std::isfinite(movieTime) ? Scenes::EndingScene::ClampMovieTime(static_cast<long long>(
                                                    std::clamp(movieTime, -1.0, 1e12)))
                                              : 0;
  return true;
}

}  // namespace

StateId EndingCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  screen->DeleteOwnedObjects();
  StopHurrying(*screen);
  const std::string endingName = element.GetAttribute("name");
  if (endingName.empty()) {
    Debug::DebugManager::Log("<ending>：nameを指定してください。");
    return StateId::Playing;
  }
  Scenes::EndingScene::Ending ending;
  if (!ReadEnding(endingName, ending)) return StateId::Playing;
  auto* manager = Scenes::SceneManager::GetInstance();
  auto* endingScene = dynamic_cast<Scenes::EndingScene*>(
      manager ? manager->CreateScene(Scenes::EndingScene::kSceneName) : nullptr);
  // Only the ending screen ends the wait.
  if (!endingScene) {
    Debug::DebugManager::Log("<ending>: the ending screen cannot be made; the script goes on");
    return StateId::Playing;
  }
  endingScene->Setup(ending);
  manager->PushScene(endingScene, screen);
  return StateId::SceneWait;
}

}  // namespace Scenario
