/*
 * Checks, through a started harness, that the sound manager's gain reports are driven by the scene
 * manager's update, and that ApplyVolume turns the volume preferences into channel gains. The
 * first test copies an ogg fixture into a scratch Resource/Sound/SE folder, loads and plays it,
 * and counts the reports a recorder receives over twelve 17 ms frames. The second sets the three
 * volume levels and reads back each channel's gain and the device-ready flag.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundFixtures.h"
#include "audio/SoundManager.h"
#include "harness/Harness.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"

namespace {

namespace fs = std::filesystem;

// Keeps only the position of each report, so the test can count how many reports arrived.
struct GainRecorder : Audio::SoundManager::IGainListener {
  void OnGain(std::uint16_t, std::int32_t position) override { positions.push_back(position); }
  std::vector<std::int32_t> positions;
};

TEST(SceneManagerSound, TheSoundManagerLivesWithTheScenesAndReportsEveryFiftyMilliseconds) {
  const TestSupport::TestFolder scratch("scene-sound");
  const fs::path root = scratch.Path();
  fs::create_directories(root / "exe");
  fs::create_directories(root / "Resource" / "Sound" / "SE");
  fs::copy_file(SoundFixtures::Path("tone1000_mono22k_2s.ogg"), root / "Resource" / "Sound" / "SE" / "se.ogg");
  {
    Harness harness((root / "exe").string() + "/");
    ASSERT_TRUE(harness.Start());
    Audio::SoundManager* manager = Audio::SoundManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Load("se", Audio::Se), 1);
    manager->Play("se", 1);
    GainRecorder recorder;
    manager->AddGainListener("se", &recorder);
    // Reports come with the scene update; with no scene the update ends at once.
    auto* scenes = Scenes::SceneManager::GetInstance();
    scenes->currentScene = scenes->RegisterScene(std::make_unique<Scenes::Scene>());
    harness.RunFrames(12, 17);  // 204 ms: a report after more than 50 ms each time
    Scenes::SceneManager::GetInstance()->currentScene = nullptr;
    // Twelve 17 ms frames give 204 ms, which holds three whole 50 ms windows and part of a fourth,
    // so either three or four reports are accepted.
    EXPECT_GE(recorder.positions.size(), 3u);
    EXPECT_LE(recorder.positions.size(), 4u);
    manager->RemoveGainListener(&recorder);
    harness.Stop();
    // After Stop the singleton is gone, so the sound manager lives only as long as the started
    // harness.
    EXPECT_EQ(Audio::SoundManager::GetInstance(), nullptr);
  }
}

TEST(SceneManagerSound, ApplyVolumeSetsTheChannelGainsAndMarksTheDeviceNotReady) {
  const TestSupport::TestFolder scratch("scene-volume");
  fs::create_directories(fs::path(scratch.Path()) / "exe");
  Harness harness(scratch.Path() + "exe/");
  ASSERT_TRUE(harness.Start());
  auto* scenes = Scenes::SceneManager::GetInstance();
  auto* options = Variable::Preference::GetInstance();
  options->bgmvolume = 0;
  options->sevolume = 3;
  options->voicevolume = 6;
  // Set to 1 first, so the check at the end shows that ApplyVolume itself reset it to 0.
  scenes->deviceReady = 1;
  scenes->ApplyVolume();
  const Audio::SoundManager& sound = *Audio::SoundManager::GetInstance();
  // Levels 0, 3 and 6 are compared with EXPECT_EQ, so the gains must come out as exactly these
  // doubles.
  EXPECT_EQ(sound.GetVolume(0), 0.01);
  EXPECT_EQ(sound.GetVolume(1), 0.61);
  EXPECT_EQ(sound.GetVolume(2), 1.0);
  EXPECT_EQ(scenes->deviceReady, 0);
}

}  // namespace
