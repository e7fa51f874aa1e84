/*
 * Checks the virus effects on the sprite fixture with its content written. "ウイルス" is run against
 * "好感度上昇" from the same seed: it must end in the same frame, show its own blue pictures and load
 * no sound. One spray particle is followed from leaving back to waiting and on through its
 * restart. The recollection veil must hold at alpha 80 while its additive tiles pulse between 64
 * and 128.
 */
#include "effects/character/VirusEffects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "audio/SoundManager.h"
#include "effects/Random.h"
#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::SparkleParticle;

class VirusEffectsTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WriteContent();
  }
  static bool Near(int a, int b) { return std::abs(a - b) <= 3; }
};

TEST_F(VirusEffectsTest, TheVirusEndsInTheLoveUpsFrameWithItsOwnPicturesAndNoSound) {
  // Both runs start from seed 4, so their random layouts and lengths can be compared frame for
  // frame.
  Effects::Random::Seed(4);
  const int loveUp = FramesUntilGone(Add("好感度上昇", "立ち絵中", ""));
  // Unloading everything here stops a sound loaded by the love-up effect from showing up in the
  // GetSound check below.
  Audio::SoundManager::GetInstance()->UnloadAll();
  Effects::Random::Seed(4);
  auto* virus = static_cast<Effects::VirusEffect*>(Add("ウイルス", "立ち絵中", ""));
  EXPECT_EQ(Audio::SoundManager::GetInstance()->GetSound("S_se_007"), nullptr);
  Frames(30);
  const auto& first = *virus->sprites[0];
  const Rgba shown = TargetAt(Screen(), first.x, first.y);
  EXPECT_TRUE(Near(shown.b, 200) && Near(shown.r, 0)) << shown.r << " " << shown.b;
  // The 30 frames already run plus the frames left must add up to the love-up effect's whole
  // length.
  EXPECT_EQ(30 + FramesUntilGone(virus), loveUp);
}

TEST_F(VirusEffectsTest, ASprayParticleAboveTheTopHidesForSixtyFramesAndStartsAgainBelow) {
  auto* spray = static_cast<Effects::VirusFlyEffect*>(Add("ウイルス噴射", "", ""));
  ASSERT_EQ(spray->particles.size(), 20u);
  // The first that waits again after it has moved.
  std::set<const SparkleParticle*> moved;
  SparkleParticle* left = nullptr;
  for (int frame = 0; frame < 400 && !left; ++frame) {
    Frame();
    for (const auto& particle : spray->particles) {
      if (particle->state == 2) moved.insert(particle.get());
      if (particle->state == 0 && moved.count(particle.get()) != 0) left = particle.get();
    }
  }
  ASSERT_NE(left, nullptr);
  // On its return the particle waits 60 frames, hidden, at a new place with x in [-256, 768) and y
  // in (276, 576].
  EXPECT_EQ(left->delay, 60);
  EXPECT_EQ(left->board->vertex->alpha, 0);
  EXPECT_GE(left->x, -256);
  EXPECT_LT(left->x, 768);
  EXPECT_GT(left->y, 276);
  EXPECT_LE(left->y, 576);
  const int x = left->x;
  // After 59 frames it is still waiting; the 60th frame shows it at alpha 255 and makes it play in
  // a loop.
  Frames(59);
  EXPECT_EQ(left->state, 0);
  EXPECT_EQ(left->board->vertex->alpha, 0);
  Frame();
  EXPECT_EQ(left->state, 2);
  EXPECT_EQ(left->board->vertex->alpha, 255);
  EXPECT_EQ(left->playMode, SparkleParticle::Loop);
  Frame();
  EXPECT_GT(left->x, x);
  EXPECT_EQ(spray->IsFinished(), 0);
}

// The veil is dark red, the tiles add blue.
TEST_F(VirusEffectsTest, TheRecollectionVeilStopsAtEightyAndTheTilesPulseBetweenSixtyFourAndOneTwentyEight) {
  auto* memory = static_cast<Effects::VirusMemoryEffect*>(Add("ウイルス回想", "", ""));
  ASSERT_EQ(memory->sprites.size(), 4u);
  for (const auto& tile : memory->sprites) EXPECT_EQ(tile->board->blendMode, Drawing::Additive);
  Frames(41);
  EXPECT_EQ(memory->veilState, Effects::VirusMemoryEffect::VeilDone);
  const auto screen = Screen();
  // Sparkles may cover a few pixels; the veil and the tiles everything else.
  const int veiled = CountPixels(screen, 0, 0, 200, 100, [](const Rgba& p) {
    return std::abs(p.r - 0x33 * 80 / 255) <= 2 && std::abs(p.b - 0xA0 * 41 / 255) <= 2 && p.g == 0;
  });
  // At least 90 percent of the 200 x 100 corner, 18000 pixels, must match the veil.
  EXPECT_GT(veiled, 200 * 100 * 9 / 10);
  int lowest = 255, highest = 0;
  for (int frame = 41; frame < 400; ++frame) {
    Frame();
    EXPECT_EQ(memory->veil->vertex->alpha, 80);
    for (const auto& tile : memory->sprites) {
      highest = std::max<int>(highest, tile->board->vertex->alpha);
      // The lowest tile alpha is counted only after frame 130, so the starting fade-in cannot pull
      // the minimum under 64.
      if (frame > 130) lowest = std::min<int>(lowest, tile->board->vertex->alpha);
    }
  }
  EXPECT_EQ(highest, 128);
  EXPECT_EQ(lowest, 64);
  EXPECT_TRUE(OnStage(memory));
}

}  // namespace
