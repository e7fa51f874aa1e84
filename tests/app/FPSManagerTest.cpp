#include "app/FPSManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/system/Clock.h"

namespace {

// Polls the gate once per millisecond from `from` to `to` and returns the clock values
// at which a frame ran.
std::vector<std::uint32_t> FramesBetween(Platform::FakeClock& clock, Times::FPSManager& gate, std::uint32_t from,
                                         std::uint32_t to) {
  std::vector<std::uint32_t> frames;
  for (std::uint32_t t = from; t != to; ++t) {
    clock.Set(t);
    if (gate.IsNextFrame()) frames.push_back(t);
  }
  return frames;
}

Times::FPSManager GateAt60(std::uint32_t start) {
  Times::FPSManager gate;
  gate.interval = static_cast<float>(1000.0 / 60);
  gate.lastFrameTime = start;
  return gate;
}

}  // namespace

TEST(FrameGate, At60FramesRunsOnce17MillisecondsPassedThenEvery16) {
  Platform::FakeClock clock;
  auto gate = GateAt60(1000);
  auto frames = FramesBetween(clock, gate, 1000, 1066);
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{1017, 1033, 1049, 1065}));
}

TEST(FrameGate, AfterAStallFramesRunBackToBackAdvancing33UntilCaughtUp) {
  Platform::FakeClock clock(1100);
  auto gate = GateAt60(1000);
  std::vector<std::uint32_t> starts;
  while (gate.IsNextFrame()) starts.push_back(gate.lastFrameTime);
  // 100 ms behind: the start advances by two whole intervals per frame until the clock
  // is less than two intervals ahead, then by one.
  EXPECT_EQ(starts, (std::vector<std::uint32_t>{1033, 1066, 1099}));
  EXPECT_FALSE(gate.IsNextFrame());
}

TEST(FrameGate, ClockWrapBetweenFramesChangesNothing) {
  Platform::FakeClock clock;
  auto gate = GateAt60(0xFFFFFFF0u);
  auto frames = FramesBetween(clock, gate, 0xFFFFFFF0u, 0x30u);
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{0x1u, 0x11u, 0x21u}));
}

TEST(FrameGate, ReportsTheWaitUntilTheNextFrame) {
  Platform::FakeClock clock(1005);
  auto gate = GateAt60(1000);
  EXPECT_EQ(gate.MillisecondsUntilNextFrame(), 12u);
  clock.Set(1017);
  EXPECT_EQ(gate.MillisecondsUntilNextFrame(), 0u);
}
