/*
 * Each frame clears the current text box when the conductor flags a new page, runs the executor
 * for its next state, and starts parsing ahead once the execution queue has run empty.
 */
#include "scenario/states/PlayingState.h"

#include "objects/TextBox.h"
#include "scenario/ElementCollector.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScenarioExecutor.h"

namespace Scenario {

StateId PlayingState::Update(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (conductor.newPage == 1 && box) {
    box->Clear();
    conductor.newPage = 0;
  }
  const StateId result = conductor.executor->Execute();
  if (conductor.executionQueue->elements.empty()) conductor.StartParseAhead();
  return result;
}

}  // namespace Scenario
