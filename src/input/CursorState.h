#pragma once
#include <cstdint>

namespace Input {

// The pointer shapes controls ask for; the values index the cursor images.
enum CursorState : std::uint32_t {
  Arrow = 0,
  Hand = 1,
  IBeam = 2,
};

}  // namespace Input
