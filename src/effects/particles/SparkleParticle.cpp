#include "effects/particles/SparkleParticle.h"

namespace Effects {

std::unique_ptr<SparkleParticle> SparkleParticle::Create(const std::string& animationName) {
  auto particle = std::make_unique<SparkleParticle>();
  particle->Initialize();
  if (particle->Load(animationName) == 0 || particle->board == nullptr) return nullptr;
  return particle;
}

}  // namespace Effects
