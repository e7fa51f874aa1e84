#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

namespace Platform {

// The engine's millisecond clock: unsigned 32-bit, wrapping, monotonic.
std::uint32_t TimeGetTime();

// Replaces the clock source (tests and the harness step time by hand); an empty
// function restores the system clock.
void SetClockSource(std::function<std::uint32_t()> source);

// A hand-stepped clock for tests; installs itself for its lifetime. The engine's threads
// (the sound timer, decoders) read it while the test steps it.
class FakeClock {
public:
  explicit FakeClock(std::uint32_t start = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::uint32_t Now() const { return now; }
  void Set(std::uint32_t value) { now = value; }
  void Advance(std::uint32_t ms) { now += ms; }
  // How often the engine has read it: a test waits for a thread to have seen a time.
  std::uint64_t Reads() const { return reads; }

private:
  std::atomic<std::uint32_t> now;
  std::atomic<std::uint64_t> reads{0};
};

}  // namespace Platform
