// Music and sound effects from the script on the sample game's play screen: the channel
// each reaches, looping, pause and resume, the gates by play mode and choice item, and a
// delayed tag.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "harness/SceneGameTest.h"
#include "platform/system/Clock.h"
#include "scenes/ScenarioScene.h"
#include "support/ScriptFiles.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

// Tracks and effects of the sample game; "bgm02" has a loop end and plays once.
constexpr const char* kTrack = "bgm01";
constexpr const char* kOtherTrack = "bgm02";
constexpr const char* kEffect = "se_dialog";

class SoundCommandsEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("sound-commands", kSamplePlayScreenGame);
    ASSERT_TRUE(TestSupport::WriteScripts(
        folder + "/Resource/Scenario",
        {{"delayed", {"<se name=\"se_dialog\" time=\"500\"><bgm name=\"bgm01\" time=\"300\">", "<wait time=\"5000\">"}}}));
  }
  void SetUp() override {
    StartEngine(2);
    sounds = Audio::SoundManager::GetInstance();
  }

  void SetMode(PlayMode mode, int inSelectItem) {
    scene->conductor.mode = mode;
    scene->conductor.inSelectItem = inSelectItem;
  }
  // The sound of that name: on the channel, its state and loop flag; empty when not loaded.
  std::optional<Audio::SoundManager::SoundStatus> Sound(const std::string& name) {
    return sounds->GetSoundStatus(name);
  }

  Audio::SoundManager* sounds = nullptr;
};

TEST_F(SoundCommandsEndToEndTest, MusicAndEffectsKeepTheGatesOfPlayModeAndChoiceItem) {
  const struct {
    PlayMode mode;
    int inSelectItem;
    bool music, effect;
  } cases[] = {
      {PlayMode::Normal, 0, true, true},    {PlayMode::Auto, 0, true, true},      {PlayMode::SkipRead, 0, true, false},
      {PlayMode::SkipAll, 0, true, false},  {PlayMode::Normal, 1, false, false},  {PlayMode::Jump, 1, true, true},
      {PlayMode::Jump, 0, false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(test.mode)) + " item " + std::to_string(test.inSelectItem));
    sounds->UnloadAll();
    SetMode(test.mode, test.inSelectItem);
    RunTags(std::string("<bgm name=\"") + kTrack + "\"><se name=\"" + kEffect + "\">");
    const auto music = Sound(kTrack);
    const auto effect = Sound(kEffect);
    ASSERT_EQ(music.has_value(), test.music);
    ASSERT_EQ(effect.has_value(), test.effect);
    if (music) {
      EXPECT_EQ(music->channel, Audio::Bgm);
      EXPECT_EQ(music->state, Audio::Sound::Playing);
      EXPECT_EQ(music->loop, 1);
    }
    if (effect) {
      EXPECT_EQ(effect->channel, Audio::Se);
      EXPECT_EQ(effect->loop, 0);
    }
  }
}

TEST_F(SoundCommandsEndToEndTest, MusicPausesResumesAndGivesWayToTheNextTrack) {
  RunTags(std::string("<bgm name=\"") + kTrack + "\">");
  harness->RunFrames(10);
  RunTags("<bgm state=\"pause\">");
  ASSERT_TRUE(Sound(kTrack));
  EXPECT_EQ(Sound(kTrack)->state, Audio::Sound::Paused);
  RunTags("<bgm state=\"stop\">");
  EXPECT_EQ(Sound(kTrack)->state, Audio::Sound::Paused);
  RunTags("<bgm state=\"resume\">");
  EXPECT_EQ(Sound(kTrack)->state, Audio::Sound::Playing);
  EXPECT_EQ(Sound(kTrack)->paused, 0);

  RunTags(std::string("<bgm name=\"") + kOtherTrack + "\">");
  ASSERT_TRUE(Sound(kOtherTrack));
  EXPECT_EQ(Sound(kOtherTrack)->channel, Audio::Bgm);
  // The old track stops at once, its fade shorter than a tick, and the next tick unloads it.
  harness->RunFrames((Audio::SoundManager::kTimerPeriod + 16) / 17);
  EXPECT_FALSE(Sound(kTrack));
}

TEST_F(SoundCommandsEndToEndTest, EffectsLoopOnlyForOnAndNamesStayInTheirFolders) {
  const std::pair<const char*, int> loops[] = {{"on", 1}, {"ON", 0}, {"yes", 0}, {"", 0}};
  for (const auto& [loop, looping] : loops) {
    SCOPED_TRACE(loop);
    RunTags(std::string("<se name=\"") + kEffect + "\" loop=\"" + loop + "\">");
    ASSERT_TRUE(Sound(kEffect));
    EXPECT_EQ(Sound(kEffect)->loop, looping);
  }
  sounds->UnloadAll();
  RunTags("<bgm name=\"../SE/se_dialog\"><se name=\"..\\BGM\\bgm01\"><se name=\"/etc/passwd\">");
  EXPECT_FALSE(Sound("../SE/se_dialog"));
  EXPECT_FALSE(Sound("..\\BGM\\bgm01"));
  EXPECT_FALSE(Sound("/etc/passwd"));
}

// The delayed tags start when their time has come, and not before.
TEST_F(SoundCommandsEndToEndTest, DelayedTagsPlayAfterTheirTime) {
  const std::uint32_t start = Platform::TimeGetTime();
  scene->conductor.Start("delayed");
  ASSERT_TRUE(harness->RunUntil([&] { return Sound(kTrack).has_value(); }));
  EXPECT_GE(Platform::TimeGetTime() - start, 300u);
  EXPECT_FALSE(Sound(kEffect));
  ASSERT_TRUE(harness->RunUntil([&] { return Sound(kEffect).has_value(); }));
  EXPECT_GE(Platform::TimeGetTime() - start, 500u);
  EXPECT_EQ(scene->conductor.stateId, StateId::TimeWait);
}

}  // namespace
