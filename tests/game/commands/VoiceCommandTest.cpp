// The voice tag on a play screen whose text boxes are set up by hand, with a sound manager
// on a silent device.
#include "game/commands/VoiceCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundFixtures.h"
#include "audio/SoundManager.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/Clock.h"
#include "platform/system/LogOutput.h"
#include "scenario/Element.h"
#include "scenario/ScenarioExecutor.h"
#include "scenes/ScenarioScene.h"
#include "support/GameFolder.h"
#include "support/LogText.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

constexpr const char* kVoice = "hero_001";

// Notes every gain report; on a layer, it stands for a character whose lips follow a voice.
class Listener : public Objects::Object, public Audio::SoundManager::IGainListener {
public:
  void OnGain(std::uint16_t, std::int32_t) override { ++reports; }
  std::atomic<int> reports{0};
};

class VoiceCommandTest : public testing::Test {
protected:
  VoiceCommandTest() {
    const std::filesystem::path voices = folder.Root() + "/Resource/Sound/Voice";
    std::filesystem::create_directories(voices);
    std::filesystem::copy_file(SoundFixtures::Path("tone440_stereo_half_second.ogg"),
                               voices / (std::string(kVoice) + ".ogg"));
    StartSounds(false);
    scene.conductor.scene = &scene;
    UseBox("dialogue");
  }
  ~VoiceCommandTest() override { scene.DeleteTextBoxes(); }

  // The timer runs on its own thread, or by hand.
  void StartSounds(bool timerThread) {
    sounds.reset();
    sounds = std::make_unique<Audio::SoundManager>();
    sounds->Initialize(Platform::SoundDevice::CreateSilent(), timerThread);
  }

  Objects::TextBox& UseBox(const std::string& name) {
    auto& slot = scene.textBoxes[name];
    if (!slot) {
      slot = std::make_unique<Objects::TextBox>();
      slot->name = name;
      slot->conductor = &scene.conductor.TextBoxView();
    }
    scene.currentTextBoxName = name;
    return *slot;
  }
  Objects::TextBox& Box() { return *scene.GetCurrentTextBox(); }

  StateId Run(const std::string& name, const std::string& object = "") {
    Scenario::Element element;
    element.name = "voice";
    if (!name.empty()) element.attributes["name"] = name;
    if (!object.empty()) element.attributes["object"] = object;
    return command.Execute(&scene, element);
  }
  bool Playing(const std::string& name) {
    const auto sound = sounds->GetSoundStatus(name);
    return sound && sound->playing;
  }

  Platform::FakeClock clock{5000};
  TestSupport::GameFolder folder;
  Platform::LogRecorder log;
  std::unique_ptr<Audio::SoundManager> sounds;
  Scenes::ScenarioScene scene;
  Scenario::VoiceCommand command;
};

TEST_F(VoiceCommandTest, AVoicePlaysForTheCurrentBoxAndANameIsRequired) {
  scene.conductor.newPage = 1;
  EXPECT_EQ(Run(kVoice), StateId::Playing);
  EXPECT_TRUE(Playing(kVoice));
  EXPECT_EQ(Box().voiceName, kVoice);
  EXPECT_EQ(Box().voiceEnded, 0);
  EXPECT_EQ(scene.conductor.newPage, 0);

  EXPECT_EQ(Run(""), StateId::Playing);
  EXPECT_EQ(TestSupport::LogText(log), "<voice>：nameの指定が必要です。\r\n");
  EXPECT_EQ(Box().voiceName, kVoice);
}

// A voice that cannot be played counts as ended, so that the auto mode does not wait
// for it; a name that leaves the voice folder is one.
TEST_F(VoiceCommandTest, AVoiceThatCannotBeLoadedCountsAsEnded) {
  for (const char* name : {"missing", "../BGM/music", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    Box().voiceEnded = 0;
    EXPECT_EQ(Run(name), StateId::Playing);
    EXPECT_EQ(Box().voiceEnded, 1);
    EXPECT_EQ(sounds->GetSound(name), nullptr);
  }
}

TEST_F(VoiceCommandTest, TheVoiceRunsOutsideAChoicesItemInPlayAndInsideOneWhileJumping) {
  const struct {
    PlayMode mode;
    int inSelectItem;
    bool plays;
  } cases[] = {{PlayMode::Normal, 0, true},
               {PlayMode::Auto, 0, true},
               {PlayMode::Normal, 1, false},
               {PlayMode::Jump, 0, false},
               {PlayMode::Jump, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.inSelectItem);
    sounds->UnloadAll();
    Box().voiceName.clear();
    scene.conductor.mode = c.mode;
    scene.conductor.inSelectItem = c.inSelectItem;
    Run(kVoice);
    EXPECT_EQ(Playing(kVoice), c.plays);
    EXPECT_EQ(Box().voiceName, c.plays ? kVoice : "");
  }
}

// Skipping plays nothing and counts the voice as ended; the window keeps the voice's name
// unless it is the monologue without lips to move.
TEST_F(VoiceCommandTest, WhileSkippingNothingPlays) {
  const struct {
    const char* box;
    const char* object;
    const char* voiceName;
  } cases[] = {{"dialogue", "", kVoice}, {"monologue", "", ""}, {"monologue", "立ち絵左", kVoice}, {"mobilephone", "立ち絵左", ""}};
  for (PlayMode mode : {PlayMode::SkipRead, PlayMode::SkipAll})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.box) + " " + c.object);
      Objects::TextBox& box = UseBox(c.box);
      box.voiceName.clear();
      box.voiceEnded = 0;
      scene.conductor.mode = mode;
      Run(kVoice, c.object);
      EXPECT_EQ(box.voiceEnded, 1);
      EXPECT_EQ(box.voiceName, c.voiceName);
      EXPECT_EQ(sounds->GetSound(kVoice), nullptr);
    }
}

