#pragma once
#include <string>

#include "effects/NamePair.h"
#include "effects/particles/ParticleEffect.h"
#include "effects/particles/SparkleParticle.h"
#include "objects/Layer.h"

namespace Effects {

// The sparkle effects' shared part. The effects stay until they are removed.
class SparkleEffect : public ParticleEffect {
public:
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

protected:
  // The particle for the next slot, or null when the animation cannot be loaded; after a
  // failure no further slot tries (the log names the file once).
  std::unique_ptr<SparkleParticle> NextParticle(const std::string& animationName);

private:
  bool unloadable = false;
};

// "キラキラ": 40 sparkles of the named character's animation rising over the middle of
// the screen, wrapping from the top edge to the bottom.
class KiraEffect : public SparkleEffect {
public:
  static const NamePair kAnimationTable[10];
  static constexpr int kCount = 40;
  static constexpr int kFrameSize = 64;

  void Initialize() override;
  void Update() override;

  // The animation of a character's sparkles; the protagonist's for an empty or unknown
  // name, which needs an animation where a picture name would load nothing.
  static std::string GetAnimationName(const std::string& character);
};

// "キラキラ降る": 50 sparkles of one animation tinted with the argument's colour, drifting
// down and to the left and starting again above the top edge.
class KiraFallEffect : public SparkleEffect {
public:
  static constexpr const char* kFallAnimationName = "LoveCH06";
  static constexpr int kCount = 50;

  void Initialize() override;
  void Update() override;
};

}  // namespace Effects
