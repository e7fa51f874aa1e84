// The character effects on the play screen of the sample game, whose content gives each
// picture and each animation frame a colour of its own, a shape of that colour on a clear
// ground (tools/orvtools/samplecharfxa.py); headless on the stepped clock (17 ms a frame)
// with a seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "effects/character/CrowEffects.h"
#include "effects/character/HitEffects.h"
#include "effects/character/MarkerEffects.h"
#include "effects/character/MoodEffects.h"
#include "effects/character/SwordEffects.h"
#include "graphics/TextureBoard.h"
#include "harness/Harness.h"
#include "harness/PlayScreenGame.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "scenes/ScenarioScene.h"
#include "support/ScreenPixels.h"

namespace {

using TestSupport::Rgb;

const Rgb kGround{100, 100, 100};

// `colour` drawn with `alpha` over `under`, blended or added.
Rgb Over(const Rgb& under, const Rgb& colour, int alpha) {
  auto mix = [alpha](int a, int b) { return a + (b - a) * alpha / 255; };
  return {mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b)};
}
Rgb Add(const Rgb& under, const Rgb& colour, int alpha) {
  auto add = [alpha](int a, int b) { return std::min(255, a + b * alpha / 255); };
  return {add(under.r, colour.r), add(under.g, colour.g), add(under.b, colour.b)};
}
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}
std::string Text(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class CharacterEffectsEndToEndTest : public PlayScreenGame {
protected:
  // A save made here resumes in "hold", a script that stays where it stands.
  static void SetUpTestSuite() { BuildSuiteGame("game", {{"hold.qz", {"<test>"}}}); }
  void SetUp() override {
    StartPlayScreen();
    AddColourBackground(play->objectManager, 0xFF646464u);
    effects = Effects::EffectManager::GetInstance();
    Effects::Random::Seed(5);
  }

  Effects::Effect* Start(const std::string& name, const std::string& position = "", const std::string& argument = "") {
    return effects->AddToScene(effects->Create(name, position, argument));
  }
  const std::list<std::unique_ptr<Objects::Object>>& Layer(int layer) const {
    return play->objectManager.layers[static_cast<std::size_t>(layer)];
  }
  static bool SoundEffect(const std::string& name) {
    const auto sound = Audio::SoundManager::GetInstance()->GetSoundStatus(name);
    return sound && sound->channel == Audio::Se;
  }

  Effects::EffectManager* effects = nullptr;
};

struct KeyFrame {
  const char* name;
  const char* position;
  const char* argument;
  int frames;  // updates (and draws) after the start
  int x, y;
  Rgb shown;
};

// Pictures: blood1 (120, 0, 0), blood2 (255, 90, 90), Zan_0n (20n, 100, 200 - 20n), tuki_01
// (200, 0, 200), tuki_02 (0, 200, 0), zan3_01 (100, 0, 0); attack_w's first cell (250, 250, 0),
// bomb's (250, 120, 0); heishi0n (10n, 0, 60); Kaisou base (200, 180, 120) and frame (80, 60,
// 20); good (0, 220, 80), bad (80, 0, 220). "立ち絵中" stands at x 464.
const KeyFrame kKeyFrames[] = {
    // The blood: the flash for four draws, then the stain fading in.
    {"血痕", "", "", 3, 200, 150, {255, 90, 90}},
    {"血痕", "", "", 4, 200, 150, Over(kGround, {120, 0, 0}, 200)},
    {"血痕", "", "", 11, 200, 150, Over(kGround, {120, 0, 0}, 220)},
    {"血痕", "", "", 20, 200, 150, {120, 0, 0}},
    {"血痕", "", "", 20, 410, 10, kGround},
    // Hits: twice the cell about (464, 256) at alpha 200, the burst's left ray reaching its
    // third column; the bomb at its size from the top, its fireball reaching the cell's top
    // row and third column.
    {"攻撃ヒット殴る", "立ち絵中", "", 1, 342, 256, Over(kGround, {250, 250, 0}, 200)},
    {"攻撃ヒット殴る", "立ち絵中", "", 1, 330, 256, kGround},
    {"ハルデ爆発", "立ち絵中", "", 1, 464, 2, {250, 120, 0}},
    {"ハルデ爆発", "立ち絵中", "", 1, 403, 150, {250, 120, 0}},
    {"ハルデ爆発", "立ち絵中", "", 1, 398, 150, kGround},
    {"ハルデ爆発", "立ち絵中", "", 1, 464, 257, kGround},
    // Sword strokes, added at 128 ("突き": 100); "Zan_01.png" alone, then with "Zan_02.png".
    {"剣戟", "", "", 1, 100, 100, Add(kGround, {20, 100, 180}, 128)},
    {"剣戟", "", "", 3, 100, 100, Add(Add(kGround, {20, 100, 180}, 128), {40, 100, 160}, 128)},
    {"剣戟", "", "", 4, 100, 100, Add(kGround, {40, 100, 160}, 128)},
    {"突き", "", "", 1, 500, 300, Add(kGround, {200, 0, 200}, 100)},
    // "zan_03.png" is the file "Zan_03.png", at 0.8 about its centre.
    {"突き", "", "", 7, 320, 100, Add(kGround, {60, 100, 140}, 100)},
    {"突き", "", "", 7, 300, 100, kGround},
    {"斬戟", "立ち絵中", "", 1, 500, 300, Add(kGround, {100, 0, 0}, 128)},
    {"斬戟", "立ち絵中", "", 1, 1000, 300, kGround},
    // Silhouettes: left fully shown at update 52, right not yet; then right.
    {"シルエット", "", "兵士", 26, 100, 300, Over(kGround, {40, 0, 60}, 130)},
    {"シルエット", "", "兵士", 52, 100, 300, {40, 0, 60}},
    {"シルエット", "", "兵士", 52, 900, 300, kGround},
    {"シルエット", "", "兵士", 103, 900, 300, {60, 0, 60}},
    {"シルエット", "", "不明", 52, 100, 300, {10, 0, 60}},
    // The aura's darkening: 128 at update 26, back to nothing after the hold.
    {"オーラ", "立ち絵中", "暗転", 26, 10, 10, Over(kGround, {0, 0, 0}, 128)},
    {"オーラ", "立ち絵中", "暗転", 26, 464, 320, Add(Over(kGround, {0, 0, 0}, 128), {0x22, 0x22, 0x44}, 255)},
    {"オーラ", "立ち絵中", "暗転", 130, 10, 10, kGround},
    {"オーラ", "立ち絵中", "", 26, 10, 10, kGround},
    // The poltergeist's first flash is at once.
    {"ポルターガイスト", "", "", 1, 5, 5, Over(kGround, {255, 0, 0}, 128)},
    {"ポルターガイスト", "", "", 11, 5, 5, Over(kGround, {255, 0, 0}, 128)},
    {"ポルターガイスト", "", "", 12, 5, 5, kGround},
    // The recollection frame, a band round the screen's edge, brightens from 128 by one an
    // update; a dream has no base.
    {"回想", "", "", 1, 20, 300, Over(Over(kGround, {200, 180, 120}, 128), {80, 60, 20}, 129)},
    {"回想", "", "", 100, 20, 300, Over(Over(kGround, {200, 180, 120}, 128), {80, 60, 20}, 228)},
    {"回想", "", "夢", 1, 20, 300, Over(kGround, {80, 60, 20}, 129)},
    {"回想", "", "夢", 1, 500, 300, kGround},
    // Grooming pops at the top-left corner and fades: a ring for good, a cross for bad.
    {"グルーミング", "", "Good", 1, 0, 24, {0, 220, 80}},
    {"グルーミング", "", "Good", 10, 0, 66, Over(kGround, {0, 220, 80}, 150)},
    {"グルーミング", "", "bad", 1, 5, 5, {80, 0, 220}},
    {"グルーミング", "", "Good", 23, 5, 5, kGround},
    {"グルーミング", "", "", 1, 5, 5, kGround},
};

TEST_F(CharacterEffectsEndToEndTest, EachEffectShowsItsPicturesAtItsKeyFrames) {
  harness->RunFrames(1);
  for (const KeyFrame& key : kKeyFrames) {
    SCOPED_TRACE(std::string(key.name) + " " + key.argument + " after " + std::to_string(key.frames));
    Effects::Random::Seed(5);
    Start(key.name, key.position, key.argument);
    harness->RunFrames(key.frames);
    const Rgb shown = Screen().At(key.x, key.y);
    EXPECT_TRUE(Near(shown, key.shown)) << Text(shown) << " instead of " << Text(key.shown);
    effects->RemoveAllEffects();
  }
}

TEST_F(CharacterEffectsEndToEndTest, AHitEndsWhenItsAnimationHasPlayedOnceAndTheStrokesAfterTheirLastPicture) {
  // attack_w 34 + 34 + 51 ms, cut 34 + 51, bomb 51 + 51: ceil(total / 17) frames; the blood
  // ends with the draw of its frame 131.
  const std::pair<const char*, int> lengths[] = {{"攻撃ヒット殴る", 7}, {"攻撃ヒット斬る", 5}, {"ハルデ爆発", 6},
                                                 {"剣戟", 75},        {"突き", 91},        {"斬戟", 22},
                                                 {"血痕", 132},       {"グルーミング", 23}, {"カラス散開", 64}};
  for (const auto& [name, frames] : lengths) {
    SCOPED_TRACE(name);
    Start(name, "立ち絵中", "Good");
    harness->RunFrames(frames - 1);
    EXPECT_EQ(Layer(Objects::EffectUpper).size() + Layer(Objects::Mostfront).size(), 1u);
    harness->RunFrames(1);
    EXPECT_TRUE(Layer(Objects::EffectUpper).empty());
    EXPECT_TRUE(Layer(Objects::Mostfront).empty());
    effects->RemoveAllEffects();
  }
  for (const char* name : {"攻撃ヒット殴る", "攻撃ヒット斬る", "ハルデ爆発", "カラス散開", "グルーミング"}) {
    Start(name, "", "");
    harness->RunFrames(1);
    EXPECT_TRUE(Layer(Objects::EffectUpper).empty() && Layer(Objects::Mostfront).empty()) << name;
  }
}

TEST_F(CharacterEffectsEndToEndTest, GatheringCrowsStopInsideTheArrivalRectangleOfTheLayersX) {
  auto built = effects->Create("カラス集合", "立ち絵右", "");
  auto* crows = dynamic_cast<Effects::CrowEffect*>(built.get());
  ASSERT_NE(crows, nullptr);
  ASSERT_EQ(crows->particles.size(), 30u);
  EXPECT_EQ(crows->targetX, 768);
  EXPECT_EQ(crows->targetY, 288);
  for (const auto& crow : crows->particles) EXPECT_EQ(crow->flipHorizontal, crow->x > 768 ? 1 : 0);
  int updates = 0;
  while (!crows->IsFinished() && updates < 1000) {
    crows->Update();
    ++updates;
  }
  EXPECT_TRUE(crows->IsFinished());
  EXPECT_GE(updates, 30);
  for (const auto& crow : crows->particles) EXPECT_TRUE(crows->InArrival(crow->x, crow->y)) << crow->x << ", " << crow->y;
  crows->Release();
  crows->Release();

  Effects::Effect* scatter = Start("カラス散開", "立ち絵中");
  ASSERT_NE(scatter, nullptr);
  harness->RunFrames(1);
  // 25 crows of 256 x 256 centred near (464, 360), at alpha 251.
  EXPECT_LT(Screen().At(464, 360).r, 60);
  for (const auto& crow : static_cast<Effects::CrowFlyEffect*>(scatter)->particles) EXPECT_LT(crow->y, 360);
}

TEST_F(CharacterEffectsEndToEndTest, EachSoundReachesTheSoundEffectChannelInItsFrame) {
  Start("グルーミング", "", "Good");
  EXPECT_TRUE(SoundEffect("S_se_001b"));
  EXPECT_FALSE(SoundEffect("S_se_002b"));
  Start("グルーミング", "", "Bad");
  EXPECT_TRUE(SoundEffect("S_se_002b"));

  auto* poltergeist = static_cast<Effects::PoltergeistEffect*>(Start("ポルターガイスト"));
  ASSERT_NE(poltergeist, nullptr);
  harness->RunFrames(1);
  EXPECT_EQ(poltergeist->flashState, Effects::PoltergeistEffect::Lit);
  EXPECT_FALSE(SoundEffect("se_03_011")) << "the first flash is silent";
  for (int flash = 0; flash < 2; ++flash) {
    int frames = 0;
    while (!SoundEffect("se_03_011") && frames < 200) {
      harness->RunFrames(1);
      ++frames;
      if (!SoundEffect("se_03_011")) {
        EXPECT_NE(poltergeist->flashState, Effects::PoltergeistEffect::Flashing);
      }
    }
    ASSERT_LT(frames, 200);
    EXPECT_EQ(poltergeist->flashState, Effects::PoltergeistEffect::Flashing) << "the sound comes in the last clear frame";
    Audio::SoundManager::GetInstance()->Unload("se_03_011");
    harness->RunFrames(1);
    EXPECT_EQ(poltergeist->flashState, Effects::PoltergeistEffect::Lit);
    EXPECT_FALSE(SoundEffect("se_03_011"));
  }
}

TEST_F(CharacterEffectsEndToEndTest, EveryNameMakesItsEffectOnItsLayerAndReleasesTwice) {
  const std::pair<const char*, int> layers[] = {
      {"攻撃ヒット殴る", Objects::EffectUpper}, {"攻撃ヒット斬る", Objects::EffectUpper},
      {"ハルデ爆発", Objects::EffectUpper},     {"血痕", Objects::EffectUpper},
      {"剣戟", Objects::EffectUpper},           {"突き", Objects::EffectUpper},
      {"斬戟", Objects::EffectUpper},           {"カラス集合", Objects::EffectUpper},
      {"カラス散開", Objects::EffectUpper},     {"シルエット", Objects::EffectUpper},
      {"オーラ", Objects::EffectLower},         {"ポルターガイスト", Objects::EffectUpper},
      {"回想", Objects::EffectFace},            {"グルーミング", Objects::Mostfront},
      {"スキンシップ開始", Objects::EffectUpper},
  };
  for (const auto& [name, layer] : layers) {
    SCOPED_TRACE(name);
    Effects::Effect* effect = Start(name, "立ち絵中", "兵士");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLayer(), layer);
    ASSERT_EQ(Layer(layer).size(), 1u);
    EXPECT_EQ(Layer(layer).front()->name, name);
    harness->RunFrames(2);
    effect->Release();
    effect->Release();
    harness->RunFrames(1);
    effects->RemoveAllEffects();
    EXPECT_TRUE(Layer(layer).empty());
  }
  EXPECT_EQ(harness->Running(), true);
}

