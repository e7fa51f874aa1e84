#pragma once
#include "scenario/states/ForwardingState.h"

namespace Scenario {

// What the key wait and the text wait share: a release, a wheel turn or Return asks to
// advance, each state on its own flag, cleared on entering and leaving.
class ClickWaitState : public ForwardingState {
public:
  void OnEnter(IScenarioScreen&) override { ClearFlag(); }
  void OnLeave(IScenarioScreen&) override { ClearFlag(); }
  // Also while the box is closing, when the release is not passed on; never a click on a
  // button of the box, which is the button's alone.
  void OnLButtonUp(IScenarioScreen& screen, const Input::Point& position) override {
    ForwardLButtonUp(screen, position);
    if (!OnBoxButton(screen, position)) advanceRequested = 1;
  }
  void OnMouseWheel(IScenarioScreen&, std::int32_t delta) override {
    if (delta != 0) advanceRequested = 1;
  }
  void OnKeyDown(IScenarioScreen&, std::int32_t key) override {
    if (key == kReturnKey || key == kKeypadEnterKey) advanceRequested = 1;
  }
  void ClearFlag() { advanceRequested = 0; }

  int advanceRequested = 0;

protected:
  static constexpr std::int32_t kReturnKey = 28;
  static constexpr std::int32_t kKeypadEnterKey = 156;
};

}  // namespace Scenario
