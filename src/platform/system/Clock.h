#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

namespace Platform {

// The engine's millisecond clock: unsigned 32-bit, wrapping, monotonic.
std::uint32_t TimeGetTime();

// Replaces the clock source (tests and the harness step time by hand); an empty
// function restores the system clock. Live periodic timers count afresh from the new
// source's time.
void SetClockSource(std::function<std::uint32_t()> source);

// A hand-stepped clock for tests; installs itself for its lifetime. The engine's threads
// (the sound timer, decoders) read it while the test steps it. A step returns once every
// live periodic timer has run the ticks the new time makes due: never step it while
// holding a lock a tick takes.
class FakeClock {
public:
  explicit FakeClock(std::uint32_t start = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::uint32_t Now() const { return now; }
  void Set(std::uint32_t value);
  void Advance(std::uint32_t ms);

private:
  std::atomic<std::uint32_t> now;
};

}  // namespace Platform
