#pragma once
#include "effects/EffectSupport.h"
#include "effects/particles/ImageSprite.h"
#include "effects/particles/ParticleEffect.h"
#include "effects/particles/SparkleParticle.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {

// Base of the effects made of sparkle animations and moving pictures: the sparkles are
// drawn first and the pictures over them, and the effect is done once every picture is
// in state 3, whatever the sparkles are doing (no pictures: done at once).
class SpriteEffect : public ParticleEffect {
public:
  static constexpr int kDone = 3;

  ~SpriteEffect() override { SpriteEffect::Release(); }

  void Release() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;

  ImageSprites sprites;
};

// Where a particle starts and how it moves.
struct Launch {
  float speedX = 0.0f;
  float speedY = 0.0f;
  int x = 0;
  int y = 0;
  int delay = 0;
};

// A rising sparkle's start, drawn in this order: speed -(r % speeds), at least `slowest`
// upwards; x = left + r % width; y = top + r % height; delay r % 90.
Launch RisingLaunch(int speeds, int slowest, int left, int width, int top, int height);
// Appends the particle, waiting and invisible at its start with its animation stopped on
// the first frame. A particle whose animation could not be loaded (null) is left out: it
// is done before it starts.
void AddParticle(SparkleParticles& particles, std::unique_ptr<SparkleParticle> particle, const Launch& launch,
                 float scale);

// Waits out its delay (state 0), then plays once while rising (1) until it is above the
// top edge, where it is hidden for good (3).
void StepRisingOnce(SparkleParticle& particle);
// Waits out its delay (state 0), then plays in `playMode` while moving (2); above the top
// edge it is hidden and waits 60 frames to start again from x = left + r % 1024,
// y = 576 - r % 300.
void StepRecycling(SparkleParticle& particle, int playMode, int left);

// A particle starts: opaque, its animation from the first frame now.
template <class Particle>
void StartParticle(Particle& particle, int playMode, int state) {
  particle.alpha = 255.0f;
  SetBoardAlpha(*particle.board, particle.alpha);
  particle.playMode = playMode;
  particle.frameIndex = 0;
  particle.lastChange = Platform::TimeGetTime();
  particle.state = state;
}

// A frame of a moving particle: its speeds, its 64 x 64 frame centred on it, the next
// frame of its animation when due.
template <class Particle>
void AdvanceParticle(Particle& particle) {
  constexpr int kHalfFrame = 32;
  MoveBy(particle.x, particle.speedX);
  MoveBy(particle.y, particle.speedY);
  particle.board->x = particle.x - kHalfFrame;
  particle.board->y = particle.y - kHalfFrame;
  particle.Update();
}

}  // namespace Effects
