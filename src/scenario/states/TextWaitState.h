#pragma once
#include <array>

#include "scenario/states/ClickWaitState.h"

namespace Scenario {

// The end of a page: waits for the click that passes it, then marks it read.
class TextWaitState : public ClickWaitState {
public:
  // Milliseconds per letter in the auto mode: by the auto speed for a page with a voice,
  // by the auto speed + 3 for one without.
  static constexpr std::array<std::uint32_t, 6> kAutoMsPerLetter = {0, 100, 400, 100, 400, 600};

  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override;
  StateId UpdateSkip(IScenarioScreen& screen) override;

  static std::uint32_t AutoAdvanceTime(const Objects::TextBox& box);
};

}  // namespace Scenario
