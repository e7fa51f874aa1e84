#pragma once
#include <cstdint>

namespace Scenario {

enum class PlayMode : std::int32_t {
  Normal = 0,
  Auto = 1,
  SkipRead = 2,  // passes only text already read
  SkipAll = 3,
  Jump = 4,      // runs to the next choice
};

}  // namespace Scenario
