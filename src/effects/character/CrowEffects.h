#pragma once
#include "effects/particles/ParticleEffect.h"
#include "effects/particles/SparkleParticle.h"
#include "objects/Layer.h"

namespace Effects {

// The crows of both flocks: looping sheet animations centred on their particle's x, y,
// which fly in a straight line and fade; a crow has stopped once its animation has.
class CrowFlock : public ParticleEffect {
public:
  static constexpr const char* kAnimationNames[3] = {"Crow01", "Crow02", "Crow03"};
  static constexpr int kFrameSize = 256;

  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

protected:
  // One of the three crows at random, or null when its animation cannot be loaded (the
  // draw is made all the same, so the sequence does not depend on the content).
  static std::unique_ptr<SparkleParticle> NewCrow();
  // Moves the crow by its speed and steps its animation.
  static void Fly(SparkleParticle& crow);
  static void Stop(SparkleParticle& crow);
};

// "カラス集合": 30 crows fly in from the edges towards the character on the layer named
// by `position` ("立ち絵中" when empty) and stop there.
class CrowEffect : public CrowFlock {
public:
  static constexpr int kCrowCount = 30;

  void Initialize() override;
  void Update() override;

  bool InArrival(int x, int y) const;

  int targetX = 0;
  int targetY = 0;
  int arrivalLeft = 0;
  int arrivalTop = 0;
  int arrivalRight = 0;
  int arrivalBottom = 0;
};

// "カラス散開": 25 crows burst upwards from the layer's x at height 360 and fade out in
// 64 frames; no crows without `position`.
class CrowFlyEffect : public CrowFlock {
public:
  static constexpr int kCrowCount = 25;
  static constexpr int kStartY = 360;

  void Initialize() override;
  void Update() override;
};

}  // namespace Effects
