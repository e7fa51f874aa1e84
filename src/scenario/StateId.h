#pragma once
#include <cstdint>

namespace Scenario {

// The conductor's states; a command's result names the next one.
enum class StateId : std::int32_t {
  None = 0,
  Playing = 1,
  KeyWait = 2,
  TimeWait = 3,
  Select = 4,
  TextWait = 5,
  TextBoxWait = 6,
  EffectWait = 7,
  SceneWait = 8,
  Skinship = 9,
};

}  // namespace Scenario
