/*
 * Registers the scenarioend tag, which removes every effect and asks the scene manager to go back
 * from the scene or to the title.
 */
#include "scenes/commands/ScenarioEndCommand.h"

#include "effects/EffectManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/SceneManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "scenarioend", &MakeCommand<ScenarioEndCommand>);

}  // namespace

StateId ScenarioEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  if (auto* effects = Effects::EffectManager::GetInstance()) effects->RemoveAllEffects();
  auto* manager = Scenes::SceneManager::GetInstance();
  if (manager && scene) manager->BackOrTitle(scene);
  // None rather than Playing, so no further line of this script runs after the end.
  return StateId::None;
}

}  // namespace Scenario
