// The whole engine run headless by the harness plays its sounds by the stepped clock: a
// short sound lasts its length in engine time, however long the real time between frames.
#include <gtest/gtest.h>

#include <thread>

#include "audio/SoundManager.h"
#include "harness/SceneGameTest.h"
#include "platform/system/Clock.h"
#include "scenes/ScenarioScene.h"

namespace {

// A 0.3 s tone of the test's own among the sample game's sound effects.
constexpr const char* kShortToneScript = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import sounds
sounds.write_ogg(os.path.join(sys.argv[2], "Resource", "Sound", "SE", "short_tone.ogg"), 22050, 1, 0.3, 880)
)";

class HeadlessSoundEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("headless-sound", kSamplePlayScreenGame);
    ASSERT_TRUE(RunFolderScript(kShortToneScript, folder));
  }
  void SetUp() override { StartEngine(2); }
};

// Real time runs far past the sound's end before the first frame, and past a tick after
// each frame until one falls due: a device playing in real time, or a timer ticking behind
// the clock, would unload it early.
TEST_F(HeadlessSoundEndToEndTest, AShortSoundStaysLoadedUntilItsEngineTimeEndAndGoesAtTheNextTick) {
  constexpr std::uint32_t kLength = 300;
  constexpr std::uint32_t kTick = Audio::SoundManager::kTimerPeriod;
  Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
  ASSERT_EQ(sounds.Load("short_tone", Audio::Se), 1);
  sounds.Play("short_tone", 0);
  const std::uint32_t start = Platform::TimeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kLength));
  for (std::uint32_t played = 0; played < kLength + kTick;) {
    harness->RunFrames(1);
    played = Platform::TimeGetTime() - start;
    if (played < kTick + 17) std::this_thread::sleep_for(std::chrono::milliseconds(kTick + 10));
    if (played < kLength) {
      EXPECT_TRUE(sounds.GetSoundStatus("short_tone")) << "unloaded after " << played << " ms";
    }
  }
  EXPECT_FALSE(sounds.GetSoundStatus("short_tone")) << "still loaded a tick after its end";
}

}  // namespace
