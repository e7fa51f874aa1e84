#include <gtest/gtest.h>

#include <utility>

#include "effects/glitter/FireWorksEffect.h"
#include "harness/StageEffectTest.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::FireWorksEffect;

class FireWorksEffectTest : public StageEffectTest {};

// With the pair's pictures black, only burst 0 (white) or the flash board could change
// the red stage; neither ever does, and burst 0 stays at the centre at scale 0 through
// the pair's relaunches.
TEST_F(FireWorksEffectTest, BurstZeroAndTheFlashBoardAreDrawnEveryFrameAndNeverShow) {
  WritePicture("Effect/花火/fireworks_00.png", 64, 256, 0xFFFFFFFFu);
  WritePicture("Effect/花火/fireworks_01.png", 512, 512, 0xFF000000u);
  WritePicture("Effect/花火/fireworks_02.png", 512, 512, 0xFF000000u);
  auto* fireworks = static_cast<FireWorksEffect*>(Add("花火"));
  ASSERT_NE(fireworks, nullptr);
  const FireWorksEffect::Burst& still = fireworks->bursts[0];
  ASSERT_NE(still.board, nullptr);
  EXPECT_EQ(still.board->vertex->width, 64);
  EXPECT_EQ(still.board->vertex->height, 256);
  EXPECT_EQ(still.board->blendMode, Drawing::Additive);
  EXPECT_EQ(fireworks->bursts[1].scale, 0.05f);
  EXPECT_EQ(fireworks->bursts[2].scale, 0.1f);
  Drawing::TextureBoard* flash = fireworks->flashBoard;
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->vertex->width, 1024);
  EXPECT_EQ(flash->vertex->height, 576);
  EXPECT_EQ(flash->vertex->colorLeftTop & 0xFFFFFFu, 0xFFFFFFu);

  for (int frame = 0; frame < 400; frame += 20) {
    const auto pixels = Frames(20);
    EXPECT_EQ(CountPixels(pixels, 0, 0, 1024, 576, [](const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 0; }),
              1024 * 576)
        << frame;
    EXPECT_EQ(still.x, 480);
    EXPECT_EQ(still.y, 160);
    EXPECT_EQ(still.scale, 0.0f);
    EXPECT_EQ(still.phase, FireWorksEffect::Growing);
    EXPECT_EQ(flash->vertex->alpha, 0);
  }
  // The pair has been relaunched away from the centre, where it started.
  EXPECT_NE(std::pair(fireworks->bursts[1].x, fireworks->bursts[1].y), std::pair(256, 32));
  EXPECT_TRUE(OnStage(fireworks));
}

}  // namespace
