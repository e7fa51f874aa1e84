/*
 * Drives the sound manager on a silent device under a fake clock. The tests run its timer by hand
 * with OnTimer so that each tick's volume and state changes can be checked. The setup copies sound
 * files into a scratch game's BGM, SE and Voice folders and points the executable folder at it
 * before the file manager is made. Gain listeners record level and position reports, where {0, -1}
 * marks a sound's end. A derived class adds an in-memory sounddata table for Serialize and
 * Deserialize.
 */
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "audio/SoundFixtures.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"
#include "platform/sound/SoundDevice.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/LogText.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"

namespace {

namespace fs = std::filesystem;
using Audio::Sound;
using Audio::SoundManager;

// Keeps every report in arrival order, so a test can compare the whole list at once.
struct Recorder : SoundManager::IGainListener {
  void OnGain(std::uint16_t level, std::int32_t position) override { reports.emplace_back(level, position); }
  std::vector<std::pair<std::uint16_t, std::int32_t>> reports;
};

// The report a listener receives when its sound ends and is unloaded.
const std::pair<std::uint16_t, std::int32_t> kEnded{0, -1};

// Replaces the player's voice switches by `entries`, in list order.
void SetVoices(Variable::Preference& preference, const std::vector<std::pair<std::string, int>>& entries) {
  // Clearing first means each call sets the whole list rather than appending to it.
  preference.ClearCharacterVoices();
  for (const auto& [name, play] : entries) {
    auto voice = std::make_unique<Variable::Preference::CharacterVoice>();
    voice->name = name;
    voice->play = play;
    preference.characterVoices.push_back(std::move(voice));
  }
}

// A game folder with sounds in the three channel folders, the file manager over it, and
// a sound manager on a silent device whose timer the tests run by hand.
class SoundManagerTest : public ::testing::Test {
protected:
  SoundManagerTest() {
    const fs::path sound = root / "Resource" / "Sound";
    for (const char* folder : {"BGM", "SE", "Voice"}) fs::create_directories(sound / folder);
    fs::create_directories(root / "exe");
    const std::pair<const char*, const char*> files[] = {
        {"BGM/music.ogg", "tone440_stereo_2s.ogg"},      {"BGM/other.ogg", "tone440_stereo_2s.ogg"},
        {"BGM/short.ogg", "tone440_stereo_half_second.ogg"}, {"SE/se.ogg", "tone1000_mono22k_2s.ogg"},
        {"SE/click.ogg", "tone440_stereo_half_second.ogg"}, {"SE/broken.ogg", "not_ogg.ogg"},
        {"SE/low.ogg", "tone50_mono400_3s.ogg"},          {"Voice/hero_001.ogg", "tone2500_mono_2s.ogg"},   {"Voice/rival_001.ogg", "tone2500_mono_2s.ogg"},
    };
    // Several names share one source file; broken.ogg receives a file that is not Ogg data, for
    // the failing load.
    for (const auto& [target, fixture] : files) fs::copy_file(SoundFixtures::Path(fixture), sound / target);
    Platform::OverrideExecutableFolder((root / "exe").string() + "/");
    // The file manager is created only after the executable folder is overridden, so it resolves
    // paths under the scratch folder.
    fileManager = std::make_unique<IO::FileManager>();
    manager = std::make_unique<SoundManager>();
    // false keeps the timer thread off, so ticks happen only when a test calls OnTimer.
    manager->Initialize(Platform::SoundDevice::CreateSilent(), false);
  }

  ~SoundManagerTest() override {
    // Teardown runs in reverse order of creation, and the override is cleared so that later tests
    // see the real executable folder.
    manager.reset();
    fileManager.reset();
    Platform::OverrideExecutableFolder("");
  }

  Sound* Get(const std::string& name) { return manager->GetSound(name); }
  std::int32_t Volume(const std::string& name) { return Get(name)->buffer->GetVolume(); }
  // Playing and Looping each read one bit of the device buffer's status.
  bool Playing(const std::string& name) { return (Get(name)->buffer->GetStatus() & Platform::kStatusPlaying) != 0; }
  bool Looping(const std::string& name) { return (Get(name)->buffer->GetStatus() & Platform::kStatusLooping) != 0; }

  // The volume of `name` after each of `ticks` ticks.
  std::vector<std::int32_t> Tick(const std::string& name, int ticks) {
    std::vector<std::int32_t> volumes;
    for (int i = 0; i < ticks; ++i) {
      // The volume is read after each tick, so even the first entry reflects one tick.
      manager->OnTimer();
      volumes.push_back(Volume(name));
    }
    return volumes;
  }

  void LoadAndPlay(const std::string& name, std::int32_t channel, int loop = 0) {
    // Load returns 1 on success; asserting here stops a test before it plays a sound that failed
    // to load.
    ASSERT_EQ(manager->Load(name, channel), 1) << name;
    manager->Play(name, loop);
  }

