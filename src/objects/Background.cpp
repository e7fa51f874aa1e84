/*
 * Moves a background on each update. The fade runs first, then one glide step sets the position to
 * the target minus the distance still left.
 */
#include "objects/Background.h"

#include <algorithm>

namespace Objects {

void Background::Update() {
  StepFade();
  if (moveFrames < 0) return;
  x = targetX - glideX.Value(moveFrames);
  y = targetY - glideY.Value(moveFrames);
  --moveFrames;
}

void Background::StepFade() {
  switch (fadeState) {
    case FadingIn:
      alpha = std::min(alpha + fadeStep, 255);
      if (alpha == 255) fadeState = Steady;
      break;
    case FadingOut:
      alpha = std::max(alpha - fadeStep, 0);
      if (alpha == 0) {
        fadeState = Steady;
        QueueRemoval();
      }
      break;
    // FadingOutKept fades to zero but stays, while FadingOut queues its removal.
    case FadingOutKept: alpha = std::max(alpha - fadeStep, 0); break;
    default: break;
  }
}

void Background::MoveTo(const Setting::SettingPoint& target, int curve, int frames) {
  moveFrames = frames;
  targetX = static_cast<float>(target.x);
  targetY = static_cast<float>(target.y);
  const int type = curve == 1   ? Utility::IncrementCalculator::EaseOut
                   : curve == 2 ? Utility::IncrementCalculator::EaseIn
                                : Utility::IncrementCalculator::Linear;
  // Zero or fewer frames set no new glide; a negative count also keeps Update from moving the
  // object.
  if (frames <= 0) return;
  glideX.Set(type, targetX - x, frames);
  glideY.Set(type, targetY - y, frames);
}

}  // namespace Objects
