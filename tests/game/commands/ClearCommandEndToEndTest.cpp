// The clear tag on the play screen of the sample game, on its real scenery: what each
// target does to each kind of object in each play mode, in and out of a choice's item,
// the sound, the message window, the effects and the backlog, and "all".
#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "game/commands/ClearCommand.h"
#include "game/scenes/VSScene.h"
#include "graphics/TextureBoard.h"
#include "harness/SceneGameTest.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/TextBox.h"
#include "scenario/HistoryManager.h"
#include "scenes/ScenarioScene.h"
#include "settings/SettingManager.h"

namespace {

using Scenario::PlayMode;

// Layer indices that the finders below search; they must match the layers on which SetStage's
// positions put the character, the event picture and the star, or those finders return null.
constexpr int kCharacterLayer = 5;
constexpr int kEventLayer = 14;
constexpr int kAccessoryLayer = 16;

class ClearCommandEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  // The game is built once for the whole suite, from the sample scenery play screen, and every
  // test then runs on it.
  static void SetUpTestSuite() { BuildGame("clear-command", kSampleSceneryPlayScreenGame); }
  void SetUp() override { StartEngine(2); }

  Objects::ObjectManager& Stage() { return scene->objectManager; }
  template <class Kind>
  Kind* On(int layer, const std::string& name) {
    return dynamic_cast<Kind*>(Stage().FindInLayer(layer, name));
  }
  Objects::Background* Room() { return On<Objects::Background>(0, "sample_room.png"); }
  Objects::Character* Girl() { return On<Objects::Character>(kCharacterLayer, "sample_girl"); }
  Objects::EventImage* Event() { return On<Objects::EventImage>(kEventLayer, "ev01.png"); }
  // The layer can be changed so that the "all" test can find its second star on the front-most
  // layer.
  Controls::Accessory* Star(int layer = kAccessoryLayer) { return On<Controls::Accessory>(layer, "star"); }

  // A room, a character, an event picture and a star, all faded in and at rest.
  void SetStage() {
    RunTags("<set position=\"背景下\" object=\"sample_room.png\">"
            "<set position=\"立ち絵左\" object=\"sample_girl\">"
            "<set position=\"イベント下\" object=\"ev01.png\">"
            "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\">");
    // Waits at most 200 harness runs until all four objects exist and are at rest. The event
    // picture is judged by its fade state, the others by full alpha.
    ASSERT_TRUE(harness->RunUntil(
        [this] {
          return Room() && Girl() && Event() && Star() && Room()->alpha == 255 && Girl()->alpha == 255 &&
                 Event()->fadeState == Objects::EventImage::Steady && Star()->alpha == 255;
        },
        200));
  }
  // The mode and the choice-item flag hold for this one tag only and go back to plain play
  // afterwards, so later tags and frames in the same test are not skipped or jumped.
  void Clear(const std::string& attributes, PlayMode mode = PlayMode::Normal, int inSelectItem = 0) {
    scene->conductor.mode = mode;
    scene->conductor.inSelectItem = inSelectItem;
    RunTags("<clear " + attributes + ">");
    scene->conductor.mode = PlayMode::Normal;
    scene->conductor.inSelectItem = 0;
  }
};