  // The fake clock starts at 10000 ms and moves only when a test advances or sets it; buffer
  // positions follow it.
  Platform::FakeClock clock{10000};
  const TestSupport::TestFolder scratch{"sound"};
  const fs::path root = scratch.Path();
  // Both are held by pointer so that the destructor can fix the order of teardown.
  std::unique_ptr<IO::FileManager> fileManager;
  std::unique_ptr<SoundManager> manager;
};

TEST(SoundManagerVolume, GainsBecomeHundredthsOfADecibel) {
  struct Case {
    double gain;
    std::int32_t volume;
  } cases[] = {{0.01, -10000}, {0.0999, -10000}, {0.1, -2700}, {0.21, -2370}, {0.41, -1770},
               {0.61, -1170},  {0.71, -870},     {0.81, -570}, {1.0, 0}};
  // The table fits -3000 × (1 − gain) down to a gain of 0.1, for example 0.61 → -3000 × 0.39 =
  // -1170. Anything below 0.1 is clamped to -10000.
  for (const Case& c : cases) EXPECT_EQ(SoundManager::ToDirectSoundVolume(c.gain), c.volume) << c.gain;
}

TEST_F(SoundManagerTest, AVoiceLowersTheMusicInFiveTicksAndItsUnloadRestoresIt) {
  // A music gain of 0.61 maps to -1170 hundredths of a decibel.
  manager->SetVolume(0.61, Audio::Bgm);
  LoadAndPlay("music", Audio::Bgm);
  EXPECT_EQ(Volume("music"), -1170);
  LoadAndPlay("hero_001", Audio::Voice);
  // The first tick finds the voice and starts the fade.
  EXPECT_EQ(Tick("music", 6), (std::vector<std::int32_t>{-1170, -1353, -1536, -1719, -1902, -2085}));
  // The fade steps by (-2085 − -1170) / 5 = -183 per tick, and the music keeps playing, only
  // quieter.
  EXPECT_EQ(Get("music")->state, Sound::Playing);
  // Further ticks hold the ducked level for as long as the voice is loaded.
  EXPECT_EQ(Tick("music", 2), (std::vector<std::int32_t>{-2085, -2085}));
  manager->Unload("hero_001");
  // After the unload, one tick passes unchanged, and then the music climbs back by 183 per tick to
  // -1170.
  EXPECT_EQ(Tick("music", 6), (std::vector<std::int32_t>{-2085, -1902, -1719, -1536, -1353, -1170}));
}

TEST_F(SoundManagerTest, DuckingTakesFiveTicksAtEveryAudibleLevel) {
  struct Case {
    double gain;
    std::int32_t full, ducked;
  } cases[] = {{0.21, -2370, -2685}, {0.41, -1770, -2385}, {0.61, -1170, -2085},
               {0.71, -870, -1935},  {0.81, -570, -1785},  {1.0, 0, -1500}};
  // The pairs fit ducked = full / 2 − 1500; for example, -1170 / 2 − 1500 = -2085, reached five
  // ticks after the tick that finds the voice.
  for (const Case& c : cases) {
    manager->SetVolume(c.gain, Audio::Bgm);
    LoadAndPlay("music", Audio::Bgm);
    LoadAndPlay("hero_001", Audio::Voice);
    EXPECT_EQ(Tick("music", 6).back(), c.ducked) << c.gain;
    manager->Unload("hero_001");
    EXPECT_EQ(Tick("music", 6).back(), c.full) << c.gain;
    // One more tick shows that the restore stops at the full level.
    EXPECT_EQ(Tick("music", 1).back(), c.full) << c.gain;
  }
}

TEST_F(SoundManagerTest, SwitchedOffVoiceIsMutedByTheNextTickAndStillLowersTheMusic) {
  Variable::Preference preference;
  SetVoices(preference, {{"hero", 0}});
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("hero_001", Audio::Voice);
  LoadAndPlay("rival_001", Audio::Voice);
  // The switched-off voice starts at -10000, while the other voice plays at full volume.
  EXPECT_EQ(Volume("hero_001"), -10000);
  EXPECT_EQ(Volume("rival_001"), 0);
  manager->OnTimer();
  // The tick sets the switched-off voice to -9900, the level it returns to below whenever the
  // switch is off again.
  EXPECT_EQ(Volume("hero_001"), -9900);
  manager->Unload("rival_001");
  // A full level of 0 ducks to 0 / 2 − 1500 = -1500, even though the only voice left is switched
  // off.
  EXPECT_EQ(Tick("music", 5).back(), -1500);
  EXPECT_EQ(Get("music")->state, Sound::Playing);
  // The player flips the switch while the voice plays.
  preference.characterVoices[0]->play = 1;
  // The switch is read on every tick, so turning it on restores 0 on the next one.
  EXPECT_EQ(Tick("hero_001", 1).back(), 0);
  preference.characterVoices[0]->play = 0;
  EXPECT_EQ(Tick("hero_001", 1).back(), -9900);
  // Flipping the switch back and forth leaves the ducked music where it was.
  EXPECT_EQ(Volume("music"), -1500);
}

TEST_F(SoundManagerTest, VoiceSwitchesFollowTheFirstMatchingEntryElseOther) {
  // Without any Preference object, every voice counts as enabled.
  EXPECT_EQ(manager->IsVoiceEnabled("hero_001"), 1) << "no preferences";
  using Entries = std::vector<std::pair<std::string, int>>;
  struct Case {
    Entries entries;
    const char* voice;
    int enabled;
  } cases[] = {
      {{{"Other", 1}, {"hero", 0}}, "hero_001", 0},
      {{{"Other", 1}, {"hero", 0}}, "rival_001", 1},
      {{{"hero", 0}, {"Other", 0}}, "rival_001", 0},
      {{{"Other", 0}, {"Other", 1}}, "rival_001", 0},
      {{{"hero", 0}}, "rival_001", 1},
      {{{"heroine", 0}, {"hero", 1}}, "hero_001", 1},
      {{{"hero_0011", 0}}, "hero_001", 1},
      {{{"hero", 1}, {"", 0}, {"rival", 0}}, "rival_001", 1},
      {{}, "anything", 1},
  };
  Variable::Preference preference;
  // The rows show that the first entry whose name begins the voice's name decides: hero matches
  // hero_001, while heroine and hero_0011 do not. A named match beats Other whatever the order,
  // and Other covers the rest, with the first Other entry winning. With no applicable entry the
  // voice plays, and an empty-named entry leaves rival_001 on even though a later rival entry is
  // off.
  for (const Case& c : cases) {
    SetVoices(preference, c.entries);
    EXPECT_EQ(manager->IsVoiceEnabled(c.voice), c.enabled) << c.voice;
  }
}

TEST_F(SoundManagerTest, FadeOutFallsToMinus3000ThenBy50ToMinus5000AndIsUnloadedNextTick) {
  LoadAndPlay("music", Audio::Bgm);
  Recorder recorder;
  manager->AddGainListener("music", &recorder);
  // A fade of 1000 ms at -150 per tick takes 20 ticks to reach -3000.
  manager->FadeOut("music", 1000);
  EXPECT_EQ(Get("music")->state, Sound::FadingOut);
  std::vector<std::int32_t> expected;
  // Twenty steps of -150 reach -3000, then forty steps of -50 reach -5000, where the buffer stops.
  for (int i = 1; i <= 20; ++i) expected.push_back(-150 * i);
  for (int i = 1; i <= 40; ++i) expected.push_back(-3000 - 50 * i);
  EXPECT_EQ(Tick("music", 60), expected);
  EXPECT_FALSE(Playing("music"));
  // The end notice waits for the unload, not for the stop.
  EXPECT_TRUE(recorder.reports.empty());
  manager->OnTimer();
  EXPECT_EQ(Get("music"), nullptr);
  EXPECT_EQ(recorder.reports, (std::vector<std::pair<std::uint16_t, std::int32_t>>{kEnded}));
}

TEST_F(SoundManagerTest, ShortFadeOutStopsAtOnce) {
  LoadAndPlay("music", Audio::Bgm);
  // 49 ms is shorter than one 50 ms fade step here, so the sound stops without fading and is
  // unloaded on the next tick.
  manager->FadeOut("music", 49);
  EXPECT_EQ(Get("music")->state, Sound::Stopped);
  EXPECT_FALSE(Playing("music"));
  manager->OnTimer();
  EXPECT_EQ(Get("music"), nullptr);
}

TEST_F(SoundManagerTest, FadeOutOfAQuietSoundNeverRisesAndAlwaysEnds) {
  struct Case {
    std::int32_t start;
    int milliseconds;
    int ticksToStop;
  } cases[] = {
      {-5000, 50, 1},      // the step would wrap to a rise if divided unsigned
      {-2990, 10000, 50},  // (-2990 + 3000) / 200 ticks would be a step of 0
      {-10000, 50, 1},
  };
  for (const Case& c : cases) {
    LoadAndPlay("se", Audio::Se);
    ASSERT_TRUE(Get("se")->buffer->SetVolume(c.start));
    manager->FadeOut("se", c.milliseconds);
    std::int32_t previous = c.start;
    int ticks = 0;
    // The 1000-tick cap keeps a fade that never ends from hanging the test, and each tick must not
    // raise the volume.
    while (Playing("se") && ticks < 1000) {
      manager->OnTimer();
      ++ticks;
      EXPECT_LE(Volume("se"), previous) << c.start;
      previous = Volume("se");
    }
    EXPECT_EQ(ticks, c.ticksToStop) << c.start;
    // The tick after the stop unloads the sound, so the next case loads it anew.
    manager->OnTimer();
    EXPECT_EQ(Get("se"), nullptr);
  }
}

TEST_F(SoundManagerTest, PausedSoundsResumeWhereTheyStoppedAndPlayRestarts) {
  LoadAndPlay("se", Audio::Se);
  clock.Advance(500);
  const std::uint32_t at = Get("se")->buffer->GetCurrentPosition();
  EXPECT_EQ(at, 22050u);  // 500 ms of 22.05 kHz mono
  // Pausing keeps the buffer position, and a tick while paused neither unloads the sound nor moves
  // it.
  manager->PauseChannel(Audio::Se);
  EXPECT_EQ(Get("se")->state, Sound::Paused);
  clock.Advance(500);
  manager->OnTimer();
  ASSERT_NE(Get("se"), nullptr);
  EXPECT_EQ(Get("se")->buffer->GetCurrentPosition(), at);
  // Play on a paused sound resumes it at the paused position.
  manager->Play("se", 0);
  EXPECT_EQ(Get("se")->buffer->GetCurrentPosition(), at);
  manager->PauseChannel(Audio::Se);
  manager->PlayChannel(Audio::Se);
  EXPECT_TRUE(Playing("se"));
  EXPECT_EQ(Get("se")->buffer->GetCurrentPosition(), at);
  // Play on a sound that is already playing restarts it from 0.
  manager->Play("se", 0);
  EXPECT_EQ(Get("se")->buffer->GetCurrentPosition(), 0u);
}

TEST_F(SoundManagerTest, MusicLoopsUnlessItHasALoopEndAndEffectsLoopOnRequest) {
  Setting::SettingManager settings;
  // The first entry of exactly the track's name decides.
  settings.bgm.bgm = {{"Short", 1, 1}, {"shor", 2, 2}, {"short", 10, 20}, {"short", 0, 0}, {"music0", 3, 3}};
  struct Case {
    const char* name;
    std::int32_t channel;
    int request;
    int loopEnd;
    bool looping;
    int loop;
  } cases[] = {
      {"music", Audio::Bgm, 0, 0, true, 1},  {"short", Audio::Bgm, 1, 20, false, 1},
      {"se", Audio::Se, 1, 0, true, 1},      {"se", Audio::Se, 0, 0, false, 0},
      {"se", Audio::Se, 1, 5, false, 1},     {"hero_001", Audio::Voice, 2, 0, false, 2},
  };
  // Bgm loop points come from the settings, while other channels get loopEnd set by hand. Music
  // loops whatever the request unless it has a loop end, as short with 20 does. Effects loop only
  // on request and without a loop end. The voice keeps its request of 2 but does not loop.
  for (const Case& c : cases) {
    ASSERT_EQ(manager->Load(c.name, c.channel), 1);
    if (c.channel != Audio::Bgm) Get(c.name)->loopEnd = c.loopEnd;
    EXPECT_EQ(Get(c.name)->loopEnd, c.loopEnd) << c.name;
    manager->Play(c.name, c.request);
    EXPECT_EQ(Looping(c.name), c.looping) << c.name << c.request;
    EXPECT_EQ(Get(c.name)->loop, c.loop) << c.name << c.request;
    manager->PauseChannel(c.channel);
    manager->PlayChannel(c.channel);
    EXPECT_EQ(Looping(c.name), c.looping) << c.name << c.request;
    // After pause and resume, music keeps loop 1; other sounds keep loop only if it was 1, so the
    // voice's 2 becomes 0.
    EXPECT_EQ(Get(c.name)->loop, c.channel == Audio::Bgm ? 1 : (c.loop == 1 ? 1 : 0)) << c.name;
  }
  // short takes 10 from its first exact-name entry, not from Short, shor or the later short row.
  EXPECT_EQ(Get("short")->loopStart, 10);
  EXPECT_EQ(Get("music")->loopStart, 0);
}

TEST_F(SoundManagerTest, ASoundThatPlayedToItsEndIsUnloadedWithAnEndNotice) {
  Setting::SettingManager settings;
  // A loop end of 1 keeps this track from looping, so it plays through its half second once.
  settings.bgm.bgm = {{"short", 0, 1}};
  LoadAndPlay("short", Audio::Bgm);
  LoadAndPlay("click", Audio::Se, 1);
  Recorder recorder;
  manager->AddGainListener("short", &recorder);
  clock.Advance(499);
  // At 499 ms the half-second track is still loaded; 2 ms later it has ended, and the tick unloads
  // it.
  manager->OnTimer();
  EXPECT_NE(Get("short"), nullptr);
  clock.Advance(2);
  manager->OnTimer();
  EXPECT_EQ(Get("short"), nullptr);
  EXPECT_NE(Get("click"), nullptr);  // looping
  EXPECT_EQ(recorder.reports, (std::vector<std::pair<std::uint16_t, std::int32_t>>{kEnded}));
}

TEST_F(SoundManagerTest, NewMusicStopsTheOldAtOnceAndReloadingANameGivesNoNotice) {
  LoadAndPlay("music", Audio::Bgm);
  Recorder oldMusic, sameName;
  manager->AddGainListener("music", &oldMusic);
  // Loading other music stops the current track at once, and the next tick unloads it with a
  // single end notice.
  ASSERT_EQ(manager->Load("other", Audio::Bgm), 1);
  EXPECT_FALSE(Playing("music"));
  EXPECT_EQ(Get("music")->state, Sound::Stopped);
  manager->AddGainListener("other", &sameName);
  manager->OnTimer();
  EXPECT_EQ(Get("music"), nullptr);
  EXPECT_EQ(oldMusic.reports.size(), 1u);
  EXPECT_EQ(Get("other")->state, Sound::Loaded);  // loaded but never played: kept
  ASSERT_EQ(manager->Load("se", Audio::Se), 1);
  manager->AddGainListener("se", &sameName);
  // Loading se again replaces it and drops the listener attached to the old one.
  ASSERT_EQ(manager->Load("se", Audio::Se), 1);
  manager->NotifyGainListeners();
  // The notify gives sameName one report, for other; the tick adds no end notice for the replaced
  // effect.
  manager->OnTimer();
  // Only "other" still reports to it; the replaced effect gave no notice.
  EXPECT_EQ(sameName.reports.size(), 1u);
}

TEST_F(SoundManagerTest, VolumesOutOfRangeOrOnUnknownChannelsChangeNothing) {
  LoadAndPlay("music", Audio::Bgm);
  manager->SetVolume(0.61, Audio::Bgm);
  // Gains outside 0..1 and channels other than 0..2 are ignored, leaving both the stored gain and
  // the playing volume alone.
  const std::pair<double, std::int32_t> ignored[] = {{1.5, Audio::Bgm}, {-0.1, Audio::Bgm}, {0.5, 3}, {0.5, -1}};
  for (const auto& [gain, channel] : ignored) manager->SetVolume(gain, channel);
  EXPECT_EQ(manager->GetVolume(Audio::Bgm), 0.61);
  // An unknown channel's volume reads as 0.
  EXPECT_EQ(manager->GetVolume(3), 0.0);
  EXPECT_EQ(Volume("music"), -1170);
  manager->SetVolume(0.21, Audio::Bgm);
  // A valid change reaches the sound that is already playing: 0.21 → -2370.
  EXPECT_EQ(Volume("music"), -2370);
}

TEST_F(SoundManagerTest, GainReportsGiveLevelAndMillisecondsToEachListenerOnce) {
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("se", Audio::Se);
  Recorder first, second;
  manager->AddGainListener("music", &first);
  // A second add of the same listener for the same sound is ignored, and a listener on a sound
  // that is not loaded gets nothing.
  manager->AddGainListener("music", &first);
  manager->AddGainListener("se", &first);
  manager->AddGainListener("music", &second);
  manager->AddGainListener("missing", &second);
  clock.Advance(1000);
  // The levels are read at the same clock time as the notify, so they match the reported ones.
  const std::uint16_t musicLevel = Get("music")->GetLevel();
  const std::uint16_t seLevel = Get("se")->GetLevel();
  manager->NotifyGainListeners();
  // Bytes divided by the whole bytes per millisecond: 176400 / 176 and 44100 / 44.
  const std::pair<std::uint16_t, std::int32_t> music{musicLevel, 1002}, se{seLevel, 1002};
  EXPECT_EQ(second.reports, (std::vector<std::pair<std::uint16_t, std::int32_t>>{music}));
  // first gets one report per sound, for music and for se, despite being added twice for music.
  EXPECT_EQ(first.reports.size(), 2u);
  EXPECT_TRUE(std::find(first.reports.begin(), first.reports.end(), se) != first.reports.end());
  manager->RemoveGainListener(&first);
  manager->NotifyGainListeners();
  // A removed listener gets nothing more, while the others keep reporting.
  EXPECT_EQ(first.reports.size(), 2u);
  EXPECT_EQ(second.reports.size(), 2u);
}

TEST_F(SoundManagerTest, SoundsOfUnderAByteAMillisecondReportTheirBytePosition) {
  LoadAndPlay("low", Audio::Se);
  Recorder recorder;
  manager->AddGainListener("low", &recorder);
  clock.Advance(1000);
  manager->NotifyGainListeners();
  ASSERT_EQ(recorder.reports.size(), 1u);
  // 800 after 1000 ms means 800 bytes a second, under one byte a millisecond, so the position is
  // reported in bytes rather than milliseconds.
  EXPECT_EQ(recorder.reports[0].second, 800);
}

TEST_F(SoundManagerTest, ADeletedListenerIsNeverCalledAgain) {
  LoadAndPlay("music", Audio::Bgm);
  auto listener = std::make_unique<Recorder>();
  manager->AddGainListener("music", listener.get());
  listener.reset();
  manager->NotifyGainListeners();
  manager->Stop("music");
  manager->OnTimer();
  EXPECT_EQ(Get("music"), nullptr);
}

TEST_F(SoundManagerTest, LoadsThatFailAreLoggedAndKeepNothing) {
  Platform::LogRecorder log;
  // The empty name and the unknown channel fail without a log line; only the missing and broken
  // files are logged.
  EXPECT_EQ(manager->Load("", Audio::Se), 0);
  EXPECT_EQ(manager->Load("se", 3), 0);
  EXPECT_EQ(manager->Load("missing", Audio::Se), 0);
  EXPECT_EQ(manager->Load("broken", Audio::Se), 0);
  EXPECT_EQ(manager->Load("Se", Audio::Se), 1);  // letter case is matched loosely
  EXPECT_EQ(Get("broken"), nullptr);
  EXPECT_EQ(TestSupport::LogText(log),
            "サウンドファイルの読み込みに失敗しました。(missing)\r\nサウンドファイルの読み込みに失敗しました。(broken)\r\n");
}

TEST_F(SoundManagerTest, SavesKeepMusicAndLoopingEffectsThatAreNotFadingOut) {
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("se", Audio::Se, 1);
  LoadAndPlay("click", Audio::Se, 0);
  LoadAndPlay("hero_001", Audio::Voice);
  using Saved = std::vector<std::pair<std::string, int>>;
  auto saved = [&] {
    Saved names;
    // Each saved sound is encoded as channel × 10 + loop, so music on channel 0 with loop 1 gives
    // 1, and the looping effect on channel 1 gives 11. The one-shot click and the voice are left
    // out.
    for (const auto& s : manager->CollectSavedSounds()) names.emplace_back(s.name, s.channel * 10 + s.loop);
    return names;
  };
  EXPECT_EQ(saved(), (Saved{{"music", 1}, {"se", 11}}));
  // A music track that is fading out is no longer saved.
  manager->FadeOut("music", 1000);
  EXPECT_EQ(saved(), (Saved{{"se", 11}}));
  manager->Stop("se");
  EXPECT_EQ(saved(), (Saved{{"se", 11}}));  // stopped but not yet unloaded
}

TEST_F(SoundManagerTest, RestoringRefusesRowsOutsideTheChannelFolders) {
  Platform::LogRecorder log;
  // The refused rows are the voice channel, channels outside the range, parent and absolute paths,
  // a leading backslash, an embedded NUL and an empty name.
  const SoundManager::SavedSound refused[] = {
      {"hero_001", Audio::Voice, 0}, {"music", 5, 0},          {"music", -1, 0},
      {"../BGM/music", Audio::Se, 0}, {"/etc/music", Audio::Bgm, 0}, {"\\music", Audio::Bgm, 0},
      {std::string("music\0x", 7), Audio::Bgm, 0}, {"", Audio::Bgm, 0},
  };
  for (const auto& row : refused) {
    EXPECT_EQ(manager->RestoreSavedSound(row), 0) << row.name;
    EXPECT_EQ(Get(row.name), nullptr);
  }
  // Refusals are logged under the table name sounddata.
  EXPECT_NE(TestSupport::LogText(log).find("sounddata"), std::string::npos);
  EXPECT_EQ(manager->RestoreSavedSound({"se", Audio::Se, 1}), 1);
  EXPECT_EQ(Get("se")->loop, 1);
  // A restored sound is loaded with its loop value but not started.
  EXPECT_EQ(Get("se")->state, Sound::Loaded);
}

TEST_F(SoundManagerTest, UnloadingGivesNoNotice) {
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("se", Audio::Se);
  LoadAndPlay("hero_001", Audio::Voice);
  Recorder recorder;
  manager->AddGainListener("se", &recorder);
  manager->AddGainListener("music", &recorder);
  // Six ticks duck the music under the voice before anything is unloaded.
  Tick("music", 6);
  manager->UnloadChannel(Audio::Se);
  EXPECT_EQ(Get("se"), nullptr);
  manager->UnloadAll();
  EXPECT_EQ(Get("music"), nullptr);
  manager->OnTimer();
  // Neither channel unloading nor UnloadAll sends end notices, even after a further tick.
  EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SoundManagerTest, TheTimerThreadTicksOnTheEngineClock) {
  manager.reset();
  manager = std::make_unique<SoundManager>();
  manager->Initialize(Platform::SoundDevice::CreateSilent(), true);
  manager->SetVolume(0.61, Audio::Bgm);
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("hero_001", Audio::Voice);
  Recorder recorder;
  manager->AddGainListener("hero_001", &recorder);
  // Each step returns once the ticks it makes due are done: the first finds the voice.
  clock.Advance(5 * SoundManager::kTimerPeriod);
  // Five periods give five ticks: the first finds the voice, and four fade steps bring -1170 to
  // -1170 − 4 × 183 = -1902.
  EXPECT_EQ(Volume("music"), -1902);
  clock.Advance(SoundManager::kTimerPeriod);
  EXPECT_EQ(Volume("music"), -2085);
  // The voice is two seconds long.
  clock.Set(10000 + 2000 - 1);
  EXPECT_NE(Get("hero_001"), nullptr);
  clock.Advance(SoundManager::kTimerPeriod);
  // One more period passes the voice's end at 12000, and the thread's tick unloads it.
  EXPECT_EQ(Get("hero_001"), nullptr);
  manager->RemoveGainListener(&recorder);
  // The end notice came from the thread's tick, before the listener was removed.
  EXPECT_EQ(recorder.reports, (std::vector<std::pair<std::uint16_t, std::int32_t>>{kEnded}));
}

TEST_F(SoundManagerTest, WithThePackSettingSoundsComeFromTheSoundPackOnly) {
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--out", (root / "Resource" / "sound.rpd").string(), "--file",
                                           "sound/bgm/packed.ogg=" + SoundFixtures::Path("tone440_stereo_2s.ogg")}));
  Setting::SettingManager settings;
  // pack = 1 makes the manager read sounds only from sound.rpd under Resource.
  settings.system.pack = 1;
  IO::PackedFileManager packs;
  packs.Initialize(fileManager->GetPath(IO::Resource));
  // The capitalized name still finds the lower-case packed entry.
  LoadAndPlay("Packed", Audio::Bgm);
  // A packed sound plays from memory through its memory source.
  EXPECT_NE(Get("Packed")->memorySource, nullptr);
  EXPECT_TRUE(Looping("Packed"));
  EXPECT_EQ(manager->Load("music", Audio::Bgm), 0) << "loose files are not read";
}

