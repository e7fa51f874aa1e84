#pragma once
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "effects/particles/ImageSprite.h"
#include "objects/Layer.h"
#include "objects/StopMotionAnimation.h"

namespace Effects {

// One sparkle of the heart mark: it waits, flies to the screen's centre in 30 frames and
// fades out there.
class HeartParticle : public Objects::StopMotionAnimation {
public:
  enum State : int { Waiting = 0, FadingOut = 1, FlyingIn = 2, Done = 4 };

  int x = 0;
  int y = 0;
  float speedX = 0.0f;
  float speedY = 0.0f;
  float alpha = 0.0f;
  // The start delay, then the frames flown.
  int counter = 0;
  int state = Waiting;
};

// "ハート型のアザ": twenty additive sparkles fly in to the centre of the screen, a large heart
// shrinks onto it while fading in, and a red glowing heart fades in over it, holds, and
// bursts outward while fading; ends when the glow has faded.
class HeartEffect : public Effect {
public:
  struct Point {
    int x;
    int y;
  };
  static constexpr Point kStartPoints[12] = {{800, 288}, {695, 140}, {660, 105}, {512, 0},   {364, 105}, {119, 140},
                                             {224, 288}, {329, 436}, {364, 471}, {512, 576}, {660, 471}, {695, 436}};
  static constexpr const char* kFolder = "ハートのアザ\\";
  static constexpr const char* kParticleAnimationName = "LoveUp02";
  static constexpr int kFinished = 4;

  ~HeartEffect() override { HeartEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return phase == kFinished ? 1 : 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

  std::vector<std::unique_ptr<HeartParticle>> particles;
  std::unique_ptr<ImageSprite> mark;
  std::unique_ptr<ImageSprite> glow;
  int phase = 0;

private:
  void AddParticle();
  static void StepParticle(HeartParticle& particle);
  void StepMark();
  void StepGlow();
};

}  // namespace Effects
