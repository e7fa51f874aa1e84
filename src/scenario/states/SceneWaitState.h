#pragma once
#include "scenario/states/IScenarioState.h"

namespace Scenario {

// Runs in the first frame the play screen is updated again after a scene pushed over it
// (a movie, an ending) or a question (asksave); input does nothing meanwhile.
class SceneWaitState : public IScenarioState {
public:
  void OnEnter(IScenarioScreen&) override {}
  // The jump button follows the option again and the jump lock is lifted.
  void OnLeave(IScenarioScreen& screen) override;
  // With the option to stop at choices, the play mode returns to normal.
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  void Draw(IScenarioScreen&) override {}
};

}  // namespace Scenario
