#pragma once
#include "scenario/ScriptCommand.h"

namespace Scenario {

// The end of a script, which the parser adds after its last line: play stops, the
// effects of the current scene go, and the play screen goes back to the scene that opened it, or to the title screen.
class ScenarioEndCommand : public ScriptCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
