/*
 * Tests the rising sparkle effect "キラキラ" and the falling one "キラキラ降る", each created by name
 * through the EffectManager on a 1024 x 576 stage over a black board. Run seeds the generator
 * before creation, and each test replays the same seed, drawing in the same order, to predict
 * every particle's speed, position and start delay. Stepping frames then checks when particles
 * start, how rising ones wrap and falling ones restart, and the tint seen on screen. Further tests
 * cover the name-to-animation lookup and what happens when a sheet or tint is missing.
 */
#include "effects/particles/KiraEffects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "platform/system/Clock.h"
#include "support/FlatPictures.h"

namespace {

// The black board on BackgroundLower lets drawn sparkles be read against a known colour.
class KiraEffectsTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(1024, 576);
    effects = Effects::EffectManager::GetInstance();
    stage = Effects::EffectManager::CurrentStage();
    ASSERT_TRUE(effects && stage);
    auto black = std::make_unique<Objects::BoardObject>();
    black->board = Boards().CreateBlankBoard(1024, 576, 0);
    black->alpha = 255;
    black->colorLeftTop = black->colorLeftBottom = black->colorRightTop = black->colorRightBottom = 0xFF000000u;
    stage->Add(std::move(black), Objects::BackgroundLower);
  }
  // Seeding just before Create makes the effect's draws the same sequence the test replays with
  // the same seed.
  template <class Kind>
  Kind* Run(const std::string& name, const std::string& argument, std::uint32_t seed) {
    Effects::Random::Seed(seed);
    return static_cast<Kind*>(effects->AddToScene(effects->Create(name, "", argument)));
  }
  // One frame: update the stage, then let the scene manager update, then move the clock 16 ms.
  void Step() {
    stage->UpdateAll();
    Scenes::SceneManager::GetInstance()->Update();
    clock.Advance(16);
  }
  std::vector<std::uint8_t> Frame() {
    Step();
    return Drawn([this] { stage->DrawAll(); });
  }

  Platform::FakeClock clock{1000};
  Effects::EffectManager* effects = nullptr;
  Objects::ObjectManager* stage = nullptr;
};

// One particle's random draws, in the order the effect makes them.
struct Draws {
  float speedX, speedY;
  int x, y, delay;
};

TEST_F(KiraEffectsTest, SparklesRiseFromTheirDrawsInOrderAndWrapFromTheTopToTheBottom) {
  // The sheet's name differs in letter case from the one the table gives.
  TestSupport::WriteFlatAnimation("LoveUP01", 64, 2, 100, 0xFFFFFFFFu);
  Effects::Random::Seed(9);
  std::vector<Draws> expected;
  for (int i = 0; i < 40; ++i) {
    // speedY is the lower of -(n % 10) and -4, so it lies between -9 and -4: n % 10 of 7 gives -7,
    // of 2 gives -4. x spans 112 to 911 around 512, y 138 to 437, and delay 0 to 89.
    Draws draws{0.0f, static_cast<float>(std::min(-(Effects::Random::Next() % 10), -4)), 0, 0, 0};
    draws.x = Effects::Random::Next() % 800 - 400 + 512;
    draws.y = Effects::Random::Next() % 300 + 138;
    draws.delay = Effects::Random::Next() % 90;
    expected.push_back(draws);
  }
  auto* kira = Run<Effects::KiraEffect>("キラキラ", "", 9);
  ASSERT_EQ(kira->particles.size(), 40u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Effects::SparkleParticle& particle = *kira->particles[i];
    EXPECT_EQ(particle.speedY, expected[i].speedY) << i;
    EXPECT_EQ(particle.x, expected[i].x) << i;
    EXPECT_EQ(particle.y, expected[i].y) << i;
    EXPECT_EQ(particle.delay, expected[i].delay) << i;
    // Every particle is created invisible.
    EXPECT_EQ(particle.board->vertex->alpha, 0) << i;
  }

  // The particle with the smallest delay is the first to start.
  const auto first = std::min_element(expected.begin(), expected.end(),
                                      [](const Draws& a, const Draws& b) { return a.delay < b.delay; });
  const Effects::SparkleParticle& early = *kira->particles[static_cast<std::size_t>(first - expected.begin())];
  // After delay - 1 steps it is still waiting; the max keeps a delay of 0 from making a negative
  // count.
  for (int frame = 1; frame < std::max(first->delay, 1); ++frame) Step();
  EXPECT_EQ(early.state, 0);
  // The next frame starts it without moving it; the frame after moves it once by speedY.
  Frame();
  EXPECT_EQ(early.state, 1);
  EXPECT_EQ(early.y, first->y);
  std::vector<std::uint8_t> shown = Frame();
  EXPECT_EQ(early.y, first->y + static_cast<int>(first->speedY));
  // The board is drawn 32 pixels left of the particle, so the 64-wide cell is centred on its x.
  EXPECT_EQ(early.board->x, first->x - 32);
  EXPECT_EQ(TargetAt(shown, early.x, early.y).r, 255);

  bool wrapped = false;
  for (int frame = 0; frame < 200; ++frame) {
    const int before = early.y;
    Step();
    // Whenever a step would take y below 0, the particle reappears at 576, the bottom edge, so y
    // never goes negative.
    if (before + static_cast<int>(first->speedY) < 0) {
      EXPECT_EQ(early.y, 576);
      wrapped = true;
    }
    EXPECT_GE(early.y, 0);
  }
  EXPECT_TRUE(wrapped);
  // The rising sparkles never end by themselves.
  EXPECT_EQ(kira->IsFinished(), 0);
}