TEST_F(CharacterEffectsEndToEndTest, EffectsOnTheSaveListSurviveASaveAndLoadRestarted) {
  Start("シルエット", "", "兵士");
  Start("回想", "", "夢");
  Start("剣戟");
  harness->RunFrames(60);
  auto* saves = IO::SaveManager::GetInstance();
  play->conductor.Start("hold");
  ASSERT_TRUE(saves->Save(3, *play));
  effects->RemoveAllEffects();
  ASSERT_TRUE(saves->Load(*play, 3));
  ASSERT_EQ(Layer(Objects::EffectUpper).size(), 1u);
  auto* silhouette = dynamic_cast<Effects::SilhouetteEffect*>(Layer(Objects::EffectUpper).front().get());
  ASSERT_NE(silhouette, nullptr);
  EXPECT_EQ(silhouette->argument, "兵士");
  ASSERT_NE(silhouette->left, nullptr);
  EXPECT_EQ(silhouette->left->alpha, 0.0f);
  ASSERT_EQ(Layer(Objects::EffectFace).size(), 1u);
  auto* memory = dynamic_cast<Effects::MemoryEffect*>(Layer(Objects::EffectFace).front().get());
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->argument, "夢");
  harness->RunFrames(1);
  EXPECT_EQ(silhouette->left->alpha, 5.0f);
  ASSERT_NE(memory->frameBoard, nullptr);
  EXPECT_EQ(memory->frameBoard->vertex->alpha, 129);
  EXPECT_EQ(memory->baseBoard->vertex->alpha, 0);
}

}  // namespace
