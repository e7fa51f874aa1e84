#include "platform/system/PeriodicTimer.h"

#include <algorithm>

#include "platform/system/Clock.h"

namespace Platform {

PeriodicTimer::PeriodicTimer(std::uint32_t period, std::function<void()> tick)
    : period(period), tick(std::move(tick)), due(TimeGetTime() + period), thread([this] { Run(); }) {}

PeriodicTimer::~PeriodicTimer() {
  {
    std::lock_guard<std::mutex> guard(mutex);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

void PeriodicTimer::Run() {
  std::unique_lock<std::mutex> guard(mutex);
  while (!stopping) {
    const auto wait = static_cast<std::int32_t>(due - TimeGetTime());
    if (wait > 0) {
      // A hand-stepped clock does not move while we sleep, so look again at least
      // once a period.
      wake.wait_for(guard, std::chrono::milliseconds(std::min<std::int32_t>(wait, period)));
      continue;
    }
    guard.unlock();
    tick();
    guard.lock();
    due += period;
  }
}

}  // namespace Platform
