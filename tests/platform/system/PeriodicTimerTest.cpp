#include "platform/system/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/system/Clock.h"
#include "support/Waiting.h"

namespace {

using TestSupport::AwaitClockSeen;
using TestSupport::AwaitState;

TEST(PeriodicTimer, TicksByTheEngineClockAndMakesUpMissedTicks) {
  Platform::FakeClock clock(1000);
  std::atomic<int> ticks{0};
  {
    Platform::PeriodicTimer timer(50, [&] { ++ticks; });
    clock.Advance(49);
    AwaitClockSeen(clock);
    EXPECT_EQ(ticks, 0) << "a tick before its time";
    clock.Advance(1);
    AwaitState([&] { return ticks == 1; });
    clock.Advance(150);
    AwaitState([&] { return ticks == 4; });
    AwaitClockSeen(clock);
    EXPECT_EQ(ticks, 4) << "a tick too many";
  }
  EXPECT_EQ(ticks, 4);
}

}  // namespace
