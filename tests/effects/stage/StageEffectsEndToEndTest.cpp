// The stage effects on the play screen of the sample game, whose table "effect" keeps the
// endless ones with a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/EffectManager.h"
#include "effects/particles/KiraEffects.h"
#include "effects/stage/BgLampStarEffects.h"
#include "effects/stage/FlashEffects.h"
#include "graphics/TextureBoardManager.h"
#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/Background.h"
#include "objects/ObjectManager.h"
#include "scenes/ScenarioScene.h"

namespace {

class StageEffectsEndToEndTest : public PlayScreenGame {
protected:
  // A save made here resumes in "hold", a script that stays where it stands.
  static void SetUpTestSuite() { BuildSuiteGame("stage-effects-game", {{"hold.qz", {"<test>"}}}); }
  void SetUp() override {
    StartPlayScreen();
    effects = Effects::EffectManager::GetInstance();
  }

  Objects::Background* AddBackground(int layer) {
    auto background = std::make_unique<Objects::Background>();
    background->name = "background" + std::to_string(layer);
    background->board = Drawing::TextureBoardManager::GetInstance()->CreateBlankBoard(1024, 576, 0);
    background->alpha = 255;
    return static_cast<Objects::Background*>(play->objectManager.Add(std::move(background), layer));
  }
  Effects::Effect* Run(const std::string& name, const std::string& position, const std::string& argument) {
    return effects->AddToScene(effects->Create(name, position, argument));
  }
  bool Holds(int layer, const std::string& name) const { return play->objectManager.FindInLayer(layer, name); }

  Effects::EffectManager* effects = nullptr;
};

TEST_F(StageEffectsEndToEndTest, TheBackgroundFadeStartsTheFadeOfItsLayerAndWaitsForIt) {
  const struct {
    const char* argument;
    int start, frames, end;
  } cases[] = {{"in", 0, 51, 255}, {"out", 255, 51, 0}, {"in_fast", 0, 26, 255}, {"out_fast", 255, 26, 0}, {"?", 255, 26, 0}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.argument);
    Objects::Background* upper = AddBackground(Objects::BackgroundUpper);
    Objects::Background* lower = AddBackground(Objects::BackgroundLower);
    ASSERT_NE(Run("背景フェード", "背景上", test.argument), nullptr);
    EXPECT_EQ(upper->alpha, test.start);
    EXPECT_EQ(lower->alpha, 255);
    harness->RunFrames(test.frames - 1);
    EXPECT_TRUE(Holds(Objects::BackgroundUpper, "背景フェード"));
    harness->RunFrames(1);
    EXPECT_EQ(upper->alpha, test.end);
    EXPECT_FALSE(Holds(Objects::BackgroundUpper, "背景フェード"));
    EXPECT_TRUE(Holds(Objects::BackgroundUpper, upper->name)) << "a faded-out background stays";
    play->objectManager.RemoveFromLayer(upper, Objects::BackgroundUpper).reset();
    play->objectManager.RemoveFromLayer(lower, Objects::BackgroundLower).reset();
  }
}

TEST_F(StageEffectsEndToEndTest, ABackgroundFadeLetsGoOfARemovedBackgroundAndOneOnNoLayerIsDiscarded) {
  Objects::Background* upper = AddBackground(Objects::BackgroundUpper);
  Run("背景フェード", "背景上", "in");
  harness->RunFrames(5);
  play->objectManager.RemoveFromLayer(upper, Objects::BackgroundUpper).reset();
  harness->RunFrames(2);
  EXPECT_FALSE(Holds(Objects::BackgroundUpper, "背景フェード"));

  EXPECT_EQ(Run("背景フェード", "どこでもない", "in"), nullptr);
  EXPECT_NE(Run("背景フェード", "背景下", "in"), nullptr);
  harness->RunFrames(1);
  EXPECT_FALSE(Holds(Objects::BackgroundLower, "背景フェード")) << "no background on the layer";
}

TEST_F(StageEffectsEndToEndTest, EndlessEffectsOnTheSaveListComeBackRestartedAfterALoad) {
  const struct {
    const char* name;
    const char* argument;
    int layer;
  } endless[] = {
      {"赤く点滅", "", Objects::EffectFace},
      {"背景ランプ", "汎用・野営.png", Objects::EffectLower},
      {"背景星", "汎用・空夜.png", Objects::EffectLower},
      {"キラキラ", "", Objects::EffectUpper},
      {"キラキラ降る", "ff0000", Objects::EffectUpper},
  };
  for (const auto& effect : endless) ASSERT_NE(Run(effect.name, "", effect.argument), nullptr) << effect.name;
  Run("背景涙", "", "");
  harness->RunFrames(40);
  auto* saves = IO::SaveManager::GetInstance();
  play->conductor.Start("hold");
  ASSERT_TRUE(saves->Save(3, *play));
  effects->RemoveAllEffects();
  ASSERT_TRUE(saves->Load(*play, 3));
  for (const auto& effect : endless) EXPECT_TRUE(Holds(effect.layer, effect.name)) << effect.name;
  EXPECT_FALSE(Holds(Objects::EffectUpper, "背景涙"));
  auto* blink = dynamic_cast<Effects::RedBlinkEffect*>(play->objectManager.FindInLayer(Objects::EffectFace, "赤く点滅"));
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->level, 0.0f);
  EXPECT_NE(blink->board, nullptr);
  auto* lamps = dynamic_cast<Effects::BgLampEffect*>(play->objectManager.FindInLayer(Objects::EffectLower, "背景ランプ"));
  ASSERT_NE(lamps, nullptr);
  EXPECT_EQ(lamps->lamps.size(), 1u);
  auto* fall = dynamic_cast<Effects::KiraFallEffect*>(play->objectManager.FindInLayer(Objects::EffectUpper, "キラキラ降る"));
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->particles.size(), 50u);
  EXPECT_EQ(fall->argument, "ff0000");
  harness->RunFrames(3);
}

}  // namespace
