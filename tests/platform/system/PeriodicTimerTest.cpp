#include "platform/system/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/system/Clock.h"

namespace {

TEST(PeriodicTimer, TicksByTheEngineClockAndMakesUpMissedTicks) {
  Platform::FakeClock clock(1000);
  std::atomic<int> ticks{0};
  {
    Platform::PeriodicTimer timer(50, [&] { ++ticks; });
    clock.Advance(49);
    EXPECT_EQ(ticks, 0) << "a tick before its time";
    clock.Advance(1);
    EXPECT_EQ(ticks, 1);
    clock.Advance(150);
    EXPECT_EQ(ticks, 4);
    clock.Set(1249);
    EXPECT_EQ(ticks, 4) << "a tick too many";
  }
  EXPECT_EQ(ticks, 4);
}

// The step waits for the timer's thread however late it runs, not for a time.
TEST(PeriodicTimer, AStepReturnsOnlyOnceEverySlowTickDueByThenIsDone) {
  Platform::FakeClock clock(1000);
  std::atomic<int> fast{0}, slow{0};
  Platform::PeriodicTimer quick(20, [&] { ++fast; });
  Platform::PeriodicTimer late(50, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ++slow;
  });
  for (int frame = 1; frame <= 12; ++frame) {
    clock.Advance(17);
    EXPECT_EQ(fast, frame * 17 / 20) << "frame " << frame;
    EXPECT_EQ(slow, frame * 17 / 50) << "frame " << frame;
  }
}

// Made under the system clock, a timer is not owed the ticks between it and a clock
// installed after it; its period of a minute keeps the system clock from ticking it here.
TEST(PeriodicTimer, ATimerMadeBeforeTheClockCountsFromTheClocksTime) {
  constexpr std::uint32_t kMinute = 60000;
  std::atomic<int> ticks{0};
  Platform::PeriodicTimer timer(kMinute, [&] { ++ticks; });
  Platform::FakeClock clock(0xFFFFFFE0u);
  clock.Advance(kMinute - 1);
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(ticks, 1) << "the period wraps with the clock";
}

// A timer deleted while another thread steps the clock neither hangs the step nor the deletion.
TEST(PeriodicTimer, ATimerDeletedDuringAStepReleasesIt) {
  Platform::FakeClock clock(1000);
  std::atomic<bool> ticking{false};
  std::atomic<bool> release{false};
  auto timer = std::make_unique<Platform::PeriodicTimer>(50, [&] {
    ticking = true;
    while (!release) std::this_thread::yield();
  });
  std::thread stepper([&] { clock.Advance(500); });
  while (!ticking) std::this_thread::yield();
  release = true;
  timer.reset();
  stepper.join();
}

}  // namespace
