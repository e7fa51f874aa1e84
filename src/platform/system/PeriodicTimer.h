#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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

private:
  void Run();

  const std::uint32_t period;
  const std::function<void()> tick;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::uint32_t due;
  std::thread thread;
};

}  // namespace Platform