// What a clear of each row leaves on the stage before the next frame: -1 for an object
// gone, else its fade step, with the fade state checked where the row says it fades.
TEST_F(ClearCommandEndToEndTest, EachKindFadesByItsStepOrGoesAtOnceByPlayModeAndChoiceItem) {
  // Any other value in a row is the expected fade step. A 255 in the event or star column also
  // means an instant hide, which the loop checks through an alpha of 0.
  constexpr int kGone = -1, kUntouched = 0;
  // In play, 1000 ms gives each kind step 15 and 100000 ms gives step 1. With no fadetime, or a
  // negative one, each kind falls back to its own step. Skipping, or a jump inside a choice's
  // item, removes the room and the girl at once and gives the event picture step 255. Play inside
  // an item, or a jump outside one, changes nothing. A position clears only what stands there, and
  // the star moves only for the accessory target.
  struct Case {
    const char* attributes;
    PlayMode mode;
    int inSelectItem;
    int room, girl, event, star;
  } cases[] = {
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::Normal, 0, 15, 15, 15, kUntouched},
      {"target=\"object\" argument=\"all\"", PlayMode::Normal, 0, 255, 10, 16, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"-300\"", PlayMode::Auto, 0, 255, 10, 16, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"100000\"", PlayMode::Normal, 0, 1, 1, 1, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::SkipAll, 0, kGone, kGone, 255, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::SkipRead, 0, kGone, kGone, 255, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::Jump, 1, kGone, kGone, 255, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::Normal, 1, kUntouched, kUntouched,
       kUntouched, kUntouched},
      {"target=\"object\" argument=\"all\" fadetime=\"1000\"", PlayMode::Jump, 0, kUntouched, kUntouched, kUntouched,
       kUntouched},
      {"target=\"object\" argument=\"立ち絵左\" fadetime=\"1000\"", PlayMode::Normal, 0, kUntouched, 15, kUntouched,
       kUntouched},
      {"target=\"object\" argument=\"エフェクト上\"", PlayMode::Normal, 0, kUntouched, kUntouched, kUntouched,
       kUntouched},
      {"target=\"accessory\" argument=\"all\"", PlayMode::Normal, 0, kUntouched, kUntouched, kUntouched, 16},
      {"target=\"accessory\" argument=\"エフェクト上\" fadetime=\"1000\"", PlayMode::Normal, 0, kUntouched,
       kUntouched, kUntouched, 15},
      {"target=\"accessory\" argument=\"all\" fadetime=\"1000\"", PlayMode::SkipAll, 0, kUntouched, kUntouched,
       kUntouched, 255},
  };
  // Every row builds a fresh stage and empties it again at the end, so no row sees what an earlier
  // one left behind.
  for (const Case& c : cases) {
    // Failures are labelled with the attributes, the mode as a number and the item flag, so a
    // failing row can be told apart from the others.
    SCOPED_TRACE(std::string(c.attributes) + " mode " + std::to_string(static_cast<int>(c.mode)) + " item " +
                 std::to_string(c.inSelectItem));
    SetStage();
    Clear(c.attributes, c.mode, c.inSelectItem);
    if (c.room == kGone) {
      EXPECT_EQ(Room(), nullptr);
    } else if (c.room == kUntouched) {
      EXPECT_EQ(Room()->fadeState, Objects::Background::Steady);
    } else {
      EXPECT_EQ(Room()->fadeState, Objects::Background::FadingOut);
      EXPECT_EQ(Room()->fadeStep, c.room);
    }
    if (c.girl == kGone) {
      EXPECT_EQ(Girl(), nullptr);
    } else if (c.girl == kUntouched) {
      EXPECT_EQ(Girl()->state, Objects::CharacterState::Shown);
    } else {
      EXPECT_EQ(Girl()->state, Objects::CharacterState::FadingOut);
      EXPECT_EQ(Girl()->fadeStep, c.girl);
    }
    // Even a skip leaves the event picture in place until its next update, so it must still be
    // found here.
    ASSERT_NE(Event(), nullptr) << "an event picture goes at its next update";
    EXPECT_EQ(Event()->fadeState, c.event == kUntouched ? Objects::EventImage::Steady : Objects::EventImage::FadingOut);
    if (c.event != kUntouched) {
      EXPECT_EQ(Event()->fadeStep, c.event);
    }
    if (c.event == 255) {
      EXPECT_EQ(Event()->board->vertex->alpha, 0);
    }
    ASSERT_NE(Star(), nullptr);
    EXPECT_EQ(Star()->fadeState,
              c.star == kUntouched ? Controls::Accessory::Steady : Controls::Accessory::FadingOut);
    if (c.star != kUntouched) {
      EXPECT_EQ(Star()->fadeStep, c.star);
    }
    if (c.star == 255) {
      EXPECT_EQ(Star()->alpha, 0);
    }

    // Every fade ends, its objects leaving the stage.
    if (c.room != kUntouched || c.star != kUntouched) {
      ASSERT_TRUE(harness->RunUntil(
          [&] { return (c.room == kUntouched || !Room()) && (c.star == kUntouched || !Star()); }, 400));
    }
    // Clears the stage so that the next row's SetStage does not add a second copy of each object.
    Stage().Clear();
  }
}

