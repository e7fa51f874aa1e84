/*
 * Particle helpers shared by the character effects: testing every particle, and placing one.
 */
#include "effects/character/CharacterParticles.h"

#include <algorithm>

namespace Effects {

bool EveryParticle(const SparkleParticles& particles, const std::function<bool(const SparkleParticle&)>& test) {
  return std::all_of(particles.begin(), particles.end(), [&](const auto& particle) { return test(*particle); });
}

void PlaceParticle(SparkleParticle& particle, int x, int y) {
  // The qualification sets the Object base's float x and y, not the particle's integer x and y of
  // the same names.
  particle.Objects::Object::x = static_cast<float>(x);
  particle.Objects::Object::y = static_cast<float>(y);
}

}  // namespace Effects
