#pragma once
#include <memory>
#include <string>
#include <vector>

#include "objects/StopMotionAnimation.h"

namespace Effects {

// One particle of the particle effects: a sheet animation with a position, a speed, an
// alpha, a start delay and a state whose meaning each effect fixes.
class SparkleParticle : public Objects::StopMotionAnimation {
public:
  // An initialised particle of the animation, or null when its ".frm" file or sheet cannot
  // be loaded (the animation logs why): an effect leaves such a particle out rather than
  // writing through a missing board. `Particle` is this class or another animation with
  // particle values of its own.
  template <class Particle = SparkleParticle>
  static std::unique_ptr<Particle> Create(const std::string& animationName) {
    auto particle = std::make_unique<Particle>();
    particle->Initialize();
    if (particle->Load(animationName) == 0 || particle->board == nullptr) return nullptr;
    return particle;
  }

  int x = 0;
  int y = 0;
  // Pixels per frame; a moved position is truncated towards zero.
  float speedX = 0.0f;
  float speedY = 0.0f;
  float alpha = 0.0f;
  // Frames to wait before the particle starts.
  int delay = 0;
  int state = 0;
};

// Owned particles in creation order.
using SparkleParticles = std::vector<std::unique_ptr<SparkleParticle>>;

// Draws the particles in creation order.
void DrawParticles(const SparkleParticles& particles);

}  // namespace Effects
