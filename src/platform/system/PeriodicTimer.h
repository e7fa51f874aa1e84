#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace Platform {

// Calls a function on a thread of its own every `period` milliseconds of the engine
// clock (TimeGetTime), until it is deleted. A tick that falls behind is made up at once.
class PeriodicTimer {
public:
  PeriodicTimer(std::uint32_t period, std::function<void()> tick);
  // Waits for a running tick to finish.
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Returns once every live timer has run the ticks that the engine time `now` makes due,
  // or is being deleted. A hand-stepped clock calls it after each step, so that what the
  // timers do at a time is done when the step returns; the caller must not hold a lock
  // that a tick takes, nor be a tick.
  static void CatchUp(std::uint32_t now);
  // The clock source changed: every live timer counts its period afresh from the new
  // clock's time, rather than making up the ticks between two unrelated clocks.
  static void Restart();

private:
  struct Schedule;
  void Run();

  const std::function<void()> tick;
  const std::shared_ptr<Schedule> schedule;
  std::thread thread;
};

}  // namespace Platform
