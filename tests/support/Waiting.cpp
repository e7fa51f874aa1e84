#include "support/Waiting.h"

#include <thread>

namespace TestSupport {

void AwaitState(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void StepClockUntil(Platform::FakeClock& clock, std::uint32_t step, const std::function<bool()>& condition) {
  while (!condition()) {
    clock.Advance(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The read counted next may have taken the time before now; the one after it took the time
// of now, and a thread reads again only once it has acted on what it read.
void AwaitClockSeen(const Platform::FakeClock& clock) {
  const std::uint64_t seen = clock.Reads();
  AwaitState([&] { return clock.Reads() >= seen + 3; });
}

}  // namespace TestSupport
