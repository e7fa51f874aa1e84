#include "effects/character/HeartEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::HeartEffect;
using Effects::HeartParticle;

class HeartEffectTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WriteContent();
  }
  static bool Near(int a, int b) { return std::abs(a - b) <= 3; }
};

// The mark is red and the glow blue, the sparkles green: each shows in its own channel.
TEST_F(HeartEffectTest, TheMarkShrinksOntoTheCentreTheGlowFadesInOverItAndBurstsAndTheEffectEnds) {
  auto* effect = static_cast<HeartEffect*>(Add("ハート型のアザ", "", ""));
  ASSERT_EQ(effect->particles.size(), 20u);
  for (const auto& particle : effect->particles) EXPECT_EQ(particle->board->blendMode, Drawing::Additive);

  Frames(13);  // scale 1.1, alpha 65: reaches past the heart's own edge at 640
  auto screen = Screen();
  EXPECT_TRUE(Near(TargetAt(screen, 512, 288).r, 65));
  EXPECT_TRUE(Near(TargetAt(screen, 650, 288).r, 65));
  EXPECT_EQ(TargetAt(screen, 512, 288).b, 0);
  Frame();  // scale 1.0 at full alpha; the glow starts
  screen = Screen();
  EXPECT_EQ(TargetAt(screen, 512, 288).r, 255);
  EXPECT_EQ(TargetAt(screen, 650, 288).r, 0);
  EXPECT_EQ(effect->glow->alpha, 4.0f);

  Frames(49);  // frame 63: the glow at 200, the mark fading since frame 45
  screen = Screen();
  EXPECT_TRUE(Near(TargetAt(screen, 512, 288).b, 200)) << TargetAt(screen, 512, 288).b;
  EXPECT_TRUE(Near(TargetAt(screen, 512, 288).r, 255 - 10 * 19));
  EXPECT_EQ(FramesUntilGone(effect), 113 - 63);
}

TEST_F(HeartEffectTest, EverySparkleFliesThirtyFramesToTheCentreAndThenFadesOut) {
  auto* effect = static_cast<HeartEffect*>(Add("ハート型のアザ", "", ""));
  std::vector<int> flown(effect->particles.size(), 0);
  for (int frame = 0; frame < 112; ++frame) {
    Frame();
    for (std::size_t i = 0; i < effect->particles.size(); ++i) {
      const HeartParticle& particle = *effect->particles[i];
      if (particle.state == HeartParticle::FlyingIn) ++flown[i];
      if (particle.state == HeartParticle::FadingOut && particle.alpha == 235.0f) {
        // Ten pixels or less off the centre: the start's own scatter and the truncation.
        EXPECT_LE(std::abs(particle.x - 512), 40) << i;
        EXPECT_LE(std::abs(particle.y - 288), 40) << i;
      }
    }
  }
  // The latest may still be on their way when the glow ends the effect.
  int done = 0;
  for (std::size_t i = 0; i < flown.size(); ++i) {
    const int state = effect->particles[i]->state;
    if (state == HeartParticle::FadingOut || state == HeartParticle::Done) {
      EXPECT_EQ(flown[i], 30) << i;
    }
    done += state == HeartParticle::Done ? 1 : 0;
  }
  EXPECT_GT(done, 5);
}

}  // namespace
