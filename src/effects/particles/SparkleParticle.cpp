/*
 * Draws every particle in vector order, passing each a null argument.
 */
#include "effects/particles/SparkleParticle.h"

namespace Effects {

void DrawParticles(const SparkleParticles& particles) {
  for (const auto& particle : particles) particle->Draw(nullptr);
}

}  // namespace Effects
