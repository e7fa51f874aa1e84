/*
 * Checks "ゼロウ死亡" at the left position on the sprite fixture. There are 20 feather sprites and 40
 * particles: the first 20 are alpha blended in white, the rest additive in a tint. Feathers appear
 * four frames apart, the last when its delay of 76 runs out. Each one shows only at alpha 0 or
 * 180. The effect leaves the stage when the last feather has risen off it.
 */
#include "effects/character/ZerrowDeadEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

class ZerrowDeadEffectTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WriteContent();
  }
};

TEST_F(ZerrowDeadEffectTest, FeathersShowFourFramesApartRiseAtOneAlphaAndTheLastLeavingEndsTheEffect) {
  auto* effect = static_cast<Effects::ZerrowDeadEffect*>(Add("ゼロウ死亡", "立ち絵左", ""));
  ASSERT_EQ(effect->sprites.size(), 20u);
  ASSERT_EQ(effect->particles.size(), 40u);
  for (std::size_t j = 0; j < effect->particles.size(); ++j) {
    const Drawing::TextureBoard& board = *effect->particles[j]->board;
    EXPECT_EQ(board.blendMode, j < 20 ? Drawing::Alpha : Drawing::Additive) << j;
    // Particles 0 to 19 are the feathers, 20 to 39 the sparkles, which are tinted 0xFF33FFFF.
    EXPECT_EQ(board.vertex->colorLeftTop, j < 20 ? 0xFFFFFFFFu : 0xFF33FFFFu) << j;
  }
  const auto& first = *effect->sprites[0];
  const auto& last = *effect->sprites[19];
  Frame();
  EXPECT_EQ(first.board->vertex->alpha, 180);
  // Its delay of 76 runs out in frame 76.
  Frames(74);
  EXPECT_EQ(last.board->vertex->alpha, 0);
  Frame();
  EXPECT_EQ(last.board->vertex->alpha, 180);
  // By frame 76 the first feather has risen above the top edge and is hidden.
  EXPECT_LT(first.y, 0);
  EXPECT_EQ(first.board->vertex->alpha, 0);

  // A rising feather shows its colour at 180 over the sparkles, which add no red.
  Frame();
  const Rgba shown = TargetAt(Screen(), last.x, last.y);
  // The expected red is 0xC8 * 180 / 255 = 141, give or take 2.
  EXPECT_LE(std::abs(shown.r - 0xC8 * 180 / 255), 2) << shown.r;

  std::set<int> alphas;
  // Counting starts at 77: one frame, then 74, then one more, then the check frame.
  int frames = 77;
  while (OnStage(effect) && frames < 300) {
    for (const auto& feather : effect->sprites) alphas.insert(feather->board->vertex->alpha);
    Frame();
    ++frames;
  }
  EXPECT_EQ(alphas, (std::set<int>{0, 180}));
  // The last starts in frame 76 and needs 31 to 71 frames to leave.
  EXPECT_GE(frames, 76 + 31);
  EXPECT_LE(frames, 76 + 71);
}

}  // namespace
