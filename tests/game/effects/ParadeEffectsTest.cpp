/*
 * Tests the background parade and the photo-open glitter burst on the sprite fixture. The parade
 * creates its figures at random places with random delays, and each figure alternates between a
 * Resting countdown and a single Playing pass of its sparkle animation. The burst drives a
 * GlitterFlower that emits for 80 updates, then stops and removes itself once its sparkles have
 * faded. SetUp writes the two-frame sparkle sheet and the pink picture that the effects load.
 */
#include "game/effects/ParadeEffects.h"

#include <gtest/gtest.h>

#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::BgParadeEffect;
using Effects::GlitterFlower;
using Effects::PhotoOpenEffect;

class ParadeEffectsTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    // Written as the other effects spell it; the parade's "LoveUP01" reaches the same file.
    WriteSheet("LoveUp01", kGreenSparkle, 2);
    // The pink picture is 448 x 128 and uses one solid colour.
    WritePicture("キラキラ", "pink.png", 448, 128, 0xFFFFC0E0u);
  }
};

TEST_F(ParadeEffectsTest, TheParadeScattersThirtyDimAdditiveFiguresOverItsRectangle) {
  auto* parade = static_cast<BgParadeEffect*>(Add("背景パレード", "", ""));
  // The parade draws on the lower effect layer.
  EXPECT_EQ(parade->GetLayer(), Objects::EffectLower);
  ASSERT_EQ(parade->particles.size(), 30u);
  for (const auto& figure : parade->particles) {
    // Figures spread over x 0 to 1023 and y 100 to 399.
    EXPECT_GE(figure->x, 0);
    EXPECT_LT(figure->x, 1024);
    EXPECT_GE(figure->y, 100);
    EXPECT_LT(figure->y, 400);
    // Unlike the character sparkles, the board has no offset from the figure's x.
    EXPECT_EQ(figure->board->x, figure->x);
    EXPECT_GE(figure->board->vertex->alpha, 101);
    EXPECT_LE(figure->board->vertex->alpha, 150);
    // Both vertex corners carry the same half-alpha white tint, and blending is additive.
    EXPECT_EQ(figure->board->vertex->colorLeftTop, 0x88FFFFFFu);
    EXPECT_EQ(figure->board->vertex->colorRightBottom, 0x88FFFFFFu);
    EXPECT_EQ(figure->board->blendMode, Drawing::Additive);
    EXPECT_EQ(figure->state, BgParadeEffect::Resting);
    EXPECT_GE(figure->delay, 0);
    // The first delay is drawn from 0 to 89, and no figure is animating yet.
    EXPECT_LT(figure->delay, 90);
    EXPECT_EQ(figure->playMode, Effects::SparkleParticle::Stopped);
  }
}

// Each figure rests out its first delay, plays one pass, then rests 90 to 119 frames
// before the next; the board's alpha never changes, and the effect never ends by itself.
TEST_F(ParadeEffectsTest, EachFigureAlternatesOnePassAndARestUntilTheParadeIsRemoved) {
  // This background name has a row, so figures are made.
  auto* parade = static_cast<BgParadeEffect*>(Add("背景パレード", "", "デート・遊園地内パレード.png"));
  ASSERT_FALSE(parade->particles.empty());
  auto& figure = *parade->particles[0];
  const int firstRest = figure.delay;
  const int alpha = figure.board->vertex->alpha;
  // A delay of 0 still needs one update to start, hence the minimum of 1.
  const int startsIn = std::max(firstRest, 1);
  Frames(startsIn - 1);
  EXPECT_EQ(figure.state, BgParadeEffect::Resting);
  Frame();
  EXPECT_EQ(figure.state, BgParadeEffect::Playing);
  EXPECT_EQ(figure.playMode, Effects::SparkleParticle::Once);
  int frames = 0;
  // The cap of 100 frames keeps the loop finite if a pass never ends; the assertion below then
  // reports it.
  while (figure.state == BgParadeEffect::Playing && frames < 100) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(figure.state, BgParadeEffect::Resting);
  // After a pass, the new rest is drawn from 90 to 119.
  EXPECT_GE(figure.delay, 90);
  EXPECT_LE(figure.delay, 119);
  const int rest = figure.delay;
  Frames(rest - 1);
  EXPECT_EQ(figure.state, BgParadeEffect::Resting);
  Frame();
  EXPECT_EQ(figure.state, BgParadeEffect::Playing);
  // Alpha is set once at creation and is not touched by playing.
  EXPECT_EQ(figure.board->vertex->alpha, alpha);
  EXPECT_TRUE(OnStage(parade));
}

TEST_F(ParadeEffectsTest, AParadeOnABackgroundOfNoRowShowsNothingAndStays) {
  // A background with no row in the parade's table creates no figures, but the effect stays on
  // stage.
  auto* parade = static_cast<BgParadeEffect*>(Add("背景パレード", "", "汎用・空夜.png"));
  EXPECT_TRUE(parade->particles.empty());
  Frames(3);
  EXPECT_TRUE(OnStage(parade));
}

// However often it is asked whether it is finished, the burst emits in frames 1 to 80
// only, and the effect ends once its last sparkle has faded.
TEST_F(ParadeEffectsTest, ThePhotoBurstEmitsEightyFramesAndEndsWhenItsSparklesHaveFaded) {
  auto* photo = static_cast<PhotoOpenEffect*>(Add("フォトオープン", "", ""));
  // The burst draws in the front layer, and its emitter is fixed at (964, 398).
  EXPECT_EQ(photo->GetLayer(), Objects::Mostfront);
  EXPECT_EQ(photo->glitter.originX, 964.0f);
  EXPECT_EQ(photo->glitter.originY, 398.0f);
  int made = 0;
  std::size_t before = 0;
  for (int frame = 1; frame <= 80; ++frame) {
    // Asking IsFinished several times per update must not advance or stop the emitter.
    for (int asked = 0; asked < 3; ++asked) photo->IsFinished();
    Frame();
    // At most one sparkle appears per update.
    EXPECT_LE(photo->glitter.sparkles.size(), before + 1);
    made += photo->glitter.sparkles.size() > before ? 1 : 0;
    before = photo->glitter.sparkles.size();
    // The mode becomes Stopping in update 80 itself.
    EXPECT_EQ(photo->glitter.mode, frame < 80 ? GlitterFlower::Emitting : GlitterFlower::Stopping) << frame;
  }
  EXPECT_GT(made, 0);
  int frames = 0;
  // The cap of 200 frames bounds the wait. While stopping, the sparkle count never grows.
  while (OnStage(photo) && frames < 200) {
    EXPECT_LE(photo->glitter.sparkles.size(), before);
    before = photo->glitter.sparkles.size();
    Frame();
    ++frames;
  }
  EXPECT_FALSE(OnStage(photo));
}

}  // namespace
