#pragma once
#include "scenario/states/ForwardingState.h"

namespace Scenario {

// Runs the page's elements until a command asks for another state.
class PlayingState : public ForwardingState {
public:
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override { return UpdateDefault(screen); }
};

}  // namespace Scenario
