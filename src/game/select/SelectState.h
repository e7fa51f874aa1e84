#pragma once
#include <memory>

#include "game/select/WVTSelectObject.h"
#include "scenario/states/IScenarioState.h"

namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

// The conductor waits on a choice: the play screen's gathered choices are shown in the
// product's list while skip, auto and jump are held off, and once the list has faded out
// the script goes on at the block of the chosen case. Every play mode chooses the same way.
class SelectState : public IScenarioState {
public:
  SelectState();
  ~SelectState() override;

  void OnEnter(IScenarioScreen& screen) override;
  // Safe twice: the conductor leaves the state once more after the jump.
  void OnLeave(IScenarioScreen& screen) override;
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  void Draw(IScenarioScreen& screen) override;
  void OnLButtonDown(IScenarioScreen& screen, const Input::Point& position) override;
  void OnLButtonUp(IScenarioScreen& screen, const Input::Point& position) override;
  void OnMouseMove(IScenarioScreen& screen, const Input::Point& position) override;
  void OnKeyDown(IScenarioScreen& screen, std::int32_t key) override;

  std::unique_ptr<Objects::WVTSelectObject> selectObject;

private:
  // Restarts the running script after the chosen case's block; false when the script
  // cannot be opened again, which leaves the conductor stopped.
  bool JumpToChosenBlock(IScenarioScreen& screen);
};

}  // namespace Scenario
