// The effect command on the play screen of the sample game, whose table "effect" marks
// the Start and End effects as exchanges and keeps the fireworks with a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

const std::vector<std::string> kScript = {
    "<effect name=\"花火\">",
    "<effect name=\"フェードアウト開始\" argument=\"0000FF\">",
    "<effect name=\"フェードアウト終了\">",
    "待ちました。<pb>",
};

class EffectCommandEndToEndTest : public PlayScreenGame {
protected:
  void SetUp() override {
    StartGame({{"effects.qz", kScript}}, "effects-game");
    effects = Effects::EffectManager::GetInstance();
  }

  StateId Effect(const std::string& name, const std::string& argument = "") {
    Scenario::Element element;
    element.name = "effect";
    element.AddAttribute("name", name);
    element.AddAttribute("argument", argument);
    return Scenario::CommandManager::GetInstance()->Find("effect")->Execute(play, element);
  }
  std::size_t OnLayer(int layer) const { return play->objectManager.layers[static_cast<std::size_t>(layer)].size(); }

  Effects::EffectManager* effects = nullptr;
};

TEST_F(EffectCommandEndToEndTest, TheCommandKeepsTheChoiceJumpSkipAndExchangeRules) {
  struct Case {
    int inSelectItem;
    PlayMode mode;
    const char* name;
    bool started;
  };
  const Case cases[] = {
      {0, PlayMode::Normal, "花火", true},    {1, PlayMode::Normal, "花火", false},
      {1, PlayMode::Jump, "花火", true},      {0, PlayMode::Jump, "花火", false},
      {0, PlayMode::SkipAll, "花火", false},  {0, PlayMode::SkipRead, "花火", false},
      {0, PlayMode::Auto, "花火", true},      {0, PlayMode::Normal, "", false},
      {0, PlayMode::Normal, "未登録の効果", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.name) + " mode " + std::to_string(static_cast<int>(test.mode)));
    play->conductor.inSelectItem = test.inSelectItem;
    play->conductor.mode = test.mode;
    EXPECT_EQ(Effect(test.name), StateId::Playing);
    EXPECT_EQ(OnLayer(Objects::EffectLower), test.started ? 1u : 0u);
    effects->RemoveAllEffects();
  }

  play->conductor.inSelectItem = 0;
  play->conductor.mode = PlayMode::SkipAll;
  EXPECT_EQ(Effect("フェードアウト開始", "FF0000"), StateId::EffectWait);
  EXPECT_EQ(play->GetCurrentTextBox()->closing, 1);
  const Effects::Effect* running = effects->currentExchange.Get();
  ASSERT_NE(running, nullptr);
  const std::size_t front = OnLayer(Objects::Mostfront);
  EXPECT_EQ(Effect("フェードアウト開始", "FF0000"), StateId::Playing);  // one at a time
  EXPECT_EQ(OnLayer(Objects::Mostfront), front);
  EXPECT_EQ(effects->currentExchange.Get(), running);
}

TEST_F(EffectCommandEndToEndTest, TheScriptWaitsForTheExchangeAndASaveKeepsOnlyTheEffectsOfTheSaveList) {
  play->conductor.Start("effects");
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::EffectWait; }));
  int frames = 0;
  ASSERT_TRUE(harness->RunUntil([&] {
    ++frames;
    return play->conductor.stateId != StateId::EffectWait;
  }));
  EXPECT_GE(frames, 26);
  // Covered: the End's wait, then the page.
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::TextWait; }));
  harness->RunFrames(2);
  EXPECT_EQ(OnLayer(Objects::Mostfront), 0u);
  EXPECT_EQ(play->GetCurrentTextBox()->closing, 0);
  ASSERT_EQ(OnLayer(Objects::EffectLower), 1u);

  auto* saves = IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves->Save(3, *play));
  effects->RemoveAllEffects();
  Effect("フェードアウト開始");
  ASSERT_TRUE(saves->Load(*play, 3));
  ASSERT_EQ(OnLayer(Objects::EffectLower), 1u);
  EXPECT_EQ(play->objectManager.layers[Objects::EffectLower].front()->name, "花火");
  EXPECT_EQ(OnLayer(Objects::Mostfront), 0u);
  EXPECT_EQ(effects->currentExchange.Get(), nullptr);
}

TEST_F(EffectCommandEndToEndTest, AReplacedPlayScreenTakesItsEffectsAlongAndTheNewScreenKeepsItsOwn) {
  Effect("フェードアウト開始");
  harness->RunFrames(3);
  Scenes::ScenarioScene* old = play;
  auto* manager = Scenes::SceneManager::GetInstance();
  auto* next = dynamic_cast<Scenes::ScenarioScene*>(manager->CreateScene("ScenarioScene"));
  ASSERT_NE(next, nullptr);
  manager->ReplaceScene(next, old);
  harness->RunFrames(1);
  ASSERT_EQ(manager->currentScene, next);
  play = next;
  Effect("花火");
  harness->RunFrames(3);
  EXPECT_EQ(OnLayer(Objects::EffectLower), 1u);
  EXPECT_EQ(effects->currentExchange.Get(), nullptr);
  EXPECT_EQ(Effect("場面転換開始"), StateId::EffectWait);
}

}  // namespace