// In play the voice binds to the named layers' lips unless the box is the mobile phone's,
// or the monologue's with no layer named; the box waits for the voice either way.
TEST_F(VoiceCommandTest, TheBoxDecidesWhetherTheLipsFollowTheVoice) {
  auto speaker = std::make_unique<Listener>();
  Listener& lips = *speaker;
  scene.objectManager.Add(std::move(speaker), scene.objectManager.GetLayerIndex("立ち絵左"));
  const struct {
    const char* box;
    const char* object;
    bool bound;
  } cases[] = {{"dialogue", "", false},          {"dialogue", "立ち絵左", true},     {"monologue", "", false},
               {"monologue", "立ち絵左", true},  {"mobilephone", "立ち絵左", false}, {"mobilephone", "", false}, {"dialogue", "どこにもない,立ち絵左", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.object);
    sounds->UnloadAll();
    lips.reports = 0;
    Objects::TextBox& box = UseBox(c.box);
    box.voiceName.clear();
    box.voiceEnded = 1;
    Run(kVoice, c.object);
    sounds->NotifyGainListeners();
    EXPECT_EQ(lips.reports > 0, c.bound);
    EXPECT_EQ(box.voiceEnded, 0);
    EXPECT_EQ(box.voiceName, kVoice);
    EXPECT_TRUE(Playing(kVoice));
  }
  scene.objectManager.Clear();
}

TEST_F(VoiceCommandTest, TheNamedLayersSpeakTheVoiceAndWaitingSetsTakeItToo) {
  auto left = std::make_unique<Listener>(), right = std::make_unique<Listener>(), other = std::make_unique<Listener>();
  Listener& leftListener = *left;
  Listener& rightListener = *right;
  Listener& otherListener = *other;
  scene.objectManager.Add(std::move(left), scene.objectManager.GetLayerIndex("立ち絵左"));
  scene.objectManager.Add(std::move(right), scene.objectManager.GetLayerIndex("立ち絵右"));
  scene.objectManager.Add(std::move(other), scene.objectManager.GetLayerIndex("立ち絵中"));
  auto& executor = *scene.conductor.executor;
  for (const char* tag : {"set", "se", "set"}) {
    auto element = std::make_unique<Scenario::Element>();
    element->name = tag;
    executor.AddPending(std::move(element), 1000);
  }
  executor.pending.back()->element->AddAttribute("voicefile", "own");

  Run(kVoice, "立ち絵左, 立ち絵右");
  sounds->NotifyGainListeners();
  EXPECT_EQ(leftListener.reports, 1);
  EXPECT_EQ(rightListener.reports, 1);
  EXPECT_EQ(otherListener.reports, 0);
  const auto& first = *executor.pending.front()->element;
  EXPECT_EQ(first.GetAttribute("voicefile"), kVoice);
  EXPECT_EQ(first.GetAttribute("voicetarget"), "立ち絵左, 立ち絵右");
  EXPECT_EQ((*std::next(executor.pending.begin()))->element->GetAttribute("voicefile"), "");
  EXPECT_EQ(executor.pending.back()->element->GetAttribute("voicefile"), "own");
  EXPECT_EQ(executor.pending.back()->element->GetAttribute("voicetarget"), "立ち絵左, 立ち絵右");
  scene.objectManager.Clear();
}

// The end of the last voice, noticed but not yet handed to the conductor, must not end
// the next one: the voice tag drops it before the new voice plays.
TEST_F(VoiceCommandTest, AnEndNoticeOfTheLastVoiceDoesNotEndTheNextOne) {
  Run(kVoice);
  clock.Advance(600);
  sounds->OnTimer();
  EXPECT_EQ(Box().voiceEnded, 1);
  scene.conductor.waitStartTime = 1;

  Run(kVoice);
  EXPECT_EQ(Box().voiceEnded, 0);
  Box().Update();
  EXPECT_EQ(scene.conductor.waitStartTime, 1u) << "the old notice is gone";
  clock.Advance(600);
  sounds->OnTimer();
  Box().Update();
  EXPECT_EQ(Box().voiceEnded, 1);
  EXPECT_EQ(scene.conductor.waitStartTime, 6200u);
}

// The end notice comes on the sound timer thread and reaches the conductor once, on the
// main thread.
TEST_F(VoiceCommandTest, TheVoiceEndFromTheTimerThreadReachesTheConductorOnTheMainThreadOnce) {
  StartSounds(true);
  Run(kVoice);
  // Half a second long; the timer ticks every 50 ms from now on.
  clock.Advance(499);
  EXPECT_EQ(Box().voiceEnded, 0) << "ended before its time";
  clock.Advance(Audio::SoundManager::kTimerPeriod);
  EXPECT_EQ(Box().voiceEnded, 1);
  EXPECT_EQ(scene.conductor.waitStartTime, 0u);
  const std::uint32_t noticed = Platform::TimeGetTime();
  Box().Update();
  EXPECT_GE(scene.conductor.waitStartTime, 5500u);
  EXPECT_LE(scene.conductor.waitStartTime, noticed);
  scene.conductor.waitStartTime = 0;
  clock.Advance(100);
  Box().Update();
  EXPECT_EQ(scene.conductor.waitStartTime, 0u);
}

}  // namespace
