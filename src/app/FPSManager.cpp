#include "app/FPSManager.h"

#include <cmath>

#include "platform/system/Clock.h"

namespace Times {

bool FPSManager::IsNextFrame() {
  std::uint32_t now = Platform::TimeGetTime();
  float elapsed = static_cast<float>(static_cast<std::uint32_t>(now - lastFrameTime));
  if (interval > elapsed) return false;
  double step = elapsed >= 2 * interval ? 2.0 * interval : static_cast<double>(interval);
  double next = std::trunc(static_cast<double>(lastFrameTime) + step);
  lastFrameTime = static_cast<std::uint32_t>(static_cast<std::uint64_t>(next));
  return true;
}

std::uint32_t FPSManager::MillisecondsUntilNextFrame() const {
  std::uint32_t elapsed = Platform::TimeGetTime() - lastFrameTime;
  float remaining = interval - static_cast<float>(elapsed);
  return remaining > 0 ? static_cast<std::uint32_t>(std::ceil(remaining)) : 0;
}

}  // namespace Times
