#pragma once
#include "scenario/ScriptCommand.h"

namespace Scenario {

// "vsbar": the battle's gauge is loaded afresh, and shown, for the partner named by
// "partner"; both scores go back to 0. Nothing on any other screen.
class VSBarCommand : public ScriptCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
