/*
 * Plays the heart mark as three state machines, each advanced once per Update. Up to twenty
 * sparkles each wait a random delay, then fly to the centre and fade. A mark heart shrinks from
 * five times its size onto the centre, and a red glow heart is drawn additively over it. The
 * mark's landing is the only thing that moves the glow out of MarkIdle. Only the glow's finished
 * fade-out sets phase to kFinished, which IsFinished reports. Draw paints the particles first,
 * then the mark, then the glow.
 */
#include "effects/character/HeartEffect.h"

#include "effects/Random.h"
#include "effects/particles/SparkleParticle.h"
#include "effects/particles/SpriteEffect.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "ハート型のアザ", &Make<HeartEffect>);

constexpr int kHeartSize = 256;
constexpr int kCentreX = 512;
constexpr int kCentreY = 288;
constexpr int kFlightFrames = 30;

// Mark and glow states: the mark enters shrinking, the glow fading in.
enum MarkState : int { MarkEntering = 0, MarkFadingOut = 1, MarkHolding = 3, MarkIdle = 4 };

}  // namespace

void HeartEffect::Initialize() {
  for (int i = 0; i < 20; ++i) AddParticle();
  auto heart = [](const char* file, float scale, int state) {
    auto sprite = std::make_unique<ImageSprite>(kHeartSize, kHeartSize, EffectPicturePath(kFolder, file));
    // Centres the 256-pixel square on (512, 288), giving x = 384 and y = 160.
    sprite->x = kCentreX - kHeartSize / 2;
    sprite->y = kCentreY - kHeartSize / 2;
    sprite->scale = scale;
    sprite->maxScale = 1.0f;
    sprite->state = state;
    sprite->Show(sprite->x, sprite->y);
    return sprite;
  };
  mark = heart("heart_s.png", 5.0f, MarkEntering);
  glow = heart("heart_red_s.png", 1.0f, MarkIdle);
  if (glow->board) glow->board->blendMode = Drawing::Additive;
}

// A particle whose animation cannot be loaded is left out; its draws are made all the same.
void HeartEffect::AddParticle() {
  auto particle = SparkleParticle::Create<HeartParticle>(kParticleAnimationName);
  const Point start = kStartPoints[Random::Below(12)];
  const int x = start.x + Random::Below(10) - 20;
  const int y = start.y + Random::Below(10) - 20;
  const int delay = Random::Below(90);
  if (!particle) return;
  particle->x = x;
  particle->y = y;
  // Integer division runs before the cast, so the speed truncates toward zero: from x = 785, (512
  // - 785) / 30 gives -9.
  particle->speedX = static_cast<float>((kCentreX - x) / kFlightFrames);
  particle->speedY = static_cast<float>((kCentreY - y) / kFlightFrames);
  particle->counter = delay;
  particle->board->x = x;
  particle->board->y = y;
  particle->board->blendMode = Drawing::Additive;
  SetBoardAlpha(*particle->board, 0.0f);
  particles.push_back(std::move(particle));
}

void HeartEffect::Release() {
  for (auto& particle : particles) particle->Release();
  particles.clear();
  mark.reset();
  glow.reset();
}

void HeartEffect::Update() {
  // Without both hearts nothing is stepped, not even the particles.
  if (!mark || !glow) return;
  for (auto& particle : particles) StepParticle(*particle);
  // The mark steps before the glow, so on the frame the mark lands the glow already takes its
  // first fade-in step.
  StepMark();
  mark->Show(mark->x, mark->y);
  StepGlow();
  glow->Show(glow->x, glow->y);
}

void HeartEffect::StepParticle(HeartParticle& particle) {
  switch (particle.state) {
    case HeartParticle::Waiting:
      // Pre-decrement: a delay of d starts the flight on the d-th waiting frame, and a delay of 0
      // starts it on the first.
      if (--particle.counter <= 0) {
        StartParticle(particle, HeartParticle::Once, HeartParticle::FlyingIn);
        particle.counter = 0;
      }
      break;
    case HeartParticle::FlyingIn:
      AdvanceParticle(particle);
      if (++particle.counter == kFlightFrames) particle.state = HeartParticle::FadingOut;
      break;
    case HeartParticle::FadingOut:
      particle.alpha -= 20.0f;
      if (particle.alpha <= 0.0f) {
        particle.alpha = 0.0f;
        particle.state = HeartParticle::Done;
      }
      SetBoardAlpha(*particle.board, particle.alpha);
      break;
    default: break;
  }
}

void HeartEffect::StepMark() {
  switch (mark->state) {
    case MarkEntering:
      mark->alpha += 5.0f;
      // From 5.0 at 0.3 per frame, the scale is 1.1 after 13 frames and 0.8 after 14. So the mark
      // lands on frame 14, which snaps the scale to 1 and the alpha to 255.
      mark->scale -= 0.3f;
      if (mark->alpha >= 255.0f) mark->alpha = 255.0f;
      if (mark->scale <= mark->maxScale) {
        mark->alpha = 255.0f;
        mark->scale = mark->maxScale;
        mark->delay = 30;
        mark->state = MarkHolding;
        glow->state = MarkEntering;
      }
      break;
    case MarkHolding:
      if (--mark->delay <= 0) mark->state = MarkFadingOut;
      break;
    case MarkFadingOut:
      if (mark->FadeOut(10.0f)) mark->state = MarkIdle;
      break;
    default: break;
  }
}

void HeartEffect::StepGlow() {
  switch (glow->state) {
    case MarkEntering:
      if (glow->FadeIn(4.0f, 200.0f)) {
        glow->delay = 30;
        glow->state = MarkHolding;
      }
      break;
    case MarkHolding:
      if (--glow->delay <= 0) glow->state = MarkFadingOut;
      break;
    case MarkFadingOut:
      // Growing by 0.5 per frame while fading gives the outward burst.
      glow->scale += 0.5f;
      if (glow->FadeOut(10.0f)) {
        glow->state = MarkIdle;
        phase = kFinished;
      }
      break;
    default: break;
  }
}

void HeartEffect::Draw() {
  for (auto& particle : particles) particle->Draw(nullptr);
  if (mark) mark->Draw();
  if (glow) glow->Draw();
}

}  // namespace Effects
