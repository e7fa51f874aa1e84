#pragma once
#include "scenario/states/ForwardingState.h"

namespace Scenario {

// Waits while the current text box opens or closes; skipping does not wait.
class TextBoxWaitState : public ForwardingState {
public:
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen&) override { return StateId::Playing; }
};

}  // namespace Scenario
