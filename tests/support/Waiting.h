#pragma once
#include <cstdint>
#include <functional>

#include "platform/system/Clock.h"

// Waits for a state that another thread brings about. None of these has a time limit of its
// own: a state that never comes is ended by the suite's timeout, never by a slow machine.
namespace TestSupport {

void AwaitState(const std::function<bool()>& condition);
// Steps the fake clock by `step` milliseconds between looks, for threads that run on the
// engine clock.
void StepClockUntil(Platform::FakeClock& clock, std::uint32_t step, const std::function<bool()>& condition);
// Returns once the one thread that reads `clock` in a loop has acted on the time it shows
// now: whatever that time makes it do is done.
void AwaitClockSeen(const Platform::FakeClock& clock);

}  // namespace TestSupport