TEST_F(ClearCommandEndToEndTest, AFadeTimeIsNeverDividedByAFrameRateOfZero) {
  // The frame rate lives in a shared settings singleton, so the test keeps the old value and
  // restores it at the end for the tests that follow.
  auto* settings = Setting::SettingManager::GetInstance();
  const int fps = settings->system.gameFps;
  settings->system.gameFps = 0;
  // 1000 ms at a rate of 0 comes out as 16, which is 1000/60 truncated.
  EXPECT_EQ(Scenario::ClearCommand::FadeFrames(1000), 16) << "the frame rate counts as 60";
  settings->system.gameFps = 25;
  // At 25 fps, 1000 ms is 1000/25 = 40 frames.
  EXPECT_EQ(Scenario::ClearCommand::FadeFrames(1000), 40);
  // A negative fade time gives 0 frames.
  EXPECT_EQ(Scenario::ClearCommand::FadeFrames(-1000), 0);
  settings->system.gameFps = fps;
}

TEST_F(ClearCommandEndToEndTest, AStoppedAnimationHidesAndAHiddenBoxTakesNoClicks) {
  SetStage();
  RunTags("<animation object=\"star\" type=\"glint\" loop=\"on\">");
  ASSERT_FALSE(Star()->children.empty());
  ASSERT_NE(Star()->children.front()->playMode, Objects::Stopped);
  // Clearing animations at the star's position stops and hides the star's child animation, but
  // leaves the star itself steady.
  Clear("target=\"animation\" argument=\"エフェクト上\"");
  EXPECT_EQ(Star()->children.front()->playMode, Objects::Stopped);
  EXPECT_EQ(Star()->children.front()->visible, 0);
  EXPECT_EQ(Star()->fadeState, Controls::Accessory::Steady) << "nothing fades";

  Objects::TextBox* box = scene->GetCurrentTextBox();
  ASSERT_NE(box, nullptr);
  // Clearing the text box marks it as closing and hidden, while its visible flag stays at 1.
  Clear("target=\"textbox\"");
  EXPECT_EQ(box->closing, 1);
  EXPECT_EQ(box->visible, 1);
  EXPECT_EQ(box->state, Objects::Hidden);
}

TEST_F(ClearCommandEndToEndTest, MusicAndSoundsFadeInPlayAndGoAtOnceWhileSkipping) {
  auto* sounds = Audio::SoundManager::GetInstance();
  // A sound counts as fading when it is still loaded but missing from the saved sounds. A sound
  // that is not loaded does not count.
  const auto fading = [&](const char* name) {
    for (const auto& saved : sounds->CollectSavedSounds())
      if (saved.name == name) return false;
    return sounds->GetSound(name) != nullptr;
  };
  const auto start = [&] {
    // Every round starts from no loaded sounds, then plays the music and two looping sound
    // effects, neither of which may be fading yet.
    sounds->UnloadAll();
    RunTags("<bgm name=\"bgm01\"><se name=\"se_exchange\" loop=\"on\"><se name=\"se_save\" loop=\"on\">");
    ASSERT_FALSE(fading("bgm01"));
    ASSERT_FALSE(fading("se_save"));
  };
  start();
  Clear("target=\"bgm\" fadetime=\"500\"");
  EXPECT_TRUE(fading("bgm01"));
  // A named sound effect fades alone; the other one keeps playing until the unnamed clear.
  Clear("target=\"se\" argument=\"se_save\" fadetime=\"500\"");
  EXPECT_TRUE(fading("se_save"));
  EXPECT_FALSE(fading("se_exchange"));
  Clear("target=\"se\" fadetime=\"500\"");
  EXPECT_TRUE(fading("se_exchange"));

  start();
  // Inside a choice's item a jump fades the music as play does. The skip modes below unload it at
  // once, and a named effect again leaves the other one loaded.
  Clear("target=\"bgm\" fadetime=\"500\"", PlayMode::Jump, 1);
  EXPECT_TRUE(fading("bgm01")) << "a jump fades the music too";
  Clear("target=\"bgm\"", PlayMode::SkipAll);
  EXPECT_EQ(sounds->GetSound("bgm01"), nullptr);
  Clear("target=\"se\" argument=\"se_save\"", PlayMode::SkipRead);
  EXPECT_EQ(sounds->GetSound("se_save"), nullptr);
  EXPECT_NE(sounds->GetSound("se_exchange"), nullptr);
  Clear("target=\"se\"", PlayMode::SkipAll);
  EXPECT_EQ(sounds->GetSound("se_exchange"), nullptr);
}