// The save database's table sounddata, in memory, beside the sound manager.
class SoundDataTest : public SoundManagerTest {
protected:
  using Rows = std::vector<std::tuple<int, std::string, int, int>>;

  SoundDataTest() {
    // An in-memory database gives each test its own empty table.
    EXPECT_TRUE(db.Open(":memory:"));
    EXPECT_TRUE(db.Execute("CREATE TABLE sounddata (playdata_id INTEGER, filename TEXT, type INTEGER, loop INTEGER)"));
  }

  void Insert(const Rows& rows) {
    auto insert = db.Prepare("INSERT INTO sounddata VALUES (?, ?, ?, ?)");
    for (const auto& [id, name, type, loop] : rows) {
      // Reset lets one prepared insert serve every row.
      insert->Reset();
      ASSERT_TRUE(insert->BindInt(1, id) && insert->BindText(2, name) && insert->BindInt(3, type) &&
                  insert->BindInt(4, loop) && insert->Execute());
    }
  }

  Rows Stored() {
    Rows rows;
    // Ordering by id and then rowid gives the rows of one id in insert order.
    auto select = db.Prepare("SELECT playdata_id, filename, type, loop FROM sounddata ORDER BY playdata_id, rowid");
    while (select && select->Step()) {
      auto& [id, name, type, loop] = rows.emplace_back();
      select->GetInt(0, id);
      select->GetText(1, name);
      select->GetInt(2, type);
      select->GetInt(3, loop);
    }
    return rows;
  }

