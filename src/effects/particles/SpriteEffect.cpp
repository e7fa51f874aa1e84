/*
 * Moves sparkle particles through numbered states: AddParticle parks a loaded particle invisible
 * at its launch point, and a step function called each frame starts it with StartParticle when its
 * delay runs out and moves it with AdvanceParticle. SpriteEffect draws the sparkles under its
 * pictures and judges completion by the pictures alone.
 */
#include "effects/particles/SpriteEffect.h"

#include <algorithm>

#include "effects/Random.h"

namespace Effects {

void SpriteEffect::Release() {
  ParticleEffect::Release();
  sprites.clear();
}

void SpriteEffect::Draw() {
  ParticleEffect::Draw();
  for (auto& sprite : sprites) sprite->Draw();
}

int SpriteEffect::IsFinished() {
  return std::all_of(sprites.begin(), sprites.end(), [](const auto& sprite) { return sprite->state == kDone; }) ? 1
                                                                                                                 : 0;
}

// Each random draw is its own statement, so the random sequence is always consumed in the same
// order. Example: speeds 5 and slowest 2 give -(0..4) against -2, so speedY is -2, -2, -2, -3 or
// -4.
Launch RisingLaunch(int speeds, int slowest, int left, int width, int top, int height) {
  Launch launch;
  launch.speedY = static_cast<float>(std::min(-Random::Below(speeds), -slowest));
  launch.x = left + Random::Below(width);
  launch.y = top + Random::Below(height);
  launch.delay = Random::Below(90);
  return launch;
}

void AddParticle(SparkleParticles& particles, std::unique_ptr<SparkleParticle> particle, const Launch& launch,
                 float scale) {
  // A null particle ends here, so every stored particle has a board for the step functions to
  // write through.
  if (!particle) return;
  particle->speedX = launch.speedX;
  particle->speedY = launch.speedY;
  particle->x = launch.x;
  particle->y = launch.y;
  particle->alpha = 0.0f;
  particle->delay = launch.delay;
  particle->state = 0;
  particle->board->x = launch.x;
  particle->board->y = launch.y;
  particle->board->scale = scale;
  SetBoardAlpha(*particle->board, 0.0f);
  particle->playMode = SparkleParticle::Stopped;
  particle->frameIndex = 0;
  particle->lastChange = 0;
  particles.push_back(std::move(particle));
}

void StepRisingOnce(SparkleParticle& particle) {
  switch (particle.state) {
    case 0:
      // The decrement comes before the test, so a delay of 0 or 1 starts on the first call and a
      // delay of 3 on the third.
      if (--particle.delay <= 0) StartParticle(particle, SparkleParticle::Once, 1);
      break;
    case 1:
      AdvanceParticle(particle);
      if (particle.y < 0) {
        SetBoardAlpha(*particle.board, 0.0f);
        particle.state = SpriteEffect::kDone;
      }
      break;
    default: break;
  }
}

void StepRecycling(SparkleParticle& particle, int playMode, int left) {
  switch (particle.state) {
    case 0:
      if (--particle.delay <= 0) StartParticle(particle, playMode, 2);
      break;
    case 2:
      AdvanceParticle(particle);
      if (particle.y < 0) {
        // The new point reaches the board only at the next AdvanceParticle; y lands between 277
        // and 576.
        particle.x = left + Random::Below(1024);
        particle.y = 576 - Random::Below(300);
        SetBoardAlpha(*particle.board, 0.0f);
        particle.delay = 60;
        particle.state = 0;
      }
      break;
    default: break;
  }
}

}  // namespace Effects
