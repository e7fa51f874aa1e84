#pragma once
#include "effects/Effect.h"
#include "effects/particles/SparkleParticle.h"

namespace Effects {

// Base of the effects made of sparkle particles: it owns them in creation order, draws
// them in that order and frees them together.
class ParticleEffect : public Effect {
public:
  ~ParticleEffect() override { ParticleEffect::Release(); }

  void Release() override { particles.clear(); }
  using Effect::Draw;
  void Draw() override { DrawParticles(particles); }

  SparkleParticles particles;
};

}  // namespace Effects
