/*
 * Serves the engine's millisecond time from a replaceable source, falling back to the monotonic
 * system clock; FakeClock installs itself as that source and steps periodic timers forward by
 * hand.
 */
#include "platform/system/Clock.h"

#include <time.h>

#include <mutex>

#include "platform/system/PeriodicTimer.h"

namespace Platform {
namespace {

std::mutex sourceMutex;
std::function<std::uint32_t()>& Source() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t SystemMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Seconds and milliseconds combine in 64 bits, then only the low 32 are kept: 5 s and
  // 250,000,000 ns give 5250.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
}

}  // namespace

std::uint32_t TimeGetTime() {
  std::lock_guard<std::mutex> lock(sourceMutex);
  // The source runs with sourceMutex held, so it must not call TimeGetTime or SetClockSource
  // itself.
  return Source() ? Source()() : SystemMilliseconds();
}

void SetClockSource(std::function<std::uint32_t()> source) {
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    Source() = std::move(source);
  }
  PeriodicTimer::Restart();
}

FakeClock::FakeClock(std::uint32_t start) : now(start) {
  SetClockSource([this] { return now.load(); });
}

FakeClock::~FakeClock() { SetClockSource(nullptr); }

void FakeClock::Set(std::uint32_t value) {
  now = value;
  PeriodicTimer::CatchUp(value);
}

void FakeClock::Advance(std::uint32_t ms) { PeriodicTimer::CatchUp(now += ms); }

}  // namespace Platform
