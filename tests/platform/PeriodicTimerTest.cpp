/*
 * Checks that a periodic timer fires by the fake clock rather than by wall time, once per elapsed
 * 50 ms period, and that it catches up with one tick for each period missed when the clock jumps
 * ahead.
 */
#include "platform/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Clock.h"

namespace {

bool WaitFor(const std::atomic<int>& value, int expected) {
  // Polls up to 400 times at 5 ms, about two seconds, before giving up.
  for (int i = 0; i < 400 && value != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return value == expected;
}

TEST(PeriodicTimer, TicksByTheEngineClockAndMakesUpMissedTicks) {
  Platform::FakeClock clock(1000);
  std::atomic<int> ticks{0};
  {
    Platform::PeriodicTimer timer(50, [&] { ++ticks; });
    clock.Advance(49);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, 0);
    clock.Advance(1);
    EXPECT_TRUE(WaitFor(ticks, 1));
    // 150 ms more is three whole periods, so three more ticks bring the count to four.
    clock.Advance(150);
    EXPECT_TRUE(WaitFor(ticks, 4));
  }
  // Once the timer is destroyed at the block's end, the count stays at four.
  EXPECT_EQ(ticks, 4);
}

}  // namespace