TEST_F(ClearCommandEndToEndTest, EffectsLeaveThroughTheEffectManagerByNameOrAll) {
  RunTags("<effect name=\"キラキラ\"><effect name=\"赤く点滅\">");
  harness->RunFrames(1);
  // Counts the Effect objects on every layer of the stage.
  const auto effectsOnStage = [&] {
    int count = 0;
    for (const auto& layer : Stage().layers)
      for (const auto& object : layer) count += dynamic_cast<const Effects::Effect*>(object.get()) ? 1 : 0;
    return count;
  };
  ASSERT_EQ(effectsOnStage(), 2);
  SetStage();
  // A name that belongs to an ordinary object and not to an effect leaves that object alone.
  Clear("target=\"effect\" argument=\"sample_room.png\"");
  EXPECT_NE(Room(), nullptr) << "not an effect";
  Clear("target=\"effect\" argument=\"キラキラ\"");
  EXPECT_EQ(effectsOnStage(), 1);
  Clear("target=\"effect\"");
  EXPECT_EQ(effectsOnStage(), 0);
  harness->RunFrames(2);
}

TEST_F(ClearCommandEndToEndTest, AllEmptiesEveryLayerButTheFrontMostInTheSameFrame) {
  SetStage();
  // Adds a second star on the front-most layer, an effect and a voice, so that "all" has something
  // of every kind to clear.
  RunTags("<accessory object=\"sample_star\" position=\"最前面\" x=\"10\" y=\"10\">"
          "<effect name=\"キラキラ\"><voice name=\"chr_a_001\">");
  harness->RunFrames(1);
  auto* effects = Effects::EffectManager::GetInstance();
  Clear("target=\"all\"");
  // Every layer below the front-most one must be empty at once, without waiting for a frame.
  for (int layer = 0; layer < Objects::Mostfront; ++layer)
    EXPECT_TRUE(Stage().layers[static_cast<std::size_t>(layer)].empty()) << "layer " << layer;
  EXPECT_NE(Star(Objects::Mostfront), nullptr);
  EXPECT_EQ(scene->GetCurrentTextBox()->state, Objects::Hidden);
  EXPECT_EQ(effects->currentExchange.Get(), nullptr);
  // The front-most star is checked again after two frames, so that no later removal takes it
  // either.
  harness->RunFrames(2);
  EXPECT_NE(Star(Objects::Mostfront), nullptr);
}

TEST_F(ClearCommandEndToEndTest, TheBacklogEmptiesAndBadTargetsAndLayersAreLogged) {
  auto* history = Scenario::HistoryManager::GetInstance();
  history->AddEntry("一行目", "", "", "sample", 1);
  ASSERT_EQ(history->count, 1);
  // The backlog empties even during a jump inside a choice's item.
  Clear("target=\"history\"", PlayMode::Jump, 1);
  EXPECT_EQ(history->count, 0);

  // A missing target, an unknown target and an unknown position each log their own line. On the
  // play screen, "vsbar" logs nothing.
  Clear("argument=\"all\"");
  Clear("target=\"everything\"");
  Clear("target=\"object\" argument=\"どこか\"");
  Clear("target=\"vsbar\"");
  const std::string log = Log();
  EXPECT_NE(log.find("<clear>：targetの指定が必要です。"), std::string::npos);
  EXPECT_NE(log.find("<clear>：無効なtargetが指定されました。(everything)"), std::string::npos);
  EXPECT_NE(log.find("<clear>：無効なpositionです。(どこか)"), std::string::npos);
  EXPECT_EQ(log.find("vsbar"), std::string::npos) << "a target of its own, for the battle screen";
}

// The battle gauge is the battle screen's own: "vsbar" hides it, "all" leaves it shown.
TEST_F(ClearCommandEndToEndTest, OnTheBattleScreenTheGaugeHidesAndOutlivesAll) {
  // The battle screen is made current and stands in for the scene, so that Clear sets the battle
  // screen's conductor.
  auto* battle = dynamic_cast<Scenes::VSScene*>(MakeSceneCurrent("VSScene"));
  ASSERT_NE(battle, nullptr);
  scene = battle;
  battle->vsBar.visible = 1;
  Clear("target=\"all\"");
  // A frame passes after "all", so that a hide done on update would also show in the check below.
  harness->RunFrames(1);
  EXPECT_EQ(battle->vsBar.visible, 1);
  Clear("target=\"vsbar\"");
  EXPECT_EQ(battle->vsBar.visible, 0);
  harness->RunFrames(1);
}

}  // namespace
