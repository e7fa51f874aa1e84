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
};

}  // namespace Scenario
