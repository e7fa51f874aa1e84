#pragma once
#include "objects/BoardObject.h"
#include "settings/SettingRecords.h"
#include "util/IncrementCalculator.h"

namespace Objects {

// A board object that fades in, fades out and glides to a target position: the pictures
// of the background layers.
class Background : public BoardObject {
public:
  enum FadeState : int { Steady = 0, FadingIn = 1, FadingOut = 2, FadingOutKept = 3 };

  Background() = default;

  // Fade by `fadeStep`, then one step of the glide.
  void Update() override;

  // Glides to the target over `frames` updates after the next one, along a line (curve
  // 0), easing out (1) or easing in (2).
  void MoveTo(const Setting::SettingPoint& target, int curve, int frames);

  int fadeState = Steady;
  // Updates left in the glide; -1 for none.
  int moveFrames = -1;
  float targetX = 0.0f;
  float targetY = 0.0f;
  int fadeStep = 0;
  // The distance left to the target, per axis.
  Utility::IncrementCalculator glideX{};
  Utility::IncrementCalculator glideY{};

private:
  void StepFade();
};

}  // namespace Objects
