#pragma once
#include <functional>

#include "effects/particles/SparkleParticle.h"

namespace Effects {

// The particle list operations the character effects share.

// True when the test holds for every particle; an empty list counts as true.
bool EveryParticle(const SparkleParticles& particles, const std::function<bool(const SparkleParticle&)>& test);
// The particle's own drawing position, which the animation adds to its board's.
void PlaceParticle(SparkleParticle& particle, int x, int y);

}  // namespace Effects
