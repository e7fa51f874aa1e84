#include "platform/system/PeriodicTimer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/system/Clock.h"

namespace Platform {

// What the timer's thread and a thread stepping the clock share; it outlives the timer
// for a stepper that is still looking at it.
struct PeriodicTimer::Schedule {
  explicit Schedule(std::uint32_t period) : period(period), due(TimeGetTime() + period) {}

  // Under `mutex`: nothing is due at `now`.
  bool Ahead(std::uint32_t now) const { return static_cast<std::int32_t>(due - now) > 0; }

  const std::uint32_t period;
  std::mutex mutex;
  std::condition_variable wake;    // the clock moved, or the timer is being deleted
  std::condition_variable caught;  // a tick was done, or the timer is being deleted
  bool stopping = false;
  std::uint32_t due;

  // Every live timer's.
  static inline std::mutex liveMutex;
  static inline std::vector<std::shared_ptr<Schedule>> live;

  // Copied out, so that a timer made or deleted meanwhile waits for no stepper.
  static std::vector<std::shared_ptr<Schedule>> Live() {
    std::lock_guard<std::mutex> guard(liveMutex);
    return live;
  }
};

PeriodicTimer::PeriodicTimer(std::uint32_t period, std::function<void()> tick)
    : tick(std::move(tick)), schedule(std::make_shared<Schedule>(period)) {
  {
    std::lock_guard<std::mutex> guard(Schedule::liveMutex);
    Schedule::live.push_back(schedule);
  }
  thread = std::thread([this] { Run(); });
}

PeriodicTimer::~PeriodicTimer() {
  {
    std::lock_guard<std::mutex> guard(Schedule::liveMutex);
    std::erase(Schedule::live, schedule);
  }
  {
    std::lock_guard<std::mutex> guard(schedule->mutex);
    schedule->stopping = true;
  }
  schedule->wake.notify_all();
  schedule->caught.notify_all();
  thread.join();
}

void PeriodicTimer::CatchUp(std::uint32_t now) {
  for (const auto& schedule : Schedule::Live()) {
    std::unique_lock<std::mutex> guard(schedule->mutex);
    schedule->wake.notify_all();
    schedule->caught.wait(guard, [&] { return schedule->stopping || schedule->Ahead(now); });
  }
}

void PeriodicTimer::Restart() {
  for (const auto& schedule : Schedule::Live()) {
    {
      std::lock_guard<std::mutex> guard(schedule->mutex);
      schedule->due = TimeGetTime() + schedule->period;
    }
    schedule->wake.notify_all();
  }
}

void PeriodicTimer::Run() {
  Schedule& state = *schedule;
  std::unique_lock<std::mutex> guard(state.mutex);
  while (!state.stopping) {
    const auto wait = static_cast<std::int32_t>(state.due - TimeGetTime());
    if (wait > 0) {
      // A clock stepped by hand wakes us; one that is not (a test's own source) is looked
      // at again at least once a period.
      state.wake.wait_for(guard, std::chrono::milliseconds(std::min<std::int32_t>(wait, state.period)));
      continue;
    }
    guard.unlock();
    tick();
    guard.lock();
    state.due += state.period;
    state.caught.notify_all();
  }
}

}  // namespace Platform