TEST_F(KiraEffectsTest, ACharacterNameChoosesItsAnimationAndAnUnknownOneTheProtagonists) {
  // Only an exact table key matches: the trailing space in "ノア " and an unknown name both fall
  // back to "LoveUp01", as does the empty string.
  EXPECT_EQ(Effects::KiraEffect::GetAnimationName(""), "LoveUp01");
  EXPECT_EQ(Effects::KiraEffect::GetAnimationName("主人公"), "LoveUp01");
  EXPECT_EQ(Effects::KiraEffect::GetAnimationName("ノア"), "LoveCH06");
  EXPECT_EQ(Effects::KiraEffect::GetAnimationName("ノア "), "LoveUp01");
  EXPECT_EQ(Effects::KiraEffect::GetAnimationName("誰か"), "LoveUp01");
}

TEST_F(KiraEffectsTest, FallingSparklesAreTintedByTheLowThreeBytesAndStartAgainAboveTheTop) {
  TestSupport::WriteFlatAnimation("LoveCH06", 64, 2, 100, 0xFFFFFFFFu);
  // The argument is read as hex, its low three bytes kept and alpha forced to FF: "12345678" gives
  // FF345678, unreadable "zz" gives FF000000, and a "0x" prefix is accepted.
  const std::pair<const char*, std::uint32_t> tints[] = {
      {"ff0000", 0xFFFF0000u}, {"12345678", 0xFF345678u}, {"zz", 0xFF000000u}, {"0x00ff00", 0xFF00FF00u}};
  for (const auto& [argument, tint] : tints) {
    SCOPED_TRACE(argument);
    auto* fall = Run<Effects::KiraFallEffect>("キラキラ降る", argument, 4);
    ASSERT_EQ(fall->particles.size(), 50u);
    for (const auto& particle : fall->particles) {
      EXPECT_EQ(particle->board->vertex->colorLeftTop, tint);
      EXPECT_EQ(particle->board->vertex->colorRightBottom, tint);
    }
    // Clearing between arguments keeps each run's particles apart.
    effects->RemoveAllEffects();
  }

  Effects::Random::Seed(4);
  std::vector<Draws> expected;
  for (int i = 0; i < 50; ++i) {
    // speedX is -1 or -2; speedY is the higher of n % 4 and 2, so 2 or 3. x spans the screen, y
    // starts 101 to 300 pixels above the top, and delay is 0 to 149.
    Draws draws{static_cast<float>(-1 - Effects::Random::Next() % 2),
                static_cast<float>(std::max(Effects::Random::Next() % 4, 2)), 0, 0, 0};
    draws.x = Effects::Random::Next() % 1024;
    draws.y = Effects::Random::Next() % 200 - 300;
    draws.delay = Effects::Random::Next() % 150;
    expected.push_back(draws);
  }
  auto* fall = Run<Effects::KiraFallEffect>("キラキラ降る", "ff0000", 4);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Effects::SparkleParticle& particle = *fall->particles[i];
    EXPECT_EQ(particle.speedX, expected[i].speedX) << i;
    EXPECT_EQ(particle.speedY, expected[i].speedY) << i;
    EXPECT_EQ(particle.x, expected[i].x) << i;
    EXPECT_EQ(particle.y, expected[i].y) << i;
    EXPECT_EQ(particle.delay, expected[i].delay) << i;
  }
  bool restarted = false;
  std::vector<std::uint8_t> shown;
  // 600 frames, the last one drawn; a drop in particle 0's y marks a restart above the top.
  for (int frame = 0; frame < 600; ++frame) {
    const int before = fall->particles[0]->y;
    if (frame < 599)
      Step();
    else
      shown = Frame();
    if (fall->particles[0]->y < before) restarted = true;
    // No particle ever goes more than 3, the highest fall speed, past the bottom.
    for (const auto& particle : fall->particles) EXPECT_LE(particle->y, 576 + 3);
  }
  EXPECT_TRUE(restarted);
  // Each on-screen particle is sampled half a cell in from its position; every one must read pure
  // red, white sheet times the ff0000 tint.
  int reds = 0, others = 0;
  for (const auto& particle : fall->particles) {
    const int x = particle->x + 32, y = particle->y + 32;
    if (x < 0 || x >= 1024 || y < 0 || y >= 576) continue;
    const Rgba pixel = TargetAt(shown, x, y);
    (pixel.r == 255 && pixel.g == 0 && pixel.b == 0 ? reds : others) += 1;
  }
  EXPECT_GT(reds, 0);
  EXPECT_EQ(others, 0);
}

TEST_F(KiraEffectsTest, WithoutTheirAnimationOrTintTheSparkleEffectsStayAndDrawNothing) {
  // "ノア" and both falling cases point at LoveCH06, which this test never writes, and the falling
  // effect is also run with no tint at all.
  for (const auto& [name, argument] :
       {std::pair{"キラキラ", "ノア"}, std::pair{"キラキラ降る", "ff0000"}, std::pair{"キラキラ降る", ""}}) {
    SCOPED_TRACE(std::string(name) + " " + argument);
    ClearLog();
    auto* effect = Run<Effects::SparkleEffect>(name, argument, 1);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->particles.empty());
    for (int frame = 0; frame < 5; ++frame) Frame();
    // The failed effect still stays on the EffectUpper layer under its name.
    EXPECT_EQ(stage->FindInLayer(Objects::EffectUpper, name), effect);
    const std::string log = Log();
    const std::size_t named = log.find("LoveCH06.frm");
    // The missing sheet is reported once when an argument is given, and never with an empty tint,
    // so a missing tint stops before the sheet is loaded.
    EXPECT_EQ(named != std::string::npos, std::string(argument) != "");
    if (named != std::string::npos) {
      EXPECT_EQ(log.find("LoveCH06.frm", named + 1), std::string::npos);
    }
    effects->RemoveAllEffects();
  }
}

}  // namespace
