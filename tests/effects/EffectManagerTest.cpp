#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "graphics/GraphicsTestBase.h"
#include "objects/ObjectManager.h"
#include "sqlite/Connection.h"

namespace {

// What the probes saw, reset by every test.
struct ProbeLog {
  int drawn = 0;
  int released = 0;
  std::string made;
};
ProbeLog probeLog;

// Finishes once `finishAt` updates have run; 0 never.
class ProbeEffect : public Effects::Effect {
public:
  void Initialize() override { probeLog.made = "first"; }
  void Release() override { ++probeLog.released; }
  void Update() override { ++updates; }
  void Draw() override { ++probeLog.drawn; }
  int IsFinished() override { return finishAt != 0 && updates >= finishAt ? 1 : 0; }
  int GetLayer() const override { return layerReported; }
  int updates = 0;
  int finishAt = 0;
  int layerReported = Objects::EffectUpper;
};

// Its release deletes the partner, which a removal walk then meets in its copy.
class TakesPartnerAlong : public ProbeEffect {
public:
  void Release() override {
    ProbeEffect::Release();
    delete partner;
    partner = nullptr;
  }
  Objects::Object* partner = nullptr;
};

ORVANE_REGISTER(Effects::EffectRegistrar, "テスト効果", &Effects::Make<ProbeEffect>);

TEST(EffectTableTest, OnlyTheValueOneSetsAFlagAndEmptyNamesAreIgnored) {
  SQLite::Connection gameData;
  ASSERT_TRUE(gameData.Open(":memory:"));
  ASSERT_TRUE(gameData.Execute(
      "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, isskip INTEGER);"
      "INSERT INTO effect VALUES ('saved', 1, 0, 0), ('exchange', 2, 1, 0), ('', 1, 1, 1),"
      " ('skipped', 0, 0, 1), ('all', 1, 1, 1);"));
  Effects::EffectManager effects;
  effects.Initialize(&gameData);
  EXPECT_EQ(effects.saveList, (std::vector<std::string>{"saved", "all"}));
  EXPECT_EQ(effects.exchangeList, (std::vector<std::string>{"exchange", "all"}));
  EXPECT_EQ(effects.skipList, (std::vector<std::string>{"skipped", "all"}));
  EXPECT_EQ(effects.IsSkip(""), 1);
  EXPECT_EQ(effects.IsExchange(""), 0);
  EXPECT_EQ(effects.IsExchange("exchange"), 1);
  EXPECT_EQ(effects.IsSkip("exchange"), 0);
}

TEST(EffectTableTest, AMissingTableLeavesTheListsEmpty) {
  SQLite::Connection gameData;
  ASSERT_TRUE(gameData.Open(":memory:"));
  Effects::EffectManager effects;
  effects.Initialize(&gameData);
  EXPECT_TRUE(effects.saveList.empty() && effects.exchangeList.empty() && effects.skipList.empty());
  EXPECT_FALSE(effects.factories.empty());
}

class EffectManagerTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(64, 32);
    probeLog = {};
    effects = Effects::EffectManager::GetInstance();
    ASSERT_NE(effects, nullptr);
    stage = Effects::EffectManager::CurrentStage();
    ASSERT_NE(stage, nullptr);
  }
  ProbeEffect* AddProbe(int finishAt) {
    auto made = effects->Create("テスト効果", "", "");
    auto* probe = static_cast<ProbeEffect*>(made.get());
    probe->finishAt = finishAt;
    EXPECT_EQ(effects->AddToScene(std::move(made)), probe);
    return probe;
  }
  bool OnStage(const Objects::Object* object, int layer = Objects::EffectUpper) const {
    const auto& list = stage->layers[static_cast<std::size_t>(layer)];
    return std::any_of(list.begin(), list.end(), [object](const auto& held) { return held.get() == object; });
  }
  // The play screen's order: the stage, then the removal of finished effects.
  void Frame() {
    stage->UpdateAll();
    Scenes::SceneManager::GetInstance()->Update();
    DrawFrame([this] { stage->DrawAll(); });
  }

  Effects::EffectManager* effects = nullptr;
  Objects::ObjectManager* stage = nullptr;
};

TEST_F(EffectManagerTest, ARegisteredEffectIsCreatedWithItsParameters) {
  auto made = effects->Create("テスト効果", "最前面", "FF0000");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(probeLog.made, "first");
  EXPECT_EQ(made->name, "テスト効果");
  EXPECT_EQ(made->GetPosition(), "最前面");
  EXPECT_EQ(made->GetArgument(), "FF0000");
  EXPECT_EQ(effects->Create("登録なし", "", ""), nullptr);
}