  std::string Log() { return TestSupport::LogText(log); }

  Platform::LogRecorder log;
  SQLite::Connection db;
};

TEST_F(SoundDataTest, SavedMusicAndLoopingEffectsComeBackPlayingFromTheStart) {
  Insert({{3, "old", 0, 1}, {4, "kept", 1, 1}});
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("se", Audio::Se, 1);
  LoadAndPlay("click", Audio::Se, 0);
  LoadAndPlay("hero_001", Audio::Voice);
  clock.Advance(300);
  // Serialize replaces only the rows of save id 3: old goes, row 4 stays, and music and se are
  // written with their type and loop.
  manager->Serialize(db, 3);
  EXPECT_EQ(Stored(), (Rows{{3, "music", 0, 1}, {3, "se", 1, 1}, {4, "kept", 1, 1}}));
  // Begin succeeds only if Serialize closed its own transaction.
  EXPECT_TRUE(db.Begin()) << "no transaction left open";
  db.Rollback();

  // Deserialize unloads what is loaded, then loads each saved row of id 3 and plays it from the
  // start.
  manager->Deserialize(db, 3);
  EXPECT_EQ(Get("click"), nullptr);
  EXPECT_EQ(Get("hero_001"), nullptr);
  for (const char* name : {"music", "se"}) {
    ASSERT_NE(Get(name), nullptr) << name;
    EXPECT_EQ(Get(name)->state, Sound::Playing) << name;
    EXPECT_TRUE(Looping(name)) << name;
    EXPECT_EQ(Get(name)->buffer->GetCurrentPosition(), 0u) << name;
    EXPECT_EQ(Get(name)->loop, 1) << name;
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(SoundDataTest, NamesAreStoredAsUnicodeText) {
  fs::copy_file(SoundFixtures::Path("tone440_stereo_half_second.ogg"),
                root / "Resource" / "Sound" / "BGM" / fs::path(u8"テーマ.ogg"));
  LoadAndPlay("テーマ", Audio::Bgm);
  manager->Serialize(db, 0);
  auto select = db.Prepare("SELECT hex(CAST(filename AS BLOB)) FROM sounddata");
  std::string hex;
  ASSERT_TRUE(select && select->Step() && select->GetText(0, hex));
  // The name is stored as its UTF-8 bytes, read back here as hex of the blob.
  EXPECT_EQ(hex, "E38386E383BCE3839E");
  // The statement is released before Deserialize runs on the same connection.
  select.reset();
  manager->Deserialize(db, 0);
  EXPECT_NE(Get("テーマ"), nullptr);
}

TEST_F(SoundDataTest, AFailedSaveRollsBackAndKeepsTheOldRows) {
  // One trigger aborts the insert of se partway through the save; the other aborts any delete.
  const char* faults[] = {
      "CREATE TRIGGER refuse BEFORE INSERT ON sounddata WHEN NEW.filename = 'se' BEGIN SELECT RAISE(ABORT, 'no'); END",
      "CREATE TRIGGER refuse BEFORE DELETE ON sounddata BEGIN SELECT RAISE(ABORT, 'no'); END",
  };
  LoadAndPlay("music", Audio::Bgm);
  LoadAndPlay("se", Audio::Se, 1);
  Insert({{3, "old", 0, 1}});
  for (const char* fault : faults) {
    ASSERT_TRUE(db.Execute(fault));
    manager->Serialize(db, 3);
    // Either failure rolls back the whole save, leaving the old row and no open transaction.
    EXPECT_EQ(Stored(), (Rows{{3, "old", 0, 1}})) << fault;
    EXPECT_TRUE(db.Begin()) << fault;
    db.Rollback();
    ASSERT_TRUE(db.Execute("DROP TRIGGER refuse"));
  }
  db.Close();
  // Saving to a closed database leaves the loaded sounds in place.
  manager->Serialize(db, 3);
  EXPECT_NE(Get("music"), nullptr);
}

TEST_F(SoundDataTest, AFailedSelectIsLoggedAfterEverythingWasUnloaded) {
  LoadAndPlay("music", Audio::Bgm);
  ASSERT_TRUE(db.Execute("DROP TABLE sounddata"));
  // The missing table makes the select fail after the manager has already unloaded its sounds, and
  // the log names the save id.
  manager->Deserialize(db, 7);
  EXPECT_EQ(Get("music"), nullptr);
  EXPECT_EQ(Log(), "sound deserialize error(7)\r\n");
}

TEST_F(SoundDataTest, RowsOutsideTheMusicAndEffectFoldersAreRefused) {
  Insert({{2, "hero_001", 2, 0},
          {2, "music", 5, 1},
          {2, "../BGM/music", 1, 1},
          {2, "/music", 0, 1},
          {2, "\\music", 0, 1},
          {2, "se", 1, 1}});
  // The name mu, NUL, sic is inserted through SQL with char(0).
  ASSERT_TRUE(db.Execute("INSERT INTO sounddata VALUES (2, 'mu' || char(0) || 'sic', 0, 1)"));
  manager->Deserialize(db, 2);
  EXPECT_EQ(Get("hero_001"), nullptr);
  EXPECT_EQ(Get("music"), nullptr);
  ASSERT_NE(Get("se"), nullptr);
  EXPECT_TRUE(Looping("se"));
  // Refused rows never reach a load attempt, so no load failure is logged.
  EXPECT_EQ(Log().find("サウンドファイルの読み込み"), std::string::npos) << Log();
  std::size_t refusals = 0;
  for (std::size_t at = Log().find("sounddata"); at != std::string::npos; at = Log().find("sounddata", at + 1))
    ++refusals;
  // Each of the six bad rows is logged with the table name, and only se loads.
  EXPECT_EQ(refusals, 6u) << Log();
}

}  // namespace
