#pragma once
#include <cstdint>

namespace Input {

// A position in game coordinates (or in screen coordinates where said).
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace Input
