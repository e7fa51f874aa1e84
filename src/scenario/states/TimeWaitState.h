#pragma once
#include "scenario/states/ForwardingState.h"

namespace Scenario {

// The wait command with a time: ends once the time has passed; skipping ends it at once.
class TimeWaitState : public ForwardingState {
public:
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override;
};

}  // namespace Scenario