TEST_F(EffectManagerTest, AnEffectFinishedInItsFirstFrameIsRemovedBeforeItIsDrawn) {
  ProbeEffect* soon = AddProbe(1);
  ProbeEffect* later = AddProbe(2);
  Frame();
  EXPECT_FALSE(OnStage(soon));
  EXPECT_EQ(probeLog.drawn, 1);  // the other one only
  EXPECT_EQ(probeLog.released, 1);
  Frame();
  EXPECT_FALSE(OnStage(later));
  EXPECT_EQ(probeLog.released, 2);
}

TEST_F(EffectManagerTest, EveryRemovalAndAStageClearLeaveNoCurrentExchange) {
  const std::vector<std::function<void(Effects::Effect*)>> removals = {
      [this](Effects::Effect*) { effects->RemoveAllEffects(); },
      [this](Effects::Effect* effect) { effects->RemoveEffect(effect); },
      [this](Effects::Effect*) { stage->Clear(); },
      [this](Effects::Effect* effect) {
        static_cast<ProbeEffect*>(effect)->finishAt = 1;
        Frame();
      },
  };
  for (std::size_t i = 0; i < removals.size(); ++i) {
    ProbeEffect* probe = AddProbe(0);
    effects->currentExchange = probe;
    removals[i](probe);
    EXPECT_EQ(effects->currentExchange.Get(), nullptr) << i;
    EXPECT_FALSE(effects->IsExchangeRunning()) << i;
  }
}

TEST_F(EffectManagerTest, ALoadedEffectStandsForOneLineOfItsNameAndParametersWhileItRuns) {
  auto made = effects->Create("テスト効果", "最前面", "FF0000");
  Effects::Effect* loaded = effects->AddToScene(std::move(made));
  effects->NoteLoaded(loaded);
  EXPECT_FALSE(effects->TakeLoaded("テスト効果", "最前面", ""));
  EXPECT_FALSE(effects->TakeLoaded("テスト効果", "", "FF0000"));
  EXPECT_TRUE(effects->TakeLoaded("テスト効果", "最前面", "FF0000"));
  EXPECT_FALSE(effects->TakeLoaded("テスト効果", "最前面", "FF0000"));

  effects->NoteLoaded(AddProbe(0));
  effects->RemoveAllEffects();
  EXPECT_FALSE(effects->TakeLoaded("テスト効果", "", ""));
}

TEST_F(EffectManagerTest, TheRemovalWalkSkipsAnEffectAnEarlierReleaseDeleted) {
  auto taking = std::make_unique<TakesPartnerAlong>();
  TakesPartnerAlong* first = taking.get();
  ASSERT_NE(Effects::EffectManager::AddToStage(std::move(taking), stage), nullptr);
  first->partner = AddProbe(0);
  effects->RemoveAllEffects();
  EXPECT_TRUE(stage->layers[Objects::EffectUpper].empty());
  EXPECT_EQ(probeLog.released, 1);
}

TEST_F(EffectManagerTest, AnEffectNoLayerTakesIsReleasedAndReported) {
  auto made = effects->Create("テスト効果", "", "");
  static_cast<ProbeEffect*>(made.get())->layerReported = Objects::LayerCount;
  EXPECT_EQ(effects->AddToScene(std::move(made)), nullptr);
  EXPECT_EQ(probeLog.released, 1);
  EXPECT_NE(Log().find("テスト効果 has no layer 22"), std::string::npos);

  Objects::ObjectManager other;
  auto held = std::make_unique<ProbeEffect>();
  ProbeEffect* elsewhere = held.get();
  other.Add(std::move(held), Objects::EffectUpper);
  effects->RemoveEffect(elsewhere);  // another stage's: removed from there
  EXPECT_TRUE(other.layers[Objects::EffectUpper].empty());
}

TEST_F(EffectManagerTest, TheOldScenesReleaseRemovesItsOwnEffectsNotTheCurrentScenes) {
  ProbeEffect* current = AddProbe(0);
  Objects::ObjectManager old;
  auto held = std::make_unique<ProbeEffect>();
  ProbeEffect* oldEffect = held.get();
  ASSERT_NE(Effects::EffectManager::AddToStage(std::move(held), &old), nullptr);
  effects->currentExchange = oldEffect;
  effects->RemoveAllEffects(old);
  EXPECT_TRUE(old.layers[Objects::EffectUpper].empty());
  EXPECT_TRUE(OnStage(current));
  EXPECT_EQ(effects->currentExchange.Get(), nullptr);
}

}  // namespace
