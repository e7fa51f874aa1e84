/*
 * A timed wait compares the time since the conductor's wait start with its wait duration. Once the
 * wait is over, or at once when skipping, both fields go back to zero and play resumes.
 */
#include "scenario/states/TimeWaitState.h"

#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"

namespace Scenario {

StateId TimeWaitState::Update(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  // Since the test is <=, a 500 ms wait ends on the first frame more than 500 ms after the start.
  if (PageSteps::Elapsed(conductor.waitStartTime) <= static_cast<std::uint32_t>(conductor.waitDuration))
    return StateId::TimeWait;
  return UpdateSkip(screen);
}

StateId TimeWaitState::UpdateSkip(IScenarioScreen& screen) {
  ScenarioConductor& conductor = screen.GetConductor();
  conductor.waitDuration = 0;
  conductor.waitStartTime = 0;
  return StateId::Playing;
}

}  // namespace Scenario
