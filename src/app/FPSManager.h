#pragma once
#include <cstdint>

namespace Times {

struct Timekeeper {};

// The frame gate: lets a frame through once a whole interval has passed since the
// period start, which then advances by whole milliseconds.
class FPSManager {
public:
  bool IsNextFrame();
  // Milliseconds until IsNextFrame can next be true (0 when it already is).
  std::uint32_t MillisecondsUntilNextFrame() const;

  float interval = 16.67f;
  std::uint32_t lastFrameTime = 0;
  Timekeeper timekeeper;
};

}  // namespace Times
