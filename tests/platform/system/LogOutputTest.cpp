/*
 * Tests for Platform::LogRecorder. While a recorder lives, it collects each line passed to
 * Platform::Log, and stderr still gets those lines too. The tests cover clearing a recorder,
 * recorders that end in any order, and lines logged from several threads.
 */
#include "platform/system/LogOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using LogLines = std::vector<std::string>;

TEST(LogRecorderTest, KeepsEveryLineAsGivenWhileItLives) {
  testing::internal::CaptureStderr();
  Platform::Log("before");
  // Wrapped in std::optional so the recorder can be ended mid-test with reset(); "before" must not
  // appear in it.
  std::optional<Platform::LogRecorder> log(std::in_place);
  Platform::Log("ファイルが見つかりません。(a.png)");
  // Lines are kept byte for byte, not split on their CR or LF or trimmed.
  Platform::Log("two\r\nlines\n");
  EXPECT_EQ(log->Lines(), (LogLines{"ファイルが見つかりません。(a.png)", "two\r\nlines\n"}));
  log->Clear();
  Platform::Log("again");
  EXPECT_EQ(log->Lines(), LogLines{"again"});
  log.reset();
  Platform::Log("after");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("after"), std::string::npos)
      << "the terminal still gets every line";
}

// A recorder may end before one made after it; the others keep recording.
TEST(LogRecorderTest, EveryLiveRecorderKeepsEachLineWhateverOrderTheyEndIn) {
  testing::internal::CaptureStderr();
  auto outer = std::make_unique<Platform::LogRecorder>();
  auto inner = std::make_unique<Platform::LogRecorder>();
  Platform::Log("both");
  outer.reset();
  Platform::Log("inner");
  EXPECT_EQ(inner->Lines(), (LogLines{"both", "inner"}));
  // Made after "both" and "inner" were logged, so it sees only later lines.
  Platform::LogRecorder last;
  inner.reset();
  Platform::Log("last");
  EXPECT_EQ(last.Lines(), LogLines{"last"});
  testing::internal::GetCapturedStderr();
}

TEST(LogRecorderTest, LinesOfSeveralThreadsAreAllKept) {
  // 4 threads of 200 lines each, so 800 lines are expected.
  constexpr int kLogThreads = 4, kLinesEach = 200;
  Platform::LogRecorder log;
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < kLogThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) Platform::Log(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  // Capture ends only after every thread has joined, so no thread writes once it stops.
  testing::internal::GetCapturedStderr();
  const LogLines lines = log.Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLogThreads * kLinesEach));
  for (int t = 0; t < kLogThreads; ++t) {
    int next = 0;
    for (const std::string& line : lines) {
      // rfind at position 0 is a starts-with test; each thread's lines must appear as 0..199 in
      // order.
      if (line.rfind(std::to_string(t) + ":", 0) == 0) {
        EXPECT_EQ(line, std::to_string(t) + ":" + std::to_string(next++));
      }
    }
    EXPECT_EQ(next, kLinesEach) << "thread " << t;
  }
}

}  // namespace
