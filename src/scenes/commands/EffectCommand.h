#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// "effect": starts an effect by name on the play screen's stage. A screen exchange holds
// the script until it reports the screen covered or uncovered, and keeps the message
// window from taking input meanwhile.
class EffectCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

private:
  static bool Allowed(const Scenes::ScenarioScene& screen, const std::string& name);
};

}  // namespace Scenario
