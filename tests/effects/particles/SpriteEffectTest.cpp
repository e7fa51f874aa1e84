// What the particle and picture effects share: their layers, a release that may run
// twice, the missing-content and missing-parameter cases, and that a seed gives the same
// screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "effects/particles/SpriteEffectFixture.h"
#include "objects/Layer.h"

namespace {

struct Named {
  const char* name;
  const char* position;
  const char* argument;
  int layer;
};

const Named kEffects[] = {
    {"好感度上昇", "立ち絵中", "", Objects::EffectUpper},   {"ルート好感度", "", "狼", Objects::Mostfront},
    {"ハート型のアザ", "", "", Objects::EffectUpper},        {"ウイルス", "立ち絵左", "", Objects::EffectUpper},
    {"ウイルス噴射", "", "", Objects::EffectUpper},          {"ウイルス回想", "", "", Objects::EffectFace},
    {"ゼロウ死亡", "立ち絵右", "", Objects::EffectUpper},
};

using SpriteEffectTest = SpriteEffectFixture;

TEST_F(SpriteEffectTest, EveryNameIsMadeOnItsLayerAndItsReleaseMayRunTwice) {
  WriteContent();
  auto* effects = Effects::EffectManager::GetInstance();
  for (const Named& named : kEffects) {
    SCOPED_TRACE(named.name);
    Effects::Effect* effect = Add(named.name, named.position, named.argument);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLayer(), named.layer);
    EXPECT_EQ(stage->FindInLayer(named.layer, named.name), effect);
    Frames(3);
    const std::size_t boards = Boards().boards.size();
    auto made = effects->Create(named.name, named.position, named.argument);
    EXPECT_GT(Boards().boards.size(), boards);
    made->Release();
    made->Release();
    EXPECT_EQ(Boards().boards.size(), boards);
    made.reset();
    effects->RemoveEffect(effect);
    EXPECT_FALSE(OnStage(effect));
  }
}

// Without pictures, sheets and sounds the effects draw nothing of theirs and still end
// in the frame they end in with them; the board factory names each missing file.
TEST_F(SpriteEffectTest, WithoutContentTheEffectsStillEndOnTimeAndTheLogNamesTheFiles) {
  const Named finishing[] = {kEffects[0], kEffects[1], kEffects[2], kEffects[3], kEffects[6]};
  std::vector<int> bare;
  for (const Named& named : finishing) {
    Effects::Random::Seed(9);
    bare.push_back(FramesUntilGone(Add(named.name, named.position, named.argument)));
  }
  for (const char* file : {"koukan_up_ch01.png", "ookami_naka.png", "heart_s.png", "koukan_up_02_10.png",
                           "feather.png", "LoveUp01.frm", "hoshi_black01.frm"})
    EXPECT_NE(Log().find(file), std::string::npos) << file;
  const std::vector<std::uint8_t> screen = Screen();
  EXPECT_EQ(CountPixels(screen, 0, 0, gameWidth, gameHeight, [](const Rgba& p) { return p.r + p.g + p.b != 0; }), 0);

  WriteContent();
  for (std::size_t i = 0; i < bare.size(); ++i) {
    Effects::Random::Seed(9);
    EXPECT_EQ(FramesUntilGone(Add(finishing[i].name, finishing[i].position, finishing[i].argument)), bare[i])
        << finishing[i].name;
  }
}

TEST_F(SpriteEffectTest, WithoutTheirParameterTheCharacterAndRouteEffectsShowNothingAndEndAtOnce) {
  WriteContent();
  const Named empty[] = {{"好感度上昇", "", "ミナ", 0}, {"ウイルス", "", "", 0}, {"ゼロウ死亡", "", "", 0},
                         {"ルート好感度", "立ち絵中", "", 0}};
  const std::size_t boards = Boards().boards.size();
  for (const Named& named : empty) {
    Effects::Effect* effect = Add(named.name, named.position, named.argument);
    ASSERT_NE(effect, nullptr) << named.name;
    EXPECT_EQ(Boards().boards.size(), boards) << named.name;
    EXPECT_EQ(FramesUntilGone(effect), 1) << named.name;
  }
  EXPECT_EQ(Audio::SoundManager::GetInstance()->GetSound("S_se_007"), nullptr);
}

TEST_F(SpriteEffectTest, TheSameSeedGivesTheSameScreen) {
  WriteContent();
  std::vector<std::uint8_t> screens[2];
  for (auto& screen : screens) {
    Effects::Random::Seed(31);
    for (const Named& named : kEffects) Add(named.name, named.position, named.argument);
    Frames(70);
    screen = Screen();
    Effects::EffectManager::GetInstance()->RemoveAllEffects();
  }
  EXPECT_TRUE(screens[0] == screens[1]);
}

}  // namespace
