#pragma once
#include <array>

#include "scenario/states/ClickWaitState.h"

namespace Scenario {

// The wait command with a key: ends at a click, or like one when its time has passed.
class KeyWaitState : public ClickWaitState {
public:
  // Milliseconds per letter in the auto mode, by the options' auto speed.
  static constexpr std::array<std::uint32_t, 3> kAutoMsPerLetter = {100, 400, 600};

  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override;
  StateId UpdateSkip(IScenarioScreen& screen) override;
};

}  // namespace Scenario
