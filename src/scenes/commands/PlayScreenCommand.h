#pragma once
#include "scenario/ScriptCommand.h"

namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

// Base of the commands that act on the play screen; they do nothing on any other scene.
class PlayScreenCommand : public ScriptCommand {
protected:
  // The play screen, or null for any other scene.
  static Scenes::ScenarioScene* PlayScreen(Scenes::Scene* scene);
  static bool Jumping(const Scenes::ScenarioScene& screen);
  static bool InSelectItem(const Scenes::ScenarioScene& screen);
  // While jumping to the next choice a gated command runs only inside a choice's item;
  // in every other mode only outside one.
  static bool PassesSelectItemGate(const Scenes::ScenarioScene& screen);
  static bool Skipping(const Scenes::ScenarioScene& screen);
};

}  // namespace Scenario
