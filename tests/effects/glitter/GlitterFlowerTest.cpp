/*
 * Tests the GlitterFlower emitter, the touch-area burst and the drawing of one picture cell. Each
 * test drives a flower directly by setting its public fields (mode, kind, speed, origin,
 * maxPerUpdate) and calling Update, with the effects' generator seeded first so the draws repeat.
 * A flower emits while its mode is Emitting; once switched to Stopping it makes no new sparkles,
 * and it turns Idle when the last one has expired. The burst test reaches the same behaviour
 * through the skinship effects factory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/Random.h"
#include "effects/glitter/GlitterFlower.h"
#include "harness/StageEffectTest.h"
#include "scenario/states/SkinshipState.h"
#include "support/FlatPictures.h"

namespace {

using Effects::GlitterFlower;

// Updates until the flower has a sparkle; false after 100 updates without one.
bool UntilASparkle(GlitterFlower& flower) {
  // The bound of 100 updates keeps a test from hanging when a flower never emits; callers assert
  // on the result.
  for (int i = 0; i < 100 && flower.sparkles.empty(); ++i) flower.Update();
  return !flower.sparkles.empty();
}

// The sparkle's speed is the length of its velocity vector, whatever its direction.
float Speed(const Effects::Glitter& sparkle) { return std::hypot(sparkle.velocityX, sparkle.velocityY); }

TEST(GlitterFlowerTest, AMaximumBelowTwoMakesNoSparkleAndAKindOutsideTheTableTakesTheNearest) {
  Effects::Random::Seed(7);
  // All three maxima are below two, negatives included; 20 emitting updates must still leave the
  // flower empty.
  for (int maximum : {0, 1, -3}) {
    GlitterFlower flower;
    flower.maxPerUpdate = maximum;
    flower.mode = GlitterFlower::Emitting;
    for (int i = 0; i < 20; ++i) flower.Update();
    EXPECT_TRUE(flower.sparkles.empty()) << maximum;
  }
  // Kind 9 uses table row 2 and kind -1 uses row 0, so out-of-range kinds are clamped to the
  // table's ends.
  for (const auto& [kind, used] : {std::pair{9, 2}, std::pair{-1, 0}}) {
    GlitterFlower flower;
    flower.kind = kind;
    flower.mode = GlitterFlower::Emitting;
    ASSERT_TRUE(UntilASparkle(flower));
    EXPECT_EQ(flower.sparkles.front()->kind, used);
  }
}

TEST(GlitterFlowerTest, ASparkleKeepsItsVelocityAndLivesFiftyOneUpdatesThenTheFlowerIsIdle) {
  // The same speed bounds are checked with the flower's speed at 2 and at 0.
  for (float speed : {2.0f, 0.0f}) {
    Effects::Random::Seed(11);
    GlitterFlower flower;
    flower.speed = speed;
    flower.originX = 100.0f;
    flower.originY = 50.0f;
    flower.maxPerUpdate = 30;
    flower.mode = GlitterFlower::Emitting;
    ASSERT_TRUE(UntilASparkle(flower));
    // Stopping right after the first emission keeps the front sparkle the oldest one, so its
    // lifetime can be counted from here.
    flower.mode = GlitterFlower::Stopping;
    for (const auto& sparkle : flower.sparkles) {
      EXPECT_GE(Speed(*sparkle), 0.99f) << speed;
      EXPECT_LE(Speed(*sparkle), 2.91f) << speed;
    }
    const Effects::Glitter& first = *flower.sparkles.front();
    const float velocityX = first.velocityX;
    for (int i = 0; i < 50; ++i) flower.Update();
    ASSERT_FALSE(flower.sparkles.empty());
    EXPECT_EQ(flower.sparkles.front()->velocityX, velocityX);
    // The front sparkle sits at originX plus 50 steps of its unchanged velocity, so the update
    // that made it did not move it.
    EXPECT_NEAR(flower.sparkles.front()->x, 100.0f + 50 * velocityX, 0.01f);
    EXPECT_EQ(flower.mode, GlitterFlower::Stopping);
    // The 51st update after its creation removes the sparkle; with none left the Stopping flower
    // goes Idle and reports finished.
    flower.Update();
    EXPECT_TRUE(flower.sparkles.empty());
    EXPECT_EQ(flower.IsFinished(), 1);
  }
}

TEST(GlitterFlowerTest, TheSameSeedGivesTheSameSparklesAndAnInvisibleFlowerNeverChanges) {
  // Two runs from seed 3 must give identical velocities, and must give some.
  std::vector<float> runs[2];
  for (auto& run : runs) {
    Effects::Random::Seed(3);
    GlitterFlower flower;
    flower.mode = GlitterFlower::Emitting;
    for (int i = 0; i < 10; ++i) flower.Update();
    for (const auto& sparkle : flower.sparkles) run.push_back(sparkle->velocityX);
  }
  EXPECT_FALSE(runs[0].empty());
  EXPECT_EQ(runs[0], runs[1]);

  GlitterFlower hidden;
  // While hidden, Update leaves the mode as it is; once visible, a Stopping flower with no
  // sparkles becomes Idle.
  hidden.visible = 0;
  hidden.mode = GlitterFlower::Stopping;
  hidden.Update();
  EXPECT_EQ(hidden.mode, GlitterFlower::Stopping);
  hidden.visible = 1;
  hidden.Update();
  EXPECT_EQ(hidden.mode, GlitterFlower::Idle);
}

TEST(GlitterFlowerTest, TheTouchAreaBurstEmitsUntilStoppedAndThenEnds) {
  const auto factory =
      Utility::FactoryRegistry<Scenario::SkinshipEffectsFactory>::Find(Scenario::SkinshipState::kEffectsName);
  ASSERT_NE(factory, nullptr);
  std::unique_ptr<Scenario::ISkinshipEffects> effects = factory();
  EXPECT_TRUE(effects->BurstDone());
  effects->StartBurst(300.0f, 200.0f);
  EXPECT_FALSE(effects->BurstDone());
  // 30 updates of emitting, then the burst is stopped; it needs at least 50 more updates to end,
  // which matches a sparkle's lifetime.
  for (int i = 0; i < 30; ++i) effects->Update();
  effects->StopBurst();
  int updates = 0;
  while (!effects->BurstDone() && updates < 100) {
    effects->Update();
    ++updates;
  }
  EXPECT_TRUE(effects->BurstDone());
  EXPECT_GE(updates, 50);
}

class GlitterPictureTest : public StageEffectTest {};

// "pink.png" green, but for its fourth cell: a strip of six blue rows at (192, 0) with
// black below. That cell shows the strip stretched over the whole 64 x 64 sparkle.
TEST_F(GlitterPictureTest, TheFourthCellsSixPixelStripFillsTheWholeSparkle) {
  constexpr std::uint32_t kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;
  // A 448 x 128 sheet; only the cell at x 192 to 255 in the top 64 rows has the blue strip, over
  // black.
  TestSupport::WritePicture("Effect/キラキラ/pink.png", 448, 128, [](int x, int y) {
    if (x < 192 || x >= 256 || y >= 64) return kGreen;
    return y < 6 ? kBlue : kBlack;
  });
  GlitterFlower flower;
  flower.kind = 1;
  flower.maxPerUpdate = 30;
  flower.mode = GlitterFlower::Emitting;
  ASSERT_TRUE(UntilASparkle(flower));
  // One sparkle is kept, placed at (400, 200) and made opaque, so each cell's drawing can be read
  // at known pixels.
  flower.mode = GlitterFlower::Idle;
  flower.sparkles.resize(1);
  Effects::Glitter& sparkle = *flower.sparkles.front();
  sparkle.x = 400.0f;
  sparkle.y = 200.0f;
  sparkle.animation.alpha = 255;
  ASSERT_EQ(sparkle.animation.frames.size(), 12u);
  // Cells 2 and 4 must read all green; cell 3 must read blue at rows 8, 32 and 56, well below the
  // six-row strip.
  for (const auto& [cell, blue] : {std::pair{2, false}, std::pair{3, true}, std::pair{4, false}}) {
    sparkle.animation.frameIndex = cell;
    const auto pixels = Drawn([&] { flower.Draw(); });
    for (int row : {8, 32, 56}) {
      // x 432 is 400 plus half the 64-pixel sparkle, its middle column.
      const Rgba pixel = TargetAt(pixels, 432, 200 + row);
      EXPECT_EQ(pixel.b, blue ? 255 : 0) << cell << " " << row;
      EXPECT_EQ(pixel.g, blue ? 0 : 255) << cell << " " << row;
    }
  }
}

}  // namespace
