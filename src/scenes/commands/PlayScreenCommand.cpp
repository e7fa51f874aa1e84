/*
 * Helpers shared by play-screen commands. They recognise the play screen with a dynamic cast and
 * read its conductor's play mode and choice-item flag.
 */
#include "scenes/commands/PlayScreenCommand.h"

#include "scenes/ScenarioScene.h"

namespace Scenario {

Scenes::ScenarioScene* PlayScreenCommand::PlayScreen(Scenes::Scene* scene) {
  return dynamic_cast<Scenes::ScenarioScene*>(scene);
}

bool PlayScreenCommand::Jumping(const Scenes::ScenarioScene& screen) { return screen.conductor.mode == PlayMode::Jump; }

bool PlayScreenCommand::InSelectItem(const Scenes::ScenarioScene& screen) {
  return screen.conductor.inSelectItem != 0;
}

// Example: jumping inside an item gives true == true and passes; normal play inside an item gives
// false == true and fails.
bool PlayScreenCommand::PassesSelectItemGate(const Scenes::ScenarioScene& screen) {
  return Jumping(screen) == InSelectItem(screen);
}

bool PlayScreenCommand::Skipping(const Scenes::ScenarioScene& screen) {
  return screen.conductor.mode == PlayMode::SkipRead || screen.conductor.mode == PlayMode::SkipAll;
}

}  // namespace Scenario
