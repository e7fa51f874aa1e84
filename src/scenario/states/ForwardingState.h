#pragma once
#include "scenario/states/IScenarioState.h"

namespace Scenario {

// A state that passes the left button and the mouse moves to the current text box's
// window, and does nothing on entering, on leaving or when drawn.
class ForwardingState : public IScenarioState {
public:
  void OnEnter(IScenarioScreen&) override {}
  void OnLeave(IScenarioScreen&) override {}
  void Draw(IScenarioScreen&) override {}
  void OnLButtonDown(IScenarioScreen& screen, const Input::Point& position) override {
    ForwardLButtonDown(screen, position);
  }
  void OnLButtonUp(IScenarioScreen& screen, const Input::Point& position) override {
    ForwardLButtonUp(screen, position);
  }
  void OnMouseMove(IScenarioScreen& screen, const Input::Point& position) override {
    ForwardMouseMove(screen, position);
  }
};

}  // namespace Scenario
